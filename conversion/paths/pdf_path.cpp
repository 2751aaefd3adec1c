// Path objects read from the engine's page model, and their classification.

#include "conversion/paths/pdf_path.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path_detail.h"

#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace nimbra::base {

using namespace path_detail;

namespace {

// Coordinates closer than this count as equal when the sides of a rectangle are tested, which
// absorbs the rounding left by the matrices.
constexpr float kSideEpsilon = 0.001f;
// A side of at least this length counts as long. Two long sides make a rectangle, one makes a
// segment and none makes a dot.
constexpr float kSmallSide = 3.25f;

constexpr fz_matrix kIdentity = {1, 0, 0, 1, 0, 0};
constexpr float kUnbounded = 1e9f;  // beyond this a box is the engine's "no limit"

// Points are row vectors, so e and f are the shift and a matrix product applies its left factor
// first.
fz_point transform(fz_point p, const fz_matrix& m)
{
    return {p.x * m.a + p.y * m.c + m.e, p.x * m.b + p.y * m.d + m.f};
}

// `a` first, then `b`.
fz_matrix concat(const fz_matrix& a, const fz_matrix& b)
{
    return {a.a * b.a + a.b * b.c, a.a * b.b + a.b * b.d, a.c * b.a + a.d * b.c,
            a.c * b.b + a.d * b.d, a.e * b.a + a.f * b.c + b.e, a.e * b.b + a.f * b.d + b.f};
}

// A box without area still passes, an inverted one doesn't. NaN fails too, since each comparison
// with it is false.
bool is_bounded(const fz_rect& r)
{
    return r.x0 <= r.x1 && r.y0 <= r.y1 && std::fabs(r.x0) < kUnbounded && std::fabs(r.y0) < kUnbounded &&
           std::fabs(r.x1) < kUnbounded && std::fabs(r.y1) < kUnbounded;
}

// Page space onto display space: the page matrix, then y measured from the top.
struct Display {
    fz_matrix page;
    float height;

    // The order matters: the object's matrix leads to page space, the page matrix follows, and the
    // flip comes last. With identity matrices and a height of 800, y = 100 becomes 700. Points
    // already in page space are passed with kIdentity.
    Point map(fz_point p, const fz_matrix& m) const
    {
        fz_point q = transform(transform(p, m), page);
        return {q.x, height - q.y};
    }
};

// The colour is packed with red in the highest of three bytes: 0x336699 gives 51, 102, 153. An
// alpha of 0.5 becomes 127.5 and rounds to 128.
Color color_of(const VTQColor& color, float alpha)
{
    unsigned rgb = color.rgb();
    float a = std::clamp(alpha, 0.0f, 1.0f);
    // Only NaN gets here, because clamp lets it through; it counts as opaque, as rounding NaN to
    // an integer has no defined result.
    if (!(a >= 0))
        a = 1;
    return {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, (uint32_t)std::lround(a * 255)};
}

// The largest stretch a matrix gives a length.
float largest_stretch(const fz_matrix& c)
{
    // a, d and b are the entries of the matrix times its transpose; the root of its larger
    // eigenvalue is the greatest stretch. Scaling by 2 and 3 gives a = 4, d = 9, b = 0, then (13 +
    // 5) / 2 = 9 and a result of 3. The max keeps rounding from putting a negative number under
    // the inner root.
    double a = (double)c.a * c.a + (double)c.b * c.b;
    double d = (double)c.c * c.c + (double)c.d * c.d;
    double b = (double)c.a * c.c + (double)c.b * c.d;
    return (float)std::sqrt(((a + d) + std::sqrt(std::max(0.0, (a + d) * (a + d) - 4 * (a * d - b * b)))) / 2);
}

void push_point(PathCommand& command, const Point& p)
{
    command.values.push_back(p.x);
    command.values.push_back(p.y);
}

// The segments of an engine path as commands: a rectangle is a move, three lines and a close,
// and a close away from the subpath's start draws the closing line first.
std::vector<PathCommand> commands_of(const VTQPath& path, const fz_matrix& m, const Display& display)
{
    std::vector<PathCommand> out;
    out.reserve(path.segments.size() + 2);
    // Both points stay in the path's own coordinates, before any matrix, so the test in close
    // compares the numbers as given and not rounded products.
    fz_point start = {0, 0}, current = {0, 0};
    bool open = false;
    // Afterwards current is back at start, so a second close adds no further line, and a line that
    // follows directly continues from there.
    auto close = [&] {
        if (open && (current.x != start.x || current.y != start.y)) {
            Point p = display.map(start, m);
            out.push_back(line_to(p.x, p.y));
        }
        out.push_back(close_path());
        current = start;
    };
    for (const VTQPathSegment& s : path.segments) {
        switch (s.op) {
        case VTQPathMoveTo: {
            Point p = display.map(s.p[0], m);
            out.push_back(move_to(p.x, p.y));
            start = current = s.p[0];
            open = true;
            break;
        }
        case VTQPathLineTo: {
            Point p = display.map(s.p[0], m);
            out.push_back(line_to(p.x, p.y));
            current = s.p[0];
            break;
        }
        // A curve is one command with six values: two control points, then the end point, which
        // becomes the current point.
        case VTQPathCurveTo: {
            PathCommand curve{kCurveTo, {}};
            for (int i = 0; i < 3; ++i)
                push_point(curve, display.map(s.p[i], m));
            out.push_back(std::move(curve));
            current = s.p[2];
            break;
        }
        case VTQPathClose:
            close();
            break;
        // The second point holds width and height, not a corner. Corners are mapped one by one, so
        // a turning matrix yields a turned outline. With a height other than 0 the result has six
        // commands, as the closing line is added before the close; differentiate_path_object
        // relies on that line.
        case VTQPathRect: {
            float x = s.p[0].x, y = s.p[0].y, w = s.p[1].x, h = s.p[1].y;
            const fz_point corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            Point p = display.map(corners[0], m);
            out.push_back(move_to(p.x, p.y));
            for (int i = 1; i < 4; ++i) {
                p = display.map(corners[i], m);
                out.push_back(line_to(p.x, p.y));
            }
            start = corners[0];
            current = corners[3];
            open = true;
            close();
            break;
        }
        }
    }
    return out;
}

Rect command_bounds(const std::vector<PathCommand>& commands)
{
    PathObject probe;
    probe.commands = commands;
    probe.stroke_enabled = true;  // no widening of a side without extent
    return points_rect(probe);
}

// The outer clip must classify as a rectangle, on a copy so that the clip itself stays unchanged.
// The inner one may have any shape, since only its bounding box is compared, and shared edges
// count as inside.
bool holds(const ClipPath& outer, const ClipPath& inner)
{
    PathObject shape;
    shape.commands = outer.commands;
    PDFPath::differentiate_path_object(shape);
    if (shape.kind != kRectangle)
        return false;
    Rect a = command_bounds(outer.commands), b = command_bounds(inner.commands);
    return b.x0 >= a.x0 && b.y0 >= a.y0 && b.x1 <= a.x1 && b.y1 <= a.y1;
}

// The object's clip paths, the earliest first. Clip outlines go through their own matrix and
// the page matrix, the same road as the outline they clip, so that a clip lands on the outline
// also on a shifted crop box, a turned page or inside a scaled form.
std::vector<ClipPath> clip_paths_of(const VTQPageObject& object, const Display& display)
{
    // Nodes link from the latest clip to its parent, so the chain is gathered first and then
    // walked backwards.
    std::vector<const VTQClipNode*> chain;
    for (const VTQClipNode* node = object.clip.get(); node; node = node->parent.get())
        chain.push_back(node);
    std::vector<ClipPath> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const VTQClipNode& node = **it;
        ClipPath clip;
        if (node.kind == VTQClipNode::PathClip) {
            clip.commands = commands_of(node.path, node.ctm, display);
            // 1 stands for the even-odd rule and 2 for the other one. A box gets 2, though for a
            // single rectangle both rules fill the same area.
            clip.fill_rule = node.evenOdd ? 1 : 2;
        } else if (node.kind == VTQClipNode::BoxClip && is_bounded(node.box) && node.box.x1 > node.box.x0 &&
                   node.box.y1 > node.box.y0) {
            VTQPath box;
            box.segments.push_back({VTQPathRect, {{node.box.x0, node.box.y0}, {node.box.x1 - node.box.x0, node.box.y1 - node.box.y0}}});
            clip.commands = commands_of(box, kIdentity, display);
            clip.fill_rule = 2;
        } else {
            continue;
        }
        // A rectangle that holds the next clip whole clips nothing more than it: only the
        // inner one is kept, so that nested clips (a form's box, then its own clip) leave the
        // one that tells.
        if (!out.empty() && holds(out.back(), clip))
            out.pop_back();
        // The test above looks one clip back only, so at most one earlier clip is dropped for each
        // new one.
        out.push_back(std::move(clip));
    }
    return out;
}

// Clipping comes last because it needs the finished object with its outline, style and clip paths.
// The kind is left to the caller, who must classify the returned path, as clipping may have
// changed its outline.
PathObject extract_path(const VTQPathObject& object, const Display& display)
{
    PathObject out;
    // The bounds of the outline in page space, a stroke's half width around it (also for a
    // rule, whose outline has no area).
    fz_rect bounds = object.path.bounds(object.matrix);
    if (is_bounded(bounds)) {
        if (object.stroke) {
            const fz_matrix& m = object.matrix;
            // The root of the determinant is the matrix's mean scale: a line width of 3 under a
            // scale of 2 both ways gives 3 * 2 / 2 = 3 on each side.
            float half = object.graphState.lineWidth * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) / 2;
            bounds = {bounds.x0 - half, bounds.y0 - half, bounds.x1 + half, bounds.y1 + half};
        }
        // The bounds are already in page space, hence the identity. The flip, or a turned page,
        // can swap which corner is smaller, so the next line sorts them again.
        Point a = display.map({bounds.x0, bounds.y1}, kIdentity);
        Point b = display.map({bounds.x1, bounds.y0}, kIdentity);
        out.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    out.clip_paths = clip_paths_of(object, display);
    out.commands = commands_of(object.path, object.matrix, display);
    // Mode 0 means no fill and 2 the even-odd rule; another value fills without even-odd.
    out.fill_enabled = object.fillMode != 0;
    out.even_odd = object.fillMode == 2;
    out.stroke_enabled = object.stroke;
    if (out.fill_enabled)
        out.fill_color = color_of(object.graphState.fill, object.graphState.fillAlpha);
    if (out.stroke_enabled) {
        out.stroke_color = color_of(object.graphState.stroke, object.graphState.strokeAlpha);
        // Here the page matrix counts too, and the larger scale wins: a width of 1 under scales of
        // 2 and 3 becomes 3.
        out.stroke_width = object.graphState.lineWidth * largest_stretch(concat(object.matrix, display.page));
    }
    if (!out.clip_paths.empty()) {
        // A result without commands is not used; the object then goes back with its full outline
        // and its clip paths.
        PathObject clipped = PDFPath::get_clipped_path_object(out);
        if (!clipped.commands.empty())
            return clipped;
    }
    return out;
}

// Nested forms are flattened into one list in their object order. No form matrix is applied on the
// way, so each object's own matrix must already lead to page space.
void extract_form(const VTQPageObjectList& objects, const Display& display, std::vector<PathObject>& out)
{
    for (const auto& object : objects) {
        if (!object)
            continue;
        if (object->type() == VTQPageObjectForm) {
            extract_form(static_cast<const VTQFormObject&>(*object).objects, display, out);
        } else if (object->type() == VTQPageObjectPath) {
            PathObject path = extract_path(static_cast<const VTQPathObject&>(*object), display);
            PDFPath::differentiate_path_object(path);
            out.push_back(std::move(path));
        }
    }
}

// Looks at the leading commands only; a caller that cares about what follows has to check the
// count itself.
bool begins_with(const PathObject& path, std::initializer_list<ShapeType> kinds)
{
    if (path.commands.size() < kinds.size())
        return false;
    size_t i = 0;
    for (ShapeType kind : kinds)
        if (path.commands[i++].kind != kind)
            return false;
    return true;
}

}  // namespace

// For a curve this is the first control point, not its end. A close has no values and gives the
// origin.
Point first_point(const PathCommand& command)
{
    if (command.values.size() < 2)
        return {0, 0};
    return {command.values[0], command.values[1]};
}

// The sign tells the turn from a to b: (1, 0) and (0, 1) give 1, which is clockwise on screen
// where y runs down.
float cross(const Point& a, const Point& b)
{
    return a.x * b.y - b.x * a.y;
}

namespace path_detail {

bool is_line_kind(const PathObject& path)
{
    return path.kind == kSegment || path.kind == kDottedSegment;
}

bool is_straight_polyline(const PathObject& path)
{
    const auto& c = path.commands;
    size_t n = c.size();
    if (n < 3 || c[0].kind != kMoveTo || c[1].kind != kLineTo)
        return false;
    Point p0 = first_point(c[0]), p1 = first_point(c[1]);
    // The first line fixes the axis, compared exactly and without kSideEpsilon. A slanted first
    // line ends the test at once.
    bool vertical = p1.x == p0.x;
    if (!vertical && p1.y != p0.y)
        return false;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (c[i].kind == kClosePath)
            continue;
        if (c[i].kind != kLineTo)
            return false;
        Point p = first_point(c[i]);
        if (vertical ? p.x != p0.x : p.y != p0.y)
            return false;
    }
    return true;
}

// Control points of curves count like any other point, so the box can be larger than the curve
// itself.
Rect points_rect(const PathObject& path)
{
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    bool any = false;
    for (const PathCommand& command : path.commands)
        for (size_t i = 0; i + 1 < command.values.size(); i += 2) {
            x0 = std::min(x0, command.values[i]);
            x1 = std::max(x1, command.values[i]);
            y0 = std::min(y0, command.values[i + 1]);
            y1 = std::max(y1, command.values[i + 1]);
            any = true;
        }
    if (!any)
        return {};
    // Only a side without extent is widened. A horizontal line at y = 20 with a stroke width of 4
    // spans 18 to 22; without a stroke it spans 19.5 to 20.5.
    float pad = path.stroke_enabled ? path.stroke_width * 0.5f : 0.5f;
    if (x0 == x1) {
        x0 -= pad;
        x1 += pad;
    }
    if (y0 == y1) {
        y0 -= pad;
        y1 += pad;
    }
    return {x0, y0, x1, y1};
}

// Colours are compared even when fill or stroke is off. extract_path sets them only when they are
// on, so two unfilled paths still match there.
bool same_style(const PathObject& a, const PathObject& b)
{
    return a.stroke_enabled == b.stroke_enabled && a.stroke_color == b.stroke_color &&
           a.stroke_width == b.stroke_width && a.fill_enabled == b.fill_enabled && a.fill_color == b.fill_color &&
           a.even_odd == b.even_odd;
}

}  // namespace path_detail

// A null page gives an empty list, and null objects are skipped. Each path is extracted, then
// classified, with paths inside forms placed where the form stands.
std::vector<PathObject> PDFPath::get_path_objects_from_page(VTQPDFPage* page, bool recompose)
{
    std::vector<PathObject> out;
    if (!page)
        return out;
    float m[6];
    get_page_matrix_of(page, m);
    Display display{{m[0], m[1], m[2], m[3], m[4], m[5]}, page->GetSize().height};
    for (const auto& object : page->GetObjects()) {
        if (!object)
            continue;
        if (object->type() == VTQPageObjectPath) {
            PathObject path = extract_path(static_cast<const VTQPathObject&>(*object), display);
            differentiate_path_object(path);
            if (!path.commands.empty())
                out.push_back(std::move(path));
        } else if (object->type() == VTQPageObjectForm) {
            extract_form(static_cast<const VTQFormObject&>(*object).objects, display, out);
        }
    }
    // Runs once on the complete list, so it sees paths from forms and from the page together.
    if (recompose)
        recompose_paths_for_secondary_path(out);
    return out;
}

// Writes the kind only when a shape is recognised; otherwise the path keeps the one it came with.
void PDFPath::differentiate_path_object(PathObject& path)
{
    const auto& c = path.commands;
    size_t n = c.size();
    // Must come before the limit on the command count, so that a long line drawn in many pieces
    // still becomes a segment. A rectangle of height 0 on an unturned page also ends here.
    if (is_straight_polyline(path)) {
        path.kind = kSegment;
        return;
    }
    if (n > 6)
        return;
    if ((n == 2 || n == 3) && begins_with(path, {kMoveTo, kLineTo})) {
        path.kind = kSegment;
        return;
    }
    if (n >= 4 && begins_with(path, {kMoveTo, kLineTo, kLineTo, kLineTo})) {
        Point p0 = first_point(c[0]), p1 = first_point(c[1]), p2 = first_point(c[2]), p3 = first_point(c[3]);
        auto near = [](float a, float b) { return std::fabs(a - b) < kSideEpsilon; };
        // One pair of opposite sides has to run along an axis, both upright or both level.
        if (!((near(p0.x, p1.x) && near(p2.x, p3.x)) || (near(p0.y, p1.y) && near(p2.y, p3.y))))
            return;
        // A fifth command must be the line back to the start, which lets the other pair of sides
        // be tested too. With four commands that point is absent and the first pair decides alone.
        if (n != 4) {
            if (c[4].kind != kLineTo)
                return;
            Point p4 = first_point(c[4]);
            if (!((near(p1.y, p2.y) && near(p3.y, p4.y)) || (near(p1.x, p2.x) && near(p3.x, p4.x))))
                return;
        }
        // The first corner joins both sides, so one neighbour gives the width and the other the
        // height, whichever way the outline runs. A 100 by 50 shape becomes a rectangle, 100 by 2
        // a segment and 2 by 2 a dot.
        float w = std::max(std::fabs(p0.x - p3.x), std::fabs(p0.x - p1.x));
        float h = std::max(std::fabs(p0.y - p3.y), std::fabs(p0.y - p1.y));
        bool wide = w >= kSmallSide, tall = h >= kSmallSide;
        path.kind = wide && tall ? kRectangle : (!wide && !tall ? kDot : kSegment);
    }
}

}  // namespace nimbra::base
