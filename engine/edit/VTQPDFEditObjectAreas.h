#pragma once

#include "edit/VTQPDFEditFormArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditShadingArea.h"

#include <memory>

// The area of an image, path, shading or form block; null for a text block.
std::unique_ptr<VTQPDFEditArea> VTQMakeObjectArea(VTQPDFEditPage* page, VTQPDFEditBlock* block, VTQPDFEditUndo* undo);
// The object block an area edits; null for a text area.
VTQPDFEditObjectBlock* VTQObjectBlockOf(VTQPDFEditArea* area);
