#include "conversion/writers/common/text_lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

#include "conversion/writers/common/utf8.h"

namespace nimbra::writers {

namespace {

// Dots of a leader: the full stop, the middle and one-dot leaders, the ellipsis (three dots) and
// the dot operator; how many dots each counts for.
int leader_dots(char32_t c)
{
    switch (c) {
    case U'.': case U'\u00B7': case U'\u2024': case U'\u22C5': return 1;
    case U'\u2026': return 3;
    default: return 0;
    }
}

bool is_space(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

// A character of page references: digits, commas and dashes between them, spaces, and the
// letters of lower-case roman numerals.
bool is_reference(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U',' || c == U'-' || c == U'\u2013' || is_space(c) ||
           std::u32string_view(U"ivxlcdm").find(c) != std::u32string_view::npos;
}

struct Decoded {
    std::vector<char32_t> chars;
    std::vector<size_t> span_of;  // the span each character comes from
    std::vector<size_t> byte_of;  // where it starts in its span's text
};

Decoded decode(const base::TextLine& line)
{
    Decoded d;
    for (size_t s = 0; s < line.spans.size(); ++s) {
        const std::string& text = line.spans[s].text;
        for (size_t i = 0; i < text.size();) {
            const size_t at = i;
            d.chars.push_back(next_code_point(text, i));
            d.span_of.push_back(s);
            d.byte_of.push_back(at);
        }
    }
    return d;
}

// The page position of the character `k`, by its share of its span's text.
float x_of(const base::TextLine& line, const Decoded& d, size_t k)
{
    const base::TextSpan& span = line.spans[d.span_of[k]];
    const float share = span.text.empty() ? 0.0f : float(d.byte_of[k]) / float(span.text.size());
    return span.rect.x0 + share * (span.rect.x1 - span.rect.x0);
}

// The characters [from, to) of `line` as spans, each keeping its span's style and place.
void append_piece(const base::TextLine& line, const Decoded& d, size_t from, size_t to, base::TextLine& out)
{
    for (size_t k = from; k < to;) {
        const size_t s = d.span_of[k];
        size_t end = k;
        while (end < to && d.span_of[end] == s)
            ++end;
        const base::TextSpan& source = line.spans[s];
        base::TextSpan piece = source;
        const size_t first = d.byte_of[k];
        const size_t last = end < d.chars.size() && d.span_of[end] == s ? d.byte_of[end] : source.text.size();
        piece.text = source.text.substr(first, last - first);
        // The spacing measured over the whole span, dots and all, would spread a piece's letters.
        if (first > 0 || last < source.text.size())
            piece.style.char_spacing = 0;
        // Tabs before a span's own words stay with its first piece.
        piece.tab_index = first == 0 ? source.tab_index : 0;
        out.spans.push_back(std::move(piece));
        k = end;
    }
}

}  // namespace

std::optional<LeaderLine> split_dot_leader(const base::TextLine& line)
{
    if (!line.horizontal || line.spans.empty())
        return std::nullopt;
    const Decoded d = decode(line);
    size_t end = d.chars.size();
    while (end > 0 && is_space(d.chars[end - 1]))
        --end;
    // The references: short, and holding a digit or a roman numeral.
    size_t tail = end;
    while (tail > 0 && is_reference(d.chars[tail - 1]))
        --tail;
    while (tail < end && is_space(d.chars[tail]))
        ++tail;
    if (tail == end || end - tail > 24)
        return std::nullopt;
    const bool digits = std::any_of(d.chars.begin() + std::ptrdiff_t(tail), d.chars.begin() + std::ptrdiff_t(end),
                                    [](char32_t c) { return c >= U'0' && c <= U'9'; });
    const bool roman = std::all_of(d.chars.begin() + std::ptrdiff_t(tail), d.chars.begin() + std::ptrdiff_t(end),
                                   [](char32_t c) { return c >= U'a' && c <= U'z'; });
    if (!digits && !roman)
        return std::nullopt;
    // The leader: at least four dots, spaced or not, right before the references.
    size_t leader = tail;
    int dots = 0;
    while (leader > 0 && (leader_dots(d.chars[leader - 1]) > 0 || is_space(d.chars[leader - 1]))) {
        dots += leader_dots(d.chars[leader - 1]);
        --leader;
    }
    if (dots < 4)
        return std::nullopt;
    // A stop that closes the entry's last word ("E." of a name, before spaced dots) stays with
    // the entry.
    size_t entry_end = leader;
    if (leader > 0 && d.chars[leader] == U'.' && is_space(d.chars[leader + 1]) &&
        d.span_of[leader] == d.span_of[leader - 1])
        entry_end = leader + 1;
    size_t kept = entry_end;
    while (kept > 0 && is_space(d.chars[kept - 1]))
        --kept;

    LeaderLine result;
    result.line.angle = line.angle;
    result.line.horizontal = line.horizontal;
    result.line.rect = line.rect;
    result.line.line_break = true;
    append_piece(line, d, 0, kept, result.line);
    const size_t references = result.line.spans.size();
    append_piece(line, d, tail, d.chars.size(), result.line);
    if (references == result.line.spans.size())
        return std::nullopt;
    result.line.spans[references].tab_index = 1;
    result.references = references;
    result.leader_left = kept > 0 ? x_of(line, d, entry_end) : line.rect.x0;
    result.right = line.rect.x1;
    return result;
}

std::optional<LeaderStop> dot_leader_stop(const base::TextObject& text)
{
    std::optional<LeaderStop> stop;
    for (const base::TextLine& line : text.lines) {
        const std::optional<LeaderLine> leader = split_dot_leader(line);
        if (!leader)
            continue;
        if (!stop)
            stop = LeaderStop{leader->leader_left, leader->right};
        stop->leader_left = std::min(stop->leader_left, leader->leader_left);
        stop->right = std::max(stop->right, leader->right);
    }
    return stop;
}

bool ends_at_leader_stop(const base::TextLine& line, const LeaderStop& stop)
{
    if (!line.horizontal || line.spans.empty() || split_dot_leader(line))
        return false;
    const float size = line.spans.back().style.font_size;
    if (std::fabs(line.rect.x1 - stop.right) > std::max(1.0f, 0.5f * size))
        return false;
    const Decoded d = decode(line);
    size_t end = d.chars.size();
    while (end > 0 && is_space(d.chars[end - 1]))
        --end;
    size_t tail = end;
    while (tail > 0 && d.chars[tail - 1] >= U'0' && d.chars[tail - 1] <= U'9')
        --tail;
    // A number of a few digits after a space, with the entry's words before it.
    return tail < end && end - tail <= 4 && tail > 0 && is_space(d.chars[tail - 1]) &&
           std::any_of(d.chars.begin(), d.chars.begin() + std::ptrdiff_t(tail),
                       [](char32_t c) { return !is_space(c) && !is_reference(c); });
}

bool starts_with_bullet(const base::TextLine& line)
{
    for (const base::TextSpan& span : line.spans) {
        size_t i = 0;
        while (i < span.text.size() && span.text[i] == ' ')
            ++i;
        if (i == span.text.size())
            continue;
        const char32_t c = next_code_point(span.text, i);
        // Round, square and triangular bullets, the hyphen bullet, the bullet operator and TeX's
        // centred asterisk; the triangles pointing right are beamer's (U+25B6) and those of
        // other slide classes, black and white, large and small.
        static constexpr std::u32string_view bullets = U"\u2022\u25E6\u25AA\u25AB\u25CF\u25CB\u25A0\u25A1\u2023\u2043"
                                                       U"\u2219\u2217\u25B6\u25B7\u25B8\u25B9\u25BA\u25BB";
        return bullets.find(c) != std::u32string_view::npos && (i == span.text.size() || span.text[i] == ' ');
    }
    return false;
}

std::optional<size_t> broken_word_end(const base::TextLine& line, const base::TextLine& next)
{
    if (line.spans.empty())
        return std::nullopt;
    const std::string& end = line.spans.back().text;
    const size_t hyphen = end.find_last_not_of(' ');
    if (hyphen == std::string::npos || end[hyphen] != '-')
        return std::nullopt;
    // The letter before the hyphen: in the same run, or the run before one of the hyphen alone.
    const std::string* word = &end;
    size_t letter = hyphen;
    if (hyphen == 0 && line.spans.size() > 1) {
        word = &line.spans[line.spans.size() - 2].text;
        letter = word->size();
    }
    if (letter == 0 || !(std::isalpha((unsigned char)(*word)[letter - 1]) || (unsigned char)(*word)[letter - 1] >= 0x80))
        return std::nullopt;
    for (const base::TextSpan& span : next.spans) {
        size_t i = span.text.find_first_not_of(' ');
        if (i == std::string::npos)
            continue;
        const char32_t c = next_code_point(span.text, i);
        const bool lower = (c >= U'a' && c <= U'z') || (c >= U'\u00DF' && c <= U'\u00FF' && c != U'\u00F7');
        return lower ? std::optional<size_t>(hyphen) : std::nullopt;
    }
    return std::nullopt;
}

bool lines_at_own_indents(const base::TextObject& text)
{
    if (text.lines.size() < 3 || text.rotation != 0 || text.type == base::kCode || text.type == base::kAlgorithm ||
        dot_leader_stop(text))
        return false;
    for (size_t i = 0; i + 1 < text.lines.size(); ++i)
        if (!text.lines[i].line_break)
            return false;
    const float second = text.lines[1].rect.x0;
    return std::any_of(text.lines.begin() + 2, text.lines.end(),
                       [second](const base::TextLine& line) { return std::fabs(line.rect.x0 - second) >= 1; });
}

namespace {

// `text` cut into pieces, each starting at one of `starts` (ascending, the first 0).
std::vector<base::TextObject> pieces_at(const base::TextObject& text, const std::vector<size_t>& starts)
{
    std::vector<base::TextObject> pieces;
    for (size_t p = 0; p < starts.size(); ++p) {
        const size_t end = p + 1 < starts.size() ? starts[p + 1] : text.lines.size();
        base::TextObject piece = text;
        piece.lines.assign(text.lines.begin() + long(starts[p]), text.lines.begin() + long(end));
        piece.lines.back().line_break = false;
        // A paragraph cut off ends at its last word: the space that parted it from the next
        // one's first word goes with the line end.
        if (p + 1 < starts.size() && !piece.lines.back().spans.empty()) {
            std::vector<base::TextSpan>& spans = piece.lines.back().spans;
            std::string& last = spans.back().text;
            last.erase(last.find_last_not_of(' ') + 1);
            if (last.empty() && spans.size() > 1)
                spans.pop_back();
        }
        piece.position = base::box_union(piece.lines, [](const base::TextLine& l) -> const base::Rect& { return l.rect; });
        // Each piece's indents from its own lines: the edge its lines past the first start at,
        // and its first line's step in or out from there.
        const float origin = text.position.x0 - text.left_indent;  // the column's edge
        const float first = piece.lines.front().rect.x0;
        float body = piece.lines.size() > 1 ? piece.lines[1].rect.x0 : first;
        for (size_t i = 1; i < piece.lines.size(); ++i)
            body = std::min(body, piece.lines[i].rect.x0);
        piece.left_indent = std::max(0.0f, std::min(body, first) - origin);  // a hanging line's edge
        piece.first_line_indent = std::max(0.0f, first - body);
        piece.hanging_indent = std::max(0.0f, body - first);
        if (p > 0) {
            piece.space_before = 0;
            piece.is_bookmark_target = false;
        }
        if (p + 1 < starts.size())
            piece.space_after = 0;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace

std::vector<base::TextObject> paragraphs_of(const base::TextObject& text)
{
    std::vector<size_t> starts{0};
    if (text.rotation == 0 && text.type != base::kCode && text.type != base::kAlgorithm &&
        text.alignment != base::kAlignCenter && text.alignment != base::kAlignRight && text.lines.size() >= 2) {
        float left = text.lines.front().rect.x0;
        for (const base::TextLine& line : text.lines)
            left = std::min(left, line.rect.x0);
        for (size_t i = 1; i < text.lines.size(); ++i) {
            const base::TextLine& line = text.lines[i];
            const float size = line.spans.empty() ? 0.0f : line.spans.front().style.font_size;
            const float indent = std::max(2.0f, 0.5f * size);
            const bool set_in = line.rect.x0 - left >= indent;
            const bool steps_out = i + 1 == text.lines.size() || text.lines[i + 1].rect.x0 <= line.rect.x0 - indent;
            if (text.lines[i - 1].line_break && set_in && steps_out)
                starts.push_back(i);
        }
    }
    if (starts.size() == 1)
        return {text};
    return pieces_at(text, starts);
}

std::vector<base::TextObject> ended_short(const base::TextObject& text, const std::function<bool(size_t)>& ends)
{
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < text.lines.size(); ++i)
        if (ends(i - 1))
            starts.push_back(i);
    if (starts.size() == 1)
        return {text};
    return pieces_at(text, starts);
}

bool reaches_measure(const base::TextObject& text, size_t i)
{
    if (i >= text.lines.size())
        return false;
    std::vector<float> ends;
    for (size_t k = 0; k + 1 < text.lines.size(); ++k)
        if (!text.lines[k].line_break)
            ends.push_back(text.lines[k].rect.x1);
    float measure = text.lines.front().rect.x1;
    if (ends.empty()) {
        for (const base::TextLine& line : text.lines)
            measure = std::max(measure, line.rect.x1);
    } else {
        // The middle one, the lower of two: a line set past the edge (a long address) moves it not.
        const auto middle = ends.begin() + long((ends.size() - 1) / 2);
        std::nth_element(ends.begin(), middle, ends.end());
        measure = *middle;
    }
    const base::TextLine& line = text.lines[i];
    const float size = line.spans.empty() ? 0.0f : line.spans.back().style.font_size;
    return line.rect.x1 >= measure - std::max(1.0f, 0.5f * size);
}

namespace {

bool roman_numeral(std::string value)
{
    for (char& c : value)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    static const std::regex numeral("m{0,3}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})");
    return !value.empty() && std::regex_match(value, numeral);
}

// A page number as it is printed alone on a line: digits or a roman numeral, perhaps after the
// word "Page", between dashes ("- 12 -", "– iv –") or in a row of dots (". . . Page 6 . . .").
bool page_number_text(std::string text)
{
    const size_t first = text.find_first_not_of(". ");
    if (first == std::string::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(". ") + 1 - first);
    if (text.size() > 32)
        return false;  // never a page number, and kept from the pattern matcher
    static const std::regex framed("\\s*(?:(?:-|\xE2\x80\x93|\xE2\x80\x94)\\s*)?(?:[Pp]age\\s+)?([0-9A-Za-z]{1,8})"
                                   "\\s*(?:(?:-|\xE2\x80\x93|\xE2\x80\x94)\\s*)?");
    std::smatch match;
    if (!std::regex_match(text, match, framed))
        return false;
    const std::string core = match[1].str();
    return std::all_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; }) || roman_numeral(core);
}

}  // namespace

namespace {

// A figure laid behind the text (a slide's background) stands in no line's way.
bool behind_text(const base::PageObject& object)
{
    return object.type == base::kFigure && object.get_image() && object.get_image()->placement == 0;
}

// The one-line texts begun on the page's lowest line in its lowest fifth, each under everything
// else across its width; empty where anything else begins on that line, or where the lowest
// line is none such. Notes in the margin beside it, begun above it, may run on past it.
std::vector<const base::PageObject*> lowest_line(const base::Page& page)
{
    const base::PageObject* lowest = nullptr;
    for (const base::Section& band : page.sections)
        for (const base::Column& column : band.columns)
            for (const base::PageObject& object : column.objects)
                if (!behind_text(object) && (!lowest || object.position.y0 > lowest->position.y0))
                    lowest = &object;
    if (!lowest || !base::is_paragraph_kind(lowest->type) || lowest->position.y0 < 0.8f * page.height)
        return {};
    std::vector<const base::PageObject*> line;
    for (const base::Section& band : page.sections)
        for (const base::Column& column : band.columns)
            for (const base::PageObject& object : column.objects)
                if (!behind_text(object) && object.position.y0 < lowest->position.y1 &&
                    object.position.y0 > 2 * lowest->position.y0 - lowest->position.y1)
                    line.push_back(&object);
    for (const base::PageObject* object : line) {
        const base::TextObject* text = base::is_paragraph_kind(object->type) ? object->get_text() : nullptr;
        if (!text || text->lines.size() != 1)
            return {};
    }
    const auto clear_of = [&line](const base::Rect& r) {
        for (const base::PageObject* object : line) {
            const base::Rect& own = object->position;
            if (((r.x1 > own.x0 && r.x0 < own.x1) || r.y0 > own.y0 - (own.y1 - own.y0)) && own.y0 < r.y1)
                return false;
        }
        return true;
    };
    for (const base::Section& band : page.sections)
        for (const base::Column& column : band.columns)
            for (const base::PageObject& object : column.objects)
                if (!behind_text(object) && !is_foot_line(line, &object) && !clear_of(object.position))
                    return {};
    for (const base::FatObject& fat : page.fat_objects)
        if (!clear_of(fat.rect))
            return {};
    for (const base::ImageSpan& image : page.images)
        if (!clear_of(image.rect))
            return {};
    return line;
}

// A text with each run of digits as one '#': a running foot keeps its words from page to page
// and changes its numbers.
std::string without_numbers(const std::string& text)
{
    std::string key;
    for (char c : text)
        if (c < '0' || c > '9')
            key += c;
        else if (key.empty() || key.back() != '#')
            key += '#';
    return key;
}

}  // namespace

FootLines foot_lines(const base::Page& page, const std::vector<base::Page>& pages)
{
    FootLines line = lowest_line(page);
    if (line.empty())
        return line;
    // The other pages nearest first: a running foot is found on the next page or the one before,
    // and a long document is not walked once a page.
    size_t at = pages.size();
    for (size_t k = 0; k < pages.size(); ++k)
        if (&pages[k] == &page)
            at = k;
    std::vector<const base::Page*> others;
    for (size_t d = 1; d <= pages.size(); ++d) {
        if (at >= d)
            others.push_back(&pages[at - d]);
        if (at + d < pages.size())
            others.push_back(&pages[at + d]);
    }
    for (const base::PageObject* object : line) {
        const std::string text = object->get_text()->get_text(false);
        if (page_number_text(text))
            continue;
        const std::string key = without_numbers(text);
        const auto repeats = [&](const base::Page* other) {
            for (const base::PageObject* foot : lowest_line(*other))
                if (std::fabs(foot->position.y0 - object->position.y0) <= 2 &&
                    without_numbers(foot->get_text()->get_text(false)) == key)
                    return true;
            return false;
        };
        if (std::none_of(others.begin(), others.end(), repeats))
            return {};
    }
    return line;
}

float foot_margin(const base::Page& page, const FootLines& foot)
{
    const bool running = std::any_of(foot.begin(), foot.end(), [](const base::PageObject* line) {
        return !page_number_text(line->get_text()->get_text(false));
    });
    float margin = page.margins[3];
    if (running)
        for (const base::PageObject* line : foot)
            margin = std::max(margin, page.height - line->position.y0);
    return margin;
}

bool texts_beside(const base::TextObject* first, const base::Rect& r, const base::TextObject* second,
                  const base::Rect& q)
{
    for (const base::TextObject* text : {first, second})
        if (!text || text->lines.size() != 1 || text->rotation != 0 || text->alignment == base::kAlignCenter ||
            text->alignment == base::kAlignRight || !text->images.empty())
            return false;
    const float shared = std::min(r.y1, q.y1) - std::max(r.y0, q.y0);
    return shared > 0.5f * std::min(r.y1 - r.y0, q.y1 - q.y0) && (r.x1 <= q.x0 || q.x1 <= r.x0);
}

bool one_line_beside(const base::PageObject& a, const base::PageObject& b)
{
    return base::is_paragraph_kind(a.type) && base::is_paragraph_kind(b.type) &&
           texts_beside(a.get_text(), a.position, b.get_text(), b.position);
}

size_t texts_in_row(const std::vector<base::PageObject>& objects, size_t k, const FootLines& foot)
{
    const auto same_row = [](const base::PageObject& a, const base::PageObject& b) {
        const base::Rect &r = a.position, &q = b.position;
        const float shared = std::min(r.y1, q.y1) - std::max(r.y0, q.y0);
        return one_line_beside(a, b) && shared > 0.5f * std::max(r.y1 - r.y0, q.y1 - q.y0);
    };
    size_t n = 1;
    while (k + n < objects.size()) {
        const base::PageObject& next = objects[k + n];
        if (is_foot_line(foot, &next) || !one_line_beside(objects[k], next))
            break;
        if (n >= 2 && !std::all_of(objects.begin() + long(k), objects.begin() + long(k + n),
                                   [&](const base::PageObject& o) { return same_row(o, next); }))
            break;
        ++n;
    }
    return n >= 2 ? n : 0;
}

bool line_over_table_bottom(const base::PageObject& before, const base::PageObject& object)
{
    if (before.type != base::kStandardTable && before.type != base::kUnstandardTable)
        return false;
    const base::TextObject* text = base::is_paragraph_kind(object.type) ? object.get_text() : nullptr;
    if (!text || text->lines.size() != 1 || text->rotation != 0)
        return false;
    const base::Rect &t = before.position, &r = object.position;
    return r.y0 > t.y0 && r.y0 < t.y1 - 1 && r.y1 > t.y1 && r.x0 >= t.x0 - 1 && r.x1 <= t.x1 + 1;
}

bool light_last_line(const std::vector<base::PageObject>& objects, size_t k, const FootLines& foot)
{
    constexpr uint32_t kLight = 0xE0;
    const base::TextObject* text = base::is_paragraph_kind(objects[k].type) ? objects[k].get_text() : nullptr;
    if (!text || text->lines.size() != 1 || text->rotation != 0 || is_foot_line(foot, &objects[k]))
        return false;
    for (size_t j = k + 1; j < objects.size(); ++j)
        if (!is_foot_line(foot, &objects[j]))
            return false;
    bool any = false;
    for (const base::TextSpan& span : text->lines.front().spans) {
        if (span.text.find_first_not_of(' ') == std::string::npos)
            continue;
        const base::Color& c = span.style.font_color;
        if (c.r < kLight || c.g < kLight || c.b < kLight)
            return false;
        any = true;
    }
    return any;
}

}  // namespace nimbra::writers
