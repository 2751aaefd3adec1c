#include "ocr/jobs/ZQPageRestoreUndo.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/UndoManager.h"

#include <QPointer>

bool registerPageRestore(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, ZQPlacedPageStates states,
                         const QString& name, std::function<void(TPDFListView&, const TPDFPageStates&)> restored)
{
    QPointer<TPDFListView> alive = &view;
    if (!view.undoManager().registerUndo(&view, [alive, document, states, name, restored] {
            const std::shared_ptr<TPDFDocument> shown = document.lock();
            if (!alive || !shown)
                return;
            TPDFPageStates onPages;
            ZQPlacedPageStates now;
            bool whole = true;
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
    for (const auto& [page, state] : states)
        if (const uint64_t index = document->indexForPage(page); index < document->pageCount())
            placed.emplace_back(index, state);
    return !placed.empty() && registerPageRestore(view, std::weak_ptr(document), std::move(placed), name, std::move(restored));
}

bool registerPageExchange(TPDFListView& view, const std::weak_ptr<TPDFDocument>& document, QList<int64_t> indexes,
                          std::vector<std::shared_ptr<TPDFPage>> taken, const QString& name,
                          std::function<void(TPDFListView&, const QList<int64_t>&)> exchanged)
{
    if (indexes.isEmpty() || taken.size() != size_t(indexes.size()))
        return false;
    QPointer<TPDFListView> alive = &view;
    if (!view.undoManager().registerUndo(&view, [alive, document, indexes, taken, name, exchanged] {
            const std::shared_ptr<TPDFDocument> shown = document.lock();
            if (!alive || !shown)
                return;
            std::optional<ZQOCRManager::Pages> back = ZQOCRManager::exchangePages(shown, indexes, taken);
            if (!back)
                return;
            registerPageExchange(*alive, document, indexes, std::move(*back), name, exchanged);
            ZQNThumbnailManager::clearCache(*shown);
            alive->layoutDocumentView();
            alive->setNeedsDisplayForVisiblePages();
            if (exchanged)
                exchanged(*alive, indexes);
        }))
        return false;
    view.undoManager().setActionName(name);
    return true;
}
