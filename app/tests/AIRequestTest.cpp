/*
 * Runs the member AI operations of the shared request manager against a local HTTP server and
 * checks both ends of each exchange: the method, path, headers and body that arrive, and the
 * success flag, text and data that the completion reports. Most tests are tables: a case sets the
 * server's answer and the fake member's sign-in state, start() launches the operation, and
 * AIOutcome waits for the completion and counts its calls. Server, member and manager outlive a
 * single case, so loops that count requests, refreshes or login windows reset them first. Two
 * plain tests at the end check language codes and line-break removal with no server.
 */
#include "AITestSupport.h"

#include "account/ZQDeviceIdentity.h"
#include "shell/ZQDataManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>

namespace {

using aitest::AIOutcome;
using aitest::AIRequestTest;
using orlotest::HttpAnswer;
using Manager = ZQAIRequestServerManager;

// Names the operations so that a table can mix them; pathOf() gives the endpoint a value must
// reach and start() makes the matching call. A new value needs a branch in both functions, or its
// cases would start nothing and wait for a completion that never comes.
enum class Op { rewrite, correctTypos, ponder, textTrans, translateHandle, upload, summary };

// The text the tables expect when a reply offers none of its own and when no request went out. A
// few operations report an empty string in some of these cases, so the tables spell out which of
// the two applies.
const char* const kUnknown = "unknown error";

QString pathOf(Op op)
{
    // The switch has no default, so a compiler that checks enum switches can point out an
    // operation added without a path. The empty string after it is reached only by a value outside
    // the enum.
    switch (op) {
    case Op::rewrite:
        return Manager::kRewritePath;
    case Op::correctTypos:
        return Manager::kCorrectTyposPath;
    case Op::ponder:
        return Manager::kDeepSeekPath;
    case Op::textTrans:
        return Manager::kTextTransPath;
    case Op::translateHandle:
        return Manager::kFileTranslateHandlePath;
    case Op::upload:
        return Manager::kFileUploadPath;
    case Op::summary:
        return Manager::kExtractSummaryPath;
    }
    return {};
}

// Starts the operation the way a screen does after its own checks: the member requests
// directly, the document ones with a small file.
void start(Manager& ai, Op op, const QString& file, const Manager::Completion& completion)
{
    // The rewriting call serves two operations: 0 as its second argument goes to the rewriting
    // path and 1 to the typo path. The text translation takes codes such as "jp" here, while the
    // translate handle takes names such as "Japanese" and turns them into codes itself. Only
    // upload and summary use the file argument.
    switch (op) {
    case Op::rewrite:
        ai.aiMemberRewritingWithContent("Make this better.", 0, completion);
        return;
    case Op::correctTypos:
        ai.aiMemberRewritingWithContent("Teh typo.", 1, completion);
        return;
    case Op::ponder:
        ai.aiMemberPonderWithContent("Why?", completion);
        return;
    case Op::textTrans:
        ai.aiMemberTranslationTextTransReqWithQ("one\r\ntwo\nthree\rfour", "jp", "en", completion);
        return;
    case Op::translateHandle:
        ai.aiTranslationFileTranslateHandleWithFileKey("KEY-1", "Japanese", "Automatic", completion);
        return;
    case Op::upload:
        ai.uploadTranslateFile(file, completion);
        return;
    case Op::summary:
        ai.extractSummary(file, completion);
        return;
    }
}

// Adds a small document on disk to the request fixture, for the operations that send a file. The
// folder is a member, so it is removed together with the fixture after each test.
class AIOperationsTest : public AIRequestTest {
protected:
    void SetUp() override
    {
        // The base goes first because it prepares what the tests use from it. A fatal assertion in
        // SetUp keeps the test body from running, so no test goes on without its document.
        AIRequestTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        document = folder.filePath("notes.pdf");
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile is closed when SetUp returns, which flushes the bytes, so the operations later
        // read a complete file.
        file.write(kDocumentBytes);
    }

    // The bytes are chosen to be awkward inside a multipart body: bare line feeds, control bytes,
    // and a CR LF followed by two hyphens, which is also how a multipart delimiter begins. A
    // sender or parser that treats the file as text, or splits at that sequence, would fail the
    // byte comparison.
    static inline const QByteArray kDocumentBytes = QByteArrayLiteral("%PDF-1.4 tiny\n\x01\x02\r\n--end");
    QTemporaryDir folder;
    QString document;
};

QJsonObject jsonBody(const orlotest::HttpRequestRecord& request)
{
    // A body that is not JSON parses to a null document, whose object is empty. A malformed
    // request therefore shows up as a field mismatch in the caller and not as a crash.
    return QJsonDocument::fromJson(request.body).object();
}

TEST_F(AIOperationsTest, EachOperationSendsItsRequest)
{
    // The expected body of the text translation contains the machine's own id, so it has to be
    // read at run time. An empty id would make the comparison pass without proving that one was
    // sent.
    const QString uuid = platformUUIDString();
    ASSERT_FALSE(uuid.isEmpty()) << "the text translation needs a machine id";
    struct Case {
        Op op;
        QJsonObject fields;  // the JSON body; for a form, its text fields
        bool form;
    };
    // The expected bodies also show what is changed on the way: "one\r\ntwo\nthree\rfour" must
    // arrive as "onetwothreefour", and the handle's "Japanese" and "Automatic" as "jp" and "auto".
    // The summary form must carry no text field at all.
    const Case cases[] = {
        {Op::rewrite, {{"content", "Make this better."}}, false},
        {Op::correctTypos, {{"content", "Teh typo."}}, false},
        {Op::ponder, {{"content", "Why?"}}, false},
        {Op::textTrans,
         {{"text", "onetwothreefour"},
          {"from", "jp"},
          {"to", "en"},
          {"uuid", uuid},
          {"platform", "DMG"},
          {"app_name", ZQDataManager::appIdentifier()}},
         false},
        {Op::translateHandle, {{"fileKey", "KEY-1"}, {"from", "jp"}, {"to", "auto"}}, false},
        {Op::upload, {{"calculate", "1"}}, true},
        {Op::summary, {}, true},
    };
    // One reply serves all seven operations because this test judges the request, not the outcome.
    // For the summary a text code even counts as a failure, as the next test shows, but its
    // completion still has to come once.
    server.answerAll(HttpAnswer::json(R"({"code":"200","data":{}})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(pathOf(c.op).toStdString());
        // The count of one further down is per case, so requests left from the case before must go
        // first.
        server.clearRequests();
        AIOutcome outcome;
        start(ai(), c.op, document, outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        ASSERT_EQ(server.requests().size(), 1);
        const orlotest::HttpRequestRecord& request = server.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, pathOf(c.op));
        EXPECT_EQ(request.header("authorization"), "Bearer " + aitest::kToken.toUtf8());
        if (!c.form) {
            EXPECT_EQ(request.header("content-type"), "application/json");
            // indexOf() gives -1 for a header that is absent. Without the check for type >= 0, a
            // missing Content-Type would pass as "before" Authorization, since -1 is less than any
            // position; a missing Authorization fails through the second half.
            const qsizetype type = request.headerOrder.indexOf("content-type");
            const qsizetype authorization = request.headerOrder.indexOf("authorization");
            EXPECT_TRUE(type >= 0 && type < authorization) << "Content-Type comes before Authorization";
            // Comparing whole objects ignores the order of the fields but catches an extra one as
            // well as a missing or changed one.
            EXPECT_EQ(jsonBody(request), c.fields);
            EXPECT_TRUE(request.formParts().isEmpty());
            continue;
        }
        EXPECT_TRUE(request.header("content-type").startsWith("multipart/form-data; boundary="));
        QJsonObject fields;
        const QList<orlotest::HttpFormPart> parts = request.formParts();
        // Parts without a file name are the form's text fields. They are gathered into an object
        // so that the same kind of comparison as for JSON finds unexpected fields; the file part
        // is checked by itself below.
        for (const orlotest::HttpFormPart& part : parts)
            if (part.fileName.isEmpty())
                fields.insert(QString::fromLatin1(part.name), QString::fromUtf8(part.body));
        EXPECT_EQ(fields, c.fields);
        const QList<orlotest::HttpFormPart> files = request.formParts("file");
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(files.first().fileName, "notes.pdf");
        EXPECT_EQ(files.first().contentType, "application/octet-stream");
        EXPECT_EQ(files.first().body, kDocumentBytes);
    }
}

TEST_F(AIOperationsTest, RepliesAreDecodedByTheirOperation)
{
    struct Case {
        const char* name;
        Op op;
        HttpAnswer answer;
        bool success;
        QString content;
    };
    // This failure has an empty message, so it reveals each operation's fallback: rewriting and
    // typo correction give "unknown error", while the free question passes the empty text on.
    const QByteArray noData500 = R"({"code":"500","message":""})";
    // Success depends on the type of the code as well as its value. Text operations, handle and
    // upload want the text "200", the summary wants the number 200, and the other form is a
    // failure even with a good HTTP status. A failure can still carry text: the rewriting reply
    // with the number 200 fails, yet its content "x" is reported.
    const Case cases[] = {
        // The text replies: a text code, "content" of "data", else "message".
        {"rewrite answer", Op::rewrite, HttpAnswer::json(R"({"code":"200","data":{"content":"Better."}})"), true, "Better."},
        {"rewrite message without data", Op::rewrite, HttpAnswer::json(R"({"code":"200","message":"Done"})"), true, "Done"},
        {"rewrite failure with its message", Op::rewrite, HttpAnswer::json(R"({"code":"500","message":"Quota used"})"), false, "Quota used"},
        {"rewrite failure without text", Op::rewrite, HttpAnswer::json(noData500), false, kUnknown},
        {"typos failure without text", Op::correctTypos, HttpAnswer::json(noData500), false, kUnknown},
        {"rewrite number code", Op::rewrite, HttpAnswer::json(R"({"code":200,"data":{"content":"x"}})"), false, "x"},
        {"rewrite not JSON", Op::rewrite, {200, "text/html", "<html>busy</html>"}, false, kUnknown},
        {"rewrite empty body", Op::rewrite, {200, "application/json", ""}, false, kUnknown},
        {"rewrite error status with an envelope", Op::rewrite, HttpAnswer::json(R"({"code":"500","message":"busy"})", 500), false, "busy"},
        {"rewrite dropped", Op::rewrite, HttpAnswer::dropped(), false, kUnknown},
        {"ponder failure without text", Op::ponder, HttpAnswer::json(noData500), false, ""},
        {"ponder answer", Op::ponder, HttpAnswer::json(R"({"code":"200","data":{"content":"42"}})"), true, "42"},
        {"ponder msg is not its key", Op::ponder, HttpAnswer::json(R"({"code":"500","msg":"m"})"), false, ""},
        {"ponder code not a number", Op::ponder, HttpAnswer::json(R"({"code":"OK","message":"m"})"), false, "m"},
        {"ponder JSON that is no object", Op::ponder, HttpAnswer::json(R"(["a"])"), false, ""},
        {"ponder dropped", Op::ponder, HttpAnswer::dropped(), false, kUnknown},
        {"text translation", Op::textTrans, HttpAnswer::json(R"({"code":"200","data":{"content":"Hallo"}})"), true, "Hallo"},
        {"text translation not JSON", Op::textTrans, {200, "text/plain", "nope"}, false, kUnknown},
        // The translate handle.
        {"handle address", Op::translateHandle,
         HttpAnswer::json(R"({"code":"200","data":{"ossDownUrl":"https://files.example/t.pdf","downFileName":"t.pdf"}})"),
         true, "https://files.example/t.pdf"},
        {"handle 200 without data", Op::translateHandle, HttpAnswer::json(R"({"code":"200","message":""})"), false, kUnknown},
        {"handle data without address", Op::translateHandle,
         HttpAnswer::json(R"({"code":"200","message":"odd","data":{"downFileName":"t.pdf"}})"), false, "odd"},
        {"handle failure", Op::translateHandle, HttpAnswer::json(R"({"code":"500","message":"bad key"})"), false, "bad key"},
        {"handle number code", Op::translateHandle, HttpAnswer::json(R"({"code":200,"data":{"ossDownUrl":"u","downFileName":"n"}})"), false, ""},
        {"handle not JSON", Op::translateHandle, {502, "text/html", "<html>gateway</html>"}, false, ""},
        {"handle empty body", Op::translateHandle, {200, "application/json", ""}, false, ""},
        {"handle dropped", Op::translateHandle, HttpAnswer::dropped(), false, kUnknown},
        // The upload: "msg", a text code ("06005" when it is none).
        {"upload key", Op::upload, HttpAnswer::json(R"({"code":"200","msg":"ok","data":{"fileKey":"K1","charCount":1200}})"), true, "K1"},
        {"upload without data", Op::upload, HttpAnswer::json(R"({"code":"200","msg":"no data"})"), false, "no data"},
        {"upload number code", Op::upload, HttpAnswer::json(R"({"code":200,"msg":"n","data":{"fileKey":"K"}})"), false, "n"},
        {"upload code not whole", Op::upload, HttpAnswer::json(R"({"code":"200x","msg":"bad","data":{"fileKey":"K"}})"), false, "bad"},
        {"upload message key is not msg", Op::upload, HttpAnswer::json(R"({"code":"500","message":"m"})"), false, ""},
        {"upload empty object", Op::upload, HttpAnswer::json("{}"), false, kUnknown},
        {"upload not JSON", Op::upload, {200, "text/plain", "nope"}, false, kUnknown},
        {"upload error status", Op::upload, HttpAnswer::json(R"({"code":"500","msg":"x"})", 500), false, kUnknown},
        {"upload content type not accepted", Op::upload, {200, "application/xml", R"({"code":"200","data":{}})"}, false, kUnknown},
        {"upload dropped", Op::upload, HttpAnswer::dropped(), false, kUnknown},
        // The summary: a number code, "message", else "unknown error".
        {"summary", Op::summary, HttpAnswer::json(R"({"code":200,"data":{"summary":"Short."}})"), true, "Short."},
        {"summary text code", Op::summary, HttpAnswer::json(R"({"code":"200","message":"m","data":{"summary":"S"}})"), false, "m"},
        {"summary failure without message", Op::summary, HttpAnswer::json(R"({"code":500})"), false, kUnknown},
        {"summary failure", Op::summary, HttpAnswer::json(R"({"code":500,"message":"too big"})"), false, "too big"},
        {"summary 200 without summary", Op::summary, HttpAnswer::json(R"({"code":200,"message":"empty","data":{}})"), false, "empty"},
        {"summary empty body", Op::summary, {200, "application/json", ""}, false, kUnknown},
        {"summary dropped", Op::summary, HttpAnswer::dropped(), false, kUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share one path, so the answer routed last has to be the one that counts
        // for the request that follows.
        server.route("POST", pathOf(c.op), c.answer);
        AIOutcome outcome;
        start(ai(), c.op, document, outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        // Completions arrive off the GUI thread. A caller that wants to touch widgets has to pass
        // the result over to the GUI thread itself.
        EXPECT_FALSE(outcome.onGuiThread);
        EXPECT_EQ(outcome.success(), c.success);
        EXPECT_EQ(outcome.content(), c.content);
    }
}

TEST_F(AIOperationsTest, TheUploadAndTheHandleKeepWhatTheScreensRead)
{
    server.route("POST", Manager::kFileUploadPath,
                 HttpAnswer::json(R"({"code":"200","msg":"ok","data":{"fileKey":"K1","charCount":1200}})"));
    AIOutcome uploaded;
    // State 2 of the dispatch is the upload: the first argument is then a file path and the two
    // language arguments have no effect.
    ai().aiActionWithContent(document, 2, "ignored", "ignored", uploaded.completion());
    ASSERT_TRUE(uploaded.wait());
    EXPECT_EQ(uploaded.content(), "K1");
    EXPECT_EQ(uploaded.data().value("charCount").toInt(), 1200);
    EXPECT_EQ(member->refreshes.load(), 0) << "the upload sends with the token it has";

    const QByteArray failed = R"({"code":"200","msg":"no data","extra":7})";
    server.route("POST", Manager::kFileUploadPath, HttpAnswer::json(failed));
    AIOutcome refused;
    ai().uploadTranslateFile(document, refused.completion());
    ASSERT_TRUE(refused.wait());
    // On success data() holds the reply's "data" object, from which the character count was read
    // above. On failure it holds the complete reply, including fields nobody asked for such as
    // "extra".
    EXPECT_EQ(refused.data(), QJsonDocument::fromJson(failed).object()) << "a failure keeps the whole reply";

    server.route("POST", Manager::kFileTranslateHandlePath,
                 HttpAnswer::json(R"({"code":"200","data":{"ossDownUrl":"https://f.example/a","downFileName":"a-de.pdf"}})"));
    AIOutcome handled;
    ai().memberAITranslationFileTranslateHandleWithFileKey("K1", "English", "German", handled.completion());
    ASSERT_TRUE(handled.wait());
    // The download name is read from the shared manager, not from the completion's data, so it
    // belongs to the manager's state and not to one outcome.
    EXPECT_EQ(ai().downFileName(), "a-de.pdf");
    EXPECT_EQ(jsonBody(server.requestsTo(Manager::kFileTranslateHandlePath).last()),
              (QJsonObject{{"fileKey", "K1"}, {"from", "en"}, {"to", "de"}}));
}

TEST_F(AIOperationsTest, TheRefreshComesBeforeTheMemberRequests)
{
    // refreshes and loginWindows are the counts expected after one operation; sent decides the
    // rest, since success, content and the number of requests all follow from it.
    struct Case {
        const char* name;
        bool login;
        bool refreshSucceeds;
        int refreshCode;
        int refreshes;
        int loginWindows;
        bool sent;
    };
    // Without a sign-in no refresh is even tried. When a refresh fails, only the code 304 opens
    // the login window; 500 ends in a plain failure.
    const Case cases[] = {
        {"not signed in", false, true, 200, 0, 0, false},
        {"refresh fails", true, false, 500, 1, 0, false},
        {"sign-in no longer valid", true, false, 304, 1, 1, false},
        {"refreshed", true, true, 200, 1, 0, true},
    };
    server.answerAll(HttpAnswer::json(R"({"code":"200","data":{"content":"done"}})"));
    // Through the dispatch: rewriting, typo correction, text translation, free question.
    const struct {
        int state;
        QString path;
    } operations[] = {{0, Manager::kRewritePath}, {1, Manager::kCorrectTyposPath}, {4, Manager::kTextTransPath},
                      {6, Manager::kDeepSeekPath}};
    // Each of the four sign-in cases runs with each of the four operations, sixteen runs in all.
    // The fake member is shared by them, so its switches and counters are set again before every
    // run.
    for (const Case& c : cases) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(c.name) + ", state " + std::to_string(operation.state));
            server.clearRequests();
            member->login = c.login;
            member->refreshSucceeds = c.refreshSucceeds;
            member->refreshCode = c.refreshCode;
            member->refreshes = 0;
            member->loginWindows = 0;
            AIOutcome outcome;
            ai().aiActionWithContent("Text", operation.state, "German", "English", outcome.completion());
            ASSERT_TRUE(outcome.wait());
            EXPECT_EQ(outcome.calls.load(), 1);
            EXPECT_EQ(member->refreshes.load(), c.refreshes);
            EXPECT_EQ(member->loginWindows.load(), c.loginWindows);
            EXPECT_EQ(outcome.success(), c.sent);
            EXPECT_EQ(outcome.content(), c.sent ? "done" : kUnknown);
            EXPECT_EQ(server.requests().size(), c.sent ? 1 : 0);
            if (!c.sent)
                continue;
            EXPECT_EQ(server.requests().first().path, operation.path);
            // The languages given to the dispatch matter for the text translation alone; "German"
            // and "English" must reach the service as "de" and "en".
            if (operation.state == 4) {
                const QJsonObject translation = jsonBody(server.requests().first());
                EXPECT_EQ(translation.value("from").toString(), "de") << "names become codes";
                EXPECT_EQ(translation.value("to").toString(), "en");
            }
        }
    }
}

TEST_F(AIOperationsTest, TheTokenIsReadAfterTheRefresh)
{
    server.answerAll(HttpAnswer::json(R"({"code":"200","data":{"content":"ok"}})"));
    // The old token is in place when the call starts and is replaced before the event loop runs
    // again. The request must carry the new one, so the token may not be captured at the time of
    // the call.
    member->setToken("SECRET-old");
    AIOutcome outcome;
    ai().aiRewriting("Text", 0, outcome.completion());
    member->setToken("SECRET-new");  // the refresh answers in a later pass of the GUI loop
    ASSERT_TRUE(outcome.wait());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().header("authorization"), "Bearer SECRET-new");
}

TEST_F(AIOperationsTest, WithoutATokenNothingIsSent)
{
    struct Case {
        const char* name;
        Op op;
        bool login;
        int refreshCode;  // what a refresh answers, when one runs
        int refreshes;
        int loginWindows;
    };
    // The first four go straight to their request, past the dispatch and its refresh, and give up
    // at once without a token. The upload acts on a missing token itself: it opens the login
    // window when not signed in, and otherwise tries a refresh first.
    const Case cases[] = {
        {"rewriting", Op::rewrite, true, 200, 0, 0},
        {"typo correction", Op::correctTypos, true, 200, 0, 0},
        {"free question", Op::ponder, true, 200, 0, 0},
        {"summary", Op::summary, true, 200, 0, 0},
        {"upload, not signed in", Op::upload, false, 200, 0, 1},
        {"upload, sign-in no longer valid", Op::upload, true, 304, 1, 1},
        {"upload, refresh fails otherwise", Op::upload, true, 500, 1, 0},
    };
    server.answerAll(HttpAnswer::json(R"({"code":"200","data":{"content":"x"}})"));
    member->setToken(QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member->login = c.login;
        // A refresh never succeeds in this test, so no case can obtain a token on the way;
        // refreshCode only decides whether the login window opens.
        member->refreshSucceeds = false;
        member->refreshCode = c.refreshCode;
        member->refreshes = 0;
        member->loginWindows = 0;
        AIOutcome outcome;
        start(ai(), c.op, document, outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        EXPECT_FALSE(outcome.success());
        EXPECT_EQ(outcome.content(), kUnknown);
        EXPECT_EQ(member->refreshes.load(), c.refreshes);
        EXPECT_EQ(member->loginWindows.load(), c.loginWindows);
    }
    // Checked once after the loop, and with no clearing in between, this covers all seven cases
    // together.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AIOperationsTest, RequestsThatCannotGoFailAtOnce)
{
    server.answerAll(HttpAnswer::json(R"({"code":"200","data":{"content":"x"}})"));
    // These states lie below and above the ones the dispatch knows. The completion must still
    // come, exactly once, because a screen that waits for it would otherwise stay in its loading
    // state.
    for (int state : {-1, 7, 100}) {
        SCOPED_TRACE(state);
        AIOutcome outcome;
        ai().aiActionWithContent("Text", state, "", "", outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        EXPECT_FALSE(outcome.success());
        EXPECT_EQ(outcome.content(), kUnknown);
    }
    EXPECT_EQ(member->refreshes.load(), 0);

    // A base that is neither https nor loopback http never gets the token.
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, "http://192.0.2.1:9");
    // These three cover the rewriting, the translate handle and a form with a file, which build
    // their requests in different ways.
    for (Op op : {Op::rewrite, Op::translateHandle, Op::upload}) {
        AIOutcome outcome;
        start(ai(), op, document, outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        EXPECT_EQ(outcome.content(), kUnknown);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AIOperationsTest, AStalledServerEndsInAFailure)
{
    // The override shortens the request timeout to 300 ms, so the wait of 5000 ms below leaves
    // ample room on a slow machine while still catching a request that hangs.
    ZQAIRequestServer::setTimeoutOverride(300);
    server.answerAll(HttpAnswer::never());
    for (Op op : {Op::rewrite, Op::translateHandle, Op::upload, Op::summary}) {
        SCOPED_TRACE(pathOf(op).toStdString());
        AIOutcome outcome;
        start(ai(), op, document, outcome.completion());
        ASSERT_TRUE(outcome.wait(5000));
        EXPECT_EQ(outcome.calls.load(), 1);
        EXPECT_FALSE(outcome.success());
        EXPECT_EQ(outcome.content(), kUnknown);
    }
}

TEST_F(AIOperationsTest, RepliesPastTheCapEndInAClearErrorWhileTheyArrive)
{
    server.answerAll(HttpAnswer::endlessBody());
    // Completions run on the request thread: what they say is kept until both have come.
    struct Said {
        QMutex lock;
        QStringList errors;
    };
    // The completions hold the record through a shared pointer. If the wait below gives up and the
    // test returns, a late completion still writes to memory that exists.
    auto said = std::make_shared<Said>();
    auto note = [said](const QString& error) {
        QMutexLocker locked(&said->lock);
        said->errors << error;
    };
    ZQAIRequestServer& http = ZQAIRequestServer::shared();
    // The two calls report failure differently: postJSON through a flag in its reply, postForm
    // through an optional error. Either way a reply read to its end is noted as "read whole",
    // which lacks the words looked for below and so fails the test.
    http.postJSON(server.url("/endless"), {}, QJsonObject{{"q", "x"}}, ZQAIRequestServer::kTextTimeout,
                  [note](const ZQAIHttpReply& reply) { note(reply.transportFailed ? reply.errorDescription : "read whole"); });
    http.postForm(server.url("/endless"), {{"q", "x"}}, nullptr, {},
                  [note](const std::optional<QJsonValue>&, const std::optional<QString>& error) { note(error.value_or("read whole")); });
    ASSERT_TRUE(QTest::qWaitFor([said] { QMutexLocker locked(&said->lock); return said->errors.size() == 2; }, 60000));
    // Reading the list without the lock relies on both completions having run, which the wait
    // above has established.
    for (const QString& error : said->errors)
        EXPECT_TRUE(error.contains("larger than")) << error.toStdString();
    // The server must see both connections closed, so the client has to hang up on the body and
    // not merely report an error while data keeps coming.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.endlessBodiesClosed() == 2; }, 10000));
    // Each request may cost the cap plus 16 MiB (16,777,216 bytes), which allows for data already
    // under way when the client stops. A client that read on without limit would go past that.
    EXPECT_LT(server.endlessBytesSent(), 2 * (ZQAIRequestServer::kMaxReplyBytes + 16 * 1024 * 1024));
}

TEST(AILanguageCode, NamesAndCodesGiveTheCode)
{
    // Names are matched with their case: "English" gives "en", but "english" is unknown and falls
    // back to "auto". A known code passes through unchanged, and empty or unknown input also gives
    // "auto".
    const std::pair<const char*, const char*> cases[] = {
        {"Automatic", "auto"}, {"auto", "auto"},    {"Japanese", "jp"}, {"jp", "jp"},   {"english", "auto"},
        {"English", "en"},     {"Hungarian", "hu"}, {"rom", "rom"},     {"", "auto"},   {"Klingon", "auto"},
    };
    for (const auto& [language, code] : cases)
        EXPECT_EQ(Manager::aiLanguageCode(language), code) << language;
    const QStringList from = Manager::defaultManager().fromLanguages();
    const QStringList to = Manager::defaultManager().toLanguages();
    EXPECT_EQ(from.size(), 26);
    EXPECT_EQ(from.first(), "Automatic");
    // The target list is the source list without its first entry, so index n in the target list is
    // index n + 1 in the source list.
    EXPECT_EQ(to, from.mid(1));
    // An unknown name would yield "auto", so any result other than "auto" proves that a listed
    // language has a code. For "Automatic" itself "auto" is right, and the check is only that the
    // code is not empty.
    for (const QString& name : from)
        EXPECT_NE(Manager::aiLanguageCode(name), name == "Automatic" ? "" : "auto") << name.toStdString();
}

TEST(AILineBreaks, EveryKindOfBreakIsTakenOut)
{
    // Breaks are removed and not replaced by a space, so the words on either side join: "a\n\nb"
    // becomes "ab". Text made of breaks alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"one\r\ntwo\nthree\rfour", "onetwothreefour"}, {"\n\r\r\n", ""}, {"a\n\nb", "ab"}, {"no break", "no break"},
    };
    for (const auto& [text, joined] : cases)
        EXPECT_EQ(Manager::removingLineBreaks(text), joined);
}

}  // namespace
