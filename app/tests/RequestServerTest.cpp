/*
 * Drives the request layer against a loopback HTTP server and checks both what goes over the wire
 * and what reaches the callback. A typical test gives the inherited `server` an answer, fires a
 * request, lets Outcome::wait() run until the callback has come, then reads success, model and
 * error from the Outcome and the recorded requests from the server. The tokens in ZQMemberInfo and
 * the base address in SettingsStore are shared state that a request reads, so a test sets them
 * before the call. Two tests start a further server of their own, one as the target of a redirect
 * and one that speaks TLS.
 */
#include "AccountTestSupport.h"

#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace {

using accounttest::AccountTest;
using accounttest::Outcome;
using orlotest::HttpAnswer;

// Adds nothing to AccountTest but a suite name; `server` and the set-up come from the base class.
class RequestServerTest : public AccountTest {};

// Says which optional field of the model must be filled. `none` also covers a result that is read
// as a bool, where both optionals stay empty.
enum class ResultField { none, result, resultStr, resultData };

// Success hangs on `code` being the number 200 and not on `result`: {"code":200,"result":false} is
// a success whose result is false, while {"code":"200","result":true} fails with code 0 and still
// has result true.
TEST_F(RequestServerTest, TheReplyEnvelopeIsReadByOneRule)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool success;
        int code;
        bool result;
        ResultField field;
    };
    // Only true, false, 1 and 0 are read as a bool. Another number such as 7, an object, an array
    // or an explicit null goes to resultData, and a text goes to resultStr; in those rows `result`
    // stays false. An absent `result` differs from null in that it fills neither optional.
    const Case cases[] = {
        {"code 200, result true", R"({"code":200,"msg":"ok","result":true})", true, 200, true, ResultField::none},
        {"result false", R"({"code":200,"result":false})", true, 200, false, ResultField::none},
        {"result 1", R"({"code":200,"result":1})", true, 200, true, ResultField::none},
        {"result 0", R"({"code":200,"result":0})", true, 200, false, ResultField::none},
        {"result 7 is data", R"({"code":200,"result":7})", true, 200, false, ResultField::resultData},
        {"result text", R"({"code":200,"result":"done"})", true, 200, false, ResultField::resultStr},
        {"result object", R"({"code":200,"result":{"a":1}})", true, 200, false, ResultField::resultData},
        {"result array", R"({"code":200,"result":[1,2]})", true, 200, false, ResultField::resultData},
        {"result null", R"({"code":200,"result":null})", true, 200, false, ResultField::resultData},
        {"result missing", R"({"code":200})", true, 200, false, ResultField::none},
        {"code as text", R"({"code":"200","result":true})", false, 0, true, ResultField::none},
        {"code 200.5", R"({"code":200.5})", false, 0, false, ResultField::none},
        {"no code", R"({"msg":"x"})", false, 0, false, ResultField::none},
        {"another code", R"({"code":318,"msg":"removing"})", false, 318, false, ResultField::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass sets the same path again, so the newest answer has to replace the one before
        // it.
        server.route("GET", "/drovik/envelope", HttpAnswer::json(c.body));
        Outcome outcome;
        ZQRequestServer::OrloGETWithUrl("/drovik/envelope", {}, outcome.callback());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.success, c.success);
        // An assertion and not an expectation, since the lines below dereference the model. Even a
        // failed code such as 318 arrives as a model without an error: the transport worked and
        // only the server said no.
        ASSERT_TRUE(outcome.model);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(outcome.model->code, c.code);
        EXPECT_EQ(outcome.model->result, c.result);
        // Both optionals are compared in each row, so a value put into the wrong field, or into
        // both, shows up.
        EXPECT_EQ(outcome.model->resultStr.has_value(), c.field == ResultField::resultStr);
        EXPECT_EQ(outcome.model->resultData.has_value(), c.field == ResultField::resultData);
    }
    server.route("GET", "/drovik/envelope", HttpAnswer::json(R"({"code":200,"msg":"fine","data":[1],"result":"t"})"));
    Outcome full;
    ZQRequestServer::OrloGETWithUrl("/drovik/envelope", {}, full.callback());
    ASSERT_TRUE(full.wait());
    EXPECT_EQ(full.model->msg, QString("fine"));
    // `data` is kept as a raw JSON value, so an array comes through with its shape unchanged.
    EXPECT_EQ(full.model->data, QJsonValue(QJsonArray{1}));
    EXPECT_EQ(full.model->resultStr, QString("t"));
}

// Separates three endings that all report success as false: neither model nor error for valid JSON
// that is no object and for an empty body, an error alone for a wrong content type or a plain 401,
// and model plus error for a 401 on the OrloMember form.
TEST_F(RequestServerTest, RepliesThatAreNoEnvelope)
{
    // Both tokens must be set, because a member form with an empty token answers at once and its
    // 401 row would not reach the server.
    ZQMemberInfo::shared().setAccessToken("SECRET-console");
    ZQMemberInfo::shared().setAccess_token("SECRET-member");
    struct Case {
        const char* name;
        HttpAnswer answer;
        void (*method)(const QString&, const QVariantMap&, ZQRequestServer::Callback);
        bool model;
        int code;
        bool error;
    };
    // The 401 stands in the HTTP status as well as in the body, so the rows that use it differ
    // only in the method called.
    const HttpAnswer unauthorised = HttpAnswer::json(R"({"code":401,"msg":"expired"})", 401);
    // The XML row holds a body that would parse as a good envelope; it still ends in an error, so
    // the content type is judged before the text is used.
    const Case cases[] = {
        {"an array", HttpAnswer::json("[1,2]"), &ZQRequestServer::GETWithUrl, false, 0, false},
        {"a bare text", HttpAnswer::json("\"hello\""), &ZQRequestServer::GETWithUrl, false, 0, false},
        {"an empty body", HttpAnswer::json(""), &ZQRequestServer::GETWithUrl, false, 0, false},
        {"XML with status 200", HttpAnswer{200, "application/xml", R"({"code":200})"}, &ZQRequestServer::GETWithUrl,
         false, 0, true},
        {"not JSON", HttpAnswer{200, "text/html", "<html></html>"}, &ZQRequestServer::GETWithUrl, false, 0, true},
        {"401 on the console member form", unauthorised, &ZQRequestServer::OrloMember_GETWithUrl, true, 401, true},
        {"401 on the member form", unauthorised, &ZQRequestServer::Member_GETWithUrl, false, 0, true},
        {"401 on the plain console form", unauthorised, &ZQRequestServer::OrloGETWithUrl, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("GET", "/any", c.answer);
        Outcome outcome;
        c.method("/any", {}, outcome.callback());
        ASSERT_TRUE(outcome.wait());
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.model.has_value(), c.model);
        // Just one row expects a model, the 401 on the OrloMember form, which is why the text
        // "expired" can be written here without a column for it.
        if (outcome.model) {
            EXPECT_EQ(outcome.model->code, c.code);
            EXPECT_EQ(outcome.model->msg, QString("expired"));
        }
        EXPECT_EQ(outcome.error.has_value(), c.error);
    }
}

// Sets no token itself and so depends on the fixture starting each test with empty ones.
TEST_F(RequestServerTest, AnEmptyTokenSendsNothingAndAnswersAtOnce)
{
    for (auto method : {&ZQRequestServer::Member_GETWithUrl, &ZQRequestServer::Member_POSTWithUrl,
                        &ZQRequestServer::OrloMember_GETWithUrl, &ZQRequestServer::OrloMember_POSTWithUrl}) {
        Outcome outcome;
        method("/member-system-sso/user/info", {}, outcome.callback());
        // Read without running the event loop first, so this holds only if the callback runs
        // inside the call. Callers must be ready for it to fire before the method returns.
        EXPECT_TRUE(outcome.called) << "before the call returns";
        EXPECT_FALSE(outcome.success);
        EXPECT_FALSE(outcome.model);
        EXPECT_FALSE(outcome.error);
    }
    // Gives a request sent by mistake time to arrive before the list is found empty.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
}

// Sends two requests through the one shared layer to show that what the first call's hook did to
// its QNetworkRequest is not kept for the second.
TEST_F(RequestServerTest, EachRequestHasItsOwnHeaders)
{
    server.answerAll(HttpAnswer::json(R"({"code":200})"));
    std::optional<QJsonValue> first;
    bool done = false;
    ZQRequestServer& layer = ZQRequestServer::requestServer();
    layer.requestWithUrlString(
        server.baseUrl() + "/one", ZQRequestServerMethodType::post, {{"name", "value"}},
        [](QNetworkRequest& request) { request.setRawHeader("X-Orlo-Trace", "one"); },
        [&](const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>&) {
            first = response;
            done = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_TRUE(first && first->isObject());
    // The flag is shared by both requests; without the reset the second wait would end at once and
    // the request list could be read too early.
    done = false;
    // The value holds the characters that divide a query. Sent as it stands, "a+b&c=d" would split
    // into q=a+b and a second item c=d.
    layer.requestWithUrlString(server.baseUrl() + "/two", ZQRequestServerMethodType::get, {{"q", "a+b&c=d"}},
                               [&](const std::optional<QJsonValue>&, const std::optional<ZQRequestError>&) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));

    // Must be an assertion: the two references below index into this list.
    ASSERT_EQ(server.requests().size(), 2);
    const orlotest::HttpRequestRecord& one = server.requests()[0];
    EXPECT_EQ(one.header("X-Orlo-Trace"), "one");
    EXPECT_EQ(one.header("Content-Type"), "application/json");
    // For a POST the parameters travel as a compact JSON object in the body, whereas the GET above
    // puts them into the query.
    EXPECT_EQ(one.body, R"({"name":"value"})");
    const orlotest::HttpRequestRecord& two = server.requests()[1];
    EXPECT_TRUE(two.header("X-Orlo-Trace").isEmpty()) << "a header of the last request stays with it";
    EXPECT_EQ(two.method, "GET");
    EXPECT_EQ(two.query.queryItemValue("q", QUrl::FullyDecoded), "a+b&c=d");
}

TEST_F(RequestServerTest, TheBearerTokenGoesWithTheAuthorisedFormsOnly)
{
    server.answerAll(HttpAnswer::json(R"({"code":200})"));
    // The two tokens differ in their text, so a form that picks the other one's token fails on the
    // header: Member forms send access_token and OrloMember forms send accessToken.
    ZQMemberInfo::shared().setAccess_token("SECRET-member-1");
    ZQMemberInfo::shared().setAccessToken("SECRET-console-1");
    struct Case {
        void (*method)(const QString&, const QVariantMap&, ZQRequestServer::Callback);
        QByteArray authorization;
    };
    // The first two forms run with both tokens set and must still send no Authorization header,
    // which reads as an empty value.
    for (const Case& c : {Case{&ZQRequestServer::POSTWithUrl, {}}, Case{&ZQRequestServer::OrloGETWithUrl, {}},
                          Case{&ZQRequestServer::Member_POSTWithUrl, "Bearer SECRET-member-1"},
                          Case{&ZQRequestServer::OrloMember_GETWithUrl, "Bearer SECRET-console-1"}}) {
        // Cleared on each pass so that requests()[0] is the request of the current case.
        server.clearRequests();
        Outcome outcome;
        c.method("/path", {}, outcome.callback());
        ASSERT_TRUE(outcome.wait());
        EXPECT_TRUE(outcome.success);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].header("Authorization"), c.authorization);
    }
}

TEST_F(RequestServerTest, ATokenDoesNotFollowARedirectToAnotherOrigin)
{
    // A second server listening at the same time stands for the other origin, and it would record
    // any request that followed the redirect.
    orlotest::LoopbackHttpServer elsewhere;
    elsewhere.answerAll(HttpAnswer::json(R"({"code":200})"));
    HttpAnswer redirect;
    // Written as raw bytes because the answer needs a Location header. Content-Length: 0 ends the
    // reply at its headers, so the client does not wait for a body.
    redirect.raw = "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.baseUrl().toLatin1() +
                   "/drovik/x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    server.answerAll(redirect);
    ZQMemberInfo::shared().setAccessToken("SECRET-console-2");
    Outcome outcome;
    ZQRequestServer::OrloMember_GETWithUrl("/drovik/x", {}, outcome.callback());
    ASSERT_TRUE(outcome.wait());
    // The redirect is not followed and is no silent end either: the caller gets an error to act
    // on.
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.error);
    QTest::qWait(50);
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the token stayed with its host";
}

// With a form hook given, the parameters become form fields instead of a JSON body, and the hook
// appends its own parts to the same QHttpMultiPart. The nullptr stands where a header hook could
// be passed.
TEST_F(RequestServerTest, AMultipartFormCarriesTheFieldsAndTheParts)
{
    server.answerAll(HttpAnswer::json(R"({"code":200})"));
    bool done = false;
    ZQRequestServer::requestServer().requestWithUrlString(
        server.baseUrl() + "/upload", ZQRequestServerMethodType::post, {{"title", "report"}}, nullptr,
        [](QHttpMultiPart& form) {
            QHttpPart file;
            file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"a.txt\"");
            file.setBody("file body");
            form.append(file);
        },
        [&](const std::optional<QJsonValue>&, const std::optional<ZQRequestError>&) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_EQ(server.requests().size(), 1);
    const orlotest::HttpRequestRecord& upload = server.requests()[0];
    EXPECT_TRUE(upload.header("Content-Type").startsWith("multipart/form-data"));
    // The blank line after the name is what divides a part's headers from its content, so this
    // also checks that the value follows directly.
    EXPECT_TRUE(upload.body.contains("name=\"title\"\r\n\r\nreport"));
    EXPECT_TRUE(upload.body.contains("file body"));
}

TEST_F(RequestServerTest, AServerThatNeverAnswersTimesOut)
{
    server.answerAll(HttpAnswer::never());
    // Far below the five seconds waited further down, so the end must come from the transfer
    // time-out and not from the test giving up.
    ZQRequestServer::setTransferTimeout(300);
    Outcome outcome;
    ZQRequestServer::GETWithUrl("/stalled", {}, outcome.callback());
    ASSERT_TRUE(outcome.wait(5000));
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    // What Qt 6.4 reports for a transfer time-out: the reply is aborted.
    EXPECT_EQ(outcome.error->networkError, QNetworkReply::OperationCanceledError);
    // The network code alone says only that the operation was cancelled; isTimeout() is what tells
    // callers that time ran out.
    EXPECT_TRUE(outcome.error->isTimeout());
}

// The body has no end, so a cap checked only after the reply had finished would not be reached.
// The limit has to be applied while bytes come in.
TEST_F(RequestServerTest, AReplyPastItsCapEndsInAClearErrorWhileItArrives)
{
    server.answerAll(HttpAnswer::endlessBody());
    Outcome outcome;
    ZQRequestServer::GETWithUrl("/endless", {}, outcome.callback());
    ASSERT_TRUE(outcome.wait(30000));
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->message.contains("larger than")) << outcome.error->message.toStdString();
    // What was read up to the cap is dropped and not handed to the caller with the error.
    EXPECT_TRUE(outcome.error->body.isEmpty());
    // The connection was closed soon after the cap, not read to a time-out.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.endlessBodiesClosed() == 1; }, 10000));
    // The server counts what it has sent, which includes bytes still in socket buffers when the
    // client closes; the 16 MiB on top of the cap leave room for them.
    EXPECT_LT(server.endlessBytesSent(), ZQRequestServer::kMaxReplyBytes + 16 * 1024 * 1024);
}

TEST_F(RequestServerTest, OnlySecureOrLoopbackAddressesAreUsed)
{
    struct Case {
        const char* base;
        bool accepted;
    };
    // https passes for a remote host and plain http only for a numeric loopback address.
    // "127.0.0.1.example.org" merely starts like one and is a remote name, so the whole host must
    // be compared. User information in the address is refused even over https.
    for (const Case& c : {Case{"https://member.orlopdf.org", true}, Case{"http://127.0.0.1:8080", true},
                          Case{"http://[::1]:8080", true}, Case{"http://member.orlopdf.org", false},
                          Case{"http://127.0.0.1.example.org", false}, Case{"ftp://127.0.0.1", false},
                          Case{"https://user:pw@member.orlopdf.org", false}, Case{"", false}}) {
        SCOPED_TRACE(c.base);
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, QString(c.base));
        // The setting changes on each pass and the answer must follow, so memberBaseURL() may not
        // hold on to an earlier value.
        EXPECT_EQ(ZQServerConfig::memberBaseURL().has_value(), c.accepted);
    }
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, QString("http://member.orlopdf.org"));
    // Emptied so that nothing logged during the loop above can satisfy the search for "refused"
    // below.
    accounttest::capturedLog().clear();
    Outcome outcome;
    ZQRequestServer::POSTWithUrl("/member-system-sso/auth/memberLogin", {}, outcome.callback());
    // A refused base still ends in the callback with an error, so a caller waiting for an answer
    // is not left hanging.
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(accounttest::capturedLog().join('\n').contains("refused"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RequestServerTest, AServerWithAnUntrustedCertificateIsNotTalkedTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString key = dir.filePath("key.pem"), cert = dir.filePath("cert.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                              "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile keyFile(key), certFile(cert);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    // Concerns the server's side only: it does not ask the client for a certificate. The client's
    // own check is the one under test.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    orlotest::LoopbackHttpServer secure(tls);
    ASSERT_TRUE(secure.isListening());
    secure.answerAll(HttpAnswer::json(R"({"code":200})"));
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, secure.baseUrl());

    Outcome outcome;
    ZQRequestServer::GETWithUrl("/member-system-sso/auth/getVerifyCode", {}, outcome.callback());
    ASSERT_TRUE(outcome.wait(10000));
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->networkError, QNetworkReply::SslHandshakeFailedError);
    // The handshake fails before any HTTP is sent, so path, headers and body stay with the client.
    EXPECT_TRUE(secure.requests().isEmpty());
}

// The worker runs no event loop and is gone before the answer comes, so the request has to be
// handed over to the GUI thread, which also runs the callback.
TEST_F(RequestServerTest, ARequestFromAnotherThreadIsSentAndAnsweredOnTheGuiThread)
{
    server.answerAll(HttpAnswer::json(R"({"code":200})"));
    Outcome outcome;
    bool onGuiThread = false;
    std::thread worker([&] {
        ZQRequestServer::GETWithUrl("/threaded", {}, [&](bool s, const auto& m, const auto& e) {
            onGuiThread = QThread::currentThread() == qApp->thread();
            outcome.callback()(s, m, e);
        });
    });
    // Joined before the event loop is served. A call that blocked until the GUI thread had sent
    // the request would deadlock here, so the hand-over must not wait.
    worker.join();
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(onGuiThread);
}

}  // namespace
