// Markup geometry (line ends and endings, callouts, quadrilaterals, ink strokes, marked text)
// and border entries (/BS, /Border, /BE) of the dictionary engine.

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

namespace {

// Reads and writes geometry and border entries straight in the annotation dictionary m_dict,
// through MuPDF calls run inside vtq::guarded or through the class's put helpers. Line endings
// travel as an index into kLineEndings, so a PDF name and its VTQ_LINETYPE value convert through
// this one table. Setters that replace a list empty the existing array and refill it, while
// getters check the shape of an entry first and then copy points or numbers out. Border width and
// style live in both /BS and /Border: the setters write the two together, and the getters look at
// /BS first. No method depends on another having run before it.
const char* const kLineEndings[] = {"None", "OpenArrow", "ClosedArrow", "Square", "Circle", "Diamond",
                                    "Butt", "ROpenArrow", "RClosedArrow", "Slash"};

// Dash lengths and widths at or below this are empty.
constexpr float kBorderEpsilon = 0.001f;

// The text of a name or string element, empty for anything else (inside the guard).
const char* nameOrString(fz_context* ctx, pdf_obj* obj)
{
    // Either pointer belongs to the object itself, so it has to be used while that object is alive
    // and is not freed by the caller.
    if (pdf_is_name(ctx, obj))
        return pdf_to_name(ctx, obj);
    if (pdf_is_string(ctx, obj))
        return pdf_to_str_buf(ctx, obj);
    return "";
}

// Points of an array of numbers appended to `out`; an odd last number is ignored.
void appendPoints(fz_context* ctx, pdf_obj* array, std::vector<_VTQ_POINT>& out)
{
    const int n = pdf_array_len(ctx, array);
    // The bound i + 1 < n keeps pairs whole: with 5 numbers the loop runs for i = 0 and 2 and
    // yields two points. A null or non-array object has length 0 and adds nothing.
    for (int i = 0; i + 1 < n; i += 2)
        out.push_back({pdf_array_get_real(ctx, array, i), pdf_array_get_real(ctx, array, i + 1)});
}

// Dash lengths of an array: false (nothing changed) when any is empty.
bool readDashes(fz_context* ctx, pdf_obj* array, std::vector<float>& dashes)
{
    const int n = pdf_array_len(ctx, array);
    // Checking the whole array before touching `dashes` is what keeps the old pattern on failure:
    // [3 0] is refused at index 1 with nothing cleared. An empty array passes and leaves `dashes`
    // empty.
    for (int i = 0; i < n; ++i)
        if (pdf_array_get_real(ctx, array, i) <= kBorderEpsilon)
            return false;
    dashes.clear();
    for (int i = 0; i < n; ++i)
        dashes.push_back(pdf_array_get_real(ctx, array, i));
    return true;
}

// Returns the array under `key` with no elements, creating it when the entry is missing or of
// another type. An existing array is emptied in place, so an indirect reference in the dictionary
// stays and any other holder of that object sees the change. The result is borrowed: the
// dictionary owns it and callers must not drop it.
pdf_obj* emptiedArray(fz_context* ctx, pdf_document* doc, pdf_obj* dict, const char* key)
{
    pdf_obj* array = pdf_dict_gets(ctx, dict, key);
    if (pdf_is_array(ctx, array)) {
        array = pdf_resolve_indirect(ctx, array);
        // Deleting from the end means the remaining indexes never shift.
        for (int i = pdf_array_len(ctx, array) - 1; i >= 0; --i)
            pdf_array_delete(ctx, array, i);
        return array;
    }
    array = pdf_new_array(ctx, doc, 4);
    // The dictionary takes over the only reference here, and the pointer stays usable because the
    // dictionary now keeps the array alive.
    pdf_dict_puts_drop(ctx, dict, key, array);
    return array;
}

// Returns the sub-dictionary under `key`, borrowed from `dict`. Unlike emptiedArray it keeps
// whatever entries are already there, so callers that need a clean key must delete it themselves.
// An entry of another type is replaced.
pdf_obj* dictOrNew(fz_context* ctx, pdf_document* doc, pdf_obj* dict, const char* key)
{
    pdf_obj* sub = pdf_dict_gets(ctx, dict, key);
    if (pdf_is_dict(ctx, sub))
        return sub;
    sub = pdf_new_dict(ctx, doc, 4);
    pdf_dict_puts_drop(ctx, dict, key, sub);
    return sub;
}

}  // namespace

// The table index is the enum value, so the order of kLineEndings must not change: "OpenArrow"
// gives 1 and "Slash" gives 9. The match is exact, including case, and null, empty or unlisted
// names give VTQ_LINETYPE_UNKNOWN.
int GetLineTypeByString(const char* name)
{
    if (!name || !*name)
        return VTQ_LINETYPE_UNKNOWN;
    for (int i = 0; i < 10; ++i)
        if (std::strcmp(name, kLineEndings[i]) == 0)
            return i;
    return VTQ_LINETYPE_UNKNOWN;
}

// The reverse lookup of GetLineTypeByString: 4 gives "Circle", and a value outside 0 to 9 gives an
// empty string instead of reading past the table.
std::string GetEndingStyleString(VTQ_LINETYPE type)
{
    return type >= 0 && type <= 9 ? kLineEndings[type] : "";
}

// ---- lines ----

int VTQPDFDictEngineFX::SetLinePoint(_VTQ_POINT start, _VTQ_POINT end)
{
    // Stored as x1 y1 x2 y2, the order GetLinePoint splits up again.
    const float v[4] = {start.x, start.y, end.x, end.y};
    return putNumbers(PDF_NAME(L), v, 4, true);
}

int VTQPDFDictEngineFX::GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end)
{
    fz_context* ctx = context();
    if (!ctx || !start || !end)
        return 0;
    float v[4] = {0, 0, 0, 0};
    volatile int found = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* line = pdf_dict_get(ctx, m_dict, PDF_NAME(L));
        if (pdf_array_len(ctx, line) != 4)
            return;
        for (int i = 0; i < 4; ++i)
            v[i] = pdf_array_get_real(ctx, line, i);
        // Set only after the fourth number is read, so an error halfway counts as not found and
        // both points come back as zero rather than half filled.
        found = 1;
    });
    if (!found)
        v[0] = v[1] = v[2] = v[3] = 0;
    *start = {v[0], v[1]};
    *end = {v[2], v[3]};
    return found;
}

// Replaces /LE with the pair head, tail. If either value is outside 0 to 9 the answer is 0, but
// the old endings are already gone by then and an empty array remains, which the getters read as
// unknown.
int VTQPDFDictEngineFX::SetLineType(VTQ_LINETYPE head, VTQ_LINETYPE tail)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    const bool known = head >= 0 && head <= 9 && tail >= 0 && tail <= 9;
    volatile int ok = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* array = emptiedArray(ctx, m_doc, m_dict, "LE");
        if (!known)
            return;
        pdf_array_push_name(ctx, array, kLineEndings[head]);
        pdf_array_push_name(ctx, array, kLineEndings[tail]);
        ok = 1;
    });
    return ok;
}

namespace {

// Reads one ending of the two-element /LE array, 0 for the head and 1 for the tail. A single name,
// the form SetFreetextLineEnding writes, or an array of another length gives unknown.
VTQ_LINETYPE endingAt(fz_context* ctx, pdf_obj* dict, int index)
{
    if (!ctx)
        return VTQ_LINETYPE_UNKNOWN;
    // MuPDF reports errors with longjmp, so locals changed inside the guard and read after it are
    // volatile to keep a defined value.
    volatile int type = VTQ_LINETYPE_UNKNOWN;
    vtq::guarded(ctx, [&] {
        pdf_obj* array = pdf_dict_get(ctx, dict, PDF_NAME(LE));
        if (pdf_is_array(ctx, array) && pdf_array_len(ctx, array) == 2)
            type = GetLineTypeByString(nameOrString(ctx, pdf_array_get(ctx, array, index)));
    });
    return static_cast<VTQ_LINETYPE>(type);
}

}  // namespace

VTQ_LINETYPE VTQPDFDictEngineFX::GetLineHeadType() { return endingAt(context(), m_dict, 0); }
VTQ_LINETYPE VTQPDFDictEngineFX::GetLineTailType() { return endingAt(context(), m_dict, 1); }

// A free-text annotation has one ending, stored as a plain name rather than a pair. An invalid
// type is refused before anything is written, so the earlier ending survives.
int VTQPDFDictEngineFX::SetFreetextLineEnding(VTQ_LINETYPE type)
{
    if (type < 0 || type > 9)
        return 0;
    return putName(PDF_NAME(LE), kLineEndings[type]);
}

VTQ_LINETYPE VTQPDFDictEngineFX::GetFreetextLineEnding()
{
    fz_context* ctx = context();
    if (!ctx)
        return VTQ_LINETYPE_UNKNOWN;
    volatile int type = VTQ_LINETYPE_UNKNOWN;
    vtq::guarded(ctx, [&] {
        pdf_obj* le = pdf_dict_get(ctx, m_dict, PDF_NAME(LE));
        // Only a name counts here; the array form used for lines leaves the type unknown.
        if (pdf_is_name(ctx, le))
            type = GetLineTypeByString(pdf_to_name(ctx, le));
    });
    return static_cast<VTQ_LINETYPE>(type);
}

// ---- free-text callouts ----

int VTQPDFDictEngineFX::SetFreetextCallout(std::vector<_VTQ_POINT> points)
{
    // A callout is a start and an end, or those with a knee between them, which makes 4 or 6
    // numbers. GetFreetextCallout accepts the same two lengths.
    if (points.size() != 2 && points.size() != 3)
        return 0;
    std::vector<float> v;
    for (const _VTQ_POINT& p : points) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return putNumbers("CL", v.data(), v.size(), true);
}

std::vector<_VTQ_POINT> VTQPDFDictEngineFX::GetFreetextCallout()
{
    std::vector<_VTQ_POINT> points;
    fz_context* ctx = context();
    if (!ctx)
        return points;
    // Room for the largest callout is taken beforehand, so appendPoints does not reallocate inside
    // the guard.
    points.reserve(3);
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* cl = pdf_dict_gets(ctx, m_dict, "CL");
            const int n = pdf_array_len(ctx, cl);
            if (n == 4 || n == 6)
                appendPoints(ctx, cl, points);
        }))
        points.clear();
    return points;
}

int VTQPDFDictEngineFX::SetFreetextRectDiff(_VTQ_RECT& rect)
{
    const float v[4] = {rect.left, rect.bottom, rect.right, rect.top};
    return putNumbers("RD", v, 4, true);
}

int VTQPDFDictEngineFX::GetFreetextRectDiff(_VTQ_RECT& rect) { return getRectEntry("RD", &rect); }

// ---- quadrilaterals and marked text ----

int VTQPDFDictEngineFX::SetQuadPoints(_VTQ_POINT* points, int count)
{
    std::vector<float> v;
    for (int i = 0; points && i < count; ++i) {
        v.push_back(points[i].x);
        v.push_back(points[i].y);
    }
    return putNumbers(PDF_NAME(QuadPoints), v.data(), v.size(), true);
}

int VTQPDFDictEngineFX::SetQuadPoints(std::vector<_VTQ_POINT> points)
{
    return SetQuadPoints(points.data(), static_cast<int>(points.size()));
}

// Answers the number of points and copies them when `points` is not null. There is no capacity
// argument, so call it with null first and then with room for that many: 16 numbers give 8 points,
// which is two quadrilaterals.
int VTQPDFDictEngineFX::GetQuadPoints(_VTQ_POINT* points)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int count = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* quads = pdf_dict_get(ctx, m_dict, PDF_NAME(QuadPoints));
        count = pdf_array_len(ctx, quads) / 2;
        for (int i = 0; points && i < count; ++i)
            points[i] = {pdf_array_get_real(ctx, quads, 2 * i), pdf_array_get_real(ctx, quads, 2 * i + 1)};
    });
    return count;
}

std::vector<_VTQ_POINT> VTQPDFDictEngineFX::GetQuadPoints()
{
    std::vector<_VTQ_POINT> points;
    fz_context* ctx = context();
    if (!ctx)
        return points;
    volatile int count = 0;
    // The length is fetched in a guard of its own so that the reserve below can run between the
    // two guards; the points are then appended without growing the vector.
    vtq::guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(QuadPoints))); });
    if (count < 2)
        return points;
    points.reserve(static_cast<size_t>(count) / 2);
    if (!vtq::guarded(ctx, [&] { appendPoints(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(QuadPoints)), points); }))
        points.clear();
    return points;
}

int VTQPDFDictEngineFX::SetMarkedText(const char* text)
{
    fz_context* ctx = context();
    if (!ctx || !text || !m_doc)
        return 0;
    return vtq::guarded(ctx, [&] {
        // The text becomes a separate indirect object and the dictionary holds a reference to it,
        // which is why a document is required. The bytes are stored as given, up to the
        // terminating null.
        pdf_obj* string = pdf_add_object_drop(ctx, m_doc, pdf_new_string(ctx, text, std::strlen(text)));
        pdf_dict_puts_drop(ctx, m_dict, vtq::keys::kMarkupText, string);
    }) ? 1 : 0;
}

const char* VTQPDFDictEngineFX::GetMarkedText() { return rawText(vtq::keys::kMarkupText); }

// ---- ink ----

int VTQPDFDictEngineFX::SetInkPath(std::vector<std::vector<_VTQ_POINT>> paths)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* list = emptiedArray(ctx, m_doc, m_dict, "InkList");
        for (const auto& stroke : paths) {
            pdf_obj* array = pdf_array_push_array(ctx, list, static_cast<int>(stroke.size() * 2));
            for (const _VTQ_POINT& p : stroke) {
                pdf_array_push_real(ctx, array, p.x);
                pdf_array_push_real(ctx, array, p.y);
            }
        }
    }) ? 1 : 0;
}

// Appends one stroke to /InkList, creating the list when it is missing, and leaves earlier strokes
// alone.
int VTQPDFDictEngineFX::SetInkPoints(std::vector<_VTQ_POINT> points)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* list = pdf_dict_gets(ctx, m_dict, "InkList");
        if (!pdf_is_array(ctx, list)) {
            list = pdf_new_array(ctx, m_doc, 1);
            pdf_dict_puts_drop(ctx, m_dict, "InkList", list);
        }
        pdf_obj* array = pdf_array_push_array(ctx, list, static_cast<int>(points.size() * 2));
        for (const _VTQ_POINT& p : points) {
            pdf_array_push_real(ctx, array, p.x);
            pdf_array_push_real(ctx, array, p.y);
        }
    }) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetInkPath(std::vector<std::vector<_VTQ_POINT>>* paths)
{
    fz_context* ctx = context();
    if (!ctx || !paths)
        return 0;
    // The -1 tells a missing list from an empty one: without /InkList the answer is 0 and `paths`
    // is untouched, while an empty list clears `paths` and answers 1.
    volatile int count = -1;
    vtq::guarded(ctx, [&] {
        pdf_obj* list = pdf_dict_gets(ctx, m_dict, "InkList");
        if (pdf_is_array(ctx, list))
            count = pdf_array_len(ctx, list);
    });
    if (count < 0)
        return 0;
    paths->clear();
    for (int i = 0; i < count; ++i) {
        volatile bool stroke = false;
        vtq::guarded(ctx, [&] { stroke = pdf_is_array(ctx, pdf_array_get(ctx, pdf_dict_gets(ctx, m_dict, "InkList"), i)); });
        // Elements that are not arrays are skipped, so positions in `paths` can differ from the
        // indexes GetInkPoints takes. A list of stroke, null, stroke gives 2 paths, although
        // GetInkPathCount answers 3.
        if (!stroke)
            continue;
        paths->emplace_back();
        std::vector<_VTQ_POINT>& points = paths->back();
        // Each stroke has its own guard, so an error empties that stroke only and the loop goes
        // on.
        if (!vtq::guarded(ctx, [&] { appendPoints(ctx, pdf_array_get(ctx, pdf_dict_gets(ctx, m_dict, "InkList"), i), points); }))
            points.clear();
    }
    return 1;
}

int VTQPDFDictEngineFX::GetInkPathCount()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int count = 0;
    vtq::guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_gets(ctx, m_dict, "InkList")); });
    return count;
}

// The points are added after whatever the vector already holds; clear it first when reusing it. An
// index past the end finds no array and answers 0.
int VTQPDFDictEngineFX::GetInkPoints(int index, std::vector<_VTQ_POINT>* points)
{
    fz_context* ctx = context();
    if (!ctx || !points || index < 0)
        return 0;
    volatile int ok = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* stroke = pdf_array_get(ctx, pdf_dict_gets(ctx, m_dict, "InkList"), index);
        if (!pdf_is_array(ctx, stroke))
            return;
        ok = 1;
        appendPoints(ctx, stroke, *points);
    });
    return ok;
}

int VTQPDFDictEngineFX::SetInkType(VTQ_INK_TYPE type) { return putInt(vtq::keys::kInkType, type); }

VTQ_INK_TYPE VTQPDFDictEngineFX::GetInkType()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int type = 0;
    vtq::guarded(ctx, [&] { type = vtq::nav::clampedInt(ctx, pdf_dict_gets(ctx, m_dict, vtq::keys::kInkType)); });
    return type;
}

// ---- borders ----

int VTQPDFDictEngineFX::GetBorderWidth(float* width)
{
    if (!width)
        return 0;
    *width = 1;
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile float value = 1;
    vtq::guarded(ctx, [&] {
        pdf_obj* bs = pdf_dict_get(ctx, m_dict, PDF_NAME(BS));
        pdf_obj* border = pdf_dict_get(ctx, m_dict, PDF_NAME(Border));
        if (pdf_is_dict(ctx, bs))
            value = pdf_dict_get_real(ctx, bs, PDF_NAME(W));
        else if (pdf_is_array(ctx, border) && pdf_array_len(ctx, border) >= 3)
            value = pdf_array_get_real(ctx, border, 2);
    });
    *width = value;
    return 1;
}

// Writes the width to both entries, because GetBorderWidth reads /BS first while other readers may
// look at /Border.
int VTQPDFDictEngineFX::SetBorderWidth(float width)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* border = pdf_dict_get(ctx, m_dict, PDF_NAME(Border));
        if (!pdf_is_array(ctx, border)) {
            border = pdf_new_array(ctx, m_doc, 3);
            pdf_dict_put_drop(ctx, m_dict, PDF_NAME(Border), border);
        }
        border = pdf_resolve_indirect(ctx, border);
        // An array too short to hold a width is rebuilt as [0 0 width]. A longer one changes only
        // at index 2 and keeps its corner radii and dashes: [2 2 1 [3]] with width 4 becomes [2 2
        // 4 [3]].
        if (pdf_array_len(ctx, border) < 3) {
            for (int i = pdf_array_len(ctx, border) - 1; i >= 0; --i)
                pdf_array_delete(ctx, border, i);
            pdf_array_push_int(ctx, border, 0);
            pdf_array_push_int(ctx, border, 0);
            pdf_array_push_real(ctx, border, width);
        } else {
            pdf_array_put_drop(ctx, border, 2, pdf_new_real(ctx, width));
        }
        pdf_dict_put_real(ctx, dictOrNew(ctx, m_doc, m_dict, "BS"), PDF_NAME(W), width);
    }) ? 1 : 0;
}

// Fills width, style and dashes from /BS, or from /Border when /BS is not a dictionary. The answer
// 1 means a complete style was found; on 0 the record may still have changed, for example to the
// default solid border of width 1.
int VTQPDFDictEngineFX::GetBorderStyle(VTQBorderStyle& border)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    // Read into a copy: a MuPDF error leaves the caller's record as it was.
    VTQBorderStyle read = border;
    volatile int result = 0;
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* bs = pdf_dict_get(ctx, m_dict, PDF_NAME(BS));
            if (pdf_is_dict(ctx, bs)) {
                read.width = pdf_dict_get_real(ctx, bs, PDF_NAME(W));
                pdf_obj* s = pdf_dict_get(ctx, bs, PDF_NAME(S));
                const char* name = pdf_is_name(ctx, s) ? pdf_to_name(ctx, s) : "";
                if (!std::strcmp(name, "S") || !std::strcmp(name, "B") || !std::strcmp(name, "I") || !std::strcmp(name, "U")) {
                    // These numbers are positions in kStyles of SetBorderStyle, so the two must
                    // stay in step. The first letter is enough because the full name was compared
                    // just above. A missing or unlisted /S changes only the width and answers 0.
                    read.style = name[0] == 'S' ? 0 : name[0] == 'B' ? 2 : name[0] == 'I' ? 3 : 4;
                    result = 1;
                } else if (!std::strcmp(name, "D")) {
                    read.style = VTQ_BORDER_DASHED;
                    pdf_obj* d = pdf_dict_get(ctx, bs, PDF_NAME(D));
                    // Without a usable /D the answer is 0, yet the dashed style and the width
                    // still reach the caller along with the dashes it passed in.
                    result = pdf_is_array(ctx, d) && readDashes(ctx, d, read.dashes) ? 1 : 0;
                }
                return;
            }
            read.width = 1;
            pdf_obj* array = pdf_dict_get(ctx, m_dict, PDF_NAME(Border));
            if (!pdf_is_array(ctx, array)) {
                read.style = VTQ_BORDER_SOLID;
                return;
            }
            read.style = VTQ_BORDER_SOLID;
            const int n = pdf_array_len(ctx, array);
            if (n < 3)
                return;
            read.width = pdf_array_get_real(ctx, array, 2);
            // Three elements mean a solid border, and a fourth is taken as the dash array: [0 0 2
            // [3 2]] gives width 2, dashed, with lengths 3 and 2.
            if (n < 4) {
                result = 1;
                return;
            }
            read.style = VTQ_BORDER_DASHED;
            pdf_obj* dashes = pdf_array_get(ctx, array, 3);
            result = pdf_is_array(ctx, dashes) && readDashes(ctx, dashes, read.dashes) ? 1 : 0;
        }))
        return 0;
    // Reached whenever MuPDF raised no error, including when `result` is 0.
    border = std::move(read);
    return result;
}

int VTQPDFDictEngineFX::SetBorderStyle(VTQBorderStyle& border)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    static const char* const kStyles[] = {"S", "D", "B", "I", "U"};
    const float* dashes = border.dashes.data();
    const int count = static_cast<int>(border.dashes.size());
    return vtq::guarded(ctx, [&] {
        pdf_obj* bs = dictOrNew(ctx, m_doc, m_dict, "BS");
        // The old dash pattern goes first, since dictOrNew keeps existing entries and a change
        // from dashed to solid would leave it behind.
        pdf_dict_del(ctx, bs, PDF_NAME(D));
        pdf_dict_put_real(ctx, bs, PDF_NAME(W), border.width > kBorderEpsilon ? border.width : 0);
        // A style outside 0 to 4 leaves the /S already present.
        if (border.style >= 0 && border.style <= 4)
            pdf_dict_put_name(ctx, bs, PDF_NAME(S), kStyles[border.style]);
        if (border.style == VTQ_BORDER_DASHED) {
            pdf_obj* d = pdf_dict_put_array(ctx, bs, PDF_NAME(D), count);
            for (int i = 0; i < count; ++i)
                pdf_array_push_real(ctx, d, dashes[i]);
        }
        pdf_obj* array = emptiedArray(ctx, m_doc, m_dict, "Border");
        pdf_array_push_int(ctx, array, 0);
        pdf_array_push_int(ctx, array, 0);
        pdf_array_push_real(ctx, array, border.width);
        // The fourth element is added only for real dashes, because GetBorderStyle treats any
        // array of four or more as dashed.
        if (border.style == VTQ_BORDER_DASHED && count > 0) {
            pdf_obj* d = pdf_array_push_array(ctx, array, count);
            for (int i = 0; i < count; ++i)
                pdf_array_push_real(ctx, d, dashes[i]);
        }
    }) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetBorderEffect(VTQBorderEffect& effect)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int found = 0;
    volatile int intensity = 0;
    // Locals take the values inside the guard, so `effect` stays as it was when /BE is missing or
    // reading fails.
    volatile char style = 'S';
    vtq::guarded(ctx, [&] {
        pdf_obj* be = pdf_dict_get(ctx, m_dict, PDF_NAME(BE));
        if (!pdf_is_dict(ctx, be))
            return;
        intensity = vtq::nav::clampedInt(ctx, pdf_dict_get(ctx, be, PDF_NAME(I)));
        pdf_obj* s = pdf_dict_get(ctx, be, PDF_NAME(S));
        // Only the first letter is looked at, and anything other than a name starting with C reads
        // as 'S', including a missing /S.
        style = pdf_is_name(ctx, s) && pdf_to_name(ctx, s)[0] == 'C' ? 'C' : 'S';
        found = 1;
    });
    if (!found)
        return 0;
    effect.intensity = intensity;
    effect.style = style;
    return 1;
}

int VTQPDFDictEngineFX::SetBorderEffect(VTQBorderEffect& effect)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    // The style is a single char, and the name call needs a null-terminated string.
    const char letter[2] = {effect.style, 0};
    return vtq::guarded(ctx, [&] {
        pdf_obj* be = dictOrNew(ctx, m_doc, m_dict, "BE");
        pdf_dict_put_name(ctx, be, PDF_NAME(S), letter);
        pdf_dict_put_int(ctx, be, PDF_NAME(I), effect.intensity);
        // A cloudy border on a polygon also needs the intent /IT set to PolygonCloud; other
        // subtypes and styles leave /IT alone.
        if (effect.style == 'C' && pdf_name_eq(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Subtype)), PDF_NAME(Polygon)))
            pdf_dict_puts_drop(ctx, m_dict, "IT", pdf_new_name(ctx, "PolygonCloud"));
    }) ? 1 : 0;
}
