/*
 * Undoes and redoes adding, removing and replacing object blocks by passing the area and its page
 * object between the page and the command. VTQPDFEditHeldObject makes the trip in either direction
 * using the stored indices, and the commands choose the direction and order. Whatever is off the
 * page is owned by the command.
 */
#include "edit/VTQPDFEditObjectBlockCommands.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditObjectBlock.h"
#include "edit/VTQPDFEditPage.h"

namespace {

VTQPDFEditUndoResult resultFor(VTQPDFEditArea* area)
{
    VTQPDFEditUndoResult result;
    result.area = area;
    return result;
}

}  // namespace

VTQPDFEditHeldObject::VTQPDFEditHeldObject(VTQPDFEditPage* page, int areaIndex, int blockIndex,
                                           std::shared_ptr<VTQPDFEditBlock> block)
    : m_page(page), m_areaIndex(areaIndex), m_blockIndex(blockIndex), m_block(std::move(block))
{
}

// What is held goes with the command; what is on the page stays the page's.
VTQPDFEditHeldObject::~VTQPDFEditHeldObject() = default;

VTQPDFEditObjectBlock* VTQPDFEditHeldObject::objectBlock() const
{
    return dynamic_cast<VTQPDFEditObjectBlock*>(m_block.get());
}

void VTQPDFEditHeldObject::TakeOut()
{
    // The removal must come first: Hold only collects the object that the block has already
    // detached.
    m_page->RemoveEditAreaFromUndo(m_areaIndex, false);
    Hold();
}

void VTQPDFEditHeldObject::Hold()
{
    m_area = m_page->TakeEditArea(m_areaIndex);
    if (VTQPDFEditObjectBlock* block = objectBlock())
        m_object = block->TakeRemovedObject();
}

VTQPDFEditArea* VTQPDFEditHeldObject::PutBack()
{
    VTQPDFEditObjectBlock* block = objectBlock();
    if (!m_area || !block)
        return nullptr;
    // The object returns to the page before its area is inserted. The plain area pointer is read
    // before the move below empties m_area.
    block->PutBack(std::move(m_object));
    VTQPDFEditArea* area = m_area.get();
    if (!m_page->InsertObjectArea(m_areaIndex, m_blockIndex, m_block, std::move(m_area)))
        return nullptr;
    return area;
}

VTQPDFEC_ObjectBlock::VTQPDFEC_ObjectBlock(VTQPDFEditPage* page, int areaIndex, int blockIndex,
                                           std::shared_ptr<VTQPDFEditBlock> block, VTQPDFEditUndo* undo, bool removal)
    : m_held(page, areaIndex, blockIndex, std::move(block)), m_undo(undo), m_removal(removal)
{
    // A removal has already happened when its command is made, so its pieces are collected at
    // once. An insertion holds nothing until its first Undo.
    if (removal)
        m_held.Hold();
}

VTQPDFEditUndoResult VTQPDFEC_ObjectBlock::flip(bool putBack)
{
    if (putBack)
        return resultFor(m_held.PutBack());
    m_held.TakeOut();
    return {};
}

VTQPDFEditUndoResult VTQPDFEC_ObjectBlock::Undo()
{
    // Undoing a removal puts the block back and undoing an insertion takes it out; Redo passes the
    // opposite flag.
    return flip(m_removal);
}

VTQPDFEditUndoResult VTQPDFEC_ObjectBlock::Redo()
{
    return flip(!m_removal);
}

VTQPDFEC_ReplaceImageBlock::VTQPDFEC_ReplaceImageBlock(VTQPDFEditPage* page, int oldAreaIndex, int oldBlockIndex,
                                                       int newAreaIndex, int newBlockIndex, VTQPDFEditUndo* undo,
                                                       std::shared_ptr<VTQPDFEditBlock> oldBlock,
                                                       std::shared_ptr<VTQPDFEditBlock> newBlock)
    : m_old(page, oldAreaIndex, oldBlockIndex, std::move(oldBlock)), m_new(page, newAreaIndex, newBlockIndex, std::move(newBlock)),
      m_undo(undo)
{
    m_old.Hold();
}

VTQPDFEditUndoResult VTQPDFEC_ReplaceImageBlock::Undo()
{
    // The new block leaves before the old one returns, and Redo mirrors this, so each stored index
    // is used while the other block is out.
    m_new.TakeOut();
    m_old.PutBack();
    return {};
}

VTQPDFEditUndoResult VTQPDFEC_ReplaceImageBlock::Redo()
{
    m_old.TakeOut();
    m_new.PutBack();
    return {};
}
