// Ink strokes, link frames, and the appearances of text markups and stored ink lists.

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>

namespace {

// The strokes, each a path of its own. Straight: a segment from each point to the next, as the
// marks of fill and sign are drawn. Smooth: as the page view draws an ink annotation, from the
// first point a curve through the midpoints of the segments, each point the control of the
// curve round it, and a straight end to the last point; each quadratic piece is written as the
// cubic that traces it exactly. A path without points draws nothing.
void inkPaths(VTQAPContent& out, const std::vector<std::vector<_VTQ_POINT>>& strokes, bool smooth = false)
{
    size_t total = 0;
    for (const auto& stroke : strokes)
        total += stroke.size();
    // The size is an estimate that saves reallocations: 100 straight points ask for 100 * 24 + 64
    // = 2464 bytes beyond the text `out` already holds. A smooth point is given 40 because it can
    // become a curve with three coordinate pairs.
    out.reserve(out.str().size() + total * (smooth ? 40 : 24) + 64);
    for (const auto& stroke : strokes) {
        // An empty stroke has to be skipped before anything is written, since stroke[0] and
        // stroke.back() below need at least one point.
        if (stroke.empty())
            continue;
        out.point(stroke[0].x, stroke[0].y) << " m ";
        // The loop writes the first point again after the moveto, so a stroke of one point becomes
        // a segment of no length. PDF paints such a segment under round caps and leaves it out
        // under butt caps, so the dot depends on the cap set before this call.
        if (!smooth || stroke.size() == 1) {
            // One point is a dot under the round cap.
            for (const auto& p : stroke)
                out.point(p.x, p.y) << " l ";
            out << "S\n";
            continue;
        }
        // The pen position, which is the end of the piece written last. It has to follow each
        // curve, because the next curve's first control point is computed from it.
        float x = stroke[0].x, y = stroke[0].y;
        // Each pass takes the previous point Q as the quadratic's control and ends halfway to
        // point i. The cubic's controls lie two thirds of the way from either end to Q. For (0,0),
        // (6,0), (6,6) the first pass gives controls (0,0) and (1,0) with the end (3,0), which is
        // a straight start. The second gives controls (5,0) and (6,1) with the end (6,3).
        for (size_t i = 1; i < stroke.size(); ++i) {
            const float qx = stroke[i - 1].x, qy = stroke[i - 1].y;
            const float ex = (qx + stroke[i].x) / 2, ey = (qy + stroke[i].y) / 2;
            out.point(x + 2 * (qx - x) / 3, y + 2 * (qy - y) / 3) << " ";
            out.point(ex + 2 * (qx - ex) / 3, ey + 2 * (qy - ey) / 3) << " ";
            out.point(ex, ey) << " c ";
            x = ex, y = ey;
        }
        // The curves stop at the middle of the last segment, so this line covers the remaining
        // half: from (6,3) to (6,6) in the example above.
        out.point(stroke.back().x, stroke.back().y) << " l S\n";
    }
}

// The box of an appearance drawn in page space: the annotation's rectangle, so that the drawing is
// shown where it stands; what the drawing covers when the rectangle is missing.
fz_rect boxOf(const VTQAPEntries& entries, const fz_rect& drawn)
{
    _VTQ_RECT r;
    entries.GetRect(&r);
    // A rectangle without width or without height counts as missing, because a box of no area
    // would show nothing of the drawing.
    if (r.left == r.right || r.bottom == r.top)
        return drawn;
    // The corners may be stored in either order, so they are sorted: left 50 and right 10 give x0
    // = 10 and x1 = 50.
    return {std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right), std::max(r.bottom, r.top)};
}

}  // namespace

// Draws the strokes as straight segments in page coordinates, with colour and width but without an
// opacity state. Returns 1 when the content was stored, and 0 when no stream could be made or the
// storing failed; the stream is turned only after a successful store.
int VTQPDFAPEngineFX::UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float r, float g,
                                  float b)
{
    pdf_obj* stream = CreateAPStream();
    if (!stream)
        return 0;
    VTQAPContent out;
    const float color[3] = {r, g, b};
    GenerateColorApStream(out, color, 3, false);
    out << width << " w ";
    inkPaths(out, strokes);
    if (!vtq::ap::storeContent(m_doc, stream, out.str()))
        return 0;
    RotateAPStream();
    return 1;
}

// Works like the overload above, but takes an optional colour and an opacity, which it passes to
// the drawing through the graphics state "FXE1". It also sets the stream's box from the
// annotation's rectangle, so the points are written with their page coordinates unchanged.
int VTQPDFAPEngineFX::UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float* color,
                                  float opacity)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = CreateAPStream();
    if (!stream || !ctx)
        return 0;
    _VTQ_RECT rect;
    m_entries.GetRect(&rect);
    vtq::ap::setBBox(stream, {rect.left, rect.bottom, rect.right, rect.top});
    if (!m_entries.GetRect(&rect))
        return 0;
    // An opacity of zero or less writes no state, and the same test further down then leaves out
    // the gs operator, so the content does not name a state that was not written here. Values
    // above 1 are cut to 1, the top of the PDF range.
    if (opacity > 0) {
        const float alpha = std::min(opacity, 1.0f);
        pdf_obj* res = vtq::ap::resourcesOf(m_doc, stream);
        vtq::guarded(ctx, [&] {
            // An existing ExtGState dictionary is kept so that other states in it survive. The
            // "FXE1" entry itself is replaced by a fresh dictionary, so nothing of an earlier
            // appearance remains in it.
            pdf_obj* ext = pdf_dict_get(ctx, res, PDF_NAME(ExtGState));
            if (!pdf_is_dict(ctx, ext))
                ext = pdf_dict_put_dict(ctx, res, PDF_NAME(ExtGState), 1);
            pdf_obj* state = pdf_dict_puts_dict(ctx, ext, "FXE1", 5);
            pdf_dict_put(ctx, state, PDF_NAME(Type), PDF_NAME(ExtGState));
            // CA is the opacity for stroking. The opacity for filling, ca, is not needed because
            // ink paths are only stroked.
            pdf_dict_put_real(ctx, state, PDF_NAME(CA), alpha);
            pdf_dict_puts_drop(ctx, state, "AIS", PDF_FALSE);
            pdf_dict_put(ctx, state, PDF_NAME(BM), PDF_NAME(Normal));
            pdf_dict_put_int(ctx, state, PDF_NAME(LC), 0);
        });
    }
    VTQAPContent out;
    // Without a colour no RG is written, and the strokes take whatever stroking colour is in force
    // when the appearance is drawn.
    if (color)
        out << color[0] << " " << color[1] << " " << color[2] << " RG\n";
    out << width << " w\n";
    if (opacity > 0)
        out << "/FXE1 gs\n";
    out << "1 0 0 1 0 0 cm\n";
    inkPaths(out, strokes);
    if (!vtq::ap::storeContent(m_doc, stream, out.str()))
        return 0;
    RotateAPStream();
    return 1;
}

// Draws the frame of a link just inside its rectangle, filled if the annotation has a fill colour.
// Missing values are replaced by presets before the getters run: stroke opacity 1, and a fill
// marked as absent. Returns 0 without a dictionary, rectangle or appearance stream, or when the
// content cannot be stored.
int VTQPDFAPEngineFX::UpdateLinkAP()
{
    _VTQ_RECT rect;
    if (!m_dict || !m_entries.GetRect(&rect))
        return 0;
    float stroke[3], fill[3];
    m_entries.GetRGBColor(&stroke[0], &stroke[1], &stroke[2]);
    float strokeOpacity = 1;
    m_entries.GetTransparency(&strokeOpacity);
    // A component of -1 lies outside the PDF colour range of 0 to 1. It marks the missing fill for
    // the isValidRGB test below, which chooses between filling with stroking and stroking alone.
    if (!m_entries.GetFilledRGBColor(&fill[0], &fill[1], &fill[2]))
        fill[0] = fill[1] = fill[2] = -1;
    // A missing fill opacity takes the stroke opacity, as other readers show such a fill.
    float fillOpacity = strokeOpacity;
    m_entries.GetFilledTransparency(&fillOpacity);
    VTQBorderStyle border;
    m_entries.GetBorderStyle(border);
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    using vtq::ap::clamp01;
    vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, clamp01(strokeOpacity), true, clamp01(fillOpacity));
    const float w = border.width;
    VTQAPContent out;
    out << "q\n";
    // With a width of practically zero nothing is drawn, not even the fill. The content is then
    // just "q" and "Q", which is still stored and so replaces an earlier frame.
    if (double(w) > 0.0001) {
        const bool filled = vtq::ap::isValidRGB(fill);
        if (filled)
            out << fill[0] << " " << fill[1] << " " << fill[2] << " rg\n";
        out << stroke[0] << " " << stroke[1] << " " << stroke[2] << " RG " << w << " w\n";
        if (border.style == VTQ_BORDER_DASHED && !border.dashes.empty()) {
            out.dash(border.dashes);
        }
        out << "/FXE1 gs\n" << "1 0 0 1 0 0 cm\n";
        // A stroke lies half on each side of its path, so the path is set in by half the width to
        // keep the outer edge on the rectangle. For left 10, right 110 and w = 4 the path starts
        // at 12 and is 96 wide; the ink then reaches from 10 to 110.
        out << rect.left + 0.5f * w << " " << 0.5f * w + rect.bottom << " " << (rect.right - rect.left) - w << " "
            << (rect.top - rect.bottom) - w << " re\n";
        out << (filled ? "B\n" : "S\n");
    }
    out << "Q";
    vtq::ap::setBBox(stream, {rect.left - w, rect.bottom - w, rect.right + w, rect.top + w});
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}

// Builds the appearance of a highlight, underline, squiggly line or strikeout from the QuadPoints,
// one mark per quadrilateral. Highlights are filled and the other marks stroked, so both the
// colour operator and the opacity state have to serve either kind.
int VTQPDFAPEngineFX::UpdateMarkupAP(int type)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    std::vector<float> quads;
    vtq::guarded(ctx, [&] {
        pdf_obj* q = pdf_dict_get(ctx, m_dict, PDF_NAME(QuadPoints));
        // Rounding down to a multiple of eight drops an incomplete quadrilateral at the end: 19
        // numbers give 16, which is two quadrilaterals. A missing array has length 0, and the
        // method then returns before it touches the appearance.
        const int n = pdf_array_len(ctx, q) / 8 * 8;
        for (int i = 0; i < n; ++i)
            quads.push_back(pdf_array_get_real(ctx, q, i));
    });
    if (quads.empty())
        return 0;
    constexpr int kHighlight = 9, kUnderline = 10, kSquiggly = 11, kStrikeOut = 12;
    float color[3];
    // Without a stored colour a highlight becomes yellow (1, 1, 0) and the other marks black.
    if (!m_entries.GetRGBColor(&color[0], &color[1], &color[2])) {
        color[0] = type == kHighlight ? 1.0f : 0.0f;
        color[1] = type == kHighlight ? 1.0f : 0.0f;
        color[2] = 0;
    }
    float opacity = 1;
    m_entries.GetTransparency(&opacity);
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    const float alpha = vtq::ap::clamp01(opacity);
    vtq::ap::setOpacityState(m_doc, stream, "GS", true, alpha, true, alpha);
    // Multiply lets dark text under the highlight stay readable instead of being covered. This has
    // to follow setOpacityState, because the path "ExtGState/GS" looks up the state which that
    // call sets.
    if (type == kHighlight) {
        pdf_obj* res = vtq::ap::resourcesOf(m_doc, stream);
        vtq::guarded(ctx, [&] {
            pdf_dict_put(ctx, pdf_dict_getp(ctx, res, "ExtGState/GS"), PDF_NAME(BM), PDF_NAME(Multiply));
        });
    }
    VTQAPContent out;
    out << "/GS gs ";
    GenerateColorApStream(out, color, 3, type == kHighlight);
    fz_rect box = fz_empty_rect;
    for (size_t i = 0; i + 8 <= quads.size(); i += 8) {
        // The quadrilateral's corners: upper left, upper right, lower left, lower right.
        const float x1 = quads[i], y1 = quads[i + 1], x2 = quads[i + 2], y2 = quads[i + 3];
        const float x3 = quads[i + 4], y3 = quads[i + 5], x4 = quads[i + 6], y4 = quads[i + 7];
        for (int k = 0; k < 8; k += 2)
            box = fz_include_point_in_rect(box, fz_make_point(quads[i + k], quads[i + k + 1]));
        // The height is measured along y between the left corners and controls the line weights
        // below. A quadrilateral turned by 90 degrees can give 0, and the lower limits of 1 and of
        // two line widths then apply.
        const float height = std::fabs(y1 - y3);
        if (type == kHighlight) {
            // The corners are stored row by row, so the outline visits them as 1, 2, 4, 3.
            // Following the stored order would cross the shape over itself like a bow tie.
            out.point(x1, y1) << " m ";
            out.point(x2, y2) << " l ";
            out.point(x4, y4) << " l ";
            out.point(x3, y3) << " l h f\n";
        } else if (type == kUnderline || type == kStrikeOut) {
            // For a height of 32 the line is 2 thick; an underline then runs 1 above the lower
            // edge, so that its ink stays inside the quadrilateral, and a strikeout runs 16 above
            // it. For a height of 12 the quotient 0.75 is raised to 1.
            const float lw = std::max(1.0f, height / 16);
            const float t = type == kUnderline ? lw / 2 : height / 2;
            out << lw << " w ";
            out.point(x3, y3 + t) << " m ";
            out.point(x4, y4 + t) << " l S\n";
        } else if (type == kSquiggly) {
            const float lw = std::max(1.0f, height / 16);
            const float step = std::max(lw * 2, height / 8);
            out << lw << " w ";
            const float length = std::hypot(x4 - x3, y4 - y3);
            // A lower edge without length has no direction and would divide by zero below, so this
            // quadrilateral gets no line. The others are still drawn.
            if (length <= 0)
                continue;
            const float ux = (x4 - x3) / length, uy = (y4 - y3) / length;
            bool up = false;
            out.point(x3, y3 + lw) << " m ";
            // The bound of length + step allows one pass beyond the end, and `at` cuts that pass
            // back so the line finishes exactly there. With height 32 (lw 2, step 4) and length 10
            // the offsets along and above the edge are (0,2), (4,2), (8,6) and (10,2): the first
            // step runs level, then the line alternates.
            for (float d = step; d < length + step; d += step) {
                const float at = std::min(d, length);
                const float rise = up ? lw + step : lw;
                out.point(x3 + ux * at, y3 + uy * at + rise) << " l ";
                up = !up;
            }
            out << "S\n";
        } else {
            // An unknown type ends here before the content is stored, so the content already in
            // the stream stays.
            return 0;
        }
    }
    vtq::ap::setBBox(stream, boxOf(m_entries, box));
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}

// Draws the annotation's own InkList as smooth curves, whereas the UpdateInkAP overloads draw
// strokes handed in by the caller as straight segments. Width and opacity are preset to 1 in case
// the annotation has none.
int VTQPDFAPEngineFX::UpdateInkListAP()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    std::vector<std::vector<_VTQ_POINT>> strokes;
    vtq::guarded(ctx, [&] {
        pdf_obj* list = pdf_dict_get(ctx, m_dict, PDF_NAME(InkList));
        for (int i = 0; i < pdf_array_len(ctx, list); ++i) {
            pdf_obj* path = pdf_array_get(ctx, list, i);
            std::vector<_VTQ_POINT> points;
            // Coordinates are read in pairs, and a last number without a partner is dropped: five
            // numbers give two points. A path without points is still added as an empty stroke,
            // which inkPaths skips.
            for (int k = 0; k + 1 < pdf_array_len(ctx, path); k += 2)
                points.push_back({pdf_array_get_real(ctx, path, k), pdf_array_get_real(ctx, path, k + 1)});
            strokes.push_back(std::move(points));
        }
    });
    if (strokes.empty())
        return 0;
    float color[3];
    const bool hasColor = m_entries.GetRGBColor(&color[0], &color[1], &color[2]) != 0;
    float opacity = 1;
    m_entries.GetTransparency(&opacity);
    float width = 1;
    m_entries.GetBorderWidth(&width);
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    const float alpha = vtq::ap::clamp01(opacity);
    vtq::ap::setOpacityState(m_doc, stream, "GS", true, alpha, true, alpha);
    VTQBorderStyle border;
    m_entries.GetBorderStyle(border);
    const bool dashed = border.style == VTQ_BORDER_DASHED && !border.dashes.empty();
    VTQAPContent out;
    // Round ends and joins as the view draws them; a dashed stroke has the view's square ends.
    out << (dashed ? "/GS gs 2 J 1 j " : "/GS gs 1 J 1 j ");
    if (hasColor)
        GenerateColorApStream(out, color, 3, false);
    out << width << " w\n";
    if (dashed)
        out.dash(border.dashes);
    // The points alone are enough to bound the curves, since each curve stays within the hull of
    // its control point and the midpoints beside it. Growing the box by a full width leaves room
    // for half the stroke and for square ends, which reach about 0.71 widths at a corner. The
    // result is used only if boxOf finds no rectangle.
    fz_rect box = fz_empty_rect;
    for (const auto& stroke : strokes)
        for (const auto& p : stroke)
            box = fz_include_point_in_rect(box, fz_make_point(p.x, p.y));
    inkPaths(out, strokes, true);
    vtq::ap::setBBox(stream, boxOf(m_entries, {box.x0 - width, box.y0 - width, box.x1 + width, box.y1 + width}));
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}
