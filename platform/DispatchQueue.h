#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orlo {

// A serial queue with a worker thread of its own. Tasks run one at a time in the order queued,
// whether queued with async or sync. A sync call made from inside one of the queue's tasks runs
// at once on the calling thread (nested); an exception thrown by a sync task reaches the caller.
// Async tasks always run on the worker, never on the caller's thread.
class DispatchQueue {
public:
    using Task = std::function<void()>;

    explicit DispatchQueue(QString label);
    // Runs what is queued, then stops the worker.
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const QString& label() const { return m_label; }

    void async(Task task);
    void sync(const Task& task);

    // True while the calling code runs inside one of this queue's tasks.
    bool isCurrent() const;
    // The queue whose task is running on the calling thread, if any.
    static DispatchQueue* current();

    // Blocks until everything queued so far has run (not from inside the queue).
    void drain();

private:
    // What the worker works from. The worker keeps it too: a queue may be destroyed by one of its
    // own tasks (the task held the queue's owner last), and the worker then goes on after it.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Task> tasks;
        bool stopping = false;
    };
    static void run(DispatchQueue* queue, const std::shared_ptr<State>& state, const QString& label);

    QString m_label;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_worker;
};

}  // namespace orlo
