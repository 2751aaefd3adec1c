/*
 * A small panel that shows the size of a selection as two number boxes, with OK and Cancel below.
 * Edits go out through `sizeCallBack`, with both sides whichever one changed, and the buttons
 * through `buttonCallBack` with true or false. `updateSize` brings a new rectangle in the other
 * way, and `m_updating` keeps that from being reported back as an edit.
 */
#include "shell/ZQScreenShotEditViewController.h"

#include "shell/AppLocalizedString.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
// The least width and height; the boxes' ranges here and in `updateSize` both start from it.
constexpr int kMinimumSide = 40;
}

ZQScreenShotEditViewController::ZQScreenShotEditViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("screenShotEditView"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    m_widthIdentifyLabel = new QLabel(appLocalizedString(QStringLiteral("Width")) + QLatin1Char(':'));
    m_heightIdentifyLabel = new QLabel(appLocalizedString(QStringLiteral("Height")) + QLatin1Char(':'));
    const auto stepper = [this](const char* name) {
        auto* box = new QSpinBox;
        box->setObjectName(QString::fromLatin1(name));
        // The upper end holds only until `updateSize` fits it to the screen.
        box->setRange(kMinimumSide, 100000);
        box->setSingleStep(1);
        box->setWrapping(false);
        // A typed number is reported once, when the editing ends: 250 does not first send 2 and
        // 25, which the range would refuse or raise to 40.
        box->setKeyboardTracking(false);
        return box;
    };
    m_widthStepper = stepper("screenShotWidthStepper");
    m_heightStepper = stepper("screenShotHeightStepper");
    m_confirmButton = new QPushButton(appLocalizedString(QStringLiteral("OK")));
    m_confirmButton->setObjectName(QStringLiteral("screenShotConfirmButton"));
    m_cancelButton = new QPushButton(appLocalizedString(QStringLiteral("Cancel")));
    m_cancelButton->setObjectName(QStringLiteral("screenShotCancelButton"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_widthIdentifyLabel, 0, 0);
    layout->addWidget(m_widthStepper, 0, 1);
    layout->addWidget(m_heightIdentifyLabel, 1, 0);
    layout->addWidget(m_heightStepper, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(m_confirmButton, &QPushButton::clicked, this, &ZQScreenShotEditViewController::buttonClicked_ConfirmButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQScreenShotEditViewController::buttonClicked_CancelButton);
    connect(m_widthStepper, &QSpinBox::valueChanged, this, &ZQScreenShotEditViewController::stepperClicked_WidthStepper);
    connect(m_heightStepper, &QSpinBox::valueChanged, this, &ZQScreenShotEditViewController::stepperClicked_HeightStepper);
    adjustSize();
}

void ZQScreenShotEditViewController::buttonClicked_ConfirmButton()
{
    if (buttonCallBack)
        buttonCallBack(true);
}

void ZQScreenShotEditViewController::buttonClicked_CancelButton()
{
    if (buttonCallBack)
        buttonCallBack(false);
}

void ZQScreenShotEditViewController::stepperClicked_WidthStepper()
{
    stepperClicked(m_widthStepper);
}

void ZQScreenShotEditViewController::stepperClicked_HeightStepper()
{
    stepperClicked(m_heightStepper);
}

void ZQScreenShotEditViewController::stepperClicked(QSpinBox* sender)
{
    // Set while `updateSize` fills the boxes; their valueChanged arrives here before setRange or
    // setValue returns.
    if (m_updating)
        return;
    if (m_widthStepper->value() >= kMinimumSide && m_heightStepper->value() >= kMinimumSide) {
        if (sizeCallBack)
            sizeCallBack(m_widthStepper->value(), m_heightStepper->value());
        return;
    }
    const QSignalBlocker quiet(sender);
    sender->setValue(kMinimumSide);
}

void ZQScreenShotEditViewController::updateSize(const QRectF& rect)
{
    // Without the flag, setting the width would send out the new width paired with the old height.
    m_updating = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = screen->geometry();
        // The largest side is the room from the rectangle's corner to the far screen edge: on a
        // screen 1920 wide, x = 1500 allows 420. At x = 1900 only 20 remain, and the maximum is
        // held at 40 so that the range stays valid.
        m_widthStepper->setRange(kMinimumSide, std::max(kMinimumSide, int(frame.width() - rect.x())));
        m_heightStepper->setRange(kMinimumSide, std::max(kMinimumSide, int(frame.height() - rect.y())));
    }
    // Follows the ranges, since setValue clamps to the range in force. Fractions are cut, so 300.7
    // shows as 300, and a width of 20 shows as 40.
    m_widthStepper->setValue(int(rect.width()));
    m_heightStepper->setValue(int(rect.height()));
    m_updating = false;
}
