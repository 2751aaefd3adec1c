/*
 * Drives the AI panel, the AI window and the views they share through their real widgets, with a
 * local HTTP server answering the requests. A test chooses a function, fills the input and starts
 * it; the runner adds a loading answer to the one shared conversation, and the reply turns that
 * answer into a finished, failed or waiting one that the hosts then show. The fixture empties the
 * conversation and swaps the app-wide hooks for messages, choosers, confirmations and opened URLs
 * for recording ones, and TearDown takes them out again. Checks read the conversation as short
 * text lines, inspect widgets and layouts, and look at the requests the server received. Tests
 * that change shared state in mid-course have to clear it themselves before counting.
 */
#include "AITestSupport.h"

#include "ai/AIChatRunner.h"
#include "ai/AIChatTranslateResultItem.h"
#include "ai/AIChatView.h"
#include "ai/AIInfoInputView.h"
#include "ai/AINewConfigController.h"
#include "shell/ZQEventManager.h"
#include "ai/AITranslateTipWindowController.h"
#include "ai/AITypeItemChooseView.h"
#include "ai/ZQNAIToolInputView.h"

#include "account/NetworkChecker.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQAppearance.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQButtons.h"
#include "tools/ZQFileUtilities.h"
#include "tools/ZQTools.h"

#include "feedback/ComponentMessage.h"
#include "platform/SettingsStore.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "support/TestNetworkState.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

using aitest::AIRequestTest;
using orlotest::HttpAnswer;
using Manager = ZQAIRequestServerManager;
using Button = AIChatItemLayout::Button;

// The conversation is one object for the whole process. Panels, windows and list views in this
// file all show it, so whatever a test leaves there would appear in the next one.
AIChatInfoManager& chat()
{
    return AIChatInfoManager::defaultManager();
}

// A PDF that opens, with as many bytes as asked (padding after the end of the file).
QByteArray pdfBytes(qint64 size = 0)
{
    // The smallest useful document: one empty page of 200 by 200 points. It has no cross-reference
    // table, so a reader has to find the objects by itself. The single page is what the page count
    // "1 Page" in a later test rests on.
    QByteArray bytes = QByteArrayLiteral(
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    // Spaces after the end marker bring the file to the exact size asked for, such as 10485760
    // bytes. A size no larger than the document itself, including the default 0, returns it
    // unpadded.
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), ' '));
    return bytes;
}

// Fixture for tests with real widgets. It records what would otherwise reach the user (messages,
// opened URLs, the question before clearing) in members that a test can read or set.
class AIScreensTest : public AIRequestTest {
protected:
    void SetUp() override
    {
        AIRequestTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        document = writeFile("notes.pdf", pdfBytes());
        // The conversation, its loading flag and the current document are shared state, so each
        // test begins with all three in a known condition.
        chat().clearData();
        chat().setIsAILoading(false);
        chat().setCurrentFilePath(QString());
        orlo::test::setNetworkReachability(true);
        // An empty probe host turns the connection probe off. With the network reported as
        // reachable, a send then starts without contacting anything but the test server.
        setProbeHost(QString());
        // These hooks are global but capture this fixture, which lives for one test only. TearDown
        // has to remove them before the fixture goes.
        AIChatView::setMessagePresenter([this](const QString& message) { messages.append(message); });
        AINewConfigController::setClearConfirmer([this] { return confirmClear; });
        ZQTools::setURLOpener([this](const QUrl& url) { revealed.append(url); });
        setAIDeepThinkSwitch([] { return true; });
        // Default replies, each with its own text, so that an answer in the conversation shows
        // which endpoint produced it. The summary's code is a number and the others' are text, as
        // their decoders require. A test that needs another reply routes the path again.
        server.route("POST", Manager::kRewritePath, HttpAnswer::json(R"({"code":"200","data":{"content":"Rewritten."}})"));
        server.route("POST", Manager::kCorrectTyposPath, HttpAnswer::json(R"({"code":"200","data":{"content":"Fixed."}})"));
        server.route("POST", Manager::kDeepSeekPath, HttpAnswer::json(R"({"code":"200","data":{"content":"Deep."}})"));
        server.route("POST", Manager::kTextTransPath, HttpAnswer::json(R"({"code":"200","data":{"content":"Hallo"}})"));
        server.route("POST", Manager::kExtractSummaryPath, HttpAnswer::json(R"({"code":200,"data":{"summary":"Short."}})"));
    }
    void TearDown() override
    {
        // Stall limit, choosers and hooks are process-wide, and several tests set them to short
        // values or to lambdas that refer to their own locals. Resetting them here, also after a
        // test that stopped at a failed assertion, keeps those references from being used later.
        // The base is torn down last.
        AIChatRunner::setStallLimitMs(AIChatRunner::kDefaultStallLimitMs);
        orlo::test::setNetworkReachability(std::nullopt);
        setProbeHost(QString());
        AIChatView::setResultSavedHook(nullptr);
        AIChatView::setMessagePresenter(nullptr);
        AIChatView::setSaveChooser(nullptr);
        AINewConfigController::setClearConfirmer(nullptr);
        AINewConfigController::setOpenChooser(nullptr);
        ZQTools::setURLOpener({});
        setAIDeepThinkSwitch(nullptr);
        chat().clearData();
        chat().setIsAILoading(false);
        AIRequestTest::TearDown();
    }

    static void setProbeHost(const QString& host)
    {
        // Writes the same setting that the app reads, so the probe code under test runs unchanged;
        // an empty value means no probe.
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kProbeHostKey, host);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // This is an EXPECT because the ASSERT macros return without a value and cannot be used in
        // a function that returns a string. The file is closed, and thereby flushed, when the
        // function returns.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The kinds, states and texts of the conversation, one line each.
    static QStringList transcript()
    {
        // Each line reads function/kind/state and then the text. "2/4/2 Quota used", for example,
        // is function 2 (rewriting), an AI answer (4) that failed (2). An entry without text still
        // ends in the space after the state, which is why some expected lines end in a blank.
        QStringList lines;
        for (const AIChatInfoModelRef& model : chat().modelsArrM()) {
            QString content = model->uploadContent;
            // The bare file name keeps the expected lines independent of the temporary folder.
            if (model->infoType == AIChatInfoType::userFile)
                content = QFileInfo(model->filePath).fileName();
            // Answers are shown by their result. The answer to a file translation is of neither
            // kind, so its line keeps the upload text: "4/6/5 K1" carries the file key that the
            // upload returned.
            if (model->infoType == AIChatInfoType::aiAnswer || model->infoType == AIChatInfoType::translateAnswer)
                content = model->chatResult;
            lines.append(QStringLiteral("%1/%2/%3 %4")
                             .arg(int(model->aiConfigType))
                             .arg(int(model->infoType))
                             .arg(int(model->chatInfoState))
                             .arg(content));
        }
        return lines;
    }

    // Runs the event loop until no entry is in the loading state. An answer that waits for
    // confirmation counts as idle, so a file translation comes back from here once after its
    // upload and again after translating. An empty conversation is idle at once, so the loading
    // answer must exist before the call.
    static bool waitUntilIdle(int ms = 5000)
    {
        return QTest::qWaitFor(
            [] {
                for (const AIChatInfoModelRef& model : chat().modelsArrM())
                    if (model->chatInfoState == AIChatInfoState::loading)
                        return false;
                return true;
            },
            ms);
    }

    QTemporaryDir folder;
    QString document;
    QStringList messages;
    QList<QUrl> revealed;
    // What the recorded "clear the conversation?" question answers; a test sets it to false to
    // stand for Cancel.
    bool confirmClear = true;
};

TEST_F(AIScreensTest, EachFunctionRunsFromThePanelAndTheWindow)
{
    // user and answer are transcript lines. A null text means that the case uses the fixture's
    // document instead, and introduced tells whether an introduction stands before the two
    // entries.
    struct Case {
        AIConfigType type;
        const char* text;  // none: the file
        bool textMode;
        QString user;
        QString answer;
        bool introduced = false;
    };
    const Case cases[] = {
        {AIConfigType::summarize, nullptr, true, "1/2/0 notes.pdf", "1/4/3 Short."},
        {AIConfigType::rewrite, "Make this better.", true, "2/3/0 Make this better.", "2/4/3 Rewritten."},
        {AIConfigType::proofread, "Teh typo.", true, "3/3/0 Teh typo.", "3/4/3 Fixed."},
        {AIConfigType::deepThink, "Why?", true, "5/3/0 Why?", "5/4/3 Deep."},
        {AIConfigType::translate, "Hello", true, "4/3/0 Hello", "4/4/3 Hallo"},
    };
    AINewConfigController panel;
    panel.resize(320, 600);
    panel.show();
    // The window controller is one shared instance. It is open together with the panel here, so
    // that one request can be seen to appear in both.
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    window->showAITypeChooseView(AIConfigType::none);
    // Used for both hosts, right after a start. An assertion that fails in here leaves only this
    // lambda, so the caller goes on with its next function.
    const auto check = [&](const Case& c, const std::function<QString()>& inputText) {
        // The loading answer is there at once, before any reply.
        ASSERT_EQ(chat().modelsArrM().size(), c.introduced ? 3 : 2);
        EXPECT_EQ(chat().modelsArrM().last()->chatInfoState, AIChatInfoState::loading);
        EXPECT_TRUE(inputText().isEmpty()) << "the sent text leaves the input";
        ASSERT_TRUE(waitUntilIdle());
        // With an introduction the list has three lines, the first being the function's number
        // with kind 7 and no text: "2/7/0 " for rewriting.
        QStringList expected{c.user, c.answer};
        if (c.introduced)
            expected.prepend(QStringLiteral("%1/7/0 ").arg(int(c.type)));
        EXPECT_EQ(transcript(), expected);
        EXPECT_FALSE(chat().isAILoading());
        // Both hosts list the same conversation.
        EXPECT_EQ(panel.chatView()->model()->rowCount(), expected.size());
        EXPECT_EQ(window->chatView()->model()->rowCount(), expected.size());
    };
    // The case is copied because introduced is switched on below; the table itself must stay as it
    // is for the window's loop, which adds no introduction.
    for (Case c : cases) {
        SCOPED_TRACE(int(c.type));
        chat().clearData();
        server.clearRequests();
        // Choosing a function in the panel adds its introduction to the conversation just cleared,
        // hence three entries after the send and not two.
        panel.chooseAIFunction(c.type);
        ZQNAIToolInputView* input = panel.inputView();
        ASSERT_EQ(input->type(), c.type);
        if (c.text)
            input->setText(QString::fromUtf8(c.text));
        else
            ASSERT_TRUE(input->takeFile(document));
        ASSERT_TRUE(input->sendButton()->isEnabled());
        input->sendButtonClick();
        c.introduced = true;
        check(c, [input] { return input->text(); });
    }
    // The window's own row and input: choosing a function adds no introduction.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        chat().clearData();
        // Goes through the real button of the window's row, so the link from the row to the input
        // is tested along with the send.
        window->typeItemView()->buttonFor(c.type)->click();
        AIInfoInputView* input = window->inputView();
        ASSERT_EQ(input->aiConfigType, c.type);
        if (c.text)
            input->setText(QString::fromUtf8(c.text));
        else
            ASSERT_TRUE(input->takeFile(document));
        ASSERT_TRUE(input->startButton()->isEnabled());
        input->startAIAction();
        EXPECT_TRUE(input->filePath.isEmpty());
        check(c, [input] { return input->text(); });
    }
    // A text translation sends the service's language codes.
    const QList<orlotest::HttpRequestRecord> sent = server.requestsTo(Manager::kTextTransPath);
    // The window's loop does not clear the requests, so the last one here is the window's
    // translation. Nobody chose languages there, and the defaults "Automatic" and "English" go out
    // as "auto" and "en".
    ASSERT_FALSE(sent.isEmpty());
    const QJsonObject body = QJsonDocument::fromJson(sent.last().body).object();
    EXPECT_EQ(body.value("from").toString(), "auto");
    EXPECT_EQ(body.value("to").toString(), "en");
    window->close();
}

TEST_F(AIScreensTest, FailuresSayWhyAndRedoAddsANewAnswer)
{
    server.route("POST", Manager::kRewritePath, HttpAnswer::json(R"({"code":"500","message":"Quota used"})"));
    AINewConfigController panel;
    panel.chooseAIFunction(AIConfigType::rewrite);
    panel.inputView()->setText("Text");
    panel.inputView()->sendButtonClick();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(transcript().last(), "2/4/2 Quota used");
    // Keeps a reference to the failed entry itself, so that it can be looked at again once Redo
    // has added a newer one.
    const AIChatInfoModelRef failed = chat().modelsArrM().last();

    server.route("POST", Manager::kRewritePath, HttpAnswer::json(R"({"code":"200","data":{"content":"Now."}})"));
    AIChatView* view = panel.chatView();
    view->resize(320, 500);
    const int row = int(chat().modelsArrM().size()) - 1;
    // The buttons of an answer are painted, not widgets. The layout lists their places and press()
    // acts on one of them as a click would.
    const AIChatItemLayout layout = view->layoutOfRow(row);
    ASSERT_EQ(layout.buttons.size(), 1) << "a failed answer offers only Redo";
    view->press(row, Button::redo);
    // Introduction, question, failed answer and new answer make four; Redo appends to the
    // conversation and does not repeat the question.
    ASSERT_TRUE(QTest::qWaitFor([] { return chat().modelsArrM().size() == 4; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(transcript().last(), "2/4/3 Now.");
    EXPECT_EQ(failed->chatInfoState, AIChatInfoState::failed) << "the pressed answer is unchanged";
    EXPECT_EQ(failed->chatResult, "Quota used");
}

TEST_F(AIScreensTest, ASummaryOfAFileThatWentEndsInFileNotExist)
{
    AINewConfigController panel;
    panel.chooseAIFunction(AIConfigType::summarize);
    const QString gone = writeFile("gone.pdf", pdfBytes());
    ASSERT_TRUE(panel.inputView()->takeFile(gone));
    // The file is removed after the input has accepted it, so the check when taking a file cannot
    // catch this; it has to be noticed when the request starts.
    QFile::remove(gone);
    panel.inputView()->sendButtonClick();
    // There is no wait before this line: the failure is in the conversation as soon as the click
    // returns. mid(1) leaves out the introduction.
    EXPECT_EQ(transcript().mid(1), (QStringList{"1/2/0 gone.pdf", "1/4/2 File Not Exist"}));
    EXPECT_TRUE(server.requestsTo(Manager::kExtractSummaryPath).isEmpty());
}

TEST_F(AIScreensTest, AStalledRequestEndsFailedAndALateReplyIsDropped)
{
    // The limit of 300 ms is well inside the 3000 ms allowed below. The server never answers, so
    // only the runner's own stall limit can end the loading state in that time.
    AIChatRunner::setStallLimitMs(300);
    server.route("POST", Manager::kDeepSeekPath, HttpAnswer::never());
    // Sends without any view, which shows that the runner alone creates the entries and looks
    // after the loading flag.
    AIChatRunner::send({AIConfigType::deepThink, "Why?", {}, {}, {}, true});
    EXPECT_TRUE(chat().isAILoading());
    ASSERT_TRUE(waitUntilIdle(3000));
    EXPECT_EQ(transcript().last(), "5/4/2 " + AIChatRunner::stalledText());
    EXPECT_FALSE(chat().isAILoading());
}

TEST_F(AIScreensTest, AFileTranslationUploadsAsksTranslatesAndDownloads)
{
    // The count of 1200 in this reply is what the item and the tip window later ask the user to
    // confirm.
    server.route("POST", Manager::kFileUploadPath,
                 HttpAnswer::json(R"({"code":"200","msg":"ok","data":{"fileKey":"K1","charCount":1200}})"));
    // The download address is put together from the server's own base, so the translated file also
    // comes from the test server and the save can be compared byte for byte.
    server.route("POST", Manager::kFileTranslateHandlePath,
                 HttpAnswer::json(QByteArray(R"({"code":"200","data":{"ossDownUrl":")") + server.baseUrl().toUtf8()
                                  + R"(/files/t.pdf","downFileName":"notes-de.pdf"}})"));
    // Slow enough for the progress line to be seen creeping.
    server.route("GET", "/files/t.pdf", {200, "application/pdf", pdfBytes(), 800});
    AINewConfigController panel;
    panel.resize(320, 600);
    panel.show();
    panel.chooseAIFunction(AIConfigType::translate);
    ZQNAIToolInputView* input = panel.inputView();
    // In text mode the input would translate typed words; file mode sends the document through
    // upload, confirmation, translation and download.
    input->setTextMode(false);
    input->setLanguages("English", "German");
    ASSERT_TRUE(input->takeFile(document));
    input->sendButtonClick();
    // The loading entry (state 1) is there directly after the click, with no text yet because the
    // file key comes with the upload's reply.
    EXPECT_EQ(transcript().last(), "4/6/1 ");
    ASSERT_TRUE(waitUntilIdle());
    const AIChatInfoModelRef answer = chat().modelsArrM().last();
    // State 5 means uploaded and waiting for confirmation. Up to here the document has been
    // uploaded, but its translation has not been asked for.
    EXPECT_EQ(transcript().mid(1), (QStringList{"4/2/0 notes.pdf", "4/6/5 K1"}));
    EXPECT_EQ(answer->totalChart, 1200);

    // The answer has an item of its own over its row, asking before the document goes out.
    AIChatView* view = panel.chatView();
    const int row = int(chat().modelsArrM().size()) - 1;
    AIChatTranslateResultItem* item = view->translateItem(row);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->parentWidget(), view->viewport());
    // The item is a widget laid over a painted row. Its geometry follows the row on a later pass
    // of the event loop, so this waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->geometry() == view->visualRect(view->model()->index(row, 0)); }));
    EXPECT_EQ(item->content(), AIChatTranslateResultItem::Content::confirmation);
    EXPECT_EQ(item->charactersLabel->text(), "Total 1200 characters");
    EXPECT_EQ(item->configTypeTitleLabel->text(), "#AI Translate");
    EXPECT_TRUE(item->cancelBtn->isVisibleTo(item) && item->confirmBtn->isVisibleTo(item));
    // The file goes out only once the count has been seen and confirmed; a cancel sends nothing.
    AITranslateTipWindowController& tip = AITranslateTipWindowController::currentWC();
    // Translate on the item starts nothing by itself; it opens the tip window with the count, and
    // the go-ahead is given there.
    item->confirmBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isWindowLoaded() && tip.window()->isVisible(); }));
    EXPECT_EQ(tip.charactersLabel->text(), "(Total 1200 characters)");
    tip.cancelBtn->click();
    EXPECT_FALSE(tip.window()->isVisible());
    // Cancelling in the tip is not cancelling the translation: the answer still waits, so the same
    // button can open the tip once more.
    EXPECT_EQ(answer->chatInfoState, AIChatInfoState::readyToTranslate);
    EXPECT_TRUE(server.requestsTo(Manager::kFileTranslateHandlePath).isEmpty());
    item->confirmBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.window()->isVisible(); }));
    tip.confirmBtn->click();
    EXPECT_FALSE(tip.window()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->chatInfoState == AIChatInfoState::loading; }));
    EXPECT_EQ(item->content(), AIChatTranslateResultItem::Content::loading);
    EXPECT_EQ(item->loadingIndicator->text(), "Translating...");
    EXPECT_TRUE(item->loadingCancelBtn->isVisibleTo(item));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(answer->chatInfoState, AIChatInfoState::finished);
    // The result of a file translation is the address of the translated file, not a text.
    EXPECT_EQ(answer->chatResult, server.baseUrl() + "/files/t.pdf");
    const QJsonObject handle =
        QJsonDocument::fromJson(server.requestsTo(Manager::kFileTranslateHandlePath).last().body).object();
    EXPECT_EQ(handle, (QJsonObject{{"fileKey", "K1"}, {"from", "en"}, {"to", "de"}}));

    // The card names the translated file and gives the size of the file it came from.
    EXPECT_EQ(view->translateItem(row), item) << "the same item through the conversation's changes";
    EXPECT_EQ(item->content(), AIChatTranslateResultItem::Content::resultFile);
    // The name is made from the uploaded "notes.pdf", so the server's "notes-de.pdf" does not
    // appear on the card or as the proposed name.
    EXPECT_EQ(item->resultFileNameLabel->text(), "notes_download.pdf");
    // The size arrives later than the card, so the label is polled. It is the size of the source
    // document.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->resultFileSIzeLabel->text() == fileSizeString(pdfBytes().size()); }))
        << item->resultFileSIzeLabel->text().toStdString();
    EXPECT_FALSE(item->downloadProgressView->isVisibleTo(item));
    EXPECT_EQ(item->resultFileDownloadBtn->text(), "Downloads");
    QString proposed;
    const QString target = folder.filePath("saved.pdf");
    // The chooser stands in for the save dialog: it notes the proposed name and returns where to
    // save. It refers to locals of this test, and TearDown removes it.
    AIChatView::setSaveChooser([&](const QString& name, const QString&) {
        proposed = name;
        return target;
    });
    item->resultFileDownloadBtn->click();
    EXPECT_FALSE(item->resultFileDownloadBtn->isEnabled()) << "one download at a time";
    // While it runs, the bar widens a point a tick; it goes with the download.
    EXPECT_TRUE(item->downloadProgressView->isVisibleTo(item));
    // The reply is held back for 800 ms, which gives the bar time to go from zero to at least two
    // points before the download ends.
    EXPECT_EQ(item->downloadInView->width(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->downloadInView->width() >= 2; }, 2000));
    EXPECT_LE(item->downloadInView->width(), item->downloadProgressView->width());
    // The opened URL is the sign that the file has been written, so the content is read only after
    // it has come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revealed.isEmpty(); }));
    EXPECT_EQ(proposed, "notes_download.pdf");
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), pdfBytes());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->resultFileDownloadBtn->isEnabled(); }));
    EXPECT_FALSE(item->downloadProgressView->isVisibleTo(item));
    EXPECT_FALSE(item->isDownloading());
    // Gone from the conversation, the answer takes its item with it.
    const QPointer<AIChatTranslateResultItem> gone = item;
    chat().clearData();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
}

// A file translation is called off from its answer while it uploads, waits for the go-ahead or
// translates: the answer says it was cancelled, shows no failure and no result, and a reply that
// comes after is dropped. Redo starts it again.
TEST_F(AIScreensTest, ARunningFileTranslationIsCancelledFromItsAnswer)
{
    // The three moments at which Cancel can be pressed. uploading needs a slow upload reply,
    // waiting a finished upload, and translating a request that the server already holds.
    enum Stage { uploading, waiting, translating };
    for (Stage stage : {uploading, waiting, translating}) {
        SCOPED_TRACE(int(stage));
        chat().clearData();
        messages.clear();
        server.route("POST", Manager::kFileUploadPath,
                     {200, "application/json", R"({"code":"200","msg":"ok","data":{"fileKey":"K1","charCount":90}})",
                      stage == uploading ? 600 : 0});
        server.route("POST", Manager::kFileTranslateHandlePath,
                     {200, "application/json",
                      QByteArray(R"({"code":"200","data":{"ossDownUrl":")") + server.baseUrl().toUtf8()
                          + R"(/files/t.pdf","downFileName":"n.pdf"}})",
                      600});
        // Requests are not cleared between the stages, so the check for "nothing sent" compares
        // with the count at the start of the stage.
        const qsizetype translationsBefore = server.requestsTo(Manager::kFileTranslateHandlePath).size();
        AINewConfigController panel;
        panel.resize(320, 600);
        panel.chooseAIFunction(AIConfigType::translate);
        ZQNAIToolInputView* input = panel.inputView();
        input->setTextMode(false);
        input->setLanguages("English", "German");
        ASSERT_TRUE(input->takeFile(document));
        input->sendButtonClick();
        const AIChatInfoModelRef answer = chat().modelsArrM().last();
        const int row = int(chat().modelsArrM().size()) - 1;
        AIChatView* view = panel.chatView();
        if (stage != uploading) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return answer->chatInfoState == AIChatInfoState::readyToTranslate; }));
            if (stage == translating) {
                // Gives the go-ahead directly, without the tip window. The wait that follows makes
                // sure the request has reached the server, so the cancel falls between the request
                // and its reply.
                AIChatRunner::continueTranslate(answer);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return server.requestsTo(Manager::kFileTranslateHandlePath).size() > translationsBefore; }));
            }
        }
        AIChatTranslateResultItem* item = view->translateItem(row);
        ASSERT_TRUE(item);
        // Cancel stands in the loading look while it runs, beside Translate while it waits.
        QPushButton* cancel = stage == waiting ? item->cancelBtn : item->loadingCancelBtn;
        ASSERT_TRUE(cancel->isVisibleTo(item));
        cancel->click();
        EXPECT_EQ(answer->chatInfoState, AIChatInfoState::cancelled);
        EXPECT_FALSE(chat().isAILoading());
        // Past the reply's delay the answer is still the cancelled one.
        QTest::qWait(900);
        EXPECT_EQ(answer->chatInfoState, AIChatInfoState::cancelled);
        EXPECT_FALSE(answer->chatResult.contains("/files/t.pdf"));
        // When translating, the request was out before the cancel, so the count has grown. In the
        // other two stages a cancel must keep the translation from being asked for at all.
        if (stage != translating) {
            EXPECT_EQ(server.requestsTo(Manager::kFileTranslateHandlePath).size(), translationsBefore) << "nothing sent";
        }
        EXPECT_EQ(item->content(), AIChatTranslateResultItem::Content::resultText);
        EXPECT_EQ(item->resultLabel->text(), "Translation cancelled");
        EXPECT_FALSE(item->showsFailure) << "not shown as a failure";
        EXPECT_TRUE(item->reWriteBtn->isVisibleTo(item));
        EXPECT_FALSE(item->resultCopyBtn->isVisibleTo(item) || item->resultSaveBtn->isVisibleTo(item)
                     || item->languageChooseView->isVisibleTo(item));
        EXPECT_TRUE(messages.isEmpty());
        // Cancelling again, or an answer of another kind, changes nothing.
        AIChatRunner::cancel(answer);
        EXPECT_EQ(answer->chatInfoState, AIChatInfoState::cancelled);
    }
    // A loading answer of another kind is handed in directly, without the conversation. cancel()
    // must leave it loading, because it applies to file translations only.
    auto text = std::make_shared<AIChatInfoModel>();
    text->infoType = AIChatInfoType::aiAnswer;
    text->chatInfoState = AIChatInfoState::loading;
    AIChatRunner::cancel(text);
    EXPECT_EQ(text->chatInfoState, AIChatInfoState::loading);
}

TEST_F(AIScreensTest, ClearingFromOneHostEmptiesTheOther)
{
    AINewConfigController first;
    first.chooseAIFunction(AIConfigType::rewrite);
    // This panel is created while the conversation already has an entry, so it must show the chat
    // and the last function and not its start page.
    AINewConfigController second;
    EXPECT_TRUE(second.inputView()->isVisibleTo(&second)) << "a new panel opens on the conversation";
    EXPECT_EQ(second.inputView()->type(), AIConfigType::rewrite);
    EXPECT_EQ(second.chatView()->model()->rowCount(), 1);
    // With the answer set to Cancel nothing may be removed from either host; the second try
    // confirms, and both lists and the conversation must be empty.
    confirmClear = false;
    second.showClearSessionAlert();
    EXPECT_EQ(first.chatView()->model()->rowCount(), 1) << "cancel keeps the conversation";
    confirmClear = true;
    second.showClearSessionAlert();
    EXPECT_EQ(first.chatView()->model()->rowCount(), 0);
    EXPECT_TRUE(chat().modelsArrM().isEmpty());
}

TEST_F(AIScreensTest, ThePanelInputsHeaderAndFrameTakeTheToolsColour)
{
    AINewConfigController panel;
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor white = library->getComponentColorFromKey("colorText/white1");
    // Function, header colour and border colour. Summarize is the one whose border differs from
    // its header; the other three use one colour for both.
    const std::tuple<AIConfigType, QColor, QColor> cases[] = {
        {AIConfigType::summarize, library->getComponentColorFromKey("colorAi/lakeBlue"),
         library->getComponentColorFromKey("colorBorder/3-default")},
        {AIConfigType::rewrite, library->getComponentColorFromKey("colorAi/red"), library->getComponentColorFromKey("colorAi/red")},
        {AIConfigType::proofread, QColor(48, 145, 255), QColor(48, 145, 255)},
        {AIConfigType::translate, library->getComponentColorFromKey("colorAi/orange"),
         library->getComponentColorFromKey("colorAi/orange")},
    };
    int clicks = 0;
    for (const auto& [type, header, border] : cases) {
        SCOPED_TRACE(int(type));
        panel.chooseAIFunction(type);
        ZQNAIToolInputView* input = panel.inputView();
        input->refreshUIs();
        EXPECT_EQ(ZQNAIToolInputView::headerColor(type), header);
        EXPECT_EQ(ZQNAIToolInputView::borderColor(type), border);
        // The style sheet holds colours with their alpha first: QColor(48, 145, 255) becomes
        // "#ff3091ff". A comparison without HexArgb would look for a form that is not there.
        EXPECT_TRUE(input->styleSheet().contains("#aiToolHeader { border-radius: 4px; background: " + header.name(QColor::HexArgb)));
        EXPECT_TRUE(input->styleSheet().contains("#aiToolInput { border: 1px solid " + border.name(QColor::HexArgb)));
        EXPECT_EQ(input->titleLabel()->text(), aiToolTitle(type));
        EXPECT_EQ(input->titleLabel()->palette().color(QPalette::WindowText), white);
        EXPECT_EQ(input->typeArrow()->text(), "▾");
        // The handler only counts. One click for each of the four functions gives the four
        // expected at the end, so a click must report exactly once.
        input->clickTypeHandle = [&](ZQNAIToolInputView*) { ++clicks; };
        QTest::mouseClick(input->typeHeader(), Qt::LeftButton);
    }
    EXPECT_EQ(clicks, 4) << "a click on the header offers the tools";
}

TEST_F(AIScreensTest, TheInputKeepsItsLimits)
{
    AINewConfigController panel;
    panel.chooseAIFunction(AIConfigType::rewrite);
    ZQNAIToolInputView* input = panel.inputView();
    QPlainTextEdit* edit = input->textEdit();
    // The counter's usual colour is kept now, to tell later that it changes at the limit and
    // returns below it.
    const QColor normal = input->counterLabel()->palette().color(QPalette::WindowText);
    // Pasted and typed: the text stops at 2,000 characters.
    QApplication::clipboard()->setText(QString(2500, QLatin1Char('a')));
    edit->paste();
    EXPECT_EQ(input->text().size(), 2000);
    EXPECT_EQ(input->counterLabel()->text(), "2000/2000");
    EXPECT_NE(input->counterLabel()->palette().color(QPalette::WindowText), normal) << "the counter shows the limit";
    edit->setFocus();
    // The box is full, so typed letters must be refused just as the pasted surplus was cut.
    QTest::keyClicks(edit, "bc");
    EXPECT_EQ(input->text().size(), 2000);
    // Characters as a reader counts them: an emoji with its skin tone, a letter with its
    // combining accent and a flag are one each; the cut never splits one.
    const QString wave = QString::fromUtf8("👋🏽"), accented = QString::fromUtf8("e\u0301"), flag = QString::fromUtf8("🇩🇪");
    for (const QString& one : {wave, accented, flag}) {
        SCOPED_TRACE(one.toStdString());
        edit->setPlainText(QString(1999, QLatin1Char('a')) + one);
        EXPECT_EQ(input->text(), QString(1999, QLatin1Char('a')) + one) << "2,000 characters stay whole";
        EXPECT_EQ(input->counterLabel()->text(), "2000/2000");
        // With two of them the text has 2,001 characters. The second must go completely; cutting
        // at a unit count would leave half a character behind.
        edit->setPlainText(QString(1999, QLatin1Char('a')) + one + one);
        EXPECT_EQ(input->text(), QString(1999, QLatin1Char('a')) + one) << "the one past the limit goes whole";
    }
    // 1,000 + 1,500 = 2,500 characters, each one unit long, so size() can be used again to see the
    // cut to 2,000.
    edit->setPlainText(QString(1000, QChar(0x00E9)) + QString(1500, QLatin1Char('b')));
    EXPECT_EQ(input->text().size(), 2000);
    edit->setPlainText("short");
    EXPECT_EQ(input->counterLabel()->text(), "5/2000");
    EXPECT_EQ(input->counterLabel()->palette().color(QPalette::WindowText), normal);

    panel.chooseAIFunction(AIConfigType::summarize);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    // The size limit is 10 × 1024 × 1024 = 10485760 bytes, inclusive: that size is taken and one
    // byte more is not. The third file has the right ending but is no PDF, so the content is
    // looked at as well.
    const Case files[] = {
        {"ten.pdf", pdfBytes(10485760), true},
        {"over.pdf", pdfBytes(10485761), false},
        {"text.pdf", "just text", false},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.name);
        // Takes the previous file out first, so that an empty path after a refusal cannot be
        // confused with an older choice.
        input->clearFile();
        const QString path = writeFile(c.name, c.bytes);
        EXPECT_EQ(input->takeFile(path), c.taken);
        EXPECT_EQ(input->filePath(), c.taken ? path : QString());
        EXPECT_EQ(input->tipLabel()->isVisibleTo(input), !c.taken);
        EXPECT_EQ(input->sendButton()->isEnabled(), c.taken);
    }
    ASSERT_TRUE(input->tipLabel()->isVisibleTo(input));
    // The tip of the last refused file is still up. It leaves by itself after five seconds; seven
    // are allowed for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !input->tipLabel()->isVisibleTo(input); }, 7000))
        << "the tip goes after five seconds";
}

TEST_F(AIScreensTest, TheTextBoxGrowsWithItsTextFrom40To320)
{
    AINewConfigController panel;
    panel.resize(320, 800);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.chooseAIFunction(AIConfigType::rewrite);
    ZQNAIToolInputView* input = panel.inputView();
    QPlainTextEdit* edit = input->textEdit();
    // The height is set through layout work that may be queued, so the events are processed before
    // it is read.
    const auto heightFor = [&](const QString& text) {
        input->setText(text);
        QCoreApplication::processEvents();
        return edit->height();
    };
    EXPECT_EQ(heightFor(QString()), 40);
    EXPECT_EQ(heightFor("One line"), 40);
    const int fourLines = heightFor("1\n2\n3\n4");
    const int eightLines = heightFor("1\n2\n3\n4\n5\n6\n7\n8");
    EXPECT_GT(fourLines, 40);
    EXPECT_GT(eightLines, fourLines);
    EXPECT_LT(eightLines, 320);
    // Words wrap at the box's width and count as lines of their own.
    const QString words = QString("word ").repeated(60);
    // Sixty times "word " is 300 characters with no line break, so any growth beyond 40 comes from
    // wrapping alone.
    const int wrapped = heightFor(words);
    EXPECT_GT(wrapped, 40);
    EXPECT_EQ(heightFor(QString(2000, QLatin1Char('w'))), 320) << "no further than 320";
    // A wider box wraps the same words into fewer lines.
    input->setText(words);
    // The text is the same and only the width changes, so the height has to be worked out again on
    // a resize and not just on an edit.
    panel.resize(640, 800);
    QCoreApplication::processEvents();
    EXPECT_LT(edit->height(), wrapped);
    // A new function empties the box, and it shrinks back.
    panel.chooseAIFunction(AIConfigType::proofread);
    EXPECT_EQ(edit->height(), 40);
}

TEST_F(AIScreensTest, SendChecksTheNetworkFirst)
{
    // Listening once obtains a free port, and closing the server leaves that port with nobody
    // behind it, so a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    // This one only listens. The system completes the connection on behalf of the listener, so the
    // probe succeeds without any code accepting it.
    QTcpServer open;
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost));
    struct Case {
        const char* name;
        std::optional<bool> state;
        quint16 probePort;  // 0: no probe
        bool sent;
    };
    // Only a known lack of network or a failed probe stops the send. An unknown state with no
    // probe lets it go, so a system that reports nothing does not lock the user out.
    const Case cases[] = {
        {"no network", false, 0, false},
        {"state unknown, no probe", std::nullopt, 0, true},
        {"probe refused", true, closedPort, false},
        {"probe answered", true, open.serverPort(), true},
    };
    AINewConfigController panel;
    panel.chooseAIFunction(AIConfigType::rewrite);
    ZQNAIToolInputView* input = panel.inputView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chat().clearData();
        messages.clear();
        orlo::test::setNetworkReachability(c.state);
        setProbeHost(c.probePort ? QStringLiteral("127.0.0.1:%1").arg(c.probePort) : QString());
        input->setText("Keep me");
        // The spy is created before the click, because sendFinished may come during the click
        // itself. The line after the click accepts both a signal already recorded and one still to
        // come.
        QSignalSpy finished(input, &ZQNAIToolInputView::sendFinished);
        input->sendButtonClick();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
        EXPECT_EQ(finished.first().first().toBool(), c.sent);
        // The introduction was cleared above, so a send leaves the question and its answer, two
        // entries. A refused send adds none and leaves the text in the box.
        EXPECT_EQ(chat().modelsArrM().size(), c.sent ? 2 : 0);
        EXPECT_EQ(messages, c.sent ? QStringList() : QStringList{"Please make sure your internet connection is available."});
        EXPECT_EQ(input->text(), c.sent ? QString() : QStringLiteral("Keep me")) << "nothing is lost";
        ASSERT_TRUE(waitUntilIdle());
    }
}

TEST_F(AIScreensTest, TheProbeHostComesFromItsSetting)
{
    using Target = std::optional<std::pair<QString, quint16>>;
    // stored is what the setting contains, target what the input makes of it; no target means that
    // no probe is made.
    struct Case {
        std::optional<QString> stored;  // none: the built-in default
        Target target;
    };
    // A host alone gets port 443, spaces around the value are dropped, and an IPv6 address needs
    // brackets when a port follows. A path, a user part, port 0 or a port above 65535 makes the
    // whole value unusable, with no fall-back to the default host.
    const Case cases[] = {
        {std::nullopt, std::pair{QStringLiteral("www.orlopdf.org"), quint16(443)}},
        {"", std::nullopt},
        {"probe.example.org", std::pair{QStringLiteral("probe.example.org"), quint16(443)}},
        {" 127.0.0.1:8080 ", std::pair{QStringLiteral("127.0.0.1"), quint16(8080)}},
        {"[::1]:81", std::pair{QStringLiteral("::1"), quint16(81)}},
        {"host.example.org/path", std::nullopt},
        {"user@host.example.org", std::nullopt},
        {"host.example.org:0", std::nullopt},
        {"host.example.org:99999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(default)").toStdString());
        // No stored value differs from an empty one: without the key the built-in host is used,
        // while an empty string turns the probe off.
        if (c.stored)
            setProbeHost(*c.stored);
        else
            orlo::SettingsStore::standard().remove(ZQServerConfig::kProbeHostKey);
        EXPECT_EQ(ZQNAIToolInputView::probeTarget(), c.target);
    }
}

TEST_F(AIScreensTest, AnAnswerIsCopiedAndSavedAsTextAndPdf)
{
    AIChatInfoModel answer;
    answer.aiConfigType = AIConfigType::rewrite;
    answer.infoType = AIChatInfoType::aiAnswer;
    answer.chatInfoState = AIChatInfoState::finished;
    // The umlaut and the sharp s need two bytes each in UTF-8, so a save in another encoding would
    // fail the byte comparison below.
    answer.chatResult = QString::fromUtf8("Grüße, first line\nsecond line 1,5");
    int saved = 0;
    AIChatView::setResultSavedHook([&] { ++saved; });

    const QString text = folder.filePath("answer.txt");
    ASSERT_TRUE(AIChatView::saveText(answer, text));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), answer.chatResult.toUtf8());
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(saved, 1);

    // One "Save as" menu; plain text only for summary, rewriting and proofreading: the other
    // answers' menus have it off, and writing one as text refuses.
    AINewConfigController listing;
    listing.resize(320, 600);
    for (AIConfigType type : {AIConfigType::summarize, AIConfigType::rewrite, AIConfigType::proofread,
                              AIConfigType::translate, AIConfigType::deepThink}) {
        SCOPED_TRACE(int(type));
        auto shown = std::make_shared<AIChatInfoModel>(answer);
        shown->aiConfigType = type;
        chat().append(shown);
        const int row = int(chat().modelsArrM().size()) - 1;
        // The three functions whose answers may be saved as plain text. The same value is expected
        // of the menu entry, of saveText() and of the file's existence.
        const bool prose = type != AIConfigType::translate && type != AIConfigType::deepThink;
        QMenu* menu = nullptr;
        // A translation's menu is its item's.
        if (AIChatTranslateResultItem* item = listing.chatView()->translateItem(row)) {
            EXPECT_EQ(type, AIConfigType::translate);
            EXPECT_TRUE(item->resultSaveBtn->isVisibleTo(item));
            item->resultSaveBtn->click();
            menu = item->saveMenu();
        } else {
            const AIChatItemLayout layout = listing.chatView()->layoutOfRow(row);
            QList<Button> kinds;
            for (const auto& button : layout.buttons)
                kinds.append(button.button);
            EXPECT_TRUE(kinds.contains(Button::saveAs));
            EXPECT_FALSE(kinds.contains(Button::saveText) || kinds.contains(Button::savePdf));
            listing.chatView()->press(row, Button::saveAs);
            menu = listing.chatView()->saveMenu();
        }
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(0)->text(), "Save as TXT");
        EXPECT_EQ(menu->actions().at(0)->isEnabled(), prose);
        EXPECT_EQ(menu->actions().at(1)->text(), "Save as PDF");
        EXPECT_TRUE(menu->actions().at(1)->isEnabled());
        menu->hide();
        EXPECT_EQ(AIChatView::saveText(*shown, folder.filePath("kind.txt")), prose);
        EXPECT_EQ(QFileInfo::exists(folder.filePath("kind.txt")), prose);
        // All kinds write to the same name, so a file left from one round would hide a refusal in
        // the next.
        QFile::remove(folder.filePath("kind.txt"));
    }
    chat().clearData();
    // The loop above saved three texts, which were also recorded. The counters are put back to one
    // URL and one save, the state after the first save, so that the numbers below stay easy to
    // follow.
    revealed.clear();
    revealed.append(QUrl());
    saved = 1;

    const QString pdf = folder.filePath("answer.pdf");
    ASSERT_TRUE(AIChatView::savePdf(answer, pdf));
    EXPECT_EQ(revealed.size(), 2);
    EXPECT_EQ(saved, 2);
    QProcess check;
    // An outside tool judges the file's structure and another reads its text back. Both have to be
    // installed, since waitForFinished() is false for a program that cannot start.
    check.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(check.waitForFinished(20000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess reader;
    reader.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString read = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(read.contains(QString::fromUtf8("Grüße, first line"))) << read.toStdString();
    EXPECT_TRUE(read.contains("second line 1,5"));

    // A text longer than the page gives one page, cut at its lower margin.
    AIChatInfoModel longAnswer = answer;
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    longAnswer.chatResult = lines.join('\n');
    ASSERT_TRUE(AIChatView::savePdf(longAnswer, pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    // The page count is taken with its line end, so 10 or more pages cannot pass for one.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
    reader.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString cut = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(cut.contains("line 1\n"));
    EXPECT_FALSE(cut.contains("line 120"));

    // A save that cannot be written says so and reveals nothing.
    AINewConfigController panel;
    AIChatView* view = panel.chatView();
    chat().append(std::make_shared<AIChatInfoModel>(answer));
    // The folder in this path was never created, so opening the file fails although the chooser
    // returned a name.
    AIChatView::setSaveChooser([&](const QString&, const QString&) { return folder.filePath("missing/answer.pdf"); });
    // Through the answer's "Save as" menu.
    for (int entry : {1, 0}) {
        view->press(0, Button::saveAs);
        ASSERT_TRUE(view->saveMenu());
        view->saveMenu()->actions().at(entry)->trigger();
        view->saveMenu()->hide();
    }
    EXPECT_EQ(messages, QStringList(2, "The file could not be saved."));
    // Still three: the placeholder from the reset and the two PDFs that succeeded. The two failed
    // saves have added neither a URL nor a count.
    EXPECT_EQ(revealed.size(), 3);
    EXPECT_EQ(saved, 3) << "a failed save is no save";
}

TEST_F(AIScreensTest, ACopyPutsTheAnswerOnTheClipboardAndSaysSoAboveTheButton)
{
    auto answer = std::make_shared<AIChatInfoModel>();
    answer->aiConfigType = AIConfigType::summarize;
    answer->infoType = AIChatInfoType::aiAnswer;
    answer->chatInfoState = AIChatInfoState::finished;
    answer->chatResult = "The short of it.";
    chat().append(answer);
    AIChatView view;
    view.resize(360, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const AIChatItemLayout layout = view.layoutOfRow(0);
    const auto copy = std::find_if(layout.buttons.cbegin(), layout.buttons.cend(),
                                   [](const AIChatItemLayout::Hit& hit) { return hit.button == Button::copy; });
    ASSERT_NE(copy, layout.buttons.cend());
    // The layout gives places relative to the row. Adding the row's top left corner turns them
    // into coordinates of the viewport, in which the notice is placed too.
    const QRectF button = copy->rect.translated(view.visualRect(view.model()->index(0, 0)).topLeft());

    view.press(0, Button::copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "The short of it.");
    auto* notice = qobject_cast<ComponentMessage*>(view.copyNotice());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->properties()->title, std::optional<QString>("Copy Successfully!"));
    EXPECT_EQ(notice->properties()->messageType, ComponentMessageType::text);
    EXPECT_EQ(notice->parentWidget(), view.viewport());
    const QRect shown = notice->geometry();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(view.viewport()->rect().contains(shown));
    EXPECT_FALSE(shown.intersects(button.toAlignedRect())) << "the button stays visible";
    // Centred on the button as far as the list's edges allow.
    EXPECT_LE(shown.left(), button.center().x());
    EXPECT_GE(shown.right(), button.center().x());
    // Close to an edge the notice is pushed inwards and cannot be centred, so the exact check
    // applies only when it touches neither side. The tolerance of 1.5 covers rounding to whole
    // pixels.
    if (shown.left() > 0 && shown.right() < view.viewport()->width() - 1) {
        EXPECT_NEAR(shown.center().x(), button.center().x(), 1.5);
    }
    // A second copy replaces the notice; it goes by itself after its two seconds.
    const QPointer<ComponentMessage> first = notice;
    view.press(0, Button::copy);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view.viewport()->findChildren<ComponentMessage*>().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.copyNotice() == nullptr; }, 4000));
}

TEST_F(AIScreensTest, AnIntroductionShowsItsLimitInTheAccentAndClosesWithHope)
{
    const QColor accent = ComponentLibrary::shared()->getComponentColorFromKey("colorPrimary/text");
    struct Case {
        AIConfigType type;
        QString title;
        QString limit;  // empty: nothing in the accent
    };
    const Case cases[] = {
        {AIConfigType::summarize, "Summarize function introduction:", "limit: 10M or less."},
        {AIConfigType::rewrite, "Rewrite function introduction:", "Character limit: Within 2,000 characters."},
        {AIConfigType::translate, "Translate function introduction:", "File size limit: 10M or less."},
        {AIConfigType::none, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        AIChatInfoModel intro;
        intro.aiConfigType = c.type;
        intro.infoType = AIChatInfoType::introduce;
        // The layout is computed without any view, from the entry, the width and the font. That
        // lets a test examine the text and formats without painting.
        const AIChatItemLayout layout = AIChatItemDelegate::layoutFor(intro, 320, QFont());
        EXPECT_TRUE(layout.shownText.startsWith(c.title.isEmpty() ? "Hope" : c.title)) << layout.shownText.toStdString();
        EXPECT_TRUE(layout.shownText.endsWith("\nHope it helps you!") || c.title.isEmpty());
        // An entry without a function has neither title nor limit, so the closing sentence is the
        // whole text and nothing is coloured.
        if (c.limit.isEmpty()) {
            EXPECT_EQ(layout.shownText, "Hope it helps you!");
            EXPECT_TRUE(layout.formats.isEmpty());
            continue;
        }
        ASSERT_EQ(layout.formats.size(), 1);
        const QTextLayout::FormatRange& range = layout.formats.first();
        // The range is used to cut the text, so its start and length must match the limit exactly;
        // a range off by one would show here.
        EXPECT_EQ(layout.shownText.mid(range.start, range.length), c.limit);
        EXPECT_EQ(range.format.foreground().color(), accent);
        EXPECT_TRUE(layout.bubble.contains(layout.text));
    }
}

// The chosen file's card has a gradient border from the theme's AI orange to its AI purple,
// drawn anew as the card is laid out.
TEST_F(AIScreensTest, TheFileCardHasAGradientBorder)
{
    // The colours come from the theme the app loads at launch.
    ComponentLibrary::shared()->parserExcel(QString());
    AINewConfigController panel;
    panel.resize(360, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.chooseAIFunction(AIConfigType::summarize);
    ZQNAIToolInputView* input = panel.inputView();
    ASSERT_TRUE(input->takeFile(document));
    input->refreshUIs();
    QWidget* card = input->fileCard();
    // The border is a widget laid over the card and is created after the card is shown, so both
    // are waited for before the picture is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->isVisible() && ZQViewFeedback::borderLayer(card); }));
    QWidget* border = ZQViewFeedback::borderLayer(card);
    EXPECT_TRUE(QTest::qWaitFor([&] { return border->geometry() == card->rect(); }));
    // Along the top edge the line is drawn in colours of the gradient, not in the card's fill.
    const QImage drawn = card->grab().toImage();
    const QColor orange = ComponentLibrary::shared()->getComponentColorFromKey("colorAi/gradient-orange");
    const QColor purple = ComponentLibrary::shared()->getComponentColorFromKey("colorAi/gradient-purple");
    // The middle of the top edge lies on the border line, the middle of the card on its fill; a
    // border that was not drawn would make the two equal.
    const QColor top = drawn.pixelColor(drawn.width() / 2, 0);
    const QColor inside = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_NE(top, inside);
    // Red and blue have to lie between the values of the two end colours, widened by 40 on each
    // side for smoothing at the edge. The exact mixture at this point is not fixed by the test.
    const auto between = [](int value, int a, int b) { return value >= std::min(a, b) - 40 && value <= std::max(a, b) + 40; };
    EXPECT_TRUE(between(top.red(), orange.red(), purple.red()) && between(top.blue(), orange.blue(), purple.blue()))
        << top.name().toStdString();
    // A wider card gets its border anew.
    panel.resize(480, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QWidget* now = ZQViewFeedback::borderLayer(card);
        return now && now->geometry() == card->rect();
    }));
}

// The tip's tool tiles take their tool's colour under the pointer, and not while a request runs.
TEST_F(AIScreensTest, TheTipsTilesLightUpUnderThePointer)
{
    const std::tuple<AIConfigType, QColor, QColor> colours[] = {
        {AIConfigType::summarize, QColor("#00D1DE"), QColor("#55F5FF")},
        {AIConfigType::rewrite, QColor("#F01C9B"), QColor("#FF69C3")},
        {AIConfigType::proofread, QColor("#6C1CF0"), QColor("#C29DFF")},
        {AIConfigType::translate, QColor("#F06500"), QColor("#FF984D")},
        {AIConfigType::deepThink, QColor("#2A63FF"), QColor("#2A63FF")},
    };
    for (const auto& [tool, light, dark] : colours) {
        // After the tool come three flags: under the pointer, enabled, and dark appearance. The
        // tool's colour appears only with the first two set; the last one chooses between its
        // light and dark values.
        EXPECT_EQ(AIChatItemDelegate::tileTextColor(tool, true, true, false), light) << int(tool);
        EXPECT_EQ(AIChatItemDelegate::tileTextColor(tool, true, true, true), dark) << int(tool);
        EXPECT_NE(AIChatItemDelegate::tileTextColor(tool, false, true, false), light) << int(tool);
        EXPECT_NE(AIChatItemDelegate::tileTextColor(tool, true, false, false), light) << "off while a request runs";
    }
    auto tip = std::make_shared<AIChatInfoModel>();
    tip->infoType = AIChatInfoType::defaultTip;
    chat().append(tip);
    AIChatView view;
    view.resize(360, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const AIChatItemLayout layout = view.layoutOfRow(0);
    const auto tile = std::find_if(layout.buttons.cbegin(), layout.buttons.cend(), [](const AIChatItemLayout::Hit& hit) {
        return hit.button == Button::tool && hit.tool == AIConfigType::rewrite;
    });
    ASSERT_NE(tile, layout.buttons.cend());
    // The tile's centre is relative to its row; with the row's top left corner added it becomes
    // the viewport position that a mouse event carries.
    const QPoint centre = (tile->rect.center() + view.visualRect(view.model()->index(0, 0)).topLeft()).toPoint();
    chat().setIsAILoading(false);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre), QPointF(view.viewport()->mapToGlobal(centre)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The event goes directly to the viewport, so the real pointer's position does not matter, and
    // it has been handled when the call returns.
    QApplication::sendEvent(view.viewport(), &move);
    // The hovered tile is the entry's id together with the tool, so the same tool in a second tip
    // would not light up as well.
    EXPECT_EQ(view.hoveredTile(), (std::pair{tip->chateModelID, AIConfigType::rewrite}));
    // The tile is drawn in the rewriting colour.
    const QImage drawn = view.viewport()->grab().toImage();
    const QColor rewrite = aiToolColor(AIConfigType::rewrite, ZQAppearance::isDarkMode());
    bool lit = false;
    const QRect tileRect = tile->rect.translated(view.visualRect(view.model()->index(0, 0)).topLeft()).toRect();
    // Looks for a single pixel near the tool's colour, since the exact place of a letter depends
    // on the font. The two-pixel margin keeps the tile's edge out, and the tolerance of 30 allows
    // for smoothed glyphs.
    for (int x = tileRect.left() + 2; x < tileRect.right() - 2 && !lit; ++x)
        for (int y = tileRect.top() + 2; y < tileRect.bottom() - 2 && !lit; ++y) {
            const QColor c = drawn.pixelColor(x, y);
            lit = std::abs(c.red() - rewrite.red()) < 30 && std::abs(c.green() - rewrite.green()) < 30
                  && std::abs(c.blue() - rewrite.blue()) < 30;
        }
    EXPECT_TRUE(lit);
    // Off the tiles nothing is lit.
    view.hoverAt(QPoint(1, 1));
    EXPECT_EQ(view.hoveredTile().second, AIConfigType::none);
}

TEST_F(AIScreensTest, TheTipAndTheListFollowTheDeepThinkSwitch)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // An empty function counts as off, so without a switch installed the deep-think function
        // stays hidden.
        setAIDeepThinkSwitch(on ? std::function<bool()>([] { return true; }) : std::function<bool()>());
        AINewConfigController panel;
        EXPECT_EQ(panel.functionList()->itemFor(AIConfigType::deepThink)->isVisibleTo(&panel), on);
        auto tip = std::make_shared<AIChatInfoModel>();
        tip->infoType = AIChatInfoType::defaultTip;
        const AIChatItemLayout layout = AIChatItemDelegate::layoutFor(*tip, 320, QFont());
        // The tip offers one tile for each available function: four without deep thinking, five
        // with it.
        EXPECT_EQ(layout.buttons.size(), on ? 5 : 4);
        panel.chooseAIFunction(AIConfigType::deepThink);
        EXPECT_EQ(chat().modelsArrM().size(), on ? 1 : 0) << "a hidden function cannot be chosen";
        chat().clearData();
    }
}

TEST_F(AIScreensTest, BubblesAreSizedToTheirText)
{
    constexpr int kWidth = 320;
    QList<AIChatItemLayout> layouts;
    // The first text fits in one line, the second needs more than one at a width of 320, so the
    // pair shows both the shrinking and the wrapping of a bubble.
    for (const char* text : {"Hi", "A longer question that wraps over more than one line of the panel's chat."}) {
        AIChatInfoModel user;
        user.aiConfigType = AIConfigType::rewrite;
        user.infoType = AIChatInfoType::userText;
        user.uploadContent = QString::fromUtf8(text);
        layouts.append(AIChatItemDelegate::layoutFor(user, kWidth, QFont()));
    }
    const AIChatItemLayout& shortOne = layouts[0];
    const AIChatItemLayout& longOne = layouts[1];
    EXPECT_LT(shortOne.bubble.width(), 80);
    EXPECT_GT(longOne.height, shortOne.height) << "the long text takes more lines";
    EXPECT_LE(longOne.bubble.right(), kWidth);
    EXPECT_GT(shortOne.bubble.left(), longOne.bubble.left()) << "both sit at the right edge";
    // User bubbles share their right edge and grow to the left, so a longer text moves the left
    // edge only.
    EXPECT_EQ(shortOne.bubble.right(), longOne.bubble.right());
    EXPECT_TRUE(longOne.bubble.contains(longOne.text));
}

}  // namespace

TEST_F(AIScreensTest, TheWindowsInputShowsOneLayoutPerFunction)
{
    AIInfoInputView input;
    input.resize(240, 200);
    input.show();
    struct Case {
        AIConfigType type;
        bool withFile;
        const char* text;
        // What shows: prompt, file buttons, text entry, languages, file card, counter; then Start.
        bool prompt, fileButtons, entry, languages, card, counter, start;
    };
    // The columns after the text follow the comment in Case. Translation without a file shows both
    // ways in, file buttons and text entry; once it has a file, the entry and counter give way to
    // the card. Start needs either a file or some text, depending on the function.
    const Case cases[] = {
        {AIConfigType::summarize, false, "", true, true, false, false, false, false, false},
        {AIConfigType::summarize, true, "", false, true, false, false, true, false, true},
        {AIConfigType::rewrite, false, "", true, false, true, false, false, true, false},
        {AIConfigType::proofread, false, "Some", false, false, true, false, false, true, true},
        {AIConfigType::deepThink, false, "Some", false, false, true, false, false, true, true},
        {AIConfigType::translate, false, "", true, true, true, true, false, true, false},
        {AIConfigType::translate, false, "Hallo", false, true, true, true, false, true, true},
        {AIConfigType::translate, true, "", false, true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(int(c.type)).arg(c.withFile).arg(c.text).toStdString());
        // One view is used for all cases, so the file and text of the case before are removed
        // before the function changes.
        input.filePath.clear();
        input.setText(QString());
        input.aiConfigType = c.type;
        if (c.withFile) {
            ASSERT_TRUE(input.takeFile(document));
        }
        input.setText(QString::fromUtf8(c.text));
        input.refreshUI();
        EXPECT_FALSE(input.emptyTipLabel()->isVisible());
        EXPECT_EQ(input.placeholderLabel()->isVisible(), c.prompt);
        EXPECT_EQ(input.chooseFileButtonView()->isVisible(), c.fileButtons);
        EXPECT_EQ(input.textView()->isVisible(), c.entry);
        EXPECT_EQ(input.translateConfigView()->isVisible(), c.languages);
        EXPECT_EQ(input.fileInfoView()->isVisible(), c.card);
        EXPECT_EQ(input.inputTextCountLabel()->isVisible(), c.counter);
        EXPECT_EQ(input.startButton()->isEnabled(), c.start);
        EXPECT_EQ(input.titleLabel()->text(), "#" + aiToolTitle(c.type));
        // The second argument asks for the light colour, so the title is expected in the light set
        // here.
        EXPECT_EQ(input.titleLabel()->palette().color(QPalette::WindowText), aiToolColor(c.type, false));
    }
    // A chosen file shows its name and size; the page count comes from a worker.
    EXPECT_EQ(input.fileNameLabel()->text(), "notes.pdf");
    EXPECT_FALSE(input.fileSizeLabel()->text().isEmpty());
    // Counting pages means opening the document, which happens off the GUI thread, so the label
    // fills in later than the name and size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return input.filePageCountLabel()->text() == "1 Page"; }));
    // Translation with a file ignores the typed text.
    input.setText("typed");
    // The file is taken while the input is set to translation, and the text typed just before must
    // be gone: one request translates either a file or a text.
    ASSERT_TRUE(input.takeFile(document));
    EXPECT_TRUE(input.text().isEmpty());
    // No function: only the prompt to choose one.
    input.aiConfigType = AIConfigType::none;
    input.refreshUI();
    EXPECT_TRUE(input.emptyTipLabel()->isVisible());
    EXPECT_FALSE(input.infoContendView()->isVisible());
    // The tip over the limits follows the function.
    for (const auto& [type, tip] : {std::pair{AIConfigType::none, "File size: 10M or less"},
                                    std::pair{AIConfigType::summarize, "File size: 10M or less"},
                                    std::pair{AIConfigType::proofread, "No more than 2000 characters."}})
        EXPECT_EQ(AIInfoInputView::limitTip(type), tip);
    input.aiConfigType = AIConfigType::rewrite;
    input.refreshUI();
    input.showLimitTip(true);
    ASSERT_NE(input.limitTipView(), nullptr);
    EXPECT_EQ(input.limitTipView()->text(), "No more than 2000 characters.");
    // Hiding the tip removes it, and the accessor gives null afterwards, so a caller must not keep
    // the pointer across this call.
    input.showLimitTip(false);
    EXPECT_EQ(input.limitTipView(), nullptr);
}

TEST_F(AIScreensTest, TheWindowsInputKeepsItsLimitsAndClearsWhatItSent)
{
    AIInfoInputView input;
    input.resize(240, 200);
    input.show();
    input.aiConfigType = AIConfigType::rewrite;
    input.refreshUI();
    const QColor normal = input.inputTextCountLabel()->palette().color(QPalette::WindowText);
    QApplication::clipboard()->setText(QString(2500, QLatin1Char('a')));
    input.textView()->paste();
    EXPECT_EQ(input.text().size(), 2000);
    EXPECT_EQ(input.inputTextCountLabel()->text(), "2000/2000");
    EXPECT_EQ(input.inputTextCountLabel()->palette().color(QPalette::WindowText), ZQAppearance::ZQColor_Status_Err());
    input.setText("abc");
    EXPECT_EQ(input.inputTextCountLabel()->palette().color(QPalette::WindowText), normal);
    EXPECT_TRUE(input.stringClearButton()->isVisible());
    input.clearInputStringAction();
    EXPECT_TRUE(input.text().isEmpty());
    EXPECT_FALSE(input.stringClearButton()->isVisible());

    // Files: 10 MB is taken, a byte more or a non-PDF leaves no file and shows the tip.
    input.aiConfigType = AIConfigType::summarize;
    struct FileCase {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    const FileCase files[] = {{"ten.pdf", pdfBytes(10485760), true},
                              {"over.pdf", pdfBytes(10485761), false},
                              {"text.pdf", "just text", false}};
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.name);
        // A valid file is chosen first, so a refusal can be seen to take it away: the expected
        // path is empty, and the old choice is not kept.
        ASSERT_TRUE(input.takeFile(document));
        const QString path = writeFile(c.name, c.bytes);
        EXPECT_EQ(input.takeFile(path), c.taken);
        EXPECT_EQ(input.filePath, c.taken ? path : QString());
        EXPECT_EQ(input.fileSizeTipLabel()->isVisible(), !c.taken);
    }
    QTest::mouseClick(&input, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(input.fileSizeTipLabel()->isVisible()) << "a click in the panel hides the tip";
    // The remove button acts for summary and translation only.
    ASSERT_TRUE(input.takeFile(document));
    // With rewriting set, the remove action leaves the file in place although one is stored; after
    // the switch to summarize the same call clears it.
    input.aiConfigType = AIConfigType::rewrite;
    input.removeChooseFile();
    EXPECT_EQ(input.filePath, document);
    input.aiConfigType = AIConfigType::summarize;
    input.removeChooseFile();
    EXPECT_TRUE(input.filePath.isEmpty());

    // The file buttons follow the current document and the running request.
    struct ButtonCase {
        QString current;
        bool loading;
        bool currentFile, choose;
    };
    // A running request turns both buttons off. Otherwise choosing a file is always possible,
    // while using the current document needs one to be open.
    for (const ButtonCase& c : {ButtonCase{QString(), false, false, true}, ButtonCase{document, false, true, true},
                                ButtonCase{document, true, false, false}}) {
        chat().setCurrentFilePath(c.current);
        chat().setIsAILoading(c.loading);
        input.refreshUI();
        EXPECT_EQ(input.chooseCurFileButton()->isEnabled(), c.currentFile);
        EXPECT_EQ(input.chooseFileButton()->isEnabled(), c.choose);
    }
    chat().setIsAILoading(false);
    bool asked = false;
    input.didChooseCurFileHandle = [&](AIInfoInputView*) { asked = true; };
    // The current document is still the one set in the last round of the loop above, so the action
    // takes that path and also tells the owner.
    input.chooseCurFileAction();
    EXPECT_TRUE(asked);
    EXPECT_EQ(input.filePath, document);

    // Languages: 26 and 25 entries; the swap takes "Automatic" along; a new set-up resets them.
    EXPECT_EQ(input.fromLanguageMenu()->actions().size(), 26);
    EXPECT_EQ(input.toLanguageMenu()->actions().size(), 25);
    EXPECT_EQ(input.toLanguageMenu()->actions().last()->data().toInt(), 3024);
    // The target menu lacks "Automatic", so its index 8 is the ninth language after it, German.
    input.toLanguageMenu()->actions().at(8)->trigger();
    EXPECT_EQ(input.toLanguage, "German");
    input.languageChangeAction();
    EXPECT_EQ(input.fromLanguage, "German");
    // The swap puts "Automatic" on the target side, where the menu does not offer it. Setting up
    // the menus again returns to "Automatic" and "English".
    EXPECT_EQ(input.toLanguage, "Automatic");
    input.configLanguageMenus();
    EXPECT_EQ(input.fromLanguage, "Automatic");
    EXPECT_EQ(input.toLanguage, "English");

    // Start: without network, or without an owner, the input stays; a start clears what it used.
    input.aiConfigType = AIConfigType::translate;
    ASSERT_TRUE(input.takeFile(document));
    orlo::test::setNetworkReachability(false);
    int started = 0;
    // This handler must not run while the network is off. If it did, the count would be two at the
    // end and not one.
    input.startAIHandle = [&](AIInfoInputView* view) {
        ++started;
        EXPECT_EQ(view->filePath, document) << "the owner reads the input during the call";
    };
    input.startAIAction();
    EXPECT_EQ(messages, QStringList{"Please make sure your internet connection is available."});
    EXPECT_EQ(input.filePath, document);
    orlo::test::setNetworkReachability(true);
    // Without an owner nobody would read the input, so a start must not clear it either; the file
    // is still there afterwards.
    input.startAIHandle = nullptr;
    input.startAIAction();
    EXPECT_EQ(input.filePath, document);
    input.startAIHandle = [&](AIInfoInputView*) { ++started; };
    // The input is cleared only after the owner's handler has been called, since the handler reads
    // file and text from the view.
    input.startAIAction();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(input.filePath.isEmpty());
    EXPECT_TRUE(input.text().isEmpty());
}

TEST_F(AIScreensTest, TheWindowsRowFlowsItsButtonsAndReportsTheirFunction)
{
    AITypeItemChooseView row;
    double published = 0;
    // The row reports a change of its height through this callback, and the window uses such
    // heights for stacking; the published value must equal the one the row gives when asked.
    row.frameCallback = [&] { published = row.viewHeight(); };
    struct Case {
        int width;
        bool deepThink;
        int rows;
        double height;
    };
    // One row is 30 high and each further one adds 26: four rows give 30 + 3 × 26 = 108 and five
    // give 134. At a width of 60 no two buttons fit beside each other, so the number of rows
    // equals the number of visible buttons.
    const Case cases[] = {{1000, true, 1, 30}, {1000, false, 1, 30}, {60, false, 4, 108}, {60, true, 5, 134}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.width).arg(c.deepThink).toStdString());
        setAIDeepThinkSwitch([&c] { return c.deepThink; });
        row.resize(c.width, 200);
        row.layoutButtons();
        EXPECT_EQ(row.rowCount(), c.rows);
        EXPECT_DOUBLE_EQ(row.viewHeight(), c.height);
        EXPECT_DOUBLE_EQ(published, c.height);
        QPushButton* last = row.buttonFor(c.deepThink ? AIConfigType::deepThink : AIConfigType::translate);
        EXPECT_EQ(row.buttonFor(AIConfigType::deepThink)->isVisibleTo(&row), c.deepThink);
        EXPECT_EQ(row.closeButton()->geometry().center().y(), last->geometry().center().y());
        // The close button keeps 15 from the right edge for its left side, x = 985 at a width of
        // 1000, and stands level with the last visible button whatever row that is in.
        EXPECT_EQ(row.closeButton()->x(), c.width - 15);
    }
    // Narrowing until the last button no longer fits moves it alone to a second row.
    setAIDeepThinkSwitch([] { return false; });
    row.resize(1000, 60);
    row.layoutButtons();
    QPushButton* translate = row.buttonFor(AIConfigType::translate);
    // The width ends just before the right edge of the last button, so that one no longer fits
    // while all those before it do.
    row.resize(translate->geometry().right() - 2, 60);
    row.layoutButtons();
    EXPECT_EQ(row.rowCount(), 2);
    EXPECT_EQ(translate->x(), 0);
    EXPECT_EQ(row.buttonFor(AIConfigType::proofread)->y(), 0);

    QList<AIConfigType> chosen;
    int cleared = 0;
    row.chooseTypeHandle = [&](AITypeItemChooseView*, AIConfigType type) { chosen.append(type); };
    row.clearHandle = [&](AITypeItemChooseView*) { ++cleared; };
    setAIDeepThinkSwitch([] { return true; });
    row.layoutButtons();
    row.buttonFor(AIConfigType::deepThink)->click();
    row.buttonFor(AIConfigType::summarize)->click();
    row.closeButton()->click();
    EXPECT_EQ(chosen, (QList<AIConfigType>{AIConfigType::deepThink, AIConfigType::summarize}));
    EXPECT_EQ(cleared, 1);
    // The row itself is none of its buttons, so it stands for an unknown sender, which must give
    // no function.
    EXPECT_EQ(row.typeOfSender(&row), AIConfigType::none);

    // While a request runs every button is off, hovering changes nothing and the close button has
    // no tip.
    row.show();
    chat().setIsAILoading(true);
    row.updateButtonsEnabled();
    QPushButton* rewrite = row.buttonFor(AIConfigType::rewrite);
    for (AIConfigType type : {AIConfigType::summarize, AIConfigType::rewrite, AIConfigType::proofread,
                              AIConfigType::translate, AIConfigType::deepThink})
        EXPECT_FALSE(row.buttonFor(type)->isEnabled());
    EXPECT_FALSE(row.closeButton()->isEnabled());
    // The highlight is made through the style sheet, so comparing sheets shows whether hovering
    // had an effect.
    const QString normal = rewrite->styleSheet();
    QEvent enter(QEvent::Enter);
    // Enter events are sent by hand, which makes the check independent of the real pointer; a
    // disabled button has to ignore the highlight and the close button must not open its tip.
    QApplication::sendEvent(rewrite, &enter);
    EXPECT_EQ(rewrite->styleSheet(), normal);
    QApplication::sendEvent(row.closeButton(), &enter);
    EXPECT_EQ(row.closeTip(), nullptr);
    chat().setIsAILoading(false);
    row.updateButtonsEnabled();
    QApplication::sendEvent(rewrite, &enter);
    EXPECT_NE(rewrite->styleSheet(), normal) << "an enabled button lights up";
    QApplication::sendEvent(row.closeButton(), &enter);
    ASSERT_NE(row.closeTip(), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row.closeButton(), &leave);
    EXPECT_EQ(row.closeTip(), nullptr);
}

// A function started in the window is recorded under its opener's label, one event a start;
// without a label nothing is recorded.
TEST_F(AIScreensTest, TheWindowRecordsStartedFunctionsUnderItsOpenersLabel)
{
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    // The last case starts the same function as the first but has no label, so only the label can
    // account for the missing event.
    const struct {
        AIConfigType type;
        const char* label;
        const char* action;  // none recorded when empty
    } cases[] = {
        {AIConfigType::rewrite, "AITools_Tbr", "Rewrite"},
        {AIConfigType::proofread, "AITools_Tbr", "Proofread"},
        {AIConfigType::rewrite, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        chat().clearData();
        window->eventLabel = QString::fromLatin1(c.label);
        window->showAITypeChooseView(c.type, QStringLiteral("Teh words."));
        // Cleared after the window has opened and before the start, so the list compared below
        // contains what the start itself recorded and nothing from opening.
        ZQEventManager::shared().clearEvents();
        window->inputView()->startAIAction();
        // The start may pass through the event loop before an entry appears. Without this wait the
        // empty conversation would count as idle and the events would be read too early.
        ASSERT_TRUE(QTest::qWaitFor([] { return !chat().modelsArrM().isEmpty(); }, 5000)) << "started";
        ASSERT_TRUE(waitUntilIdle());
        const QList<ZQEventManager::Event> expected =
            *c.action ? QList<ZQEventManager::Event>{{c.label, "AITools", c.action, 2}} : QList<ZQEventManager::Event>{};
        EXPECT_EQ(ZQEventManager::shared().events(), expected);
    }
    // The window is shared by all tests, so the label has to be taken off again or later starts
    // would be recorded under it.
    window->eventLabel.clear();
    window->close();
}

TEST_F(AIScreensTest, TheWindowStacksItsViewsAndFollowsTheInputsHeight)
{
    // Function, height of the text and resulting height of the input. A text of 100 in rewriting
    // gives 172, and the text of 900 is stopped at the cap of 500.
    for (const auto& [type, text, height] :
         {std::tuple{AIConfigType::none, 40.0, 86}, std::tuple{AIConfigType::summarize, 40.0, 136},
          std::tuple{AIConfigType::translate, 40.0, 165}, std::tuple{AIConfigType::rewrite, 100.0, 172},
          std::tuple{AIConfigType::deepThink, 900.0, 500}})
        EXPECT_EQ(AINewConfigWindowController::inputHeightFor(type, text), height) << int(type);

    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    window->resize(AINewConfigWindowController::kWidth, 700);
    window->showAITypeChooseView(AIConfigType::rewrite, "Selected words");
    AIInfoInputView* input = window->inputView();
    EXPECT_EQ(input->aiConfigType, AIConfigType::rewrite);
    EXPECT_EQ(input->text(), "Selected words");
    // Checks the stack from the bottom up: input, a gap of 8, the row, a gap of 8, then the list
    // up to a fixed top of 66. Whatever the input gains in height, the list has to give up.
    const auto checkStack = [window] {
        const int height = window->contendBox()->height();
        const QRect in = window->inputView()->geometry();
        const QRect row = window->typeItemView()->geometry();
        const QRect list = window->chatView()->geometry();
        EXPECT_EQ(window->headerView()->geometry(), QRect(0, 0, window->contendBox()->width(), 40));
        EXPECT_EQ(in.x(), 13);
        EXPECT_EQ(in.width(), 240);
        // QRect::bottom() is the last row inside the rectangle, one less than its lower edge,
        // hence the + 1 wherever edges are compared.
        EXPECT_EQ(in.bottom() + 1, height - 17);
        EXPECT_EQ(in.height(), AINewConfigWindowController::inputHeightFor(window->inputView()->aiConfigType,
                                                                           window->inputStringHeight()));
        EXPECT_EQ(row.bottom() + 1, in.top() - 8);
        EXPECT_EQ(row.height(), int(window->typeItemView()->viewHeight()));
        EXPECT_EQ(list.top(), 66);
        EXPECT_EQ(list.bottom() + 1, row.top() - 8);
    };
    checkStack();
    const int shortInput = input->height();
    // A long text makes the input taller and the chat shorter, up to the cap.
    input->setText(QString(1500, QLatin1Char('w')).replace(QRegularExpression("(w{9})"), "\\1 "));
    EXPECT_GT(input->height(), shortInput);
    EXPECT_EQ(input->height(), 500);
    checkStack();
    // A translation with a file counts as a short text.
    window->chooseAIFunctionWithType(AIConfigType::translate);
    ASSERT_TRUE(input->takeFile(document));
    // The long text from before would need 500; with a file it no longer counts, and the input
    // returns to the height that translation has for a short text.
    EXPECT_EQ(input->height(), 165);
    checkStack();
    // Showing the window again resets the languages.
    input->languageChangeAction();
    window->showWindow();
    EXPECT_EQ(input->fromLanguage, "Automatic");

    // The row's close button asks first and does nothing without messages.
    int asked = 0;
    // Replaces the fixture's confirmer with one that counts. It refers to a local variable, so it
    // is removed before the test ends.
    AINewConfigWindowController::setClearConfirmer([&] {
        ++asked;
        return true;
    });
    window->showClearSessionAlert();
    EXPECT_EQ(asked, 0);
    AINewConfigController panel;
    // The panel's introduction is the one entry in the conversation, which is enough for the
    // window's close button to ask.
    panel.chooseAIFunction(AIConfigType::rewrite);
    window->typeItemView()->closeButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return chat().modelsArrM().isEmpty(); }));
    EXPECT_EQ(panel.chatView()->model()->rowCount(), 0);
    AINewConfigWindowController::setClearConfirmer(nullptr);
    window->close();
}

TEST_F(AIScreensTest, ATranslatedTextIsTranslatedAgainWithTheLanguagesOfItsMenus)
{
    // Sends a text translation through the runner before any view exists; the list created
    // afterwards has to build the item from the finished entry.
    AIChatRunner::send({AIConfigType::translate, "Hello", {}, "Automatic", "English", true});
    ASSERT_TRUE(waitUntilIdle());
    AIChatView view;
    view.resize(360, 600);
    view.show();
    const int row = int(chat().modelsArrM().size()) - 1;
    const AIChatInfoModelRef answer = chat().modelsArrM().last();
    AIChatTranslateResultItem* item = view.translateItem(row);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->content(), AIChatTranslateResultItem::Content::resultText);
    EXPECT_EQ(item->resultLabel->text(), "Hallo");
    // The pair is read anew at each use, so the same lambda shows the labels before and after
    // every choice.
    const auto shown = [&] { return std::pair{item->fromLanguageLabel->text(), item->toLanguageLabel->text()}; };
    EXPECT_EQ(shown(), (std::pair<QString, QString>{"Automatic", "English"}));
    // The target menu lists the 25 languages; a choice shows at once.
    item->toLanguageBtn->click();
    QMenu* targets = item->toLanguageMenu();
    ASSERT_EQ(targets->actions().size(), 25);
    EXPECT_EQ(targets->actions().first()->data().toInt(), 3000);
    // Index 8 of the target menu is German. The source menu has "Automatic" in front, so its index
    // 1 is English.
    targets->actions().at(8)->trigger();
    targets->hide();
    item->fromLanguageBtn->click();
    QMenu* sources = item->fromLanguageMenu();
    ASSERT_EQ(sources->actions().size(), 26);
    EXPECT_EQ(sources->actions().first()->data().toInt(), 1000);
    sources->actions().at(1)->trigger();
    sources->hide();
    EXPECT_EQ(shown(), (std::pair<QString, QString>{"English", "German"}));
    item->languageChangeBtn->click();
    EXPECT_EQ(shown(), (std::pair<QString, QString>{"German", "English"}));
    // The choices live in the item until Redo is pressed, so the entry still says in which
    // languages its text was translated.
    EXPECT_EQ(answer->translateFromLanguage, "Automatic") << "the menus alone change nothing";

    // Redo sends the chosen languages, as codes.
    server.clearRequests();
    // The list only reports Redo; its owner decides what happens. This view stands alone, so the
    // test supplies the handler and passes the entry to the runner.
    view.redoHandle = [](AIChatView*, const AIChatInfoModelRef& model) { AIChatRunner::redo(model); };
    item->reWriteBtn->click();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(transcript().last(), "4/4/3 Hallo");
    const QList<orlotest::HttpRequestRecord> sent = server.requestsTo(Manager::kTextTransPath);
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    EXPECT_EQ(body.value("from").toString(), "de");
    EXPECT_EQ(body.value("to").toString(), "en");
    // Redo writes the chosen languages into the pressed answer, and the new answer carries them
    // too, so a second Redo would begin from the same pair.
    EXPECT_EQ(answer->translateFromLanguage, "German");
    EXPECT_EQ(chat().modelsArrM().last()->translateToLanguage, "English");

    // Copy goes through the list: the text on the clipboard, the notice above the button.
    item->resultCopyBtn->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Hallo");
    ASSERT_NE(view.copyNotice(), nullptr);
    EXPECT_EQ(view.copyNotice()->parentWidget(), view.viewport());
}

// The colour pass follows the appearance: the hashtag and the language fields in the item's
// own colours, light and dark.
TEST_F(AIScreensTest, TheTranslationItemsColoursFollowTheAppearance)
{
    AIChatTranslateResultItem item;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        // Fixes the appearance for the whole app, so the result does not depend on the system's
        // setting; the last line of the test lifts it again for the tests that follow.
        ComponentAppearance::setApplicationAppearance(dark);
        item.updateUIThemeColor();
        // The item's colours are searched for in the style sheet with their alpha, so (0xF0, 0x65,
        // 0x00) is found as "#fff06500". The item keeps its old colours until updateUIThemeColor()
        // runs.
        EXPECT_TRUE(item.configTypeTitleLabel->styleSheet().contains(
            (dark ? QColor(0xFF, 0x98, 0x4D) : QColor(0xF0, 0x65, 0x00)).name(QColor::HexArgb)));
        EXPECT_TRUE(item.fromLanguageView->styleSheet().contains(
            (dark ? QColor(0x6E, 0x6D, 0x70) : QColor(0xEC, 0xF2, 0xFE)).name(QColor::HexArgb)));
    }
    ComponentAppearance::setApplicationAppearance(std::nullopt);
}

TEST_F(AIScreensTest, TheTranslationTipShowsItsCountPlainAndItsButtonsOnlyReport)
{
    // The tip is one shared window that other tests use as well, so the handler they may have left
    // is removed first.
    AITranslateTipWindowController& tip = AITranslateTipWindowController::currentWC();
    tip.actionHandle = nullptr;
    // The count is read when the window is shown, so it has to be set before; a value set later
    // appears at the next showWindow().
    tip.totalChart = 12345;
    tip.showWindow();
    EXPECT_EQ(tip.charactersLabel->text(), "(Total 12345 characters)") << "no group separator";
    EXPECT_EQ(tip.cancelBtn->text(), "Cancel");
    EXPECT_EQ(tip.confirmBtn->text(), "Translate");
    EXPECT_TRUE(tip.confirmBtn->isEnabled());
    tip.cancelBtn->click();
    tip.confirmBtn->click();
    EXPECT_TRUE(tip.window()->isVisible()) << "without a handler the buttons do nothing";

    QList<bool> answers;
    // The handler gets true for Translate and false for Cancel, and the list records the order of
    // the clicks. The window stays open after both, so closing it is the handler's task.
    tip.actionHandle = [&](AITranslateTipWindowController*, bool translate) { answers.append(translate); };
    tip.confirmBtn->click();
    tip.cancelBtn->click();
    EXPECT_EQ(answers, (QList<bool>{true, false}));
    EXPECT_TRUE(tip.window()->isVisible()) << "the handler decides";
    tip.totalChart = 7;
    tip.showWindow();
    EXPECT_EQ(tip.charactersLabel->text(), "(Total 7 characters)") << "a later show has the later count";
    // The handler refers to the local list, and the shared tip outlives this test, so it has to be
    // taken off before the list goes.
    tip.actionHandle = nullptr;
    tip.window()->close();
}
