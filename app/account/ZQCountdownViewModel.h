#pragma once

#include <QObject>

#include <functional>

class QTimer;

// The one-second countdown that holds back a new verification code: 60 seconds from `start()`,
// never below 0. The timer keeps ticking at 0 (changing nothing) until the owner cancels it,
// starts again or drops the model.
class ZQCountdownViewModel : public QObject {
    Q_OBJECT
public:
    explicit ZQCountdownViewModel(QObject* parent = nullptr);

    int timeRemaining() const { return m_timeRemaining; }
    void setTimeRemaining(int seconds);
    // Starts ticking; a timer started earlier stops, so one runs at a time.
    void start();
    void cancel();
    bool isTicking() const;

    // Calls `receiver` with the value now and with every new value, while `context` lives.
    QMetaObject::Connection subscribe(QObject* context, std::function<void(int)> receiver);

    // One tick's length; tests shorten it.
    void setTickInterval(int milliseconds) { m_tickInterval = milliseconds; }

signals:
    void timeRemainingChanged(int seconds);

private:
    int m_timeRemaining = 60;
    int m_tickInterval = 1000;
    QTimer* m_timer = nullptr;
};
