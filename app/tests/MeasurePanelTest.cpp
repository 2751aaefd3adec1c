// The measurement panel: the defaults it shows with nothing selected, the sections of each
// measurement type, changes applied to every selected measurement and kept as the type's
// defaults, and the owner password asked once for a protected document.

#include "MeasureTestSupport.h"
#include "PanelTestSupport.h"

#include "annotations/TPDFMeasureInfo.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "inputs/ComponentTextField.h"
#include "navigation/ComponentSegmentedItem.h"
#include "panels/ZQMeasureController.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Info = TPDFMeasureDefaultInfo;
using paneltest::menuItem;

// Reads the text in the select's field, so the tests compare what the user sees, unit included.
QString shown(ComponentSelect* select)
{
    return select->inputField->text();
}

// The measurements' built-in red, 252, 31, 31 of 255.
QString red() { return QColor(252, 31, 31).name(); }

class MeasurePanelTest : public ::testing::Test, public paneltest::PanelFixture {
protected:
    // The order matters: the keys are emptied before the panel exists, and the tool mode is set
    // before reloadData, which would otherwise find no measuring tool. The document is opened
    // through restricted(), a virtual call that reaches a derived fixture's answer because SetUp
    // runs after construction has finished.
    void SetUp() override
    {
        annotest::clearKeys(measuretest::measureKeys());
        open(restricted());
        manager->setSubToolMode(ZQPDFSubToolMode::measure);
        panel = std::make_unique<ZQMeasureController>();
        panel->pdfView = &view;
        panel->viewManager = manager;
        script(panel->ownerPasswordGate());
        panel->reloadData();
    }
    // The panel goes first, so it no longer exists when the keys are emptied and the fixture's
    // view and manager are destroyed.
    void TearDown() override
    {
        panel.reset();
        annotest::clearKeys(measuretest::measureKeys());
    }
    // A derived fixture returns true to run the same setup on a document that asks for the owner
    // password.
    virtual bool restricted() const { return false; }

    // A horizontal distance of 244 - 100 = 144 pt, or 2 inches. The height is a parameter so that
    // several can lie on the page without covering each other. Its figures are computed last, once
    // both points are set and the page holds it.
    std::shared_ptr<TPDFLineAnnotation> distance(double y)
    {
        auto line = TPDFLineAnnotationExtension::initWithPDFListViewMeasureWith(document);
        line->setStartPoint({100, y});
        line->setEndPoint({244, y});
        document->pageAtIndex(0)->addAnnotation(line);
        TPDFLineAnnotationExtension::updateMeasureInfo(*line);
        return line;
    }
    // A right triangle with two sides of 144 pt, so its area is 144 * 144 / 2 = 10368 square
    // points, or 2 square inches. The bounds are set by hand to the box around the three points.
    std::shared_ptr<TPDFPolygonAnnotation> area()
    {
        auto polygon = TPDFPolygonAnnotationExtension::initWithPDFListViewNoteWith(document, kCAnnotationTypePolygon);
        polygon->setSavePoints(QList<QPointF>{{100, 400}, {244, 400}, {244, 544}});
        polygon->setBounds({100, 400, 144, 144});
        document->pageAtIndex(0)->addAnnotation(polygon);
        TPDFPolygonAnnotationExtension::updateMeasureInfo(*polygon, kCAnnotationTypePolygon);
        return polygon;
    }
    // Does not add anything to the page: the annotations must already be on it, as distance() and
    // area() leave them.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel->reloadData();
    }

    std::shared_ptr<ZQPDFViewManager> manager = std::make_shared<ZQPDFViewManager>();
    std::unique_ptr<ZQMeasureController> panel;
};

}  // namespace

// Type 18 is the distance, the type chosen when nothing is stored. Its line section is 112 high
// because it includes the row of line ends.
TEST_F(MeasurePanelTest, AnEmptyStoreShowsTheDistanceDefaults)
{
    ZQMeasureController& p = *panel;
    EXPECT_EQ(p.annotationType, 18);
    EXPECT_TRUE(p.line_Property->active);
    EXPECT_FALSE(p.typeSegmented->isHidden());
    // The information section starts 56 down, below the row of types, and moves to 0 when that row
    // is hidden.
    EXPECT_EQ(p.infoTopConst, 56);
    EXPECT_EQ(p.fontColorGroup->currentColor->name(), red());
    EXPECT_EQ(p.ColorGroup->currentColor->name(), red());
    EXPECT_EQ(shown(p.colorOpacitySelect), "100%");
    EXPECT_EQ(p.solidProperty->state, ComponentState::pressed);
    EXPECT_EQ(shown(p.lineWidthSelect), "2 pt");
    EXPECT_EQ(shown(p.fontNameSelect), "Helvetica");
    EXPECT_EQ(shown(p.fontStyleSelect), "Regular");
    EXPECT_EQ(shown(p.fontSizeSelect), "12 pt");
    EXPECT_TRUE(p.fillColorGroup->isHidden());
    EXPECT_TRUE(p.displayBGView->isHidden());
    EXPECT_FALSE(p.arrowTypeView->isHidden());
    EXPECT_EQ(p.colorBGViewHeightConst, 152);
    EXPECT_EQ(p.lineBGViewHeightConst, 112);

    // Another tool with a measurement selected: no type row.
    manager->setSubToolMode(ZQPDFSubToolMode::none);
    // With no measuring tool the panel takes its content from the selected distance, so there is
    // no type to choose.
    select({distance(300)});
    EXPECT_TRUE(p.typeSegmented->isHidden());
    EXPECT_EQ(p.infoTopConst, 0);
}

TEST_F(MeasurePanelTest, EachTypeShowsItsSections)
{
    ZQMeasureController& p = *panel;
    // The row of line ends accounts for the difference between the two heights: 72 without it, 112
    // with it. The distance comes last because the panel starts on it; in this order every choice
    // really changes the type, 18 to 17, 20, 19 and back to 18.
    const struct {
        const char* name;
        std::shared_ptr<ComponentSegmentedProperty> item;
        int64_t type;
        bool fill, display, ends;
        int lineHeight;
    } types[] = {
        {"rectangle area", p.rectangle_Property, 17, true, true, false, 72},
        {"perimeter", p.multiLine_Property, 20, false, false, false, 72},
        {"polygon area", p.polygon_Property, 19, true, true, false, 72},
        {"distance", p.line_Property, 18, false, false, true, 112},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        p.selectMeasureType(t.item);
        EXPECT_EQ(p.annotationType, t.type);
        // The choice has to reach three places that must agree: the panel, the stored type and the
        // page view that will draw it.
        EXPECT_EQ(userDefaultsInt(QStringLiteral("CMeasureTypeKey")), t.type);
        EXPECT_EQ(view.annotationType(), t.type);
        EXPECT_TRUE(t.item->active);
        EXPECT_EQ(!p.fillColorGroup->isHidden(), t.fill);
        EXPECT_EQ(!p.displayBGView->isHidden(), t.display);
        EXPECT_EQ(!p.arrowTypeView->isHidden(), t.ends);
        EXPECT_EQ(p.lineBGViewHeightConst, t.lineHeight);
        // The boxes are checked just for the two area types, the ones whose display section is
        // visible. With an empty store both start ticked.
        if (t.display) {
            EXPECT_EQ(p.displayLengthCheckBox->properties()->checkboxType, componentCheckboxType::selected);
            EXPECT_EQ(p.displayArea_CheckBox->properties()->checkboxType, componentCheckboxType::selected);
        }
    }
    // A selection ending in a distance (in page order) shows no fill even while areas are drawn.
    p.selectMeasureType(p.polygon_Property);
    // The order of these three calls is the page order the selections below depend on: area,
    // distance, area. The first selection then ends in the distance and hides the fill, and the
    // second ends in an area and shows it.
    const auto first = area();
    const auto line = distance(300);
    const auto last = area();
    select({first, line});
    EXPECT_TRUE(p.fillColorGroup->isHidden());
    select({line, last});
    ASSERT_EQ(p.annotations.size(), 2u);
    EXPECT_FALSE(p.fillColorGroup->isHidden());
}

// Several values are out of range on purpose: a width of 40 is limited to 18 pt and a font size of
// 500 to 288 pt. The size of 112 pt chosen before it must be replaced.
TEST_F(MeasurePanelTest, ChangesGoToEverySelectedMeasurementAndBecomeDefaults)
{
    ZQMeasureController& p = *panel;
    const auto a = distance(300), b = distance(340);
    select({a, b});
    ASSERT_EQ(p.annotations.size(), 2u);
    const QColor blue(0, 0, 255), green(0, 160, 0);
    p.componentCColorDidChooseColor(p.ColorGroup, blue);
    p.componentCColorDidChooseColor(p.fontColorGroup, green);
    p.componentSelectDidSelectWithView(p.colorOpacitySelect, menuItem("25%"));
    p.componentSelectTextDidEndEditingRemoveUnit(p.lineWidthSelect, "40");
    // The second item is the dashed line, border style 1. It is chosen before the dash length, and
    // it also opens the dash row checked further down.
    p.componentCSelectorGroupDidChoose(p.lineTypeSelector, p.lineTypeSelector->items()[1]);
    p.componentSelectTextDidEndEditingRemoveUnit(p.lineDashSelect, "5");
    // The select's own index is moved first and the delegate is called by hand after it, as a
    // click would do both. The end style expected is that index, 2.
    p.arrow_RightTypeSelect->selectItemAtIndex(2, false);
    p.componentSelectDidSelectWithView(p.arrow_RightTypeSelect, menuItem("Arrow Close"));
    p.componentSelectDidSelectWithView(p.fontSizeSelect, menuItem("112 pt"));
    p.componentSelectTextDidEndEditingRemoveUnit(p.fontSizeSelect, "500");
    p.componentSelectDidSelectWithView(p.fontNameSelect, menuItem("Courier"));
    // Both lines are checked, since a change that reached just the first of the selection would
    // still leave correct defaults.
    for (const auto& line : {a, b}) {
        EXPECT_EQ(line->color(), blue);
        EXPECT_EQ(line->fontColor(), green);
        EXPECT_DOUBLE_EQ(line->opacity(), 0.25);
        EXPECT_EQ(line->border().lineWidth, 18);
        EXPECT_EQ(line->border().style, 1);
        EXPECT_EQ(line->endLineStyle(), 2);
        EXPECT_EQ(line->fontSize(), 288);
        EXPECT_EQ(line->cFont().familyName(), "Courier");
    }
    // The same values are now the defaults of type 18, so the next distance drawn starts with
    // them.
    EXPECT_EQ(Info::defaultBorderColor(18), blue);
    EXPECT_EQ(Info::defaultFontColor(18), green);
    EXPECT_DOUBLE_EQ(Info::defaultOpacity(18), 0.25);
    EXPECT_EQ(Info::defaultLineWidth(18), 18);
    EXPECT_EQ(Info::defaultLineStyle(18), 1);
    EXPECT_EQ(Info::defaultDashPattern(18), std::vector<double>{5});
    EXPECT_EQ(Info::defaultEndStyle(18), 2);
    EXPECT_EQ(Info::defaultFontSize(18), 288);
    EXPECT_EQ(Info::defaultFontName(18), "Courier");
    EXPECT_EQ(Info::defaultBorderColor(20).name(), red()) << "the other types keep theirs";
    // The panel shows what it applied.
    EXPECT_EQ(shown(p.lineWidthSelect), "18 pt");
    EXPECT_FALSE(p.linedashInfoView->isHidden());
    // The dash row adds 40 to the distance's usual 112.
    EXPECT_EQ(p.lineBGViewHeightConst, 152);

    // The width slider is not rounded; the field shows whole points.
    p.lineWidthSlider->properties()->percent = 0.5;
    // Widths run from 1 to 18 pt, so the middle of the slider is 1 + 0.5 * 17 = 9.5. Both lines
    // keep the half point while the field rounds it to 10.
    p.componentSliderDidUpdate(p.lineWidthSlider);
    for (const auto& line : {a, b})
        EXPECT_DOUBLE_EQ(line->border().lineWidth, 9.5);
    EXPECT_EQ(shown(p.lineWidthSelect), "10 pt");
}

// The caption type adds up what is shown: 3 is length and area together, and 1 is what remains
// when the length is taken away.
TEST_F(MeasurePanelTest, TheDisplayBoxesSetWhatAnAreaShows)
{
    ZQMeasureController& p = *panel;
    p.selectMeasureType(p.polygon_Property);
    const auto polygon = area();
    select({polygon});
    ASSERT_EQ(polygon->measureInfo()->captionType, 3);
    // The box's new state is set before the click is reported, because checkBoxClicked is called
    // directly and nothing else would change the box.
    p.displayLengthCheckBox->properties()->checkboxType = componentCheckboxType::unselected;
    p.checkBoxClicked(p.displayLengthCheckBox);
    EXPECT_EQ(polygon->measureInfo()->captionType, 1);
    // The default for type 19 follows the change as well, with its area setting left alone.
    EXPECT_FALSE(Info::showsLength(19));
    EXPECT_TRUE(Info::showsArea(19));
}

namespace {
class ProtectedMeasurePanelTest : public MeasurePanelTest {
protected:
    bool restricted() const override { return true; }
};
}  // namespace

// Two measurements are selected so that a prompt for each of them would be noticed: the count must
// rise by one per attempt, to 1 and then 2.
TEST_F(ProtectedMeasurePanelTest, TheOwnerPasswordIsAskedOnceAndTheChangeAppliedOnce)
{
    ZQMeasureController& p = *panel;
    const auto a = distance(300), b = distance(340);
    select({a, b});
    // Cancel leaves them.
    answers = {{1, ""}};
    p.componentCColorDidChooseColor(p.ColorGroup, QColor(0, 0, 255));
    // The prompt's outcome is awaited here; the colour and the count are read after it.
    settle();
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(a->color()->name(), red());
    // The password applies the colour to both once, and clears the selection.
    answers = {{0, "owner"}};
    p.componentCColorDidChooseColor(p.ColorGroup, QColor(0, 0, 255));
    settle();
    EXPECT_EQ(promptsShown, 2);
    EXPECT_EQ(a->color(), QColor(0, 0, 255));
    EXPECT_EQ(b->color(), QColor(0, 0, 255));
    EXPECT_TRUE(view.activeAnnotations().empty());
    // The default is written along with the annotations once the password is accepted.
    EXPECT_EQ(Info::defaultBorderColor(18), QColor(0, 0, 255));
}
