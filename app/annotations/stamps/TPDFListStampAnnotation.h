#pragma once

#include "annotations/TPDFStampAnnotation.h"
#include "annotations/stamps/TPDFListPlacedPicture.h"

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <memory>

class CStampSignatureObject;

// A stamp the user placed from the stamp list, an image stamp, or the preview annotation of a
// list entry. It remembers the entry it came from, the picture of an image or signature stamp
// and the rectangle the picture fills unturned, so that a quarter turn keeps the picture's
// proportions and redraws it from the picture.
class TPDFListStampAnnotation : public TPDFStampAnnotation, public TPDFListPlacedPicture {
public:
    // 0, 90, 180 or 270 (any other value is ignored): the bounds become the border rectangle
    // turned about the current centre, and the appearance is rebuilt turned.
    void setRotation(int64_t degrees);

    // Records the entry; an image entry whose file reads fits the bounds to the picture about
    // their centre.
    void setBorderBoundsWithStamp(const std::shared_ptr<CStampSignatureObject>& stamp);
    // Records the picture (null changes nothing) and fits the bounds to it, the origin kept.
    void setBorderBoundsWithImage(const QImage& image);

private:
    // The bounds at the picture's proportions, kept as the border and the source rectangle.
    void setFittedRect(const QRectF& rect);
};
