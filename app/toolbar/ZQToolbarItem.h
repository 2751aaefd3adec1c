#pragma once

#include "toolbar/ZQPDFToolbarManager.h"

#include <QEvent>
#include <QList>
#include <QObject>

#include <functional>

// The identifier a toolbar record carries: buttons, drop-downs, menu entries and tabs; empty for
// every other record.
inline QString toolbarItemIdentifier(const ZQToolbarItem& item)
{
    if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
        return button->identifier;
    if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item))
        return tool->identifier;
    if (const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item))
        return entry->identifier;
    if (const auto tab = std::dynamic_pointer_cast<ComponentTabsProperty>(item))
        return tab->identifier;
    return {};
}

// Runs its action whenever the object it watches gets an event of one of its types.
class ZQToolbarEventWatcher : public QObject {
public:
    ZQToolbarEventWatcher(QObject* parent, QList<QEvent::Type> types, std::function<void()> action)
        : QObject(parent), m_types(std::move(types)), m_action(std::move(action))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_types.contains(event->type()))
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QEvent::Type> m_types;
    std::function<void()> m_action;
};

// Lays a toolbar's views out again whenever the view it watches is resized or shown.
class ZQToolbarLayoutWatcher : public ZQToolbarEventWatcher {
public:
    ZQToolbarLayoutWatcher(QObject* parent, std::function<void()> onLayout)
        : ZQToolbarEventWatcher(parent, {QEvent::Resize, QEvent::Show}, std::move(onLayout))
    {
    }
};
