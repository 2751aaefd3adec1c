#pragma once

// The geometry of the covered-character test: which earlier objects a filled, opaque path hides.
// Points are page space, y up.

#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::base {

// A point of a path as the test walks it: the start of a contour, or any other point (line ends
// and curve points alike: a curve counts by its control polygon).
struct PathPoint {
    float x = 0;
    float y = 0;
    bool move = false;
};

using Polygon = std::vector<Point>;

float cross(const Point& a, const Point& b, const Point& c);
bool isSegmentsIntersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2);
bool isPointInPolygon(const Point& p, const Polygon& polygon);
// corners: (left, top), (left, bottom), (right, bottom), (right, top).
bool isPolygonContainRectangle(const Polygon& polygon, const Point corners[4]);
bool IsPointInPolygon(const Point& p, const Polygon& polygon);
bool IsPolygonContained(const Polygon& outer, const Polygon& inner);
double CalculatePolygonArea(const Polygon& polygon);
bool CheckPolygonContainmentAndAreaRatio(const Polygon& a, const Polygon& b);
void RemoveContainedPolygons(std::vector<Polygon>& polygons);
std::vector<Polygon> group_points(const std::vector<PathPoint>& points);

}  // namespace nimbra::base
