#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

// The panel beside the selection of an area capture: the rectangle's width and height, each with
// a field and steppers, and OK and Cancel.
class ZQScreenShotEditViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQScreenShotEditViewController(QWidget* parent = nullptr);

    // Shows the size of `rect` and bounds the steppers by the first screen.
    void updateSize(const QRectF& rect);

    std::function<void(bool confirmed)> buttonCallBack;
    std::function<void(double width, double height)> sizeCallBack;

    QSpinBox* widthStepper() const { return m_widthStepper; }
    QSpinBox* heightStepper() const { return m_heightStepper; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    void buttonClicked_ConfirmButton();
    void buttonClicked_CancelButton();
    void stepperClicked_WidthStepper();
    void stepperClicked_HeightStepper();

private:
    void stepperClicked(QSpinBox* sender);

    QLabel* m_widthIdentifyLabel = nullptr;
    QLabel* m_heightIdentifyLabel = nullptr;
    QSpinBox* m_widthStepper = nullptr;
    QSpinBox* m_heightStepper = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    // Set while the steppers are given new values, which is no choice of the user's.
    bool m_updating = false;
};
