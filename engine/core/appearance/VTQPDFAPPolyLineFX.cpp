// The polyline appearance: the chain of segments, its endings, measured labels and the angle arc.

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQAPStroke.h"
#include "core/appearance/VTQAPText.h"
#include "core/appearance/VTQLineEndings.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/measures/MeasureInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Bits of the MeasurementTypes entry, tested with &, so one annotation can ask for both.
constexpr int kLengthLabels = 2, kAngleArc = 16;

using vtq::ap::unite;

fz_rect square(_VTQ_POINT p, float half) { return vtq::ap::squareAround(p.x, p.y, half); }

// Matrix of a local frame that keeps `from` in place and lays +x along the way to `to`. From
// (10,0) to (10,5) it takes the local point (15,0) to (10,5). Coinciding points leave the
// direction at +x.
fz_matrix turnAboutPoint(_VTQ_POINT from, _VTQ_POINT to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float c = length > 0 ? dx / length : 1, s = length > 0 ? dy / length : 0;
    return {c, s, -s, c, from.x - from.x * c + from.y * s, from.y - from.x * s - from.y * c};
}

// Text operators of a layout whose text rectangle is `rect` moved right by half its width.
std::string textOf(VTQPDFAPTextFX& layout, const fz_rect& rect)
{
    const float half = (rect.x1 - rect.x0) / 2;
    return vtq::ap::textIn(layout, {rect.x0 + half, rect.y0, rect.x1 + half, rect.y1});
}

}  // namespace

// Handles one segment per pass of the main loop: its label and endings go straight into `main`,
// while its end points and the edges of its gap are collected. The chain is written afterwards as
// one path, so that neighbouring segments join at the vertices, and the angle arc comes last. On
// success the annotation's rectangle is rewritten.
int VTQPDFAPEngineFX::UpdatePolyLineAP(int rotation)
{
    _VTQ_RECT rect;
    if (!m_dict || !m_entries.GetRect(&rect))
        return 0;
    VTQBorderStyle border;
    m_entries.GetBorderStyle(border);
    std::vector<_VTQ_POINT> v;
    m_entries.GetVertices(v);
    VTQAPStroke stroke;
    if (!stroke.read(m_entries))
        return 0;
    pdf_obj* stream = stroke.startAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    const bool hasOpacity = stroke.hasOpacity;
    const float alpha = stroke.alpha;
    pdf_obj* measure = m_entries.GetDictEntry("Measure");
    const int types = m_entries.GetInteger("MeasurementTypes", 0);
    MeasureInfo info;
    if (measure)
        vtq::measure::readNumberFormat(measure, info, true, false);
    const bool measuring = measure || types != 0;
    const int headType = m_entries.GetLineHeadType(), tailType = m_entries.GetLineTailType();
    const vtq::ap::LabelFont font = vtq::ap::labelFont(m_entries);
    auto map = vtq::ap::labelFontMap(m_doc, vtq::ap::resourcesOf(m_doc, stream), font);
    const size_t n = v.size();
    // With fewer than two vertices there is no segment, and v[0] below could not be read.
    if (n < 2)
        return 0;
    const float w = border.width;
    const std::string contents = m_entries.GetContents();

    VTQAPContent main, pathBlock, angleBlock;
    main.reserve(256 * n);
    std::vector<_VTQ_POINT> points;
    points.reserve(3 * n + 1);
    fz_rect bounds = {v[0].x, v[0].y, v[0].x, v[0].y};
    float headExtent = 0, tailExtent = 0;
    // Label text states its opacity again when the annotation has one.
    auto textBlock = [&](VTQAPContent& block, const std::string& ops) {
        if (hasOpacity && !ops.empty())
            vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, alpha, true, alpha);
        vtq::ap::textBlock(block, ops, font, hasOpacity ? "FXE1" : nullptr);
    };
    for (size_t k = 0; k + 1 < n; ++k) {
        const _VTQ_POINT p = v[k], q = v[k + 1];
        VTQAPContent segment;
        stroke.open(segment, w);
        // Dashes are used here only in pairs of dash and gap: [3 2] is applied, while [3] leaves
        // the line solid.
        if (border.style == VTQ_BORDER_DASHED && border.dashes.size() >= 2 && border.dashes.size() % 2 == 0) {
            segment.dash(border.dashes);
        }
        segment << "/FXE1 gs\n";
        // These copies have to be taken before a matrix is added to `segment`, because the chain
        // and the arc are written in page coordinates.
        if (k == 0) {
            pathBlock = segment;
            angleBlock = segment;
        }
        const double L = std::sqrt(double(q.x - p.x) * (q.x - p.x) + double(q.y - p.y) * (q.y - p.y));
        // A segment of no length has no direction: it is drawn as if it ran along +x.
        const float c = L > 0 ? float((q.x - p.x) / L) : 1.0f, s = L > 0 ? float((q.y - p.y) / L) : 0.0f;
        // Both edges start at the middle, which means no gap; SetTextInMiddle can move them apart
        // for a label.
        float gapStart = float(L * 0.5), gapEnd = gapStart;
        VTQAPContent label;
        fz_rect labelPage = fz_empty_rect;
        if (types & kLengthLabels) {
            label = segment;
            VTQPDFAPTextFX layout;
            fz_matrix labelMatrix = fz_identity;
            fz_rect R;
            SetTextInMiddle(p, q, w, labelMatrix, gapStart, gapEnd, map.get(), font.size, layout,
                            vtq::measure::labelText(info, info.factor * L), R);
            UpdateTextMatrix(R, labelMatrix, rotation);
            label.matrix(labelMatrix);
            const std::string text = textOf(layout, R);
            textBlock(label, text);
            labelPage = vtq::ap::transformRect(R, labelMatrix);
            // The last segment also carries the annotation's contents, stacked on its length
            // label. The spare matrix and gap variables keep this second layout from changing the
            // gap already found for the chain. If R ends at 12 and the contents are 10 high, R2
            // runs from 12 to 22.
            if (k + 2 == n) {
                VTQPDFAPTextFX second;
                fz_matrix unused;
                float unusedStart, unusedEnd;
                fz_rect R2;
                SetTextInMiddle(p, q, w, unused, unusedStart, unusedEnd, map.get(), font.size, second, contents, R2);
                const float height = R2.y1 - R2.y0;
                R2.y0 = R.y1;
                R2.y1 = R.y1 + height;
                textBlock(label, textOf(second, R2));
                labelPage = unite(labelPage, vtq::ap::transformRect(R2, labelMatrix));
            }
        }
        const fz_matrix M = {c, s, -s, c, p.x - p.x * c + p.y * s, p.y - p.x * s - p.y * c};
        segment.matrix(M);
        float scratch = 0;
        bool headDrawn = false, tailDrawn = false;
        VTQAPContent head, tail;
        // Types 0 and -1 mean no ending. The head belongs to the first segment and the tail to the
        // last, so with two vertices one segment has both.
        if (k == 0 && headType != 0 && headType != -1) {
            head = segment;
            headDrawn = drawLineHead(headType, &head, p.x, p.y, w, headExtent, scratch);
            head << "Q\n";
        }
        if (k + 2 == n && tailType != 0 && tailType != -1) {
            tail = segment;
            tailDrawn = drawLineTail(tailType, &tail, float(L + p.x), p.y, w, tailExtent, scratch);
            tail << "Q\n";
        }
        // Gives the page point at distance `t` from p along the segment: from p = (10,20) going
        // straight up, t = 5 gives (10,25).
        auto along = [&](double t) {
            const float local = float(t + p.x);
            return _VTQ_POINT{p.x + (local - p.x) * c, p.y + (local - p.x) * s};
        };
        if (k == 0)
            points.push_back(p);
        points.push_back(along(gapStart));
        points.push_back(along(gapEnd));
        points.push_back(along(L));
        if (headDrawn)
            main << head;
        if (tailDrawn)
            main << tail;
        // headExtent is set in the first pass and kept, so the margin at later vertices is at
        // least as large as it has to be.
        bounds = unite(bounds, square(p, headExtent + 6));
        bounds = unite(bounds, square(q, tailExtent + 6));
        if (measuring && !label.empty()) {
            bounds = unite(bounds, labelPage);
            main << label << "S\n" << "Q\n";
        }
    }
    // After the first point each segment adds gap start, gap end and end point. A moveto is needed
    // at index 0 and at each gap end, that is at 2, 5, 8 and so on. Three vertices give seven
    // points with the operators m l m l l m l; the line from index 3 to 4 carries on through the
    // middle vertex.
    for (size_t i = 0; i < points.size(); ++i)
        pathBlock.point(points[i].x, points[i].y) << (i == 0 || (i >= 2 && (i - 2) % 3 == 0) ? " m\n" : " l\n");
    pathBlock << "S\nQ\n";
    main << pathBlock;

    if (measure && (types & kAngleArc) && n == 3) {
        const _VTQ_POINT P0 = v[0], P1 = v[1], P2 = v[2];
        const float a1x = P0.x - P1.x, a1y = P0.y - P1.y, a2x = P2.x - P1.x, a2y = P2.y - P1.y;
        const float len1 = std::sqrt(a1x * a1x + a1y * a1y), len2 = std::sqrt(a2x * a2x + a2y * a2y);
        // The arc's radius is half the shorter leg but at most 20: legs of 30 and 100 give 15.
        const float r = float(std::min(20.0, 0.5 * std::min(len1, len2)));
        const float dot = a1x * a2x + a1y * a2y;
        const float sq1 = a1x * a1x + a1y * a1y, sq2 = a2x * a2x + a2y * a2y;
        // A leg without length counts as an angle of 0, which avoids a division by zero. The clamp
        // below is needed because rounding can push the quotient just past 1, where acos gives no
        // number.
        double cosTheta = sq1 > 0 && sq2 > 0 ? dot / std::sqrt(double(sq1)) / std::sqrt(double(sq2)) : 1;
        cosTheta = std::max(-1.0, std::min(1.0, cosTheta));
        const float delta = float(std::acos(cosTheta) * 180 / std::acos(-1.0));
        float q = 0;
        if (delta > 0) {
            // This works out to 4/3 * r * tan(angle / 4), the usual handle length for one cubic
            // that follows an arc. For 90 degrees turns is 4 and twice is 8, so r = 20 gives about
            // 11.05.
            const float turns = 360.0f / delta;
            const float twice = 2 * turns;
            q = float(std::tan(M_PI / twice) * (4.0 * r / 3.0));
        }
        fz_matrix M = turnAboutPoint(P0, P1);
        const float L1 = std::sqrt((P1.x - P0.x) * (P1.x - P0.x) + (P1.y - P0.y) * (P1.y - P0.y));
        // Seen in the frame of the first leg, the third vertex lies above or below that leg. The
        // sign of q and the side of the text follow it, so both fall within the angle.
        const fz_point third = fz_transform_point(fz_make_point(P2.x, P2.y), fz_invert_matrix(M));
        const bool below = third.y < P0.y;
        if (below)
            q = -q;
        const fz_point A = fz_transform_point(fz_make_point(P0.x + L1 - r, P0.y), M);
        const fz_point C1 = fz_transform_point(fz_make_point(P0.x + L1 - r, P0.y + q), M);
        VTQPDFAPTextFX layout;
        vtq::ap::layOut(layout, map.get(), float(font.size), contents);
        const fz_rect content = layout.GetContentRect();
        const float tw = content.x1 - content.x0, th = content.y1 - content.y0;
        fz_rect T;
        // The text ends 5 before the arc's start on the first leg and extends back towards P0.
        T.x1 = P0.x + L1 - r - 5;
        T.x0 = T.x1 - tw;
        T.y0 = below ? P0.y - th : P0.y;
        T.y1 = below ? P0.y : P0.y + th;
        const std::string ops = textOf(layout, T);
        VTQAPContent textPart;
        // From here M serves the text. A and C1 had to be computed before, while it was still the
        // plain frame of the first leg.
        UpdateTextMatrix(T, M, rotation);
        textPart.matrix(M);
        textBlock(textPart, ops);
        // The same signed q fits the second leg because both frames run in the direction of the
        // chain. For (0,0), (10,0), (10,10) the radius is 5 and the curve goes from (5,0) to
        // (10,5) with controls near (5,2.76) and (7.24,5).
        const fz_matrix M2 = turnAboutPoint(P1, P2);
        const fz_point B2 = fz_transform_point(fz_make_point(P1.x + r, P1.y), M2);
        const fz_point C2 = fz_transform_point(fz_make_point(P1.x + r, P1.y + q), M2);
        angleBlock.point(A.x, A.y) << " m\n";
        angleBlock.point(C1.x, C1.y) << " ";
        angleBlock.point(C2.x, C2.y) << " ";
        angleBlock.point(B2.x, B2.y) << " c\n" << "S\n" << textPart << "S\nQ\n";
        main << angleBlock;
        bounds = unite(bounds, vtq::ap::transformRect(T, M));
    }
    if (!vtq::ap::storeContent(m_doc, stream, main.str()))
        return 0;
    // Extents were measured to the path, so a line width is added on each side before the box
    // becomes both rectangle and stream box. Equal boxes keep a viewer from scaling the drawing.
    bounds = {bounds.x0 - w, bounds.y0 - w, bounds.x1 + w, bounds.y1 + w};
    const _VTQ_RECT newRect = {bounds.x0, bounds.y0, bounds.x1, bounds.y1};
    m_entries.SetRect(&newRect);
    vtq::ap::setBBox(stream, bounds);
    return 1;
}
