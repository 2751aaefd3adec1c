#include "edit/VTQPDFEditFormArea.h"

#include "edit/VTQPDFEditObjectCommands.h"

void VTQPDFEditFormArea::SetFrame(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = GetFrame();
    m_block->SetFormRect(rect);
    changed();
    recordCommand<VTQPDFEC_SetFrameOfObject>(record, this, old, rect);
}

void VTQPDFEditFormArea::SetClipRect(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = m_block->GetClipRect();
    m_block->SetFormClipRect(rect);
    changed();
    recordCommand<VTQPDFEC_SetClipRect>(record, this, old, rect);
}

bool VTQPDFEditFormArea::CutWithRect(_VTQ_RECT& rect, int record)
{
    const _VTQ_RECT old = m_block->GetClipRect();
    std::shared_ptr<const VTQClipNode> oldClip = m_block->GetClip();
    const bool ok = m_block->CutWithRect(rect);
    changed();
    recordCommand<VTQPDFEC_CutWithRect>(record, this, old, rect, std::move(oldClip));
    return ok;
}

bool VTQPDFEditFormArea::Translate(float dx, float dy, int record)
{
    const bool ok = m_block->Translate(dx, dy);
    changed();
    recordCommand<VTQPDFEC_Translate>(record, this, dx, dy);
    return ok;
}

bool VTQPDFEditFormArea::TranslateForm(float dx, float dy, int record)
{
    const bool ok = m_block->TranslateForm(dx, dy);
    changed();
    recordCommand<VTQPDFEC_FormTranslate>(record, this, dx, dy);
    return ok;
}

bool VTQPDFEditFormArea::Scale(float sx, float sy, int record)
{
    const bool ok = m_block->ScaleForm(sx, sy, true);
    changed();
    recordCommand<VTQPDFEC_FormScale>(record, this, sx, sy);
    return ok;
}

bool VTQPDFEditFormArea::Rotate(float degrees, int record)
{
    const bool ok = m_block->Rotate(degrees);
    changed();
    recordCommand<VTQPDFEC_FormRotate>(record, this, degrees);
    return ok;
}

std::unique_ptr<VTQPDFEditCommand> VTQPDFEditFormArea::levelCommand(int newLevel, int oldLevel)
{
    return std::make_unique<VTQPDFEC_AjustLevel<VTQPDFEditFormArea>>(this, newLevel, oldLevel);
}
