#pragma once

#include "edit/VTQPDFEditTextSheet.h"

#include <cstdint>
#include <memory>
#include <vector>

class VTQPDFEditBlock;
class VTQPDFEditFontMap;
class VTQPDFEditTextBlock;

// The editable content of one page while it is edited: its blocks in editing order and its
// style sheet. A block lives while any shared pointer to it does (undo commands keep some).
class VTQPDFEditTextData {
public:
    explicit VTQPDFEditTextData(std::unique_ptr<VTQPDFEditFontMap> fontMap);
    ~VTQPDFEditTextData();
    VTQPDFEditTextData(const VTQPDFEditTextData&) = delete;
    VTQPDFEditTextData& operator=(const VTQPDFEditTextData&) = delete;

    void AppendBlock(std::shared_ptr<VTQPDFEditBlock> block);
    // Before the block at the index; at or past the end appends.
    void InsertBlock(std::shared_ptr<VTQPDFEditBlock> block, size_t index);
    void RemoveBlock(size_t index);
    int32_t CountBlocks() const { return (int32_t)m_blocks.size(); }
    VTQPDFEditBlock* GetBlock(size_t index) const;
    VTQPDFEditTextBlock* GetTextBlock(size_t index) const;
    std::shared_ptr<VTQPDFEditBlock> GetTextBlockShared(size_t index) const;
    int32_t BlockIndex(const VTQPDFEditBlock* block) const;

    VTQPDFEditTextSheet* GetSheet() const { return m_sheet.get(); }
    int32_t AddTextStyle(const VTQPDFEditTextStyle& style) { return m_sheet->AddTextStyle(style); }
    const VTQPDFEditTextStyle& GetTextStyle(int32_t index) const { return m_sheet->GetTextStyle(index); }
    int32_t GetTextStyleCount() const { return m_sheet->GetTextStyleCount(); }
    float GetVTQTextCharAscent(const VTQTextChar& ch) const { return m_sheet->GetVTQTextCharAscent(ch); }
    float GetVTQTextCharDescent(const VTQTextChar& ch) const { return m_sheet->GetVTQTextCharDescent(ch); }
    float GetVTQTextCharWidth(const VTQTextChar& ch) const { return m_sheet->GetVTQTextCharWidth(ch); }
    float GetVTQTextCharSpace(const VTQTextChar& ch) const { return m_sheet->GetVTQTextCharSpace(ch); }
    float GetVTQTextCharWordSpace(const VTQTextChar& ch) const { return m_sheet->GetVTQTextCharWordSpace(ch); }

private:
    std::vector<std::shared_ptr<VTQPDFEditBlock>> m_blocks;
    std::unique_ptr<VTQPDFEditTextSheet> m_sheet;
};
