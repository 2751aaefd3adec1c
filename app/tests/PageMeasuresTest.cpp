// Measurements drawn and reshaped on the page keep their measure record, and the owner hears
// of each change of a measurement's geometry.

#include "PageViewTestSupport.h"

#include "annotations/TPDFCaptionedAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <gtest/gtest.h>

using pageviewtest::drain;
using pageviewtest::PagePointer;
using pageviewtest::ShownView;

namespace {

// Keeps only a count, so a test that cares about one gesture sets it back to zero just before that
// gesture.
class MeasureListener : public TPDFListViewDelegate {
public:
    int changes = 0;
    void PDFListViewAnnotationMeasureInfoChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) override
    {
        ++changes;
    }
};

// Tries the three measurable classes in turn. A missing record and an annotation of another class
// both give false, and the rectangle area, which has no branch of its own, passes only if the page
// holds it as one of these three.
bool hasMeasureRecord(const TPDFAnnotation& a)
{
    if (auto* line = dynamic_cast<const TPDFLineAnnotation*>(&a))
        return line->measureInfo() != nullptr;
    if (auto* polyline = dynamic_cast<const TPDFPolylineAnnotation*>(&a))
        return polyline->measureInfo() != nullptr;
    if (auto* polygon = dynamic_cast<const TPDFPolygonAnnotation*>(&a))
        return polygon->measureInfo() != nullptr;
    return false;
}

// A letter page shown with a measure tool chosen and an owner counting the changes it hears of.
struct MeasureTool {
    // Must stay ahead of pointer: members are initialised in the order they are declared, and
    // pointer is built from this view and its page.
    ShownView shown{annotest::documentWithPage(612, 792)};
    std::shared_ptr<MeasureListener> listener = std::make_shared<MeasureListener>();
    PagePointer pointer{shown.view, shown.page()};
    explicit MeasureTool(int64_t type)
    {
        shown.view.setPdfListViewDelegate(listener);
        shown.view.setToolMode(4);
        shown.view.setAnnotationType(type);
    }
};

}  // namespace

TEST(PageMeasuresTest, AMeasureDraggedOutKeepsItsRecordAndIsReported)
{
    const struct {
        const char* name;
        int64_t type;
        // A false here only skips the check on the count. It does not demand silence from the
        // perimeter and the polygon area.
        bool reportsWhileDrawn;
    } kinds[] = {
        {"distance", 18, true},
        {"perimeter", 20, false},
        {"polygon area", 19, false},
        {"rectangle area", 17, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // A new view and listener for each kind start the count at zero and leave no earlier
        // annotation for back() to return.
        MeasureTool tool(k.type);
        auto& [shown, listener, pointer] = tool;
        pointer.drag({100, 100}, {220, 170});
        drain();
        // Ends the test before back() can be called on a missing or empty list.
        ASSERT_TRUE(shown.page()->annotations() && !shown.page()->annotations()->empty());
        const auto measure = shown.page()->annotations()->back();
        EXPECT_TRUE(hasMeasureRecord(*measure));
        if (k.reportsWhileDrawn) {
            EXPECT_GT(listener->changes, 0);
        }
    }
}

TEST(PageMeasuresTest, ReshapingADistanceTellsTheOwner)
{
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    auto listener = std::make_shared<MeasureListener>();
    view.setPdfListViewDelegate(listener);
    view.setToolMode(4);
    view.setAnnotationType(18);
    PagePointer pointer{view, shown.page()};
    pointer.drag({100, 100}, {220, 100});
    drain();
    const auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(shown.page()->annotations()->back());
    ASSERT_TRUE(line);
    // With mode and type back at 0 and the line made active, the next drag takes hold of its end
    // point instead of drawing a second distance.
    view.setToolMode(0);
    view.setAnnotationType(0);
    view.updateActiveAnnotations({line});
    // Drops what was reported while the line was drawn, so the last check counts the reshaping
    // alone.
    listener->changes = 0;
    // The end point dragged further right.
    pointer.drag(line->endPoint(), line->endPoint() + QPointF(40, 0));
    drain();
    // The line was drawn to x = 220 and its end dragged 40 further, which gives 260 to within 2
    // units.
    EXPECT_NEAR(line->endPoint().x(), 260, 2);
    EXPECT_TRUE(line->measureInfo());
    EXPECT_GT(listener->changes, 0);
}

TEST(PageMeasuresTest, ThePointerBetweenClicksAndTheNextClickTellTheOwner)
{
    const struct {
        const char* name;
        int64_t type;
    } kinds[] = {{"distance", 18}, {"perimeter", 20}, {"polygon area", 19}, {"rectangle area", 17}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        MeasureTool tool(k.type);
        auto& [shown, listener, pointer] = tool;
        // Press and release at one point make a click, which starts the shape without dragging it
        // out.
        pointer.press({100, 100});
        pointer.release({100, 100});
        drain();
        // Empties the selection, so the unfinished shape has to follow the pointer without being
        // an active annotation.
        shown.view.updateActiveAnnotations({});
        // The pointer moves with no button held: the shape waiting for its next click follows.
        listener->changes = 0;
        pointer.send(QEvent::MouseMove, pointer.at({200, 160}), Qt::NoButton, Qt::NoModifier);
        drain();
        EXPECT_GT(listener->changes, 0) << "moving";
        // The next click places the point and measures again.
        listener->changes = 0;
        pointer.press({200, 160});
        pointer.release({200, 160});
        drain();
        EXPECT_GT(listener->changes, 0) << "clicking";
        ASSERT_TRUE(shown.page()->annotations() && !shown.page()->annotations()->empty());
        EXPECT_TRUE(hasMeasureRecord(*shown.page()->annotations()->back()));
    }
}
