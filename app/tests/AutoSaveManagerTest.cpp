/*
 * Tests the manager that names recovery copies of documents and records each source with its copy
 * in a property list index. autoSaveWithPath only gives out and records a name, so the tests write
 * the copy files themselves. A new manager over the same cache root stands for the next start of
 * the app: it offers the recorded copies that exist and deletes files the index does not know. The
 * last test covers the autosave interval, which is read from the shared settings.
 */
#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"
#include "shell/AutoSaveManager.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that is missing or cannot be parsed gives an empty map, the same as an index without
// entries; tests that care about the difference check that the file exists.
QVariantMap indexAt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readPropertyList(file.readAll()).value_or(QVariant()).toMap();
}

void touch(const QString& path, const QByteArray& bytes = "copy")
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // after the failure is reported.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Keeps the nine permission bits only. A path that stat cannot read gives -1, which equals no
// mode, so a missing file fails the comparison.
int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A manager over a private cache folder of its own.
class AutoSaveManagerTest : public ::testing::Test {
protected:
    QTemporaryDir caches;
    QString root() const { return caches.path(); }
    // Each call makes a new manager over the same root, which finds what earlier ones left on the
    // disk.
    std::unique_ptr<AutoSaveManager> make(const QString& bundle = QStringLiteral("org.test.Orlo"))
    {
        return std::make_unique<AutoSaveManager>(root(), bundle);
    }
};

TEST_F(AutoSaveManagerTest, TheFolderIsPrivateAndFollowsTheBundleFolder)
{
    const auto plain = make();
    EXPECT_EQ(plain->autoSaveFolder(), root() + "/autoSaveFolder") << "no bundle folder yet";
    EXPECT_TRUE(QFileInfo(plain->autoSaveFolder()).isDir());
    EXPECT_EQ(modeOf(plain->autoSaveFolder()), 0700);
    EXPECT_TRUE(plain->autoSaveDidEndAction);
    EXPECT_FALSE(plain->autoSaveAlertShow);

    // The bundle folder is not made by the manager; once it exists, a manager made afterwards puts
    // its own folder inside it.
    QDir().mkpath(root() + "/org.test.Orlo");
    EXPECT_EQ(make()->autoSaveFolder(), root() + "/org.test.Orlo/autoSaveFolder");
}

TEST_F(AutoSaveManagerTest, AnUnusableCacheFolderGivesNoFolderAndDeletesNothing)
{
    // A cache root has to be an absolute path. For an empty or relative one the folder path stays
    // empty, and clearCache must cope with that and leave autoSaveDidEndAction true, so autosave
    // is not held back.
    for (const QString& caches : {QString(), QStringLiteral("relative/caches")}) {
        AutoSaveManager manager(caches, "org.test.Orlo");
        EXPECT_TRUE(manager.autoSaveFolder().isEmpty()) << caches.toStdString();
        manager.clearCache();
        EXPECT_TRUE(manager.autoSaveDidEndAction);
    }
    EXPECT_FALSE(QFileInfo::exists("relative")) << "nothing made in the working directory";
}

TEST_F(AutoSaveManagerTest, CopyNamesAreNumberedPerSourceAndRecorded)
{
    const auto manager = make();
    const QString folder = manager->autoSaveFolder();
    struct Case {
        const char* source;
        QString copy;
    };
    // The number stands between "_recovered" and the last dot, and it counts sources that share a
    // file name: the second Report.pdf gets (1), the third (2). Asking again for a known source
    // returns its recorded name. Without an extension the name still ends in a dot.
    const Case cases[] = {
        {"/home/a/Docs/Report.pdf", folder + "/Report_recovered.pdf"},
        {"/home/a/Docs/Report.pdf", folder + "/Report_recovered.pdf"},  // the same source again
        {"/home/b/Report.pdf", folder + "/Report_recovered(1).pdf"},
        {"/home/c/Report.pdf", folder + "/Report_recovered(2).pdf"},
        {"/home/a/noextension", folder + "/noextension_recovered."},
        // A dot in a folder name is no extension of the file.
        {"/home/a/v1.2/notes", folder + "/notes_recovered."},
        {"/home/a/archive.tar.pdf", folder + "/archive.tar_recovered.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->autoSaveWithPath(c.source), c.copy) << c.source;
    const QVariantMap index = indexAt(manager->indexPath());
    // Seven calls name six different sources, as Report.pdf of the first folder comes twice.
    EXPECT_EQ(index.size(), 6);
    EXPECT_EQ(index.value("/home/b/Report.pdf").toString(), folder + "/Report_recovered(1).pdf");
    EXPECT_EQ(modeOf(manager->indexPath()), 0600);
    // An outside XML parser reads the index too, so the check does not rest on readPropertyList
    // alone.
    EXPECT_TRUE(orlo::test::runTool({"xmllint", "--noout", manager->indexPath().toStdString()}).exitCode == 0);
}

TEST_F(AutoSaveManagerTest, RemovingACopyRewritesOrDeletesTheIndex)
{
    const auto manager = make();
    const QString first = manager->autoSaveWithPath("/d/one.pdf");
    const QString second = manager->autoSaveWithPath("/d/two.pdf");
    touch(first);
    touch(second);
    // The call takes the source path, not that of the copy, and removes both the copy and its
    // entry. When the last entry goes, the index file is deleted rather than left empty.
    manager->removeAutoSavePath("/d/one.pdf");
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(indexAt(manager->indexPath()).keys(), QStringList{"/d/two.pdf"});
    manager->removeAutoSavePath("/d/two.pdf");
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_FALSE(QFileInfo::exists(manager->indexPath()));
    manager->removeAutoSavePath("/d/two.pdf");  // no index: nothing happens

    // An index that cannot be read goes.
    touch(manager->indexPath(), "not a property list");
    manager->removeAutoSavePath("/d/one.pdf");
    EXPECT_FALSE(QFileInfo::exists(manager->indexPath()));
}

TEST_F(AutoSaveManagerTest, StartUpOffersRecordedCopiesAndDeletesStrays)
{
    const QString folder = make()->autoSaveFolder();
    {
        const auto first = make();
        touch(first->autoSaveWithPath("/d/present.pdf"));
        // This source gets an entry but no file, so the index holds two entries and the folder one
        // copy.
        first->autoSaveWithPath("/d/missing.pdf");
    }
    // The stray is written before the next manager is made, because it is the start that sweeps
    // the folder.
    touch(folder + "/stray.pdf");
    const auto manager = make();
    EXPECT_EQ(manager->autoSavePaths(), QStringList{folder + "/present_recovered.pdf"});
    EXPECT_TRUE(manager->opendPaths().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + "/stray.pdf"));
    EXPECT_TRUE(QFileInfo::exists(manager->indexPath()));
    EXPECT_EQ(indexAt(manager->indexPath()).size(), 2) << "an entry whose copy is gone stays";

    // No index: nothing is offered and nothing deleted.
    QFile::remove(manager->indexPath());
    touch(folder + "/kept.pdf");
    const auto bare = make();
    EXPECT_TRUE(bare->autoSavePaths().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/kept.pdf"));
}

TEST_F(AutoSaveManagerTest, ClearCacheEmptiesTheFolderButKeepsWhatItIsAskedTo)
{
    const auto manager = make();
    const QString kept = manager->autoSaveWithPath("/d/kept.pdf");
    const QString dropped = manager->autoSaveWithPath("/d/dropped.pdf");
    touch(kept);
    touch(dropped);
    QDir().mkpath(manager->autoSaveFolder() + "/sub/deeper");
    // The list holds paths of copies, not of sources. The index is cut down to the kept entries
    // with it, otherwise the next start would take the kept copy for a stray.
    manager->clearCache({kept});
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(dropped));
    EXPECT_FALSE(QFileInfo::exists(manager->autoSaveFolder() + "/sub"));
    EXPECT_EQ(indexAt(manager->indexPath()).keys(), QStringList{"/d/kept.pdf"});
    EXPECT_EQ(make()->autoSavePaths(), QStringList{kept}) << "offered again at the next start";

    // A link in the folder goes, not what it points at.
    QTemporaryDir elsewhere;
    touch(elsewhere.path() + "/precious.pdf");
    // The link leads to a folder, so a recursive delete that followed it would take precious.pdf
    // along.
    QFile::link(elsewhere.path(), manager->autoSaveFolder() + "/link");
    manager->clearCache();
    EXPECT_TRUE(QDir(manager->autoSaveFolder()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + "/precious.pdf"));
    EXPECT_EQ(modeOf(manager->autoSaveFolder()), 0700);

    // A removed folder is made again.
    QDir(manager->autoSaveFolder()).removeRecursively();
    manager->clearCache();
    EXPECT_TRUE(QFileInfo(manager->autoSaveFolder()).isDir());
}

TEST(AutoSaveIntervalTest, MinutesFromTheSetting)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    struct Case {
        std::optional<QVariant> stored;
        double minutes;
    };
    // Zero, negative and non-numeric values count as unset and give 15 minutes; fractions are
    // allowed, and a number stored as text is read as a number.
    const Case cases[] = {
        {std::nullopt, 15}, {QVariant(0), 15}, {QVariant(-3), 15}, {QVariant("soon"), 15},
        {QVariant(0.5), 0.5}, {QVariant(2.5), 2.5}, {QVariant("2.5"), 2.5},
    };
    for (const Case& c : cases) {
        if (c.stored)
            store.setValue(AutoSaveManager::kTimeIntervalKey, *c.stored);
        else
            store.remove(AutoSaveManager::kTimeIntervalKey);
        EXPECT_DOUBLE_EQ(AutoSaveManager::timeInterval(), c.minutes) << (c.stored ? c.stored->toString().toStdString() : "absent");
    }
    // The store is shared by the whole process, so the key is removed for the tests that run
    // later.
    store.remove(AutoSaveManager::kTimeIntervalKey);
}

}  // namespace
