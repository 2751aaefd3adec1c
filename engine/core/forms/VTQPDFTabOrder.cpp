/*
 * Maps a page's /Tabs name to a field order. Without a context, page or page dictionary, or when
 * the lookup raises, the answer stays the /Annots order.
 */
#include "core/forms/VTQPDFTabOrder.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/pdf.h>

#include <cstring>

VTQTabOrder VTQPageTabOrder(const VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict())
        return VTQ_TAB_ORDER_WIDGETS;
    volatile VTQTabOrder order = VTQ_TAB_ORDER_WIDGETS;
    vtq::guarded(ctx, [&] {
        // pdf_to_name gives an empty string for a missing entry, so strcmp never sees null.
        const char* name = pdf_to_name(ctx, pdf_dict_gets(ctx, page->GetPageDict(), "Tabs"));
        // A page that names no order is read as people read it: row by row.
        if (std::strcmp(name, "R") == 0 || !pdf_dict_gets(ctx, page->GetPageDict(), "Tabs"))
            order = VTQ_TAB_ORDER_ROWS;
        else if (std::strcmp(name, "C") == 0)
            order = VTQ_TAB_ORDER_COLUMNS;
    });
    return order;
}
