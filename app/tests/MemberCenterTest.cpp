/*
 * Checks the member-centre calls from both ends: the request that reaches a test server and the
 * result the caller hears. A case sets the server's answer, makes the call with a completion that
 * fills a Heard, waits while the event loop runs, then reads the Heard and the last recorded
 * request. The signed-in member and the settings store are shared state that the profile and
 * sign-out cases change step by step, so their order matters. The last cases need no server and
 * look at the alert texts and the message boxes on screen.
 */
#include "AccountTestSupport.h"

#include "account/ZQMemberCenterErrorCodeType.h"
#include "account/ZQMemberCenterManager.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QDate>
#include <QJsonDocument>
#include <QMessageBox>
#include <QThread>

#include <thread>

namespace {

using accounttest::AccountTest;
using orlotest::HttpAnswer;

class MemberCenterTest : public AccountTest {
protected:
    struct Heard {
        bool called = false;
        bool success = false;
        bool onGuiThread = false;
        ZQMemberCenterResult result;
    };
    // The completion keeps a reference, so the Heard must outlive the reply. It notes the thread
    // it is called on, which lets expectHeard require the GUI thread.
    ZQMemberCenterManager::Completion heard(Heard& into)
    {
        return [&into](bool success, const ZQMemberCenterResult& result) {
            into = {true, success, QThread::currentThread() == qApp->thread(), result};
        };
    }
    // A reply and what the caller hears of it.
    struct ReplyCase {
        const char* name;
        HttpAnswer answer;
        bool success;
        int code;
        QString msg;
        bool result;
    };
    // The result flag is optional, and an empty optional is not equal to false. A case that
    // expects false therefore also requires that the flag was filled in, even for a failed reply.
    static void expectHeard(const Heard& h, const ReplyCase& c)
    {
        EXPECT_TRUE(h.onGuiThread);
        EXPECT_EQ(h.success, c.success);
        EXPECT_EQ(h.result.code, c.code);
        EXPECT_EQ(h.result.msg, c.msg);
        EXPECT_EQ(h.result.result, c.result);
    }
    // Runs the event loop while waiting, which the reply needs in order to arrive. After 5 seconds
    // it gives false, so callers wrap it in ASSERT_TRUE before reading the Heard.
    static bool wait(const Heard& h) { return QTest::qWaitFor([&] { return h.called; }, 5000); }
    // Needs at least one recorded request. A body that is not a JSON object reads as an empty
    // object.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(server.requests().last().body).object(); }

    static QList<QMessageBox*> alerts()
    {
        QList<QMessageBox*> found;
        // Closed boxes can still be among the top-level widgets, so only visible ones count.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                found << box;
        return found;
    }
    static void closeAlerts()
    {
        // The list is a copy, so closing boxes does not disturb the loop. The short wait
        // afterwards lets events queued by the closing run before the test goes on.
        for (QMessageBox* box : alerts())
            box->done(QMessageBox::Ok);
        QTest::qWait(10);
    }
};

TEST_F(MemberCenterTest, RepliesAreReadIntoResults)
{
    const ReplyCase cases[] = {
        {"a yes", HttpAnswer::json(R"({"code":200,"msg":"ok","result":true})"), true, 200, "ok", true},
        {"no result", HttpAnswer::json(R"({"code":200})"), true, 200, "", false},
        {"code as text", HttpAnswer::json(R"({"code":"200","result":true})"), false, 0, "", true},
        {"the service's error in a failed reply", HttpAnswer::json(R"({"code":304,"msg":"expired"})", 401), false, 304,
         "expired", false},
        {"a failure without a body", HttpAnswer{500, QByteArray(), QByteArray()}, false, 0, "", false},
        {"an array", HttpAnswer::json("[]"), false, 0, "", false},
    };
    // Success follows the number in the body's "code". The text "200" reads as 0 and fails,
    // although its result is still taken. A reply with HTTP status 401 still delivers the
    // service's own 304 and message, and a missing body or an array leaves code 0.
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", "/member-system-sso/auth/validEmail", c.answer);
        Heard h;
        ZQMemberCenterManager::validEmail("a@b.c", heard(h));
        ASSERT_TRUE(wait(h));
        expectHeard(h, c);
    }
}

TEST_F(MemberCenterTest, ASignInGivesItsTokensAndSendsTheDeviceFields)
{
    server.route("POST", "/member-system-sso/auth/memberLogin",
                 HttpAnswer::json(R"({"code":200,"result":{"access_token":"SECRET-a","refresh_token":"SECRET-r",)"
                                  R"("token_type":"bearer","expires_in":"3600"}})"));
    Heard h;
    // The plus and ampersand in the address must arrive unchanged in the JSON body. Passing no
    // password must still send the field, as null.
    ZQMemberCenterManager::memberLogin("a+b&c@orlopdf.test", "SECRET-code-123456", std::nullopt, false, heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_TRUE(h.success);
    ASSERT_TRUE(h.result.login_Result);
    EXPECT_EQ(h.result.login_Result->accessToken, QString("SECRET-a"));
    // The lifetime is kept as the text the service sent, not turned into a number.
    EXPECT_EQ(h.result.login_Result->expiresIn, QString("3600"));
    const QJsonObject body = lastBody();
    EXPECT_EQ(body["email"], QJsonValue("a+b&c@orlopdf.test"));
    EXPECT_EQ(body["code"], QJsonValue("SECRET-code-123456"));
    EXPECT_TRUE(body["password"].isNull()) << "a code sign-in without a password sends null";
    for (const char* key : {"appId", "deviceSign", "deviceName", "model", "modelDetail", "os", "language", "timeZone",
                            "appVersion"})
        EXPECT_TRUE(body.contains(key)) << key;
    EXPECT_EQ(body["model"], QJsonValue("mac"));
    // Signing in happens before there is a member token, so no authorization header may go out.
    EXPECT_FALSE(server.requests().last().headers.contains("authorization"));

    // Without a "result": four empty tokens.
    server.route("POST", "/member-system-sso/thirdLogin/thirdLogin", HttpAnswer::json(R"({"code":200})"));
    // The Heard is reset before the completion is made. Otherwise `called` would still be true
    // from the sign-in and the wait would end at once, on the old result.
    ZQMemberCenterManager::thirdLogin(thirdLoginType::none, "SECRET-provider", heard(h = {}));
    ASSERT_TRUE(wait(h));
    ASSERT_TRUE(h.result.login_Result);
    EXPECT_EQ(h.result.login_Result->accessToken, QString());
    EXPECT_EQ(h.result.login_Result->refreshToken, QString());
}

TEST_F(MemberCenterTest, TheProviderIsSentByItsCode)
{
    // Here "result" is text and not a flag, and the caller finds it in resultStr.
    server.answerAll(HttpAnswer::json(R"({"code":200,"result":"bound"})"));
    struct Case {
        thirdLoginType type;
        QString thirdPlatform;  // empty: left out
        QString platform;
    };
    // Without a provider the two calls differ: the login leaves thirdPlatform out, while the
    // address check sends "1", the same code as for Microsoft.
    for (const Case& c : {Case{thirdLoginType::none, {}, "1"}, Case{thirdLoginType::microsoft, "1", "1"},
                          Case{thirdLoginType::google, "2", "2"}, Case{thirdLoginType::apple, "3", "3"}}) {
        SCOPED_TRACE(int(c.type));
        Heard h;
        ZQMemberCenterManager::thirdLogin(c.type, "SECRET-provider", heard(h));
        ASSERT_TRUE(wait(h));
        // A missing field and an empty one both read as an empty string on the next line, so
        // presence is checked on its own.
        EXPECT_EQ(lastBody().contains("thirdPlatform"), !c.thirdPlatform.isEmpty());
        EXPECT_EQ(lastBody()["thirdPlatform"].toString(), c.thirdPlatform);
        ZQMemberCenterManager::validBindEmail("x+y@orlopdf.test", c.type, heard(h = {}));
        ASSERT_TRUE(wait(h));
        EXPECT_EQ(h.result.resultStr, QString("bound"));
        const orlotest::HttpRequestRecord& check = server.requests().last();
        EXPECT_EQ(check.path, "/member-system-sso/thirdLogin/validBindEmail");
        EXPECT_EQ(check.query.queryItemValue("platform"), c.platform);
        // Full decoding is asked for because QUrlQuery by default leaves some characters, such as
        // an encoded plus, in percent form.
        EXPECT_EQ(check.query.queryItemValue("email", QUrl::FullyDecoded), "x+y@orlopdf.test");
    }
    Heard h;
    ZQMemberCenterManager::createNewAccountLogin(thirdLoginType::google, "SECRET-provider", heard(h));
    ASSERT_TRUE(wait(h));
    // Both ways of finishing a third-party login are checked by their own fields: a new account
    // sends the number 1 as a flag, and an existing one sends its address and code.
    EXPECT_EQ(lastBody()["bindNewAccount"], QJsonValue(1));
    ZQMemberCenterManager::bindAccountLogin(thirdLoginType::apple, "SECRET-provider", "a@b.c", "SECRET-code-9", heard(h = {}));
    ASSERT_TRUE(wait(h));
    EXPECT_EQ(lastBody()["thirdBindEmail"], QJsonValue("a@b.c"));
    EXPECT_EQ(lastBody()["thirdLoginBindAccountCode"], QJsonValue("SECRET-code-9"));
}

TEST_F(MemberCenterTest, VerificationCodesAskForTheirAction)
{
    server.answerAll(HttpAnswer::json(R"({"code":200,"result":true})"));
    struct Case {
        int type;
        const char* action;
    };
    // Types 0 to 3 each have an action. Numbers outside them, here 7 and -1, fall back to the
    // sign-in action and are not refused.
    for (const Case& c : {Case{0, "member_login"}, Case{1, "member_reset_password"}, Case{2, "member_log_off"},
                          Case{3, "bind_real_email_code"}, Case{7, "member_login"}, Case{-1, "member_login"}}) {
        Heard h;
        ZQMemberCenterManager::getVerifyCode(c.type, "a&b@orlopdf.test", heard(h));
        ASSERT_TRUE(wait(h));
        EXPECT_TRUE(h.result.result.value_or(false));
        const QUrlQuery& query = server.requests().last().query;
        EXPECT_EQ(query.queryItemValue("action"), c.action);
        // The "type" in the query is not the number passed in: it stays "0" for every action.
        EXPECT_EQ(query.queryItemValue("type"), "0");
        EXPECT_EQ(query.queryItemValue("appId"), "1");
        // An ampersand sent unencoded would end the receiver early and start another query item,
        // so the whole address must come back.
        EXPECT_EQ(query.queryItemValue("receiver", QUrl::FullyDecoded), "a&b@orlopdf.test");
    }
    Heard h;
    ZQMemberCenterManager::getThirdLoginVerifyCode("a@b.c", heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_EQ(server.requests().last().query.queryItemValue("action"), "third_party_login");
}

TEST_F(MemberCenterTest, ThePasswordResetGoesThroughTheLayer)
{
    // A failed reply with a JSON body keeps the service's code and message. A body that cannot be
    // parsed gives "unknown error", while a valid array parses and leaves the message empty.
    const ReplyCase cases[] = {
        {"done", HttpAnswer::json(R"({"code":200,"msg":"","result":true})"), true, 200, "", true},
        {"refused with a body", HttpAnswer::json(R"({"code":309,"msg":"code"})", 500), false, 309, "code", false},
        {"a body that is not JSON", HttpAnswer{500, "text/html", "<html>oops</html>"}, false, 0, "unknown error", false},
        {"a JSON array", HttpAnswer::json("[1]"), false, 0, "", false},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", "/member-system-sso/auth/memberResetPassword", c.answer);
        Heard h;
        ZQMemberCenterManager::memberResetPassword("a@b.c", "SECRET-code-1", "SECRET-password", heard(h));
        ASSERT_TRUE(wait(h));
        expectHeard(h, c);
    }
    EXPECT_EQ(lastBody()["verifyCode"], QJsonValue("SECRET-code-1"));

    // No server at all: the transfer's error is logged, the caller hears "unknown error".
    {
        // The server lives only inside this block. Its address is saved as the service's base, and
        // once the block ends nothing listens there, so the next call fails to connect.
        orlotest::LoopbackHttpServer gone;
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, gone.baseUrl());
    }
    Heard h;
    ZQMemberCenterManager::memberResetPassword("a@b.c", "SECRET-code-1", "SECRET-password", heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_FALSE(h.success);
    EXPECT_EQ(h.result.code, 0);
    EXPECT_EQ(h.result.msg, QString("unknown error"));
}

TEST_F(MemberCenterTest, TheProfileRequestKeepsTheSavedRecord)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    bool called = false;
    // Without a token the completion runs inside the call itself, with no result, so `called` can
    // be checked without waiting.
    ZQMemberCenterManager::getUserInfo([&](bool success, const QString&, const std::optional<ZQMemberCenterResult>& r) {
        called = true;
        EXPECT_FALSE(success);
        EXPECT_FALSE(r);
    });
    EXPECT_TRUE(called) << "without a token: before the call returns";
    // Gives a request sent by mistake time to arrive; checking at once would pass even if one were
    // on its way.
    QTest::qWait(30);
    EXPECT_TRUE(server.requests().isEmpty());

    info.setAccess_token("SECRET-member");
    info.isLogin = true;
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    server.route("GET", "/member-system-sso/user/info",
                 HttpAnswer::json(R"({"code":200,"result":{"id":"5","email":"e@orlopdf.test","fullName":"Eve",)"
                                  R"("validFlag":"1","avatarUrl":"https://a/p.png"}})"));
    // An empty value means no answer yet, so one variable shows both that the completion ran and
    // what it said.
    std::optional<bool> outcome;
    ZQMemberCenterManager::getUserInfo(
        [&](bool success, const QString&, const std::optional<ZQMemberCenterResult>&) { outcome = success; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(info.fullName, "Eve");
    EXPECT_EQ(info.avatarUrl, "https://a/p.png");
    const orlotest::HttpRequestRecord& request = server.requests().last();
    EXPECT_EQ(request.header("Authorization"), "Bearer SECRET-member");
    EXPECT_EQ(request.query.queryItemValue("model"), "DMG_DOWNLOAD");
    // A good profile goes to two places: the shared member and the settings, where today's date is
    // saved beside it. The check after these reads the saved map back through fromDictionary, so
    // the stored form must stay readable.
    EXPECT_EQ(settings.value(ZQMemberInfo::kUserInfoSavedKey).toMap().value("fullName"), "Eve");
    EXPECT_EQ(settings.stringForKey(ZQMemberInfo::kUserInfoSavedDateKey), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(ZQMemberUserInfo::fromDictionary(settings.value(ZQMemberInfo::kUserInfoSavedKey).toMap()).email,
              "e@orlopdf.test");

    // 304 with a profile: the record is replaced, then the member is signed out.
    int logouts = 0;
    bool completedFirst = false;
    orlo::ObserverToken observer = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberCenterLogoutSuccessNotification, nullptr, [&](const orlo::Notification&) {
            ++logouts;
            // The caller must hear its own answer before the sign-out is announced. The wait below
            // is therefore on the notification, the later of the two.
            EXPECT_TRUE(completedFirst);
        });
    server.route("GET", "/member-system-sso/user/info",
                 HttpAnswer::json(R"({"code":304,"result":{"id":"5","fullName":"Eve Two"}})"));
    outcome.reset();
    ZQMemberCenterManager::getUserInfo([&](bool success, const QString&, const std::optional<ZQMemberCenterResult>&) {
        completedFirst = true;
        outcome = success;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return logouts == 1; }, 5000));
    EXPECT_FALSE(*outcome);
    EXPECT_FALSE(info.isLogin);
    EXPECT_TRUE(info.access_token().isEmpty());
    EXPECT_FALSE(settings.contains(ZQMemberInfo::kUserInfoSavedKey)) << "the sign-out clears the saved record";

    // An empty profile leaves the saved record and its date alone.
    settings.setValue(ZQMemberInfo::kUserInfoSavedKey, QVariantMap{{"id", "old"}});
    settings.setValue(ZQMemberInfo::kUserInfoSavedDateKey, QString("2020-01-01"));
    // The token went with the sign-out too. Without a new one the call would answer at once and
    // never reach the server.
    info.setAccess_token("SECRET-member");
    server.route("GET", "/member-system-sso/user/info", HttpAnswer::json(R"({"code":500,"result":{}})"));
    outcome.reset();
    ZQMemberCenterManager::getUserInfo(
        [&](bool success, const QString&, const std::optional<ZQMemberCenterResult>&) { outcome = success; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_EQ(settings.value(ZQMemberInfo::kUserInfoSavedKey).toMap().value("id"), "old");
    EXPECT_EQ(settings.stringForKey(ZQMemberInfo::kUserInfoSavedDateKey), "2020-01-01");
    EXPECT_FALSE(info.access_token().isEmpty()) << "another code keeps the member";
}

TEST_F(MemberCenterTest, TheSignOutReplyDecides)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    int logouts = 0;
    orlo::ObserverToken observer = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberCenterLogoutSuccessNotification, nullptr, [&](const orlo::Notification&) { ++logouts; });
    info.isLogin = true;
    info.setAccess_token("SECRET-member");

    // Replies are handed straight to the reader, without a server. Code 200 alone is not enough:
    // with a false result the member stays signed in and nothing is announced.
    ZQMemberCenterManager::readSignOutReply(QJsonValue(QJsonObject{{"code", 200}, {"result", false}}), std::nullopt);
    EXPECT_TRUE(info.isLogin);
    EXPECT_EQ(logouts, 0);

    ZQMemberCenterManager::readSignOutReply(QJsonValue(QJsonObject{{"code", 318}, {"msg", "removing"}}), std::nullopt);
    EXPECT_TRUE(info.isLogin);
    QTest::qWait(20);
    // Exactly one box also shows that the refused reply before this one opened none.
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0]->text(), ZQMemberCenterErrorCode::message(ZQMemberCenterErrorCodeType::EXCEPTION_MSG_EMAIL_LOGOUT_ING));
    closeAlerts();

    // Only code 200 with a true result signs the member out, clears the token and announces it
    // once.
    ZQMemberCenterManager::readSignOutReply(QJsonValue(QJsonObject{{"code", 200}, {"result", true}}), std::nullopt);
    EXPECT_FALSE(info.isLogin);
    EXPECT_TRUE(info.access_token().isEmpty());
    EXPECT_EQ(logouts, 1);
}

TEST_F(MemberCenterTest, EveryCodeHasItsAlertText)
{
    struct Case {
        int code;
        bool known;
        const char* message;
        const char* informative;
    };
    // Code 999 is unknown, yet it has the same text as the known 101 and 428, so the text alone
    // cannot tell whether a code was recognised; `known` checks that separately. Only 3150 has a
    // second, informative text.
    const Case cases[] = {
        {0, true, "Please make sure your internet connection is available.", ""},
        {400, true, "The network is unavailable.", ""},
        {3150, true, "Code send too quickly!", "The verification code is valid for 15 minutes."},
        {101, true, "Network error", ""},
        {999, false, "Network error", ""},
        {321, true, "The password must contain 6 to 24 characters.", ""},
        {322, true, "The password must contain 6 to 24 characters.", ""},
        {428, true, "Network error", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto type = ZQMemberCenterErrorCode::fromRawValue(c.code);
        EXPECT_EQ(type.has_value(), c.known);
        // For an unknown code the type is empty, and alertTexts must accept that and give the
        // general text.
        const ZQMemberCenterErrorCode::AlertTexts texts = ZQMemberCenterErrorCode::alertTexts(type);
        EXPECT_EQ(texts.message, c.message);
        EXPECT_EQ(texts.informative, c.informative);
    }
    EXPECT_EQ(ZQMemberCenterErrorCode::message(ZQMemberCenterErrorCodeType::EXCEPTION_MSG_NETWORK_ERROR),
              "Please make sure your internet connection is available.");
}

TEST_F(MemberCenterTest, AnAlertAskedForFromAWorkerOpensOnTheGuiThread)
{
    std::optional<int> response;
    bool responseOnGuiThread = false;
    // The response arrives long after the worker has ended, so the callback writes to locals of
    // the test, which stay alive until the box is closed.
    std::thread worker([&] {
        ZQMemberCenterErrorCode::showErrorAlert(ZQMemberCenterErrorCodeType::VERIFY_CODE_SEND_TOO_QUICKLY, QString("x"),
                                                [&](int r) {
                                                    response = r;
                                                    responseOnGuiThread = QThread::currentThread() == qApp->thread();
                                                });
    });
    worker.join();
    // No events have run since the worker started, so a box asked for from there can only be
    // waiting in the queue. The wait that follows runs the event loop and lets it open.
    EXPECT_TRUE(alerts().isEmpty()) << "the worker's call returns before the alert shows";
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts().size() == 1; }, 2000));
    QMessageBox* alert = alerts()[0];
    EXPECT_EQ(alert->informativeText(), "The verification code is valid for 15 minutes.");
    EXPECT_NE(alert->windowModality(), Qt::NonModal);
    // The box is open but unanswered: the callback waits for the user's choice, not for the box to
    // appear.
    EXPECT_FALSE(response);
    // Closing with Ok stands for the user's click, and that button's value is what the callback
    // must receive, on the GUI thread.
    closeAlerts();
    ASSERT_TRUE(response);
    EXPECT_EQ(*response, QMessageBox::Ok);
    EXPECT_TRUE(responseOnGuiThread);
}

}  // namespace
