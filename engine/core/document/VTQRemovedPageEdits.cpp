/*
 * Walks a PDF's catalog, outlines, pages and form fields for references to page objects the page
 * tree no longer holds, and records the edits that cut them, leaving the document itself
 * unchanged. The page tree is read first, then joined by the page templates, and that set decides
 * what counts as outside. The finder then goes through name trees, outline, opening action, pages
 * and form in a fixed order, because later steps rely on the names and annotations gathered by
 * earlier ones. Single keys become edits at once, while array items are grouped by array and
 * turned into edits at the end. An error part-way discards the pages and edits collected so far.
 */
#include "core/document/VTQRemovedPageEdits.h"

#include "common/mupdf/PageTreeWalk.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <map>
#include <string>
#include <utility>

namespace {

// Bounds the nesting of the name tree, outline, form and template walks; loops through indirect
// objects are stopped separately by the visited sets.
constexpr int kMaxWalkDepth = 64;

// Where a value sits: the indirect object holding it and the keys through direct dictionaries.
struct HolderSpot {
    // 0 means no addressable object; fieldList records no drops for such a spot.
    int num = 0;
    std::vector<pdf_obj*> path;
};

// The spot of `value`, found under `key` at `holder`: its own object when it is one.
HolderSpot holderSpotOf(fz_context* ctx, const HolderSpot& holder, pdf_obj* key, pdf_obj* value)
{
    // An indirect value restarts the path at its own number. With catalog 1 holding a direct
    // /Names whose /Dests is object 7, the spots are {1, [Names]} and then {7, []}; were /Dests
    // direct too, it would be {1, [Names, Dests]}.
    if (pdf_is_indirect(ctx, value))
        return HolderSpot{pdf_to_num(ctx, value), {}};
    HolderSpot spot = holder;
    spot.path.push_back(key);
    return spot;
}

class RemovedPageFinder {
public:
    RemovedPageFinder(fz_context* ctx, pdf_document* doc, VTQRemovedPageEdits& out) : m_ctx(ctx), m_doc(doc), m_out(out) {}

    // Raises MuPDF's errors to the caller.
    void run()
    {
        pdf_obj* root = pdf_dict_get(m_ctx, pdf_trailer(m_ctx, m_doc), PDF_NAME(Root));
        // Edits address their place by object number, so a catalog without one cannot be edited.
        if (!pdf_is_indirect(m_ctx, root))
            return;
        const HolderSpot catalog{pdf_to_num(m_ctx, root), {}};
        pdf_obj* names = pdf_dict_get(m_ctx, root, PDF_NAME(Names));
        const HolderSpot namesSpot = holderSpotOf(m_ctx, catalog, PDF_NAME(Names), names);
        pdf_obj* tree = pdf_dict_get(m_ctx, names, PDF_NAME(Dests));
        // The names go first: outline items, links and the opening action may use them.
        nameTree(tree, holderSpotOf(m_ctx, namesSpot, PDF_NAME(Dests), tree), 0);
        pdf_obj* dests = pdf_dict_get(m_ctx, root, PDF_NAME(Dests));
        destsDictionary(dests, holderSpotOf(m_ctx, catalog, PDF_NAME(Dests), dests));
        outline(pdf_dict_getp(m_ctx, root, "Outlines/First"));
        pdf_obj* openAction = pdf_new_name(m_ctx, "OpenAction");
        // Handed to the result before the lookups below, which may raise, so its reference is
        // released with the result either way.
        m_out.keys.push_back(openAction);
        if (aimsOutside(pdf_dict_get(m_ctx, root, openAction), true))
            remove(catalog, openAction);
        // Has to run before the form: it fills m_listed, which fieldGoes reads.
        pages();
        pdf_obj* form = pdf_dict_get(m_ctx, root, PDF_NAME(AcroForm));
        pdf_obj* fields = pdf_dict_get(m_ctx, form, PDF_NAME(Fields));
        // The result is ignored: even when every field goes, the form dictionary stays and only
        // its list is emptied.
        fieldList(fields, holderSpotOf(m_ctx, holderSpotOf(m_ctx, catalog, PDF_NAME(AcroForm), form), PDF_NAME(Fields), fields), 0);
        // One edit per array carries all its indexes, since these count positions in the array as
        // it was read.
        for (auto& [place, items] : m_drops) {
            VTQEntryEdit edit;
            edit.num = place.first;
            edit.path = m_paths[place];
            edit.remove = false;
            edit.dropped = std::move(items);
            m_out.edits.push_back(std::move(edit));
        }
    }

private:
    // Whether `ref` is a page that the tree does not hold.
    bool outside(pdf_obj* ref)
    {
        // A destination whose first element is a plain page number, not a reference, ends here and
        // is kept.
        if (!pdf_is_indirect(m_ctx, ref))
            return false;
        const int num = pdf_to_num(m_ctx, ref);
        if (!m_out.isOutOfTree(m_ctx, m_doc, num))
            return false;
        // Besides answering, this records the page, so callers put their cheaper tests first and
        // ask only about references they will act on.
        m_out.pages.insert(num);
        return true;
    }

    // A destination (an array, a dictionary with /D, a name) or, with `action`, also a GoTo action.
    bool aimsOutside(pdf_obj* dest, bool action, int depth = 0)
    {
        // An action is depth 0, its /D depth 1 and a dictionary's /D below that depth 2; anything
        // deeper counts as not aimed outside, which also ends a /D that leads back to itself.
        if (depth > 2)
            return false;
        if (pdf_is_name(m_ctx, dest))
            return m_goneNames.count(pdf_to_name(m_ctx, dest)) > 0;
        // The length is passed along because a PDF string may contain zero bytes.
        if (pdf_is_string(m_ctx, dest))
            return m_goneNames.count(std::string(pdf_to_str_buf(m_ctx, dest), pdf_to_str_len(m_ctx, dest))) > 0;
        if (pdf_is_array(m_ctx, dest))
            return outside(pdf_array_get(m_ctx, dest, 0));
        if (!pdf_is_dict(m_ctx, dest))
            return false;
        // Other action types, such as opening a web address, are kept whatever their /D says.
        if (action && !pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, dest, PDF_NAME(S)), PDF_NAME(GoTo)))
            return false;
        return aimsOutside(pdf_dict_get(m_ctx, dest, PDF_NAME(D)), false, depth + 1);
    }

    void remove(const HolderSpot& spot, pdf_obj* key)
    {
        VTQEntryEdit edit;
        edit.num = spot.num;
        edit.path = spot.path;
        // The path ends with the key to take out, whereas an edit made from drop() has a path
        // ending at the array itself.
        edit.path.push_back(key);
        m_out.edits.push_back(std::move(edit));
    }

    void drop(const HolderSpot& spot, int item)
    {
        // The keys of a path are names, told apart by their text.
        std::string key = std::to_string(spot.path.size());
        // The text stands in for the path in map order: {12, [Names]} becomes the pair 12 and
        // "1/Names", and an empty path gives "0".
        for (pdf_obj* name : spot.path)
            key += std::string("/") + pdf_to_name(m_ctx, name);
        const std::pair<int, std::string> place{spot.num, key};
        m_paths.emplace(place, spot.path);
        m_drops[place].push_back(item);
    }

    // Lets each indirect object through once across the name tree, outline and form, which share
    // m_visited; a direct object is limited by depth alone.
    bool enter(pdf_obj* obj, int depth)
    {
        if (depth > kMaxWalkDepth)
            return false;
        return !pdf_is_indirect(m_ctx, obj) || m_visited.insert(pdf_to_num(m_ctx, obj)).second;
    }

    void nameTree(pdf_obj* node, const HolderSpot& spot, int depth)
    {
        if (!pdf_is_dict(m_ctx, node) || !enter(node, depth))
            return;
        pdf_obj* names = pdf_dict_get(m_ctx, node, PDF_NAME(Names));
        const HolderSpot namesSpot = holderSpotOf(m_ctx, spot, PDF_NAME(Names), names);
        // Names and values alternate, so a trailing name without a value is skipped. For the pair
        // at 4 and 5, both indexes are dropped to keep the rest aligned.
        for (int i = 0; i + 1 < pdf_array_len(m_ctx, names); i += 2) {
            pdf_obj* name = pdf_array_get(m_ctx, names, i);
            if (!pdf_is_string(m_ctx, name) || !aimsOutside(pdf_array_get(m_ctx, names, i + 1), false))
                continue;
            m_goneNames.emplace(pdf_to_str_buf(m_ctx, name), pdf_to_str_len(m_ctx, name));
            drop(namesSpot, i);
            drop(namesSpot, i + 1);
        }
        pdf_obj* kids = pdf_dict_get(m_ctx, node, PDF_NAME(Kids));
        for (int i = 0; i < pdf_array_len(m_ctx, kids); ++i) {
            pdf_obj* kid = pdf_array_get(m_ctx, kids, i);
            // A node held inside the array itself has no spot an edit can name.
            if (pdf_is_indirect(m_ctx, kid))
                nameTree(kid, HolderSpot{pdf_to_num(m_ctx, kid), {}}, depth + 1);
        }
    }

    void destsDictionary(pdf_obj* dests, const HolderSpot& spot)
    {
        for (int i = 0; i < pdf_dict_len(m_ctx, dests); ++i) {
            pdf_obj* key = pdf_dict_get_key(m_ctx, dests, i);
            if (!aimsOutside(pdf_dict_get_val(m_ctx, dests, i), false))
                continue;
            m_goneNames.insert(pdf_to_name(m_ctx, key));
            // The edit outlives this walk, so it gets a name of its own, owned by keys, instead of
            // the one borrowed from the dictionary.
            pdf_obj* kept = pdf_new_name(m_ctx, pdf_to_name(m_ctx, key));
            m_out.keys.push_back(kept);
            remove(spot, kept);
        }
    }

    void outline(pdf_obj* first)
    {
        // An explicit stack keeps long sibling chains from deepening the call stack: /Next keeps
        // its depth and only /First adds one.
        std::vector<std::pair<pdf_obj*, int>> pending{{first, 0}};
        while (!pending.empty()) {
            auto [item, depth] = pending.back();
            pending.pop_back();
            if (!pdf_is_indirect(m_ctx, item) || !pdf_is_dict(m_ctx, item) || !enter(item, 0) || depth > kMaxWalkDepth)
                continue;
            const HolderSpot spot{pdf_to_num(m_ctx, item), {}};
            if (aimsOutside(pdf_dict_get(m_ctx, item, PDF_NAME(Dest)), false))
                remove(spot, PDF_NAME(Dest));
            if (aimsOutside(pdf_dict_get(m_ctx, item, PDF_NAME(A)), true))
                remove(spot, PDF_NAME(A));
            pending.emplace_back(pdf_dict_get(m_ctx, item, PDF_NAME(Next)), depth);
            pending.emplace_back(pdf_dict_get(m_ctx, item, PDF_NAME(First)), depth + 1);
        }
    }

    // Links aimed out of the tree leave the pages' lists; the annotations the pages keep are
    // what the form's widgets are judged by.
    void pages()
    {
        // The set includes the page templates, so their links are checked as well.
        for (int num : m_out.tree) {
            pdf_obj* page = pdf_load_object(m_ctx, m_doc, num);
            pdf_obj* annots = pdf_dict_get(m_ctx, page, PDF_NAME(Annots));
            const HolderSpot spot = holderSpotOf(m_ctx, HolderSpot{num, {}}, PDF_NAME(Annots), annots);
            for (int i = 0; i < pdf_array_len(m_ctx, annots); ++i) {
                pdf_obj* annot = pdf_array_get(m_ctx, annots, i);
                // A dropped link is not added to m_listed; other indirect annotations are, which
                // keeps their form fields.
                if (pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link)) &&
                    (aimsOutside(pdf_dict_get(m_ctx, annot, PDF_NAME(Dest)), false) ||
                     aimsOutside(pdf_dict_get(m_ctx, annot, PDF_NAME(A)), true)))
                    drop(spot, i);
                else if (pdf_is_indirect(m_ctx, annot))
                    m_listed.insert(pdf_to_num(m_ctx, annot));
            }
            pdf_drop_obj(m_ctx, page);
        }
    }

    // Whether the field goes: a widget on no page of the tree that names a page out of it, or
    // a field all of whose kids go. The kids that go leave its list.
    bool fieldGoes(pdf_obj* field, int depth)
    {
        if (!pdf_is_dict(m_ctx, field) || !enter(field, depth))
            return false;
        pdf_obj* kids = pdf_dict_get(m_ctx, field, PDF_NAME(Kids));
        // Without a Kids array this is a leaf. It stays if it is direct, listed by a kept page, or
        // has no /P naming a page outside.
        if (!pdf_is_array(m_ctx, kids))
            return pdf_is_indirect(m_ctx, field) && !m_listed.count(pdf_to_num(m_ctx, field)) &&
                   outside(pdf_dict_get(m_ctx, field, PDF_NAME(P)));
        // A direct field has no number to address, so its kids are judged but get no drops of
        // their own; it can still go whole from its parent's list.
        const HolderSpot spot = pdf_is_indirect(m_ctx, field)
                              ? holderSpotOf(m_ctx, HolderSpot{pdf_to_num(m_ctx, field), {}}, PDF_NAME(Kids), kids)
                              : HolderSpot{};
        return fieldList(kids, spot, depth + 1);
    }

    // Drops the fields of `list` that go; true when it had some and all of them went.
    bool fieldList(pdf_obj* list, const HolderSpot& spot, int depth)
    {
        const int n = pdf_array_len(m_ctx, list);
        int gone = 0;
        for (int i = 0; i < n; ++i) {
            if (!fieldGoes(pdf_array_get(m_ctx, list, i), depth))
                continue;
            ++gone;
            if (spot.num > 0)
                drop(spot, i);
        }
        // With three kids and two gone, two indexes are dropped and the field stays; with all
        // three gone, the parent drops the field too. An empty list never counts as gone.
        return n > 0 && gone == n;
    }

    fz_context* m_ctx;
    pdf_document* m_doc;
    VTQRemovedPageEdits& m_out;
    std::set<std::string> m_goneNames;
    std::set<int> m_visited;
    std::set<int> m_listed;  // annotations the tree's pages list
    std::map<std::pair<int, std::string>, std::vector<int>> m_drops;
    std::map<std::pair<int, std::string>, std::vector<pdf_obj*>> m_paths;
};

// Collects the values of the template name tree, at odd indexes. Direct kids are followed too,
// since nothing here needs a spot for an edit.
void pageTemplates(fz_context* ctx, pdf_obj* node, std::set<int>& out, std::set<int>& visited, int depth)
{
    if (depth > kMaxWalkDepth || (pdf_is_indirect(ctx, node) && !visited.insert(pdf_to_num(ctx, node)).second))
        return;
    pdf_obj* names = pdf_dict_get(ctx, node, PDF_NAME(Names));
    for (int i = 1; i < pdf_array_len(ctx, names); i += 2)
        if (pdf_obj* page = pdf_array_get(ctx, names, i); pdf_is_indirect(ctx, page))
            out.insert(pdf_to_num(ctx, page));
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
        pageTemplates(ctx, pdf_array_get(ctx, kids, i), out, visited, depth + 1);
}

}  // namespace

// The edits' paths point at these names without owning them, so a copied edit must not be used
// after this object is destroyed.
VTQRemovedPageEdits::~VTQRemovedPageEdits()
{
    if (fz_context* ctx = vtq::ctx())
        for (pdf_obj* key : keys)
            pdf_drop_obj(ctx, key);
}

VTQRemovedPageEdits::VTQRemovedPageEdits(VTQRemovedPageEdits&& other) noexcept
    : pages(std::move(other.pages)), edits(std::move(other.edits)), keys(std::move(other.keys)),
      tree(std::move(other.tree))
{
    // Only one object may drop these references, so the source must end up with none.
    other.keys.clear();
}

VTQRemovedPageEdits& VTQRemovedPageEdits::operator=(VTQRemovedPageEdits&& other) noexcept
{
    if (this != &other) {
        // Swapping hands the old keys to the other object, whose destructor releases them.
        std::swap(pages, other.pages);
        std::swap(edits, other.edits);
        std::swap(keys, other.keys);
        std::swap(tree, other.tree);
    }
    return *this;
}

bool VTQRemovedPageEdits::isOutOfTree(fz_context* ctx, pdf_document* doc, int num) const
{
    // An empty tree means it was not read, so no page is reported as outside.
    if (tree.empty() || num <= 0 || tree.count(num))
        return false;
    // Volatile because MuPDF reports errors by longjmp; an object that fails to load leaves this
    // false.
    volatile bool page = false;
    vtq::guarded(ctx, [&] {
        if (num < pdf_xref_len(ctx, doc)) {
            pdf_obj* obj = pdf_load_object(ctx, doc, num);
            page = pdf_is_dict(ctx, obj) && pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
            pdf_drop_obj(ctx, obj);
        }
    });
    return page;
}

VTQRemovedPageEdits VTQFindRemovedPageEdits(fz_context* ctx, pdf_document* doc)
{
    VTQRemovedPageEdits found;
    if (!ctx || !doc)
        return found;
    volatile int count = 0;
    if (!vtq::guarded(ctx, [&] { count = pdf_count_pages(ctx, doc); }) || count <= 0)
        return found;
    for (pdf_obj* page : orlo::mupdf::pagesInOneWalk(ctx, doc, count))
        if (pdf_is_indirect(ctx, page))
            found.tree.insert(pdf_to_num(ctx, page));
    // A tree that is not read whole in one walk leaves every page where the file put it.
    if (found.tree.size() != static_cast<size_t>(count)) {
        found.tree.clear();
        return found;
    }
    const bool ok = vtq::guarded(ctx, [&] {
        std::set<int> visited;
        // Templates join only after the size check above, which they would upset, and before the
        // finder asks what is outside.
        pageTemplates(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Names/Templates"), found.tree, visited, 0);
        RemovedPageFinder(ctx, doc, found).run();
    });
    if (!ok) {
        // A damaged structure is written as it is.
        found.pages.clear();
        // The keys stay for the destructor to release, and the tree stays so isOutOfTree still
        // answers.
        found.edits.clear();
    }
    return found;
}
