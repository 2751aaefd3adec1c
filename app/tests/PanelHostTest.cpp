#include "PanelTestSupport.h"

#include "annotations/TPDFInkAnnotation.h"
#include "panels/ZQEraserController.h"
#include "panels/ZQHighlightController.h"
#include "panels/ZQLineController.h"
#include "panels/ZQPenController.h"
#include "panels/ZQPropertyPanels.h"
#include "panels/ZQRectangleController.h"
#include "toolbar/ZQRightSideController.h"

#include <gtest/gtest.h>

namespace {

// The host makes the built panels through the factory and hands them the view and the state.
TEST(PanelHost, TheToolsPanelIsTheBuiltOneAndShowsTheSelection)
{
    paneltest::PanelFixture fixture;
    fixture.open();
    auto ink = annotest::make<TPDFInkAnnotation>(fixture.document, {10, 10, 50, 50});
    QWidget window;
    auto* host = new ZQRightSideController(&window);
    host->setPanelFactory(&makePropertyPanel);
    auto state = std::make_shared<ZQPDFViewManager>();
    host->viewManager = state;
    host->pdfView = &fixture.view;

    const struct {
        ZQPDFSubToolMode tool;
        std::function<bool(ZQRightSidePanel*)> isBuilt;
    } cases[] = {
        {ZQPDFSubToolMode::pen, [](ZQRightSidePanel* p) { return qobject_cast<ZQPenController*>(p) != nullptr; }},
        {ZQPDFSubToolMode::eraser, [](ZQRightSidePanel* p) { return qobject_cast<ZQEraserController*>(p) != nullptr; }},
        {ZQPDFSubToolMode::highlight, [](ZQRightSidePanel* p) { return qobject_cast<ZQHighlightController*>(p) != nullptr; }},
        {ZQPDFSubToolMode::arrow, [](ZQRightSidePanel* p) { return qobject_cast<ZQLineController*>(p) != nullptr; }},
        {ZQPDFSubToolMode::rectangle, [](ZQRightSidePanel* p) { return qobject_cast<ZQRectangleController*>(p) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.tool));
        state->setToolMode(ZQPDFToolsMode::markup);
        state->setSubToolMode(c.tool);
        host->updateContentViewController();
        host->reloadData();
        ASSERT_TRUE(host->contentViewController());
        EXPECT_TRUE(c.isBuilt(host->contentViewController()));
    }
    state->setSubToolMode(ZQPDFSubToolMode::pen);
    fixture.view.updateActiveAnnotationsWithoutDelegate({ink});
    host->updateContentViewController();
    host->reloadData();
    auto* pen = qobject_cast<ZQPenController*>(host->contentViewController());
    ASSERT_TRUE(pen);
    ASSERT_EQ(pen->annotations.size(), 1u);
    EXPECT_EQ(pen->annotations.front(), ink);
}

}  // namespace
