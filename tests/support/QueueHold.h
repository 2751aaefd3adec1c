#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace orlo::test {

// Holds a serial queue with a task that waits until released (or until the hold is gone), so
// that work queued after it is known to be waiting. `submit` queues a task asynchronously.
class QueueHold {
public:
    explicit QueueHold(const std::function<void(std::function<void()>)>& submit)
    {
        submit([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return m_go; });
            m_done = true;
            m_finished.notify_all();
        });
    }
    ~QueueHold()
    {
        release();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
    }
    QueueHold(const QueueHold&) = delete;
    QueueHold& operator=(const QueueHold&) = delete;

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_go = true;
        }
        m_released.notify_all();
    }

    // Runs `step` on this thread while the queue is held; a watch releases the hold once `step`
    // has run for `patience`. True when it had to: `step` waited for the queue.
    bool releasedToEnd(const std::function<void()>& step, std::chrono::milliseconds patience)
    {
        std::atomic<bool> released{false};
        std::promise<void> ended;
        std::thread watch([this, &released, patience, done = ended.get_future()] {
            if (done.wait_for(patience) == std::future_status::timeout) {
                released = true;
                release();
            }
        });
        step();
        ended.set_value();
        watch.join();
        return released;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::condition_variable m_finished;
    bool m_go = false;
    bool m_done = false;
};

}  // namespace orlo::test
