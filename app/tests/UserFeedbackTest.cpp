// The feedback window against a loopback server (what it sends and shows), its attachment
// rules, the diagnostic log and the rating schedule.

#include "userfeedback/AppRatingManager.h"
#include "userfeedback/ZQDiagnosticLog.h"
#include "userfeedback/ZQEmailSubWindowController.h"
#include "userfeedback/ZQFunctionGuide.h"
#include "userfeedback/ZQGuideInfo.h"
#include "userfeedback/ZQRateWindowController.h"
#include "userfeedback/ZQUserFeedbackViews.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"

#include "account/NetworkChecker.h"
#include "shell/ZQOCLanguage.h"
#include "shell/ZQServerConfig.h"
#include "support/LoopbackHttpServer.h"
#include "widgets/CustomAlertView.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/SettingsStore.h"
#include "tools/ZQTools.h"
#include "support/TestNetworkState.h"
#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Joined to the server's base URL, this gives the address expected from feedbackURL() and the one
// quoted in the message of a failed transfer.
const QString kPath = QStringLiteral("//api/feedback/feedback");

// Gives the path back so that a call can stand where a path is wanted; an empty string means the
// file could not be opened. An existing file is emptied first, which lets the submission loop
// write the same names again for each row.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// Sets the length without writing the content, since resize() fills the new part with zeros. This
// keeps files at the 20 MiB limit cheap to make.
QString writeSized(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

// Collects the text of every toast object below the window, whether it is visible or not. A toast
// left from an earlier step would be counted too, which is why SetUp() deletes them.
QStringList toasts(ZQUserFeekbackWindowController& controller)
{
    QStringList texts;
    for (CustomAlertView* toast : controller.window()->findChildren<CustomAlertView*>())
        texts << toast->label()->text();
    return texts;
}

// The server and the folder are new for each test, but the feedback controller is one shared
// object that carries its state from test to test. SetUp() therefore brings it to a known state. A
// submission goes from the confirm action to the loopback server, and its result comes back
// through submissionEnded into "ended".
class FeedbackTest : public ::testing::Test {
protected:
    // Must bear being run more than once on the same fixture, as the submission table calls it
    // again for each row.
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(folder.isValid());
        // Has to be written again each time, because one test points this setting at a host that
        // does not exist.
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, server.baseUrl());
        orlo::test::setNetworkReachability(true);
        // By default no log file is made, so a test that wants one attached must install its own
        // maker.
        controller().logFileMaker = [] { return std::optional<QString>(); };
        controller().submissionEnded = [this](const ResultWrapper& result) { ended = result; };
        ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Feedback"), std::nullopt);
        controller().listHeaderItemView()->checkButton->setChecked(false);
        // Deleted at once rather than with deleteLater(), so that toasts() starts from an empty
        // list. findChildren() returns a separate list, which the deletions do not change.
        for (CustomAlertView* toast : controller().window()->findChildren<CustomAlertView*>())
            delete toast;
    }
    void TearDown() override
    {
        orlo::test::setNetworkReachability(std::nullopt);
        // The callback holds a pointer to this fixture, while the controller outlives it. A result
        // arriving later would otherwise write into a destroyed object.
        controller().submissionEnded = nullptr;
        controller().window()->hide();
    }

    // Being static, it can also be called from the lambdas without captures that wait for the
    // window to close.
    static ZQUserFeekbackWindowController& controller() { return ZQUserFeekbackWindowController::shared(); }
    QString file(const QString& name, const QByteArray& bytes) { return writeFile(folder.filePath(name), bytes); }
    // Names and contents carry the index, a0.txt holding "attachment 0" and so on, so the upload
    // checks can tell both the order and the right content of each part.
    QStringList files(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << file(QStringLiteral("a%1.txt").arg(i), "attachment " + QByteArray::number(i));
        return paths;
    }
    bool submitAndWait()
    {
        // Emptied before the action starts, so that an outcome of an earlier submission cannot end
        // the wait. qWaitFor() runs the event loop meanwhile, and false means nothing came within
        // 10 seconds.
        ended.reset();
        controller().comfirmButtonAction();
        return QTest::qWaitFor([this] { return ended.has_value(); }, 10000);
    }

    orlotest::LoopbackHttpServer server;
    QTemporaryDir folder;
    std::optional<ResultWrapper> ended;
};

// One row of the submission table: first the state and the input, then the server's answer, then
// what must be seen.
struct SubmissionCase {
    const char* name;
    bool network;
    QString email;
    QString description;
    int attachments;
    bool withLog;
    orlotest::HttpAnswer answer;
    // What the window shows: a toast, an e-mail tip or the description's tip.
    QString toast;
    // An empty text means the tip must be hidden, not that it is shown without words.
    QString emailTip;
    bool descriptionTip;
    // Tells whether a request reaches the server at all. "success" is the outcome of that request,
    // and stays false in the rows where nothing is sent.
    bool sent;
    bool success;
};

// Each row is taken through opening, filling in, confirming and checking the window; the rows that
// send also have their request and the form's state afterwards checked.
TEST_F(FeedbackTest, SubmissionsSendTheFormAndTellTheOutcome)
{
    const QByteArray ok = R"({"code":200,"message":"ok"})";
    const QString thanks =
        QStringLiteral("Thank you for your feedback! Customer service will feedback to your email within 1 working day");
    const SubmissionCase cases[] = {
        {"no network", false, "a@b.de", "text", 1, false, orlotest::HttpAnswer::json(ok),
         "Please make sure your internet connection is available.", "", false, false, false},
        {"empty e-mail", true, "", "text", 1, false, orlotest::HttpAnswer::json(ok), "", "Please enter your email", false,
         false, false},
        {"invalid e-mail", true, "a@b.c", "text", 1, false, orlotest::HttpAnswer::json(ok), "", "Please enter valid email",
         false, false, false},
        {"empty description", true, "a@b.de", "", 1, false, orlotest::HttpAnswer::json(ok), "", "", true, false, false},
        {"success without log", true, "Some.One+x@Example.COM", "It crashed", 2, false, orlotest::HttpAnswer::json(ok),
         thanks, "", false, true, true},
        {"ten files and the log", true, "a@b.de", "Ten", 10, true, orlotest::HttpAnswer::json(ok), thanks, "", false, true,
         true},
        {"server refuses", true, "a@b.de", "text", 1, true,
         orlotest::HttpAnswer::json(R"({"code":4001,"message":"Too many requests"})"), "Too many requests", "", false, true,
         false},
        {"code 501", true, "a@b.de", "text", 0, false, orlotest::HttpAnswer::json(R"({"code":501,"message":"x"})"), "501",
         "", false, true, false},
        {"code as text", true, "a@b.de", "text", 0, false, orlotest::HttpAnswer::json(R"({"code":"200"})"),
         "unknown error", "", false, true, false},
        {"HTTP failure", true, "a@b.de", "text", 0, false, orlotest::HttpAnswer(500, "application/json", "{}"),
         "Your feedback could not be sent: Error transferring " + server.baseUrl() + kPath +
             " - server replied: Internal Server Error",
         "", false, true, false},
    };
    for (const SubmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp() once per test, so the loop calls it by hand to give each row
        // a window without old toasts, log setting or address.
        SetUp();
        // Without this the count of exactly one request further down would include those of
        // earlier rows.
        server.clearRequests();
        server.answerAll(c.answer);
        // Must follow SetUp(), which switches the network on again.
        orlo::test::setNetworkReachability(c.network);
        const QStringList attached = files(c.attachments);
        ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Report a Bug"), std::nullopt, attached);
        // Written anew for each row, since a successful row that sends the log also removes the
        // file.
        const QString log = file(QStringLiteral("Log.txt"), "log line\n");
        controller().logFileMaker = [log] { return std::optional<QString>(log); };
        controller().listHeaderItemView()->checkButton->setChecked(c.withLog);
        controller().emailItemView()->textfiled->setText(c.email);
        controller().despItemView()->textView->setPlainText(c.description);
        if (c.sent) {
            ASSERT_TRUE(submitAndWait());
            EXPECT_EQ(ended->success, c.success);
        } else {
            controller().comfirmButtonAction();
            // No outcome is awaited for a row that must not send. The pause gives a request sent
            // by mistake time to reach the server before the list of requests is checked.
            QTest::qWait(100);
        }
        // The whole list is compared, so a second toast is a failure just as a missing one is.
        EXPECT_EQ(toasts(controller()), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        // isVisibleTo() asks whether the label would show if the window did, so the answer does
        // not depend on the window itself being open at that moment.
        EXPECT_EQ(controller().emailItemView()->tipLabel->isVisibleTo(controller().window()), !c.emailTip.isEmpty());
        if (!c.emailTip.isEmpty()) {
            EXPECT_EQ(controller().emailItemView()->tipLabel->text(), c.emailTip);
        }
        EXPECT_EQ(controller().despItemView()->tipLabel->isVisibleTo(controller().window()), c.descriptionTip);
        // Holds after every outcome, refused input and failed requests included, so the user can
        // try again.
        EXPECT_TRUE(controller().comfirmButton()->isEnabled());
        if (!c.sent) {
            EXPECT_TRUE(server.requests().isEmpty());
            continue;
        }
        // An assertion that stops the test, because first() on an empty list is not allowed.
        ASSERT_EQ(server.requests().size(), 1);
        const orlotest::HttpRequestRecord& request = server.requests().first();
        // The address keeps its two slashes; Qt's HTTP client sends the path with one.
        EXPECT_EQ(controller().feedbackURL()->toString(), server.baseUrl() + kPath);
        EXPECT_EQ(request.path, "/api/feedback/feedback");
        // value(0) gives an empty part when the field is missing, so the comparison fails instead
        // of reading past the end of the list.
        EXPECT_EQ(request.formParts("email").value(0).body, c.email.toUtf8());
        EXPECT_EQ(request.formParts("content").value(0).body, c.description.toUtf8());
        // Just the start is compared: the type key, a semicolon and the program name. What follows
        // is left open.
        EXPECT_TRUE(request.formParts("title").value(0).body.startsWith("Report a Bug;OrloPDF - "));
        // The field must be there exactly once; its value is not compared.
        EXPECT_EQ(request.formParts("unique_sn").size(), 1);
        const QList<orlotest::HttpFormPart> sentFiles = request.formParts("files[]");
        // The log comes on top of the attachments: ten files with the log make eleven parts, so
        // the log does not use up one of the ten places.
        ASSERT_EQ(sentFiles.size(), c.attachments + (c.withLog ? 1 : 0));
        for (int i = 0; i < c.attachments; ++i) {
            EXPECT_EQ(sentFiles.at(i).fileName, QByteArray("a") + QByteArray::number(i) + ".txt");
            EXPECT_EQ(sentFiles.at(i).body, "attachment " + QByteArray::number(i));
            EXPECT_EQ(sentFiles.at(i).contentType, "application/octet-stream");
        }
        // The log follows the user's own files, which keeps the indexes in the loop above valid.
        if (c.withLog) {
            EXPECT_EQ(sentFiles.last().fileName, "Log.txt");
            EXPECT_EQ(sentFiles.last().body, "log line\n");
        }
        if (c.success) {
            // The form is emptied and the window goes; a log file sent is removed.
            EXPECT_TRUE(QTest::qWaitFor([] { return !controller().window()->isVisible(); }, 4000));
            EXPECT_TRUE(controller().filePaths().isEmpty());
            EXPECT_TRUE(controller().despItemView()->textView->toPlainText().isEmpty());
            // True both ways: a log that was sent is gone, and one that was made but not chosen is
            // still on disk.
            EXPECT_EQ(QFile::exists(log), !c.withLog);
            EXPECT_FALSE(controller().logPath());
        } else {
            // After a failure the attachments and the log path stay, so that confirming again can
            // send the same form.
            EXPECT_EQ(controller().filePaths(), attached);
            EXPECT_EQ(controller().logPath().has_value(), c.withLog);
        }
    }
}

// The network is said to be up but the server's name does not resolve (offline with a stale
// network state): the user is told, with the reason, and keeps what was typed.
TEST_F(FeedbackTest, AServerThatCannotBeFoundIsSaidAndTheFormStays)
{
    // Names under .invalid are reserved and never resolve, so the lookup fails on any machine.
    // This replaces the loopback address written by SetUp().
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kMemberBaseKey, QStringLiteral("https://nonexistent.invalid"));
    controller().emailItemView()->textfiled->setText(QStringLiteral("a@b.de"));
    controller().despItemView()->textView->setPlainText(QStringLiteral("It crashed"));
    ASSERT_TRUE(submitAndWait());
    EXPECT_FALSE(ended->success);
    const QStringList shown = toasts(controller());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Your feedback could not be sent: ")) << shown[0].toStdString();
    // The reason behind the fixed opening words must name the host, so the user can see which
    // server was not found.
    EXPECT_TRUE(shown[0].contains("nonexistent.invalid")) << shown[0].toStdString();
    EXPECT_EQ(controller().despItemView()->textView->toPlainText(), "It crashed");
    EXPECT_TRUE(controller().comfirmButton()->isEnabled());
}

// An attachment that disappears between listing and sending is skipped; the submission goes on and
// the others keep their order.
TEST_F(FeedbackTest, AFileThatCannotBeReadIsLeftOut)
{
    // The reply has no message, which shows that the code alone decides the success.
    server.answerAll(orlotest::HttpAnswer::json(R"({"code":200})"));
    const QStringList attached = files(3);
    ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Feedback"), std::nullopt, attached);
    ASSERT_EQ(controller().filePaths().size(), 3);
    // Removed after the list has accepted it, so the loss is first met when the form is put
    // together.
    QFile::remove(attached.at(1));
    controller().emailItemView()->textfiled->setText(QStringLiteral("a@b.de"));
    controller().despItemView()->textView->setPlainText(QStringLiteral("text"));
    ASSERT_TRUE(submitAndWait());
    EXPECT_TRUE(ended->success);
    const QList<orlotest::HttpFormPart> sent = server.requests().value(0).formParts("files[]");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).fileName, "a0.txt");
    EXPECT_EQ(sent.at(1).fileName, "a2.txt");
    // Waits for the delayed closing here, so that it does not fall into the next test, which uses
    // the same window.
    EXPECT_TRUE(QTest::qWaitFor([] { return !controller().window()->isVisible(); }, 4000));
}

// Two checks work in turn: addFilePath() refuses a file above the limit or of a wrong kind, and
// the list then drops one of exactly the limit, 20971520 bytes, with a tip.
TEST_F(FeedbackTest, AttachmentLimits)
{
    ZQUserListItemView* list = controller().listItemView();
    // Exactly 20 MiB passes the adding and is dropped by the list, with the size tip.
    const QString limit = writeSized(folder.filePath("limit.pdf"), ZQUserFeekbackWindowController::kMaxFileBytes);
    controller().addFilePath(limit);
    EXPECT_TRUE(controller().filePaths().isEmpty());
    EXPECT_TRUE(list->tipBox->isVisibleTo(controller().window()));
    EXPECT_EQ(list->tipLabel->text(), "Add failed: attachment size cannot exceed 20M");
    // Hides the tip of the first file, so that the check after the next one proves that no new tip
    // came up.
    list->hideTip();
    // One byte more is not added at all, silently.
    const QString over = writeSized(folder.filePath("over.pdf"), ZQUserFeekbackWindowController::kMaxFileBytes + 1);
    controller().addFilePath(over);
    EXPECT_TRUE(controller().filePaths().isEmpty());
    EXPECT_FALSE(list->tipBox->isVisibleTo(controller().window()));
    // Kinds not accepted, and a second add of one path, change nothing.
    const QString script = file("run.sh", "x");
    // The upper-case suffix shows that the kind is judged without regard to case.
    const QString text = file("notes.TXT", "x");
    controller().addFilePath(script);
    controller().addFilePath(text);
    controller().addFilePath(text);
    EXPECT_EQ(controller().filePaths(), QStringList{text});
    EXPECT_EQ(list->rows().size(), 1);
    // Eleven chosen at once: ten stay, the tip says so and Add is off.
    controller().clear();
    const QStringList eleven = files(11);
    controller().addChosenFiles(eleven);
    // Files a0 to a9 stay in the order chosen, and a10 is the one dropped.
    EXPECT_EQ(controller().filePaths(), eleven.mid(0, 10));
    EXPECT_EQ(list->tipLabel->text(), "Add failed: upload up to 10 files");
    EXPECT_FALSE(controller().listHeaderItemView()->addButton->isEnabled());
    QMimeData drop;
    // This is an accepted kind and, after clear(), no longer listed. The refusal therefore comes
    // from the full list and not from the file.
    drop.setUrls({QUrl::fromLocalFile(text)});
    EXPECT_FALSE(list->validateDropCallback(&drop));
    // The first too large and eleven in all: nine remain, with the ten-files tip.
    controller().clear();
    QStringList mixed{limit};
    mixed << eleven.mid(0, 10);
    controller().addChosenFiles(mixed);
    // The eleven are cut to ten first, which drops a9, and then the file at the limit falls out,
    // leaving a0 to a8. Its freed place is not given to a9.
    EXPECT_EQ(controller().filePaths(), eleven.mid(0, 9));
    EXPECT_EQ(list->tipLabel->text(), "Add failed: upload up to 10 files");
    // Nine entries are below the limit, so Add stays on although the ten-files tip is shown.
    EXPECT_TRUE(controller().listHeaderItemView()->addButton->isEnabled());
    // A row's delete button removes that entry.
    list->itemClick(0);
    // Without a0 the eight files a1 to a8 are left.
    EXPECT_EQ(controller().filePaths(), eleven.mid(1, 8));
}

// Duplicates are filtered within one drop, where one.pdf comes twice, and between drops, as the
// same data is dropped again.
TEST_F(FeedbackTest, DroppedFilesAreListedOnce)
{
    const QString pdf = file("one.pdf", "%PDF");
    const QString image = file("two.PNG", "png");
    const QString other = file("three.exe", "x");
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(image), QUrl::fromLocalFile(other), QUrl::fromLocalFile(pdf)});
    // A drop is accepted although it contains a kind that is skipped, and the second one although
    // it adds nothing new. A drop without any file addresses is refused.
    EXPECT_TRUE(controller().acceptDrop(&drop));
    EXPECT_TRUE(controller().acceptDrop(&drop));
    EXPECT_EQ(controller().filePaths(), (QStringList{pdf, image}));
    QMimeData empty;
    EXPECT_FALSE(controller().acceptDrop(&empty));
}

TEST_F(FeedbackTest, OpeningTakesTheTypeAndNewAttachments)
{
    const QStringList first = files(2);
    ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Feedback"), std::nullopt, first);
    controller().emailItemView()->textfiled->setText(QStringLiteral("typed@x.de"));
    controller().despItemView()->textView->setPlainText(QStringLiteral("kept"));
    const QString single = file("single.pdf", "%PDF");
    // Both a single path and a list are given, and the single path wins. It also replaces the
    // files attached before.
    ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Something else"), single, first);
    EXPECT_EQ(controller().filePaths(), QStringList{single});
    // Opening again empties the address but leaves the description, so a text already written is
    // not lost.
    EXPECT_TRUE(controller().emailItemView()->textfiled->text().isEmpty());
    EXPECT_EQ(controller().despItemView()->textView->toPlainText(), "kept");
    // A type the box does not know is shown and sent as it is.
    EXPECT_EQ(controller().typeItemView()->typeKey(), "Something else");
    ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Propose a New Feature"), std::nullopt);
    EXPECT_EQ(controller().typeItemView()->typeKey(), "Propose a New Feature");
    EXPECT_TRUE(controller().feedbackTitle().startsWith("Propose a New Feature;OrloPDF - "));
}

// Drives the four answers of the rating window through one loop and checks after each what became
// of the feedback window.
TEST_F(FeedbackTest, TheRatingWindowSendsItsNegativeAnswersToTheFeedbackWindow)
{
    const QStringList attached = files(2);
    ZQUserFeekbackHanddler::showFeedbackWindow(QStringLiteral("Report a Bug"), std::nullopt, attached);
    // The attachments are put in first and the window is hidden, so that its later appearance can
    // be traced to an answer.
    controller().window()->hide();
    QList<QUrl> opened;
    // Records the addresses instead of opening a browser during the test.
    ZQTools::setURLOpener([&](const QUrl& url) { opened.append(url); });
    // Each answer closes the window and runs the close block; the negative ones show the
    // feedback window with "Feedback" and the attachments as they were.
    using Action = void (ZQRateWindowController::*)();
    const std::tuple<const char*, Action, bool> answers[] = {
        {"not satisfied", &ZQRateWindowController::feedBackAction, true},
        {"contact support", &ZQRateWindowController::contactAction, true},
        {"close", &ZQRateWindowController::closeAction, false},
        {"review", &ZQRateWindowController::rateUsAction, false},
    };
    for (const auto& [name, action, feedback] : answers) {
        SCOPED_TRACE(name);
        // A new controller for each answer, so no answer finds a window already closed by the one
        // before.
        ZQRateWindowController rate;
        int closed = 0;
        rate.closeBlock = [&](ZQRateWindowController*) { ++closed; };
        rate.showWindow();
        EXPECT_EQ(rate.titleLabel->text(), "How do you feel after using it for a while?");
        EXPECT_EQ(rate.reviewButton->properties()->buttonText, std::optional<QString>("Love it? Leave a review"));
        EXPECT_EQ(rate.feekbackButton->properties()->buttonText, std::optional<QString>("Not Satisfied"));
        EXPECT_EQ(rate.contactButton->properties()->buttonText, std::optional<QString>("Contact support for help"));
        // No text at all is expected here, which is not the same as an empty one.
        EXPECT_EQ(rate.closeButton->properties()->buttonText, std::nullopt);
        EXPECT_EQ(rate.reviewButton->properties()->type, componentButtonType::primary);
        EXPECT_EQ(rate.contactButton->properties()->type, componentButtonType::linkAccent);
        EXPECT_TRUE(rate.contactButton->properties()->propertyInfo->leftIcon_nor.has_value());
        // Hidden again before each answer, or the window shown by a negative one would still be
        // open when the next is checked.
        controller().window()->hide();
        (rate.*action)();
        EXPECT_FALSE(rate.window()->isVisible());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(controller().window()->isVisible(), feedback);
        if (feedback) {
            EXPECT_EQ(controller().typeItemView()->typeKey(), "Feedback");
            EXPECT_EQ(controller().filePaths(), attached);
        }
    }
    // Counted over all four answers, so this also proves that the other three open nothing.
    EXPECT_EQ(opened.size(), 1) << "the review opens the store's rating page";
    // Takes the recording function out again, since it refers to the local list "opened".
    ZQTools::setURLOpener({});
}

// Showing the window and recording the request go together: the date is written when the window
// appears, and that record keeps a second call from opening another.
TEST(RatingWindowTest, ShownWhenTheScheduleRecordsARequest)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Finds the windows by object name among the top-level widgets, because showIfRequestDue() is
    // called without giving a controller back. Each match adds one to the sum.
    const auto rateWindows = [] {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += widget->objectName() == "ZQRateWindow" && widget->isVisible();
        return shown;
    };
    // With no version and no date recorded, the launch count alone decides whether a request is
    // due.
    store.remove(AppRatingManager::kLastVersionPromptedKey);
    store.remove(AppRatingManager::kLastPromptDateKey);
    store.setValue(AppRatingManager::kLaunchCountKey, 1);
    ZQRateWindowController::showIfRequestDue();
    EXPECT_EQ(rateWindows(), 0) << "not due after one launch";
    store.setValue(AppRatingManager::kLaunchCountKey, 3);
    ZQRateWindowController::showIfRequestDue();
    EXPECT_EQ(rateWindows(), 1);
    EXPECT_TRUE(store.value(AppRatingManager::kLastPromptDateKey).toDateTime().isValid());
    ZQRateWindowController::showIfRequestDue();
    EXPECT_EQ(rateWindows(), 1) << "recorded: not due again";
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "ZQRateWindow")
            widget->hide();
    // These settings are shared by the whole test program, so the keys are removed for the tests
    // that follow.
    store.remove(AppRatingManager::kLastVersionPromptedKey);
    store.remove(AppRatingManager::kLastPromptDateKey);
    store.remove(AppRatingManager::kLaunchCountKey);
}

// The whole text must match, so a space at either end fails. Endings of two to four letters pass,
// such as "INFO", while one letter, six letters or a digit in the ending do not.
TEST(FeedbackFormTest, EmailPattern)
{
    const std::pair<const char*, bool> cases[] = {
        {"a@b.de", true},          {"a@b.com", true},      {"A.B%c+d-e@Sub.Example.INFO", true},
        {"a@b.c", false},          {"a@b.museum", false},  {"a@b.c0m", false},
        {"a@b.de ", false},        {" a@b.de", false},     {"a@b", false},
        {"@b.de", false},          {"a b@c.de", false},    {"", false},
    };
    for (const auto& [email, valid] : cases)
        EXPECT_EQ(ZQUserFeekbackWindowController::isValidEmail(QString::fromUtf8(email)), valid) << email;
    // Past the field's length the address is refused before any matching.
    EXPECT_FALSE(ZQUserFeekbackWindowController::isValidEmail(QString(250, QLatin1Char('a')) + "@b.de"));
}

// The unit is chosen before rounding: 1048575 bytes are one short of a megabyte and so become
// 1023.999 K, shown as 1024.0 K rather than 1.0 M.
TEST(FeedbackFormTest, SizeTexts)
{
    const std::pair<double, std::pair<double, const char*>> cases[] = {
        {0, {0.0, "K"}}, {1536, {1.5, "K"}}, {1048575, {1024.0, "K"}}, {1048576, {1.0, "M"}}, {1073741824, {1.0, "G"}},
    };
    // The expected number is written through QLocale, as its decimal and group signs depend on the
    // locale the test runs in.
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(ZQUserFeekbackWindowController::fileSizeString(bytes),
                  QLocale().toString(shown.first, 'f', 1) + " " + shown.second)
            << bytes;
}

TEST(DiagnosticLogTest, WritesNoSecretsAndGivesTheNewestFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logs = dir.filePath("logs");
    QDir().mkpath(logs);
    // The date in the name makes this the older log; its text must not turn up in the collected
    // one.
    writeFile(logs + "/OrloPDF-20000101-000000-000-1.log", "old run\n");
    ZQDiagnosticLog::install(logs);
    const QString current = ZQDiagnosticLog::currentFile();
    ASSERT_FALSE(current.isEmpty());
    // The same marker word is part of every secret written below, in the forms key=value, header,
    // quoted value and JSON, so a single search for it covers them all.
    qWarning() << "login with password=SECRET-pass1 for user";
    qInfo().noquote() << "Authorization: Bearer SECRET-token-2, then token: \"SECRET-3\"";
    // Without noquote() a QString would be logged in quotes with its inner quotes escaped, and the
    // JSON form would not be tested as it normally looks.
    qInfo().noquote() << QStringLiteral("{\"access_token\":\"SECRET-4\",\"refresh_token\":\"SECRET-5\"}");
    qInfo() << "plain line";
    // Ends the logging before the file is read, so that nothing is added between collecting the
    // text and comparing it with the made file.
    ZQDiagnosticLog::uninstall();
    // The mask drops the owner bits, which Qt reports next to the user bits, and keeps user, group
    // and others. Equality then means that group and others have no rights.
    EXPECT_EQ(QFile::permissions(current) & 0x0fff, QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QString text = ZQDiagnosticLog::collectDiagnosticLog(logs);
    EXPECT_TRUE(text.contains("plain line"));
    // The key stays readable and just the value is replaced.
    EXPECT_TRUE(text.contains("password=<removed>"));
    EXPECT_FALSE(text.contains("SECRET")) << text.toStdString();
    EXPECT_FALSE(text.contains("old run"));
    // The log goes as "Log.txt", private to the user.
    const std::optional<QString> made = ZQDiagnosticLog::makeDiagnosticLogFile(logs);
    ASSERT_TRUE(made);
    EXPECT_EQ(QFileInfo(*made).fileName(), "Log.txt");
    EXPECT_EQ(QFile::permissions(*made) & 0x0fff, QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile written(*made);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), text);
    // No log, no file.
    QTemporaryDir none;
    // A folder without logs gives no path, so a caller must be ready for an empty result.
    EXPECT_FALSE(ZQDiagnosticLog::makeDiagnosticLogFile(none.path()));
}

// Seven old files, numbered 00 to 06, and the one of the new run make eight. With 03 as the oldest
// left, 00 to 02 have been removed and five remain. The names sort by date, so the first entry is
// the oldest.
TEST(DiagnosticLogTest, KeepsTheNewestFiles)
{
    QTemporaryDir dir;
    for (int i = 0; i < 7; ++i)
        writeFile(dir.filePath(QStringLiteral("OrloPDF-2000010%1-000000-000-1.log").arg(i)), "x\n");
    ZQDiagnosticLog::install(dir.path());
    ZQDiagnosticLog::uninstall();
    const QStringList left = QDir(dir.path()).entryList({"OrloPDF-*.log"}, QDir::Files, QDir::Name);
    ASSERT_EQ(left.size(), ZQDiagnosticLog::kKeptFiles);
    EXPECT_EQ(left.first(), "OrloPDF-20000103-000000-000-1.log");
}

TEST(RatingScheduleTest, LaunchesVersionsAndDays)
{
    QTemporaryDir dir;
    // A settings file of its own keeps the schedule apart from the program's shared settings.
    orlo::SettingsStore store(dir.filePath("rating.conf"));
    std::optional<QString> version = QStringLiteral("2.0.0");
    QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    // The version and the clock are read through lambdas that refer to the locals, so assigning to
    // those locals is enough to move the manager on in time or to an update.
    AppRatingManager manager(store, [&version] { return version; }, [&now] { return now; });
    auto recorded = [&store] { return store.value(AppRatingManager::kLastPromptDateKey).toDateTime(); };
    // step: launches to add, hours to move the clock, version; then whether a close records.
    struct Step {
        const char* name;
        int launches;
        int hours;
        std::optional<QString> version;
        bool records;
    };
    // The third launch is the first that counts as enough. The next two steps stay quiet, as 2.0.0
    // has been asked about already, even 241 hours later. The update to 2.1.0 then records, with
    // ten whole days since the last request.
    const Step steps[] = {
        {"first launch", 1, 0, "2.0.0", false},
        {"second launch", 1, 0, "2.0.0", false},
        {"third launch", 1, 0, "2.0.0", true},
        {"same run again", 0, 1, "2.0.0", false},
        {"same version days later", 1, 24 * 10, "2.0.0", false},
        {"new version ten days on", 1, 0, "2.1.0", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.launches; ++i)
            manager.incrementLaunchCount();
        now = now.addSecs(qint64(step.hours) * 3600);
        version = step.version;
        // A request is recognised by the date having changed. That works because the clock has
        // moved between the two steps that record.
        const QDateTime before = recorded();
        manager.requestReviewIfAppropriate();
        EXPECT_EQ(recorded() != before, step.records);
        if (step.records) {
            EXPECT_EQ(recorded(), now);
            EXPECT_EQ(store.value(AppRatingManager::kLastVersionPromptedKey).toString(), *version);
        }
    }
    // After the next update: 2 days 23 hours since the last request is not enough, 3 days is.
    version = QStringLiteral("2.2.0");
    // 71 hours are two whole days, one short of the three needed.
    store.setValue(AppRatingManager::kLastPromptDateKey, now.addSecs(-(71 * 3600)));
    EXPECT_FALSE(manager.shouldRequestReview());
    store.setValue(AppRatingManager::kLastPromptDateKey, now.addDays(-3));
    EXPECT_TRUE(manager.shouldRequestReview());
    // A date in the future (the clock set back) keeps it off; another kind of value counts as none.
    store.setValue(AppRatingManager::kLastPromptDateKey, now.addDays(2));
    EXPECT_FALSE(manager.shouldRequestReview());
    store.setValue(AppRatingManager::kLastPromptDateKey, QStringLiteral("yesterday"));
    EXPECT_TRUE(manager.shouldRequestReview());
    // Without a short version only the date is written.
    version.reset();
    store.remove(AppRatingManager::kLastPromptDateKey);
    manager.requestReviewIfAppropriate();
    EXPECT_EQ(recorded(), now);
    // The version from the last full record stays in place; it is neither emptied nor removed.
    EXPECT_EQ(store.value(AppRatingManager::kLastVersionPromptedKey).toString(), "2.1.0");
}

// Counts complete days and cuts towards zero: 71 hours give 2 and not 3, and minus 23 hours give 0
// and not minus 1.
TEST(RatingScheduleTest, WholeDays)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(12, 0));
    const std::pair<qint64, qint64> cases[] = {{0, 0}, {23, 0}, {24, 1}, {71, 2}, {72, 3}, {-23, 0}, {-48, -2}};
    for (const auto& [hours, days] : cases)
        EXPECT_EQ(AppRatingManager::wholeDaysBetween(start, start.addSecs(hours * 3600)), days) << hours;
}

// Success depends on the reply being an object with a "member" entry. A code of 200, which means
// success for the feedback form, counts as a failure here.
TEST(NewsletterTest, SubscriptionReplies)
{
    orlotest::LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(ZQServerConfig::kMemberBaseKey, server.baseUrl());
    ZQEmailSubWindowController& controller = ZQEmailSubWindowController::windowController();
    QStringList alerts;
    // Collects the messages instead of presenting them, so the test can check both that an alert
    // came and that none did.
    controller.alertPresenter = [&alerts](QWidget*, const QString& message) { alerts << message; };
    std::optional<bool> ended;
    controller.subscriptionEnded = [&ended](bool success) { ended = success; };
    const std::pair<const char*, bool> replies[] = {
        {"{\"code\":200}", false}, {"", false}, {"not json", false}, {"[1]", false}, {"{\"member\":{}}", true},
    };
    for (const auto& [reply, success] : replies) {
        SCOPED_TRACE(reply);
        // A successful round leaves the window marked as not to be offered again. Removing the key
        // makes each row start from the same state.
        store.remove(ZQEmailSubWindowController::kShowKey);
        server.clearRequests();
        server.answerAll(orlotest::HttpAnswer::json(reply));
        controller.showWindow();
        controller.textField->setText(QStringLiteral("Reader+news@example.org"));
        ended.reset();
        controller.buttonAction();
        // Checked before the event loop runs again, so the reply cannot have been handled yet and
        // the waiting state is still to be seen.
        EXPECT_FALSE(controller.button->isEnabled());
        EXPECT_TRUE(controller.indicator->isVisibleTo(controller.window()));
        ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended.has_value(); }, 10000));
        EXPECT_EQ(*ended, success);
        EXPECT_TRUE(controller.button->isEnabled());
        EXPECT_FALSE(controller.indicator->isVisibleTo(controller.window()));
        // Success closes the window and stops further offers; after a failure it stays open and
        // may be offered again. The address is kept in both cases.
        EXPECT_EQ(controller.window()->isVisible(), !success);
        EXPECT_EQ(ZQEmailSubWindowController::isAllowsShow(), !success);
        EXPECT_EQ(controller.textField->text(), "Reader+news@example.org");
        ASSERT_EQ(server.requests().size(), 1);
        const orlotest::HttpRequestRecord& request = server.requests().first();
        EXPECT_EQ(request.path, ZQEmailSubWindowController::kSubscribePath);
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_EQ(QJsonDocument::fromJson(request.body).object(),
                  (QJsonObject{{"member", QJsonObject{{"email", "Reader+news@example.org"}}}}));
    }
    // Failed replies do not raise an alert; in this test just the invalid address below does.
    EXPECT_TRUE(alerts.isEmpty());
    // An invalid address: the alert, and nothing sent.
    server.clearRequests();
    controller.showWindow();
    controller.textField->setText(QStringLiteral("reader@example"));
    controller.buttonAction();
    QTest::qWait(100);
    EXPECT_EQ(alerts, QStringList{"Please enter valid email"});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(controller.button->isEnabled());
    controller.window()->close();
    // The controller is shared and outlives this test, while both callbacks refer to local
    // variables, so they are taken out before those go.
    controller.alertPresenter = nullptr;
    controller.subscriptionEnded = nullptr;
}

// Follows two guide types side by side, so that marking one can be seen to leave the other
// available, and then the separate keys of the function guide.
TEST(GuideFlagsTest, ShownOnceAndNeverInArabic)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const int64_t crop = int64_t(ZQGuideInfoType::cropPopWindow);
    const int64_t search = int64_t(ZQGuideInfoType::sidebarSearch);
    for (const int64_t type : {crop, search})
        store.remove(ZQGuideInfo::defaultsKey(type));
    EXPECT_TRUE(ZQGuideInfoWindowController::availableShow(crop));
    ZQGuideInfoWindowController::markShown(crop);
    // The key is spelled out here, so renaming it in the program, which would show the tip again
    // to existing users, makes the test fail.
    EXPECT_EQ(store.value("kZQGuideInfoCropPopWindowKey").toString(), "Show");
    EXPECT_FALSE(ZQGuideInfoWindowController::availableShow(crop));
    EXPECT_TRUE(ZQGuideInfoWindowController::availableShow(search));
    // Any value under the key counts as shown.
    store.setValue(ZQGuideInfo::defaultsKey(search), 0);
    EXPECT_FALSE(ZQGuideInfoWindowController::availableShow(search));
    store.remove(ZQGuideInfo::defaultsKey(search));
    // In Arabic no tip is offered, whatever its flag.
    store.setValue(ZQOCLanguage::kLanguageKey, 14);
    // The flag of this type was removed just before, so the language alone is what turns the tip
    // off.
    EXPECT_TRUE(ZQGuideInfo::isArabicInterface());
    EXPECT_FALSE(ZQGuideInfoWindowController::availableShow(search));
    store.setValue(ZQOCLanguage::kLanguageKey, 2);
    EXPECT_FALSE(ZQGuideInfo::isArabicInterface());
    EXPECT_TRUE(ZQGuideInfoWindowController::availableShow(search));
    // Restores the default language for whatever runs next in the same program.
    store.remove(ZQOCLanguage::kLanguageKey);
    // The function guide's own keys: a type without one is never available and writes nothing.
    const int64_t saved = int64_t(ZQGuideInfoType::aiResultSave);
    store.remove(ZQGuideInfo::functionGuideKey(saved));
    EXPECT_TRUE(ZQFunctionGuideWindowController::availableShow(saved));
    ZQFunctionGuideWindowController::setDidShowFor(saved);
    EXPECT_EQ(store.value("kZQGuideInfoAIResultSaveKey").toString(), "Show");
    EXPECT_FALSE(ZQFunctionGuideWindowController::availableShow(saved));
    // This type has a key for the tips but none for the function guide, so the answer is no
    // regardless of any flag.
    EXPECT_FALSE(ZQFunctionGuideWindowController::availableShow(crop));
    ZQFunctionGuideWindowController::setDidShowFor(crop);
    EXPECT_FALSE(store.contains(QString()));
    // Still the value written by markShown() above; the function guide's call for the same type
    // has not touched it.
    EXPECT_EQ(store.value(ZQGuideInfo::defaultsKey(crop)).toString(), "Show");
}

}  // namespace
