#include "annotations/stamps/TPDFListStampAnnotation.h"

#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/ZQAnnotationStamp.h"

#include <QImageReader>

void TPDFListStampAnnotation::setBorderBoundsWithStamp(const std::shared_ptr<CStampSignatureObject>& stamp)
{
    m_stamp = stamp;
    m_borderBounds = bounds();
    if (!stamp || stamp->stampCategoryType() != kStampCategoryImage)
        return;
    QImageReader reader(stamp->imagePath());
    const QImage image = reader.read();
    if (image.isNull() || image.height() <= 0)
        return;
    m_pImage = image;
    setFittedRect(fittedAboutCentre(bounds(), image));
}

void TPDFListStampAnnotation::setBorderBoundsWithImage(const QImage& image)
{
    if (image.isNull() || image.height() <= 0)
        return;
    m_pImage = image;
    const QRectF b = bounds();
    setFittedRect(QRectF(b.topLeft(), fittedSize(b.size(), image)));
}

void TPDFListStampAnnotation::setFittedRect(const QRectF& rect)
{
    setRect(rect);
    // An unturned stamp is stood upright for its page's turn from its source rectangle when it
    // joins the page; the one of the first placement would undo the fitting.
    if (annotationRotation() == 0)
        setSaveSourceRect(bounds());
    m_borderBounds = bounds();
}

void TPDFListStampAnnotation::setRotation(int64_t degrees)
{
    if (!isQuarterTurn(degrees))
        return;
    m_rotation = degrees;
    setRect(stampgeometry::turnedBorder(bounds(), m_borderBounds.size(), degrees));
    const int64_t category = m_stamp ? m_stamp->stampCategoryType() : -1;
    if (category == kStampCategoryImage) {
        // An image stamp without its picture keeps the appearance it has.
        if (!m_pImage.isNull())
            updateAppearanceStreamWithImage(m_pImage, degrees);
        return;
    }
    if (!m_pImage.isNull())
        updateAppearanceStreamWithImage(m_pImage, degrees);
    else
        updateAppearanceStream(degrees);
}
