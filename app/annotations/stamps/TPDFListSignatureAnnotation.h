#pragma once

#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/stamps/TPDFListPlacedPicture.h"

#include <cstdint>
#include <memory>

// A saved hand signature the user placed on a page. A quarter turn keeps its centre and swaps
// the sides of the recorded border rectangle, and a fit keeps the picture's proportions. The
// page view records the border rectangle again after the user moved or resized it.
class TPDFListSignatureAnnotation : public TPDFSignatureAnnotation, public TPDFListPlacedPicture {
public:
    // 0, 90, 180 or 270 (any other value is ignored): the bounds become the border rectangle,
    // its sides swapped for 90 and 270, about the current centre; a signature entry's picture is
    // drawn again at that turn.
    void setRotation(int64_t degrees);

    // Records the entry and the current frame; a signature entry's picture is kept and the frame
    // shrinks to the picture's proportions about its centre.
    void setBorderBoundsWithStamp(const std::shared_ptr<CStampSignatureObject>& stamp);

    // A copy on no page with an entry and a picture of its own, the same turn and border
    // rectangle; none when this one is unbound.
    std::shared_ptr<TPDFListSignatureAnnotation> copy() const;
};
