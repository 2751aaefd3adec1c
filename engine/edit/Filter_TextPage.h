#pragma once

#include "edit/VTQAnalyserTextPage.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class VTQPDFPage;
class VTQPDFTextPage;
struct VTQTextPageChar;

// The characters of a page for content editing: those of the engine's text page, in its order
// and with its generated spaces and line ends, its hyphens, ligature pieces and right-to-left
// lines, with two differences: characters that a marked-content ActualText replaces carry the
// codes the object's font gives them, and every character has a loose box of the font's full
// height. Built whole by the constructor; the page must outlive it.
class Filter_TextPage {
public:
    using CharInfo = VTQAnalyserCharInfo;

    Filter_TextPage(VTQPDFPage* page, bool rightToLeft);
    ~Filter_TextPage();
    Filter_TextPage(const Filter_TextPage&) = delete;
    Filter_TextPage& operator=(const Filter_TextPage&) = delete;

    int32_t CountChars() const { return (int32_t)m_chars.size(); }
    const CharInfo& GetCharInfo(size_t index) const { return m_chars[index]; }
    bool IsRightToLeft() const { return m_rightToLeft; }
    // The text of the characters; control characters are in the list but not in the text.
    const std::u32string& Text() const { return m_text; }
    // Where a character's text starts in Text(); -1 for a control character.
    int32_t TextIndex(size_t index) const { return m_textIndex[index]; }

    // One character of the engine's text page in this form, loose box included.
    static CharInfo Convert(const VTQTextPageChar& ch);
    // The loose box of a character (its char box where none can be made).
    static fz_rect LooseBox(const CharInfo& ch, const VTQTextGlyph* glyph);

private:
    void build(const VTQPDFTextPage& textPage);
    // The characters of an object whose marked content carries an ActualText string; false
    // when the string does not replace the object's own.
    bool appendActualText(const VTQTextObject& object, const VTQTextObject* previous);
    uint32_t codeFor(pdf_font_desc* font, uint32_t unicode);
    // Adds a character of a left-to-right run (ligatures come apart) or of a right-to-left run
    // (mirrored, then decomposed); control characters stay out of the text either way.
    void appendChar(CharInfo info, bool rightToLeft);
    void push(const CharInfo& info, bool inText);
    void popBack();

    [[maybe_unused]] VTQPDFPage* m_page;
    bool m_rightToLeft;
    std::deque<CharInfo> m_chars;
    std::u32string m_text;
    std::deque<int32_t> m_textIndex;  // one per character
    std::unordered_map<const pdf_font_desc*, std::map<uint32_t, uint32_t>> m_reverse;
    std::unordered_set<const VTQTextObject*> m_repeats;  // simulated bold: drawn once more aside
};
