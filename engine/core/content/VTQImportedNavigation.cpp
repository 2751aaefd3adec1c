#include "core/content/VTQImportedNavigation.h"

#include "common/mupdf/NamedDestinations.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

using orlo::mupdf::explicitDestination;
using vtq::guarded;

constexpr int kMaxOutlineDepth = 64;
constexpr int kMaxOutlineItems = 100000;
constexpr int kMaxChainDepth = 64;

// The copy of the page a destination leads to, or null. The caller's fz_try catches.
pdf_obj* copiedTarget(fz_context* ctx, pdf_obj* dest, const VTQCopiedPages& copied)
{
    if (!pdf_is_array(ctx, dest))
        return nullptr;
    pdf_obj* page = pdf_array_get(ctx, dest, 0);
    if (!pdf_is_indirect(ctx, page))
        return nullptr;
    const auto found = copied.find(pdf_to_num(ctx, page));
    return found == copied.end() ? nullptr : found->second;
}

// The destination array for the destination document: the copy of the page, then the view's
// numbers and names (anything else becomes null). Kept.
pdf_obj* mappedDestination(fz_context* ctx, pdf_document* destination, pdf_obj* dest, pdf_obj* target)
{
    const int length = pdf_array_len(ctx, dest);
    pdf_obj* mapped = pdf_new_array(ctx, destination, length);
    fz_try(ctx) {
        pdf_array_push(ctx, mapped, target);
        for (int i = 1; i < length; ++i) {
            pdf_obj* value = pdf_resolve_indirect(ctx, pdf_array_get(ctx, dest, i));
            if (pdf_is_number(ctx, value) || pdf_is_name(ctx, value))
                pdf_array_push(ctx, mapped, value);
            else
                pdf_array_push(ctx, mapped, PDF_NULL);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, mapped);
        fz_rethrow(ctx);
    }
    return mapped;
}

// The source page an explicit destination leads to, as an object number (0 for none): its first
// element as a page reference, or as a page number. The caller's fz_try catches.
int sourcePageOf(fz_context* ctx, pdf_document* source, pdf_obj* dest)
{
    pdf_obj* page = orlo::mupdf::destinationPage(ctx, source, dest);
    return pdf_is_indirect(ctx, page) ? pdf_to_num(ctx, page) : 0;
}

// Gives the copied annotation `annot` the source destination `dest`, leading to the page copy
// numbered `copy`: in its go-to action `action` when it has one, else as its /Dest. With no
// annotation, only the action gains the destination. The caller's fz_try catches.
void pointAt(fz_context* ctx, pdf_document* destination, pdf_obj* annot, pdf_obj* action, pdf_obj* dest, int copy)
{
    pdf_obj* target = pdf_new_indirect(ctx, destination, copy, 0);
    pdf_obj* volatile mapped = nullptr;
    fz_try(ctx) {
        mapped = mappedDestination(ctx, destination, dest, target);
        if (action) {
            pdf_dict_put(ctx, action, PDF_NAME(D), mapped);
            if (annot)
                pdf_dict_put(ctx, annot, PDF_NAME(A), action);
        } else {
            pdf_dict_put(ctx, annot, PDF_NAME(Dest), mapped);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, mapped);
        pdf_drop_obj(ctx, target);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

bool sameObject(fz_context* ctx, pdf_obj* a, pdf_obj* b)
{
    return a == b || (pdf_is_indirect(ctx, a) && pdf_is_indirect(ctx, b) && pdf_to_num(ctx, a) == pdf_to_num(ctx, b));
}

// Appends the actions of a /Next value (one action or an array of them) to `into`. The caller's
// fz_try catches.
void pushActions(fz_context* ctx, pdf_obj* into, pdf_obj* value)
{
    if (pdf_is_dict(ctx, value)) {
        pdf_array_push(ctx, into, value);
        return;
    }
    for (int i = 0; i < pdf_array_len(ctx, value); ++i)
        if (pdf_is_dict(ctx, pdf_array_get(ctx, value, i)))
            pdf_array_push(ctx, into, pdf_array_get(ctx, value, i));
}

// Puts the actions of `list` under `key` of `holder`: none takes the key out, one goes in as
// itself, more as the array. Where one action must stand (an entry of an /AA), the first takes
// the others after what follows it. The caller's fz_try catches.
void putActions(fz_context* ctx, pdf_document* doc, pdf_obj* holder, pdf_obj* key, pdf_obj* list, bool single)
{
    const int length = pdf_array_len(ctx, list);
    if (length == 0) {
        pdf_dict_del(ctx, holder, key);
    } else if (length == 1 || !single) {
        pdf_dict_put(ctx, holder, key, length == 1 ? pdf_array_get(ctx, list, 0) : list);
    } else {
        pdf_obj* first = pdf_array_get(ctx, list, 0);
        pdf_obj* following = pdf_new_array(ctx, doc, length);
        fz_try(ctx) {
            pushActions(ctx, following, pdf_dict_get(ctx, first, PDF_NAME(Next)));
            for (int i = 1; i < length; ++i)
                pdf_array_push(ctx, following, pdf_array_get(ctx, list, i));
            pdf_dict_put(ctx, first, PDF_NAME(Next), following);
            pdf_dict_put(ctx, holder, key, first);
        }
        fz_always(ctx) pdf_drop_obj(ctx, following);
        fz_catch(ctx) fz_rethrow(ctx);
    }
}

// Takes the action `action` out of what `holder` has under `key` (a /Next, or an entry of an
// /AA, where one action must stand: `single`); the actions that followed it take its place.
// The caller's fz_try catches.
void leaveChain(fz_context* ctx, pdf_document* doc, pdf_obj* holder, pdf_obj* key, pdf_obj* action, bool single)
{
    pdf_obj* value = pdf_dict_get(ctx, holder, key);
    const bool inArray = pdf_is_array(ctx, value);
    if (!inArray && !sameObject(ctx, value, action))
        return;
    pdf_obj* list = pdf_new_array(ctx, doc, 4);
    fz_try(ctx) {
        const int length = inArray ? pdf_array_len(ctx, value) : 1;
        bool found = false;
        for (int i = 0; i < length; ++i) {
            pdf_obj* item = inArray ? pdf_array_get(ctx, value, i) : value;
            if (sameObject(ctx, item, action)) {
                found = true;
                pushActions(ctx, list, pdf_dict_get(ctx, item, PDF_NAME(Next)));
            } else {
                pushActions(ctx, list, item);
            }
        }
        if (found)
            putActions(ctx, doc, holder, key, list, single);
    }
    fz_always(ctx) pdf_drop_obj(ctx, list);
    fz_catch(ctx) fz_rethrow(ctx);
}

struct OutlineCopier {
    fz_context* ctx;
    pdf_document* destination;
    pdf_document* source;
    const VTQCopiedPages& copied;
    VTQSourceDestinations* known;  // what earlier imports from the source looked up, or null
    std::set<int> visited;
    int budget = kMaxOutlineItems;
    std::vector<std::pair<int, int>> made;  // source item -> its new copy, by object number

    // The go-to destination of an outline item in the source, or null.
    pdf_obj* itemDestination(pdf_obj* item)
    {
        const int num = pdf_to_num(ctx, item);
        pdf_obj* dest = nullptr;
        if (known && num > 0 && known->outlineDestination(num, &dest))
            return dest;
        dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
        if (!dest) {
            pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
                dest = pdf_dict_get(ctx, action, PDF_NAME(D));
        }
        dest = dest ? explicitDestination(ctx, source, dest) : nullptr;
        if (known && num > 0)
            known->rememberOutlineDestination(num, dest);
        return dest;
    }

    // An item of a chain that has a copy in the destination: one made by this import (`fresh`)
    // or one an earlier import of the run made. The copy is kept.
    struct Placed {
        int source;  // the item's object number in the source
        pdf_obj* copy;
        bool fresh;
    };

    // The copy an earlier import of the run made of the source item numbered `num`, kept; null
    // when there is none, or it is no longer in an outline.
    pdf_obj* earlierCopy(int num)
    {
        const int number = known && num > 0 ? known->outlineCopyOf(num) : 0;
        if (!number)
            return nullptr;
        pdf_obj* volatile copy = nullptr;
        guarded(ctx, [&] {
            copy = pdf_new_indirect(ctx, destination, number, 0);
            if (!pdf_is_dict(ctx, copy) || !pdf_is_dict(ctx, pdf_dict_get(ctx, copy, PDF_NAME(Parent)))) {
                pdf_drop_obj(ctx, copy);
                copy = nullptr;
            }
        });
        return copy;
    }

    // The copies of the kept items of the chain starting at `first`, in the source's order: new
    // indirect dictionaries for the items no earlier import of the run copied, their children
    // hung below them, and the earlier copies, which gain this import's children of theirs. A
    // loop in the links ends the walk. Plain C++ around guarded MuPDF steps: no error jumps over
    // the vectors.
    std::vector<Placed> copyChain(pdf_obj* first, int depth)
    {
        std::vector<Placed> placed;
        for (pdf_obj* item = first; pdf_is_dict(ctx, item) && budget > 0; item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
            const int num = pdf_to_num(ctx, item);
            if (num > 0 && !visited.insert(num).second)
                break;
            --budget;
            std::vector<Placed> children;
            if (depth < kMaxOutlineDepth)
                children = copyChain(pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1);
            const bool freshChildren =
                std::any_of(children.begin(), children.end(), [](const Placed& child) { return child.fresh; });
            pdf_obj* volatile dest = nullptr;
            pdf_obj* volatile target = nullptr;
            guarded(ctx, [&] {
                dest = itemDestination(item);
                target = copiedTarget(ctx, dest, copied);
            });
            pdf_obj* volatile copy = earlierCopy(num);
            const bool fresh = !copy;
            if (copy)
                // The page an earlier copy of the run had no target for may have come now.
                guarded(ctx, [&] {
                    if (target && !pdf_dict_get(ctx, copy, PDF_NAME(Dest)))
                        pdf_dict_put_drop(ctx, copy, PDF_NAME(Dest), mappedDestination(ctx, destination, dest, target));
                    hang(copy, children, false);
                });
            else if (target || freshChildren)
                guarded(ctx, [&] {
                    copy = pdf_add_new_dict(ctx, destination, 6);
                    pdf_obj* title = pdf_dict_get(ctx, item, PDF_NAME(Title));
                    pdf_dict_put_drop(ctx, copy, PDF_NAME(Title),
                                      pdf_new_string(ctx, pdf_to_str_buf(ctx, title), pdf_to_str_len(ctx, title)));
                    if (target)
                        pdf_dict_put_drop(ctx, copy, PDF_NAME(Dest), mappedDestination(ctx, destination, dest, target));
                    hang(copy, children, false);
                });
            for (const Placed& child : children)
                pdf_drop_obj(ctx, child.copy);
            if (copy && fresh)
                made.emplace_back(num, pdf_to_num(ctx, copy));
            if (copy)
                placed.push_back(Placed{num, static_cast<pdf_obj*>(copy), fresh});
        }
        return placed;
    }

    // Links `item` below `parent` after `previous` (null: as its first child). The item takes
    // its neighbours first: rewriting the entry that held one would free it otherwise.
    void linkAfter(pdf_obj* parent, pdf_obj* previous, pdf_obj* item)
    {
        pdf_obj* next =
            previous ? pdf_dict_get(ctx, previous, PDF_NAME(Next)) : pdf_dict_get(ctx, parent, PDF_NAME(First));
        pdf_dict_put(ctx, item, PDF_NAME(Parent), parent);
        if (pdf_is_dict(ctx, next))
            pdf_dict_put(ctx, item, PDF_NAME(Next), next);
        else
            pdf_dict_del(ctx, item, PDF_NAME(Next));
        next = pdf_dict_get(ctx, item, PDF_NAME(Next));
        if (previous) {
            pdf_dict_put(ctx, item, PDF_NAME(Prev), previous);
            pdf_dict_put(ctx, previous, PDF_NAME(Next), item);
        } else {
            pdf_dict_del(ctx, item, PDF_NAME(Prev));
            pdf_dict_put(ctx, parent, PDF_NAME(First), item);
        }
        if (next)
            pdf_dict_put(ctx, next, PDF_NAME(Prev), item);
        else
            pdf_dict_put(ctx, parent, PDF_NAME(Last), item);
    }

    // Hangs the new items of `items` below `parent` where the source has them: after the copy of
    // the item before, or before that of the first one after that an earlier import made, else
    // after the parent's own children. Items come closed, as a fresh outline shows them; the root
    // counts every item it shows.
    void hang(pdf_obj* parent, const std::vector<Placed>& items, bool isRoot)
    {
        int added = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].fresh)
                continue;
            pdf_obj* previous = nullptr;
            if (i > 0) {
                previous = items[i - 1].copy;
            } else {
                const auto later =
                    std::find_if(items.begin(), items.end(), [](const Placed& one) { return !one.fresh; });
                previous = later != items.end() ? pdf_dict_get(ctx, later->copy, PDF_NAME(Prev))
                                                : pdf_dict_get(ctx, parent, PDF_NAME(Last));
                if (!pdf_is_dict(ctx, previous))
                    previous = nullptr;
            }
            linkAfter(parent, previous, items[i].copy);
            ++added;
        }
        if (!added)
            return;
        const int count = pdf_dict_get_int(ctx, parent, PDF_NAME(Count));
        if (isRoot)
            pdf_dict_put_int(ctx, parent, PDF_NAME(Count), std::max(0, count) + added);
        else
            pdf_dict_put_int(ctx, parent, PDF_NAME(Count), count > 0 ? count + added : count - added);
    }

    bool run()
    {
        pdf_obj* outlines = pdf_dict_getp(ctx, pdf_trailer(ctx, source), "Root/Outlines");
        const std::vector<Placed> items = copyChain(pdf_dict_get(ctx, outlines, PDF_NAME(First)), 0);
        const bool ok = std::none_of(items.begin(), items.end(), [](const Placed& item) { return item.fresh; }) ||
                        guarded(ctx, [&] {
                            pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, destination), PDF_NAME(Root));
                            pdf_obj* own = pdf_dict_get(ctx, root, PDF_NAME(Outlines));
                            if (!pdf_is_dict(ctx, own)) {
                                own = pdf_add_new_dict(ctx, destination, 4);
                                pdf_dict_put(ctx, own, PDF_NAME(Type), PDF_NAME(Outlines));
                                pdf_dict_put_drop(ctx, root, PDF_NAME(Outlines), own);
                            }
                            hang(own, items, true);
                        });
        for (const Placed& item : items)
            pdf_drop_obj(ctx, item.copy);
        if (ok && known)
            for (const auto& [item, copy] : made)
                known->noteOutlineCopy(item, copy);
        return ok;
    }
};

// Calls `fn(name, dest)` for every named destination of the source, `dest` being its explicit
// destination array or null: the catalogue's /Dests first, as a name in both leads where that
// one says, then the name tree. The caller's fz_try catches.
template <typename Fn>
void forEachNamedDestination(fz_context* ctx, pdf_document* source, Fn&& fn)
{
    auto each = [&](pdf_obj* dict) {
        const int length = pdf_dict_len(ctx, dict);
        for (int i = 0; i < length; ++i)
            fn(pdf_dict_get_key(ctx, dict, i), explicitDestination(ctx, source, pdf_dict_get_val(ctx, dict, i)));
    };
    each(pdf_dict_getp(ctx, pdf_trailer(ctx, source), "Root/Dests"));
    pdf_obj* tree = pdf_load_name_tree(ctx, source, PDF_NAME(Dests));
    fz_try(ctx) each(tree);
    fz_always(ctx) pdf_drop_obj(ctx, tree);
    fz_catch(ctx) fz_rethrow(ctx);
}

// Named destinations of the source whose page was copied, entered in the destination's /Dests
// dictionary under the same names (names already there stay as they are). The caller's fz_try
// catches.
struct NameCarrier {
    fz_context* ctx;
    pdf_document* destination;
    const VTQCopiedPages& copied;
    std::vector<VTQNamedDestination>* entered;  // or null
    pdf_obj* own = nullptr;

    void carry(pdf_obj* name, pdf_obj* dest)
    {
        pdf_obj* target = copiedTarget(ctx, dest, copied);
        if (!target)
            return;
        if (!own) {
            pdf_obj* destRoot = pdf_dict_get(ctx, pdf_trailer(ctx, destination), PDF_NAME(Root));
            own = pdf_dict_get(ctx, destRoot, PDF_NAME(Dests));
            if (!pdf_is_dict(ctx, own))
                own = pdf_dict_put_dict(ctx, destRoot, PDF_NAME(Dests), 16);
        }
        if (pdf_dict_get(ctx, own, name))
            return;
        pdf_dict_put_drop(ctx, own, name, mappedDestination(ctx, destination, dest, target));
        // Kept after the last MuPDF call, which could leave by a long jump.
        pdf_obj* given = pdf_dict_get(ctx, own, name);
        if (entered)
            entered->push_back(VTQNamedDestination{vtq::nav::ObjectRef(name), vtq::nav::ObjectRef(given)});
    }
};

// The links of one copied page, paired with the source page's by their place in /Annots (the
// copy of the list is whole or missing). A link taken off its page is left to the full save,
// which writes only the objects the document reaches.
struct LinkCarrier {
    fz_context* ctx;
    pdf_document* destination;
    pdf_document* source;
    const std::map<int, int>& copied;  // this import's pages, source page -> copy
    VTQSourceDestinations* run;

    int copyOf(int from) const
    {
        if (run)
            return run->copyOf(from);
        const auto found = copied.find(from);
        return found == copied.end() ? 0 : found->second;
    }

    // Points the copy `annot` of the source annotation `original`, or takes its action off it;
    // true when it is a link that is to leave its page. The caller's fz_try catches.
    bool carry(pdf_obj* original, pdf_obj* annot, int page)
    {
        pdf_obj* value = pdf_dict_get(ctx, original, PDF_NAME(Dest));
        bool viaAction = false;
        if (!value) {
            pdf_obj* action = pdf_dict_get(ctx, original, PDF_NAME(A));
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
                return false;
            value = pdf_dict_get(ctx, action, PDF_NAME(D));
            viaAction = true;
        }
        pdf_obj* dest = explicitDestination(ctx, source, value);
        const int from = dest ? sourcePageOf(ctx, source, dest) : 0;
        pdf_obj* action = viaAction ? pdf_dict_get(ctx, annot, PDF_NAME(A)) : nullptr;
        if (!pdf_is_dict(ctx, action))
            action = nullptr;
        if (const int copy = from ? copyOf(from) : 0) {
            pointAt(ctx, destination, annot, action, dest, copy);
            return false;
        }
        pdf_obj* taken = pdf_keep_obj(ctx, action);
        fz_try(ctx) {
            pdf_dict_del(ctx, annot, PDF_NAME(Dest));
            pdf_dict_del(ctx, annot, PDF_NAME(A));
            if (run && from && pdf_is_indirect(ctx, annot))
                run->wait(annot, page, dest, taken, from);
        }
        fz_always(ctx) pdf_drop_obj(ctx, taken);
        fz_catch(ctx) fz_rethrow(ctx);
        return !(run && from && pdf_is_indirect(ctx, annot)) &&
               pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link));
    }

    // Carries one go-to action of a chain, the source's `original` copied as `action`, held
    // under `key` of `holder`, as the first action of a link is carried: it leads to the copy of
    // its page, or waits in a run for a page a later import may bring, or is to leave the chain
    // (true). Any other action stays as it is. The caller's fz_try catches.
    bool carryChained(pdf_obj* original, pdf_obj* action, pdf_obj* holder, pdf_obj* key, int page)
    {
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, original, PDF_NAME(S)), PDF_NAME(GoTo)))
            return false;
        pdf_obj* dest = explicitDestination(ctx, source, pdf_dict_get(ctx, original, PDF_NAME(D)));
        const int from = dest ? sourcePageOf(ctx, source, dest) : 0;
        if (const int copy = from ? copyOf(from) : 0) {
            pointAt(ctx, destination, nullptr, action, dest, copy);
            return false;
        }
        // The copy of a destination on a page left behind lost its page, and a name would be
        // looked up among the destination's own names.
        pdf_dict_del(ctx, action, PDF_NAME(D));
        if (!run || !from)
            return true;
        run->waitInChain(holder, key, action, page, dest, from);
        return false;
    }

    // One action of a chain and the actions after it. `single`: it is an entry of an /AA, where
    // one action must stand. Plain C++ around guarded MuPDF steps.
    bool carryAction(pdf_obj* original, pdf_obj* action, pdf_obj* holder, pdf_obj* key, bool single, int page,
                     std::set<int>& visited, int depth)
    {
        if (depth > kMaxChainDepth || (pdf_is_indirect(ctx, action) && !visited.insert(pdf_to_num(ctx, action)).second))
            return true;
        volatile bool leaves = false;
        bool ok = guarded(ctx, [&] { leaves = carryChained(original, action, holder, key, page); });
        ok = carryFollowing(original, action, page, visited, depth + 1) && ok;
        if (leaves)
            ok = guarded(ctx, [&] { leaveChain(ctx, destination, holder, key, action, single); }) && ok;
        return ok;
    }

    // The actions after the source action `original` (its /Next), copied after `action`: one that
    // is to leave the chain leaves it, and the actions after it take its place.
    bool carryFollowing(pdf_obj* original, pdf_obj* action, int page, std::set<int>& visited, int depth)
    {
        pdf_obj* next = pdf_dict_get(ctx, original, PDF_NAME(Next));
        pdf_obj* copied = pdf_dict_get(ctx, action, PDF_NAME(Next));
        std::vector<std::pair<pdf_obj*, pdf_obj*>> pairs;
        if (pdf_is_dict(ctx, next) && pdf_is_dict(ctx, copied)) {
            pairs.emplace_back(next, copied);
        } else if (pdf_is_array(ctx, next) && pdf_array_len(ctx, next) == pdf_array_len(ctx, copied)) {
            for (int i = 0; i < pdf_array_len(ctx, next); ++i)
                if (pdf_is_dict(ctx, pdf_array_get(ctx, next, i)) && pdf_is_dict(ctx, pdf_array_get(ctx, copied, i)))
                    pairs.emplace_back(pdf_array_get(ctx, next, i), pdf_array_get(ctx, copied, i));
        }
        bool ok = true;
        for (const auto& pair : pairs)
            ok = carryAction(pair.first, pair.second, action, PDF_NAME(Next), false, page, visited, depth) && ok;
        return ok;
    }

    // The actions of the additional-actions dictionary of `copy` (an annotation or a page),
    // copied from the one of `original`; an /AA left empty goes.
    bool carryAdditional(pdf_obj* original, pdf_obj* copy, int page, std::set<int>& visited)
    {
        pdf_obj* originals = pdf_dict_get(ctx, original, PDF_NAME(AA));
        pdf_obj* copies = pdf_dict_get(ctx, copy, PDF_NAME(AA));
        if (!pdf_is_dict(ctx, originals) || !pdf_is_dict(ctx, copies))
            return true;
        bool ok = true;
        for (int i = 0; i < pdf_dict_len(ctx, originals); ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, originals, i);
            pdf_obj* action = pdf_dict_get(ctx, copies, key);
            if (pdf_is_dict(ctx, action))
                ok = carryAction(pdf_dict_get_val(ctx, originals, i), action, copies, key, true, page, visited, 0) && ok;
        }
        if (pdf_dict_len(ctx, copies) == 0)
            ok = guarded(ctx, [&] { pdf_dict_del(ctx, copy, PDF_NAME(AA)); }) && ok;
        return ok;
    }

    // The actions of the copied annotation `annot` besides its first one: those after it and
    // those of its /AA.
    bool carryFurtherActions(pdf_obj* original, pdf_obj* annot, int page)
    {
        std::set<int> visited;
        pdf_obj* first = pdf_dict_get(ctx, original, PDF_NAME(A));
        pdf_obj* copied = pdf_dict_get(ctx, annot, PDF_NAME(A));
        bool ok = !pdf_is_dict(ctx, first) || !pdf_is_dict(ctx, copied) || carryFollowing(first, copied, page, visited, 0);
        return carryAdditional(original, annot, page, visited) && ok;
    }

    // False when MuPDF failed on some annotation; the others are carried.
    bool carryPage(pdf_obj* sourcePage, pdf_obj* copy)
    {
        const int page = pdf_to_num(ctx, copy);
        std::set<int> visited;
        bool ok = carryAdditional(sourcePage, copy, page, visited);
        pdf_obj* originals = pdf_dict_get(ctx, sourcePage, PDF_NAME(Annots));
        pdf_obj* annots = pdf_dict_get(ctx, copy, PDF_NAME(Annots));
        const int count = pdf_array_len(ctx, originals);
        if (count == 0 || pdf_array_len(ctx, annots) != count)
            return ok;
        // From the end, so that a removed link leaves the places of those before it.
        for (int i = count - 1; i >= 0; --i) {
            ok = carryFurtherActions(pdf_array_get(ctx, originals, i), pdf_array_get(ctx, annots, i), page) && ok;
            ok = guarded(ctx, [&] {
                     pdf_obj* annot = pdf_array_get(ctx, annots, i);
                     if (!carry(pdf_array_get(ctx, originals, i), annot, page))
                         return;
                     pdf_array_delete(ctx, annots, i);
                 }) &&
                 ok;
        }
        return ok;
    }
};

}  // namespace

VTQSourceDestinations::VTQSourceDestinations(pdf_document* source) : m_source(source) {}

VTQSourceDestinations::~VTQSourceDestinations()
{
    forget();
    letGoOfWaiting();
}

void VTQSourceDestinations::WaitingLink::release(fz_context* ctx)
{
    pdf_drop_obj(ctx, annot);
    pdf_drop_obj(ctx, dest);
    pdf_drop_obj(ctx, action);
    pdf_drop_obj(ctx, key);
}

void VTQSourceDestinations::letGoOfWaiting()
{
    fz_context* ctx = vtq::ctx();
    for (WaitingLink& link : m_waiting)
        link.release(ctx);
    m_waiting.clear();
}

int VTQSourceDestinations::copyOf(int sourcePage) const
{
    const auto found = m_copiedSoFar.find(sourcePage);
    return found == m_copiedSoFar.end() ? 0 : found->second;
}

void VTQSourceDestinations::wait(pdf_obj* annot, int page, pdf_obj* dest, pdf_obj* action, int from)
{
    fz_context* ctx = vtq::ctx();
    m_waiting.push_back(
        WaitingLink{pdf_keep_obj(ctx, annot), page, pdf_keep_obj(ctx, dest), pdf_keep_obj(ctx, action), from, nullptr});
}

void VTQSourceDestinations::waitInChain(pdf_obj* holder, pdf_obj* key, pdf_obj* action, int page, pdf_obj* dest,
                                        int from)
{
    fz_context* ctx = vtq::ctx();
    m_waiting.push_back(WaitingLink{pdf_keep_obj(ctx, holder), page, pdf_keep_obj(ctx, dest),
                                    pdf_keep_obj(ctx, action), from, pdf_keep_obj(ctx, key)});
}

void VTQSourceDestinations::pointArrived(pdf_document* destination)
{
    fz_context* ctx = vtq::ctx();
    for (size_t i = 0; i < m_waiting.size();) {
        WaitingLink& link = m_waiting[i];
        const int copy = copyOf(link.from);
        if (!copy) {
            ++i;
            continue;
        }
        pointAt(ctx, destination, link.key ? nullptr : link.annot, link.action, link.dest, copy);
        link.release(ctx);
        m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(i));
    }
}

std::vector<int> VTQSourceDestinations::dropWaitingLinks(pdf_document* destination)
{
    fz_context* ctx = vtq::ctx();
    std::vector<int> pages;
    if (!ctx || !destination) {
        letGoOfWaiting();
        return pages;
    }
    const auto noteChanged = [&](int number) {
        volatile int index = -1;
        guarded(ctx, [&] {
            pdf_obj* page = pdf_new_indirect(ctx, destination, number, 0);
            fz_try(ctx) index = pdf_lookup_page_number(ctx, destination, page);
            fz_always(ctx) pdf_drop_obj(ctx, page);
            fz_catch(ctx) fz_rethrow(ctx);
        });
        if (index >= 0 && std::find(pages.begin(), pages.end(), index) == pages.end())
            pages.push_back(int(index));
    };
    // The go-tos of chains leave them, the later ones of a chain first: an earlier one takes
    // along what follows it as it is by then.
    for (auto link = m_waiting.rbegin(); link != m_waiting.rend(); ++link)
        if (link->key && guarded(ctx, [&] {
                leaveChain(ctx, destination, link->annot, link->key, link->action,
                           !pdf_name_eq(ctx, link->key, PDF_NAME(Next)));
            }))
            noteChanged(link->page);
    for (const WaitingLink& link : m_waiting) {
        if (link.key)
            continue;
        volatile int index = -1;
        guarded(ctx, [&] {
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, link.annot, PDF_NAME(Subtype)), PDF_NAME(Link)))
                return;
            pdf_obj* page = pdf_new_indirect(ctx, destination, link.page, 0);
            fz_try(ctx) {
                pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
                for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i)
                    if (pdf_to_num(ctx, pdf_array_get(ctx, annots, i)) == pdf_to_num(ctx, link.annot)) {
                        pdf_array_delete(ctx, annots, i);
                        index = pdf_lookup_page_number(ctx, destination, page);
                    }
            }
            fz_always(ctx) pdf_drop_obj(ctx, page);
            fz_catch(ctx) fz_rethrow(ctx);
        });
        if (index >= 0 && std::find(pages.begin(), pages.end(), index) == pages.end())
            pages.push_back(int(index));
    }
    letGoOfWaiting();
    return pages;
}

void VTQSourceDestinations::forget()
{
    fz_context* ctx = vtq::ctx();
    for (auto& [page, names] : m_byPage)
        for (Named& named : names) {
            pdf_drop_obj(ctx, named.name);
            pdf_drop_obj(ctx, named.dest);
        }
    m_byPage.clear();
    for (auto& [item, dest] : m_outlineDests)
        pdf_drop_obj(ctx, dest);
    m_outlineDests.clear();
    m_read = false;
}

bool VTQSourceDestinations::read()
{
    fz_context* ctx = vtq::ctx();
    if (m_read)
        return true;
    if (!ctx || !m_source)
        return false;
    volatile size_t order = 0;
    const bool read = guarded(ctx, [&] {
        forEachNamedDestination(ctx, m_source, [&](pdf_obj* name, pdf_obj* dest) {
            pdf_obj* page = pdf_array_get(ctx, dest, 0);
            if (!pdf_is_indirect(ctx, page))
                return;
            m_byPage[pdf_to_num(ctx, page)].push_back(Named{order, pdf_keep_obj(ctx, name), pdf_keep_obj(ctx, dest)});
            order = order + 1;
        });
    });
    if (!read)
        forget();
    m_read = read;
    return read;
}

std::vector<const VTQSourceDestinations::Named*> VTQSourceDestinations::leadingTo(const VTQCopiedPages& copied) const
{
    std::vector<const Named*> found;
    for (const auto& [page, copy] : copied)
        if (auto names = m_byPage.find(page); names != m_byPage.end())
            for (const Named& named : names->second)
                found.push_back(&named);
    std::sort(found.begin(), found.end(), [](const Named* a, const Named* b) { return a->order < b->order; });
    return found;
}

bool VTQSourceDestinations::outlineDestination(int item, pdf_obj** dest) const
{
    const auto found = m_outlineDests.find(item);
    if (found == m_outlineDests.end())
        return false;
    *dest = found->second;
    return true;
}

void VTQSourceDestinations::rememberOutlineDestination(int item, pdf_obj* dest)
{
    if (auto [at, added] = m_outlineDests.emplace(item, dest); added)
        pdf_keep_obj(vtq::ctx(), dest);
}

int VTQSourceDestinations::outlineCopyOf(int item) const
{
    const auto found = m_outlineCopies.find(item);
    return found == m_outlineCopies.end() ? 0 : found->second;
}

bool VTQCarryImportedNavigation(pdf_document* destination, pdf_document* source, const VTQCopiedPages& copied,
                                VTQSourceDestinations* known, std::vector<VTQNamedDestination>* entered)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !destination || !source || copied.empty())
        return false;
    if (known && known->source() != source)
        known = nullptr;
    OutlineCopier outline{ctx, destination, source, copied, known, {}, kMaxOutlineItems, {}};
    const bool outlined = outline.run();
    // A /Dests dictionary in the catalogue hides the name tree from readers that look there
    // first (MuPDF among them): a destination with a name tree of its own takes no names. Its
    // copied links lead to their pages without them.
    volatile bool hasTree = false;
    if (!guarded(ctx, [&] { hasTree = pdf_dict_getp(ctx, pdf_trailer(ctx, destination), "Root/Names/Dests") != nullptr; }))
        return false;
    if (hasTree)
        return outlined;
    NameCarrier carrier{ctx, destination, copied, entered};
    bool named = true;
    if (known && known->read()) {
        const std::vector<const VTQSourceDestinations::Named*> names = known->leadingTo(copied);
        named = guarded(ctx, [&] {
            for (const VTQSourceDestinations::Named* one : names)
                carrier.carry(one->name, one->dest);
        });
    } else {
        named = guarded(ctx, [&] {
            forEachNamedDestination(ctx, source, [&](pdf_obj* name, pdf_obj* dest) { carrier.carry(name, dest); });
        });
    }
    return outlined && named;
}

bool VTQCarryImportedLinks(pdf_document* destination, pdf_document* source,
                           const std::vector<std::pair<pdf_obj*, pdf_obj*>>& pages, VTQSourceDestinations* run)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !destination || !source)
        return false;
    if (run && run->source() != source)
        run = nullptr;
    std::map<int, int> copied;
    for (const auto& [from, copy] : pages) {
        const int sourcePage = pdf_to_num(ctx, from);
        const int copyNumber = pdf_to_num(ctx, copy);
        copied.emplace(sourcePage, copyNumber);
        if (run)
            run->noteCopied(sourcePage, copyNumber);
    }
    LinkCarrier carrier{ctx, destination, source, copied, run};
    bool ok = true;
    // Through the pair, not its names: clang before 16 (the fuzz targets' compiler) takes no
    // structured binding into a lambda.
    for (const auto& page : pages) {
        volatile bool carried = true;
        ok = guarded(ctx, [&] { carried = carrier.carryPage(page.first, page.second); }) && carried && ok;
    }
    if (run)
        ok = guarded(ctx, [&] { run->pointArrived(destination); }) && ok;
    return ok;
}
