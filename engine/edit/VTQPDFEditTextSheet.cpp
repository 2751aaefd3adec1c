/*
 * Holds the distinct styles in a vector and turns a character's style index into measures on the
 * page. Characters refer to styles by index, so AddTextStyle only ever appends. The measuring
 * methods look the style up, ask the font map for values in thousandths of the font size and scale
 * them; a bad index or an absent font gives 0.
 */
#include "edit/VTQPDFEditTextSheet.h"

#include "edit/VTQPDFEditFontMap.h"

VTQPDFEditTextSheet::VTQPDFEditTextSheet(std::unique_ptr<VTQPDFEditFontMap> fontMap) : m_fontMap(std::move(fontMap)) {}

VTQPDFEditTextSheet::~VTQPDFEditTextSheet() = default;

// Appending can move the vector's elements, so a reference from GetTextStyle must not be used
// after this call.
int32_t VTQPDFEditTextSheet::AddTextStyle(const VTQPDFEditTextStyle& style)
{
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == style)
            return (int32_t)i;
    m_styles.push_back(style);
    return (int32_t)m_styles.size() - 1;
}

// Unlike GetTextStyle it accepts any index and answers null for one out of range.
const VTQPDFEditTextStyle* VTQPDFEditTextSheet::styleOf(int32_t index) const
{
    return index >= 0 && index < (int32_t)m_styles.size() ? &m_styles[(size_t)index] : nullptr;
}

bool VTQPDFEditTextSheet::fontOf(const VTQPDFEditTextStyle& style) const
{
    return m_fontMap && style.font_index >= 0 && style.font_index < m_fontMap->CountEditFonts() &&
           m_fontMap->HasFontAt(style.font_index);
}

float VTQPDFEditTextSheet::GetLineAscent(int32_t styleIndex) const
{
    const VTQPDFEditTextStyle* style = styleOf(styleIndex);
    if (!style || !fontOf(*style))
        return 0;
    // With a font ascent of 800 and a size of 12 this is 9.6.
    return m_fontMap->FontAscent(style->font_index) * style->font_size * 0.001f;
}

float VTQPDFEditTextSheet::GetLineDescent(int32_t styleIndex) const
{
    const VTQPDFEditTextStyle* style = styleOf(styleIndex);
    if (!style || !fontOf(*style))
        return 0;
    return m_fontMap->FontDescent(style->font_index) * style->font_size * 0.001f;
}

float VTQPDFEditTextSheet::GetVTQTextCharAscent(const VTQTextChar& ch) const
{
    return GetLineAscent(ch.style_index);
}

float VTQPDFEditTextSheet::GetVTQTextCharDescent(const VTQTextChar& ch) const
{
    return GetLineDescent(ch.style_index);
}

float VTQPDFEditTextSheet::GetVTQTextCharWidth(const VTQTextChar& ch) const
{
    const VTQPDFEditTextStyle* style = styleOf(ch.style_index);
    // A code of -1 marks a character that is not written, so it has no width.
    if (!style || !fontOf(*style) || ch.char_code == -1)
        return 0;
    // A glyph width of 500 at size 10 gives 5, and a horizontal scale of 0.8 makes it 4.
    float w = m_fontMap->GlyphWidth(style->font_index, ch.char_code) * style->font_size * 0.001f;
    // Some fonts give a space no glyph advance: the width table has it.
    if (w < 0.001f)
        w = m_fontMap->TableWidth(style->font_index, ch.char_code) * style->font_size * 0.001f;
    // The advance and the spacing are all narrowed or widened by the horizontal scale.
    return w * style->horizontal_scale;
}

float VTQPDFEditTextSheet::GetVTQTextCharSpace(const VTQTextChar& ch) const
{
    const VTQPDFEditTextStyle* style = styleOf(ch.style_index);
    return style ? style->char_space * style->horizontal_scale : 0;
}

float VTQPDFEditTextSheet::GetVTQTextCharWordSpace(const VTQTextChar& ch) const
{
    const VTQPDFEditTextStyle* style = styleOf(ch.style_index);
    return style ? style->word_space * style->horizontal_scale : 0;
}
