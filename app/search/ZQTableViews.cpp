/*
 * Supplies the list and tree views of the side panes, with their row painting, keys, clipboard
 * actions, type-select, hover previews and drag pictures. The views hold little policy: they
 * gather the selected rows and ask a delegate, whose optional answers may also mean "not
 * answered". Hover previews work from a list of the rows in view, rebuilt on scrolling, resizing,
 * insertion and reset. Mouse moves are matched against that list, and hoverRow turns them into one
 * exit and one enter per change, which drive a single shared tooltip window. Type-select helpers
 * point back at their view, so the views detach themselves before they go.
 */
#include "search/ZQTableViews.h"

#include "widgets/ZQSidebarImages.h"
#include "tools/ZQAppearance.h"
#include "tools/extensions/ZQFontExtensions.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"
#include "tools/ZQColorText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Used when a view has no text cells and so no font to measure.
constexpr int kDefaultRowHeight = 34;

// The row under the pointer changed to `row` (-1 none): the old one is left, the new one entered.
template <class View>
void hoverRow(View& view, int& hovered, int row)
{
    // Moves within the same row end here, so its tooltip is not shown again at each mouse event.
    if (row == hovered)
        return;
    if (hovered >= 0)
        view.rowExited(hovered);
    // Stored before rowEntered is called, so anything it sets off already sees the new row.
    hovered = row;
    if (row >= 0)
        view.rowEntered(row);
}

// Two ways to have nothing to show: an empty optional when the delegate gave no answer, and a null
// context when it has no image for the row.
void showImageToolTip(const std::optional<std::shared_ptr<ZQImageToolTipContext>>& context)
{
    if (context && *context)
        ZQImageToolTipWindow::shared().showForImageContext(*context, QPointF(0, 0));
}

// The window is shared by all views, so its context is dropped here as well, leaving no row's
// image behind for the next user.
void hideImageToolTip()
{
    auto& window = ZQImageToolTipWindow::shared();
    window.context = nullptr;
    window.point = QPointF(0, 0);
    window.fadeOut();
}

// A line height of 16.3 rounds up to 17, and a source list makes it 19. Without a font the results
// are 34 and 36.
int rowHeightFor(const std::optional<QFont>& font, bool sourceList)
{
    const int height = font ? int(std::ceil(ZQFontExtensions::defaultViewLineHeight(*font))) : kDefaultRowHeight;
    return height + (sourceList ? 2 : 0);
}

// Gives every row the height the view chose.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the view's own height, so setRowFont takes effect without a new
    // delegate. The referenced value must therefore live as long as rows are measured; both users
    // pass a member of the view that owns the delegate.
    FixedHeightDelegate(const int& height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Zero or less leaves the height the style worked out.
        if (m_height > 0)
            size.setHeight(m_height);
        return size;
    }

private:
    const int& m_height;
};

// Direction is 1 for down and -1 for up. The scroll bar clamps the value, so paging past either
// end stops there.
void pageScroll(QAbstractScrollArea& area, int direction)
{
    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(bar->value() + direction * bar->pageStep());
}

// A missing action and one that returns false are treated alike: both beep.
bool sendDoubleAction(const std::function<bool()>& action)
{
    if (action && action())
        return true;
    QApplication::beep();
    return false;
}

}  // namespace

// --- keys ---

uint32_t ZQListKeys::firstCharacter(const QKeyEvent& event)
{
    // These keys are matched by key code because their text may be empty or differ between
    // platforms. Note the pairing: Backspace gives kDelete, while the Delete key gives
    // kForwardDelete.
    switch (event.key()) {
    case Qt::Key_Up: return kUp;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Right: return kRight;
    case Qt::Key_Delete: return kForwardDelete;
    case Qt::Key_Backspace: return kDelete;
    case Qt::Key_Return: return kReturn;
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Space: return kSpace;
    default: break;
    }
    // Other keys give the first UTF-16 unit of their text, or 0 when they type nothing, as with
    // Shift alone.
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

// Keypad Enter, and arrow keys on macOS, carry the keypad flag. Left in, it would make every
// comparison with NoModifier fail for them.
Qt::KeyboardModifiers ZQListKeys::modifiers(const QKeyEvent& event)
{
    return event.modifiers() & ~Qt::KeypadModifier;
}

// --- ZQTableView ---

ZQTableView::ZQTableView(QWidget* parent) : QListView(parent) {}

void ZQTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // Without an action of its own the list keeps the standard handling, in which the event may
    // still reach a parent.
    if (!menuClickedAction) {
        QListView::contextMenuEvent(event);
        return;
    }
    event->accept();
    // The position comes in viewport coordinates, while the action expects those of the window.
    const QPoint windowPoint = viewport()->mapTo(window(), event->pos());
    // Remembered even when null or empty, so m_lastMenu tells what the latest click gave. The menu
    // is shown without waiting and must outlive this call.
    m_lastMenu = menuClickedAction(windowPoint);
    if (m_lastMenu && !m_lastMenu->isEmpty())
        m_lastMenu->popup(event->globalPos());
}

// --- ZQTableRowView ---

QRectF ZQTableRowView::selectionRect(const QRectF& bounds) const
{
    // Bounds of 200×60 at the origin with 16 left and right and 8 above and below give 168×44 at
    // (16, 8).
    const ZQEdgeInsets inset = selectionInset();
    return QRectF(bounds.x() + inset.left, bounds.y() + inset.top, bounds.width() - inset.left - inset.right,
                  bounds.height() - inset.top - inset.bottom);
}

QColor ZQTableRowView::defaultSelectionColor()
{
    // The named colour is looked up on each call, so a changed one shows at the next paint; the
    // fixed colour serves when the name is unknown.
    if (auto named = ZQAppearance::namedColor(QStringLiteral("ZQColor_Status_Sel")))
        return *named;
    return ZQColorText::zq_color(QStringLiteral("#4982E6"), 0.2f);
}

void ZQTableRowView::drawSelection(QPainter& painter, const QRectF& bounds) const
{
    QPainterPath path;
    path.addRoundedRect(selectionRect(bounds), selectionRadius, selectionRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The block is asked at each draw, so its owner can change the colour without telling the row
    // view. A transparent colour hides the selection.
    if (selectionBackgroundColorBlock) {
        const QColor color = selectionBackgroundColorBlock();
        painter.fillPath(path, color);
        // The outline is centred on the path's edge, so this branch reaches slightly beyond the
        // selection rectangle; the branch below only fills.
        painter.setPen(color);
        painter.drawPath(path);
    } else {
        painter.fillPath(path, defaultSelectionColor());
    }
    painter.restore();
}

void ZQTableRowView::drawBottomLine(QPainter& painter, const QRectF& bounds) const
{
    if (!hasBottomLine)
        return;
    // For a QRectF, bottom is y plus height, so one less is the last strip inside the row: 39 to
    // 40 in a row 40 high.
    painter.fillRect(QRectF(bounds.x(), bounds.bottom() - 1, bounds.width(), 1),
                     bottomLineColor.value_or(QColor(Qt::lightGray)));
}

// --- cells ---

void ZQSeparatorCell::drawWithFrame(QPainter& painter, const QRectF& frame, const QColor& gridColor)
{
    painter.save();
    painter.setPen(QPen(gridColor, 1));
    // Ending on a half puts a pen of width 1 over exactly one row of pixels instead of half over
    // two. A frame 34 high at y 0 gives 17.5.
    const qreal y = std::floor(frame.center().y()) + 0.5;
    painter.drawLine(QPointF(frame.left() + 4, y), QPointF(frame.right() - 2, y));
    painter.restore();
}

QRectF SKTextWithIconCell::iconRectForBounds(const QRectF& bounds)
{
    const qreal h = bounds.height();
    // Nearly square, one narrower than tall: 100×20 gives an icon area 19 wide starting at 2. The
    // clamp covers a height below 1.
    return QRectF(bounds.x() + 2, bounds.y(), std::max<qreal>(0, h - 1), h);
}

QRectF SKTextWithIconCell::textRectForBounds(const QRectF& bounds)
{
    // A height of 20 cuts off 23, two past the icon's end at 21, and leaves 77 of 100 for text. In
    // a cell narrower than that the slice takes it all and the text width is 0, not negative.
    const qreal slice = std::min(bounds.width(), bounds.height() + 3);
    return QRectF(bounds.x() + slice, bounds.y(), bounds.width() - slice, bounds.height());
}

QRectF SKTextWithIconCell::iconDrawRect(const QRectF& bounds, bool flipped)
{
    const QRectF icon = iconRectForBounds(bounds);
    const qreal side = icon.width();
    const qreal centred = icon.y() + (icon.height() - side) / 2;
    // The square icon is one shorter than its area, so centring lands on a half. With y 0 and
    // height 20 that is 0.5, which becomes 0 when flipped and 1 when not.
    const qreal y = flipped ? std::ceil(centred) - 1 : std::floor(centred) + 1;
    return QRectF(icon.x(), y, side, side);
}

// --- ZQScroller ---

ZQScroller::ZQScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // isScrolling covers only the time the thumb is held; scrolling by wheel or keys does not set
    // it.
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { isScrolling = true; });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        isScrolling = false;
        // Lets the parent repaint with isScrolling already back to false.
        if (parentWidget())
            parentWidget()->update();
    });
}

// --- ZQCustomOutlineView ---

ZQCustomOutlineView::ZQCustomOutlineView(QWidget* parent) : QTreeView(parent)
{
    // Must be given the member itself and not a copy, as the delegate reads the height through a
    // reference.
    setItemDelegate(new FixedHeightDelegate(m_rowHeight, this));
    setHeaderHidden(true);
}

ZQCustomOutlineView::~ZQCustomOutlineView()
{
    // Detached here so the helper cannot call back into a view that is being torn down. The
    // comparison leaves alone a helper that now reports to someone else.
    if (m_typeSelectHelper && m_typeSelectHelper->delegate == this)
        m_typeSelectHelper->delegate = nullptr;
}

// The view owns the helper. The old one is detached first and then deleted by the move; passing
// null just removes it.
void ZQCustomOutlineView::setTypeSelectHelper(std::unique_ptr<SKTypeSelectHelper> helper)
{
    if (m_typeSelectHelper && m_typeSelectHelper->delegate == this)
        m_typeSelectHelper->delegate = nullptr;
    m_typeSelectHelper = std::move(helper);
    if (m_typeSelectHelper)
        m_typeSelectHelper->delegate = this;
}

QModelIndexList ZQCustomOutlineView::selectedItems() const
{
    if (!selectionModel())
        return {};
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection model promises no order, so the rows are sorted by their place on screen, and
    // delegates get them from top to bottom.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return visualRect(a).top() < visualRect(b).top();
    });
    return rows;
}

// False without a selection. With one, a missing delegate or an unanswered question counts as yes,
// unlike in ZQBotaTableView, where it counts as no.
bool ZQCustomOutlineView::canCopy()
{
    const QModelIndexList items = selectedItems();
    if (items.isEmpty())
        return false;
    const auto answer = botaDelegate ? botaDelegate->outlineViewCanCopyItems(this, items) : std::nullopt;
    return answer.value_or(true);
}

// Follows the same rule as canCopy: only a clear no from the delegate forbids it. keyPressEvent
// also relies on this to decide whether the key is a deletion at all.
bool ZQCustomOutlineView::canDelete()
{
    const QModelIndexList items = selectedItems();
    if (items.isEmpty())
        return false;
    const auto answer = botaDelegate ? botaDelegate->outlineViewCanDeleteItems(this, items) : std::nullopt;
    return answer.value_or(true);
}

void ZQCustomOutlineView::copy()
{
    // The delegate needs its own check, since canCopy can be true without one.
    if (canCopy() && botaDelegate)
        botaDelegate->outlineViewCopyItems(this, selectedItems());
}

void ZQCustomOutlineView::deleteItems()
{
    if (canDelete() && botaDelegate)
        botaDelegate->outlineViewDeleteItems(this, selectedItems());
}

void ZQCustomOutlineView::paste()
{
    if (!botaDelegate)
        return;
    // Compares an optional with false: an empty one is not equal to it, so only an explicit no
    // stops the paste.
    if (botaDelegate->outlineViewCanPasteFromPasteboard(this, QGuiApplication::clipboard()) == false)
        return;
    botaDelegate->outlineViewPasteFromPasteboard(this, QGuiApplication::clipboard());
}

bool ZQCustomOutlineView::validateMenuItem(const QString& action)
{
    if (action == QLatin1String("delete:"))
        return canDelete();
    if (action == QLatin1String("copy:"))
        return canCopy();
    if (action == QLatin1String("paste:"))
        return !botaDelegate ||
               botaDelegate->outlineViewCanPasteFromPasteboard(this, QGuiApplication::clipboard()).value_or(true);
    if (action == QLatin1String("selectAll:"))
        return allowsMultipleSelection();
    if (action == QLatin1String("deselectAll:"))
        return allowsEmptySelection;
    // Actions not named above are left enabled.
    return true;
}

std::optional<QFont> ZQCustomOutlineView::rowFont() const
{
    return hasTextCells ? std::optional<QFont>(font()) : std::nullopt;
}

// Without text cells the font is ignored and the height goes back to the default. The height is
// computed again even when no font is passed, so this also serves after a change of
// sourceListStyle.
void ZQCustomOutlineView::setRowFont(const std::optional<QFont>& font)
{
    if (font && hasTextCells)
        setFont(*font);
    m_rowHeight = rowHeightFor(rowFont(), sourceListStyle);
    // Rows are measured again at the next layout, which is when the delegate hands out the new
    // height.
    scheduleDelayedItemsLayout();
}

void ZQCustomOutlineView::reloadData()
{
    reset();
    // The helper's strings belong to the old rows and would match the wrong ones after a reset.
    if (m_typeSelectHelper)
        m_typeSelectHelper->clearSearchCache();
}

void ZQCustomOutlineView::expandItem(const QModelIndex& index, bool children)
{
    if (children)
        expandRecursively(index);
    else
        expand(index);
    // Type-select counts the rows on display, so opening one shifts the number of every row below
    // it and the cached strings no longer line up.
    if (m_typeSelectHelper)
        m_typeSelectHelper->clearSearchCache();
}

void ZQCustomOutlineView::collapseItem(const QModelIndex& index, bool children)
{
    collapse(index);
    // Descendants are closed one by one; otherwise they would show up open again when this row is
    // next expanded.
    if (children && model())
        for (int row = 0; row < model()->rowCount(index); ++row)
            collapseItem(model()->index(row, 0, index), true);
    if (m_typeSelectHelper)
        m_typeSelectHelper->clearSearchCache();
}

QStringList ZQCustomOutlineView::typeSelectHelperSelectionStrings(SKTypeSelectHelper* helper)
{
    if (botaDelegate)
        if (auto strings = botaDelegate->outlineViewTypeSelectHelperSelectionStrings(this, helper))
            return *strings;
    // An unanswered question gives an empty list, so there is nothing to match.
    return {};
}

uint64_t ZQCustomOutlineView::typeSelectHelperCurrentlySelectedIndex(SKTypeSelectHelper*)
{
    int highest = -1;
    for (const QModelIndex& index : selectedItems()) {
        int row = 0;
        // A row's number is the count of displayed rows above it, found by walking up. With rows 2
        // and 5 selected the answer is 5.
        for (QModelIndex at = indexAbove(index); at.isValid(); at = indexAbove(at))
            ++row;
        highest = std::max(highest, row);
    }
    return highest < 0 ? kNotFound : uint64_t(highest);
}

void ZQCustomOutlineView::typeSelectHelperSelectItemAtIndex(SKTypeSelectHelper*, uint64_t index)
{
    if (!model())
        return;
    QModelIndex at = model()->index(0, 0);
    // Walks down from the first row, counting as the method above does. An index past the last row
    // ends on an invalid one and changes nothing.
    for (uint64_t i = 0; i < index && at.isValid(); ++i)
        at = indexBelow(at);
    if (!at.isValid())
        return;
    // The Rows flag selects all columns of the row, which selectedRows needs in order to report
    // it.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

void ZQCustomOutlineView::typeSelectHelperDidFailToFindMatchForSearchString(SKTypeSelectHelper* helper,
                                                                            const QString& text)
{
    if (botaDelegate)
        botaDelegate->outlineViewTypeSelectHelperDidFailToFindMatch(this, helper, text);
}

void ZQCustomOutlineView::typeSelectHelperUpdateSearchString(SKTypeSelectHelper* helper, const QString& text)
{
    if (botaDelegate)
        botaDelegate->outlineViewTypeSelectHelperUpdateSearchString(this, helper, text);
}

// The leading colons reach the free function; without them the name would find this member again.
void ZQCustomOutlineView::pageScroll(int direction) { ::pageScroll(*this, direction); }

void ZQCustomOutlineView::keyPressEvent(QKeyEvent* event)
{
    using namespace ZQListKeys;
    const uint32_t c = firstCharacter(*event);
    const Qt::KeyboardModifiers m = modifiers(*event);
    // Accepted up front, so a key that ends up doing nothing still does not travel to the parent.
    event->accept();
    if ((c == kEnter || c == kLineFeed || c == kReturn) && m == Qt::NoModifier) {
        sendDoubleAction(doubleAction);
        return;
    }
    // canDelete is part of the condition, so a delete key that may not delete falls through to
    // type-select below.
    if ((c == kDelete || c == kForwardDelete) && m == Qt::NoModifier && canDelete()) {
        deleteItems();
        return;
    }
    if (c == kSpace && m == Qt::NoModifier) {
        // Without a preview panel here, a view that asks for one lets Space do nothing.
        if (!supportsQuickLook)
            pageScroll(1);
        return;
    }
    if (c == kSpace && m == Qt::ShiftModifier) {
        if (!supportsQuickLook)
            pageScroll(-1);
        return;
    }
    // The helper gets the key first, and the tree's own handling, arrows included, sees only what
    // the helper declines.
    if (m_typeSelectHelper && !m_typeSelectHelper->processKeyDown(*event))
        QTreeView::keyPressEvent(event);
}

// --- ZQTocOutlineView ---

bool ZQTocOutlineViewDelegate::outlineViewGivesImageContexts(ZQTocOutlineView* view)
{
    // Asks about an invalid index as a probe: a delegate turns previews on by giving a non-null
    // context even for that.
    const auto answer = outlineViewImageContextForItem(view, QModelIndex());
    return answer && *answer;
}

ZQTocOutlineView::ZQTocOutlineView(QWidget* parent) : ZQCustomOutlineView(parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Opening or closing a row changes the rows in view as an insertion would.
    connect(this, &QTreeView::expanded, this, [this] { rebuildTrackingAreas(); });
    connect(this, &QTreeView::collapsed, this, [this] { rebuildTrackingAreas(); });
}

ZQTocOutlineView::~ZQTocOutlineView()
{
    // The tooltip window is shared and outlives this view, so a preview still open has to be
    // closed here.
    if (m_hoverRow >= 0)
        rowExited(m_hoverRow);
}

void ZQTocOutlineView::setTocDelegate(ZQTocOutlineViewDelegate* delegate, QObject* owner)
{
    m_tocDelegate = delegate;
    m_tocOwner = owner;
}

std::optional<QColor> ZQTocOutlineView::highlightColor(int level)
{
    // Level 0 is the strongest, with an alpha of MAX_HIGHLIGHTS × 0.1. Each further level loses
    // 0.1, down to 0.1 at the last one tinted. The inner minimum stops a negative level from
    // exceeding the strength of level 0.
    if (level >= MAX_HIGHLIGHTS)
        return std::nullopt;
    return QColor::fromRgbF(0.556f, 0.615f, 0.748f, float(std::min(MAX_HIGHLIGHTS - level, MAX_HIGHLIGHTS) * 0.1));
}

QColor ZQTocOutlineView::selectionColor() { return QColor::fromRgbF(0.556f, 0.615f, 0.748f, 1.0f); }

void ZQTocOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    // Only unselected rows are tinted, and before the base class draws, so the text stays on top.
    // The cast is needed because the delegate takes a non-const view while painting is const.
    if (ZQTocOutlineViewDelegate* delegate = tocDelegate(); delegate && !selected) {
        if (const std::optional<int> level = delegate->outlineViewHighlightLevelForRow(const_cast<ZQTocOutlineView*>(this), rowOfIndex(index)))
            if (const std::optional<QColor> tint = highlightColor(*level))
                painter->fillRect(option.rect, *tint);
    }
    // The tree marks selected rows with the palette's highlight whatever the option says: the
    // styles that paint their own take it away.
    const auto withoutHighlight = [](QStyleOptionViewItem& item) {
        item.state &= ~QStyle::State_Selected;
        item.palette.setBrush(QPalette::Highlight, Qt::transparent);
        item.palette.setBrush(QPalette::HighlightedText, item.palette.brush(QPalette::Text));
    };
    // The source list style keeps the tree's own selection; the other styles go on with a copy of
    // the option, as the one passed in is const.
    if (selectionHighlightStyle == SelectionHighlightStyle::sourceList || !selected) {
        ZQCustomOutlineView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem own = option;
    withoutHighlight(own);
    if (selectionHighlightStyle == SelectionHighlightStyle::regular) {
        // A solid fill under the row and its text in bold.
        painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), selectionColor());
        if (hasTextCells) {
            QFont font = rowFont().value_or(own.font);
            font.setBold(true);
            own.font = font;
        }
    }
    ZQCustomOutlineView::drawRow(painter, own, index);
}

void ZQTocOutlineView::highlightNotification()
{
    ZQTocOutlineViewDelegate* delegate = tocDelegate();
    // Row -1 is a probe: a delegate that gives no answer for it has no highlights, and the repaint
    // is spared.
    if (!delegate || !delegate->outlineViewHighlightLevelForRow(this, -1))
        return;
    viewport()->update();
}

// In the source list style only the highlights can need a repaint, so a delegate without any skips
// it. The other styles repaint always.
void ZQTocOutlineView::keyOrMainStateChanged()
{
    if (selectionHighlightStyle == SelectionHighlightStyle::sourceList) {
        highlightNotification();
        return;
    }
    viewport()->update();
}

void ZQTocOutlineView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    ZQCustomOutlineView::selectionChanged(selected, deselected);
    // Highlight levels of rows outside the changed selection may differ now, so the whole viewport
    // is repainted and not just the rows that changed.
    highlightNotification();
}

void ZQTocOutlineView::focusInEvent(QFocusEvent* event)
{
    ZQCustomOutlineView::focusInEvent(event);
    highlightNotification();
}

void ZQTocOutlineView::focusOutEvent(QFocusEvent* event)
{
    ZQCustomOutlineView::focusOutEvent(event);
    highlightNotification();
}

void ZQTocOutlineView::changeEvent(QEvent* event)
{
    ZQCustomOutlineView::changeEvent(event);
    // Sent when the window becomes active or stops being so, which can alter how the selection
    // should look.
    if (event->type() == QEvent::ActivationChange)
        keyOrMainStateChanged();
}

void ZQTocOutlineView::keyPressEvent(QKeyEvent* event)
{
    using namespace ZQListKeys;
    const uint32_t c = firstCharacter(*event);
    // Control and Alt with Right or Left opens or closes the whole tree, level by level under each
    // top row. It is checked first because the base class would pass the arrows to type-select.
    if (modifiers(*event) == (Qt::ControlModifier | Qt::AltModifier) && (c == kRight || c == kLeft)) {
        event->accept();
        if (model())
            for (int row = 0, rows = model()->rowCount(rootIndex()); row < rows; ++row) {
                const QModelIndex top = model()->index(row, 0, rootIndex());
                if (c == kRight)
                    expandItem(top, true);
                else
                    collapseItem(top, true);
            }
        return;
    }
    ZQCustomOutlineView::keyPressEvent(event);
}

// Counts displayed rows from the top, so the number holds only until a row opens, closes, comes or
// goes. A row past the end gives an invalid index. The inverse of rowOfIndex.
QModelIndex ZQTocOutlineView::indexAtRow(int row) const
{
    if (!model() || row < 0)
        return {};
    QModelIndex index = model()->index(0, 0, rootIndex());
    for (int at = 0; index.isValid() && at < row; ++at)
        index = indexBelow(index);
    return index;
}

int ZQTocOutlineView::rowOfIndex(const QModelIndex& index) const
{
    if (!model() || !index.isValid())
        return -1;
    int row = 0;
    // Compares with column 0 because the walk runs in that column. An item inside a closed parent
    // is never met and gives -1. The cost grows with the row's distance from the top.
    for (QModelIndex at = model()->index(0, 0, rootIndex()); at.isValid(); at = indexBelow(at), ++row)
        if (at == index.siblingAtColumn(0))
            return row;
    return -1;
}

void ZQTocOutlineView::enableImageToolTips()
{
    // The optional being set is what switches previews on; every hover method checks it first.
    // Calling this again keeps the rows already gathered.
    if (!zqTrackingAreas)
        zqTrackingAreas.emplace();
    if (window() && isVisible())
        rebuildTrackingAreas();
}

// Empties the list but leaves the feature on, as the optional itself stays set.
void ZQTocOutlineView::removeTrackingAreas()
{
    if (zqTrackingAreas)
        zqTrackingAreas->clear();
}

void ZQTocOutlineView::rebuildTrackingAreas()
{
    ZQTocOutlineViewDelegate* delegate = tocDelegate();
    // Returns before clearing, so the rows gathered earlier stay when the delegate is gone or
    // gives no contexts.
    if (!zqTrackingAreas || !delegate || !delegate->outlineViewGivesImageContexts(this))
        return;
    removeTrackingAreas();
    if (!isVisible() || !model())
        return;
    const QRect visible = viewport()->rect();
    QModelIndex index = indexAt(visible.topLeft());
    // The number is looked up once and then kept in step with indexBelow. If nothing lies at the
    // corner, the walk starts at row 0.
    int row = index.isValid() ? rowOfIndex(index) : 0;
    if (!index.isValid())
        index = model()->index(0, 0, rootIndex());
    for (; index.isValid(); index = indexBelow(index), ++row) {
        const QRect rect = visualRect(index);
        // Rows come in order from top to bottom, so the first one below the viewport ends the
        // search.
        if (rect.top() > visible.bottom())
            break;
        if (rect.intersects(visible))
            zqTrackingAreas->push_back(row);
    }
}

void ZQTocOutlineView::rowEntered(int row)
{
    ZQTocOutlineViewDelegate* delegate = tocDelegate();
    if (!zqTrackingAreas || !delegate)
        return;
    // May yield nothing to show, for instance when the row number no longer leads to an item and
    // the delegate has no image for an invalid index.
    showImageToolTip(delegate->outlineViewImageContextForItem(this, indexAtRow(row)));
}

void ZQTocOutlineView::rowExited(int)
{
    if (zqTrackingAreas)
        hideImageToolTip();
}

void ZQTocOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    ZQCustomOutlineView::mouseMoveEvent(event);
    if (!zqTrackingAreas)
        return;
    // Stays -1 over empty space and over rows that are not gathered, which closes an open preview.
    int row = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const int at = rowOfIndex(index);
        if (std::find(zqTrackingAreas->begin(), zqTrackingAreas->end(), at) != zqTrackingAreas->end())
            row = at;
    }
    hoverRow(*this, m_hoverRow, row);
}

void ZQTocOutlineView::leaveEvent(QEvent* event)
{
    ZQCustomOutlineView::leaveEvent(event);
    // No move event follows once the pointer has left, so the preview is closed here.
    hoverRow(*this, m_hoverRow, -1);
}

void ZQTocOutlineView::scrollContentsBy(int dx, int dy)
{
    ZQCustomOutlineView::scrollContentsBy(dx, dy);
    // Only the list of rows is renewed; the hovered row is worked out again at the next mouse
    // move.
    rebuildTrackingAreas();
}

void ZQTocOutlineView::resizeEvent(QResizeEvent* event)
{
    ZQCustomOutlineView::resizeEvent(event);
    rebuildTrackingAreas();
}

void ZQTocOutlineView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    ZQCustomOutlineView::rowsInserted(parent, start, end);
    rebuildTrackingAreas();
}

void ZQTocOutlineView::reset()
{
    ZQCustomOutlineView::reset();
    // reloadData goes through this override as well, so it needs no rebuild of its own in this
    // class.
    rebuildTrackingAreas();
}

// --- ZQOutlineView ---

ZQOutlineView::ZQOutlineView(QWidget* parent) : ZQTocOutlineView(parent) {}

QString ZQOutlineView::expandImageName(bool expanded)
{
    return expanded ? QStringLiteral("ZQImageNameBotaNoteExpand") : QStringLiteral("ZQImageNameBotaNoteNoExpand");
}

void ZQOutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // Rows without children get no mark, and since the base class is not called, the style's
    // branch lines are not drawn either.
    if (!model() || !model()->hasChildren(index))
        return;
    const bool expanded = isExpanded(index);
    // A 12×12 square centred on the row, near the right end of the branch area: a right edge at 39
    // and a centre at y 17 put it at (25, 11).
    const QRectF mark(rect.right() - 14, rect.center().y() - 6, 12, 12);
    if (const auto image = ZQSidebarImages::named(expandImageName(expanded))) {
        painter->drawImage(mark, *image);
        return;
    }
    // A chevron when the image is missing: down when open, right when closed.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(palette().color(QPalette::Text), 1.5));
    const QPointF c = mark.center();
    if (expanded)
        painter->drawPolyline(QPolygonF({c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}));
    else
        painter->drawPolyline(QPolygonF({c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)}));
    painter->restore();
}

// --- ZQBotaTableView ---

ZQBotaTableView::ZQBotaTableView(QWidget* parent) : ZQTableView(parent)
{
    setMouseTracking(true);
    setItemDelegate(new FixedHeightDelegate(m_rowHeight, this));
}

ZQBotaTableView::~ZQBotaTableView()
{
    // This view does not own its helper, which may live on, so it must not keep a pointer to a
    // dead view.
    if (m_typeSelectHelper && m_typeSelectHelper->delegate == this)
        m_typeSelectHelper->delegate = nullptr;
}

// The owner decides whether the delegate is handed out: once m_delegateOwner is null, callers get
// null. They should ask here each time instead of using the stored pointer.
ZQBotaTableViewDelegate* ZQBotaTableView::botaDelegate() const { return m_delegateOwner ? m_botaDelegate : nullptr; }

void ZQBotaTableView::setBotaDelegate(ZQBotaTableViewDelegate* delegate, QObject* owner)
{
    m_botaDelegate = delegate;
    m_delegateOwner = owner;
}

void ZQBotaTableView::setTypeSelectHelper(SKTypeSelectHelper* helper)
{
    // Null is ignored, so a helper can be swapped for another but not removed this way.
    if (!helper || helper == m_typeSelectHelper)
        return;
    if (m_typeSelectHelper && m_typeSelectHelper->delegate == this)
        m_typeSelectHelper->delegate = nullptr;
    m_typeSelectHelper = helper;
    helper->delegate = this;
}

void ZQBotaTableView::enableHoverPreviews()
{
    if (!m_trackedRows)
        m_trackedRows.emplace();
    // A hidden view would gather nothing; resizing, scrolling or reloading fills the list later.
    if (isVisible())
        rebuildTrackingAreas();
}

void ZQBotaTableView::rebuildTrackingAreas()
{
    if (!m_trackedRows)
        return;
    ZQBotaTableViewDelegate* delegate = botaDelegate();
    if (!delegate)
        return;
    // Row 0 serves as the probe for whether the delegate offers previews at all.
    const auto first = delegate->tableViewImageContextForRow(this, 0);
    if (!first || !*first)
        return;  // no previews: the areas installed before stay
    m_trackedRows->clear();
    if (!isVisible() || !model())
        return;
    // From the first row in view down to the last: the areas follow the visible rows only.
    const QRect visible = viewport()->rect();
    const int count = model()->rowCount(rootIndex());
    const QModelIndex top = indexAt(visible.topLeft());
    for (int row = top.isValid() ? top.row() : 0; row < count; ++row) {
        const QRect rect = visualRect(model()->index(row, 0, rootIndex()));
        if (rect.top() > visible.bottom())
            break;
        // Rows above the viewport, met when the loop had to start at 0, are passed over here.
        if (rect.intersects(visible))
            m_trackedRows->push_back(row);
    }
}

void ZQBotaTableView::rowEntered(int row)
{
    if (!m_trackedRows)
        return;
    ZQBotaTableViewDelegate* delegate = botaDelegate();
    if (!delegate)
        return;
    // The delegate's answer may be empty or null; both leave the tooltip as it is.
    showImageToolTip(delegate->tableViewImageContextForRow(this, row));
}

void ZQBotaTableView::rowExited(int)
{
    if (m_trackedRows)
        hideImageToolTip();
}

void ZQBotaTableView::mouseMoveEvent(QMouseEvent* event)
{
    ZQTableView::mouseMoveEvent(event);
    if (!m_trackedRows)
        return;
    // A row's area is its rectangle less its last point.
    int row = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && std::find(m_trackedRows->begin(), m_trackedRows->end(), index.row()) != m_trackedRows->end()) {
        QRect area = visualRect(index);
        // In a row 34 high, offsets 0 to 32 count and 33 does not, so a pointer resting on the
        // seam between two rows closes the preview.
        area.setHeight(area.height() - 1);
        if (area.contains(event->position().toPoint()))
            row = index.row();
    }
    hoverRow(*this, m_hoverRow, row);
}

void ZQBotaTableView::leaveEvent(QEvent* event)
{
    ZQTableView::leaveEvent(event);
    hoverRow(*this, m_hoverRow, -1);
}

void ZQBotaTableView::scrollContentsBy(int dx, int dy)
{
    ZQTableView::scrollContentsBy(dx, dy);
    rebuildTrackingAreas();
}

void ZQBotaTableView::resizeEvent(QResizeEvent* event)
{
    ZQTableView::resizeEvent(event);
    rebuildTrackingAreas();
}

void ZQBotaTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    ZQTableView::rowsInserted(parent, start, end);
    rebuildTrackingAreas();
}

void ZQBotaTableView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    ZQTableView::rowsAboutToBeRemoved(parent, start, end);
    // The rows are still in the model at this point, so the rebuild is queued to run after they
    // are gone. With this as context, the call is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(this, [this] { rebuildTrackingAreas(); }, Qt::QueuedConnection);
}

// The set holds each row once, however many of its columns are selected, and in ascending order;
// finding the highest row relies on that order.
std::set<int> ZQBotaTableView::selectedRowIndexes() const
{
    std::set<int> rows;
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            rows.insert(index.row());
    return rows;
}

// Needs a selection, a delegate and an explicit yes; an unanswered question means no.
bool ZQBotaTableView::isDeletable()
{
    const auto rows = selectedRowIndexes();
    ZQBotaTableViewDelegate* delegate = botaDelegate();
    return !rows.empty() && delegate && delegate->tableViewCanDeleteRowsWithIndexes(this, rows).value_or(false);
}

bool ZQBotaTableView::isCopyable()
{
    const auto rows = selectedRowIndexes();
    ZQBotaTableViewDelegate* delegate = botaDelegate();
    return !rows.empty() && delegate && delegate->tableViewCanCopyRowsWithIndexes(this, rows).value_or(false);
}

void ZQBotaTableView::deleteRows()
{
    // isDeletable is true only with a delegate present, so the call below needs no check of its
    // own.
    if (isDeletable())
        botaDelegate()->tableViewDeleteRowsWithIndexes(this, selectedRowIndexes());
}

void ZQBotaTableView::copy()
{
    if (isCopyable())
        botaDelegate()->tableViewCopyRowsWithIndexes(this, selectedRowIndexes());
}

void ZQBotaTableView::paste()
{
    ZQBotaTableViewDelegate* delegate = botaDelegate();
    // Pasting also needs an explicit yes, matching the menu check below.
    if (delegate && delegate->tableViewCanPasteFromPasteboard(this, QGuiApplication::clipboard()).value_or(false))
        delegate->tableViewPasteFromPasteboard(this, QGuiApplication::clipboard());
}

bool ZQBotaTableView::validateMenuItem(const QString& action)
{
    if (action == QLatin1String("delete:"))
        return isDeletable();
    if (action == QLatin1String("copy:"))
        return isCopyable();
    if (action == QLatin1String("paste:")) {
        ZQBotaTableViewDelegate* delegate = botaDelegate();
        return delegate && delegate->tableViewCanPasteFromPasteboard(this, QGuiApplication::clipboard()).value_or(false);
    }
    // Selecting everything makes sense only in the modes that allow several separate rows.
    if (action == QLatin1String("selectAll:"))
        return selectionMode() == ExtendedSelection || selectionMode() == MultiSelection;
    if (action == QLatin1String("deselectAll:"))
        return allowsEmptySelection;
    return true;
}

std::optional<QFont> ZQBotaTableView::rowFont() const
{
    return hasTextCells ? std::optional<QFont>(font()) : std::nullopt;
}

void ZQBotaTableView::setRowFont(const std::optional<QFont>& font)
{
    if (font && hasTextCells)
        setFont(*font);
    // Worked out even without a new font, so a changed list style is picked up too.
    m_rowHeight = rowHeightFor(rowFont(), sourceListStyle);
    scheduleDelayedItemsLayout();
}

void ZQBotaTableView::reloadData()
{
    reset();
    // Needed here because this class does not override reset, unlike the outline view.
    rebuildTrackingAreas();
    if (m_typeSelectHelper)
        m_typeSelectHelper->clearSearchCache();
}

// Draws the given rows as selected ones into one picture and reports its top left corner in
// viewport coordinates through origin. Origin is left untouched when the result is null.
QPixmap ZQBotaTableView::dragImageForRows(const std::set<int>& rows, QPoint* origin) const
{
    if (!model())
        return {};
    std::vector<std::pair<QModelIndex, QRect>> parts;
    QRect area;
    const QRect visible = viewport()->rect();
    for (const int row : rows) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        const QRect rect = visualRect(index);
        // Rows scrolled out of view are left out, so a large selection does not produce a huge
        // picture.
        if (!index.isValid() || !rect.intersects(visible))
            continue;
        parts.emplace_back(index, rect);
        // The area spans all parts, and gaps stay transparent: rows 0 and 2 at 34 each give a
        // height of 102 with the middle third empty.
        area |= rect;
    }
    if (area.isEmpty())
        return {};
    const qreal scale = devicePixelRatioF();
    QPixmap image(area.size() * scale);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const auto& [index, rect] : parts) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // Moves the row from viewport coordinates into those of the picture.
        option.rect = rect.translated(-area.topLeft());
        option.state |= QStyle::State_Selected;
        itemDelegateForIndex(index)->paint(&painter, option, index);
        // A widget set on an index is not drawn by the delegate, so it is rendered on top.
        if (QWidget* row = indexWidget(index))
            row->render(&painter, option.rect.topLeft(), QRegion(), QWidget::DrawChildren);
    }
    // Painting has to end before the pixmap is returned, as it must not be shared or moved while a
    // painter is active on it.
    painter.end();
    if (origin)
        *origin = area.topLeft();
    return image;
}

void ZQBotaTableView::startDrag(Qt::DropActions supportedActions)
{
    // Without a model nothing is selected, so the loop below does not run and model() is not
    // touched.
    const std::set<int> rows = selectedRowIndexes();
    QModelIndexList indexes;
    for (const int row : rows)
        if (const QModelIndex index = model()->index(row, modelColumn(), rootIndex()); model()->flags(index) & Qt::ItemIsDragEnabled)
            indexes.append(index);
    if (indexes.isEmpty())
        return;
    // The model may refuse by returning null. Otherwise the data is passed on to the drag, which
    // then owns it.
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    QPoint origin;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(dragImageForRows(rows, &origin));
    // The pointer's place within the picture, so the rows do not jump when the drag starts: a
    // pointer at (50, 80) and an origin of (0, 68) give (50, 12).
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - origin);
    drag->exec(supportedActions, defaultDropAction());
}

QStringList ZQBotaTableView::typeSelectHelperSelectionStrings(SKTypeSelectHelper* helper)
{
    if (ZQBotaTableViewDelegate* delegate = botaDelegate())
        if (auto strings = delegate->tableViewTypeSelectHelperSelectionStrings(this, helper))
            return *strings;
    return {};
}

uint64_t ZQBotaTableView::typeSelectHelperCurrentlySelectedIndex(SKTypeSelectHelper*)
{
    const auto rows = selectedRowIndexes();
    // The last element of the ordered set is the highest row, the same choice the outline view
    // makes.
    return rows.empty() ? kNotFound : uint64_t(*rows.rbegin());
}

void ZQBotaTableView::typeSelectHelperSelectItemAtIndex(SKTypeSelectHelper*, uint64_t index)
{
    // Compared as unsigned 64-bit before the cast to int, so a huge index is turned away and not
    // cut down to a valid row.
    if (!model() || index >= uint64_t(model()->rowCount(rootIndex())))
        return;
    const QModelIndex at = model()->index(int(index), 0, rootIndex());
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    scrollTo(at);
}

void ZQBotaTableView::typeSelectHelperDidFailToFindMatchForSearchString(SKTypeSelectHelper* helper, const QString& text)
{
    if (ZQBotaTableViewDelegate* delegate = botaDelegate())
        delegate->tableViewTypeSelectHelperDidFailToFindMatch(this, helper, text);
}

void ZQBotaTableView::typeSelectHelperUpdateSearchString(SKTypeSelectHelper* helper, const QString& text)
{
    if (ZQBotaTableViewDelegate* delegate = botaDelegate())
        delegate->tableViewTypeSelectHelperUpdateSearchString(this, helper, text);
}

void ZQBotaTableView::keyPressEvent(QKeyEvent* event)
{
    using namespace ZQListKeys;
    const uint32_t c = firstCharacter(*event);
    const Qt::KeyboardModifiers m = modifiers(*event);
    // Keys outside the table are swallowed: no platform handling, no type-select.
    event->accept();
    ZQBotaTableViewDelegate* delegate = botaDelegate();
    // Every action here is a call to the delegate, the double action or a page scroll; the list's
    // own arrow handling does not run, so without a delegate the arrows do nothing. Up and Down
    // work with modifiers held, while Left and Right must be bare. deleteRows checks for itself
    // whether deleting is allowed.
    if ((c == kEnter || c == kLineFeed || c == kReturn) && m == Qt::NoModifier)
        sendDoubleAction(doubleAction);
    else if ((c == kDelete || c == kForwardDelete) && m == Qt::NoModifier)
        deleteRows();
    else if (c == kSpace && m == Qt::NoModifier)
        ::pageScroll(*this, 1);
    else if (c == kSpace && m == Qt::ShiftModifier)
        ::pageScroll(*this, -1);
    else if (c == kUp && delegate)
        delegate->tableViewMoveUp(this);
    else if (c == kDown && delegate)
        delegate->tableViewMoveDown(this);
    else if (c == kLeft && m == Qt::NoModifier && delegate)
        delegate->tableViewMoveLeft(this);
    else if (c == kRight && m == Qt::NoModifier && delegate)
        delegate->tableViewMoveRight(this);
}
