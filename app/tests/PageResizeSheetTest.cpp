/*
 * Drives the page resize sheet by writing into its controls and calling the handlers those
 * controls report to, then reads back the fields, the radios and the resulting page boxes. Small
 * helpers put typed text and unit choices through the sheet's callbacks, and the fixture supplies
 * a six-page document and a recorder for alerts. Tests about closing and reopening show the sheet
 * over a parent window; the others just initialise it. The document and the selection must be set
 * before the sheet is initialised or shown, because the opening state is worked out from them, and
 * the view must be set before OK is pressed.
 */
#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"
#include "pages/ZQPageResizeWindowController.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "widgets/CustomAlertView.h"

#include "DocumentTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/DefaultLocale.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// The radio's state lives in its property object, so it can be read on a sheet that was never
// shown.
bool selected(ComponentRadio* radio)
{
    return radio->properties()->checkboxType == componentCheckboxType::selected;
}

bool enabled(ComponentRadio* radio)
{
    return !radio->properties()->isDisabled;
}

QString textOf(ComponentInput* input)
{
    return input->properties()->text;
}

// The text has to be stored before the handler runs: the handler is handed just the input and must
// find the new text there.
void type(ZQPageResizeWindowController& sheet, ComponentInput* input, const QString& text)
{
    input->properties()->text = text;
    sheet.componentInputDidChanged(input);
}

// Ending an edit is a separate callback from typing, and the one in which the sheet may rewrite
// the field, for instance "12.50" to "12.5". As above, the text goes in first.
void endEditing(ZQPageResizeWindowController& sheet, ComponentInput* input, const QString& text)
{
    input->properties()->text = text;
    sheet.componentInputDidEndEditing(input);
}

// Rows run in the order points, picas, millimetres, centimetres, inches, so 2 is mm, 3 is cm and 4
// is in. The sheet is given the menu item of the row, not its number.
void chooseUnit(ZQPageResizeWindowController& sheet, int row)
{
    sheet.componentSelectDidSelectWithView(sheet.pagesizeUnitSelect, sheet.pagesizeUnitSelect->menuitemPropertys.at(row));
}

class PageResizeSheetTest : public ::testing::Test {
protected:
    // The numbers the fields show are read in a known locale, whatever the machine's.
    const orlo::test::DefaultLocale m_english{"en_US"};
    void SetUp() override
    {
        // Alerts reach the user through the document layer's prompts; these record them.
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        // The controller is one shared object for the whole process, so a test has to install its
        // own recorder and take it out again afterwards.
        orlo::DocumentController::shared().setPrompts(prompts);
    }
    // Without this the shared controller would keep the recorder of a finished test and the next
    // user of it would report there.
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    // Six Letter pages, the third one turned crosswise (792 × 612).
    std::shared_ptr<TPDFDocument> sixPages()
    {
        // Each string describes one page. Index 2 differs from the rest so that a test can tell
        // which selected page the sheet took its size from.
        std::vector<std::string> pages(6, "%%MediaBox 0 0 612 792\n");
        pages[2] = "%%MediaBox 0 0 792 612\n";
        return TPDFDocument::createWithURL(QString::fromStdString(folder.makePdfFromPages("six.pdf", pages).string()));
    }

    // Builds a sheet that is initialised but not shown. The selection holds zero-based page
    // indexes, while the sheet's range field counts from 1.
    std::unique_ptr<ZQPageResizeWindowController> open(std::shared_ptr<TPDFDocument> document,
                                                       const std::set<int64_t>& selection)
    {
        auto sheet = std::make_unique<ZQPageResizeWindowController>();
        sheet->orgDocument = std::move(document);
        sheet->selectionIndexPaths = ZQNTools::indexPaths(selection);
        // This comes last because the range mode, the size fields and the orientation are all
        // derived from the document and selection set above.
        sheet->initData();
        return sheet;
    }

    FixtureFolder folder;
    // Kept as a member so that a test can read and clear the alerts after the sheet has raised
    // them through the controller.
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
};

}  // namespace

TEST_F(PageResizeSheetTest, OpeningFollowsTheSelection)
{
    const auto document = sixPages();
    // Sizes are converted by the ratios of A4 in whole points, 595 × 842, and not by 25.4/72. An
    // upright Letter page gives 612 × 210/595 = 216 and 792 × 297/842 = 279.36. The crosswise one
    // gives 792 × 210/595 = 279.53 and 612 × 297/842 = 215.87. Indexes 0, 2, 4 are pages 1, 3, 5,
    // hence the odd mode. For indexes 1 and 2 the sheet shows the size of index 2, the crosswise
    // page.
    const struct {
        std::set<int64_t> selection;
        ZQPageRange mode;
        bool custom;
        QString width, height, range;
        bool vertical;
    } cases[] = {
        {{}, ZQPageRange::allPages, false, "210", "297", "", true},
        {{0, 2, 4}, ZQPageRange::oddPages, true, "216", "279.36", "", true},
        {{1, 3, 5}, ZQPageRange::evenPages, true, "216", "279.36", "", true},
        {{1, 2}, ZQPageRange::custom, true, "279.53", "215.87", "2-3", false},
        {{0, 1, 2, 3, 4, 5}, ZQPageRange::allPages, true, "216", "279.36", "", true},
    };
    // A fresh sheet for each row keeps the state of one selection from leaking into the next; the
    // document is shared because nothing here changes it.
    for (const auto& c : cases) {
        const auto sheet = open(document, c.selection);
        const std::string what = "selection of " + std::to_string(c.selection.size());
        EXPECT_EQ(sheet->pageRangeMode, c.mode) << what;
        EXPECT_EQ(sheet->isCustomSize, c.custom) << what;
        EXPECT_EQ(selected(sheet->customSizeRadio), c.custom) << what;
        EXPECT_EQ(selected(sheet->fixedSizeRadio), !c.custom) << what;
        EXPECT_EQ(textOf(sheet->customSizeWidthInput), c.width) << what;
        EXPECT_EQ(textOf(sheet->customSizeHeightInput), c.height) << what;
        EXPECT_EQ(textOf(sheet->customRangeInput), c.range) << what;
        EXPECT_EQ(sheet->isVerticalDirection, c.vertical) << what;
        EXPECT_EQ(selected(sheet->directionHorizontalRadio), !c.vertical) << what;
        // The size fields can be edited just when the custom size is chosen, so the disabled flag
        // is the opposite of the custom flag.
        EXPECT_EQ(sheet->customSizeWidthInput->properties()->isDisabled, !c.custom) << what;
        // The paper menu stays on A4 even when the size fields show the size of a selected page.
        EXPECT_EQ(sheet->fixedSizeSelect->indexOfSelect(), int(ZQPageSizeType::A4)) << what;
        EXPECT_EQ(sheet->pageCountLabel->text(), "/ 6") << what;
        EXPECT_FALSE(sheet->confirmButton->properties()->isDisabled) << what;
        // The radios are listed in the order of the range mode's values, so the position in the
        // array can be compared with the mode. That also proves the other three are off.
        const ComponentRadio* radios[] = {sheet->allPagesRadio, sheet->oddPagesRadio, sheet->evenPagesRadio,
                                          sheet->customRangeRadio};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(selected(const_cast<ComponentRadio*>(radios[i])), i == int(c.mode)) << what << " radio " << i;
    }
    const auto sheet = open(document, {});
    QStringList papers;
    for (const auto& item : sheet->fixedSizeSelect->menuitemPropertys)
        papers << item->text;
    // The count is asserted before indexing, so a shorter menu ends the test here instead of
    // reading past the list.
    ASSERT_EQ(papers.size(), 14);
    EXPECT_EQ(papers[1], "A4 (210 x 297 mm)");
    QStringList units;
    for (const auto& item : sheet->pagesizeUnitSelect->menuitemPropertys)
        units << item->identifier;
    // The identifiers are compared exactly, including the trailing space after "(pt)", so tidying
    // one of them breaks this check.
    EXPECT_EQ(units, (QStringList{"Points (pt) ", "Picas (p)", "Millimeters (mm)", "Centimeter(cm)", "Inches (in)"}));
    // Row 2 is millimetres, the unit the expected sizes above are written in.
    EXPECT_EQ(sheet->pagesizeUnitSelect->indexOfSelect(), 2);
}

TEST_F(PageResizeSheetTest, AOnePageDocumentOffersOnlyAllPages)
{
    const auto one = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("one.pdf").string()));
    // Index 0 is page 1, which could also count as a selection of odd pages. With a single page
    // the sheet must settle on all pages instead.
    const auto sheet = open(one, {0});
    EXPECT_EQ(sheet->pageRangeMode, ZQPageRange::allPages);
    EXPECT_TRUE(enabled(sheet->allPagesRadio));
    for (ComponentRadio* radio : {sheet->oddPagesRadio, sheet->evenPagesRadio, sheet->customRangeRadio})
        EXPECT_FALSE(enabled(radio));
    EXPECT_TRUE(sheet->customRangeInput->properties()->isDisabled);
}

TEST_F(PageResizeSheetTest, UnitsTypingAndTurning)
{
    const auto sheet = open(sixPages(), {});
    // With nothing selected the sheet opens on fixed A4, so the custom size has to be chosen
    // before the size fields accept input.
    sheet->checkBoxClicked(sheet->customSizeRadio);
    EXPECT_TRUE(sheet->isCustomSize);
    EXPECT_FALSE(sheet->customSizeWidthInput->properties()->isDisabled);
    EXPECT_TRUE(sheet->fixedSizeSelect->properties()->isDisabled);

    // The conversion starts from the two-decimal texts, so the way back does not land on 210 × 297.
    chooseUnit(*sheet, 4);
    EXPECT_EQ(sheet->pageSizeUnit, pageSizeUnit::inch);
    EXPECT_EQ(textOf(sheet->customSizeWidthInput), "8.27");
    EXPECT_EQ(textOf(sheet->customSizeHeightInput), "11.69");
    EXPECT_EQ(sheet->fixedSizeSelect->menuitemPropertys.at(1)->text, "A4 (8.27 x 11.69 in)");
    // 8.27 in × 25.4 = 210.058 and 11.69 in × 25.4 = 296.926, which round to the two texts below.
    chooseUnit(*sheet, 2);
    EXPECT_EQ(textOf(sheet->customSizeWidthInput), "210.06");
    EXPECT_EQ(textOf(sheet->customSizeHeightInput), "296.93");

    // A width above the height turns the page while typing; choosing upright swaps the texts.
    type(*sheet, sheet->customSizeWidthInput, "400");
    EXPECT_FALSE(sheet->isVerticalDirection);
    EXPECT_TRUE(selected(sheet->directionHorizontalRadio));
    // The swap moves 296.93 into the width and the typed 400 into the height, so the sides agree
    // with the upright choice again.
    sheet->checkBoxClicked(sheet->directionVerticalRadio);
    EXPECT_EQ(textOf(sheet->customSizeWidthInput), "296.93");
    EXPECT_EQ(textOf(sheet->customSizeHeightInput), "400");
    EXPECT_TRUE(selected(sheet->directionVerticalRadio));

    // An empty or zero side disables OK while typing; ending the edit writes 0 and keeps it off.
    type(*sheet, sheet->customSizeHeightInput, "");
    EXPECT_TRUE(sheet->confirmButton->properties()->isDisabled);
    type(*sheet, sheet->customSizeHeightInput, "0");
    EXPECT_TRUE(sheet->confirmButton->properties()->isDisabled);
    endEditing(*sheet, sheet->customSizeHeightInput, "");
    EXPECT_EQ(textOf(sheet->customSizeHeightInput), "0");
    // A valid number brings OK back, and the edit's end drops the trailing zero.
    endEditing(*sheet, sheet->customSizeHeightInput, "12.50");
    EXPECT_EQ(textOf(sheet->customSizeHeightInput), "12.5");
    EXPECT_FALSE(sheet->confirmButton->properties()->isDisabled);

    // A paper choice keeps the orientation.
    sheet->checkBoxClicked(sheet->fixedSizeRadio);
    sheet->componentSelectDidSelectWithView(sheet->fixedSizeSelect, sheet->fixedSizeSelect->menuitemPropertys.at(13));
    EXPECT_EQ(sheet->pageSizeType, int(ZQPageSizeType::USLetter));
    // Row 13 is US Letter, 216 × 279 mm. The short side appears as the width, so the paper lies
    // upright although the custom fields last held 296.93 × 12.5. The field's placeholder carries
    // the paper's size here.
    EXPECT_EQ(sheet->customSizeWidthInput->properties()->placeholder, std::optional<QString>("216"));
}

TEST_F(PageResizeSheetTest, TheCustomRangeIsTidiedWhenEditingEnds)
{
    // With indexes 1 and 2 selected, an empty text falls back to the selection as "2-3"; without a
    // selection it falls back to page 1. A number past the end, 99 of 6 pages, becomes the last
    // page. A valid list is kept as typed.
    const struct {
        std::set<int64_t> selection;
        QString typed, kept;
    } cases[] = {
        {{1, 2}, "1,3-5", "1,3-5"},
        {{1, 2}, "", "2-3"},
        {{}, "", "1"},
        {{1, 2}, "99", "6"},
        {{1, 2}, "6", "6"},
    };
    const auto document = sixPages();
    for (const auto& c : cases) {
        const auto sheet = open(document, c.selection);
        // The rows without a selection open on all pages, so the custom range has to be chosen
        // before its field is edited.
        sheet->checkBoxClicked(sheet->customRangeRadio);
        endEditing(*sheet, sheet->customRangeInput, c.typed);
        EXPECT_EQ(textOf(sheet->customRangeInput), c.kept) << c.typed.toStdString();
    }
}

TEST_F(PageResizeSheetTest, RefusedSizesAndRangesKeepTheSheetOpenAndThePagesAsTheyWere)
{
    const auto document = sixPages();
    TPDFListView view;
    view.setDocument(document);
    // The limit itself, 5080 mm, is accepted, and the next rows go just over it in two units. A
    // row without an alert text is the accepted one.
    const struct {
        int unitRow;
        QString width, height;
        bool range;
        QString alert;
    } cases[] = {
        {2, "5080", "297", false, ""},
        {2, "5080.5", "297", false, "Page size range: 0–5080 mm. Please enter a valid value."},
        {4, "201", "11", false, "Page size range: 0–200 in. Please enter a valid value."},
        {2, "0", "297", false, "Page size range: 0–5080 mm. Please enter a valid value."},
        {2, "", "297", false, "Page size range: 0–5080 mm. Please enter a valid value."},
        {2, "210", "297", true, "Invalid page range"},
    };
    for (const auto& c : cases) {
        // A selection of two neighbouring pages opens with a custom size and a custom range, so
        // both fields are in force when OK is pressed.
        const auto sheet = open(document, {1, 2});
        sheet->PDFView = &view;
        // The unit goes first, because choosing it converts the size texts and would overwrite the
        // ones set next.
        chooseUnit(*sheet, c.unitRow);
        // The texts are written without telling the sheet. That leaves OK as it was for empty and
        // zero sides, and the check made on the click itself is what gets tested.
        sheet->customSizeWidthInput->properties()->text = c.width;
        sheet->customSizeHeightInput->properties()->text = c.height;
        if (c.range)
            sheet->customRangeInput->properties()->text.clear();
        int reloads = 0;
        sheet->reloadHandler = [&] { ++reloads; };
        // One recorder serves all rows, so the alerts of the row before must go first.
        prompts->alerts.clear();
        sheet->componentButtonClicked(sheet->confirmButton);
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(prompts->alerts.isEmpty()) << c.width.toStdString();
            EXPECT_EQ(reloads, 1);
            // The accepted row really resizes the pages. Undoing it restores them for the other
            // rows and empties the undo stack, which those rows check.
            ASSERT_TRUE(view.undoManager().undo());
            continue;
        }
        ASSERT_EQ(prompts->alerts.size(), 1) << c.width.toStdString();
        EXPECT_EQ(prompts->alerts[0].message, c.alert);
        EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Informational);
        EXPECT_EQ(reloads, 0);
        EXPECT_FALSE(view.undoManager().canUndo());
    }
    // Page 2 was among the selected pages in each row, so its original box shows that no refused
    // size got through and the accepted one was undone.
    EXPECT_EQ(document->pageAtIndex(1)->boundsForBox(kTPDFDisplayBoxMediaBox), QRectF(0, 0, 612, 792));
}

TEST_F(PageResizeSheetTest, LandscapeLetterOnOddPagesInOneUndoStepThenTheSheetCloses)
{
    const auto document = sixPages();
    TPDFListView view;
    view.setDocument(document);
    QWidget parent;
    parent.resize(600, 500);
    parent.show();
    auto sheet = std::make_unique<ZQPageResizeWindowController>();
    sheet->orgDocument = document;
    sheet->selectionIndexPaths = ZQNTools::indexPaths({0, 2, 4});
    sheet->PDFView = &view;
    int reloads = 0;
    sheet->reloadHandler = [&] { ++reloads; };
    bool ended = false;
    // Everything the sheet needs is set before this call, since the range mode is already expected
    // to be right on the next line.
    sheet->own_beginSheetModalFor(&parent, [&](const std::optional<QString>&) { ended = true; });
    ASSERT_EQ(sheet->pageRangeMode, ZQPageRange::oddPages);

    sheet->checkBoxClicked(sheet->fixedSizeRadio);
    sheet->componentSelectDidSelectWithView(sheet->fixedSizeSelect, sheet->fixedSizeSelect->menuitemPropertys.at(13));
    sheet->checkBoxClicked(sheet->directionHorizontalRadio);
    sheet->componentButtonClicked(sheet->confirmButton);
    EXPECT_EQ(reloads, 1);
    // The reload has already happened at this point while the sheet is still open under its
    // waiting view.
    EXPECT_FALSE(sheet->window()->findChildren<WaitingView*>().isEmpty()) << "busy until the sheet closes";

    // US Letter turned: 790.5 × 612.36 points, crosswise on the page that is itself wider.
    const auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 &&
               std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
    };
    // The new box keeps the centre of the old one. For 612 × 792 the centre is (306, 396), so x =
    // 306 - 395.25 = -89.25 and y = 396 - 306.18 = 89.82. The crosswise page has its centre at
    // (396, 306), which gives 0.75 and -0.18. Even pages keep their boxes.
    const QRectF expected[] = {{-89.25, 89.82, 790.5, 612.36}, {0, 0, 612, 792}, {0.75, -0.18, 790.5, 612.36},
                               {0, 0, 612, 792},               {-89.25, 89.82, 790.5, 612.36}, {0, 0, 612, 792}};
    for (uint64_t i = 0; i < 6; ++i)
        EXPECT_TRUE(near(document->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox), expected[i])) << "page " << i + 1;

    // The sheet closes some time after the click, so the event loop has to run until the end
    // handler is called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    EXPECT_TRUE(sheet->window()->findChildren<WaitingView*>().isEmpty());
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(view.undoManager().redoActionName(), "Resize Page");
    for (uint64_t i : {0u, 2u, 4u})
        EXPECT_EQ(document->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox).size(),
                  i == 2 ? QSizeF(792, 612) : QSizeF(612, 792));
    // A single undo restored all three pages, so nothing may be left on the stack.
    EXPECT_FALSE(view.undoManager().canUndo());
}

TEST_F(PageResizeSheetTest, CancelClosesAndTheUnitStaysForTheNextOpening)
{
    const auto document = sixPages();
    QWidget parent;
    parent.show();
    ZQPageResizeWindowController sheet;
    sheet.orgDocument = document;
    bool ended = false;
    sheet.own_beginSheetModalFor(&parent, [&](const std::optional<QString>&) { ended = true; });
    chooseUnit(sheet, 3);
    sheet.checkBoxClicked(sheet.customSizeRadio);
    sheet.componentButtonClicked(sheet.cancelButton);
    // Unlike OK, Cancel has called the end handler by the time the click returns, with no need to
    // wait.
    EXPECT_TRUE(ended);

    sheet.selectionIndexPaths = ZQNTools::indexPaths({1, 2});
    // The same sheet object is opened a second time with a new selection. The range and size
    // follow that selection while the unit remains from before.
    sheet.own_beginSheetModalFor(&parent, {});
    EXPECT_EQ(sheet.pageSizeUnit, pageSizeUnit::cm);
    // The crosswise page is 279.53 mm wide, which is 27.95 in centimetres.
    EXPECT_EQ(textOf(sheet.customSizeWidthInput), "27.95");
    EXPECT_EQ(sheet.pageRangeMode, ZQPageRange::custom);
    sheet.componentButtonClicked(sheet.cancelButton);
}
