/*
 * The base stacking moves reorder nothing and ignore their argument; they share one reset of the
 * page's render cache.
 */
#include "edit/VTQPDFEditArea.h"

#include "edit/VTQPDFEditPage.h"

void VTQPDFEditArea::MoveToTheTop(int)
{
    ResetEditPageBitmap();
}

void VTQPDFEditArea::MoveToTheBottom(int)
{
    ResetEditPageBitmap();
}

void VTQPDFEditArea::MoveForward(int)
{
    ResetEditPageBitmap();
}

void VTQPDFEditArea::MoveBackward(int)
{
    ResetEditPageBitmap();
}

void VTQPDFEditArea::ResetEditPageBitmap()
{
    // An area may have no page, and the reset then does nothing.
    if (m_editPage)
        m_editPage->ResetRenderCache();
}
