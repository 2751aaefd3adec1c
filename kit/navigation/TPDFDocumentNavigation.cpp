// The outline root and the page bookmarks of TPDFDocument.

#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "navigation/TPDFOutline.h"
#include "queues/CTaskQueueManager.h"
#include "view/CMetalShared.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFBookmark.h"
#include "core/navigation/VTQPDFOutline.h"
#include "core/navigation/VTQPDFOutlineTree.h"

#include "platform/MainQueue.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <set>

namespace {

// Blocks the caller until the task is done: the functions below capture locals by reference and
// use the results as soon as it returns.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

using BookmarkList = std::vector<std::shared_ptr<TPDFBookmark>>;

// Call it outside an engine task, as each TPDFBookmark constructor submits one to copy its handle.
// The document is set on each wrapper because pageIndex() gives -1 without it. The caller still
// has to release its own handles on the engine queue.
BookmarkList wrapBookmarks(const std::vector<VTQPDFBookmark>& engine, const std::shared_ptr<TPDFDocument>& document)
{
    BookmarkList list;
    list.reserve(engine.size());
    for (const auto& entry : engine) {
        auto bookmark = std::make_shared<TPDFBookmark>(entry);
        bookmark->setDocument(document);
        list.push_back(std::move(bookmark));
    }
    return list;
}

}  // namespace

// The wrapper is made once and then shared, until a change to the outline drops it. A document
// without a valid root caches nothing, so the engine is asked again on the next call.
std::shared_ptr<TPDFOutline> TPDFDocument::outlineRoot()
{
    if (!m_document)
        return nullptr;
    if (m_outlineRoot)
        return m_outlineRoot;
    std::optional<VTQPDFOutline> root;
    onEngine([&] {
        VTQPDFOutline found = m_document->GetOutlineRoot();
        if (found.IsValid())
            root = found;
    });
    if (!root)
        return nullptr;
    m_outlineRoot = TPDFOutline::create(*root, shared_from_this());
    // The local handle is emptied in an engine task, so that no engine object is destroyed on the
    // calling thread.
    onEngine([&] { root.reset(); });
    return m_outlineRoot;
}

namespace {

// The top-level items of the engine outline, in order; a chain that loops ends where it comes
// back. On the engine queue.
std::vector<VTQPDFOutline> topItems(VTQPDFDocument& document)
{
    std::vector<VTQPDFOutline> items;
    const VTQPDFOutline root = document.GetOutlineRoot();
    if (!root.IsValid())
        return items;
    // The root's key goes in first, so a chain that leads back to the root ends as well, not just
    // one that repeats an item.
    std::set<vtq::outline::ItemKey> seen{vtq::outline::keyOf(root.GetDict())};
    for (VTQPDFOutline item = root.GetFirst(); item.IsValid(); item = item.GetNext()) {
        if (!seen.insert(vtq::outline::keyOf(item.GetDict())).second)
            break;
        items.push_back(item);
    }
    return items;
}

}  // namespace

// Take these keys before an import and pass them to topOutlineItemsOutside after it to learn which
// top-level items the import added. Keys rather than handles are kept, so nothing here needs
// releasing on the engine queue.
TPDFDocument::OutlineKeys TPDFDocument::topOutlineItemKeys()
{
    OutlineKeys keys;
    if (m_document)
        onEngine([&] {
            for (const VTQPDFOutline& item : topItems(*m_document))
                keys.insert(vtq::outline::keyOf(item.GetDict()));
        });
    return keys;
}

// Returns the top-level items whose keys are not in before, in outline order. With A and C known
// and the outline now A, B, C, the result is B alone. Deeper items are not looked at.
TPDFDocument::OutlineItems TPDFDocument::topOutlineItemsOutside(const OutlineKeys& before)
{
    OutlineItems items;
    if (!m_document)
        return items;
    std::vector<VTQPDFOutline> engine;
    onEngine([&] {
        engine = topItems(*m_document);
        engine.erase(std::remove_if(engine.begin(), engine.end(),
                                    [&](const VTQPDFOutline& item) {
                                        return before.count(vtq::outline::keyOf(item.GetDict())) > 0;
                                    }),
                     engine.end());
    });
    // The wrappers are made between two engine tasks: the first collects the handles, the last
    // releases them.
    for (const VTQPDFOutline& item : engine)
        items.push_back(TPDFOutline::create(item, shared_from_this()));
    onEngine([&] { engine.clear(); });
    return items;
}

// Adds what one import brought to the record of the imports before it, which takeOutImported and
// putBackImported work from. Sorting is needed only when the record already held items, as a
// single import's items are taken to arrive in order.
void TPDFDocument::keepImported(ImportedNavigation& brought, OutlineItems outline,
                                std::vector<VTQNamedDestination> names)
{
    brought.outline.insert(brought.outline.end(), outline.begin(), outline.end());
    // An import places an item before those of the imports before it where the source has it
    // there: the items are kept in the outline's order, in which a redo puts them back.
    if (m_document && !outline.empty() && brought.outline.size() > outline.size())
        onEngine([&] {
            // Maps each top-level item to its position, 0 for the first, as the map's size is read
            // before the item goes in. If an earlier import brought C and this one A, the record
            // C, A is sorted to A, C.
            std::map<vtq::outline::ItemKey, size_t> places;
            for (const VTQPDFOutline& item : topItems(*m_document))
                places.emplace(vtq::outline::keyOf(item.GetDict()), places.size());
            const auto place = [&places](const std::shared_ptr<TPDFOutline>& item) {
                const auto found = item && item->outline()
                                       ? places.find(vtq::outline::keyOf(item->outline()->GetDict()))
                                       : places.end();
                // Items no longer at the top level get a place after all others, and the stable
                // sort keeps their order among themselves.
                return found == places.end() ? places.size() : found->second;
            };
            std::stable_sort(brought.outline.begin(), brought.outline.end(),
                             [&place](const auto& a, const auto& b) { return place(a) < place(b); });
        });
    if (names.empty())
        return;
    // The deleter frees the list in an engine task, since the last holder of the record may let go
    // of it on another thread.
    if (!brought.names)
        brought.names = std::shared_ptr<std::vector<VTQNamedDestination>>(
            new std::vector<VTQNamedDestination>, [](std::vector<VTQNamedDestination>* kept) {
                onEngine([kept] { delete kept; });
            });
    std::move(names.begin(), names.end(), std::back_inserter(*brought.names));
}

// Removes the recorded items and names but leaves the record intact, so putBackImported can use it
// later. One successful removal is enough for true; items that fail do not stop the rest.
bool TPDFDocument::takeOutImported(const ImportedNavigation& brought)
{
    if (!m_document)
        return false;
    bool taken = false;
    onEngine([&] {
        for (const auto& item : brought.outline)
            if (item && item->outline() && item->outline()->RemoveFromParent(m_document))
                taken = true;
        if (brought.names && m_document->RemoveNamedDestinations(*brought.names))
            taken = true;
    });
    if (!taken)
        return false;
    // The cached root wrapper was made before the change, so it is dropped and outlineRoot()
    // builds a new one.
    m_outlineRoot.reset();
    setIsNewModified(true);
    return true;
}

bool TPDFDocument::putBackImported(const ImportedNavigation& brought)
{
    if (!m_document)
        return false;
    bool putBack = false;
    onEngine([&] {
        // Names go first because the returns below leave the task early when there are no outline
        // items or no valid root; putBack then still reports the names.
        if (brought.names && m_document->PutBackNamedDestinations(*brought.names))
            putBack = true;
        if (brought.outline.empty())
            return;
        VTQPDFOutline root = m_document->GetOutlineRoot();
        if (!root.IsValid())
            return;
        // Each item is inserted at the largest index, one after another, so the order of the
        // record decides their order in the outline. This is why keepImported sorts it.
        for (const auto& item : brought.outline)
            if (item && item->outline() &&
                root.InsertChildAtIndex(m_document, item->outline(), std::numeric_limits<int>::max()))
                putBack = true;
    });
    if (!putBack)
        return false;
    m_outlineRoot.reset();
    setIsNewModified(true);
    return true;
}

// Replaces the cached wrapper along with the engine's root. If the engine makes no valid root, the
// cache and the modified state stay as they were.
std::shared_ptr<TPDFOutline> TPDFDocument::setNewOutlineRoot()
{
    if (!m_document)
        return nullptr;
    std::optional<VTQPDFOutline> root;
    onEngine([&] {
        VTQPDFOutline made = m_document->NewOutlineRoot();
        if (made.IsValid())
            root = made;
    });
    if (!root)
        return nullptr;
    setIsNewModified(true);
    m_outlineRoot = TPDFOutline::create(*root, shared_from_this());
    onEngine([&] { root.reset(); });
    return m_outlineRoot;
}

void TPDFDocument::setOutlineRoot(const std::shared_ptr<TPDFOutline>& root)
{
    if (!m_document)
        return;
    onEngine([&] { m_document->SetOutlineRoot(root ? root->outline() : nullptr); });
}

// The list is cached until a bookmark is added, removed or put back through this class. The
// wrappers in it read title, date and page from the engine on each call, so the cache fixes only
// which bookmarks there are and their order.
std::optional<BookmarkList> TPDFDocument::bookmarks()
{
    if (!m_document || m_bookmarks)
        return m_bookmarks;
    std::vector<VTQPDFBookmark> engine;
    onEngine([&] { engine = m_document->GetBookmarks(); });
    // None is an answer kept too: every page card asks, and each ask would wait for the engine.
    if (engine.empty())
        return m_bookmarks = BookmarkList{};
    m_bookmarks = wrapBookmarks(engine, shared_from_this());
    onEngine([&] { engine.clear(); });
    return m_bookmarks;
}

// The block runs before this returns when the list is cached, there is no document, or the view is
// moving; otherwise it runs later on the main thread. While the view moves without a cached list
// it gets none, which means "not known" rather than "no bookmarks".
void TPDFDocument::bookmarksBlock(std::function<void(const std::optional<BookmarkList>&)> block)
{
    if (!block)
        return;
    if (!m_document || m_bookmarks) {
        block(m_bookmarks);
        return;
    }
    // No engine reads while the view scrolls or zooms.
    if (CMetalShared::metalShared().isScrollingOrZooming()) {
        block(m_bookmarks);
        return;
    }
    auto self = shared_from_this();
    CTaskQueueManager::sharedManager()->submitAsyncTask([self, block = std::move(block)]() mutable {
        // Shared so that the main thread lambda carries only a pointer, and the handles in it can
        // be cleared on the engine queue.
        auto engine = std::make_shared<std::vector<VTQPDFBookmark>>();
        if (self->m_document)
            *engine = self->m_document->GetBookmarks();
        // The worker keeps no reference: the document is let go of on the main thread.
        orlo::MainQueue::async([self = std::move(self), engine, block = std::move(block)] {
            if (engine->empty()) {
                self->m_bookmarks = BookmarkList{};
                block(self->m_bookmarks);
                return;
            }
            self->m_bookmarks = wrapBookmarks(*engine, self);
            // Emptied before the lambda ends, or the handles would be destroyed on the main thread
            // with the last pointer to the vector.
            onEngine([&] { engine->clear(); });
            block(self->m_bookmarks);
        });
    });
}

bool TPDFDocument::addBookmark(const QString& title, uint64_t pageIndex)
{
    // The engine takes an int; an index such as 2147483648 would change its value in the cast and
    // could name another page.
    if (!m_document || pageIndex > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    std::optional<VTQPDFBookmark> added;
    onEngine([&] {
        VTQPDFBookmark made = m_document->AddBookmark(static_cast<int>(pageIndex));
        if (made.IsValid())
            added = made;
    });
    if (!added)
        return false;
    setIsNewModified(true);
    {
        // A temporary wrapper writes title and date through the setters, so the stored date has
        // the form that date() reads back. It is gone before the last handle is released below.
        TPDFBookmark bookmark(*added);
        bookmark.setDocument(shared_from_this());
        bookmark.setLabel(title);
        bookmark.setDate(QDateTime::currentDateTime());
    }
    onEngine([&] { added.reset(); });
    // Dropped rather than extended: the next bookmarks() call reads the list again, in the
    // engine's order.
    m_bookmarks.reset();
    return true;
}

bool TPDFDocument::removeBookmarkForPageIndex(uint64_t pageIndex)
{
    if (!m_document || pageIndex > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    bool removed = false;
    onEngine([&] { removed = m_document->RemoveBookmark(static_cast<int>(pageIndex)); });
    if (!removed)
        return false;
    setIsNewModified(true);
    m_bookmarks.reset();
    return true;
}

// Call it while the pages are still there, as the bookmarks are matched by their present page
// index. With bookmarks on pages 2, 5 and 7 and the indexes {5}, lost holds one bookmark and order
// all three.
TPDFBookmarkPlaces TPDFDocument::bookmarkPlacesOfPages(const std::set<uint64_t>& indexes)
{
    TPDFBookmarkPlaces places;
    // An empty set skips bookmarks(), and with it a possible wait for the engine.
    if (const auto list = indexes.empty() ? std::nullopt : bookmarks()) {
        for (const auto& bookmark : *list)
            if (const int64_t page = bookmark->pageIndex(); page >= 0 && indexes.count(uint64_t(page)))
                places.lost.push_back(bookmark);
        if (!places.lost.empty())
            places.order = *list;
    }
    return places;
}

// Returns false, with nothing marked as changed, when no bookmark was lost or the engine puts none
// back.
bool TPDFDocument::putBackBookmarks(const TPDFBookmarkPlaces& places)
{
    if (!m_document || places.lost.empty())
        return false;
    bool putBack = false;
    onEngine([&] {
        // Copies the handles inside the task, so the temporary lists are also destroyed on the
        // engine queue. Null entries are skipped.
        auto engine = [](const BookmarkList& list) {
            std::vector<VTQPDFBookmark> handles;
            for (const auto& bookmark : list)
                if (bookmark && bookmark->bookmark())
                    handles.push_back(*bookmark->bookmark());
            return handles;
        };
        putBack = m_document->PutBackBookmarks(engine(places.order), engine(places.lost));
    });
    if (!putBack)
        return false;
    setIsNewModified(true);
    m_bookmarks.reset();
    return true;
}

// Returns the first match in list order. Each pageIndex() call is an engine task, so a search
// through a long list waits for the engine many times even when the list is cached.
std::shared_ptr<TPDFBookmark> TPDFDocument::bookmarkForPageIndex(uint64_t pageIndex)
{
    if (!m_document)
        return nullptr;
    const auto list = bookmarks();
    if (!list)
        return nullptr;
    // The test for a negative index comes before the cast, so a bookmark without a page, at -1,
    // cannot match a huge unsigned index.
    for (const auto& bookmark : *list)
        if (bookmark->pageIndex() >= 0 && static_cast<uint64_t>(bookmark->pageIndex()) == pageIndex)
            return bookmark;
    return nullptr;
}

// The block is called exactly once if bookmarksBlock calls back, possibly before this returns.
// Null can also mean that the list was not read because the view was moving, so it does not prove
// that the page has no bookmark.
void TPDFDocument::bookmarkForPageIndex(uint64_t pageIndex, std::function<void(const std::shared_ptr<TPDFBookmark>&)> block)
{
    if (!block)
        return;
    if (!m_document) {
        block(nullptr);
        return;
    }
    bookmarksBlock([pageIndex, block = std::move(block)](const std::optional<BookmarkList>& list) {
        if (list)
            for (const auto& bookmark : *list)
                if (bookmark->pageIndex() >= 0 && static_cast<uint64_t>(bookmark->pageIndex()) == pageIndex) {
                    block(bookmark);
                    return;
                }
        block(nullptr);
    });
}
