// Batch runs end to end over a small set of generated files: the rows' states and their order,
// the window's messages, the output names, the alerts, cancel, and the inputs left untouched.

#include "batch/ZQBatchManager.h"
#include "batch/ZQBatchProcessingTableViewPresenter.h"
#include "batch/ZQBatchProcessingView.h"
#include "batch/ZQBatchPDFConvertQueue.h"
#include "conversion/ZQConversionLibrary.h"
#include "conversion/ZQPDFConvert.h"
#include "conversion/ZQPDFConvertManager.h"
#include "compress/ZQCompressSettingModel.h"
#include "document/TPDFDocument.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFWatermark.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "pages/ZQBatesManager.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "tools/ZQTools.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQHeaderFooterManager.h"
#include "tools/marks/ZQWatermarkManager.h"

#include "OCRTestSupport.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "BatchTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using orlo::test::FixtureFolder;
using orlo::test::pdfinfoValue;
using orlo::test::runTool;
using Type = ZQBatchCollectionViewType;
using State = ZQBatchProcessingTableFileState;

// Readable lists in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace batchruns {

// Drives ZQBatchManager through startBatch and compares what comes out: delegate messages, row
// states, prompts and files on disk. The fixture replaces the shared prompts and the URL opener
// with recorders and fills the manager with rows for generated files. A run goes on through the
// event loop, so tests turn the loop before they read results. Conversion tests give the manager a
// fake queue, later ones the real one. Rows and recorders carry over between runs of one test, so
// a second run has to reset them first.
QString runFilePath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Answers the folder panel with the output folder and every alert with the chosen button.
class BatchPrompts : public orlo::test::QuietPrompts {
public:
    // Empty stands for a cancelled panel: runOpenPanel then answers with no folder.
    std::optional<QString> folder;
    int panels = 0;
    bool panelChoosesFolders = false;
    // The button index given to every alert of the test, whatever the alert asks.
    int alertAnswer = 0;
    QList<orlo::AlertRequest> alerts;

    // The answer is given inside the call, so the manager goes on before the panel request returns
    // and the test needs no loop turn for it.
    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        ++panels;
        panelChoosesFolders = request.chooseDirectories;
        answer(folder ? std::optional<QStringList>(QStringList{*folder}) : std::nullopt);
    }
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        // Written down before the answer is given, so an alert raised from within the answer lands
        // after this one in the list.
        alerts << alert;
        answer(alertAnswer);
    }
    // Gives just the headline of each alert, so one comparison covers number, order and wording.
    // The informative text is left out and has to be checked on the alerts themselves.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& alert : alerts)
            texts << alert.message;
        return texts;
    }
};

// The batch window's stand-in: writes down every message in order.
class RecordingDelegate : public ZQBatchManagerDelegate {
public:
    // One entry for each recorded call, in the order of arrival; the item messages carry the file
    // name. Item progress adds nothing, so exact comparisons do not depend on how many steps a
    // file reports.
    QStringList events;
    // Set by finish and by failure alike, since a cancelled run ends with failure. It has to be
    // reset before a second run, or the wait for that run returns at once.
    bool ended = false;
    // Called from inside the manager's own message, after the event is written down. A hook that
    // wants to act on the manager posts that to the main queue, so the manager can first leave the
    // message.
    std::function<void(const ZQBatchRow&)> onItemFinish;

    // Uses the path and not row->name, because a row set up for a missing file has a path but an
    // empty name. A null row gives "-".
    static QString nameOf(const ZQBatchRow& row) { return row ? QFileInfo(row->filePath).fileName() : QString("-"); }
    void batchManagerDidStart(ZQBatchManager*) override { events << "start"; }
    void batchManagerDidFinish(ZQBatchManager*) override
    {
        events << "finish";
        ended = true;
    }
    void batchManagerDidFailure(ZQBatchManager*, int, const ZQBatchRow&) override
    {
        events << "failure";
        ended = true;
    }
    void batchManagerProgress(ZQBatchManager*, int, const ZQBatchRow&) override { events << "progress"; }
    void batchManagerItemDidFinishItem(ZQBatchManager*, int, const ZQBatchRow& row) override
    {
        events << "done " + nameOf(row);
        if (onItemFinish)
            onItemFinish(row);
    }
    void batchManagerItemDidFailure(ZQBatchManager*, int, const ZQBatchRow& row) override
    {
        events << "failed " + nameOf(row);
    }
    void batchManagerItemProgress(ZQBatchManager*, int, const ZQBatchRow&, float) override {}
};

// gtest builds a new fixture for each test, so rows, events and folders start empty. What reaches
// beyond the fixture are the prompts and the URL opener, which SetUp puts in place and TearDown
// takes out.
class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<BatchPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        // The output folder is apart from the inputs, so outputs() lists just what a run or the
        // test itself has put there.
        out = runFilePath(folder.path()) + "/out";
        QDir().mkdir(out);
        prompts->folder = out;
        // Stands in for opening the output folder on the desktop: the URL is written down and no
        // window appears.
        ZQTools::setURLOpener([this](const QUrl& url) { revealed << url; });
        manager.delegate = &delegate;
    }
    // Both settings outlive the fixture. The opener captures this object, so if it stayed in place
    // a later test would call into a destroyed fixture.
    void TearDown() override
    {
        ZQTools::setURLOpener(nullptr);
        orlo::DocumentController::shared().setPrompts(nullptr);
    }

    // Sets the row up straight from the file, without the listing that finds locked files, so a
    // test that needs a locked row sets isLock itself. The password is the one the run opens the
    // file with.
    ZQBatchRow addRow(const QString& path, const QString& password = QString())
    {
        auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
        row->setupWithFileURL(QUrl::fromLocalFile(path));
        row->password = password;
        manager.filesData << row;
        // The bytes are read now, before any run, for expectInputsUntouched. A test that deletes
        // the file later has to erase this entry too.
        inputs[path] = orlo::test::fileBytes(path);
        return row;
    }
    // A plain file, one with an open password ("user"), one whose owner forbids changes, a
    // damaged one and one deleted after it was listed.
    void addFixtureSet()
    {
        // Tests read these five rows by position, 0 for plain.pdf to 4 for gone.pdf, so a new file
        // belongs at the end.
        const auto plain = folder.makePdf("plain.pdf", 2);
        folder.encrypt(plain, "secret.pdf", "user", "owner", 256);
        // The user password is empty, so the file opens without one, but changing it needs the
        // owner password.
        folder.encrypt(plain, "nochange.pdf", "", "owner", 256, {"--modify=none"});
        // The header line is there and the rest is not, so the file counts as a damaged PDF and
        // not as some other kind of file.
        folder.writeFile("damaged.pdf", "%PDF-1.4\nthis is no pdf at all\n");
        folder.makePdf("gone.pdf");
        addRow(runFilePath(plain));
        addRow(runFilePath(folder.file("secret.pdf")), "user");
        addRow(runFilePath(folder.file("nochange.pdf")));
        addRow(runFilePath(folder.file("damaged.pdf")));
        addRow(runFilePath(folder.file("gone.pdf")));
        // Deleted after addRow, so the row was filled from a file that existed and the run is the
        // first to find it missing. Its bytes go from the inputs as well, or the final comparison
        // would look for a file that is gone.
        QFile::remove(runFilePath(folder.file("gone.pdf")));
        inputs.erase(runFilePath(folder.file("gone.pdf")));
    }
    // Starts the run and turns the event loop until the delegate has seen its end; false means the
    // timeout in milliseconds passed first. It does not reset delegate.ended, so a second run in
    // the same test has to do that before the call.
    bool run(Type type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model, int timeout = 60000)
    {
        manager.startBatch(type, model);
        return QTest::qWaitFor([this] { return delegate.ended; }, timeout);
    }
    // Takes the common parts off the raw values, so a row reads as "success" or "clock". A raw
    // value without these parts, such as "progress-circle-mini", comes through whole.
    QStringList states() const
    {
        QStringList list;
        for (const auto& row : manager.filesData)
            list << zqBatchFileStateRawValue(row->state).remove("icon_tip_").remove("_small");
        return list;
    }
    // Sorted by name, so the result does not depend on the order on disk. "(" sorts before ".",
    // which is why "a(1).docx" stands before "a.docx" in the expected lists.
    QStringList outputs() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
    // Compares whole contents with what addRow read, so a tool that saved into its source file
    // shows up here.
    void expectInputsUntouched() const
    {
        for (const auto& [path, bytes] : inputs)
            EXPECT_EQ(orlo::test::fileBytes(path), bytes) << path.toStdString() << " was changed";
    }
    // The "-" makes pdftotext write to its standard output, which runTool hands back. The password
    // goes along as the user password; without it an encrypted copy gives no page text.
    std::string text(const QString& file, const std::string& password = {}) const
    {
        std::vector<std::string> args{"pdftotext"};
        if (!password.empty())
            args.insert(args.end(), {"-upw", password});
        args.insert(args.end(), {(out + "/" + file).toStdString(), "-"});
        return runTool(args).output;
    }

    FixtureFolder folder;
    QString out;
    std::shared_ptr<BatchPrompts> prompts;
    // Declared before the manager and so destroyed after it: the manager holds this object's
    // address from SetUp on.
    RecordingDelegate delegate;
    ZQBatchManager manager;
    // One entry for each time the output folder is opened. A finished run adds one; a cancelled
    // run, or one that wrote no file, adds none.
    QList<QUrl> revealed;
    // Path to the bytes at the time the row was added; the files in here are the ones that must
    // survive a run unchanged.
    std::map<QString, QByteArray> inputs;
};

// Compared as a whole, so a change to the alert's wording has to be made here as well.
const QString kNoChanges = QStringLiteral("This is a secured document. Editing is not permitted.");

}  // namespace batchruns

using namespace batchruns;

// The list is looked at before the folder is asked for: with no rows there is no panel, no message
// and no change of state.
TEST_F(BatchRunTest, AnEmptyListStartsNothing)
{
    manager.startBatch(Type::watermark, std::make_shared<ZQBatchWatermarkModel>());
    // Gives a posted message the chance to arrive, so that an empty event list means more than
    // having looked too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->panels, 0);
    EXPECT_TRUE(delegate.events.isEmpty());
    EXPECT_EQ(manager.state, ZQBatchManagerSate::unknow);
}

TEST_F(BatchRunTest, ACancelledFolderPanelChangesNothing)
{
    addRow(runFilePath(folder.makePdf("a.pdf")));
    prompts->folder.reset();
    // The folder is asked for before the start message and before the state changes, so a cancel
    // at this point leaves nothing to undo.
    manager.startBatch(Type::watermark, std::make_shared<ZQBatchWatermarkModel>());
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->panels, 1);
    EXPECT_TRUE(prompts->panelChoosesFolders);
    EXPECT_TRUE(delegate.events.isEmpty());
    EXPECT_EQ(manager.state, ZQBatchManagerSate::unknow);
}

// Every document tool over the same set: the plain and the unlocked files are written, the file
// whose owner forbids changes is refused with the alert, the damaged one fails, the deleted one
// warns; the run ends finished, keeping the failures and the warning.
TEST_F(BatchRunTest, DocumentToolsOverTheFixtureSet)
{
    auto watermark = std::make_shared<ZQBatchWatermarkModel>();
    watermark->watermarkModel = ZQWatermarkModel::defaultWDData();
    watermark->watermarkModel->text = QStringLiteral("CONFIDENTIAL");
    watermark->watermarkModel->fontSize = 30;
    auto background = std::make_shared<ZQBatchBackgroundModel>();
    background->backgroundModel = std::make_shared<ZQBackgroundModel>();
    background->backgroundModel->color = QColor(0, 0, 200);
    auto header = std::make_shared<ZQBatchHeaderAndFooterModel>();
    header->headerFooterModel = std::make_shared<ZQHeaderFooterModel>();
    header->headerFooterModel->topLeftString = QStringLiteral("Quarterly");
    auto bates = std::make_shared<ZQBatchBatesModel>();
    bates->batesModel = std::make_shared<ZQBatesModel>();
    // A number pattern. The expected text on the copies, ACME-0001, shows its parts: 4 digits, the
    // first number 1 and the prefix "ACME-".
    bates->batesModel->bottomRightString = QStringLiteral("<<#4#1#ACME-#>>");
    auto remove = std::make_shared<ZQBatchRemoveViewModel>();
    // Value 1 is not the security option, so this run keeps the file's own password, which the
    // check of the secret copy relies on.
    remove->options = ZQBatchRemoveOptions(1);
    auto security = std::make_shared<ZQBatchSecurityViewModel>();
    security->isOpenPassword = true;
    security->openPasswordString = "open";
    struct Case {
        Type type;
        std::shared_ptr<ZQBatchSettingItemViewModel> model;
        const char* suffix;
        const char* shownText;  // what pdftotext finds on the copies; none when empty
    };
    const std::vector<Case> cases{
        {Type::watermark, watermark, "_watermark", "CONFIDENTIAL"},
        {Type::background, background, "_background", ""},
        {Type::headerAndFooter, header, "_header_footer", "Quarterly"},
        {Type::batesNumber, bates, "_bates", "ACME-0001"},
        {Type::batchRemove, remove, "_remove", ""},
        {Type::security, security, "_SetPassword", ""},
    };
    addFixtureSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(zqBatchTypeRawValue(c.type).toStdString());
        // The folder starts empty for each tool, since outputs() is expected to hold exactly the
        // two copies of the current one.
        QDir(out).removeRecursively();
        QDir().mkdir(out);
        delegate.events.clear();
        delegate.ended = false;
        prompts->alerts.clear();
        revealed.clear();
        // The same rows go through all six runs. Without this a success left by the previous tool
        // could be read as the result of the current one.
        for (const auto& row : manager.filesData)
            row->state = State::clock;
        ASSERT_TRUE(run(c.type, c.model));
        // Five rows give four item messages: nochange.pdf is reported by its alert and its error
        // state, with neither "done" nor "failed".
        EXPECT_EQ(delegate.events,
                  QStringList({"start", "done plain.pdf", "done secret.pdf", "failed damaged.pdf", "failed gone.pdf", "finish"}));
        EXPECT_EQ(states(), QStringList({"success", "success", "error", "error", "warning"}));
        // Positions 3 and 4 are damaged.pdf and gone.pdf, in the order the fixture set was added.
        EXPECT_EQ(manager.filesData[3]->errorString, "The file is damaged");
        EXPECT_EQ(manager.filesData[4]->errorString, "File Not Exist");
        EXPECT_EQ(prompts->messages(), QStringList{kNoChanges}) << "one alert, for the file that forbids changes";
        // Failed rows do not fail the run: complete says that the list was worked through, and the
        // single outcomes stay on the rows.
        EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);
        const QString plainOut = QString("plain%1.pdf").arg(c.suffix);
        const QString secretOut = QString("secret%1.pdf").arg(c.suffix);
        EXPECT_EQ(outputs(), QStringList({plainOut, secretOut}));
        ASSERT_EQ(revealed.size(), 1);
        EXPECT_EQ(revealed[0].toLocalFile(), out) << "the output folder";
        // A Security copy has the new open password; the others keep the file's own.
        for (const QString& name : {plainOut, secretOut}) {
            SCOPED_TRACE(name.toStdString());
            const std::string password = c.type == Type::security ? "open" : name == secretOut ? "user" : "";
            EXPECT_TRUE(password.empty() ? orlo::test::qpdfCheck((out + "/" + name).toStdString())
                                         : orlo::test::qpdfCheck((out + "/" + name).toStdString(), password));
            // An empty text has a zero as its first character, so the check is skipped for tools
            // whose effect pdftotext cannot show.
            if (*c.shownText) {
                EXPECT_NE(text(name, password).find(c.shownText), std::string::npos);
            }
            EXPECT_NE(text(name, password).find("Page 1"), std::string::npos) << "the pages are still there";
        }
        // The list of written paths is empty again once the run is over, so the next run does not
        // start with the paths of this one.
        EXPECT_TRUE(manager.outputFilePaths.isEmpty());
        expectInputsUntouched();
    }
}

// A full disk: every write fails, no file shows as done, nothing is left behind.
TEST_F(BatchRunTest, AFailedWriteLeavesNothingAndNeverShowsDone)
{
    addRow(runFilePath(folder.makePdf("a.pdf")));
    addRow(runFilePath(folder.makePdf("b.pdf")));
    auto watermark = std::make_shared<ZQBatchWatermarkModel>();
    watermark->watermarkModel = ZQWatermarkModel::defaultWDData();
    // Kept outside the block so the result can be asserted after the limit is gone.
    bool ended = false;
    {
        // The limit lasts as long as this object. The whole run has to be waited for inside the
        // block, as startBatch returns before the files are written, and the checks come after it.
        orlo::test::FileSizeLimit full(200);
        ended = run(Type::watermark, watermark);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(states(), QStringList({"error", "error"}));
    // Even with every file failed the run ends with finish; failure is the message of a run that
    // was stopped.
    EXPECT_EQ(delegate.events, QStringList({"start", "failed a.pdf", "failed b.pdf", "finish"}));
    EXPECT_EQ(manager.filesData[0]->errorString, "The new file could not be written");
    // Hidden entries are listed too, so a temporary file whose name starts with a dot would be
    // found.
    EXPECT_TRUE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(revealed.isEmpty());
    expectInputsUntouched();
}

TEST_F(BatchRunTest, SecurityCopiesOpenWithTheirPasswordsAndCarryThePermissions)
{
    addRow(runFilePath(folder.makePdf("a.pdf")));
    auto security = std::make_shared<ZQBatchSecurityViewModel>();
    security->isOpenPassword = true;
    security->openPasswordString = "open";
    security->isPermission = true;
    security->permissionString = "owner";
    // This set names what is forbidden. With printing alone in it, copying and changing stay
    // allowed, as the checks on the copy expect.
    security->restrictOptions = ZQBatchSecurityRestrictOptions::printing;
    ASSERT_TRUE(run(Type::security, security));
    const std::string copy = (out + "/a_SetPassword.pdf").toStdString();
    EXPECT_TRUE(orlo::test::qpdfCheck(copy, "open"));
    // An empty password is passed on purpose: qpdf has to refuse the copy, which shows that the
    // open password is needed to read it.
    EXPECT_NE(runTool({"qpdf", "--check", "--password=", copy}).exitCode, 0) << "needs the open password";
    const std::string shown = runTool({"qpdf", "--show-encryption", "--password=open", copy}).output;
    // qpdf lists printing in low and high resolution apart. Low being refused means printing is
    // off altogether, not merely reduced.
    EXPECT_NE(shown.find("print low resolution: not allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("extract for any purpose: allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify other: allowed"), std::string::npos) << shown;
    // Opening with the other password shows that the copy carries both, and qpdf names the kind it
    // was given.
    const std::string owner = runTool({"qpdf", "--show-encryption", "--password=owner", copy}).output;
    EXPECT_NE(owner.find("owner password"), std::string::npos) << owner;
    expectInputsUntouched();
}

TEST_F(BatchRunTest, SecurityOptionsFollowTheSwitches)
{
    ZQBatchSecurityViewModel model;
    model.isOpenPassword = true;
    model.openPasswordString = "open";
    // Builds the write options from the model alone, so the rules can be checked with no file and
    // no run.
    QVariantMap options = ZQBatchManager::securityOptions(model);
    EXPECT_EQ(options.value(TPDFDocumentUserPasswordOption).toString(), "open");
    EXPECT_FALSE(options.contains(TPDFDocumentOwnerPasswordOption));
    EXPECT_FALSE(options.contains(TPDFDocumentAllowsPrintingOption)) << "no permission keys without the owner password";
    EXPECT_EQ(options.value(TPDFDocumentEncryptionLevelOption).toInt(), 2);
    model.isPermission = true;
    model.permissionString = "owner";
    model.restrictOptions = ZQBatchSecurityRestrictOptions::printing;
    options = ZQBatchManager::securityOptions(model);
    // The model lists what is forbidden and the options say what is allowed, so the value is
    // turned round: printing restricted gives false here and the other keys give true.
    EXPECT_FALSE(options.value(TPDFDocumentAllowsPrintingOption).toBool());
    for (const char* key : {TPDFDocumentAllowsCopyingOption, TPDFDocumentAllowsDocumentChangesOption,
                            TPDFDocumentAllowsDocumentAssemblyOption, TPDFDocumentAllowsFormFieldEntryOption,
                            TPDFDocumentAllowsCommentingOption})
        EXPECT_TRUE(options.value(key).toBool()) << key;
    // The high quality key stays out of the map even when printing is restricted; the plain
    // printing key is the one that carries the choice.
    EXPECT_FALSE(options.contains(TPDFDocumentAllowsHighQualityPrintingOption));
}

TEST_F(BatchRunTest, RemoveTakesTheMarksOff)
{
    // A file with a watermark, made through the kit.
    const auto source = folder.makePdf("marked-source.pdf");
    {
        // The document lives in its own block, so it is let go before the run opens the saved
        // file.
        auto document = TPDFDocument::createWithURL(runFilePath(source));
        auto model = ZQWatermarkModel::defaultWDData();
        model->text = QStringLiteral("STAMPED");
        auto mark = ZQWatermarkModel::returnWaterMarkWith(*model, document);
        mark->setPageString(QStringLiteral("0"));
        ASSERT_TRUE(TPDFDocumentMarks::addWatermark(document, mark));
        ASSERT_TRUE(document->writeToURL(runFilePath(folder.file("marked.pdf"))));
    }
    // Shows first that the mark can be read as text in the input. Without this, not finding it in
    // the output would prove nothing.
    ASSERT_NE(runTool({"pdftotext", folder.file("marked.pdf").string(), "-"}).output.find("STAMPED"), std::string::npos);
    addRow(runFilePath(folder.file("marked.pdf")));
    auto remove = std::make_shared<ZQBatchRemoveViewModel>();
    // Here a real member is set, so the watermark has to go while the text of the page itself
    // stays.
    remove->options.insert(ZQBatchRemoveOptions::watermark);
    ASSERT_TRUE(run(Type::batchRemove, remove));
    EXPECT_TRUE(orlo::test::qpdfCheck((out + "/marked_remove.pdf").toStdString()));
    const std::string after = text("marked_remove.pdf");
    EXPECT_EQ(after.find("STAMPED"), std::string::npos) << after;
    EXPECT_NE(after.find("Page 1"), std::string::npos);
    expectInputsUntouched();
}

// With the security chosen the copy loses the passwords the row was opened with.
TEST_F(BatchRunTest, RemoveWithTheSecurityWritesWithoutPasswords)
{
    // Two pages, so that finding "Page 2" afterwards shows the copy did not stop after the first.
    folder.encrypt(folder.makePdf("open.pdf", 2), "guarded.pdf", "user", "owner", 256);
    addRow(runFilePath(folder.file("guarded.pdf")), "user");
    auto remove = std::make_shared<ZQBatchRemoveViewModel>();
    remove->options.insert(ZQBatchRemoveOptions::security);
    ASSERT_TRUE(run(Type::batchRemove, remove));
    const std::string written = (out + "/guarded_remove.pdf").toStdString();
    // Checked with no password given, which works because the copy no longer asks for one.
    EXPECT_TRUE(orlo::test::qpdfCheck(written));
    EXPECT_NE(runTool({"qpdf", "--show-encryption", written}).output.find("File is not encrypted"), std::string::npos);
    EXPECT_NE(text("guarded_remove.pdf").find("Page 2"), std::string::npos) << "the pages are still there";
    expectInputsUntouched();
}

TEST_F(BatchRunTest, EmptyRowListsEndAsTheToolSays)
{
    // Every row is locked and the user continues: no row is left, so nothing starts.
    addRow(runFilePath(folder.makePdf("a.pdf")))->isLock = true;
    // The model is left empty: the question about the locked row comes first, and with no row left
    // after it no mark is ever drawn.
    manager.startBatch(Type::watermark, std::make_shared<ZQBatchWatermarkModel>());
    // The password sheet opens through the event loop, so the loop has to turn before the question
    // can be answered.
    QCoreApplication::processEvents();
    ASSERT_TRUE(batchtest::answerPasswordQuestion(true));
    QCoreApplication::processEvents();
    EXPECT_FALSE(batchtest::passwordQuestion()) << "Continue ends the sheet";
    EXPECT_EQ(prompts->panels, 0);
    // A record of another tool starts no runner.
    manager.filesData[0]->isLock = false;
    manager.startBatch(Type::watermark, std::make_shared<ZQBatchRemoveViewModel>());
    // A fixed wait, as there is no end to wait for: the start is reported, and neither finish nor
    // failure follows.
    QTest::qWait(50);
    EXPECT_EQ(delegate.events, QStringList{"start"});
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(BatchRunTest, LockedRowsAskFirst)
{
    const auto plain = folder.makePdf("a.pdf");
    folder.encrypt(plain, "locked.pdf", "user", "owner", 256);
    // The lock is set by hand, as addRow does not look for one; the info state below is the value
    // that must survive the run.
    addRow(runFilePath(folder.file("locked.pdf")))->isLock = true;
    manager.filesData[0]->state = State::info;
    addRow(runFilePath(plain));
    manager.startBatch(Type::watermark, std::make_shared<ZQBatchWatermarkModel>());
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts->alerts.isEmpty()) << "the question is the sheet, not an alert";
    // False is the Cancel answer. It comes before the folder panel, so no panel is counted and no
    // message sent.
    ASSERT_TRUE(batchtest::answerPasswordQuestion(false));
    QCoreApplication::processEvents();
    EXPECT_FALSE(batchtest::passwordQuestion()) << "Cancel ends the sheet";
    EXPECT_EQ(prompts->panels, 0);
    EXPECT_TRUE(delegate.events.isEmpty());

    // The same manager and list again: a cancelled question leaves both ready for another start.
    manager.startBatch(Type::watermark, std::make_shared<ZQBatchWatermarkModel>());
    QCoreApplication::processEvents();
    ASSERT_TRUE(batchtest::answerPasswordQuestion(true));
    // Waits here and not through run(), because the password question has to be answered between
    // the start and the wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return delegate.ended; }, 60000));
    EXPECT_EQ(prompts->panels, 1);
    EXPECT_EQ(outputs(), QStringList{"a_watermark.pdf"});
    EXPECT_EQ(manager.filesData[0]->state, State::info) << "the locked row keeps its state";
    EXPECT_EQ(manager.filesData[1]->state, State::success);
}

// Every kind of file a user lists, through the listing and a run of a tool that changes the
// document and of Convert, which only reads it: what the Status cell says of each row at the end.
TEST_F(BatchRunTest, EachKindOfFileEndsTheRunSayingWhatHappenedToIt)
{
    const auto plain = folder.makePdf("plain.pdf", 2);
    folder.encrypt(plain, "secret.pdf", "user", "owner", 256);
    folder.encrypt(plain, "owneronly.pdf", "", "owner", 256, {"--modify=none"});
    // With extraction forbidden as well, Convert may not read the content, so both tools skip this
    // file. owneronly.pdf forbids changes alone, so Convert takes it and the watermark does not.
    folder.encrypt(plain, "nocopy.pdf", "", "owner", 256, {"--modify=none", "--extract=n"});
    folder.writeFile("damaged.pdf", "%PDF-1.4\nthis is no pdf at all\n");
    // Without a PDF header the file gets a message of its own, "The file is not a PDF", where
    // damaged.pdf, which has one, is called damaged.
    folder.writeFile("letter.pdf", "Dear reader,\nthis was never a PDF.\n");
    folder.makePdf("gone.pdf");
    const QStringList names{"plain.pdf", "secret.pdf", "owneronly.pdf", "nocopy.pdf", "damaged.pdf", "letter.pdf", "gone.pdf"};
    // State and tooltip after the Convert run, then the same two after the watermark run.
    struct Kind {
        const char* convertState;
        const char* convertSays;
        const char* watermarkState;
        const char* watermarkSays;
    };
    const std::map<QString, Kind> expected{
        {"plain.pdf", {"success", "100%", "success", "100%"}},
        {"secret.pdf", {"clock", "Skipped: this file needs its password", "clock", "Skipped: this file needs its password"}},
        {"owneronly.pdf", {"success", "100%", "clock", "Skipped: this file needs its password"}},
        {"nocopy.pdf", {"clock", "Skipped: this file needs its password", "clock", "Skipped: this file needs its password"}},
        {"damaged.pdf", {"error", "The file is damaged", "error", "The file is damaged"}},
        {"letter.pdf", {"error", "The file is not a PDF", "error", "The file is not a PDF"}},
        {"gone.pdf", {"warning", "File Not Exist", "warning", "File Not Exist"}},
    };
    // The presenter needs someone to report to. The test reads modelData itself, so there is
    // nothing to do here.
    struct Lister : ZQBatchProcessingTableViewPresenterDelegate {
        void showData(const QList<ZQBatchRow>&) override {}
    } lister;
    // With a fake queue the Convert outcomes come from the listing and the manager's own checks,
    // and the conversion library plays no part.
    auto conversions = std::make_shared<batchtest::FakeConversions>();
    manager.setConversionQueue(conversions);
    auto watermark = std::make_shared<ZQBatchWatermarkModel>();
    watermark->watermarkModel = ZQWatermarkModel::defaultWDData();
    const std::vector<std::pair<Type, std::shared_ptr<ZQBatchSettingItemViewModel>>> tools{
        {Type::convertPDF, std::make_shared<ZQBatchConvertPDFViewModel>()}, {Type::watermark, watermark}};
    for (const auto& [tool, model] : tools) {
        SCOPED_TRACE(zqBatchTypeRawValue(tool).toStdString());
        // The pass for the first tool deletes this file, so it is made again for the second to be
        // listed.
        if (!QFileInfo::exists(runFilePath(folder.file("gone.pdf"))))
            folder.makePdf("gone.pdf");
        ZQBatchProcessingTableViewPresenter presenter;
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << QUrl::fromLocalFile(runFilePath(folder.file(name.toStdString())));
        presenter.initialize(&lister, tool, urls);
        // Listing goes on after initialize returns. The rows are ready when the checks are over
        // and all seven have arrived, so both are waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.isChecking() && presenter.modelData.size() == names.size(); }, 20000));
        // Deleted between the listing and the run, so it is the run that meets the missing file.
        QFile::remove(runFilePath(folder.file("gone.pdf")));
        manager.filesData = presenter.modelData;
        delegate.ended = false;
        manager.startBatch(tool, model);
        QCoreApplication::processEvents();
        // Continue leaves the locked rows out of the run. They stay at clock, and their tooltip
        // says that they were skipped.
        ASSERT_TRUE(batchtest::answerPasswordQuestion(true)) << "some rows are locked";
        ASSERT_TRUE(QTest::qWaitFor([this] { return delegate.ended; }, 60000));
        // The texts are read through the table model, so what is checked is what the Status cell
        // shows and not just the fields of the row.
        ZQBatchProcessingTableModel table;
        table.setTool(tool);
        table.setRows(manager.filesData);
        // Which columns exist depends on the tool, so the position is asked for and not fixed.
        const int column = table.columnOf(ZQBatchProcessingTableViewOptions::state);
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            const Kind& kind = expected.at(names[i]);
            const bool convert = tool == Type::convertPDF;
            EXPECT_EQ(states()[i], convert ? kind.convertState : kind.watermarkState);
            EXPECT_EQ(table.index(i, column).data(Qt::ToolTipRole).toString(), convert ? kind.convertSays : kind.watermarkSays);
        }
        EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);
    }
}

// A file converted but for pages that did not load is done, and its row names the pages left
// out; a file converted whole says only that it is done.
TEST_F(BatchRunTest, AConvertedFileNamesThePagesItLeftOut)
{
    folder.makePdf("whole.pdf", 3);
    folder.makePdf("torn.pdf", 3);
    auto conversions = std::make_shared<batchtest::FakeConversions>();
    // n counts the requests from zero, so the second one, torn.pdf, reports pages 2 and 3 as left
    // out and whole.pdf reports none.
    conversions->skipped = [](int n) { return n == 1 ? QList<int64_t>{2, 3} : QList<int64_t>(); };
    manager.setConversionQueue(conversions);
    struct Lister : ZQBatchProcessingTableViewPresenterDelegate {
        void showData(const QList<ZQBatchRow>&) override {}
    } lister;
    ZQBatchProcessingTableViewPresenter presenter;
    presenter.initialize(&lister, Type::convertPDF,
                         {QUrl::fromLocalFile(runFilePath(folder.file("whole.pdf"))),
                          QUrl::fromLocalFile(runFilePath(folder.file("torn.pdf")))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.isChecking() && presenter.modelData.size() == 2; }, 20000));
    manager.filesData = presenter.modelData;
    delegate.ended = false;
    manager.startBatch(Type::convertPDF, std::make_shared<ZQBatchConvertPDFViewModel>());
    ASSERT_TRUE(QTest::qWaitFor([this] { return delegate.ended; }, 60000));
    ZQBatchProcessingTableModel table;
    table.setTool(Type::convertPDF);
    table.setRows(manager.filesData);
    const int column = table.columnOf(ZQBatchProcessingTableViewOptions::state);
    // Left-out pages do not change the state: both rows are a success, and the tooltip is what
    // tells them apart.
    EXPECT_EQ(states(), (QStringList{"success", "success"}));
    EXPECT_EQ(table.index(0, column).data(Qt::ToolTipRole).toString(), "100%");
    EXPECT_EQ(table.index(1, column).data(Qt::ToolTipRole).toString(), "Pages 2, 3 could not be read and were left out.");
}

// The report operations alone: row states, messages and alerts by error code.
TEST_F(BatchRunTest, FileReportsByErrorCode)
{
    struct Case {
        std::optional<int> code;
        State state;
        bool message;
        QString informative;  // none: no alert
        // Three cases in one field: no value means no alert, an empty text means an alert without
        // an explanation, and any other text is the explanation expected.
        std::optional<QString> alert;
    };
    // No error and code 101 send no message, and 101 puts the row back to clock. 102 gives a
    // warning with a message but no alert. 3 has an explanation of its own, and 404, which has
    // none, still raises an alert.
    const std::vector<Case> cases{
        {std::nullopt, State::error, false, {}, std::nullopt},
        {101, State::clock, false, {}, std::nullopt},
        {102, State::warning, true, {}, std::nullopt},
        {3, State::error, true, {}, QString("Password required or incorrect password. Please re-enter your password and try again")},
        {404, State::error, true, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or(0));
        auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
        row->filePath = "/x/a.pdf";
        delegate.events.clear();
        prompts->alerts.clear();
        manager.itemDidFail(row, c.code ? std::optional<ZQBatchError>(ZQBatchError{*c.code, {}}) : std::nullopt);
        // Turns the loop once, so that what the report posted has arrived before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(row->state, c.state);
        if (c.alert && !c.alert->isEmpty()) {
            EXPECT_EQ(row->errorString, *c.alert) << "the row's tooltip says why too";
        }
        EXPECT_EQ(delegate.events, c.message ? QStringList{"failed a.pdf"} : QStringList{});
        // ASSERT, because the next checks read the first alert, which has to exist.
        ASSERT_EQ(prompts->alerts.size(), c.alert ? 1 : 0);
        if (c.alert) {
            EXPECT_EQ(prompts->alerts[0].message, "Conversion Failed");
            EXPECT_EQ(prompts->alerts[0].informativeText, *c.alert);
            EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Critical);
        }
    }
    // Without a row the alert still shows (the document window's OCR uses it so).
    prompts->alerts.clear();
    manager.itemDidFail(nullptr, ZQBatchError{3, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->alerts.size(), 1);
}

TEST_F(BatchRunTest, ProgressAndRunSweeps)
{
    auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
    manager.itemProgress(row, 0.7f);
    // The limit belongs to the lower state: 0.7 still shows loading, and 0.71 is the first value
    // here to show loading70.
    QCoreApplication::processEvents();
    EXPECT_EQ(row->state, State::loading);
    manager.itemProgress(row, 0.71f);
    QCoreApplication::processEvents();
    EXPECT_EQ(row->state, State::loading70);
    manager.itemDidFinish(row);
    // A late progress report, as can come in when a file has already been reported done.
    manager.itemProgress(row, 0.1f);
    QCoreApplication::processEvents();
    EXPECT_EQ(row->state, State::success) << "a finished row stays finished";

    const QList<State> before{State::clock, State::loading, State::error, State::warning, State::success, State::info};
    // Builds the same six rows anew for each sweep, as a sweep changes them in place. The last one
    // is locked and has to come out as it went in.
    auto rows = [&] {
        manager.filesData.clear();
        for (const State state : before) {
            auto r = std::make_shared<ZQBatchProcessingTableViewModel>();
            r->state = state;
            manager.filesData << r;
        }
        manager.filesData.back()->isLock = true;
    };
    rows();
    manager.batchDidFinish();
    QCoreApplication::processEvents();
    // Ending the run settles what is still open: clock and loading become success, while error,
    // warning and the locked row stay.
    EXPECT_EQ(states(), QStringList({"success", "success", "error", "warning", "success", "info"}));
    EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);
    rows();
    manager.batchDidFail();
    QCoreApplication::processEvents();
    // The failing end settles the same two rows as error and leaves the others, even the finished
    // one, as they are.
    EXPECT_EQ(states(), QStringList({"error", "error", "error", "warning", "success", "info"}));
    EXPECT_EQ(manager.state, ZQBatchManagerSate::error);
    // The calls above have added events of their own, so just the last two are compared: one end
    // message for each sweep.
    EXPECT_EQ(delegate.events.mid(delegate.events.size() - 2), QStringList({"finish", "failure"}));
}

// Fifty files: Cancel, posted while the run is under way, takes effect after the current file.
TEST_F(BatchRunTest, CancelStopsAfterTheCurrentFile)
{
    const auto source = folder.makePdf("source.pdf");
    for (int i = 0; i < 50; ++i) {
        // Padded to two digits, f00 to f49, so the number in the name equals the row's position.
        const QString path = runFilePath(folder.path()) + QString("/f%1.pdf").arg(i, 2, 10, QChar('0'));
        QFile::copy(runFilePath(source), path);
        addRow(path);
    }
    // -1 means f02.pdf has not been reported yet. The hook looks at it so that the cancel is
    // posted once.
    int finishedBeforeCancel = -1;
    delegate.onItemFinish = [&](const ZQBatchRow& row) {
        if (QFileInfo(row->filePath).fileName() == "f02.pdf" && finishedBeforeCancel < 0) {
            finishedBeforeCancel = int(outputs().size());
            // What the window's Cancel button does, as an event of its own.
            orlo::MainQueue::async([this] { manager.cancel(Type::background); });
        }
    };
    ASSERT_TRUE(run(Type::background, std::make_shared<ZQBatchBackgroundModel>()));
    EXPECT_EQ(delegate.events.last(), "failure");
    EXPECT_FALSE(delegate.events.contains("finish"));
    const qsizetype written = outputs().size();
    // f00, f01 and f02 were reported before the cancel was posted, so at least these three have
    // been written.
    EXPECT_GE(written, 3);
    EXPECT_LE(written, finishedBeforeCancel + 2) << "at most the file under way when Cancel came";
    // Looks again after a pause: a runner that had missed the cancel would have written more files
    // by then.
    QTest::qWait(100);
    EXPECT_EQ(outputs().size(), written) << "nothing runs on after the cancel";
    EXPECT_EQ(manager.filesData[0]->state, State::success);
    EXPECT_EQ(manager.filesData[49]->state, State::clock) << "a cancel is no failure";
    EXPECT_EQ(manager.filesData[49]->errorString, "Cancelled");
    // The files written before the cancel stay, but the output folder is not opened for them.
    EXPECT_TRUE(revealed.isEmpty());
    expectInputsUntouched();
}

TEST_F(BatchRunTest, CompressionSkipsTheMissingFile)
{
    addRow(runFilePath(folder.makePdf("a.pdf", 2)));
    addRow(runFilePath(folder.makePdf("b.pdf")));
    addRow(runFilePath(folder.makePdf("c.pdf")));
    // The missing file stands between two good ones, so the run has to get past it to reach c.pdf.
    QFile::remove(manager.filesData[1]->filePath);
    inputs.erase(manager.filesData[1]->filePath);
    // Takes the name the first copy would get, so that copy has to move on to a_compress(1).pdf.
    // b.pdf and c.pdf are free.
    QFile(out + "/a_compress.pdf").open(QIODevice::WriteOnly);
    auto model = std::make_shared<ZQCompressSettingModel>(ZQCompressModelsType::medium);
    ASSERT_TRUE(run(Type::compress, model, 120000));
    EXPECT_EQ(delegate.events, QStringList({"start", "done a.pdf", "failed b.pdf", "done c.pdf", "finish"}));
    EXPECT_EQ(outputs(), QStringList({"a_compress(1).pdf", "a_compress.pdf", "c_compress.pdf"}));
    EXPECT_TRUE(orlo::test::qpdfCheck((out + "/a_compress(1).pdf").toStdString()));
    EXPECT_TRUE(orlo::test::qpdfCheck((out + "/c_compress.pdf").toStdString()));
    EXPECT_EQ(states(), QStringList({"success", "warning", "success"}));
    expectInputsUntouched();
}

namespace batchruns {

using batchtest::FakeConversions;

}  // namespace batchruns

TEST_F(BatchRunTest, ConversionRunsOneFileAfterAnother)
{
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    // n counts the requests from zero, so b.pdf fails with code 3. c.pdf is missing and makes no
    // request, which leaves n = 2 for d.pdf.
    conversions->answer = [](int n) {
        return n == 1 ? std::pair<bool, std::optional<int>>(false, 3) : std::pair<bool, std::optional<int>>(true, std::nullopt);
    };
    // Odd pages of a three-page file: the request has to name 1 and 3, counted from one.
    addRow(runFilePath(folder.makePdf("a.pdf", 3)))->pageRange = ZQPageRange::oddPages;
    addRow(runFilePath(folder.makePdf("b.pdf")));
    addRow(runFilePath(folder.makePdf("c.pdf")));
    addRow(runFilePath(folder.makePdf("d.pdf")));
    QFile::remove(manager.filesData[2]->filePath);
    inputs.erase(manager.filesData[2]->filePath);
    // The run converts to Word, yet an a.pdf in the folder is enough to turn the request's name
    // from "a" into "a(1)".
    QFile(out + "/a.pdf").open(QIODevice::WriteOnly);
    auto options = std::make_shared<ZQBatchConvertPDFViewModel>();
    ASSERT_TRUE(run(Type::convertPDF, options));
    EXPECT_EQ(delegate.events, QStringList({"start", "done a.pdf", "failed b.pdf", "failed c.pdf", "done d.pdf", "finish"}));
    EXPECT_EQ(states(), QStringList({"success", "error", "warning", "success"}));
    // Four rows but three requests, as the missing file is reported without asking the queue.
    // ASSERT guards the reads of the first request below.
    ASSERT_EQ(conversions->added.size(), 3);
    EXPECT_EQ(conversions->added[0].outputFileName, "a(1)") << "chosen against a.pdf in the folder";
    EXPECT_EQ(conversions->added[0].pages, QList<int64_t>({1, 3}));
    EXPECT_EQ(conversions->added[0].operationClass, "ZQPDFConvertWord");
    EXPECT_EQ(prompts->alerts.size(), 1) << "one alert for the code-3 failure";
    // The hold is taken once for the whole run, not for each file, and is back by the time the run
    // has ended.
    EXPECT_EQ(conversions->holds, 1);
    EXPECT_EQ(conversions->releases, 1);
    EXPECT_EQ(conversions->held, 0);
    ASSERT_EQ(revealed.size(), 1);
    expectInputsUntouched();
}

TEST_F(BatchRunTest, AnInvalidPageRangeEndsTheConversionRunAndItsHoldGoesBackOnce)
{
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    addRow(runFilePath(folder.makePdf("a.pdf")));
    auto second = addRow(runFilePath(folder.makePdf("b.pdf")));
    // A custom range with no pages entered is invalid. It is found when this file's turn comes,
    // after a.pdf has been handed to the queue.
    second->pageRange = ZQPageRange::custom;
    addRow(runFilePath(folder.makePdf("c.pdf")));
    manager.startBatch(Type::convertPDF, std::make_shared<ZQBatchConvertPDFViewModel>());
    // A fixed wait, because after the alert neither finish nor failure is sent.
    QTest::qWait(100);
    EXPECT_EQ(prompts->messages(), QStringList{"Invalid page range"});
    EXPECT_EQ(conversions->added.size(), 1);
    EXPECT_FALSE(delegate.ended);
    // The run keeps its hold after the bad range. The cancel below is what gives it back.
    EXPECT_EQ(conversions->held, 1);
    manager.cancel(Type::convertPDF);
    // The second cancel reaches the queue as well, hence two cancels, but finds no hold left to
    // return.
    manager.cancel(Type::convertPDF);
    QTest::qWait(20);
    EXPECT_EQ(conversions->cancels, 2);
    EXPECT_EQ(prompts->messages(), QStringList{"Invalid page range"}) << "a cancel shows no failure";
    EXPECT_EQ(conversions->releases, 1) << "released once, never below zero";
    EXPECT_EQ(conversions->held, 0);
}

TEST(BatchConverter, OptionsByFormat)
{
    using F = ZQBatchConvertPDFType;
    // One model serves all formats and keeps the values set for earlier ones. Each part therefore
    // sets what it checks and relies on the converter reading just the fields of the chosen
    // format.
    ZQBatchConvertPDFViewModel model;
    model.convertPDFType = F::word;
    model.layoutSettingType = ZQBatchLayoutSettingType::pageLayout;
    EXPECT_EQ(ZQBatchManager::makeConverter(model).layoutOptions, 0);
    model.layoutSettingType = ZQBatchLayoutSettingType::flowingText;
    EXPECT_EQ(ZQBatchManager::makeConverter(model).layoutOptions, 1);
    model.convertPDFType = F::excel;
    // With excelContent off the request is for tables. A worksheet of 2 goes through as the table
    // index, while 5 gives no index at all.
    model.excelContent = false;
    model.excelWorksheet = 2;
    auto excel = ZQBatchManager::makeConverter(model);
    EXPECT_EQ(excel.isExtractTable, true);
    EXPECT_EQ(excel.extractTableIndex, 2);
    model.excelWorksheet = 5;
    EXPECT_FALSE(ZQBatchManager::makeConverter(model).extractTableIndex);
    model.convertPDFType = F::html;
    // The value is not passed on as it is: 4 comes out as pane option 0.
    model.pageIndex = 4;
    EXPECT_EQ(ZQBatchManager::makeConverter(model).paneOptions, 0);
    model.convertPDFType = F::json;
    model.jsonType = ZQBatchJsonSettingType::extractTables;
    EXPECT_EQ(ZQBatchManager::makeConverter(model).isAllInOneSheet, true);
    model.convertPDFType = F::image;
    // Columns: convert type, resolution index, expected image type, expected dpi. Index 0 gives 50
    // and 5 gives 600, while -1, 3 and 4 give 150. Convert type 3 has no image type, so the
    // request carries none.
    const std::vector<std::tuple<int64_t, int64_t, std::optional<int64_t>, int64_t>> images{
        {7, -1, 1, 150}, {9, 5, 3, 600}, {14, 0, 2, 50}, {8, 3, 0, 150}, {3, 4, std::nullopt, 150},
    };
    for (const auto& [convertType, dpiIndex, imageType, dpi] : images) {
        model.imageType = convertType;
        model.imageDpiIndex = dpiIndex;
        const auto request = ZQBatchManager::makeConverter(model);
        EXPECT_EQ(request.operationClass, "ZQPDFConvertImage");
        EXPECT_EQ(request.imageType, imageType) << convertType;
        EXPECT_EQ(request.imageDpi, dpi) << convertType;
    }
}

TEST_F(BatchRunTest, ConversionOCROptions)
{
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    addRow(runFilePath(folder.makePdf("a.pdf")));
    auto options = std::make_shared<ZQBatchConvertPDFViewModel>();
    options->needRecognizeText = true;
    // The automatic choice wins over the list set on the next line: the request carries 16 and
    // neither 3 nor 4.
    options->autoLanguage = true;
    options->languages = {3, 4};
    // Taking in more than scanned pages comes out as OCR option 3 in the request.
    options->onlyScanPage = false;
    ASSERT_TRUE(run(Type::convertPDF, options));
    ASSERT_EQ(conversions->added.size(), 1);
    EXPECT_TRUE(conversions->added[0].isAllowOCR);
    EXPECT_EQ(conversions->added[0].ocrLanguages, QList<int64_t>{16});
    EXPECT_EQ(conversions->added[0].ocrOption, 3);
}

// The searchable-PDF path: every file queued at once; each image gets its own temporary PDF,
// removed by its own report; a cancelled run whose conversions still finish gives the hold back once.
TEST_F(BatchRunTest, SearchablePDFsOfImagesOfOneName)
{
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(30, 80, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Three inputs with the base name "scan", two of them with the same full name, so temporary
    // files named after the input alone would overwrite each other.
    QDir().mkdir(runFilePath(folder.path()) + "/other");
    ASSERT_TRUE(red.save(runFilePath(folder.file("scan.png"))));
    ASSERT_TRUE(blue.save(runFilePath(folder.path()) + "/other/scan.png"));
    ASSERT_TRUE(blue.save(runFilePath(folder.file("scan.jpg"))));
    addRow(runFilePath(folder.file("scan.png")));
    addRow(runFilePath(folder.path()) + "/other/scan.png");
    addRow(runFilePath(folder.file("scan.jpg")));
    auto model = std::make_shared<ZQOCRModel>();
    model->saveType = ZQOCRSaveType::pdf;
    model->isOpenAuto = false;
    manager.startBatch(Type::OCR, model);
    // A fixed wait: the fake queue keeps the list and the test itself sends the reports later, so
    // the run does not end on its own.
    QTest::qWait(50);
    ASSERT_EQ(conversions->listed.size(), 3) << prompts->messages().join(",").toStdString() << states().join(",").toStdString();
    EXPECT_EQ(conversions->holds, 1);
    QStringList temps;
    for (const auto& request : conversions->listed) {
        temps << request.filePath;
        EXPECT_EQ(request.outputFileName, "scan");
        EXPECT_EQ(request.ocrLanguages, QList<int64_t>{16});
        EXPECT_EQ(request.ocrOption, 1);
        EXPECT_EQ(request.operationClass, "ZQPDFConvertSearchablePDF");
    }
    // Removing repeated paths must leave all three; fewer would mean that two rows share a
    // temporary file.
    temps.removeDuplicates();
    ASSERT_EQ(temps.size(), 3) << "one temporary file per row";
    // The page size tells which picture went into which file: 60 x 40 is the red one, 30 x 80 the
    // blue one. Seven characters cover just the two numbers and leave the unit out.
    EXPECT_EQ(pdfinfoValue(temps[0].toStdString(), "Page size").substr(0, 7), "60 x 40");
    EXPECT_EQ(pdfinfoValue(temps[1].toStdString(), "Page size").substr(0, 7), "30 x 80");

    manager.cancel(Type::OCR);
    QTest::qWait(20);
    EXPECT_EQ(conversions->cancels, 1) << "the queue is told to stop";
    EXPECT_EQ(states(), QStringList({"clock", "clock", "clock"})) << "cancelled, not failed";
    // The conversion under way still ends, and one the cancel stopped reports a failure.
    conversions->listener->conversionItemDidFinish(conversions->listed[0], out + "/scan.pdf");
    // A failure that comes after the cancel still removes its temporary file, but must not turn
    // the cancelled row into a failed one.
    conversions->listener->conversionItemDidFail(conversions->listed[1]);
    QCoreApplication::processEvents();
    // The files go one at a time, each with the report for its own request; removing them together
    // would take the third from under a conversion still at work.
    EXPECT_FALSE(QFile::exists(temps[0]));
    EXPECT_FALSE(QFile::exists(temps[1]));
    EXPECT_TRUE(QFile::exists(temps[2])) << "the third file is still converting";
    conversions->listener->conversionItemDidFinish(conversions->listed[2], out + "/scan(1).pdf");
    // The list reports its end after the cancel has already ended the run, which is where a second
    // release of the hold could happen. The counts below show one release and nothing held.
    conversions->listener->conversionsDidFinish();
    QTest::qWait(20);
    EXPECT_FALSE(QFile::exists(temps[2]));
    // A late success counts even after the cancel, because the file was really written; the first
    // and third rows change from clock to success.
    EXPECT_EQ(states(), QStringList({"success", "clock", "success"})) << "the stopped one stays cancelled";
    EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);
    EXPECT_EQ(conversions->releases, 1);
    EXPECT_EQ(conversions->held, 0);
    expectInputsUntouched();
}

TEST_F(BatchRunTest, SearchablePDFRangesAndLanguages)
{
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    addRow(runFilePath(folder.makePdf("a.pdf", 3)))->pageRange = ZQPageRange::evenPages;
    auto model = std::make_shared<ZQOCRModel>();
    // With the automatic choice on, the language list stays empty. The test above has it off and
    // gets 16.
    model->isOpenAuto = true;
    model->onlyScanedPage = false;
    manager.startBatch(Type::OCR, model);
    QTest::qWait(30);
    ASSERT_EQ(conversions->listed.size(), 1);
    EXPECT_TRUE(conversions->listed[0].ocrLanguages.isEmpty());
    EXPECT_EQ(conversions->listed[0].ocrOption, 3);
    // Even pages of a three-page file leave page 2 alone.
    EXPECT_EQ(conversions->listed[0].pages, QList<int64_t>{2});

    // An even range on a one-page file names no page: nothing is queued.
    conversions->listed.clear();
    prompts->alerts.clear();
    // a.pdf is still in the list with a good range, yet nothing is queued: one invalid range holds
    // back the whole list.
    addRow(runFilePath(folder.makePdf("one.pdf", 1)))->pageRange = ZQPageRange::evenPages;
    manager.startBatch(Type::OCR, model);
    QTest::qWait(30);
    EXPECT_TRUE(conversions->listed.isEmpty());
    EXPECT_EQ(prompts->messages(), QStringList{"Invalid page range"});
    EXPECT_EQ(conversions->held, 1) << "the first run's hold went back when the second began";
}

// The text path: one file after another through the page OCR runner, each result a text file
// under a free name; a file gone before its turn warns; an on-device language takes no hold.
TEST_F(BatchRunTest, TextRecognitionWritesATextFilePerFile)
{
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    manager.setOCRManager(ZQOCRManager::create());
    // Real recognition runs here, so the picture holds one large word that can be found again in
    // the result.
    ASSERT_TRUE(orlo::test::wordsPicture({"BATCH"}, 144, 72, QSize(700, 250)).save(runFilePath(folder.file("words.png"))));
    addRow(runFilePath(folder.file("words.png")));
    addRow(runFilePath(folder.makePdf("gone.pdf")));
    // Deleted after it was listed, so the run finds it missing when its turn comes.
    QFile::remove(manager.filesData[1]->filePath);
    inputs.erase(manager.filesData[1]->filePath);
    // Takes the first name, so the result has to go to words_OCR(1).txt. This file is empty, which
    // makes a write into it easy to see.
    QFile(out + "/words_OCR.txt").open(QIODevice::WriteOnly);
    auto model = std::make_shared<ZQOCRModel>();
    model->saveType = ZQOCRSaveType::txt;
    model->language = "en-US";
    model->languageStringKey = "English";
    ASSERT_TRUE(run(Type::OCR, model, 120000));
    EXPECT_EQ(delegate.events, QStringList({"start", "done words.png", "failed gone.pdf", "finish"}));
    EXPECT_EQ(states(), QStringList({"success", "warning"}));
    EXPECT_EQ(outputs(), QStringList({"words_OCR(1).txt", "words_OCR.txt"}));
    EXPECT_TRUE(orlo::test::fileBytes(out + "/words_OCR.txt").isEmpty()) << "the file already there is kept";
    EXPECT_TRUE(QString::fromUtf8(orlo::test::fileBytes(out + "/words_OCR(1).txt")).contains("BATCH"));
    EXPECT_EQ(conversions->holds, 0);
    ASSERT_EQ(revealed.size(), 1);
    expectInputsUntouched();
}

// --- through the real conversion queue and library ---

namespace batchruns {

// What a list of conversions reports, in order.
class RecordingListener : public ZQBatchConversionListener {
public:
    // A "done" entry holds the name asked for and then the file written, so a name changed by a
    // counter would show.
    QStringList events;
    bool finished = false;
    void conversionsDidStart() override { events << "start"; }
    void conversionsDidFinish() override
    {
        events << "finish";
        finished = true;
    }
    void conversionsProgress() override {}
    // The pages left out are not recorded; tests with this listener look at order and names.
    void conversionItemDidFinish(const ZQBatchConversionRequest& request, const QString& output,
                                 const QList<int64_t>& = {}) override
    {
        events << "done " + request.outputFileName + " " + QFileInfo(output).fileName();
    }
    void conversionItemDidFail(const ZQBatchConversionRequest& request) override
    {
        events << "failed " + request.outputFileName;
    }
    void conversionItemProgress(const ZQBatchConversionRequest&, int64_t) override {}
};

// A file that cannot be opened gives an empty text, so a check for some words in it fails like any
// other.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace batchruns

TEST(BatchConvertQueue, EachRequestBecomesItsOperation)
{
    // Nothing is converted here: the test reads the operation built from the request, so the paths
    // need not exist. The request is used again for each class and keeps its common fields.
    ZQBatchConversionRequest request;
    request.filePath = "/in/a.pdf";
    request.outputFolderPath = "/out";
    request.outputFileName = "a";
    request.password = "pw";
    request.pages = {1, 3};
    request.isAllowOCR = true;
    request.ocrOption = 1;
    request.ocrLanguages = {2, 5};

    request.operationClass = "ZQPDFConvertWord";
    request.layoutOptions = 1;
    // The cast is the check on the class: the wrong kind of operation gives a null pointer, and
    // the ASSERT stops before its fields are read.
    const auto word = std::dynamic_pointer_cast<ZQPDFConvertWord>(ZQBatchPDFConvertQueue::makeOperation(request));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->layoutOptions, 1);
    EXPECT_EQ(word->filePath, "/in/a.pdf");
    EXPECT_EQ(word->password, "pw");
    EXPECT_EQ(word->pages, QList<int64_t>({1, 3}));
    EXPECT_TRUE(word->isAllowOCR);
    EXPECT_EQ(word->ocrOption, 1);
    EXPECT_EQ(word->ocrLanguages, QList<int64_t>({2, 5}));

    request.operationClass = "ZQPDFConvertImage";
    // For an image the type comes from the request, unlike the classes in the table below, which
    // bring their own.
    request.convertType = 9;
    request.imageType = 3;
    request.imageDpi = 300;
    const auto image = std::dynamic_pointer_cast<ZQPDFConvertImage>(ZQBatchPDFConvertQueue::makeOperation(request));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->convertType, 9);
    EXPECT_EQ(image->imageType, 3);
    EXPECT_EQ(image->imageDpi, 300);

    request.operationClass = "ZQPDFConvertExcel";
    request.isExtractTable = true;
    request.extractTableIndex = 2;
    const auto excel = ZQBatchPDFConvertQueue::makeOperation(request);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQPDFConvertExcel>(excel));
    EXPECT_TRUE(excel->isExtractTable);
    EXPECT_EQ(excel->extractTableIndex, 2);

    const std::vector<std::pair<QString, ZQPDFConvertType>> classes{
        {"ZQPDFConvertCSV", ZQPDFConvertType::csv},   {"ZQPDFConvertPPT", ZQPDFConvertType::ppt},
        {"ZQPDFConvertRTF", ZQPDFConvertType::rtf},   {"ZQPDFConvertHTML", ZQPDFConvertType::html},
        {"ZQPDFConvertText", ZQPDFConvertType::text}, {"ZQPDFConvertJson", ZQPDFConvertType::json},
        {"ZQPDFConvertMarkdown", ZQPDFConvertType::markdown},
        {"ZQPDFConvertSearchablePDF", ZQPDFConvertType::searchablePDF},
    };
    // Clears the 9 left from the image request, so the type found on each operation below comes
    // from its class.
    request.convertType.reset();
    for (const auto& [name, type] : classes) {
        request.operationClass = name;
        EXPECT_EQ(ZQBatchPDFConvertQueue::makeOperation(request)->convertType, int64_t(type)) << name.toStdString();
    }
    request.operationClass = "ZQPDFConvert";
    EXPECT_FALSE(ZQBatchPDFConvertQueue::makeOperation(request)->builder()) << "the plain operation converts nothing";
}

// Two generated PDFs to Word and to text, one name already taken, then a cancel.
TEST_F(BatchRunTest, ConvertsThroughTheConversionLibrary)
{
    manager.setConversionQueue(std::make_shared<ZQBatchPDFConvertQueue>(ZQPDFConvertManager::shared()));
    addRow(runFilePath(folder.makePdf("a.pdf", 2)));
    addRow(runFilePath(folder.makePdf("b.pdf")));
    // An empty file under the wanted name: it pushes the first result to a(1).docx, and its size
    // of 0 shows later that it was not written to.
    QFile(out + "/a.docx").open(QIODevice::WriteOnly);

    auto word = std::make_shared<ZQBatchConvertPDFViewModel>();
    ASSERT_TRUE(run(Type::convertPDF, word, 120000));
    // Keeps start, done, failed and finish and drops the progress entries, so the comparison does
    // not depend on their number.
    EXPECT_EQ(delegate.events.filter(QRegularExpression("^(start|done|failed|finish)")),
              QStringList({"start", "done a.pdf", "done b.pdf", "finish"}));
    EXPECT_EQ(outputs(), QStringList({"a(1).docx", "a.docx", "b.docx"}));
    EXPECT_EQ(QFileInfo(out + "/a.docx").size(), 0) << "the file that was there is untouched";
    EXPECT_GT(QFileInfo(out + "/a(1).docx").size(), 0);
    EXPECT_EQ(states(), QStringList({"success", "success"}));
    // The count kept by the library itself is back at zero, so the run has returned its hold.
    EXPECT_EQ(conversionLibraryHoldCount, 0);

    delegate.events.clear();
    delegate.ended = false;
    auto text = std::make_shared<ZQBatchConvertPDFViewModel>();
    text->convertPDFType = ZQBatchConvertPDFType::text;
    ASSERT_TRUE(run(Type::convertPDF, text, 120000));
    // The names are free for the new ending: the docx files in the folder do not turn a.txt into
    // a(1).txt.
    EXPECT_EQ(outputs(), QStringList({"a(1).docx", "a.docx", "a.txt", "b.docx", "b.txt"}));
    const QString words = fileText(out + "/a.txt");
    EXPECT_TRUE(words.contains("Page 1") && words.contains("Page 2")) << words.toStdString();
    EXPECT_TRUE(fileText(out + "/b.txt").contains("Page 1"));
    EXPECT_EQ(revealed.size(), 2) << "the folder once a run";
    expectInputsUntouched();

    // Cancel after the first file: the files after the one under way are never converted.
    for (const char* name : {"c.pdf", "d.pdf", "e.pdf", "f.pdf"})
        addRow(runFilePath(folder.makePdf(name, 3)));
    delegate.events.clear();
    delegate.ended = false;
    // Posted to the main queue, so the manager leaves its own message before it is cancelled. The
    // reference to the row is not needed by then.
    delegate.onItemFinish = [this](const ZQBatchRow& row) {
        if (QFileInfo(row->filePath).fileName() == "c.pdf")
            orlo::MainQueue::async([this] { manager.cancel(Type::convertPDF); });
    };
    // The rows still carry the states of the earlier runs. None of them starts as clock, so a
    // clock at the end has to come from the cancelled run.
    for (const auto& row : std::as_const(manager.filesData))
        row->state = State::info;
    ASSERT_TRUE(run(Type::convertPDF, text, 120000));
    QTest::qWait(300);
    // Conversions under way get time to end, and the wait after it lets their reports arrive.
    // Otherwise the checks below could pass just because a file was late.
    ZQPDFConvertManager::shared().drain();
    QTest::qWait(50);
    // The file under way when Cancel came may still end and report what it did.
    const QStringList after = delegate.events.mid(delegate.events.indexOf("failure") + 1).filter(QRegularExpression("^(done|failed)"));
    EXPECT_LE(after.size(), 1) << after.join(", ").toStdString();
    EXPECT_TRUE(after.isEmpty() || after[0].endsWith("d.pdf")) << after.join(", ").toStdString();
    EXPECT_FALSE(delegate.events.contains("finish"));
    EXPECT_TRUE(QFileInfo::exists(out + "/c.txt"));
    // d.pdf may have been under way when the cancel came, so nothing is said of d.txt. The files
    // after it must not have been written.
    EXPECT_FALSE(QFileInfo::exists(out + "/e.txt"));
    EXPECT_FALSE(QFileInfo::exists(out + "/f.txt"));
    EXPECT_EQ(manager.filesData.last()->state, State::clock);
    EXPECT_EQ(manager.filesData.last()->errorString, "Cancelled");
    EXPECT_EQ(prompts->alerts.size(), 0) << "a cancel shows no failure";
    EXPECT_EQ(conversionLibraryHoldCount, 0);
    // Both entries come from the two full runs above; the cancelled one adds none.
    EXPECT_EQ(revealed.size(), 2);
    expectInputsUntouched();
}

// A list of conversions reports each item to its request, in order, and finishes once.
TEST_F(BatchRunTest, AListOfConversionsReportsToItsListener)
{
    // The queue is used without the manager here, so what is checked is the queue's own order of
    // reports.
    ZQBatchPDFConvertQueue queue(ZQPDFConvertManager::shared());
    RecordingListener listener;
    QList<ZQBatchConversionRequest> requests;
    for (const char* name : {"a", "b"}) {
        ZQBatchConversionRequest request;
        request.operationClass = "ZQPDFConvertText";
        request.filePath = runFilePath(folder.makePdf(std::string(name) + ".pdf"));
        request.outputFolderPath = out;
        request.outputFileName = name;
        requests << request;
    }
    // The path now leads to no file while the output name stays "b", so the failure can be matched
    // to its request.
    requests[1].filePath += ".gone";
    queue.addConverts(requests, &listener);
    // The queue was given the address of a local listener, so the test has to wait for the end
    // before that object goes away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.finished; }, 60000));
    // The failed item does not cut the list short: finish still comes, once and last.
    EXPECT_EQ(listener.events, QStringList({"start", "done a a.txt", "failed b", "finish"}));
}
