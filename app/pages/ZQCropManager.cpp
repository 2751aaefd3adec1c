/*
 * Holds the crop mode and the manual rectangle for the whole process, and the functions that work
 * out and apply crop boxes. The mode is stored as two switches, where both off means manual, and
 * every change of mode saves them. The three crop functions share one path: indexes become pages,
 * each page gets a box, and setCropBoxes applies them together as one undo step. The white margin
 * boxes are computed on a background queue and handed back without being applied.
 */
#include "pages/ZQCropManager.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQCropTools.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"

#include <algorithm>
#include <map>

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// Checks for the key first, so that a stored false is told apart from a setting never written.
bool storedBool(const QString& key, bool fallback)
{
    return store().contains(key) ? store().boolForKey(key) : fallback;
}

}  // namespace

ZQCropManager& ZQCropManager::shared()
{
    // The settings are loaded inside the initializer, so no caller gets the manager before its
    // switches are set.
    static ZQCropManager* manager = [] {
        auto* created = new ZQCropManager;  // lives as long as the process
        created->loadSettings();
        return created;
    }();
    return *manager;
}

void ZQCropManager::loadSettings()
{
    cropSeparateOn = storedBool(QString::fromLatin1(kSeparateKey), false);
    cropAutoOn = storedBool(QString::fromLatin1(kAutoKey), false);
    // A store written by hand may hold both; content-based wins.
    if (cropSeparateOn)
        cropAutoOn = false;
    // Written back at once, so a store that held both switches is left with one.
    saveSwitches();
}

ZQCropMode ZQCropManager::mode() const
{
    if (cropSeparateOn)
        return ZQCropMode::contentBased;
    if (cropAutoOn)
        return ZQCropMode::ratioFixed;
    return ZQCropMode::manual;
}

// Both switches are derived from the one mode, so they cannot end up on together.
void ZQCropManager::setMode(ZQCropMode mode)
{
    cropSeparateOn = mode == ZQCropMode::contentBased;
    cropAutoOn = mode == ZQCropMode::ratioFixed;
    saveSwitches();
}

void ZQCropManager::recordManualSelection(const QRectF& selection)
{
    cropRect = selection;
    setMode(ZQCropMode::manual);
}

// A reset is the same as dragging the selection over the whole preview page: it also returns the
// mode to manual.
void ZQCropManager::reset(const QRectF& previewPageBounds)
{
    recordManualSelection(previewPageBounds);
}

// Only the switches are stored. cropRect lasts no longer than the process.
void ZQCropManager::saveSwitches()
{
    store().setValue(QString::fromLatin1(kSeparateKey), cropSeparateOn);
    store().setValue(QString::fromLatin1(kAutoKey), cropAutoOn);
    store().synchronize();
}

// The first read writes the default, true, into the store, so even a plain query can change the
// settings.
bool ZQCropManager::syncChangeBounds()
{
    const QString key = QString::fromLatin1(kSyncChangeBoundsKey);
    if (!store().contains(key)) {
        store().setValue(key, true);
        store().synchronize();
    }
    return store().boolForKey(key);
}

void ZQCropManager::setSyncChangeBounds(bool on)
{
    store().setValue(QString::fromLatin1(kSyncChangeBoundsKey), on);
    store().synchronize();
}

namespace ZQCropping {

// Turns page numbers counted from 1 into indexes counted from 0 and drops anything below 1: {0, 1,
// 5} gives {0, 4}. The current page, when chosen, replaces the list altogether. There is no upper
// limit here; pagesAt skips indexes past the end.
std::vector<int64_t> chosenPageIndexes(const std::vector<int64_t>& pageNumbers, bool currentPageChosen,
                                       int64_t currentPageIndex)
{
    if (currentPageChosen)
        return {currentPageIndex};
    std::vector<int64_t> indexes;
    for (int64_t number : pageNumbers)
        if (number >= 1)
            indexes.push_back(number - 1);
    return indexes;
}

// The content-based mode measures the preview page alone, while the fixed ratio mode takes one box
// from all the chosen pages.
QRectF previewSelection(const ZQCropManager& state, TPDFPage& previewPage, TPDFDocument& document,
                        const std::vector<int64_t>& chosen, const QRectF& currentCropBox)
{
    switch (state.mode()) {
    case ZQCropMode::contentBased: return ZQCropTools::getPageForegroundBox(previewPage);
    case ZQCropMode::ratioFixed: return ZQCropTools::getDocumentPageForegroundBox(document, chosen);
    case ZQCropMode::manual: break;
    }
    // Until a manual selection has been recorded, the page's present crop box is shown.
    return state.cropRect.value_or(currentCropBox);
}

namespace {

// Indexes outside the document are skipped, so the result can be shorter than the list and must
// not be matched to it by position.
std::vector<std::shared_ptr<TPDFPage>> pagesAt(TPDFDocument& document, const std::vector<int64_t>& chosen)
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (int64_t index : chosen) {
        if (index < 0 || uint64_t(index) >= document.pageCount())
            continue;
        if (auto page = document.pageAtIndex(uint64_t(index)))
            pages.push_back(std::move(page));
    }
    return pages;
}

template <class BoxFor>
std::vector<std::shared_ptr<TPDFPage>> cropEach(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                orlo::UndoManager* undo, BoxFor boxFor)
{
    const auto pages = pagesAt(document, chosen);
    // All the boxes are worked out before the first one is set, so boxFor sees the pages as they
    // were before this crop.
    std::vector<QRectF> boxes;
    for (const auto& page : pages)
        boxes.push_back(boxFor(*page));
    setCropBoxes(pages, boxes, undo);
    return pages;
}

}  // namespace

// Gives the pages one common size, the largest content width and height found, without cutting
// into any content box that lies on its page. With content (100, 100, 300, 400) and (50, 200, 400,
// 300) on pages of 612 × 792, the size is 400 × 400 and the boxes start at (100, 100) and (50,
// 100).
std::vector<QRectF> whiteMarginBoxes(const std::vector<QRectF>& foregrounds, const std::vector<QRectF>& mediaBoxes)
{
    double w = 0, h = 0;
    for (const QRectF& g : foregrounds) {
        w = std::max(w, g.width());
        h = std::max(h, g.height());
    }
    std::vector<QRectF> boxes;
    for (size_t i = 0; i < foregrounds.size() && i < mediaBoxes.size(); ++i) {
        const QRectF& g = foregrounds[i];
        const QRectF& b = mediaBoxes[i];
        // A page smaller than the common size gets its full width or height instead.
        const double width = std::min(b.width(), w), height = std::min(b.height(), h);
        // Rectangles here are in page space: y grows upwards, so the top edge is y + height.
        const double leftMargin = g.left() - b.left(), rightMargin = (b.left() + b.width()) - (g.left() + g.width());
        // The box lines up with the content's edge on the side with the smaller margin and grows
        // towards the other. Content from 500 to 600 on a page 612 wide has margins of 500 and 12,
        // so a width of 400 starts at 200.
        double x = leftMargin > rightMargin ? g.left() + g.width() - w : g.left();
        // The top edges coincide, so extra height is added below the content.
        double y = g.top() + g.height() - h;
        // Pushes a box that hangs over an edge back onto the page without changing its size: a y
        // of -340 on a page starting at 0 becomes 0.
        if (x < b.left())
            x = b.left();
        else if (x + width > b.left() + b.width())
            x = b.left() + b.width() - width;
        if (y < b.top())
            y = b.top();
        else if (y + height > b.top() + b.height())
            y = b.top() + b.height() - height;
        boxes.emplace_back(x, y, width, height);
    }
    return boxes;
}

// Both callbacks are posted to the main queue. done gets no value when the document is null, a
// page cannot be had or the work was cancelled; an empty index list gives an empty vector instead.
// boxes follow the order of indexes.
void whiteMarginBoxesAsync(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes,
                           std::shared_ptr<std::atomic_bool> cancel, std::function<void(int)> progress,
                           std::function<void(std::optional<std::vector<QRectF>>)> done)
{
    orlo::GlobalQueue::async([document, indexes, cancel, progress = std::move(progress), done = std::move(done)]() mutable {
        // One drawing per page: the first pass's content boxes serve the second pass too.
        std::map<int64_t, QRectF> contentBoxes;
        std::vector<QRectF> foregrounds, mediaBoxes;
        bool complete = document != nullptr;
        for (size_t k = 0; complete && k < indexes.size(); ++k) {
            // Looked at once before each page, so a cancel that arrives while the last page is
            // being measured no longer has an effect.
            if (cancel && cancel->load()) {
                complete = false;
                break;
            }
            const auto page = indexes[k] >= 0 ? document->pageAtIndex(uint64_t(indexes[k])) : nullptr;
            if (!page) {
                complete = false;
                break;
            }
            auto found = contentBoxes.find(indexes[k]);
            // An index that occurs twice is measured once, yet it still adds an entry to both
            // lists below, which whiteMarginBoxes pairs by position.
            if (found == contentBoxes.end())
                found = contentBoxes.emplace(indexes[k], ZQCropTools::getPageForegroundBox(*page)).first;
            foregrounds.push_back(found->second);
            mediaBoxes.push_back(page->boundsForBox(kTPDFDisplayBoxMediaBox));
            if (progress)
                orlo::MainQueue::async([progress, n = int(k + 1)] { progress(n); });
        }
        std::optional<std::vector<QRectF>> boxes;
        if (complete)
            boxes = whiteMarginBoxes(foregrounds, mediaBoxes);
        orlo::MainQueue::async([done = std::move(done), boxes = std::move(boxes)] {
            if (done)
                done(boxes);
        });
    });
}

// Applies the boxes pair by pair and stops at the end of the shorter list. Without an undo manager
// the change is made but no undo step is registered.
void setCropBoxes(const std::vector<std::shared_ptr<TPDFPage>>& pages, const std::vector<QRectF>& boxes,
                  orlo::UndoManager* undo)
{
    std::vector<QRectF> previous;
    for (size_t i = 0; i < pages.size() && i < boxes.size(); ++i) {
        // Has to be read before the new box is set, or undo would have nothing to go back to.
        previous.push_back(pages[i]->boundsForBox(kTPDFDisplayBoxCropBox));
        pages[i]->setBoundsForBox(boxes[i], kTPDFDisplayBoxCropBox);
    }
    if (undo && !pages.empty())
        undo->registerUndo(pages.front().get(), [pages, previous, undo] { setCropBoxes(pages, previous, undo); });
}

std::vector<std::shared_ptr<TPDFPage>> cropManual(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                  const QRectF& selection, orlo::UndoManager* undo)
{
    return cropEach(document, chosen, undo, [&](TPDFPage& page) {
        // The selection is cut to each page separately: (100, 100, 600, 400) on a page 612 wide
        // becomes (100, 100, 512, 400).
        const QRectF inside = selection.intersected(page.boundsForBox(kTPDFDisplayBoxMediaBox));
        // A selection that misses the page would leave nothing to show: the page keeps its box.
        return inside.isEmpty() ? page.boundsForBox(kTPDFDisplayBoxCropBox) : inside;
    });
}

std::vector<std::shared_ptr<TPDFPage>> cropContentBased(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                        orlo::UndoManager* undo)
{
    // Each page is measured by itself, so the resulting boxes can differ in size from page to
    // page.
    return cropEach(document, chosen, undo, [](TPDFPage& page) {
        return ZQCropTools::getPageForegroundBox(page).intersected(page.boundsForBox(kTPDFDisplayBoxMediaBox));
    });
}

std::vector<std::shared_ptr<TPDFPage>> cropRatioFixed(TPDFDocument& document, const std::vector<int64_t>& chosen,
                                                      const QRectF& selection, orlo::UndoManager* undo)
{
    // The page is not consulted: all the chosen pages get the same rectangle, exactly as passed
    // in.
    return cropEach(document, chosen, undo, [&](TPDFPage&) { return selection; });
}

}  // namespace ZQCropping
