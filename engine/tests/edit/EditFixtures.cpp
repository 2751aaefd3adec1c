/*
 * Implements a font map of invented fonts and the helpers that build laid-out text blocks over it,
 * so that edit tests need no document or real font. The fixture's constructor gives the map to the
 * text data and takes the style sheet from it. Blocks are then built from characters measured
 * through that sheet, arranged, and added to the data. Two functions turn text into strings that
 * tests can compare and print.
 */
#include "EditFixtures.h"

#include "edit/VTQPDFEditArrange.h"

// U+FFFE is refused before the set is looked at, which gives tests a character that no font shows,
// whatever its set holds.
bool StubFontMap::shows(int32_t index, uint16_t word) const
{
    if (!HasFontAt(index) || word == 0xFFFE)
        return false;
    const std::u16string& set = m_fonts[(size_t)index].shows;
    return set.empty() || set.find((char16_t)word) != std::u16string::npos;
}

// A code in zeroWidth has no width in any font here, while TableWidth still returns the advance,
// so the two can be made to disagree.
float StubFontMap::GlyphWidth(int32_t index, int32_t code) const
{
    if (!HasFontAt(index) || zeroWidth.count((uint16_t)code))
        return 0;
    return m_fonts[(size_t)index].advance;
}

// Nothing is ever added: a known name gives its index, an unknown one -1, and the font count stays
// the same.
int32_t StubFontMap::AddFont(const std::string& name)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].name == name)
            return (int32_t)i;
    return -1;
}

// The current font wins even when an earlier one also shows the character. Otherwise the search
// runs upwards from firstSearchFont, with a negative start taken as 0, and gives -1 when no font
// fits.
int32_t StubFontMap::GetWordFontIndex(uint16_t word, FX_Charset, int32_t index)
{
    if (shows(index, word))
        return index;
    for (int32_t i = std::max(firstSearchFont(), 0); i < CountEditFonts(); ++i)
        if (shows(i, word))
            return i;
    return -1;
}

EditFixture::EditFixture(std::vector<StubFontMap::Font> fonts)
{
    auto owned = std::make_unique<StubFontMap>(std::move(fonts));
    // Taken before ownership moves to the data; the pointer is valid only as long as the data
    // lives.
    map = owned.get();
    data = std::make_unique<VTQPDFEditTextData>(std::move(owned));
    sheet = data->GetSheet();
    // Style 0: the first font at 10 points.
    styleIndex(0, 10);
}

VTQPDFEditTextStyle EditFixture::style(int32_t font, float size) const
{
    VTQPDFEditTextStyle s;
    s.font_index = font;
    s.font_size = size;
    return s;
}

int32_t EditFixture::styleIndex(int32_t font, float size)
{
    return sheet->AddTextStyle(style(font, size));
}

std::vector<VTQTextChar> EditFixture::chars(const std::u16string& text, int32_t index)
{
    std::vector<VTQTextChar> out;
    for (char16_t c : text) {
        VTQTextChar ch;
        ch.unicode = c;
        ch.char_code = c;
        ch.style_index = index;
        // Measured last, since the sheet is given the character itself and needs its code and
        // style filled in. The code equals the character, as in the stub's CharCodeFromUnicode.
        ch.width = sheet->GetVTQTextCharWidth(ch);
        ch.ascent = sheet->GetVTQTextCharAscent(ch);
        ch.descent = sheet->GetVTQTextCharDescent(ch);
        out.push_back(ch);
    }
    return out;
}

std::shared_ptr<VTQPDFEditTextBlock> EditFixture::block(const std::vector<std::u16string>& texts, _VTQ_RECT frame, int32_t index)
{
    auto b = std::make_shared<VTQPDFEditTextBlock>(sheet);
    b->SetFrame(frame, false);
    for (const std::u16string& text : texts) {
        VTQPDFEditTextSection section(sheet, 0, index);
        section.chars = chars(text, index);
        section.align_type = VTQPDFEditTextSection::AlignLeft;
        b->AppendSection(std::move(section));
    }
    // Laid out before the data receives it, so a test starts from an arranged block; the caller
    // and the data then share it.
    arrange(*b);
    data->AppendBlock(b);
    return b;
}

_VTQ_RECT EditFixture::arrange(VTQPDFEditTextBlock& b, float pageRight)
{
    // A new arranger for each call, so a test can edit a block and lay it out again with the same
    // margin and a different right edge.
    VTQPDFEditArrange arrange(data.get(), &b);
    arrange.pageRight = pageRight;
    arrange.pageMargin = 5.0f;
    arrange.fixedWidth = true;
    return arrange.RearrangeAll();
}

std::string utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        // One, two or three bytes by value: U+00E9 becomes C3 A9, and U+4E2D becomes E4 B8 AD.
        if (c < 0x80) {
            out.push_back((char)c);
        } else if (c < 0x800) {
            out.push_back((char)(0xC0 | (c >> 6)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        } else {
            out.push_back((char)(0xE0 | (c >> 12)));
            out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string sections(const VTQPDFEditTextBlock& block)
{
    std::string out;
    for (int32_t s = 0; s < block.CountSections(); ++s) {
        // The bar goes before each section but the first, so an empty section still shows: "ab",
        // "" and "c" give "ab||c".
        if (s)
            out += "|";
        out += utf8(block.GetSeciont(s)->GetAllText());
    }
    return out;
}
