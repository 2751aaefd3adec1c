#include "ComponentGroupItem.h"

#include <QPointer>

ComponentGroupItem::ComponentGroupItem(QWidget* parent)
    : QWidget(parent),
      m_properties(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                               ComponentState::normal, std::nullopt, std::nullopt,
                                                               std::nullopt, QString(), QString(), QVariant()))
{
    setAttribute(Qt::WA_NoSystemBackground);
    contendBox = new QWidget(this);
    menuItem = new ComponentMenuItem(contendBox);
    menuItem->setTarget(this, [this](ComponentMenuItem* sender) { menuItemAction(sender); });
    QPointer<ComponentGroupItem> self(this);
    menuItem->mouseHandle = [self](ComponentMenuItem*, ComponentMouseState state) {
        if (self && self->mouseHandle)
            self->mouseHandle(self, state);
    };
    menuItem->buttonHandle = [self](ComponentMenuItem*, std::shared_ptr<ComponentButtonProperty> button) {
        if (self && self->itemButtonHandle)
            self->itemButtonHandle(self, std::move(button));
    };
}

void ComponentGroupItem::setUpWithProperties(std::shared_ptr<ComponentMenuitemProperty> properties)
{
    if (!properties)
        return;
    // A row handed to another entry while the pointer was on it leaves no hover look behind.
    if (m_properties != properties && m_properties->state == ComponentState::hover)
        m_properties->state = ComponentState::normal;
    m_properties = properties;
    menuItem->setProperties(std::move(properties));
}

void ComponentGroupItem::menuItemAction(ComponentMenuItem*)
{
    if (clickHandle)
        clickHandle(this);
}

void ComponentGroupItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contendBox->setGeometry(rect());
    menuItem->setGeometry(contendBox->rect());
}
