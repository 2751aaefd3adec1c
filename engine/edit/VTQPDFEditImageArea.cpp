/*
 * Turns, mirrors and fades an image through its block, notifying with `changed()` and recording a
 * command for each edit. Angles are negated on the way in and out, because the block counts them
 * the other way.
 */
#include "edit/VTQPDFEditImageArea.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditObjectCommands.h"

bool VTQPDFEditImageArea::Rotate(int degrees, int record)
{
    // The block turns clockwise: it is handed the opposite angle, reduced to one turn.
    const bool ok = m_block->Rotate((float)(-degrees % 360));
    changed();
    // The command keeps the angle as given: for 450 the block gets -90, while 450 is recorded.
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
    // The two flags act as an exclusive or: a horizontal mirror on a page with rotation 1 becomes
    // `MirrorBT`, with rotation 2 it stays `MirrorLR`.
    const bool ok = horizontal != quarter ? m_block->MirrorLR() : m_block->MirrorBT();
    changed();
    // What is recorded is the direction the user asked for, not the page axis chosen above.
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

bool VTQPDFEditImageArea::SetImageTransparency(float opacity, int record)
{
    // Read before the block changes, as the command needs the old opacity as well as the new.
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
