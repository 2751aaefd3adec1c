#pragma once

#include "core/appearance/IPVT_FontMap.h"

#include <mupdf/fitz.h>

#include <cstdint>
#include <memory>
#include <vector>

// A place in laid-out text: section (paragraph), line within it, word (character) within the
// line; word -1 is the place before the first word.
struct VTQWordPlace {
    int32_t section = 0;
    int32_t line = 0;
    int32_t word = -1;
};

// The layout of appearance text: characters placed into lines inside a rectangle, with line
// breaking, automatic size, alignment, comb cells, a password character and a character limit.
// Positions are in the rectangle's own space (the appearance's form space), y up.
class VTQVariableText {
public:
    // Font metrics for the layout; widths and ascent/descent are in thousandths of the size.
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual int32_t GetCharWidth(int32_t fontIndex, uint16_t word) = 0;
        virtual int32_t GetTypeAscent(int32_t fontIndex) = 0;
        virtual int32_t GetTypeDescent(int32_t fontIndex) = 0;
        virtual int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t fontIndex) = 0;
        virtual int32_t GetDefaultFontIndex() = 0;
    };

    struct Word {
        uint16_t word = 0;
        FX_Charset charset = kCharsetDefault;
        int32_t fontIndex = 0;
        fz_point point = {0, 0};  // the origin of the character
        float width = 0;
    };
    struct Line {
        fz_point point = {0, 0};  // the start of the line on its baseline
        float width = 0;
        float ascent = 0, descent = 0;
        std::vector<size_t> words;  // indexes into the section's words
    };
    struct Section {
        std::vector<Word> words;
        std::vector<Line> lines;
    };

    void SetProvider(Provider* provider) { m_provider = provider; }
    void SetPlateRect(const fz_rect& rect) { m_plate = rect; }
    void SetFontSize(float size) { m_fontSize = size; }
    void SetAutoFontSize(bool on) { m_autoSize = on; }
    void SetAlignment(int32_t alignment) { m_alignment = alignment; }
    void SetMultiLine(bool on) { m_multiLine = on; }
    void SetAutoReturn(bool on) { m_autoReturn = on; }
    void SetPasswordChar(uint16_t c) { m_password = c; }
    void SetLimitChar(int32_t limit) { m_limitChar = limit; }
    void SetCharArray(int32_t cells) { m_charArray = cells; }

    uint16_t GetPasswordChar() const { return m_password; }
    float GetFontSize() const { return m_fontSize; }
    bool IsInitialized() const { return m_initialized; }

    void Initialize();
    void RearrangeAll();
    VTQWordPlace InsertWord(const VTQWordPlace& place, uint16_t word, FX_Charset charset);
    VTQWordPlace InsertSection(const VTQWordPlace& place);
    void DeleteAll();
    int32_t GetTotalWords() const;
    fz_rect GetContentRect() const;
    const std::vector<Section>& GetSections() const { return m_sections; }

private:
    float wordWidth(const Word& w, float size) const;
    // Lays out at `size`; the content's width and height.
    void layout(float size);
    bool fits(float size);

    Provider* m_provider = nullptr;
    fz_rect m_plate = {0, 0, 0, 0};
    float m_fontSize = 0;
    bool m_autoSize = false;
    int32_t m_alignment = 0;
    bool m_multiLine = false;
    bool m_autoReturn = false;
    uint16_t m_password = 0;
    int32_t m_limitChar = 0;
    int32_t m_charArray = 0;
    bool m_initialized = false;
    std::vector<Section> m_sections;
    fz_rect m_content = {0, 0, 0, 0};
};
