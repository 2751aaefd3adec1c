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

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

QRectF toRect(const _VTQ_RECT& r) { return QRectF(r.left, r.bottom, double(r.right) - r.left, double(r.top) - r.bottom); }

constexpr uint64_t kMaxEngineIndex = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

// A kit range as the engine's 32-bit one, cut at what 32 bits hold.
_VTQ_RANGE engineRange(const TPDFRange& range)
{
    const uint64_t location = std::min(range.location, kMaxEngineIndex);
    const uint64_t length = std::min(range.length, kMaxEngineIndex - location);
    return _VTQ_RANGE{static_cast<int32_t>(location), static_cast<int32_t>(length)};
}

TPDFRange kitRange(const _VTQ_RANGE& range)
{
    return TPDFRange{static_cast<uint64_t>(std::max(0, range.location)), static_cast<uint64_t>(std::max(0, range.length))};
}

_VTQ_POINT enginePoint(const QPointF& p) { return _VTQ_POINT{float(p.x()), float(p.y())}; }

std::atomic<int64_t> g_keptTextPages{0};

}  // namespace

VTQPDFTextPage* TPDFPage::textPage()
{
    if (!m_page)
        return nullptr;
    if (VTQPDFTextPage* text = m_textPage.load())
        return text;
    onEngine([&] {
        // The engine page may have been let go since the check above: it goes on this queue.
        if (!m_page || m_textPage.load())
            return;
        m_page->ParseContent();
        m_textPage = new VTQPDFTextPage(m_page);
        ++g_keptTextPages;
    });
    return m_textPage.load();
}

void TPDFPage::dropTextPage()
{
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

int64_t TPDFPage::keptTextPageCount() { return g_keptTextPages.load(); }

bool TPDFPage::readTextOfPage(TPDFDocument& document, uint64_t index, const std::shared_ptr<TPDFPage>& loaded,
                              const std::function<void(VTQPDFTextPage&)>& read, bool charactersOnly)
{
    bool done = false;
    onEngine([&] {
        if (loaded && loaded->m_page) {
            if (VTQPDFTextPage* own = loaded->m_textPage.load()) {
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
    VTQPDFTextPage* text = textPage();
    if (!text)
        return 0;
    int count = 0;
    onEngine([&] { count = text->GetCountChars(); });
    return static_cast<uint64_t>(std::max(0, count));
}

QRectF TPDFPage::characterBoundsAtIndex(int64_t index)
{
    VTQPDFTextPage* text = textPage();
    if (!text || index < 0 || index > int64_t(kMaxEngineIndex))
        return {};
    _VTQ_RECT box;
    onEngine([&] { box = text->GetCharBox(static_cast<int>(index)); });
    return toRect(box);
}

int64_t TPDFPage::characterIndexAtPoint(const QPointF& point)
{
    VTQPDFTextPage* text = textPage();
    if (!text)
        return -1;
    int index = -1;
    onEngine([&] { index = text->GetCharIndexAtPos(enginePoint(point), _VTQ_POINT{0, 0}); });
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
    VTQPDFTextPage* text = textPage();
    if (!text || range.length == 0)
        return std::nullopt;
    std::optional<QString> result;
    onEngine([&] { result = stringOfTextPage(*text, range); });
    return result;
}

std::optional<QString> TPDFPage::stringOfTextPage(VTQPDFTextPage& text, const TPDFRange& range)
{
    _VTQ_RANGE r = engineRange(range);
    // The buffer is sized for what the page holds, not for what was asked.
    const int count = text.GetCountChars();
    if (r.location >= count || r.length <= 0)
        return std::nullopt;
    r.length = std::min(r.length, count - r.location);
    std::vector<char16_t> buffer(static_cast<size_t>(r.length) + 1, 0);
    const int written = text.GetText(r, reinterpret_cast<unsigned short*>(buffer.data()));
    if (written <= 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(buffer.data()), std::min(written - 1, r.length));
}

std::optional<QString> TPDFPage::stringForRect(const QRectF& rect)
{
    VTQPDFTextPage* text = textPage();
    if (!text)
        return std::nullopt;
    const QRectF r = rect.normalized();
    const _VTQ_RECT area{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
    std::optional<QString> result;
    onEngine([&] {
        const int n = text->GetBoundedText(area, nullptr, 0);
        if (n <= 0)
            return;
        std::vector<char16_t> buffer(static_cast<size_t>(n) + 1, 0);
        const int copied = text->GetBoundedText(area, reinterpret_cast<unsigned short*>(buffer.data()), n + 1);
        if (copied > 0)
            result = QString(reinterpret_cast<const QChar*>(buffer.data()), std::min(copied, n));
    });
    return result;
}

std::shared_ptr<TPDFSelection> TPDFPage::packageLines(const std::vector<VTQPDFSelection>& lines, const TPDFRange& range,
                                                      const std::shared_ptr<TPDFPage>& page)
{
    TPDFSelection::List list;
    _VTQ_RECT united;
    bool first = true;
    for (const auto& line : lines) {
        list.push_back(TPDFSelection::lineFromEngine(line, page));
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
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    std::vector<VTQPDFSelection> lines;
    onEngine([&] { lines = text->GetSelectionsByLineForRange(engineRange(range)); });
    return packageLines(lines, range, shared_from_this());
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionForRect(const QRectF& rect)
{
    if (!m_page || CMetalShared::metalShared().isScrollingOrZooming())
        return nullptr;
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    const QRectF r = rect.normalized();
    std::vector<VTQPDFSelection> lines;
    onEngine([&] {
        lines = text->GetSelectionsByLineForRect(_VTQ_RECT{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())});
    });
    return packageLines(lines, TPDFRange{kTPDFNotFound, 0}, shared_from_this());
}

namespace {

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
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    std::vector<VTQPDFSelection> words;
    onEngine([&] { words = text->GetSelectionForWordAtPos(enginePoint(point), _VTQ_POINT{5, 5}); });
    return words.empty() ? nullptr : singleLine(words.front(), shared_from_this());
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionForLineAtPoint(const QPointF& point)
{
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    VTQPDFSelection line;
    onEngine([&] { line = text->GetSelectionForLineAtPos(enginePoint(point), _VTQ_POINT{5, 5}); });
    return singleLine(line, shared_from_this());
}

std::shared_ptr<TPDFSelection> TPDFPage::selectionFromPoint(const QPointF& start, const QPointF& end)
{
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    _VTQ_RANGE range;
    onEngine([&] { range = text->GetCharsRangeAtPos(enginePoint(start), enginePoint(end), _VTQ_POINT{10, 10}); });
    if (range.location < 0 || range.length <= 0)
        return nullptr;
    return selectionForRange(kitRange(range));
}

// ---------------------------------------------------------------- search on the page

VTQPDFTextPageFind* TPDFPage::beginFindString(const std::optional<QString>& string, uint64_t fromIndex, uint64_t options)
{
    if (!string)
        return nullptr;
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    std::vector<char16_t> pattern(static_cast<size_t>(string->size()) + 1, 0);
    std::copy(string->utf16(), string->utf16() + string->size(), pattern.begin());
    VTQPDFTextPageFind* find = nullptr;
    onEngine([&] {
        find = new VTQPDFTextPageFind;
        find->FindStart(text, reinterpret_cast<const unsigned short*>(pattern.data()), static_cast<int>(options & 0xffffffffu),
                        static_cast<int>(std::min(fromIndex, kMaxEngineIndex)));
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
    VTQPDFTextPage* text = textPage();
    if (!text)
        return nullptr;
    _VTQ_RANGE match;
    bool found = false;
    onEngine([&] { found = (forward ? find->FindNext(&match) : find->FindPrev(&match)) != 0; });
    if (!found || match.location < 0)
        return nullptr;
    std::vector<VTQPDFSelection> lines;
    onEngine([&] { lines = text->GetSelectionsByLineForRange(match); });
    return packageLines(lines, kitRange(match), page ? page : shared_from_this());
}

void TPDFPage::cancelFindString(VTQPDFTextPageFind* find)
{
    if (!find)
        return;
    onEngine([&] { delete find; });
}
