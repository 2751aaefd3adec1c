/*
 * Drives the bookmark editor, its outline view, the Bookmarks menu and the naming sheet against
 * the one shared bookmark tree. A typical test arranges expansion, selection and clicked row,
 * calls a controller command, then compares the live tree or the stored entries as a compact
 * string such as A,F1[B],-. The tree, the settings, the open panel and the preview panel are
 * shared by the whole process, so fixtures and tests put them back themselves. Later fixtures
 * build on the document and menu shells to run the same features through real documents and the
 * application's own menu bar.
 */
#include "BookmarkTestSupport.h"
#include "DocumentTestSupport.h"
#include "MenuTestSupport.h"

#include "bookmarks/ZQBookmarkController.h"
#include "bookmarks/ZQBookmarkOutlineView.h"
#include "bookmarks/ZQBookmarkSheetController.h"
#include "bookmarks/ZQQuickLookPanel.h"
#include "document/ZQDocumentPageView.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "widgets/base/ZQSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace bookmarktest;
using doctest::DocumentShellTest;

namespace {

// Separators become "-", which lets one list comparison check the order of items and the grouping
// between them.
QStringList titles(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// The labels of a stored list of entries, folders with their children in brackets.
std::string outline(const QVariantList& entries);
// Works recursively, one bracket pair per level. The fixture's tree comes out as
// A,F1[B,F2[C]],S[x],-.
QString outlineText(const QVariantList& entries)
{
    QStringList parts;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        QString part = entry.value("type") == "separator" ? QStringLiteral("-") : entry.value("label").toString();
        // The presence of the key decides, not its content, so an empty folder gives Folder[] and
        // can't be mistaken for a bookmark called Folder.
        if (entry.contains("children"))
            part += "[" + outlineText(entry.value("children").toList()) + "]";
        parts.append(part);
    }
    return parts.join(',');
}

// A label is being typed into a row.
bool isEditing(const ZQBookmarkOutlineView& view)
{
    // An editor widget may still exist after editing has ended, so hidden ones don't count.
    for (const QLineEdit* editor : view.outlineView()->viewport()->findChildren<QLineEdit*>())
        if (!editor->isHidden())
            return true;
    return false;
}

// The std::string form compares directly with literals and is printed readably by GoogleTest on a
// failure.
std::string outline(const QVariantList& entries) { return outlineText(entries).toStdString(); }
// Reads the live tree through its properties. Comparing this with storedBookmarks() tells a change
// in memory from one that was also saved.
std::string outline(const ZQBookmark::Ptr& root) { return outline(root->properties().value("children").toList()); }

// Builds a small tree that holds each kind of entry and a controller on top of it. The shared
// pointers to the nodes let a test look at a bookmark even after it has left the tree.
class BookmarkWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        emptySharedTree();
        // A remembered session would add "Restore Previous Session" items to the menu and shift
        // the positions the menu tests rely on.
        orlo::SettingsStore::standard().remove("SKLastOpenFileNames");
        root = ZQBookmarkManager::shared().rootBookmark();
        // A [file], F1 [B, F2 [C]], S (session of x), a separator
        a = ZQBookmark::bookmark(folder.filePath("a.pdf"), 0, "A");
        f1 = ZQFolderBookmark::make();
        f1->setLabel("F1");
        b = ZQBookmark::bookmark(folder.filePath("b.pdf"), 4, "B");
        // F2 lies inside F1, which gives the tests a folder that has a row only while its parent
        // is expanded.
        f2 = ZQFolderBookmark::make();
        f2->setLabel("F2");
        c = ZQBookmark::bookmark(folder.filePath("c.pdf"), 0, "C");
        session = ZQSessionBookmark::make();
        session->setLabel("S");
        session->appendChild(ZQBookmark::bookmark(folder.filePath("x.pdf"), 0, "x"));
        root->appendChild(a);
        root->appendChild(f1);
        f1->appendChild(b);
        f1->appendChild(f2);
        f2->appendChild(c);
        root->appendChild(session);
        root->appendChild(ZQSeparatorBookmark::make());
        // Saves the finished tree before the controller exists, so stored and live state agree
        // when a test begins and a later difference comes from the command under test.
        ZQBookmarkManager::shared().saveBookmarks();
        controller = new ZQBookmarkController;
        view = controller->bookmarkOutlineView();
    }
    void TearDown() override
    {
        // The controller goes before the tree is emptied, so its outline doesn't have to follow
        // the removal of the nodes.
        delete controller;
        // Asks whether the panel exists first, since fetching the shared panel just to close it
        // could create it.
        if (ZQQuickLookPanel::sharedPreviewPanelExists())
            ZQQuickLookPanel::sharedPreviewPanel()->close();
        emptySharedTree();
    }
    // Sets the outline's state: expanded folders, selected and clicked nodes.
    void arrange(const QList<ZQBookmark::Ptr>& expanded, const QList<ZQBookmark::Ptr>& selected,
                 const ZQBookmark::Ptr& clicked)
    {
        // Starts from a fully collapsed outline so that no expansion survives from an earlier
        // call. Expanding comes before the row lookups because row numbers depend on it: S is row
        // 2 when F1 is collapsed and row 4 when F1 is open.
        view->outlineView()->collapseAll();
        for (const ZQBookmark::Ptr& node : expanded)
            view->expandItem(node);
        QList<int> rows;
        for (const ZQBookmark::Ptr& node : selected)
            rows.append(view->rowForItem(node));
        view->selectRowIndexes(rows);
        // Minus one stands for no clicked row, which makes the commands work from the selection.
        view->setClickedRow(clicked ? view->rowForItem(clicked) : -1);
    }

    // Finds a fixture node by label; the root, the separator and the document inside the session
    // aren't searched. An unknown label gives null.
    ZQBookmark::Ptr named(const QString& label) const
    {
        for (const ZQBookmark::Ptr& node : {a, b, c, ZQBookmark::Ptr(f1), ZQBookmark::Ptr(f2), ZQBookmark::Ptr(session)})
            if (node->label() == label)
                return node;
        return nullptr;
    }

    // Supplies unique paths; SetUp creates no files at them, so a test that needs a real file
    // makes it first.
    QTemporaryDir folder;
    std::shared_ptr<ZQRootBookmark> root;
    ZQBookmark::Ptr a, b, c;
    std::shared_ptr<ZQFolderBookmark> f1, f2;
    std::shared_ptr<ZQSessionBookmark> session;
    // Owned by the fixture and deleted in TearDown. The view is obtained from the controller and
    // must not be used after that.
    ZQBookmarkController* controller = nullptr;
    ZQBookmarkOutlineView* view = nullptr;
};

TEST_F(BookmarkWindowTest, NewFolderGoesToTheInsertionPointAndIsStored)
{
    // Nodes by label, since each case starts from a new tree.
    struct Case {
        const char* name;
        QStringList expanded, selected;
        // Empty means that no row is clicked.
        QString clicked;
        std::string expected;  // the stored tree afterwards
    };
    const std::vector<Case> cases = {
        {"nothing selected: end of the top level", {}, {}, "", "A,F1[B,F2[C]],S[x],-,Folder[]"},
        {"an expanded folder: its last child", {"F1"}, {"F1"}, "", "A,F1[B,F2[C],Folder[]],S[x],-"},
        {"a collapsed folder: after it", {}, {"F1"}, "", "A,F1[B,F2[C]],Folder[],S[x],-"},
        {"a bookmark inside a folder: after it there", {"F1"}, {"B"}, "", "A,F1[B,Folder[],F2[C]],S[x],-"},
        {"a collapsed folder below the top", {"F1"}, {"F2"}, "", "A,F1[B,F2[C],Folder[]],S[x],-"},
        {"a clicked row outside the selection wins", {}, {"A"}, "S", "A,F1[B,F2[C]],S[x],Folder[],-"},
        {"the first row", {}, {"A"}, "", "A,Folder[],F1[B,F2[C]],S[x],-"},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once before the body and TearDown once after it, so running
        // the pair here in this order keeps them balanced while each case gets an untouched tree.
        TearDown();
        SetUp();
        // Labels are looked up after the rebuild, as node pointers taken earlier would belong to a
        // tree that no longer exists.
        const auto nodes = [this](const QStringList& labels) {
            QList<ZQBookmark::Ptr> found;
            for (const QString& label : labels)
                found.append(named(label));
            return found;
        };
        arrange(nodes(c.expanded), nodes(c.selected), c.clicked.isEmpty() ? nullptr : named(c.clicked));
        // In the sixth case A is selected but S is clicked. S has index 2 at the top level, so the
        // folder goes to index 3, ahead of the separator.
        controller->insertBookmarkFolder();
        EXPECT_EQ(outline(storedBookmarks()), c.expected) << c.name;
        // The new folder is selected and its name is being edited, also in row 0.
        const QList<int> selected = view->selectedRows();
        ASSERT_EQ(selected.size(), 1) << c.name;
        EXPECT_EQ(view->itemAtRow(selected.first())->label(), "Folder") << c.name;
        EXPECT_TRUE(isEditing(*view)) << c.name;
    }
}

TEST_F(BookmarkWindowTest, NewFolderInRowZeroIsEditedAndItsTypedNameStored)
{
    emptySharedTree();
    // The tree was emptied behind the view's back, so the view is reloaded before a row is
    // inserted.
    view->reloadData();
    controller->insertBookmarkFolder();
    ASSERT_EQ(view->selectedRows(), QList<int>({0}));
    EXPECT_TRUE(isEditing(*view));
    const QModelIndex index = view->model()->indexOf(root->children().first());
    // Writing through the model's edit role stands in for finishing the typed name. The next check
    // needs no explicit save, so the rename itself must store the tree.
    ASSERT_TRUE(view->model()->setData(index, "Projects", Qt::EditRole));
    EXPECT_EQ(outline(storedBookmarks()), "Projects[]");
}

TEST_F(BookmarkWindowTest, SeparatorAndAddedFilesAreStoredAtOnce)
{
    arrange({}, {a}, nullptr);
    // A has index 0, so the separator goes to index 1. Unlike a new folder, it neither takes the
    // selection nor opens an editor.
    controller->insertBookmarkSeparator();
    EXPECT_EQ(outline(storedBookmarks()), "A,-,F1[B,F2[C]],S[x],-");
    EXPECT_EQ(view->selectedRows(), QList<int>({0})) << "the selection stays";

    const QString one = folder.filePath("one.pdf");
    const QString two = folder.filePath("two.pdf");
    touch(one);
    touch(two);
    // Replaces the file dialog with a function that answers at once, so no modal window blocks the
    // test. The replacement is static and is reset after use, or later tests would get these files
    // too.
    ZQBookmarkController::setOpenPanel([&](QWidget*, auto answer) { answer({one, two}); });
    arrange({f1}, {b}, nullptr);
    controller->addBookmark();
    ZQBookmarkController::setOpenPanel({});
    // B is at index 0, so the two files take indexes 1 and 2 in the order given and F2 moves to 3.
    ASSERT_EQ(f1->children().size(), 4);
    EXPECT_EQ(f1->children()[1]->fileURL(), one);
    EXPECT_EQ(f1->children()[2]->fileURL(), two);
    // Rows of the open folder are shown: they are selected.
    EXPECT_EQ(view->selectedRows(), QList<int>({view->rowForItem(f1->children()[1]), view->rowForItem(f1->children()[2])}));
    const QVariantList stored = storedBookmarks();
    // Index 2 is F1 here: the separator inserted above pushed it down from index 1.
    const QVariantList children = stored[2].toMap().value("children").toList();
    ASSERT_EQ(children.size(), 4);
    // The stored entry keeps the file as alias data, so it is resolved back to a path for the
    // comparison.
    EXPECT_EQ(SKAlias::aliasWithData(children[1].toMap().value("_BDAlias").toByteArray())->fileURL(), one);

    // An open panel answered with nothing adds nothing.
    ZQBookmarkController::setOpenPanel([&](QWidget*, auto answer) { answer({}); });
    controller->addBookmark();
    ZQBookmarkController::setOpenPanel({});
    EXPECT_EQ(f1->children().size(), 4);
}

TEST_F(BookmarkWindowTest, DeletingUsesTheMinimumCover)
{
    arrange({f1}, {f1, b}, f1);
    // The clicked row belongs to the selection, so the command applies to all selected rows,
    // including B, which already lies inside F1.
    ASSERT_EQ(controller->clickedBookmarks(), QList<ZQBookmark::Ptr>({f1, b}));
    controller->deleteMenuBookmarks();
    EXPECT_EQ(outline(root), "A,S[x],-");
    // Only F1 is detached from the tree. If B were removed as well, its parent would no longer be
    // F1.
    EXPECT_EQ(b->parent(), f1) << "the bookmark inside went with its folder, untouched";
    EXPECT_EQ(outline(storedBookmarks()), "A,S[x],-");

    // A repeated entry counts once, and a document inside a listed session is covered by that
    // session, so four entries shrink to two.
    EXPECT_EQ(ZQBookmarkController::minimumCoverForBookmarks({a, a, session, session->children().first()}),
              QList<ZQBookmark::Ptr>({a, session}));

    // The toolbar's Delete takes the one selected row.
    arrange({}, {a}, nullptr);
    controller->toolbarItem(ZQBookmarkController::kDeleteItem)->trigger();
    EXPECT_EQ(outline(storedBookmarks()), "S[x],-");
    arrange({}, {}, nullptr);
    // With nothing selected the command must leave the tree as it is.
    controller->deleteBookmark();
    EXPECT_EQ(outline(storedBookmarks()), "S[x],-");
}

TEST_F(BookmarkWindowTest, ContextMenuEntries)
{
    // The same menu object is refilled by each menuNeedsUpdate() call; its actions are looked up
    // by position afterwards.
    QMenu* menu = controller->contextMenu();
    arrange({}, {}, nullptr);
    // Without a clicked row there is nothing to remove, open or preview, so the two insertion
    // commands are all that remains.
    controller->menuNeedsUpdate(*menu);
    EXPECT_EQ(titles(*menu), QStringList({"New Folder", "New Separator"}));
    arrange({}, {}, a);
    controller->menuNeedsUpdate(*menu);
    EXPECT_EQ(titles(*menu), QStringList({"Remove", "Open", "Quick Look", "-", "New Folder", "New Separator"}));

    // "Open" on a folder opens what it holds; "Remove" takes the clicked row.
    OpenRecorder recorder;
    arrange({}, {a}, f1);
    // The menu was filled while A was clicked, and the click moved to F1 without a refill. That
    // F1's documents open shows that the action looks up its target when triggered. A is selected
    // but not clicked, so it stays out.
    menu->actions().at(1)->trigger();
    // The documents are asked for from last to first: F1 holds B and then F2 with C, and C comes
    // before B.
    EXPECT_EQ(recorder.paths(), QStringList({folder.filePath("c.pdf"), folder.filePath("b.pdf")}));
    controller->menuNeedsUpdate(*menu);
    menu->actions().at(0)->trigger();
    EXPECT_EQ(outline(storedBookmarks()), "A,S[x],-");
}

TEST_F(BookmarkWindowTest, DoubleClickOpensBookmarksAndSessionsOnly)
{
    OpenRecorder recorder;
    // Both entries are given the same pointer type, which the braced list needs. A folder and a
    // separator must open nothing on a double click.
    for (const ZQBookmark::Ptr& node : {ZQBookmark::Ptr(f1), root->children().last()}) {
        arrange({}, {}, node);
        view->doubleClickBookmark();
    }
    EXPECT_TRUE(recorder.opened.isEmpty());
    arrange({}, {}, session);
    view->doubleClickBookmark();
    arrange({}, {}, a);
    view->doubleClickBookmark();
    // One shared recorder serves the whole test, so this list also proves that the folder and the
    // separator added nothing before the session's document and A.
    EXPECT_EQ(recorder.paths(), QStringList({folder.filePath("x.pdf"), folder.filePath("a.pdf")}));
}

TEST_F(BookmarkWindowTest, QuickLookShowsTheClickedRowAlsoRowZeroAndCloses)
{
    orlo::test::FixtureFolder fixtures;
    const QString pdf = QString::fromStdString(fixtures.makePdf("look.pdf", 2).string());
    // The other bookmarks point at paths without files. A real two-page document is needed here
    // for the preview to have an image.
    a->setFileURL(pdf);
    arrange({}, {}, a);
    controller->previewBookmarks();
    ASSERT_TRUE(ZQQuickLookPanel::sharedPreviewPanelExists());
    ZQQuickLookPanel* panel = ZQQuickLookPanel::sharedPreviewPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->previewPath(), pdf);
    EXPECT_FALSE(panel->previewImage().isNull()) << "the first page is shown";
    // Nothing was selected before, so the preview itself selected the clicked row. Row 0 matters
    // because a zero could be mistaken for no row.
    EXPECT_EQ(view->selectedRows(), QList<int>({0}));
    // The second call with the panel open works as a toggle and hides it.
    controller->previewBookmarks();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(BookmarkWindowTest, OutlineCells)
{
    using Model = ZQBookmarkOutlineModel;
    // This folder never joins the tree: cellText() works from the node alone and needs no row.
    auto three = ZQFolderBookmark::make();
    for (int i = 0; i < 3; ++i)
        three->appendChild(ZQSeparatorBookmark::make());
    struct Case {
        const char* name;
        ZQBookmark::Ptr node;
        QString file;
        QString page;
    };
    const std::vector<Case> cases = {
        {"folder of one", f2, "1 item", "0"},
        {"empty folder", ZQFolderBookmark::make(), "0 items", "0"},
        {"folder of three", three, "3 items", "0"},
        {"session", session, "1 item", "0"},
        {"bookmark without file", ZQBookmark::make(), "", "0"},
        {"bookmark of a page", b, folder.filePath("b.pdf"), "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Model::cellText(*c.node, Model::FileColumn), c.file) << c.name;
        EXPECT_EQ(Model::cellText(*c.node, Model::PageColumn), c.page) << c.name;
    }
    Model* model = view->model();
    const QModelIndex sessionRow = model->indexOf(session);
    // The session does hold a document, which its file column counts, but the outline offers no
    // way to expand it.
    EXPECT_FALSE(model->hasChildren(sessionRow)) << "a session shows as a leaf";
    EXPECT_EQ(model->rowCount(sessionRow), 0);
    const QModelIndex separatorRow = model->indexOf(root->children().last(), Model::LabelColumn);
    // A separator has no label to show, and so none that could be edited.
    EXPECT_FALSE(model->data(separatorRow, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model->flags(separatorRow) & Qt::ItemIsEditable);

    // A view made without a controller has no tree behind it, and reloading or double clicking
    // must cope with that.
    ZQBookmarkOutlineView empty;
    EXPECT_EQ(empty.numberOfRows(), 0);
    empty.reloadData();
    empty.doubleClickBookmark();  // no handler: nothing
    EXPECT_EQ(empty.model()->rowCount(), 0);
}

// Adds a menu with the three fixed items the real one starts with. It hangs in a menu bar because
// a menu without a parent menu isn't filled at all.
class BookmarkMenuTest : public BookmarkWindowTest {
protected:
    void SetUp() override
    {
        BookmarkWindowTest::SetUp();
        bar = std::make_unique<QMenuBar>();
        menu = bar->addMenu("Bookmarks");
        for (const char* fixed : {"Add Bookmark", "Add Bookmarks for All Tabs", "Edit Bookmarks..."})
            menu->addAction(fixed);
    }
    // Owns the menu below, which addMenu() created as its child.
    std::unique_ptr<QMenuBar> bar;
    QMenu* menu = nullptr;
};

TEST_F(BookmarkMenuTest, MainMenuBookmarksWithAndWithoutPreviousSession)
{
    // The controller behind the menus is a shared one, separate from the editor the base fixture
    // creates.
    ZQBookmarkController& filler = ZQBookmarkController::menuController();
    filler.menuNeedsUpdate(*menu);
    const QStringList fixed = {"Add Bookmark", "Add Bookmarks for All Tabs", "Edit Bookmarks..."};
    // A folder is a submenu with an item that opens it all as its alternate; a session an item
    // with its documents as the alternate.
    EXPECT_EQ(titles(*menu), fixed + QStringList({"-", "A", "F1", "F1", "S", "S", "-"}));
    // Positions 0 to 2 are the fixed items and 3 is a separator. A is 4, F1 takes 5 and 6, S takes
    // 7 and 8, and the final separator entry is 9.
    const QList<QAction*> items = menu->actions();
    EXPECT_EQ(items[4]->menu(), nullptr);
    // The folder and the session mirror each other: the folder's visible item has the submenu and
    // its alternate is plain, while for the session the alternate has it.
    EXPECT_NE(items[5]->menu(), nullptr);
    EXPECT_EQ(items[6]->menu(), nullptr);
    EXPECT_TRUE(items[6]->property("orloAlternate").toBool());
    EXPECT_FALSE(items[6]->isVisible()) << "alternates show with Alt held";
    EXPECT_EQ(items[7]->menu(), nullptr);
    EXPECT_NE(items[8]->menu(), nullptr);
    EXPECT_FALSE(items[8]->isVisible());

    // The folder's submenu fills itself from its folder.
    QMenu* sub = items[5]->menu();
    // Submenus are filled by the same call, which finds the folder from the submenu itself. F2
    // again gives two items with the same title.
    filler.menuNeedsUpdate(*sub);
    EXPECT_EQ(titles(*sub), QStringList({"B", "F2", "F2"}));

    OpenRecorder recorder;
    items[4]->trigger();
    EXPECT_EQ(recorder.paths(), QStringList({folder.filePath("a.pdf")}));

    // The previous session is a list of maps, one per document, with the path under "fileName".
    const QVariantList setups = {QVariantMap{{"fileName", folder.filePath("last.pdf")}}};
    orlo::SettingsStore::standard().setValue("SKLastOpenFileNames", setups);
    filler.menuNeedsUpdate(*menu);
    EXPECT_EQ(titles(*menu), fixed + QStringList({"-", "Restore Previous Session", "Restore Previous Session", "-", "A",
                                                  "F1", "F1", "S", "S", "-"}));
    // The session items now come before the bookmarks, so position 4 is the restore item where A
    // was before. The action is fetched anew because the update rebuilt the list.
    menu->actions().at(4)->trigger();
    EXPECT_EQ(recorder.paths().last(), folder.filePath("last.pdf"));

    // Emptied again, the session made before is kept; the fixed items survive every update.
    orlo::SettingsStore::standard().setValue("SKLastOpenFileNames", QVariantList());
    filler.menuNeedsUpdate(*menu);
    // The first five titles are enough here: three fixed items, a separator and the restore item.
    EXPECT_EQ(titles(*menu).mid(0, 5), fixed + QStringList({"-", "Restore Previous Session"}));
    emptySharedTree();
    // TearDown empties the tree but leaves this setting alone, so the test removes it itself.
    orlo::SettingsStore::standard().remove("SKLastOpenFileNames");
}

// Two menus the filler must not touch: one with no parent menu, and one that is a submenu of the
// Bookmarks menu but wasn't made for a bookmark. Their own items stay and nothing is added.
TEST_F(BookmarkMenuTest, MenusWithoutSupermenuOrBookmarkAreLeftAlone)
{
    ZQBookmarkController& filler = ZQBookmarkController::menuController();
    QMenu loose;
    loose.addAction("fixed");
    filler.menuNeedsUpdate(loose);
    EXPECT_EQ(titles(loose), QStringList({"fixed"}));
    QMenu* other = menu->addMenu("Other");
    other->addAction("kept");
    filler.menuNeedsUpdate(*other);
    EXPECT_EQ(titles(*other), QStringList({"kept"}));
}

// The shell is set up before the tree is emptied and taken down after it, so the tree is cleaned
// while the shell still exists.
class BookmarkSheetTest : public doctest::DocumentShellTest {
protected:
    void SetUp() override
    {
        doctest::DocumentShellTest::SetUp();
        emptySharedTree();
    }
    void TearDown() override
    {
        emptySharedTree();
        doctest::DocumentShellTest::TearDown();
    }
};

TEST_F(BookmarkSheetTest, FolderListLeavesSessionsOut)
{
    const auto root = ZQBookmarkManager::shared().rootBookmark();
    {
        // With an empty tree the root is the one choice, and it is preselected, so a bookmark
        // always has a folder to go to.
        ZQBookmarkSheetView view;
        ASSERT_EQ(view.folderPopUp()->count(), 1);
        EXPECT_EQ(view.folderPopUp()->currentIndex(), 0);
        EXPECT_EQ(view.selectedBookmark(), root);
        EXPECT_EQ(view.folderPopUp()->itemText(0), "Bookmarks Menu");
    }
    auto outer = ZQFolderBookmark::make();
    outer->setLabel("Outer");
    auto inner = ZQFolderBookmark::make();
    inner->setLabel("Inner");
    outer->appendChild(inner);
    auto session = ZQSessionBookmark::make();
    session->setLabel("Session");
    // A folder placed inside a session must disappear from the list together with the session.
    auto inSession = ZQFolderBookmark::make();
    inSession->setLabel("Hidden");
    session->appendChild(inSession);
    root->appendChild(ZQBookmark::bookmark("/x.pdf", 0, "File"));
    root->appendChild(outer);
    root->appendChild(session);
    root->appendChild(ZQFolderBookmark::make());
    root->children().last()->setLabel("Last");
    ZQBookmarkSheetView view;
    QStringList shown;
    QList<int> levels;
    for (int i = 0; i < view.folderPopUp()->count(); ++i) {
        // Each entry carries its folder as a shared pointer in the default data role and its depth
        // in a separate role.
        shown.append(view.folderPopUp()->itemData(i).value<std::shared_ptr<ZQBookmark>>()->label());
        levels.append(view.folderPopUp()->itemData(i, ZQBookmarkSheetView::kIndentationRole).toInt());
    }
    EXPECT_EQ(shown, QStringList({"Bookmarks Menu", "Outer", "Inner", "Last"}));
    // The root is level 0, Outer 1 and Inner 2, then Last returns to 1. File isn't a folder, and
    // Session is skipped with all it holds.
    EXPECT_EQ(levels, QList<int>({0, 1, 2, 1}));
}

TEST_F(BookmarkSheetTest, SheetHandsLabelAndFolderToItsHandlers)
{
    ZQBookmarkSheetController sheet;
    // Set before the view is first asked for, so the value has to be kept and put into the field
    // when the view is made.
    sheet.setStringValue("before load");
    EXPECT_EQ(sheet.bookmarkSheetView()->bookmarkTextField()->text(), "before load");
    sheet.setStringValue("after load");
    EXPECT_EQ(sheet.bookmarkSheetView()->bookmarkTextField()->text(), "after load");

    QStringList heard;
    // The handlers write down what they receive, so one list at the end checks kind, label and
    // order together.
    sheet.doneAction = [&](ZQBookmarkSheetController*, ZQBookmarkType type, const QString& label) {
        heard.append(QStringLiteral("done %1 '%2'").arg(int(type)).arg(label));
    };
    sheet.cancelAction = [&](ZQBookmarkSheetController*, ZQBookmarkType type) { heard.append(QStringLiteral("cancel %1").arg(int(type))); };
    QWidget parent;
    parent.show();
    // Set once for three openings: the type must survive closing, as all three lines end up with
    // the number 2.
    sheet.setType(ZQBookmarkType::session);
    ASSERT_TRUE(sheet.beginSheet(&parent));
    // An empty name isn't refused; it reaches the handler as an empty string.
    sheet.bookmarkSheetView()->bookmarkTextField()->clear();
    sheet.bookmarkSheetView()->okButton()->click();
    EXPECT_EQ(ZQSheet::sheetParent(sheet.window()), nullptr) << "OK closes the sheet";
    ASSERT_TRUE(sheet.beginSheet(&parent));
    sheet.bookmarkSheetView()->cancelButton()->click();
    EXPECT_EQ(ZQSheet::sheetParent(sheet.window()), nullptr);
    // Escape is Cancel, wherever the keyboard is in the sheet.
    ASSERT_TRUE(sheet.beginSheet(&parent));
    // The sheet is made the active window first, so that the key press is handled as it would be
    // with the keyboard in the sheet.
    QApplication::setActiveWindow(sheet.window());
    QTest::keyClick(sheet.bookmarkSheetView()->bookmarkTextField(), Qt::Key_Escape);
    EXPECT_EQ(ZQSheet::sheetParent(sheet.window()), nullptr) << "Escape closes the sheet";
    EXPECT_EQ(heard, QStringList({"done 2 ''", "cancel 2", "cancel 2"}));
    // The sheet reports and nothing more. Adding the bookmark is up to whoever sets the handlers,
    // and these add none.
    EXPECT_TRUE(ZQBookmarkManager::shared().rootBookmark()->children().isEmpty());
}

TEST_F(BookmarkSheetTest, DocumentAddsABookmarkOfItsPageAndASessionIntoTheChosenFolder)
{
    const auto document = open(makePdf("five.pdf", 5));
    ASSERT_TRUE(document);
    const auto tab = document->mainViewControllerObject();
    QWidget host;
    host.resize(900, 700);
    auto* layout = new QVBoxLayout(&host);
    // Adding the view to the layout makes the host its parent, which is undone at the end of the
    // test.
    layout->addWidget(tab->view());
    ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    tab->PDFViewDocumentDidLoaded();
    // The page view gets its current page some time after loading, and setting a page number
    // before that would have nothing to act on.
    ASSERT_TRUE(waitUntil([&] { return tab->listView()->currentPage() != nullptr; }, 5000)) << "the page view shows a page";
    tab->setPageNumber(3);
    const auto root = ZQBookmarkManager::shared().rootBookmark();
    auto target = ZQFolderBookmark::make();
    target->setLabel("Target");
    root->appendChild(target);

    // The tag chooses the action: 0 bookmarks the current page, 2 the open documents as a session,
    // and 3 opens the editor.
    document->addBookmark(0);
    ZQBookmarkSheetController* sheet = document->bookmarkSheetController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->type(), ZQBookmarkType::bookmark);
    EXPECT_EQ(sheet->bookmarkSheetView()->bookmarkTextField()->text(), document->displayName());
    // Index 0 is the root, so index 1 is Target, the one folder in the tree.
    sheet->bookmarkSheetView()->folderPopUp()->setCurrentIndex(1);
    sheet->bookmarkSheetView()->bookmarkTextField()->setText("Chapter");
    sheet->bookmarkSheetView()->okButton()->click();
    ASSERT_EQ(target->children().size(), 1);
    EXPECT_EQ(target->children().first()->fileURL(), document->fileURL());
    EXPECT_EQ(target->children().first()->label(), "Chapter");
    // Page numbers count from one and the stored index from zero, so page 3 is index 2.
    EXPECT_EQ(target->children().first()->pageIndex(), 2u);

    document->addBookmark(2);
    // The sheet controller is fetched again after the second call instead of relying on the
    // earlier pointer.
    sheet = document->bookmarkSheetController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->type(), ZQBookmarkType::session);
    sheet->bookmarkSheetView()->folderPopUp()->setCurrentIndex(1);
    sheet->bookmarkSheetView()->bookmarkTextField()->setText("Everything");
    sheet->bookmarkSheetView()->okButton()->click();
    // The brackets after Everything look empty although the session holds a document: its entry
    // has no label, so it adds an empty string. The checks below count it properly.
    EXPECT_EQ(outline(storedBookmarks()), "Target[Chapter,Everything[]]");
    const QVariantList stored = storedBookmarks();
    const QVariantList inTarget = stored[0].toMap().value("children").toList();
    ASSERT_EQ(inTarget.size(), 2);
    const QVariantList sessionChildren = inTarget[1].toMap().value("children").toList();
    ASSERT_EQ(sessionChildren.size(), 1);
    EXPECT_EQ(sessionChildren[0].toMap().value("fileName"), document->fileURL());
    // A session entry keeps the window frame next to the file, beyond what outline() can show.
    EXPECT_TRUE(sessionChildren[0].toMap().contains("windowFrame"));

    document->addBookmark(3);
    ASSERT_NE(document->bookmarkController(), nullptr);
    // A guarded pointer, because closing may delete the window; the check below accepts both a
    // deleted and a hidden one.
    QPointer<QWidget> editor = document->bookmarkController()->window();
    EXPECT_TRUE(editor->isVisible());
    // Escape closes the bookmarks editor.
    QApplication::setActiveWindow(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(!editor || !editor->isVisible());
    if (editor)
        editor->close();
    // The host is destroyed before the tab, being declared later, and a widget deletes its
    // children. Detaching the view leaves it to the tab.
    tab->view()->setParent(nullptr);
}

}  // namespace

namespace {

// The app's own menu bar: its Bookmarks menu shows the tree, and Edit Bookmarks works on the
// home tab too.
class BookmarkMainMenuTest : public doctest::MenuShellTest {
protected:
    void SetUp() override
    {
        doctest::MenuShellTest::SetUp();
        emptySharedTree();
    }
    void TearDown() override
    {
        emptySharedTree();
        doctest::MenuShellTest::TearDown();
    }
};

TEST_F(BookmarkMainMenuTest, BookmarksMenuOfTheBarAndEditBookmarksOnTheHomeTab)
{
    // Added to the live tree without saving, so the menu must read the tree and not the store.
    ZQBookmarkManager::shared().rootBookmark()->appendChild(ZQBookmark::bookmark("/x/one.pdf", 0, "One"));
    QMenu* bookmarks = nullptr;
    // Matches the source title, not the displayed text, so the search doesn't depend on how the
    // title is shown.
    for (QAction* action : bar().actions())
        if (action->menu() && ZQMainMenu::sourceTitle(*action) == "Bookmarks")
            bookmarks = action->menu();
    ASSERT_NE(bookmarks, nullptr);
    // Sends the signal that precedes opening, which fills the menu without putting a popup on the
    // screen.
    emit bookmarks->aboutToShow();
    EXPECT_TRUE(titles(*bookmarks).contains("One"));
    for (QAction* action : bookmarks->actions())
        if (action->text() == "One") {
            EXPECT_TRUE(action->isEnabled()) << "bookmark items are always on";
        }

    // The home tab has no page to bookmark, so tag 0 is off there, while tag 3 needs no document
    // and stays on.
    EXPECT_TRUE(enabled("addBookmark:", 3));
    EXPECT_FALSE(enabled("addBookmark:", 0));
    ASSERT_TRUE(click("addBookmark:", 3));
    // The home tab is also a document object and holds its own editor controller, which the click
    // must have created.
    const auto home = std::dynamic_pointer_cast<ZQMainDocument>(window->browser()->activeTabContents());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->bookmarkController(), nullptr);
    EXPECT_TRUE(home->bookmarkController()->window()->isVisible());
    // Closes the editor before TearDown empties the tree and takes the shell down.
    home->bookmarkController()->window()->close();
}

}  // namespace
