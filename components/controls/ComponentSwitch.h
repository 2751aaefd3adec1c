#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <functional>
#include <memory>

// Uses five inherited colours: color_nor track off, color_active track on, color_dis track off
// and disabled, color_hov track on and disabled, borderColor_nor the knob.
class SwitchPropertyInfo : public ComponentPropertyInfo {};

class ComponentSwitchProperty {
public:
    ComponentSwitchProperty(ComponentSize size, bool open, bool isDisabled, QString identifier);

    ComponentSize size;
    bool open;
    bool isDisabled;
    QString identifier;
    std::shared_ptr<SwitchPropertyInfo> propertyInfo;
};

// The on/off switch: flips when the mouse goes down, reports when it comes up.
class ComponentSwitch : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentSwitch*)>;

    explicit ComponentSwitch(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;  // the track
    QWidget* iconView = nullptr;     // the knob
    qreal iconWidthConst = 0;
    qreal iconLeftConst = 0;
    int _tagIndex = 0;

    std::shared_ptr<ComponentSwitchProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSwitchProperty> properties);

    void setupUI();
    void refreshUI();
    void reloadData();
    void setTarget(QObject* target, Action action);

    void configProperty(bool updateWidth) override;
    void uiThemeChanged() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    QColor trackColor() const { return m_trackColor; }
    QColor knobColor() const { return m_knobColor; }
    qreal trackCornerRadius() const { return m_trackRadius; }
    qreal knobCornerRadius() const { return m_knobRadius; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();

    std::shared_ptr<ComponentSwitchProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
    QColor m_trackColor = ComponentPropertyInfo::clearColor();
    QColor m_knobColor = ComponentPropertyInfo::clearColor();
    qreal m_trackRadius = 0;
    qreal m_knobRadius = 0;
};
