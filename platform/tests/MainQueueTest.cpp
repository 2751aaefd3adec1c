#include "platform/MainQueue.h"

#include "PlatformTestHelpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orlo;

TEST(MainQueueTest, AsyncRunsLaterOnTheGuiThread)
{
    std::vector<int> order;
    MainQueue::async([&] { order.push_back(2); });
    order.push_back(1);
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    QThread* ranOn = nullptr;
    std::thread worker([&] { MainQueue::async([&] { ranOn = QThread::currentThread(); }); });
    worker.join();
    ASSERT_TRUE(spinUntil([&] { return ranOn != nullptr; }));
    EXPECT_TRUE(ranOn == QCoreApplication::instance()->thread());
}

TEST(MainQueueTest, SyncFromAWorkerWaitsForTheGuiThread)
{
    std::atomic<bool> ran{false}, workerDone{false};
    bool wasMain = false;
    std::thread worker([&] {
        EXPECT_FALSE(MainQueue::isMainThread());
        MainQueue::sync([&] {
            wasMain = MainQueue::isMainThread();
            ran = true;
        });
        EXPECT_TRUE(ran);
        workerDone = true;
    });
    ASSERT_TRUE(spinUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_TRUE(wasMain);
    // On the GUI thread itself it runs inline.
    bool inlineRan = false;
    MainQueue::sync([&] { inlineRan = true; });
    EXPECT_TRUE(inlineRan);
}

// A worker whose wait is no longer wanted gives up a task the GUI thread has not begun, even
// while the GUI thread waits for that worker.
TEST(MainQueueTest, SyncGivesUpATaskNoLongerWanted)
{
    std::atomic<bool> wanted{true}, ran{false};
    bool answered = true;
    std::thread worker([&] { answered = MainQueue::sync([&] { ran = true; }, [&] { return wanted.load(); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    wanted = false;
    worker.join();
    spinUntil([] { return false; }, 30);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(ran);
}

TEST(MainQueueTest, GlobalQueueRunsOffTheGuiThread)
{
    std::atomic<bool> offMain{false}, done{false};
    GlobalQueue::async([&] {
        offMain = !MainQueue::isMainThread();
        done = true;
    });
    ASSERT_TRUE(spinUntil([&] { return done.load(); }));
    EXPECT_TRUE(offMain);
}

TEST(MainQueueTest, DelayedTaskRunsOnceOrNotAtAllWhenCancelled)
{
    int fired = 0, cancelledFired = 0;
    DelayedTask task(10, [&] { ++fired; });
    DelayedTask cancelled(10, [&] { ++cancelledFired; });
    EXPECT_TRUE(task.isPending());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    ASSERT_TRUE(spinUntil([&] { return fired == 1; }));
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
    EXPECT_FALSE(task.isPending());
    {
        DelayedTask dropped(5, [&] { ++cancelledFired; });
    }
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(cancelledFired, 0);
}

// The test program itself, in the quit scene the variable names, ends on its own and cleanly.
TEST(MainQueueTest, AQuitDoesNotWaitForATaskThatWaitsForTheGuiThread)
{
    // A pool task asking the GUI thread while the application goes; a quit's own clean-up waiting
    // for a worker that asks the GUI thread, once closeDown is said.
    for (const char* scene : {"ORLO_TEST_SYNC_AT_QUIT", "ORLO_TEST_CLOSE_DOWN"}) {
        SCOPED_TRACE(scene);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(scene), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(program.waitForStarted());
        const bool ended = program.waitForFinished(20000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "the program hung at quit";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}
