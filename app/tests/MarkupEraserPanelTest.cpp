/*
 * Drives the eraser and markup panels by calling their delegate methods directly, then checks the
 * controls, the annotations and the stored defaults. The eraser test needs a bare panel and one
 * settings key. The markup tests share a fixture that opens a document, ties the panel to its view
 * and tool manager, and clears the markup keys around each test. In those, a selection is set, the
 * panel reloaded, a control changed, and the result read from the annotations, a saved copy or the
 * store. A second fixture opens the document restricted, so a change has to pass the owner
 * password gate first.
 */
#include "PanelTestSupport.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/defaults/TPDFAnnotationConfig.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "panels/ZQEraserController.h"
#include "panels/ZQHighlightController.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

// Sizes run from 5 to 64 pt and the slider holds a fraction of that span. With no stored size the
// panel shows 10 pt, which puts the slider at (10 - 5) / (64 - 5) = 5/59.
TEST(EraserPanel, SizesAreLimitedAndStoredUnrounded)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.remove(ZQEraserController::kSizeKey);
    ZQEraserController panel;
    panel.reloadData();
    EXPECT_NEAR(panel.eraserSlider->properties()->percent, 5.0 / 59, 1e-9);
    EXPECT_EQ(shown(panel.eraserSelect), "10 pt");
    EXPECT_FALSE(store.contains(ZQEraserController::kSizeKey)) << "a missing size is not written back";

    // The cases run in order on one panel, each starting from the size the one before left. Sizes
    // outside the range are pulled to the nearer end: 100 becomes 64 with fraction 1, and 3
    // becomes 5 with fraction 0. The slider's middle gives 5 + 0.5 * 59 = 34.5, which is stored
    // with its half point.
    const struct {
        const char* what;
        std::function<void()> act;
        double size, fraction;
    } cases[] = {
        {"choose 64 pt", [&] { panel.componentSelectDidSelectWithView(panel.eraserSelect, menuItem("64 pt")); }, 64, 1},
        {"choose 1 pt", [&] { panel.componentSelectDidSelectWithView(panel.eraserSelect, menuItem("1 pt")); }, 5, 0},
        {"type 100", [&] { panel.componentSelectTextDidEndEditingRemoveUnit(panel.eraserSelect, "100"); }, 64, 1},
        {"type 3", [&] { panel.componentSelectTextDidEndEditingRemoveUnit(panel.eraserSelect, "3"); }, 5, 0},
        {"type text", [&] { panel.componentSelectTextDidEndEditingRemoveUnit(panel.eraserSelect, "big"); }, 5, 0},
        {"slider middle",
         [&] {
             // Setting percent alone tells the panel nothing, so the delegate call that follows
             // stands for the user's drag.
             panel.eraserSlider->properties()->percent = 0.5;
             panel.componentSliderDidUpdate(panel.eraserSlider);
         },
         34.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        annotest::reopenStore({ZQEraserController::kSizeKey});
        EXPECT_DOUBLE_EQ(store.doubleForKey(ZQEraserController::kSizeKey), c.size);
        EXPECT_NEAR(panel.eraserSlider->properties()->percent, c.fraction, 1e-9);
    }
    // Checks what the last case left, so the slider case has to stay at the end of the table.
    EXPECT_EQ(shown(panel.eraserSelect), "34 pt") << "34.5 rounds to even";
    store.remove(ZQEraserController::kSizeKey);
}

// Every setting these tests can change: colour and opacity for the four kinds of markup, then the
// palettes. The mixed prefixes are part of the stored names. A key left out here would carry a
// value from one test into the next.
const QStringList kMarkupKeys = {"SKHighlightNoteColor", "CHighlightNoteOpacity", "SKUnderlineNoteColor",
                                 "CUnderlineNoteOpacity", "SKStrikeOutNoteColor", "CStrikeOutNoteOpacity",
                                 "SKSquigglyNoteColor", "SKSquigglyNoteOpacity", "ZQMarkupTypeHighlightColorsKey",
                                 "ZQMarkupTypeUnderlineColorsKey", "ZQMarkupTypeWavylineColorsKey",
                                 "ZQMarkupTypeStrikeThroughColorsKey", "ZQMarkupTypeOtherColorsKey"};

class MarkupPanel : public ::testing::Test, public paneltest::PanelFixture {
protected:
    // The keys are cleared before the document opens and the panel first loads, so the panel
    // starts from the built-in defaults. The gate is scripted too, so that a password prompt would
    // be answered by the test.
    void SetUp() override
    {
        annotest::clearKeys(kMarkupKeys);
        open();
        panel.pdfView = &view;
        panel.viewManager = manager;
        script(panel.ownerPasswordGate());
    }
    void TearDown() override { annotest::clearKeys(kMarkupKeys); }

    // Adds a markup to the first page without selecting it. The type here is the note's own
    // numbering, 0 for highlight and 2 for underline, while the stored defaults are asked for by
    // annotation type, 8 and 9 for the same two.
    std::shared_ptr<TPDFMarkupAnnotation> markup(int64_t type, const QColor& color, double opacity = 1)
    {
        auto m = TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, type);
        m->setBounds({72, 700, 200, 14});
        m->setColor(color);
        m->setOpacity(opacity);
        document->pageAtIndex(0)->addAnnotation(m);
        return m;
    }
    // The panel is reloaded by hand after the selection changes, since the assertions read what
    // reloadData puts in the controls.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel.reloadData();
    }
    // An item without a colour gives an invalid QColor, so a blank swatch still counts and shows
    // up in a comparison.
    std::vector<QColor> swatches() const
    {
        std::vector<QColor> colors;
        for (ComponentCColorItem* item : panel.colorGroup->items())
            colors.push_back(item->properties()->color.value_or(QColor()));
        return colors;
    }

    // Declared before the panel, so it is destroyed after it.
    std::shared_ptr<ZQPDFViewManager> manager = std::make_shared<ZQPDFViewManager>();
    ZQHighlightController panel;
};

TEST_F(MarkupPanel, TheToolOrTheFirstMarkupChoosesPaletteAndValues)
{
    auto& colors = ZQAnnotationPropertiesColorManager::manager();
    const QList<QColor> highlight = colors.defaultColorsWithKey("ZQMarkupTypeHighlightColorsKey");
    const QList<QColor> underline = colors.defaultColorsWithKey("ZQMarkupTypeUnderlineColorsKey");
    // Guards the indexes below, and requires a palette longer than the four swatches expected, so
    // the comparison also shows that the panel cuts it to four.
    ASSERT_GE(highlight.size(), 5);

    manager->setSubToolMode(ZQPDFSubToolMode::highlight);
    select({});
    EXPECT_EQ(swatches(), (std::vector<QColor>{highlight[0], highlight[1], highlight[2], highlight[3]}));
    EXPECT_EQ(panel.colorGroup->currentColor, TPDFMarkupAnnotationExtension::defaultColor(8));
    EXPECT_EQ(shown(panel.colorOpacitySelect), "100%");
    EXPECT_EQ(panel.colorSlider->properties()->percent, 1);

    // With neither a tool manager nor a selection there is no kind to go by: the panel falls back
    // to the palette for other types and to zero opacity.
    panel.viewManager.reset();
    select({});
    EXPECT_EQ(panel.colorsSavedKey, "ZQMarkupTypeOtherColorsKey");
    EXPECT_EQ(shown(panel.colorOpacitySelect), "0%");
    EXPECT_EQ(panel.colorSlider->properties()->percent, 0);

    // The ink annotation is dropped from the panel's list, leaving the underline to choose palette
    // and opacity. With two markups the shared red is still shown, but 0.5 against 0.8 has no
    // common value, so the field shows a dash and the slider goes to 0.
    auto under = markup(2, Qt::red, 0.5), high = markup(0, Qt::red, 0.8);
    auto ink = annotest::make<TPDFInkAnnotation>(document, {1, 1, 9, 9});
    select({under, ink});
    EXPECT_EQ(panel.markups.size(), 1u);
    EXPECT_EQ(swatches()[0], underline[0]);
    EXPECT_EQ(shown(panel.colorOpacitySelect), "50%");
    select({under, high});
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(Qt::red));
    EXPECT_EQ(shown(panel.colorOpacitySelect), "-");
    EXPECT_EQ(panel.colorSlider->properties()->percent, 0);
}

// The opacity is set twice: 75% from the menu, then a typed 150 that is limited to 100%, so 1 is
// what must reach the annotations and the defaults.
TEST_F(MarkupPanel, AChangeReachesEveryKindSelectedAndItsDefaults)
{
    auto high = markup(0, Qt::yellow), under = markup(2, Qt::green);
    select({high, under});
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 0, 255));
    panel.componentSelectDidSelectWithView(panel.colorOpacitySelect, menuItem("75%"));
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.colorOpacitySelect, "150");
    panel.componentCColorGroupColorsUpdates(panel.colorGroup, {Qt::black, Qt::white, Qt::gray, Qt::cyan, Qt::blue});

    const QList<QJsonObject> saved = paneltest::savedAnnotations(*document, folder);
    ASSERT_EQ(saved.size(), 2);
    for (const QJsonObject& dict : saved) {
        EXPECT_EQ(dict["/C"].toArray(), (QJsonArray{0, 0, 1}));
        // The fallback of 1 accepts a file that leaves /CA out, as PDF takes a missing value to be
        // full opacity.
        EXPECT_EQ(dict["/CA"].toDouble(1), 1);
    }
    annotest::reopenStore(kMarkupKeys);
    EXPECT_EQ(TPDFMarkupAnnotationExtension::defaultColor(8), QColor(0, 0, 255));
    EXPECT_EQ(TPDFMarkupAnnotationExtension::defaultColor(9), QColor(0, 0, 255));
    EXPECT_EQ(TPDFAnnotationConfig::shared().defaultOpacity(8), 1);
    auto& colors = ZQAnnotationPropertiesColorManager::manager();
    for (const char* key : {"ZQMarkupTypeHighlightColorsKey", "ZQMarkupTypeUnderlineColorsKey"})
        EXPECT_EQ(colors.storedColors(key).value(0), QColor(Qt::black)) << key;
    // No strikeout was selected, so its palette must not take the new colours.
    EXPECT_NE(colors.storedColors("ZQMarkupTypeStrikeThroughColorsKey").value(0), QColor(Qt::black));
}

// Type 11 is the strikethrough tool's and takes the 0.4, while highlight, type 8, stays at 1.
TEST_F(MarkupPanel, WithNothingSelectedOnlyTheToolsDefaultIsStored)
{
    manager->setSubToolMode(ZQPDFSubToolMode::strikethrough);
    select({});
    panel.colorSlider->properties()->percent = 0.4;
    panel.componentSliderDidUpdate(panel.colorSlider);
    annotest::reopenStore(kMarkupKeys);
    EXPECT_DOUBLE_EQ(TPDFAnnotationConfig::shared().defaultOpacity(11), 0.4);
    EXPECT_DOUBLE_EQ(TPDFAnnotationConfig::shared().defaultOpacity(8), 1);
    EXPECT_EQ(shown(panel.colorOpacitySelect), "40%");
}

class RestrictedMarkupPanel : public MarkupPanel {
protected:
    // Repeats the base setup instead of calling it, because the document has to be opened
    // restricted before the panel is attached. TearDown is inherited.
    void SetUp() override
    {
        annotest::clearKeys(kMarkupKeys);
        open(true);
        panel.pdfView = &view;
        panel.viewManager = manager;
        script(panel.ownerPasswordGate());
    }
};

TEST_F(RestrictedMarkupPanel, ASwatchAsksOnceAndAppliesOnceWithTheOwnerPassword)
{
    auto high = markup(0, Qt::yellow);
    select({high});
    // The first number is the button: 1 cancels, 0 accepts with the text given. The answers have
    // to be in place before the change that raises the prompt, and settle() has to run before the
    // result is read.
    answers = {{1, QString()}};
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 0, 255));
    settle();
    EXPECT_EQ(high->color(), QColor(Qt::yellow));
    answers = {{0, "owner"}};
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 0, 255));
    settle();
    // One prompt for each of the two attempts; a second prompt within an attempt would make this 3
    // or more.
    EXPECT_EQ(promptsShown, 2);
    EXPECT_EQ(high->color(), QColor(0, 0, 255));
    EXPECT_TRUE(view.activeAnnotations().empty());
}

}  // namespace
