#pragma once

#include "view/TPDFView.h"

// The first visible page of the view is fully drawn.
inline bool visibleDrawn(TPDFView& view)
{
    TPDFScrollView* scroll = view.pdfScrollView();
    if (!scroll || scroll->visibleCells().empty())
        return false;
    auto* page = qobject_cast<TPDFPageView*>(scroll->visibleCells().front());
    return page && page->pageLayer()->isComplete();
}
