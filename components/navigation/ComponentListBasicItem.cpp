#include "ComponentListBasicItem.h"

#include "NavigationParts.h"
#include "base/ComponentTextLabel.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

namespace {
constexpr qreal kIconSide = 16;
}

ComponentListBasicItemProperty::ComponentListBasicItemProperty(ComponentSize size, ComponentState state, QString text,
                                                               std::optional<QImage> leftIcon,
                                                               std::optional<QImage> rightIcon, bool showSort,
                                                               bool isDisable)
    : size(size), state(state), text(std::move(text)), leftIcon(std::move(leftIcon)), rightIcon(std::move(rightIcon)),
      showSort(showSort), isDisable(isDisable), propertyInfo(std::make_shared<ListBasicItemPropertyInfo>())
{
}

void ComponentLibrary::configListBasicItemComponent(ComponentListBasicItemProperty& properties) const
{
    ListBasicItemPropertyInfo& info = *properties.propertyInfo;
    info.borderWidth = 0;
    if (auto radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-opacity-dark");
    info.color_dis = ComponentPropertyInfo::clearColor();
    info.borderColor_editing = getComponentColorFromKey("colorPrimary/border1");
    info.color_editing = getComponentColorFromKey("colorFill/hight");
    info.textColor = getComponentColorFromKey("colorText/2");
    info.textColor_dis = getComponentColorFromKey("colorText/4");
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    info.viewHeight = 32;
}

ComponentListBasicItem::ComponentListBasicItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentListBasicItemProperty>(ComponentSize::m, ComponentState::normal, QString(),
                                                                    std::nullopt, std::nullopt, false, false))
{
    contendBox = new InputBox(contentView);
    sortIconView = new NavImageView(contentView);
    sortIconView->setImage(ComponentLibrary::shared()->image("list_sort"));
    leftIconView = new NavImageView(contentView);
    rightIconView = new NavImageView(contentView);
    inputLabel = new ComponentTextLabel(contentView);
    inputField = new RowTextEditor(contentView);
    inputField->onEnd = [this] { textFieldDidEndEditingNotification(); };
    inputField->onBegun = [this] { refreshUI(); };
    setUp();
    refreshUI();
}

void ComponentListBasicItem::setUp()
{
    // The row restyles only when its record is given again.
    stopObservingAppearance();
    inputField->hide();
    inputLabel->show();
}

void ComponentListBasicItem::setProperties(std::shared_ptr<ComponentListBasicItemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configListBasicItemComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentListBasicItem::setupUI()
{
    inputField->setText(m_properties->text);
    inputLabel->setStringValue(m_properties->text);
    inputField->cancel();
    inputField->hide();
    inputLabel->show();
}

void ComponentListBasicItem::refreshUI()
{
    const ComponentListBasicItemProperty& p = *m_properties;
    const ListBasicItemPropertyInfo& info = *p.propertyInfo;
    contendBox->borderWidth = info.borderWidth;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderColor = info.borderColor_nor;
    QColor fill = ComponentPropertyInfo::clearColor();
    switch (p.state) {
    case ComponentState::pressed: fill = info.color_active; break;
    case ComponentState::hover: fill = info.color_hov; break;
    case ComponentState::normal: fill = info.color_nor; break;
    default: break;
    }
    if (p.isDisable)
        fill = info.color_dis;
    contendBox->fillColor = fill;
    if (inputField->isEditing()) {
        contendBox->borderWidth = info.borderWidth_editing;
        contendBox->borderColor = info.borderColor_editing;
        contendBox->fillColor = info.color_editing;
    }
    contendBox->update();
    sortIconView->setVisible(p.showSort);
    leftIconView->setVisible(p.leftIcon.has_value());
    leftIconView->setImage(p.leftIcon);
    rightIconView->setVisible(p.rightIcon.has_value());
    rightIconView->setImage(p.rightIcon);
    const QColor text = p.isDisable ? info.textColor_dis : info.textColor;
    inputLabel->setTextColor(text);
    inputLabel->setLabelFont(info.textFont);
    setFieldColors(inputField, text, std::nullopt);
    inputField->setFont(info.textFont);
    leftIconLeftConst = p.showSort ? 26 : 8;
    fieldLeftConst = p.leftIcon ? leftIconLeftConst + 24 : leftIconLeftConst;
    fieldRightConst = p.rightIcon ? 32 : 8;
    placeParts();
}

void ComponentListBasicItem::placeParts()
{
    const qreal h = height(), w = width();
    const qreal iconTop = (h - kIconSide) / 2;
    contendBox->setGeometry(contentView->rect());
    sortIconView->setGeometry(QRectF(8, iconTop, kIconSide, kIconSide).toRect());
    leftIconView->setGeometry(QRectF(leftIconLeftConst, iconTop, kIconSide, kIconSide).toRect());
    rightIconView->setGeometry(QRectF(w - rightIconRightConst - kIconSide, iconTop, kIconSide, kIconSide).toRect());
    const QRect text = QRectF(fieldLeftConst, (h - 20) / 2, qMax<qreal>(0, w - fieldLeftConst - fieldRightConst), 20)
                           .toRect();
    inputLabel->setGeometry(text);
    inputField->setGeometry(text);
}

void ComponentListBasicItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentListBasicItem::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentListBasicItem::textFieldDidEndEditingNotification()
{
    inputField->hide();
    inputLabel->show();
    if (!inputField->text().isEmpty())
        m_properties->text = inputField->text();
    setupUI();
    refreshUI();
}

void ComponentListBasicItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentListBasicItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentListBasicItem::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    m_clickCount = clickCountOf(event);
    m_properties->state =
        m_properties->state == ComponentState::pressed ? ComponentState::hover : ComponentState::pressed;
    refreshUI();
}

void ComponentListBasicItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->isDisable)
        return;
    const QPoint at = event->position().toPoint();
    if (!inputField->geometry().contains(at) && !inputLabel->geometry().contains(at)) {
        inputField->finish();
        clearFirstResponder(this);
        return;
    }
    if (m_clickCount != 2)
        return;
    inputLabel->hide();
    inputField->begin();
}
