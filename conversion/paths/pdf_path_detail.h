#pragma once

// Helpers shared by the files of the path layer.

#include "conversion/base/path_object.h"

namespace nimbra::base::path_detail {

inline PathCommand move_to(float x, float y)
{
    return {kMoveTo, {x, y}};
}
inline PathCommand line_to(float x, float y)
{
    return {kLineTo, {x, y}};
}
inline PathCommand close_path()
{
    return {kClosePath, {}};
}

// Move, line, then every command up to the one before last a close or a line on the same x
// (vertical) or, when the first line leaves that x, on the same y (horizontal).
bool is_straight_polyline(const PathObject& path);

bool is_line_kind(const PathObject& path);

// The bounds of every point of every command; a side without extent is widened by half the
// stroke width when stroked, else by 0.5 on each side. All zero without points.
Rect points_rect(const PathObject& path);

// Two objects drawn alike: stroke and fill flags, colours, width and fill rule.
bool same_style(const PathObject& a, const PathObject& b);

}  // namespace nimbra::base::path_detail
