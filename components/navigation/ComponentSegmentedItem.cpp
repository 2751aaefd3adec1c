/*
 * Shows one record as a filled box with an icon, a title or both, centred. setupUI() takes the
 * colours, images and text from the record and measures the title, then updateUI() places the
 * parts from those measurements, which is why a resize needs just the second step. A release marks
 * the record active, queues a repaint and calls the action.
 */
#include "ComponentSegmentedItem.h"

#include "NavigationParts.h"
#include "base/ComponentTextLabel.h"
#include "inputs/InputParts.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

ComponentSegmentedItem::ComponentSegmentedItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentSegmentedProperty>(ComponentSize::m, false, std::nullopt, std::nullopt,
                                                                std::nullopt, std::nullopt))
{
    contendBox = new InputBox(contentView);
    iconImage = new NavImageView(contentView);
    infoLabel = new ComponentTextLabel(contentView);
    iconImage->hide();
    infoLabel->hide();
}

void ComponentSegmentedItem::setProperties(std::shared_ptr<ComponentSegmentedProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configSegmentedComponent(*m_properties);
    setupUI();
}

void ComponentSegmentedItem::setupUI()
{
    const ComponentSegmentedProperty& p = *m_properties;
    const SegmentedPropertyInfo& info = *p.propertyInfo;
    contendBox->borderWidth = info.borderWidth;
    contendBox->cornerRadius = info.cornerRadius;
    std::optional<QImage> icon = p.iconImage;
    if (p.active) {
        contendBox->fillColor = info.color_active;
        // Without an icon of its own for the active state, the segment keeps the normal one and
        // just the fill changes.
        if (p.iconImage_active)
            icon = p.iconImage_active;
    } else {
        contendBox->fillColor = info.color_nor;
    }
    contendBox->update();
    iconImage->setImage(icon);
    // The title keeps the label colour of the desktop's appearance, not the resolved one.
    infoLabel->setTextColor(ComponentAppearance::isDark() ? QColor::fromRgbF(1, 1, 1, 0.85)
                                                          : QColor::fromRgbF(0, 0, 0, 0.85));
    infoLabel->setLabelFont(info.textFont);
    infoLabel->setStringValue(p.title.value_or(QString()));
    // Measured after the font and text are set, because updateUI() centres the title by this
    // width.
    infoLabel->resize(infoLabel->fittingSize().toSize());
    // Has to be set before updateUI(), which uses it both as the icon's side and in the centring.
    iconWidthConst = p.size == ComponentSize::l ? 20 : 16;
    updateUI();
}

void ComponentSegmentedItem::updateUI()
{
    const qreal w = width();
    const bool hasTitle = m_properties->title.has_value();
    const bool hasIcon = m_properties->iconImage.has_value();
    iconImage->hide();
    infoLabel->hide();
    const qreal labelWidth = infoLabel->width();
    if (hasIcon && hasTitle) {
        // The 4 is the space between icon and title. At width 100 with a 16 icon and a 40 wide
        // title, the group is 60: the icon starts at 20, the title at 40, and it ends at 80. A
        // group wider than the segment gets a negative start and sticks out equally on both sides.
        const qreal group = iconWidthConst + labelWidth + 4;
        imageLeftConst = (w - group) * 0.5;
        labelLeftConst = imageLeftConst + iconWidthConst + 4;
        iconImage->show();
        infoLabel->show();
    } else if (hasIcon) {
        imageLeftConst = (w - iconWidthConst) * 0.5;
        iconImage->show();
    } else if (hasTitle) {
        labelLeftConst = (w - labelWidth) * 0.5;
        infoLabel->show();
    }
    contendBox->setGeometry(contentView->rect());
    const qreal side = iconWidthConst;
    iconImage->setGeometry(QRectF(imageLeftConst, (height() - side) / 2, side, side).toRect());
    infoLabel->move(QPointF(labelLeftConst, (height() - infoLabel->height()) / 2).toPoint());
}

void ComponentSegmentedItem::reloadData()
{
    // The segment may be deleted before the queued call runs, for instance when its control
    // rebuilds the row, so the call holds it weakly.
    QPointer<ComponentSegmentedItem> self(this);
    orlo::MainQueue::async([self] {
        if (self)
            self->setupUI();
    });
}

void ComponentSegmentedItem::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentSegmentedItem::uiThemeChanged()
{
    ComponentLibrary::shared()->configSegmentedComponent(*m_properties);
    setupUI();
}

void ComponentSegmentedItem::mouseDown(QMouseEvent* event) { ComponentBaseXibView::mouseDown(event); }

void ComponentSegmentedItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // Set before the action runs, so the control's handler finds this record active while it
    // clears the others. A click on an active segment leaves it active; there is no toggling off.
    m_properties->active = true;
    reloadData();
    if (m_target && m_action)
        m_action(this);
}

void ComponentSegmentedItem::resizeEvent(QResizeEvent* event)
{
    // A new size affects placement alone, so the style and the title's measure are left as they
    // are.
    ComponentBaseXibView::resizeEvent(event);
    updateUI();
}
