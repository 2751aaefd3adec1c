// What the app says to the signing-request server: the envelopes of its replies, the calls, their
// parameters and headers, as a loopback server sees them.

#include "SignTaskTestSupport.h"

#include "esign/ZQSignTaskServerManager.h"

#include <QJsonArray>

using signtasktest::SignTaskTest;

namespace {

// Exercises the signing server manager at two levels. The envelope tests pass finished replies and
// errors to its two handlers: one insists on code 200, the text "success" and a result object, the
// other only on a data object. The fixture tests send real requests to a local server and compare
// the paths, queries, headers and bodies it recorded. Completions write into a small recorder
// through a captured pointer, so the recorder must stay in place until its call has ended, and the
// tests wait before they read it.
struct Heard {
    int calls = 0;
    bool success = false;
    ZQSignTaskServerReply reply;
    ZQSignTaskServerManager::Completion completion()
    {
        return [this](bool s, const ZQSignTaskServerReply& r) {
            ++calls;
            success = s;
            reply = r;
        };
    }
};

// Wrapped in an optional to fit the handlers' first argument. Because of object(), a JSON list
// would come out as an empty object, which is why the row with a list as the reply builds its
// value directly.
std::optional<QJsonValue> parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A failed exchange with status 500 and the given body. The handlers look into that body, so it
// can still turn the outcome into a success.
ZQRequestError failedWith(const QByteArray& body) { return {QNetworkReply::InternalServerError, 500, body, {}}; }

// A new task already has a detail record to hold the id. With nullopt it stands for a task whose
// id is not known.
std::shared_ptr<ZQSignTask> taskWithId(std::optional<int64_t> id)
{
    auto task = std::make_shared<ZQSignTask>();
    task->detail->task_id = id;
    return task;
}

}  // namespace

TEST(SignTaskEnvelopeTest, ResultEnvelope)
{
    // The match is strict: "Success" with a capital, "200" as text and 200.5 are all refused. A
    // failed exchange is judged by the same rule on its body, so it can succeed when that body
    // holds a full envelope.
    const struct {
        const char* name;
        std::optional<QJsonValue> response;
        std::optional<ZQRequestError> error;
        bool success;
    } cases[] = {
        {"code 200, success, result", parsed(R"({"code": 200, "msg": "success", "result": {"a": 1}})"), {}, true},
        {"msg Success", parsed(R"({"code": 200, "msg": "Success", "result": {}})"), {}, false},
        {"code as text", parsed(R"({"code": "200", "msg": "success", "result": {}})"), {}, false},
        {"code 200.5", parsed(R"({"code": 200.5, "msg": "success", "result": {}})"), {}, false},
        {"no result", parsed(R"({"code": 200, "msg": "success"})"), {}, false},
        {"result a list", parsed(R"({"code": 200, "msg": "success", "result": []})"), {}, false},
        {"a list as the reply", QJsonValue(QJsonArray{1}), {}, false},
        {"failed with a result body", {}, failedWith(R"({"code": 200, "msg": "success", "result": {}})"), true},
        {"failed without a body", {}, failedWith({}), false},
        {"failed with a body that is no JSON", {}, failedWith("<html>"), false},
    };
    for (const auto& c : cases) {
        Heard heard;
        ZQSignTaskServerManager::handleResultReply(c.response, c.error, heard.completion());
        // Exactly one call is demanded on failure too, so a caller waiting for an answer neither
        // hangs nor handles it twice.
        EXPECT_EQ(heard.calls, 1) << c.name;
        EXPECT_EQ(heard.success, c.success) << c.name;
        // A refused reply keeps its default values. In the row without a result the server did
        // send 200 and "success", but neither may reach the caller.
        EXPECT_EQ(heard.reply.code, c.success ? 200 : 0) << c.name;
        EXPECT_EQ(heard.reply.msg, c.success ? QStringLiteral("success") : QString()) << c.name;
    }
    Heard heard;
    ZQSignTaskServerManager::handleResultReply(parsed(R"({"code": 200, "msg": "success", "result": {"a": 1}})"), {},
                                               heard.completion());
    // The payload is the content of "result", not the envelope around it.
    EXPECT_EQ(heard.reply.payload.value(QStringLiteral("a")).toInt(), 1);
    // Without a completion nothing happens.
    ZQSignTaskServerManager::handleResultReply(parsed("{}"), {}, {});
}

TEST(SignTaskEnvelopeTest, DataEnvelope)
{
    // Here the code does not decide the outcome: 500 with a data object is a success and is passed
    // on. A code or msg of the wrong type falls back to 0 and an empty text. Without a data object
    // the reply fails, and even a valid code of 200 is not handed over.
    const struct {
        const char* name;
        std::optional<QJsonValue> response;
        std::optional<ZQRequestError> error;
        bool success;
        int64_t code;
        const char* msg;
    } cases[] = {
        {"code 500 with data", parsed(R"({"code": 500, "msg": "oops", "data": {}})"), {}, true, 500, "oops"},
        {"no code and msg", parsed(R"({"data": {}})"), {}, true, 0, ""},
        {"code as text", parsed(R"({"code": "7", "msg": 3, "data": {}})"), {}, true, 0, ""},
        {"data a list", parsed(R"({"code": 200, "msg": "success", "data": []})"), {}, false, 0, ""},
        {"no data", parsed(R"({"code": 200, "msg": "success"})"), {}, false, 0, ""},
        {"failed with a data body", {}, failedWith(R"({"code": 401, "msg": "expired", "data": {}})"), true, 401, "expired"},
        {"failed without a body", {}, failedWith({}), false, 0, ""},
    };
    for (const auto& c : cases) {
        Heard heard;
        ZQSignTaskServerManager::handleDataReply(c.response, c.error, heard.completion());
        EXPECT_EQ(heard.calls, 1) << c.name;
        EXPECT_EQ(heard.success, c.success) << c.name;
        EXPECT_EQ(heard.reply.code, c.code) << c.name;
        EXPECT_EQ(heard.reply.msg, QString::fromLatin1(c.msg)) << c.name;
    }
}

TEST_F(SignTaskTest, CallsCarryTheirParametersAndHeaders)
{
    // The answers differ in shape on purpose: the detail call expects the strict result envelope,
    // while the other three are content with a data object and no code.
    server.route("GET", ZQSignTaskServerManager::kTaskListPath, orlotest::HttpAnswer::json(R"({"data": {"tasks": []}})"));
    server.route("GET", ZQSignTaskServerManager::kTaskDetailPath,
                 orlotest::HttpAnswer::json(R"({"code": 200, "msg": "success", "result": {}})"));
    server.route("GET", ZQSignTaskServerManager::kVoidTaskPath, orlotest::HttpAnswer::json(R"({"data": {}})"));
    server.route("POST", ZQSignTaskServerManager::kUpdateSignerPath, orlotest::HttpAnswer::json(R"({"data": {}})"));

    Heard list, detail, detailNoId, voided, voidedNoId, updated;
    ASSERT_TRUE(ZQSignTaskServerManager::requestTaskList(list.completion()));
    // This id is 2^53 + 1. If it went through a double on its way into the query, the server would
    // see 9007199254740992.
    ASSERT_TRUE(ZQSignTaskServerManager::requestTaskDetail(taskWithId(9007199254740993LL), detail.completion()));
    ASSERT_TRUE(ZQSignTaskServerManager::requestTaskDetail(taskWithId(std::nullopt), detailNoId.completion()));
    ASSERT_TRUE(ZQSignTaskServerManager::voidTask(taskWithId(12), voided.completion()));
    ASSERT_TRUE(ZQSignTaskServerManager::voidTask(taskWithId(std::nullopt), voidedNoId.completion()));
    ZQSignTask_Stage stage{77, QStringLiteral("old@example.com"), QStringLiteral("Old Name")};
    // The "&" and the "+" would change their meaning in an unescaped query or form body, so they
    // show that both texts arrive intact.
    ASSERT_TRUE(ZQSignTaskServerManager::updateSigner(taskWithId(12), stage, QStringLiteral("Nia & Co"),
                                                      QStringLiteral("nia+1@example.com"), updated.completion()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return updated.calls && voidedNoId.calls && list.calls && detailNoId.calls; }, 5000));
    EXPECT_TRUE(list.success && detail.success && voided.success && updated.success);

    const QByteArray bearer = QByteArray("Bearer ") + signtasktest::kToken;
    // QList::value() returns a default record when no such request was received, so a missing call
    // shows up as a failed header comparison and not as an access out of range.
    const auto one = [&](const QString& path, int index = 0) { return server.requestsTo(path).value(index); };
    for (const orlotest::HttpRequestRecord& r : {one(ZQSignTaskServerManager::kTaskListPath), one(ZQSignTaskServerManager::kTaskDetailPath),
                                          one(ZQSignTaskServerManager::kVoidTaskPath)}) {
        EXPECT_EQ(r.header("authorization"), bearer) << r.path.toStdString();
        EXPECT_EQ(r.header("user-agent"), ZQSignTaskServerManager::kUserAgent) << r.path.toStdString();
    }
    const orlotest::HttpRequestRecord update = one(ZQSignTaskServerManager::kUpdateSignerPath);
    EXPECT_EQ(update.header("authorization"), bearer);
    // The signer update is the exception among these calls: it carries the token but not the app's
    // own user agent.
    EXPECT_NE(update.header("user-agent"), ZQSignTaskServerManager::kUserAgent);

    const orlotest::HttpRequestRecord listed = one(ZQSignTaskServerManager::kTaskListPath);
    EXPECT_EQ(listed.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(listed.query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("20"));
    const QList<orlotest::HttpRequestRecord> details = server.requestsTo(ZQSignTaskServerManager::kTaskDetailPath);
    QStringList detailIds, voidIds;
    for (const auto& r : details)
        detailIds << r.query.queryItemValue(QStringLiteral("task_id"));
    for (const auto& r : server.requestsTo(ZQSignTaskServerManager::kVoidTaskPath))
        voidIds << r.query.queryItemValue(QStringLiteral("task_id"));
    // The requests run side by side and may arrive in any order, so the ids are sorted before
    // comparing. The order is that of text, which puts "-1" before "12".
    detailIds.sort();
    voidIds.sort();
    // The two calls replace an unknown id differently: the detail call sends 0, the void call
    // sends -1.
    EXPECT_EQ(detailIds, (QStringList{QStringLiteral("0"), QStringLiteral("9007199254740993")}));
    EXPECT_EQ(voidIds, (QStringList{QStringLiteral("-1"), QStringLiteral("12")}));

    const QJsonObject body = QJsonDocument::fromJson(update.body).object();
    // The exact size makes an additional field in the body fail the test, as the value checks
    // below would not notice one.
    EXPECT_EQ(body.size(), 6);
    EXPECT_EQ(body.value(QStringLiteral("task_id")).toInteger(), 12);
    EXPECT_EQ(body.value(QStringLiteral("stage_id")).toInteger(), 77);
    EXPECT_EQ(body.value(QStringLiteral("reason")).toString(), QStringLiteral("Change Signer"));
    EXPECT_EQ(body.value(QStringLiteral("old_email")).toString(), QStringLiteral("old@example.com"));
    EXPECT_EQ(body.value(QStringLiteral("old_name")).toString(), QStringLiteral("Old Name"));
    EXPECT_EQ(body.value(QStringLiteral("new_signer")).toObject(),
              (QJsonObject{{QStringLiteral("email"), QStringLiteral("nia+1@example.com")},
                           {QStringLiteral("name"), QStringLiteral("Nia & Co")}}));
}

TEST_F(SignTaskTest, NothingIsSentWithoutAToken)
{
    ZQMemberInfo::shared().setAccess_token(QString());
    Heard heard;
    ZQSignTask_Stage stage;
    // Without a token a call returns false and its completion does not run, so the return value is
    // the only sign a caller gets.
    EXPECT_FALSE(ZQSignTaskServerManager::requestTaskList(heard.completion()));
    EXPECT_FALSE(ZQSignTaskServerManager::requestTaskDetail(taskWithId(1), heard.completion()));
    EXPECT_FALSE(ZQSignTaskServerManager::voidTask(taskWithId(1), heard.completion()));
    EXPECT_FALSE(ZQSignTaskServerManager::updateSigner(taskWithId(1), stage, QStringLiteral("a"), QStringLiteral("b"),
                                                       heard.completion()));
    // Gives a request that was sent by mistake time to reach the server before its log is checked.
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(heard.calls, 0);
}

TEST_F(SignTaskTest, AFailedExchangeIsReadAsAnEnvelope)
{
    // The HTTP status is 500 but the body is a complete result envelope, so the call has to count
    // as a success.
    server.route("GET", ZQSignTaskServerManager::kTaskDetailPath,
                 orlotest::HttpAnswer::json(R"({"code": 200, "msg": "success", "result": {"x": 1}})", 500));
    // The connection ends without an answer, so there is no body to read and the call must fail.
    server.route("GET", ZQSignTaskServerManager::kVoidTaskPath, orlotest::HttpAnswer::dropped());
    Heard detail, voided;
    ZQSignTaskServerManager::requestTaskDetail(taskWithId(3), detail.completion());
    ZQSignTaskServerManager::voidTask(taskWithId(3), voided.completion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail.calls && voided.calls; }, 5000));
    EXPECT_TRUE(detail.success);
    EXPECT_FALSE(voided.success);
    // Leaves time for a second completion to arrive, which the count below would then reveal.
    QTest::qWait(50);
    EXPECT_EQ(voided.calls, 1);
}

TEST_F(SignTaskTest, ABaseAddressThatIsNotHttpsSendsNothing)
{
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kSigningBaseKey, QStringLiteral("http://example.com"));
    Heard heard;
    // The fixture's token is still set, so the refusal can only come from the plain http address.
    // The next line shows that no endpoint URL is formed from such an address.
    EXPECT_FALSE(ZQSignTaskServerManager::requestTaskList(heard.completion()));
    EXPECT_FALSE(ZQSignTaskServerManager::endpointURL(ZQSignTaskServerManager::kTaskListPath));
}
