#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace orlo {

// The main queue is the GUI thread's event loop.
namespace MainQueue {

bool isMainThread();
// Queues the task to run on the GUI thread in a later pass of its event loop.
void async(std::function<void()> task);
// Runs the task on the GUI thread and waits for it; inline when already there. Once the
// application is closing down, or once `wanted` (read while waiting) says false, a task the GUI
// thread has not begun is not run. True when the task ran.
bool sync(const std::function<void()>& task, const std::function<bool()>& wanted = nullptr);
// Says that the application is closing down before Qt does: the quit's own clean-up, run on the
// GUI thread while it waits for other threads' work, gives up their syncs not yet begun.
void closeDown();

}  // namespace MainQueue

// Global concurrent work, on Qt's shared thread pool.
namespace GlobalQueue {
void async(std::function<void()> task);
}

// Delayed main-queue work that can be cancelled; the task does not run once cancelled or
// once the handle is gone.
class DelayedTask {
public:
    DelayedTask(int milliseconds, std::function<void()> task);
    ~DelayedTask();
    DelayedTask(const DelayedTask&) = delete;
    DelayedTask& operator=(const DelayedTask&) = delete;
    void cancel();
    bool isPending() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace orlo
