#pragma once

#include "shape/ShapeTypes.h"

#include <cstdint>
#include <vector>

// Open-stroke geometry of the recogniser: straight lines, fold lines through the corners of a
// stroke, and the two-stroke arrow. Angles are in degrees, with pi taken as 3.1415926.

// One history slot's preprocessed points (see Unitily).
struct ShapeSavedPoints {
    ShapePoint* points = nullptr;
    int32_t count = 0;
};

double DisTwoPoint(ShapePoint a, ShapePoint b);
// The tangent direction at point i, from about -3.6 to 183.6.
double LineAngle(const ShapePoint* points, int32_t i, int32_t n);
struct ShapeCurvatureMeans {
    float positive;
    float negative;
};
ShapeCurvatureMeans PtCurvature(const ShapePoint* points, int32_t n, double* curvature);
// `speed` must hold n zeros.
double Velocity(const ShapePoint* points, int32_t n, double* speed);
int32_t FindInflexionPoint(float factor, float divisor, const ShapePoint* points, int32_t n, std::vector<int32_t>& indices);
int32_t FindInflexionByDif(const ShapePoint* points, int32_t n, std::vector<int32_t>& indices);
int32_t DavInflexion(const std::vector<int32_t>& a, const std::vector<int32_t>& b, std::vector<int32_t>& output);
int32_t OptimizedInflexion(const ShapePoint* points, const std::vector<int32_t>& indices, std::vector<int32_t>& output,
                           int32_t minDistance, float minAngle);
// A line (0), a fold line (6, its vertex array owned by the receiver) or none (10).
ShapeResult RecogniseCurveFoldLine(const ShapePoint* points, int32_t n);
// 0 when the strokes of slots k-1 and k, joined at the ends that `join` names, look like an
// arrow; 1 otherwise.
int32_t RecogniseArrow(const ShapeSavedPoints* history, int32_t k, int32_t join);
// The acute angle between the lines ab and cd, 0 to 90; NaN for a zero-length line.
float IntersectionTwoLineFab(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d);
// Tail, tip and the two barb ends of an arrowhead 20 units long.
ShapeFourPoints OutputArrow_1(double length, ShapePoint tail, ShapePoint tip);

// Exported relatives of the detectors above that the recogniser itself does not call.
double DisPtToLine(ShapePoint p0, ShapePoint p1, double k);
// FindInflexionPoint writing the points themselves: first point, candidates, last point.
int32_t ptCharater(float factor, float divisor, const ShapePoint* points, int32_t n, std::vector<ShapePoint>& output);
// Keeps the corners where the direction of the segments changes by 10 degrees or more.
int32_t OptimizedInflexion_1(const ShapePoint* points, const std::vector<int32_t>& indices, std::vector<int32_t>& output);
int32_t OptimizedInflexion_2(const ShapePoint* points, const std::vector<int32_t>& indices, std::vector<int32_t>& output,
                             int32_t minDistance, float minAngle);
// Marks (1) the points strictly between two indices whose turning angle is below the limit.
void ChaPtTangentDif(const ShapePoint* points, int32_t n, int32_t from, int32_t to, int32_t* output, float limit);
void DetectInflexionSecond(const ShapePoint* points, int32_t n, int32_t count, const int32_t* indices);
// The least-squares line y = b + k x over points i..j, as (b, k).
ShapePoint FittingLine(const ShapePoint* points, int32_t i, int32_t j);
// The acute angle between the chord of history slot k-1 and a line record.
float CountAngle(const ShapeSavedPoints* history, int32_t k, const ShapeResult& line);
struct ShapeNearestVertex {
    float index;
    int32_t nearB;  // 0: nearest to a, 1: nearest to b
};
ShapeNearestVertex NearestInflexion(ShapePoint a, ShapePoint b, const ShapePoint* vertices, int32_t count);
// An arrowhead proportional to the line: tail, tip and the two barb ends.
void OutputArrow(ShapePoint* output, int32_t parts, double length, ShapePoint tail, ShapePoint tip);
int32_t SaveLineAngle(const ShapePoint* points, int32_t n, double* angles);
int32_t CombinePoint(int32_t ignored, const int32_t* indices, int32_t count, int32_t* output);
ShapePoint TwoEquationIntersection(ShapePoint line1, ShapePoint line2);
float intersectionAngle(ShapePoint a, ShapePoint b);
float IntersectionTwoLine(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d);
