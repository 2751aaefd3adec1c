#include "view/LeafDrawView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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
    // The mean of the k x k square around each pixel, each channel on its own, the edge pixels
    // standing in for those beyond the image; an odd k centres the square on the pixel, and the
    // mean rounds to the nearest value (an odd k*k leaves no halves).
    const int k = int(blurNumber) | 1, r = k / 2;
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = source.width(), h = source.height();
    QImage out(source.size(), source.format());
    // Sums along each row first, then down the columns of those sums.
    std::vector<uint32_t> rows(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uchar* line = source.constScanLine(y);
        uint32_t* sums = rows.data() + size_t(y) * w * 4;
        for (int c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += line[std::clamp(i, 0, w - 1) * 4 + c];
            for (int x = 0; x < w; ++x) {
                sums[x * 4 + c] = sum;
                sum += line[std::min(x + r + 1, w - 1) * 4 + c];
                sum -= line[std::max(x - r, 0) * 4 + c];
            }
        }
    }
    const uint32_t area = uint32_t(k) * uint32_t(k);
    std::vector<uint32_t> column(size_t(w) * 4, 0);
    for (int i = -r; i <= r; ++i) {
        const uint32_t* sums = rows.data() + size_t(std::clamp(i, 0, h - 1)) * w * 4;
        for (size_t j = 0; j < column.size(); ++j)
            column[j] += sums[j];
    }
    for (int y = 0; y < h; ++y) {
        uchar* line = out.scanLine(y);
        for (size_t j = 0; j < column.size(); ++j)
            line[j] = uchar((2 * column[j] + area) / (2 * area));
        const uint32_t* entering = rows.data() + size_t(std::min(y + r + 1, h - 1)) * w * 4;
        const uint32_t* leaving = rows.data() + size_t(std::max(y - r, 0)) * w * 4;
        for (size_t j = 0; j < column.size(); ++j)
            column[j] += entering[j] - leaving[j];
    }
    return out;
}
