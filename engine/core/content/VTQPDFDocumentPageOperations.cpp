/*
 * Edits and queries the page tree of a PDF through MuPDF: pages are inserted, replaced, removed,
 * moved, swapped, copied and imported, images are placed on them, and sizes and labels are read.
 * The document's methods check the context, the document and the index first, then make their
 * edits inside guarded, whose false they turn into a result of 0. Page indexes count from 0. A new
 * or copied page is first built as an object outside the tree and listed in it afterwards, so a
 * failure while it is being built leaves the page order as it was.
 */
#include "core/content/VTQPDFDocumentPageOperations.h"

#include "common/mupdf/PageTreeWalk.h"
#include "core/analysis/VTQAnnotSubtypeCensus.h"
#include "core/document/VTQGuarded.h"

#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/appearance/VTQPDFCopyDictExporter.h"
#include "core/content/VTQImportedNavigation.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFOutlineTree.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Bounds the recursion into the page tree, the label tree, the outline and the name tree. A deeper
// nest is given up rather than followed until the stack runs out.
constexpr int kMaxTreeDepth = 64;

using vtq::guarded;

// When the count fails, n stays 0, so callers that need an existing page refuse whatever index
// they were given.
int pageCount(fz_context* ctx, pdf_document* doc)
{
    // MuPDF raises errors by longjmp, after which a plain local changed since the setjmp may hold
    // a stale value. Results set inside guarded are volatile here and below for that reason.
    volatile int n = 0;
    guarded(ctx, [&] { n = pdf_count_pages(ctx, doc); });
    return n;
}

// The result is borrowed from the document and must not be dropped by the caller. Where a page has
// to outlast its removal from the tree, pageRef gives an owned reference instead. A failed lookup
// gives null.
pdf_obj* pageObject(fz_context* ctx, pdf_document* doc, int index)
{
    pdf_obj* volatile page = nullptr;
    guarded(ctx, [&] { page = pdf_lookup_page_obj(ctx, doc, index); });
    return page;
}

// A new reference to the page at `index` (owned by the caller), null when there is none.
pdf_obj* pageRef(fz_context* ctx, pdf_document* doc, int index)
{
    int num = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, pageObject(ctx, doc, index));
    pdf_obj* volatile ref = nullptr;
    if (num > 0)
        guarded(ctx, [&] { ref = pdf_new_indirect(ctx, doc, num, 0); });
    return ref;
}

// Tells whether the file is packed: an xref entry of type 'o' is an object kept inside an object
// stream. Object 0 heads the free list, so the scan starts at 1, and it ends at the first hit.
// ImportPages uses the answer to decide how a new document is written.
bool hasObjectStreams(fz_context* ctx, pdf_document* doc)
{
    volatile bool found = false;
    guarded(ctx, [&] {
        const int length = pdf_xref_len(ctx, doc);
        for (int num = 1; num < length && !found; ++num)
            found = pdf_get_xref_entry_no_null(ctx, doc, num)->type == 'o';
    });
    return found;
}

bool isPageDict(fz_context* ctx, pdf_obj* obj)
{
    return pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
}

// Where `index` falls below `node`: the node whose Kids hold it, the position in those Kids and
// the nodes passed on the way down (for their counts).
struct TreeSpot {
    // The pointers here and in path are borrowed from the tree, so a spot is good until the tree
    // is next edited.
    pdf_obj* node = nullptr;
    int kid = -1;
    // Runs from the root to node, both included: these are exactly the nodes whose Count grows by
    // one when a page is inserted at the spot.
    std::vector<pdf_obj*> path;
};

// Walks down by counts instead of visiting every page: n is how many pages are still to be passed.
// With Kids of a page, a node of Count 3 and a page, index 2 passes the first page (n = 1) and
// enters the node for its second page; index 4 passes the page and the node (n = 0) and stops at
// kid 2. The spot is meaningful when the result is true; path may be partly filled otherwise.
bool locate(fz_context* ctx, pdf_obj* node, int index, std::set<pdf_obj*>& visited, TreeSpot& spot, int depth)
{
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids) || depth > kMaxTreeDepth)
        return false;
    spot.path.push_back(node);
    int n = index;
    int len = pdf_array_len(ctx, kids);
    for (int i = 0; i < len; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        // A kid without Kids counts as a page even when its Type is absent, so it takes up one
        // position like the others.
        if (isPageDict(ctx, kid) || !pdf_dict_get(ctx, kid, PDF_NAME(Kids))) {
            if (n > 0) {
                --n;
                continue;
            }
            spot.node = node;
            spot.kid = i;
            return true;
        }
        // Count alone decides whether the wanted page lies below this kid; the subtree is skipped
        // without being read when n is not below it.
        int count = pdf_dict_get_int(ctx, kid, PDF_NAME(Count));
        if (n >= count) {
            n -= count;
            continue;
        }
        pdf_obj* resolved = pdf_resolve_indirect(ctx, kid);
        if (visited.count(resolved))
            return false;  // a loop in the tree
        visited.insert(resolved);
        bool found = locate(ctx, kid, n, visited, spot, depth + 1);
        // Taken out again on the way up, so visited holds the nodes of the current descent and a
        // node met on it twice means a loop.
        visited.erase(resolved);
        return found;
    }
    return false;
}

}  // namespace

// Replaces the page at index, or inserts before it when insert is set. The index must name an
// existing page in both cases, since locate finds occupied positions. pageDict has to be an
// indirect reference, as Kids lists pages by reference. The caller puts the resolved root into
// visited beforehand, so that a kid leading back to the root is recognised as a loop.
bool InsertSetPDFPage(pdf_document* doc, pdf_obj* node, int index, pdf_obj* pageDict, bool insert,
                      std::set<pdf_obj*>& visited)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !node || !pageDict || index < 0 || !pdf_is_indirect(ctx, pageDict))
        return false;
    TreeSpot spot;
    if (!locate(ctx, node, index, visited, spot, 0))
        return false;
    // Found before anything changes, so a position that does not exist leaves the tree intact.
    return guarded(ctx, [&] {
        pdf_obj* kids = pdf_dict_get(ctx, spot.node, PDF_NAME(Kids));
        if (insert)
            pdf_array_insert(ctx, kids, pageDict, spot.kid);
        else
            pdf_array_put(ctx, kids, spot.kid, pageDict);
        // Parent must be a reference to the node. A node that is not held by reference cannot be
        // pointed at, and Parent is then left as it is.
        pdf_obj* parent = pdf_is_indirect(ctx, spot.node) ? spot.node : nullptr;
        if (parent)
            pdf_dict_put(ctx, pageDict, PDF_NAME(Parent), parent);
        // A replacement leaves the number of pages unchanged, so the counts are touched for an
        // insertion only. Each node on the path gets one more, or later descents by Count would go
        // astray.
        if (insert)
            for (pdf_obj* passed : spot.path)
                pdf_dict_put_int(ctx, passed, PDF_NAME(Count), pdf_dict_get_int(ctx, passed, PDF_NAME(Count)) + 1);
    });
}

// Puts pageDict in the place of the page at index. The former page loses its entry in Kids, but
// its object is not deleted, which is what lets ExchangePage do a swap in two calls.
bool SetNewPage(pdf_document* doc, int index, pdf_obj* pageDict)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return false;
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    if (!pdf_is_dict(ctx, root) || index < 0 || index >= pageCount(ctx, doc))
        return false;
    // Seeded with the root, which locate itself does not add.
    std::set<pdf_obj*> visited = {pdf_resolve_indirect(ctx, root)};
    return InsertSetPDFPage(doc, root, index, pageDict, false, visited);
}

// Gives the matrix that maps the unit square, in which PDF draws an image, onto the target. Modes
// other than Fit, Fill and the default keep the image's size, one pixel to one unit, and just
// align it, so a large image may reach past the target. The default stretches it to the whole
// target without regard to its proportions.
fz_matrix VTQImagePlacement(_VTQPDFDocumentImageMode mode, _VTQ_RECT target, int w, int h)
{
    const float W = target.right - target.left;
    const float H = target.top - target.bottom;
    float pw = (float)w, ph = (float)h;
    float x = 0, y = 0;
    switch (mode) {
    case VTQImageModeFit:
    case VTQImageModeFill: {
        // Fit takes the smaller of the two scales and Fill the larger. For an image of 200 by 100
        // in a target of 100 by 100, wider is true (1 < 2): Fit scales by 0.5 to 100 by 50 with y
        // = 25, Fill scales by 1 to 200 by 100 with x = -50, half of the excess on each side.
        bool wider = (float)h / H < (float)w / W;
        float s = (mode == VTQImageModeFit) == wider ? W / (float)w : H / (float)h;
        pw = w * s;
        ph = h * s;
        x = (W - pw) * 0.5f;
        y = (H - ph) * 0.5f;
        break;
    }
    case VTQImageModeCenter: x = (W - pw) * 0.5f; y = (H - ph) * 0.5f; break;
    case VTQImageModeTop: x = (W - pw) * 0.5f; y = H - ph; break;
    case VTQImageModeBottom: x = (W - pw) * 0.5f; y = 0; break;
    case VTQImageModeLeft: x = 0; y = (H - ph) * 0.5f; break;
    case VTQImageModeRight: x = W - pw; y = (H - ph) * 0.5f; break;
    case VTQImageModeTopLeft: x = 0; y = H - ph; break;
    case VTQImageModeTopRight: x = W - pw; y = H - ph; break;
    case VTQImageModeBottomLeft: x = 0; y = 0; break;
    case VTQImageModeBottomRight: x = W - pw; y = 0; break;
    default: pw = W; ph = H; break;
    }
    // The offsets were worked out from the target's lower left corner, with y upwards, and are
    // moved to its place on the page here.
    return fz_make_matrix(pw, 0, 0, ph, target.left + x, target.bottom + y);
}

// The overload the other two end in. The page's content is read into objects, the image is
// appended as one more, and the content is generated again from the list. It gives 1 on success
// and 0 on a missing argument, an unusable image or a failed step.
int AddImageToFPage(pdf_document* doc, pdf_obj* page, VTQPDFAPImageFX* image, _VTQ_RECT rect, float rotation,
                    _VTQPDFDocumentImageMode mode)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !pdf_is_dict(ctx, page) || !image || !image->IsValid() || !image->GetImage() ||
        image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return 0;
    fz_matrix m = VTQImagePlacement(mode, rect, image->GetWidth(), image->GetHeight());
    // The rotation comes in radians, while fz_rotate takes degrees.
    if (rotation != 0) {
        fz_point c = fz_transform_point_xy(0.5f, 0.5f, m);
        // fz_rotate turns about the origin, which carries the image away from its place. The
        // centre of the unit square is followed through both matrices and the difference is moved
        // back, so the image turns about its own middle.
        m = fz_concat(m, fz_rotate(rotation * 180.0f / (float)M_PI));
        fz_point c2 = fz_transform_point_xy(0.5f, 0.5f, m);
        m = fz_concat(m, fz_translate(c.x - c2.x, c.y - c2.y));
    }
    pdf_obj* stream = image->GetStream();
    if (!stream)
        return 0;
    // The image goes in as a new object in a stream of its own, after the page's content.
    VTQPageObjectList objects;
    if (!VTQBuildPageObjects(ctx, doc, page, objects))
        return 0;
    auto object = std::make_unique<VTQImageObject>();
    // The object gets a reference of its own, because image may be a local of the caller and gone
    // before other holders are done.
    object->image = fz_keep_image(ctx, image->GetImage());
    object->xobject = stream;
    object->matrix = m;
    // No existing content stream holds this object, so it carries -1 rather than an index, and
    // dirty marks it as something still to be written.
    object->contentStream = -1;
    object->dirty = true;
    objects.push_back(std::move(object));
    VTQPDFPageContentGenerator generator(doc, page, &objects);
    return generator.GenerateContent() ? 1 : 0;
}

int AddImageToFPage(pdf_document* doc, pdf_obj* page, const char* imagePath, const char*, _VTQ_RECT rect,
                    float rotation, _VTQPDFDocumentImageMode mode)
{
    // The soft mask is not applied: the image is placed as without one.
    VTQPDFAPImageFX image(doc);
    // Without a path nothing is loaded, and the checks on the image in the shared overload decide.
    if (imagePath)
        image.SetJpegImageInline(imagePath);
    return AddImageToFPage(doc, page, &image, rect, rotation, mode);
}

int AddImageToFPage(pdf_document* doc, pdf_obj* page, FPDF_BITMAP bitmap, FPDF_BITMAP smask, _VTQ_RECT rect,
                    float rotation, _VTQPDFDocumentImageMode mode)
{
    VTQPDFAPImageFX image(doc);
    if (bitmap)
        image.SetImage(bitmap, smask);
    return AddImageToFPage(doc, page, &image, rect, rotation, mode);
}

// ---- members of VTQPDFDocument ----

namespace {

// The page's bounds as shown: its box turned by its /Rotate.
_VTQ_SIZE shownPageSize(fz_context* ctx, pdf_obj* page)
{
    // Also what comes back when the page is null or its box cannot be read: one bad page then does
    // not stop the sizes of the others.
    _VTQ_SIZE size;
    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    if (!page || !guarded(ctx, [&] { pdf_page_obj_transform(ctx, page, &box, &ctm); }))
        return size;
    // Transforming the box and measuring the result covers the rotation without a case for each
    // angle: a page of 612 by 792 with a Rotate of 90 comes out as 792 by 612.
    const fz_rect shown = fz_transform_rect(box, ctm);
    size.width = shown.x1 - shown.x0;
    size.height = shown.y1 - shown.y0;
    return size;
}

std::vector<_VTQ_SIZE> pageSizesOf(fz_context* ctx, pdf_document* doc)
{
    std::vector<_VTQ_SIZE> sizes;
    const int count = pageCount(ctx, doc);
    if (count <= 0)
        return sizes;
    sizes.resize(size_t(count));
    // Looked up one by one, each page takes a walk down the tree: a large file's layout would
    // take as many walks as it has pages.
    const std::vector<pdf_obj*> pages = orlo::mupdf::pagesInOneWalk(ctx, doc, count);
    // If the single walk gave nothing, each page is looked up on its own, slower but with the same
    // result in the same order. Otherwise entry i of the walk is page i.
    for (int i = 0; i < count; ++i)
        sizes[size_t(i)] = shownPageSize(ctx, pages.empty() ? pageObject(ctx, doc, i) : pages[size_t(i)]);
    return sizes;
}

}  // namespace

_VTQ_SIZE VTQPDFDocument::GetPageSize(int index) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index >= pageCount(ctx, m_document))
        return {};
    return shownPageSize(ctx, pageObject(ctx, m_document, index));
}

std::vector<_VTQ_SIZE> VTQPDFDocument::GetPageSizes() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return {};
    // The page dictionaries (and the object streams around them) are read for their boxes only:
    // kept, a manual's thousands of them stay cached for the document's life.
    const VTQTransientObjects transient(*this);
    return pageSizesOf(ctx, m_document);
}

namespace {

// The label dictionary in force for `index`: the entry of the number tree with the largest key
// not above it.
pdf_obj* findLabel(fz_context* ctx, pdf_obj* node, int index, int* start, std::set<pdf_obj*>& visited, int depth)
{
    pdf_obj* resolved = pdf_resolve_indirect(ctx, node);
    // A node is entered once in the whole search, which ends loops and also spares a second look
    // at a shared node.
    if (!resolved || depth > kMaxTreeDepth || !visited.insert(resolved).second)
        return nullptr;
    pdf_obj* best = nullptr;
    pdf_obj* nums = pdf_dict_get(ctx, node, PDF_NAME(Nums));
    for (int i = 0; i + 1 < pdf_array_len(ctx, nums); i += 2) {
        int key = pdf_to_int(ctx, pdf_array_get(ctx, nums, i));
        if (key <= index && (!best || key >= *start)) {
            best = pdf_array_get(ctx, nums, i + 1);
            *start = key;
        }
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    for (int i = 0; i < pdf_array_len(ctx, kids); ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        // Limits holds the lowest and highest key of a kid. If even the lowest lies beyond index,
        // nothing below can apply. A kid without Limits is searched.
        pdf_obj* limits = pdf_dict_get(ctx, kid, PDF_NAME(Limits));
        if (pdf_is_array(ctx, limits) && pdf_to_int(ctx, pdf_array_get(ctx, limits, 0)) > index)
            continue;
        // A start of its own for each kid, so that its find can be weighed against the best so far
        // before replacing it.
        int kidStart = -1;
        if (pdf_obj* found = findLabel(ctx, kid, index, &kidStart, visited, depth + 1))
            if (!best || kidStart >= *start) {
                best = found;
                *start = kidStart;
            }
    }
    return best;
}

// Works greedily from the largest value down. The table holds the subtractive pairs as entries of
// their own, so no special case is needed: 1994 gives m, cm, xc, iv.
std::string roman(int n, bool upper)
{
    static const struct { int value; const char* text; } kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    std::string out;
    for (const auto& d : kDigits)
        while (n >= d.value && out.size() < 64) {
            out += d.text;
            n -= d.value;
        }
    if (upper)
        for (char& c : out)
            c = (char)std::toupper((unsigned char)c);
    return out;
}

}  // namespace

// Joins the prefix and the number in the label's style. It gives 0 when there is no label for the
// page or the label comes out empty, which leaves the choice of a substitute to the caller.
unsigned long VTQPDFDocument::GetPageLabel(int index, void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index >= pageCount(ctx, m_document))
        return 0;
    pdf_obj* labels = pdf_dict_getp(ctx, pdf_trailer(ctx, m_document), "Root/PageLabels");
    std::set<pdf_obj*> visited;
    int start = -1;
    pdf_obj* label = labels ? findLabel(ctx, labels, index, &start, visited, 0) : nullptr;
    if (!pdf_is_dict(ctx, label))
        return 0;
    std::string text;
    if (const char* prefix = pdf_dict_get_text_string(ctx, label, PDF_NAME(P)))
        text = prefix;
    pdf_obj* st = pdf_dict_gets(ctx, label, "St");
    // Numbering starts at St, or at 1 without it, on the first page of the range. With start = 4,
    // no St and index 6, the number is 1 + (6 - 4) = 3, shown as "iii" in style r.
    int first = pdf_is_number(ctx, st) ? pdf_to_int(ctx, st) : 1;
    long number = (long)first + (index - start);
    const char* style = pdf_to_name(ctx, pdf_dict_get(ctx, label, PDF_NAME(S)));
    // Outside 1 to 999999, or with a style that is absent or unknown, the label is the prefix
    // alone.
    if (number > 0 && number < 1000000) {
        if (!std::strcmp(style, "D")) {
            text += std::to_string(number);
        } else if (!std::strcmp(style, "R") || !std::strcmp(style, "r")) {
            text += roman((int)number, style[0] == 'R');
        } else if (!std::strcmp(style, "A") || !std::strcmp(style, "a")) {
            // A to Z, then AA to ZZ, and so on.
            char letter = (char)((style[0] == 'A' ? 'A' : 'a') + (number - 1) % 26);
            // The letter repeats once more for each full round of the alphabet, up to 64 times: 28
            // gives (28 - 1) % 26 = 1, the letter B, and 27 / 26 + 1 = 2 of them, "BB".
            text += std::string((size_t)std::min<long>((number - 1) / 26 + 1, 64), letter);
        }
    }
    if (text.empty())
        return 0;
    return GetWstr(text, buffer, length / 2);
}

int VTQPDFDocument::GetPageIndex(VTQPDFPage* page) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !page || !page->GetPageDict() || !isPageDict(ctx, page->GetPageDict()))
        return -1;
    // By object number, so that a page of another document with the same number is found too.
    const int num = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, page->GetPageDict());
    const int count = pageCount(ctx, m_document);
    // A page of this document is found through its parents at once; the walk over every page,
    // which looks each one up from the root, is for the others.
    volatile int found = -1;
    guarded(ctx, [&] { found = pdf_lookup_page_number(ctx, m_document, page->GetPageDict()); });
    // The quick answer counts only if the page at that index really has the number sought;
    // otherwise the full walk decides.
    if (found >= 0 && found < count &&
        VTQPDFCopyDictOrganizer::ObjectNumber(ctx, pageObject(ctx, m_document, found)) == num)
        return found;
    for (int i = 0; i < count; ++i)
        if (VTQPDFCopyDictOrganizer::ObjectNumber(ctx, pageObject(ctx, m_document, i)) == num)
            return i;
    return -1;
}

// The result speaks for the page alone: once it is out of the tree the answer is 1, whatever
// becomes of the bookmarks.
int VTQPDFDocument::RemovePage(int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index >= pageCount(ctx, m_document))
        return 0;
    pdf_obj* page = pageObject(ctx, m_document, index);
    // Taken before the deletion, while the index still leads to this page; it is how the bookmarks
    // below are matched.
    const int num = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, page);
    if (!guarded(ctx, [&] { pdf_delete_page(ctx, m_document, index); }))
        return 0;
    if (num == 0)
        return 1;
    // Bookmarks kept below the hidden "Bookmarks" item that lead to the removed page go with it.
    pdf_obj* outlines = pdf_dict_getp(ctx, pdf_trailer(ctx, m_document), "Root/Outlines");
    pdf_obj* container = pdf_dict_get(ctx, outlines, PDF_NAME(First));
    pdf_obj* title = pdf_dict_get(ctx, container, PDF_NAME(Title));
    if (!pdf_is_string(ctx, title) || std::strcmp(pdf_to_text_string(ctx, title), "Bookmarks") != 0)
        return 1;
    bool dropped = false;
    guarded(ctx, [&] {
        pdf_obj* previous = nullptr;
        pdf_obj* item = pdf_dict_get(ctx, container, PDF_NAME(First));
        std::set<int> seen;
        // A chain of siblings that leads back to an item already seen ends here instead of going
        // round forever.
        while (item && seen.insert(pdf_to_num(ctx, item)).second) {
            pdf_obj* next = pdf_dict_get(ctx, item, PDF_NAME(Next));
            // An item leads to a page by its own Dest or by the D of its action. Destinations
            // given by name are not arrays and do not match, so such items stay.
            pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
            if (!dest)
                dest = pdf_dict_getp(ctx, item, "A/D");
            if (pdf_is_array(ctx, dest) && pdf_to_num(ctx, pdf_array_get(ctx, dest, 0)) == num) {
                // Unlinks the item from a doubly linked list whose ends are kept in the container:
                // the neighbour before it, or First, is pointed past it, then the neighbour after
                // it, or Last, is pointed back.
                if (previous) {
                    if (next)
                        pdf_dict_put(ctx, previous, PDF_NAME(Next), next);
                    else
                        pdf_dict_del(ctx, previous, PDF_NAME(Next));
                } else if (next) {
                    pdf_dict_put(ctx, container, PDF_NAME(First), next);
                } else {
                    pdf_dict_del(ctx, container, PDF_NAME(First));
                }
                if (next) {
                    if (previous)
                        pdf_dict_put(ctx, next, PDF_NAME(Prev), previous);
                    else
                        pdf_dict_del(ctx, next, PDF_NAME(Prev));
                } else if (previous) {
                    pdf_dict_put(ctx, container, PDF_NAME(Last), previous);
                } else {
                    pdf_dict_del(ctx, container, PDF_NAME(Last));
                }
                dropped = true;
            } else {
                // Moves on only over items that stay, so a run of dropped ones is bridged. With A,
                // B, C, D and both B and C dropped, A is first joined to C and then to D.
                previous = item;
            }
            item = next;
        }
    });
    // The counts follow from what shows: a closed item's children do not.
    if (dropped)
        vtq::outline::repair(m_document, container);
    return 1;
}

// An index equal to the page count appends. The page starts blank, with no resources and no
// content.
int VTQPDFDocument::InsertPage(int index, _VTQ_SIZE size)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index > pageCount(ctx, m_document) || size.width <= 0 || size.height <= 0)
        return 0;
    pdf_obj* volatile page = nullptr;
    bool ok = guarded(ctx, [&] {
        // pdf_add_page makes the page object without listing it in the tree; pdf_insert_page does
        // that. The reference held here is dropped whether or not the insertion worked.
        page = pdf_add_page(ctx, m_document, fz_make_rect(0, 0, size.width, size.height), 0, nullptr, nullptr);
        pdf_insert_page(ctx, m_document, index, page);
    });
    pdf_drop_obj(ctx, page);
    return ok ? 1 : 0;
}

namespace {

// Makes a page of the given size that shows the image, and inserts it only when all went well.
int insertImagePage(VTQPDFDocument* self, int index, _VTQ_SIZE size, VTQPDFAPImageFX& image,
                    _VTQPDFDocumentImageMode mode)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = self->GetDocument();
    if (!ctx || !doc || index < 0 || index > pageCount(ctx, doc) || size.width <= 0 || size.height <= 0 ||
        !image.IsValid() || !image.GetImage())
        return 0;
    pdf_obj* volatile page = nullptr;
    if (!guarded(ctx, [&] {
            page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, size.width, size.height), 0, nullptr, nullptr);
        }))
        return 0;
    _VTQ_RECT box;
    box.right = size.width;
    box.top = size.height;
    // The image is placed while the page is still outside the tree, so a failure here does not
    // disturb the page order.
    int result = AddImageToFPage(doc, page, &image, box, 0, mode);
    if (result && !guarded(ctx, [&] { pdf_insert_page(ctx, doc, index, page); }))
        result = 0;
    // The unlisted page object is deleted again, which needs its number and so has to come before
    // the reference is dropped.
    if (!result)
        guarded(ctx, [&] { pdf_delete_object(ctx, doc, pdf_to_num(ctx, page)); });
    pdf_drop_obj(ctx, page);
    return result;
}

}  // namespace

int VTQPDFDocument::InsertPageWithImage(int index, _VTQ_SIZE size, const char* imagePath, _VTQPDFDocumentImageMode mode)
{
    if (!m_document || !imagePath)
        return 0;
    VTQPDFAPImageFX image(m_document);
    image.SetJpegImageInline(imagePath);
    return insertImagePage(this, index, size, image, mode);
}

// Reads the whole source into memory in one block. Empty sources and those above 2 GiB (1 << 31
// bytes) are refused before anything is allocated.
int VTQPDFDocument::InsertPageWithImage(int index, _VTQ_SIZE size, FPDF_FILEACCESS* source, _VTQPDFDocumentImageMode mode)
{
    if (!m_document || !source || !source->m_GetBlock || source->m_FileLen == 0 || source->m_FileLen > (1ul << 31))
        return 0;
    // Declared outside the call that uses it, so the data stays in place until the page has been
    // made.
    std::vector<unsigned char> bytes(source->m_FileLen);
    if (!source->m_GetBlock(source->m_Param, 0, bytes.data(), source->m_FileLen))
        return 0;
    VTQPDFAPImageFX image(m_document);
    image.SetJpegData(bytes.data(), bytes.size());
    return insertImagePage(this, index, size, image, mode);
}

// The mask path is not used; the image goes in as it would without one.
int VTQPDFDocument::InsertPageWithImage(int index, _VTQ_SIZE size, const char* imagePath, const char*,
                                        _VTQPDFDocumentImageMode mode)
{
    return InsertPageWithImage(index, size, imagePath, mode);
}

int VTQPDFDocument::InsertPageWithImage(int index, _VTQ_SIZE size, VTQBitmap* bitmap, VTQBitmap* mask,
                                        _VTQPDFDocumentImageMode mode)
{
    if (!m_document || !bitmap)
        return 0;
    VTQPDFAPImageFX image(m_document);
    image.SetImage(bitmap, mask);
    return insertImagePage(this, index, size, image, mode);
}

// The index must name an existing page, unlike for the insertions, where the position after the
// last one is valid too.
int VTQPDFDocument::AddImageToPage(int index, const char* imagePath, const char* smaskPath, _VTQ_RECT rect,
                                   float rotation, _VTQPDFDocumentImageMode mode)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index >= pageCount(ctx, m_document))
        return 0;
    return AddImageToFPage(m_document, pageObject(ctx, m_document, index), imagePath, smaskPath, rect, rotation, mode);
}

int VTQPDFDocument::AddImageToPage(int index, VTQBitmap* bitmap, VTQBitmap* smask, _VTQ_RECT rect, float rotation,
                                   _VTQPDFDocumentImageMode mode)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index >= pageCount(ctx, m_document))
        return 0;
    return AddImageToFPage(m_document, pageObject(ctx, m_document, index), bitmap, smask, rect, rotation, mode);
}

// Copies pages of another document in before index, in the order range gives them, or all of them
// when range is null. The work goes in stages: read the range, make empty copies, fill them,
// insert them, then carry over links and navigation. A failure up to the insertion gives 0 with
// the page order as before. A document cannot be its own source; CopyPage and AddPage serve that
// case.
int VTQPDFDocument::ImportPages(VTQPDFDocument* source, const char* range, int index,
                                std::vector<VTQNamedDestination>* entered)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !source || !source->GetDocument() || source == this)
        return 0;
    pdf_document* src = source->GetDocument();
    const int count = pageCount(ctx, src);
    if (index < 0 || index > pageCount(ctx, m_document))
        return 0;
    // The range: 1-based numbers and ranges separated by commas, read by hand.
    std::vector<int> pages;
    if (!range) {
        for (int i = 0; i < count; ++i)
            pages.push_back(i);
    } else {
        std::string text = range;
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t comma = text.find(',', pos);
            std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            // Spaces are removed and empty items skipped, so "2-4, 7" gives the indexes 1, 2, 3
            // and 6, and a trailing comma does no harm.
            item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
            if (!item.empty()) {
                size_t dash = item.find('-');
                char* end = nullptr;
                long first = std::strtol(item.c_str(), &end, 10);
                long last = first;
                if (dash != std::string::npos)
                    last = std::strtol(item.c_str() + dash + 1, &end, 10);
                // One range outside the source refuses the whole import. This also catches items
                // that start with no number, which strtol reads as 0, and an open range such as
                // "5-", whose end reads as 0 and so lies below its start.
                if (first < 1 || last < first || last > count)
                    return 0;
                for (long p = first; p <= last; ++p)
                    pages.push_back((int)p - 1);
            }
            if (comma == std::string::npos)
                break;
            pos = comma + 1;
        }
    }
    if (pages.empty())
        return 0;
    // Every page is copied with what it refers to (annotations and links included) by one
    // organiser, so that links between the imported pages lead to the copies; links to pages
    // that stay behind lose their destination, and nothing of the other page tree comes along.
    VTQPDFCopyDictExporter exporter(m_document, src);
    std::vector<pdf_obj*> copies;
    bool ok = true;
    // All copies are created and mapped before any is filled. A link on the first page to the
    // third can then be turned to its copy, which would not exist yet if pages were done one at a
    // time.
    for (int p : pages) {
        pdf_obj* volatile copy = nullptr;
        ok = guarded(ctx, [&] { copy = pdf_add_new_dict(ctx, m_document, 8); }) && ok;
        if (!copy)
            break;
        copies.push_back((pdf_obj*)copy);
        exporter.MapSource(VTQPDFCopyDictOrganizer::ObjectNumber(ctx, pageObject(ctx, src, p)), pdf_to_num(ctx, copy));
    }
    // Attributes a page may take from a node above it in the tree. The copy gets a different
    // parent, so a value found above the source page has to be written into the copy itself, or
    // its size, rotation or resources could change.
    static pdf_obj* const kInherited[] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)};
    for (size_t i = 0; ok && i < copies.size(); ++i) {
        pdf_obj* source = pageObject(ctx, src, pages[i]);
        ok = exporter.CopyPageDict(source, copies[i]);
        for (pdf_obj* key : kInherited) {
            if (!ok || pdf_dict_get(ctx, copies[i], key))
                continue;
            if (pdf_obj* value = pdf_dict_get_inheritable(ctx, source, key)) {
                bool failed = false;
                // The value belongs to the source document and cannot be put into this one
                // directly, so it is copied across. The result is owned here and dropped once the
                // dictionary has taken its own reference.
                pdf_obj* copied = exporter.CopyValue(value, &failed);
                if (copied && !failed)
                    ok = guarded(ctx, [&] { pdf_dict_put(ctx, copies[i], key, copied); });
                pdf_drop_obj(ctx, copied);
            }
        }
    }
    // Counts the pages actually listed, so that a failure part of the way undoes those and no
    // others.
    volatile int inserted = 0;
    if (ok)
        ok = guarded(ctx, [&] {
            for (size_t i = 0; i < copies.size(); ++i) {
                pdf_insert_page(ctx, m_document, index + (int)i, copies[i]);
                inserted = inserted + 1;
            }
        });
    if (!ok)
        for (int i = inserted - 1; i >= 0; --i)
            guarded(ctx, [&] { pdf_delete_page(ctx, m_document, index + i); });
    if (ok) {
        // What leads to the imported pages comes along, and their links lead where they led in
        // the source; the pages stand without it.
        VTQCopiedPages copied;
        // A page named twice in the range has two entries here but one in copied, the later copy,
        // since that is keyed by the source page's number.
        std::vector<std::pair<pdf_obj*, pdf_obj*>> pairs;
        for (size_t i = 0; i < copies.size(); ++i) {
            pdf_obj* from = pageObject(ctx, src, pages[i]);
            copied[VTQPDFCopyDictOrganizer::ObjectNumber(ctx, from)] = copies[i];
            pairs.emplace_back(from, copies[i]);
        }
        VTQCarryImportedLinks(m_document, src, pairs, m_importRun.get());
        VTQCarryImportedNavigation(m_document, src, copied, m_importRun.get(), entered);
        // A new document made of pages of a packed file (an extract, a part of a split) is
        // written packed as well.
        if (m_created && hasObjectStreams(ctx, src))
            PackObjects();
    }
    // Inserted or not, the copies' references are released here; the tree holds its own.
    for (pdf_obj* copy : copies)
        pdf_drop_obj(ctx, copy);
    return ok ? 1 : 0;
}

// Opens a run that several ImportPages calls share, each of them handing m_importRun on to the
// carrying of links and navigation. A run still open is closed first. Without a usable source
// there is no run, and the imports receive null.
void VTQPDFDocument::BeginImportRun(VTQPDFDocument* source)
{
    EndImportRun();
    m_importRun = source && source->GetDocument() ? std::make_unique<VTQSourceDestinations>(source->GetDocument())
                                                  : nullptr;
}

// Closes the run and passes on what dropWaitingLinks reports. Without an open run the list is
// empty, so calling it again is harmless.
std::vector<int> VTQPDFDocument::EndImportRun()
{
    std::vector<int> changed;
    if (m_importRun)
        changed = m_importRun->dropWaitingLinks(m_document);
    m_importRun.reset();
    return changed;
}

namespace {

// Moves what leads to one page of a document to another of its pages. The caller's fz_try catches.
struct PageRedirection {
    // Lives for the length of one redirection: to is borrowed from the caller, and visited is
    // shared by the outline and the name tree walks, which works because object numbers are unique
    // in the document.
    fz_context* ctx;
    int from;  // the page's object number
    pdf_obj* to;
    std::set<int>& visited;

    // An explicit destination array, or a dictionary holding one as its /D.
    void destination(pdf_obj* dest)
    {
        if (pdf_is_dict(ctx, dest))
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        pdf_obj* page = pdf_array_get(ctx, dest, 0);
        // Just the page entry is replaced, so the view type and position after it stay as they
        // were. An array that starts with anything but a reference to the old page is left alone.
        if (pdf_is_array(ctx, dest) && pdf_is_indirect(ctx, page) && pdf_to_num(ctx, page) == from)
            pdf_array_put(ctx, dest, 0, to);
    }

    // The /Dest of an outline item or a link, or the destination of its go-to action.
    void holder(pdf_obj* obj)
    {
        destination(pdf_dict_get(ctx, obj, PDF_NAME(Dest)));
        pdf_obj* action = pdf_dict_get(ctx, obj, PDF_NAME(A));
        // Other kinds of action are passed over; a GoToR, for one, has a destination in another
        // file, where page numbers and objects mean something else.
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
            destination(pdf_dict_get(ctx, action, PDF_NAME(D)));
    }

    bool firstVisit(pdf_obj* obj)
    {
        // An object held directly has no number to remember and counts as new each time; a loop
        // has to pass through a reference, so it is still caught.
        return !pdf_is_indirect(ctx, obj) || visited.insert(pdf_to_num(ctx, obj)).second;
    }

    void outline(pdf_obj* item, int depth)
    {
        // Siblings are followed in a loop and children by recursion, so depth measures nesting and
        // a long flat outline does not use it up.
        for (; pdf_is_dict(ctx, item) && depth <= kMaxTreeDepth && firstVisit(item);
             item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
            holder(item);
            outline(pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1);
        }
    }

    void nameTree(pdf_obj* node, int depth)
    {
        if (!pdf_is_dict(ctx, node) || depth > kMaxTreeDepth || !firstVisit(node))
            return;
        pdf_obj* names = pdf_dict_get(ctx, node, PDF_NAME(Names));
        // Names alternates between a name and its value, so the destinations stand at 1, 3, 5 and
        // so on.
        for (int i = 1; i < pdf_array_len(ctx, names); i += 2)
            destination(pdf_array_get(ctx, names, i));
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
            nameTree(pdf_array_get(ctx, kids, i), depth + 1);
    }
};

}  // namespace

// Changes where destinations lead but leaves both pages in the tree. Useful before a page goes
// away, while its index and object number can still be looked up. An equal from and to counts as
// done.
int VTQPDFDocument::RedirectPageDestinations(int from, int to)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return 0;
    const int count = pageCount(ctx, m_document);
    if (from < 0 || from >= count || to < 0 || to >= count)
        return 0;
    if (from == to)
        return 1;
    pdf_obj* target = pageRef(ctx, m_document, to);
    const int old = VTQPDFCopyDictOrganizer::ObjectNumber(ctx, pageObject(ctx, m_document, from));
    if (!target || old <= 0) {
        pdf_drop_obj(ctx, target);
        return 0;
    }
    std::set<int> visited;
    PageRedirection redirect{ctx, old, target, visited};
    const std::vector<pdf_obj*> pages = orlo::mupdf::pagesInOneWalk(ctx, m_document, count);
    const bool ok = guarded(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root));
        redirect.outline(pdf_dict_getp(ctx, root, "Outlines/First"), 0);
        // Named destinations have two homes in a PDF: a plain dictionary in the catalog, the older
        // form, and the name tree under Names. Both are gone through.
        pdf_obj* dests = pdf_dict_get(ctx, root, PDF_NAME(Dests));
        for (int i = 0; i < pdf_dict_len(ctx, dests); ++i)
            redirect.destination(pdf_dict_get_val(ctx, dests, i));
        redirect.nameTree(pdf_dict_getp(ctx, root, "Names/Dests"), 0);
        for (int i = 0; i < count; ++i) {
            pdf_obj* page = pages.empty() ? pageObject(ctx, m_document, i) : pages[size_t(i)];
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int k = 0; k < pdf_array_len(ctx, annots); ++k)
                redirect.holder(pdf_array_get(ctx, annots, k));
        }
    });
    pdf_drop_obj(ctx, target);
    return ok ? 1 : 0;
}

// The page ends up before the one that stood at to, counted before the move; to may equal the page
// count, which moves it to the end.
int VTQPDFDocument::MovePage(int from, int to)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return 0;
    const int count = pageCount(ctx, m_document);
    if (from < 0 || from >= count || to < 0 || to > count)
        return 0;
    if (from == to)
        return 1;
    // An owned reference, as the page has to be inserted again after its entry in the tree is
    // gone.
    pdf_obj* page = pageRef(ctx, m_document, from);
    if (!page)
        return 0;
    // Removing the page moves those after it down by one. With A, B, C, D, from 0 and to 2, target
    // is 1 and the order becomes B, A, C, D.
    const int target = from < to ? to - 1 : to;
    volatile bool removed = false;
    bool ok = guarded(ctx, [&] {
        pdf_delete_page(ctx, m_document, from);
        removed = true;
        pdf_insert_page(ctx, m_document, target, page);
    });
    // The removal worked and the insertion did not: the page is put back where it was, so that it
    // is not lost, and the result is still 0.
    if (!ok && removed)
        guarded(ctx, [&] { pdf_insert_page(ctx, m_document, from, page); });
    pdf_drop_obj(ctx, page);
    return ok ? 1 : 0;
}

// Swaps by two replacements rather than by removing and inserting, so no Count changes and neither
// index shifts between the steps.
int VTQPDFDocument::ExchangePage(int first, int second)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return 0;
    const int count = pageCount(ctx, m_document);
    if (first < 0 || first >= count || second < 0 || second >= count)
        return 0;
    if (first == second)
        return 1;
    pdf_obj* a = pageRef(ctx, m_document, first);
    pdf_obj* b = pageRef(ctx, m_document, second);
    // Kept because the first replacement overwrites the Parent of a, and the old value is needed
    // if the second one fails.
    pdf_obj* parentA = pdf_keep_obj(ctx, pdf_dict_get(ctx, a, PDF_NAME(Parent)));
    int result = 0;
    // Two positions may list the same object; there is nothing to swap then, and the result is 0.
    if (a && b && VTQPDFCopyDictOrganizer::ObjectNumber(ctx, a) != VTQPDFCopyDictOrganizer::ObjectNumber(ctx, b)) {
        if (SetNewPage(m_document, second, a)) {
            if (SetNewPage(m_document, first, b)) {
                result = 1;
            } else {
                // Undo the first half, so that no page is listed twice.
                SetNewPage(m_document, second, b);
                // Putting b back also sets its Parent again. The entry for a at first was not
                // touched, so its Parent is all that has to be restored.
                if (parentA)
                    guarded(ctx, [&] { pdf_dict_put(ctx, a, PDF_NAME(Parent), parentA); });
            }
        }
    }
    pdf_drop_obj(ctx, parentA);
    pdf_drop_obj(ctx, a);
    pdf_drop_obj(ctx, b);
    return result;
}

// The copy is an object of this document but not in the page tree until AddPage lists it. The
// caller owns the returned page; null means the copy failed.
VTQPDFPage* VTQPDFDocument::CopyPage(int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || index < 0 || index >= pageCount(ctx, m_document))
        return nullptr;
    pdf_obj* source = pageObject(ctx, m_document, index);
    pdf_obj* volatile copy = nullptr;
    if (!guarded(ctx, [&] { copy = pdf_add_new_dict(ctx, m_document, 8); }))
        return nullptr;
    VTQPDFCopyDictExporter exporter(m_document, m_document);
    bool ok = exporter.CopyPageDict(source, copy);
    // Inherited attributes are made the copy's own, as it may be placed anywhere in the tree.
    static pdf_obj* const kInherited[] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)};
    if (ok)
        for (pdf_obj* key : kInherited)
            if (!pdf_dict_get(ctx, copy, key))
                if (pdf_obj* value = pdf_dict_get_inheritable(ctx, source, key))
                    guarded(ctx, [&] { pdf_dict_put(ctx, copy, key, value); });
    VTQPDFPage* page = ok ? new VTQPDFPage(this, pdf_resolve_indirect(ctx, copy)) : nullptr;
    pdf_drop_obj(ctx, copy);
    return page;
}

// Lists a page of this document, such as one from CopyPage, before index, or at the end when index
// equals the page count.
int VTQPDFDocument::AddPage(int index, VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !page || !page->GetPageDict() || page->GetDocument() != this)
        return 0;
    if (index < 0 || index > pageCount(ctx, m_document))
        return 0;
    pdf_obj* dict = page->GetPageDict();
    pdf_obj* volatile ref = nullptr;
    // The page object holds its dictionary, while the tree needs a reference, so one is made from
    // the object number. A dictionary without a number cannot be listed and is refused.
    guarded(ctx, [&] { ref = pdf_new_indirect(ctx, m_document, VTQPDFCopyDictOrganizer::ObjectNumber(ctx, dict), 0); });
    if (!ref || pdf_to_num(ctx, ref) <= 0)
        return 0;
    if (GetPageIndex(page) >= 0) {
        // One page dictionary is never listed twice: a page already in the tree goes in as a copy.
        pdf_obj* volatile copy = nullptr;
        bool ok = guarded(ctx, [&] { copy = pdf_add_new_dict(ctx, m_document, 8); });
        VTQPDFCopyDictExporter exporter(m_document, m_document);
        if (!ok || !exporter.CopyPageDict(dict, copy)) {
            pdf_drop_obj(ctx, copy);
            pdf_drop_obj(ctx, ref);
            return 0;
        }
        pdf_drop_obj(ctx, ref);
        // From here on ref is the one owned reference, to the page itself or to its copy, and a
        // single drop at the end serves both.
        ref = copy;
    }
    bool ok = guarded(ctx, [&] { pdf_insert_page(ctx, m_document, index, ref); });
    pdf_drop_obj(ctx, ref);
    return ok ? 1 : 0;
}
