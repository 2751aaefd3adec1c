#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class InputBox;
class NavImageView;

// The style class of the sidebar item and of the sidebar page turner.
class SidebarItemPropertyInfo : public ComponentPropertyInfo {};

class ComponentSideBarItemProperty {
public:
    ComponentSideBarItemProperty(ComponentState state, std::optional<QImage> icon);

    ComponentState state;
    std::optional<QImage> icon;
    std::shared_ptr<SidebarItemPropertyInfo> propertyInfo;
};

// An icon button of the document's left strip, 44 by 44. Hover follows the pointer; pressed is
// set only by the owner (the item of the open pane) and survives entry and exit.
class ComponentSideBarItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentSideBarItem*)>;

    explicit ComponentSideBarItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    NavImageView* iconImage = nullptr;

    std::shared_ptr<ComponentSideBarItemProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSideBarItemProperty> properties);
    void uiThemeChanged() override;
    void setupUI();
    void refreshUI();
    void reloadData() { refreshUI(); }
    void setTarget(QObject* target, Action action);

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentSideBarItemProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
