#pragma once

#include "bookmarks/ZQBookmark.h"
#include "bookmarks/ZQBookmarkWindowParts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QMenu;
class QToolBar;
class ZQCustomizableToolbar;
class QTreeView;
class QWidget;
class ZQBookmarkOutlineView;

// The bookmarks window: edits the shared bookmark tree (folders, separators, files, deleting),
// opens and previews bookmarks, and fills the menus of bookmarks, the main menu's Bookmarks
// menu among them. Every change of the tree is saved at once.
class ZQBookmarkController : public QObject {
    Q_OBJECT
public:
    // A new controller with its window, shown as a child window above `over` (none: on its own).
    static ZQBookmarkController* showBookmarksWindow(QWidget* over);
    // The controller that fills the main menu's Bookmarks menu; it never shows a window.
    static ZQBookmarkController& menuController();
    // Fills `menu` (the main menu's Bookmarks menu) each time it is about to show.
    static void attachMainMenuBookmarks(QMenu& menu);

    explicit ZQBookmarkController(QObject* parent = nullptr);
    ~ZQBookmarkController() override;

    // Built on first use.
    QWidget* window();
    ZQBookmarkOutlineView* bookmarkOutlineView();
    QTreeView* outlineView();
    QToolBar* toolbar();
    QMenu* contextMenu();

    // The shared tree's root; refreshes the previous session from "SKLastOpenFileNames" first.
    ZQBookmark::Ptr bookmarkRoot();
    const ZQBookmark::Ptr& previousSession() const { return m_previousSession; }

    // --- commands ---
    void insertBookmarkFolder();
    void insertBookmarkSeparator();
    void addBookmark();
    void deleteBookmark();
    void deleteMenuBookmarks();
    void openBookmarks();
    void previewBookmarks();
    void openBookmark(QAction* sender);
    void doubleClickBookmark();
    void deleteBookmarksWithBookmarks(const QList<ZQBookmark::Ptr>& bookmarks);

    QList<ZQBookmark::Ptr> clickedBookmarks();
    // The folder new items go into and their index there.
    std::pair<ZQBookmark::Ptr, qsizetype> getInsertionFolder();
    // The list without the bookmarks that lie inside one kept before them.
    static QList<ZQBookmark::Ptr> minimumCoverForBookmarks(const QList<ZQBookmark::Ptr>& bookmarks);

    // Refills the outline's context menu or a menu of bookmarks.
    void menuNeedsUpdate(QMenu& menu);

    // Where `addBookmark` asks for files; tests answer it. None restores the app's file dialog.
    using OpenPanel = ZQBookmarkWindowParts::OpenPanel;
    static void setOpenPanel(OpenPanel panel);

    static inline const QString kToolbarIdentifier = QStringLiteral("BookmarksToolbarIdentifier");
    static inline const QString kNewFolderItem = QStringLiteral("BookmarksNewFolderToolbarItemIdentifier");
    static inline const QString kNewSeparatorItem = QStringLiteral("BookmarksNewSeparatorToolbarItemIdentifier");
    static inline const QString kDeleteItem = QStringLiteral("BookmarksDeleteToolbarItemIdentifier");
    QAction* toolbarItem(const QString& identifier) const { return m_toolbarItems.value(identifier); }
    ZQCustomizableToolbar* toolbarCustomization() const { return m_toolbarCustomization; }

private:
    void windowDidLoad();
    void setupToolbar();
    void insertNewBookmark(const ZQBookmark::Ptr& bookmark, bool editLabel);
    void insertBookmarks(const QList<ZQBookmark::Ptr>& bookmarks);
    void fillBookmarkMenu(QMenu& menu);
    void save();

    QPointer<QWidget> m_window;
    QPointer<ZQBookmarkOutlineView> m_bookmarkOutlineView;
    QPointer<QToolBar> m_toolbar;
    QPointer<QMenu> m_contextMenu;
    ZQBookmark::Ptr m_previousSession;
    QHash<QString, QAction*> m_toolbarItems;
    ZQCustomizableToolbar* m_toolbarCustomization = nullptr;
};
