#pragma once

#include "edit/VTQPDFEditMarkup.h"

#include <cstdint>
#include <memory>

class VTQPDFEditTextBlock;
class VTQPDFEditTextData;
class VTQPDFEditAreaTextInfo;

// A copied area, self-contained so that it survives later edits and can be pasted on any page
// of the document. Only text areas are edited here, so text is the one kind of record.
class VTQPDFEditAreaInfo {
public:
    virtual ~VTQPDFEditAreaInfo() = default;
    virtual bool IsTextAreaInfo() const { return false; }
    virtual bool IsImageAreaInfo() const { return false; }
    virtual bool IsPathAreaInfo() const { return false; }
    virtual bool IsShadingAreaInfo() const { return false; }
    virtual bool IsFormAreaInfo() const { return false; }
    virtual VTQPDFEditAreaTextInfo* AsTextAreaInfo() { return nullptr; }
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
