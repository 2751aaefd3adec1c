/*
 * Tests the save, export and open panel helpers without putting a dialog on screen. The fixture
 * installs a script as the shared prompts; a request from a helper is recorded there and answered
 * at once from preset values, and the result comes back through a completion into the test's local
 * variables. Each test therefore sets the script first, calls the helper, and then checks the
 * answer, the recorded request or the files on disk. URLs to be opened are collected in a list
 * instead of reaching the desktop.
 */
#include "PanelTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/QuietPrompts.h"

#include "widgets/ZQPanelSheets.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "tools/ZQTools.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace ZQPanelSheets;

// Answers the file panels from a script and records what they were asked.
class PanelScript : public orlo::test::QuietPrompts {
public:
    // An empty optional plays the user cancelling, which is also the state a new script starts in.
    std::optional<QString> savePath;
    std::optional<QStringList> openPaths;
    // Whether the user ticks a panel's check box.
    bool tickAccessory = false;
    QList<orlo::FilePanelRequest> requests;

    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        // Recorded before the answer runs, so requests.back() is the request being answered.
        requests.append(request);
        answer(openPaths);
    }
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> answer) override
    {
        requests.append(request);
        // The callback is optional, and calling an empty std::function throws. The tick is
        // reported before the path and even when the path is empty, so a helper hears of a ticked
        // box on a cancelled panel as well.
        if (request.accessoryAnswer)
            request.accessoryAnswer(tickAccessory);
        answer(savePath);
    }
};

class PanelSheets : public ::testing::Test {
protected:
    // The other tests of this program ask no panels, so the script may stay installed.
    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(script);
        ZQTools::setURLOpener([this](const QUrl& url) { revealed.append(url); });
    }
    // The opener captures the fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { ZQTools::setURLOpener({}); }
    struct Answer {
        int response = -1;
        std::optional<QString> path;
    };
    SaveCompletion record(Answer& answer)
    {
        // The completion keeps a reference, so the Answer must outlive the call. Both fields are
        // overwritten each time, which lets a test reuse one Answer without a stale path
        // remaining.
        return [&answer](int response, const std::optional<QString>& path) { answer = {response, path}; };
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<PanelScript> script = std::make_shared<PanelScript>();
    QList<QUrl> revealed;
};

TEST_F(PanelSheets, DataIsWrittenWholeOrTheOldFileStays)
{
    const QString target = paneltest::qs(folder.file("export.png"));
    folder.writeFile("export.png", "the good file");
    Answer answer;
    script->savePath = target;
    showSavePanel(nullptr, QByteArray("new image bytes"), {"png"}, record(answer));
    EXPECT_EQ(answer.response, kResponseOK);
    EXPECT_EQ(answer.path, target);
    EXPECT_EQ(folder.readFile("export.png"), "new image bytes");
    EXPECT_EQ(script->requests.back().allowedExtensions, QStringList{"png"});

    {
        // The disk fills during the write: the file that was there survives untouched.
        orlo::test::FileSizeLimit limit(4);
        // 4096 bytes cannot fit under a limit of 4. The inner scope lifts the limit before the
        // checks and the later save.
        showSavePanel(nullptr, QByteArray(4096, 'x'), {"png"}, record(answer));
    }
    // The response tells only that the user confirmed the panel; a failed write shows as a missing
    // path. Callers have to check both.
    EXPECT_EQ(answer.response, kResponseOK);
    EXPECT_FALSE(answer.path);
    EXPECT_EQ(folder.readFile("export.png"), "new image bytes");
    revealSavedFile(answer.response, answer.path);
    EXPECT_TRUE(revealed.isEmpty()) << "a failed export reveals nothing";

    // The parent folders do not exist, so this write fails without any size limit.
    script->savePath = paneltest::qs(folder.file("missing/dir/x.png"));
    showSavePanel(nullptr, QByteArray("x"), {"png"}, record(answer));
    EXPECT_FALSE(answer.path);
}

TEST_F(PanelSheets, CancelAndNoDocumentAnswerWithoutAPath)
{
    Answer answer;
    script->savePath.reset();
    showSavePanel(nullptr, Configure(), record(answer));
    EXPECT_EQ(answer.response, kResponseCancel);
    EXPECT_FALSE(answer.path);

    // With no document the panel is still asked and confirmed, but no path is reported and no file
    // is created.
    script->savePath = paneltest::qs(folder.file("out.pdf"));
    showExportPDFPanel(nullptr, nullptr, record(answer));
    EXPECT_EQ(answer.response, kResponseOK);
    EXPECT_FALSE(answer.path);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    EXPECT_EQ(script->requests.back().allowedExtensions, QStringList{"pdf"});

    auto document = annotest::documentWithPage();
    showExportPDFPanel(nullptr, document, record(answer));
    EXPECT_EQ(answer.path, paneltest::qs(folder.file("out.pdf")));
    EXPECT_TRUE(orlo::test::qpdfCheck(folder.file("out.pdf")));
    revealSavedFile(answer.response, answer.path);
    ASSERT_EQ(revealed.size(), 1);
    // What gets opened is the folder that holds the export, not the PDF itself.
    EXPECT_EQ(revealed[0], QUrl::fromLocalFile(paneltest::qs(folder.path())));
}

TEST_F(PanelSheets, OpenPanelsAlwaysAllowSeveralFiles)
{
    // The paths are only passed through to the completion, so these files need not exist.
    script->openPaths = QStringList{"/tmp/a.pdf", "/tmp/b.pdf"};
    std::optional<QStringList> chosen;
    int response = -1;
    // The configuration tries to change both the multiple selection and the message; the request
    // that reaches the script must carry the helper's own values for both.
    showOpenPanel(
        nullptr, [](orlo::FilePanelRequest& r) { r.allowsMultipleSelection = false; r.message = "one only"; },
        [&](int r, const std::optional<QStringList>& paths) { response = r, chosen = paths; });
    EXPECT_EQ(response, kResponseOK);
    EXPECT_EQ(chosen, script->openPaths);
    EXPECT_TRUE(script->requests.back().allowsMultipleSelection);
    EXPECT_EQ(script->requests.back().message, ZQPanelSheets::kSelectFilesMessage);
}

TEST_F(PanelSheets, TheOpenOptionIsReportedOnlyWhenShownTickedAndSaved)
{
    const QString target = paneltest::qs(folder.file("saved.pdf"));
    // The option counts only when all three conditions hold. In the third row the script reports a
    // tick and then no path, so the helper must drop the tick; in the last row the script is set
    // to tick, but no box was asked for.
    const struct {
        const char* what;
        bool needOpenOption;
        bool ticked;
        bool saved;
        int response;
        bool open;
    } cases[] = {
        {"ticked and saved", true, true, true, kResponseOK, true},
        {"left unticked", true, false, true, kResponseOK, false},
        {"ticked, then cancelled", true, true, false, kResponseCancel, false},
        {"no box shown", false, true, true, kResponseOK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script->tickAccessory = c.ticked;
        script->savePath = c.saved ? std::optional<QString>(target) : std::nullopt;
        int response = -1;
        std::optional<QString> path;
        // Starts as the opposite of the expected value, so a completion that never runs fails the
        // check below.
        bool open = !c.open;
        showSavePanel(nullptr, c.needOpenOption, [](orlo::FilePanelRequest& r) { r.nameFieldValue = "saved.pdf"; },
                      [&](int r, const std::optional<QString>& p, bool o) { response = r, path = p, open = o; });
        EXPECT_EQ(response, c.response);
        EXPECT_EQ(path, c.saved ? std::optional<QString>(target) : std::nullopt);
        EXPECT_EQ(open, c.open);
        const orlo::FilePanelRequest& asked = script->requests.back();
        EXPECT_EQ(asked.nameFieldValue, "saved.pdf") << "the configuration is applied";
        // An empty title is how a request says that it has no check box.
        EXPECT_EQ(asked.accessoryCheckBoxTitle, c.needOpenOption ? "Open the document after saving" : "");
    }
}

}  // namespace
