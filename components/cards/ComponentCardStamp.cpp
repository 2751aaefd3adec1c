/*
 * Shows one image on a selectable card and keeps the card's look in step with the mouse. A record
 * given to setProperties is styled by the library, then setupUI shows the image and refreshUI
 * applies the state. The mouse handlers write the state into that shared record, so the owner sees
 * every change too. A press changes the state and the release reports it.
 */
#include "ComponentCardStamp.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QPixmap>

ComponentCardStampProperty::ComponentCardStampProperty(ComponentState state, std::optional<QImage> icon)
    : state(state), icon(std::move(icon)), propertyInfo(std::make_shared<CardStampPropertyInfo>())
{
}

void ComponentLibrary::configCardStampComponent(ComponentCardStampProperty& properties) const
{
    fillSelectableCardStyle(*this, *properties.propertyInfo);
}

ComponentCardStamp::ComponentCardStamp(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentCardStampProperty>(ComponentState::normal, std::nullopt)),
      m_marks(contentView, true, true)
{
    contendBox = new InputBox(contentView);
    // m_marks was built in the initializer list, so its views already exist; the box has to go
    // beneath them.
    contendBox->lower();
    iconImage = new QLabel(contentView);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->stackUnder(m_marks.checkBoxView);
    checkBoxView = m_marks.checkBoxView;
    editButton = m_marks.editButton;
    deleteButton = m_marks.deleteButton;
}

void ComponentCardStamp::setProperties(std::shared_ptr<ComponentCardStampProperty> properties)
{
    // A null record is ignored, which lets the other methods use m_properties without a check.
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configCardStampComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCardStamp::uiThemeChanged() { setProperties(m_properties); }

void ComponentCardStamp::setupUI()
{
    showCardImage(iconImage, m_properties->icon);
}

void ComponentCardStamp::refreshUI()
{
    applyCardState(contendBox, *m_properties->propertyInfo, m_properties->state);
    m_marks.show(m_properties->state);
}

void ComponentCardStamp::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCardStamp::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Pressed outranks hover, so a selected card keeps its look while the pointer passes over it.
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCardStamp::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCardStamp::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    // Changed on the press, so the callback run by mouseUp already reads the new state.
    m_properties->state = clickedCardState(m_properties->state);
    refreshUI();
}

void ComponentCardStamp::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_target && m_action)
        m_action(this);
}

void ComponentCardStamp::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(rect());
    // An inset of 12 on each side: a 100 by 80 card gives the image 76 by 56.
    iconImage->setGeometry(rect().adjusted(12, 12, -12, -12));
    m_marks.place(width());
    setupUI();
}
