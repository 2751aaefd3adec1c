/*
 * Narrows the clip of a shading and reads or sets its opacity, which is kept in the fill alpha;
 * the setters leave the object's clip and opacity alone if it is not a shading or the preparing
 * call fails.
 */
#include "edit/VTQPDFEditShadingBlock.h"

VTQShadingObject* VTQPDFEditShadingBlock::GetShadingObject() const
{
    return m_object && m_object->type() == VTQPageObjectShading ? static_cast<VTQShadingObject*>(m_object) : nullptr;
}

void VTQPDFEditShadingBlock::SetClipRect(const _VTQ_RECT& rect)
{
    VTQEditObjectPlace place;
    if (!GetShadingObject() || !prepare(place))
        return;
    const fz_rect r = VTQEditRectToFz(rect);
    auto node = std::make_shared<VTQClipNode>();
    node->kind = VTQClipNode::PathClip;
    // Stored as corner and size: x 10 to 110 and y 20 to 70 become {10, 20} and {100, 50}.
    node->path.segments.push_back({VTQPathRect, {{r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0}}});
    node->evenOdd = true;
    // A clip box of x 0 to 100 cut by x 50 to 150 leaves 50 to 100. The former clip stays linked
    // as the parent, so its shape still counts.
    node->box = m_object->clip ? fz_intersect_rect(r, m_object->clip->box) : r;
    node->parent = m_object->clip;
    RestoreClip(std::move(node));
}

bool VTQPDFEditShadingBlock::SetShadingTransparency(float opacity)
{
    if (!GetShadingObject() || !touch())
        return false;
    m_object->graphState.fillAlpha = opacity;
    m_object->dirty = true;
    return true;
}

float VTQPDFEditShadingBlock::GetShadingTransparency() const
{
    return GetShadingObject() ? m_object->graphState.fillAlpha : 0.f;
}
