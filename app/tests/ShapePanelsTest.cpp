/*
 * Checks the line and rectangle property panels against a real document. A tool or a selection
 * goes in, reloadData() fills the controls, and then a control's handler is called as a user's
 * change would call it. The outcome is looked for in the selected annotations, in the stored
 * defaults for new ones and, in some tests, in the saved PDF. Two tests open a restricted
 * document, where a change has to pass the owner password first.
 */
#include "PanelTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "panels/ZQLineController.h"
#include "panels/ZQRectangleController.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// Cleared before and after each test, so a key found in the store was written by that test. A
// default key added to either panel belongs here as well; otherwise its value leaks from one test
// into the next.
const QStringList kShapeKeys = {
    "SKLineNoteColor", "CLineNoteOpacity", "SKLineNoteLineStyle", "SKLineNoteLineWidth", "SKLineNoteDashPattern",
    "CArrowNoteColor", "CArrowNoteOpacity", "CArrowNoteLineStyle", "CArrowNoteLineWidth", "CArrowNoteDashPatternKey",
    "CArrowNoteStartStyle", "CArrowNoteEndStyle", "ZQLinePropertColorsKey", "ZQArrowPropertColorsKey",
    "SKSquareNoteColor", "SKCircleNoteColor", "SKSquareNoteInteriorColor", "SKCircleNoteInteriorColor",
    "CSquareNoteOpacity", "CCircleNoteOpacity", "CSquareNoteInteriorOpacity", "CCircleNoteInteriorOpacity",
    "SKSquareNoteLineStyle", "SKCircleNoteLineStyle", "SKSquareNoteLineWidth", "SKCircleNoteLineWidth",
    "SKSquareNoteDashPattern", "SKCircleNoteDashPattern", "ZQRectangle_DefaultColorsKey",
    "ZQRectangle_Default_FillColorsKey", "ZQCircle_DefaultColorsKey", "ZQCircle_Default_FillColorsKey"};

// Shared by both panels: opens a document, ties the panel to its view and tool manager, and lets
// the test script the password prompt.
template <class Panel>
class ShapePanelFixture : public ::testing::Test, public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        annotest::clearKeys(kShapeKeys);
        // A virtual call, which reaches the override because SetUp() runs on the finished object;
        // in the constructor it would get this class's false.
        open(restricted());
        panel.pdfView = &view;
        panel.viewManager = manager;
        script(panel.ownerPasswordGate());
    }
    void TearDown() override { annotest::clearKeys(kShapeKeys); }
    virtual bool restricted() const { return false; }

    // The view is told first and the panel reloaded after it, since the panel takes its values
    // from the view's active annotations. An empty list makes it fall back to the active tool's
    // defaults.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel.reloadData();
    }
    void tool(ZQPDFSubToolMode mode) { manager->setSubToolMode(mode); }
    // Solid first, dashed second; the tests compare both, so two pressed buttons would be noticed.
    std::vector<ComponentState> styles() const { return {panel.solidProperty->state, panel.dashProperty->state}; }

    // Declared before the panel, so the fixture's reference to the manager outlasts the panel.
    std::shared_ptr<ZQPDFViewManager> manager = std::make_shared<ZQPDFViewManager>();
    Panel panel;
};

constexpr auto N = ComponentState::normal;
constexpr auto P = ComponentState::pressed;

class LinePanel : public ShapePanelFixture<ZQLineController> {
protected:
    // Adds a line or an arrow to the first page, with a width of 2 and in red unless told
    // otherwise.
    std::shared_ptr<TPDFLineAnnotation> line(bool arrow, double width = 2, const QColor& color = Qt::red)
    {
        auto l = TPDFLineAnnotationExtension::initWithPDFListViewNoteWith(document, arrow ? kCAnnotationTypeArrow
                                                                                          : kCAnnotationTypeLine);
        l->setBounds({100, 100, 200, 50});
        // The end points count from the corner of the bounds and not from the page: (200, 50) is
        // the far corner of a box 200 wide and 50 high.
        l->setStartPoint({0, 0});
        l->setEndPoint({200, 50});
        l->setColor(color);
        TPDFBorder border;
        border.lineWidth = width;
        l->setBorder(border);
        document->pageAtIndex(0)->addAnnotation(l);
        return l;
    }
};

TEST_F(LinePanel, TheActiveToolChoosesDefaultsAndTheLineEndingRow)
{
    tool(ZQPDFSubToolMode::arrow);
    select({});
    EXPECT_FALSE(panel.arrowTypeView->isHidden());
    // A new arrow has ending 0 on the left and 1 on the right, so the two lists start on different
    // rows.
    EXPECT_EQ(panel.arrow_leftTypeSelect->indexOfSelect(), 0);
    EXPECT_EQ(panel.arrow_RightTypeSelect->indexOfSelect(), 1);
    EXPECT_EQ(panel.defaultTarget(), kCAnnotationTypeArrow);

    tool(ZQPDFSubToolMode::line);
    select({});
    EXPECT_TRUE(panel.arrowTypeView->isHidden());
    // The handler gets the text with its unit already taken off. The width 7 is stored as it is,
    // while the opacity 40 is a percentage and is stored as 0.4.
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "7");
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.colorOpacitySelect, "40");
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 0, 255));
    annotest::reopenStore(kShapeKeys);
    EXPECT_EQ(store().doubleForKey("SKLineNoteLineWidth"), 7);
    EXPECT_EQ(store().doubleForKey("CLineNoteOpacity"), 0.4);
    EXPECT_EQ(userDefaultsColor("SKLineNoteColor"), QColor(0, 0, 255));
    // The arrow keeps its own keys, although both tools share this panel.
    EXPECT_FALSE(store().contains("CArrowNoteLineWidth"));
    // The line's colour is no other tool's: new rectangles stay unfilled.
    for (const char* other : {"SKSquareNoteInteriorColor", "SKCircleNoteInteriorColor", "SKSquareNoteColor"})
        EXPECT_FALSE(store().contains(QString::fromLatin1(other))) << other;
}

TEST_F(LinePanel, SelectionsShowTheirValuesAndWriteTheLineDefaultsFirst)
{
    auto thin = line(false, 2), wide = line(false, 5), arrow = line(true, 2);
    select({thin, wide});
    // Widths 2 and 5 differ, so the field shows a dash and the slider rests at 0; the colour is
    // the same in both and is still shown.
    EXPECT_EQ(shown(panel.lineWidthSelect), "-");
    EXPECT_EQ(panel.lineWidthSlider->properties()->percent, 0);
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(Qt::red));

    // The order matters: the arrow comes first and decides that the line ending row is shown,
    // while the line in the selection decides which defaults are written.
    select({arrow, thin});
    EXPECT_FALSE(panel.arrowTypeView->isHidden()) << "the first selected is an arrow";
    EXPECT_EQ(panel.defaultTarget(), kCAnnotationTypeLine);
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "30");
    // 30 is above the largest width, so both annotations and the stored default get 18.
    EXPECT_EQ(arrow->border().lineWidth, 18);
    EXPECT_EQ(thin->border().lineWidth, 18);
    EXPECT_EQ(store().doubleForKey("SKLineNoteLineWidth"), 18);
    EXPECT_FALSE(store().contains("CArrowNoteLineWidth"));
}

TEST_F(LinePanel, DashingAnArrowShowsTheDashRowAndLineEndsReachTheFile)
{
    auto arrow = line(true, 3);
    select({arrow});
    EXPECT_EQ(styles(), (std::vector<ComponentState>{P, N}));
    // The row's offset is 8 without the dash row and 48 with it, so showing that row moves the
    // line endings down by 40.
    EXPECT_EQ(panel.arrowTypeTopConst, 8);
    panel.componentCSelectorGroupDidChoose(panel.lineTypeSelector, panel.lineTypeSelector->items()[1]);
    EXPECT_EQ(styles(), (std::vector<ComponentState>{N, P}));
    EXPECT_FALSE(panel.linedashInfoView->isHidden());
    EXPECT_EQ(panel.arrowTypeTopConst, 48);
    EXPECT_EQ(shown(panel.lineDashSelect), "5 pt");

    // Passing true makes the select report the choice itself, so no handler is called by hand
    // here.
    panel.arrow_RightTypeSelect->selectItemAtIndex(4, true);
    panel.arrow_leftTypeSelect->selectItemAtIndex(2, true);
    EXPECT_EQ(arrow->startLineStyle(), 2);
    EXPECT_EQ(arrow->endLineStyle(), 4);
    EXPECT_EQ(store().integerForKey("CArrowNoteStartStyle"), 2);
    EXPECT_EQ(store().integerForKey("CArrowNoteEndStyle"), 4);
    const QList<QJsonObject> saved = paneltest::savedAnnotations(*document, folder);
    ASSERT_EQ(saved.size(), 1);
    // PDF lists the start ending first: the left list's 2 is written as /ClosedArrow and the right
    // list's 4 as /Circle.
    EXPECT_EQ(saved[0]["/LE"].toArray(), (QJsonArray{"/ClosedArrow", "/Circle"}));
    // /D is the PDF border style for dashed.
    EXPECT_EQ(saved[0]["/BS"].toObject()["/S"].toString(), "/D");
}

TEST_F(LinePanel, RestoringTheThirdSwatchGivesGreen)
{
    // Overwrites all five swatches with black, so the green found later can only come from the
    // restore.
    ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(
        {Qt::black, Qt::black, Qt::black, Qt::black, Qt::black}, "ZQLinePropertColorsKey");
    auto l = line(false);
    select({l});
    ComponentCColorItem* third = panel.colorGroup->items()[2];
    panel.colorGroup->componentCColorDidRightMenuItemClicked(third, menuItem("Restore Default Colors"));
    // Restoring a swatch also gives its colour to the selected line.
    EXPECT_EQ(l->color(), QColor(0, 225, 146));
    panel.colorGroup->colorPanelUpdated();
    EXPECT_EQ(ZQAnnotationPropertiesColorManager::manager().storedColors("ZQLinePropertColorsKey").value(2),
              QColor(0, 225, 146));
}

class RestrictedLinePanel : public LinePanel {
protected:
    // Makes SetUp() open the restricted document.
    bool restricted() const override { return true; }
};

TEST_F(RestrictedLinePanel, GrantedOnceAppliedOnceAndAnEmptySuccessStops)
{
    auto l = line(false, 2);
    select({l});
    // The open document keeps refusing changes while the file on disk no longer does: the
    // change must not be sent again and again.
    std::filesystem::copy_file(folder.file("plain.pdf"), path, std::filesystem::copy_options::overwrite_existing);
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "9");
    settle();
    EXPECT_EQ(l->border().lineWidth, 2);
    // The field goes back to the line's real width instead of keeping the 9 that was typed.
    EXPECT_EQ(shown(panel.lineWidthSelect), "2 pt");
}

TEST_F(RestrictedLinePanel, TheOwnerPasswordAppliesTheChangeAndClearsTheSelection)
{
    auto l = line(false, 2);
    select({l});
    answers = {{0, "owner"}};
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "9");
    settle();
    // One prompt is enough for the change to go through.
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(l->border().lineWidth, 9);
    // Unlocking leaves nothing selected; the test can still check the line because it holds its
    // own reference to it.
    EXPECT_TRUE(view.activeAnnotations().empty());
}

class RectanglePanel : public ShapePanelFixture<ZQRectangleController> {
protected:
    // An empty fill means that the shape has no interior colour, which the panel treats
    // differently from a colour.
    template <class Kind>
    std::shared_ptr<Kind> shape(const QColor& border, std::optional<QColor> fill)
    {
        auto s = annotest::make<Kind>(document, {100, 100, 80, 60});
        s->setColor(border);
        s->setInteriorColor(fill);
        return s;
    }
};

TEST_F(RectanglePanel, BorderAndFillRowsFollowTheSelection)
{
    auto blue = shape<TPDFSquareAnnotation>(Qt::blue, std::nullopt);
    select({blue});
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(Qt::blue));
    // With no fill there is no current colour, yet the first swatch is pressed, because it stands
    // for "clear".
    EXPECT_EQ(panel.fillColorGroup->currentColor, std::nullopt);
    const QList<QColor> fills =
        ZQAnnotationPropertiesColorManager::manager().storedColors("ZQRectangle_Default_FillColorsKey");
    EXPECT_EQ(panel.fillColorGroup->items()[0]->properties()->color, fills[0]);
    EXPECT_EQ(panel.fillColorGroup->items()[0]->properties()->state, ComponentState::pressed) << "no fill: the clear swatch";

    auto redFill = shape<TPDFSquareAnnotation>(Qt::blue, QColor(Qt::red));
    // Both borders are blue and stay shown, but one shape has no fill and the other is red, so no
    // fill swatch may be pressed.
    select({blue, redFill});
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(Qt::blue));
    for (ComponentCColorItem* item : panel.fillColorGroup->items())
        EXPECT_EQ(item->properties()->state, ComponentState::normal);
}

TEST_F(RectanglePanel, ASquareAndACircleWriteBothToolsDefaults)
{
    auto square = shape<TPDFSquareAnnotation>(Qt::red, std::nullopt);
    auto circle = shape<TPDFCircleAnnotation>(Qt::red, std::nullopt);
    select({square, circle});
    // The width is taken from the chosen menu item, unit included, so "6 pt" is stored as 6.
    panel.componentSelectDidSelectWithView(panel.lineWidthSelect, menuItem("6 pt"));
    panel.colorSlider->properties()->percent = 0.5;
    panel.componentSliderDidUpdate(panel.colorSlider);
    annotest::reopenStore(kShapeKeys);
    for (const char* key : {"SKSquareNoteLineWidth", "SKCircleNoteLineWidth"})
        EXPECT_EQ(store().doubleForKey(key), 6) << key;
    // One slider sets the opacity of border and fill for both tools, hence four keys.
    for (const char* key : {"CSquareNoteOpacity", "CCircleNoteOpacity", "CSquareNoteInteriorOpacity", "CCircleNoteInteriorOpacity"})
        EXPECT_EQ(store().doubleForKey(key), 0.5) << key;
    const QList<QJsonObject> saved = paneltest::savedAnnotations(*document, folder);
    ASSERT_EQ(saved.size(), 2);
    for (const QJsonObject& dict : saved) {
        EXPECT_EQ(dict["/BS"].toObject()["/W"].toDouble(), 6);
        // /CA is the annotation's opacity in the PDF file.
        EXPECT_EQ(dict["/CA"].toDouble(), 0.5);
    }
}

TEST_F(RectanglePanel, TheEllipseToolStoresItsStyleAndShowsItsDash)
{
    tool(ZQPDFSubToolMode::circle);
    select({});
    EXPECT_TRUE(panel.linedashInfoView->isHidden());
    EXPECT_EQ(shown(panel.lineDashSelect), "-") << "a solid default has no dash";
    panel.componentCSelectorGroupDidChoose(panel.lineTypeSelector, panel.lineTypeSelector->items()[1]);
    // Style 1 is dashed. Only the ellipse's key may appear, since the circle tool is active and
    // nothing is selected.
    EXPECT_EQ(store().integerForKey("SKCircleNoteLineStyle"), 1);
    EXPECT_FALSE(store().contains("SKSquareNoteLineStyle"));
    EXPECT_FALSE(panel.linedashInfoView->isHidden());
    // Turning the dash on also gives it a length, so the field no longer shows a dash sign.
    EXPECT_EQ(shown(panel.lineDashSelect), "1 pt");

    // With neither a tool nor a selection there is nothing to take values from, so the fields show
    // "-".
    manager->setSubToolMode(ZQPDFSubToolMode::none);
    select({});
    EXPECT_EQ(shown(panel.colorOpacitySelect), "-");
    EXPECT_EQ(shown(panel.lineWidthSelect), "-");
}

TEST_F(RectanglePanel, RestoringTheFirstFillSwatchClearsTheFill)
{
    // Black in all five swatches makes sure that the clear colour below comes from the restore.
    ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(
        {Qt::black, Qt::black, Qt::black, Qt::black, Qt::black}, "ZQRectangle_Default_FillColorsKey");
    auto square = shape<TPDFSquareAnnotation>(Qt::red, QColor(Qt::green));
    select({square});
    ComponentCColorItem* first = panel.fillColorGroup->items()[0];
    panel.fillColorGroup->componentCColorDidRightMenuItemClicked(first, menuItem("Restore Default Colors"));
    EXPECT_EQ(first->properties()->color, QColor(0, 0, 0, 0));
    // Accepts either form of "no fill": no interior colour at all, or one that is fully
    // transparent.
    EXPECT_FALSE(square->interiorColor() && square->interiorColor()->alpha() > 0);
    EXPECT_EQ(square->color(), QColor(Qt::red)) << "the border row is untouched";
}

}  // namespace
