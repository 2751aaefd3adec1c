// Pictures as appearances: the sizing, turning and rendering that stamps and signatures share.

#include "annotations/TPDFAnnotation.h"

#include "page/TPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

constexpr double kPictureSide = 240;
constexpr double kPrintDpi = 300;

}  // namespace

QRectF TPDFAnnotation::pictureRect(const QImage& image)
{
    // A picture made for print (a typed signature drawn at 300 dpi) takes its physical size,
    // whether it still carries its pixel ratio or was read back from a file that kept only its
    // resolution; any other takes a point a pixel.
    const double dpi = image.dotsPerMeterX() * 0.0254;
    const double pixelsPerPoint = image.devicePixelRatio() > 1 ? image.devicePixelRatio()
                                  : dpi >= kPrintDpi - 0.5  ? dpi / 72
                                                            : 1;
    const double w = image.width() / pixelsPerPoint, h = image.height() / pixelsPerPoint;
    double scale = 1;
    if (w > kPictureSide || h > kPictureSide)
        scale = float(std::min(kPictureSide / w, kPictureSide / h));
    return QRectF(0, 0, w * scale, h * scale);
}

void TPDFAnnotation::writeRect(const QRectF& rect)
{
    if (!m_annotation)
        return;
    const QRectF r = rect.normalized();
    _VTQ_RECT engine;
    engine.left = float(r.left());
    engine.bottom = float(r.top());
    engine.right = float(r.left() + r.width());
    engine.top = float(r.top() + r.height());
    onEngine([&] { m_annotation->SetRect(engine); });
}

void TPDFAnnotation::createPictureAppearance(const QImage& picture, const QByteArray& jpeg)
{
    if (!m_annotation)
        return;
    turnUprightBox();
    if (!picture.isNull())
        updateAppearanceStreamWithImage(picture, jpeg);
    else
        TPDFAnnotation::updateAppearanceStream();
}

void TPDFAnnotation::refreshPictureAppearance()
{
    if (!m_annotation)
        return;
    if (!hasAppearanceStream())
        createAppearanceStream();
    else
        TPDFAnnotation::updateAppearanceStream();
}

void TPDFAnnotation::keepTurnOf(const TPDFAnnotation& source)
{
    setAnnotationRotation(source.annotationRotation());
    setSaveSourceRect(source.saveSourceRect());
    setSaveRectRotationPoints(source.saveRectRotationPoints());
}

void TPDFAnnotation::turnUprightBox()
{
    // The page makes the appearance on every add, also when a removal is undone: one that
    // already has its appearance had its box turned then and keeps it.
    if (!m_isNoRotate || hasAppearanceStream())
        return;
    auto page = m_page.lock();
    VTQPDFPage* enginePage = page ? page->page() : nullptr;
    int quarterTurns = 0;
    if (enginePage)
        onEngine([&] { quarterTurns = enginePage->GetRotation(); });
    if (quarterTurns != 1 && quarterTurns != 3)
        return;
    _VTQ_RECT rect;
    int read = 0;
    onEngine([&] { read = m_annotation->GetRect(&rect); });
    if (!read)
        return;
    // Width and height exchanged about the centre.
    const double w = double(rect.right) - rect.left, h = double(rect.top) - rect.bottom;
    const double offset = (w - h) / 2;
    _VTQ_RECT turned;
    turned.left = float(rect.left + offset);
    turned.bottom = float(rect.bottom - offset);
    turned.right = float(rect.left + offset + h);
    turned.top = float(rect.bottom - offset + w);
    onEngine([&] { m_annotation->SetRect(turned); });
}

QImage TPDFAnnotation::renderPictureOf(VTQPDFAnnotation* annotation)
{
    if (!annotation)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    const QImage image = renderAppearanceOf(annotation, QRectF(QPointF(0, 0), bounds().size()), scale, false);
    if (!image.isNull())
        setApImage(image, scale);
    return image;
}
