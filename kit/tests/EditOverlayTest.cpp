/*
 * Paints the page text widget's overlay alone onto a transparent image and checks single pixels of
 * it: frames, handles, highlight, crop mask, move guides and rubber band. The tests change the
 * shared view, its configuration, an area or the widget, and then call paint(); an image shows the
 * state at that moment, so a later change needs a new one. Since nothing but drawOverlay() touches
 * the image, an alpha of 0 means that nothing was drawn there. Positions are given in page units
 * and mapped to pixels through the widget's page transform. Frames lie 5 units outside an area's
 * bounds, so the tests work out that larger rectangle first.
 */
#include "EditCellTestSupport.h"

#include "editing/model/TPDFEditingConfig.h"
#include "text/TPDFSelection.h"

#include "edit/VTQPDFEditTextArea.h"

#include <QImage>
#include <QPainter>

#include <cmath>

using namespace editingtest;

namespace {

// Expected of handles, frames, crop marks and the rubber band alike.
const QColor kHandle(0, 136, 255);

class EditOverlay : public EditCellFixture {
protected:
    void SetUp() override
    {
        EditCellFixture::SetUp();
        // At zoom 1 a page unit is one pixel, which the small offsets in the tests count on. Tests
        // that need another zoom set it themselves.
        zoomTo(1);
    }
    // Looked up at every call and not kept, so a test that zooms gets the widget shown afterwards.
    TPDFEditPageTextWidget* text() { return textOf(first()); }
    TPDFEditingConfig& config() { return *view.editingConfig(); }
    // The overlay alone, over a transparent image of the view's size.
    QImage paint()
    {
        TPDFEditPageTextWidget* widget = text();
        // The image has the widget's size, so a point mapped by the page transform is also the
        // pixel to read.
        QImage image(widget->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the alpha checks need it to start out clear.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // With smoothing, a line that covers part of a pixel leaves a partial alpha, which the
        // width and opacity checks measure.
        painter.setRenderHint(QPainter::Antialiasing);
        widget->drawOverlay(&painter);
        painter.end();
        return image;
    }
    // The widget pixel of a page-space point.
    QPoint at(const QPointF& pagePoint) { return text()->pageTransform().map(pagePoint).toPoint(); }
    QColor pixel(const QImage& image, const QPointF& pagePoint) { return image.pixelColor(at(pagePoint)); }
    // The most opaque pixel next to a page-space point: a thin line may fall between two pixels.
    QColor strongest(const QImage& image, const QPointF& pagePoint)
    {
        // Starts out transparent, so the result has alpha 0 if none of the nine pixels is painted.
        QColor best(Qt::transparent);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = image.pixelColor(at(pagePoint) + QPoint(dx, dy));
                if (c.alpha() > best.alpha())
                    best = c;
            }
        return best;
    }
    // The painted pixels along a page-space segment, and how many were looked at.
    std::pair<int, int> paintedAlong(const QImage& image, const QPointF& from, const QPointF& to)
    {
        const QPointF a = text()->pageTransform().map(from), b = text()->pageTransform().map(to);
        const int steps = int(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
        int painted = 0;
        for (int i = 0; i <= steps; ++i) {
            // The maximum avoids dividing by zero when both points fall together; the loop then
            // looks at that one pixel.
            const QPointF p = a + (b - a) * (double(i) / std::max(1, steps));
            if (image.pixelColor(p.toPoint()).alpha() > 0)
                ++painted;
        }
        return {painted, steps + 1};
    }
    // The line's width in pixels, from the coverage across it at a widget row or column.
    double coverage(const QImage& image, int fixed, int from, int to, bool alongX)
    {
        // Adds up the alpha across the line, so its position between pixels does not matter: a
        // 1-pixel line split over two pixels gives 0.5 + 0.5 = 1. With alongX the fixed number is
        // a row, otherwise a column. The line's colour must be opaque for the sum to be a width.
        double sum = 0;
        for (int i = from; i <= to; ++i)
            sum += (alongX ? image.pixelColor(i, fixed) : image.pixelColor(fixed, i)).alphaF();
        return sum;
    }
    std::shared_ptr<TPDFEditArea> textArea() { return areaAt(first(), 0); }
    // Compares the colour only, each channel on its own; alpha is left to the caller. With the
    // default tolerance, (10, 130, 250) passes for (0, 136, 255).
    static bool near(const QColor& c, const QColor& expected, int tolerance = 12)
    {
        return std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
               std::abs(c.blue() - expected.blue()) <= tolerance;
    }
};

}  // namespace

TEST_F(EditOverlay, UnselectedAreasGetADashedFrameOutsideTheirRectangle)
{
    const QRectF frame = textArea()->bounds().adjusted(-5, -5, 5, 5);
    const QImage image = paint();
    // The left edge, away from the corners: dashes of 4 on and 4 off.
    const auto [painted, total] = paintedAlong(image, QPointF(frame.left(), frame.top() + 2), QPointF(frame.left(), frame.bottom() - 2));
    // Equal dashes and gaps paint about half of the edge. The range from a quarter to three
    // quarters allows for smoothed dash ends and for where the pattern starts, but rules out a
    // solid line.
    EXPECT_GT(painted, total / 4);
    EXPECT_LT(painted, total * 3 / 4);
    const QPoint onEdge = at(QPointF(frame.left(), frame.center().y()));
    // The middle of the edge may fall in a gap. Nine pixels in a row are longer than one dash and
    // gap of 8, so at least one of them meets a dash.
    QColor strongest(Qt::transparent);
    for (int dy = -4; dy <= 4; ++dy)
        if (image.pixelColor(onEdge + QPoint(0, dy)).alpha() > strongest.alpha())
            strongest = image.pixelColor(onEdge + QPoint(0, dy));
    EXPECT_TRUE(near(strongest, kHandle)) << strongest.name().toStdString();
    // Half of a pixel's coverage gives an alpha of about 128, which lies within the two limits,
    // while a fully covered pixel would have 255.
    EXPECT_GT(strongest.alpha(), 50);  // a 1-pixel line over two rows at most
    EXPECT_LE(strongest.alpha(), 135);
    // Inside the frame nothing is drawn.
    EXPECT_EQ(pixel(image, frame.center()).alpha(), 0);

    // A kind that is not loaded is not framed.
    view.changeEditingLoadType(2);
    EXPECT_EQ(paintedAlong(paint(), QPointF(frame.left(), frame.top()), QPointF(frame.left(), frame.bottom())).first, 0);
}

TEST_F(EditOverlay, HoverStyleFramesOnlyTheHoveredAreaSolid)
{
    // Turns the dashed frames off, so that whatever is painted comes from hovering. With no area
    // hovered yet, the edge must be empty.
    config().setIsShowEditingAreaItemHover(false);
    config().setIsShowMouseAreaHover(true);
    const QRectF frame = textArea()->bounds().adjusted(-5, -5, 5, 5);
    const QPointF from(frame.left(), frame.top() + 2), to(frame.left(), frame.bottom() - 2);
    EXPECT_EQ(paintedAlong(paint(), from, to).first, 0);
    view.setMouseHoverEditArea(textArea());
    const QImage image = paint();
    const auto [painted, total] = paintedAlong(image, from, to);
    // Every pixel painted means a solid line, unlike the dashed frame.
    EXPECT_EQ(painted, total);
    const QColor c = pixel(image, QPointF(frame.left(), frame.center().y()));
    // So faint a pixel gives its colour back only roughly, hence the tolerance of 24 instead of
    // 12.
    EXPECT_TRUE(near(c, QColor(23, 112, 244), 24)) << c.name().toStdString();
    EXPECT_GT(c.alpha(), 8);
    EXPECT_LE(c.alpha(), 27);
}

// Text has handles on two opposite sides, which move from left and right to top and bottom at a
// quarter turn, and pictures have them at the corners. The cases share one engine area and run in
// order.
TEST_F(EditOverlay, SingleSelectionHandles)
{
    struct Case {
        const char* name;
        bool picture;
        int rotation;
        bool leftRight, topBottom, corners;
    } cases[] = {
        {"text", false, 0, true, false, false},
        {"text at 90", false, 90, false, true, false},
        {"text at 180", false, 180, true, false, false},
        {"text at 270", false, 270, false, true, false},
        {"picture", true, 0, false, false, true},
    };
    for (const Case& c : cases) {
        // Turned to the case's angle from wherever the previous case left it.
        onEngine([&] {
            VTQPDFEditTextArea* area = first()->editPage()->GetEditArea(0)->AsTextArea();
            const _VTQ_RECT f = area->GetFrame();
            // The turn still needed, brought into 0 to 359 because % keeps the sign in C++. Going
            // from 270 back to 0 gives -270, then 90. No turn is made when the result is 0.
            const int by = ((c.rotation - area->GetRotation()) % 360 + 360) % 360;
            if (by)
                area->RotateBy(int16_t(by), false, {(f.left + f.right) / 2, (f.bottom + f.top) / 2});
        });
        // Fetched after the turn, so that the bounds are those of the turned area. The picture
        // case wraps the same engine area as an image area, so only the kit's type differs.
        auto area = textArea();
        if (c.picture)
            area = std::make_shared<TPDFEditImageArea>(first(), area->editArea(), area->bounds());
        view.updateEditingArea(area);
        const QRectF r = area->bounds().adjusted(-5, -5, 5, 5);
        const QImage image = paint();
        // Full opacity is required as well as the colour, so that a thin frame line passing the
        // point is not taken for a handle.
        const auto handle = [&](const QPointF& p) { return near(pixel(image, p), kHandle) && pixel(image, p).alpha() == 255; };
        EXPECT_EQ(handle(QPointF(r.left(), r.center().y())), c.leftRight) << c.name;
        EXPECT_EQ(handle(QPointF(r.right(), r.center().y())), c.leftRight) << c.name;
        EXPECT_EQ(handle(QPointF(r.center().x(), r.bottom())), c.topBottom) << c.name;
        EXPECT_EQ(handle(QPointF(r.center().x(), r.top())), c.topBottom) << c.name;
        EXPECT_EQ(handle(r.topLeft()), c.corners) << c.name;
        EXPECT_EQ(handle(r.bottomRight()), c.corners) << c.name;
        // The rounded dot sits on a white ring, one pixel wide at this zoom.
        if (c.corners) {
            bool white = false;
            // Rounding decides which pixel the ring falls on, so a short stretch outside the dot
            // is searched in half units and one nearly white pixel is enough.
            for (double dx = -7; dx <= -5; dx += 0.5) {
                const QColor ring = pixel(image, r.topLeft() + QPointF(dx, 0));
                white = white || (ring.alpha() >= 128 && ring.red() > 200 && ring.green() > 200 && ring.blue() > 200);
            }
            EXPECT_TRUE(white) << c.name;
        }
    }
}

TEST_F(EditOverlay, TheTextHighlightFillsEachLineAndReachesThePagesUpperPartBelowFullZoom)
{
    // Set before the area is fetched and selected, so that the selection belongs to the widget at
    // this zoom.
    zoomTo(0.5);
    const auto area = textArea();
    view.updateEditingArea(area);
    // A line high on the page: beyond the view's own size in page units at this zoom.
    const QList<QPointF> quad{QPointF(40, 360), QPointF(200, 360), QPointF(40, 340), QPointF(200, 340)};
    // The highlight is drawn from the lines inside a selection, so the quad goes into a line
    // selection, which goes into an outer one.
    auto line = std::make_shared<TPDFSelection>();
    line->setTransformedQuadPoints(quad);
    auto selection = std::make_shared<TPDFSelection>();
    selection->setSelectionsByLine({line});
    area->setSelection(selection);
    const QImage image = paint();
    // The middle of the quad: halfway between 40 and 200, and between 340 and 360.
    const QColor c = pixel(image, QPointF(120, 350));
    EXPECT_TRUE(near(c, QColor(100, 149, 237), 4)) << c.name().toStdString();
    // An alpha of 102 is 0.4 of 255.
    EXPECT_NEAR(c.alpha(), 102, 4);
    // Five units above the quad's upper edge, so the fill must stop at the line.
    EXPECT_EQ(pixel(image, QPointF(120, 365)).alpha(), 0);
}

TEST_F(EditOverlay, SeveralSelectedAreasGetTheirFramesAndOneGroupFrameWithHandles)
{
    // This local hides the fixture's text(), which is why the widget is reached through this->
    // below.
    const auto text = textArea();
    // No engine area stands behind this picture; its rectangle is all this test needs.
    auto picture = std::make_shared<TPDFEditImageArea>(first(), nullptr, QRectF(60, 100, 80, 60));
    view.updateEditingAreas({text, picture});
    const QImage image = paint();
    const QRectF own = picture->bounds().adjusted(-5, -5, 5, 5);
    const QColor edge = pixel(image, QPointF(own.left(), own.center().y()));
    EXPECT_TRUE(near(edge, kHandle)) << edge.name().toStdString();
    // The union of both bounds is taken first and widened by 5 afterwards, and the widget has to
    // report the same rectangle.
    const QRectF group = text->bounds().united(picture->bounds()).adjusted(-5, -5, 5, 5);
    EXPECT_EQ(text->bounds().united(picture->bounds()).adjusted(-5, -5, 5, 5), this->text()->editingAreaSelectionBounds());
    // A text area in the group: handles at the middle of its left and right edges.
    const QColor left = pixel(image, QPointF(group.left(), group.center().y()));
    EXPECT_TRUE(near(left, kHandle) && left.alpha() == 255) << left.name().toStdString();
    // The frame may pass through the corner, so only a pixel that is both opaque and in the handle
    // colour fails.
    EXPECT_EQ(pixel(image, group.topLeft()).alpha() == 255 && near(pixel(image, group.topLeft()), kHandle), false);
}

TEST_F(EditOverlay, CropModeMasksOutsideTheCropRectangleAndMarksIt)
{
    auto picture = std::make_shared<TPDFEditImageArea>(first(), nullptr, QRectF(20, 20, 260, 200));
    picture->setIsCropMode(true);
    picture->setCropRect(QRectF(60, 60, 150, 120));
    view.updateEditingArea(picture);
    const QImage image = paint();
    // Inside the picture but outside the crop rectangle, so the mask covers it. The colour is
    // compared with its alpha cut off, and 153 is 0.6 of 255.
    const QColor masked = pixel(image, QPointF(30, 30));
    EXPECT_EQ(masked.rgb() & 0xffffff, 0u);
    EXPECT_NEAR(masked.alpha(), 153, 3);
    EXPECT_EQ(pixel(image, QPointF(130, 120)).alpha(), 0);
    // The corner marks, 5 units wide, lie on the crop rectangle's edges.
    const QColor mark = pixel(image, QPointF(60, 70));
    EXPECT_TRUE(near(mark, kHandle) && mark.alpha() == 255) << mark.name().toStdString();
    // The middle of the edge at 180, as 135 lies halfway between 60 and 210.
    const QColor middle = pixel(image, QPointF(135, 180));
    EXPECT_TRUE(near(middle, kHandle) && middle.alpha() == 255) << middle.name().toStdString();
    // No handles in crop mode.
    EXPECT_EQ(pixel(image, QPointF(15, 120)).alpha(), 0);
}

TEST_F(EditOverlay, MoveGuidesAndTarget)
{
    auto area = textArea();
    view.updateEditingArea(area);
    TPDFEditPageTextWidget* widget = text();
    config().setIsShowEditingAreaHover(true);
    // The points are taken in pairs, each pair one guide line; here only the line at height 50 is
    // complete.
    widget->setDragHoverPoints({QPointF(20, 50), QPointF(280, 50), QPointF(20, 80)});  // the odd last point is left out
    widget->setDragHoverRect(QRectF(100, 150, 50, 50));
    const QImage image = paint();
    EXPECT_GT(pixel(image, QPointF(150, 50)).alpha(), 0);
    // Would meet paint if the leftover point were joined to the first one. It starts at 55 to keep
    // clear of the guide at 50.
    EXPECT_EQ(paintedAlong(image, QPointF(20, 55), QPointF(20, 78)).first, 0);
    const QColor fill = pixel(image, QPointF(125, 175));
    EXPECT_TRUE(near(fill, QColor(23, 112, 244))) << fill.name().toStdString();
    // About a tenth of 255.
    EXPECT_NEAR(fill.alpha(), 26, 6);

    // The points are still set, so the setting alone must hide the guides.
    config().setIsShowEditingAreaHover(false);
    EXPECT_EQ(pixel(paint(), QPointF(150, 50)).alpha(), 0);
}

TEST_F(EditOverlay, RubberBand)
{
    TPDFEditPageTextWidget* widget = text();
    EXPECT_EQ(pixel(paint(), QPointF(50, 100)).alpha(), 0);
    widget->setSelectBounds(QRectF(50, 50, 100, 100));
    const QImage image = paint();
    const QColor c = strongest(image, QPointF(50, 100));
    EXPECT_TRUE(near(c, kHandle)) << c.name().toStdString();
    EXPECT_GT(c.alpha(), 100);
    // The middle stays clear, as the band is an outline without a fill.
    EXPECT_EQ(pixel(image, QPointF(100, 100)).alpha(), 0);
}

TEST_F(EditOverlay, LineWidthsFollowTheZoom)
{
    // bw 4: min(bw / s, s) page units, that times s pixels.
    config().setEditingBorderWidth(4);
    // At 0.5 the smaller value is 0.5 units, or 0.25 pixels; at 1 it is 1 and 1; at 2 both values
    // are 2 units, or 4 pixels.
    struct Case {
        double zoom, pixels;
    } cases[] = {{0.5, 0.25}, {1, 1}, {2, 4}};
    for (const Case& c : cases) {
        zoomTo(c.zoom);
        TPDFEditPageTextWidget* widget = text();
        ASSERT_TRUE(widget) << c.zoom;
        widget->setSelectBounds(QRectF(50, 50, 150, 150));
        const QImage image = paint();
        // Halfway up the band's left side, away from its corners. The 8 pixels taken on either
        // side hold even the 4-pixel line whole.
        const QPoint edge = at(QPointF(50, 125));
        EXPECT_NEAR(coverage(image, edge.y(), edge.x() - 8, edge.x() + 8, true), c.pixels, 0.2) << c.zoom;
        // An empty rectangle takes the band away before the next zoom.
        widget->setSelectBounds(QRectF());
    }
}

TEST_F(EditOverlay, HandleStylesFollowTheZoomPointType)
{
    // Only style 1 is an open square that interrupts the frame; the other three are filled.
    struct Case {
        int64_t type;
        bool centreFilled, outlineAtEdge, frameOpenAtMiddle;
    } cases[] = {{2, true, false, false}, {1, false, true, true}, {0, true, false, false}, {3, true, false, false}};
    const auto area = textArea();
    view.updateEditingArea(area);
    const QRectF r = area->bounds().adjusted(-5, -5, 5, 5);
    for (const Case& c : cases) {
        config().setZoomPointType(c.type);
        const QImage image = paint();
        // The handle's centre, which is also on the frame line. The fill is therefore read 1.5
        // units to the side, where the line itself cannot pass for it. A filled handle may reach
        // the outline's pixel too, so the outline counts only when the centre is open.
        const QPointF middle(r.left(), r.center().y());
        EXPECT_EQ(pixel(image, middle + QPointF(1.5, 0)).alpha() == 255, c.centreFilled) << c.type;
        // The outlined square's right side, half the handle size from the point.
        EXPECT_EQ(strongest(image, middle + QPointF(5, 0)).alpha() > 100 && !c.centreFilled, c.outlineAtEdge) << c.type;
        // Style 1 leaves a gap in the frame around the handle, inside the square.
        EXPECT_EQ(pixel(image, middle + QPointF(0, 2.5)).alpha() == 0, c.frameOpenAtMiddle) << c.type;
    }
}
