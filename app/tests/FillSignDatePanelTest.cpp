/*
 * Tests the property panel for date marks in fill and sign, and how the right-hand side host
 * chooses between it and the panel for tick marks. The panel takes its values from the marks
 * selected in the PDF view, or from stored defaults when nothing is selected. A choice made in it
 * is written to the selected marks and to the defaults, after which the tests compare marks, store
 * and displayed text. Marks that disagree show a dash or no pressed button. The clock and the
 * stored keys are shared by the whole process, so the fixture sets and clears them around each
 * test.
 */
#include "FillSignTestSupport.h"
#include "PanelTestSupport.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "controls/ComponentCheckBox.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "fillsign/FillDateController.h"
#include "fillsign/FillTickController.h"
#include "fonts/TPDFFont.h"
#include "page/TPDFPage.h"
#include "document/ZQPropertyPanels.h"
#include "platform/SettingsStore.h"
#include "toolbar/ZQRightSideController.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Mark = CSelfSignAnnotationFreeText;
using paneltest::menuItem;

constexpr auto N = ComponentState::normal;
constexpr auto P = ComponentState::pressed;
// The text and fill colour rows store their swatches under separate keys, so changing one row must
// leave the other alone.
const QString kTextPalette = "ZQ_SelfSign_Date_ColorsKey";
const QString kFillPalette = "ZQ_SelfSign_Date_Fill_ColorsKey";

// The styles a family offers: the kit's, or "Regular" alone.
QStringList stylesOf(const QString& family)
{
    const QStringList styles = TPDFFont::fontNamesForFamilyName(family);
    // Callers take the first style of the list, so it must not be empty.
    return styles.isEmpty() ? QStringList{"Regular"} : styles;
}

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// Supplies an open document, a view and a panel tied to that view. Tests call the panel's handlers
// directly, mostly without mouse or keyboard input.
class FillSignDatePanel : public ::testing::Test, public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        clear();
        // A fixed time makes every date text predictable: pattern 22 gives "26-03-05", and with
        // the time "26-03-05 14:07:09".
        Mark::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); });
        // The kit lists the installed fonts once the engine has opened a document.
        open();
        panel = std::make_unique<FillDateController>();
        panel->pdfView = &view;
    }
    void TearDown() override
    {
        // The clock belongs to the class and not to a single mark, so a fixed one would stay in
        // force for later tests.
        Mark::setClock(nullptr);
        clear();
    }
    static void clear() { annotest::clearKeys(fillsigntest::dateKeys() + QStringList{kTextPalette, kFillPalette}); }

    // The format and time flag are set explicitly, so a mark does not depend on the defaults that
    // an earlier step stored.
    std::shared_ptr<Mark> date(int64_t index = 0, bool time = false)
    {
        auto m = Mark::initPDFListViewNoteWithDocument(document, 207, QString(), QRectF(60, 600, 140, 24));
        m->setDateFormatIndex(index);
        m->setIncludeTime(time);
        document->pageAtIndex(0)->addAnnotation(m);
        return m;
    }
    // The panel reads the selection when it reloads, so the reload has to come after the selection
    // is changed.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }
    bool timeChecked() const
    {
        return panel->typeShowTimeCheckBox->properties()->checkboxType == componentCheckboxType::selected;
    }
    // Button states in the order shown, which is left, centre, right. The stored values run
    // differently: 0 is left, 1 is right and 2 is centre. A value of 1 therefore presses the third
    // button.
    std::vector<ComponentState> alignments() const
    {
        std::vector<ComponentState> s;
        for (const auto& record : panel->fontAlignmentGroup->csPropertyArr)
            s.push_back(record->state);
        return s;
    }
    // The custom colour swatch is not among the group's items and has to be checked separately.
    static bool anySwatchChosen(ComponentCColorGroup* group)
    {
        for (ComponentCColorItem* item : group->items())
            if (item->properties()->state == P)
                return true;
        return group->customColorItem->properties()->state == P;
    }

    // Points to the view in the base fixture. Members are destroyed before base classes, so the
    // panel goes first.
    std::unique_ptr<FillDateController> panel;
};

}  // namespace

TEST_F(FillSignDatePanel, TheFormatListIsTodayInEveryPattern)
{
    const MenuItems& items = panel->typeSelect->menuitemPropertys;
    const QStringList dates = Mark::fetchAllDateString(false);
    // Stops the test here if the list is short, because the loop below indexes all 24 entries.
    ASSERT_EQ(items.size(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(items[i]->text, dates[i]);
        EXPECT_EQ(items[i]->identifier, dates[i]);
    }
    EXPECT_EQ(items[23]->text, "2026-03-05");
    // The panel factory must produce this same kind of panel for the date entry.
    std::unique_ptr<ZQRightSidePanel> made(makePropertyPanel(ZQRightPanelKind::fillDate));
    EXPECT_NE(dynamic_cast<FillDateController*>(made.get()), nullptr);
}

// The format shows a dash because patterns 3 and 5 differ. The time box is checked when both marks
// include the time; one of two leaves it unchecked.
TEST_F(FillSignDatePanel, DifferentFormatsShowADashAndAChoiceSetsAll)
{
    const struct {
        const char* what;
        bool firstTime, secondTime, checked;
    } cases[] = {
        {"both with time", true, true, true},
        {"time on one", true, false, false},
        {"neither", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = date(3, c.firstTime), b = date(5, c.secondTime);
        select({a, b});
        EXPECT_EQ(shown(panel->typeSelect), "-");
        EXPECT_EQ(timeChecked(), c.checked);

        panel->typeSelect->selectItemAtIndex(22, true);
        for (const auto& m : {a, b}) {
            EXPECT_EQ(m->dateFormatIndex(), 22);
            // Compares the beginning alone, since marks that include the time have it after the
            // date.
            EXPECT_TRUE(m->contents().startsWith("26-03-05"));
        }
        EXPECT_EQ(store().integerForKey("CAnnotationSelfSignDate_TypeIndex_Key"), 22);
        EXPECT_EQ(shown(panel->typeSelect), "26-03-05");
        // Takes the marks off the page, so the next case starts without them.
        for (const auto& m : {a, b})
            document->pageAtIndex(0)->removeAnnotation(m);
    }
}

// With an empty selection the panel shows the stored defaults and writes changes back to them. A
// mark that is on the page but not selected has to stay as it was.
TEST_F(FillSignDatePanel, NothingSelectedShowsTheDefaultsAndAChangeStoresOnlyThem)
{
    store().setValue("CAnnotationSelfSignDate_TypeIndex_Key", 22);
    store().setValue("CAnnotationSelfSignDate_ShowTime_Key", true);
    store().setValue("CAnnotationSelfSignDate_FontSize_Key", 18);
    // Value 1 is right alignment, so the third button is expected to be pressed below.
    store().setValue("CAnnotationSelfSignDate_FontAlign_Key", 1);
    store().setValue("CAnnotationSelfSignDate_Opacity_Key", 0.5);
    // Hex 06, 73 and ED are 6, 115 and 237, the colour expected in the font colour row.
    store().setValue("CAnnotationSelfSignDate_FontColor_Key", "#0673ED");
    auto unselected = date(3);
    select({});
    EXPECT_EQ(shown(panel->typeSelect), "26-03-05");
    EXPECT_TRUE(timeChecked());
    EXPECT_EQ(shown(panel->fontNameSelect), "Helvetica");
    EXPECT_EQ(shown(panel->fontStyleSelect), "Regular");
    EXPECT_EQ(shown(panel->fontSizeSelect), "18 pt");
    EXPECT_EQ(alignments(), (std::vector<ComponentState>{N, N, P}));
    EXPECT_EQ(shown(panel->opacitySelect), "50%");
    EXPECT_EQ(panel->fontColorGroup->currentColor, QColor(6, 115, 237));
    EXPECT_TRUE(anySwatchChosen(panel->fontColorGroup));

    panel->componentSelectTextDidEndEditingRemoveUnit(panel->fontSizeSelect, "30");
    // The second button is centre, which is stored as 2.
    panel->componentCSelectorGroupDidChoose(panel->fontAlignmentGroup, panel->fontAlignmentGroup->items()[1]);
    panel->componentCColorDidChooseColor(panel->fillColorGroup, QColor(255, 222, 222));
    EXPECT_EQ(store().doubleForKey("CAnnotationSelfSignDate_FontSize_Key"), 30);
    EXPECT_EQ(store().integerForKey("CAnnotationSelfSignDate_FontAlign_Key"), 2);
    EXPECT_EQ(Mark::default_SelfSign_Color(), QColor(255, 222, 222));
    EXPECT_EQ(shown(panel->fontSizeSelect), "30 pt");
    EXPECT_EQ(alignments(), (std::vector<ComponentState>{N, P, N}));
    // Still the mark's own size, neither the stored 18 nor the 30 just entered.
    EXPECT_EQ(unselected->fontSize(), 12);
    EXPECT_EQ(unselected->alignment(), 0);
}

TEST_F(FillSignDatePanel, TypedAndChosenNumbersAreReadAndLimited)
{
    auto a = date(), b = date();
    select({a, b});
    // The rows run in order on the same two marks and build on each other: the size text "big"
    // leaves 0, so "0 pt" stays in the opacity rows. A size or opacity of -1 means that the row
    // does not check that value on the marks. Sizes stop at 288, and an opacity entry is a
    // percentage capped at 100, so "40" becomes 0.4 and "150" becomes 1.
    const struct {
        const char* what;
        ComponentSelect* select;
        QString text;
        bool typed;
        double size, opacity;
        const char* sizeText;
        const char* opacityText;
    } cases[] = {
        {"size 500", panel->fontSizeSelect, "500", true, 288, -1, "288 pt", "100%"},
        {"48 pt item", panel->fontSizeSelect, "48 pt", false, 48, -1, "48 pt", "100%"},
        {"size text", panel->fontSizeSelect, "big", true, 0, -1, "0 pt", "100%"},
        {"opacity 40", panel->opacitySelect, "40", true, -1, 0.4, "0 pt", "40%"},
        {"opacity 150", panel->opacitySelect, "150", true, -1, 1, "0 pt", "100%"},
        {"25% item", panel->opacitySelect, "25%", false, -1, 0.25, "0 pt", "25%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Typed text arrives without its unit, while a menu item brings it along, as in "48 pt" or
        // "25%". Both routes must end in the same kind of number.
        if (c.typed)
            panel->componentSelectTextDidEndEditingRemoveUnit(c.select, c.text);
        else
            panel->componentSelectDidSelectWithView(c.select, menuItem(c.text));
        for (const auto& m : {a, b}) {
            if (c.size >= 0) {
                EXPECT_DOUBLE_EQ(m->fontSize(), c.size);
            }
            if (c.opacity >= 0) {
                EXPECT_DOUBLE_EQ(m->opacity(), c.opacity);
            }
        }
        EXPECT_EQ(shown(panel->fontSizeSelect), c.sizeText);
        EXPECT_EQ(shown(panel->opacitySelect), c.opacityText);
    }
    // The defaults hold what the last size row and the last opacity row set.
    EXPECT_EQ(store().doubleForKey("CAnnotationSelfSignDate_FontSize_Key"), 0);
    EXPECT_EQ(store().doubleForKey("CAnnotationSelfSignDate_Opacity_Key"), 0.25);
    // Marks that disagree show "-" and the slider at 0.
    b->setOpacity(0.75);
    b->setFontSize(14);
    panel->reloadData();
    EXPECT_EQ(shown(panel->opacitySelect), "-");
    EXPECT_EQ(panel->opacitySlider->properties()->percent, 0);
    EXPECT_EQ(shown(panel->fontSizeSelect), "-");
}

// Marks that agree press one button, and marks that differ press none. The table covers the
// mapping from value to button; the choice at the end covers the way back, where the third button
// sets both marks to 1.
TEST_F(FillSignDatePanel, AlignmentPressesTheMarksButtonOrNone)
{
    auto a = date(), b = date();
    const struct {
        const char* what;
        int64_t first, second;
        std::vector<ComponentState> states;
    } cases[] = {
        {"both centred", 2, 2, {N, P, N}},
        {"both right", 1, 1, {N, N, P}},
        {"left and centre", 0, 2, {N, N, N}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        a->setAlignment(c.first);
        b->setAlignment(c.second);
        select({a, b});
        EXPECT_EQ(alignments(), c.states);
    }
    panel->componentCSelectorGroupDidChoose(panel->fontAlignmentGroup, panel->fontAlignmentGroup->items()[2]);
    EXPECT_EQ(a->alignment(), 1);
    EXPECT_EQ(b->alignment(), 1);
    EXPECT_EQ(alignments(), (std::vector<ComponentState>{N, N, P}));
}

TEST_F(FillSignDatePanel, AFamilyChoiceTakesItsFirstStyleAndListsItsStyles)
{
    // Two families whose style lists differ.
    const QStringList families = TPDFFont::familyNames();
    // The first family listed, and the next one whose styles are different. With equal style lists
    // the checks below could not tell a refreshed list from a stale one.
    QString first, second;
    for (const QString& family : families) {
        if (first.isEmpty())
            first = family;
        else if (TPDFFont::fontNamesForFamilyName(family) != TPDFFont::fontNamesForFamilyName(first)) {
            second = family;
            break;
        }
    }
    if (second.isEmpty())
        GTEST_SKIP() << "the kit lists fewer than two families with different styles";
    const auto styleTexts = [this] {
        QStringList texts;
        for (const auto& entry : panel->fontStyleSelect->menuitemPropertys)
            texts.append(entry->text);
        return texts;
    };

    auto a = date(), b = date();
    select({a});
    // Choosing a family also has to pick a style, because the old one may not exist there. The
    // mark gets the first style of the new family, and the style menu is filled from that family.
    panel->componentSelectDidSelectWithView(panel->fontNameSelect, menuItem(second));
    EXPECT_EQ(a->cFont()->familyName(), second);
    EXPECT_EQ(a->cFont()->styleName(), stylesOf(second).front());
    EXPECT_EQ(store().stringForKey("CAnnotationSelfSignDate_FontName_Key"), second);
    EXPECT_EQ(styleTexts(), stylesOf(second));

    // Another mark in another family: its own family's styles, not those shown before.
    b->setCFont(TPDFFont(first, stylesOf(first).front()));
    select({b});
    EXPECT_EQ(shown(panel->fontNameSelect), first);
    EXPECT_EQ(styleTexts(), stylesOf(first));
    // Both: the families differ, so no style is offered.
    select({a, b});
    EXPECT_EQ(shown(panel->fontNameSelect), "-");
    EXPECT_TRUE(styleTexts().isEmpty());
}

TEST_F(FillSignDatePanel, ShowTimeChangesTheMarksAndTheDefaultWithoutAReload)
{
    auto a = date(22), b = date(22);
    select({a, b});
    // Kept for comparison, as the click has to update marks, default and checkbox without the
    // panel loading its values again.
    const int reloads = panel->reloadCount;
    // A real click near the left edge of the control, so the path from mouse event to mark is
    // covered too.
    QTest::mouseClick(panel->typeShowTimeCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    ASSERT_TRUE(timeChecked());
    for (const auto& m : {a, b}) {
        EXPECT_TRUE(m->includeTime());
        EXPECT_EQ(m->contents(), "26-03-05 14:07:09");
    }
    EXPECT_TRUE(store().boolForKey("CAnnotationSelfSignDate_ShowTime_Key"));
    EXPECT_EQ(panel->reloadCount, reloads);
}

TEST_F(FillSignDatePanel, ColourRowsKeepTheirOwnPalettesAndDefaults)
{
    auto a = date(), b = date();
    // The font colours differ while the fill colours are the same, so the text row has no chosen
    // swatch and the fill row has one.
    a->setFontColor(QColor(0, 0, 0));
    b->setFontColor(QColor(252, 31, 31));
    select({a, b});
    EXPECT_FALSE(anySwatchChosen(panel->fontColorGroup));
    EXPECT_TRUE(anySwatchChosen(panel->fillColorGroup));

    panel->componentCColorDidChooseColor(panel->fontColorGroup, QColor(105, 44, 255));
    EXPECT_EQ(a->fontColor(), QColor(105, 44, 255));
    EXPECT_EQ(b->fontColor(), QColor(105, 44, 255));
    EXPECT_EQ(Mark::default_SelfSign_FontColor(), QColor(105, 44, 255));
    EXPECT_TRUE(anySwatchChosen(panel->fontColorGroup));

    // Saved for the fill row alone; the text row's palette must still equal its built-in colours.
    const QList<QColor> five = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    panel->componentCColorGroupColorsUpdates(panel->fillColorGroup, five);
    auto& palettes = ZQAnnotationPropertiesColorManager::manager();
    EXPECT_EQ(palettes.storedColors(kFillPalette), five);
    EXPECT_EQ(palettes.storedColors(kTextPalette), palettes.defaultColorsWithKey(kTextPalette));

    // Restoring the fill row's third swatch gives its built-in colour, on the marks too.
    panel->reloadData();
    ComponentCColorItem* third = panel->fillColorGroup->items()[2];
    EXPECT_EQ(third->properties()->color, QColor(Qt::blue));
    // Restoring acts like choosing a colour: besides the swatch, the selected mark and the default
    // fill take the built-in colour.
    panel->fillColorGroup->componentCColorDidRightMenuItemClicked(third, menuItem("Restore Default Colors"));
    const QColor restored = palettes.defaultColorsWithKey(kFillPalette).value(2);
    EXPECT_EQ(third->properties()->color, restored);
    EXPECT_EQ(a->color(), restored);
    EXPECT_EQ(Mark::default_SelfSign_Color(), restored);
    // The saved palette is read after this call, whereas the swatch, the mark and the default
    // already had the colour before it.
    panel->fillColorGroup->colorPanelUpdated();
    EXPECT_EQ(palettes.storedColors(kFillPalette).value(2), restored);
}

// Fill-and-sign marks are changed without the owner-password prompt the annotation panels show.
TEST(FillSignPanels, ChangeMarksOfADocumentThatRefusesChangesWithoutAPrompt)
{
    // Declared before the panels, which point to its view and so are destroyed first.
    paneltest::PanelFixture fixture;
    fixture.open(true);
    // Without a document that refuses changes, the missing prompt at the end would prove nothing.
    ASSERT_FALSE(fixture.document->allowsDocumentChanges());
    auto text = Mark::initPDFListViewNoteWithDocument(fixture.document, 207, QString(), QRectF(60, 600, 140, 24));
    auto tick = CSelfSignAnnotation::initPDFListViewNoteWithDocument(fixture.document, 202);
    tick->setRect({50, 50, 20, 20});
    for (const std::shared_ptr<TPDFAnnotation>& m : {std::shared_ptr<TPDFAnnotation>(text), std::shared_ptr<TPDFAnnotation>(tick)})
        fixture.document->pageAtIndex(0)->addAnnotation(m);
    FillDateController dates;
    FillTickController marks;
    for (ZQPropertyPanel* panel : {static_cast<ZQPropertyPanel*>(&dates), static_cast<ZQPropertyPanel*>(&marks)}) {
        panel->pdfView = &fixture.view;
        // Ties each panel's password gate to the fixture, whose count of prompts is read at the
        // end.
        fixture.script(panel->ownerPasswordGate());
    }
    // Both marks are selected at once. The date panel is expected to set the size of the text
    // mark, and the other panel the line width of the tick.
    fixture.view.updateActiveAnnotations({text, tick});
    dates.reloadData();
    marks.reloadData();
    dates.componentSelectTextDidEndEditingRemoveUnit(dates.fontSizeSelect, "20");
    marks.componentSelectTextDidEndEditingRemoveUnit(marks.lineWidthSelect, "6");
    // Lets pending work finish before the prompts are counted.
    paneltest::PanelFixture::settle();
    EXPECT_EQ(fixture.promptsShown, 0);
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_EQ(tick->lineAnnotationWidth(), 6);
    annotest::clearKeys(fillsigntest::dateKeys() + fillsigntest::markKeys());
}

// The host makes the two panels through the factory for the mark and date tools and for a
// selected mark, and hands the marks panel the tool state and, for a selection, its callback.
TEST(FillSignPanels, TheHostShowsThemForTheToolsAndTheSelection)
{
    paneltest::PanelFixture fixture;
    fixture.open();
    auto tick = CSelfSignAnnotation::initPDFListViewNoteWithDocument(fixture.document, 202);
    tick->setRect({50, 50, 20, 20});
    auto text = Mark::initPDFListViewNoteWithDocument(fixture.document, 206, "Ada", QRectF(60, 600, 140, 24));
    for (const std::shared_ptr<TPDFAnnotation>& m : {std::shared_ptr<TPDFAnnotation>(tick), std::shared_ptr<TPDFAnnotation>(text)})
        fixture.document->pageAtIndex(0)->addAnnotation(m);
    QWidget window;
    auto* host = new ZQRightSideController(&window);
    host->setPanelFactory(&makePropertyPanel);
    auto state = std::make_shared<ZQPDFViewManager>();
    host->viewManager = state;
    host->pdfView = &fixture.view;
    int refreshes = 0;
    host->updateBotaPDFViewCallback = [&refreshes](const ZQAnnotationList&) { ++refreshes; };

    // A row names either a tool with nothing selected or a selection with no tool. The number of
    // marks in the panel must equal the size of the selection, so it is 0 for the tool rows and 1
    // for the others.
    const struct {
        const char* what;
        ZQPDFSubToolMode tool;
        ZQAnnotationList selection;
        bool marksPanel;
    } cases[] = {
        {"cross tool", ZQPDFSubToolMode::fillFork, {}, true},
        {"date tool", ZQPDFSubToolMode::fillDate, {}, false},
        {"a tick", ZQPDFSubToolMode::none, {tick}, true},
        {"a text mark", ZQPDFSubToolMode::none, {text}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state->setToolMode(ZQPDFToolsMode::fill);
        state->setSubToolMode(c.tool);
        // Changes the selection without telling the view's delegate, so the host is brought up to
        // date by the two calls that follow. The first chooses the panel and the second fills it.
        fixture.view.updateActiveAnnotationsWithoutDelegate(c.selection);
        host->updateContentViewController();
        host->reloadData();
        ZQRightSidePanel* shown = host->contentViewController();
        ASSERT_TRUE(shown);
        if (c.marksPanel) {
            // The cast gives null for the wrong kind of panel, and the assertion then ends the
            // test before the pointer is used.
            auto* marks = qobject_cast<FillTickController*>(shown);
            ASSERT_TRUE(marks);
            EXPECT_EQ(marks->viewManager, state);
            EXPECT_EQ(marks->marks.size(), c.selection.size());
        } else {
            auto* dates = qobject_cast<FillDateController*>(shown);
            ASSERT_TRUE(dates);
            EXPECT_EQ(dates->marks.size(), c.selection.size());
        }
    }
    // The table ended with the text mark, so the tick is selected again to bring its panel back.
    fixture.view.updateActiveAnnotationsWithoutDelegate({tick});
    host->updateContentViewController();
    host->reloadData();
    auto* marks = qobject_cast<FillTickController*>(host->contentViewController());
    ASSERT_TRUE(marks);
    // The second type button turns the tick into type 201. The host's callback has to reach the
    // panel for the refresh to be counted, and one click must count once.
    marks->selectItemClick(marks->typeItems[1]);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(tick->annotationType(), 201);
    annotest::clearKeys(fillsigntest::markKeys());
}
