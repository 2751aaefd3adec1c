/*
 * Walks account removal, its undo and the sign-out prompt through the real windows against the
 * loopback server, then calls the model and its helpers directly. The fixture supplies a member
 * with a token and default answers for the code and user-info paths; a test routes its own POST
 * answer before the click or call that sends it. The windows are shared by the whole process, so
 * texts, countdown and hidden buttons carry over between steps. Something expected is awaited by
 * condition, while something that must not happen is checked after a fixed wait.
 */
#include "AccountScreensSupport.h"

#include "members/ZQAccountWindows.h"
#include "members/ZQUserInfoVCModel.h"
#include "widgets/CustomAlertView.h"

#include "platform/NotificationCenter.h"
#include "support/TestNetworkState.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using accounttest::AccountScreenTest;
using namespace accounttest::paths;
using orlotest::HttpAnswer;

// The validFlag of "1" matters: the undo test sets the member to "5" and recognises the finished
// refresh by this value replacing it.
const QByteArray kUserInfo = R"({"code":200,"result":{"id":"1","email":"max@orlopdf.test","fullName":"Max","validFlag":"1"}})";

class AccountRemovalTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        // The base removes the saved member settings and calls forgetLoadedState(), so the member
        // is filled in only after it.
        AccountScreenTest::SetUp();
        ZQMemberInfo& info = ZQMemberInfo::shared();
        // The token carries the secret mark, so the base TearDown fails the test if the token
        // turns up in the log.
        info.setAccess_token("SECRET-member");
        info.userEmail = "max@orlopdf.test";
        info.validFlag = "1";
        server.route("GET", kCodePath, HttpAnswer::json(R"({"code":200,"result":true})"));
        server.route("GET", kUserInfoPath, HttpAnswer::json(kUserInfo));
    }
    void TearDown() override
    {
        // The windows outlive the fixture, so they are closed while its server still exists. The
        // list names its element type because four pointers to different classes would not deduce
        // to a common one.
        for (ZQAccountWindowBase* window : std::initializer_list<ZQAccountWindowBase*>{
                 &ZQMemberPromptWC::shared(), &ZQCloseAccountWC::shared(), &ZQCloseVerificationWC::shared(),
                 &ZQCloseApplyWC::shared()})
            window->close();
        AccountScreenTest::TearDown();
    }
    // A window that was never loaded counts as not shown, and the short circuit keeps window()
    // from being called on it.
    static bool shown(ZQAccountWindowBase& window) { return window.isWindowLoaded() && window.window()->isVisible(); }
    // Waits for either state: pass false to wait for closing. qWaitFor runs the event loop
    // meanwhile, so timers and server replies make progress; a timeout returns false.
    static bool waitShown(ZQAccountWindowBase& window, bool visible = true, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return shown(window) == visible; }, ms);
    }
};

// The windows exist once per process and keep their state, so the flow runs in one piece.
TEST_F(AccountRemovalTest, RemovalFromTheWarningToTheNoticeAndItsUndo)
{
    ZQMemberPromptWC& prompt = ZQMemberPromptWC::shared();
    ZQCloseAccountWC& warning = ZQCloseAccountWC::shared();
    ZQCloseVerificationWC& check = ZQCloseVerificationWC::shared();
    ZQCloseApplyWC& notice = ZQCloseApplyWC::shared();
    // Set before the countdown starts. At 20 ms a tick, the 5000 ms wait for its end further down
    // leaves room for 250 ticks.
    check.countdownTickMs = 20;

    int menuClosed = 0;
    // The handler writes to menuClosed by reference, so the counter is declared before the
    // observer and outlives it.
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(CloseMenuNotification, nullptr,
                                                                          [&](const orlo::Notification&) { ++menuClosed; });
    // The warning prompt follows the menu's closing after a pause.
    ZQUserInfoVCModel::closeAccountAction();
    // No event loop has run since the call, so this proves that the notification goes out
    // synchronously and that the prompt does not.
    EXPECT_EQ(menuClosed, 1);
    EXPECT_FALSE(shown(prompt));
    ASSERT_TRUE(waitShown(prompt));
    EXPECT_EQ(prompt.tipType(), ZQMemberTipType::closeAccount);
    EXPECT_EQ(prompt.titleLabel->text(), "Warning");
    EXPECT_FALSE(prompt.cancelButton->isHidden());
    EXPECT_EQ(prompt.yesButton->text(), "Continue");

    // Continue → the close-account window → Remove Account → the identity check and its code.
    prompt.yesButton->click();
    // The change from prompt to warning, and from warning to check below, happens inside click();
    // these checks need no wait.
    EXPECT_FALSE(shown(prompt));
    ASSERT_TRUE(shown(warning));
    EXPECT_EQ(warning.yesButton->text(), "Remove Account");
    warning.yesButton->click();
    EXPECT_FALSE(shown(warning));
    ASSERT_TRUE(shown(check));
    EXPECT_EQ(check.subTitleLabel2->text(), "max@orlopdf.test");
    // Nobody has pressed the send box yet: opening the identity check requests the first code by
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(kCodePath).size() == 1; }, 3000));
    const QUrlQuery sent = server.requestsTo(kCodePath).first().query;
    EXPECT_EQ(sent.queryItemValue("action"), "member_log_off");
    EXPECT_EQ(sent.queryItemValue("receiver", QUrl::FullyDecoded), "max@orlopdf.test");

    // While the countdown runs the send box is inert and grey with the seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return check.sendLabel->text().endsWith("s"); }, 3000));
    EXPECT_TRUE(check.sendBoxSelect);
    QTest::mouseClick(check.sendBox, Qt::LeftButton);
    // Gives a wrongly sent request time to reach the server; counting right after the click would
    // miss it.
    QTest::qWait(50);
    EXPECT_EQ(server.requestsTo(kCodePath).size(), 1);

    // Next is enabled by one character.
    EXPECT_FALSE(check.nextButton->isEnabled());
    QTest::keyClicks(check.verifficationTextField, "1");
    EXPECT_TRUE(check.nextButton->isEnabled());
    check.verifficationTextField->clear();
    EXPECT_FALSE(check.nextButton->isEnabled());
    // The space and the ampersand test the query encoding. Left unescaped, the & would end the
    // value and the server would read the code as "12 3".
    QTest::keyClicks(check.verifficationTextField, "12 3&4");

    // A refused log-off keeps the window with the code and takes the waiting view away.
    server.route("POST", kLogOffPath, HttpAnswer::json(R"({"code":309,"msg":"code"})"));
    check.nextButton->click();
    // The waiting view is up as soon as click() returns, so the wait for its removal cannot
    // succeed before the request was started.
    EXPECT_TRUE(check.waitingView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.waitingView; }, 5000));
    EXPECT_TRUE(shown(check));
    EXPECT_EQ(check.verifficationTextField->text(), "12 3&4");
    const QList<QMessageBox*> refused = alerts("ZQMemberCenterErrorAlert");
    ASSERT_EQ(refused.size(), 1);
    // The text comes from the code 309, not from the msg "code" in the server's answer.
    EXPECT_EQ(refused[0]->text(), "Email code error!");
    // Also needed for later counts, as alerts() finds every visible box of that name.
    closeAlerts();
    const orlotest::HttpRequestRecord logOff = server.requestsTo(kLogOffPath).last();
    EXPECT_EQ(logOff.query.queryItemValue("code", QUrl::FullyDecoded), "12 3&4");
    EXPECT_EQ(logOff.query.queryItemValue("appId"), "1");
    EXPECT_EQ(logOff.header("Authorization"), "Bearer SECRET-member");

    // Once the countdown ended the box sends again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.sendBoxSelect; }, 5000));
    EXPECT_EQ(check.sendLabel->text(), "Resend");
    QTest::mouseClick(check.sendBox, Qt::LeftButton);
    // The total is now two: one code from opening the window and one from this click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(kCodePath).size() == 2; }, 3000));

    // Success: the notice with its days count twice, the check closed.
    server.route("POST", kLogOffPath,
                 HttpAnswer::json(R"({"code":200,"result":{"currentTime":"1","logOffTime":"2"}})"));
    // The refused attempt left the code in the field and Next enabled, so the second attempt needs
    // no typing.
    check.nextButton->click();
    ASSERT_TRUE(waitShown(notice));
    EXPECT_FALSE(shown(check));
    EXPECT_FALSE(check.waitingView);
    // Counts the character 7 anywhere in the text, so another number containing a 7 would break
    // this check as well.
    EXPECT_EQ(notice.subTitleLabel->text().count("7"), 2);
    EXPECT_EQ(check.verifficationTextField->text(), QString()) << "closing empties the code";

    // Showing the check again sends no new code.
    check.showWindow();
    // The same kind of wait as for the blocked send box: the total has to stay at two even after a
    // request had time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(server.requestsTo(kCodePath).size(), 2);
    check.close();

    // Got it refreshes the member, then closes.
    server.clearRequests();
    notice.yesButton->click();
    ASSERT_TRUE(waitShown(notice, false));
    EXPECT_EQ(server.requestsTo(kUserInfoPath).size(), 1);

    // With the removal pending the same action undoes it; the restored notice has no Cancel.
    ZQMemberInfo::shared().validFlag = "5";
    // Reset because the undo must not announce a closing of the menu, which is checked as zero
    // below.
    menuClosed = 0;
    server.route("POST", kRevokePath, HttpAnswer::json(R"({"code":200,"result":true})"));
    ZQUserInfoVCModel::closeAccountAction();
    ASSERT_TRUE(waitShown(prompt));
    EXPECT_EQ(server.requestsTo(kRevokePath).size(), 1);
    EXPECT_EQ(server.requestsTo(kRevokePath).first().header("Authorization"), "Bearer SECRET-member");
    EXPECT_EQ(prompt.tipType(), ZQMemberTipType::revokeCancelSuccess);
    EXPECT_EQ(prompt.titleLabel->text(), "Undo Remove Account");
    EXPECT_TRUE(prompt.cancelButton->isHidden());
    EXPECT_EQ(prompt.yesButton->text(), "Got it");
    EXPECT_EQ(menuClosed, 0);
    EXPECT_EQ(ZQMemberInfo::shared().validFlag, "1") << "the refresh brought the member's new state";
    // Calls the handler itself, since what matters is that it ignores the call for this prompt
    // type, whatever the button's visibility.
    prompt.cancelButtonAction();
    EXPECT_TRUE(shown(prompt)) << "the hidden Cancel does nothing";
    prompt.yesButton->click();
    EXPECT_FALSE(shown(prompt));

    // The warning after it shows Cancel again.
    ZQUserInfoVCModel::showMemberPrompt(ZQMemberTipType::closeAccount);
    EXPECT_FALSE(prompt.cancelButton->isHidden());
    EXPECT_EQ(prompt.cancelButton->text(), "Cancel");
    prompt.cancelButton->click();
    EXPECT_FALSE(shown(prompt));
    // Cancel ends the flow: the close-account window must not follow as it does after Continue.
    EXPECT_FALSE(shown(warning));
}

// Covers two ways in which an undo ends without a prompt: a refusal by the server, which shows an
// alert, and a missing token, which stops before anything is sent.
TEST_F(AccountRemovalTest, TheRevokeRefusedShowsItsAlertAndAPendingRemovalWithoutTokenDoesNothing)
{
    ZQMemberInfo::shared().validFlag = "5";
    server.route("POST", kRevokePath, HttpAnswer::json(R"({"code":309})"));
    ZQUserInfoVCModel::closeAccountAction();
    ASSERT_TRUE(QTest::qWaitFor([] { return !alerts("ZQMemberCenterErrorAlert").isEmpty(); }, 5000));
    closeAlerts();
    // Outlasts the prompt's own delay by 100 ms, so a prompt scheduled in spite of the refusal
    // would be visible by now.
    QTest::qWait(ZQUserInfoVCModel::kPromptDelayMs + 100);
    EXPECT_FALSE(shown(ZQMemberPromptWC::shared()));

    // Drops the refused revoke request; otherwise the check for no requests would fail on it.
    server.clearRequests();
    ZQMemberInfo::shared().setAccess_token(QString());
    ZQUserInfoVCModel::closeAccountAction();
    QTest::qWait(ZQUserInfoVCModel::kPromptDelayMs + 100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(shown(ZQMemberPromptWC::shared()));
}

TEST_F(AccountRemovalTest, TheSignOutPromptCancelsBackToTheUserCentreOrSignsOut)
{
    ZQMemberPromptWC& prompt = ZQMemberPromptWC::shared();
    int expanded = 0;
    // Counts how often the user centre is asked to expand again: once for Cancel, and not again
    // for the confirmed sign-out.
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(ExpandPersonalCenterNotification, nullptr,
                                                                          [&](const orlo::Notification&) { ++expanded; });
    ZQUserInfoVCModel::signOutAction();
    ASSERT_TRUE(waitShown(prompt));
    EXPECT_EQ(prompt.titleLabel->text(), "Sign out");
    // The question mark is the full-width character, hence the UTF-8 conversion; an ASCII one
    // would not compare equal.
    EXPECT_EQ(prompt.subTitleLabel->text(), QString::fromUtf8("Are you sure to sign out of your account？"));
    prompt.cancelButton->click();
    EXPECT_FALSE(shown(prompt));
    EXPECT_EQ(expanded, 1);
    EXPECT_TRUE(server.requests().isEmpty());

    // Set to true so that the wait below sees a real change to false.
    ZQMemberInfo::shared().isLogin = true;
    server.route("POST", kMemberSignOutPath, HttpAnswer::json(R"({"code":200,"result":true})"));
    ZQUserInfoVCModel::showMemberPrompt(ZQMemberTipType::signOut);
    prompt.yesButton->click();
    EXPECT_FALSE(shown(prompt));
    ASSERT_TRUE(QTest::qWaitFor([] { return !ZQMemberInfo::shared().isLogin; }, 5000));
    const auto request = server.requestsTo(kMemberSignOutPath).last();
    EXPECT_EQ(request.query.queryItemValue("appId"), "1");
    EXPECT_TRUE(request.query.hasQueryItem("deviceSign"));
    EXPECT_EQ(request.header("Authorization"), "Bearer SECRET-member");
    EXPECT_EQ(expanded, 1);
}

TEST_F(AccountRemovalTest, TheModelAlwaysAnswersItsCaller)
{
    // Log-off without a member token: failure at once, nothing sent.
    ZQMemberInfo::shared().setAccess_token(QString());
    // The start values are the opposite of the expected outcome, so the checks pass only if the
    // callback ran and overwrote them.
    int calls = 0;
    bool success = true;
    std::optional<ZQMemberCenterResult> result = ZQMemberCenterResult();
    ZQUserInfoVCModel::logOffForUser("1234", [&](bool ok, const std::optional<ZQMemberCenterResult>& r) {
        ++calls;
        success = ok;
        result = r;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    EXPECT_FALSE(result);

    // Offline: the alert first, then failure without a result.
    ZQMemberInfo::shared().setAccess_token("SECRET-member");
    orlo::test::setNetworkReachability(false);
    calls = 0;
    ZQUserInfoVCModel::logOffForUser("1234", [&](bool, const std::optional<ZQMemberCenterResult>& r) {
        ++calls;
        result = r;
    });
    // The callback is held back while the alert is open. Closing it takes the count from 0 to 1,
    // and closeAlerts() returning 1 shows that exactly one box was up.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(closeAlerts("ZQNetworkAlert"), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);

    // The refresh: a success without user info still calls back, once, as a failure.
    const struct {
        const char* name;
        bool alert;
        bool online;
        HttpAnswer answer;
        bool success;
        bool hasResult;
        int code;
    } cases[] = {
        {"user info", true, true, HttpAnswer::json(kUserInfo), true, true, 200},
        {"success without user info", true, true, HttpAnswer::json(R"({"code":200,"result":"none"})"), false, true, 200},
        {"refused", true, true, HttpAnswer::json(R"({"code":310})"), false, true, 310},
        {"offline without alert", false, false, HttpAnswer::json(kUserInfo), true, true, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row leaves the network offline; the base TearDown lifts that state.
        orlo::test::setNetworkReachability(c.online);
        server.route("GET", kUserInfoPath, c.answer);
        calls = 0;
        ZQMemberTools::refreshUserInfoWithNetworkAlert(c.alert, [&](bool ok, const QString& message,
                                                                    const std::optional<ZQMemberCenterResult>& r) {
            ++calls;
            success = ok;
            result = r;
            EXPECT_EQ(message, QString());
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
        // A second callback would arrive late, so the count is read only after a further 20 ms.
        QTest::qWait(20);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(success, c.success);
        // Asserted rather than expected because the next line dereferences the optional.
        ASSERT_EQ(bool(result), c.hasResult);
        EXPECT_EQ(result->code, c.code);
    }
}

// The result follows a fixed order, not the input's: "ios, mac" yields Mac before iOS. Repeats
// collapse, a space after the comma is accepted, and unknown names or "Mac" with a capital give
// nothing. The status chooses the suffix: 2 and 3 give 2, 4 gives 3.
TEST_F(AccountRemovalTest, ThePlatformImagesFollowTheFixedOrder)
{
    const struct {
        const char* platforms;
        int status;
        QStringList images;
    } cases[] = {
        {"ios, mac", 2, {"MacOSPlatformImage2", "iOSPlatformImage2"}},
        {"mac,mac", 3, {"MacOSPlatformImage2"}},
        {"android,windows", 4, {"WindowsPlatformImage3", "AndroidPlatformImage3"}},
        {"", 2, {}},
        {"linux, Mac", 2, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQUserInfoVCModel::platformImageNames(c.platforms, c.status), c.images) << c.platforms;
}

// The message passed in must not reach the user: 309 has its own text and the unlisted 987654
// falls back to "Network error". The message also carries the secret mark, so logging it fails the
// test.
TEST_F(AccountRemovalTest, TheCodeAlertShowsTheCodesOwnText)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {{309, "Email code error!"}, {987654, "Network error"}};
    for (const auto& c : cases) {
        // -1 stands for "not answered yet". The call returns with the box still open, and closing
        // it delivers the button's value before this local goes out of scope.
        int response = -1;
        ZQMemberTools::showAlertWithCode(c.code, QString("SECRET-not-shown"), [&](int r) { response = r; });
        const QList<QMessageBox*> open = alerts("ZQMemberCenterErrorAlert");
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0]->text(), QString(c.text));
        closeAlerts();
        EXPECT_NE(response, -1);
    }
}

}  // namespace
