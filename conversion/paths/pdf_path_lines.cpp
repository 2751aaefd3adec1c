// Path objects as straight line segments, their merging and crossing, and groups of
// overlapping paths.

#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_detail.h"
#include "conversion/utils/union_find.h"

#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nimbra::base {

using namespace path_detail;

namespace {

constexpr float kDirectionEpsilon = 0.001f;
constexpr float kGroupSlack = 2.0f;

}  // namespace

// Gives two points or none. The cases are tried in order: straight polylines, dotted segments,
// lines of two or three commands, and last, four or more commands read as a bar with a middle
// line. Callers have to check for two points before indexing.
std::vector<Point> PDFPath::get_endpoints_for_line_segment(const PathObject& path)
{
    if (!is_line_kind(path))
        return {};
    const Rect& r = path.rect;
    if (is_straight_polyline(path)) {
        // Collects the lowest and highest coordinates, whatever the drawing order: a move to (50,
        // 80), lines to (10, 80) and (30, 80) and a close give (10, 80) and (50, 80).
        Point lo = first_point(path.commands[0]), hi = lo;
        for (const PathCommand& c : path.commands) {
            if (c.kind != kMoveTo && c.kind != kLineTo)
                continue;
            Point p = first_point(c);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo, hi};
    }
    if (path.kind == kDottedSegment) {
        if (r.y1 - r.y0 > r.x1 - r.x0) {
            float x = (r.x0 + r.x1) * 0.5f;
            return {{x, r.y0}, {x, r.y1}};
        }
        float y = (r.y0 + r.y1) * 0.5f;
        return {{r.x0, y}, {r.x1, y}};
    }
    size_t n = path.commands.size();
    // These points stay in drawing order, so the first need not be the left or upper one.
    if (n == 2 || n == 3)
        return {first_point(path.commands[0]), first_point(path.commands[1])};
    if (n >= 4) {
        // The middle line runs along the longer side: a rect from (10, 50) to (110, 52) gives (10,
        // 51) and (110, 51), and a square counts as horizontal. Segments joined from several
        // two-command lines are read here too, so their ends depend on the rect and not on the
        // commands.
        float w = std::fabs(r.x1 - r.x0), h = std::fabs(r.y1 - r.y0);
        if (h > w) {
            float x = r.x0 + w * 0.5f;
            return {{x, r.y0}, {x, r.y1}};
        }
        float y = r.y0 + h * 0.5f;
        return {{r.x0, y}, {r.x1, y}};
    }
    return {};
}

int32_t PDFPath::get_line_segment_type(const PathObject& path)
{
    if (!is_line_kind(path))
        return kSegmentNone;
    std::vector<Point> ends = get_endpoints_for_line_segment(path);
    if (ends.size() != 2)
        return kSegmentNone;
    // A small tilt is tolerated: a dy of 0.0005 over a dx of 100 is horizontal, a dy of 0.01 makes
    // it slanted. When neither difference exceeds 0.001 the segment is practically a point and
    // gets kSegmentNone.
    float dx = std::fabs(ends[1].x - ends[0].x), dy = std::fabs(ends[1].y - ends[0].y);
    const float e = kDirectionEpsilon;
    if (dy < e && dx > e)
        return kSegmentHorizontal;
    if (dx < e && dy > e)
        return kSegmentVertical;
    if (dx > e && dy > e)
        return kSegmentSlanted;
    return kSegmentNone;
}

float PDFPath::get_line_width_for_line_segment(const PathObject& path)
{
    const Rect& r = path.rect;
    if (path.kind == kDottedSegment)
        return std::min(r.x1 - r.x0, r.y1 - r.y0);
    if (path.kind != kSegment)
        return -1;
    size_t n = path.commands.size();
    if (is_straight_polyline(path) || n == 2 || n == 3)
        return path.stroke_width;
    if (n >= 4) {
        // For a bar drawn (10, 50), (110, 50), (110, 51), (10, 51) this is the smaller of 100 and
        // 1. It relies on the first edge running along x and on the fourth point lying across the
        // bar from the first.
        Point p0 = first_point(path.commands[0]), p1 = first_point(path.commands[1]), p3 = first_point(path.commands[3]);
        return std::min(std::fabs(p0.x - p1.x), std::fabs(p0.y - p3.y));
    }
    return -1;
}

float PDFPath::get_line_length_for_line_segment(const PathObject& path)
{
    if (!is_line_kind(path))
        return -1;
    std::vector<Point> ends = get_endpoints_for_line_segment(path);
    if (ends.size() != 2)
        return -1;
    return std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
}

Color PDFPath::get_line_color_for_line_segment(const PathObject& path)
{
    size_t n = path.commands.size();
    if (path.kind == kDottedSegment)
        return path.stroke_color;
    if (path.kind == kSegment && (n == 2 || n == 3))
        return path.stroke_color;
    // Four or more commands are taken for a filled bar, so the colour comes from the fill; shorter
    // paths are strokes.
    if (path.kind == kSegment && n >= 4)
        return path.fill_color;
    return Color{};
}

namespace {

// Each returned segment has exactly two end points, because get_line_segment_type gives a
// direction only then. merge_line_segments relies on this when it indexes ends[0] and ends[1]
// without a check.
std::vector<PathObject> segments_of_direction(const std::vector<PathObject>& paths, int32_t direction)
{
    std::vector<PathObject> out;
    for (const PathObject& path : paths)
        if (is_line_kind(path) && PDFPath::get_line_segment_type(path) == direction)
            out.push_back(path);
    return out;
}

}  // namespace

std::vector<PathObject> PDFPath::get_horizontal_line_segments(const std::vector<PathObject>& paths)
{
    return segments_of_direction(paths, kSegmentHorizontal);
}

std::vector<PathObject> PDFPath::get_vertical_line_segments(const std::vector<PathObject>& paths)
{
    return segments_of_direction(paths, kSegmentVertical);
}

void PDFPath::sort_path_objects_for_h_default(std::vector<PathObject>& paths)
{
    std::sort(paths.begin(), paths.end(), [](const PathObject& a, const PathObject& b) {
        return a.rect.y0 != b.rect.y0 ? a.rect.y0 < b.rect.y0 : a.rect.x0 < b.rect.x0;
    });
}

void PDFPath::sort_path_objects_for_v_default(std::vector<PathObject>& paths)
{
    std::sort(paths.begin(), paths.end(), [](const PathObject& a, const PathObject& b) {
        return a.rect.x0 != b.rect.x0 ? a.rect.x0 < b.rect.x0 : a.rect.y0 < b.rect.y0;
    });
}

std::vector<PathObject> PDFPath::merge_line_segments(const std::vector<PathObject>& paths, float max_gap)
{
    std::vector<PathObject> horizontal = get_horizontal_line_segments(paths);
    std::vector<PathObject> vertical = get_vertical_line_segments(paths);
    std::vector<PathObject> out;
    auto merge = [&](std::vector<PathObject>& segments, bool rows) {
        // In the order of their middle lines and starts along them, not of their bounds: a rule
        // drawn twice over itself in two widths (a double bar, a thin light line over a thick
        // dark one) has pieces whose bounds start apart, and in the order of those a piece far
        // up the line came after the end of one far down it and was merged over the gap.
        struct Piece {
            PathObject* segment;
            float across, start, end;
        };
        std::vector<Piece> pieces;
        for (PathObject& s : segments) {
            const std::vector<Point> ends = get_endpoints_for_line_segment(s);
            const float along1 = rows ? ends[0].x : ends[0].y, along2 = rows ? ends[1].x : ends[1].y;
            const float across1 = rows ? ends[0].y : ends[0].x, across2 = rows ? ends[1].y : ends[1].x;
            pieces.push_back({&s, std::min(across1, across2), std::min(along1, along2), std::max(along1, along2)});
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
            return a.across != b.across ? a.across < b.across : a.start < b.start;
        });
        float row = -1, run_end = -1;
        // An index rather than a pointer, because `out` may reallocate, and not simply the last
        // element, because dotted segments can be added between the pieces of one run.
        size_t target = 0;
        for (const Piece& p : pieces) {
            PathObject& s = *p.segment;
            if (s.kind == kDottedSegment) {
                out.push_back(s);
                continue;
            }
            // The row must match exactly, while overlapping pieces have a negative gap and so pass
            // any positive max_gap. With max_gap 1 and a run ending at 50, a piece starting at
            // 50.5 joins and one at 51 opens a new segment. Style is not compared: the joined
            // segment keeps that of its first piece.
            if (row != -1 && row == p.across && !out.empty() && max_gap > p.start - run_end) {
                out[target].commands.insert(out[target].commands.end(), s.commands.begin(), s.commands.end());
                // The rect has to grow with the commands, since the end points of a joined segment
                // are later taken from it.
                out[target].rect.union_rect(s.rect, true);
                run_end = p.end;
            } else {
                target = out.size();
                out.push_back(s);
                row = p.across;
                run_end = p.end;
            }
        }
    };
    merge(horizontal, true);
    merge(vertical, false);
    return out;
}

Point PDFPath::get_intersection_point(const PathObject& a, const PathObject& b, float reach)
{
    // Two dotted segments never cross here; at least one of the pair has to be a plain segment.
    const Point none{-1, -1};
    if (a.kind != kSegment && b.kind != kSegment)
        return none;
    std::vector<Point> ea = get_endpoints_for_line_segment(a), eb = get_endpoints_for_line_segment(b);
    if (ea.size() != 2 || eb.size() != 2)
        return none;
    struct Extent {
        float x0, x1, y0, y1;
    };
    // Lengthens along one axis, y when both x are equal and x otherwise. Slanted segments pass
    // through here as well and are turned down by the comparisons below.
    auto lengthened = [reach](const std::vector<Point>& e) {
        Extent x{std::min(e[0].x, e[1].x), std::max(e[0].x, e[1].x), std::min(e[0].y, e[1].y), std::max(e[0].y, e[1].y)};
        if (e[0].x == e[1].x) {
            x.y0 -= reach;
            x.y1 += reach;
        } else {
            x.x0 -= reach;
            x.x1 += reach;
        }
        return x;
    };
    Extent la = lengthened(ea), lb = lengthened(eb);
    // Equality is exact here, without kDirectionEpsilon. With reach 3, a from (10, 50) to (97, 50)
    // and b at x 99 from y 52 to 80 cross at (99, 50), a point on neither of them. The bounds are
    // strict, so a gap of exactly the reach is not bridged.
    if (ea[0].x != ea[1].x) {
        if (ea[0].y != ea[1].y || eb[0].x != eb[1].x)
            return none;
        float x = eb[0].x, y = ea[0].y;
        if (x > la.x0 && x < la.x1 && y > lb.y0 && y < lb.y1)
            return {x, y};
        return none;
    }
    if (eb[0].y != eb[1].y)
        return none;
    float x = ea[0].x, y = eb[0].y;
    if (x > lb.x0 && x < lb.x1 && y > la.y0 && y < la.y1)
        return {x, y};
    return none;
}

std::vector<PathGroup> PDFPath::merge_path_groups(const std::vector<PathObject>& paths, float area)
{
    size_t n = paths.size();
    utils::UnionFind sets(n);
    float half = area * 0.5f;
    // The condition i + 1 < n avoids n - 1, which would wrap around for an empty list.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Rect& a = paths[i].rect;
        // A path over half the area, such as a page background, does not look for partners, which
        // keeps it from uniting all it covers. A smaller path earlier in the list can still join
        // it as j.
        if ((a.x1 - a.x0) * (a.y1 - a.y0) > half)
            continue;
        for (size_t j = i + 1; j < n; ++j) {
            const Rect& b = paths[j].rect;
            // The slack is strict: with a ending at x 100, b starting at 101.9 can join and at 102
            // cannot. Joins are transitive, so members of one group need not all touch each other.
            if (a.x1 > b.x0 - kGroupSlack && a.x0 < b.x1 + kGroupSlack && a.y1 > b.y0 - kGroupSlack &&
                a.y0 < b.y1 + kGroupSlack)
                sets.join((int32_t)i, (int32_t)j);
        }
    }
    // Groups in order of their smallest member.
    std::map<int32_t, size_t> group_of_root;
    std::vector<PathGroup> groups;
    for (size_t j = 0; j < n; ++j) {
        int32_t root = sets.find((int32_t)j);
        auto [it, inserted] = group_of_root.try_emplace(root, groups.size());
        if (inserted)
            groups.emplace_back();
        PathGroup& group = groups[it->second];
        const Rect& r = paths[j].rect;
        if (group.rect.is_zero()) {
            group.rect = r;
        } else {
            group.rect = {std::min(group.rect.x0, r.x0), std::min(group.rect.y0, r.y0), std::max(group.rect.x1, r.x1),
                          std::max(group.rect.y1, r.y1)};
        }
        group.paths.push_back(paths[j]);
    }
    return groups;
}

std::vector<PathGroup> PDFPath::get_path_groups_from_page(VTQPDFPage* page)
{
    std::vector<PathObject> paths = get_path_objects_from_page(page, false);
    // A null page gives no paths, so this return also keeps it from reaching GetSize.
    if (paths.empty())
        return {};
    _VTQ_SIZE size = page->GetSize();
    std::vector<PathGroup> groups = merge_path_groups(paths, size.width * size.height);
    // Composing runs inside each group, so pieces from different groups never form one dotted
    // line. The group's rect is not recomputed and still covers pieces that are dropped here.
    for (PathGroup& group : groups)
        recompose_paths_for_secondary_path(group.paths);
    return groups;
}

}  // namespace nimbra::base
