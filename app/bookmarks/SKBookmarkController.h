#pragma once

#include "bookmarks/SKBookmark.h"
#include "bookmarks/SKOutlineView.h"
#include "bookmarks/ZQBookmarkWindowParts.h"
#include "platform/MenuValidation.h"
#include "platform/UndoManager.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QMimeData;
class QMenu;
class SKBookmarkController;
class QToolBar;
class ZQCustomizableToolbar;
class QWidget;

// The classic outline's rows over a tree of classic nodes: label (with its icon), file and page;
// labels and page numbers can be edited.
class SKBookmarkOutlineModel : public QAbstractItemModel {
public:
    SKBookmarkOutlineModel(SKBookmark::Ptr root, SKBookmarkController* controller, QObject* parent = nullptr)
        : QAbstractItemModel(parent), m_root(std::move(root)), m_controller(controller)
    {
    }
    // The private type of rows dragged inside the outline.
    static inline const QString kRowsType = QStringLiteral("application/x-org.orlopdf.pasteboard.bookmarkrows");
    void reset();
    SKBookmark::Ptr bookmarkAt(const QModelIndex& index) const;
    QModelIndex indexOf(const SKBookmark::Ptr& node, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Dragging rows moves them; files dropped between rows become bookmarks.
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }
    QStringList mimeTypes() const override { return {kRowsType, QStringLiteral("text/uri-list")}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

private:
    SKBookmark* nodeOf(const QModelIndex& index) const;
    SKBookmark::Ptr m_root;
    SKBookmarkController* m_controller;
};

// The classic bookmarks window: the owner of the classic tree, of the recent-document records
// and of the session of the last run, read from the shared bookmark store once and written back
// as a whole when the application quits.
class SKBookmarkController : public QObject,
                             public SKOutlineViewDelegate,
                             public SKOutlineViewDataSource,
                             public orlo::MenuValidator {
public:
    static SKBookmarkController& sharedBookmarkController();
    SKBookmarkController();
    ~SKBookmarkController() override;

    const SKBookmark::Ptr& bookmarkRoot() const { return m_bookmarkRoot; }
    const SKBookmark::Ptr& previousSession() const { return m_previousSession; }
    const QList<QVariantMap>& recentDocuments() const { return m_recentDocuments; }
    static int historyCount();

    // --- recent documents ---
    // The record of the file, paths compared without regard to case; none without one.
    std::optional<QVariantMap> recentDocumentInfoAtURL(const QString& path);
    void addRecentDocumentForURL(const QString& path, uint64_t pageIndex, double scaleFactor, const QVariantList& snapshots);
    uint64_t pageIndexForRecentDocumentAtURL(const QString& path);
    double scaleFactorForRecentDocumentAtURL(const QString& path);
    std::optional<QVariantList> snapshotsForRecentDocumentAtURL(const QString& path);

    // Writes the tree and the records (without the records' in-memory "alias") to the store.
    void saveOnTermination();

    // --- the window, built on first use ---
    QWidget* window();
    SKOutlineView* outlineView();
    QMenu* contextMenu();
    QAction* toolbarItem(const QString& identifier) const { return m_toolbarItems.value(identifier); }
    ZQCustomizableToolbar* toolbarCustomization() const { return m_toolbarCustomization; }
    // While the customisation palette is open every item is disabled; otherwise Delete follows
    // the outline and the others are enabled.
    void validateToolbarItems();
    // The Add Bookmark item is enabled only with tag 0; every other item is.
    bool validateMenuItem(const orlo::MenuItemRef& item) override;

    // --- commands ---
    void insertBookmarkFolder();
    void insertBookmarkSeparator();
    void addBookmark();
    void deleteBookmark();
    void deleteBookmarks();
    void openBookmarks();
    void previewBookmarks();
    void doubleClickBookmark();
    void openBookmark(QAction* sender);
    void toggleStatusBar() {}
    void endEditing();

    QList<SKBookmark::Ptr> clickedBookmarks();
    std::pair<SKBookmark::Ptr, qsizetype> getInsertionFolder();
    static QList<SKBookmark::Ptr> minimumCover(const QList<SKBookmark::Ptr>& bookmarks);

    // --- changes of the tree, each with its undo step ---
    orlo::UndoManager& undoManager() { return *m_undoManager; }
    void insertObjects(const QList<SKBookmark::Ptr>& nodes, const SKBookmark::Ptr& folder, const QList<qsizetype>& indexes);
    void removeObjectsFromChildrenOfBookmark(const SKBookmark::Ptr& folder, QList<qsizetype> indexes);
    // Column 0 the label, column 2 the page number.
    void setValue(const SKBookmark::Ptr& node, int column, const QVariant& value);

    // --- dragging and dropping ---
    const QList<SKBookmark::Ptr>& draggedBookmarks() const { return m_draggedBookmarks; }
    void setDraggedBookmarks(const QList<SKBookmark::Ptr>& nodes) { m_draggedBookmarks = nodes; }
    bool validateDrop(const QMimeData& data) const;
    bool acceptDrop(const QMimeData& data, const SKBookmark::Ptr& target, qsizetype index);
    void outlineViewDragEndedWithOperation(SKOutlineView&, Qt::DropAction) override { m_draggedBookmarks.clear(); }
    // Refills the outline's context menu or a menu of bookmarks (the main menu's own: the root's
    // children after the previous session).
    void menuNeedsUpdate(QMenu& menu);

    // Where `addBookmark` asks for files; tests answer it. None restores the app's file dialog.
    using OpenPanel = ZQBookmarkWindowParts::OpenPanel;
    static void setOpenPanel(OpenPanel panel);

    static inline const QString kNewFolderItem = QStringLiteral("SKBookmarksNewFolderToolbarItemIdentifier");
    static inline const QString kNewSeparatorItem = QStringLiteral("SKBookmarksNewSeparatorToolbarItemIdentifier");
    static inline const QString kDeleteItem = QStringLiteral("SKBookmarksDeleteToolbarItemIdentifier");

    // --- the outline's delete, copy and paste ---
    bool respondsToDeleteItems() const override { return true; }
    void outlineViewDeleteItems(SKOutlineView&, const QModelIndexList& items) override;
    std::optional<bool> outlineViewCanDeleteItems(SKOutlineView&, const QModelIndexList& items) override;
    bool respondsToCopyItems() const override { return true; }
    void outlineViewCopyItems(SKOutlineView&, const QModelIndexList& items) override;
    std::optional<bool> outlineViewCanCopyItems(SKOutlineView&, const QModelIndexList& items) override;
    bool respondsToPaste() const override { return true; }
    void outlineViewPasteFromPasteboard(SKOutlineView&, QClipboard& clipboard) override;
    std::optional<bool> outlineViewCanPasteFromPasteboard(SKOutlineView&, QClipboard& clipboard) override;

private:
    void windowDidLoad();
    void reload(const QList<SKBookmark::Ptr>& select = {});
    void fillBookmarkMenu(QMenu& menu);
    void insertAtInsertionPoint(const QList<SKBookmark::Ptr>& nodes, bool editLabel);
    void removeBookmarks(const QList<SKBookmark::Ptr>& nodes);
    QList<SKBookmark::Ptr> nodesOf(const QModelIndexList& items) const;

    SKBookmark::Ptr m_bookmarkRoot;
    SKBookmark::Ptr m_previousSession;
    QList<QVariantMap> m_recentDocuments;
    QPointer<QWidget> m_window;
    QPointer<SKOutlineView> m_outlineView;
    QPointer<QMenu> m_contextMenu;
    SKBookmarkOutlineModel* m_model = nullptr;
    std::unique_ptr<orlo::UndoManager> m_undoManager;
    QList<SKBookmark::Ptr> m_draggedBookmarks;
    QHash<QString, QAction*> m_toolbarItems;
    ZQCustomizableToolbar* m_toolbarCustomization = nullptr;
};
