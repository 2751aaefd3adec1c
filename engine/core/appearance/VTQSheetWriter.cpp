/*
 * Builds a new PDF whose pages show pages of another one, placed by matrices, with ruled lines and
 * text labels on top. The request is checked first, then an output document and one shared font
 * are made, and a writer turns each sheet into a resource dictionary and a content stream
 * assembled as text. The writer's copier and its map of page forms serve the whole run, so a page
 * shown on several sheets is converted once. MuPDF reports errors by a non-local jump, so risky
 * calls run inside guarded, and locals set there and read afterwards are volatile. The finished
 * document is serialised to memory and copied out last.
 */
#include "core/appearance/VTQSheetWriter.h"

#include "core/appearance/VTQPDFCopyDictOrganizer.h"
#include "core/appearance/XObjectContext.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <cmath>
#include <map>
#include <memory>

namespace {

using vtq::guarded;
using vtq::numberText;

// The Hidden bit of an annotation's F entry, value 2.
constexpr int kHiddenFlag = 1 << 1;

// The cm operator multiplies into the current matrix instead of replacing it, so callers put this
// text between q and Q.
std::string matrixText(const fz_matrix& m)
{
    return numberText(m.a) + ' ' + numberText(m.b) + ' ' + numberText(m.c) + ' ' + numberText(m.d) + ' ' +
           numberText(m.e) + ' ' + numberText(m.f) + " cm\n";
}

// The re operator takes a corner, a width and a height, not two corners. W narrows the current
// clip to the rectangle and n ends the path unpainted; the clip lasts until the matching Q.
std::string rectText(const fz_rect& r)
{
    return numberText(r.x0) + ' ' + numberText(r.y0) + ' ' + numberText(r.x1 - r.x0) + ' ' +
           numberText(r.y1 - r.y0) + " re W n\n";
}

// A literal string of the bytes, with the characters that end or escape it escaped.
std::string literalText(const std::string& text)
{
    std::string literal = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            literal += '\\';
        // A line break becomes a space because the label is shown as a single line. The text
        // "a(b)" comes out as "(a\(b\))".
        if (c == '\r' || c == '\n')
            c = ' ';
        literal += c;
    }
    return literal + ')';
}

// The page's crop box (the media box where it has none) and its rotation as a matrix.
bool pageBox(fz_context* ctx, pdf_obj* page, fz_rect* crop, fz_matrix* rotation)
{
    volatile bool ok = false;
    guarded(ctx, [&] {
        // Boxes and rotation may be inherited from a parent node of the page tree, hence the
        // inheritable lookups. Rotate counts clockwise while fz_rotate turns anticlockwise, which
        // is why the angle is negated below.
        fz_rect box = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox)));
        if (fz_is_empty_rect(box))
            box = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
        *crop = box;
        *rotation = fz_rotate(-(float)pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate))));
        // Stays false when a MuPDF call fails or neither box has any area, and callers then must
        // not use the crop and rotation.
        ok = !fz_is_empty_rect(box);
    });
    return ok;
}

// From the page turned as shown to the sheet: moved to the origin, turned the extra quarters,
// then placed. The page's own space comes to the shown one through `rotation`.
fz_matrix shownToSheet(const fz_rect& crop, const fz_matrix& rotation, const VTQSheetPlacement& placement)
{
    // Rotation can move the box off the origin: with Rotate 90 a crop of 0 0 200 100 becomes 0
    // -200 100 0, and the translation below lifts it by 200.
    const fz_rect shown = fz_transform_rect(crop, rotation);
    fz_matrix m = fz_translate(-shown.x0, -shown.y0);
    // The outer steps bring negative turns into 0 to 3, since % keeps the sign in C++: -1 becomes
    // 3.
    const int turns = ((placement.quarterTurns % 4) + 4) % 4;
    if (turns) {
        const fz_matrix turn = fz_rotate(90.0f * float(turns));
        const fz_rect turned = fz_transform_rect(fz_make_rect(0, 0, shown.x1 - shown.x0, shown.y1 - shown.y0), turn);
        // Each turn swings the box off the origin again, so it is moved back before the placement
        // applies. A 100 by 200 box turned once spans x from -200 to 0 and is shifted right by
        // 200. In fz_concat the first matrix acts first.
        m = fz_concat(m, fz_concat(turn, fz_translate(-turned.x0, -turned.y0)));
    }
    return fz_concat(m, placement.matrix);
}

// The normal appearance of an annotation: the stream itself, or the one its state names.
pdf_obj* normalAppearance(fz_context* ctx, pdf_obj* annot)
{
    // The stream test comes first because MuPDF also counts a stream as a dictionary. The result
    // is borrowed from the annotation, and null when no stream matches its state.
    pdf_obj* normal = pdf_dict_getp(ctx, annot, "AP/N");
    if (pdf_is_stream(ctx, normal))
        return normal;
    if (pdf_is_dict(ctx, normal)) {
        pdf_obj* state = pdf_dict_get(ctx, normal, pdf_dict_get(ctx, annot, PDF_NAME(AS)));
        if (pdf_is_stream(ctx, state))
            return state;
    }
    return nullptr;
}

// Holds what all sheets of one output share. The documents and the font are borrowed; the
// references in pageForms belong to this object's user, who has to drop them when the sheets are
// done.
struct Writer {
    fz_context* ctx = nullptr;
    pdf_document* source = nullptr;
    pdf_document* out = nullptr;
    // One for the whole output: a font, picture or form the pages share is written once, however
    // many sheets show them.
    std::unique_ptr<VTQPDFCopyDictOrganizer> organizer;
    // The form of each source page shown so far (kept), for the sheets that show it again.
    std::map<int, pdf_obj*> pageForms;
    pdf_obj* font = nullptr;
    VTQSheetAnnotations annotations = VTQSheetAnnotations::All;

    // The page as a form of the output, made the first time it is shown; borrowed.
    pdf_obj* pageForm(int page)
    {
        if (const auto found = pageForms.find(page); found != pageForms.end())
            return found->second;
        FPDF_XOBJECT form = VTQFPDF_NewXObjectFromPage(*organizer, page, 0);
        // The map needs a reference of its own, taken before the wrapper is closed. A failed
        // conversion is not stored.
        pdf_obj* stream = form ? pdf_keep_obj(ctx, form->stream) : nullptr;
        VTQFPDF_CloseXObject(form);
        if (stream)
            pageForms[page] = stream;
        return stream;
    }

    // Draws the kept annotations of the page, in /Annots order, in the page's own space.
    bool addAnnotations(pdf_obj* page, pdf_obj* xobjects, int& counter, std::string& content)
    {
        // There is no guard in here, so the caller must run this inside guarded. Annotations that
        // cannot be drawn are skipped and do not fail the sheet.
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        const int count = pdf_array_len(ctx, annots);
        for (int index = 0; index < count; ++index) {
            pdf_obj* annot = pdf_array_get(ctx, annots, index);
            pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
            if (!pdf_is_dict(ctx, annot) || pdf_name_eq(ctx, subtype, PDF_NAME(Popup)) ||
                (pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & kHiddenFlag))
                continue;
            if (annotations == VTQSheetAnnotations::Stamps && !pdf_name_eq(ctx, subtype, PDF_NAME(Stamp)))
                continue;
            pdf_obj* appearance = normalAppearance(ctx, annot);
            const fz_rect rect = pdf_to_rect(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect)));
            if (!appearance || fz_is_empty_rect(rect))
                continue;
            const fz_rect bbox = pdf_to_rect(ctx, pdf_dict_get(ctx, appearance, PDF_NAME(BBox)));
            const fz_matrix own = pdf_dict_get_matrix(ctx, appearance, PDF_NAME(Matrix));
            const fz_rect box = fz_transform_rect(bbox, own);
            // The width and height are divisors in the scale below, so a flat box has to be ruled
            // out first.
            if (fz_is_empty_rect(box) || box.x1 - box.x0 <= 0 || box.y1 - box.y0 <= 0)
                continue;
            // The appearance box, as its matrix turns it, stretched over the annotation's rectangle.
            const fz_matrix fit = fz_concat(fz_translate(-box.x0, -box.y0),
                                            fz_concat(fz_scale((rect.x1 - rect.x0) / (box.x1 - box.x0),
                                                               (rect.y1 - rect.y0) / (box.y1 - box.y0)),
                                                      fz_translate(rect.x0, rect.y0)));
            // The fit matrix leaves out the appearance's own Matrix, because Do applies that
            // itself. A box 0 0 50 20 on a rectangle 100 100 200 140 is scaled by 2 both ways and
            // moved by 100 100, taking the corner 50 20 to 200 140.
            pdf_obj* copied = organizer->CopyObject(appearance);
            if (!copied)
                continue;
            // The counter is shared with the page forms, so names on a sheet run like P1, A2, A3,
            // P4 and do not collide.
            const std::string name = "A" + std::to_string(++counter);
            // This hands the copy's reference to the dictionary, so there is nothing to drop here.
            pdf_dict_puts_drop(ctx, xobjects, name.c_str(), copied);
            content += "q\n" + matrixText(fit) + "/" + name + " Do\nQ\n";
        }
        return true;
    }

    // Collects the whole content stream in a string and adds the page only if every step
    // succeeded, so a failing sheet adds no page to the output.
    bool addSheet(const VTQSheet& sheet)
    {
        // Written as negated comparisons so that a NaN size is refused too.
        if (!(sheet.width > 0) || !(sheet.height > 0))
            return false;
        pdf_obj* volatile resources = nullptr;
        pdf_obj* volatile xobjects = nullptr;
        if (!guarded(ctx, [&] {
                resources = pdf_new_dict(ctx, out, 2);
                // The inner dictionaries are borrowed from resources, so dropping resources is
                // enough to release them.
                xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 4);
                pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
                pdf_dict_puts(ctx, fonts, "F1", font);
            })) {
            pdf_drop_obj(ctx, resources);
            return false;
        }
        std::string content;
        int counter = 0;
        bool ok = true;
        for (const VTQSheetPlacement& placement : sheet.placements) {
            pdf_obj* volatile page = nullptr;
            if (!guarded(ctx, [&] { page = pdf_lookup_page_obj(ctx, source, placement.page); }) || !page) {
                ok = false;
                break;
            }
            fz_rect crop;
            fz_matrix rotation;
            if (!pageBox(ctx, page, &crop, &rotation))
                continue;  // a page without area shows nothing
            pdf_obj* form = pageForm(placement.page);
            if (!form) {
                ok = false;
                break;
            }
            const std::string name = "P" + std::to_string(++counter);
            // The form's own matrix turns the page; the annotations, in the page's space, are
            // turned here and clipped to the crop box as the page is.
            const fz_matrix toSheet = shownToSheet(crop, rotation, placement);
            // The outer q holds the clip, which is in sheet coordinates and so must be set before
            // any matrix. The page and its annotations each get an inner q, so neither matrix
            // affects the other.
            std::string drawn = "q\n";
            if (placement.clipped)
                drawn += rectText(placement.clip);
            drawn += "q\n" + matrixText(toSheet) + "/" + name + " Do\nQ\n";
            std::string marks;
            ok = guarded(ctx, [&] {
                // The dictionary takes its own reference to the form; the one in pageForms stays
                // for later sheets.
                pdf_dict_puts(ctx, xobjects, name.c_str(), form);
                if (annotations != VTQSheetAnnotations::None)
                    addAnnotations(page, xobjects, counter, marks);
            });
            if (!ok)
                break;
            // Annotations go from page space through the rotation to the shown page and then to
            // the sheet. The crop clip follows the matrix because its numbers are in page space.
            // Coming after the form, the marks lie on top of the page but still within the
            // placement's clip.
            if (!marks.empty())
                drawn += "q\n" + matrixText(fz_concat(rotation, toSheet)) + rectText(crop) + marks + "Q\n";
            content += drawn + "Q\n";
        }
        if (ok && !sheet.lines.empty()) {
            // Black strokes with butt caps. All placements have closed their q by now, so the
            // lines are in plain sheet coordinates and cover the pages.
            content += "q 0 G 0 J\n";
            for (const VTQSheetLine& line : sheet.lines)
                content += numberText(line.width) + " w " + numberText(line.from.x) + ' ' + numberText(line.from.y) +
                           " m " + numberText(line.to.x) + ' ' + numberText(line.to.y) + " l S\n";
            content += "Q\n";
        }
        if (ok && !sheet.labels.empty()) {
            // Black fill for the text. Td moves relative to the start of the current line, so each
            // label has its own BT and ET; in a shared block the origins would add up.
            content += "q 0 g\n";
            for (const VTQSheetLabel& label : sheet.labels)
                content += "BT /F1 " + numberText(label.size) + " Tf " + numberText(label.origin.x) + ' ' +
                           numberText(label.origin.y) + " Td " + literalText(label.text) + " Tj ET\n";
            content += "Q\n";
        }
        fz_buffer* volatile buffer = nullptr;
        if (ok)
            ok = guarded(ctx, [&] {
                buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
                // The new page object is not yet in the page tree; inserting it at -1 appends it,
                // which keeps the sheets in order. Our reference is dropped whether or not that
                // works, and the error is passed on to guarded.
                pdf_obj* added = pdf_add_page(ctx, out, fz_make_rect(0, 0, sheet.width, sheet.height), 0, resources, buffer);
                fz_try(ctx) pdf_insert_page(ctx, out, -1, added);
                fz_always(ctx) pdf_drop_obj(ctx, added);
                fz_catch(ctx) fz_rethrow(ctx);
            });
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, resources);
        return ok;
    }
};

}  // namespace

bool VTQShownPageSize(pdf_document* source, int page, float* width, float* height)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !source || page < 0)
        return false;
    pdf_obj* volatile object = nullptr;
    volatile int count = 0;
    // If counting fails the count stays 0, so the test below refuses every page number.
    guarded(ctx, [&] { count = pdf_count_pages(ctx, source); });
    if (page >= count || !guarded(ctx, [&] { object = pdf_lookup_page_obj(ctx, source, page); }) || !object)
        return false;
    fz_rect crop;
    fz_matrix rotation;
    if (!pageBox(ctx, object, &crop, &rotation))
        return false;
    // A crop of 612 by 792 with Rotate 90 is reported as 792 by 612. The outputs are written only
    // on success.
    const fz_rect shown = fz_transform_rect(crop, rotation);
    *width = shown.x1 - shown.x0;
    *height = shown.y1 - shown.y0;
    return true;
}

bool VTQWriteSheets(pdf_document* source, const std::vector<VTQSheet>& sheets, VTQSheetAnnotations annotations,
                    const std::string& creator, std::string& bytes)
{
    // Cleared first, so each early return leaves it empty as promised.
    bytes.clear();
    fz_context* ctx = vtq::ctx();
    if (!ctx || !source || sheets.empty())
        return false;
    volatile int count = 0;
    if (!guarded(ctx, [&] { count = pdf_count_pages(ctx, source); }))
        return false;
    // All page numbers are checked before any output exists, so a bad one costs no work.
    for (const VTQSheet& sheet : sheets)
        for (const VTQSheetPlacement& placement : sheet.placements)
            if (placement.page < 0 || placement.page >= count)
                return false;

    Writer writer;
    writer.ctx = ctx;
    writer.source = source;
    writer.annotations = annotations;
    pdf_document* volatile out = nullptr;
    pdf_obj* volatile font = nullptr;
    bool ok = guarded(ctx, [&] {
        out = pdf_create_document(ctx);
        pdf_obj* dict = pdf_new_dict(ctx, out, 4);
        // The inner try drops the local dictionary on success and failure alike. The font
        // reference from pdf_add_object outlives it and is dropped at the end.
        fz_try(ctx) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Type1));
            pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), "Helvetica");
            // With this encoding each byte of a label selects one glyph.
            pdf_dict_put(ctx, dict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
            font = pdf_add_object(ctx, out, dict);
        }
        fz_always(ctx) pdf_drop_obj(ctx, dict);
        fz_catch(ctx) fz_rethrow(ctx);
        if (!creator.empty()) {
            pdf_obj* info = pdf_add_new_dict(ctx, out, 1);
            pdf_dict_put_text_string(ctx, info, PDF_NAME(Creator), creator.c_str());
            pdf_dict_put_drop(ctx, pdf_trailer(ctx, out), PDF_NAME(Info), info);
        }
    });
    writer.out = out;
    writer.font = font;
    // The copier needs both documents, so it can only be made once the output has been created.
    if (ok)
        writer.organizer = std::make_unique<VTQPDFCopyDictOrganizer>(out, source);
    for (size_t index = 0; ok && index < sheets.size(); ++index)
        ok = writer.addSheet(sheets[index]);
    // The copier and the kept forms are released on failure as well, and before the output
    // document is dropped. Forms in use stay alive through the sheets' resources.
    writer.organizer.reset();
    for (const auto& [page, form] : writer.pageForms)
        pdf_drop_obj(ctx, form);
    writer.pageForms.clear();

    fz_buffer* volatile buffer = nullptr;
    fz_output* volatile output = nullptr;
    if (ok)
        ok = guarded(ctx, [&] {
            buffer = fz_new_buffer(ctx, 64 * 1024);
            output = fz_new_output_with_buffer(ctx, buffer);
            pdf_write_options options = pdf_default_write_options;
            options.do_compress = 1;
            // Leaves objects that nothing refers to out of the written file.
            options.do_garbage = 1;
            pdf_write_document(ctx, out, output, &options);
            // Closing flushes what is still pending, so the buffer must not be read before this.
            fz_close_output(ctx, output);
        });
    if (ok) {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &data);
        // The storage pointer belongs to the buffer, so the bytes are copied before the buffer is
        // dropped.
        bytes.assign((const char*)data, length);
    }
    // Reached on success and failure alike; whatever was not created is still null. The document
    // goes last because the font reference belongs to it.
    fz_drop_output(ctx, output);
    fz_drop_buffer(ctx, buffer);
    pdf_drop_obj(ctx, font);
    pdf_drop_document(ctx, out);
    return ok && !bytes.empty();
}
