/*
 * Keeps a seconds value that a repeating timer lowers by one per tick. Ticks and callers share one
 * setter, which clamps the value and signals real changes, so subscribers never hear the same
 * value twice in a row.
 */
#include "account/ZQCountdownViewModel.h"

#include <QTimer>

ZQCountdownViewModel::ZQCountdownViewModel(QObject* parent) : QObject(parent) {}

void ZQCountdownViewModel::setTimeRemaining(int seconds)
{
    seconds = std::max(0, seconds);
    if (seconds == m_timeRemaining)
        return;
    m_timeRemaining = seconds;
    emit timeRemainingChanged(seconds);
}

// Counts on from the current value: started at 12, the first tick gives 11.
void ZQCountdownViewModel::start()
{
    cancel();
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(m_tickInterval);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_timeRemaining > 0)
            setTimeRemaining(m_timeRemaining - 1);
    });
    m_timer->start();
}

void ZQCountdownViewModel::cancel()
{
    delete m_timer;
    m_timer = nullptr;
}

bool ZQCountdownViewModel::isTicking() const
{
    return m_timer && m_timer->isActive();
}

QMetaObject::Connection ZQCountdownViewModel::subscribe(QObject* context, std::function<void(int)> receiver)
{
    // Runs before the connect, which moves `receiver` away.
    receiver(m_timeRemaining);
    return connect(this, &ZQCountdownViewModel::timeRemainingChanged, context, std::move(receiver));
}
