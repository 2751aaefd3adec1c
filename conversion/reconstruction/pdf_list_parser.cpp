/*
 * Turns the text lines of one detected list into items with levels, numbers, indents and spacing.
 * Lists that are neither ordered nor unordered get one item per line. For the others the markers
 * of all lines are matched together, and three ways are tried in order: matched bullets, one
 * shared bullet symbol, then numbered items, where a marker opens an item and later lines may
 * continue it. The steps share the list being filled and a running bottom edge, from which the
 * spacing of the next item is measured, so items must be handled top to bottom.
 */
#include "conversion/reconstruction/pdf_list_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_bullet_lists.h"
#include "conversion/reconstruction/pdf_list_styles.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_list_utils.h"

namespace nimbra::reconstruction {

using base::LevelNumFmt;
using base::ListLevelStyle;
using base::ListObject;
using base::Rect;
using base::TextLine;
using base::TextObject;
using utils::MatchResult;

namespace {

// Rounds to whole units and turns a negative distance into 0: 12.6 gives 13, -3.2 gives 0. Text
// that starts left of the region therefore has no indent instead of a negative one.
float rounded_clamped(float v)
{
    return std::max(0.0f, std::round(v));
}

// A bullet is matched but not numbered, so it neither opens an item in numbered_path nor enters
// the format counts of symbol_path_wanted.
bool numbered(const MatchResult& m)
{
    return m.matched && m.fmt != LevelNumFmt::bullet;
}

// The counter path of an item numbered `own` on `level` under the outer levels' last numbers.
// Writers follow it to tell a list that goes on from one that restarts: without it the items
// of an outer level that has no dotted markers would leave the inner items' paths looking as
// though they broke the count ("2.1" after "1.2", with "2." in between).
std::vector<int32_t> counter_path(const std::vector<int>& counters, int level, int own)
{
    // The path has level + 1 entries. With counters {2, 1}, level 1 and own 3 it is {2, 3}; an
    // outer counter that is 0 or absent is written as 1, so no entry before the item's own is
    // below 1.
    std::vector<int32_t> path;
    for (int j = 0; j < level; ++j)
        path.push_back(std::max(1, j < static_cast<int>(counters.size()) ? counters[size_t(j)] : 1));
    path.push_back(own);
    return path;
}

Rect lines_box(const std::vector<TextLine>& lines)
{
    return base::box_union(lines, [](const TextLine& l) -> const Rect& { return l.rect; });
}

// Counts the characters that start within the first `bytes` bytes by skipping UTF-8 continuation
// bytes (10xxxxxx). For "é1", 2 bytes give 1 character and 3 bytes give 2; a length past the end
// is cut to the text's size.
size_t utf8_count(const std::string& text, size_t bytes)
{
    size_t count = 0;
    for (size_t i = 0; i < std::min(bytes, text.size()); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string line_utf8(const std::vector<base::TextSpan>& spans)
{
    std::string out;
    for (const base::TextSpan& span : spans) {
        if (!span.text.empty()) {
            out += span.text;
        } else {
            // A span without text of its own is spelled out from its characters, so that byte
            // offsets into the line still cover it.
            for (const base::Char& c : span.chars) out += unicode_to_utf8(c.unicode);
        }
    }
    return out;
}

size_t span_char_count(const base::TextSpan& span)
{
    // Here the characters come first and the text second, the reverse of line_utf8; the two agree
    // on a position only while a span's text and chars hold the same number of characters.
    return span.chars.empty() ? utf8_count(span.text, span.text.size()) : span.chars.size();
}

bool has_full_width_digit(const std::string& token)
{
    // U+FF10..U+FF19 are EF BC 90..99 in UTF-8.
    for (size_t i = 0; i + 2 < token.size(); ++i) {
        const auto a = static_cast<unsigned char>(token[i]), b = static_cast<unsigned char>(token[i + 1]),
                   c = static_cast<unsigned char>(token[i + 2]);
        if (a == 0xEF && b == 0xBC && c >= 0x90 && c <= 0x99) return true;
    }
    return false;
}

// What follows the last placeholder of a level text: "%1." gives ".".
std::string level_suffix(const std::string& level_text)
{
    const size_t percent = level_text.rfind('%');
    if (percent == std::string::npos) return {};
    // All digits after the last percent sign are skipped, so "%1.%10)" gives ")" and not "0)".
    size_t end = percent + 1;
    while (end < level_text.size() && std::isdigit(static_cast<unsigned char>(level_text[end]))) ++end;
    return level_text.substr(end);
}

// Gives the level the look of the run that holds the marker's first character. `marker_start` is a
// byte offset into the whole line, so `kept` must be the spans as they were before the marker was
// cut off.
void copy_run_style(ListLevelStyle& level, const std::vector<base::TextSpan>& kept, int marker_start)
{
    const std::string text = line_utf8(kept);
    const size_t before = marker_start > 0 ? utf8_count(text, static_cast<size_t>(marker_start)) : 0;
    size_t running = 0;
    for (const base::TextSpan& span : kept) {
        const size_t count = span_char_count(span);
        running += count;
        // The first span whose running total passes `before` holds the marker. With a
        // one-character space span ahead of "1." and a marker start of 1, the totals are 1
        // (skipped) and 3 (taken). Empty spans can't hold it.
        if (count == 0 || running <= before) continue;
        const base::Style& s = span.style;
        copy_marker_run(level, s);
        char color[8];
        // The masks hold each channel to two hex digits, so six digits and the terminator fit in
        // the eight bytes.
        std::snprintf(color, sizeof color, "%02X%02X%02X", s.font_color.r & 0xFF, s.font_color.g & 0xFF,
                      s.font_color.b & 0xFF);
        level.color = color;
        level.ascii_font = level.high_ansi_font = level.complex_font = s.font_name;
        level.east_asian_font = s.alt_font_name.empty() ? s.font_name : s.alt_font_name;
        return;
    }
}

// The format `none` marks a level that no item has described yet; configure fills such a level
// once and afterwards only advances its counter.
ListLevelStyle unconfigured_level()
{
    ListLevelStyle level;
    level.num_fmt = LevelNumFmt::none;
    return level;
}

// One list's numbered path: the levels found so far and the item's place among them.
struct Numbering {
    ListObject& list;
    // The three vectors are indexed by level. A counter of 0 means that no number is current on
    // that level, and a start of 0 that none has been recorded.
    std::vector<float> indents;
    std::vector<int> counters;
    std::vector<int> starts;

    // Dotted numbers of two or more parts fix the level by their length, so "2.3.1" is on level 2
    // wherever it stands. Any other marker is placed by its indent against those of the levels
    // seen so far.
    int choose_level(float indent, const MatchResult& m, const std::vector<int>& dotted)
    {
        const size_t n = dotted.size();
        if (n >= 2) {
            // Levels met for the first time take this item's indent; known levels keep theirs, so
            // later undotted items are still compared with the first position.
            if (indents.size() < n) indents.resize(n, indent);
            if (counters.size() < n) counters.resize(n, 0);
            if (starts.size() < n) starts.resize(n, 0);
            for (size_t j = 0; j < n; ++j) {
                counters[j] = dotted[j];
                // A start is written only while it is 0 and so stays the first number seen on the
                // level, while the counter follows each item.
                if (starts[j] == 0) starts[j] = dotted[j];
            }
            // A new outer number ends the counts below it: after "1.2.4", the item "1.3" sets the
            // third counter back to 0.
            for (size_t j = n; j < counters.size(); ++j) counters[j] = 0;
            return static_cast<int>(n) - 1;
        }
        const int first = std::max(1, m.value);
        if (indents.empty()) {
            indents = {indent};
            counters = starts = {first};
            return 0;
        }
        // The innermost level is tried first. With indents {20, 40}, an indent of 43 is level 1,
        // since it differs by less than 5, which absorbs small shifts between lines.
        for (int level = static_cast<int>(indents.size()) - 1; level >= 0; --level) {
            if (std::fabs(indents[level] - indent) < 5) return level;
        }
        // Deeper than the innermost level opens a new one: with {20, 40}, an indent of 46 passes
        // 44 and becomes level 2, its counter and start set to the marker's number, at least 1.
        if (indent > indents.back() + 4) {
            indents.push_back(indent);
            counters.push_back(first);
            starts.push_back(first);
            return static_cast<int>(indents.size()) - 1;
        }
        // Between known levels the deepest one not clearly right of the item wins. With {20, 40},
        // an indent of 30 gives level 0, because 40 is above 34 and 20 is not; the counter of
        // level 1 is then cleared. Left of all levels, it is level 0.
        int level = 0;
        for (int l = static_cast<int>(indents.size()) - 1; l >= 0; --l) {
            if (indents[l] <= indent + 4) {
                level = l;
                break;
            }
        }
        for (size_t j = level + 1; j < counters.size(); ++j) counters[j] = 0;
        return level;
    }

    // Describes the level on its first item and advances the count on later ones. It needs
    // choose_level to have run for the same item and `levels` to reach at least to `level`.
    void configure(int level, float indent, float hanging, const MatchResult& m, const std::vector<int>& dotted,
                   const std::vector<base::TextSpan>& kept)
    {
        auto& levels = list.numbering.levels;
        if (!dotted.empty()) {
            const std::string suffix = level_suffix(m.level_text);
            // Outer levels that have had no item are filled from this dotted one. If "2.3." comes
            // first with the suffix ".", level 0 becomes "%1." starting at 2. They borrow this
            // item's indent and hanging, having none of their own.
            for (int l = 0; l < level; ++l) {
                if (levels[l].num_fmt != LevelNumFmt::none) continue;
                std::string text = "%1";
                for (int p = 2; p <= l + 1; ++p) text += ".%" + std::to_string(p);
                levels[l].num_fmt = LevelNumFmt::decimal;
                levels[l].level_text = text + suffix;
                levels[l].start = dotted[l];
                levels[l].left_indent = static_cast<int32_t>(indent);
                levels[l].hanging = static_cast<int32_t>(hanging);
            }
        }
        ListLevelStyle& style = levels[level];
        // The item that describes a level doesn't get here, as choose_level has already set its
        // counter. After that a larger number is taken over and any other counts on by one: from
        // 3, a marker 5 gives 5, but a marker 2 gives 4.
        if (style.num_fmt != LevelNumFmt::none) {
            if (level < static_cast<int>(counters.size()))
                counters[level] = m.value > counters[level] ? m.value : counters[level] + 1;
            return;
        }
        if (!dotted.empty()) {
            style.num_fmt = LevelNumFmt::decimal;
        } else if (m.fmt == LevelNumFmt::decimalEnclosedFullstop || m.fmt == LevelNumFmt::decimalEnclosedParen) {
            // The enclosed formats are stored as plain digits, full-width if the token has such a
            // digit; the delimiters come from the level text.
            style.num_fmt = has_full_width_digit(m.token) ? LevelNumFmt::decimalFullWidth : LevelNumFmt::decimal;
        } else {
            style.num_fmt = m.fmt;
        }
        style.level_text = m.level_text;
        style.start = dotted.empty() ? std::max(1, m.value) : dotted.back();
        style.left_indent = static_cast<int32_t>(indent);
        style.hanging = static_cast<int32_t>(hanging);
        copy_run_style(style, kept, m.start);
    }
};

struct Parse {
    const base::Page& page;
    const Rect& region;
    base::ConvertType type;
    PDFTextParser& text_parser;
    // The bottom edge of the item before, moved down as items are done. It is a copy, so the value
    // the caller passed stays available to finish.
    float y;
    ListObject& list;
    bool keep_duplicates;

    void spacing(TextObject& item)
    {
        text_parser.parse_spacing(region, nullptr, y, &item, nullptr, false);
    }

    // One item per line; `own_left` picks the second variant (a list without markers).
    void plain_items(bool own_left)
    {
        list.items.resize(list.text.lines.size());
        for (size_t i = 0; i < list.text.lines.size(); ++i) {
            TextObject& item = list.items[i];
            item.position = list.text.lines[i].rect;
            item.lines.push_back(list.text.lines[i]);
            spacing(item);
            if (type != base::kConvertExcel) {
                const bool recentre = own_left ? item.alignment == base::kAlignCenter || item.alignment == base::kAlignRight
                                               : item.alignment == base::kAlignCenter;
                // A short line can look centred in the region although it is a list item, so
                // outside Excel it is set left and its position kept as an indent: from the list's
                // edge in the first variant, from its own in the second, which treats
                // right-aligned lines alike.
                if (recentre) {
                    item.alignment = base::kAlignLeft;
                    const float left = own_left ? item.position.x0 : list.position.x0;
                    item.left_indent = rounded_clamped(left - region.x0);
                }
            }
            y = item.position.y1;
        }
    }

    // Every item is tidied in either mode; `first_only` stops before emptied items are removed.
    void clean_items(bool first_only)
    {
        for (TextObject& item : list.items) {
            utils::NIMAlgorithm::clean_up_textline(item.lines, keep_duplicates, true);
            base::PDFManager::update_textline_layout(item.lines, Rect{});
        }
        if (first_only) return;
        // An emptied item takes its numbering record and its gap along.
        const bool paired_infos = list.items_info.size() == list.items.size();
        const bool paired_gaps = list.marker_gaps.size() == list.items.size();
        // Survivors move down in place and in order: of A, an empty item and C, C goes to slot 1
        // and the size becomes 2. An item already in its slot is not moved onto itself.
        size_t kept = 0;
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (list.items[i].lines.empty()) continue;
            if (kept != i) {
                list.items[kept] = std::move(list.items[i]);
                if (paired_infos) list.items_info[kept] = std::move(list.items_info[i]);
                if (paired_gaps) list.marker_gaps[kept] = list.marker_gaps[i];
            }
            ++kept;
        }
        list.items.resize(kept);
        if (paired_infos) list.items_info.resize(kept);
        if (paired_gaps) list.marker_gaps.resize(kept);
    }

    void finish(float previous_bottom)
    {
        // Emptied items go first, so that the font test below looks at the first item that is
        // left.
        clean_items(false);
        auto& levels = list.numbering.levels;
        if (!levels.empty() && !list.items.empty() && !list.items.front().lines.empty() &&
            !list.items.front().lines.front().spans.empty()) {
            const base::TextSpan& span = list.items.front().lines.front().spans.front();
            if (span.style.source_font_name == "ocr_font") levels.front().font_size = 2 * span.style.font_size;
        }
        if (type == base::kConvertPpt) {
            // The spacing of the list as a whole is measured from the bottom edge before the list;
            // `y` has already moved past its items.
            float bottom = previous_bottom;
            text_parser.parse_spacing(region, nullptr, bottom, &list.text, nullptr, false);
        }
    }

    // Tells whether the numbers found fail to form a count, in which case the markers are read as
    // one symbol. Two lines marked "1." repeat a token and say yes; a first format seen twice with
    // the same token does too, even if other formats follow.
    bool symbol_path_wanted(const std::vector<MatchResult>& matches) const
    {
        std::map<LevelNumFmt, int> counts;
        int dotted_count = 0;
        for (const MatchResult& m : matches) {
            if (!numbered(m)) continue;
            ++counts[m.fmt];
            if (!ParseDottedSegments(m.token).empty()) ++dotted_count;
        }
        const bool all_single =
            std::none_of(counts.begin(), counts.end(), [](const auto& entry) { return entry.second >= 2; });

        bool same_run = false;
        const MatchResult* first_matched = nullptr;
        int matched_count = 0;
        bool all_same = true;
        for (const MatchResult& m : matches) {
            if (!m.matched) continue;
            if (first_matched == nullptr) first_matched = &m;
            ++matched_count;
            if (m.fmt != first_matched->fmt || m.token != first_matched->token) all_same = false;
        }
        if (first_matched != nullptr && all_same && matched_count >= 2 && first_matched->fmt != LevelNumFmt::bullet)
            same_run = true;
        if (!same_run && !matches.empty() && numbered(matches.front())) {
            const MatchResult& first = matches.front();
            int of_format = 0;
            bool same_token = true;
            for (const MatchResult& m : matches) {
                if (!m.matched || m.fmt != first.fmt) continue;
                ++of_format;
                if (m.token != first.token) same_token = false;
            }
            same_run = of_format >= 2 && same_token;
        }
        // A single dotted number among several lines is taken as part of the text, not as
        // numbering.
        if (dotted_count == 1 && list.text.lines.size() >= 2) return true;
        if (same_run) return true;
        // No format occurs twice here. One lone number still counts as numbering if it is on the
        // first line, with the rest as its continuation; on a later line, or beside another
        // format, it does not.
        if (all_single) return !(counts.size() == 1 && !matches.empty() && numbered(matches.front()));
        return false;
    }

    // Works in two passes: lines are grouped into items, then each item's marker is cut off and
    // numbered. `match_index` pairs with the items by position, so `list.items` must be empty on
    // entry.
    void numbered_path(const std::vector<MatchResult>& matches)
    {
        const LevelNumFmt f0 = matches.empty() ? LevelNumFmt::none : matches.front().fmt;
        std::vector<size_t> match_index;
        std::vector<TextLine> pending;
        size_t pending_index = 0;
        auto close = [&] {
            if (pending.empty()) return;
            TextObject item;
            item.position = lines_box(pending);
            item.lines = std::move(pending);
            pending.clear();
            list.items.push_back(std::move(item));
            match_index.push_back(pending_index);
        };
        for (size_t i = 0; i < list.text.lines.size(); ++i) {
            const TextLine& line = list.text.lines[i];
            // Only markers of the first line's format open items; one of another format inside an
            // item is continuation text. If the first line is a bullet, nothing opens, each line
            // is an item alone, and those with numbers are still numbered below.
            const bool opens = i < matches.size() && numbered(matches[i]) && matches[i].fmt == f0;
            if (opens) {
                close();
                pending.push_back(line);
                // close may run many lines later, so the index of the opening line is kept for
                // finding its match.
                pending_index = i;
            } else if (!pending.empty()) {
                pending.push_back(line);
            } else {
                TextObject item;
                item.position = line.rect;
                item.lines.push_back(line);
                list.items.push_back(std::move(item));
                match_index.push_back(i);
            }
        }
        close();

        Numbering numbering{list, {}, {}, {}};
        std::vector<base::ListItemInfo> infos;
        list.marker_gaps.clear();
        auto unnumbered = [&] {
            base::ListItemInfo info;
            info.level = -1;
            infos.push_back(info);
            list.marker_gaps.push_back(0);
        };
        for (size_t k = 0; k < list.items.size(); ++k) {
            TextObject& item = list.items[k];
            const size_t index = k < match_index.size() ? match_index[k] : 0;
            if (item.lines.empty() || index >= matches.size()) {
                unnumbered();  // one record and one gap per item, whatever it holds
                continue;
            }
            const MatchResult m = matches[index];
            if (!numbered(m)) {
                unnumbered();
                spacing(item);
                y = item.position.y1;
                continue;
            }
            TextLine& first = item.lines.front();
            const float x0 = first.rect.x0;
            const std::vector<int> dotted = ParseDottedSegments(m.token);
            // Copied before the marker is removed from the line, since the level's look is read
            // from the marker's own run.
            const std::vector<base::TextSpan> kept = first.spans;
            const float marker_right = utils::removeListPrefixWithMatcher(first, m);
            float tx = x0;
            if (!first.spans.empty() && !first.spans.front().chars.empty()) tx = first.spans.front().chars.front().box.x0;
            // The indent runs from the region to the text, the hanging part from the marker to the
            // text. With the region at 50, the marker at 70 and the text at 88 they are 38 and 18.
            // Without characters after the marker, the hanging is 0.
            const float indent = rounded_clamped(tx - region.x0);
            const float hanging = rounded_clamped(tx - x0);
            const int level = numbering.choose_level(indent, m, dotted);
            auto& levels = list.numbering.levels;
            while (static_cast<int>(levels.size()) < level + 1) levels.push_back(unconfigured_level());
            numbering.configure(level, indent, hanging, m, dotted, kept);

            base::ListItemInfo info;
            info.level = level;
            if (!dotted.empty()) {
                info.reserved1 = dotted.back();
                info.reserved2 = dotted.back();
                info.numbers = dotted;
            } else {
                // Read after configure, which may have advanced the counter for this item.
                info.reserved1 = level < static_cast<int>(numbering.counters.size()) ? numbering.counters[level] : 0;
                info.reserved2 = level < static_cast<int>(numbering.starts.size()) ? numbering.starts[level] : 1;
                info.numbers = counter_path(numbering.counters, level, m.value > 0 ? m.value : info.reserved1);
            }
            infos.push_back(std::move(info));
            // The line's box must be refreshed without the marker before the gap is measured from
            // its left edge; an overlap counts as a gap of 0.
            first.cleanup();
            list.marker_gaps.push_back(first.rect.x0 < marker_right ? 0.0f : first.rect.x0 - marker_right);
            spacing(item);
            y = item.position.y1;
        }
        list.items_info = std::move(infos);
    }
};

}  // namespace

void PDFListParser::parse(const base::Page& page, const Rect& region, base::ConvertType type,
                          PDFTextParser& text_parser, float& previous_bottom, ListObject* list,
                          bool keep_duplicates) const
{
    if (list == nullptr || list->text.lines.empty()) return;
    Parse parse{page, region, type, text_parser, previous_bottom, *list, keep_duplicates};
    // The list's own indent is measured from the page content, those of its items from the region.
    list->left_indent = list->position.x0 - page.content_rect.x0;
    // This has to come before the texts are gathered: matches are later paired with lines by
    // index, and cleanup can drop empty lines.
    list->text.cleanup(false);
    if (list->type != base::kOrderedList && list->type != base::kUnorderedList) {
        parse.plain_items(false);
        parse.finish(previous_bottom);
        return;
    }

    utils::NumberingOptions options;
    options.build_template = true;
    std::vector<std::string> texts;
    texts.reserve(list->text.lines.size());
    for (const TextLine& line : list->text.lines) texts.push_back(utils::buildLineUtf8(line));
    const std::vector<MatchResult> matches = utils::detectBatchTwoPass(texts, &options);

    // A builder that succeeds has made the items itself, so only the tidying follows; the removal
    // of empty items and the steps of finish are left out.
    if (BuildMatchedBulletList(*list, matches, text_parser, region, parse.y, type)) {
        parse.clean_items(true);
        return;
    }
    if (parse.symbol_path_wanted(matches)) {
        const base::Char bullet = get_unorder_list_feature_str(list->text, list->position.x0);
        if (BuildSymbolBulletList(*list, bullet, text_parser, region, parse.y, type)) {
            parse.clean_items(true);
            return;
        }
        // plain_items adds a line to whatever an item already holds, so items left from the
        // attempt above would end up with extra lines.
        list->items.clear();
        parse.plain_items(true);
    } else {
        parse.numbered_path(matches);
    }
    parse.finish(previous_bottom);
}

}  // namespace nimbra::reconstruction
