// The booklet, several-pages and poster settings panels on their own: the choices they start
// with, a refresh on a theme or language change that keeps every choice and tells nothing,
// the radios kept exclusive, the poster's tabs, and the unit labels that follow their fields.
#include "AppearanceTestSupport.h"
#include "platform/NotificationCenter.h"
#include "print/ZQPrintEditPanels.h"

#include "theme/ComponentLibrary.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the text a select displays at the moment. A text that was never set reads as an empty
// string, so a comparison fails with a readable message where an unchecked value() would throw.
QString shown(const ComponentSelect* select)
{
    return select->properties()->text.value_or(QString());
}

// Every report a panel makes, counted.
struct Reports {
    // The spies connect here, so only what the panel emits from now on is counted. Make a Reports
    // after the set-up steps of a test if those must stay out of the totals.
    explicit Reports(ZQPrintEditPanel* panel)
        : marks(panel, &ZQPrintEditPanel::checkBoxUpdated), selects(panel, &ZQPrintEditPanel::selectUpdated),
          selectEdits(panel, &ZQPrintEditPanel::selectEndedEditing), inputs(panel, &ZQPrintEditPanel::inputEndedEditing),
          numbers(panel, &ZQPrintEditPanel::inputNumberEndedEditing), pages(panel, &ZQPrintEditPanel::paginationChanged),
          buttons(panel, &ZQPrintEditPanel::buttonClicked)
    {
    }
    // Zero means that none of the seven watched signals fired. The refresh test relies on this
    // sum, so a signal added to the panel must get a spy and a term here, or its reports go
    // unnoticed.
    qsizetype total() const
    {
        return marks.size() + selects.size() + selectEdits.size() + inputs.size() + numbers.size() + pages.size() +
               buttons.size();
    }
    // Each recorded entry is the argument list of one emission, so marks[1][0] is the first
    // argument of the second report.
    QSignalSpy marks, selects, selectEdits, inputs, numbers, pages, buttons;
};

// A fresh set of the three panels, held by value. Each test that declares one starts from the
// defaults and leaves no choice behind for the next test.
struct Panels {
    BookletPrintEditView booklet;
    ZQPDFMultiPrintView multiple;
    PosterPrintEditView poster;
};

// Reads the panels right after construction, before any refresh or input, so the defaults must
// come from the constructors themselves.
TEST(PrintEditPanelsTest, NewPanelsShowTheirDefaults)
{
    Panels p;
    struct Choice {
        ComponentSelect* select;
        const char* text;
    };
    // The expected texts are what the user reads, not indexes, so a reordered list with the wrong
    // entry preselected is caught too. The unit defaults differ between panels: cm for several
    // pages per sheet, mm for the booklet and the poster.
    const Choice choices[] = {
        {p.booklet.bookletSubsetSelect, "Both sides"}, {p.booklet.bindingSelect, "Left"},
        {p.booklet.psUnitSelect, "mm"}, {p.booklet.psPageSizeSelect, "A4"},
        {p.booklet.pageRangeSelect, "All Pages"}, {p.booklet.commentsSelect, "Document and Markups"},
        {p.multiple.pagePerSelect, "Custom"}, {p.multiple.pageOrderSelect, "Horizontal"},
        {p.multiple.psUnitSelect, "cm"}, {p.multiple.psPageSizeSelect, "A4"},
        {p.multiple.pageRangeSelect, "All Pages"}, {p.multiple.commentsSelect, "Document and Markups"},
        {p.poster.psUnitSelect, "mm"}, {p.poster.commentsSelect, "Document"},
        {p.poster.pageRangeSelect, "All Pages"}, {p.poster.pageSizeSelect, "A4"},
        {p.poster.splitPageSizeSelect, "Actual Size"}, {p.poster.splitSelect, "Custom"},
    };
    for (const Choice& c : choices)
        EXPECT_EQ(shown(c.select), QString::fromUtf8(c.text));
    // The split size list has one entry more than the booklet's size list. The refresh test below
    // picks indexes 14 and 15, the last valid ones of these two lists, so it depends on both
    // counts.
    EXPECT_EQ(p.booklet.psPageSizeSelect->menuitemPropertys.size(), 15);
    EXPECT_EQ(p.poster.splitPageSizeSelect->menuitemPropertys.size(), 16);

    struct Field {
        ComponentInput* input;
        const char* text;
        bool editable;
        // The characters the field accepts, or null where no filter may be set.
        const char* characters;
    };
    // The page grid counts leave out the dot, so they take whole numbers only, while the sheet and
    // size fields accept one. The width and height fields start empty and not editable.
    const Field fields[] = {
        {p.booklet.sheetFromInput, "1", true, "0123456789."},      {p.booklet.sheetToInput, "1", true, "0123456789."},
        {p.booklet.psPageSizeWidthInput, "", false, "0123456789."}, {p.multiple.pagePerLineInput, "2", true, "0123456789"},
        {p.multiple.pagePerColumnInput, "2", true, "0123456789"},   {p.multiple.psPageSizeHeightInput, "", false, "0123456789."},
        {p.poster.splitLineCountInput, "2", true, nullptr},        {p.poster.pageSizeWidthInput, "", false, "0123456789."},
    };
    for (const Field& f : fields) {
        // Names the row by its default text in failure messages; several rows share the text "2"
        // or an empty one, so the compared values are needed to tell them apart.
        SCOPED_TRACE(f.text);
        EXPECT_EQ(f.input->properties()->text, QString::fromUtf8(f.text));
        EXPECT_EQ(f.input->properties()->creatable, f.editable);
        // Compares optionals, so a null entry demands that the filter is unset. A filter set to an
        // empty string would not match it.
        EXPECT_EQ(f.input->properties()->regexString,
                  f.characters ? std::optional<QString>(QString::fromLatin1(f.characters)) : std::nullopt);
    }
    // The page range accepts typed text as well as its menu entries: digits, commas and dashes are
    // enough for something like 1,3-5.
    EXPECT_EQ(p.booklet.pageRangeSelect->properties()->regexString, std::optional<QString>("0123456789,-"));

    struct Number {
        ComponentInputNumber* input;
        const char* text;
        int maximum;
        inputNumberValueType type;
    };
    // The maximum and the value type go together per field: lengths are decimals up to 10000, the
    // tile scale and the overlap are integers up to 400 and 50. All of them share the minimum of 0
    // checked in the loop.
    const Number numbers[] = {
        {p.booklet.marginInputNumber, "0", 10000, inputNumberValueType::decimal},
        {p.multiple.psMarginTopInput, "1", 10000, inputNumberValueType::decimal},
        {p.multiple.psColumnSpacingInput, "1", 10000, inputNumberValueType::decimal},
        {p.poster.tileScaleInput, "100", 400, inputNumberValueType::integer},
        {p.poster.overlapInput, "0", 50, inputNumberValueType::integer},
    };
    for (const Number& n : numbers) {
        EXPECT_EQ(n.input->properties()->text, QString::fromLatin1(n.text));
        EXPECT_EQ(n.input->properties()->minSize, 0);
        EXPECT_EQ(n.input->properties()->maxSize, n.maximum);
        EXPECT_EQ(n.input->properties()->valueType, n.type);
    }

    struct Mark {
        ComponentMarkView* mark;
        bool on;
    };
    // Of each radio pair, exactly one may start on, and here it is the portrait one.
    const Mark marks[] = {
        {p.booklet.autoRotateCheckbox, false}, {p.booklet.reversePageCheckbox, false},
        {p.multiple.portraitRadio, true},      {p.multiple.landscapeRadio, false},
        {p.multiple.printPageBorderBox, false}, {p.poster.orientationPortaitRadio, true},
        {p.poster.orientationLandscapeRadio, false}, {p.poster.cutMarksBox, false},
    };
    for (const Mark& m : marks)
        EXPECT_EQ(ZQPrintEditPanel::isOn(m.mark), m.on) << m.mark->properties()->text.value_or(QString()).toStdString();

    // The list is spelled with the base type because the three addresses have different types,
    // from which a plain braced list could not deduce one element type.
    for (ZQPrintEditPanel* panel : std::initializer_list<ZQPrintEditPanel*>{&p.booklet, &p.multiple, &p.poster}) {
        // Character 27 is Escape and 13 is Return, so these keys cancel and print in all three
        // panels.
        EXPECT_EQ(panel->cancelButton->keyEquivalent(), QString(QChar(27)));
        EXPECT_EQ(panel->printButton->keyEquivalent(), QString(QChar(13)));
        EXPECT_EQ(panel->cancelButton->properties()->type, componentButtonType::default_);
        EXPECT_EQ(panel->printButton->properties()->type, componentButtonType::primary);
        EXPECT_FALSE(panel->paginationView->properties()->doubleArrow_show);
    }
    EXPECT_EQ(p.booklet.titleLabel->text(), QStringLiteral("Print Booklet"));
    EXPECT_EQ(p.multiple.titleLabel->text(), QStringLiteral("Print Multiple"));
    EXPECT_EQ(p.poster.titleLabel->text(), QStringLiteral("Print Poster"));
    EXPECT_EQ(p.booklet.marginLabel->text(), QStringLiteral("Margin:"));
}

// A theme or language change refills every select in place, keeps what the user chose, and
// brings the texts back; the owner hears nothing of it.
TEST(PrintEditPanelsTest, ARefreshKeepsEveryChoiceAndTellsNothing)
{
    Panels p;
    ComponentSelect* picked[] = {p.booklet.bindingSelect, p.booklet.psPageSizeSelect, p.booklet.pageRangeSelect,
                                 p.multiple.pagePerSelect, p.multiple.pageOrderSelect, p.multiple.commentsSelect,
                                 p.poster.splitPageSizeSelect, p.poster.psUnitSelect};
    // Paired with picked by position: 3 goes to the binding select, 14 to the booklet's page size,
    // and the closing 2 to the poster's unit select, which is why its labels must read inch at the
    // end. The two arrays must keep the same length and order.
    const int indexes[] = {3, 14, 1, 3, 3, 0, 15, 2};
    ComponentMarkView* turned[] = {p.booklet.autoRotateCheckbox, p.multiple.printPageBorderBox, p.poster.labelsBox};
    // The second argument is false here and true in the tests that expect a report. The spies do
    // not exist yet in any case, so this step cannot reach the totals.
    for (size_t i = 0; i < std::size(picked); ++i)
        picked[i]->selectItemAtIndex(indexes[i], false);
    for (ComponentMarkView* mark : turned)
        ZQPrintEditPanel::setOn(mark, true);
    p.multiple.checkboxAction(p.multiple.landscapeRadio);
    // What is set from here on falls into two kinds. The margin and the size value belong to the
    // user's choices and must survive the refresh; the two "stale" texts are fixed captions and
    // must be overwritten by it, which proves that a refresh really took place.
    p.booklet.marginInputNumber->properties()->text = QStringLiteral("12.5");
    p.booklet.sizeValueLabel->setText(QStringLiteral("210 x 297 mm"));
    p.booklet.bindingLabel->setText(QStringLiteral("stale"));
    p.poster.tileTabProperty->title = QStringLiteral("stale");

    // Made only now, so the choices above are not counted.
    Reports booklet(&p.booklet), multiple(&p.multiple), poster(&p.poster);
    // The panels go through a switch to the dark theme, a language notice and a switch back to the
    // light one. Running the event loop in between lets queued work happen before the reports are
    // counted.
    appearancetest::showAppearance(true);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    QCoreApplication::processEvents();
    appearancetest::showAppearance(false);
    EXPECT_EQ(booklet.total() + multiple.total() + poster.total(), 0);

    // The index and the displayed text are checked separately, because a refilled list could keep
    // one and lose the other. The expected text comes from the refilled menu itself, so the check
    // holds in whatever language the entries are.
    for (size_t i = 0; i < std::size(picked); ++i) {
        EXPECT_EQ(picked[i]->indexOfSelect(), indexes[i]) << i;
        EXPECT_EQ(shown(picked[i]), picked[i]->menuitemPropertys.at(indexes[i])->text) << i;
    }
    for (ComponentMarkView* mark : turned)
        EXPECT_TRUE(ZQPrintEditPanel::isOn(mark));
    EXPECT_TRUE(ZQPrintEditPanel::isOn(p.multiple.landscapeRadio));
    EXPECT_FALSE(ZQPrintEditPanel::isOn(p.multiple.portraitRadio));
    EXPECT_EQ(p.booklet.marginInputNumber->properties()->text, QStringLiteral("12.5"));
    EXPECT_EQ(p.booklet.sizeValueLabel->text(), QStringLiteral("210 x 297 mm"));
    EXPECT_EQ(p.booklet.bindingLabel->text(), QStringLiteral("Binding:"));
    EXPECT_EQ(p.poster.tileTabProperty->title, std::optional<QString>("Tile"));
    // The poster's unit labels show the unit chosen.
    EXPECT_EQ(p.poster.overlapUnitLabel->text(), QStringLiteral("inch"));
}

// Both themes are shown in turn, dark first, so a label coloured only once at construction fails
// in at least one of them if the two colours differ.
TEST(PrintEditPanelsTest, LabelsTakeTheThemeColours)
{
    Panels p;
    // Looks the colour up on each call and stores nothing, so the expected value follows the theme
    // shown at that moment.
    const auto token = [](const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); };
    for (bool dark : {true, false}) {
        appearancetest::showAppearance(dark);
        EXPECT_EQ(p.booklet.titleLabel->palette().color(QPalette::WindowText), token("colorText/1"));
        EXPECT_EQ(p.multiple.pageSettingsLabel->palette().color(QPalette::WindowText), token("colorText/2"));
        EXPECT_EQ(p.multiple.orientationLabel->palette().color(QPalette::WindowText), token("comp-form/colorText-label"));
        EXPECT_EQ(p.poster.tileScaleLabel->palette().color(QPalette::WindowText),
                  token("comp-field/colorText-filled-nor"));
        EXPECT_EQ(p.booklet.palette().color(QPalette::Window), token("colorBg/popup"));
    }
}

// Every control reports with itself; a radio turns its partner off first, and one already on
// stays on and still reports.
TEST(PrintEditPanelsTest, ControlsReportThemselvesAndRadiosStayExclusive)
{
    Panels p;
    Reports multiple(&p.multiple);
    // The same radio is pressed twice. The first press takes over from portrait; the second finds
    // it already on, must not turn it off, and still reports, which gives the two marks counted
    // below.
    p.multiple.checkboxAction(p.multiple.landscapeRadio);
    EXPECT_TRUE(ZQPrintEditPanel::isOn(p.multiple.landscapeRadio));
    EXPECT_FALSE(ZQPrintEditPanel::isOn(p.multiple.portraitRadio));
    p.multiple.checkboxAction(p.multiple.landscapeRadio);
    EXPECT_TRUE(ZQPrintEditPanel::isOn(p.multiple.landscapeRadio));
    // A fatal check, because the next line reads the second entry.
    ASSERT_EQ(multiple.marks.size(), 2);
    EXPECT_EQ(multiple.marks[1][0].value<ComponentMarkView*>(), p.multiple.landscapeRadio);
    // Goes away from the default and back, so each radio of the poster pair is turned off by its
    // partner once.
    p.poster.checkboxAction(p.poster.orientationLandscapeRadio);
    p.poster.checkboxAction(p.poster.orientationPortaitRadio);
    EXPECT_TRUE(ZQPrintEditPanel::isOn(p.poster.orientationPortaitRadio));
    EXPECT_FALSE(ZQPrintEditPanel::isOn(p.poster.orientationLandscapeRadio));

    Reports booklet(&p.booklet);
    // Stepping up, stepping down and finishing an edit all arrive through the same signal, hence
    // the count of three.
    p.booklet.componentInputNumberDidIncrease(p.booklet.marginInputNumber);
    p.booklet.componentInputNumberDidDecrease(p.booklet.marginInputNumber);
    p.booklet.componentInputNumberDidFinishEditing(p.booklet.marginInputNumber);
    EXPECT_EQ(booklet.numbers.size(), 3);
    // With true as second argument a selection made in code reports like one made by the user, and
    // it does so exactly once.
    p.booklet.bindingSelect->selectItemAtIndex(2, true);
    ASSERT_EQ(booklet.selects.size(), 1);
    EXPECT_EQ(booklet.selects[0][0].value<ComponentSelect*>(), p.booklet.bindingSelect);
    p.booklet.componentInputDidEndEditing(p.booklet.sheetToInput);
    EXPECT_EQ(booklet.inputs[0][0].value<ComponentInput*>(), p.booklet.sheetToInput);
    p.booklet.buttonAction(p.booklet.printButton);
    EXPECT_EQ(booklet.buttons[0][0].value<ComponentButton*>(), p.booklet.printButton);
    p.booklet.componentPaginationDidValueChangedWithPagination(p.booklet.paginationView);
    EXPECT_EQ(booklet.pages.size(), 1);
    // A check box only reports; it turns nothing else.
    p.booklet.checkboxAction(p.booklet.reversePageCheckbox);
    EXPECT_FALSE(ZQPrintEditPanel::isOn(p.booklet.autoRotateCheckbox));
    // The radios pressed earlier belong to other panels, so this spy has seen only the one check
    // box.
    EXPECT_EQ(booklet.marks.size(), 1);
}

TEST(PrintEditPanelsTest, PosterTabsShowTheirGroupsAndTheUnitFollows)
{
    PosterPrintEditView panel;
    EXPECT_FALSE(panel.isSplit());
    EXPECT_FALSE(panel.tileInfoView->isHidden());
    EXPECT_TRUE(panel.splitBox->isHidden());
    // Connected after the first checks, so only the three selections below are counted.
    QSignalSpy tabs(&panel, &PosterPrintEditView::tabUpdated);
    // Split is chosen twice in a row, then tile. The repeat must leave the same groups showing and
    // must not act as a toggle.
    for (const bool split : {true, true, false}) {
        panel.componentTabsDidSelected(panel.headerTabs, split ? panel.splitTabProperty : panel.tileTabProperty);
        EXPECT_EQ(panel.isSplit(), split);
        EXPECT_EQ(panel.tileInfoView->isHidden(), split);
        EXPECT_EQ(panel.pageSizeView->isHidden(), split);
        EXPECT_EQ(panel.splitBox->isHidden(), !split);
        EXPECT_EQ(panel.splitPageSizeView->isHidden(), !split);
    }
    EXPECT_EQ(tabs.size(), 3) << "the tab already chosen reports too";

    struct Case {
        int index;
        const char* unit;
    };
    // The select starts on mm, which is index 1, so the order 2, 0, 1 makes each step a real
    // change of unit.
    for (const Case c : {Case{2, "inch"}, Case{0, "cm"}, Case{1, "mm"}}) {
        // A value other than zero is put back before each change, since the check for "0" below
        // would otherwise pass without any reset having happened.
        panel.overlapInput->properties()->text = QStringLiteral("7");
        panel.psUnitSelect->selectItemAtIndex(c.index, true);
        for (QLabel* label : {panel.overlapUnitLabel, panel.pageSizeUnitLabel, panel.splitPageSizeUnitLabel})
            EXPECT_EQ(label->text(), QString::fromLatin1(c.unit));
        EXPECT_EQ(panel.overlapInput->properties()->text, QStringLiteral("0"));
    }
}

// The size unit label greys with its disabled width field, one turn of the event loop later.
TEST(PrintEditPanelsTest, TheSizeUnitLabelFollowsItsWidthField)
{
    // Fixes the theme first, because the colours compared below are looked up live.
    appearancetest::showAppearance(false);
    BookletPrintEditView panel;
    const auto colour = [&] { return panel.psPageSizeUnitLabel->palette().color(QPalette::WindowText); };
    const auto token = [](const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); };
    // If both tokens had the same colour, none of the later comparisons could tell an enabled
    // label from a disabled one, so the test stops here in that case.
    ASSERT_NE(token("comp-form/colorText-label-dis"), token("comp-field/colorText-filled-nor"));
    QCoreApplication::processEvents();
    EXPECT_EQ(colour(), token("comp-field/colorText-filled-nor"));
    // The field is disabled through its properties, and a selection on an unrelated control
    // follows. The label must still have its old colour right after that and take the disabled one
    // only once the event loop has run. The way back does the same through configUI().
    panel.psPageSizeWidthInput->properties()->isDisabled = true;
    panel.bindingSelect->selectItemAtIndex(1, true);
    EXPECT_EQ(colour(), token("comp-field/colorText-filled-nor")) << "not before the next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(colour(), token("comp-form/colorText-label-dis"));
    panel.psPageSizeWidthInput->properties()->isDisabled = false;
    panel.configUI();
    QCoreApplication::processEvents();
    EXPECT_EQ(colour(), token("comp-field/colorText-filled-nor"));
}

}  // namespace
