/*
 * Keeps the links and counts of the outline tree consistent, working on MuPDF dictionaries through
 * small guarded reads and writes. Items are compared by key rather than by pointer, since two
 * references to one object can be different pointers. Editing code changes the /First and /Next
 * chains, and repair then treats those chains as the truth: it climbs to the top, walks down and
 * rewrites the other links and the counts. Callers of unlink therefore need to run repair on the
 * parent it reports.
 */
#include "core/navigation/VTQPDFOutlineTree.h"

#include <cstring>
#include <vector>

using vtq::nav::guarded;

namespace vtq::outline {

// Object 12 gives {12, null} whichever reference leads to it; a direct dictionary gives {0,
// address}. Object number 0 is never a usable object in PDF, so the two forms cannot collide. The
// generation is not part of the key.
ItemKey keyOf(pdf_obj* item)
{
    ItemKey key{0, nullptr};
    guarded([&](fz_context* ctx) {
        if (pdf_is_indirect(ctx, item))
            key.first = pdf_to_num(ctx, item);
        else
            key.second = item;
    });
    return key;
}

vtq::nav::ObjectRef dictEntry(pdf_obj* item, pdf_obj* key)
{
    pdf_obj* value = nullptr;
    guarded([&](fz_context* ctx) {
        // The value comes back unresolved, so a reference stays a reference. keyOf needs its
        // number and putEntry can store it as a link.
        pdf_obj* v = pdf_dict_get(ctx, item, key);
        if (pdf_is_dict(ctx, v))
            value = v;
    });
    return vtq::nav::ObjectRef(value);
}

bool hasEntry(pdf_obj* item, pdf_obj* key)
{
    bool has = false;
    guarded([&](fz_context* ctx) { has = pdf_dict_get(ctx, item, key) != nullptr; });
    return has;
}

// `present` separates a missing or non-numeric /Count from a stored 0, which repairItem needs to
// decide whether to write one.
int countOf(pdf_obj* item, bool* present)
{
    int count = 0;
    bool has = false;
    guarded([&](fz_context* ctx) {
        pdf_obj* c = pdf_dict_get(ctx, item, PDF_NAME(Count));
        has = pdf_is_number(ctx, c);
        count = vtq::nav::clampedInt(ctx, c);
    });
    if (present)
        *present = has;
    return count;
}

bool isIndirectDict(pdf_obj* item)
{
    bool yes = false;
    guarded([&](fz_context* ctx) { yes = pdf_is_indirect(ctx, item) && pdf_is_dict(ctx, item); });
    return yes;
}

bool putEntry(pdf_obj* item, pdf_obj* key, pdf_obj* value)
{
    return guarded([&](fz_context* ctx) { pdf_dict_put(ctx, item, key, value); });
}

bool removeEntry(pdf_obj* item, pdf_obj* key)
{
    return guarded([&](fz_context* ctx) {
        // Looking first leaves a dictionary without the entry untouched; an absent entry still
        // counts as success.
        if (pdf_dict_get(ctx, item, key))
            pdf_dict_del(ctx, item, key);
    });
}

// The raw bytes are compared, not the decoded text. The same word stored as UTF-16 with a byte
// order mark is 20 bytes long and does not match.
bool isBookmarkContainer(pdf_obj* item)
{
    bool yes = false;
    guarded([&](fz_context* ctx) {
        pdf_obj* title = pdf_dict_get(ctx, item, PDF_NAME(Title));
        yes = pdf_is_string(ctx, title) && pdf_to_str_len(ctx, title) == 9 &&
              std::memcmp(pdf_to_str_buf(ctx, title), "Bookmarks", 9) == 0;
    });
    return yes;
}

namespace {

// Sets `key` to a reference to `target` unless it already refers to that object.
void linkTo(pdf_obj* item, pdf_obj* key, pdf_obj* target)
{
    guarded([&](fz_context* ctx) {
        pdf_obj* current = pdf_dict_get(ctx, item, key);
        if (pdf_is_indirect(ctx, current) && pdf_to_num(ctx, current) == pdf_to_num(ctx, target) &&
            pdf_to_gen(ctx, current) == pdf_to_gen(ctx, target))
            return;
        pdf_dict_put(ctx, item, key, target);
    });
}

void setCount(pdf_obj* item, int value)
{
    guarded([&](fz_context* ctx) {
        pdf_obj* current = pdf_dict_get(ctx, item, PDF_NAME(Count));
        // A real number fails the integer test, so a count stored as 3.0 is replaced by the
        // integer 3.
        if (pdf_is_int(ctx, current) && pdf_to_int64(ctx, current) == value)
            return;
        pdf_dict_put_int(ctx, item, PDF_NAME(Count), value);
    });
}

// Null equals nothing, not even null, so a document without an outline dictionary never has an
// item mistaken for it.
bool sameItem(pdf_obj* a, pdf_obj* b)
{
    return a && b && keyOf(a) == keyOf(b);
}

// Walks one item's children, fixing their links, and returns how many items would show below
// it when it is open.
long long repairItem(pdf_obj* item, bool isOutlineRoot, int depth, std::set<ItemKey>& seen)
{
    using vtq::nav::ObjectRef;
    // Links written below must be references; storing a direct dictionary under /Parent or /Prev
    // would nest it inside its own relative.
    const bool linkable = isIndirectDict(item);
    ObjectRef previous;
    bool previousLinkable = false;
    long long shown = 0;
    for (ObjectRef child = dictEntry(item, PDF_NAME(First)); child; child = dictEntry(child.get(), PDF_NAME(Next))) {
        // `seen` is shared by the whole walk, so an item reachable from two parents stays with the
        // one that meets it first.
        if (!seen.insert(keyOf(child.get())).second) {
            // A link back to an item met before: the chain ends here.
            removeEntry(previous ? previous.get() : item, previous ? PDF_NAME(Next) : PDF_NAME(First));
            break;
        }
        // A direct dictionary cannot be referred to; it stays where it is, unlinked.
        const bool childLinkable = isIndirectDict(child.get());
        if (childLinkable && linkable)
            linkTo(child.get(), PDF_NAME(Parent), item);
        if (childLinkable && previous && previousLinkable)
            linkTo(child.get(), PDF_NAME(Prev), previous.get());
        else if (childLinkable && !previous)
            removeEntry(child.get(), PDF_NAME(Prev));
        long long below = 0;
        // At the depth limit the child counts as one item and its subtree is left as it is.
        if (depth + 1 < vtq::nav::kMaxTreeDepth)
            below = repairItem(child.get(), false, depth + 1, seen);
        // The child's count is read after its own repair, when its sign is settled. An open child
        // with 2 items below adds 3, while a closed child with 3 below adds 1, so together they
        // make 4.
        shown += 1 + (countOf(child.get()) > 0 ? below : 0);
        previous = child;
        previousLinkable = childLinkable;
    }
    if (previous && previousLinkable)
        linkTo(item, PDF_NAME(Last), previous.get());
    else if (!previous)
        removeEntry(item, PDF_NAME(Last));

    // The clamp also keeps the negated value within int.
    if (shown > INT32_MAX)
        shown = INT32_MAX;
    bool present = false;
    const int stored = countOf(item, &present);
    if (isOutlineRoot) {
        // The outline dictionary counts every item that shows; it is never negative.
        if (present || shown > 0)
            setCount(item, static_cast<int>(shown));
    } else if (shown > 0) {
        // An item keeps its open or closed state; one that had no count yet starts closed.
        setCount(item, stored > 0 ? static_cast<int>(shown) : -static_cast<int>(shown));
    } else if (present && stored != 0) {
        // The item lost its last child, so its old count no longer holds. An item that never had a
        // count gets none.
        setCount(item, 0);
    }
    return shown;
}

vtq::nav::ObjectRef outlineRootOf(pdf_document* doc)
{
    pdf_obj* root = nullptr;
    guarded([&](fz_context* ctx) {
        pdf_obj* outlines = pdf_dict_get(ctx, vtq::nav::catalog(ctx, doc), PDF_NAME(Outlines));
        if (pdf_is_dict(ctx, outlines))
            root = outlines;
    });
    return vtq::nav::ObjectRef(root);
}

// Counts depend on everything below, so the walk starts at the highest ancestor rather than at
// `item`: one new child under an open item changes the count of each open ancestor. The climb ends
// at the outline dictionary, at a missing or repeated /Parent, or at the depth limit. The visited
// keys are returned so that repair can tell whether `item` was reached.
std::set<ItemKey> repairFromTop(pdf_document* doc, pdf_obj* item)
{
    const vtq::nav::ObjectRef outlineRoot = outlineRootOf(doc);
    std::set<ItemKey> climbed{keyOf(item)};
    vtq::nav::ObjectRef top(item);
    for (int depth = 0; depth < vtq::nav::kMaxTreeDepth && !sameItem(top.get(), outlineRoot.get()); ++depth) {
        vtq::nav::ObjectRef parent = dictEntry(top.get(), PDF_NAME(Parent));
        if (!parent || !climbed.insert(keyOf(parent.get())).second)
            break;
        top = parent;
    }
    std::set<ItemKey> seen{keyOf(top.get())};
    repairItem(top.get(), sameItem(top.get(), outlineRoot.get()), 0, seen);
    return seen;
}

}  // namespace

void repair(pdf_document* doc, pdf_obj* item)
{
    if (!item)
        return;
    const std::set<ItemKey> seen = repairFromTop(doc, item);
    // A /Parent that leads elsewhere leaves the item itself unvisited; fix its own subtree then.
    if (!seen.count(keyOf(item))) {
        std::set<ItemKey> own{keyOf(item)};
        repairItem(item, false, 0, own);
    }
}

// Changes the chain and the item's own links, but leaves the next sibling's /Prev and the parent's
// /Last and /Count to repair.
bool unlink(pdf_obj* item, pdf_obj* rememberedParent, vtq::nav::ObjectRef* formerParent)
{
    using vtq::nav::ObjectRef;
    ObjectRef parent = dictEntry(item, PDF_NAME(Parent));
    if (parent && !hasEntry(parent.get(), PDF_NAME(First)) && rememberedParent)
        parent = ObjectRef(rememberedParent);
    if (!parent)
        return false;
    const ItemKey key = keyOf(item);
    std::set<ItemKey> seen;
    ObjectRef previous;
    ObjectRef child = dictEntry(parent.get(), PDF_NAME(First));
    // The parent's chain is searched instead of relying on the item's /Prev, which may be wrong;
    // it also finds the entry that has to be rewritten.
    while (child && keyOf(child.get()) != key) {
        if (!seen.insert(keyOf(child.get())).second)
            return false;
        previous = child;
        child = dictEntry(child.get(), PDF_NAME(Next));
    }
    if (!child)
        return false;
    ObjectRef next = dictEntry(item, PDF_NAME(Next));
    // An item that names itself as next has no real successor; keeping it would link the item
    // straight back in.
    if (next && keyOf(next.get()) == key)
        next = ObjectRef();
    pdf_obj* holder = previous ? previous.get() : parent.get();
    pdf_obj* link = previous ? PDF_NAME(Next) : PDF_NAME(First);
    if (next)
        putEntry(holder, link, next.get());
    else
        removeEntry(holder, link);
    // In a chain A, B, C whose C points back to B, taking out B leaves A, C and then B again; this
    // cuts the link from C.
    cutLinksTo(parent.get(), item);
    removeEntry(item, PDF_NAME(Prev));
    removeEntry(item, PDF_NAME(Next));
    removeEntry(item, PDF_NAME(Parent));
    if (formerParent)
        *formerParent = parent;
    return true;
}

void cutLinksTo(pdf_obj* parent, pdf_obj* item)
{
    const ItemKey key = keyOf(item);
    std::set<ItemKey> seen;
    for (vtq::nav::ObjectRef child = dictEntry(parent, PDF_NAME(First)); child;
         child = dictEntry(child.get(), PDF_NAME(Next))) {
        if (!seen.insert(keyOf(child.get())).second)
            break;
        const vtq::nav::ObjectRef next = dictEntry(child.get(), PDF_NAME(Next));
        if (next && keyOf(next.get()) == key) {
            removeEntry(child.get(), PDF_NAME(Next));
            // Stopping is enough: the chain now ends here, so no later child is left to check.
            break;
        }
    }
}

// Searches depth first with an explicit stack. An item counts as reaching itself, so inserting an
// item into itself is refused along with deeper cycles.
bool reaches(pdf_obj* item, pdf_obj* target)
{
    const ItemKey wanted = keyOf(target);
    if (keyOf(item) == wanted)
        return true;
    std::set<ItemKey> seen{keyOf(item)};
    std::vector<std::pair<vtq::nav::ObjectRef, int>> stack;
    stack.push_back({vtq::nav::ObjectRef(item), 0});
    while (!stack.empty()) {
        // Copied out before the pop, which destroys the stack's reference.
        const vtq::nav::ObjectRef node = stack.back().first;
        const int depth = stack.back().second;
        stack.pop_back();
        if (depth >= vtq::nav::kMaxTreeDepth)
            return true;
        for (vtq::nav::ObjectRef child = dictEntry(node.get(), PDF_NAME(First)); child;
             child = dictEntry(child.get(), PDF_NAME(Next))) {
            const ItemKey key = keyOf(child.get());
            if (key == wanted)
                return true;
            // A repeated item ends this chain; without the check, siblings that point at each
            // other would be walked forever.
            if (!seen.insert(key).second)
                break;
            stack.push_back({child, depth + 1});
        }
    }
    return false;
}

}  // namespace vtq::outline
