/*
 * Lays out characters as lines inside a rectangle. The text is a list of sections, one per
 * paragraph, which InsertWord, InsertSection and DeleteAll edit without placing anything;
 * RearrangeAll then picks the font size if asked to and calls layout, which fills in lines,
 * positions and the content rectangle. Initialize must come first, since the editing methods and
 * RearrangeAll do nothing before it. After an edit or a changed setting, lines and positions are
 * out of date until RearrangeAll runs.
 */
#include "core/appearance/VTQVariableText.h"

#include <algorithm>
#include <cmath>

namespace {

// The sizes automatic sizing chooses from, as form fields use them.
const float kAutoSizes[] = {4, 6, 8, 9, 10, 12, 14, 18, 20, 25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100, 110, 120, 130, 144};

bool isSpace(uint16_t w)
{
    return w == ' ' || w == 0x3000;
}

}  // namespace

void VTQVariableText::Initialize()
{
    if (m_initialized)
        return;
    // From here on there is at least one section, even for empty text. The flag is set before
    // RearrangeAll, which would return at once without it.
    m_sections.assign(1, Section());
    m_initialized = true;
    RearrangeAll();
}

int32_t VTQVariableText::GetTotalWords() const
{
    int32_t total = 0;
    for (const Section& s : m_sections)
        total += (int32_t)s.words.size() + 1;  // a paragraph break counts as a character
    // No break follows the last section: "ab" and "c" count 3 + 2 - 1 = 4.
    return std::max(0, total - 1);
}

VTQWordPlace VTQVariableText::InsertWord(const VTQWordPlace& place, uint16_t word, FX_Charset charset)
{
    if (!m_initialized || m_sections.empty())
        return place;
    if (m_limitChar > 0 && GetTotalWords() >= m_limitChar)
        return place;
    if (m_charArray > 0 && GetTotalWords() >= m_charArray)
        return place;
    int32_t s = std::clamp(place.section, 0, (int32_t)m_sections.size() - 1);
    auto& words = m_sections[s].words;
    // place.word counts through the whole section and place.line is not read. -1 inserts at the
    // front; the returned place names the new character, so passing it to the next call continues
    // after it.
    int32_t at = std::clamp(place.word + 1, 0, (int32_t)words.size());
    Word w;
    w.word = word;
    w.charset = charset;
    int32_t def = m_provider ? m_provider->GetDefaultFontIndex() : 0;
    w.fontIndex = m_provider ? m_provider->GetWordFontIndex(m_password ? m_password : word, charset, def) : 0;
    if (w.fontIndex < 0)
        w.fontIndex = def;
    words.insert(words.begin() + at, w);
    return {s, 0, at};
}

VTQWordPlace VTQVariableText::InsertSection(const VTQWordPlace& place)
{
    if (!m_initialized || !m_multiLine || m_sections.empty())
        return place;
    // The break itself counts as a character, so the limits apply here too.
    if (m_limitChar > 0 && GetTotalWords() >= m_limitChar)
        return place;
    if (m_charArray > 0 && GetTotalWords() >= m_charArray)
        return place;
    int32_t s = std::clamp(place.section, 0, (int32_t)m_sections.size() - 1);
    auto& words = m_sections[s].words;
    int32_t at = std::clamp(place.word + 1, 0, (int32_t)words.size());
    Section next;
    // What follows the place moves to the new section: with "abcd" and word 1 the split leaves
    // "ab" and "cd", and the returned place lies before "c".
    next.words.assign(words.begin() + at, words.end());
    words.erase(words.begin() + at, words.end());
    m_sections.insert(m_sections.begin() + s + 1, std::move(next));
    return {s + 1, 0, -1};
}

void VTQVariableText::DeleteAll()
{
    if (!m_initialized)
        return;
    m_sections.assign(1, Section());
}

float VTQVariableText::wordWidth(const Word& w, float size) const
{
    if (!m_provider)
        return 0;
    return m_provider->GetCharWidth(w.fontIndex, m_password ? m_password : w.word) * size / 1000.0f;
}

void VTQVariableText::layout(float size)
{
    const float plateWidth = m_plate.x1 - m_plate.x0;
    int32_t def = m_provider ? m_provider->GetDefaultFontIndex() : 0;
    float defAscent = m_provider ? m_provider->GetTypeAscent(def) * size / 1000.0f : size * 0.8f;
    float defDescent = m_provider ? m_provider->GetTypeDescent(def) * size / 1000.0f : -size * 0.2f;
    float y = m_plate.y1;
    float left = m_plate.x1, right = m_plate.x0;
    bool wrap = m_autoReturn && m_charArray <= 0 && plateWidth > 0;
    for (Section& section : m_sections) {
        section.lines.clear();
        for (Word& w : section.words)
            w.width = wordWidth(w, size);
        // Break the section into lines: at the last space that fits, else before the word that
        // does not fit.
        size_t start = 0, n = section.words.size();
        // The do-while gives an empty section one line too, with the default font's height.
        do {
            Line line;
            float width = 0;
            size_t end = start, lastSpace = SIZE_MAX;
            while (end < n) {
                float w = section.words[end].width;
                // end > start puts at least one character on a line; without it a plate narrower
                // than a character would loop forever. A space never starts a break but hangs over
                // the edge. With widths of 10 and a plate of 35, "ab cd" overflows at c (40 > 35)
                // and goes back to just after the space, giving "ab " and "cd".
                if (wrap && end > start && width + w > plateWidth + 0.001f && !isSpace(section.words[end].word)) {
                    if (lastSpace != SIZE_MAX && lastSpace + 1 > start)
                        end = lastSpace + 1;
                    break;
                }
                if (isSpace(section.words[end].word))
                    lastSpace = end;
                width += w;
                ++end;
            }
            for (size_t i = start; i < end; ++i)
                line.words.push_back(i);
            line.ascent = defAscent;
            line.descent = defDescent;
            for (size_t i : line.words) {
                int32_t f = section.words[i].fontIndex;
                if (m_provider) {
                    line.ascent = std::max(line.ascent, m_provider->GetTypeAscent(f) * size / 1000.0f);
                    line.descent = std::min(line.descent, m_provider->GetTypeDescent(f) * size / 1000.0f);
                }
            }
            section.lines.push_back(std::move(line));
            start = end;
        } while (start < n);

        for (Line& line : section.lines) {
            float lineWidth = 0;
            for (size_t i : line.words)
                lineWidth += section.words[i].width;
            // Trailing spaces of a wrapped line take no room for alignment.
            float trailing = 0;
            for (auto it = line.words.rbegin(); it != line.words.rend() && isSpace(section.words[*it].word); ++it)
                trailing += section.words[*it].width;
            float x = m_plate.x0;
            if (m_charArray > 0) {
                lineWidth = plateWidth;
            } else if (m_alignment == 1) {
                x += (plateWidth - (lineWidth - trailing)) / 2;
            } else if (m_alignment == 2) {
                x += plateWidth - (lineWidth - trailing);
            }
            // Descent is negative, so both steps go down: from a top of 100 with ascent 8 and
            // descent -2 the baseline is 92 and the next line starts at 90.
            y -= line.ascent;
            line.point = {x, y};
            line.width = lineWidth;
            float cx = x;
            float cell = m_charArray > 0 ? plateWidth / (float)m_charArray : 0;
            for (size_t k = 0; k < line.words.size(); ++k) {
                Word& w = section.words[line.words[k]];
                // Comb cells ignore the alignment and centre their character: a plate from 0 to
                // 100 with 5 cells puts a character 10 wide in cell 1 at 20 + 5 = 25.
                if (m_charArray > 0)
                    w.point = {m_plate.x0 + cell * (float)k + (cell - w.width) / 2, y};
                else
                    w.point = {cx, y};
                cx += w.width;
            }
            left = std::min(left, x);
            right = std::max(right, x + lineWidth);
            y += line.descent;
        }
    }
    if (left > right)
        left = right = m_plate.x0;
    m_content = {left, y, right, m_plate.y1};
}

bool VTQVariableText::fits(float size)
{
    // The trial overwrites the lines and the content rectangle, so RearrangeAll has to lay out
    // once more at the chosen size.
    layout(size);
    float w = m_content.x1 - m_content.x0, h = m_content.y1 - m_content.y0;
    float plateW = m_plate.x1 - m_plate.x0, plateH = m_plate.y1 - m_plate.y0;
    bool wrapping = m_autoReturn && m_charArray <= 0;
    return h <= plateH + 0.001f && (wrapping || w <= plateW + 0.001f || m_charArray > 0);
}

void VTQVariableText::RearrangeAll()
{
    if (!m_initialized)
        return;
    if (m_autoSize) {
        // The largest size of the table at which everything fits, else the smallest.
        int lo = 0, hi = (int)(sizeof kAutoSizes / sizeof kAutoSizes[0]) - 1, best = 0;
        // The search relies on smaller sizes fitting whenever a larger one does. It starts at
        // index 12 (size 40) and goes on to 18 (80) if that fits, else to 5 (12). If nothing fits,
        // best stays 0 and the text overflows at size 4.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(kAutoSizes[mid])) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        m_fontSize = kAutoSizes[best];
    }
    layout(m_fontSize);
}

fz_rect VTQVariableText::GetContentRect() const
{
    return m_content;
}
