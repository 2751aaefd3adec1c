// Underlines and strikethroughs over edited text, drawn as path areas of the edit page.
#include "edit/VTQPDFEditTextArea.h"

#include "edit/VTQPDFEditLineCommands.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditTextBlock.h"

#include <algorithm>
#include <cmath>

// Draws underlines and strikethroughs as thin path areas on the edit page and keeps a record of
// every area, so that lines can be taken off, split or drawn again. A character range is turned
// into caret numbers that run on through the sections, and UpdatePath cuts that span at line ends,
// making one area per text line. Removal takes off all lines of the kind and redraws what lies
// outside the range. Redrawing works from the caret numbers in index_pairs, because a new layout
// may break the text elsewhere. Kind 1 means underline; the strikethrough calls pass 2.
bool VTQPDFEditTextArea::UpdatePath(int32_t begin, int32_t end, int32_t kind)
{
    if (!m_block || !m_editPage)
        return true;
    int32_t base = 0;
    for (int32_t s = 0; s < m_block->CountSections(); ++s) {
        const VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
        for (int32_t l = 0; l < (int32_t)section.lines.size(); ++l) {
            const VTQPDFEditTextLine& line = section.lines[(size_t)l];
            if (line.first_char < 0 || line.last_char < line.first_char)
                continue;
            // Carets are numbered by the character before them: the line runs from the caret
            // before its first character to the one after its last.
            const int32_t from = std::max(begin, base + line.first_char - 1), to = std::min(end, base + line.last_char);
            // The span misses this line: for carets 2 to 5 and a line starting at caret 9, from is
            // 9 and to is 5.
            if (from >= to)
                continue;
            const VTQPDFEditCharPlace a(s, l, 0, from - base), b(s, l, 0, to - base);
            const VTQPDFEditCharItem first = CharItemFromBlock(a), last = CharItemFromBlock(b);
            const float thickness = last.font_size / 20;
            // An underline is centred in the descent, a strikethrough in the full character
            // height. With size 12, descent -3 and ascent 9 the thickness is 0.6, so the underline
            // starts 1.2 above the caret bottom and the strikethrough 5.7.
            const float band = kind == 1 ? std::fabs(first.descent) : std::fabs(first.descent) + first.ascent;
            const float bottom = first.caret_bottom.y + (band - thickness) * 0.5f;
            _VTQ_RECT rect {first.caret_bottom.x, bottom, last.caret_bottom.x, bottom + thickness};
            VTQPDFEditPathArea* area = m_editPage->CreateNewPathArea(rect, 0);
            if (!area)
                continue;
            _VTQPDFEditPathline record;
            record.char_range = VTQPDFEditCharRange(a, b);
            record.char_range.Normalize();
            record.index_pairs = {from, to};
            record.path_area = area;
            lines(kind).push_back(std::move(record));
        }
        base += (int32_t)section.chars.size();
    }
    return true;
}

// Leaves the records alone, so the caller decides whether to clear them. The index check skips
// areas that the page no longer holds.
void VTQPDFEditTextArea::removeLineAreas(const std::vector<_VTQPDFEditPathline>& list)
{
    if (!m_editPage)
        return;
    for (const _VTQPDFEditPathline& line : list)
        if (line.path_area && m_editPage->GetAreaIndex(line.path_area) >= 0)
            m_editPage->RemoveEditArea(line.path_area, false);
}

// Takes the list by value because it drops and sorts entries, and callers may still need theirs
// untouched.
void VTQPDFEditTextArea::redrawLines(std::vector<_VTQPDFEditPathline> list, int32_t kind)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const _VTQPDFEditPathline& l) { return l.index_pairs.size() < 2 || l.index_pairs[0] < -1; }),
               list.end());
    // The merge below compares with the last span alone, so it needs the spans in order of their
    // start.
    std::sort(list.begin(), list.end(),
              [](const _VTQPDFEditPathline& a, const _VTQPDFEditPathline& b) { return a.index_pairs[0] < b.index_pairs[0]; });
    std::vector<std::pair<int32_t, int32_t>> merged;
    for (const _VTQPDFEditPathline& line : list) {
        const int32_t from = line.index_pairs[0], to = line.index_pairs[1];
        if (from == -1 && to == -1)
            continue;
        // Spans that touch are joined too: 0 to 4 and 4 to 9 become 0 to 9, while 5 to 9 would
        // stay apart. This rejoins pieces cut at an old line end; max keeps a longer span from
        // being shortened by one inside it.
        if (!merged.empty() && from <= merged.back().second)
            merged.back().second = std::max(merged.back().second, to);
        else
            merged.emplace_back(from, to);
    }
    for (const auto& [from, to] : merged)
        UpdatePath(from, to, kind);
}

bool VTQPDFEditTextArea::addLine(const VTQPDFEditCharRange& range, bool recordIt, int32_t kind)
{
    const VTQPDFEditCharRange r = RefreshRange(range);
    const int32_t from = GetRealCharIndex(r.begin_pos), to = GetRealCharIndex(r.end_pos);
    if (r.begin_pos == r.end_pos || from >= to)
        return false;
    // Copied before UpdatePath appends to the same list, so the command holds the state before the
    // change.
    const std::vector<_VTQPDFEditPathline> before = lines(kind);
    UpdatePath(from, to, kind);
    if (record(recordIt)) {
        std::unique_ptr<VTQPDFEC_LineCommand> command;
        if (kind == 1)
            command = std::make_unique<VTQPDFEC_AddUnderline>(this, r);
        else
            command = std::make_unique<VTQPDFEC_AddStrikethrough>(this, r);
        command->SetTextStyleArray(before);
        m_undo->AddCommand(std::move(command));
    }
    return true;
}

bool VTQPDFEditTextArea::removeLine(const VTQPDFEditCharRange& range, bool recordIt, int32_t kind)
{
    // The copy is needed because the list is cleared below and then refilled by UpdatePath while
    // the old entries are still being read.
    const std::vector<_VTQPDFEditPathline> old = lines(kind);
    if (!m_editPage)
        return false;
    removeLineAreas(old);
    lines(kind).clear();
    const VTQPDFEditCharRange r = RefreshRange(range);
    const int32_t b = GetRealCharIndex(r.begin_pos), e = GetRealCharIndex(r.end_pos);
    // What lies outside the range is drawn again; what lies inside goes.
    for (const _VTQPDFEditPathline& line : old) {
        if (line.index_pairs.size() < 2)
            continue;
        const int32_t x = line.index_pairs[0], y = line.index_pairs[1];
        // Sharing one end caret is no overlap. Removing 4 to 6 from a line over 2 to 10 falls
        // through to the two tests below and leaves 2 to 4 and 6 to 10.
        if (e <= x || b >= y) {
            UpdatePath(x, y, kind);
            continue;
        }
        if (b > x)
            UpdatePath(x, b, kind);
        if (e < y)
            UpdatePath(e, y, kind);
    }
    if (record(recordIt)) {
        std::unique_ptr<VTQPDFEC_LineCommand> command;
        if (kind == 1)
            command = std::make_unique<VTQPDFEC_RemoveUnderline>(this, r);
        else
            command = std::make_unique<VTQPDFEC_RemoveStrikethrough>(this, r);
        command->SetTextStyleArray(old);
        m_undo->AddCommand(std::move(command));
    }
    return true;
}

bool VTQPDFEditTextArea::AddUnderline(const VTQPDFEditCharRange& range, bool, bool recordIt)
{
    return addLine(range, recordIt, 1);
}

bool VTQPDFEditTextArea::RemoveUnderline(const VTQPDFEditCharRange& range, bool, bool recordIt)
{
    return removeLine(range, recordIt, 1);
}

bool VTQPDFEditTextArea::AddStrikethrough(const VTQPDFEditCharRange& range, bool, bool recordIt)
{
    return addLine(range, recordIt, 2);
}

bool VTQPDFEditTextArea::RemoveStrikethrough(const VTQPDFEditCharRange& range, bool, bool recordIt)
{
    return removeLine(range, recordIt, 2);
}

// True when a line overlaps or merely touches the range, not when it covers all of it: a line over
// 3 to 7 counts for the range 7 to 9.
bool VTQPDFEditTextArea::IsStrikethrough(const VTQPDFEditCharRange& range) const
{
    const VTQPDFEditCharRange r = RefreshRange(range);
    const int32_t b = GetRealCharIndex(r.begin_pos), e = GetRealCharIndex(r.end_pos);
    for (const _VTQPDFEditPathline& line : m_markup.strikethroughs) {
        if (line.index_pairs.size() != 2)
            continue;
        const int32_t x = line.index_pairs[0], y = line.index_pairs[1];
        if (x <= e && (x >= b || y >= b))
            return true;
    }
    return false;
}

// Takes the areas off the page but keeps both record lists, whose caret numbers still say where
// the lines belong.
bool VTQPDFEditTextArea::RemoveAllPathMarkup()
{
    removeLineAreas(m_markup.underlines);
    removeLineAreas(m_markup.strikethroughs);
    return true;
}
