/*
 * Finds the content of a page by drawing its media box into a bitmap and scanning the pixels.
 * bitmapForBox draws, foregroundRect measures, candidateFor turns the result into page
 * coordinates, and grownAndIntegral adds the margin last. The plain and the custom-stamp variants
 * differ only in which drawing call of the page they use. One pixel stands for one point
 * throughout, so no scaling is needed between the two spaces.
 */
#include "pdfview/ZQCropTools.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Both edges are rounded outward, and the width is taken between the rounded edges. For x 0.5 and
// width 20 the grown span is -9.5 to 30.5, giving x -10 and width 41.
QRectF grownAndIntegral(const QRectF& r)
{
    const QRectF grown = r.adjusted(-10, -10, 10, 10);
    const double x = std::floor(grown.x()), y = std::floor(grown.y());
    return {x, y, std::ceil(grown.x() + grown.width()) - x, std::ceil(grown.y() + grown.height()) - y};
}

// The candidate of one page before growing: the foreground moved onto the box, or the rounded
// centre of the box when the page is all background, or the box without a bitmap.
QRectF candidateFor(const QRectF& box, const QImage& bitmap, QRectF* foreground)
{
    if (bitmap.isNull()) {
        if (foreground)
            *foreground = QRectF();
        return box;
    }
    const QRectF f = ZQCropTools::foregroundRect(bitmap);
    if (foreground)
        *foreground = f;
    // A blank 612 × 792 page at the origin gives the point (306, 396), which growing turns into
    // (296, 386, 20, 20).
    if (f.isEmpty()) {
        const QPointF centre = box.center();
        return QRectF(QPointF(std::round(centre.x()), std::round(centre.y())), QSizeF(0, 0));
    }
    // topLeft holds the box's least x and y, its lower left corner in page space. A box starting
    // at (10, 20) moves ink found at (5, 5) to (15, 25).
    return f.translated(box.topLeft());
}

enum class Drawing { plain, edit };

QImage bitmapForBox(TPDFPage& page, int64_t box, Drawing drawing)
{
    const QRectF bounds = page.boundsForBox(TPDFDisplayBox(box));
    const double w = std::trunc(bounds.width()), h = std::trunc(bounds.height());
    // Written as a negated condition so that NaN sizes are refused too; the upper limit also keeps
    // the conversion to int in range.
    if (!(w >= 1 && h >= 1 && w <= 20000 && h <= 20000))
        return {};
    QImage bitmap(int(w), int(h), QImage::Format_ARGB32);
    if (bitmap.isNull())
        return {};
    // A new QImage has undefined pixels, which would be taken for ink.
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    // Smoothed edges would add faint pixels, and foregroundRect counts even those as ink.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (drawing == Drawing::edit)
        page.drawEditWithBox(TPDFDisplayBox(box), &painter);
    else
        page.drawWithBox(TPDFDisplayBox(box), &painter);
    return bitmap;
}

QRectF pageForegroundBox(TPDFPage& page, Drawing drawing)
{
    const QRectF media = page.boundsForBox(kTPDFDisplayBoxMediaBox);
    return grownAndIntegral(candidateFor(media, bitmapForBox(page, kTPDFDisplayBoxMediaBox, drawing), nullptr));
}

}  // namespace

QImage ZQCropTools::newBitmapImageRepForBox(TPDFPage& page, int64_t box)
{
    return bitmapForBox(page, box, Drawing::plain);
}

QImage ZQCropTools::newBitmapImageRepForBoxForCustomStamp(TPDFPage& page, int64_t box)
{
    return bitmapForBox(page, box, Drawing::edit);
}

QRectF ZQCropTools::foregroundRect(const QImage& bitmap)
{
    // The scan below reads each pixel as a QRgb, which needs this 32-bit format.
    const QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    const auto ink = [&](int x, int y) {
        // Places outside the image count as background, so speck can ask for neighbours of border
        // pixels.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        // Only exact white or full transparency is background; a pixel of 254, 255, 255 is ink.
        return !(qAlpha(p) == 0 || (qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255));
    };
    // A speck, an inked pixel without one inked neighbour, is dust rather than content.
    const auto speck = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && ink(x + dx, y + dy))
                    return false;
        return true;
    };
    // The limits start inside out, so the first accepted pixel sets all four, and right stays -1
    // if there is none, as for a null image.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!ink(x, y) || speck(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // As an example of the flip below, ink in rows 10 to 19 of a 100-pixel image gives y 80 and
    // height 10.
    if (right < 0)
        return {};
    // Rows run top down; the result's origin is the lower left.
    return {double(left), double(image.height() - 1 - bottom), double(right - left + 1), double(bottom - top + 1)};
}

QRectF ZQCropTools::getPageForegroundBox(TPDFPage& page)
{
    return pageForegroundBox(page, Drawing::plain);
}

QRectF ZQCropTools::getPageForegroundBoxForCustomStamp(TPDFPage& page)
{
    return pageForegroundBox(page, Drawing::edit);
}

// Pages are visited in document order; repeated indexes count once and those outside the document
// are ignored. With no page used, the zero rectangle is still grown, to (-10, -10, 20, 20).
QRectF ZQCropTools::getDocumentPageForegroundBox(TPDFDocument& document, const std::vector<int64_t>& indexes)
{
    QRectF a(0, 0, 0, 0);
    for (uint64_t i = 0; i < document.pageCount(); ++i) {
        if (std::find(indexes.begin(), indexes.end(), int64_t(i)) == indexes.end())
            continue;
        const auto page = document.pageAtIndex(i);
        if (!page)
            continue;
        const QRectF media = page->boundsForBox(kTPDFDisplayBoxMediaBox);
        QRectF f;
        const QRectF candidate = candidateFor(media, newBitmapImageRepForBox(*page, kTPDFDisplayBoxMediaBox), &f);
        if (a == QRectF(0, 0, 0, 0))
            a = f;
        // Sizes are compared, not far edges: (50, 50, 400, 600) with (100, 80, 450, 500) gives
        // (50, 50, 450, 600).
        a = QRectF(std::min(a.x(), candidate.x()), std::min(a.y(), candidate.y()), std::max(a.width(), candidate.width()),
                   std::max(a.height(), candidate.height()));
    }
    return grownAndIntegral(a);
}
