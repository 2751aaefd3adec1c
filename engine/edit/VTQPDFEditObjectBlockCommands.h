#pragma once

#include "edit/VTQPDFEditObjectGeometry.h"
#include "edit/VTQPDFEditUndo.h"

#include <memory>

class VTQPDFEditArea;
class VTQPDFEditBlock;
class VTQPDFEditObjectBlock;
class VTQPDFEditPage;

// One image, path, shading or form area with its block and page object, either on the page
// (`in`) or held here: the area, and the page object with the place it had.
class VTQPDFEditHeldObject {
public:
    VTQPDFEditHeldObject(VTQPDFEditPage* page, int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block);
    ~VTQPDFEditHeldObject();
    VTQPDFEditHeldObject(const VTQPDFEditHeldObject&) = delete;
    VTQPDFEditHeldObject& operator=(const VTQPDFEditHeldObject&) = delete;

    // Takes area, block and object off the page (without recording) and holds them.
    void TakeOut();
    // Holds what a removal has just taken: the area at the index and the block's object.
    void Hold();
    // Puts what is held back; the area put back, or null when nothing was held.
    VTQPDFEditArea* PutBack();
    bool IsOut() const { return m_area != nullptr; }

private:
    VTQPDFEditObjectBlock* objectBlock() const;

    VTQPDFEditPage* m_page;  // not owned
    int m_areaIndex, m_blockIndex;
    std::shared_ptr<VTQPDFEditBlock> m_block;
    std::unique_ptr<VTQPDFEditArea> m_area;  // held while out
    VTQEditDetached m_object;                 // held while out
};

// Creating an image, path or shading area (built in), or removing any object area (built out
// of the page: it takes the area and the object the removal detached). Undo and Redo swap.
class VTQPDFEC_ObjectBlock : public VTQPDFEditCommand {
public:
    VTQPDFEC_ObjectBlock(VTQPDFEditPage* page, int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block,
                         VTQPDFEditUndo* undo, bool removal);
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditUndoResult flip(bool putBack);
    VTQPDFEditHeldObject m_held;
    [[maybe_unused]] VTQPDFEditUndo* m_undo;  // kept, not used
    bool m_removal;
};

#define VTQ_OBJECT_BLOCK_COMMAND(Name, Removal)                                                                        \
    class Name : public VTQPDFEC_ObjectBlock {                                                                         \
    public:                                                                                                            \
        Name(VTQPDFEditPage* page, int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block,              \
             VTQPDFEditUndo* undo)                                                                                     \
            : VTQPDFEC_ObjectBlock(page, areaIndex, blockIndex, std::move(block), undo, Removal)                      \
        {                                                                                                              \
        }                                                                                                              \
    };
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_CreateImageBlock, false)
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_CreatePathBlock, false)
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_CreateShadingBlock, false)
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_RemoveImageBlock, true)
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_RemovePathBlock, true)
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_RemoveShadingBlock, true)
VTQ_OBJECT_BLOCK_COMMAND(VTQPDFEC_RemoveFormBlock, true)
#undef VTQ_OBJECT_BLOCK_COMMAND

// Replacing an image: built with the new image on the page and the old one held.
class VTQPDFEC_ReplaceImageBlock : public VTQPDFEditCommand {
public:
    VTQPDFEC_ReplaceImageBlock(VTQPDFEditPage* page, int oldAreaIndex, int oldBlockIndex, int newAreaIndex, int newBlockIndex,
                               VTQPDFEditUndo* undo, std::shared_ptr<VTQPDFEditBlock> oldBlock,
                               std::shared_ptr<VTQPDFEditBlock> newBlock);
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditHeldObject m_old, m_new;
    [[maybe_unused]] VTQPDFEditUndo* m_undo;  // kept, not used
};
