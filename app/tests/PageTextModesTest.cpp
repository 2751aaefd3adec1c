// The header-footer and Bates edit modes opened in a document's tab: the panel's positions and
// tokens on the preview's page in view, Apply on chosen pages (read back with poppler and qpdf),
// the template lists and cards, and template saving.
#include "MarkModeTestSupport.h"
#include "cards/ComponentCColorCustom.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQMenuTargets.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQPageTextEditModes.h"
#include "pages/ZQWatermarkSaveWindow.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "preferences/UserDefaults.h"
#include "support/Frozen.h"
#include "support/PopplerWords.h"

#include <QDate>
#include <QListWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace savingtest;
using orlo::test::runTool;

namespace {

// Poppler's y runs down from the top of the page, so kPageHeight less a y gives the distance from
// the bottom edge.
constexpr double kPageHeight = 500;

std::vector<std::string> pageWords(const QString& file, int page)
{
    std::vector<std::string> words;
    for (const auto& word : orlo::test::popplerWords(file.toStdString(), page))
        words.push_back(word.text);
    return words;
}

// The whole word has to match: "ACME-" is not found on a page that holds "ACME-000124".
bool pageHasWord(const QString& file, int page, const std::string& text)
{
    const auto words = pageWords(file, page);
    return std::find(words.begin(), words.end(), text) != words.end();
}

// Gives the first match with its box, for the tests that check where a text was drawn. Pages count
// from 1, as in the other helpers here.
std::optional<orlo::test::PopplerWord> wordOnPage(const QString& file, int page, const std::string& text)
{
    for (const auto& word : orlo::test::popplerWords(file.toStdString(), page))
        if (word.text == text)
            return word;
    return std::nullopt;
}

// The line of the page that holds the word, its words run together.
std::string lineHolding(const QString& file, int page, const std::string& word)
{
    // A line is needed for page numbers, because poppler splits "Page 5 of 12" at the spaces. The
    // joined line reads "Page5of12", whatever the gaps were.
    for (const auto& line : orlo::test::popplerLines(file.toStdString(), page))
        for (const auto& w : line.words)
            if (w.text == word)
                return line.joined();
    // Empty means that no line has the word; the loops below compare with an empty string to say
    // that a page carries no mark.
    return {};
}

}  // namespace

class PageTextModesTest : public MarkModeTest {
protected:
    // The base is set up first and, in TearDown(), taken down last, so the stores are cleared
    // while the base fixture is in place.
    void SetUp() override
    {
        MarkModeTest::SetUp();
        clearStores();
    }
    void TearDown() override
    {
        clearStores();
        MarkModeTest::TearDown();
    }
    // The managers are shared by the whole process and outlive a test. Leftover templates would
    // change the proposed names, such as "Bates-1", and a leftover default model or colour would
    // change what a new panel starts with.
    static void clearStores()
    {
        ZQHeaderFooterManager::manager().deleteAllTemplates();
        ZQBatesManager::manager().deleteAllTemplates();
        ZQHeaderFooterManager::manager().defaultHeaderFooter = std::make_shared<ZQHeaderFooterModel>();
        ZQBatesManager::manager().defaultModel = std::make_shared<ZQBatesModel>();
        setUserDefaultsColor(std::nullopt, ZQBatesPropertyController::kDefaultColorKey);
    }

    // Pages 400 by 500 with one word in the middle of each.
    QString pagesFile(const std::string& name, int count)
    {
        // The word's baseline is at half the page's height, well away from the top and bottom
        // margins, so it never shares a line with a header or footer.
        std::vector<std::string> pages;
        for (int i = 1; i <= count; ++i)
            pages.push_back("%%MediaBox 0 0 400 500\n%%Font F1 Helvetica\nBT /F1 20 Tf 150 250 Td (Body" + std::to_string(i) +
                            ") Tj ET\n");
        return QString::fromStdString(fixtures.makePdfFromPages(name, pages).string());
    }

    template <class Mode>
    Mode* openMode(ZQMainViewController& tab, const char* call)
    {
        return openModeBy<Mode>(tab, QString::fromLatin1(call));
    }
    // `after` has to be read before the change that causes the rebuild; a count taken later could
    // already include it, and the wait would then run out.
    static void waitForRebuild(ZQPageTextsEditMode& mode, int after)
    {
        EXPECT_TRUE(waitUntil([&] { return mode.rebuildCount() > after; }));
        QCoreApplication::processEvents();
    }
    // The preview copy as it stands, written to a file poppler reads.
    QString previewFile(ZQPageTextsEditMode& mode, const std::string& name)
    {
        // The tests write the same name more than once. Removing the old file first keeps a failed
        // write from leaving an earlier preview to be read as the new one.
        const QString out = path(name);
        QFile::remove(out);
        EXPECT_TRUE(mode.pdfDocument->writeCopyToURL(out));
        return out;
    }
    // Calls the panel's own handler as the position control would. Row 1 is the top of the page
    // and row 0 the bottom; columns 0 to 2 run from left to right.
    static void chooseCell(ZQPageTextsPropertyPanel& panel, int row, int column)
    {
        panel.componentCPositionDidChoose(panel.layoutPosition(), row, column);
    }
    // Replaces the text of the chosen position with real key events, so that the panel sees the
    // same burst of changes as from a user.
    static void typeInto(ZQPageTextsPropertyPanel& panel, const QString& text)
    {
        QTextEdit* box = panel.layoutTextarea()->textView;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // A pick from the select's list, as a click on the entry sends it.
    static void chooseText(ComponentSelect* select, const QString& text)
    {
        // The text must match an entry exactly. ASSERT_NE leaves only this helper on failure; the
        // test that called it goes on with a recorded failure.
        const auto& items = select->menuitemPropertys;
        const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item->text == text; });
        ASSERT_NE(found, items.end()) << text.toStdString();
        select->selectItemAtIndex(int(found - items.begin()), true);
    }
    // A size typed into the select's field and the field left.
    static void typeIntoSelect(ComponentSelect* select, const QString& text)
    {
        // Setting the field's text alone commits nothing here; the value is taken over by the call
        // below, which stands for leaving the field.
        select->inputField->setText(text);
        select->textFieldDidEndEditingNotification();
    }
    // Works like typeIntoSelect(): the number counts once the end of editing is reported. Limits
    // and conversions, such as millimetres to points, show after that.
    static void typeNumber(ComponentInputNumber* input, int value)
    {
        input->inputField->setText(QString::number(value));
        input->textFieldDidEndEditingNotification();
    }
    static void typeText(ComponentInput* input, const QString& text)
    {
        input->inputField->setFocus();
        input->inputField->selectAll();
        // keyClicks() with an empty string sends no key at all, so an emptied field needs a
        // Backspace on the selection.
        if (text.isEmpty())
            QTest::keyClick(input->inputField, Qt::Key_Backspace);
        else
            QTest::keyClicks(input->inputField, text);
    }
};

// Each of the six positions, typed into, shows at its corner or edge of the page in view, after
// one rebuild for a burst of typing.
TEST_F(PageTextModesTest, EachPositionShowsAtItsPlaceOnThePageInView)
{
    const auto tab = openShown(pagesFile("six.pdf", 2));
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQHeaderFooterController>(*tab, "showHeaderFooterWindow");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::add);
    // With no text at any position there is nothing to apply, and the top bar's button has to
    // agree with the mode.
    EXPECT_FALSE(mode->canApply());
    EXPECT_FALSE(bar(*tab)->applyEnable);
    ZQHeaderPropertyController& panel = *mode->propertyController();
    struct Case {
        int row, column;
        const char* word;
        bool top;
        int side;  // 0 left, 1 centre, 2 right
    };
    const Case cases[] = {
        {1, 0, "TopLeft", true, 0},     {1, 1, "TopCentre", true, 1},     {1, 2, "TopRight", true, 2},
        {0, 0, "BottomLeft", false, 0}, {0, 1, "BottomCentre", false, 1}, {0, 2, "BottomRight", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        chooseCell(panel, c.row, c.column);
        // Read after the cell is chosen, so that what is counted from here on comes from the
        // typing.
        const int before = mode->rebuildCount();
        typeInto(panel, QString::fromLatin1(c.word));
        EXPECT_EQ(*panel.positionText(c.row, c.column), QString::fromLatin1(c.word));
        // The rebuild waits for a pause of kRebuildDelayMs after a change, and typeInto() returns
        // before that has passed.
        EXPECT_EQ(mode->rebuildCount(), before) << "nothing is rebuilt while typing";
        waitForRebuild(*mode, before);
        // Waits longer than one more delay after the first rebuild, so that a second one caused by
        // the same typing would have shown up in the count.
        waitFor(ZQPageTextsEditMode::kRebuildDelayMs + 60);
        EXPECT_EQ(mode->rebuildCount(), before + 1) << "one rebuild for the burst";
        EXPECT_TRUE(mode->canApply());
        EXPECT_TRUE(bar(*tab)->applyEnable);
        // The texts typed in earlier rounds are still on the preview, so the word is looked up by
        // its own name.
        const auto word = wordOnPage(previewFile(*mode, "six-preview.pdf"), 1, c.word);
        ASSERT_TRUE(word);
        // Since y runs from the top, the upper quarter is below 500 / 4 = 125. The equality also
        // demands that a footer does not end up there.
        EXPECT_EQ(word->yMax < kPageHeight / 4, c.top) << word->yMin;
        const double middle = (word->xMin + word->xMax) / 2;
        // Cuts the width of 400 into thirds of about 133.3: a word centred at 200 gives 200 /
        // 133.3 = 1.5, which truncates to 1, the centre.
        EXPECT_EQ(int(middle / (400.0 / 3)), c.side) << middle;
    }
    // Only the page in view carries them.
    EXPECT_FALSE(pageHasWord(previewFile(*mode, "six-preview.pdf"), 2, "TopLeft"));
    // Leaving with texts typed in asks a question. The answers are positions among the alert's
    // buttons, counted from 0.
    panels->alertAnswers = {1};
    press(bar(*tab)->exitButton());
    EXPECT_FALSE(tab->markEditMode());
    // The marks were drawn on the mode's preview copy, so leaving without Apply must not mark the
    // tab's own document as edited.
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
}

// Page and date tokens inserted from the panel's formats are expanded on the preview with the
// real page number; the start number, size, colour and margins reach the page; a page outside
// the chosen range shows no mark.
TEST_F(PageTextModesTest, TokensAndSettingsReachThePreviewWithTheRealPageNumber)
{
    const auto tab = openShown(pagesFile("tokens.pdf", 12));
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQHeaderFooterController>(*tab, "showHeaderFooterWindow");
    ASSERT_TRUE(mode);
    ZQHeaderPropertyController& panel = *mode->propertyController();
    chooseCell(panel, 0, 1);
    chooseText(panel.pageSelect(), QStringLiteral("Page 1 of n"));
    // Puts the format chosen in the select into the text between << and >>. The panel shows and
    // stores the token; only the page gets it expanded.
    panel.insertItem(QStringLiteral("InsertPageNumberKey"));
    EXPECT_EQ(panel.headerFooterModel->bottomCenterString, QStringLiteral("<<Page 1 of n>>"));
    EXPECT_EQ(panel.layoutTextarea()->textView->toPlainText(), QStringLiteral("<<Page 1 of n>>"));
    chooseCell(panel, 1, 2);
    chooseText(panel.dateSelect(), QStringLiteral("yyyy-mm-dd"));
    panel.insertItem(QStringLiteral("InsertDateKey"));
    // A key that the panel doesn't know must add nothing: the next check finds the date token
    // alone.
    panel.insertItem(QStringLiteral("SomethingElse"));
    EXPECT_EQ(panel.headerFooterModel->topRightString, QStringLiteral("<<yyyy-mm-dd>>"));
    typeNumber(panel.startPageInput(), 3);
    EXPECT_EQ(panel.headerFooterModel->startString, QStringLiteral("3"));
    chooseText(panel.fontSizeSelect(), QStringLiteral("20"));
    EXPECT_EQ(panel.headerFooterModel->fontsize, 20);
    EXPECT_EQ(panel.fontSizeSelect()->properties()->text, QStringLiteral("20 pt"));
    // Picks from the list and typed sizes take different ways in; this one checks the upper limit
    // of 288 on a typed value.
    typeIntoSelect(panel.fontSizeSelect(), QStringLiteral("500"));
    EXPECT_EQ(panel.headerFooterModel->fontsize, 288) << "a typed size is capped";
    // Back to an ordinary size, which the check of the date's height on the page relies on.
    chooseText(panel.fontSizeSelect(), QStringLiteral("14"));
    EXPECT_EQ(panel.fontSizeSelect()->properties()->text, QStringLiteral("14 pt"));
    typeNumber(panel.marginInput(1), 20);  // top, in millimetres
    // 20 mm is 20 / 25.4 * 72 = 56.69 points, stored as the whole number 57.
    EXPECT_EQ(panel.headerFooterModel->topMargin, 57);
    // The way back gives 57 / 72 * 25.4 = 20.1, shown as 20, so the rounding in points must not
    // show up in the field.
    EXPECT_EQ(panel.marginInput(1)->properties()->text, QStringLiteral("20")) << "shown again in millimetres";
    panel.fontColorView()->colorChoose(QColor(227, 58, 58));
    EXPECT_EQ(panel.headerFooterModel->color, QColor(227, 58, 58));
    EXPECT_EQ(panel.fontColorView()->properties()->color, QColor(227, 58, 58));

    // Pages 3 to 8, the preview on page 5: the fifth page is the third of the range.
    choosePages(*tab, 4, QStringLiteral("3-8"));
    // The range is typed with pages counted from 1 and resolved to indexes counted from 0, so 3-8
    // becomes 2 to 7.
    EXPECT_EQ(mode->validPageString, QStringLiteral("2,3,4,5,6,7"));
    const int before = mode->rebuildCount();
    mode->documentPreview()->goToPageNumber(5);
    waitForRebuild(*mode, before);
    const QString preview = previewFile(*mode, "tokens-preview.pdf");
    // Page 5 is the third page of the range, so its number is 3 + 2 = 5. The total in "of 12" is
    // that of the document, not of the range.
    EXPECT_EQ(lineHolding(preview, 5, "Page"), "Page5of12") << "start 3 on page 3";
    // Qt writes the month as MM, while the panel's own name for the same format uses small
    // letters.
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const auto date = wordOnPage(preview, 5, today);
    ASSERT_TRUE(date) << today;
    // The text sits on the inner side of the page edge with its lower end near the margin: 56.7 -
    // 14 = 42.7 from the top, give or take the font's ascent.
    EXPECT_NEAR(date->yMin, 56.7 - 14, 6) << "the top margin less one line";
    EXPECT_GT(date->xMin, 200);
    // The red of the text is on the drawn page.
    const QImage drawn = mode->pdfDocument->pageAtIndex(4)->thumbnailOfSize(QSizeF(400, 500));
    bool red = false;
    // Looks only at the top 120 rows and the right half, where the date is, and stops at the first
    // hit.
    for (int y = 0; y < 120 && !red; ++y)
        for (int x = 200; x < drawn.width() && !red; ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // Limits rather than the exact colour (227, 58, 58), as the edges of small letters are
            // blended with the white of the page.
            red = pixel.red() > 180 && pixel.green() < 120 && pixel.blue() < 120;
        }
    EXPECT_TRUE(red);

    // Page 1 is outside the range: no mark, as Apply leaves it.
    const int again = mode->rebuildCount();
    mode->documentPreview()->goToPageNumber(1);
    waitForRebuild(*mode, again);
    const QString outside = previewFile(*mode, "tokens-outside.pdf");
    // Both marks are looked for, since the header and the footer were set at different positions
    // and either could be left behind.
    EXPECT_FALSE(pageHasWord(outside, 1, "Page"));
    EXPECT_FALSE(pageHasWord(outside, 1, today));
    EXPECT_FALSE(pageHasWord(outside, 5, "Page")) << "the page left is cleared";
    panels->alertAnswers = {1};
    press(bar(*tab)->exitButton());
}

// Apply on pages 3 to 8 numbers them from the start number, Bates numbers run on across the
// same range, a second Apply replaces the numbers, and each kind is kept when the other goes.
TEST_F(PageTextModesTest, ApplyNumbersTheChosenPagesAndReplacesTheOldNumbers)
{
    const QString file = pagesFile("twelve.pdf", 12);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);

    auto* header = openMode<ZQHeaderFooterController>(*tab, "showHeaderFooterWindow");
    ASSERT_TRUE(header);
    ZQHeaderPropertyController& panel = *header->propertyController();
    chooseCell(panel, 0, 1);
    chooseText(panel.pageSelect(), QStringLiteral("Page 1"));
    panel.insertItem(QStringLiteral("InsertPageNumberKey"));
    chooseCell(panel, 1, 0);
    typeInto(panel, QStringLiteral("Exhibit"));
    typeNumber(panel.marginInput(3), 20);  // bottom
    choosePages(*tab, 4, QStringLiteral("3-8"));
    // Gives the path of the written result, so the checks below read a finished file and not the
    // state in memory.
    QString out = applyAndWrite(*tab, "twelve-hf.pdf");
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
    for (int page = 1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        // The range 3-8 takes in both of its ends.
        const bool marked = page >= 3 && page <= 8;
        // The start number belongs to the first page of the range: page 3 reads "Page1" and page 8
        // reads "Page6".
        EXPECT_EQ(lineHolding(out, page, "Page"), marked ? "Page" + std::to_string(page - 2) : std::string());
        // The fixed text has to follow the same range as the number, though it sits at another
        // position.
        EXPECT_EQ(pageHasWord(out, page, "Exhibit"), marked);
    }
    const auto footer = wordOnPage(out, 3, "Page");
    ASSERT_TRUE(footer);
    // The margin runs from the page's edge to the text's inner edge, as for the header.
    // The word's box includes its font's ascent, which differs from one desktop font to another.
    EXPECT_NEAR(kPageHeight - footer->yMin, 56.7, 5) << "20 mm above the bottom";
    // The lower edge lies closer to the page's end than 56.7 - 6 = 50.7, so the text hangs down
    // from the margin line rather than standing on it.
    EXPECT_LT(kPageHeight - footer->yMax, 56.7 - 6) << "the text below the margin";

    auto* bates = openMode<ZQBatesController>(*tab, "showBatesWindow");
    ASSERT_TRUE(bates);
    ZQBatesPropertyController& numbers = *bates->propertyController();
    chooseCell(numbers, 0, 2);
    typeText(numbers.prefixInput(), QStringLiteral("ACME-"));
    typeNumber(numbers.digitsInputNumber(), 6);
    typeNumber(numbers.startPageInput(), 123);
    press(numbers.layoutInsertButton());
    // The token carries the number of digits, the start number and the prefix, each after a #.
    EXPECT_EQ(numbers.batesModel->bottomRightString, QStringLiteral("<<#6#123#ACME->>"));
    choosePages(*tab, 4, QStringLiteral("3-8"));
    out = applyAndWrite(*tab, "twelve-bates.pdf");
    for (int page = 1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        const bool marked = page >= 3 && page <= 8;
        // The number follows from the place in the range: page 3 has 123 + 3 - 3 = 123 and page 8
        // has 128, padded to six digits. For pages outside the range the number they would have
        // had is looked for and must be missing.
        EXPECT_EQ(pageHasWord(out, page, "ACME-000" + std::to_string(123 + page - 3)), marked);
        EXPECT_EQ(lineHolding(out, page, "Page"), marked ? "Page" + std::to_string(page - 2) : std::string())
            << "the header and footer stay";
    }

    // Again with pages 4 and 5: one set of numbers.
    header = openMode<ZQHeaderFooterController>(*tab, "showHeaderFooterWindow");
    ASSERT_TRUE(header);
    // Writing to the model goes past the panel's typing, so the panel is reloaded and the mode is
    // told of the change by hand in the two calls below.
    header->propertyController()->headerFooterModel->bottomCenterString = QStringLiteral("<<Page 1>>");
    header->propertyController()->reloadData();
    header->pageTextsPanelDidUpdate(header->propertyController());
    choosePages(*tab, 4, QStringLiteral("4-5"));
    out = applyAndWrite(*tab, "twelve-again.pdf");
    for (int page = 1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        const std::string line = lineHolding(out, page, "Page");
        // Page 4 starts again at 1 and page 5 gets 2. Pages 3, 6, 7 and 8 were numbered the first
        // time and must now be bare: Apply takes off the old marks everywhere, not just in the new
        // range.
        EXPECT_EQ(line, page == 4 ? "Page1" : page == 5 ? "Page2" : std::string());
        // The Bates numbers keep their own range of 3 to 8 while the header and footer are
        // replaced.
        EXPECT_EQ(pageHasWord(out, page, "ACME-000" + std::to_string(123 + page - 3)), page >= 3 && page <= 8);
    }

    // Each kind goes on its own, as an undo step of its own.
    ZQMenuTargets::shared().perform(QStringLiteral("removeHeaderFooter"), tab.get(), {});
    out = path("twelve-nohf.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(out));
    // An exit code of 0 from qpdf's check means that it found neither errors nor warnings in the
    // file's structure.
    EXPECT_EQ(runTool({"qpdf", "--check", out.toStdString()}).exitCode, 0);
    EXPECT_FALSE(pageHasWord(out, 4, "Page"));
    // Page 4 is the second of the Bates range: 123 + 1 = 124.
    EXPECT_TRUE(pageHasWord(out, 4, "ACME-000124"));
    orlo::UndoManager& undo = tab->listView()->undoManager();
    // Undo steps are grouped by event, and the removal's group may still be open. Closing it makes
    // the removal a complete step of its own for undo().
    undo.closeEventGroupNow();
    ASSERT_TRUE(undo.undo());
    out = path("twelve-hf-back.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(out));
    // The marks come back as the last Apply left them, with page 4 as "Page1", not as the first
    // one had numbered it.
    EXPECT_EQ(lineHolding(out, 4, "Page"), "Page1");
    EXPECT_TRUE(pageHasWord(out, 4, "ACME-000124"));
    ASSERT_TRUE(undo.redo());
    out = path("twelve-nohf-again.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(out));
    // After the redo the footer is gone again.
    EXPECT_FALSE(pageHasWord(out, 4, "Page"));
    auto* readd = openMode<ZQHeaderFooterController>(*tab, "showHeaderFooterWindow");
    ASSERT_TRUE(readd);
    // A new header is put on so that the removal of the Bates numbers below has another kind of
    // mark that it must leave alone.
    readd->propertyController()->headerFooterModel->topLeftString = QStringLiteral("Kept");
    readd->pageTextsPanelDidUpdate(readd->propertyController());
    choosePages(*tab, 1);
    applyAndWrite(*tab, "twelve-readd.pdf");
    ZQMenuTargets::shared().perform(QStringLiteral("removeBates"), tab.get(), {});
    out = path("twelve-nobates.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(out));
    EXPECT_EQ(runTool({"qpdf", "--check", out.toStdString()}).exitCode, 0);
    EXPECT_FALSE(pageHasWord(out, 4, "ACME-000124"));
    EXPECT_TRUE(pageHasWord(out, 4, "Kept"));
    // Page 12 lay outside both earlier ranges; it has the text because this time the marks were
    // applied without a range.
    EXPECT_TRUE(pageHasWord(out, 12, "Kept"));
    // Closes the group of the Bates removal, so that the undo takes back this step and not the
    // header added before it.
    undo.closeEventGroupNow();
    ASSERT_TRUE(undo.undo());
    out = path("twelve-bates-back.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(out));
    EXPECT_TRUE(pageHasWord(out, 4, "ACME-000124"));
    // The header was added before the removal, so undoing the removal must not take it away.
    EXPECT_TRUE(pageHasWord(out, 4, "Kept"));
}

// A removal with nothing of its kind to take off says so, as Remove Watermark does, and leaves
// the document unchanged, with no undo step: on a file with no marks, and for the header and
// footer of a file that has only Bates numbers.
TEST_F(PageTextModesTest, RemovingAMarkTheDocumentLacksSaysSoAndChangesNothing)
{
    const QString file = pagesFile("unmarked.pdf", 2);
    // The file's bytes as they are before the tab opens it, for the comparison after the three
    // refused removals.
    const QByteArray original = readAll(file);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    // The undo and edited states are compared with those from before the call, not with fixed
    // values, because the last use runs on a document that has already been changed.
    const auto saysNone = [&](const char* call, const char* kind) {
        SCOPED_TRACE(call);
        panels->alerts.clear();
        const bool canUndo = tab->listView()->undoManager().canUndo();
        const bool edited = tab->myDocument()->isDocumentEdited();
        ZQMenuTargets::shared().perform(QString::fromLatin1(call), tab.get(), {});
        QCoreApplication::processEvents();
        ASSERT_EQ(panels->alerts.size(), 1);
        const orlo::AlertRequest& alert = panels->alerts[0];
        // Two wordings are accepted, as a kind in the plural, such as "Bates numbers", takes no
        // article.
        EXPECT_TRUE(alert.message.startsWith(QStringLiteral("Could not find a removable %1").arg(QLatin1String(kind)))
                    || alert.message.startsWith(QStringLiteral("Could not find removable %1").arg(QLatin1String(kind))))
            << alert.message.toStdString();
        EXPECT_TRUE(alert.message.contains(QStringLiteral("not added with OrloPDF")));
        EXPECT_EQ(alert.style, orlo::AlertRequest::Style::Warning);
        EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("Confirm")});
        EXPECT_EQ(tab->listView()->undoManager().canUndo(), canUndo) << "no undo step";
        EXPECT_EQ(tab->myDocument()->isDocumentEdited(), edited);
    };
    saysNone("removeWatermark", "watermark");
    saysNone("removeHeaderFooter", "header or footer");
    saysNone("removeBates", "Bates numbers");
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    // Nothing was saved, and the refused removals must not have touched the file either.
    EXPECT_EQ(readAll(file), original);

    auto* bates = openMode<ZQBatesController>(*tab, "showBatesWindow");
    ASSERT_TRUE(bates);
    ZQBatesPropertyController& numbers = *bates->propertyController();
    chooseCell(numbers, 0, 2);
    typeText(numbers.prefixInput(), QStringLiteral("ACME-"));
    press(numbers.layoutInsertButton());
    // Only the start of the word is compared: rfind with position 0 matches nowhere but at the
    // beginning. The digits are left out, as this test keeps the panel's defaults for them.
    const auto numberedPage = [](const QString& out) {
        const auto words = pageWords(out, 2);
        return std::any_of(words.begin(), words.end(), [](const std::string& w) { return w.rfind("ACME-", 0) == 0; });
    };
    ASSERT_TRUE(numberedPage(applyAndWrite(*tab, "numbered.pdf")));
    // Ends the group of the Apply, so that the removal below starts from a settled undo state.
    tab->listView()->undoManager().closeEventGroupNow();
    saysNone("removeHeaderFooter", "header or footer");
    const QString kept = path("kept.pdf");
    ASSERT_TRUE(tab->document()->writeCopyToURL(kept));
    EXPECT_TRUE(numberedPage(kept)) << "the Bates numbers stay";
}

// The cards: one row per position with text, in position order, each marking its cell; the
// height follows the rows.
TEST_F(PageTextModesTest, CardsShowOneRowPerFilledPosition)
{
    // `texts` runs from top left to bottom right, and a point in `cells` holds the row as x and
    // the column as y, with row 1 as the top.
    struct Case {
        std::array<const char*, 6> texts;
        int height;
        QList<QPoint> cells;
    };
    // The height is 48 plus 32 for each row: one row gives 80 and six give 48 + 192 = 240. A
    // single space counts as text and gets its row.
    const Case cases[] = {
        {{"", "", "", "", "", ""}, 48, {}},
        {{"", "", "", "", "", "<<Page 1>>"}, 80, {QPoint(0, 2)}},
        {{" ", "", "", "", "", ""}, 80, {QPoint(1, 0)}},
        {{"a", "b", "c", "d", "e", "f"}, 240,
         {QPoint(1, 0), QPoint(1, 1), QPoint(1, 2), QPoint(0, 0), QPoint(0, 1), QPoint(0, 2)}},
    };
    for (const Case& c : cases) {
        ZQHeaderFooterModel model;
        // The order of these fields is the order of the rows on the card, so `filled` can be
        // compared with rowTexts() directly.
        QString* fields[] = {&model.topLeftString,    &model.topCenterString,    &model.topRightString,
                             &model.bottomLeftString, &model.bottomCenterString, &model.bottomRightString};
        QStringList filled;
        for (size_t i = 0; i < 6; ++i) {
            *fields[i] = QString::fromUtf8(c.texts[i]);
            if (!fields[i]->isEmpty())
                filled << *fields[i];
        }
        SCOPED_TRACE(filled.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(ZQPageTextsTemplateItem::itemSize(&model), QSize(232, c.height));
        ZQPageTextsTemplateItem card(model);
        EXPECT_EQ(card.rowCells(), c.cells);
        EXPECT_EQ(card.rowTexts(), filled) << "the tokens as stored";
        card.resize(ZQPageTextsTemplateItem::itemSize(&model));
        // The list gives a card the height from itemSize(). If the contents wanted more than that,
        // the rows would be squeezed or cut off.
        EXPECT_LE(card.sizeHint().height(), c.height);
    }
    // Without a model the height is 56, which differs from the 48 of a model with no texts.
    EXPECT_EQ(ZQPageTextsTemplateItem::itemSize(nullptr), QSize(232, 56));
}

// Header-footer templates: saved from the panel, shown as cards, renamed, edited with "Save
// template changes?" both ways, deleted and deleted all with every list following; a store that
// cannot write shows the failure and keeps the edit; a fresh store reads what was saved.
TEST_F(PageTextModesTest, HeaderFooterTemplatesAreSavedEditedAndDeleted)
{
    const auto tab = openShown(pagesFile("hftemplates.pdf", 3));
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQHeaderFooterController>(*tab, "showHeaderFooterWindow");
    ASSERT_TRUE(mode);
    // A second list that nothing ties to the mode. It can follow the changes below only through
    // the shared store.
    ZQHFTemplateController otherList;
    ZQHeaderPropertyController& panel = *mode->propertyController();
    EXPECT_TRUE(panel.saveButton()->properties()->isDisabled) << "no text yet";
    chooseCell(panel, 0, 2);
    typeInto(panel, QStringLiteral("Draft"));
    EXPECT_FALSE(panel.saveButton()->properties()->isDisabled);
    // Sets the range in the top bar before the template is saved, because saving takes the range
    // from there.
    choosePages(*tab, 2);

    press(panel.saveButton());
    auto* sheet = tab->view()->window()->findChild<ZQWatermarkSaveWindow*>();
    ASSERT_TRUE(sheet);
    // The first name that is proposed for an empty store, which is why the fixture clears the
    // stores.
    EXPECT_EQ(sheet->nameInputView()->text(), QStringLiteral("HeaderFooter-1"));
    sheet->nameInputView()->setText(QStringLiteral("Footer"));
    press(sheet->saveButton());
    // The press doesn't store the template at once, so the test waits for the store to change. The
    // short wait after it lets the mode and the lists catch up.
    ASSERT_TRUE(waitUntil([] { return ZQHeaderFooterManager::manager().headFooterObjects().size() == 1; }));
    waitFor(20);
    const auto saved = ZQHeaderFooterManager::manager().headFooterObjects().front();
    EXPECT_EQ(saved->name, QStringLiteral("Footer"));
    EXPECT_EQ(saved->pageRangeType, 2) << "the top bar's odd pages";
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::templates);
    // Compares the pointers: the list has to select the very object that the store holds, not an
    // equal one.
    EXPECT_EQ(mode->templatesController()->selectedModel, saved);
    // If the default model were still the saved one, the texts typed for the next header and
    // footer would change the template.
    EXPECT_NE(ZQHeaderFooterManager::manager().defaultHeaderFooter, saved) << "the next add starts afresh";
    EXPECT_TRUE(mode->saveTemplateMessage()->isVisible());
    ASSERT_EQ(otherList.collectionView()->count(), 1) << "the other list reloaded";
    auto* card = qobject_cast<ZQPageTextsTemplateItem*>(otherList.collectionView()->itemWidget(otherList.collectionView()->item(0)));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->rowTexts(), QStringList{QStringLiteral("Draft")});
    EXPECT_EQ(card->rowCells(), QList<QPoint>{QPoint(0, 2)});
    {
        // A manager of its own on the same folder has nothing in memory, so what it returns was
        // read from the files.
        ZQHeaderFooterManager fresh(ZQHeaderFooterManager::manager().kHeaderFooterFolderPath());
        ASSERT_EQ(fresh.headFooterObjects().size(), 1u);
        EXPECT_EQ(fresh.headFooterObjects().front()->bottomRightString, QStringLiteral("Draft"));
        EXPECT_EQ(fresh.headFooterObjects().front()->name, QStringLiteral("Footer"));
    }

    // Rename.
    mode->templatesController()->renameTemplate(0);
    // findChild() returns one match, so the sheet used for saving has to be gone from the window
    // by now.
    auto* rename = tab->view()->window()->findChild<ZQWatermarkSaveWindow*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_TRUE(rename);
    rename->nameInputView()->setText(QStringLiteral("Renamed"));
    press(rename->saveButton());
    // `saved` is the object in the store, so it shows the new name without being fetched again.
    ASSERT_TRUE(waitUntil([&] { return saved->name == QStringLiteral("Renamed"); }));

    // Edit from the card's button; the back arrow with a change asks, Cancel puts it back.
    auto* ownCard = qobject_cast<ZQPageTextsTemplateItem*>(
        mode->templatesController()->collectionView()->itemWidget(mode->templatesController()->collectionView()->item(0)));
    ASSERT_TRUE(ownCard);
    // The click goes through the card's own button, so the link from the card by way of the list
    // to the mode is tested too.
    ownCard->editButton()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(mode->editSubType, ZQPDFEditSubModeType::edit);
    EXPECT_EQ(bar(*tab)->editSubType, ZQPDFEditSubModeType::edit);
    EXPECT_TRUE(panel.templateButton()->properties()->isDisabled) << "nothing changed yet";
    chooseCell(panel, 0, 2);
    typeInto(panel, QStringLiteral("Final"));
    EXPECT_FALSE(panel.templateButton()->properties()->isDisabled);
    // Typing changes the stored object before anything is saved, so Cancel needs the earlier
    // values to go back to.
    EXPECT_EQ(saved->bottomRightString, QStringLiteral("Final")) << "edited in place";
    panels->alerts.clear();
    panels->alertAnswers = {1};
    press(panel.leftTopButton());
    ASSERT_EQ(panels->alerts.size(), 1u);
    EXPECT_EQ(panels->alerts.front().message, QStringLiteral("Save template changes?"));
    // Cancel has put the old text back into the same object that was edited in place.
    EXPECT_EQ(saved->bottomRightString, QStringLiteral("Draft"));
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::templates);

    // Again, with a store that cannot write: the failure is shown and the edit stays open.
    mode->templateControllerDidEditData(mode->templatesController(), saved);
    typeInto(panel, QStringLiteral("Final"));
    {
        // Keeps the folder from being written to until the end of this block.
        const orlo::test::Frozen frozen(ZQHeaderFooterManager::manager().kHeaderFooterFolderPath().toStdString());
        // Where the folder could not be frozen these checks are skipped. The edit is open in both
        // cases, so the steps after the block hold either way.
        if (frozen.frozen()) {
            panels->alerts.clear();
            press(panel.templateButton());
            ASSERT_EQ(panels->alerts.size(), 1u);
            EXPECT_EQ(panels->alerts.front().message, QStringLiteral("The template could not be saved."));
            EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::edit);
            // A failed write must not put back the old text: the user can try again with what was
            // typed.
            EXPECT_EQ(saved->bottomRightString, QStringLiteral("Final"));
        }
    }
    // Saved, through the back arrow's question answered Save.
    panels->alertAnswers = {0};
    // The folder can be written to again, as `frozen` went out of scope at the end of the block
    // above.
    press(panel.leftTopButton());
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::templates);
    {
        ZQHeaderFooterManager fresh(ZQHeaderFooterManager::manager().kHeaderFooterFolderPath());
        ASSERT_EQ(fresh.headFooterObjects().size(), 1u);
        EXPECT_EQ(fresh.headFooterObjects().front()->bottomRightString, QStringLiteral("Final"));
    }

    // Delete one from its card, then all; both lists follow, the selection goes.
    auto second = std::make_shared<ZQHeaderFooterModel>();
    second->topLeftString = QStringLiteral("Second");
    second->tag = QStringLiteral("20240101000000");
    // The template goes straight into the store, without the panel, and the count right after it
    // shows that the lists are told within the call.
    ASSERT_TRUE(ZQHeaderFooterManager::manager().addTemplate(second));
    ASSERT_EQ(otherList.collectionView()->count(), 2);
    panels->alerts.clear();
    panels->alertAnswers = {0};
    mode->templatesController()->confirmDeleteTemplate(0);
    ASSERT_FALSE(panels->alerts.empty());
    // Deleting asks first; the answer 0 set above confirms it.
    EXPECT_EQ(panels->alerts.front().message, QStringLiteral("Are you sure you want to remove the header&footer?"));
    EXPECT_EQ(ZQHeaderFooterManager::manager().headFooterObjects().size(), 1u);
    EXPECT_EQ(otherList.collectionView()->count(), 1);
    panels->alertAnswers = {0};
    mode->templatesController()->confirmDeleteAllTemplates();
    EXPECT_TRUE(ZQHeaderFooterManager::manager().headFooterObjects().empty());
    EXPECT_TRUE(otherList.emptyView()->isVisibleTo(&otherList));
    // The deleted template was the mode's current one. The mode drops it a little later, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return mode->currentModel() == nullptr; }));
    // With no template selected there is nothing that Apply could put on the pages.
    EXPECT_FALSE(mode->canApply());
    panels->alertAnswers = {1};
    press(bar(*tab)->exitButton());
}

// Bates: the token from the fields, the proposed names, saving with the top bar's range, the
// last colour kept, an edit put back by Cancel and written by Save, a failed write kept open.
TEST_F(PageTextModesTest, BatesTokensAndTemplatesAreSavedAndReadBack)
{
    const auto tab = openShown(pagesFile("batestemplates.pdf", 3));
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQBatesController>(*tab, "showBatesWindow");
    ASSERT_TRUE(mode);
    ZQBatesPropertyController& panel = *mode->propertyController();
    struct Token {
        const char* prefix;
        const char* suffix;
        int digits;
        const char* token;
    };
    // The prefix and the suffix are added only when they are filled. A suffix alone keeps an empty
    // place for the prefix, which gives the double # in "<<#6#1##-X>>".
    for (const Token t : {Token{"", "", 6, "<<#6#1>>"}, Token{"ABC", "", 6, "<<#6#1#ABC>>"}, Token{"", "-X", 6, "<<#6#1##-X>>"},
                          Token{"ABC", "-X", 4, "<<#4#1#ABC#-X>>"}}) {
        typeText(panel.prefixInput(), QString::fromLatin1(t.prefix));
        typeText(panel.suffixInput(), QString::fromLatin1(t.suffix));
        typeNumber(panel.digitsInputNumber(), t.digits);
        EXPECT_EQ(panel.batesToken(), QString::fromLatin1(t.token));
    }
    EXPECT_EQ(panel.digitsInputNumber()->properties()->maxSize, 99);
    EXPECT_EQ(panel.startPageInput()->properties()->maxSize, 100000);
    chooseCell(panel, 1, 1);
    press(panel.layoutInsertButton());
    press(panel.layoutInsertButton());
    // A second press adds another token behind the first one and doesn't replace it.
    EXPECT_EQ(panel.batesModel->topCenterString, QStringLiteral("<<#4#1#ABC#-X>><<#4#1#ABC#-X>>"));
    EXPECT_EQ(panel.batesModel->digits, 4);
    panel.fontColorView()->colorChoose(QColor(38, 110, 230));
    // The colour is remembered as soon as it is chosen, without a template having been saved or
    // applied.
    EXPECT_EQ(userDefaultsColor(ZQBatesPropertyController::kDefaultColorKey), QColor(38, 110, 230));

    // Names proposed after "Bates-1" and "Bates-4".
    for (const char* name : {"Bates-1", "Bates-4"}) {
        auto model = std::make_shared<ZQBatesModel>();
        model->name = QString::fromLatin1(name);
        // The character at index 6 of the name is its digit, so the two tags differ in the last
        // place. Both are from 2023, older than the template saved below.
        model->tag = QStringLiteral("2023010100000") + QLatin1Char(name[6]);
        model->topLeftString = QStringLiteral("x");
        ASSERT_TRUE(ZQBatesManager::manager().addTemplate(model));
    }
    choosePages(*tab, 4, QStringLiteral("1-3,5"));
    press(panel.saveButton());
    auto* sheet = tab->view()->window()->findChild<ZQWatermarkSaveWindow*>();
    ASSERT_TRUE(sheet);
    // One more than the highest number in use: with 1 and 4 present it is 5, neither the free 2
    // nor the count plus one.
    EXPECT_EQ(sheet->nameInputView()->text(), QStringLiteral("Bates-5"));
    press(sheet->saveButton());
    ASSERT_TRUE(waitUntil([] { return ZQBatesManager::manager().datas().size() == 3; }));
    waitFor(20);
    // The new template comes first, ahead of the two with older tags.
    const auto saved = ZQBatesManager::manager().datas().front();
    EXPECT_EQ(saved->name, QStringLiteral("Bates-5"));
    EXPECT_EQ(saved->pageRangeType, 4);
    EXPECT_EQ(saved->pageRangeString, QStringLiteral("1-3,5"));
    EXPECT_EQ(mode->templatesController()->selectedDataModel, saved);
    // The colour has to pass to a new default model, because the one used so far has become the
    // saved template.
    EXPECT_EQ(ZQBatesManager::manager().defaultModel->color, QColor(38, 110, 230)) << "the next one starts in that colour";
    {
        ZQBatesManager fresh(ZQBatesManager::manager().kBatesFolderPath());
        // All three must be read back, and with the new one first, as the checks on `read` depend
        // on that order.
        ASSERT_EQ(fresh.datas().size(), 3u);
        const auto read = fresh.datas().front();
        EXPECT_EQ(read->topCenterString, saved->topCenterString);
        EXPECT_EQ(read->prefixString, QStringLiteral("ABC"));
        EXPECT_EQ(read->suffixString, QStringLiteral("-X"));
        EXPECT_EQ(read->digits, 4);
        EXPECT_EQ(read->color, QColor(38, 110, 230));
        EXPECT_EQ(read->pageRangeString, QStringLiteral("1-3,5"));
    }
    // The two templates put straight into the store are listed beside the saved one.
    EXPECT_EQ(mode->templatesController()->collectionView()->count(), 3);

    // Edit: a size change asks on leaving; Cancel restores, Save writes.
    mode->templateControllerDidEditData(mode->templatesController(), saved);
    ASSERT_EQ(mode->editSubType, ZQPDFEditSubModeType::edit);
    chooseText(panel.fontSizeSelect(), QStringLiteral("24"));
    EXPECT_FALSE(panel.templateButton()->properties()->isDisabled);
    panels->alerts.clear();
    panels->alertAnswers = {1};
    press(panel.leftTopButton());
    // 12 is the size that the template was saved with; Cancel must put it back.
    EXPECT_EQ(saved->fontsize, 12);
    // Leaving closed the editor, so the template is opened again and the change made a second
    // time.
    mode->templateControllerDidEditData(mode->templatesController(), saved);
    chooseText(panel.fontSizeSelect(), QStringLiteral("24"));
    {
        const orlo::test::Frozen frozen(ZQBatesManager::manager().kBatesFolderPath().toStdString());
        if (frozen.frozen()) {
            panels->alerts.clear();
            press(panel.templateButton());
            ASSERT_EQ(panels->alerts.size(), 1u);
            EXPECT_EQ(panels->alerts.front().message, QStringLiteral("The template could not be saved."));
            // After a failed write the editor stays open with the new size, and the press below
            // tries again once the folder can be written to.
            EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::edit);
        }
    }
    // This save takes the panel's own button, where the header and footer test saved through the
    // question on leaving.
    press(panel.templateButton());
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::templates);
    {
        ZQBatesManager fresh(ZQBatesManager::manager().kBatesFolderPath());
        ASSERT_FALSE(fresh.datas().empty());
        // Read from the folder by a new manager, so the size is known to have been written and not
        // just kept in memory.
        EXPECT_EQ(fresh.datas().front()->fontsize, 24);
    }
    // Back with every text cleared: put back without a question.
    mode->templateControllerDidEditData(mode->templatesController(), saved);
    // Top centre is the only position of this template with text, so clearing it leaves the
    // template empty.
    chooseCell(panel, 1, 1);
    panel.layoutTextarea()->textView->clear();
    // A template without any text can't be saved, which is why leaving has no question to ask.
    EXPECT_TRUE(panel.saveButton()->properties()->isDisabled);
    panels->alerts.clear();
    press(panel.leftTopButton());
    EXPECT_TRUE(panels->alerts.empty());
    // The edit had emptied the stored object in place, so the text is there only because leaving
    // put it back.
    EXPECT_FALSE(saved->topCenterString.isEmpty());
    panels->alertAnswers = {1};
    press(bar(*tab)->exitButton());
}

// The Edit strip's items and the menu calls reach the two modes.
// Shown by batch processing, the panel has no save area of its own: the batch view's save button
// asks for the name and stores the template through the panel.
TEST_F(PageTextModesTest, InBatchModeTheHostSavesTheTemplateThroughThePanel)
{
    QWidget host;
    host.resize(400, 800);
    // The host is the parent and deletes the panel with itself at the end of the test.
    auto* panel = new ZQBatesPropertyController(&host);
    // Set before reloadData(), which lays the panel out according to it.
    panel->isInBatchMode = true;
    panel->reloadData();
    // A child of a hidden window never counts as visible. The host must be shown, or the next
    // check would pass for a button that isn't hidden.
    host.show();
    EXPECT_FALSE(panel->saveButton()->isVisible());
    chooseCell(*panel, 0, 0);
    typeInto(*panel, QStringLiteral("Case"));
    press(panel->layoutInsertButton());
    // Stands for the batch view's save button, which calls the panel because the panel's own
    // button is hidden.
    panel->showSaveAsTemplateWindow();
    auto* sheet = host.findChild<ZQWatermarkSaveWindow*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameInputView()->text(), QStringLiteral("Bates-1"));
    press(sheet->saveButton());
    ASSERT_TRUE(waitUntil([] { return ZQBatesManager::manager().datas().size() == 1; }));
    // The token goes in behind the typed text. With nothing entered in the fields it has one digit
    // and starts at 1.
    EXPECT_EQ(ZQBatesManager::manager().datas().front()->bottomLeftString, QStringLiteral("Case<<#1#1>>"));
    // Saving must not bring the panel's own save button back.
    EXPECT_FALSE(panel->saveButton()->isVisible());
}

TEST_F(PageTextModesTest, TheEditStripAndTheMenuOpenTheModes)
{
    // Each of the four calls needs a handler, or the menu item that names it would do nothing.
    for (const char* call : {"showHeaderFooterWindow", "showBatesWindow", "removeHeaderFooter", "removeBates"})
        EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QString::fromLatin1(call))) << call;
    const auto tab = openShown(pagesFile("strip.pdf", 2));
    ASSERT_TRUE(tab);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    for (const char* item : {"edit_addHF", "edit_addBates"}) {
        SCOPED_TRACE(item);
        // Builds the item's full identifier, such as "ZQPDFToolbar_edit_addHF_Identifier", and
        // reports a click on it as the strip would.
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_%1_Identifier").arg(QLatin1String(item)));
        QWidget* host = tab->markEditMode();
        ASSERT_TRUE(host && host->isVisible());
        const bool hf = QLatin1String(item) == QLatin1String("edit_addHF");
        // Together with the next check this shows that the item opened its own mode and not the
        // other one.
        EXPECT_EQ(host->findChild<ZQHeaderFooterController*>() != nullptr, hf);
        EXPECT_EQ(host->findChild<ZQBatesController*>() != nullptr, !hf);
        EXPECT_EQ(bar(*tab)->titleLabel()->text(), hf ? QStringLiteral("Add Header & Footer") : QStringLiteral("Add Bates Numbers"));
        // The mode lies over the whole tab, so the strip and the page list beneath it can't be
        // reached while it is open.
        EXPECT_EQ(host->geometry(), tab->view()->rect());
        panels->alertAnswers = {1};
        press(bar(*tab)->exitButton());
        // The mode has to be gone before the next round, which opens the other one in the same
        // tab.
        EXPECT_FALSE(tab->markEditMode());
        EXPECT_TRUE(tab->listView()->isVisible());
    }
}
