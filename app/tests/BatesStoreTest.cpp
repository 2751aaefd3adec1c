/*
 * Checks how ZQBatesManager reads its templates from bates.plist, picks the next default name and
 * treats a missing or unusable file. The loading tests put a file, or nothing, into a folder under
 * a FixtureFolder, construct a manager on that folder and then look at datas() and defaultModel.
 * The file has to be complete before the manager is constructed, because the tests never ask for a
 * reload. The migration test also depends on the settings store, which outlives a single test.
 */
#include "pages/ZQBatesManager.h"
#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// The tag value here is a decoy: the loading test expects a model's tag to be the key of its
// entry, not this text.
QVariantMap templateNamed(const QString& name)
{
    return {
        {"fontName", "Helvetica"},  {"fontsize", 14.5},        {"leftMargin", 10LL},     {"rightMargin", 20LL},
        {"bottomMargin", 30LL},     {"topMargin", 40LL},       {"digits", 6LL},          {"topLeftString", ""},
        {"topCenterString", ""},    {"topRightString", "<<1>>"}, {"bottomLeftString", ""}, {"bottomCenterString", ""},
        {"bottomRightString", ""},  {"prefixString", "ACME-"}, {"suffixString", ""},     {"startString", "1"},
        {"color", "#FF0000"},       {"name", name},            {"tag", "ignored"},
    };
}

QString folderOf(const FixtureFolder& fixtures, const char* name)
{
    return QString::fromStdString(fixtures.file(name).string());
}

// A failed ASSERT_TRUE returns from this helper but does not stop the calling test. The bytes are
// flushed when file goes out of scope, so a manager constructed after the call sees the whole
// content.
void writePlist(const QString& folder, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath("bates.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(BatesStoreTest, ThreeTemplatesLoadNewestFirst)
{
    FixtureFolder fixtures;
    const QString folder = folderOf(fixtures, "bates");
    QVariantMap entries;
    entries["20240101120000"] = templateNamed("Bates-2");
    entries["20250607080910"] = templateNamed("Contracts");
    entries["20231231235959"] = templateNamed("Bates-7");
    // This entry has a name but no settings and must be skipped, so four entries give three
    // models.
    entries["20220101000000"] = QVariantMap{{"name", "no settings"}};
    writePlist(folder, writePropertyList(entries));

    const ZQBatesManager store(folder);
    EXPECT_EQ(store.kBatesPlistPath(), folder + "/bates.plist");
    // The size is asserted because the lines below index the list, and a shorter one would be read
    // out of bounds.
    ASSERT_EQ(store.datas().size(), 3u);
    EXPECT_EQ(store.datas()[0]->tag, "20250607080910");
    EXPECT_EQ(store.datas()[0]->name, "Contracts");
    EXPECT_EQ(store.datas()[1]->tag, "20240101120000");
    EXPECT_EQ(store.datas()[2]->tag, "20231231235959");
    EXPECT_EQ(store.datas()[0]->prefixString, "ACME-");
    EXPECT_EQ(store.datas()[0]->digits, 6);
    EXPECT_EQ(store.datas()[0]->fontsize, 14.5);
    EXPECT_EQ(store.datas()[0]->color, QColor(255, 0, 0));
    // The highest number in use decides, not the newest entry: Bates-2 and Bates-7 give 7 + 1 = 8,
    // and Contracts has no number to offer.
    EXPECT_EQ(store.defaultModel->name, "Bates-8");
}

TEST(BatesStoreTest, TheDefaultName)
{
    struct Case {
        std::vector<const char*> names;
        const char* expected;
    };
    // A suffix counts if it reads as a number, so "+9" is 9 and leads to Bates-10, while "abc" and
    // an empty suffix are passed over. The prefix is case-sensitive, which keeps bates-20 out.
    // Numbers below 1 never pull the result under Bates-1.
    const Case cases[] = {
        {{}, "Bates-1"},
        {{"Bates Number", "Bates-", "Bates-abc"}, "Bates-1"},
        {{"Bates-3", "Bates-+9", "bates-20"}, "Bates-10"},
        {{"Bates--5"}, "Bates-1"},
        {{"Bates-0"}, "Bates-1"},
    };
    FixtureFolder fixtures;
    ZQBatesManager store(folderOf(fixtures, "names"));
    for (const Case& c : cases) {
        // One manager serves all rows, so the models of the previous row have to go first.
        store.editableDatas().clear();
        for (const char* name : c.names) {
            auto model = std::make_shared<ZQBatesModel>();
            model->name = QString::fromUtf8(name);
            store.editableDatas().push_back(model);
        }
        EXPECT_EQ(store.nextTemplateName(), c.expected);
    }
}

TEST(BatesStoreTest, AFileThatIsNoDictionaryIsLeftUntouched)
{
    FixtureFolder fixtures;
    // An empty file, plain text and a valid property list whose root is an array: none of them
    // yields a dictionary.
    const QByteArray cases[] = {"", "not a property list", writePropertyList(QVariantList{"a", "b"})};
    int n = 0;
    for (const QByteArray& bytes : cases) {
        const QString folder = folderOf(fixtures, ("bad" + std::to_string(n++)).c_str());
        writePlist(folder, bytes);
        const ZQBatesManager store(folder);
        EXPECT_TRUE(store.datas().empty());
        // The default name differs from the Bates-1 of a fresh folder, so an unusable file is told
        // apart from a missing one.
        EXPECT_EQ(store.defaultModel->name, "Bates Number");
        QFile file(store.kBatesPlistPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
}

TEST(BatesStoreTest, AFreshInstallGetsItsFolderWithItsParents)
{
    FixtureFolder fixtures;
    // None of these nested folders exists yet, so the constructor has to create the whole path.
    const QString folder = folderOf(fixtures, "Application Support/OrloPDF/bates");
    const ZQBatesManager store(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(store.datas().empty());
    EXPECT_EQ(store.defaultModel->name, "Bates-1");
    // The new tag has the length of the entry keys, such as 20250607080910.
    EXPECT_EQ(store.defaultModel->tag.size(), 14);

    const QString shared = ZQBatesManager::manager().kBatesFolderPath();
    EXPECT_TRUE(shared.endsWith("/bates")) << shared.toStdString();
    EXPECT_TRUE(QFileInfo(shared).isDir());
}

TEST(BatesStoreTest, TheMigrationFlagIsWrittenOnce)
{
    FixtureFolder fixtures;
    auto& settings = orlo::SettingsStore::standard();
    // Constructing any manager may already have set the flag in this process, so it is cleared to
    // make the first one write it.
    settings.remove("ZQBatesDataMigrationKey");
    ZQBatesManager first(folderOf(fixtures, "one"));
    EXPECT_EQ(settings.stringForKey("ZQBatesDataMigrationKey"), "done");
    // A value other than "done" reveals a second write, which an unchanged "done" would hide.
    settings.setValue("ZQBatesDataMigrationKey", "from an earlier run");
    ZQBatesManager second(folderOf(fixtures, "two"));
    EXPECT_EQ(settings.stringForKey("ZQBatesDataMigrationKey"), "from an earlier run");
}
