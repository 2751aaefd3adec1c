/*
 * Hands redaction to the redact functions, passing the rectangle as left, bottom, right, top.
 */
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"

int VTQPDFPage::ApplyRedaction()
{
    return VTQPDFRedactApplication(this);
}

int VTQPDFPage::ErasureFromRect(_VTQ_RECT rect)
{
    return VTQPDFRedactErasureFromRect(this, {rect.left, rect.bottom, rect.right, rect.top});
}
