/*
 * Edits one page object in page space; moves, scales, turns and mirrors all become a matrix that
 * apply passes on. Changes go through prepare first, which finds the object's place and lets the
 * forms around it be made its own. Rectangles are measured from the object on each call, so a
 * setter can scale, measure again and then move. A removed object stays in the block until it is
 * taken over.
 */
#include "edit/VTQPDFEditObjectBlock.h"

#include "core/page/VTQPDFPage.h"

#include <cmath>

namespace {

constexpr float kSliver = 1e-4f;

fz_point centreOf(const fz_rect& r)
{
    return {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
}

}  // namespace

_VTQ_RECT VTQPDFEditObjectBlock::GetRect() const
{
    if (!m_object)
        return {};
    // A line has a box of no height, which is still its place.
    const fz_rect& b = m_object->bounds;
    // The test is written as a negated "in order" check so that NaN coordinates, which fail every
    // comparison, also give the empty rectangle.
    if (!(b.x0 <= b.x1 && b.y0 <= b.y1) || fz_is_infinite_rect(b))
        return {};
    return VTQEditRectFromFz(b);
}

bool VTQPDFEditObjectBlock::HasOwnClip() const
{
    if (!m_object)
        return false;
    return VTQEditHasOwnClip(*m_object, GetPlace().parent());
}

_VTQ_RECT VTQPDFEditObjectBlock::GetClipRect() const
{
    if (!m_object)
        return {};
    // The clip counts only where it overlaps the frame: a frame from 0 to 100 with a clip from 20
    // to 150 shows 20 to 100. An overlap thinner than kSliver either way falls back to the whole
    // frame.
    if (HasOwnClip()) {
        const fz_rect visible = fz_intersect_rect(VTQEditClipBox(*m_object), frame());
        if (visible.x1 - visible.x0 >= kSliver && visible.y1 - visible.y0 >= kSliver)
            return VTQEditRectFromFz(visible);
    }
    return GetRect();
}

bool VTQPDFEditObjectBlock::prepare(VTQEditObjectPlace& place)
{
    place = GetPlace();
    if (!place.found())
        return false;
    if (m_ownForms)
        m_ownForms->Own(m_page, place);
    return true;
}

bool VTQPDFEditObjectBlock::apply(const fz_matrix& k, bool withClip)
{
    VTQEditObjectPlace place;
    if (!prepare(place))
        return false;
    VTQEditTransformObject(*m_object, place.parent(), k, withClip);
    return true;
}

fz_point VTQPDFEditObjectBlock::scaleAnchor() const
{
    const fz_rect r = clipRect();
    return {r.x0, r.y0};
}

fz_point VTQPDFEditObjectBlock::centre() const
{
    return HasOwnClip() ? centreOf(clipRect()) : ownCentre();
}

fz_point VTQPDFEditObjectBlock::ownCentre() const
{
    if (!m_object)
        return {};
    // The upright box of a turned shape changes with the angle, so its centre can drift. The
    // centre in the object's own coordinates, carried through its matrix, does not. An image fills
    // the unit square, hence 0.5, 0.5.
    switch (m_object->type()) {
    case VTQPageObjectImage:
        return fz_transform_point({0.5f, 0.5f}, m_object->matrix);
    case VTQPageObjectPath: {
        const fz_rect own = static_cast<const VTQPathObject&>(*m_object).path.bounds(fz_identity);
        return fz_transform_point(centreOf(own), m_object->matrix);
    }
    default:
        return centreOf(frame());
    }
}

bool VTQPDFEditObjectBlock::Transform(float dx, float dy)
{
    return apply(fz_translate(dx, dy));
}

bool VTQPDFEditObjectBlock::Scale(float sx, float sy)
{
    return apply(VTQEditAbout(fz_scale(sx, sy), scaleAnchor()));
}

bool VTQPDFEditObjectBlock::turn(float degrees, fz_point about)
{
    return apply(VTQEditAbout(fz_rotate(degrees), about));
}

bool VTQPDFEditObjectBlock::MirrorLR()
{
    return apply(VTQEditAbout(fz_scale(-1, 1), centre()));
}

bool VTQPDFEditObjectBlock::MirrorBT()
{
    return apply(VTQEditAbout(fz_scale(1, -1), centre()));
}

bool VTQPDFEditObjectBlock::SetRect(const _VTQ_RECT& rect)
{
    if (!m_object)
        return false;
    const fz_rect target = VTQEditRectToFz(rect), now = frame();
    const fz_matrix k = VTQEditRectToRect(now, target);
    if (!Scale(k.a, k.d))
        return false;
    // Scale holds the visible corner, not the frame's, so the frame must be measured again. Frame
    // 0 to 100, visible from 20, target 50 to 250: doubling about 20 gives -20 to 180, and the
    // move by 70 gives 50 to 250.
    const fz_rect scaled = frame();
    Transform(target.x0 - scaled.x0, target.y0 - scaled.y0);
    m_blockFrame = GetRect();
    return true;
}

_VTQ_RECT VTQPDFEditObjectBlock::SetRectWithClip(const _VTQ_RECT& rect)
{
    if (!m_object)
        return {};
    const fz_matrix k = VTQEditRectToRect(clipRect(), VTQEditRectToFz(rect));
    // SetRect overwrites the block frame, which a change of the visible part must leave alone. The
    // whole frame is stretched by the map of the visible part: visible 20 to 60 going to 0 to 80
    // takes a frame of 0 to 100 to -40 to 160.
    const _VTQ_RECT keep = m_blockFrame;
    SetRect(VTQEditRectFromFz(fz_transform_rect(frame(), k)));
    m_blockFrame = keep;
    return GetClipRect();
}

bool VTQPDFEditObjectBlock::CutWithRect(const _VTQ_RECT& rect)
{
    VTQEditObjectPlace place;
    if (!prepare(place))
        return false;
    VTQEditSetClipRect(*m_object, place.parent(), VTQEditRectToFz(rect));
    return true;
}

float VTQPDFEditObjectBlock::GetRotate() const
{
    return m_object ? (float)VTQEditMatrixAngle(m_object->matrix) : 0.f;
}

std::shared_ptr<const VTQClipNode> VTQPDFEditObjectBlock::GetClip() const
{
    return m_object ? m_object->clip : nullptr;
}

void VTQPDFEditObjectBlock::RestoreClip(std::shared_ptr<const VTQClipNode> clip)
{
    VTQEditObjectPlace place;
    if (!prepare(place))
        return;
    m_object->clip = std::move(clip);
    // A shading paints its whole clip: its bounds follow it.
    VTQEditTransformObject(*m_object, place.parent(), fz_identity, false);
}

VTQPageObject* VTQPDFEditObjectBlock::RemoveObjectFromPage()
{
    VTQEditObjectPlace place = GetPlace();
    if (!place.found())
        return nullptr;
    // This comes before the detaching, so that the object leaves only this drawing of a form that
    // is used elsewhere too.
    if (m_ownForms)
        m_ownForms->Own(m_page, place);
    m_removed = VTQEditDetachObject(m_page, m_object);
    return m_removed.object.get();
}

void VTQPDFEditObjectBlock::PutBack(VTQEditDetached detached)
{
    if (!detached.object)
        return;
    m_object = VTQEditAttachObject(m_page, detached);
}
