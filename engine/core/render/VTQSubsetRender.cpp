/*
 * Turns a choice of page objects into a test on their index in the page's top-level object list
 * and hands it, with a matrix, a clip and flags, to the shared page renderer. The entry points
 * that can make a bitmap forward to the plain overloads; those build the test, then a placed or a
 * matrix path works out the transform and clip, and both paths meet in renderWith. Nothing is kept
 * between calls. A null test means no filtering, so a choice that matches nothing on the page
 * draws the whole page.
 */
#include "core/render/VTQSubsetRender.h"

#include "core/page/VTQPDFPage.h"
#include "core/render/VTQRenderSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_set>

namespace {

using KeepFn = std::function<bool(int)>;

// The test looks up indexes, not pointers, because the renderer asks by index. With the objects at
// 2 and 5 given, it is false for 2 and 5 and true for the rest. Null comes back when `exclude` is
// false, whatever the list holds.
KeepFn listFilter(const VTQPDFPage* page, const std::vector<VTQPageObject*>& objects, bool exclude)
{
    if (!exclude || objects.empty())
        return nullptr;
    // A set of the given objects: a caller may leave out nearly all of a page of many thousands.
    const std::unordered_set<const VTQPageObject*> given(objects.begin(), objects.end());
    // std::function copies what it captures, so the set sits behind a shared pointer and copies of
    // the test use the same one.
    auto left = std::make_shared<std::unordered_set<int>>();
    const auto& list = page->GetObjects();
    for (size_t i = 0; i < list.size(); ++i)
        if (given.count(list[i].get()))
            left->insert((int)i);
    if (left->empty())
        return nullptr;
    return [left](int index) { return left->count(index) == 0; };
}

// Splits the page at one object, which itself belongs to the later half. For the object at index 3
// of five, `fromObject` keeps 3 and 4 and its opposite keeps 0, 1 and 2, so the two calls together
// cover the page once. For index 0 the earlier half is empty.
KeepFn rangeFilter(const VTQPDFPage* page, const VTQPageObject* object, bool fromObject)
{
    if (!object)
        return nullptr;
    const auto& list = page->GetObjects();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != object)
            continue;
        int at = (int)i;
        if (fromObject)
            return [at](int index) { return index >= at; };
        return [at](int index) { return index < at; };
    }
    return nullptr;
}

// Fills the request shared by both paths. Fields not set here keep their defaults, so form fields
// are not drawn on top.
void renderWith(FPDF_BITMAP bitmap, VTQPDFPage* page, fz_matrix ctm, fz_irect clip, int flags, KeepFn keep,
                bool honourByteOrder)
{
    if (!bitmap || !page || !page->IsValid() || !page->GetPDFDocument())
        return;
    vtq::render::PageRender request;
    request.doc = page->GetPDFDocument();
    request.page = page->GetPageDict();
    request.ctm = ctm;
    request.clip = clip;
    request.printing = flags & FPDF_PRINTING;
    request.annotations = flags & FPDF_ANNOT;
    request.filter.keepObject = std::move(keep);
    request.filter.pathsOnly = flags & VTQ_RENDER_PATHS_ONLY;
    request.compose.gray = flags & FPDF_GRAYSCALE;
    // The flag is dropped unless the caller opts in; of the entry points here, just the
    // FPDF_RenderPage_GetBitmap overload with a matrix does.
    request.compose.reverseByteOrder = honourByteOrder && (flags & FPDF_REVERSE_BYTE_ORDER);
    vtq::render::renderPage(bitmap, request);
}

void renderPlaced(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX, int sizeY, int rotate,
                  int flags, KeepFn keep)
{
    if (!bitmap || !page || !page->IsValid())
        return;
    fz_matrix ctm = page->GetDisplayMatrix({(float)startX, (float)startY}, {(float)sizeX, (float)sizeY}, rotate);
    // The clip is the placement rectangle itself: startX 10 with sizeX 200 limits drawing to x 10
    // up to 210.
    fz_irect clip = fz_make_irect(startX, startY, startX + sizeX, startY + sizeY);
    renderWith(bitmap, page, ctm, clip, flags, std::move(keep), false);
}

void renderMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix, const FS_RECTF* clip, int flags,
                  KeepFn keep, bool honourByteOrder)
{
    if (!bitmap || !page || !page->IsValid())
        return;
    _VTQ_SIZE size = page->GetSize();
    // The page is fitted to its size cut to whole units, so 595.3 by 841.9 is laid out as 595 by
    // 841 before the caller's matrix applies.
    fz_matrix ctm = page->GetDisplayMatrix({0, 0}, {(float)(int)size.width, (float)(int)size.height}, 0);
    // fz_concat applies its first argument first, so the caller's matrix works on display
    // coordinates. Scaling by 2 turns the 595 by 841 area into 1190 by 1682; swapping the
    // arguments would scale page space instead.
    if (matrix)
        ctm = fz_concat(ctm, fz_make_matrix(matrix->a, matrix->b, matrix->c, matrix->d, matrix->e, matrix->f));
    fz_irect area = {0, 0, 0, 0};
    // The casts cut towards zero, so a left edge of 10.7 becomes 10. Without a clip the area stays
    // empty.
    if (clip)
        area = fz_make_irect((int)clip->left, (int)clip->top, (int)clip->right, (int)clip->bottom);
    renderWith(bitmap, page, ctm, area, flags, std::move(keep), honourByteOrder);
}

// Makes the caller's bitmap when it has none; false when it cannot be made.
bool ensureBitmap(FPDF_BITMAP& bitmap, int width, int height)
{
    // A bitmap that exists is kept whatever its size; width and height matter just for a new one.
    if (bitmap)
        return true;
    bitmap = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    return bitmap != nullptr;
}

}  // namespace

void FPDF_RenderPage_GetBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX, int sizeY,
                               int rotate, int flags, std::vector<VTQPageObject*> objects, bool exclude)
{
    // The filter reads the page's object list before renderPlaced makes its own checks, so a null
    // page has to stop here.
    if (!page)
        return;
    renderPlaced(bitmap, page, startX, startY, sizeX, sizeY, rotate, flags, listFilter(page, objects, exclude));
}

void FPDF_RenderPage_GetBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX, int sizeY,
                               int rotate, int flags, VTQPageObject* object, bool fromObject)
{
    if (!page)
        return;
    renderPlaced(bitmap, page, startX, startY, sizeX, sizeY, rotate, flags, rangeFilter(page, object, fromObject));
}

void FPDF_RenderPage_GetBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix, const FS_RECTF* clip,
                               int flags, std::vector<VTQPageObject*> objects, bool exclude)
{
    if (!page)
        return;
    renderMatrix(bitmap, page, matrix, clip, flags, listFilter(page, objects, exclude), true);
}

// Same path as the matrix overload above, but the byte order flag is ignored.
void FPDF_RenderPage_GetBitmapWithMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                                         const FS_RECTF* clip, int flags, std::vector<VTQPageObject*> objects,
                                         bool exclude)
{
    if (!page)
        return;
    renderMatrix(bitmap, page, matrix, clip, flags, listFilter(page, objects, exclude), false);
}

void FPDF_RenderPage_GetBitmapWithMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                                         const FS_RECTF* clip, int flags, VTQPageObject* object, bool fromObject)
{
    if (!page)
        return;
    renderMatrix(bitmap, page, matrix, clip, flags, rangeFilter(page, object, fromObject), false);
}

void RenderWithPageObjects(VTQPDFPage* page, std::vector<VTQPageObject*> objects, FPDF_BITMAP& bitmap, int startX,
                           int startY, int sizeX, int sizeY, int rotate, int flags, bool exclude)
{
    // The page is tested first, so a null page leaves the caller's bitmap reference untouched.
    if (!page || !ensureBitmap(bitmap, sizeX, sizeY))
        return;
    FPDF_RenderPage_GetBitmap(bitmap, page, startX, startY, sizeX, sizeY, rotate, flags, std::move(objects), exclude);
}

void RenderWithPageObjectsMatrix(VTQPDFPage* page, std::vector<VTQPageObject*> objects, FPDF_BITMAP& bitmap,
                                 const FS_MATRIX* matrix, const FS_RECTF* clip, int flags, bool exclude)
{
    if (!page)
        return;
    // Without a clip there is no area to make a bitmap of, and nothing would be drawn.
    if (!bitmap && (!clip || !ensureBitmap(bitmap, (int)std::fabs(clip->right - clip->left),
                                           (int)std::fabs(clip->top - clip->bottom))))
        return;
    FPDF_RenderPage_GetBitmap(bitmap, page, matrix, clip, flags, std::move(objects), exclude);
}

void RenderWithPageObjects(VTQPDFPage* page, std::vector<VTQPageObject*> objects, FPDF_BITMAP& bitmap, bool exclude)
{
    if (!page || !page->IsValid())
        return;
    // Page units map to pixels one to one, with the fraction cut off. The zero flags passed below
    // mean colour output without annotations.
    _VTQ_SIZE size = page->GetSize();
    int w = (int)size.width, h = (int)size.height;
    if (!ensureBitmap(bitmap, w, h))
        return;
    FPDF_RenderPage_GetBitmap(bitmap, page, 0, 0, w, h, 0, 0, std::move(objects), exclude);
}

void RenderWithobj(VTQPDFPage* page, VTQPageObject* object, FPDF_BITMAP& bitmap, bool fromObject)
{
    if (!page || !page->IsValid())
        return;
    _VTQ_SIZE size = page->GetSize();
    int w = (int)size.width, h = (int)size.height;
    if (!ensureBitmap(bitmap, w, h))
        return;
    FPDF_RenderPage_GetBitmap(bitmap, page, 0, 0, w, h, 0, 0, object, fromObject);
}
