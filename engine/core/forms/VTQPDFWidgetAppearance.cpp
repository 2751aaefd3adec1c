#include "core/forms/VTQPDFWidgetAppearance.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQCompositeFont.h"
#include "core/appearance/VTQDocumentFaces.h"
#include "core/appearance/VTQGenerateAP.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "core/forms/VTQPDFWidget.h"
#include "standards/ToPDFA2.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kFlagMultiline = 1 << 12;
constexpr int kFlagPassword = 1 << 13;
constexpr size_t kMaxCharacters = 20000;
constexpr size_t kMaxLines = 1000;

std::string num(float value) { return VTQFormatNumber(value); }

std::u32string codePoints(const std::string& utf8)
{
    std::u32string out;
    const char* p = utf8.c_str();
    const char* end = p + utf8.size();
    while (p < end && out.size() < kMaxCharacters) {
        int rune = 0;
        const int length = fz_chartorune(&rune, p);
        p += std::max(1, length);
        out.push_back(char32_t(rune));
    }
    return out;
}

bool isRightToLeft(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// Neither direction of its own: spaces and common punctuation take the direction around them.
bool isNeutral(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0xA0 || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
           (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E) || (c >= 0x2000 && c <= 0x206F);
}

// One glyph as it is written: the face it is in (-1 the standard font), its code in that face
// and its advance at size 1.
struct Glyph {
    int face = -1;
    unsigned code = 0;
    float advance = 0;
    char32_t character = 0;
};
using Line = std::vector<Glyph>;

// Visual order of a left-to-right line: each run that starts and ends with a right-to-left
// character (neutrals between) is reversed. `characterAt(i)` reads item i.
template <typename Items, typename CharacterAt>
void reverseRightToLeftRuns(Items& line, CharacterAt characterAt)
{
    size_t i = 0;
    while (i < line.size()) {
        if (!isRightToLeft(characterAt(i))) {
            ++i;
            continue;
        }
        size_t end = i, j = i;
        while (j < line.size() && (isRightToLeft(characterAt(j)) || isNeutral(characterAt(j)))) {
            if (isRightToLeft(characterAt(j)))
                end = j;
            ++j;
        }
        std::reverse(line.begin() + long(i), line.begin() + long(end) + 1);
        i = end + 1;
    }
}

void reorder(Line& line)
{
    reverseRightToLeftRuns(line, [&](size_t i) { return line[i].character; });
}

float widthOf(const Line& line, float size)
{
    float w = 0;
    for (const Glyph& g : line)
        w += g.advance * size;
    return w;
}

// The value's own line breaks, then words wrapped to the width when `wrap`.
std::vector<Line> layout(const Line& glyphs, float size, float width, bool wrap)
{
    std::vector<Line> lines;
    Line current;
    for (size_t i = 0; i < glyphs.size() && lines.size() < kMaxLines; ++i) {
        const char32_t c = glyphs[i].character;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < glyphs.size() && glyphs[i + 1].character == '\n')
                ++i;
            lines.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(glyphs[i]);
        if (!wrap || c == ' ' || current.size() == 1 || widthOf(current, size) <= width)
            continue;
        size_t space = std::string::npos;
        for (size_t k = current.size(); k-- > 0;)
            if (current[k].character == ' ') {
                space = k;
                break;
            }
        if (space != std::string::npos && space + 1 < current.size()) {
            lines.emplace_back(current.begin(), current.begin() + long(space));
            current.erase(current.begin(), current.begin() + long(space) + 1);
        } else {
            const Glyph last = current.back();
            current.pop_back();
            lines.push_back(std::move(current));
            current = {last};
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

// The standard font a /DA font stands for: the form's resources name it, else the usual short
// names; Helvetica for anything else.
std::string standardFontFor(fz_context* ctx, pdf_document* doc, const std::string& name)
{
    std::string base = name;
    pdf_obj* font = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/DR/Font");
    if (pdf_is_dict(ctx, font) && !name.empty())
        if (pdf_obj* entry = pdf_dict_gets(ctx, font, name.c_str()); pdf_is_dict(ctx, entry))
            if (const char* b = pdf_to_name(ctx, pdf_dict_get(ctx, entry, PDF_NAME(BaseFont))); b && *b)
                base = b;
    auto has = [&](const char* part) { return base.find(part) != std::string::npos; };
    const bool bold = has("Bold") || base == "HeBo" || base == "TiBo" || base == "CoBo";
    const bool italic = has("Italic") || has("Oblique");
    if (has("Times") || base == "TiRo" || base == "TiBo")
        return bold ? (italic ? "Times-BoldItalic" : "Times-Bold") : (italic ? "Times-Italic" : "Times-Roman");
    if (has("Cour") || base == "CoBo")
        return bold ? (italic ? "Courier-BoldOblique" : "Courier-Bold") : (italic ? "Courier-Oblique" : "Courier");
    return bold ? (italic ? "Helvetica-BoldOblique" : "Helvetica-Bold") : (italic ? "Helvetica-Oblique" : "Helvetica");
}

// The font object the appearance shows WinAnsi text with: the form's own resource of that name
// when it is that standard font, unembedded, in WinAnsi, else a new one. Always an object of its
// own: MuPDF's resource cache compares fonts kept inline by walking them, which can take its
// allocation lock twice on some files. A new reference; throws on MuPDF errors.
pdf_obj* standardFontObject(fz_context* ctx, pdf_document* doc, const std::string& alias, const std::string& standardName)
{
    pdf_obj* dr = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/DR/Font");
    pdf_obj* existing = pdf_is_dict(ctx, dr) ? pdf_dict_gets(ctx, dr, alias.c_str()) : nullptr;
    if (pdf_is_indirect(ctx, existing) && pdf_is_dict(ctx, existing) &&
        pdf_name_eq(ctx, pdf_dict_get(ctx, existing, PDF_NAME(Subtype)), PDF_NAME(Type1)) &&
        pdf_name_eq(ctx, pdf_dict_get(ctx, existing, PDF_NAME(Encoding)), PDF_NAME(WinAnsiEncoding)) &&
        !pdf_dict_get(ctx, existing, PDF_NAME(FontDescriptor)) &&
        standardName == pdf_to_name(ctx, pdf_dict_get(ctx, existing, PDF_NAME(BaseFont))))
        return pdf_keep_obj(ctx, existing);
    pdf_obj* font = pdf_new_dict(ctx, doc, 4);
    fz_try(ctx) {
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), standardName.c_str());
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
        pdf_obj* added = pdf_add_object(ctx, doc, font);
        pdf_drop_obj(ctx, font);
        font = added;
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, font);
        fz_rethrow(ctx);
    }
    return font;
}

// A character another one stands for in fonts' character maps: compatibility ideographs and
// private use. Text copied from the field must not come out as these.
bool isStandIn(FT_ULong c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F) ||
           c >= 0xF0000;
}

constexpr char kPreferredMapMark[] = "%OrloPDF preferred characters\n";

// Whether the font's /ToUnicode is the one preferredToUnicode wrote. Throws on MuPDF errors.
bool hasPreferredMap(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* map = pdf_dict_get(ctx, font, PDF_NAME(ToUnicode));
    if (!pdf_is_stream(ctx, map))
        return false;
    char head[sizeof kPreferredMapMark] = {};
    fz_stream* stream = pdf_open_stream(ctx, map);
    size_t got = 0;
    fz_try(ctx) {
        got = fz_read(ctx, stream, reinterpret_cast<unsigned char*>(head), sizeof kPreferredMapMark - 1);
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return got == sizeof kPreferredMapMark - 1 && std::memcmp(head, kPreferredMapMark, got) == 0;
}

// Replaces the composite font's /ToUnicode with one that maps each glyph to its preferred
// character: the lowest one that is no stand-in. The map MuPDF writes takes whichever character
// its walk met last, so 北 copies as U+F963. A font that has it already keeps it. Throws on
// MuPDF errors.
void preferredToUnicode(fz_context* ctx, pdf_document* doc, pdf_obj* font, fz_font* face)
{
    if (hasPreferredMap(ctx, font))
        return;
    auto* ft = static_cast<FT_Face>(fz_font_ft_face(ctx, face));
    if (!ft)
        return;
    std::map<uint32_t, uint32_t> best;
    FT_UInt gid = 0;
    for (FT_ULong c = FT_Get_First_Char(ft, &gid); gid != 0; c = FT_Get_Next_Char(ft, c, &gid)) {
        auto it = best.find(gid);
        if (it == best.end() || (isStandIn(it->second) && !isStandIn(uint32_t(c))))
            best[gid] = uint32_t(c);
    }
    const std::string cmap = std::string(kPreferredMapMark) + LoadUnicodes(best);
    fz_buffer* volatile buffer = nullptr;
    pdf_obj* volatile stream = nullptr;
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(cmap.data()), cmap.size());
        stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
        pdf_dict_put(ctx, font, PDF_NAME(ToUnicode), stream);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// WinAnsi code of a character; -1 when it has none.
int winAnsiCode(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return int(c);
    if (c > 0xFFFF)
        return -1;
    const int code = fz_windows_1252_from_unicode(int(c));
    return code >= 0x20 ? code : -1;
}

// The fonts of one appearance, dropped with it.
struct Fonts {
    fz_context* ctx = nullptr;
    fz_font* standard = nullptr;
    std::vector<fz_font*> faces;
    std::vector<pdf_obj*> dicts;  // by face: the document's font of it, null when it has none
    ~Fonts()
    {
        if (standard)
            fz_drop_font(ctx, standard);
        for (fz_font* face : faces)
            fz_drop_font(ctx, face);
        for (pdf_obj* dict : dicts)
            pdf_drop_obj(ctx, dict);
    }
};

// The glyphs of `text` in the standard font when every character has a WinAnsi code, else in
// installed faces. Throws on MuPDF errors.
Line glyphsFor(fz_context* ctx, pdf_document* doc, const std::u32string& text, const std::string& standardName, Fonts& fonts)
{
    Line glyphs;
    bool simple = true;
    for (char32_t c : text)
        if (c != '\r' && c != '\n' && winAnsiCode(c) < 0)
            simple = false;
    if (simple) {
        fonts.standard = fz_new_base14_font(ctx, standardName.c_str());
        for (char32_t c : text) {
            Glyph g{-1, 0, 0, c};
            if (c != '\r' && c != '\n') {
                g.code = unsigned(winAnsiCode(c));
                g.advance = fz_advance_glyph(ctx, fonts.standard, fz_encode_character(ctx, fonts.standard, int(c)), 0);
            }
            glyphs.push_back(g);
        }
        return glyphs;
    }
    std::u32string wanted;
    std::set<char32_t> seen;
    for (char32_t c : text)
        if (c > ' ' && seen.insert(c).second)
            wanted.push_back(c);
    // A face the document holds already is read once; one that is neither TrueType
    // nor OpenType goes in whole.
    for (const VTQFontFace& face : VTQFacesForCharacters(wanted)) {
        pdf_obj* dict = VTQDocumentFaces::FontForFile(doc, face.path, face.index);
        pdf_font_desc* description = dict ? VTQDocumentFaces::Description(doc, dict) : nullptr;
        fonts.dicts.push_back(description ? dict : nullptr);
        if (!description)
            pdf_drop_obj(ctx, dict);
        fonts.faces.push_back(description ? fz_keep_font(ctx, description->font)
                                          : VTQLoadFaceAlone(ctx, face.path.c_str(), face.index));
    }
    for (char32_t c : text) {
        Glyph g{0, 0, 0, c};
        if (c == '\r' || c == '\n') {
            glyphs.push_back(g);
            continue;
        }
        bool found = false;
        for (size_t i = 0; i < fonts.faces.size() && !found; ++i) {
            const int gid = fz_encode_character(ctx, fonts.faces[i], int(c));
            if (gid > 0 || (c == ' ' && i + 1 == fonts.faces.size())) {
                g.face = int(i);
                g.code = unsigned(gid);
                g.advance = fz_advance_glyph(ctx, fonts.faces[i], gid, 0);
                found = true;
            }
        }
        // A character no installed face has is left out rather than shown as another one.
        if (found)
            glyphs.push_back(g);
    }
    return glyphs;
}

std::string hexOf(const Line& line, size_t from, size_t to, bool twoBytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (size_t i = from; i < to; ++i) {
        const unsigned code = line[i].code;
        if (twoBytes) {
            out.push_back(digits[(code >> 12) & 15]);
            out.push_back(digits[(code >> 8) & 15]);
        }
        out.push_back(digits[(code >> 4) & 15]);
        out.push_back(digits[code & 15]);
    }
    return out + ">";
}

std::string colorOperator(const float* color, int components, bool stroke)
{
    std::string s;
    for (int i = 0; i < components; ++i)
        s += num(color[i]) + " ";
    if (components == 1)
        return s + (stroke ? "G\n" : "g\n");
    if (components == 4)
        return s + (stroke ? "K\n" : "k\n");
    return s + (stroke ? "RG\n" : "rg\n");
}

std::string rgb(const float c[3], bool stroke) { return colorOperator(c, 3, stroke); }

// What a widget's appearance is drawn from: its box, /DA, /MK colours and border.
struct Look {
    float width = 0;
    float height = 0;
    VTQPDFAnnotation::DefaultAppearance da;
    bool hasDA = false;
    float fill[3] = {0, 0, 0};
    float stroke[3] = {0, 0, 0};
    bool hasFill = false;
    bool hasStroke = false;
    std::vector<float> dash;
    int style = 0;   // /BS /S: 0 solid, 1 dashed, 2 beveled, 3 inset, 4 underline
    float bw = 0;    // the border's width, 0 without a border colour
};

Look lookOf(const VTQPDFAnnotation& widget)
{
    Look look;
    _VTQ_RECT r;
    widget.GetRect(&r);
    look.width = std::fabs(r.right - r.left);
    look.height = std::fabs(r.top - r.bottom);
    look.hasDA = widget.GetDefaultAppearance(&look.da) != 0;
    look.hasFill = widget.GetColorEntry("BG", look.fill);
    look.hasStroke = widget.GetColorEntry("BC", look.stroke);
    look.style = widget.GetBorderStyle(&look.dash);
    look.bw = look.hasStroke ? std::max(0.0f, widget.GetBorderWidthValue()) : 0.0f;
    return look;
}

// The background and the border of the widget's box.
std::string frameOf(const Look& look)
{
    const float width = look.width, height = look.height, bw = look.bw;
    std::string s;
    if (look.hasFill)
        s += rgb(look.fill, false) + "0 0 " + num(width) + " " + num(height) + " re f\n";
    if (!look.hasStroke || bw <= 0)
        return s;
    if (look.style == 2 || look.style == 3) {
        // The lit and shaded edges inside the border.
        const float lit[3] = {1, 1, 1};
        const float grey[3] = {0.5f, 0.5f, 0.5f};
        float shade[3] = {0.75f, 0.75f, 0.75f};
        if (look.style == 2 && look.hasFill)
            for (int i = 0; i < 3; ++i)
                shade[i] = look.fill[i] * 0.5f;
        const float* upper = look.style == 2 ? lit : grey;
        const float a = bw, b = 2 * bw;
        s += rgb(upper, false) + num(a) + " " + num(a) + " m " + num(a) + " " + num(height - a) + " l " +
             num(width - a) + " " + num(height - a) + " l " + num(width - b) + " " + num(height - b) + " l " + num(b) +
             " " + num(height - b) + " l " + num(b) + " " + num(b) + " l f\n";
        s += rgb(shade, false) + num(width - a) + " " + num(height - a) + " m " + num(width - a) + " " + num(a) +
             " l " + num(a) + " " + num(a) + " l " + num(b) + " " + num(b) + " l " + num(width - b) + " " + num(b) +
             " l " + num(width - b) + " " + num(height - b) + " l f\n";
    }
    s += rgb(look.stroke, true) + num(bw) + " w\n";
    if (look.style == 1) {
        s += "[";
        if (look.dash.empty())
            s += "3";
        for (size_t i = 0; i < look.dash.size() && i < 16; ++i)
            s += (i ? " " : "") + num(look.dash[i]);
        s += "] 0 d\n";
    }
    if (look.style == 4)
        s += "0 " + num(bw / 2) + " m " + num(width) + " " + num(bw / 2) + " l S\n";
    else
        s += num(bw / 2) + " " + num(bw / 2) + " " + num(std::max(0.0f, width - bw)) + " " +
             num(std::max(0.0f, height - bw)) + " re S\n";
    return s;
}

// The name of the first normal appearance other than Off: the button's on state; empty when none.
std::string onStateName(fz_context* ctx, pdf_obj* normal)
{
    for (int i = 0, n = pdf_is_stream(ctx, normal) ? 0 : pdf_dict_len(ctx, normal); i < n; ++i) {
        pdf_obj* key = pdf_dict_get_key(ctx, normal, i);
        if (pdf_is_name(ctx, key) && !pdf_name_eq(ctx, key, PDF_NAME(Off)))
            return pdf_to_name(ctx, key);
    }
    return {};
}

// Whether the on state of a button's normal appearances draws nothing: none there, or a stream
// of blanks only. A form that asks for appearances gets one made for such a button, as other
// readers do, or a ticked box would show empty. Throws on a stream that cannot be read.
bool blankOnState(fz_context* ctx, pdf_obj* normal)
{
    const std::string state = onStateName(ctx, normal);
    pdf_obj* on = state.empty() ? nullptr : pdf_dict_gets(ctx, normal, state.c_str());
    if (!pdf_is_stream(ctx, on))
        return true;
    fz_buffer* content = pdf_load_stream(ctx, on);
    bool blank = true;
    for (size_t i = 0; blank && i < content->len; ++i)
        blank = std::isspace(static_cast<unsigned char>(content->data[i])) != 0;
    fz_drop_buffer(ctx, content);
    return blank;
}

}  // namespace

bool VTQWidgetNeedsAppearance(const VTQPDFAnnotation& widget)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !widget.IsWidget() || !widget.GetDict() || !widget.GetDocument() || !widget.GetDocument()->GetDocument())
        return false;
    const int type = widget.GetWidgetType();
    const bool button = type == VTQ_WIDGET_CHECKBOX || type == VTQ_WIDGET_RADIOBUTTON;
    if (type != VTQ_WIDGET_TEXTFIELD && type != VTQ_WIDGET_COMBOBOX && type != VTQ_WIDGET_LISTBOX && !button)
        return false;
    pdf_document* doc = widget.GetDocument()->GetDocument();
    volatile bool needs = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* normal = pdf_dict_getp(ctx, widget.GetDict(), "AP/N");
        const bool asked = pdf_to_bool(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/NeedAppearances"));
        if (button) {
            needs = !pdf_is_dict(ctx, normal) || pdf_is_stream(ctx, normal) || (asked && blankOnState(ctx, normal));
            return;
        }
        const bool hasAppearance = pdf_is_stream(ctx, normal) || pdf_is_dict(ctx, normal);
        needs = !hasAppearance || asked;
    });
    return needs;
}

bool VTQBuildWidgetAppearance(const VTQPDFAnnotation& widget, VTQWidgetAppearance* appearance)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !appearance || !widget.IsWidget() || !widget.GetDict() || !widget.GetDocument() ||
        !widget.GetDocument()->GetDocument())
        return false;
    const int type = widget.GetWidgetType();
    if (type != VTQ_WIDGET_TEXTFIELD && type != VTQ_WIDGET_COMBOBOX && type != VTQ_WIDGET_LISTBOX)
        return false;
    pdf_document* doc = widget.GetDocument()->GetDocument();

    const Look look = lookOf(widget);
    const float width = look.width, height = look.height, bw = look.bw;
    const VTQPDFAnnotation::DefaultAppearance& da = look.da;
    const bool hasDA = look.hasDA;
    const int style = look.style;
    const int flags = widget.GetFieldFlags();
    const bool multiline = (type == VTQ_WIDGET_TEXTFIELD && (flags & kFlagMultiline)) || type == VTQ_WIDGET_LISTBOX;
    const int quadding = widget.GetAlignment();
    const float opacity = widget.GetOpacity();

    // What is shown: the value, a combo box's option text for its value, a list's options.
    std::string text;
    std::vector<int> selected;
    if (type == VTQ_WIDGET_TEXTFIELD) {
        text = widget.GetFieldText();
    } else if (type == VTQ_WIDGET_COMBOBOX) {
        text = widget.GetFieldText();
        for (const auto& [exported, shown] : widget.GetOptions())
            if (exported == text) {
                text = shown;
                break;
            }
    } else {
        const auto options = widget.GetOptions();
        for (size_t i = 0; i < options.size(); ++i)
            text += (i ? "\n" : "") + options[i].second;
        selected = widget.GetSelectedIndexes();
    }
    std::u32string characters = codePoints(text);
    if (type == VTQ_WIDGET_TEXTFIELD && (flags & kFlagPassword))
        for (char32_t& c : characters)
            if (c != '\n' && c != '\r')
                c = '*';

    const bool beveled = style == 2 || style == 3;
    const float inset = bw * (beveled ? 2 : 1) + 2;
    const float available = std::max(0.0f, width - 2 * inset);
    float size = hasDA ? da.fontSize : 0;
    const bool autoSize = size <= 0;
    if (autoSize)
        size = multiline ? 12 : std::clamp((height - 2 * inset) * 0.75f, 4.0f, 24.0f);
    size = std::min(size, 200.0f);

    Fonts fonts;
    fonts.ctx = ctx;
    pdf_obj* volatile resources = nullptr;
    std::string s;
    const std::string fontAlias = hasDA && !da.fontName.empty() ? da.fontName : "Helv";
    const std::string standardName = standardFontFor(ctx, doc, fontAlias);
    const bool ok = vtq::guarded(ctx, [&] {
        const Line glyphs = glyphsFor(ctx, doc, characters, standardName, fonts);
        // A single line of automatic size shrinks to the field's width.
        if (autoSize && !multiline) {
            const float w = widthOf(glyphs, size);
            if (w > available && w > 0)
                size = std::max(4.0f, size * available / w);
        }
        std::vector<Line> lines = layout(glyphs, size, available, multiline && type != VTQ_WIDGET_LISTBOX);
        for (Line& line : lines)
            reorder(line);

        resources = pdf_new_dict(ctx, doc, 2);
        pdf_obj* fontDict = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 2);
        std::vector<std::string> faceAlias;
        if (fonts.standard)
            pdf_dict_puts_drop(ctx, fontDict, fontAlias.c_str(), standardFontObject(ctx, doc, fontAlias, standardName));
        for (size_t i = 0; i < fonts.faces.size(); ++i) {
            faceAlias.push_back("OrloU" + std::to_string(i));
            if (pdf_obj* font = fonts.dicts[i]) {
                // The document's font of the face keeps the glyphs this widget shows.
                std::map<int, uint32_t> shown;
                for (const Glyph& g : glyphs)
                    if (g.face == int(i))
                        shown.emplace(int(g.code), uint32_t(g.character));
                pdf_dict_puts(ctx, fontDict, faceAlias.back().c_str(), font);
                VTQDocumentFaces::Show(doc, font, pdf_to_num(ctx, widget.GetDict()), shown);
                continue;
            }
            pdf_obj* font = pdf_add_cid_font(ctx, doc, fonts.faces[i]);
            pdf_dict_puts_drop(ctx, fontDict, faceAlias.back().c_str(), font);
            preferredToUnicode(ctx, doc, font, fonts.faces[i]);
        }
        if (opacity < 1) {
            pdf_obj* states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
            pdf_obj* gs = pdf_dict_puts_dict(ctx, states, "GS0", 2);
            pdf_dict_put_real(ctx, gs, PDF_NAME(CA), opacity);
            pdf_dict_put_real(ctx, gs, PDF_NAME(ca), opacity);
        }

        s += "/Tx BMC\nq\n";
        if (opacity < 1)
            s += "/GS0 gs\n";
        s += frameOf(look);
        s += num(inset) + " " + num(inset) + " " + num(available) + " " + num(std::max(0.0f, height - 2 * inset)) +
             " re W n\n";

        const float leading = size * 1.15f;
        const float top = height - inset - size * 0.9f;
        if (type == VTQ_WIDGET_LISTBOX)
            for (int index : selected)
                if (index >= 0 && size_t(index) < lines.size()) {
                    const float y = top - leading * float(index);
                    s += "0.6 0.75 0.85 rg " + num(bw) + " " + num(y - size * 0.25f) + " " +
                         num(std::max(0.0f, width - 2 * bw)) + " " + num(leading) + " re f\n";
                }

        s += "BT\n";
        if (hasDA && da.colorComponents)
            s += colorOperator(da.color, da.colorComponents, false);
        else
            s += "0 g\n";
        float y = multiline ? top : (height - size) / 2 + size * 0.22f;
        int currentFace = -2;
        for (const Line& line : lines) {
            if (y < -leading)
                break;
            const float w = widthOf(line, size);
            float x = inset;
            if (quadding == 1)
                x = inset + (available - w) / 2;
            else if (quadding == 2)
                x = inset + available - w;
            s += "1 0 0 1 " + num(x) + " " + num(y) + " Tm\n";
            for (size_t i = 0; i < line.size();) {
                size_t j = i;
                while (j < line.size() && line[j].face == line[i].face)
                    ++j;
                if (line[i].face != currentFace) {
                    currentFace = line[i].face;
                    const std::string& alias = currentFace < 0 ? fontAlias : faceAlias[size_t(currentFace)];
                    s += "/" + alias + " " + num(size) + " Tf\n";
                }
                s += hexOf(line, i, j, currentFace >= 0) + " Tj\n";
                i = j;
            }
            y -= leading;
        }
        s += "ET\nQ\nEMC\n";
    });
    if (!ok) {
        pdf_drop_obj(ctx, resources);
        return false;
    }
    appearance->content = std::move(s);
    appearance->width = width;
    appearance->height = height;
    appearance->resources = resources;
    return true;
}

namespace {

// A new indirect form XObject of `content` over (0, 0)-(width, height) with `resources`
// (borrowed, may be null). Throws on MuPDF errors.
pdf_obj* newForm(fz_context* ctx, pdf_document* doc, const std::string& content, float width, float height,
                 pdf_obj* resources)
{
    fz_buffer* volatile buffer = nullptr;
    pdf_obj* volatile extra = nullptr;
    pdf_obj* volatile form = nullptr;
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(content.data()), content.size());
        extra = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, extra, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, extra, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(ctx, extra, PDF_NAME(BBox), fz_make_rect(0, 0, width, height));
        if (resources)
            pdf_dict_put(ctx, extra, PDF_NAME(Resources), resources);
        form = pdf_add_stream(ctx, doc, buffer, extra, 0);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, extra);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return form;
}

}  // namespace

int VTQMakeButtonAppearances(const VTQPDFAnnotation& widget)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !widget.IsWidget() || !widget.GetDict() || !widget.GetDocument() || !widget.GetDocument()->GetDocument())
        return 0;
    const int type = widget.GetWidgetType();
    if (type != VTQ_WIDGET_CHECKBOX && type != VTQ_WIDGET_RADIOBUTTON)
        return 0;
    pdf_document* doc = widget.GetDocument()->GetDocument();
    pdf_obj* dict = widget.GetDict();
    const Look look = lookOf(widget);
    const float width = look.width, height = look.height;
    const VTQPDFAnnotation::DefaultAppearance& da = look.da;
    const bool hasDA = look.hasDA;
    const std::string value = widget.GetFieldText();

    pdf_obj* volatile resources = nullptr;
    pdf_obj* volatile on = nullptr;
    pdf_obj* volatile off = nullptr;
    if (!WidgetIsBtn(dict))
        return 0;
    // A button drawn once, with one stream and no states: that drawing is kept as a state of its
    // own, beside the states made here, rather than thrown away.
    volatile bool single = false;
    vtq::guarded(ctx, [&] { single = pdf_is_stream(ctx, pdf_dict_getp(ctx, dict, "AP/N")); });
    const bool drawnOnce = single && SetBtnAp(doc, dict);
    const bool ok = vtq::guarded(ctx, [&] {
        std::string state = drawnOnce ? std::string() : pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(AS)));
        if (state.empty() || state == "Off")
            state = !value.empty() && value != "Off" ? value : onStateName(ctx, pdf_dict_getp(ctx, dict, "AP/N"));
        if (state.empty())
            state = "Yes";
        // The character of /MK /CA, else a check mark or a dot.
        const char* caption = pdf_to_text_string(ctx, pdf_dict_getp(ctx, dict, "MK/CA"));
        const unsigned char mark = caption && *caption ? (unsigned char)caption[0] : type == VTQ_WIDGET_RADIOBUTTON ? 'l' : '4';
        float size = hasDA && da.fontSize > 0 ? da.fontSize : std::min(width, height) * 0.8f;
        size = std::min(size, 200.0f);
        const std::string frame = "q\n" + frameOf(look) + "Q\n";
        // ZapfDingbats glyphs are about 0.75 of the size wide and 0.7 high.
        std::string glyph = frame + "q BT\n";
        glyph += hasDA && da.colorComponents ? colorOperator(da.color, da.colorComponents, false) : std::string("0 g\n");
        const float x = (width - size * 0.75f) / 2, y = (height - size * 0.7f) / 2;
        char code[8];
        std::snprintf(code, sizeof code, "<%02X>", mark);
        glyph += "/ZaDb " + num(size) + " Tf " + num(x) + " " + num(y) + " Td " + code + " Tj\nET Q\n";

        pdf_obj* font = pdf_new_dict(ctx, doc, 3);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "ZapfDingbats");
        pdf_obj* indirect = pdf_add_object_drop(ctx, doc, font);
        resources = pdf_new_dict(ctx, doc, 1);
        pdf_dict_puts_drop(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1), "ZaDb", indirect);
        on = newForm(ctx, doc, glyph, width, height, resources);
        off = newForm(ctx, doc, frame, width, height, nullptr);
        pdf_obj* normal = nullptr;
        if (drawnOnce) {
            normal = pdf_dict_getp(ctx, dict, "AP/N");
        } else {
            pdf_obj* ap = pdf_dict_put_dict(ctx, dict, PDF_NAME(AP), 1);
            normal = pdf_dict_put_dict(ctx, ap, PDF_NAME(N), 2);
        }
        // The kept drawing is the look of its own state; a made one is only added beside it.
        if (!drawnOnce || !pdf_is_stream(ctx, pdf_dict_gets(ctx, normal, state.c_str())))
            pdf_dict_puts(ctx, normal, state.c_str(), on);
        pdf_dict_put(ctx, normal, PDF_NAME(Off), off);
        if (drawnOnce || !pdf_dict_get(ctx, dict, PDF_NAME(AS)))
            pdf_dict_put_name(ctx, dict, PDF_NAME(AS), value == state ? state.c_str() : "Off");
    });
    pdf_drop_obj(ctx, on);
    pdf_drop_obj(ctx, off);
    pdf_drop_obj(ctx, resources);
    return ok ? 1 : 0;
}

int VTQMakeMissingAppearance(VTQPDFAnnotation& widget)
{
    if (!VTQWidgetNeedsAppearance(widget))
        return 0;
    const int type = widget.GetWidgetType();
    if (type == VTQ_WIDGET_CHECKBOX || type == VTQ_WIDGET_RADIOBUTTON)
        return VTQMakeButtonAppearances(widget);
    return widget.UpdateAp(0);
}

std::string VTQVisualOrder(const std::string& utf8)
{
    bool any = false;
    std::u32string text = codePoints(utf8);
    if (text.size() >= kMaxCharacters)
        return utf8;  // longer than any field shows
    for (char32_t c : text)
        any = any || isRightToLeft(c);
    if (!any)
        return utf8;
    // Line by line: a line break stays where it is.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of(U"\r\n", start);
        if (end == std::u32string::npos)
            end = text.size();
        std::u32string line = text.substr(start, end - start);
        reverseRightToLeftRuns(line, [&](size_t i) { return line[i]; });
        text.replace(start, end - start, line);
        start = end + 1;
    }
    std::string out;
    for (char32_t c : text) {
        char bytes[8];
        out.append(bytes, size_t(fz_runetochar(bytes, int(c))));
    }
    return out;
}
