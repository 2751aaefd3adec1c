/*
 * Each edit goes to the form block first, then `changed()` runs, then a command holding the same
 * arguments is recorded; the caller gets the block's own result.
 */
#include "edit/VTQPDFEditFormArea.h"

#include "edit/VTQPDFEditObjectCommands.h"

bool VTQPDFEditFormArea::TranslateForm(float dx, float dy, int record)
{
    const bool ok = m_block->TranslateForm(dx, dy);
    changed();
    recordCommand<VTQPDFEC_FormTranslate>(record, this, dx, dy);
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
    // The command is instantiated for this area type, so it takes `this` without a cast.
    return std::make_unique<VTQPDFEC_AjustLevel<VTQPDFEditFormArea>>(this, newLevel, oldLevel);
}
