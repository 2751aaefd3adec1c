// The browser sign-in with outside identity providers, against a loopback server acting as the
// provider: its authorisation page redirects to the app's listener, its token endpoint checks the
// PKCE verifier. "Browser" is a double that performs the GET itself.

#include "AccountTestSupport.h"
#include "MemberCentreTestSupport.h"

#include "account/providers/ZQLoopbackRedirectListener.h"
#include "account/providers/ZQOAuthLoopbackFlow.h"
#include "members/membercentre/ZQProviderSign.h"
#include "members/membercentre/ZQSignUpView.h"

#include "platform/SettingsStore.h"
#include "support/BrowserCatcher.h"

#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

using orlotest::HttpAnswer;
using orlotest::HttpRequestRecord;
using membercentretest::browse;
using membercentretest::redirectBackWithCode;

// SetUp registers the provider's answers under these two paths and builds the flow's settings from
// the same constants, so changing a path here moves both sides together.
const QString kAuthorizePath = QStringLiteral("/oauth2/authorize");
const QString kTokenPath = QStringLiteral("/oauth2/token");
// The SECRET prefix is the mark that the log check of the base fixture looks for. A new test value
// that must stay out of the log needs the same prefix.
const QByteArray kProviderCode = "SECRET-code-4711";
const QByteArray kProviderToken = "SECRET-provider-token";

// Runs ZQOAuthLoopbackFlow on its own, without a provider's sign-in class around it. The caught
// browser just records the page the flow wanted to open, so the flow stays waiting until the test
// calls browse(). That gap is where tests send forged callbacks, cancel, or let the time run out.
class ProviderSignInTest : public accounttest::SecretFreeLogTest {
protected:
    void SetUp() override
    {
        SecretFreeLogTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // therefore has to cope with a flow that was not made yet.
        ASSERT_TRUE(provider.isListening());
        // The authorisation page: straight back to the redirect with a code and the state.
        provider.respond("GET", kAuthorizePath, [](const HttpRequestRecord& request) { return redirectBackWithCode(request, kProviderCode); });
        // The token endpoint: a token only for the code it gave and the verifier of the challenge.
        provider.respond("POST", kTokenPath, [this](const HttpRequestRecord& request) {
            // The token request is a form post, and its body has the syntax of a URL query, so
            // QUrlQuery can take it apart.
            const QUrlQuery form(QString::fromLatin1(request.body));
            const QString verifier = form.queryItemValue(QStringLiteral("code_verifier"));
            // challenge() reads the page opened last, so the verifier has to belong to the newest
            // attempt. The challenge is worked out again from the verifier, as a real provider
            // does for S256. A missing verifier is refused before that comparison.
            const bool matches = !verifier.isEmpty() && ZQOAuthLoopbackFlow::challengeFor(verifier) == challenge() &&
                                 form.queryItemValue(QStringLiteral("code")) == QString::fromLatin1(kProviderCode);
            // A mismatch gets the standard OAuth error with status 400, which reaches the test as
            // the outcome's error text and not as a hanging request.
            if (!matches)
                return HttpAnswer::json(R"({"error":"invalid_grant"})", 400);
            // The quotation mark before each closing parenthesis and after each opening one
            // belongs to the JSON. Joined up, the reply starts
            // {"access_token":"SECRET-provider-token","token_type":"Bearer" and so on.
            return HttpAnswer::json(R"({"access_token":")" + kProviderToken + R"(","token_type":"Bearer","expires_in":3600})");
        });
        // Records the address and fetches nothing; the test decides when, and whether, the page is
        // visited.
        orlo::test::catchBrowser([this](const QUrl& url) { opened.append(url); });
        ZQOAuthProviderSettings settings;
        settings.authorizationUrl = provider.url(kAuthorizePath);
        settings.tokenUrl = provider.url(kTokenPath);
        settings.clientId = QStringLiteral("client-7");
        settings.scope = QStringLiteral("user.read");
        flow = std::make_unique<ZQOAuthLoopbackFlow>(settings);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, outcomes and opened before flow. Ending the flow
        // here, while both lists still exist, means a last callback from it cannot append to a
        // list that is gone.
        flow.reset();
        orlo::test::catchBrowser({});
        SecretFreeLogTest::TearDown();
        // Neither the state nor the verifier went to the log either.
        for (const QString& secret : {stateSent(), verifierSent()}) {
            // Every string contains the empty string, so a test that sent no token request, and so
            // has no verifier, would fail on each log line without this skip.
            if (secret.isEmpty())
                continue;
            for (const QString& line : accounttest::capturedLog())
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }

    // True once the flow has started and a page is recorded. On a second call in the same test,
    // opened already holds the earlier page and the wait ends at once, so the new page must be
    // there when start() returns.
    bool startFlow()
    {
        // Each attempt that ends adds one entry, so tests with several attempts wait for outcomes
        // to reach a size, not just to be filled.
        const bool started = flow->start([this](const ZQOAuthLoopbackFlow::Outcome& outcome) { outcomes.append(outcome); });
        return started && QTest::qWaitFor([this] { return !opened.isEmpty(); }, 5000);
    }
    // Reads the page opened last. With no page yet the query is empty, and the state and challenge
    // taken from it are empty strings. A test that compares two attempts must copy the first
    // values before starting the second.
    QUrlQuery authorization() const { return opened.isEmpty() ? QUrlQuery() : QUrlQuery(opened.last()); }
    QString stateSent() const { return authorization().queryItemValue(QStringLiteral("state")); }
    QString challenge() const { return authorization().queryItemValue(QStringLiteral("code_challenge")); }
    // The verifier never appears in the browser's address, so it is read from the last token
    // request the provider received. Empty until there has been one.
    QString verifierSent() const
    {
        const QList<HttpRequestRecord> tokens = provider.requestsTo(kTokenPath);
        return tokens.isEmpty() ? QString() : QUrlQuery(QString::fromLatin1(tokens.last().body)).queryItemValue(QStringLiteral("code_verifier"));
    }
    // Builds a redirect by hand, aimed at the flow's listener. Call it while the flow is waiting:
    // once the listener has closed, listenerPort() is 0 and the address leads nowhere.
    QUrl callback(const QList<std::pair<QString, QString>>& items) const
    {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(flow->listenerPort()));
        QUrlQuery query;
        for (const auto& [key, value] : items)
            query.addQueryItem(key, value);
        url.setQuery(query);
        return url;
    }

    // Declared before the flow and therefore destroyed after it, so the provider outlives the
    // client that talks to it.
    orlotest::LoopbackHttpServer provider;
    std::unique_ptr<ZQOAuthLoopbackFlow> flow;
    QList<QUrl> opened;
    QList<ZQOAuthLoopbackFlow::Outcome> outcomes;
};

TEST_F(ProviderSignInTest, ASignInSendsStateChallengeAndChooserAndTheVerifierThatMatches)
{
    // Follows one attempt from the authorisation page to the token, and checks that the listener
    // is gone at the end.
    ASSERT_TRUE(startFlow());
    const QUrlQuery query = authorization();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("prompt")), QStringLiteral("select_account"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-7"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
    // 32 random bytes in base64url each.
    EXPECT_EQ(stateSent().size(), 43);
    // Base64url carries 6 bits a character, so 32 bytes, or 256 bits, need 43 characters without
    // padding. The challenge has the same length because S256 sends a SHA-256 digest, which is
    // also 32 bytes.
    EXPECT_EQ(challenge().size(), 43);
    // The redirect address is itself percent-encoded inside the query, hence the full decoding. It
    // is kept in a variable because the flow forgets its port when the listener closes.
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(redirect.port(), flow->listenerPort());

    // The authorisation page answers with a redirect, so the 200 comes from the end of the chain:
    // the page of the app's own listener.
    EXPECT_EQ(browse(opened.last()), 200);
    // The page in the browser does not mean the attempt is over; the code still has to be
    // exchanged at the token endpoint, so the outcome is waited for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_TRUE(outcomes.last().success);
    EXPECT_EQ(outcomes.last().accessToken, QString::fromLatin1(kProviderToken));
    // The provider has made this comparison already before giving the token; repeating it here
    // shows that the verifier really went out in the token request.
    EXPECT_EQ(ZQOAuthLoopbackFlow::challengeFor(verifierSent()), challenge());
    // The listener closed after the first accepted callback.
    EXPECT_FALSE(flow->isWaiting());
    // Port 0 is how the flow says that it has no listener.
    EXPECT_EQ(flow->listenerPort(), 0);
    // browse() gives 0 when no server answers. QUrl::port() is -1 if the address has no port, and
    // that case yields -1 here, so a redirect without a port fails the check and does not pass for
    // a closed listener.
    EXPECT_EQ(redirect.port() > 0 ? browse(redirect) : -1, 0);  // nothing answers any more
}

TEST_F(ProviderSignInTest, EachSignInHasItsOwnStateAndVerifier)
{
    ASSERT_TRUE(startFlow());
    // Both values must be copied now, because the accessors follow the page opened last and the
    // next startFlow() adds one.
    const QString firstState = stateSent(), firstChallenge = challenge();
    ASSERT_TRUE(startFlow());
    // Nothing is waited for between the second start and this check: starting again reports the
    // first attempt as cancelled before startFlow() returns.
    ASSERT_EQ(outcomes.size(), 1);  // the first attempt ended as cancelled
    EXPECT_EQ(outcomes.first().error, QStringLiteral("cancelled"));
    EXPECT_NE(stateSent(), firstState);
    EXPECT_NE(challenge(), firstChallenge);
}

TEST_F(ProviderSignInTest, ForgedCallbacksAreDroppedAndTheFlowGoesOnWaiting)
{
    ASSERT_TRUE(startFlow());
    const QString wrong = ZQOAuthLoopbackFlow::makeRandomText();
    // A code and an error, each once with a wrong state and once with none. The errors matter as
    // much as the codes: if a foreign error were accepted, any local page could end the user's
    // sign-in.
    const QList<QList<std::pair<QString, QString>>> forged = {
        {{QStringLiteral("code"), QStringLiteral("SECRET-forged")}, {QStringLiteral("state"), wrong}},
        {{QStringLiteral("code"), QStringLiteral("SECRET-forged")}},
        {{QStringLiteral("error"), QStringLiteral("access_denied")}, {QStringLiteral("state"), wrong}},
        {{QStringLiteral("error"), QStringLiteral("access_denied")}},
    };
    for (const auto& items : forged) {
        browse(callback(items));
        // Lets the event loop run for a moment, so that an outcome set off by the forged callback
        // has time to show up before the lists are checked.
        QTest::qWait(50);
        EXPECT_TRUE(outcomes.isEmpty());
        EXPECT_TRUE(flow->isWaiting());
        // The next round builds its address from this port, so the listener has to survive every
        // forged callback, not just the first.
        EXPECT_NE(flow->listenerPort(), 0);
    }
    // No forged code was handed to the provider for exchange: the state is checked before any
    // token request goes out.
    EXPECT_TRUE(provider.requestsTo(kTokenPath).isEmpty());

    // The provider's own redirect still goes through.
    browse(opened.last());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_TRUE(outcomes.last().success);
}

TEST_F(ProviderSignInTest, AnErrorWithOurStateEndsTheAttempt)
{
    ASSERT_TRUE(startFlow());
    // The same error as in the forged callbacks, now with the state of this attempt, which is the
    // one thing that makes it count.
    browse(callback({{QStringLiteral("error"), QStringLiteral("access_denied")}, {QStringLiteral("state"), stateSent()}}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_FALSE(outcomes.last().success);
    // The provider's error code is passed on as it came, without translation.
    EXPECT_EQ(outcomes.last().error, QStringLiteral("access_denied"));
    EXPECT_EQ(flow->listenerPort(), 0);
}

TEST_F(ProviderSignInTest, ARefusedTokenRequestEndsTheAttempt)
{
    // Takes the place of the answer SetUp registered for this path. The browser part succeeds as
    // usual, so the failure comes from the token endpoint alone.
    provider.respond("POST", kTokenPath, [](const HttpRequestRecord&) { return HttpAnswer::json(R"({"error":"invalid_grant"})", 400); });
    ASSERT_TRUE(startFlow());
    browse(opened.last());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_FALSE(outcomes.last().success);
    EXPECT_EQ(outcomes.last().error, QStringLiteral("invalid_grant"));
    EXPECT_TRUE(outcomes.last().accessToken.isEmpty());
}

TEST_F(ProviderSignInTest, ATokenReplyPastItsCapEndsTheAttemptWhileItArrives)
{
    // The grant after the browser's redirect, and a refresh: the same token endpoint.
    provider.respond("POST", kTokenPath, [](const HttpRequestRecord&) { return HttpAnswer::endlessBody(); });
    // Both requests below get a body that does not end by itself, so they can finish only if the
    // flow gives up while still reading.
    ASSERT_TRUE(startFlow());
    browse(opened.last());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 20000));
    // A refresh goes straight to the token endpoint with no browser page and no listener, but it
    // reads the reply under the same cap.
    ASSERT_TRUE(flow->refresh(QStringLiteral("SECRET-refresh"),
                              [this](const ZQOAuthLoopbackFlow::Outcome& outcome) { outcomes.append(outcome); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcomes.size() == 2; }, 20000));
    for (const ZQOAuthLoopbackFlow::Outcome& outcome : outcomes) {
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.error, QStringLiteral("token_reply_too_large"));
        EXPECT_TRUE(outcome.accessToken.isEmpty());
    }
    // Reporting the error is not enough; the flow must also drop the connection, or the provider
    // would go on sending. One closed body is expected for the grant and one for the refresh.
    ASSERT_TRUE(QTest::qWaitFor([this] { return provider.endlessBodiesClosed() == 2; }, 10000));
    // The server counts what it sent, which includes bytes still sitting in system buffers when
    // the flow hung up. Each of the two replies is therefore allowed the cap plus 16 MiB, which
    // makes 32 MiB of slack in all.
    EXPECT_LT(provider.endlessBytesSent(), 2 * (ZQOAuthLoopbackFlow::kMaxTokenReplyBytes + 16 * 1024 * 1024));
}

TEST_F(ProviderSignInTest, CancelAndTimeOutCloseTheListener)
{
    ASSERT_TRUE(startFlow());
    // Noted before cancel(), since the flow gives 0 afterwards and the old port could no longer be
    // tried.
    const quint16 port = flow->listenerPort();
    flow->cancel();
    // cancel() reports its outcome before it returns, so no wait is needed.
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.last().error, QStringLiteral("cancelled"));
    EXPECT_EQ(flow->listenerPort(), 0);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The port is tried from outside as well, since listenerPort() shows only what the flow
    // believes about itself.
    EXPECT_FALSE(socket.waitForConnected(1000));

    // Set before the start it is meant for, and far below the 5000 ms allowed for the outcome. The
    // page is not visited, so nothing but the time limit can end this attempt.
    flow->setTimeout(200);
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcomes.size() == 2; }, 5000));
    EXPECT_EQ(outcomes.last().error, QStringLiteral("timed_out"));
    EXPECT_FALSE(flow->isWaiting());
    EXPECT_EQ(flow->listenerPort(), 0);
}

TEST_F(ProviderSignInTest, TheListenerTakesOnlyTheLoopbackAddress)
{
    ASSERT_TRUE(startFlow());
    QHostAddress other;
    // Looks for an IPv4 address under which other machines could reach this one. If there are
    // several, the last one wins; any of them serves the purpose.
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            other = address;
    // A machine with the loopback address alone cannot show the difference, so the test is skipped
    // there and not counted as passed.
    if (other.isNull())
        GTEST_SKIP() << "this machine has no address besides the loopback";
    QTcpSocket socket;
    socket.connectToHost(other, flow->listenerPort());
    EXPECT_FALSE(socket.waitForConnected(1000));
    // The counterpart to the refused connection: the same port does answer on the loopback
    // address, so the refusal came from the address and not from a listener that was down.
    QTcpSocket local;
    local.connectToHost(QHostAddress::LocalHost, flow->listenerPort());
    EXPECT_TRUE(local.waitForConnected(1000));
}

// What a client that sends the listener its own bytes gets back.
struct RawExchange {
    QByteArray answer;
    // Counts bytes as they are handed to the socket, including those that have not left yet, so it
    // is an upper bound for what the listener can have read.
    qint64 sent = 0;
    // sendRaw() does not close the connection itself, so a socket found unconnected after the
    // exchange was ended from the other side.
    bool closedByListener = false;
};

// Sends `head`; with `endless`, goes on sending filler as fast as the listener takes it, until
// the listener ends the connection.
RawExchange sendRaw(quint16 port, const QByteArray& head, bool endless = false)
{
    RawExchange exchange;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Without a connection the caller gets the defaults: nothing sent, an empty answer and
    // closedByListener false, which fails the caller's checks.
    if (!socket.waitForConnected(5000))
        return exchange;
    const QByteArray filler(16 * 1024, 'a');
    const auto send = [&](const QByteArray& bytes) { exchange.sent += socket.write(bytes); };
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { exchange.answer += socket.readAll(); });
    // Tops up as bytes leave. A new 16 KiB block is added only while less than 16 KiB is pending,
    // so under 32 KiB waits in the socket at any time and the count of sent bytes stays close to
    // what the system really took. The state check stops the filling once the connection is going
    // down.
    QObject::connect(&socket, &QTcpSocket::bytesWritten, [&] {
        if (endless && socket.state() == QAbstractSocket::ConnectedState && socket.bytesToWrite() < filler.size())
            send(filler);
    });
    // The handlers are connected before the first write, so no early answer or bytesWritten signal
    // is missed.
    send(head);
    if (endless)
        send(filler);
    exchange.closedByListener = QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 20000);
    // Collects whatever was still in the read buffer when the connection ended.
    exchange.answer += socket.readAll();
    return exchange;
}

TEST_F(ProviderSignInTest, AnEndlessRedirectRequestIsCutAtItsCap)
{
    ASSERT_TRUE(startFlow());
    // The filler runs on as the value of the code and contains no line end, so the request line is
    // never complete and only the cap can stop it. The state is the right one: if the cut request
    // were parsed after all, it would count as this attempt's answer.
    const RawExchange exchange = sendRaw(flow->listenerPort(), "GET /?state=" + stateSent().toLatin1() + "&code=", true);
    EXPECT_TRUE(exchange.closedByListener);
    // What the listener took before it cut the connection, beside what the system's buffers hold.
    EXPECT_LT(exchange.sent, 5 * ZQLoopbackRedirectListener::kMaxRequestBytes + 16 * 1024 * 1024);
    // Cutting off one connection must not end the attempt, and a partial request must not be taken
    // for a redirect.
    EXPECT_TRUE(outcomes.isEmpty());

    // The provider's own redirect still goes through.
    EXPECT_EQ(browse(opened.last()), 200);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_TRUE(outcomes.last().success);
}

TEST_F(ProviderSignInTest, MalformedAndOversizedRequestsAreRefusedWithAPageThatSaysSo)
{
    ASSERT_TRUE(startFlow());
    // Code and state are both valid for this attempt. A case that was read too leniently would
    // therefore complete the sign-in and show up in outcomes, instead of being dropped for a wrong
    // state.
    const QByteArray query = "/?code=" + kProviderCode + "&state=" + stateSent().toLatin1();
    // Each row breaks one rule of the request's form. The first two exceed the 64 KB cap with 70 *
    // 1024 = 71680 bytes of padding, and the second never sends the blank line that ends a head,
    // so its refusal cannot wait for that end. The form post is well formed and fails on its
    // method alone, hence 405 and not 400.
    const struct {
        const char* what;
        QByteArray request;
        QByteArray status;
    } cases[] = {
        {"a head past the cap", "GET " + query + "&pad=" + QByteArray(70 * 1024, 'a') + " HTTP/1.1\r\n\r\n", "431"},
        {"header lines past the cap", "GET " + query + " HTTP/1.1\r\n" + QByteArray(5000, 'X') + ": y\r\n" + QByteArray(70 * 1024, 'z'), "431"},
        {"lines without their carriage return", "GET " + query + " HTTP/1.1\nHost: 127.0.0.1\n\n", "400"},
        {"a request line of two words", "GET " + query + "\r\n\r\n", "400"},
        {"another protocol", "GET " + query + " SMTP/1.0\r\n\r\n", "400"},
        {"an absolute target", "GET http://127.0.0.1" + query + " HTTP/1.1\r\n\r\n", "400"},
        {"a header without a colon", "GET " + query + " HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n", "400"},
        {"a folded header", "GET " + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n folded\r\n\r\n", "400"},
        {"a control character in a header", "GET " + query + " HTTP/1.1\r\nHost: 127.\x01\r\n\r\n", "400"},
        {"an empty head", "\r\n\r\n", "400"},
        {"a form post", "POST " + query + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows go to the same listener one after another, so each also shows that the refusal
        // before it left the listener working.
        const RawExchange exchange = sendRaw(flow->listenerPort(), c.request);
        EXPECT_TRUE(exchange.closedByListener);
        // The space after the status belongs to the comparison: the answer has to begin with, say,
        // "HTTP/1.1 431 ", so a longer number cannot match.
        EXPECT_TRUE(exchange.answer.startsWith("HTTP/1.1 " + c.status + ' ')) << exchange.answer.left(80).toStdString();
        EXPECT_TRUE(exchange.answer.contains("refused")) << exchange.answer.toStdString();
        EXPECT_TRUE(outcomes.isEmpty());
        EXPECT_TRUE(flow->isWaiting());
    }
    // None of the refused requests led to an exchange, although each row that carries the query
    // has a valid code in it.
    EXPECT_TRUE(provider.requestsTo(kTokenPath).isEmpty());
    // The oversized page names the cap.
    EXPECT_TRUE(sendRaw(flow->listenerPort(), QByteArray(ZQLoopbackRedirectListener::kMaxRequestBytes + 1, 'G')).answer.contains("64 KB"));

    // A well-formed redirect of this attempt, sent by hand, goes through.
    const RawExchange accepted = sendRaw(flow->listenerPort(), "GET " + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(accepted.answer.startsWith("HTTP/1.1 200 ")) << accepted.answer.left(80).toStdString();
    EXPECT_TRUE(accepted.answer.contains("Sign-in finished"));
    // This is the query the refused rows carried, now in a proper request, so those refusals were
    // due to their form and not to the code or the state.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_TRUE(outcomes.last().success);
}

TEST_F(ProviderSignInTest, TheBuiltInProvidersAreSettings)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // The store is shared by the whole process, so values left by something else are removed
    // first; otherwise the checks below would not see the built-in defaults.
    for (const QString& key : {ZQOAuthProviderSettings::kMicrosoftAuthorityKey, ZQOAuthProviderSettings::kMicrosoftClientIDKey,
                               ZQOAuthProviderSettings::kMicrosoftAuthorizationURLKey, ZQOAuthProviderSettings::kMicrosoftTokenURLKey})
        settings.remove(key);
    const ZQOAuthProviderSettings microsoft = ZQOAuthProviderSettings::microsoft();
    EXPECT_EQ(microsoft.clientId, QStringLiteral("7e31d0f4-92ac-4b5e-8d17-c6f0a9b3e24d"));
    EXPECT_EQ(microsoft.scope, QStringLiteral("user.read"));
    // With no stored addresses, both endpoints come from the default authority, and "common" is
    // its path for accounts of any tenant.
    EXPECT_TRUE(microsoft.authorizationUrl.toString().startsWith(QStringLiteral("https://login.microsoftonline.com/common/")));
    EXPECT_TRUE(microsoft.isUsable());
    // Setting the authority alone moves the endpoints: an authority ending in /common gives a
    // token address ending in /common/oauth2/v2.0/token. The settings are read again at each call
    // of microsoft(), so no restart is needed.
    settings.setValue(ZQOAuthProviderSettings::kMicrosoftAuthorityKey, provider.baseUrl() + QStringLiteral("/common"));
    EXPECT_EQ(ZQOAuthProviderSettings::microsoft().tokenUrl, provider.url(QStringLiteral("/common/oauth2/v2.0/token")));
    // Plain http elsewhere than the loopback address is refused.
    settings.setValue(ZQOAuthProviderSettings::kMicrosoftAuthorityKey, QStringLiteral("http://login.example.com/common"));
    EXPECT_FALSE(ZQOAuthProviderSettings::microsoft().isUsable());
    // Taken out again because later tests in the same process read the same store.
    settings.remove(ZQOAuthProviderSettings::kMicrosoftAuthorityKey);
}

}  // namespace

namespace {

using orlotest::HttpAnswer;
using orlotest::HttpRequestRecord;
using membercentretest::browse;
using membercentretest::redirectTo;

// A provider's sign-in whose browser is caught: the pages it opened and what the sign-in answered.
class CaughtBrowserSignInTest : public accounttest::SecretFreeLogTest {
protected:
    // Stops catching the browser and removes the settings the test set; no state of a page the
    // sign-in opened stands in the log.
    void finish(std::initializer_list<QString> keys)
    {
        // A derived TearDown cancels its sign-in first and then calls this, which runs the base
        // TearDown itself; calling that a second time from the derived class would be wrong.
        orlo::test::catchBrowser({});
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        for (const QString& key : keys)
            settings.remove(key);
        SecretFreeLogTest::TearDown();
        // Goes through all recorded pages, as a test may start several attempts. Each page must
        // carry a state: an empty value would be found in every log line.
        for (const QUrl& url : opened)
            for (const QString& line : accounttest::capturedLog())
                EXPECT_FALSE(line.contains(QUrlQuery(url).queryItemValue(QStringLiteral("state")))) << line.toStdString();
    }

    QList<QUrl> opened;
    // Success flag and text as the sign-in handed them over. An absent text and an empty one are
    // different answers, and the tests tell them apart.
    QList<std::pair<bool, std::optional<QString>>> answers;
};

const QString kAppleAuthorizePath = QStringLiteral("/auth/authorize");
const QString kRelayPath = QStringLiteral("/relay");
const QByteArray kAppleIdToken = "SECRET-apple-identity-token";

// Apple answers the relay's address with the identity token (a form post there; a redirect
// stands for it here), and the relay sends the browser on to the port its state begins with.
class AppleSignInTest : public CaughtBrowserSignInTest {
protected:
    void SetUp() override
    {
        SecretFreeLogTest::SetUp();
        ASSERT_TRUE(server.isListening());
        // appleAnswer is read when the request arrives, so a test can still change it after SetUp.
        server.respond("GET", kAppleAuthorizePath, [this](const HttpRequestRecord& request) {
            QUrl relay(request.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            QUrlQuery answer;
            // Decoded on the way out and encoded again by the new query, so the state comes back
            // to the app exactly as it was sent.
            answer.addQueryItem(QStringLiteral("state"), request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
            for (const auto& [key, value] : appleAnswer)
                answer.addQueryItem(key, value);
            relay.setQuery(answer);
            return redirectTo(relay);
        });
        server.respond("GET", kRelayPath, [](const HttpRequestRecord& request) {
            const QString state = request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
            QUrl back(QStringLiteral("http://127.0.0.1:%1/").arg(state.section(QLatin1Char('.'), 0, 0)));
            // The whole query travels on, since the listener needs the state to recognise its
            // attempt and the identity token to finish it.
            back.setQuery(request.query);
            return redirectTo(back);
        });
        orlo::test::catchBrowser([this](const QUrl& url) {
            opened.append(url);
            if (browses)
                QTimer::singleShot(0, [url] { browse(url); });
        });
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(ZQOAuthProviderSettings::kAppleAuthorizationURLKey, server.url(kAppleAuthorizePath).toString());
        settings.setValue(ZQOAuthProviderSettings::kAppleClientIDKey, QStringLiteral("com.orlopdf.signin"));
        settings.setValue(ZQOAuthProviderSettings::kAppleRelayKey, server.url(kRelayPath).toString());
    }
    void TearDown() override
    {
        // The sign-in object is shared and outlives the fixture, while its callback points into
        // the fixture. A pending attempt has to end here, while answers still exists.
        ZQAppleSign::shared().cancel();
        finish({ZQOAuthProviderSettings::kAppleAuthorizationURLKey, ZQOAuthProviderSettings::kAppleClientIDKey,
                ZQOAuthProviderSettings::kAppleRelayKey});
    }
    void signIn()
    {
        ZQAppleSign::shared().signIn([this](bool success, const std::optional<QString>& token) { answers.append({success, token}); });
    }

    orlotest::LoopbackHttpServer server;
    // The items the provider adds beside the state. The code is sent along as in a real answer,
    // but the sign-in is expected to hand on the identity token.
    QList<std::pair<QString, QString>> appleAnswer{{QStringLiteral("id_token"), QString::fromLatin1(kAppleIdToken)},
                                                   {QStringLiteral("code"), QStringLiteral("SECRET-apple-code")}};
    // When false, pages are recorded and not visited, which leaves the test to send the callbacks
    // itself.
    bool browses = true;
};

TEST_F(AppleSignInTest, TheIdentityTokenComesBackThroughTheRelay)
{
    ASSERT_TRUE(ZQAppleSign::isAvailable());
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
    EXPECT_TRUE(answers.last().first);
    EXPECT_EQ(answers.last().second, QString::fromLatin1(kAppleIdToken));
    // The token is handed to the callback and also kept on the shared object, where other code can
    // read it later.
    EXPECT_EQ(ZQAppleSign::shared().tokenString, QString::fromLatin1(kAppleIdToken));

    const QUrlQuery asked(opened.first());
    // The value contains a space, which is encoded in the address, so it needs the full decoding;
    // the same goes for the scope.
    EXPECT_EQ(asked.queryItemValue("response_type", QUrl::FullyDecoded), "code id_token");
    EXPECT_EQ(asked.queryItemValue("response_mode"), "form_post");
    EXPECT_EQ(asked.queryItemValue("scope", QUrl::FullyDecoded), "name email");
    EXPECT_EQ(asked.queryItemValue("client_id"), "com.orlopdf.signin");
    EXPECT_EQ(QUrl(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded)), server.url(kRelayPath));
    const QString state = asked.queryItemValue("state", QUrl::FullyDecoded);
    // toInt() gives 0 for text that is not a number, so this also catches a state without a port
    // in front.
    EXPECT_GT(state.section('.', 0, 0).toInt(), 0) << "the listener's port for the relay";
    // The base64url alphabet has no dot, so the first dot is a clear border and everything behind
    // it is the random part, 43 characters for 32 bytes.
    EXPECT_EQ(state.section('.', 1).size(), 43) << "and 32 random bytes";
}

TEST_F(AppleSignInTest, OnlyThisAttemptsAnswerCountsAndAFailureGivesNoText)
{
    // Has to be set before signIn(); otherwise the page would be visited and the attempt completed
    // before the forged callbacks arrive.
    browses = false;
    signIn();
    ASSERT_EQ(opened.size(), 1);
    const QString state = QUrlQuery(opened.first()).queryItemValue("state", QUrl::FullyDecoded);
    // The shared sign-in is not asked for its port here; the state carries it, just as the relay
    // would find it.
    const QString port = state.section('.', 0, 0);
    const auto callback = [&port](const QList<std::pair<QString, QString>>& items) {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        QUrlQuery query;
        for (const auto& [key, value] : items)
            query.addQueryItem(key, value);
        url.setQuery(query);
        return url;
    };
    // The wrong states begin with the right port, so matching the port is not enough; the random
    // part has to agree as well.
    const QList<QList<std::pair<QString, QString>>> forged = {
        {{"id_token", "SECRET-forged"}, {"state", port + ".wrong"}},
        {{"id_token", "SECRET-forged"}},
        {{"error", "user_cancelled_authorize"}, {"state", port + ".wrong"}},
    };
    for (const auto& items : forged)
        browse(callback(items));
    // One pause for all three callbacks, so that a late answer to any of them would be seen.
    QTest::qWait(50);
    EXPECT_TRUE(answers.isEmpty());

    // Apple's own error with this attempt's state: a failure without text.
    browse(callback({{"error", "user_cancelled_authorize"}, {"state", state}}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
    EXPECT_FALSE(answers.last().first);
    // The text is present but empty. An absent value would not compare equal to QString(), so this
    // pins down the difference from a missing text.
    EXPECT_EQ(answers.last().second, QString());
    EXPECT_FALSE(ZQAppleSign::shared().tokenString.has_value());

    // Without a relay there is no Apple sign-in at all.
    orlo::SettingsStore::standard().remove(ZQOAuthProviderSettings::kAppleRelayKey);
    EXPECT_FALSE(ZQAppleSign::isAvailable());
    // Cleared so that the last check shows whether the refused sign-in opened a page.
    opened.clear();
    signIn();
    // Without a relay the sign-in answers before signIn() returns, so there is nothing to wait
    // for.
    ASSERT_EQ(answers.size(), 2);
    EXPECT_FALSE(answers.last().first);
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace

namespace {

using orlotest::HttpAnswer;
using orlotest::HttpRequestRecord;
using membercentretest::browse;
using membercentretest::redirectBackWithCode;

const QString kGoogleAuthorizePath = QStringLiteral("/o/oauth2/v2/auth");
const QString kGoogleTokenPath = QStringLiteral("/token");
const QByteArray kGoogleCode = "SECRET-google-code";
const QByteArray kGoogleAccessToken = "SECRET-google-access-token";

// The shared Google sign-in as the form's button runs it, against a loopback server acting as
// Google; its token endpoint answers only the code it gave with the verifier of the challenge.
class GoogleSignInTest : public CaughtBrowserSignInTest {
protected:
    void SetUp() override
    {
        SecretFreeLogTest::SetUp();
        ASSERT_TRUE(provider.isListening());
        provider.respond("GET", kGoogleAuthorizePath,
                         [](const HttpRequestRecord& request) { return redirectBackWithCode(request, kGoogleCode); });
        provider.respond("POST", kGoogleTokenPath, [this](const HttpRequestRecord& request) {
            const QUrlQuery form(QString::fromLatin1(request.body));
            const QString verifier = form.queryItemValue(QStringLiteral("code_verifier"));
            // The same check as a real token endpoint makes, against the challenge of the page
            // opened last. The verifier of a replaced attempt does not pass.
            const bool matches = !verifier.isEmpty() && ZQOAuthLoopbackFlow::challengeFor(verifier) == challenge() &&
                                 form.queryItemValue(QStringLiteral("code")) == QString::fromLatin1(kGoogleCode);
            // The flag is read at each request, so one test can let a sign-in succeed and have the
            // next one refused.
            if (!matches || refuseToken)
                return HttpAnswer::json(R"({"error":"invalid_grant"})", 400);
            return HttpAnswer::json(R"({"access_token":")" + kGoogleAccessToken + R"(","token_type":"Bearer"})");
        });
        orlo::test::catchBrowser([this](const QUrl& url) { opened.append(url); });
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(ZQOAuthProviderSettings::kGoogleAuthorizationURLKey, provider.url(kGoogleAuthorizePath).toString());
        settings.setValue(ZQOAuthProviderSettings::kGoogleTokenURLKey, provider.url(kGoogleTokenPath).toString());
        settings.setValue(ZQOAuthProviderSettings::kGoogleClientIDKey, QStringLiteral("google-client-9.apps.test"));
        // A client secret left in the shared store would be sent along, so tests start without one
        // and set it themselves.
        settings.remove(ZQOAuthProviderSettings::kGoogleClientSecretKey);
    }
    void TearDown() override
    {
        // First the attempt, then the token: both live in the shared object and would otherwise
        // carry over into the next test. The cancelling also ends a callback that points into this
        // fixture.
        ZQGoogleSign::shared().cancel();
        ZQGoogleSign::shared().tokenString.reset();
        finish({ZQOAuthProviderSettings::kGoogleAuthorizationURLKey, ZQOAuthProviderSettings::kGoogleTokenURLKey,
                ZQOAuthProviderSettings::kGoogleClientIDKey, ZQOAuthProviderSettings::kGoogleClientSecretKey});
    }

    void signIn()
    {
        ZQGoogleSign::shared().signIn(&window, [this](bool success, const std::optional<QString>& text) { answers.append({success, text}); });
    }
    // Signs in up to the browser page and lets the provider answer it.
    void signInThroughTheBrowser()
    {
        signIn();
        // The page is recorded before signIn() returns, so a missing page is a failure and not a
        // matter of waiting.
        ASSERT_FALSE(opened.isEmpty());
        browse(opened.last());
        // Call this helper with answers empty. An older entry would satisfy the wait at once,
        // before the provider's reply is in.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
    }
    QUrlQuery authorization() const { return opened.isEmpty() ? QUrlQuery() : QUrlQuery(opened.last()); }
    QString challenge() const { return authorization().queryItemValue(QStringLiteral("code_challenge")); }
    // The form of the last token request, or an empty query if none was sent.
    QUrlQuery tokenRequest() const
    {
        const QList<HttpRequestRecord> sent = provider.requestsTo(kGoogleTokenPath);
        return sent.isEmpty() ? QUrlQuery() : QUrlQuery(QString::fromLatin1(sent.last().body));
    }

    orlotest::LoopbackHttpServer provider;
    QWidget window;
    bool refuseToken = false;
};

TEST_F(GoogleSignInTest, WithoutAClientIdentifierThereIsNoGoogleSignInAndNoButton)
{
    ASSERT_TRUE(ZQGoogleSign::isConfigured());
    const std::unique_ptr<ZQSignUpView> shown(ZQSignUpView::makeView(new ZQSignUpViewModel, nullptr));
    // isVisibleTo() asks whether the button would show if the view did. isVisible() would be false
    // here in both cases, because the view is never shown.
    EXPECT_TRUE(shown->googleButton->isVisibleTo(shown.get()));

    // The default: no client identifier.
    orlo::SettingsStore::standard().remove(ZQOAuthProviderSettings::kGoogleClientIDKey);
    EXPECT_FALSE(ZQGoogleSign::isConfigured());
    // A second view is built after the setting has gone, so the check does not depend on an
    // existing view following the change.
    const std::unique_ptr<ZQSignUpView> hidden(ZQSignUpView::makeView(new ZQSignUpViewModel, nullptr));
    EXPECT_FALSE(hidden->googleButton->isVisibleTo(hidden.get()));

    // Planted so that the refused sign-in has something to clear: even an attempt that cannot
    // start must not leave an older token looking like its result.
    ZQGoogleSign::shared().tokenString = QStringLiteral("SECRET-an-earlier-token");
    signIn();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers.last().first);
    EXPECT_EQ(answers.last().second, QStringLiteral("Google sign-in is not set up."));
    EXPECT_FALSE(ZQGoogleSign::shared().tokenString.has_value());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(GoogleSignInTest, EverySignInShowsTheChooserWithItsOwnStateAndHandsOnTheAccessToken)
{
    signIn();
    ASSERT_EQ(opened.size(), 1);
    // Copied before the second click, because the accessors then turn to the new page.
    const QString firstState = authorization().queryItemValue(QStringLiteral("state"));
    const QString firstChallenge = challenge();

    // A second click makes a new attempt; only its redirect counts.
    signIn();
    ASSERT_EQ(opened.size(), 2);
    const QUrlQuery asked = authorization();
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("prompt")), QStringLiteral("select_account"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("client_id")), QStringLiteral("google-client-9.apps.test"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded), QStringLiteral("openid email profile"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("state")).size(), 43);
    EXPECT_EQ(challenge().size(), 43);
    EXPECT_NE(asked.queryItemValue(QStringLiteral("state")), firstState);
    EXPECT_NE(challenge(), firstChallenge);

    browse(opened.last());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
    // Exactly one answer for two clicks. ZQOAuthLoopbackFlow reports a replaced attempt as
    // cancelled, but the shared sign-in does not pass that on to the form.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers.last().first);
    EXPECT_EQ(answers.last().second, QString::fromLatin1(kGoogleAccessToken));
    EXPECT_EQ(ZQGoogleSign::shared().tokenString, QString::fromLatin1(kGoogleAccessToken));
    EXPECT_EQ(ZQOAuthLoopbackFlow::challengeFor(tokenRequest().queryItemValue(QStringLiteral("code_verifier"))), challenge());
    EXPECT_FALSE(tokenRequest().hasQueryItem(QStringLiteral("client_secret"))) << "none is set";

    // The first attempt's page, opened late, reaches no listener and changes nothing.
    browse(opened.first());
    // Time for a wrong second answer to arrive before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(GoogleSignInTest, AFailureClearsTheTokenAndSaysWhatWentWrongUnlessTheUserEndedIt)
{
    // The text is absent where the user ended the sign-in, since there is nothing to explain, and
    // is a full sentence where something went wrong.
    struct Case {
        const char* name;
        enum { deniedInTheBrowser, cancelled, tokenRefused } how;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"denied in the browser", Case::deniedInTheBrowser, std::nullopt},
        {"cancelled", Case::cancelled, std::nullopt},
        {"token refused", Case::tokenRefused, QStringLiteral("The Google sign-in did not finish (invalid_grant).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round begins with a sign-in that succeeds and leaves a token on the shared object;
        // without it, the check that a failure clears the token would prove nothing.
        refuseToken = false;
        answers.clear();
        signInThroughTheBrowser();
        ASSERT_TRUE(ZQGoogleSign::shared().tokenString.has_value());
        // Drops the successful answer, so that the wait further down sees only the one of the
        // failing attempt.
        answers.clear();

        // Set after the successful sign-in, which needs the token endpoint to agree.
        refuseToken = c.how == Case::tokenRefused;
        signIn();
        const QString state = authorization().queryItemValue(QStringLiteral("state"));
        if (c.how == Case::deniedInTheBrowser) {
            // The denial goes straight to the address the app named in its own page, which carries
            // the listener's port, and skips the provider.
            const QUrl redirect(authorization().queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            QUrl denied = redirect;
            // The state can be joined on as it is, since base64url text needs no escaping in a
            // query. It has to be this attempt's own, or the denial would be ignored.
            denied.setQuery(QStringLiteral("error=access_denied&state=") + state);
            browse(denied);
        } else if (c.how == Case::cancelled) {
            ZQGoogleSign::shared().cancel();
        } else {
            // Here the browser part works and the token endpoint then refuses with 400, so the
            // provider's invalid_grant ends up in the text for the user.
            browse(opened.last());
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
        ASSERT_EQ(answers.size(), 1);
        EXPECT_FALSE(answers.last().first);
        // Compares optionals: an absent text matches only an absent one, so an empty string in its
        // place would fail the first two cases.
        EXPECT_EQ(answers.last().second, c.text);
        EXPECT_FALSE(ZQGoogleSign::shared().tokenString.has_value());
    }
}

TEST_F(GoogleSignInTest, TheDeployersClientSecretGoesOnlyToTheTokenEndpoint)
{
    const QString secret = QStringLiteral("SECRET-google-client-secret");
    // Set after SetUp, which removed any earlier value; TearDown takes it out again.
    orlo::SettingsStore::standard().setValue(ZQOAuthProviderSettings::kGoogleClientSecretKey, secret);
    signInThroughTheBrowser();
    EXPECT_TRUE(answers.last().first);
    EXPECT_EQ(tokenRequest().queryItemValue(QStringLiteral("client_secret"), QUrl::FullyDecoded), secret);
    // The authorisation address passes through the browser, where it can stay in the history, so
    // the secret must not be part of it.
    EXPECT_FALSE(authorization().hasQueryItem(QStringLiteral("client_secret")));
    // The log check of the fixture covers the secret too: it carries the mark.
}

}  // namespace
