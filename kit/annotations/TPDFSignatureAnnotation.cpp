/*
 * Holds a hand signature's picture in m_signImage and places it as a stamp that the engine marks
 * as a signature. The picture sizes the rectangle, and the base's picture methods build the
 * appearance from it.
 */
#include "annotations/TPDFSignatureAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QGuiApplication>
#include <QScreen>

bool TPDFSignatureAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    if (m_annotation)
        onEngine([&] { m_annotation->SetStampSignature(true); });
    return true;
}

void TPDFSignatureAnnotation::setImage(const QImage& image)
{
    if (image.isNull())
        return;
    m_signImage = image;
    // The rectangle is sized before the appearance is rebuilt, so the picture is drawn for its new
    // box. Without an appearance yet, the picture is just held.
    writeRect(pictureRect(image));
    if (hasAppearanceStream())
        updateAppearanceStreamWithImage(m_signImage);
}

QImage TPDFSignatureAnnotation::signImage()
{
    if (m_signImage.isNull() && m_annotation) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        drawAppearanceStreamWithScale(screen ? screen->devicePixelRatio() : 1.0);
    }
    return m_signImage;
}

void TPDFSignatureAnnotation::updateImage(VTQPDFAnnotation* annotation)
{
    // A rendering that gives nothing keeps the picture already held.
    if (const QImage image = renderPictureOf(annotation); !image.isNull())
        m_signImage = image;
}

void TPDFSignatureAnnotation::signature() { setReadOnly(true); }

void TPDFSignatureAnnotation::createAppearanceStream() { createPictureAppearance(m_signImage); }

void TPDFSignatureAnnotation::updateAppearanceStream() { refreshPictureAppearance(); }

void TPDFSignatureAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    keepTurnOf(source);
}
