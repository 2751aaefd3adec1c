#pragma once

// Path objects made by hand, and mutool's trace of a page's paths, for the path layer's tests.

#include "support/FixtureFolder.h"

#include "conversion/base/path_object.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

using nimbra::base::PathObject;
using nimbra::base::Point;

// A path of move and line commands through the points (x, y pairs); `close` ends it with a close.
PathObject polyline(std::initializer_list<float> xy, bool close = false);
// The command list of a PDF rectangle: move, three lines, the closing line and a close.
PathObject rectangle(float x, float y, float w, float h);
// One stroked straight piece from (x0, y0) to (x1, y1), classified, with its bounds.
PathObject piece(float x0, float y0, float x1, float y1, float width = 1);

// The move and line points of each painted path of page 1, mapped into display space, as
// `mutool draw -F trace` gives them.
std::vector<std::vector<Point>> tracePaths(const std::filesystem::path& pdf);
// Our path's move and line points, the closing line we add before a close left out (the trace
// leaves it to its close).
std::vector<Point> pathPoints(const PathObject& path);
// The area that a path's move-and-line polygons enclose (holes subtracted).
double enclosedArea(const PathObject& path);

}  // namespace orlo::test
