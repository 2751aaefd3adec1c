/*
 * Drives a ZQPenController by calling the handlers that its sliders, fields, menus and swatches
 * would call. A change is then looked for in up to four places: the panel's own fields, the
 * selected ink annotations, the stored pen defaults, and the saved PDF. With nothing selected, the
 * panel shows and edits the defaults alone. The second fixture opens a document that refuses
 * changes, so there an edit must first get past the owner password gate.
 */
#include "PanelTestSupport.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "panels/ZQPanelValues.h"
#include "panels/ZQPenController.h"
#include "platform/NotificationCenter.h"
#include "selects/ComponentSelectProperties.h"
#include "widgets/ZQSharedPanels.h"
#include "support/DefaultLocale.h"

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

// These stored defaults outlive a single panel, so they are cleared before and after each test; a
// leftover width or colour would change what the next test starts from.
const QStringList kPenKeys = {"SKInkNoteColor", "CInkNoteOpacity", "SKInkNoteLineStyle", "SKInkNoteLineWidth",
                              "SKInkNoteDashPattern", "ZQInkPropertColorsKey"};

class PenPanel : public ::testing::Test, public paneltest::PanelFixture {
protected:
    // The numbers the fields show are read in a known locale, whatever the machine's.
    const orlo::test::DefaultLocale m_english{"en_US"};
    // The keys are cleared before any test calls select, whose reloadData then finds the built-in
    // defaults. The scripted gate takes its replies from answers, so no test waits for a person.
    void SetUp() override
    {
        annotest::clearKeys(kPenKeys);
        open();
        panel.pdfView = &view;
        script(panel.ownerPasswordGate());
    }
    void TearDown() override { annotest::clearKeys(kPenKeys); }

    // The width of 3 differs from the default of 2, so a test can tell the drawing's value from
    // the default. Style 0 is solid and 1 dashed; the dash pattern is set for both, and only the
    // style decides whether it shows.
    std::shared_ptr<TPDFInkAnnotation> ink(const QColor& color = Qt::red, double width = 3, int64_t style = 0)
    {
        auto a = annotest::make<TPDFInkAnnotation>(document, {60, 60, 120, 80});
        a->setColor(color);
        TPDFBorder border;
        border.style = style;
        border.lineWidth = width;
        border.dashPattern = std::vector<double>{4};
        a->setBorder(border);
        return a;
    }
    // Changing the view's selection is followed by an explicit reload, so the panel's fields are
    // up to date when a test reads them. An empty list brings up the defaults.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel.reloadData();
    }
    // What the field shows.
    static QString text(ComponentSelect* select) { return select->inputField->text(); }
    std::vector<ComponentState> styles() const
    {
        return {panel.solidProperty->state, panel.dashProperty->state};
    }
    // The custom colour item is looked at separately because it is held outside items().
    bool anySwatchChosen() const
    {
        for (ComponentCColorItem* item : panel.colorGroup->items())
            if (item->properties()->state == ComponentState::pressed)
                return true;
        return panel.colorGroup->customColorItem->properties()->state == ComponentState::pressed;
    }

    // Declared last, so it is built after the locale is set and destroyed before the inherited
    // view it points to.
    ZQPenController panel;
};

constexpr auto N = ComponentState::normal;
constexpr auto P = ComponentState::pressed;

TEST_F(PenPanel, NothingSelectedShowsThePenDefaults)
{
    select({});
    EXPECT_TRUE(colorsEqual(panel.colorGroup->currentColor, QColor::fromRgbF(0.988f, 0.122f, 0.122f)));
    EXPECT_EQ(text(panel.colorOpacitySelect), "100%");
    EXPECT_EQ(styles(), (std::vector<ComponentState>{P, N}));
    EXPECT_EQ(text(panel.lineWidthSelect), "2 pt");
    EXPECT_TRUE(panel.linedashInfoView->isHidden());
    // The palette's first four colours are the swatches and the fifth the custom one.
    const QList<QColor> palette = ZQAnnotationPropertiesColorManager::manager().storedColors("ZQInkPropertColorsKey");
    // Stops the test here if the palette is short, since the loop below would index past its end.
    ASSERT_GE(palette.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel.colorGroup->items()[i]->properties()->color, palette[i]);
}

TEST_F(PenPanel, SliderEndsWithNothingSelectedStoreTheDefaultWidth)
{
    select({});
    // 0.5 comes last because the field check after the loop sees the width left by the final pass:
    // 0.5 * 17 + 1 = 9.5. The two ends give 18 and 1.
    for (const double fraction : {1.0, 0.0, 0.5}) {
        panel.lineWidthSlider->properties()->percent = fraction;
        panel.componentSliderDidUpdate(panel.lineWidthSlider);
        annotest::reopenStore(kPenKeys);
        EXPECT_DOUBLE_EQ(TPDFInkAnnotationExtension::defaultLineWidth(), fraction * 17 + 1);
    }
    EXPECT_EQ(text(panel.lineWidthSelect), "9.5 pt") << "widths show a decimal";
}

TEST_F(PenPanel, TypedAndChosenValuesAreLimitedAppliedAndStored)
{
    auto a = ink(Qt::red, 3, 1);
    select({a});
    // A value of -1 means that property is not checked in the row. typed picks the route, a
    // finished text edit or a menu choice. All rows work on one drawing in turn, so "x" arrives
    // while the opacity is 0.75, and the result of 0 shows that text which is no number counts as
    // zero and does not keep the old value.
    const struct {
        const char* what;
        ComponentSelect* select;
        QString text;
        bool typed;
        double opacity, width, dash;
        const char* shown;
    } cases[] = {
        {"opacity 150", panel.colorOpacitySelect, "150", true, 1, -1, -1, "100%"},
        {"opacity 0", panel.colorOpacitySelect, "0", true, 0, -1, -1, "0%"},
        {"opacity 75%", panel.colorOpacitySelect, "75%", false, 0.75, -1, -1, "75%"},
        {"opacity not a number", panel.colorOpacitySelect, "x", true, 0, -1, -1, "0%"},
        {"width 30", panel.lineWidthSelect, "30", true, -1, 18, -1, "18 pt"},
        {"width 0", panel.lineWidthSelect, "0", true, -1, 1, -1, "1 pt"},
        {"dash 10 pt", panel.lineDashSelect, "10 pt", false, -1, -1, 10, "10 pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.typed)
            panel.componentSelectTextDidEndEditingRemoveUnit(c.select, c.text);
        else
            panel.componentSelectDidSelectWithView(c.select, menuItem(c.text));
        EXPECT_EQ(text(c.select), c.shown);
        annotest::reopenStore(kPenKeys);
        if (c.opacity >= 0) {
            EXPECT_DOUBLE_EQ(a->opacity(), c.opacity);
            EXPECT_DOUBLE_EQ(TPDFInkAnnotationExtension::defaultOpacity(), c.opacity);
        }
        if (c.width >= 0) {
            EXPECT_DOUBLE_EQ(a->border().lineWidth, c.width);
            EXPECT_DOUBLE_EQ(TPDFInkAnnotationExtension::defaultLineWidth(), c.width);
        }
        if (c.dash >= 0) {
            // Must stop on failure, as the next line dereferences the optional.
            ASSERT_TRUE(a->border().dashPattern);
            EXPECT_DOUBLE_EQ(a->border().dashPattern->front(), c.dash);
            EXPECT_EQ(TPDFInkAnnotationExtension::defaultDashPattern(), std::vector<double>{c.dash});
        }
    }
}

TEST_F(PenPanel, SeveralDrawingsShowTheirCommonValuesOrAMix)
{
    // Each of the other drawings differs from red in one property only, so a mixed selection tests
    // that property alone.
    auto red = ink(Qt::red, 3), blue = ink(Qt::blue, 3), wide = ink(Qt::red, 4), dashed = ink(Qt::red, 3, 1);
    auto square = annotest::make<TPDFSquareAnnotation>(document, {10, 10, 30, 30});
    // A shared width of 3 puts the slider at (3 - 1) / 17. Mixed widths show "-" with the slider
    // at 0, mixed colours leave no swatch chosen, and mixed styles press neither button. The dash
    // field appears only when the whole selection is dashed.
    const struct {
        const char* what;
        ZQAnnotationList selection;
        bool swatchChosen;
        std::vector<ComponentState> styles;
        const char* width;
        double widthFraction;
        bool dashShown;
    } cases[] = {
        {"red and blue, width 3", {red, blue}, false, {P, N}, "3 pt", 2.0 / 17, false},
        {"widths 3 and 4", {red, wide}, true, {P, N}, "-", 0, false},
        {"dashed and solid", {dashed, red}, true, {N, N}, "3 pt", 2.0 / 17, false},
        {"two dashed", {dashed, dashed}, true, {N, P}, "3 pt", 2.0 / 17, true},
        {"a square is left out", {square, blue}, true, {P, N}, "3 pt", 2.0 / 17, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selection);
        EXPECT_EQ(anySwatchChosen(), c.swatchChosen);
        EXPECT_EQ(styles(), c.styles);
        EXPECT_EQ(text(panel.lineWidthSelect), c.width);
        EXPECT_NEAR(panel.lineWidthSlider->properties()->percent, c.widthFraction, 1e-9);
        EXPECT_EQ(!panel.linedashInfoView->isHidden(), c.dashShown);
    }
}

TEST_F(PenPanel, ChangesReachTheSavedFile)
{
    auto a = ink(Qt::red, 3), b = ink(Qt::red, 3);
    select({a, b});
    int toolbarRedraws = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        "ToolbarImageColorChangedNotificationName", nullptr, [&](const orlo::Notification&) { ++toolbarRedraws; });
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 0, 255));
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "6");
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.colorOpacitySelect, "50");
    ComponentCSelectorItem* dashItem = panel.lineTypeSelector->items()[1];
    panel.componentCSelectorGroupDidChoose(panel.lineTypeSelector, dashItem);
    // One notification for the colour change, although two drawings took it; the width, opacity
    // and style changes add none.
    EXPECT_EQ(toolbarRedraws, 1);
    EXPECT_FALSE(panel.linedashInfoView->isHidden());

    const QList<QJsonObject> saved = paneltest::savedAnnotations(*document, folder);
    ASSERT_EQ(saved.size(), 2);
    for (const QJsonObject& dict : saved) {
        // PDF stores colour components from 0 to 1, so blue 255 is written as 1. Likewise the
        // typed 50 percent becomes 0.5 below.
        EXPECT_EQ(dict["/C"].toArray(), (QJsonArray{0, 0, 1}));
        EXPECT_EQ(dict["/CA"].toDouble(), 0.5);
        EXPECT_EQ(dict["/BS"].toObject()["/W"].toDouble(), 6);
        EXPECT_EQ(dict["/BS"].toObject()["/S"].toString(), "/D");
    }
    annotest::reopenStore(kPenKeys);
    EXPECT_EQ(TPDFInkAnnotationExtension::defaultColor(), QColor(0, 0, 255));
    EXPECT_EQ(TPDFInkAnnotationExtension::defaultLineStyle(), 1);
}

TEST_F(PenPanel, RestoringOneSwatchAppliesItAndStoresThePaletteLater)
{
    // With all five entries black, a restored colour stands out, and a neighbour restored by
    // mistake would too.
    ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(
        {Qt::black, Qt::black, Qt::black, Qt::black, Qt::black}, "ZQInkPropertColorsKey");
    auto a = ink(Qt::red);
    select({a});
    ComponentCColorItem* third = panel.colorGroup->items()[2];
    const auto strings = panel.colorGroup->componentCColorDidRightMouseUpWithStrings(third);
    ASSERT_TRUE(strings);
    EXPECT_EQ(*strings, (QStringList{"Change Color", "Restore Default Colors"}));
    panel.colorGroup->componentCColorDidRightMenuItemClicked(third, menuItem("Restore Default Colors"));

    const QList<QColor> builtIn = ZQAnnotationPropertiesColorManager::manager().defaultColorsWithKey("ZQInkPropertColorsKey");
    EXPECT_EQ(third->properties()->color, builtIn[2]);
    EXPECT_EQ(panel.colorGroup->items()[1]->properties()->color, QColor(Qt::black));
    EXPECT_EQ(a->color(), builtIn[2]);
    EXPECT_TRUE(panel.colorGroup->paletteReportTimer()->isActive());
    // Storing the palette waits for the timer; calling this directly spares the test that wait.
    // Only the entry at index 2 may differ from black afterwards.
    panel.colorGroup->colorPanelUpdated();
    const QList<QColor> stored = ZQAnnotationPropertiesColorManager::manager().storedColors("ZQInkPropertColorsKey");
    EXPECT_EQ(stored, (QList<QColor>{Qt::black, Qt::black, builtIn[2], Qt::black, Qt::black}));
}

TEST_F(PenPanel, TheColourPanelOpensBelowTheSwatchAndFeedsIt)
{
    select({});
    ComponentCColorItem* first = panel.colorGroup->items()[0];
    panel.colorGroup->componentCColorDidRightMenuItemClicked(first, menuItem("Change Color"));
    EXPECT_EQ(ZQSharedColorPanel::shared().target(), &panel);
    EXPECT_EQ(ZQPropertyPanel::colorPanelOrigin(first), first->mapToGlobal(QPoint(0, first->height())) + QPoint(0, 30));
    // Stands for a pick in the colour panel. It goes to the swatch whose menu opened the panel
    // and, as nothing is selected, becomes the default pen colour.
    ZQSharedColorPanel::shared().send(QColor(10, 20, 30));
    EXPECT_EQ(first->properties()->color, QColor(10, 20, 30));
    EXPECT_EQ(TPDFInkAnnotationExtension::defaultColor(), QColor(10, 20, 30));
}

class RestrictedPenPanel : public PenPanel {
protected:
    // Repeats the base steps instead of calling them, because the document has to be opened as
    // restricted from the start. A failed ASSERT here keeps the test body from running. TearDown
    // is inherited and still clears the keys.
    void SetUp() override
    {
        annotest::clearKeys(kPenKeys);
        open(true);
        ASSERT_FALSE(document->allowsDocumentChanges());
        panel.pdfView = &view;
        script(panel.ownerPasswordGate());
    }
};

TEST_F(RestrictedPenPanel, CancelChangesNothingAndPutsTheSliderBack)
{
    auto a = ink(Qt::red, 3);
    select({a});
    // The first value is the button, 1 for cancel and 0 for accept, and the second the password
    // typed.
    answers = {{1, QString()}};
    panel.lineWidthSlider->properties()->percent = 1;
    panel.componentSliderDidUpdate(panel.lineWidthSlider);
    // The prompt does not run inside the handler call, so the results can be checked only after
    // this.
    settle();
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(a->border().lineWidth, 3);
    EXPECT_NEAR(panel.lineWidthSlider->properties()->percent, 2.0 / 17, 1e-9);
    EXPECT_EQ(TPDFInkAnnotationExtension::defaultLineWidth(), 2);
}

TEST_F(RestrictedPenPanel, TheOwnerPasswordAppliesTheChangeOnceAndClearsTheSelection)
{
    auto a = ink(Qt::red, 3);
    select({a});
    // Both answers go to the same prompt: promptsShown is 1 below, so a wrong password does not
    // open a second one.
    answers = {{0, "wrong"}, {0, "owner"}};
    int colourChanges = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        "ToolbarImageColorChangedNotificationName", nullptr, [&](const orlo::Notification&) { ++colourChanges; });
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 255, 0));
    EXPECT_EQ(a->color(), QColor(Qt::red)) << "nothing before the prompt";
    settle();
    EXPECT_EQ(promptsShown, 1);
    EXPECT_TRUE(document->allowsDocumentChanges());
    EXPECT_EQ(a->color(), QColor(0, 255, 0));
    EXPECT_EQ(colourChanges, 1);
    EXPECT_TRUE(view.activeAnnotations().empty());
}

TEST_F(RestrictedPenPanel, ASuccessThatGrantsNothingStopsWithoutAskingAgain)
{
    auto a = ink(Qt::red, 3);
    select({a});
    // The file on disk is no longer encrypted: the gate answers success at once, yet the open
    // document still refuses changes.
    std::filesystem::copy_file(folder.file("plain.pdf"), path, std::filesystem::copy_options::overwrite_existing);
    // 9 lies within the limits of 1 to 18, so clamping cannot explain why the width stays at 3.
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "9");
    settle();
    EXPECT_EQ(promptsShown, 0);
    EXPECT_FALSE(document->allowsDocumentChanges());
    EXPECT_EQ(a->border().lineWidth, 3);
    EXPECT_EQ(TPDFInkAnnotationExtension::defaultLineWidth(), 2);
    EXPECT_EQ(text(panel.lineWidthSelect), "3 pt");
}

}  // namespace
