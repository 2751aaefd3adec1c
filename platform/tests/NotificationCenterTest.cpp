/*
 * Exercises a notification center through observers that record what reaches them: matching by
 * name and sender, removal through tokens, and delivery across threads. An observer stays
 * registered only while its token is active, so the tests keep tokens in locals and end a
 * registration by scope exit, move or reset. The tokens are declared after their center and are
 * therefore destroyed before it. A plain post runs callbacks on the calling thread, while
 * postToMain leaves them for the GUI thread's event loop.
 */
#include "platform/NotificationCenter.h"

#include "PlatformTestHelpers.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using orlo::Notification;
using orlo::NotificationCenter;
using orlo::ObserverToken;
using namespace std::chrono_literals;

TEST(NotificationCenterTest, MatchesByNameAndSenderIdentity)
{
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    std::vector<QString> seen;
    // An empty name matches every name and a null sender every sender, so this observer filters by
    // sender alone and the next one by name alone.
    ObserverToken anyName = center.addObserver({}, &senderA, [&](const Notification& n) { seen.push_back("any:" + n.name); });
    ObserverToken named = center.addObserver("PageChanged", nullptr, [&](const Notification& n) {
        seen.push_back("named:" + n.userInfo.value("page").toString());
    });
    center.post("PageChanged", &senderA, {{"page", 3}});
    center.post("PageChanged", &senderB, {{"page", 4}});
    center.post("ScaleChanged", &senderB);
    center.post("ScaleChanged", &senderA);
    // The first post matches both observers, which run in registration order. The second matches
    // only the name, the third matches neither, and the fourth only the sender: four entries in
    // all.
    EXPECT_EQ(seen, (std::vector<QString>{"any:PageChanged", "named:3", "named:4", "any:ScaleChanged"}));
}

TEST(NotificationCenterTest, TokenRemovesItsObserver)
{
    NotificationCenter center;
    int calls = 0;
    {
        ObserverToken token = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
        center.post("N");
        // Moving hands the registration over without ending it: the second post still counts, and
        // the third, after the scope destroyed moved, does not.
        ObserverToken moved = std::move(token);
        EXPECT_FALSE(token.isActive());
        EXPECT_TRUE(moved.isActive());
        center.post("N");
    }
    center.post("N");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, PostDeliversOnThePostingThread)
{
    NotificationCenter center;
    std::thread::id deliveredOn;
    ObserverToken token = center.addObserver("N", nullptr, [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        center.post("N");
    });
    worker.join();
    EXPECT_EQ(deliveredOn, workerId);
}

TEST(NotificationCenterTest, ObserverRemovedWhilePosting)
{
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    // Declared before the callback that captures it by reference and filled in later, since the
    // observer it stands for must be registered after the one that removes it.
    ObserverToken secondToken;
    ObserverToken a = center.addObserver("N", nullptr, [&](const Notification&) {
        ++first;
        secondToken.reset();  // removes a later observer of the same post
    });
    secondToken = center.addObserver("N", nullptr, [&](const Notification&) { ++second; });
    ObserverToken selfToken;
    selfToken = center.addObserver("N", nullptr, [&](const Notification&) {
        ++third;
        selfToken.reset();  // an observer may remove itself from inside its callback
    });
    center.post("N");
    center.post("N");
    // In the first post the first observer removes the second before its turn, and the third
    // removes itself after counting. The second post therefore reaches only the first observer,
    // giving 2, 0 and 1.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
}

TEST(NotificationCenterTest, RemovalFromAnotherThreadWaitsForARunningCallback)
{
    NotificationCenter center;
    std::atomic<bool> inside{false}, finished{false};
    ObserverToken token = center.addObserver("N", nullptr, [&](const Notification&) {
        inside = true;
        std::this_thread::sleep_for(50ms);
        finished = true;
    });
    std::thread poster([&] { center.post("N"); });
    // Resetting before the callback has begun would merely remove the observer, and the wait under
    // test would not happen.
    while (!inside)
        std::this_thread::yield();
    token.reset();
    EXPECT_TRUE(finished);  // the callback was done before reset returned
    poster.join();
}

TEST(NotificationCenterTest, ConcurrentPostsAndRegistrations)
{
    NotificationCenter center;
    std::atomic<int> calls{0};
    ObserverToken steady = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop) {
            // The token dies at the end of each pass, so every pass both registers and removes an
            // observer while posts are running.
            ObserverToken t = center.addObserver("N", nullptr, [](const Notification&) {});
        }
    });
    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i)
        posters.emplace_back([&] {
            for (int j = 0; j < 2000; ++j)
                center.post("N");
        });
    for (auto& p : posters)
        p.join();
    // Set only after the posters are joined, so the observer list can keep changing during all
    // 8000 posts.
    stop = true;
    churn.join();
    EXPECT_EQ(calls, 4 * 2000);
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenterTest, PostToMainDeliversOnTheGuiThread)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QThread* deliveredOn = nullptr;
    ObserverToken token = center.addObserver("OrloTestMainPost", nullptr, [&](const Notification& n) {
        deliveredOn = QThread::currentThread();
        EXPECT_EQ(n.userInfo.value("k").toInt(), 5);
    });
    // The worker is joined before the event loop is spun, so the null check below shows that the
    // post was queued.
    std::thread worker([&] { center.postToMain("OrloTestMainPost", nullptr, {{"k", 5}}); });
    worker.join();
    EXPECT_EQ(deliveredOn, nullptr);  // queued, not delivered on the worker
    ASSERT_TRUE(spinUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}
