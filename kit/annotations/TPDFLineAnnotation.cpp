/*
 * Keeps a line's end points, endings, fill and leader lengths in step with the engine, and paints
 * the line itself. The point and ending setters funnel into setLinePoint and setLineStyles, which
 * write to the engine first, update the held values only on success and then regenerate the
 * appearance. For painting, each ending is built in a frame laid along the line and answers where
 * the line should stop, so the endings are drawn first and the line is fitted between them.
 */
#include "annotations/TPDFLineAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "annotations/TPDFShapeSettings.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/measures/VTQPDFDistanceMeasure.h"

#include <cmath>

namespace {

// The ending's frame: u from the point it is oriented from towards the ending's point, n across;
// lengths in single precision. False when the two points coincide: no direction, no ending.
struct EndingFrame {
    float ux = 0, uy = 0, nx = 0, ny = 0;
    bool make(const QPointF& p, const QPointF& q)
    {
        const float dx = float(p.x() - q.x()), dy = float(p.y() - q.y());
        const float length = std::sqrt(dx * dx + dy * dy);
        // Phrased as a negation so that a length that is not a number is refused along with zero.
        if (!(length > 0))
            return false;
        ux = dx / length;
        uy = dy / length;
        // A quarter turn of u: for p (10, 0) and q (0, 0), u is (1, 0) and n is (0, 1).
        nx = -uy;
        ny = ux;
        return true;
    }
    // A negative distance runs back from the ending's point into the line.
    QPointF along(const QPointF& p, float d) const { return QPointF(p.x() + double(ux * d), p.y() + double(uy * d)); }
    QPointF across(const QPointF& p, float d) const { return QPointF(p.x() + double(nx * d), p.y() + double(ny * d)); }
};

}  // namespace

bool TPDFLineAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    m_startPoint = m_endPoint = QPointF();
    m_startLineStyle = m_endLineStyle = -1;
    m_interiorOpacity = 0;
    m_interiorColor.reset();
    m_measureInfo.reset();
    // Follows the resets above, which would otherwise wipe what the settings put in place.
    takeShapeSettings(*this);
    takeDefaultCaptionFont();
    setOpacity(TPDFKitConfig::sharedInstance().typeWriteOpacity);
    return true;
}

void TPDFLineAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    // The fields set below stay at these defaults for a null annotation: both ends at (0, 0) and
    // endings of -1.
    TPDFCaptionedAnnotation::initWithAnnotation(annotation);
    m_startPoint = QPointF();
    m_endPoint = QPointF();
    m_startLineStyle = m_endLineStyle = -1;
    m_interiorOpacity = 1;
    m_interiorColor.reset();
    if (!annotation)
        return;
    _VTQ_POINT start, end;
    int found = 0;
    onEngine([&] {
        found = annotation->GetLinePoint(&start, &end);
        m_startLineStyle = annotation->GetLineHeadType();
        m_endLineStyle = annotation->GetLineTailType();
    });
    if (found) {
        m_startPoint = QPointF(start.x, start.y);
        m_endPoint = QPointF(end.x, end.y);
    }
    readInteriorFill(m_interiorOpacity, m_interiorColor);
    // Leader lengths belong to distances alone, so they are read here into the record, if one is
    // held after the base's reading.
    if (auto record = measureInfo())
        onEngine([&] {
            VTQPDFDistanceMeasure measure(annotation);
            record->leadLength = measure.GetLeadLength();
            record->leadOffset = measure.GetLeadOffset();
            record->leadExtentsion = measure.GetLeadExtension();
        });
}

void TPDFLineAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    const auto* line = dynamic_cast<const TPDFLineAnnotation*>(&source);
    if (!line)
        return;
    // On a target without points, the first call puts both ends at the start and the second moves
    // the end away: (0, 0) to (0, 0), then (0, 0) to (10, 5). An ending of -1 in the source is
    // refused by setLineStyles, so the target keeps its own.
    setStartPoint(line->m_startPoint);
    setEndPoint(line->m_endPoint);
    setStartLineStyle(line->m_startLineStyle);
    setEndLineStyle(line->m_endLineStyle);
    setInteriorColor(line->m_interiorColor);
    setInteriorOpacity(line->m_interiorOpacity);
    copyCaption(*line);
}

void TPDFLineAnnotation::setBounds(const QRectF& bounds)
{
    TPDFAnnotation::setBounds(bounds);
    updateAppearanceStream();
}

// Must go on making a distance measure, because setMeasureInfo casts the ruler it is handed down
// to that type.
std::unique_ptr<VTQPDFRuler> TPDFLineAnnotation::makeRuler() const
{
    return std::make_unique<VTQPDFDistanceMeasure>(m_annotation);
}

void TPDFLineAnnotation::setStartPoint(const QPointF& point) { setLinePoint(point, true); }

void TPDFLineAnnotation::setEndPoint(const QPointF& point) { setLinePoint(point, false); }

// The engine stores both ends together, so the other one is read, kept and written back with the
// new one.
void TPDFLineAnnotation::setLinePoint(const QPointF& point, bool start)
{
    if (!m_annotation)
        return;
    const _VTQ_POINT given{float(point.x()), float(point.y())};
    const float half = float(m_borderWidth / 2);
    bool ok = false;
    _VTQ_POINT a, b;
    onEngine([&] {
        if (!m_annotation->GetLinePoint(&a, &b)) {
            // A new line: both ends at the point, an empty rectangle there.
            a = b = given;
            ok = m_annotation->SetLinePoint(a, b) && m_annotation->SetRect(_VTQ_RECT{given.x, given.y, given.x, given.y});
            return;
        }
        (start ? a : b) = given;
        if (!m_annotation->SetLinePoint(a, b))
            return;
        ok = true;
        _VTQ_RECT rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        // A vertical or horizontal line would have a rectangle without width or height. With
        // border width 4, a line from (10, 50) to (110, 50) gets 10, 48, 110, 52.
        if (a.x == b.x) {
            rect.left = a.x - half;
            rect.right = a.x + half;
        }
        if (a.y == b.y) {
            rect.bottom = a.y - half;
            rect.top = a.y + half;
        }
        m_annotation->SetRect(rect);
    });
    if (!ok)
        return;
    // Both ends are taken from what was written, so they are held in the engine's single
    // precision.
    m_startPoint = QPointF(a.x, a.y);
    m_endPoint = QPointF(b.x, b.y);
    updateAppearanceStream();
}

// The engine takes the two endings only as a pair, so the tail is read and passed along. An
// unreadable tail becomes 0, None, because setLineStyles would refuse -1 and the new start style
// with it.
void TPDFLineAnnotation::setStartLineStyle(int64_t style)
{
    if (!m_annotation)
        return;
    int tail = -1;
    onEngine([&] { tail = m_annotation->GetLineTailType(); });
    setLineStyles(style, tail < 0 ? 0 : tail);
}

void TPDFLineAnnotation::setEndLineStyle(int64_t style)
{
    if (!m_annotation)
        return;
    int head = -1;
    onEngine([&] { head = m_annotation->GetLineHeadType(); });
    setLineStyles(head < 0 ? 0 : head, style);
}

// Does not check for a bound annotation; both callers do so first.
void TPDFLineAnnotation::setLineStyles(int64_t start, int64_t end)
{
    // Refused here, before the engine: it would clear the stored endings on the way.
    if (start < VTQ_LINETYPE_NONE || start > VTQ_LINETYPE_SLASH || end < VTQ_LINETYPE_NONE || end > VTQ_LINETYPE_SLASH)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetLineType(VTQ_LINETYPE(start), VTQ_LINETYPE(end)); });
    if (!ok)
        return;
    m_startLineStyle = start;
    m_endLineStyle = end;
    updateAppearanceStream();
}

void TPDFLineAnnotation::setMeasureInfo(const std::shared_ptr<TPDFDistanceMeasureInfo>& record)
{
    if (!record)
        return;
    // Adds what only a distance has, narrowed to the engine's single precision.
    applyMeasureInfo(record, [&](VTQPDFRuler& ruler) {
        auto& distance = static_cast<VTQPDFDistanceMeasure&>(ruler);
        distance.SetLeadLength(float(record->leadLength));
        distance.SetLeadOffset(float(record->leadOffset));
        distance.SetLeadExtension(float(record->leadExtentsion));
    });
}

// Arms grow with the border. With width 2 the length is 6, so for p (100, 0) and q (0, 0) the
// points are (94, 6), (100, 0) and (94, -6). When p and q coincide the list stays empty and p is
// returned, as in the other endings.
QPointF TPDFLineAnnotation::openArrowPoints(QList<QPointF>& points, const QPointF& p, const QPointF& q) const
{
    EndingFrame f;
    points.clear();
    if (!f.make(p, q))
        return p;
    const float length = float(m_borderWidth) + 4;
    const QPointF base = f.along(p, -length);
    points = {f.across(base, length), p, f.across(base, -length)};
    return base;
}

QPointF TPDFLineAnnotation::closedArrowPoints(QList<QPointF>& points, const QPointF& p, const QPointF& q) const
{
    EndingFrame f;
    points.clear();
    if (!f.make(p, q))
        return p;
    // A fixed size, whatever the border width: for p (100, 0) and q (0, 0) the base is (96, 0)
    // with corners 4 to either side, and the line stops there.
    const QPointF base = f.along(p, -4);
    points = {f.across(base, 4), p, f.across(base, -4)};
    return base;
}

QPointF TPDFLineAnnotation::squarePoints(QList<QPointF>& points, const QPointF& p, const QPointF& q) const
{
    EndingFrame f;
    points.clear();
    if (!f.make(p, q))
        return p;
    // Half the side, at least 4. At width 2 and p (100, 0) the square spans x 92 to 100 and y -4
    // to 4, with p on the middle of its outer edge.
    const float s = std::max(float(m_borderWidth), 4.0f);
    const QPointF far = f.along(p, -2 * s);
    points = {f.across(far, s), f.across(p, s), f.across(p, -s), f.across(far, -s)};
    return far;
}

QPointF TPDFLineAnnotation::circlePoints(QList<QPointF>& points, const QPointF& p, const QPointF& q) const
{
    EndingFrame f;
    points.clear();
    if (!f.make(p, q))
        return p;
    const float s = std::max(float(m_borderWidth), 4.0f);
    // The centre lies one radius back so that the circle just touches p; the line stops at the
    // opposite side, two radii back.
    points = {f.along(p, -s)};
    return f.along(p, -2 * s);
}

QPointF TPDFLineAnnotation::diamondPoints(QList<QPointF>& points, const QPointF& p, const QPointF& q) const
{
    EndingFrame f;
    points.clear();
    if (!f.make(p, q))
        return p;
    const float s = std::max(float(m_borderWidth), 4.0f);
    const QPointF middle = f.along(p, -s);
    const QPointF far = f.along(p, -2 * s);
    // At width 2, p (100, 0) and q (0, 0) this gives (96, 4), (100, 0), (96, -4) and (92, 0),
    // where the line stops.
    points = {f.across(middle, s), p, f.across(middle, -s), far};
    return far;
}

// Without a painter only the stopping point is worked out. Styles not listed draw nothing and let
// the line run to the point itself.
QPointF TPDFLineAnnotation::drawLineEndingWithStyle(int64_t style, const QPointF& point, const QPointF& cpoint,
                                                    QPainter* context) const
{
    QList<QPointF> points;
    QPointF stop = point;
    switch (style) {
    // The returned base is ignored: an open arrow has no body to hide the line, which therefore
    // runs on to the tip.
    case VTQ_LINETYPE_OPENARROW: openArrowPoints(points, point, cpoint); break;
    case VTQ_LINETYPE_CLOSEDARROW: stop = closedArrowPoints(points, point, cpoint); break;
    case VTQ_LINETYPE_SQUARE: stop = squarePoints(points, point, cpoint); break;
    case VTQ_LINETYPE_CIRCLE: stop = circlePoints(points, point, cpoint); break;
    case VTQ_LINETYPE_DIAMOND: stop = diamondPoints(points, point, cpoint); break;
    default: return point;
    }
    if (points.isEmpty() || !context)
        return stop;
    QPainterPath path;
    if (style == VTQ_LINETYPE_CIRCLE) {
        // Must match the radius in circlePoints, which passes on only the centre.
        const double s = std::max(float(m_borderWidth), 4.0f);
        path.addEllipse(points[0], s, s);
    } else {
        path.addPolygon(QPolygonF(points));
        if (style != VTQ_LINETYPE_OPENARROW)
            path.closeSubpath();
    }
    // Stays set on the painter until the caller restores it. The fill comes before the outline, so
    // the outline lies whole on top.
    context->setCompositionMode(QPainter::CompositionMode_Source);
    if (style != VTQ_LINETYPE_OPENARROW)
        context->fillPath(path, context->brush());
    context->strokePath(path, context->pen());
    return stop;
}

void TPDFLineAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    context->setPen(TPDFAnnotationPainting::strokePen(m_color ? *paintColor() : context->pen().color(), m_borderWidth));
    QColor fill(Qt::transparent);
    if (m_interiorColor) {
        fill = *m_interiorColor;
        // The fill takes the annotation's opacity, replacing any alpha of its own; without an
        // interior colour the brush is transparent.
        fill.setAlphaF(float(std::clamp(m_opacity, 0.0, 1.0)));
    }
    context->setBrush(fill);
    const QPointF a = drawLineEndingWithStyle(m_startLineStyle, m_startPoint, m_endPoint, context);
    // Oriented from where the line leaves the start ending. From (0, 0) to (100, 0) at width 2, a
    // closed arrow at the start gives a = (4, 0) and a square at the end gives c = (92, 0), so the
    // line runs from 4 to 92.
    const QPointF c = drawLineEndingWithStyle(m_endLineStyle, m_endPoint, a, context);
    QPen pen = context->pen();
    // Dashes go on a copy of the pen after both endings are drawn, so their outlines don't take
    // the dashes.
    if (const auto* dashes = borderDashes())
        TPDFAnnotationPainting::setDash(pen, *dashes);
    QPainterPath line;
    line.moveTo(a);
    line.lineTo(c);
    context->strokePath(line, pen);
    context->restore();
}
