// Text spans of a PDF page: blank spans removed, spans cut at wide gaps, line-end hyphens split off,
// overlapping duplicates resolved, reading order, symbol and space spans folded into their
// neighbours, vertical spans set apart, and the spans joined into text lines.

#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_preprocessor_impl.h"

#include <algorithm>
#include <cmath>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"

namespace nimbra::reconstruction {

using base::Char;
using base::Rect;
using base::TextLine;
using base::TextSpan;
using utils::NIMAlgorithm;

namespace {

// Turns the raw text spans of a page into text lines. Spans are cleaned, cut at wide gaps and
// freed of overlaps; separate steps fold small symbol spans into taller neighbours and move
// vertical spans to a list of their own. One pass over the sorted spans then joins them into
// lines, for rows or for columns. The steps work largely on boxes: blanking a box deletes its
// span, and boxes are stretched or trimmed to steer the joining. clean_up_textline rebuilds the
// boxes from the characters, so it belongs after the joining.
constexpr float kGapCut = 10.0f;           // a wider gap between characters cuts a span
constexpr float kMinAbsorbWidth = 15.0f;   // narrower overlapping duplicates are both kept
constexpr size_t kSymbolWindow = 30;       // neighbours a symbol span is compared with, each way
// Replaces the configured span gap when vertical spans are joined into columns.
constexpr float kColumnJoinGap = 15.0f;

float width_of(const Rect& r) { return r.x1 - r.x0; }
float height_of(const Rect& r) { return r.y1 - r.y0; }

Rect chars_box(const std::vector<Char>& chars)
{
    return base::box_union(chars, [](const Char& c) -> const Rect& { return c.box; });
}

bool is_blank(const Char& c)
{
    // A space counts as blank only with a descent of 0; tab, line feed and carriage return count
    // regardless.
    return (c.unicode == 0x20 && c.descent == 0) || c.unicode == 0x09 || c.unicode == 0x0A || c.unicode == 0x0D;
}

bool same_box(const Rect& a, const Rect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool is_unrotated(float angle) { return std::fabs(angle) < 0.001f; }

void erase_invalid(std::vector<TextSpan>& spans)
{
    std::erase_if(spans, [](const TextSpan& s) { return !base::is_valid_rect(s.rect); });
}

// A span holding a copy of the style of `source` and the characters of `piece`.
TextSpan finished_piece(TextSpan piece, const TextSpan& source)
{
    piece.style = source.style;
    piece.cleanup();
    return piece;
}

}  // namespace

// The line-end hyphen of a span as a span of its own; a fresh span when there is none.
TextSpan split_hyphen(TextSpan& span)
{
    // Refusing a span of one character keeps the original from ending up empty. The soft_hyphen
    // flag set below is how split_text_spans tells a real result from the fresh span returned
    // here.
    if (span.chars.size() < 2 || !span.chars.back().is_hyphen)
        return TextSpan{};
    TextSpan hyphen;
    hyphen.chars.push_back(span.chars.back());
    hyphen.style = span.style;
    hyphen.style.soft_hyphen = true;
    hyphen.cleanup();
    span.chars.pop_back();
    span.rect = chars_box(span.chars);
    return hyphen;
}

// Cuts a span at gaps wider than 10 units: the span keeps what lies before its first wide gap, the
// rest become pieces, and a line-end hyphen comes off the last of them.
std::vector<TextSpan> split_text_spans(TextSpan& span)
{
    std::vector<TextSpan> pieces;
    std::vector<Char>& chars = span.chars;
    if (chars.size() < 2)
        return pieces;
    TextSpan piece;
    for (size_t k = 1; k < chars.size(); ++k) {
        const Char& previous = chars[k - 1];
        Char& current = chars[k];
        // Measured along x, so it applies to unrotated text alone. If the previous character ends
        // at 50, one starting at 61 cuts the span and one starting at 60 does not.
        if (is_unrotated(span.angle) && current.box.x0 > previous.box.x1 + kGapCut) {
            if (!piece.chars.empty()) {
                pieces.push_back(finished_piece(std::move(piece), span));
                piece = TextSpan{};
            }
            piece.chars.push_back(current);
            // Code 0 marks a character as moved, after its copy was stored with the real code.
            // Erasing at once would upset the loop's indices, so the marked ones go at the end.
            current.unicode = 0;
        }
        // The character that has just opened a piece reaches this test as well; the box comparison
        // keeps it from being added twice.
        if (!piece.chars.empty() && !same_box(current.box, piece.chars.back().box)) {
            piece.chars.push_back(current);
            current.unicode = 0;
        }
    }
    if (!piece.chars.empty())
        pieces.push_back(finished_piece(std::move(piece), span));

    // `last` may refer into `pieces`, so it must not be used after the push_back below, which can
    // reallocate the vector.
    TextSpan& last = !pieces.empty() && !pieces.back().chars.empty() ? pieces.back() : span;
    if (!last.chars.empty() && last.chars.back().is_hyphen) {
        TextSpan hyphen = split_hyphen(last);
        if (hyphen.style.soft_hyphen)
            pieces.push_back(std::move(hyphen));
    }
    std::erase_if(chars, [](const Char& c) { return c.unicode == 0; });
    span.rect = chars_box(chars);
    return pieces;
}

void PDFPreprocessor::clean_up_textspan(std::vector<TextSpan>& spans)
{
    std::erase_if(spans, [](const TextSpan& s) { return std::all_of(s.chars.begin(), s.chars.end(), is_blank); });
    // Done before the later steps because process_symbol_span recognises spaces by code 0x20
    // alone.
    for (TextSpan& span : spans)
        for (Char& c : span.chars)
            if (c.unicode == 0x09)
                c.unicode = 0x20;
    // A lone curly double quote gets a box reaching further down, by 6 units at font size 12,
    // which affects the same-line tests. The change survives the splitting, which returns early
    // for one character, and is undone when clean_up_textline rebuilds the boxes.
    for (TextSpan& span : spans)
        if (span.chars.size() == 1 && (span.chars[0].unicode == 0x201C || span.chars[0].unicode == 0x201D))
            span.rect.y1 += 0.5f * span.style.font_size;

    std::vector<TextSpan> pieces;
    for (TextSpan& span : spans) {
        // Such a span also keeps any character with code 0, which split_text_spans would erase as
        // moved.
        if (span.has_unmapped_chars)
            continue;
        for (TextSpan& piece : split_text_spans(span))
            pieces.push_back(std::move(piece));
    }
    for (TextSpan& piece : pieces)
        spans.push_back(std::move(piece));

    sort_spans(spans, true);

    // Overlapping spans of one line: ends trimmed apart, a duplicate drawn over another absorbed.
    for (size_t i = 0; i + 1 < spans.size(); ++i) {
        Rect& a = spans[i].rect;
        // Stops at the first span that starts below `a`, which relies on the row order just
        // established.
        for (size_t j = i + 1; j < spans.size() && spans[j].rect.y0 <= a.y1; ++j) {
            Rect& b = spans[j].rect;
            if (!NIMAlgorithm::is_same_line(a, b, true) || !(b.x0 < a.x1) || !(a.x0 < b.x1)
                || spans[i].angle != spans[j].angle)
                continue;
            const auto centre_in = [](const Rect& inner, const Rect& outer) {
                const float cx = (inner.x0 + inner.x1) / 2, cy = (inner.y0 + inner.y1) / 2;
                return outer.x0 <= cx && cx <= outer.x1 && outer.y0 <= cy && cy <= outer.y1;
            };
            // Neither centre lies in the other box, so the spans merely touch at their ends and
            // only the box of `a` is trimmed. With `a` from 0 to 100 and `b` from 90 to 200, `a`
            // ends at 90; its characters stay.
            if (!centre_in(b, a) && !centre_in(a, b)) {
                if (b.x0 <= a.x0)
                    a.x0 = b.x1;
                else
                    a.x1 = b.x0;
                continue;
            }
            if (width_of(a) < kMinAbsorbWidth || width_of(b) < kMinAbsorbWidth)
                continue;
            // The wider span survives and takes in the other's box, but not its characters. At
            // equal widths the later one survives. The blanked box marks the loser, which
            // erase_invalid removes after the loops so that the indices hold.
            if (width_of(a) <= width_of(b)) {
                b.union_rect(a, false);
                a = Rect{};
            } else {
                a.union_rect(b, false);
                b = Rect{};
            }
        }
    }
    erase_invalid(spans);
}

// With `rows`, spans run top to bottom and left to right within a line; without it, columns run
// left to right and spans top to bottom within each.
void PDFPreprocessor::sort_spans(std::vector<TextSpan>& spans, bool rows)
{
    // Not a strict order (the same-line test is not transitive): the merge sort stays in range.
    utils::merge_sort(spans, [rows](const TextSpan& a, const TextSpan& b) {
        if (NIMAlgorithm::is_same_line(a.rect, b.rect, rows))
            return rows ? a.rect.x0 < b.rect.x0 : a.rect.y0 < b.rect.y0;
        return rows ? a.rect.y0 < b.rect.y0 : a.rect.x0 < b.rect.x0;
    });
}

void PDFPreprocessor::move_elements(std::vector<TextSpan>& spans, std::vector<TextSpan>& vertical_spans,
                                    const std::vector<base::Object>& objects) const
{
    const auto in_table = [&objects](const Rect& r) {
        return std::any_of(objects.begin(), objects.end(), [&r](const base::Object& o) {
            if (o.type != base::kStandardTable && o.type != base::kUnstandardTable)
                return false;
            const Rect& t = o.position;
            const float left = std::max(t.x0 - 1, 0.0f), top = std::max(t.y0 - 1, 0.0f);
            const auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
            return within(r.x0, left, t.x1 + 1) && within(r.x1, left, t.x1 + 1) && within(r.y0, top, t.y1 + 1)
                && within(r.y1, top, t.y1 + 1);
        });
    };
    // A vertical span inside a table stays with the horizontal ones. The stable partition keeps
    // the sorted order on both sides, and the moved spans are appended to what `vertical_spans`
    // already holds.
    auto moved = std::stable_partition(spans.begin(), spans.end(), [&](const TextSpan& s) {
        return s.orientation == base::kHorizontal || in_table(s.rect);
    });
    std::move(moved, spans.end(), std::back_inserter(vertical_spans));
    spans.erase(moved, spans.end());
}

// Folds a span of up to three characters, or of spaces alone, into the first nearby span that is
// taller and has exactly the same font size. Nearby means within 0.8 of the small span's height:
// for one 5 units high, its box may reach 4 units outside the other. Although const, the method
// edits the shared span list.
void PDFPreprocessor::process_symbol_span() const
{
    std::vector<TextSpan>& spans = impl_->spans;
    const size_t n = spans.size();
    for (size_t i = 0; i < n; ++i) {
        TextSpan& a = spans[i];
        const bool spaces_only =
            std::all_of(a.chars.begin(), a.chars.end(), [](const Char& c) { return c.unicode == 0x20; });
        if (!spaces_only && a.chars.size() > 3)
            continue;
        const float d = 0.8f * height_of(a.rect);
        const size_t first = i >= kSymbolWindow ? i - kSymbolWindow : 0;
        const size_t end = std::min(i + kSymbolWindow + 1, n);
        for (size_t j = first; j < end; ++j) {
            if (j == i)
                continue;
            TextSpan& b = spans[j];
            const Rect& ar = a.rect;
            const Rect& br = b.rect;
            const float top = std::max(br.y0 - d, 0.0f), bottom = br.y1 + d;
            const float left = std::max(br.x0 - d, 0.0f), right = br.x1 + d;
            const auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
            if (!(height_of(ar) < height_of(br)) || !within(ar.y0, top, bottom) || !within(ar.y1, top, bottom)
                || !within(ar.x0, left, right) || !within(ar.x1, left, right) || !(br.x0 - d < ar.x1)
                || !(ar.x0 < right) || a.style.font_size != b.style.font_size)
                continue;
            // The side is chosen by the left edges: a symbol starting right of its host's start is
            // appended, any other goes in front.
            const auto at = ar.x0 > br.x0 ? b.chars.end() : b.chars.begin();
            b.chars.insert(at, a.chars.begin(), a.chars.end());
            b.metric = std::max(b.metric, a.metric);
            b.tab_index = std::max(b.tab_index, a.tab_index);
            b.rect = chars_box(b.chars);
            a.rect = Rect{};
            a.chars.clear();
            break;
        }
        // A space span that found no host is removed if it measures less than 2 units both ways.
        if (spaces_only && base::is_valid_rect(a.rect) && std::max(width_of(a.rect), height_of(a.rect)) < 2.0f) {
            a.rect = Rect{};
            a.chars.clear();
        }
    }
    erase_invalid(spans);
}

namespace {

// Moves an all-underscore span (a fill-in line) left and up by its font size, so that it reaches
// the label in front of it.
void widen_fill_in_line(TextSpan& span)
{
    if (!span.is_all_for_char(0x5F))
        return;
    // The right and lower edges stay, so the box grows: at font size 10, a corner at (100, 700)
    // moves to (90, 690). This serves the joining alone, since clean_up_textline returns to the
    // characters' boxes.
    span.rect.x0 -= span.style.font_size;
    span.rect.y0 -= span.style.font_size;
}

TextLine emitted_line(std::vector<TextSpan>& spans, bool horizontal)
{
    TextLine line;
    line.angle = spans.front().angle;
    line.horizontal = horizontal;
    line.rect = base::box_union(spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
    line.spans = std::move(spans);
    spans.clear();
    return line;
}

// One pass over sorted spans: each joins the line being built or starts the next one.
template <typename Joins, typename Trim>
std::vector<TextLine> assemble_lines(std::vector<TextSpan>& spans, bool horizontal, Joins joins, Trim trim)
{
    std::vector<TextLine> lines;
    if (spans.empty())
        return lines;
    // Spans are tried against the line under construction and no earlier one, so the input must
    // already be sorted. A span that does not fit closes that line for good. Spans are copied into
    // the lines, while the caller's list keeps the boxes changed here.
    std::vector<TextSpan> current{spans.front()};
    for (size_t k = 1; k < spans.size(); ++k) {
        TextSpan& s = spans[k];
        const Rect line_box = base::box_union(current, [](const TextSpan& c) -> const Rect& { return c.rect; });
        widen_fill_in_line(s);
        if (joins(s, line_box, current) && std::fabs(s.angle - current.front().angle) <= 0.001f) {
            trim(s.rect, line_box);
            current.push_back(s);
        } else {
            lines.push_back(emitted_line(current, horizontal));
            current.push_back(s);
        }
    }
    lines.push_back(emitted_line(current, horizontal));
    std::erase_if(lines, [](const TextLine& l) { return !base::is_valid_rect(l.rect); });
    return lines;
}

}  // namespace

std::vector<TextLine> PDFPreprocessor::merge_pdf_spans_to_text_lines() const
{
    std::vector<TextSpan>& spans = impl_->spans;
    PreprocessSettings& settings = impl_->settings;
    // Must precede the reading of `t`: a gap of 0 fails the `t > 0` test, which leaves each span
    // as a line of its own. The zeros are stored in the shared settings and outlast this call.
    if (base::PDFManager::process_page_word_break(spans)) {
        settings.span_join_gap = 0;
        settings.line_join_gap = 0;
    }
    if (spans.empty())
        return {};
    sort_spans(spans, true);
    const float t = settings.span_join_gap;
    return assemble_lines(
        spans, true,
        [t](const TextSpan& s, const Rect& r, const std::vector<TextSpan>& line) {
            // `t` limits both the distance and the font size difference. With t = 5 and a line
            // ending at x 100, a span starting at 104 may join if its size differs by less than 5
            // from that of the line's last span.
            return t > 0 && NIMAlgorithm::is_same_line(s.rect, r, true) && s.rect.x1 > r.x0 - t
                && s.rect.x0 < r.x1 + t && std::fabs(s.style.font_size - line.back().style.font_size) < t
                && !base::runs_over_other_line(s, line);
        },
        [](Rect& s, const Rect& r) {
            // A span that overlaps the line and runs past it starts where the line ends: 95 to 140
            // against a line ending at 100 becomes 100 to 140. One that ends within the line is
            // left as it is.
            if (r.x0 < s.x1 && s.x0 < r.x1 && s.x1 > r.x1)
                s.x0 = r.x1;
        });
}

std::vector<TextLine> PDFPreprocessor::merge_pdf_spans_to_text_lines_column(std::vector<TextSpan>& spans) const
{
    if (spans.empty())
        return {};
    PreprocessSettings& settings = impl_->settings;
    // Stored in the shared settings, so a later merge_pdf_spans_to_text_lines would start from
    // this gap and no longer from the configured one.
    settings.span_join_gap = kColumnJoinGap;
    if (base::PDFManager::process_page_word_break(spans)) {
        settings.span_join_gap = 0;
        settings.line_join_gap = 0;
    }
    sort_spans(spans, false);
    const float t = settings.span_join_gap;
    return assemble_lines(
        spans, false,
        [t](const TextSpan& s, const Rect& r, const std::vector<TextSpan>&) {
            // A single character joins its column at any vertical distance; longer spans must come
            // within the gap.
            const bool near = s.rect.y1 > r.y0 - t && s.rect.y0 < r.y1 + t;
            return t > 0 && NIMAlgorithm::is_same_line(s.rect, r, false) && (near || s.chars.size() == 1);
        },
        [](Rect& s, const Rect& r) {
            if (r.y0 < s.y1 && s.y0 < r.y1 && s.y1 > r.y1)
                s.y0 = r.y1;
        });
}

void PDFPreprocessor::clean_up_textline(std::vector<TextLine>& lines)
{
    const Rect page = base::PDFManager::get_transform_page_rect();
    for (TextLine& line : lines) {
        // Empty spans go first, as the boxes are then rebuilt from characters.
        std::erase_if(line.spans, [](const TextSpan& s) { return s.chars.empty(); });
        for (TextSpan& span : line.spans)
            span.rect = chars_box(span.chars);
        line.rect = base::box_union(line.spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
    }
    const auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
    // A line reaching over the page edge on any side is dropped whole, not clipped, as is one
    // whose shorter side is under 0.15 units.
    std::erase_if(lines, [&](const TextLine& l) {
        const Rect& r = l.rect;
        return l.spans.empty() || !within(r.x0, page.x0, page.x1) || !within(r.x1, page.x0, page.x1)
            || !within(r.y0, page.y0, page.y1) || !within(r.y1, page.y0, page.y1)
            || std::min(width_of(r), height_of(r)) < 0.15f;
    });
}

}  // namespace nimbra::reconstruction
