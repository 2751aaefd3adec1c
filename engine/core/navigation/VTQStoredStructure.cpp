/*
 * Reads the page tree and the outline as they are stored and copies them into plain vectors
 * without changing the document. Two functions list page object numbers, one by walking /Kids
 * itself and one by asking MuPDF for each page index. The third turns the outline into nested
 * records, limited in breadth and depth. The two tree walks run inside one guarded call each and
 * return an empty list if it fails, so a half-read structure is not passed on.
 */
#include "core/navigation/VTQStoredStructure.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <unordered_set>

namespace {

constexpr int kPageTreeDepth = 64;

// Appends pages in document order. A node without /Kids counts as a page whatever its /Type says,
// and one that is not a dictionary is skipped without taking a place.
void walkKids(fz_context* ctx, pdf_obj* kids, int depth, std::unordered_set<pdf_obj*>& visited,
              std::vector<uint32_t>& out)
{
    if (depth > kPageTreeDepth || !pdf_is_array(ctx, kids))
        return;
    int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n; ++i) {
        pdf_obj* ref = pdf_array_get(ctx, kids, i);
        pdf_obj* node = pdf_resolve_indirect(ctx, ref);
        if (!pdf_is_dict(ctx, node))
            continue;
        pdf_obj* sub = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        if (sub) {
            // A node met again on the way down would loop; met beside itself it is walked again.
            if (!visited.insert(node).second)
                continue;
            walkKids(ctx, sub, depth + 1, visited, out);
            // `visited` holds just the nodes on the current path. Removing the node on the way
            // back lets one that is listed twice under a parent contribute its pages twice.
            visited.erase(node);
            continue;
        }
        // A page stored directly in the array has no object number; 0 holds its place so that
        // positions still match.
        out.push_back(pdf_is_indirect(ctx, ref) ? (uint32_t)pdf_to_num(ctx, ref) : 0u);
    }
}

// The page of a destination: an array (first element a page or a page number), a name or a
// string naming a destination, or a dictionary with /D.
int destinationPage(fz_context* ctx, pdf_document* doc, pdf_obj* dest, int depth = 0)
{
    // Bounds names and dictionaries that lead to one another. A name that finds a dictionary whose
    // /D is an array uses depths 0, 1 and 2.
    if (depth > 4)
        return -1;
    dest = pdf_resolve_indirect(ctx, dest);
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest)) {
        pdf_obj* found = pdf_lookup_dest(ctx, doc, dest);
        return found ? destinationPage(ctx, doc, found, depth + 1) : -1;
    }
    if (pdf_is_dict(ctx, dest))
        return destinationPage(ctx, doc, pdf_dict_get(ctx, dest, PDF_NAME(D)), depth + 1);
    if (!pdf_is_array(ctx, dest))
        return -1;
    pdf_obj* first = pdf_array_get(ctx, dest, 0);
    // A number is returned as stored, without checking it against the page count.
    if (pdf_is_int(ctx, first))
        return pdf_to_int(ctx, first);
    if (!pdf_is_dict(ctx, first))
        return -1;
    int page = pdf_lookup_page_number(ctx, doc, first);
    return page < 0 ? -1 : page;
}

void readItem(fz_context* ctx, pdf_document* doc, pdf_obj* item, VTQStoredOutlineItem& out)
{
    pdf_obj* type = pdf_dict_get(ctx, item, PDF_NAME(Type));
    // Matches a string value, (Outlines), and not the name /Outlines.
    out.typeIsOutlinesString = pdf_is_string(ctx, type) && std::string(pdf_to_str_buf(ctx, type)) == "Outlines";
    out.hasParent = pdf_is_dict(ctx, pdf_dict_get(ctx, item, PDF_NAME(Parent)));
    out.title = pdf_dict_get_text_string(ctx, item, PDF_NAME(Title));
    pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
    if (pdf_is_dict(ctx, action)) {
        // Set for an action of any kind; the page is worked out for GoTo alone and otherwise keeps
        // the record's initial value.
        out.hasAction = true;
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
            out.actionPage = destinationPage(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
    }
    // As stored: a reference is not followed.
    pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
    if (!dest) {
        out.destKind = VTQStoredOutlineItem::NoDest;
    } else if (pdf_is_indirect(ctx, dest)) {
        out.destKind = VTQStoredOutlineItem::OtherDest;
    } else if (pdf_is_string(ctx, dest)) {
        out.destKind = VTQStoredOutlineItem::NamedDest;
        out.destValue = destinationPage(ctx, doc, dest);
    } else if (pdf_is_array(ctx, dest)) {
        pdf_obj* first = pdf_array_get(ctx, dest, 0);
        if (pdf_is_dict(ctx, first)) {
            out.destKind = VTQStoredOutlineItem::PageDest;
            // Here the value is the page's object number, while the other kinds store a page
            // number. [12 0 R /Fit] gives PageDest with 12, and [3 /Fit] gives NumberDest with 3.
            out.destValue = pdf_is_indirect(ctx, first) ? pdf_to_num(ctx, first) : 0;
        } else {
            out.destKind = VTQStoredOutlineItem::NumberDest;
            out.destValue = pdf_to_int(ctx, first);
        }
    } else {
        out.destKind = VTQStoredOutlineItem::OtherDest;
    }
}

// Reads up to `perLevel` siblings, then descends with one level less. Limits of 2 and 2 allow at
// most 2 + 4 = 6 records. The hidden bookmark item gets no special treatment and appears like the
// others.
void readLevel(fz_context* ctx, pdf_document* doc, pdf_obj* parent, int perLevel, int depth,
               std::unordered_set<pdf_obj*>& visited, std::vector<VTQStoredOutlineItem>& out)
{
    if (depth <= 0)
        return;
    pdf_obj* item = pdf_dict_get(ctx, parent, PDF_NAME(First));
    for (int k = 0; k < perLevel && pdf_is_dict(ctx, item); ++k) {
        pdf_obj* resolved = pdf_resolve_indirect(ctx, item);
        // Unlike the page walk, keys are never removed, so an item is recorded once in the whole
        // outline and a repeat ends its chain.
        if (!visited.insert(resolved).second)
            break;
        VTQStoredOutlineItem record;
        readItem(ctx, doc, resolved, record);
        if (pdf_is_dict(ctx, pdf_dict_get(ctx, resolved, PDF_NAME(First))))
            readLevel(ctx, doc, resolved, perLevel, depth - 1, visited, record.children);
        out.push_back(std::move(record));
        item = pdf_dict_get(ctx, resolved, PDF_NAME(Next));
    }
}

}  // namespace

std::vector<uint32_t> VTQPageTreeObjectNumbers(VTQPDFDocument* document)
{
    std::vector<uint32_t> out;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return out;
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* pages = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Pages));
            if (!pdf_is_dict(ctx, pages))
                return;
            // The root node is entered beforehand so that a /Kids entry pointing back to it is
            // skipped.
            std::unordered_set<pdf_obj*> visited {pdf_resolve_indirect(ctx, pages)};
            walkKids(ctx, pdf_dict_get(ctx, pages, PDF_NAME(Kids)), 0, visited, out);
        }))
        out.clear();
    return out;
}

std::vector<uint32_t> VTQPageObjectNumbers(VTQPDFDocument* document)
{
    std::vector<uint32_t> out;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return out;
    int count = document->GetPageCount();
    for (int i = 0; i < count; ++i) {
        // Starts at 0 and stays there when the lookup fails, so entry i still belongs to page i.
        // It is volatile because MuPDF reports errors by longjmp, after which a changed plain
        // local may be lost.
        volatile uint32_t number = 0;
        vtq::guarded(ctx, [&] { number = (uint32_t)pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, i)); });
        out.push_back((uint32_t)number);
    }
    return out;
}

// `maxDepth` 1 reads the top level alone; 0 or less gives an empty list.
std::vector<VTQStoredOutlineItem> VTQReadStoredOutline(VTQPDFDocument* document, int perLevel, int maxDepth)
{
    std::vector<VTQStoredOutlineItem> out;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return out;
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* root = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)),
                                         PDF_NAME(Outlines));
            if (!pdf_is_dict(ctx, root))
                return;
            std::unordered_set<pdf_obj*> visited {pdf_resolve_indirect(ctx, root)};
            readLevel(ctx, doc, root, perLevel, maxDepth, visited, out);
        }))
        out.clear();
    return out;
}
