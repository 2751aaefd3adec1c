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

    void SetFrame(_VTQ_RECT rect, int record) override;
    // Both crops are recorded, so that the next undo takes back this change and no other.
    void SetClipRect(_VTQ_RECT rect, int record) override;
    bool CutWithRect(_VTQ_RECT& rect, int record) override;
    bool Translate(float dx, float dy, int record);
    bool TranslateForm(float dx, float dy, int record);
    bool Scale(float sx, float sy, int record);
    bool Rotate(float degrees, int record);
    float GetRotate() const { return m_block->GetRotate(); }
    int GetObjectCount() const { return m_block->GetObjectCount(); }

protected:
    std::unique_ptr<VTQPDFEditCommand> levelCommand(int newLevel, int oldLevel) override;

private:
    VTQPDFEditFormBlock* m_block;  // not owned
};
