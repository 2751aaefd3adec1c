#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQLayerRender.h"

namespace vtq::render {
void renderLayers(FPDF_BITMAP bitmap, VTQPDFPage* page, fz_matrix ctm, fz_irect clip, int flags,
                  const std::vector<fpdf_ocg_t__*>& groups, bool drawForms);
}

namespace vtq::layers {
VTQPDFDocument* exportGroups(VTQPDFDocument* source, const std::vector<pdf_obj*>& groups, int onlyPage);
}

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
    fz_irect area = fz_make_irect(0, 0, bitmap->width, bitmap->height);
    if (clip)
        area = fz_intersect_irect(area, fz_make_irect((int)clip->left, (int)clip->top, (int)clip->right,
                                                      (int)clip->bottom));
    vtq::render::renderLayers(bitmap, this, ctm, area, flags, layers, drawForms != 0);
}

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
