/*
 * Searches the text of one page for a pattern, one match per call, forward or backward. FindStart
 * must come first: it spells out ligatures and the like in both the page text and the pattern,
 * then resets the position. FindNext and FindPrev choose the character to begin from and pass it
 * to find, which tries matchAt unit by unit until one fits. Matching runs in units of the folded
 * text, while results and the stored position count characters of the text page.
 */
#include "core/page/VTQPDFTextPageFind.h"

#include "core/page/VTQPDFTextPage.h"

namespace {

// Lower-cases one unit by a fixed offset for ASCII, Latin-1, Greek and Cyrillic capitals. U+00D7,
// the multiplication sign, lies inside the Latin-1 range but has no small form. Units outside
// these ranges come back unchanged, so U+0100 and U+0101 differ even when case is ignored.
char16_t fold(char16_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

bool isSpace(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c == 0x3000;
}

bool isWordChar(char16_t c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return true;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7 || isSpace(c))
        return false;
    // Punctuation and symbols do not make words: general punctuation, currency signs, arrows,
    // mathematical operators (a footnote's star is U+2217) and the symbol and shape blocks after
    // them, supplemental and CJK punctuation, full-width punctuation.
    return !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x20A0 && c <= 0x20CF) && !(c >= 0x2190 && c <= 0x2BFF) &&
           !(c >= 0x2E00 && c <= 0x2E7F) && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF00 && c <= 0xFF0F);
}

}  // namespace

int VTQPDFTextPageFind::FindStart(VTQPDFTextPage* textPage, const unsigned short* pattern, int options, int startIndex)
{
    if (!textPage)
        return 0;
    m_page = textPage;
    m_text = &textPage->Text();
    // When nothing needs folding this is false, and units(), charOf() and firstUnit() use the page
    // text directly, where a unit is a character.
    m_folded = VTQFoldForSearch(*m_text, m_fold);
    m_pattern.clear();
    // The pattern ends at its first zero unit. A null pattern, or one of blanks only, ends up
    // empty, and both find calls then return 0.
    for (const unsigned short* p = pattern; p && *p; ++p) {
        if (const char32_t* letters = VTQSearchLetters(*p)) {
            for (const char32_t* l = letters; *l; ++l)
                m_pattern.push_back((char16_t)*l);
        } else {
            m_pattern.push_back((char16_t)*p);
        }
    }
    // Leading and trailing blanks of a pattern match nothing useful on a page.
    while (!m_pattern.empty() && isSpace(m_pattern.back()))
        m_pattern.pop_back();
    while (!m_pattern.empty() && isSpace(m_pattern.front()))
        m_pattern.erase(m_pattern.begin());
    m_options = options;
    m_start = startIndex;
    m_current = -1;
    m_currentLength = 0;
    m_started = false;
    return 1;
}

// Sets end, one past the last matched unit, only when it returns true.
bool VTQPDFTextPageFind::matchAt(size_t at, size_t& end) const
{
    const std::u16string& text = units();
    const bool matchCase = m_options & VTQPDFSearchMatchCase;
    size_t t = at;
    for (size_t p = 0; p < m_pattern.size(); ++p) {
        char16_t pc = m_pattern[p];
        if (isSpace(pc)) {
            // A blank in the pattern matches any run of blanks, line ends included.
            while (p + 1 < m_pattern.size() && isSpace(m_pattern[p + 1]))
                ++p;
            if (t >= text.size() || !isSpace(text[t]))
                return false;
            while (t < text.size() && isSpace(text[t]))
                ++t;
            // p is on the last blank of the run here, so the loop's own step moves to the next
            // letter.
            continue;
        }
        if (t >= text.size())
            return false;
        char16_t tc = text[t];
        if (matchCase ? tc != pc : fold(tc) != fold(pc))
            return false;
        ++t;
    }
    if (m_options & VTQPDFSearchMatchWholeWord) {
        // An edge is refused only when the units on both sides of it are word characters: "cat"
        // fails inside "concat" because n and c touch. A pattern that begins with punctuation
        // passes this edge even right after a letter.
        if (at > 0 && isWordChar(text[at - 1]) && isWordChar(text[at]))
            return false;
        if (t < text.size() && t > at && isWordChar(text[t]) && isWordChar(text[t - 1]))
            return false;
    }
    end = t;
    return true;
}

int VTQPDFTextPageFind::find(int from, bool forward, _VTQ_RANGE* range)
{
    // Set even when nothing is found. m_current stays as it was after a failure, so the search
    // position is not lost at either end of the text.
    m_started = true;
    const int count = (int)m_text->size();
    if (from < 0 || from >= count)
        return 0;
    // Every unit of a character is a place a match may begin, the letters inside a ligature too.
    const size_t size = units().size();
    // Backward, the search begins at the last unit of the character. If character 4 is the first
    // ligature, "ﬁ", its units are 4 and 5 and firstUnit(5) - 1 gives 5.
    const size_t first = forward ? firstUnit(from) : firstUnit(from + 1) - 1;
    // Going backward, at wraps from 0 to (size_t)-1, which ends the loop.
    for (size_t at = first; forward ? at < size : at != (size_t)-1; forward ? ++at : --at) {
        size_t end = 0;
        if (!matchAt(at, end) || end <= at)
            continue;
        const int location = charOf(at);
        // With "ﬁles" at character 10 and no ligature before it, "files" matches units 10 to 14.
        // charOf(14) is 13, so the length is 4 characters.
        const int length = charOf(end - 1) - location + 1;
        m_current = location;
        m_currentLength = length;
        if (range)
            *range = {location, length};
        return 1;
    }
    return 0;
}

int VTQPDFTextPageFind::FindNext(_VTQ_RANGE* range)
{
    if (range)
        *range = {-1, 0};
    if (!m_page || m_pattern.empty())
        return 0;
    // After a match the search resumes behind it, or one character on with the consecutive option:
    // "aa" in "aaaa" is found at 0 and 2, or at 0, 1 and 2.
    int from;
    if (!m_started)
        from = m_start >= 0 ? m_start : 0;
    else if (m_current < 0)
        from = 0;
    else
        from = m_current + ((m_options & VTQPDFSearchConsecutive) ? 1 : std::max(m_currentLength, 1));
    return find(from, true, range);
}

int VTQPDFTextPageFind::FindPrev(_VTQ_RANGE* range)
{
    if (range)
        *range = {-1, 0};
    if (!m_page || m_pattern.empty())
        return 0;
    // On an empty text count - 1 is -1, which find turns down, as it does a step back from a match
    // at character 0.
    const int count = (int)m_text->size();
    int from;
    if (!m_started)
        from = m_start >= 0 ? std::min(m_start, count - 1) : count - 1;
    else if (m_current < 0)
        from = count - 1;
    else
        from = m_current - 1;
    return find(from, false, range);
}
