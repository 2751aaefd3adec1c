#pragma once

#include "platform/NotificationCenter.h"
#include "shell/ZQScreenShotMaskView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTimer;
class ZQScreenShotMaskViewController;

inline const QString kZQCancelCurrentCapturingActionNotification = QStringLiteral("ZQCancelCurrentCapturingActionNotification");

// The window of one capture: either the selection mask over the first screen (area and window
// captures), or the countdown square before a capture of the whole desktop.
class ZQScreenShotMaskWindowController : public QObject {
    Q_OBJECT
public:
    using ImageCallBack = ZQScreenShotMaskView::ImageCallBack;

    // The selection mask, hidden until it is started.
    explicit ZQScreenShotMaskWindowController(ImageCallBack callBack);
    // The countdown window, shown at once; `countdown` 0 captures without showing a number.
    ZQScreenShotMaskWindowController(int countdown, ImageCallBack callBack);
    ~ZQScreenShotMaskWindowController() override;

    void startCapture(bool windowCapture);
    void showTip(const QString& text);

    // Each screen's picture placed in the virtual desktop; none when no screen gives one.
    static std::optional<QImage> captureDesktop();

    QWidget* window() const { return m_window.get(); }
    ZQScreenShotMaskViewController* maskViewController() const { return m_maskViewController; }
    QLabel* timeLabel() const { return m_timeLabel; }
    int countDownSurplusTime() const { return m_countDownSurplusTime; }
    bool isCountingDown() const;

    void countTimer_Method();
    void cancelCurrentCapturingActionWithNotification();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopCountDown();
    void captureAfterHiding(ImageCallBack callBack);

    std::unique_ptr<QWidget> m_window;
    ZQScreenShotMaskViewController* m_maskViewController = nullptr;
    QLabel* m_timeLabel = nullptr;
    ImageCallBack m_fullScreenCallBack;
    QTimer* m_countDownTimer = nullptr;
    int m_countDownSurplusTime = 0;
    orlo::ObserverToken m_cancelObserver;
};
