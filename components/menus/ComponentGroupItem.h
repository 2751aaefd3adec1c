#pragma once

#include "ComponentMenuItem.h"

#include <QWidget>

#include <functional>

// One row of a pop-up list: hosts a row view, hands its clicks, mouse reports and footer-button
// use to the list. The list reuses rows: each time it hands one out it gives it an entry.
class ComponentGroupItem : public QWidget {
    Q_OBJECT
public:
    using ClickHandle = std::function<void(ComponentGroupItem*)>;
    using MouseHandle = std::function<void(ComponentGroupItem*, ComponentMouseState)>;
    using ButtonHandle = std::function<void(ComponentGroupItem*, std::shared_ptr<ComponentButtonProperty>)>;

    explicit ComponentGroupItem(QWidget* parent = nullptr);

    // The row's box; the list measures it to place a sub-list next to the row.
    QWidget* contendBox = nullptr;
    ComponentMenuItem* menuItem = nullptr;
    ClickHandle clickHandle;
    MouseHandle mouseHandle;
    ButtonHandle itemButtonHandle;

    std::shared_ptr<ComponentMenuitemProperty> properties() const { return m_properties; }
    // Shows the entry with a freshly resolved style; the row view holds the same record.
    void setUpWithProperties(std::shared_ptr<ComponentMenuitemProperty> properties);
    void menuItemAction(ComponentMenuItem* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentMenuitemProperty> m_properties;
};
