#pragma once

#include "sidebar/ZQBookmarkItem.h"
#include "sidebar/ZQNBookmarkHanddler.h"
#include "search/ZQNBotaBaseViewController.h"

#include "search/ZQTableViews.h"

#include "controls/ComponentButton.h"
#include "menus/ComponentGroup.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class TPDFDocument;
class ZQBookCellView;
class ZQBookMarkTableRowView;
class ZQBookMarkViewController;

class ZQBookMarkViewControllerDelegate {
public:
    virtual ~ZQBookMarkViewControllerDelegate() = default;
    // `info` is none or holds "result" with a Boolean.
    virtual void bkControllerAddActionWithController(ZQBookMarkViewController*, const std::shared_ptr<TPDFBookmark>&,
                                                     const std::optional<QVariantMap>& info)
    {
        (void)info;
    }
};

// The bookmarks pane of the left sidebar: the document's page bookmarks by page, following the
// page shown, filtered by a search, with add, rename, move to the page shown and delete, each
// undoable on the page view's history except the move.
class ZQBookMarkViewController : public ZQNBotaBaseViewController,
                                 public ZQNBookmarkHanddlerDelegate,
                                 public ZQBotaTableViewDelegate,
                                 public ComponentGroupDelegate {
    Q_OBJECT
public:
    static inline const QString kWholeWordsKey = QStringLiteral("BotaSearchWholeWordsKey");
    static inline const QString kCaseSensitiveKey = QStringLiteral("BotaSearchCaseSensitiveKey");

    explicit ZQBookMarkViewController(QWidget* parent = nullptr);
    ~ZQBookMarkViewController() override;

    // The search rule: the label contains the key, and with whole words one of its words is it.
    static bool passesSearch(const QString& label, const QString& key, bool wholeWords, bool caseSensitive);
    // The list menu (a click beside the rows) and the row menu for a number of selected rows.
    static MenuItems listMenuItems(bool listEmpty, bool anySelected);
    static MenuItems rowMenuItems(int selectedRows);

    ZQNBookmarkHanddler& handdler() { return m_handdler; }
    std::weak_ptr<TPDFDocument> document;
    ZQBookMarkViewControllerDelegate* delegate = nullptr;
    const std::vector<std::shared_ptr<ZQBookmarkItem>>& dataSource() const { return m_dataSource; }
    // Asks before a bookmark moves to the page shown; a message box unless replaced.
    std::function<bool(const QString& question)> confirm;

    ZQBotaTableView* bookTableView() const { return m_table; }
    // The row view and the cell of a listed row; none outside the list.
    ZQBookMarkTableRowView* rowView(int row) const;
    ZQBookCellView* cellView(int row) const;
    QWidget* emptyView() const { return m_empty; }
    ComponentButton* searchButton() { return searchButton_(); }
    QLineEdit* searchInput();

    void reloadData();
    void reloadBookmarks() { reloadData(); }
    void selectBookmarkOfCurrentPage(const std::shared_ptr<TPDFDocument>& document);
    std::vector<int> selectedRows() const;
    void selectRow(int row);
    // A press on a row: alone unless Ctrl or Shift is held, then a jump when one row is selected.
    void updateSelection(int row, Qt::KeyboardModifiers modifiers, bool jump);
    void goToSelectedBookmark();

    void enterSearchMode() override;
    void exitSearchMode() override;
    void setSearchKey(const QString& key);
    void setSearchOption(const QString& key, bool on);

    void addBookmark();
    void renameSelectedBookmark();
    void beginRename(int row);
    void changeBookmarkLocation();
    void deleteSelectedBookmarks();
    void selectAll();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool validateRenameOrMove() const { return selectedRows().size() <= 1; }

    // Runs a menu entry by its text, as the pop-up lists do.
    void runMenuItem(const QString& text);

    void handdlerDidAdd(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) override { reloadSoon(); }
    void handdlerDidRemove(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) override { reloadSoon(); }
    void handdlerDidRemoveAll(ZQNBookmarkHanddler*) override { reloadSoon(); }
    void handdlerDidRename(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) override { reloadSoon(); }
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    // The list's Delete keys: always allowed; the selection is deleted, whatever rows are given.
    std::optional<bool> tableViewCanDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) override { return true; }
    bool tableViewDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gone once this pane's own members are: a rename field that loses the keyboard while the
    // widget bases tear the pane down must not call into it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Runs `command` when the document may be changed, else after the owner password made it
    // so; a refusal, or a document that still refuses changes, runs nothing.
    void permissionCheck(std::function<void()> command);
    void reloadSoon();
    void fillRow(int row);
    ZQBookMarkTableRowView* makeRowView(int row);
    void hoverChanged(ZQBookMarkTableRowView* view, bool hovered);
    void rightClick(const std::shared_ptr<ZQBookmarkItem>& item);
    int rowOfItem(const std::shared_ptr<ZQBookmarkItem>& item) const;
    void refreshRowColours();
    void renameEnded(const std::shared_ptr<ZQBookmarkItem>& item, const QString& text);
    void moveBookmark(const std::shared_ptr<ZQBookmarkItem>& item, uint64_t page);
    void showMenu(const MenuItems& items, QPoint globalPoint, ComponentGroup*& group);
    std::shared_ptr<TPDFDocument> viewDocument() const { return m_handdler.document(); }

    ZQNBookmarkHanddler m_handdler;
    std::vector<std::shared_ptr<ZQBookmarkItem>> m_dataSource;
    std::vector<std::shared_ptr<ZQBookmarkItem>> m_selectItems;
    bool m_isLocalEvent = false;
    bool m_filling = false;
    bool m_reloadQueued = false;
    QLabel* m_title = nullptr;
    QToolButton* m_addButton = nullptr;
    ZQBotaTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QWidget* m_empty = nullptr;
    ComponentGroup* m_rowMenu = nullptr;
    ComponentGroup* m_listMenu = nullptr;
};
