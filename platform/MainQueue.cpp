#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace orlo {

bool MainQueue::isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainQueue::async(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!task || !app)
        return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void MainQueue::sync(const std::function<void()>& task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!task || !app)
        return;
    if (isMainThread())
        task();
    else
        QMetaObject::invokeMethod(app, task, Qt::BlockingQueuedConnection);
}

void GlobalQueue::async(std::function<void()> task)
{
    if (task)
        QThreadPool::globalInstance()->start(std::move(task));
}

struct DelayedTask::State {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> fired{false};
};

DelayedTask::DelayedTask(int milliseconds, std::function<void()> task)
    : m_state(std::make_shared<State>())
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !task) {
        m_state->fired = true;
        return;
    }
    // The timer lives on the GUI thread; the shared state decides whether the task still runs.
    QMetaObject::invokeMethod(app, [state = m_state, milliseconds, task = std::move(task)] {
        if (state->cancelled)
            return;
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), [state, task] {
            if (state->cancelled.exchange(true))
                return;
            state->fired = true;
            task();
        });
    }, Qt::QueuedConnection);
}

DelayedTask::~DelayedTask() { cancel(); }

void DelayedTask::cancel() { m_state->cancelled = true; }

bool DelayedTask::isPending() const { return !m_state->cancelled && !m_state->fired; }

}  // namespace orlo
