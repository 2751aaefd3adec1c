#include "platform/MainQueue.h"

#include "platform/PoolPlaceGivenUp.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace orlo {

namespace {
// The application that closeDown was called for.
std::atomic<const QCoreApplication*> s_closedDown{nullptr};
}  // namespace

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

bool MainQueue::sync(const std::function<void()>& task, const std::function<bool()>& wanted)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!task || !app)
        return false;
    if (isMainThread()) {
        task();
        return true;
    }
    // Not a blocking queued call: at quit the GUI thread waits in the application's destructor
    // for the thread pool's tasks, and a task waiting here for the GUI thread would hold the quit
    // for ever. Once the application closes down, a task the GUI thread has not begun is given
    // up; one it has begun is waited for.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool done = false;
        bool abandoned = false;
    };
    const auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(app, [state, &task] {
        {
            const std::lock_guard lock(state->mutex);
            if (state->abandoned)
                return;
            state->started = true;
        }
        task();
        {
            const std::lock_guard lock(state->mutex);
            state->done = true;
        }
        state->changed.notify_all();
    }, Qt::QueuedConnection);
    const PoolPlaceGivenUp waiting;
    std::unique_lock lock(state->mutex);
    while (!state->done) {
        if (!state->started &&
            (QCoreApplication::closingDown() || s_closedDown.load() == app || (wanted && !wanted()))) {
            state->abandoned = true;
            return false;
        }
        state->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

void MainQueue::closeDown() { s_closedDown = QCoreApplication::instance(); }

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
