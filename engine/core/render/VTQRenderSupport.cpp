/*
 * Renders page content through MuPDF into a transparent RGBA pixmap and blends that over the
 * caller's bitmap. renderPage drives it: it filters the content, has runPage draw it, adds
 * annotations on top, closes the device and calls composeOver, the step that writes to the bitmap.
 * runStream is the plainer way to run a single stream on a device. The appearance functions pick
 * an annotation's stream and work out the matrix that fits it to its rectangle.
 */
#include "core/render/VTQRenderSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFTypes.h"

#include <algorithm>

namespace vtq::render {

namespace {

uint8_t clampByte(int v)
{
    return (uint8_t)std::clamp(v, 0, 255);
}

}  // namespace

// Lays one colour with alpha sa over the pixel at d. The colour must not be premultiplied, and a
// one-byte pixel takes r alone, so the caller has to put the grey value there. With r 200, sa 128
// and a stored 100, the grey result is (25600 + 12700) / 255 = 150.
void blendPixel(uint8_t* d, int bpp, int format, int r, int g, int b, int sa, bool reverseByteOrder)
{
    if (bpp == 1) {
        d[0] = clampByte((r * sa + d[0] * (255 - sa)) / 255);
        return;
    }
    int c0 = reverseByteOrder ? r : b, c2 = reverseByteOrder ? b : r;
    if (format == VTQPDFBitmap_Argb) {
        int da = d[3];
        // The destination keeps plain, not premultiplied, colour, so the mix is divided by the new
        // alpha. Half-opaque white over half-opaque black, both with alpha 128, gives outA 128 +
        // 63 = 191 and a channel of 32640 / 191 = 170.
        int outA = sa + da * (255 - sa) / 255;
        // Nothing is visible on either side, and mix would divide by zero.
        if (outA == 0)
            return;
        // The clamp matters because outA is rounded down: with both alphas 1 and both channels
        // 255, outA is 1 and the quotient is 509.
        auto mix = [&](int s, int dc) { return clampByte((s * sa + dc * da * (255 - sa) / 255) / outA); };
        d[0] = mix(c0, d[0]);
        d[1] = mix(g, d[1]);
        d[2] = mix(c2, d[2]);
        d[3] = (uint8_t)outA;
    } else {
        auto mix = [&](int s, int dc) { return clampByte((s * sa + dc * (255 - sa)) / 255); };
        d[0] = mix(c0, d[0]);
        d[1] = mix(g, d[1]);
        d[2] = mix(c2, d[2]);
        // A four-byte format without alpha gets its spare byte filled, so the pixel reads as
        // opaque.
        if (bpp == 4)
            d[3] = 0xff;
    }
}

ComposeOptions composeOptions(int flags)
{
    ComposeOptions options;
    options.gray = flags & FPDF_GRAYSCALE;
    // The dark flag counts only together with greyscale; alone it changes nothing.
    options.invertedGray = options.gray && (flags & VTQ_RENDER_DARK);
    options.reverseByteOrder = flags & FPDF_REVERSE_BYTE_ORDER;
    return options;
}

// Needs a pixmap with four bytes per pixel, colour premultiplied by alpha, as renderPage creates
// it. pix->x and pix->y place it on the bitmap, and whatever falls outside is skipped.
void composeOver(fz_pixmap* pix, FPDF_BITMAP bitmap, const ComposeOptions& options)
{
    // The low byte of the format holds the bits per pixel; below 8 there is no whole byte to
    // write.
    int bpp = (bitmap->format & 0xff) / 8;
    if (bpp < 1)
        return;
    for (int y = 0; y < pix->h; ++y) {
        int dy = pix->y + y;
        if (dy < 0 || dy >= bitmap->height)
            continue;
        const uint8_t* src = pix->samples + (int64_t)y * pix->stride;
        uint8_t* row = bitmap->buffer + (int64_t)dy * bitmap->stride;
        // src moves on in the loop header so that a skipped pixel still advances it.
        for (int x = 0; x < pix->w; ++x, src += 4) {
            int dx = pix->x + x;
            int sa = src[3];
            // Besides saving work, this keeps a zero alpha away from the divisions below.
            if (sa == 0 || dx < 0 || dx >= bitmap->width)
                continue;
            // Undoes the premultiplication, since blendPixel multiplies by alpha itself: a stored
            // 64 at alpha 128 becomes 127.
            int r = src[0] * 255 / sa, g = src[1] * 255 / sa, b = src[2] * 255 / sa;
            if (options.gray || bpp == 1) {
                // Pure red gives 7650 / 100 = 76. Inverted, that is 179 * 0.85 = 152; white turns
                // to 0 and black to 216, so inverted grey never reaches full white.
                int l = (30 * r + 59 * g + 11 * b) / 100;
                if (options.invertedGray)
                    l = (int)((255 - l) * 0.85);
                r = g = b = l;
            }
            blendPixel(row + (int64_t)dx * bpp, bpp, bitmap->format, r, g, b, sa, options.reverseByteOrder);
        }
    }
}

// Returns a borrowed object, or null when no stream fits. There is no fallback to another
// appearance or state.
pdf_obj* annotationAppearance(fz_context* ctx, pdf_obj* annot, pdf_obj* which)
{
    pdf_obj* ap = pdf_dict_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), which);
    // Tested before the dictionary case because a stream's object also passes pdf_is_dict.
    if (pdf_is_stream(ctx, ap))
        return ap;
    if (pdf_is_dict(ctx, ap)) {
        pdf_obj* state = pdf_dict_get(ctx, annot, PDF_NAME(AS));
        pdf_obj* chosen = pdf_is_name(ctx, state) ? pdf_dict_get(ctx, ap, state) : nullptr;
        if (pdf_is_stream(ctx, chosen))
            return chosen;
    }
    return nullptr;
}

pdf_obj* normalAppearance(fz_context* ctx, pdf_obj* annot)
{
    return annotationAppearance(ctx, annot, PDF_NAME(N));
}

// Maps the form's space to the annotation's /Rect: the form's own matrix first, then a scale and
// shift that lay the transformed box on the rectangle. A box from x 10 to 60 on a rectangle from
// 100 to 200 gives scale 2 and shift 100 - 10 * 2 = 80, so 10 lands on 100 and 60 on 200.
fz_matrix appearanceMatrix(fz_context* ctx, pdf_obj* annot, pdf_obj* ap)
{
    fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    fz_rect bbox = pdf_xobject_bbox(ctx, ap);
    fz_matrix matrix = pdf_xobject_matrix(ctx, ap);
    fz_rect t = fz_transform_rect(bbox, matrix);
    float w = t.x1 - t.x0, h = t.y1 - t.y0;
    fz_matrix toRect = fz_identity;
    // A flat box has no scale to divide by; the form's matrix is then used alone.
    if (w != 0 && h != 0) {
        float sx = (rect.x1 - rect.x0) / w, sy = (rect.y1 - rect.y0) / h;
        toRect = fz_make_matrix(sx, 0, 0, sy, rect.x0 - t.x0 * sx, rect.y0 - t.y0 * sy);
    }
    return fz_concat(matrix, toRect);
}

namespace {

// The default colour spaces that MuPDF's page run gives content drawn with `resources`.
fz_default_colorspaces* defaultColorspaces(fz_context* ctx, pdf_document* doc, pdf_obj* resources)
{
    fz_default_colorspaces* base = fz_new_default_colorspaces(ctx);
    fz_default_colorspaces* volatile result = nullptr;
    fz_try(ctx) {
        // Set before the update, which starts from base and lets the resources override it. The
        // caller drops the result.
        if (fz_colorspace* intent = pdf_document_output_intent(ctx, doc))
            fz_set_default_output_intent(ctx, base, intent);
        result = pdf_update_default_colorspaces(ctx, base, resources);
    }
    fz_always(ctx) {
        fz_drop_default_colorspaces(ctx, base);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return result;
}

// Whether content drawn with `resources` blends, as MuPDF decides it when it loads a page: a
// blend mode other than Normal, a transparency group, or an image with a soft mask, in the
// resources or in the forms and patterns they use.
constexpr int kMaxResourceDepth = 32;

bool usesBlending(fz_context* ctx, pdf_obj* resources, pdf_cycle_list* up, int depth);

bool stateBlends(fz_context* ctx, pdf_obj* state)
{
    pdf_obj* bm = pdf_dict_get(ctx, state, PDF_NAME(BM));
    // A missing /BM does not blend; any value but the name Normal does, an array included.
    return bm && !pdf_name_eq(ctx, bm, PDF_NAME(Normal));
}

bool usesBlending(fz_context* ctx, pdf_obj* resources, pdf_cycle_list* up, int depth)
{
    pdf_cycle_list here;
    // The cycle list links the dictionaries on the current path through the stack frames, so
    // resources that contain themselves end the search. The depth limit also stops long chains
    // that never repeat.
    if (!pdf_is_dict(ctx, resources) || depth > kMaxResourceDepth || pdf_cycle(ctx, &here, up, resources))
        return false;
    pdf_obj* states = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
    for (int i = 0, n = pdf_dict_len(ctx, states); i < n; ++i)
        if (stateBlends(ctx, pdf_dict_get_val(ctx, states, i)))
            return true;
    pdf_obj* patterns = pdf_dict_get(ctx, resources, PDF_NAME(Pattern));
    for (int i = 0, n = pdf_dict_len(ctx, patterns); i < n; ++i) {
        pdf_obj* pattern = pdf_dict_get_val(ctx, patterns, i);
        if (stateBlends(ctx, pdf_dict_get(ctx, pattern, PDF_NAME(ExtGState))) ||
            usesBlending(ctx, pdf_dict_get(ctx, pattern, PDF_NAME(Resources)), &here, depth + 1))
            return true;
    }
    pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i) {
        pdf_obj* xobject = pdf_dict_get_val(ctx, xobjects, i);
        if (pdf_name_eq(ctx, pdf_dict_getp(ctx, xobject, "Group/S"), PDF_NAME(Transparency)))
            return true;
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(Subtype)), PDF_NAME(Image)) &&
            pdf_dict_get(ctx, xobject, PDF_NAME(SMask)))
            return true;
        if (usesBlending(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(Resources)), &here, depth + 1))
            return true;
    }
    return false;
}

// The page's visible box (its crop box within its media box), in page space.
fz_rect pageBox(fz_context* ctx, pdf_obj* page)
{
    fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    if (fz_is_empty_rect(media))
        media = fz_make_rect(0, 0, 612, 792);
    fz_rect crop = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox)));
    // An empty or missing crop box means the whole media box; otherwise a crop box that reaches
    // beyond the page is cut back to it.
    return fz_is_empty_rect(crop) ? media : fz_intersect_rect(crop, media);
}

// The blending space of the page's own group, as MuPDF's page run picks it: the group's /CS where
// it is a valid blending space, else the output intent when the page has no group at all.
fz_colorspace* pageBlendSpace(fz_context* ctx, pdf_obj* page, fz_default_colorspaces* defaults)
{
    pdf_obj* group = pdf_dict_get(ctx, page, PDF_NAME(Group));
    // The result is a reference the caller must drop, hence the keep. Null means that the group
    // gets no blending space of its own.
    if (!group)
        return fz_keep_colorspace(ctx, fz_default_output_intent(ctx, defaults));
    pdf_obj* cs = pdf_dict_get(ctx, group, PDF_NAME(CS));
    if (!cs)
        return nullptr;
    fz_colorspace* volatile space = nullptr;
    fz_try(ctx) {
        space = pdf_load_colorspace(ctx, cs);
    }
    // An unreadable /CS counts as none, so the page is still drawn.
    fz_catch(ctx) {
        space = nullptr;
    }
    if (space && !fz_is_valid_blend_colorspace(ctx, space)) {
        fz_drop_colorspace(ctx, space);
        space = nullptr;
    }
    return space;
}

}  // namespace

// Errors in the content go to the caller, unlike in runPage, and no page group is set up around
// it. The processor is closed only after a complete run, but dropped on every path.
void runStream(fz_context* ctx, pdf_document* doc, fz_device* dev, fz_matrix ctm, const char* usage,
               pdf_obj* resources, pdf_obj* stream)
{
    fz_default_colorspaces* volatile defaults = nullptr;
    pdf_processor* volatile proc = nullptr;
    fz_try(ctx) {
        defaults = defaultColorspaces(ctx, doc, resources);
        proc = pdf_new_run_processor(ctx, dev, ctm, usage, nullptr, defaults, nullptr);
        pdf_process_contents(ctx, proc, doc, resources, stream, nullptr);
        pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        fz_drop_default_colorspaces(ctx, defaults);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Draws from the content buffer when there is one, else from the contents object. Damaged content
// ends early with a warning and keeps what was painted; only an abort, or a failure outside the
// content, is thrown on.
void runPage(fz_context* ctx, pdf_document* doc, pdf_obj* page, fz_device* dev, fz_matrix ctm,
             const char* usage, pdf_obj* resources, pdf_obj* contents, fz_buffer* content)
{
    fz_default_colorspaces* volatile defaults = nullptr;
    fz_colorspace* volatile blendSpace = nullptr;
    pdf_processor* volatile proc = nullptr;
    volatile bool grouped = false;
    fz_try(ctx) {
        defaults = defaultColorspaces(ctx, doc, resources);
        fz_set_default_colorspaces(ctx, dev, defaults);
        volatile bool transparent = pdf_name_eq(ctx, pdf_dict_getp(ctx, page, "Group/S"), PDF_NAME(Transparency));
        fz_try(ctx) {
            transparent = transparent || usesBlending(ctx, resources, nullptr, 0);
        }
        fz_catch(ctx) {
            // Resources that cannot be read blend nothing.
        }
        if (transparent) {
            blendSpace = pageBlendSpace(ctx, page, defaults);
            // The group is isolated, not knockout, in normal mode at full alpha, so the page's
            // objects blend among themselves before the result reaches the device.
            fz_begin_group(ctx, dev, fz_transform_rect(pageBox(ctx, page), ctm), blendSpace, 1, 0, 0, 1);
            // Set only after the group has begun, so that a failed begin is not answered with an
            // end.
            grouped = true;
        }
        proc = pdf_new_run_processor(ctx, dev, ctm, usage, nullptr, defaults, nullptr);
        fz_try(ctx) {
            if (content)
                pdf_process_glyph(ctx, proc, doc, resources, content);
            else
                pdf_process_contents(ctx, proc, doc, resources, contents, nullptr);
        }
        fz_catch(ctx) {
            // An abort is a request to stop, not damage in the page, so it must reach the caller.
            if (fz_caught(ctx) == FZ_ERROR_ABORT)
                fz_rethrow(ctx);
            fz_warn(ctx, "page content stopped early: %s", fz_caught_message(ctx));
        }
        // Also pops what an interrupted content left open.
        pdf_close_processor(ctx, proc);
        if (grouped) {
            // Cleared before the call: if fz_end_group throws, the clean-up below must not end the
            // same group twice.
            grouped = false;
            fz_end_group(ctx, dev);
        }
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        if (grouped) {
            fz_try(ctx) {
                fz_end_group(ctx, dev);
            }
            fz_catch(ctx) {
            }
        }
        fz_drop_colorspace(ctx, blendSpace);
        fz_drop_default_colorspaces(ctx, defaults);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Draws into a pixmap of its own, so the bitmap stays as it was if an error gets out before
// composeOver.
void renderPage(FPDF_BITMAP bitmap, const PageRender& request)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !bitmap || !bitmap->buffer || !request.doc || !request.page)
        return;
    // The pixmap covers only this part: a clip from -20 to 100 on a bitmap 80 wide leaves 0 to 80.
    fz_irect area = fz_intersect_irect(request.clip, fz_make_irect(0, 0, bitmap->width, bitmap->height));
    if (fz_is_empty_irect(area))
        return;
    const char* usage = request.printing ? "Print" : "View";
    fz_pixmap* volatile pix = nullptr;
    fz_device* volatile dev = nullptr;
    VTQFilteredContent filtered;
    fz_var(filtered);
    fz_try(ctx) {
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), area, nullptr, 1);
        // Starts fully transparent, so unpainted pixels have alpha 0 and composeOver leaves the
        // bitmap's own there.
        fz_clear_pixmap(ctx, pix);
        // The device gets the identity because request.ctm is passed to each drawing call; giving
        // it here too would apply it twice.
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        // An inner fz_try of its own, so that failing content does not keep the annotations from
        // being drawn.
        fz_try(ctx) {
            filtered = VTQFilterPageContent(ctx, request.doc, request.page, request.filter);
            runPage(ctx, request.doc, request.page, dev, request.ctm, usage, filtered.resources, nullptr,
                    filtered.content);
        }
        fz_catch(ctx) {
            // Draw what could be drawn, as viewers do with damaged content.
        }
        if (request.annotations || request.widgets) {
            AnnotList list(request.doc, request.page);
            list.SetSkipReplies(request.skipReplies);
            // Bit 1 asks for annotations and bit 2 for widgets; both together give 3.
            uint32_t passes = (request.annotations ? 1u : 0u) | (request.widgets ? 2u : 0u);
            list.DisplayAnnots(dev, request.printing, request.ctm, passes, request.annotOC, nullptr);
        }
        // Closing finishes the drawing, so it has to come before the pixels are read.
        fz_close_device(ctx, dev);
        composeOver(pix, bitmap, request.compose);
    }
    fz_always(ctx) {
        filtered.release(ctx);
        fz_drop_device(ctx, dev);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
    }
}

}  // namespace vtq::render
