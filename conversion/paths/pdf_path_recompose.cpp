// Short straight pieces regrouped by row and column, and long runs of them composed into
// dotted lines.

#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_detail.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nimbra::base {

using namespace path_detail;

namespace {

constexpr float kShortPiece = 3.0f;
constexpr float kGapTolerance = 3.0f;
constexpr size_t kSmallestGroup = 2;
constexpr size_t kComposedFrom = 20;

float piece_length(const std::vector<Point>& ends)
{
    return std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
}

bool is_short_piece(const PathObject& path)
{
    if (!is_line_kind(path))
        return false;
    std::vector<Point> ends = PDFPath::get_endpoints_for_line_segment(path);
    return ends.size() == 2 && piece_length(ends) <= kShortPiece;
}

}  // namespace

void PDFPath::sort_path_objects_for_ttb(std::vector<PathObject>& paths)
{
    std::sort(paths.begin(), paths.end(), [](const PathObject& a, const PathObject& b) { return a.rect.y0 < b.rect.y0; });
}

void PDFPath::sort_path_objects_for_ltr(std::vector<PathObject>& paths)
{
    std::sort(paths.begin(), paths.end(), [](const PathObject& a, const PathObject& b) { return a.rect.x0 < b.rect.x0; });
}

void PDFPath::recompose_paths_for_secondary_path(std::vector<PathObject>& paths)
{
    // Short pieces to the back, by swapping the first short piece from the front with the last
    // other path from the back until the two scans meet.
    std::vector<char> short_flags(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        short_flags[i] = is_short_piece(paths[i]);
    // Flags are swapped along with the paths so that both stay in step. Order is not kept: short
    // a, b, short c, d becomes d, b, c, a, and front ends at 2, the first short piece.
    size_t front = 0, back = paths.size();
    while (true) {
        while (front < back && !short_flags[front])
            ++front;
        while (back > front && short_flags[back - 1])
            --back;
        if (front >= back)
            break;
        std::swap(paths[front], paths[back - 1]);
        std::swap(short_flags[front], short_flags[back - 1]);
    }
    std::vector<PathObject> pieces(std::make_move_iterator(paths.begin() + (std::ptrdiff_t)front),
                                   std::make_move_iterator(paths.end()));
    // The moved-from tail has to go before put_back appends to `paths`.
    paths.erase(paths.begin() + (std::ptrdiff_t)front, paths.end());

    // The key is the whole part of the rect's left or top edge: 12.3 and 12.9 share key 12, while
    // 13.1 falls under 13. Maps iterate in rising key order, so columns go back left to right,
    // then rows top to bottom. Short pieces that are slanted or practically points enter neither
    // map and leave the list.
    std::map<int64_t, std::vector<PathObject>> columns, rows;
    for (PathObject& piece : pieces) {
        int32_t direction = get_line_segment_type(piece);
        if (direction == kSegmentVertical)
            columns[(int64_t)std::floor(piece.rect.x0)].push_back(std::move(piece));
        else if (direction == kSegmentHorizontal)
            rows[(int64_t)std::floor(piece.rect.y0)].push_back(std::move(piece));
    }
    auto put_back = [&paths](std::vector<PathObject>& group, bool vertical) {
        // A short piece alone in its row or column is dropped, as it has already been taken out of
        // `paths`.
        if (group.size() < kSmallestGroup)
            return;
        // Composing measures each gap from the end of an earlier piece, so the pieces have to come
        // in order along the line.
        if (vertical)
            sort_path_objects_for_ttb(group);
        else
            sort_path_objects_for_ltr(group);
        // Two to 19 pieces go back as they are, now sorted. From 20 on they are composed: 25
        // pieces of one style, each 1 long and starting every 2 units along a row, become one
        // dotted segment, since their gaps of 1 are within the tolerance.
        if (group.size() < kComposedFrom) {
            for (PathObject& piece : group)
                paths.push_back(std::move(piece));
            return;
        }
        for (PathObject& composed : compose_dotted_line_segments(group))
            paths.push_back(std::move(composed));
    };
    for (auto& [key, group] : columns)
        put_back(group, true);
    for (auto& [key, group] : rows)
        put_back(group, false);
}

// Keeps one dotted segment open while walking the run. A piece of the same style that starts near
// `marker`, the far end reached so far, is added; otherwise the open segment is finished and the
// piece starts the next one. A piece that nothing joins still comes out as a dotted segment of its
// own.
std::vector<PathObject> PDFPath::compose_dotted_line_segments(const std::vector<PathObject>& run)
{
    std::vector<PathObject> out;
    PathObject open;
    float marker = -1;
    auto start = [&](const PathObject& piece, int32_t direction) {
        open = PathObject();
        open.kind = kDottedSegment;
        open.stroke_enabled = piece.stroke_enabled;
        open.stroke_color = piece.stroke_color;
        open.stroke_width = piece.stroke_width;
        open.fill_enabled = piece.fill_enabled;
        open.fill_color = piece.fill_color;
        open.even_odd = piece.even_odd;
        marker = direction == kSegmentHorizontal ? piece.rect.x1 : piece.rect.y1;
    };
    auto add = [&](const PathObject& piece) {
        open.rect.union_rect(piece.rect, false);
        open.commands.insert(open.commands.end(), piece.commands.begin(), piece.commands.end());
    };
    for (const PathObject& piece : run) {
        // Requiring commands in each piece also means that open.commands is empty only until the
        // first piece is added, which the test below uses to tell whether a segment is open.
        if (piece.kind != kSegment || piece.commands.size() < 2)
            continue;
        std::vector<Point> ends = get_endpoints_for_line_segment(piece);
        if (ends.size() != 2 || piece_length(ends) > kShortPiece)
            continue;
        int32_t direction = get_line_segment_type(piece);
        if (open.commands.empty()) {
            start(piece, direction);
            add(piece);
            continue;
        }
        bool close_enough = false;
        if (same_style(open, piece)) {
            if (direction == kSegmentVertical) {
                // The distance counts either way and the limit is inclusive: after a piece ending
                // at 20, one starting at 23 joins and one at 26 does not.
                close_enough = std::fabs(piece.rect.y0 - marker) <= kGapTolerance;
                if (close_enough)
                    marker = piece.rect.y1;
            } else if (direction == kSegmentHorizontal) {
                close_enough = std::fabs(piece.rect.x0 - marker) <= kGapTolerance;
                if (close_enough)
                    marker = piece.rect.x1;
            } else {
                // A piece that is neither vertical nor horizontal joins on style alone and leaves
                // `marker` where it was.
                close_enough = true;
            }
        }
        if (close_enough) {
            add(piece);
        } else {
            out.push_back(std::move(open));
            // `open` has just been moved from; start replaces it with a fresh object before add
            // writes to it.
            start(piece, direction);
            add(piece);
        }
    }
    if (!open.commands.empty())
        out.push_back(std::move(open));
    return out;
}

}  // namespace nimbra::base
