#include "annotations/stamps/TPDFListSignatureAnnotation.h"

#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/ZQAnnotationStamp.h"

void TPDFListSignatureAnnotation::setBorderBoundsWithStamp(const std::shared_ptr<CStampSignatureObject>& stamp)
{
    m_stamp = stamp;
    m_borderBounds = bounds();
    if (!stamp || !stamp->isSignatureAnnotation())
        return;
    const QImage& image = stamp->signatureImage();
    if (image.isNull() || image.height() <= 0)
        return;
    m_pImage = image;
    writeRect(fittedAboutCentre(bounds(), image));
    m_borderBounds = bounds();
}

void TPDFListSignatureAnnotation::setRotation(int64_t degrees)
{
    if (!isQuarterTurn(degrees))
        return;
    m_rotation = degrees;
    writeRect(stampgeometry::turnedBorder(bounds(), m_borderBounds.size(), degrees));
    // Moves and handle drags start from the kit's record of the frame: the turned one now.
    setSaveSourceRect(bounds());
    updateAnnotationRotation(annotationRotation());
    if (m_stamp && m_stamp->isSignatureAnnotation() && !m_pImage.isNull())
        updateAppearanceStreamWithImage(m_pImage, degrees);
}

std::shared_ptr<TPDFListSignatureAnnotation> TPDFListSignatureAnnotation::copy() const
{
    if (!annotation())
        return nullptr;
    auto made = std::make_shared<TPDFListSignatureAnnotation>();
    made->genericPropertiesWithAnnotation(*this);
    if (!m_pImage.isNull()) {
        // Its own picture, detached from this one's.
        QImage picture = m_pImage.copy();
        made->m_stamp = CStampSignatureObject::initWithSignatureImage(picture);
        made->m_pImage = picture;
        // The picture sizes the rectangle by itself: the copy keeps the size this one was given.
        const QRectF frame = made->bounds();
        made->setImage(picture);
        made->writeRect(frame);
    }
    made->m_rotation = m_rotation;
    made->m_borderBounds = m_borderBounds;
    return made;
}
