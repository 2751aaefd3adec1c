/*
 * Checks the side panel host and one panel's focus handling with real panels and a real page view.
 * The first test changes the tool in a shared view manager, lets the host swap and reload its
 * content, and looks at the concrete class of the panel that results. It then makes an annotation
 * active in the view and expects the pen panel to hold it. The second test puts a panel beside the
 * view in one window and follows the keyboard focus after a click.
 */
#include "PanelTestSupport.h"

#include "annotations/TPDFInkAnnotation.h"
#include "panels/ZQEraserController.h"
#include "panels/ZQHighlightController.h"
#include "panels/ZQLineController.h"
#include "panels/ZQPenController.h"
#include "document/ZQPropertyPanels.h"
#include "panels/ZQRectangleController.h"
#include "toolbar/ZQRightSideController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The host makes the built panels through the factory and hands them the view and the state.
TEST(PanelHost, TheToolsPanelIsTheBuiltOneAndShowsTheSelection)
{
    paneltest::PanelFixture fixture;
    fixture.open();
    auto ink = annotest::make<TPDFInkAnnotation>(fixture.document, {10, 10, 50, 50});
    QWidget window;
    // The window owns the host and is declared after the fixture, so the host is gone before the
    // view it points to.
    auto* host = new ZQRightSideController(&window);
    host->setPanelFactory(&makePropertyPanel);
    auto state = std::make_shared<ZQPDFViewManager>();
    host->viewManager = state;
    host->pdfView = &fixture.view;

    // qobject_cast gives null for a panel of another class, so a row passes only with the expected
    // type.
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
    // The loop ended on the rectangle, so the pen has to be chosen again; the markup mode is still
    // set.
    state->setSubToolMode(ZQPDFSubToolMode::pen);
    fixture.view.updateActiveAnnotationsWithoutDelegate({ink});
    host->updateContentViewController();
    host->reloadData();
    auto* pen = qobject_cast<ZQPenController*>(host->contentViewController());
    ASSERT_TRUE(pen);
    // This must stop the test on a mismatch, because front() on an empty container is undefined.
    ASSERT_EQ(pen->annotations.size(), 1u);
    EXPECT_EQ(pen->annotations.front(), ink);
}

// A click on the panel's background gives the keyboard back to the document.
TEST(PanelHost, ABackgroundClickFocusesThePageView)
{
    paneltest::PanelFixture fixture;
    fixture.open();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* panel = new ZQEraserController;
    layout->addWidget(&fixture.view);
    layout->addWidget(panel);
    panel->pdfView = &fixture.view;
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus starts inside the panel, so the final check can pass only if the click moves it.
    panel->eraserSelect->setFocus();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 2, panel->height() - 2));
    EXPECT_EQ(window.focusWidget(), &fixture.view);
    // Adding the view to the layout made it a child of the window, which is destroyed before the
    // fixture. Taking it out of the layout does not change its parent, so setParent(nullptr) is
    // needed too, or the window would delete a view it does not own.
    layout->removeWidget(&fixture.view);
    fixture.view.setParent(nullptr);
}

}  // namespace
