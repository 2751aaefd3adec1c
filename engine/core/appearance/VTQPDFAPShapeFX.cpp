// Square and circle appearances, from the annotation's entries or from explicit values.

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQAPText.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQPDFCloudyBorder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCircleControl = 0.275957512247;
// Annotation kinds the cloudy outline is built for.
constexpr int kCircleKind = 6, kPolygonKind = 7;

// The entries a shape is drawn from, with the defaults of a failed read. A missing fill opacity
// takes the stroke opacity (itself 1 when missing), as other readers show such a fill.
struct ShapeValues {
    _VTQ_RECT rect;
    float stroke[3] = {0, 0, 0};
    float strokeOpacity = 1;
    float fill[3] = {-1, -1, -1};
    float fillOpacity = 1;
    VTQBorderStyle border;
    VTQBorderEffect effect;
    bool cloudy() const { return effect.style == 'C' && effect.intensity != 0; }
};

bool readShape(const VTQAPEntries& entries, ShapeValues& v)
{
    if (!entries.GetRect(&v.rect))
        return false;
    entries.GetNotRotationRect(v.rect);
    entries.GetRGBColor(&v.stroke[0], &v.stroke[1], &v.stroke[2]);
    entries.GetTransparency(&v.strokeOpacity);
    if (!entries.GetFilledRGBColor(&v.fill[0], &v.fill[1], &v.fill[2]))
        v.fill[0] = v.fill[1] = v.fill[2] = -1;
    v.fillOpacity = v.strokeOpacity;
    entries.GetFilledTransparency(&v.fillOpacity);
    entries.GetBorderStyle(v.border);
    entries.GetBorderEffect(v.effect);
    return true;
}

// Lines 1 to 5 of the frame: save, fill colour, stroke colour and width, dash, opacity state.
void frameStart(VTQAPContent& out, const ShapeValues& v)
{
    const float w = v.border.width;
    out << "q\n";
    if (vtq::ap::isValidRGB(v.fill))
        out << v.fill[0] << " " << v.fill[1] << " " << v.fill[2] << " rg\n";
    if (w > 0.001f)
        out << v.stroke[0] << " " << v.stroke[1] << " " << v.stroke[2] << " RG " << w << " w\n";
    if (v.border.style == VTQ_BORDER_DASHED && !v.border.dashes.empty())
        out.dash(v.border.dashes);
    out << "/FXE1 gs\n";
}

void ellipsePath(VTQAPContent& out, float x1, float y1, float x2, float y2)
{
    const float kx = float(double(x2 - x1) * kCircleControl), ky = float(double(y2 - y1) * kCircleControl);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    out << x1 << " " << cy << " m\n";
    out << x1 << " " << cy + ky << " " << cx - kx << " " << y2 << " " << cx << " " << y2 << " c\n";
    out << cx + kx << " " << y2 << " " << x2 << " " << cy + ky << " " << x2 << " " << cy << " c\n";
    out << x2 << " " << cy - ky << " " << cx + kx << " " << y1 << " " << cx << " " << y1 << " c\n";
    out << cx - kx << " " << y1 << " " << x1 << " " << cy - ky << " " << x1 << " " << cy << " c\n";
}

// Reads the shape's entries, finds its appearance and gives it the opacity state; null when the
// appearance cannot be had.
pdf_obj* startShape(pdf_document* doc, pdf_obj* dict, const VTQAPEntries& entries, ShapeValues& v)
{
    if (!dict || !readShape(entries, v))
        return nullptr;
    pdf_obj* stream = vtq::ap::lookupAppearance(doc, dict);
    if (stream)
        vtq::ap::setOpacityState(doc, stream, "FXE1", true, vtq::ap::clamp01(v.strokeOpacity), true,
                                 vtq::ap::clamp01(v.fillOpacity));
    return stream;
}

}  // namespace

int VTQPDFAPEngineFX::UpdateSquareAP()
{
    ShapeValues v;
    pdf_obj* stream = startShape(m_doc, m_dict, m_entries, v);
    if (!stream)
        return 0;
    const float w = v.border.width;
    const float x1 = v.rect.left, y1 = v.rect.bottom, x2 = v.rect.right, y2 = v.rect.top;
    VTQAPContent out;
    frameStart(out, v);
    out << "1 0 0 1 0 0 cm\n";
    float margin = 0;
    if (v.cloudy()) {
        const std::vector<_VTQ_POINT> ring = {
            {x1 + w / 2, y1 + w / 2}, {x2 - w / 2, y1 + w / 2}, {x2 - w / 2, y2 - w / 2},
            {x1 + w / 2, y2 - w / 2}, {x1 + w / 2, y1 + w / 2}};
        VTQPDFCloudyBorder(v.effect, v.rect, ring, w, kPolygonKind).GetResultStream(out);
        margin = 5.0f * v.effect.intensity;
    } else {
        out << x1 + w / 2 << " " << y1 + w / 2 << " " << x2 - x1 - w << " " << y2 - y1 - w << " re\n";
    }
    out << (vtq::ap::isValidRGB(v.fill) ? "B\n" : "S\n") << "Q";
    vtq::ap::setBBox(stream, {x1 - w - margin, y1 - w - margin, x2 + w + margin, y2 + w + margin});
    RotateAPStream();
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}

int VTQPDFAPEngineFX::UpdateEllipseAP(int rotation)
{
    ShapeValues v;
    pdf_obj* stream = startShape(m_doc, m_dict, m_entries, v);
    if (!stream)
        return 0;
    const float fillOpacity = vtq::ap::clamp01(v.fillOpacity);
    const float w = v.border.width;
    const float x1 = v.rect.left + w / 2, y1 = v.rect.bottom + w / 2;
    const float x2 = v.rect.right - w / 2, y2 = v.rect.top - w / 2;
    const vtq::ap::LabelFont font = vtq::ap::labelFont(m_entries);
    auto map = vtq::ap::labelFontMap(m_doc, vtq::ap::resourcesOf(m_doc, stream), font);

    VTQAPContent out;
    frameStart(out, v);
    VTQAPContent overlay = out;
    out << "1 0 0 1 0 0 cm\n";
    float margin = 0;
    if (v.cloudy()) {
        VTQPDFCloudyBorder(v.effect, {x1, y1, x2, y2}, {}, w, kCircleKind).GetResultStream(out);
        margin = 10.0f * v.effect.intensity;
    } else {
        ellipsePath(out, x1, y1, x2, y2);
    }
    out << (vtq::ap::isValidRGB(v.fill) && fillOpacity != 0 ? "B\n" : "S\n");

    fz_rect box = {x1 - w - margin, y1 - w - margin, x2 + w + margin, y2 + w + margin};
    const bool measured = m_entries.GetDictEntry("Measure") != nullptr;
    if (measured) {
        VTQPDFAPTextFX layout;
        vtq::ap::layOut(layout, map.get(), float(font.size), m_entries.GetContents());
        const fz_rect content = layout.GetContentRect();
        const float tw = content.x1 - content.x0, th = content.y1 - content.y0;
        const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        fz_rect text = {cx - tw / 2, cy - th / 2, cx + tw / 2, cy + th / 2};
        static const float turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const float c = rotation >= 0 && rotation <= 3 ? turns[rotation][0] : 0;
        const float s = rotation >= 0 && rotation <= 3 ? turns[rotation][1] : 0;
        const fz_matrix m = {c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c};
        const int types = m_entries.GetInteger("MeasurementTypes", 0);
        VTQAPContent line;
        if (types & (4 | 8)) {
            text.y0 = cy + w;
            text.y1 = cy + w + th;
            if (types & 4) {
                text.x0 = float(x1 + (x2 - x1) * 0.75 - tw / 2);
                text.x1 = text.x0 + tw;
                line << cx << " " << cy << " m\n" << cx + (x2 - x1) / 2 << " " << cy << " l\n";
            } else {
                line << cx - (x2 - x1) / 2 << " " << cy << " m\n" << cx + (x2 - x1) / 2 << " " << cy << " l\n";
            }
        }
        const float half = (text.x1 - text.x0) / 2;
        const std::string generated = vtq::ap::textIn(layout, {text.x0 + half, text.y0, text.x1 + half, text.y1});
        overlay.matrix(m);
        overlay << line;
        vtq::ap::textBlock(overlay, generated, font, nullptr);
        overlay << "S\nQ\n";
        box = vtq::ap::unite(box, vtq::ap::transformRect(text, m));
    }
    out << "Q\n";
    if (measured)
        out << overlay;
    vtq::ap::setBBox(stream, box);
    RotateAPStream();
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}

int VTQPDFAPEngineFX::updateShapeAP(bool circle, _VTQ_RECT rect, float width, float* stroke, float strokeOpacity,
                                    float* fill, float fillOpacity)
{
    pdf_obj* stream = CreateAPStream();
    if (!stream)
        return 0;
    _VTQ_RECT current;
    m_entries.GetRect(&current);
    vtq::ap::setBBox(stream, {current.left, current.bottom, current.right, current.top});
    const bool state = vtq::ap::setExplicitOpacity(m_doc, stream, strokeOpacity, fillOpacity);
    VTQAPContent out;
    vtq::ap::shapeStart(out, stroke, fill, width, state);
    const double h = width / 2.0;
    const float x1 = float(rect.left + h), y1 = float(rect.bottom + h);
    const float x2 = float(rect.right - h), y2 = float(rect.top - h);
    if (circle)
        ellipsePath(out, x1, y1, x2, y2);
    else
        out << x1 << " " << y1 << " " << x2 - x1 << " " << y2 - y1 << " re\n";
    if (stroke && fill)
        out << "B\n";
    else if (stroke)
        out << "S\n";
    else if (fill)
        out << "f\n";
    out << "Q";
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}

int VTQPDFAPEngineFX::UpdateSquareAP(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                                     float fillOpacity)
{
    return updateShapeAP(false, rect, width, stroke, strokeOpacity, fill, fillOpacity);
}

int VTQPDFAPEngineFX::UpdateEllipseAP(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                                      float fillOpacity)
{
    return updateShapeAP(true, rect, width, stroke, strokeOpacity, fill, fillOpacity);
}
