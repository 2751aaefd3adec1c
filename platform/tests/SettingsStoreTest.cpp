#include "platform/SettingsStore.h"

#include "platform/NotificationCenter.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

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
