// Page text, selections and the page search of TPDFPage.

#include "page/TPDFPage.h"

#include "document/TPDFDocument.h"

#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"
#include "view/CMetalShared.h"

#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"

#include <algorithm>
#include <limits>
#include <list>
#include <unordered_map>

namespace {

// Blocks until the task has run on the engine queue, which is why the lambdas in this file may
// capture locals by reference and leave their results in them.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The engine's bottom edge becomes QRectF's y, so top() of the result is the lower edge on the
// page: left 10, bottom 20, right 110, top 32 gives QRectF(10, 20, 100, 12).
QRectF toRect(const _VTQ_RECT& r) { return QRectF(r.left, r.bottom, double(r.right) - r.left, double(r.top) - r.bottom); }

constexpr uint64_t kMaxEngineIndex = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

// A kit range as the engine's 32-bit one, cut at what 32 bits hold.
_VTQ_RANGE engineRange(const TPDFRange& range)
{
    // Location is cut first and length against what is left, so that their sum stays within int32:
    // location 2147483640 with length 100 becomes length 7.
    const uint64_t location = std::min(range.location, kMaxEngineIndex);
    const uint64_t length = std::min(range.length, kMaxEngineIndex - location);
    return _VTQ_RANGE{static_cast<int32_t>(location), static_cast<int32_t>(length)};
}

// Negative values become 0, since a plain cast would turn -1 into a huge unsigned index.
TPDFRange kitRange(const _VTQ_RANGE& range)
{
    return TPDFRange{static_cast<uint64_t>(std::max(0, range.location)), static_cast<uint64_t>(std::max(0, range.length))};
}

_VTQ_POINT enginePoint(const QPointF& p) { return _VTQ_POINT{float(p.x()), float(p.y())}; }

// Counts the text pages held in m_textPage over all pages. It can be lower than the length of the
// kept list, which also holds pages listed for their parsed objects alone.
std::atomic<int64_t> g_keptTextPages{0};

// The kit pages that keep a text page or parsed objects, most recently used first, over every
// document. Built on the engine queue; a page leaves it when it drops its text page or is evicted.
class KeptTextPages {
public:
    static constexpr int64_t kDefaultLimit = 48;

    static KeptTextPages& instance()
    {
        static KeptTextPages kept;
        return kept;
    }
    int64_t limit() const { return m_limit.load(); }
    // At least 1, so there is room for the page being touched. Lowering the limit evicts nothing
    // by itself; the next touch applies it.
    void setLimit(int64_t limit) { m_limit = std::max<int64_t>(1, limit); }
    // Moves the page to the front; answers the least recently used pages past the limit that
    // `inUse` does not hold, taken off the list.
    std::vector<TPDFPage*> touch(TPDFPage* page, const std::function<bool(TPDFPage*)>& inUse)
    {
        const std::lock_guard lock(m_mutex);
        // splice relinks the existing node, so the iterator stored in m_where stays valid.
        if (auto it = m_where.find(page); it != m_where.end())
            m_pages.splice(m_pages.begin(), m_pages, it->second);
        else
            m_where[page] = m_pages.insert(m_pages.begin(), page);
        std::vector<TPDFPage*> victims;
        // With a limit of 48 and 50 pages listed the excess is 2, and the walk starts at the least
        // recently used end. Pages in use are passed over without reducing the excess, so the list
        // may stay above the limit until a later touch.
        auto excess = static_cast<int64_t>(m_pages.size()) - m_limit.load();
        for (auto it = m_pages.end(); excess > 0 && it != m_pages.begin();) {
            --it;
            if (*it == page || inUse(*it))
                continue;
            victims.push_back(*it);
            m_where.erase(*it);
            // erase answers the node after the removed one, so the decrement at the top of the
            // loop lands on the next more recently used page.
            it = m_pages.erase(it);
            --excess;
        }
        // The victims are handed back instead of being evicted here: evictTextPage comes back
        // through forget, which takes the same non-recursive mutex.
        return victims;
    }
    // Does nothing for a page that is not listed, as with a victim that touch has already taken
    // off.
    void forget(TPDFPage* page)
    {
        const std::lock_guard lock(m_mutex);
        if (auto it = m_where.find(page); it != m_where.end()) {
            m_pages.erase(it->second);
            m_where.erase(it);
        }
    }

private:
    std::mutex m_mutex;
    std::list<TPDFPage*> m_pages;
    // Gives each listed page its node, so that neither touch nor forget has to search the list.
    // The keys are plain pointers that keep no page alive, so a page has to be forgotten before it
    // is destroyed.
    std::unordered_map<TPDFPage*, std::list<TPDFPage*>::iterator> m_where;
    std::atomic<int64_t> m_limit{kDefaultLimit};
};

// Marks a page's content as in use for one scope. While the count is above zero, touch passes over
// the page and releaseKeptContent leaves it alone. The destructor gives the use back on every way
// out of the scope; a copy would give it back twice, hence no copying.
struct ContentUse {
    explicit ContentUse(std::atomic<int>& uses) : m_uses(uses) { ++m_uses; }
    ~ContentUse() { --m_uses; }
    ContentUse(const ContentUse&) = delete;
    ContentUse& operator=(const ContentUse&) = delete;
    std::atomic<int>& m_uses;
};

}  // namespace

// A text page that exists is answered from the atomic pointer without a trip to the engine queue,
// and the page then does not move up in the kept list. The page remains the owner of what is
// returned.
VTQPDFTextPage* TPDFPage::textPage()
{
    if (!m_page)
        return nullptr;
    if (VTQPDFTextPage* text = m_textPage.load())
        return text;
    VTQPDFTextPage* text = nullptr;
    onEngine([&] { text = keepTextPage(); });
    return text;
}

// Runs on the engine queue. The first call parses and builds; later calls find m_textPage set and
// only renew the page's place in the kept list.
VTQPDFTextPage* TPDFPage::keepTextPage()
{
    // The engine page may have been let go since a caller's check: it goes on this queue.
    if (!m_page)
        return nullptr;
    VTQPDFTextPage* text = m_textPage.load();
    if (!text) {
        m_page->ParseContent();
        text = new VTQPDFTextPage(m_page);
        m_textPage = text;
        ++g_keptTextPages;
    }
    touchKeptContent();
    return text;
}

void TPDFPage::touchKeptContent()
{
    // The list's lock is released once touch returns, so the evictions below can call forget. This
    // page is never among the victims, even with no use counted yet.
    const auto victims = KeptTextPages::instance().touch(this, [](TPDFPage* page) { return page->m_contentUses > 0; });
    for (TPDFPage* victim : victims)
        victim->evictTextPage();
}

bool TPDFPage::withPageObjects(const std::function<void(VTQPDFPage&)>& read)
{
    if (!m_page)
        return false;
    bool done = false;
    onEngine([&] {
        if (!m_page)
            return;
        m_page->ParseContent();
        touchKeptContent();
        // `read` may touch other pages and so start evictions; the use keeps this page's objects
        // from being released under it.
        const ContentUse use(m_contentUses);
        read(*m_page);
        done = true;
    });
    return done;
}

void TPDFPage::evictTextPage()
{
    // The text page goes before the objects it was built from. When edits hold the objects back,
    // the page still leaves the kept list and only its text page is freed.
    dropTextPage();
    // Objects an edit may have changed are the edit's until it is written into the content.
    if (m_page && !m_editPage && !m_unkeptEditPage && !m_isEdited)
        m_page->ReleaseObjects();
}

// Answers whether `read` ran. Callers preset their results, so a page without an engine page
// yields the preset value: 0 characters, index -1 or no string.
bool TPDFPage::withTextPage(const std::function<void(VTQPDFTextPage&)>& read)
{
    if (!m_page)
        return false;
    bool done = false;
    onEngine([&] {
        VTQPDFTextPage* text = keepTextPage();
        if (!text)
            return;
        // Held while `read` runs: a text page it builds for another page cannot evict this one.
        const ContentUse use(m_contentUses);
        read(*text);
        done = true;
    });
    return done;
}

void TPDFPage::dropTextPage()
{
    // Also a page listed for its objects alone: a page going away is never left on the list.
    KeptTextPages::instance().forget(this);
    // The exchange empties m_textPage before the delete, so a later load sees null, and a second
    // call neither deletes nor counts down again.
    if (VTQPDFTextPage* text = m_textPage.exchange(nullptr)) {
        delete text;
        --g_keptTextPages;
    }
}

void TPDFPage::textPageRelease()
{
    if (!m_textPage.load())
        return;
    onEngine([&] { dropTextPage(); });
}

// Does nothing while a read or an open find holds the content, and does not try again once that
// use ends.
void TPDFPage::releaseKeptContent()
{
    onEngine([this] {
        if (m_contentUses == 0)
            evictTextPage();
    });
}

int64_t TPDFPage::keptTextPageCount() { return g_keptTextPages.load(); }

void TPDFPage::setKeptTextPageLimit(int64_t limit) { KeptTextPages::instance().setLimit(limit); }

int64_t TPDFPage::keptTextPageLimit() { return KeptTextPages::instance().limit(); }

// Tries three sources in order: the loaded page's own text page, a temporary one over its parsed
// objects, then a temporary engine page. None of them goes through keepTextPage, so reading a
// whole document does not push other pages off the kept list.
bool TPDFPage::readTextOfPage(TPDFDocument& document, uint64_t index, const std::shared_ptr<TPDFPage>& loaded,
                              const std::function<void(VTQPDFTextPage&)>& read, bool charactersOnly)
{
    bool done = false;
    onEngine([&] {
        if (loaded && loaded->m_page) {
            if (VTQPDFTextPage* own = loaded->m_textPage.load()) {
                const ContentUse use(loaded->m_contentUses);
                read(*own);
                done = true;
                return;
            }
            // Parsed objects may carry edits not yet written into the content: read those.
            if (loaded->m_page->IsParsed()) {
                VTQPDFTextPage text(loaded->m_page);
                read(text);
                done = true;
                return;
            }
        }
        VTQPDFDocument* engine = document.document();
        if (!engine || index > kMaxEngineIndex)
            return;
        // Declared before the text page built on it, so that the text page is destroyed first.
        VTQPDFPage page(engine, static_cast<int>(index));
        if (!page.IsValid())
            return;
        if (charactersOnly) {
            VTQPDFTextPage text(&page, VTQPDFTextPage::TextOnly {});
            read(text);
        } else {
            page.ParseContent();
            VTQPDFTextPage text(&page);
            read(text);
        }
        done = true;
    });
    return done;
}

uint64_t TPDFPage::numberOfCharacters()
{
    int count = 0;
    withTextPage([&](VTQPDFTextPage& text) { count = text.GetCountChars(); });
    return static_cast<uint64_t>(std::max(0, count));
}

QRectF TPDFPage::characterBoundsAtIndex(int64_t index)
{
    // Checked before the cast to int below, which would otherwise turn a larger index into a
    // different one.
    if (index < 0 || index > int64_t(kMaxEngineIndex))
        return {};
    _VTQ_RECT box{};
    if (!withTextPage([&](VTQPDFTextPage& text) { box = text.GetCharBox(static_cast<int>(index)); }))
        return {};
    return toRect(box);
}

int64_t TPDFPage::characterIndexAtPoint(const QPointF& point)
{
    int index = -1;
    withTextPage([&](VTQPDFTextPage& text) { index = text.GetCharIndexAtPos(enginePoint(point), _VTQ_POINT{0, 0}); });
    return index;
}

std::optional<QString> TPDFPage::string()
{
    const uint64_t count = numberOfCharacters();
    if (count == 0)
        return std::nullopt;
    return stringForRange(TPDFRange{0, count});
}

std::optional<QString> TPDFPage::stringForRange(const TPDFRange& range)
{
    if (range.length == 0)
        return std::nullopt;
    std::optional<QString> result;
    withTextPage([&](VTQPDFTextPage& text) { result = stringOfTextPage(text, range); });
    return result;
}

std::optional<QString> TPDFPage::stringOfTextPage(VTQPDFTextPage& text, const TPDFRange& range)
{
    _VTQ_RANGE r = engineRange(range);
    // The buffer is sized for what the page holds, not for what was asked.
    const int count = text.GetCountChars();
    if (r.location >= count || r.length <= 0)
        return std::nullopt;
    // On a page of 100 characters, location 90 with length 50 is cut to length 10, and the buffer
    // gets 11 units, one for the terminator.
    r.length = std::min(r.length, count - r.location);
    std::vector<char16_t> buffer(static_cast<size_t>(r.length) + 1, 0);
    const int written = text.GetText(r, reinterpret_cast<unsigned short*>(buffer.data()));
    if (written <= 0)
        return std::nullopt;
    // GetText's count is taken to include the terminator: 11 written makes a string of 10.
    return QString(reinterpret_cast<const QChar*>(buffer.data()), std::min(written - 1, r.length));
}

std::optional<QString> TPDFPage::stringForRect(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    const _VTQ_RECT area{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
    std::optional<QString> result;
    withTextPage([&](VTQPDFTextPage& text) {
        // The first call has no buffer and only asks for the length; the second one copies. Unlike
        // with GetText, the copied count is used without taking off a terminator.
        const int n = text.GetBoundedText(area, nullptr, 0);
        if (n <= 0)
            return;
        std::vector<char16_t> buffer(static_cast<size_t>(n) + 1, 0);
        const int copied = text.GetBoundedText(area, reinterpret_cast<unsigned short*>(buffer.data()), n + 1);
        if (copied > 0)
            result = QString(reinterpret_cast<const QChar*>(buffer.data()), std::min(copied, n));
    });
    return result;
}

// An empty `lines` still gives a selection, with an empty rectangle and no lines, not null.
// `range` is stored as passed, without being cut to what the lines cover.
std::shared_ptr<TPDFSelection> TPDFPage::packageLines(const std::vector<VTQPDFSelection>& lines, const TPDFRange& range,
                                                      const std::shared_ptr<TPDFPage>& page)
{
    TPDFSelection::List list;
    _VTQ_RECT united;
    bool first = true;
    for (const auto& line : lines) {
        list.push_back(TPDFSelection::lineFromEngine(line, page));
        // The first line seeds the union, as starting from a zero rectangle would stretch it to
        // the origin. Lines spanning x 10 to 200, y 700 to 712 and x 10 to 150, y 680 to 692 unite
        // to x 10 to 200, y 680 to 712.
        if (first) {
            united = line.rect;
            first = false;
        } else {
            united.left = std::min(united.left, line.rect.left);
            united.bottom = std::min(united.bottom, line.rect.bottom);
            united.right = std::max(united.right, line.rect.right);
            united.top = std::max(united.top, line.rect.top);
        }
    }
    auto selection = std::make_shared<TPDFSelection>();
    selection->setPage(page);
    selection->setBounds(first ? QRectF() : toRect(united));
    selection->setRange(range);
    selection->setSelectionsByLine(std::move(list));
    return selection;
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionForRange(const TPDFRange& range)
{
    if (range.length == 0)
        return nullptr;
    std::vector<VTQPDFSelection> lines;
    if (!withTextPage([&](VTQPDFTextPage& text) { lines = text.GetSelectionsByLineForRange(engineRange(range)); }))
        return nullptr;
    return packageLines(lines, range, shared_from_this());
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionForRect(const QRectF& rect)
{
    // Asked before the engine task, so that a scroll or zoom under way does not wait for the
    // queue.
    if (!m_page || CMetalShared::metalShared().isScrollingOrZooming())
        return nullptr;
    const QRectF r = rect.normalized();
    std::vector<VTQPDFSelection> lines;
    if (!withTextPage([&](VTQPDFTextPage& text) {
            lines = text.GetSelectionsByLineForRect(_VTQ_RECT{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())});
        }))
        return nullptr;
    // A rectangle need not cover one continuous run of characters, so the selection carries
    // kTPDFNotFound and the ranges are left to its lines.
    return packageLines(lines, TPDFRange{kTPDFNotFound, 0}, shared_from_this());
}

namespace {

// Null for an entry without characters, which is how a miss at a point reaches the caller. Bounds
// and range come from the converted line, so the selection agrees with its only line.
std::shared_ptr<TPDFSelection> singleLine(const VTQPDFSelection& entry, const std::shared_ptr<TPDFPage>& page)
{
    if (entry.range.length <= 0 || entry.range.location < 0)
        return nullptr;
    auto line = TPDFSelection::lineFromEngine(entry, page);
    auto selection = std::make_shared<TPDFSelection>();
    selection->setPage(page);
    selection->setBounds(line->bounds());
    selection->setRange(line->range());
    selection->setSelectionsByLine({line});
    return selection;
}

}  // namespace

std::shared_ptr<TPDFSelection> TPDFPage::selectionForWordAtPoint(const QPointF& point)
{
    std::vector<VTQPDFSelection> words;
    withTextPage([&](VTQPDFTextPage& text) { words = text.GetSelectionForWordAtPos(enginePoint(point), _VTQ_POINT{5, 5}); });
    return words.empty() ? nullptr : singleLine(words.front(), shared_from_this());
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionForLineAtPoint(const QPointF& point)
{
    VTQPDFSelection line;
    if (!withTextPage([&](VTQPDFTextPage& text) { line = text.GetSelectionForLineAtPos(enginePoint(point), _VTQ_POINT{5, 5}); }))
        return nullptr;
    return singleLine(line, shared_from_this());
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionFromPoint(const QPointF& start, const QPointF& end)
{
    // The preset location of -1 makes the check below answer null when there was no text page to
    // ask.
    _VTQ_RANGE range{-1, 0};
    withTextPage([&](VTQPDFTextPage& text) { range = text.GetCharsRangeAtPos(enginePoint(start), enginePoint(end), _VTQ_POINT{10, 10}); });
    if (range.location < 0 || range.length <= 0)
        return nullptr;
    return selectionForRange(kitRange(range));
}

// ---------------------------------------------------------------- search on the page

VTQPDFTextPageFind* TPDFPage::beginFindString(const std::optional<QString>& string, uint64_t fromIndex, uint64_t options)
{
    if (!string)
        return nullptr;
    // One unit longer than the string and zero-filled: FindStart is given no length, so the
    // pattern needs its terminator.
    std::vector<char16_t> pattern(static_cast<size_t>(string->size()) + 1, 0);
    std::copy(string->utf16(), string->utf16() + string->size(), pattern.begin());
    // Stays null when the page has no text page, and no use is counted then. Each find that is
    // returned must go to cancelFindString on this same page exactly once, or the use count never
    // gets back to zero and the page is never evicted.
    VTQPDFTextPageFind* find = nullptr;
    withTextPage([&](VTQPDFTextPage& text) {
        find = new VTQPDFTextPageFind;
        find->FindStart(&text, reinterpret_cast<const unsigned short*>(pattern.data()), static_cast<int>(options & 0xffffffffu),
                        static_cast<int>(std::min(fromIndex, kMaxEngineIndex)));
        // The find reads the text page until it is cancelled: the page keeps it until then.
        ++m_contentUses;
    });
    return find;
}

std::shared_ptr<TPDFSelection> TPDFPage::nextFindString(VTQPDFTextPageFind* find, const std::shared_ptr<TPDFPage>& page)
{
    return stepFind(find, page, true);
}

std::shared_ptr<TPDFSelection> TPDFPage::previousFindString(VTQPDFTextPageFind* find,
                                                            const std::shared_ptr<TPDFPage>& page)
{
    return stepFind(find, page, false);
}

std::shared_ptr<TPDFSelection> TPDFPage::stepFind(VTQPDFTextPageFind* find, const std::shared_ptr<TPDFPage>& page,
                                                  bool forward)
{
    if (!find)
        return nullptr;
    _VTQ_RANGE match{-1, 0};
    bool found = false;
    std::vector<VTQPDFSelection> lines;
    // The step and the line lookup share one engine task, so the match is resolved against the
    // same text page that the find reads.
    withTextPage([&](VTQPDFTextPage& text) {
        found = (forward ? find->FindNext(&match) : find->FindPrev(&match)) != 0;
        if (found && match.location >= 0)
            lines = text.GetSelectionsByLineForRange(match);
    });
    if (!found || match.location < 0)
        return nullptr;
    return packageLines(lines, kitRange(match), page ? page : shared_from_this());
}

void TPDFPage::cancelFindString(VTQPDFTextPageFind* find)
{
    if (!find)
        return;
    // The find is deleted before its use is given back, so the text page outlives it. Giving back
    // the use evicts nothing at once; the page only becomes a candidate for the next touch.
    onEngine([&] {
        delete find;
        --m_contentUses;
    });
}
