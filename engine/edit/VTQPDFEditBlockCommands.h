#pragma once

#include "edit/VTQPDFEditMarkup.h"
#include "edit/VTQPDFEditUndo.h"

#include <memory>
#include <utility>
#include <vector>

class VTQPDFAnnotation;
class VTQPDFEditArea;
class VTQPDFEditBlock;
class VTQPDFEditPage;

// Creating a text area: Undo takes area, block and text objects away and keeps them; Redo puts
// them back at their indexes.
class VTQPDFEC_CreateTextBlock : public VTQPDFEditCommand {
public:
    VTQPDFEC_CreateTextBlock(VTQPDFEditPage* page, int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block,
                             VTQPDFEditMarkup markup, VTQPDFEditUndo* undo);
    ~VTQPDFEC_CreateTextBlock() override;
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditPage* m_page;
    int m_areaIndex, m_blockIndex;
    std::shared_ptr<VTQPDFEditBlock> m_block;
    VTQPDFEditMarkup m_markup;
    [[maybe_unused]] VTQPDFEditUndo* m_undo;
    std::unique_ptr<VTQPDFEditArea> m_area;  // held while undone
};

// Removing a text area: the constructor takes the area out of its slot; Undo puts block, area
// and text objects back, Redo removes them again.
class VTQPDFEC_RemoveTextBlock : public VTQPDFEditCommand {
public:
    using Annotations = std::vector<std::pair<std::unique_ptr<VTQPDFAnnotation>, int>>;
    VTQPDFEC_RemoveTextBlock(VTQPDFEditPage* page, int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block,
                             Annotations annotations, VTQPDFEditUndo* undo);
    ~VTQPDFEC_RemoveTextBlock() override;
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditPage* m_page;
    int m_areaIndex, m_blockIndex;
    std::shared_ptr<VTQPDFEditBlock> m_block;
    Annotations m_annotations;
    [[maybe_unused]] VTQPDFEditUndo* m_undo;
    std::unique_ptr<VTQPDFEditArea> m_area;  // held while removed
};
