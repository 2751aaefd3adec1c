/*
 * Keeps text markups as a flat list of points, four to a quadrilateral, and paints them in a style
 * picked by the engine subtype. The list is a cached copy: initWithAnnotation fills it from the
 * engine, setQuadrilateralPoints replaces it only after the engine took the new points, and
 * drawWithBox takes its quadrilaterals from the cache. An annotation read without points falls
 * back on its appearance stream until a successful write restores the default.
 */
#include "annotations/TPDFMarkupAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "config/TPDFKitConfig.h"
#include "view/TPDFSelectionLayer.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QImage>

#include <cmath>

bool TPDFMarkupAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    return initWithDocument(document, TPDFMarkupTypeHighlight);
}

bool TPDFMarkupAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, int64_t markupType)
{
    // Indexed by the TPDFMarkupType value, so the order must follow that enum; the colour list
    // below relies on it too.
    static const VTQ_ANNOTATION_TYPE kSubtypes[] = {VTQ_ANNOTATION_HIGHLIGHT, VTQ_ANNOTATION_STRIKEOUT,
                                                    VTQ_ANNOTATION_UNDERLINE, VTQ_ANNOTATION_SQUIGGLY};
    const bool known = markupType >= 0 && markupType <= 3;
    m_newSubtype = known ? kSubtypes[markupType] : VTQ_ANNOTATION_HIGHLIGHT;
    const bool made = TPDFAnnotation::initWithDocument(document);
    // Cleared before the result is tested, so a failed creation leaves no subtype behind either.
    m_newSubtype = 0;
    if (!made)
        return false;
    m_quadrilateralPoints.reset();
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    if (known) {
        const QColor colors[] = {config.highlightAnnotationColor(), config.strikeoutAnnotationColor(),
                                 config.underlineAnnotationColor(), config.squigglyAnnotationColor()};
        setColor(colors[markupType]);
    }
    setOpacity(config.markupAnnotationOpacity());
    return true;
}

void TPDFMarkupAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    m_quadrilateralPoints.reset();
    if (!annotation)
        return;
    std::vector<_VTQ_POINT> points;
    onEngine([&] { points = annotation->GetQuadPoints(); });
    if (points.empty()) {
        m_isDrawAppearanceStream = true;
        return;
    }
    QList<QPointF> quads;
    // Takes whole groups only: with 10 points the groups at 0 and 4 are kept and the last 2
    // dropped.
    for (size_t i = 0; i + 3 < points.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            quads.push_back(QPointF(points[i + k].x, points[i + k].y));
    m_quadrilateralPoints = quads;
}

void TPDFMarkupAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&source);
    // A source that is no markup, or has no points, leaves the points here as they are.
    if (markup && markup->m_quadrilateralPoints)
        setQuadrilateralPoints(*markup->m_quadrilateralPoints);
}

namespace {

int64_t markupTypeOfSubtype(int subtype)
{
    switch (subtype) {
    case VTQ_ANNOTATION_HIGHLIGHT: return TPDFMarkupTypeHighlight;
    case VTQ_ANNOTATION_STRIKEOUT: return TPDFMarkupTypeStrikeOut;
    case VTQ_ANNOTATION_UNDERLINE: return TPDFMarkupTypeUnderline;
    case VTQ_ANNOTATION_SQUIGGLY: return TPDFMarkupTypeSquiggly;
    default: return -1;
    }
}

}  // namespace

int64_t TPDFMarkupAnnotation::markupType() const { return markupTypeOfSubtype(engineSubtype()); }

void TPDFMarkupAnnotation::setQuadrilateralPoints(const QList<QPointF>& points)
{
    if (!m_annotation || points.isEmpty())
        return;
    std::vector<_VTQ_POINT> engine;
    // Seeded from the first point, hence the empty check above. Upper points at y 20, lower ones
    // at 8 and x from 10 to 50 give the rectangle 10, 8, 50, 20.
    float minX = float(points[0].x()), maxX = minX, minY = float(points[0].y()), maxY = minY;
    for (const QPointF& p : points) {
        const _VTQ_POINT q{float(p.x()), float(p.y())};
        engine.push_back(q);
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    int ok = 0;
    onEngine([&] {
        ok = m_annotation->SetQuadPoints(engine);
        // The rectangle changes only when the points were accepted, and in the same task, so the
        // two stay in step.
        if (ok)
            m_annotation->SetRect(_VTQ_RECT{minX, minY, maxX, maxY});
    });
    if (!ok)
        return;
    m_quadrilateralPoints = points;
    // Points to draw now: the markup draws itself again.
    m_isDrawAppearanceStream = defaultDrawsAppearanceStream();
    updateAppearanceStream();
}

std::optional<QString> TPDFMarkupAnnotation::markupText() const
{
    if (!m_annotation)
        return std::nullopt;
    std::string text;
    onEngine([&] {
        // Copied inside the task so that the engine's buffer is not used after it; null leaves the
        // text empty.
        if (const char* marked = m_annotation->GetMarkedText())
            text = marked;
    });
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void TPDFMarkupAnnotation::setMarkupText(const std::optional<QString>& text)
{
    // None is ignored rather than erasing the text.
    if (!m_annotation || !text)
        return;
    const QByteArray bytes = text->toUtf8();
    onEngine([&] { m_annotation->SetMarkedText(bytes.constData()); });
}

void TPDFMarkupAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    const QColor paint = m_color ? *paintColor() : context->pen().color();
    const QList<QPointF> q = m_quadrilateralPoints.value_or(QList<QPointF>{});
    const int64_t kind = markupTypeOfSubtype(facts.subtype);
    context->setCompositionMode(QPainter::CompositionMode_Multiply);
    if (kind == TPDFMarkupTypeHighlight) {
        context->setBrush(paint);
        // The corners are reordered to walk round the outline (lower left, lower right, upper
        // right, upper left); the stored order would cross itself.
        for (qsizetype i = 0; i + 3 < q.size(); i += 4)
            DrawRoundedQuad(context, {q[i + 2], q[i + 3], q[i + 1], q[i]}, 2);
        // Back to normal painting for the popup icon, which Multiply would blend into the page.
        context->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (m_popup) {
            static const QImage icon(QStringLiteral(":/kit/popup_note.png"));
            context->setOpacity(1);
            if (!icon.isNull())
                drawImageInBounds(context, icon, m_popupRect);
        }
    } else if (kind == TPDFMarkupTypeStrikeOut || kind == TPDFMarkupTypeUnderline) {
        QPainterPath lines;
        for (qsizetype i = 0; i + 3 < q.size(); i += 4) {
            const QPointF p0 = q[i], p1 = q[i + 1], p2 = q[i + 2], p3 = q[i + 3];
            if (kind == TPDFMarkupTypeStrikeOut) {
                // Each end lies halfway between the upper and lower corner, so y 20 and 8 give 14,
                // and a slanted quadrilateral gets a slanted line.
                lines.moveTo(p0.x(), (p0.y() + p2.y()) / 2);
                lines.lineTo(p1.x(), (p1.y() + p3.y()) / 2);
            } else {
                lines.moveTo(p2);
                lines.lineTo(p3);
            }
        }
        context->strokePath(lines, TPDFAnnotationPainting::strokePen(paint, 1));
    } else if (kind == TPDFMarkupTypeSquiggly) {
        const QPen pen = TPDFAnnotationPainting::strokePen(paint, 1);
        for (qsizetype i = 0; i + 3 < q.size(); i += 4) {
            const double x0 = q[i].x(), x1 = q[i + 1].x(), y = q[i + 3].y();
            // Whole periods of 12, rounded half to even, at least one.
            long n = std::lrint(float(x1 - x0) / 12.0f);
            // A width of 30 is 2.5 periods and gives 2, while 42 gives 4. A width of -20 rounds to
            // -2 and is skipped; 5 rounds to 0 and still gets one wave.
            if (n < 0)
                continue;
            if (n == 0)
                n = 1;
            // Waves start on a whole coordinate and step by 12, so the last may end short of the
            // right edge or past it.
            double x = std::trunc(x0);
            for (long k = 0; k < n; ++k, x += 12) {
                QPainterPath wave;
                wave.moveTo(x, y);
                wave.cubicTo(x + 6, y + 5, x + 6, y - 5, x + 12, y);
                context->strokePath(wave, pen);
            }
        }
    }
    // Nothing here calls save(), so this pairs with the state pushed in beginOwnDrawing; a return
    // added in between would leave the painter unbalanced.
    context->restore();
}
