/*
 * Draws a square icon button whose background follows the state in its record. setProperties()
 * stores and styles the record, then sets the icon through setupUI() and the box through
 * refreshUI(). Pointer entry and exit change the state and repaint the box alone. A release just
 * calls the action, leaving it to the owner to mark the item pressed.
 */
#include "ComponentSideBarItem.h"

#include "NavigationParts.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kIconSide = 20;
}

ComponentSideBarItemProperty::ComponentSideBarItemProperty(ComponentState state, std::optional<QImage> icon)
    : state(state), icon(std::move(icon)), propertyInfo(std::make_shared<SidebarItemPropertyInfo>())
{
}

void ComponentLibrary::configSidebarItemComponent(ComponentSideBarItemProperty& properties) const
{
    SidebarItemPropertyInfo& info = *properties.propertyInfo;
    info.borderWidth = 0;
    info.cornerRadius = 0;
    // The normal fill and the three border colours are all clear, so an item at rest shows nothing
    // but its icon.
    info.borderColor_nor = info.borderColor_hov = info.borderColor_active = info.color_nor =
        ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    // Painted for the pressed state, as refreshUI() maps it.
    info.color_active = getComponentColorFromKey("colorFill/pres-opacity");
    info.viewWidth = 44;
    info.viewHeight = 44;
}

ComponentSideBarItem::ComponentSideBarItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentSideBarItemProperty>(ComponentState::normal, std::nullopt))
{
    contendBox = new InputBox(contentView);
    iconImage = new NavImageView(contentView);
}

void ComponentSideBarItem::setProperties(std::shared_ptr<ComponentSideBarItemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configSidebarItemComponent(*m_properties);
    setupUI();
    refreshUI();
}

// Passes the current record back in, so the same object is styled again with the new theme's
// colours and keeps its state and icon.
void ComponentSideBarItem::uiThemeChanged() { setProperties(m_properties); }

// Sets the icon alone; colours belong to refreshUI(), so a hover change does not touch the image.
void ComponentSideBarItem::setupUI() { iconImage->setImage(m_properties->icon); }

void ComponentSideBarItem::refreshUI()
{
    const SidebarItemPropertyInfo& info = *m_properties->propertyInfo;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    contendBox->borderColor = info.borderColor_nor;
    switch (m_properties->state) {
    case ComponentState::normal: contendBox->fillColor = info.color_nor; break;
    case ComponentState::hover: contendBox->fillColor = info.color_hov; break;
    case ComponentState::pressed: contendBox->fillColor = info.color_active; break;
    }
    contendBox->update();
}

void ComponentSideBarItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(contentView->rect());
    // In a 44 wide item the icon starts at (44 - 20) / 2 = 12.
    iconImage->setGeometry(QRectF((width() - kIconSide) / 2, (height() - kIconSide) / 2, kIconSide, kIconSide).toRect());
}

void ComponentSideBarItem::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentSideBarItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Nothing in this class leaves the pressed state. Whoever set it has to put another state in
    // the record and call refreshUI().
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentSideBarItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentSideBarItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // Once the target has been destroyed m_target is null and the action is skipped.
    if (m_target && m_action)
        m_action(this);
}
