/*
 * Draws a rectangle annotation, either with a plain outline or with a cloud of overlapping arcs,
 * and then its fill. The drawing method insets the bounds and sets the pen; the cloud method reads
 * that pen back from the painter and walks the four sides in turn.
 */
#include "annotations/TPDFSquareAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"

using namespace TPDFAnnotationPainting;

void TPDFSquareAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    const double w = m_borderWidth;
    // The pen is centred on its path, so half its width is taken off here and half again for the
    // fill. With a width of 4, bounds of 100 × 50 give an outline path of 96 × 46 and a fill of 92
    // × 42.
    const QRectF r = insetBy(facts.bounds, w / 2);
    const std::optional<QColor> fill = fillColor();
    context->setPen(outlinePen(context));
    if (isCloudy()) {
        drawWavySquareInContext(context, r);
    } else {
        context->setBrush(Qt::NoBrush);
        context->drawRect(r);
    }
    if (fill)
        context->fillRect(insetBy(r, w / 2), *fill);
    context->restore();
}

void TPDFSquareAnnotation::drawWavySquareInContext(QPainter* context, const QRectF& rect) const
{
    if (!context)
        return;
    const double x0 = rect.x(), y0 = rect.y(), x1 = x0 + rect.width(), y1 = y0 + rect.height();
    const std::optional<QColor> fill = fillColor();
    const QPen pen = context->pen();
    // One step of a walk: the arc about its centre, stroked at once, then its disc.
    auto step = [&](const QPointF& center, double from, double to) {
        QPainterPath arc;
        addArc(arc, center, 10, radians(from), radians(to));
        context->strokePath(arc, pen);
        // Filling after stroking lets each disc cover the parts of earlier arcs that reach into
        // it, since centres 10 apart with radius 10 overlap.
        if (fill) {
            QPainterPath disc;
            disc.addEllipse(center, 10, 10);
            context->fillPath(disc, *fill);
        }
    };
    // Each walk leaves out its starting corner and ends on the next one. From 0 to 35 the centres
    // are 10, 20, 30 and then 35; from 0 to 30 they are 10, 20 and 30, with no centre drawn twice.
    if (x1 > x0)
        for (double x = x0;; x += 10) {
            const double n = x + 10;
            if (!(x1 > n)) {
                // A corner's 180 degrees join the 90 of this side (210 to 300) to the 90 of the
                // next (300 to 390, written there as -60 to 30).
                step({x1, y0}, 210, 390);
                break;
            }
            step({n, y0}, 210, 300);
        }
    if (y1 > y0)
        for (double y = y0;; y += 10) {
            const double n = y + 10;
            if (!(y1 > n)) {
                step({x1, y1}, -60, 120);
                break;
            }
            step({x1, n}, -60, 30);
        }
    if (x1 > x0)
        for (double x = x1;; x -= 10) {
            const double n = x - 10;
            if (!(n > x0)) {
                step({x0, y1}, 30, 210);
                break;
            }
            step({n, y1}, 30, 120);
        }
    if (y1 > y0)
        for (double y = y1;; y -= 10) {
            const double n = y - 10;
            if (!(n > y0)) {
                step({x0, y0}, 120, 300);
                break;
            }
            step({x0, n}, 120, 210);
        }
}
