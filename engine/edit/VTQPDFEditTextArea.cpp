/*
 * Connects the editor's caret, selection and resizing to a text block made of sections, lines and
 * characters. A place names the character before the caret, with index -1 standing before the
 * first one; navigation asks the block for a new place and passes it to CharItemFromBlock, which
 * adds caret geometry and style. Hit tests build on the same places and return a range with its
 * quads. SetFrame goes through SetBlockFrame, which either shifts the existing text objects or
 * takes them off, lays the text out and generates new ones. Queries without a block return default
 * answers, or the page bounds for the frame.
 */
#include "edit/VTQPDFEditTextArea.h"

#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"
#include "edit/VTQEditUtf.h"
#include "edit/VTQPDFEditArrange.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditCharClass.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextCommands.h"
#include "edit/VTQPDFEditTextData.h"
#include "edit/VTQPDFEditUndo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The narrowest frame a text area takes.
constexpr float kMinFrameWidth = 5.623f;

// Characters a word scan passes over: no advance to speak of.
bool passedOver(const VTQTextChar& ch)
{
    // Spacing counts as well, so a character 5 wide with a spacing of -5 is passed over too.
    return ch.width + ch.char_space < 0.01f;
}

// A word ends at a space and at punctuation, but an apostrophe inside it ("don't") is its own.
bool wordChar(const VTQTextChar& ch)
{
    // Code points above 0x28FF break words as well, so an ideograph such as U+4E2D is selected on
    // its own.
    if (ch.char_code == -1 || ch.unicode == 0x20 || ch.unicode > 0x28FF)
        return false;
    const auto c = (uint16_t)ch.unicode;
    // 0x2019 is the typographic apostrophe; both forms are let through before the punctuation test
    // could reject them.
    return c == 0x27 || c == 0x2019 || !VTQPDFEditCharClass::IsPunctuation(c);
}

// Corners come in the order top left, top right, bottom left, bottom right; emptySelection builds
// its quad in the same order.
VTQEditQuad quadOf(const _VTQ_RECT& r, const VTQEditMatrix& m, _VTQ_POINT pivot)
{
    return {m.turn({r.left, r.top}, pivot), m.turn({r.right, r.top}, pivot), m.turn({r.left, r.bottom}, pivot),
            m.turn({r.right, r.bottom}, pivot)};
}

}  // namespace

// m_rotation is copied from the block here, so it has to be kept in step with the block when the
// text is turned later. A null block is accepted.
VTQPDFEditTextArea::VTQPDFEditTextArea(VTQPDFEditPage* editPage, VTQPDFPage* page, VTQPDFEditTextData* data,
                                       VTQPDFEditTextBlock* block, VTQPDFEditUndo* undo)
    : VTQPDFEditArea(editPage), m_page(page), m_data(data), m_block(block), m_undo(undo)
{
    if (m_block)
        m_rotation = m_block->GetRotation();
}

VTQPDFEditTextArea::~VTQPDFEditTextArea() = default;

int VTQPDFEditTextArea::pageIndex() const
{
    return GetPageIndex(m_page);
}

// Turns a place into a caret item: style, metrics, and a caret line from bottom to top. A default
// item comes back when there is no block, the section index is out of range, or the character
// found has a negative style index.
VTQPDFEditCharItem VTQPDFEditTextArea::CharItemFromBlock(const VTQPDFEditCharPlace& p) const
{
    VTQPDFEditCharItem item;
    if (!m_block || p.section_index < 0 || p.section_index >= m_block->CountSections())
        return item;
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
    VTQPDFEditTextSheet* sheet = m_data ? m_data->GetSheet() : m_block->GetSheet();
    if (section.chars.empty()) {
        // An empty paragraph: the caret stands where its first line would start.
        const _VTQ_RECT& block = m_block->GetFrame();
        float x = section.frame.left, top = section.frame.top;
        float ascent = sheet ? sheet->GetLineAscent(section.first_style) : 0;
        // In a block from 100 to 300, right alignment puts the caret at 299, one unit inside the
        // edge, and centring puts it at 200 if the section starts at 100.
        if (section.align_type == VTQPDFEditTextSection::AlignRight)
            x = block.right - 1.0f;
        else if (section.align_type == VTQPDFEditTextSection::AlignCenter)
            x = (x + block.right) * 0.5f;
        item.place = p;
        item.style_index = section.first_style;
        if (sheet && section.first_style >= 0 && section.first_style < sheet->GetTextStyleCount())
            item.font_size = sheet->GetTextStyle(section.first_style).font_size;
        // The top of the section is the top of the caret, and the baseline lies one ascent below:
        // top 700 with ascent 12 gives 688. Without a sheet the ascent is 0 and the caret has no
        // height.
        item.caret_bottom = {x, top - ascent};
        item.caret_top = {x, top};
        item.origin = {x, top - ascent};
        if (m_rotation != 0) {
            _VTQ_POINT pivot {block.left, block.bottom};
            item.caret_bottom = m_block->GetRotationMatrix().turn(item.caret_bottom, pivot);
            item.caret_top = m_block->GetRotationMatrix().turn(item.caret_top, pivot);
        }
        return item;
    }
    VTQTextChar ch = section.GetTextChar(p);
    if (ch.style_index < 0)
        return item;
    item.unicode = (int32_t)ch.unicode;
    item.width = ch.width;
    item.ascent = ch.ascent;
    item.descent = ch.descent;
    item.style_index = ch.style_index;
    item.origin = ch.origin;
    item.char_box = ch.char_box;
    item.place = p;
    const bool styled = sheet && ch.style_index < sheet->GetTextStyleCount();
    if (styled)
        item.font_size = sheet->GetTextStyle(ch.style_index).font_size;

    float x, y;
    // The caret stands after the character. If the next place is on the same line, that
    // character's origin is used, which takes in whatever gap the layout left: a character at 100,
    // 6 wide, with the next at 107 gives 107. At a line end there is no such neighbour, so width
    // and spacing are added to the origin instead; comparing `next` with `p` catches a step that
    // did not move.
    VTQPDFEditCharPlace next = m_block->GetNextCharPlace(p);
    if (next.section_index == p.section_index && next.line_index == p.line_index && next != p && next.char_index >= 0 &&
        next.char_index < (int32_t)section.chars.size()) {
        const VTQTextChar& after = section.chars[(size_t)next.char_index];
        x = after.origin.x, y = after.origin.y;
        if (p.char_index < 0)
            x = ch.origin.x, y = ch.origin.y;
    } else {
        x = ch.origin.x + ch.width + (styled ? sheet->GetVTQTextCharSpace(ch) : 0);
        y = ch.origin.y;
    }
    // Index -1 means before the first character, so the left edge replaces whatever either branch
    // computed.
    if (p.char_index < 0)
        x = ch.origin.x, y = ch.origin.y;
    // Descent is negative below the baseline and is added: baseline 100, descent -3 and ascent 9
    // give a caret from 97 to 109.
    item.caret_bottom = {x, y + ch.descent};
    item.caret_top = {x, y + ch.ascent};
    // A character without ascent and descent would give an invisible caret, so the metrics of the
    // section's first line stand in. The limit is 2 to the power -23, about 0.00000012.
    if (std::fabs(item.caret_top.y - item.caret_bottom.y) < 1.0f / (1 << 23) && !section.lines.empty()) {
        item.caret_top.y += section.lines.front().ascent;
        item.caret_bottom.y += section.lines.front().descent;
    }
    const bool rotated = section.rotation != 0;
    // Stretches the caret to the height of its line, so that a small character among larger ones
    // still gets a full caret: 97 to 109 in a line from 95 to 112 becomes 95 to 112. Turned
    // sections are left out, because their caret is turned below instead.
    if (p.line_index >= 0 && p.line_index < (int32_t)section.lines.size() && !rotated) {
        _VTQ_RECT frame = section.lines[(size_t)p.line_index].GetFrame();
        item.caret_bottom.y = std::min(item.caret_bottom.y, frame.bottom);
        item.caret_top.y = std::max(item.caret_top.y, frame.top);
    }
    if (rotated) {
        _VTQ_POINT pivot {section.frame.left, section.frame.bottom};
        item.caret_bottom = section.direction.turn(item.caret_bottom, pivot);
        item.caret_top = section.direction.turn(item.caret_top, pivot);
    }
    return item;
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetBeginCharPlace() const
{
    return m_block ? CharItemFromBlock(m_block->GetBeginCharPlace()) : VTQPDFEditCharItem {};
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetEndCharPlace() const
{
    return m_block ? CharItemFromBlock(m_block->GetEndCharPlace()) : VTQPDFEditCharItem {};
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetPrevCharPlace(const VTQPDFEditCharPlace& place) const
{
    return m_block ? CharItemFromBlock(m_block->GetPrevCharPlace(place)) : VTQPDFEditCharItem {};
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetNextCharPlace(const VTQPDFEditCharPlace& place) const
{
    return m_block ? CharItemFromBlock(m_block->GetNextCharPlace(place)) : VTQPDFEditCharItem {};
}

// The point handed to the block is the caret's own position, the right edge of the character or
// its left edge at index -1, so that the step up aims at the same column.
VTQPDFEditCharItem VTQPDFEditTextArea::GetUpCharPlace(const VTQPDFEditCharPlace& place) const
{
    if (!m_block)
        return {};
    VTQTextChar ch = m_block->GetTextChar(place);
    _VTQ_POINT point = place.char_index == -1 ? ch.origin : _VTQ_POINT {ch.origin.x + ch.width, ch.origin.y};
    return CharItemFromBlock(m_block->GetUpCharPlace(place, point));
}

// Aims from the caret position in the same way as GetUpCharPlace.
VTQPDFEditCharItem VTQPDFEditTextArea::GetDownCharPlace(const VTQPDFEditCharPlace& place) const
{
    if (!m_block)
        return {};
    VTQTextChar ch = m_block->GetTextChar(place);
    _VTQ_POINT point = place.char_index == -1 ? ch.origin : _VTQ_POINT {ch.origin.x + ch.width, ch.origin.y};
    return CharItemFromBlock(m_block->GetDownCharPlace(place, point));
}

VTQPDFEditCharPlace VTQPDFEditTextArea::UpdateCharPlace(const VTQPDFEditCharPlace& p) const
{
    if (!m_block)
        return p;
    if (p.section_index >= 0 && p.section_index < m_block->CountSections()) {
        const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
        if ((p.line_index != 0 && p.line_index >= (int32_t)section.lines.size()) || p.char_index >= (int32_t)section.chars.size())
            return m_block->GetEndCharPlace();
        return p;
    }
    return m_block->GetEndCharPlace();
}

// Finds the bound of the line or section around the place. If the place already is that bound, it
// takes one step and asks for the bound again from there, so a repeated request can move on to the
// neighbouring line or section.
VTQPDFEditCharItem VTQPDFEditTextArea::boundOrStep(const VTQPDFEditCharPlace& place, BlockStep bound, BlockStep step) const
{
    if (!m_block)
        return {};
    VTQPDFEditCharPlace p = UpdateCharPlace(place);
    VTQPDFEditCharPlace b = (m_block->*bound)(p);
    if (b == p)
        b = (m_block->*bound)((m_block->*step)(p));
    return CharItemFromBlock(b);
}

// A beginning is paired with the backward step and an end with the forward one; the other way
// round, the step would lead back into the same line.
VTQPDFEditCharItem VTQPDFEditTextArea::GetLineBeginCharPlace(const VTQPDFEditCharPlace& place) const
{
    return boundOrStep(place, &VTQPDFEditTextBlock::GetLineBeginCharPlace, &VTQPDFEditTextBlock::GetPrevCharPlace);
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetLineEndCharPlace(const VTQPDFEditCharPlace& place) const
{
    return boundOrStep(place, &VTQPDFEditTextBlock::GetLineEndCharPlace, &VTQPDFEditTextBlock::GetNextCharPlace);
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetSectionBeginCharPlace(const VTQPDFEditCharPlace& place) const
{
    return boundOrStep(place, &VTQPDFEditTextBlock::GetSectionBeginCharPlace, &VTQPDFEditTextBlock::GetPrevCharPlace);
}

VTQPDFEditCharItem VTQPDFEditTextArea::GetSectionEndCharPlace(const VTQPDFEditCharPlace& place) const
{
    return boundOrStep(place, &VTQPDFEditTextBlock::GetSectionEndCharPlace, &VTQPDFEditTextBlock::GetNextCharPlace);
}

// A negative index gives a default item, and one past the last section gives the beginning of the
// text.
VTQPDFEditCharItem VTQPDFEditTextArea::GetSectionBeginCharPlace(int32_t section) const
{
    if (!m_block || section < 0)
        return {};
    if (section >= m_block->CountSections())
        return GetBeginCharPlace();
    return CharItemFromBlock({section, 0, 0, -1});
}

// A negative index gives a default item, and one past the last section gives the end of the text.
VTQPDFEditCharItem VTQPDFEditTextArea::GetSectionEndCharPlace(int32_t section) const
{
    if (!m_block || section < 0)
        return {};
    if (section >= m_block->CountSections())
        return GetEndCharPlace();
    return GetSectionEndCharPlace(VTQPDFEditCharPlace(section, 0, 0, -1));
}

// Scans back on the current line to the nearest character that breaks a word and puts the caret
// behind it. In "ab cd" with the caret after d, at index 4, the space at 2 stops the scan and the
// result is index 2, just before c. From index 2 the result is 1, so a break next to the caret is
// stepped over instead of holding it in place.
VTQPDFEditCharItem VTQPDFEditTextArea::GetPreWordCharPlace(const VTQPDFEditCharPlace& place) const
{
    if (!m_block)
        return {};
    VTQPDFEditCharPlace p = UpdateCharPlace(place);
    if (m_block->CountSections() == 0)
        return CharItemFromBlock(p);
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
    if (section.lines.empty())
        return CharItemFromBlock(section.GetBeginCharPlace());
    // The section has lines at this point, so the upper limit of the clamp cannot fall below 0.
    const VTQPDFEditTextLine& line = section.lines[(size_t)std::clamp(p.line_index, 0, (int32_t)section.lines.size() - 1)];
    // At a line start: the end of the line before, or the paragraph's start itself.
    if (p.char_index < line.first_char)
        return CharItemFromBlock(p.line_index > 0 ? m_block->GetPrevCharPlace(p) : section.GetBeginCharPlace());
    // Holds if no break is found: the result is then the index before the line's first character.
    int32_t k = line.first_char - 1;
    for (int32_t c = p.char_index; c >= line.first_char; --c) {
        const VTQTextChar& ch = section.chars[(size_t)c];
        if (!passedOver(ch) && !wordChar(ch)) {
            k = c;
            break;
        }
    }
    VTQPDFEditCharPlace result(p.section_index, p.line_index, 0, std::min(p.char_index, k + 1) - 1);
    // The index may now lie before the first character of the line, so the block gets to settle
    // the place before it is used.
    m_block->UpdateCharPlace(result);
    return CharItemFromBlock(result);
}

// Steps forward once and then scans to the next break on that line, stopping in front of it. In
// "ab cd" the start leads to index 1, behind b; from there the step reaches the space at 2, and
// the maximum keeps the result at 2. Without that maximum the caret would fall back to 1 and
// stick.
VTQPDFEditCharItem VTQPDFEditTextArea::GetNextWordCharPlace(const VTQPDFEditCharPlace& place) const
{
    if (!m_block)
        return {};
    VTQPDFEditCharPlace p = m_block->GetNextCharPlace(UpdateCharPlace(place));
    if (m_block->CountSections() == 0)
        return CharItemFromBlock(p);
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
    if (section.lines.empty())
        return CharItemFromBlock(section.GetBeginCharPlace());
    const VTQPDFEditTextLine& line = section.lines[(size_t)std::clamp(p.line_index, 0, (int32_t)section.lines.size() - 1)];
    int32_t k = line.last_char + 1;
    for (int32_t c = std::max(p.char_index, line.first_char); c <= line.last_char; ++c) {
        const VTQTextChar& ch = section.chars[(size_t)c];
        if (!passedOver(ch) && !wordChar(ch)) {
            k = c;
            break;
        }
    }
    VTQPDFEditCharPlace result(p.section_index, p.line_index, 0, std::max(k - 1, p.char_index));
    m_block->UpdateCharPlace(result);
    return CharItemFromBlock(result);
}

int32_t VTQPDFEditTextArea::GetSectionCount() const
{
    return m_block ? m_block->CountSections() : 0;
}

// Counts characters alone; the breaks between sections add nothing, which GetRealCharIndex and
// CharPlaceFromIndex rely on as well.
int32_t VTQPDFEditTextArea::GetTotalCharSize() const
{
    int32_t total = 0;
    for (int32_t s = 0; m_block && s < m_block->CountSections(); ++s)
        total += (int32_t)m_block->GetSeciont(s)->chars.size();
    return total;
}

// Flattens a place into one index over the characters of the sections in order. With sections of 5
// and 4 characters, section 1 with character 2 gives 5 + 2 = 7. The beginning of the text and a
// section index of -1 both give -1, while the place before the first character of a later section
// gives the count before it, here 5.
int32_t VTQPDFEditTextArea::GetRealCharIndex(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || place.section_index == -1)
        return -1;
    VTQPDFEditCharPlace p = UpdateCharPlace(place);
    if (p.section_index < 0 || p.section_index >= m_block->CountSections())
        return -1;
    int32_t n = 0;
    for (int32_t s = 0; s < p.section_index; ++s)
        n += (int32_t)m_block->GetSeciont(s)->chars.size();
    if (p.char_index >= 0)
        return n + p.char_index;
    if (p.section_index == 0 && p.line_index == 0)
        return -1;
    if (p.line_index == 0)
        return n;
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
    // Reached at index -1 on a later line. First and last character are both inclusive, so a line
    // from 0 to 9 adds 10.
    for (int32_t l = 0; l < p.line_index && l < (int32_t)section.lines.size(); ++l)
        n += section.lines[(size_t)l].last_char - section.lines[(size_t)l].first_char + 1;
    return n;
}

// Reverse walk: each section's length is subtracted until the index falls inside one. With
// sections of 5 and 4 characters, 7 becomes character 2 of section 1. Indexes outside the text
// give the place before the very first character.
VTQPDFEditCharPlace VTQPDFEditTextArea::CharPlaceFromIndex(int32_t index) const
{
    if (!m_block || index < 0)
        return {0, 0, 0, -1};
    for (int32_t s = 0; s < m_block->CountSections(); ++s) {
        const VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
        int32_t count = (int32_t)section.chars.size();
        if (index < count) {
            VTQPDFEditCharPlace p(s, 0, 0, index);
            section.UpdateCharPlace(p);
            return p;
        }
        index -= count;
    }
    return {0, 0, 0, -1};
}

VTQPDFEditCharPlace VTQPDFEditTextArea::GetCharPlaceFromRealCharIndex(int32_t index) const
{
    if (!m_block || index < 0)
        return {0, 0, 0, -1};
    // With 9 characters, 8 and anything above it give the end. Larger numbers must be caught here,
    // since CharPlaceFromIndex would send them to the start of the text.
    if (index + 1 >= GetTotalCharSize())
        return m_block->GetEndCharPlace();
    return UpdateCharPlace(CharPlaceFromIndex(index));
}

void VTQPDFEditTextArea::SetCurPlace(const VTQPDFEditCharPlace& place)
{
    if (m_block)
        m_block->SetCurPlace(place);
}

void VTQPDFEditTextArea::SetCurPlace(_VTQ_POINT point)
{
    if (m_block)
        m_block->SetCurPlace(point);
}

VTQPDFEditTextStyle VTQPDFEditTextArea::GetTextStyle(int32_t index) const
{
    if (m_data && index >= 0 && index < m_data->GetTextStyleCount())
        return m_data->GetTextStyle(index);
    return {};
}

VTQPDFEditTextStyle VTQPDFEditTextArea::GetTextStyle(const VTQPDFEditCharPlace& place) const
{
    return m_block ? m_block->GetTextStyle(place).style : VTQPDFEditTextStyle {};
}

// Reports the area as seen on the page: the bounding box of the turned block, cut to the page
// bounds. Without a page the result is empty.
_VTQ_RECT VTQPDFEditTextArea::GetFrame()
{
    if (!m_page)
        return {};
    _VTQ_RECT page = m_page->GetBounds();
    if (!m_block)
        return page;
    _VTQ_RECT frame = m_block->GetFrame();
    if (m_block->GetRotation() != 0 && m_block->CountSections() > 0) {
        // Descent is negative, so this lowers the bottom edge: 100 with -3 gives 97. The pivot in
        // the next step is read from the block again because it must be the unchanged corner.
        frame.bottom += GetSectionEndCharPlace(VTQPDFEditCharPlace(0, 0, 0, -1)).descent;
        frame = m_block->GetRotationMatrix().turnBounds(frame, {m_block->GetFrame().left, m_block->GetFrame().bottom});
    }
    // std::max and std::min would return a NaN given as first argument, so such an edge takes the
    // page's value instead.
    auto larger = [](float v, float p) { return std::isnan(v) ? p : std::max(v, p); };
    auto smaller = [](float v, float p) { return std::isnan(v) ? p : std::min(v, p); };
    return {larger(frame.left, page.left), larger(frame.bottom, page.bottom), smaller(frame.right, page.right),
            smaller(frame.top, page.top)};
}

// A frame that is too narrow grows to the right while its left edge stays: 100 to 102 becomes 100
// to 105.623. An unchanged size is treated as a plain move.
void VTQPDFEditTextArea::SetFrame(_VTQ_RECT rect, int record)
{
    if (std::fabs(rect.right - rect.left) < kMinFrameWidth)
        rect.right = rect.left + kMinFrameWidth;
    SetBlockFrame(rect, record != 0, false);
}

// Takes `rect` in page view, as the bounding box of the turned text, and picks one of three ways:
// a plain move, an upright detour for quarter turns, or a new layout in the new width. `relayout`
// forces a layout even if the size is the same.
void VTQPDFEditTextArea::SetBlockFrame(_VTQ_RECT& rect, bool recordIt, bool relayout)
{
    if (!m_block || !m_page)
        return;
    const _VTQ_RECT block = m_block->GetFrame();
    _VTQ_RECT visible = block;
    if (m_block->GetRotation() != 0 && m_block->CountSections() > 0)
        visible = m_block->GetRotationMatrix().turnBounds(block, {block.left, block.bottom});
    const float ow = VTQEditRect::width(visible), oh = VTQEditRect::height(visible);
    // Differences below half a unit count as the same size: 200 against 200.4 is a move, 200
    // against 200.6 a resize.
    const bool sameSize = std::fabs(ow - VTQEditRect::width(rect)) < 0.5f && std::fabs(oh - VTQEditRect::height(rect)) < 0.5f;
    const bool moveOnly = sameSize && !relayout;
    const int16_t entry = m_rotation;
    if ((entry == 90 || entry == 270) && !moveOnly && m_block->CountSections() > 0) {
        // A quarter-turned area is resized upright: turned back, laid out in its new width, and
        // turned again about the middle of its new frame.
        _VTQ_RECT upright = rect;
        // The width across the lines keeps its old value, so the height of `rect` alone sets the
        // new line length: 50 wide and 200 high turns back to 200 wide and 50 high about the same
        // middle.
        upright.right = upright.left + ow;
        upright = VTQEditMatrix::rotation(-entry).turnBounds(upright, {upright.left + ow / 2, (upright.bottom + upright.top) / 2});
        // Recorded once for the whole detour; the nested SetBlockFrame gets false so that it adds
        // no command of its own.
        if (record(recordIt))
            m_undo->AddCommand(std::make_unique<VTQPDFEC_SetFrame>(this, visible, rect));
        RotateBy((int16_t)-entry, false, {-1, -1});
        SetBlockFrame(upright, false, relayout);
        // The layout may have changed the height, so the middle is taken from the block's frame as
        // it is now, not from `upright`.
        const _VTQ_RECT laid = m_block->GetFrame();
        RotateBy(entry, false, {(laid.left + laid.right) / 2, (laid.bottom + laid.top) / 2});
        VTQEditCallback::updateUI(m_callback, pageIndex());
        return;
    }
    bool allEmpty = true;
    for (int32_t s = 0; s < m_block->CountSections(); ++s)
        allEmpty = allEmpty && m_block->GetSeciont(s)->chars.empty();

    int position = -1;
    VTQPDFEditCharRange whole(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace());
    // Runs while the block still has its old frame and lines. The returned position goes to the
    // generator below; a plain move keeps its objects and needs none.
    if (!moveOnly)
        position = takeOff(whole);

    // For turned text the box seen on the page has to be converted to the block's own upright
    // frame. At the same size the frame is shifted by the offset of the lower left corners.
    // Otherwise it is scaled by the ratio of widths: with the visible box at 100, the block at
    // 120, `rect` at 200 and a ratio of 1.5, the left edge becomes 200 + 20 * 1.5 = 230. A zero
    // old width gives a ratio of 1.
    _VTQ_RECT frame = rect;
    if (m_block->GetRotation() != 0) {
        if (sameSize) {
            frame = block;
            float dx = rect.left - visible.left, dy = rect.bottom - visible.bottom;
            frame.left += dx, frame.right += dx, frame.bottom += dy, frame.top += dy;
        } else {
            float k = ow > 0 ? VTQEditRect::width(rect) / ow : 1;
            frame.left = rect.left + (block.left - visible.left) * k;
            frame.bottom = rect.bottom + (block.bottom - visible.bottom) * k;
            frame.right = frame.left + k * VTQEditRect::width(block);
            frame.top = frame.bottom + k * VTQEditRect::height(block);
        }
    }
    m_block->SetFrame(frame, true);
    // The command gets the boxes as seen on the page, the form in which `rect` came in, and not
    // the converted frame.
    if (record(recordIt))
        m_undo->AddCommand(std::make_unique<VTQPDFEC_SetFrame>(this, visible, rect));

    if (moveOnly) {
        VTQPDFEditPageObjectGenerator generator(m_page, m_data);
        generator.ResetTextPosition(*m_block);
    } else {
        // Sections without characters have no lines to break, so the layout is skipped if there is
        // nothing else; the generator still runs.
        if (!allEmpty) {
            VTQPDFEditArrange arrange(m_data, m_block);
            arrange.pageRight = m_page->GetBounds().right;
            arrange.pageMargin = 5.0f;
            arrange.fixedWidth = true;
            arrange.RearrangeAll();
            for (int32_t s = 0; s < m_block->CountSections(); ++s)
                m_block->GetSeciont(s)->modified = true;
        }
        VTQPDFEditPageObjectGenerator generator(m_page, m_data);
        generator.holder = m_holder;
        // Fetched again rather than reusing `whole`, whose line indexes date from before the
        // layout.
        VTQPDFEditCharRange all(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace());
        generator.CreateNewTextObject(*m_block, all, position);
    }
    VTQEditCallback::updateUI(m_callback, pageIndex());
    refreshMarkupInPlace();
}

VTQPDFEditCharItem VTQPDFEditTextArea::SelectCharItemAtPos(_VTQ_POINT point) const
{
    return m_block ? CharItemFromBlock(m_block->SelectCharPlaceAtPos(point)) : VTQPDFEditCharItem {};
}

namespace {

// A collapsed selection: begin and end are the same place, and the quad is a vertical stroke of
// zero width at the item's origin.
VTQPDFEditSelection emptySelection(const VTQPDFEditCharItem& item)
{
    VTQPDFEditSelection s;
    s.range = {item.place, item.place};
    s.quad = {_VTQ_POINT {item.origin.x, item.caret_top.y}, _VTQ_POINT {item.origin.x, item.caret_top.y},
              _VTQ_POINT {item.origin.x, item.caret_bottom.y}, _VTQ_POINT {item.origin.x, item.caret_bottom.y}};
    return s;
}

}  // namespace

// Shared first step of the word and line selections. True means that place, section and line are
// set; on false the caller returns `answer`, which is a collapsed selection for an empty text or
// paragraph and otherwise stays as passed in. The pointers lead into the block's own data and must
// not be kept across a layout.
bool VTQPDFEditTextArea::lineAtPos(_VTQ_POINT point, VTQPDFEditCharPlace& p, const VTQPDFEditTextSection*& section,
                                   const VTQPDFEditTextLine*& line, VTQPDFEditSelection& answer) const
{
    if (!m_block)
        return false;
    if (m_block->IsEmpty()) {
        answer = emptySelection(GetBeginCharPlace());
        return false;
    }
    p = m_block->SelectCharPlaceAtPos(point);
    if (p.section_index < 0 || p.section_index >= m_block->CountSections())
        return false;
    section = m_block->GetSeciont(p.section_index);
    if (section->lines.empty()) {
        answer = emptySelection(CharItemFromBlock(section->GetBeginCharPlace()));
        return false;
    }
    line = &section->lines[(size_t)std::clamp(p.line_index, 0, (int32_t)section->lines.size() - 1)];
    return true;
}

// Scans from the hit character both ways to the nearest breaks. In "ab cd" a hit on c, index 3,
// finds the space at 2 on the left and none on the right, so characters 3 to 4 are selected. The
// range then begins at place 2, because a place names the character before it.
VTQPDFEditSelection VTQPDFEditTextArea::GetSelectionForWordAtPos(_VTQ_POINT point) const
{
    VTQPDFEditSelection selection;
    VTQPDFEditCharPlace p;
    const VTQPDFEditTextSection* sectionAt = nullptr;
    const VTQPDFEditTextLine* lineAt = nullptr;
    if (!lineAtPos(point, p, sectionAt, lineAt, selection))
        return selection;
    const VTQPDFEditTextSection& section = *sectionAt;
    const VTQPDFEditTextLine& line = *lineAt;
    // At a line start both scans begin at the line's first character.
    int32_t c = std::max(p.char_index, line.first_char);
    float ascent = 0, descent = 0;
    // The height covers the characters scanned, including the breaks that end the scans. Descents
    // are negative, hence the minimum.
    auto measure = [&](const VTQTextChar& ch) {
        ascent = std::max(ascent, ch.ascent);
        descent = std::min(descent, ch.descent);
    };
    int32_t k1 = line.first_char - 1, k2 = line.last_char + 1;
    for (int32_t i = c; i >= line.first_char; --i) {
        const VTQTextChar& ch = section.chars[(size_t)i];
        if (passedOver(ch))
            continue;
        measure(ch);
        if (!wordChar(ch)) {
            k1 = i;
            break;
        }
    }
    for (int32_t i = c; i <= line.last_char; ++i) {
        const VTQTextChar& ch = section.chars[(size_t)i];
        if (passedOver(ch))
            continue;
        measure(ch);
        if (!wordChar(ch)) {
            k2 = i;
            break;
        }
    }
    // If the hit character is a break itself, both scans stop on it at once; the limits with `c`
    // then select just that character.
    int32_t w1 = std::min(k1 + 1, c), w2 = std::max(k2 - 1, c);
    VTQPDFEditCharPlace begin(p.section_index, p.line_index, 0, w1 - 1), end(p.section_index, p.line_index, 0, w2);
    // The word opens the line, so its begin is the end place of the line before, or index -1 in
    // the first line.
    if (w1 - 1 < line.first_char)
        begin = p.line_index > 0 ? section.lines[(size_t)p.line_index - 1].GetEndCharPlace()
                                 : VTQPDFEditCharPlace(p.section_index, 0, 0, -1);
    else
        m_block->UpdateCharPlace(begin);
    m_block->UpdateCharPlace(end);
    selection.range = {begin, end};
    const VTQTextChar& first = section.chars[(size_t)w1];
    const VTQTextChar& last = section.chars[(size_t)w2];
    _VTQ_POINT o1 = first.origin, o2 = last.origin;
    // Origins of turned text are stored turned. They are brought back upright about the line's
    // origin so that a plain box can be measured, and quadOf turns that box again.
    if (m_rotation != 0) {
        o1 = line.matrix.turnBack(o1, line.origin);
        o2 = line.matrix.turnBack(o2, line.origin);
    }
    _VTQ_RECT box {o1.x, o1.y + descent, o2.x + last.width, o1.y + ascent};
    selection.quad = m_rotation != 0 ? quadOf(box, line.matrix, line.origin) : quadOf(box, {}, {});
    return selection;
}

VTQPDFEditSelection VTQPDFEditTextArea::GetSelectionForLineAtPos(_VTQ_POINT point) const
{
    VTQPDFEditSelection selection;
    VTQPDFEditCharPlace p;
    const VTQPDFEditTextSection* sectionAt = nullptr;
    const VTQPDFEditTextLine* lineAt = nullptr;
    if (!lineAtPos(point, p, sectionAt, lineAt, selection))
        return selection;
    const VTQPDFEditTextLine& line = *lineAt;
    selection.quad = quadOf(line.GetFrame(), m_block->GetRotationMatrix(), line.origin);
    selection.range = {line.GetBeginCharPlace(), line.GetEndCharPlace()};
    return selection;
}

// Does its own hit test instead of using lineAtPos, since it needs no line: an empty paragraph
// within a text that is not empty still answers with its frame.
VTQPDFEditSelection VTQPDFEditTextArea::GetSelectionForSectionAtPos(_VTQ_POINT point) const
{
    VTQPDFEditSelection selection;
    if (!m_block || m_block->IsEmpty())
        return selection;
    VTQPDFEditCharPlace p = m_block->SelectCharPlaceAtPos(point);
    if (p.section_index < 0 || p.section_index >= m_block->CountSections())
        return selection;
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
    selection.quad = quadOf(section.frame, m_block->GetRotationMatrix(), {section.frame.left, section.frame.bottom});
    selection.range = {section.GetBeginCharPlace(), section.GetEndCharPlace()};
    return selection;
}

// Gives one quad for each line the range touches, with the first and last line trimmed to the
// range. Equal ends, or a begin in a later section than the end, give no quads.
std::vector<VTQEditQuad> VTQPDFEditTextArea::GetLineFramesForRange(const VTQPDFEditCharRange& range) const
{
    std::vector<VTQEditQuad> quads;
    const VTQPDFEditCharPlace& b = range.begin_pos;
    const VTQPDFEditCharPlace& e = range.end_pos;
    if (!m_block || b == e || b.section_index > e.section_index)
        return quads;
    for (int32_t s = std::max(b.section_index, 0); s <= e.section_index && s < m_block->CountSections(); ++s) {
        const VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
        if (section.lines.empty())
            continue;
        const VTQPDFEditCharPlace sb = section.GetBeginCharPlace(), se = section.GetEndCharPlace();
        // In a section after the one where the range begins, `b` lies before the section's begin,
        // so its lines count from 0; likewise a section before the end runs to its last line.
        const bool startsHere = b >= sb, endsHere = e <= se;
        int32_t firstLine = startsHere ? b.line_index : 0;
        int32_t lastLine = endsHere ? e.line_index : (int32_t)section.lines.size() - 1;
        for (int32_t l = std::max(firstLine, 0); l <= lastLine && l < (int32_t)section.lines.size(); ++l) {
            const VTQPDFEditTextLine& line = section.lines[(size_t)l];
            _VTQ_RECT box = line.GetFrame();
            const bool rotated = section.rotation != 0;
            auto unrotated = [&](_VTQ_POINT p) { return rotated ? line.matrix.turnBack(p, line.origin) : p; };
            if (startsHere && l == b.line_index) {
                // The begin place names the character before the selection, so the box starts at
                // the next one. If that is no longer on this line, the range begins at the line's
                // end and the box shrinks to zero width.
                VTQPDFEditCharPlace next = m_block->GetNextCharPlace(b);
                if (next.section_index == s && next.line_index == l && next != b && next.char_index >= 0 &&
                    next.char_index < (int32_t)section.chars.size())
                    box.left = unrotated(section.chars[(size_t)next.char_index].origin).x;
                else
                    box.left = box.right;
            }
            if (endsHere && l == e.line_index) {
                // The range ends before the first character, so nothing on this line is selected.
                if (e.char_index == -1)
                    continue;
                if (e.char_index >= 0 && e.char_index < (int32_t)section.chars.size()) {
                    const VTQTextChar& ch = section.chars[(size_t)e.char_index];
                    // The spacing belongs to the selected character, so the box reaches to where
                    // the next one would start.
                    box.right = unrotated(ch.origin).x + ch.width + ch.char_space;
                }
            }
            quads.push_back(rotated ? quadOf(box, line.matrix, line.origin) : quadOf(box, {}, {}));
        }
        if (endsHere)
            break;
    }
    return quads;
}

// The block's text is converted to UTF-8 here; without a block the string is empty.
std::string VTQPDFEditTextArea::GetTextByRange(const VTQPDFEditCharRange& range) const
{
    return m_block ? VTQEditUtf::toUtf8(m_block->GetTextByRange(range)) : std::string();
}
