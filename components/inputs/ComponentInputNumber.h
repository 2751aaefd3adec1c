#pragma once

#include "ComponentStepper.h"
#include "ComponentTextField.h"
#include "InputParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"

#include <QLabel>

enum class inputNumberValueType : int { integer = 0, decimal = 1, custom = 2 };

class InputNumberPropertyInfo : public ComponentPropertyInfo {
public:
    QColor errorTipTextColor = clearColor();
    std::optional<QFont> errorTipTextFont;
};

// What a number input shows; shared by the owner and the view, which writes `state`,
// `isError` and `text` (the last accepted text).
class ComponentInputNumberProperty {
public:
    ComponentInputNumberProperty(ComponentTextAlignment alignment, ComponentSize size, ComponentState state,
                                 bool isError, bool showErrorInfo, bool isDisabled, bool showPrefix,
                                 std::optional<QImage> leftIcon, bool showSuffix, std::optional<QImage> rightIcon,
                                 int minSize, int maxSize, QString text, bool multiState,
                                 inputNumberValueType valueType, bool isShowStep);

    ComponentSize size;
    ComponentState state;
    bool isError;
    bool showErrorInfo;
    ComponentTextAlignment alignment;
    bool isDisabled;
    bool showPrefix;
    std::optional<QImage> leftIcon;
    bool showSuffix;
    std::optional<QImage> rightIcon;
    int minSize;
    int maxSize;
    QString text;
    // Several values at once: nothing is clamped and both arrows stay usable.
    bool multiState;
    inputNumberValueType valueType;
    bool isShowStep;
    std::shared_ptr<InputNumberPropertyInfo> propertyInfo;

    static std::shared_ptr<ComponentInputNumberProperty> makeDefault();
};

class ComponentInputNumber;

// Told of what happens in a number input; every method is optional. The value is in
// `properties()->text`.
class ComponentInputNumberDelegate {
public:
    virtual ~ComponentInputNumberDelegate() = default;
    virtual void componentInputNumberDidValueChanged(ComponentInputNumber*) {}
    virtual void componentInputNumberDidFinishEditing(ComponentInputNumber*) {}
    virtual void componentInputNumberDidIncrease(ComponentInputNumber*) {}
    virtual void componentInputNumberDidDecrease(ComponentInputNumber*) {}
};

// The number entry: a field in a themed box with optional icons, a stepper and an error tip.
// The typed text is checked and clamped when editing ends; the stepper steps by 1 or 0.1.
class ComponentInputNumber : public ComponentBaseXibView,
                             public ComponentTextFieldDelegate,
                             public ComponentStepperDelegate {
    Q_OBJECT
public:
    explicit ComponentInputNumber(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* lefticonImage = nullptr;
    QLabel* righticonImage = nullptr;
    ComponentTextField* inputField = nullptr;
    ComponentStepper* stepperView = nullptr;
    ComponentTextLabel* errorTipLabel = nullptr;
    qreal contendBoxBottomConst = 0;
    qreal stepperHeightConst = 28;
    qreal inputFieldLeftConst = 4;
    qreal inputFieldRightConst = 24;
    // Held weakly; an object that is also a ComponentInputNumberDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentInputNumberProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentInputNumberProperty> properties);

    void reloadData();
    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void setUp();
    void setupUI();
    void refreshUI();
    void reloadStepperViewEnable();
    void inputFieldStringDidChanged();
    void textFieldDidEndEditingNotification();

    void componentTextFieldDidResponderChanged(QLineEdit* textField) override;
    void componentStepperDidIncrease(ComponentStepper* stepper) override;
    void componentStepperDidDecrease(ComponentStepper* stepper) override;

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

    // The field's readings: leading digits held to 32 bits, and the decimal reading, whose point is
    // "." or the user's locale's.
    static int integerValue(const QString& text);
    static float decimalValue(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int direction);
    void layoutParts();
    ComponentInputNumberDelegate* numberDelegate() const;

    std::shared_ptr<ComponentInputNumberProperty> m_properties;
};
