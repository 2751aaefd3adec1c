/*
 * Collects the ruled lines of a page into groups that can be table borders. find_table_borders
 * joins broken segments, then adds each to the first group holding a perpendicular member it
 * meets, or opens a new group. merge_connected_table_borders unites groups that touch, and the
 * filter drops those with too few members or rows, or without a vertical line. The merge has to
 * run before the filter, since one border may still be spread over several small groups.
 */
#include "conversion/paths/pdf_path_algorithm.h"

#include "conversion/paths/pdf_path.h"

#include <algorithm>
#include <set>

namespace nimbra::base {

namespace {

constexpr float kReach = 3.0f;
constexpr float kMergeGap = 1.0f;
constexpr size_t kFewestMembers = 4;
constexpr size_t kFewestRows = 3;

bool meets(const PathObject& s, const PathObject& t)
{
    // No crossing is reported as (-1, -1), hence the test for coordinates of at least 0. The reach
    // bridges small gaps: a horizontal ending at x 97.5 can meet a vertical at x 100, since 97.5 +
    // 3 passes 100.
    Point p = PDFPath::get_intersection_point(s, t, kReach);
    return p.x >= 0 && p.y >= 0;
}

bool any_meets(const PathGroup& group, const PathObject& segment, int32_t member_direction)
{
    for (const PathObject& member : group.paths)
        if (PDFPath::get_line_segment_type(member) == member_direction && meets(segment, member))
            return true;
    return false;
}

bool rejected(const PathGroup& group)
{
    if (group.paths.size() < kFewestMembers)
        return true;
    bool vertical = false;
    // Rows are told apart by the whole part of the middle y: 100.2 and 100.9 are one row, 99.9 and
    // 100.1 are two.
    std::set<int32_t> rows;
    for (const PathObject& member : group.paths) {
        int32_t direction = PDFPath::get_line_segment_type(member);
        if (direction == kSegmentVertical)
            vertical = true;
        else if (direction == kSegmentHorizontal)
            rows.insert((int32_t)(member.rect.y0 + (member.rect.y1 - member.rect.y0) * 0.5f));
    }
    return !vertical || rows.size() < kFewestRows;
}

}  // namespace

bool PDFPathAlgorithm::is_connected_table_border(const PathGroup& a, const PathGroup& b)
{
    for (const PathObject& x : a.paths) {
        int32_t direction = PDFPath::get_line_segment_type(x);
        if (direction == kSegmentVertical && any_meets(b, x, kSegmentHorizontal))
            return true;
        if (direction == kSegmentHorizontal && any_meets(b, x, kSegmentVertical))
            return true;
    }
    return false;
}

std::vector<PathGroup> PDFPathAlgorithm::merge_connected_table_borders(const std::vector<PathGroup>& groups)
{
    std::vector<PathGroup> out;
    std::vector<bool> taken(groups.size(), false);
    for (size_t i = 0; i < groups.size(); ++i) {
        if (taken[i])
            continue;
        PathGroup merged = groups[i];
        taken[i] = true;
        // Candidates are tested against the group as merged so far, so members taken from one
        // candidate can connect a later one.
        for (size_t c = i + 1; c < groups.size(); ++c) {
            if (taken[c] || !is_connected_table_border(merged, groups[c]))
                continue;
            merged.paths.insert(merged.paths.end(), groups[c].paths.begin(), groups[c].paths.end());
            taken[c] = true;
        }
        out.push_back(std::move(merged));
    }
    return out;
}

std::vector<PathGroup> PDFPathAlgorithm::find_table_borders(const std::vector<PathObject>& paths)
{
    std::vector<PathObject> segments = PDFPath::merge_line_segments(PDFPath::get_line_segments(paths, false), kMergeGap);
    PDFPath::sort_path_objects_for_h_default(segments);
    std::vector<PathGroup> groups;
    for (PathObject& segment : segments) {
        int32_t direction = PDFPath::get_line_segment_type(segment);
        PathGroup* home = nullptr;
        if (direction == kSegmentVertical || direction == kSegmentHorizontal) {
            int32_t other = direction == kSegmentVertical ? kSegmentHorizontal : kSegmentVertical;
            // Only the first group that meets the segment takes it; when the segment bridges two
            // groups, the merge below can unite them.
            for (PathGroup& group : groups)
                if (any_meets(group, segment, other)) {
                    home = &group;
                    break;
                }
        }
        if (home) {
            home->paths.push_back(std::move(segment));
        } else {
            PathGroup group;
            group.paths.push_back(std::move(segment));
            groups.push_back(std::move(group));
        }
    }
    groups = merge_connected_table_borders(groups);
    groups.erase(std::remove_if(groups.begin(), groups.end(), rejected), groups.end());
    return groups;
}

}  // namespace nimbra::base
