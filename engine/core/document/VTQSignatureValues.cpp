#include "core/document/VTQSignatureValues.h"

#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <set>

namespace {

constexpr int kFieldTreeDepth = 64;
constexpr int64_t kAppendOnly = 2;

// Whether the field `node` is a signature field: its own type, or the one it inherits.
bool isSignatureField(fz_context* ctx, pdf_obj* node)
{
    return pdf_name_eq(ctx, pdf_dict_get_inheritable(ctx, node, PDF_NAME(FT)), PDF_NAME(Sig));
}

// The signature fields (indirect, each once) whose value is a signature of the file's bytes (it
// has a byte range; a picture put in the field is no such value): those of the field tree, then
// the signed widgets a page lists but the tree does not reach.
std::vector<int> signedFields(fz_context* ctx, pdf_document* doc, pdf_obj* form)
{
    std::vector<int> out;
    std::set<int> seen;
    auto visit = [&](pdf_obj* ref) {
        if (!pdf_is_indirect(ctx, ref) || !seen.insert(pdf_to_num(ctx, ref)).second)
            return false;
        if (pdf_is_array(ctx, pdf_dict_getp(ctx, ref, "V/ByteRange")) && isSignatureField(ctx, ref))
            out.push_back(pdf_to_num(ctx, ref));
        return true;
    };
    std::vector<std::pair<pdf_obj*, int>> stack;
    pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
    for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i)
        stack.push_back({pdf_array_get(ctx, fields, i), 0});
    while (!stack.empty()) {
        auto [ref, depth] = stack.back();
        stack.pop_back();
        if (depth > kFieldTreeDepth || !visit(ref))
            continue;
        pdf_obj* kids = pdf_dict_get(ctx, ref, PDF_NAME(Kids));
        for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i)
            stack.push_back({pdf_array_get(ctx, kids, i), depth + 1});
    }
    const int pages = pdf_count_pages(ctx, doc);
    for (int index = 0; index < pages; ++index) {
        // A page that cannot be read lists nothing; the others still do.
        vtq::guarded(ctx, [&] {
            pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, index), PDF_NAME(Annots));
            for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
                pdf_obj* ref = pdf_array_get(ctx, annots, i);
                if (pdf_name_eq(ctx, pdf_dict_get(ctx, ref, PDF_NAME(Subtype)), PDF_NAME(Widget)))
                    visit(ref);
            }
        });
    }
    return out;
}

}  // namespace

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
        for (int num : signedFields(ctx, doc, form))
            edits.push_back({num, {PDF_NAME(V)}, true, 0});
        if (edits.empty())
            return;
        const int catalog = pdf_to_num(ctx, root);
        if (pdf_dict_get(ctx, root, PDF_NAME(Perms)))
            edits.push_back({catalog, {PDF_NAME(Perms)}, true, 0});
        // The fields are still there, so "signatures exist" stays; nothing is appended to any more.
        pdf_obj* flags = pdf_dict_get(ctx, form, PDF_NAME(SigFlags));
        const int64_t value = pdf_to_int64(ctx, flags);
        if (value & kAppendOnly) {
            VTQEntryEdit edit = pdf_is_indirect(ctx, pdf_dict_get(ctx, root, PDF_NAME(AcroForm)))
                                    ? VTQEntryEdit{pdf_to_num(ctx, pdf_dict_get(ctx, root, PDF_NAME(AcroForm))),
                                                   {PDF_NAME(SigFlags)}, true, 0}
                                    : VTQEntryEdit{catalog, {PDF_NAME(AcroForm), PDF_NAME(SigFlags)}, true, 0};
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
            if (edit.path.empty())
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
