/*
 * Builds a row of equal segments from a list of records and leaves the clicked one active. A new
 * list leads to a delayed setUp(), which deletes the old segments, then creates and places the new
 * ones. Each segment's action comes back to cSelectorItemClicked(), which clears the other records
 * and tells the delegate. No separate list of segments is kept: items() finds them as direct
 * children of contendBox, so they must stay parented there.
 */
#include "ComponentSegmented.h"

#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

ComponentSegmented::ComponentSegmented(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendBox = new InputBox(contentView);
    // With this attribute set, Qt would pass over the box and its children when delivering mouse
    // events, and the segments are its children.
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void ComponentSegmented::updateItemProperty(const QList<std::shared_ptr<ComponentSegmentedProperty>>& items)
{
    propertyArr = items;
    m_rebuild = std::make_unique<orlo::DelayedTask>(10, [this] { setUp(); });
}

void ComponentSegmented::fillBox()
{
    contendBox->fillColor = ComponentLibrary::shared()->getComponentColorFromKey("colorBg/layout-high");
    contendBox->update();
}

void ComponentSegmented::setUp()
{
    fillBox();
    // Leaving here without records also guarantees that n is at least 1 when it divides the width
    // below.
    if (propertyArr.isEmpty())
        return;
    // items() returns a list of its own, so deleting the children does not disturb the loop.
    for (ComponentSegmentedItem* item : items())
        delete item;
    const int n = int(propertyArr.size());
    qreal p = 0, g = 0, w = 0, x = 0;
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<ComponentSegmentedProperty>& record = propertyArr[i];
        auto* item = new ComponentSegmentedItem(contendBox);
        item->setProperties(record);
        if (record->toolTips)
            item->setToolTip(record->toolTips);
        if (i == 0) {
            p = record->propertyInfo->layout_padding;
            g = record->propertyInfo->layout_gap;
            // With width 204, padding 2, gap 4 and three segments this gives (204 - 4 - 8) / 3 =
            // 64. The segments start at 2, 70 and 138, and the last ends at 202, one padding short
            // of the edge.
            w = (width() - 2 * p - (n - 1) * g) / n;
            const QString radiusKey = record->size == ComponentSize::m ? "radius/s" : "radius/xs";
            if (auto radius = ComponentLibrary::shared()->numberFromKey(radiusKey))
                contendBox->cornerRadius = *radius;
            x = p;
        }
        item->segmentFrame = QRectF(x, p, w, height() - 2 * p);
        item->setGeometry(item->segmentFrame.toRect());
        item->setTagIndex(i);
        item->setTarget(this, [this](ComponentSegmentedItem* clicked) { cSelectorItemClicked(clicked); });
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        item->show();
        // Advances by the unrounded width, so rounding each frame to pixels does not add up along
        // the row.
        x += w + g;
    }
    contendBox->update();
}

QList<ComponentSegmentedItem*> ComponentSegmented::items() const
{
    return contendBox->findChildren<ComponentSegmentedItem*>(QString(), Qt::FindDirectChildrenOnly);
}

void ComponentSegmented::reloadData()
{
    for (ComponentSegmentedItem* item : items())
        item->reloadData();
    fillBox();
}

void ComponentSegmented::uiThemeChanged()
{
    for (ComponentSegmentedItem* item : items()) {
        ComponentLibrary::shared()->configSegmentedComponent(*item->properties());
        item->setupUI();
    }
    reloadData();
}

void ComponentSegmented::cSelectorItemClicked(ComponentSegmentedItem* clicked)
{
    for (ComponentSegmentedItem* item : items()) {
        // Compares records, not widgets. The clicked record was already made active in the
        // segment's mouseUp().
        if (item->properties() == clicked->properties())
            continue;
        item->properties()->active = false;
        item->reloadData();
    }
    // A delegate that is gone or of another type makes the cast null, and the choice is not
    // reported.
    if (auto* target = dynamic_cast<ComponentSegmentedDelegate*>(delegate.data()))
        target->componentSegmentedDidSelected(this, clicked);
}

void ComponentSegmented::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(contentView->rect());
}
