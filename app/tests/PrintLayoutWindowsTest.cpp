// The booklet, several-pages-per-sheet and poster windows on generated documents: their
// previews, the limits they hold, the waiting mask, and printing to a PDF file.
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "print/ZQBookletMaskView.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPDFMultiplePrintWindowController.h"
#include "print/ZQPDFPosterPrintContentView.h"
#include "print/ZQPDFPosterPrintWindowController.h"
#include "pages/ZQPaperSizes.h"
#include "print/ZQPrintEditPanels.h"
#include "platform/DocumentController.h"

#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::pdfinfoValue;

// What a user does in a settings panel: picks an option, types into a field and leaves it,
// clicks a check box or radio, clicks a button.
void choose(ComponentSelect* select, int index)
{
    // Picking an entry is enough to change the settings: the tests below read the window's model
    // straight after this call, without telling the panel anything themselves.
    select->selectItemAtIndex(index, true);
}
void type(ZQPrintEditPanel* panel, ComponentInput* input, const QString& text)
{
    // The end-of-editing call carries only the input, not its text, so the property has to hold
    // the new text before the panel is told.
    input->properties()->text = text;
    panel->componentInputDidEndEditing(input);
}
void type(ZQPrintEditPanel* panel, ComponentInputNumber* input, const QString& text)
{
    // Number fields report through a callback of their own. The overload is picked by the field's
    // declared type, so a test calls type() the same way for both kinds.
    input->properties()->text = text;
    panel->componentInputNumberDidFinishEditing(input);
}
void click(ZQPrintEditPanel* panel, ComponentMarkView* mark)
{
    // A check box turns itself over before it reports; a radio is turned on by the panel.
    if (qobject_cast<ComponentCheckBox*>(mark))
        ZQPrintEditPanel::setOn(mark, !ZQPrintEditPanel::isOn(mark));
    // The panel is told last, so for a check box it already finds the new state. A radio arrives
    // here unchanged.
    panel->checkboxAction(mark);
}
void click(ComponentButton* button)
{
    // Runs the button's own click handler without a mouse event, so it works on windows that were
    // not shown.
    button->contendButtonClick(nullptr);
}

// The first page of a PDF as an 8-bit grey picture at 40 dpi, by pdftoppm.
QImage firstPageGrey(const FixtureFolder& folder, const std::filesystem::path& pdf, const std::string& name)
{
    // The stem has no extension because pdftoppm adds .pgm itself, and -singlefile keeps a page
    // number out of the name. Two pictures in one test need different names, or the second
    // overwrites the first.
    const auto stem = folder.file(name);
    orlo::test::runTool({"pdftoppm", "-r", "40", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf.string(), stem.string()});
    // If the tool wrote nothing, the load gives a null image, and converting that stays null.
    // Callers have to test isNull() before they compare pixels.
    return QImage(QString::fromStdString(stem.string() + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Answers the save panel with a path and whether "Open the document after saving" is ticked.
class SavePanelPrompts : public orlo::DocumentPrompts {
public:
    // No value stands for a cancelled panel. A path is handed on as it is, with or without an
    // extension.
    std::optional<QString> answer;
    bool openAfterSaving = false;
    QList<orlo::FilePanelRequest> asked;
    QList<orlo::AlertRequest> alerts;

    // Like the other answers here, this one calls done before it returns. A click in a test
    // therefore comes back only after the prompt has been answered, and the outcome can be checked
    // on the next line.
    void askToSave(const orlo::Document&, std::function<void(orlo::SaveChoice)> done) override
    {
        done(orlo::SaveChoice::Cancel);
    }
    void runSavePanel(const orlo::Document&, const orlo::SavePanelRequest&,
                      std::function<void(std::optional<orlo::SavePanelResult>)> done) override
    {
        done(std::nullopt);
    }
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> done) override
    {
        // Alerts are kept so that a test can count them, then answered with button 0 so that the
        // code waiting on them goes on.
        alerts.append(alert);
        done(0);
    }
    void presentError(const orlo::Document*, const orlo::DocumentError&) override {}
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> done) override
    {
        asked.append(request);
        // The tick is reported before the path, so whoever handles the path in done already knows
        // whether to open the file. Requests without an accessory box leave the callback empty,
        // hence the test.
        if (request.accessoryAnswer)
            request.accessoryAnswer(openAfterSaving);
        done(answer);
    }
    void beep() override {}
};

// Holds what each window test starts from: a folder for generated files and an open seven-page
// document in it. GoogleTest builds a new fixture for every test, so files and settings left by
// one do not reach the next. printsItsSheets is the shared check that a window's printed output
// matches its own layout file.
class PrintLayoutWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("seven.pdf", 7).string()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // document without checking it again.
        ASSERT_TRUE(document && document->pageCount() == 7);
    }
    // Prints the window's layout to a PDF file and checks it has the sheets, at their size.
    void printsItsSheets(ZQPrintLayoutWindow& window, const std::string& size)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The name is fixed because the booklet test opens printed.pdf again after this helper
        // returns to read its text.
        const auto out = folder.file("printed.pdf");
        printer.setOutputFileName(QString::fromStdString(out.string()));
        const auto temporaryFiles = [] { return QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files); };
        // The list has to be taken before printing. The loop further down treats every name
        // missing from it as written since then.
        const QStringList before = temporaryFiles();
        QString reason;
        // A fatal failure here leaves only this helper, not the test that called it. The reason
        // filled in by the window becomes the failure message.
        ASSERT_TRUE(window.printLayout(printer, &reason)) << reason.toStdString();

        EXPECT_FALSE(window.isWaiting());
        // A page of the output is one side of paper, which is also what sheetCount() counts.
        EXPECT_EQ(pdfinfoValue(out, "Pages"), std::to_string(window.sheetCount()));
        // Only the start is compared, because pdfinfo can add the paper's name after the size, as
        // in "595 x 842 pts (A4)".
        EXPECT_EQ(pdfinfoValue(out, "Page size").substr(0, size.size()), size);
        // The window's layout file has to outlive the print job, since everything below compares
        // the output and the temporary files with it.
        const auto kept = std::filesystem::path(window.printedFilePath().toStdString());
        EXPECT_TRUE(orlo::test::qpdfCheck(kept));
        // The print operation's copy is gone (other test programs share the folder, so only
        // what is new there is looked at).
        QFile keptFile(window.printedFilePath());
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        const QByteArray keptBytes = keptFile.readAll();
        // A leftover copy is recognised by its contents, not its name: a new file with the same
        // bytes as the kept layout fails the test. New files with other contents are let through,
        // as they may come from another program.
        for (const QString& name : temporaryFiles()) {
            if (before.contains(name))
                continue;
            QFile file(QDir(TPDFTemporaryFolder::path()).filePath(name));
            // A file that has vanished or cannot be opened since the listing is passed over, as
            // another test program may have removed it.
            if (file.open(QIODevice::ReadOnly)) {
                EXPECT_NE(file.readAll(), keptBytes) << name.toStdString();
            }
        }
        EXPECT_EQ(pdfinfoValue(kept, "Pages"), std::to_string(window.sheetCount()));
        // The printed sheet looks as the layout file's: edges of text may differ by a shade,
        // never a page out of place.
        const QImage printed = firstPageGrey(folder, out, "printed"), layout = firstPageGrey(folder, kept, "layout");
        // Both checks have to stop the helper. The loop reads the two pictures at the same
        // coordinates, so a null or smaller one would be read outside its bounds.
        ASSERT_FALSE(printed.isNull());
        ASSERT_EQ(printed.size(), layout.size());
        int far = 0;
        // Counts the pixels whose grey levels, from 0 to 255, lie more than 96 apart. Smoothed
        // text edges mostly stay below that, while black text on white paper in the wrong place
        // does not.
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x)
                far += std::abs(printed.pixelColor(x, y).value() - layout.pixelColor(x, y).value()) > 96;
        // Half a per cent of the pixels may differ. An A4 sheet at 40 dpi is about 331 by 468
        // pixels, or 154908, which allows fewer than 774.
        EXPECT_LT(far, printed.width() * printed.height() / 200) << far << " pixels differ";
    }
    // Declared before the document so that it is destroyed after it: the fixture lets go of the
    // PDF before the folder holding the file goes.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
};

TEST_F(PrintLayoutWindowsTest, BookletWindowPreviewsAndPrintsItsSheets)
{
    ZQPDFBookletWindowController window(document, QStringLiteral("seven.pdf"));
    // The sheet count and the preview picture are read only after a refresh, here and after the
    // later changes of settings.
    window.refreshPreview();
    // Seven pages fold into two sheets, both sides each, on A4 turned landscape: two pages side
    // by side, each on half the sheet.
    EXPECT_EQ(window.sheetCount(), 4);
    BookletPrintEditView* view = window.printEditView;
    // This counts sheets of paper, while sheetCount() counts printed sides. Seven pages are filled
    // up to eight places, four to a sheet, so there are 2 sheets and 4 sides.
    EXPECT_EQ(window.sheetTo(), 2);
    EXPECT_EQ(view->sheetToInput->properties()->text, QStringLiteral("2"));
    EXPECT_FALSE(window.previewImage().isNull());
    EXPECT_GT(window.previewImage().width(), window.previewImage().height());
    // "Left (Tall)" keeps the A4 upright.
    choose(view->bindingSelect, 2);
    window.refreshPreview();
    EXPECT_LT(window.previewImage().width(), window.previewImage().height());
    // Entry 1 prints front sides only. With the range narrowed to sheet 2 up to 2, one side is
    // left, which is the count expected below.
    choose(view->bookletSubsetSelect, 1);
    type(view, view->sheetFromInput, QStringLiteral("2"));
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 1);
    // Puts back the first sheet and the landscape binding but keeps the front sides only. The
    // printed file therefore has two pages, the fronts of sheets 1 and 2, and the text checks at
    // the end rely on that.
    type(view, view->sheetFromInput, QStringLiteral("1"));
    choose(view->bindingSelect, 0);
    window.refreshPreview();
    EXPECT_GT(window.previewImage().width(), window.previewImage().height());
    printsItsSheets(window, "842 x 595 pts");
    // Printed to a file, the sheets hold the pages' text, in the imposition's order: the front
    // of the first sheet has page 1 on its right half, the second's pages 6 and 3.
    const auto text = [&](int sheet) {
        const std::string page = std::to_string(sheet);
        // The final "-" makes pdftotext write to its standard output, and equal -f and -l values
        // limit it to one page.
        std::string words = orlo::test::runTool({"pdftotext", "-f", page, "-l", page, folder.file("printed.pdf").string(), "-"}).output;
        // Line breaks and form feeds become spaces and runs of spaces shrink to one, so a phrase
        // is found however pdftotext broke the lines. The cast to uchar is needed because isspace
        // is undefined for negative values.
        std::replace_if(words.begin(), words.end(), [](char c) { return std::isspace(uchar(c)); }, ' ');
        words.erase(std::unique(words.begin(), words.end(), [](char a, char b) { return a == ' ' && b == ' '; }), words.end());
        return words;
    };
    EXPECT_NE(text(1).find("Page 1"), std::string::npos) << text(1);
    // With eight places the second sheet's front pairs 6 with 3, and its back would pair 4 with 5.
    // The blank eighth place shares the first front with page 1.
    EXPECT_NE(text(2).find("Page 6 Page 3"), std::string::npos) << text(2);
}

TEST_F(PrintLayoutWindowsTest, MultipleWindowHoldsItsGridAndPrints)
{
    ZQPDFMultiplePrintWindowController window(document, QStringLiteral("seven.pdf"));
    window.refreshPreview();
    // The grid starts at 2 by 2, so seven pages fill one sheet of four and part of a second.
    EXPECT_EQ(window.sheetCount(), 2);
    // Margins of 140 mm leave about 48.7 points of height: with 10-point rows, 5 rows of a point or more.
    ZQPDFMultiPrintView* view = window.printEditView;
    // 140 mm is 140 x 595 / 210, about 396.7 points, so the two margins leave 842 - 793.3 = 48.7.
    // Five rows of one point with four gaps of 10 need 45 points, and a sixth would need 56.
    type(view, view->psMarginTopInput, QStringLiteral("140"));
    type(view, view->psMarginBottomInput, QStringLiteral("140"));
    type(view, view->pagePerLineInput, QStringLiteral("99"));
    EXPECT_EQ(window.model().rowCount, 5);
    // The limit is written back into the field as well as the model, so the panel does not go on
    // showing the 99 that was typed.
    EXPECT_EQ(view->pagePerLineInput->properties()->text, QStringLiteral("5"));
    // The label writes its number in the user's locale, so the digit searched for is built the
    // same way.
    EXPECT_TRUE(view->gridLimitLabel->text().contains(QLocale().toString(5))) << view->gridLimitLabel->text().toStdString();
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 1);  // 5 x 2 cells take all seven pages
    // One margin is typed with the locale's decimal separator and the other with a point, and both
    // have to be understood. 7.06 mm is 20.003 points, hence the tolerance of 0.01.
    type(view, view->psMarginTopInput, QLocale().toString(7.06));
    type(view, view->psMarginBottomInput, QStringLiteral("7.06"));
    EXPECT_NEAR(window.model().top, 20, 0.01);
    EXPECT_NEAR(window.model().bottom, 20, 0.01);
    // Three by three gives nine cells, enough for the seven pages on one sheet.
    type(view, view->pagePerLineInput, QStringLiteral("3"));
    type(view, view->pagePerColumnInput, QStringLiteral("3"));
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 1);
    printsItsSheets(window, "595 x 842 pts");
}

TEST_F(PrintLayoutWindowsTest, PosterWindowStoresALimitedOverlapInPoints)
{
    ZQPDFPosterPrintWindowController window(document, QStringLiteral("seven.pdf"));
    window.refreshPreview();
    // A 612 x 792 page on A4 at its own size takes two sheets across and one up.
    EXPECT_EQ(window.sheetCount(), 14);
    // The unit is the position in the unit list: 0 centimetres, 1 millimetres, 2 inches, as the
    // expected points show.
    struct Case {
        int unit;
        double typed, points;
    };
    // With no margins the largest overlap is the A4 width less one point.
    const Case cases[] = {{1, 10, 28.4}, {0, 1, 28.4}, {2, 1, 72}, {1, 1000, 594}};
    // The window is kept from case to case, so each overlap replaces the one before it. The last
    // case, 1000 mm, would be 28400 points and is held at 595 - 1 = 594.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.typed));
        PosterPrintEditView* view = window.printEditView;
        // The unit comes first because a typed number is read in the unit chosen at that moment.
        choose(view->psUnitSelect, c.unit);
        type(view, view->overlapInput, QString::number(c.typed));
        EXPECT_NEAR(window.model().overlap, c.points, 1e-6);
        // The field shows the stored points turned back into the unit, to two decimals, or none
        // for a whole number. At 2.84 points to a millimetre, 28.4 shows as 10 and 594 as 209.15,
        // so a capped entry visibly changes.
        const double shown = std::round(c.points / window.overlapPointsPerUnit() * 100) / 100;
        EXPECT_EQ(view->overlapInput->properties()->text, QLocale().toString(shown, 'f', shown == std::round(shown) ? 0 : 2))
            << view->overlapInput->properties()->text.toStdString();
    }
    // Clears the 594-point overlap left by the last case. With it, a 595-point-wide sheet would
    // add only one point of new width, and printing would need far more sheets than the plain
    // layout.
    type(window.printEditView, window.printEditView->overlapInput, QStringLiteral("0"));
    window.refreshPreview();
    EXPECT_FALSE(window.previewImage().isNull());
    printsItsSheets(window, "595 x 842 pts");
}

// The poster's preview is the page with its cut lines dashed over it, a page at a time: two tiles
// across and one up for a 612 x 792 page on A4, a grid of two by two pieces in split mode.
TEST_F(PrintLayoutWindowsTest, ThePosterPreviewShowsThePageWithItsCutLines)
{
    ZQPDFPosterPrintWindowController window(document, QStringLiteral("seven.pdf"));
    // Qt calls a widget visible only when its parents are shown too, so the check on the grid
    // below needs the window on screen.
    window.show();
    window.refreshPreview();
    EXPECT_EQ(window.printEditView->paginationView->properties()->totalCount, 7) << "the pages, not their 14 sheets";
    // The columns of the grabbed preview that carry the lines' colour, and its rows.
    const auto lines = [&](bool columns) {
        // Takes the picture from the widget and not from previewImage(), because the cut lines are
        // drawn by the view over the page.
        const QImage shot = window.panel()->previewInfoView->grab().toImage();
        std::vector<int> found;
        // One loop serves both directions: outer runs across the lines looked for and inner along
        // them, so rows and columns swap roles.
        const int outer = columns ? shot.width() : shot.height(), inner = columns ? shot.height() : shot.width();
        for (int i = 0; i < outer; ++i) {
            int coloured = 0;
            for (int j = 0; j < inner; ++j)
                coloured += shot.pixelColor(columns ? i : j, columns ? j : i) == ZQPDFPosterPrintContentView::lineColor();
            // Dashed: about half of the line is drawn.
            if (coloured > inner / 4)
                found.push_back(i);
        }
        return found;
    };
    ZQPDFPosterPrintContentView* grid = window.previewGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    // These lists hold one entry per piece, not per cut: two tiles across and one up give sizes 2
    // and 1, while a single line is drawn.
    EXPECT_EQ(grid->horizontals.size(), 2u);
    EXPECT_EQ(grid->verticals.size(), 1u);
    const QImage page = window.previewImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2).alpha(), 255) << "the page in the middle";
    // Two tiles are 1190 points wide and the page 612, which leaves 578 points of poster without
    // page. That part has to be transparent.
    EXPECT_EQ(page.pixelColor(2, page.height() / 2).alpha(), 0) << "the poster's part beyond the page";
    const std::vector<int> columns = lines(true);
    // Has to stop the test when it fails, since front() on an empty vector is undefined.
    ASSERT_EQ(columns.size(), 1u) << "one cut between the two tiles";
    // The position is in page units: dividing by scanle turns it into view pixels, and spaceWidth
    // adds the empty strip before the poster. One pixel is allowed for rounding.
    EXPECT_NEAR(columns.front(), grid->horizontals.front() / grid->scanle + grid->spaceWidth, 1);
    EXPECT_TRUE(lines(false).empty());

    // Changes to split mode through the callback a click on the tab would reach. It goes before
    // the choice of pieces, which belongs to that tab.
    window.printEditView->componentTabsDidSelected(window.printEditView->headerTabs, window.printEditView->splitTabProperty);
    choose(window.printEditView->splitSelect, 1);
    window.refreshPreview();
    // The grid pointer taken before the change is used again here, so the window has to keep the
    // same view when its mode changes.
    EXPECT_EQ(grid->horizontals.size(), 2u);
    EXPECT_EQ(grid->verticals.size(), 2u);
    EXPECT_EQ(lines(true).size(), 1u);
    EXPECT_EQ(lines(false).size(), 1u);
}

// Each window lays out a copy of its own in the app's data folder, gone with the window; the
// several-pages window saves its layout where the user says and shows it in its folder.
TEST_F(PrintLayoutWindowsTest, WindowsWorkOnTheirOwnCopiesAndTheSeveralPagesLayoutSaves)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    auto prompts = std::make_shared<SavePanelPrompts>();
    // The controller is shared by the whole program, so these prompts would answer other tests too
    // until they are taken out at the end.
    orlo::DocumentController::shared().setPrompts(prompts);
    // Declared outside the block because the paths are checked again once the windows are
    // destroyed.
    QString booklet, multiple, poster;
    {
        ZQPDFBookletWindowController first(document, QStringLiteral("seven.pdf"));
        ZQPDFMultiplePrintWindowController second(document, QStringLiteral("seven.pdf"));
        ZQPDFPosterPrintWindowController third(document, QStringLiteral("seven.pdf"));
        booklet = first.workingCopyPath(), multiple = second.workingCopyPath(), poster = third.workingCopyPath();
        // The file names are fixed for each kind of window, so what keeps copies apart is the
        // folder each one lies in.
        EXPECT_EQ(QFileInfo(booklet).fileName(), QStringLiteral("SaveBooklet.pdf"));
        EXPECT_EQ(QFileInfo(multiple).fileName(), QStringLiteral("Multiple.pdf"));
        EXPECT_EQ(QFileInfo(poster).fileName(), QStringLiteral("PosterPrint.pdf"));
        for (const QString& copy : {booklet, multiple, poster}) {
            EXPECT_TRUE(copy.startsWith(data + QLatin1Char('/'))) << copy.toStdString();
            // The copies are read before any preview is made, so they have to be complete on disk
            // once the window is constructed.
            EXPECT_EQ(pdfinfoValue(copy.toStdString(), "Pages"), "7");
        }
        EXPECT_NE(QFileInfo(booklet).path(), QFileInfo(multiple).path()) << "two windows never share a copy";
        EXPECT_FALSE(first.saveButton()) << "only the several-pages window saves";

        second.refreshPreview();
        QString revealed;
        // Replaces the step that would show the file in its folder, so the test learns the path
        // and no file manager opens.
        second.revealFile = [&revealed](const QString& path) { revealed = path; };
        // The answer has no extension on purpose: the window has to add .pdf itself, as the saved
        // path below expects.
        const QString chosen = QString::fromStdString(folder.file("handout").string());
        prompts->answer = chosen;
        ASSERT_TRUE(second.saveButton());
        click(second.saveButton());
        // Has to stop the test, as the next lines read the first entry of the list.
        ASSERT_EQ(prompts->asked.size(), 1);
        // The proposed name does not follow the window's title, seven.pdf, and is compared letter
        // for letter.
        EXPECT_EQ(prompts->asked[0].nameFieldValue, QStringLiteral("Multiple_Multipe.pdf"));
        EXPECT_EQ(prompts->asked[0].accessoryCheckBoxTitle, QStringLiteral("Open the document after saving"));
        const QString saved = chosen + QStringLiteral(".pdf");
        EXPECT_EQ(revealed, saved);
        EXPECT_TRUE(orlo::test::qpdfCheck(saved.toStdString()));
        EXPECT_EQ(pdfinfoValue(saved.toStdString(), "Pages"), std::to_string(second.sheetCount()));
        EXPECT_FALSE(second.isWaiting());

        // A file that cannot be written is reported, and nothing is shown.
        revealed.clear();
        // The parent folders do not exist, which makes the write fail. The single alert counted
        // below belongs to this attempt.
        prompts->answer = QString::fromStdString(folder.file("missing/folder/out.pdf").string());
        click(second.saveButton());
        EXPECT_TRUE(revealed.isEmpty());
        EXPECT_EQ(prompts->alerts.size(), 1);
        // Cancelling the panel does nothing.
        prompts->answer = std::nullopt;
        click(second.saveButton());
        // The count is still 1 from the failed save, so cancelling raised no alert of its own.
        EXPECT_EQ(prompts->alerts.size(), 1);
    }
    for (const QString& copy : {booklet, multiple, poster}) {
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
        // The copy's folder belongs to the window as well and has to go with it, or each window
        // opened would leave an empty folder behind.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path())) << copy.toStdString();
    }
    orlo::DocumentController::shared().setPrompts(nullptr);
}

// What the booklet panel shows becomes the booklet's settings: a table of user actions on a fresh
// window and the settings they give.
TEST_F(PrintLayoutWindowsTest, BookletPanelValuesBecomeTheBookletSettings)
{
    // Points to a millimetre along A4's short side, about 2.833. The long side uses 842 / 297,
    // about 2.835, so the expected sizes below have to use the right one for each direction.
    const double mm = 595.0 / 210;
    // One row of the table: act plays the user on the panel, and check looks at the model that
    // results.
    struct Case {
        const char* name;
        std::function<void(BookletPrintEditView*)> act;
        std::function<void(const ZQBookletParameterModel&)> check;
    };
    const Case cases[] = {
        {"defaults", [](BookletPrintEditView*) {},
         [](const ZQBookletParameterModel& m) {
             // The stored value is not the position in the list: entry 1, front sides, is stored
             // as 0, entry 2, back sides, as 1, and both sides as 2.
             EXPECT_EQ(m.printStyle, 2u);
             EXPECT_EQ(m.layoutStyle, 0u);
             EXPECT_EQ(m.pageSize, QSizeF(842, 595));
             EXPECT_EQ(m.gap, 0);
             // The first sheet is stored counted from 0 and the end is the sheet after the last,
             // so 0 and 2 mean both sheets. In the fields the same range reads 1 to 2.
             EXPECT_EQ(m.sheetFromIndex, 0);
             EXPECT_EQ(m.sheetEndindex, 2);
             EXPECT_EQ(m.commentForms, 1u);
             EXPECT_EQ(m.pageArray.size(), 7u);
             EXPECT_FALSE(m.autoRotatePage || m.reversePages);
         }},
        {"front side, plain binding", [](BookletPrintEditView* v) {
             choose(v->bookletSubsetSelect, 1);
             choose(v->bindingSelect, 1);
         },
         [](const ZQBookletParameterModel& m) {
             EXPECT_EQ(m.printStyle, 0u);
             EXPECT_EQ(m.layoutStyle, 1u);
             EXPECT_EQ(m.pageSize, QSizeF(842, 595));
         }},
        {"back side", [](BookletPrintEditView* v) { choose(v->bookletSubsetSelect, 2); },
         [](const ZQBookletParameterModel& m) { EXPECT_EQ(m.printStyle, 1u); }},
        {"margin in mm, then in cm", [](BookletPrintEditView* v) {
             // The margin is typed before the unit changes, and the model has to keep 10 mm, 28.33
             // points. A change of unit alters how the number is shown, not the length.
             type(v, v->marginInputNumber, QStringLiteral("10"));
             choose(v->psUnitSelect, 0);
         },
         [&](const ZQBookletParameterModel& m) { EXPECT_NEAR(m.gap, 10 * mm, 1e-9); }},
        {"margin typed in cm", [](BookletPrintEditView* v) {
             choose(v->psUnitSelect, 0);
             // 1.5 cm is 42.5 points. It is written in the locale's form because the decimal
             // separator depends on it.
             type(v, v->marginInputNumber, QLocale().toString(1.5));
         },
         [&](const ZQBookletParameterModel& m) { EXPECT_NEAR(m.gap, 15 * mm, 1e-9); }},
        {"A3", [](BookletPrintEditView* v) { choose(v->psPageSizeSelect, 0); },
         [](const ZQBookletParameterModel& m) { EXPECT_NEAR(m.pageSize.width(), 420 * 842.0 / 297, 1e-6); }},
        {"custom paper", [](BookletPrintEditView* v) {
             // Entry 14 is the custom paper, which opens the width and height fields for typing.
             // The 100 by 200 mm typed here comes out 200 wide and 100 high, as the default
             // binding turns the paper landscape.
             choose(v->psPageSizeSelect, 14);
             EXPECT_TRUE(v->psPageSizeWidthInput->properties()->creatable);
             type(v, v->psPageSizeWidthInput, QStringLiteral("100"));
             type(v, v->psPageSizeHeightInput, QStringLiteral("200"));
         },
         [&](const ZQBookletParameterModel& m) { EXPECT_EQ(m.pageSize, QSizeF(200 * 842.0 / 297, 100 * mm)); }},
        {"marks and comments", [](BookletPrintEditView* v) {
             // The check boxes start off, so one click each turns them on.
             click(v, v->autoRotateCheckbox);
             click(v, v->reversePageCheckbox);
             choose(v->commentsSelect, 0);
         },
         [](const ZQBookletParameterModel& m) {
             EXPECT_TRUE(m.autoRotatePage && m.reversePages);
             EXPECT_EQ(m.commentForms, 0u);
         }},
        {"odd pages", [](BookletPrintEditView* v) { choose(v->pageRangeSelect, 1); },
         [](const ZQBookletParameterModel& m) { EXPECT_EQ(m.pageArray, (std::vector<int>{0, 2, 4, 6})); }},
        {"typed range, one sheet", [](BookletPrintEditView* v) {
             choose(v->pageRangeSelect, 3);
             // Works like type(): the text is set first, then the panel is told that editing has
             // ended. Entry 3 is the one that takes a typed range.
             v->pageRangeSelect->properties()->text = QStringLiteral("2-3");
             v->componentSelectTextDidEndEditing(v->pageRangeSelect);
         },
         [](const ZQBookletParameterModel& m) {
             // Typed pages count from 1 and stored ones from 0, so "2-3" becomes 1 and 2. Two
             // pages fit on one folded sheet, so the sheet range shrinks to match.
             EXPECT_EQ(m.pageArray, (std::vector<int>{1, 2}));
             EXPECT_EQ(m.sheetEndindex, 1);
         }},
        {"sheet range held inside the sheets", [](BookletPrintEditView* v) {
             // The end is typed first and held at 2, the number of sheets there are. The start of
             // 2 is then valid and is stored as 1.
             type(v, v->sheetToInput, QStringLiteral("9"));
             type(v, v->sheetFromInput, QStringLiteral("2"));
         },
         [](const ZQBookletParameterModel& m) {
             EXPECT_EQ(m.sheetFromIndex, 1);
             EXPECT_EQ(m.sheetEndindex, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a window of its own, so the settings one case leaves cannot satisfy or
        // spoil the next.
        ZQPDFBookletWindowController window(document, QStringLiteral("seven.pdf"));
        c.act(window.printEditView);
        // The model is read without a preview refresh, so the panel's actions have to reach it at
        // once.
        c.check(window.model());
    }
}

TEST_F(PrintLayoutWindowsTest, SeveralPagesPanelValuesBecomeTheLayoutSettings)
{
    const double mm = 595.0 / 210;
    struct Case {
        const char* name;
        std::function<void(ZQPDFMultiPrintView*)> act;
        std::function<void(const ZQPDFMultipleModel&)> check;
    };
    const Case cases[] = {
        {"defaults", [](ZQPDFMultiPrintView* v) { EXPECT_EQ(v->psUnitSelect->indexOfSelect(), 1); },
         [](const ZQPDFMultipleModel& m) {
             EXPECT_EQ(m.rowCount, 2);
             EXPECT_EQ(m.columnCout, 2);
             EXPECT_EQ(m.direction, 0u);
             EXPECT_EQ(m.pageSize, QSizeF(595, 842));
             // The default margin is 20 points, not a round number of millimetres: it is about
             // 7.06 mm.
             EXPECT_NEAR(m.top, 20, 1e-9);
             EXPECT_NEAR(m.columnSpace, 10, 1e-9);
             EXPECT_FALSE(m.isHasBorder || m.isAutoRotate || m.isReversePage);
         }},
        {"two per sheet", [](ZQPDFMultiPrintView* v) { choose(v->pagePerSelect, 0); },
         [](const ZQPDFMultipleModel& m) {
             EXPECT_EQ(m.columnCout, 1);
             EXPECT_EQ(m.rowCount, 2);
         }},
        {"nine per sheet, then typing ignored", [](ZQPDFMultiPrintView* v) {
             // Entry 3 fixes the grid at 3 by 3 and locks its fields. type() reports the edit even
             // so, which shows that the panel itself ignores it and does not rely on the field
             // being closed.
             choose(v->pagePerSelect, 3);
             EXPECT_FALSE(v->pagePerLineInput->properties()->creatable);
             type(v, v->pagePerLineInput, QStringLiteral("5"));
         },
         [](const ZQPDFMultipleModel& m) {
             EXPECT_EQ(m.columnCout, 3);
             EXPECT_EQ(m.rowCount, 3);
         }},
        {"custom grid held to 1", [](ZQPDFMultiPrintView* v) {
             // pagePerLineInput sets the rows and pagePerColumnInput the columns. A zero is raised
             // to 1, so the grid has at least one cell to place a page in.
             type(v, v->pagePerLineInput, QStringLiteral("0"));
             type(v, v->pagePerColumnInput, QStringLiteral("4"));
         },
         [](const ZQPDFMultipleModel& m) {
             EXPECT_EQ(m.rowCount, 1);
             EXPECT_EQ(m.columnCout, 4);
         }},
        {"landscape, order, border, rotation, reversing", [](ZQPDFMultiPrintView* v) {
             // The landscape control is a radio, which the panel turns on itself. The check boxes
             // clicked below are turned over first by click().
             click(v, v->landscapeRadio);
             choose(v->pageOrderSelect, 3);
             click(v, v->printPageBorderBox);
             click(v, v->autoRotateCheckbox);
             click(v, v->reversePageCheckbox);
             choose(v->commentsSelect, 2);
         },
         [](const ZQPDFMultipleModel& m) {
             EXPECT_EQ(m.direction, 1u);
             EXPECT_EQ(m.order, 3u);
             EXPECT_TRUE(m.isHasBorder && m.isAutoRotate && m.isReversePage);
             EXPECT_EQ(m.commentsForms, 2u);
         }},
        {"margins and spacings", [](ZQPDFMultiPrintView* v) {
             type(v, v->psMarginLeftInput, QStringLiteral("5"));
             // A negative margin is held at 0.
             type(v, v->psMarginRightInput, QStringLiteral("-3"));
             type(v, v->psLineSpacingInput, QStringLiteral("2"));
             // Only the column spacing is typed after the change to inches. The margins and the
             // row spacing keep the lengths typed in millimetres.
             choose(v->psUnitSelect, 2);
             type(v, v->psColumnSpacingInput, QStringLiteral("1"));
         },
         [&](const ZQPDFMultipleModel& m) {
             EXPECT_NEAR(m.left, 5 * mm, 1e-9);
             EXPECT_EQ(m.right, 0);
             EXPECT_NEAR(m.rowSpace, 2 * mm, 1e-9);
             // An inch is 25.4 x 595 / 210 = 71.97 points here, by the A4 scale, and not the 72
             // used for the poster's overlap.
             EXPECT_NEAR(m.columnSpace, 71.96666666666667, 1e-9);
         }},
        {"a new paper resets margins", [](ZQPDFMultiPrintView* v) {
             // 30 mm would be 85 points. Choosing a paper afterwards has to put the margin back to
             // the default of 20, so the order of these two steps is the point of the case.
             type(v, v->psMarginTopInput, QStringLiteral("30"));
             choose(v->psPageSizeSelect, 13);
         },
         [](const ZQPDFMultipleModel& m) {
             EXPECT_NEAR(m.top, 20, 1e-9);
             EXPECT_EQ(m.pageSize, ZQPaperSizes::millimetresToPoints(ZQPaperSizes::sizeForKey("US Letter")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQPDFMultiplePrintWindowController window(document, QStringLiteral("seven.pdf"));
        c.act(window.printEditView);
        c.check(window.model());
    }
}

TEST_F(PrintLayoutWindowsTest, PosterPanelValuesBecomeThePosterSettings)
{
    struct Case {
        const char* name;
        std::function<void(PosterPrintEditView*)> act;
        std::function<void(const ZQPosterModel&)> check;
    };
    // Split settings sit on the panel's second tab, and the cases that need them call this first,
    // through the same callback as a click on the tab.
    const auto split = [](PosterPrintEditView* v) { v->componentTabsDidSelected(v->headerTabs, v->splitTabProperty); };
    const Case cases[] = {
        {"defaults", [](PosterPrintEditView*) {},
         [](const ZQPosterModel& m) {
             EXPECT_EQ(m.splitType, 0u);
             EXPECT_EQ(m.scale, 1);
             EXPECT_EQ(m.splitSize, QSizeF(595, 842));
             EXPECT_TRUE(m.isOriginalPageSize);
             // Comments start at 0 here, unlike the booklet, whose default is 1.
             EXPECT_EQ(m.commentsForms, 0u);
             EXPECT_FALSE(m.isCut || m.isLabel || m.isReversePage);
         }},
        {"scale", [](PosterPrintEditView* v) { type(v, v->tileScaleInput, QStringLiteral("50")); },
         [](const ZQPosterModel& m) { EXPECT_EQ(m.scale, 0.5); }},
        {"no scale is one per cent", [](PosterPrintEditView* v) { type(v, v->tileScaleInput, QStringLiteral("0")); },
         [](const ZQPosterModel& m) { EXPECT_EQ(m.scale, 0.01); }},
        {"split four", [&](PosterPrintEditView* v) {
             split(v);
             choose(v->splitSelect, 1);
         },
         [](const ZQPosterModel& m) {
             EXPECT_EQ(m.splitType, 1u);
             // Entry 1 of the split list stands for four pieces, two rows of two.
             EXPECT_EQ(m.lineCount, 2);
             EXPECT_EQ(m.columnCount, 2);
         }},
        {"split custom on A3", [&](PosterPrintEditView* v) {
             split(v);
             // Lines and columns are set separately. The zero typed for columns is raised to 1, so
             // a page is not split into nothing.
             type(v, v->splitLineCountInput, QStringLiteral("3"));
             type(v, v->splitColumnCountInput, QStringLiteral("0"));
             choose(v->splitPageSizeSelect, 1);
         },
         [](const ZQPosterModel& m) {
             EXPECT_EQ(m.lineCount, 3);
             EXPECT_EQ(m.columnCount, 1);
             // Choosing a paper for the split page ends the use of the page's own size, and the
             // full size then comes from the list: entry 1 is A3, 297 mm wide, about 841.5 points.
             EXPECT_FALSE(m.isOriginalPageSize);
             EXPECT_NEAR(m.fullPageSize.width(), 297 * 595.0 / 210, 1e-6);
         }},
        {"marks, label, landscape", [](PosterPrintEditView* v) {
             click(v, v->cutMarksBox);
             click(v, v->labelsBox);
             type(v, v->labelsInput, QStringLiteral("Plan A"));
             click(v, v->orientationLandscapeRadio);
             click(v, v->reversePageBox);
             choose(v->commentsSelect, 2);
         },
         [](const ZQPosterModel& m) {
             EXPECT_TRUE(m.isCut && m.isLabel && m.isReversePage);
             EXPECT_EQ(m.labelString, QStringLiteral("Plan A"));
             EXPECT_EQ(m.direction, 1u);
             EXPECT_EQ(m.commentsForms, 2u);
         }},
        {"tile paper", [](PosterPrintEditView* v) { choose(v->pageSizeSelect, 2); },
         [](const ZQPosterModel& m) { EXPECT_NEAR(m.splitSize.width(), 148 * 595.0 / 210, 1e-6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case matters here too, since several cases leave the panel on the
        // split tab.
        ZQPDFPosterPrintWindowController window(document, QStringLiteral("seven.pdf"));
        c.act(window.printEditView);
        c.check(window.model());
    }
}

// The pagination turns the preview's sheets and shows where it stands.
TEST_F(PrintLayoutWindowsTest, ThePaginationTurnsThePreview)
{
    ZQPDFMultiplePrintWindowController window(document, QStringLiteral("seven.pdf"));
    window.refreshPreview();
    ComponentPagination* pages = window.printEditView->paginationView;
    EXPECT_EQ(pages->properties()->totalCount, 2);
    // The field counts from 1 while currentSheet() counts from 0, so sheet 2 in the field is 1 in
    // the checks below.
    EXPECT_EQ(pages->properties()->currentIndex, 1);
    // The order matters: 2 moves to the second and last sheet, then 5 and 0 ask for sheets that do
    // not exist. Both have to leave the preview there and put 2 back in the field.
    for (const qint64 asked : {2, 5, 0}) {
        pages->properties()->currentIndex = asked;
        window.printEditView->componentPaginationDidValueChangedWithPagination(pages);
        EXPECT_EQ(window.currentSheet(), 1) << asked;
        EXPECT_EQ(pages->properties()->currentIndex, 2) << "a sheet that is not there puts the field back";
    }
    EXPECT_EQ(window.printEditView->sizeValueLabel->text(), QStringLiteral("210 x 297 mm"));
    click(window.printEditView->cancelButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST(PrintLayoutMaskTest, TheMaskTakesClicksAndSpinsInItsMiddle)
{
    // Lives on the stack and owns the button and the mask as their parent, so both are deleted
    // with it.
    QWidget window;
    window.resize(200, 120);
    auto* button = new QPushButton(QStringLiteral("Under"), &window);
    // The button covers x from 10 to 89 and y from 10 to 39, so the point 50, 25 clicked below
    // lies on it.
    button->setGeometry(10, 10, 80, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    auto* mask = new ZQBookletMaskView(window.size(), &window);
    mask->show();
    // Puts the mask above its sibling, the button. childAt() returns the topmost visible child, so
    // this decides who gets the click.
    mask->raise();
    EXPECT_TRUE(mask->isSpinning());
    EXPECT_EQ(mask->geometry(), QRect(0, 0, 200, 120));
    // The click goes to whatever lies at that point, as a real one would. While the mask is up
    // that is the mask, and the button must not count it.
    QTest::mouseClick(window.childAt(QPoint(50, 25)), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // childAt() passes over hidden widgets, so the same point now leads to the button and the
    // click is counted once.
    mask->hide();
    QTest::mouseClick(window.childAt(QPoint(50, 25)), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
