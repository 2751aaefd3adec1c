/*
 * Sets label text for appearances: picks its font, lays it out, wraps it in marked content and
 * works out where it goes. For a label on a line, the text is measured first, then PlaceInMiddle
 * derives the gap, the rectangle and the matrix from that size. Half turns by turnAbout keep
 * labels from reading upside down.
 */
#include "core/appearance/VTQAPText.h"

#include "core/appearance/VTQAPStream.h"

#include <algorithm>
#include <cmath>

namespace vtq::ap {

LabelFont labelFont(const VTQAPEntries& entries)
{
    LabelFont font;
    if (entries.GetFreetextDa(&font.da)) {
        font.hasDa = true;
        if (!font.da.fontName.empty())
            font.name = font.da.fontName;
        font.size = int(font.da.fontSize);
    }
    return font;
}

std::unique_ptr<VTQRS_FontMap> labelFontMap(pdf_document* doc, pdf_obj* resources, const LabelFont& font)
{
    auto map = std::make_unique<VTQRS_FontMap>(doc, resources);
    map->SetDefaultFont(font.name);
    return map;
}

void layOut(VTQPDFAPTextFX& layout, VTQRS_FontMap* map, float size, const std::string& utf8)
{
    layout.SetFontMap(map);
    layout.SetAlignment(1);
    layout.SetFontSize(size);
    layout.SetMultiLine(true);
    layout.SetAutoReturn(true);
    layout.Initialize();
    layout.SetText(utf8);
}

std::string textIn(VTQPDFAPTextFX& layout, const fz_rect& box)
{
    layout.SetTextRect(box);
    return layout.GenerateAPStream({box.x0, box.y1}, 0);
}

void textBlock(VTQAPContent& out, const std::string& text, const LabelFont& font, const char* state)
{
    if (text.empty())
        return;
    out << "/Tx BMC\n" << "q\n";
    // Without a /DA no colour is written, and the text takes the fill colour in force. The
    // surrounding q and Q keep colour and state from reaching later content.
    if (font.hasDa)
        GenerateColorApStreamPlain(out, font.da.color, font.da.colorComponents, true);
    if (state)
        out << "/" << state << " gs\n";
    out << "BT\n" << text << "ET\n" << "Q\nEMC\n";
}

fz_matrix turnAbout(const fz_matrix& m, const fz_rect& rect)
{
    const float cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    // The half turn about the centre is applied first, then `m`. With the identity and {0, 0, 10,
    // 4} the result is {-1, 0, 0, -1, 10, 4}, which sends (0, 0) to (10, 4).
    return {-m.a, -m.b, -m.c, -m.d, 2 * cx * m.a + 2 * cy * m.c + m.e, 2 * cx * m.b + 2 * cy * m.d + m.f};
}

}  // namespace vtq::ap

void UpdateTextMatrix(const fz_rect& rect, fz_matrix& matrix, int rotation)
{
    const fz_point topLeft = fz_transform_point(fz_make_point(rect.x0, rect.y1), matrix);
    const fz_point bottomLeft = fz_transform_point(fz_make_point(rect.x0, rect.y0), matrix);
    bool turn;
    if (rotation == 0 || rotation == 2) {
        // The text's top should lie nearer the reference than its bottom. For tops at y = 4 and
        // bottoms at 0, rotation 0 compares 9996 with 10000 and keeps the matrix; rotation 2
        // compares 4 with 0 and turns it.
        const double reference = rotation == 0 ? 10000.0 : 0.0;
        turn = std::fabs(topLeft.y - reference) > std::fabs(bottomLeft.y - reference);
    } else {
        const double reference = rotation == 1 ? 0.0 : 10000.0;
        turn = std::fabs(topLeft.x - reference) > std::fabs(bottomLeft.x - reference);
    }
    if (turn)
        matrix = vtq::ap::turnAbout(matrix, rect);
}

void PlaceInMiddle(_VTQ_POINT p1, _VTQ_POINT p2, float strokeWidth, fz_point size, fz_matrix& matrix,
                   float& gapStart, float& gapEnd, fz_rect& labelRect)
{
    const float x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double L = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
    gapStart = gapEnd = float(L * 0.5);
    const float tw = size.x, th = size.y;
    gapStart -= tw * 0.5f;
    gapEnd += tw * 0.5f;
    fz_rect r = {x1 + gapStart, 0, x1 + gapEnd, 0};
    // If the text fits, it sits on the line: length 100 and width 20 give a gap from 40 to 60.
    if (L >= double(gapEnd) - double(gapStart)) {
        r.y0 = y1 - th * 0.5f;
        r.y1 = y1 + th * 0.5f;
    } else {
        // Otherwise the gap closes to a point and the label, still at full width, moves above the
        // stroke: length 10 and width 20 turn -5 and 15 into 5 and 5.
        const float shift = ((x1 + gapEnd) - (x1 + gapStart)) / 2;
        gapStart += shift;
        gapEnd -= shift;
        r.y0 = y1 + strokeWidth * 0.5f;
        r.y1 = r.y0 + th;
    }
    labelRect = {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
    // A segment of no length has no direction: it is labelled as if it ran along +x.
    const float c = L > 0 ? float((x2 - x1) / L) : 1.0f, s = L > 0 ? float((y2 - y1) / L) : 0.0f;
    // A rotation about p1, which therefore maps to itself.
    matrix = {c, s, -s, c, x1 - x1 * c + y1 * s, y1 - x1 * s - y1 * c};
    if (!(x1 < x2))
        matrix = vtq::ap::turnAbout(matrix, labelRect);
}

void SetTextInMiddle(_VTQ_POINT p1, _VTQ_POINT p2, float strokeWidth, fz_matrix& matrix, float& gapStart,
                     float& gapEnd, IPVT_FontMap* fontMap, int fontSize, VTQPDFAPTextFX& layout,
                     const std::string& utf8, fz_rect& labelRect)
{
    layout.SetFontMap(fontMap);
    layout.SetAlignment(1);
    layout.SetFontSize(float(fontSize));
    layout.SetMultiLine(true);
    layout.SetAutoReturn(true);
    layout.Initialize();
    layout.SetText(utf8);
    // Only the width and height of the content rectangle are used, not its position.
    const fz_rect content = layout.GetContentRect();
    PlaceInMiddle(p1, p2, strokeWidth, {content.x1 - content.x0, content.y1 - content.y0}, matrix, gapStart, gapEnd,
                  labelRect);
}
