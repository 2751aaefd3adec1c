/*
 * Implements the layer operations of a page: drawing it with chosen groups, exporting one group,
 * and adding a page or an image to it as a layer. Drawing goes through renderLayers and export
 * through exportGroups. Both imports first resolve the layer to a group number in this page's
 * document, parse the content, build an XObject and leave the rest to importForm, which places it
 * among the page's objects and writes the content again.
 */
#include "core/appearance/XObjectContext.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/layers/LayerNode.h"
#include "core/layers/LayerSupport.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQLayerRender.h"

namespace vtq::render {
void renderLayers(FPDF_BITMAP bitmap, VTQPDFPage* page, fz_matrix ctm, fz_irect clip, int flags,
                  const std::vector<fpdf_ocg_t__*>& groups, bool drawForms);
}

namespace vtq::layers {
VTQPDFDocument* exportGroups(VTQPDFDocument* source, const std::vector<pdf_obj*>& groups, int onlyPage);
}

namespace {

// Finds the page by building a page for each index and comparing dictionary pointers, so two pages
// with equal contents are still told apart. Returns -1 when there is no match.
int pageIndex(const VTQPDFPage& page)
{
    VTQPDFDocument* doc = page.GetDocument();
    if (!doc || !page.GetPageDict())
        return -1;
    for (int i = 0; i < doc->GetPageCount(); ++i) {
        VTQPDFPage probe(doc, i);
        if (probe.GetPageDict() == page.GetPageDict())
            return i;
    }
    return -1;
}

// Returns 0 for a layer without a dictionary or when the lookup throws; the imports refuse any
// number that is not above 0.
int groupNumber(const LayerNode& layer, pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !layer.GetDict())
        return 0;
    // Volatile because fz_try rests on setjmp: a plain local changed inside it may have lost its
    // value after a throw.
    volatile int num = 0;
    fz_try(ctx) {
        num = vtq::layers::objectNumber(ctx, doc, layer.GetDict());
    }
    fz_catch(ctx) {
        num = 0;
    }
    return num;
}

}  // namespace

void VTQPDFPage::RenderLayerBitmap(FPDF_BITMAP bitmap, int startX, int startY, int sizeX, int sizeY, int rotation,
                                   int flags, std::vector<pdf_obj*> layers, int drawForms)
{
    if (!m_pPage || !bitmap)
        return;
    fz_matrix ctm = GetDisplayMatrix({(float)startX, (float)startY}, {(float)sizeX, (float)sizeY}, rotation);
    vtq::render::renderLayers(bitmap, this, ctm, fz_make_irect(startX, startY, startX + sizeX, startY + sizeY), flags,
                              layers, drawForms != 0);
}

void VTQPDFPage::RenderBitmapWithMatrix(FPDF_BITMAP bitmap, const fz_matrix* matrix, const FS_RECTF* clip, int flags,
                                        std::vector<pdf_obj*> layers, int drawForms)
{
    if (!m_pPage || !m_parsed || !bitmap || !matrix)
        return;
    // The caller's matrix applies to the page as shown: its box at the origin, y down.
    fz_matrix ctm = fz_concat(GetDisplayMatrix({0, 0}, GetSize(), 0), *matrix);
    // Without a clip the whole bitmap is the area. With one, its edges are cut toward zero, so a
    // right edge of 100.9 ends at 100, and then kept inside the bitmap.
    fz_irect area = fz_make_irect(0, 0, bitmap->width, bitmap->height);
    if (clip)
        area = fz_intersect_irect(area, fz_make_irect((int)clip->left, (int)clip->top, (int)clip->right,
                                                      (int)clip->bottom));
    vtq::render::renderLayers(bitmap, this, ctm, area, flags, layers, drawForms != 0);
}

// The group is exported from this page alone, so the page's index is needed first; a page not
// found in its document gives null.
VTQPDFDocument* VTQPDFPage::ExportLayer(pdf_obj* group)
{
    if (!m_pPage || !group || !m_pDocument || !GetPDFDocument())
        return nullptr;
    int index = -1;
    for (int i = 0; i < m_pDocument->GetPageCount(); ++i) {
        VTQPDFPage probe(m_pDocument, i);
        if (probe.GetPageDict() == m_pPage) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return nullptr;
    return vtq::layers::exportGroups(m_pDocument, {group}, index);
}

// Takes over the XObject handle: it is closed here whether or not a form comes out of it, so
// callers must not close it. Returns 1 once the content is written, 0 on failure.
int VTQPDFPage::importForm(FPDF_XOBJECT xobject, int group, const LayerConfig& config)
{
    const FS_MATRIX& m = config.matrix;
    std::unique_ptr<VTQFormObject> form =
        VTQFPDF_NewFormObjectFromXObject(xobject, group, fz_make_matrix(m.a, m.b, m.c, m.d, m.e, m.f));
    VTQFPDF_CloseXObject(xobject);
    if (!form)
        return 0;
    // Opacity is a percentage: 40 gives 0.4, set for fills and strokes alike.
    float alpha = (float)config.opacity / 100.0f;
    form->graphState.fillAlpha = alpha;
    form->graphState.strokeAlpha = alpha;
    // Only the value 1 asks for the top. An empty page has no first object to share a stream with,
    // so there the form is appended whatever the setting.
    bool below = config.onTop != 1 && !objects().empty();
    if (below) {
        // New objects go to a stream of their own after the others; one drawn below everything
        // joins the first stream instead, which is written again from the start.
        form->contentStream = objects().front()->contentStream;
        objects().insert(objects().begin(), std::move(form));
    } else {
        objects().push_back(std::move(form));
    }
    VTQPDFPageContentGenerator generator(this);
    if (below)
        generator.DirtyAllObject();
    if (!generator.GenerateContent())
        return 0;
    return 1;
}

int VTQPDFPage::ImportLayerFromPage(const LayerNode& layer, const VTQPDFPage& source, const LayerConfig& config)
{
    pdf_document* doc = GetPDFDocument();
    int group = doc ? groupNumber(layer, doc) : 0;
    int index = pageIndex(source);
    if (!m_pPage || group <= 0 || index < 0 || !source.GetPDFDocument())
        return 0;
    // importForm looks at objects() to choose the place and the stream, so the page's content has
    // to be parsed before it runs.
    ParseContent();
    return importForm(VTQFPDF_NewXObjectFromPage(doc, source.GetPDFDocument(), index, group), group, config);
}

// Works as ImportLayerFromPage does, with the page's size handed on for building the form. Only
// imagePath is checked here; maskPath is passed on as it is, null included.
int VTQPDFPage::ImportLayerFromImage(const LayerNode& layer, const char* imagePath, const char* maskPath,
                                     const LayerConfig& config)
{
    pdf_document* doc = GetPDFDocument();
    int group = doc ? groupNumber(layer, doc) : 0;
    if (!m_pPage || group <= 0 || !imagePath)
        return 0;
    ParseContent();
    _VTQ_SIZE size = GetSize();
    return importForm(VTQFPDF_NewXObjectFromImage(doc, imagePath, maskPath, group, {size.width, size.height}), group,
                      config);
}
