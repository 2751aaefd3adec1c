/*
 * Places one page on a sheet of another size by chaining elementary transforms, and hands the
 * product to the PDF layer, which builds the page that shows it.
 */
#include "pages/ZQMergePDFPage.h"

#include <algorithm>

namespace ZQMergePDFPage {

QTransform drawingTransform(const orlo::PDFPage& drawingPage, const QSizeF& pageSize)
{
    const QRectF crop = drawingPage.boundsForBox(orlo::PDFDisplayBox::CropBox);
    const double w = crop.width();
    const double h = crop.height();
    const int r = drawingPage.rotation();
    const bool sideways = r == 90 || r == 270;
    // The shown page as displayed: d1 wide, d0 high.
    const double d0 = sideways ? w : h;
    const double d1 = sideways ? h : w;
    const double W = pageSize.width();
    const double H = pageSize.height();
    const double s = std::min(H / d0, W / d1);
    const double tx = (W - d1 * s) / 2;
    const double ty = (H - d0 * s) / 2;

    // Page space (y up) turned clockwise by the page's rotation, its lower-left corner at 0, 0.
    QTransform upright;
    // At 90 a point (x, y) goes to (y, w - x), so the corner (w, 0) becomes the new origin.
    switch (r) {
    case 90:
        upright = QTransform(0, -1, 1, 0, 0, w);
        break;
    case 180:
        upright = QTransform(-1, 0, 0, -1, w, h);
        break;
    case 270:
        upright = QTransform(0, 1, -1, 0, h, 0);
        break;
    default:
        break;
    }
    // QTransform applies the left factor first, so the order counts. An unrotated 612 x 792 page
    // on 595 x 842 gets s = 0.9722, tx = 0 and ty = (842 - 770) / 2 = 36.
    return QTransform::fromTranslate(-crop.x(), -crop.y()) * upright * QTransform::fromScale(s, s)
        * QTransform::fromTranslate(tx, ty);
}

std::shared_ptr<orlo::PDFPage> create(const std::shared_ptr<orlo::PDFPage>& drawingPage, const QSizeF& pageSize)
{
    if (!drawingPage || pageSize.isEmpty())
        return nullptr;
    return orlo::PDFPage::showingPage(drawingPage, QRectF(QPointF(0, 0), pageSize),
                                      drawingTransform(*drawingPage, pageSize));
}

}  // namespace ZQMergePDFPage
