#pragma once

#include "platform/DispatchQueue.h"

#include <atomic>
#include <functional>
#include <memory>

// The kit's one road to the engine. Every engine call of the kit runs as a task on the serial
// engine queue, so engine documents and pages are never touched from two threads at once; the
// engine's main MuPDF context belongs to that queue's worker thread.
class CTaskQueueManager {
public:
    using Task = std::function<void()>;

    static CTaskQueueManager* sharedManager();
    // The serial queue that carries reloads of a saved document into the view.
    static orlo::DispatchQueue* pdfReloadQueue();
    // The serial queue that reads the page sizes of documents opened in the background from
    // their platform copies, beside the engine queue.
    static orlo::DispatchQueue* pageSizesQueue();

    std::shared_ptr<orlo::DispatchQueue> highPriorityQueue() const;
    void setHighPriorityQueue(std::shared_ptr<orlo::DispatchQueue> queue);
    std::shared_ptr<orlo::DispatchQueue> searchHighPriorityQueue() const;
    void setSearchHighPriorityQueue(std::shared_ptr<orlo::DispatchQueue> queue);

    // Runs the task on the engine queue and returns when it has run: inline when the caller is
    // already inside an engine task, otherwise after everything queued before it. An exception
    // thrown by the task reaches the caller.
    void submitSyncTask(const Task& task);
    // Queues the task on the engine queue and returns at once; never runs inline.
    void submitAsyncTask(Task task);
    // Whole-document searches: runs the task on the search queue and waits for it (inline when
    // already on that queue). Its engine calls still go through submitSyncTask.
    void submitSearchAsyncTask(const Task& task);

    bool isOnEngineQueue() const;

    // At quit, before Qt takes its thread pools down (drawing uses them), the engine queue runs
    // out what it holds, and the documents let go of afterwards still release their pages on it.
    // True while it runs out: drawing still queued is given up.
    bool isClosingDown() const { return m_closingDown.load(); }

private:
    CTaskQueueManager();
    void closeDown();

    std::shared_ptr<orlo::DispatchQueue> m_highPriorityQueue;
    std::shared_ptr<orlo::DispatchQueue> m_searchHighPriorityQueue;
    std::atomic<bool> m_closingDown{false};
};
