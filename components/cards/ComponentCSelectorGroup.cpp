/*
 * Lays out records as segments of equal width inside a painted frame and passes their clicks to a
 * delegate. updateItemProperty() and uiThemeChanged() run refreshData(), which replaces the items,
 * while reloadData() keeps them and shows their records anew. Items and csPropertyArr share the
 * same records, so a state written there appears after reloadData(). Segment geometry is computed
 * in refreshData() alone.
 */
#include "cards/ComponentCSelectorGroup.h"

#include "base/ComponentOutline.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

namespace {

qreal radiusToken()
{
    // A missing or non-numeric token gives 0, hence square corners.
    const auto value = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/xs"));
    return value && value->isDouble() ? value->toDouble() : 0;
}

}  // namespace

ComponentCSelectorGroup::ComponentCSelectorGroup(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendView = new QWidget(contentView);
    resize(96, 28);
}

void ComponentCSelectorGroup::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendView->setGeometry(rect());
}

QList<ComponentCSelectorItem*> ComponentCSelectorGroup::items() const
{
    return contendView->findChildren<ComponentCSelectorItem*>(QString(), Qt::FindDirectChildrenOnly);
}

void ComponentCSelectorGroup::updateItemProperty(const Records& records)
{
    csPropertyArr = records;
    update();
    refreshData();
}

void ComponentCSelectorGroup::reloadData()
{
    if (csPropertyArr.empty())
        return;
    for (ComponentCSelectorItem* item : items())
        item->reloadData();
}

void ComponentCSelectorGroup::refreshData()
{
    if (csPropertyArr.empty())
        return;
    // An item may be rebuilt from inside its own click report: it goes once the event is done.
    for (ComponentCSelectorItem* item : items()) {
        item->hide();
        // Without a parent the old item drops out of items() at once, although it lives on until
        // the event loop deletes it.
        item->setParent(nullptr);
        item->deleteLater();
    }
    const qreal r = radiusToken();
    const int n = int(csPropertyArr.size());
    // At the initial 96 by 28 three records get 32 each, at x 0, 32 and 64, and a height of 27.
    // Each x is computed from i, so rounding does not add up along the row.
    const qreal w = qreal(width()) / n;
    const int h = height() - 1;
    for (int i = 0; i < n; ++i) {
        const auto& record = csPropertyArr[size_t(i)];
        auto* item = new ComponentCSelectorItem(contendView);
        item->setRecord(record);
        if (record) {
            // The theme fill comes before the corners are set, so it cannot overwrite them.
            ComponentLibrary::shared()->configCSelectorComponent(*record);
            if (i == 0)
                record->propertyInfo->cornerRadius_topLeft = record->propertyInfo->cornerRadius_bottomLeft = r;
            if (i == n - 1 && n >= 2)
                record->propertyInfo->cornerRadius_topRight = record->propertyInfo->cornerRadius_bottomRight = r;
        }
        item->setGeometry(QRectF(i * w, 0, w, h).toRect());
        item->reloadData();
        // Naming the group as target protects the captured `this`: the item skips the action once
        // the group is gone.
        item->setTarget(this, [this](ComponentCSelectorItem* sender) { cSelectorItemClicked(sender); });
        item->show();
    }
}

void ComponentCSelectorGroup::cSelectorItemClicked(ComponentCSelectorItem* item)
{
    if (auto* target = dynamic_cast<ComponentCSelectorGroupDelegate*>(delegate.data()))
        target->componentCSelectorGroupDidChoose(this, item);
}

void ComponentCSelectorGroup::uiThemeChanged()
{
    ComponentBaseXibView::uiThemeChanged();
    update();
    refreshData();
}

void ComponentCSelectorGroup::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor fill = library->getComponentColorFromKey(QStringLiteral("comp-field/colorFill-nor"));
    const QColor border = library->getComponentColorFromKey(QStringLiteral("comp-field/colorBorder-nor"));
    const qreal r = radiusToken();
    const QPainterPath path = roundedOutline(QRectF(rect()).adjusted(1, 1, -1, -1), r, r, r, r);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen of 2 is centered on a path inset by 1, so it covers the outer 2 pixels; an opaque
    // fill then hides the inner one and leaves a border of 1.
    painter.strokePath(path, QPen(border, 2));
    painter.fillPath(path, fill);
}
