#include "ComponentNavBarItem.h"

#include "NavigationParts.h"
#include "base/ImageTinting.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kIconSide = 20;
constexpr qreal kIconLeft = 8;
}  // namespace

ComponentNavbarItemProperty::ComponentNavbarItemProperty(ComponentState state, std::optional<QString> text,
                                                         std::optional<QImage> iconImage,
                                                         std::optional<QImage> icon_hov_Image,
                                                         std::optional<QImage> icon_Press_Image, bool keepState,
                                                         bool isDisabled)
    : state(state), text(std::move(text)), iconImage(std::move(iconImage)), icon_hov_Image(std::move(icon_hov_Image)),
      icon_Press_Image(std::move(icon_Press_Image)), keepState(keepState), isDisabled(isDisabled),
      propertyInfo(std::make_shared<NavbarItemPropertyInfo>())
{
}

void ComponentLibrary::configNavbarItemComponent(ComponentNavbarItemProperty& properties) const
{
    NavbarItemPropertyInfo& info = *properties.propertyInfo;
    info.borderWidth = 0;
    info.borderColor_nor = ComponentPropertyInfo::clearColor();
    if (auto radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-active");
    info.textFont = getFontFromKey("mac/body-s-regular");
    info.textColor = getComponentColorFromKey("colorText/1");
    info.textColor_hov = getComponentColorFromKey("colorPrimary/text");
    info.textColor_Active = getComponentColorFromKey("colorPrimary/textLight");
}

ComponentNavBarItem::ComponentNavBarItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentNavbarItemProperty>(ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, std::nullopt, true, false))
{
    contendBox = new InputBox(contentView);
    iconImage = new NavImageView(contentView);
    iconImage->hide();
    titleLabel = new ComponentTextLabel(contentView);
}

void ComponentNavBarItem::setProperties(std::shared_ptr<ComponentNavbarItemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configNavbarItemComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentNavBarItem::uiThemeChanged() { setProperties(m_properties); }

void ComponentNavBarItem::setupUI()
{
    titleLabel->setLineBreakMode(labelLineBreakMode.value_or(LineBreakMode::byTruncatingTail));
    iconImage->hide();
    labelLeftConst = 8;
    if (m_properties->iconImage) {
        iconImage->show();
        labelLeftConst = 36;
    }
    titleLabel->setStringValue(m_properties->text.value_or(QString()));
    placeParts();
}

void ComponentNavBarItem::refreshUI()
{
    const ComponentNavbarItemProperty& p = *m_properties;
    const NavbarItemPropertyInfo& info = *p.propertyInfo;
    ComponentLibrary* library = ComponentLibrary::shared();
    if (p.iconImage) {
        std::optional<QImage> icon = p.iconImage;
        if (p.state == ComponentState::pressed)
            icon = p.icon_Press_Image ? p.icon_Press_Image
                                      : filled(*p.iconImage, library->getComponentColorFromKey("colorPrimary/textLight"));
        else if (p.state == ComponentState::hover)
            icon = p.icon_hov_Image ? p.icon_hov_Image
                                    : filled(*p.iconImage, library->getComponentColorFromKey("colorPrimary/text"));
        iconImage->setImage(icon);
    }
    QColor fill = info.color_nor, text = info.textColor;
    QFont font = info.textFont;
    if (p.state == ComponentState::hover) {
        fill = info.color_hov;
        text = info.textColor_hov;
    } else if (p.state == ComponentState::pressed) {
        fill = info.color_active;
        text = info.textColor_Active;
        font = library->getFontFromKey("mac/body-s-medium");
    }
    contendBox->fillColor = fill;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    contendBox->borderColor = info.borderColor_nor;
    contendBox->update();
    titleLabel->setTextColor(text);
    titleLabel->setLabelFont(font);
}

void ComponentNavBarItem::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentNavBarItem::placeParts()
{
    const qreal h = height();
    contendBox->setGeometry(contentView->rect());
    iconImage->setGeometry(QRectF(kIconLeft, (h - kIconSide) / 2, kIconSide, kIconSide).toRect());
    titleLabel->setGeometry(QRectF(labelLeftConst, (h - 20) / 2, qMax<qreal>(0, width() - labelLeftConst - 8), 20).toRect());
}

void ComponentNavBarItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentNavBarItem::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentNavBarItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->isDisabled)
        return;
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentNavBarItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->isDisabled)
        return;
    if (m_properties->state != ComponentState::pressed || !m_properties->keepState)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentNavBarItem::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (m_properties->isDisabled || !hasTarget())
        return;
    m_properties->state = ComponentState::pressed;
    refreshUI();
}

void ComponentNavBarItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->isDisabled || !hasTarget())
        return;
    m_action(this);
}
