/*
 * Builds undo steps that put pages back, either by restoring what a page held or by swapping whole
 * page objects. Both kinds go through registerStep, which guards the view and document lifetimes.
 * A running step collects the present state first and registers it as the opposite step, so undo
 * and redo alternate through the same function.
 */
#include "ocr/jobs/ZQPageRestoreUndo.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/UndoManager.h"

#include <QPointer>

namespace {

using Step = std::function<void(TPDFListView& view, const std::shared_ptr<TPDFDocument>& document)>;

// Registers on the view's undo manager the step named `name`, which runs while the view and the
// document live.
bool registerStep(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, const QString& name, Step step)
{
    // The stored step holds the view and document weakly, so a step left on the undo stack keeps
    // neither alive and does nothing once one is gone.
    QPointer<TPDFListView> alive = &view;
    if (!view.undoManager().registerUndo(&view, [alive, document, step = std::move(step)] {
            const std::shared_ptr<TPDFDocument> shown = document.lock();
            if (alive && shown)
                step(*alive, shown);
        }))
        return false;
    // Reached only after a successful registration, so a refused step does not rename the action
    // already there.
    view.undoManager().setActionName(name);
    return true;
}

void redraw(TPDFListView& view)
{
    view.layoutDocumentView();
    view.setNeedsDisplayForVisiblePages();
}

}  // namespace

bool registerPageRestore(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, ZQPlacedPageStates states,
                         const QString& name, std::function<void(TPDFListView&, const TPDFPageStates&)> restored)
{
    const auto step = [document, states, name, restored](TPDFListView& view,
                                                         const std::shared_ptr<TPDFDocument>& shown) {
        TPDFPageStates onPages;
        ZQPlacedPageStates now;
        // One page that is missing or gives no current state makes this false for the whole set.
        bool whole = true;
        for (const auto& [index, state] : states) {
            const std::shared_ptr<TPDFPage> page = shown->pageAtIndex(index);
            // Read before the restore below, which replaces this state.
            std::shared_ptr<TPDFPageState> current = page ? page->currentState() : nullptr;
            whole = whole && current;
            now.emplace_back(index, std::move(current));
            onPages.emplace_back(page, state);
        }
        // A failed restore ends here: no opposite step, no redraw and no callback.
        if (!TPDFDocument::restorePageStates(onPages))
            return;
        // An incomplete set still restores, but leaves no opposite step.
        if (whole)
            registerPageRestore(view, document, std::move(now), name, restored);
        redraw(view);
        if (restored)
            restored(view, onPages);
    };
    return registerStep(view, document, name, step);
}

bool registerPageRestore(TPDFListView& view, const std::shared_ptr<TPDFDocument>& document, const TPDFPageStates& states,
                         const QString& name, std::function<void(TPDFListView&, const TPDFPageStates&)> restored)
{
    if (!document)
        return false;
    ZQPlacedPageStates placed;
    // An index at or past the page count means not found: with 10 pages, 9 is kept and 10 is
    // dropped.
    for (const auto& [page, state] : states)
        if (const uint64_t index = document->indexForPage(page); index < document->pageCount())
            placed.emplace_back(index, state);
    return !placed.empty() && registerPageRestore(view, std::weak_ptr(document), std::move(placed), name, std::move(restored));
}

bool registerPageExchange(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, ZQPageExchange exchange,
                          const QString& name, std::function<void(TPDFListView&, const QList<int64_t>&)> exchanged)
{
    // Places and pages pair up by position, so 3 places with 2 pages are refused.
    if (exchange.indexes.isEmpty() || exchange.taken.size() != size_t(exchange.indexes.size()))
        return false;
    const auto step = [document, exchange, name, exchanged](TPDFListView& view,
                                                            const std::shared_ptr<TPDFDocument>& shown) {
        // The pages that go out give up their signatures, as the command's own pages did.
        std::optional<ZQPageExchange> back = ZQOCRManager::exchangeSignedPages(shown, exchange.indexes, exchange.taken);
        if (!back)
            return;
        // Follows the exchange, once the pages carrying these fields are back in the document.
        ZQOCRManager::restoreSignatures(shown, exchange.signatures);
        registerPageExchange(view, document, std::move(*back), name, exchanged);
        // Thumbnails cached for the pages just taken out must not stand for their replacements.
        ZQNThumbnailManager::clearCache(*shown);
        redraw(view);
        if (exchanged)
            exchanged(view, exchange.indexes);
    };
    return registerStep(view, document, name, step);
}
