/*
 * Sets up polygon and polyline measurement annotations from the measurement defaults, and handles
 * their vertex grabbing, hit testing and selection drawing. Both kinds share the helpers for look,
 * scale and vertices, and the polyline also borrows the polygon's grabbedVertex and drawFrameOnly.
 * A grab reports its result in two parts: a handle code as the return value, and the vertex index
 * in the shared TPDFListViewConfig. Selection drawing shows either a plain frame or a handle on
 * each vertex, never both.
 */
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"

#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "annotations/drawing/TPDFListViewGeometry.h"

#include <QPainter>

namespace {

// The measurement defaults every measurement of the type starts with.
template <class Kind>
void takeMeasureLook(Kind& annotation, CAnnotationType type)
{
    using Info = TPDFMeasureDefaultInfo;
    // The polygon and polyline classes are both passed through this template, so each must offer
    // all of these setters. The interior colour is not among them; the polygon's creator sets it
    // separately.
    annotation.setColor(Info::defaultBorderColor(type));
    annotation.setBorder(Info::default_measure_BorderWithAnnotationType(type));
    annotation.setOpacity(Info::defaultOpacity(type));
    annotation.setCFont(TPDFFont(Info::defaultFontName(type), Info::defaultFontStyle(type)));
    annotation.setFontSize(Info::defaultFontSize(type));
    annotation.setFontColor(Info::defaultFontColor(type));
}

void takeScale(TPDFMeasureInfo& info, CAnnotationType type)
{
    using Info = TPDFMeasureDefaultInfo;
    // The scale fields belong to the common base, so area and perimeter measurements are filled by
    // the same code. The caption choice is not part of it.
    info.rulerBase = Info::rulerBase(type);
    info.rulerBaseUnit = Info::rulerBaseUnit(type);
    info.rulerTranslate = Info::rulerTranslate(type);
    info.rulerTranslateUnit = Info::rulerTranslateUnit(type);
    info.precision = Info::precision(type);
}

QList<QPointF> verticesOf(const TPDFAnnotation& annotation)
{
    // Any other annotation class, or one with no saved points, gives an empty list, so callers can
    // loop over the result without checking the type.
    if (const auto* polygon = dynamic_cast<const TPDFPolygonAnnotation*>(&annotation))
        return polygon->savePoints().value_or(QList<QPointF>());
    if (const auto* polyline = dynamic_cast<const TPDFPolylineAnnotation*>(&annotation))
        return polyline->savePoints().value_or(QList<QPointF>());
    return {};
}

bool isPolygon(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const TPDFPolygonAnnotation*>(&annotation) != nullptr;
}

}  // namespace

// --- polygon ---

std::shared_ptr<TPDFPolygonAnnotation>
TPDFPolygonAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                            CAnnotationType type)
{
    auto polygon = std::make_shared<TPDFPolygonAnnotation>();
    if (!polygon->initWithDocument(document))
        return nullptr;
    takeMeasureLook(*polygon, type);
    polygon->setInteriorColor(TPDFMeasureDefaultInfo::defaultInteriorColor(type));
    return polygon;
}

void TPDFPolygonAnnotationExtension::updateMeasureInfo(TPDFPolygonAnnotation& polygon, CAnnotationType type)
{
    auto info = std::make_shared<TPDFAreaMeasureInfo>();
    // The caption is a sum of two flags, 1 for the area and 2 for the length: both shown gives 3,
    // the length alone 2, neither 0.
    info->captionType = (TPDFMeasureDefaultInfo::showsArea(type) ? 1 : 0) + (TPDFMeasureDefaultInfo::showsLength(type) ? 2 : 0);
    takeScale(*info, type);
    polygon.setMeasureInfo(info);
}

void TPDFPolygonAnnotationExtension::drawPolygonStartIn(const TPDFAnnotation& annotation, QPainter* context)
{
    const QList<QPointF> vertices = verticesOf(annotation);
    const auto color = annotation.color();
    // With exactly two vertices there is no area to outline yet, so a dashed line stands in for
    // the first side. From the third vertex on, nothing is drawn here.
    if (!context || !isPolygon(annotation) || vertices.size() != 2 || !color)
        return;
    context->save();
    QPen pen(*color, std::max(TPDFAnnotationExtension::lineWidth(annotation), 1.0));
    const double w = pen.widthF();
    // Qt measures dashes in pen widths, so dividing by the width keeps them 5 units long: at width
    // 2 the pattern is 2.5, and 2.5 times 2 is 5. The minimum width of 1 above also rules out a
    // division by zero. Flat caps keep the dashes from growing into the gaps.
    pen.setDashPattern({5 / w, 5 / w});
    pen.setCapStyle(Qt::FlatCap);
    context->setPen(pen);
    context->drawLine(vertices[0], vertices[1]);
    context->restore();
}

std::optional<int64_t> TPDFPolygonAnnotationExtension::grabbedVertex(const QList<QPointF>& vertices, const QPointF& point,
                                                                     double h)
{
    // Each vertex is grabbed through a square of side h centred on it: with h = 8, a vertex at
    // (100, 100) covers 96 to 104 both ways. Where squares overlap or vertices coincide, the
    // lowest index wins.
    for (const QPointF& v : vertices)
        if (pointInRect(point, QRectF(v.x() - h / 2, v.y() - h / 2, h, h)))
            return int64_t(vertices.indexOf(v));
    return std::nullopt;
}

QStringList TPDFPolygonAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    return keys() + QStringList{"cFont", "fontColor", "savePoints", "interiorOpacity", "interiorColor"};
}

int64_t TPDFPolygonAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                             double scaleFactor) const
{
    // The scale is a divisor below, so zero and negative values are turned away here.
    if (!isResizable(annotation) || scaleFactor <= 0)
        return kTPDFResizeHandleNone;
    auto& config = TPDFListViewConfig::defaultManager();
    // Dividing by the scale keeps the grab area the same size on screen: 8 page units at scale 1,
    // 4 at scale 2.
    if (const auto index = grabbedVertex(verticesOf(annotation), point, 8 / scaleFactor)) {
        if (config.isSquareFromPolygon) {
            // In square mode the first four vertices act as corner handles, each with its own code
            // (index 2 gives 12), and the shared vertex index is left alone. Further vertices
            // cannot be grabbed. The table depends on the order in which the corners are stored.
            static const int64_t corners[] = {3, 6, 12, 9};
            return *index < 4 ? corners[*index] : kTPDFResizeHandleNone;
        }
        // The returned 1 says only that a vertex was grabbed; which one is found in the shared
        // config, where the next successful grab overwrites it.
        config.polygonSelectIndex = *index;
        return 1;
    }
    return hitTest(annotation, point) ? kTPDFResizeHandleBody : kTPDFResizeHandleNone;
}

bool TPDFPolygonAnnotationExtension::drawFrameOnly(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                                   QPainter* context, bool isHover)
{
    // False means that nothing was drawn and the caller should paint vertex handles; true means
    // that the frame is done and the handles must be left out. Three active annotations without
    // hover or rubber band get the frame, a single active one gets handles.
    if (selection.activeCount == 1 || selection.rubberBandNonEmpty || isHover)
        return false;
    context->save();
    context->setPen(selectionPen(TPDFListViewConfig::defaultManager().annotationBorderColor, selection.unitWidth,
                                 selection.activeCount >= 2 ? 2 : 0));
    context->setBrush(Qt::NoBrush);
    context->drawRect(borderRecctFor(annotation, selection));
    context->restore();
    return true;
}

void TPDFPolygonAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                   const TPDFSelectionContext& selection,
                                                                   QPainter* context, bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    if (isResizable(annotation) && !drawFrameOnly(annotation, selection, context, isHover)) {
        context->save();
        for (const QPointF& v : verticesOf(annotation))
            drawResizeHandle(context, v, 4 * selection.unitWidth);
        context->restore();
    }
    // This stands outside the resizable test, so the first side of an unfinished polygon shows
    // even when neither frame nor handles are drawn.
    drawPolygonStartIn(annotation, context);
}

// --- polyline ---

std::shared_ptr<TPDFPolylineAnnotation>
TPDFPolylineAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto polyline = std::make_shared<TPDFPolylineAnnotation>();
    if (!polyline->initWithDocument(document))
        return nullptr;
    takeMeasureLook(*polyline, kCAnnotationTypePolyline);
    return polyline;
}

void TPDFPolylineAnnotationExtension::updateMeasureInfo(TPDFPolylineAnnotation& polyline)
{
    auto info = std::make_shared<TPDFPerimeterMeasureInfo>();
    // A perimeter has one figure to show, so unlike the polygon's info no caption type is set.
    takeScale(*info, kCAnnotationTypePolyline);
    polyline.setMeasureInfo(info);
}

QStringList TPDFPolylineAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    return keys() + QStringList{"cFont", "fontColor", "savePoints"};
}

int64_t TPDFPolylineAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                              double scaleFactor) const
{
    if (!isResizable(annotation) || scaleFactor <= 0)
        return kTPDFResizeHandleNone;
    if (const auto index = TPDFPolygonAnnotationExtension::grabbedVertex(verticesOf(annotation), point, 8 / scaleFactor)) {
        // The polyline keeps its own index, apart from the polygon's, so a grab on one kind does
        // not disturb the other. There is no square mode here.
        TPDFListViewConfig::defaultManager().polylineSelectIndex = *index;
        return 1;
    }
    return hitTest(annotation, point) ? kTPDFResizeHandleBody : kTPDFResizeHandleNone;
}

bool TPDFPolylineAnnotationExtension::hitTest(const TPDFAnnotation& annotation, const QPointF& p) const
{
    const QList<QPointF> v = verticesOf(annotation);
    if (v.size() < 2)
        return false;
    // Half the line width is the reach to either side, but at least 4, so thin lines stay easy to
    // hit: width 2 gives 4, width 12 gives 6.
    const double t = std::max(lineWidth(annotation) / 2, 4.0);
    // Only neighbouring vertices are joined. The path is open, so a point between the last and the
    // first vertex does not count as a hit.
    for (qsizetype i = 0; i + 1 < v.size(); ++i) {
        const QPointF a = v[i], b = v[i + 1];
        const double minX = std::min(a.x(), b.x()) - t, maxX = std::max(a.x(), b.x()) + t;
        const double minY = std::min(a.y(), b.y()) - t, maxY = std::max(a.y(), b.y()) + t;
        // The cross product below measures the distance to an endless line; this enlarged box is
        // what confines the hit to the segment itself.
        if (p.x() < minX || p.x() > maxX || p.y() < minY || p.y() > maxY)
            continue;
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        const double length2 = (b.x() - a.x()) * (b.x() - a.x()) + (b.y() - a.y()) * (b.y() - a.y());
        // The cross product is distance times segment length, so comparing squares avoids a root
        // and a division. From (0, 0) to (100, 0) with t = 4, the point (50, 3) gives 90000 <
        // 160000, a hit, while (50, 4) gives 160000 and misses. Two equal vertices give 0 < 0, so
        // such a segment is never hit.
        if (cross * cross < t * t * length2)
            return annotation.shouldDisplay();
    }
    return false;
}

void TPDFPolylineAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                    const TPDFSelectionContext& selection,
                                                                    QPainter* context, bool isHover) const
{
    if (!context || annotation.bounds().isEmpty() || !isResizable(annotation))
        return;
    // True means that the frame has already been painted, so vertex handles must not be added.
    if (TPDFPolygonAnnotationExtension::drawFrameOnly(annotation, selection, context, isHover))
        return;
    context->save();
    for (const QPointF& v : verticesOf(annotation))
        drawResizeHandle(context, v, 4 * selection.unitWidth);
    context->restore();
}

QRectF TPDFPolylineAnnotationExtension::borderRecctForView(const TPDFAnnotation& annotation,
                                                           const TPDFSelectionContext& selection)
{
    // The rounding function in the context is optional, and calling an empty one would throw if it
    // is a std::function; without it the bounds are used unrounded.
    return selection.integralRect ? selection.integralRect(annotation.bounds()) : annotation.bounds();
}
