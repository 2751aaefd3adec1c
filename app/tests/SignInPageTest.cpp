/*
 * Runs the sign-in page against a local test server and a recording single sign-on window, and
 * checks what the user sees, what is sent and what is kept in the shared member info. Tests fill
 * the fields, call the page's click handler and wait for the loading overlay to go, which marks
 * the end of a sign-in. Answers must be routed before that click. An account sign-in runs from the
 * login request to the stored token, the member info request, the notification and the finish
 * block. An SSO sign-in looks the address up and then loads the provider's page.
 */
#include "AccountScreensSupport.h"

#include "members/ZQSignInViewController.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQGradientViews.h"

#include "controls/ComponentButton.h"
#include "platform/NotificationCenter.h"
#include "support/TestNetworkState.h"

#include <QJsonDocument>
#include <QLabel>

#include <memory>

namespace {

using accounttest::AccountScreenTest;
using namespace accounttest::paths;
using orlotest::HttpAnswer;


// Records what the page asks of the single sign-on window, in order.
class RecordingSSOWindow : public ZQSSOLoginWindowing {
public:
    void clearWebsiteData() override { calls << "clear"; }
    // Keeps the address in the entry, so one list comparison checks both the order of calls and
    // the page loaded.
    void loadSSOPage(const QString& urlString, QWidget*) override { calls << "load " + urlString; }
    QStringList calls;
};

// Each test starts with a shown page of its own, wired to the recording window and to a counter
// for finished sign-ins.
class SignInPageTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // Shortens the pauses between retries, so tests with a failing member info request end
        // quickly.
        ZQMemberInfo::setRetryUnitMilliseconds(5);
        // The shared window points into this fixture, so TearDown has to take it back before the
        // fixture goes away.
        ZQSSOLoginWindowing::setShared(&sso);
        page = std::make_unique<ZQSignInViewController>();
        page->view()->show();
        // Belongs to this page object: a test that builds a new page has to set the block again if
        // it wants finishes counted.
        page->finishBlock = [this] { ++finished; };
    }
    void TearDown() override
    {
        // The page goes first, while the window and the base fixture it may still use are in
        // place.
        page.reset();
        ZQSSOLoginWindowing::setShared(nullptr);
        AccountScreenTest::TearDown();
    }

    // As a user's typing (or pasting) replaces the fields' texts.
    static void edit(QLineEdit* field, const QString& text)
    {
        // QLineEdit sends textEdited for user input but not for setText, so the signal is sent by
        // hand; otherwise the page would not learn of the change.
        field->setText(text);
        emit field->textEdited(text);
    }
    // Always replaces both texts: with one argument the password is emptied, so nothing is left
    // over from an earlier case.
    void type(const QString& email, const QString& password = QString())
    {
        edit(page->emailTextF->inputField, email);
        edit(page->pwdTextF->visibleField(), password);
    }
    // Reads the button's property, not the widget's enabled state.
    bool enabled() const { return !page->signInBtn->properties()->isDisabled; }
    bool loading() const { return ZQViewExtensions::loadingMask(page->view()) != nullptr; }
    // Takes the last toast found, or an empty string when there is none, so "no toast" can be
    // compared like any other text.
    QString toast() const
    {
        const auto toasts = page->view()->findChildren<CustomAlertView*>();
        return toasts.isEmpty() ? QString() : toasts.last()->label()->text();
    }
    // Signs in and waits until the overlay is gone.
    bool signInAndWait(int ms = 5000)
    {
        // Calls the handler directly, so it runs whether or not the button is enabled. If the
        // click ends without an overlay, the wait returns true at once.
        page->signInButtonClick();
        return QTest::qWaitFor([this] { return !loading(); }, ms);
    }

    RecordingSSOWindow sso;
    std::unique_ptr<ZQSignInViewController> page;
    int finished = 0;
};

// Type account needs both fields, type sso just the address; a password alone is not enough in
// either.
TEST_F(SignInPageTest, TheButtonComesAliveExactlyWhenItCanBeUsed)
{
    struct Case {
        ZQMemberSignInType type;
        const char* email;
        const char* password;
        bool enabled;
    };
    const Case cases[] = {
        {ZQMemberSignInType::account, "", "", false},
        {ZQMemberSignInType::account, "a@orlopdf.test", "", false},
        {ZQMemberSignInType::account, "", "SECRET-pw", false},
        {ZQMemberSignInType::account, "a@orlopdf.test", "SECRET-pw", true},
        {ZQMemberSignInType::sso, "", "", false},
        {ZQMemberSignInType::sso, "a@orlopdf.test", "", true},
        {ZQMemberSignInType::sso, "", "SECRET-pw", false},
        {ZQMemberSignInType::sso, "a@orlopdf.test", "SECRET-pw", true},
    };
    EXPECT_FALSE(enabled()) << "a fresh page";
    // All cases run on one page, so the button also has to go back: the fourth case enables it and
    // the fifth disables it again.
    for (const Case& c : cases) {
        page->type = c.type;
        // Setting the type alone is not relied on to redraw the page; the tests call this after
        // each change.
        page->updateTypeUI();
        type(c.email, c.password);
        EXPECT_EQ(enabled(), c.enabled) << "type " << int(c.type) << " email '" << c.email << "' password '" << c.password << "'";
    }
}

// The same page goes to sso and back to account, so the second half also shows that hidden parts
// return and the title text is emptied.
TEST_F(SignInPageTest, TheTwoTypesLayTheColumnOut)
{
    page->type = ZQMemberSignInType::sso;
    page->updateTypeUI();
    EXPECT_TRUE(page->pwdBox->isHidden());
    EXPECT_TRUE(page->forgetPwdBtn->isHidden());
    EXPECT_TRUE(page->otherLoginBox->isHidden());
    EXPECT_FALSE(page->titleIconLabel->isHidden());
    EXPECT_TRUE(page->titleIconLabel->stringValue().contains("with SSO"));
    EXPECT_EQ(page->signInButtonTopConst, 48);
    EXPECT_EQ(page->bottomTextViewTopConst, 20);
    // QRect's bottom() is the last row inside the box, so the first row below it is one more.
    EXPECT_EQ(page->signInBtn->y(), page->emailBox->geometry().bottom() + 1 + 48);
    EXPECT_EQ(page->switchBtn->properties()->buttonText, QString("Login with OrloPDF Account"));

    page->type = ZQMemberSignInType::account;
    page->updateTypeUI();
    EXPECT_FALSE(page->pwdBox->isHidden());
    EXPECT_FALSE(page->forgetPwdBtn->isHidden());
    EXPECT_FALSE(page->otherLoginBox->isHidden());
    EXPECT_TRUE(page->titleIconLabel->isHidden());
    EXPECT_EQ(page->titleIconLabel->stringValue(), QString());
    EXPECT_EQ(page->signInButtonTopConst, 124);
    EXPECT_EQ(page->bottomTextViewTopConst, 100);
    EXPECT_EQ(page->signInBtn->y(), page->emailBox->geometry().bottom() + 1 + 124);
    EXPECT_EQ(page->switchBtn->properties()->buttonText, QString("SSO Login"));

    // Only the way into single sign-on is recorded.
    page->switchButtonClick();
    page->switchButtonClick();
    page->switchButtonClick();
    // Starting from account, three switches go to sso, account and sso, which makes two events and
    // ends in sso.
    EXPECT_EQ(actions(), QStringList({"Login_SSO_Click", "Login_SSO_Click"}));
    EXPECT_EQ(page->type, ZQMemberSignInType::sso);
}

// The password box sits between 16 and 48 below the e-mail box, depending on the message's height,
// and the button follows 108 further down.
TEST_F(SignInPageTest, AnEmailErrorPushesThePasswordDownByAtMost48)
{
    const int emailBottom = page->emailBox->geometry().bottom() + 1;
    // Twelve repeats make a text tall enough to reach the upper limit.
    const QString longMessage = QString("This address cannot be used. ").repeated(12);
    page->showEmailError(longMessage, true);
    EXPECT_FALSE(page->emailErrorLabel->isHidden());
    EXPECT_TRUE(page->emailTextF->properties()->isError);
    EXPECT_EQ(page->passwordBoxTopConst, 48);
    EXPECT_EQ(page->pwdBox->y() - emailBottom, 48);
    // 156 in all: the button moves by the same amount as the password box.
    EXPECT_EQ(page->signInBtn->y() - emailBottom, 48 + 108);

    // A one-line message keeps the rule's lower end or a little more.
    page->showEmailError("Short.", true);
    EXPECT_GE(page->passwordBoxTopConst, 16);
    EXPECT_LT(page->passwordBoxTopConst, 48);
    EXPECT_EQ(page->signInButtonTopConst, page->passwordBoxTopConst + 108);

    // Clearing the error restores the resting layout: 16 for the password box and 16 + 108 = 124
    // for the button.
    page->showEmailError(QString(), false);
    EXPECT_TRUE(page->emailErrorLabel->isHidden());
    EXPECT_FALSE(page->emailTextF->properties()->isError);
    EXPECT_EQ(page->pwdBox->y() - emailBottom, 16);
    EXPECT_EQ(page->signInBtn->y() - emailBottom, 124);
}

// Codes 100 and 119 blame the password, 107 and 118 the address. Any other failure here is a toast
// and marks neither field.
TEST_F(SignInPageTest, RefusedSignInsShowTheirMessageUnderTheRightField)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        const char* passwordMessage;
        const char* emailMessage;
        const char* toast;
    };
    const char* wrong = "The password is incorrect. Please check and reenter.";
    const char* unknown = "The current account is not registered. Please sign up using the verification code directly.";
    const char* serverError = "Server error due to unknown causes. Please try again or contact the administrator.";
    const Case cases[] = {
        {"100", HttpAnswer::json(R"({"code":100,"msg":"bad"})"), wrong, "", ""},
        {"119", HttpAnswer::json(R"({"code":119})"), wrong, "", ""},
        {"107", HttpAnswer::json(R"({"code":107})"), "", unknown, ""},
        {"118", HttpAnswer::json(R"({"code":118})"), "", unknown, ""},
        {"other code", HttpAnswer::json(R"({"code":500,"msg":"x"})"), "", "", serverError},
        {"no reply", HttpAnswer::dropped(), "", "", "The server could not be reached. Please check your internet connection and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page per case, so messages, error marks and toasts of the last case can't be
        // mistaken for this one's.
        page = std::make_unique<ZQSignInViewController>();
        page->view()->show();
        server.route("POST", kLoginPath, c.answer);
        // The outer spaces are on purpose: the body checked below must have lost them in the
        // address but kept the one in the password.
        type("  max@orlopdf.test ", "SECRET pw ");
        ASSERT_TRUE(signInAndWait());
        // A hidden label counts as no message, whatever text it may still hold.
        EXPECT_EQ(page->pwdErrorLabel->isHidden() ? QString() : page->pwdErrorLabel->text(), QString(c.passwordMessage));
        // True when the expected message is not empty: the field is marked exactly when it has a
        // message.
        EXPECT_EQ(page->pwdTextF->properties()->isError, *c.passwordMessage != 0);
        EXPECT_EQ(page->emailErrorLabel->isHidden() ? QString() : page->emailErrorLabel->text(), QString(c.emailMessage));
        EXPECT_EQ(toast(), QString(c.toast));
        EXPECT_TRUE(ZQMemberInfo::shared().accessToken().isEmpty());
    }
    // What went out: the trimmed address, the password as typed, the fixed platform.
    const QJsonObject body = QJsonDocument::fromJson(server.requestsTo(kLoginPath).last().body).object();
    EXPECT_EQ(body.value("email").toString(), "max@orlopdf.test");
    EXPECT_EQ(body.value("password").toString(), "SECRET pw ");
    EXPECT_EQ(body.value("platform").toString(), "DMG");
    EXPECT_TRUE(body.contains("deviceUniqueSn"));
    // The login request goes out before there is a token, so it carries no Authorization header.
    EXPECT_TRUE(server.requestsTo(kLoginPath).last().header("Authorization").isEmpty());
    EXPECT_EQ(finished, 0);
}

// Two checks stand before the request: the form of the address, then the network. Each ends the
// attempt without an overlay or a request.
TEST_F(SignInPageTest, ABadAddressIsRefusedBeforeAnythingIsSent)
{
    type("max@", "SECRET-pw");
    page->signInButtonClick();
    EXPECT_EQ(page->emailErrorLabel->text(), "Invalid Email address. Please try again.");
    EXPECT_FALSE(loading());
    EXPECT_TRUE(server.requests().isEmpty());
    // The click is recorded even though the address is refused.
    EXPECT_EQ(actions(), QStringList({"Login_Click"}));

    // No network: the toast, and no request.
    orlo::test::setNetworkReachability(false);
    // The address has to be valid now, or the attempt would end at the first check and not reach
    // the network one.
    type("max@orlopdf.test", "SECRET-pw");
    page->signInButtonClick();
    EXPECT_EQ(toast(), "Please make sure your internet connection is available.");
    EXPECT_TRUE(server.requests().isEmpty());
}

// Code 200 alone is not enough: without an accessToken nothing is stored and the member info is
// not asked for, yet the overlay goes and no message appears.
TEST_F(SignInPageTest, ASuccessWithoutATokenOnlyEndsTheWait)
{
    server.route("POST", kLoginPath, HttpAnswer::json(R"({"code":200,"result":{"refreshToken":"x"}})"));
    type("max@orlopdf.test", "SECRET-pw");
    ASSERT_TRUE(signInAndWait());
    EXPECT_TRUE(page->pwdErrorLabel->isHidden());
    EXPECT_TRUE(page->emailErrorLabel->isHidden());
    EXPECT_EQ(toast(), QString());
    EXPECT_TRUE(ZQMemberInfo::shared().accessToken().isEmpty());
    EXPECT_TRUE(server.requestsTo(kMemberInfoPath).isEmpty());
}

// The token is stored as soon as the login answers, before the member info is known. A failure
// after that keeps the token but sends no notification and does not finish the page.
TEST_F(SignInPageTest, ATokenIsKeptWhenTheMemberInfoFailsAndThePageStays)
{
    server.route("POST", kLoginPath, HttpAnswer::json(R"({"code":200,"result":{"accessToken":"SECRET-console"}})"));
    server.route("GET", kMemberInfoPath, HttpAnswer::json(R"({"code":500})", 500));
    int signedIn = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(ZQSignInSuccessNotification, nullptr,
                                                                          [&](const orlo::Notification&) { ++signedIn; });
    type("max@orlopdf.test", "SECRET-pw");
    ASSERT_TRUE(signInAndWait());
    EXPECT_EQ(ZQMemberInfo::shared().accessToken(), "SECRET-console");
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(signedIn, 0);
    EXPECT_EQ(toast(), QString());
    // The stored token is already used for this request. The last one is taken, since a failed
    // request may be repeated.
    EXPECT_EQ(server.requestsTo(kMemberInfoPath).last().header("Authorization"), "Bearer SECRET-console");

    // The member info comes: the notification, then the host's block.
    server.route("GET", kMemberInfoPath,
                 HttpAnswer::json(R"({"code":200,"result":{"fullName":"Max","email":"max@orlopdf.test","role":"2"}})"));
    // The same page signs in a second time with the login answer still routed. Both counters go
    // from 0 to 1, so the failed round added nothing.
    ASSERT_TRUE(signInAndWait());
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ZQMemberInfo::shared().isLogin);
}

// The login is never answered, so the transfer timeout is what has to end the wait and take the
// overlay away.
TEST_F(SignInPageTest, ASlowServerNeverLeavesTheSpinnerBehind)
{
    // Set before the click so that it covers the login request, and far below the 5000 allowed for
    // the wait.
    ZQRequestServer::setTransferTimeout(300);
    server.route("POST", kLoginPath, HttpAnswer::never());
    type("max@orlopdf.test", "SECRET-pw");
    page->signInButtonClick();
    // The overlay is up by the time the click handler returns.
    EXPECT_TRUE(loading());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !loading(); }, 5000));
    EXPECT_EQ(toast(), "The server did not answer in time. Please check your internet connection and try again.");
}

TEST_F(SignInPageTest, AReplyAfterThePageClosedChangesNothing)
{
    server.route("POST", kLoginPath,
                 HttpAnswer(200, "application/json", R"({"code":200,"result":{"accessToken":"SECRET-late"}})", 200));
    type("max@orlopdf.test", "SECRET-pw");
    page->signInButtonClick();
    // Makes sure the request is really under way before the page is destroyed; otherwise the test
    // could pass with nothing sent.
    ASSERT_TRUE(server.waitForRequests(1));
    page.reset();
    // Gives the late reply time to arrive. Without this pause the checks would run before it and
    // prove nothing.
    QTest::qWait(400);
    EXPECT_TRUE(ZQMemberInfo::shared().accessToken().isEmpty());
    EXPECT_TRUE(server.requestsTo(kMemberInfoPath).isEmpty());
}

// The provider opens just for the exact type "SAML" with a non-empty address. Lower case, a
// missing type, an empty address, a result that is no object and a refusal all end in the same
// message.
TEST_F(SignInPageTest, OnlyASAMLRecordWithAnAddressOpensTheProvider)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        bool opens;
    };
    const Case cases[] = {
        {"SAML", HttpAnswer::json(R"({"code":200,"result":{"type":"SAML","samlUrl":"https://idp.test/s"}})"), true},
        {"saml", HttpAnswer::json(R"({"code":200,"result":{"type":"saml","samlUrl":"https://idp.test/s"}})"), false},
        {"no type", HttpAnswer::json(R"({"code":200,"result":{"samlUrl":"https://idp.test/s"}})"), false},
        {"empty address", HttpAnswer::json(R"({"code":200,"result":{"type":"SAML","samlUrl":""}})"), false},
        {"no record", HttpAnswer::json(R"({"code":200,"result":"none"})"), false},
        {"refused", HttpAnswer::json(R"({"code":411})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<ZQSignInViewController>();
        page->view()->show();
        page->type = ZQMemberSignInType::sso;
        page->updateTypeUI();
        // The page is new for each case but the recording window is the fixture's, so its list has
        // to be emptied by hand.
        sso.calls.clear();
        server.route("GET", kSSOPath, c.answer);
        type(" max@orlopdf.test");
        ASSERT_TRUE(signInAndWait());
        // The query is read decoded, because the address may be percent-encoded in the URL. The
        // leading space typed above must be gone.
        EXPECT_EQ(server.requestsTo(kSSOPath).last().query.queryItemValue("email", QUrl::FullyDecoded), "max@orlopdf.test");
        EXPECT_EQ(sso.calls, c.opens ? QStringList({"load https://idp.test/s"}) : QStringList());
        // The message is hidden exactly when the provider opened.
        EXPECT_EQ(page->ssoErrorLabel->isHidden(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(page->ssoErrorLabel->text(), "The SSO account is not configured. Please contact the administrator.");
            EXPECT_TRUE(page->emailTextF->properties()->isError);
            // The message may push the button down from its sso distance of 48 but never pull it
            // up.
            EXPECT_GE(page->signInButtonTopConst, 48);
        }
    }
    // Typing again takes the message away.
    type("max@orlopdf.tes");
    // Relies on the last case being a refused one, so that there is a message to take away. The
    // button then returns to 48.
    EXPECT_TRUE(page->ssoErrorLabel->isHidden());
    EXPECT_EQ(page->signInButtonTopConst, 48);
}

// The web data is cleared just when a saved address exists and differs from the typed one, and the
// clearing comes before the page is loaded. An empty saved address counts as nothing to clear.
TEST_F(SignInPageTest, AnotherSavedSSOAddressClearsTheWebDataFirst)
{
    server.route("GET", kSSOPath, HttpAnswer::json(R"({"code":200,"result":{"type":"SAML","samlUrl":"https://idp.test/s"}})"));
    page->type = ZQMemberSignInType::sso;
    page->updateTypeUI();
    const struct {
        const char* saved;
        const char* typed;
        QStringList calls;
    } cases[] = {
        {"old@orlopdf.test", "max@orlopdf.test", {"clear", "load https://idp.test/s"}},
        {"max@orlopdf.test", "max@orlopdf.test", {"load https://idp.test/s"}},
        {"", "max@orlopdf.test", {"load https://idp.test/s"}},
        // Compared as typed, before trimming.
        {"max@orlopdf.test", "max@orlopdf.test ", {"clear", "load https://idp.test/s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // Set anew for each case, so no case depends on what the sign-in before it left saved.
        ZQMemberInfo::shared().setSsoUserEmail(c.saved);
        sso.calls.clear();
        type(c.typed);
        ASSERT_TRUE(signInAndWait());
        EXPECT_EQ(sso.calls, c.calls);
    }
    // The member info is shared by the whole process, so the address is taken out again for the
    // tests that follow.
    ZQMemberInfo::shared().setSsoUserEmail(QString());
}

// The handlers return whether the page dealt with the key itself. A key can be handled without
// signing in, as Return in an empty field is.
TEST_F(SignInPageTest, TabAndReturnInBothFields)
{
    struct Case {
        const char* name;
        ZQMemberSignInType type;
        bool inEmail;
        TextEditingCommand command;
        const char* email;
        const char* password;
        bool handled;
        bool signsIn;
    };
    using T = ZQMemberSignInType;
    const auto tab = TextEditingCommand::insertTab;
    const auto ret = TextEditingCommand::insertNewline;
    // Tab in the e-mail field is handled for account but not for sso, where the password field is
    // hidden. Return there signs in for sso, while for account it is left alone even when both
    // fields are filled.
    const Case cases[] = {
        {"tab, e-mail, account", T::account, true, tab, "a@orlopdf.test", "", true, false},
        {"tab, e-mail, sso", T::sso, true, tab, "a@orlopdf.test", "", false, false},
        {"return, empty e-mail", T::account, true, ret, "", "", true, false},
        {"return, e-mail, sso, enabled", T::sso, true, ret, "a@orlopdf.test", "", true, true},
        {"return, e-mail, account", T::account, true, ret, "a@orlopdf.test", "SECRET-pw", false, false},
        {"tab, password", T::account, false, tab, "a@orlopdf.test", "SECRET-pw", true, false},
        {"return, empty password", T::account, false, ret, "a@orlopdf.test", "", true, false},
        {"return, password, enabled", T::account, false, ret, "a@orlopdf.test", "SECRET-pw", true, true},
        {"return, password, disabled", T::account, false, ret, "", "SECRET-pw", false, false},
    };
    orlo::test::setNetworkReachability(false);  // a sign-in ends at its toast
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->type = c.type;
        page->updateTypeUI();
        type(c.email, c.password);
        // The check below looks for Login_Click anywhere in the list, so a click from an earlier
        // case must not remain.
        ZQEventManager::shared().clearEvents();
        // The two fields report through different handlers, so the case picks the one that belongs
        // to its field.
        const bool handled =
            c.inEmail ? page->componentInputDoCommandBy(page->emailTextF, page->emailTextF->inputField, c.command)
                      : page->componentPasswordViewDoCommandBy(page->pwdTextF, page->pwdTextF->visibleField(), c.command);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(actions().contains("Login_Click"), c.signsIn);
    }
    // Tab from the e-mail field in type account puts the cursor into the password field.
    page->type = ZQMemberSignInType::account;
    page->updateTypeUI();
    QApplication::setActiveWindow(page->view());
    // Qt reports a focus widget just for the active window, so the focus check would fail without
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->view()));
    page->emailTextF->inputField->setFocus();
    page->componentInputDoCommandBy(page->emailTextF, page->emailTextF->inputField, TextEditingCommand::insertTab);
    // The cursor sits in a field inside the password view, not in the view itself, so its ancestor
    // is tested.
    EXPECT_TRUE(page->pwdTextF->isAncestorOf(QApplication::focusWidget()));
}

// Line breaks are dropped and the parts joined, both in the stored text and in what the field
// shows.
TEST_F(SignInPageTest, APastedLineBreakLeavesTheField)
{
    type("max@orlo\npdf.test\r");
    EXPECT_EQ(page->emailTextF->properties()->text, "max@orlopdf.test");
    EXPECT_EQ(page->emailTextF->inputField->text(), "max@orlopdf.test");
}

// A link is passed to the host's block and reported as handled for the page's own action address;
// an ordinary web address is refused.
TEST_F(SignInPageTest, TheLinksAndButtonsHandOver)
{
    QVariantList linked;
    page->linkBlock = [&](const QVariantList& values) { linked = values; };
    EXPECT_FALSE(page->textViewClickedOnLink("https://orlopdf.test"));
    EXPECT_TRUE(page->textViewClickedOnLink("action://createAccount"));
    EXPECT_EQ(linked, QVariantList({"action://createAccount"}));
    EXPECT_TRUE(page->bottomTextView->toPlainText().contains("Create One"));

    QList<thirdLoginType> providers;
    page->thirdLoginBlock = [&](thirdLoginType t) { providers << t; };
    page->gooleLoginAction();
    page->appleLoginAction();
    page->microLoginAction();
    page->forgetPwdClick();
    // Three of the four actions reach the block, in the order called; the forgotten password sends
    // its event but no provider.
    EXPECT_EQ(providers, QList<thirdLoginType>({thirdLoginType::google, thirdLoginType::apple, thirdLoginType::microsoft}));
    EXPECT_EQ(actions(), QStringList({"Login_LoginfromGoogle_Click", "Login_LoginfromApple_Click",
                                      "Login_LoginfromMS_Click", "Login_ForgetPassword_Click"}));
    // The base fixture keeps what was opened; everything above adds just one entry.
    ASSERT_EQ(opened.size(), 1);
}

}  // namespace
