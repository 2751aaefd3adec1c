/*
 * Runs the countdown model on a shortened tick interval and watches its value through a
 * subscription, its change signal and its getter. Waiting is done with QTest's waits, which keep
 * the event loop turning so that timer ticks can arrive. The cases cover the first tick, the floor
 * at zero, a repeated start and deletion while ticking.
 */
#include "AccountTestSupport.h"

#include "account/ZQCountdownViewModel.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kTick = 40;

using CountdownTest = accounttest::SecretFreeLogTest;

TEST_F(CountdownTest, TheFirstTickComesAfterOneInterval)
{
    ZQCountdownViewModel model;
    model.setTickInterval(kTick);
    QList<int> values;
    model.subscribe(&model, [&](int value) { values << value; });
    EXPECT_EQ(values, QList<int>{60}) << "a subscriber hears the value now";
    model.start();
    // 10 ms is well inside the 40 ms interval, so a tick made by start() itself would already show
    // as 59.
    QTest::qWait(kTick / 4);
    EXPECT_EQ(model.timeRemaining(), 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.timeRemaining() == 59; }, 2000));
    EXPECT_EQ(values, (QList<int>{60, 59}));
}

TEST_F(CountdownTest, ItStopsAtZeroAndKeepsTicking)
{
    ZQCountdownViewModel model;
    model.setTickInterval(kTick / 4);
    model.setTimeRemaining(3);
    int changes = 0;
    // Connected after the value is set to 3, so the count holds just 3 to 2, 2 to 1 and 1 to 0.
    QObject::connect(&model, &ZQCountdownViewModel::timeRemainingChanged, &model, [&] { ++changes; });
    model.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.timeRemaining() == 0; }, 2000));
    QTest::qWait(kTick * 2);
    EXPECT_EQ(model.timeRemaining(), 0);
    EXPECT_EQ(changes, 3) << "ticks at 0 publish nothing";
    EXPECT_TRUE(model.isTicking());
    model.cancel();
    EXPECT_FALSE(model.isTicking());
    model.setTimeRemaining(-5);
    EXPECT_EQ(model.timeRemaining(), 0);
}

TEST_F(CountdownTest, StartingTwiceLeavesOneTimer)
{
    ZQCountdownViewModel model;
    model.setTickInterval(kTick);
    model.start();
    model.start();
    EXPECT_EQ(model.findChildren<QTimer*>().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.timeRemaining() == 59; }, 2000));
    // Half an interval more: a second timer would have taken the value to 58 by now.
    QTest::qWait(kTick / 2);
    EXPECT_EQ(model.timeRemaining(), 59) << "one step per interval";
}

TEST_F(CountdownTest, ADroppedModelStopsAtOnce)
{
    auto* model = new ZQCountdownViewModel;
    model->setTickInterval(kTick / 4);
    model->start();
    delete model;
    QTest::qWait(kTick);  // a queued tick has nothing left to change
}

}  // namespace
