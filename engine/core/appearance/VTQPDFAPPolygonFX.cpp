// The polygon appearance: the closed outline, straight or cloudy, and an area measurement's text.

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQAPText.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQPDFCloudyBorder.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPolygonKind = 7;
}

int VTQPDFAPEngineFX::UpdatePolygonAP(int rotation)
{
    _VTQ_RECT rect;
    if (!m_dict || !m_entries.GetRect(&rect))
        return 0;
    m_entries.GetNotRotationRect(rect);
    VTQBorderStyle border;
    m_entries.GetBorderStyle(border);
    std::vector<_VTQ_POINT> vertices;
    if (!m_entries.GetVertices(vertices) || vertices.size() < 3)
        return 0;
    float stroke[3], fill[3];
    if (!m_entries.GetRGBColor(&stroke[0], &stroke[1], &stroke[2]))
        return 0;
    const bool hasFill = m_entries.GetFilledRGBColor(&fill[0], &fill[1], &fill[2]) != 0;
    float strokeOpacity = 1;
    m_entries.GetTransparency(&strokeOpacity);
    // A missing fill opacity takes the stroke opacity, as other readers show such a fill.
    float fillOpacity = strokeOpacity;
    m_entries.GetFilledTransparency(&fillOpacity);
    VTQBorderEffect effect;
    m_entries.GetBorderEffect(effect);
    const vtq::ap::LabelFont font = vtq::ap::labelFont(m_entries);
    const int types = m_entries.GetInteger("MeasurementTypes", 0);
    float textOpacity = 1;
    m_entries.GetPolygonTextTransparency(&textOpacity);

    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    pdf_obj* resources = stream ? vtq::ap::resourcesOf(m_doc, stream) : nullptr;
    if (!resources)
        return 0;
    auto map = vtq::ap::labelFontMap(m_doc, resources, font);
    VTQPDFAPTextFX layout;
    const std::string contents = m_entries.GetContents();
    vtq::ap::layOut(layout, map.get(), float(font.size), contents);
    const fz_rect content = layout.GetContentRect();
    const float tw = content.x1 - content.x0, th = content.y1 - content.y0;
    const float W = rect.right - rect.left, H = rect.top - rect.bottom;
    fz_rect text;
    text.x0 = rect.left + (W - tw) * 0.5f;
    text.y0 = rect.bottom + (H - th) * 0.5f;
    text.x1 = text.x0 + tw;
    text.y1 = text.y0 + th;
    static const float turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const float c = rotation >= 0 && rotation <= 3 ? turns[rotation][0] : 0;
    const float s = rotation >= 0 && rotation <= 3 ? turns[rotation][1] : 0;
    const float cx = (text.x0 + text.x1) / 2, cy = (text.y0 + text.y1) / 2;
    const fz_matrix tm = {c, s, -s, c, s * cy - c * cx + cx, -s * cx - c * cy + cy};
    const float half = tw / 2;
    const std::string generated = vtq::ap::textIn(layout, {text.x0 + half, text.y0, text.x1 + half, text.y1});
    const fz_rect textPage = vtq::ap::transformRect(text, tm);

    using vtq::ap::clamp01;
    vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, clamp01(strokeOpacity), true, clamp01(fillOpacity));
    // The content names the graphics state "GS": it is defined, empty, so that the name resolves.
    vtq::ap::ensureEmptyState(m_doc, stream, "GS");
    const float w = border.width;
    VTQAPContent out;
    out << "q\n" << " 0 g /GS gs " << stroke[0] << " " << stroke[1] << " " << stroke[2] << " RG\n";
    if (hasFill)
        out << fill[0] << " " << fill[1] << " " << fill[2] << " rg\n";
    out << w << " w\n";
    if (border.style == VTQ_BORDER_DASHED && border.dashes.size() >= 2 && border.dashes.size() % 2 == 0) {
        out.dash(border.dashes);
    }
    out << "/FXE1 gs\n";
    const bool cloudy = effect.style != 'S' && effect.intensity != 0;
    float margin = 0;
    if (cloudy) {
        const _VTQ_POINT first = vertices.front(), last = vertices.back();
        if (int(first.x) != int(last.x) || int(first.y) != int(last.y))
            vertices.push_back(first);
        VTQPDFCloudyBorder(effect, rect, vertices, w, kPolygonKind).GetResultStream(out);
        margin = float(effect.intensity * 10);
    } else {
        for (size_t i = 0; i < vertices.size(); ++i)
            out.point(vertices[i].x, vertices[i].y) << (i == 0 ? " m " : " l ");
    }
    out << (hasFill ? "b \n" : cloudy ? "S \n" : "s \n") << "Q\n";
    out.matrix(tm);
    const bool withText = types != 0 && !contents.empty();
    if (withText) {
        vtq::ap::setOpacityState(m_doc, stream, "FXE2", true, clamp01(textOpacity), true, clamp01(textOpacity));
        vtq::ap::textBlock(out, generated, font, "FXE2");
    }
    if (!vtq::ap::storeContent(m_doc, stream, out.str()))
        return 0;
    float minX = float(int(vertices[0].x)), maxX = minX, minY = float(int(vertices[0].y)), maxY = minY;
    for (const auto& p : vertices) {
        minX = std::min(minX, float(int(p.x))), maxX = std::max(maxX, float(int(p.x)));
        minY = std::min(minY, float(int(p.y))), maxY = std::max(maxY, float(int(p.y)));
    }
    const float grow = w + margin;
    fz_rect bounds = {minX - grow, minY - grow, maxX + grow, maxY + grow};
    if (withText && !generated.empty())
        bounds = {std::min(bounds.x0, textPage.x0), std::min(bounds.y0, textPage.y0), std::max(bounds.x1, textPage.x1),
                  std::max(bounds.y1, textPage.y1)};
    const _VTQ_RECT newRect = {bounds.x0, bounds.y0, bounds.x1, bounds.y1};
    m_entries.SetRect(&newRect);
    vtq::ap::setBBox(stream, bounds);
    return 1;
}
