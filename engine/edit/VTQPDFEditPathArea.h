/*
 * Gives the editor a typed handle on one vector path: getters read through to the path block,
 * while setters take a `record` argument for the undo command. The base class receives the same
 * block pointer as the typed member, so path calls need no cast.
 */
#pragma once

#include "edit/VTQPDFEditObjectArea.h"
#include "edit/VTQPDFEditPathBlock.h"

// A vector path of the page in content editing: geometry, fill rule, colours and opacities.
class VTQPDFEditPathArea : public VTQPDFEditObjectArea {
public:
    // These numbers must stay equal to those of the block's enum, because the getter casts the
    // block's integer to this type and the setter passes it down as an int.
    enum FillType : int { NoFill = 0, EvenOdd = 1, Winding = 2 };

    VTQPDFEditPathArea(VTQPDFEditPage* page, VTQPDFEditPathBlock* block, VTQPDFEditUndo* undo)
        : VTQPDFEditObjectArea(page, block, undo), m_block(block)
    {
    }

    bool IsPathArea() const override { return true; }
    VTQPDFEditPathArea* AsPathArea() override { return this; }
    VTQPDFEditPathBlock* GetPathBlock() const { return m_block; }

    bool Rotate(float degrees, int record);
    // The sign is flipped against the block: 30 there reads as -30 here, while Rotate passes its
    // degrees on unchanged.
    float GetRotate() const { return -m_block->GetRotate(); }
    bool HorizontalMirror(int record);
    bool VerticalMirror(int record);

    bool SetPathTransparency(float opacity, int record);
    float GetPathTransparency() const { return m_block->GetPathTransparency(); }
    bool SetPathFillTransparency(float opacity, int record);
    float GetPathFillTransparency() const { return m_block->GetPathFillTransparency(); }
    void SetFillType(FillType type, int record);
    FillType GetFillType() const { return (FillType)m_block->GetFillType(); }
    void SetStrokeColor(int r, int g, int b, int record);
    bool GetStrokeColor(int& r, int& g, int& b) const { return m_block->GetStrokeColor(r, g, b); }
    void SetFillColor(int r, int g, int b, int record);
    bool GetFillColor(int& r, int& g, int& b) const { return m_block->GetFillColor(r, g, b); }

protected:
    std::unique_ptr<VTQPDFEditCommand> levelCommand(int newLevel, int oldLevel) override;

private:
    VTQPDFEditPathBlock* m_block;  // not owned
};
