#pragma once

// The vector paths of a page as the table, underline and shape stages read them: path objects
// in display space (y downward from the top of the page as displayed), clipped and classified;
// straight line segments with their end points, widths and directions; runs of tiny pieces
// composed into dotted lines; groups of overlapping paths. All operations are static and
// depend only on their arguments.

#include "conversion/base/path_object.h"

#include <vector>

class VTQPDFPage;

namespace nimbra::base {

// Directions of a line segment.
enum LineSegmentType : int32_t {
    kSegmentVertical = 0,
    kSegmentHorizontal = 1,
    kSegmentSlanted = 2,
    kSegmentNone = 3,
};

class PDFPath {
public:
    PDFPath() = delete;

    // Path objects of the page in content order, forms expanded in place; with `recompose`,
    // short pieces are regrouped and runs of 20 or more become dotted lines. Empty for no page.
    static std::vector<PathObject> get_path_objects_from_page(VTQPDFPage* page, bool recompose);
    // The object's outline intersected with its first clip path, in straight edges; without
    // commands when nothing is left.
    static PathObject get_clipped_path_object(const PathObject& path);

    static void sort_path_objects_for_ttb(std::vector<PathObject>& paths);
    static void sort_path_objects_for_ltr(std::vector<PathObject>& paths);
    static void sort_path_objects_for_h_default(std::vector<PathObject>& paths);
    static void sort_path_objects_for_v_default(std::vector<PathObject>& paths);

    // Line segments (kinds kSegment and kDottedSegment); the answers for anything else are
    // empty end points, -1, kSegmentNone and opaque black.
    static std::vector<Point> get_endpoints_for_line_segment(const PathObject& path);
    static float get_line_width_for_line_segment(const PathObject& path);
    static float get_line_length_for_line_segment(const PathObject& path);
    static Color get_line_color_for_line_segment(const PathObject& path);
    static int32_t get_line_segment_type(const PathObject& path);
    static std::vector<PathObject> get_horizontal_line_segments(const std::vector<PathObject>& paths);
    static std::vector<PathObject> get_vertical_line_segments(const std::vector<PathObject>& paths);
    // Horizontal pieces on one row, then vertical pieces on one column, that continue each other
    // within `max_gap` become one segment; everything else is left out.
    static std::vector<PathObject> merge_line_segments(const std::vector<PathObject>& paths, float max_gap);
    // Where a horizontal and a vertical segment, each lengthened by `reach`, cross; (-1, -1)
    // when they do not.
    static Point get_intersection_point(const PathObject& a, const PathObject& b, float reach);

    // The page's paths in groups of paths that overlap within 2 units, each group's members
    // recomposed; groups in order of their first member.
    static std::vector<PathGroup> get_path_groups_from_page(VTQPDFPage* page);
    // decompose: every subpath as a piece and unfilled rectangles as their sides; otherwise
    // copies of the line segments.
    static std::vector<PathObject> get_line_segments(const std::vector<PathObject>& paths, bool decompose);
    static std::vector<PathGroup> reorganize_line_segment_group_for_table(const PathGroup& group);
    static bool need_reorganize_for_table(const PathGroup& group);

    // The steps the operations above are made of, open to the path layer's tests.
    static void differentiate_path_object(PathObject& path);
    static void recompose_paths_for_secondary_path(std::vector<PathObject>& paths);
    static std::vector<PathObject> compose_dotted_line_segments(const std::vector<PathObject>& run);
    static std::vector<PathGroup> merge_path_groups(const std::vector<PathObject>& paths, float area);
    static std::vector<PathObject> decompose_for_base_path_objects(const std::vector<PathObject>& paths);
    static std::vector<PathObject> decompose_simple_rectangle_to_lines(const PathObject& rectangle);
};

float cross(const Point& a, const Point& b);

// The first point of a command: its target, or a curve's first control point; (0, 0) for a close.
Point first_point(const PathCommand& command);

}  // namespace nimbra::base
