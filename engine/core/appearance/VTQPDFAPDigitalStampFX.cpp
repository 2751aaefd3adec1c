/*
 * Writes a round seal as PDF operators in a 100 by 100 square, which is stretched to the
 * appearance's box. With two or three non-empty lines, each is measured first and its proportions
 * decide the box it is fitted into; a line alone is stacked into a column and scaled as a whole.
 * One font map, tied to the stream's resources, and one layout object serve all lines, so settings
 * left by one helper carry over to the next. Text is written first, then the rules, then the
 * circle.
 */
#include "core/appearance/VTQPDFAPDigitalStampFX.h"

#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>

using vtq::guarded;

namespace {

// The middle band: the chord of the seal's circle at y = 35 and y = 65.
constexpr float kBandLeft = 2.3030396f, kBandRight = 97.69696f;

// The aspect (width over height) of a line set at size 4.
float aspectOf(VTQPDFAPTextFX& layout, const std::string& line)
{
    // Only the ratio is wanted, so one small set size serves every line. Without height the result
    // is 0, which capHeight and the band test both accept.
    layout.SetAutoFontSize(false);
    layout.SetFontSize(4);
    layout.SetText(line);
    const fz_rect r = layout.GetContentRect();
    const float h = r.y1 - r.y0;
    return h > 0 ? (r.x1 - r.x0) / h : 0;
}

// The height of the largest box of aspect g standing on (or hanging from) a chord 15 units from
// the centre with both outer corners on the circle of radius 50.
float capHeight(float g)
{
    // With height t the outer corner lies g*t/2 beside and 15 + t above the centre, so (g*t/2)^2 +
    // (15 + t)^2 = 2500, or q*t^2 + 30*t - 2275 = 0. This is the positive root: g = 4 gives q = 5
    // and t of about 18.5, and g = 0 gives 35, the full height of the cap.
    const float q = 1 + g * g / 4;
    return (std::sqrt(4 * q * 2275 + 900) - 30) / (2 * q);
}

std::string fitted(VTQPDFAPTextFX& layout, const std::string& line, const fz_rect& box)
{
    // aspectOf turned automatic sizing off on this same layout, so it must be turned on again
    // before the line is fitted.
    layout.SetAutoFontSize(true);
    layout.SetTextRect(box);
    layout.SetText(line);
    return vtq::ap::textOperators(layout, {0, 0});
}

}  // namespace

bool VTQPDFAPDigitalStampFX::GenerateApStream(pdf_document* doc, pdf_obj* annot, int rotation) const
{
    fz_context* ctx = vtq::ctx();
    const std::string* lines[3] = {&first, &second, &third};
    int n = 0;
    for (const std::string* line : lines)
        n += line->empty() ? 0 : 1;
    if (!ctx || n == 0)
        return false;
    pdf_obj* stream = vtq::ap::lookupAppearance(doc, annot);
    if (!stream)
        return false;
    const bool translucent = opacity < 0.999f;
    // Every block below selects /FXE1, so the state is set up for an opaque seal too.
    vtq::ap::setOpacityState(doc, stream, "FXE1", translucent, opacity, translucent, opacity);
    pdf_obj* resources = vtq::ap::resourcesOf(doc, stream);
    VTQRS_FontMap map(doc, resources);
    map.SetDefaultFont(fontName.empty() ? std::string("Helvetica") : fontName);
    VTQPDFAPTextFX layout;
    layout.SetFontMap(&map);
    layout.SetAlignment(1);
    layout.SetMultiLine(false);
    layout.SetAutoReturn(false);
    layout.Initialize();

    std::string ops[3];
    fz_matrix column = fz_identity;
    // Each line keeps its own place here: when the first is empty, the other two still stand in
    // the middle and at the bottom.
    if (n >= 2) {
        if (!first.empty()) {
            const float g = aspectOf(layout, first), t = capHeight(g);
            ops[0] = fitted(layout, first, {50 - g * t / 2, 65, 50 + g * t / 2, 65 + t});
        }
        if (!second.empty()) {
            const float g = aspectOf(layout, second);
            fz_rect band = {kBandLeft, 35, kBandRight, 65};
            // From this aspect on the width is the limit, so the band shrinks evenly to the height
            // 95.39392 / g. For g = 6 that is about 15.9, d is about 7.05 and the band runs from
            // 42.05 to 57.95.
            if (g >= 3.1797972f) {
                const float d = (30.000002f - 95.39392f / g) / 2;
                band = {kBandLeft, 35 + d, kBandRight, 65 - d};
            }
            ops[1] = fitted(layout, second, band);
        }
        if (!third.empty()) {
            const float g = aspectOf(layout, third), t = capHeight(g);
            ops[2] = fitted(layout, third, {50 - g * t / 2, 35 - t, 50 + g * t / 2, 35});
        }
    } else {
        // One line stands as a column of its characters, its diagonal 80 units of the square.
        const std::string& line = first.empty() ? (second.empty() ? third : second) : first;
        std::u32string stacked;
        for (char32_t c : VTQDecodeUTF8(line)) {
            if (!stacked.empty())
                stacked.push_back('\n');
            stacked.push_back(c);
        }
        layout.SetMultiLine(true);
        layout.SetAutoFontSize(false);
        layout.SetFontSize(4);
        layout.SetText(stacked);
        const fz_rect r = layout.GetContentRect();
        const float w = r.x1 - r.x0, h = r.y1 - r.y0;
        // A column measuring 30 by 40 has a diagonal of 50, so k is 1.6 and it becomes 48 by 64.
        // The matrix below also moves its middle to (50, 50).
        const float k = 80 / std::sqrt(w * w + h * h);
        column = {k, 0, 0, k, 50 - k * (r.x0 + w / 2), 50 - k * (r.y0 + h / 2)};
        ops[0] = vtq::ap::textOperators(layout, {0, 0});
    }

    const fz_rect box = vtq::ap::rectEntry(stream, "BBox");
    float W = box.x1 - box.x0, H = box.y1 - box.y0;
    // The matrix turns the form afterwards, so an odd quarter turn needs a box with its sides
    // exchanged: 200 by 100 becomes 100 by 200, with sx = 1 and sy = 2.
    if (rotation == 1 || rotation == 3)
        std::swap(W, H);
    vtq::ap::setBBox(stream, {0, 0, W, H});
    const float sx = W / 100, sy = H / 100;
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));

    VTQAPContent out;
    auto color = [&](const char* op) { out << red << " " << green << " " << blue << " " << op; };
    auto scale = [&] { out << sx << " 0 0 " << sy << " 0 0 cm\n"; };
    if (n >= 2) {
        out << "/Tx BMC\n";
        for (const std::string& text : ops) {
            if (text.empty())
                continue;
            out << "q\n";
            color("rg\n");
            out << "/FXE1 gs\n";
            scale();
            out << "BT\n" << text << "ET\n" << "Q\n";
        }
        out << "EMC\n";
        // The rules keep their places also without a middle line.
        out << "q\n";
        color("RG\n");
        // A stroke takes its width from the matrix in force when it is painted, so this 2 counts
        // in design units although the scaling follows it.
        out << 2 << " w\n" << "/FXE1 gs\n";
        scale();
        out.point(kBandLeft + 1, 65) << " m\n";
        out.point(kBandRight - 1, 65) << " l\n";
        out.point(kBandLeft + 1, 35) << " m\n";
        out.point(kBandRight - 1, 35) << " l\n";
        out << " S\n" << "Q\n";
    } else {
        out << "/Tx BMC\n" << "q\n";
        color("rg\n");
        out << "/FXE1 gs\n";
        // The column's own matrix and the scaling to the box are multiplied into one cm.
        out << column.a * sx << " 0 0 " << column.d * sy << " " << column.e * sx << " " << column.f * sy << " cm\n";
        out << "BT\n" << ops[0] << "ET\n" << "Q\n" << "EMC\n";
    }
    out << "q\n";
    color("RG\n");
    out << 2 << " w\n" << "/FXE1 gs\n";
    scale();
    // Four quarters of radius 49, the control points 49 x 0.551915 from the on-curve points.
    const float lo = 22.956163f, hi = 77.04384f;
    const fz_point quarters[4][3] = {{{1, hi}, {lo, 99}, {50, 99}},
                                     {{hi, 99}, {99, hi}, {99, 50}},
                                     {{99, lo}, {hi, 1}, {50, 1}},
                                     {{lo, 1}, {1, lo}, {1, 50}}};
    // The path starts at the leftmost point and runs over the top, the right and the bottom back
    // to it; each curve begins where the last one ended. At radius 49 a stroke 2 wide reaches
    // exactly to radius 50.
    out.point(1, 50) << " m\n";
    for (const auto& q : quarters) {
        out.point(q[0].x, q[0].y) << " ";
        out.point(q[1].x, q[1].y) << " ";
        out.point(q[2].x, q[2].y) << " c\n";
    }
    out << "S\n" << "Q\n";
    return vtq::ap::storeContent(doc, stream, out.str());
}
