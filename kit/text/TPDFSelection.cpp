/*
 * Holds a piece of selected text in one of three shapes: an entry with lines of its own, an entry
 * made by index that keeps its page's text and finds page and lines when asked, or a container of
 * page entries. A set m_pageText marks the second shape, so a method that gives an entry other
 * content clears the text, the document and the cached rectangles together. A range other than
 * kTPDFNotFound speaks for itself in string(); otherwise the text comes from the lists. Containers
 * pass per-page questions on to the entry that entryForPage finds, and addSelection is what turns
 * a single selection into a container.
 */
#include "text/TPDFSelection.h"

#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQTextFold.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// Counts the selections whose m_pageText is set. It is atomic because selections on different
// threads share this one count, and it stays right only while setPageText is the sole writer of
// m_pageText.
std::atomic<int64_t> g_heldPageTexts{0};

// Borrows the string's storage, so the view is valid only while the QString lives unchanged.
std::u16string_view unitsOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

// The text with its ligatures as their letters; most texts hold none and come back shared.
QString withLigatureLetters(const QString& text)
{
    if (!VTQHasLigature(unitsOf(text)))
        return text;
    const std::u16string letters = VTQWithLigatureLetters(unitsOf(text));
    return QString(reinterpret_cast<const QChar*>(letters.data()), qsizetype(letters.size()));
}

}  // namespace

TPDFSelection::TPDFSelection() = default;

// Clearing through setPageText takes this selection out of the global count, which plain member
// destruction would not do.
TPDFSelection::~TPDFSelection() { setPageText(std::nullopt); }

int64_t TPDFSelection::heldPageTextCount() { return g_heldPageTexts.load(); }

// Counts UTF-16 units and looks one level down: page entries of 1200 and 800 units under a
// container without text give 2000. Null entries and entries without a page text add nothing.
uint64_t TPDFSelection::heldTextLength() const
{
    uint64_t length = m_pageText ? uint64_t(m_pageText->size()) : 0;
    for (const auto& part : m_selectionsByPage)
        length += part && part->m_pageText ? uint64_t(part->m_pageText->size()) : 0;
    return length;
}

void TPDFSelection::setPageText(std::optional<QString> text)
{
    // Setting a text where none was adds 1, clearing one subtracts 1 and replacing one adds 0; an
    // empty string still counts as held. This has to run before the assignment, which overwrites
    // the old state.
    g_heldPageTexts += int64_t(text.has_value()) - int64_t(m_pageText.has_value());
    m_pageText = std::move(text);
}

// Hands over what makes an entry one made by index; m_page and m_range are left to the caller. If
// the other has no page text, this one loses its own and stops being such an entry.
void TPDFSelection::takePageSource(const TPDFSelection& other)
{
    m_pageDocument = other.m_pageDocument;
    m_pageIndex = other.m_pageIndex;
    m_lineBounds = other.m_lineBounds;
    setPageText(other.m_pageText);
}

std::shared_ptr<TPDFSelection> TPDFSelection::createForPageAtIndex(const std::shared_ptr<TPDFDocument>& document,
                                                                   uint64_t index, const TPDFRange& range, QString text)
{
    auto selection = std::make_shared<TPDFSelection>();
    selection->m_pageDocument = document;
    selection->m_pageIndex = index;
    selection->m_range = range;
    // Even an empty text sets the optional, and that is what isMadeByIndex() tests.
    selection->setPageText(std::move(text));
    if (document)
        selection->m_page = document->loadedPageAtIndex(index);
    return selection;
}

std::shared_ptr<TPDFPage> TPDFSelection::page() const
{
    if (auto page = m_page.lock())
        return page;
    // Only an entry made by index can find its page again after the page object has gone; any
    // other has nothing but the weak pointer.
    const auto document = isMadeByIndex() ? m_pageDocument.lock() : nullptr;
    // The index was stored earlier, so it is checked against the page count as it is now.
    if (!document || m_pageIndex >= document->pageCount())
        return nullptr;
    auto page = document->pageAtIndex(m_pageIndex);
    // Kept weakly: the selection does not keep the page alive, and a later call may have to look
    // it up again.
    m_page = page;
    return page;
}

std::shared_ptr<TPDFSelection> TPDFSelection::lineFromEngine(const VTQPDFSelection& line,
                                                             const std::shared_ptr<TPDFPage>& page)
{
    auto entry = std::make_shared<TPDFSelection>();
    entry->m_page = page;
    // Page space has y growing upwards, so the lower edge becomes the QRectF's y: left 10, bottom
    // 700, right 110, top 712 gives x 10, y 700, width 100, height 12.
    entry->m_bounds = QRectF(line.rect.left, line.rect.bottom, double(line.rect.right) - line.rect.left,
                             double(line.rect.top) - line.rect.bottom);
    // Negative engine values become 0 before the cast, since -1 as an unsigned number would be a
    // huge position.
    entry->m_range = TPDFRange{static_cast<uint64_t>(std::max(0, line.range.location)),
                               static_cast<uint64_t>(std::max(0, line.range.length))};
    for (const auto& p : line.quadPoints)
        entry->m_transformedQuadPoints.append(QPointF(p.x, p.y));
    return entry;
}

TPDFSelection::List TPDFSelection::linesOnDemand() const
{
    const auto document = m_pageDocument.lock();
    const auto page = this->page();
    if (!document || !page || m_range.location == kTPDFNotFound)
        return {};
    constexpr uint64_t most = uint64_t(std::numeric_limits<int32_t>::max());
    // The engine's range is 32-bit, so the start is clamped first and the length to what is left,
    // which keeps their sum within int32. A start of 10 with an unlimited length becomes 10 and
    // 2147483637.
    const _VTQ_RANGE range{int32_t(std::min(m_range.location, most)),
                           int32_t(std::min(m_range.length, most - std::min(m_range.location, most)))};
    std::vector<VTQPDFSelection> lines;
    TPDFPage::readTextOfPage(*document, m_pageIndex, page,
                             [&](VTQPDFTextPage& text) { lines = text.GetSelectionsByLineForRange(range); });
    List list;
    for (const auto& line : lines)
        list.push_back(lineFromEngine(line, page));
    return list;
}

const TPDFSelection* TPDFSelection::entryForPage(const std::shared_ptr<TPDFPage>& page) const
{
    if (!page)
        return nullptr;
    // Without page entries the selection answers for itself, and page() may have to fetch its page
    // from the document for the comparison.
    if (m_selectionsByPage.empty())
        return this->page() == page ? this : nullptr;
    // Looked up at most once, by the first entry made by index that has no live page object, and
    // reused for the later ones; this relies on such entries sharing one document.
    std::optional<uint64_t> index;
    for (const auto& entry : m_selectionsByPage) {
        if (!entry)
            continue;
        if (const auto own = entry->m_page.lock()) {
            if (own == page)
                return entry.get();
        } else if (entry->isMadeByIndex()) {
            if (!index) {
                const auto document = entry->m_pageDocument.lock();
                // With the document gone, the largest value stands for no index and matches no
                // real page.
                index = document ? document->indexForPage(page) : std::numeric_limits<uint64_t>::max();
            }
            if (entry->m_pageIndex == *index)
                return entry.get();
        }
    }
    return nullptr;
}

std::vector<QRectF> TPDFSelection::lineBounds() const
{
    if (isMadeByIndex() && m_selectionsByLine.empty() && m_selectionsByPage.empty()) {
        // Filled on first use inside a const method, so even readers need the one-thread rule. An
        // empty result is kept too and not worked out again.
        if (!m_lineBounds) {
            std::vector<QRectF> rects;
            for (const auto& line : linesOnDemand())
                rects.push_back(line->m_bounds);
            m_lineBounds = std::move(rects);
        }
        return *m_lineBounds;
    }
    std::vector<QRectF> rects;
    for (const auto& line : selectionsByLine())
        if (line)
            rects.push_back(line->m_bounds);
    return rects;
}

QRectF TPDFSelection::bounds() const
{
    // A container built by addSelection has a null rectangle and no page text, so it returns the
    // null rectangle; boundsForPage gives the entries' own.
    if (!m_bounds.isNull() || !isMadeByIndex())
        return m_bounds;
    // Uniting with a null rectangle yields the other one, so the first line needs no special case.
    QRectF united;
    for (const QRectF& line : lineBounds())
        united = united.united(line);
    return united;
}

std::shared_ptr<TPDFSelection> TPDFSelection::create(const std::shared_ptr<TPDFPage>& page, const QRectF& rect)
{
    if (!page)
        return nullptr;
    std::shared_ptr<TPDFSelection> selection(new TPDFSelection(Bare{}));
    selection->m_selectionColor.reset();
    selection->m_range = TPDFRange{0, 0};
    selection->m_page = page;
    selection->m_bounds = rect;
    // A rectangle dragged backwards has a negative width or height; it is turned over for the
    // engine only, and m_bounds keeps it as given.
    const QRectF r = rect.normalized();
    std::vector<VTQPDFSelection> lines;
    if (!page->withTextPage([&](VTQPDFTextPage& text) {
            lines = text.GetSelectionsByLineForRect(_VTQ_RECT{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())});
        }))
        return nullptr;
    // The lines come packaged as by the page; only the list is taken over.
    List list;
    for (const auto& line : lines)
        list.push_back(lineFromEngine(line, page));
    // The lines need not form one run of characters, so no single range is set; string() and
    // rangeAtIndex then read the lines instead.
    selection->m_range = TPDFRange{kTPDFNotFound, 0};
    selection->m_selectionsByLine = std::move(list);
    return selection;
}

// A container's copy gets the lines of all its entries as one flat list and no page entries. The
// line objects are shared with the original, so a change to one shows in both.
std::shared_ptr<TPDFSelection> TPDFSelection::copy() const
{
    auto copy = std::make_shared<TPDFSelection>();
    copy->m_page = m_page;
    copy->m_bounds = m_bounds;
    copy->m_range = m_range;
    // An entry made by index works its lines out when they are asked for, the copy as well.
    if (isMadeByIndex())
        copy->takePageSource(*this);
    else
        copy->m_selectionsByLine = selectionsByLine();
    copy->m_selectionType = m_selectionType;
    copy->m_editRange = m_editRange;
    copy->m_textarea = m_textarea;
    copy->m_transformedQuadPoints = m_transformedQuadPoints;
    return copy;
}

std::optional<QString> TPDFSelection::string() const
{
    if (m_range.location != kTPDFNotFound) {
        // The page text stands for the whole range and is returned without cutting; an empty one
        // is reported as no text.
        if (m_pageText)
            return m_pageText->isEmpty() ? std::nullopt : m_pageText;
        auto page = m_page.lock();
        return page ? page->stringForRange(m_range) : std::nullopt;
    }
    // The lines are worked out only when they are what the text is made of.
    const List lines = m_selectionsByPage.empty() && m_selectionsByRange.empty() ? selectionsByLine() : List{};
    // Page entries go before ranges, and ranges before lines. All three are const lists, so the
    // reference binds without a copy, and lines has to live as long as it.
    const List& parts = !m_selectionsByPage.empty() ? m_selectionsByPage
                        : !m_selectionsByRange.empty() ? m_selectionsByRange
                                                       : lines;
    if (parts.empty())
        return std::nullopt;
    QString text;
    // Room for the held texts and one line end per part; texts fetched from pages come on top, so
    // this is only a first guess.
    text.reserve(qsizetype(heldTextLength() + parts.size()));
    for (const auto& part : parts) {
        // Empty parts at the front add no line end, but later ones do: "A", nothing, "B" gives
        // "A", two line ends, "B".
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        if (const auto s = part ? part->string() : std::nullopt)
            text += *s;
    }
    return text;
}

QString TPDFSelection::pasteboardText() const
{
    const List& parts = !m_selectionsByPage.empty() ? m_selectionsByPage : m_selectionsByRange;
    if (m_range.location != kTPDFNotFound || parts.empty())
        return pasteboardString(string().value_or(QString()));
    // The parts' texts are shared, not copied; the one buffer is sized for all of them.
    std::vector<QString> texts;
    texts.reserve(parts.size());
    qsizetype size = 0;
    for (const auto& part : parts) {
        // A missing part keeps its place as an empty string, so its line end is still written
        // below.
        texts.push_back(withLigatureLetters(part ? part->string().value_or(QString()) : QString()));
        // One more for the line end before a part. put writes at most one character per call, so
        // the sum bounds the output.
        size += texts.back().size() + 1;
    }
    QString out(size, Qt::Uninitialized);
    QChar* const first = out.data();
    QChar* at = first;
    // As string() joins the parts (a line end before each part once there is text) and
    // pasteboardString cleans the result, a CR LF across a join included.
    bool afterReturn = false, any = false;
    // A CR is written as LF at once and an LF right after it is dropped. The flag outlives a part:
    // "a" with a final CR, the joining LF and "b" come out as "a", one LF, "b".
    const auto put = [&](QChar c) {
        if (afterReturn && c == u'\n') {
            afterReturn = false;
            return;
        }
        afterReturn = c == u'\r';
        *at++ = afterReturn ? QChar(u'\n') : c;
    };
    for (const QString& text : texts) {
        if (any)
            put(u'\n');
        // Matches the non-empty test on the joined text in string(), which turns true with the
        // first part that has characters.
        any = any || !text.isEmpty();
        for (const QChar c : text)
            put(c);
    }
    texts.clear();
    qsizetype begin = 0;
    qsizetype end = at - first;
    while (begin < end && first[begin] == u'\n')
        ++begin;
    while (end > begin && first[end - 1] == u'\n')
        --end;
    // The tail is cut first, so begin still marks the first kept character; mid copies only when
    // there are leading line ends to drop.
    out.truncate(end);
    return begin ? out.mid(begin) : out;
}

QString TPDFSelection::pasteboardString(const QString& plain)
{
    // Has to come before the buffer is sized, as one ligature character can become several
    // letters. The loop below never writes more than it reads.
    const QString text = withLigatureLetters(plain);
    // Written through a plain pointer: a whole document's text runs to millions of characters.
    QString out(text.size(), Qt::Uninitialized);
    const QChar* in = text.constData();
    const QChar* const stop = in + text.size();
    QChar* const first = out.data();
    QChar* at = first;
    while (in != stop) {
        const QChar c = *in++;
        if (c == u'\r') {
            *at++ = u'\n';
            // CR LF counts as one line end: CR LF "ab" CR "cd" LF is written as LF "ab" LF "cd" LF
            // and trimmed to "ab" LF "cd".
            if (in != stop && *in == u'\n')
                ++in;
        } else {
            *at++ = c;
        }
    }
    qsizetype begin = 0;
    qsizetype end = at - first;
    while (begin < end && first[begin] == u'\n')
        ++begin;
    while (end > begin && first[end - 1] == u'\n')
        --end;
    out.truncate(end);
    return begin ? out.mid(begin) : out;
}

std::vector<std::shared_ptr<TPDFPage>> TPDFSelection::pages() const
{
    std::vector<std::shared_ptr<TPDFPage>> out;
    if (!m_selectionsByPage.empty()) {
        // Entries whose page cannot be found are skipped, so positions here need not match those
        // in selectionsByPage(). Entries made by index may load their pages.
        for (const auto& entry : m_selectionsByPage)
            if (auto page = entry ? entry->page() : nullptr)
                out.push_back(std::move(page));
        return out;
    }
    if (auto page = this->page())
        out.push_back(std::move(page));
    return out;
}

QRectF TPDFSelection::boundsForPage(const std::shared_ptr<TPDFPage>& page) const
{
    const TPDFSelection* entry = entryForPage(page);
    return entry ? entry->bounds() : QRectF();
}

// Tests the lists in the same order as rangeAtIndex, so indexes below this count are valid there;
// change both together. Without page entries, the page passed in is not compared.
uint64_t TPDFSelection::numberOfTextRangesOnPage(const std::shared_ptr<TPDFPage>& page) const
{
    if (!m_selectionsByPage.empty()) {
        const TPDFSelection* entry = entryForPage(page);
        return entry ? entry->numberOfTextRangesOnPage(page) : 0;
    }
    if (!m_selectionsByRange.empty())
        return m_selectionsByRange.size();
    if (m_range.location == kTPDFNotFound)
        return m_selectionsByLine.size();
    return 1;
}

TPDFRange TPDFSelection::rangeAtIndex(uint64_t index, const std::shared_ptr<TPDFPage>& page) const
{
    if (!m_selectionsByPage.empty()) {
        const TPDFSelection* entry = entryForPage(page);
        return entry ? entry->rangeAtIndex(index, page) : TPDFRange{};
    }
    if (!m_selectionsByRange.empty())
        return index < m_selectionsByRange.size() ? m_selectionsByRange[index]->m_range : TPDFRange{};
    if (m_range.location == kTPDFNotFound)
        return index < m_selectionsByLine.size() ? m_selectionsByLine[index]->m_range : TPDFRange{};
    // One plain range answers for any index.
    return m_range;
}

TPDFSelection::List TPDFSelection::selectionsByLine() const
{
    // For an entry made by index the lines are worked out anew on each call and not stored.
    if (m_selectionsByPage.empty())
        return isMadeByIndex() && m_selectionsByLine.empty() ? linesOnDemand() : m_selectionsByLine;
    List lines;
    for (const auto& entry : m_selectionsByPage)
        if (entry) {
            const List own = entry->selectionsByLine();
            lines.insert(lines.end(), own.begin(), own.end());
        }
    return lines;
}

void TPDFSelection::addSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    if (!selection)
        return;
    // The first addition moves the present content into an entry of its own. An entry without
    // content is put first as well, but adds no text or line end to string().
    if (m_selectionsByPage.empty()) {
        auto former = std::make_shared<TPDFSelection>();
        former->m_page = m_page;
        former->m_bounds = m_bounds;
        former->m_range = m_range;
        former->m_selectionsByLine = m_selectionsByLine;
        former->m_selectionsByRange = m_selectionsByRange;
        former->m_transformedQuadPoints = m_transformedQuadPoints;
        former->takePageSource(*this);
        m_pageDocument.reset();
        m_lineBounds.reset();
        // The former entry holds the text now. Left here too, it would be counted twice by
        // heldTextLength() and this container would still pass as made by index.
        setPageText(std::nullopt);
        m_page.reset();
        m_bounds = QRectF();
        m_range = TPDFRange{kTPDFNotFound, 0};
        m_selectionsByLine.clear();
        m_selectionsByRange.clear();
        m_selectionsByPage = {former, selection};
        return;
    }
    // The selection is shared, not copied, so later changes to it show through the container.
    m_selectionsByPage.push_back(selection);
}

void TPDFSelection::addSelections(const List& selections)
{
    for (const auto& selection : selections)
        addSelection(selection);
}

void TPDFSelection::extendTo(const TPDFRange& range)
{
    // The page and the new lines are fetched before m_pageDocument is cleared, since page() may
    // need the document to find the page.
    auto page = this->page();
    auto grown = page ? page->selectionForRange(range) : nullptr;
    // From now on the entry has lines of its own, and the text of its new range.
    m_pageDocument.reset();
    m_lineBounds.reset();
    setPageText(std::nullopt);
    m_bounds = grown ? grown->m_bounds : QRectF();
    m_range = grown ? grown->m_range : TPDFRange{};
    m_selectionsByLine = grown ? grown->m_selectionsByLine : List{};
}

void TPDFSelection::extendSelectionAtEnd(uint64_t count)
{
    // A selection made of lists has no single range to grow, so the call does nothing.
    if (m_range.location == kTPDFNotFound)
        return;
    auto page = this->page();
    const uint64_t total = page ? page->numberOfCharacters() : 0;
    const uint64_t end = m_range.location + m_range.length;
    // With 100 characters, start 90, length 5 and count 20, the end 95 leaves room for 5 and the
    // length becomes 10. If the end already lies past the total, nothing is added.
    if (end + count > total)
        count = total > end ? total - end : 0;
    extendTo(TPDFRange{m_range.location, m_range.length + count});
}

void TPDFSelection::extendSelectionAtStart(uint64_t count)
{
    if (m_range.location == kTPDFNotFound)
        return;
    // The end stays put: start 3 with count 10 moves to 0 and the length grows by 3.
    count = std::min(count, m_range.location);
    extendTo(TPDFRange{m_range.location - count, m_range.length + count});
}
