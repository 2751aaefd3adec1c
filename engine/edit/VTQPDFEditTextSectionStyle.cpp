// Restyling the characters of a section: every change copies the character's style, changes the
// copy and adds it to the sheet, which answers the index of an equal style already held.
#include "edit/VTQPDFEditTextSection.h"

#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextSheet.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest font size a size change leaves; a size of 0 or below draws nothing.
constexpr float kMinimumFontSize = 1.0f;
// A character gains a script by multiplying its size by this and loses it by dividing: 12 becomes
// 7.92 and then 12 again.
constexpr double kScriptRatio = 0.66;
// Stroke width per unit of font size, so that the thickening follows the size: 0.286 at size 10.
constexpr double kSyntheticBoldWidth = 0.0286;

// GetTextStyle indexes the sheet's vector without a check, so this has to pass first. It also
// answers false for a section without a sheet.
bool validStyle(const VTQPDFEditTextSheet* sheet, int32_t index)
{
    return sheet && index >= 0 && index < sheet->GetTextStyleCount();
}

}  // namespace

// A character caches what its style implies, so this must follow a change of its font, size,
// spacing or horizontal scale. Without a sheet the cached values stay as they are; the width is
// refreshed only on request.
void VTQPDFEditTextSection::RecomputeMetrics(VTQTextChar& ch, bool width) const
{
    if (!sheet)
        return;
    if (width)
        ch.width = sheet->GetVTQTextCharWidth(ch);
    ch.ascent = sheet->GetVTQTextCharAscent(ch);
    ch.descent = sheet->GetVTQTextCharDescent(ch);
    // This is the style's word spacing already multiplied by the horizontal scale, which is why
    // changeSize divides by that scale on the way back.
    ch.word_space = sheet->GetVTQTextCharWordSpace(ch);
}

// Gives the style setters their starting answer: false once a covered character has no usable
// style, since restyle will skip it. A range that covers nothing answers true.
bool VTQPDFEditTextSection::everyCoveredStyled(const VTQPDFEditCharRange& range) const
{
    int32_t first = 0, last = -1;
    // The bounds start as an empty range, last below first, so the loop runs only for what
    // CoveredChars puts in them. They are clamped to the characters held.
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i)
        if (!validStyle(sheet, chars[(size_t)i].style_index))
            return false;
    return true;
}

// The change gets the character and a private copy of its style. Cached width, ascent and descent
// are not refreshed here, so a change that touches font, size, spacing or horizontal scale must go
// through changeSize or call RecomputeMetrics itself.
template <typename Change>
void VTQPDFEditTextSection::restyle(const VTQPDFEditCharRange& range, Change change)
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = first; i <= last; ++i) {
        if (i < 0 || i >= (int32_t)chars.size())
            continue;
        VTQTextChar& ch = chars[(size_t)i];
        if (!validStyle(sheet, ch.style_index))
            continue;
        // A copy, not a reference: other characters may share the held style, and AddTextStyle can
        // grow the vector and move its elements.
        VTQPDFEditTextStyle style = sheet->GetTextStyle(ch.style_index);
        change(ch, style);
        ch.style_index = sheet->AddTextStyle(style);
        // first_style follows character 0, because the typesetter takes the height of an emptied
        // section from it.
        if (i == 0)
            first_style = ch.style_index;
    }
}

// The caller must have checked the style index. setFirstStyle marks a real size change, which is
// clamped to the minimum and carried into first_style; a script change passes false and does
// neither.
void VTQPDFEditTextSection::changeSize(VTQTextChar& ch, int32_t charIndex, double newSize, bool setFirstStyle)
{
    VTQPDFEditTextStyle style = sheet->GetTextStyle(ch.style_index);
    // The size setters clamp; a script change keeps its exact ratio so that it can be undone.
    float size = setFirstStyle ? std::max((float)newSize, kMinimumFontSize) : (float)newSize;
    // A style of size 0 has no ratio to scale its word spacing by: it keeps its spacing. The
    // character's spacing is on the page, the style's before the horizontal scale.
    if (style.font_size != 0 && style.horizontal_scale != 0)
        style.word_space = (float)(size / style.font_size * ch.word_space / style.horizontal_scale);
    // The old size is overwritten only after the spacing was scaled from it. Going from 10 to 20
    // with a character spacing of 3 and a scale of 0.5 stores 20 / 10 * 3 / 0.5 = 12, which the
    // metrics below turn back into 6 on the page.
    style.font_size = size;
    ch.style_index = sheet->AddTextStyle(style);
    if (setFirstStyle && charIndex == 0)
        first_style = ch.style_index;
    // Comes after the new index is set, since the metrics are looked up through it.
    RecomputeMetrics(ch);
}

// Characters without a usable style are passed over, and a size below the minimum becomes 1.
void VTQPDFEditTextSection::SetCharsFontSize(const VTQPDFEditCharRange& range, float size)
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i)
        if (validStyle(sheet, chars[(size_t)i].style_index))
            changeSize(chars[(size_t)i], i, size, true);
}

// Each character starts from its own size, so mixed sizes keep their difference until the minimum
// stops them: 8 and 12 with a delta of -4 give 4 and 8, with -10 they give 1 and 2.
void VTQPDFEditTextSection::AddCharsFontSize(const VTQPDFEditCharRange& range, float delta)
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i) {
        VTQTextChar& ch = chars[(size_t)i];
        if (validStyle(sheet, ch.style_index))
            changeSize(ch, i, (double)sheet->GetTextStyle(ch.style_index).font_size + delta, true);
    }
}

void VTQPDFEditTextSection::SetCharsFontColor(const VTQPDFEditCharRange& range, int32_t red, int32_t green, int32_t blue)
{
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) {
        s.color_red = red;
        s.color_green = green;
        s.color_blue = blue;
    });
}

void VTQPDFEditTextSection::SetCharsFontTransparency(const VTQPDFEditCharRange& range, float value)
{
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) { s.transparency = value; });
}

void VTQPDFEditTextSection::SetCharsFontRenderingMode(const VTQPDFEditCharRange& range, int32_t mode)
{
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) {
        // A bold style keeps its mode when 2 is asked for, as that is the mode synthetic bold
        // uses; the other characters in the range still take it.
        if (!(mode == 2 && s.bold))
            s.render_mode = mode;
    });
}

void VTQPDFEditTextSection::SetCharsFontStrokeWidth(const VTQPDFEditCharRange& range, float width)
{
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) { s.stroke_width = width; });
}

bool VTQPDFEditTextSection::SetCharsFontItalic(const VTQPDFEditCharRange& range)
{
    bool all = everyCoveredStyled(range);
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) { s.italic = true; });
    return all;
}

// Answers true only if each covered character had a usable style and was thickened here. One that
// is bold already, by flag or by font, keeps its mode and stroke and turns the answer false,
// though its flag is set all the same.
bool VTQPDFEditTextSection::SetCharsFontBold(const VTQPDFEditCharRange& range)
{
    bool all = everyCoveredStyled(range);
    VTQPDFEditFontMap* map = sheet ? sheet->GetFontMap() : nullptr;
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) {
        // Without a font map no font counts as bold, so the stroke is applied.
        bool fontBold = map && map->IsBoldFont(s.font_index);
        if (!s.bold && !fontBold) {
            s.render_mode = 2;
            s.stroke_width = (float)(s.font_size * kSyntheticBoldWidth);
        } else {
            all = false;
        }
        s.bold = true;
    });
    return all;
}

// The flag can go only where the map says the font itself is upright. With an italic font, or with
// no map, it stays and the answer is false.
bool VTQPDFEditTextSection::ClearCharsFontItalic(const VTQPDFEditCharRange& range)
{
    bool all = everyCoveredStyled(range);
    VTQPDFEditFontMap* map = sheet ? sheet->GetFontMap() : nullptr;
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) {
        if (map && !map->IsItalicFont(s.font_index))
            s.italic = false;
        else
            all = false;
    });
    return all;
}

bool VTQPDFEditTextSection::ClearCharsFontBold(const VTQPDFEditCharRange& range)
{
    bool all = everyCoveredStyled(range);
    VTQPDFEditFontMap* map = sheet ? sheet->GetFontMap() : nullptr;
    restyle(range, [&](VTQTextChar&, VTQPDFEditTextStyle& s) {
        // The stroke settings are reset even where the font is bold by itself; in that case only
        // the flag stays, and the answer is false.
        s.render_mode = 0;
        s.stroke_width = 1.0f;
        if (map && !map->IsBoldFont(s.font_index))
            s.bold = false;
        else
            all = false;
    });
    return all;
}

bool VTQPDFEditTextSection::SetTextScript(const VTQPDFEditCharRange& range, int32_t value)
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i) {
        VTQTextChar& ch = chars[(size_t)i];
        if (!validStyle(sheet, ch.style_index) || ch.script == value)
            continue;
        // Only a change of magnitude alters the size: 0 to 1 shrinks 12 to 7.92, 1 to 0 restores
        // it, and 1 to -1 moves the letter at the same size.
        if (std::abs(ch.script) != std::abs(value)) {
            double size = sheet->GetTextStyle(ch.style_index).font_size;
            changeSize(ch, i, ch.script != 0 ? size / kScriptRatio : size * kScriptRatio, false);
        }
        // Set after the size change, which reads the former script to choose between shrinking and
        // restoring.
        ch.script = value;
        // Set raised or lowered by the user, the letter goes where the script puts it, not where
        // the page had it.
        ch.rise = 0;
    }
    return true;
}

// Takes one value per covered character, the last one repeating: {1, 0} over four characters gives
// 1, 0, 0, 0. An empty list changes nothing.
void VTQPDFEditTextSection::SetScriptArrays(const VTQPDFEditCharRange& range, const std::vector<int32_t>& values)
{
    if (values.empty())
        return;
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    size_t cursor = 0;
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i) {
        int32_t value = values[cursor];
        // Moves on before the skips below, so that a skipped character still uses up its value and
        // the rest stay aligned.
        if (cursor + 1 < values.size())
            ++cursor;
        VTQTextChar& ch = chars[(size_t)i];
        if (ch.script == value)
            continue;
        if (std::abs(ch.script) != std::abs(value)) {
            // Without a style there is no size to scale, so the script is left too; a mere change
            // of sign needs no size and goes through.
            if (!validStyle(sheet, ch.style_index))
                continue;
            double size = sheet->GetTextStyle(ch.style_index).font_size;
            changeSize(ch, i, ch.script != 0 ? size / kScriptRatio : size * kScriptRatio, false);
        }
        ch.script = value;
        ch.rise = 0;
    }
}

// Appends to the list without clearing it, one value per covered character, which is the form
// SetScriptArrays takes back.
void VTQPDFEditTextSection::GetCharsScript(const VTQPDFEditCharRange& range, std::vector<int32_t>& out) const
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i)
        out.push_back(chars[(size_t)i].script);
}

// Appends the indexes as they stand, unusable ones included, so that the list overload of
// SetCharsStyle can put them back in the same order.
void VTQPDFEditTextSection::GetCharsStyle(const VTQPDFEditCharRange& range, std::vector<int32_t>& out) const
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i)
        out.push_back(chars[(size_t)i].style_index);
}

// Writes the index alone: the cached metrics and first_style keep their values.
void VTQPDFEditTextSection::SetCharStyle(const VTQPDFEditCharPlace& place, int32_t index)
{
    if (place.char_index >= 0 && place.char_index < (int32_t)chars.size())
        chars[(size_t)place.char_index].style_index = index;
}

void VTQPDFEditTextSection::SetCharsStyle(const VTQPDFEditCharRange& range, int32_t index, bool)
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::min(last, (int32_t)chars.size() - 1); i >= first && i >= 0; --i)
        chars[(size_t)i].style_index = index;
}

// Pairs indexes with characters as SetScriptArrays does, the last index repeating, and refreshes
// the metrics. With updateWidth false a character keeps the width it had.
void VTQPDFEditTextSection::SetCharsStyle(const VTQPDFEditCharRange& range, const std::vector<int32_t>& indexes, bool updateWidth)
{
    if (indexes.empty())
        return;
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    size_t cursor = 0;
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i) {
        VTQTextChar& ch = chars[(size_t)i];
        ch.style_index = indexes[cursor];
        if (cursor + 1 < indexes.size())
            ++cursor;
        RecomputeMetrics(ch, updateWidth);
    }
}

// Covers 0 to n inclusive, while SetRightStyle starts after n and SetMidStyle covers a + 1 to b.
// With ten characters, left 3, mid 3 to 6 and right 6 meet without overlap: 0-3, 4-6, 7-9.
void VTQPDFEditTextSection::SetLeftStyle(int32_t n, int32_t index)
{
    for (int32_t i = std::min(n, (int32_t)chars.size() - 1); i >= 0; --i)
        chars[(size_t)i].style_index = index;
}

void VTQPDFEditTextSection::SetRightStyle(int32_t n, int32_t index)
{
    for (int32_t i = (int32_t)chars.size() - 1; i > n && i >= 0; --i)
        chars[(size_t)i].style_index = index;
}

void VTQPDFEditTextSection::SetMidStyle(int32_t a, int32_t b, int32_t index)
{
    for (int32_t i = std::min(b, (int32_t)chars.size() - 1); i > a && i >= 0; --i)
        chars[(size_t)i].style_index = index;
}

void VTQPDFEditTextSection::SetAllStyle(int32_t index)
{
    for (VTQTextChar& ch : chars)
        ch.style_index = index;
}

bool VTQPDFEditTextSection::SetCharacterSpacing(const VTQPDFEditCharRange& range, float value)
{
    // Refused before a character is touched; -10 itself is accepted.
    if (value < -10)
        return false;
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i)
        chars[(size_t)i].character_spacing = value;
    return true;
}

// The cursor belongs to the caller and stays where this stops, so one list can be continued by a
// further call. Once the values run out, the remaining characters keep their spacing.
bool VTQPDFEditTextSection::SetCharacterSpacing(const VTQPDFEditCharRange& range, const std::vector<float>& values, size_t& cursor)
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size() && cursor < values.size(); ++i)
        chars[(size_t)i].character_spacing = values[cursor++];
    return true;
}

// Answers -1000 both for an empty range and for mixed spacing. Each value is compared with the
// first, not with its neighbour, so small steps cannot add up unnoticed.
float VTQPDFEditTextSection::GetCharacterSpacing(const VTQPDFEditCharRange& range) const
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    bool any = false;
    float value = -1000.0f;
    for (int32_t i = std::max(first, 0); i <= last && i < (int32_t)chars.size(); ++i) {
        float v = chars[(size_t)i].character_spacing;
        if (!any) {
            value = v;
            any = true;
        } else if (std::fabs(v - value) > 0.01f) {
            return -1000.0f;
        }
    }
    return any ? value : -1000.0f;
}
