/*
 * Shows an icon in a box with a caption below it and reports a left click to a target.
 * setProperties() stores a record and has the theme library fill it; setupUI() then applies sizes
 * and caption, and refreshUI() the colors and the icon. That order matters, because the icon is
 * scaled to the width chosen in setupUI(). The record is shared with the caller, so hovering
 * writes into the caller's object, and after editing it the caller needs reloadData() to show the
 * change.
 */
#include "ComponentCSelector.h"

#include "CardParts.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

ComponentCSelector::ComponentCSelector(QWidget* parent) : ComponentBaseXibView(parent)
{
    iconBox = new InputBox(contentView);
    iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImage = new QLabel(iconBox);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    infoLabel = new QLabel(contentView);
    infoLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    infoLabel->hide();
    // A default record keeps m_properties non-null, since the handlers dereference it without a
    // check.
    m_properties = std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true,
                                                                std::nullopt, std::nullopt, std::nullopt, QString());
}

void ComponentCSelector::setProperties(std::shared_ptr<ComponentCSelectorProperty> properties)
{
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configCSelectorComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCSelector::setBoxWidth(qreal width)
{
    // boxWidth() returns m_boxWidth, which is 32 before any call. Placement goes by m_boxWidthSet
    // instead, so until then the box can be wider than boxWidth() says.
    m_boxWidth = width;
    m_boxWidthSet = width;
    placeParts();
}

void ComponentCSelector::setupUI()
{
    const bool small = m_properties->size == ComponentSize::s;
    iconImgWidthConst = small ? 16 : 20;
    boxHeightConst = small ? 24 : 32;
    const std::optional<QString>& text = m_properties->text;
    if (text && !text->isEmpty()) {
        infoLabel->setText(*text);
        infoLabel->setFont(m_properties->propertyInfo->textFont);
        infoLabel->show();
    } else {
        infoLabel->hide();
    }
    placeParts();
}

void ComponentCSelector::refreshUI()
{
    const ComponentCSelectorProperty& p = *m_properties;
    const CSelectorPropertyInfo& info = *p.propertyInfo;
    // Only the hover state shows the hover icon.
    const std::optional<QImage> icon =
        p.state == ComponentState::hover && p.icon_hov_Image ? p.icon_hov_Image : p.iconImage;
    applyPickerStateLook(iconBox, info, p.state);
    iconBox->cornerRadius = info.cornerRadius;
    const int side = int(iconImgWidthConst);
    iconImage->setPixmap(icon ? QPixmap::fromImage(icon->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                              : QPixmap());
    iconBox->update();
}

void ComponentCSelector::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCSelector::uiThemeChanged()
{
    ComponentLibrary::shared()->configCSelectorComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCSelector::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCSelector::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCSelector::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not travel on to the parent, and Qt sends the matching release here.
    event->accept();
}

void ComponentCSelector::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The release arrives even when the pointer has left the widget meanwhile; letting go outside
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        mouseUpAction();
}

void ComponentCSelector::mouseUpAction()
{
    // The target serves only as a life guard for the action: once it is destroyed, the action is
    // skipped.
    if (m_target && m_action)
        m_action(this);
}

void ComponentCSelector::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentCSelector::placeParts()
{
    const QRect bounds = contentView->rect();
    // Until the owner sets a box width the box spans the view, as the layout made it.
    const int width = m_boxWidthSet ? int(*m_boxWidthSet) : bounds.width();
    const int height = int(boxHeightConst);
    // In a view 60 wide with a box width of 32 the box starts at x 14. At size m it is 32 high,
    // the icon of 20 sits at 6, 6 inside it, and the caption starts at y 36.
    iconBox->setGeometry((bounds.width() - width) / 2, 0, width, height);
    const int side = int(iconImgWidthConst);
    iconImage->setGeometry((width - side) / 2, (height - side) / 2, side, side);
    infoLabel->setGeometry(0, height + 4, bounds.width(), std::max(0, bounds.height() - height - 4));
}
