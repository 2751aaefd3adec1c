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
    m_worker = std::thread([this] { run(); });
}

DispatchQueue::~DispatchQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else if (m_worker.joinable())
        m_worker.join();
}

void DispatchQueue::run()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        CurrentScope scope(this);
        try {
            task();
        } catch (const std::exception& e) {
            qWarning("%s: an async task threw: %s", qPrintable(m_label), e.what());
        } catch (...) {
            qWarning("%s: an async task threw", qPrintable(m_label));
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
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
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
