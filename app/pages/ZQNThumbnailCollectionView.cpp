/*
 * Lays out pages as a grid of equal cells and turns mouse, key, drag and paint events into calls
 * on a delegate and two callbacks. Items are model rows, passed about as sets of row numbers that
 * rowsOf makes from Qt's selections. m_settingInCode separates selections made by code from the
 * user's own: selectionChanged reports only while it is off. A drag over the grid goes through
 * dropPlaceAtPoint, the delegate's validation and setDropIndicator; the drop repeats the first two
 * before handing over the data. Painting records its region for isCellPainted, then draws the drop
 * line over the cells.
 */
#include "pages/ZQNThumbnailCollectionView.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

ZQNThumbnailCollectionView::ZQNThumbnailCollectionView(QWidget* parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    // Static leaves each page where the layout puts it; a drop changes the order through the
    // delegate, not by moving an icon.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    // Every cell has one size: the layout is arithmetic, not a question to each of them.
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Must stay below setMovement: in QListView, Static movement switches dragging and viewport
    // drops off again.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFrameShape(QFrame::NoFrame);
}

// The set comes out in ascending order, whatever order the pages were picked in; startDrag relies
// on that to find the first page.
std::set<int64_t> ZQNThumbnailCollectionView::rowsOf(const QItemSelection& selection) const
{
    std::set<int64_t> rows;
    for (const QModelIndex& index : selection.indexes())
        rows.insert(index.row());
    return rows;
}

// A view has no selection model until it is given a model, hence the empty answer.
std::set<int64_t> ZQNThumbnailCollectionView::selectionIndexPaths() const
{
    return selectionModel() ? rowsOf(selectionModel()->selection()) : std::set<int64_t>{};
}

// The callback runs even when the selection ends up as it was, so a listener must cope with calls
// that bring no change.
void ZQNThumbnailCollectionView::setSelectionIndexPaths(const std::set<int64_t>& items)
{
    selectItems(items);
    if (collectionSelectChanges)
        collectionSelectChanges();
}

void ZQNThumbnailCollectionView::selectItems(const std::set<int64_t>& items)
{
    if (selectionModel() && model()) {
        m_settingInCode = true;
        QItemSelection selection;
        const int64_t count = numberOfItems();
        for (const int64_t item : items) {
            // Rows outside the model are skipped one by one: with 5 rows, {-1, 2, 5} selects row 2
            // alone, and {9} leaves nothing selected.
            if (item < 0 || item >= count)
                continue;
            const QModelIndex index = model()->index(int(item), 0);
            selection.select(index, index);
        }
        // One call replaces the whole selection while m_settingInCode is on, so selectionChanged
        // still repaints but tells the delegate nothing.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        m_settingInCode = false;
    }
}

std::optional<int64_t> ZQNThumbnailCollectionView::indexPathForItemAtPoint(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return std::nullopt;
    return index.row();
}

int64_t ZQNThumbnailCollectionView::numberOfItems() const
{
    return model() ? model()->rowCount() : 0;
}

// Settles the selection first and asks for the menu after, so menuClickedAction can read the pages
// it is for from selectionIndexPaths.
std::unique_ptr<QMenu> ZQNThumbnailCollectionView::menuForPoint(const QPoint& viewportPoint)
{
    const auto item = indexPathForItemAtPoint(viewportPoint);
    if (item) {
        // A right-click inside the selection keeps it: with 2, 3 and 4 selected, a click on 3
        // gives a menu for all three, while a click on 7 selects 7 alone.
        if (!selectionIndexPaths().count(*item)) {
            // The clearing is a selection of its own, so collectionSelectChanges runs twice here:
            // once with nothing selected, once with the new page.
            setSelectionIndexPaths({});
            setSelectionIndexPaths({*item});
        }
    } else if (!supoortEmptySelection) {
        setSelectionIndexPaths({});
    }
    const QPointF windowPoint = viewport()->mapTo(window(), viewportPoint);
    if (menuClickedAction)
        return menuClickedAction(windowPoint);
    return nullptr;
}

void ZQNThumbnailCollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = menuForPoint(viewport()->mapFrom(this, event->pos()));
    // exec returns when the menu closes, and the menu is destroyed only after that, at the end of
    // this method.
    if (menu && !menu->isEmpty())
        menu->exec(event->globalPos());
    event->accept();
}

void ZQNThumbnailCollectionView::mousePressEvent(QMouseEvent* event)
{
    // In these cases the base class selects by its own rules and selectionChanged reports the
    // outcome.
    if (!supoortEmptySelection || event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const auto item = indexPathForItemAtPoint(event->position().toPoint());
    // Returning before the base class sees the press is what keeps the selection on empty space.
    if (!item)
        return;
    // The base class handles the press (drags start from it); the selection is ours to set.
    m_settingInCode = true;
    QListView::mousePressEvent(event);
    // With page 2 selected, a plain press on 5 leaves {5}, and a press with Ctrl leaves {2, 5}.
    if (!(event->modifiers() & Qt::ControlModifier))
        selectionModel()->clearSelection();
    const QModelIndex index = model()->index(int(*item), 0);
    selectionModel()->select(index, QItemSelectionModel::Select);
    m_settingInCode = false;
    // selectionChanged kept quiet during the press, so the report is made by hand. It names the
    // pressed page alone, whether or not it was selected before.
    if (thumbnailDelegate)
        thumbnailDelegate->collectionViewDidSelectItems(this, {*item});
}

void ZQNThumbnailCollectionView::keyPressEvent(QKeyEvent* event)
{
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // The keypad modifier is masked out so that the keypad's Delete counts too; with Ctrl, Shift
    // or Alt the key goes to the list. The delegate is asked last, for a bare key only, and when
    // it declines the list gets the key as well.
    if (deleteKey && !(event->modifiers() & ~Qt::KeypadModifier) && thumbnailDelegate &&
        thumbnailDelegate->collectionViewDeleteKeyPressed(this)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ZQNThumbnailCollectionView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Needed before the early return: the base class repaints the changed cells, also for
    // selections made in code.
    QListView::selectionChanged(selected, deselected);
    if (m_settingInCode || !thumbnailDelegate)
        return;
    // Moving from page 2 to page 5 reports {5} as selected first, then {2} as deselected. The
    // selection model is already up to date, so selectionIndexPaths gives {5} in both calls.
    if (!selected.isEmpty())
        thumbnailDelegate->collectionViewDidSelectItems(this, rowsOf(selected));
    if (!deselected.isEmpty())
        thumbnailDelegate->collectionViewDidDeselectItems(this, rowsOf(deselected));
}

// Takes the place of the base class drag, which would take its data from the model and remove
// moved rows itself. The selection is copied at the start because a drop on this same grid may
// change it before exec returns.
void ZQNThumbnailCollectionView::startDrag(Qt::DropActions)
{
    const std::set<int64_t> items = selectionIndexPaths();
    if (items.empty() || !thumbnailDelegate)
        return;
    thumbnailDelegate->collectionViewDraggingSessionWillBegin(this, items);
    QMimeData* data = thumbnailDelegate->collectionViewPasteboardData(this, items);
    // Every session that was announced is also ended, even when there is nothing to carry.
    if (!data) {
        thumbnailDelegate->collectionViewDraggingSessionEnded(this, Qt::IgnoreAction);
        return;
    }
    auto* drag = new QDrag(this);
    // The drag owns the data from here on, so it must not be deleted in this method.
    drag->setMimeData(data);
    const QModelIndex first = model()->index(int(*items.begin()), 0);
    const QRect cell = visualRect(first);
    // The picture is the lowest selected page at half size: for pages 3, 4 and 7 it is the cell of
    // 3, and 200 by 260 pixels become 100 by 130.
    if (cell.isValid()) {
        QPixmap picture = viewport()->grab(cell);
        drag->setPixmap(picture.scaled(picture.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // exec returns once the drag is over; until then this view's own drag and drop handlers may
    // run.
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    setDropIndicator(std::nullopt);
    thumbnailDelegate->collectionViewDraggingSessionEnded(this, result);
}

// Both outputs are written on every path. An empty grid gives index 0 with before, which is also
// its end.
void ZQNThumbnailCollectionView::dropPlaceAtPoint(const QPoint& viewportPoint, int64_t* index,
                                                  ZQNDropOperation* operation) const
{
    if (const auto item = indexPathForItemAtPoint(viewportPoint)) {
        // A cell with left 100 and width 120 has its right at 219: x below 130 is before the item,
        // x above 189 is before the next one, and 130 to 189 is on it. Past the last cell the next
        // index equals the item count.
        const QRect cell = visualRect(model()->index(int(*item), 0));
        // The outer quarters of a cell place the pages beside it, the middle on it.
        if (viewportPoint.x() < cell.left() + cell.width() / 4) {
            *index = *item;
            *operation = ZQNDropOperation::before;
        } else if (viewportPoint.x() > cell.right() - cell.width() / 4) {
            *index = *item + 1;
            *operation = ZQNDropOperation::before;
        } else {
            *index = *item;
            *operation = ZQNDropOperation::on;
        }
        return;
    }
    // Between cells: before the first cell to the right on that row, else at the end.
    for (int dx = 8; dx < viewport()->width(); dx += 8) {
        // From x 10, with a cell starting at 30, the probes at 18 and 26 miss and the one at 34
        // hits. Steps of 8 pixels cannot jump over a cell at least that wide.
        if (const auto item = indexPathForItemAtPoint(viewportPoint + QPoint(dx, 0))) {
            *index = *item;
            *operation = ZQNDropOperation::before;
            return;
        }
    }
    *index = numberOfItems();
    *operation = ZQNDropOperation::before;
}

void ZQNThumbnailCollectionView::setDropIndicator(std::optional<int64_t> index)
{
    // Drag moves come in quick succession, and most of a cell gives the same index; returning here
    // saves a repaint for each.
    if (m_dropIndicator == index)
        return;
    m_dropIndicator = index;
    viewport()->update();
}

void ZQNThumbnailCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    // A QDragEnterEvent is also a QDragMoveEvent, so the point of entry is judged by the same rule
    // and gets its line at once.
    dragMoveEvent(event);
}

void ZQNThumbnailCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    int64_t index = 0;
    ZQNDropOperation operation = ZQNDropOperation::before;
    dropPlaceAtPoint(event->position().toPoint(), &index, &operation);
    // The delegate receives pointers and may change the place, so index must be read only after
    // this call.
    const Qt::DropAction action = thumbnailDelegate
                                      ? thumbnailDelegate->collectionViewValidateDrop(this, event->mimeData(), &index,
                                                                                      &operation)
                                      : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        setDropIndicator(std::nullopt);
        event->ignore();
        return;
    }
    setDropIndicator(index);
    event->setDropAction(action);
    event->accept();
}

void ZQNThumbnailCollectionView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropIndicator(std::nullopt);
    event->accept();
}

void ZQNThumbnailCollectionView::dropEvent(QDropEvent* event)
{
    setDropIndicator(std::nullopt);
    int64_t index = 0;
    ZQNDropOperation operation = ZQNDropOperation::before;
    // The place is worked out afresh and validated again, since the delegate may move it.
    // collectionViewAcceptDrop runs only after a validation other than IgnoreAction, and gets the
    // adjusted place.
    dropPlaceAtPoint(event->position().toPoint(), &index, &operation);
    if (!thumbnailDelegate ||
        thumbnailDelegate->collectionViewValidateDrop(this, event->mimeData(), &index, &operation) == Qt::IgnoreAction ||
        !thumbnailDelegate->collectionViewAcceptDrop(this, event->mimeData(), index, operation)) {
        event->ignore();
        return;
    }
    // The pages moved or were copied by the controller; the list itself removes nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ZQNThumbnailCollectionView::followBackdrop(QWidget* backdrop)
{
    // The filter comes off the former backdrop first, or its events would still arrive here.
    // m_backdrop is a QPointer, so a backdrop destroyed meanwhile reads as null.
    if (m_backdrop)
        m_backdrop->removeEventFilter(this);
    m_backdrop = backdrop;
    if (m_backdrop)
        m_backdrop->installEventFilter(this);
    // Takes the present colour at once; eventFilter takes the later ones. With no backdrop the
    // grid turns transparent.
    takeBackdropColour();
}

void ZQNThumbnailCollectionView::takeBackdropColour()
{
    const QColor colour = m_backdrop ? m_backdrop->palette().color(QPalette::Window) : QColor(Qt::transparent);
    // A see-through colour leaves the viewport see-through: what is behind it shows as before.
    const bool opaque = colour.alpha() == 255;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, opaque ? colour : QColor(Qt::transparent));
    setPalette(palette);
    // The fill has to change together with the colour: alpha 255 is filled, while 254 already
    // counts as see-through and turns the fill off.
    viewport()->setAutoFillBackground(opaque);
}

bool ZQNThumbnailCollectionView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_backdrop && event->type() == QEvent::PaletteChange)
        takeBackdropColour();
    return QListView::eventFilter(watched, event);
}

bool ZQNThumbnailCollectionView::isCellPainted(const QRect& cell) const
{
    // With strips at y 0 to 20 and 400 to 420 to be drawn, a cell from 100 to 300 lies in their
    // bounding box but touches neither, so the answer is false. An empty region means no paint is
    // going on.
    return m_paintRegion.isEmpty() || m_paintRegion.intersects(cell);
}

void ZQNThumbnailCollectionView::paintEvent(QPaintEvent* event)
{
    // The list draws every cell within the bounding box of what needs drawing; cells outside the
    // region itself would be clipped away whole, so the cell painter leaves them.
    m_paintRegion = event->region();
    // Raised before the cells are drawn, so that paintSerial gives them the number of this paint.
    ++m_paintSerial;
    QListView::paintEvent(event);
    // Left in place, the region would make isCellPainted refuse cells drawn outside a paint.
    m_paintRegion = QRegion();
    if (!m_dropIndicator || !model())
        return;
    const int64_t count = numberOfItems();
    QRect cell;
    bool after = false;
    // With 6 pages, index 3 puts the line at the left edge of row 3, and index 6 at the right edge
    // of row 5. With no pages the rectangle stays invalid and no line is drawn.
    if (*m_dropIndicator < count) {
        cell = visualRect(model()->index(int(*m_dropIndicator), 0));
    } else if (count > 0) {
        cell = visualRect(model()->index(int(count - 1), 0));
        after = true;
    }
    if (!cell.isValid())
        return;
    // Opened only after the base class has finished, as a widget takes one painter at a time; the
    // line also ends up above the cells this way.
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(0x00, 0x7A, 0xFF), 2));
    const int x = after ? cell.right() : cell.left();
    painter.drawLine(QPoint(x, cell.top() + 8), QPoint(x, cell.bottom() - 8));
}
