#pragma once

#include "edit/VTQPDFEditFormBlock.h"
#include "edit/VTQPDFEditObjectArea.h"

// A form XObject placement of the page in content editing. Turns are clockwise, and read back
// in that sense.
class VTQPDFEditFormArea : public VTQPDFEditObjectArea {
public:
    VTQPDFEditFormArea(VTQPDFEditPage* page, VTQPDFEditFormBlock* block, VTQPDFEditUndo* undo)
        : VTQPDFEditObjectArea(page, block, undo), m_block(block)
    {
    }

    bool IsFormArea() const override { return true; }
    VTQPDFEditFormArea* AsFormArea() override { return this; }
    VTQPDFEditFormBlock* GetFormBlock() const { return m_block; }

    // Its crops (CutWithRect, SetClipRect) are recorded like every other kind's, so that the
    // next undo takes back this change and no other.
    bool Translate(float dx, float dy, int record) { return Transform(dx, dy, record); }
    bool TranslateForm(float dx, float dy, int record);
    bool Rotate(float degrees, int record);
    float GetRotate() const { return m_block->GetRotate(); }
    int GetObjectCount() const { return m_block->GetObjectCount(); }

protected:
    std::unique_ptr<VTQPDFEditCommand> levelCommand(int newLevel, int oldLevel) override;

private:
    VTQPDFEditFormBlock* m_block;  // not owned
};
