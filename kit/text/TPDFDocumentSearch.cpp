// The document text search of TPDFDocument.

#include "document/TPDFDocument.h"

#include "config/TPDFKitConfig.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"

#include "platform/DispatchQueue.h"
#include "platform/MainQueue.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

constexpr std::chrono::milliseconds kSlice{8};

// A page object of the document's class for one page's search, dropped with its text page after
// that page, so the document's own pages gain no text pages from a search. Its annotations are
// none of the document's, so their load is told to nobody.
std::shared_ptr<TPDFPage> transientPage(const std::shared_ptr<TPDFDocument>& document, uint64_t index)
{
    auto page = document->pageClass();
    if (page) {
        const TPDFPage::SilentAnnotationLoad silent;
        page->initWithDocument(document, index);
    }
    return page;
}

// The delegate is read when the callback runs, not when it is posted.
void post(const std::shared_ptr<TPDFDocument>& document, std::function<void(TPDFDocumentDelegate&, TPDFDocument&)> call)
{
    orlo::MainQueue::async([document, call = std::move(call)] {
        if (auto delegate = document->delegate())
            call(*delegate, *document);
    });
}

// Each page's start reported on the main queue.
std::function<void(uint64_t)> everyPageOnMain(std::function<void(uint64_t)> handler)
{
    if (!handler)
        return nullptr;
    return [handler = std::move(handler)](uint64_t index) { orlo::MainQueue::async([handler, index] { handler(index); }); };
}

// The latest page begun, reported on the main queue once a frame at most and with at most one
// call waiting there: pages come much faster than a progress bar can show them, and a post for
// each would wake the main thread once a page. Called on the searching thread only.
class LatestPageOnMain {
public:
    static constexpr qint64 kFrameMs = 16;

    explicit LatestPageOnMain(std::function<void(uint64_t)> handler) : m_handler(std::move(handler)) {}

    void operator()(uint64_t index)
    {
        if (!m_handler)
            return;
        m_state->latest = index;
        m_begun = true;
        if (m_sincePost.isValid() && m_sincePost.elapsed() < kFrameMs)
            return;
        post();
    }

    // After the search: its last page, unless a call made or waiting reports it already.
    void flush()
    {
        if (m_handler && m_begun && m_state->reported != m_state->latest)
            post();
    }

private:
    struct State {
        std::atomic<uint64_t> latest{0};
        std::atomic<uint64_t> reported{UINT64_MAX};
        std::atomic<bool> waiting{false};
    };

    void post()
    {
        m_sincePost.start();
        if (m_state->waiting.exchange(true))
            return;
        orlo::MainQueue::async([handler = m_handler, state = m_state] {
            state->waiting = false;
            const uint64_t index = state->latest.load();
            state->reported = index;
            handler(index);
        });
    }

    std::function<void(uint64_t)> m_handler;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    QElapsedTimer m_sincePost;
    bool m_begun = false;
};

}  // namespace

std::vector<TPDFDocument::PageFindResult> TPDFDocument::searchPages(const QString& string, uint64_t options,
                                                                 const std::function<bool()>& keepGoing,
                                                                 const std::function<void(uint64_t)>& pageStarted,
                                                                 bool withText)
{
    std::vector<PageFindResult> result;
    auto self = shared_from_this();
    const uint64_t version = m_pageListVersion;
    CTaskQueueManager::sharedManager()->submitSearchAsyncTask([&] {
        uint64_t i = 0;
        while (i < pageCount() && keepGoing()) {
            // Pages go to the engine queue in slices of a few milliseconds: one task per page
            // would spend much of the search waking threads, one task for all would keep every
            // other engine call waiting. Inside a slice the steps run inline, and the cancel
            // flag is read before each page and after every match.
            onEngine([&] {
                const auto sliceEnd = std::chrono::steady_clock::now() + kSlice;
                do {
                    PageFindResult page{i, {}, {}, transientPage(self, i)};
                    if (pageStarted)
                        pageStarted(i);
                    const auto& searcher = page.page;
                    VTQPDFTextPageFind* find = searcher ? searcher->beginFindString(string, 0, options) : nullptr;
                    while (auto match = searcher ? searcher->nextFindString(find, searcher) : nullptr) {
                        if (!keepGoing())
                            break;
                        page.matches.push_back(std::move(match));
                    }
                    if (searcher)
                        searcher->cancelFindString(find);
                    if (!page.matches.empty()) {
                        // The searcher's text page is still loaded: reading it now costs no
                        // second extraction. It may become the document's page, without it.
                        if (withText)
                            page.pageText = searcher->string().value_or(QString());
                        searcher->releaseKeptContent();
                        result.push_back(std::move(page));
                    }
                    ++i;
                } while (i < pageCount() && keepGoing() && std::chrono::steady_clock::now() < sliceEnd);
            });
        }
    });
    // The document's page list is the main thread's: the hits get their pages there. A search
    // cancelled while the main thread is busy does not wait for it.
    if (result.empty())
        return result;
    bool adopted = false;
    if (orlo::MainQueue::sync([&] { adopted = adoptFoundPages(result, version); }, keepGoing) && adopted)
        return result;
    // Page objects that never became the document's go on the engine queue, as other searchers do.
    onEngine([&] { result.clear(); });
    return {};
}

bool TPDFDocument::adoptFoundPages(std::vector<PageFindResult>& pages, uint64_t version)
{
    if (version != m_pageListVersion)
        return false;
    for (auto& page : pages) {
        auto installed = installPageMadeInBackground(page.pageIndex, page.page);
        if (installed == page.page)
            continue;
        // The document had made the page already: the matches are on its object.
        for (const auto& match : page.matches) {
            match->setPage(installed);
            for (const auto& line : match->selectionsByLine())
                line->setPage(installed);
        }
        page.page = std::move(installed);
    }
    return true;
}

std::optional<std::vector<TPDFDocument::SelectionList>> TPDFDocument::findString(const std::optional<QString>& string,
                                                                                uint64_t options,
                                                                                std::function<void(uint64_t)> pageHandler)
{
    if (!string || !m_document)
        return std::nullopt;
    m_isFinding = true;
    auto pages = searchPages(*string, options, [this] { return m_isFinding.load(); },
                             everyPageOnMain(std::move(pageHandler)), false);
    if (pages.empty())
        return std::nullopt;
    std::vector<SelectionList> result;
    result.reserve(pages.size());
    for (auto& page : pages)
        result.push_back(std::move(page.matches));
    return result;
}

// Here the page handler sees the latest page begun, once a frame at most, so possibly fewer pages
// than were searched; the last page begun is always reported.
std::vector<TPDFDocument::PageFindResult> TPDFDocument::findString(const std::optional<QString>& string, uint64_t options,
                                                                const std::shared_ptr<FindCancelToken>& cancel,
                                                                std::function<void(uint64_t)> pageHandler)
{
    if (!string || !m_document || (cancel && cancel->isCancelled()))
        return {};
    LatestPageOnMain progress(std::move(pageHandler));
    auto pages = searchPages(*string, options, [cancel] { return !cancel || !cancel->isCancelled(); },
                             [&progress](uint64_t index) { progress(index); }, true);
    progress.flush();
    return pages;
}

void TPDFDocument::beginFindString(const std::optional<QString>& string, uint64_t options)
{
    if (!string || !m_document)
        return;
    m_isFinding = true;
    auto self = shared_from_this();
    post(self, [](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidBeginDocumentFind(doc); });
    for (uint64_t i = 0; i < pageCount() && m_isFinding; ++i) {
        post(self, [i](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidBeginPageFind(doc, i); });
        auto page = pageAtIndex(i);
        onEngine([&] {
            auto searcher = transientPage(self, i);
            VTQPDFTextPageFind* find = searcher ? searcher->beginFindString(string, 0, options) : nullptr;
            while (auto match = searcher ? searcher->nextFindString(find, page) : nullptr) {
                if (!m_isFinding)
                    break;
                post(self, [match](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidFindMatch(doc, *match); });
            }
            if (searcher)
                searcher->cancelFindString(find);
        });
        post(self, [i](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidEndPageFind(doc, i); });
    }
    post(self, [](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidEndDocumentFind(doc); });
}

void TPDFDocument::beginFindStrings(const std::optional<QStringList>& strings, uint64_t options)
{
    if (!strings || !m_document)
        return;
    auto self = shared_from_this();
    auto queue = TPDFKitConfig::sharedInstance().searchQueue();
    if (!queue)
        return;
    // Set before the search is queued, so that a cancel made right after this call is not undone
    // when the search starts.
    m_isFinding = true;
    queue->async([self, strings = *strings, options] {
        post(self, [](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidBeginDocumentFind(doc); });
        for (uint64_t i = 0; i < self->pageCount() && self->m_isFinding; ++i) {
            post(self, [i](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidBeginPageFind(doc, i); });
            auto page = self->pageAtIndex(i);
            for (const QString& string : strings) {
                if (!self->m_isFinding || !page)
                    break;
                VTQPDFTextPageFind* find = page->beginFindString(string, 0, options);
                while (auto match = page->nextFindString(find, page)) {
                    if (!self->m_isFinding)
                        break;
                    post(self, [match](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidFindMatch(doc, *match); });
                }
                page->cancelFindString(find);
            }
            post(self, [i](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidEndPageFind(doc, i); });
        }
        post(self, [](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidEndDocumentFind(doc); });
    });
}

std::shared_ptr<TPDFSelection> TPDFDocument::findString(const std::optional<QString>& string,
                                                        const std::shared_ptr<TPDFSelection>& fromSelection,
                                                        uint64_t options)
{
    if (!string || !fromSelection || !m_document)
        return nullptr;
    m_isFinding = true;
    auto page = fromSelection->page();
    const TPDFRange range = fromSelection->range();
    if (!page || range.location == kTPDFNotFound)
        return nullptr;
    VTQPDFTextPageFind* find = page->beginFindString(string, range.location + range.length, options);
    auto match = page->nextFindString(find, page);
    page->cancelFindString(find);
    return match;
}

std::optional<TPDFDocument::SelectionList> TPDFDocument::selectionFromPage(const std::shared_ptr<TPDFPage>& firstPage,
                                                                           uint64_t firstIndex,
                                                                           const std::shared_ptr<TPDFPage>& lastPage,
                                                                           uint64_t lastIndex)
{
    const uint64_t first = indexForPage(firstPage), last = indexForPage(lastPage);
    if (first >= pageCount() || last >= pageCount() || last < first)
        return std::nullopt;
    SelectionList selections;
    if (first == last) {
        const uint64_t from = std::min(firstIndex, lastIndex), to = std::max(firstIndex, lastIndex);
        if (auto s = firstPage->selectionForRange(TPDFRange{from, to - from + 1}))
            selections.push_back(std::move(s));
        return selections;
    }
    for (uint64_t i = first; i <= last; ++i) {
        auto page = pageAtIndex(i);
        if (!page)
            continue;
        const uint64_t count = page->numberOfCharacters();
        TPDFRange range{0, count};
        if (i == first)
            range = TPDFRange{firstIndex, count > firstIndex ? count - firstIndex : 0};
        else if (i == last)
            range = TPDFRange{0, lastIndex + 1};
        if (auto s = page->selectionForRange(range))
            selections.push_back(std::move(s));
    }
    return selections;
}
