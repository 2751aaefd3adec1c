// Text styles from the shapes of a page: fills become highlights, strokes underlines,
// strike-throughs and squiggles, link areas links; horizontal rules under or through a text
// line become strokes first.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "conversion/paths/pdf_path.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_table_utils.h"

namespace nimbra::utils {

using namespace nimbra::base;

// The text depends only on the page and point, so equal destinations share a name: page 3 at 72,
// 100.5 gives "_bookmark_3_72_100.5". Default stream formatting keeps six significant digits, so
// points differing beyond that also share one.
std::string internal_link_name(int32_t page, float x, float y)
{
    std::ostringstream name;
    name << "_bookmark_" << page << "_" << x << "_" << y;
    return name.str();
}

// Makes three passes over each line, for fills, strokes and links. Each callback writes only its
// own style fields, so one span can be highlighted, underlined and linked at once.
void NIMAlgorithm::parse_shapes_to_text_style(std::vector<TextLine>& lines, const std::vector<Fill>& fills,
                                              const std::vector<Stroke>& strokes,
                                              const std::vector<Hyperlink>& links)
{
    if (fills.empty() && strokes.empty() && links.empty())
        return;
    for (TextLine& line : lines) {
        parse_shape_to_text_line(line, fills, [](TextSpan& span, const Fill& fill) {
            span.style.highlight = true;
            span.style.highlight_color = fill.color;
        });
        parse_shape_to_text_line(line, strokes, [](TextSpan& span, const Stroke& stroke) {
            switch (stroke.kind) {
            case kUnderline:
                span.style.underline = true;
                span.style.underline_color = stroke.color;
                break;
            case kStrikeout:
                span.style.strikeout = true;
                span.style.strikeout_color = stroke.color;
                break;
            case kSquiggly:
                span.style.squiggly = true;
                span.style.squiggly_color = stroke.color;
                break;
            default:
                break;
            }
        });
        parse_shape_to_text_line(line, links, [](TextSpan& span, const Hyperlink& link) {
            // A URI takes precedence; the destination page and point are used only when it is
            // empty.
            if (!link.uri.empty()) {
                span.style.is_link = true;
                span.style.link = link.uri;
            } else {
                span.style.is_internal_link = true;
                span.style.link_target = internal_link_name(link.dest_page, link.dest_x, link.dest_y);
            }
        });
        // Runs once all three passes have set their styles on the line. It is not reached when the
        // three lists are all empty, since the method returns early.
        line.cleanup();
    }
}

namespace {

// A horizontal rule that a vertical one of its group meets at an end is the edge of a box or
// a ruled table, never a stroke under the text above it.
bool is_box_edge(const Rect& rule, const PathGroup& group)
{
    // The vertical must stand within this distance of either end of the rule and also reach its
    // height. For a rule from x 100 to 200 at y 50, a vertical at x 101 from y 50 to 80 makes it a
    // box edge; one at x 150 doesn't.
    constexpr float kNear = 1.5f;
    const float y = (rule.y0 + rule.y1) / 2;
    return std::any_of(group.paths.begin(), group.paths.end(), [&](const PathObject& other) {
        if (other.kind != kSegment || PDFPath::get_line_segment_type(other) != kSegmentVertical)
            return false;
        const Rect& v = other.rect;
        const float x = (v.x0 + v.x1) / 2;
        const bool at_end = std::abs(x - rule.x0) <= kNear || std::abs(x - rule.x1) <= kNear;
        return at_end && v.y0 <= y + kNear && v.y1 >= y - kNear;
    });
}

}  // namespace

// Tests each horizontal segment against every text line and appends a stroke for each line it
// fits, so one rule can yield several. Strokes already in the list are kept.
std::vector<PathGroup> NIMAlgorithm::match_path_stroke(const std::vector<TextLine>& lines,
                                                       std::vector<Stroke>& strokes,
                                                       const std::vector<PathGroup>& groups, float tolerance)
{
    for (const PathGroup& group : groups) {
        for (const PathObject& path : group.paths) {
            if (path.kind != kSegment || PDFPath::get_line_segment_type(path) != kSegmentHorizontal)
                continue;
            const Rect& p = path.rect;
            // Only the segment's own group is searched for verticals, so a box drawn across
            // several groups isn't recognised here.
            if (is_box_edge(p, group))
                continue;
            for (const TextLine& line : lines) {
                const Rect& l = line.rect;
                if (!(l.x0 < p.x1 && p.x0 < l.x1))
                    continue;
                const float h = l.y1 - l.y0;
                const float overlap = std::min(l.x1, p.x1) - std::max(l.x0, p.x0);
                const float length = p.x1 - p.x0;
                // The share is of the rule's length, not the text's, so a rule under a single word
                // passes but one running well beyond the text doesn't. A rule 10 long needs 7.5
                // over the line, one 100 long needs 95.
                const float share = length < 20 ? 0.75f : 0.95f;
                if (overlap < share * length)
                    continue;
                ShapeType kind;
                // Y grows downwards. For a line from y 100 to 110, a rule reaching into 103 to 107
                // is a strike-through; failing that, one reaching below 108 and starting above 110
                // plus the tolerance is an underline. A rule from 106 to 109 fits both and counts
                // as a strike-through because that is tested first.
                if (p.y1 > l.y0 + 0.3f * h && p.y0 < l.y1 - 0.3f * h) {
                    if (PDFPath::get_line_width_for_line_segment(path) > 0.8f * 0.4f * h)
                        continue;
                    kind = kStrikeout;
                } else if (p.y1 > l.y0 + 0.8f * h && p.y0 < l.y1 + tolerance) {
                    kind = kUnderline;
                } else {
                    continue;
                }
                std::vector<Point> ends = PDFPath::get_endpoints_for_line_segment(path);
                if (ends.size() < 2)
                    continue;
                Stroke stroke;
                // The rectangle takes its width from the rule but its height from the text line,
                // so it overlaps the text even when the rule itself lies just below it.
                stroke.rect = Rect{p.x0, l.y0, p.x1, l.y1};
                stroke.kind = kind;
                stroke.color = PDFPath::get_line_color_for_line_segment(path);
                stroke.width = PDFPath::get_line_width_for_line_segment(path);
                // A segment may be drawn in either direction; ordering the ends by x makes start
                // the left one.
                const bool first_left = ends[0].x <= ends[1].x;
                stroke.start = first_left ? ends[0] : ends[1];
                stroke.end = first_left ? ends[1] : ends[0];
                strokes.push_back(stroke);
            }
        }
    }
    return {};
}

}  // namespace nimbra::utils
