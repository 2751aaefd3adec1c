// A one-page blank document written where the user chooses and opened from there.
#include "DocumentTestSupport.h"

#include "tools/ZQSmallUtilities.h"

using namespace doctest;

namespace {

// Answers the file save panel with a path of the test's own.
class SavePanelPrompts : public ScriptedPrompts {
public:
    std::optional<QString> answer;
    QStringList offered;
    void runFileSavePanel(const orlo::FilePanelRequest& request,
                          std::function<void(std::optional<QString>)> reply) override
    {
        offered = request.allowedExtensions;
        reply(answer);
    }
};

class BlankDocumentTest : public DocumentShellTest {};

}  // namespace

TEST_F(BlankDocumentTest, WrittenAsOneA4PageAndOpened)
{
    auto panel = std::make_shared<SavePanelPrompts>();
    prompts = panel;
    controller().setPrompts(prompts);

    ZQSmallUtilities::createBlankPDFDocument();
    EXPECT_EQ(panel->offered, QStringList{"pdf"});
    EXPECT_TRUE(controller().documents().empty());

    panel->answer = path("Blank.pdf");
    ZQSmallUtilities::createBlankPDFDocument();
    // Shown in a tab once its read has ended.
    ASSERT_TRUE(waitUntil([&] { return !windows.empty() && windows[0]->browser()->tabCount() == 2; }, 10000))
        << windows.size() << " windows, " << (windows.empty() ? 0 : windows[0]->browser()->tabCount()) << " tabs, "
        << controller().documents().size() << " documents";
    ASSERT_FALSE(controller().documents().empty());
    EXPECT_EQ(controller().documents().front()->fileURL(), path("Blank.pdf"));
    const orlo::test::ToolResult check = orlo::test::runTool({"qpdf", "--check", fixtures.file("Blank.pdf").string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const orlo::test::ToolResult box = orlo::test::runTool({"mutool", "show", fixtures.file("Blank.pdf").string(), "pages/1/MediaBox"});
    EXPECT_EQ(QString::fromStdString(box.output).simplified(), "[ 0 0 595 842 ]");
    // The page view's first drawing ends before the window goes.
    waitUntil([] { return false; }, 300);
}
