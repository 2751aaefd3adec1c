/*
 * Turns smoothed pointer strokes into one growing path and, on request, into a transparent picture
 * of that path. Points pass through m_smoother, and the path grows only when it returns a curve.
 * The callbacks tell the owner of a beginning, a change and an end, and clearing counts as an end,
 * with true instead of false.
 */
#include "stamps/ZQDrawSignatureView.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

ZQDrawSignatureView::ZQDrawSignatureView(QWidget* parent) : ZQSignaturePad(parent) {}

void ZQDrawSignatureView::clearImage()
{
    setDrawImage(std::nullopt);
    m_bezierPath = QPainterPath();
    update();
    if (touchEndCallback)
        touchEndCallback(true);
}

std::optional<QImage> ZQDrawSignatureView::signatureImage() const
{
    if (m_bezierPath.elementCount() == 0)
        return std::nullopt;
    const QSize size = this->size();
    if (size.isEmpty())
        return std::nullopt;
    // Drawn at print resolution, as a typed signature is, so that the strokes stay sharp on a
    // zoomed or printed page; the pixel ratio and resolution keep its size in points.
    constexpr double kDpi = 300;
    // The scale is 300 / 72, about 4.17 pixels a point: a 100 × 50 pad gives 417 × 209 pixels,
    // rounded up so that no edge is cut.
    const double scale = kDpi / 72;
    QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is altered again and returned.
        QPainter painter(&image);
        strokeInto(painter, m_bezierPath, drawColor(), strokeRadius());
    }
    image.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    return image;
}

void ZQDrawSignatureView::strokeBegan(QPointF p)
{
    m_smoother.start(p);
    if (touchBeginCallback)
        touchBeginCallback(false);
}

void ZQDrawSignatureView::strokeMoved(QPointF p)
{
    if (const auto curve = m_smoother.add(p)) {
        appendCurve(*curve);
        update();
        if (changeDrawCallback)
            changeDrawCallback(true);
    }
}

void ZQDrawSignatureView::strokeEnded()
{
    ZQSignaturePad::strokeEnded();
    if (touchEndCallback)
        touchEndCallback(false);
}

void ZQDrawSignatureView::touchBegan(QPointF p)
{
    ZQSignaturePad::touchBegan(p);
    if (changeDrawCallback)
        changeDrawCallback(true);
}

void ZQDrawSignatureView::touchEnded() { strokeEnded(); }

bool ZQDrawSignatureView::keyEndsTouchMode(const QKeyEvent& event) const
{
    // A key without text, such as Shift alone, leaves the mode on; Escape is named so that it
    // counts whatever its text.
    return !event.text().isEmpty() || event.key() == Qt::Key_Escape;
}

void ZQDrawSignatureView::touchModeFinishedByKey()
{
    if (drawViewDidFinishTouchMode)
        drawViewDidFinishTouchMode();
}
