/*
 * Draws one icon button from a shared record and reports releases on it. Storing a record has the
 * library fill in its style, after which setupUI() paints the box and icon from it. Pointer entry
 * and exit write the state into that same record and paint again. An owner that holds the record
 * can change it directly, but has to call setupUI() or reloadData() before the change shows.
 */
#include "ComponentPaginationItem.h"

#include "NavigationParts.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kIconSide = 16;
}

ComponentPaginationItemProperty::ComponentPaginationItemProperty(PaginationType type, ComponentState state,
                                                                 bool isDisabled, std::optional<QImage> iconImage_nor,
                                                                 std::optional<QImage> iconImage_hov,
                                                                 std::optional<QImage> iconImage_dis)
    : type(type), state(state), isDisabled(isDisabled), iconImage_nor(std::move(iconImage_nor)),
      iconImage_hov(std::move(iconImage_hov)), iconImage_dis(std::move(iconImage_dis)),
      propertyInfo(std::make_shared<PaginationItemPropertyInfo>())
{
}

// Writes into the record's existing propertyInfo, so a colour or size set there by hand lasts
// until the next setProperties(), configProperty() or theme change.
void ComponentLibrary::configPaginationItemComponent(ComponentPaginationItemProperty& properties) const
{
    PaginationItemPropertyInfo& info = *properties.propertyInfo;
    info.viewWidth = 24;
    info.viewHeight = 24;
    info.borderWidth = 0;
    info.cornerRadius = numberFromKey("radius/xs").value_or(4);
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    info.color_dis = ComponentPropertyInfo::clearColor();
}

ComponentPaginationItem::ComponentPaginationItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentPaginationItemProperty>(PaginationType::arrowLeft, ComponentState::normal,
                                                                     false, std::nullopt, std::nullopt, std::nullopt))
{
    contendBox = new InputBox(contentView);
    iconImage = new NavImageView(contentView);
}

QString ComponentPaginationItem::imageBase(PaginationType type, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (type) {
    case PaginationType::arrowLeft: return rtl ? "arrow_right" : "arrow_left";
    case PaginationType::arrowRight: return rtl ? "arrow_left" : "arrow_right";
    case PaginationType::dbArrowLeft: return "dbArrow_left";
    case PaginationType::dbArrowRight: return "dbArrow_right";
    case PaginationType::more: return "typemore";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return QString();
}

void ComponentPaginationItem::setProperties(std::shared_ptr<ComponentPaginationItemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    // The style has to be resolved before setupUI(), which just reads the colours already stored
    // in propertyInfo.
    ComponentLibrary::shared()->configPaginationItemComponent(*m_properties);
    setupUI();
}

void ComponentPaginationItem::configProperty(bool)
{
    ComponentLibrary::shared()->configPaginationItemComponent(*m_properties);
    setupUI();
}

void ComponentPaginationItem::uiThemeChanged() { configProperty(false); }

void ComponentPaginationItem::setupUI()
{
    const ComponentPaginationItemProperty& p = *m_properties;
    const PaginationItemPropertyInfo& info = *p.propertyInfo;
    ComponentLibrary* library = ComponentLibrary::shared();
    contendBox->borderWidth = info.borderWidth;
    contendBox->borderColor = ComponentPropertyInfo::clearColor();
    const QString base = imageBase(p.type, layoutDirection());
    // A caller's normal icon also stands in for a missing hover or disabled one, so a custom icon
    // does not turn into a library one under the pointer. With no icons given, arrowLeft in a
    // left-to-right layout loads arrow_left_nor, arrow_left_hov and arrow_left_dis.
    const std::optional<QImage> normal = p.iconImage_nor ? p.iconImage_nor : library->image(base + "_nor");
    const std::optional<QImage> hover =
        p.iconImage_hov ? p.iconImage_hov : p.iconImage_nor ? p.iconImage_nor : library->image(base + "_hov");
    const std::optional<QImage> disabled =
        p.iconImage_dis ? p.iconImage_dis : p.iconImage_nor ? p.iconImage_nor : library->image(base + "_dis");
    contendBox->cornerRadius = info.cornerRadius;
    if (p.state == ComponentState::hover) {
        // When no image is found the previous icon stays in place, and just the fill changes.
        if (hover)
            iconImage->setImage(hover);
        contendBox->fillColor = info.color_hov;
    } else if (p.state == ComponentState::normal) {
        if (normal)
            iconImage->setImage(normal);
        contendBox->fillColor = info.color_nor;
    }
    // Applied last so that the disabled look replaces the hover or normal one chosen above,
    // whatever the state says.
    if (p.isDisabled) {
        if (disabled)
            iconImage->setImage(disabled);
        contendBox->fillColor = info.color_dis;
    }
    contendBox->update();
}

void ComponentPaginationItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(contentView->rect());
    // Centres the icon: at the styled width of 24 it starts at (24 - 16) / 2 = 4 from the left.
    iconImage->setGeometry(QRectF((width() - kIconSide) / 2, (height() - kIconSide) / 2, kIconSide, kIconSide).toRect());
}

void ComponentPaginationItem::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentPaginationItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->isDisabled)
        return;
    // The record is shared, so an owner holding it sees the hover state as well.
    m_properties->state = ComponentState::hover;
    setupUI();
}

void ComponentPaginationItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->isDisabled)
        return;
    m_properties->state = ComponentState::normal;
    setupUI();
}

void ComponentPaginationItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->isDisabled)
        return;
    // m_target turns null when the target is destroyed, which keeps an action that captured it
    // from running afterwards.
    if (m_target && m_action)
        m_action(this);
}
