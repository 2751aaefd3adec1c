/*
 * Builds the appearance of a text stamp: a frame with a content line, a date line or both. Text,
 * colour, shape and rectangle must be set first. GenerateApStream measures the text to get a
 * width-to-height rate, fits a box of that rate into the rectangle, prepares the resources, and
 * lets the frame and then the text append to one buffer that is stored last. The box is shared
 * state: GetCenterBBox sets it, and both drawing methods read it. CalculateDefaultBBox takes the
 * same measuring path but returns the size instead of drawing.
 */
#include "core/appearance/VTQPDFAPTextStampFX.h"

#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStampParts.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/appearance/VTQStandardStamps.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

using vtq::guarded;

namespace {

// The largest float, used as a right edge so that the width sets no limit and the height alone
// decides the automatic font size.
constexpr float kUnbounded = 3.4028235e38f;

std::u32string wide(const std::u16string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair, so D83D DE00 becomes U+1F600. A lone surrogate is passed on as
        // it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

// The width and height of one line in a box of that height, sized to fit it.
fz_point measured(VTQRS_FontMap& map, const std::u16string& text, float boxHeight)
{
    VTQPDFAPTextFX layout;
    layout.SetFontMap(&map);
    layout.SetAutoFontSize(true);
    layout.SetMultiLine(false);
    layout.SetAlignment(0);
    layout.SetTextRect({0, 0, kUnbounded, boxHeight});
    layout.Initialize();
    layout.SetText(wide(text));
    const fz_rect r = layout.GetContentRect();
    return {r.x1 - r.x0, r.y1 - r.y0};
}

}  // namespace

// The heights 100 and 50 mirror the upright layout in DrawText, where the content band is twice as
// high as the date band.
bool CompareDrawTextLength(VTQRS_FontMap& map, const std::u16string& first, const std::u16string& second)
{
    return measured(map, first, 100).x > measured(map, second, 50).x;
}

// Measures at font size 4, the size DrawText gives the content line, so that the band height
// divided by this result is the scale to apply. The last parameter is ignored.
float CalculateHeight(const std::u16string& text, VTQRS_FontMap& map, int)
{
    VTQPDFAPTextFX layout;
    layout.SetFontMap(&map);
    layout.SetAutoFontSize(false);
    layout.SetFontSize(4);
    layout.SetMultiLine(false);
    layout.SetAlignment(0);
    layout.Initialize();
    layout.SetText(wide(text));
    const fz_rect r = layout.GetContentRect();
    return r.y1 - r.y0;
}

void VTQPDFAPTextStampFX::SetTextStampColor(VTQ_TextStampColor color)
{
    m_color = color;
    const auto colors = vtq::stamps::textStampColors(color);
    // DrawText uses this colour for the letters too.
    std::memcpy(m_frame, colors.frame, sizeof m_frame);
}

void VTQPDFAPTextStampFX::GetGradientColor(float& r0, float& g0, float& b0, float& r1, float& g1, float& b1) const
{
    const auto colors = vtq::stamps::textStampColors(m_color);
    r0 = colors.start[0], g0 = colors.start[1], b0 = colors.start[2];
    r1 = colors.end[0], g1 = colors.end[1], b1 = colors.end[2];
}

float VTQPDFAPTextStampFX::CalculateRate(VTQRS_FontMap& map) const
{
    // A negative rate tells the callers that there is nothing to draw.
    if (m_content.empty() && m_date.empty())
        return -1;
    if (m_content.empty() || m_date.empty()) {
        const fz_point size = measured(map, m_content.empty() ? m_date : m_content, 100);
        // One line takes 2/3 of the box height, with margins of 1/6 of it. A text 400 wide and 100
        // high needs a box of 450 by 150, so the rate is 3.
        return float((size.x + 0.5 * size.y) / (1.5 * size.y));
    }
    if (CompareDrawTextLength(map, m_content, m_date)) {
        const fz_point size = measured(map, m_content, 100);
        // The content line takes half the height, with side margins of 1/8 of it: 400 by 100 needs
        // 450 by 200, a rate of 2.25.
        return float((size.x + 0.5 * size.y) / (2.0 * size.y));
    }
    const fz_point size = measured(map, m_date, 100);
    // The date line takes a quarter of the height, so 700 by 100 needs 800 by 400, a rate of 2.
    return (size.x + size.y) / (4 * size.y);
}

void VTQPDFAPTextStampFX::GetCenterBBox(float rate)
{
    // The pointed shapes need extra width of half the height for the point; DrawText moves its
    // margin by the same amount.
    const float r = rate + (m_shape == 1 || m_shape == 2 ? 0.5f : 0.0f);
    const float w = m_rect.x1 - m_rect.x0, h = m_rect.y1 - m_rect.y0;
    // The largest box of this rate that fits the rectangle, moved to the origin. In 300 by 100, a
    // rate of 2 gives 200 by 100, and a rate of 4 gives 300 by 75.
    m_box = w / h > r ? fz_rect{0, 0, h * r, h} : fz_rect{0, 0, w, w / r};
}

// Relies on the q, the pattern fill and GS0 from the prologue, and closes that q itself on every
// branch, so the text is drawn outside it.
void VTQPDFAPTextStampFX::DrawFrame(VTQAPContent& out) const
{
    const float L = m_box.x0, B = m_box.y0, R = m_box.x1, T = m_box.y1, H = T - B;
    const float a = float(11.0 * H / 50), b = float(3.0 * H / 50), c = float(5.7 * H / 50), m = H / 2;
    out << H / 60 << " w\n" << m_frame[0] << " " << m_frame[1] << " " << m_frame[2] << " RG\n";
    auto move = [&](float x, float y) { out.point(x, y) << " m\n"; };
    auto line = [&](float x, float y) { out.point(x, y) << " l\n"; };
    auto curve = [&](float x1, float y1, float x2, float y2, float x3, float y3) {
        out.point(x1, y1) << " ";
        out.point(x2, y2) << " ";
        out.point(x3, y3) << " c\n";
    };
    switch (m_shape) {
    case 0:
        move(L + a, B + b);
        line(R - a, B + b);
        curve(R - a + c, B + b, R - b, B + a - c, R - b, B + a);
        line(R - b, T - a);
        curve(R - b, T - a + c, R - a + c, T - b, R - a, T - b);
        line(L + a, T - b);
        curve(L + a - c, T - b, L + b, T - a + c, L + b, T - a);
        line(L + b, B + a);
        curve(L + b, B + a - c, L + a - c, B + b, L + a, B + b);
        break;
    // Shape 1 has its point on the left and shape 2 on the right, each at half the height.
    case 1:
        move(L + b, B + m);
        line(L + m, B + b);
        line(R - a, B + b);
        curve(R - a + c, B + b, R - b, B + a - c, R - b, B + a);
        line(R - b, T - a);
        curve(R - b, T - a + c, R - a + c, T - b, R - a, T - b);
        line(L + m, T - b);
        line(L + b, B + m);
        break;
    case 2:
        move(L + a, B + b);
        line(R - m, B + b);
        line(R - b, B + m);
        line(R - m, T - b);
        line(L + a, T - b);
        curve(L + a - c, T - b, L + b, T - a + c, L + b, T - a);
        line(L + b, B + a);
        curve(L + b, B + a - c, L + a - c, B + b, L + a, B + b);
        break;
    default:
        // No outline: closing and painting a path that was never begun is an error to readers.
        out << "Q\n";
        return;
    }
    out << "h\n B\n" << "Q\n";
}

void VTQPDFAPTextStampFX::DrawText(VTQAPContent& out, VTQRS_FontMap& map, int upsideDown) const
{
    const float W = m_box.x1 - m_box.x0, H = m_box.y1 - m_box.y0;
    struct Band {
        const std::u16string* text;
        fz_rect box;
        bool content;
    };
    std::vector<Band> bands;
    const bool both = !m_content.empty() && !m_date.empty();
    if (both) {
        // The bands meet at k/8 of the height. With 3 the content gets 1/2 and the date 1/4; with
        // 5 it is the other way round. The content stays above the date.
        const float k = upsideDown ? 5.0f : 3.0f;
        const float left = m_shape == 1 ? 5 * H / 8 : H / 8;
        const float right = m_shape == 2 ? W - 5 * H / 8 : W - H / 8;
        // The wider line is held to the right margin, and the other gets no right limit.
        const bool contentWider = CompareDrawTextLength(map, m_content, m_date);
        bands.push_back({&m_content, {left, k * H / 8, contentWider ? right : kUnbounded, 7 * H / 8}, true});
        bands.push_back({&m_date, {left, H / 8, contentWider ? kUnbounded : right, k * H / 8}, false});
    } else if (!m_content.empty() || !m_date.empty()) {
        const float left = m_shape == 1 ? 2 * H / 3 : H / 6;
        const float right = m_shape == 2 ? W - 2 * H / 3 : W - H / 6;
        const bool content = !m_content.empty();
        bands.push_back({content ? &m_content : &m_date, {left, H / 6, right, 5 * H / 6}, content});
    }
    out << "/Tx BMC\n/GS gs\n";
    bool wrote = false;
    for (const Band& band : bands) {
        // The rectangle is divided by the same s that the cm operator applies, so the text lands
        // back in its band: a band 40 high and a measured height of 5 give s = 8 and a layout 5
        // high.
        const float s = (band.box.y1 - band.box.y0) / CalculateHeight(*band.text, map, 0);
        VTQPDFAPTextFX layout;
        layout.SetFontMap(&map);
        layout.SetMultiLine(false);
        layout.SetAlignment(0);
        layout.SetTextRect({band.box.x0 / s, band.box.y0 / s, band.box.x1 / s, band.box.y1 / s});
        // The content keeps the fixed size that s was computed for, while the date is sized to fit
        // its rectangle.
        if (band.content) {
            layout.SetAutoFontSize(false);
            layout.SetFontSize(4);
        } else {
            layout.SetAutoFontSize(true);
        }
        layout.Initialize();
        layout.SetText(wide(*band.text));
        const std::string ops = vtq::ap::textOperators(layout, {0, 0});
        if (ops.empty())
            continue;
        wrote = true;
        out << "q\n" << s << " 0 0 " << s << " 0 0 cm\n"
            << m_frame[0] << " " << m_frame[1] << " " << m_frame[2] << " rg\n"
            << "BT\n" << ops << (band.content ? "ET Q\n" : "ET\nQ\n");
    }
    if (!wrote)
        out << "q\n" << "Q\n";
    out << "EMC\n";
}

bool VTQPDFAPTextStampFX::GenerateApStream(pdf_document* doc, pdf_obj* annot, float opacity, int rotation,
                                           int upsideDown)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = ctx ? vtq::ap::lookupAppearance(doc, annot) : nullptr;
    if (!stream)
        return false;
    pdf_obj* resources = vtq::ap::resourcesOf(doc, stream);
    VTQRS_FontMap map(doc, resources);
    // The default font has to be set before CalculateRate, which measures with this map.
    map.SetDefaultFont(m_fontName);
    const float rate = CalculateRate(map);
    if (rate < 0)
        return false;
    GetCenterBBox(rate);
    const float W = m_box.x1, H = m_box.y1;
    vtq::ap::setBBox(stream, m_box);
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));
    float start[3], end[3];
    GetGradientColor(start[0], start[1], start[2], end[0], end[1], end[2]);
    if (!guarded(ctx, [&] {
            pdf_obj* states = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
            // Existing graphics states are kept; only the three named below are written.
            if (!pdf_is_dict(ctx, states))
                states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 3);
            const struct {
                const char* name;
                const char* blend;
                // The prologue selects GS0 for the frame and its fill, and the text selects GS, so
                // the background is fainter than the letters: an opacity of 0.5 gives about 0.425
                // behind them.
                float alpha;
            } made[] = {{"GS", "Normal", opacity}, {"GS0", "Normal", opacity * 0.849991f}, {"GS1", "Compatible", opacity}};
            for (const auto& m : made) {
                pdf_obj* gs = pdf_dict_gets(ctx, states, m.name);
                if (!pdf_is_dict(ctx, gs))
                    gs = pdf_dict_puts_dict(ctx, states, m.name, 5);
                pdf_dict_puts_drop(ctx, gs, "AIS", PDF_FALSE);
                pdf_dict_put_drop(ctx, gs, PDF_NAME(BM), pdf_new_name(ctx, m.blend));
                pdf_dict_put_real(ctx, gs, PDF_NAME(CA), m.alpha);
                pdf_dict_put(ctx, gs, PDF_NAME(Type), PDF_NAME(ExtGState));
                pdf_dict_put_real(ctx, gs, PDF_NAME(ca), m.alpha);
            }
            vtq::stamps::putGradientPattern(ctx, doc, resources, W, H, start, end);
        }))
        return false;
    VTQAPContent out;
    out << vtq::stamps::kPrologueWithState << "1 0 0 1 0 0 cm\n";
    DrawFrame(out);
    DrawText(out, map, upsideDown);
    return vtq::ap::storeContent(doc, stream, out.str());
}

// Needs the same setters as GenerateApStream, including the rectangle. It leaves the content alone
// but does write the stream's matrix, even when there turns out to be no text. The box is filled
// in only on success.
bool VTQPDFAPTextStampFX::CalculateDefaultBBox(pdf_document* doc, pdf_obj* annot, _VTQ_RECT* box, int rotation)
{
    fz_context* ctx = vtq::ctx();
    if (!box || !ctx)
        return false;
    pdf_obj* stream = vtq::ap::lookupAppearance(doc, annot);
    if (!stream)
        return false;
    pdf_obj* resources = nullptr;
    guarded(ctx, [&] {
        pdf_obj* r = pdf_dict_get(ctx, stream, PDF_NAME(Resources));
        // Resources are looked up, not created, so the map may be given null here.
        resources = pdf_is_dict(ctx, r) ? r : nullptr;
    });
    VTQRS_FontMap map(doc, resources);
    map.SetDefaultFont(m_fontName);
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));
    const float rate = CalculateRate(map);
    if (rate < 0)
        return false;
    GetCenterBBox(rate);
    *box = {0, 0, m_box.x1 - m_box.x0, m_box.y1 - m_box.y0};
    return true;
}
