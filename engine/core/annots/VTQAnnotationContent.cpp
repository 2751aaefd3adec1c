/*
 * Reads and draws single annotations straight from a page's dictionary, with no annotation object
 * in between. Each public function looks its entry up afresh through annotation() inside
 * vtq::guarded, and answers empty or false when the look-up fails. Nothing is kept between calls,
 * so an index is good only as long as /Annots does not change.
 */
#include "core/annots/VTQAnnotationContent.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQRenderSupport.h"
#include "core/render/VTQSubsetRender.h"

namespace {

// Ends the walk up /Parent when the links form a circle.
constexpr int kParentDepth = 32;

// Must be called inside vtq::guarded, as MuPDF may throw. The result is borrowed from the page; an
// index past the end gives null.
pdf_obj* annotation(fz_context* ctx, VTQPDFPage* page, int index)
{
    if (!page || !page->IsValid() || index < 0)
        return nullptr;
    pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
    pdf_obj* annot = pdf_array_get(ctx, annots, index);
    return pdf_is_dict(ctx, annot) ? annot : nullptr;
}

pdf_obj* appearance(fz_context* ctx, pdf_obj* annot, int mode)
{
    pdf_obj* which = mode == VTQAppearanceRollover ? PDF_NAME(R) : mode == VTQAppearanceDown ? PDF_NAME(D) : PDF_NAME(N);
    return vtq::render::annotationAppearance(ctx, annot, which);
}

}  // namespace

std::string VTQAnnotationSubtype(VTQPDFPage* page, int index)
{
    std::string out;
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return out;
    vtq::guarded(ctx, [&] {
        if (pdf_obj* annot = annotation(ctx, page, index))
            if (pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype)); pdf_is_name(ctx, subtype))
                out = pdf_to_name(ctx, subtype);
    });
    return out;
}

// *rect is written only when the result is true.
bool VTQAnnotationRect(VTQPDFPage* page, int index, _VTQ_RECT* rect)
{
    fz_context* ctx = vtq::ctx();
    volatile bool found = false;
    if (!ctx || !rect)
        return false;
    vtq::guarded(ctx, [&] {
        pdf_obj* annot = annotation(ctx, page, index);
        // Checked first, so that a missing /Rect is not reported as a rectangle.
        if (!annot || !pdf_is_array(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect))))
            return;
        fz_rect r = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
        *rect = {r.x0, r.y0, r.x1, r.y1};
        found = true;
    });
    return found;
}

std::string VTQAnnotationEntryText(VTQPDFPage* page, int index, const char* key, bool inherited)
{
    std::string out;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !key)
        return out;
    vtq::guarded(ctx, [&] {
        pdf_obj* node = annotation(ctx, page, index);
        pdf_obj* value = nullptr;
        // Without `inherited` the loop ends after the widget itself. With it, a /DA held by the
        // grandparent is found at depth 2.
        for (int depth = 0; node && depth < kParentDepth; ++depth) {
            value = pdf_dict_gets(ctx, node, key);
            if (value || !inherited)
                break;
            node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        }
        // A value that is neither a string nor a stream leaves the text empty.
        if (pdf_is_string(ctx, value)) {
            out = pdf_to_text_string(ctx, value);
        } else if (pdf_is_stream(ctx, value)) {
            fz_buffer* buffer = pdf_load_stream(ctx, value);
            unsigned char* data = nullptr;
            size_t length = fz_buffer_storage(ctx, buffer, &data);
            // The bytes belong to the buffer, so they are copied out before it is dropped.
            out.assign((const char*)data, length);
            fz_drop_buffer(ctx, buffer);
        }
    });
    return out;
}

bool VTQAnnotationAppearanceObjects(VTQPDFPage* page, int index, VTQPageObjectList& out)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc)
        return false;
    // Volatile, since it is set inside the guarded call and must still be right after an error
    // there.
    pdf_obj* volatile holder = nullptr;
    volatile bool found = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* annot = annotation(ctx, page, index);
        pdf_obj* n = annot ? pdf_dict_getp(ctx, annot, "AP/N") : nullptr;
        if (!pdf_is_stream(ctx, n))
            return;
        // The builder reads a page: one made of the appearance's resources and content.
        holder = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put(ctx, holder, PDF_NAME(Resources), pdf_dict_get(ctx, n, PDF_NAME(Resources)));
        pdf_dict_put(ctx, holder, PDF_NAME(Contents), n);
        // Set last: the builder runs only on a holder that has both entries.
        found = true;
    });
    if (found)
        VTQBuildPageObjects(ctx, doc, holder, out);
    if (holder)
        pdf_drop_obj(ctx, holder);
    return found;
}

// The appearance is drawn on a clear layer of the bitmap's size, which is then laid over the
// bitmap, so what was there shows through where nothing was drawn.
bool VTQRenderAnnotationAppearance(FPDF_BITMAP bitmap, VTQPDFPage* page, int index, int mode,
                                   const FS_MATRIX& matrix, int flags)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc || !bitmap || !bitmap->buffer)
        return false;
    volatile bool known = false;
    fz_pixmap* volatile pix = nullptr;
    fz_device* volatile dev = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* annot = annotation(ctx, page, index);
        if (!annot)
            return;
        // From here on the answer is true, even if there is no appearance or the drawing fails.
        known = true;
        pdf_obj* ap = appearance(ctx, annot, mode);
        if (!ap)
            return;
        fz_matrix toBitmap = fz_make_matrix(matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
        // fz_concat applies its left matrix first: the appearance goes to page space, then to
        // pixels.
        fz_matrix ctm = fz_concat(vtq::render::appearanceMatrix(ctx, annot, ap), toBitmap);
        fz_irect area = fz_make_irect(0, 0, bitmap->width, bitmap->height);
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), area, nullptr, 1);
        fz_clear_pixmap(ctx, pix);
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        vtq::render::runStream(ctx, doc, dev, ctm, (flags & FPDF_PRINTING) ? "Print" : "View",
                               pdf_dict_get(ctx, ap, PDF_NAME(Resources)), ap);
        // Closing finishes the drawing, so it comes before the layer is composed.
        fz_close_device(ctx, dev);
        vtq::render::ComposeOptions options;
        options.gray = flags & FPDF_GRAYSCALE;
        options.reverseByteOrder = flags & FPDF_REVERSE_BYTE_ORDER;
        vtq::render::composeOver(pix, bitmap, options);
    });
    // Outside the guarded call, so both are released after an error too; null is accepted.
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
    return known;
}
