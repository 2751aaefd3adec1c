/*
 * Draws and manages fill-and-sign marks, where a type number from 201 to 205 selects a cross,
 * tick, rounded frame, line or dot. The shape is worked out from the bounds and line width
 * whenever it is needed; for the first four types the same path builder feeds both the on-screen
 * painting and the written appearance stream, while the dot is handled separately in each. Colour,
 * opacity and width can be reached through setters that report the change or by key, which lets
 * undo restore them. Defaults are kept per type in the settings store, and the bulk update methods
 * change a selection, mostly refresh those defaults and then ask the view to redraw.
 */
#include "annotations/selfsign/CSelfSignAnnotation.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/FillSignSettings.h"
#include "tools/ZQColorText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The word each mark type carries in its settings keys (the tick's keys spell "Ture").
QString keyWord(int64_t type)
{
    // These words are part of stored setting names, so correcting a spelling would lose the values
    // users already have. Other types give no word, which is why the default getters and setters
    // check the type before building a key.
    switch (type) {
    case 201: return QStringLiteral("False");
    case 202: return QStringLiteral("Ture");
    case 203: return QStringLiteral("Circle");
    case 204: return QStringLiteral("Line");
    case 205: return QStringLiteral("Dot");
    default: return {};
    }
}

// The three key patterns differ in prefix and ending: type 201 gives
// "SKAnnotationSelfSignFalseColorKey" but "CAnnotationSelfSignFalseOpacity".
QString colorKey(int64_t type) { return "SKAnnotationSelfSign" + keyWord(type) + "ColorKey"; }
QString opacityKey(int64_t type) { return "CAnnotationSelfSign" + keyWord(type) + "Opacity"; }
QString widthKey(int64_t type) { return "SKAnnotationSelfSign" + keyWord(type) + "LineWidthKey"; }
// The dot, 205, is filled instead of stroked and so has no stored width.
bool hasWidthKey(int64_t type) { return type >= 201 && type <= 204; }

using fillsign::store;
using fillsign::storedNumber;

// Gives null for a null entry or another kind of annotation, so callers can pass mixed selections
// and skip what is not a mark. The pointer is borrowed from the shared one.
CSelfSignAnnotation* mark(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return dynamic_cast<CSelfSignAnnotation*>(annotation.get());
}

// Compares each mark with the first entry only; the value argument returns true when two marks
// agree. Lists shorter than two entries are never mixed, and entries that are not marks are passed
// over.
template <class Value>
bool anyDiffers(const CSelfSignAnnotation::List& annotations, Value value)
{
    if (annotations.size() < 2)
        return false;
    auto* first = mark(annotations.front());
    for (const auto& annotation : annotations) {
        auto* other = mark(annotation);
        if (first && other && !value(*first, *other))
            return true;
    }
    return false;
}

// Component by component, each rounded to three decimals; none counts as the clear colour.
bool colorsEqual(const std::optional<QColor>& a, const std::optional<QColor>& b)
{
    const auto components = [](const std::optional<QColor>& c) {
        return ZQColorText::zq_rgbaComponents(c ? *c : QColor(Qt::transparent));
    };
    const auto ca = components(a), cb = components(b);
    // Rounding hides tiny conversion differences: 0.5001 and 0.5004 both become 500 and match,
    // while 0.5004 and 0.5006 become 500 and 501 and differ.
    for (size_t i = 0; i < ca.size(); ++i)
        if (std::round(ca[i] * 1000) != std::round(cb[i] * 1000))
            return false;
    return true;
}

}  // namespace

// Returns null when there is no document or the base initialisation fails. The type must be set
// before the defaults, because they are looked up by type.
std::shared_ptr<CSelfSignAnnotation> CSelfSignAnnotation::initPDFListViewNoteWithDocument(
    const std::shared_ptr<TPDFDocument>& document, int64_t type)
{
    auto annotation = std::make_shared<CSelfSignAnnotation>();
    if (!document || !annotation->initWithDocument(document))
        return nullptr;
    annotation->setAnnotationType(type);
    annotation->setDefaultInfo();
    return annotation;
}

// Rebuilds the appearance stream from the current bounds, so a caller that also changes the
// rectangle should do that first, as updateType does.
void CSelfSignAnnotation::setAnnotationType(int64_t type)
{
    m_annotationType = type;
    updateAppearanceStream();
}

// Writes the fields directly instead of through the setters, so loading defaults reports no
// change.
void CSelfSignAnnotation::setDefaultInfo()
{
    m_lineAnnotationWidth = defaultLineWidthWithAnnotationType(m_annotationType);
    m_lineOpacity = defaultOpacity(m_annotationType);
    m_lineColor = defaultColor(m_annotationType);
}

std::vector<QPainterPath> CSelfSignAnnotation::pathsInBox(const QRectF& box) const
{
    const double w = m_lineAnnotationWidth;
    const double minX = box.left(), maxX = box.right(), minY = box.top(), maxY = box.bottom();
    const double midY = box.center().y();
    std::vector<QPainterPath> paths;
    // Closing the subpath adds a line back to the start, so a segment has three points: start,
    // end, start. The line export and the join style used in drawing both allow for this.
    const auto segment = [&paths](QPointF from, QPointF to) {
        QPainterPath path(from);
        path.lineTo(to);
        path.closeSubpath();
        paths.push_back(path);
    };
    switch (m_annotationType) {
    case 201:
        // The inset is the whole line width.
        segment({minX + w, minY + w}, {maxX - w, maxY - w});
        segment({minX + w, maxY - w}, {maxX - w, minY + w});
        break;
    case 202: {
        // The points are a start near the left edge, a corner a third of the way across and an end
        // at the far corner. In a 30 by 30 box at the origin with width 2 they are (1, 16), (10,
        // 1) and (29, 29).
        QPainterPath path({minX + w / 2, midY + w / 2});
        path.lineTo(minX + box.width() / 3, minY + w / 2);
        path.lineTo(maxX - w / 2, maxY - w / 2);
        paths.push_back(path);
        break;
    }
    case 203: {
        // Takes the annotation's bounds and not the box argument. The two agree because
        // getBezierPathsArray passes the bounds themselves for this type. The corner radius is a
        // third of the shorter side, so 30 by 60 gives 10, and the half-width inset keeps the
        // stroke inside the bounds.
        const QRectF bounds = this->bounds();
        const double radius = std::min(bounds.width(), bounds.height()) / 3;
        QPainterPath path;
        path.addRoundedRect(bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
        path.closeSubpath();
        paths.push_back(path);
        break;
    }
    // Runs at mid height from 1 inside the left edge to 2 inside the right: a box from 0 to 50
    // gives 1 to 48. The line width plays no part in the ends.
    case 204: segment({minX + 1, midY}, {maxX - 2, midY}); break;
    default: break;
    }
    return paths;
}

// With a painter and a turned tick or line, this changes the painter's transform and returns paths
// in the turned coordinates. The caller must save the painter first, stroke with it while the
// transform is in place and restore it afterwards. Without a painter the paths are in the
// coordinates of the bounds, with no rotation applied.
std::vector<QPainterPath> CSelfSignAnnotation::getBezierPathsArray(QPainter* context) const
{
    const QRectF bounds = this->bounds();
    if (!context || (m_annotationType != 202 && m_annotationType != 204))
        return pathsInBox(bounds);
    const double x = bounds.x(), y = bounds.y(), W = bounds.width(), H = bounds.height();
    switch (annotationRotation()) {
    // A quarter turn swaps the box sides. With bounds 40 wide and 20 high the local box is 20 by
    // 40; local (0, 0) lands on (x + 40, y) and local (20, 40) on (x, y + 20), so the turned box
    // covers the bounds exactly.
    case 90:
        context->translate(x, y);
        context->rotate(90);
        context->translate(0, -W);
        return pathsInBox(QRectF(0, 0, H, W));
    case 180:
        context->translate(x, y);
        context->rotate(180);
        context->translate(-W, -H);
        return pathsInBox(QRectF(0, 0, W, H));
    case 270:
        context->translate(x, y);
        context->rotate(-90);
        context->translate(-H, 0);
        return pathsInBox(QRectF(0, 0, H, W));
    default: return pathsInBox(bounds);
    }
}

QList<QList<QPointF>> CSelfSignAnnotation::getBezierLinesArray() const
{
    QList<QList<QPointF>> lines;
    // Passing no painter keeps rotation out of the points. Curves, such as the corners of the
    // rounded frame, are flattened into short straight pieces here.
    for (const QPainterPath& path : getBezierPathsArray(nullptr)) {
        QList<QPointF> points;
        for (QPolygonF polygon : path.toSubpathPolygons()) {
            // A closed single segment goes there and back: written as such, the turn at its far
            // end would draw a mitre spike, so it is written as the segment alone.
            if (polygon.size() == 3 && polygon.front() == polygon.back())
                polygon.removeLast();
            for (const QPointF& point : polygon)
                points.append(point);
        }
        lines.append(points);
    }
    return lines;
}

QColor CSelfSignAnnotation::drawingColor() const
{
    QColor color = m_lineColor ? m_lineColor->toRgb() : QColor(Qt::transparent);
    // The opacity replaces any alpha in the line colour and is not multiplied with it: a
    // half-transparent colour at opacity 1 is drawn opaque.
    color.setAlphaF(float(m_lineOpacity));
    return color;
}

void CSelfSignAnnotation::createAppearanceStream() { updateAppearanceStream(); }

void CSelfSignAnnotation::updateAppearanceStream()
{
    const QRectF bounds = this->bounds();
    if (m_annotationType == 205) {
        const double side = std::min(bounds.width(), bounds.height());
        // The largest square centred in the bounds, so the dot stays round: bounds of 40 by 20 at
        // the origin give a 20 by 20 square starting at x = 10.
        const QRectF square(bounds.x() + (bounds.width() - side) / 2, bounds.y() + (bounds.height() - side) / 2, side,
                            side);
        updateAppearanceStreamWithArc(square, 0, std::nullopt, drawingColor());
        return;
    }
    QList<QList<QPointF>> lines = getBezierLinesArray();
    lines.removeIf([](const QList<QPointF>& points) { return points.isEmpty(); });
    // With no points to write, as for a type outside the five marks, the stream is left as it was.
    if (!lines.isEmpty())
        updateAppearanceStreamWithPaths(lines, m_lineAnnotationWidth, drawingColor());
}

// The box number is ignored. Nothing is painted without a painter or for a mark that is hidden or
// should not be displayed.
void CSelfSignAnnotation::drawWithBox(int64_t, QPainter* context)
{
    if (!context || !shouldDisplay() || isAnnotationHidden())
        return;
    const QRectF bounds = this->bounds();
    const QColor color = drawingColor();
    if (m_annotationType >= 201 && m_annotationType <= 204) {
        // The save and restore are needed because getBezierPathsArray may turn the painter.
        context->save();
        QPainterPath outline;
        // Joining all paths into one outline means a see-through cross is stroked in a single pass
        // and does not look darker where its two lines meet.
        for (const QPainterPath& path : getBezierPathsArray(context))
            outline.addPath(path);
        QPen pen(color, m_lineAnnotationWidth);
        pen.setCapStyle(Qt::FlatCap);
        // A bevel keeps the there-and-back of a closed segment from growing a spike.
        pen.setJoinStyle(Qt::BevelJoin);
        context->strokePath(outline, pen);
        context->restore();
    } else if (m_annotationType == 205) {
        context->save();
        const double radius = std::min(bounds.width() / 2 - 1, bounds.height() / 2 - 1);
        QPainterPath dot;
        dot.addEllipse(bounds.center(), radius, radius);
        context->fillPath(dot, color);
        context->restore();
    }
}

namespace {

// No colour becomes an invalid variant, which setValue turns back into no colour, so an undo can
// restore the unset state.
QVariant colorValue(const std::optional<QColor>& color)
{
    return color ? QVariant(*color) : QVariant();
}

}  // namespace

// The new value is in place before the change is reported, so whoever reacts and reads the key
// gets the new one. The reported name must stay the same as in value, setValue and the undo key
// list.
void CSelfSignAnnotation::setLineColor(const std::optional<QColor>& color)
{
    const QVariant before = colorValue(m_lineColor);
    m_lineColor = color;
    reportChange(QStringLiteral("lineColor"), before, colorValue(m_lineColor));
}

void CSelfSignAnnotation::setLineOpacity(double opacity)
{
    const double before = m_lineOpacity;
    m_lineOpacity = opacity;
    reportChange(QStringLiteral("lineOpacity"), before, m_lineOpacity);
}

void CSelfSignAnnotation::setLineAnnotationWidth(double width)
{
    const double before = m_lineAnnotationWidth;
    m_lineAnnotationWidth = width;
    reportChange(QStringLiteral("lineAnnotationWidth"), before, m_lineAnnotationWidth);
}

QVariant CSelfSignAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("lineColor"))
        return colorValue(m_lineColor);
    if (key == QLatin1String("lineOpacity"))
        return m_lineOpacity;
    if (key == QLatin1String("lineAnnotationWidth"))
        return m_lineAnnotationWidth;
    return TPDFStampAnnotation::value(key);
}

bool CSelfSignAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("lineColor"))
        setLineColor(value.isValid() ? std::optional<QColor>(value.value<QColor>()) : std::nullopt);
    else if (key == QLatin1String("lineOpacity"))
        setLineOpacity(value.toDouble());
    else if (key == QLatin1String("lineAnnotationWidth"))
        setLineAnnotationWidth(value.toDouble());
    else
        return TPDFStampAnnotation::setValue(key, value);
    return true;
}

const QStringList& CSelfSignAnnotation::keysForValuesToObserveForUndo()
{
    // Adds the three mark properties to the keys shared with other annotations; a new undoable
    // property needs an entry here as well as in value and setValue.
    static const QStringList keys = TPDFAnnotationExtension::keys()
                                    + QStringList{"lineColor", "lineOpacity", "lineAnnotationWidth"};
    return keys;
}

// Gives 2 both for types without a width key, such as the dot, and for types with nothing stored
// yet.
double CSelfSignAnnotation::defaultLineWidthWithAnnotationType(int64_t type)
{
    if (!hasWidthKey(type))
        return 2;
    return storedNumber(widthKey(type)).value_or(2);
}

QColor CSelfSignAnnotation::defaultColor(int64_t type)
{
    if (!isMarkType(type))
        return QColor(Qt::transparent);
    return fillsign::storedColor(colorKey(type), QColor(0, 0, 0));
}

double CSelfSignAnnotation::defaultOpacity(int64_t type)
{
    if (!isMarkType(type))
        return 1;
    return storedNumber(opacityKey(type)).value_or(1);
}

// Having no colour leaves the stored default alone instead of clearing it. The text is written
// with its alpha.
void CSelfSignAnnotation::setDefaultColor(const std::optional<QColor>& color, int64_t type)
{
    if (!color || !isMarkType(type))
        return;
    store().setValue(colorKey(type), ZQColorText::toHexString(*color, true));
    store().synchronize();
}

void CSelfSignAnnotation::setDefaultOpacity(double opacity, int64_t type)
{
    if (!isMarkType(type))
        return;
    store().setValue(opacityKey(type), opacity);
    store().synchronize();
}

void CSelfSignAnnotation::setDefaultLineWidth(double width, int64_t type)
{
    if (!hasWidthKey(type))
        return;
    store().setValue(widthKey(type), width);
    store().synchronize();
}

// Without a colour or a view nothing is changed at all. Each mark also records the colour as the
// default of its own type, so a selection of ticks and lines updates both defaults. Entries that
// are not marks keep their colour but are still passed on for redrawing.
void CSelfSignAnnotation::updateLineColor(const List& annotations, const std::optional<QColor>& color,
                                          TPDFAnnotationRedrawing* pdfView)
{
    if (!color || !pdfView)
        return;
    for (const auto& annotation : annotations)
        if (auto* m = mark(annotation)) {
            m->setLineColor(color);
            setDefaultColor(color, m->annotationType());
        }
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
}

void CSelfSignAnnotation::updateLineOpacity(const List& annotations, TPDFAnnotationRedrawing* pdfView,
                                            double opacity)
{
    if (!pdfView)
        return;
    for (const auto& annotation : annotations)
        if (auto* m = mark(annotation)) {
            m->setLineOpacity(opacity);
            setDefaultOpacity(opacity, m->annotationType());
        }
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
}

void CSelfSignAnnotation::updateLineWidth(const List& annotations, TPDFAnnotationRedrawing* pdfView, double width)
{
    if (!pdfView)
        return;
    for (const auto& annotation : annotations)
        if (auto* m = mark(annotation)) {
            m->setLineAnnotationWidth(width);
            // Dots take the new width on the annotation, but no default is stored for them.
            setDefaultLineWidth(width, m->annotationType());
        }
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
}

void CSelfSignAnnotation::updateType(const List& annotations, int64_t type, TPDFAnnotationRedrawing* pdfView)
{
    if (!pdfView)
        return;
    // Crosses, ticks and dots are made square; the rounded frame and the line keep the proportions
    // they have.
    const bool square = type == 201 || type == 202 || type == 205;
    for (const auto& annotation : annotations)
        if (auto* m = mark(annotation)) {
            if (square) {
                const QRectF bounds = m->bounds();
                const double side = std::min(bounds.width(), bounds.height());
                // Must come before the type is set, since that rebuilds the appearance from the
                // bounds. The corner with the smallest x and y stays put: 40 by 20 becomes 20 by
                // 20 from that same corner.
                m->setRect(QRectF(bounds.topLeft(), QSizeF(side, side)));
            }
            m->setAnnotationType(type);
        }
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
}

bool CSelfSignAnnotation::hasMixedColors(const List& annotations)
{
    return anyDiffers(annotations, [](const CSelfSignAnnotation& a, const CSelfSignAnnotation& b) {
        return colorsEqual(a.lineColor(), b.lineColor());
    });
}

bool CSelfSignAnnotation::hasMixedOpacities(const List& annotations)
{
    // The small tolerance keeps floating-point noise from showing equal opacities as mixed.
    return anyDiffers(annotations, [](const CSelfSignAnnotation& a, const CSelfSignAnnotation& b) {
        return std::abs(a.lineOpacity() - b.lineOpacity()) <= 1e-6;
    });
}

bool CSelfSignAnnotation::hasMixedLineWidths(const List& annotations)
{
    return anyDiffers(annotations, [](const CSelfSignAnnotation& a, const CSelfSignAnnotation& b) {
        return std::abs(a.lineAnnotationWidth() - b.lineAnnotationWidth()) <= 1e-6;
    });
}

bool CSelfSignAnnotation::hasMixedTypes(const List& annotations)
{
    return anyDiffers(annotations, [](const CSelfSignAnnotation& a, const CSelfSignAnnotation& b) {
        return a.annotationType() == b.annotationType();
    });
}
