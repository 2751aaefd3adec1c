/*
 * Runs the single sign-on window against two loopback servers, one as the console and one as the
 * identity provider, and checks which pages it reads and what it does with the answers. A page
 * goes in through loadSSOPage, and the effects are then read from the cookie store, the stored
 * token, the console's request list and the window itself. The steps of the long test build on
 * each other: the provider's cookie set first must survive an empty token and go with a refusal,
 * and only the last reply signs in. A separate table test covers the origin rule alone.
 */
#include "AccountScreensSupport.h"

#include "members/login/ZQSSOLoginWindowController.h"
#include "members/login/ZQSSOWebSurface.h"
#include "tools/extensions/ZQViewExtensions.h"

#include "platform/NotificationCenter.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <set>

namespace {

using accounttest::AccountScreenTest;
using namespace accounttest::paths;
using orlotest::HttpAnswer;

const QString kRecordDevicePath = QStringLiteral("/drovik/vppMember/recordDevice");
const QByteArray kMemberInfoReply = R"({"code":200,"result":{"fullName":"Ada","email":"ada@orlopdf.test","role":"2"}})";

// Writes the whole reply by hand so that it can carry a Set-Cookie header. Content-Length is the
// body's size in bytes, and an empty cookie leaves the header out.
HttpAnswer page(const QByteArray& body, const QByteArray& type = "text/html", const QByteArray& cookie = {})
{
    HttpAnswer answer;
    answer.raw = "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\n"
                 + (cookie.isEmpty() ? QByteArray() : "Set-Cookie: " + cookie + "; Path=/\r\n")
                 + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

// The window against the console (the fixture's server) and an identity provider on a second
// loopback port: the web view runs for real, so the whole flow is one test.
class SSOWindowTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ASSERT_TRUE(idp.isListening());
        ASSERT_TRUE(sso().surface()) << "the web module";
        // The surface hands out its profile without the WebEngine type, so it is cast back here.
        // SetUp asks for the surface first because the profile comes from it.
        QWebEngineCookieStore* store = static_cast<QWebEngineProfile*>(sso().surface()->profile())->cookieStore();
        // The set follows the store by cookie name. Using watch as the context drops the
        // connections when the fixture is destroyed.
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, &watch,
                         [this](const QNetworkCookie& cookie) { cookies.insert(cookie.name().toStdString()); });
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, &watch,
                         [this](const QNetworkCookie& cookie) { cookies.erase(cookie.name().toStdString()); });
    }
    static ZQSSOLoginWindowController& sso() { return ZQSSOLoginWindowController::shared(); }
    static QWebEngineView* view() { return qobject_cast<QWebEngineView*>(sso().webView()); }
    // The view is asked for afresh on every round, since loadSSOPage replaces it. Comparing the
    // address keeps a page that had already finished from passing for the new one.
    bool loaded(const QUrl& url, int ms = 15000)
    {
        return QTest::qWaitFor([&] { return view() && view()->url() == url && !view()->page()->isLoading(); }, ms);
    }
    static bool overlay() { return ZQViewExtensions::loadingMask(sso().window()) != nullptr; }

    orlotest::LoopbackHttpServer idp;
    QObject watch;
    std::set<std::string> cookies;
};

TEST(SSOConsolePageTest, OnlyTheConsolesOwnOriginIsRead)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(ZQServerConfig::kConsoleBaseKey, QStringLiteral("https://api.orlopdf.test"));
    struct Case {
        const char* url;
        bool console;
    };
    // Scheme, host and port must all match the console's. An explicit 443 equals the https default
    // and upper case in the host makes no difference, but port 8443, a longer host that merely
    // starts with the console's, or only a part of it fails.
    const Case cases[] = {
        {"https://api.orlopdf.test/sso/done", true},
        {"https://API.orlopdf.test/x", true},
        {"https://api.orlopdf.test:443/x", true},
        {"https://orlopdf.test/x", false},       // part of the console's host
        {"https://api/x", false},                // part of it, too
        {"https://e.test/x", false},
        {"https://api.orlopdf.test.evil.test/x", false},
        {"https://api.orlopdf.test:8443/x", false},
        {"http://api.orlopdf.test/x", false},    // not over https
        {"about:blank", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQSSOLoginWindowController::isConsolePage(QUrl(QString::fromLatin1(c.url))), c.console) << c.url;
    // http only to the loopback, and only on the console's port.
    settings.setValue(ZQServerConfig::kConsoleBaseKey, QStringLiteral("http://127.0.0.1:4711"));
    EXPECT_TRUE(ZQSSOLoginWindowController::isConsolePage(QUrl("http://127.0.0.1:4711/sso")));
    EXPECT_FALSE(ZQSSOLoginWindowController::isConsolePage(QUrl("http://127.0.0.1:4712/sso")));
    // The settings store is shared, so the console's base must not stay behind for other tests.
    settings.remove(ZQServerConfig::kConsoleBaseKey);
}

TEST_F(SSOWindowTest, TheConsolesLastPageSignsInAndEverythingElseIsLeftAlone)
{
    const QByteArray success = R"({"code":200,"msg":"ok","data":{"accessToken":"SECRET-sso"}})";
    idp.route("GET", "/idp/login", page("<html><body><p>Sign in to your organisation</p></body></html>", "text/html", "idp=SECRET-cookie"));
    idp.route("GET", "/idp/acs", page("<html><body>posting</body></html>"));
    // The console's reply served by another origin: never read.
    idp.route("GET", "/sso/done", page(success, "application/json"));
    // Three console replies for the three outcomes: 200 without a token, another code, and 200
    // with a token.
    server.route("GET", "/sso/empty", page(R"({"code":200,"data":{"accessToken":""}})", "application/json"));
    server.route("GET", "/sso/refused", page(R"({"code":401,"msg":"expired"})", "application/json"));
    server.route("GET", "/sso/done", page(success, "application/json"));
    server.route("GET", kMemberInfoPath, HttpAnswer::json(kMemberInfoReply));
    server.route("POST", kRecordDevicePath, HttpAnswer::json(R"({"code":200,"result":true})"));
    int signedIn = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(ZQSignInSuccessNotification, nullptr,
                                                                          [&](const orlo::Notification&) { ++signedIn; });

    // The provider's pages: shown, their cookie kept, nothing read.
    sso().loadSSOPage(idp.url("/idp/login").toString(), nullptr);
    ASSERT_TRUE(loaded(idp.url("/idp/login")));
    // Becomes null when the view is deleted, which is how the test sees below that the next load
    // removed it.
    QPointer<QWebEngineView> first = view();
    EXPECT_TRUE(sso().window()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cookies.count("idp") == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !overlay(); }, 2000));
    // Its answer in the query is noted, never its value.
    view()->load(idp.url("/idp/acs?SAMLResponse=SECRET-saml"));
    ASSERT_TRUE(loaded(idp.url("/idp/acs?SAMLResponse=SECRET-saml")));
    EXPECT_TRUE(std::any_of(accounttest::capturedLog().begin(), accounttest::capturedLog().end(),
                            [](const QString& line) { return line.contains("SAMLResponse"); }));
    sso().loadSSOPage(idp.url("/sso/done").toString(), nullptr);
    ASSERT_TRUE(loaded(idp.url("/sso/done")));
    EXPECT_FALSE(first) << "the web view before is deleted, not covered";
    // Nothing signals that a page was left unread, so the test gives a wrong read time to arrive
    // before it looks at the token.
    QTest::qWait(300);
    EXPECT_EQ(ZQMemberInfo::shared().accessToken(), QString());

    // The console: an empty token keeps the window.
    sso().loadSSOPage(server.url("/sso/empty").toString(), nullptr);
    ASSERT_TRUE(loaded(server.url("/sso/empty")));
    ASSERT_TRUE(QTest::qWaitFor([] { return !overlay(); }, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(sso().window()->isVisible());
    EXPECT_EQ(ZQMemberInfo::shared().accessToken(), QString());
    // An empty token is no refusal: the provider's cookie is still there, ready for another try.
    EXPECT_EQ(cookies.count("idp"), 1u);

    // Another code: the provider's cookies go, the window stays.
    sso().loadSSOPage(server.url("/sso/refused").toString(), nullptr);
    ASSERT_TRUE(loaded(server.url("/sso/refused")));
    // The set empties through cookieRemoved, so this waits for the store itself to report the
    // removal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cookies.empty(); }, 5000));
    EXPECT_TRUE(sso().window()->isVisible());
    // No member request has been made up to here, so the single one counted after the sign-in
    // belongs to the last page.
    EXPECT_TRUE(server.requestsTo(kMemberInfoPath).isEmpty());

    // 200 with a token: stored, the member read, the device recorded, the window gone a second on.
    sso().loadSSOPage(server.url("/sso/done").toString(), nullptr);
    // Waits for the token and not for the page, because the token is what shows that the reply was
    // read.
    ASSERT_TRUE(QTest::qWaitFor([] { return ZQMemberInfo::shared().accessToken() == "SECRET-sso"; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn == 1; }, 5000));
    EXPECT_EQ(server.requestsTo(kMemberInfoPath).size(), 1);
    // The device is recorded by a request of its own that may arrive after the notification, so it
    // is waited for separately. It must carry the new token.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kRecordDevicePath).isEmpty(); }, 5000));
    const auto record = server.requestsTo(kRecordDevicePath).last();
    EXPECT_EQ(record.query.queryItemValue("platform"), "DMG");
    EXPECT_TRUE(record.query.hasQueryItem("deviceUniqueSn"));
    EXPECT_EQ(record.header("Authorization"), "Bearer SECRET-sso");
    EXPECT_EQ(ZQMemberInfo::shared().ssoUserEmail(), "ada@orlopdf.test");
    EXPECT_TRUE(sso().window()->isVisible()) << "still there before the second is up";
    // The window has to go by itself within three seconds, and its web view with it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !sso().window()->isVisible(); }, 3000));
    EXPECT_FALSE(sso().webView());
}

}  // namespace
