// The normal appearances of form widgets, written from the field and widget dictionaries: the
// /MK background and border (/BS width, style and dashes), then a push button's caption, a text
// field's value (formatted by its format script), a combo box's value and button, a list box's
// rows; and the Off and on states of check boxes and radio buttons with their marks.

#include "core/forms/VTQPDFWidget.h"

#include "core/annots/VTQDefaultAppearance.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQDocumentFaces.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/forms/VTQPDFFormFormat.h"
#include "core/forms/VTQPDFWidgetAppearance.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>

using namespace vtq::fields;

namespace {

// A colour of the widget's dictionaries: transparent (0), gray (1), RGB (2) or CMYK (3).
struct Color {
    // Doubles as the index into the operator tables of GenerateColorAP, so the numbering here and
    // the order there must stay in step. It is not the component count: kind 2 has 3 components,
    // kind 3 has 4.
    int kind = 0;
    float c[4] = {0, 0, 0, 0};
    static Color gray(float g) { return Color{1, {g, 0, 0, 0}}; }
    static Color rgb(float r, float g, float b) { return Color{2, {r, g, b, 0}}; }
    int count() const { return kind == 1 ? 1 : kind == 2 ? 3 : kind == 3 ? 4 : 0; }
};

// The array's length picks the colour space: [0.5] is gray, [1 0 0] is RGB and four numbers are
// CMYK. A missing array, or one of another length such as the empty array, stays transparent,
// which the drawing code takes as "leave this part out".
Color colorOfArray(pdf_obj* array)
{
    Color color;
    const int n = isArray(array) ? arrayLength(array) : 0;
    if (n != 1 && n != 3 && n != 4)
        return color;
    color.kind = n == 1 ? 1 : n == 3 ? 2 : 3;
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        for (int i = 0; i < n; ++i)
            color.c[i] = pdf_array_get_real(ctx, array, i);
    });
    return color;
}

// The colour less a number in each component (bevel shades).
Color operator-(Color color, float amount)
{
    // Components stop at zero: gray 0.1 less 0.25 gives 0, not -0.15. A transparent colour has no
    // components and stays transparent.
    for (int i = 0; i < color.count(); ++i)
        color.c[i] = std::max(0.0f, color.c[i] - amount);
    return color;
}

// "c1 c2 c3 rg\n" (or g/k; upper case for stroking); empty for a transparent colour.
std::string GenerateColorAP(const Color& color, bool fill)
{
    static const char* const kFill[] = {"", "g", "rg", "k"};
    static const char* const kStroke[] = {"", "G", "RG", "K"};
    // The empty string is a signal as well as a result: callers test for it and drop the whole
    // shape, since painting without a colour operator would use whatever colour is current.
    if (color.kind <= 0 || color.kind > 3)
        return {};
    VTQAPContent out;
    for (int i = 0; i < color.count(); ++i)
        out << color.c[i] << " ";
    out << (fill ? kFill[color.kind] : kStroke[color.kind]) << "\n";
    return out.str();
}

enum BorderStyle : int { kSolid = 0, kDashed = 1, kBeveled = 2, kInset = 3, kUnderline = 4 };

struct Dash {
    int dash = 3, gap = 0, phase = 0;
};

// The width is the full thickness the border takes from the box, so for the beveled and inset
// styles it already includes the shaded part. The two shade colours stay transparent for the other
// styles.
struct Border {
    float width = 1;
    int style = kSolid;
    Dash dash;
    Color color, leftTop, rightBottom, background;
};

// The re operator takes a corner, a width and a height, while fz_rect holds two corners. The
// operator itself is left to the caller, which may add a second rectangle before painting.
VTQAPContent& rectangle(VTQAPContent& out, const fz_rect& r)
{
    out << r.x0 << " " << r.y0 << " " << (r.x1 - r.x0) << " " << (r.y1 - r.y0);
    return out;
}

// Draws the border wholly inside `r`. Dashed and underline styles stroke a line set half a width
// in from the edge; solid, beveled and inset styles fill shapes, which gives sharp corners. The
// result is empty for a width of zero or less, and a part whose colour is transparent is left out
// on its own. The text sets colour, line width and dashes without restoring them, so callers wrap
// it in q and Q.
std::string GenerateBorderAP(const fz_rect& r, float width, const Color& color, const Color& leftTop,
                             const Color& rightBottom, int style, const Dash& dash)
{
    if (width <= 0)
        return {};
    VTQAPContent out;
    const float l = r.x0, b = r.y0, rr = r.x1, t = r.y1, w = width, h = width / 2;
    switch (style) {
    case kDashed: {
        const std::string op = GenerateColorAP(color, false);
        if (op.empty())
            break;
        out << op << w << " w [" << dash.dash << " " << dash.gap << "] " << dash.phase << " d\n";
        // The path runs along the middle of the line. With a width of 2 on a box from 0 to 100 it
        // goes from 1 to 99, so the stroke's outer side meets the box edge and is not cut by the
        // form's /BBox.
        out.point(l + h, b + h) << " m\n";
        out.point(l + h, t - h) << " l\n";
        out.point(rr - h, t - h) << " l\n";
        out.point(rr - h, b + h) << " l\n";
        out.point(l + h, b + h) << " l S\n";
        break;
    }
    // The width is split in two: the outer half is an even ring in the border colour, the inner
    // half holds the shades. With a width of 2, h is 1: the ring covers 0 to 1 from the edge and
    // the shades 1 to 2. Each shade is an L-shaped polygon whose slanted ends meet the other at
    // the top right and bottom left corners.
    case kBeveled:
    case kInset: {
        std::string op = GenerateColorAP(leftTop, true);
        if (!op.empty()) {
            out << op;
            out.point(l + h, b + h) << " m\n";
            out.point(l + h, t - h) << " l\n";
            out.point(rr - h, t - h) << " l\n";
            out.point(rr - 2 * h, t - 2 * h) << " l\n";
            out.point(l + 2 * h, t - 2 * h) << " l\n";
            out.point(l + 2 * h, b + 2 * h) << " l f\n";
        }
        op = GenerateColorAP(rightBottom, true);
        if (!op.empty()) {
            out << op;
            out.point(rr - h, t - h) << " m\n";
            out.point(rr - h, b + h) << " l\n";
            out.point(l + h, b + h) << " l\n";
            out.point(l + 2 * h, b + 2 * h) << " l\n";
            out.point(rr - 2 * h, b + 2 * h) << " l\n";
            out.point(rr - 2 * h, t - 2 * h) << " l f\n";
        }
        op = GenerateColorAP(color, true);
        if (!op.empty()) {
            out << op;
            // Two nested rectangles painted with the even-odd rule f* leave the inner one open, so
            // the ring does not cover the shades or the background. The plain f operator would
            // fill the middle too.
            rectangle(out, r) << " re\n";
            rectangle(out, fz_make_rect(l + h, b + h, rr - h, t - h)) << " re f*\n";
        }
        break;
    }
    case kUnderline: {
        const std::string op = GenerateColorAP(color, false);
        if (op.empty())
            break;
        out << op << w << " w\n";
        // Raised by half the width, so the lower side of the stroke rests on the bottom of the
        // box.
        out.point(l, b + h) << " m\n";
        out.point(rr, b + h) << " l S\n";
        break;
    }
    // Solid, and the fallback for a style without a case. The ring is filled between the box and
    // the same box moved in by the full width, again by the even-odd rule.
    default: {
        const std::string op = GenerateColorAP(color, true);
        if (op.empty())
            break;
        out << op;
        rectangle(out, r) << " re\n";
        rectangle(out, fz_make_rect(l + w, b + w, rr - w, t - w)) << " re\n";
        out << "f*\n";
    }
    }
    return out.str();
}

// Collects what GenerateBorderAP needs. A widget without /BS gets a solid border of width 1, but
// it shows only when /MK /BC gives a colour.
Border readBorder(pdf_obj* widget)
{
    Border border;
    pdf_obj* bs = entry(widget, "BS");
    if (isDict(bs)) {
        pdf_obj* w = entry(bs, "W");
        if (w) {
            fz_context* ctx = vtq::ctx();
            float value = 1;
            vtq::guarded(ctx, [&] { value = pdf_to_real(ctx, w); });
            border.width = value;
        }
        const std::string s = bytesOf(entry(bs, "S"));
        // The first letter of /S decides; a missing or unknown style leaves the border solid.
        switch (s.empty() ? 0 : s[0]) {
        case 'B':
            // Doubled because half of the width goes to the edge and half to the shading: /W 1
            // becomes 2 and still draws an edge of 1. UpdateFormCustomAp shrinks the text area by
            // this doubled width, which keeps text off the shades. Inset does the same below.
            border.width *= 2;
            border.leftTop = Color::gray(1);
            border.rightBottom = Color::gray(0.5f);
            border.style = kBeveled;
            break;
        case 'D':
            border.dash = {3, 3, 0};
            border.style = kDashed;
            break;
        case 'I':
            border.width *= 2;
            border.leftTop = Color::gray(0.5f);
            border.rightBottom = Color::gray(0.75f);
            border.style = kInset;
            break;
        case 'U': border.style = kUnderline; break;
        default: break;
        }
        // Replaces the default 3 on, 3 off of the dashed style. It is read whatever the style is,
        // but the drawing code uses the dashes for kDashed alone.
        pdf_obj* d = entry(bs, "D");
        if (isArray(d))
            border.dash = {intOf(arrayItem(d, 0)), intOf(arrayItem(d, 1)), intOf(arrayItem(d, 2))};
    }
    pdf_obj* mk = entry(widget, "MK");
    border.color = colorOfArray(entry(mk, "BC"));
    border.background = colorOfArray(entry(mk, "BG"));
    return border;
}

struct Frame {
    fz_matrix matrix = fz_identity;
    fz_rect bbox = fz_empty_rect;
};

// The form matrix and box of a widget turned by `rotation` quarter turns.
Frame frameOf(float w, float h, int rotation)
{
    switch (rotation) {
    case 0: return {fz_identity, fz_make_rect(0, 0, w, h)};
    case 1: return {fz_make_matrix(0, 1, -1, 0, 0, 0), fz_make_rect(0, 0, h, w)};
    case 2: return {fz_make_matrix(-1, 0, 0, -1, 0, 0), fz_make_rect(0, 0, w, h)};
    case 3: return {fz_make_matrix(0, -1, 1, 0, 0, 0), fz_make_rect(0, 0, h, w)};
    default: return {fz_identity, fz_make_rect(0, 0, 0, 0)};
    }
}

fz_rect normalized(fz_rect r)
{
    if (r.x0 > r.x1)
        std::swap(r.x0, r.x1);
    if (r.y0 > r.y1)
        std::swap(r.y0, r.y1);
    return r;
}

// Shrinking by more than half a side makes the edges cross, and normalizing swaps them back: a
// side from 0 to 10 shrunk by 6 becomes 4 to 6. The result has no negative sides, but it is not
// empty in that case either.
fz_rect deflated(const fz_rect& r, float by) { return normalized(fz_make_rect(r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by)); }

// The largest square that fits, in the middle: a box of 100 by 20 gives x from 40 to 60 and y from
// 0 to 20. Marks and round buttons use it to keep their shape in a wide widget.
fz_rect centerSquare(const fz_rect& r)
{
    const float side = std::min(r.x1 - r.x0, r.y1 - r.y0);
    const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    return fz_make_rect(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2);
}

fz_rect scaledAboutCenter(const fz_rect& r, float scale)
{
    const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    const float hw = (r.x1 - r.x0) * scale / 2, hh = (r.y1 - r.y0) * scale / 2;
    return fz_make_rect(cx - hw, cy - hh, cx + hw, cy + hh);
}

// Distance of the control points, as a share of the radius, with which one cubic curve closely
// follows a quarter circle: 4/3 of (the square root of 2, less 1).
constexpr float kBezier = 0.5522848f;

// Four quarter curves from the left point over the top and round, giving an ellipse when `r` is
// not square. It is the path alone, so the caller sets the colour and adds f or S.
std::string GetAP_Circle(const fz_rect& r)
{
    VTQAPContent out;
    const float l = r.x0, b = r.y0, rr = r.x1, t = r.y1, cx = (l + rr) / 2, cy = (b + t) / 2, k = kBezier;
    out.point(l, cy) << " m\n";
    out.point(l, cy + (t - cy) * k) << " ";
    out.point(cx - (cx - l) * k, t) << " ";
    out.point(cx, t) << " c\n";
    out.point(cx + (rr - cx) * k, t) << " ";
    out.point(rr, cy + (t - cy) * k) << " ";
    out.point(rr, cy) << " c\n";
    out.point(rr, cy - (cy - b) * k) << " ";
    out.point(cx + (rr - cx) * k, b) << " ";
    out.point(cx, b) << " c\n";
    out.point(cx - (cx - l) * k, b) << " ";
    out.point(l, cy - (cy - b) * k) << " ";
    out.point(l, cy) << " c\n";
    return out.str();
}

// The upper half of the circle, built around the origin; the matrix written first turns it by
// `angle` in radians and moves it to the centre of `r`. That matrix stays in force after the path,
// so callers must enclose the result in q and Q.
std::string GetAP_HalfCircle(const fz_rect& r, float angle)
{
    VTQAPContent out;
    const float w = r.x1 - r.x0, h = r.y1 - r.y0, k = kBezier;
    out.matrix(fz_make_matrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), r.x0 + w / 2,
                              r.y0 + h / 2));
    out.point(-w / 2, 0) << " m\n";
    out.point(-w / 2, h / 2 * k) << " ";
    out.point(-w / 2 * k, h / 2) << " ";
    out.point(0, h / 2) << " c\n";
    out.point(w / 2 * k, h / 2) << " ";
    out.point(w / 2, h / 2 * k) << " ";
    out.point(w / 2, 0) << " c\n";
    return out.str();
}

std::string checkMark(const fz_rect& box, const std::string& fill)
{
    const fz_rect S = centerSquare(box);
    const float s = std::min(S.x1 - S.x0, S.y1 - S.y0);
    const float L = S.x0, B = S.y0, R = S.x1, T = S.y1;
    // Thickness of the arms: 4 up to a side of 60, 36 from 300 on, and a straight line between. A
    // side of 180 gives 4 + 32 * 120 / 240 = 20.
    const float t = s <= 60 ? 4 : s >= 300 ? 36 : 4 + 32 * (s - 60) / 240;
    const float h = t / 2;
    fz_point A, V;
    float Cx;
    // Small marks place their points by shares of the side; from 150 on several insets are fixed
    // lengths plus part of the thickness. For a side of 100 with its corner at 0, A is (20, 40), V
    // is (40, 20) and Cx is 80.
    if (s < 150) {
        A = {L + float(0.2 * s), B + float(0.4 * s)};
        V = {L + float(0.4 * s), B + float(0.2 * s)};
        Cx = R - float(0.2 * s);
    } else {
        A = {L + 25 + t / 3, B + float(0.4 * s)};
        V = {L + float(0.4 * s), B + 10 + h};
        Cx = R - 20 - h;
    }
    if (V.y >= T)
        V.y = B;
    // C lies on the line from V to the square's top right corner, at the x chosen above. In the
    // example its y is 20 + 40 * 80 / 60, about 73.3.
    const fz_point C = {Cx, V.y + (Cx - V.x) * (T - V.y) / (R - V.x)};
    // m and n are the slopes of the long and the short arm, c and e the cosines of their angles, d
    // and g the sizes of the sines. In the example m is 1.33, so c is 0.6 and d is 0.8. The square
    // roots lose the sign, so the offsets below rely on the long arm rising to the right and the
    // short one falling.
    const float m = (V.y - C.y) / (V.x - C.x);
    const float c = 1 / std::sqrt(1 + m * m), d = std::sqrt(1 - c * c);
    const float n = (A.y - V.y) / (A.x - V.x);
    const float e = 1 / std::sqrt(1 + n * n), g = std::sqrt(1 - e * e);
    const fz_point C1 = {C.x - h * d, C.y + h * c}, C2 = {C.x + h * d, C.y - h * c};
    const fz_point A1 = {A.x + h * g, A.y + h * e}, A2 = {A.x - h * g, A.y - h * e};
    // Where two lines, each given by a point and a slope, cross. Equal slopes would divide by
    // zero; the arms slope in opposite directions, so this does not arise for a square with a real
    // size.
    auto meet = [&](fz_point p, float slopeP, fz_point q, float slopeQ) {
        const float x = (q.y - p.y + slopeP * p.x - slopeQ * q.x) / (slopeP - slopeQ);
        return fz_point{x, p.y + slopeP * (x - p.x)};
    };
    const fz_point I = meet(A1, n, C1, m), O = meet(A2, n, C2, m);
    // Control points one full thickness beyond the two ends, along each arm, which make the ends
    // bulge outward.
    const fz_point KC = {C.x + t * c, C.y + t * d}, KA = {A.x - t * e, A.y + t * g};
    // Points on the two lower edges at height h above O. The curve from P to Q drawn towards O
    // rounds off the tip of the mark.
    const fz_point P = {O.x + h / m, O.y + h}, Q = {O.x + h / n, O.y + h};
    VTQAPContent out;
    out << fill;
    out.point(A1.x, A1.y) << " m\n";
    out.point(I.x, I.y) << " l\n";
    out.point(C1.x, C1.y) << " l\n";
    out.point(KC.x, KC.y) << " ";
    // The v operator takes the current point as its first control point, so it needs just the
    // second one and the end point.
    out.point(C2.x, C2.y) << " v\n";
    out.point(P.x, P.y) << " l\n";
    out.point(O.x, O.y) << " ";
    out.point(Q.x, Q.y) << " v\n";
    out.point(A2.x, A2.y) << " l\n";
    out.point(KA.x, KA.y) << " ";
    out.point(A1.x, A1.y) << " v\n";
    out << "f\n";
    return out.str();
}

// A path through the points: the first moved to, the others joined by lines.
void path(VTQAPContent& out, std::initializer_list<fz_point> points)
{
    const char* op = " m\n";
    for (const fz_point& p : points) {
        out.point(p.x, p.y) << op;
        op = " l\n";
    }
}

// One mark, enclosed in q and Q, in the style asked for: 1 is a dot, 2 a cross, 3 a diamond, 4 a
// square, 5 a star, and other values give the check mark. All of them are sized from the centred
// square, so a wide widget does not stretch them.
std::string GetCheckAppStream(const fz_rect& box, int style, const Color& color)
{
    const std::string fill = GenerateColorAP(color, true);
    VTQAPContent out;
    out << "q\n";
    const fz_rect S = centerSquare(box);
    switch (style) {
    case 1:
        out << fill << GetAP_Circle(scaledAboutCenter(S, 0.33333334f)) << "f\n";
        break;
    case 2: {
        const fz_rect r = scaledAboutCenter(S, 0.5f);
        // The cross is made of lines, so it needs the stroking colour; the other marks are filled
        // shapes.
        out << GenerateColorAP(color, false);
        path(out, {{r.x0, r.y1}, {r.x1, r.y0}});
        path(out, {{r.x0, r.y0}, {r.x1, r.y1}});
        out << "S\n";
        break;
    }
    case 3: {
        const fz_rect r = scaledAboutCenter(S, 0.5f);
        const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
        out << "1 w\n" << fill;
        path(out, {{r.x0, cy}, {cx, r.y1}, {r.x1, cy}, {cx, r.y0}, {r.x0, cy}});
        out << "f\n";
        break;
    }
    case 4: {
        const fz_rect r = scaledAboutCenter(S, 0.33333334f);
        out << fill;
        path(out, {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}, {r.x0, r.y1}});
        out << "f\n";
        break;
    }
    case 5: {
        const fz_rect r = scaledAboutCenter(S, 0.5f);
        // A five-pointed star is 1 + cos 36°, or 1.809 radii, from its lower points to its top.
        // Dividing by that makes the star as tall as `r`.
        const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, radius = (r.y1 - r.y0) / 1.809017f;
        fz_point p[5];
        for (int k = 0; k < 5; ++k) {
            // The points lie at 18, 90, 162, 234 and 306 degrees, so p[1] is the top.
            const float angle = float((18 + 72 * k) * M_PI / 180);
            p[k] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        }
        out << fill;
        // Joining every second point draws the star in one closed line. The f operator's nonzero
        // rule fills its middle as well, which f* would leave open.
        path(out, {p[0], p[2], p[4], p[1], p[3], p[0]});
        out << "f\n";
        break;
    }
    default:
        out << checkMark(box, fill);
    }
    out << "Q\n";
    return out.str();
}

// The widget's default appearance: through the field tree, else the form's.
bool defaultAppearance(pdf_obj* widget, pdf_obj* form, VTQ_FREETEXT_DA* da, bool needFont)
{
    std::string text = textOf(inherited(widget, "DA"));
    if (text.empty())
        text = textOf(entry(form, "DA"));
    if (text.empty() || !VTQParseDefaultAppearance(text, da))
        return false;
    // Laying out text needs a font and size, so a string that sets just a colour is refused. Check
    // boxes and radio buttons take the colour alone and pass false.
    if (needFont && text.find("Tf") == std::string::npos)
        return false;
    return true;
}

// Starts from black, so a /DA without a colour operator gives visible text and not a transparent
// colour, which would leave the operator out.
Color textColor(const VTQ_FREETEXT_DA& da)
{
    Color color = Color::rgb(0, 0, 0);
    if (da.colorComponents == 1 || da.colorComponents == 3 || da.colorComponents == 4) {
        color.kind = da.colorComponents == 1 ? 1 : da.colorComponents == 3 ? 2 : 3;
        std::copy(da.color, da.color + 4, color.c);
    }
    return color;
}

// The font of the default appearance in the form's resources; a missing one is added, with the
// resources when the form has none (without touching the fonts already there). The font is held
// by the form's resources. Null when it cannot be had.
pdf_obj* formFont(pdf_document* doc, pdf_obj* form, const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    // MuPDF reports errors with longjmp, after which a changed local that is not volatile has no
    // defined value. The same holds for the other volatile locals that guarded blocks set.
    pdf_obj* volatile font = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* dr = pdf_dict_get(ctx, form, PDF_NAME(DR));
        if (!pdf_is_dict(ctx, dr))
            dr = pdf_dict_put_dict(ctx, form, PDF_NAME(DR), 1);
        pdf_obj* fonts = pdf_dict_get(ctx, dr, PDF_NAME(Font));
        if (!pdf_is_dict(ctx, fonts))
            fonts = pdf_dict_put_dict(ctx, dr, PDF_NAME(Font), 2);
        font = pdf_dict_gets(ctx, fonts, name.c_str());
        if (pdf_is_dict(ctx, font))
            return;
        // Stored under the name /DA uses, whatever that is, so the string resolves without being
        // rewritten: "/F7 10 Tf" with no F7 in the resources gets Helvetica as F7.
        pdf_obj* made = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, made, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, made, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, made, PDF_NAME(BaseFont), "Helvetica");
        pdf_dict_put(ctx, made, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
        // The resources take the reference; what is handed back is theirs, not a dropped one.
        pdf_dict_puts_drop(ctx, fonts, name.c_str(), made);
        font = pdf_dict_gets(ctx, fonts, name.c_str());
    });
    // An error part of the way may leave an entry here that is not a dictionary, so it is tested
    // once more.
    return isDict(font) ? font : nullptr;
}

std::string utf8Of(const std::u16string& text)
{
    return vtq::nav::utf8FromUTF16(reinterpret_cast<const unsigned short*>(text.data()), text.size());
}

// The stream "N" of the widget's appearance, made (indirect) when it is missing or no stream.
pdf_obj* normalStream(pdf_document* doc, pdf_obj* widget)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* volatile stream = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, widget, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap))
            ap = pdf_dict_put_dict(ctx, widget, PDF_NAME(AP), 1);
        stream = pdf_dict_get(ctx, ap, PDF_NAME(N));
        // An existing stream is kept and refilled later. A dictionary of states under /N is not a
        // stream and is replaced. The pointer handed back is borrowed from /AP.
        if (pdf_is_stream(ctx, stream))
            return;
        pdf_obj* made = newStreamObject(ctx, doc, nullptr, 0, nullptr);
        pdf_dict_put_drop(ctx, ap, PDF_NAME(N), made);
        stream = pdf_dict_get(ctx, ap, PDF_NAME(N));
    });
    return stream;
}

// A new stream for the appearance state `name` in /AP /N. Files often share one state stream
// among many buttons, so an existing one is never written over.
pdf_obj* stateStream(pdf_document* doc, pdf_obj* n, const char* name)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* volatile stream = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* made = newStreamObject(ctx, doc, nullptr, 0, nullptr);
        pdf_dict_puts_drop(ctx, n, name, made);
        stream = pdf_dict_gets(ctx, n, name);
    });
    return stream;
}

// Turns a bare stream into a form XObject, the kind of object an appearance has to be: content,
// type, matrix and box.
void finishStream(pdf_document* doc, pdf_obj* stream, const std::string& content, const Frame& frame)
{
    vtq::ap::storeContent(doc, stream, content);
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_dict_put(ctx, stream, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(Form));
    });
    vtq::ap::setMatrix(stream, frame.matrix);
    vtq::ap::setBBox(stream, frame.bbox);
}

// Background and border of the square look.
std::string frameContent(const Border& border, const fz_rect& bbox, bool opacity)
{
    VTQAPContent out;
    const std::string bg = GenerateColorAP(border.background, true);
    if (!bg.empty()) {
        out << "q\n";
        if (opacity)
            out << "/FXE1 gs ";
        out << bg;
        rectangle(out, bbox) << " re f\nQ\n";
    }
    const std::string edge = GenerateBorderAP(bbox, border.width, border.color, border.leftTop, border.rightBottom,
                                              border.style, border.dash);
    if (!edge.empty())
        out << "q\n" << edge << "Q\n";
    return out.str();
}

// Laid-out text in a clip: "/Tx BMC q <clip> BT <colour> <text> ET Q EMC".
std::string textBlock(const std::string& text, const fz_rect* clip, const Color& color)
{
    if (text.empty())
        return {};
    VTQAPContent out;
    out << "/Tx BMC\nq\n";
    if (clip)
        rectangle(out, *clip) << " re\nW\nn\n";
    out << "BT\n" << GenerateColorAP(color, true) << text << "ET\nQ\nEMC\n";
    return out.str();
}

// Installed faces for the characters of `text` that no font of the map has yet, embedded as
// composite fonts and handed to the map, which picks them for those characters.
void addFacesFor(pdf_document* doc, VTQRS_FontMap& map, const std::string& text)
{
    std::u32string missing;
    const std::u16string units = vtq::nav::utf16FromUTF8(text);
    for (char16_t unit : units) {
        // ASCII is left to the font already set. Surrogates are skipped because half a pair is not
        // a character, so characters beyond U+FFFF bring in no face here. A repeated character is
        // looked up once.
        if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF) || missing.find(unit) != std::u32string::npos)
            continue;
        bool known = false;
        for (int32_t i = 0; i < map.CountFonts() && !known; ++i)
            known = map.KnowWord(i, unit);
        if (!known)
            missing.push_back(unit);
    }
    if (missing.empty())
        return;
    fz_context* ctx = vtq::ctx();
    // A face the document already shows is used again before the installed fonts are asked:
    // each face is read, and embedded, once per document.
    std::u32string unknown;
    std::vector<int> added;
    for (char32_t c : missing) {
        std::vector<pdf_obj*> fonts = VTQDocumentFaces::FontsWith(doc, c);
        if (fonts.empty())
            unknown.push_back(c);
        else if (std::find(added.begin(), added.end(), pdf_to_num(ctx, fonts.front())) == added.end()) {
            added.push_back(pdf_to_num(ctx, fonts.front()));
            map.SetDefaultFont(fonts.front(), kCharsetDefault);
        }
        // The list holds references that belong to this loop, including the fonts that were not
        // used.
        for (pdf_obj* font : fonts)
            pdf_drop_obj(ctx, font);
    }
    if (unknown.empty())
        return;
    for (const VTQFontFace& face : VTQFacesForCharacters(unknown)) {
        pdf_obj* dict = VTQDocumentFaces::FontForFile(doc, face.path, face.index);
        if (dict)
            map.SetDefaultFont(dict, kCharsetDefault);
        pdf_drop_obj(ctx, dict);
    }
}

// The document's form, made with its defaults when there is none.
pdf_obj* formMadeWhenMissing(VTQPDFDictEngine& engine, pdf_document* doc)
{
    pdf_obj* form = acroForm(doc, false);
    if (!form && engine.AddFields())
        form = acroForm(doc, false);
    return form;
}

// The minus must be the first character, so "-5" can pass while "(5)" does not.
bool isNegativeNumber(const std::string& value) { return !value.empty() && value[0] == '-' && VTQIsPlainNumber(value); }

}  // namespace

int VTQPDFWidget::CheckAndSetTranparencyDict(pdf_obj* streamDict, const char* name)
{
    // No stream means nothing to set, which counts as success.
    if (!streamDict)
        return 1;
    if (!GetDict() || !name)
        return 0;
    fz_context* ctx = vtq::ctx();
    pdf_obj* ca = entry(GetDict(), "ca");
    float opacity = 1;
    if (isNumber(ca))
        vtq::guarded(ctx, [&] { opacity = pdf_to_real(ctx, ca); });
    pdf_obj* resources = vtq::ap::resourcesOf(GetDocument() ? GetDocument()->GetDocument() : nullptr, streamDict);
    return resources && vtq::guarded(ctx, [&] {
        pdf_obj* states = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
        if (!pdf_is_dict(ctx, states))
            states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
        // A new dictionary takes the place of an earlier one, so an old /ca does not linger. At
        // full opacity it stays empty, yet it must exist because the content names it with the gs
        // operator.
        pdf_obj* gs = pdf_dict_puts_dict(ctx, states, name, 1);
        if (opacity != 1)
            pdf_dict_put_real(ctx, gs, PDF_NAME(ca), opacity);
    }) ? 1 : 0;
}

int VTQPDFWidget::UpdateFormAp(int rotation, const char* fontPath, const char* fontName)
{
    return UpdateFormCustomAp(0, rotation, fontPath, fontName);
}

// Rebuilds the widget's normal appearance from its dictionaries: find the form and /DA, get the
// font, draw the frame, add the text by widget type, then store everything in one stream. It
// returns 0 as soon as a needed piece is missing, and the content is stored only at the end; the
// form, font or stream entries made on the way remain.
int VTQPDFWidget::UpdateFormCustomAp(int opacity, int rotation, const char* fontPath, const char* fontName)
{
    pdf_obj* widget = GetDict();
    if (!HasContext())
        return 0;
    // These keep one stream per state under /N, so they must leave before normalStream, which
    // would replace that dictionary with a single stream.
    if (m_widgetType == VTQ_WIDGET_CHECKBOX || m_widgetType == VTQ_WIDGET_RADIOBUTTON)
        return UpdateCheckButtonAp(opacity, rotation);
    if (!VTQPDFAPEngineFX::CreateAPForm(this))
        return 0;
    pdf_document* doc = GetDocument()->GetDocument();
    pdf_obj* form = formMadeWhenMissing(*GetDictEngine(), doc);
    VTQ_FREETEXT_DA da;
    if (!form || !defaultAppearance(widget, form, &da, true))
        return 0;
    const std::string resourceName = da.fontName.empty() ? "Helvetica" : da.fontName;
    const float fontSize = da.fontSize;
    const Color color = textColor(da);
    // A signature field's own look is its frame, without text: the form's resources gain no font
    // for it.
    const bool showsText = m_widgetType == VTQ_WIDGET_PUSHBUTTON || m_widgetType == VTQ_WIDGET_TEXTFIELD ||
                           m_widgetType == VTQ_WIDGET_COMBOBOX || m_widgetType == VTQ_WIDGET_LISTBOX;
    pdf_obj* font = showsText ? formFont(doc, form, resourceName) : nullptr;
    if (showsText && !font)
        return 0;

    _VTQ_RECT r{};
    GetRect(&r);
    const float w = r.right - r.left, h = r.top - r.bottom;
    const Frame frame = frameOf(w, h, rotation);
    const Border border = readBorder(widget);
    // The area inside the border. A widget of 100 by 20 with a solid border of 1 leaves 1 to 99 by
    // 1 to 19; beveled with /W 1 it leaves 2 to 98 by 2 to 18.
    const fz_rect body = deflated(frame.bbox, border.width);

    pdf_obj* stream = normalStream(doc, widget);
    if (!stream)
        return 0;
    pdf_obj* resources = vtq::ap::resourcesOf(doc, stream);
    if (opacity)
        CheckAndSetTranparencyDict(stream, "FXE1");
    std::string content = frameContent(border, frame.bbox, opacity != 0);

    const int owner = pdf_to_num(vtq::ctx(), stream);
    // Called just in the branches that show text, where the font is known not to be null. It
    // writes into the stream's own resources, so those must be fetched first.
    auto makeMap = [&]() {
        auto map = std::make_unique<VTQRS_FontMap>(doc, resources);
        map->SetOwner(owner);
        map->SetDefaultFont(font, kCharsetANSI);
        return map;
    };
    // A size of 0 in /DA asks for automatic sizing. The comparison leaves room for rounding.
    const bool autoSize = std::fabs(fontSize) < 0.0001f;

    switch (m_widgetType) {
    case VTQ_WIDGET_PUSHBUTTON: {
        auto map = makeMap();
        VTQPDFAPTextFX layout;
        layout.SetFontMap(map.get());
        layout.SetTextRect(body);
        // Alignment takes the values of /Q, so 1 centres the caption.
        layout.SetAlignment(1);
        layout.SetAutoFontSize(autoSize);
        if (!autoSize)
            layout.SetFontSize(fontSize);
        layout.Initialize();
        const std::string caption = VTQVisualOrder(utf8Of(GetDictEngine()->GetButtonTitleWideString()));
        addFacesFor(doc, *map, caption);
        layout.SetText(caption);
        layout.RearrangeAll();
        const fz_rect contentRect = layout.GetContentRect();
        // Centres the text in height. The layout starts at the top of the area, and the offset is
        // half of the content height less the area height: 12 in an area of 18 gives -3, which
        // moves the text down by 3.
        const float dy = ((contentRect.y1 - contentRect.y0) - (body.y1 - body.y0)) * 0.5f;
        content += textBlock(layout.GenerateAPStream({0, dy}, 0), &body, color);
        break;
    }
    case VTQ_WIDGET_TEXTFIELD: {
        // The value and settings may sit on a parent field that several widgets share, so they are
        // looked up through the field tree.
        const std::string value = textOf(inherited(widget, "V"));
        const int quadding = intOf(inherited(widget, "Q"));
        const int flags = intOf(inherited(widget, "Ff"));
        const int maxLen = intOf(inherited(widget, "MaxLen"));
        std::unique_ptr<VTQRS_FontMap> map;
        // Both a path and a name are needed to use the caller's font. It then takes the place of
        // the /DA font, being set for ANSI and three East Asian character sets.
        if (fontPath && fontName) {
            map = std::make_unique<VTQRS_FontMap>(doc, resources);
            map->SetOwner(owner);
            if (pdf_obj* added = AddFont(doc, fontPath, fontName))
                for (FX_Charset charset : {kCharsetGB2312, kCharsetANSI, kCharsetShiftJIS, kCharsetHangul})
                    map->SetDefaultFont(added, charset);
        } else {
            map = makeMap();
        }
        const bool multiline = flags & 0x1000;
        // Comb is bit 25 of /Ff and means nothing without a length; the test also protects the
        // division by maxLen below.
        const bool comb = (flags & 0x1000000) && maxLen > 0;
        VTQPDFAPTextFX layout(doc);
        layout.SetFontMap(map.get());
        layout.SetTextRect(body);
        layout.SetAlignment(quadding);
        layout.SetAutoFontSize(autoSize);
        if (!autoSize)
            layout.SetFontSize(fontSize);
        if (multiline) {
            layout.SetMultiLine(true);
            layout.SetAutoReturn(true);
        }
        // Bit 14 of /Ff, Password: the characters are shown as asterisks.
        if (flags & 0x2000)
            layout.SetPasswordChar('*');
        if (comb)
            layout.SetCharArray(maxLen);
        else if (maxLen > 0)
            layout.SetLimitChar(maxLen);
        layout.Initialize();
        const std::shared_ptr<VTQPDFFormFormat> format = GetFormFormat();
        // The format changes what is drawn, not /V. Formatting comes before the reordering, so
        // that signs it adds take part in it.
        const std::string shown = VTQVisualOrder(format ? format->getFormatedText(value) : value);
        addFacesFor(doc, *map, shown);
        layout.SetText(shown);
        layout.RearrangeAll();
        const fz_rect contentRect = layout.GetContentRect();
        // Text of several lines starts at the top; a single line is centred in height.
        const float dy = multiline ? 0 : ((contentRect.y1 - contentRect.y0) - (body.y1 - body.y0)) * 0.5f;
        // Width of one comb cell: an area of 96 with a /MaxLen of 8 gives 12.
        const float spacing = comb ? (body.x1 - body.x0) / maxLen : 0;
        // The clip is written when the text is wider or taller than its area, and left out when it
        // fits.
        const bool clip = contentRect.x1 - contentRect.x0 > body.x1 - body.x0 ||
                          contentRect.y1 - contentRect.y0 > body.y1 - body.y0;
        // Negative numbers of a red negative style are drawn red.
        const bool red = format && (format->getNegetiveStyle() & 1) && isNegativeNumber(value);
        content += textBlock(layout.GenerateAPStream({0, dy}, spacing), clip ? &body : nullptr,
                             red ? Color::rgb(1, 0, 0) : color);
        break;
    }
    case VTQ_WIDGET_COMBOBOX: {
        // The chosen option's text comes first; a value that matches no option, such as a typed
        // one, is taken from the field.
        std::string text = utf8Of(GetDictEngine()->GetSelectedItemWideString());
        if (text.empty())
            text = GetDictEngine()->GetComboBoxValueUTF8();
        text = VTQVisualOrder(text);
        auto map = makeMap();
        // The right 13 units belong to the button and the rest to the text: an area from 2 to 98
        // gives a button from 85 to 98 and text from 2 to 85.
        const fz_rect button = normalized(fz_make_rect(body.x1 - 13, body.y0, body.x1, body.y1));
        const fz_rect edit = normalized(fz_make_rect(body.x0, body.y0, button.x0, body.y1));
        VTQPDFAPTextFX layout;
        layout.SetFontMap(map.get());
        layout.SetTextRect(edit);
        layout.SetAutoFontSize(autoSize);
        if (!autoSize)
            layout.SetFontSize(fontSize);
        // A long value wraps within the text part. The whole block is then centred, and the clip
        // cuts what does not fit.
        layout.SetMultiLine(true);
        layout.SetAutoReturn(true);
        layout.Initialize();
        addFacesFor(doc, *map, text);
        layout.SetText(text);
        layout.RearrangeAll();
        const fz_rect contentRect = layout.GetContentRect();
        const float dy = ((contentRect.y1 - contentRect.y0) - (edit.y1 - edit.y0)) * 0.5f;
        content += textBlock(layout.GenerateAPStream({0, dy}, 0), &edit, color);
        if (button.x0 < button.x1 && button.y0 < button.y1) {
            const Color face = Color::rgb(220 / 255.0f, 220 / 255.0f, 220 / 255.0f);
            VTQAPContent out;
            out << "q\n" << GenerateColorAP(face, true);
            rectangle(out, button) << " re f\nQ\n";
            // A width of 2 gives a black edge of 1 and a shade of 1, light at the top left and
            // dark at the bottom right, which makes the button look raised.
            const std::string edge =
                GenerateBorderAP(button, 2, Color::gray(0), Color::gray(1), Color::gray(0.5f), kBeveled, Dash{});
            if (!edge.empty())
                out << "q\n" << edge << "Q\n";
            const float bw = button.x1 - button.x0, bh = button.y1 - button.y0;
            // The arrow is 6 wide and 3 high, so it is left out unless the button is larger than 6
            // both ways.
            if (bw > 6 && bh > 6 && std::fabs(bw - 6) > 0.0001f && std::fabs(bh - 6) > 0.0001f) {
                const float cx = (button.x0 + button.x1) / 2, cy = (button.y0 + button.y1) / 2;
                out << "q\n 0 g\n";
                out.point(cx - 3, cy + 1.5f) << " m\n";
                out.point(cx + 3, cy + 1.5f) << " l\n";
                out.point(cx, cy - 1.5f) << " l\n";
                out.point(cx - 3, cy + 1.5f) << " l f\n";
                out << GenerateColorAP(face, true) << "Q\n";
            }
            content += out.str();
        }
        break;
    }
    case VTQ_WIDGET_LISTBOX: {
        pdf_obj* opt = inherited(widget, "Opt");
        pdf_obj* selection = inherited(widget, "I");
        // Index of the first option shown, for a scrolled list. A negative index, or one past the
        // last option, draws no rows.
        const int top = intOf(inherited(widget, "TI"));
        // Automatic sizing means 12 here, so rows do not change size with the box.
        const float size = autoSize ? 12 : fontSize;
        VTQAPContent rows;
        float y = body.y1;
        const int count = isArray(opt) ? arrayLength(opt) : 0;
        auto map = makeMap();
        for (int i = top; i >= 0 && i < count; ++i) {
            // Stops once the next row would start below the area; a row that is partly visible is
            // still drawn and then clipped. With rows of 14 in an area from 2 to 38, y goes 38,
            // 24, 10, -4, so three rows are drawn and the third is cut at 2.
            if (body.y0 - y >= 0.0001f)
                break;
            pdf_obj* option = arrayItem(opt, i);
            if (!option)
                continue;
            // An option is either a string or a pair of export value and shown text; the second of
            // the pair is what the user sees.
            const std::string text = VTQVisualOrder(isArray(option) ? textOf(arrayItem(option, 1)) : textOf(option));
            bool selected = false;
            for (int k = 0, n = arrayLength(selection); k < n && !selected; ++k)
                selected = isNumber(arrayItem(selection, k)) && intOf(arrayItem(selection, k)) == i;
            VTQPDFAPTextFX layout;
            layout.SetFontMap(map.get());
            // The rectangle has no height and lies at 0, so the row's place comes wholly from the
            // offset given to GenerateAPStream. Its height is known only after the layout.
            layout.SetTextRect(fz_make_rect(body.x0, 0, body.x1, 0));
            layout.SetFontSize(size);
            layout.Initialize();
            addFacesFor(doc, *map, text);
            layout.SetText(text);
            layout.RearrangeAll();
            const fz_rect contentRect = layout.GetContentRect();
            const float rowHeight = contentRect.y1 - contentRect.y0;
            const std::string shown = layout.GenerateAPStream({0, y}, 0);
            if (selected) {
                // The bar comes before the text because later content paints over earlier content;
                // the text on it is white whatever /DA says.
                rows << "q\n" << GenerateColorAP(Color::rgb(0, 51 / 255.0f, 113 / 255.0f), true);
                rectangle(rows, fz_make_rect(body.x0, y - rowHeight, body.x1, y)) << " re f\nQ\n";
                rows << "BT\n" << GenerateColorAP(Color::gray(1), true) << shown << "ET\n";
            } else {
                rows << "BT\n" << GenerateColorAP(color, true) << shown << "ET\n";
            }
            y -= rowHeight;
        }
        if (!rows.empty()) {
            VTQAPContent out;
            // One clip around the rows together, so the last one does not run over the border.
            out << "/Tx BMC\nq\n";
            rectangle(out, body) << " re\nW\nn\n" << rows << "Q\nEMC\n";
            content += out.str();
        }
        break;
    }
    default:
        break;
    }
    finishStream(doc, stream, content, frame);
    // The document is told about the three types whose look depends on the field's value. A widget
    // written directly inside another object has no number of its own, so the number of the object
    // holding it is used.
    if (m_widgetType == VTQ_WIDGET_TEXTFIELD || m_widgetType == VTQ_WIDGET_COMBOBOX || m_widgetType == VTQ_WIDGET_LISTBOX) {
        fz_context* ctx = vtq::ctx();
        volatile int number = 0;
        vtq::guarded(ctx, [&] {
            number = pdf_is_indirect(ctx, widget) ? pdf_to_num(ctx, widget) : pdf_obj_parent_num(ctx, widget);
        });
        GetDocument()->FieldAppearanceWritten(number);
    }
    return 1;
}

// Makes two complete appearances, one for "Off" and one for the on state, which differ just by the
// mark. The frame is built once as text and used for both. /AS is not touched, so which one shows
// stays as it was.
int VTQPDFWidget::UpdateCheckButtonAp(int opacity, int rotation)
{
    pdf_obj* widget = GetDict();
    if (!HasContext())
        return 0;
    pdf_document* doc = GetDocument()->GetDocument();
    pdf_obj* form = formMadeWhenMissing(*GetDictEngine(), doc);
    VTQ_FREETEXT_DA da;
    if (!form || !defaultAppearance(widget, form, &da, false))
        return 0;
    const Color markColor = textColor(da);

    _VTQ_RECT r{};
    GetRect(&r);
    const fz_rect rect = normalized(fz_make_rect(r.left, r.bottom, r.right, r.top));
    const Frame frame = frameOf(rect.x1 - rect.x0, rect.y1 - rect.y0, rotation);
    Border border = readBorder(widget);
    const int checkBoxStyle = GetDictEngine()->GetCheckBoxStyle();
    int style = GetWidgetCheckStyle();
    if (checkBoxStyle == 1)
        style = VTQ_CHECK_CIRCLE;
    // A circle mark alone does not make the frame round: the widget must also be a radio button or
    // have check box style 1. A check box whose mark is a circle for another reason keeps its
    // square frame.
    const bool circular = style == VTQ_CHECK_CIRCLE && (checkBoxStyle == 1 || m_widgetType == VTQ_WIDGET_RADIOBUTTON);

    std::string off;
    if (!circular) {
        off = frameContent(border, frame.bbox, opacity != 0);
    } else {
        if (border.style == kInset) {
            border.leftTop = Color::gray(0.5f);
            border.rightBottom = Color::gray(0.75f);
        } else if (border.style == kBeveled) {
            border.leftTop = Color::gray(1);
            // The lower shade follows the background here: white gives gray-like 0.75 in each
            // component. A transparent background stays transparent, so that arc is left out.
            border.rightBottom = border.background - 0.25f;
        }
        // Moved in by 1 so that a stroke centred on the circle itself keeps clear of the box edge.
        // A widget of 100 by 20 gives a circle from 41 to 59 by 1 to 19.
        const fz_rect z = deflated(centerSquare(frame.bbox), 1);
        VTQAPContent out;
        const std::string bg = GenerateColorAP(border.background, true);
        if (!bg.empty()) {
            out << "q\n";
            if (opacity)
                out << "/FXE1 gs ";
            out << bg << GetAP_Circle(z) << "f\n" << "Q\n";
        }
        const float W = border.width;
        if (W > 0) {
            const float H = W / 2;
            // A line of width W along z2 just touches z from inside. The arcs on z3 are H wide and
            // begin a quarter of H inside z, while the outer ring reaches half of H inside it, so
            // the two overlap without a gap.
            const fz_rect z2 = deflated(z, H), z3 = deflated(z, 0.75f * H);
            VTQAPContent edge;
            if (border.style == kDashed) {
                const std::string op = GenerateColorAP(border.color, false);
                if (!op.empty())
                    edge << "q\n" << W << " w\n[" << border.dash.dash << " " << border.dash.gap << "] "
                         << border.dash.phase << " d\n" << op << GetAP_Circle(z2) << " S\nQ\n";
            } else if (border.style == kBeveled || border.style == kInset) {
                std::string op = GenerateColorAP(border.color, false);
                if (!op.empty())
                    edge << "q\n" << H << " w\n" << op << GetAP_Circle(z) << " S\nQ\n";
                // Turned by 45 degrees the upper half circle faces the top left; turned by 225
                // degrees, as for the other shade, it faces the bottom right.
                op = GenerateColorAP(border.leftTop, false);
                if (!op.empty())
                    edge << "q\n" << H << " w\n" << op << GetAP_HalfCircle(z3, 0.7853982f) << " S\nQ\n";
                op = GenerateColorAP(border.rightBottom, false);
                if (!op.empty())
                    edge << "q\n" << H << " w\n" << op << GetAP_HalfCircle(z3, 3.926991f) << " S\nQ\n";
            } else {
                // Solid, and underline too: a round button with the underline style gets a full
                // ring.
                const std::string op = GenerateColorAP(border.color, false);
                if (!op.empty())
                    edge << "q\n" << W << " w\n" << op << GetAP_Circle(z2) << " S\nQ\n";
            }
            if (!edge.empty())
                out << "q\n" << edge << "Q\n";
        }
        off = out.str();
    }

    // The mark goes under the widget's own on state ("Yes" for a widget that has none), so the
    // states its field's value names keep their meaning.
    std::string onName = onState(widget);
    if (onName.empty())
        onName = "Yes";
    fz_context* ctx = vtq::ctx();
    pdf_obj* volatile n = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, widget, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap))
            ap = pdf_dict_put_dict(ctx, widget, PDF_NAME(AP), 1);
        n = pdf_dict_get(ctx, ap, PDF_NAME(N));
        // A stream also passes the dictionary test, so it is ruled out separately; otherwise the
        // states would be written among that stream's own entries. An existing dictionary is kept
        // with its other states.
        if (!pdf_is_dict(ctx, n) || pdf_is_stream(ctx, n))
            n = pdf_dict_put_dict(ctx, ap, PDF_NAME(N), 2);
    });
    if (!n)
        return 0;
    pdf_obj* offStream = stateStream(doc, n, "Off");
    pdf_obj* onStream = stateStream(doc, n, onName.c_str());
    if (!offStream || !onStream)
        return 0;
    finishStream(doc, offStream, off, frame);
    // The mark is added after the frame and so lies on top of it.
    finishStream(doc, onStream, off + GetCheckAppStream(frame.bbox, style, markColor), frame);
    if (opacity) {
        // The two streams have separate resources, and the background in both names FXE1.
        CheckAndSetTranparencyDict(offStream, "FXE1");
        CheckAndSetTranparencyDict(onStream, "FXE1");
    }
    return 1;
}
