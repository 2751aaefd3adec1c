/*
 * Lays out a grid of cells from a record, draws the frame and lines behind them, and reports the
 * chosen cell. A new record or theme runs rebuild, which measures, replaces the cells and applies
 * the selection; reloadData only refreshes looks. Rows count from the bottom while Qt's y axis
 * points down, so cell positions and lines are flipped against the height. A chosen cell calls
 * back into the grid, which stores the choice in the record before telling its delegate.
 */
#include "ComponentCPosition.h"

#include "theme/ComponentLibrary.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// Where a cell sits, measured from the bottom-left corner of the grid (y up).
const char* kBottomProperty = "cposition_bottom";
}  // namespace

// The default record makes m_properties non-null from the start and setProperties refuses null, so
// the other methods use it without a test.
ComponentCPosition::ComponentCPosition(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(std::make_shared<ComponentCPositionProperty>(1, 1, false, false, -1, -1))
{
    contendBox = new QWidget(contentView);
    contendBox->setGeometry(rect());
    rebuild(false);
}

// A negative count is read as 0, so the size calculation and the loops treat it as an empty grid.
int ComponentCPosition::rows() const { return std::max(0, m_properties->rowCount); }

int ComponentCPosition::columns() const { return std::max(0, m_properties->columnCount); }

void ComponentCPosition::setProperties(std::shared_ptr<ComponentCPositionProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    rebuild(true);
}

void ComponentCPosition::uiThemeChanged() { rebuild(true); }

// The order matters: the theme fill comes before the border width is read, the sizes before the
// cells are placed, and the cells must exist before the selection is applied. Texts given through
// setString go with the old cells.
void ComponentCPosition::rebuild(bool themeFill)
{
    if (themeFill)
        ComponentLibrary::shared()->configCPositionComponent(*m_properties);
    const CPositionPropertyInfo& info = *m_properties->propertyInfo;
    m_look.borderWidth = info.borderWidth;
    m_look.cornerRadius = info.cornerRadius;
    calculateItemSize();
    removeExistingItems();
    createGridItems();
    updateBorderAndBackground();
    updateItemsState();
    repaint();
}

void ComponentCPosition::calculateItemSize()
{
    // The borders between cells are taken off before dividing: height 100 with 3 rows and border 1
    // gives (100 - 2) / 3, about 32.67.
    const qreal bw = m_properties->propertyInfo->borderWidth;
    // An empty grid has no pitch.
    m_itemHeight = rows() > 0 ? (height() - (rows() - 1) * bw) / rows() : 0;
    m_itemWidth = columns() > 0 ? (width() - (columns() - 1) * bw) / columns() : 0;
}

QList<ComponentCPositionItem*> ComponentCPosition::items() const
{
    // Searching direct children only leaves out anything nested inside the cells.
    return contendBox->findChildren<ComponentCPositionItem*>(Qt::FindDirectChildrenOnly);
}

void ComponentCPosition::removeExistingItems()
{
    // Cells are deleted at once, not later, so items() cannot return old ones beside the new. The
    // loop walks a separate list, which the deletions do not disturb.
    for (ComponentCPositionItem* item : items())
        delete item;
}

void ComponentCPosition::createGridItems()
{
    if (rows() == 0 || columns() == 0)
        return;
    const qreal bw = m_properties->propertyInfo->borderWidth;
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            auto* item = new ComponentCPositionItem(contendBox);
            // With width 100, 3 columns and border 1, column 1 starts at 1 + 33.67 = 34.67 and is
            // 31.67 wide, before rounding to whole pixels.
            const qreal x = bw + (m_itemWidth + bw) * c;
            const qreal bottom = bw + (m_itemHeight + bw) * r;
            const qreal w = m_itemWidth - 1, h = m_itemHeight - 1;
            // The unrounded distance is kept on the cell, so repeated resizing does not add up
            // rounding errors.
            item->setProperty(kBottomProperty, bottom);
            // Turns the distance from the bottom into a top edge: row 0 in a grid 100 high, with a
            // cell height of 31.67, gets y = 100 - 1 - 31.67 = 67.33.
            item->setGeometry(QRectF(x, height() - bottom - h, w, h).toRect());
            item->row = r;
            item->column = c;
            item->state = ComponentState::normal;
            item->setInfoString(QString());
            item->isDisabled = m_properties->isDisabled;
            item->isDisabledClear = isDisabledClear;
            item->delegate = this;
            // Widgets added to a parent that is already visible stay hidden until shown.
            item->show();
        }
    }
}

void ComponentCPosition::placeItems()
{
    // The cells keep their distance from the bottom edge when the grid is resized.
    for (ComponentCPositionItem* item : items()) {
        const qreal bottom = item->property(kBottomProperty).toReal();
        // Only y changes; x and size stay. A cell 32 high with bottom 1 moves to y = 117 when the
        // grid becomes 150 high.
        item->move(item->x(), qRound(height() - bottom - item->height()));
    }
}

void ComponentCPosition::updateBorderAndBackground()
{
    const ComponentLibrary* store = ComponentLibrary::shared();
    if (m_properties->isDisabled) {
        m_look.borderColor = store->getComponentColorFromKey("colorBorder/3-default");
        m_look.background = store->getComponentColorFromKey("comp-field/colorFill-dis");
    } else {
        m_look.borderColor = m_properties->propertyInfo->borderColor_nor;
        m_look.background = store->getComponentColorFromKey("comp-field/colorFill-nor");
    }
}

void ComponentCPosition::updateItemsState()
{
    for (ComponentCPositionItem* item : items()) {
        // Both coordinates must match, so a selection of -1, -1 fits no cell and leaves the grid
        // unselected.
        const bool selected = item->row == m_properties->selRow && item->column == m_properties->selColumn;
        item->state = selected ? ComponentState::pressed : ComponentState::normal;
        item->isDisabled = m_properties->isDisabled;
        item->reloadData();
        item->refresh();
    }
}

void ComponentCPosition::reloadData()
{
    updateBorderAndBackground();
    updateItemsState();
    repaint();
}

void ComponentCPosition::setString(const QString& text, int row, int column)
{
    for (ComponentCPositionItem* item : items()) {
        if (item->row == row && item->column == column) {
            item->setInfoString(text);
            return;
        }
    }
}

void ComponentCPosition::componentCPositionItemDidChoose(ComponentCPositionItem* chosen)
{
    for (ComponentCPositionItem* item : items()) {
        if (item == chosen)
            continue;
        item->state = ComponentState::normal;
        item->refresh();
    }
    if (m_properties->isDisabled)
        return;
    // The record is updated before the report, so a receiver reading it sees the new choice, and
    // mouseUp later repeats the same pair.
    m_properties->selRow = chosen->row;
    m_properties->selColumn = chosen->column;
    if (auto* receiver = dynamic_cast<ComponentCPositionDelegate*>(delegate.data()))
        receiver->componentCPositionDidChoose(this, chosen->row, chosen->column);
}

void ComponentCPosition::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->isDisabled)
        return;
    // Reports what the record holds, not the cell under the pointer; with nothing chosen yet that
    // is the record's initial pair.
    if (auto* receiver = dynamic_cast<ComponentCPositionDelegate*>(delegate.data()))
        receiver->componentCPositionDidChoose(this, m_properties->selRow, m_properties->selColumn);
}

void ComponentCPosition::mousePressEvent(QMouseEvent* event)
{
    ComponentBaseXibView::mousePressEvent(event);
    // Ignoring comes after the base class call so that it has the last word, and the press travels
    // on to the parent widget.
    event->ignore();
}

void ComponentCPosition::mouseReleaseEvent(QMouseEvent* event)
{
    ComponentBaseXibView::mouseReleaseEvent(event);
    // A card around the grid sees the release as well.
    event->ignore();
}

QList<QLineF> ComponentCPosition::gridLines() const
{
    QList<QLineF> lines;
    if (rows() == 0 || columns() == 0)
        return lines;
    const qreal bw = m_properties->propertyInfo->borderWidth;
    const qreal w = width(), h = height();
    // Measured from the bottom edge, as the cells are.
    for (int i = 1; i < rows(); ++i) {
        // Lines lie only between cells, so 3 rows give 2. At height 100 with border 1 they are at
        // y = 66.33 and 32.67.
        const qreal y = h - (m_itemHeight + bw) * i;
        lines.append(QLineF(0, y, w, y));
    }
    for (int j = 1; j < columns(); ++j) {
        const qreal x = (m_itemWidth + bw) * j;
        lines.append(QLineF(x, 0, x, h));
    }
    return lines;
}

bool ComponentCPosition::dashedLines() const { return m_properties->dash; }

void ComponentCPosition::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal bw = m_look.borderWidth;
    // A stroke is centred on its path, so the frame is inset by half the border; otherwise its
    // outer half would be cut off at the view's edge.
    const QRectF frame = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath outline;
    outline.addRoundedRect(frame, m_look.cornerRadius, m_look.cornerRadius);
    painter.fillPath(outline, m_look.background);
    if (bw > 0)
        painter.strokePath(outline, QPen(m_look.borderColor, bw));
    // Without a border there are no inner lines either, and the dash pattern below never divides
    // by zero.
    if (bw <= 0)
        return;
    const QColor stroke = m_properties->isDisabled
                              ? ComponentLibrary::shared()->getComponentColorFromKey("colorBorder/3-default")
                              : m_properties->propertyInfo->borderColor_nor;
    // Flat caps keep the dashes at their set length; square ones would reach into the gaps.
    QPen pen(stroke, bw, Qt::SolidLine, Qt::FlatCap);
    // With border 2 the pattern is 1.5 and 1.5, which comes out as 3 pixels on and 3 off.
    if (m_properties->dash)
        pen.setDashPattern({3 / bw, 3 / bw});  // Qt measures dashes in line widths
    painter.setPen(pen);
    for (const QLineF& line : gridLines())
        painter.drawLine(line);
}

void ComponentCPosition::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // The container keeps covering the whole view, so cell coordinates equal view coordinates. The
    // cell sizes are not recalculated here, so the grid lines keep their pitch too.
    contendBox->setGeometry(rect());
    placeItems();
}
