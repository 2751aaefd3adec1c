/*
 * Builds the operators of an appearance as text and looks after the stream that holds them. A
 * writer gets the stream from lookupAppearance, collects operators in a VTQAPContent, enters the
 * graphics states they name in the stream's resources and passes the text to storeContent. The
 * public dictionary helpers fetch the context themselves and run their MuPDF calls through
 * guarded, so an error reaches the caller, if at all, as null, false or a default value. A table
 * kept per document tells which streams several annotations show, so that one can be changed
 * without the rest.
 */
#include "core/appearance/VTQAPStream.h"

#include "core/appearance/VTQGenerateAP.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

using vtq::guarded;

VTQAPContent& VTQAPContent::operator<<(double value)
{
    // The value is narrowed to float before it is formatted, so digits beyond float precision are
    // lost even when a double is passed.
    m_text += VTQFormatNumber(float(value));
    return *this;
}

VTQAPContent& VTQAPContent::operator<<(int value)
{
    m_text += std::to_string(value);
    return *this;
}

VTQAPContent& VTQAPContent::dash(const std::vector<float>& lengths)
{
    *this << "[ ";
    // An empty list gives "[ ] 0 d", which in PDF means a solid line; {3, 2} gives "[ 3 2 ] 0 d".
    for (float d : lengths)
        *this << d << " ";
    return *this << "] 0 d\n";
}

VTQAPContent& VTQAPContent::point(float x, float y)
{
    return *this << x << " " << y;
}

VTQAPContent& VTQAPContent::matrix(const fz_matrix& m)
{
    return *this << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.e << " " << m.f << " cm\n";
}

namespace {

void colorLine(VTQAPContent& out, const float* components, int count, bool fill, bool rounded)
{
    // The count alone picks the operator: {1, 0, 0} with count 3 gives "1 0 0 rg" as a fill and "1
    // 0 0 RG" as a stroke. With another count nothing is written, so the colour already in force
    // stays.
    const char* op = count == 1 ? (fill ? "g" : "G")
                     : count == 3 ? (fill ? "rg" : "RG")
                     : count == 4 ? (fill ? "k" : "K")
                                  : nullptr;
    if (!op || !components)
        return;
    for (int i = 0; i < count; ++i)
        out << (rounded ? vtq::ap::round6(components[i]) : double(components[i])) << " ";
    out << op << "\n";
}

}  // namespace

void GenerateColorApStream(VTQAPContent& out, const float* components, int count, const bool& fill)
{
    colorLine(out, components, count, fill, true);
}

void GenerateColorApStreamPlain(VTQAPContent& out, const float* components, int count, bool fill)
{
    colorLine(out, components, count, fill, false);
}

namespace vtq::ap {

// A NaN fails both comparisons and comes back unchanged.
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

bool isValidRGB(const float c[3])
{
    for (int i = 0; i < 3; ++i)
        if (!(c[i] >= 0 && c[i] <= 1))
            return false;
    return true;
}

fz_rect unite(const fz_rect& a, const fz_rect& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

fz_rect transformRect(const fz_rect& r, const fz_matrix& m)
{
    const fz_point corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    fz_rect box = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const fz_point p = fz_transform_point(corners[i], m);
        const fz_rect at = {p.x, p.y, p.x, p.y};
        // The first corner replaces the zero box instead of being united with it, otherwise the
        // origin would always be part of the result. {0, 0, 10, 5} under the quarter turn {0, 1,
        // -1, 0, 0, 0} gives {-5, 0, 0, 10}.
        box = i == 0 ? at : unite(box, at);
    }
    return box;
}

fz_rect squareAround(float x, float y, float half) { return {x - half, y - half, x + half, y + half}; }

double round6(double v) { return std::round(v * 1000000.0) / 1000000.0; }

namespace {

// The appearance streams that more than one annotation of a document shows as its normal
// appearance, found once and again whenever objects were added since (an annotation pasted, a
// copy taken): walking every annotation of a long manual takes a tenth of a second, too much for
// each redraw of a stamp.
struct SharedStreams {
    // No real table has length -1, so the first lookup for a document always scans.
    int xrefLength = -1;
    std::set<int> numbers;
};

// The key is the bare document pointer. An entry must be erased when its document closes, because
// a later document at the same address with an equal xref length would be given the old numbers.
std::map<pdf_document*, SharedStreams>& sharedStreamTable()
{
    static std::map<pdf_document*, SharedStreams> table;
    return table;
}

const std::set<int>& sharedStreams(fz_context* ctx, pdf_document* doc)
{
    SharedStreams& entry = sharedStreamTable()[doc];
    const int length = pdf_xref_len(ctx, doc);
    if (entry.xrefLength == length)
        return entry.numbers;
    // Counts how often each stream number appears as /N over all pages. If annotations A and B
    // both show object 12, A is given a copy; that adds an object, so the next call scans again,
    // finds 12 once, and B keeps the original.
    std::map<int, int> shown;
    const int pages = pdf_count_pages(ctx, doc);
    for (int p = 0; p < pages; ++p) {
        pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, p), PDF_NAME(Annots));
        const int n = pdf_array_len(ctx, annots);
        for (int i = 0; i < n; ++i) {
            pdf_obj* normal = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, i), PDF_NAME(AP)), PDF_NAME(N));
            // A direct object has no number to count by, so only references take part.
            if (pdf_is_indirect(ctx, normal))
                ++shown[pdf_to_num(ctx, normal)];
        }
    }
    entry.numbers.clear();
    for (const auto& [num, count] : shown)
        if (count > 1)
            entry.numbers.insert(num);
    // The length is recorded last: if a MuPDF call throws during the scan, the entry still looks
    // out of date and the next call scans again.
    entry.xrefLength = length;
    return entry.numbers;
}

// Whether an annotation other than `annot` shows `stream` as its normal appearance: a file may
// keep one stream for several annotations of one look (as our own saves do). An annotation is
// listed once in its page's /Annots, so a stream two list entries show is shown by another.
bool shownByAnother(fz_context* ctx, pdf_document* doc, pdf_obj* stream)
{
    const int num = pdf_to_num(ctx, stream);
    return num > 0 && sharedStreams(ctx, doc).count(num) > 0;
}

// Puts a copy of stream `n` (its dictionary and its bytes as stored) under /N of `ap`; the copy.
// Throws as MuPDF does.
pdf_obj* takeOwnCopy(fz_context* ctx, pdf_document* doc, pdf_obj* ap, pdf_obj* n)
{
    // These are volatile because they are set inside fz_try and read in fz_always, where a plain
    // local could have lost its value after the jump.
    pdf_obj* volatile dict = nullptr;
    fz_buffer* volatile raw = nullptr;
    pdf_obj* volatile made = nullptr;
    fz_try(ctx) {
        // The copy is deep for nested dictionaries and arrays but keeps indirect references, so
        // resources held by reference are still the same objects for both streams.
        dict = pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, n));
        raw = pdf_load_raw_stream(ctx, n);
        // The last argument says that the bytes are already encoded: they were loaded raw, and the
        // copied dictionary still names their filter.
        made = pdf_add_stream(ctx, doc, raw, dict, 1);
        pdf_dict_put(ctx, ap, PDF_NAME(N), made);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, made);
        fz_drop_buffer(ctx, raw);
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    // The local reference has been dropped by now, so the result is read back from the dictionary
    // that owns it.
    return pdf_dict_get(ctx, ap, PDF_NAME(N));
}

}  // namespace

void forgetSharedStreams(pdf_document* doc) { sharedStreamTable().erase(doc); }

pdf_obj* ownAppearance(pdf_document* doc, pdf_obj* annot)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !annot)
        return nullptr;
    pdf_obj* volatile stream = nullptr;
    guarded(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
        pdf_obj* n = pdf_dict_get(ctx, ap, PDF_NAME(N));
        if (pdf_is_stream(ctx, n))
            stream = shownByAnother(ctx, doc, n) ? takeOwnCopy(ctx, doc, ap, n) : n;
    });
    return stream;
}

pdf_obj* lookupAppearance(pdf_document* doc, pdf_obj* annot)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !annot)
        return nullptr;
    // Drawn anew in place, a shared stream would redraw the others too.
    if (pdf_obj* own = ownAppearance(doc, annot))
        return own;
    pdf_obj* volatile stream = nullptr;
    guarded(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
        pdf_obj* n = pdf_dict_get(ctx, ap, PDF_NAME(N));
        // A stream found at this point is one that ownAppearance could not hand out, for instance
        // because copying it failed; it is then used as it is.
        if (pdf_is_stream(ctx, n)) {
            stream = n;
            return;
        }
        fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
        pdf_obj* dict = pdf_new_dict(ctx, doc, 4);
        fz_buffer* empty = nullptr;
        pdf_obj* made = nullptr;
        fz_try(ctx) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
            // With the /Rect as BBox and no /Matrix, the form's space coincides with the page's,
            // so page coordinates can be drawn as they are.
            pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), rect);
            empty = fz_new_buffer(ctx, 1);
            made = pdf_add_stream(ctx, doc, empty, dict, 0);
            if (!pdf_is_dict(ctx, ap))
                ap = pdf_dict_put_dict(ctx, annot, PDF_NAME(AP), 1);
            // This replaces whatever /N held before, including a dictionary of appearance states,
            // which does not count as a stream.
            pdf_dict_put(ctx, ap, PDF_NAME(N), made);
            stream = pdf_dict_get(ctx, ap, PDF_NAME(N));
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, made);
            fz_drop_buffer(ctx, empty);
            pdf_drop_obj(ctx, dict);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return stream;
}

namespace {

// The dictionary under `key` of `parent`, made when missing; null on failure.
pdf_obj* childDict(fz_context* ctx, pdf_obj* parent, pdf_obj* key)
{
    if (!ctx || !parent)
        return nullptr;
    pdf_obj* volatile child = nullptr;
    guarded(ctx, [&] {
        pdf_obj* found = pdf_dict_get(ctx, parent, key);
        // An entry of another type counts as missing and is overwritten by a new dictionary.
        child = pdf_is_dict(ctx, found) ? found : pdf_dict_put_dict(ctx, parent, key, 2);
    });
    return child;
}

pdf_obj* extGStateOf(fz_context* ctx, pdf_document* doc, pdf_obj* stream)
{
    // When the resources cannot be had, childDict receives a null parent and passes the null on,
    // so callers need only one check.
    return childDict(ctx, resourcesOf(doc, stream), PDF_NAME(ExtGState));
}

}  // namespace

pdf_obj* resourcesOf(pdf_document*, pdf_obj* stream)
{
    return childDict(vtq::ctx(), stream, PDF_NAME(Resources));
}

bool setOpacityState(pdf_document* doc, pdf_obj* stream, const char* name, bool hasStroke, float stroke,
                     bool hasFill, float fill)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* ext = ctx ? extGStateOf(ctx, doc, stream) : nullptr;
    if (!ext)
        return false;
    return guarded(ctx, [&] {
        // The whole state is made anew, so entries of an earlier state under this name do not
        // survive. With neither flag set it stays an empty dictionary.
        pdf_obj* state = pdf_dict_puts_dict(ctx, ext, name, 2);
        if (hasStroke)
            pdf_dict_put_real(ctx, state, PDF_NAME(CA), stroke);
        if (hasFill)
            pdf_dict_put_real(ctx, state, PDF_NAME(ca), fill);
    });
}

fz_rect rectEntry(pdf_obj* dict, const char* key)
{
    fz_context* ctx = vtq::ctx();
    fz_rect r = {0, 0, 0, 0};
    if (ctx && dict)
        guarded(ctx, [&] {
            pdf_obj* array = pdf_dict_gets(ctx, dict, key);
            // A missing entry has length 0 and so leaves the zeros in place.
            if (pdf_array_len(ctx, array) == 4)
                r = pdf_to_rect(ctx, array);
        });
    return r;
}

bool setExplicitOpacity(pdf_document* doc, pdf_obj* stream, float strokeOpacity, float fillOpacity)
{
    // An opacity of 0 means "not given" here, not "invisible": 1.5 for the stroke and 0 for the
    // fill give /CA 1 and no /ca.
    if (!(strokeOpacity > 0 || fillOpacity > 0))
        return false;
    setOpacityState(doc, stream, "FXE1", strokeOpacity > 0, std::min(strokeOpacity, 1.0f), fillOpacity > 0,
                    std::min(fillOpacity, 1.0f));
    return true;
}

void shapeStart(VTQAPContent& out, const float* stroke, const float* fill, float width, bool state)
{
    // The state saved here stays open, so the caller must write the closing "Q" after its shape.
    // Both colours, when given, must have three components.
    out << "q\n";
    if (stroke)
        out << stroke[0] << " " << stroke[1] << " " << stroke[2] << " RG\n";
    if (fill)
        out << fill[0] << " " << fill[1] << " " << fill[2] << " rg\n";
    out << width << " w\n";
    // The name must match the one setExplicitOpacity enters in the resources.
    if (state)
        out << "/FXE1 gs\n";
    out << "1 0 0 1 0 0 cm\n";
}

bool ensureEmptyState(pdf_document* doc, pdf_obj* stream, const char* name)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* ext = ctx ? extGStateOf(ctx, doc, stream) : nullptr;
    if (!ext)
        return false;
    return guarded(ctx, [&] {
        // Unlike setOpacityState, this leaves an existing state and its entries untouched.
        if (!pdf_is_dict(ctx, pdf_dict_gets(ctx, ext, name)))
            pdf_dict_puts_dict(ctx, ext, name, 1);
    });
}

bool storeContent(pdf_document* doc, pdf_obj* stream, const std::string& content)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !stream)
        return false;
    fz_buffer* volatile buffer = nullptr;
    const bool ok = guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
        // The new bytes are plain, so a filter left in the dictionary would make readers try to
        // decode them. The other entries, such as /Resources and /BBox, stay.
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
        pdf_update_stream(ctx, doc, stream, buffer, 0);
    });
    // Dropped outside the guarded block so that the buffer is released on failure too; dropping
    // null does nothing.
    fz_drop_buffer(ctx, buffer);
    return ok;
}

void setBBox(pdf_obj* stream, const fz_rect& box)
{
    fz_context* ctx = vtq::ctx();
    if (ctx && stream)
        guarded(ctx, [&] { pdf_dict_put_rect(ctx, stream, PDF_NAME(BBox), box); });
}

void setMatrix(pdf_obj* stream, const fz_matrix& m)
{
    fz_context* ctx = vtq::ctx();
    if (ctx && stream)
        guarded(ctx, [&] { pdf_dict_put_matrix(ctx, stream, PDF_NAME(Matrix), m); });
}

fz_matrix matrixOf(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    fz_matrix m = fz_identity;
    if (ctx && stream)
        guarded(ctx, [&] { m = pdf_dict_get_matrix(ctx, stream, PDF_NAME(Matrix)); });
    return m;
}

}  // namespace vtq::ap
