/*
 * Offers a shading to the editor as an area: reads go straight to the shading block, and edits
 * take a `record` argument for the undo command. The clip setter overrides the base class, so a
 * caller with a base pointer still reaches the narrowing version.
 */
#pragma once

#include "edit/VTQPDFEditObjectArea.h"
#include "edit/VTQPDFEditShadingBlock.h"

// A shading of the page in content editing.
class VTQPDFEditShadingArea : public VTQPDFEditObjectArea {
public:
    VTQPDFEditShadingArea(VTQPDFEditPage* page, VTQPDFEditShadingBlock* block, VTQPDFEditUndo* undo)
        : VTQPDFEditObjectArea(page, block, undo), m_block(block)
    {
    }

    bool IsShadingArea() const override { return true; }
    VTQPDFEditShadingArea* AsShadingArea() override { return this; }
    VTQPDFEditShadingBlock* GetShadingBlock() const { return m_block; }

    // Narrows the visible part to the rectangle.
    void SetClipRect(_VTQ_RECT rect, int record) override;
    bool Rotate(float degrees, int record);
    // Opposite in sign to the block: 90 there reads as -90 here.
    float GetRotate() const { return -m_block->GetRotate(); }
    bool HorizontalMirror(int record);
    bool VerticalMirror(int record);
    bool SetShadingTransparency(float opacity, int record);
    float GetShadingTransparency() const { return m_block->GetShadingTransparency(); }

protected:
    std::unique_ptr<VTQPDFEditCommand> levelCommand(int newLevel, int oldLevel) override;

private:
    VTQPDFEditShadingBlock* m_block;  // not owned
};
