// Paths cut into their subpaths and unfilled rectangles into their sides, for rule-line analysis.

#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_detail.h"

namespace nimbra::base {

using namespace path_detail;

namespace {

constexpr size_t kGroupOfFew = 4;

// Takes over the drawing style alone; the caller adds the commands and must then set the rect from
// them.
PathObject empty_piece(const PathObject& source, ShapeType kind)
{
    PathObject piece;
    piece.kind = kind;
    piece.stroke_enabled = source.stroke_enabled;
    piece.stroke_color = source.stroke_color;
    piece.stroke_width = source.stroke_width;
    piece.fill_enabled = source.fill_enabled;
    piece.fill_color = source.fill_color;
    piece.even_odd = source.even_odd;
    return piece;
}

// The kind is tested after differentiate_path_object, because the piece was given the kind of its
// whole path, which need not fit a single subpath. Unfilled rectangles go out as their sides,
// filled ones stay whole.
void finish_piece(PathObject& piece, std::vector<PathObject>& out)
{
    piece.rect = points_rect(piece);
    PDFPath::differentiate_path_object(piece);
    if (piece.kind == kRectangle && !piece.fill_enabled) {
        for (PathObject& side : PDFPath::decompose_simple_rectangle_to_lines(piece))
            out.push_back(std::move(side));
        return;
    }
    out.push_back(std::move(piece));
}

}  // namespace

std::vector<PathObject> PDFPath::decompose_simple_rectangle_to_lines(const PathObject& rectangle)
{
    std::vector<PathObject> out;
    if (rectangle.kind != kRectangle || rectangle.commands.size() <= 4 || rectangle.fill_enabled)
        return out;
    PathObject line = empty_piece(rectangle, kSegment);
    // With width 0 the sides of a stroked rectangle get rects without thickness, since points_rect
    // widens a flat side by half the stroke width. `blank` is copied after this, so each side
    // starts the same.
    line.stroke_width = 0;
    const PathObject blank = line;
    Point q{0, 0};
    for (const PathCommand& c : rectangle.commands) {
        if (c.kind == kMoveTo) {
            q = first_point(c);
            line.commands.push_back(c);
        } else if (c.kind == kLineTo) {
            // The first side has the rectangle's own move; later ones start at q, the end of the
            // side before. A move to (0, 0) and lines to (10, 0), (10, 5), (0, 5) and (0, 0) give
            // four segments.
            if (line.commands.empty())
                line.commands.push_back(move_to(q.x, q.y));
            q = first_point(c);
            line.commands.push_back(c);
            line.rect = points_rect(line);
            differentiate_path_object(line);
            out.push_back(std::move(line));
            line = blank;
        }
    }
    return out;
}

std::vector<PathObject> PDFPath::decompose_for_base_path_objects(const std::vector<PathObject>& paths)
{
    std::vector<PathObject> out;
    for (const PathObject& path : paths) {
        if (is_line_kind(path)) {
            out.push_back(path);
            continue;
        }
        PathObject piece = empty_piece(path, path.kind);
        for (const PathCommand& c : path.commands) {
            // A move or a close ends the piece under way. Move, line, line, close, move, line
            // gives a piece of four commands and one of two, as the last piece gets no close
            // added.
            bool starts = c.kind == kMoveTo || c.kind == kClosePath;
            if (!starts || piece.commands.empty()) {
                piece.commands.push_back(c);
                continue;
            }
            piece.commands.push_back(close_path());
            finish_piece(piece, out);
            piece = empty_piece(path, path.kind);
            if (c.kind == kMoveTo)
                piece.commands.push_back(c);
        }
        if (!piece.commands.empty())
            finish_piece(piece, out);
    }
    return out;
}

std::vector<PathObject> PDFPath::get_line_segments(const std::vector<PathObject>& paths, bool decompose)
{
    if (decompose)
        return decompose_for_base_path_objects(paths);
    std::vector<PathObject> out;
    for (const PathObject& path : paths)
        if (is_line_kind(path))
            out.push_back(path);
    return out;
}

std::vector<PathGroup> PDFPath::reorganize_line_segment_group_for_table(const PathGroup& group)
{
    // The group's area stands in for the page's, so a piece over half of it cannot start a join.
    // This needs a filled-in group rect: with an all-zero one, a piece that has any area starts
    // none.
    std::vector<PathObject> pieces = decompose_for_base_path_objects(group.paths);
    const Rect& r = group.rect;
    return merge_path_groups(pieces, (r.x1 - r.x0) * (r.y1 - r.y0));
}

bool PDFPath::need_reorganize_for_table(const PathGroup& group)
{
    if (group.paths.empty())
        return false;
    // Groups of one to three paths are reorganized even when they are line segments; from four on,
    // a single line segment is enough to leave the group as it is.
    if (group.paths.size() < kGroupOfFew)
        return true;
    for (const PathObject& path : group.paths)
        if (is_line_kind(path))
            return false;
    return true;
}

}  // namespace nimbra::base
