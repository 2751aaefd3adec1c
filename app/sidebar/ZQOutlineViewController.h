#pragma once

#include "sidebar/ZQBOTAOutlineView.h"
#include "sidebar/ZQNOutlineHanddler.h"
#include "search/ZQNBotaBaseViewController.h"
#include "sidebar/ZQOutlineEditViewController.h"

#include "menus/ComponentGroup.h"

#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class ZQNBotaHeaderSearchView;
class TPDFDestination;
class TPDFDocument;

// The outline pane of the left sidebar: the document's outline as a tree that expands,
// collapses and searches its titles, goes to an item's target when it is chosen, and is edited
// in place: add after, as a child or a level higher, rename inline, point at the current view,
// edit the target, promote, demote, drag, delete, remove all. Every edit goes through the
// handler and is one step of the page view's undo history; a document that forbids changes asks
// for the owner password first.
class ZQOutlineViewController : public ZQNBotaBaseViewController,
                                public ZQNOutlineHanddlerDelegate,
                                public ZQBOTAOutlineViewDelegate,
                                public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit ZQOutlineViewController(QWidget* parent = nullptr);
    ~ZQOutlineViewController() override;

    // The row menu: 13 entries for one row or none selected, 4 for several; enabling from the
    // clicked row (-1 none), the number of selected rows, the search, and whether the clicked
    // item is a first child or has no grandparent.
    struct RowMenuState {
        int clickedRow = -1;
        int selectedRows = 0;
        bool searching = false;
        bool isFirst = false;
        bool noGrandparent = false;
    };
    static MenuItems rowMenuItems(int selectItemCount, const RowMenuState& state);
    // The menu beside the rows.
    static MenuItems paneMenuItems(bool anySelected, int numberOfRows);
    // Expand All, Collapse All, Remove All Outlines.
    static MenuItems moreMenuItems(bool anyCollapsed, bool anyExpanded, bool hasRows);
    // The same, from the tree as it is.
    MenuItems currentRowMenuItems() const;
    MenuItems currentPaneMenuItems() const;
    MenuItems currentMoreMenuItems() const;
    static int menuHeight(const MenuItems& items);

    ZQNOutlineHanddler& handdler() { return m_handdler; }
    ZQBOTAOutlineView* BOTAOutlineView() const { return m_tree; }
    QWidget* emptyView() const { return m_empty; }
    QToolButton* searchButton() const { return m_searchButton; }
    QToolButton* addButton() const { return m_addButton; }
    QToolButton* moreButton() const { return m_moreButton; }
    QLineEdit* searchInput() const { return m_searchInput; }
    ZQOutlineEditViewController* editor() const { return m_popover; }
    QLineEdit* renameTextField() const { return m_renameField; }
    // Asks a question with two answers; a message box unless replaced.
    std::function<bool(const QString& question, const QString& yes, const QString& no)> confirm;

    // Rebuilds the tree from the document's outline root.
    void reloadData();
    void updateEmptyState();
    void showSearch();
    void hideSearch();
    void enterSearchMode() override { showSearch(); }
    void exitSearchMode() override { hideSearch(); }
    void setSearchKey(const QString& key);
    void setSearchOption(const QString& key, bool on);

    // The actions of the menus, buttons and keys.
    void addItemAction();
    void addChildItemAction();
    void addHigherItemAction();
    void deleteItemAction();
    void editItemAction();
    void renameItemAction();
    void changeItemAction();
    void promoteItemAction();
    void demoteItemAction();
    void removeAllOutlineItem();
    void expandAll();
    void collapseAll();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    // Runs a menu entry by its text, as the pop-up lists do.
    void runMenuItem(const QString& text);

    QString newItemLabel(int64_t pageIndex) const;
    std::shared_ptr<TPDFDestination> currentDestination() const;
    void insertNewItem(int64_t toIndex, const std::shared_ptr<TPDFDestination>& destination, const QString& label,
                       const std::shared_ptr<ZQBOTAOutlineItem>& parent);
    void beginRename(int row);
    void finishRename(const std::shared_ptr<ZQBOTAOutlineItem>& item, const QString& label);
    // Writes the editor's name and target as one undo step.
    void applyOutlineEdit(ZQOutlineEditViewController* editor);
    bool acceptDrop(const std::shared_ptr<ZQBOTAOutlineItem>& parent, int childIndex);

    // The handler's callbacks.
    void handdlerDidAdd(ZQNOutlineHanddler*, const ZQBOTAOutlineItems& items) override;
    void handdlerDidRemove(ZQNOutlineHanddler*, const ZQBOTAOutlineItems& items) override;
    void handdlerDidRename(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>& item) override;
    void handdlerDidChangeLocation(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>& item) override;
    void handdlerDidMove(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>& item,
                         const std::shared_ptr<ZQBOTAOutlineItem>& parent, int64_t index) override;

    // The tree's calls.
    void BOTAOutlineViewDidReloadData(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>&) override;
    void BOTAOutlineViewDidSelect(ZQBOTAOutlineView*, const ZQBOTAOutlineItems& items) override;
    void BOTAOutlineViewRightMouseDown(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                       const QPoint& globalPosition) override;
    bool BOTAOutlineViewWriteItems(ZQBOTAOutlineView*, const ZQBOTAOutlineItems& items, QMimeData* data) override;
    bool BOTAOutlineViewAllowsDrop(ZQBOTAOutlineView*) override;
    bool BOTAOutlineViewAcceptDrop(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>& parent,
                                   int childIndex) override;

    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

    // Set by a jump from a chosen row; the page-change handling reads and clears it.
    bool isLocalEvent = false;
    // The page-change handling: the row highlighted is the item of the page shown, the last one
    // (the deepest of the open rows) whose page is at or before it; none before the first. A
    // chosen row on that page stays, and so do several rows chosen together.
    void selectItemOfCurrentPage();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs `command` when the document may be changed, else once after the owner password made
    // it so; a refusal, or a document that still refuses changes, runs nothing.
    void permissionCheck(std::function<void()> command);
    std::shared_ptr<TPDFDocument> document() const { return m_handdler.document(); }
    std::shared_ptr<ZQBOTAOutlineItem> clickedItem() const;
    std::shared_ptr<ZQBOTAOutlineItem> lastSelectedItem() const;
    void addItems(const ZQBOTAOutlineItems& items);
    void removeItems(const ZQBOTAOutlineItems& items);
    // Rebuilds the tree keeping what was expanded, and opens the way to `reveal`.
    void rebuildKeepingExpansion(const std::vector<std::shared_ptr<TPDFOutline>>& reveal = {});
    std::shared_ptr<ZQBOTAOutlineItem> rowOfOutline(const std::shared_ptr<TPDFOutline>& outline) const;
    void showMenu(const MenuItems& items, QPoint globalPoint, ComponentGroup*& group, int width);
    void endRename();

    ZQNOutlineHanddler m_handdler;
    ZQBOTAOutlineView* m_tree = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_searchButton = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_moreButton = nullptr;
    QWidget* m_header = nullptr;
    ZQNBotaHeaderSearchView* m_searchRow = nullptr;
    QLineEdit* m_searchInput = nullptr;
    QWidget* m_empty = nullptr;
    ComponentGroup* m_groupView = nullptr;
    ComponentGroup* m_menuGroupView = nullptr;
    QPointer<ZQOutlineEditViewController> m_popover;
    ZQBOTAOutlineItems m_dragPDFOutlines;
    std::shared_ptr<ZQBOTAOutlineItem> m_dragPDFOutline;
    std::shared_ptr<ZQBOTAOutlineItem> m_renamePDFOutline;
    QLineEdit* m_renameField = nullptr;
};
