#pragma once

#include "core/layers/LayerNode.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/render/VTQSubsetRender.h"

#include <vector>

class VTQPDFDocument;
class VTQPDFPage;

// How an imported layer is placed on a page.
struct LayerConfig {
    FS_MATRIX matrix;
    int32_t opacity = 100;  // percent; fill and stroke alpha become opacity / 100
    uint8_t onTop = 1;      // 1: drawn above everything; any other value: below everything
};

// Renders a page showing only the content of the listed optional-content groups, beside
// everything that belongs to no group. The document's on/off state is not consulted: content
// marked /OC is shown when every mark around it (also inside forms) names a listed group.
// Flags: the render flags, and 0x10000 (with FPDF_GRAYSCALE: inverted grey) and 0x20000 (no text).
// With FPDF_ANNOT non-widget annotations are drawn, replies left out.
void FPDF_RenderPageLayerBitmap(FPDF_BITMAP bitmap, VTQPDFPage* page, int startX, int startY, int sizeX, int sizeY,
                                int rotate, int flags, std::vector<fpdf_ocg_t__*> groups);
// Without a clip nothing is drawn.
void FPDF_RenderPageBitmapLayerWithMatrix(FPDF_BITMAP bitmap, VTQPDFPage* page, const FS_MATRIX* matrix,
                                          const FS_RECTF* clip, int flags, std::vector<fpdf_ocg_t__*> groups);

// Gives a document an optional-content dictionary that lists these groups (object numbers of
// its own), all shown.
void VTQListLayerGroups(pdf_document* doc, const std::vector<int>& groupNumbers);
