// Rendering one annotation's appearance into a caller's bitmap.

#include "core/annots/VTQPDFAnnotation.h"

#include "core/appearance/VTQSignatureStateAP.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQRenderSupport.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>

namespace {

// Bits of the annotation's /F entry; either one stops GetAppearance from drawing unless drawHidden
// is set.
constexpr int kHidden = 2;
constexpr int kNoView = 0x20;

// The chosen appearance in its current state, or null; rollover and down fall back to normal.
pdf_obj* appearanceOfType(fz_context* ctx, pdf_obj* annot, VTQPDFAnnotation::AppearanceType type)
{
    // A null key stands for the normal appearance and for any value outside the enum, so both skip
    // the lookup below.
    pdf_obj* key = type == VTQPDFAnnotation::VTQ_APPEARANCE_ROLLOVER ? PDF_NAME(R)
                   : type == VTQPDFAnnotation::VTQ_APPEARANCE_DOWN   ? PDF_NAME(D)
                                                                     : nullptr;
    if (key) {
        // The entry is either a stream, used as it is, or a dictionary of streams keyed by state
        // name, where /AS picks one.
        pdf_obj* entry = pdf_dict_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), key);
        if (pdf_is_stream(ctx, entry))
            return entry;
        if (pdf_is_dict(ctx, entry)) {
            pdf_obj* state = pdf_dict_get(ctx, annot, PDF_NAME(AS));
            pdf_obj* chosen = pdf_is_name(ctx, state) ? pdf_dict_get(ctx, entry, state) : nullptr;
            if (pdf_is_stream(ctx, chosen))
                return chosen;
        }
    }
    // Also reached when /AS is missing or names no stream in the rollover or down entry.
    return vtq::render::normalAppearance(ctx, annot);
}

// Callers answer 0 when this fails but 1 when drawable fails, so this test has to come first;
// drawable reads the bitmap without a null check.
bool usable(FPDF_BITMAP bitmap) { return bitmap && bitmap->buffer && bitmap->width > 0 && bitmap->height > 0; }

// Bitmaps of fewer than three bytes a pixel and scales that are not positive draw nothing.
bool drawable(FPDF_BITMAP bitmap, float scale) { return (bitmap->format & 0xff) / 8 >= 3 && scale > 0; }

// Draws with `draw` into a transparent pixmap of the bitmap's size and lays the result over the
// bitmap, whose earlier contents stay under it.
template <typename Draw>
void drawOver(fz_context* ctx, FPDF_BITMAP bitmap, int flags, Draw&& draw)
{
    const int bpp = (bitmap->format & 0xff) / 8;
    const bool reverse = (flags & FPDF_REVERSE_BYTE_ORDER) != 0;
    // Both are assigned inside fz_try and read in fz_always; without volatile their values could
    // be lost when an error jumps out.
    fz_pixmap* volatile pix = nullptr;
    fz_device* volatile dev = nullptr;
    fz_try(ctx) {
        // RGB plus alpha gives four bytes a pixel, which the src += 4 step below relies on.
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_make_irect(0, 0, bitmap->width, bitmap->height),
                                      nullptr, 1);
        fz_clear_pixmap(ctx, pix);
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        draw(dev);
        // Closing finishes any pending drawing, so it must come before the samples are read.
        fz_close_device(ctx, dev);
        // Premultiplied pixels of the pixmap, laid over the bitmap as straight colours.
        for (int y = 0; y < pix->h; ++y) {
            const uint8_t* src = pix->samples + int64_t(y) * pix->stride;
            uint8_t* row = bitmap->buffer + int64_t(y) * bitmap->stride;
            for (int x = 0; x < pix->w; ++x, src += 4) {
                const int sa = src[3];
                // Untouched pixels leave the bitmap alone, and the divisions by sa below never see
                // zero.
                if (sa == 0)
                    continue;
                // Dividing by alpha undoes the premultiplication: a sample of 64 at alpha 128
                // becomes 64 * 255 / 128 = 127.
                vtq::render::blendPixel(row + int64_t(x) * bpp, bpp, bitmap->format, src[0] * 255 / sa,
                                        src[1] * 255 / sa, src[2] * 255 / sa, sa, reverse);
            }
        }
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_pixmap(ctx, pix);
    }
    // The error stops here; if it came before the blend loop, the bitmap keeps its earlier
    // contents.
    fz_catch(ctx) {
    }
}

}  // namespace

int VTQPDFAnnotation::GetAppearance(FPDF_BITMAP bitmap, float scale, int flags, bool drawHidden)
{
    return GetAppearance(bitmap, VTQ_APPEARANCE_NORMAL, scale, flags, drawHidden);
}

int VTQPDFAnnotation::GetAppearance(FPDF_BITMAP bitmap, AppearanceType type, float scale, int flags, bool drawHidden)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !m_page || !m_document || !m_document->GetDocument() || !usable(bitmap))
        return 0;
    if (!drawable(bitmap, scale))
        return 1;
    pdf_document* doc = m_document->GetDocument();
    _VTQ_RECT r;
    GetRect(&r);
    // Sorting the edges gives the upper left corner even when the rectangle's corners are stored
    // swapped.
    const float left = std::min(r.left, r.right), top = std::max(r.bottom, r.top);
    volatile int annotFlags = 0;
    pdf_obj* volatile ap = nullptr;
    vtq::guarded(ctx, [&] {
        annotFlags = pdf_dict_get_int(ctx, m_dict, PDF_NAME(F));
        if (drawHidden || !(annotFlags & (kHidden | kNoView)))
            ap = appearanceOfType(ctx, m_dict, type);
    });
    // Null means suppressed by the flags or no appearance found, which still counts as success.
    if (!ap)
        return 1;
    // Flips y and moves the corner to the origin: with left 100, top 700 and scale 2, the point
    // (110, 690) lands on pixel (20, 20).
    const fz_matrix toBitmap = fz_make_matrix(scale, 0, 0, -scale, -left * scale, top * scale);
    drawOver(ctx, bitmap, flags, [&](fz_device* dev) {
        const fz_matrix m = fz_concat(vtq::render::appearanceMatrix(ctx, m_dict, ap), toBitmap);
        // This inner try keeps the error from reaching drawOver, which would skip the blend and
        // lose the partial drawing.
        fz_try(ctx) {
            vtq::render::runStream(ctx, doc, dev, m, "View", pdf_xobject_resources(ctx, ap), ap);
        }
        fz_catch(ctx) {
            // Keep what a damaged appearance drew before it failed.
        }
    });
    return 1;
}

int VTQPDFAnnotation::GetSignatureAppearance(FPDF_BITMAP bitmap, float scale, int flags, bool, SignState state)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !m_page || !m_document || !m_document->GetDocument() || !usable(bitmap))
        return 0;
    if (!drawable(bitmap, scale))
        return 1;
    _VTQ_RECT r;
    GetRect(&r);
    // Uses the corners as stored, without the sorting GetAppearance does.
    const fz_matrix toBitmap = fz_make_matrix(scale, 0, 0, -scale, -r.left * scale, r.top * scale);
    drawOver(ctx, bitmap, flags, [&](fz_device* dev) {
        // With no inner try here, a MuPDF error raised while drawing ends in drawOver and nothing
        // is blended.
        DrawSignAppearance(m_document->GetDocument(), m_dict, dev, toBitmap, int(state));
    });
    return 1;
}
