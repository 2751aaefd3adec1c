/*
 * Builds the annotations behind the line, arrow and distance tools, keeps those tools' settings,
 * and covers their selection handles, FDF text and preview image. Settings pass through two
 * helpers: kindDefault reads with a fallback, and storeDefault writes but drops types that are not
 * served. A new distance measurement takes only its endings from there; its look and scale come
 * from TPDFMeasureDefaultInfo. The small vector helpers carry the leader line, the selection
 * handles and the preview endings alike. The leader geometry exists only once the line carries
 * measure info, so its callers test for that first.
 */
#include "annotations/extensions/TPDFLineAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "annotations/TPDFLineAnnotation.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Gates both reading and writing of defaults, so a type added here gains stored settings in both
// directions at once.
bool servedType(CAnnotationType type)
{
    return type == kCAnnotationTypeLine || type == kCAnnotationTypeArrow || type == kCAnnotationTypeMeasureDistance;
}

// An unserved type gets the fallback without touching the store. Only an invalid value counts as
// unset, so a stored 0, such as a zero opacity, is returned as it is.
QVariant kindDefault(CAnnotationType type, const char* property, const QVariant& fallback)
{
    if (!servedType(type))
        return fallback;
    const QVariant value = TPDFAnnotationDefaults::read(type, QLatin1String(property), TPDFDefaultReader::Kind);
    return value.isValid() ? value : fallback;
}

// With `endings` set, the plain line is refused as well. This matches the readers, which return 0
// for its endings whatever the store holds.
void storeDefault(CAnnotationType type, const char* property, const QVariant& value, bool endings = false)
{
    if (servedType(type) && !(endings && type == kCAnnotationTypeLine))
        TPDFAnnotationDefaults::writeClassDefault(type, QLatin1String(property), value);
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

// The length test avoids dividing by zero: coincident points give (0, 0), and every offset built
// on that direction then collapses onto its base point instead of becoming NaN.
QPointF unitOf(const QPointF& v)
{
    const double l = length(v);
    return l > 0 ? v / l : QPointF();
}

// A quarter turn counter-clockwise with y up: (1, 0) becomes (0, 1). The length is unchanged, so a
// unit vector stays one.
QPointF perp(const QPointF& v)
{
    return {-v.y(), v.x()};
}

// Whether the point lies in the square of side h centred on the handle (min edges inside).
bool inHandle(const QPointF& point, const QPointF& handle, double h)
{
    return pointInRect(point, QRectF(handle.x() - h / 2, handle.y() - h / 2, h, h));
}

}  // namespace

// --- creation ---

std::shared_ptr<TPDFLineAnnotation>
TPDFLineAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                         CAnnotationType type)
{
    auto line = std::make_shared<TPDFLineAnnotation>();
    if (!line->initWithDocument(document))
        return nullptr;
    const QColor color = defaultColor(type);
    const double opacity = defaultOpacity(type);
    line->setColor(color);
    line->setBorder(defaultBorder(type));
    line->setOpacity(opacity);
    line->setInteriorOpacity(opacity);
    // The interior takes the stroke's colour and opacity, so a fresh line has no fill setting of
    // its own to look up.
    line->setInteriorColor(color);
    // Arrows take the remembered endings and plain lines are forced to none. Any other type keeps
    // the endings that initWithDocument left.
    if (type == kCAnnotationTypeArrow) {
        line->setStartLineStyle(defaultStartLineStyle(type));
        line->setEndLineStyle(defaultEndLineStyle(type));
    } else if (type == kCAnnotationTypeLine) {
        line->setStartLineStyle(0);
        line->setEndLineStyle(0);
    }
    return line;
}

// Returns null when the document cannot initialise the line. The endings are read through this
// class's own defaults, while colour, border, opacity and font come from the measurement defaults.
// No measure info is set here, which is why updateMeasureInfo has to follow.
std::shared_ptr<TPDFLineAnnotation>
TPDFLineAnnotationExtension::initWithPDFListViewMeasureWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto line = std::make_shared<TPDFLineAnnotation>();
    if (!line->initWithDocument(document))
        return nullptr;
    constexpr CAnnotationType distance = kCAnnotationTypeMeasureDistance;
    line->setStartLineStyle(defaultStartLineStyle(distance));
    line->setEndLineStyle(defaultEndLineStyle(distance));
    line->setColor(TPDFMeasureDefaultInfo::defaultBorderColor(distance));
    line->setBorder(TPDFMeasureDefaultInfo::default_measure_BorderWithAnnotationType(distance));
    line->setOpacity(TPDFMeasureDefaultInfo::defaultOpacity(distance));
    line->setCFont(TPDFFont(TPDFMeasureDefaultInfo::defaultFontName(distance), TPDFMeasureDefaultInfo::defaultFontStyle(distance)));
    line->setFontSize(TPDFMeasureDefaultInfo::defaultFontSize(distance));
    line->setFontColor(TPDFMeasureDefaultInfo::defaultFontColor(distance));
    return line;
}

void TPDFLineAnnotationExtension::updateMeasureInfo(TPDFLineAnnotation& line)
{
    constexpr CAnnotationType distance = kCAnnotationTypeMeasureDistance;
    // Works on a duplicate, so the info already on the line is not altered field by field; the
    // finished copy is handed over in one call. Fields not assigned below, such as leadLength,
    // keep what the duplicate carried. The static cast relies on any existing info being a
    // distance info.
    auto info = line.measureInfo() ? std::static_pointer_cast<TPDFDistanceMeasureInfo>(line.measureInfo()->duplicate())
                                   : std::make_shared<TPDFDistanceMeasureInfo>();
    info->rulerBase = TPDFMeasureDefaultInfo::rulerBase(distance);
    info->rulerBaseUnit = TPDFMeasureDefaultInfo::rulerBaseUnit(distance);
    info->rulerTranslate = TPDFMeasureDefaultInfo::rulerTranslate(distance);
    info->rulerTranslateUnit = TPDFMeasureDefaultInfo::rulerTranslateUnit(distance);
    info->precision = TPDFMeasureDefaultInfo::precision(distance);
    line.setMeasureInfo(info);
}

// --- geometry ---

QPointF TPDFLineAnnotationExtension::calculateNormalVectorWithStartPoint(const QPointF& start, const QPointF& end)
{
    return perp(unitOf(end - start));
}

QPointF TPDFLineAnnotationExtension::translateWithPoint(const QPointF& point, const QPointF& normal, double distance)
{
    return point + normal * distance;
}

// The leader runs parallel to the line, shifted along its normal by leadLength; a negative length
// puts it on the other side. From (0, 0) to (10, 0) with length 5 the normal is (0, 1), giving (0,
// 0), (0, 5), (10, 5), (10, 0). With coincident ends the normal is zero and all four points fall
// together.
std::vector<QPointF> TPDFLineAnnotationExtension::pointsFromMeasureWithStartPoint(const TPDFLineAnnotation& line,
                                                                                  const QPointF& start, const QPointF& end)
{
    const auto info = line.measureInfo();
    if (!info)
        return {start, end};
    const QPointF n = calculateNormalVectorWithStartPoint(start, end);
    return {start, translateWithPoint(start, n, info->leadLength), translateWithPoint(end, n, info->leadLength), end};
}

std::optional<QPointF> TPDFLineAnnotationExtension::leaderHandlePosition(const TPDFLineAnnotation& line)
{
    // This test guarantees four points below. Without measure info the list holds only two, and
    // index 2 would be out of range.
    if (!line.measureInfo())
        return std::nullopt;
    const auto points = pointsFromMeasureWithStartPoint(line, line.startPoint(), line.endPoint());
    // Midpoint of the two shifted points: (0, 5) and (10, 5) give (5, 5).
    return (points[1] + points[2]) / 2;
}

bool TPDFLineAnnotationExtension::isArrowLine(const TPDFAnnotation& annotation)
{
    // Decides by the type string alone; the line's actual endings play no part.
    return annotation.type() != kLineType;
}

bool TPDFLineAnnotationExtension::hasMixedLineTypes(const std::vector<std::shared_ptr<TPDFLineAnnotation>>& lines)
{
    // Fewer than two lines cannot differ, and a null first entry leaves nothing to compare with,
    // so both answer false. Null entries further on are skipped.
    if (lines.size() < 2 || !lines.front())
        return false;
    const QString first = lines.front()->type();
    for (const auto& line : lines)
        if (line && line != lines.front() && line->type() != first)
            return true;
    return false;
}

// --- defaults ---

QColor TPDFLineAnnotationExtension::defaultColor(CAnnotationType type)
{
    return kindDefault(type, "color", QColor(252, 31, 31)).value<QColor>();
}

double TPDFLineAnnotationExtension::defaultOpacity(CAnnotationType type) { return kindDefault(type, "opacity", 1.0).toDouble(); }
double TPDFLineAnnotationExtension::defaultLineWidth(CAnnotationType type) { return kindDefault(type, "lineWidth", 2.0).toDouble(); }

std::vector<double> TPDFLineAnnotationExtension::defaultDashPattern(CAnnotationType type)
{
    // The setting is held as a list of variants, so each length is converted on its own. The
    // fallback is the single length 1.
    std::vector<double> pattern;
    for (const QVariant& length : kindDefault(type, "dashPattern", QVariantList{1.0}).toList())
        pattern.push_back(length.toDouble());
    return pattern;
}

int64_t TPDFLineAnnotationExtension::defaultLineStyle(CAnnotationType type) { return kindDefault(type, "lineStyle", 0LL).toLongLong(); }

int64_t TPDFLineAnnotationExtension::defaultStartLineStyle(CAnnotationType type)
{
    // The plain line is answered before the store is consulted, so it never shows an ending.
    return type == kCAnnotationTypeLine ? 0 : kindDefault(type, "startLineStyle", 0LL).toLongLong();
}

int64_t TPDFLineAnnotationExtension::defaultEndLineStyle(CAnnotationType type)
{
    return type == kCAnnotationTypeLine ? 0 : kindDefault(type, "endLineStyle", 0LL).toLongLong();
}

TPDFBorder TPDFLineAnnotationExtension::defaultBorder(CAnnotationType type)
{
    return TPDFBorder{defaultLineStyle(type), defaultLineWidth(type), defaultDashPattern(type)};
}

void TPDFLineAnnotationExtension::updateDefaultOpacity(double opacity, CAnnotationType type) { storeDefault(type, "opacity", opacity); }
void TPDFLineAnnotationExtension::updateDefaultLineWidth(double width, CAnnotationType type) { storeDefault(type, "lineWidth", width); }
void TPDFLineAnnotationExtension::updateDefaultDash(double length, CAnnotationType type)
{
    // Wrapped in a one-element list because defaultDashPattern reads the value with toList(); a
    // bare number would come back as an empty pattern.
    storeDefault(type, "dashPattern", QVariantList{length});
}
void TPDFLineAnnotationExtension::updateDefaultLineStyle(int64_t style, CAnnotationType type)
{
    // The cast picks QVariant's 64-bit constructor explicitly, since int64_t may be `long` on some
    // platforms, and it matches the toLongLong() used for reading.
    storeDefault(type, "lineStyle", qlonglong(style));
}
void TPDFLineAnnotationExtension::updateDefaultStartLineStyle(int64_t style, CAnnotationType type)
{
    storeDefault(type, "startLineStyle", qlonglong(style), true);
}
void TPDFLineAnnotationExtension::updateDefaultEndLineStyle(int64_t style, CAnnotationType type)
{
    storeDefault(type, "endLineStyle", qlonglong(style), true);
}

// --- selection ---

int64_t TPDFLineAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                          double scaleFactor) const
{
    const auto* line = dynamic_cast<const TPDFLineAnnotation*>(&annotation);
    // A scale of zero or less is turned away here because the next step divides by it.
    if (!line || !isResizable(annotation) || scaleFactor <= 0)
        return kTPDFResizeHandleNone;
    // The grab square keeps its size on screen at any zoom: 8 units at scale 1, 4 at scale 2,
    // which reaches 2 units to each side of the handle.
    const double h = 8 / scaleFactor;
    // The order sets the priority where squares overlap: end, start, leader, then body. On a very
    // short line the end point therefore wins, and a handle beats the body beneath it.
    if (inHandle(point, line->endPoint(), h))
        return 4;
    if (inHandle(point, line->startPoint(), h))
        return 1;
    if (line->isMeasure())
        if (const auto leader = leaderHandlePosition(*line); leader && inHandle(point, *leader, h))
            return 32;
    return hitTest(annotation, point) ? kTPDFResizeHandleBody : kTPDFResizeHandleNone;
}

void TPDFLineAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                const TPDFSelectionContext& selection, QPainter* context,
                                                                bool isHover) const
{
    const auto* line = dynamic_cast<const TPDFLineAnnotation*>(&annotation);
    if (!context || !line || annotation.bounds().isEmpty() || !isResizable(annotation))
        return;
    const double w = selection.unitWidth;
    const QRectF frame = borderRecctFor(annotation, selection);
    const QColor colour = TPDFListViewConfig::defaultManager().annotationBorderColor;
    // With no single active annotation, no rubber band and no hover, only the frame is drawn,
    // without handles. Its pen argument is 2 when several are active and 0 otherwise.
    if (selection.activeCount != 1 && !selection.rubberBandNonEmpty && !isHover) {
        context->save();
        context->setPen(selectionPen(colour, w, selection.activeCount >= 2 ? 2 : 0));
        context->setBrush(Qt::NoBrush);
        context->drawRect(frame);
        context->restore();
        return;
    }
    context->save();
    // Only the frame depends on fitting the clip; the handles below are drawn either way.
    if (frameFitsClip(frame, context, selection.clipBox)) {
        context->setPen(selectionPen(colour, w, isHover ? 2 : 0));
        context->setBrush(Qt::NoBrush);
        context->drawRect(frame);
    }
    const QPointF s = line->startPoint(), e = line->endPoint();
    const QPointF u = unitOf(e - s);
    // The end handles sit 3w beyond the end points, outward along the line, so they do not cover
    // its tips. With w = 1, a line from (0, 0) to (10, 0) gets them at (-3, 0) and (13, 0).
    // resizeHandleForPoint centres its squares on the end points themselves, so a change to this
    // offset must be weighed against the grab size there.
    drawResizeHandle(context, s - u * (3 * w), 4 * w);
    drawResizeHandle(context, e + u * (3 * w), 4 * w);
    if (line->isMeasure())
        if (const auto leader = leaderHandlePosition(*line))
            drawResizeHandle(context, *leader, 4 * w);
    context->restore();
}

QRectF TPDFLineAnnotationExtension::displayRectForBounds(const QRectF& bounds, double lineWidth)
{
    // Room for endings and stroke that reach past the bounds, never less than 2. Width 2 gives c =
    // 4, and width 0.5 gives c = 2.
    const double c = std::ceil(std::max(2 * lineWidth, 2.0));
    QRectF r = TPDFAnnotationExtension::displayRectForBounds(bounds, lineWidth).adjusted(-c, -c, c, c);
    // Bounds that are thin in one direction get a second margin on that axis, since endings stick
    // out sideways there. With c = 4, a 100 by 5 box grows by 4 left and right but by 8 above and
    // below, on top of the base rectangle.
    if (bounds.width() < 3 * c)
        r.adjust(-c, 0, c, 0);
    if (bounds.height() < 3 * c)
        r.adjust(0, -c, 0, c);
    return r;
}

QRectF TPDFLineAnnotationExtension::displayRect(const TPDFAnnotation& annotation) const
{
    return displayRectForBounds(annotation.bounds(), lineWidth(annotation));
}

QStringList TPDFLineAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    // Built on the first call and shared by all instances afterwards, so the base keys are read
    // once and must not depend on the annotation passed in.
    static std::optional<QStringList> cached;
    if (!cached)
        cached = keys() + QStringList{"startPoint", "endPoint", "startLineStyle", "endLineStyle", "interiorOpacity",
                                      "interiorColor"};
    return *cached;
}

// --- FDF ---

QString TPDFLineAnnotationExtension::lineEndName(int64_t style)
{
    // Numbered as the kit numbers endings; the line panel offers all ten.
    static const char* const names[] = {"None",   "OpenArrow",  "ClosedArrow",  "Square", "Circle",
                                        "Diamond", "Butt", "ROpenArrow", "RClosedArrow", "Slash"};
    // The range test comes before the lookup, so -1 or 10 gives "None" instead of reading outside
    // the table.
    return QLatin1String(style >= 0 && style <= 9 ? names[style] : "None");
}

QString TPDFLineAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    QString fdf = TPDFAnnotationExtension::fdfString(annotation);
    const auto* line = dynamic_cast<const TPDFLineAnnotation*>(&annotation);
    // Anything that is not a line keeps the base text without the line entries.
    if (!line)
        return fdf;
    // Start comes before end here and in /L, so each ending stays paired with its point. Styles 0
    // and 1 give /LE[/None/OpenArrow].
    fdf += QStringLiteral("/LE[/%1/%2]").arg(lineEndName(line->startLineStyle()), lineEndName(line->endLineStyle()));
    const QPointF s = line->startPoint(), e = line->endPoint();
    fdf += QStringLiteral("/L[%1 %2 %3 %4]").arg(fdfNumber(s.x()), fdfNumber(s.y()), fdfNumber(e.x()), fdfNumber(e.y()));
    // A missing or fully transparent interior writes no /IC entry. The entry carries only red,
    // green and blue, so transparency would be lost and the fill would read as solid.
    if (const auto fill = line->interiorColor(); fill && fill->toRgb().alphaF() > 0) {
        const QColor c = fill->toRgb();
        fdf += QStringLiteral("/IC[%1 %2 %3]").arg(fdfNumber(c.redF()), fdfNumber(c.greenF()), fdfNumber(c.blueF()));
    }
    return fdf;
}

// --- preview ---

QPointF TPDFLineAnnotationExtension::drawPreviewEnding(QPainter& painter, int64_t style, const QPointF& p,
                                                       const QPointF& other, double lw)
{
    // `dir` points outward through the tip and `n` lies across it, so each shape is built
    // backwards from `p` and works at any angle. The returned point is where the connecting line
    // should stop, which keeps it from showing through a filled or hollow shape.
    const QPointF dir = unitOf(p - other);
    const QPointF n = perp(dir);
    // Half the size of the square, circle and diamond. It grows with the line width but never
    // falls below 4, so thin lines still get visible endings.
    const double e = std::max(lw, 4.0);
    QPainterPath shape;
    switch (style) {
    case 1: {
        // The barbs grow with the stroke: width 2 gives u = 6, so a tip at (20, 0) pointing right
        // has them at (14, 6) and (14, -6).
        const double u = lw + 4;
        const QPointF m = p - dir * u;
        shape.moveTo(m + n * u);
        shape.lineTo(p);
        shape.lineTo(m - n * u);
        // Stroked only, because drawPath would also fill the open shape with the brush. Nothing is
        // enclosed, so the line may run up to the tip.
        painter.strokePath(shape, painter.pen());
        return p;
    }
    case 2: {
        // This triangle has a fixed size, 4 back and 4 to each side, whatever the line width. The
        // line stops at its base.
        const QPointF b = p - dir * 4;
        shape.moveTo(b + n * 4);
        shape.lineTo(p);
        shape.lineTo(b - n * 4);
        shape.closeSubpath();
        painter.drawPath(shape);
        return b;
    }
    case 3: {
        // The square's outer edge lies on the tip. With e = 4 and a tip at (20, 0) it spans x from
        // 12 to 20 and y from -4 to 4, and the line stops at 12.
        const QPointF m = p - dir * (2 * e);
        shape.moveTo(m + n * e);
        shape.lineTo(p + n * e);
        shape.lineTo(p - n * e);
        shape.lineTo(m - n * e);
        shape.closeSubpath();
        painter.drawPath(shape);
        return m;
    }
    case 4:
        // The centre lies e behind the tip, so the circle touches `p` and the line stops at its
        // opposite side.
        painter.drawEllipse(p - dir * e, e, e);
        return p - dir * (2 * e);
    case 5: {
        const QPointF k = p - dir * e;
        shape.moveTo(k + n * e);
        shape.lineTo(p);
        shape.lineTo(k - n * e);
        shape.lineTo(p - dir * (2 * e));
        shape.closeSubpath();
        painter.drawPath(shape);
        return p - dir * (2 * e);
    }
    // Style 0 and the styles without a preview shape, 6 to 9 among them, draw nothing and let the
    // line reach the tip.
    default:
        return p;
    }
}

QImage TPDFLineAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    const double lw = model.lineWidth();
    // Rounded up to whole pixels, so width 2.5 gives a side of 53.
    const int side = int(std::ceil(50 + lw));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn y up, as the start and end points are given.
    painter.translate(0, side);
    // Together with the shift above, a point (x, y) lands at (x, side - y). The shift must come
    // first; after the flip it would move the drawing out of the image.
    painter.scale(1, -1);
    // setAlphaF accepts only 0 to 1, so the model's opacity is clamped first.
    const double alpha = std::clamp(model.opacity(), 0.0, 1.0);
    QPen pen(Qt::black, lw);
    pen.setJoinStyle(Qt::MiterJoin);
    // Without a colour the pen stays opaque black and the opacity is not applied to it.
    if (const auto color = model.color()) {
        QColor stroke = color->toRgb();
        stroke.setAlphaF(float(alpha));
        pen.setColor(stroke);
    }
    // Transparent until the model gives an interior colour, so closed endings are then drawn as
    // outlines.
    QColor fill(0, 0, 0, 0);
    if (const auto interior = model.interiorColor()) {
        fill = interior->toRgb();
        fill.setAlphaF(float(alpha));
    }
    painter.setPen(pen);
    painter.setBrush(fill);
    const QPointF start = model.annotationImageStartPoint(), end = model.annotationImageEndPoint();
    const QPointF s2 = drawPreviewEnding(painter, model.startLineStyle(), start, end, lw);
    // The second ending takes its direction from where the first one stopped. That point still
    // lies on the same line, so the angle is unchanged as long as the first ending does not reach
    // past the end.
    const QPointF e2 = drawPreviewEnding(painter, model.endLineStyle(), end, s2, lw);
    // The dash is applied after the endings, so their outlines stay solid and only the segment is
    // dashed. The painter holds its own copy of the pen, so it must be set again.
    model.applyDash(pen);
    painter.setPen(pen);
    painter.drawLine(s2, e2);
    return image;
}
