#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QImage>

// A hand signature placed as a picture: a stamp marked as a signature, so that it is told apart
// from other stamps and can be found and removed as one.
class TPDFSignatureAnnotation : public TPDFAnnotation {
public:
    QString type() const override { return {}; }

    // A new stamp, marked as a signature.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    // Keeps the picture and sizes the rectangle by it (at most 240 points a side); a placed
    // signature shows the new picture at once. A null image does nothing.
    void setImage(const QImage& image);
    // The held picture; when there is none the cached appearance image is rendered anew first.
    QImage signImage();
    void setSignImage(const QImage& image) { m_signImage = image; }
    // The other annotation's appearance rendered at this one's size becomes its picture.
    void updateImage(VTQPDFAnnotation* annotation);
    // Makes the placed signature read-only.
    void signature();

    // As a stamp's: turned once when it keeps upright on a turned page, then the picture or the
    // engine's appearance.
    void createAppearanceStream() override;
    using TPDFAnnotation::updateAppearanceStream;
    void updateAppearanceStream() override;
    // The copy keeps the turn, the source rectangle and the rotation points, not the picture.
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

private:
    QImage m_signImage;
};
