/*
 * Measures the area and perimeter of a Polygon or Circle annotation from its current geometry,
 * scaled by the factor that the base class read. The constructor picks the subtype and caption,
 * and UpdateAnnotMeasure writes them back and has writeMeasure call GetMeasurementResults for the
 * text. Other subtypes measure 0 and are not written.
 */
#include "core/measures/VTQPDFAreaMeasure.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQAPEntries.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>

VTQPDFAreaMeasure::VTQPDFAreaMeasure(VTQPDFAnnotation* annotation) : VTQPDFRuler(annotation)
{
    if (!dict())
        return;
    m_areaSubtype = subtypeOfAnnotation();
    m_info.captionType = captionTypeOr(VTQ_CAPTION_AREA);
}

bool VTQPDFAreaMeasure::UpdateAnnotMeasure()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict() || (m_areaSubtype != "Polygon" && m_areaSubtype != "Circle"))
        return false;
    setName("IT", m_areaSubtype == "Polygon" ? "PolygonDimension" : "EllipseDimension");
    vtq::guarded(ctx, [&] {
        pdf_dict_puts_drop(ctx, dict(), "MeasurementTypes", pdf_new_int(ctx, m_info.captionType));
    });
    // Called directly because UpdateMeasure passes false, which would leave out the "sq " unit of
    // the area format.
    writeMeasure(true);
    return true;
}

double VTQPDFAreaMeasure::GetMeasurementResults(VTQ_Caption_TYPE type)
{
    const float factor = float(m_info.factor);
    if (m_areaSubtype == "Polygon") {
        // The vertices are whole pairs of numbers; a trailing single number is left out.
        std::vector<_VTQ_POINT> v;
        VTQAPEntries(nullptr, dict(), m_annotation->GetDictEngine()).GetVertices(v);
        const size_t n = v.size();
        if (type == VTQ_CAPTION_AREA) {
            if (n < 3)
                return 0;
            // Shoelace sum over the closed outline. The square (0,0), (2,0), (2,2), (0,2) adds 0,
            // 0, 4 and 4, and half of 8 is the area 4.
            double sum = 0;
            for (size_t k = 0; k < n; ++k) {
                const _VTQ_POINT& before = v[(k + n - 1) % n];
                const _VTQ_POINT& after = v[(k + 1) % n];
                sum += float((before.x - after.x) * v[k].y);
            }
            // The sum's sign depends on the drawing direction, so it is removed. The factor
            // applies once for each dimension.
            return std::fabs(sum) / 2 * factor * factor;
        }
        if (type == VTQ_CAPTION_LENGTH) {
            if (n < 2)
                return 0;
            double length = 0;
            for (size_t k = 0; k < n; ++k) {
                const _VTQ_POINT& a = v[k];
                // The modulo adds the side from the last vertex back to the first.
                const _VTQ_POINT& b = v[(k + 1) % n];
                length += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
            }
            return length * factor;
        }
        return 0;
    }
    if (m_areaSubtype == "Circle") {
        _VTQ_RECT r;
        if (!m_annotation->GetRect(&r))
            return 0;
        const double w = double(r.right) - r.left, h = double(r.top) - r.bottom;
        const double a = std::max(w, h) / 2, b = std::min(w, h) / 2;
        if (type == VTQ_CAPTION_AREA)
            return M_PI * a * b * factor * factor;
        // An approximation that is exact for a circle, where a equals b. A 10 by 6 ellipse has a =
        // 5 and b = 3, giving 8 + 18.85 = 26.85.
        if (type == VTQ_CAPTION_LENGTH)
            return (4 * (a - b) + 2 * M_PI * b) * factor;
    }
    return 0;
}
