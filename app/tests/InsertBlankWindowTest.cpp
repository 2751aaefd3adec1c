// The insert-blank-page sheet: where the page goes, its size in every unit and orientation, the
// alert for a size it cannot use, and the organiser inserting what the sheet hands back.

#include "PageEditsTestSupport.h"

#include "DocumentTestSupport.h"
#include "platform/DocumentController.h"

#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQNPDFInsertBlankWindowController.h"
#include "support/DefaultLocale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace organisertest;

namespace {

// What the sheet last handed to its callback. The index starts at -1, which no insertion yields,
// and calls tells a refused insertion from one that repeats earlier values.
struct Result {
    int64_t index = -1;
    QSizeF size;
    int calls = 0;
};

// Each test opens a sheet with open(), works its controls as a user would, and calls
// insertButtonClicked(). The sheet then reports through its callback into result, so no page is
// inserted into the document by these tests.
class InsertBlankWindowTest : public ::testing::Test {
protected:
    // The numbers the fields show are read in a known locale, whatever the machine's.
    const orlo::test::DefaultLocale m_english{"en_US"};
    // The document controller is shared by the process. The scripted prompts record alerts instead
    // of showing them, and TearDown() takes them out again so that no later test runs with them.
    void SetUp() override { orlo::DocumentController::shared().setPrompts(prompts); }
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    std::unique_ptr<ZQNPDFInsertBlankWindowController> open(const std::shared_ptr<TPDFDocument>& document,
                                                            const std::set<int64_t>& selection)
    {
        auto window = std::make_unique<ZQNPDFInsertBlankWindowController>();
        window->orgDocument = document;
        window->selectionIndexPaths = selection;
        // The callback writes into the fixture through this. That holds because the tests keep the
        // window in a local variable, which is gone before the fixture is.
        window->callback = [this](int64_t index, double width, double height) {
            result.index = index;
            result.size = QSizeF(width, height);
            ++result.calls;
        };
        // Comes after the document, the selection and the callback are in place. The result is
        // dropped; tests touch the sheet's controls after this call.
        window->window();
        return window;
    }
    std::shared_ptr<TPDFDocument> pages(int count, double width = 595, double height = 842)
    {
        return TPDFDocument::createWithURL(qs(folder.makePdf("Doc.pdf", count, width, height)));
    }
    // Sends key presses instead of calling setText(), so the field's validator can turn characters
    // away and the edit counts as one made by the user.
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    static QLineEdit* numberField(ZQNPDFInsertBlankWindowController& window)
    {
        return window.position->pageNumInput->findChild<QLineEdit*>();
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    Result result;
};

TEST_F(InsertBlankWindowTest, TheIndexFollowsThePositionAndStaysInTheDocument)
{
    struct IndexCase {
        const char* name;
        std::function<void(ZQNInsertPositionRow&)> choose;
        int64_t index;
    };
    // Indices count from 0 and name the place the new page will take. In a document of 8 pages
    // "last" is therefore 8, "after page 3" is 3 and "before page 3" is 2.
    const std::vector<IndexCase> cases = {
        {"first", [](ZQNInsertPositionRow& row) { row.firstRadioButton->click(); }, 0},
        {"last", [](ZQNInsertPositionRow& row) { row.lastRadioButton->click(); }, 8},
        {"after page 3", [](ZQNInsertPositionRow& row) {
             row.pageRadioButton->click();
             row.pageNumInput->setValue(3);
         }, 3},
        {"before page 3", [](ZQNInsertPositionRow& row) {
             row.pageRadioButton->click();
             row.pageNumInput->setValue(3);
             // Entry 1 of the position list means "before". The "after page 3" case leaves the
             // list alone and relies on a new sheet starting at entry 0, "after".
             row.positionSelect->setCurrentIndex(1);
         }, 2},
        {"before page 1", [](ZQNInsertPositionRow& row) {
             row.pageRadioButton->click();
             row.pageNumInput->setValue(1);
             row.positionSelect->setCurrentIndex(1);
         }, 0},
        {"before an empty field", [](ZQNInsertPositionRow& row) {
             row.pageRadioButton->click();
             // Clears the spin box's inner line edit, because the spin box itself can't be set to
             // hold no number. The insertion still goes ahead and the index must not fall below 0.
             row.pageNumInput->findChild<QLineEdit*>()->clear();
             row.positionSelect->setCurrentIndex(1);
         }, 0},
    };
    const auto document = pages(8);
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so that no choice of the previous case carries over.
        auto window = open(document, {});
        c.choose(*window->position);
        EXPECT_EQ(window->position->pageNumInput->isEnabled(), window->position->pageRadioButton->isChecked());
        ASSERT_TRUE(window->insertButtonClicked());
        EXPECT_EQ(result.index, c.index);
    }
}

TEST_F(InsertBlankWindowTest, ItOpensAfterTheLastSelectedPageWithThatPagesSize)
{
    const auto document = pages(8);
    auto window = open(document, {2, 4});
    EXPECT_TRUE(window->position->pageRadioButton->isChecked());
    // The selection counts from 0 and the field from 1: the last selected index, 4, is page 5.
    // Inserting after page 5 gives index 5.
    EXPECT_EQ(window->position->pageNumInput->value(), 5);
    EXPECT_EQ(window->position->positionSelect->currentIndex(), 0);
    EXPECT_EQ(window->position->pageCountLabel->text(), "/8");
    EXPECT_EQ(window->currentRadioButton->text(), "Current Size(210 x 297mm)");
    ASSERT_TRUE(window->insertButtonClicked());
    EXPECT_EQ(result.index, 5);
    // No size was chosen, so the page's own size is used. The tolerance of 0.01 is tight enough to
    // show that the points don't come from the rounded millimetres in the label.
    EXPECT_NEAR(result.size.width(), 595, 0.01);
    EXPECT_NEAR(result.size.height(), 842, 0.01);

    // Without a selection "Last" is chosen and the page number is not usable.
    auto plain = open(document, {});
    EXPECT_TRUE(plain->position->lastRadioButton->isChecked());
    EXPECT_FALSE(plain->position->pageNumInput->isEnabled());
    EXPECT_FALSE(plain->position->positionSelect->isEnabled());
}

TEST_F(InsertBlankWindowTest, SizesInEveryUnitAndOrientation)
{
    struct SizeCase {
        const char* name;
        std::function<void(ZQNPDFInsertBlankWindowController&)> choose;
        QSizeF points;
    };
    // The expected points follow A4's own ratios, 595/210 per millimetre across and 842/297 down.
    // So 8.5 inches, or 215.9 mm, gives 611.72 and not the 612 of 72 points per inch; 11 inches,
    // or 279.4 mm, gives 792.1. Likewise 10 cm gives 283.33.
    const std::vector<SizeCase> cases = {
        {"A4 portrait", [](ZQNPDFInsertBlankWindowController& w) { w.standardRadioButton->click(); }, {595, 842}},
        {"A4 landscape", [](ZQNPDFInsertBlankWindowController& w) {
             w.standardRadioButton->click();
             // Despite its name this button is the landscape choice; horizontalRadioButton is
             // portrait.
             w.verticalRadioButton->click();
         }, {842, 595}},
        {"custom in inches", [](ZQNPDFInsertBlankWindowController& w) {
             w.customizationRadioButton->click();
             // The unit list runs 0 millimetres, 1 centimetres, 2 inches. The unit is set before
             // typing, so the typed numbers are already meant in it.
             w.unitSelect->setCurrentIndex(2);
             type(w.widthInput, "8.5");
             type(w.heightInput, "11");
         }, {611.72, 792.1}},
        {"custom in centimetres", [](ZQNPDFInsertBlankWindowController& w) {
             w.customizationRadioButton->click();
             w.unitSelect->setCurrentIndex(1);
             type(w.widthInput, "10");
             type(w.heightInput, "20");
         }, {283.33, 567.0}},
    };
    const auto document = pages(2);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = open(document, {});
        c.choose(*window);
        ASSERT_TRUE(window->insertButtonClicked());
        EXPECT_NEAR(result.size.width(), c.points.width(), 0.1);
        EXPECT_NEAR(result.size.height(), c.points.height(), 0.1);
    }
}

// A German window shows and takes the decimal comma; what it inserts is the typed size.
TEST_F(InsertBlankWindowTest, AGermanWindowTakesTheDecimalComma)
{
    // Set before the sheet is built, and on top of the fixture's English locale for the length of
    // this test.
    const orlo::test::DefaultLocale german("de_DE");
    auto window = open(pages(2), {});
    window->customizationRadioButton->click();
    window->unitSelect->setCurrentIndex(1);
    // Qt sends activated() when a user picks an entry, not on setCurrentIndex(), so the test sends
    // it by hand to have the fields converted: 297 mm becomes 29,7 cm.
    emit window->unitSelect->activated(1);
    EXPECT_EQ(window->heightInput->text(), "29,7");
    window->unitSelect->setCurrentIndex(2);
    emit window->unitSelect->activated(2);
    type(window->widthInput, "8,5");
    EXPECT_EQ(window->widthInput->text(), "8,5");
    type(window->heightInput, "11");
    ASSERT_TRUE(window->insertButtonClicked());
    // The same points as 8.5 by 11 inches give in the English locale, so the comma was read as a
    // decimal sign and not dropped, which would have made it 85.
    EXPECT_NEAR(result.size.width(), 611.72, 0.1);
    EXPECT_NEAR(result.size.height(), 792.1, 0.1);
}

TEST_F(InsertBlankWindowTest, TypingUnitsAndTheOrientationKeepTheFieldsInStep)
{
    auto window = open(pages(2), {});
    window->customizationRadioButton->click();
    EXPECT_TRUE(window->widthInput->isEnabled());
    EXPECT_FALSE(window->standardSelect->isEnabled());

    // Landscape turns 210 x 297 into 297 x 210; portrait turns it back.
    window->verticalRadioButton->click();
    EXPECT_EQ(window->widthInput->text(), "297");
    EXPECT_EQ(window->heightInput->text(), "210");
    window->horizontalRadioButton->click();
    EXPECT_EQ(window->widthInput->text(), "210");

    // From mm to cm and back.
    window->unitSelect->setCurrentIndex(1);
    emit window->unitSelect->activated(1);
    EXPECT_EQ(window->widthInput->text(), "21");
    EXPECT_EQ(window->heightInput->text(), "29.7");
    window->unitSelect->setCurrentIndex(0);
    emit window->unitSelect->activated(0);
    EXPECT_EQ(window->widthInput->text(), "210");
    EXPECT_EQ(window->heightInput->text(), "297");

    // What the user types picks the orientation; letters cannot be typed.
    type(window->heightInput, "200");
    // 300 wide by 200 high is wider than tall, so landscape gets chosen; a height of 400 then
    // makes it taller than wide and brings portrait back.
    type(window->widthInput, "300");
    EXPECT_TRUE(window->verticalRadioButton->isChecked());
    type(window->heightInput, "400");
    EXPECT_TRUE(window->horizontalRadioButton->isChecked());
    type(window->widthInput, "12ab");
    EXPECT_EQ(window->widthInput->text(), "12");
}

TEST_F(InsertBlankWindowTest, ASizeItCannotUseIsRefusedWithAnAlert)
{
    auto window = open(pages(2), {});
    window->customizationRadioButton->click();
    // An empty width is no size. The sheet must raise the alert, return false and leave the
    // callback alone, yet stay usable: typing 100 into the same sheet lets the insertion through.
    window->widthInput->clear();
    EXPECT_FALSE(window->insertButtonClicked());
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "Please enter the correct size.");
    EXPECT_EQ(result.calls, 0);
    type(window->widthInput, "100");
    EXPECT_TRUE(window->insertButtonClicked());
    EXPECT_EQ(result.calls, 1);
}

TEST_F(InsertBlankWindowTest, ATurnedReferencePageMakesTheNewPageLandscape)
{
    // The media box is upright, 612 x 792, and the rotation of 90 makes the page show as 792 x
    // 612. The sheet has to go by the turned size.
    const auto path = folder.makePdfFromPages("Turned.pdf", {"%%MediaBox 0 0 612 792\n%%Rotate 90\n"});
    auto window = open(TPDFDocument::createWithURL(qs(path)), {0});
    // The A4 ratios turned round: 792 * 210 / 595 is 279.53 and 612 * 297 / 842 is 215.87.
    EXPECT_EQ(window->currentRadioButton->text(), "Current Size(279.53 x 215.87mm)");
    EXPECT_TRUE(window->verticalRadioButton->isChecked());
    ASSERT_TRUE(window->insertButtonClicked());
    EXPECT_NEAR(result.size.width(), 792, 0.1);
    EXPECT_NEAR(result.size.height(), 612, 0.1);
}

TEST(InsertBlankPage, TheOrganiserInsertsWhatTheSheetHandsBack)
{
    LetteredOrganiser o("ABC");
    // With the first page selected the sheet opens at "after page 1", so the test needn't touch
    // the position and the new page lands at index 1.
    o.view()->selectItems({0});
    o.grid->insertFromBlankAction();
    auto* sheet = qobject_cast<ZQNPDFInsertBlankWindowController*>(o.grid->lastSheet.data());
    ASSERT_TRUE(sheet);
    sheet->standardRadioButton->click();
    sheet->standardSelect->setCurrentIndex(0);  // A3
    ASSERT_TRUE(sheet->insertButtonClicked());
    // The underscore stands for a page without a letter, here the blank one.
    EXPECT_EQ(o.order(), "A_BC");
    EXPECT_NEAR(o.pageSize(1).width(), 842, 0.5);
    EXPECT_NEAR(o.pageSize(1).height(), 1191, 0.5);
    // The selection moves from the page it was on to the inserted one.
    EXPECT_EQ(o.view()->selectionIndexPaths(), std::set<int64_t>{1});
    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABC");
}

}  // namespace
