/*
 * Keeps a block of editable text as an ordered list of sections, one per paragraph, and does caret
 * movement, hit testing, style lookup, insertion and deletion across them. A caret place names a
 * section, a line and a character; the block settles which section is meant and hands the work
 * inside it to that section. Typed text passes through insertChar, which applies the pending
 * style, and then doInsertChar, which finds a font and builds the character. The pending style
 * (m_curPlace, m_curTextStyle, m_curFontName) is shared state that counts only for an insertion at
 * exactly m_curPlace. Sections store their own index, so it has to be renewed whenever the list
 * changes.
 */
#include "edit/VTQPDFEditTextBlock.h"

#include "core/page/VTQTextFold.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Slack for rounding in SearchCharPlace: a point lying on a section's edge still counts as inside
// it.
constexpr float kHitTolerance = 0.0001f;
// Starting value for the nearest-section search in SelectCharPlaceAtPos, so a section this far off
// or farther is not picked.
constexpr float kFarAway = 5000.0f;
// Stroke width as a share of the font size for bold text in a font that is not bold: at size 10
// the stroke is 0.286 wide.
constexpr double kSyntheticBoldWidth = 0.0286;

bool isLineHead(const VTQPDFEditCharPlace& p)
{
    return p.char_index < 0 && p.line_index > 0;
}

}  // namespace

VTQPDFEditTextBlock::VTQPDFEditTextBlock(VTQPDFEditTextSheet* sheet) : m_sheet(sheet) {}

VTQPDFEditTextBlock::~VTQPDFEditTextBlock() = default;

// Whatever sheet and index the section came with are overwritten, so a section taken from
// elsewhere fits this block.
void VTQPDFEditTextBlock::AppendSection(VTQPDFEditTextSection section)
{
    section.sheet = m_sheet;
    section.section_index = (int32_t)m_sections.size();
    section.ResetLinePlace();
    m_sections.push_back(std::move(section));
}

void VTQPDFEditTextBlock::ReplaceSectionsFrom(int32_t first, std::vector<VTQPDFEditTextSection> sections)
{
    // The clamp makes 0 replace the whole block and a value past the end append. With three
    // sections and first = 1, section 0 stays and the new ones follow it.
    first = std::clamp(first, 0, (int32_t)m_sections.size());
    m_sections.erase(m_sections.begin() + first, m_sections.end());
    for (VTQPDFEditTextSection& section : sections) {
        section.sheet = m_sheet;
        m_sections.push_back(std::move(section));
    }
    renumber();
}

// Has to follow every insertion into or removal from the middle of the list, since the sections
// behind the change have shifted.
void VTQPDFEditTextBlock::renumber()
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        m_sections[i].section_index = (int32_t)i;
        m_sections[i].ResetLinePlace();
    }
}

int32_t VTQPDFEditTextBlock::CountLines() const
{
    // Counts the lines the sections hold at the moment; a section without lines adds nothing.
    int32_t n = 0;
    for (const VTQPDFEditTextSection& s : m_sections)
        n += (int32_t)s.lines.size();
    return n;
}

bool VTQPDFEditTextBlock::IsEmpty() const
{
    // One section without characters is still empty, but two such sections are not, as there is a
    // paragraph break between them.
    return m_sections.empty() || (m_sections.size() == 1 && m_sections[0].chars.empty());
}

bool VTQPDFEditTextBlock::IsLineBlock() const
{
    // Fewer than two lines is the test, so a single section that has no lines yet also passes.
    return m_sections.empty() || (m_sections.size() == 1 && m_sections[0].lines.size() < 2);
}

VTQTextChar VTQPDFEditTextBlock::GetTextChar(const VTQPDFEditCharPlace& place) const
{
    VTQPDFEditCharPlace p = place;
    // A section index out of range snaps to the nearer end of the block. With no sections even
    // that place is invalid, and the result carries style_index -1, which AdjustTextStyle takes as
    // no style found here.
    if (p.section_index < 0)
        p = GetBeginCharPlace();
    else if (p.section_index >= (int32_t)m_sections.size())
        p = GetEndCharPlace();
    if (!validSection(p.section_index)) {
        VTQTextChar empty;
        empty.style_index = -1;
        return empty;
    }
    return m_sections[(size_t)p.section_index].GetTextChar(p);
}

// Moves either end of the range off a wrapped line's head to the place before it, so that the
// sections compare real character indexes.
VTQPDFEditCharRange VTQPDFEditTextBlock::offLineStarts(VTQPDFEditCharRange range) const
{
    if (isLineHead(range.begin_pos))
        range.begin_pos = GetPrevCharPlace(range.begin_pos);
    if (isLineHead(range.end_pos))
        range.end_pos = GetPrevCharPlace(range.end_pos);
    return range;
}

std::u16string VTQPDFEditTextBlock::GetTextByRange(const VTQPDFEditCharRange& r) const
{
    VTQPDFEditCharRange range = offLineStarts(r);
    std::u16string text;
    // With no sections this is -1, the loop does not run and the text is empty. A range from
    // section 0 to section 2 gets two breaks.
    int32_t last = (int32_t)m_sections.size() - 1;
    // A paragraph break belongs to the text only when the range goes on past it: a range that
    // ends inside a paragraph, or at its last character, ends there.
    const int32_t end = std::min(range.end_pos.section_index, last);
    for (int32_t s = std::max(range.begin_pos.section_index, 0); s <= end; ++s) {
        text += m_sections[(size_t)s].GetTextByRange(range);
        if (s < end)
            text += u"\r\n";
    }
    return text;
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::GetEndCharPlace() const
{
    return m_sections.empty() ? GetBeginCharPlace() : m_sections.back().GetEndCharPlace();
}

// Steps back over a paragraph boundary to the end of the section before. At the start of the block
// it returns the begin place again, so a caller can tell from an unchanged place that the walk is
// over.
VTQPDFEditCharPlace VTQPDFEditTextBlock::GetPrevCharPlace(const VTQPDFEditCharPlace& p) const
{
    if (p.section_index < 0)
        return GetBeginCharPlace();
    if (p.section_index >= (int32_t)m_sections.size())
        return GetEndCharPlace();
    const VTQPDFEditTextSection& section = m_sections[(size_t)p.section_index];
    if (p <= section.GetBeginCharPlace())
        return p.section_index > 0 ? m_sections[(size_t)p.section_index - 1].GetEndCharPlace() : GetBeginCharPlace();
    return section.GetPrevCharPlace(p);
}

// The mirror of GetPrevCharPlace: from a section's end it goes to the next section's begin, and at
// the end of the block it stays there.
VTQPDFEditCharPlace VTQPDFEditTextBlock::GetNextCharPlace(const VTQPDFEditCharPlace& p) const
{
    if (p.section_index < 0)
        return GetBeginCharPlace();
    if (p.section_index >= (int32_t)m_sections.size())
        return GetEndCharPlace();
    const VTQPDFEditTextSection& section = m_sections[(size_t)p.section_index];
    if (p >= section.GetEndCharPlace())
        return p.section_index + 1 < (int32_t)m_sections.size() ? m_sections[(size_t)p.section_index + 1].GetBeginCharPlace()
                                                                : GetEndCharPlace();
    return section.GetNextCharPlace(p);
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::GetUpCharPlace(const VTQPDFEditCharPlace& p, _VTQ_POINT point) const
{
    if (!validSection(p.section_index))
        return GetBeginCharPlace();
    int32_t s = p.section_index, l = p.line_index - 1;
    if (l < 0) {
        if (s == 0)
            return GetBeginCharPlace();
        --s;
        l = (int32_t)m_sections[(size_t)s].lines.size() - 1;
    }
    const VTQPDFEditTextSection& section = m_sections[(size_t)s];
    // The section above has no lines to search, so its begin place stands for it.
    if (l < 0)
        return section.GetBeginCharPlace();
    VTQPDFEditCharPlace found = section.SearchCharPlace(point, l);
    // The search is made inside one section and line, so both are written into the result here.
    found.section_index = s;
    found.line_index = l;
    return found;
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::GetDownCharPlace(const VTQPDFEditCharPlace& p, _VTQ_POINT point) const
{
    if (!validSection(p.section_index))
        return GetBeginCharPlace();
    int32_t s = p.section_index, l = p.line_index + 1;
    if (l >= (int32_t)m_sections[(size_t)s].lines.size()) {
        if (s + 1 >= (int32_t)m_sections.size())
            return GetEndCharPlace();
        ++s;
        l = 0;
    }
    const VTQPDFEditTextSection& section = m_sections[(size_t)s];
    if (section.lines.empty())
        return section.GetBeginCharPlace();
    VTQPDFEditCharPlace found = section.SearchCharPlace(point, l);
    found.section_index = s;
    found.line_index = l;
    return found;
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::GetLineBeginCharPlace(const VTQPDFEditCharPlace& p) const
{
    // The result is a line head for any line but the first, so it needs AdjustLineHeader or
    // UpdateCharPlace before its char_index is used for editing.
    return {p.section_index, p.line_index, 0, -1};
}

// A line's end is the place after its last character, on the line itself: the place after it
// starts the next line, or the next paragraph, where typed text would land past the line break.
VTQPDFEditCharPlace VTQPDFEditTextBlock::GetLineEndCharPlace(const VTQPDFEditCharPlace& p) const
{
    // The section index is used unchecked, so the caller must pass a place in an existing section.
    // A line index out of range falls back to the paragraph's end.
    const VTQPDFEditTextSection& section = m_sections[(size_t)p.section_index];
    if (p.line_index < 0 || p.line_index >= (int32_t)section.lines.size())
        return section.GetEndCharPlace();
    return section.lines[(size_t)p.line_index].GetEndCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::GetSectionBeginCharPlace(const VTQPDFEditCharPlace& p) const
{
    return {p.section_index, 0, 0, -1};
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::GetSectionEndCharPlace(const VTQPDFEditCharPlace& p) const
{
    return m_sections[(size_t)p.section_index].GetEndCharPlace();
}

// Backward gives the place at the end of the line above, forward the place after the line's first
// character. The editing methods here go backward, which leaves the caret at the same point of the
// text.
VTQPDFEditCharPlace VTQPDFEditTextBlock::AdjustLineHeader(const VTQPDFEditCharPlace& p, bool backward) const
{
    if (!isLineHead(p))
        return p;
    return backward ? GetPrevCharPlace(p) : GetNextCharPlace(p);
}

// Brings a place that may be out of date back into the block: first the section, then the line
// head, and last the section's own correction, which needs a valid section index.
void VTQPDFEditTextBlock::UpdateCharPlace(VTQPDFEditCharPlace& p) const
{
    if (p.section_index < 0) {
        p = GetBeginCharPlace();
        return;
    }
    if (p.section_index >= (int32_t)m_sections.size()) {
        p = GetEndCharPlace();
        return;
    }
    if (isLineHead(p))
        p = GetPrevCharPlace(p);
    if (validSection(p.section_index))
        m_sections[(size_t)p.section_index].UpdateCharPlace(p);
}

// Takes the first section whose vertical extent holds the point, however far off it is sideways,
// and otherwise the nearest one. On equal distances the earlier section wins.
VTQPDFEditCharPlace VTQPDFEditTextBlock::SelectCharPlaceAtPos(_VTQ_POINT point) const
{
    int32_t chosen = -1;
    float best = kFarAway;
    _VTQ_POINT chosenPoint = point;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const VTQPDFEditTextSection& section = m_sections[i];
        _VTQ_RECT box = section.frame;
        _VTQ_POINT pt = point;
        // A rotated section is tested upright: the point and the box's lower left corner are
        // turned back about the frame's lower left corner, and the box is rebuilt from its own
        // width and height.
        if (section.rotation != 0) {
            _VTQ_POINT pivot{m_frame.left, m_frame.bottom};
            pt = m_rotationMatrix.turnBack(point, pivot);
            _VTQ_POINT corner = m_rotationMatrix.turnBack({box.left, box.bottom}, pivot);
            box = {corner.x, corner.y, corner.x + VTQEditRect::width(section.frame), corner.y + VTQEditRect::height(section.frame)};
        }
        if (pt.y >= box.bottom && pt.y <= box.top) {
            chosen = (int32_t)i;
            chosenPoint = point;
            break;
        }
        float distance;
        // Here the point is already known to be above or below the box, so between its sides only
        // the vertical gap counts. Beside it the nearest corner does: 3 off in x and 4 off in y
        // gives 5.
        if (pt.x > box.left && pt.x < box.right) {
            distance = std::min(std::fabs(pt.y - box.top), std::fabs(pt.y - box.bottom));
        } else {
            float dx = std::min(std::fabs(pt.x - box.left), std::fabs(pt.x - box.right));
            float dy = std::min(std::fabs(pt.y - box.top), std::fabs(pt.y - box.bottom));
            distance = std::sqrt(dx * dx + dy * dy);
        }
        if (distance < best) {
            best = distance;
            chosen = (int32_t)i;
        }
    }
    // No section within reach: the begin place is a place that always exists.
    if (chosen < 0)
        return GetBeginCharPlace();
    VTQPDFEditCharPlace p = m_sections[(size_t)chosen].SelectCharPlaceAtPos(chosenPoint);
    p.section_index = chosen;
    return p;
}

// A binary search, which holds only while the sections run from top to bottom with y growing
// upward and their frames do not overlap.
VTQPDFEditCharPlace VTQPDFEditTextBlock::SearchCharPlace(_VTQ_POINT point) const
{
    int32_t lo = 0, hi = (int32_t)m_sections.size() - 1;
    if (hi < 0)
        return GetBeginCharPlace();
    // When the loop ends without a hit, hi is the last section above the point. With the point
    // between sections 0 and 1, the first step sets lo to 1 and the second sets hi to 0.
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const _VTQ_RECT& box = m_sections[(size_t)mid].frame;
        if (point.y > box.top + kHitTolerance)
            hi = mid - 1;
        else if (point.y < box.bottom - kHitTolerance)
            lo = mid + 1;
        else {
            VTQPDFEditCharPlace p = m_sections[(size_t)mid].SearchCharPlace(point);
            p.section_index = mid;
            return p;
        }
    }
    // Above the first section, the begin place; below the last, the end place; between two
    // sections, the end of the one above.
    if (hi < 0)
        return GetBeginCharPlace();
    return m_sections[(size_t)std::min(hi, (int32_t)m_sections.size() - 1)].GetEndCharPlace();
}

// Leaves m_curPlace alone, so the new style is used only if the next insertion is at the place
// already pending. A null font name keeps the earlier one.
int32_t VTQPDFEditTextBlock::SetCurTextStyle(const VTQPDFEditTextStyle& style, const char* fontName)
{
    m_curTextStyle = style;
    if (fontName)
        m_curFontName = fontName;
    return 1;
}

// Cuts the subset prefix PDF puts before an embedded font's name, so "ABCDEF+Name" becomes "Name".
// A name without a plus sign is returned whole.
std::string VTQPDFEditTextBlock::clipNameString(const std::string& name)
{
    size_t plus = name.find('+');
    return plus == std::string::npos ? name : name.substr(plus + 1);
}

VTQPDFEditTextBlock::PlaceStyle VTQPDFEditTextBlock::GetTextStyle(const VTQPDFEditCharPlace& place) const
{
    // The pending style comes first because the text around the place does not show it yet.
    if (place == m_curPlace)
        return {m_curPlace, m_curTextStyle, m_curFontName};
    PlaceStyle result;
    result.place = place;
    int32_t index = AdjustTextStyle(place);
    if (m_sheet && index >= 0 && index < m_sheet->GetTextStyleCount())
        result.style = m_sheet->GetTextStyle(index);
    VTQPDFEditFontMap* map = m_sheet ? m_sheet->GetFontMap() : nullptr;
    if (map)
        result.fontName = clipNameString(map->GetFontName(result.style.font_index));
    return result;
}

// Finds the style that text at the place belongs to: the nearest character at or before it that
// has one, or else the nearest after it. Style 0 is the last resort.
int32_t VTQPDFEditTextBlock::AdjustTextStyle(const VTQPDFEditCharPlace& place) const
{
    VTQPDFEditCharPlace start = place;
    UpdateCharPlace(start);
    // Every step moves one place; the walk can take no more steps than there are places.
    size_t limit = 8;
    for (const VTQPDFEditTextSection& s : m_sections)
        limit += 2 * (s.chars.size() + s.lines.size() + 1);
    const VTQPDFEditCharPlace begin = GetBeginCharPlace();
    VTQPDFEditCharPlace p = start;
    for (size_t step = 0; step < limit; ++step) {
        VTQTextChar ch = GetTextChar(p);
        if (ch.style_index >= 0)
            return ch.style_index;
        // Tested only after the place itself has been read, so the begin place gets its turn
        // before the walk stops.
        if (p == begin)
            break;
        VTQPDFEditCharPlace prev = GetPrevCharPlace(p);
        if (prev == p)
            break;
        p = prev;
    }
    const VTQPDFEditCharPlace end = GetEndCharPlace();
    // The forward walk starts again at the original place, since p now stands where the backward
    // walk ended.
    p = start;
    for (size_t step = 0; step < limit; ++step) {
        VTQTextChar ch = GetTextChar(p);
        if (ch.style_index >= 0)
            return ch.style_index;
        if (p == end)
            break;
        VTQPDFEditCharPlace next = GetNextCharPlace(p);
        if (next == p)
            break;
        p = next;
    }
    return 0;
}

// Reads just this place without walking, so unlike AdjustTextStyle it can return a negative index.
int32_t VTQPDFEditTextBlock::GetStyleIndex(const VTQPDFEditCharPlace& place) const
{
    if (!validSection(place.section_index))
        return 0;
    return GetTextChar(place).style_index;
}

void VTQPDFEditTextBlock::appendFontLog(const std::string& text)
{
    // Over the limit the oldest text is dropped from the front, so the latest searches remain.
    m_fontLog += text;
    if (m_fontLog.size() > kFontLogLimit)
        m_fontLog.erase(0, m_fontLog.size() - kFontLogLimit);
}

// Passes no letters ahead, so a single typed character is not joined into a ligature.
VTQPDFEditCharPlace VTQPDFEditTextBlock::InsertChar(VTQPDFEditCharPlace place, uint16_t word, uint8_t charset,
                                                     const FontReplaceCallback& callback)
{
    size_t taken = 0;
    return insertChar(place, word, charset, callback, {}, taken);
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::insertChar(VTQPDFEditCharPlace place, uint16_t word, uint8_t charset,
                                                     const FontReplaceCallback& callback, std::u16string_view ahead,
                                                     size_t& taken)
{
    int32_t pending = -1;
    // The pending style belongs to one place; typing anywhere else drops it in the branch below.
    if (place == m_curPlace && m_sheet) {
        VTQPDFEditTextStyle style = m_curTextStyle;
        VTQPDFEditFontMap* map = m_sheet->GetFontMap();
        if (!m_curFontName.empty() && map) {
            // The pending name is the style's font without its subset prefix: the run's own
            // font stays, and a glyph it lacks is looked for by the font search below.
            const bool ownFont = map->HasFontAt(style.font_index) &&
                                 clipNameString(map->GetFontName(style.font_index)) == m_curFontName;
            int32_t font = ownFont ? style.font_index : map->AddFont(m_curFontName);
            // When no font can be added, the style keeps its font index and the rest of the
            // pending style still applies.
            if (font != -1) {
                style.font_index = font;
                // A bold style in a font that is not bold gets its weight from a stroke in
                // proportion to the size.
                if (style.bold && !map->IsBoldFont(font)) {
                    style.render_mode = 2;
                    style.stroke_width = (float)(style.font_size * kSyntheticBoldWidth);
                }
            }
        }
        pending = m_sheet->AddTextStyle(style);
    } else {
        m_curPlace = VTQPDFEditCharPlace::none();
    }
    return doInsertChar(place, word, charset, callback, pending, ahead, taken);
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::doInsertChar(VTQPDFEditCharPlace place, uint16_t word, uint8_t charset,
                                                       const FontReplaceCallback& callback, int32_t pending,
                                                       std::u16string_view ahead, size_t& taken)
{
    // Cleared before any return, because the caller adds it to its text position.
    taken = 0;
    if (m_sections.empty() || !m_sheet)
        return place;
    int32_t s = std::clamp(place.section_index, 0, (int32_t)m_sections.size() - 1);
    // An empty section has no character to read a style from, and AdjustTextStyle would walk out
    // into the neighbouring paragraph, so the style stored for the section is used.
    int32_t styleIndex = m_sections[(size_t)s].chars.empty() ? m_sections[(size_t)s].first_style : AdjustTextStyle(place);
    // The style at the caret when that is a fallback face's, which the text goes on in for a
    // character its own face lacks as well.
    int32_t standIn = -1;
    // An explicit pending style wins. Otherwise text after a fallback character returns to the
    // style that character stood in for, so one missing glyph does not leave the rest of the line
    // in the fallback face.
    if (pending >= 0) {
        styleIndex = pending;
    } else if (const int32_t own = m_sheet->StandsInFor(styleIndex); own >= 0) {
        standIn = styleIndex;
        styleIndex = own;
    }
    VTQPDFEditTextStyle style;
    if (styleIndex >= 0 && styleIndex < m_sheet->GetTextStyleCount())
        style = m_sheet->GetTextStyle(styleIndex);
    else
        styleIndex = m_sheet->AddTextStyle(style);
    VTQPDFEditFontMap* map = m_sheet->GetFontMap();
    int32_t f = style.font_index;
    int32_t g = f;
    int32_t code = word;
    // Shared last step of both ways out. It captures place by reference, so a later change of
    // run_index reaches AddChar. A place lies after its character, hence the new one goes in at
    // char_index + 1. The pending place is cleared only once a character has been added.
    auto add = [&](VTQTextChar ch) {
        ch.ascent = m_sheet->GetVTQTextCharAscent(ch);
        ch.descent = m_sheet->GetVTQTextCharDescent(ch);
        place.char_index += 1;
        place.section_index = s;
        VTQPDFEditCharPlace result = m_sections[(size_t)s].AddChar(place, ch);
        if (pending >= 0)
            m_curPlace = VTQPDFEditCharPlace::none();
        return result;
    };
    // A space in a face of the page that has no space glyph (TeX's subsets) is a gap that only
    // positions what follows, a third of the size wide as TeX sets words apart: a face of
    // another name would enter the page only to draw it.
    if (map && word == 32 && f >= 0 && f < map->firstSearchFont() && map->GetFontByIndex(f) &&
        !map->KownWordForEmbedderFont(f, 32)) {
        // The gap has no glyph, marked by char_code -1, so its width is set by hand: at size 12
        // and scale 1 it is 4.
        VTQTextChar gap;
        gap.char_code = -1;
        gap.unicode = 32;
        gap.style_index = styleIndex;
        gap.width = style.font_size * style.horizontal_scale / 3;
        return add(gap);
    }
    // A ligature of the face's own keeps the line in it where another face would draw the letter
    // alone: the longest the letters ahead make.
    if (map && f >= 0 && !ahead.empty() && !map->KownWordForEmbedderFont(f, word)) {
        // Tries two letters ahead before one: for "f" followed by "fi" it looks for the ffi
        // ligature first and then for ff. Values above 0xFFFF are refused because word has 16
        // bits, and taken tells the caller how many letters to skip.
        for (size_t n = std::min<size_t>(ahead.size(), 2); n > 0 && taken == 0; --n) {
            std::u32string letters(1, word);
            letters.append(ahead.begin(), ahead.begin() + (std::ptrdiff_t)n);
            const uint32_t ligature = VTQLigatureOf(letters);
            if (ligature && ligature <= 0xFFFF && map->KownWordForEmbedderFont(f, (uint16_t)ligature)) {
                word = (uint16_t)ligature;
                taken = n;
            }
        }
    }
    if (map) {
        FX_Charset refined = map->CharSetFromUnicode(word, (FX_Charset)charset);
        // Reset before each search, so that what goes into the log belongs to this character
        // alone.
        map->ResetTrace(" ");
        g = map->GetWordFontIndex(word, refined, f);
        if (g == -1 || g == f) {
            char header[64];
            std::snprintf(header, sizeof header, "\nfont search for U+%04X:", (unsigned)word);
            appendFontLog(header + map->GetTrace());
        }
        // No font has the character: nothing is inserted, the caret stays and a pending style
        // remains pending.
        if (g == -1)
            return place;
        // The search has landed on the fallback face already in use at the caret, so its style is
        // reused and neither a new run nor a callback is needed.
        if (g != f && standIn >= 0 && m_sheet->GetTextStyle(standIn).font_index == g) {
            styleIndex = standIn;
        } else if (g != f) {
            VTQPDFEditTextStyle other = style;
            other.font_index = g;
            const int32_t own = styleIndex;
            styleIndex = m_sheet->AddTextStyle(other);
            if (m_sheet->StandsInFor(own) < 0)
                m_sheet->SetStandIn(styleIndex, own);
            place.run_index += 1;
            if (callback) {
                // The names are held in local strings so that the pointers stay valid during the
                // callback.
                std::string oldName = map->GetFontName(f), newName = map->GetFontName(g);
                callback(oldName.c_str(), newName.c_str());
            }
        }
        // Codes differ from font to font, so the code is looked up in the font finally chosen.
        code = map->CharCodeFromUnicode(g, word);
    }
    VTQTextChar ch;
    ch.char_code = code;
    ch.unicode = word;
    ch.style_index = styleIndex;
    // Measured last, because the width depends on the code and the style set above.
    ch.width = m_sheet->GetVTQTextCharWidth(ch);
    return add(ch);
}

// Takes a finished character as it is, with no font search and no use of the pending style.
VTQPDFEditCharPlace VTQPDFEditTextBlock::InsertChar(VTQPDFEditCharPlace place, const VTQTextChar& ch)
{
    if (m_sections.empty())
        return place;
    place.char_index += 1;
    place.section_index = std::clamp(place.section_index, 0, (int32_t)m_sections.size() - 1);
    return m_sections[(size_t)place.section_index].AddChar(place, ch);
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::InsertText(VTQPDFEditCharPlace place, const std::u16string& text, uint8_t charset,
                                                     const FontReplaceCallback& callback, int32_t* held)
{
    int32_t made = 0;
    // Noted before the loop, since the first inserted character clears the pending place. After
    // each break the saved style is made pending again at the new paragraph, so every paragraph
    // starts in it.
    bool atPending = place == m_curPlace;
    const VTQPDFEditTextStyle pendingStyle = m_curTextStyle;
    const std::string pendingFont = m_curFontName;
    for (size_t i = 0; i < text.size(); ++i) {
        uint16_t c = (uint16_t)text[i];
        if (c == 10 || c == 13) {
            place = InsertSection(place);
            // A CR followed by LF is one break, so the pair does not make an additional empty
            // paragraph.
            if (c == 13 && i + 1 < text.size() && text[i + 1] == 10)
                ++i;
            if (atPending) {
                m_curPlace = place;
                m_curTextStyle = pendingStyle;
                m_curFontName = pendingFont;
            }
            continue;
        }
        size_t taken = 0;
        // A tab is inserted as a space. At the last character the substr starts exactly at the end
        // of the text, which is allowed and gives an empty view.
        place = insertChar(place, c == 9 ? (uint16_t)32 : c, charset, callback, std::u16string_view(text).substr(i + 1, 2),
                           taken);
        // Skips the letters a ligature has absorbed: "ffi" set as one glyph gives 2, and the
        // loop's own step makes it 3. The count in made goes up by one for it.
        i += taken;
        ++made;
    }
    if (held)
        *held = made;
    return place;
}

// The characters keep their own styles and widths; a tab changes only its Unicode value.
VTQPDFEditCharPlace VTQPDFEditTextBlock::InsertText(VTQPDFEditCharPlace place, const std::vector<VTQTextChar>& chars)
{
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t c = chars[i].unicode;
        if (c == 10 || c == 13) {
            place = InsertSection(place);
            if (c == 13 && i + 1 < chars.size() && chars[i + 1].unicode == 10)
                ++i;
            continue;
        }
        VTQTextChar ch = chars[i];
        if (c == 9)
            ch.unicode = 32;
        place = InsertChar(place, ch);
    }
    return place;
}

// The index is clamped, so a section can also be added at the very end.
VTQPDFEditCharPlace VTQPDFEditTextBlock::AddSection(const VTQPDFEditCharPlace& place)
{
    int32_t at = std::clamp(place.section_index, 0, (int32_t)m_sections.size());
    VTQPDFEditTextSection section(m_sheet, at, -1);
    m_sections.insert(m_sections.begin() + at, std::move(section));
    renumber();
    return {at, 0, 0, -1};
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::InsertSection(VTQPDFEditCharPlace place)
{
    UpdateCharPlace(place);
    if (!validSection(place.section_index))
        return place;
    // The style at the caret continues into a paragraph left empty.
    int32_t caretStyle = AdjustTextStyle(place);
    int32_t s = place.section_index;
    AddSection({s + 1, 0, 0, -1});
    // These references are taken after AddSection, because inserting into the vector may move its
    // elements.
    VTQPDFEditTextSection& old = m_sections[(size_t)s];
    VTQPDFEditTextSection& fresh = m_sections[(size_t)s + 1];
    fresh.align_type = old.align_type;
    fresh.rotation = old.rotation;
    fresh.direction = old.direction;
    fresh.line_leading = old.line_leading;
    fresh.after_leading = old.after_leading;
    // Only the first half's spacing is recomputed; the new section has already copied the old
    // values. Leading 1.5 at font size 12 gives 6 after the paragraph, and leading below 1 is
    // raised to 1 and gives 0.
    if (place.line_index >= 0 && place.line_index < (int32_t)old.lines.size()) {
        old.line_leading = std::max(old.line_leading, 1.0f);
        old.after_leading = (old.line_leading - 1) * old.lines[(size_t)place.line_index].font_size;
    }
    // The number of characters that stay: char_index 4 keeps five, and -1 moves the whole
    // paragraph into the new section.
    int32_t keep = std::clamp(place.char_index + 1, 0, (int32_t)old.chars.size());
    fresh.chars.assign(old.chars.begin() + keep, old.chars.end());
    old.chars.erase(old.chars.begin() + keep, old.chars.end());
    if (!fresh.chars.empty())
        fresh.first_style = fresh.chars.front().style_index;
    if (old.chars.empty())
        old.first_style = caretStyle;
    if (fresh.chars.empty())
        fresh.first_style = caretStyle;
    return {s + 1, 0, 0, -1};
}

// Must run before the deletion, while the characters that show the style still exist. The old
// pending place is cleared first, or GetTextStyle could answer with the old pending style.
void VTQPDFEditTextBlock::makePending(const VTQPDFEditCharPlace& place)
{
    m_curPlace = VTQPDFEditCharPlace::none();
    PlaceStyle at = GetTextStyle(place);
    m_curPlace = at.place;
    m_curTextStyle = at.style;
    m_curFontName = at.fontName;
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::BackSpaceChar(VTQPDFEditCharPlace place)
{
    makePending(place);
    // At the head of a wrapped line the caret moves to the end of the line above, so that
    // ClearLeftWord removes the character there.
    place = AdjustLineHeader(place, true);
    return ClearLeftWord(place);
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::DeleteChar(VTQPDFEditCharPlace place)
{
    makePending(place);
    place = AdjustLineHeader(place, true);
    return ClearRightWord(place);
}

VTQPDFEditCharPlace VTQPDFEditTextBlock::ClearLeftWord(const VTQPDFEditCharPlace& place)
{
    if (!validSection(place.section_index))
        return place;
    VTQPDFEditCharPlace prev = GetPrevCharPlace(place);
    // The caret is at the start of a paragraph: an empty one is removed, and one with text is
    // joined to the end of the paragraph before.
    if (prev.section_index != place.section_index) {
        if (m_sections[(size_t)place.section_index].chars.empty())
            ClearEmptySection(place);
        else
            LinkLatterSection(prev);
        return prev;
    }
    if (prev != place) {
        // A place lies after its character, so the one at place is the one to the left of the
        // caret.
        m_sections[(size_t)place.section_index].ClearChar(place);
        return prev;
    }
    return place;
}

// Deletes forward, so the caret place is returned unchanged. At a paragraph's end the next
// paragraph is joined on, and at the end of the block next equals place and nothing happens.
VTQPDFEditCharPlace VTQPDFEditTextBlock::ClearRightWord(const VTQPDFEditCharPlace& place)
{
    if (!validSection(place.section_index))
        return place;
    VTQPDFEditCharPlace next = GetNextCharPlace(place);
    // A line head has no character to delete, so one more step is taken to reach the first
    // character of that line.
    if (isLineHead(next))
        next = GetNextCharPlace(next);
    if (next.section_index != place.section_index)
        LinkLatterSection(place);
    else if (next != place)
        m_sections[(size_t)place.section_index].ClearChar(next);
    return place;
}

VTQPDFEditCharRange VTQPDFEditTextBlock::DeleteChars(const VTQPDFEditCharRange& range)
{
    if (range.isEmpty())
        return range;
    makePending(range.begin_pos);
    VTQPDFEditCharRange result = range;
    // Worked out before ClearWords, which moves the section's end.
    bool endAtSectionEnd =
        validSection(range.end_pos.section_index) && range.end_pos == m_sections[(size_t)range.end_pos.section_index].GetEndCharPlace();
    ClearWords(range);
    if (range.begin_pos.section_index != range.end_pos.section_index) {
        // Goes from the last section down, so a removal does not shift those still to be visited.
        // Deleting from after "a" to after "e" in "ab", "cd", "ef" leaves "a", "", "f"; the empty
        // one goes, "f" is joined on to make "af", and the end's section index falls from 2 to 0.
        for (int32_t s = std::min(range.end_pos.section_index, (int32_t)m_sections.size() - 1); s > range.begin_pos.section_index; --s)
            if (ClearEmptySection({s, 0, 0, -1}))
                result.end_pos.section_index -= 1;
        if (!endAtSectionEnd) {
            LinkLatterSection(range.begin_pos);
            result.end_pos.section_index -= 1;
        }
    }
    return result;
}

void VTQPDFEditTextBlock::ClearWords(const VTQPDFEditCharRange& range)
{
    // Each section gets the whole range and clears its own part of it; no section is removed at
    // this stage.
    for (int32_t s = std::min(range.end_pos.section_index, (int32_t)m_sections.size() - 1); s >= std::max(range.begin_pos.section_index, 0); --s)
        m_sections[(size_t)s].ClearChars(range);
}

bool VTQPDFEditTextBlock::ClearEmptySection(const VTQPDFEditCharPlace& place)
{
    // The last remaining section is kept even when empty, so there is still a paragraph to type
    // into.
    if (!validSection(place.section_index) || m_sections.size() < 2 || !m_sections[(size_t)place.section_index].chars.empty())
        return false;
    m_sections.erase(m_sections.begin() + place.section_index);
    renumber();
    return true;
}

VTQPDFEditCharRange VTQPDFEditTextBlock::ClearEmptySections(const VTQPDFEditCharRange& range)
{
    VTQPDFEditCharRange result = range;
    // The section where the range begins is not examined, so the begin place stays valid; the end
    // index drops by one for each removal.
    for (int32_t s = range.end_pos.section_index; s > range.begin_pos.section_index; --s)
        if (ClearEmptySection({s, 0, 0, -1}))
            result.end_pos.section_index -= 1;
    return result;
}

// Only characters move, with their styles; the second paragraph's alignment and spacing go with
// its section. The place must be the end of its paragraph for the text to be appended in order.
bool VTQPDFEditTextBlock::LinkLatterSection(VTQPDFEditCharPlace place)
{
    place = AdjustLineHeader(place, true);
    if (!validSection(place.section_index) || place.section_index + 1 >= (int32_t)m_sections.size())
        return false;
    std::vector<VTQTextChar> moved = m_sections[(size_t)place.section_index + 1].chars;
    for (const VTQTextChar& ch : moved)
        place = InsertChar(place, ch);
    m_sections.erase(m_sections.begin() + place.section_index + 1);
    renumber();
    return true;
}

void VTQPDFEditTextBlock::ClearSectionRightWords(VTQPDFEditCharPlace place)
{
    // From a wrapped line's head, char_index would be -1 and the clearing would start at the
    // paragraph's beginning.
    place = AdjustLineHeader(place, true);
    if (validSection(place.section_index))
        m_sections[(size_t)place.section_index].ClearRightWords(place.char_index);
}

void VTQPDFEditTextBlock::SetFrame(const _VTQ_RECT& rect, bool move)
{
    if (move) {
        // The shift is measured against the old frame, so it has to be taken before m_frame is
        // replaced. Without move the sections stay where they are.
        float dx = rect.left - m_frame.left, dy = rect.top - m_frame.top;
        for (VTQPDFEditTextSection& section : m_sections)
            section.SetDeviation(dx, dy);
    }
    m_frame = rect;
}

void VTQPDFEditTextBlock::SetContentRect(const _VTQ_RECT& rect, bool fit)
{
    // Read before the left edge changes. The frame grows with the content but shrinks only when
    // fit is set: a frame 200 wide given content 150 wide stays at 200, and with fit becomes 150.
    float oldWidth = VTQEditRect::width(m_frame);
    m_contentRect = rect;
    m_frame.left = rect.left;
    m_frame.bottom = rect.bottom;
    m_frame.top = rect.top;
    float width = (fit || VTQEditRect::width(rect) > oldWidth) ? VTQEditRect::width(rect) : oldWidth;
    m_frame.right = m_frame.left + width;
}
