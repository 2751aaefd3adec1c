#include "platform/NotificationCenter.h"

#include "platform/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace orlo {

struct ObserverToken::Entry {
    QString name;
    const void* object = nullptr;
    NotificationCenter::Callback callback;
    NotificationCenter* center = nullptr;
    std::atomic<bool> active{true};
    // Deliveries in flight; a removal from another thread waits for them to finish.
    std::atomic<int> running{0};
};

namespace {
// The entries whose callbacks are running on this thread (nested posts stack up).
thread_local std::vector<const ObserverToken::Entry*> t_delivering;

int deliveriesOnThisThread(const ObserverToken::Entry* entry)
{
    return static_cast<int>(std::count(t_delivering.begin(), t_delivering.end(), entry));
}
}  // namespace

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        reset();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

bool ObserverToken::isActive() const { return m_entry && m_entry->active; }

void ObserverToken::reset()
{
    if (!m_entry)
        return;
    std::shared_ptr<Entry> entry = std::move(m_entry);
    entry->active = false;
    entry->center->remove(entry.get());
    // A delivery running on another thread finishes before the observer counts as gone, so the
    // owner may destroy what its callback uses. A removal from inside the callback does not wait.
    const int own = deliveriesOnThisThread(entry.get());
    while (entry->running > own)
        std::this_thread::yield();
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: observers held by other statics (documents, controllers) remove themselves
    // while the program exits, after function-local statics of this file would be gone.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

ObserverToken NotificationCenter::addObserver(const QString& name, const void* object, Callback callback)
{
    auto entry = std::make_shared<ObserverToken::Entry>();
    entry->name = name;
    entry->object = object;
    entry->callback = std::move(callback);
    entry->center = this;
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    }
    return ObserverToken(entry);
}

void NotificationCenter::remove(const ObserverToken::Entry* entry)
{
    std::lock_guard lock(m_mutex);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [entry](const auto& e) { return e.get() == entry; }),
                    m_entries.end());
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<std::shared_ptr<ObserverToken::Entry>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& e : m_entries)
            if ((e->name.isEmpty() || e->name == notification.name) && (!e->object || e->object == notification.object))
                matching.push_back(e);
    }
    for (const auto& e : matching) {
        ++e->running;
        t_delivering.push_back(e.get());
        if (e->active && e->callback)
            e->callback(notification);
        t_delivering.pop_back();
        --e->running;
    }
}

void NotificationCenter::postToMain(const QString& name, const void* object, const QVariantMap& userInfo)
{
    MainQueue::async([this, n = Notification{name, object, userInfo}] { post(n); });
}

size_t NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

}  // namespace orlo
