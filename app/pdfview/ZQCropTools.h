#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TPDFDocument;
class TPDFPage;

// The page geometry the crop tools share: a page box drawn into a bitmap, and the rectangle of
// everything on a page that is not background, grown by 10 points and made integral.
class ZQCropTools {
public:
    // The box at one pixel per point (its size truncated), transparent where nothing is drawn;
    // a null image when it cannot be made.
    static QImage newBitmapImageRepForBox(TPDFPage& page, int64_t box);
    // The same, drawn with the page's editing drawing (the custom-stamp editor).
    static QImage newBitmapImageRepForBoxForCustomStamp(TPDFPage& page, int64_t box);
    // The bounding rectangle of the pixels that are neither white nor transparent, isolated
    // specks (such a pixel without one such neighbour) left out, in pixels with the origin at the
    // lower left; empty when there are none.
    static QRectF foregroundRect(const QImage& bitmap);
    // The media box's foreground in page points; the 20 × 20 square around the box's centre for a
    // page that is all background, the box itself when no bitmap can be made.
    static QRectF getPageForegroundBox(TPDFPage& page);
    static QRectF getPageForegroundBoxForCustomStamp(TPDFPage& page);
    // One box over the listed pages: the smallest origin and the largest width and height.
    static QRectF getDocumentPageForegroundBox(TPDFDocument& document, const std::vector<int64_t>& indexes);

    // The fourteen paper names as plain English keys, in table order, and a paper's size in
    // millimetres by its key (0 × 0 for none).
    static QStringList getPageSize();
    static QSizeF getPageSizeValue(const QString& name);
};
