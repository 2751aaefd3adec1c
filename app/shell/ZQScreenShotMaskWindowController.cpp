/*
 * Owns the top-level window of a capture in one of two forms, chosen by the constructor. One is a
 * mask over the first screen for area and window captures, started with startCapture; the other is
 * a small countdown that begins at construction and ends in a picture of the whole desktop. The
 * countdown's timer, application-wide event filter and keyboard grab are released together in
 * stopCountDown. Its callback is moved out or cleared as the countdown ends, so it reports at most
 * once.
 */
#include "shell/ZQScreenShotMaskWindowController.h"

#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQScreenShotMaskViewController.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
// Above every other window, the menu bar and docks too.
constexpr Qt::WindowFlags kWindowLevelFlags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint | Qt::Tool;
constexpr int kCountdownSide = 100;
// Leaves the hidden countdown window a moment to vanish from the screen before the grab.
constexpr int kCaptureDelayMs = 10;
}  // namespace

// The picture is grabbed once, here, while the mask window has not been shown yet, so the mask is
// not in it. startCapture does not renew it.
ZQScreenShotMaskWindowController::ZQScreenShotMaskWindowController(ImageCallBack callBack)
    : m_window(std::make_unique<QWidget>(nullptr, kWindowLevelFlags))
{
    m_window->setObjectName(QStringLiteral("screenShotMaskWindow"));
    QScreen* screen = QGuiApplication::primaryScreen();
    m_window->setGeometry(screen ? screen->geometry() : QRect());
    m_maskViewController = new ZQScreenShotMaskViewController(std::move(callBack), m_window.get());
    m_maskViewController->setGeometry(QRect(QPoint(0, 0), m_window->size()));
    // The mask lies over the screen as it is now: nothing needs to be composited behind it, and
    // what is cut out is what the user saw when selecting.
    if (screen)
        m_maskViewController->screenShotMaskView()->setScreenImage(screen->grabWindow(0).toImage());
}

ZQScreenShotMaskWindowController::ZQScreenShotMaskWindowController(int countdown, ImageCallBack callBack)
    : m_window(std::make_unique<QWidget>(nullptr, kWindowLevelFlags)), m_countDownSurplusTime(countdown)
{
    m_window->setObjectName(QStringLiteral("screenShotCountdownWindow"));
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = screen->geometry();
        m_window->setGeometry(frame.x() + frame.width() / 2 - kCountdownSide / 2, frame.y() + frame.height() / 2 - kCountdownSide / 2,
                              kCountdownSide, kCountdownSide);
    }
    m_window->setWindowOpacity(0.3);
    m_timeLabel = new QLabel(QString::number(countdown), m_window.get());
    m_timeLabel->setObjectName(QStringLiteral("screenShotTimeLabel"));
    QFont font = m_timeLabel->font();
    font.setPixelSize(100);
    m_timeLabel->setFont(font);
    m_timeLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setGeometry(0, 0, kCountdownSide, kCountdownSide);
    m_cancelObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        kZQCancelCurrentCapturingActionNotification, nullptr, [self = QPointer<ZQScreenShotMaskWindowController>(this)](const orlo::Notification&) {
            // The cancel runs later on the main queue, by which time the controller may be gone;
            // the QPointer covers that.
            orlo::MainQueue::async([self] {
                if (self)
                    self->cancelCurrentCapturingActionWithNotification();
            });
        });
    // With no countdown the window is never shown, and neither the timer nor the event filter is
    // set up.
    if (countdown == 0) {
        captureAfterHiding(std::move(callBack));
        return;
    }
    m_fullScreenCallBack = std::move(callBack);
    m_countDownTimer = new QTimer(this);
    m_countDownTimer->setInterval(1000);
    connect(m_countDownTimer, &QTimer::timeout, this, &ZQScreenShotMaskWindowController::countTimer_Method);
    m_countDownTimer->start();
    // While the countdown runs, the keyboard and the mouse clicks are the countdown's: Escape
    // ends it, and nothing else reaches the app.
    qApp->installEventFilter(this);
    m_window->show();
    m_window->grabKeyboard();
}

ZQScreenShotMaskWindowController::~ZQScreenShotMaskWindowController()
{
    m_cancelObserver.reset();
    // Harmless if the filter was never installed, as in the mask form.
    qApp->removeEventFilter(this);
    if (m_countDownTimer)
        m_countDownTimer->stop();
}

bool ZQScreenShotMaskWindowController::isCountingDown() const
{
    // False as well when there is no timer, which is the case in the mask form and for a countdown
    // of 0.
    return m_countDownTimer && m_countDownTimer->isActive();
}

// Sees the events of the whole application while the countdown runs. Key presses and left button
// presses are swallowed; other buttons, releases and moves pass on.
bool ZQScreenShotMaskWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (!isCountingDown())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopCountDown();
            // Moved to a local, so the function stays valid while it runs. An empty optional tells
            // the receiver that the user cancelled.
            if (ImageCallBack callBack = std::move(m_fullScreenCallBack))
                callBack(std::nullopt);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    return QObject::eventFilter(watched, event);
}

// Runs once a second. From 3 the label goes to 2, 1 and 0, and the capture starts on the third
// tick.
void ZQScreenShotMaskWindowController::countTimer_Method()
{
    --m_countDownSurplusTime;
    m_timeLabel->setText(QString::number(m_countDownSurplusTime));
    if (m_countDownSurplusTime > 0)
        return;
    stopCountDown();
    captureAfterHiding(std::move(m_fullScreenCallBack));
}

// Can be called again after the countdown has ended, since each step does nothing the second time.
void ZQScreenShotMaskWindowController::stopCountDown()
{
    if (m_countDownTimer)
        m_countDownTimer->stop();
    m_window->releaseKeyboard();
    m_window->hide();
    qApp->removeEventFilter(this);
}

void ZQScreenShotMaskWindowController::cancelCurrentCapturingActionWithNotification()
{
    // Cleared first: unlike Escape, this way of cancelling tells the receiver nothing.
    m_fullScreenCallBack = nullptr;
    stopCountDown();
}

// The timer has this controller as context, so destroying it within the delay drops the capture.
// If the desktop cannot be grabbed, callBack is not called.
void ZQScreenShotMaskWindowController::captureAfterHiding(ImageCallBack callBack)
{
    m_window->hide();
    QTimer::singleShot(kCaptureDelayMs, this, [callBack = std::move(callBack)] {
        const std::optional<QImage> image = captureDesktop();
        if (image && callBack)
            callBack(image);
    });
}

// Puts the pictures of the screens together in one image, using the first screen's pixel ratio
// throughout; a screen with another ratio is scaled to fit. Gaps between screens, and screens that
// give no picture, stay black.
std::optional<QImage> ZQScreenShotMaskWindowController::captureDesktop()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    if (desktop.isEmpty())
        return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double ratio = primary ? primary->devicePixelRatio() : 1.0;
    QImage image(desktop.size() * ratio, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    bool grabbed = false;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull())
            continue;
        // Offsets count from the desktop's top left corner, which can be negative. At ratio 1,
        // with a 1920 wide screen at x = 0 and a 1280 wide one at x = -1280, the image is 3200
        // wide and the first screen starts at 1280.
        const QRect place((screen->geometry().topLeft() - desktop.topLeft()) * ratio, screen->geometry().size() * ratio);
        painter.drawPixmap(place, shot);
        grabbed = true;
    }
    painter.end();
    if (!grabbed)
        return std::nullopt;
    return image;
}

// Belongs to the mask form, because it needs the mask view controller.
void ZQScreenShotMaskWindowController::startCapture(bool windowCapture)
{
    m_maskViewController->startCapture(windowCapture);
    // The window bypasses the window manager, so it must be activated by hand to receive keys such
    // as Escape.
    m_window->activateWindow();
    m_window->raise();
    m_maskViewController->screenShotMaskView()->setFocus();
    if (windowCapture) {
        // The mask view inherits this cursor until its first mouse move sets one of its own.
        m_window->setCursor(zqCameraCursor());
        showTip(appLocalizedString(QStringLiteral("Move the camera over the window you want to capture.")));
    } else {
        m_window->setCursor(Qt::CrossCursor);
        showTip(appLocalizedString(QStringLiteral("Drag the crosshair over the area you want to capture.")));
    }
}

void ZQScreenShotMaskWindowController::showTip(const QString& text)
{
    auto* container = new QWidget(m_window.get());
    container->setObjectName(QStringLiteral("screenShotTip"));
    // The tip lies over the middle of the mask, and a drag or click must be able to start beneath
    // it.
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QLabel(text, container);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->adjustSize();
    // Leaves 10 above and below the text, and half the line height on either side for the round
    // ends. A 500 x 24 label gives a 544 x 44 box with radius 22, and the label sits at (22, 10).
    const int lineHeight = label->height() + 20;
    const int wide = label->width() + lineHeight;
    container->setGeometry((m_window->width() - wide) / 2, (m_window->height() - lineHeight) / 2, wide, lineHeight);
    container->setStyleSheet(QStringLiteral("#screenShotTip { background: black; border-radius: %1px; }").arg(lineHeight / 2));
    container->setAttribute(Qt::WA_StyledBackground);
    label->move((wide - label->width()) / 2, 10);
    auto* fade = new QGraphicsOpacityEffect(container);
    container->setGraphicsEffect(fade);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    container->show();
    auto* animation = new QPropertyAnimation(fade, "opacity", container);
    animation->setDuration(3000);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
