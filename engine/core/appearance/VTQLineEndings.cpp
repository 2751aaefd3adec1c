/*
 * Computes the size of a line ending and, when given a stream, writes its path and paint operator.
 * The public head and tail calls differ in one flag, which drawEnding passes through a table to
 * the drawer for the type. The shapes grow with the line width w, built on a length of 3w, and the
 * flag only decides to which side an arrow opens. With a null stream the same code just measures,
 * so a caller can learn the extent before drawing.
 */
#include "core/appearance/VTQLineEndings.h"

#include "core/appearance/VTQAPStream.h"

#include <cmath>

namespace {

constexpr float kCos30 = 0.8660254f;
constexpr float kHalfSqrt2 = 0.70710677f;
constexpr float kTan30 = 0.57735026f;
constexpr float kCos60 = 0.49999997f;
constexpr float kSin60 = 0.86602545f;
// Multiplied by the diameter, this gives about 0.552 of the radius, the usual Bezier handle length
// for a quarter circle.
constexpr double kCircleControl = 0.275957512247;

void moveTo(VTQAPContent& out, float x, float y) { out.point(x, y) << " m\n"; }
void lineTo(VTQAPContent& out, float x, float y) { out.point(x, y) << " l\n"; }
void curveTo(VTQAPContent& out, float ax, float ay, float bx, float by, float cx, float cy)
{
    out.point(ax, ay) << " ";
    out.point(bx, by) << " ";
    out.point(cx, cy) << " c\n";
}

// The two sides of an arrow meeting at its tip (x, y), their back ends at bx; closed or open.
void arrowPath(VTQAPContent& out, float bx, float x, float y, float h, bool closed)
{
    moveTo(out, bx, y + h);
    lineTo(out, x, y);
    lineTo(out, bx, y - h);
    if (closed)
        out << "h\n";
}

void drawEndStyle_OpenArrow(bool isHead, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    // Each side is 3w long at 30 degrees to the line: w = 2 gives d = 5.196 and h = 3. A head
    // opens towards +x, along the line, and a tail towards -x.
    const float d = (3 * w) * kCos30, h = 0.5f * (3 * w);
    extent = 0.5f * (kCos30 * w) + 0.5f * (3 * w);
    if (out)
        arrowPath(*out, isHead ? x + d : x - d, x, y, h, false);
}

void drawEndStyle_ClosedArrow(bool isHead, VTQAPContent* out, float x, float y, float w, float& extent,
                              float& lineInset)
{
    const float s = 3 * w, f = w * 0.5f, d = s * kCos30, h = 0.5f * s;
    extent = (f * 0.5f) / kCos30 + f / kCos30 + h;
    // The line has to end at the arrow's back edge, including half its stroke, or it would show
    // inside the fill. With w = 2 that is 1 + 5.196 = 6.196.
    lineInset = f + d;
    if (out)
        arrowPath(*out, isHead ? x + d : x - d, x, y, h, true);
}

void drawEndStyle_Square(bool, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    const float h = (3 * w) * 0.5f;
    // Distance to the outer corner of the stroked square: half the side plus half the stroke,
    // times the square root of 2.
    extent = std::sqrt((w * 0.5f + h) * (w * 0.5f + h) * 2);
    if (out)
        *out << x - h << " " << y - h << " " << 3 * w << " " << 3 * w << " re\n";
}

void drawEndStyle_Circle(bool, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    const float r = 1.5f * w;
    // For w = 2, r is 3 and k about 1.656.
    const float k = float((r + r) * kCircleControl);
    extent = w * 0.5f + r;
    if (!out)
        return;
    moveTo(*out, x - r, y);
    curveTo(*out, x - r, y + k, x - k, y + r, x, y + r);
    curveTo(*out, x + k, y + r, x + r, y + k, x + r, y);
    curveTo(*out, x + r, y - k, x + k, y - r, x, y - r);
    curveTo(*out, x - k, y - r, x - r, y - k, x - r, y);
}

void drawEndStyle_Diamond(bool, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    // Half the diagonal of a square with side 3w, so this is the square ending turned by 45
    // degrees. The extent adds the stroke, making the side 4w.
    const float d = (3 * w) * kHalfSqrt2;
    extent = (w + 3 * w) * kHalfSqrt2;
    if (!out)
        return;
    moveTo(*out, x - d, y);
    lineTo(*out, x, y + d);
    lineTo(*out, x + d, y);
    lineTo(*out, x, y - d);
    *out << "h\n";
}

void drawEndStyle_Butt(bool, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    const float h = (w * 3) * 0.5f;
    extent = h;
    if (!out)
        return;
    moveTo(*out, x, y + h);
    lineTo(*out, x, y - h);
}

void drawEndStyle_ROpenArrow(bool isHead, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    const float s = 3 * w, d = kCos30 * s, h = s * 0.5f;
    // The far point is the outer corner of a side's back end, 3w along the side and w/2 across it.
    extent = std::sqrt((w * w) * 0.25f + s * s);
    if (out)
        arrowPath(*out, isHead ? x - d : x + d, x, y, h, false);
}

void drawEndStyle_RClosedArrow(bool isHead, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    // Here a reaches from the tip to the outer face of the back edge. The mitred outline starts w
    // beyond the tip, so its half height there is (w + a) * tan 30. With w = 2, a = 6.196, b =
    // 4.732 and the extent is 7.796.
    const float s = 3 * w, d = kCos30 * s, h = s * 0.5f, a = 0.5f * w + d;
    const float b = (w + a) * kTan30;
    extent = std::sqrt(b * b + a * a);
    if (out)
        arrowPath(*out, isHead ? x - d : x + d, x, y, h, true);
}

void drawEndStyle_Slash(bool, VTQAPContent* out, float x, float y, float w, float& extent, float&)
{
    // Each half is 3w long at 60 degrees, so the whole stroke measures 6w.
    const float L = w * 3, p = kCos60 * L, q = L * kSin60;
    extent = L;
    if (!out)
        return;
    moveTo(*out, x + p, y + q);
    lineTo(*out, x - p, y - q);
}

using Drawer = void (*)(bool, VTQAPContent*, float, float, float, float&, float&);

// Drawers leave the path unpainted; `paint` finishes it. B fills and strokes, S only strokes, in
// the colours the caller has set.
struct Ending {
    Drawer draw;
    const char* paint;
};

// Indexed by the ending type, 1 to 9.
const Ending kEndings[] = {
    {nullptr, nullptr},
    {drawEndStyle_OpenArrow, "S\n"},
    {drawEndStyle_ClosedArrow, "B\n"},
    {drawEndStyle_Square, "B\n"},
    {drawEndStyle_Circle, "B\n"},
    {drawEndStyle_Diamond, "B\n"},
    {drawEndStyle_Butt, "S\n"},
    {drawEndStyle_ROpenArrow, "S\n"},
    {drawEndStyle_RClosedArrow, "B\n"},
    {drawEndStyle_Slash, "S\n"},
};

bool drawEnding(bool isHead, int type, VTQAPContent* out, float x, float y, float w, float& extent,
                float& lineInset)
{
    // Must come before the lookup: entry 0 holds null pointers and the table ends at 9.
    if (type < 1 || type > 9)
        return false;
    kEndings[type].draw(isHead, out, x, y, w, extent, lineInset);
    if (out)
        *out << kEndings[type].paint;
    return true;
}

}  // namespace

// A drawer that leaves its last parameter unnamed does not write `lineInset`, so the caller sets a
// starting value.
bool drawLineHead(int type, VTQAPContent* out, float x, float y, float w, float& extent, float& lineInset)
{
    return drawEnding(true, type, out, x, y, w, extent, lineInset);
}

bool drawLineTail(int type, VTQAPContent* out, float x, float y, float w, float& extent, float& lineInset)
{
    return drawEnding(false, type, out, x, y, w, extent, lineInset);
}
