/*
 * Checks how the shared member object talks to the account service, with a local test server
 * giving the replies. A test sets a route, starts a request and waits in the event loop for its
 * callback, then compares the recorded requests, the member's state in memory, the stored settings
 * and the number of change notifications. Much of it is about which failures sign the member out:
 * a rejected token clears the stored profile too, a failing service signs out in memory only, and
 * a time-out changes nothing. The member object and the settings outlive a single request, so
 * tests set the state they depend on before each round.
 */
#include "AccountTestSupport.h"

#include "account/NetworkChecker.h"

#include "platform/NotificationCenter.h"
#include "support/TestNetworkState.h"

#include <QJsonDocument>

namespace {

using accounttest::AccountTest;
using orlotest::HttpAnswer;

// Shared by the routes of several tests; a request to another path would not get their answers.
const QString kMemberInfoPath = "/drovik/vppMember/getAppMemberInfo";

// Adds a counter of member change notifications and a ready access token to the account fixture.
// The counter lets a test tell one sign-out from several, and a refresh from a reply that changed
// nothing.
class ConsoleMemberTest : public AccountTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, so that its setup cannot undo the observer and the token
        // set here.
        AccountTest::SetUp();
        m_observer = orlo::NotificationCenter::defaultCenter().addObserver(
            MemberInfoChangeNotification, nullptr, [this](const orlo::Notification&) { ++changes; });
        ZQMemberInfo::shared().setAccessToken("SECRET-console");
    }

    // What a callback delivered. The flag called is separate from success, because a failed
    // request also has to be told from one that has not answered yet.
    struct Heard {
        bool called = false;
        bool success = false;
        std::optional<ZQRequestResultModel> model;
    };
    // The callback writes through a reference, so the Heard object must live until the reply has
    // come.
    ZQMemberInfo::ResultCallback heard(Heard& into)
    {
        return [&into](bool success, const std::optional<ZQRequestResultModel>& model) { into = {true, success, model}; };
    }
    // Gives false when the time runs out. The default of five seconds is too short for a request
    // that goes through its full retries.
    static bool wait(const Heard& h, int ms = 5000) { return QTest::qWaitFor([&] { return h.called; }, ms); }

    int changes = 0;

private:
    orlo::ObserverToken m_observer;
};

TEST_F(ConsoleMemberTest, TheMemberInfoIsStoredCleaned)
{
    // One reply covers several cases: a role sent as text, where "2" means admin, a null value and
    // a field the model does not know.
    server.route("GET", kMemberInfoPath,
                 HttpAnswer::json(R"({"code":200,"result":{"id":"u1","fullName":"Max","email":"max@orlopdf.test",)"
                                  R"("role":"2","companyName":null,"area":"DE","unknown":1}})"));
    Heard h;
    ZQMemberInfo::GetMemberInfoWithCallback(heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_TRUE(h.success);
    ZQMemberInfo& info = ZQMemberInfo::shared();
    EXPECT_TRUE(info.isLogin);
    ASSERT_TRUE(info.model);
    EXPECT_EQ(info.model->id, QString("u1"));
    EXPECT_EQ(info.roleType(), ZQMembeRoleType::admin);
    EXPECT_EQ(info.areaCode, QString("DE"));
    EXPECT_EQ(info.memberUserEmail(), "max@orlopdf.test");
    // One reply gives exactly one notification; setting the token in SetUp caused none.
    EXPECT_EQ(changes, 1);
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    EXPECT_TRUE(settings.boolForKey(ZQMemberInfo::kMemberIsLoginKey));
    const QVariantMap saved = settings.value(ZQMemberInfo::kMemberInfoDataKey).toMap();
    EXPECT_EQ(saved.value("companyName"), QString("")) << "null is saved as empty text";
    EXPECT_EQ(saved.value("fullName"), "Max");

    const QUrlQuery& query = server.requests().last().query;
    EXPECT_EQ(query.queryItemValue("platform"), "1");
    EXPECT_TRUE(query.hasQueryItem("deviceUniqueSn"));
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer SECRET-console");

    // A successful reply without an object: success, and nothing changes.
    server.route("GET", kMemberInfoPath, HttpAnswer::json(R"({"code":200,"result":"text"})"));
    // The result is reset in the same expression. Without that, called would still be true from
    // the first request and the wait would end at once.
    ZQMemberInfo::GetMemberInfoWithCallback(heard(h = {}));
    ASSERT_TRUE(wait(h));
    EXPECT_TRUE(h.success);
    EXPECT_EQ(changes, 1);
}

// The retries wait about 2 and then 4 seconds. Only after the third failure does the callback
// come, and the member is signed out with one notification, not one for each try.
TEST_F(ConsoleMemberTest, AFailingServiceIsAskedThreeTimesThenTheMemberIsSignedOutInMemory)
{
    server.route("GET", kMemberInfoPath, HttpAnswer::json(R"({"code":500,"msg":"busy"})", 500));
    ZQMemberInfo& info = ZQMemberInfo::shared();
    // Signed in beforehand, in memory and in the store, so that the sign-out and what it leaves
    // alone can both be seen.
    info.isLogin = true;
    info.model = ZQMemberInfoModel{};
    orlo::SettingsStore::standard().setValue(ZQMemberInfo::kMemberIsLoginKey, true);
    Heard h;
    ZQMemberInfo::GetMemberInfoWithCallback(heard(h));
    // The two waits alone take about 6 seconds, so the default limit would give up before the
    // third request.
    ASSERT_TRUE(wait(h, 15000));
    EXPECT_FALSE(h.success);
    ASSERT_EQ(server.requests().size(), 3);
    const qint64 first = server.requests()[1].receivedAt - server.requests()[0].receivedAt;
    const qint64 second = server.requests()[2].receivedAt - server.requests()[1].receivedAt;
    // The waits are coarse timers, which may fire up to 5 % early.
    EXPECT_GE(first, 1900);
    EXPECT_LT(first, 3500);
    EXPECT_GE(second, 3800);
    EXPECT_LT(second, 5500);
    EXPECT_FALSE(info.isLogin);
    EXPECT_FALSE(info.model);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(orlo::SettingsStore::standard().boolForKey(ZQMemberInfo::kMemberIsLoginKey))
        << "the next launch restores the member";
}

// Code 310 in the body decides, whether the HTTP status reports a failure as well or not. Unlike a
// failing service, it also clears the token and the stored profile.
TEST_F(ConsoleMemberTest, AnInvalidConsoleTokenSignsOutWithoutARetry)
{
    ZQMemberInfo::setRetryUnitMilliseconds(50);
    orlo::SettingsStore::standard().setValue(ZQMemberInfo::kMemberInfoDataKey, QVariantMap{{"id", "u1"}});
    for (const HttpAnswer& answer : {HttpAnswer::json(R"({"code":310})"), HttpAnswer::json(R"({"code":310})", 401)}) {
        // The first round signs the member out and empties the token, so both are set again, and
        // the records and the counter start from zero.
        server.clearRequests();
        changes = 0;
        ZQMemberInfo::shared().setAccessToken("SECRET-console");
        ZQMemberInfo::shared().isLogin = true;
        server.route("GET", kMemberInfoPath, answer);
        Heard h;
        ZQMemberInfo::GetMemberInfoWithCallback(heard(h));
        ASSERT_TRUE(wait(h));
        EXPECT_FALSE(h.success);
        ASSERT_TRUE(h.model);
        EXPECT_EQ(h.model->code, 310);
        // With the short retry unit, a second request or a second sign-out would show up within
        // this wait.
        QTest::qWait(300);
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_EQ(changes, 1) << "doLoginOut once";
        EXPECT_FALSE(ZQMemberInfo::shared().isLogin);
        EXPECT_TRUE(ZQMemberInfo::shared().accessToken().isEmpty());
        EXPECT_FALSE(orlo::SettingsStore::standard().contains(ZQMemberInfo::kMemberInfoDataKey));
    }
}

// A server that does not answer says nothing about the member, so the sign-in stays as it was and
// no notification is posted.
TEST_F(ConsoleMemberTest, ATimeOutIsReportedAndNotRetried)
{
    ZQMemberInfo::setRetryUnitMilliseconds(50);
    ZQRequestServer::setTransferTimeout(200);
    server.route("GET", kMemberInfoPath, HttpAnswer::never());
    ZQMemberInfo::shared().isLogin = true;
    Heard h;
    ZQMemberInfo::GetMemberInfoWithCallback(heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_FALSE(h.success);
    QTest::qWait(400);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(ZQMemberInfo::shared().isLogin);
    EXPECT_EQ(changes, 0);
}

// The callback still comes, without a model, and the member is signed out although no request went
// out.
TEST_F(ConsoleMemberTest, WithoutAConsoleTokenNothingIsSent)
{
    ZQMemberInfo::setRetryUnitMilliseconds(20);
    ZQMemberInfo::shared().setAccessToken(QString());
    ZQMemberInfo::shared().isLogin = true;
    Heard h;
    ZQMemberInfo::GetMemberInfoWithCallback(heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_FALSE(h.success);
    EXPECT_FALSE(h.model);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(ZQMemberInfo::shared().isLogin);
}

TEST_F(ConsoleMemberTest, ActivityReportsEncodeTheirValues)
{
    server.answerAll(HttpAnswer::json(R"({"code":200,"result":12})"));
    struct Case {
        std::optional<QString> id;
        int type;
        QString userId;
        QString typeText;
    };
    // A member without an id is reported with an empty userId, and the unknown type 5 with an
    // empty type. The last id contains "&type=": put into the query as it is, it would split into
    // a further item, which the count of two items rules out.
    for (const Case& c : {Case{std::nullopt, 2, "", "DOC_SAVE"}, Case{QString("u1"), 1, "u1", "APP_LAUNCH"},
                          Case{QString("a&type=X+1"), 5, "a&type=X+1", ""}}) {
        // The id lives inside an optional model, so a model has to be there before it can be set.
        ZQMemberInfo::shared().model = ZQMemberInfoModel{};
        ZQMemberInfo::shared().model->id = c.id;
        Heard h;
        ZQMemberInfo::SetActivityInfoWithType(c.type, heard(h));
        ASSERT_TRUE(wait(h));
        EXPECT_TRUE(h.success);
        const orlotest::HttpRequestRecord& report = server.requests().last();
        EXPECT_EQ(report.method, "POST");
        EXPECT_EQ(report.path, "/drovik/app/activity/increment");
        const QList<std::pair<QString, QString>> items = report.query.queryItems(QUrl::FullyDecoded);
        ASSERT_EQ(items.size(), 2) << report.query.toString().toStdString();
        EXPECT_EQ(items[0], std::make_pair(QString("userId"), c.userId));
        EXPECT_EQ(items[1], std::make_pair(QString("type"), c.typeText));
    }
    Heard h;
    ZQMemberInfo::GetActivityInfoWithType(7, heard(h));
    ASSERT_TRUE(wait(h));
    EXPECT_EQ(server.requests().last().path, "/drovik/app/activity/getCount");
    // Asking for a count leaves an unknown type out altogether, while the report above sends it
    // empty.
    EXPECT_FALSE(server.requests().last().query.hasQueryItem("type"));

    // The shell keeps the counts of a signed-in member's reports.
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.isLogin = true;
    ZQMemberInfo::reportActivity(2);
    // The number in the reply becomes the count for that type: 12 for type 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.documentSaveCount == 12; }, 5000));
    server.answerAll(HttpAnswer::json(R"({"code":200,"result":true})"));
    ZQMemberInfo::reportActivity(1);
    // A reply of true instead of a number ends as a count of 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.appLaunchCount == 1; }, 5000));
}

// The saved profile signs the member in first; the network is used after that. An unknown network
// state counts as a connection, so only a definite no keeps the two requests back.
TEST_F(ConsoleMemberTest, TheLaunchRestoresTheMemberThenRefreshesAndReportsIt)
{
    server.route("GET", kMemberInfoPath, HttpAnswer::json(R"({"code":200,"result":{"id":"u7","role":"3"}})"));
    server.route("POST", "/drovik/app/activity/increment", HttpAnswer::json(R"({"code":200,"result":41})"));
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.forgetLoadedState();
    info.setAccessToken("SECRET-console");

    struct Case {
        const char* name;
        std::optional<bool> network;
        int requests;
    };
    for (const Case& c : {Case{"no network", false, 0}, Case{"network", true, 2},
                          Case{"the state cannot be told", std::nullopt, 2}}) {
        SCOPED_TRACE(c.name);
        // Written again in each round, because a refresh stores the fresh profile under the same
        // key and would replace role 1.
        settings.setValue(ZQMemberInfo::kMemberInfoDataKey, QVariantMap{{"id", "u7"}, {"role", "1"}});
        settings.setValue(ZQMemberInfo::kMemberIsLoginKey, true);
        server.clearRequests();
        // Both are reset, or the waits below would be met by what the previous round left behind.
        info.isLogin = false;
        info.appLaunchCount = 0;
        orlo::test::setNetworkReachability(c.network);
        ZQMemberInfo::restoreAtLaunch();
        // The restore goes on through the event loop, so right after the call the member is still
        // signed out.
        EXPECT_FALSE(info.isLogin) << "nothing happens before the launch goes on";
        ASSERT_TRUE(QTest::qWaitFor([&] { return info.isLogin; }, 5000));
        EXPECT_EQ(info.roleType(), ZQMembeRoleType::superAdmin) << "the saved profile first";
        if (c.requests) {
            ASSERT_TRUE(server.waitForRequests(c.requests));
            ASSERT_TRUE(QTest::qWaitFor([&] { return info.appLaunchCount == 41; }, 5000));
            EXPECT_EQ(info.roleType(), ZQMembeRoleType::member) << "then the fresh one";
            // The second request is the launch report; the member info was asked for before it.
            EXPECT_EQ(server.requests()[1].query.queryItemValue("type"), "APP_LAUNCH");
        } else {
            QTest::qWait(100);
            EXPECT_TRUE(server.requests().isEmpty());
        }
    }
    // The network state outlives this test, so the override is taken back.
    orlo::test::setNetworkReachability(std::nullopt);
}

// A plain text as the result still counts as success but gives no token, so a caller has to check
// both values.
TEST_F(ConsoleMemberTest, AWebTokenComesFromAnObjectOnly)
{
    struct Case {
        QByteArray body;
        bool success;
        bool token;
    };
    for (const Case& c : {Case{R"({"code":200,"result":{"accessToken":"SECRET-web"}})", true, true},
                          Case{R"({"code":200,"result":"SECRET-web"})", true, false},
                          Case{R"({"code":500})", false, false}}) {
        server.route("POST", "/drovik/vppMember/convertWebToken", HttpAnswer::json(c.body));
        // The outer optional tells whether the callback has come at all, the inner one whether it
        // brought a token. This local name hides the fixture's heard().
        std::optional<std::pair<bool, std::optional<ZQMemberTokenModel>>> heard;
        ZQMemberInfo::GetWebTokenWithCallback(
            [&](bool success, const std::optional<ZQMemberTokenModel>& token) { heard = {success, token}; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard.has_value(); }, 5000));
        EXPECT_EQ(heard->first, c.success);
        EXPECT_EQ(heard->second.has_value(), c.token);
        if (c.token) {
            EXPECT_EQ(heard->second->accessToken, QString("SECRET-web"));
        }
    }
}

// Names are matched in the language of the given locale, so Germany is found with en_US and
// Deutschland with de_DE. An unknown name gives no value.
TEST_F(ConsoleMemberTest, ACountryIsFoundByItsName)
{
    EXPECT_EQ(ZQMemberInfo::GetCountryCodeWithName("Germany", "en_US"), QString("DE"));
    EXPECT_EQ(ZQMemberInfo::GetCountryCodeWithName("Deutschland", "de_DE"), QString("DE"));
    EXPECT_FALSE(ZQMemberInfo::GetCountryCodeWithName("Atlantis", "en_US"));
}

}  // namespace
