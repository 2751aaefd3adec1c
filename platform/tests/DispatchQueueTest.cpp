#include "platform/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using orlo::DispatchQueue;
using namespace std::chrono_literals;

TEST(DispatchQueueTest, RunsAsyncAndSyncInQueueOrder)
{
    DispatchQueue queue("test.order");
    std::vector<int> order;
    std::atomic<bool> release{false};
    queue.async([&] {
        while (!release)
            std::this_thread::sleep_for(1ms);
        order.push_back(1);
    });
    queue.async([&] { order.push_back(2); });
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    queue.sync([&] { order.push_back(3); });
    releaser.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatchQueueTest, SyncFromInsideRunsInlineBeforeQueuedWork)
{
    DispatchQueue queue("test.inline");
    std::vector<std::string> order;
    std::thread::id worker, nested;
    queue.sync([&] {
        worker = std::this_thread::get_id();
        queue.async([&] { order.push_back("queued earlier"); });
        queue.sync([&] {
            nested = std::this_thread::get_id();
            order.push_back("nested");
        });
        order.push_back("after nested");
    });
    queue.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"nested", "after nested", "queued earlier"}));
    EXPECT_EQ(worker, nested);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(DispatchQueueTest, AsyncNeverRunsOnTheCallersThread)
{
    DispatchQueue queue("test.async");
    std::atomic<bool> ranInline{false};
    std::atomic<bool> innerDone{false};
    std::atomic<bool> outerFinished{false};
    queue.sync([&] {
        queue.async([&] {
            ranInline = !outerFinished;
            innerDone = true;
        });
        std::this_thread::sleep_for(10ms);
        outerFinished = true;
    });
    queue.drain();
    EXPECT_TRUE(innerDone);
    EXPECT_FALSE(ranInline);

    std::thread::id caller = std::this_thread::get_id(), ran;
    queue.async([&] { ran = std::this_thread::get_id(); });
    queue.drain();
    EXPECT_NE(ran, caller);
}

TEST(DispatchQueueTest, ExceptionsReachTheSyncCaller)
{
    DispatchQueue queue("test.exceptions");
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("broken page"); }), std::runtime_error);
    // An async task that throws does not stop the queue.
    queue.async([] { throw std::logic_error("ignored"); });
    int after = 0;
    queue.sync([&] { after = 1; });
    EXPECT_EQ(after, 1);
    // Nested, the exception passes through the outer task to its caller.
    EXPECT_THROW(queue.sync([&] { queue.sync([] { throw std::runtime_error("inner"); }); }),
                 std::runtime_error);
}

TEST(DispatchQueueTest, EmptyTasksAreIgnored)
{
    DispatchQueue queue("test.empty");
    queue.async({});
    queue.sync({});
    int ran = 0;
    queue.sync([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

TEST(DispatchQueueTest, CurrentSeesOnlyTheRunningQueue)
{
    DispatchQueue a("test.a"), b("test.b");
    EXPECT_EQ(DispatchQueue::current(), nullptr);
    bool aInA = false, aInB = true, bInB = false;
    a.sync([&] {
        aInA = a.isCurrent();
        // A sync onto another queue runs on that queue's worker, where `a` is not current.
        b.sync([&] {
            aInB = a.isCurrent();
            bInB = b.isCurrent() && DispatchQueue::current() == &b;
        });
    });
    EXPECT_TRUE(aInA);
    EXPECT_FALSE(aInB);
    EXPECT_TRUE(bInB);
    EXPECT_FALSE(a.isCurrent());
}

TEST(DispatchQueueTest, TasksNeverOverlapUnderConcurrentSubmission)
{
    DispatchQueue queue("test.serial");
    int inside = 0, maxInside = 0;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                auto work = [&] {
                    ++inside;
                    maxInside = std::max(maxInside, inside);
                    ++counter;
                    --inside;
                };
                if ((i + t) % 2)
                    queue.sync(work);
                else
                    queue.async(work);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    queue.drain();
    EXPECT_EQ(counter, 8 * 500);
    EXPECT_EQ(maxInside, 1);
}

TEST(DispatchQueueTest, DestructionRunsWhatIsQueued)
{
    std::atomic<int> ran{0};
    {
        DispatchQueue queue("test.drain");
        for (int i = 0; i < 100; ++i)
            queue.async([&] {
                std::this_thread::sleep_for(50us);
                ++ran;
            });
    }
    EXPECT_EQ(ran, 100);
}

// A task's captures are let go while it still runs on its queue: one whose destructor syncs
// onto the same queue (the last owner of something that cleans up there) runs that inline.
TEST(DispatchQueueTest, WhatATaskHoldsGoesWhileItStillRunsThere)
{
    DispatchQueue queue("test.captures");
    std::atomic<bool> cleaned{false};
    struct SyncsOnDestruction {
        DispatchQueue* queue;
        std::atomic<bool>* cleaned;
        ~SyncsOnDestruction()
        {
            if (queue)
                queue->sync([this] { *cleaned = true; });
        }
    };
    auto held = std::make_shared<SyncsOnDestruction>(SyncsOnDestruction{&queue, &cleaned});
    queue.async([held = std::move(held)] {});
    // Without the order this would never return: the worker would wait for itself.
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread waiter([&] {
        queue.sync([] {});
        done.set_value();
    });
    EXPECT_EQ(finished.wait_for(10s), std::future_status::ready);
    if (finished.wait_for(0s) == std::future_status::ready) {
        waiter.join();
        EXPECT_TRUE(cleaned);
    } else {
        waiter.detach();
    }
}

// The last owner of a queue may be let go in one of the queue's own tasks (a search engine whose
// tab closed while its task ran): the worker then goes on alone, and runs what was queued behind.
TEST(DispatchQueueTest, AQueueDestroyedByItsOwnTaskRunsWhatIsQueuedBehind)
{
    struct Owner {
        DispatchQueue queue{"test.owned"};
    };
    auto owner = std::make_shared<Owner>();
    DispatchQueue& queue = owner->queue;
    std::promise<void> open;
    std::promise<void> behind;
    auto ranBehind = behind.get_future();
    // Held until all three are queued.
    queue.async([opened = open.get_future().share()] { opened.wait(); });
    queue.async([owner = std::move(owner)]() mutable { owner.reset(); });
    queue.async([&behind] { behind.set_value(); });
    open.set_value();
    EXPECT_EQ(ranBehind.wait_for(10s), std::future_status::ready);
}
