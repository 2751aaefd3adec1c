#pragma once

// Cutting path objects by a redaction rectangle: the fill keeps the parts left of, right of,
// above and below the rectangle, so the covered geometry leaves the file; the visible pieces of
// the stroke are drawn by a new stroke-only path object, since the cut outline gains edges along
// the rectangle that must not be stroked.

#include "core/pageobjects/VTQPageObject.h"
#include "redact/VTQRedactCrossings.h"

// Tells whether a point lies on the side of one rectangle edge that faces into the rectangle.
using VTQRedactSide = bool (*)(fz_point point, float value);
bool callleft(fz_point point, float value);    // x >= left
bool callright(fz_point point, float value);   // x < right
bool calltop(fz_point point, float value);     // y < top
bool callbottom(fz_point point, float value);  // y >= bottom

// The path's points mapped by `m`, a rectangle as four corners; Close marks the point before it.
VTQRedactPoints VTQRedactPointsFromPath(const VTQPath& path, fz_matrix m);
// The points mapped by `m` as a path.
VTQPath VTQRedactPathFromPoints(const VTQRedactPoints& points, fz_matrix m);

// Splits the path by the line y = value (horizontal) or x = value, every subpath taken as closed:
// the part the predicate rejects is appended to `outside`, the part it accepts replaces `points`.
void ClipcipherWithLineMerge(VTQRedactPoints& outside, VTQRedactPoints& points, float value, VTQRedactSide side,
                             bool horizontal);
// The same, keeping only the outside part.
void ClipcipherWithLine(VTQRedactPoints& outside, VTQRedactPoints points, float value, VTQRedactSide side,
                        bool horizontal);

// Rotates the list to begin with a move point; a list without one is emptied.
void cleanpathpoint(VTQRedactPoints& points);

// The pieces of the stroke (subpaths open unless closed) that lie outside rect.
void SeparationStroke(VTQRedactPoints& out, const VTQRedactPoints& points, fz_rect rect);

// Cuts `object` of `holder` by rect (page space). The object is changed in place, removed from
// the holder when nothing is left, and a stroking object gets a stroke-only object with its
// visible stroke pieces right after it. Returns false when `object` is not in `holder`.
bool ClipPathObject(VTQPageObjectList& holder, VTQPathObject* object, fz_rect rect);
