#pragma once

#include "shape/ShapeTypes.h"

#include <cstdint>

// Regularisation of recognised shapes: near-right angles made right, near-equal sides equal,
// sides within 5 degrees of horizontal or vertical made exactly so. A corner that would move
// farther than its limit stays where it was drawn.

struct ShapeTriCorners {
    ShapePoint a, b, c;
};

ShapeTriCorners JudgeRightAndIsoTri(ShapePoint a, ShapePoint b, ShapePoint c);
ShapeTriCorners JudgeRightAndIsoTri_1(ShapePoint a, ShapePoint b, ShapePoint c);
ShapeTriCorners JudgeRightAndIsoTri_2(ShapePoint a, ShapePoint b, ShapePoint c);
ShapeTriCorners AdjustTriangle(ShapePoint a, ShapePoint b, ShapePoint c);
ShapeTwoPoints AdjustLine(ShapePoint start, ShapePoint end);
ShapeRect AdjusRectangle(const ShapeRect& rect);
ShapeFourPoints AdjustParallelogram(ShapePoint p0, ShapePoint p1, ShapePoint p2, ShapePoint p3);
ShapeRect AdjusRecAndPal(const ShapeRect& rect);
ShapePoint AdjustPoints(int32_t which, ShapePoint point, float delta);
