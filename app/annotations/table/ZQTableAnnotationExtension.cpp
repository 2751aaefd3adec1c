/*
 * Each override first tests by a cast whether the annotation is a table. If so, the table's own
 * code answers; if not, the call goes on to the ink base class with its arguments unchanged. The
 * extension stores nothing about an annotation, so tables and other ink annotations can come in
 * any order.
 */
#include "annotations/table/ZQTableAnnotationExtension.h"

#include "annotations/table/ZQTableAnnotation.h"

namespace {

const ZQTableAnnotation* tableOf(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const ZQTableAnnotation*>(&annotation);
}

}  // namespace

QStringList ZQTableAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const
{
    if (!tableOf(annotation))
        return TPDFInkAnnotationExtension::keysForValuesToObserveForUndo(annotation);
    // Built once, from the first table asked about, and given to every later table, so it must
    // hold nothing that differs between tables.
    static const QStringList keys = [&] {
        QStringList ink = TPDFInkAnnotationExtension::keysForValuesToObserveForUndo(annotation);
        // Keeps the key single should the ink list come to name it as well.
        if (!ink.contains(QStringLiteral("contents")))
            ink.push_back(QStringLiteral("contents"));
        return ink;
    }();
    return keys;
}

int64_t ZQTableAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                         double scaleFactor) const
{
    if (const auto* table = tableOf(annotation))
        return table->resizeHandleForPoint(point, scaleFactor);
    return TPDFInkAnnotationExtension::resizeHandleForPoint(annotation, point, scaleFactor);
}

bool ZQTableAnnotationExtension::hitTest(const TPDFAnnotation& annotation, const QPointF& point) const
{
    if (const auto* table = tableOf(annotation))
        return table->hitTest(point);
    return TPDFInkAnnotationExtension::hitTest(annotation, point);
}

void ZQTableAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                               const TPDFSelectionContext& selection, QPainter* context,
                                                               bool isHover) const
{
    if (const auto* table = tableOf(annotation)) {
        // For a table the selection context and the hover flag have no effect: only the painter is
        // passed on.
        table->drawSelectionHighlight(context);
        return;
    }
    TPDFInkAnnotationExtension::drawSelectionHighlightForView(annotation, selection, context, isHover);
}

QRectF ZQTableAnnotationExtension::displayRect(const TPDFAnnotation& annotation) const
{
    // The cast serves only as a test here, as the rectangle follows from the bounds and the border
    // width alone.
    if (tableOf(annotation))
        return ZQTableAnnotation::displayRectForBounds(annotation.bounds(), annotation.borderWidth());
    return TPDFInkAnnotationExtension::displayRect(annotation);
}
