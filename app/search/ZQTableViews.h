#pragma once

#include "tools/SKTypeSelectHelper.h"
#include "widgets/ZQGradientViews.h"

#include <QColor>
#include <QFont>
#include <QListView>
#include <QMenu>
#include <QModelIndexList>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QClipboard;
class QMenu;
class ZQImageToolTipContext;

// Keys as the list views read them: the first character, ignoring modifiers, in the function-key
// numbering the file format's host used (up 0xF700, down 0xF701, left 0xF702, right 0xF703,
// forward delete 0xF728), and the modifiers without the keypad flag.
namespace ZQListKeys {
constexpr uint32_t kEnter = 3, kLineFeed = 10, kReturn = 13, kSpace = 32, kDelete = 127;
constexpr uint32_t kUp = 0xF700, kDown = 0xF701, kLeft = 0xF702, kRight = 0xF703, kForwardDelete = 0xF728;
uint32_t firstCharacter(const QKeyEvent& event);
Qt::KeyboardModifiers modifiers(const QKeyEvent& event);
}  // namespace ZQListKeys

// A list whose context menu comes from a closure (given the point in window coordinates). A
// closure's empty menu shows nothing.
class ZQTableView : public QListView {
    Q_OBJECT
public:
    explicit ZQTableView(QWidget* parent = nullptr);
    std::function<QMenu*(const QPoint& windowPoint)> menuClickedAction;
    // The double action: Return sends it; false when nobody took it.
    std::function<bool()> doubleAction;
    // What the closure gave for the last right click (kept until the next).
    QMenu* lastMenu() const { return m_lastMenu; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> m_lastMenu;
};

// How a list row draws its selection: inset, rounded, in the owner's colour, with an optional
// line along the bottom. The list's item delegate asks one of these per row.
class ZQTableRowView {
public:
    virtual ~ZQTableRowView() = default;
    bool hasBottomLine = false;
    std::optional<QColor> bottomLineColor;
    ZQEdgeInsets m_selectionInset;
    qreal selectionRadius = 0;
    std::function<QColor()> selectionBackgroundColorBlock;

    virtual ZQEdgeInsets selectionInset() const { return m_selectionInset; }
    // The selection's rectangle: the bounds less the insets, whatever the painter was asked for.
    QRectF selectionRect(const QRectF& bounds) const;
    void drawSelection(QPainter& painter, const QRectF& bounds) const;
    void drawBottomLine(QPainter& painter, const QRectF& bounds) const;
    // The colour used without a closure: the app's selection colour, else #4982E6 at 0.2.
    static QColor defaultSelectionColor();
};

// A row view with no behaviour of its own.
class ZQCustomTableRowView : public ZQTableRowView {};

// A horizontal rule across a cell, 4 points in from the left and 2 from the right.
namespace ZQSeparatorCell {
void drawWithFrame(QPainter& painter, const QRectF& frame, const QColor& gridColor);
}

// A text cell with a square icon at its left.
namespace SKTextWithIconCell {
QRectF iconRectForBounds(const QRectF& bounds);
QRectF textRectForBounds(const QRectF& bounds);
// The square the icon is drawn in, vertically centred in the icon rectangle.
QRectF iconDrawRect(const QRectF& bounds, bool flipped);
}  // namespace SKTextWithIconCell

// A scroll bar that says whether its knob is being dragged.
class ZQScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit ZQScroller(Qt::Orientation orientation, QWidget* parent = nullptr);
    bool isScrolling = false;
};

class ZQCustomOutlineView;
// Every method optional: an answer of none means "not implemented".
class ZQCustomOutlineViewDelegate {
public:
    virtual ~ZQCustomOutlineViewDelegate() = default;
    virtual std::optional<bool> outlineViewCanCopyItems(ZQCustomOutlineView*, const QModelIndexList&) { return {}; }
    virtual bool outlineViewCopyItems(ZQCustomOutlineView*, const QModelIndexList&) { return false; }
    virtual std::optional<bool> outlineViewCanDeleteItems(ZQCustomOutlineView*, const QModelIndexList&) { return {}; }
    virtual bool outlineViewDeleteItems(ZQCustomOutlineView*, const QModelIndexList&) { return false; }
    virtual std::optional<bool> outlineViewCanPasteFromPasteboard(ZQCustomOutlineView*, QClipboard*) { return {}; }
    virtual bool outlineViewPasteFromPasteboard(ZQCustomOutlineView*, QClipboard*) { return false; }
    virtual std::optional<QStringList> outlineViewTypeSelectHelperSelectionStrings(ZQCustomOutlineView*,
                                                                                  SKTypeSelectHelper*)
    {
        return {};
    }
    virtual void outlineViewTypeSelectHelperDidFailToFindMatch(ZQCustomOutlineView*, SKTypeSelectHelper*,
                                                               const QString&)
    {
    }
    virtual void outlineViewTypeSelectHelperUpdateSearchString(ZQCustomOutlineView*, SKTypeSelectHelper*,
                                                               const QString&)
    {
    }
};

// The base of the sidebar's outline views: copy, paste and delete through the delegate, Return,
// Delete and Space by hand, other keys to type-select only, row height from the font.
class ZQCustomOutlineView : public QTreeView, public SKTypeSelectHelperDelegate {
    Q_OBJECT
public:
    explicit ZQCustomOutlineView(QWidget* parent = nullptr);
    ~ZQCustomOutlineView() override;

    // No preview panel here: Space with this set does nothing.
    bool supportsQuickLook = false;
    ZQCustomOutlineViewDelegate* botaDelegate = nullptr;
    std::function<bool()> doubleAction;
    // Whether the rows are text cells (the font applies to them); true unless an owner says not.
    bool hasTextCells = true;
    bool sourceListStyle = false;
    bool allowsMultipleSelection() const { return selectionMode() == ExtendedSelection || selectionMode() == MultiSelection; }
    bool allowsEmptySelection = true;

    SKTypeSelectHelper* typeSelectHelper() const { return m_typeSelectHelper.get(); }
    void setTypeSelectHelper(std::unique_ptr<SKTypeSelectHelper> helper);

    QModelIndexList selectedItems() const;
    bool canCopy();
    bool canDelete();
    void copy();
    void paste();
    void deleteItems();
    // Menu validation by the action's name ("copy:", "paste:", "delete:", "selectAll:",
    // "deselectAll:"); any other action is enabled.
    bool validateMenuItem(const QString& action);

    std::optional<QFont> rowFont() const;
    void setRowFont(const std::optional<QFont>& font);
    int rowHeight() const { return m_rowHeight; }

    void reloadData();
    void expandItem(const QModelIndex& index, bool children);
    void collapseItem(const QModelIndex& index, bool children);

    // SKTypeSelectHelperDelegate
    QStringList typeSelectHelperSelectionStrings(SKTypeSelectHelper* helper) override;
    uint64_t typeSelectHelperCurrentlySelectedIndex(SKTypeSelectHelper* helper) override;
    void typeSelectHelperSelectItemAtIndex(SKTypeSelectHelper* helper, uint64_t index) override;
    void typeSelectHelperDidFailToFindMatchForSearchString(SKTypeSelectHelper* helper, const QString& text) override;
    void typeSelectHelperUpdateSearchString(SKTypeSelectHelper* helper, const QString& text) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pageScroll(int direction);
    std::unique_ptr<SKTypeSelectHelper> m_typeSelectHelper;
    int m_rowHeight = 0;
};

class ZQTocOutlineView;
// Both optional: none means "not implemented".
class ZQTocOutlineViewDelegate : public ZQCustomOutlineViewDelegate {
public:
    // 0 the strongest tint, 5 or more none. Also asked with row -1 when the selection, the focus
    // or the window's state changed; that answer is not used.
    virtual std::optional<int> outlineViewHighlightLevelForRow(ZQTocOutlineView*, int row)
    {
        (void)row;
        return {};
    }
    // What the image tool tip of a row's item shows; a null context shows nothing.
    virtual std::optional<std::shared_ptr<ZQImageToolTipContext>> outlineViewImageContextForItem(ZQTocOutlineView*,
                                                                                            const QModelIndex& item)
    {
        (void)item;
        return {};
    }
    // Whether the delegate gives image tool tips at all; by default, whether it answers for no item.
    virtual bool outlineViewGivesImageContexts(ZQTocOutlineView* view);
};

// The sidebar's table of contents: graded tints per row from the delegate, a solid selection with
// bold text in the regular style, image tool tips while the pointer is over a row, a redraw when
// the window becomes or stops being active, and Control-Alt-Right or Left to open or close the
// whole tree.
class ZQTocOutlineView : public ZQCustomOutlineView {
    Q_OBJECT
public:
    static constexpr int MAX_HIGHLIGHTS = 5;
    enum class SelectionHighlightStyle { none, regular, sourceList };

    explicit ZQTocOutlineView(QWidget* parent = nullptr);
    ~ZQTocOutlineView() override;

    ZQTocOutlineViewDelegate* tocDelegate() const { return m_tocOwner ? m_tocDelegate : nullptr; }
    // Held weakly through `owner`, the delegate's QObject.
    void setTocDelegate(ZQTocOutlineViewDelegate* delegate, QObject* owner);

    SelectionHighlightStyle selectionHighlightStyle = SelectionHighlightStyle::regular;

    // The tint of a level: the table of contents' blue at (5 - level) tenths; none from 5 on.
    static std::optional<QColor> highlightColor(int level);
    static QColor selectionColor();

    // Image tool tips are on once the list exists; it holds the rows covered now (the visible ones).
    std::optional<std::vector<int>> zqTrackingAreas;
    void enableImageToolTips();
    void rebuildTrackingAreas();
    void removeTrackingAreas();
    // The pointer entering and leaving a row, as the row's tracking area reports it.
    void rowEntered(int row);
    void rowExited(int row);
    // The visual rows from the top of the tree, expanded children counted.
    QModelIndex indexAtRow(int row) const;
    int rowOfIndex(const QModelIndex& index) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void reset() override;

private:
    void highlightNotification();
    void keyOrMainStateChanged();

    ZQTocOutlineViewDelegate* m_tocDelegate = nullptr;
    QPointer<QObject> m_tocOwner;
    int m_hoverRow = -1;
};

// The outline pane's outline view: its disclosure marks are the app's expand and collapse
// images, drawn in the row, with no column reserved for them.
class ZQOutlineView : public ZQTocOutlineView {
    Q_OBJECT
public:
    explicit ZQOutlineView(QWidget* parent = nullptr);
    static QString expandImageName(bool expanded);

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

class ZQBotaTableView;
// Every method optional: none (or false) means "not implemented".
class ZQBotaTableViewDelegate {
public:
    virtual ~ZQBotaTableViewDelegate() = default;
    virtual bool tableViewDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) { return false; }
    virtual std::optional<bool> tableViewCanDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) { return {}; }
    virtual bool tableViewCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) { return false; }
    virtual std::optional<bool> tableViewCanCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) { return {}; }
    virtual bool tableViewPasteFromPasteboard(ZQBotaTableView*, QClipboard*) { return false; }
    virtual std::optional<bool> tableViewCanPasteFromPasteboard(ZQBotaTableView*, QClipboard*) { return {}; }
    virtual bool tableViewMoveLeft(ZQBotaTableView*) { return false; }
    virtual bool tableViewMoveRight(ZQBotaTableView*) { return false; }
    virtual bool tableViewMoveUp(ZQBotaTableView*) { return false; }
    virtual bool tableViewMoveDown(ZQBotaTableView*) { return false; }
    // What to preview for a row; a null context shows nothing. None: no previews at all.
    virtual std::optional<std::shared_ptr<ZQImageToolTipContext>> tableViewImageContextForRow(ZQBotaTableView*, int)
    {
        return {};
    }
    virtual std::optional<QStringList> tableViewTypeSelectHelperSelectionStrings(ZQBotaTableView*, SKTypeSelectHelper*)
    {
        return {};
    }
    virtual void tableViewTypeSelectHelperDidFailToFindMatch(ZQBotaTableView*, SKTypeSelectHelper*, const QString&) {}
    virtual void tableViewTypeSelectHelperUpdateSearchString(ZQBotaTableView*, SKTypeSelectHelper*, const QString&) {}
};

// The sidebar's list: hover previews per visible row, keys turned into delegate calls, the Edit
// menu through the delegate, type-select, a font that sizes the rows, and a drag image drawn from
// the first column only.
class ZQBotaTableView : public ZQTableView, public SKTypeSelectHelperDelegate {
    Q_OBJECT
public:
    explicit ZQBotaTableView(QWidget* parent = nullptr);
    ~ZQBotaTableView() override;

    // Held weakly through `owner` (the delegate's QObject), read when each call is made.
    ZQBotaTableViewDelegate* botaDelegate() const;
    void setBotaDelegate(ZQBotaTableViewDelegate* delegate, QObject* owner);

    SKTypeSelectHelper* typeSelectHelper() const { return m_typeSelectHelper; }
    // The helper is shared with whoever made it; replacing it detaches the old one only when it
    // still points here.
    void setTypeSelectHelper(SKTypeSelectHelper* helper);

    // Hover previews: once on, never off again.
    void enableHoverPreviews();
    bool hoverPreviewsEnabled() const { return m_trackedRows.has_value(); }
    // The rows a hover area covers now (the visible ones after the last rebuild).
    const std::optional<std::vector<int>>& trackedRows() const { return m_trackedRows; }
    void rebuildTrackingAreas();

    std::set<int> selectedRowIndexes() const;
    bool isDeletable();
    bool isCopyable();
    void deleteRows();
    void copy();
    void paste();
    bool validateMenuItem(const QString& action);
    bool allowsEmptySelection = true;

    std::optional<QFont> rowFont() const;
    void setRowFont(const std::optional<QFont>& font);
    int rowHeight() const { return m_rowHeight; }
    bool hasTextCells = true;
    bool sourceListStyle = false;

    void reloadData();

    // The rows in view among `rows`, each drawn from the list's one column (the model's other
    // columns are left out) as they show, in an image covering them; `origin` gets the image's
    // top left in viewport coordinates. A null image when none of them is in view.
    QPixmap dragImageForRows(const std::set<int>& rows, QPoint* origin = nullptr) const;

    // SKTypeSelectHelperDelegate
    QStringList typeSelectHelperSelectionStrings(SKTypeSelectHelper* helper) override;
    uint64_t typeSelectHelperCurrentlySelectedIndex(SKTypeSelectHelper* helper) override;
    void typeSelectHelperSelectItemAtIndex(SKTypeSelectHelper* helper, uint64_t index) override;
    void typeSelectHelperDidFailToFindMatchForSearchString(SKTypeSelectHelper* helper, const QString& text) override;
    void typeSelectHelperUpdateSearchString(SKTypeSelectHelper* helper, const QString& text) override;

    // The pointer entering and leaving a row (what the row's tracking area reports).
    void rowEntered(int row);
    void rowExited(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    ZQBotaTableViewDelegate* m_botaDelegate = nullptr;
    QPointer<QObject> m_delegateOwner;
    QPointer<SKTypeSelectHelper> m_typeSelectHelper;
    std::optional<std::vector<int>> m_trackedRows;
    int m_hoverRow = -1;
    int m_rowHeight = 0;
};
