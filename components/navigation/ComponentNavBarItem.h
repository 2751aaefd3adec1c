#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"

#include <QImage>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class InputBox;
class NavImageView;

class NavbarItemPropertyInfo : public ComponentPropertyInfo {};

class ComponentNavbarItemProperty {
public:
    ComponentNavbarItemProperty(ComponentState state, std::optional<QString> text, std::optional<QImage> iconImage,
                                std::optional<QImage> icon_hov_Image, std::optional<QImage> icon_Press_Image,
                                bool keepState, bool isDisabled);

    ComponentState state;
    std::optional<QString> text;
    std::optional<QImage> iconImage;
    std::optional<QImage> icon_hov_Image;
    std::optional<QImage> icon_Press_Image;
    // A pressed item stays pressed when the pointer leaves it.
    bool keepState;
    bool isDisabled;
    std::shared_ptr<NavbarItemPropertyInfo> propertyInfo;
};

// One entry of a navigation bar: an optional icon and a title on a rounded box whose fill,
// colours, font and icon follow the mouse state. Pressed marks the chosen entry while
// `keepState` holds. Reports clicks to its target.
class ComponentNavBarItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentNavBarItem*)>;

    explicit ComponentNavBarItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    NavImageView* iconImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    qreal labelLeftConst = 8;
    // Free for the owner; never read here.
    QVariant customData;
    std::optional<LineBreakMode> labelLineBreakMode;

    std::shared_ptr<ComponentNavbarItemProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentNavbarItemProperty> properties);
    void uiThemeChanged() override;
    void setupUI();
    void refreshUI();
    void reloadData();
    void setTarget(QObject* target, Action action);

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();
    bool hasTarget() const { return m_target && m_action; }

    std::shared_ptr<ComponentNavbarItemProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
