/*
 * Keeps an annotation's turn in step between the kit and the engine: its angle, its handle points
 * and the upright source rectangle it was turned from. The free functions do the geometry, and
 * readRotationAndPopup fills the cached fields from the engine. Each setter changes the cached
 * value and the engine's within one engine task. updateAnnotationRotation ties them together for
 * stamps, signatures and widgets: it settles the source rectangle, turns its points, then writes
 * the points, the enclosing box and the appearance. Other annotations, links among them, only have
 * their angle stored.
 */
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFAnnotationGeometry.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPrivateKeys.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

void engineCall(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Links keep their angle in an entry of the kit's own: /Rotate means something else to readers.
constexpr const char* kLinkRotationKey = vtq::keys::kLinkRotation;

constexpr double kPi = 3.141592653589793;

// The pop-up icon's picture is square.
constexpr double kPopupIconAspect = 1.0;

// The smaller y goes in as the QRectF's top, since page coordinates grow upwards: left 10, bottom
// 20, right 110 and top 70 become x 10, y 20, width 100, height 50. So top() of such a rectangle
// is its lower edge on the page.
QRectF toRect(const _VTQ_RECT& r)
{
    return QRectF(r.left, r.bottom, double(r.right) - r.left, double(r.top) - r.bottom);
}

// Normalizing first means a rectangle with a negative width or height, as a drag to the left may
// give, is still written with its smaller coordinates first.
_VTQ_RECT toEngine(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    return _VTQ_RECT{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
}

QPointF midpoint(const QPointF& a, const QPointF& b) { return (a + b) / 2; }

}  // namespace

// The result holds the four corners in order round the rectangle, then, if asked for, the four
// edge midpoints. That is not the order round the outline, so callers that want handles pass it on
// to sortPointsToFormRectangleAnnotation.
std::vector<QPointF> computeRotatedRectVerticesWithMidpointsAnnotation(const QRectF& rect, double degrees,
                                                                       bool withMidpoints)
{
    const QRectF r = rect.normalized();
    const QPointF c = r.center();
    const double a = degrees * kPi / 180.0;
    std::vector<QPointF> points;
    for (const QPointF& corner : {QPointF(r.left(), r.top()), QPointF(r.right(), r.top()),
                                  QPointF(r.right(), r.bottom()), QPointF(r.left(), r.bottom())})
        points.push_back(rotatePointAroundCenterAnnotation(corner, c, a));
    if (withMidpoints) {
        const std::vector<QPointF> p = points;
        // For a rectangle of 100 by 50 at the origin and 0 degrees these are (50, 0), (100, 25),
        // (50, 50) and (0, 25).
        points.push_back(midpoint(p[0], p[1]));
        points.push_back(midpoint(p[1], p[2]));
        points.push_back(midpoint(p[2], p[3]));
        points.push_back(midpoint(p[0], p[3]));
    }
    return points;
}

// Orders the points by their angle round their common centre, from -pi up to pi. For the eight
// points of an upright 100 by 50 rectangle at the origin, the centre is (50, 25) and the order
// starts (0, 0), (50, 0), (100, 0), (100, 25). Corners thus land on the even places, which
// setSaveRectRotationPoints relies on.
std::vector<QPointF> sortPointsToFormRectangleAnnotation(const std::vector<QPointF>& points)
{
    if (points.empty())
        return {};
    const QPointF centre = std::accumulate(points.begin(), points.end(), QPointF()) / double(points.size());
    std::vector<std::pair<double, QPointF>> keyed;
    for (const QPointF& p : points)
        keyed.emplace_back(std::atan2(p.y() - centre.y(), p.x() - centre.x()), p);
    // Stable, so points at the same angle keep the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QPointF> sorted;
    for (const auto& k : keyed)
        sorted.push_back(k.second);
    return sorted;
}

// The angle is in radians, and a positive one turns from the x axis towards the y axis: a point 10
// to the right of the centre, turned by pi / 2, ends 10 above it in page coordinates.
QPointF rotatePointAroundCenterAnnotation(const QPointF& point, const QPointF& center, double radians)
{
    const double dx = point.x() - center.x();
    const double dy = point.y() - center.y();
    return QPointF(center.x() + dx * std::cos(radians) - dy * std::sin(radians),
                   center.y() + dx * std::sin(radians) + dy * std::cos(radians));
}

QRectF boundingRectForPointsAnnotation(const std::vector<QPointF>& points)
{
    if (points.empty())
        return {};
    // Starts from the first point, not from zero, or the box would always take in the origin.
    double left = points[0].x(), right = left, bottom = points[0].y(), top = bottom;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    return QRectF(left, bottom, right - left, top - bottom);
}

// These types get handle points and a source rectangle; updateAnnotationRotation and
// readRotationAndPopup branch on it.
bool TPDFAnnotation::isTurnable() const
{
    return dynamic_cast<const TPDFStampAnnotation*>(this) || dynamic_cast<const TPDFSignatureAnnotation*>(this) ||
           dynamic_cast<const TPDFWidgetAnnotation*>(this);
}

// The cached values are cleared before the engine is looked at, so an object without an engine
// annotation shows no turn and no pop-up left from before.
void TPDFAnnotation::readRotationAndPopup()
{
    m_annotationRotation = 0;
    m_saveRectRotationPoints.reset();
    m_saveSourceRect = QRectF();
    m_popup = false;
    m_popupRect = QRectF();
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return;
    const bool link = dynamic_cast<const TPDFLinkAnnotation*>(this) != nullptr;
    _VTQ_RECT rect;
    int64_t rotation = 0;
    std::vector<_VTQ_POINT> vertices;
    _VTQ_RECT source;
    int sourceRead = 0;
    bool hasPopup = false;
    int64_t widgetTurn = 0;
    engineCall([&] {
        engine->GetRect(&rect);
        if (link) {
            std::string text;
            // Text that does not start with a number reads as 0, that is, unturned.
            if (engine->GetAnnotDictName(kLinkRotationKey, &text))
                rotation = std::strtoll(text.c_str(), nullptr, 10);
        } else {
            rotation = engine->GetRotation();
        }
        // A widget turned by another program carries its turn in /MK /R only.
        if (!link && rotation == 0 && engine->GetType() == VTQ_ANNOTATION_WIDGET)
            widgetTurn = engine->GetAnnotationRotation();
        vertices = engine->GetVertices();
        sourceRead = engine->GetSourceRect(&source);
        // A source rectangle without width stands for none: the annotation's own one counts.
        if (!sourceRead || source.left == source.right)
            sourceRead = engine->GetRect(&source);
        hasPopup = engine->GetPopup() != nullptr;
    });
    // Four stored corners are widened to eight handles, each corner followed by the middle of the
    // edge to the next one. The remainder closes the ring: after corner 3 comes corner 0.
    if (vertices.size() == 4) {
        std::vector<QPointF> points;
        for (size_t i = 0; i < 4; ++i) {
            const QPointF p(vertices[i].x, vertices[i].y);
            const QPointF next(vertices[(i + 1) % 4].x, vertices[(i + 1) % 4].y);
            points.push_back(p);
            points.push_back(midpoint(p, next));
        }
        m_annotationRotation = rotation;
        m_saveRectRotationPoints = points;
        if (sourceRead)
            m_saveSourceRect = toRect(source);
    } else if (isTurnable()) {
        // Without four stored corners the handles are laid upright on the annotation's own
        // rectangle. The angle is then the widget's own turn, and 0 for stamps and signatures,
        // whatever rotation was read.
        m_annotationRotation = widgetTurn;
        m_saveSourceRect = toRect(rect);
        m_saveRectRotationPoints =
            sortPointsToFormRectangleAnnotation(computeRotatedRectVerticesWithMidpointsAnnotation(m_saveSourceRect, 0, true));
    } else {
        m_annotationRotation = rotation;
    }
    if (hasPopup) {
        // The note icon sits in the page's left margin, level with the annotation's lower edge.
        m_popupRect = QRectF(10, double(std::min(rect.bottom, rect.top)) - 10, 40, 40 * kPopupIconAspect);
        m_popup = true;
    }
}

// The angle is stored as given, without reduction to a full circle: 450 stays 450. Only the number
// passed to SetRotation is held to the range of int; the cached value and a link's text keep all
// of it.
void TPDFAnnotation::setAnnotationRotation(int64_t degrees)
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return;
    const bool link = dynamic_cast<const TPDFLinkAnnotation*>(this) != nullptr;
    engineCall([&] {
        m_annotationRotation = degrees;
        if (link)
            engine->SetAnnotDictName(kLinkRotationKey, std::to_string(degrees).c_str());
        else
            engine->SetRotation(static_cast<int>(std::clamp<int64_t>(degrees, INT32_MIN, INT32_MAX)));
    });
}

// Passing nullopt changes nothing; it does not clear the stored points. The cache keeps all the
// points it is given.
void TPDFAnnotation::setSaveRectRotationPoints(const std::optional<std::vector<QPointF>>& points)
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine || !points)
        return;
    // Of the eight handle points only the corners are stored.
    std::vector<_VTQ_POINT> corners;
    // Eight points give the corners at 0, 2, 4 and 6. A list of any other length is taken to be
    // corners already and goes in whole.
    for (size_t i = 0; i < points->size(); ++i)
        if (points->size() != 8 || i % 2 == 0)
            corners.push_back(_VTQ_POINT{float((*points)[i].x()), float((*points)[i].y())});
    engineCall([&] {
        m_saveRectRotationPoints = points;
        engine->SetVertices(corners);
    });
}

void TPDFAnnotation::setSaveSourceRect(const QRectF& rect)
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return;
    engineCall([&] {
        m_saveSourceRect = rect;
        engine->SetSourceRect(toEngine(rect));
    });
}

// Turns from the upright source rectangle each time, not from the last turned points, so repeated
// turns add up no rounding and the box does not grow. A 100 by 50 source at the origin, turned by
// 90 degrees, keeps its centre (50, 25) and gets a box from (25, -25) to (75, 75).
void TPDFAnnotation::updateAnnotationRotation(int64_t degrees)
{
    if (!isTurnable()) {
        setAnnotationRotation(degrees);
        return;
    }
    QRectF source = m_saveSourceRect;
    if (source.width() != 0 && source.height() != 0) {
        setSaveSourceRect(source);
    } else {
        // Nothing usable is stored yet, so the present bounds become the source of this turn and
        // of later ones.
        source = bounds();
        setSaveSourceRect(source);
    }
    const QPointF centre = source.normalized().center();
    const std::vector<QPointF> upright =
        sortPointsToFormRectangleAnnotation(computeRotatedRectVerticesWithMidpointsAnnotation(source, 0, true));
    setAnnotationRotation(degrees);
    std::vector<QPointF> turned;
    for (const QPointF& p : upright)
        turned.push_back(rotatePointAroundCenterAnnotation(p, centre, double(degrees) * kPi / 180.0));
    setSaveRectRotationPoints(turned);
    const QRectF box = boundingRectForPointsAnnotation(turned);
    VTQPDFAnnotation* engine = m_annotation;
    if (engine) {
        engineCall([&] {
            // The new box goes in before UpdateAp, so the engine already has it when it updates
            // the appearance.
            engine->SetRect(toEngine(box));
            engine->UpdateAp(0);
        });
    }
    // An unturned annotation's rectangle is its source rectangle.
    if (degrees == 0)
        setSaveSourceRect(box);
    setSaveRectRotationPoints(turned);
}
