#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QImage>

class TPDFAnnotationModel;
class TPDFSignatureWidgetAnnotation;
class TPDFSquareAnnotation;

// Rectangles made by the rectangle tool: the remembered stroke, fill, opacities and border, the
// page text they enclose, and the tool's preview. The ellipse extension is its twin.
class TPDFSquareAnnotationExtension : public TPDFAnnotationExtension {
public:
    // The kind whose keys it reads: 6 rectangle, 7 ellipse.
    explicit TPDFSquareAnnotationExtension(CAnnotationType kind = kCAnnotationTypeSquare) : m_kind(kind) {}

    static std::shared_ptr<TPDFSquareAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);
    // Opacity, fill opacity, border, colour and fill from the settings, in that order.
    void applyToolDefaults(TPDFAnnotation& annotation) override;
    static TPDFBorder defaultBorder(CAnnotationType kind = kCAnnotationTypeSquare);
    // The one value under both the stroke and the fill opacity; a one-element dash.
    static void updateDefaultOpacity(double opacity, CAnnotationType kind = kCAnnotationTypeSquare);
    static void updateDefaultDash(double length, CAnnotationType kind = kCAnnotationTypeSquare);
    // The page text inside the bounds shrunk by the line width less 1 becomes the string.
    virtual void autoUpdateString(TPDFAnnotation& annotation) const;

    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);

    // A new signature field: blue background at opacity 1, a solid border 1 wide dashed [5],
    // named for the page ("Signature" off a page).
    static std::shared_ptr<TPDFSignatureWidgetAnnotation> initSignatureField(const std::shared_ptr<TPDFDocument>& document);

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const override;
    std::optional<QString> alternateColorDefaultKey(const TPDFAnnotation&) const override;
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    QString fdfString(const TPDFAnnotation& annotation) const override;

protected:
    CAnnotationType m_kind;
};
