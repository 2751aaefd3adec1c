#include "platform/SettingsStore.h"

#include "platform/NotificationCenter.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/EventLoopWait.h"

#include <thread>

#include <sys/stat.h>

using orlo::SettingsStore;

TEST(SettingsStoreTest, RegisteredDefaultsUnderWrittenValues)
{
    orlo::test::FixtureFolder folder;
    const QString file = QString::fromStdString(folder.file("s.conf").string());
    {
        SettingsStore store(file);
        store.registerDefaults({{"showThumbnails", true}, {"zoom", 1.5}, {"name", "Orlo"}});
        EXPECT_TRUE(store.boolForKey("showThumbnails"));
        EXPECT_DOUBLE_EQ(store.doubleForKey("zoom"), 1.5);
        EXPECT_FALSE(store.contains("zoom"));
        EXPECT_FALSE(store.value("missing").isValid());

        store.setValue("showThumbnails", false);
        store.setValue("zoom", 2.25);
        store.setValue("count", 7);
        EXPECT_FALSE(store.boolForKey("showThumbnails"));
        EXPECT_TRUE(store.synchronize());
    }
    SettingsStore again(file);
    // Written values survive; defaults belong to the running program and are registered anew.
    EXPECT_FALSE(again.boolForKey("showThumbnails"));
    EXPECT_DOUBLE_EQ(again.doubleForKey("zoom"), 2.25);
    EXPECT_EQ(again.integerForKey("count"), 7);
    EXPECT_EQ(again.stringForKey("name"), QString());
    again.registerDefaults({{"zoom", 1.5}});
    again.remove("zoom");
    EXPECT_DOUBLE_EQ(again.doubleForKey("zoom"), 1.5);
    again.setValue("count", QVariant());
    EXPECT_FALSE(again.contains("count"));
}

TEST(SettingsStoreTest, ConcurrentReadersAndWriters)
{
    orlo::test::FixtureFolder folder;
    SettingsStore store(QString::fromStdString(folder.file("c.conf").string()));
    store.registerDefaults({{"k", 0}});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                store.setValue(QString("key%1").arg(t), i);
                (void)store.integerForKey("k");
            }
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(store.integerForKey(QString("key%1").arg(t)), 199);
}

TEST(SettingsStoreTest, StoringTheSameValueAgainLeavesTheFileAlone)
{
    orlo::test::FixtureFolder folder;
    const std::filesystem::path path = folder.file("same.conf");
    SettingsStore store(QString::fromStdString(path.string()));
    store.setValue("mode", qlonglong(3));
    store.setValue("name", QStringLiteral("Orlo"));
    ASSERT_TRUE(store.synchronize());
    // Every write replaces the file with a new one.
    auto fileIdentity = [&] {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t written = fileIdentity();
    ASSERT_NE(written, ino_t(0));

    int notified = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(orlo::NSUserDefaultsDidChangeNotification), &store,
        [&](const orlo::Notification&) { ++notified; });
    store.setValue("mode", qlonglong(3));
    store.setValue("name", QStringLiteral("Orlo"));
    store.setValue("absent", QVariant());
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(fileIdentity(), written);
    // Observers hear of every store all the same.
    EXPECT_EQ(notified, 3);

    store.setValue("mode", qlonglong(4));
    ASSERT_TRUE(store.synchronize());
    EXPECT_NE(fileIdentity(), written);
    EXPECT_EQ(SettingsStore(QString::fromStdString(path.string())).integerForKey("mode"), 4);
}

namespace {

// The file's text as another program reads it.
QString onDisk(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Serves the event loop until the file holds the text, for up to three seconds.
bool waitForDisk(const std::filesystem::path& path, const QString& text)
{
    QElapsedTimer waited;
    waited.start();
    while (!onDisk(path).contains(text) && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return onDisk(path).contains(text);
}

}  // namespace

TEST(SettingsStoreTest, AStoreThatWritesBehindWritesAMomentsChangesTogetherAndAllOfThemAtQuit)
{
    orlo::test::FixtureFolder folder;
    const std::filesystem::path path = folder.file("behind.conf");
    SettingsStore store(QString::fromStdString(path.string()));
    store.setWritesBehind(true);

    // Asked on the application's thread: nothing waits for the disk now, neither the request nor
    // Qt's own write at the next turn of the loop; and no request claims a write still to come.
    QElapsedTimer moment;
    moment.start();
    store.setValue("first", 1);
    EXPECT_FALSE(store.synchronize()) << "answered success for a write still pending";
    store.setValue("second", 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.synchronize());
    if (moment.elapsed() < SettingsStore::kWriteBehindMs / 2) {
        EXPECT_FALSE(onDisk(path).contains("first")) << qPrintable(onDisk(path));
    }
    // A moment later both are there, as a new store reads them.
    ASSERT_TRUE(waitForDisk(path, "second=2"));
    EXPECT_TRUE(onDisk(path).contains("first=1"));
    EXPECT_EQ(SettingsStore(QString::fromStdString(path.string())).integerForKey("second"), 2);
    // Written, and nothing changed since: that is what it answers.
    EXPECT_TRUE(orlotest::serveUntil([&] { return store.synchronize(); }));

    // Another thread has no loop to wait on: its request writes at once, with what this thread
    // changed meanwhile.
    store.setValue("pending", 3);
    std::thread([&] {
        store.setValue("worker", 4);
        EXPECT_TRUE(store.synchronize());
    }).join();
    EXPECT_TRUE(onDisk(path).contains("worker=4"));
    EXPECT_TRUE(onDisk(path).contains("pending=3"));

    // A change just before the application quits is on disk when its loop has ended.
    store.setValue("last", 5);
    store.synchronize();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_TRUE(onDisk(path).contains("last=5")) << qPrintable(onDisk(path));
}

TEST(SettingsStoreTest, TurningWritingBehindOffWritesWhatWaits)
{
    orlo::test::FixtureFolder folder;
    const std::filesystem::path path = folder.file("off.conf");
    SettingsStore store(QString::fromStdString(path.string()));
    store.setWritesBehind(true);
    store.setValue("waiting", 1);
    store.synchronize();
    store.setWritesBehind(false);
    EXPECT_TRUE(onDisk(path).contains("waiting=1"));
    store.setValue("now", 2);
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(onDisk(path).contains("now=2"));
}
