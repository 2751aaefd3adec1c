#include "stamps/ZQDrawSignatureView.h"

#include <QKeyEvent>
#include <QPainter>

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
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    strokeInto(painter, m_bezierPath, drawColor(), strokeRadius());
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
    return !event.text().isEmpty() || event.key() == Qt::Key_Escape;
}

void ZQDrawSignatureView::touchModeFinishedByKey()
{
    if (drawViewDidFinishTouchMode)
        drawViewDidFinishTouchMode();
}
