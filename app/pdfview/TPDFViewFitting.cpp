/*
 * Sets a page view's scale from its current page's height, leaving the view untouched when there
 * is nothing to measure.
 */
#include "pdfview/TPDFViewFitting.h"

#include "page/TPDFPage.h"
#include "view/TPDFView.h"

#include <algorithm>

void TPDFViewFitting::fitCurrentPageScale(TPDFView& view)
{
    const std::shared_ptr<TPDFPage> page = view.currentPage();
    if (!page)
        return;
    QSizeF size = page->boundsForBox(view.displayBox()).size();
    // A quarter turn swaps the sides: 612 × 792 at 90 degrees is 612 high, so 306 of room gives
    // scale 0.5.
    if (page->rotation() % 180 != 0)
        size.transpose();
    const TPDFEdgeInsets margins = view.pageBreakMargins();
    const double room = view.height() - margins.top - margins.bottom;
    if (size.height() <= 0 || room <= 0)
        return;
    view.setAutoScales(false);
    view.setScaleFactor(std::clamp(room / size.height(), view.minimumScaleFactor(), view.maximumScaleFactor()));
}
