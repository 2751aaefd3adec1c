#pragma once

#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// A font map of made-up fonts: each shows a set of characters, every glyph `advance`
// thousandths wide, with fixed ascent and descent. No document is needed.
class StubFontMap : public VTQPDFEditFontMap {
public:
    struct Font {
        std::string name;
        std::u16string shows;  // empty: shows everything but U+FFFE
        float advance = 500;
        float ascent = 800;
        float descent = -200;
        bool bold = false;
        bool italic = false;
        int32_t objectNumber = 0;
    };

    explicit StubFontMap(std::vector<Font> fonts) : VTQPDFEditFontMap(nullptr, nullptr), m_fonts(std::move(fonts)) {}

    bool shows(int32_t index, uint16_t word) const;

    int32_t CountEditFonts() const override { return (int32_t)m_fonts.size(); }
    bool HasFontAt(int32_t index) const override { return index >= 0 && index < CountEditFonts(); }
    float FontAscent(int32_t index) const override { return HasFontAt(index) ? m_fonts[(size_t)index].ascent : 0; }
    float FontDescent(int32_t index) const override { return HasFontAt(index) ? m_fonts[(size_t)index].descent : 0; }
    float GlyphWidth(int32_t index, int32_t code) const override;
    float TableWidth(int32_t index, int32_t) const override { return HasFontAt(index) ? m_fonts[(size_t)index].advance : 0; }
    bool IsBoldFont(int32_t index) const override { return HasFontAt(index) && m_fonts[(size_t)index].bold; }
    bool IsItalicFont(int32_t index) const override { return HasFontAt(index) && m_fonts[(size_t)index].italic; }
    std::string GetFontName(int32_t index) const override { return HasFontAt(index) ? m_fonts[(size_t)index].name : std::string(); }
    int32_t FontObjectNumber(int32_t index) const override { return HasFontAt(index) ? m_fonts[(size_t)index].objectNumber : 0; }
    int32_t AddFont(const std::string& name) override;
    // The current font when it shows the character, else the first later font that does.
    int32_t GetWordFontIndex(uint16_t word, FX_Charset, int32_t index) override;
    int32_t CharCodeFromUnicode(int32_t index, uint16_t word) override { return shows(index, word) ? word : -1; }

    std::set<uint16_t> zeroWidth;  // characters whose glyph has no advance (the table has it)

private:
    std::vector<Font> m_fonts;
};

// Page text data over a stub map, and the helpers that build blocks of it. Style 0 is the
// first font at 10 points.
struct EditFixture {
    explicit EditFixture(std::vector<StubFontMap::Font> fonts = {{"Latin", u"", 500}});

    StubFontMap* map = nullptr;  // owned by the data
    std::unique_ptr<VTQPDFEditTextData> data;
    VTQPDFEditTextSheet* sheet = nullptr;

    VTQPDFEditTextStyle style(int32_t font = 0, float size = 10) const;
    int32_t styleIndex(int32_t font = 0, float size = 10);
    // Characters of the text in one style, measured by the sheet.
    std::vector<VTQTextChar> chars(const std::u16string& text, int32_t styleIndex);
    // A block whose sections hold the texts, laid out in the frame.
    std::shared_ptr<VTQPDFEditTextBlock> block(const std::vector<std::u16string>& sections, _VTQ_RECT frame, int32_t styleIndex = 0);
    _VTQ_RECT arrange(VTQPDFEditTextBlock& block, float pageRight = 600);
};

// A section's text as UTF-8 for readable failures.
std::string utf8(const std::u16string& text);
// Every section's text joined with "|".
std::string sections(const VTQPDFEditTextBlock& block);
