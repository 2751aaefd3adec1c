// The comparison of a signed revision with the current document. Objects written after the
// signed revision, or changed in memory since the document was read, are compared in full; the
// rest is reached through the page tree, the annotations, their fields and the catalog.

#include "signature/class_new/VTQPDFDocDiff.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQXMPDates.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kParentDepth = 32;

// Loaded object `num` of the document (the caller drops it), null when it has none.
pdf_obj* loadNumber(fz_context* ctx, pdf_document* doc, int num)
{
    pdf_obj* volatile object = nullptr;
    if (num <= 0 || num >= pdf_xref_len(ctx, doc))
        return nullptr;
    fz_try(ctx) {
        object = pdf_load_object(ctx, doc, num);
    }
    fz_catch(ctx) {
        object = nullptr;
    }
    return object;
}

bool rawStream(fz_context*, pdf_document* doc, int num, std::string* out)
{
    return VTQ_LoadStreamBytes(doc, num, true, out);
}

bool isStreamNumber(fz_context* ctx, pdf_document* doc, int num)
{
    volatile bool stream = false;
    fz_try(ctx) {
        stream = pdf_obj_num_is_stream(ctx, doc, num) != 0;
    }
    fz_catch(ctx) {
        stream = false;
    }
    return stream;
}

struct Comparison {
    fz_context* ctx;
    pdf_document* signedDoc;
    pdf_document* current;
    const VTQ_ObjNumSet* modified;  // borrowed; null where no object counts as modified
    std::set<int> judged;           // objects judged on their own: page tree, pages, annotations, fields
    bool isModified(int num) const { return modified && modified->count(num) > 0; }
};

bool reachesModified(Comparison& c, pdf_obj* obj, std::set<int>& visited, int depth = 0)
{
    fz_context* ctx = c.ctx;
    if (!obj || depth > 256)
        return false;
    if (pdf_is_indirect(ctx, obj)) {
        const int num = pdf_to_num(ctx, obj);
        if (c.judged.count(num) || !visited.insert(num).second)
            return false;
        if (c.isModified(num))
            return true;
        return reachesModified(c, pdf_resolve_indirect(ctx, obj), visited, depth + 1);
    }
    if (pdf_is_dict(ctx, obj)) {
        for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i)
            if (reachesModified(c, pdf_dict_get_val(ctx, obj, i), visited, depth + 1))
                return true;
    } else if (pdf_is_array(ctx, obj)) {
        for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i)
            if (reachesModified(c, pdf_array_get(ctx, obj, i), visited, depth + 1))
                return true;
    }
    return false;
}

bool differs(Comparison& c, pdf_obj* a, pdf_obj* b, bool withModified, int depth = 0,
             std::set<int>* visited = nullptr);

// The index of the first element of `array` that compares the same as `object` and is not used
// yet, -1 when none.
int firstMatch(Comparison& c, pdf_obj* array, pdf_obj* object, bool withModified, int depth,
               const std::vector<bool>* used, std::set<int>* visited)
{
    for (int j = 0, n = pdf_array_len(c.ctx, array); j < n; ++j)
        if ((!used || !(*used)[static_cast<size_t>(j)]) &&
            !differs(c, object, pdf_array_get(c.ctx, array, j), withModified, depth, visited))
            return j;
    return -1;
}

// True when the two objects differ. With `withModified`, references to the same object number
// differ when the current side reaches a modified object (searched with `visited` when given).
bool differs(Comparison& c, pdf_obj* a, pdf_obj* b, bool withModified, int depth, std::set<int>* visited)
{
    fz_context* ctx = c.ctx;
    if (!a || !b)
        return a != b;
    if (depth > 256)
        return true;
    const bool ia = pdf_is_indirect(ctx, a), ib = pdf_is_indirect(ctx, b);
    if (ia || ib) {
        if (ia != ib || pdf_to_num(ctx, a) != pdf_to_num(ctx, b))
            return true;
        std::set<int> fresh;
        return withModified && reachesModified(c, b, visited ? *visited : fresh);
    }
    if (pdf_is_number(ctx, a) && pdf_is_number(ctx, b)) {
        if (pdf_is_int(ctx, a) && pdf_is_int(ctx, b))
            return pdf_to_int64(ctx, a) != pdf_to_int64(ctx, b);
        return std::fabs(pdf_to_real(ctx, a) - pdf_to_real(ctx, b)) > 1e-6;
    }
    if (pdf_is_bool(ctx, a) || pdf_is_bool(ctx, b))
        return pdf_is_bool(ctx, a) != pdf_is_bool(ctx, b) || pdf_to_bool(ctx, a) != pdf_to_bool(ctx, b);
    if (pdf_is_name(ctx, a) || pdf_is_name(ctx, b))
        return !pdf_is_name(ctx, a) || !pdf_is_name(ctx, b) || std::strcmp(pdf_to_name(ctx, a), pdf_to_name(ctx, b)) != 0;
    if (pdf_is_string(ctx, a) || pdf_is_string(ctx, b))
        return !pdf_is_string(ctx, a) || !pdf_is_string(ctx, b) || pdf_to_str_len(ctx, a) != pdf_to_str_len(ctx, b) ||
               std::memcmp(pdf_to_str_buf(ctx, a), pdf_to_str_buf(ctx, b), pdf_to_str_len(ctx, a)) != 0;
    if (pdf_is_array(ctx, a) || pdf_is_array(ctx, b)) {
        if (!pdf_is_array(ctx, a) || !pdf_is_array(ctx, b) || pdf_array_len(ctx, a) != pdf_array_len(ctx, b))
            return true;
        // References match in any order, each one once; other elements by position.
        const int n = pdf_array_len(ctx, a);
        std::vector<bool> used(static_cast<size_t>(n), false);
        for (int i = 0; i < n; ++i) {
            pdf_obj* ea = pdf_array_get(ctx, a, i);
            if (!pdf_is_indirect(ctx, ea)) {
                if (differs(c, ea, pdf_array_get(ctx, b, i), withModified, depth + 1, visited))
                    return true;
                continue;
            }
            // A reference never matches a direct element, so the search may run over all of b.
            const int j = firstMatch(c, b, ea, withModified, depth + 1, &used, visited);
            if (j < 0)
                return true;
            used[static_cast<size_t>(j)] = true;
        }
        return false;
    }
    if (pdf_is_dict(ctx, a) || pdf_is_dict(ctx, b)) {
        if (!pdf_is_dict(ctx, a) || !pdf_is_dict(ctx, b) || pdf_dict_len(ctx, a) != pdf_dict_len(ctx, b))
            return true;
        for (int i = 0, n = pdf_dict_len(ctx, a); i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, a, i);
            pdf_obj* vb = pdf_dict_get(ctx, b, key);
            if (!vb || differs(c, pdf_dict_get_val(ctx, a, i), vb, withModified, depth + 1, visited))
                return true;
        }
        return false;  // same count and every key of a in b: the key sets are the same
    }
    return pdf_is_null(ctx, a) != pdf_is_null(ctx, b);
}

// Object `num` of both documents in full, with its raw stream data.
bool objectDiffers(Comparison& c, int num)
{
    pdf_obj* a = loadNumber(c.ctx, c.signedDoc, num);
    pdf_obj* b = loadNumber(c.ctx, c.current, num);
    bool different = differs(c, a, b, false);
    if (!different && a && isStreamNumber(c.ctx, c.current, num)) {
        std::string ra, rb;
        different = !isStreamNumber(c.ctx, c.signedDoc, num) || !rawStream(c.ctx, c.signedDoc, num, &ra) ||
                    !rawStream(c.ctx, c.current, num, &rb) || ra != rb;
    }
    pdf_drop_obj(c.ctx, a);
    pdf_drop_obj(c.ctx, b);
    return different;
}

void findModified(Comparison& c, int64_t signedLength, VTQ_ObjNumSet& modified)
{
    fz_context* ctx = c.ctx;
    const int count = pdf_xref_len(ctx, c.current);
    for (int num = 1; num < count; ++num) {
        pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, c.current, num);
        if (!entry || entry->type == 0 || entry->type == 'f')
            continue;
        int64_t offset = entry->ofs;
        if (entry->type == 'o') {
            pdf_xref_entry* stream = pdf_get_xref_entry_no_null(ctx, c.current, static_cast<int>(entry->ofs));
            offset = stream ? stream->ofs : 0;
        }
        // Unsaved edits have no file offset of their own: they count as written after signing.
        const bool later = offset >= signedLength || VTQPDFCreator::ObjectChanged(c.current, num);
        if (later && objectDiffers(c, num))
            modified.insert(num);
    }
}

int32_t annotTypeOf(fz_context* ctx, pdf_obj* annot)
{
    static const char* const names[] = {"Text",      "Link",     "FreeText",  "Line",        "Square",    "Circle",
                                        "Polygon",   "PolyLine", "Highlight", "Underline",   "Squiggly",  "StrikeOut",
                                        "Stamp",     "Caret",    "Ink",       "Popup",       "FileAttachment",
                                        "Sound",     "Movie",    "Widget",    "Screen",      "PrinterMark",
                                        "TrapNet",   "Watermark", "3D",       "RichMedia",   "XFAWidget", "Redact"};
    pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
    const char* name = pdf_is_name(ctx, subtype) ? pdf_to_name(ctx, subtype) : "";
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (std::strcmp(name, names[i]) == 0)
            return static_cast<int32_t>(i + 1);
    return 0;
}

pdf_obj* inherited(fz_context* ctx, pdf_obj* field, pdf_obj* key)
{
    for (int depth = 0; field && depth < kParentDepth; ++depth) {
        if (pdf_obj* value = pdf_dict_get(ctx, field, key))
            return value;
        field = pdf_dict_get(ctx, field, PDF_NAME(Parent));
    }
    return nullptr;
}

struct FieldOf {
    bool found = false;
    int32_t type = kFieldTypeNone;
    std::wstring name;
    pdf_obj* dict = nullptr;  // the terminal field: the widget itself or its parent
};

std::wstring wideOf(fz_context* ctx, pdf_obj* str)
{
    // Set inside the try block, read after it: volatile so that a longjmp cannot undo it.
    char* volatile made = nullptr;
    std::wstring out;
    fz_try(ctx) {
        made = pdf_new_utf8_from_pdf_string_obj(ctx, str);
    }
    fz_catch(ctx) {
        return out;
    }
    char* utf8 = made;
    for (const char* p = utf8; p && *p;) {
        int rune = 0;
        p += fz_chartorune(&rune, p);
        out += static_cast<wchar_t>(rune);
    }
    fz_free(ctx, utf8);
    return out;
}

FieldOf fieldOf(fz_context* ctx, pdf_obj* widget)
{
    FieldOf f;
    pdf_obj* ft = inherited(ctx, widget, PDF_NAME(FT));
    if (!pdf_is_name(ctx, ft))
        return f;
    f.found = true;
    f.dict = pdf_dict_get(ctx, widget, PDF_NAME(T)) ? widget : pdf_dict_get(ctx, widget, PDF_NAME(Parent));
    const int flags = pdf_to_int(ctx, inherited(ctx, widget, PDF_NAME(Ff)));
    if (pdf_name_eq(ctx, ft, PDF_NAME(Btn)))
        f.type = (flags & (1 << 16)) ? 1 : (flags & (1 << 15)) ? 3 : 2;
    else if (pdf_name_eq(ctx, ft, PDF_NAME(Ch)))
        f.type = (flags & (1 << 17)) ? 4 : 5;
    else if (pdf_name_eq(ctx, ft, PDF_NAME(Tx)))
        f.type = 6;
    else if (pdf_name_eq(ctx, ft, PDF_NAME(Sig)))
        f.type = 7;
    else
        f.type = 0;
    std::vector<std::wstring> parts;
    pdf_obj* node = widget;
    for (int depth = 0; node && depth < kParentDepth; ++depth) {
        if (pdf_obj* t = pdf_dict_get(ctx, node, PDF_NAME(T)))
            parts.push_back(wideOf(ctx, t));
        node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        f.name += (f.name.empty() ? L"" : L".") + *it;
    return f;
}

struct Reporter {
    const VTQ_DocDiff* channel;
    bool stopped = false;
    bool report(const VTQ_DocDiff_Info& record)
    {
        if (!stopped && channel->report(channel->context, &record) == 0)
            stopped = true;
        return !stopped;
    }
};

void collectPageTree(fz_context* ctx, pdf_obj* node, std::set<int>& nodes, std::vector<int>& pages, int depth = 0)
{
    if (!pdf_is_dict(ctx, node) || depth > kParentDepth || !nodes.insert(pdf_to_num(ctx, node)).second)
        return;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids)) {
        pages.push_back(pdf_to_num(ctx, node));
        return;
    }
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i)
        collectPageTree(ctx, pdf_array_get(ctx, kids, i), nodes, pages, depth + 1);
}

// Keys of either dictionary, except those skipped, that differ: with the object modified its
// values are compared; otherwise only whether the current value reaches a modified object.
bool entriesDiffer(Comparison& c, pdf_obj* a, pdf_obj* b, bool modified, const std::set<std::string>& skip)
{
    fz_context* ctx = c.ctx;
    auto skipped = [&](pdf_obj* key) { return !pdf_is_name(ctx, key) || skip.count(pdf_to_name(ctx, key)) > 0; };
    for (pdf_obj* side : {a, b})
        for (int i = 0, n = pdf_dict_len(ctx, side); i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, side, i);
            if (skipped(key))
                continue;
            pdf_obj* va = pdf_dict_get(ctx, a, key);
            pdf_obj* vb = pdf_dict_get(ctx, b, key);
            std::set<int> visited;
            if (modified ? differs(c, va, vb, true) : reachesModified(c, vb, visited))
                return true;
        }
    return false;
}

// The XMP streams of the signed and the current file: different when what they say differs, the
// dates a save stamps aside. Raises as MuPDF does on a stream it cannot read.
bool metadataDiffers(Comparison& c, pdf_obj* a, pdf_obj* b)
{
    fz_context* ctx = c.ctx;
    if (!differs(c, a, b, true))
        return false;
    if (!pdf_is_stream(ctx, a) || !pdf_is_stream(ctx, b))
        return true;
    const auto packet = [ctx](pdf_obj* stream) {
        fz_buffer* buffer = pdf_load_stream(ctx, stream);
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &bytes);
        std::string text(reinterpret_cast<const char*>(bytes), size);
        fz_drop_buffer(ctx, buffer);
        return VTQXMPWithModifyDate(std::move(text), std::string());
    };
    return packet(a) != packet(b);
}

void compareAnnot(Comparison& c, Reporter& out, pdf_obj* a, pdf_obj* b, int num, int page)
{
    fz_context* ctx = c.ctx;
    VTQ_DocDiff_Info r;
    r.page = page;
    r.annotType = annotTypeOf(ctx, b);
    r.objectNumber = num;
    std::set<std::string> skip = {"Ff"};
    bool valueReported = false;
    if (r.annotType == kAnnotTypeWidget) {
        const FieldOf fa = fieldOf(ctx, a), fb = fieldOf(ctx, b);
        if (fa.found && fb.found && fa.name != fb.name) {
            out.report({DIFF_ANNOT_DELETED, page, r.annotType, fa.type, 0, fa.name});
            out.report({DIFF_ANNOT_ADDED, page, r.annotType, fb.type, num, fb.name});
            return;
        }
        if (fa.found && fb.found) {
            r.info = fb.name;
            r.fieldType = fb.type;
            if (differs(c, inherited(ctx, a, PDF_NAME(V)), inherited(ctx, b, PDF_NAME(V)), true)) {
                r.type = DIFF_FIELD_VALUE_CHANGED;
                out.report(r);
                valueReported = true;
            }
            switch (fb.type) {
            case 1: case 6: case 7: skip.insert("V"); break;
            case 2: case 3: skip.insert("AS"); break;
            case 4: skip.insert("I"); skip.insert("V"); break;
            default: break;
            }
            // The field's own entries above the widget (its actions, flags, kids list).
            if (fb.dict && fa.dict && fb.dict != b && pdf_is_indirect(ctx, fb.dict) && pdf_to_num(ctx, fb.dict) != num) {
                const bool parentModified = c.isModified(pdf_to_num(ctx, fb.dict));
                if (entriesDiffer(c, pdf_resolve_indirect(ctx, fa.dict), pdf_resolve_indirect(ctx, fb.dict),
                                  parentModified, {"V", "Kids", "Ff"})) {
                    r.type = DIFF_ANNOT_CHANGED;
                    out.report(r);
                    return;
                }
            }
        }
    }
    if (valueReported) {
        skip.insert("AP");
        skip.insert("V");
        skip.insert("AS");
        // A value filled in stamps the widget's modification date with it.
        skip.insert("M");
        // Signing a field locks its widget: the Locked flag is part of the signing.
        constexpr int kLocked = 128;
        if (r.fieldType == kFieldTypeSignature
            && (pdf_dict_get_int(ctx, a, PDF_NAME(F)) | kLocked) == (pdf_dict_get_int(ctx, b, PDF_NAME(F)) | kLocked))
            skip.insert("F");
    }
    skip.insert("Parent");
    skip.insert("P");
    // Judged from the annotation's own object, whatever became of its page.
    if (entriesDiffer(c, a, b, c.isModified(num), skip)) {
        r.type = DIFF_ANNOT_CHANGED;
        out.report(r);
    }
}

void reportAnnots(Comparison& c, Reporter& out, pdf_obj* annots, const std::set<int>& which, int32_t type, int page)
{
    fz_context* ctx = c.ctx;
    for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
        pdf_obj* ref = pdf_array_get(ctx, annots, i);
        if (!pdf_is_indirect(ctx, ref) || !which.count(pdf_to_num(ctx, ref)))
            continue;
        pdf_obj* annot = pdf_resolve_indirect(ctx, ref);
        const FieldOf f = pdf_is_dict(ctx, annot) ? fieldOf(ctx, annot) : FieldOf {};
        out.report({type, page, annotTypeOf(ctx, annot), f.type, type == DIFF_ANNOT_ADDED ? pdf_to_num(ctx, ref) : 0,
                    f.name});
    }
}

std::set<int> referenceNumbers(fz_context* ctx, pdf_obj* array)
{
    std::set<int> out;
    for (int i = 0, n = pdf_array_len(ctx, array); i < n; ++i)
        if (pdf_is_indirect(ctx, pdf_array_get(ctx, array, i)))
            out.insert(pdf_to_num(ctx, pdf_array_get(ctx, array, i)));
    return out;
}

void comparePage(Comparison& c, Reporter& out, int num, int page)
{
    fz_context* ctx = c.ctx;
    pdf_obj* a = loadNumber(ctx, c.signedDoc, num);
    pdf_obj* ref = pdf_new_indirect(ctx, c.current, num, 0);
    pdf_obj* b = pdf_resolve_indirect(ctx, ref);
    if (pdf_is_dict(ctx, a) && pdf_is_dict(ctx, b)) {
        pdf_obj* annotsA = pdf_dict_get(ctx, a, PDF_NAME(Annots));
        pdf_obj* annotsB = pdf_dict_get(ctx, b, PDF_NAME(Annots));
        const std::set<int> na = referenceNumbers(ctx, annotsA), nb = referenceNumbers(ctx, annotsB);
        std::set<int> removed, added;
        for (int n : na)
            if (!nb.count(n))
                removed.insert(n);
        for (int n : nb)
            if (!na.count(n))
                added.insert(n);
        // Removed ones as the signed revision has them.
        for (int i = 0, n = pdf_array_len(ctx, annotsA); i < n; ++i) {
            pdf_obj* ref = pdf_array_get(ctx, annotsA, i);
            if (!pdf_is_indirect(ctx, ref) || !removed.count(pdf_to_num(ctx, ref)))
                continue;
            pdf_obj* annot = loadNumber(ctx, c.signedDoc, pdf_to_num(ctx, ref));
            const FieldOf f = pdf_is_dict(ctx, annot) ? fieldOf(ctx, annot) : FieldOf {};
            out.report({DIFF_ANNOT_DELETED, page, annotTypeOf(ctx, annot), f.type, 0, f.name});
            pdf_drop_obj(ctx, annot);
        }
        reportAnnots(c, out, annotsB, added, DIFF_ANNOT_ADDED, page);
        for (int n : nb) {
            if (added.count(n))
                continue;
            pdf_obj* annotA = loadNumber(ctx, c.signedDoc, n);
            pdf_obj* annotB = pdf_new_indirect(ctx, c.current, n, 0);
            if (pdf_is_dict(ctx, annotA) && pdf_is_dict(ctx, annotB))
                compareAnnot(c, out, annotA, pdf_resolve_indirect(ctx, annotB), n, page);
            pdf_drop_obj(ctx, annotB);
            pdf_drop_obj(ctx, annotA);
        }
        if (entriesDiffer(c, a, b, c.isModified(num), {"Annots"}))
            out.report({DIFF_PAGE_CHANGED, page, 0, kFieldTypeNone, 0, L"Page properties changed "});
    }
    pdf_drop_obj(ctx, ref);
    pdf_drop_obj(ctx, a);
}

struct PageTrees {
    std::set<int> nodesA, nodesB;
    std::vector<int> pagesA, pagesB;
};

// The page trees of both documents; the current one's nodes, pages, annotations and their fields
// are judged on their own, not as objects other entries reach.
PageTrees judgeOnTheirOwn(Comparison& c)
{
    fz_context* ctx = c.ctx;
    PageTrees t;
    pdf_obj* rootA = pdf_dict_get(ctx, pdf_trailer(ctx, c.signedDoc), PDF_NAME(Root));
    pdf_obj* rootB = pdf_dict_get(ctx, pdf_trailer(ctx, c.current), PDF_NAME(Root));
    collectPageTree(ctx, pdf_dict_get(ctx, rootA, PDF_NAME(Pages)), t.nodesA, t.pagesA);
    collectPageTree(ctx, pdf_dict_get(ctx, rootB, PDF_NAME(Pages)), t.nodesB, t.pagesB);
    c.judged.insert(t.nodesB.begin(), t.nodesB.end());
    c.judged.insert(pdf_to_num(ctx, rootB));
    for (int page : t.pagesB) {
        pdf_obj* ref = pdf_new_indirect(ctx, c.current, page, 0);
        pdf_obj* annots = pdf_dict_get(ctx, ref, PDF_NAME(Annots));
        for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            c.judged.insert(pdf_to_num(ctx, annot));
            for (pdf_obj* f = pdf_dict_get(ctx, annot, PDF_NAME(Parent)); pdf_is_indirect(ctx, f) &&
                                                                          c.judged.insert(pdf_to_num(ctx, f)).second;
                 f = pdf_dict_get(ctx, f, PDF_NAME(Parent))) {
            }
        }
        pdf_drop_obj(ctx, ref);
    }
    return t;
}

// What the walk tells apart: a missing object, a reference, and the direct kinds (integers and
// reals are one kind, numbers).
enum class Kind { Missing, Reference, Null, Boolean, Number, String, Name, Array, Dictionary };

Kind kindOf(fz_context* ctx, pdf_obj* obj)
{
    if (!obj)
        return Kind::Missing;
    if (pdf_is_indirect(ctx, obj))
        return Kind::Reference;
    if (pdf_is_bool(ctx, obj))
        return Kind::Boolean;
    if (pdf_is_number(ctx, obj))
        return Kind::Number;
    if (pdf_is_string(ctx, obj))
        return Kind::String;
    if (pdf_is_name(ctx, obj))
        return Kind::Name;
    if (pdf_is_array(ctx, obj))
        return Kind::Array;
    if (pdf_is_dict(ctx, obj))
        return Kind::Dictionary;
    return Kind::Null;
}

constexpr int kWalkDepth = 256;

// One walk of the comparison: the signed revision's objects from the page tree down, each against
// its counterpart in the current document.
struct Walker {
    Comparison& c;
    Reporter& out;
    VTQ_CheckInfo& state;  // its visited set is set

    int walk(pdf_obj* a, pdf_obj* b, int level = 0);
    int dict(pdf_obj* a, pdf_obj* b, int numA, int numB, int level);

private:
    int array(pdf_obj* a, pdf_obj* b, int level);
    int reference(pdf_obj* a, pdf_obj* b, int level);
    // Walks `a` against `b` and restores the in-modified flag afterwards.
    int child(pdf_obj* a, pdf_obj* b, int level)
    {
        const bool saved = state.inModified;
        const int answer = walk(a, b, level);
        state.inModified = saved;
        return answer;
    }
};

int Walker::walk(pdf_obj* a, pdf_obj* b, int level)
{
    fz_context* ctx = c.ctx;
    if (!a || !b)
        return a || b ? 1 : 0;
    if (level > kWalkDepth)
        return 1;
    const Kind kind = kindOf(ctx, a);
    if (kind != kindOf(ctx, b))
        return 1;
    switch (kind) {
    case Kind::Reference:
        return reference(a, b, level);
    case Kind::Dictionary:
        return dict(a, b, 0, 0, level);
    case Kind::Array:
        return array(a, b, level);
    default:
        // A value of its own: it can only have changed inside a modified object.
        return state.inModified && differs(c, a, b, false) ? 1 : 0;
    }
}

int Walker::reference(pdf_obj* a, pdf_obj* b, int level)
{
    fz_context* ctx = c.ctx;
    const int numB = pdf_to_num(ctx, b);
    if (!state.visited->insert(numB).second)
        return 0;
    state.inModified = c.isModified(numB);
    pdf_obj* ra = pdf_resolve_indirect(ctx, a);
    pdf_obj* rb = pdf_resolve_indirect(ctx, b);
    const bool streamA = pdf_is_stream(ctx, a), streamB = pdf_is_stream(ctx, b);
    if (streamA != streamB)
        return 1;
    if (!pdf_is_dict(ctx, ra) || !pdf_is_dict(ctx, rb))
        return walk(pdf_is_null(ctx, ra) ? nullptr : ra, pdf_is_null(ctx, rb) ? nullptr : rb, level + 1);
    int answer = dict(ra, rb, pdf_to_num(ctx, a), numB, level + 1);
    if (streamB && state.inModified) {
        // The dictionary may be the same over other bytes.
        std::string bytesA, bytesB;
        if (!rawStream(ctx, c.signedDoc, pdf_to_num(ctx, a), &bytesA) || !rawStream(ctx, c.current, numB, &bytesB) ||
            bytesA != bytesB)
            answer = 1;
    }
    return answer;
}

int Walker::array(pdf_obj* a, pdf_obj* b, int level)
{
    fz_context* ctx = c.ctx;
    const int lengthA = pdf_array_len(ctx, a), lengthB = pdf_array_len(ctx, b);
    int answer = 0;
    for (int i = 0; i < lengthA; ++i) {
        pdf_obj* e = pdf_array_get(ctx, a, i);
        pdf_obj* counterpart = nullptr;
        switch (kindOf(ctx, e)) {
        case Kind::Boolean:
        case Kind::String:
        case Kind::Name:
        case Kind::Reference: {
            const int j = firstMatch(c, b, e, false, 0, nullptr, nullptr);
            counterpart = j >= 0 ? pdf_array_get(ctx, b, j) : nullptr;
            break;
        }
        default:
            // Numbers, arrays, dictionaries and nulls stand against the element at their place.
            counterpart = i < lengthB ? pdf_array_get(ctx, b, i) : nullptr;
            break;
        }
        answer |= child(e, counterpart, level + 1);
    }
    // Elements only the current array has are a change no report explains.
    return answer || lengthB > lengthA ? 1 : 0;
}

int Walker::dict(pdf_obj* a, pdf_obj* b, int numA, int numB, int level)
{
    fz_context* ctx = c.ctx;
    if (!a)
        return b ? 1 : 0;
    pdf_obj* type = pdf_dict_get(ctx, a, PDF_NAME(Type));
    if (pdf_name_eq(ctx, type, PDF_NAME(Page))) {
        ++state.depth;
        ++state.pageCounter;
        if (b && numA != 0 && numB != 0)
            comparePage(c, out, numB, state.pageCounter);
        --state.depth;
        return 0;
    }
    if (pdf_name_eq(ctx, type, PDF_NAME(Annot)))
        return 0;  // judged from its page
    if (!b)
        return 1;
    int answer = 0;
    for (int i = 0, n = pdf_dict_len(ctx, a); i < n; ++i)
        answer |= child(pdf_dict_get_val(ctx, a, i), pdf_dict_get(ctx, b, pdf_dict_get_key(ctx, a, i)), level + 1);
    // Keys only the current side has.
    for (int i = 0, n = pdf_dict_len(ctx, b); i < n && !answer; ++i)
        if (!pdf_dict_get(ctx, a, pdf_dict_get_key(ctx, b, i)))
            answer = 1;
    return answer ? 1 : 0;
}

}  // namespace

bool VTQ_LoadStreamBytes(pdf_document* doc, int num, bool raw, std::string* out)
{
    fz_context* ctx = vtq::ctx();
    fz_buffer* volatile buffer = nullptr;
    if (!ctx || !doc || !out)
        return false;
    fz_try(ctx) {
        buffer = raw ? pdf_load_raw_stream_number(ctx, doc, num) : pdf_load_stream_number(ctx, doc, num);
    }
    fz_catch(ctx) {
        buffer = nullptr;
    }
    if (!buffer)
        return false;
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    out->assign(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, buffer);
    return true;
}

bool GetDocsDifferent(pdf_document* signedDoc, pdf_document* current, int64_t signedLength, const VTQ_DocDiff* channel)
{
    fz_context* ctx = signedDoc && current ? vtq::ctx() : nullptr;
    if (!ctx || !channel || !channel->report)
        return false;
    VTQ_ObjNumSet modified;
    Comparison c {ctx, signedDoc, current, &modified, {}};
    findModified(c, signedLength, modified);
    Reporter out {channel};

    pdf_obj* rootA = pdf_dict_get(ctx, pdf_trailer(ctx, signedDoc), PDF_NAME(Root));
    pdf_obj* rootB = pdf_dict_get(ctx, pdf_trailer(ctx, current), PDF_NAME(Root));
    const PageTrees trees = judgeOnTheirOwn(c);
    const std::vector<int>&pagesA = trees.pagesA, &pagesB = trees.pagesB;

    // The catalog: every entry but the form, the page tree, the version and the metadata.
    if (entriesDiffer(c, rootA, rootB, true, {"AcroForm", "Pages", "Version", "Metadata"}) &&
        !out.report({DIFF_CATALOG_CHANGED, -1, 0, kFieldTypeNone, 0, L"rootobj in IncreaseXRefTable"}))
        return true;
    // The title, author and the like, in the information dictionary or the XMP stream. The
    // modification date, which every save stamps, is no change of what the document says.
    volatile bool metadata = true;  // what cannot be read may hide a change
    vtq::guarded(ctx, [&] {
        metadata = entriesDiffer(c, pdf_dict_get(ctx, pdf_trailer(ctx, signedDoc), PDF_NAME(Info)),
                                 pdf_dict_get(ctx, pdf_trailer(ctx, current), PDF_NAME(Info)), true, {"ModDate"})
                   || metadataDiffers(c, pdf_dict_get(ctx, rootA, PDF_NAME(Metadata)), pdf_dict_get(ctx, rootB, PDF_NAME(Metadata)));
    });
    if (metadata && !out.report({DIFF_METADATA_CHANGED, -1, 0, kFieldTypeNone, 0, L"document metadata"}))
        return true;
    const std::set<int> setA(pagesA.begin(), pagesA.end()), setB(pagesB.begin(), pagesB.end());
    int added = 0, deleted = 0;
    for (int n : pagesB)
        added += setA.count(n) ? 0 : 1;
    for (int n : pagesA)
        deleted += setB.count(n) ? 0 : 1;
    if (added && !out.report({DIFF_PAGE_ADDED, 0, 0, kFieldTypeNone, 0,
                              L"Already add " + std::to_wstring(added) + L" page"}))
        return true;
    if (deleted && !out.report({DIFF_PAGE_DELETED, 0, 0, kFieldTypeNone, 0,
                                L"Already del " + std::to_wstring(deleted) + L" page"}))
        return true;
    // The walk from the page tree down: pages and their annotations report what they find; what
    // is left unexplained is one change of no known kind.
    VTQ_ObjNumSet visited;
    VTQ_CheckInfo state;
    state.docSigned = signedDoc;
    state.docCurrent = current;
    state.visited = &visited;
    Walker walker {c, out, state};
    volatile bool other = true;  // a walk that cannot finish cannot show that nothing changed
    vtq::guarded(ctx, [&] {
        other = walker.walk(pdf_dict_get(ctx, rootA, PDF_NAME(Pages)), pdf_dict_get(ctx, rootB, PDF_NAME(Pages))) != 0;
    });
    if (other)
        out.report({DIFF_OTHER, 0, 0, kFieldTypeNone, 0, L"This Document have occurred Unknown modification"});
    return other || out.stopped;
}

bool VTQ_GetRealModifyObjNum(pdf_document* signedDoc, pdf_document* current, VTQ_ObjNumSet* modified)
{
    fz_context* ctx = signedDoc && current && modified ? vtq::ctx() : nullptr;
    if (!ctx)
        return false;
    Comparison c {ctx, signedDoc, current, nullptr, {}};
    return vtq::guarded(ctx, [&] { findModified(c, signedDoc->file_length, *modified); });
}

int VTQ_CPDFOBJ_Compare(pdf_obj* a, pdf_obj* b, const VTQ_ObjNumSet* modified, VTQ_ObjNumSet* visited)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return a || b ? 1 : 0;
    Comparison c {ctx, nullptr, nullptr, modified, {}};
    volatile int answer = 1;  // an object that cannot be read differs
    vtq::guarded(ctx, [&] { answer = differs(c, a, b, modified != nullptr, 0, visited) ? 1 : 0; });
    return answer;
}

int VTQ_CPDFOBJ_ArryContentObj(pdf_obj* array, pdf_obj* object)
{
    fz_context* ctx = array && object ? vtq::ctx() : nullptr;
    if (!ctx)
        return -1;
    Comparison c {ctx, nullptr, nullptr, nullptr, {}};
    volatile int index = -1;
    vtq::guarded(ctx, [&] {
        if (pdf_is_array(ctx, array))
            index = firstMatch(c, array, object, false, 0, nullptr, nullptr);
    });
    return index;
}

int VTQ_Is_ObjContainIncRef(pdf_obj* object, const VTQ_ObjNumSet* modified, VTQ_ObjNumSet* visited)
{
    fz_context* ctx = object && modified ? vtq::ctx() : nullptr;
    if (!ctx)
        return 0;
    Comparison c {ctx, nullptr, nullptr, modified, {}};
    std::set<int> fresh;
    volatile int answer = 1;  // what cannot be read may hide a change
    vtq::guarded(ctx, [&] { answer = reachesModified(c, object, visited ? *visited : fresh) ? 1 : 0; });
    return answer;
}

namespace {

// One page or annotation step of the comparison, set up as the whole comparison sets it up.
template <typename Step>
void runStep(pdf_obj* current, const VTQ_ObjNumSet* modified, const VTQ_DocDiff* channel, const VTQ_CheckInfo* walk,
             Step&& step)
{
    fz_context* ctx = walk && walk->docSigned && walk->docCurrent && channel && channel->report ? vtq::ctx() : nullptr;
    if (!ctx || !pdf_is_indirect(ctx, current))
        return;
    Comparison c {ctx, walk->docSigned, walk->docCurrent, modified, {}};
    Reporter out {channel};
    vtq::guarded(ctx, [&] {
        judgeOnTheirOwn(c);
        step(c, out, pdf_to_num(ctx, current));
    });
}

}  // namespace

void GetmodifyDict_Page(pdf_obj* signedPage, pdf_obj* currentPage, const VTQ_ObjNumSet* modified,
                        const VTQ_DocDiff* channel, const VTQ_CheckInfo* walk)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_indirect(ctx, signedPage))
        return;
    runStep(currentPage, modified, channel, walk,
            [&](Comparison& c, Reporter& out, int num) { comparePage(c, out, num, walk->pageCounter); });
}

void GetmodifyDict_Annot(pdf_obj* signedAnnot, pdf_obj* currentAnnot, const VTQ_ObjNumSet* modified,
                         const VTQ_DocDiff* channel, const VTQ_CheckInfo* walk)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_dict(ctx, signedAnnot))
        return;
    runStep(currentAnnot, modified, channel, walk, [&](Comparison& c, Reporter& out, int num) {
        pdf_obj* b = pdf_resolve_indirect(c.ctx, currentAnnot);
        if (pdf_is_dict(c.ctx, b))
            compareAnnot(c, out, pdf_resolve_indirect(c.ctx, signedAnnot), b, num, walk->pageCounter);
    });
}

namespace {

// Runs one walk step with the comparison set up as the whole comparison sets it up; `missing` is
// the answer when the walk state, its documents or the channel are missing.
template <typename Step>
int runWalk(const VTQ_ObjNumSet* modified, const VTQ_DocDiff* channel, VTQ_CheckInfo* walk, int missing, Step&& step)
{
    fz_context* ctx = walk && walk->docSigned && walk->docCurrent && channel && channel->report ? vtq::ctx() : nullptr;
    if (!ctx)
        return missing;
    Comparison c {ctx, walk->docSigned, walk->docCurrent, modified, {}};
    Reporter out {channel};
    VTQ_ObjNumSet own;
    VTQ_ObjNumSet* const given = walk->visited;
    if (!given)
        walk->visited = &own;
    Walker walker {c, out, *walk};
    volatile int answer = 1;  // what cannot be read differs
    vtq::guarded(ctx, [&] {
        judgeOnTheirOwn(c);
        answer = step(walker);
    });
    walk->visited = given;
    return answer;
}

}  // namespace

int GetModifyInfo(pdf_obj* signedObj, pdf_obj* currentObj, const VTQ_ObjNumSet* modified, const VTQ_DocDiff* channel,
                  VTQ_CheckInfo* walk)
{
    if (!signedObj && !currentObj)
        return 0;
    return runWalk(modified, channel, walk, 1, [&](Walker& w) { return w.walk(signedObj, currentObj); });
}

int GetmodifyDict(pdf_obj* signedDict, pdf_obj* currentDict, const VTQ_ObjNumSet* modified, const VTQ_DocDiff* channel,
                  VTQ_CheckInfo* walk)
{
    if (!signedDict && !currentDict)
        return 0;
    return runWalk(modified, channel, walk, 1, [&](Walker& w) {
        fz_context* ctx = vtq::ctx();
        // A page is compared by its object numbers: given as references, or as direct dictionaries.
        const int numA = pdf_to_num(ctx, signedDict), numB = pdf_to_num(ctx, currentDict);
        pdf_obj* a = pdf_resolve_indirect(ctx, signedDict);
        pdf_obj* b = pdf_resolve_indirect(ctx, currentDict);
        if ((a && !pdf_is_dict(ctx, a)) || (b && !pdf_is_dict(ctx, b)))
            return 1;
        return w.dict(a, b, numA, numB, 0);
    });
}
