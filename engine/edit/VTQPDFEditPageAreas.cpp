// Removing, putting back, copying, pasting and creating the areas of an edit page.
#include "edit/VTQPDFEditPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"
#include "edit/VTQEditUtf.h"
#include "edit/VTQPDFEditBlockCommands.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditObjectAreas.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <cmath>

namespace {

// Stroke width of imitated bold as a share of the font size: at 20 units, 20 * 0.0286 gives a
// stroke 0.572 wide.
constexpr float kSyntheticBoldWidth = 0.0286f;

// Takes the markup by value, so the live area keeps its links to the path areas drawing its lines.
// A copied area can outlast those path areas, and the pointers would then dangle.
VTQPDFEditMarkup withoutPathAreas(VTQPDFEditMarkup markup)
{
    for (auto& line : markup.underlines)
        line.path_area = nullptr;
    for (auto& line : markup.strikethroughs)
        line.path_area = nullptr;
    return markup;
}

}  // namespace

// Takes over the copied data and block. The page rotation, in quarter turns, is kept because
// PasteArea compares it with that of the page pasted onto.
VTQPDFEditAreaTextInfo::VTQPDFEditAreaTextInfo(std::unique_ptr<VTQPDFEditTextData> data,
                                               std::unique_ptr<VTQPDFEditTextBlock> block, VTQPDFEditMarkup markup,
                                               int32_t pageRotation)
    : m_data(std::move(data)), m_block(std::move(block)), m_markup(std::move(markup)), m_pageRotation(pageRotation)
{
}

// The block is released before the text data, whatever order the members are declared in.
VTQPDFEditAreaTextInfo::~VTQPDFEditAreaTextInfo()
{
    m_block.reset();
    m_data.reset();
}

// Resolves the area to its index and leaves the work to the index overload. An area that is not in
// this page's list changes nothing and sends no callback.
void VTQPDFEditPage::RemoveEditArea(VTQPDFEditArea* area, bool record)
{
    int index = GetAreaIndex(area);
    if (index < 0)
        return;
    // Sent while the area is still in the list; the index overload sends the callback again once
    // the removal is done.
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    RemoveEditArea(index, record);
}

// Removes the area's objects from the page and its block from the text data, and with `record`
// hands what undo needs to a command. An index out of range, or a text area whose block is not in
// the text data, stops it without any change or callback.
void VTQPDFEditPage::RemoveEditArea(int index, bool record)
{
    if (index < 0 || index >= (int)m_areas.size())
        return;
    VTQPDFEditArea* area = m_areas[(size_t)index].get();
    bool taken = false;
    if (area->IsTextArea()) {
        VTQPDFEditTextArea* text = area->AsTextArea();
        // Every check comes before anything changes: a removal that stops leaves the
        // annotations over the area as they were.
        int blockIndex = m_data ? m_data->BlockIndex(text->GetTextBlock()) : -1;
        if (blockIndex < 0)
            return;
        // Shared ownership matters here: the command recorded below holds the same block, so the
        // block outlives its removal from the text data and can be put back.
        std::shared_ptr<VTQPDFEditBlock> block = m_data->GetTextBlockShared((size_t)blockIndex);
        if (!block || !block->IsText())
            return;
        auto annotations = RemoveMarkup(&text->GetMarkup(), text, 0);
        VTQPDFEditPageObjectGenerator generator(m_page, m_data.get());
        generator.RemoveAllTextObject(*block->AsTextBlock());
        if (record && m_undo) {
            m_undo->AddCommand(std::make_unique<VTQPDFEC_RemoveTextBlock>(this, index, blockIndex, block,
                                                                          std::move(annotations), m_undo.get()));
            taken = true;
        }
        m_data->RemoveBlock((size_t)blockIndex);
    } else if (VTQObjectBlockOf(area)) {
        taken = removeObjectArea(index, record);
    }
    if (!taken)
        m_areas.erase(m_areas.begin() + index);
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    // The cached picture may still show the objects just removed, so it has to be built anew at
    // the next drawing.
    ResetRenderCache();
}

// Removes as RemoveEditArea does but records no command, since it serves steps of the history
// itself. With `erase` false the area stays in the list although its block has left the text data,
// so the caller must then deal with it, for instance through TakeEditArea.
void VTQPDFEditPage::RemoveEditAreaFromUndo(int index, bool erase)
{
    if (index < 0 || index >= (int)m_areas.size())
        return;
    VTQPDFEditArea* area = m_areas[(size_t)index].get();
    if (area->IsTextArea()) {
        VTQPDFEditTextArea* text = area->AsTextArea();
        int blockIndex = m_data ? m_data->BlockIndex(text->GetTextBlock()) : -1;
        std::shared_ptr<VTQPDFEditBlock> block = blockIndex >= 0 ? m_data->GetTextBlockShared((size_t)blockIndex) : nullptr;
        if (!block || !block->IsText())
            return;
        // The annotations returned are dropped, and the 0 keeps the removal of the line drawings
        // from recording commands of its own.
        RemoveMarkup(&text->GetMarkup(), text, 0);
        VTQPDFEditPageObjectGenerator generator(m_page, m_data.get());
        generator.RemoveAllTextObject(*block->AsTextBlock());
        m_data->RemoveBlock((size_t)blockIndex);
    } else if (VTQPDFEditObjectBlock* block = VTQObjectBlockOf(area)) {
        // The block keeps the object it takes off the page for whoever puts it back.
        const int blockIndex = m_data ? m_data->BlockIndex(block) : -1;
        if (blockIndex < 0)
            return;
        block->RemoveObjectFromPage();
        m_data->RemoveBlock((size_t)blockIndex);
    }
    if (erase)
        m_areas.erase(m_areas.begin() + index);
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
}

std::unique_ptr<VTQPDFEditArea> VTQPDFEditPage::TakeEditArea(int index)
{
    if (index < 0 || index >= (int)m_areas.size())
        return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy the area along with its
    // slot; after the move the erase removes just an empty pointer.
    std::unique_ptr<VTQPDFEditArea> area = std::move(m_areas[(size_t)index]);
    m_areas.erase(m_areas.begin() + index);
    return area;
}

// Both the block and the area are passed by value. On a refusal the area is therefore destroyed
// when the call ends, while the block merely loses one owner, so a caller cannot try again with
// the same area.
bool VTQPDFEditPage::InsertTextArea(int areaIndex, int blockIndex, std::shared_ptr<VTQPDFEditBlock> block,
                                    std::unique_ptr<VTQPDFEditArea> area)
{
    // Checked before anything goes in, so that area i keeps wrapping block i.
    if (!m_data || !block || !block->IsText() || !area || !area->IsTextArea() ||
        area->AsTextArea()->GetTextBlock() != block->AsTextBlock())
        return false;
    // A negative index has to become 0 before the cast, since -1 as size_t would be a huge
    // position.
    m_data->InsertBlock(std::move(block), (size_t)std::max(blockIndex, 0));
    // An index past either end is moved to that end: with three areas, 7 becomes 3 and appends,
    // and -1 becomes 0.
    areaIndex = std::clamp(areaIndex, 0, (int)m_areas.size());
    m_areas.insert(m_areas.begin() + areaIndex, std::move(area));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return true;
}

// Works in two passes: first it removes the path areas that draw underlines and strikethroughs,
// through RemoveEditArea, then it detaches the annotation records from the area's text. The result
// pairs an annotation object with its index on the page, for the caller to keep for undo or to
// drop. `recordLines` decides whether the path removals are recorded.
std::vector<std::pair<std::unique_ptr<VTQPDFAnnotation>, int>> VTQPDFEditPage::RemoveMarkup(VTQPDFEditMarkup* markup,
                                                                                            VTQPDFEditTextArea* area,
                                                                                            int recordLines)
{
    std::vector<std::pair<std::unique_ptr<VTQPDFAnnotation>, int>> result;
    if (!markup || !area)
        return result;
    // The path areas that draw the area's own lines go with it; their records stay, so that
    // the lines are drawn again when the area comes back.
    for (const auto* lines : {&markup->underlines, &markup->strikethroughs})
        for (const _VTQPDFEditPathline& line : *lines) {
            // Looked up afresh for each line, because a removal shifts the areas behind it. A path
            // area that has already gone is not found and is skipped.
            const int index = line.path_area ? GetAreaIndex(line.path_area) : -1;
            if (index < 0)
                continue;
            VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
            RemoveEditArea(index, recordLines != 0);
        }
    std::vector<int> indexes;
    for (const auto* list : {&markup->text_markups, &markup->redactions})
        for (const _VTQPDFEditAnnotMarkup& record : *list) {
            // -1 marks a record with no annotation on the page, so there is nothing to detach or
            // return.
            if (record.annot_index == -1)
                continue;
            indexes.push_back(record.annot_index);
            // The record in the list is only read here; the area is given a copy with its index
            // pairs set to -1.
            _VTQPDFEditAnnotMarkup without = record;
            without.index_pairs = {-1, -1};
            area->UpdateAnnotMarkup(without, true);
        }
    // Highest index first, so that taking one annotation out does not shift those still to come:
    // with 7, 4 and 2, removing 7 leaves 4 and 2 valid.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    for (int index : indexes)
        result.emplace_back(std::make_unique<VTQPDFAnnotation>(m_page, index), index);
    return result;
}

// Builds a copy with its own block, font map and styles, so that it can be pasted after the area
// has changed or gone. The caller owns the result and frees it with DestroyAreaInfo. Null when the
// area is not in this page's list, before BeginEdit has loaded the text data, or when the page is
// not valid.
VTQPDFEditAreaInfo* VTQPDFEditPage::CopyArea(VTQPDFEditArea* area)
{
    if (!area || GetAreaIndex(area) < 0 || !m_data || !m_page || !m_page->IsValid())
        return nullptr;
    if (!area->IsTextArea())
        return copyObjectArea(area);
    VTQPDFEditTextArea* text = area->AsTextArea();
    auto block = std::make_unique<VTQPDFEditTextBlock>(*text->GetTextBlock());
    // The copied runs still point at the page's own text objects, which belong to the original
    // area and may be changed or removed with it, so the links are cut.
    for (int32_t s = 0; s < block->CountSections(); ++s)
        for (VTQPDFEditTextLine& line : block->GetSeciont(s)->lines)
            for (VTQPDFEditTextRun& run : line.runs)
                run.text_object = nullptr;
    pdf_obj* resources = pdf_dict_get_inheritable(vtq::ctx(), m_page->GetPageDict(), PDF_NAME(Resources));
    auto map = std::make_unique<VTQPDFEditFontMap>(m_page->GetPDFDocument(), resources);
    VTQPDFEditFontMap* source = m_data->GetSheet()->GetFontMap();
    for (int32_t i = 0; source && i < source->CountFonts(); ++i)
        if (pdf_obj* dict = source->GetFontDict(i))
            map->AddFontData(dict, source->GetPDFFontAlias(i), (FX_Charset)0, false);
    auto data = std::make_unique<VTQPDFEditTextData>(std::move(map));
    // Added in index order, because the copied characters and runs name their styles by index and
    // PasteArea looks them up by that same number.
    for (int32_t i = 0; i < m_data->GetTextStyleCount(); ++i)
        data->AddTextStyle(m_data->GetTextStyle(i));
    return new VTQPDFEditAreaTextInfo(std::move(data), std::move(block), withoutPathAreas(text->GetMarkup()),
                                      m_page->GetRotation());
}

// Pastes text in stages: fonts are matched or added, styles are added with their new font indexes,
// the block is rebuilt with the new style indexes, and the area is then moved to the point and
// turned if needed. A text info is only read, so one copy can be pasted repeatedly and stays the
// caller's. Null when there is no info, no text block in it, or no font map to paste into.
VTQPDFEditArea* VTQPDFEditPage::PasteArea(VTQPDFEditAreaInfo* info, _VTQ_POINT point, int record, float margin)
{
    if (info && !info->IsTextAreaInfo())
        return pasteObjectArea(info, point, margin);
    VTQPDFEditAreaTextInfo* text = info ? info->AsTextAreaInfo() : nullptr;
    VTQPDFEditFontMap* target = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    if (!text || !target || !text->GetTextBlock())
        return nullptr;
    VTQPDFEditFontMap* source = text->GetTextData()->GetSheet()->GetFontMap();
    // Position i holds the object number of the target's font i, so a match in this list is
    // directly a font index.
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < target->CountFonts(); ++i)
        numbers.push_back(target->FontObjectNumber(i));
    std::vector<int32_t> fonts;
    for (int32_t i = 0; source && i < source->CountFonts(); ++i) {
        int32_t number = source->FontObjectNumber(i);
        // Fonts are matched by object number: if the target's numbers are 12 and 30, a source font
        // numbered 30 maps to index 1. A number of 0 or less identifies no object and is not
        // looked up, so that font goes on to be added.
        int found = number > 0 ? InFontNum(numbers, number) : -1;
        if (found < 0) {
            found = source->GetFontDict(i) ? target->AddFontData(source->GetFontDict(i), source->GetPDFFontAlias(i), (FX_Charset)0, false)
                                           : -1;
            numbers.push_back(number);
        }
        // One entry goes in per source font, even on failure, since the list is read by source
        // index; a font that could not be added falls back to the target's font 0.
        fonts.push_back(found < 0 ? 0 : found);
    }
    std::vector<int32_t> styles;
    const VTQPDFEditTextData* from = text->GetTextData();
    for (int32_t i = 0; i < from->GetTextStyleCount(); ++i) {
        VTQPDFEditTextStyle style = from->GetTextStyle(i);
        if (style.font_index >= 0 && style.font_index < (int32_t)fonts.size())
            style.font_index = fonts[(size_t)style.font_index];
        styles.push_back(m_data->AddTextStyle(style));
    }
    // Translates a style index of the copy into one of this page: if the copy's styles 0 and 1
    // were added as 4 and 5, a character with style 1 gets 5. An index outside the list, such as
    // -1, passes unchanged.
    auto mapStyle = [&](int32_t s) { return s >= 0 && s < (int32_t)styles.size() ? styles[(size_t)s] : s; };

    const VTQPDFEditTextBlock& copied = *text->GetTextBlock();
    auto block = std::make_shared<VTQPDFEditTextBlock>(m_data->GetSheet());
    for (int32_t s = 0; s < copied.CountSections(); ++s) {
        VTQPDFEditTextSection section = *copied.GetSeciont(s);
        for (VTQTextChar& ch : section.chars)
            ch.style_index = mapStyle(ch.style_index);
        for (VTQPDFEditTextLine& line : section.lines)
            for (VTQPDFEditTextRun& run : line.runs) {
                // The pasted runs have no objects on this page yet, and must not claim those of
                // another area.
                run.text_object = nullptr;
                run.style_index = mapStyle(run.style_index);
            }
        section.first_style = mapStyle(section.first_style);
        // The remapped indexes count in this page's sheet, so the section is given that sheet in
        // place of the one it was copied with.
        section.SetTextStyle(m_data->GetSheet());
        section.modified = true;
        block->AppendSection(std::move(section));
    }
    block->SetRotation(copied.GetRotation(), copied.GetRotationMatrix());
    block->SetContentRect(copied.GetContentRect(), true);
    block->SetFrame(copied.GetFrame(), false);
    // The text data shares ownership of the block from here on; the area below is given just a
    // plain pointer to it.
    m_data->AppendBlock(block);
    auto area = std::make_unique<VTQPDFEditTextArea>(this, m_page, m_data.get(), block.get(), m_undo.get());
    area->SetMarkup(text->GetMarkup());
    area->SetCallBack(m_callback);
    VTQPDFEditTextArea* pasted = area.get();
    m_areas.push_back(std::move(area));
    const int areaIndex = (int)m_areas.size() - 1;

    _VTQ_RECT frame = block->GetFrame();
    // The shift brings the frame's top left corner to the point, and the margin then widens all
    // four sides. A frame with left 100, bottom 600, right 300 and top 700, pasted at (50, 400)
    // with margin 5, shifts by -50 and -300 and becomes 45, 295, 255, 405.
    const float dx = point.x - frame.left, dy = point.y - frame.top;
    frame = {frame.left + dx - margin, frame.bottom + dy - margin, frame.right + dx + margin, frame.top + dy + margin};
    pasted->SetBlockFrame(frame, false, true);
    // Text copied from a page turned otherwise keeps its look to the reader. Not recorded: the
    // creation command below takes the pasted area away whole.
    const int turn = (m_page->GetRotation() - text->GetPageRotation()) * 90;
    if (turn % 360 != 0)
        pasted->RotateBy((int16_t)turn, false, {-1, -1});
    if (record && m_undo)
        m_undo->AddCommand(std::make_unique<VTQPDFEC_CreateTextBlock>(this, areaIndex, m_data->CountBlocks() - 1, block,
                                                                      text->GetMarkup(), m_undo.get()));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    ResetRenderCache();
    return pasted;
}

// Reads the whole text from the copied block, from its first place to its last, and needs no page.
// Gives an empty string for null and for a copy of an image, path or shading.
std::string VTQPDFEditPage::GetTextAreaContent(VTQPDFEditAreaInfo* info)
{
    VTQPDFEditAreaTextInfo* text = info ? info->AsTextAreaInfo() : nullptr;
    if (!text || !text->GetTextBlock())
        return {};
    VTQPDFEditCharRange range(text->GetTextBlock()->GetBeginCharPlace(), text->GetTextBlock()->GetEndCharPlace());
    range.Normalize();
    return VTQEditUtf::toUtf8(text->GetTextBlock()->GetTextByRange(range));
}

// Object copies give their clip rectangle as it is, while text gives its frame cut to the page's
// bounds. An empty rectangle comes back for null or when there is no page.
_VTQ_RECT VTQPDFEditPage::GetAreaRect(VTQPDFEditAreaInfo* info) const
{
    if (info && m_page && info->AsImageAreaInfo())
        return info->AsImageAreaInfo()->GetClipRect();
    VTQPDFEditAreaObjectInfo* object = info ? (info->AsPathAreaInfo() ? info->AsPathAreaInfo() : info->AsShadingAreaInfo()) : nullptr;
    if (object && m_page)
        return object->GetClipRect();
    VTQPDFEditAreaTextInfo* text = info ? info->AsTextAreaInfo() : nullptr;
    if (!text || !text->GetTextBlock() || !m_page)
        return {};
    _VTQ_RECT page = m_page->GetBounds(), frame = text->GetTextBlock()->GetFrame();
    // The left and bottom edges take the larger value, right and top the smaller: on a page 612
    // wide, a frame from -20 to 700 becomes 0 to 612. NaN is tested first because std::max and
    // std::min, with the value as first argument, would return it.
    auto pick = [](float value, float pageValue, bool larger) {
        if (std::isnan(value))
            return pageValue;
        return larger ? std::max(value, pageValue) : std::min(value, pageValue);
    };
    return {pick(frame.left, page.left, true), pick(frame.bottom, page.bottom, true), pick(frame.right, page.right, false),
            pick(frame.top, page.top, false)};
}

// Counterpart of CopyArea, which allocates with new; null does nothing.
void VTQPDFEditPage::DestroyAreaInfo(VTQPDFEditAreaInfo* info)
{
    delete info;
}

// Builds a block with one section holding no text yet, in the given style and frame, and wraps it
// in an area at the end of the list. Null, with no area made, before BeginEdit, without a font
// name, or when the font cannot be added.
VTQPDFEditTextArea* VTQPDFEditPage::CreateNewTextArea(_VTQ_RECT& rect, const char* fontName, float size, float red,
                                                      float green, float blue, float transparency, int bold, int italic,
                                                      VTQPDFEditTextSection::AlignType align, int record)
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    if (!map || !fontName)
        return nullptr;
    const int32_t font = map->AddFont(fontName);
    if (font < 0)
        return nullptr;
    VTQPDFEditTextStyle style;
    style.font_index = font;
    style.font_size = size;
    // The casts cut off fractions instead of rounding: 127.9 becomes 127, and 0.5 becomes 0.
    style.color_red = (int32_t)red, style.color_green = (int32_t)green, style.color_blue = (int32_t)blue;
    style.transparency = transparency;
    style.italic = italic != 0;
    style.bold = bold != 0;
    // When the font has no bold face of its own, glyphs are filled and also stroked (PDF text
    // render mode 2), which thickens them: at size 12 the stroke is 0.3432 wide. A font that is
    // already bold skips this, or it would be thickened twice.
    if (bold && !map->IsBoldFont(font)) {
        style.render_mode = 2;
        style.stroke_width = size * kSyntheticBoldWidth;
    }
    const int32_t styleIndex = m_data->AddTextStyle(style);
    VTQPDFEditTextSection section(m_data->GetSheet(), 0, styleIndex, rect);
    section.SetAlignType(align);
    auto block = std::make_shared<VTQPDFEditTextBlock>(m_data->GetSheet());
    block->AppendSection(std::move(section));
    block->SetFrame(rect, false);
    m_data->AppendBlock(block);
    auto area = std::make_unique<VTQPDFEditTextArea>(this, m_page, m_data.get(), block.get(), m_undo.get());
    area->SetCallBack(m_callback);
    VTQPDFEditTextArea* created = area.get();
    m_areas.push_back(std::move(area));
    if (record && m_undo)
        m_undo->AddCommand(std::make_unique<VTQPDFEC_CreateTextBlock>(this, (int)m_areas.size() - 1, m_data->CountBlocks() - 1,
                                                                      block, VTQPDFEditMarkup {}, m_undo.get()));
    VTQEditCallback::updateUI(m_callback, GetPageIndex(m_page));
    // With no characters in the area to take a style from, the requested one is set as its current
    // style.
    created->SetCurTextStyle(style, fontName);
    created->SetCurPlace(VTQPDFEditCharPlace(0, 0, 0, -1));
    return created;
}
