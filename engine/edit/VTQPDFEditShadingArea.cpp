/*
 * Applies edits to a shading and hands recordCommand what the undo command is built from. Clip
 * changes, turns and mirrors reach the block before they are recorded, while the opacity is
 * recorded first because its old value is read from the block in that call.
 */
#include "edit/VTQPDFEditShadingArea.h"

#include "edit/VTQPDFEditObjectCommands.h"

void VTQPDFEditShadingArea::SetClipRect(_VTQ_RECT rect, int record)
{
    const _VTQ_RECT old = m_block->GetClipRect();
    // Setting the old rectangle again could not widen the clip, since the block's setter just cuts
    // further. The former clip chain is therefore held here and moved into the command.
    std::shared_ptr<const VTQClipNode> oldClip = m_block->GetClip();
    m_block->SetClipRect(rect);
    changed();
    recordCommand<VTQPDFEC_SetClipRectOfShading>(record, this, old, rect, std::move(oldClip));
}

bool VTQPDFEditShadingArea::Rotate(float degrees, int record)
{
    const bool ok = m_block->Rotate(degrees);
    changed();
    recordCommand<VTQPDFEC_RotateOfShading>(record, this, degrees);
    return ok;
}

bool VTQPDFEditShadingArea::HorizontalMirror(int record)
{
    const bool ok = m_block->MirrorLR();
    changed();
    recordCommand<VTQPDFEC_HorizontalMirrorOfShading>(record, this);
    return ok;
}

bool VTQPDFEditShadingArea::VerticalMirror(int record)
{
    const bool ok = m_block->MirrorBT();
    changed();
    recordCommand<VTQPDFEC_VerticalMirrorOfShading>(record, this);
    return ok;
}

bool VTQPDFEditShadingArea::SetShadingTransparency(float opacity, int record)
{
    recordCommand<VTQPDFEC_SetFillTransparencyOfShading>(record, this, opacity, m_block->GetShadingTransparency());
    const bool ok = m_block->SetShadingTransparency(opacity);
    changed();
    return ok;
}

std::unique_ptr<VTQPDFEditCommand> VTQPDFEditShadingArea::levelCommand(int newLevel, int oldLevel)
{
    return std::make_unique<VTQPDFEC_AjustLevel<VTQPDFEditShadingArea>>(this, newLevel, oldLevel);
}
