// Drawing a page while it is edited: everything below the edited areas comes from a cache.
#include "edit/VTQPDFEditPage.h"

#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"
#include "core/render/VTQRenderSupport.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the area of a 32-bit bitmap from blue-first to red-first pixels.
void swapRedAndBlue(FPDF_BITMAP bitmap, fz_irect area)
{
    area = fz_intersect_irect(area, fz_make_irect(0, 0, bitmap->width, bitmap->height));
    for (int y = area.y0; y < area.y1; ++y) {
        uint8_t* row = bitmap->buffer + (int64_t)y * bitmap->stride;
        for (int x = area.x0; x < area.x1; ++x)
            std::swap(row[(int64_t)x * 4], row[(int64_t)x * 4 + 2]);
    }
}

// Lays a straight-alpha 32-bit bitmap over another of the same size.
void compositeOver(FPDF_BITMAP dst, FPDF_BITMAP src)
{
    const bool dstAlpha = dst->format == VTQPDFBitmap_Argb;
    const int bytes = dst->format == VTQPDFBitmap_Rgb ? 3 : 4;
    const int width = std::min(dst->width, src->width), height = std::min(dst->height, src->height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src->buffer + (size_t)y * src->stride;
        uint8_t* d = dst->buffer + (size_t)y * dst->stride;
        for (int x = 0; x < width; ++x, s += 4, d += bytes) {
            const int a = s[3];
            if (a == 0)
                continue;
            if (a == 255) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
                if (dstAlpha)
                    d[3] = 255;
                continue;
            }
            const int da = dstAlpha ? d[3] : 255;
            const int outA = a + da * (255 - a) / 255;
            for (int c = 0; c < 3; ++c) {
                int value = (s[c] * a * 255 + d[c] * da * (255 - a)) / std::max(outA * 255, 1);
                d[c] = (uint8_t)std::clamp(value, 0, 255);
            }
            if (dstAlpha)
                d[3] = (uint8_t)outA;
        }
    }
}

// The page's form fields alone, drawn over what the bitmap holds: the cached draws leave them out
// with the other annotations, and a caller that asks for forms gets them on top.
void drawFormFields(FPDF_BITMAP bitmap, VTQPDFPage* page, fz_matrix ctm, fz_irect clip, int flags)
{
    if (!bitmap || !page || !page->IsValid() || !page->GetPDFDocument())
        return;
    vtq::render::PageRender request;
    request.doc = page->GetPDFDocument();
    request.page = page->GetPageDict();
    request.ctm = ctm;
    request.clip = clip;
    request.printing = flags & FPDF_PRINTING;
    request.widgets = true;
    request.filter.keepObject = [](int) { return false; };
    request.compose.gray = flags & FPDF_GRAYSCALE;
    vtq::render::renderPage(bitmap, request);
}

std::vector<VTQPageObject*> outside(VTQPDFPage* page, int from, int to)
{
    std::vector<VTQPageObject*> objects;
    GetObjectsUnderIndex(objects, page, from);
    GetObjectsOverIndex(objects, page, to);
    return objects;
}

}  // namespace

bool VTQPDFEditPage::CacheKey::operator==(const CacheKey& o) const
{
    return width == o.width && height == o.height && startX == o.startX && startY == o.startY && rotation == o.rotation &&
           withMatrix == o.withMatrix && matrix.a == o.matrix.a && matrix.b == o.matrix.b && matrix.c == o.matrix.c &&
           matrix.d == o.matrix.d && matrix.e == o.matrix.e && matrix.f == o.matrix.f;
}

void VTQPDFEditPage::ResetRenderCache()
{
    if (m_cache)
        VTQPDFBitmap_Destroy(m_cache);
    m_cache = nullptr;
    m_cacheLevel = -1;
}

int VTQPDFEditPage::renderLevel(const std::vector<VTQPDFEditArea*>& areas) const
{
    int lowest = -1;
    auto take = [&](int level) {
        if (level >= 0 && (lowest < 0 || level < lowest))
            lowest = level;
    };
    for (VTQPDFEditArea* area : areas) {
        if (!area)
            continue;
        if (area->IsTextArea()) {
            for (int level : area->AsTextArea()->GetLevels())
                take(level);
        } else {
            take(area->GetLevel());
        }
    }
    return lowest;
}

bool VTQPDFEditPage::extendCache(const CacheKey& key, int level, int flags, const FS_MATRIX* matrix, const FS_RECTF* clip)
{
    if (m_cache && !(key == m_cacheKey))
        ResetRenderCache();
    if (!m_cache) {
        m_cache = VTQPDFBitmap_Create(key.width, key.height, VTQPDFBitmap_Argb);
        if (!m_cache)
            return false;
        m_cacheKey = key;
        m_cacheLevel = 0;
    }
    if (level > m_cacheLevel) {
        std::vector<VTQPageObject*> leftOut = outside(m_page, m_cacheLevel, level);
        const int drawFlags = flags & ~FPDF_ANNOT;
        if (matrix)
            RenderWithPageObjectsMatrix(m_page, leftOut, m_cache, matrix, clip, drawFlags, true);
        else
            RenderWithPageObjects(m_page, leftOut, m_cache, key.startX, key.startY, key.width - key.startX,
                                  key.height - key.startY, key.rotation, drawFlags, true);
        m_cacheLevel = level;
    }
    return true;
}

bool VTQPDFEditPage::RenderEditPage(FPDF_BITMAP bitmap, int startX, int startY, int sizeX, int sizeY, int rotation, int flags,
                                    int drawForms, std::vector<VTQPDFEditArea*> areas)
{
    if (!m_page || !bitmap)
        return true;
    SyncContent();
    const int level = areas.empty() ? -1 : renderLevel(areas);
    CacheKey key;
    key.width = bitmap->width, key.height = bitmap->height, key.startX = startX, key.startY = startY, key.rotation = rotation;
    // The cache is kept for one placement: a bitmap placed otherwise starts a new one.
    const bool placed = startX + sizeX == bitmap->width && startY + sizeY == bitmap->height;
    if (m_cache && !(key == m_cacheKey))
        ResetRenderCache();
    if (level < 0 || m_cacheLevel > level || !placed || (bitmap->format != VTQPDFBitmap_Argb && bitmap->format != VTQPDFBitmap_Rgb32)) {
        m_page->RenderBitmap(bitmap, startX, startY, sizeX, sizeY, rotation, flags, drawForms, -1);
        return true;
    }
    if (!extendCache(key, level, flags, nullptr, nullptr)) {
        m_page->RenderBitmap(bitmap, startX, startY, sizeX, sizeY, rotation, flags, drawForms, -1);
        return true;
    }
    if (m_cacheLevel > 0)
        compositeOver(bitmap, m_cache);
    std::vector<VTQPageObject*> below;
    GetObjectsUnderIndex(below, m_page, level);
    FPDF_BITMAP target = bitmap;
    if (below.empty())
        RenderWithPageObjects(m_page, {}, target, startX, startY, sizeX, sizeY, rotation, flags, false);
    else
        RenderWithPageObjects(m_page, below, target, startX, startY, sizeX, sizeY, rotation, flags, true);
    if (drawForms)
        drawFormFields(bitmap, m_page, m_page->GetDisplayMatrix({(float)startX, (float)startY}, {(float)sizeX, (float)sizeY}, rotation),
                       fz_make_irect(startX, startY, startX + sizeX, startY + sizeY), flags);
    return true;
}

bool VTQPDFEditPage::RenderEditPageWithMatrix(FPDF_BITMAP bitmap, FS_MATRIX matrix, FS_RECTF clip, int flags, int drawForms,
                                              std::vector<VTQPDFEditArea*> areas)
{
    if (!m_page || !bitmap)
        return true;
    SyncContent();
    const int level = areas.empty() ? -1 : renderLevel(areas);
    CacheKey key;
    key.width = bitmap->width, key.height = bitmap->height, key.matrix = matrix, key.withMatrix = true;
    if (m_cache && !(key == m_cacheKey))
        ResetRenderCache();
    const fz_matrix m = fz_make_matrix(matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
    if (level < 0 || m_cacheLevel > level || (bitmap->format != VTQPDFBitmap_Argb && bitmap->format != VTQPDFBitmap_Rgb32)) {
        m_page->RenderBitmapWithMatrix(bitmap, &m, &clip, flags, drawForms);
        return true;
    }
    // The matrix renders below keep blue first whatever the flags say; the cache, the objects and
    // the fields are all drawn so, and the whole area is turned to red first at the end when the
    // caller asked for it, as the plain render gives it.
    const bool redFirst = flags & FPDF_REVERSE_BYTE_ORDER;
    const int drawFlags = flags & ~FPDF_REVERSE_BYTE_ORDER;
    if (!extendCache(key, level, drawFlags, &matrix, &clip))
        return false;
    if (m_cacheLevel > 0)
        compositeOver(bitmap, m_cache);
    std::vector<VTQPageObject*> below;
    GetObjectsUnderIndex(below, m_page, level);
    FPDF_RenderPage_GetBitmapWithMatrix(bitmap, m_page, &matrix, &clip, drawFlags, below, !below.empty());
    const fz_irect area = fz_make_irect((int)clip.left, (int)clip.top, (int)clip.right, (int)clip.bottom);
    if (drawForms) {
        const _VTQ_SIZE size = m_page->GetSize();
        const fz_matrix ctm = fz_concat(m_page->GetDisplayMatrix({0, 0}, {(float)(int)size.width, (float)(int)size.height}, 0), m);
        drawFormFields(bitmap, m_page, ctm, area, drawFlags);
    }
    if (redFirst)
        swapRedAndBlue(bitmap, area);
    return true;
}
