#include "core/document/VTQSignatureValues.h"

#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <set>

namespace {

constexpr int kFieldTreeDepth = 32;
constexpr int kParentDepth = 32;
constexpr int64_t kAppendOnly = 2;

// An entry of a dictionary (or of the one a reference names), itself resolved. MuPDF errors
// reach the caller's guard.
pdf_obj* entry(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    return pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, pdf_resolve_indirect_chain(ctx, dict), key));
}

bool inheritsSigType(fz_context* ctx, pdf_obj* field)
{
    std::set<int> seen;
    for (int depth = 0; field && depth < kParentDepth; ++depth) {
        if (pdf_is_indirect(ctx, field) && !seen.insert(pdf_to_num(ctx, field)).second)
            return false;
        pdf_obj* type = entry(ctx, field, PDF_NAME(FT));
        if (type)
            return pdf_name_eq(ctx, type, PDF_NAME(Sig));
        field = pdf_dict_get(ctx, pdf_resolve_indirect_chain(ctx, field), PDF_NAME(Parent));
    }
    return false;
}

void collectSignatures(fz_context* ctx, pdf_obj* list, int depth, std::set<int>& seen, std::vector<pdf_obj*>& out)
{
    if (depth > kFieldTreeDepth || !pdf_is_array(ctx, list))
        return;
    const int n = pdf_array_len(ctx, list);
    for (int i = 0; i < n; ++i) {
        pdf_obj* ref = pdf_array_get(ctx, list, i);
        if (pdf_is_indirect(ctx, ref) && !seen.insert(pdf_to_num(ctx, ref)).second)
            continue;
        // A field that cannot be read is skipped; its siblings are still looked at.
        vtq::guarded(ctx, [&] {
            pdf_obj* field = pdf_resolve_indirect_chain(ctx, ref);
            if (!pdf_is_dict(ctx, field))
                return;
            if (pdf_is_dict(ctx, entry(ctx, field, PDF_NAME(V))) && inheritsSigType(ctx, ref))
                out.push_back(pdf_is_indirect(ctx, ref) ? ref : field);
            collectSignatures(ctx, entry(ctx, field, PDF_NAME(Kids)), depth + 1, seen, out);
        });
    }
}

// Signed widgets that a page lists but the field tree does not reach (some signing tools add the
// widget to the page only), after the field tree's, each once.
void collectPageSignatures(fz_context* ctx, pdf_document* doc, std::set<int>& seen, std::vector<pdf_obj*>& out)
{
    int pages = 0;
    if (!vtq::guarded(ctx, [&] { pages = pdf_count_pages(ctx, doc); }))
        return;
    for (int index = 0; index < pages; ++index) {
        vtq::guarded(ctx, [&] {
            pdf_obj* annots = entry(ctx, pdf_lookup_page_obj(ctx, doc, index), PDF_NAME(Annots));
            const int n = pdf_is_array(ctx, annots) ? pdf_array_len(ctx, annots) : 0;
            for (int i = 0; i < n; ++i) {
                pdf_obj* ref = pdf_array_get(ctx, annots, i);
                if (!pdf_is_indirect(ctx, ref) || !seen.insert(pdf_to_num(ctx, ref)).second)
                    continue;
                pdf_obj* widget = pdf_resolve_indirect_chain(ctx, ref);
                if (pdf_is_dict(ctx, widget) && pdf_name_eq(ctx, entry(ctx, widget, PDF_NAME(Subtype)), PDF_NAME(Widget)) &&
                    pdf_is_dict(ctx, entry(ctx, widget, PDF_NAME(V))) && inheritsSigType(ctx, ref))
                    out.push_back(ref);
            }
        });
    }
}

}  // namespace

std::vector<pdf_obj*> VTQSignatureFields(fz_context* ctx, pdf_document* doc)
{
    std::vector<pdf_obj*> out;
    vtq::guarded(ctx, [&] {
        std::set<int> seen;
        pdf_obj* form = entry(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(AcroForm));
        collectSignatures(ctx, entry(ctx, form, PDF_NAME(Fields)), 0, seen, out);
        // Without an interactive form there is no signature field. The page walk parses every
        // annotation of every page, which the document keeps: on a manual full of links that is
        // megabytes for nothing.
        if (pdf_is_dict(ctx, form))
            collectPageSignatures(ctx, doc, seen, out);
    });
    return out;
}

std::vector<VTQEntryEdit> VTQSignatureValueEdits(fz_context* ctx, pdf_document* doc)
{
    std::vector<VTQEntryEdit> edits;
    if (!ctx || !doc)
        return edits;
    const bool read = vtq::guarded(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
        if (!pdf_is_indirect(ctx, root) || !pdf_is_dict(ctx, form))
            return;
        // A value with a byte range signs the file's bytes; a picture put in the field does not.
        for (pdf_obj* field : VTQSignatureFields(ctx, doc))
            if (pdf_is_indirect(ctx, field) && pdf_is_array(ctx, pdf_dict_getp(ctx, field, "V/ByteRange")))
                edits.push_back({pdf_to_num(ctx, field), {PDF_NAME(V)}, true, 0, {}});
        if (edits.empty())
            return;
        const int catalog = pdf_to_num(ctx, root);
        if (pdf_dict_get(ctx, root, PDF_NAME(Perms)))
            edits.push_back({catalog, {PDF_NAME(Perms)}, true, 0, {}});
        // The fields are still there, so "signatures exist" stays; nothing is appended to any more.
        pdf_obj* flags = pdf_dict_get(ctx, form, PDF_NAME(SigFlags));
        const int64_t value = pdf_to_int64(ctx, flags);
        if (value & kAppendOnly) {
            VTQEntryEdit edit = pdf_is_indirect(ctx, pdf_dict_get(ctx, root, PDF_NAME(AcroForm)))
                                    ? VTQEntryEdit{pdf_to_num(ctx, pdf_dict_get(ctx, root, PDF_NAME(AcroForm))),
                                                   {PDF_NAME(SigFlags)}, true, 0, {}}
                                    : VTQEntryEdit{catalog, {PDF_NAME(AcroForm), PDF_NAME(SigFlags)}, true, 0, {}};
            edit.remove = (value & ~kAppendOnly) == 0;
            edit.value = value & ~kAppendOnly;
            edits.push_back(edit);
        }
    });
    if (!read)
        edits.clear();  // a damaged form is written as it is
    return edits;
}

bool VTQApplyEntryEdits(fz_context* ctx, pdf_document* doc, const std::vector<VTQEntryEdit>& edits)
{
    return vtq::guarded(ctx, [&] {
        for (const VTQEntryEdit& edit : edits) {
            if (edit.path.empty() || !edit.dropped.empty())
                continue;
            pdf_obj* dict = pdf_load_object(ctx, doc, edit.num);
            pdf_obj* holder = dict;
            for (size_t i = 0; i + 1 < edit.path.size() && holder; ++i)
                holder = pdf_dict_get(ctx, holder, edit.path[i]);
            if (pdf_is_dict(ctx, holder)) {
                if (edit.remove)
                    pdf_dict_del(ctx, holder, edit.path.back());
                else
                    pdf_dict_put_int(ctx, holder, edit.path.back(), edit.value);
            }
            pdf_drop_obj(ctx, dict);
        }
    });
}
