#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orlo {

struct Notification {
    QString name;
    const void* object = nullptr;  // the sender, compared by identity only
    QVariantMap userInfo;
};

class NotificationCenter;

// Removes its observer when destroyed or reset. Move-only.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ~ObserverToken();
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void reset();
    bool isActive() const;

    struct Entry;

private:
    friend class NotificationCenter;
    explicit ObserverToken(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    std::shared_ptr<Entry> m_entry;
};

// The process-wide notification centre. Names are the system's own strings. `post` delivers at
// once on the posting thread; `postToMain` queues delivery to the GUI thread. Observers may be
// added or removed from any thread, also from inside a delivery; once `reset` returns on the
// observer's thread, that observer is not called again.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null object observes every sender.
    [[nodiscard]] ObserverToken addObserver(const QString& name, const void* object, Callback callback);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);
    void postToMain(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

    size_t observerCount() const;

private:
    friend class ObserverToken;
    void remove(const ObserverToken::Entry* entry);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ObserverToken::Entry>> m_entries;
};

}  // namespace orlo
