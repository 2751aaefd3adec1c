/*
 * Edits a placed form XObject either through its placement, which carries the content along, or
 * through its BBox, which shows another part of content that stays put. Window edits work in page
 * space: they derive a page rectangle from the current frame, and `setWindow` maps it back through
 * the inverse of the full matrix into the form's own space. Before that, `UpdateBBox` gives the
 * placement its own copy of the form and folds the form matrix into it.
 */
#include "edit/VTQPDFEditFormBlock.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"

VTQFormObject* VTQPDFEditFormBlock::GetFormObject() const
{
    // The type is checked before the downcast, so an object of another kind yields null, which the
    // callers treat as nothing to edit.
    return m_object && m_object->type() == VTQPageObjectForm ? static_cast<VTQFormObject*>(m_object) : nullptr;
}

fz_matrix VTQPDFEditFormBlock::fullMatrix() const
{
    VTQFormObject* form = GetFormObject();
    // The form matrix applies first, then the placement's, taking form space to page space.
    return form ? fz_concat(form->formMatrix, form->matrix) : fz_identity;
}

_VTQ_RECT VTQPDFEditFormBlock::GetRect() const
{
    VTQFormObject* form = GetFormObject();
    fz_context* ctx = vtq::ctx();
    if (!form || !ctx || !form->xobject.get())
        return {};
    fz_rect bbox = fz_empty_rect;
    vtq::guarded(ctx, [&] { bbox = pdf_xobject_bbox(ctx, form->xobject); });
    return VTQEditRectFromFz(fz_transform_rect(bbox, fullMatrix()));
}

bool VTQPDFEditFormBlock::UpdateBBox()
{
    VTQFormObject* form = GetFormObject();
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = m_page ? m_page->GetPDFDocument() : nullptr;
    if (!form || !ctx || !doc || !form->xobject.get() || !m_ownForms)
        return false;
    // Whether another placement draws the form cannot be told: this one works on its own copy.
    m_ownForms->Own(m_page, form);
    const fz_matrix m = form->formMatrix;
    // This exit comes after `Own`, so even a form with nothing to fold has its own copy before its
    // window is written.
    if (fz_is_identity(m))
        return true;
    // Volatile because MuPDF reports errors by longjmp: the pointers set inside the guarded block
    // must still be readable for the drops below, which accept null.
    fz_buffer* volatile content = nullptr;
    fz_buffer* volatile folded = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        const fz_rect bbox = pdf_xobject_bbox(ctx, form->xobject);
        content = pdf_load_stream(ctx, form->xobject);
        folded = fz_new_buffer(ctx, fz_buffer_storage(ctx, content, nullptr) + 64);
        fz_append_printf(ctx, folded, "q %g %g %g %g %g %g cm\n", m.a, m.b, m.c, m.d, m.e, m.f);
        fz_append_buffer(ctx, folded, content);
        // The leading newline keeps Q apart from a last operator that has no whitespace after it.
        fz_append_string(ctx, folded, "\nQ\n");
        pdf_update_stream(ctx, doc, form->xobject, folded, 0);
        // The BBox has to take the same matrix as the content: with a scale of 2, a box of 0 0 10
        // 10 becomes 0 0 20 20 and still covers the same drawing.
        pdf_dict_put_rect(ctx, form->xobject, PDF_NAME(BBox), fz_transform_rect(bbox, m));
        pdf_dict_put_matrix(ctx, form->xobject, PDF_NAME(Matrix), fz_identity);
    });
    fz_drop_buffer(ctx, content);
    fz_drop_buffer(ctx, folded);
    if (!ok)
        return false;
    // The objects inside carry page-space matrices already: only the form's own changes.
    form->formMatrix = fz_identity;
    form->dirty = true;
    return true;
}

bool VTQPDFEditFormBlock::setWindow(const fz_rect& pageRect)
{
    VTQFormObject* form = GetFormObject();
    VTQEditObjectPlace place;
    fz_context* ctx = vtq::ctx();
    if (!form || !ctx || !form->xobject.get() || !prepare(place))
        return false;
    // The window is the form's own dictionary: a form drawn elsewhere is copied first.
    UpdateBBox();
    // Computed after `UpdateBBox`, which may have reset the form matrix. With a placement scaling
    // by 2 and moving by (100, 50), the page rectangle 100 50 300 150 gives the BBox 0 0 100 50.
    const fz_rect bbox = fz_transform_rect(pageRect, fz_invert_matrix(fullMatrix()));
    const bool ok = vtq::guarded(ctx, [&] { pdf_dict_put_rect(ctx, form->xobject, PDF_NAME(BBox), bbox); });
    form->dirty = true;
    return ok;
}

bool VTQPDFEditFormBlock::TranslateForm(float dx, float dy)
{
    if (!GetFormObject())
        return false;
    fz_rect r = frame();
    r = {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
    CutWithRect(VTQEditRectFromFz(r));
    return setWindow(r);
}

bool VTQPDFEditFormBlock::ScaleForm(float sx, float sy, bool cut)
{
    if (!GetFormObject())
        return false;
    const fz_rect p = frame();
    // The lower-left corner is the fixed point: a frame of 10 10 110 60 with factors 2 and 0.5
    // becomes 10 10 210 35.
    const fz_rect r = {p.x0, p.y0, p.x0 + sx * (p.x1 - p.x0), p.y0 + sy * (p.y1 - p.y0)};
    if (cut)
        CutWithRect(VTQEditRectFromFz(r));
    return setWindow(r);
}

bool VTQPDFEditFormBlock::SetFormRect(const _VTQ_RECT& rect)
{
    if (!GetFormObject())
        return false;
    const fz_rect target = VTQEditRectToFz(rect);
    const fz_matrix k = VTQEditRectToRect(frame(), target);
    // Only the scale factors are used here, since `ScaleForm` keeps the corner; the offset is made
    // up by the move below. From 0 0 100 50 to 20 30 220 80 the factors are 2 and 1, then the move
    // is (20, 30).
    ScaleForm(k.a, k.d, false);
    const fz_rect scaled = frame();
    Transform(target.x0 - scaled.x0, target.y0 - scaled.y0);
    m_blockFrame = GetRect();
    return CutWithRect(m_blockFrame);
}

void VTQPDFEditFormBlock::SetFormClipRect(const _VTQ_RECT& rect)
{
    if (!GetFormObject())
        return;
    const fz_rect p = frame();
    // The map that takes the present clip to the wanted one is applied to the whole frame, so both
    // keep their proportions: a clip 50 wide in a frame 100 wide, widened to 100 from the same
    // left edge, asks for a frame 200 wide.
    const fz_matrix t = VTQEditRectToRect(clipRect(), VTQEditRectToFz(rect));
    const fz_rect q = fz_transform_rect(p, t);
    SetFormRect(VTQEditRectFromFz(q));
}

bool VTQPDFEditFormBlock::Rotate(float degrees)
{
    if (!GetFormObject())
        return false;
    const fz_rect b = frame();
    // The form's own clip stays: what it draws turns under it.
    return apply(VTQEditAbout(fz_rotate(-degrees), {(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f}), false);
}

int VTQPDFEditFormBlock::GetObjectCount() const
{
    VTQFormObject* form = GetFormObject();
    return form ? (int)form->objects.size() : 0;
}
