/*
 * Measures the length of a Line annotation or the diameter and radius of a Circle, and edits the
 * caption and leader lines of a Line. Measuring reads the annotation's points or rectangle afresh
 * and multiplies by the scale factor. UpdateAnnotMeasure stores the intent and a caption position,
 * then hands over to the base class, which writes the Measure dictionary and the text. The setters
 * write straight into the annotation dictionary.
 */
#include "core/measures/VTQPDFDistanceMeasure.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <cmath>

using vtq::guarded;

// Building a measure only reads: the caption and intent are written by UpdateAnnotMeasure, so
// that looking at a line's measurement leaves the document as it was.
VTQPDFDistanceMeasure::VTQPDFDistanceMeasure(VTQPDFAnnotation* annotation) : VTQPDFRuler(annotation)
{
    if (!dict())
        return;
    m_subtype = subtypeOfAnnotation();
    // Another subtype keeps the default caption type, and UpdateAnnotMeasure then refuses it.
    if (m_subtype == "Line")
        m_info.captionType = captionTypeOr(VTQ_CAPTION_LENGTH);
    else if (m_subtype == "Circle")
        m_info.captionType = captionTypeOr(VTQ_CAPTION_DIAMETER);
}

bool VTQPDFDistanceMeasure::UpdateAnnotMeasure()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict() || (m_subtype != "Line" && m_subtype != "Circle"))
        return false;
    if (isLine()) {
        setName("IT", "LineDimension");
        // MuPDF raises errors by a long jump, and volatile keeps a local changed before such a
        // jump well defined.
        volatile bool hasPosition = false;
        guarded(ctx, [&] { hasPosition = pdf_dict_gets(ctx, dict(), "CP") != nullptr; });
        // A position that is already there stays, so an "Inline" label is not moved to the top by
        // an update.
        if (!hasPosition)
            setCaption("Top");
    } else {
        setName("IT", "EllipseDimension");
    }
    UpdateMeasure();
    return true;
}

double VTQPDFDistanceMeasure::GetMeasurementResults(VTQ_Caption_TYPE type)
{
    const float factor = float(m_info.factor);
    if (isLine() && type == VTQ_CAPTION_LENGTH) {
        _VTQ_POINT start, end;
        if (!m_annotation->GetLinePoint(&start, &end))
            return 0;
        return std::hypot(double(end.x) - start.x, double(end.y) - start.y) * factor;
    }
    if (m_subtype == "Circle" && (type == VTQ_CAPTION_DIAMETER || type == VTQ_CAPTION_RADIUS)) {
        _VTQ_RECT r;
        if (!m_annotation->GetRect(&r))
            return 0;
        // The width alone stands for the diameter. A width of 72 points with factor 0.0352778
        // gives 2.54 as diameter and 1.27 as radius.
        const double width = double(r.right) - r.left;
        return type == VTQ_CAPTION_DIAMETER ? width * factor : width * 0.5 * factor;
    }
    return 0;
}

bool VTQPDFDistanceMeasure::setCaption(const char* position)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict() || !isLine())
        return false;
    // Cap has to be true as well, since GetLablePosition reports 0 without it whatever CP says.
    guarded(ctx, [&] { pdf_dict_puts_drop(ctx, dict(), "Cap", PDF_TRUE); });
    setName("CP", position);
    return true;
}

bool VTQPDFDistanceMeasure::SetLabelTop() { return setCaption("Top"); }

bool VTQPDFDistanceMeasure::SetLabelInside() { return setCaption("Inline"); }

int VTQPDFDistanceMeasure::GetLablePosition()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict() || !isLine())
        return 0;
    volatile int position = 0;
    guarded(ctx, [&] {
        if (!pdf_to_bool(ctx, pdf_dict_gets(ctx, dict(), "Cap")))
            return;
        pdf_obj* cp = pdf_dict_gets(ctx, dict(), "CP");
        const char* name = pdf_is_name(ctx, cp) ? pdf_to_name(ctx, cp) : "";
        position = std::string(name) == "Top" ? 1 : std::string(name) == "Inline" ? 2 : 0;
    });
    return position;
}

bool VTQPDFDistanceMeasure::setNumber(const char* key, float value)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict() || !isLine())
        return false;
    return guarded(ctx, [&] { pdf_dict_puts_drop(ctx, dict(), key, pdf_new_real(ctx, value)); });
}

// A missing entry reads as 0, the same result as for an annotation that is not a line.
float VTQPDFDistanceMeasure::getNumber(const char* key)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict() || !isLine())
        return 0;
    volatile float value = 0;
    guarded(ctx, [&] { value = pdf_to_real(ctx, pdf_dict_gets(ctx, dict(), key)); });
    return value;
}

bool VTQPDFDistanceMeasure::SetLeadLength(float value) { return setNumber("LL", value); }
bool VTQPDFDistanceMeasure::SetLeadOffset(float value) { return setNumber("LLO", value); }
bool VTQPDFDistanceMeasure::SetLeadExtension(float value) { return setNumber("LLE", value); }
float VTQPDFDistanceMeasure::GetLeadLength() { return getNumber("LL"); }
float VTQPDFDistanceMeasure::GetLeadOffset() { return getNumber("LLO"); }
float VTQPDFDistanceMeasure::GetLeadExtension() { return getNumber("LLE"); }

bool VTQPDFDistanceMeasure::ModifyDistance(float length)
{
    fz_context* ctx = vtq::ctx();
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!ctx || !dict() || !isLine() || !(m_info.rulerTranslate > 0) || !(m_info.rulerBase > 0))
        return false;
    // Runs the scale backwards, from real length to paper length to points. With 1 in = 10 ft, a
    // length of 25 becomes 2.5 in and then 2.5 / (1/72) = 180 points.
    const float paper = length / m_info.rulerTranslate * m_info.rulerBase;
    const float points = float(paper / Transform(m_info.rulerBaseUnit));
    _VTQ_POINT start, end;
    if (!m_annotation->GetLinePoint(&start, &end))
        return false;
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float current = std::sqrt(dx * dx + dy * dy);
    if (!(current > 0))
        return false;  // two coinciding points give no direction
    // The start stays fixed and the end moves along the old direction. From (0,0) to (30,40) the
    // current length is 50, so 100 points put the end at (60,80).
    const float x = start.x + points * dx / current, y = start.y + points * dy / current;
    // Replaces just the L array. The Measure dictionary and the contents text are not touched
    // here, so UpdateAnnotMeasure has to follow for the text to show the new length.
    return guarded(ctx, [&] {
        pdf_obj* l = pdf_dict_put_array(ctx, dict(), PDF_NAME(L), 4);
        pdf_array_push_real(ctx, l, start.x);
        pdf_array_push_real(ctx, l, start.y);
        pdf_array_push_real(ctx, l, x);
        pdf_array_push_real(ctx, l, y);
    });
}
