/*
 * Tests the invitation to the beta edition: the rules for showing the pop-up and the gift menu,
 * the count of closes, the window with its credit line and download button, and the widgets
 * themselves. The rules draw on promotion content, stored settings, a session flag and an
 * installed desktop file, and the helpers set these up before the code under test is asked. Much
 * of this state is shared by the whole process, as is the window controller, so tests reset what
 * they rely on and detach callbacks that refer to their local variables. Network replies come from
 * a loopback server, and opened links are caught by a replacement opener.
 */
#include "userfeedback/ZQBetaInvitation.h"

#include "account/NetworkChecker.h"
#include "promotions/ZQAdvertisementInfo.h"
#include "promotions/ZQAdvertisementManager.h"
#include "shell/ZQServerConfig.h"
#include "support/LoopbackHttpServer.h"
#include "tools/ZQTools.h"
#include "widgets/ZQGradientViews.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Describes one promotion entry for setGift. An empty optional leaves the field missing from the
// entry, which the rules treat differently from a set value such as a limit of 0. With present
// false the item exists but its list stays empty.
struct Gift {
    bool present = true;
    std::optional<QString> countSet;
    std::optional<qint64> payDailyCount;
    std::optional<QString> showGiftMenu;
    QString link = QStringLiteral("https://example.com/beta");
};

// Puts a beta-gift entry (or an item with an empty list) into the promotion content.
void setGift(const std::optional<Gift>& gift)
{
    // The reference reaches the manager's own pointer, so the assignment replaces the promotion
    // content for all code that asks the manager. Without a gift the new content has no beta item
    // at all.
    auto& info = ZQAdvertisementManager::manager().info;
    info = std::make_shared<ZQAdvertisementInfo>();
    if (!gift)
        return;
    ZQAdvertisementItem item;
    // The list is created even when no entry follows, since an empty list is a case of its own and
    // append needs a list to work on.
    item.content = QList<std::shared_ptr<ZQAdvertisementItemInfo>>{};
    if (gift->present) {
        auto entry = std::make_shared<ZQAdvertisementItemInfo>();
        entry->countSet = gift->countSet;
        entry->payDailyCount = gift->payDailyCount;
        entry->showGiftMenu = gift->showGiftMenu;
        // The same link goes into all three languages, so the result does not depend on the
        // language the tests run in.
        Language link;
        link.en = gift->link;
        link.zh_CN = gift->link;
        link.zh_TW = gift->link;
        entry->linkURL = link;
        item.content->append(entry);
    }
    // The item is assigned last, once its entry is complete.
    info->betaGift2025 = item;
}

// Arguments left out or given as {} stay missing in the entry; the link keeps its default.
Gift gift(std::optional<QString> countSet = {}, std::optional<qint64> limit = {}, std::optional<QString> menu = {})
{
    Gift made;
    made.countSet = std::move(countSet);
    made.payDailyCount = limit;
    made.showGiftMenu = std::move(menu);
    return made;
}

// Differs from passing std::nullopt to setGift: here the promotion item is there, but its list has
// no entry.
Gift emptyList()
{
    Gift made;
    made.present = false;
    return made;
}

// The beta edition installed for this user as a package installs it: its desktop file among the
// user's applications (the test program's private XDG_DATA_HOME).
void setBetaInstalled(bool installed)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    const QString path = folder + "/org.orlopdf.OrloPDFBeta.desktop";
    if (!installed) {
        // Removing a file that does not exist merely returns false, so this can be called whether
        // or not the edition was set up before.
        QFile::remove(path);
        return;
    }
    QDir().mkpath(folder);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=OrloPDF Beta\nExec=OrloPDFBeta %F\n");
}

}  // namespace

// Gives the tests a known start: no recorded closes, no close in this session and no beta edition
// installed. The session flag, the desktop file and the promotion content outlive a test, so
// TearDown clears them again for whatever runs next in the process. Promotion content is not set
// in SetUp, so a test that depends on it calls setGift itself.
class BetaInvitationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.remove(ZQBetaInvitationTools::kLastCloseTimeKey);
        store.remove(ZQBetaInvitationTools::kCloseCountKey);
        ZQBetaInvitationTools::closedInThisSession = false;
        setBetaInstalled(false);
    }
    void TearDown() override
    {
        setBetaInstalled(false);
        ZQBetaInvitationTools::closedInThisSession = false;
        setGift(std::nullopt);
    }
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
};

TEST_F(BetaInvitationTest, PopUpAndMenuFollowTheGiftEntryAndTheCloses)
{
    // The last close is stored as seconds since the epoch in a double, hence the division of the
    // milliseconds.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // 36 hours back lies on an earlier calendar date at any time of day, whereas a few hours back
    // might still be today.
    const double yesterday = now - 86400 * 1.5;
    struct Case {
        const char* name;
        std::optional<Gift> gift;
        bool installed;
        bool closedInSession;
        std::optional<qint64> closes;
        std::optional<double> lastClose;
        bool pop;
        bool menu;
    };
    // With countSet "1" and a limit of 3, two closes still allow the pop-up although the last was
    // just now, and three do not. A limit of 0 blocks it from the start, and -1 falls back to once
    // a day, so a close today hides it even with a count of 0. A close in this run hides it
    // whatever the count says. The menu needs showGiftMenu "1"; a missing value or "0" hides it,
    // and an installed beta hides both.
    const Case cases[] = {
        {"no promotion item", std::nullopt, false, false, {}, {}, false, false},
        {"empty content list", emptyList(), false, false, {}, {}, false, false},
        {"once a day, never closed", gift({}, {}, QStringLiteral("1")), false, false, {}, {}, true, true},
        {"once a day, closed today", gift(), false, false, {}, now, false, false},
        {"once a day, closed yesterday", gift(), false, false, {}, yesterday, true, false},
        {"beta installed", gift({}, {}, QStringLiteral("1")), true, false, {}, {}, false, false},
        {"limit 0", gift(QStringLiteral("1"), 0), false, false, {}, {}, false, false},
        {"limit 3, two closes", gift(QStringLiteral("1"), 3), false, false, 2, now, true, false},
        {"limit 3, three closes", gift(QStringLiteral("1"), 3), false, false, 3, now, false, false},
        {"limit 3, closed in this run", gift(QStringLiteral("1"), 3), false, true, 0, now, false, false},
        {"no limit: once a day", gift(QStringLiteral("1"), -1), false, false, 0, now, false, false},
        {"menu \"0\"", gift({}, {}, QStringLiteral("0")), false, false, {}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGift(c.gift);
        setBetaInstalled(c.installed);
        ZQBetaInvitationTools::closedInThisSession = c.closedInSession;
        // Both keys are removed before the optional writes, because a missing close time means
        // never closed and a value from the previous row would change the outcome.
        store.remove(ZQBetaInvitationTools::kCloseCountKey);
        store.remove(ZQBetaInvitationTools::kLastCloseTimeKey);
        if (c.closes)
            store.setValue(ZQBetaInvitationTools::kCloseCountKey, *c.closes);
        if (c.lastClose)
            store.setValue(ZQBetaInvitationTools::kLastCloseTimeKey, *c.lastClose);
        EXPECT_EQ(ZQBetaInvitationTools::canShowPopWindow(), c.pop);
        EXPECT_EQ(ZQBetaInvitationTools::canShowGiftMenu(), c.menu);
    }
}

// Walks one counter through three states: without a close time the 2 stays, with a close just now
// it stays, and with a close two days ago it drops to 0.
TEST_F(BetaInvitationTest, TheCountStartsAgainOnANewDayOnly)
{
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    store.setValue(ZQBetaInvitationTools::kCloseCountKey, 2);
    ZQBetaInvitationTools::resetCloseCountIfNewDay();  // never closed
    EXPECT_EQ(store.value(ZQBetaInvitationTools::kCloseCountKey).toInt(), 2);
    store.setValue(ZQBetaInvitationTools::kLastCloseTimeKey, now);
    ZQBetaInvitationTools::resetCloseCountIfNewDay();
    EXPECT_EQ(store.value(ZQBetaInvitationTools::kCloseCountKey).toInt(), 2);
    store.setValue(ZQBetaInvitationTools::kLastCloseTimeKey, now - 86400 * 2);
    ZQBetaInvitationTools::resetCloseCountIfNewDay();
    EXPECT_EQ(store.value(ZQBetaInvitationTools::kCloseCountKey).toInt(), 0);
}

TEST_F(BetaInvitationTest, GiftLineFollowsTheConfigurationReply)
{
    orlotest::LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    // Points the configuration request at the loopback server, so it must be stored before the
    // first request goes out.
    store.setValue(ZQServerConfig::kMemberBaseKey, server.baseUrl());
    ZQBetaInvitationWindowController& controller = ZQBetaInvitationWindowController::shared();
    // The controller is shared, so a reply kept from earlier use would replace the promise the
    // label shows before an answer.
    controller.model.reset();
    bool applied = false;
    // The callback refers to a local variable and therefore has to be cleared before the test
    // returns.
    controller.configApplied = [&] { applied = true; };
    struct Case {
        const char* reply;
        const char* credits;
    };
    // The first reply also carries an unknown field, which must not disturb reading the points. A
    // reply without a result, or with text where the number belongs, is expected to show 0 credits
    // rather than keep the promised 11.
    const Case cases[] = {
        {"{\"code\":200,\"result\":{\"isValid\":true,\"aiPoints\":50,\"extra\":1}}", "50 AI Credits"},
        {"{\"code\":200}", "0 AI Credits"},
        {"{\"code\":200,\"result\":{\"aiPoints\":\"many\"}}", "0 AI Credits"},
    };
    // Offline at first: the window opens without asking.
    orlo::test::setNetworkReachability(false);
    controller.showInvitation();
    orlo::test::setNetworkReachability(true);
    // Before any reply: the promise of 11 credits.
    EXPECT_TRUE(controller.subTtileLabel2->text().contains("11 AI Credits"));
    EXPECT_TRUE(controller.subTtileLabel2->text().contains("#ff2c63"));
    // The header, the download button and the footer show their pictures.
    for (const QLabel* picture : {controller.headerView->iv, controller.buttonView->iv, controller.footerView->iv}) {
        // Asserted because the next line dereferences the pointer.
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    // The size is compared in device-independent units, so it holds on screens with a higher pixel
    // ratio too.
    EXPECT_EQ(controller.buttonView->iv->pixmap().deviceIndependentSize(), QSizeF(24, 24));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Reset before the request; otherwise the wait below would end at once on the signal of
        // the previous reply.
        applied = false;
        server.route("GET", ZQBetaInvitationWindowController::kBetaConfigPath, orlotest::HttpAnswer::json(c.reply));
        controller.requestBetaConfig();
        // The reply arrives through the event loop, which qWaitFor keeps running for up to ten
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return applied; }, 10000));
        EXPECT_TRUE(controller.subTtileLabel2->text().contains(c.credits)) << controller.subTtileLabel2->text().toStdString();
    }
    // The last reply has no isValid, so the true from the first one must not survive.
    EXPECT_TRUE(controller.model->isValid == false);
    // Three requests for three rows also proves that opening the window offline sent none.
    EXPECT_EQ(server.requests().size(), 3);
    orlo::test::setNetworkReachability(std::nullopt);
    controller.window()->close();
    controller.configApplied = nullptr;
}

TEST_F(BetaInvitationTest, DownloadOpensOnlyWebAddressesAndCountsAsAClose)
{
    QList<QUrl> opened;
    // Links land in the local list instead of a browser. The opener refers to that list, so it is
    // taken out again at the end.
    ZQTools::setURLOpener([&](const QUrl& url) { opened << url; });
    int posted = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQBetaInvitationTools::kDidClickDownloadNotification, nullptr, [&](const orlo::Notification&) { ++posted; });
    ZQBetaInvitationWindowController& controller = ZQBetaInvitationWindowController::shared();
    // Offline, showInvitation does not ask for the configuration, which keeps this test free of
    // network traffic.
    orlo::test::setNetworkReachability(false);
    for (const auto& [link, opens] : {std::pair{"https://example.com/beta", true}, std::pair{"file:///etc/passwd", false},
                                      std::pair{"not a url", false}}) {
        SCOPED_TRACE(link);
        opened.clear();
        // Count and flag are cleared per link, so the expected count of 1 comes from this click
        // alone.
        store.remove(ZQBetaInvitationTools::kCloseCountKey);
        ZQBetaInvitationTools::closedInThisSession = false;
        Gift entry = gift();
        entry.link = QString::fromLatin1(link);
        setGift(entry);
        controller.showInvitation();
        // Calls the action the controller attached to the button directly, without mouse events.
        controller.buttonView->itemClick();
        // Just the https link may reach the opener. The window closes and the close is counted for
        // the refused links as well.
        EXPECT_EQ(opened.size(), opens ? 1 : 0);
        EXPECT_FALSE(controller.window()->isVisible());
        EXPECT_TRUE(ZQBetaInvitationTools::closedInThisSession);
        EXPECT_EQ(store.value(ZQBetaInvitationTools::kCloseCountKey).toInt(), 1);
    }
    // One notification per click, including the two whose links were refused.
    EXPECT_EQ(posted, 3);
    // No entry: the button does nothing.
    setGift(emptyList());
    store.remove(ZQBetaInvitationTools::kCloseCountKey);
    controller.showInvitation();
    controller.downloadBeta();
    EXPECT_TRUE(controller.window()->isVisible());
    // Asks whether the key exists, because a missing count and a stored 0 would both read as 0.
    EXPECT_FALSE(store.contains(ZQBetaInvitationTools::kCloseCountKey));
    controller.window()->close();
    orlo::test::setNetworkReachability(std::nullopt);
    ZQTools::setURLOpener(nullptr);
}

TEST_F(BetaInvitationTest, PopUpStandsAtTheTopRightAndItsCloseCounts)
{
    // The x of 176 puts the right edge at 176 + 116 = 292, which leaves 8 of the 300 units free.
    // The top edge sits 164 below the top of the given rectangle.
    EXPECT_EQ(ZQBetaInvitationPopWindow::placement(QRect(0, 0, 300, 400), QSize(116, 120)), QPoint(176, 164));
    int posted = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQBetaInvitationTools::kPopDidClickCloseNotification, nullptr, [&](const orlo::Notification&) { ++posted; });
    ZQBetaInvitationPopWindow pop;
    pop.show();
    // click() runs the connected handlers before it returns, so the results can be checked without
    // waiting.
    pop.closeButton->click();
    EXPECT_FALSE(pop.isVisible());
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(ZQBetaInvitationTools::closedInThisSession);
    EXPECT_EQ(store.value(ZQBetaInvitationTools::kCloseCountKey).toInt(), 1);
    // A missing time would read as 0, so a positive value shows that the close was recorded.
    EXPECT_TRUE(store.value(ZQBetaInvitationTools::kLastCloseTimeKey).toDouble() > 0);
}

TEST_F(BetaInvitationTest, ButtonShowsItsStatesAndFiresOnRelease)
{
    ZQBetaInvitationButtonView button;
    button.resize(240, 48);
    button.show();
    int clicks = 0;
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.state, ZQBetaInvitationButtonState::down);
    // isVisibleTo asks whether the gradient itself is hidden inside the button, whatever the state
    // of the window on screen.
    EXPECT_FALSE(button.gradientV->isVisibleTo(&button));
    QTest::mouseRelease(&button, Qt::LeftButton);
    // The release happens over the button, so it goes back to hover and not to normal.
    EXPECT_EQ(button.state, ZQBetaInvitationButtonState::hover);
    // Getting here also shows that a release with an empty itemClick does not try to call it.
    EXPECT_EQ(clicks, 0);  // no action set
    button.itemClick = [&] { ++clicks; };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Leaving is simulated with an event of its own; sendEvent delivers it at once, so the state
    // can be checked on the next line.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.state, ZQBetaInvitationButtonState::normal);
    EXPECT_TRUE(button.gradientV->isVisibleTo(&button));
}
