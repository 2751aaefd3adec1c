#pragma once

// Vector paths of a page in page space, as the page reader classifies and groups them.

#include "conversion/base/result_type.h"

namespace nimbra::base {

struct PathCommand {
    ShapeType kind = kMoveTo;  // kMoveTo (x, y), kLineTo (x, y), kCurveTo (six values), kClosePath
    std::vector<float> values;
};

struct ClipPath {
    std::vector<PathCommand> commands;
    int32_t fill_rule = 0;  // 0 no fill, 1 even-odd, 2 non-zero winding
};

struct PathObject {
    Rect rect;
    ShapeType kind = kOtherPath;  // kDot, kSegment, kRectangle, kDottedSegment or kOtherPath
    std::vector<PathCommand> commands;
    std::vector<ClipPath> clip_paths;
    bool stroke_enabled = false;
    Color stroke_color;
    float stroke_width = 0;
    bool fill_enabled = false;
    Color fill_color;
    bool even_odd = false;
};

struct PathGroup {
    Rect rect;
    std::vector<PathObject> paths;
};

}  // namespace nimbra::base
