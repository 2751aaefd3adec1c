#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/render/AnnotList.h"
#include "core/render/VTQContentFilter.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// The steps that the engine's subset and layer renderers share: drawing a filtered page with its
// annotations into a transparent pixmap and laying that over the caller's bitmap.
namespace vtq::render {

// The appearance stream /AP `which` (N, R or D) of an annotation in its current state, or null.
pdf_obj* annotationAppearance(fz_context* ctx, pdf_obj* annot, pdf_obj* which);
// The normal appearance stream of an annotation in its current state, or null.
pdf_obj* normalAppearance(fz_context* ctx, pdf_obj* annot);
// Maps an appearance's box onto the annotation rectangle.
fz_matrix appearanceMatrix(fz_context* ctx, pdf_obj* annot, pdf_obj* ap);
// Lays one straight-alpha colour (r, g, b with coverage sa) over a pixel of a bitmap of `bpp`
// bytes and `format`: grey, BGR(x), or BGRA composited over its own alpha.
void blendPixel(uint8_t* pixel, int bpp, int format, int r, int g, int b, int sa, bool reverseByteOrder);
// Runs a content stream through MuPDF's run processor, with the default colour spaces of its
// resources and the document's output intent; throws on error.
void runStream(fz_context* ctx, pdf_document* doc, fz_device* dev, fz_matrix ctm, const char* usage,
               pdf_obj* resources, pdf_obj* stream);
// Draws a page's content as MuPDF's own page run does: with the page's default colour spaces and
// the document's output intent, inside the page's transparency group where the page blends. The
// content is `contents` (a stream or an array of them) or, when given, the bytes of `content`.
// MuPDF's interpreter already passes over a broken operator; an error that still stops the
// content is reported as a warning, what was drawn stays and the device is left balanced, so the
// caller goes on with annotations. Throws only when nothing could be set up.
void runPage(fz_context* ctx, pdf_document* doc, pdf_obj* page, fz_device* dev, fz_matrix ctm,
             const char* usage, pdf_obj* resources, pdf_obj* contents, fz_buffer* content = nullptr);

struct ComposeOptions {
    bool gray = false;          // grey levels (30 R + 59 G + 11 B) / 100
    bool invertedGray = false;  // with gray: (255 - g) * 0.85
    bool reverseByteOrder = false;
};

// The options that render flags ask for: grey with FPDF_GRAYSCALE, inverted grey with
// VTQ_RENDER_DARK beside it (alone it changes nothing), and the byte order.
ComposeOptions composeOptions(int flags);
// Lays a premultiplied RGBA pixmap over the bitmap at the pixmap's own position: the one
// compositor of page, layer and annotation renders.
void composeOver(fz_pixmap* pix, FPDF_BITMAP bitmap, const ComposeOptions& options);

struct PageRender {
    pdf_document* doc = nullptr;
    pdf_obj* page = nullptr;
    fz_matrix ctm = fz_identity;
    fz_irect clip = {0, 0, 0, 0};
    bool printing = false;
    bool annotations = false;    // draw non-widget annotations over the content
    bool widgets = false;        // draw form fields on top
    bool skipReplies = false;
    const AnnotList::OCTest* annotOC = nullptr;
    VTQContentFilterOptions filter;
    ComposeOptions compose;
};

// Draws and lays over `bitmap`; nothing on an empty clip or any failure of MuPDF.
void renderPage(FPDF_BITMAP bitmap, const PageRender& request);

}  // namespace vtq::render
