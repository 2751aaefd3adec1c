// The redaction sheets: the look of marks and their defaults, the page chooser, the last question
// before applying; and what applying does to a file, read back with poppler and qpdf.
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "security/ZQRedactConfirmWindowController.h"
#include "security/ZQRedactPropertiesWindowController.h"
#include "security/ZQRedactSelectPagesWindowController.h"

#include "DocumentTestSupport.h"
#include "support/FixtureFolder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

using Redact = TPDFRedactAnnotationExtension;

// Keys under which the look of new marks is stored. A test that writes another default has to add
// its key here, or the value stays in the store for the next test.
const QStringList kDefaultKeys{"CAnnotationRedactBorderColor", "ZQPDFAnnotationRedactFillColor",
                               "ZQPDFAnnotationRedactFontColor", "CAnnotationRedactOverlayString",
                               "ZQPDFAnnotationRedactFontSize", "ZQPDFAnnotationRedactTextAlignment"};

// Removes the keys instead of writing the built-in values back. A read then falls back to the
// built-in default, and contains() answers false, which OkWritesTheMarkAndCancelLeavesIt relies
// on.
void clearDefaults()
{
    for (const QString& key : kDefaultKeys)
        orlo::SettingsStore::standard().remove(key);
}

// Gives each test a clean set of stored defaults, a folder for its PDFs and prompts that record
// alerts. Both the settings store and the document controller are shared objects, so what SetUp
// changes there TearDown has to undo.
class RedactionSheetsTest : public ::testing::Test {
protected:
    // The defaults go first, so that a mark or sheet made in the test body starts from the
    // built-in look. The prompts have to be in place before a sheet can raise an alert.
    void SetUp() override
    {
        clearDefaults();
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
    }
    // Runs after a failed ASSERT as well, so defaults stored halfway through a test do not reach
    // the next one.
    void TearDown() override
    {
        clearDefaults();
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
    // Writes a PDF with that many pages into the test's folder and opens it. The name matters
    // where a message quotes it, as the page chooser's alert does.
    std::shared_ptr<TPDFDocument> document(int pages, const std::string& name = "pages.pdf")
    {
        return TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf(name, pages).string()));
    }
    // Makes a mark for the document without putting it on a page; a test that needs it there calls
    // addAnnotation itself. The check is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value, so after a failure the caller still gets the null pointer.
    std::shared_ptr<TPDFRedactAnnotation> mark(const std::shared_ptr<TPDFDocument>& on)
    {
        auto made = Redact::initWithPDFListViewNoteWith(on);
        EXPECT_TRUE(made);
        return made;
    }
    // Reads the flag in the component's own properties, not QWidget::isEnabled().
    static bool disabled(ComponentButton* button) { return button->properties()->isDisabled; }
    // Sets the text and then calls the change handler by hand, as an edit in the text area would.
    // The size control is expected to be enabled as soon as this returns.
    static void typeOverlay(ZQRedactPropertiesWindowController& sheet, const QString& text)
    {
        sheet.overlayTextarea->properties()->text = text;
        sheet.componentTextareaTextDidChange(sheet.overlayTextarea);
    }
    FixtureFolder folder;
    // Held here as well as by the controller, so that a test can read the recorded alerts.
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
};

}  // namespace

// A sheet without a mark edits the defaults. The test checks the built-in look, changes every
// value, presses OK, and then reads the result twice: from the stored defaults and from a mark
// made afterwards.
TEST_F(RedactionSheetsTest, DefaultsModeShowsAndStoresTheDefaultsOfNewMarks)
{
    ZQRedactPropertiesWindowController sheet;
    sheet.window();
    // The window is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // asks whether the button would appear if the window did.
    EXPECT_FALSE(sheet.makePropertiesButton->isVisibleTo(sheet.window()));
    // rgb() compares eight bits per channel and leaves alpha out, so a colour that went through
    // the store or a PDF does not fail on its colour spec or on rounding.
    EXPECT_EQ(sheet.outlineColorItem->properties()->color->rgb(), QColor(252, 31, 31).rgb());
    EXPECT_EQ(sheet.fillColorItem->properties()->color->rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(sheet.fontSizeComboSelect->properties()->text, QStringLiteral("12 pt"));
    EXPECT_EQ(sheet.fontSizeComboSelect->menuitemPropertys.size(), 21);
    // Without overlay text its size, colour and alignment are off.
    EXPECT_TRUE(sheet.fontSizeComboSelect->properties()->isDisabled);
    EXPECT_TRUE(disabled(sheet.alightCenteButton));

    // The three colours differ from each other and from the built-in ones, so a value stored under
    // the wrong key would show.
    sheet.fillColorChange(QColor(0, 0, 255));
    sheet.borderColorChange(QColor(0, 255, 0));
    sheet.fontColorChange(QColor(10, 20, 30));
    typeOverlay(sheet, QStringLiteral("REMOVED"));
    EXPECT_FALSE(sheet.fontSizeComboSelect->properties()->isDisabled);
    sheet.alightCenterButtonClicked();
    sheet.fontSizeComboSelect->selectItemAtIndex(13, true);  // "24 pt"
    int calls = 0;
    // Starts as a real object, so that the null expected below can only have come from the
    // callback.
    std::shared_ptr<TPDFRedactAnnotation> answered = std::make_shared<TPDFRedactAnnotation>();
    sheet.callback = [&](const std::shared_ptr<TPDFRedactAnnotation>& annotation) {
        ++calls;
        answered = annotation;
    };
    sheet.okButtonClicked();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answered, nullptr);
    EXPECT_EQ(Redact::defaultFillColor().rgb(), QColor(0, 0, 255).rgb());
    EXPECT_EQ(Redact::defaultOutlineColor().rgb(), QColor(0, 255, 0).rgb());
    EXPECT_EQ(Redact::defaultTextColor().rgb(), QColor(10, 20, 30).rgb());
    EXPECT_EQ(Redact::defaultOverlayText(), QStringLiteral("REMOVED"));
    EXPECT_EQ(Redact::defaultFontSize(), 24);
    // Centre is 2 here and right is 1, as the OK test below shows. That is the reverse of the PDF
    // /Q entry, where 1 is centred and 2 is right-justified, so the two must not be mixed.
    EXPECT_EQ(Redact::defaultFontAlignment(), 2);
    // A mark made afterwards takes them.
    const auto later = document(1);
    const auto made = mark(later);
    later->pageAtIndex(0)->addAnnotation(made);
    EXPECT_EQ(made->interiorColor()->rgb(), QColor(0, 0, 255).rgb());
    EXPECT_EQ(made->overlayText(), QStringLiteral("REMOVED"));
    EXPECT_EQ(made->fontSize(), 24);
}

// The button that stores a mark's look as the default is enabled only while there is something to
// store. Storing makes the look and the defaults equal again and disables it. For a white-out mark
// it stays disabled, though the change itself is still noted.
TEST_F(RedactionSheetsTest, MakePropertiesDefaultFollowsTheChangesAndNeverServesWhiteOut)
{
    const auto shown = document(1);
    ZQRedactPropertiesWindowController sheet;
    // The mark is handed over before window() is called, here and in the other tests that edit
    // one. It was made from the cleared defaults, so its look equals them.
    sheet.readactAnnotation = mark(shown);
    sheet.window();
    EXPECT_TRUE(sheet.makePropertiesButton->isVisibleTo(sheet.window()));
    // The mark's values are the defaults: nothing to store.
    EXPECT_FALSE(sheet.isChangeProperites);
    EXPECT_TRUE(disabled(sheet.makePropertiesButton));
    sheet.fillColorChange(QColor(200, 100, 0));
    EXPECT_TRUE(sheet.isChangeProperites);
    EXPECT_FALSE(disabled(sheet.makePropertiesButton));
    int calls = 0;
    sheet.callback = [&](const std::shared_ptr<TPDFRedactAnnotation>&) { ++calls; };
    // Stores the defaults without answering the callback; only OK and Cancel are expected to
    // answer.
    sheet.makePropertiesButtonClicked();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Redact::defaultFillColor().rgb(), QColor(200, 100, 0).rgb());
    EXPECT_TRUE(disabled(sheet.makePropertiesButton));

    ZQRedactPropertiesWindowController white;
    white.readactAnnotation = mark(shown);
    // The flag is a string, and it is set before the window is built.
    Redact::setIsWhiteType(*white.readactAnnotation, QStringLiteral("1"));
    white.window();
    // A second change follows the first, to see that the button does not come on later either.
    for (const QColor& colour : {QColor(1, 2, 3), QColor(4, 5, 6)}) {
        white.borderColorChange(colour);
        EXPECT_TRUE(white.isChangeProperites);
        EXPECT_TRUE(disabled(white.makePropertiesButton));
    }
}

// OK writes the sheet's values into the mark it was given and Cancel writes nothing, yet both
// answer the callback. The font size is also tried at its limits, both as found on the mark and as
// typed.
TEST_F(RedactionSheetsTest, OkWritesTheMarkAndCancelLeavesIt)
{
    const auto shown = document(1);
    const auto edited = mark(shown);
    // Above the largest size the sheet offers: 300 is shown as 288.
    edited->setFontSize(300);
    edited->setOverlayText(QStringLiteral("x"));
    ZQRedactPropertiesWindowController sheet;
    sheet.readactAnnotation = edited;
    sheet.window();
    EXPECT_EQ(sheet.fontSizeComboSelect->properties()->text, QStringLiteral("288 pt"));
    // One typed size: the text without its unit, what the control then shows, and what
    // fontSizeValue() returns.
    struct Typed {
        const char* text;
        const char* shown;
        int size;
    };
    // 500 is cut to 288, and an empty text counts as 0 instead of keeping the former size. 36
    // comes last because the size left in the sheet is the one OK writes and the test reads back
    // from the mark.
    for (const Typed& typed : {Typed{"500", "288 pt", 288}, Typed{"", "0 pt", 0}, Typed{"36", "36 pt", 36}}) {
        sheet.componentSelectTextDidEndEditingRemoveUnit(sheet.fontSizeComboSelect, QString::fromLatin1(typed.text));
        EXPECT_EQ(sheet.fontSizeComboSelect->properties()->text, QString::fromLatin1(typed.shown)) << typed.text;
        EXPECT_EQ(sheet.fontSizeValue(), typed.size) << typed.text;
    }
    sheet.alightRightButtonClicked();
    sheet.borderColorChange(QColor(9, 9, 9));
    typeOverlay(sheet, QStringLiteral("gone"));
    int calls = 0;
    sheet.callback = [&](const std::shared_ptr<TPDFRedactAnnotation>& annotation) {
        ++calls;
        // Compares pointers: the callback gets the very mark that was handed in, not a copy.
        EXPECT_EQ(annotation, edited);
    };
    sheet.okButtonClicked();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edited->fontSize(), 36);
    EXPECT_EQ(edited->alignment(), 1);
    EXPECT_EQ(edited->borderColor()->rgb(), QColor(9, 9, 9).rgb());
    EXPECT_EQ(edited->overlayText(), QStringLiteral("gone"));
    // OK on a mark stores no default.
    EXPECT_FALSE(orlo::SettingsStore::standard().contains(QStringLiteral("ZQPDFAnnotationRedactFontSize")));

    ZQRedactPropertiesWindowController cancelled;
    cancelled.readactAnnotation = edited;
    cancelled.window();
    cancelled.borderColorChange(QColor(200, 0, 0));
    cancelled.callback = [&](const std::shared_ptr<TPDFRedactAnnotation>&) { ++calls; };
    cancelled.cancelButtonClicked();
    // One call from OK and one from Cancel. The border below is still the one OK wrote.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(edited->borderColor()->rgb(), QColor(9, 9, 9).rgb());
}

// Each case opens a new sheet on a document of the given length, chooses pages and presses OK. An
// accepted choice reaches the callback without an alert; a refused one raises exactly one alert
// and leaves the callback uncalled.
TEST_F(RedactionSheetsTest, PageChooserAcceptsAndRefusesRanges)
{
    struct Case {
        int pages;
        const char* radio;  // "all", "odd", "even" or the custom text
        // The pages the callback should get, counted from 1. An empty list means that the choice
        // is refused.
        QList<int64_t> expected;
    };
    // Order is kept as typed, so "10,1-2" gives 10, 1, 2. A range has to rise, which refuses "3-3"
    // as well as "5-3", and a page may occur once, so "1-3,2" fails on its second 2. The number
    // with twenty nines does not fit in 64 bits and has to be refused, not wrapped into range.
    // Even pages of a one-page document are an empty choice and are refused too.
    const Case cases[] = {
        {10, "all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {5, "odd", {1, 3, 5}},
        {5, "even", {2, 4}},
        {1, "odd", {1}},
        {1, "even", {}},
        {10, "1,3-5,10", {1, 3, 4, 5, 10}},
        {10, "10,1-2", {10, 1, 2}},
        {10, "5-3", {}},
        {10, "3-3", {}},
        {10, "0", {}},
        {10, "11", {}},
        {10, "99999999999999999999", {}},
        {10, "1,1", {}},
        {10, "1-3,2", {}},
        {10, "1,,2", {}},
        {10, "-3", {}},
        {10, "3-", {}},
        {10, "1-2-3", {}},
        {10, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " of " + std::to_string(c.pages));
        ZQRedactSelectPagesWindowController sheet;
        sheet.pdfDocument = document(c.pages, "range" + std::to_string(c.pages) + ".pdf");
        sheet.window();
        EXPECT_EQ(sheet.pagesLabel->text(), QStringLiteral("/%1").arg(c.pages));
        // An optional, since an uncalled callback and an empty answer mean different things:
        // refused and cancelled.
        std::optional<QList<int64_t>> answered;
        sheet.callback = [&](const QList<int64_t>& pages) { answered = pages; };
        const std::string radio = c.radio;
        // For "all" nothing is clicked, so those cases also check that a new sheet starts on all
        // pages.
        if (radio == "odd") {
            sheet.radioSelectedAction(sheet.oddPageRadiobox);
        } else if (radio == "even") {
            sheet.radioSelectedAction(sheet.evenPageRadiobox);
        } else if (radio != "all") {
            sheet.radioSelectedAction(sheet.customPageRadiobox);
            EXPECT_FALSE(sheet.customPageInput->properties()->isDisabled);
            sheet.customPageInput->properties()->text = QString::fromLatin1(c.radio);
        }
        // The prompts live through the whole loop, so the alerts are counted from here.
        const qsizetype alertsBefore = prompts->alerts.size();
        sheet.buttonAction(sheet.okButton);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(answered);
            // Has to stop the test on failure, because last() below needs a list that is not
            // empty.
            ASSERT_EQ(prompts->alerts.size(), alertsBefore + 1);
            // The message names the file.
            EXPECT_EQ(prompts->alerts.last().message,
                      QStringLiteral("range%1.pdf Invalid page range or the page number is out of range. Please try again.")
                          .arg(c.pages));
        } else {
            ASSERT_TRUE(answered);
            EXPECT_EQ(*answered, c.expected);
            EXPECT_EQ(prompts->alerts.size(), alertsBefore);
        }
    }
    // Cancel answers no pages; a language change puts the sheet back on all pages.
    ZQRedactSelectPagesWindowController sheet;
    sheet.pdfDocument = document(3);
    sheet.window();
    sheet.radioSelectedAction(sheet.customPageRadiobox);
    sheet.customPageInput->properties()->text = QStringLiteral("2");
    sheet.updateUILanguage();
    EXPECT_EQ(sheet.allPageRadiobox->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_TRUE(sheet.customPageInput->properties()->text.isEmpty());
    EXPECT_TRUE(sheet.customPageInput->properties()->isDisabled);
    std::optional<QList<int64_t>> answered;
    sheet.callback = [&](const QList<int64_t>& pages) { answered = pages; };
    sheet.buttonAction(sheet.cancelButton);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answered->isEmpty());
}

// The kind is set before the window is built and decides the title and subtitle; the warning and
// the buttons are the same for all four kinds. The clicks then check which answer each button
// reports.
TEST_F(RedactionSheetsTest, ConfirmationNamesItsKindAndReportsTheAnswer)
{
    struct Case {
        ZQRedactConfirmType type;
        const char* title;
        const char* subtitle;
    };
    for (const Case& c : {Case{ZQRedactConfirmType::redactOne, "Apply Redactions", "Use blank blocks to remove selected sensitive content."},
                          Case{ZQRedactConfirmType::redactAll, "Apply Redactions", "Use blank blocks to remove selected sensitive content."},
                          Case{ZQRedactConfirmType::eraserOne, "Apply Erase", "Replace selected sensitive content with color blocks."},
                          Case{ZQRedactConfirmType::eraserAll, "Apply Erase", "Replace selected sensitive content with color blocks."}}) {
        ZQRedactConfirmWindowController confirm;
        confirm.myType = c.type;
        confirm.window();
        EXPECT_EQ(confirm.titleLabel->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(confirm.subTitleLabel->text(), QString::fromLatin1(c.subtitle));
        // Nothing marked is enciphered: the warning speaks of what the marks cover.
        EXPECT_EQ(confirm.despLabel->text(), QStringLiteral("This action will permanently delete the marked content from "
                                                            "this document, and you will not be able to retrieve it."));
        // Shown as it reads: the "&" is no shortcut mark.
        EXPECT_EQ(confirm.funcButton->text(), QStringLiteral("Apply && Save as"));
        EXPECT_EQ(confirm.cancelButton->text(), QStringLiteral("Cancel"));
        QList<int> answers;
        // Without a callback the buttons do nothing.
        confirm.funcButton->click();
        confirm.itemClick = [&](int answer) { answers << answer; };
        confirm.funcButton->click();
        confirm.cancelButton->click();
        // Only the clicks made after the callback was set are listed, in click order.
        EXPECT_EQ(answers, (QList<int>{ZQRedactConfirmWindowController::kApply, ZQRedactConfirmWindowController::kCancel}));
        EXPECT_TRUE(confirm.window()->isHidden());
    }
}

// The window answers the keyboard: Return with the focused button (apply unless the user moved to
// Cancel), Escape cancels; other keys answer nothing.
TEST_F(RedactionSheetsTest, ConfirmationAnswersReturnAndEscape)
{
    // One key press, whether Cancel has the focus, and the answers expected from it; an empty list
    // means that the key is ignored.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool focusCancel;
        QList<int> answers;
    };
    const int apply = ZQRedactConfirmWindowController::kApply;
    const int cancel = ZQRedactConfirmWindowController::kCancel;
    // Qt reports the keypad's Enter with KeypadModifier, so that modifier must not count as one
    // the user held down, while Ctrl must.
    for (const Case& c : {Case{"Return", Qt::Key_Return, Qt::NoModifier, false, {apply}},
                          Case{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, {apply}},
                          Case{"Escape", Qt::Key_Escape, Qt::NoModifier, false, {cancel}},
                          Case{"Return on Cancel", Qt::Key_Return, Qt::NoModifier, true, {cancel}},
                          Case{"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, {}},
                          Case{"a letter", Qt::Key_A, Qt::NoModifier, false, {}}}) {
        SCOPED_TRACE(c.name);
        ZQRedactConfirmWindowController confirm;
        QList<int> answers;
        confirm.itemClick = [&](int answer) { answers << answer; };
        QWidget* window = confirm.window();
        window->show();
        if (c.focusCancel)
            confirm.cancelButton->setFocus();
        // keyClick sends the event straight to the widget it is given. The focused child gets it,
        // as with a real key press, or the window itself if no child has the focus.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(answers, c.answers);
        window->hide();
    }
}

// A mark made with the stored look over a word: once applied and saved, poppler finds the word no
// more, the rest of the page stays, and qpdf accepts the file.
TEST_F(RedactionSheetsTest, AppliedMarkRemovesTheTextUnderIt)
{
    // The two lines of text have their baselines at 200 and 100 on a page 300 high, far enough
    // apart for one mark to cover only the first.
    const std::filesystem::path source = folder.makePdfFromPages(
        "secret.pdf", {"%%MediaBox 0 0 400 300\n%%Font F1 Helvetica\n"
                       "BT /F1 14 Tf 40 200 Td (SECRETWORD) Tj ET\nBT /F1 14 Tf 40 100 Td (KEEPTHIS) Tj ET\n"});
    const auto shown = TPDFDocument::createWithURL(QString::fromStdString(source.string()));
    ASSERT_TRUE(shown);
    // Stored before the mark is made, since a mark takes its look from the defaults at that time.
    setUserDefaultsColor(QColor(0, 0, 0), QStringLiteral("ZQPDFAnnotationRedactFillColor"));
    const auto covering = mark(shown);
    // Covers x 30 to 230 and y 190 to 220 in page coordinates with y going up. That takes in the
    // word at 40, 200 and stays clear of the one at y 100.
    covering->setBounds(QRectF(30, 190, 200, 30));
    const std::shared_ptr<TPDFPage> page = shown->pageAtIndex(0);
    ASSERT_TRUE(page);
    page->addAnnotation(covering);
    EXPECT_FALSE(shown->applyRedactions().empty());
    const std::string out = folder.file("redacted.pdf").string();
    // Written under a new name, so the tools below read the saved result and not the source.
    ASSERT_TRUE(shown->writeToURL(QString::fromStdString(out)));
    // The "-" makes pdftotext write to its standard output, which runTool returns.
    const std::string text = runTool({"pdftotext", out, "-"}).output;
    EXPECT_EQ(text.find("SECRETWORD"), std::string::npos) << text;
    EXPECT_NE(text.find("KEEPTHIS"), std::string::npos) << text;
    // qpdf exits with 0 only if it has neither errors nor warnings.
    const auto check = runTool({"qpdf", "--check", out});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}
