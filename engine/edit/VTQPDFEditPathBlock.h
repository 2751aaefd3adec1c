#pragma once

#include "edit/VTQPDFEditObjectBlock.h"

class VTQPathObject;

// A vector path of the page in content editing. Turns are counter-clockwise; colours are
// DeviceRGB components 0 to 255.
class VTQPDFEditPathBlock : public VTQPDFEditObjectBlock {
public:
    // The fill rules as the path area names them.
    enum FillType : int { kNoFill = 0, kEvenOdd = 1, kWinding = 2 };

    VTQPDFEditPathBlock(VTQPDFPage* page, VTQPathObject* object) : VTQPDFEditObjectBlock(page, object) {}

    int32_t GetType() const override { return kTypePath; }
    bool IsPath() const override { return true; }
    VTQPDFEditPathBlock* AsPathBlock() override { return this; }
    const VTQPDFEditPathBlock* AsPathBlock() const override { return this; }

    VTQPathObject* GetPathObject() const;
    bool Rotate(float degrees) { return turn(degrees, centre()); }
    bool SetPathTransparency(float opacity);
    float GetPathTransparency() const;
    bool SetPathFillTransparency(float opacity);
    float GetPathFillTransparency() const;
    void SetFillType(int type);
    int GetFillType() const;
    bool SetStrokeColor(int r, int g, int b);
    bool GetStrokeColor(int& r, int& g, int& b) const;
    bool SetFillColor(int r, int g, int b);
    bool GetFillColor(int& r, int& g, int& b) const;
    VTQPageObject* RemovePathObjectFromPage() { return RemoveObjectFromPage(); }
};

// Colours of page objects as the areas give and take them.
void VTQEditSetRGB(VTQColor& color, int r, int g, int b);
bool VTQEditGetRGB(const VTQColor& color, int& r, int& g, int& b);
