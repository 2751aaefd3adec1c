/*
 * Tests the thread pool, its workers, the pooled task thread and the executor. Tasks run on other
 * threads, so they report through atomics and the test thread polls with WaitFor instead of
 * sleeping for a fixed time. Pool behaviour is read from its counters. For the shared default pool
 * only differences from an earlier snapshot count, because other tests may already have used it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Common/Utils/Threading/Threading.h"

using namespace Pagemind::Common::Utils::Threading;
using namespace std::chrono_literals;

namespace {

// Waits, at most two seconds, until `done` holds.
template <typename Done>
bool WaitFor(Done done)
{
    // The steady clock is unaffected by changes to the system time. The condition is tested before
    // the deadline, so one that already holds succeeds at once.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct Stats {
    uint64_t created = 0, obtained = 0, kept = 0, evicted = 0;
};

Stats StatsOf(const ThreadPool& pool)
{
    Stats s;
    // All four arguments have the same type, so a swapped order would compile and silently mix up
    // the counters.
    pool.getStats(s.created, s.obtained, s.kept, s.evicted);
    return s;
}

TEST(ThreadPoolTest, WorkersAreReusedOldestFirst)
{
    // The limit of 2 applies to idle workers, not to those handed out: three are obtained below
    // without waiting.
    ThreadPool pool(2);
    auto first = pool.obtainWorker("a");
    auto second = pool.obtainWorker("b");
    auto third = pool.obtainWorker("c");
    EXPECT_EQ(StatsOf(pool).created, 3u);
    // The raw pointers are taken before the moves empty the owners, and serve only to compare
    // identity.
    WorkerThread* const secondWorker = second.get();
    WorkerThread* const thirdWorker = third.get();
    pool.releaseWorker(std::move(first));
    pool.releaseWorker(std::move(second));
    pool.releaseWorker(std::move(third));  // full: the oldest idle one goes
    Stats s = StatsOf(pool);
    EXPECT_EQ(s.kept, 2u);
    EXPECT_EQ(s.evicted, 1u);

    auto reused = pool.obtainWorker("");
    EXPECT_EQ(reused.get(), secondWorker);
    s = StatsOf(pool);
    EXPECT_EQ(s.created, 3u);
    EXPECT_EQ(s.obtained, 4u);
    // This worker is never released to the pool, so no idle one is left and the next request must
    // create the fourth.
    EXPECT_EQ(pool.obtainWorker("").get(), thirdWorker);
    auto fresh = pool.obtainWorker("");
    EXPECT_EQ(StatsOf(pool).created, 4u);
}

TEST(ThreadPoolTest, MaximumIsAtLeastOne)
{
    ThreadPool pool(5);
    std::unique_ptr<WorkerThread> workers[3] = {pool.obtainWorker(""), pool.obtainWorker(""), pool.obtainWorker("")};
    WorkerThread* const newest = workers[2].get();
    for (auto& w : workers)
        pool.releaseWorker(std::move(w));
    pool.setMaxThreads(0);
    // A limit of 0 becomes 1, and the idle workers are trimmed at once to the newest. The creation
    // counted below shows that the other two are gone.
    EXPECT_EQ(pool.getMaxThreads(), 1);
    EXPECT_EQ(pool.obtainWorker("").get(), newest);
    const uint64_t createdBefore = StatsOf(pool).created;
    pool.obtainWorker("");
    EXPECT_EQ(StatsOf(pool).created, createdBefore + 1);
    EXPECT_EQ(ThreadPool(0).getMaxThreads(), 1);
}

TEST(ThreadPoolTest, DefaultPoolLivesWhileHeld)
{
    auto pool = ThreadPool::getDefaultThreadPool();
    EXPECT_EQ(ThreadPool::getDefaultThreadPool(), pool);
    EXPECT_EQ(pool->getMaxThreads(), 20);
}

TEST(WorkerThreadTest, TasksRepeatUntilTheyAnswerFalseOrAreCancelled)
{
    WorkerThread worker;
    std::atomic<int> calls{0};
    // The calls return true, true, false as the counter reaches 1, 2 and 3, so the task runs
    // exactly three times.
    worker.run([&] { return ++calls < 3; });
    ASSERT_TRUE(WaitFor([&] { return calls == 3; }));

    std::atomic<bool> looping{false};
    worker.run([&] {
        looping = true;
        return true;
    });
    // Waiting for the first pass makes sure the cancel hits a task that is already running.
    ASSERT_TRUE(WaitFor([&] { return looping.load(); }));
    worker.cancel();
    // A new task waits for the cancelled loop to end, then runs.
    std::atomic<bool> ran{false};
    worker.run([&] {
        ran = true;
        return false;
    });
    EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
    EXPECT_TRUE(worker.getMoniker().empty());
}

TEST(TaskThreadTest, TaskRunsOnAPooledWorkerThatGoesBack)
{
    TaskThread thread;
    EXPECT_FALSE(thread.start(Task()));
    auto pool = ThreadPool::getDefaultThreadPool();
    const Stats before = StatsOf(*pool);
    std::atomic<int> calls{0};
    ASSERT_TRUE(thread.start([&] {
        ++calls;
        return false;
    }));
    // A returned worker is counted as either kept or evicted, so the sum rises by one in both
    // cases. It goes back after the task has ended, so calls is final here.
    ASSERT_TRUE(WaitFor([&] {
        const Stats now = StatsOf(*pool);
        return now.kept + now.evicted == before.kept + before.evicted + 1;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(StatsOf(*pool).obtained, before.obtained + 1);

    // Another start reuses the worker the first one gave back.
    std::atomic<bool> again{false};
    // The counters show that the worker is back, not that thread accepts another start, so the
    // start is retried until it succeeds.
    ASSERT_TRUE(WaitFor([&] {
        return thread.start([&] {
            again = true;
            return false;
        });
    }));
    EXPECT_TRUE(WaitFor([&] { return again.load(); }));
}

TEST(ExecutorTest, TimedWaitForWork)
{
    Executor executor(50);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(executor.hasNext());
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound leaves 5 ms of slack on the 50 ms wait, and the upper one allows for a busy
    // machine.
    EXPECT_GE(waited, 45ms);
    EXPECT_LT(waited, 2s);

    int ran = 0;
    executor.submit([&] { ++ran; });
    EXPECT_TRUE(executor.hasNext());
    // The answer is false although the task ran, so it does not tell whether something was
    // executed.
    EXPECT_FALSE(executor.runNext());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(executor.pop());

    Executor other(50);
    EXPECT_GE(other.identifier(), executor.identifier() + 1);
    // Nothing reported yet: the wait for submitted tasks returns at once.
    other.waitForSubmittedTasks();

    executor.shutdown();
    EXPECT_TRUE(executor.isShutdown());
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(executor.hasNext());
    // After a shutdown the call returns without sitting out its 50 ms wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 45ms);
}

TEST(ExecutorTest, ShutdownWaitsForTasksADriverSaw)
{
    Executor executor(1000);
    executor.submit([] {});
    // This makes the executor report a task before the shutdown, which is the case that has to
    // wait.
    ASSERT_TRUE(executor.hasNext());
    std::atomic<bool> stopped{false};
    std::thread driver([&] {
        // The shutdown's marker arrives after the queued task was dropped; running it lets
        // the shutdown return.
        while (!stopped)
            executor.runNext();
    });
    executor.shutdown();
    // Set only once the shutdown has returned: a driver that stopped earlier could leave the
    // marker unrun and the shutdown waiting.
    stopped = true;
    driver.join();
    EXPECT_TRUE(executor.isShutdown());
}

}  // namespace
