/*
 * Wraps one annotation dictionary and reads or writes its rotation, named strings, vertices,
 * source rectangle, line ends and pop-up. The constructor takes a reference to the dictionary; the
 * methods then check the engine context and that dictionary before touching anything. MuPDF
 * reports errors by a long jump, so its calls run inside vtq::guarded, whose result tells whether
 * the body completed. Values leave those bodies through volatile locals, which keep their contents
 * across such a jump. LoadPopup builds a second object of the same class on the pop-up's
 * dictionary.
 */
#include "core/annots/VTQPDFAnnotation.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <limits>

namespace {

// More vertices than any turned rectangle or drawn shape needs; a hostile array stays bounded.
constexpr int kMaxVertices = 1 << 16;

// Converts a PDF number to int by truncation, since casting an out-of-range or non-finite double
// is undefined. For example 90.7 gives 90, 1e12 gives the largest int, and a NaN gives 0.
int clampedInt(fz_context* ctx, pdf_obj* value)
{
    const double v = pdf_to_real(ctx, value);
    if (!std::isfinite(v))
        return 0;
    if (v >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Keeps NaN and infinity from the file out of coordinates, where they would spread through later
// arithmetic.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

VTQPDFAnnotation::VTQPDFAnnotation(VTQPDFDocument* document, VTQPDFPage* page, pdf_obj* dict)
    : m_document(document), m_page(page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return;
    volatile VTQ_ANNOTATION_TYPE type = VTQ_ANNOTATION_UNKNOWN;
    // The subtype is read before the dictionary is kept, so a failure here leaves no reference
    // behind and the object without this dictionary.
    if (!vtq::guarded(ctx, [&] {
            type = VTQAnnotationTypeFromName(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype))));
        }))
        return;
    // Takes this object's own reference; the caller keeps responsibility for the one it passed in.
    m_dict = pdf_keep_obj(ctx, dict);
    m_type = type;
}

int VTQPDFAnnotation::GetRotation() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int degrees = 0;
    // Returns the stored angle without bringing it into 0 to 359, so -90 comes back as -90.
    // GetAnnotationRotation gives the normalised value.
    vtq::guarded(ctx, [&] { degrees = clampedInt(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Rotate))); });
    return degrees;
}

int VTQPDFAnnotation::SetRotation(int degrees)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    return vtq::guarded(ctx, [&] { pdf_dict_put_int(ctx, m_dict, PDF_NAME(Rotate), degrees); }) ? 1 : 0;
}

// Accepts an entry stored as a name or as a string. The output is cleared first, so when 0 is
// returned after the argument checks the string is empty.
int VTQPDFAnnotation::GetAnnotDictName(const char* key, std::string* value) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !key || !value)
        return 0;
    value->clear();
    volatile int found = 0;
    // Copied into the string after the error scope: an allocation failure there throws.
    const char* volatile text = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_name(ctx, entry))
            text = pdf_to_name(ctx, entry);
        else if (pdf_is_string(ctx, entry))
            text = pdf_to_text_string(ctx, entry);
        found = text != nullptr;
    });
    if (found)
        value->assign(text);
    return found;
}

// Writes a text string, not a name, whatever kind of object the key held before.
int VTQPDFAnnotation::SetAnnotDictName(const char* key, const char* value)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !key || !value)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* name = pdf_new_name(ctx, key);
        // The key object is created here and has to be dropped on success and on failure. The
        // rethrow passes the error on to the guarded scope, which then makes the method return 0.
        fz_try(ctx) {
            pdf_dict_put_text_string(ctx, m_dict, name, value);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, name);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }) ? 1 : 0;
}

std::vector<_VTQ_POINT> VTQPDFAnnotation::GetVertices() const
{
    std::vector<_VTQ_POINT> points;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return points;
    volatile int count = 0;
    vtq::guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Vertices))); });
    // An odd count cannot form x, y pairs and is refused as a whole: 8 numbers give 4 points, 7
    // give none.
    if (count <= 0 || count % 2 != 0 || count / 2 > kMaxVertices)
        return points;
    // Sized outside the guarded body, because an error jump must not cross a running vector
    // allocation.
    points.resize(static_cast<size_t>(count) / 2);
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* array = pdf_dict_get(ctx, m_dict, PDF_NAME(Vertices));
            for (int i = 0; i + 1 < count; i += 2) {
                points[i / 2].x = finite(pdf_array_get_real(ctx, array, i));
                points[i / 2].y = finite(pdf_array_get_real(ctx, array, i + 1));
            }
        }))
        points.clear();
    // After a failed read the list is empty, not half filled.
    return points;
}

int VTQPDFAnnotation::SetVertices(const std::vector<_VTQ_POINT>& points)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || points.size() > static_cast<size_t>(kMaxVertices))
        return 0;
    // Pointer and count are taken up front, so the guarded body touches only plain data. Each
    // point becomes two numbers, so 4 points write an array of 8.
    const _VTQ_POINT* data = points.data();
    const int count = static_cast<int>(points.size());
    return vtq::guarded(ctx, [&] {
        pdf_obj* array = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Vertices), count * 2);
        for (int i = 0; i < count; ++i) {
            pdf_array_push_real(ctx, array, data[i].x);
            pdf_array_push_real(ctx, array, data[i].y);
        }
    }) ? 1 : 0;
}

int VTQPDFAnnotation::GetSourceRect(_VTQ_RECT* rect) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !rect)
        return 0;
    *rect = {};
    volatile int found = 0;
    vtq::guarded(ctx, [&] {
        // The rectangle is stored as left, bottom, right, top and is returned in that order
        // without sorting. An array of another length counts as absent and leaves the rectangle
        // zeroed.
        pdf_obj* array = pdf_dict_gets(ctx, m_dict, "SRect");
        if (pdf_array_len(ctx, array) != 4)
            return;
        rect->left = finite(pdf_array_get_real(ctx, array, 0));
        rect->bottom = finite(pdf_array_get_real(ctx, array, 1));
        rect->right = finite(pdf_array_get_real(ctx, array, 2));
        rect->top = finite(pdf_array_get_real(ctx, array, 3));
        found = 1;
    });
    return found;
}

int VTQPDFAnnotation::SetSourceRect(_VTQ_RECT rect)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* key = pdf_new_name(ctx, "SRect");
        fz_try(ctx) {
            pdf_obj* array = pdf_dict_put_array(ctx, m_dict, key, 4);
            // Corners are sorted before writing, so the lower left comes first: left 30 and right
            // 10 are stored as 10 and 30.
            pdf_array_push_real(ctx, array, std::min(rect.left, rect.right));
            pdf_array_push_real(ctx, array, std::min(rect.bottom, rect.top));
            pdf_array_push_real(ctx, array, std::max(rect.left, rect.right));
            pdf_array_push_real(ctx, array, std::max(rect.bottom, rect.top));
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, key);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }) ? 1 : 0;
}

int VTQPDFAnnotation::GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !start || !end)
        return 0;
    *start = {};
    *end = {};
    volatile int found = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* line = pdf_dict_get(ctx, m_dict, PDF_NAME(L));
        // A line needs exactly x1, y1, x2, y2; otherwise both points stay at zero and 0 is
        // returned.
        if (pdf_array_len(ctx, line) != 4)
            return;
        start->x = finite(pdf_array_get_real(ctx, line, 0));
        start->y = finite(pdf_array_get_real(ctx, line, 1));
        end->x = finite(pdf_array_get_real(ctx, line, 2));
        end->y = finite(pdf_array_get_real(ctx, line, 3));
        found = 1;
    });
    return found;
}

// Does nothing once a pop-up is loaded, so repeated calls neither replace nor leak it.
void VTQPDFAnnotation::LoadPopup()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || m_popup)
        return;
    pdf_obj* volatile popup = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_get(ctx, m_dict, PDF_NAME(Popup));
        // A pop-up pointing at itself would make the annotation its own pop-up.
        if (pdf_is_dict(ctx, entry) && pdf_to_num(ctx, entry) != pdf_to_num(ctx, m_dict))
            popup = entry;
    });
    if (!popup)
        return;
    // The entry is only borrowed from the parent dictionary; the new object takes its own
    // reference in the constructor.
    auto* loaded = new VTQPDFAnnotation(m_document, m_page, popup);
    if (loaded->IsValid())
        m_popup = loaded;
    else
        delete loaded;
}

// Reads the open flag of this very dictionary and does not follow m_popup, so it has to be asked
// of the pop-up annotation itself.
int VTQPDFAnnotation::GetPopupOpen() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int open = 0;
    vtq::guarded(ctx, [&] { open = pdf_dict_get_bool(ctx, m_dict, PDF_NAME(Open)) ? 1 : 0; });
    return open;
}
