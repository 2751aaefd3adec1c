/*
 * Tests what a launch records and what it postpones. The parameterised test fills a fresh settings
 * file with what earlier launches left, calls recordAppLaunch() with a fake login item, waits for
 * the thread pool and then compares counters, version and flags. Further tests cover two launches
 * on one store, key removal and the app's private folders. The last two work with ZQLaunchIdle,
 * whose held state is shared by the whole process, so each hold has to end before the next test
 * begins.
 */
#include "account/NetworkChecker.h"
#include "platform/SettingsStore.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQLaunchIdle.h"
#include "shell/ZQLoginItemManager.h"
#include "tests/support/FixtureFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// Stands in for the desktop's login item. Its fields are atomic, so setEnabled() may run on a pool
// thread while the test thread owns the object.
class FakeLoginItems : public ZQLoginItemManager {
public:
    explicit FakeLoginItems(bool enabled) : m_enabled(enabled) {}
    bool isEnabled() const override { return m_enabled; }
    bool setEnabled(bool enabled) override
    {
        // Counts each call, even one that would leave the state as it was, so a needless switch
        // shows up in the tests.
        ++switches;
        m_enabled = enabled;
        return true;
    }
    std::atomic<int> switches{0};

private:
    std::atomic<bool> m_enabled;
};

struct LaunchCase {
    const char* name;
    // What earlier launches left; nullopt: never written.
    std::optional<int> count;
    std::optional<int> countForUpdate;
    std::optional<QString> lastVersion;
    bool loginItemAlreadySet;
    bool loginItemOn;
    QString running;
    // After this launch.
    int expectedCount;
    int expectedCountForUpdate;
    bool expectedFirstLaunch;
    bool expectedFirstLaunchForUpdate;
    int expectedLoginSwitches;
};

class LaunchBookkeepingTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchBookkeepingTest, CountsAndVersionRecords)
{
    const LaunchCase& c = GetParam();
    // A folder for each case, so no counter carries over from the one before. It is declared ahead
    // of the store and thus outlives it.
    orlo::test::FixtureFolder folder;
    orlo::SettingsStore store(QString::fromStdString(folder.file("settings.conf").string()));
    if (c.count)
        store.setValue(ZQDataManager::launchAppCountKey, *c.count);
    if (c.countForUpdate)
        store.setValue(ZQDataManager::launchAppCountForUpdateKey, *c.countForUpdate);
    if (c.lastVersion)
        store.setValue(ZQDataManager::launchLastVersionKey, *c.lastVersion);
    if (c.loginItemAlreadySet)
        store.setValue(ZQDataManager::loginItemSetAtLaunchKey, true);
    auto loginItems = std::make_shared<FakeLoginItems>(c.loginItemOn);

    // The application version is process-wide and takes the part of the running build, so it must
    // be set before recordAppLaunch().
    QCoreApplication::setApplicationVersion(c.running);
    ZQDataManager manager(store, loginItems);
    manager.recordAppLaunch();
    // Work handed to the pool must be finished before the checks below, or the switch count and
    // the login item's state could be read too early.
    QThreadPool::globalInstance()->waitForDone();

    EXPECT_EQ(store.integerForKey(ZQDataManager::launchAppCountKey), c.expectedCount);
    EXPECT_EQ(store.integerForKey(ZQDataManager::launchAppCountForUpdateKey), c.expectedCountForUpdate);
    EXPECT_EQ(store.stringForKey(ZQDataManager::launchLastVersionKey), c.running);
    EXPECT_EQ(manager.appFirstLaunch(), c.expectedFirstLaunch);
    EXPECT_EQ(manager.appFirstLaunchForUpdate(), c.expectedFirstLaunchForUpdate);
    EXPECT_EQ(loginItems->switches.load(), c.expectedLoginSwitches);
    // Where a switch is expected, the item must end up on. Where none is, this line passes
    // whatever the state.
    EXPECT_TRUE(loginItems->isEnabled() || c.expectedLoginSwitches == 0);
    // The flag must be set after every case, including LoginItemFlagUnsetButItemOn, where the item
    // was already on and no switch is made.
    EXPECT_TRUE(store.boolForKey(ZQDataManager::loginItemSetAtLaunchKey));
}

// The total rises by one at each launch. The update counter restarts at 1 when the running version
// is newer than the recorded one: 2.1.0 to 2.2.0 turns 40 and 12 into 41 and 1. An older build
// just counts on, 3 to 4, but is still recorded as the last version, so going back to 2.2.0 counts
// as an update again. 3.0b2 ranks below 3.0. The very first launch is not reported as an update.
INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchBookkeepingTest,
    ::testing::Values(
        LaunchCase{"FirstEver", {}, {}, {}, false, false, "2.2.0", 1, 1, true, false, 1},
        LaunchCase{"FifthOfSameVersion", 4, 4, "2.2.0", true, true, "2.2.0", 5, 5, false, false, 0},
        LaunchCase{"FirstAfterUpdate", 40, 12, "2.1.0", true, true, "2.2.0", 41, 1, false, true, 0},
        LaunchCase{"OlderBuildAfterNewer", 7, 3, "2.2.0", true, true, "2.1.0", 8, 4, false, false, 0},
        LaunchCase{"NewerAgainAfterOlder", 8, 4, "2.1.0", true, true, "2.2.0", 9, 1, false, true, 0},
        LaunchCase{"PreReleaseToRelease", 2, 2, "3.0b2", true, true, "3.0", 3, 1, false, true, 0},
        LaunchCase{"LoginItemFlagUnsetButItemOn", 3, 3, "2.2.0", false, true, "2.2.0", 4, 4, false, false, 0},
        LaunchCase{"LoginItemFlagUnsetAndItemOff", 3, 3, "2.2.0", false, false, "2.2.0", 4, 4, false, false, 1}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

TEST(LaunchBookkeepingTest, TwoLaunchesInARow)
{
    orlo::test::FixtureFolder folder;
    orlo::SettingsStore store(QString::fromStdString(folder.file("settings.conf").string()));
    auto loginItems = std::make_shared<FakeLoginItems>(false);
    QCoreApplication::setApplicationVersion("1.0");
    ZQDataManager first(store, loginItems);
    first.recordAppLaunch();
    // A second manager on the same store plays the next start of the app.
    ZQDataManager second(store, loginItems);
    second.recordAppLaunch();
    QThreadPool::globalInstance()->waitForDone();

    // Asked after the second launch has brought the count to 2, so the answer must belong to the
    // manager's own launch and not follow the store.
    EXPECT_TRUE(first.appFirstLaunch());
    EXPECT_FALSE(second.appFirstLaunch());
    EXPECT_EQ(store.integerForKey(ZQDataManager::launchAppCountKey), 2);
    // Switched on once, by the first launch only.
    EXPECT_EQ(loginItems->switches.load(), 1);
}

TEST(LaunchBookkeepingTest, SettingNoValueRemovesTheKey)
{
    orlo::test::FixtureFolder folder;
    orlo::SettingsStore store(QString::fromStdString(folder.file("settings.conf").string()));
    // No login item is needed, as this test does not record a launch.
    ZQDataManager manager(store, nullptr);
    manager.udSetValue(42, "someKey", true);
    EXPECT_EQ(store.integerForKey("someKey"), 42);
    manager.udSetValue(QVariant(), "someKey", false);
    EXPECT_FALSE(store.contains("someKey"));
}

TEST(AppFoldersTest, PrivateFoldersUnderTheUsersOwn)
{
    const QString temp = ZQDataManager::tempFolderURL(true).toLocalFile();
    const QString support = ZQDataManager::appSupportFolderURL(true).toLocalFile();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // The environment must provide this variable; an empty one would turn the expected path below
    // into one directly under the root.
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_EQ(temp, runtime + "/" + ZQDataManager::appIdentifier());
    EXPECT_EQ(support, data + "/" + ZQDataManager::appIdentifier());
    for (const QString& path : {temp, support}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits and leaves the permissions, which must give the owner
        // full access and everyone else none.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path.toStdString();
    }
    // Asked again, the same folders, still there.
    EXPECT_EQ(ZQDataManager::tempFolderURL(true).toLocalFile(), temp);
    EXPECT_TRUE(QFileInfo(temp).isDir());
}

// What a launch leaves for later waits while it is held, runs in order on release unless its
// owner went meanwhile, and runs at once afterwards; a launch whose first page never comes
// releases it by itself.
TEST(LaunchIdle, WorkWaitsForTheFirstPageThenRunsInOrderForLiveOwners)
{
    QStringList ran;
    auto owner = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    ZQLaunchIdle::hold();
    ZQLaunchIdle::run(owner.get(), [&] { ran << "first"; });
    ZQLaunchIdle::run(gone.get(), [&] { ran << "of a closed view"; });
    ZQLaunchIdle::run(owner.get(), [&] {
        ran << "second";
        // Queued while release() is running the outer work. "second" is appended before this call,
        // so the expected order is the same whether the inner work runs at once or straight after.
        ZQLaunchIdle::run(owner.get(), [&] { ran << "asked while released"; });
    });
    EXPECT_TRUE(ran.isEmpty());
    // Destroyed after its work was queued and before the release, so that entry must be dropped
    // without disturbing the two around it.
    gone.reset();
    ZQLaunchIdle::release();
    EXPECT_EQ(ran, QStringList({"first", "second", "asked while released"}));
    // With nothing held, the work has run by the time the call returns; no turn of the event loop
    // comes before the check.
    ZQLaunchIdle::run(owner.get(), [&] { ran << "later"; });
    EXPECT_EQ(ran.last(), "later");

    ran.clear();
    ZQLaunchIdle::hold();
    ZQLaunchIdle::run(owner.get(), [&] { ran << "after the longest wait"; });
    // This time the test does not call release(), so the hold must end by itself while events are
    // processed. The limit of 15 seconds turns a hold that stays into a failure and not a hang.
    const QDeadlineTimer limit(15000);
    while (ZQLaunchIdle::isHeld() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ran, QStringList({"after the longest wait"}));
}

// The network check loads a backend plugin on the GUI thread: a launch's check answers once its
// first page is drawn, a later one in the next turns of the loop.
TEST(LaunchIdle, NetworkCheckWaitsForTheFirstPage)
{
    // Turns the event loop until the callback has filled the optional or 5 seconds have passed,
    // and tells which of the two happened. The value itself is ignored, as the machine may or may
    // not have a network.
    const auto answered = [](std::optional<bool>& answer) {
        const QDeadlineTimer limit(5000);
        while (!answer && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return answer.has_value();
    };
    std::optional<bool> during;
    ZQLaunchIdle::hold();
    NetworkChecker::isNetworkAvailable([&](bool available) { during = available; });
    // Gives an answer that comes too early the chance to arrive; without these turns the check
    // below would prove little.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Tests that the optional is still empty, not that the network is reported as unavailable.
    EXPECT_FALSE(during);
    ZQLaunchIdle::release();
    EXPECT_TRUE(answered(during));

    std::optional<bool> after;
    NetworkChecker::isNetworkAvailable([&](bool available) { after = available; });
    EXPECT_TRUE(answered(after));
}

}  // namespace
