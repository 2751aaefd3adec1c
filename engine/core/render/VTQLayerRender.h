#pragma once

#include "core/layers/LayerNode.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/render/VTQSubsetRender.h"

#include <vector>

class VTQPDFDocument;
class VTQPDFPage;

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

// Copies the top-level objects of `source` that carry a mark of one of the groups (by object
// number) onto `target`, a page of another document, which receives them as its content with the
// resources they use. Returns the number of objects copied.
int VTQCopyLayerObjects(VTQPDFPage& source, pdf_document* targetDoc, pdf_obj* targetPage,
                        const std::vector<int>& groupNumbers, pdf_graft_map* map);
// Gives the target document an optional-content dictionary listing the copied groups.
void VTQCopyLayerProperties(pdf_document* sourceDoc, pdf_document* targetDoc, const std::vector<int>& groupNumbers,
                            pdf_graft_map* map);
