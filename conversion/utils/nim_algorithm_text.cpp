// Text-line clean-up and the small text predicates of NIMAlgorithm.

#include "conversion/utils/nim_algorithm.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/pdf_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace nimbra::utils {

using nimbra::base::Char;
using nimbra::base::Rect;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;

namespace {

// The curly single and double quotes and the two straight ones.
bool is_quote(uint32_t u)
{
    return u == 0x2018 || u == 0x2019 || u == 0x201C || u == 0x201D || u == 0x22 || u == 0x27;
}

// Compares boxes exactly, so it finds a character drawn twice on one spot, but not a copy shifted
// by a fraction of a point.
bool same_char(const Char& a, const Char& b)
{
    return a.box.x0 == b.box.x0 && a.box.y0 == b.box.y0 && a.box.x1 == b.box.x1 && a.box.y1 == b.box.y1 &&
           a.unicode == b.unicode;
}

}  // namespace

// Cleans each line's characters, marks superscripts, optionally joins equally styled neighbours,
// then drops empty lines, rebuilds rectangles and text, and removes lines that leave the page.
// Rectangles are rebuilt last because the earlier steps change which characters a span holds.
void NIMAlgorithm::clean_up_textline(std::vector<TextLine>& lines, bool keep_repeated_chars, bool merge_equal_styles)
{
    if (lines.empty())
        return;
    Rect page = nimbra::base::PDFManager::get_transform_page_rect();
    // Vertical lines are measured against a page with its sides exchanged. The first line decides
    // this for the whole list.
    if (!lines.front().horizontal)
        std::swap(page.x1, page.y1);
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine& line = lines[i];
        const Rect entry = line.rect;
        // Taken from the rectangle the line came with, as the reference for the superscript test
        // below.
        const float line_centre = (entry.y0 + entry.y1) / 2, line_height = entry.y1 - entry.y0;
        for (size_t j = 0; j < line.spans.size(); ++j) {
            TextSpan& span = line.spans[j];
            PDFUtils::cleanup_span_chars(span.chars, j == 0, j + 1 == line.spans.size() && i + 1 == lines.size());
            span.cleanup();
            if (!keep_repeated_chars) {
                std::vector<Char> kept;
                // Only direct neighbours are compared: with A, A, B, A at fitting places the
                // second A goes, and the last one stays.
                for (const Char& c : span.chars)
                    if (kept.empty() || !same_char(kept.back(), c))
                        kept.push_back(c);
                span.chars = std::move(kept);
            }
            span.rect = nimbra::base::box_union(span.chars, [](const Char& c) -> const Rect& { return c.box; });
            // A lone quote mark sits high by nature and would pass for a superscript.
            if (span.chars.size() == 1 && is_quote(span.chars[0].unicode))
                continue;
            // The first span looks at the second, the others at the one before. That one has
            // already been handled, so with sizes 12, 7, 7 the second span, once raised, carries
            // 12, and the third is compared with 12 as well.
            const TextSpan* neighbour = nullptr;
            if (j == 0 && line.spans.size() > 1)
                neighbour = &line.spans[1];
            else if (j > 0)
                neighbour = &line.spans[j - 1];
            if (!neighbour)
                continue;
            float centre = (span.rect.y0 + span.rect.y1) / 2;
            // Superscript means smaller than the neighbour and centred more than a fifth of the
            // line height above the middle: for a line from 100 to 120 the span's centre must be
            // above 106. The span then takes the neighbour's size, and the flag alone tells it
            // apart.
            if (neighbour->style.font_size > span.style.font_size && centre < line_centre - line_height / 5) {
                span.style.superscript = true;
                span.style.font_size = neighbour->style.font_size;
            }
        }
        // Equal neighbours gather in the first span of their run: styles A, A, B, A merge the
        // first two, while the last A stays apart because B moved the anchor. This follows the
        // superscript step, which changes styles.
        if (merge_equal_styles && line.spans.size() >= 2) {
            size_t anchor = 0;
            for (size_t k = 1; k < line.spans.size(); ++k) {
                if (line.spans[anchor].style == line.spans[k].style)
                    line.spans[anchor].merge(line.spans[k]);
                else
                    anchor = k;
            }
        }
        std::erase_if(line.spans, [](const TextSpan& s) { return s.chars.empty(); });
    }
    // Lines without spans must go before the loop below builds rectangles from spans.
    std::erase_if(lines, [](const TextLine& l) { return l.spans.empty() || l.spans.back().chars.empty(); });
    for (TextLine& line : lines) {
        for (TextSpan& span : line.spans) {
            span.rect = nimbra::base::box_union(span.chars, [](const Char& c) -> const Rect& { return c.box; });
            PDFUtils::set_span_text(span);
        }
        line.rect = nimbra::base::box_union(line.spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
    }
    // A line is kept only if it lies wholly within the page and has some width and height.
    std::erase_if(lines, [&](const TextLine& l) {
        const Rect& r = l.rect;
        bool inside = page.x0 <= r.x0 && r.x0 <= page.x1 && page.x0 <= r.x1 && r.x1 <= page.x1 && page.y0 <= r.y0 &&
                      r.y0 <= page.y1 && page.y0 <= r.y1 && r.y1 <= page.y1;
        return !inside || std::min(r.y1 - r.y0, r.x1 - r.x0) < 1e-6f;
    });
}

// Tells whether the first line starts to the left of those after it. Left edges 50, 70, 70 give
// true. 50, 70, 60 give false, because the third line is indented 10 points less than the second
// and only 5 are allowed.
bool NIMAlgorithm::have_hanging_space(std::vector<TextLine> lines)
{
    size_t n = lines.size();
    if (n < 2)
        return false;
    float x0 = lines[0].rect.x0;
    float d = x0 - lines[1].rect.x0;
    if (n == 2)
        return d < 0;
    for (size_t k = 2; k < n; ++k) {
        float dk = x0 - lines[k].rect.x0;
        if (std::fabs(d) - std::fabs(dk) > 5 || dk > 0.1f)
            return false;
    }
    return d < 0;
}

// Accepts digits with at most one point between them and ignores trailing white space: "12.5 "
// passes, while ".5", "5.", "1.2.3" and "-3" do not.
bool NIMAlgorithm::string_is_number(const std::string& text)
{
    if (text.empty())
        return false;
    size_t i = text.size() - 1;
    // Stops at index 0, since the unsigned index would wrap below it.
    while (i > 0 && std::isspace((unsigned char)text[i]))
        --i;
    bool point = false;
    for (size_t k = 0; k <= i; ++k) {
        unsigned char c = (unsigned char)text[k];
        if (c < 128 && std::isdigit(c))
            continue;
        if (c == '.' && !point && k != i && text[k + 1] != '.') {
            point = true;
            continue;
        }
        return false;
    }
    return text[0] != '.' && text[i] != '.';
}

// Looks for the words anywhere in the lowered name, so they count inside a longer word too.
bool NIMAlgorithm::isBoldFont(const std::string& name)
{
    static const char* const kWords[] = {"bold", "heavy", "black", "thick", "ultra", "demi", "extrabold",
                                         "extrablack", "boldmt", "bd", "hv", "blk", "exbd"};
    std::string lowered = name;
    for (char& c : lowered)
        c = (char)std::tolower((unsigned char)c);
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* word) { return lowered.find(word) != std::string::npos; });
}

// Latin letters, basic, accented and extended, whose words are set apart by spaces.
bool NIMAlgorithm::is_space_delimited_character(uint32_t c)
{
    return (c >= 192 && c <= 255) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 256 && c <= 383);
}

// Closing punctuation after which a space is usual: ! ) , . : ; ? ] and }.
bool NIMAlgorithm::need_add_space_char(uint32_t c)
{
    return c == 33 || c == 41 || c == 44 || c == 46 || c == 58 || c == 59 || c == 63 || c == 93 || c == 125;
}

// Decides whether joining the next line needs a space after this one. A closing mark counts only
// after a Latin letter, so "word." gives true and "12." false. If the mark is a span of its own,
// the letter is sought at the end of the span before it.
bool NIMAlgorithm::is_line_need_last_space(const TextLine& line)
{
    if (!line.horizontal || line.spans.empty() || line.spans.back().chars.empty())
        return false;
    const TextSpan& last = line.spans.back();
    uint32_t c = last.chars.back().unicode;
    if (c == 32 || is_space_delimited_character(c))
        return true;
    if (!need_add_space_char(c))
        return false;
    if (last.chars.size() >= 2)
        return is_space_delimited_character(last.chars[last.chars.size() - 2].unicode);
    if (line.spans.size() >= 2 && !line.spans[line.spans.size() - 2].chars.empty())
        return is_space_delimited_character(line.spans[line.spans.size() - 2].chars.back().unicode);
    return false;
}

// Stores the mean gap between neighbouring boxes: 0 to 5, 6 to 10 and 13 to 18 leave gaps of 1 and
// 3, so 2. Overlapping boxes can make it negative, and a span of one character keeps the spacing
// it had.
void NIMAlgorithm::set_span_char_spacing(TextSpan& span)
{
    size_t n = span.chars.size();
    if (n < 2)
        return;
    float sum = 0;
    for (size_t k = 1; k < n; ++k)
        sum += span.chars[k].box.x0 - span.chars[k - 1].box.x1;
    span.style.char_spacing = sum / (float)(n - 1);
}

}  // namespace nimbra::utils
