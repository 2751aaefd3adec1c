#pragma once

#include "annotations/extensions/TPDFInkAnnotationExtension.h"

// The ink slot's extension, which answers for tables as tables: their four grips, their own hit
// test and selection, the room their grips take, and "contents" among the keys undo watches.
// Every other ink annotation gets the pen's answers.
class ZQTableAnnotationExtension : public TPDFInkAnnotationExtension {
public:
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const override;
    int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scaleFactor) const override;
    bool hitTest(const TPDFAnnotation& annotation, const QPointF& point) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    QRectF displayRect(const TPDFAnnotation& annotation) const override;
};
