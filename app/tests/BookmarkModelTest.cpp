#include "BookmarkTestSupport.h"
#include "DocumentTestSupport.h"

#include "bookmarks/SKDocumentController.h"
#include "document/ZQReadingPosition.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bookmarktest;

namespace {

QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap result;
    for (const auto& [key, value] : entries)
        result.insert(key, value);
    return result;
}

const QVariant kUnsigned3 = QVariant::fromValue<qulonglong>(3);

class BookmarkModelTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString file(const QString& name) const { return folder.filePath(name); }
};

TEST_F(BookmarkModelTest, StoredEntriesReadAsTheirKindOrAsNothing)
{
    const QString existing = file("a.pdf");
    touch(existing);
    struct Case {
        const char* name;
        QVariantMap entry;
        std::optional<ZQBookmarkType> kind;  // none: the entry reads as nothing
    };
    const std::vector<Case> cases = {
        {"separator", map({{"type", "separator"}}), ZQBookmarkType::separator},
        {"no type", map({{"label", "x"}, {"_BDAlias", aliasOf(existing)}}), std::nullopt},
        {"type naming no kind", map({{"type", "shortcut"}}), std::nullopt},
        {"type that is no text", map({{"type", 1}}), std::nullopt},
        {"folder without children", map({{"type", "folder"}, {"label", "F"}}), std::nullopt},
        {"folder without label", map({{"type", "folder"}, {"children", QVariantList()}}), std::nullopt},
        {"folder", map({{"type", "folder"}, {"label", "F"}, {"children", QVariantList()}}), ZQBookmarkType::folder},
        {"session", map({{"type", "session"}, {"label", "S"}, {"children", QVariantList()}}), ZQBookmarkType::session},
        {"bookmark with alias", map({{"type", "bookmark"}, {"_BDAlias", aliasOf(existing)}}), ZQBookmarkType::file},
        {"setup kind reads as a bookmark", map({{"type", "setup"}, {"_BDAlias", aliasOf(existing)}}), ZQBookmarkType::file},
        {"bookmark without alias", map({{"type", "bookmark"}, {"label", "x"}}), ZQBookmarkType::bookmark},
        {"setup without label", map({{"type", "bookmark"}, {"windowFrame", "{{0, 0}, {1, 1}}"}, {"_BDAlias", aliasOf(existing)}}),
         std::nullopt},
        {"setup without alias", map({{"type", "bookmark"}, {"windowFrame", "{{0, 0}, {1, 1}}"}, {"label", "x"}}), std::nullopt},
    };
    for (const Case& c : cases) {
        const ZQBookmark::Ptr node = ZQBookmark::bookmark(c.entry);
        if (!c.kind) {
            EXPECT_EQ(node, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->bookmarkType(), *c.kind) << c.name;
    }
}

TEST_F(BookmarkModelTest, FolderKeepsItsReadableChildrenInOrderAndLogsTheOther)
{
    const QVariantList children = {map({{"type", "separator"}}), map({{"type", "nothing"}}),
                                   map({{"type", "folder"}, {"label", "inner"}, {"children", QVariantList()}})};
    LogCapture log;
    const ZQBookmark::Ptr folder =
        ZQBookmark::bookmark(map({{"type", "folder"}, {"label", "F"}, {"children", children}}));
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->children().size(), 2);
    EXPECT_EQ(folder->children()[0]->bookmarkType(), ZQBookmarkType::separator);
    EXPECT_EQ(folder->children()[1]->label(), "inner");
    for (const ZQBookmark::Ptr& child : folder->children())
        EXPECT_EQ(child->parent(), folder);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith("Failed to read child bookmark: ")) << log.lines().first().toStdString();
}

TEST_F(BookmarkModelTest, SessionRoundTripKeepsEachSetup)
{
    QVariantList setups;
    for (int i = 0; i < 3; ++i) {
        const QString path = file(QStringLiteral("doc%1.pdf").arg(i));
        touch(path);
        setups.append(map({{"fileName", path},
                           {"windowFrame", QStringLiteral("{{%1, 20}, {600, 400}}").arg(i)},
                           {"pageIndex", QVariant::fromValue<qulonglong>(i * 2)},
                           {"_BDAlias", aliasOf(path)}}));
    }
    setups.append(QStringLiteral("not a setup"));
    const auto session = ZQBookmark::bookmark(setups, "Work");
    ASSERT_EQ(session->children().size(), 3);

    const auto root = ZQRootBookmark::root({session->properties()});
    ASSERT_EQ(root->children().size(), 1);
    const ZQBookmark::Ptr read = root->children().first();
    EXPECT_NE(std::dynamic_pointer_cast<ZQSessionBookmark>(read), nullptr);
    EXPECT_EQ(read->label(), "Work");
    ASSERT_EQ(read->children().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QVariantMap stored = read->children()[i]->properties();
        const QVariantMap setup = setups[i].toMap();
        for (const char* key : {"fileName", "windowFrame", "pageIndex", "_BDAlias"})
            EXPECT_EQ(stored.value(key), setup.value(key)) << i << " " << key;
        EXPECT_EQ(read->children()[i]->fileURL(), setup.value("fileName").toString()) << i;
    }
}

TEST_F(BookmarkModelTest, ApplyingASetupToTheNodeKinds)
{
    struct Case {
        const char* name;
        ZQBookmark::Ptr node;
        QVariantMap setup;
        ZQBookmarkType kind;
        uint64_t page;
    };
    const std::vector<Case> cases = {
        {"file kind on a base node", ZQBookmark::make(), map({{"type", "file"}, {"pageIndex", kUnsigned3}}),
         ZQBookmarkType::file, 3},
        {"file kind on a folder", ZQFolderBookmark::make(), map({{"type", "file"}}), ZQBookmarkType::folder, 0},
        {"unknown kind on a base node", ZQBookmark::make(), map({{"type", "wormhole"}}), ZQBookmarkType::bookmark, 0},
        {"negative page", ZQBookmark::make(), map({{"pageIndex", -2}}), ZQBookmarkType::bookmark, 0},
        {"page as text", ZQBookmark::make(), map({{"pageIndex", "4"}}), ZQBookmarkType::bookmark, 0},
        {"separator keeps its kind", ZQSeparatorBookmark::make(), map({{"type", "folder"}}), ZQBookmarkType::separator, 0},
    };
    for (const Case& c : cases) {
        c.node->setPageIndex(9);
        c.node->setLabel("kept");
        c.node->setDocumentSetup(c.setup);
        EXPECT_EQ(c.node->bookmarkType(), c.kind) << c.name;
        EXPECT_EQ(c.node->pageIndex(), c.page) << c.name;
        EXPECT_EQ(c.node->label(), "kept") << c.name;
        EXPECT_FALSE(c.node->aliasData()) << c.name;
    }
    const ZQBookmark::Ptr labelled = ZQBookmark::make();
    labelled->setDocumentSetup(map({{"label", "new"}, {"_BDAlias", QByteArray("abc")}, {"fileName", "/x.pdf"}}));
    EXPECT_EQ(labelled->label(), "new");
    EXPECT_EQ(labelled->aliasData(), QByteArray("abc"));
    EXPECT_FALSE(labelled->fileURL());
}

TEST_F(BookmarkModelTest, IsDescendant)
{
    const auto root = ZQRootBookmark::make();
    const auto a = ZQFolderBookmark::make();
    const auto b = ZQFolderBookmark::make();
    const auto inner = ZQFolderBookmark::make();
    const ZQBookmark::Ptr leaf = ZQBookmark::make();
    root->appendChild(a);
    root->appendChild(b);
    a->appendChild(inner);
    inner->appendChild(leaf);
    struct Case {
        ZQBookmark::Ptr node;
        ZQBookmark::Ptr of;
        bool expected;
    };
    const std::vector<Case> cases = {
        {leaf, leaf, true}, {leaf, nullptr, false}, {leaf, a, true}, {leaf, b, false}, {leaf, root, true}, {a, leaf, false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].node->isDescendant(cases[i].of), cases[i].expected) << i;
}

TEST_F(BookmarkModelTest, OpeningAFolderOpensItsChildrenFromTheLast)
{
    OpenRecorder recorder;
    const auto folder = ZQFolderBookmark::make();
    for (const char* name : {"A.pdf", "B.pdf", "C.pdf"})
        folder->appendChild(ZQBookmark::bookmark(file(name), 0, name));
    folder->appendChild(ZQSeparatorBookmark::make());  // opens nothing
    folder->open();
    EXPECT_EQ(recorder.paths(), QStringList({file("C.pdf"), file("B.pdf"), file("A.pdf")}));
}

TEST_F(BookmarkModelTest, RestoringASessionOpensItsDocumentsInTheOrderOfTheirTabs)
{
    OpenRecorder recorder;
    QVariantList setups;
    for (const char* name : {"A.pdf", "B.pdf", "C.pdf"})
        setups << QVariantMap{{"fileName", file(name)}};
    ZQBookmark::bookmark(setups, "Restore Previous Session")->open();
    EXPECT_EQ(recorder.paths(), QStringList({file("A.pdf"), file("B.pdf"), file("C.pdf")}));
}

TEST_F(BookmarkModelTest, OpeningFindsTheFileThroughTheSetup)
{
    const QString path = file("setup.pdf");
    touch(path);
    OpenRecorder recorder;
    const ZQBookmark::Ptr byAlias = ZQBookmark::make();
    byAlias->setDocumentSetup(map({{"_BDAlias", aliasOf(path)}, {"pageIndex", kUnsigned3}}));
    byAlias->open();
    const ZQBookmark::Ptr byName = ZQBookmark::make();
    byName->setDocumentSetup(map({{"_BDAlias", QByteArray("no record")}, {"fileName", path}}));
    byName->open();
    ZQBookmark::make()->open();  // nothing to open
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0].path, path);
    EXPECT_EQ(recorder.opened[0].pageIndex, 3u);
    EXPECT_EQ(recorder.opened[1].path, path);
}

TEST_F(BookmarkModelTest, AliasFindsARenamedOrReplacedFileAndNotADeletedOne)
{
    const QString original = file("report.pdf");
    touch(original);
    const QByteArray data = aliasOf(original);
    ASSERT_FALSE(data.isEmpty());

    ASSERT_TRUE(QFile::rename(original, file("renamed.pdf")));
    EXPECT_EQ(SKAlias::aliasWithData(data)->fileURLNoUI(), file("renamed.pdf"));

    // A save writes a new file and renames it over the old one: the path still finds it.
    touch(file("new.pdf"), "new");
    ASSERT_TRUE(QFile::rename(file("renamed.pdf"), original));
    const QByteArray renamedBack = aliasOf(original);
    ASSERT_TRUE(QFile::remove(original));
    ASSERT_TRUE(QFile::rename(file("new.pdf"), original));
    EXPECT_EQ(SKAlias::aliasWithData(renamedBack)->fileURL(), original);

    ASSERT_TRUE(QFile::remove(original));
    EXPECT_EQ(SKAlias::aliasWithData(renamedBack)->fileURL(), std::nullopt);
    EXPECT_EQ(SKAlias::aliasWithData(QByteArray()), nullptr);
    EXPECT_EQ(SKAlias::aliasWithData("not a record"), nullptr);
    EXPECT_EQ(SKAlias::aliasWithURL(file("missing.pdf")), nullptr);

    // A bookmark of the deleted file keeps its record and writes it back unchanged.
    const ZQBookmark::Ptr node = ZQBookmark::bookmark(map({{"type", "bookmark"}, {"_BDAlias", renamedBack}, {"label", "gone"}}));
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->fileURL());
    EXPECT_EQ(node->properties().value("_BDAlias").toByteArray(), renamedBack);
}

TEST_F(BookmarkModelTest, NodeOfADeletedFileWithoutRecordStoresEmptyData)
{
    const ZQBookmark::Ptr node = ZQBookmark::bookmark(file("never.pdf"), 2, "never");
    const QVariantMap entry = node->properties();
    EXPECT_EQ(entry.value("type"), "bookmark");
    EXPECT_EQ(entry.value("_BDAlias").typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(entry.value("_BDAlias").toByteArray().isEmpty());
    EXPECT_EQ(entry.value("pageIndex").toULongLong(), 2u);
    EXPECT_FALSE(entry.contains("children"));
}

TEST_F(BookmarkModelTest, ManagerCarriesTheStoreFromLoadToSave)
{
    const QString domain = QStringLiteral("test.roundtrip.bookmarks");
    const QString path = file("kept.pdf");
    touch(path);
    const QVariantList records = {map({{"pageIndex", kUnsigned3}, {"scale", 1.5}, {"_BDAlias", aliasOf(path)}}),
                                  map({{"pageIndex", QVariant::fromValue<qulonglong>(0)}, {"scale", 2.0},
                                       {"_BDAlias", QByteArray("x")}, {"snapshots", QVariantList{map({{"page", 1}})}}})};
    const QVariantList entries = {map({{"type", "bookmark"}, {"_BDAlias", aliasOf(path)}, {"label", "one"}}),
                                  map({{"type", "separator"}}),
                                  map({{"type", "folder"}, {"label", "two"}, {"children", QVariantList()}})};
    ASSERT_TRUE(ZQPersistentDomain::replace(domain, {{"bookmarks", entries}, {"recentDocuments", records}, {"other", 1}}));

    ZQBookmarkManager manager(domain);
    manager.loadBookmarks();
    ASSERT_EQ(manager.rootBookmark()->children().size(), 3);
    EXPECT_EQ(manager.rootBookmark()->label(), "Bookmarks Menu");
    manager.saveBookmarks();
    const QVariantMap saved = ZQPersistentDomain::read(domain);
    EXPECT_EQ(saved.keys(), QStringList({"bookmarks", "recentDocuments"}));
    EXPECT_EQ(saved.value("recentDocuments").toList(), records);
    const QVariantList written = saved.value("bookmarks").toList();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].toMap().value("label"), "one");
    EXPECT_EQ(written[0].toMap().value("_BDAlias"), entries[0].toMap().value("_BDAlias"));
    EXPECT_EQ(written[1].toMap().value("type"), "separator");
    EXPECT_EQ(written[2].toMap().value("label"), "two");

    // A first run: no domain at all, saved as two empty lists.
    const QString fresh = QStringLiteral("test.fresh.bookmarks");
    ZQBookmarkManager first(fresh);
    first.loadBookmarks();
    EXPECT_TRUE(first.rootBookmark()->children().isEmpty());
    first.saveBookmarks();
    const QVariantMap empty = ZQPersistentDomain::read(fresh);
    EXPECT_EQ(empty.value("bookmarks"), QVariantList());
    EXPECT_EQ(empty.value("recentDocuments"), QVariantList());

    // Lists of the wrong kind read as empty.
    ASSERT_TRUE(ZQPersistentDomain::replace(fresh, {{"bookmarks", "x"}, {"recentDocuments", QVariantList{1, map({{"a", 1}})}}}));
    ZQBookmarkManager odd(fresh);
    odd.loadBookmarks();
    EXPECT_TRUE(odd.rootBookmark()->children().isEmpty());
    EXPECT_EQ(odd.recentDocuments().size(), 1);
}

TEST_F(BookmarkModelTest, DamagedDomainFileReadsAsEmpty)
{
    const QString domain = QStringLiteral("test.damaged.bookmarks");
    touch(ZQPersistentDomain::filePath(domain), "garbage");
    LogCapture log;
    EXPECT_TRUE(ZQPersistentDomain::read(domain).isEmpty());
    EXPECT_EQ(log.lines().size(), 1);
}

// Opening a bookmark of a real file shows its page: every page after the first too.
class BookmarkOpenTest : public doctest::DocumentShellTest {
protected:
    // The file's open has ended: its document has its tab's controller.
    bool opened(const QString& path) const
    {
        const auto document = std::dynamic_pointer_cast<ZQMainDocument>(controller().documentForURL(path));
        return document && document->mainViewControllerObject() != nullptr;
    }
};

TEST_F(BookmarkOpenTest, OpensTheDocumentAtTheBookmarkedPage)
{
    // The page view of a new tab goes to the reading position of its file once laid out.
    for (const uint64_t index : {uint64_t(1), uint64_t(4)}) {
        const QString path = makePdf("six" + std::to_string(index) + ".pdf", 6);
        ZQBookmark::bookmark(path, index, "six")->open();
        ASSERT_TRUE(waitUntil([&] { return opened(path); })) << index;
        ASSERT_TRUE(ZQReadingPosition::load(path)) << index;
        EXPECT_EQ(ZQReadingPosition::load(path)->pageIndex, int64_t(index));
    }
    // Page 0 leaves the document where it opens.
    const QString first = makePdf("first.pdf", 6);
    ZQReadingPosition::save(first, {2, 1.0});
    ZQBookmark::bookmark(first, 0, "first")->open();
    ASSERT_TRUE(waitUntil([&] { return opened(first); }));
    EXPECT_EQ(ZQReadingPosition::load(first)->pageIndex, 2);
}

TEST_F(BookmarkOpenTest, DocumentSetupCarriesTheFilesRecord)
{
    const auto document = open(makePdf("setup.pdf", 2));
    ASSERT_TRUE(document);
    const QVariantMap setup = document->currentDocumentSetup();
    const auto alias = SKAlias::aliasWithData(setup.value("_BDAlias").toByteArray());
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->fileURL(), document->fileURL());
    EXPECT_EQ(setup.value("fileName").toString(), document->fileURL());
}

TEST_F(BookmarkOpenTest, ReopeningFromSetups)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    ASSERT_TRUE(QDir().mkpath(trash));
    const QString trashed = trash + "/trashed.pdf";
    QFile::copy(makePdf("t.pdf"), trashed);
    const QString volumeTrash = path(".Trash-" + std::to_string(::getuid())) + "/files";
    ASSERT_TRUE(QDir().mkpath(volumeTrash));
    QFile::copy(makePdf("v.pdf"), volumeTrash + "/v.pdf");
    const QString renamed = makePdf("before.pdf");
    const QByteArray renamedAlias = aliasOf(renamed);
    ASSERT_TRUE(QFile::rename(renamed, path("after.pdf")));
    const QString byName = makePdf("byname.pdf");

    struct Case {
        const char* name;
        QVariantMap setup;
        QString opens;  // empty: "Unable to load file"
    };
    const std::vector<Case> cases = {
        {"a renamed file through its record", map({{"_BDAlias", renamedAlias}}), path("after.pdf")},
        {"a record that finds nothing, by the file's name",
         map({{"_BDAlias", aliasOf(makePdf("gone.pdf"))}, {"fileName", byName}}), byName},
        {"a file in the trash", map({{"_BDAlias", aliasOf(trashed)}, {"fileName", trashed}}), ""},
        {"a file in a volume's trash", map({{"fileName", volumeTrash + "/v.pdf"}}), ""},
        {"a missing file", map({{"fileName", path("missing.pdf")}}), ""},
        {"no file at all", QVariantMap(), ""},
    };
    QFile::remove(path("gone.pdf"));
    for (const Case& c : cases) {
        orlo::DocumentError error;
        std::shared_ptr<orlo::Document> opened;
        bool ended = false;
        const bool started = SKDocumentController::openDocumentWithSetup(
            c.setup, &error, [&](std::shared_ptr<orlo::Document> d, bool, std::optional<orlo::DocumentError>) {
                opened = d;
                ended = true;
            });
        if (c.opens.isEmpty()) {
            EXPECT_FALSE(started) << c.name;
            EXPECT_EQ(error.domain, "SKDocumentErrorDomain") << c.name;
            EXPECT_EQ(error.code, 2) << c.name;
            EXPECT_EQ(error.message, "Unable to load file") << c.name;
            continue;
        }
        ASSERT_TRUE(started) << c.name;
        ASSERT_TRUE(waitUntil([&] { return ended; })) << c.name;
        ASSERT_TRUE(opened) << c.name;
        EXPECT_EQ(QFileInfo(opened->fileURL()).canonicalFilePath(), QFileInfo(c.opens).canonicalFilePath()) << c.name;
    }
    EXPECT_FALSE(SKDocumentController::openDocumentWithSetup(QVariantMap(), nullptr)) << "no error asked for";
    EXPECT_TRUE(SKDocumentController::isTrashedFileURL(trashed));
    EXPECT_FALSE(SKDocumentController::isTrashedFileURL(trash + "/not-there.pdf"));
    EXPECT_FALSE(SKDocumentController::isTrashedFileURL(byName));
}

TEST_F(BookmarkOpenTest, DocumentClassByFileType)
{
    EXPECT_EQ(SKDocumentController::documentClassForContentsOfURL("/a/b.pdf"), "ZQMainDocument");
    EXPECT_EQ(SKDocumentController::documentClassForContentsOfURL("/a/b.PDF"), "ZQMainDocument");
    EXPECT_EQ(SKDocumentController::documentClassForContentsOfURL("/a/b.txt"), std::nullopt);
    EXPECT_EQ(SKDocumentController::documentClassForContentsOfURL("/a/folder"), std::nullopt);
}

TEST_F(BookmarkOpenTest, MissingFileIsReportedAndOpensNothing)
{
    ZQBookmark::bookmark(path("missing.pdf"), 3, "missing")->open();
    waitUntil([&] { return !prompts->alerts.isEmpty() || !prompts->errors.isEmpty(); }, 3000);
    EXPECT_TRUE(controller().documents().isEmpty());
}

}  // namespace
