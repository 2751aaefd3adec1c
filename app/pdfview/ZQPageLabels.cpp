/*
 * Derives a page's label from its index, and the transform from a page box to its displayed
 * position from the box and the page's rotation.
 */
#include "pdfview/ZQPageLabels.h"

#include "page/TPDFPage.h"

QString zq_sequentialLabel(const TPDFPage& page)
{
    return QString::number(page.pageIndex() + 1);
}

QString zq_displayLabel(const TPDFPage& page)
{
    return zq_sequentialLabel(page);
}

QTransform zq_affineTransformFor(const TPDFPage& page, int64_t box)
{
    const QRectF b = page.boundsForBox(TPDFDisplayBox(box));
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    const int64_t r = page.rotation();
    // Brings the corner that is shown lower left to the origin. For a 600 by 800 box at (0, 0) and
    // rotation 90 that is (600, 0); the opposite corner (0, 800) then lands on (800, 600).
    QPointF shift;
    switch (r) {
    case 0: shift = {-x, -y}; break;
    case 90: shift = {-(x + w), -y}; break;
    case 180: shift = {-(x + w), -(y + h)}; break;
    case 270: shift = {-x, -(y + h)}; break;
    default: break;
    }
    // The translation applies to points first, the rotation after it.
    QTransform rotate;
    rotate.rotate(-double(r));
    return QTransform::fromTranslate(shift.x(), shift.y()) * rotate;
}
