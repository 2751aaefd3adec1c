#include "core/page/VTQPDFTextPageFind.h"

#include "core/page/VTQPDFTextPage.h"

namespace {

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
    if (c < 0xC0 || isSpace(c))
        return false;
    // General punctuation and CJK punctuation do not make words.
    return !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF00 && c <= 0xFF0F);
}

}  // namespace

int VTQPDFTextPageFind::FindStart(VTQPDFTextPage* textPage, const unsigned short* pattern, int options, int startIndex)
{
    if (!textPage)
        return 0;
    m_page = textPage;
    m_pattern.clear();
    for (const unsigned short* p = pattern; p && *p; ++p)
        m_pattern.push_back((char16_t)*p);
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

bool VTQPDFTextPageFind::matchAt(size_t at, size_t& length) const
{
    const std::u16string& text = m_page->Text();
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
        if (at > 0 && isWordChar(text[at - 1]) && isWordChar(text[at]))
            return false;
        if (t < text.size() && t > at && isWordChar(text[t]) && isWordChar(text[t - 1]))
            return false;
    }
    length = t - at;
    return true;
}

int VTQPDFTextPageFind::FindNext(_VTQ_RANGE* range)
{
    if (range)
        *range = {-1, 0};
    if (!m_page || m_pattern.empty())
        return 0;
    const int count = (int)m_page->Text().size();
    int from;
    if (!m_started)
        from = m_start >= 0 ? m_start : 0;
    else if (m_current < 0)
        from = 0;
    else
        from = m_current + ((m_options & VTQPDFSearchConsecutive) ? 1 : std::max(m_currentLength, 1));
    for (int at = from; at < count; ++at) {
        size_t length = 0;
        if (matchAt((size_t)at, length)) {
            m_started = true;
            m_current = at;
            m_currentLength = (int)length;
            if (range)
                *range = {at, (int)length};
            return 1;
        }
    }
    m_started = true;
    return 0;
}

int VTQPDFTextPageFind::FindPrev(_VTQ_RANGE* range)
{
    if (range)
        *range = {-1, 0};
    if (!m_page || m_pattern.empty())
        return 0;
    const int count = (int)m_page->Text().size();
    int from;
    if (!m_started)
        from = m_start >= 0 ? std::min(m_start, count - 1) : count - 1;
    else if (m_current < 0)
        from = count - 1;
    else
        from = m_current - 1;
    for (int at = from; at >= 0; --at) {
        size_t length = 0;
        if (matchAt((size_t)at, length)) {
            m_started = true;
            m_current = at;
            m_currentLength = (int)length;
            if (range)
                *range = {at, (int)length};
            return 1;
        }
    }
    m_started = true;
    return 0;
}
