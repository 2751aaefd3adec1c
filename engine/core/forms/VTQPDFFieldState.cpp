#include "core/forms/VTQPDFFieldState.h"

#include "core/annots/VTQFieldChain.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQStringUtils.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

constexpr int kMaxWidgets = 1000;
// A value larger than this is not kept for undo (a rich text of megabytes).
constexpr size_t kMaxValueBytes = 4 << 20;

// An appearance naming more objects than this is not kept for undo: it is drawn anew.
constexpr size_t kMaxAppearanceObjects = 64;

const char* const kValueKeys[] = {"V", "I", "RV"};
// What a regrouping of radio buttons writes of each dictionary of the field tree.
const char* const kTreeKeys[] = {"T", "Parent", "Kids", "Opt", "V", "DV", "Ff", "FT", "DA", "AS", "AP"};
const char* const kTextBoxKeys[] = {"Contents", "Rect", "DA", "DS", "RC", "C", "Q", "BS", "Border"};

// A value as PDF syntax, its direct parts copied one level; empty for none or a stream.
std::string syntaxOf(fz_context* ctx, pdf_obj* value)
{
    if (!value || pdf_is_stream(ctx, value))
        return {};
    size_t length = 0;
    char* text = pdf_sprint_obj(ctx, nullptr, 0, &length, value, 1, 0);
    std::string out(text, length);
    fz_free(ctx, text);
    return out;
}

// Whether the entry refers to the value rather than holding it: a signed field's /V is its
// signature dictionary, an object the signature's byte ranges and the catalog's /Perms name by
// its number, so it is put back as that object, never as a copy.
bool keptAsReference(fz_context* ctx, const char* key, pdf_obj* value)
{
    return std::strcmp(key, "V") == 0 && pdf_is_indirect(ctx, value) && pdf_is_dict(ctx, value);
}

// The entry as PDF syntax with references resolved one level (a value kept in its own object
// is copied, but for a signature dictionary); empty when absent. Throws on MuPDF errors.
std::string written(fz_context* ctx, pdf_obj* dict, const char* key)
{
    pdf_obj* value = pdf_dict_gets(ctx, dict, key);
    if (!value)
        return {};
    const std::string out = syntaxOf(ctx, keptAsReference(ctx, key, value) ? value : pdf_resolve_indirect(ctx, value));
    return out.size() > kMaxValueBytes ? std::string() : out;
}

// A field-tree entry as PDF syntax: a parent or a signature dictionary stays a reference (that
// object, not a copy of it); arrays and the appearance dictionary are copied one level. Throws
// when the entry is too large to keep, so that no part of the tree is kept as absent.
std::string treeWritten(fz_context* ctx, pdf_obj* dict, const char* key)
{
    pdf_obj* value = pdf_dict_gets(ctx, dict, key);
    if (!value)
        return {};
    if (std::strcmp(key, "Parent") != 0 && !keptAsReference(ctx, key, value))
        value = pdf_resolve_indirect(ctx, value);
    const std::string out = syntaxOf(ctx, value);
    if (out.size() > kMaxValueBytes)
        fz_throw(ctx, FZ_ERROR_GENERIC, "the field tree is too large to keep");
    return out;
}

// A digest of object `num`: its value as PDF syntax with a stream's bytes as stored; empty when
// it cannot be read.
std::string digestOf(fz_context* ctx, pdf_document* doc, int num)
{
    pdf_obj* volatile obj = nullptr;
    fz_buffer* volatile raw = nullptr;
    char* volatile text = nullptr;
    size_t length = 0;
    std::string print;
    const bool ok = vtq::guarded(ctx, [&] {
        obj = pdf_load_object(ctx, doc, num);
        text = pdf_sprint_obj(ctx, nullptr, 0, &length, obj, 1, 0);
        print.assign(text, length);
        if (pdf_obj_num_is_stream(ctx, doc, num)) {
            raw = pdf_load_raw_stream_number(ctx, doc, num);
            unsigned char* data = nullptr;
            const size_t size = fz_buffer_storage(ctx, raw, &data);
            print.append("\nstream\n").append(reinterpret_cast<const char*>(data), size);
        }
    });
    fz_free(ctx, text);
    fz_drop_buffer(ctx, raw);
    pdf_drop_obj(ctx, obj);
    return ok ? VTQGenerateMD5Base16_v2(print.data(), print.size()) : std::string();
}

pdf_obj* parsed(fz_context* ctx, pdf_document* doc, const std::string& text)
{
    fz_stream* volatile stream = nullptr;
    pdf_obj* volatile array = nullptr;
    pdf_obj* volatile obj = nullptr;
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx, &lexbuf, PDF_LEXBUF_SMALL);
    // Read as the one item of an array: alone, a reference "12 0 R" would read as the number 12.
    const std::string wrapped = "[" + text + "]";
    fz_try(ctx) {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(wrapped.data()), wrapped.size());
        array = pdf_parse_stm_obj(ctx, doc, stream, &lexbuf);
        if (pdf_array_len(ctx, array) != 1)
            fz_throw(ctx, FZ_ERROR_GENERIC, "a kept entry reads as no one value");
        obj = pdf_keep_obj(ctx, pdf_array_get(ctx, array, 0));
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, array);
        fz_drop_stream(ctx, stream);
        pdf_lexbuf_fin(ctx, &lexbuf);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return obj;
}

}  // namespace

bool VTQPDFFieldState::CaptureAppearance(const VTQPDFAnnotation* annotation, std::string& entry,
                                         std::vector<Print>& prints)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annotation || !annotation->GetDict() || !annotation->GetDocument() ||
        !annotation->GetDocument()->GetDocument())
        return false;
    pdf_document* doc = annotation->GetDocument()->GetDocument();
    pdf_obj* dict = annotation->GetDict();
    std::vector<int> named;
    const bool ok = vtq::guarded(ctx, [&] {
        const auto name = [&](pdf_obj* obj) {
            if (pdf_is_indirect(ctx, obj) && std::find(named.begin(), named.end(), pdf_to_num(ctx, obj)) == named.end())
                named.push_back(pdf_to_num(ctx, obj));
        };
        pdf_obj* ap = pdf_dict_get(ctx, dict, PDF_NAME(AP));
        if (!ap)
            return;
        // An appearance dictionary of its own stays that object, as do its streams.
        entry = syntaxOf(ctx, ap);
        if (entry.empty())
            fz_throw(ctx, FZ_ERROR_GENERIC, "the appearance entry is a stream");
        name(ap);
        for (pdf_obj* key : {PDF_NAME(N), PDF_NAME(D), PDF_NAME(R)}) {
            pdf_obj* face = pdf_dict_get(ctx, ap, key);
            name(face);
            // A face with on and off states names a stream for each.
            pdf_obj* states = pdf_resolve_indirect(ctx, face);
            if (pdf_is_stream(ctx, face) || !pdf_is_dict(ctx, states))
                continue;
            for (int i = 0, n = pdf_dict_len(ctx, states); i < n && named.size() <= kMaxAppearanceObjects; ++i)
                name(pdf_dict_get_val(ctx, states, i));
        }
    });
    if (!ok || entry.size() > kMaxValueBytes || named.size() > kMaxAppearanceObjects)
        return false;
    prints.clear();
    for (const int num : named) {
        prints.push_back({num, digestOf(ctx, doc, num)});
        if (prints.back().digest.empty())
            return false;
    }
    return true;
}

bool VTQPDFFieldState::AppearanceIsAsCaptured(const VTQPDFAnnotation* annotation) const
{
    std::string entry;
    std::vector<Print> prints;
    return m_holdsAppearance && CaptureAppearance(annotation, entry, prints) && entry == m_appearance &&
           prints == m_prints;
}

VTQPDFFieldState VTQPDFFieldState::Capture(const VTQPDFAnnotation* annotation)
{
    VTQPDFFieldState state;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annotation || !annotation->GetDict())
        return state;
    pdf_obj* dict = annotation->GetDict();
    const bool widget = annotation->IsWidget();
    std::vector<Entry> entries;
    const bool ok = vtq::guarded(ctx, [&] {
        auto add = [&](pdf_obj* from, const char* key) {
            const int number = from == dict ? 0 : pdf_to_num(ctx, from);
            entries.push_back({number, key, written(ctx, from, key)});
        };
        if (!widget) {
            for (const char* key : kTextBoxKeys)
                add(dict, key);
            return;
        }
        pdf_obj* holder = vtq::annots::fieldValueHolder(ctx, dict);
        // A holder that is no object of its own is the widget itself.
        pdf_obj* from = holder != dict && pdf_is_indirect(ctx, holder) ? holder : dict;
        for (const char* key : kValueKeys)
            add(from, key);
        add(dict, "AS");
        pdf_obj* kids = pdf_dict_get(ctx, holder, PDF_NAME(Kids));
        const int count = std::min(pdf_array_len(ctx, kids), kMaxWidgets);
        for (int i = 0; i < count; ++i) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            if (pdf_is_indirect(ctx, kid) && pdf_is_dict(ctx, kid) && pdf_to_num(ctx, kid) != pdf_to_num(ctx, dict))
                add(kid, "AS");
        }
    });
    if (!ok)
        return state;
    state.m_entries = std::move(entries);
    if (widget)
        state.m_holdsAppearance = CaptureAppearance(annotation, state.m_appearance, state.m_prints);
    return state;
}

VTQPDFFieldState VTQPDFFieldState::CaptureFieldTree(const VTQPDFAnnotation* annotation,
                                                    const std::vector<std::string>& names)
{
    VTQPDFFieldState state = Capture(annotation);
    fz_context* ctx = vtq::ctx();
    if (state.IsEmpty() || !annotation->IsWidget() || !annotation->GetDocument() ||
        !annotation->GetDocument()->GetDocument())
        return {};
    pdf_document* doc = annotation->GetDocument()->GetDocument();
    pdf_obj* dict = annotation->GetDict();
    std::vector<Entry> entries;
    const bool ok = vtq::guarded(ctx, [&] {
        std::unordered_set<int> seen;
        std::vector<pdf_obj*> dicts;
        auto take = [&](pdf_obj* obj) {
            if (!pdf_is_dict(ctx, obj) || !pdf_is_indirect(ctx, obj) || dicts.size() >= size_t(kMaxWidgets))
                return;
            if (seen.insert(pdf_to_num(ctx, obj)).second)
                dicts.push_back(obj);
        };
        auto takeWithKids = [&](pdf_obj* obj) {
            take(obj);
            pdf_obj* kids = pdf_dict_get(ctx, obj, PDF_NAME(Kids));
            for (int i = 0, n = std::min(pdf_array_len(ctx, kids), kMaxWidgets); i < n; ++i)
                take(pdf_array_get(ctx, kids, i));
        };
        take(dict);
        pdf_obj* up = pdf_dict_get(ctx, dict, PDF_NAME(Parent));
        for (int depth = 0; depth < vtq::annots::kMaxFieldDepth && pdf_is_dict(ctx, up); ++depth) {
            takeWithKids(up);
            up = pdf_dict_get(ctx, up, PDF_NAME(Parent));
        }
        pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
        pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
        for (int i = 0, n = pdf_array_len(ctx, fields); i < n; ++i) {
            pdf_obj* field = pdf_array_get(ctx, fields, i);
            const char* name = pdf_to_text_string(ctx, pdf_dict_get(ctx, field, PDF_NAME(T)));
            if (pdf_dict_get(ctx, field, PDF_NAME(T)) && std::find(names.begin(), names.end(), name) != names.end())
                takeWithKids(field);
        }
        if (dicts.size() >= size_t(kMaxWidgets))
            fz_throw(ctx, FZ_ERROR_GENERIC, "the field tree is too large to keep");
        if (pdf_is_dict(ctx, form))
            entries.push_back({kAcroForm, "Fields", treeWritten(ctx, form, "Fields")});
        for (pdf_obj* from : dicts) {
            const int number = from == dict ? 0 : pdf_to_num(ctx, from);
            for (const char* key : kTreeKeys)
                entries.push_back({number, key, treeWritten(ctx, from, key)});
        }
    });
    if (!ok)
        return {};
    // The tree's entries are written after the field's, so that they are the ones put back.
    state.m_entries.insert(state.m_entries.end(), entries.begin(), entries.end());
    state.m_tree = true;
    state.m_treeNames = names;
    return state;
}

VTQPDFFieldState VTQPDFFieldState::CaptureName(const VTQPDFAnnotation* annotation)
{
    VTQPDFFieldState state;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annotation || !annotation->GetDict() || !annotation->IsWidget())
        return state;
    pdf_obj* dict = annotation->GetDict();
    std::vector<Entry> entries;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* holder = vtq::annots::fieldValueHolder(ctx, dict);
        // A parent that is no object of its own could not be found again to put the name back.
        if (holder != dict && !pdf_is_indirect(ctx, holder))
            fz_throw(ctx, FZ_ERROR_GENERIC, "the field holding the name is no object");
        entries.push_back({holder == dict ? 0 : pdf_to_num(ctx, holder), "T", written(ctx, holder, "T")});
    });
    if (ok) {
        state.m_entries = std::move(entries);
        state.m_name = true;
    }
    return state;
}

VTQPDFFieldState VTQPDFFieldState::CaptureAgain(const VTQPDFAnnotation* annotation) const
{
    if (m_tree)
        return CaptureFieldTree(annotation, m_treeNames);
    return m_name ? CaptureName(annotation) : Capture(annotation);
}

int VTQPDFFieldState::Restore(const VTQPDFAnnotation* annotation) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annotation || !annotation->GetDict() || !annotation->GetDocument() ||
        !annotation->GetDocument()->GetDocument())
        return 0;
    pdf_document* doc = annotation->GetDocument()->GetDocument();
    pdf_obj* dict = annotation->GetDict();
    int done = 1;
    // The appearance first: a field tree's own /AP entries come after it.
    std::vector<Entry> entries;
    if (m_holdsAppearance)
        entries.push_back({0, "AP", m_appearance});
    entries.insert(entries.end(), m_entries.begin(), m_entries.end());
    for (const Entry& entry : entries) {
        const bool ok = vtq::guarded(ctx, [&] {
            pdf_obj* target = dict;
            if (entry.object == kAcroForm) {
                target = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
            } else if (entry.object != 0) {
                if (entry.object >= pdf_xref_len(ctx, doc))
                    fz_throw(ctx, FZ_ERROR_GENERIC, "the field's object is gone");
                target = pdf_load_object(ctx, doc, entry.object);
                pdf_drop_obj(ctx, target);  // the document keeps it
            }
            if (!pdf_is_dict(ctx, target))
                fz_throw(ctx, FZ_ERROR_GENERIC, "the field's object is no dictionary");
            if (entry.value.empty())
                pdf_dict_dels(ctx, target, entry.key.c_str());
            else
                pdf_dict_puts_drop(ctx, target, entry.key.c_str(), parsed(ctx, doc, entry.value));
        });
        if (!ok)
            done = 0;
    }
    return done;
}
