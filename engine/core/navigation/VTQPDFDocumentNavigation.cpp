// The outline root and the page bookmarks of VTQPDFDocument.

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFBookmark.h"
#include "core/navigation/VTQPDFOutline.h"
#include "core/navigation/VTQPDFOutlineTree.h"

using vtq::nav::guarded;
using vtq::nav::ObjectRef;
namespace tree = vtq::outline;

namespace {

// Gives an empty handle when the catalog cannot be read; functions that write to the catalog test
// for that first.
ObjectRef catalogOf(pdf_document* doc)
{
    pdf_obj* root = nullptr;
    guarded([&](fz_context* ctx) { root = vtq::nav::catalog(ctx, doc); });
    return ObjectRef(root);
}

// An error counts as 0 pages, which makes the range checks of AddBookmark and RemoveBookmark
// refuse every index.
int pageCount(pdf_document* doc)
{
    int count = 0;
    guarded([&](fz_context* ctx) { count = pdf_count_pages(ctx, doc); });
    return count;
}

// The hidden item of page bookmarks: the outline's first child titled "Bookmarks".
ObjectRef bookmarkContainer(pdf_obj* outlines)
{
    ObjectRef first = tree::dictEntry(outlines, PDF_NAME(First));
    return first && tree::isBookmarkContainer(first.get()) ? first : ObjectRef();
}

// Adds a numbered object to the document, so other items can refer to it as parent or sibling. The
// returned reference is already owned, hence adopt.
ObjectRef newItem(pdf_document* doc)
{
    pdf_obj* item = nullptr;
    guarded([&](fz_context* ctx) { item = pdf_add_new_dict(ctx, doc, 4); });
    return ObjectRef::adopt(item);
}

}  // namespace

VTQPDFOutline VTQPDFDocument::GetOutlineRoot()
{
    const ObjectRef root = catalogOf(m_document);
    const ObjectRef outlines = tree::dictEntry(root.get(), PDF_NAME(Outlines));
    return outlines ? VTQPDFOutline(outlines.get(), 1) : VTQPDFOutline();
}

// A null pointer removes the outline from the catalog. A pointer to an empty handle, or to a
// dictionary that is not an indirect object, changes nothing and returns false.
bool VTQPDFDocument::SetOutlineRoot(VTQPDFOutline* outline)
{
    const ObjectRef root = catalogOf(m_document);
    if (!root)
        return false;
    if (!outline)
        return tree::removeEntry(root.get(), PDF_NAME(Outlines));
    if (!outline->IsValid() || !tree::isIndirectDict(outline->GetDict()))
        return false;
    return tree::putEntry(root.get(), PDF_NAME(Outlines), outline->GetDict());
}

// Overwrites the catalog's /Outlines without looking at it, so an outline already there is no
// longer reached from the catalog.
VTQPDFOutline VTQPDFDocument::NewOutlineRoot()
{
    const ObjectRef root = catalogOf(m_document);
    if (!root)
        return VTQPDFOutline();
    const ObjectRef outlines = newItem(m_document);
    if (!outlines || !tree::putEntry(root.get(), PDF_NAME(Outlines), outlines.get()))
        return VTQPDFOutline();
    return VTQPDFOutline(outlines.get(), 1);
}

// Deletes an entry only if it still holds the very object recorded in names; one that was given
// another destination since then stays. Returns true if at least one went.
bool VTQPDFDocument::RemoveNamedDestinations(const std::vector<VTQNamedDestination>& names)
{
    const ObjectRef root = catalogOf(m_document);
    const ObjectRef dests = tree::dictEntry(root.get(), PDF_NAME(Dests));
    if (!dests)
        return false;
    // Volatile and set after each deletion, so entries already gone are still reported when a
    // later step throws.
    volatile bool removed = false;
    guarded([&](fz_context* ctx) {
        for (const VTQNamedDestination& named : names)
            if (named.name && named.dest && pdf_dict_get(ctx, dests.get(), named.name.get()) == named.dest.get()) {
                pdf_dict_del(ctx, dests.get(), named.name.get());
                removed = true;
            }
        // The catalog does not keep an empty /Dests; PutBackNamedDestinations makes a new one when
        // needed.
        if (removed && pdf_dict_len(ctx, dests.get()) == 0)
            pdf_dict_del(ctx, root.get(), PDF_NAME(Dests));
    });
    return removed;
}

// The counterpart of RemoveNamedDestinations: adds the recorded pairs again, but a name that is in
// use by now keeps its present destination.
bool VTQPDFDocument::PutBackNamedDestinations(const std::vector<VTQNamedDestination>& names)
{
    const ObjectRef root = catalogOf(m_document);
    if (!root || names.empty())
        return false;
    volatile bool putBack = false;
    guarded([&](fz_context* ctx) {
        pdf_obj* dests = pdf_dict_get(ctx, root.get(), PDF_NAME(Dests));
        for (const VTQNamedDestination& named : names) {
            if (!named.name || !named.dest)
                continue;
            // Created inside the loop, so a list without a single usable pair does not leave an
            // empty /Dests behind.
            if (!pdf_is_dict(ctx, dests))
                dests = pdf_dict_put_dict(ctx, root.get(), PDF_NAME(Dests), int(names.size()));
            if (pdf_dict_get(ctx, dests, named.name.get()))
                continue;
            pdf_dict_put(ctx, dests, named.name.get(), named.dest.get());
            putBack = true;
        }
    });
    return putBack;
}

std::vector<VTQPDFBookmark> VTQPDFDocument::GetBookmarks()
{
    std::vector<VTQPDFBookmark> bookmarks;
    const ObjectRef outlines = tree::dictEntry(catalogOf(m_document).get(), PDF_NAME(Outlines));
    const ObjectRef container = bookmarkContainer(outlines.get());
    if (!container)
        return bookmarks;
    // Guards against damaged /Next chains. A chain A, B, A ends after two bookmarks, and since the
    // container is in the set from the start, a link back to it ends the walk too.
    std::set<tree::ItemKey> seen{tree::keyOf(container.get())};
    for (ObjectRef item = tree::dictEntry(container.get(), PDF_NAME(First)); item;
         item = tree::dictEntry(item.get(), PDF_NAME(Next))) {
        if (!seen.insert(tree::keyOf(item.get())).second)
            break;
        bookmarks.emplace_back(item.get());
    }
    return bookmarks;
}

// Puts the new bookmark before the others: with A and B present, adding C gives C, A, B. A page
// that already has a bookmark gets another one, and RemoveBookmark takes away only the first
// match.
VTQPDFBookmark VTQPDFDocument::AddBookmark(int pageIndex)
{
    const ObjectRef root = catalogOf(m_document);
    if (!root || pageIndex < 0 || pageIndex >= pageCount(m_document))
        return VTQPDFBookmark();

    ObjectRef outlines = tree::dictEntry(root.get(), PDF_NAME(Outlines));
    // Items refer to their parent, which a dictionary held directly in the catalog cannot be.
    if (outlines && !tree::isIndirectDict(outlines.get()))
        return VTQPDFBookmark();
    ObjectRef container = outlines ? bookmarkContainer(outlines.get()) : ObjectRef();
    // Created before any link is changed, so a failure here leaves the outline as it was.
    ObjectRef bookmark = newItem(m_document);
    if (!bookmark)
        return VTQPDFBookmark();
    // Shares the dictionary with bookmark, so the links written further down also belong to the
    // returned handle.
    VTQPDFBookmark handle(bookmark.get());
    handle.SetPageIndex(this, pageIndex);

    if (!container) {
        container = newItem(m_document);
        if (!container)
            return VTQPDFBookmark();
        if (!outlines) {
            outlines = newItem(m_document);
            if (!outlines || !tree::putEntry(root.get(), PDF_NAME(Outlines), outlines.get()))
                return VTQPDFBookmark();
        }
        pdf_obj* c = container.get();
        guarded([&](fz_context* ctx) {
            pdf_dict_put_drop(ctx, c, PDF_NAME(Title), pdf_new_string(ctx, "Bookmarks", 9));
        });
        // The new container goes in front of the existing outline items. Its /Next must take over
        // the old first item before /First is overwritten below, or the rest of the chain would be
        // lost.
        if (const ObjectRef first = tree::dictEntry(outlines.get(), PDF_NAME(First)))
            tree::putEntry(container.get(), PDF_NAME(Next), first.get());
        tree::putEntry(container.get(), PDF_NAME(Parent), outlines.get());
        tree::putEntry(outlines.get(), PDF_NAME(First), container.get());
    }

    // The same order again, one level down: the old first bookmark is saved in /Next before the
    // container's /First moves to the new one.
    if (const ObjectRef newest = tree::dictEntry(container.get(), PDF_NAME(First)))
        tree::putEntry(bookmark.get(), PDF_NAME(Next), newest.get());
    tree::putEntry(bookmark.get(), PDF_NAME(Parent), container.get());
    tree::putEntry(container.get(), PDF_NAME(First), bookmark.get());
    // The bookmarks show unless another program closed their item.
    if (tree::countOf(container.get()) == 0) {
        // Only a count of 0 is changed; the negative count of a closed item stays.
        pdf_obj* c = container.get();
        guarded([&](fz_context* ctx) { pdf_dict_put_int(ctx, c, PDF_NAME(Count), 1); });
    }
    // Runs last, when the new item is fully linked. This function itself has written only /First,
    // /Next and /Parent links.
    tree::repair(m_document, container.get());
    return handle;
}

bool VTQPDFDocument::RemoveBookmark(int pageIndex)
{
    const ObjectRef root = catalogOf(m_document);
    if (!root || pageIndex < 0 || pageIndex >= pageCount(m_document))
        return false;
    const ObjectRef outlines = tree::dictEntry(root.get(), PDF_NAME(Outlines));
    const ObjectRef container = bookmarkContainer(outlines.get());
    if (!container)
        return false;
    std::set<tree::ItemKey> seen{tree::keyOf(container.get())};
    // Stays empty until a bookmark of another page has been passed; it decides below which link
    // leads to the removed item.
    ObjectRef previous;
    for (ObjectRef item = tree::dictEntry(container.get(), PDF_NAME(First)); item;
         item = tree::dictEntry(item.get(), PDF_NAME(Next))) {
        if (!seen.insert(tree::keyOf(item.get())).second)
            break;
        if (VTQPDFBookmark(item.get()).GetPageIndex(this) != pageIndex) {
            previous = item;
            continue;
        }
        ObjectRef next = tree::dictEntry(item.get(), PDF_NAME(Next));
        // An item that names itself as its next would be linked in again by its own removal, so it
        // counts as the end of the chain.
        if (next && tree::keyOf(next.get()) == tree::keyOf(item.get()))
            next = ObjectRef();
        // Removing B from A, B, C sets A's /Next to C. Removing A has no previous item, so the
        // container's /First is set to B instead. With nothing after the item, the link itself is
        // deleted.
        pdf_obj* holder = previous ? previous.get() : container.get();
        pdf_obj* link = previous ? PDF_NAME(Next) : PDF_NAME(First);
        if (next)
            tree::putEntry(holder, link, next.get());
        else
            tree::removeEntry(holder, link);
        tree::cutLinksTo(container.get(), item.get());
        tree::repair(m_document, container.get());
        return true;
    }
    return false;
}

// Restores removed bookmarks to their places. order is the full earlier sequence and lost names
// those that may return; an item that is neither in the list now nor in lost is passed over.
// Returns true if at least one came back.
bool VTQPDFDocument::PutBackBookmarks(const std::vector<VTQPDFBookmark>& order, const std::vector<VTQPDFBookmark>& lost)
{
    const ObjectRef outlines = tree::dictEntry(catalogOf(m_document).get(), PDF_NAME(Outlines));
    const ObjectRef container = bookmarkContainer(outlines.get());
    if (!container)
        return false;
    // The container counts as listed, so it can never be inserted below itself.
    std::set<tree::ItemKey> listed{tree::keyOf(container.get())};
    for (const VTQPDFBookmark& bookmark : GetBookmarks())
        listed.insert(tree::keyOf(bookmark.GetDict()));
    std::set<tree::ItemKey> wanted;
    for (const VTQPDFBookmark& bookmark : lost)
        if (bookmark.IsValid())
            wanted.insert(tree::keyOf(bookmark.GetDict()));
    bool putBack = false;
    ObjectRef previous;
    for (const VTQPDFBookmark& bookmark : order) {
        pdf_obj* item = bookmark.GetDict();
        if (!bookmark.IsValid() || !tree::isIndirectDict(item))
            continue;
        if (!listed.count(tree::keyOf(item))) {
            // A bookmark whose page can no longer be found is not brought back.
            if (!wanted.count(tree::keyOf(item)) || bookmark.GetPageIndex(this) < 0)
                continue;
            pdf_obj* holder = previous ? previous.get() : container.get();
            pdf_obj* link = previous ? PDF_NAME(Next) : PDF_NAME(First);
            // With order A, B, C, a present list A, C and B lost, previous is A: B's /Next becomes
            // C, then A's /Next becomes B. The item's own link is set first, while the holder
            // still leads to C. At the end of the chain, a stale /Next left from before the
            // removal is deleted.
            if (const ObjectRef next = tree::dictEntry(holder, link))
                tree::putEntry(item, PDF_NAME(Next), next.get());
            else
                tree::removeEntry(item, PDF_NAME(Next));
            tree::putEntry(item, PDF_NAME(Parent), container.get());
            tree::putEntry(holder, link, item);
            listed.insert(tree::keyOf(item));
            putBack = true;
        }
        // Reached by restored items and those still listed, but not by skipped ones, so the next
        // insertion always follows an item that is in the chain.
        previous = ObjectRef(item);
    }
    // One repair after all insertions, and none when nothing changed.
    if (putBack)
        tree::repair(m_document, container.get());
    return putBack;
}
