#include "core/forms/VTQPDFFieldState.h"

#include "core/annots/VTQFieldChain.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

constexpr int kMaxWidgets = 1000;
// A value larger than this is not kept for undo (a rich text of megabytes).
constexpr size_t kMaxValueBytes = 4 << 20;

const char* const kValueKeys[] = {"V", "I", "RV"};
const char* const kTextBoxKeys[] = {"Contents", "Rect", "DA", "DS", "RC", "C", "Q", "BS", "Border"};

// The entry as PDF syntax with references resolved one level (a value kept in its own object
// is copied); empty when absent. Throws on MuPDF errors.
std::string written(fz_context* ctx, pdf_obj* dict, const char* key)
{
    pdf_obj* value = pdf_dict_gets(ctx, dict, key);
    if (!value)
        return {};
    value = pdf_resolve_indirect(ctx, value);
    if (!value || pdf_is_stream(ctx, value))
        return {};
    size_t length = 0;
    char* text = pdf_sprint_obj(ctx, nullptr, 0, &length, value, 1, 0);
    std::string out(text, length);
    fz_free(ctx, text);
    return out.size() > kMaxValueBytes ? std::string() : out;
}

pdf_obj* parsed(fz_context* ctx, pdf_document* doc, const std::string& text)
{
    fz_stream* volatile stream = nullptr;
    pdf_obj* volatile obj = nullptr;
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx, &lexbuf, PDF_LEXBUF_SMALL);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        obj = pdf_parse_stm_obj(ctx, doc, stream, &lexbuf);
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
        pdf_lexbuf_fin(ctx, &lexbuf);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return obj;
}

}  // namespace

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
    if (ok)
        state.m_entries = std::move(entries);
    return state;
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
    for (const Entry& entry : m_entries) {
        const bool ok = vtq::guarded(ctx, [&] {
            pdf_obj* target = dict;
            if (entry.object != 0) {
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
