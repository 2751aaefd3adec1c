#pragma once

#include "line/LinePoints.h"
#include "shape/ShapeTypes.h"

#include <cstdint>
#include <iostream>
#include <vector>

// Dabs along the straight pieces of a shape, one per unit of length, each with the point size
// as its radius and pressure, altitude and speed of 1.
class LineProcess {
public:
    enum LineType : uint32_t { Segments = 1, Polygon = 2, Polyline = 3 };

    // Two vertices are always one open segment; types other than 2 and 3 draw segments.
    static std::vector<LPPoint> processLineWithType(uint32_t type, const ShapeVertex* points, float pointSize,
                                                    uint64_t count);
    static std::vector<LPPoint> processEllipsesWithCenter(ShapeVertex center, float width, float height, float radian,
                                                          float pointSize);
    static std::vector<LPPoint> processArcWithCenter(ShapeVertex center, float width, float height, float radian,
                                                     float startAngle, float endAngle, float pointSize);
};

// `count` points of a rotated ellipse from the start to the end parameter angle (radians).
std::vector<ShapeVertex> CreateArc(int32_t count, float cx, float cy, float a, float b, float rotation, float start,
                                   float end);
std::vector<ShapeVertex> CreateEllipses(int32_t count, float cx, float cy, float a, float b, float rotation);

// Conic fitting: A x^2 + B x y + C y^2 + D x + E y + F = 0 with F = -1.
struct ShapeConic {
    float coefficients[6] = {0, 0, 0, 0, 0, -1};
};
ShapeResult RecogniseCurveFoldLine_1(const ShapePoint* points, int32_t count);
ShapeConic FindCurveEqualtion(const ShapePoint* points, int32_t count, int32_t groups);
ShapeConic FittingCurve(const ShapePoint* points, int32_t count);

// 5 x 5 systems stored row after row. Solves a x = b; 1 when solved, 0 when singular.
int32_t SeekSolutionOfEquation(const double* a, const double* b, double* x);
// The determinant of the upper-left n x n part.
double Fun(int32_t n, const double* a);
// The console form: asks for a size of 2 to 5, the rows and the right-hand side, and prints
// and writes the solution.
void _DebugSeekSolutionOfEquation(double* x, std::istream& in = std::cin, std::ostream& out = std::cout);
double gety(const double* a, const double* b, const double* y, int32_t i, int32_t n);
double getx(const double* a, const double* y, const double* x, int32_t i, int32_t n);
double getmx(const double* a, const double* x, int32_t i, int32_t n);
double getmy(const double* a, const double* y, int32_t i, int32_t n);
