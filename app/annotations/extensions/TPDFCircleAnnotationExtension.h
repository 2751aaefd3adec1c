#pragma once

#include "annotations/extensions/TPDFSquareAnnotationExtension.h"

class TPDFCircleAnnotation;

// Ellipses: the rectangle's twin with the ellipse's keys, hit only inside the ellipse, and
// taking the text of the square inscribed in it.
class TPDFCircleAnnotationExtension : public TPDFSquareAnnotationExtension {
public:
    TPDFCircleAnnotationExtension() : TPDFSquareAnnotationExtension(kCAnnotationTypeCircle) {}

    static std::shared_ptr<TPDFCircleAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);
    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);
    // The rectangle the enclosed text is read from: the bounds shrunk by the line width less 1,
    // then by (2 − √2) / 4 of that width; empty when nothing is left.
    static QRectF enclosedTextRect(const QRectF& bounds, double lineWidth);

    void autoUpdateString(TPDFAnnotation& annotation) const override;
    bool hitTest(const TPDFAnnotation& annotation, const QPointF& point) const override;
};
