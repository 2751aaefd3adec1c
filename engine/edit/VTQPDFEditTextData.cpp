/*
 * Keeps edit blocks in an ordered list of shared pointers beside the style sheet it owns. Lookups
 * by index give null past the end. Blocks are addressed by position, so inserting or removing one
 * shifts the index of those behind it.
 */
#include "edit/VTQPDFEditTextData.h"

#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextBlock.h"

VTQPDFEditTextData::VTQPDFEditTextData(std::unique_ptr<VTQPDFEditFontMap> fontMap)
    : m_sheet(std::make_unique<VTQPDFEditTextSheet>(std::move(fontMap)))
{
}

VTQPDFEditTextData::~VTQPDFEditTextData()
{
    // The sheet goes first, with its styles and the font map; then the blocks, the last first.
    m_sheet.reset();
    // Drops this list's reference only; a block held elsewhere lives on.
    while (!m_blocks.empty())
        m_blocks.pop_back();
}

void VTQPDFEditTextData::AppendBlock(std::shared_ptr<VTQPDFEditBlock> block)
{
    m_blocks.push_back(std::move(block));
}

void VTQPDFEditTextData::InsertBlock(std::shared_ptr<VTQPDFEditBlock> block, size_t index)
{
    // With two blocks, index 5 appends and the block lands at 2.
    if (index >= m_blocks.size())
        m_blocks.push_back(std::move(block));
    else
        m_blocks.insert(m_blocks.begin() + (std::ptrdiff_t)index, std::move(block));
}

void VTQPDFEditTextData::RemoveBlock(size_t index)
{
    if (index < m_blocks.size())
        m_blocks.erase(m_blocks.begin() + (std::ptrdiff_t)index);
}

VTQPDFEditBlock* VTQPDFEditTextData::GetBlock(size_t index) const
{
    return index < m_blocks.size() ? m_blocks[index].get() : nullptr;
}

VTQPDFEditTextBlock* VTQPDFEditTextData::GetTextBlock(size_t index) const
{
    VTQPDFEditBlock* block = GetBlock(index);
    // Null also for a block that is not text, so callers need one check.
    return block && block->IsText() ? block->AsTextBlock() : nullptr;
}

std::shared_ptr<VTQPDFEditBlock> VTQPDFEditTextData::GetTextBlockShared(size_t index) const
{
    // Does not ask IsText, so a block of another kind is returned too.
    return index < m_blocks.size() ? m_blocks[index] : nullptr;
}

int32_t VTQPDFEditTextData::BlockIndex(const VTQPDFEditBlock* block) const
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i].get() == block)
            return (int32_t)i;
    return -1;
}
