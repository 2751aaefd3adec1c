/*
 * Counts, selects and scrolls outline rows by their position on screen, and routes keys and edit
 * commands to a delegate. Row numbers come from walking the tree with indexBelow, so children of
 * collapsed items have none, and each lookup costs time in proportion to the rows passed. Delete,
 * copy and paste share one pattern: a can... question guards the action, and a refusal beeps. The
 * delegate and data source are plain pointers that may be null and must outlive their use here.
 */
#include "bookmarks/SKOutlineView.h"

#include "bookmarks/ZQQuickLookPanel.h"
#include "platform/DocumentController.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace {

// Rows as tall as the outline's font asks, once it set one.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(SKOutlineView* view) : QStyledItemDelegate(view), m_view(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A height of 0 means no outline font was set, and the style's own measure stands.
        if (m_view->rowHeight() > 0)
            size.setHeight(m_view->rowHeight());
        return size;
    }

private:
    SKOutlineView* m_view;
};

}  // namespace

SKOutlineView::SKOutlineView(QWidget* parent) : QTreeView(parent)
{
    // setItemDelegate does not take ownership; the delegate is freed with the view because the
    // view is its parent.
    setItemDelegate(new RowHeightDelegate(this));
}

QModelIndex SKOutlineView::indexAtRow(int row) const
{
    if (!model() || row < 0)
        return {};
    // Stepping past the last row makes the index invalid, which ends the loop, so a row that is
    // too large gives an invalid index.
    QModelIndex index = model()->index(0, 0, rootIndex());
    for (int i = 0; i < row && index.isValid(); ++i)
        index = indexBelow(index);
    return index;
}

int SKOutlineView::rowForIndex(const QModelIndex& index) const
{
    // The walk runs down column 0, so an index from another column has to be moved there before it
    // can match.
    const QModelIndex first = index.siblingAtColumn(0);
    int row = 0;
    for (QModelIndex at = model() ? model()->index(0, 0, rootIndex()) : QModelIndex(); at.isValid(); at = indexBelow(at), ++row)
        if (at == first)
            return row;
    return -1;
}

void SKOutlineView::mousePressEvent(QMouseEvent* event)
{
    // Noted before the base handler runs, so that whatever the press sets off already sees the new
    // row. A press below the last row gives -1.
    m_clickedRow = rowForIndex(indexAt(event->position().toPoint()));
    QTreeView::mousePressEvent(event);
}

void SKOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    m_clickedRow = rowForIndex(indexAt(event->pos()));
    QTreeView::contextMenuEvent(event);
}

int SKOutlineView::numberOfRows() const
{
    int count = 0;
    for (QModelIndex index = model() ? model()->index(0, 0, rootIndex()) : QModelIndex(); index.isValid(); index = indexBelow(index))
        ++count;
    return count;
}

QModelIndexList SKOutlineView::itemsAtRowIndexes(const QList<int>& rows) const
{
    // Rows {3, 1, 3} give the items of rows 1 and 3: top to bottom, without repeats, and with rows
    // out of range dropped.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QModelIndexList items;
    for (const int row : sorted)
        if (const QModelIndex index = indexAtRow(row); index.isValid())
            items.append(index);
    return items;
}

QModelIndexList SKOutlineView::selectedItems() const
{
    // A row counts as selected by its first column. Selected items under a collapsed parent are
    // not reached by the walk and so are left out.
    QList<int> rows;
    int row = 0;
    for (QModelIndex index = model() ? model()->index(0, 0, rootIndex()) : QModelIndex(); index.isValid();
         index = indexBelow(index), ++row)
        if (selectionModel() && selectionModel()->isSelected(index))
            rows.append(row);
    return itemsAtRowIndexes(rows);
}

void SKOutlineView::scrollToBeginningOfDocument()
{
    if (numberOfRows() > 0)
        scrollTo(indexAtRow(0));
}

void SKOutlineView::scrollToEndOfDocument()
{
    if (const int rows = numberOfRows(); rows > 0)
        scrollTo(indexAtRow(rows - 1));
}

bool SKOutlineView::canDelete()
{
    const QModelIndexList items = selectedItems();
    if (items.isEmpty() || !m_delegate || !m_delegate->respondsToDeleteItems())
        return false;
    // A delegate that offers deletion but gives no answer here is taken to agree.
    return m_delegate->outlineViewCanDeleteItems(*this, items).value_or(true);
}

void SKOutlineView::deleteSelection()
{
    if (canDelete())
        m_delegate->outlineViewDeleteItems(*this, selectedItems());
    else
        beep();
}

bool SKOutlineView::canCopy()
{
    const QModelIndexList items = selectedItems();
    if (items.isEmpty() || !m_delegate || !m_delegate->respondsToCopyItems())
        return false;
    return m_delegate->outlineViewCanCopyItems(*this, items).value_or(true);
}

void SKOutlineView::copySelection()
{
    if (canCopy())
        m_delegate->outlineViewCopyItems(*this, selectedItems());
    else
        beep();
}

bool SKOutlineView::canPaste()
{
    // Unlike delete and copy, paste needs no selection.
    if (!m_delegate || !m_delegate->respondsToPaste())
        return false;
    return m_delegate->outlineViewCanPasteFromPasteboard(*this, *QApplication::clipboard()).value_or(true);
}

void SKOutlineView::paste()
{
    if (canPaste())
        m_delegate->outlineViewPasteFromPasteboard(*this, *QApplication::clipboard());
    else
        beep();
}

bool SKOutlineView::validateMenuItem(const QString& action)
{
    if (action == QLatin1String("delete:"))
        return canDelete();
    if (action == QLatin1String("copy:"))
        return canCopy();
    if (action == QLatin1String("paste:"))
        return canPaste();
    if (action == QLatin1String("selectAll:"))
        return selectionMode() == ExtendedSelection || selectionMode() == MultiSelection;
    if (action == QLatin1String("deselectAll:"))
        return m_allowsEmptySelection;
    // Actions not listed above stay enabled.
    return true;
}

std::optional<QFont> SKOutlineView::outlineFont() const
{
    // A model without columns has no text to show a font in, so there is no font to report.
    if (!model() || model()->columnCount(rootIndex()) == 0)
        return std::nullopt;
    return font();
}

// Rounded up so that a fractional height is not cut: 14.2 gives 15.
int SKOutlineView::defaultViewLineHeight(const QFont& font) { return int(std::ceil(QFontMetricsF(font).height())); }

void SKOutlineView::setOutlineFont(const QFont& font)
{
    // The highlight style is read at this moment: a 15 pixel line gives rows of 17 with style 1
    // and 15 otherwise. Set the style before the font.
    setFont(font);
    m_rowHeight = defaultViewLineHeight(font) + (m_highlightStyle == 1 ? 2 : 0);
    // Every row is measured again.
    scheduleDelayedItemsLayout();
}

void SKOutlineView::beep() { orlo::DocumentController::shared().prompts().beep(); }

void SKOutlineView::pageScroll(int direction)
{
    verticalScrollBar()->triggerAction(direction > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

void SKOutlineView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool plain = modifiers == Qt::NoModifier;
    // Accepted before any case is tested, so that even a key nothing handles does not travel on to
    // the parent widget.
    event->accept();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
        if (!doubleAction || !doubleAction())
            beep();
    } else if (key == Qt::Key_Tab && plain) {
        if (m_supportsQuickLook) {
            if (ZQQuickLookPanel::sharedPreviewPanelExists() && ZQQuickLookPanel::sharedPreviewPanel()->isVisible())
                ZQQuickLookPanel::sharedPreviewPanel()->close();
            else
                ZQQuickLookPanel::sharedPreviewPanel()->makeKeyAndOrderFront();
        } else {
            pageScroll(1);
        }
    } else if (key == Qt::Key_Backtab && modifiers == Qt::ShiftModifier) {
        // Shift+Tab arrives from Qt as Backtab with Shift held. With the preview panel supported
        // it does nothing, since Tab is then a toggle.
        if (!m_supportsQuickLook)
            pageScroll(-1);
    } else if ((key == Qt::Key_Home || key == Qt::Key_End) && (plain || modifiers == Qt::KeypadModifier)) {
        if (key == Qt::Key_Home)
            scrollToBeginningOfDocument();
        else
            scrollToEndOfDocument();
    } else if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && plain) {
        // Asked first to keep the key silent when nothing can be deleted; deleteSelection alone
        // would beep.
        if (canDelete())
            deleteSelection();
    }
    // Every other key is taken here: arrows and typing do not move the selection.
}

void SKOutlineView::startDrag(Qt::DropActions supportedActions)
{
    // The base call returns once the drag is over, so the data source hears of it afterwards.
    QTreeView::startDrag(supportedActions);
    if (m_dataSource)
        m_dataSource->outlineViewDragEndedWithOperation(*this, defaultDropAction());
}
