/*
 * Checks a tree of bookmark nodes on its own, then the controller that loads such a tree, edits it
 * through an outline view and menus, and writes it back. The plain fixture gives each test real
 * files in a temporary folder; the derived one also resets the shared tree and two settings before
 * and after each test. Tests that need a starting tree put it in the shared ZQBookmarkManager and
 * save it before they build a controller. Both class families use one stored format, so several
 * tests write with one and read with the other.
 */
#include "BookmarkTestSupport.h"

#include "bookmarks/SKBookmark.h"
#include "bookmarks/SKBookmarkController.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bookmarktest;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees another's files. The
// folder is a member and so outlives the nodes and controllers local to a test body; its files are
// deleted with it.
class SKBookmarkTest : public ::testing::Test {
protected:
    // Returns the full path of a newly written file. The default content is a bare PDF header with
    // no pages, so the page numbers used in these tests are just recorded values, not pages that
    // exist.
    QString file(const QString& name, const QByteArray& bytes = "%PDF-1.4")
    {
        const QString path = folder.filePath(name);
        // Creates the parent folders first, so a nested name such as "tree/inner/two.pdf" works;
        // it also succeeds when they already exist.
        QDir().mkpath(QFileInfo(path).absolutePath());
        touch(path, bytes);
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(SKBookmarkTest, EntriesReadAsTheirKindOrAsNothing)
{
    const QString pdf = file("a.pdf");
    struct Case {
        const char* name;
        QVariantMap entry;
        // Empty when the entry must give no node at all.
        std::optional<int> kind;
    };
    // Without a "type", the "_BDAlias" record decides: with it the entry is a file bookmark, with
    // a label alone it is nothing. A "windowFrame" beside the record does not change the kind.
    const std::vector<Case> cases = {
        {"no type, with a record", {{"_BDAlias", aliasOf(pdf)}, {"label", "A"}}, SKBookmark::FileKind},
        {"no type, no record, no frame", {{"label", "A"}}, std::nullopt},
        {"a setup", {{"windowFrame", "{{0, 0}, {9, 9}}"}, {"_BDAlias", aliasOf(pdf)}, {"label", "S"}}, SKBookmark::FileKind},
        {"separator", {{"type", "separator"}}, SKBookmark::SeparatorKind},
        {"folder", {{"type", "folder"}, {"label", "F"}, {"children", QVariantList()}}, SKBookmark::FolderKind},
        {"session", {{"type", "session"}, {"label", "S"}, {"children", QVariantList()}}, SKBookmark::SessionKind},
    };
    for (const Case& c : cases) {
        const SKBookmark::Ptr node = SKBookmark::bookmarkWithProperties(c.entry);
        // A rejected entry gives a null node, so the loop must move on before the checks that
        // dereference it.
        if (!c.kind) {
            EXPECT_EQ(node, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->bookmarkType(), *c.kind) << c.name;
    }
    // Has to exist before the folder is parsed, or the line logged for the bad child would not be
    // captured.
    LogCapture log;
    // The first child has neither type nor record and is dropped with one logged line; the
    // separator survives. Two entries therefore become one child, at index 0.
    const QVariantList children = {QVariantMap{{"label", "bad"}}, QVariantMap{{"type", "separator"}}};
    // This local hides the fixture's temporary folder of the same name, so no file path can be
    // built from "folder" below this point.
    const SKBookmark::Ptr folder =
        SKBookmark::bookmarkWithProperties(QVariantMap{{"type", "folder"}, {"label", "F"}, {"children", children}});
    EXPECT_EQ(folder->countOfChildren(), 1);
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_EQ(folder->objectInChildrenAtIndex(0)->parent(), folder);
}

TEST_F(SKBookmarkTest, FileBookmarkLabelAndPages)
{
    const QString pdf = file("Report.pdf");
    // Page indexes count from 0 and page numbers from 1: index 4 reads as page number 5, and
    // setting page number 2 below stores index 1.
    const SKBookmark::Ptr node = SKBookmark::bookmarkWithURL(pdf, 4, "");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->label(), "Report.pdf") << "an empty label shows the file's name";
    EXPECT_EQ(node->properties().value("label"), "") << "the entry keeps it empty";
    EXPECT_EQ(node->pageNumber(), 5u);
    node->setPageNumber(0);
    EXPECT_EQ(node->pageIndex(), 4u) << "page number 0 is ignored";
    node->setPageNumber(2);
    EXPECT_EQ(node->pageIndex(), 1u);
    EXPECT_EQ(node->fileURL(), pdf);
    EXPECT_EQ(node->previewItemURL(), pdf);

    // An entry with a record but no page has two ways to say so: the index is the NSNotFound
    // marker, while the number is an empty optional and not the marker plus one.
    const SKBookmark::Ptr noPage = SKBookmark::bookmarkWithProperties({{"_BDAlias", aliasOf(pdf)}});
    EXPECT_EQ(noPage->pageIndex(), SKBookmark::NSNotFound);
    EXPECT_EQ(noPage->pageNumber(), std::nullopt);
    // A path that leads to no file gives null, so callers have to check the result before using
    // it.
    EXPECT_EQ(SKBookmark::bookmarkWithURL(folder.filePath("missing.pdf"), 0, "x"), nullptr);

    // A renamed file: the record written back follows it.
    ASSERT_TRUE(QFile::rename(pdf, folder.filePath("Renamed.pdf")));
    // The node is not told of the rename. With its own label empty it shows the name of the file
    // its record leads to now, and the record it writes out resolves to the new path.
    EXPECT_EQ(node->label(), "Renamed.pdf");
    EXPECT_EQ(SKAlias::aliasWithData(node->properties().value("_BDAlias").toByteArray())->path(), folder.filePath("Renamed.pdf"));
}

TEST_F(SKBookmarkTest, BookmarksForURLsTakeWhatADocumentClassReads)
{
    // Two readable files at different depths sit among a hidden one and a text one, while
    // "useless" holds only kinds that are to be left out.
    file("tree/one.pdf");
    file("tree/.hidden.pdf");
    file("tree/notes.txt", "text");
    file("tree/inner/two.pdf");
    file("useless/.hidden.pdf");
    file("useless/readme.txt", "text");
    // The text file is also passed directly, to show that naming a file outright does not get it
    // in. Three paths go in and one node comes out.
    const QList<SKBookmark::Ptr> made =
        SKBookmark::bookmarksForURLs({folder.filePath("tree"), folder.filePath("useless"), folder.filePath("tree/notes.txt")});
    ASSERT_EQ(made.size(), 1) << "a folder of nothing readable adds nothing";
    const SKBookmark::Ptr tree = made.first();
    EXPECT_EQ(tree->label(), "tree");
    ASSERT_EQ(tree->countOfChildren(), 2);
    // The order of children is part of the check: the subfolder "inner" comes before "one.pdf".
    // Files collected this way start at page index 0.
    EXPECT_EQ(tree->objectInChildrenAtIndex(0)->label(), "inner");
    EXPECT_EQ(tree->objectInChildrenAtIndex(0)->countOfChildren(), 1);
    EXPECT_EQ(tree->objectInChildrenAtIndex(1)->label(), "one.pdf");
    EXPECT_EQ(tree->objectInChildrenAtIndex(1)->pageIndex(), 0u);
}

TEST_F(SKBookmarkTest, SessionsIgnoreEditsAndCopiesAreDeep)
{
    const QString pdf = file("s.pdf");
    // The second setup has a file name but no "_BDAlias"; the name alone is not enough to make a
    // bookmark, so two setups give one child.
    const SKBookmark::Ptr session = SKBookmark::bookmarkSessionWithSetups(
        {QVariantMap{{"_BDAlias", aliasOf(pdf)}, {"fileName", pdf}, {"windowFrame", "{{0, 0}, {5, 5}}"}},
         QVariantMap{{"fileName", "/no/record.pdf"}}}, "S");
    ASSERT_EQ(session->countOfChildren(), 1) << "a setup without a record gives nothing";
    session->insertObjectInChildrenAtIndex(SKBookmark::bookmarkSeparator(), 0);
    session->removeObjectFromChildrenAtIndex(0);
    EXPECT_EQ(session->countOfChildren(), 1);
    // The child hands back the entries of the setup it was made from, here "fileName", which is
    // what lets a session be stored again without loss.
    EXPECT_EQ(session->objectInChildrenAtIndex(0)->properties().value("fileName"), pdf) << "the setup is kept";

    const SKBookmark::Ptr folder = SKBookmark::bookmarkFolderWithChildren({SKBookmark::bookmarkWithURL(pdf, 2, "x"), session}, "F");
    const SKBookmark::Ptr copy = folder->copy();
    ASSERT_EQ(copy->countOfChildren(), 2);
    // The children are different objects, yet the properties compared next are equal: same
    // content, nothing shared at this level.
    EXPECT_NE(copy->objectInChildrenAtIndex(0), folder->objectInChildrenAtIndex(0));
    EXPECT_EQ(copy->properties(), folder->properties());
    // Descent is followed over two steps, from the document to the copied session to the copied
    // folder. The next check shows that a copied child's parents lead to the copy and not to the
    // original.
    EXPECT_TRUE(copy->objectInChildrenAtIndex(1)->objectInChildrenAtIndex(0)->isDescendantOf(copy));
    EXPECT_FALSE(copy->objectInChildrenAtIndex(0)->isDescendantOfArray({folder}));

    // Done after the comparisons above, since it changes the original. Taking out one child must
    // leave its sibling's parent link intact.
    folder->removeObjectFromChildrenAtIndex(0);
    EXPECT_EQ(folder->countOfChildren(), 1);
    EXPECT_EQ(session->parent(), folder);
}

TEST_F(SKBookmarkTest, BothFamiliesReadAndWriteTheSameStore)
{
    const QString pdf = file("shared.pdf");
    // Both managers and the direct read and replace calls name this same domain, so the only thing
    // that passes between the two families is what is stored in it.
    const QString domain = QStringLiteral("test.families.bookmarks");
    // The app's family writes...
    ZQBookmarkManager manager(domain);
    manager.loadBookmarks();
    auto inner = ZQFolderBookmark::make();
    inner->setLabel("Folder");
    inner->appendChild(ZQBookmark::bookmark(pdf, 3, "Page four"));
    manager.rootBookmark()->appendChild(inner);
    manager.rootBookmark()->appendChild(ZQSeparatorBookmark::make());
    // A list of setups in place of a path and page makes a session, which becomes the third child
    // of the root.
    manager.rootBookmark()->appendChild(ZQBookmark::bookmark(QVariantList{QVariantMap{{"fileName", pdf}, {"_BDAlias", aliasOf(pdf)},
                                                                                   {"windowFrame", "{{1, 2}, {3, 4}}"}}},
                                                          "Session"));
    manager.saveBookmarks();

    // ...the classic family reads the same tree and writes it back unchanged...
    const QVariantList written = ZQPersistentDomain::read(domain).value("bookmarks").toList();
    const SKBookmark::Ptr root = SKBookmark::rootWithChildrenProperties(written);
    // The three children keep the order in which they were appended: folder, separator, session.
    // The file inside the folder was written with index 3 and so reads as page number 4.
    ASSERT_EQ(root->countOfChildren(), 3);
    const SKBookmark::Ptr file = root->objectInChildrenAtIndex(0)->objectInChildrenAtIndex(0);
    EXPECT_EQ(file->fileURL(), pdf);
    EXPECT_EQ(file->pageNumber(), 4u);
    EXPECT_EQ(file->label(), "Page four");
    EXPECT_EQ(root->objectInChildrenAtIndex(1)->bookmarkType(), SKBookmark::SeparatorKind);
    EXPECT_EQ(root->objectInChildrenAtIndex(2)->bookmarkType(), SKBookmark::SessionKind);
    // The store holds a plain list of the top-level entries, so the root's children are written
    // one by one and the root itself is not an entry.
    QVariantList again;
    for (const SKBookmark::Ptr& child : root->children())
        again.append(child->properties());
    ASSERT_TRUE(ZQPersistentDomain::replace(domain, {{"bookmarks", again}, {"recentDocuments", QVariantList()}}));

    // ...and the app's family reads that back.
    ZQBookmarkManager reread(domain);
    reread.loadBookmarks();
    ASSERT_EQ(reread.rootBookmark()->children().size(), 3);
    // On an empty list value(0) gives a null pointer, so a lost child shows up as a failed
    // assertion and not as an out-of-range access.
    const ZQBookmark::Ptr back = reread.rootBookmark()->children()[0]->children().value(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fileURL(), pdf);
    EXPECT_EQ(back->pageIndex(), 3u);
    const ZQBookmark::Ptr session = reread.rootBookmark()->children()[2];
    EXPECT_EQ(session->bookmarkType(), ZQBookmarkType::session);
    ASSERT_EQ(session->children().size(), 1);
    EXPECT_EQ(session->children()[0]->documentSetup().value("windowFrame"), "{{1, 2}, {3, 4}}");
}

// The tree and the settings are shared by the whole process, so they are cleared on both sides of
// a test: before it against earlier leftovers, after it for whatever runs next.
class SKBookmarkControllerTest : public SKBookmarkTest {
protected:
    void SetUp() override
    {
        emptySharedTree();
        orlo::SettingsStore::standard().remove("SKLastOpenFileNames");
        orlo::SettingsStore::standard().remove("SKMaximumDocumentPageHistoryCount");
    }
    // Runs once the test body has ended, even after a fatal assertion, so a controller local to
    // the body is already destroyed when the shared tree is emptied.
    void TearDown() override
    {
        orlo::SettingsStore::standard().remove("SKLastOpenFileNames");
        orlo::SettingsStore::standard().remove("SKMaximumDocumentPageHistoryCount");
        emptySharedTree();
    }
};

TEST_F(SKBookmarkControllerTest, RecentDocumentsKeepTheNewestWithinTheHistoryCount)
{
    // SetUp removed the setting, so this is the default.
    EXPECT_EQ(SKBookmarkController::historyCount(), 50);
    orlo::SettingsStore::standard().setValue("SKMaximumDocumentPageHistoryCount", 3);
    SKBookmarkController controller;
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths.append(file(QStringLiteral("Doc%1.pdf").arg(i)));
    // Newest first, the list becomes 2, 1, 0. Adding 0 again makes it 0, 2, 1 with page index 7
    // and scale 2.5 in place of the old values. Adding 3 gives 3, 0, 2 and pushes out 1, because
    // the count is 3.
    for (int i = 0; i < 3; ++i)
        controller.addRecentDocumentForURL(paths[i], uint64_t(i), 1.0 + i, {});
    controller.addRecentDocumentForURL(paths[0], 7, 2.5, {QVariantMap{{"page", 1}}});
    ASSERT_EQ(controller.recentDocuments().size(), 3) << "a recorded document moves to the front";
    EXPECT_EQ(controller.pageIndexForRecentDocumentAtURL(paths[0]), 7u);
    controller.addRecentDocumentForURL(paths[3], 0, 1.0, {});
    ASSERT_EQ(controller.recentDocuments().size(), 3);
    EXPECT_FALSE(controller.recentDocumentInfoAtURL(paths[1])) << "the oldest went";
    EXPECT_EQ(controller.scaleFactorForRecentDocumentAtURL(paths[0]), 2.5);
    EXPECT_EQ(controller.snapshotsForRecentDocumentAtURL(paths[0])->size(), 1);
    // Recorded with no snapshots, which reads back as an empty optional and not as an empty list.
    EXPECT_EQ(controller.snapshotsForRecentDocumentAtURL(paths[3]), std::nullopt);
    // Upper-cases the whole path and then restores the folder part, so only the file name differs:
    // "DOC2.PDF" against "Doc2.pdf".
    EXPECT_TRUE(controller.recentDocumentInfoAtURL(paths[2].toUpper().replace(folder.path().toUpper(), folder.path())))
        << "paths are compared without regard to case";
    // Unknown documents give marker values instead of failing: NSNotFound for the page index and 0
    // for the scale, the latter also for a null path.
    EXPECT_EQ(controller.pageIndexForRecentDocumentAtURL(folder.filePath("none.pdf")), SKBookmark::NSNotFound);
    EXPECT_EQ(controller.scaleFactorForRecentDocumentAtURL(QString()), 0);

    controller.saveOnTermination();
    const QVariantList stored = ZQPersistentDomain::read(ZQBookmarkManager::domainName()).value("recentDocuments").toList();
    ASSERT_EQ(stored.size(), 3);
    // Stored records keep the file under "_BDAlias", the same key the bookmark entries use, and
    // not under "alias".
    for (const QVariant& record : stored) {
        EXPECT_FALSE(record.toMap().contains("alias"));
        EXPECT_TRUE(record.toMap().contains("_BDAlias"));
    }
    // The app's manager carries them on.
    ZQBookmarkManager manager;
    manager.loadBookmarks();
    EXPECT_EQ(manager.recentDocuments().size(), 3);
}

TEST_F(SKBookmarkControllerTest, ReadsTheStoreAndThePreviousSession)
{
    const QString pdf = file("stored.pdf");
    ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQBookmark::bookmark(pdf, 1, "Stored"));
    ZQBookmarkManager::shared().saveBookmarks();
    orlo::SettingsStore::standard().setValue("SKLastOpenFileNames", QVariantList{QVariantMap{{"_BDAlias", aliasOf(pdf)}, {"fileName", pdf}}});
    // The constructor alone fills the tree and the previous session; no separate load call
    // follows, so the store and the setting must be ready before this line.
    SKBookmarkController controller;
    ASSERT_EQ(controller.bookmarkRoot()->countOfChildren(), 1);
    EXPECT_EQ(controller.bookmarkRoot()->objectInChildrenAtIndex(0)->label(), "Stored");
    ASSERT_NE(controller.previousSession(), nullptr);
    EXPECT_EQ(controller.previousSession()->label(), "Restore Previous Session");
    // The session is built from the open-files setting, one child per setup, and is kept apart
    // from the root, which still has just the stored bookmark.
    EXPECT_EQ(controller.previousSession()->countOfChildren(), 1);
}

TEST_F(SKBookmarkControllerTest, WindowEditsTheTree)
{
    const QString one = file("one.pdf");
    ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQBookmark::bookmark(one, 0, "One"));
    ZQBookmarkManager::shared().saveBookmarks();
    SKBookmarkController controller;
    SKOutlineView* view = controller.outlineView();
    const SKBookmark::Ptr root = controller.bookmarkRoot();

    // Nothing is selected yet, so the folder lands after "One" at index 1. It is then the selected
    // row, which the paste below depends on.
    controller.insertBookmarkFolder();
    ASSERT_EQ(root->countOfChildren(), 2);
    const SKBookmark::Ptr folder = root->objectInChildrenAtIndex(1);
    EXPECT_EQ(folder->label(), "Folder");
    EXPECT_EQ(view->selectedItems().size(), 1);

    // Pasting files goes inside the open, selected folder.
    view->expand(view->indexAtRow(1));
    // The clipboard takes ownership of this object, so the test must not delete it.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file("two.pdf")), QUrl::fromLocalFile(file("notes.txt", "text"))});
    QApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(view->canPaste());
    view->paste();
    // Two files were pasted and one was added; the text file is left out.
    ASSERT_EQ(folder->countOfChildren(), 1);
    EXPECT_EQ(folder->objectInChildrenAtIndex(0)->label(), "two.pdf");

    // Copying the folder and the bookmark in it copies each file once.
    view->selectionModel()->clearSelection();
    // With the folder open the rows are 0 "One", 1 "Folder", 2 "two.pdf". Selecting rows 1 and 2
    // takes both a parent and its child, the case where a file could be counted twice.
    view->selectionModel()->select(view->indexAtRow(1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->indexAtRow(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->copySelection();
    EXPECT_EQ(QApplication::clipboard()->mimeData()->urls(), QList<QUrl>({QUrl::fromLocalFile(folder->children()[0]->fileURL().value())}));

    // Deleting them removes the folder once.
    view->deleteSelection();
    ASSERT_EQ(root->countOfChildren(), 1);
    // The removed folder still holds its bookmark: the nested row goes along with its parent and
    // is not taken out of it separately.
    EXPECT_EQ(folder->countOfChildren(), 1);

    QMenu* menu = controller.contextMenu();
    // Row -1 stands for a click on no row. The clicked row must be set before each update, since
    // the items depend on it: 2 without a row, 6 on a bookmark.
    view->setClickedRow(-1);
    controller.menuNeedsUpdate(*menu);
    EXPECT_EQ(menu->actions().size(), 2);
    view->setClickedRow(0);
    controller.menuNeedsUpdate(*menu);
    EXPECT_EQ(menu->actions().size(), 6);
    // Picks the delete command by position, so putting another item first in this menu would break
    // the check that follows.
    menu->actions().first()->trigger();
    EXPECT_EQ(root->countOfChildren(), 0);

    // What the window changed reaches the store when the application quits.
    controller.insertBookmarkSeparator();
    controller.saveOnTermination();
    const QVariantList stored = storedBookmarks();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toMap().value("type"), "separator");
}

TEST_F(SKBookmarkControllerTest, ChangesAreUndone)
{
    const QString one = file("one.pdf");
    ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQBookmark::bookmark(one, 2, "One"));
    ZQBookmarkManager::shared().saveBookmarks();
    SKBookmarkController controller;
    SKOutlineView* view = controller.outlineView();
    const SKBookmark::Ptr root = controller.bookmarkRoot();
    orlo::UndoManager& undo = controller.undoManager();

    controller.insertBookmarkFolder();
    ASSERT_EQ(root->countOfChildren(), 2);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(root->countOfChildren(), 1);
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(root->countOfChildren(), 2);

    // Held so that the last check can tell whether undo brings back this very node and not an
    // equal one.
    const SKBookmark::Ptr first = root->objectInChildrenAtIndex(0);
    SKBookmarkOutlineModel* model = static_cast<SKBookmarkOutlineModel*>(view->model());
    // Column 0 edits the label and column 2 the page number, which is shown from 1: the stored
    // index 2 reads as 3 until it is set to 9.
    ASSERT_TRUE(model->setData(model->indexOf(first, 0), "Renamed", Qt::EditRole));
    ASSERT_TRUE(model->setData(model->indexOf(first, 2), 9, Qt::EditRole));
    EXPECT_EQ(first->label(), "Renamed");
    EXPECT_EQ(first->pageNumber(), 9u);
    // One undo takes back both edits, while the folder added earlier stays. That leaves two
    // children, so the deletion below goes from 2 to 1 and its undo back to 2.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(first->label(), "One");
    EXPECT_EQ(first->pageNumber(), 3u);

    view->setClickedRow(0);
    controller.deleteBookmarks();
    EXPECT_EQ(root->countOfChildren(), 1);
    ASSERT_TRUE(undo.undo());
    ASSERT_EQ(root->countOfChildren(), 2);
    EXPECT_EQ(root->objectInChildrenAtIndex(0), first);
}

TEST_F(SKBookmarkControllerTest, DragAndDrop)
{
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"})
        ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQBookmark::bookmark(file(name), 0, name));
    ZQBookmarkManager::shared().saveBookmarks();
    SKBookmarkController controller;
    SKOutlineView* view = controller.outlineView();
    auto* model = static_cast<SKBookmarkOutlineModel*>(view->model());
    const SKBookmark::Ptr root = controller.bookmarkRoot();
    // Reads the bookmark tree itself and not the model's rows, so each check shows what a drop did
    // to the data.
    const auto labels = [&] {
        QStringList result;
        for (const SKBookmark::Ptr& child : root->children())
            result.append(child->label().value_or(QString()));
        return result;
    };
    // mimeData() hands ownership to its caller, hence the unique_ptr.
    const auto drag = [&](int row) { return std::unique_ptr<QMimeData>(model->mimeData({model->index(row, 0)})); };

    std::unique_ptr<QMimeData> rows = drag(2);
    // In Qt, row and column -1 with a valid parent mean a drop on that item itself. An invalid
    // parent, as in the next call, means the top level, and the row is then the gap to insert at.
    EXPECT_FALSE(model->canDropMimeData(rows.get(), Qt::MoveAction, -1, -1, model->index(0, 0))) << "not onto a row";
    ASSERT_TRUE(model->dropMimeData(rows.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_EQ(labels(), QStringList({"c.pdf", "a.pdf", "b.pdf"}));
    controller.outlineViewDragEndedWithOperation(*view, Qt::MoveAction);
    EXPECT_TRUE(controller.draggedBookmarks().isEmpty());

    // After the first move row 1 is "a.pdf", no longer "b.pdf".
    rows = drag(1);
    ASSERT_TRUE(model->dropMimeData(rows.get(), Qt::MoveAction, 1, 0, QModelIndex()));
    EXPECT_EQ(labels(), QStringList({"c.pdf", "a.pdf", "b.pdf"})) << "onto its own place: unchanged";
    rows = drag(1);
    // Drop rows are counted with the dragged row still in place. Gap 2 lies just behind "a.pdf" at
    // row 1; once that row is lifted out the gap is 1 again, so the order must not change.
    ASSERT_TRUE(model->dropMimeData(rows.get(), Qt::MoveAction, 2, 0, QModelIndex()));
    EXPECT_EQ(labels(), QStringList({"c.pdf", "a.pdf", "b.pdf"})) << "just after itself: unchanged";
    controller.outlineViewDragEndedWithOperation(*view, Qt::MoveAction);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file("new.pdf")), QUrl::fromLocalFile(file("skip.txt", "text"))});
    // Row 3 equals the number of children, so the new file goes to the end.
    ASSERT_TRUE(model->dropMimeData(&files, Qt::CopyAction, 3, 0, QModelIndex()));
    EXPECT_EQ(labels(), QStringList({"c.pdf", "a.pdf", "b.pdf", "new.pdf"}));
    QMimeData text;
    text.setText("not a file");
    EXPECT_FALSE(model->canDropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
    QMimeData unreadable;
    unreadable.setUrls({QUrl::fromLocalFile(file("only.txt", "text"))});
    // Plain text is already refused by canDropMimeData(), as it has no file URLs. Here a URL is
    // present, and the drop itself reports false because no bookmark comes of it.
    EXPECT_FALSE(model->dropMimeData(&unreadable, Qt::CopyAction, 0, 0, QModelIndex())) << "nothing to add: refused";
}

TEST_F(SKBookmarkControllerTest, BookmarkMenus)
{
    const QString pdf = file("menu.pdf");
    auto folder = ZQFolderBookmark::make();
    folder->setLabel("Folder");
    folder->appendChild(ZQBookmark::bookmark(pdf, 0, "Inside"));
    ZQBookmarkManager::shared().rootBookmark()->appendChild(folder);
    ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQSeparatorBookmark::make());
    ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQBookmark::bookmark(pdf, 0, "File"));
    ZQBookmarkManager::shared().saveBookmarks();
    orlo::SettingsStore::standard().setValue("SKLastOpenFileNames", QVariantList{QVariantMap{{"_BDAlias", aliasOf(pdf)}}});
    SKBookmarkController controller;

    QMenuBar bar;
    QMenu* menu = bar.addMenu("Bookmarks");
    // Stands for an item the controller did not add; updates have to leave it in place.
    menu->addAction("Fixed");
    const auto titles = [](const QMenu& m) {
        QStringList result;
        for (const QAction* action : m.actions())
            result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    };
    controller.menuNeedsUpdate(*menu);
    // The second update shows that the controller replaces its own items: appending them again
    // would list the session and the bookmarks twice.
    controller.menuNeedsUpdate(*menu);
    // Separators at 1 and 4 set the sections apart, while the one at 7 is the stored separator
    // bookmark. The session and the folder take two places each, the second being the alternate,
    // so "File" ends up at 8.
    EXPECT_EQ(titles(*menu), QStringList({"Fixed", "-", "Restore Previous Session", "Restore Previous Session", "-", "Folder",
                                          "Folder", "-", "File"}));
    const QList<QAction*> items = menu->actions();
    EXPECT_EQ(items[2]->menu(), nullptr) << "a session opens, its documents are the alternate";
    EXPECT_NE(items[3]->menu(), nullptr);
    EXPECT_NE(items[5]->menu(), nullptr) << "a folder is a submenu, opening it all is the alternate";
    EXPECT_EQ(items[6]->menu(), nullptr);
    // A folder's submenu is filled by the same call, and gets only the folder's children, without
    // the session items.
    controller.menuNeedsUpdate(*items[5]->menu());
    EXPECT_EQ(titles(*items[5]->menu()), QStringList({"Inside"}));
}

}  // namespace
