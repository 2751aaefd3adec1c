/*
 * Holds what the page marks have in common: finding and removing them, their settings text, their
 * dates, and the matrices that keep them upright on rotated pages. A mark is a form XObject in a
 * page's resources whose PieceInfo names its kind and points to a settings stream;
 * GeneratePieceInfo writes that entry and FindMarks reads it back. Removal has two stages: Remove
 * edits one page at a time and collects the objects it detached, and Finish drops them together.
 * MuPDF calls that can fail run inside `guarded`, with the objects they create released after it.
 */
#include "core/marks/VTQPDFDocumentMarks.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/content/VTQContentTokenizer.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQObjectGraph.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQStringUtils.h"
#include "core/page/VTQPDFBitmap.h"

#include <mupdf/pdf.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vtq::marks {

namespace {

std::string twoDigits(int value)
{
    char text[16];
    // 7 becomes "07" and 12 stays "12". The fixed width matters, because GetDate reads its fields
    // by position.
    std::snprintf(text, sizeof text, value <= 9 ? "0%d" : "%d", value);
    return text;
}

std::string streamBytes(fz_context*, pdf_obj* stream) { return StreamData(stream); }

// Deeper nesting than any settings document has; TinyXML parses elements recursively.
constexpr int kMaxSettingsDepth = 64;

// A rough count of open elements, enough to keep a hostile text away from the recursive parser.
bool nestsTooDeep(const std::string& text)
{
    int depth = 0;
    // The bound i + 1 < size also covers empty text, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<') {
            // "<a" opens, "</" and "/>" close, and "<?" or "<!" count as neither. Bytes from 0x80
            // up count as the start of a name because UTF-8 names may begin with them. The cast
            // keeps isalpha away from negative values.
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next == '/')
                --depth;
            else if (std::isalpha(next) || next == '_' || next >= 0x80)
                ++depth;
        } else if (text[i] == '/' && text[i + 1] == '>') {
            --depth;
        }
        if (depth > kMaxSettingsDepth)
            return true;
    }
    return false;
}

// The nine anchors, in the order that lets a quarter turn add one within each group of four.
constexpr int kAlignments[9][2] = {{0, 2}, {2, 2}, {2, 0}, {0, 0}, {0, 1}, {1, 2}, {2, 1}, {1, 0}, {1, 1}};

fz_point anchor(const std::vector<int>& pair, fz_rect bounds)
{
    const double w = double(bounds.x1) - bounds.x0;
    const double h = double(bounds.y1) - bounds.y0;
    // The pair is column, then row counted from the top, while y grows upward, hence 2 minus the
    // row. On a 600 by 800 box {1, 0} is the middle of the top edge, (300, 800), measured from the
    // lower-left corner.
    return fz_make_point(float(pair[0] * w / 2), float((2 - pair[1]) * h / 2));
}

float angleOf(int rotation) { return float(rotation) / 180.0f * 3.1415927f; }

// The first image stream among the form's XObject resources, in key order.
pdf_obj* firstImage(fz_context* ctx, pdf_obj* form)
{
    pdf_obj* xobjects = pdf_dict_getp(ctx, form, "Resources/XObject");
    std::vector<std::pair<std::string, pdf_obj*>> entries;
    for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i)
        if (pdf_is_stream(ctx, pdf_dict_get_val(ctx, xobjects, i)))
            entries.emplace_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, xobjects, i)), pdf_dict_get_val(ctx, xobjects, i));
    // Sorting by name makes the choice independent of the order in which the dictionary stores its
    // entries. The stream returned is borrowed.
    std::sort(entries.begin(), entries.end());
    return entries.empty() ? nullptr : entries.front().second;
}

// An ARGB bitmap of the image stream (its own pixels, without its soft mask).
FPDF_BITMAP imageBitmap(fz_context* ctx, pdf_document* doc, pdf_obj* stream)
{
    // Volatile, because MuPDF reports errors by a long jump, after which changed plain locals
    // would have no reliable value. The drops at the end accept null, so they suit each point of
    // failure.
    fz_image* volatile image = nullptr;
    fz_pixmap* volatile pix = nullptr;
    fz_pixmap* volatile rgb = nullptr;
    FPDF_BITMAP bitmap = nullptr;
    guarded(ctx, [&] {
        image = pdf_load_image(ctx, doc, stream);
        fz_image* base = image;
        pix = fz_get_pixmap_from_image(ctx, base, nullptr, nullptr, nullptr, nullptr);
        // Converting to RGB gives the copy below a fixed channel order, whatever colour space the
        // image has.
        rgb = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
    });
    // Set only when all three steps above succeeded.
    if (rgb) {
        bitmap = VTQPDFBitmap_Create(rgb->w, rgb->h, VTQPDFBitmap_Argb);
        for (int y = 0; bitmap && y < rgb->h; ++y)
            for (int x = 0; x < rgb->w; ++x) {
                // The two buffers can pad their rows differently, so each is addressed through its
                // own stride.
                const unsigned char* s = rgb->samples + size_t(y) * rgb->stride + size_t(x) * rgb->n;
                uint8_t* d = bitmap->buffer + size_t(y) * bitmap->stride + size_t(x) * 4;
                // The source is red, green, blue and the bitmap is blue, green, red, alpha.
                // Without an alpha channel the pixel is made opaque.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = rgb->alpha ? s[3] : 0xFF;
            }
    }
    fz_drop_pixmap(ctx, rgb);
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, image);
    return bitmap;
}

}  // namespace

std::string DateToByteString(const Date& date)
{
    // Month 3 and day 7 come out as "0307". The zone is written as whole hours, with its minutes
    // fixed at 00.
    std::string text = "D:" + std::to_string(date.year) + twoDigits(date.month) + twoDigits(date.day) +
                       twoDigits(date.hour) + twoDigits(date.minute) + twoDigits(date.second);
    text += date.tz;
    text += twoDigits(date.tzHour) + "'00'";
    return text;
}

Date GetDate(const std::wstring& text)
{
    Date date;
    std::string bytes;
    // Nineteen characters hold "D:", fourteen digits, the zone sign and two zone digits. A
    // character outside ASCII becomes one "?", so later positions do not shift.
    for (size_t i = 0; i < text.size() && i < 19; ++i)
        bytes += text[i] < 0x80 ? char(text[i]) : '?';
    // The least that is accepted is "D:" with a four-digit year; otherwise the default date is
    // returned.
    if (bytes.size() < 6 || bytes[0] != 'D')
        return date;
    auto digits = [&](size_t at, int count) {
        int value = 0;
        for (int i = 0; i < count; ++i)
            value = value * 10 + (bytes[at + i] - '0');
        return value;
    };
    // A field keeps its default when the text is too short or the value is out of range, and the
    // fields after it are still read. `needs` equals `at` plus `count`, which keeps `digits`
    // inside the text.
    auto take = [&](size_t at, int count, size_t needs, int lo, int hi, int32_t& field) {
        if (bytes.size() < needs)
            return;
        const int value = digits(at, count);
        if (value >= lo && value <= hi)
            field = value;
    };
    take(2, 4, 6, 1801, 9998, date.year);
    take(6, 2, 8, 1, 12, date.month);
    take(8, 2, 10, 1, 31, date.day);
    take(10, 2, 12, 0, 23, date.hour);
    take(12, 2, 14, 0, 59, date.minute);
    take(14, 2, 16, 0, 59, date.second);
    if (bytes.size() < 19)
        return date;
    const char tz = bytes[16];
    // With an unknown zone sign the date and time read so far are kept and the zone stays at its
    // default.
    if (tz != '+' && tz != '-' && tz != 'Z')
        return date;
    date.tz = tz;
    take(17, 2, 19, 0, 12, date.tzHour);
    return date;
}

fz_matrix Rot(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A positive angle turns counter-clockwise: at a quarter turn the point (1, 0) goes to (0, 1).
    return fz_make_matrix(c, s, -s, c, 0, 0);
}

fz_matrix GetInverse(const fz_matrix& m)
{
    const float det = m.a * m.d - m.b * m.c;
    // A matrix that flattens the plane has no inverse; the identity stands in so that nothing is
    // divided by zero. Scale 2 with shift 10 along x has determinant 4 and inverts to scale 0.5
    // with shift -5.
    if (std::fabs(det) == 0)
        return fz_identity;
    const float inv = 1 / det;
    return fz_make_matrix(m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, (m.c * m.f - m.d * m.e) * inv,
                          (m.b * m.e - m.a * m.f) * inv);
}

fz_matrix parseInverseTransform(std::string_view content)
{
    fz_matrix result = fz_identity;
    std::vector<float> numbers;
    int depth = 0;
    VTQContentTokenizer lexer(content);
    for (auto t = lexer.next(); t.kind != VTQContentTokenizer::End; t = lexer.next()) {
        if (t.kind == VTQContentTokenizer::Number) {
            if (numbers.size() >= 6)
                numbers.erase(numbers.begin());  // only the six most recent are ever read
            // A number of more than 256 characters is not converted but still takes its place, so
            // the operands around it keep their positions.
            numbers.push_back(t.text.size() > 256 ? 0.0f : (float)vtq::readNumber(t.text));
        } else if (t.kind == VTQContentTokenizer::Keyword && !t.text.empty() && t.text.size() <= 256) {
            if (t.text == "q") {
                ++depth;
            } else if (t.text == "Q") {
                // Only matrices outside any q and Q pair count, since Q undoes those set inside.
                // What is left is the matrix still in force when the content ends.
                --depth;
            } else if (t.text == "cm" && depth == 0 && numbers.size() >= 6) {
                const fz_matrix m = fz_make_matrix(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
                // In PDF a later cm acts on points before an earlier one. Undoing them therefore
                // starts with the inverse of the first matrix, and each further inverse goes on
                // the end.
                result = fz_concat(result, GetInverse(m));
            }
        }
    }
    return result;
}

fz_matrix GetPreContentsInverseTransform(pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page)
        return fz_identity;
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (pdf_is_stream(ctx, contents))
        return parseInverseTransform(streamBytes(ctx, contents));
    if (!pdf_is_array(ctx, contents))
        return fz_identity;
    std::string all;
    // The parts are read as one text because a q in one stream may be closed in a later one. Read
    // singly, each part would start again at depth 0.
    for (int i = 0; i < pdf_array_len(ctx, contents); ++i) {
        pdf_obj* part = pdf_array_get(ctx, contents, i);
        if (pdf_is_stream(ctx, part))
            all += streamBytes(ctx, part);
    }
    return parseInverseTransform(all);
}

int PageRotation(pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    // Rotate may be inherited from a parent node of the page tree, so the lookup climbs.
    int r = ctx && page ? pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate))) : 0;
    if (r < 0)
        r = r + ((-r) / 360) * 360 + 360;
    return r;
}

// Moves the `from` anchor to the origin, turns there, then moves the origin to the `to` anchor, so
// a mark at one anchor ends exactly at the other. On a 600 by 800 page turned by 90, going from
// lower left to lower right sends (0, 0) to (600, 0) and (100, 0) to (600, 100).
fz_matrix GetPageRotationMatrixFromAngle(const std::vector<int>& from, const std::vector<int>& to, fz_rect bounds,
                                         int rotation)
{
    // The size checks protect `anchor`, which reads two entries without looking.
    if (rotation == 0 || from.size() < 2 || to.size() < 2)
        return fz_identity;
    const fz_point a = anchor(from, bounds);
    const fz_point b = anchor(to, bounds);
    return fz_concat(fz_concat(fz_translate(-a.x, -a.y), Rot(angleOf(rotation))), fz_translate(b.x, b.y));
}

fz_matrix GetCenterRotation(fz_rect bounds, int rotation)
{
    if (rotation == 0)
        return fz_identity;
    const float cx = (bounds.x1 - bounds.x0) / 2;
    const float cy = (bounds.y1 - bounds.y0) / 2;
    // The middle of the box is the fixed point of the turn.
    return fz_concat(fz_concat(fz_translate(-cx, -cy), Rot(angleOf(rotation))), fz_translate(cx, cy));
}

fz_matrix GetPageRotationMatrix(pdf_obj* page, int vertalign, int horizalign, fz_rect bounds, bool centred,
                                RotationVariant variant)
{
    const int r = PageRotation(page);
    if (variant == RotationVariant::Watermark && centred)
        return GetCenterRotation(bounds, r);
    int k = -1;
    for (int i = 0; i < 9; ++i)
        if (kAlignments[i][0] == horizalign && kAlignments[i][1] == vertalign)
            k = i;
    // An alignment outside the nine known pairs gets no compensation for the rotation.
    if (k < 0)
        return fz_identity;
    const float pW = bounds.x1 - bounds.x0;
    const float pH = bounds.y1 - bounds.y0;
    const bool quarter = (r / 90) % 2 != 0;
    // Only a background on a page turned by an odd number of quarters needs its sides exchanged.
    // The size checks keep `fit`, which divides by both sides, from being used on an empty page.
    const bool aspect = variant == RotationVariant::Background && quarter && r != 0 && pW > 0 && pH > 0;
    // Swaps the proportions so that a page-sized box still fills the page after the turn: on 600
    // by 800 it becomes 800 by 600, and a quarter turn makes it 600 by 800 again.
    const fz_matrix fit = fz_scale(pH / pW, pW / pH);
    // The centre maps to itself under each rotation, so it has no target anchor to look up.
    if (k == 8) {
        if (!aspect)
            return GetCenterRotation(bounds, r);
        const float cx = pW / 2, cy = pH / 2;
        return fz_concat(fz_concat(fz_concat(fz_translate(-cx, -cy), fit), Rot(angleOf(r))), fz_translate(cx, cy));
    }
    // Corners are entries 0 to 3 and edge middles 4 to 7, and each quarter turn steps one on
    // within its group. Top left is 3, so at 90 it goes to (3 + 1) % 4 = 0, the lower left. The
    // modulo also takes care of angles of 360 and more.
    const int target = k < 4 ? (k + r / 90) % 4 : 4 + (k + r / 90) % 4;
    const std::vector<int> from = {kAlignments[k][0], kAlignments[k][1]};
    const std::vector<int> to = {kAlignments[target][0], kAlignments[target][1]};
    if (!aspect)
        return GetPageRotationMatrixFromAngle(from, to, bounds, r);
    const fz_point a = anchor(from, bounds);
    const fz_point b = anchor(to, bounds);
    // The same path as GetPageRotationMatrixFromAngle with `fit` added. It has to come while the
    // anchor is at the origin, as scaling then leaves the anchor where it is.
    return fz_concat(fz_concat(fz_concat(fz_translate(-a.x, -a.y), fit), Rot(angleOf(r))), fz_translate(b.x, b.y));
}

void GenerateOCGs(pdf_document* doc, pdf_obj* piece, const char* name, bool print, bool view)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !piece)
        return;
    pdf_obj* volatile group = nullptr;
    pdf_obj* volatile membership = nullptr;
    guarded(ctx, [&] {
        group = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put_text_string(ctx, group, PDF_NAME(Name), name);
        pdf_dict_put(ctx, group, PDF_NAME(Type), PDF_NAME(OCG));
        // The usage dictionary belongs to the group and is only borrowed here. The calls ending in
        // _drop take over the new names, so those need no release.
        pdf_obj* usage = pdf_dict_put_dict(ctx, group, PDF_NAME(Usage), 4);
        pdf_dict_puts_drop(ctx, pdf_dict_puts_dict(ctx, usage, "Export", 1), "ExportState", pdf_new_name(ctx, "ON"));
        pdf_dict_put_drop(ctx, pdf_dict_puts_dict(ctx, usage, "PageElement", 1), PDF_NAME(Subtype), pdf_new_name(ctx, "FG"));
        // The caller's two switches become the states for printing and for viewing on screen; the
        // export state is ON in either case.
        pdf_dict_puts_drop(ctx, pdf_dict_put_dict(ctx, usage, PDF_NAME(Print), 1), "PrintState",
                           pdf_new_name(ctx, print ? "ON" : "OFF"));
        pdf_dict_puts_drop(ctx, pdf_dict_put_dict(ctx, usage, PDF_NAME(View), 1), "ViewState",
                           pdf_new_name(ctx, view ? "ON" : "OFF"));
        membership = pdf_add_new_dict(ctx, doc, 2);
        pdf_dict_put(ctx, membership, PDF_NAME(Type), PDF_NAME(OCMD));
        pdf_dict_put(ctx, membership, PDF_NAME(OCGs), group);
        // Attached as the last step, so an error earlier on leaves the piece without a half-built
        // group.
        pdf_dict_put(ctx, piece, PDF_NAME(OC), membership);
    });
    // The dictionaries hold their own references by now, so the local ones are released whether or
    // not the steps succeeded.
    pdf_drop_obj(ctx, membership);
    pdf_drop_obj(ctx, group);
}

pdf_obj* NewSettingsStream(pdf_document* doc, const std::string& xml)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return nullptr;
    pdf_obj* volatile stream = nullptr;
    fz_buffer* volatile buffer = nullptr;
    const bool ok = guarded(ctx, [&] {
        // The buffer gets its own copy of the bytes and does not depend on the caller's string.
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
        stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
    });
    fz_drop_buffer(ctx, buffer);
    if (!ok) {
        pdf_drop_obj(ctx, stream);
        return nullptr;
    }
    return stream;
}

uint64_t SettingsKey(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !stream || !pdf_is_indirect(ctx, stream))
        return 0;
    // The object number fills the upper half and the generation the lower: object 12, generation
    // 0, gives 12 * 2^32. Zero can mean "no key" because object number 0 is never a real object.
    // Pieces that share one settings stream get equal keys.
    return (uint64_t(uint32_t(pdf_to_num(ctx, stream))) << 32) | uint32_t(pdf_to_gen(ctx, stream));
}

void GeneratePieceInfo(pdf_document* doc, pdf_obj* piece, const char* kind, const char* lastModified,
                       pdf_obj* settings)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !piece)
        return;
    guarded(ctx, [&] {
        // Builds a fresh PieceInfo, replacing one that the piece already had. FindMarks relies on
        // this exact path and on the Private entry.
        pdf_obj* info = pdf_dict_puts_dict(ctx, piece, "PieceInfo", 1);
        pdf_obj* data = pdf_dict_puts_dict(ctx, info, "ADBE_CompoundType", 3);
        pdf_dict_puts_drop(ctx, data, "Private", pdf_new_name(ctx, kind));
        pdf_dict_puts_drop(ctx, data, "LastModified", pdf_new_text_string(ctx, lastModified ? lastModified : ""));
        // Without settings the piece can still be found by its kind, but it has no settings stream
        // and its key is 0.
        if (settings)
            pdf_dict_puts(ctx, data, "DocSettings", settings);
    });
}

void BeginSettingsDocument(TiXmlDocument& document)
{
    document.Parse("<?xml version = \"1.0\" encoding = \"UTF-8\" ?>");
}

std::string PrintSettingsDocument(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.Str();
}

bool ReadSettingsDocument(pdf_obj* settings, TiXmlDocument& document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_stream(ctx, settings))
        return false;
    // A stream that cannot be read comes back as empty text, which then fails to parse, so both
    // cases end as false.
    return ParseSettingsText(streamBytes(ctx, settings), document);
}

bool ParseSettingsText(const std::string& text, TiXmlDocument& document)
{
    // Has to come before Parse, whose recursion would otherwise follow the nesting of the text
    // without limit.
    if (nestsTooDeep(text))
        return false;
    document.Parse(text.c_str());
    // Also insists on a root element, which lets LoadAttr use FirstChildElement without a check.
    return !document.Error() && document.FirstChildElement();
}

std::vector<MarkPiece> FindMarks(pdf_obj* page, const char* kind)
{
    // A std::string must not be built from a null pointer.
    if (!kind)
        return {};
    return FindMarks(page, std::vector<std::string>{kind});
}

std::vector<MarkPiece> FindMarks(pdf_obj* page, const std::vector<std::string>& kinds)
{
    std::vector<MarkPiece> marks;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page)
        return marks;
    guarded(ctx, [&] {
        // Looks only at the page's own Resources entry, not at one inherited from a parent. If an
        // error interrupts the walk, the marks found so far are still returned.
        pdf_obj* xobjects = pdf_dict_get(ctx, pdf_dict_get(ctx, page, PDF_NAME(Resources)), PDF_NAME(XObject));
        if (!pdf_is_dict(ctx, xobjects))
            return;
        for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i) {
            pdf_obj* piece = pdf_dict_get_val(ctx, xobjects, i);
            if (!pdf_is_stream(ctx, piece))
                continue;
            pdf_obj* data = pdf_dict_getp(ctx, piece, "PieceInfo/ADBE_CompoundType");
            if (!pdf_is_dict(ctx, data))
                continue;
            pdf_obj* word = pdf_dict_gets(ctx, data, "Private");
            // The kind is accepted as a name, which is how GeneratePieceInfo writes it, or as a
            // string. Anything else becomes empty text.
            const std::string value = pdf_is_name(ctx, word)     ? pdf_to_name(ctx, word)
                                      : pdf_is_string(ctx, word) ? std::string(pdf_to_str_buf(ctx, word),
                                                                               pdf_to_str_len(ctx, word))
                                                                 : std::string();
            if (std::find(kinds.begin(), kinds.end(), value) == kinds.end())
                continue;
            MarkPiece mark;
            mark.name = pdf_to_name(ctx, pdf_dict_get_key(ctx, xobjects, i));
            mark.piece = piece;
            pdf_obj* settings = pdf_dict_gets(ctx, data, "DocSettings");
            // A mark without a settings stream stays in the list, so it can still be removed.
            if (pdf_is_stream(ctx, settings)) {
                mark.settings = settings;
                mark.key = SettingsKey(settings);
            }
            marks.push_back(mark);
        }
    });
    // Gives an order that does not hang on the dictionary. It compares bytes, so "Fm10" comes
    // before "Fm2".
    std::sort(marks.begin(), marks.end(), [](const MarkPiece& a, const MarkPiece& b) { return a.name < b.name; });
    return marks;
}

namespace {

// Whether what is left of a mark's content stream only placed the mark: state saves, matrices and
// graphics states, nothing drawn. The graphics states it names are added to `states`.
bool onlyPlacement(std::string_view content, std::vector<std::string>& states)
{
    // "q 1 0 0 1 0 0 cm /GS0 gs Q" counts as placement and adds GS0, while a single painting
    // operator turns the answer to false. Names may have been added even then, which is why Remove
    // checks that a state is unused before deleting it.
    bool placement = true;
    VTQContentTokenizer::forEachOperation(content, [&](const VTQContentTokenizer::Operation& op) {
        if (op.op == "gs" && op.operands.size() == 1 && op.operands[0].kind == VTQContentTokenizer::Name)
            states.push_back(VTQContentTokenizer::decodeName(op.operands[0].text));
        else if (op.op != "q" && op.op != "Q" && op.op != "cm")
            placement = false;
        return placement;
    });
    return placement;
}

std::vector<pdf_obj*> contentStreams(fz_context* ctx, pdf_obj* contents)
{
    std::vector<pdf_obj*> streams;
    if (pdf_is_stream(ctx, contents))
        streams.push_back(contents);
    // Array entries that are not streams are kept too, so an index in this list is also the index
    // in the Contents array.
    for (int i = 0; pdf_is_array(ctx, contents) && i < pdf_array_len(ctx, contents); ++i)
        streams.push_back(pdf_array_get(ctx, contents, i));
    return streams;
}

}  // namespace

MarkRemoval::MarkRemoval(VTQPDFDocument* owner) : m_owner(owner), m_document(owner ? owner->GetDocument() : nullptr) {}

void MarkRemoval::Remove(pdf_obj* page, const MarkPiece& mark)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !page || mark.name.empty())
        return;
    // Holds a reference, so the object outlives its removal from the page until Finish. Direct
    // objects have no number of their own and vanish with their container.
    auto detach = [&](pdf_obj* object) {
        if (object && pdf_is_indirect(ctx, object))
            m_detached.push_back(pdf_keep_obj(ctx, object));
    };
    guarded(ctx, [&] {
        pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        // Noted before the entry is deleted further down, as the lookup by name would then find
        // nothing.
        detach(pdf_dict_gets(ctx, xobjects, mark.name.c_str()));
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        std::vector<pdf_obj*> streams = contentStreams(ctx, contents);
        std::vector<std::string> states;
        // Runs backwards so that deleting an entry does not shift those still to be visited.
        for (int i = int(streams.size()) - 1; i >= 0; --i) {
            pdf_obj* stream = streams[size_t(i)];
            if (!pdf_is_stream(ctx, stream))
                continue;
            const std::string text = StreamData(stream);
            const std::string rest = VTQContentTokenizer::removeDo(text, mark.name);
            // An unchanged length means that this stream never drew the mark.
            if (rest.size() == text.size())
                continue;
            // The stream draws something else as well, so it stays and only the call to the mark
            // is cut out.
            if (!onlyPlacement(rest, states)) {
                vtq::ap::storeContent(m_document, stream, rest);
                continue;
            }
            // The stream only placed the mark: it goes from the page.
            detach(stream);
            if (pdf_is_array(ctx, contents))
                pdf_array_delete(ctx, contents, i);
            else
                pdf_dict_del(ctx, page, PDF_NAME(Contents));
            // Keeps the list in step with the array and leaves just the surviving streams for the
            // name check below.
            streams.erase(streams.begin() + i);
        }
        // The content array made to hold the mark's stream beside the page's goes with it.
        if (pdf_is_array(ctx, contents) && pdf_array_len(ctx, contents) <= 1) {
            detach(contents);
            if (pdf_array_len(ctx, contents) == 1) {
                // The array holds the stream and goes when Contents is replaced, so the stream
                // gets a reference of its own for the exchange.
                pdf_obj* only = pdf_keep_obj(ctx, pdf_array_get(ctx, contents, 0));
                pdf_dict_put(ctx, page, PDF_NAME(Contents), only);
                pdf_drop_obj(ctx, only);
            } else
                pdf_dict_del(ctx, page, PDF_NAME(Contents));
        }
        pdf_dict_dels(ctx, xobjects, mark.name.c_str());
        // A graphics state the mark was drawn with stays only while the page still names it.
        pdf_obj* extGStates = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
        if (!states.empty() && pdf_is_dict(ctx, extGStates)) {
            std::vector<std::string> used;
            // Read after the rewriting above, so the mark's own use no longer counts. Any mention
            // of the name in a remaining stream keeps the state.
            for (pdf_obj* stream : streams)
                if (pdf_is_stream(ctx, stream))
                    VTQContentTokenizer::collectNames(StreamData(stream), used);
            for (const std::string& state : states) {
                if (std::find(used.begin(), used.end(), state) != used.end())
                    continue;
                detach(pdf_dict_gets(ctx, extGStates, state.c_str()));
                pdf_dict_dels(ctx, extGStates, state.c_str());
            }
        }
        // Resource kinds that were made for the mark alone.
        for (pdf_obj* kind : {PDF_NAME(XObject), PDF_NAME(ExtGState)}) {
            pdf_obj* dict = pdf_dict_get(ctx, resources, kind);
            if (pdf_is_dict(ctx, dict) && pdf_dict_len(ctx, dict) == 0)
                pdf_dict_del(ctx, resources, kind);
        }
    });
    // Set even if an error cut the steps short, since the page may already have been changed by
    // then.
    m_removed = true;
}

void MarkRemoval::Finish()
{
    fz_context* ctx = vtq::ctx();
    if (m_removed && m_owner)
        m_owner->RequireFullSave();
    if (!ctx || m_detached.empty())
        return;
    // Runs once for all pages and before the references are released, as it works on the collected
    // objects.
    DropDetachedObjects(ctx, m_document, m_detached);
    for (pdf_obj* object : m_detached)
        pdf_drop_obj(ctx, object);
    // Emptying the list keeps a second call from dropping the same references again.
    m_detached.clear();
}

bool WriteBitmapPng(FPDF_BITMAP bitmap, const char* path)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !bitmap || !path || !*path)
        return false;
    fz_pixmap* volatile pix = nullptr;
    const bool ok = guarded(ctx, [&] {
        pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), bitmap->width, bitmap->height, nullptr, 1);
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x) {
                const uint8_t* s = bitmap->buffer + size_t(y) * bitmap->stride + size_t(x) * 4;
                unsigned char* d = pix->samples + size_t(y) * pix->stride + size_t(x) * 4;
                const unsigned a = s[3];
                // Fitz pixmaps hold colour already multiplied by alpha, and the bitmap's
                // blue-first order is turned round here. A value of 200 at alpha 128 becomes 200 *
                // 128 / 255 = 100.
                d[0] = (unsigned char)(s[2] * a / 255);
                d[1] = (unsigned char)(s[1] * a / 255);
                d[2] = (unsigned char)(s[0] * a / 255);
                d[3] = (unsigned char)a;
            }
        fz_save_pixmap_as_png(ctx, pix, path);
    });
    fz_drop_pixmap(ctx, pix);
    return ok;
}


FPDF_BITMAP PieceImage(pdf_document* doc, pdf_obj* piece, FPDF_BITMAP* mask)
{
    fz_context* ctx = vtq::ctx();
    // Cleared first, so the caller has a defined value on each path out.
    if (mask)
        *mask = nullptr;
    pdf_obj* stream = ctx && piece ? firstImage(ctx, piece) : nullptr;
    if (!stream)
        return nullptr;
    FPDF_BITMAP image = imageBitmap(ctx, doc, stream);
    pdf_obj* smask = pdf_dict_get(ctx, stream, PDF_NAME(SMask));
    // The mask is rendered only when asked for and when the image itself succeeded. It becomes a
    // bitmap of its own, separate from the image.
    if (image && mask && pdf_is_stream(ctx, smask))
        *mask = imageBitmap(ctx, doc, smask);
    return image;
}

bool PieceHasImage(pdf_obj* piece)
{
    fz_context* ctx = vtq::ctx();
    return ctx && piece && firstImage(ctx, piece);
}

std::string StreamData(pdf_obj* stream, bool raw)
{
    fz_context* ctx = vtq::ctx();
    std::string out;
    if (!ctx || !stream)
        return out;
    fz_buffer* volatile buffer = nullptr;
    guarded(ctx, [&] {
        // Raw gives the bytes as stored, without undoing the stream's filters.
        buffer = raw ? pdf_load_raw_stream(ctx, stream) : pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &data);
        // Copied out so that the buffer can be released. A failed read gives the same empty result
        // as an empty stream.
        out.assign(reinterpret_cast<const char*>(data), length);
    });
    fz_drop_buffer(ctx, buffer);
    return out;
}

void KeepPiece(pdf_obj*& field, pdf_obj* piece)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return;
    // The new reference is taken before the old one is dropped, so setting the same piece again
    // cannot free it in between. Null is allowed on both sides.
    pdf_keep_obj(ctx, piece);
    pdf_drop_obj(ctx, field);
    field = piece;
}

void ReplaceOwnedString(char*& field, const char* value)
{
    std::free(field);
    field = value ? strdup(value) : nullptr;
}

float SettingsFloat(double value)
{
    // NaN is caught first because clamp would pass it through. Limiting comes before the cast,
    // since 1e40 does not fit in a float; it becomes FLT_MAX.
    if (std::isnan(value))
        return 0;
    return float(std::clamp(value, double(-FLT_MAX), double(FLT_MAX)));
}

int QuerySettingsNumber(const TiXmlElement* element, const char* name, double* value)
{
    const char* text = element->Attribute(name);
    if (!text)
        return TIXML_NO_ATTRIBUTE;
    size_t used = 0;
    const double number = vtq::readNumber(text, &used);
    // Nothing consumed means that the attribute holds no number. In both error cases `value` is
    // left untouched.
    if (!used)
        return TIXML_WRONG_TYPE;
    *value = number;
    return TIXML_SUCCESS;
}

void SetSettingsNumber(TiXmlElement* element, const char* name, double value)
{
    element->SetAttribute(name, vtq::generalText(value, 6).c_str());
}

int PageCount(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    volatile int count = 0;
    // An error leaves the count at 0, so loops over the pages simply do nothing.
    if (ctx && doc)
        guarded(ctx, [&] { count = pdf_count_pages(ctx, doc); });
    return count;
}

pdf_obj* PageObject(pdf_document* doc, int index)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* volatile page = nullptr;
    // The page is borrowed from the document and must not be dropped by the caller. A failed
    // lookup leaves it null, which the check below passes on as null.
    if (ctx && doc)
        guarded(ctx, [&] { page = pdf_lookup_page_obj(ctx, doc, index); });
    return pdf_is_dict(ctx, page) ? page : nullptr;
}

}  // namespace vtq::marks
