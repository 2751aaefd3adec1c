/*
 * Splits the text lines of a list into items at the lines that open with the bullet, and describes
 * the marker in one bullet level. There are two ways in: one goes by match results for the lines,
 * the other by a bullet character found beforehand. Both test their input before they change the
 * list, then make the level, then feed the lines in order to a builder that measures a finished
 * item, strips its bullet and moves the shared `y` to its bottom. The level has to come first,
 * because the builder moves the spans out of the list's text.
 */
#include "conversion/reconstruction/pdf_bullet_lists.h"

#include <cmath>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/pdf_utils.h"

namespace nimbra::reconstruction {

using base::Char;
using base::ListObject;
using base::TextLine;
using base::TextObject;

namespace {

// Tab, space and the ideographic space count as white; a no-break space (0xA0) does not, so it is
// taken for text.
bool is_white(uint32_t c)
{
    return c == 0x09 || c == 0x20 || c == 0x3000;
}

Char empty_char()
{
    return Char{};  // index -1, an invalid box
}

// Looks at the first span alone: a line whose first span is empty answers null even if later spans
// hold characters. The pointer goes stale once the line's spans are changed or moved.
const base::Char* first_char(const TextLine& line)
{
    if (line.spans.empty() || line.spans.front().chars.empty()) return nullptr;
    return &line.spans.front().chars.front();
}

float rounded_non_negative(float v)
{
    return std::max(0.0f, std::round(v));
}

}  // namespace

// Both numeric conversions suit whole-number fields, and the spacing cast drops the fraction: a
// spacing of 0.37 gives 7.4 and is stored as 7.
void copy_marker_run(base::ListLevelStyle& level, const base::Style& style)
{
    level.bold = style.bold;
    level.italic = style.italic;
    level.underline = style.underline;
    level.strikeout = style.strikeout;
    level.shaded = style.highlight;
    level.shading_color = style.highlight_color;
    level.font_size = 2 * style.font_size;
    level.char_spacing = static_cast<int32_t>(style.char_spacing * 20);
    level.char_scale = style.char_scale;
}

namespace {

// One bullet level from the region's first span; items and gaps emptied.
void make_bullet_level(ListObject& list, const std::string& level_text, const base::Color& color,
                       const base::Rect& region)
{
    list.numbering.levels.clear();
    base::ListLevelStyle level;
    level.num_fmt = base::kNumFmtBullet;
    level.level_text = level_text;
    const auto& lines = list.text.lines;
    if (!lines.empty() && !lines.front().spans.empty()) {
        const base::Style style = lines.front().spans.front().style;
        level.color = utils::NIMAlgorithm::color_to_hex_string(color, false);
        // The exact name is compared, so a longer name that merely contains it passes unchanged.
        const std::string font = style.font_name == "Symbol" ? "Arial" : style.font_name;
        level.ascii_font = level.high_ansi_font = level.complex_font = font;
        level.east_asian_font = font;
        copy_marker_run(level, style);
    }
    if (!lines.empty()) {
        const float first = lines.front().rect.x0;
        const float second = SecondNonSpaceLeft(lines.front(), first);
        // With the region at 72, the bullet at 90 and the text after it at 108, the left indent is
        // 36 and the hanging indent 18. A line with fewer than two visible characters falls back
        // to its own left edge, which makes the hanging indent 0; negative distances also become
        // 0.
        level.left_indent = static_cast<int32_t>(rounded_non_negative(second - region.x0));
        level.hanging = static_cast<int32_t>(rounded_non_negative(second - first));
    }
    list.numbering.levels.push_back(level);
    // Items and gaps are emptied together because they run in parallel: closing an item adds one
    // entry to each.
    list.items.clear();
    list.marker_gaps.clear();
}

// Collects moved lines and closes them into items.
struct ItemBuilder {
    ListObject& list;
    PDFTextParser& text_parser;
    const base::Rect& region;
    // A reference to the caller's running position, so closing items advances it for whoever
    // called the list builder.
    float& y;
    char32_t bullet;
    std::vector<TextLine> pending;

    void add(TextLine& line)
    {
        TextLine moved = std::move(line);
        // A moved-from vector has no promised content, so the spans are cleared to leave the line
        // plainly empty; the line itself stays, and the caller's loop over the lines goes on
        // undisturbed.
        line.spans.clear();
        line.rect = moved.rect;  // the list's own text keeps the rectangle
        pending.push_back(std::move(moved));
    }

    void close()
    {
        // Lets callers close before the first line has been added without producing an empty item.
        if (pending.empty()) return;
        TextObject item;
        item.position = base::box_union(pending, [](const TextLine& l) -> const base::Rect& { return l.rect; });
        item.lines = std::move(pending);
        pending.clear();
        // Measured while `y` still stands at the bottom of the item before, and while the bullet
        // is still in the text. Moving `y` earlier would lose the room above this item.
        text_parser.parse_spacing(region, nullptr, y, &item, nullptr, false);
        RemoveBulletAndWhitespace(item, bullet, list.marker_gaps);
        y = item.position.y1;
        list.items.push_back(std::move(item));
    }
};

}  // namespace

char32_t FirstNonSpaceChar(const TextLine& line)
{
    for (const auto& span : line.spans)
        for (const auto& c : span.chars)
            if (!is_white(c.unicode)) return c.unicode;
    return 0;
}

// Counts visible characters across spans: in a bullet, a space and "Item", the bullet is the first
// and "I" the second, so the left edge of "I" is answered even if it starts a new span.
float SecondNonSpaceLeft(const TextLine& line, float fallback)
{
    int seen = 0;
    for (const auto& span : line.spans)
        for (const auto& c : span.chars)
            if (!is_white(c.unicode) && ++seen == 2) return c.box.x0;
    return fallback;
}

// Picks the byte count by range: 0x2022 lies below 0x10000 and becomes the three bytes E2 80 A2. A
// code above 0x10FFFF gives an empty string.
std::string unicode_to_utf8(uint32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

Char get_unorder_list_feature_str(const TextObject& text, float left)
{
    if (text.lines.size() < 2) return empty_char();
    const Char* candidate = first_char(text.lines.front());
    if (candidate == nullptr) return empty_char();
    for (size_t i = 1; i < text.lines.size(); ++i) {
        if (text.lines[i].empty()) continue;
        const Char* c = first_char(text.lines[i]);
        if (c == nullptr || c->unicode != candidate->unicode || std::fabs(c->box.x0 - candidate->box.x0) >= 3.0f) continue;
        // Reached at the first later line that opens with the same character less than 3 units
        // away sideways. The candidate must then also stand within 5 units of `left`: at 72 it
        // passes for a `left` of 70 and fails for 80.
        return std::fabs(candidate->box.x0 - left) < 5.0f ? *candidate : empty_char();
    }
    return empty_char();
}

// Adds exactly one gap on every path, 0 when there is no text or no bullet, so that the gaps stay
// in step with the items.
void RemoveBulletAndWhitespace(TextObject& item, char32_t bullet, std::vector<float>& gaps)
{
    if (item.lines.empty() || item.lines.front().spans.empty()) {
        gaps.push_back(0);
        return;
    }
    TextLine& line = item.lines.front();
    for (auto& span : line.spans) {
        for (size_t k = 0; k < span.chars.size(); ++k) {
            if (span.chars[k].unicode != static_cast<uint32_t>(bullet)) continue;
            // Kept before the erase below, which destroys the character it is read from.
            const float right = span.chars[k].box.x1;
            size_t end = k + 1;
            while (end < span.chars.size() && is_white(span.chars[end].unicode)) ++end;
            span.chars.erase(span.chars.begin() + static_cast<std::ptrdiff_t>(k),
                             span.chars.begin() + static_cast<std::ptrdiff_t>(end));
            utils::PDFUtils::set_span_text(span);
            line.cleanup();
            // Read after the cleanup, from the line's left edge as it then stands: an edge at 108
            // and a bullet ending at 96 give a gap of 12. The return follows at once, since the
            // cleanup may have changed the spans being looped over.
            gaps.push_back(line.rect.x0 - right);
            return;
        }
    }
    gaps.push_back(0);
}

bool BuildMatchedBulletList(ListObject& list, const std::vector<utils::MatchResult>& matches, PDFTextParser& text_parser,
                            const base::Rect& region, float& y, base::ConvertType)
{
    // The first line must carry a bullet, and the test below wants the same bullet on at least one
    // later line; a lone marker does not make a list.
    if (matches.size() < 2 || !matches.front().matched || matches.front().fmt != base::kNumFmtBullet) return false;
    const std::string& level_text = matches.front().level_text;
    auto same_bullet = [&](const utils::MatchResult& m) {
        return m.matched && m.fmt == base::kNumFmtBullet && m.level_text == level_text;
    };
    if (std::none_of(matches.begin() + 1, matches.end(), same_bullet)) return false;
    if (list.text.lines.empty()) return false;

    const char32_t bullet = FirstNonSpaceChar(list.text.lines.front());
    const base::Color color =
        list.text.lines.front().spans.empty() ? base::Color{} : list.text.lines.front().spans.front().style.font_color;
    make_bullet_level(list, level_text, color, region);
    ItemBuilder items{list, text_parser, region, y, bullet, {}};
    for (size_t i = 0; i < list.text.lines.size(); ++i) {
        if (i < matches.size() && same_bullet(matches[i])) items.close();
        items.add(list.text.lines[i]);
    }
    items.close();
    return true;
}

bool BuildSymbolBulletList(ListObject& list, const Char& bullet, PDFTextParser& text_parser, const base::Rect& region,
                           float& y, base::ConvertType)
{
    const base::Rect& b = bullet.box;
    // The box must have a real extent, which also turns away the empty character that stands for
    // "no bullet found". Up to 1 unit below zero is tolerated.
    if (!(b.x0 < b.x1 && b.y0 < b.y1 && b.x0 >= -1 && b.y0 >= -1) || list.text.lines.empty()) return false;
    const auto& first_spans = list.text.lines.front().spans;
    list.bullet_char = bullet.unicode;
    if (!first_spans.empty()) {
        list.bullet_color = first_spans.front().style.font_color;
        list.bullet_font = first_spans.front().style.font_name;
    }
    make_bullet_level(list, unicode_to_utf8(bullet.unicode), list.bullet_color, region);
    ItemBuilder items{list, text_parser, region, y, static_cast<char32_t>(bullet.unicode), {}};
    for (auto& line : list.text.lines) {
        const Char* c = first_char(line);
        // The sideways test keeps a line that opens with the same character further in, such as a
        // nested one, from starting an item. Lines ahead of the first bullet form an item of their
        // own.
        if (!line.empty() && c != nullptr && c->unicode == bullet.unicode && std::fabs(c->box.x0 - b.x0) < 3.0f) {
            items.close();
        }
        items.add(line);
    }
    items.close();
    return true;
}

}  // namespace nimbra::reconstruction
