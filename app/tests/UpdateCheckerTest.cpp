#include "UpdateFeedTestSupport.h"

#include "launch/ZQUpdateChecker.h"

#include "platform/SettingsStore.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using orlotest::HttpAnswer;
using orlotest::LoopbackHttpServer;
using updatetest::feedAnswer;
using updatetest::feedWith;

TEST(UpdateCheckerTest, TheNewestItemWithADownloadPageIsTaken)
{
    struct Case {
        const char* name;
        QByteArray items;
        std::optional<QString> version;
        QString page;
    };
    const Case cases[] = {
        {"version elements, newest not first",
         "<item><title>2.1</title><sparkle:version>2.1</sparkle:version><link>https://orlopdf.test/2.1</link></item>"
         "<item><title>2.10</title><sparkle:version>2.10</sparkle:version><link>https://orlopdf.test/2.10</link></item>"
         "<item><title>2.9</title><sparkle:version>2.9</sparkle:version><link>https://orlopdf.test/2.9</link></item>",
         "2.10", "https://orlopdf.test/2.10"},
        {"version on the enclosure",
         "<item><enclosure url=\"https://orlopdf.test/3.0.tar\" sparkle:version=\"3.0\" "
         "sparkle:shortVersionString=\"3\"/></item>",
         "3.0", "https://orlopdf.test/3.0.tar"},
        {"a page of another scheme is not offered",
         "<item><sparkle:version>9.0</sparkle:version><link>file:///etc/passwd</link></item>"
         "<item><sparkle:version>1.0</sparkle:version><link>https://orlopdf.test/1.0</link></item>",
         "1.0", "https://orlopdf.test/1.0"},
        {"no version", "<item><link>https://orlopdf.test/x</link></item>", std::nullopt, {}},
        {"no items", "", std::nullopt, {}},
        {"not XML", "<item><sparkle:version>1", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = ZQUpdateChecker::newestItem(feedWith(c.items));
        ASSERT_EQ(item.has_value(), c.version.has_value());
        if (item) {
            EXPECT_EQ(item->version, *c.version);
            EXPECT_EQ(item->downloadPage, QUrl(c.page));
        }
    }
}

TEST(UpdateCheckerTest, TheFeedAddressFollowsTheHostAndTheProcessor)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(ZQUpdateChecker::kFeedHostKey, QStringLiteral("https://updates.orlopdf.test/"));
    EXPECT_EQ(ZQUpdateChecker::updateFeedURLString(false), "https://updates.orlopdf.test/download/orlopdf_editorcast.xml");
    EXPECT_EQ(ZQUpdateChecker::updateFeedURLString(true),
              "https://updates.orlopdf.test/download/orlopdf_editorcast_arm64.xml");
    settings.remove(ZQUpdateChecker::kFeedHostKey);
}

ZQUpdateChecker::Result check(ZQUpdateChecker& checker, const QUrl& feed, const QString& version)
{
    std::optional<ZQUpdateChecker::Result> heard;
    EXPECT_TRUE(checker.checkForUpdates(feed, version, [&](const ZQUpdateChecker::Result& r) { heard = r; }));
    EXPECT_FALSE(checker.checkForUpdates(feed, version, [](const ZQUpdateChecker::Result&) {}) && checker.isChecking())
        << "one check at a time";
    (void)QTest::qWaitFor([&] { return heard.has_value(); }, 5000);
    return heard.value_or(ZQUpdateChecker::Result{});
}

TEST(UpdateCheckerTest, TheFeedIsReadFromItsServerAndComparedWithTheRunningVersion)
{
    LoopbackHttpServer server;
    server.answerAll(
        feedAnswer(feedWith("<item><sparkle:version>2.5.0</sparkle:version><link>https://orlopdf.test/2.5</link></item>")));
    struct Case {
        const char* running;
        ZQUpdateChecker::Outcome outcome;
    };
    for (const Case& c : {Case{"2.4.5", ZQUpdateChecker::Outcome::UpdateAvailable},
                          Case{"2.5", ZQUpdateChecker::Outcome::UpToDate},
                          Case{"2.5.1b1", ZQUpdateChecker::Outcome::UpToDate}}) {
        SCOPED_TRACE(c.running);
        ZQUpdateChecker checker;
        const ZQUpdateChecker::Result result = check(checker, server.url("/download/feed.xml"), c.running);
        EXPECT_EQ(result.outcome, c.outcome) << result.error.toStdString();
        EXPECT_EQ(result.item.downloadPage, QUrl("https://orlopdf.test/2.5"));
    }
}

TEST(UpdateCheckerTest, AFailedOrSilentServerEndsTheCheckWithAnError)
{
    LoopbackHttpServer missing, garbage, silent;
    missing.answerAll(HttpAnswer{404, QByteArray(), QByteArray()});
    garbage.answerAll(feedAnswer("no feed here"));
    silent.answerAll(HttpAnswer::never());
    struct Case {
        const char* name;
        QUrl feed;
    };
    for (const Case& c : {Case{"not found", missing.url("/feed.xml")}, Case{"not a feed", garbage.url("/feed.xml")},
                          Case{"no answer", silent.url("/feed.xml")}, Case{"no feed set", QUrl()}}) {
        SCOPED_TRACE(c.name);
        ZQUpdateChecker checker;
        checker.setTimeout(500);
        const ZQUpdateChecker::Result result = check(checker, c.feed, "1.0");
        EXPECT_EQ(result.outcome, ZQUpdateChecker::Outcome::Failed);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(checker.isChecking());
    }
}

}  // namespace
