/*
 * Hands tasks to two replaceable queues, one for engine calls and one for searches, and keeps two
 * more queues for the whole life of the process. The single instance is built on first use and
 * registers its own closing routine with Qt. The submit methods drop an empty task and do nothing
 * when their queue is unset, so results a task writes need a failure value beforehand.
 */
#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFPageDrawings.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>

#include <mutex>

CTaskQueueManager::CTaskQueueManager()
    : m_highPriorityQueue(std::make_shared<orlo::DispatchQueue>(QStringLiteral("dav.NimbraKit.highPriorityQueue")))
    , m_searchHighPriorityQueue(std::make_shared<orlo::DispatchQueue>(QStringLiteral("dav.NimbraKit.searchPriorityQueue")))
{
}

CTaskQueueManager* CTaskQueueManager::sharedManager()
{
    // Never destroyed: tasks may still be queued while the process exits.
    static CTaskQueueManager* manager = [] {
        auto* made = new CTaskQueueManager;
        // Qt takes a plain function pointer here, so the lambda cannot capture the new object and
        // asks for it again at exit, when the static is set.
        qAddPostRoutine([] { sharedManager()->closeDown(); });
        return made;
    }();
    return manager;
}

void CTaskQueueManager::closeDown()
{
    // Raised before the drain, so tasks still queued can see it while they run out.
    m_closingDown = true;
    // An engine task that waits for the GUI thread would wait for ever: the GUI thread waits here.
    orlo::MainQueue::closeDown();
    // Draining from the queue's own worker would make it wait for itself.
    if (auto queue = highPriorityQueue(); queue && !queue->isCurrent()) {
        queue->drain();
        // Nothing is drawn any more: the recorded page drawings go now, not with the process.
        queue->sync([] { VTQDropRecordedDrawings(); });
    }
    m_closingDown = false;
}

orlo::DispatchQueue* CTaskQueueManager::pdfReloadQueue()
{
    static orlo::DispatchQueue* queue = new orlo::DispatchQueue(QStringLiteral("dav.example.pdf_reload_queue"));
    return queue;
}

orlo::DispatchQueue* CTaskQueueManager::pageSizesQueue()
{
    static orlo::DispatchQueue* queue = new orlo::DispatchQueue(QStringLiteral("dav.example.page_sizes_queue"));
    return queue;
}

std::shared_ptr<orlo::DispatchQueue> CTaskQueueManager::highPriorityQueue() const { return m_highPriorityQueue; }

void CTaskQueueManager::setHighPriorityQueue(std::shared_ptr<orlo::DispatchQueue> queue)
{
    m_highPriorityQueue = std::move(queue);
}

std::shared_ptr<orlo::DispatchQueue> CTaskQueueManager::searchHighPriorityQueue() const
{
    return m_searchHighPriorityQueue;
}

void CTaskQueueManager::setSearchHighPriorityQueue(std::shared_ptr<orlo::DispatchQueue> queue)
{
    m_searchHighPriorityQueue = std::move(queue);
}

void CTaskQueueManager::submitSyncTask(const Task& task)
{
    if (!task)
        return;
    // The local copy keeps the queue alive until sync returns, even if the task replaces it.
    if (auto queue = highPriorityQueue())
        queue->sync(task);
}

void CTaskQueueManager::submitAsyncTask(Task task)
{
    if (!task)
        return;
    if (auto queue = highPriorityQueue())
        queue->async(std::move(task));
}

void CTaskQueueManager::submitSearchAsyncTask(const Task& task)
{
    if (!task)
        return;
    if (auto queue = searchHighPriorityQueue())
        queue->sync(task);
}

bool CTaskQueueManager::isOnEngineQueue() const
{
    auto queue = highPriorityQueue();
    return queue && queue->isCurrent();
}
