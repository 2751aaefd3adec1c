// The text, field and appearance entries of VTQPDFAnnotation: what the in-place editors read and
// write on widgets and free texts, and the appearance the engine draws for their text. Entries
// are read and written through the dictionaries; MuPDF's form layer is not used.

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQDefaultAppearance.h"
#include "core/forms/VTQPDFWidgetAppearance.h"
#include "core/annots/VTQFieldChain.h"
#include "core/forms/VTQFieldObjects.h"

#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using vtq::nav::newTextString;
using vtq::nav::textOf;
using vtq::nav::utf16FromUTF8;

namespace {

using vtq::annots::kMaxFieldDepth;
// Upper bound on how many options, selected indexes and selected values are read from a field.
constexpr int kMaxOptions = 10000;

// The first dictionary up the /Parent chain (the widget included) that holds `key`.
pdf_obj* inherited(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    return vtq::annots::inheritedFieldEntry(ctx, dict, key);
}

// The field that owns the value: the nearest dictionary with /T, else the widget itself.
pdf_obj* valueHolder(fz_context* ctx, pdf_obj* widget)
{
    return vtq::annots::fieldValueHolder(ctx, widget);
}

// The document's form dictionary, the last place to look for a widget's default appearance and
// alignment.
pdf_obj* formDict(fz_context* ctx, pdf_document* doc)
{
    return pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
}

// Writes a number for a content stream with at most four decimals: 12.5 becomes "12.5" and 3
// becomes "3". Non-finite input becomes 0, as PDF has no notation for it.
std::string num(double v)
{
    if (!std::isfinite(v))
        v = 0;
    std::string s = vtq::fixedText(v, 4);
    // Trimming relies on the decimals being present in the text; a bare "100" would otherwise
    // shrink to "1".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and trims down to "-0".
    return s == "-0" ? "0" : s;
}

// Turns 1 (gray), 3 (RGB) or 4 (CMYK) components into RGB. Callers must rule out a count of 0
// first, because any count other than 1 and 4 is read as three values. CMYK 0, 0.5, 1, 0.2 gives
// 0.8, 0.4, 0.
void toRGB(const float* in, int n, float rgb[3])
{
    if (n == 1) {
        rgb[0] = rgb[1] = rgb[2] = in[0];
    } else if (n == 4) {
        for (int i = 0; i < 3; ++i)
            rgb[i] = (1 - in[i]) * (1 - in[3]);
    } else {
        for (int i = 0; i < 3; ++i)
            rgb[i] = in[i];
    }
}

bool readColorArray(fz_context* ctx, pdf_obj* array, float rgb[3])
{
    const int n = pdf_array_len(ctx, array);
    // An empty array, which PDF uses for no colour, is reported as false just like a missing one,
    // so callers paint nothing for it.
    if (n != 1 && n != 3 && n != 4)
        return false;
    float values[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        values[i] = pdf_array_get_real(ctx, array, i);
    toRGB(values, n, rgb);
    return true;
}

// Code points of UTF-8; bad bytes become U+FFFD.
std::u32string codePoints(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The sequence length comes from the high bits of the lead byte; 0 marks a byte that
        // cannot start a character.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Only one byte is skipped, so decoding resumes at the very next one. A three-byte
        // sequence cut off after two bytes yields two replacement characters.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E2
        // 82 AC the lead gives 2, then 0x82, then 0x20AC, the euro sign.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// A code point in the standard Latin text encoding of the appearance font; '?' where none fits.
unsigned char winAnsi(char32_t cp)
{
    // Printable ASCII and the range A0 to FF have the same numbers in Unicode and in this
    // encoding, so they pass straight through.
    if (cp >= 0x20 && cp < 0x7F)
        return static_cast<unsigned char>(cp);
    if (cp >= 0xA0 && cp <= 0xFF)
        return static_cast<unsigned char>(cp);
    // Codes 80 to 9F differ from Unicode and need a mapping. Characters not listed, tabs and other
    // controls included, are drawn as a question mark.
    switch (cp) {
    case 0x20AC: return 0x80;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    default: return '?';
    }
}

// Builds a PDF string literal from single-byte codes as made by winAnsi, not from UTF-8.
std::string literal(const std::string& bytes)
{
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            // Three octal digits are always written, so a digit that follows in the text is not
            // taken as part of the escape: byte 80 hex followed by "1" becomes \2001.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + ")";
}

// Advances of the 256 codes of the appearance font at size 1, read once per appearance.
bool readAdvances(fz_context* ctx, float advances[256])
{
    // Declared outside the guarded body and volatile, so the font can be dropped afterwards even
    // if measuring a glyph failed.
    fz_font* volatile font = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        font = fz_new_base14_font(ctx, "Helvetica");
        for (int code = 0; code < 256; ++code) {
            // The upper half of the codes has to go through the Windows-1252 table, because the
            // font is asked for glyphs by Unicode value.
            const int unicode = code >= 0x80 ? fz_unicode_from_windows_1252[code] : code;
            advances[code] = fz_advance_glyph(ctx, font, fz_encode_character(ctx, font, unicode), 0);
        }
    });
    if (font)
        fz_drop_font(ctx, font);
    // On false the table may be only partly filled and must not be used.
    return ok;
}

// Sums plain advances without kerning, which matches how a simple Tj operator places the glyphs.
float lineWidth(const float advances[256], const std::string& line, float size)
{
    float w = 0;
    for (unsigned char code : line)
        w += advances[code] * size;
    return w;
}

// Text lines as they are drawn: the value's own line breaks, then words wrapped to the width
// for multi-line text.
std::vector<std::string> layoutLines(const float advances[256], const std::string& text, float size, float width,
                                     bool wrap)
{
    std::vector<std::string> lines;
    std::string current;
    const std::u32string cps = codePoints(text);
    // The bound keeps a huge text from producing endless lines; with the final push below, the
    // result holds at most 1001.
    for (size_t i = 0; i < cps.size() && lines.size() < 1000; ++i) {
        const char32_t cp = cps[i];
        if (cp == '\r' || cp == '\n') {
            // A carriage return followed by a line feed counts as one break, not two.
            if (cp == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n')
                ++i;
            lines.push_back(current);
            current.clear();
            continue;
        }
        const unsigned char code = winAnsi(cp);
        current.push_back(static_cast<char>(code));
        // A space never starts a new line, so it may hang over the edge. A single character is
        // kept even when it is wider than the line; otherwise the loop could push empty lines.
        if (!wrap || code == ' ' || lineWidth(advances, current, size) <= width || current.size() == 1)
            continue;
        // Break after the last space, or inside a word longer than the line.
        const size_t space = current.find_last_of(' ');
        // With room for "hello wo", adding the "r" pushes "hello" and carries "wor" over. The
        // space at the break is dropped.
        if (space != std::string::npos && space + 1 < current.size()) {
            lines.push_back(current.substr(0, space));
            current.erase(0, space + 1);
        } else {
            // No space to break at: the character that no longer fits is taken back and opens the
            // next line.
            current.pop_back();
            lines.push_back(current);
            current.assign(1, static_cast<char>(code));
        }
    }
    // The remainder is pushed even when empty, so an empty text gives one empty line and a
    // trailing line break gives an empty last line.
    lines.push_back(current);
    return lines;
}

}  // namespace

// A widget looks in its own dictionary, up its parent chain and then in the form dictionary; other
// annotations use only their own entry.
int VTQPDFAnnotation::GetDefaultAppearance(DefaultAppearance* da) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !da)
        return 0;
    // The entry is borrowed from its dictionary, so it is not dropped. Converting it to
    // std::string waits until after the guarded body, because an error jump would skip C++
    // destructors.
    pdf_obj* volatile entry = nullptr;
    vtq::guarded(ctx, [&] {
        entry = m_type == VTQ_ANNOTATION_WIDGET ? inherited(ctx, m_dict, PDF_NAME(DA)) : pdf_dict_get(ctx, m_dict, PDF_NAME(DA));
        if (!entry && m_type == VTQ_ANNOTATION_WIDGET && m_document && m_document->GetDocument())
            entry = pdf_dict_get(ctx, formDict(ctx, m_document->GetDocument()), PDF_NAME(DA));
    });
    const std::string text = textOf(entry);
    DefaultAppearance parsed;
    // Parsing goes into a local, so a failure leaves the caller's structure as it was. Callers
    // here count on that and go on with its defaults.
    if (!VTQParseDefaultAppearance(text, &parsed))
        return 0;
    *da = parsed;
    return 1;
}

bool VTQPDFAnnotation::GetDefaultAppearanceRGB(float rgb[3]) const
{
    DefaultAppearance da;
    // An appearance string that sets no colour yields false and leaves rgb untouched, so the
    // caller can choose its own default.
    if (!GetDefaultAppearance(&da) || da.colorComponents == 0)
        return false;
    toRGB(da.color, da.colorComponents, rgb);
    return true;
}

int VTQPDFAnnotation::SetDefaultAppearanceRGB(const float rgb[3])
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !rgb)
        return 0;
    DefaultAppearance da;
    // Without a usable font the string would be incomplete, so Helv is put in; a positive size
    // already parsed is kept, otherwise 12 is used.
    if (!GetDefaultAppearance(&da) || da.fontName.empty()) {
        da.fontName = "Helv";
        da.fontSize = da.fontSize > 0 ? da.fontSize : 12;
    }
    da.color[0] = rgb[0];
    da.color[1] = rgb[1];
    da.color[2] = rgb[2];
    const std::string text = VTQFormatDefaultAppearance(da);
    pdf_obj* value = newTextString(utf16FromUTF8(text));
    if (!value)
        return 0;
    // Written to this annotation's own dictionary even if the old value was inherited, so other
    // widgets of the field or form keep theirs. The put call consumes the reference to value, also
    // when it fails.
    return vtq::guarded(ctx, [&] { pdf_dict_put_drop(ctx, m_dict, PDF_NAME(DA), value); }) ? 1 : 0;
}

std::string VTQPDFAnnotation::GetContentsUTF8() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return {};
    pdf_obj* volatile entry = nullptr;
    vtq::guarded(ctx, [&] { entry = pdf_dict_get(ctx, m_dict, PDF_NAME(Contents)); });
    return textOf(entry);
}

int VTQPDFAnnotation::SetContents(const std::string& utf8)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_engine || !m_engine->SetContents(utf8.c_str()))
        return 0;
    // The rich text would still carry the old wording, so it is removed once the plain contents
    // are set. If only this removal fails, the result is 0 although the contents have already
    // changed.
    return vtq::guarded(ctx, [&] { pdf_dict_del(ctx, m_dict, PDF_NAME(RC)); }) ? 1 : 0;
}

// Returns 0, 1 or 2 for left, centred or right, and -1 when there is no dictionary to ask. A
// stored value outside that range, such as 3, counts as 0.
int VTQPDFAnnotation::GetAlignment() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return -1;
    volatile int q = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = m_type == VTQ_ANNOTATION_WIDGET ? inherited(ctx, m_dict, PDF_NAME(Q)) : pdf_dict_get(ctx, m_dict, PDF_NAME(Q));
        // Widgets without an inherited alignment fall back to the form-wide one.
        if (!entry && m_type == VTQ_ANNOTATION_WIDGET && m_document && m_document->GetDocument())
            entry = pdf_dict_get(ctx, formDict(ctx, m_document->GetDocument()), PDF_NAME(Q));
        q = pdf_to_int(ctx, entry);
    });
    return q >= 0 && q <= 2 ? q : 0;
}

int VTQPDFAnnotation::SetAlignment(int quadding)
{
    return m_engine ? m_engine->SetFreetextAlignment(static_cast<VTQ_ALIGNMENT>(quadding)) : 0;
}

// Background (BG) and border (BC) colours live in the MK sub-dictionary; any other key, such as C,
// is read from the annotation itself. The output is written only when a colour was found.
bool VTQPDFAnnotation::GetColorEntry(const char* which, float rgb[3]) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !which)
        return false;
    volatile bool found = false;
    float out[3] = {0, 0, 0};
    vtq::guarded(ctx, [&] {
        pdf_obj* array = nullptr;
        if (std::strcmp(which, "BG") == 0 || std::strcmp(which, "BC") == 0)
            array = pdf_dict_gets(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(MK)), which);
        else
            array = pdf_dict_gets(ctx, m_dict, which);
        found = readColorArray(ctx, array, out);
    });
    if (found)
        std::copy(out, out + 3, rgb);
    return found;
}

int VTQPDFAnnotation::GetAnnotationRotation() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int rotation = 0;
    vtq::guarded(ctx, [&] {
        // Widgets keep their rotation in the MK sub-dictionary, other annotations in Rotate.
        pdf_obj* r = m_type == VTQ_ANNOTATION_WIDGET ? pdf_dict_get(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(MK)), PDF_NAME(R))
                                                     : pdf_dict_get(ctx, m_dict, PDF_NAME(Rotate));
        rotation = vtq::nav::clampedInt(ctx, r);
    });
    // The remainder of a negative number is negative in C++, hence the added full turn: -90 gives
    // 270 and 450 gives 90.
    return ((rotation % 360) + 360) % 360;
}

namespace {

// The partial names from `dict` up its /Parent chain joined with dots, the top field's first; a
// chain that loops ends where it meets itself.
std::string fullNameFrom(fz_context* ctx, pdf_obj* from)
{
    // Filled from the lowest field upwards. Each level adds at most one entry and the depth is
    // capped at the array size, so it cannot overflow.
    pdf_obj* parts[kMaxFieldDepth];
    volatile int count = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* dict = from;
        int seen[kMaxFieldDepth];
        int n = 0;
        for (int depth = 0; depth < kMaxFieldDepth && pdf_is_dict(ctx, dict); ++depth) {
            // Only indirect objects have a number to recognise them by. Direct dictionaries get 0,
            // are left out of the loop check and are bounded by the depth cap alone.
            const int number = pdf_is_indirect(ctx, dict) ? pdf_to_num(ctx, dict) : 0;
            for (int i = 0; i < depth && number > 0; ++i)
                if (seen[i] == number)
                    dict = nullptr;
            if (!dict)
                break;
            seen[depth] = number;
            // A level without a partial name, such as a widget that is merely one view of its
            // field, adds nothing to the full name.
            if (pdf_obj* t = pdf_dict_get(ctx, dict, PDF_NAME(T)))
                parts[n++] = t;
            dict = pdf_dict_get(ctx, dict, PDF_NAME(Parent));
        }
        // Set last, so an error on the way up gives an empty name, not a truncated one.
        count = n;
    });
    std::string name;
    // Walks backwards to put the top field first: parts "city", "address" become "address.city".
    for (int i = count - 1; i >= 0; --i) {
        if (!name.empty())
            name += '.';
        name += textOf(parts[i]);
    }
    return name;
}

}  // namespace

std::string VTQPDFAnnotation::GetFieldFullName() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return {};
    return fullNameFrom(ctx, m_dict);
}

std::string VTQPDFAnnotation::GetFieldParentFullName() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return {};
    pdf_obj* volatile above = nullptr;
    vtq::guarded(ctx, [&] {
        // Starts above the dictionary that holds the name, not above the widget. For a nameless
        // widget of field "a.b" the result is therefore "a", and a top-level field gives an empty
        // string.
        above = pdf_dict_get(ctx, vtq::annots::fieldValueHolder(ctx, m_dict), PDF_NAME(Parent));
    });
    return above ? fullNameFrom(ctx, above) : std::string();
}

int VTQPDFAnnotation::GetFieldFlags() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int flags = 0;
    // Flags are inheritable, so a widget without its own takes those of the nearest field above; 0
    // means none were found.
    vtq::guarded(ctx, [&] { flags = pdf_to_int(ctx, inherited(ctx, m_dict, PDF_NAME(Ff))); });
    return flags;
}

std::string VTQPDFAnnotation::GetFieldText() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return {};
    pdf_obj* volatile value = nullptr;
    vtq::guarded(ctx, [&] {
        value = inherited(ctx, m_dict, PDF_NAME(V));
        // A list with several selected values stores an array; only its first element is returned
        // here, and GetSelectedIndexes covers them all.
        if (pdf_is_array(ctx, value))
            value = pdf_array_get(ctx, value, 0);
    });
    return textOf(value);
}

std::string VTQPDFAnnotation::GetFieldDefaultText() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return {};
    pdf_obj* volatile value = nullptr;
    vtq::guarded(ctx, [&] { value = inherited(ctx, m_dict, PDF_NAME(DV)); });
    return textOf(value);
}

// Stores the value only; the widget's drawn appearance is not rebuilt here.
int VTQPDFAnnotation::SetFieldText(const std::string& utf8)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    pdf_obj* value = newTextString(utf16FromUTF8(utf8));
    if (!value)
        return 0;
    return vtq::guarded(ctx, [&] {
        // The value goes to the field, not to the single widget, so all widgets that show the
        // field share it.
        pdf_obj* holder = valueHolder(ctx, m_dict);
        pdf_dict_put_drop(ctx, holder, PDF_NAME(V), value);
        // The old selection indexes have to go, because GetSelectedIndexes prefers them to the
        // value and would still report the previous choice.
        pdf_dict_del(ctx, holder, PDF_NAME(I));
        // A rich value would be shown instead of the plain one.
        pdf_dict_dels(ctx, holder, "RV");
    }) ? 1 : 0;
}

std::vector<std::pair<std::string, std::string>> VTQPDFAnnotation::GetOptions() const
{
    std::vector<std::pair<std::string, std::string>> options;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return options;
    pdf_obj* volatile opt = nullptr;
    volatile int count = 0;
    vtq::guarded(ctx, [&] {
        opt = inherited(ctx, m_dict, PDF_NAME(Opt));
        count = std::min(pdf_array_len(ctx, opt), kMaxOptions);
    });
    // Each option is read in its own guarded scope and always adds a pair, so a position in the
    // result stays equal to the position in Opt, which the selection indexes refer to.
    for (int i = 0; i < count; ++i) {
        pdf_obj* volatile exportValue = nullptr;
        pdf_obj* volatile display = nullptr;
        vtq::guarded(ctx, [&] {
            pdf_obj* item = pdf_array_get(ctx, opt, i);
            // An option is either an array of export value and display text, or a single string
            // serving as both.
            if (pdf_is_array(ctx, item)) {
                exportValue = pdf_array_get(ctx, item, 0);
                display = pdf_array_get(ctx, item, 1);
            } else {
                exportValue = item;
                display = item;
            }
        });
        options.emplace_back(textOf(exportValue), textOf(display));
    }
    return options;
}

// Uses the stored index array first and falls back to matching the field's value against the
// options' export values.
std::vector<int> VTQPDFAnnotation::GetSelectedIndexes() const
{
    std::vector<int> indexes;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return indexes;
    const auto options = GetOptions();
    pdf_obj* volatile selection = nullptr;
    pdf_obj* volatile value = nullptr;
    vtq::guarded(ctx, [&] {
        selection = inherited(ctx, m_dict, PDF_NAME(I));
        value = inherited(ctx, m_dict, PDF_NAME(V));
    });
    volatile int n = 0;
    vtq::guarded(ctx, [&] { n = std::min(pdf_array_len(ctx, selection), kMaxOptions); });
    for (int i = 0; i < n; ++i) {
        volatile int index = -1;
        vtq::guarded(ctx, [&] { index = pdf_array_get_int(ctx, selection, i); });
        // Indexes outside the option list are dropped, so callers can use the result to subscript
        // GetOptions directly.
        if (index >= 0 && index < static_cast<int>(options.size()))
            indexes.push_back(static_cast<int>(index));
    }
    if (!indexes.empty())
        return indexes;
    std::vector<std::string> values;
    // A count of -1 marks a single value, as opposed to an array, which may be empty.
    vtq::guarded(ctx, [&] { n = pdf_is_array(ctx, value) ? std::min(pdf_array_len(ctx, value), kMaxOptions) : -1; });
    if (n < 0) {
        values.push_back(textOf(value));
    } else {
        for (int i = 0; i < n; ++i) {
            pdf_obj* volatile element = nullptr;
            vtq::guarded(ctx, [&] { element = pdf_array_get(ctx, value, i); });
            values.push_back(textOf(element));
        }
    }
    // Each value picks the first option with the same export value, so duplicates resolve to the
    // earlier one. With options us/USA and de/Germany, the value "de" gives index 1.
    for (const std::string& v : values)
        for (size_t i = 0; i < options.size(); ++i)
            if (!v.empty() && options[i].first == v) {
                indexes.push_back(static_cast<int>(i));
                break;
            }
    return indexes;
}

int VTQPDFAnnotation::SetSelectedIndex(int index)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    const auto options = GetOptions();
    // Also refuses every index when the field has no options.
    if (index < 0 || index >= static_cast<int>(options.size()))
        return 0;
    // The export value is stored, not the display text, since GetSelectedIndexes matches on the
    // export value.
    pdf_obj* value = newTextString(utf16FromUTF8(options[index].first));
    if (!value)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_obj* holder = valueHolder(ctx, m_dict);
        pdf_dict_put_drop(ctx, holder, PDF_NAME(V), value);
        // Value and index array are written together on the same field, replacing any earlier
        // multiple selection.
        pdf_obj* selection = pdf_dict_put_array(ctx, holder, PDF_NAME(I), 1);
        pdf_array_push_int(ctx, selection, index);
    }) ? 1 : 0;
}

std::string VTQPDFAnnotation::GetOnStateName() const
{
    if (!vtq::ctx() || !m_dict)
        return "Yes";
    return vtq::fields::onState(m_dict);
}

int VTQPDFAnnotation::IsChecked() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    pdf_obj* volatile as = nullptr;
    pdf_obj* volatile v = nullptr;
    vtq::guarded(ctx, [&] {
        as = pdf_dict_get(ctx, m_dict, PDF_NAME(AS));
        v = inherited(ctx, m_dict, PDF_NAME(V));
    });
    // The widget's own state decides if present: "Off" is unchecked and any other name is checked.
    std::string state = textOf(as);
    if (state.empty()) {
        // Without a state of its own a widget is on when the field's value is its on state.
        const std::string value = textOf(v);
        if (value.empty() || value == "Off")
            return 0;
        return value == GetOnStateName() ? 1 : 0;
    }
    return state != "Off" ? 1 : 0;
}

int VTQPDFAnnotation::SetChecked(int on)
{
    // One value on the field, its other buttons off.
    return m_engine ? m_engine->SetChecked(on) : 0;
}

int VTQPDFAnnotation::ResetField()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    const int type = GetWidgetType();
    const bool ok = vtq::guarded(ctx, [&] {
        // The value returns to the default held by the same dictionary, or is removed when there
        // is none; the old selection indexes would no longer fit and go as well.
        pdf_obj* holder = valueHolder(ctx, m_dict);
        pdf_obj* dv = pdf_dict_get(ctx, holder, PDF_NAME(DV));
        if (dv)
            pdf_dict_put(ctx, holder, PDF_NAME(V), dv);
        else
            pdf_dict_del(ctx, holder, PDF_NAME(V));
        pdf_dict_del(ctx, holder, PDF_NAME(I));
    });
    if (!ok)
        return 0;
    // These widget types also show their value through an appearance state, which has to follow
    // the reset: it becomes the on state if the new value equals that name, else Off.
    if (type == 1 || type == 2) {
        const std::string onName = GetOnStateName();
        const bool on = !onName.empty() && GetFieldText() == onName;
        const char* volatile name = onName.c_str();
        vtq::guarded(ctx, [&] {
            if (on)
                pdf_dict_put_name(ctx, m_dict, PDF_NAME(AS), name);
            else
                pdf_dict_put(ctx, m_dict, PDF_NAME(AS), PDF_NAME(Off));
        });
    }
    return 1;
}

// The normal appearance of a text or choice widget (built by the form layer), or of a free
// text: background, border and the text in the standard Helvetica, which every reader has.
int VTQPDFAnnotation::updateTextAp()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !m_document || !m_document->GetDocument())
        return 0;
    // Widgets are drawn by the shared builder; its resources reference belongs to this method and
    // is dropped once the appearance has been written.
    if (m_type == VTQ_ANNOTATION_WIDGET) {
        VTQWidgetAppearance appearance;
        if (!VTQBuildWidgetAppearance(*this, &appearance))
            return 0;
        const int written = setNormalAppearance(appearance.content, 0, 0, appearance.width, appearance.height,
                                                appearance.resources);
        pdf_drop_obj(ctx, appearance.resources);
        return written;
    }
    pdf_document* doc = m_document->GetDocument();
    _VTQ_RECT r;
    GetRect(&r);
    // The rectangle's corners may come in either order. Only its size matters here, because the
    // content is drawn in a box that starts at 0, 0.
    const float width = std::fabs(r.right - r.left);
    const float height = std::fabs(r.top - r.bottom);
    const float bw = GetBorderWidthValue();
    DefaultAppearance da;
    const bool hasDA = GetDefaultAppearance(&da) != 0;
    float textRGB[3] = {0, 0, 0};
    // The component count is tested first, as toRGB would read three values for a count of 0.
    if (hasDA && da.colorComponents)
        toRGB(da.color, da.colorComponents, textRGB);
    float fill[3], stroke[3];
    const bool hasFill = GetColorEntry("C", fill);
    // A text box's border takes the text colour of its default appearance.
    const bool hasStroke = hasDA && da.colorComponents;
    std::copy(textRGB, textRGB + 3, stroke);
    const bool multiline = true;
    const std::string text = GetContentsUTF8();
    const int quadding = GetAlignment();
    const float opacity = GetOpacity();
    // Text keeps two units of distance from the inner edge of the border on each side.
    const float inset = bw + 2;
    float size = hasDA ? da.fontSize : 12;
    // A size of 0 asks for automatic sizing in PDF, so a concrete one has to be chosen before
    // laying out lines.
    if (size <= 0)
        size = multiline ? 12 : std::clamp((height - 2 * bw) * 0.7f, 4.0f, 24.0f);
    size = std::min(size, 200.0f);

    // Later operators paint over earlier ones, so the order is background, border, clip, text. The
    // q here and the Q at the end keep these settings local.
    std::string s = "q\n";
    // The name must match the ExtGState entry put into the resources below, which is added under
    // the same condition.
    if (opacity < 1)
        s += "/GS0 gs\n";
    if (hasFill)
        s += num(fill[0]) + " " + num(fill[1]) + " " + num(fill[2]) + " rg 0 0 " + num(width) + " " + num(height) + " re f\n";
    // A stroke is centred on its path, so the rectangle moves in by half the border width. For
    // width 100 and border 2 it runs from 1 to 99 and the ink exactly from 0 to 100.
    if (hasStroke && bw > 0)
        s += num(stroke[0]) + " " + num(stroke[1]) + " " + num(stroke[2]) + " RG " + num(bw) + " w " + num(bw / 2) + " " +
             num(bw / 2) + " " + num(std::max(0.0f, width - bw)) + " " + num(std::max(0.0f, height - bw)) + " re S\n";
    // Clips to the inner area so that long words or surplus lines cannot run over the border.
    s += num(inset) + " " + num(inset) + " " + num(std::max(0.0f, width - 2 * inset)) + " " +
         num(std::max(0.0f, height - 2 * inset)) + " re W n\n";

    float advances[256];
    // If the font cannot be measured, the text is left out, but the background and border are
    // still written.
    const bool ok = readAdvances(ctx, advances);
    std::vector<std::string> lines;
    std::vector<float> widths;
    if (ok) {
        lines = layoutLines(advances, text, size, width - 2 * inset, multiline);
        for (const std::string& line : lines)
            widths.push_back(lineWidth(advances, line, size));
    }
    if (ok) {
        s += "BT /Helv " + num(size) + " Tf " + num(textRGB[0]) + " " + num(textRGB[1]) + " " + num(textRGB[2]) + " rg\n";
        const float leading = size * 1.15f;
        // Baseline of the first line, measured from the bottom: height 50, inset 3 and size 12
        // give 35.
        float y = multiline ? height - inset - size : (height - size) / 2 + size * 0.22f;
        float lastX = 0, lastY = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const float available = width - 2 * inset;
            float x = inset;
            if (quadding == 1)
                x = inset + (available - widths[i]) / 2;
            else if (quadding == 2)
                x = inset + available - widths[i];
            // Td moves relative to the start of the previous line, so only differences are
            // written. At size 12, left aligned, the first line might use "3 35 Td" and the next
            // "0 -13.8 Td".
            s += num(x - lastX) + " " + num(y - lastY) + " Td " + literal(lines[i]) + " Tj\n";
            lastX = x;
            lastY = y;
            y -= leading;
            // Lines further down lie wholly below the box and would be clipped anyway.
            if (y < -leading)
                break;
        }
        s += "ET\n";
    }
    s += "Q\n";

    // Volatile so that the catch branch sees the dictionary if a later call fails, and can drop
    // it.
    pdf_obj* volatile resources = nullptr;
    fz_try(ctx) {
        resources = pdf_new_dict(ctx, doc, 2);
        pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
        // Nested dictionaries belong to their parent, so dropping resources releases them too. The
        // key must be the Helv that the Tf operator names.
        pdf_obj* helv = pdf_dict_put_dict(ctx, fonts, PDF_NAME(Helv), 4);
        pdf_dict_put(ctx, helv, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, helv, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, helv, PDF_NAME(BaseFont), "Helvetica");
        // Has to agree with winAnsi, which produced the bytes in the text literals.
        pdf_dict_put(ctx, helv, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
        if (opacity < 1) {
            pdf_obj* states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
            pdf_obj* gs = pdf_dict_puts_dict(ctx, states, "GS0", 2);
            // Sets opacity for strokes (CA) and fills (ca) alike, so border, background and text
            // fade together.
            pdf_dict_put_real(ctx, gs, PDF_NAME(CA), opacity);
            pdf_dict_put_real(ctx, gs, PDF_NAME(ca), opacity);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, resources);
        return 0;
    }
    const int written = setNormalAppearance(s, 0, 0, width, height, resources);
    // Releases this method's own reference whether or not the appearance was written.
    pdf_drop_obj(ctx, resources);
    return written;
}
