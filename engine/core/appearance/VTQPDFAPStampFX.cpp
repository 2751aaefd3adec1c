// Stamp appearances: the engine operation that picks the stamp's kind, and the standard stamps
// drawn from their templates with their lettering.

#include "core/appearance/VTQPDFAPEngineFX.h"

#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStampParts.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPDigitalStampFX.h"
#include "core/appearance/VTQPDFAPTextStampFX.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQStampLettering.h"
#include "core/appearance/VTQStandardStamps.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using vtq::guarded;

namespace vtq::stamps {

// Needs GS0 under ExtGState and P0 under Pattern in the stream's resources, because the operators
// name both. It leaves a q and a marked-content BDC open; the standard stamp families that use it
// end with EMC and Q after their paths. The pattern stays the fill colour until an rg replaces it.
const char kPrologueWithState[] =
    "q\n/DocumentSetup <</PageOrigin [30 31 ]/RulerOrigin [0 0 ]>>DP\n/Layer <</Title (Layer 1)/Visible true "
    "/Preview true /Editable true /Printed true /Dimmed false /Color [20224 32768 65535 ]/flatLayer false "
    "/Transparency false >>BDC\n/Pattern cs /P0 scn\n0 i\n/RelativeColorimetric ri\n/GS0 gs\n";
// The same opening without the gs operator, so GS0 is not selected for what follows. The Tick and
// Cross families start with this one.
const char kPrologue[] =
    "q\n/DocumentSetup <</PageOrigin [30 31 ]/RulerOrigin [0 0 ]>>DP\n/Layer <</Title (Layer 1)/Visible true "
    "/Preview true /Editable true /Printed true /Dimmed false /Color [20224 32768 65535 ]/flatLayer false "
    "/Transparency false >>BDC\n/Pattern cs /P0 scn\n0 i\n/RelativeColorimetric ri\n";

namespace {

// Returns a borrowed pointer: the dictionary owns the array.
pdf_obj* putNumbers(fz_context* ctx, pdf_obj* dict, const char* key, std::initializer_list<float> values)
{
    pdf_obj* array = pdf_new_array(ctx, pdf_get_bound_document(ctx, dict), int(values.size()));
    // The array is handed to the dictionary while still empty, so if a later push throws, the
    // dictionary already holds the only reference and nothing leaks.
    pdf_dict_puts_drop(ctx, dict, key, array);
    for (float v : values)
        pdf_array_push_real(ctx, array, v);
    return array;
}

}  // namespace

// Fills in the P0 pattern that both prologues select as fill colour. MuPDF errors pass straight
// through to the caller, so call it inside guarded(), as both stamp generators do. The w and h
// given must be those of the stream's BBox, since the gradient axis is computed from them.
void putGradientPattern(fz_context* ctx, pdf_document* doc, pdf_obj* resources, float w, float h,
                        const float start[3], const float end[3])
{
    pdf_obj* patterns = pdf_dict_get(ctx, resources, PDF_NAME(Pattern));
    if (!pdf_is_dict(ctx, patterns))
        patterns = pdf_dict_put_dict(ctx, resources, PDF_NAME(Pattern), 1);
    // An existing P0 is reused and the keys below are overwritten, so running this again on the
    // same resources does not pile up patterns.
    pdf_obj* p0 = pdf_dict_gets(ctx, patterns, "P0");
    if (!pdf_is_dict(ctx, p0))
        p0 = pdf_dict_puts_dict(ctx, patterns, "P0", 4);
    pdf_dict_put_matrix(ctx, p0, PDF_NAME(Matrix), fz_identity);
    pdf_obj* shading = pdf_dict_put_dict(ctx, p0, PDF_NAME(Shading), 5);
    pdf_dict_put(ctx, shading, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB));
    pdf_obj* function = pdf_dict_put_dict(ctx, shading, PDF_NAME(Function), 5);
    // A stitching function needs one bound fewer than it has functions; with a single function
    // inside, the array has to be present but empty.
    pdf_dict_put_array(ctx, function, PDF_NAME(Bounds), 0);
    // Encode {1, 0} runs the inner function backwards: at t = 0 it receives 1 and yields C1, at t
    // = 1 it receives 0 and yields C0. The axis therefore begins with the end colour and finishes
    // with the start colour.
    putNumbers(ctx, function, "Encode", {1, 0});
    pdf_obj* functions = pdf_dict_put_array(ctx, function, PDF_NAME(Functions), 1);
    pdf_obj* exponential = pdf_array_push_dict(ctx, functions, 5);
    putNumbers(ctx, exponential, "C0", {start[0], start[1], start[2]});
    putNumbers(ctx, exponential, "C1", {end[0], end[1], end[2]});
    putNumbers(ctx, exponential, "Domain", {0, 1});
    pdf_dict_put_int(ctx, exponential, PDF_NAME(FunctionType), 2);
    // An exponent of 1 makes the blend between C0 and C1 linear.
    pdf_dict_put_int(ctx, exponential, PDF_NAME(N), 1);
    putNumbers(ctx, function, "Domain", {0, 1});
    pdf_dict_put_int(ctx, function, PDF_NAME(FunctionType), 3);
    pdf_dict_put_int(ctx, shading, PDF_NAME(ShadingType), 2);
    // Extending at both ends paints the areas beyond the axis with the end colours; without it the
    // corners of the stamp would stay unpainted.
    pdf_obj* extend = pdf_dict_put_array(ctx, shading, PDF_NAME(Extend), 2);
    pdf_array_push_bool(ctx, extend, 1);
    pdf_array_push_bool(ctx, extend, 1);
    // The axis falls from upper left to lower right. For w = 200 and h = 50 it goes from (12.5,
    // 37.5) to (187.5, 12.5).
    putNumbers(ctx, shading, "Coords", {h / 4, 3 * h / 4, w - h / 4, h / 4});
    pdf_dict_put_int(ctx, p0, PDF_NAME(PatternType), 2);
    pdf_dict_put(ctx, p0, PDF_NAME(Type), PDF_NAME(Pattern));
    (void)doc;
}

}  // namespace vtq::stamps

// Appends four Bézier quarter arcs, counterclockwise from the lowest point. It only builds the
// path: the caller must follow with a painting operator.
void vtq_printf_circle(VTQAPContent& out, float cx, float cy, float r)
{
    // Distance of the control points from the arc ends that makes a cubic curve follow a quarter
    // circle closely; for r = 10 it is about 5.52.
    const float f = 0.551784f * r;
    out.point(cx, cy - r) << " m\n";
    out.point(cx + f, cy - r) << " ";
    out.point(cx + r, cy - f) << " ";
    out.point(cx + r, cy) << " c\n";
    out.point(cx + r, cy + f) << " ";
    out.point(cx + f, cy + r) << " ";
    out.point(cx, cy + r) << " c\n";
    out.point(cx - f, cy + r) << " ";
    out.point(cx - r, cy + f) << " ";
    out.point(cx - r, cy) << " c\n";
    out.point(cx - r, cy - f) << " ";
    out.point(cx - f, cy - r) << " ";
    out.point(cx, cy - r) << " c\n";
}

namespace {

void moveTo(VTQAPContent& out, double x, double y) { out.point(float(x), float(y)) << " m\n"; }
void lineTo(VTQAPContent& out, double x, double y) { out.point(float(x), float(y)) << " l\n"; }
void curveTo(VTQAPContent& out, double x1, double y1, double x2, double y2, double x3, double y3)
{
    out.point(float(x1), float(y1)) << " ";
    out.point(float(x2), float(y2)) << " ";
    out.point(float(x3), float(y3)) << " c\n";
}
// The operator decides what is coloured: "RG" sets the stroke colour, "rg" the fill colour. An
// "rg" also replaces a pattern chosen by the prologue.
void colorLine(VTQAPContent& out, const float c[3], const char* op)
{
    out << c[0] << " " << c[1] << " " << c[2] << " " << op << "\n";
}

// A rounded rectangle, clockwise from the upper end of the left side. All insets scale with H: for
// H = 50 the sides lie 3 inside the box and the corners begin 11 from its edges. The path is left
// unpainted, so callers can emit it once to fill and again to stroke.
void framePath(VTQAPContent& out, float W, float H)
{
    const float n = float(3.0 * H / 50), r = float(11.0 * H / 50), a = float(5.54492 * H / 50),
                b = float(4.40039 * H / 50);
    moveTo(out, n, H - r);
    curveTo(out, n, H - r + b, r - a, H - n, r, H - n);
    lineTo(out, W - r, H - n);
    curveTo(out, W - r + a, H - n, W - n, H - r + b, W - n, H - r);
    lineTo(out, W - n, r);
    curveTo(out, W - n, r - b, W - r + a, n, W - r, n);
    lineTo(out, r, n);
    curveTo(out, r - a, n, n, r - b, n, r);
    lineTo(out, n, H - r);
}

// The tick of "Accepted" in units of k: end points and control points.
const float kTick[][6] = {
    {10.95834f, 15.29612f, 7.32064f, 8.56565f, 7.03158f, 8.23069f},
    {6.82064f, 8.76682f, 5.74056f, 11.79514f, 5.67416f, 12.8884f},
    {3.75228f, 11.93039f, 0.78744f, 11.73801f, 0.78744f, 11.73801f},
    {0.78744f, 11.73801f, 4.06283f, 7.65842f, 6.94076f, 2.60569f},
    {7.09701f, 2.62522f, 8.89486f, 9.88108f, 21.0765f, 16.66526f},
    {18.50521f, 18.34739f, 17.32455f, 20.03293f, 17.37533f, 20.05784f},
};

void tickPath(VTQAPContent& out, float H)
{
    // The shape is laid out on a grid 23 units high, and the width plays no part in its size.
    const float k = H / 23;
    // Starts at the end point of the last curve in kTick, so the outline closes on itself; change
    // the two together.
    moveTo(out, 17.37533f * k, 20.05784f * k);
    for (const auto& c : kTick)
        curveTo(out, c[0] * k, c[1] * k, c[2] * k, c[3] * k, c[4] * k, c[5] * k);
}

// A twelve-cornered cross inside a margin of 2/23 of the height. For W = H = 23 the margin t is 2,
// D is 19, the arm ends are cut by d = 2.71, and the inner notches lie at g = 6.79 and h = 9.5,
// for example (11.5, 14.21) at the top. The arms are placed from the left and right edges but
// sized from the height, so the cross is symmetric when W equals H.
void crossPath(VTQAPContent& out, float W, float H)
{
    const float u = H / 23, t = 2 * u, X = W - t, Y = H - t, D = Y - t;
    const double d = D / 7.0, g = 5.0 * D / 14, h = D / 2.0;
    moveTo(out, X, Y - d);
    lineTo(out, X - d, Y);
    lineTo(out, X - h, Y - g);
    lineTo(out, t + d, Y);
    lineTo(out, t, Y - d);
    lineTo(out, t + g, Y - h);
    lineTo(out, t, t + d);
    lineTo(out, t + d, t);
    lineTo(out, t + h, t + g);
    lineTo(out, X - d, t);
    lineTo(out, X, t + d);
    lineTo(out, X - g, t + h);
    lineTo(out, X, Y - d);
}

// A label with its point on the left and rounded corners on the right. For W = 150 and H = 50 the
// point is at (3, 25), the slanted edges meet the long sides at x = 30, and the right corners
// begin at x = 139.
void tagPath(VTQAPContent& out, float W, float H)
{
    const float n = float(3.0 * H / 50), e = float(11.0 * H / 50), p = float(3.60492 * H / 50),
                q = float(3.30039 * H / 50);
    const double half = H / 2.0, tip = 0.2 * W;
    moveTo(out, n, half);
    lineTo(out, tip, n);
    lineTo(out, W - e, n);
    curveTo(out, W - e + p, n, W - n, e - q, W - n, e);
    lineTo(out, W - n, H - e);
    curveTo(out, W - n, H - e + q, W - e + p, H - n, W - e, H - n);
    lineTo(out, tip, H - n);
    lineTo(out, n, half);
}

// The width is in lettering units, before the caller scales it by H / 50. A positive width stored
// with the stamp takes precedence over the sum. The lettering must not be null when the sum is
// needed; the caller checks that.
float letteringWidth(const VTQStandardStamp& stamp)
{
    if (stamp.letteringWidth > 0)
        return stamp.letteringWidth;
    // The letters' table widths; G, H and W count 0 there although they are drawn.
    float sum = 0;
    for (const char* c = stamp.lettering; *c; ++c)
        if (*c != 'G' && *c != 'H' && *c != 'W')
            sum += VTQStampLetterAdvance((unsigned char)*c);
    return sum;
}

bool hasAppearance(fz_context* ctx, pdf_obj* dict)
{
    // Stays false when the lookup throws. It is volatile because MuPDF reports errors by longjmp,
    // after which a plain local changed in between could have an indeterminate value.
    volatile bool has = false;
    guarded(ctx, [&] { has = pdf_is_stream(ctx, pdf_dict_getp(ctx, dict, "AP/N")); });
    return has;
}

// The badge's text as Helvetica shows it: the typographic spaces its encoding lacks (the narrow
// no-break space that dates and times are written with, thin and figure spaces) become the
// spaces it has, so that a stamp needs no face embedded for them.
std::u16string inStandardSpaces(std::u16string text)
{
    for (char16_t& c : text) {
        // The two non-breaking spaces map to the no-break space. They must be tested first,
        // because U+2007 also lies inside the range below and would otherwise become an ordinary
        // space.
        if (c == 0x202F || c == 0x2007)
            c = 0x00A0;
        else if ((c >= 0x2000 && c <= 0x200A) || c == 0x205F)
            c = 0x0020;
    }
    return text;
}

std::u16string utf16Of(const std::string& utf8)
{
    std::u16string out;
    for (char32_t c : VTQDecodeUTF8(utf8)) {
        // Code points beyond the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600 after
        // the subtraction, which gives 0xD83D and 0xDE00.
        if (c > 0xFFFF) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

}  // namespace

// Draws in the template's own size with the origin at 0, 0; the annotation's rectangle is not
// consulted. Returns 0 for an unknown name, a missing stream or a failure in the resources or the
// storing. The box and matrix are written before the resources, so a later failure can leave them
// changed.
int VTQCreateStandardStampAP(pdf_document* doc, pdf_obj* annot, const char* name, int rotation)
{
    fz_context* ctx = vtq::ctx();
    const VTQStandardStamp* stamp = vtq::stamps::findStandardStamp(name);
    if (!ctx || !stamp)
        return 0;
    pdf_obj* stream = vtq::ap::lookupAppearance(doc, annot);
    if (!stream)
        return 0;
    // Fully opaque unless the annotation has a numeric CA. The value goes into both graphics
    // states and into the lettering.
    float alpha = 1;
    guarded(ctx, [&] {
        pdf_obj* ca = pdf_dict_get(ctx, annot, PDF_NAME(CA));
        if (pdf_is_number(ctx, ca))
            alpha = pdf_to_real(ctx, ca);
    });
    const float W = float(stamp->width), H = float(stamp->height);
    vtq::ap::setBBox(stream, {0, 0, W, H});
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));
    pdf_obj* resources = vtq::ap::resourcesOf(doc, stream);
    if (!resources || !guarded(ctx, [&] {
            // The graphics states are rebuilt from nothing, so any others the old appearance had
            // are dropped along with its content.
            pdf_dict_del(ctx, resources, PDF_NAME(ExtGState));
            pdf_obj* states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 2);
            for (const char* state : {"GS0", "GS1"}) {
                pdf_obj* gs = pdf_dict_puts_dict(ctx, states, state, 5);
                // PDF_FALSE is a static object in MuPDF, so giving it to a dropping call releases
                // nothing.
                pdf_dict_puts_drop(ctx, gs, "AIS", PDF_FALSE);
                pdf_dict_put_drop(ctx, gs, PDF_NAME(BM), pdf_new_name(ctx, std::strcmp(state, "GS0") == 0 ? "Normal" : "Compatible"));
                // CA governs strokes and ca governs fills, so both are needed for the outline and
                // the interior to fade alike.
                pdf_dict_put_real(ctx, gs, PDF_NAME(CA), alpha);
                pdf_dict_put(ctx, gs, PDF_NAME(Type), PDF_NAME(ExtGState));
                pdf_dict_put_real(ctx, gs, PDF_NAME(ca), alpha);
            }
            vtq::stamps::putGradientPattern(ctx, doc, resources, W, H, stamp->c0, stamp->c1);
        }))
        return 0;

    VTQAPContent out;
    const char* transform = "1 0 0 1 0 0 cm\n";
    switch (stamp->family) {
    case VTQStampFamily::Framed:
        out << vtq::stamps::kPrologueWithState << transform;
        framePath(out, W, H);
        // W makes the frame the clip and f fills it with the pattern. The stroke that follows is
        // centred on the clip's edge, so only its inner half shows: for H = 50 the line is 1.1
        // wide and 0.55 of it is visible.
        out << "h\n W\n f\n" << float(11.0 * H / 50) / 10 << " w\n";
        colorLine(out, stamp->color, "RG");
        colorLine(out, stamp->color, "rg");
        // Painting used up the first path, so the stroke needs it again.
        framePath(out, W, H);
        out << "h\n S\n" << "EMC\nQ";
        break;
    case VTQStampFamily::Tag:
        out << vtq::stamps::kPrologueWithState << transform;
        // This one stamp takes its outline colour in CMYK; the others take RGB from their
        // template.
        if (std::strcmp(stamp->name, "Witness") == 0)
            out << "0.14902 0.26274 0.86273 0.03137 K\n";
        else
            colorLine(out, stamp->color, "RG");
        tagPath(out, W, H);
        // B fills and strokes in one step. The fill is still the prologue's pattern, so no rg may
        // come before it.
        out << "h\n B\n" << "0 0 0 rg\n" << "EMC\nQ";
        break;
    case VTQStampFamily::Tick:
    case VTQStampFamily::Cross:
        out << vtq::stamps::kPrologue << transform;
        stamp->family == VTQStampFamily::Tick ? tickPath(out, H) : crossPath(out, W, H);
        // Fills with the pattern first, then outlines the same shape in the stamp's colour, one
        // grid unit wide. There is no clip here, so half the line lies outside the shape.
        out << "h\n f\n" << H / 23 << " w\n";
        colorLine(out, stamp->color, "RG");
        colorLine(out, stamp->color, "rg");
        stamp->family == VTQStampFamily::Tick ? tickPath(out, H) : crossPath(out, W, H);
        out << "s\n" << "EMC\nQ";
        break;
    // The private marks are drawn in plain black and use neither the prologue nor the pattern. Any
    // family not named above ends up here, and one that is neither tick nor cross becomes a ring
    // with a disc in it.
    default: {
        const float w = W / 18;
        out << "q\n" << transform << "0 0 0 RG\n" << w << " w\n";
        if (stamp->family == VTQStampFamily::PrivateTick) {
            // For W = H = 18 the line width is 1 and the tick runs from (2, 9) through (6, 3) to
            // (16, 15).
            moveTo(out, 2.0 * w, H / 2.0);
            lineTo(out, W / 3, H / 6.0);
            lineTo(out, W - 2.0 * w, H - H / 6.0);
            out << "S\n";
        } else if (stamp->family == VTQStampFamily::PrivateCross) {
            const double c = 3.0 * w;
            moveTo(out, c, H - c);
            lineTo(out, W - c, c);
            out << "S\n";
            moveTo(out, c, c);
            lineTo(out, W - c, H - c);
            out << "S\n";
        } else {
            // The radius stays two line widths short of the nearer edge, so the ring's stroke fits
            // in the box: for W = H = 18 it is 7, and the inner disc has 4.2.
            const float rho = std::min(H, W) / 2 - 2 * w;
            vtq_printf_circle(out, W / 2, H / 2, rho);
            out << "s\n" << "0 0 0 rg\n";
            vtq_printf_circle(out, W / 2, H / 2, float(0.6 * rho));
            out << "f\n";
        }
        out << "Q\n";
        break;
    }
    }

    std::string lettering;
    if (stamp->lettering && (stamp->family == VTQStampFamily::Framed || stamp->family == VTQStampFamily::Tag)) {
        // The letters are designed for a height of 50, where they are 21.32 tall; s adapts them to
        // this template.
        const float s = H / 50, T = float(21.32 * H / 50), sum = letteringWidth(*stamp);
        _VTQ_POINT origin;
        float scale = s;
        if (stamp->family == VTQStampFamily::Framed) {
            // Centres the text: W = 200, H = 50 and a sum of 120 give the origin (40, 14.34).
            origin = {(W - s * sum) * 0.5f, (H - T) * 0.5f};
        } else {
            const bool initial = std::strcmp(stamp->name, "InitialHere") == 0;
            // Tags use smaller letters. "InitialHere" also puts 60% of the spare width on the
            // left, moving its text away from the point: with W = 200, H = 50 and a sum of 120 it
            // starts at x = 62.4, where another tag would start at 46.
            const double f = initial ? 0.8 : 0.9, hx = initial ? 0.6 : 0.5;
            scale = float(f * s);
            origin = {float((W - f * s * sum) * hx), float((H - f * T) * 0.5)};
        }
        lettering = vtq::ap::objectText(doc, stream,
                                        drawString(stamp->color, alpha, int(std::strlen(stamp->lettering)), origin,
                                                   stamp->lettering, scale, 1, 0, 1));
    }
    // The lettering follows the Q that ends the shape, so it is painted on top and outside the
    // frame's clip.
    return vtq::ap::storeContent(doc, stream, out.str() + "\n" + lettering) ? 1 : 0;
}

// Chooses the generator by the kind recorded in the dictionary. The image path and scale matter
// only for image stamps, and upsideDown only for text stamps.
int VTQPDFAPEngineFX::UpdateStampAP(const char* imagePath, VTQScaleType scale, int rotation, int upsideDown)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    VTQPDFDictEngine& dict = m_entries.dictEngine();
    const int kind = dict.GetStampType();
    switch (kind) {
    case VTQ_STAMP_STANDARD: {
        const char* name = dict.GetStandardStamp();
        // With no name to draw from, the present appearance is kept, and its existence decides the
        // result.
        if (!name)
            return hasAppearance(ctx, m_dict) ? 1 : 0;
        if (!VTQCreateStandardStampAP(m_doc, m_dict, name, rotation))
            return 0;
        break;
    }
    case VTQ_STAMP_IMAGE:
        // Without a new picture the existing appearance is kept and only adjusted.
        if (!imagePath) {
            RotateAPStream();
            SetAlphaAPStream();
            return 1;
        }
        if (!UpdateImageAP(imagePath, nullptr, scale, rotation))
            return 0;
        break;
    case VTQ_STAMP_TEXT: {
        std::string text, date;
        // Shape 3 makes DrawFrame take its default case, so a stamp whose shape is not filled in
        // gets no outline.
        int shape = 3, color = 0;
        dict.GetTextStamp(text, date, &shape, &color);
        // Nothing to measure or draw, so whatever appearance exists stays.
        if (text.empty() && date.empty())
            return hasAppearance(ctx, m_dict) ? 1 : 0;
        VTQPDFAPTextStampFX generator;
        _VTQ_RECT rect;
        if (!m_entries.GetRect(&rect))
            return 0;
        m_entries.GetNotRotationRect(rect);
        generator.SetContent(inStandardSpaces(utf16Of(text)));
        generator.SetDate(inStandardSpaces(utf16Of(date)));
        generator.SetFontName("Helvetica");
        generator.SetTextStampShape(shape);
        generator.SetTextStampColor(color);
        // The bottom goes into y0 and the top into y1, because the generator takes the height as
        // y1 - y0.
        generator.SetRect({rect.left, rect.bottom, rect.right, rect.top});
        float opacity = 1;
        m_entries.GetTransparency(&opacity);
        generator.GenerateApStream(m_doc, m_dict, opacity, rotation, upsideDown);
        break;
    }
    case VTQ_STAMP_DIGITAL: {
        VTQPDFAPDigitalStampFX generator;
        // NaN lets a component that GetDigitalStamp leaves untouched be told apart from a real 0.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        generator.red = generator.green = generator.blue = generator.opacity = nan;
        dict.GetDigitalStamp(generator.first, generator.second, generator.third, &generator.red, &generator.green,
                             &generator.blue, &generator.opacity);
        if (!generator.GenerateApStream(m_doc, m_dict, rotation))
            return 0;
        break;
    }
    default:
        return 0;
    }
    if (!vtq::ap::lookupAppearance(m_doc, m_dict))
        return 0;
    // Other rotations were already passed to the generators, which put them in the stream's
    // matrix.
    if (rotation == 0 && (kind == VTQ_STAMP_STANDARD || kind == VTQ_STAMP_TEXT))
        RotateAPStream();
    return 1;
}
