#include "view/LeafDrawView.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

LeafDrawView::LeafDrawView(const QSize& canvasSize)
{
    const QSize size(std::max(1, int(std::lround(canvasSize.width() * 0.6))),
                     std::max(1, int(std::lround(canvasSize.height() * 0.6))));
    m_bitmap = QImage(size, QImage::Format_RGBA8888_Premultiplied);
    m_bitmap.fill(Qt::transparent);
}

void LeafDrawView::setGaussianRadius(float radius)
{
    m_gaussianRadius = std::max(radius, 1.0f);
}

void LeafDrawView::drawWithBegin(const QPointF& point)
{
    const QPointF q = toBitmap(point);
    m_path = QPainterPath(q);
    m_beginPoint = m_lastPoint = m_lastRenderPoint = q;
    m_isClear = true;
}

void LeafDrawView::drawWithMove(const QPointF& point)
{
    const QPointF q = toBitmap(point);
    const QPointF m = (q + m_lastPoint) / 2;
    m_path.quadTo(m_lastPoint, m);
    m_lastRenderPoint = m;
    m_isClear = false;
    repaintBitmap();
    m_lastPoint = q;
}

void LeafDrawView::drawWithEnd(const QPointF& point)
{
    const QPointF q = toBitmap(point);
    m_path.quadTo(m_lastPoint, q);
    m_isClear = true;
    m_lastPoint = q;
    repaintBitmap();
    // Done at once rather than later on the event loop, so that nothing outlives the view.
    if (m_completion)
        m_completion(boxblurImage(m_bitmap, m_gaussianRadius), m_bitmap.size());
}

void LeafDrawView::drawWithCanceled(const QPointF&)
{
    m_isClear = true;
}

void LeafDrawView::repaintBitmap()
{
    m_bitmap.fill(Qt::transparent);
    QPainter painter(&m_bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    QPainterPath closed = m_path;
    closed.setFillRule(Qt::WindingFill);
    painter.drawPath(closed);
}

QImage LeafDrawView::boxblurImage(const QImage& image, double blurNumber)
{
    if (image.isNull())
        return QImage();
    const int k = int(blurNumber) | 1;
    QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage out(source.size(), source.format());
    const cv::Mat in(source.height(), source.width(), CV_8UC4, source.bits(), size_t(source.bytesPerLine()));
    cv::Mat result(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::blur(in, result, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    return out;
}
