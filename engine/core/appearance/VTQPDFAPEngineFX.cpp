// The appearance engine: construction, the shared lookup, rotation and stamp opacity steps, and
// the operations whose writers live with other kinds.

#include "core/appearance/VTQPDFAPEngineFX.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQPDFDocument.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstring>

using vtq::guarded;

namespace {

// The box of the first image the appearance draws, in the form's space (its /Matrix undone).
bool firstImageBox(fz_context* ctx, pdf_document* doc, pdf_obj* stream, fz_rect& box)
{
    VTQPageObjectList objects;
    // MuPDF reports errors with longjmp, so a local that is set inside the guarded block and read
    // after it has to be volatile to keep its value.
    pdf_obj* volatile holder = nullptr;
    const bool read = guarded(ctx, [&] {
        // The form is dressed up as a page, with the stream as /Contents beside its own
        // /Resources, so that the page object builder can read it.
        holder = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put(ctx, holder, PDF_NAME(Contents), stream);
        if (pdf_obj* resources = pdf_dict_get(ctx, stream, PDF_NAME(Resources)))
            pdf_dict_put(ctx, holder, PDF_NAME(Resources), resources);
    });
    if (read)
        VTQBuildPageObjects(ctx, doc, holder, objects);
    pdf_drop_obj(ctx, holder);
    for (const auto& object : objects) {
        if (!object || object->type() != VTQPageObjectImage)
            continue;
        // fz_concat applies its left matrix first: the image's unit square goes through the
        // object's matrix, then back through the form's.
        const fz_matrix m = fz_concat(object->matrix, fz_invert_matrix(vtq::ap::matrixOf(stream)));
        // The image's own square as it lies: a picture placed at a quarter turn has a = d = 0,
        // and reading the box off those two alone would leave it no area.
        box = fz_transform_rect(fz_unit_rect, m);
        return true;
    }
    return false;
}

}  // namespace

// Holds its own reference to the dictionary until the destructor drops it. m_entries is built from
// m_dict, so m_dict must stay declared before it. Without a context m_dict is null, which the
// operations here test for.
VTQPDFAPEngineFX::VTQPDFAPEngineFX(pdf_document* document, pdf_obj* dict,
                                   const std::shared_ptr<VTQPDFDictEngine>& dictEngine)
    : m_doc(document), m_dict(vtq::ctx() ? pdf_keep_obj(vtq::ctx(), dict) : nullptr),
      m_entries(document, m_dict, dictEngine)
{
}

VTQPDFAPEngineFX::~VTQPDFAPEngineFX()
{
    if (fz_context* ctx = vtq::ctx())
        pdf_drop_obj(ctx, m_dict);
}

pdf_obj* VTQPDFAPEngineFX::CreateAPStream()
{
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    fz_context* ctx = vtq::ctx();
    // The result of marking is not looked at: the stream is returned even if marking failed.
    if (stream && ctx)
        guarded(ctx, [&] { pdf_dirty_obj(ctx, stream); });
    return stream;
}

bool VTQPDFAPEngineFX::CreateAPForm(const VTQPDFAnnotation* annotation)
{
    if (!annotation || !annotation->HasContext() || !annotation->GetDocument())
        return false;
    return vtq::ap::lookupAppearance(annotation->GetDocument()->GetDocument(), annotation->GetDict()) != nullptr;
}

int VTQPDFAPEngineFX::RotateAPStream()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    // This angle is in degrees, unlike the quarter turns passed to the other operations.
    const int rotation = m_entries.GetRotation();
    _VTQ_RECT rect;
    if (!m_entries.GetNotRotationRect(rect))
        return 0;
    // At angle 0 other kinds need no matrix, but a stamp goes on: its matrix becomes the identity
    // and so replaces an earlier turn.
    if (rotation == 0 && m_entries.GetNameOrString("Subtype") != "Stamp")
        return 0;
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    const float angle = float(rotation / 180.0 * M_PI);
    double cx = (rect.left + rect.right) / 2.0, cy = (rect.bottom + rect.top) / 2.0;
    if (m_entries.GetStampType() == 2) {
        // An image stamp's box becomes its first image, and it turns about that image's middle.
        fz_rect box;
        // An image stamp without an image keeps its box and matrix, and the call still answers 1.
        if (!firstImageBox(ctx, m_doc, stream, box))
            return 1;
        vtq::ap::setBBox(stream, box);
        cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    using vtq::ap::round6;
    // This turns about (cx, cy), which stays where it is. For 90 degrees about (100, 50) the
    // matrix is 0 1 -1 0 150 -50, and it sends (100, 50) to itself.
    const fz_matrix m = {float(round6(c)),  float(round6(s)), float(round6(-s)), float(round6(c)),
                         float(round6(cx - cx * c + cy * s)), float(round6(cy - cx * s - cy * c))};
    vtq::ap::setMatrix(stream, m);
    return 1;
}

int VTQPDFAPEngineFX::SetAlphaAPStream()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || m_entries.GetNameOrString("Subtype") != "Stamp")
        return 0;
    volatile int result = 0;
    float alpha = 1.0f;
    // An annotation that gives no opacity leaves alpha at 1, so the stamp is set to opaque.
    m_entries.GetTransparency(&alpha);
    pdf_obj* n = vtq::ap::ownAppearance(m_doc, m_dict);
    if (!n)
        return 0;
    guarded(ctx, [&] {
        pdf_obj* ext = pdf_dict_getp(ctx, n, "Resources/ExtGState");
        if (!pdf_is_dict(ctx, ext))
            return;
        for (int i = 0; i < pdf_dict_len(ctx, ext); ++i) {
            pdf_obj* state = pdf_dict_get_val(ctx, ext, i);
            if (!pdf_is_dict(ctx, state))
                return;
            // /CA governs strokes and /ca fills and images, so both are needed for the stamp to
            // fade as a whole.
            pdf_dict_put_real(ctx, state, PDF_NAME(CA), alpha);
            pdf_dict_put_real(ctx, state, PDF_NAME(ca), alpha);
        }
        result = 1;
    });
    return result;
}
