#pragma once

// Where line segments and cubic Bezier segments cross the lines and edges of a redaction
// rectangle, and the pieces of a curve between two parameters. Coordinates are those of the path
// being cut; a rectangle is x0 left, y0 bottom, x1 right, y1 top, taken as it stands.
// Curve crossings are found by bisection down to 0.1 units, straight ones in closed form.

#include <mupdf/fitz.h>

#include <vector>

// The kinds of the points of a path handled as a point list: a curve is three consecutive
// Bezier points (two controls and the end).
enum class VTQRedactPointKind : unsigned char { Move, Line, Bezier };

struct VTQRedactPathPoint {
    fz_point p{0, 0};
    VTQRedactPointKind kind = VTQRedactPointKind::Line;
    bool close = false;  // the subpath is closed after this point
};

using VTQRedactPoints = std::vector<VTQRedactPathPoint>;

// B(t) of the curve p0, c1, c2, p3.
fz_point GetBezierPoint(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float t);

// The crossing of the segment p0-p1 with y = v (horizontal) or x = v. A crossing exists when one
// end lies at or beyond v and the other before it; an end on the line belongs to the far side.
bool Get_LineWithLine(fz_point p0, fz_point p1, float v, std::vector<fz_point>& out, bool horizontal);

// The parameters, ascending, where the curve crosses y = v (horizontal) or x = v.
bool Get_BezierWithLine(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float v, std::vector<float>& out,
                        bool horizontal);

// The crossings of the segment with the open edges of rect, nearest to p0 first.
bool Get_LineWithRect(fz_point p0, fz_point p1, fz_rect rect, std::vector<fz_point>& out);

// The parameters, ascending, where the curve crosses the edges of rect.
bool Get_BezierWithRect(fz_point p0, fz_point c1, fz_point c2, fz_point p3, fz_rect rect, std::vector<float>& out);

// The control points of the piece of the curve between t0 and t1.
void GetNew_Bezier(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float t0, float t1, fz_point& q0,
                   fz_point& q1, fz_point& q2, fz_point& q3);

// Appends a curve to a point list: q0 as a move point unless continuing, then three Bezier points.
void BezierToPoints(VTQRedactPoints& list, fz_point q0, fz_point q1, fz_point q2, fz_point q3, bool continuing);

// Squared distance of two points.
float GetDistance(fz_point a, fz_point b);
