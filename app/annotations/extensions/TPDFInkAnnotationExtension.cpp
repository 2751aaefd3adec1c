/*
 * Creates ink drawings with the remembered defaults, smooths their strokes point by point, and
 * turns the strokes into point lists, display rectangles, images and FDF. The stroke paths are
 * stored relative to the top left of the drawing's bounds, so pagePaths, displayRectForBounds and
 * fdfString add an origin to reach page positions. Drawings made without a document of their own
 * are paired with one in a static table, guarded by a mutex.
 */
#include "annotations/extensions/TPDFInkAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationConfig.h"
#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/TPDFInkAnnotation.h"
#include "document/TPDFDocument.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <QPainter>

#include <cmath>
#include <mutex>

namespace {

QVariant kindDefault(const char* property)
{
    return TPDFAnnotationDefaults::read(kCAnnotationTypeInk, QLatin1String(property), TPDFDefaultReader::Kind);
}

void storeAndSync(const char* property, const QVariant& value)
{
    TPDFAnnotationDefaults::writeClassDefault(kCAnnotationTypeInk, QLatin1String(property), value);
}

// The detached drawings' documents, dropped once their drawing is gone.
struct Templates {
    std::mutex lock;
    // The drawing is held weakly and its document strongly: the table keeps the document alive,
    // but not the drawing.
    std::vector<std::pair<std::weak_ptr<TPDFAnnotation>, std::shared_ptr<TPDFDocument>>> kept;
};

Templates& templates()
{
    static Templates table;
    return table;
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

}  // namespace

// --- creation and defaults ---

void TPDFInkAnnotationExtension::applyToolDefaults(TPDFAnnotation& annotation)
{
    annotation.setColor(defaultColor());
    annotation.setOpacity(defaultOpacity());
    annotation.setBorder(defaultBorder());
}

std::shared_ptr<TPDFInkAnnotation>
TPDFInkAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto ink = std::make_shared<TPDFInkAnnotation>();
    if (!ink->initWithDocument(document))
        return nullptr;
    TPDFInkAnnotationExtension().applyToolDefaults(*ink);
    return ink;
}

std::shared_ptr<TPDFInkAnnotation> TPDFInkAnnotationExtension::initWithZQNoteBounds(const QRectF& bounds)
{
    // A drawing can only be initialised with a document, so a detached one gets a fresh document
    // that the caller never sees.
    auto document = TPDFDocument::create();
    auto ink = initWithPDFListViewNoteWith(document);
    if (!ink)
        return nullptr;
    ink->setBounds(bounds);
    auto& table = templates();
    std::lock_guard guard(table.lock);
    // Documents whose drawing has gone are let go only here, so the last one stays until the next
    // detached drawing is made.
    std::erase_if(table.kept, [](const auto& entry) { return entry.first.expired(); });
    table.kept.emplace_back(ink, document);
    return ink;
}

QColor TPDFInkAnnotationExtension::defaultColor() { return kindDefault("color").value<QColor>(); }
double TPDFInkAnnotationExtension::defaultOpacity() { return kindDefault("opacity").toDouble(); }
double TPDFInkAnnotationExtension::defaultLineWidth() { return kindDefault("lineWidth").toDouble(); }
int64_t TPDFInkAnnotationExtension::defaultLineStyle() { return kindDefault("lineStyle").toLongLong(); }

std::vector<double> TPDFInkAnnotationExtension::defaultDashPattern()
{
    std::vector<double> pattern;
    for (const QVariant& length : kindDefault("dashPattern").toList())
        pattern.push_back(length.toDouble());
    return pattern;
}

TPDFBorder TPDFInkAnnotationExtension::defaultBorder()
{
    return TPDFBorder{defaultLineStyle(), defaultLineWidth(), defaultDashPattern()};
}

void TPDFInkAnnotationExtension::updateDefault_Color(const std::optional<QColor>& color)
{
    // Without a colour the stored default stays as it was.
    if (color)
        setUserDefaultsColor(color, QStringLiteral("SKInkNoteColor"));
}

void TPDFInkAnnotationExtension::updateDefault_Opacity(double opacity)
{
    TPDFAnnotationConfig::shared().updateDefaultOpacity(opacity, kCAnnotationTypeInk);
}

void TPDFInkAnnotationExtension::updateDefault_Style(int64_t style)
{
    storeAndSync("lineStyle", qlonglong(style));
}

void TPDFInkAnnotationExtension::updateDefault_LineWidth(double width) { storeAndSync("lineWidth", width); }

void TPDFInkAnnotationExtension::updateDefault_DashPattern(double length)
{
    storeAndSync("dashPattern", QVariantList{length});
}

// --- smoothing ---

void TPDFInkAnnotationExtension::addPoint(const QPointF& p, QPainterPath& path)
{
    // Adding p also bends the segment before it. That segment ends in b; its handle at b can be
    // placed only now, because it lies along the line from a, the point before b, to p.
    const int count = path.elementCount();
    if (count == 0) {
        path.moveTo(p);
        return;
    }
    if (count == 1) {
        path.lineTo(p);
        return;
    }
    // Qt keeps a curve as three elements (its first handle, then two data elements): the last
    // element is counted from the end, so the work does not grow with the stroke.
    const int lastEnd = count - 1;
    const bool lastIsCurve = path.elementAt(lastEnd).type == QPainterPath::CurveToDataElement;
    // The start point of the last segment is the element before it: before the first handle of a
    // curve, or before the single element of a line. In a path of two curves (7 elements) lastEnd
    // is 6, lastBegin is 4 and a is element 3.
    const int lastBegin = lastIsCurve ? lastEnd - 2 : lastEnd;
    const QPointF a = path.elementAt(lastBegin - 1);
    const QPointF b = path.elementAt(lastEnd);
    const QPointF d = p - a;
    const double s0 = std::abs(dot(b - a, d));
    const double s1 = std::abs(dot(p - b, d));
    // The handles share a third of d in proportion to the steps on each side. For a = (0, 0), b =
    // (10, 0) and p = (20, 0), s0 and s1 are both 200 and k is 1/1200, so c1 is (6.67, 0) and c2
    // is (13.33, 0). When p falls back on a, the sum is 0 and k = 0 puts both handles on b instead
    // of dividing by zero.
    const double k = s0 + s1 > 0 ? 1 / (3 * (s0 + s1)) : 0;
    const QPointF c1 = b - d * (s0 * k);
    const QPointF c2 = b + d * (s1 * k);
    if (lastIsCurve) {
        // Only the second handle of the last curve moves; its first handle and its end stay, so
        // the earlier part of the stroke keeps its shape.
        path.setElementPositionAt(lastEnd - 1, c1.x(), c1.y());
    } else if (count == 2) {
        // QPainterPath can move an element but not change its type, so the first straight segment
        // is replaced by building the path again.
        QPainterPath rebuilt(a);
        rebuilt.cubicTo(a, c1, b);
        path = rebuilt;
    }
    // The second handle rests on p for now; the next point moves it.
    path.cubicTo(c2, p, p);
}

// --- conversions ---

QList<QPainterPath> TPDFInkAnnotationExtension::pagePaths(TPDFInkAnnotation& ink)
{
    QList<QPainterPath> moved;
    const QPointF origin = ink.bounds().topLeft();
    // The shift is made on copies, so the drawing's own paths stay relative to its bounds.
    for (const QPainterPath& path : ink.bezierPaths())
        moved.push_back(path.translated(origin));
    return moved;
}

QList<QList<QPointF>> TPDFInkAnnotationExtension::pointLists(TPDFInkAnnotation& ink)
{
    QList<QList<QPointF>> lists;
    for (const QPainterPath& path : ink.bezierPaths()) {
        QList<QPointF> points;
        for (int i = 0; i < path.elementCount(); ++i) {
            // Skipping the two data elements leaves one point per curve: a smoothed stroke of
            // three points has 7 elements, of which 0, 1 and 4 are used.
            if (path.elementAt(i).type == QPainterPath::CurveToDataElement)
                continue;
            points.push_back(associatedPDListViewPointForElementAt(path, i));
        }
        lists.push_back(points);
    }
    return lists;
}

QRectF TPDFInkAnnotationExtension::displayRectForBounds(TPDFInkAnnotation& ink, const QRectF& rect, double lineWidth)
{
    // The scale below divides by both sides, so a rect without width or height has to leave first.
    if (rect.width() == 0 || rect.height() == 0)
        return {};
    const QRectF bounds = ink.bounds();
    QList<QPainterPath> paths = ink.bezierPaths();
    // This is no plain query: a rect of another size than the bounds makes the drawing store
    // rescaled paths.
    if (rect.size() != bounds.size()) {
        const QTransform scale = QTransform::fromScale(bounds.width() / rect.width(), bounds.height() / rect.height());
        for (QPainterPath& path : paths)
            path = scale.map(path);
        ink.setBezierPaths(paths);
    }
    // Even a hairline gets a margin of 1 around it.
    const double m = std::max(lineWidth, 1.0);
    const QRectF base = TPDFAnnotationExtension::displayRectForBounds(rect, m);
    if (paths.isEmpty())
        return base;
    QRectF united;
    for (const QPainterPath& path : paths) {
        const QRectF grown = path.boundingRect().adjusted(-m, -m, m, m);
        united = united.isNull() ? grown : united.united(grown);
    }
    // The paths count from the corner of the bounds, so their union is moved to the corner of rect
    // before it is joined with base.
    united.translate(rect.topLeft());
    // Edges are rounded outwards so no part of a line is lost: 3.4 to 7.2 becomes 3 to 8.
    const QRectF integral(QPointF(std::floor(united.left()), std::floor(united.top())),
                          QPointF(std::ceil(united.right()), std::ceil(united.bottom())));
    return integral.united(base);
}

QRectF TPDFInkAnnotationExtension::displayRect(const TPDFAnnotation& annotation) const
{
    auto* ink = const_cast<TPDFInkAnnotation*>(dynamic_cast<const TPDFInkAnnotation*>(&annotation));
    if (!ink)
        return TPDFAnnotationExtension::displayRect(annotation);
    // The rect passed is the drawing's own bounds, so the sizes match and nothing is rescaled;
    // that is why the const_cast above does not lead to a change of the drawing.
    return displayRectForBounds(*ink, ink->bounds(), lineWidth(*ink));
}

// --- images ---

QImage TPDFInkAnnotationExtension::pathsImage(const QList<QList<QPointF>>& paths)
{
    QList<QPointF> all;
    for (const auto& list : paths)
        all += list;
    if (all.isEmpty())
        return {};
    // By hand: Qt's union drops rectangles without area.
    double minX = all.front().x(), maxX = minX, minY = all.front().y(), maxY = minY;
    for (const QPointF& p : all) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    QRectF box(QPointF(minX, minY), QPointF(maxX, maxY));
    // One or two points may span no area. A single point at (5, 5) gets a box from (-5, -5) to
    // (15, 15).
    if (all.size() < 3)
        box.adjust(-10, -10, 10, 10);
    const double width = defaultLineWidth();
    // The margin on each side is twice the line width: for a width of 3, a box of 20 by 20 gives
    // an image of 32 by 32.
    const double d = 2 * width;
    const QSizeF size(box.width() + 2 * d, box.height() + 2 * d);
    const QPointF origin(box.left() - d, box.top() - d);
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainterPath path(all.front() - origin);
    for (qsizetype i = 1; i < all.size(); ++i)
        path.lineTo(all[i] - origin);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The points have y growing upwards and the image downwards. Moving to the lower edge and
    // flipping y puts y = 0 at the bottom.
    painter.translate(0, image.height());
    painter.scale(1, -1);
    QPen pen(defaultColor(), width);
    // QPen counts dashes in pen widths, so dividing by the width keeps them 2 units long: at width
    // 4 the entry is 0.5. The width test prevents a division by zero.
    if (defaultLineStyle() == 1 && width > 0)
        pen.setDashPattern({2 / width, 2 / width});
    painter.strokePath(path, pen);
    painter.end();
    return image;
}

QImage TPDFInkAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    const QRectF b = model.annotationImageBounds();
    QImage image(int(b.width()), int(b.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = model.lineWidth();
    // The eraser shows as a grey disc, with the line width as its radius.
    if (model.annotationType() == kCAnnotationTypeEraser) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Qt::gray));
        painter.drawEllipse(QPointF(b.x() + b.width() / 2, b.y() + b.height() / 2), w, w);
        return image;
    }
    const double W = b.width(), H = b.height();
    QPainterPath curve(QPointF(0, H / 2));
    // The handles lie 25 below and 25 above the middle, which gives a flat wave. At 90 by 60 it
    // runs from (0, 30) to (90, 30) with handles (30, 55) and (60, 5), and strays only about 7
    // pixels from the middle.
    curve.cubicTo(QPointF(W / 3, H / 2 + 25), QPointF(2 * W / 3, H / 2 - 25), QPointF(W, H / 2));
    QColor stroke = model.color().value_or(QColor(Qt::white)).toRgb();
    // The model's opacity replaces the alpha of its colour.
    stroke.setAlphaF(float(model.opacity()));
    QPen pen(stroke, w);
    model.applyDash(pen);
    painter.strokePath(curve, pen);
    return image;
}

// --- undo and FDF ---

QStringList TPDFInkAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    // Filled once and shared by all later calls, so it must not vary with the annotation.
    static std::optional<QStringList> cached;
    if (!cached)
        cached = keys() + QStringList{"paths"};
    return *cached;
}

QString TPDFInkAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    QString fdf = TPDFAnnotationExtension::fdfString(annotation);
    fdf += QStringLiteral("/InkList[");
    // The cast is needed because pointLists takes a mutable drawing, though it only reads the
    // paths. Any other annotation type gets an empty /InkList.
    if (auto* ink = const_cast<TPDFInkAnnotation*>(dynamic_cast<const TPDFInkAnnotation*>(&annotation))) {
        for (const QList<QPointF>& stroke : pointLists(*ink)) {
            fdf += QLatin1Char('[');
            // The bounds' corner turns stroke points into page points: with bounds at (100, 200),
            // the point (5, 7) is written as 105.000000 207.000000.
            for (const QPointF& p : stroke)
                fdf += fdfNumber(p.x() + ink->bounds().x()) + QLatin1Char(' ') + fdfNumber(p.y() + ink->bounds().y()) +
                       QLatin1Char(' ');
            fdf += QLatin1Char(']');
        }
    }
    fdf += QLatin1Char(']');
    return fdf;
}
