#pragma once

#include "edit/VTQPDFEditObjectBlock.h"

class VTQFormObject;

// A form XObject placement, edited as a whole: moved and turned with everything it draws, or
// given another window (its BBox) over content that stays in place. Turns are clockwise. A
// window change gives the placement a form of its own first when the form is drawn elsewhere.
class VTQPDFEditFormBlock : public VTQPDFEditObjectBlock {
public:
    VTQPDFEditFormBlock(VTQPDFPage* page, VTQFormObject* object) : VTQPDFEditObjectBlock(page, object) {}

    int32_t GetType() const override { return kTypeForm; }
    bool IsForm() const override { return true; }
    VTQPDFEditFormBlock* AsFormBlock() override { return this; }
    const VTQPDFEditFormBlock* AsFormBlock() const override { return this; }

    VTQFormObject* GetFormObject() const;
    // Folds the form's /Matrix into its content and its BBox, leaving the identity, so that the
    // window is given in the placement's own space. Done on the placement's own copy of the form,
    // made first, so other placements keep the form as it was; the window edits call it. False,
    // changing nothing, without a form or without the edit session's copies.
    bool UpdateBBox();
    // The form's window (its BBox) on the page.
    _VTQ_RECT GetRect() const override;
    bool SetFormRect(const _VTQ_RECT& rect);
    void SetFormClipRect(const _VTQ_RECT& rect);
    bool SetFrameRect(const _VTQ_RECT& rect) override { return SetFormRect(rect); }
    _VTQ_RECT SetVisibleRect(const _VTQ_RECT& rect) override
    {
        SetFormClipRect(rect);
        return GetClipRect();
    }
    bool ScaleBy(float sx, float sy) override { return ScaleForm(sx, sy, true); }
    bool Translate(float dx, float dy) { return Transform(dx, dy); }
    // Moves the window over the content.
    bool TranslateForm(float dx, float dy);
    // Resizes the window about its lower-left corner, clipping to it when `cut` is set.
    bool ScaleForm(float sx, float sy, bool cut);
    bool Rotate(float degrees);
    int GetObjectCount() const;
    VTQPageObject* RemoveFormObjectFromPage() { return RemoveObjectFromPage(); }

private:
    fz_matrix fullMatrix() const;
    bool setWindow(const fz_rect& pageRect);
};
