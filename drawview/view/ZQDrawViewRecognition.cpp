// Recognised shapes on the drawing view: collecting a stroke's points, replacing the finished
// stroke by its shape, and drawing a shape record with the current brush.

#include "view/ZQDrawView.h"

#include "shape/LineProcess.h"
#include "shape/ShapeTrace.h"
#include "shape/Unitily.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <iterator>

Q_LOGGING_CATEGORY(lcShapeRecognition, "orlo.drawview.shape", QtInfoMsg)

namespace {

bool shapeTraceOn()
{
    return lcShapeRecognition().isDebugEnabled();
}

void writeShapeTrace(const char* line)
{
    qCDebug(lcShapeRecognition).noquote() << line;
}

// The shapesMark bit of each drawable type; 0 for the types that are never drawn.
int32_t shapeBit(int32_t type)
{
    // The table is indexed by the type's value, and its bits do not rise in step with it: type 2
    // gives 0x10 and type 3 gives 0x4. A negative type or one past the end gives 0, which matches
    // no mask.
    static constexpr int32_t bits[] = {0x1, 0x2, 0x10, 0x4, 0x8, 0x40, 0x20, 0, 0x100, 0x200};
    return type >= 0 && type < int32_t(std::size(bits)) ? bits[type] : 0;
}

}  // namespace

// Points are stored divided by m_recogPointScale, so the recogniser works in the reduced space and
// drawShape multiplies its results by the same factor. The scale must therefore stay unchanged
// between the first point of a stroke and the drawing of its shape.
void ZQDrawView::addRecognitionPoint(const QPointF& canvasPoint)
{
    if (!m_enableRecogition || !m_canAddPoint)
        return;
    // The static's initialiser runs once, on the first point that gets past the check above; the
    // comma expression turns the call into a value to initialise it with.
    static const bool traceRouted = (setShapeTraceSink(shapeTraceOn, writeShapeTrace), true);
    (void)traceRouted;
    m_points.push_back({canvasPoint.x() / m_recogPointScale, canvasPoint.y() / m_recogPointScale});
}

void ZQDrawView::endRecognisedStroke(const QPointF& viewPoint)
{
    m_drawing = false;
    if (!m_canAddPoint)
        return;
    // The closing point has to go in before m_canAddPoint is cleared, since addRecognitionPoint
    // turns points away after that.
    addRecognitionPoint(toCanvas(viewPoint));
    m_canAddPoint = false;
    m_isProcess = true;
    m_lastProcessTime = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // The preview leaves the canvas; only the shape, if any, takes its place.
    restoreBackground();
    compositeLine();
    m_edited = m_editedBeforeStroke;
    update();
    bool drawn = false;
    // At least five points are needed, counting the one just added; a shorter stroke simply
    // disappears with its preview.
    if (m_points.size() > 4) {
        std::lock_guard<std::mutex> lock(m_recognizeSemaphore);
        const ShapeResult shape = Unitily::recogniseWithPoints(m_points);
        // The result is passed by value, but a fold line's points are reached through a pointer,
        // so drawShape scales the very array that freeShapeMemory then deletes. One result can be
        // drawn once, and only before it is freed.
        drawn = drawShape(shape);
        freeShapeMemory(shape);
    }
    m_isProcess = false;
    if (drawn && m_autoMark)
        markAction();
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawEnd(this, viewPoint);
}

bool ZQDrawView::drawShape(ShapeResult shape)
{
    // Stops both a type switched off in m_shapesMark and one that has no bit, before anything in
    // the output is read.
    if (!(shapeBit(shape.type) & m_shapesMark))
        return false;
    const float s = m_recogPointScale;
    auto at = [s](ShapePoint p) { return ShapeVertex{double(p.x * s), double(p.y * s)}; };
    const float size = m_radius;
    std::vector<LPPoint> dabs;
    const ShapeResult::Output& o = shape.output;
    switch (shape.type) {
    case kShapeLine: {
        const ShapeVertex v[] = {at(o.line.start), at(o.line.end)};
        dabs = LineProcess::processLineWithType(LineProcess::Polygon, v, size, 2);
        break;
    }
    case kShapeTriangle: {
        const ShapeVertex v[] = {at(o.triangle.corners[0]), at(o.triangle.corners[1]), at(o.triangle.corners[2])};
        dabs = LineProcess::processLineWithType(LineProcess::Polygon, v, size, 3);
        break;
    }
    case kShapeRectangle:
    case kShapeQuadrangle:
    case kShapeParallelogram: {
        const ShapePoint* c = shape.type == kShapeRectangle ? o.rect.corners : o.quad.corners;
        const ShapeVertex v[] = {at(c[0]), at(c[1]), at(c[2]), at(c[3])};
        dabs = LineProcess::processLineWithType(LineProcess::Polygon, v, size, 4);
        break;
    }
    case kShapeCircle: {
        const float r = float(o.circle.radius) * s;
        dabs = LineProcess::processEllipsesWithCenter(at(o.circle.centre), r, r, 0, size);
        break;
    }
    case kShapeEllipse: {
        // The record holds full extents while the ellipse routine is given half of them: a width
        // of 40 at scale 2 becomes 40 * 0.5 * 2 = 40.
        const float w = float(double(o.ellipse.width) * 0.5 * double(s));
        const float h = float(double(o.ellipse.height) * 0.5 * double(s));
        dabs = LineProcess::processEllipsesWithCenter(at(o.ellipse.centre), w, h, float(o.ellipse.angle), size);
        break;
    }
    case kShapeFoldLine: {
        std::vector<ShapeVertex> v;
        for (int32_t i = 0; i < o.fold.count; ++i) {
            // This is a reference into the record's own array, so the scaled point is written back
            // as well as copied to v.
            ShapePoint& p = o.fold.points[i];
            p = {p.x * s, p.y * s};
            v.push_back({double(p.x), double(p.y)});
        }
        dabs = LineProcess::processLineWithType(LineProcess::Polyline, v.data(), size, v.size());
        break;
    }
    case kShapeArrow: {
        const ShapePoint* c = o.arrow.corners;
        // Each pair of vertices is a separate segment: 0-1, 1-2 and 1-3. Corner 1 is where the
        // shaft meets both barbs, hence its three appearances and the count of 6.
        const ShapeVertex v[] = {at(c[0]), at(c[1]), at(c[1]), at(c[2]), at(c[1]), at(c[3])};
        dabs = LineProcess::processLineWithType(LineProcess::Segments, v, size, 6);
        break;
    }
    default:
        return false;
    }
    // An enabled shape that yields no dabs leaves the layers alone but still returns true, so the
    // caller may mark an action for it.
    if (!dabs.empty()) {
        beginLayers();
        stampDabs(dabs);
        compositeLine();
    }
    return true;
}

void ZQDrawView::freeShapeMemory(ShapeResult shape)
{
    if (shape.type != kShapeFoldLine)
        return;
    delete[] shape.output.fold.points;
}
