#pragma once

#include "ComponentInput.h"
#include "ComponentInputAddon.h"

enum class InputWithAddonType : int { label = 0, button = 1, dropdown = 2 };

class InputWithAddonPropertyInfo : public ComponentPropertyInfo {};

class ComponentInputWithAddonProperty {
public:
    ComponentInputWithAddonProperty(ComponentSize size, bool isDisabled, InputWithAddonType addonType);

    ComponentSize size;
    bool isDisabled;
    InputWithAddonType addonType;
    std::shared_ptr<InputWithAddonPropertyInfo> propertyInfo;
};

// A text input between two add-on boxes: a web-address scheme before it and a domain ending
// or a submit box after it. Derives the records of its three children from its own.
class ComponentInputWithAddon : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentInputWithAddon(QWidget* parent = nullptr);

    ComponentInputAddon* leftAddon = nullptr;
    ComponentInput* inputView = nullptr;
    ComponentInputAddon* rightAddon = nullptr;
    qreal leftAddonWidthConst = 0;
    qreal rightAddonWidthConst = 0;
    std::shared_ptr<ComponentInputAddonProperty> leftAddonProperty;
    std::shared_ptr<ComponentInputProperty> inputProperty;
    std::shared_ptr<ComponentInputAddonProperty> rightAddonProperty;

    std::shared_ptr<ComponentInputWithAddonProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentInputWithAddonProperty> properties);

    void setupUI();
    void refreshUI() {}
    void uiThemeChanged() override;
    void addOnItemClick(ComponentInputAddon* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentInputWithAddonProperty> m_properties;
};
