#pragma once

#include "shape/ShapeTypes.h"

#include <cstdint>

// Geometric building blocks of the shape recogniser: corner angles, segment directions, areas,
// integer collinearity and right-angle tests, and the largest triangle and quadrangle whose
// corners are points of a stroke. Angles are in degrees, with pi taken as 3.1415926.

constexpr double kShapePi = 3.1415926;

// The angle at b between the directions to a and to c, 0 to 180; NaN when b meets a or c.
float AngleTwoLine(ShapePoint a, ShapePoint b, ShapePoint c);
// The direction of the segment from a to b, above -90 to 90; exactly 90 when vertical.
float judgeTheta(ShapePoint a, ShapePoint b);
float intersectionAngle_1(ShapePoint a, ShapePoint b);

double triangleArea_P(ShapePoint a, ShapePoint b, ShapePoint c);
double areaFourPt_P(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d);
// The midpoint of the two stroke points that last raised and lowered the running extremes.
ShapePoint InnerPoint_P(const ShapePoint* points, int32_t n);
double CountArea_P(const ShapePoint* points, int32_t n);
double disPoints(const ShapePoint& a, const ShapePoint& b);
// Distance of p from the line A x + B y + C = 0.
double heightTri(int32_t A, int32_t B, int32_t C, const ShapePoint& p);

// 1 collinear, 2 right angle at b, 0 otherwise, on truncated coordinate differences.
int32_t JudgeThreePt_P(ShapePoint a, ShapePoint b, ShapePoint c);
// 1 when a triple is collinear, 2 when right-angled at d and at a, 0 otherwise.
int32_t JudgeFourPt_P(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d);

ShapeTriangle LargestTriangle(const ShapePoint* points, int32_t n);
// Corners: the chord's ends, then the far-side point, then the inner point; around the shape
// they run first, third, second, fourth.
ShapeQuad LargestQuadrangle(const ShapePoint* points, int32_t n);

// Brute-force searches.
ShapeTriangle FindMaxTriangle_P(const ShapePoint* points, int32_t n);
ShapeQuad quadrangleMax_P(const ShapePoint* points, int32_t n);
ShapeQuad recMax_P(const ShapePoint* points, int32_t n);

// Shared by the recogniser's files: the area of three points (single precision) and the
// distance of two (single-precision differences, double root).
double shapeArea3(ShapePoint a, ShapePoint b, ShapePoint c);
double shapeDistance(ShapePoint a, ShapePoint b);
// A float truncated toward zero to a 32-bit integer. Canvas coordinates of a few thousand
// units stay far inside the range; outside it (and for NaN) the value saturates.
int32_t shapeTrunc(float value);
