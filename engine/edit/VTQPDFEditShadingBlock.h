#pragma once

#include "edit/VTQPDFEditObjectBlock.h"

class VTQShadingObject;

// A shading painted with `sh`: it fills its clip, so its frame is what the clip leaves of the
// shading and a clip setter narrows the clip instead of resizing.
class VTQPDFEditShadingBlock : public VTQPDFEditObjectBlock {
public:
    VTQPDFEditShadingBlock(VTQPDFPage* page, VTQShadingObject* object) : VTQPDFEditObjectBlock(page, object) {}

    int32_t GetType() const override { return kTypeShading; }
    bool IsShading() const override { return true; }
    VTQPDFEditShadingBlock* AsShadingBlock() override { return this; }
    const VTQPDFEditShadingBlock* AsShadingBlock() const override { return this; }

    VTQShadingObject* GetShadingObject() const;
    bool Rotate(float degrees) { return turn(degrees, centre()); }
    // Cuts the visible part down to the rectangle; nothing moves.
    void SetClipRect(const _VTQ_RECT& rect);
    bool SetShadingTransparency(float opacity);
    float GetShadingTransparency() const;
    VTQPageObject* RemoveShadingObjectFromPage() { return RemoveObjectFromPage(); }
};
