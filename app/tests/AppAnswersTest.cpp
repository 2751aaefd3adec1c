// What the app answers from outside: its scheme's URLs handed over by a later start, the
// desktop's light and dark switch, and the update check of the Help menu.

#include "MenuTestSupport.h"
#include "UpdateFeedTestSupport.h"

#include "launch/ZQAppearanceWatcher.h"
#include "launch/ZQSingleInstance.h"
#include "launch/ZQUpdateChecker.h"
#include "platform/SettingsStore.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"

#include <QDBusVariant>
#include <QTcpServer>

#include <atomic>
#include <thread>

using namespace doctest;

namespace {

// Encodes and decodes within one process, with no socket. Each case sends the same path beside one
// URL, so a refused URL must vanish without taking the path with it.
TEST(SchemeForwardingTest, TheMessageCarriesCheckedURLsBesideThePaths)
{
    // The file has to exist on disk, since decoding drops paths that name no file.
    orlo::test::FixtureFolder folder;
    const QString pdf = QString::fromStdString(folder.makePdf("a.pdf").string());
    const QString redirect = QStringLiteral("dav.orlopdf://login?token=abc&platform=google");
    struct Case {
        const char* name;
        QString url;
        bool kept;
    };
    // Entries are separated by line ends, so a URL with one inside would otherwise be read as two
    // entries, the second a path to an existing file. The long case has kMaxURLLength letters
    // after a 14-character prefix, which puts it 14 over the limit.
    const Case cases[] = {
        {"the app's scheme", redirect, true},
        {"another scheme", "https://orlopdf.test/login", false},
        {"a line end inside", "dav.orlopdf://login\n/etc/passwd", false},
        {"a control character", QStringLiteral("dav.orlopdf://a") + QChar(0x1b), false},
        {"too long", "dav.orlopdf://" + QString(ZQSingleInstance::kMaxURLLength, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQSingleInstance::Message message = ZQSingleInstance::decodeMessage(ZQSingleInstance::encode({pdf}, {c.url}));
        EXPECT_EQ(message.paths, QStringList{pdf});
        EXPECT_EQ(message.schemeURLs, c.kept ? QStringList{c.url} : QStringList());
    }
    // A URL written as a line by another sender is read the same way; a path never counts as one.
    const auto decoded = ZQSingleInstance::decodeMessage(redirect.toUtf8() + "\n/dav.orlopdf:x\n");
    // The second line holds the scheme's name but starts with a slash, so it is no URL; as a path
    // it names no existing file, so it ends up in neither list.
    EXPECT_EQ(decoded.schemeURLs, QStringList{redirect});
    EXPECT_TRUE(decoded.paths.isEmpty());
}

TEST(SchemeForwardingTest, ALaterStartHandsItsURLToTheRunningAppAndOpensNoFiles)
{
    // The process id in the key keeps test programs running side by side from answering each
    // other.
    const QString key = QStringLiteral("orlo-scheme-test-%1").arg(QCoreApplication::applicationPid());
    ZQSingleInstance running(key);
    ZQSingleInstance later(key);
    int fileCalls = 0;
    QStringList urls;
    // The file callback counts its calls rather than its paths, so even a call with an empty list
    // would show up.
    ASSERT_TRUE(running.listen([&](const QStringList&) { ++fileCalls; }, [&](const QString& url) { urls.append(url); }));
    const QString redirect = QStringLiteral("dav.orlopdf://login?token=abc&platform=apple");
    std::atomic<bool> done = false;
    bool forwarded = false;
    // A later start is another process; here it sends from its own thread.
    std::thread sender([&] {
        // This blocks its thread until the running instance answers or 5000 ms have passed.
        forwarded = later.forwardToRunningInstance({}, 5000, {redirect});
        done = true;
    });
    // The listener lives on this thread and answers from its event loop, so joining the sender
    // first would leave it waiting for its whole timeout. The flag is atomic because both threads
    // use it; the plain result is read after the join.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    EXPECT_TRUE(forwarded);
    EXPECT_EQ(urls, QStringList{redirect});
    EXPECT_EQ(fileCalls, 0);
}

TEST(AppearanceWatcherTest, OnlyTheColourSchemeCounts)
{
    struct Case {
        const char* group;
        const char* key;
        int heard;
    };
    // The value sent is the same 1 each time, so group and key alone decide. Each of the two
    // silent cases gets one of them right and the other wrong.
    for (const Case& c : {Case{"org.freedesktop.appearance", "color-scheme", 1},
                          Case{"org.freedesktop.appearance", "accent-color", 0},
                          Case{"org.gnome.desktop.interface", "color-scheme", 0}}) {
        SCOPED_TRACE(std::string(c.group) + " " + c.key);
        int heard = 0;
        ZQAppearanceWatcher watcher([&] { ++heard; });
        // Called directly, without a signal from the desktop; the count is read right after, so
        // the callback has to run within this call.
        watcher.settingChanged(c.group, c.key, QDBusVariant(QVariant(1u)));
        EXPECT_EQ(heard, c.heard);
    }
}

// Adds to the menu tests a recorder for opened URLs and a counter of appearance notifications.
// Both are lambdas holding this fixture, so TearDown has to unhook them before the fixture goes.
class AppAnswersTest : public MenuShellTest {
protected:
    void SetUp() override
    {
        MenuShellTest::SetUp();
        // The version the app is built with; the test program has none of its own.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.4.5"));
        ZQTools::setURLOpener([this](const QUrl& url) { opened.append(url); });
        appearanceToken = orlo::NotificationCenter::defaultCenter().addObserver(
            APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { ++appearancePosts; });
    }
    void TearDown() override
    {
        // Dropped before the appearance is reset below, so that nothing posted from there on
        // reaches this fixture.
        appearanceToken.reset();
        QCoreApplication::setApplicationVersion(QString());
        ZQTools::setURLOpener({});
        // The appearance and the dark mode flag are shared by the whole process; left dark, they
        // would carry over into later tests.
        ComponentAppearance::setApplicationAppearance(std::nullopt);
        ComponentLibrary::shared()->isDarkMode = false;
        for (const QString& key : {ZQUpdateChecker::kFeedHostKey, AppDelegate::kStorePageKey})
            orlo::SettingsStore::standard().remove(key);
        MenuShellTest::TearDown();
    }
    // Clicks Check for Updates and answers the alert it ends in.
    orlo::AlertRequest checkForUpdates(int button)
    {
        // Old alerts are cleared so that the first one in the list belongs to this click, and the
        // answer is queued before the click because the alert takes it when it comes up. The
        // button is an index: in the offer of a newer version, 0 opens the download page and 1 is
        // Later.
        prompts->alerts.clear();
        prompts->alertAnswers = {button};
        EXPECT_TRUE(enabled("menuItemAction_CheckForUpdate:"));
        EXPECT_TRUE(click("menuItemAction_CheckForUpdate:"));
        // The alert comes after the feed has been asked for, so the event loop runs for up to ten
        // seconds; with no alert by then, an empty request is returned.
        EXPECT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }, 10000));
        return prompts->alerts.value(0);
    }

    QList<QUrl> opened;
    int appearancePosts = 0;
    orlo::ObserverToken appearanceToken;
};

TEST_F(AppAnswersTest, TheLookFollowsTheAppsChoiceAndIsAlwaysAnnounced)
{
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        appearancePosts = 0;
        // The desktop switched; the app's own choice holds.
        ComponentAppearance::setApplicationAppearance(dark);
        delegate.themeChanged();
        EXPECT_EQ(ComponentLibrary::shared()->isDarkMode, dark);
        // Counting began before the choice was set, so setting it and handling the desktop's
        // switch must give one post between them.
        EXPECT_EQ(appearancePosts, 1);
    }
}

TEST_F(AppAnswersTest, ASchemeURLWithNoWindowOpenShowsOne)
{
    // Refused URLs do nothing at all.
    for (const QString& bad : {QString(), QStringLiteral("dav.orlopdf://a b%")}) {
        // The fixture's own window has to go first, or the check below would find it. Doing this
        // in each pass also keeps one URL's result from affecting the next.
        window->close();
        ZQBrowserWindowList::shared().clear();
        delegate.handleGetURLEvent(bad);
        EXPECT_FALSE(AppDelegate::mainBrowserWindowController()) << bad.toStdString();
    }
    delegate.handleGetURLEvent(QStringLiteral("dav.orlopdf://login?token=abc&platform=google"));
    ASSERT_TRUE(AppDelegate::mainBrowserWindowController());
    EXPECT_TRUE(AppDelegate::mainBrowserWindowController()->window()->isVisible());
}

TEST_F(AppAnswersTest, CheckForUpdatesOffersTheNewerVersionsDownloadPage)
{
    orlotest::LoopbackHttpServer server;
    server.answerAll(updatetest::feedAnswer(updatetest::feedWith(
        "<item><sparkle:version>2.5.0</sparkle:version><link>https://orlopdf.test/2.5</link></item>")));
    // Points the checker at the loopback server. Its feed offers 2.5.0 against the 2.4.5 set in
    // SetUp, so the version counts as newer.
    orlo::SettingsStore::standard().setValue(ZQUpdateChecker::kFeedHostKey,
                                             QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    orlo::AlertRequest alert = checkForUpdates(1);
    EXPECT_TRUE(alert.message.contains("new version")) << alert.message.toStdString();
    EXPECT_EQ(alert.buttons.size(), 2);
    EXPECT_TRUE(opened.isEmpty()) << "Later opens nothing";

    alert = checkForUpdates(0);
    // The list was not cleared after the first round, so it also shows that the page was opened
    // exactly once over both.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://orlopdf.test/2.5")});
}

TEST_F(AppAnswersTest, CheckForUpdatesTellsUpToDateAndFailures)
{
    orlotest::LoopbackHttpServer current;
    current.answerAll(updatetest::feedAnswer(updatetest::feedWith(
        "<item><sparkle:version>0.1</sparkle:version><link>https://orlopdf.test/0.1</link></item>")));
    // A port that was just free, and is closed again.
    QTcpServer closed;
    // With no port given, the system picks a free one. It has to be read before the server closes,
    // as a closed server reports port 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedHost = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    struct Case {
        const char* name;
        QString host;
        const char* message;
        const char* informs;
    };
    const char* const noServer = "The update server could not be reached. Check your internet connection";
    // The feed's 0.1 is below the app's 2.4.5. The name ending in .invalid is reserved and never
    // resolves; it and the refused connection must give the same text, while a missing feed
    // setting gives another.
    for (const Case& c : {Case{"older feed", QStringLiteral("http://127.0.0.1:%1").arg(current.port()), "up-to-date", "newest"},
                          Case{"no feed set", QString(), "Update Error", "try again later"},
                          Case{"a host that does not resolve", QStringLiteral("http://nonexistent.invalid"), "Update Error", noServer},
                          Case{"nothing listens", closedHost, "Update Error", noServer}}) {
        SCOPED_TRACE(c.name);
        orlo::SettingsStore::standard().setValue(ZQUpdateChecker::kFeedHostKey, c.host);
        const orlo::AlertRequest alert = checkForUpdates(0);
        EXPECT_TRUE(alert.message.contains(c.message)) << alert.message.toStdString();
        EXPECT_TRUE(alert.informativeText.contains(c.informs)) << alert.informativeText.toStdString();
        // One button, against two when there is a download to offer.
        EXPECT_EQ(alert.buttons.size(), 1);
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(AppAnswersTest, TheStorePageIsAnHttpsPageOnly)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QList<QUrl> opened;
    };
    // A refused address opens nothing at all; it does not fall back to the built-in page, which is
    // used when the setting is absent.
    for (const Case& c : {Case{"built in", std::nullopt, {QUrl(AppDelegate::kDefaultStorePage)}},
                          Case{"set", QStringLiteral("https://store.orlopdf.test/app/42"), {QUrl("https://store.orlopdf.test/app/42")}},
                          Case{"plain http", QStringLiteral("http://store.orlopdf.test/app"), {}},
                          Case{"a program", QStringLiteral("file:///usr/bin/xterm"), {}}}) {
        SCOPED_TRACE(c.name);
        opened.clear();
        if (c.stored)
            orlo::SettingsStore::standard().setValue(AppDelegate::kStorePageKey, *c.stored);
        else
            orlo::SettingsStore::standard().remove(AppDelegate::kStorePageKey);
        AppDelegate::openStorePage();
        EXPECT_EQ(opened, c.opened);
    }
    // An upgrade without a download page goes to the store.
    opened.clear();
    // The last case left a file address in the setting, which would be refused here; removing it
    // brings the built-in page back.
    orlo::SettingsStore::standard().remove(AppDelegate::kStorePageKey);
    AppDelegate::upgradeAPP(QUrl());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AppDelegate::kDefaultStorePage)});
}

}  // namespace
