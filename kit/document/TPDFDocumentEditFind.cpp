// Find and replace in the editing model of the pages: matches with a cursor on the document,
// one match or all replaced in place.
#include "document/TPDFDocument.h"
#include "page/TPDFPageState.h"

#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"

#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include "platform/MainQueue.h"

#include <algorithm>

namespace {

// The tasks handed in here capture locals by reference and their results are read on the next
// line, so the submission has to be the synchronous one.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The smallest upright rectangle around the corners, whatever their order. Both extremes start
// from the first corner: (10,20), (30,22), (30,32), (10,30) give x 10, y 20, width 20 and height
// 12.
QRectF quadBounds(const VTQEditQuad& quad)
{
    float minX = quad[0].x, maxX = minX, minY = quad[0].y, maxY = minY;
    for (const _VTQ_POINT& p : quad) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Keeps the corners in the order they came beside the upright bounds, because the bounds alone
// would lose the slant of a rotated line.
std::shared_ptr<TPDFSelection> lineOf(const VTQEditQuad& quad)
{
    auto line = std::make_shared<TPDFSelection>();
    line->setBounds(quadBounds(quad));
    QList<QPointF> points;
    for (const _VTQ_POINT& p : quad)
        points.push_back(QPointF(p.x, p.y));
    line->setTransformedQuadPoints(std::move(points));
    return line;
}

// The two travel together because whoever asked for the matches also decides whether a page opened
// for them is closed again.
struct PageMatches {
    std::vector<VTQPDFFindSelection> records;
    bool began = false;  // this search opened the page for editing
};

// The engine's matches on the page; the page is opened for editing first when it was not.
PageMatches findRecords(const std::shared_ptr<TPDFPage>& page, const QString& string, uint64_t options)
{
    PageMatches found;
    if (!page || !page->page())
        return found;
    // The edit page is looked up on the engine queue, while beginEditing is called between the two
    // engine tasks and not from inside one.
    bool open = false;
    onEngine([&] { open = page->editPage() != nullptr; });
    if (!open) {
        page->beginEditing();
        found.began = true;
    }
    // A local copy, so that the pointer given to FindStart stays valid until the engine task is
    // done.
    std::u16string pattern = string.toStdU16String();
    onEngine([&] {
        VTQPDFEditPage* edit = page->editPage();
        // The page can still have no editor after beginEditing. The records are then empty, but
        // began stays true, so a caller that tidies up still releases the page.
        if (!edit)
            return;
        edit->FindStart(reinterpret_cast<const unsigned short*>(pattern.c_str()), int(options));
        // Taken out before FindClose ends the engine's search.
        found.records = edit->GetFindSelections();
        edit->FindClose();
    });
    return found;
}

// Turns each engine record into one match that holds a selection per line, so a match broken over
// two lines has two line selections and bounds that cover both.
std::vector<std::shared_ptr<TPDFSelection>> selectionsOf(const std::shared_ptr<TPDFPage>& page, const PageMatches& found)
{
    std::vector<std::shared_ptr<TPDFSelection>> selections;
    for (size_t k = 0; k < found.records.size(); ++k) {
        const VTQPDFFindSelection& record = found.records[k];
        TPDFSelection::List lines;
        QRectF united;
        for (const VTQEditQuad& quad : record.quads) {
            lines.push_back(lineOf(quad));
            // A null rectangle means no line has been added yet, so the first line's bounds are
            // taken as they are and later ones are united with them.
            united = united.isNull() ? lines.back()->bounds() : united.united(lines.back()->bounds());
        }
        auto match = std::make_shared<TPDFSelection>();
        match->setSelectionsByLine(std::move(lines));
        match->setPage(page);
        match->setBounds(united);
        // The match's position among the page's records. replaceWithSelection uses it to pick the
        // same match out of a new search, so the order of the records must be kept here.
        match->setEditPageIndex(int64_t(k));
        match->setIsEditPageSearch(true);
        match->setTextarea(record.area);
        // Negative values are raised to 0 before the cast; -1 would otherwise become the largest
        // unsigned 64-bit number.
        match->setRange(TPDFRange{uint64_t(std::max(0, record.text_page_range.location)),
                                  uint64_t(std::max(0, record.text_page_range.length))});
        match->setIsNewEditPage(found.began);
        selections.push_back(match);
    }
    return selections;
}

// Whether the area still holds text after a replacement.
bool hasText(VTQPDFEditTextArea* text)
{
    // From the first to the last place of the area, put in order by Normalize before it is tested
    // and read.
    VTQPDFEditCharRange whole(text->GetBeginCharPlace().place, text->GetEndCharPlace().place);
    whole.Normalize();
    return !whole.isEmpty() && !text->GetTextByRange(whole).empty();
}

// The replacement in the case of the text it replaces, when that text matched the key in
// another case: a capital first letter stays one ("Environment" -> "Ecosystem") and a word in
// capitals stays in capitals ("ENVIRONMENT" -> "ECOSYSTEM"). Text that matched as typed takes
// the replacement as typed.
QString inCaseOf(const QString& matched, const QString& search, const QString& replacement)
{
    // The comparison is case sensitive: "word" found by the key "word" ends here, "Word" found by
    // the same key goes on to the case rules.
    if (matched == search || replacement.isEmpty())
        return replacement;
    int letters = 0, upper = 0;
    for (const QChar c : matched)
        if (c.isLetter()) {
            ++letters;
            if (c.isUpper())
                ++upper;
        }
    // One capital letter alone does not count as a word in capitals: "A" replaced by "the" becomes
    // "The" through the branch below, not "THE". Digits and signs are not counted, so "PDF-2" has
    // three letters, all capitals.
    if (letters > 1 && upper == letters)
        return replacement.toUpper();
    // The first letter decides, not the first character, so an opening bracket or quote before the
    // word does not hide its capital.
    const auto first = std::find_if(matched.begin(), matched.end(), [](QChar c) { return c.isLetter(); });
    if (first != matched.end() && first->isUpper()) {
        QString capitalised = replacement;
        const auto at = std::find_if(capitalised.begin(), capitalised.end(), [](QChar c) { return c.isLetter(); });
        // A replacement without letters, such as "42", has nothing to capitalise and stays as it
        // is.
        if (at != capitalised.end())
            *at = at->toUpper();
        return capitalised;
    }
    return replacement;
}

// The engine takes NUL-terminated UTF-8, in the case of the text it replaces.
QByteArray replacementFor(VTQPDFEditTextArea* text, const VTQPDFEditCharRange& range, const QString& search,
                          const QString& replacement)
{
    QString cleaned = replacement;
    // The bytes are handed over by pointer without a length, so a NUL inside the text would end
    // the replacement early.
    cleaned.remove(QChar(0));
    // Read from the area and not taken from the key, since a search that ignores case can match
    // text written differently from the key.
    const QString matched = QString::fromStdString(text->GetTextByRange(range));
    return inCaseOf(matched, search, cleaned).toUtf8();
}

// Replaces the range with the text and answers whether the replacement was made: one that
// would push the page's text below its foot is not. On the engine queue.
bool replaceMade(VTQPDFEditTextArea* text, const VTQPDFEditCharRange& range, const QByteArray& utf8,
                 VTQPDFEditCharRange* inserted = nullptr)
{
    const VTQPDFEditReplacement replacement = text->ReplaceText(range, utf8.constData(), 1, true);
    // Filled in whether or not the replacement was made, so callers look at the result first and
    // use the range only after true.
    if (inserted)
        *inserted = replacement.range;
    return replacement.made;
}

}  // namespace

// The page must be owned by a shared_ptr, because each match is given one to it. Positions and
// areas in the result describe the page as it is now; an edit can outdate them.
std::vector<std::shared_ptr<TPDFSelection>> TPDFPage::findEditString(const QString& string, uint64_t options)
{
    const auto self = shared_from_this();
    const PageMatches found = findRecords(self, string, options);
    return selectionsOf(self, found);
}

// --- finding ---

TPDFDocument::EditFindList TPDFDocument::findEditInEveryPage(const QString& string, uint64_t options,
                                                             const std::function<void(uint64_t)>& pageHandler)
{
    // Kept for the replace methods, which repeat the search: with other options the positions
    // stored in the matches would point at different records.
    m_searchOptions = options;
    m_isFinding = true;
    auto pages = searchPages([&](const std::shared_ptr<TPDFPage>& page) { return page->findEditString(string, options); },
                             [this] { return m_isFinding.load(); },
                             [&pageHandler](uint64_t i) {
                                 // The handler and the index are captured by value, as the main
                                 // queue may run the task after this method has returned.
                                 if (pageHandler)
                                     orlo::MainQueue::async([pageHandler, i] { pageHandler(i); });
                             },
                             PageSearch::Editing);
    EditFindList list;
    for (auto& page : pages)
        list.push_back(std::move(page.matches));
    m_findEditPDFSelections = list;
    return list;
}

// The earlier matches are dropped before the string is checked, so a call without a string also
// serves to clear them.
TPDFDocument::EditFindList TPDFDocument::findEditAllPageString(const std::optional<QString>& string, uint64_t options,
                                                               std::function<void(uint64_t)> pageHandler)
{
    m_findEditPDFSelections.reset();
    if (!string || !m_document)
        return {};
    return findEditInEveryPage(*string, options, pageHandler);
}

// Same search without progress reports; the result is read by stepping through the stored matches.
void TPDFDocument::findEditString(const std::optional<QString>& string, uint64_t options)
{
    m_findEditPDFSelections.reset();
    if (string && m_document)
        findEditInEveryPage(*string, options, nullptr);
}

void TPDFDocument::findEditString(const std::optional<QString>& string, const std::vector<uint64_t>& pages,
                                  uint64_t options)
{
    m_findEditPDFSelections.reset();
    findEditFindPages(pages, string, options);
}

TPDFDocument::EditFindList TPDFDocument::findEditFindPages(const std::vector<uint64_t>& pages,
                                                           const std::optional<QString>& string, uint64_t options)
{
    // An empty list rather than none is stored on an early return; the stepping methods answer
    // both with nullptr.
    m_findEditPDFSelections = EditFindList{};
    if (!string || !m_document)
        return {};
    m_searchOptions = options;
    m_isFinding = true;
    std::vector<uint64_t> ordered = pages;
    // Sorting and then dropping neighbours that are equal searches each page once and in page
    // order: {4, 1, 4} becomes {1, 4}.
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    EditFindList list;
    for (uint64_t index : ordered) {
        if (const auto page = pageAtIndex(index)) {
            auto matches = page->findEditString(*string, options);
            // Pages without matches get no entry, so a position in the list, and with it
            // m_nowPageIndex, is not a page index.
            if (!matches.empty())
                list.push_back(std::move(matches));
        }
        // Looked at after each page, so a cancelled search still stores and returns the matches
        // found up to then.
        if (!m_isFinding)
            break;
    }
    m_findEditPDFSelections = list;
    return list;
}

// Searches every page once, beginning at the start page and wrapping round: with 5 pages and start
// 3 the order is 3, 4, 0, 1, 2. The cursor is reset to the first entry, which is the first match
// from the start page on. The document must have at least one page, as the index is taken modulo
// the page count; both callers check this.
TPDFDocument::EditFindList TPDFDocument::findEditAroundPage(const std::shared_ptr<TPDFPage>& start, const QString& string,
                                                            uint64_t options, bool closeOpened)
{
    m_searchOptions = options;
    m_nowNumber = 0;
    m_nowPageIndex = 0;
    const auto first = start ? start : pageAtIndex(0);
    uint64_t s = first ? indexForPage(first) : 0;
    // A start page whose index lies outside the document falls back to the first page. Without
    // this the loop would never meet its end condition.
    if (s >= pageCount())
        s = 0;
    EditFindList list;
    uint64_t i = s;
    do {
        if (const auto page = pageAtIndex(i)) {
            // All matches of one search carry the same isNewEditPage flag, so looking at the first
            // is enough to know whether this call opened the page.
            auto matches = page->findEditString(string, options);
            if (!matches.empty()) {
                // Only looked at: a page this find opened is closed again.
                if (closeOpened && matches.front()->isNewEditPage())
                    page->editPageRelease();
                list.push_back(std::move(matches));
            }
        }
        i = (i + 1) % pageCount();
    } while (i != s);
    m_findEditPDFSelections = list;
    return list;
}

TPDFDocument::EditFindList TPDFDocument::startFindEditTextFromPage(const std::shared_ptr<TPDFPage>& start,
                                                                   const std::optional<QString>& string, uint64_t options)
{
    // Leaves an empty result when the search cannot run, so matches of an earlier key are not
    // stepped through.
    m_findEditPDFSelections = EditFindList{};
    if (!string || !m_document || pageCount() == 0)
        return {};
    return findEditAroundPage(start, *string, options, true);
}

// Unlike startFindEditTextFromPage, pages opened by the search stay open for editing, and an early
// return leaves the earlier matches and the cursor untouched.
std::shared_ptr<TPDFSelection> TPDFDocument::startFindEditTextWithCurrentPage(const std::shared_ptr<TPDFPage>& page,
                                                                              const std::optional<QString>& string,
                                                                              uint64_t options)
{
    if (!string || !m_document || pageCount() == 0)
        return nullptr;
    const EditFindList list = findEditAroundPage(page, *string, options, false);
    return list.empty() || list.front().empty() ? nullptr : list.front().front();
}

// --- stepping ---

std::shared_ptr<TPDFSelection> TPDFDocument::findBackwordEditText()
{
    // Moves to the following match, despite the name, and wraps from the last to the first. With
    // entries of 2 and 1 matches the cursor (entry, match) goes (0,0), (0,1), (1,0), (0,0).
    if (!m_document || !m_findEditPDFSelections || m_findEditPDFSelections->empty() ||
        m_nowPageIndex >= m_findEditPDFSelections->size())
        return nullptr;
    const EditFindList& list = *m_findEditPDFSelections;
    if (m_nowNumber + 1 < list[m_nowPageIndex].size()) {
        ++m_nowNumber;
    } else if (m_nowPageIndex + 1 < list.size()) {
        ++m_nowPageIndex;
        m_nowNumber = 0;
    } else {
        m_nowPageIndex = 0;
        m_nowNumber = 0;
    }
    return list[m_nowPageIndex].empty() ? nullptr : list[m_nowPageIndex][m_nowNumber];
}

// Moves to the preceding match and wraps from the first to the last. With entries of 2 and 1
// matches it goes (0,0), (1,0), (0,1), (0,0). replaceWithSelection also relies on it to set the
// cursor one back.
std::shared_ptr<TPDFSelection> TPDFDocument::findForwardEditText()
{
    if (!m_document || !m_findEditPDFSelections || m_findEditPDFSelections->empty() ||
        m_nowPageIndex >= m_findEditPDFSelections->size())
        return nullptr;
    const EditFindList& list = *m_findEditPDFSelections;
    if (m_nowNumber == 0) {
        m_nowPageIndex = m_nowPageIndex == 0 ? list.size() - 1 : m_nowPageIndex - 1;
        // Entering an entry from behind lands on its last match; the test for empty keeps 0 - 1
        // from wrapping round in the unsigned type.
        m_nowNumber = list[m_nowPageIndex].empty() ? 0 : list[m_nowPageIndex].size() - 1;
    } else {
        --m_nowNumber;
    }
    return list[m_nowPageIndex].empty() ? nullptr : list[m_nowPageIndex][m_nowNumber];
}

// The selection and the options are ignored: the step starts from the document's own cursor, and
// the string only decides whether to step at all. Without one the cursor does not move.
std::shared_ptr<TPDFSelection> TPDFDocument::findNextEditTextWithLastlection(const std::shared_ptr<TPDFSelection>&,
                                                                             const std::optional<QString>& string, uint64_t)
{
    return string ? findBackwordEditText() : nullptr;
}

// The counterpart of findNextEditTextWithLastlection, with the same ignored arguments.
std::shared_ptr<TPDFSelection> TPDFDocument::findPrevEditTextWithLastlection(const std::shared_ptr<TPDFSelection>&,
                                                                             const std::optional<QString>& string, uint64_t)
{
    return string ? findForwardEditText() : nullptr;
}

void TPDFDocument::cancelFindEditString()
{
    m_findEditPDFSelections.reset();
    // The page searches poll this flag between pages, so a running one stops after the page it is
    // on.
    m_isFinding = false;
    m_nowNumber = 0;
    m_nowPageIndex = 0;
}

// --- replacing ---

TPDFDocument::EditReplaceCount TPDFDocument::replaceWithSelection(
    const std::shared_ptr<TPDFSelection>& selection, const std::optional<QString>& searchString,
    const QString& replacement, const std::function<void(const std::shared_ptr<TPDFSelection>&)>& handler)
{
    // Answers {1, 0} when the match was replaced, {0, 1} when the page had no room, and an empty
    // count when there was nothing to replace.
    const auto page = selection ? selection->page() : nullptr;
    if (!searchString || !m_document || !page)
        return {};
    // The stored match may point into areas rebuilt since: find it again by its place.
    const PageMatches fresh = findRecords(page, *searchString, m_searchOptions);
    const int64_t at = selection->editPageIndex();
    // The position is -1 or too large when the selection did not come from such a search or the
    // page now has fewer matches. A page opened just for this lookup is closed before leaving.
    if (at < 0 || size_t(at) >= fresh.records.size() || !fresh.records[size_t(at)].area) {
        if (fresh.began)
            page->editPageRelease();
        return {};
    }
    VTQPDFEditTextArea* text = fresh.records[size_t(at)].area;
    const VTQPDFEditCharRange matched = fresh.records[size_t(at)].range;
    bool made = false, left = false;
    std::vector<VTQEditQuad> frames;
    onEngine([&] {
        const VTQPDFEditCharRange range = text->RefreshRange(matched);
        VTQPDFEditPage* edit = page->editPage();
        VTQPDFEditCharRange inserted;
        made = replaceMade(text, range, replacementFor(text, range, *searchString, replacement), &inserted);
        if (!made)
            return;
        // Asked before the frames, as an area emptied by the replacement is removed instead. After
        // RemoveEditArea the text pointer must not be used again.
        left = hasText(text);
        if (left)
            frames = text->GetLineFramesForRange(inserted);
        else if (edit)
            edit->RemoveEditArea(text, true);
    });
    // The page had no room for it: the match stays, and so does the place among the matches.
    if (!made) {
        if (fresh.began)
            page->editPageRelease();
        return {0, 1};
    }
    // The handler gets a selection that grows line by line, then the last one once more: a
    // replacement over three lines makes four calls, with 1, 2, 3 and 3 lines. The bounds are
    // those of the newest line, not of all. Without frames it gets nullptr, once if the area was
    // emptied and twice if text is left.
    if (handler) {
        if (!left || frames.empty()) {
            handler(nullptr);
            if (left)
                handler(nullptr);
        } else {
            TPDFSelection::List lines;
            std::shared_ptr<TPDFSelection> last;
            for (const VTQEditQuad& quad : frames) {
                lines.push_back(lineOf(quad));
                last = std::make_shared<TPDFSelection>();
                last->setSelectionsByLine(lines);
                last->setPage(page);
                last->setBounds(quadBounds(quad));
                handler(last);
            }
            handler(last);
        }
    }
    page->setIsEdited(true);
    // The entry under the cursor is taken to be that of the selection's page. It is swapped for a
    // new search of the page, since the replacement moves the matches behind it, and is dropped
    // when no match is left.
    if (m_findEditPDFSelections && m_nowPageIndex < m_findEditPDFSelections->size()) {
        EditFindList list = *m_findEditPDFSelections;
        list.erase(list.begin() + std::ptrdiff_t(m_nowPageIndex));
        auto again = selectionsOf(page, findRecords(page, *searchString, m_searchOptions));
        if (!again.empty())
            list.insert(list.begin() + std::ptrdiff_t(m_nowPageIndex), std::move(again));
        m_findEditPDFSelections = list;
        // One step back, so that the next findBackwordEditText lands on the match that took the
        // replaced one's place: with match 2 replaced, the old match 3 is now 2, the cursor goes
        // to 1 and the next step gives 2.
        if (!list.empty() && m_nowPageIndex < list.size())
            findForwardEditText();
    }
    // A page this find opened stays open for editing: its new text is written by the next
    // commit, not dropped with an editor released unwritten.
    page->textPageRelease();
    setIsNewModified(true);
    return {1, 0};
}

// Searches with the options of the last find, as it takes none itself. The stored matches and the
// cursor are cleared first, because the replacements make them stale.
TPDFDocument::EditReplaceCount TPDFDocument::replaceAllEditTextWithString(const std::optional<QString>& searchString,
                                                                          const QString& replacement)
{
    m_findEditPDFSelections = EditFindList{};
    m_nowNumber = 0;
    m_nowPageIndex = 0;
    if (!searchString || !m_document)
        return {};
    m_isFinding = true;
    EditReplaceCount count;
    for (uint64_t i = 0; i < pageCount(); ++i) {
        const auto page = pageAtIndex(i);
        if (!page)
            continue;
        PageMatches found = findRecords(page, *searchString, m_searchOptions);
        // Remembered apart from found, which is overwritten by the later searches; those meet a
        // page already open and report false.
        const bool began = found.began;
        bool onPage = false, replacedOnPage = false;
        // From the last match back, each found again: an edit that lays its paragraph out anew
        // moves the places of the matches before it, and a stale place garbled their lines.
        for (size_t k = found.records.size(); k-- > 0;) {
            // The first round uses the list just made. Later rounds search again but keep counting
            // k down, so each match is tried once even if the replacement contains the key, as
            // with "cat" to "cats".
            if (onPage)
                found = findRecords(page, *searchString, m_searchOptions);
            // The new search can return fewer matches than the first; the rest of the page is then
            // left alone.
            if (k >= found.records.size() || !found.records[k].area)
                break;
            VTQPDFEditTextArea* text = found.records[k].area;
            const VTQPDFEditCharRange matched = found.records[k].range;
            bool made = false;
            onEngine([&] {
                const VTQPDFEditCharRange range = text->RefreshRange(matched);
                VTQPDFEditPage* edit = page->editPage();
                made = replaceMade(text, range, replacementFor(text, range, *searchString, replacement));
                // An emptied area is removed in the same engine task, before the next search can
                // meet it.
                if (made && !hasText(text) && edit)
                    edit->RemoveEditArea(text, true);
            });
            ++(made ? count.replaced : count.noRoom);
            replacedOnPage = replacedOnPage || made;
            onPage = true;
        }
        // A page with a replacement stays open so that its new text can still be committed.
        // Otherwise it is closed, but only if this call opened it; one that was already being
        // edited is left open.
        if (replacedOnPage) {
            page->setIsEdited(true);
            page->textPageRelease();
        } else if (began) {
            page->editPageRelease();
        }
    }
    // Nothing replaced: nothing changed, and the document is not marked as such.
    if (count.replaced > 0)
        setIsNewModified(true);
    return count;
}

// Returns each changed page with its state from before, in the form restorePageStates takes, so
// the caller can undo the step.
TPDFDocument::PageStates TPDFDocument::applyRedactions()
{
    // The count is read again after every page: applying changes no page count, but the page
    // list is the document's to change.
    PageStates states;
    // One subtype is asked for, so the first answer is the one needed. Without such a page the
    // start equals the page count and the loop does not run.
    const std::optional<uint64_t> first = firstPagesWithAnnotationSubtypes({QStringLiteral("Redact")}).front();
    for (uint64_t i = first.value_or(pageCount()); i < pageCount(); ++i)
        if (const std::shared_ptr<TPDFPage> page = pageAtIndex(i))
            if (std::shared_ptr<TPDFPageState> before = page->applyRedactions())
                states.emplace_back(page, std::move(before));
    if (!states.empty())
        setIsNewModified(true);
    return states;
}

// All or nothing: one page without a state makes the result empty, so a partial list is not taken
// for the whole document.
TPDFDocument::PageStates TPDFDocument::currentPageStates()
{
    PageStates states;
    for (uint64_t i = 0; i < pageCount(); ++i) {
        const std::shared_ptr<TPDFPage> page = pageAtIndex(i);
        std::shared_ptr<TPDFPageState> now = page ? page->currentState() : nullptr;
        if (!now)
            return {};
        states.emplace_back(page, std::move(now));
    }
    return states;
}

bool TPDFDocument::restorePageStates(const PageStates& states)
{
    bool restored = true;
    // The running result stands last in the condition on purpose. Placed first, one failure would
    // short-circuit the rest; as it is, a failing second page of three still lets the third be
    // restored, and the answer is false.
    for (const auto& [page, state] : states)
        restored = page && state && page->restoreState(*state) && restored;
    return restored;
}
