// The undoable page edits of the page organiser's grid. Every edit ends alike: the records and
// the grid are rebuilt, the pages it placed are selected, its inverse is registered with the
// grid's undo manager, and the owner hears that the pages changed. Undo runs the inverse, which
// registers the edit again as the redo.

#include "pages/ZQNThumbnailBaseViewController.h"

#include "annotations/widgets/SignatureWidgetTools.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"

#include <QDebug>

#include <algorithm>
#include <numeric>

namespace {

std::set<uint64_t> indexSet(const std::set<int64_t>& items)
{
    std::set<uint64_t> indexes;
    for (const int64_t item : items)
        if (item >= 0)
            indexes.insert(uint64_t(item));
    return indexes;
}

// The page objects at the indexes, ascending, taken before they go so that undo puts back the
// pages themselves: the outline, names and links aimed at a page still lead to it afterwards.
ZQNThumbnailBaseViewController::Pages pagesAt(TPDFDocument& document, const std::set<uint64_t>& indexes)
{
    ZQNThumbnailBaseViewController::Pages pages;
    for (const uint64_t index : indexes)
        if (auto page = document.pageAtIndex(index))
            pages.push_back(std::move(page));
    return pages;
}

// What a removal took out of the document, for its undo to put back.
struct TakenPages {
    ZQNThumbnailBaseViewController::Pages pages;
    TPDFBookmarkPlaces bookmarks;
    TPDFDocument::ImportedNavigation brought;
};

// Removes the pages at the items' indexes, keeping the pages and the places of the outline
// items that lead to them; the outline items and names an import of the pages brought go with
// them.
TakenPages takePages(TPDFDocument* document, const std::set<int64_t>& items,
                     const TPDFDocument::ImportedNavigation& brought = {})
{
    TakenPages taken;
    if (!document)
        return taken;
    const std::set<uint64_t> indexes = indexSet(items);
    taken.pages = pagesAt(*document, indexes);
    taken.bookmarks = document->bookmarkPlacesOfPages(indexes);
    document->removePageAtIndexSet(indexes);
    if (document->takeOutImported(brought))
        taken.brought = brought;
    return taken;
}

// Puts the pages back at the indexes, in their order, and the outline items and names where they
// were; answers the indexes a page went to.
std::set<int64_t> putBackPages(TPDFDocument* document, const ZQNThumbnailBaseViewController::Pages& pages,
                               const std::set<int64_t>& indexes, const TPDFBookmarkPlaces& bookmarks,
                               const TPDFDocument::ImportedNavigation& brought = {})
{
    std::set<int64_t> placed;
    size_t k = 0;
    for (const int64_t g : indexes) {
        if (!document || g < 0 || (g > 0 && int64_t(document->pageCount()) < g) || k >= pages.size()) {
            qInfo().noquote() << "index invalid. index: " << g;
            break;
        }
        if (document->insertPageObject(pages[k], uint64_t(g)))
            placed.insert(g);
        ++k;
    }
    if (document) {
        document->putBackBookmarks(bookmarks);
        document->putBackImported(brought);
    }
    return placed;
}

int64_t storedRotation(int64_t sum)
{
    if (sum == -90)
        return 270;
    if (sum == 450)
        return 90;
    return sum;
}

}  // namespace

void ZQNThumbnailBaseViewController::refreshAfterEdit(const std::set<int64_t>& selection, EditScroll scroll)
{
    reloadThumbnails();
    reloadGrid();
    const int64_t count = int64_t(thumbnails.size());
    std::optional<int64_t> target;
    for (const int64_t item : selection)
        if (item >= 0 && item < count) {
            target = item;
            break;
        }
    if (target && scroll != EditScroll::none)
        m_collectionView->scrollTo(m_collectionView->model()->index(int(*target), 0), scroll == EditScroll::top
                                                                      ? QAbstractItemView::PositionAtTop
                                                                      : QAbstractItemView::PositionAtCenter);
    // The owner's page-range field follows the pages the edit left selected.
    m_collectionView->setSelectionIndexPaths(selection);
    if (tpdfView) {
        tpdfView->layoutDocumentView();
        tpdfView->setNeedsDisplayForVisiblePages();
    }
}

void ZQNThumbnailBaseViewController::registerInverse(std::function<void(ZQNThumbnailBaseViewController&)> inverse)
{
    if (!currentUndoManager)
        return;
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    currentUndoManager->registerUndo(this, [grid, inverse = std::move(inverse)] {
        if (grid)
            inverse(*grid);
    });
}

void ZQNThumbnailBaseViewController::tellPagesChanged()
{
    if (thumbnailBaseViewDelegate)
        thumbnailBaseViewDelegate->thumbnailViewControlleHaveChangeWithPageEditVC(this);
}

void ZQNThumbnailBaseViewController::insertPages(const Pages& pages, int64_t index)
{
    std::set<int64_t> placed;
    TPDFDocument::ImportedNavigation brought;
    const auto source = pages.empty() || !pages.front() ? nullptr : pages.front()->document();
    if (!pages.empty() && source == currentDocument) {
        for (size_t i = 0; i < pages.size(); ++i) {
            const int64_t at = index + int64_t(i);
            if (currentDocument && at >= 0 && currentDocument->insertPageObject(pages[i], uint64_t(at)))
                placed.insert(at);
        }
    } else if (source) {
        std::set<uint64_t> indexes;
        for (const auto& page : pages) {
            const uint64_t found = source->indexForPage(page);
            if (found < source->pageCount())
                indexes.insert(found);
        }
        // The kit imports in ascending source order: the positions follow from the count.
        for (size_t i = 0; i < indexes.size(); ++i)
            placed.insert(index + int64_t(i));
        ZQNThumbnailManager::manager().keptDocuments.push_back(source);

        if (!currentDocument || indexes.empty() || index < 0 ||
            !currentDocument->importPages(indexes, source, uint64_t(index), &brought))
            return;
    }
    refreshAfterEdit(placed, EditScroll::centred);
    // Nothing placed is no step to undo.
    if (!placed.empty())
        registerInverse([placed, brought](ZQNThumbnailBaseViewController& grid) {
            grid.removeInsertedPages(placed, brought);
        });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::removeInsertedPages(const std::set<int64_t>& items,
                                                         const TPDFDocument::ImportedNavigation& brought)
{
    // The signature fields the pages brought go with them, as with a delete, and come back with
    // the redo: else the document would list them, and a save keep them, without their pages.
    const SignatureWidgetTools::RemovedSignatures signatures =
        SignatureWidgetTools::removeSignaturesOnPages(currentDocument, std::vector<int64_t>(items.begin(), items.end()));
    const TakenPages taken = takePages(currentDocument.get(), items, brought);
    view();
    const std::set<int64_t> kept = m_collectionView->selectionIndexPaths();
    refreshAfterEdit(kept, EditScroll::none);
    registerInverse([taken, items, signatures](ZQNThumbnailBaseViewController& grid) {
        grid.reinsertPages(taken.pages, items, taken.bookmarks, taken.brought, signatures);
    });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::reinsertPages(const Pages& pages, const std::set<int64_t>& indexes,
                                                   const TPDFBookmarkPlaces& bookmarks,
                                                   const TPDFDocument::ImportedNavigation& brought,
                                                   const std::vector<std::shared_ptr<void>>& signatures)
{
    const std::set<int64_t> placed = putBackPages(currentDocument.get(), pages, indexes, bookmarks, brought);
    SignatureWidgetTools::restoreRemovedSignatures(currentDocument, signatures);
    refreshAfterEdit(placed, EditScroll::centred);
    registerInverse([placed, brought](ZQNThumbnailBaseViewController& grid) { grid.deletePages(placed, brought); });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::deletePages(const std::set<int64_t>& items,
                                                 const TPDFDocument::ImportedNavigation& brought)
{
    // The signatures on the pages go with them, as with a replace: a save would drop their
    // fields, and the document would list them until then.
    const SignatureWidgetTools::RemovedSignatures signatures =
        SignatureWidgetTools::removeSignaturesOnPages(currentDocument, std::vector<int64_t>(items.begin(), items.end()));
    const TakenPages taken = takePages(currentDocument.get(), items, brought);
    refreshAfterEdit({}, EditScroll::none);
    registerInverse([taken, items, signatures](ZQNThumbnailBaseViewController& grid) {
        grid.reinsertPages(taken.pages, items, taken.bookmarks, taken.brought, signatures);
    });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::insertBlankPage(int64_t index, const QSizeF& size)
{
    std::set<int64_t> placed;
    if (currentDocument && index >= 0 && currentDocument->insertPage(size, uint64_t(index)))
        placed.insert(index);
    refreshAfterEdit(placed, EditScroll::centred);
    // Nothing placed is no step to undo.
    if (!placed.empty())
        registerInverse([placed](ZQNThumbnailBaseViewController& grid) { grid.removeInsertedPages(placed); });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::rotatePages(const std::set<int64_t>& items, int64_t degrees)
{
    for (const int64_t item : items) {
        const auto page = currentDocument && item >= 0 ? currentDocument->pageAtIndex(uint64_t(item)) : nullptr;
        if (!page)
            continue;
        page->setRotation(storedRotation(page->rotation() + degrees));
        // The turned page's picture is drawn anew; the old one, turned, shows until then.
        ZQNThumbnail record(currentDocument, item);
        const QImage before = record.keptPicture();
        record.removeCacheImage(false);
        if (!before.isNull())
            record.keepDecodedImage(before.transformed(QTransform().rotate(double(degrees))));
    }
    refreshAfterEdit(items, EditScroll::none);
    registerInverse([items, degrees](ZQNThumbnailBaseViewController& grid) { grid.rotatePages(items, -degrees); });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::reversePages(const std::set<int64_t>& indexes)
{
    if (!currentDocument || indexes.empty())
        return;
    std::set<int64_t> working = indexes;
    size_t passes = working.size();
    bool lastSucceeded = true;
    while (!working.empty() && passes > 0) {
        const int64_t i = *working.begin();
        const int64_t j = *working.rbegin();
        if (i == j)
            break;
        lastSucceeded = i >= 0 && currentDocument->exchangePageAtIndex(uint64_t(i), uint64_t(j));
        if (lastSucceeded) {
            working.erase(i);
            working.erase(j);
        }
        --passes;
    }
    if (!lastSucceeded)
        return;
    refreshAfterEdit(indexes, EditScroll::none);
    registerInverse([indexes](ZQNThumbnailBaseViewController& grid) { grid.reversePages(indexes); });
    tellPagesChanged();
}

bool ZQNThumbnailBaseViewController::movePages(const Pages& pages, int64_t destination)
{
    if (!currentDocument || pages.empty())
        return false;
    std::vector<int64_t> items;
    for (const auto& page : pages) {
        const uint64_t index = currentDocument->indexForPage(page);
        if (index >= currentDocument->pageCount())
            return false;
        items.push_back(int64_t(index));
    }
    return movePageItems(items, destination);
}

bool ZQNThumbnailBaseViewController::movePageItems(const std::vector<int64_t>& items, int64_t destination)
{
    if (!currentDocument || items.empty())
        return false;
    const int64_t count = int64_t(currentDocument->pageCount());
    for (const int64_t item : items)
        if (item < 0 || item >= count)
            return false;
    destination = std::clamp<int64_t>(destination, 0, count);
    // The index each page had before the move, where it stands now. Undo and redo find the pages
    // by these, not by their page objects: the page view makes those anew once it has drawn.
    std::vector<int64_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const auto positionOf = [&order](int64_t item) { return int64_t(std::find(order.begin(), order.end(), item) - order.begin()); };
    int64_t j = destination;
    for (const int64_t item : items) {
        const int64_t s = positionOf(item);
        if (j > 0 && s < j)
            --j;
        currentDocument->movePageAtIndex(uint64_t(s), uint64_t(j));
        order.erase(order.begin() + s);
        order.insert(order.begin() + j, item);
        ++j;
    }
    std::set<int64_t> placed;
    for (const int64_t item : items)
        placed.insert(positionOf(item));
    // Only the pages between the moved ones and the destination changed places.
    const auto [lowest, highest] = std::minmax_element(items.begin(), items.end());
    const int64_t first = std::min(*lowest, destination);
    const int64_t last = std::min(std::max(*highest, destination), count - 1);
    const std::vector<int64_t> moved(order.begin() + first, order.begin() + last + 1);
    refreshAfterEdit(placed, EditScroll::top);
    registerInverse([items, destination, first, moved](ZQNThumbnailBaseViewController& grid) {
        grid.restoreMovedPages(items, destination, first, moved);
    });
    tellPagesChanged();
    return true;
}

void ZQNThumbnailBaseViewController::restoreMovedPages(const std::vector<int64_t>& items, int64_t destination,
                                                       int64_t first, std::vector<int64_t> order)
{
    // Each index from the first on takes back its page, in turn: the pages still to go back
    // stand after it.
    for (size_t k = 0; currentDocument && k < order.size(); ++k) {
        const auto found = std::find(order.begin() + ptrdiff_t(k), order.end(), first + int64_t(k));
        if (found == order.end() || found == order.begin() + ptrdiff_t(k))
            continue;
        currentDocument->movePageAtIndex(uint64_t(first + (found - order.begin())), uint64_t(first + int64_t(k)));
        std::rotate(order.begin() + ptrdiff_t(k), found, found + 1);
    }
    const std::set<int64_t> placed(items.begin(), items.end());
    refreshAfterEdit(placed, EditScroll::centred);
    registerInverse([items, destination](ZQNThumbnailBaseViewController& grid) { grid.movePageItems(items, destination); });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::replacePages(const std::set<int64_t>& items, const Documents& documents)
{
    if (items.empty() || documents.empty()) {
        qInfo() << "replace invalid.";
        return;
    }
    int64_t position = *items.begin();
    // The signatures on the pages replaced go with them, as with OCR in place.
    const SignatureWidgetTools::RemovedSignatures signatures =
        SignatureWidgetTools::removeSignaturesOnPages(currentDocument, std::vector<int64_t>(items.begin(), items.end()));
    const TakenPages taken = takePages(currentDocument.get(), items);
    std::set<int64_t> inserted;
    TPDFDocument::ImportedNavigation brought;
    for (const auto& document : documents) {
        if (!document)
            continue;
        const TPDFDocument::ImportRun run(currentDocument, document);
        for (uint64_t i = 0; i < document->pageCount(); ++i) {
            const auto page = document->pageAtIndex(i);
            if (!page)
                continue;
            // Only the pages the kit took are counted, so that undo removes nothing else.
            if (currentDocument && position >= 0 &&
                currentDocument->insertPageObject(page, uint64_t(position), &brought))
                inserted.insert(position++);
        }
        if (thumbnailBaseViewDelegate)
            thumbnailBaseViewDelegate->insertPDFThumbnailViewControlleWithPageEditVC(this, document);
    }
    refreshAfterEdit(inserted, EditScroll::none);
    registerInverse([items, documents, inserted, brought, taken, signatures](ZQNThumbnailBaseViewController& grid) {
        grid.restoreReplacedPages(items, documents, inserted, brought, taken.pages, items, taken.bookmarks, signatures);
    });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::restoreReplacedPages(const std::set<int64_t>& replaced, const Documents& documents,
                                                          const std::set<int64_t>& inserted,
                                                          const TPDFDocument::ImportedNavigation& brought,
                                                          const Pages& removed, const std::set<int64_t>& indexes,
                                                          const TPDFBookmarkPlaces& bookmarks,
                                                          const std::vector<std::shared_ptr<void>>& signatures)
{
    // The redo imports the documents anew: what this import brought is not kept.
    takePages(currentDocument.get(), inserted, brought);
    const std::set<int64_t> placed = putBackPages(currentDocument.get(), removed, indexes, bookmarks);
    SignatureWidgetTools::restoreRemovedSignatures(currentDocument, signatures);
    refreshAfterEdit(placed, EditScroll::centred);
    registerInverse([replaced, documents](ZQNThumbnailBaseViewController& grid) {
        grid.replacePages(replaced, documents);
    });
    tellPagesChanged();
}

void ZQNThumbnailBaseViewController::didInsertFiles(const std::set<int64_t>& selection,
                                                    const TPDFDocument::ImportedNavigation& brought)
{
    refreshAfterEdit(selection, EditScroll::top);
    if (selection.empty())
        return;
    registerInverse([selection, brought](ZQNThumbnailBaseViewController& grid) {
        grid.removeInsertedPages(selection, brought);
    });
    tellPagesChanged();
}
