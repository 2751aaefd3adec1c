/*
 * Runs tasks one after another on a thread of its own: m_context lives there, and calls queued to
 * it carry the work across.
 */
#include "shell/ZQNetworkWorker.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QThread>

ZQNetworkWorker::ZQNetworkWorker(const QString& name)
{
    m_thread = new QThread;
    m_thread->setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
}

void ZQNetworkWorker::async(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

bool ZQNetworkWorker::isWorkerThread() const
{
    return QThread::currentThread() == m_thread;
}

QNetworkAccessManager& ZQNetworkWorker::manager()
{
    // Made on first use; call this on the worker, since a network manager belongs to the thread
    // that creates it.
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    return *m_manager;
}

void ZQNetworkWorker::stop()
{
    if (!m_thread->isRunning())
        return;
    // Waits for tasks queued earlier, then deletes the manager on its own thread while the event
    // loop still runs. Called from the worker itself, this would deadlock.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_manager;
            m_manager = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}
