/*
 * Finds where the content of a bitmap lies, zeroes bitmaps and draws new ones at a scale. The
 * search compares pixels with a single background pixel and fixes the top and bottom rows first,
 * then the left and right columns between them, and last looks into the two-pixel margins. Later
 * steps read the bounds that earlier ones set, so their order matters. The pixel reader holds its
 * own image handle, which keeps the background pointer valid during the search.
 */
#include "ZQBitmapUtilities.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ZQBitmapUtilities {
namespace {

// Pixels as runs of bytes, one byte a sample, rows from the top.
class Samples {
public:
    explicit Samples(const QImage& image)
        : m_image(image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_RGBA8888)),
          m_width(m_image.width()), m_height(m_image.height()),
          m_samples(m_image.format() == QImage::Format_Grayscale8 ? 1 : 4)
    {
        // Points into the rows of m_image itself, so it is valid only while that image is held and
        // left unchanged.
        m_background = pixel(std::min(2, m_width - 2), std::min(2, m_height - 2));
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

    bool differs(int x, int y) const
    {
        const uchar* p = pixel(x, y);
        // A difference of up to 2 in a sample still counts as background; in four-sample images
        // alpha is compared as well.
        for (int i = 0; i < m_samples; ++i)
            if (std::abs(int(p[i]) - int(m_background[i])) > 2)
                return true;
        return false;
    }
    // Weighted count over the window (inclusive): 2 within three pixels of (x, y), 1 beyond.
    bool significant(int x, int y, int x0, int x1, int y0, int y1) const
    {
        if (!differs(x, y) || x0 > x1 || y0 > y1)
            return false;
        int sum = 0;
        for (int row = y0; row <= y1; ++row)
            for (int column = x0; column <= x1; ++column) {
                if (!differs(column, row))
                    continue;
                sum += std::abs(column - x) <= 3 && std::abs(row - y) <= 3 ? 2 : 1;
                // Five differing pixels nearby give 10 and pass, four give 8 and fail; a lone
                // pixel needs seven farther ones to reach 9.
                if (sum > 8)
                    return true;
            }
        return false;
    }

private:
    const uchar* pixel(int x, int y) const { return m_image.constScanLine(y) + size_t(x) * m_samples; }

    QImage m_image;
    int m_width;
    int m_height;
    int m_samples;
    const uchar* m_background = nullptr;
};

}  // namespace

QRect foregroundRect(const QImage& image)
{
    if (image.isNull() || image.height() < 5 || image.width() < 5)
        return QRect();
    const Samples s(image);
    const int W = s.width();
    const int H = s.height();
    // The inner area and its clipping.
    const int minX = 2, maxX = W - 3, minY = 2, maxY = H - 3;
    const auto cx0 = [&](int v) { return std::max(v, minX); };
    const auto cx1 = [&](int v) { return std::min(v, maxX); };
    const auto cy0 = [&](int v) { return std::max(v, minY); };
    const auto cy1 = [&](int v) { return std::min(v, maxY); };

    int top = -1, bottom = -1, left = -1, right = -1;
    // A hit sets top, which also ends the outer loop. left and right start at this row's first hit
    // and are only widened later.
    for (int y = minY; y <= maxY && top < 0; ++y)
        for (int x = minX; x <= maxX; ++x)
            if (s.significant(x, y, cx0(x - 5), cx1(x + 5), cy0(y - 1), cy1(y + 5))) {
                top = y;
                left = right = x;
                break;
            }
    if (top < 0)
        return QRect();
    for (int y = maxY; y > top && bottom < 0; --y)
        for (int x = minX; x <= maxX; ++x)
            if (s.significant(x, y, cx0(x - 5), cx1(x + 5), cy0(y - 5), cy1(y + 1))) {
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
                break;
            }
    // No lower row qualified, so the content is one row high.
    if (bottom < 0)
        bottom = top;
    const auto columnHas = [&](int x, int x0, int x1) {
        for (int y = top; y <= bottom; ++y)
            if (s.significant(x, y, x0, x1, cy0(y - 5), cy1(y + 5)))
                return true;
        return false;
    };
    // Only columns outside the current bound can widen it, so the scan stops there.
    for (int x = minX; x < left; ++x)
        if (columnHas(x, cx0(x - 1), cx1(x + 5))) {
            left = x;
            break;
        }
    for (int x = maxX; x > right; --x)
        if (columnHas(x, cx0(x - 5), cx1(x + 1))) {
            right = x;
            break;
        }

    // The two-pixel margins, only where the content reaches the inner area's edge; only the
    // margin side of each window widens.
    const auto rowHas = [&](int y, int y0, int y1) {
        for (int x = minX; x <= maxX; ++x)
            if (s.significant(x, y, cx0(x - 5), cx1(x + 5), y0, y1))
                return true;
        return false;
    };
    // The outermost row is tried first, so content in row 0 wins over row 1.
    if (top == minY)
        for (int y : {0, 1})
            if (rowHas(y, 0, cy1(y + 5))) {
                top = y;
                break;
            }
    if (bottom == maxY)
        for (int y : {H - 1, H - 2})
            if (rowHas(y, cy0(y - 5), H - 1)) {
                bottom = y;
                break;
            }
    // columnHas reads top and bottom by reference, so it also covers margin rows added just above.
    if (left == minX)
        for (int x : {0, 1})
            if (columnHas(x, 0, cx1(x + 5))) {
                left = x;
                break;
            }
    if (right == maxX)
        for (int x : {W - 1, W - 2})
            if (columnHas(x, cx0(x - 5), W - 1)) {
                right = x;
                break;
            }
    // Bounds are inclusive, hence the + 1, and y is flipped: in an image 100 pixels high, rows 10
    // to 29 give y = 70 and height 20.
    return QRect(left, H - bottom - 1, right - left + 1, bottom - top + 1);
}

void clear(QImage& image)
{
    if (image.isNull())
        return;
    // bits() detaches the image from copies sharing its pixels, so those keep their content; the
    // length includes row padding.
    std::memset(image.bits(), 0, size_t(image.bytesPerLine()) * size_t(image.height()));
}

QImage imageRepWithSize(const QSizeF& size, qreal scale, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    // 10.5 points at scale 1.5 give 15 pixels. A negative product becomes 0, which makes a null
    // image that is returned undrawn.
    const int w = std::max(0, static_cast<int>(size.width() * scale));
    const int h = std::max(0, static_cast<int>(size.height() * scale));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    // Set before the painter opens, so that the handler's coordinates are points and not pixels.
    image.setDevicePixelRatio(scale > 0 ? scale : 1);
    if (draw) {
        QPainter painter(&image);
        draw(painter, QRectF(QPointF(0, 0), size));
    }
    return image;
}

}  // namespace ZQBitmapUtilities
