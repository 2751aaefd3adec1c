/*
 * Checks which thread runs a task handed to the shared queue manager, in what order, and how its
 * failure comes back. Sync and async tasks share one engine worker; search tasks run on a queue of
 * their own, and submitting one blocks until it ends. The manager is a process-wide singleton, so
 * state left on its queues carries over from test to test. Async tasks capture test locals by
 * reference, so a test has to wait for them, by a later sync task or a flag, before it returns.
 */
#include "queues/CTaskQueueManager.h"

#include "PlatformTestHelpers.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "platform/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
CTaskQueueManager* manager() { return CTaskQueueManager::sharedManager(); }
}

TEST(TaskQueueManagerTest, OneManagerAndOneReloadQueueFromAnyThread)
{
    std::vector<CTaskQueueManager*> managers(8);
    std::vector<orlo::DispatchQueue*> reloads(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // Each thread writes only its own element, so the vectors need no lock, and the joins
            // make the writes visible to the checks.
            managers[i] = CTaskQueueManager::sharedManager();
            reloads[i] = CTaskQueueManager::pdfReloadQueue();
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(managers[i], managers[0]);
        EXPECT_EQ(reloads[i], reloads[0]);
    }
    EXPECT_EQ(manager()->highPriorityQueue()->label(), "dav.NimbraKit.highPriorityQueue");
    EXPECT_EQ(manager()->searchHighPriorityQueue()->label(), "dav.NimbraKit.searchPriorityQueue");
    EXPECT_EQ(reloads[0]->label(), "dav.example.pdf_reload_queue");
}

TEST(TaskQueueManagerTest, EmptyTasksTouchNoQueue)
{
    manager()->submitSyncTask({});
    manager()->submitAsyncTask({});
    manager()->submitSearchAsyncTask({});
    bool ran = false;
    manager()->submitSyncTask([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(TaskQueueManagerTest, SyncTaskRunsOnTheEngineWorker)
{
    std::thread::id ranOn;
    bool onEngine = false;
    manager()->submitSyncTask([&] {
        ranOn = std::this_thread::get_id();
        onEngine = manager()->isOnEngineQueue();
    });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(onEngine);
    EXPECT_FALSE(manager()->isOnEngineQueue());
}

TEST(TaskQueueManagerTest, NestedSyncRunsBeforeEarlierQueuedTasks)
{
    std::vector<std::string> order;
    manager()->submitSyncTask([&] {
        manager()->submitAsyncTask([&] { order.push_back("async queued first"); });
        // Already on the engine worker, so this runs in place; queued behind the outer task it
        // would wait for itself forever. It therefore overtakes the async task submitted before
        // it.
        manager()->submitSyncTask([&] { order.push_back("nested sync"); });
        order.push_back("outer continues");
    });
    // An empty sync task serves as a barrier: it returns only after the async task queued ahead of
    // it has run, so the order is complete when read.
    manager()->submitSyncTask([] {});
    EXPECT_EQ(order, (std::vector<std::string>{"nested sync", "outer continues", "async queued first"}));
}

TEST(TaskQueueManagerTest, AsyncFromInsideRunsAfterTheCurrentTask)
{
    std::vector<int> order;
    manager()->submitSyncTask([&] {
        manager()->submitAsyncTask([&] { order.push_back(2); });
        // Gives an async task that wrongly ran beside this one time to push 2 before 1.
        std::this_thread::sleep_for(5ms);
        order.push_back(1);
    });
    manager()->submitSyncTask([] {});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(TaskQueueManagerTest, SyncFromTheGuiThreadWaitsForQueuedRenders)
{
    std::atomic<bool> renderDone{false};
    bool sawRender = false;
    manager()->submitAsyncTask([&] {
        // Keeps the render unfinished while the sync task is submitted; one that overtook it would
        // read false.
        std::this_thread::sleep_for(30ms);
        renderDone = true;
    });
    manager()->submitSyncTask([&] { sawRender = renderDone; });
    EXPECT_TRUE(sawRender);
}

TEST(TaskQueueManagerTest, ExceptionsReachTheSyncCaller)
{
    EXPECT_THROW(manager()->submitSyncTask([] { throw std::runtime_error("engine failure"); }),
                 std::runtime_error);
    // Despite its name this submission waits for the search, which is why the exception can
    // surface here.
    EXPECT_THROW(manager()->submitSearchAsyncTask([] { throw std::runtime_error("search failure"); }),
                 std::runtime_error);
    bool alive = false;
    // A throwing task must not take the worker down with it.
    manager()->submitSyncTask([&] { alive = true; });
    EXPECT_TRUE(alive);
}

TEST(TaskQueueManagerTest, SearchWaitsAndItsEngineCallsGoThroughTheEngineQueue)
{
    std::atomic<bool> searchDone{false};
    // Each flag starts opposite to its expected value, so a task that never ran fails the test.
    bool engineCallOnEngineWorker = false, engineCallInline = true, nestedSearchInline = false;
    std::thread::id searchThread;
    manager()->submitSearchAsyncTask([&] {
        searchThread = std::this_thread::get_id();
        manager()->submitSyncTask([&] {
            engineCallOnEngineWorker = manager()->isOnEngineQueue();
            engineCallInline = std::this_thread::get_id() == searchThread;
        });
        // Already on the search worker, so it runs in place, while the engine call above had to
        // change threads.
        manager()->submitSearchAsyncTask([&] { nestedSearchInline = std::this_thread::get_id() == searchThread; });
        std::this_thread::sleep_for(10ms);
        searchDone = true;
    });
    EXPECT_TRUE(searchDone);  // the submission returned only after the search
    EXPECT_TRUE(engineCallOnEngineWorker);
    EXPECT_FALSE(engineCallInline);
    EXPECT_TRUE(nestedSearchInline);
}

TEST(TaskQueueManagerTest, AsyncCompletionReachesTheMainQueue)
{
    std::atomic<bool> done{false};
    bool completionOnMain = false;
    manager()->submitAsyncTask([&] {
        const int result = 42;
        // The result is copied because the engine task's frame may be gone when the main queue
        // runs this.
        orlo::MainQueue::async([&, result] {
            completionOnMain = orlo::MainQueue::isMainThread() && result == 42;
            // Set last, so whoever sees it also sees the finished check above.
            done = true;
        });
    });
    ASSERT_TRUE(spinUntil([&] { return done.load(); }));
    EXPECT_TRUE(completionOnMain);
}

TEST(TaskQueueManagerTest, EngineStartsAndWorksOnTheEngineQueue)
{
    std::string version;
    bool started = false;
    manager()->submitSyncTask([&] {
        VTQLibrary::VTQInitialize();
        started = VTQLibrary::IsInitialized() && vtq::ctx() != nullptr;
        version = VTQLibrary::GetLibVersion();
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(version, "2.7.0_beta");
    manager()->submitSyncTask([] { VTQLibrary::VTQTerminate(); });
}

TEST(TaskQueueManagerTest, ManyThreadsSubmitWithoutOverlap)
{
    int inside = 0, maxInside = 0, total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                // Refers only to the test's counters, not to locals of the submitting thread, so
                // it may still run after that thread has ended. The counters are plain ints
                // because one worker alone touches them; a second task inside would raise the
                // maximum to 2.
                auto task = [&] {
                    maxInside = std::max(maxInside, ++inside);
                    ++total;
                    --inside;
                };
                if (i % 3 == 0)
                    manager()->submitAsyncTask(task);
                else
                    manager()->submitSyncTask(task);
            }
        });
    for (auto& t : threads)
        t.join();
    // The joins end the submitters, not their queued async tasks, 100 from each thread; this
    // drains them before the total of 2400 is read.
    manager()->submitSyncTask([] {});
    EXPECT_EQ(total, 8 * 300);
    EXPECT_EQ(maxInside, 1);
}
