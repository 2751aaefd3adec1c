// A document tab with the measuring tool: the floating window of the kind attached inside the
// document window's corner, its figures following a distance drawn with the pointer, hidden on a
// mode change or a tab switch and back on return, and the settings sheet of the right panel.

#include "DocumentTestSupport.h"
#include "MeasureTestSupport.h"
#include "ShownTabSupport.h"
#include "TabContentsStub.h"

#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "document/ZQDocumentPageView.h"
#include "inputs/ComponentTextField.h"
#include "document/ZQMainViewController.h"
#include "panels/CAreaMeasureInfoWindowController.h"
#include "panels/CDistanceMeasureInfoWindowController.h"
#include "panels/CDistanceSettingWindowController.h"
#include "panels/CPerimeterMeasureInfoWindowController.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "support/FixtureFolder.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQRightSideController.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using pageviewtest::waitFor;

struct MeasureTab : doctest::ShownTab {
    using ShownTab::ShownTab;
    void chooseMeasuring()
    {
        state().setToolMode(ZQPDFToolsMode::markup);
        tab->pdfToolbarController()->reloadToolbarStates();
        clickToolbarItem(QStringLiteral("ZQPDFToolbar_measure_Identifier"));
    }
    bool attached(CMeasureInfoWindowController* info) { return info && info->isAttached(); }
};

class MeasureTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(measuretest::measureKeys());
        orlo::DocumentController::shared().setPrompts(prompts);
    }
    void TearDown() override
    {
        annotest::clearKeys(measuretest::measureKeys());
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
};

}  // namespace

TEST_F(MeasureTabTest, TheDistanceWindowFollowsTheToolTheDrawingAndTheTab)
{
    MeasureTab shown(folder.makePdf("measure.pdf", 2));
    ZQMainViewController& tab = *shown.tab;
    shown.chooseMeasuring();
    ASSERT_EQ(shown.state().subToolMode(), ZQPDFSubToolMode::measure);
    ASSERT_EQ(shown.pages->annotationType(), 18);
    CDistanceMeasureInfoWindowController* distance = tab.distanceMeasureInfoWindowController();
    ASSERT_TRUE(shown.attached(distance));
    EXPECT_FALSE(shown.attached(tab.perimeterMeasureInfoWindowController()));
    EXPECT_EQ(distance->window()->parentWidget(), &shown.window);
    EXPECT_TRUE(distance->window()->windowFlags() & Qt::Tool);
    const int inset = shown.state().showRightSide() && tab.rightSideController() ? tab.rightSideController()->width() : 0;
    EXPECT_EQ(distance->window()->pos(),
              CMeasureInfoWindowController::placeFor(shown.window.frameGeometry(), distance->window()->size(), inset));
    EXPECT_EQ(distance->scaleLabel->text(), "1 cm = 1 cm");

    // A distance drawn with the pointer: the window follows it before the second click.
    pageviewtest::PagePointer pointer{*shown.pages, shown.pages->document()->pageAtIndex(0)};
    // Drawn after the opening's first render: the page the pointer aims at is still the page
    // the view draws (the layouts of the opening once remade every page 300 ms in).
    waitFor(400);
    pointer.press({100, 300});
    pointer.release({100, 300});
    waitFor(20);
    pointer.send(QEvent::MouseMove, pointer.at({172, 300}), Qt::NoButton, Qt::NoModifier);
    waitFor(20);
    EXPECT_EQ(distance->lengthLabel->text(), measuretest::local("2.54 cm"));
    pointer.send(QEvent::MouseMove, pointer.at({244, 300}), Qt::NoButton, Qt::NoModifier);
    waitFor(20);
    EXPECT_EQ(distance->lengthLabel->text(), measuretest::local("5.08 cm"));
    pointer.press({244, 300});
    pointer.release({244, 300});
    waitFor(50);
    EXPECT_TRUE(shown.attached(distance));
    EXPECT_EQ(distance->lengthLabel->text(), measuretest::local("5.08 cm"));
    EXPECT_EQ(distance->angleLabel->text(), measuretest::local("0.00") + QChar(0x00B0));

    // Another mode hides it; back to measuring brings it again.
    tab.pdfToolbarController()->selectItem(QStringLiteral("ZQPDFToolbar_Edit_Identifier"));
    waitFor(50);
    ASSERT_EQ(shown.state().toolMode(), ZQPDFToolsMode::edit);
    EXPECT_FALSE(shown.attached(distance));
    shown.chooseMeasuring();
    EXPECT_TRUE(shown.attached(distance));

    // Another tab chosen, then this one again.
    tab.hideMeasureFloatingWindows();
    EXPECT_FALSE(shown.attached(distance));
    postTabSelected(&tab);
    EXPECT_TRUE(shown.attached(distance));

    // Escape on a measurement being drawn.
    tab.hideMeasureFloatingWindows();
    EXPECT_FALSE(shown.attached(distance));
}

TEST_F(MeasureTabTest, TheRightPanelOpensTheSettingsSheetAndOkBringsTheWindowBack)
{
    MeasureTab shown(folder.makePdf("settings.pdf", 1));
    ZQMainViewController& tab = *shown.tab;
    shown.chooseMeasuring();
    CDistanceMeasureInfoWindowController* distance = tab.distanceMeasureInfoWindowController();
    ASSERT_TRUE(shown.attached(distance));
    shown.state().setShowRightSide(true);
    tab.refreshToolbarRightViewInfo();
    waitFor(50);
    ZQRightSideController* right = tab.rightSideController();
    ASSERT_TRUE(right && right->contentViewController());
    ASSERT_EQ(right->contentViewController()->kind(), ZQRightPanelKind::measure);
    right->headerRightButtonClicked();
    waitFor(50);
    CDistanceSettingWindowController* sheet = tab.measureSettingWindowController();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(shown.attached(distance)) << "the sheet takes the distance window away";
    EXPECT_EQ(sheet->annotationType, 18);
    sheet->rulerTranslateInput->inputField->setText("4");
    sheet->buttonItemClick_Done();
    waitFor(50);
    EXPECT_EQ(TPDFMeasureDefaultInfo::rulerTranslate(18), 4);
    EXPECT_TRUE(shown.attached(distance));
    EXPECT_EQ(distance->scaleLabel->text(), "1 cm = 4 cm");
}
