/*
 * Builds the bookmark window on demand and turns its toolbar, context menu, double clicks and
 * label edits into changes of the shared tree or into opened documents. A command finds its nodes
 * from the clicked and selected rows, changes the tree, reloads the outline and then saves through
 * ZQBookmarkManager. The row lookups rely on that order, since a new node has no row until the
 * reload. Menus take the other route: they are filled when about to show, and their actions carry
 * the node they stand for. A controller that only fills menus never needs the window.
 */
#include "bookmarks/ZQBookmarkController.h"

#include "bookmarks/ZQCustomizableToolbar.h"
#include "bookmarks/ZQBookmarkManager.h"
#include "bookmarks/ZQBookmarkOutlineView.h"
#include "bookmarks/ZQBookmarkWindowParts.h"
#include "bookmarks/ZQQuickLookPanel.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// One setting shared by all controllers; returning a reference lets setOpenPanel replace it for
// windows that are already open too.
ZQBookmarkWindowParts::OpenPanel& openPanel()
{
    static ZQBookmarkWindowParts::OpenPanel panel;
    return panel;
}

// An action without data, or with data of another type, yields a null pointer, so callers need to
// test only the result. Submenus are looked up the same way, through their menu action.
ZQBookmark::Ptr representedBookmark(const QAction* action)
{
    return action ? action->data().value<std::shared_ptr<ZQBookmark>>() : nullptr;
}

}  // namespace

ZQBookmarkController* ZQBookmarkController::showBookmarksWindow(QWidget* over)
{
    auto* controller = new ZQBookmarkController;
    QWidget* window = controller->window();
    // The window owns its controller and goes when it is closed.
    controller->setParent(window);
    if (over) {
        // Keeping the Qt::Window flag leaves this a window of its own above its parent; without it
        // the editor would be embedded in the parent. Changing the parent hides a widget, so
        // show() has to come later.
        window->setParent(over->window(), window->windowFlags() | Qt::Window);
        const QRect frame = over->window()->geometry();
        // Centres on the parent: at the initial size of 640 by 420 the corner lies 320 left of and
        // 210 above the parent's centre.
        window->move(frame.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    return controller;
}

ZQBookmarkController& ZQBookmarkController::menuController()
{
    // The controller belongs to qApp and dies with it; the guarded pointer then turns null, and a
    // later call makes a new one instead of using a dangling object.
    static QPointer<ZQBookmarkController> controller;
    if (!controller)
        controller = new ZQBookmarkController(qApp);
    return *controller;
}

void ZQBookmarkController::attachMainMenuBookmarks(QMenu& menu)
{
    // The menu is also the context object, so the connection ends together with the menu whose
    // reference the lambda holds.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] { menuController().menuNeedsUpdate(menu); });
}

ZQBookmarkController::ZQBookmarkController(QObject* parent) : QObject(parent) {}

// With the window as parent, it is normally the window's own destruction that leads here, and
// deleting it again would destroy it twice.
ZQBookmarkController::~ZQBookmarkController()
{
    // A window that does not own its controller goes with it.
    if (m_window && parent() != m_window)
        delete m_window;
}

void ZQBookmarkController::setOpenPanel(OpenPanel panel) { openPanel() = std::move(panel); }

QWidget* ZQBookmarkController::window()
{
    // The window is deleted on close, which clears m_window; a controller that outlives it builds
    // a fresh one at the next call. The accessors below call window() first for the same reason.
    if (!m_window)
        windowDidLoad();
    return m_window;
}

ZQBookmarkOutlineView* ZQBookmarkController::bookmarkOutlineView()
{
    window();
    return m_bookmarkOutlineView;
}

QTreeView* ZQBookmarkController::outlineView() { return bookmarkOutlineView()->outlineView(); }

QToolBar* ZQBookmarkController::toolbar()
{
    window();
    return m_toolbar;
}

QMenu* ZQBookmarkController::contextMenu()
{
    window();
    return m_contextMenu;
}

void ZQBookmarkController::windowDidLoad()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps this window out of Qt's count of open windows when it decides whether the last one has
    // closed and the application should quit.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setObjectName(QStringLiteral("ZQBookmarkController"));
    window->setWindowTitle(appLocalizedString(QStringLiteral("Bookmarks"), QString()));
    window->resize(640, 420);
    // Set before the contents are built, so that a call to window() during the build returns this
    // one rather than starting a second.
    m_window = window;
    // Escape closes the editor, as it does any panel of its kind.
    auto* escape = new QShortcut(QKeySequence::Cancel, window, nullptr, nullptr, Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(window);
    layout->addWidget(m_toolbar);
    m_bookmarkOutlineView = new ZQBookmarkOutlineView(window);
    layout->addWidget(m_bookmarkOutlineView, 1);
    setupToolbar();

    QTreeView* outline = m_bookmarkOutlineView->outlineView();
    m_contextMenu = new QMenu(outline);
    outline->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is refilled before each popup because its entries depend on the row just clicked.
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // the tree view.
    connect(outline, &QWidget::customContextMenuRequested, this, [this, outline](const QPoint& at) {
        menuNeedsUpdate(*m_contextMenu);
        m_contextMenu->popup(outline->viewport()->mapToGlobal(at));
    });
    m_bookmarkOutlineView->setData(bookmarkRoot());
    m_bookmarkOutlineView->reloadData();
    // The view keeps this callback, so it holds a guarded pointer and does nothing once the
    // controller is gone.
    const QPointer<ZQBookmarkController> weak(this);
    m_bookmarkOutlineView->doubleClickAction = [weak](ZQBookmarkOutlineView*) {
        if (weak)
            weak->doubleClickBookmark();
    };
    // A name typed into a row is the node's label from now on, in the store too.
    connect(m_bookmarkOutlineView->model(), &ZQBookmarkOutlineModel::labelEdited, this, [this] { save(); });
}

void ZQBookmarkController::setupToolbar()
{
    m_toolbar->setObjectName(kToolbarIdentifier);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The returned actions are kept by identifier, which is how toolbarItem() finds them and how
    // the customization below refers to them.
    m_toolbarItems = ZQBookmarkWindowParts::addToolbarItems(
        *m_toolbar, this,
        {{kNewFolderItem, "New Folder", "Add a New Folder", QStyle::SP_FileDialogNewFolder, [this] { insertBookmarkFolder(); }},
         {kNewSeparatorItem, "New Separator", "Add a New Separator", QStyle::SP_ToolBarHorizontalExtensionButton,
          [this] { insertBookmarkSeparator(); }},
         {kDeleteItem, "Delete", "Delete Selected Items", QStyle::SP_TrashIcon, [this] { deleteBookmark(); }}},
        QStringLiteral("Toolbar item label"), QStringLiteral("Tool tip message"));
    const QStringList items{kNewFolderItem, kNewSeparatorItem, kDeleteItem};
    m_toolbarCustomization = new ZQCustomizableToolbar(
        *m_toolbar, m_toolbarItems, items,
        items + QStringList{ZQCustomizableToolbar::kFlexibleSpaceItem, ZQCustomizableToolbar::kSpaceItem}, nullptr);
}

ZQBookmark::Ptr ZQBookmarkController::bookmarkRoot()
{
    // The session is held beside the tree, not in it, so saving never writes it as a bookmark. An
    // empty list leaves the session made earlier in place.
    const QVariantList setups = ZQLastOpenDocumentSetups();
    if (!setups.isEmpty())
        m_previousSession = ZQBookmark::bookmark(
            setups, appLocalizedString(QStringLiteral("Restore Previous Session"), QStringLiteral("Menu item title")));
    return ZQBookmarkManager::shared().rootBookmark();
}

void ZQBookmarkController::save() { ZQBookmarkManager::shared().saveBookmarks(); }

// --- rows ---

QList<ZQBookmark::Ptr> ZQBookmarkController::clickedBookmarks()
{
    ZQBookmarkOutlineView* view = bookmarkOutlineView();
    const int clicked = view->clickedRow();
    if (clicked < 0)
        return {};
    QList<int> rows = view->selectedRows();
    // A click inside the selection means the whole selection, a click outside it only that row:
    // with rows 2 and 3 selected, clicking 3 gives both, clicking 5 gives just 5.
    if (!rows.contains(clicked))
        rows = {clicked};
    QList<ZQBookmark::Ptr> items;
    for (const int row : rows)
        if (const ZQBookmark::Ptr node = view->itemAtRow(row))
            items.append(node);
    return items;
}

std::pair<ZQBookmark::Ptr, qsizetype> ZQBookmarkController::getInsertionFolder()
{
    ZQBookmarkOutlineView* view = bookmarkOutlineView();
    QList<int> rows = view->selectedRows();
    const int clicked = view->clickedRow();
    if (clicked >= 0 && !rows.contains(clicked))
        rows = {clicked};
    const ZQBookmark::Ptr root = ZQBookmarkManager::shared().rootBookmark();
    // The fallback is the end of the root, used when there is no row, no node for the row, or no
    // parent that lists the node.
    std::pair<ZQBookmark::Ptr, qsizetype> point{root, root->children().size()};
    if (rows.isEmpty())
        return point;
    const ZQBookmark::Ptr node = view->itemAtRow(rows.last());
    if (!node)
        return point;
    // An expanded node takes the new item as its last child; otherwise the item becomes the next
    // sibling, so a node at index 2 gives index 3 in its parent.
    if (view->isItemExpanded(node))
        return {node, node->children().size()};
    if (const ZQBookmark::Ptr parent = node->parent())
        if (const qsizetype at = parent->indexOfChild(node); at >= 0)
            return {parent, at + 1};
    return point;
}

QList<ZQBookmark::Ptr> ZQBookmarkController::minimumCoverForBookmarks(const QList<ZQBookmark::Ptr>& bookmarks)
{
    return ZQBookmarkWindowParts::minimumCover(bookmarks);
}

// --- commands ---

void ZQBookmarkController::insertNewBookmark(const ZQBookmark::Ptr& bookmark, bool editLabel)
{
    // Read before the tree changes, because the answer depends on the current rows and selection.
    const auto [folder, index] = getInsertionFolder();
    folder->insertChild(index, bookmark);
    ZQBookmarkOutlineView* view = bookmarkOutlineView();
    view->reloadData();
    save();
    if (!editLabel)
        return;
    // The node is already saved under its default label here. A negative row only means there is
    // nothing to select or edit; a name typed later is saved by the labelEdited connection.
    const int row = view->rowForItem(bookmark);
    if (row >= 0) {
        view->selectRowIndexes({row});
        view->editLabelOfRow(row);
    }
}

void ZQBookmarkController::insertBookmarkFolder()
{
    auto folder = ZQFolderBookmark::make();
    folder->setLabel(appLocalizedString(QStringLiteral("Folder"), QStringLiteral("default folder name")));
    insertNewBookmark(folder, true);
}

// No label editing is started, as a separator is created without a label.
void ZQBookmarkController::insertBookmarkSeparator() { insertNewBookmark(ZQSeparatorBookmark::make(), false); }

void ZQBookmarkController::insertBookmarks(const QList<ZQBookmark::Ptr>& bookmarks)
{
    if (bookmarks.isEmpty())
        return;
    const auto [folder, index] = getInsertionFolder();
    ZQBookmarkOutlineView* view = bookmarkOutlineView();
    const bool isRoot = folder == ZQBookmarkManager::shared().rootBookmark();
    // Asked before the reload, and not for the root. The new nodes are selected only if their
    // folder shows its children, since otherwise they have no rows to select.
    const bool expanded = !isRoot && view->isItemExpanded(folder);
    // Counting up from the index keeps the given order: three files inserted at 2 end up at 2, 3
    // and 4.
    for (qsizetype i = 0; i < bookmarks.size(); ++i)
        folder->insertChild(index + i, bookmarks.at(i));
    view->reloadData();
    save();
    if (isRoot || expanded) {
        QList<int> rows;
        for (const ZQBookmark::Ptr& bookmark : bookmarks)
            rows.append(view->rowForItem(bookmark));
        view->selectRowIndexes(rows);
    }
}

void ZQBookmarkController::addBookmark()
{
    const QPointer<ZQBookmarkController> weak(this);
    // The answer may arrive after the window has closed, so the controller is checked first; an
    // empty list of paths changes nothing.
    auto answer = [weak](const QStringList& paths) {
        if (weak && !paths.isEmpty())
            weak->insertBookmarks(ZQBookmark::bookmarks(paths));
    };
    ZQBookmarkWindowParts::runOpenPanel(window(), openPanel(), this, answer);
}

void ZQBookmarkController::deleteBookmarksWithBookmarks(const QList<ZQBookmark::Ptr>& bookmarks)
{
    // Removing a folder takes its contents along, so nodes inside another listed one are dropped
    // first and only the outermost are detached. A node without a parent, such as the root, is
    // left alone.
    const QList<ZQBookmark::Ptr> cover = minimumCoverForBookmarks(bookmarks);
    for (qsizetype i = cover.size() - 1; i >= 0; --i)
        if (const ZQBookmark::Ptr parent = cover.at(i)->parent())
            parent->removeChild(cover.at(i));
    if (bookmarkOutlineView()->data())
        bookmarkOutlineView()->reloadData();
    save();
}

void ZQBookmarkController::deleteBookmark()
{
    const QList<int> rows = bookmarkOutlineView()->selectedRows();
    // Acts on exactly one selected row; deleting several at once goes through deleteMenuBookmarks,
    // which works from the clicked row.
    if (rows.size() != 1)
        return;
    if (const ZQBookmark::Ptr node = bookmarkOutlineView()->itemAtRow(rows.first()))
        deleteBookmarksWithBookmarks({node});
}

void ZQBookmarkController::deleteMenuBookmarks()
{
    const QList<ZQBookmark::Ptr> clicked = clickedBookmarks();
    if (!clicked.isEmpty())
        deleteBookmarksWithBookmarks(clicked);
}

void ZQBookmarkController::openBookmarks()
{
    const QList<ZQBookmark::Ptr> clicked = clickedBookmarks();
    // Runs from last to first, as opening a folder does: for A, B and C, the request for A is made
    // last.
    for (qsizetype i = clicked.size() - 1; i >= 0; --i)
        clicked.at(i)->open();
}

void ZQBookmarkController::previewBookmarks()
{
    // Works as a toggle: a visible panel is closed and nothing new is previewed. Existence is
    // tested first so that the panel is not requested merely to learn whether it is visible.
    if (ZQQuickLookPanel::sharedPreviewPanelExists() && ZQQuickLookPanel::sharedPreviewPanel()->isVisible()) {
        ZQQuickLookPanel::sharedPreviewPanel()->close();
        return;
    }
    const int row = bookmarkOutlineView()->clickedRow();
    if (row < 0)
        return;
    bookmarkOutlineView()->selectRowIndexes({row});
    ZQQuickLookPanel* panel = ZQQuickLookPanel::sharedPreviewPanel();
    const ZQBookmark::Ptr node = bookmarkOutlineView()->itemAtRow(row);
    // A node without a file, such as a folder, passes an empty path but still its label.
    panel->setPreviewItem(node && node->fileURL() ? *node->fileURL() : QString(), node ? node->label() : QString());
    panel->makeKeyAndOrderFront();
}

void ZQBookmarkController::openBookmark(QAction* sender)
{
    if (const ZQBookmark::Ptr node = representedBookmark(sender))
        node->open();
}

void ZQBookmarkController::doubleClickBookmark()
{
    const int row = bookmarkOutlineView()->clickedRow();
    const ZQBookmark::Ptr node = row < 0 ? nullptr : bookmarkOutlineView()->itemAtRow(row);
    if (!node)
        return;
    // Folders and separators are ignored here; a session opens although it is a kind of folder.
    const ZQBookmarkType type = node->bookmarkType();
    if (type == ZQBookmarkType::bookmark || type == ZQBookmarkType::session || type == ZQBookmarkType::file)
        node->open();
}

// --- menus ---

void ZQBookmarkController::menuNeedsUpdate(QMenu& menu)
{
    // Only the outline's own menu gets the commands. In a controller without a window
    // m_contextMenu is null, so each menu is treated as a menu of bookmarks.
    if (&menu == m_contextMenu.data()) {
        menu.clear();
        const auto add = [&](const char* title, void (ZQBookmarkController::*action)()) {
            ZQBookmarkWindowParts::addCommand(menu, title, this, [this, action] { (this->*action)(); }, QStringLiteral("Menu item title"));
        };
        // These three act on the clicked row and are offered only when there is one; the two
        // insert commands also work on empty space, where they fall back on the selection or the
        // root.
        if (bookmarkOutlineView()->clickedRow() >= 0) {
            add("Remove", &ZQBookmarkController::deleteMenuBookmarks);
            add("Open", &ZQBookmarkController::openBookmarks);
            add("Quick Look", &ZQBookmarkController::previewBookmarks);
            menu.addSeparator();
        }
        add("New Folder", &ZQBookmarkController::insertBookmarkFolder);
        add("New Separator", &ZQBookmarkController::insertBookmarkSeparator);
        return;
    }
    fillBookmarkMenu(menu);
}

void ZQBookmarkController::fillBookmarkMenu(QMenu& menu)
{
    if (!ZQBookmarkWindowParts::hasSupermenu(menu))
        return;
    const bool mainMenu = ZQBookmarkWindowParts::isMainMenu(menu);
    // The main menu starts from the root, a submenu from the node stored in its own action.
    // Calling bookmarkRoot() here also refreshes m_previousSession, so it must come before that is
    // passed on below.
    const ZQBookmark::Ptr source = mainMenu ? bookmarkRoot() : representedBookmark(menu.menuAction());
    if (!source)
        return;
    using ZQBookmarkWindowParts::MenuEntry;
    // Submenus come back through menuNeedsUpdate, so each level is filled from its own node when
    // needed.
    ZQBookmarkWindowParts::fillBookmarkMenu<ZQBookmark>(
        menu, source, mainMenu ? m_previousSession : nullptr,
        [](const ZQBookmark& node) {
            switch (node.bookmarkType()) {
            case ZQBookmarkType::separator:
                return MenuEntry::separator;
            case ZQBookmarkType::session:
                return MenuEntry::session;
            case ZQBookmarkType::folder:
                return MenuEntry::folder;
            // Plain bookmarks and file bookmarks both become ordinary items that open on click.
            default:
                return MenuEntry::item;
            }
        },
        [](const ZQBookmark& node) { return node.label(); },
        {this, [this](QMenu& inner) { menuNeedsUpdate(inner); }, [this](QAction* item) { openBookmark(item); }});
}
