/*
 * Draws a page with a chosen set of optional-content groups, and writes a list of groups into a
 * document's catalog. The two FPDF_ entry points work out a matrix and a clip and hand them to
 * renderLayers, which turns the group handles into object numbers, fills a PageRender and passes
 * it to renderPage. The result is seen only in the bitmap: bad arguments make a call return
 * without drawing.
 */
#include "core/render/VTQLayerRender.h"

#include "core/document/VTQEngineContext.h"
#include "core/layers/LayerSupport.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQRenderSupport.h"

#include <algorithm>
#include <unordered_set>

namespace vtq::render {

void renderLayers(FPDF_BITMAP bitmap, VTQPDFPage* page, fz_matrix ctm, fz_irect clip, int flags,
                  const std::vector<fpdf_ocg_t__*>& groups, bool drawForms)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !bitmap || !page || !page->IsValid() || !page->GetPDFDocument())
        return;
    PageRender request;
    request.doc = page->GetPDFDocument();
    request.page = page->GetPageDict();
    request.ctm = ctm;
    request.clip = clip;
    request.printing = flags & FPDF_PRINTING;
    request.annotations = flags & FPDF_ANNOT;
    request.widgets = drawForms;
    request.skipReplies = true;
    // Set even when the list below ends up empty; content under an /OC mark then drops out and
    // unmarked content stays.
    request.filter.layerFilter = true;
    request.filter.noText = flags & VTQ_RENDER_NO_TEXT;
    // Each handle is looked up in its own fz_try, so one that fails leaves num at 0 and is skipped
    // while the others still count.
    for (fpdf_ocg_t__* group : groups) {
        int num = 0;
        fz_try(ctx) {
            num = vtq::layers::objectNumber(ctx, request.doc, group);
        }
        fz_catch(ctx) {
        }
        if (num > 0)
            request.filter.layerGroups.push_back(num);
    }
    request.compose = composeOptions(flags);
    renderPage(bitmap, request);
}

}  // namespace vtq::render

void FPDF_RenderPageLayerBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX, int sizeY,
                                int rotate, int flags, std::vector<fpdf_ocg_t__*> groups)
{
    if (!bitmap || !page || !page->IsValid())
        return;
    fz_matrix ctm = page->GetDisplayMatrix({(float)startX, (float)startY}, {(float)sizeX, (float)sizeY}, rotate);
    vtq::render::renderLayers(bitmap, page, ctm, fz_make_irect(startX, startY, startX + sizeX, startY + sizeY), flags,
                              groups, false);
}

void FPDF_RenderPageBitmapLayerWithMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                                          const FS_RECTF* clip, int flags, std::vector<fpdf_ocg_t__*> groups)
{
    if (!bitmap || !page || !page->IsValid())
        return;
    _VTQ_SIZE size = page->GetSize();
    // The size is cut to whole units first, so a width of 595.28 is laid out as 595; the caller's
    // matrix is applied after this one.
    fz_matrix ctm = page->GetDisplayMatrix({0, 0}, {(float)(int)size.width, (float)(int)size.height}, 0);
    if (matrix)
        ctm = fz_concat(ctm, fz_make_matrix(matrix->a, matrix->b, matrix->c, matrix->d, matrix->e, matrix->f));
    // Stays empty without a clip, and renderPage returns on an empty area before it allocates a
    // pixmap.
    fz_irect area = {0, 0, 0, 0};
    if (clip)
        area = fz_make_irect((int)clip->left, (int)clip->top, (int)clip->right, (int)clip->bottom);
    vtq::render::renderLayers(bitmap, page, ctm, area, flags, groups, false);
}

void VTQListLayerGroups(pdf_document* doc, const std::vector<int>& groupNumbers)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || groupNumbers.empty())
        return;
    fz_try(ctx) {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        // Puts a new dictionary in the catalog, replacing any /OCProperties already there.
        pdf_obj* props = pdf_dict_put_dict(ctx, root, PDF_NAME(OCProperties), 2);
        pdf_obj* ocgs = pdf_dict_put_array(ctx, props, PDF_NAME(OCGs), groupNumbers.size());
        pdf_obj* d = pdf_dict_put_dict(ctx, props, PDF_NAME(D), 2);
        pdf_dict_put(ctx, d, PDF_NAME(BaseState), PDF_NAME(ON));
        pdf_obj* order = pdf_dict_put_array(ctx, d, PDF_NAME(Order), groupNumbers.size());
        for (int num : groupNumbers) {
            pdf_obj* ref = pdf_new_indirect(ctx, doc, num, 0);
            // This push takes a reference of its own and the next one gives ours away, so ref must
            // not be dropped again.
            pdf_array_push(ctx, ocgs, ref);
            pdf_array_push_drop(ctx, order, ref);
        }
    }
    fz_catch(ctx) {
    }
}
