/*
 * Places a form XObject on a page by writing a small content stream and hooking it into the page's
 * Contents, and can take such drawing calls out again. The GenerateNewContent pair creates the
 * stream object, registers the form and an optional graphics state in the page's resources, stores
 * the operators under the resulting names and then adds the stream to the page. Registration has
 * to precede the text because the text refers to those names. Separate helpers give the page's
 * visible box and test an index against a page range string.
 */
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/document/VTQGuarded.h"

#include "core/appearance/XObjectContext.h"
#include "core/content/VTQContentTokenizer.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using vtq::guarded;

// A box of the page, looked up the page tree; empty when absent, not an array, or the tree loops.
fz_rect getBox(fz_context* ctx, pdf_obj* page, pdf_obj* key)
{
    std::vector<pdf_obj*> visited;
    for (pdf_obj* node = page; node && visited.size() < 64; node = pdf_dict_get(ctx, node, PDF_NAME(Parent))) {
        pdf_obj* resolved = pdf_resolve_indirect(ctx, node);
        // Resolved objects are compared because each reference to the same node may be a separate
        // object. The list also limits the climb to 64 levels.
        for (pdf_obj* seen : visited)
            if (seen == resolved)
                return fz_empty_rect;
        visited.push_back(resolved);
        // The nearest node that has the key decides, even if its value is unusable; the search
        // does not go on to a higher one.
        pdf_obj* value = pdf_dict_get(ctx, node, key);
        if (value)
            return pdf_is_array(ctx, value) ? pdf_to_rect(ctx, value) : fz_empty_rect;
    }
    return fz_empty_rect;
}

std::string fixed(const fz_matrix& m)
{
    std::string line;
    // The order a to f is the operand order of the cm operator.
    for (float v : {m.a, m.b, m.c, m.d, m.e, m.f})
        line += (line.empty() ? "" : " ") + vtq::fixedText(v, 6);
    return line;
}

pdf_obj* ensureDict(fz_context* ctx, pdf_obj* parent, const char* key)
{
    pdf_obj* dict = pdf_dict_gets(ctx, parent, key);
    // A missing entry or one of another type is replaced by an empty dictionary held by the
    // parent. This can throw, so callers run it inside guarded.
    if (!pdf_is_dict(ctx, dict))
        dict = pdf_dict_puts_dict(ctx, parent, key, 4);
    return dict;
}

void storeText(fz_context* ctx, pdf_obj* stream, const std::string& text)
{
    // Volatile because the pointer is set inside the guarded block and read after it, where an
    // error may have jumped out.
    fz_buffer* volatile buffer = nullptr;
    guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)text.data(), text.size());
        // The new bytes are stored unfiltered, so entries describing an earlier encoding must not
        // stay with them.
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
        pdf_update_stream(ctx, pdf_get_bound_document(ctx, stream), stream, buffer, 0);
    });
    fz_drop_buffer(ctx, buffer);
}

void removeFromStream(fz_context* ctx, pdf_obj* stream, const std::string& name)
{
    if (!pdf_is_stream(ctx, stream))
        return;
    fz_buffer* volatile data = nullptr;
    fz_try(ctx) {
        data = pdf_load_stream(ctx, stream);
    }
    fz_catch(ctx) {
        // A stream that cannot be loaded is left as it was.
        return;
    }
    unsigned char* bytes = nullptr;
    size_t length = fz_buffer_storage(ctx, data, &bytes);
    // The view points into the loaded buffer, which must therefore outlive the call to removeDo.
    std::string_view text((const char*)bytes, length);
    std::string result = VTQContentTokenizer::removeDo(text, name);
    // Cutting out a call shortens the text, so an equal size means nothing was found and the
    // stream is not rewritten.
    if (result.size() != text.size()) {
        fz_buffer* volatile updated = nullptr;
        fz_try(ctx) {
            updated = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)result.data(), result.size());
            pdf_dict_del(ctx, stream, PDF_NAME(Filter));
            pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
            pdf_update_stream(ctx, pdf_get_bound_document(ctx, stream), stream, updated, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, updated);
        }
        fz_catch(ctx) {
        }
    }
    fz_drop_buffer(ctx, data);
}

}  // namespace

void VTQPDFContentEngineFX::RemoveFromPageContent(pdf_obj* page, const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || name.empty())
        return;
    // Contents may be one stream or an array of them. Only the streams' data is edited: the array
    // keeps its entries, and the form stays in the page's resources.
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (pdf_is_stream(ctx, contents)) {
        removeFromStream(ctx, contents, name);
    } else if (pdf_is_array(ctx, contents)) {
        for (int i = pdf_array_len(ctx, contents) - 1; i >= 0; --i)
            removeFromStream(ctx, pdf_array_get(ctx, contents, i), name);
    }
}

fz_rect VTQPDFContentEngineFX::GetPageBounds(pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page)
        return fz_make_rect(0, 0, 612, 792);
    fz_rect media = getBox(ctx, page, PDF_NAME(MediaBox));
    // A media box that is missing or has no area falls back to 612 by 792 points, US Letter.
    if (!(media.x1 > media.x0 && media.y1 > media.y0))
        media = fz_make_rect(0, 0, 612, 792);
    fz_rect crop = getBox(ctx, page, PDF_NAME(CropBox));
    // The crop box counts only within the media box: a crop of -10 -10 300 300 on a Letter page
    // gives 0 0 300 300. Page rotation is not applied.
    if (crop.x1 > crop.x0 && crop.y1 > crop.y0)
        return fz_intersect_rect(crop, media);
    return media;
}

// Numbers in the string are compared with index as written, without shifting by one. Since range
// ends are limited to 0 to count - 1, both must count from 0. For example, "2-4,8" with a count of
// 10 accepts 2, 3, 4 and 8.
int VTQPDFContentEngineFX::NumberInString(int index, int count, const char* range)
{
    if (!range)
        return 0;
    std::string text = range;
    size_t pos = 0;
    for (;;) {
        size_t comma = text.find(',', pos);
        std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t dash = item.find('-');
        if (dash != std::string::npos) {
            int start = dash == 0 ? count : std::atoi(item.c_str());
            // An open end stands for count, so "3-" with a count of 10 covers 3 to 9 after
            // clamping.
            int end = dash + 1 < item.size() ? std::atoi(item.c_str() + dash + 1) : count;
            // Ordering the ends lets a range be written backwards: "7-3" means the same as "3-7".
            int lo = std::min(start, end);
            int hi = std::max(start, end);
            auto clamp = [&](int v) { return v <= 0 ? 0 : (v > count - 1 ? count - 1 : v); };
            lo = clamp(lo);
            hi = clamp(hi);
            if (lo <= index && index <= hi)
                return 1;
        } else if (index <= count && index == std::atoi(item.c_str())) {
            return 1;
        }
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return 0;
}

void VTQPDFContentEngineFX::CopyResource(pdf_document* doc, const char* kind, pdf_obj* into, pdf_obj* from)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !into || !from)
        return;
    guarded(ctx, [&] {
        pdf_obj* target = ensureDict(ctx, into, kind);
        pdf_obj* source = pdf_dict_gets(ctx, from, kind);
        int n = pdf_dict_len(ctx, source);
        // Only indirect values are taken, so both dictionaries then refer to the same object and
        // nothing is duplicated. Direct values are passed over.
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, source, i);
            pdf_obj* value = pdf_dict_get_val(ctx, source, i);
            // The page's own entry wins over the inherited one of the same name.
            if (pdf_is_indirect(ctx, value) && !pdf_dict_get(ctx, target, key))
                pdf_dict_put(ctx, target, key, value);
        }
    });
}

void VTQPDFContentEngineFX::CopyParentsResources(pdf_document* doc, pdf_obj* resources, pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !resources || !page)
        return;
    // Looks at the immediate parent only, not further up the tree.
    pdf_obj* parentResources = pdf_dict_getp(ctx, page, "Parent/Resources");
    if (!pdf_is_dict(ctx, parentResources))
        return;
    for (const char* kind : {"ExtGState", "Font", "XObject"})
        CopyResource(doc, kind, resources, parentResources);
}

namespace {

// The page's own resources, made when missing, and the names of the form and graphics state.
bool enterResources(fz_context* ctx, pdf_obj* page, pdf_obj* form, pdf_obj* graphicsState, bool copyParents,
                    std::string& formName, std::string& stateName)
{
    pdf_document* doc = pdf_get_bound_document(ctx, page);
    pdf_obj* volatile resources = nullptr;
    // Giving the page its own Resources hides whatever it inherited, because a PDF reader does not
    // merge the two. This is why the parent's entries may have to be copied next.
    if (!doc || !guarded(ctx, [&] { resources = ensureDict(ctx, page, "Resources"); }))
        return false;
    if (copyParents)
        VTQPDFContentEngineFX::CopyParentsResources(doc, resources, page);
    pdf_obj* volatile xobjects = nullptr;
    pdf_obj* volatile states = nullptr;
    if (!guarded(ctx, [&] {
            xobjects = ensureDict(ctx, resources, "XObject");
            if (graphicsState)
                states = ensureDict(ctx, resources, "ExtGState");
        }))
        return false;
    formName = RealizeResource(doc, form, xobjects, "FM");
    if (graphicsState)
        stateName = RealizeResource(doc, graphicsState, states, "GS");
    // Only the form's name is essential; without a state name the callers leave out the gs
    // operator.
    return !formName.empty();
}

}  // namespace

void VTQPDFContentEngineFX::GenerateContentStream(pdf_obj* stream, pdf_obj* form, const fz_matrix& matrix,
                                                  pdf_obj* graphicsState, pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    std::string formName, stateName;
    if (!ctx || !stream || !form || !page || !enterResources(ctx, page, form, graphicsState, true, formName, stateName))
        return;
    // The q and Q pair confines the matrix and graphics state to this form, so content painted
    // later is unaffected.
    std::string text = "q\n" + fixed(matrix) + " cm\n";
    if (!stateName.empty())
        text += "/" + stateName + " gs\n";
    text += "/" + formName + " Do\nQ\n";
    storeText(ctx, stream, text);
}

void VTQPDFContentEngineFX::GenerateContentStreamForFullScreen(pdf_obj* stream, pdf_obj* form,
                                                               const std::vector<fz_matrix>& matrices,
                                                               pdf_obj* graphicsState, pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    std::string formName, stateName;
    if (!ctx || !stream || !form || !page || !enterResources(ctx, page, form, graphicsState, false, formName, stateName))
        return;
    std::string piece;
    // The gs operator belongs in the repeated piece because each Q discards the state it set.
    if (!stateName.empty())
        piece += "/" + stateName + " gs\n";
    piece += "/" + formName + " Do\n";
    std::string text;
    // Each matrix gets its own q and Q, so the placements do not accumulate. Three matrices give
    // three blocks that draw the same form resource; an empty list stores an empty stream.
    for (const fz_matrix& m : matrices)
        text += "q\n" + fixed(m) + " cm\n" + piece + "Q\n";
    storeText(ctx, stream, text);
}

// Here front means the front of the Contents array. Streams are painted in order, so a stream
// added with front set lies beneath the existing content, and one added without it lies on top.
void VTQPDFContentEngineFX::AddContentToPage(pdf_obj* stream, pdf_obj* page, bool front)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = ctx ? pdf_get_bound_document(ctx, page) : nullptr;
    if (!doc || !stream)
        return;
    guarded(ctx, [&] {
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        if (pdf_is_stream(ctx, contents)) {
            // A single stream has to be wrapped in an array before a second can join it. The
            // array's reference is handed to the page by the put that drops it.
            pdf_obj* array = pdf_add_new_array(ctx, doc, 2);
            pdf_array_push(ctx, array, contents);
            if (front)
                pdf_array_insert(ctx, array, stream, 0);
            else
                pdf_array_push(ctx, array, stream);
            pdf_dict_put_drop(ctx, page, PDF_NAME(Contents), array);
        } else if (pdf_is_array(ctx, contents)) {
            if (front)
                pdf_array_insert(ctx, contents, stream, 0);
            else
                pdf_array_push(ctx, contents, stream);
        } else {
            pdf_dict_put(ctx, page, PDF_NAME(Contents), stream);
        }
    });
}

void VTQPDFContentEngineFX::GenerateNewContent(pdf_obj* form, const fz_matrix& matrix, pdf_obj* graphicsState,
                                               pdf_obj* page, bool front)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = ctx ? pdf_get_bound_document(ctx, page) : nullptr;
    pdf_obj* volatile stream = nullptr;
    // The object starts as a plain dictionary and becomes a stream when its text is stored.
    if (!doc || !guarded(ctx, [&] { stream = pdf_add_new_dict(ctx, doc, 1); }))
        return;
    GenerateContentStream(stream, form, matrix, graphicsState, page);
    AddContentToPage(stream, page, front);
    // Releases this function's own reference; the page's Contents holds another once the stream
    // has been added.
    pdf_drop_obj(ctx, stream);
}

void VTQPDFContentEngineFX::GenerateNewContentForFullScreen(pdf_obj* form, const std::vector<fz_matrix>& matrices,
                                                            pdf_obj* graphicsState, pdf_obj* page, bool front)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = ctx ? pdf_get_bound_document(ctx, page) : nullptr;
    pdf_obj* volatile stream = nullptr;
    // As in GenerateNewContent, the object must exist in the document before text can be stored in
    // it or the page can refer to it.
    if (!doc || !guarded(ctx, [&] { stream = pdf_add_new_dict(ctx, doc, 1); }))
        return;
    GenerateContentStreamForFullScreen(stream, form, matrices, graphicsState, page);
    AddContentToPage(stream, page, front);
    pdf_drop_obj(ctx, stream);
}
