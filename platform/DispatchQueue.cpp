#include "platform/DispatchQueue.h"

#include "platform/PoolPlaceGivenUp.h"

#include <QDebug>

#include <algorithm>
#include <future>
#include <vector>

namespace orlo {
namespace {
// The queues whose tasks are running on this thread, innermost last: the worker's own queue,
// then any queue entered inline by a nested sync.
thread_local std::vector<DispatchQueue*> t_running;

class CurrentScope {
public:
    explicit CurrentScope(DispatchQueue* queue) { t_running.push_back(queue); }
    ~CurrentScope() { t_running.pop_back(); }
};
}  // namespace

DispatchQueue::DispatchQueue(QString label) : m_label(std::move(label))
{
    m_worker = std::thread([this, state = m_state, label = m_label] { run(this, state, label); });
}

DispatchQueue::~DispatchQueue()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else if (m_worker.joinable())
        m_worker.join();
}

// Reads nothing of the queue itself: it may be gone after any task.
void DispatchQueue::run(DispatchQueue* queue, const std::shared_ptr<State>& state, const QString& label)
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
            if (state->tasks.empty())
                return;
            task = std::move(state->tasks.front());
            state->tasks.pop_front();
        }
        CurrentScope scope(queue);
        try {
            task();
        } catch (const std::exception& e) {
            qWarning("%s: an async task threw: %s", qPrintable(label), e.what());
        } catch (...) {
            qWarning("%s: an async task threw", qPrintable(label));
        }
        // What the task holds goes while the task still counts as running here: a destructor
        // that syncs onto this queue (the last reference to a document, say) then runs inline
        // instead of waiting for the worker it runs on.
        task = nullptr;
    }
}

void DispatchQueue::async(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->tasks.push_back(std::move(task));
    }
    m_state->wake.notify_one();
}

void DispatchQueue::sync(const Task& task)
{
    if (!task)
        return;
    if (isCurrent()) {
        CurrentScope scope(this);
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    async([&task, &done] {
        try {
            task();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    const PoolPlaceGivenUp waiting;
    finished.get();
}

bool DispatchQueue::isCurrent() const
{
    return std::find(t_running.begin(), t_running.end(), this) != t_running.end();
}

DispatchQueue* DispatchQueue::current() { return t_running.empty() ? nullptr : t_running.back(); }

void DispatchQueue::drain()
{
    sync([] {});
}

}  // namespace orlo
