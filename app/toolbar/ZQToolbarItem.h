#pragma once

#include "toolbar/ZQPDFToolbarManager.h"

#include <QEvent>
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

// Lays a toolbar's views out again whenever the view it watches is resized or shown.
class ZQToolbarLayoutWatcher : public QObject {
public:
    ZQToolbarLayoutWatcher(QObject* parent, std::function<void()> onLayout)
        : QObject(parent), m_onLayout(std::move(onLayout))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_onLayout();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onLayout;
};
