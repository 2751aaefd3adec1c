/*
 * Reads and edits the items of a PDF outline through handles that hold references to MuPDF
 * dictionaries. Getters read the item's entries directly, and stepping to a child or sibling
 * returns a new handle that also remembers a parent. Structural edits take two steps: the links
 * around the item are written or cut first, then the tree's repair pass works out /Last and the
 * signed /Count from them. Without that second step the counts of the items above would be stale.
 * The hidden bookmark item is left out of counts and child indexes.
 */
#include "core/navigation/VTQPDFOutline.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/navigation/VTQPDFOutlineTree.h"

using vtq::nav::guarded;
namespace tree = vtq::outline;

VTQPDFOutline::VTQPDFOutline(pdf_obj* item, int32_t rootMarker) : m_item(item), m_rootMarker(rootMarker) {}

unsigned long VTQPDFOutline::GetTitle(void* buffer, unsigned long length) const
{
    if (!m_item)
        return 0;
    pdf_obj* title = nullptr;
    pdf_obj* item = m_item.get();
    guarded([&](fz_context* ctx) {
        pdf_obj* t = pdf_dict_get(ctx, item, PDF_NAME(Title));
        if (pdf_is_string(ctx, t))
            title = t;
    });
    std::u16string text = vtq::nav::utf16FromUTF8(vtq::nav::textOf(title));
    // Control characters show as blanks, as the outline has always shown them.
    for (char16_t& c : text) {
        if (c < 0x20)
            c = 0x20;
    }
    return vtq::nav::copyUTF16LE(text, buffer, length);
}

void VTQPDFOutline::SetTitle(unsigned short* title, int length)
{
    if (!m_item || !title || length < 0)
        return;
    pdf_obj* volatile text = vtq::nav::newTextString(
        vtq::nav::utf16FromUTF8(vtq::nav::utf8FromUTF16(title, static_cast<size_t>(length))));
    if (!text)
        return;
    tree::putEntry(m_item.get(), PDF_NAME(Title), text);
    // The dictionary keeps its own reference to the string, so the one created here is released
    // whether or not the put succeeded.
    pdf_drop_obj(vtq::ctx(), text);
}

// The sign tells open from closed, so the hidden part comes off the magnitude and the sign stays.
// A stored 7 with a hidden item whose own count is 3 gives hidden = 4 and a result of 3; a stored
// -5 with a closed hidden item gives -4. The result stops at 0, so a stored count smaller than the
// hidden part cannot change sign.
int VTQPDFOutline::GetCount() const
{
    if (!m_item)
        return 0;
    const int count = tree::countOf(m_item.get());
    const vtq::nav::ObjectRef first = tree::dictEntry(m_item.get(), PDF_NAME(First));
    if (!first || !tree::isBookmarkContainer(first.get()))
        return count;
    // The hidden item counts itself and, when open, the bookmarks below it.
    const int below = tree::countOf(first.get());
    const long long hidden = 1LL + (below > 0 ? below : 0);
    if (count >= 0)
        return static_cast<int>(count > hidden ? count - hidden : 0);
    return static_cast<int>(-count > hidden ? count + hidden : 0);
}

VTQPDFOutline VTQPDFOutline::GetFirst() const
{
    vtq::nav::ObjectRef first = tree::dictEntry(m_item.get(), PDF_NAME(First));
    if (first && tree::isBookmarkContainer(first.get()))
        first = tree::dictEntry(first.get(), PDF_NAME(Next));
    // An item that names itself as its child would never end a walk.
    if (!first || tree::keyOf(first.get()) == tree::keyOf(m_item.get()))
        return VTQPDFOutline();
    VTQPDFOutline child(first.get(), 0);
    child.m_parent = m_item;
    return child;
}

VTQPDFOutline VTQPDFOutline::GetNext() const
{
    const vtq::nav::ObjectRef next = tree::dictEntry(m_item.get(), PDF_NAME(Next));
    if (!next || tree::keyOf(next.get()) == tree::keyOf(m_item.get()))
        return VTQPDFOutline();
    VTQPDFOutline sibling(next.get(), 0);
    // Siblings have the same parent, so the remembered one is handed on as the walk moves along
    // the chain.
    sibling.m_parent = m_parent;
    return sibling;
}

// /Dest wins over /A: the action is consulted when /Dest is absent or does not resolve to an
// array.
VTQPDFDestination VTQPDFOutline::GetDestination(VTQPDFDocument* doc) const
{
    if (!doc || !m_item)
        return VTQPDFDestination();
    pdf_obj* dest = nullptr;
    pdf_obj* item = m_item.get();
    guarded([&](fz_context* ctx) { dest = pdf_dict_get(ctx, item, PDF_NAME(Dest)); });
    if (pdf_obj* array = vtq::nav::resolveDestination(doc->GetDocument(), dest))
        return VTQPDFDestination(array);
    const VTQPDFAction action = GetAction();
    return action.IsValid() ? action.GetDest(doc) : VTQPDFDestination();
}

VTQPDFAction VTQPDFOutline::GetAction() const
{
    const vtq::nav::ObjectRef action = tree::dictEntry(m_item.get(), PDF_NAME(A));
    return action ? VTQPDFAction(action.get()) : VTQPDFAction();
}

// Null clears the entry, while an invalid destination leaves the old one in place. /A is
// untouched, so GetDestination falls back to the action once /Dest is gone.
void VTQPDFOutline::SetDestination(VTQPDFDestination* dest)
{
    if (!m_item)
        return;
    if (!dest)
        tree::removeEntry(m_item.get(), PDF_NAME(Dest));
    else if (dest->IsValid())
        tree::putEntry(m_item.get(), PDF_NAME(Dest), dest->GetDest());
}

void VTQPDFOutline::SetAction(VTQPDFAction* action)
{
    if (!m_item)
        return;
    if (!action) {
        tree::removeEntry(m_item.get(), PDF_NAME(A));
        return;
    }
    if (!action->IsValid())
        return;
    // Bound first, so that later changes through the handle still reach the item.
    pdf_document* doc = nullptr;
    pdf_obj* item = m_item.get();
    guarded([&](fz_context* ctx) { doc = pdf_get_bound_document(ctx, item); });
    if (doc)
        action->BindToDocument(doc);
    tree::putEntry(item, PDF_NAME(A), action->GetDict());
}

// The item keeps its own children and this handle still refers to it, so it can be inserted again
// elsewhere.
bool VTQPDFOutline::RemoveFromParent(VTQPDFDocument* doc)
{
    if (!doc || !doc->GetDocument() || !m_item)
        return false;
    vtq::nav::ObjectRef parent;
    if (!tree::unlink(m_item.get(), m_parent.get(), &parent))
        return false;
    m_parent = vtq::nav::ObjectRef();
    // Repair starts at the former parent because the item has lost the /Parent it would climb by.
    tree::repair(doc->GetDocument(), parent.get());
    return true;
}

// With children Bookmarks, A and B, index 1 gives previous = A and current = B, and index 0 gives
// Bookmarks and A. An index past the end, or a negative one, matches nothing: `current` ends up
// null and the child goes last.
void VTQPDFOutline::childPosition(int index, vtq::nav::ObjectRef* previous, vtq::nav::ObjectRef* current) const
{
    std::set<tree::ItemKey> seen{tree::keyOf(m_item.get())};
    vtq::nav::ObjectRef prev;
    vtq::nav::ObjectRef cur = tree::dictEntry(m_item.get(), PDF_NAME(First));
    int i = 0;
    while (cur) {
        if (!seen.insert(tree::keyOf(cur.get())).second) {
            cur = vtq::nav::ObjectRef();  // a chain that loops ends where it comes back
            break;
        }
        if (i == 0 && tree::isBookmarkContainer(cur.get())) {
            // The hidden item does not advance `i`, so index 0 means the first visible child and
            // new items land behind the hidden one.
            prev = cur;
        } else if (i == index) {
            break;
        } else {
            prev = cur;
            ++i;
        }
        cur = tree::dictEntry(cur.get(), PDF_NAME(Next));
    }
    *previous = prev;
    *current = cur;
}

VTQPDFOutline VTQPDFOutline::InsertChildAtIndex(VTQPDFDocument* doc, int index)
{
    pdf_document* pdf = doc ? doc->GetDocument() : nullptr;
    // The new item's /Parent must be a reference to this item, which a direct dictionary cannot
    // provide.
    if (!pdf || !m_item || !tree::isIndirectDict(m_item.get()))
        return VTQPDFOutline();
    pdf_obj* created = nullptr;
    if (!guarded([&](fz_context* ctx) { created = pdf_add_new_dict(ctx, pdf, 4); }))
        return VTQPDFOutline();
    // Takes over the reference that creation returned; it keeps `created` alive until the returned
    // handle holds its own.
    const vtq::nav::ObjectRef item = vtq::nav::ObjectRef::adopt(created);
    vtq::nav::ObjectRef prevRef, curRef;
    childPosition(index, &prevRef, &curRef);
    pdf_obj* prev = prevRef.get();
    pdf_obj* cur = curRef.get();
    pdf_obj* self = m_item.get();
    if (prev) {
        tree::putEntry(prev, PDF_NAME(Next), created);
        tree::putEntry(created, PDF_NAME(Prev), prev);
    } else {
        tree::putEntry(self, PDF_NAME(First), created);
    }
    tree::putEntry(created, PDF_NAME(Parent), self);
    if (cur) {
        tree::putEntry(cur, PDF_NAME(Prev), created);
        tree::putEntry(created, PDF_NAME(Next), cur);
    }
    tree::repair(pdf, self);
    return VTQPDFOutline(created, 0);
}

// The index is counted after the child has left its old place. Moving A to index 1 among A, B, C
// first leaves B, C and then yields B, A, C.
bool VTQPDFOutline::InsertChildAtIndex(VTQPDFDocument* doc, VTQPDFOutline* child, int index)
{
    pdf_document* pdf = doc ? doc->GetDocument() : nullptr;
    if (!pdf || !m_item || !child || !child->m_item)
        return false;
    pdf_obj* self = m_item.get();
    pdf_obj* moved = child->m_item.get();
    if (!tree::isIndirectDict(self) || !tree::isIndirectDict(moved))
        return false;
    bool sameDocument = false;
    guarded([&](fz_context* ctx) {
        sameDocument = pdf_get_bound_document(ctx, self) == pdf && pdf_get_bound_document(ctx, moved) == pdf;
    });
    // Linking an item below itself or below one of its own descendants would make a cycle.
    if (!sameDocument || tree::reaches(moved, self))
        return false;

    // An item that is already in a tree leaves its old place first: it moves.
    vtq::nav::ObjectRef formerParent;
    // This must come before childPosition, or the moved item could be found as its own neighbour.
    // A false result is fine here: a detached item has no place to leave, and `formerParent` stays
    // empty.
    tree::unlink(moved, child->m_parent.get(), &formerParent);

    vtq::nav::ObjectRef prevRef, curRef;
    childPosition(index, &prevRef, &curRef);
    pdf_obj* prev = prevRef.get();
    pdf_obj* cur = curRef.get();
    if (prev) {
        tree::putEntry(prev, PDF_NAME(Next), moved);
        tree::putEntry(moved, PDF_NAME(Prev), prev);
    } else {
        tree::putEntry(self, PDF_NAME(First), moved);
        tree::removeEntry(moved, PDF_NAME(Prev));
    }
    tree::putEntry(moved, PDF_NAME(Parent), self);
    if (cur) {
        tree::putEntry(cur, PDF_NAME(Prev), moved);
        tree::putEntry(moved, PDF_NAME(Next), cur);
    } else {
        // As the last child it must end the chain; a leftover /Next would pull in items from
        // elsewhere.
        tree::removeEntry(moved, PDF_NAME(Next));
    }
    child->m_parent = m_item;
    tree::repair(pdf, self);
    // The old parent may belong to a branch the first repair did not reach, and its counts have
    // changed too.
    if (formerParent)
        tree::repair(pdf, formerParent.get());
    return true;
}
