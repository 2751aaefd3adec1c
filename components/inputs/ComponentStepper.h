#pragma once

#include "InputParts.h"
#include "base/ComponentBaseXibView.h"

#include <QLabel>

class ComponentStepper;

// Told of presses on the stepper's arrows; both methods are optional.
class ComponentStepperDelegate {
public:
    virtual ~ComponentStepperDelegate() = default;
    virtual void componentStepperDidIncrease(ComponentStepper*) {}
    virtual void componentStepperDidDecrease(ComponentStepper*) {}
};

// The small up/down control: an upper half with an up arrow and a lower half with a down
// arrow. It holds no value; its owner decides which arrows are usable and what a step means.
class ComponentStepper : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentStepper(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    InputBox* upView = nullptr;
    QLabel* upImage = nullptr;
    InputBox* downView = nullptr;
    QLabel* downImage = nullptr;
    InputBox* sepLine = nullptr;
    // Held weakly; an object that is also a ComponentStepperDelegate.
    QPointer<QObject> componentDelegate;
    bool upEnable = true;
    bool upMouseEnter = false;
    bool downEnable = true;
    bool downMousenEnter = false;

    void reloadData();
    void refreshImage();

    void mouseMoved() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    // The arrow image last set on each half, by resource name.
    QString upImageName() const { return m_upImageName; }
    QString downImageName() const { return m_downImageName; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QPoint m_pointer;
    QString m_upImageName;
    QString m_downImageName;
};
