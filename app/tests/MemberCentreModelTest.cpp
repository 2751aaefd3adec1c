/*
 * Checks the sign-in view model without any page: the test server answers from routes each test
 * sets up, the test drives the model directly, and a Heard records what its completions deliver.
 * The cases cover local field checks, sending a code with its countdown, signing in, and the steps
 * of a password reset. The stored account, the network switch and the shared member info live
 * outside the model, so the fixture removes the stored account before building a new model for
 * each test. A derived fixture signs in against a real keyring and runs only where the environment
 * announces a private one.
 */
#include "AccountScreensSupport.h"
#include "MemberCentreTestSupport.h"

#include "members/membercentre/ZQSignUpViewModel.h"
#include "shell/SKKeychain.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "support/TestNetworkState.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <memory>

namespace {

using accounttest::AccountScreenTest;
using orlotest::HttpAnswer;
using namespace membercentretest;


// The two tokens have different texts, so a test that reads them back would notice if they had
// been swapped.
const QByteArray kLoginOk = R"({"code":200,"msg":"ok","result":{"refresh_token":"SECRET-refresh","access_token":"SECRET-access","token_type":"bearer"}})";
const QByteArray kInfoOk = R"({"code":200,"result":{"id":"7","email":"a@orlopdf.test","fullName":"A"}})";

// What a completion was called with, and how often.
struct Heard {
    int calls = 0;
    // An empty value is also something completions deliver, for a local refusal or an offline end,
    // so it cannot show whether a call came. Tests check calls for that.
    std::optional<bool> success;
    QList<ZQMemberCenterResult> results;
    QString message;
    // The lambda captures this, so the Heard must stay where it is and outlive any reply that can
    // still reach it.
    ZQSignUpViewModel::Completion completion()
    {
        return [this](std::optional<bool> s, const QList<ZQMemberCenterResult>& r) {
            ++calls;
            success = s;
            results = r;
        };
    }
    // The reset steps deliver a text instead of a list of results. Both recorders raise the same
    // counter, so each operation gets a Heard of its own.
    ZQSignUpViewModel::StepCompletion step()
    {
        return [this](std::optional<bool> s, const QString& m) {
            ++calls;
            success = s;
            message = m;
        };
    }
    // Runs the event loop until the first call and returns true at once if the completion already
    // ran. A second call goes unnoticed here, so a test that cares about the number compares calls
    // afterwards.
    bool wait(int ms = 5000)
    {
        return QTest::qWaitFor([this] { return calls > 0; }, ms);
    }
};

class MemberCentreModelTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // Removed before the model is built, so that an account stored by an earlier test cannot
        // reach the new model.
        orlo::SettingsStore::standard().remove(MemberSystemAccountKey);
        model = std::make_unique<ZQSignUpViewModel>();
    }
    void TearDown() override
    {
        // The model goes first, while what the base fixture set up still stands.
        model.reset();
        AccountScreenTest::TearDown();
    }
    // A full sign-in takes two requests, the login and then the member info asked with the new
    // token, so both need a route.
    void routeSignIn(const QByteArray& login = kLoginOk)
    {
        server.route("POST", kLoginPath, HttpAnswer::json(login));
        server.route("GET", kInfoPath, HttpAnswer::json(kInfoOk));
    }
    // A body that is no JSON object gives an empty object, so a test then fails at its own
    // comparison and not in here.
    static QJsonObject body(const orlotest::HttpRequestRecord& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
    std::unique_ptr<ZQSignUpViewModel> model;
};

TEST_F(MemberCentreModelTest, ANewModelStartsEmptyOnTheCodePath)
{
    EXPECT_TRUE(model->stayState());
    EXPECT_FALSE(model->isVisible());
    EXPECT_FALSE(model->verifyPWVisiable());
    for (const QString& text : {model->email(), model->verificationCode(), model->password(), model->verifyPassword(),
                                model->emailErrorMessage(), model->passwordErrorMessage()})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(model->sendContent(), "Send");
    EXPECT_EQ(model->remainingSeconds, 60);
    EXPECT_EQ(model->screenType(), ZQLoginScreenType::signInPage);
    EXPECT_EQ(model->signUpState(), ZQSignUpState::codeSignIn);
    EXPECT_FALSE(model->sendBoxSelect);
    EXPECT_FALSE(model->sendCode);
}

TEST_F(MemberCentreModelTest, EveryChangeIsAnnouncedOnceWithAWillChangeFirst)
{
    // Both signals write into one list, so the comparison checks their order as well as their
    // number. Setting the same address again must add nothing to the two entries.
    QStringList heard;
    QObject::connect(model.get(), &ZQSignUpViewModel::willChange, [&] { heard << "will"; });
    QObject::connect(model.get(), &ZQSignUpViewModel::emailChanged, [&](const QString& e) { heard << e; });
    model->setEmail("a@orlopdf.test");
    model->setEmail("a@orlopdf.test");
    EXPECT_EQ(heard, QStringList({"will", "a@orlopdf.test"}));
}

TEST_F(MemberCentreModelTest, ACodeRefusedLocallySendsNothingAndStartsNothing)
{
    // There are two separate grounds for refusal: first a malformed address, then a well-formed
    // one while an error message is still set.
    model->setEmail("not-an-address");
    model->sendVerificationCode(0, 60);
    model->setEmail("a@orlopdf.test");
    model->setEmailErrorMessage("pending");
    model->sendVerificationCode(0, 60);
    // A request reaches the server only once the event loop has run, so checking straight away
    // would pass even if one had been sent.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(model->sendBoxSelect);
    EXPECT_FALSE(model->isCountingDown());
}

TEST_F(MemberCentreModelTest, OfflineTheAlertComesAndTheCountdownStillStarts)
{
    orlo::test::setNetworkReachability(false);
    model->setEmail("a@orlopdf.test");
    Heard h;
    // On return the countdown already runs and one alert is open, but the completion is still
    // outstanding. It has run by the time closeAlerts returns, with no result, since nothing was
    // asked of the service.
    model->sendVerificationCode(0, 60, h.completion());
    EXPECT_TRUE(model->sendBoxSelect);
    EXPECT_TRUE(model->isCountingDown());
    ASSERT_EQ(alerts("ZQNetworkAlert").size(), 1);
    EXPECT_EQ(h.calls, 0) << "the operation goes on in the alert's continuation";
    closeAlerts();
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.success, std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(MemberCentreModelTest, TheCountdownCountsToZeroThenOffersResendAndRestarts)
{
    // A short tick lets 61 counted seconds pass well within the five-second wait. The texts still
    // count in whole seconds.
    model->setTickInterval(2);
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    model->setEmail("a@orlopdf.test");
    QStringList shown;
    QObject::connect(model.get(), &ZQSignUpViewModel::sendContentChanged, [&](const QString& t) { shown << t; });
    model->sendVerificationCode(0, 60);
    EXPECT_EQ(model->sendContent(), "Send") << "the pages show their own first text";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->sendBoxSelect; }, 5000));
    // Sixty numbers and the closing word: index 0 holds 59, index 59 holds 0 and index 60 holds
    // Resend. A size of 61 therefore shows that no tick was skipped or doubled.
    ASSERT_EQ(shown.size(), 61);
    EXPECT_EQ(shown.first(), "59") << "after one second";
    EXPECT_EQ(shown.at(59), "0") << "after 60 seconds";
    EXPECT_EQ(shown.last(), "Resend") << "after 61 seconds";
    EXPECT_FALSE(model->isCountingDown());

    // A slower tick gives the polling wait time to see the text 57 before the next one replaces
    // it.
    model->setTickInterval(20);
    model->sendVerificationCode(0, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sendContent() == "57"; }, 5000));
    // Cleared before the restart, so the first entry belongs to the new countdown. Starting from 5
    // it is 4, whereas the old countdown would have gone on from 57 to 56.
    shown.clear();
    model->sendVerificationCode(0, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown.first(), "4") << "a second start counts from its own length";
    // Three starts make three requests, although the last one came while a countdown was running.
    // The model does not hold a repeat back; the pages ignore a press on the send box while it
    // counts.
    EXPECT_EQ(server.requestsTo(kCodePath).size(), 3);
    const QUrlQuery query = server.requestsTo(kCodePath).first().query;
    EXPECT_EQ(query.queryItemValue("action"), "member_login");
}

TEST_F(MemberCentreModelTest, SignInChecksItsFieldsBeforeSendingAnything)
{
    // The field second is the code or the password, depending on the state. Both paths report
    // trouble with it through passwordErrorMessage.
    struct Case {
        ZQSignUpState state;
        QString email;
        QString second;
        QString emailMessage;
        QString secondMessage;
    };
    const QString formatError = "Email format error. Please enter the correct email.";
    const QString codeError = "Verification code error.";
    // An ending of one letter is refused, while .te passes in the next test; the long address has
    // 2 + 95 + 5 = 102 characters. A code must be exactly six ASCII digits: the Arabic-Indic ones
    // are digits to Unicode and are still refused. A password of 31 characters is one over the
    // limit.
    const Case cases[] = {
        {ZQSignUpState::codeSignIn, "", "123456", "Please enter email address", ""},
        {ZQSignUpState::codeSignIn, "a@orlopdf.t", "123456", formatError, ""},
        {ZQSignUpState::codeSignIn, "a b@orlopdf.test", "123456", formatError, ""},
        {ZQSignUpState::codeSignIn, "a@" + QString(95, 'x') + ".test", "123456", formatError, ""},
        {ZQSignUpState::codeSignIn, "a@orlopdf.test", "", "", "Please enter code"},
        {ZQSignUpState::codeSignIn, "a@orlopdf.test", "12345", "", codeError},
        {ZQSignUpState::codeSignIn, "a@orlopdf.test", "1234567", "", codeError},
        {ZQSignUpState::codeSignIn, "a@orlopdf.test", "12a456", "", codeError},
        {ZQSignUpState::codeSignIn, "a@orlopdf.test", QString::fromUtf8("١٢٣٤٥٦"), "", codeError},
        {ZQSignUpState::passwordSignIn, "a@orlopdf.test", "", "", "Please enter password"},
        {ZQSignUpState::passwordSignIn, "a@orlopdf.test", QString(31, 'p'), "", "Password cannot exceed 30 characters."},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that a message from the case before cannot be taken for
        // this one's.
        ZQSignUpViewModel m;
        m.setSignUpState(c.state);
        m.setEmail(c.email);
        (c.state == ZQSignUpState::codeSignIn ? m.setVerificationCode(c.second) : m.setPassword(c.second));
        Heard h;
        // A local refusal completes before signIn returns, which is why nothing waits here, and it
        // delivers no result instead of false.
        m.signIn(h.completion());
        EXPECT_EQ(m.emailErrorMessage(), c.emailMessage) << c.email.toStdString();
        EXPECT_EQ(m.passwordErrorMessage(), c.secondMessage) << c.second.toStdString();
        EXPECT_EQ(h.calls, 1);
        EXPECT_EQ(h.success, std::nullopt);
    }
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(MemberCentreModelTest, SignInSendsTheFormOfItsPath)
{
    routeSignIn();
    struct Case {
        ZQSignUpState state;
        QString email;
        QString second;
    };
    // These are the accepted sides of the limits above: an ending of two letters and a password of
    // exactly 30 characters.
    const Case cases[] = {
        {ZQSignUpState::codeSignIn, "a@orlopdf.te", "123456"},
        {ZQSignUpState::passwordSignIn, "a@orlopdf.test", QString(30, 'p')},
    };
    for (const Case& c : cases) {
        // The server keeps its records from one case to the next, so without this value(0) below
        // would return the first case's login.
        server.clearRequests();
        ZQSignUpViewModel m;
        m.setSignUpState(c.state);
        m.setEmail(c.email);
        (c.state == ZQSignUpState::codeSignIn ? m.setVerificationCode(c.second) : m.setPassword(c.second));
        Heard h;
        m.signIn(h.completion());
        ASSERT_TRUE(h.wait());
        EXPECT_EQ(h.success, std::optional<bool>(true));
        const QJsonObject sent = body(server.requestsTo(kLoginPath).value(0));
        EXPECT_EQ(sent.value("email").toString(), c.email);
        if (c.state == ZQSignUpState::codeSignIn) {
            EXPECT_EQ(sent.value("code").toString(), c.second);
            EXPECT_TRUE(sent.contains("password")) << "the new account's password goes along, also when empty";
            EXPECT_EQ(sent.value("password").toString(), "");
        } else {
            EXPECT_EQ(sent.value("password").toString(), c.second);
            EXPECT_FALSE(sent.contains("code"));
        }
    }
}

TEST_F(MemberCentreModelTest, ASuccessStoresTheTokensAndTheAccountAndAnnouncesOnce)
{
    routeSignIn();
    int announced = 0;
    orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberCenterLoginSuccessNotification, nullptr, [&](const orlo::Notification&) { ++announced; });
    model->setEmail("a@orlopdf.test");
    model->setVerificationCode("123456");
    // A countdown is started so that the success can be seen to end it: the text turns to Resend
    // long before 60 seconds are over.
    model->sendVerificationCode(0, 60);
    Heard h;
    model->signIn(h.completion());
    ASSERT_TRUE(h.wait());
    // Leaves time for a second announcement, so that a count of one means once and not merely once
    // so far.
    QTest::qWait(30);
    token.reset();
    EXPECT_EQ(h.success, std::optional<bool>(true));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(orlo::SettingsStore::standard().value(MemberSystemAccountKey).toString(), "a@orlopdf.test");
    EXPECT_EQ(ZQMemberInfo::shared().access_token(), "SECRET-access");
    EXPECT_EQ(ZQMemberInfo::shared().refresh_token(), "SECRET-refresh");
    EXPECT_EQ(ZQMemberInfo::shared().token_type, "bearer");
    EXPECT_TRUE(ZQMemberInfo::shared().isLogin);
    EXPECT_EQ(model->sendContent(), "Resend");
    EXPECT_FALSE(model->isCountingDown());
    // The info request already carries the new access token, so the token must be taken from the
    // login reply before this request is built.
    EXPECT_EQ(server.requestsTo(kInfoPath).value(0).header("authorization"), "Bearer SECRET-access");
}

TEST_F(MemberCentreModelTest, AnUnknownAccountTurnsToTheCodePathAfterTheAlert)
{
    server.route("POST", kLoginPath, HttpAnswer::json(R"({"code":317,"msg":"not registered"})"));
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    model->setSignUpState(ZQSignUpState::passwordSignIn);
    model->setEmail("a@orlopdf.test");
    model->setPassword("SECRET-pw");
    Heard h;
    // The caller hears false with an empty list because the model raises the alert itself. A
    // refused provider sign-in, tested below, hands its result over instead.
    model->signIn(h.completion());
    ASSERT_TRUE(h.wait());
    EXPECT_EQ(h.success, std::optional<bool>(false));
    EXPECT_TRUE(h.results.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts("ZQMemberCenterErrorAlert").isEmpty(); }, 2000));
    EXPECT_TRUE(server.requestsTo(kCodePath).isEmpty()) << "nothing before the alert closed";
    EXPECT_EQ(model->signUpState(), ZQSignUpState::passwordSignIn);
    // Closing the alert is what switches the path, starts the countdown and asks for a code. The
    // first two show at once, while the request needs the event loop.
    closeAlerts();
    EXPECT_EQ(model->signUpState(), ZQSignUpState::codeSignIn);
    EXPECT_TRUE(model->isCountingDown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kCodePath).isEmpty(); }, 5000));
    EXPECT_EQ(server.requestsTo(kCodePath).first().query.queryItemValue("action"), "member_login");
}

TEST_F(MemberCentreModelTest, AProviderRefusalGoesToTheCallerWithoutAnAlert)
{
    server.route("POST", "/member-system-sso/thirdLogin/thirdLogin", HttpAnswer::json(R"({"code":370,"msg":"bind first"})"));
    Heard h;
    model->thirdLogin(thirdLoginType::google, "SECRET-provider", h.completion());
    ASSERT_TRUE(h.wait());
    EXPECT_EQ(h.success, std::optional<bool>(false));
    ASSERT_EQ(h.results.size(), 1);
    EXPECT_EQ(h.results.first().code, 370);
    EXPECT_EQ(h.results.first().msg, "bind first");
    // Gives an alert time to appear before its absence is checked.
    QTest::qWait(30);
    EXPECT_TRUE(alerts().isEmpty());

    Heard none;
    model->handleLoginReply(true, std::nullopt, true, none.completion());
    EXPECT_EQ(none.success, std::nullopt);
}

TEST_F(MemberCentreModelTest, AModelGoneBeforeTheReplyDropsIt)
{
    server.route("POST", kLoginPath, HttpAnswer(200, "application/json", kLoginOk, 100));
    model->setEmail("a@orlopdf.test");
    model->setVerificationCode("123456");
    Heard h;
    model->signIn(h.completion());
    // The model is destroyed while its request is still under way. The wait below lets the reply
    // come in; h is still alive then, so a late completion would show as a call, and a late store
    // as a token.
    model.reset();
    QTest::qWait(300);
    EXPECT_EQ(h.calls, 0);
    EXPECT_TRUE(ZQMemberInfo::shared().access_token().isEmpty());
}

TEST_F(MemberCentreModelTest, SwitchingThePathClearsTheMessagesOnlyOnARealChange)
{
    model->setEmailErrorMessage("e");
    model->setPasswordErrorMessage("p");
    // A new model is already on the code path, so this is no change and both messages must
    // survive. The next call is a real change and clears them.
    model->signUpStateChangeWithState(ZQSignUpState::codeSignIn);
    EXPECT_EQ(model->emailErrorMessage(), "e");
    model->signUpStateChangeWithState(ZQSignUpState::passwordSignIn);
    EXPECT_TRUE(model->emailErrorMessage().isEmpty());
    EXPECT_TRUE(model->passwordErrorMessage().isEmpty());
    EXPECT_EQ(model->signUpState(), ZQSignUpState::passwordSignIn);
}

TEST_F(MemberCentreModelTest, TheResetStepsCheckLocallyAndReportTheService)
{
    // The e-mail check: offline ends with no result, so the page can drop its waiting view.
    orlo::test::setNetworkReachability(false);
    model->setEmail("a@orlopdf.test");
    Heard offline;
    model->forgotPasswordNextAction(offline.step());
    closeAlerts();
    EXPECT_EQ(offline.calls, 1);
    EXPECT_EQ(offline.success, std::nullopt);
    // The steps below need the service; offline they would end in the alert as well.
    orlo::test::setNetworkReachability(true);

    server.route("POST", kValidEmailPath, HttpAnswer::json(R"({"code":317,"msg":"no account"})"));
    Heard unknown;
    // A refusal by the service counts as false, unlike the empty result when offline, and brings
    // the reply's own message along.
    model->forgotPasswordNextAction(unknown.step());
    ASSERT_TRUE(unknown.wait());
    EXPECT_EQ(unknown.success, std::optional<bool>(false));
    EXPECT_EQ(unknown.message, "no account");

    // The code check.
    server.route("GET", kCodeCheckPath, HttpAnswer::json(R"({"code":103,"msg":"wrong"})"));
    // Five digits fail locally, so the answer is there without a wait. No request goes out either:
    // the first one recorded at the end carries 123456.
    model->setVerificationCode("12345");
    Heard bad;
    model->enterVerificationCodeNextAction(bad.step());
    EXPECT_EQ(bad.success, std::optional<bool>(false));
    EXPECT_EQ(model->passwordErrorMessage(), "Verification code error.");
    // Cleared so that the same text, seen again after the refusal, can only come from handling the
    // reply.
    model->setPasswordErrorMessage(QString());
    model->setVerificationCode("123456");
    Heard refused;
    model->enterVerificationCodeNextAction(refused.step());
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(refused.success, std::optional<bool>(false));
    EXPECT_TRUE(refused.message.isEmpty());
    EXPECT_EQ(model->passwordErrorMessage(), "Verification code error.");
    const QUrlQuery query = server.requestsTo(kCodeCheckPath).value(0).query;
    EXPECT_EQ(query.queryItemValue("type"), "member_reset_password");
    EXPECT_EQ(query.queryItemValue("account", QUrl::FullyDecoded), "a@orlopdf.test");
    EXPECT_EQ(query.queryItemValue("code"), "123456");
    EXPECT_EQ(query.queryItemValue("appId"), "1");

    // The reset itself.
    for (const QString& password : {QString(), QString(31, 'p')}) {
        // Empty and 31 characters are both refused. Unlike in the code check, the completion is
        // not called at all, so a caller learns of the refusal only from passwordErrorMessage.
        model->setPassword(password);
        Heard never;
        model->resetPassword(never.step());
        EXPECT_EQ(model->passwordErrorMessage(), "Password error.");
        QTest::qWait(20);
        EXPECT_EQ(never.calls, 0);
    }
    EXPECT_TRUE(server.requestsTo(kResetPath).isEmpty());
}

// In the private keyring only (with-private-keyring.sh): the items really stored.
class MemberCentreKeyringTest : public MemberCentreModelTest {
protected:
    void SetUp() override
    {
        // Checked before the base SetUp, so without the private keyring no model is built, the
        // test body is skipped and no sign-in can write to the user's own keyring.
        if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
            GTEST_SKIP() << "needs the private keyring runner";
        MemberCentreModelTest::SetUp();
        ASSERT_TRUE(SKKeychain::isAvailable());
    }
    // An ASSERT in here leaves only this helper; the calling test still goes on to its own checks.
    void signIn()
    {
        routeSignIn();
        model->setEmail("a@orlopdf.test");
        model->setVerificationCode("123456");
        Heard h;
        model->signIn(h.completion());
        ASSERT_TRUE(h.wait());
        ASSERT_EQ(h.success, std::optional<bool>(true));
    }
};

TEST_F(MemberCentreKeyringTest, StaySignedInDecidesWhetherTheTokensOutliveARestart)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    // Ticked: the tokens are stored.
    signIn();
    // Drops the copy in memory, so the getters have to go back to the keyring. Without this the
    // checks would pass on what the sign-in left in memory.
    info.forgetLoadedState();  // as a new process starts
    EXPECT_EQ(info.access_token(), "SECRET-access");
    EXPECT_EQ(info.refresh_token(), "SECRET-refresh");

    // Unticked: the stored ones go at once, and a new sign-in is kept in memory only.
    model->setStayState(false);
    model->stayStateAction();
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, ZQMemberInfo::kKeychainService, "MemberAccessToken"),
              SKKeychain::NotFound);
    signIn();
    EXPECT_EQ(info.access_token(), "SECRET-access") << "this run is signed in";
    // The call that brought the tokens back above now leaves both empty, since this sign-in stored
    // nothing.
    info.forgetLoadedState();
    EXPECT_TRUE(info.access_token().isEmpty());
    EXPECT_TRUE(info.refresh_token().isEmpty());
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, ZQMemberInfo::kKeychainService, "MemberRefreshToken"),
              SKKeychain::NotFound);
}

}  // namespace
