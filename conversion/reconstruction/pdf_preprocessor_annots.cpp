// Annotations of a PDF page as marks and links: highlights become fills, underlines, strike-outs
// and squiggles become strokes, link annotations become links to a URI or a page; annotations
// without quadrilaterals are listed so that their appearance becomes a picture.

#include "conversion/reconstruction/pdf_preprocessor_impl.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>
#include <unordered_map>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/pdf_utils.h"
#include "core/annots/VTQAnnotationContent.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"

namespace nimbra::reconstruction {

using base::Color;
using base::Rect;
using base::ShapeType;

namespace {

// What to_shape draws for an annotation subtype, paired with the dictionary key its colour is read
// from. The key points at a string literal, so copies of the struct need no ownership.
struct ShapeInfo {
    ShapeType type;
    const char* colour_key;
};

// Keyed by the exact, case-sensitive subtype name. A new kind here also needs a branch in
// to_shape, which ignores kinds it has no case for.
const std::unordered_map<std::string, ShapeInfo> shape_info_table = {
    {"Line", {base::kLineOrSquare, "C"}},  {"Square", {base::kLineOrSquare, "C"}},
    {"Underline", {base::kUnderline, "C"}}, {"StrikeOut", {base::kStrikeout, "C"}},
    {"Highlight", {base::kHighlight, "C"}}, {"Squiggly", {base::kSquiggly, "C"}},
    {"Link", {base::kLink, "IC"}},
};
// For subtypes outside the table: to_shape makes nothing of this kind, so such an annotation can
// only end up in the index list.
constexpr ShapeInfo kOtherShape{base::kOtherPath, "C"};

// A missing element or one that is not a number reads as 0, so callers may ask for an index past
// the end of a short array.
float number_at(fz_context* ctx, pdf_obj* array, int i)
{
    pdf_obj* item = pdf_array_get(ctx, array, i);
    return pdf_is_number(ctx, item) ? pdf_to_real(ctx, item) : 0.0f;
}

// Scales a 0 to 1 component to 0 to 255 and truncates: 0.5 gives 127.5, stored as 127. Zero and
// negative values give 0.
uint32_t channel(float value) { return value > 0 ? uint32_t(std::min(value * 255, 4294967295.0f)) : 0; }

// Starts from opaque black and overrides only what the dictionary holds: one number is a grey for
// all three channels, three are red, green and blue. An array of another length leaves black.
// Opacity comes separately from CA.
Color annotation_colour(fz_context* ctx, pdf_obj* annot, const char* key)
{
    Color colour{0, 0, 0, 255};
    pdf_obj* values = pdf_dict_gets(ctx, annot, key);
    if (pdf_is_array(ctx, values)) {
        const int n = pdf_array_len(ctx, values);
        if (n == 1) {
            colour.r = colour.g = colour.b = channel(number_at(ctx, values, 0));
        } else if (n == 3) {
            colour.r = channel(number_at(ctx, values, 0));
            colour.g = channel(number_at(ctx, values, 1));
            colour.b = channel(number_at(ctx, values, 2));
        }
    }
    pdf_obj* alpha = pdf_dict_gets(ctx, annot, "CA");
    if (pdf_is_number(ctx, alpha))
        colour.a = channel(pdf_to_real(ctx, alpha));
    return colour;
}

// A link to a place in the document; a destination that is no array (a named one) or whose page
// is none of the document's pages makes no link.
void compose_hyperlink_from_dest(fz_context* ctx, pdf_obj* dict, const char* key, std::vector<base::Hyperlink>& links,
                                 const Rect& rect, const Color& colour)
{
    pdf_obj* dest = pdf_dict_gets(ctx, dict, key);
    if (!pdf_is_array(ctx, dest))
        return;
    // The element is tested as a dictionary through its reference, yet the reference itself is
    // kept, because its object number is what finds the page.
    pdf_obj* target = pdf_array_get(ctx, dest, 0);
    int32_t page = 0, x = 0, y = 0;
    if (pdf_is_dict(ctx, target)) {
        page = base::PDFManager::get_page_number_from_obj_idx(uint32_t(pdf_to_num(ctx, target)));
        if (page < 0)
            return;
        // Elements 0 and 1 are the page and the fit name, so the position starts at 2. Both values
        // are truncated to whole units and stay in the destination's own coordinates, without the
        // flip that the link's rectangle has had.
        x = int32_t(number_at(ctx, dest, 2));
        y = int32_t(number_at(ctx, dest, 3));
    } else {
        // A target given as a number is taken directly as the page index, with the position left
        // at 0, 0.
        page = pdf_is_number(ctx, target) ? pdf_to_int(ctx, target) : 0;
    }
    base::Hyperlink link;
    link.rect = rect;
    link.kind = base::kLink;
    link.color = colour;
    link.dest_x = float(x);
    link.dest_y = float(y);
    link.dest_page = page;
    links.push_back(std::move(link));
    base::PDFManager::add_bookmark(page, x, y);
}

void to_shape(fz_context* ctx, pdf_obj* annot, const Rect& r, const Color& colour, ShapeType type,
              std::vector<base::Stroke>& strokes, std::vector<base::Fill>& fills, std::vector<base::Hyperlink>& links)
{
    switch (type) {
    case base::kUnderline:
    case base::kStrikeout:
    case base::kLineOrSquare:
    case base::kSquiggly: {
        // The thickness is the box's height, unless the box is at most 0.001 wide, when that tiny
        // width is used. A box from 10 to 110 across and 20 to 32 down gives 12.
        const float width = r.x1 - r.x0 <= 0.001f ? r.x1 - r.x0 : r.y1 - r.y0;
        strokes.push_back(base::Stroke{r, type, colour, width, {r.x0, r.y1}, {r.x1, r.y0}});
        break;
    }
    case base::kHighlight: fills.push_back(base::Fill{r, type, colour}); break;
    case base::kLink: {
        pdf_obj* action = pdf_dict_gets(ctx, annot, "A");
        // An action dictionary takes precedence: when its kind is neither URI nor GoTo, no link is
        // made, even if the annotation also has a Dest.
        if (pdf_is_dict(ctx, action)) {
            const std::string kind = pdf_to_name(ctx, pdf_dict_gets(ctx, action, "S"));
            if (kind == "URI") {
                base::Hyperlink link;
                link.rect = r;
                link.color = colour;
                pdf_obj* uri = pdf_dict_gets(ctx, action, "URI");
                // Copied by length rather than as a C string, so a zero byte does not cut the
                // address short. A URI entry that is no string still leaves a link with its
                // rectangle.
                if (pdf_is_string(ctx, uri))
                    link.uri.assign(pdf_to_str_buf(ctx, uri), pdf_to_str_len(ctx, uri));
                links.push_back(std::move(link));
            } else if (kind == "GoTo") {
                if (pdf_dict_gets(ctx, action, "D"))
                    compose_hyperlink_from_dest(ctx, action, "D", links, r, colour);
                else if (pdf_dict_gets(ctx, action, "Dest"))
                    compose_hyperlink_from_dest(ctx, action, "Dest", links, r, colour);
            }
        } else if (pdf_dict_gets(ctx, annot, "Dest")) {
            compose_hyperlink_from_dest(ctx, annot, "Dest", links, r, colour);
        }
        break;
    }
    default: break;
    }
}


// The content without its first text object: the first text-showing operator with its operands
// ("'" and "\"" keep their move to the next line). Empty when there is none.
std::string without_first_text_object(fz_context* ctx, const std::string& content)
{
    std::string result;
    // The stream reads the bytes of content in place, so content must outlive it.
    fz_stream* stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    pdf_lexbuf buffer;
    pdf_lexbuf_init(ctx, &buffer, PDF_LEXBUF_SMALL);
    fz_try(ctx)
    {
        // Offset just past the last operator read, which is where the operands of the next one
        // begin. In "BT /F1 12 Tf (Hi) Tj ET" it is 12 when Tj ends at 20, so the cut leaves "BT
        // /F1 12 Tf ET".
        int64_t operands = 0;
        std::vector<std::string> numbers;
        for (pdf_token token = pdf_lex(ctx, stream, &buffer); token != PDF_TOK_EOF;
             token = pdf_lex(ctx, stream, &buffer)) {
            if (token == PDF_TOK_INT || token == PDF_TOK_REAL) {
                numbers.emplace_back(buffer.scratch);
                continue;
            }
            if (token != PDF_TOK_KEYWORD)
                continue;
            const std::string op = buffer.scratch;
            const int64_t end = fz_tell(ctx, stream);
            if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
                // The ' operator also moves to the next line, and the double quote operator first
                // sets word and character spacing. Later text depends on that state, so equivalent
                // operators stand in: 1 0.5 (Hi) followed by the double quote becomes 1 Tw 0.5 Tc
                // T*.
                std::string replacement;
                if (op == "'")
                    replacement = " T*";
                else if (op == "\"" && numbers.size() >= 2)
                    replacement = " " + numbers[numbers.size() - 2] + " Tw " + numbers.back() + " Tc T*";
                result = content.substr(0, size_t(operands)) + replacement + content.substr(size_t(end));
                // Leaves only the token loop. A return from inside fz_try would skip the clean-up
                // and upset the library's error stack.
                break;
            }
            operands = end;
            // Operands belong to a single operator, so numbers gathered for this one must not
            // reach the next.
            numbers.clear();
        }
    }
    fz_always(ctx)
    {
        pdf_lexbuf_fin(ctx, &buffer);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        // A lexing error gives the same empty result as finding no text, which the caller takes as
        // leaving the appearance alone.
        result.clear();
    }
    return result;
}

// Takes the first text object out of a free-text annotation's normal appearance, in memory only.
void remove_first_free_text_object(fz_context* ctx, pdf_document* doc, pdf_obj* annot)
{
    // The normal appearance may also be a dictionary of states instead of a stream; that form is
    // left as it is.
    pdf_obj* appearance = pdf_dict_getp(ctx, annot, "AP/N");
    if (!pdf_is_stream(ctx, appearance))
        return;
    // Loaded before the try block: if this throws, nothing is held yet that would need dropping.
    fz_buffer* bytes = pdf_load_stream(ctx, appearance);
    fz_buffer* changed = nullptr;
    fz_try(ctx)
    {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, bytes, &data);
        const std::string content = without_first_text_object(ctx, std::string(reinterpret_cast<char*>(data), length));
        if (!content.empty()) {
            changed = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(content.data()),
                                                     content.size());
            // The bytes were decoded on loading and go back unencoded, which the final 0 tells the
            // library.
            pdf_update_stream(ctx, doc, appearance, changed, 0);
        }
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, changed);
        fz_drop_buffer(ctx, bytes);
    }
    fz_catch(ctx)
    {
        // Passed on to the try block in get_shapes_from_annots. As the free-text loop runs before
        // the marks are read, an error here means the page gets no marks from its annotations.
        fz_rethrow(ctx);
    }
}

}  // namespace

// Runs two passes over the annotation array: the first edits free-text appearances, the second
// collects marks and indices. The edit stays in the loaded document, so each further run on the
// same page would take out one more piece of text.
void PDFPreprocessor::impl::get_shapes_from_annots(std::vector<base::Stroke>& strokes, std::vector<base::Fill>& fills,
                                                   std::vector<base::Hyperlink>& links, std::vector<int>& annots) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page || !page->GetPageDict())
        return;
    float m[6];
    base::PDFManager::get_page_matrix(m);
    const float H = page_height;
    // Flips a rectangle with y upward into page coordinates. The two y values swap roles so that
    // y0 stays the smaller: with a height of 800, 700 to 720 becomes 80 to 100.
    const auto to_page = [H](const Rect& pdf) { return Rect{pdf.x0, H - pdf.y1, pdf.x1, H - pdf.y0}; };
    fz_try(ctx)
    {
        pdf_obj* list = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
        const int count = pdf_is_array(ctx, list) ? pdf_array_len(ctx, list) : 0;
        // Free-text appearances lose their first text object (the text reaches the page as
        // paragraphs of its own).
        for (int i = 0; i < count; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, list, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(FreeText)))
                remove_first_free_text_object(ctx, page->GetPDFDocument(), annot);
        }
        for (int i = 0; i < count; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, list, i);
            if (!pdf_is_dict(ctx, annot))
                continue;
            const std::string subtype = pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)));
            const auto found = shape_info_table.find(subtype);
            const ShapeInfo info = found != shape_info_table.end() ? found->second : kOtherShape;
            const Color colour = annotation_colour(ctx, annot, info.colour_key);
            pdf_obj* quads = pdf_dict_gets(ctx, annot, "QuadPoints");
            if (pdf_is_array(ctx, quads)) {
                const int n = pdf_array_len(ctx, quads);
                // Each quadrilateral is eight numbers, four x and y pairs, and makes a mark of its
                // own, so a highlight over three lines gives three fills. An incomplete tail is
                // dropped: 20 numbers give two boxes.
                for (int q = 0; q + 8 <= n; q += 8) {
                    // Starts inverted so that the first corner sets all four sides; the order in
                    // which the corners are listed does not matter.
                    Rect box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
                    for (int k = 0; k < 4; ++k) {
                        const float x = number_at(ctx, quads, q + 2 * k), y = number_at(ctx, quads, q + 2 * k + 1);
                        box = Rect{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
                    }
                    to_shape(ctx, annot, to_page(utils::PDFUtils::transform_rect(m, box)), colour, info.type, strokes,
                             fills, links);
                    // These two make no mark in to_shape, so they are listed despite having
                    // quadrilaterals.
                    if (subtype == "Ink" || subtype == "Widget")
                        annots.push_back(i);
                }
                continue;
            }
            Rect box;
            pdf_obj* rect = pdf_dict_get(ctx, annot, PDF_NAME(Rect));
            if (pdf_is_array(ctx, rect) && pdf_array_len(ctx, rect) == 4)
                box = Rect{number_at(ctx, rect, 0), number_at(ctx, rect, 1), number_at(ctx, rect, 2),
                           number_at(ctx, rect, 3)};
            // The index is the position in the annotation array, with skipped entries counted.
            // Links are listed too, but annot_rect refuses them.
            annots.push_back(i);
            if (subtype == "Link")
                to_shape(ctx, annot, to_page(box), colour, info.type, strokes, fills, links);
        }
    }
    fz_catch(ctx)
    {
        // A damaged /Annots ends the reading of marks; the page goes on with what was read.
    }
}

// Returns false, with box untouched, for a link or when the engine gives no rectangle. The result
// is not flipped: y0 holds the engine's bottom and y1 its top, unlike the rectangles of the marks
// above.
bool PDFPreprocessor::impl::annot_rect(int index, Rect& box) const
{
    if (!page || VTQAnnotationSubtype(page, index) == "Link")
        return false;
    _VTQ_RECT r;
    if (!VTQAnnotationRect(page, index, &r))
        return false;
    box = Rect{r.left, r.bottom, r.right, r.top};
    return true;
}

}  // namespace nimbra::reconstruction
