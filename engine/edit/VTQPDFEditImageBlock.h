#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "edit/VTQPDFEditObjectBlock.h"

#include <string>

class VTQImageObject;

// An image of the page in content editing. Turns are clockwise here (the area turns the other
// way); crops are clip steps and never touch the pixels.
class VTQPDFEditImageBlock : public VTQPDFEditObjectBlock {
public:
    VTQPDFEditImageBlock(VTQPDFPage* page, VTQImageObject* object);

    int32_t GetType() const override { return kTypeImage; }
    bool IsImage() const override { return true; }
    VTQPDFEditImageBlock* AsImageBlock() override { return this; }
    const VTQPDFEditImageBlock* AsImageBlock() const override { return this; }

    VTQImageObject* GetImageObject() const;
    // The image's unit square through its matrix.
    _VTQ_RECT GetRect() const override;
    bool Rotate(float degrees);
    bool SetImageTransparency(float opacity);
    float GetImageTransparency() const;
    bool IsInlineImage() const { return m_inline; }
    void SetInlineImage(bool value) { m_inline = value; }
    VTQPageObject* RemoveImageObjectFromPage() { return RemoveObjectFromPage(); }

    // Bitmaps of the image and PNG files of them.
    FPDF_BITMAP GetImage() const;
    FPDF_BITMAP GetThumbImage(float maxWidth, float maxHeight) const;
    FPDF_BITMAP GetOriginalImage() const;
    bool ExtractImage(const std::string& path) const;
    bool ExtractThumbImage(const std::string& path, float maxWidth, float maxHeight) const;
    bool ExtractOriginalImage(const std::string& path) const;

private:
    bool m_inline = false;
};
