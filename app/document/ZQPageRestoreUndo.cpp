/*
 * Registers undo steps on a view that put saved page states back, each step registering its own
 * reverse as it runs. States are kept by page index, and the page is looked up again when the step
 * runs. The second overload turns pages into indexes and hands over to the first.
 */
#include "document/ZQPageRestoreUndo.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <QPointer>

bool registerPageRestore(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, ZQPlacedPageStates states,
                         const QString& name, std::function<void(TPDFListView&, const TPDFPageStates&)> restored)
{
    QPointer<TPDFListView> alive = &view;
    if (!view.undoManager().registerUndo(&view, [alive, document, states, name, restored] {
            // The step can run long after it was registered, so it holds view and document weakly
            // and does nothing once either is gone.
            const std::shared_ptr<TPDFDocument> shown = document.lock();
            if (!alive || !shown)
                return;
            TPDFPageStates onPages;
            ZQPlacedPageStates now;
            bool whole = true;
            // Current states are read before the restore replaces them, as they make up the
            // reverse step. If one of several pages yields no state, whole turns false and no
            // partial reverse is registered.
            for (const auto& [index, state] : states) {
                const std::shared_ptr<TPDFPage> page = shown->pageAtIndex(index);
                std::shared_ptr<TPDFPageState> current = page ? page->currentState() : nullptr;
                whole = whole && current;
                now.emplace_back(index, std::move(current));
                onPages.emplace_back(page, state);
            }
            if (!TPDFDocument::restorePageStates(onPages))
                return;
            if (whole)
                registerPageRestore(*alive, document, std::move(now), name, restored);
            alive->layoutDocumentView();
            alive->setNeedsDisplayForVisiblePages();
            if (restored)
                restored(*alive, onPages);
        }))
        return false;
    view.undoManager().setActionName(name);
    return true;
}

bool registerPageRestore(TPDFListView& view, const std::shared_ptr<TPDFDocument>& document, const TPDFPageStates& states,
                         const QString& name, std::function<void(TPDFListView&, const TPDFPageStates&)> restored)
{
    if (!document)
        return false;
    ZQPlacedPageStates placed;
    // An index at or past the page count means the page is not in this document, and its state is
    // dropped.
    for (const auto& [page, state] : states)
        if (const uint64_t index = document->indexForPage(page); index < document->pageCount())
            placed.emplace_back(index, state);
    return !placed.empty() && registerPageRestore(view, std::weak_ptr(document), std::move(placed), name, std::move(restored));
}
