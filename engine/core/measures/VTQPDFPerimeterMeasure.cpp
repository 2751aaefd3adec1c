/*
 * Measures a PolyLine annotation by adding up the distances between neighbouring vertices and
 * applying the scale factor. Other subtypes and caption types give 0, and UpdateAnnotMeasure
 * leaves other subtypes unwritten.
 */
#include "core/measures/VTQPDFPerimeterMeasure.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQAPEntries.h"

#include <cmath>

VTQPDFPerimeterMeasure::VTQPDFPerimeterMeasure(VTQPDFAnnotation* annotation) : VTQPDFRuler(annotation)
{
    if (!dict())
        return;
    m_subtype = subtypeOfAnnotation();
    m_info.captionType = captionTypeOr(VTQ_CAPTION_LENGTH);
}

bool VTQPDFPerimeterMeasure::UpdateAnnotMeasure()
{
    if (!dict() || m_subtype != "PolyLine")
        return false;
    setName("IT", "PolyLineDimension");
    UpdateMeasure();
    return true;
}

double VTQPDFPerimeterMeasure::GetMeasurementResults(VTQ_Caption_TYPE type)
{
    if (m_subtype != "PolyLine" || type != VTQ_CAPTION_LENGTH)
        return 0;
    std::vector<_VTQ_POINT> v;
    VTQAPEntries(nullptr, dict(), m_annotation->GetDictEngine()).GetVertices(v);
    double length = 0;
    // The path stays open, with no side from last to first. Testing i + 1 avoids an unsigned
    // underflow when there are no vertices.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        length += std::hypot(double(v[i + 1].x) - v[i].x, double(v[i + 1].y) - v[i].y);
    return length * float(m_info.factor);
}
