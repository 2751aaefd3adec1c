/*
 * Runs the same checks over four template stores: Bates numbers, header and footer, background and
 * watermark. StoreProbe is the common face the tests speak to, and Probe fills it in for one
 * manager and its model from a Traits record of member pointers and functions. The probes from
 * allStores hold no store yet, so a test calls open before anything that reaches into one. Results
 * are compared in three places: the list in memory, the plist as plistAsPython reads it, and the
 * notifications counted by Posts. Other tests use the managers directly for file spelling,
 * migration flags and deletion.
 */
#include "MarkTestSupport.h"

#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQHeaderFooterManager.h"
#include "tools/marks/ZQWatermarkManager.h"
#include "pages/ZQBatesManager.h"
#include "pages/ZQOriginalDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace marktest;

namespace {

// One of the four stores, driven through the operations they share.
class StoreProbe {
public:
    virtual ~StoreProbe() = default;
    virtual const char* label() const = 0;
    // Also used to load again: a second call with the same folder replaces the store with a new
    // one built on what is on disk.
    virtual void open(const QString& folder) = 0;
    virtual QString plistPath() const = 0;
    virtual QString notification() const = 0;
    // A new model, added; its tag is what the store made of it.
    virtual bool add() = 0;
    virtual bool addWithTag(const QString& tag) = 0;
    // Hands the store a changed copy of the listed model, while rename edits the listed object
    // itself, so updateTemplate is tried with both kinds of argument.
    virtual bool update(int index) = 0;
    // A model with a tag the store does not hold.
    virtual bool updateStranger() = 0;
    virtual bool rename(int index, const QString& name) = 0;
    virtual bool remove(int index) = 0;
    virtual bool removeAll() = 0;
    // Changes a setting the comparison looks at.
    virtual void change(int index) = 0;
    // The entry holds the values of this moment; later changes to the model do not reach it.
    virtual QVariantMap snapshot(int index) const = 0;
    virtual bool differs(int index, const QVariantMap& entry) const = 0;
    virtual void restore(int index, const QVariantMap& entry) = 0;
    virtual QStringList tags() const = 0;
    virtual QString name(int index) const = 0;
    // The key of the name inside an entry: watermarkNameKey for watermarks, name for the other
    // three.
    virtual QString nameKey() const = 0;
};

// A manager fits if it is built from a folder, has the add, update, delete and restore calls used
// below, and offers templateDictionary and differsFromTemplate without an instance. What varies
// between the managers comes in through Traits.
template <class Manager, class Model>
class Probe : public StoreProbe {
public:
    struct Traits {
        const char* label;
        const char* plist;
        QString notification;
        // Member pointers, because the models call these fields by different names: the background
        // keeps its tag in backgroundID and the watermark its name in watermarkName.
        QString Model::*tag;
        QString Model::*name;
        const char* nameKey;
        // Gives the manager's own vector by reference, so the result must not be kept across a
        // call to open, which replaces the manager.
        std::function<const std::vector<std::shared_ptr<Model>>&(const Manager&)> list;
        // The changes are relative, such as three more digits or 30 more degrees, so the model
        // differs from a snapshot taken just before, whatever its value was.
        std::function<void(Model&)> change;
        std::function<QString(const Manager&)> plistPath;
    };
    explicit Probe(Traits traits) : t(std::move(traits)) {}

    const char* label() const override { return t.label; }
    void open(const QString& folder) override { store = std::make_unique<Manager>(folder); }
    QString plistPath() const override { return t.plistPath(*store); }
    QString notification() const override { return t.notification; }
    bool add() override { return store->addTemplate(std::make_shared<Model>()); }
    bool addWithTag(const QString& tag) override
    {
        // The tag is a request: if it is already taken, the store lists the model under another
        // one, which the test with ten equal tags relies on.
        auto model = std::make_shared<Model>();
        (*model).*t.tag = tag;
        return store->addTemplate(model);
    }
    bool update(int index) override
    {
        // A fresh object with the listed tag: the store puts it in place of the listed one.
        auto model = std::make_shared<Model>(*at(index));
        t.change(*model);
        return store->updateTemplate(model);
    }
    bool updateStranger() override
    {
        // No test adds this tag, so no listed model can match it.
        auto model = std::make_shared<Model>();
        (*model).*t.tag = QStringLiteral("19990101000000");
        return store->updateTemplate(model);
    }
    bool rename(int index, const QString& name) override
    {
        (*at(index)).*t.name = name;
        return store->updateTemplate(at(index));
    }
    bool remove(int index) override { return store->deleteTemplate(at(index)); }
    bool removeAll() override { return store->deleteAllTemplates(); }
    void change(int index) override { t.change(*at(index)); }
    QVariantMap snapshot(int index) const override { return Manager::templateDictionary(*at(index)); }
    bool differs(int index, const QVariantMap& entry) const override
    {
        return Manager::differsFromTemplate(*at(index), entry);
    }
    void restore(int index, const QVariantMap& entry) override { store->restore(*at(index), entry); }
    QStringList tags() const override
    {
        QStringList result;
        for (const auto& m : t.list(*store))
            result << (*m).*t.tag;
        return result;
    }
    QString name(int index) const override { return (*at(index)).*t.name; }
    QString nameKey() const override { return QString::fromLatin1(t.nameKey); }

    std::unique_ptr<Manager> store;

private:
    // An index past the end throws std::out_of_range, and a negative one becomes a huge size_t and
    // throws too. The store pointer is null until open has run.
    std::shared_ptr<Model> at(int index) const { return t.list(*store).at(size_t(index)); }
    Traits t;
};

std::vector<std::unique_ptr<StoreProbe>> allStores()
{
    std::vector<std::unique_ptr<StoreProbe>> probes;
    // Traits is filled in by position, so the values must follow the order of its fields. The list
    // lambdas need their const auto& return type: plain auto would copy the vector, and the
    // std::function would then hand out a reference to a temporary.
    probes.push_back(std::make_unique<Probe<ZQBatesManager, ZQBatesModel>>(Probe<ZQBatesManager, ZQBatesModel>::Traits{
        "bates", "bates.plist", ZQBatesDatasUpdateNotiName, &ZQBatesModel::tag, &ZQBatesModel::name, "name",
        [](const ZQBatesManager& s) -> const auto& { return s.datas(); },
        [](ZQBatesModel& m) { m.digits += 3; }, [](const ZQBatesManager& s) { return s.kBatesPlistPath(); }}));
    // The store's file is headerFooter2025.plist; the migration test looks for a separate
    // headerFooter.plist in the same manager's folder.
    probes.push_back(std::make_unique<Probe<ZQHeaderFooterManager, ZQHeaderFooterModel>>(
        Probe<ZQHeaderFooterManager, ZQHeaderFooterModel>::Traits{
            "headerFooter", "headerFooter2025.plist", ZQHeaderFooterDatasUpdateNotiName, &ZQHeaderFooterModel::tag,
            &ZQHeaderFooterModel::name, "name",
            [](const ZQHeaderFooterManager& s) -> const auto& { return s.headFooterObjects(); },
            [](ZQHeaderFooterModel& m) { m.topCenterString += QStringLiteral("<<1 of n>>"); },
            [](const ZQHeaderFooterManager& s) { return s.kHeaderFooterPlistPath(); }}));
    probes.push_back(std::make_unique<Probe<ZQBackgroundManager, ZQBackgroundModel>>(
        Probe<ZQBackgroundManager, ZQBackgroundModel>::Traits{
            "background", "background.plist", ZQBackgroundDatasUpdateNotiName, &ZQBackgroundModel::backgroundID,
            &ZQBackgroundModel::name, "name",
            [](const ZQBackgroundManager& s) -> const auto& { return s.datas(); },
            [](ZQBackgroundModel& m) { m.opacity -= 0.25; },
            [](const ZQBackgroundManager& s) { return s.kBackgroundPlistPath(); }}));
    probes.push_back(std::make_unique<Probe<ZQWatermarkManager, ZQWatermarkModel>>(
        Probe<ZQWatermarkManager, ZQWatermarkModel>::Traits{
            "watermark", "watermark.plist", ZQWaterMarkDatasUpdateNotiName, &ZQWatermarkModel::tag,
            &ZQWatermarkModel::watermarkName, "watermarkNameKey",
            [](const ZQWatermarkManager& s) -> const auto& { return s.watermarks(); },
            [](ZQWatermarkModel& m) { m.rotation += 30; },
            [](const ZQWatermarkManager& s) { return s.watermarkPlistPath(); }}));
    return probes;
}

// Counts the posts of one notification name while it lives.
class Posts {
public:
    // The observer captures this, so a Posts object has to stay where it was made: in a copy or a
    // moved object the posts would still go to the first one's counter.
    explicit Posts(const QString& name)
        : m_token(orlo::NotificationCenter::defaultCenter().addObserver(name, nullptr,
                                                                          [this](const orlo::Notification&) { ++m_count; }))
    {
    }
    // Returns the count and sets it back to zero, so each check covers just the posts since the
    // one before.
    int take() { return std::exchange(m_count, 0); }

private:
    // Declared before m_token, so the counter exists before the observer is registered and is
    // still there when the token is destroyed.
    int m_count = 0;
    orlo::ObserverToken m_token;
};

// The top-level keys of the plist are the tags. They are sorted because the list in memory has an
// order of its own, newest first.
QStringList fileTags(const QString& plist)
{
    QStringList keys = plistAsPython(plist).keys();
    keys.sort();
    return keys;
}

// Takes its list by value, so the caller's order stays as it was.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace

// Each operation on a store in a fresh folder: its answer, the notification, the file as an
// independent reader sees it and the list in memory.
TEST(MarkTemplateStoresTest, OperationsKeepFileListAndNotificationInStep)
{
    for (const auto& probe : allStores()) {
        SCOPED_TRACE(probe->label());
        orlo::test::FixtureFolder fixtures;
        // The test does not create this folder, which lies several levels deep and has a space in
        // its path. The first template added has to reach the disk all the same.
        probe->open(qpath(fixtures.file("Application Support/OrloPDF")) + "/" + probe->label());
        // Made after open, so posts from opening the store are not counted.
        Posts posts(probe->notification());
        const QString plist = probe->plistPath();
        EXPECT_FALSE(probe->removeAll()) << "no file yet";
        EXPECT_EQ(posts.take(), 0);

        ASSERT_TRUE(probe->addWithTag("20240101100000"));
        ASSERT_TRUE(probe->addWithTag("20240101100500"));
        EXPECT_EQ(posts.take(), 2);
        // Holds 20240101100500 and then 20240101100000. From here on index 0 is the newer template
        // and index 1 the older one.
        const QStringList two = probe->tags();
        EXPECT_EQ(sorted(two), fileTags(plist));
        EXPECT_EQ(two.front(), "20240101100500") << "a new template goes first";

        QVariantMap saved = probe->snapshot(0);
        EXPECT_FALSE(probe->differs(0, saved));
        // Alters the listed object in memory alone, behind the store's back; restore then puts the
        // saved values back and is announced once.
        probe->change(0);
        EXPECT_TRUE(probe->differs(0, saved));
        EXPECT_EQ(posts.take(), 0) << "comparing posts nothing";
        probe->restore(0, saved);
        EXPECT_EQ(posts.take(), 1);
        EXPECT_FALSE(probe->differs(0, saved)) << "restored";

        const QVariantMap second = probe->snapshot(1);
        EXPECT_TRUE(probe->update(1));
        EXPECT_EQ(posts.take(), 1);
        EXPECT_EQ(probe->tags(), two) << "an update keeps its place";
        EXPECT_TRUE(probe->differs(1, second)) << "the listed object is the updated one";
        // Both key lists come out sorted, so this compares which keys exist and not their order in
        // the file.
        EXPECT_EQ(plistAsPython(plist)[two[1]].toObject().keys(), probe->snapshot(1).keys());

        EXPECT_FALSE(probe->updateStranger());
        EXPECT_EQ(posts.take(), 0) << "an unknown tag writes and posts nothing";

        EXPECT_TRUE(probe->rename(0, "Renamed"));
        EXPECT_EQ(posts.take(), 1);
        const QJsonObject file = plistAsPython(plist);
        // plistAsPython gives each value as a pair of kind and content, so a name stored as
        // another kind fails as well.
        EXPECT_EQ(file[two.front()].toObject()[probe->nameKey()].toArray(), QJsonArray({"string", "Renamed"}));
        EXPECT_FALSE(probe->differs(0, saved)) << "a new name is no unsaved change";

        EXPECT_TRUE(probe->remove(1));
        EXPECT_EQ(posts.take(), 1);
        EXPECT_EQ(probe->tags(), QStringList{two.front()});
        EXPECT_EQ(fileTags(plist), QStringList{two.front()});

        // The emptied file stays on disk as a plist without entries. At the start there was no
        // file, and the same call answered false.
        EXPECT_TRUE(probe->removeAll());
        EXPECT_EQ(posts.take(), 1);
        EXPECT_TRUE(probe->tags().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(plist));
        EXPECT_TRUE(fileTags(plist).isEmpty());

        // What was written loads again in a new store.
        ASSERT_TRUE(probe->add());
        const QStringList written = probe->tags();
        probe->open(QFileInfo(plist).path());
        EXPECT_EQ(probe->tags(), written);
    }
}

TEST(MarkTemplateStoresTest, AFailedWriteLeavesListAndFileAsTheyWere)
{
    for (const auto& probe : allStores()) {
        SCOPED_TRACE(probe->label());
        orlo::test::FixtureFolder fixtures;
        const QString folder = qpath(fixtures.file(probe->label()));
        probe->open(folder);
        ASSERT_TRUE(probe->addWithTag("20240101100000"));
        // Made after the first template is added, so the post for that one is not in the count of
        // four below.
        Posts posts(probe->notification());
        // The raw bytes are kept, so even a rewrite with equal content in another form would show.
        const QByteArray before = fileBytes(probe->plistPath());
        const QStringList tags = probe->tags();
        // The right is taken from the folder and not from the file, which keeps new files from
        // being made in it or renamed into place.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        {
            // Root writes into a read-only folder all the same; the size limit stops it too.
            const orlo::test::FileSizeLimit full(16);
            EXPECT_FALSE(probe->add());
            EXPECT_FALSE(probe->rename(0, "Other"));
            EXPECT_FALSE(probe->remove(0));
            EXPECT_FALSE(probe->removeAll());
        }
        // The size limit ended with the block above. The owner gets the write right back so that
        // the folder can be emptied again.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A failed write still posts, one for each of the four calls, whereas an update with an
        // unknown tag posts nothing.
        EXPECT_EQ(posts.take(), 4) << "each attempt is announced";
        EXPECT_EQ(fileBytes(probe->plistPath()), before);
        EXPECT_EQ(probe->tags(), tags);
    }
}

TEST(MarkTemplateStoresTest, ADamagedFileIsKeptBesideTheNewOne)
{
    for (const auto& probe : allStores()) {
        SCOPED_TRACE(probe->label());
        orlo::test::FixtureFolder fixtures;
        const QString folder = qpath(fixtures.file(probe->label()));
        QDir().mkpath(folder);
        // The text breaks off inside the first entry: a tag can be read, but the document is not
        // complete XML.
        const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>20240101100000</key><dict>";
        // This first call is there to learn the file's path; the second one, after the write,
        // meets the damaged content.
        probe->open(folder);
        QFile file(probe->plistPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        // Closing flushes the buffered bytes, which must be on disk before the store reads the
        // file.
        file.close();
        probe->open(folder);
        EXPECT_TRUE(probe->tags().isEmpty());

        ASSERT_TRUE(probe->add());
        EXPECT_EQ(fileTags(probe->plistPath()), probe->tags());
        // For the Bates store the pattern is bates.plist.damaged-*. One such file must be there
        // after the add, with the damaged bytes unchanged.
        const QStringList aside = QDir(folder).entryList({QFileInfo(probe->plistPath()).fileName() + ".damaged-*"});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(fileBytes(QDir(folder).filePath(aside.front())), damaged);
    }
}

TEST(MarkTemplateStoresTest, TenTemplatesInOneSecondGetTenTags)
{
    for (const auto& probe : allStores()) {
        SCOPED_TRACE(probe->label());
        orlo::test::FixtureFolder fixtures;
        probe->open(qpath(fixtures.file(probe->label())));
        // The first template keeps 20241231235955, the next four take the seconds 56 to 59, and
        // the last five run from 20250101000000 to 20250101000004. Adding one to the digits as a
        // plain number would give 20241231235960, which is no time of day.
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(probe->addWithTag("20241231235955"));
        const QStringList tags = probe->tags();
        EXPECT_EQ(QSet<QString>(tags.begin(), tags.end()).size(), 10);
        EXPECT_EQ(fileTags(probe->plistPath()), sorted(tags));
        EXPECT_TRUE(tags.contains("20250101000004")) << "seconds step on across the year";
        // Fourteen digits: four for the year and two each for month, day, hour, minute and second.
        for (const QString& tag : tags)
            EXPECT_EQ(tag.size(), 14) << tag.toStdString();
    }
}

TEST(MarkTemplateStoresTest, TheMigrationFlagsAreSetOnce)
{
    // These settings are shared by the whole process, so flags set by stores in other tests are
    // removed first.
    auto& settings = orlo::SettingsStore::standard();
    for (const char* key : {"ZQWatermarkDataMigrationKey", "ZQBackgroundDataMigrationKey",
                            "ZQHeaderFooterDataMigrationKey", "ZQOriginalBatesHeaderFooterDataKey"})
        settings.remove(key);
    orlo::test::FixtureFolder fixtures;
    // Opening a store is enough to set its flag. Three of the keys belong to stores opened here;
    // the fourth is checked after ZQOriginalDataManager is built.
    for (const auto& probe : allStores())
        probe->open(qpath(fixtures.file(probe->label())));
    EXPECT_EQ(settings.stringForKey("ZQWatermarkDataMigrationKey"), "done");
    EXPECT_EQ(settings.stringForKey("ZQBackgroundDataMigrationKey"), "done");
    EXPECT_EQ(settings.stringForKey("ZQHeaderFooterDataMigrationKey"), "done");

    // Nothing is called on this object: its constructor alone has to set the key, and to YES where
    // the stores use done.
    ZQOriginalDataManager convert;
    EXPECT_EQ(settings.stringForKey("ZQOriginalBatesHeaderFooterDataKey"), "YES");
    // This asks the shared header and footer manager and not the store opened in the fixture
    // folder. As its own list lives in headerFooter2025.plist, headerFooter.plist can exist while
    // the list is empty.
    const QString old = QDir(ZQHeaderFooterManager::manager().kHeaderFooterFolderPath()).filePath("headerFooter.plist");
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_TRUE(ZQHeaderFooterManager::manager().headFooterObjects().empty());
}

// The entries as an independent reader sees them: the keys as the file spells them, with their
// kinds, and the store's own reader takes them back unchanged.
TEST(MarkTemplateStoresTest, EntriesAsTheFileSpellsThem)
{
    orlo::test::FixtureFolder fixtures;
    // An unknown tag or key gives an empty object or array here and no error, so a misspelled key
    // shows up as a failed comparison.
    const auto entryOf = [](const QString& plist, const QString& tag) { return plistAsPython(plist)[tag].toObject(); };
    const auto field = [](const QJsonObject& entry, const char* key) { return entry[key].toArray(); };

    ZQWatermarkManager watermarks(qpath(fixtures.file("watermark")));
    auto mark = ZQWatermarkModel::defaultWDData();
    ASSERT_TRUE(watermarks.addTemplate(mark));
    // The keys are part of the file format and must stay exactly as spelled, WatermarTextKey and
    // the small first letter of watermarkTypeKey included, or templates saved earlier would lose
    // these values.
    QJsonObject e = entryOf(watermarks.watermarkPlistPath(), mark->tag);
    EXPECT_EQ(field(e, "watermarkTypeKey"), QJsonArray({"integer", 0}));
    EXPECT_EQ(field(e, "WatermarTextKey"), QJsonArray({"string", "OrloPDF"}));
    EXPECT_EQ(field(e, "WatermarkTextColorKey"), QJsonArray({"string", "#CDCDCD"}));
    EXPECT_EQ(field(e, "WatermarkOfTextFontSizeKey")[0], "real");
    EXPECT_EQ(field(e, "WatermarkOfIsFrontKey"), QJsonArray({"bool", true}));
    EXPECT_FALSE(e.contains("WatermarkOfImagePathKey"));
    // Goes from model to dictionary to a new model and compares that with the dictionary, so a
    // value lost in reading would show.
    EXPECT_FALSE(ZQWatermarkManager::differsFromTemplate(*watermarks.model(watermarks.templateDictionary(*mark)),
                                                         ZQWatermarkManager::templateDictionary(*mark)));
    const QVariantMap snapshot = ZQWatermarkManager::templateDictionary(*mark);
    // The colour is stored as six hex digits, which leave no room for the alpha; a change of red
    // does show.
    mark->textColor.setAlpha(90);
    EXPECT_FALSE(ZQWatermarkManager::differsFromTemplate(*mark, snapshot)) << "the alpha is not stored";
    mark->textColor.setRed(10);
    EXPECT_TRUE(ZQWatermarkManager::differsFromTemplate(*mark, snapshot));
    // 205 is CD in hex, so this puts the default colour back, full alpha included, before the
    // comparison with a fresh default model.
    mark->textColor = QColor(205, 205, 205);
    EXPECT_FALSE(mark->isWatermarkModelChanged(*ZQWatermarkModel::defaultWDData()));
    mark->isScale = true;
    EXPECT_TRUE(mark->isWatermarkModelChanged(*ZQWatermarkModel::defaultWDData())) << "isScale alone shows";
    EXPECT_FALSE(mark->modelPreviewImage(watermarks.watermarkImageFolder()).isNull()) << "added with its preview";

    ZQBackgroundManager backgrounds(qpath(fixtures.file("background")));
    auto background = std::make_shared<ZQBackgroundModel>();
    // Comes back as 45 below: the fraction is cut off, where rounding would give 46.
    background->rotation = 45.9;
    ASSERT_TRUE(backgrounds.addTemplate(background));
    e = entryOf(backgrounds.kBackgroundPlistPath(), background->backgroundID);
    // Eight digits with the alpha last: F7 is 247 and FF is opaque. Qt's own eight-digit form has
    // the alpha first, so QColor given this string would take the first F7 as alpha.
    EXPECT_EQ(field(e, "color"), QJsonArray({"string", "#F7F7F7FF"}));
    EXPECT_EQ(field(e, "type"), QJsonArray({"integer", 0}));
    EXPECT_FALSE(e.contains("imagePath"));
    EXPECT_EQ(field(e, "backgroundID"), QJsonArray({"string", background->backgroundID}));
    EXPECT_EQ(backgrounds.model(ZQBackgroundManager::templateDictionary(*background))->rotation, 45) << "whole degrees";
    EXPECT_FALSE(background->modelPreviewImage(backgrounds.kBackgroundImageFolder()).isNull());

    ZQHeaderFooterManager headers(qpath(fixtures.file("headerFooter")));
    auto header = std::make_shared<ZQHeaderFooterModel>();
    // Angle brackets have to be escaped in XML, and the text must still read back with them in
    // place.
    header->topLeftString = QStringLiteral("<<Page 1 of n>>");
    ASSERT_TRUE(headers.addTemplate(header));
    e = entryOf(headers.kHeaderFooterPlistPath(), header->tag);
    EXPECT_EQ(field(e, "fontsize"), QJsonArray({"real", 12.0}));
    EXPECT_EQ(field(e, "leftMargin"), QJsonArray({"integer", 30}));
    EXPECT_EQ(field(e, "color"), QJsonArray({"string", "#000000"}));
    EXPECT_EQ(field(e, "topLeftString"), QJsonArray({"string", "<<Page 1 of n>>"}));
    EXPECT_FALSE(e.contains("pageRangeString"));
    // Set after the template was saved, so the file plays no part. The values go from dictionary
    // to model to dictionary and must still match the header.
    header->pageRangeType = 4;
    EXPECT_FALSE(ZQHeaderFooterManager::differsFromTemplate(*header, ZQHeaderFooterManager::templateDictionary(
                                                                          *ZQHeaderFooterManager::model(
                                                                              headers.templateDictionary(*header)))));

    ZQBatesManager bates(qpath(fixtures.file("bates")));
    auto number = std::make_shared<ZQBatesModel>();
    number->prefixString = QStringLiteral("ACME-");
    // Once set, the range is written to the entry; the header above has none, and its entry lacks
    // the key.
    number->pageRangeString = QStringLiteral("1-3");
    ASSERT_TRUE(bates.addTemplate(number));
    e = entryOf(bates.kBatesPlistPath(), number->tag);
    EXPECT_EQ(field(e, "digits"), QJsonArray({"integer", 1}));
    EXPECT_EQ(field(e, "name"), QJsonArray({"string", "Bates Number"}));
    EXPECT_EQ(field(e, "pageRangeString"), QJsonArray({"string", "1-3"}));
    // The result can be empty, so it is tested before it is used.
    const auto parsed = ZQBatesManager::parseModel(ZQBatesManager::templateDictionary(*number));
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(ZQBatesManager::differsFromTemplate(*parsed, ZQBatesManager::templateDictionary(*number)));
    EXPECT_EQ(parsed->pageRangeString, QStringLiteral("1-3"));
    EXPECT_FALSE(ZQBatesManager::differsFromTemplate(*number, {})) << "an empty entry holds nothing to differ";
}

// A path read from a template file may name any file: only the store's own folder is cleaned.
TEST(MarkTemplateStoresTest, DeletingTouchesNothingOutsideTheTemplateFolder)
{
    orlo::test::FixtureFolder fixtures;
    // The content is no picture, so no preview can be drawn from it; the file is there to be
    // missed if a delete reaches too far.
    fixtures.writeFile("precious.png", "not a picture of the store's");
    const QString precious = qpath(fixtures.file("precious.png"));

    ZQBackgroundManager backgrounds(qpath(fixtures.file("background")));
    auto outside = std::make_shared<ZQBackgroundModel>();
    outside->type = 1;
    outside->imagePath = precious;
    ASSERT_TRUE(backgrounds.addTemplate(outside));
    auto inside = std::make_shared<ZQBackgroundModel>();
    inside->type = 1;
    // The folder is named by the ID plus x, so removing just the folder named by the ID would
    // leave the copy behind: the store has to go by imagePath.
    const QString folder = QDir(backgrounds.kBackgroundImageFolder()).filePath(inside->backgroundID + "x");
    // QFile::copy does not create folders, so this one must exist before the copy.
    QDir().mkpath(folder);
    inside->imagePath = folder + "/copy.png";
    QFile(precious).copy(*inside->imagePath);
    ASSERT_TRUE(backgrounds.addTemplate(inside));
    EXPECT_TRUE(backgrounds.deleteAllTemplates());
    EXPECT_TRUE(QFileInfo::exists(precious));
    EXPECT_FALSE(QFileInfo::exists(*inside->imagePath)) << "the store's own copy goes";
    EXPECT_FALSE(QFileInfo::exists(QDir(backgrounds.kBackgroundImageFolder()).filePath(outside->backgroundID)));

    ZQWatermarkManager watermarks(qpath(fixtures.file("watermark")));
    QDir().mkpath(qpath(fixtures.file("watermark/keep")));
    auto strange = std::make_shared<ZQWatermarkModel>();
    // From a folder one level below the store's own, this tag leads to watermark/keep. Joined to
    // the path as it stands, it would put a preview at watermark/keep.png and let the delete
    // remove the keep folder.
    strange->tag = QStringLiteral("../keep");
    ASSERT_TRUE(watermarks.addTemplate(strange));
    EXPECT_TRUE(watermarks.deleteTemplate(strange));
    EXPECT_TRUE(QFileInfo(qpath(fixtures.file("watermark/keep"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(qpath(fixtures.file("watermark/keep.png")))) << "no preview outside its folder";
    // Deleting the last template one by one leaves the plist in place, just as deleteAllTemplates
    // does.
    EXPECT_TRUE(QFileInfo::exists(watermarks.watermarkPlistPath()));
}
