// Setting the crop boxes of the tab's pages: to given rectangles within each sheet, to one
// rectangle as it is, and to the white-margin boxes worked out off the GUI thread; each is one undo step of the page view, and
// the view stays on the part of the page it showed.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropController.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQCropModeHost.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/UndoManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/SKProgressController.h"

#include <QPointer>

void ZQMainViewController::cropPagesAtIndexs(const std::vector<int64_t>& indexes, const std::vector<QRectF>& rects)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    const std::shared_ptr<TPDFPage> current = view ? view->currentPage() : nullptr;
    if (!current || !document || rects.empty())
        return;
    // The part of the current page in view, in page space, to come back to.
    const QRectF shown = view->convertRectToPage(QRectF(view->rect()), current);
    std::vector<int64_t> changed;
    std::vector<QRectF> previous;
    for (size_t k = 0; k < indexes.size(); ++k) {
        const auto page = indexes[k] >= 0 ? document->pageAtIndex(uint64_t(indexes[k])) : nullptr;
        if (!page)
            continue;
        const QRectF inside = rects[k % rects.size()].intersected(page->boundsForBox(kTPDFDisplayBoxMediaBox));
        changed.push_back(indexes[k]);
        previous.push_back(page->boundsForBox(kTPDFDisplayBoxCropBox));
        // A rectangle that misses the sheet would leave nothing to show: the page keeps its box.
        if (!inside.isEmpty())
            page->setBoundsForBox(inside, kTPDFDisplayBoxCropBox);
        ZQNThumbnail(document, indexes[k]).removeCacheImage(false);
        reloadIfThumDataWithPageIndex(indexes[k]);
    }
    if (changed.empty())
        return;
    const std::weak_ptr<bool> alive = m_alive;
    view->undoManager().registerUndo(document.get(), [this, alive, changed, previous] {
        if (!alive.expired())
            cropPagesAtIndexs(changed, previous);
    });
    view->layoutDocumentView();
    view->setDisplayBox(kTPDFDisplayBoxCropBox);
    view->goToPage(current);
    view->scrollToRect(shown, current, false);
    view->setNeedsDisplayForVisiblePages();
}

bool ZQMainViewController::autoCropPagesAtIndexs(const std::vector<int64_t>& indexes, const QRectF& rect)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    // An empty rectangle would leave nothing of the pages to show.
    if (!document || rect.isEmpty())
        return false;
    const std::shared_ptr<TPDFPage> current = view->currentPage();
    const QRectF shown = current ? view->convertRectToPage(QRectF(view->rect()), current) : QRectF();
    std::vector<int64_t> changed;
    std::vector<QRectF> previous;
    for (const int64_t index : indexes) {
        const auto page = index >= 0 ? document->pageAtIndex(uint64_t(index)) : nullptr;
        if (!page)
            continue;
        changed.push_back(index);
        previous.push_back(page->boundsForBox(kTPDFDisplayBoxCropBox));
        page->setBoundsForBox(rect, kTPDFDisplayBoxCropBox);
        ZQNThumbnail(document, index).removeCacheImage(false);
    }
    if (changed.empty())
        return false;
    const std::weak_ptr<bool> alive = m_alive;
    view->undoManager().registerUndo(document.get(), [this, alive, changed, previous] {
        if (!alive.expired())
            cropPagesAtIndexs(changed, previous);
    });
    view->layoutDocumentView();
    view->setDisplayBox(kTPDFDisplayBoxCropBox);
    if (current) {
        view->goToPage(current);
        view->scrollToRect(shown, current, false);
    }
    view->setNeedsDisplayForVisiblePages();
    return true;
}

void ZQMainViewController::autoCropPagesWhiteMargin(const std::vector<int64_t>& indexes, std::function<void(bool)> done)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document || indexes.empty() || m_whiteMarginCancel) {
        if (done)
            done(false);
        return;
    }
    m_whiteMarginCancel = std::make_shared<std::atomic_bool>(false);
    const std::weak_ptr<bool> alive = m_alive;
    ZQCropping::whiteMarginBoxesAsync(
        document, indexes, m_whiteMarginCancel,
        [this, alive](int pagesDone) {
            // An open progress sheet follows the pages worked out.
            if (!alive.expired() && m_progressSheet)
                m_progressSheet->setDoubleValue(pagesDone);
        },
        [this, alive, indexes, weak = std::weak_ptr<TPDFDocument>(document), cancel = m_whiteMarginCancel,
         done = std::move(done)](std::optional<std::vector<QRectF>> boxes) {
            if (alive.expired()) {
                if (done)
                    done(false);
                return;
            }
            m_whiteMarginCancel.reset();
            // A cancel that came after the last page was worked out, before its boxes arrived here,
            // still leaves the pages as they are.
            if (cancel->load())
                boxes.reset();
            // The boxes belong to the document they were worked out on.
            const bool same = listView() && listView()->document() && listView()->document() == weak.lock();
            if (boxes && same)
                cropPagesAtIndexs(indexes, *boxes);
            if (done)
                done(boxes && same);
        });
}

void ZQMainViewController::cropWhiteMarginsWithProgress(const std::vector<int64_t>& indexes)
{
    if (indexes.empty() || m_whiteMarginCancel)
        return;
    beginProgressSheetWithMessage(appLocalizedString(QStringLiteral("Cropping white margins")) + QStringLiteral("..."),
                                  double(indexes.size()));
    const std::weak_ptr<bool> alive = m_alive;
    autoCropPagesWhiteMargin(indexes, [this, alive](bool cropped) {
        if (alive.expired())
            return;
        dismissProgressSheet();
        if (!cropped)
            return;
        // The crop's undo step is its count: counted now, and taken back by Undo.
        if (TPDFListView* view = listView()) {
            view->undoManager().closeEventGroupNow();
            if (ZQCropController* crop = ZQCropModeHost::controllerBeside(*view))
                crop->reloadData();
        }
    });
}

void ZQMainViewController::cancelWhiteMarginCrop()
{
    if (m_whiteMarginCancel)
        m_whiteMarginCancel->store(true);
}
