/*
 * Runs a debounced text search over a PDF document and keeps the hits, the current position and
 * the highlights for one front end. A search waits in the clock, gets its number on the main
 * thread, cancels its predecessor on the search queue, does the finding on a global queue and is
 * published back on the main thread in numbered order. Searches during content editing go through
 * ZQSearchContentEditing, the others straight to the document. The result fields belong to the
 * main thread and the running token to the search queue.
 */
#include "search/ZQNSearchHanddler.h"

#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "theme/ComponentLibrary.h"
#include "view/TPDFView.h"

#include "platform/DispatchQueue.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace {

// Posted after a hit is shown and after a replacement.
const QString kUndoRedoStateChanged = QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti");
// Below this many hits the snippets are cut on one thread; above, on a few.
constexpr size_t kParallelBuildHits = 4000;
// The calling thread counts as one of these, so at most three more are started.
constexpr size_t kMaxBuildThreads = 4;

}  // namespace

// --- content editing, through the kit ---

bool ZQSearchContentEditing::isEditing(const TPDFView* view) const { return view && view->isEditing(); }

TPDFDocument::EditFindList ZQSearchContentEditing::findEditAllPageString(TPDFDocument& document, const QString& key,
                                                                         uint64_t options,
                                                                         std::function<void(uint64_t)> pageHandler)
{
    return document.findEditAllPageString(key, options, std::move(pageHandler));
}

void ZQSearchContentEditing::cancelFindEditString(TPDFDocument& document)
{
    // Without a find in progress this does nothing, so runOnQueue() can call it before each
    // editing search.
    if (document.isFinding())
        document.cancelFindEditString();
}

std::shared_ptr<TPDFSelection> ZQSearchContentEditing::findBackwordEditText(TPDFDocument& document)
{
    return document.findBackwordEditText();
}

std::shared_ptr<TPDFSelection> ZQSearchContentEditing::findForwardEditText(TPDFDocument& document)
{
    return document.findForwardEditText();
}

TPDFDocument::EditReplaceCount ZQSearchContentEditing::replace(
    TPDFDocument& document, const std::shared_ptr<TPDFSelection>& selection, const QString& search,
    const QString& replacement, const std::function<void(const std::shared_ptr<TPDFSelection>&)>& handler)
{
    return document.replaceWithSelection(selection, search, replacement, handler);
}

TPDFDocument::EditReplaceCount ZQSearchContentEditing::replaceAll(TPDFDocument& document, const QString& search,
                                                                  const QString& replacement)
{
    return document.replaceAllEditTextWithString(search, replacement);
}

size_t ZQSearchContentEditing::findEditSelectionCount(const TPDFDocument& document) const
{
    // Adds up the hits page by page: lists of 2 and 3 hits give 5, and a document with no editing
    // results gives 0.
    size_t count = 0;
    if (const auto& pages = document.findEditSelections())
        for (const auto& page : *pages)
            count += page.size();
    return count;
}

// --- the timer clock ---

ZQSearchTimerClock::ZQSearchTimerClock() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setSingleShot(true);
    // The connection needs no context object, because the timer is owned here and takes the
    // connection with it.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        // The callback is moved out before it runs, so it can call start() again without its new
        // callback being wiped afterwards.
        auto fire = std::move(m_fire);
        m_fire = nullptr;
        if (fire)
            fire();
    });
}

// Defined here because the header only forward-declares QTimer, and deleting one needs the full
// type.
ZQSearchTimerClock::~ZQSearchTimerClock() = default;

void ZQSearchTimerClock::start(std::chrono::milliseconds delay, std::function<void()> fire)
{
    // Starting a running QTimer restarts it, so the new callback and the new delay both replace
    // the pending ones.
    m_fire = std::move(fire);
    m_timer->start(int(delay.count()));
}

void ZQSearchTimerClock::stop()
{
    m_timer->stop();
    // Dropping the callback also releases what it captured, such as a request with its completion.
    m_fire = nullptr;
}

bool ZQSearchTimerClock::isActive() const { return m_timer->isActive(); }

// --- a hit ---

ZQSearchMode::ZQSearchMode(std::shared_ptr<TPDFSelection> hit, uint64_t pageIndex, QString pageText, QString key)
    : selection(std::move(hit)), selectionPageIndex(pageIndex), m_pageText(std::move(pageText)), m_key(std::move(key))
{
}

const ZQSearchSnippet& ZQSearchMode::attributedString() const
{
    // A null page text means nothing is waiting to be cut: the snippet was made already, was set
    // directly or never had a source. The members are mutable and unlocked, so two threads must
    // not make the first call together.
    if (!m_pageText.isNull()) {
        m_snippet = ZQOCToolClass::searchResultSnippet(m_pageText, selection ? selection->range().location : 0, m_key);
        // Lets go of this hit's share of the page text once the snippet exists, and marks the work
        // as done.
        m_pageText = QString();
        m_key = QString();
    }
    return m_snippet;
}

void ZQSearchMode::setAttributedString(ZQSearchSnippet snippet)
{
    m_snippet = std::move(snippet);
    m_pageText = QString();
    m_key = QString();
}

// --- the engine ---

struct ZQNSearchHanddler::Request {
    QString keyword;
    uint64_t options = 0;
    bool editing = false;
    Progress progress;
    Completion completion;
    // These three are filled in by fire() when the debounce ends, while the fields above are fixed
    // when search() is called.
    uint64_t sequence = 0;
    QColor highlight;
    // Weak, so a search waiting its turn does not keep a closed document alive.
    std::weak_ptr<TPDFDocument> document;
    // Made with the request and later kept as m_runningToken, through which the next search or the
    // destructor cancels this one.
    std::shared_ptr<TPDFDocument::FindCancelToken> token = std::make_shared<TPDFDocument::FindCancelToken>();
};

std::shared_ptr<ZQNSearchHanddler> ZQNSearchHanddler::create(std::shared_ptr<ZQSearchClock> clock,
                                                             std::shared_ptr<ZQSearchContentEditing> editing)
{
    // The constructor is private, so make_shared cannot reach it. The engine must live in a
    // shared_ptr, since its callbacks rely on weak_from_this().
    return std::shared_ptr<ZQNSearchHanddler>(new ZQNSearchHanddler(std::move(clock), std::move(editing)));
}

ZQNSearchHanddler::ZQNSearchHanddler(std::shared_ptr<ZQSearchClock> clock,
                                     std::shared_ptr<ZQSearchContentEditing> editing)
    : m_clock(clock ? std::move(clock) : std::make_shared<ZQSearchTimerClock>()),
      m_editing(editing ? std::move(editing) : std::make_shared<ZQSearchContentEditing>()),
      m_searchQueue(std::make_unique<orlo::DispatchQueue>(QString::fromLatin1(kQueueLabel)))
{
}

ZQNSearchHanddler::~ZQNSearchHanddler()
{
    // The token may only be touched on the search queue, hence the sync. The wait is short because
    // the finding itself runs on a global queue.
    m_clock->stop();
    // A search still running for this engine stops at its next check; nobody waits for it.
    m_searchQueue->sync([this] {
        if (m_runningToken)
            m_runningToken->cancel();
    });
}

bool ZQNSearchHanddler::isEditing() const { return m_editing->isEditing(pdfView.data()); }

QString ZQNSearchHanddler::normalizedKey(const QString& keyword)
{
    return keyword.normalized(QString::NormalizationForm_KC);
}

QColor ZQNSearchHanddler::highlightColor()
{
    QColor color = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorWarning/base"));
    color.setAlphaF(float(kHighlightAlpha));
    return color;
}

void ZQNSearchHanddler::search(const QString& keyword, bool caseSensitive, bool wholeWords, Progress progress,
                               Completion completion)
{
    auto request = std::make_shared<Request>();
    request->keyword = keyword;
    request->options = searchOptions(caseSensitive, wholeWords);
    // Read now, not when the timer fires: the request keeps the editing state of the moment it was
    // made.
    request->editing = isEditing();
    request->progress = std::move(progress);
    request->completion = std::move(completion);
    m_clock->stop();
    std::weak_ptr<ZQNSearchHanddler> weak = weak_from_this();
    // Each call replaces the pending shot, so only the last keyword typed within the interval is
    // searched; 0.5 becomes 500 ms. The weak capture keeps a pending shot from prolonging the
    // engine's life.
    m_clock->start(std::chrono::milliseconds(qint64(debounceInterval * 1000)), [weak, request] {
        if (auto self = weak.lock())
            self->fire(request);
    });
}

void ZQNSearchHanddler::fire(const std::shared_ptr<Request>& request)
{
    // Numbered here and not in search(): a request replaced during the debounce would otherwise
    // leave a gap, and publish() would wait at that gap for good.
    request->sequence = m_nextSequence++;
    // The theme is read here on the main thread, because buildResults() runs on other threads.
    request->highlight = highlightColor();
    if (pdfView)
        request->document = pdfView->document();
    std::weak_ptr<ZQNSearchHanddler> weak = weak_from_this();
    m_searchQueue->async([weak, request] {
        if (auto self = weak.lock())
            self->runOnQueue(request);
    });
}

void ZQNSearchHanddler::runOnQueue(const std::shared_ptr<Request>& request)
{
    std::weak_ptr<ZQNSearchHanddler> weak = weak_from_this();
    // Each request must post exactly one step, even when it fails or is cancelled, since publish()
    // does not go past a missing number.
    auto post = [weak, sequence = request->sequence](std::function<void()> step) {
        orlo::MainQueue::async([weak, sequence, step = std::move(step)] {
            if (auto self = weak.lock())
                self->publish(sequence, step);
        });
    };
    auto document = request->document.lock();
    if (!document) {
        // With no view or document left, the user hears a beep and the completion gets an empty
        // list. This goes through post() as well, so the request's number is used up.
        post([weak, completion = request->completion] {
            QApplication::beep();
            auto self = weak.lock();
            if (!self)
                return;
            self->clearResults(true);
            if (completion)
                completion({});
        });
        return;
    }
    // The superseded search is only told to stop. It still publishes what it found, ahead of this
    // one.
    if (m_runningToken)
        m_runningToken->cancel();
    m_runningToken = request->token;
    // A copy of the pointer, so the background work can go on using it after the engine is
    // destroyed.
    auto editing = m_editing;
    // The editing find is not given the token, so an earlier one is stopped through the document
    // instead.
    if (request->editing)
        editing->cancelFindEditString(*document);
    const QString key = normalizedKey(request->keyword);

    // The document goes back to the main thread with the results, so that a tab closed during
    // the search lets go of it there.
    orlo::GlobalQueue::async([weak, request, document = std::move(document), editing, key, post]() mutable {
        // Progress is called on whichever thread the find reports from, with no hop to the main
        // queue here, and stops once the engine is gone.
        auto pageHandler = [weak, progress = request->progress](uint64_t index) {
            if (progress && weak.lock())
                progress(index);
        };
        std::vector<TPDFDocument::PageFindResult> pages;
        if (request->editing) {
            auto lists = editing->findEditAllPageString(*document, key, request->options, pageHandler);
            // The page list the hits' indices are read from is the main thread's.
            orlo::MainQueue::sync(
                [&] {
                    for (auto& list : lists) {
                        auto page = list.empty() ? nullptr : list.front()->page();
                        if (!page)
                            continue;
                        const uint64_t index = document->indexForPage(page);
                        // The page text stays null for editing hits, which tells buildResults() to
                        // cut their snippets from the selections.
                        pages.push_back({index, std::move(list), QString(), std::move(page)});
                    }
                },
                [token = request->token] { return !token || !token->isCancelled(); });
        } else {
            pages = document->findString(key, request->options, request->token, pageHandler);
        }
        // Held by a shared_ptr because a std::function must be copyable: copies of the step share
        // one result, which is moved out when the step runs.
        auto results = std::make_shared<decltype(buildResults(pages, key, request->highlight))>(
            buildResults(pages, key, request->highlight));
        post([weak, results, key, completion = request->completion, document = std::move(document)] {
            auto self = weak.lock();
            if (!self)
                return;
            // All result fields change together on the main thread before the completion runs, so
            // it can read any of them.
            self->searchSectionResults = std::move(results->first);
            self->searchResults = std::move(results->second);
            self->searchKey = key;
            self->showIdx = 0;
            self->resultCount = int64_t(self->searchResults.size());
            if (completion)
                completion(self->searchSectionResults);
        });
    });
}

void ZQNSearchHanddler::publish(uint64_t sequence, std::function<void()> step)
{
    // If search 1 finishes before search 0, its step is stored here; when step 0 arrives, both
    // run, 0 first.
    m_ready.emplace(sequence, std::move(step));
    for (auto it = m_ready.find(m_nextToPublish); it != m_ready.end(); it = m_ready.find(m_nextToPublish)) {
        auto next = std::move(it->second);
        // The entry is removed and the counter moved on before the step runs, so a step that leads
        // back into this method finds consistent state. For the same reason the loop looks the
        // next number up afresh.
        m_ready.erase(it);
        ++m_nextToPublish;
        next();
    }
}

std::pair<ZQSearchSections, std::vector<std::shared_ptr<ZQSearchMode>>> ZQNSearchHanddler::buildResults(
    const std::vector<TPDFDocument::PageFindResult>& pages, const QString& key, const QColor& color)
{
    // One group per page, each built on its own; many hits are split over a few threads.
    std::vector<std::shared_ptr<ZQBotaSearchSectionModel>> built(pages.size());
    // Each thread writes only the slots of its own page range in a vector sized beforehand, so no
    // lock is needed.
    auto buildRange = [&](size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p) {
            const auto& page = pages[p];
            // The slot stays null and is left out when the groups are collected below.
            if (page.matches.empty() || !page.matches.front() || !page.matches.front()->page())
                continue;
            auto section = std::make_shared<ZQBotaSearchSectionModel>();
            section->pageIndex = int64_t(page.pageIndex);
            // The page's hits share one allocation: a search with tens of thousands of hits
            // would otherwise spend much of its building, and later its freeing, in the allocator.
            auto block = std::make_shared<std::vector<ZQSearchMode>>();
            block->reserve(page.matches.size());
            for (const auto& selection : page.matches) {
                selection->setColor(color);
                // The search's own page text when it handed one out, cut when the row is first
                // shown; editing hits read their page now, off the GUI thread.
                if (!page.pageText.isEmpty()) {
                    block->emplace_back(selection, page.pageIndex, page.pageText, key);
                    continue;
                }
                block->emplace_back(selection, page.pageIndex, QString(), QString())
                    .setAttributedString(ZQOCToolClass::searchResultSnippet(*selection, key));
            }
            section->items.reserve(block->size());
            // Each item points into the block and shares its ownership, so keeping one hit keeps
            // its whole page's hits in memory. The block must not grow after this, or the pointers
            // would dangle.
            for (ZQSearchMode& mode : *block)
                section->items.emplace_back(block, &mode);
            built[p] = std::move(section);
        }
    };
    size_t hits = 0;
    for (const auto& page : pages)
        hits += page.matches.size();
    // Judged by the first page alone. Editing hits read their pages while the snippets are cut, so
    // they stay on one thread.
    const bool editingHits = !pages.empty() && pages.front().pageText.isEmpty();
    // With 8 cores, 3999 hits use one thread and 4000 use four. hardware_concurrency() may return
    // 0, which the clamp raises to 1.
    const size_t workers = editingHits || hits < kParallelBuildHits
                               ? 1
                               : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxBuildThreads);
    std::vector<std::thread> threads;
    // Rounded up so no page is left over: 10 pages for 4 workers give chunks of 3, 3, 3 and 1.
    // With 5 pages the chunks are 2, 2, 1 and an empty one.
    const size_t chunk = (pages.size() + workers - 1) / std::max<size_t>(workers, 1);
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(buildRange, std::min(pages.size(), w * chunk), std::min(pages.size(), (w + 1) * chunk));
    buildRange(0, std::min(pages.size(), chunk));
    for (auto& thread : threads)
        thread.join();

    ZQSearchSections sections;
    std::vector<std::shared_ptr<ZQSearchMode>> flat;
    flat.reserve(hits);
    for (auto& section : built) {
        if (!section)
            continue;
        // The flat list and the groups share the same hit objects in the same page order, so a
        // change made through one shows in the other.
        flat.insert(flat.end(), section->items.begin(), section->items.end());
        sections.push_back(std::move(section));
    }
    return {std::move(sections), std::move(flat)};
}

void ZQNSearchHanddler::clearResults(bool invalidateTimer)
{
    searchResults.clear();
    searchSectionResults.clear();
    searchKey = QString();
    showIdx = 0;
    resultCount = 0;
    // This drops a search still waiting in the debounce; one that has already fired goes on and
    // publishes.
    if (invalidateTimer)
        m_clock->stop();
}

int64_t ZQNSearchHanddler::nextIndex()
{
    // Stops at the last hit without wrapping: with 5 hits, 3 becomes 4 and 4 stays 4. With no hits
    // the result is -1, which is not a usable index.
    showIdx = std::min<int64_t>(showIdx + 1, int64_t(searchResults.size()) - 1);
    return showIdx;
}

int64_t ZQNSearchHanddler::previousIndex()
{
    showIdx = showIdx <= 1 ? 0 : showIdx - 1;
    return showIdx;
}

void ZQNSearchHanddler::showSelection(const std::shared_ptr<TPDFSelection>& selection,
                                      const std::shared_ptr<ZQSearchMode>& model)
{
    TPDFView* view = pdfView.data();
    if (!selection) {
        clearHighlight(true);
        return;
    }
    if (!view || !view->document())
        return;
    int64_t index = 0;
    // A selection without a page falls back on the index stored with its hit, and without a hit on
    // page 0.
    if (const auto page = selection->page())
        index = int64_t(view->document()->indexForPage(page));
    else if (model)
        index = int64_t(model->selectionPageIndex);
    view->goToPageIndex(index, false);
    std::vector<std::shared_ptr<TPDFSelection>> shown{selection};
    // Compared by pointer, so an equal selection made elsewhere does not count as one of the
    // results.
    const bool isHit = std::any_of(searchResults.begin(), searchResults.end(),
                                   [&](const auto& hit) { return hit && hit->selection == selection; });
    if (isHit && !isEditing()) {
        const QColor current = highlightColor();
        QColor other = current;
        other.setAlphaF(float(kOtherHitAlpha));
        shown.reserve(searchResults.size());
        for (const auto& hit : searchResults) {
            if (!hit || !hit->selection)
                continue;
            // Colours are set again on every call, because the hit shown before has to go from the
            // strong colour back to the pale one.
            hit->selection->setSelectionColor(hit->selection == selection ? current : other);
            if (hit->selection != selection)
                shown.push_back(hit->selection);
        }
    }
    view->setHighlightedSelections(shown);
    view->setNeedsDisplayAnnotationViewForVisiblePages();
    orlo::NotificationCenter::defaultCenter().post(kUndoRedoStateChanged);
}

void ZQNSearchHanddler::clearHighlights() { clearHighlight(false); }

void ZQNSearchHanddler::clearHighlight(bool animated)
{
    TPDFView* view = pdfView.data();
    if (!view)
        return;
    // Only the editing branch uses the animated flag.
    if (isEditing())
        view->setHighlightedSelection(nullptr, animated);
    else
        view->setHighlightedSelections({});
    view->setNeedsDisplayAnnotationViewForVisiblePages();
}

TPDFDocument::EditReplaceCount ZQNSearchHanddler::replace(const std::shared_ptr<TPDFSelection>& selection,
                                                          const QString& searchString, const QString& replaceString,
                                                          SelectionHandler completion)
{
    TPDFView* view = pdfView.data();
    if (!view || !view->document() || !selection)
        return {};
    // The handler may outlive the view, and reportReplaced() then receives null. The caller's
    // completion runs before the view's owner is told.
    QPointer<TPDFView> shown(view);
    return m_editing->replace(*view->document(), selection, searchString, replaceString,
                              [completion, shown](const std::shared_ptr<TPDFSelection>& inserted) {
                                  if (completion)
                                      completion(inserted);
                                  reportReplaced(shown);
                              });
}

QString ZQNSearchHanddler::noRoomMessage(const TPDFDocument::EditReplaceCount& count, bool all)
{
    if (count.noRoom == 0)
        return QString();
    if (!all)
        return appLocalizedString(
            QStringLiteral("The text was not replaced: the page has no room for the longer text."));
    const QLocale locale;
    // Both numbers go into one arg() call, so digits from the first cannot be mistaken for a
    // placeholder. In an English locale, 1200 replaced and 3 without room start the text with
    // "1,200 replaced, 3 left".
    return appLocalizedString(QStringLiteral("%1 replaced, %2 left as they were: their pages have no room for the longer text."))
        .arg(locale.toString(qulonglong(count.replaced)), locale.toString(qulonglong(count.noRoom)));
}

QString ZQNSearchHanddler::replaceAllMessage(const TPDFDocument::EditReplaceCount& count)
{
    // Every match was gone by the time the replacement looked for it again.
    if (count.replaced == 0 && count.noRoom == 0)
        return appLocalizedString(QStringLiteral("No related content found, please change keyword."));
    return noRoomMessage(count, true);
}

void ZQNSearchHanddler::reportReplaced(TPDFView* view)
{
    if (view)
        if (const std::shared_ptr<TPDFViewDelegate> owner = view->delegate())
            owner->PDFViewEditingOperationDidChanged(view);
    orlo::NotificationCenter::defaultCenter().post(kUndoRedoStateChanged);
}
