#include "conversion/reconstruction/pdf_text_parser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "conversion/utils/nim_algorithm.h"

namespace nimbra::reconstruction {

using base::kAlignCenter;
using base::kAlignLeft;
using base::kAlignNone;
using base::kAlignRight;

utils::AlignSettings PDFTextParser::align_settings(base::ConvertType type)
{
    utils::AlignSettings s;
    if (type == base::kConvertExcel) {
        s.center_zone_width = 1.0f / 6.0f;
        s.simple_single_line = true;
    }
    return s;
}

void PDFTextParser::parse_spacing(const base::Rect& rect, base::PageObject*, float& y, base::TextObject* text,
                                  base::PageObject*, bool keep_tabs_for_aligned) const
{
    if (text == nullptr || text->lines.empty()) return;
    text->cleanup(false);
    const base::Rect& r = text->position;
    text->space_before = std::max(0.0f, (r.y0 - y) - std::max(0.0f, r.y1 - rect.y1));
    parse_horizontal_spacing(rect, text, keep_tabs_for_aligned);
    parse_line_spacing(text, nullptr);
}

void PDFTextParser::parse_horizontal_spacing(const base::Rect& rect, base::TextObject* text,
                                             bool keep_tabs_for_aligned) const
{
    if (text == nullptr || text->lines.empty()) return;
    const utils::AlignSettings align = align_settings(settings_.convert_type);
    text->alignment = settings_.convert_type == base::kConvertExcel
                          ? utils::parse_alignment_three_zone(rect, text, align)
                          : utils::parse_alignment_optimized(rect, text, align);
    utils::NimAlignUtils::compute_indents(text, align);

    if (text->alignment == kAlignNone) {
        const auto& lines = text->lines;
        if (lines.size() >= 2 && lines[0].rect.x0 > lines[1].rect.x0) {
            text->first_line_indent = lines[0].rect.x0 - lines[1].rect.x0;
        }
        if (utils::NIMAlgorithm::have_hanging_space(lines) && lines.size() >= 2) {
            text->hanging_indent = lines[1].rect.x0 - lines[0].rect.x0;
        }
        text->alignment = kAlignLeft;
        parse_tab_stop(rect, text);
    } else if (text->alignment == kAlignLeft && (text->type == base::kParagraph || text->type == base::kCode) &&
               !keep_tabs_for_aligned) {
        parse_tab_stop(rect, text);
    }
    if (text->alignment == kAlignCenter || text->alignment == kAlignRight) {
        text->first_line_indent = 0;
        text->hanging_indent = 0;
    }
    parse_line_break(rect, text);
}

void PDFTextParser::parse_tab_stop(const base::Rect& rect, base::TextObject* text) const
{
    if (text == nullptr) return;
    const float w = rect.x0;
    const bool any_off_edge = std::any_of(text->lines.begin(), text->lines.end(), [&](const base::TextLine& line) {
        return std::any_of(line.spans.begin(), line.spans.end(),
                           [&](const base::TextSpan& s) { return std::round(std::fabs(s.rect.x0 - w)) >= 1; });
    });
    if (!any_off_edge) return;

    const bool code = text->type == base::kCode;
    const float left = text->position.x0;
    bool pass_first_gap = text->lines.size() > 1;
    for (const auto& line : text->lines) {
        float edge = left;
        for (const auto& span : line.spans) {
            const float gap = span.rect.x0 - edge;
            if (gap > settings_.tab_gap) {
                if (code) {
                    if (gap > span.style.font_size) text->tab_stops.insert(std::floor(span.rect.x0 - w));
                } else if (pass_first_gap) {
                    pass_first_gap = false;
                } else if (gap > 1.2f * span.style.font_size) {
                    text->tab_stops.insert(span.rect.x0 - w);
                }
            }
            edge = span.rect.x1;
        }
    }

    // Stops are offsets from the rectangle's left edge; so are the positions looked up here.
    const auto& stops = text->tab_stops;
    auto position_of = [&](float offset) {
        return static_cast<int32_t>(std::distance(stops.begin(), stops.lower_bound(offset)));
    };
    // In flowing text a line's own start is the paragraph's indents (a hanging or first-line
    // indent), never a tab: a tab there lands past its stop and pushes the line to the next one.
    for (auto& line : text->lines) {
        float edge = w;
        bool line_start = true;
        for (auto& span : line.spans) {
            const float gap = span.rect.x0 - edge;
            if (code) {
                if (gap > settings_.code_tab_gap) {
                    const float k = std::floor(span.rect.x0 - left);
                    span.tab_index = 1 + position_of(k);
                }
            } else if (!line_start && gap > settings_.tab_gap) {
                if (stops.empty()) {
                    span.tab_index = 0;
                } else {
                    int32_t i = position_of(edge - w);
                    if (i != 0) --i;
                    span.tab_index = position_of(span.rect.x0 - w) - i;
                }
            }
            line_start = false;
            edge = span.rect.x1;
        }
    }
}

void PDFTextParser::parse_line_break(const base::Rect& rect, base::TextObject* text) const
{
    if (text == nullptr || text->lines.empty()) return;
    const float width = std::max(1e-6f, rect.x1 - rect.x0);
    if (settings_.narrow_paragraph_ratio >= (text->position.x1 - text->position.x0) / width) {
        for (auto& line : text->lines) line.line_break = true;
    } else {
        for (auto& line : text->lines) {
            float free_end = std::fabs(rect.x1 - line.rect.x1);
            if (text->alignment == kAlignRight) free_end = std::fabs(rect.x0 - line.rect.x0);
            if (text->alignment == kAlignCenter) free_end *= 2;
            if (free_end / width > settings_.short_line_ratio) line.line_break = true;
        }
        // Flowing text goes on where its lines after the first start. Lines that start left of
        // the one before them, past the first, more than once begin something new each: the next
        // name of a tree of folders stepping back out. Once only is text that ran beside a
        // picture at its left and goes on under it. A line set flush to the right edge after
        // one ended short, with the next flush too, starts a paragraph that goes on under it;
        // so does a line set in between two at the text's left edge, by the first-line indent
        // of a paragraph, however the lines around it end.
        std::vector<size_t> outdented;
        float right = text->lines.front().rect.x1;
        float left = text->lines.front().rect.x0;
        for (const auto& line : text->lines) {
            right = std::max(right, line.rect.x1);
            left = std::min(left, line.rect.x0);
        }
        if (text->alignment != kAlignCenter && text->alignment != kAlignRight)
            for (size_t i = 1; i + 1 < text->lines.size(); ++i) {
                const base::TextLine& next = text->lines[i + 1];
                const float size = next.spans.empty() ? 0.0f : next.spans.front().style.font_size;
                const float flush = std::max(1.0f, 0.1f * size);
                if (text->lines[i - 1].line_break && right - text->lines[i].rect.x1 <= flush &&
                    right - next.rect.x1 <= flush)
                    continue;
                if (text->lines[i - 1].rect.x0 - left <= flush && next.rect.x0 - left <= flush)
                    continue;
                if (next.rect.x0 < text->lines[i].rect.x0 - std::max(2.0f, 0.5f * size))
                    outdented.push_back(i);
            }
        if (outdented.size() >= 2)
            for (const size_t i : outdented)
                text->lines[i].line_break = true;
        // A line set in by a first-line indent among lines at the text's left edge, the two after
        // it back at the edge, opens a paragraph: the line before it ended the one before, however
        // near the edge it ran. (One line after it at the edge only is as well the second line of
        // an item hanging before it, which goes on.)
        if (text->alignment != kAlignCenter && text->alignment != kAlignRight)
            for (size_t i = 1; i + 2 < text->lines.size(); ++i) {
                const base::TextLine& line = text->lines[i];
                const float size = line.spans.empty() ? 0.0f : line.spans.front().style.font_size;
                const float flush = std::max(1.0f, 0.1f * size);
                const auto at_edge = [&](size_t k) { return text->lines[k].rect.x0 - left <= flush; };
                if (line.rect.x0 - left >= std::max(2.0f, 0.5f * size) && at_edge(i - 1) && at_edge(i + 1) &&
                    at_edge(i + 2))
                    text->lines[i - 1].line_break = true;
            }
    }
    text->lines.back().line_break = false;
}

void PDFTextParser::parse_line_spacing(base::TextObject* text, base::TextObject*) const
{
    if (text == nullptr || text->lines.empty()) return;
    const auto& lines = text->lines;
    const auto n = static_cast<float>(lines.size());
    const float height = text->position.y1 - text->position.y0;
    const auto& first = lines.front();
    const float h1 = first.rect.y1 - first.rect.y0;
    const float first_size = first.spans.empty() ? 0.0f : first.spans.front().style.font_size;

    const bool unmeasured = std::any_of(lines.begin(), lines.end(), [](const base::TextLine& line) {
        return std::any_of(line.spans.begin(), line.spans.end(), [](const base::TextSpan& s) { return s.metric < 0; });
    });
    if (unmeasured) {
        text->line_spacing_multiple = 0;
        // The size most lines are set in: a heading run into the paragraph's first line (an
        // index's letter) would otherwise space every line as far apart as itself.
        std::vector<float> sizes;
        for (const auto& line : lines) {
            float largest = 0;
            for (const auto& span : line.spans)
                if (!span.style.size_exempt) largest = std::max(largest, span.style.font_size);
            sizes.push_back(largest);
        }
        std::nth_element(sizes.begin(), sizes.begin() + std::ptrdiff_t(sizes.size() / 2), sizes.end());
        float size = sizes[sizes.size() / 2];
        if (size <= 0) size = first_size;
        float s = lines.size() >= 2 ? (height - h1) / (n - 1) : height;
        text->line_spacing = s;
        const float b = h1 - s + text->space_before;
        text->space_before = b;
        if (b < 0) {
            s += b / n;
            text->line_spacing = s;
            text->space_before = 0;
        } else if (size > s && b > 0) {
            const float d = size - s;
            s += std::min(b, d);
            text->line_spacing = s;
            text->space_before = b < d ? 0.0f : b - d;
        }
        if (settings_.fixed_layout && settings_.convert_type != base::kConvertPpt) {
            text->line_spacing = std::max(size, s);
        }
        return;
    }
    if (lines.size() < 2) return;
    const float r = (height / n) / (first_size + 2.0f);
    text->space_before -= 2 * text->line_spacing;
    text->line_spacing = std::floor(std::max(settings_.min_line_spacing, r) * 10) / 10 - 0.1f;
}

}  // namespace nimbra::reconstruction
