/*
 * Splits a ten-page PDF in several ways and reads the parts back with pdfinfo and pdftotext, so
 * the page checks rest on the files written. Some tests call the static runSplit() with a mode, a
 * count or a page choice and get the result at once. Others set the document and the selected page
 * indexes on a window object and go through splitIntoFolder(), whose result arrives by callback
 * while the test serves events. The fixture lends scripted prompts to the shared document
 * controller for the length of each test, which is where the result alert is recorded.
 */
#include "pages/ZQNSplitPDFWindowController.h"

#include "document/TPDFDocument.h"

#include "DocumentTestSupport.h"
#include "support/DesktopOpener.h"
#include "support/EventLoopWait.h"
#include "support/FixtureFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using Mode = ZQNSplitPDFWindowController::Mode;

// Reads the number after "Pages:", which is six characters long; std::stoi skips the blanks that
// follow. Output without that word, as for a part that doesn't exist, gives -1, so a missing part
// shows up as a wrong count in the comparison.
int pdfinfoPages(const QString& path)
{
    const auto info = runTool({"pdfinfo", path.toStdString()});
    const auto at = info.output.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.output.substr(at + 6));
}

std::vector<int> partPages(const QString& folder, const QString& base, int parts)
{
    std::vector<int> pages;
    for (int k = 1; k <= parts; ++k)
        pages.push_back(pdfinfoPages(folder + "/" + base + " " + QString::number(k) + ".pdf"));
    return pages;
}

class SplitWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        ZQDocumentController::shared()->setPrompts(prompts);
        const auto path = fixtures.makePdf("Report.pdf", 10);
        document = TPDFDocument::createWithURL(QString::fromStdString(path.string()));
        out = QString::fromStdString((fixtures.path() / "out").string());
        QDir().mkpath(out);
    }
    // The document controller outlives the test, so the prompts are taken out again before the
    // next one.
    void TearDown() override { ZQDocumentController::shared()->setPrompts(nullptr); }

    // Runs the sheet's split into `out` and waits for its result alert.
    ZQNSplitPDFWindowController::Result split(ZQNSplitPDFWindowController& window)
    {
        std::optional<ZQNSplitPDFWindowController::Result> result;
        // Both callbacks are set on each call, because the lambda refers to this call's own result
        // variable.
        window.splitFinished = [&](const ZQNSplitPDFWindowController::Result& r) { result = r; };
        window.revealFile = [this](const QString& path) { revealed << path; };
        window.splitIntoFolder(out);
        QElapsedTimer clock;
        clock.start();
        // Counting from here makes a second split wait for its own reveal and not be content with
        // the first one's path. A failed split ends the wait at once, since no reveal is expected.
        // If no result comes within 20 seconds, a default Result is returned.
        const qsizetype shown = revealed.size();
        // The reveal follows the alert half a second later.
        while ((!result || (result->success && revealed.size() == shown)) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return result.value_or(ZQNSplitPDFWindowController::Result{});
    }

    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
    std::shared_ptr<TPDFDocument> document;
    QString out;
    QStringList revealed;
};

TEST_F(SplitWindowTest, CountModesGroupPagesAsTheServicesDo)
{
    // everyPages takes the count as pages per file, so 10 pages by 3 give 3, 3, 3 and a last file
    // of 1. intoFiles takes it as the number of files: 10 / 4 is 2 pages each, and the last file
    // also gets the remainder, 2 + 2 = 4.
    const struct {
        Mode mode;
        int64_t count;
        std::vector<int> pages;
    } cases[] = {
        {Mode::everyPages, 3, {3, 3, 3, 1}},
        {Mode::intoFiles, 3, {3, 3, 4}},
        {Mode::intoFiles, 4, {2, 2, 2, 4}},
        {Mode::everyPages, 10, {10}},
    };
    int run = 0;
    for (const auto& c : cases) {
        const QString folder = out + "/run" + QString::number(run++);
        QDir().mkpath(folder);
        const auto result = ZQNSplitPDFWindowController::runSplit(c.mode, document, c.count, {}, folder, "R");
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.revealPath, folder + "/R 1.pdf");
        EXPECT_EQ(partPages(folder, "R", int(c.pages.size())), c.pages);
        // partPages() looks only at the parts it is asked for, so the folder's file count is what
        // catches a part too many.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), qsizetype(c.pages.size()));
    }
    EXPECT_FALSE(ZQNSplitPDFWindowController::runSplit(Mode::everyPages, nullptr, 3, {}, out, "R").success);
}

TEST_F(SplitWindowTest, PageChoiceWritesChosenAndRest)
{
    ZQNFileAttribute choice;
    choice.pdfDocument = document;
    choice.pagesType = ZQNFileAttribute::custom;
    choice.pagesString = "1-3,5";
    const auto result = ZQNSplitPDFWindowController::runSplit(Mode::pageRange, document, 1, choice, out, "R");
    EXPECT_TRUE(result.success);
    // "1-3,5" puts pages 1, 2, 3 and 5 into the first file and the other six, 4 and 6 to 10, into
    // the second. The text check then finds page 4 there and not page 5.
    EXPECT_EQ(partPages(out, "R", 2), (std::vector<int>{4, 6}));
    const auto text = runTool({"pdftotext", (out + "/R 2.pdf").toStdString(), "-"}).output;
    EXPECT_NE(text.find("Page 4"), std::string::npos);
    EXPECT_EQ(text.find("Page 5"), std::string::npos);

    // A " 2.pdf" that cannot be written fails the split.
    QDir().mkpath(out + "/blocked/R 2.pdf");
    // A folder already has the second part's name, so no file can be written under it.
    EXPECT_FALSE(
        ZQNSplitPDFWindowController::runSplit(Mode::pageRange, document, 1, choice, out + "/blocked", "R").success);
}

// The folder panel of Split opens in the document's folder, not in the app's working folder.
TEST_F(SplitWindowTest, TheFolderPanelOpensBesideTheDocument)
{
    ZQNSplitPDFWindowController window;
    window.orgDocument = document;
    window.selectionIndexPaths = ZQNTools::indexPaths({0, 1});
    QPushButton* splitButton = nullptr;
    for (QPushButton* button : window.window()->findChildren<QPushButton*>())
        if (button->text() == "Split")
            splitButton = button;
    ASSERT_NE(splitButton, nullptr);
    splitButton->click();
    // click() returns with the panel still open, so it can be found as a child of the window and
    // looked at.
    auto* panel = window.window()->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
    // compares equal.
    EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(QString::fromStdString(fixtures.path().string())).canonicalPath());
    panel->reject();
}

TEST(SplitNamesTest, PreviewAndFolderNames)
{
    // The flag puts the added text after the name when true and before it when false, with the
    // separator in between.
    EXPECT_EQ(ZQNSplitPDFWindowController::previewName("Report", true, "Part", "-"), "Report-Part.pdf");
    EXPECT_EQ(ZQNSplitPDFWindowController::previewName("Report", false, "Part", "-"), "Part-Report.pdf");
    EXPECT_EQ(ZQNSplitPDFWindowController::previewName("Report", true, "", ""), "Report.pdf");
    EXPECT_EQ(ZQNSplitPDFWindowController::previewName("Report", false, "Part", ""), "PartReport.pdf");

    FixtureFolder folder;
    const QString location = QString::fromStdString(folder.path().string());
    // The plain name is used while it is free; after that a number is added, counting up from 1.
    // The test takes each name by making its folder before asking again.
    EXPECT_EQ(ZQNSplitPDFWindowController::outputFolder(location, "B"), location + "/B");
    QDir().mkpath(location + "/B");
    EXPECT_EQ(ZQNSplitPDFWindowController::outputFolder(location, "B"), location + "/B_1");
    QDir().mkpath(location + "/B_1");
    EXPECT_EQ(ZQNSplitPDFWindowController::outputFolder(location, "B"), location + "/B_2");
}

TEST_F(SplitWindowTest, SheetSplitsTheSelectionAndReportsIt)
{
    ZQNSplitPDFWindowController window;
    window.orgDocument = document;
    window.selectionIndexPaths = ZQNTools::indexPaths({0, 1, 2, 4});
    window.window();
    EXPECT_EQ(window.mode(), Mode::pageRange);
    EXPECT_EQ(window.previewText(), "Report-Part.pdf");
    // The selection holds indexes from 0, the page choice numbers from 1: 0, 1, 2, 4 become 1, 2,
    // 3, 5.
    EXPECT_EQ(window.pageChoice().fetchSelectPages(), (QList<int64_t>{1, 2, 3, 5}));

    auto result = split(window);
    EXPECT_TRUE(result.success);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "Splitting completed. Tap 'OK' to open the output folder.");
    // A success is no error: it shows the information icon.
    EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Informational);
    EXPECT_EQ(partPages(out + "/Report-Part", "Report-Part", 2), (std::vector<int>{4, 6}));
    // The second run goes into a folder of its own.
    result = split(window);
    EXPECT_EQ(result.revealPath, out + "/Report-Part_1/Report-Part 1.pdf");
    EXPECT_EQ(revealed, (QStringList{out + "/Report-Part/Report-Part 1.pdf", result.revealPath}));

    // A typed page past the end is refused before any folder is asked for.
    auto* select = window.window()->findChild<QComboBox*>();
    ASSERT_TRUE(select);
    // The document has ten pages, so 11 is the first number out of range. Typing a valid number
    // clears the error without another call to validatePageChoice().
    select->setEditText("11");
    EXPECT_FALSE(window.validatePageChoice());
    EXPECT_EQ(window.rangeError(), "Invalid page range");
    select->setEditText("1");
    EXPECT_TRUE(window.rangeError().isEmpty());
}

// The result alert promises that OK opens the output folder: it is handed to the desktop, and
// where no program can show folders an alert says so and offers the path.
TEST_F(SplitWindowTest, OKShowsTheOutputFolderOrSaysWhyNot)
{
    ZQTools::setURLOpener({});
    const orlotest::DesktopOpener opener(4);
    ZQNSplitPDFWindowController window;
    window.orgDocument = document;
    window.selectionIndexPaths = ZQNTools::indexPaths({0});
    window.window();
    // No revealFile is set here, unlike in split(), so showing the folder takes the window's own
    // route to the desktop.
    window.splitIntoFolder(out);
    // The alert is searched for among all top-level widgets by its object name, and it must be
    // visible to count.
    const auto noFileManager = []() -> QMessageBox* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("ZQNoFileManagerAlert") && widget->isVisible())
                return qobject_cast<QMessageBox*>(widget);
        return nullptr;
    };
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(orlotest::serveUntil([&] { return (alert = noFileManager()) != nullptr; }, 15000));
    EXPECT_TRUE(opener.asked());
    EXPECT_EQ(alert->informativeText(), QDir::toNativeSeparators(out + "/Report-Part"));
    alert->close();
}

}  // namespace
