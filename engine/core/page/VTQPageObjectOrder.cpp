/*
 * Finds a page's index in its document, lists the objects painted before or from a given position,
 * and compares rectangles. The rectangle tests work on plain values and need no page. PageSetAnnot
 * is the one that adds to the page, marking where two rectangles overlap.
 */
#include "core/page/VTQPageObjectOrder.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <cmath>

int GetPageIndex(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict())
        return -1;
    pdf_document* doc = page->GetPDFDocument();
    if (!doc)
        return -1;
    // fz_try is built on setjmp, so a local changed inside it must be volatile to have a defined
    // value after an error jumps out.
    volatile int index = -1;
    fz_try(ctx) {
        index = pdf_lookup_page_number(ctx, doc, page->GetPageDict());
    }
    fz_catch(ctx) {
        index = -1;
    }
    return index;
}

bool GetObjectsUnderIndex(std::vector<VTQPageObject*>& list, VTQPDFPage* page, int index)
{
    if (index < 0 || !page || !page->IsValid())
        return false;
    int end = std::min(index, page->CountObjects());
    for (int i = 0; i < end; ++i)
        list.push_back(page->GetObject(i));
    return true;
}

bool GetObjectsOverIndex(std::vector<VTQPageObject*>& list, VTQPDFPage* page, int index)
{
    if (!page || !page->IsValid())
        return false;
    // A negative index lists the whole page, where GetObjectsUnderIndex would fail. An index past
    // the end adds nothing and still returns true.
    for (int i = std::max(index, 0); i < page->CountObjects(); ++i)
        list.push_back(page->GetObject(i));
    return true;
}

bool IsInlineRect(const _VTQ_RECT& a, const _VTQ_RECT& b)
{
    // Widths 0 to 10 and 10 to 20 have centres 10 apart and half sizes adding up to 10, so
    // touching sides count.
    float dx = std::fabs((a.left + a.right) / 2 - (b.left + b.right) / 2);
    float dy = std::fabs((a.bottom + a.top) / 2 - (b.bottom + b.top) / 2);
    return dx <= ((a.right - a.left) + (b.right - b.left)) / 2 && dy <= ((a.top - a.bottom) + (b.top - b.bottom)) / 2;
}

bool XRect(_VTQ_RECT a, _VTQ_RECT b)
{
    return !(b.top < a.bottom) && !(a.top < b.bottom) && !(b.right < a.left) && b.left <= a.right;
}

float GetDistances(_VTQ_RECT a, _VTQ_RECT b)
{
    float centreX = std::fabs((a.left + a.right - b.right - b.left) / 2);
    float halfX = std::fabs((a.right - a.left + b.right - b.left) / 2);
    float centreY = std::fabs((a.bottom + a.top - b.top - b.bottom) / 2);
    float halfY = std::fabs((a.top - a.bottom + b.top - b.bottom) / 2);
    bool xApart = centreX > halfX, yApart = centreY > halfY;
    // Each value is a real gap only on an axis where the rectangles are apart; on an overlapping
    // axis it is dropped below.
    float dx = std::min(std::fabs(b.left - a.right), std::fabs(a.left - b.right));
    float dy = std::min(std::fabs(b.top - a.bottom), std::fabs(a.top - b.bottom));
    if (!xApart && !yApart)
        return 0;
    if (!xApart)
        return dy;
    if (!yApart)
        return dx;
    // Corner to corner: from (0, 0, 10, 10) to (13, 14, 20, 20) dx is 3 and dy is 4, which gives
    // 5.
    return std::sqrt(dx * dx + dy * dy);
}

void PageSetAnnot(_VTQ_RECT rect, _VTQ_RECT second, VTQPDFPage* page, int colorCode)
{
    if (!page || !page->IsValid())
        return;
    VTQPDFAnnotation annot(page->GetDocument(), VTQ_ANNOTATION_SQUARE);
    annot.AddToPage(page);
    // The inner sides bound the overlap: 0 to 10 and 6 to 20 give 6 to 10.
    annot.SetRect({std::max(rect.left, second.left), std::max(rect.bottom, second.bottom),
                   std::min(rect.right, second.right), std::min(rect.top, second.top)});
    annot.SetBorderWidth(1.0f);
    static const float colors[5][3] = {{0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    if (colorCode >= 0 && colorCode < 5)
        annot.SetRGBColor(colors[colorCode][0], colors[colorCode][1], colors[colorCode][2]);
    annot.UpdateAp(0);
}
