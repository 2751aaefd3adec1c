#pragma once

#include "shape/ShapeTypes.h"

#include <cstdint>
#include <vector>

// The closed-shape classifier and the stroke measures and resampling that the recogniser
// shares. Point lists are the caller's; nothing here keeps memory.

// Line, triangle, rectangle, quadrangle, parallelogram, circle or ellipse; otherwise none.
ShapeResult RecogniseEleShape_P(const ShapePoint* points, int32_t n);
ShapeResult MulRecogniseEleShape_P(const ShapePoint* points, int32_t n);
// The count after trimming a closed stroke's overshoot: just after its point nearest to the
// start, searched among the last `tail` points, when the ends lie less than `maxGap` apart.
int32_t OptimizeEndPoint(const ShapePoint* points, int32_t n, int32_t maxGap, int32_t tail);
ShapeResult JudgeRecAndPalle(const ShapeFourPoints& quad, const ShapeRect& enclosing);
ShapeRect JudgeRectangle(const ShapeRect& quad, const ShapeRect& enclosing);

// The perimeter of the points taken as a closed polygon.
double CountLength_P(const ShapePoint* points, int32_t n);
double CountArea_1(const ShapePoint* points, int32_t n);
double disTwoPt(ShapePoint a, ShapePoint b);
// The smallest enclosing rectangle over rotations of whole degrees from 0 to 89.
ShapeRect ExternalRec_P(const ShapePoint* points, int32_t n);
// Every stride-th point (9 below a spacing of 10, else spacing - 5), then the last point.
int32_t UniformSampling(const ShapePoint* points, int32_t n, std::vector<ShapePoint>& output, int32_t spacing);
// The points with gaps of 16 units or more filled, one inserted point per 15 units.
int32_t SubjoinPoints(const ShapePoint* points, int32_t n, std::vector<ShapePoint>& output);
