#include "edit/VTQPDFEditImageArea.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditObjectCommands.h"

void VTQPDFEditImageArea::SetFrame(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = GetFrame();
    m_block->SetRect(rect);
    changed();
    recordCommand<VTQPDFEC_SetFrameOfObject>(record, this, old, rect);
}

void VTQPDFEditImageArea::SetClipRect(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = m_block->GetClipRect();
    m_block->SetRectWithClip(rect);
    changed();
    recordCommand<VTQPDFEC_SetClipRect>(record, this, old, rect);
}

bool VTQPDFEditImageArea::Transform(float dx, float dy, int record)
{
    const bool ok = m_block->Transform(dx, dy);
    changed();
    recordCommand<VTQPDFEC_Transform>(record, this, dx, dy);
    return ok;
}

bool VTQPDFEditImageArea::Scale(float sx, float sy, int record)
{
    const bool ok = m_block->Scale(sx, sy);
    changed();
    recordCommand<VTQPDFEC_Scale>(record, this, sx, sy);
    return ok;
}

bool VTQPDFEditImageArea::Rotate(int degrees, int record)
{
    // The block turns clockwise: it is handed the opposite angle, reduced to one turn.
    const bool ok = m_block->Rotate((float)(-degrees % 360));
    changed();
    recordCommand<VTQPDFEC_Rotate>(record, this, (float)degrees);
    return ok;
}

int VTQPDFEditImageArea::GetRotate() const
{
    return (int)-m_block->GetRotate();
}

bool VTQPDFEditImageArea::mirror(bool horizontal, int record)
{
    VTQPDFPage* page = m_block->GetPage();
    if (!page)
        return false;
    // On a page shown turned a quarter, left-right on screen is top-bottom on the page.
    const bool quarter = page->GetRotation() % 2 != 0;
    const bool ok = horizontal != quarter ? m_block->MirrorLR() : m_block->MirrorBT();
    changed();
    if (horizontal)
        recordCommand<VTQPDFEC_HorizontalMirror>(record, this);
    else
        recordCommand<VTQPDFEC_VerticalMirror>(record, this);
    return ok;
}

bool VTQPDFEditImageArea::HorizontalMirror(int record)
{
    return mirror(true, record);
}

bool VTQPDFEditImageArea::VerticalMirror(int record)
{
    return mirror(false, record);
}

bool VTQPDFEditImageArea::CutWithRect(_VTQ_RECT& rect, int record)
{
    const _VTQ_RECT old = m_block->GetClipRect();
    std::shared_ptr<const VTQClipNode> oldClip = m_block->GetClip();
    const bool ok = m_block->CutWithRect(rect);
    changed();
    recordCommand<VTQPDFEC_CutWithRect>(record, this, old, rect, std::move(oldClip));
    return ok;
}

bool VTQPDFEditImageArea::SetImageTransparency(float opacity, int record)
{
    const float old = m_block->GetImageTransparency();
    recordCommand<VTQPDFEC_SetImageTransparency>(record, this, opacity, old);
    const bool ok = m_block->SetImageTransparency(opacity);
    changed();
    return ok;
}

std::unique_ptr<VTQPDFEditCommand> VTQPDFEditImageArea::levelCommand(int newLevel, int oldLevel)
{
    return std::make_unique<VTQPDFEC_AjustLevel<VTQPDFEditImageArea>>(this, newLevel, oldLevel);
}
