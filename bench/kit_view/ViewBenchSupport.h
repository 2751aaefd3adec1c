#pragma once

#include "view/TPDFPageMetalView.h"
#include "view/TPDFView.h"

// The first visible page of the view is fully drawn.
inline bool visibleDrawn(TPDFView& view)
{
    TPDFScrollView* scroll = view.pdfScrollView();
    if (!scroll || scroll->visibleCells().empty())
        return false;
    auto* page = qobject_cast<TPDFPageView*>(scroll->visibleCells().front());
    if (!page)
        return false;
    // Render mode 2 draws through the GPU page view.
    if (page->metalView())
        return page->metalView()->hasShownFrame();
    return page->pageLayer()->isComplete();
}
