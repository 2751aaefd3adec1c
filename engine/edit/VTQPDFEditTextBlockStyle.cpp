// Styles of ranges and paragraph settings of a text block: each range operation runs over the
// sections the range touches, the section deciding which of its characters the range covers.
#include "edit/VTQPDFEditTextBlock.h"

#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextSheet.h"

#include <algorithm>
#include <cmath>

// Applies and reads character styles over a range of places, and paragraph settings at one place.
// The range operations first move both ends off line starts, then hand the same adjusted range to
// each existing section between them. One value for the whole range goes through this helper, last
// section first, while lists are written and read from the first section on, so that their entries
// line up with the sections. The style setters end with makePending, given the range's end as it
// was before the adjustment. Paragraph settings use nothing of a place but its section index.
template <typename Op>
void VTQPDFEditTextBlock::forSectionsBackward(const VTQPDFEditCharRange& range, Op op)
{
    // Both ends are included, and a range whose end section lies before its begin section runs
    // nothing.
    for (int32_t s = range.end_pos.section_index; s >= range.begin_pos.section_index; --s)
        if (validSection(s))
            op(m_sections[(size_t)s]);
}

// Expects a local named range and declares passedEnd, so it fits once in a function body. The end
// is saved first because the next step overwrites range, and makePending needs the end the caller
// passed. The argument is pasted after "section.", so it must begin with a section method's name,
// and the range it mentions is the adjusted one.
#define VTQ_RESTYLE(call)                                                              \
    VTQPDFEditCharPlace passedEnd = range.end_pos;                                     \
    range = offLineStarts(range);                                                      \
    forSectionsBackward(range, [&](VTQPDFEditTextSection& section) { section.call; }); \
    makePending(passedEnd)

void VTQPDFEditTextBlock::SetCharsFontSize(VTQPDFEditCharRange range, float size)
{
    VTQ_RESTYLE(SetCharsFontSize(range, size));
}

void VTQPDFEditTextBlock::AddCharsFontSize(VTQPDFEditCharRange range, float amount)
{
    VTQ_RESTYLE(AddCharsFontSize(range, amount));
}

void VTQPDFEditTextBlock::SetCharsFontColor(VTQPDFEditCharRange range, int32_t red, int32_t green, int32_t blue)
{
    VTQ_RESTYLE(SetCharsFontColor(range, red, green, blue));
}

void VTQPDFEditTextBlock::SetCharsFontTransparency(VTQPDFEditCharRange range, float alpha)
{
    VTQ_RESTYLE(SetCharsFontTransparency(range, alpha));
}

void VTQPDFEditTextBlock::SetCharsFontRenderingMode(VTQPDFEditCharRange range, int32_t mode)
{
    VTQ_RESTYLE(SetCharsFontRenderingMode(range, mode));
}

void VTQPDFEditTextBlock::SetCharsFontStrokeWidth(VTQPDFEditCharRange range, float width)
{
    VTQ_RESTYLE(SetCharsFontStrokeWidth(range, width));
}

// True when at least one section's call returned true.
bool VTQPDFEditTextBlock::SetCharsFontItalic(VTQPDFEditCharRange range)
{
    bool any = false;
    // The macro puts "section." before the condition only, so the result goes to this function's
    // flag. Both branches are cast to void to give the conditional one type. Setting a flag,
    // rather than returning at the first true, lets the remaining sections be restyled too.
    VTQ_RESTYLE(SetCharsFontItalic(range) ? (void)(any = true) : (void)0);
    return any;
}

bool VTQPDFEditTextBlock::ClearCharsFontItalic(VTQPDFEditCharRange range)
{
    bool any = false;
    VTQ_RESTYLE(ClearCharsFontItalic(range) ? (void)(any = true) : (void)0);
    return any;
}

bool VTQPDFEditTextBlock::SetCharsFontBold(VTQPDFEditCharRange range)
{
    bool any = false;
    VTQ_RESTYLE(SetCharsFontBold(range) ? (void)(any = true) : (void)0);
    return any;
}

bool VTQPDFEditTextBlock::ClearCharsFontBold(VTQPDFEditCharRange range)
{
    bool any = false;
    VTQ_RESTYLE(ClearCharsFontBold(range) ? (void)(any = true) : (void)0);
    return any;
}

void VTQPDFEditTextBlock::SetCharsStyle(VTQPDFEditCharRange range, int32_t index, bool flag)
{
    VTQ_RESTYLE(SetCharsStyle(range, index, flag));
}

#undef VTQ_RESTYLE

// Takes one inner list per existing section, in the order GetCharsStyle produces them. When the
// outer list is the shorter one, the sections left over stay as they are.
void VTQPDFEditTextBlock::SetCharsStyle(VTQPDFEditCharRange range, const std::vector<std::vector<int32_t>>& indexes, bool updateWidth)
{
    VTQPDFEditCharPlace passedEnd = range.end_pos;
    range = offLineStarts(range);
    size_t k = 0;
    // k moves on only for a section that exists, so an index outside the block uses up no list.
    for (int32_t s = range.begin_pos.section_index; s <= range.end_pos.section_index && k < indexes.size(); ++s)
        if (validSection(s))
            m_sections[(size_t)s].SetCharsStyle(range, indexes[k++], updateWidth);
    makePending(passedEnd);
}

// Appends to out without clearing it, so a caller that wants to hand the result back to
// SetCharsStyle has to start with an empty vector.
void VTQPDFEditTextBlock::GetCharsStyle(VTQPDFEditCharRange range, std::vector<std::vector<int32_t>>& out) const
{
    range = offLineStarts(range);
    for (int32_t s = range.begin_pos.section_index; s <= range.end_pos.section_index; ++s) {
        if (!validSection(s))
            continue;
        // Added before the section is asked, so a section with no covered characters still holds
        // its position in the outer list.
        out.emplace_back();
        m_sections[(size_t)s].GetCharsStyle(range, out.back());
    }
}

int32_t VTQPDFEditTextBlock::SetCharacterSpacing(VTQPDFEditCharRange range, float value)
{
    range = offLineStarts(range);
    forSectionsBackward(range, [&](VTQPDFEditTextSection& section) { section.SetCharacterSpacing(range, value); });
    return 1;
}

// The list holds the values of the covered characters in text order, section after section,
// with one separating value between two sections, as GetCharacterSpacingList records them.
int32_t VTQPDFEditTextBlock::SetCharacterSpacing(VTQPDFEditCharRange range, const std::vector<float>& values)
{
    range = offLineStarts(range);
    size_t cursor = 0;
    bool first = true;
    for (int32_t s = range.begin_pos.section_index; s <= range.end_pos.section_index; ++s) {
        if (!validSection(s))
            continue;
        // Steps over the separator. If a first section with two covered characters leaves the
        // cursor at 2, the 0 at index 2 is skipped and the next section starts reading at index 3.
        if (!first && cursor < values.size())
            ++cursor;
        first = false;
        m_sections[(size_t)s].SetCharacterSpacing(range, values, cursor);
    }
    return 1;
}

std::vector<float> VTQPDFEditTextBlock::GetCharacterSpacingList(VTQPDFEditCharRange range) const
{
    range = offLineStarts(range);
    std::vector<float> values;
    bool first = true;
    for (int32_t s = range.begin_pos.section_index; s <= range.end_pos.section_index; ++s) {
        if (!validSection(s))
            continue;
        // The separator goes in even when a neighbouring section yields no characters: sections
        // with 2, 0 and 1 covered characters give a, b, 0, 0, c. The list setter skips one value
        // per section boundary and relies on this.
        if (!first)
            values.push_back(0);
        first = false;
        std::vector<VTQTextChar> chars;
        m_sections[(size_t)s].GetTextArray(range, chars);
        for (const VTQTextChar& ch : chars)
            values.push_back(ch.character_spacing);
    }
    return values;
}

// Gives the spacing the touched sections agree on, or -1000 when they differ or when the range
// touches no section.
float VTQPDFEditTextBlock::GetCharacterSpacing(VTQPDFEditCharRange range) const
{
    range = offLineStarts(range);
    if (range.begin_pos.section_index > range.end_pos.section_index)
        return -1000.0f;
    float r = -1000.0f;
    for (int32_t s = range.end_pos.section_index; s >= range.begin_pos.section_index; --s) {
        if (!validSection(s))
            continue;
        float v = m_sections[(size_t)s].GetCharacterSpacing(range);
        // A value below -10 in r means no spacing has been taken yet. After that, sections may
        // differ by up to 0.01: 0.5 and 0.505 count as equal and the later section's value is
        // returned, while 0.5 and 0.6 give -1000.
        if (r >= -10) {
            if (std::fabs(v - r) > 0.01f)
                return -1000.0f;
        } else {
            r = v;
        }
    }
    return r;
}

int32_t VTQPDFEditTextBlock::SetTextScript(VTQPDFEditCharRange range, int32_t script)
{
    range = offLineStarts(range);
    forSectionsBackward(range, [&](VTQPDFEditTextSection& section) { section.SetTextScript(range, script); });
    return 1;
}

// Pairs lists with existing sections as the list form of SetCharsStyle does, in the order
// GetScriptArrays appends them.
int32_t VTQPDFEditTextBlock::SetScriptArrays(VTQPDFEditCharRange range, const std::vector<std::vector<int32_t>>& values)
{
    range = offLineStarts(range);
    size_t k = 0;
    for (int32_t s = range.begin_pos.section_index; s <= range.end_pos.section_index && k < values.size(); ++s)
        if (validSection(s))
            m_sections[(size_t)s].SetScriptArrays(range, values[k++]);
    return 1;
}

void VTQPDFEditTextBlock::GetScriptArrays(VTQPDFEditCharRange range, std::vector<std::vector<int32_t>>& out) const
{
    range = offLineStarts(range);
    for (int32_t s = range.begin_pos.section_index; s <= range.end_pos.section_index; ++s) {
        if (!validSection(s))
            continue;
        out.emplace_back();
        m_sections[(size_t)s].GetCharsScript(range, out.back());
    }
}

// Leading is stored per section, so it applies to the whole paragraph, whichever line the place is
// on.
void VTQPDFEditTextBlock::SetLineLeading(const VTQPDFEditCharPlace& place, float value, bool flag)
{
    if (!validSection(place.section_index))
        return;
    m_sections[(size_t)place.section_index].line_leading = value;
    m_sections[(size_t)place.section_index].leading_flag = flag;
}

int32_t VTQPDFEditTextBlock::SetIndentation(const VTQPDFEditCharPlace& place, int32_t n)
{
    if (!validSection(place.section_index))
        return 0;
    m_sections[(size_t)place.section_index].SetIndentation(n);
    return 1;
}

// Writes the distance straight into the section instead of going through its integer setter. The
// finite test comes before the clamp because NaN fails every comparison and would pass through it.
// So 3.0e9 is stored as 2.0e9, while NaN and both infinities become 0. The bound also fits in the
// int32_t that GetIndentation returns.
int32_t VTQPDFEditTextBlock::SetIndentation(const VTQPDFEditCharPlace& place, float value)
{
    if (!validSection(place.section_index))
        return 0;
    // As given, to the fraction of a point the page set it at; a distance no page can hold is
    // kept at the largest one.
    m_sections[(size_t)place.section_index].indentation = std::isfinite(value) ? std::clamp(value, -2.0e9f, 2.0e9f) : 0.0f;
    return 1;
}

// A result of 0 can mean either no indentation or a place outside the block's sections.
int32_t VTQPDFEditTextBlock::GetIndentation(const VTQPDFEditCharPlace& place) const
{
    return validSection(place.section_index) ? m_sections[(size_t)place.section_index].GetIndentation() : 0;
}

float VTQPDFEditTextBlock::GetIndentationWithDistance(const VTQPDFEditCharPlace& place) const
{
    return validSection(place.section_index) ? m_sections[(size_t)place.section_index].indentation : 0.0f;
}

void VTQPDFEditTextBlock::SetBlockAligning(VTQPDFEditTextSection::AlignType type)
{
    // Sections are marked modified even when they already had this alignment.
    for (VTQPDFEditTextSection& section : m_sections) {
        section.SetAlignType(type);
        section.modified = true;
    }
}

void VTQPDFEditTextBlock::SetSectionAligning(const VTQPDFEditCharPlace& place, VTQPDFEditTextSection::AlignType type)
{
    VTQPDFEditTextSection& section = m_sections[(size_t)place.section_index];
    section.SetAlignType(type);
    section.modified = true;
}

VTQPDFEditTextSection::AlignType VTQPDFEditTextBlock::GetSectionAligningType(const VTQPDFEditCharPlace& place)
{
    return m_sections[(size_t)place.section_index].GetAlignType();
}

// Gives each character after the range's begin, up to and including the one at its end, the next
// style of a flat list, then renews its code and metrics. Within one line, a range from character
// 1 to character 4 puts styles[0] to styles[2] on characters 2, 3 and 4.
void VTQPDFEditTextBlock::UpdateFontFromRange(const VTQPDFEditCharRange& range, const std::vector<int32_t>& styles)
{
    VTQPDFEditFontMap* map = m_sheet ? m_sheet->GetFontMap() : nullptr;
    size_t next = 0;
    // The list holds the covered characters' styles, as the range readers record them: the walk
    // starts at the place after the range's begin, whose own character lies before the range.
    if (range.begin_pos == range.end_pos)
        return;
    VTQPDFEditCharPlace p = GetNextCharPlace(range.begin_pos);
    // Every step moves one place on; the walk ends at the range's end, or at the block's end.
    const VTQPDFEditCharPlace end = GetEndCharPlace();
    while (next < styles.size()) {
        // A place with a negative char_index stands before a section's first character, so it
        // consumes no style.
        if (p.char_index >= 0 && validSection(p.section_index)) {
            // The entry is consumed before it is checked, so an unusable one leaves its character
            // alone without shifting the styles that follow.
            int32_t entry = styles[next++];
            VTQPDFEditTextSection& section = m_sections[(size_t)p.section_index];
            if (entry >= 0 && p.char_index < (int32_t)section.chars.size() && m_sheet && entry < m_sheet->GetTextStyleCount()) {
                VTQTextChar& ch = section.chars[(size_t)p.char_index];
                ch.style_index = entry;
                int32_t font = m_sheet->GetTextStyle(entry).font_index;
                // Character codes belong to a font, so the code is looked up again from the
                // unicode value. When the map has no such font, the old code stays.
                if (map && font >= 0 && font < map->CountEditFonts() && map->HasFontAt(font))
                    ch.char_code = map->CharCodeFromUnicode(font, (uint16_t)ch.unicode);
                // Measured last, since the sheet is given the whole character and should see its
                // new style and code.
                ch.width = m_sheet->GetVTQTextCharWidth(ch);
                ch.ascent = m_sheet->GetVTQTextCharAscent(ch);
                ch.descent = m_sheet->GetVTQTextCharDescent(ch);
            }
        }
        // Tested after the character is handled, which is what makes the end place part of the
        // range.
        if (p == range.end_pos || p == end || !(p < range.end_pos))
            break;
        // A place that is its own successor would keep the loop from advancing, so the walk stops
        // there.
        VTQPDFEditCharPlace following = GetNextCharPlace(p);
        if (following == p)
            break;
        p = following;
    }
}

// Collects the font object numbers used by the runs of the laid-out lines, each once and in order
// of first appearance. Runs giving 12, 0, 12 and 7 yield 12 and 7, as numbers that are not
// positive are dropped. Without a sheet or font map the result is empty.
std::vector<int32_t> VTQPDFEditTextBlock::GetFontIndexArray() const
{
    std::vector<int32_t> numbers;
    VTQPDFEditFontMap* map = m_sheet ? m_sheet->GetFontMap() : nullptr;
    if (!map)
        return numbers;
    for (const VTQPDFEditTextSection& section : m_sections)
        for (const VTQPDFEditTextLine& line : section.lines)
            for (const VTQPDFEditTextRun& run : line.runs) {
                if (run.style_index < 0 || run.style_index >= m_sheet->GetTextStyleCount())
                    continue;
                int32_t number = map->FontObjectNumber(m_sheet->GetTextStyle(run.style_index).font_index);
                if (number > 0 && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
                    numbers.push_back(number);
            }
    return numbers;
}
