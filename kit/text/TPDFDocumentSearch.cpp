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
#include <map>
#include <utility>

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

// The matches of each string in turn on the page, read through `page` itself; `keepGoing` is read
// before each string and after every match. Engine queue.
TPDFDocument::SelectionList textMatches(const std::shared_ptr<TPDFPage>& page, const QStringList& strings,
                                        uint64_t options, const std::function<bool()>& keepGoing)
{
    TPDFDocument::SelectionList matches;
    for (const QString& string : strings) {
        if (!keepGoing())
            break;
        VTQPDFTextPageFind* find = page->beginFindString(string, 0, options);
        while (auto match = page->nextFindString(find, page)) {
            if (!keepGoing())
                break;
            matches.push_back(std::move(match));
        }
        page->cancelFindString(find);
    }
    return matches;
}

// One page searched through the document's object `own`, or else through a page object of the
// search's own, kept only when it has matches and then without its text page. Engine queue.
TPDFDocument::PageFindResult searchPage(const std::shared_ptr<TPDFDocument>& document, uint64_t index,
                                        const std::shared_ptr<TPDFPage>& own,
                                        const std::function<TPDFDocument::SelectionList(const std::shared_ptr<TPDFPage>&)>& matcher,
                                        bool withText)
{
    TPDFDocument::PageFindResult page{index, {}, {}, own ? own : transientPage(document, index)};
    if (page.page)
        page.matches = matcher(page.page);
    if (page.matches.empty()) {
        page.page.reset();
        return page;
    }
    // The searcher's text page is still loaded: reading it now costs no second extraction.
    if (withText)
        page.pageText = page.page->string().value_or(QString());
    // It may become the document's page, without it.
    if (!own)
        page.page->releaseKeptContent();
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

std::vector<TPDFDocument::PageFindResult> TPDFDocument::searchPages(const PageMatcher& matcher,
                                                                 const std::function<bool()>& keepGoing,
                                                                 const std::function<void(uint64_t)>& pageStarted,
                                                                 PageSearch kind)
{
    std::vector<PageFindResult> result;
    auto self = shared_from_this();
    uint64_t version = m_pageListVersion;
    std::map<uint64_t, std::shared_ptr<TPDFPage>> made;
    if (kind == PageSearch::Editing) {
        const bool read = orlo::MainQueue::sync(
            [&] {
                version = m_pageListVersion;
                for (const auto& [index, entry] : m_pages)
                    if (entry.page)
                        made.emplace(index, entry.page);
            },
            keepGoing);
        if (!read)
            return result;
    }
    CTaskQueueManager::sharedManager()->submitSearchAsyncTask([&] {
        uint64_t i = 0;
        while (i < pageCount() && keepGoing()) {
            // Pages go to the engine queue in slices of a few milliseconds: one task per page
            // would spend much of the search waking threads, one task for all would keep every
            // other engine call waiting. Inside a slice the steps run inline, and the cancel
            // flag is read before each page.
            onEngine([&] {
                const auto sliceEnd = std::chrono::steady_clock::now() + kSlice;
                do {
                    if (pageStarted)
                        pageStarted(i);
                    const auto own = made.find(i);
                    auto page = searchPage(self, i, own == made.end() ? nullptr : own->second, matcher,
                                           kind == PageSearch::TextWithPageText);
                    if (!page.matches.empty())
                        result.push_back(std::move(page));
                    ++i;
                } while (i < pageCount() && keepGoing() && std::chrono::steady_clock::now() < sliceEnd);
            });
        }
    });
    // Page objects held here go on the engine queue, as the search's own do.
    onEngine([&] { made.clear(); });
    // The document's page list is the main thread's: the hits get their pages there.
    if (!result.empty())
        adoptFoundPages(result, version, keepGoing, kind == PageSearch::Editing ? matcher : nullptr);
    return result;
}

bool TPDFDocument::adoptFoundPages(std::vector<PageFindResult>& pages, uint64_t version,
                                   const std::function<bool()>& keepGoing, const PageMatcher& findAgain)
{
    std::vector<size_t> madeMeanwhile;
    // The search's objects of those pages, let go here rather than on the main thread.
    std::vector<std::shared_ptr<TPDFPage>> searchers;
    bool adopted = false;
    // A search given up while the main thread is busy does not wait for it.
    orlo::MainQueue::sync(
        [&] {
            if (version != m_pageListVersion)
                return;
            adopted = true;
            for (size_t k = 0; k < pages.size(); ++k) {
                auto installed = installPageMadeInBackground(pages[k].pageIndex, pages[k].page);
                if (installed == pages[k].page)
                    continue;
                madeMeanwhile.push_back(k);
                searchers.push_back(std::exchange(pages[k].page, std::move(installed)));
            }
        },
        keepGoing);
    if (!adopted) {
        // Page objects that never became the document's go on the engine queue, as other
        // searchers do.
        onEngine([&] { pages.clear(); });
        return false;
    }
    for (const size_t k : madeMeanwhile) {
        PageFindResult& page = pages[k];
        if (findAgain) {
            page.matches = findAgain(page.page);
            continue;
        }
        for (const auto& match : page.matches) {
            match->setPage(page.page);
            for (const auto& line : match->selectionsByLine())
                line->setPage(page.page);
        }
    }
    if (findAgain)
        pages.erase(std::remove_if(pages.begin(), pages.end(), [](const PageFindResult& page) { return page.matches.empty(); }),
                    pages.end());
    onEngine([&] { searchers.clear(); });
    return true;
}

std::optional<std::vector<TPDFDocument::SelectionList>> TPDFDocument::findString(const std::optional<QString>& string,
                                                                                uint64_t options,
                                                                                std::function<void(uint64_t)> pageHandler)
{
    if (!string || !m_document)
        return std::nullopt;
    m_isFinding = true;
    const auto keepGoing = [this] { return m_isFinding.load(); };
    auto pages = searchPages([&](const std::shared_ptr<TPDFPage>& page) { return textMatches(page, {*string}, options, keepGoing); },
                             keepGoing, everyPageOnMain(std::move(pageHandler)), PageSearch::Text);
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
    const auto keepGoing = [cancel] { return !cancel || !cancel->isCancelled(); };
    auto pages = searchPages([&](const std::shared_ptr<TPDFPage>& page) { return textMatches(page, {*string}, options, keepGoing); },
                             keepGoing, [&progress](uint64_t index) { progress(index); }, PageSearch::TextWithPageText);
    progress.flush();
    return pages;
}

void TPDFDocument::beginFindString(const std::optional<QString>& string, uint64_t options)
{
    if (!string || !m_document)
        return;
    m_isFinding = true;
    tellFindsOfStrings({*string}, options, m_pageListVersion);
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
    queue->async([self, strings = *strings, options, version = m_pageListVersion.load()] {
        self->tellFindsOfStrings(strings, options, version);
    });
}

void TPDFDocument::tellFindsOfStrings(const QStringList& strings, uint64_t options, uint64_t version)
{
    auto self = shared_from_this();
    const auto keepGoing = [this] { return m_isFinding.load(); };
    const PageMatcher matcher = [&](const std::shared_ptr<TPDFPage>& page) {
        return textMatches(page, strings, options, keepGoing);
    };
    post(self, [](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidBeginDocumentFind(doc); });
    for (uint64_t i = 0; i < pageCount() && keepGoing(); ++i) {
        post(self, [i](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidBeginPageFind(doc, i); });
        std::vector<PageFindResult> found;
        onEngine([&] {
            if (auto page = searchPage(self, i, nullptr, matcher, false); !page.matches.empty())
                found.push_back(std::move(page));
        });
        if (!found.empty() && adoptFoundPages(found, version, keepGoing, nullptr))
            for (const auto& match : found.front().matches)
                post(self, [match, page = found.front().page](TPDFDocumentDelegate& d, TPDFDocument& doc) {
                    d.documentDidFindMatch(doc, *match);
                });
        post(self, [i](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidEndPageFind(doc, i); });
    }
    post(self, [](TPDFDocumentDelegate& d, TPDFDocument& doc) { d.documentDidEndDocumentFind(doc); });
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
