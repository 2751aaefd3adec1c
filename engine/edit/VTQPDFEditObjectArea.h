#pragma once

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditObjectBlock.h"
#include "edit/VTQPDFEditUndo.h"

#include <memory>
#include <utility>

// What the image, path, shading and form areas share: the block they edit, the page's undo
// stack (may be null: then nothing is recorded and nobody is notified), the stacking moves and
// the recording protocol.
class VTQPDFEditObjectArea : public VTQPDFEditArea {
public:
    VTQPDFEditObjectArea(VTQPDFEditPage* page, VTQPDFEditObjectBlock* block, VTQPDFEditUndo* undo)
        : VTQPDFEditArea(page), m_objectBlock(block), m_undo(undo)
    {
    }

    VTQPDFEditObjectBlock* GetObjectBlock() const { return m_objectBlock; }
    VTQPDFEditUndo* GetUndo() const { return m_undo; }
    _VTQ_RECT GetFrame() override { return m_objectBlock ? m_objectBlock->GetRect() : _VTQ_RECT {}; }
    _VTQ_RECT GetClipRect() const { return m_objectBlock ? m_objectBlock->GetClipRect() : _VTQ_RECT {}; }

    // The object's index in the page's list (of the top-level form drawing it, inside forms);
    // -1 when it is not on the page.
    int GetLevel() override;
    // Moves a top-level object to the index; nothing recorded, nobody notified.
    void InsertTo(int level) override;
    void MoveToTheTop(int record) override { restack(Top, record); }
    void MoveToTheBottom(int record) override { restack(Bottom, record); }
    void MoveForward(int record) override { restack(Forward, record); }
    void MoveBackward(int record) override { restack(Backward, record); }

    // The edits every kind makes alike, recorded when asked. The frame becomes the rectangle
    // (for a form: its window); the visible part becomes the rectangle, the object resized with
    // it (a shading's narrows its clip instead); the rectangle becomes the only clip; a move in
    // page units; a scale about the visible part's lower-left corner (a form's window).
    void SetFrame(_VTQ_RECT rect, int record) override;
    virtual void SetClipRect(_VTQ_RECT rect, int record);
    bool CutWithRect(_VTQ_RECT& rect, int record);
    bool Transform(float dx, float dy, int record);
    bool Scale(float sx, float sy, int record);

    // Puts back a clip that a crop replaced (undo of the crops); not recorded.
    void RestoreClip(std::shared_ptr<const VTQClipNode> clip);

protected:
    enum Move { Top, Bottom, Forward, Backward };
    virtual std::unique_ptr<VTQPDFEditCommand> levelCommand(int newLevel, int oldLevel) = 0;

    // After a change: record the command when asked and there is a history, then notify.
    template <class Command, class... Args>
    void recordCommand(int record, Args&&... args)
    {
        if (record && m_undo)
            m_undo->AddCommand(std::make_unique<Command>(std::forward<Args>(args)...));
        notify();
    }
    void notify();
    // A change of the object drops the page's cached drawing when the drawing holds it.
    void changed();

    VTQPDFEditObjectBlock* m_objectBlock;  // not owned
    VTQPDFEditUndo* m_undo;                // not owned

private:
    void restack(Move move, int record);
};
