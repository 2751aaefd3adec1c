// Refreshing an annotation's appearance through the appearance engine, and the edits on its
// stored appearance.

#include "core/annots/VTQPDFAnnotation.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidget.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>

using vtq::guarded;

int VTQPDFAnnotation::UpdateAp(int rotation)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !m_document || !m_document->GetDocument())
        return 0;
    // Widgets on a page are drawn by the form layer (formatted values, combs, the background at
    // the fill opacity, turned by /MK /R in quarter turns); a text or choice widget that it cannot
    // draw (no default appearance anywhere) gets the plain drawing below.
    if (auto* widget = dynamic_cast<VTQPDFWidget*>(this); widget && HasContext()) {
        const vtq_widget_type kind = widget->GetWidgetType();
        if (kind != VTQ_WIDGET_UNKNOWN) {
            const int turns = GetAnnotationRotation() / 90;
            const int written = widget->UpdateFormCustomAp(1, turns >= 1 && turns <= 3 ? turns : 0, nullptr, nullptr);
            if (written || (kind != VTQ_WIDGET_TEXTFIELD && kind != VTQ_WIDGET_COMBOBOX && kind != VTQ_WIDGET_LISTBOX))
                return written;
        }
    }
    if (m_type == VTQ_ANNOTATION_WIDGET)
        return updateTextAp();
    VTQPDFAPEngineFX engine(m_document->GetDocument(), m_dict, m_engine);
    // The kinds drawn in the annotation's own box first get that box on their stored appearance.
    auto alignBox = [&] {
        pdf_obj* n = vtq::ap::ownAppearance(m_document->GetDocument(), m_dict);
        guarded(ctx, [&] {
            pdf_obj* rect = pdf_dict_get(ctx, m_dict, PDF_NAME(Rect));
            if (pdf_is_stream(ctx, n) && pdf_array_len(ctx, rect) == 4)
                pdf_dict_put_drop(ctx, n, PDF_NAME(BBox), pdf_copy_array(ctx, rect));
        });
    };
    switch (m_type) {
    case VTQ_ANNOTATION_TEXT:
        alignBox();
        return engine.UpdateNoteAP(rotation);
    case VTQ_ANNOTATION_LINK:
        return engine.UpdateLinkAP();
    case VTQ_ANNOTATION_LINE:
        alignBox();
        return engine.UpdateLineAP(rotation);
    case VTQ_ANNOTATION_SQUARE:
        alignBox();
        return engine.UpdateSquareAP();
    case VTQ_ANNOTATION_CIRCLE:
        alignBox();
        return engine.UpdateEllipseAP(rotation);
    case VTQ_ANNOTATION_POLYGON:
        alignBox();
        return engine.UpdatePolygonAP(rotation);
    case VTQ_ANNOTATION_POLYLINE:
        alignBox();
        return engine.UpdatePolyLineAP(rotation);
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_SQUIGGLY:
    case VTQ_ANNOTATION_STRIKEOUT:
        return engine.UpdateMarkupAP(m_type);
    case VTQ_ANNOTATION_INK:
        alignBox();
        return engine.UpdateInkListAP();
    case VTQ_ANNOTATION_FREETEXT:
        alignBox();
        return engine.UpdateFreetextAPWithRichText(rotation);
    case VTQ_ANNOTATION_STAMP:
        if (!m_imagePath.empty())
            alignBox();
        return engine.UpdateStampAP(m_imagePath.empty() ? nullptr : m_imagePath.c_str(),
                                    static_cast<VTQScaleType>(m_imageScaleType), rotation, m_upsideDown);
    case VTQ_ANNOTATION_SOUND:
        alignBox();
        return engine.UpdateImageAP(m_imagePath.empty() ? nullptr : m_imagePath.c_str(), nullptr,
                                    static_cast<VTQScaleType>(1), rotation);
    case VTQ_ANNOTATION_REDACT:
        return UpdateRedactionAp(rotation);
    default:
        return 0;
    }
}

int VTQPDFAnnotation::UpdateAPWithInk(std::vector<std::vector<_VTQ_POINT>> paths, float width, float* rgb,
                                      float opacity)
{
    if (!m_dict || !m_document || !m_document->GetDocument())
        return 0;
    return VTQPDFAPEngineFX(m_document->GetDocument(), m_dict, m_engine)
        .UpdateInkAP(std::move(paths), width, rgb, opacity);
}

int VTQPDFAnnotation::UpdateAPWithSquare(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                                         float fillOpacity)
{
    if (!m_dict || !m_document || !m_document->GetDocument())
        return 0;
    return VTQPDFAPEngineFX(m_document->GetDocument(), m_dict, m_engine)
        .UpdateSquareAP(rect, width, stroke, strokeOpacity, fill, fillOpacity);
}

int VTQPDFAnnotation::UpdateAPWithEllipse(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity,
                                          float* fill, float fillOpacity)
{
    if (!m_dict || !m_document || !m_document->GetDocument())
        return 0;
    return VTQPDFAPEngineFX(m_document->GetDocument(), m_dict, m_engine)
        .UpdateEllipseAP(rect, width, stroke, strokeOpacity, fill, fillOpacity);
}

int VTQPDFAnnotation::UpdateAPWithBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, int rotation)
{
    if (!m_dict || !m_document || !m_document->GetDocument())
        return 0;
    if (m_type == VTQ_ANNOTATION_STAMP && m_engine)
        m_engine->SetImageStamp();
    return VTQPDFAPEngineFX(m_document->GetDocument(), m_dict, m_engine)
        .UpdateImageAPWithBitmap(image, mask, static_cast<VTQScaleType>(1), rotation);
}

int VTQPDFAnnotation::UpdateAPWithImage(const char* path, const char* maskPath, int rotation)
{
    if (!m_dict || !m_document || !m_document->GetDocument())
        return 0;
    if (m_type == VTQ_ANNOTATION_STAMP && m_engine)
        m_engine->SetImageStamp();
    return VTQPDFAPEngineFX(m_document->GetDocument(), m_dict, m_engine)
        .UpdateImageAP(path, maskPath, static_cast<VTQScaleType>(1), rotation);
}

int VTQPDFAnnotation::HasAp() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int has = 0;
    guarded(ctx, [&] { has = pdf_is_stream(ctx, pdf_dict_getp(ctx, m_dict, "AP/N")) ? 1 : 0; });
    return has;
}

int VTQPDFAnnotation::RemoveAp()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    guarded(ctx, [&] { pdf_dict_del(ctx, m_dict, PDF_NAME(AP)); });
    return 1;
}

int VTQPDFAnnotation::GetAPRotation() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    fz_matrix m = fz_identity;
    volatile bool found = false;
    guarded(ctx, [&] {
        pdf_obj* n = pdf_dict_getp(ctx, m_dict, "AP/N");
        if (!pdf_is_stream(ctx, n))
            return;
        found = true;
        m = pdf_dict_get_matrix(ctx, n, PDF_NAME(Matrix));
    });
    if (!found)
        return 0;
    // The angle of the matrix with its scale divided out: a scaled quarter turn reads as its turn.
    const double scale = std::hypot(m.a, m.b);
    if (!(scale > 1e-9))
        return 0;
    long degrees = std::lround(std::atan2(m.b / scale, m.a / scale) * 180.0 / M_PI);
    degrees = ((degrees % 360) + 360) % 360;
    return degrees % 90 == 0 ? int(degrees / 90) : 0;
}

int VTQPDFAnnotation::RemoveBBox(float dx, float dy)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 1;
    guarded(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, m_dict, PDF_NAME(AP));
        pdf_obj* keys[] = {PDF_NAME(N), PDF_NAME(R), PDF_NAME(D)};
        for (pdf_obj* key : keys) {
            pdf_obj* stream = pdf_dict_get(ctx, ap, key);
            pdf_obj* box = pdf_is_stream(ctx, stream) ? pdf_dict_get(ctx, stream, PDF_NAME(BBox)) : nullptr;
            if (pdf_array_len(ctx, box) != 4)
                continue;
            const float v[4] = {pdf_array_get_real(ctx, box, 0) + dx, pdf_array_get_real(ctx, box, 1) + dy,
                                pdf_array_get_real(ctx, box, 2) + dx, pdf_array_get_real(ctx, box, 3) + dy};
            pdf_obj* moved = pdf_dict_put_array(ctx, stream, PDF_NAME(BBox), 4);
            for (float value : v)
                pdf_array_push_real(ctx, moved, value);
        }
    });
    return 1;
}
