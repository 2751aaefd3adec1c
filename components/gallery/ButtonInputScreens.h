#pragma once

#include "GalleryScreen.h"
#include "inputs/ComponentInputNumber.h"

#include <memory>

class ComponentButton;
class ComponentButtonProperty;
class ComponentCheckBox;
class ComponentInput;
class ComponentInputAddon;
class ComponentInputWithAddon;
class ComponentPasswordView;
class ComponentTextarea;
class ComponentRadio;
class ComponentSlider;

// The button in every type and size, with or without its icons.
class ButtonDemoVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit ButtonDemoVC(QWidget* parent = nullptr);

    ComponentButton* componentView = nullptr;
    QComboBox* typeComboBox = nullptr;
    QComboBox* sizeComboBox = nullptr;
    QCheckBox* disabledButton = nullptr;
    QCheckBox* onlyIconButton = nullptr;
    QCheckBox* showLeftIconButton = nullptr;
    QCheckBox* showRightIconButton = nullptr;
    std::shared_ptr<ComponentButtonProperty> properties_Buttons;

    void reloadComponent() override;
    void reloadComponentSize();

protected:
    void viewDidLoad() override;
};

// The check box or the radio button, chosen by the type box, in every size and state.
class CheckBoxVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit CheckBoxVC(QWidget* parent = nullptr);

    ComponentCheckBox* checkBox = nullptr;
    ComponentRadio* radio = nullptr;
    QComboBox* typeBox = nullptr;
    QComboBox* sizeBox = nullptr;
    QCheckBox* disableButton = nullptr;
    QCheckBox* showHelpButton = nullptr;
    QLineEdit* inputField = nullptr;
    QCheckBox* indeteBtn = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The number entry with its limits; limits that make no sense are corrected in the fields.
class InputNumberVC : public GalleryScreen, public ComponentInputNumberDelegate {
    Q_OBJECT
public:
    explicit InputNumberVC(QWidget* parent = nullptr);

    ComponentInputNumber* inputNumberView = nullptr;
    QComboBox* sizeBox = nullptr;
    QCheckBox* disableButton = nullptr;
    QCheckBox* prefixBtn = nullptr;
    QCheckBox* suffixButton = nullptr;
    QCheckBox* isCenterBtn = nullptr;
    QLineEdit* minSizeField = nullptr;
    QLineEdit* maxSizeField = nullptr;
    std::shared_ptr<ComponentInputNumberProperty> properties;

    void reloadComponent() override;
    void componentInputNumberDidValueChanged(ComponentInputNumber*) override;

protected:
    void viewDidLoad() override;
};

// The slider as laid out; its switch changes nothing.
class SliderVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit SliderVC(QWidget* parent = nullptr);
    ComponentSlider* slider = nullptr;

protected:
    void viewDidLoad() override;
};

// The text input, text area, password field, add-on box and input with add-ons, all rebuilt
// by one reload. The input and the area keep their typed texts; the password is emptied.
class InputDemoVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit InputDemoVC(QWidget* parent = nullptr);

    ComponentInput* componentInput = nullptr;
    ComponentTextarea* componentTextarea = nullptr;
    ComponentPasswordView* passwordView = nullptr;
    ComponentInputAddon* addOnItem = nullptr;
    ComponentInputWithAddon* inputWithAddon = nullptr;
    QComboBox* inputSizeBox = nullptr;
    QCheckBox* inputErrorBtn = nullptr;
    QCheckBox* inputShowPrefixBtn = nullptr;
    QCheckBox* inputShowSuffixBtn = nullptr;
    QCheckBox* inputShowClearBtn = nullptr;
    QCheckBox* inputDisableBtn = nullptr;
    QCheckBox* textareaDisableBtn = nullptr;
    QCheckBox* passwordErrorBtn = nullptr;
    QCheckBox* passwordDisableBtn = nullptr;
    QComboBox* addonsizeBox = nullptr;
    QComboBox* addonTypeBox = nullptr;
    QCheckBox* addonDisableBtn = nullptr;
    QCheckBox* addonBeforeBtn = nullptr;
    QCheckBox* addonOnlyReadBtn = nullptr;
    QComboBox* inputWithAddonSize = nullptr;
    QComboBox* inputWithAddonType = nullptr;
    QCheckBox* inputWithAddonDisableBtn = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};
