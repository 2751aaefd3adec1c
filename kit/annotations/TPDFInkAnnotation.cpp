/*
 * Keeps a freehand drawing in step between the engine's ink path, the held strokes and what is
 * painted. Strokes come in through initWithAnnotation or setPaths; setPaths hands them to the
 * engine with a fresh rectangle, and only then holds them and regenerates the appearance. The
 * editable paths are a separate working list, measured from the rectangle's origin, which reaches
 * the engine only through updateAppearanceInkWithIsAdd. Painting uses the held strokes alone, so a
 * change to the working list stays invisible until then.
 */
#include "annotations/TPDFInkAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "config/TPDFKitConfig.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QPolygonF>

namespace {

QString pointText(const QPointF& p)
{
    return QStringLiteral("{%1, %2}").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

// The "{x, y}" form back; (0, 0) for anything else.
QPointF pointFromText(const QString& text)
{
    // Braces are optional and spaces are trimmed, so "{3, 4}" and "3,4" both give (3, 4); "{1, 2,
    // 3}" splits into three parts and gives (0, 0).
    QString inner = text.trimmed();
    if (inner.startsWith(QLatin1Char('{')))
        inner = inner.mid(1);
    if (inner.endsWith(QLatin1Char('}')))
        inner.chop(1);
    const QStringList parts = inner.split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    return QPointF(parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble());
}

}  // namespace

bool TPDFInkAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    m_paths.reset();
    m_bezierPaths.reset();
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    setColor(config.freehandAnnotationColor());
    // Kind 2, the pencil, stands unless a non-zero pen type selects kind 0, the pen, with its own
    // opacity and width.
    int64_t kind = 2;
    if (config.freehandPenType != 0) {
        setOpacity(config.micPenOpcity() / 100);
        setBorderWidth(config.micPenSize());
        kind = 0;
    } else {
        setOpacity(config.pencilOpcity() / 100);
        setBorderWidth(config.pencilSize());
    }
    setInkType(kind);
    return true;
}

// Strokes are stored directly rather than through setPaths, so loading neither writes to the
// engine nor regenerates the appearance. A null annotation or a refused read leaves no strokes at
// all, which is distinct from an empty list.
void TPDFInkAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    m_paths.reset();
    m_bezierPaths.reset();
    if (!annotation)
        return;
    std::vector<std::vector<_VTQ_POINT>> strokes;
    int ok = 0;
    onEngine([&] { ok = annotation->GetInkPath(&strokes); });
    if (!ok)
        return;
    Strokes paths;
    for (const auto& stroke : strokes) {
        QList<QPointF> points;
        for (const _VTQ_POINT& p : stroke)
            points.push_back(QPointF(p.x, p.y));
        paths.push_back(points);
    }
    m_paths = paths;
}

// Goes through setPaths so that the copy's engine annotation gets the strokes too. A source of
// another type, or one without strokes, passes on only the base's properties.
void TPDFInkAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    if (const auto* ink = dynamic_cast<const TPDFInkAnnotation*>(&source); ink && ink->m_paths)
        setPaths(*ink->m_paths);
}

void TPDFInkAnnotation::setPaths(const Strokes& paths)
{
    if (!m_annotation || paths.isEmpty())
        return;
    Strokes kept;
    for (const auto& stroke : paths)
        if (!stroke.isEmpty())
            kept.push_back(stroke);
    std::vector<std::vector<_VTQ_POINT>> strokes;
    // Ordered left, bottom, right, top. With border width 4, a stroke from (10, 20) to (30, 50)
    // gives the box 10, 20, 30, 50 and the rectangle 8, 18, 32, 52.
    float box[4] = {0, 0, 0, 0};
    bool first = true;
    for (const auto& stroke : kept) {
        std::vector<_VTQ_POINT> points;
        for (const QPointF& p : stroke) {
            points.push_back(_VTQ_POINT{float(p.x()), float(p.y())});
            // The first point seeds all four sides; starting from the zeros would pull the page
            // origin into every box.
            if (first) {
                box[0] = box[2] = float(p.x());
                box[1] = box[3] = float(p.y());
                first = false;
                continue;
            }
            if (p.x() < box[0])
                box[0] = float(p.x());
            if (p.y() < box[1])
                box[1] = float(p.y());
            if (p.x() > box[2])
                box[2] = float(p.x());
            if (p.y() > box[3])
                box[3] = float(p.y());
        }
        strokes.push_back(std::move(points));
    }
    int ok = 0;
    const double half = m_borderWidth / 2;
    const _VTQ_RECT rect{float(box[0] - half), float(box[1] - half), float(box[2] + half), float(box[3] + half)};
    onEngine([&] {
        ok = m_annotation->SetInkPath(strokes);
        if (ok)
            m_annotation->SetRect(rect);
    });
    if (!ok)
        return;
    // Held only once the engine has accepted the path, so a refusal leaves the former strokes in
    // place. The rectangle is already set by now, as updateAppearanceStream reads it and puts it
    // back.
    m_paths = kept;
    updateAppearanceStream();
}

// Scales each point's offset from the old origin and adds the new origin. If x goes from 10 to 100
// and the width from 20 to 40, the factor is 2 and a point at x 15 lands at (15 - 10) * 2 + 100 =
// 110. The base's setBounds is named explicitly, since a plain call would come back here.
void TPDFInkAnnotation::setBounds(const QRectF& requested)
{
    if (!m_annotation)
        return;
    const QRectF before = bounds();
    TPDFAnnotation::setBounds(requested);
    // Read back rather than taken from the request, so the strokes follow the rectangle that
    // bounds() reports.
    const QRectF after = bounds();
    // An axis without extent has no ratio: it keeps its scale.
    const float fx = before.width() != 0 ? float(after.width() / before.width()) : 1.0f;
    const float fy = before.height() != 0 ? float(after.height() / before.height()) : 1.0f;
    if (!m_paths || m_paths->isEmpty())
        return;
    Strokes moved;
    std::vector<std::vector<_VTQ_POINT>> strokes;
    for (const auto& stroke : *m_paths) {
        QList<QPointF> points;
        std::vector<_VTQ_POINT> engine;
        for (const QPointF& p : stroke) {
            const QPointF q((p.x() - before.x()) * fx + after.x(), (p.y() - before.y()) * fy + after.y());
            points.push_back(q);
            engine.push_back(_VTQ_POINT{float(q.x()), float(q.y())});
        }
        moved.push_back(points);
        strokes.push_back(std::move(engine));
    }
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetInkPath(strokes); });
    if (!ok)
        return;
    setPaths(moved);
    updateAppearanceStream();
    // setPaths has just replaced the rectangle with one fitted to the points, so the requested one
    // is written again.
    TPDFAnnotation::setBounds(requested);
}

const QList<QPainterPath>& TPDFInkAnnotation::bezierPaths()
{
    if (m_bezierPaths)
        return *m_bezierPaths;
    QList<QPainterPath> list;
    // With the origin at (8, 18), a stroke point (10, 20) becomes (2, 2);
    // updateAppearanceInkWithIsAdd adds the origin back.
    const QPointF origin = bounds().topLeft();
    for (const auto& stroke : m_paths.value_or(Strokes{})) {
        if (stroke.isEmpty())
            continue;
        QPainterPath path;
        path.moveTo(stroke.front() - origin);
        for (qsizetype i = 1; i < stroke.size(); ++i)
            path.lineTo(stroke[i] - origin);
        list.push_back(path);
    }
    m_bezierPaths = list;
    return *m_bezierPaths;
}

// Edits a copy and stores it whole. The first call builds the list from the present strokes, so
// the new path joins them; without a path the list stays as it was.
void TPDFInkAnnotation::addBezierPath(const std::optional<QPainterPath>& path)
{
    QList<QPainterPath> list = bezierPaths();
    if (path)
        list.push_back(*path);
    setBezierPaths(list);
}

void TPDFInkAnnotation::removeBezierPath(const QPainterPath& path)
{
    QList<QPainterPath> list = bezierPaths();
    // Compares by value, so duplicates of the path go together.
    list.removeAll(path);
    setBezierPaths(list);
}

// Curves are flattened into short straight pieces, and the points of all subpaths run on in one
// list, so the caller makes one stroke of each path.
QStringList TPDFInkAnnotation::getAllSignCirclePointWithPath(const QPainterPath& path)
{
    QStringList points;
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        for (const QPointF& p : polygon)
            points.push_back(pointText(p));
    return points;
}

// An empty working list leaves the strokes untouched. Otherwise the present strokes come first
// when adding, or are left out when replacing.
void TPDFInkAnnotation::updateAppearanceInkWithIsAdd(bool isAdd)
{
    const QList<QPainterPath> list = bezierPaths();
    if (list.isEmpty())
        return;
    Strokes strokes = isAdd ? m_paths.value_or(Strokes{}) : Strokes{};
    for (const QPainterPath& path : list) {
        const QStringList texts = getAllSignCirclePointWithPath(path);
        if (texts.isEmpty())
            continue;
        QList<QPointF> stroke;
        for (const QString& text : texts)
            stroke.push_back(pointFromText(text) + bounds().topLeft());
        strokes.push_back(stroke);
    }
    // Called after the loop because it rewrites the rectangle whose origin every point above was
    // offset by.
    setPaths(strokes);
}

void TPDFInkAnnotation::updateAppearanceStream()
{
    if (!m_annotation)
        return;
    _VTQ_RECT rect;
    int read = 0;
    // The rectangle is saved before the base regenerates the appearance and restored afterwards;
    // if it can't be read, nothing is put back.
    onEngine([&] { read = m_annotation->GetRect(&rect); });
    TPDFAnnotation::updateAppearanceStream();
    if (read)
        onEngine([&] { m_annotation->SetRect(rect); });
}

// Once beginOwnDrawing has answered true, each way out must restore the painter.
void TPDFInkAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    context->setRenderHint(QPainter::SmoothPixmapTransform, true);
    context->translate(0.1, 0.1);
    QPen pen = context->pen();
    if (m_color)
        pen.setColor(*paintColor());
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidthF(m_borderWidth);
    // A pen without width is drawn as a hairline whose thickness doesn't follow the painter's
    // scale.
    pen.setCosmetic(m_borderWidth <= 0);
    if (const auto* dashes = borderDashes())
        TPDFAnnotationPainting::setDash(pen, *dashes);
    else
        pen.setCapStyle(Qt::RoundCap);
    context->setBrush(Qt::NoBrush);
    const Strokes strokes = m_paths.value_or(Strokes{});
    // Shared by the cached image and direct painting. Source mode replaces pixels instead of
    // blending them, so a translucent stroke crossing another does not build up a darker spot.
    auto paint = [&](QPainter* painter) {
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        for (const auto& stroke : strokes) {
            if (stroke.isEmpty())
                continue;
            if (stroke.size() == 1) {
                // A move and a line to the same point: only its round cap shows, a dot.
                if (pen.capStyle() == Qt::RoundCap && m_borderWidth > 0) {
                    QPainterPath dot;
                    dot.addEllipse(stroke[0], m_borderWidth / 2, m_borderWidth / 2);
                    painter->fillPath(dot, pen.color());
                }
                continue;
            }
            QPainterPath path;
            path.moveTo(stroke[0]);
            // Each point serves as control for a curve ending at the next midpoint, which keeps
            // the joins smooth. For (0, 0), (10, 0), (10, 10) the curves end at (5, 0) and (10,
            // 5), and the closing line reaches (10, 10).
            for (qsizetype i = 1; i < stroke.size(); ++i)
                path.quadTo(stroke[i - 1], (stroke[i - 1] + stroke[i]) / 2);
            path.lineTo(stroke.back());
            painter->strokePath(path, pen);
        }
    };
    // An opaque pen replaces what it covers as it would be drawn over it: the strokes are then
    // drawn once at the device's scale and laid down from that image until something changes.
    if (pen.color().alpha() == 255) {
        // The key must hold everything that paint depends on, or an outdated image would be
        // reused; the join style is left out because it is always round. The separators tell two
        // strokes of two points from one of four.
        std::vector<double> key = {double(pen.color().rgba()), pen.widthF(), double(int(pen.capStyle())),
                                   double(int(context->renderHints()))};
        for (qreal dash : pen.dashPattern())
            key.push_back(dash);
        double left = 0, bottom = 0, right = 0, top = 0;
        bool any = false;
        for (const auto& stroke : strokes) {
            key.push_back(-1e300);  // between strokes
            for (const QPointF& p : stroke) {
                key.push_back(p.x());
                key.push_back(p.y());
                left = any ? std::min(left, p.x()) : p.x();
                right = any ? std::max(right, p.x()) : p.x();
                bottom = any ? std::min(bottom, p.y()) : p.y();
                top = any ? std::max(top, p.y()) : p.y();
                any = true;
            }
        }
        // The curves stay within the extent of their points, so only the pen's overhang needs
        // room. Width 4 gives a reach of 6, well over the half width of 2: points from x 10 to 30
        // get an image from 4 to 36.
        const double reach = std::max(1.0, m_borderWidth) + 2;
        const QRectF bounds(left - reach, bottom - reach, right - left + 2 * reach, top - bottom + 2 * reach);
        if (any && m_strokeImage.draw(context, bounds, key, paint)) {
            context->restore();
            return;
        }
    }
    // Reached by translucent pens, by drawings without points and whenever the cached image could
    // not be drawn.
    paint(context);
    context->restore();
}

int64_t TPDFInkAnnotation::inkType() const
{
    if (!m_annotation)
        return 0;
    int type = 0;
    onEngine([&] { type = m_annotation->GetInkType(); });
    return type;
}

// Writes the kind alone; the appearance is not regenerated.
void TPDFInkAnnotation::setInkType(int64_t type)
{
    if (m_annotation)
        onEngine([&] { m_annotation->SetInkType(VTQ_INK_TYPE(type)); });
}

QPainterPath CGPathCreateWithNSBezierPath(const QPainterPath& path)
{
    QPainterPath out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: out.moveTo(e); break;
        case QPainterPath::LineToElement: out.lineTo(e); break;
        // Qt stores a cubic as three consecutive elements, the first control point here and then
        // the second control point and the end, so two more are consumed. An incomplete triple at
        // the end is dropped.
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                out.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
                i += 2;
            }
            break;
        default: break;
        }
    }
    return out;
}
