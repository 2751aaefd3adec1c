// The line appearance: the line at its leader height, its endings, leaders or end ticks of a
// measuring line, and its caption.

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQAPStroke.h"
#include "core/appearance/VTQAPText.h"
#include "core/appearance/VTQLineEndings.h"
#include "core/appearance/VTQPDFAPEngineFX.h"

#include <algorithm>
#include <cmath>

namespace {

// One leader line at local x, from the line's base offset by `llo` across the line's height and
// on by `lle`; `bounds` becomes the leader.
void drawLead(VTQAPContent& out, float x, float y, float llo, float ll, float lle, fz_rect& bounds)
{
    // A leader has no width here; the caller's margin of 6 gives it one. With y = 100, llo = 2,
    // lle = 3 and ll = 10 the leader runs from 115 down to 102. With ll = -10 it is mirrored below
    // the line and runs from 85 up to 98. The far end is computed first in both cases, and the
    // near end is found by going back over ll and lle.
    bounds.x0 = bounds.x1 = x;
    if (ll >= 0) {
        const float far = y + llo + ll + lle;
        out.point(x, far) << " m\n";
        bounds.y1 = far;
        const float near = far - lle - ll;
        out.point(x, near) << " l\n";
        bounds.y0 = near;
    } else {
        const float far = y - llo + ll - lle;
        out.point(x, far) << " m\n";
        bounds.y0 = far;
        const float near = far + lle - ll;
        out.point(x, near) << " l\n";
        bounds.y1 = near;
    }
    out << "S\n";
}

using vtq::ap::unite;

fz_rect grown(const fz_rect& r, float by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

fz_rect normalised(const fz_rect& r)
{
    return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

}  // namespace

// Lays everything out in a local frame where the line runs from p1 along +x for its length L, and
// lets the matrix M turn that frame onto the page. The line, endings, leaders and caption are
// built as separate blocks and joined at the end. On success the annotation's rectangle is
// rewritten to the box of the drawing.
int VTQPDFAPEngineFX::UpdateLineAP(int rotation)
{
    _VTQ_RECT rect;
    if (!m_dict || !m_entries.GetRect(&rect))
        return 0;
    VTQBorderStyle border;
    m_entries.GetBorderStyle(border);
    _VTQ_POINT p1, p2;
    VTQAPStroke stroke;
    if (!m_entries.GetLinePoint(&p1, &p2) || !stroke.read(m_entries))
        return 0;
    pdf_obj* stream = stroke.startAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    const bool hasOpacity = stroke.hasOpacity;
    const float alpha = stroke.alpha;

    int headType = m_entries.GetLineHeadType(), tailType = m_entries.GetLineTailType();
    const float LL = m_entries.GetNumber("LL", 0), LLO = m_entries.GetNumber("LLO", 0),
                LLE = m_entries.GetNumber("LLE", 0);
    const float w = border.width;
    const float x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const float L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Two coinciding points have no direction: the line is drawn along +x.
    const float cosA = L > 0 ? (x2 - x1) / L : 1, sinA = L > 0 ? (y2 - y1) / L : 0;
    // The translation part is chosen so that p1 stays where it is. For p1 = (10,10) and p2 =
    // (10,30) the matrix is {0, 1, -1, 0, 20, 0}, which leaves (10,10) in place and takes the
    // local end (30,10) to (10,30).
    const fz_matrix M = {cosA, sinA, -sinA, cosA, y1 * sinA - x1 * cosA + x1, -x1 * sinA - y1 * cosA + y1};
    const float sigma = LL < 0 ? -1.0f : 1.0f;
    const float yL = y1 + sigma * LLO + LL;
    const vtq::ap::LabelFont font = vtq::ap::labelFont(m_entries);

    VTQAPContent main;
    stroke.open(main, w);
    // The endings are copied before the dash pattern is added, so their outlines stay solid. The
    // caption and the leaders are copied later and take the pattern with them.
    VTQAPContent head = main, tail = main;
    if (border.style == VTQ_BORDER_DASHED && !border.dashes.empty()) {
        main.dash(border.dashes);
    }
    main << "/FXE1 gs\n";
    head << "/FXE1 gs\n";
    tail << "/FXE1 gs\n";
    VTQAPContent caption = main;

    // Distances from p1 at which the line stops and resumes. Equal values mean there is no gap.
    float g1 = L * 0.5f, g2 = L * 0.5f;
    bool hasCaption = false;
    fz_rect captionPage = fz_empty_rect;
    if (m_entries.GetInteger("Cap", 0) != 0 && m_entries.Has("CP")) {
        hasCaption = true;
        auto map = vtq::ap::labelFontMap(m_doc, vtq::ap::resourcesOf(m_doc, stream), font);
        VTQPDFAPTextFX layout;
        vtq::ap::layOut(layout, map.get(), float(font.size), m_entries.GetContents());
        const fz_rect content = layout.GetContentRect();
        const float tw = content.x1 - content.x0, th = content.y1 - content.y0;
        // The gap is centred on the line: L = 100 and a text 30 wide give 35 and 65.
        g1 = L * 0.5f - tw * 0.5f;
        g2 = tw * 0.5f + L * 0.5f;
        fz_rect box;
        // An inline caption needs a line at least as long as its text. Otherwise, and for other
        // placements, the caption goes beside the line and the annotation's CP entry is itself
        // changed to "Top", which the test further down relies on.
        if (m_entries.GetNameOrString("CP") == "Inline" && L >= tw) {
            const float middle = sigma * LLO + y1 + LL;
            box = {x1 + g1, middle - th / 2, x1 + g2, middle + th / 2};
        } else {
            m_entries.SetName("CP", "Top");
            if (LL >= 0) {
                const float bottom = sigma * LLO + (w * 0.5f + y1) + LL;
                box = {x1 + g1, bottom, x1 + g2, bottom + th};
            } else {
                const float top = sigma * LLO + (y1 - w * 0.5f) + LL;
                box = {x1 + g1, top - th, x1 + g2, top};
            }
        }
        box = normalised(box);
        // A caption wider than the line would run across the leaders, so it is moved out by their
        // extension LLE as well.
        if (tw > L) {
            box.y0 += sigma * LLE;
            box.y1 += sigma * LLE;
        }
        if (m_entries.GetNameOrString("CP") == "Top")
            g1 = g2 = L * 0.5f;
        fz_matrix textMatrix = M;
        // On a line running to the left, M would set the text upside down, so the matrix is turned
        // about the caption's box. Vertical lines are turned by the same test.
        if (x1 >= x2)
            textMatrix = vtq::ap::turnAbout(textMatrix, box);
        UpdateTextMatrix(box, textMatrix, rotation);
        caption.matrix(textMatrix);
        const float half = (box.x1 - box.x0) / 2;
        const std::string text = vtq::ap::textIn(layout, {box.x0 + half, box.y0, box.x1 + half, box.y1});
        if (hasOpacity && !text.empty())
            vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, alpha, true, alpha);
        vtq::ap::textBlock(caption, text, font, hasOpacity ? "FXE1" : nullptr);
        captionPage = vtq::ap::transformRect(box, textMatrix);
    }

    main.matrix(M);
    head.matrix(M);
    tail.matrix(M);
    // The leaders are copied after the matrix was added to `main`, because drawLead writes local
    // coordinates.
    VTQAPContent lead1 = main, lead2 = main;

    // On a short line with leader entries the ending types 1 and 2 become 7 and 8, whose offset of
    // half a width points the other way. With w = 2 this happens below a length of 12.
    if ((m_entries.Has("LL") || m_entries.Has("LLE") || m_entries.Has("LLO")) && L * 0.5f < 3 * w) {
        auto flip = [](int type) { return type == 1 ? 7 : type == 2 ? 8 : type; };
        headType = flip(headType);
        tailType = flip(tailType);
    }
    float headExtent = 0, headInset = 0, tailExtent = 0, tailInset = 0;
    const float headSide = headType == 7 || headType == 8 ? -1.0f : 1.0f;
    const float tailSide = tailType == 7 || tailType == 8 ? -1.0f : 1.0f;
    const bool headDrawn =
        drawLineHead(headType, &head, x1 + headSide * w * 0.5f, y1 + sigma * LLO + LL, w, headExtent, headInset);
    const bool tailDrawn = drawLineTail(tailType, &tail, (x1 + L) - tailSide * w * 0.5f, sigma * LLO + y1 + LL, w,
                                        tailExtent, tailInset);

    const bool measured = m_entries.GetDictEntry("Measure") != nullptr;
    fz_rect leadRect1 = fz_empty_rect, leadRect2 = fz_empty_rect;
    if (measured) {
        if (LL != 0 || LLE != 0) {
            drawLead(lead1, x1, y1, LLO, LL, LLE, leadRect1);
            drawLead(lead2, x1 + L, y1, LLO, LL, LLE, leadRect2);
        } else {
            // Without leaders the ends get ticks that reach t above and below, cut to a whole
            // number: w = 3 gives int(11.5) = 11.
            const float t = float(int(10 + w * 0.5f));
            lead1.point(x1, y1 - t) << " m\n";
            lead1.point(x1, y1 + t) << " l\n" << "S\n";
            leadRect1 = {x1 - w * 0.5f, y1 - t, x1 + w * 0.5f, y1 + t};
            lead2.point(x1 + L, y1 - t) << " m\n";
            lead2.point(x1 + L, y1 + t) << " l\n" << "S\n";
            leadRect2 = {x1 + L - w * 0.5f, y1 - t, x1 + L + w * 0.5f, y1 + t};
        }
        leadRect1 = vtq::ap::transformRect(leadRect1, M);
        leadRect2 = vtq::ap::transformRect(leadRect2, M);
    }
    head << "Q\n";
    tail << "Q\n";
    lead1 << "Q\n";
    lead2 << "Q\n";

    // The whole part of one and a half widths, so w = 3 gives 4. It shortens the line further at
    // an ending of type 1, in addition to the inset reported by the ending itself.
    const int d = int(double(w) * 2.0000000000000004 - double(w) * 0.5);
    const float xs = float((headType == 1 ? d : 0) + (x1 + headInset));
    const float xe = float((L + x1) - tailInset - (tailType == 1 ? d : 0));
    // The line is written as two pieces around the gap. Without a gap they meet at the middle and
    // look like one line.
    main.point(xs, yL) << " m\n";
    main.point(x1 + g1, yL) << " l\n";
    main.point(x1 + g2, yL) << " m\n";
    main.point(xe, yL) << " l\n";
    main << "S\n" << "Q\n";
    if (headDrawn)
        main << head;
    if (tailDrawn)
        main << tail;
    if (measured)
        main << lead1 << lead2;
    main << caption << "Q\n";
    if (!vtq::ap::storeContent(m_doc, stream, main.str()))
        return 0;

    const fz_rect around1 = vtq::ap::squareAround(x1, y1, headExtent + 6);
    const fz_rect around2 = vtq::ap::squareAround(x2, y2, tailExtent + 6);
    fz_rect bounds = unite(around1, around2);
    bounds = unite(bounds, measured ? grown(leadRect1, 6) : around1);
    bounds = unite(bounds, measured ? grown(leadRect2, 6) : around1);
    if (hasCaption)
        bounds = unite(bounds, captionPage);
    // Rectangle and stream box get the same values, because a viewer fits the box into the
    // rectangle and unequal ones would scale the drawing. Both are set only after the content was
    // stored.
    const _VTQ_RECT newRect = {bounds.x0, bounds.y0, bounds.x1, bounds.y1};
    m_entries.SetRect(&newRect);
    vtq::ap::setBBox(stream, bounds);
    return 1;
}
