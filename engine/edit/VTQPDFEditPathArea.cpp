/*
 * Carries out edits on a vector path by pairing a change of the path block with changed() and an
 * undo command. Turns and mirrors act first and record afterwards; they need no earlier value,
 * since their commands take at most the angle. Opacities, colours and the fill rule record first,
 * because the old value has to be read from the block before it is overwritten. Where a method
 * returns a bool, it is the block's own answer.
 */
#include "edit/VTQPDFEditPathArea.h"

#include "edit/VTQPDFEditObjectCommands.h"

bool VTQPDFEditPathArea::Rotate(float degrees, int record)
{
    const bool ok = m_block->Rotate(degrees);
    changed();
    recordCommand<VTQPDFEC_RotateOfPath>(record, this, degrees);
    return ok;
}

bool VTQPDFEditPathArea::HorizontalMirror(int record)
{
    const bool ok = m_block->MirrorLR();
    changed();
    recordCommand<VTQPDFEC_HorizontalMirrorOfPath>(record, this);
    return ok;
}

bool VTQPDFEditPathArea::VerticalMirror(int record)
{
    const bool ok = m_block->MirrorBT();
    changed();
    recordCommand<VTQPDFEC_VerticalMirrorOfPath>(record, this);
    return ok;
}

// The appearance changes are recorded and announced before they are made.
bool VTQPDFEditPathArea::SetPathTransparency(float opacity, int record)
{
    // The old opacity is read as an argument of this call; placed after the setter, it would store
    // the new value as the old one.
    recordCommand<VTQPDFEC_SetStokeTransparencyOfPath>(record, this, opacity, m_block->GetPathTransparency());
    const bool ok = m_block->SetPathTransparency(opacity);
    changed();
    return ok;
}

bool VTQPDFEditPathArea::SetPathFillTransparency(float opacity, int record)
{
    recordCommand<VTQPDFEC_SetFillTransparencyOfPath>(record, this, opacity, m_block->GetPathFillTransparency());
    const bool ok = m_block->SetPathFillTransparency(opacity);
    changed();
    return ok;
}

void VTQPDFEditPathArea::SetFillType(FillType type, int record)
{
    recordCommand<VTQPDFEC_SetFillType>(record, this, type, GetFillType());
    m_block->SetFillType(type);
    changed();
}

void VTQPDFEditPathArea::SetStrokeColor(int r, int g, int b, int record)
{
    // The block's getter zeroes its outputs before it looks for a colour, so a path without a
    // readable stroke colour enters the command as 0, 0, 0.
    int oldR = 0, oldG = 0, oldB = 0;
    m_block->GetStrokeColor(oldR, oldG, oldB);
    recordCommand<VTQPDFEC_SetStrokeColorOfPath>(record, this, (float)r, (float)g, (float)b, (float)oldR, (float)oldG,
                                                 (float)oldB);
    m_block->SetStrokeColor(r, g, b);
    changed();
}

void VTQPDFEditPathArea::SetFillColor(int r, int g, int b, int record)
{
    int oldR = 0, oldG = 0, oldB = 0;
    m_block->GetFillColor(oldR, oldG, oldB);
    recordCommand<VTQPDFEC_SetFillColorOfPath>(record, this, (float)r, (float)g, (float)b, (float)oldR, (float)oldG,
                                               (float)oldB);
    m_block->SetFillColor(r, g, b);
    changed();
}

std::unique_ptr<VTQPDFEditCommand> VTQPDFEditPathArea::levelCommand(int newLevel, int oldLevel)
{
    return std::make_unique<VTQPDFEC_AjustLevel<VTQPDFEditPathArea>>(this, newLevel, oldLevel);
}
