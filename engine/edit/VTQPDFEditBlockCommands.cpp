/*
 * Makes creating and removing a text area reversible by moving ownership of the area between the
 * page and the command, so that the same object comes back. The block is shared instead, and the
 * command keeps its reference throughout. Slots are found by the indexes stored at construction,
 * so commands must be replayed in order, with the page as each one left it.
 */
#include "edit/VTQPDFEditBlockCommands.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "edit/VTQPDFEditBlock.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

namespace {

// A null area gives a result that names no area and leaves the caret place at its default.
VTQPDFEditUndoResult areaResult(VTQPDFEditArea* area)
{
    VTQPDFEditUndoResult result;
    result.area = area;
    if (area && area->IsTextArea())
        result.char_item = area->AsTextArea()->GetBeginCharPlace();
    return result;
}

// Puts a held text area back with its block at the indexes, and its text on the page.
VTQPDFEditArea* putBack(VTQPDFEditPage* page, int areaIndex, int blockIndex, const std::shared_ptr<VTQPDFEditBlock>& block,
                        std::unique_ptr<VTQPDFEditArea>& area)
{
    if (!area || !block || !block->IsText())
        return nullptr;
    // Saved before the move, since the held pointer no longer reaches the area once the page owns
    // it.
    VTQPDFEditArea* raw = area.get();
    if (!page->InsertTextArea(areaIndex, blockIndex, block, std::move(area)))
        return nullptr;
    raw->AsTextArea()->RefreshText();
    return raw;
}

}  // namespace

VTQPDFEC_CreateTextBlock::VTQPDFEC_CreateTextBlock(VTQPDFEditPage* page, int areaIndex, int blockIndex,
                                                   std::shared_ptr<VTQPDFEditBlock> block, VTQPDFEditMarkup markup,
                                                   VTQPDFEditUndo* undo)
    : m_page(page), m_areaIndex(areaIndex), m_blockIndex(blockIndex), m_block(std::move(block)), m_markup(std::move(markup)),
      m_undo(undo)
{
}

VTQPDFEC_CreateTextBlock::~VTQPDFEC_CreateTextBlock() = default;

VTQPDFEditUndoResult VTQPDFEC_CreateTextBlock::Undo()
{
    // The removal finds the area by its index, so it runs before TakeEditArea empties that slot.
    m_page->RemoveEditAreaFromUndo(m_areaIndex, false);
    m_area = m_page->TakeEditArea(m_areaIndex);
    return {};
}

VTQPDFEditUndoResult VTQPDFEC_CreateTextBlock::Redo()
{
    // Undo is what fills m_area, so without one before it this puts nothing back and returns an
    // empty result.
    return areaResult(putBack(m_page, m_areaIndex, m_blockIndex, m_block, m_area));
}

VTQPDFEC_RemoveTextBlock::VTQPDFEC_RemoveTextBlock(VTQPDFEditPage* page, int areaIndex, int blockIndex,
                                                   std::shared_ptr<VTQPDFEditBlock> block, Annotations annotations,
                                                   VTQPDFEditUndo* undo)
    : m_page(page), m_areaIndex(areaIndex), m_blockIndex(blockIndex), m_block(std::move(block)),
      m_annotations(std::move(annotations)), m_undo(undo)
{
    // From here on the command owns the area, so Undo can run without a Redo before it.
    m_area = m_page->TakeEditArea(m_areaIndex);
}

VTQPDFEC_RemoveTextBlock::~VTQPDFEC_RemoveTextBlock() = default;

VTQPDFEditUndoResult VTQPDFEC_RemoveTextBlock::Undo()
{
    VTQPDFEditArea* area = putBack(m_page, m_areaIndex, m_blockIndex, m_block, m_area);
    // The annotations it carried cover its characters again, and its lines are drawn again.
    if (area)
        area->AsTextArea()->RefreshMarkup(0, 0, VTQPDFEditCharPlace::none(), false, {});
    return areaResult(area);
}

VTQPDFEditUndoResult VTQPDFEC_RemoveTextBlock::Redo()
{
    m_page->RemoveEditAreaFromUndo(m_areaIndex, false);
    m_area = m_page->TakeEditArea(m_areaIndex);
    return {};
}
