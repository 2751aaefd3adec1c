#pragma once

#include <QString>

#include <functional>

class QNetworkAccessManager;
class QObject;
class QThread;

// A thread of its own for one HTTP session: tasks run in its event loop, and the session's
// network manager is made there on first use. `stop` deletes the manager on that thread and
// ends it; the owner calls it before the application object goes.
class ZQNetworkWorker {
public:
    explicit ZQNetworkWorker(const QString& name);
    ZQNetworkWorker(const ZQNetworkWorker&) = delete;
    ZQNetworkWorker& operator=(const ZQNetworkWorker&) = delete;

    // Runs the task on the worker thread, in a later pass of its loop.
    void async(std::function<void()> task);
    bool isWorkerThread() const;
    // The session's manager; on the worker thread only.
    QNetworkAccessManager& manager();
    void stop();

private:
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
};
