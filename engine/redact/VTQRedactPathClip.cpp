/*
 * Cuts a page's vector paths so that nothing of their fill or stroke is left within a rectangle. A
 * path is flattened into a page-space point list, and fills and strokes then go separate ways.
 * Fills are split against the rectangle's four edge lines in turn, each cut working on what the
 * one before left over, while strokes are cut against the rectangle itself. Both walk the list
 * subpath by subpath, collect pieces that open with a move, and go back through the inverse matrix
 * into path segments. ClipPathObject runs the whole sequence and updates the object list.
 */
#include "redact/VTQRedactPathClip.h"

#include <algorithm>

namespace {

using Kind = VTQRedactPointKind;

// A null list means the caller has no use for that side, so the point is dropped here and the
// cutting code needs no checks of its own.
void addPoint(VTQRedactPoints* list, fz_point p, Kind kind)
{
    if (list)
        list->push_back({p, kind, false});
}

// Points on the border count as outside, so a stroke running exactly along an edge of the
// rectangle is kept.
bool strictlyInside(fz_point p, fz_rect r) { return r.x0 < p.x && p.x < r.x1 && r.y0 < p.y && p.y < r.y1; }

// A curve cut at the parameters found, as pieces with the side each lies on. The search may
// report one crossing twice or a touching contact as a crossing, so each piece's side is read at
// its middle and neighbours on the same side are joined.
struct Piece {
    float t0, t1;
    bool inside;
};

// The crossings have to come in ascending order within 0 to 1, since a parameter not beyond the
// last one is dropped. With 0.3, 0.3, 0.6 the pieces are 0-0.3, 0.3-0.6 and 0.6-1, their sides
// read at 0.15, 0.45 and 0.8.
template <typename InsideAt>
std::vector<Piece> piecesOfCurve(const std::vector<float>& crossings, InsideAt&& insideAt)
{
    std::vector<Piece> pieces;
    float from = 0;
    auto push = [&](float to) {
        if (to <= from)
            return;
        const bool inside = insideAt((from + to) * 0.5f);
        if (!pieces.empty() && pieces.back().inside == inside)
            pieces.back().t1 = to;
        else
            pieces.push_back({from, to, inside});
        from = to;
    };
    for (float t : crossings)
        push(t);
    // The stretch after the last crossing has no parameter to end it; without crossings this makes
    // the whole curve one piece.
    push(1.f);
    return pieces;
}

// The outside part (and, with `inside`, the inside part) of the segment p0-p1 cut by the line.
void lineToLine(fz_point p0, fz_point p1, float v, VTQRedactSide side, VTQRedactPoints& outside,
                VTQRedactPoints* inside, bool& crossed, bool horizontal)
{
    const bool inside0 = side(p0, v);
    std::vector<fz_point> x;
    if (Get_LineWithLine(p0, p1, v, x, horizontal)) {
        crossed = true;
        // The side being left gets a line up to the cut and the side being entered starts a new
        // piece there with a move. From (0,0) to (10,0) cut at x = 5 with callleft, outside gains
        // a line to (5,0), inside a move to (5,0) and a line to (10,0).
        if (inside0) {
            addPoint(&outside, x[0], Kind::Move);
            addPoint(&outside, p1, Kind::Line);
            addPoint(inside, x[0], Kind::Line);
        } else {
            addPoint(&outside, x[0], Kind::Line);
            addPoint(inside, x[0], Kind::Move);
            addPoint(inside, p1, Kind::Line);
        }
        return;
    }
    addPoint(inside0 ? inside : &outside, p1, Kind::Line);
}

void bezierToLine(fz_point p0, fz_point c1, fz_point c2, fz_point p3, float v, VTQRedactSide side,
                  VTQRedactPoints& outside, VTQRedactPoints* inside, bool& crossed, bool horizontal)
{
    std::vector<float> ts;
    Get_BezierWithLine(p0, c1, c2, p3, v, ts, horizontal);
    const bool inside0 = side(p0, v);
    auto pieces = piecesOfCurve(ts, [&](float t) { return side(GetBezierPoint(p0, c1, c2, p3, t), v); });
    // A single piece can also mean a crossing: when p0 lies on the line it may count as inside
    // while the rest of the curve runs outside.
    if (pieces.size() > 1 || (!pieces.empty() && pieces.front().inside != inside0))
        crossed = true;
    for (const Piece& piece : pieces) {
        VTQRedactPoints* list = piece.inside ? inside : &outside;
        if (!list)
            continue;
        fz_point q0, q1, q2, q3;
        GetNew_Bezier(p0, c1, c2, p3, piece.t0, piece.t1, q0, q1, q2, q3);
        // The curve's own end points replace the computed ones, so that rounding in the
        // subdivision opens no gap to the neighbouring segments.
        if (piece.t0 == 0)
            q0 = p0;
        if (piece.t1 == 1)
            q3 = p3;
        BezierToPoints(*list, q0, q1, q2, q3, piece.t0 == 0 && piece.inside == inside0);
    }
}

// Walks the subpaths of a point list: `onMove` at every move point, `onLine` and `onCurve` for
// the segments of a subpath (points before the first move are skipped). False when a curve
// lacks its points; the walk then stops there.
template <typename Move, typename Line, typename Curve>
bool walkSubpaths(const VTQRedactPoints& points, Move&& onMove, Line&& onLine, Curve&& onCurve)
{
    bool started = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const VTQRedactPathPoint& pt = points[i];
        if (pt.kind == Kind::Move) {
            onMove(pt);
            started = true;
        } else if (!started) {
            continue;
        } else if (pt.kind == Kind::Line) {
            onLine(pt);
        } else {
            // A curve is three Bezier points in a row; the index moves past the other two so that
            // they are not taken for the start of another curve.
            if (i + 2 >= points.size() || points[i + 1].kind != Kind::Bezier || points[i + 2].kind != Kind::Bezier)
                return false;
            onCurve(pt, points[i + 1], points[i + 2]);
            i += 2;
        }
    }
    return true;
}

// Cuts every subpath at one line, appending the outside parts to `outsideResult`. With
// `keepInside`, `points` is replaced by the inside parts, ready for the next cut; otherwise those
// are thrown away.
void split(VTQRedactPoints& outsideResult, VTQRedactPoints& points, float v, VTQRedactSide side, bool horizontal,
           bool keepInside)
{
    VTQRedactPoints insideResult, outL, inL;
    VTQRedactPoints* in = keepInside ? &inL : nullptr;
    bool started = false, startInside = false, crossed = false;
    fz_point start{}, prev{};
    auto finish = [&] {
        if (!started)
            return;
        // Filling closes a subpath whether or not it says so, so the closing edge is cut like any
        // other.
        lineToLine(prev, start, v, side, outL, in, crossed, horizontal);
        // The start point opened its list with a move, but in a cut outline it lies in the middle
        // of a piece. Turned into a line, it lets cleanpathpoint rotate the list to a real cut. A
        // square from (0,0) to (10,10) cut at x = 5 then has its left half start at (5,10) and run
        // through (0,10) and (0,0) to (5,0).
        if (crossed) {
            VTQRedactPoints* startList = startInside ? in : &outL;
            if (startList && !startList->empty())
                startList->front().kind = Kind::Line;
        }
        cleanpathpoint(outL);
        outsideResult.insert(outsideResult.end(), outL.begin(), outL.end());
        outL.clear();
        if (in) {
            cleanpathpoint(inL);
            insideResult.insert(insideResult.end(), inL.begin(), inL.end());
            inL.clear();
        }
        started = false;
    };
    const bool whole = walkSubpaths(
        points,
        [&](const VTQRedactPathPoint& pt) {
            finish();
            started = true;
            crossed = false;
            start = prev = pt.p;
            startInside = side(pt.p, v);
            addPoint(startInside ? in : &outL, pt.p, Kind::Move);
        },
        [&](const VTQRedactPathPoint& pt) {
            lineToLine(prev, pt.p, v, side, outL, in, crossed, horizontal);
            prev = pt.p;
        },
        [&](const VTQRedactPathPoint& c1, const VTQRedactPathPoint& c2, const VTQRedactPathPoint& end) {
            bezierToLine(prev, c1.p, c2.p, end.p, v, side, outL, in, crossed, horizontal);
            prev = end.p;
        });
    if (!whole)
        return;  // a curve without its points: the input stays as it was
    // A subpath is otherwise finished by the move that follows it, which the last one lacks.
    finish();
    if (keepInside)
        points = std::move(insideResult);
}

// The outside pieces of the stroked segment p0-p1.
void lineToRect(fz_point p0, fz_point p1, fz_rect r, VTQRedactPoints& out, bool& crossed)
{
    const bool inside0 = strictlyInside(p0, r);
    std::vector<fz_point> x;
    Get_LineWithRect(p0, p1, r, x);
    if (x.size() == 1) {
        crossed = true;
        if (inside0) {
            addPoint(&out, x[0], Kind::Move);
            addPoint(&out, p1, Kind::Line);
        } else {
            addPoint(&out, p0, Kind::Line);
            addPoint(&out, x[0], Kind::Line);
        }
    } else if (x.size() >= 2) {
        // The segment passes right through. x[0] has to be the crossing nearer p0, as the line is
        // drawn up to it and taken up again at x[1].
        crossed = true;
        addPoint(&out, p0, Kind::Line);
        addPoint(&out, x[0], Kind::Line);
        addPoint(&out, x[1], Kind::Move);
        addPoint(&out, p1, Kind::Line);
    } else if (!inside0) {
        addPoint(&out, p1, Kind::Line);
    }
}

void bezierToRect(fz_point p0, fz_point c1, fz_point c2, fz_point p3, fz_rect r, VTQRedactPoints& out, bool& crossed)
{
    std::vector<float> ts;
    Get_BezierWithRect(p0, c1, c2, p3, r, ts);
    const bool inside0 = strictlyInside(p0, r);
    const auto pieces =
        piecesOfCurve(ts, [&](float t) { return strictlyInside(GetBezierPoint(p0, c1, c2, p3, t), r); });
    if (pieces.size() > 1 || (!pieces.empty() && pieces.front().inside != inside0))
        crossed = true;
    for (const Piece& piece : pieces) {
        // Pieces within the rectangle are left out altogether, as a stroke has no use for an
        // inside list.
        if (piece.inside)
            continue;
        fz_point q0, q1, q2, q3;
        GetNew_Bezier(p0, c1, c2, p3, piece.t0, piece.t1, q0, q1, q2, q3);
        if (piece.t0 == 0)
            q0 = p0;
        if (piece.t1 == 1)
            q3 = p3;
        BezierToPoints(out, q0, q1, q2, q3, piece.t0 == 0 && !inside0);
    }
}

}  // namespace

// These four tests return true on the rectangle's side of the edge they are named for. Left and
// bottom include the edge value, right and top do not, so together they keep x0 <= x < x1 and y0
// <= y < y1.
bool callleft(fz_point point, float value) { return point.x >= value; }
bool callright(fz_point point, float value) { return value > point.x; }
bool calltop(fz_point point, float value) { return value > point.y; }
bool callbottom(fz_point point, float value) { return point.y >= value; }

VTQRedactPoints VTQRedactPointsFromPath(const VTQPath& path, fz_matrix m)
{
    VTQRedactPoints out;
    for (const VTQPathSegment& s : path.segments) {
        switch (s.op) {
        case VTQPathMoveTo:
            out.push_back({fz_transform_point(s.p[0], m), Kind::Move, false});
            break;
        case VTQPathLineTo:
            out.push_back({fz_transform_point(s.p[0], m), Kind::Line, false});
            break;
        case VTQPathCurveTo:
            for (int i = 0; i < 3; ++i)
                out.push_back({fz_transform_point(s.p[i], m), Kind::Bezier, false});
            break;
        // Closing adds no point; it is a flag on the last one, which VTQRedactPathFromPoints turns
        // back into a close segment.
        case VTQPathClose:
            if (!out.empty())
                out.back().close = true;
            break;
        // p[1] holds width and height, not a corner: (10,20) with (30,40) gives (10,20), (40,20),
        // (40,60), (10,60). Each corner is transformed by itself, so a rotated rectangle keeps its
        // shape.
        case VTQPathRect: {
            const fz_point o = s.p[0], d = s.p[1];
            out.push_back({fz_transform_point(o, m), Kind::Move, false});
            out.push_back({fz_transform_point({o.x + d.x, o.y}, m), Kind::Line, false});
            out.push_back({fz_transform_point({o.x + d.x, o.y + d.y}, m), Kind::Line, false});
            out.push_back({fz_transform_point({o.x, o.y + d.y}, m), Kind::Line, true});
            break;
        }
        }
    }
    return out;
}

VTQPath VTQRedactPathFromPoints(const VTQRedactPoints& points, fz_matrix m)
{
    VTQPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        const VTQRedactPathPoint& pt = points[i];
        if (pt.kind == Kind::Bezier) {
            // A curve cut short at the end of the list is dropped, since its control points would
            // be read past the end.
            if (i + 2 >= points.size())
                break;
            VTQPathSegment s{VTQPathCurveTo, {}};
            for (int k = 0; k < 3; ++k)
                s.p[k] = fz_transform_point(points[i + k].p, m);
            path.segments.push_back(s);
            i += 2;
            if (points[i].close)
                path.segments.push_back({VTQPathClose, {}});
            continue;
        }
        path.segments.push_back({pt.kind == Kind::Move ? VTQPathMoveTo : VTQPathLineTo, {fz_transform_point(pt.p, m)}});
        if (pt.close)
            path.segments.push_back({VTQPathClose, {}});
    }
    return path;
}

void ClipcipherWithLineMerge(VTQRedactPoints& outside, VTQRedactPoints& points, float value, VTQRedactSide side,
                             bool horizontal)
{
    split(outside, points, value, side, horizontal, true);
}

void ClipcipherWithLine(VTQRedactPoints& outside, VTQRedactPoints points, float value, VTQRedactSide side,
                        bool horizontal)
{
    split(outside, points, value, side, horizontal, false);
}

// Rotates the list until it starts with a move, which joins the tail of an outline to its head. A
// list without any move is emptied after one full turn.
void cleanpathpoint(VTQRedactPoints& points)
{
    for (size_t turns = 0; !points.empty() && points.front().kind != Kind::Move; ++turns) {
        if (turns >= points.size()) {
            points.clear();
            return;
        }
        std::rotate(points.begin(), points.begin() + 1, points.end());
    }
}

void SeparationStroke(VTQRedactPoints& out, const VTQRedactPoints& points, fz_rect rect)
{
    VTQRedactPoints pieces;
    bool started = false, startAppended = false, crossed = false, closed = false;
    fz_point start{}, prev{};
    auto finish = [&] {
        if (!started)
            return;
        if (closed)
            lineToRect(prev, start, rect, pieces, crossed);
        // Only a closed stroke runs on through its start; joining an open one there would draw a
        // line from its end back across the area.
        if (closed && startAppended && crossed && !pieces.empty())
            pieces.front().kind = Kind::Line;
        cleanpathpoint(pieces);
        out.insert(out.end(), pieces.begin(), pieces.end());
        pieces.clear();
        started = false;
    };
    const bool whole = walkSubpaths(
        points,
        [&](const VTQRedactPathPoint& pt) {
            finish();
            started = true;
            crossed = false;
            start = prev = pt.p;
            // A start within the rectangle is not recorded; the first piece then opens with the
            // move made where the stroke comes out.
            startAppended = !strictlyInside(pt.p, rect);
            if (startAppended)
                addPoint(&pieces, pt.p, Kind::Move);
            closed = pt.close;
        },
        [&](const VTQRedactPathPoint& pt) {
            lineToRect(prev, pt.p, rect, pieces, crossed);
            prev = pt.p;
            closed = pt.close;
        },
        [&](const VTQRedactPathPoint& c1, const VTQRedactPathPoint& c2, const VTQRedactPathPoint& end) {
            bezierToRect(prev, c1.p, c2.p, end.p, rect, pieces, crossed);
            prev = end.p;
            closed = end.close;
        });
    if (!whole)
        return;  // only the subpaths finished before make up the result
    finish();
}

// False only when the object is not in `holder`. The object may be erased here, so the caller must
// not use its pointer afterwards without checking the list. `rect` is in page space and must have
// x0 < x1 and y0 < y1.
bool ClipPathObject(VTQPageObjectList& holder, VTQPathObject* object, fz_rect rect)
{
    if (!object)
        return true;
    const auto at = std::find_if(holder.begin(), holder.end(), [&](const auto& o) { return o.get() == object; });
    if (at == holder.end())
        return false;
    if (object->path.segments.empty()) {
        holder.erase(at);
        return true;
    }
    VTQRedactPoints points = VTQRedactPointsFromPath(object->path, object->matrix);
    if (points.empty())
        return true;

    // The stroke is cut first because the fill cuts below replace `points` with ever smaller
    // remainders.
    VTQRedactPoints strokePieces;
    if (object->stroke)
        SeparationStroke(strokePieces, points, rect);

    // The four strips do not overlap. For a square of 0 to 10 and a rectangle of 2 to 8, left and
    // right take the full height at x 0-2 and 8-10, top and bottom only x 2-8 at y 8-10 and 0-2.
    // What remains after the last cut is the covered part, which is discarded.
    VTQRedactPoints left, right, top, bottom;
    ClipcipherWithLineMerge(left, points, rect.x0, callleft, false);
    ClipcipherWithLineMerge(right, points, rect.x1, callright, false);
    ClipcipherWithLineMerge(top, points, rect.y1, calltop, true);
    ClipcipherWithLine(bottom, points, rect.y0, callbottom, true);
    VTQRedactPoints cut = std::move(left);
    for (const VTQRedactPoints* part : {&right, &top, &bottom})
        cut.insert(cut.end(), part->begin(), part->end());

    const fz_matrix back = fz_invert_matrix(object->matrix);
    // Kept as an index because inserting into the list can invalidate the iterator.
    size_t index = size_t(at - holder.begin());
    // The stroke moves to an object of its own, since stroking the cut fill would also draw lines
    // along the cut edges. It goes in right after the fill, so that it still paints on top.
    if (object->stroke) {
        object->stroke = false;
        if (!strokePieces.empty()) {
            auto line = std::make_unique<VTQPathObject>();
            line->matrix = object->matrix;
            line->graphState = object->graphState;
            line->marks = object->marks;
            line->contentStream = object->contentStream;
            line->resources = object->resources;
            line->clip = object->clip;
            line->stroke = true;
            line->fillMode = 0;
            line->path = VTQRedactPathFromPoints(strokePieces, back);
            // Half the line width, scaled to the page, lies on either side of the path: width 4 at
            // an expansion of 1.5 widens the bounds by 3.
            line->bounds = fz_expand_rect(line->path.bounds(line->matrix),
                                          object->graphState.lineWidth * fz_matrix_expansion(line->matrix) / 2);
            line->dirty = line->changed = true;
            holder.insert(holder.begin() + index + 1, std::move(line));
        }
    }
    // With no fill left to paint the original goes; a stroke object inserted above stays in the
    // list.
    if (cut.empty() || object->fillMode == 0) {
        holder.erase(holder.begin() + index);
        return true;
    }
    object->path = VTQRedactPathFromPoints(cut, back);
    object->bounds = object->path.bounds(object->matrix);
    object->dirty = object->changed = true;
    return true;
}
