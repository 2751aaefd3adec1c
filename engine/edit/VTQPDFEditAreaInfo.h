#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "edit/VTQPDFEditMarkup.h"

#include <cstdint>
#include <memory>

class VTQPDFEditTextBlock;
class VTQPDFEditTextData;
class VTQPDFEditAreaTextInfo;
class VTQPDFEditAreaImageInfo;
class VTQPDFEditAreaObjectInfo;
class VTQPageObject;

// A copied area, self-contained so that it survives later edits and can be pasted on any page
// of the document. Form areas are not copied.
class VTQPDFEditAreaInfo {
public:
    virtual ~VTQPDFEditAreaInfo() = default;
    virtual bool IsTextAreaInfo() const { return false; }
    virtual bool IsImageAreaInfo() const { return false; }
    virtual bool IsPathAreaInfo() const { return false; }
    virtual bool IsShadingAreaInfo() const { return false; }
    virtual bool IsFormAreaInfo() const { return false; }
    virtual VTQPDFEditAreaTextInfo* AsTextAreaInfo() { return nullptr; }
    virtual VTQPDFEditAreaImageInfo* AsImageAreaInfo() { return nullptr; }
    virtual VTQPDFEditAreaObjectInfo* AsPathAreaInfo() { return nullptr; }
    virtual VTQPDFEditAreaObjectInfo* AsShadingAreaInfo() { return nullptr; }
    virtual VTQPDFEditAreaInfo* AsFormAreaInfo() { return nullptr; }
};
using vtqpdf_editarea_info_ = VTQPDFEditAreaInfo;

// The copy of a text area: its own text data (the fonts and styles of the page it came from, in
// their order, so that indexes keep their meaning), a deep copy of the block whose runs name no
// page object, the markup without path areas, and the source page's rotation.
class VTQPDFEditAreaTextInfo : public VTQPDFEditAreaInfo {
public:
    VTQPDFEditAreaTextInfo(std::unique_ptr<VTQPDFEditTextData> data, std::unique_ptr<VTQPDFEditTextBlock> block,
                           VTQPDFEditMarkup markup, int32_t pageRotation);
    ~VTQPDFEditAreaTextInfo() override;
    bool IsTextAreaInfo() const override { return true; }
    VTQPDFEditAreaTextInfo* AsTextAreaInfo() override { return this; }

    VTQPDFEditTextData* GetTextData() const { return m_data.get(); }
    VTQPDFEditTextBlock* GetTextBlock() const { return m_block.get(); }
    const VTQPDFEditMarkup& GetMarkup() const { return m_markup; }
    int32_t GetPageRotation() const { return m_pageRotation; }

private:
    // The block goes first, then the data with its fonts and styles.
    std::unique_ptr<VTQPDFEditTextData> m_data;
    std::unique_ptr<VTQPDFEditTextBlock> m_block;
    VTQPDFEditMarkup m_markup;
    int32_t m_pageRotation = 0;
};

// The copy of an image area: its picture as seen (owned), its visible rectangle and frame, and
// the source page's rotation.
class VTQPDFEditAreaImageInfo : public VTQPDFEditAreaInfo {
public:
    VTQPDFEditAreaImageInfo(FPDF_BITMAP image, _VTQ_RECT clip, _VTQ_RECT frame, int32_t pageRotation)
        : m_image(image), m_clip(clip), m_frame(frame), m_pageRotation(pageRotation)
    {
    }
    ~VTQPDFEditAreaImageInfo() override { VTQPDFBitmap_Destroy(m_image); }
    bool IsImageAreaInfo() const override { return true; }
    VTQPDFEditAreaImageInfo* AsImageAreaInfo() override { return this; }
    FPDF_BITMAP GetImage() const { return m_image; }
    _VTQ_RECT GetClipRect() const { return m_clip; }
    _VTQ_RECT GetFrame() const { return m_frame; }
    int32_t GetPageRotation() const { return m_pageRotation; }

private:
    FPDF_BITMAP m_image;  // owned
    _VTQ_RECT m_clip, m_frame;
    int32_t m_pageRotation;
};

// The copy of a path or shading area. It keeps a copy of the page object, not the live block:
// the record must stay valid when the area, its block or its object are gone.
class VTQPDFEditAreaObjectInfo : public VTQPDFEditAreaInfo {
public:
    VTQPDFEditAreaObjectInfo(std::unique_ptr<VTQPageObject> object, _VTQ_RECT clip, _VTQ_RECT frame, bool shading);
    ~VTQPDFEditAreaObjectInfo() override;
    bool IsPathAreaInfo() const override { return !m_shading; }
    bool IsShadingAreaInfo() const override { return m_shading; }
    VTQPDFEditAreaObjectInfo* AsPathAreaInfo() override { return m_shading ? nullptr : this; }
    VTQPDFEditAreaObjectInfo* AsShadingAreaInfo() override { return m_shading ? this : nullptr; }
    VTQPageObject* GetObject() const { return m_object.get(); }
    _VTQ_RECT GetClipRect() const { return m_clip; }
    _VTQ_RECT GetFrame() const { return m_frame; }

private:
    std::unique_ptr<VTQPageObject> m_object;
    _VTQ_RECT m_clip, m_frame;
    bool m_shading;
};
