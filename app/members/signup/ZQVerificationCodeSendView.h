#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ComponentButton;
class ZQCountdownViewModel;

enum class ZQVerificationCodeSendRunStatus : int { initial = 0, running = 1, resend = 2 };

// The small "Send" button at the end of a verification-code input. A click only tells the owner
// (sendAction); the owner starts the countdown, during which the button is disabled and shows the
// seconds left ("42 s"), after which it offers "Resend". Each change of the button is reported
// through runStatusDidChange, every tick included.
class ZQVerificationCodeSendView : public QWidget {
    Q_OBJECT
public:
    explicit ZQVerificationCodeSendView(QWidget* parent = nullptr);
    ~ZQVerificationCodeSendView() override;

    ComponentButton* sendButton();
    bool isRuning() const { return m_isRuning; }
    ZQVerificationCodeSendRunStatus runStatus() const { return m_runStatus; }

    std::function<void()> sendAction;
    std::function<void(ZQVerificationCodeSendRunStatus)> runStatusDidChange;

    void buttonClick();
    void initStatus();
    void recoverStatus();
    void clearData();
    void countdownStart();

    // The length of one countdown second (a second unless set), for the countdowns started
    // after it.
    void setTickInterval(int milliseconds) { m_tickInterval = milliseconds; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyStatus(ZQVerificationCodeSendRunStatus status, bool primary, const QString& key);
    void deliver();
    void cancelTimer();

    ComponentButton* m_button = nullptr;
    QPointer<ZQCountdownViewModel> m_countdownViewM;
    int m_tickInterval = 1000;
    bool m_isRuning = false;
    ZQVerificationCodeSendRunStatus m_runStatus = ZQVerificationCodeSendRunStatus::initial;
};
