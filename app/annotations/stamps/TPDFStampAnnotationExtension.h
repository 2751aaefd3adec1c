#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class TPDFAnnotationEditingView;
class TPDFAnnotationModel;

// The app's answers about every kit stamp: it moves and resizes, its tool images (stamps and
// the fill-and-sign marks), and the turns the property panels ask of a selection.
class TPDFStampAnnotationExtension : public TPDFAnnotationExtension {
public:
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    // Placed list stamps and saved signatures also report "rotate".
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const override;

    // The 50 × 50 tool image: the fill-and-sign marks 201 to 205 drawn in the model's colour at
    // its opacity, else the model's stamp's own picture; an empty image otherwise.
    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);

    // A quarter turn more (right) or less (left) for each annotation, held between −180 and
    // 180; then the view redraws them. Nothing without a view.
    static void rotateAnnotationsRight(const List& annotations, TPDFAnnotationEditingView* view);
    static void rotateAnnotationsLeft(const List& annotations, TPDFAnnotationEditingView* view);
    // Each annotation turned to the angle, held between −180 and 180, through the view, which
    // records each previous angle for undo. Nothing without a view.
    static void rotateAnnotationsToAngle(const List& annotations, double angle, TPDFAnnotationEditingView* view);
    // The rotation a quarter turn from `rotation` gives (delta ±90).
    static int64_t quarterTurned(int64_t rotation, int delta);

    // "customStamp" for a stamp or signature placed on the custom stamp editor's canvas; "0"
    // until set. Kept with the object while the document is open.
    static QString customStampAnnotationType(const TPDFAnnotation& annotation);
    static void setCustomStampAnnotationType(TPDFAnnotation& annotation, const QString& type);
};
