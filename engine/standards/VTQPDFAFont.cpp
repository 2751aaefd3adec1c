/*
 * Rewrites font dictionaries in place so that they carry a font program and agree with it.
 * SetPDFA2Font chooses the route by /Subtype: simple fonts go through simpleProgram, which loads
 * the embedded program or embeds an installed one, and updateSimpleWidths, which rebuilds /Widths
 * from it; Type 0 fonts go through SetPDFA2CIDFont, which embeds, maps CIDs to glyphs and ends in
 * UpdateCIDW. Several steps change what later ones read, so flags, encodings and old first codes
 * are saved before the program is embedded or the entry overwritten. The free functions repair
 * single entries such as /CIDSet, /CharSet and the CMap's /WMode.
 */
#include "standards/VTQPDFAFont.h"

#include "core/appearance/VTQCompositeFont.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "fonttables/FontTTC.h"

#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

// Gives "" for a missing entry or one that is not a name, so callers compare without a null check.
// An /Encoding dictionary therefore reads as "" too.
std::string nameOf(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    return pdf_to_name(ctx, pdf_dict_get(ctx, dict, key));
}

// The family part of a font name: no subset tag, no style after a comma or hyphen.
std::string familyOf(std::string name)
{
    // Six characters and a plus sign, with at least one character after them: "ABCDEF+Arial-Bold"
    // becomes "Arial-Bold" here and "Arial" after the cut.
    if (name.size() > 7 && name[6] == '+')
        name = name.substr(7);
    const size_t cut = name.find_first_of(",-");
    return cut == std::string::npos ? name : name.substr(0, cut);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The installed TrueType program that stands for a font the document only names: the stock
// face of a standard name, else fontconfig's match of the family, else Helvetica's; the face
// alone when it is one of a collection.
std::vector<unsigned char> installedProgram(const std::string& baseFont)
{
    // The stock lookup gets the name with its style, the query only the family:
    // "ABCDEF+Arial-Bold" is looked for as "Arial-Bold" and then as "Arial".
    const std::string untagged = baseFont.size() > 7 && baseFont[6] == '+' ? baseFont.substr(7) : baseFont;
    VTQFontFace face = GetStockFontFace(untagged);
    if (face.path.empty()) {
        VTQInstalledFontQuery query;
        query.family = familyOf(baseFont);
        query.trueTypeOnly = true;
        face = MatchInstalledFace(query);
    }
    if (face.path.empty())
        face = GetStockFontFace("Helvetica");
    if (face.path.empty())
        return {};
    const std::vector<unsigned char> bytes = fileBytes(face.path);
    return VTQStandaloneTrueType(bytes.data(), bytes.size(), face.index);
}

// Null when there is none. MuPDF's dictionary getters answer null or 0 for a null dictionary, so
// callers pass the result straight on.
pdf_obj* descriptorOf(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* d = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
    return pdf_is_dict(ctx, d) ? d : nullptr;
}

// The first of the three keys that holds a stream wins; an entry that is not a stream counts as
// not embedded. The result is borrowed from the descriptor.
pdf_obj* embeddedFile(fz_context* ctx, pdf_obj* descriptor)
{
    for (pdf_obj* key : {PDF_NAME(FontFile), PDF_NAME(FontFile2), PDF_NAME(FontFile3)}) {
        pdf_obj* file = pdf_dict_get(ctx, descriptor, key);
        if (pdf_is_stream(ctx, file))
            return file;
    }
    return nullptr;
}

// Owns a font made from program bytes, which it keeps alive.
struct Program {
    // MuPDF does not copy these bytes, so they must not change or move while `font` is in use.
    std::vector<unsigned char> bytes;
    fz_font* font = nullptr;
    // The destructor's body runs before the members are destroyed, so the font goes while its
    // bytes still exist. Pass a Program by reference: a copy would drop the same font twice.
    ~Program() { fz_drop_font(vtq::ctx(), font); }
    FT_Face face() const { return font ? static_cast<FT_Face>(fz_font_ft_face(vtq::ctx(), font)) : nullptr; }
    // Raises MuPDF's errors.
    void load(fz_context* ctx)
    {
        // Without bytes `font` stays null, and face() then tells the callers that no program was
        // found.
        if (!bytes.empty())
            font = fz_new_font_from_memory(ctx, nullptr, bytes.data(), int(bytes.size()), 0, 0);
    }
    // The program of a font file stream. Raises MuPDF's errors.
    void load(fz_context* ctx, pdf_obj* file)
    {
        fz_buffer* buf = pdf_load_stream(ctx, file);
        bytes.assign(buf->data, buf->data + buf->len);
        fz_drop_buffer(ctx, buf);
        load(ctx);
    }
};

// Embeds `program` (TrueType) under /FontFile2 of a new descriptor, and makes the font a
// TrueType font, so key, subtype and format agree. Raises MuPDF's errors.
void embedTrueType(fz_context* ctx, pdf_document* doc, pdf_obj* font, const Program& program, const std::string& name)
{
    // The new descriptor takes the place of the old one as a whole, /Flags included. Callers that
    // need the document's own flags read them before they come here.
    pdf_obj* descriptor = pdf_add_new_dict(ctx, doc, 12);
    pdf_obj* fileDict = nullptr;
    pdf_obj* file = nullptr;
    fz_try(ctx) {
        VTQPutCompositeDescriptor(ctx, descriptor, program.face(), name);
        fileDict = pdf_new_dict(ctx, doc, 1);
        pdf_dict_put_int(ctx, fileDict, PDF_NAME(Length1), int64_t(program.bytes.size()));
        file = VTQAddStream(ctx, doc, program.bytes.data(), program.bytes.size(), fileDict);
        pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile2), file);
        // The font is touched only now that descriptor and file stream are complete, so an error
        // in building them leaves its dictionary as it was.
        pdf_dict_put(ctx, font, PDF_NAME(FontDescriptor), descriptor);
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(TrueType));
    }
    fz_always(ctx) {
        // Only the local references go; the dictionaries hold their own. Dropping null does
        // nothing, which covers an error before a later object was made.
        pdf_drop_obj(ctx, file);
        pdf_drop_obj(ctx, fileDict);
        pdf_drop_obj(ctx, descriptor);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The glyph names of codes 0 to 255: the base encoding (StandardEncoding when none is named)
// with the differences applied.
std::vector<std::string> glyphNames(fz_context* ctx, pdf_obj* font)
{
    const char* names[256] = {};
    pdf_obj* encoding = pdf_dict_get(ctx, font, PDF_NAME(Encoding));
    // /Encoding may be a name, or a dictionary that names its base in /BaseEncoding. Anything but
    // the three names tested below falls back to StandardEncoding.
    std::string base = pdf_is_name(ctx, encoding) ? pdf_to_name(ctx, encoding)
                                                  : nameOf(ctx, encoding, PDF_NAME(BaseEncoding));
    if (base != "WinAnsiEncoding" && base != "MacRomanEncoding" && base != "MacExpertEncoding")
        base = "StandardEncoding";
    pdf_load_encoding(names, base.c_str());
    std::vector<std::string> out(256);
    for (int i = 0; i < 256; ++i)
        out[size_t(i)] = names[i] ? names[i] : "";
    pdf_obj* differences = pdf_dict_get(ctx, encoding, PDF_NAME(Differences));
    // A number sets the code and each name after it takes the next one: [65 /B /C] gives code 65
    // the name B and code 66 the name C. Names at codes outside 0 to 255 are passed over, which
    // keeps the index inside `out`.
    int code = 0;
    for (int i = 0, n = pdf_array_len(ctx, differences); i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, differences, i);
        if (pdf_is_int(ctx, item))
            code = pdf_to_int(ctx, item);
        else if (pdf_is_name(ctx, item) && code >= 0 && code < 256)
            out[size_t(code++)] = pdf_to_name(ctx, item);
    }
    return out;
}

// Tries the code itself for symbolic fonts, then the character the glyph name stands for, then the
// name in the program's own list. The result 0 is the missing glyph, and SetEmbededFile relies on
// it to find the last usable code.
unsigned glyphOf(FT_Face face, const std::string& name, bool symbolic, uint32_t code)
{
    if (!face)
        return 0;
    if (symbolic) {
        // Symbol charmaps often place their codes at 0xF000 and up: code 65 is tried as 65 and
        // then as 0xF041.
        for (uint32_t c : {code, 0xF000 + code}) {
            if (const unsigned g = FT_Get_Char_Index(face, c))
                return g;
        }
    }
    const int unicode = name.empty() ? 0 : fz_unicode_from_glyph_name(name.c_str());
    if (unicode > 0 && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        if (const unsigned g = FT_Get_Char_Index(face, FT_ULong(unicode)))
            return g;
    }
    // Reached when the program has no Unicode charmap, or the name has no Unicode value or no
    // glyph there.
    return FT_HAS_GLYPH_NAMES(face) && !name.empty() ? FT_Get_Name_Index(face, name.c_str()) : 0;
}

// /Widths from the program for FirstChar to LastChar (32 and 255 written when missing). A width
// the font already gives is kept, real or whole, where it agrees with the program to within the
// one unit the standards allow: rounded to the program's whole units, every line of text set in
// the font would move. `oldFirst` is the FirstChar the present /Widths start at, when the caller
// changed it. Raises MuPDF's errors.
void updateSimpleWidths(fz_context* ctx, pdf_document* doc, pdf_obj* font, FT_Face face, int oldFirst = -1)
{
    // Read before the default of 32 is written below. It says which code the first old width
    // belongs to; without /FirstChar that is 0.
    const volatile int givenFirst = oldFirst < 0 ? pdf_dict_get_int(ctx, font, PDF_NAME(FirstChar)) : oldFirst;
    if (!pdf_dict_get(ctx, font, PDF_NAME(FirstChar)))
        pdf_dict_put_int(ctx, font, PDF_NAME(FirstChar), 32);
    if (!pdf_dict_get(ctx, font, PDF_NAME(LastChar)))
        pdf_dict_put_int(ctx, font, PDF_NAME(LastChar), 255);
    // The limits keep names[code] inside its 256 entries. A last code below the first gives an
    // empty /Widths.
    const int first = std::clamp(pdf_dict_get_int(ctx, font, PDF_NAME(FirstChar)), 0, 255);
    const int last = std::clamp(pdf_dict_get_int(ctx, font, PDF_NAME(LastChar)), -1, 255);
    const std::vector<std::string> names = glyphNames(ctx, font);
    const bool symbolic = !FontIsNonSymbolic(pdf_dict_get_int(ctx, descriptorOf(ctx, font), PDF_NAME(Flags)));
    pdf_obj* old = pdf_keep_obj(ctx, pdf_dict_get(ctx, font, PDF_NAME(Widths)));
    pdf_obj* volatile widths = nullptr;
    fz_try(ctx) {
        widths = pdf_add_new_array(ctx, doc, last >= first ? last - first + 1 : 0);
        for (int code = first; code <= last; ++code) {
            const int program = VTQGlyphWidth(face, glyphOf(face, names[size_t(code)], symbolic, uint32_t(code)));
            // Old widths are found by code, not by position: if the old array started at 0 and the
            // new one starts at 32, code 65 still reads old entry 65. Codes before the old start,
            // or past its end, have no given width and take the program's.
            pdf_obj* given = code >= givenFirst ? pdf_array_get(ctx, old, code - givenFirst) : nullptr;
            // With a program width of 500, a given 500.4 or 501 stays and 502 becomes 500. An
            // indirect number is written as its direct value.
            if (pdf_is_number(ctx, given) && std::abs(pdf_to_real(ctx, given) - float(program)) <= 1.0f)
                pdf_array_push(ctx, widths, pdf_resolve_indirect(ctx, given));
            else
                pdf_array_push_int(ctx, widths, program);
        }
        pdf_dict_put(ctx, font, PDF_NAME(Widths), widths);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, widths);
        pdf_drop_obj(ctx, old);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The program of a simple font: the embedded one, or the installed one it is embedded with
// now. Raises MuPDF's errors.
void simpleProgram(fz_context* ctx, pdf_document* doc, pdf_obj* font, Program& program)
{
    // May change the font: with nothing embedded it comes back as a TrueType font with a new
    // descriptor. When no installed program loads either, the dictionary stays as it was and
    // program.face() is null, which callers test before they rewrite widths.
    pdf_obj* file = embeddedFile(ctx, descriptorOf(ctx, font));
    if (file) {
        program.load(ctx, file);
        return;
    }
    const std::string name = nameOf(ctx, font, PDF_NAME(BaseFont));
    program.bytes = installedProgram(name);
    program.load(ctx);
    if (program.face())
        embedTrueType(ctx, doc, font, program, name.empty() ? "Untitled" : name);
}

bool isSubtype(fz_context* ctx, pdf_obj* font, pdf_obj* subtype)
{
    return pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), subtype);
}

}  // namespace

// True for a name made up of well-formed UTF-8 style sequences with at least one byte above 0x7F.
// Plain ASCII gives false, as do legacy multi-byte names such as the bytes CB CE, where CE is no
// continuation byte; E5 AE 8B gives true. Callers convert the name when the answer is false.
bool VTQIsConvertedFontName(const std::string& name)
{
    bool high = false;
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        size_t follow = 0;
        if (lead < 0x80)
            follow = 0;
        else if (lead < 0xC0)
            return false;
        else if (lead < 0xE0)
            follow = 1;
        else if (lead < 0xF0)
            follow = 2;
        else if (lead < 0xF8)
            follow = 3;
        else if (lead < 0xFC || lead >= 0xFE)
            follow = 4;
        else
            follow = 5;
        high = high || lead >= 0x80;
        // The sequence would run past the end of the name: E5 AE lacks its third byte. This test
        // also keeps name[i + k] below within bounds.
        if (i + follow >= name.size() && follow > 0)
            return false;
        for (size_t k = 1; k <= follow; ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            if (c < 0x80 || c > 0xBF)
                return false;
        }
        i += follow + 1;
    }
    return high;
}

// Reads the name's bytes as a PDF text string and writes them back as UTF-8. ASCII comes out
// unchanged, but a second run over converted bytes would encode them again: E9 becomes C3 A9, and
// then C3 83 C2 A9. Callers in this code therefore ask VTQIsConvertedFontName about /BaseFont
// first.
void UpdateFontName(pdf_obj* dict, pdf_obj* key)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* name = pdf_dict_get(ctx, dict, key);
        if (!pdf_is_name(ctx, name))
            return;
        const char* bytes = pdf_to_name(ctx, name);
        char* utf8 = pdf_new_utf8_from_pdf_string(ctx, bytes, strlen(bytes));
        // The inner try exists to free `utf8`; the error is then passed on to the guarded call
        // around it.
        fz_try(ctx) {
            pdf_dict_put_name(ctx, dict, key, utf8);
        }
        fz_always(ctx) {
            fz_free(ctx, utf8);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}

// True when SetPDFA2Font is to add a /ToUnicode at level A2u. False stands for encodings taken to
// give the characters by themselves, depending on the font's subtype; an encoding dictionary or a
// missing encoding reads as "" and gives true.
bool VTQPDFAFont::SetFontDisable() const
{
    fz_context* ctx = vtq::ctx();
    const std::string encoding = nameOf(ctx, m_font, PDF_NAME(Encoding));
    const bool type1 = isSubtype(ctx, m_font, PDF_NAME(Type1)) || isSubtype(ctx, m_font, PDF_NAME(MMType1));
    // These three encodings ask for a /ToUnicode in Type 1 fonts and for none in the other
    // subtypes.
    if (encoding == "MacRomanEncoding" || encoding == "MacExpertEncoding" || encoding == "WinAnsiEncoding")
        return type1;
    if ((type1 || isSubtype(ctx, m_font, PDF_NAME(Type3))) && encoding == "StandardEncoding")
        return false;
    if (isSubtype(ctx, m_font, PDF_NAME(Type0)) &&
        (encoding == "UniGB-UTF16-H" || encoding == "UniCNS-UCS2-H" || encoding == "UniJIS-UCS2-H" ||
         encoding == "UniKS-UCS2-H"))
        return false;
    return true;
}

bool VTQPDFAFont::SetPDFA2Font(const std::vector<uint32_t>& codes, PDFAType level)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !pdf_is_dict(ctx, m_font)) {
        std::puts("空字体");
        return false;
    }
    // SetToUnicodeStreamStr takes its codes from m_codes, so they are stored before the
    // conversion. A caller may pass m_codes itself, and then there is nothing to copy.
    if (&codes != &m_codes)
        m_codes = codes;
    // Decided before the conversion, which can change both entries SetFontDisable reads. A Type 1
    // font without /Encoding gives true now, but could come back as TrueType with
    // MacRomanEncoding, which would give false.
    const bool wanted = level == PDFATypeA2a || (level == PDFATypeA2u && SetFontDisable());
    const bool ok = SetPDFA2Font(codes);
    // Does not depend on `ok`: the mapping is added even when the conversion reports failure.
    if (wanted && !isSubtype(ctx, m_font, PDF_NAME(Type3)))
        SetFontToUnicode();
    return ok;
}

bool VTQPDFAFont::SetPDFA2Font(const std::vector<uint32_t>& codes)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !pdf_is_dict(ctx, m_font)) {
        std::puts("空字体");
        return false;
    }
    // The two routes for simple fonts do not use `codes`, because they rebuild widths for the
    // whole range from /FirstChar to /LastChar. Only the Type 0 route needs the codes in use.
    if (isSubtype(ctx, m_font, PDF_NAME(Type1)) || isSubtype(ctx, m_font, PDF_NAME(MMType1)))
        return SetPDFA2Type1Font();
    if (isSubtype(ctx, m_font, PDF_NAME(TrueType)))
        return SetPDFA2TrueTypeFont();
    if (isSubtype(ctx, m_font, PDF_NAME(Type0)))
        return SetPDFA2CIDFont(codes);
    return true;  // Type 3 fonts are drawn by the document itself.
}

bool VTQPDFAFont::SetPDFA3Font(const std::vector<uint32_t>& codes)
{
    fz_context* ctx = vtq::ctx();
    if (ctx && pdf_is_dict(ctx, m_font) && pdf_is_indirect(ctx, m_font))
        std::printf("num : %d\n", pdf_to_num(ctx, m_font));
    // The conversion is the one for PDF/A-2 without a level, so no /ToUnicode is added on this
    // path.
    return SetPDFA2Font(codes);
}

void VTQPDFAFont::SetPDFA1Font()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !pdf_is_dict(ctx, m_font)) {
        std::puts("空字体");
        return;
    }
    // Only simple fonts are converted here; Type 0 and Type 3 fonts stay as they are, and the
    // results of the two calls are not passed on.
    if (isSubtype(ctx, m_font, PDF_NAME(Type1)) || isSubtype(ctx, m_font, PDF_NAME(MMType1)))
        SetPDFA2Type1Font();
    else if (isSubtype(ctx, m_font, PDF_NAME(TrueType)))
        SetPDFA2TrueTypeFont();
}

// The result says whether the font has a descriptor at the end, not whether a program was
// embedded: a font whose old descriptor names no file still gives true if no installed program
// could be loaded.
bool VTQPDFAFont::SetPDFA2Type1Font()
{
    fz_context* ctx = vtq::ctx();
    volatile bool converted = false;
    volatile bool hasDescriptor = false;
    vtq::guarded(ctx, [&] {
        // This and the flags are read before simpleProgram, which may embed a program and put a
        // new descriptor, with flags of its own, in place of the document's.
        const bool wasEmbedded = embeddedFile(ctx, descriptorOf(ctx, m_font)) != nullptr;
        const int loadedFlags = pdf_dict_get_int(ctx, descriptorOf(ctx, m_font), PDF_NAME(Flags));
        Program program;
        simpleProgram(ctx, m_document, m_font, program);
        // Runs before the widths are rebuilt, because updateSimpleWidths finds glyphs through
        // /Encoding. An encoding dictionary reads as "" here, so it is replaced by the plain name
        // and its differences go with it.
        if (!wasEmbedded && FontIsNonSymbolic(loadedFlags)) {
            const std::string encoding = nameOf(ctx, m_font, PDF_NAME(Encoding));
            if (encoding != "MacRomanEncoding" && encoding != "WinAnsiEncoding")
                pdf_dict_put_name(ctx, m_font, PDF_NAME(Encoding), "MacRomanEncoding");
        }
        // `converted` carries the decision to the descriptor, so /FontName is converted exactly
        // when /BaseFont was and the two names stay in step.
        if (!VTQIsConvertedFontName(nameOf(ctx, m_font, PDF_NAME(BaseFont)))) {
            UpdateFontName(m_font, PDF_NAME(BaseFont));
            converted = true;
        }
        if (program.face())
            updateSimpleWidths(ctx, m_document, m_font, program.face());
        pdf_obj* descriptor = descriptorOf(ctx, m_font);
        if (descriptor) {
            // The old list describes the glyphs of the old program, which may have been replaced
            // above. SetCharSet builds one from the program itself.
            pdf_dict_dels(ctx, descriptor, "CharSet");
            if (converted)
                UpdateFontName(descriptor, PDF_NAME(FontName));
            hasDescriptor = true;
        }
    });
    return hasDescriptor;
}

bool VTQPDFAFont::SetPDFA2TrueTypeFont()
{
    fz_context* ctx = vtq::ctx();
    volatile bool hasDescriptor = false;
    vtq::guarded(ctx, [&] {
        // Taken before simpleProgram can put in a new descriptor; the encoding test below needs
        // the document's own flags.
        const int loadedFlags = pdf_dict_get_int(ctx, descriptorOf(ctx, m_font), PDF_NAME(Flags));
        Program program;
        simpleProgram(ctx, m_document, m_font, program);
        const bool convert = !VTQIsConvertedFontName(nameOf(ctx, m_font, PDF_NAME(BaseFont)));
        if (convert)
            UpdateFontName(m_font, PDF_NAME(BaseFont));
        if (program.face())
            updateSimpleWidths(ctx, m_document, m_font, program.face());
        pdf_obj* descriptor = descriptorOf(ctx, m_font);
        // Without a descriptor the names in /BaseFont and the widths may have changed already, but
        // the result stays false.
        if (!descriptor)
            return;
        if (convert)
            UpdateFontName(descriptor, PDF_NAME(FontName));
        const std::string encoding = nameOf(ctx, m_font, PDF_NAME(Encoding));
        // A font without /Encoding is left without one. An encoding dictionary reads as "" and is
        // replaced by the name.
        if (FontIsNonSymbolic(loadedFlags) && pdf_dict_get(ctx, m_font, PDF_NAME(Encoding)) &&
            encoding != "MacRomanEncoding" && encoding != "WinAnsiEncoding")
            pdf_dict_put_name(ctx, m_font, PDF_NAME(Encoding), "MacRomanEncoding");
        hasDescriptor = true;
    });
    return hasDescriptor;
}

// Maps the codes in m_codes to a CID and then to a character, and hands the table to LoadUnicodes
// for the CMap text. A code without a known character is entered as 0, not left out.
std::string VTQPDFAFont::SetToUnicodeStreamStr() const
{
    fz_context* ctx = vtq::ctx();
    std::map<uint32_t, uint32_t> table;
    vtq::guarded(ctx, [&] {
        pdf_font_desc* desc = pdf_load_font(ctx, m_document, nullptr, m_font);
        fz_try(ctx) {
            for (uint32_t code : m_codes) {
                const int cid = pdf_lookup_cmap(desc->encoding, code);
                int unicode = 0;
                // A /ToUnicode map that was loaded is the only source used: when it lacks the CID
                // the character stays 0, and cid_to_ucs is read only in fonts without such a map.
                if (desc->to_unicode) {
                    int out[8];
                    // Only the first of several characters is taken, so a ligature mapped to "f"
                    // and "i" is entered as "f".
                    if (pdf_lookup_cmap_full(desc->to_unicode, unsigned(cid), out) > 0)
                        unicode = out[0];
                } else if (cid >= 0 && size_t(cid) < desc->cid_to_ucs_len) {
                    unicode = desc->cid_to_ucs[cid];
                }
                table[code] = uint32_t(unicode > 0 ? unicode : 0);
            }
        }
        fz_always(ctx) {
            pdf_drop_font(ctx, desc);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return LoadUnicodes(table);
}

bool VTQPDFAFont::SetFontToUnicode()
{
    fz_context* ctx = vtq::ctx();
    // An existing stream is kept unread. A /ToUnicode that is a name is not a stream and gets
    // replaced.
    if (pdf_is_stream(ctx, pdf_dict_get(ctx, m_font, PDF_NAME(ToUnicode))))
        return true;
    const std::string cmap = SetToUnicodeStreamStr();
    vtq::guarded(ctx, [&] {
        pdf_obj* stream = VTQAddStream(ctx, m_document, reinterpret_cast<const unsigned char*>(cmap.data()), cmap.size(), nullptr);
        pdf_dict_put_drop(ctx, m_font, PDF_NAME(ToUnicode), stream);
    });
    return true;
}

namespace {

// Calls `visit` for each code with its CID and its glyph in `face` (the program of the first
// descendant, embedded or installed), reached through the character the CID stands for when the
// program is not the document's own. Raises MuPDF's errors.
template <typename Visit>
void forEachCode(fz_context* ctx, pdf_document* doc, pdf_obj* font, const std::vector<uint32_t>& codes, FT_Face face,
                 bool ownProgram, Visit&& visit)
{
    pdf_font_desc* desc = pdf_load_font(ctx, doc, nullptr, font);
    fz_try(ctx) {
        for (uint32_t code : codes) {
            const int cid = pdf_lookup_cmap(desc->encoding, code);
            unsigned glyph = 0;
            // The document's own program is addressed through the font's own CID-to-glyph mapping.
            // An installed program numbers its glyphs differently, so the CID is first turned into
            // a character and that is looked up in its Unicode charmap.
            if (ownProgram) {
                glyph = unsigned(pdf_font_cid_to_gid(ctx, desc, cid));
            } else if (face) {
                int unicode = 0;
                if (cid >= 0 && size_t(cid) < desc->cid_to_ucs_len)
                    unicode = desc->cid_to_ucs[cid];
                // The second source is asked only when the font's CID table has no character for
                // this CID.
                if (unicode <= 0 && desc->to_unicode) {
                    int out[8];
                    if (pdf_lookup_cmap_full(desc->to_unicode, unsigned(cid), out) > 0)
                        unicode = out[0];
                }
                FT_Select_Charmap(face, FT_ENCODING_UNICODE);
                glyph = unicode > 0 ? FT_Get_Char_Index(face, FT_ULong(unicode)) : 0;
            }
            // A code without a CID arrives as CID 0, and both numbers are cut to 16 bits, the size
            // of an entry in the glyph map SetPDFA2CIDFont writes.
            visit(code, uint32_t(cid < 0 ? 0 : cid) & 0xFFFF, glyph & 0xFFFF);
        }
    }
    fz_always(ctx) {
        pdf_drop_font(ctx, desc);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace

// Replaces the /W array of the descendants with one entry for each code in `codes`. The
// descendants must already have their final program and glyph map, since the widths are looked up
// through both.
void UpdateCIDW(pdf_document* document, pdf_obj* font, std::vector<uint32_t> codes)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !isSubtype(ctx, font, PDF_NAME(Type0)))
        return;
    // Works on the by-value copy, so the caller's order stays. The entries of /W then come in
    // order of character code.
    std::sort(codes.begin(), codes.end());
    vtq::guarded(ctx, [&] {
        pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
        const int count = pdf_array_len(ctx, descendants);
        for (int i = 0; i < count; ++i) {
            pdf_obj* cidFont = pdf_array_get(ctx, descendants, i);
            if (!pdf_is_dict(ctx, cidFont))
                continue;
            Program program;
            pdf_obj* file = embeddedFile(ctx, descriptorOf(ctx, cidFont));
            if (file)
                program.load(ctx, file);
            // An existing array is emptied and filled again in place, so an indirect /W keeps its
            // object and whatever refers to it.
            pdf_obj* w = pdf_dict_get(ctx, cidFont, PDF_NAME(W));
            if (!pdf_is_array(ctx, w))
                w = pdf_dict_put_array(ctx, cidFont, PDF_NAME(W), int(codes.size() * 2));
            while (pdf_array_len(ctx, w) > 0)
                pdf_array_delete(ctx, w, pdf_array_len(ctx, w) - 1);
            forEachCode(ctx, document, font, codes, program.face(), true, [&](uint32_t, uint32_t cid, unsigned glyph) {
                // One CID and an array with its one width: CID 5 with width 500 is written as 5
                // [500]. Without a readable embedded program the width is 1000.
                pdf_array_push_int(ctx, w, int64_t(cid));
                pdf_obj* one = pdf_array_push_array(ctx, w, 1);
                pdf_array_push_int(ctx, one, program.face() ? VTQGlyphWidth(program.face(), glyph) : 1000);
            });
        }
    });
}

// Works in two guarded parts: the first embeds and maps, the second aligns the character
// collections. The widths are written between them, because UpdateCIDW loads the program the first
// part has put in. An early return or an error in the first part gives false and skips the rest.
bool VTQPDFAFont::SetPDFA2CIDFont(const std::vector<uint32_t>& codes)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !isSubtype(ctx, m_font, PDF_NAME(Type0)))
        return false;
    volatile int result = 0;  // 0 false, 1 true, 2 go on with the widths
    bool convertedNames = false;
    vtq::guarded(ctx, [&] {
        if (!VTQIsConvertedFontName(nameOf(ctx, m_font, PDF_NAME(BaseFont)))) {
            UpdateFontName(m_font, PDF_NAME(BaseFont));
            convertedNames = true;
        }
        pdf_obj* descendants = pdf_dict_get(ctx, m_font, PDF_NAME(DescendantFonts));
        // The set lists the CIDs of the old program, which may be replaced below; SetCIDSet builds
        // one from the program in place.
        for (int i = pdf_array_len(ctx, descendants) - 1; i >= 0; --i) {
            if (pdf_obj* d = descriptorOf(ctx, pdf_array_get(ctx, descendants, i)))
                pdf_dict_dels(ctx, d, "CIDSet");
        }
        // Without an encoding the codes cannot be turned into CIDs, so there is nothing to embed
        // or measure by.
        if (!pdf_dict_get(ctx, m_font, PDF_NAME(Encoding))) {
            std::puts("error font");
            return;
        }
        // Backwards, so that deleting an entry that is not a dictionary does not shift those still
        // to be visited.
        for (int i = pdf_array_len(ctx, descendants) - 1; i >= 0; --i) {
            pdf_obj* d = pdf_array_get(ctx, descendants, i);
            if (!pdf_is_dict(ctx, d)) {
                pdf_array_delete(ctx, descendants, i);
                continue;
            }
            // Only a TrueType-based descendant may carry this map. Identity spells out the
            // default, in which the CID is the glyph index, and is written only where no map
            // exists.
            if (isSubtype(ctx, d, PDF_NAME(CIDFontType0)))
                pdf_dict_del(ctx, d, PDF_NAME(CIDToGIDMap));
            else if (isSubtype(ctx, d, PDF_NAME(CIDFontType2)) && !pdf_dict_get(ctx, d, PDF_NAME(CIDToGIDMap)))
                pdf_dict_put(ctx, d, PDF_NAME(CIDToGIDMap), PDF_NAME(Identity));
        }
        pdf_obj* first = pdf_array_get(ctx, descendants, 0);
        pdf_obj* descriptor = descriptorOf(ctx, first);
        // Only the first descendant is looked at for embedding, as a Type 0 font has just one.
        if (!embeddedFile(ctx, descriptor)) {
            std::puts("type0 嵌入");
            if (!descriptor)
                return;
            Program program;
            program.bytes = installedProgram(nameOf(ctx, first, PDF_NAME(BaseFont)));
            program.load(ctx);
            if (!program.face()) {
                std::puts("未找到相应字体,嵌入失败");
                return;
            }
            // The table is built while the font still reads as it was loaded.
            std::vector<uint16_t> cidToGid;
            forEachCode(ctx, m_document, m_font, codes, program.face(), false, [&](uint32_t, uint32_t cid, unsigned glyph) {
                // Grows to the highest CID met and fills the gaps with glyph 0: a first CID of 5
                // makes six entries, the first five of them 0.
                if (cidToGid.size() <= cid)
                    cidToGid.resize(cid + 1, 0);
                cidToGid[cid] = uint16_t(glyph);
            });
            pdf_obj* fileDict = pdf_new_dict(ctx, m_document, 1);
            pdf_dict_put_int(ctx, fileDict, PDF_NAME(Length1), int64_t(program.bytes.size()));
            pdf_obj* file = VTQAddStream(ctx, m_document, program.bytes.data(), program.bytes.size(), fileDict);
            pdf_drop_obj(ctx, fileDict);
            pdf_dict_put_drop(ctx, descriptor, PDF_NAME(FontFile2), file);
            // The installed program is TrueType, so the descendant must say so even if it was
            // CIDFontType0; the map stored below is only allowed in this subtype.
            pdf_dict_put(ctx, first, PDF_NAME(Subtype), PDF_NAME(CIDFontType2));
            std::string map;
            // Two bytes for each CID, high byte first: glyph 0x0123 is stored as 01 23.
            for (uint16_t g : cidToGid) {
                map += char(g >> 8);
                map += char(g & 0xFF);
            }
            // One more entry for glyph 0, so the stream is not empty even when no code was given.
            map.append(2, '\0');
            pdf_obj* mapStream = VTQAddStream(ctx, m_document, reinterpret_cast<const unsigned char*>(map.data()), map.size(), nullptr);
            // Takes the place of an Identity map, possibly written a few steps above, which would
            // treat the document's CIDs as glyph numbers of the installed program.
            pdf_dict_put_drop(ctx, first, PDF_NAME(CIDToGIDMap), mapStream);
        }
        result = 2;
    });
    if (result != 2)
        return false;
    UpdateCIDW(m_document, m_font, codes);
    vtq::guarded(ctx, [&] {
        pdf_obj* encoding = pdf_dict_get(ctx, m_font, PDF_NAME(Encoding));
        // These two take the code itself as the CID and name no collection the descendants would
        // have to match.
        if (pdf_name_eq(ctx, encoding, PDF_NAME(Identity_H)) || pdf_name_eq(ctx, encoding, PDF_NAME(Identity_V)))
            return;
        // A predefined CMap: every descendant names the character collection the last one gives.
        pdf_obj* descendants = pdf_dict_get(ctx, m_font, PDF_NAME(DescendantFonts));
        std::string registry, ordering;
        for (int i = pdf_array_len(ctx, descendants) - 1; i >= 0; --i) {
            pdf_obj* d = pdf_array_get(ctx, descendants, i);
            if (!pdf_is_dict(ctx, d))
                continue;
            if (convertedNames) {
                UpdateFontName(d, PDF_NAME(BaseFont));
                UpdateFontName(descriptorOf(ctx, d), PDF_NAME(FontName));
            }
            pdf_obj* info = pdf_dict_get(ctx, d, PDF_NAME(CIDSystemInfo));
            // Accepts a name as well as a string; the loop below writes the result back as a
            // string in either case.
            auto text = [&](pdf_obj* key) {
                pdf_obj* v = pdf_dict_get(ctx, info, key);
                return std::string(pdf_is_name(ctx, v) ? pdf_to_name(ctx, v) : pdf_to_text_string(ctx, v));
            };
            // The search runs from the last descendant, and either value is taken from the first
            // one met that gives it, so registry and ordering may come from different descendants.
            if (registry.empty())
                registry = text(PDF_NAME(Registry));
            if (ordering.empty())
                ordering = text(PDF_NAME(Ordering));
            if (!registry.empty() && !ordering.empty())
                break;
        }
        for (int i = pdf_array_len(ctx, descendants) - 1; i >= 0; --i) {
            pdf_obj* info = pdf_dict_get(ctx, pdf_array_get(ctx, descendants, i), PDF_NAME(CIDSystemInfo));
            if (!pdf_is_dict(ctx, info))
                continue;
            pdf_dict_put_string(ctx, info, PDF_NAME(Registry), registry.data(), registry.size());
            pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), ordering.data(), ordering.size());
        }
    });
    return true;
}

// Turns `font` into a composite font made from an installed program while keeping the same
// dictionary object, so resources that refer to it need no change. Its old entries are all lost,
// and content written with its old codes is for the caller to match.
bool VTQPDFAFont::SetStandardFont(pdf_document* document, pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !pdf_is_dict(ctx, font))
        return false;
    std::string name;
    vtq::guarded(ctx, [&] { name = nameOf(ctx, font, PDF_NAME(BaseFont)); });
    const std::vector<unsigned char> program = installedProgram(name);
    // The new font is built beside the old one first: a program without glyphs leaves the
    // dictionary as it was.
    pdf_obj* built = LoadCompositeFont(document, program.data(), program.size(), 0, name, 0);
    if (!built)
        return false;
    const bool ok = vtq::guarded(ctx, [&] {
        // Entry 0 is deleted until none is left, so nothing of the old font, such as /Widths or
        // /Encoding, mixes with the new one.
        while (pdf_dict_len(ctx, font) > 0)
            pdf_dict_del(ctx, font, pdf_dict_get_key(ctx, font, 0));
        for (int i = 0, n = pdf_dict_len(ctx, built); i < n; ++i)
            pdf_dict_put(ctx, font, pdf_dict_get_key(ctx, built, i), pdf_dict_get_val(ctx, built, i));
        pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
        for (int i = 0, n = pdf_array_len(ctx, descendants); i < n; ++i) {
            pdf_obj* d = pdf_array_get(ctx, descendants, i);
            if (isSubtype(ctx, d, PDF_NAME(CIDFontType2)) && !pdf_dict_get(ctx, d, PDF_NAME(CIDToGIDMap)))
                pdf_dict_put(ctx, d, PDF_NAME(CIDToGIDMap), PDF_NAME(Identity));
        }
        // `font` now holds the entries, so the object they were built in is no longer needed. The
        // local reference to it is released separately below.
        pdf_delete_object(ctx, document, pdf_to_num(ctx, built));
    });
    pdf_drop_obj(ctx, built);
    return ok;
}

// Takes over the caller's reference: after the call `obj` must be neither used nor dropped by the
// caller, only reached through the result.
VTQObjRef VTQAdoptObj(pdf_obj* obj)
{
    VTQObjRef ref(obj);
    pdf_drop_obj(vtq::ctx(), obj);
    return ref;
}

namespace {

// The program's first character code when it is below 256 and has a glyph; -1 otherwise.
int firstSimpleCode(FT_Face face)
{
    if (!face)
        return -1;
    FT_UInt glyph = 0;
    // FreeType sets `glyph` to 0 when the charmap is empty. A program whose first code is 0xF020
    // gives -1, and callers then leave the font alone.
    const FT_ULong code = FT_Get_First_Char(face, &glyph);
    return glyph != 0 && code <= 255 ? int(code) : -1;
}

}  // namespace

pdf_obj* GetEmbeddedFont(pdf_document* document, ToPDFA1::FontRange record, std::vector<ToPDFA1::FontRange>& list)
{
    // The object number is the key: a font seen before gives the earlier result, even a null one,
    // so a failed embedding is not tried again.
    for (const ToPDFA1::FontRange& known : list) {
        if (known.objNum == record.objNum)
            return known.embeddedFont.get();
    }
    record.embeddedFont = VTQAdoptObj(GetEmbeddedFont(document, record.font.get()));
    // The record was passed by value; the copy in the list keeps the font alive, and the returned
    // pointer is borrowed from it.
    list.push_back(record);
    if (record.embeddedFont)
        UpdateEmbeddedWidth(record.embeddedFont.get());
    return record.embeddedFont.get();
}

// Moves /FirstChar to the first code the embedded TrueType program has a glyph for and rebuilds
// /Widths from there. Fonts without a /FontFile2 stream stay unchanged.
void UpdateEmbeddedWidth(pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_dict(ctx, font))
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* file = pdf_dict_get(ctx, descriptorOf(ctx, font), PDF_NAME(FontFile2));
        if (!pdf_is_stream(ctx, file))
            return;
        Program program;
        program.load(ctx, file);
        const int first = firstSimpleCode(program.face());
        if (first < 0)
            return;
        // Saved before /FirstChar is overwritten, so updateSimpleWidths can still match the old
        // widths to their codes.
        const int oldFirst = pdf_dict_get_int(ctx, font, PDF_NAME(FirstChar));
        pdf_dict_put_int(ctx, font, PDF_NAME(FirstChar), first);
        updateSimpleWidths(ctx, pdf_get_bound_document(ctx, font), font, program.face(), oldFirst);
    });
}

// Makes the font a TrueType font with a /FontFile2 program and sets /FirstChar and /LastChar to
// the codes that program covers, before the widths are rebuilt. A program already under /FontFile2
// is used as it is; other embedded formats are not looked at.
void SetEmbededFile(pdf_document* document, pdf_obj* font, const std::string& /*unused*/)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !pdf_is_dict(ctx, font))
        return;
    vtq::guarded(ctx, [&] {
        Program program;
        pdf_obj* own = pdf_dict_get(ctx, descriptorOf(ctx, font), PDF_NAME(FontFile2));
        const std::string name = nameOf(ctx, font, PDF_NAME(BaseFont));
        if (pdf_is_stream(ctx, own))
            program.load(ctx, own);
        else {
            program.bytes = installedProgram(name);
            program.load(ctx);
        }
        FT_Face face = program.face();
        const int first = firstSimpleCode(face);
        // Comes before embedTrueType, so a program without a usable simple code leaves the font
        // unchanged.
        if (first < 0)
            return;
        if (!pdf_is_stream(ctx, own))
            embedTrueType(ctx, document, font, program, name.empty() ? "Untitled" : name);
        // Names and flags are read after embedding, so the search for the last code finds glyphs
        // the same way updateSimpleWidths will.
        const std::vector<std::string> names = glyphNames(ctx, font);
        const bool symbolic = !FontIsNonSymbolic(pdf_dict_get_int(ctx, descriptorOf(ctx, font), PDF_NAME(Flags)));
        int last = first;
        // Searches down from 255 and stops at the first code with a glyph. If none lies above
        // `first`, the range is that one code.
        for (int code = 255; code > first; --code) {
            if (glyphOf(face, names[size_t(code)], symbolic, uint32_t(code)) != 0) {
                last = code;
                break;
            }
        }
        const int oldFirst = pdf_dict_get_int(ctx, font, PDF_NAME(FirstChar));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(TrueType));
        pdf_dict_put_int(ctx, font, PDF_NAME(FirstChar), first);
        pdf_dict_put_int(ctx, font, PDF_NAME(LastChar), last);
        updateSimpleWidths(ctx, document, font, face, oldFirst);
    });
}

namespace {

// Sets the bit of `cid` in CIDSet bytes: the high bit of the first byte stands for CID 0.
void markCID(std::string& set, uint32_t cid)
{
    // The set grows only as far as its highest CID. CID 10 falls in byte 1 with mask 0x80 >> 2,
    // which is 0x20.
    if (set.size() <= cid / 8)
        set.resize(cid / 8 + 1, '\0');
    set[cid / 8] = char((unsigned char)set[cid / 8] | (0x80u >> (cid % 8)));
}

// The CIDs the descendant's embedded program has a glyph for, as CIDSet bytes; empty when the
// program cannot be read. Raises MuPDF's errors.
std::string presentCIDs(fz_context* ctx, pdf_obj* cidFont, pdf_obj* file)
{
    Program program;
    program.load(ctx, file);
    FT_Face face = program.face();
    std::string set;
    if (!face || face->num_glyphs <= 0)
        return set;
    // CIDs have 16 bits, so glyphs past 65536 could not be named.
    const uint32_t glyphs = uint32_t(std::min<FT_Long>(face->num_glyphs, 65536));
    pdf_obj* map = pdf_dict_get(ctx, cidFont, PDF_NAME(CIDToGIDMap));
    if (isSubtype(ctx, cidFont, PDF_NAME(CIDFontType0))) {
        // A CID-keyed program names the CID of each glyph; in a bare one the glyph index is the CID.
        for (FT_UInt glyph = 0; glyph < glyphs; ++glyph) {
            FT_UInt cid = glyph;
            // FreeType reports an error for a face that is not CID-keyed, and the glyph index then
            // stands as the CID.
            if (FT_Get_CID_From_Glyph_Index(face, glyph, &cid) != 0)
                cid = glyph;
            markCID(set, cid & 0xFFFF);
        }
    } else if (pdf_is_stream(ctx, map)) {
        fz_buffer* table = pdf_load_stream(ctx, map);
        // Two bytes for each CID, high byte first; an odd last byte is ignored.
        const size_t cids = std::min<size_t>(table->len / 2, 65536);
        for (size_t cid = 0; cid < cids; ++cid) {
            const uint32_t glyph = uint32_t(table->data[2 * cid]) << 8 | table->data[2 * cid + 1];
            // CID 0 is listed even though it maps to glyph 0. Any other CID counts only if its
            // glyph is not 0 and lies inside the program.
            if (cid == 0 || (glyph != 0 && glyph < glyphs))
                markCID(set, uint32_t(cid));
        }
        fz_drop_buffer(ctx, table);
    } else {
        // Without a map stream the CID is the glyph index, so there is one CID for each glyph.
        for (uint32_t cid = 0; cid < glyphs; ++cid)
            markCID(set, cid);
    }
    return set;
}

// The value of /WMode in CMap program text; 0 when it does not say.
int cmapWritingMode(const std::string& text)
{
    const size_t key = text.find("/WMode");
    if (key == std::string::npos)
        return 0;
    // Skips the six characters of "/WMode" and the white space after them: "/WMode 1 def" gives 1,
    // and any other value gives 0. Only the first occurrence is read.
    size_t at = key + 6;
    while (at < text.size() && std::strchr(" \t\r\n\f", text[at]))
        ++at;
    return at < text.size() && text[at] == '1' ? 1 : 0;
}

}  // namespace

void SetCIDSet(pdf_document* document, pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !isSubtype(ctx, font, PDF_NAME(Type0)))
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
        for (int i = pdf_array_len(ctx, descendants) - 1; i >= 0; --i) {
            pdf_obj* cidFont = pdf_array_get(ctx, descendants, i);
            pdf_obj* descriptor = descriptorOf(ctx, cidFont);
            if (!descriptor)
                continue;
            // Removed before the program is read, so a descendant whose program is missing or
            // unreadable ends without a set instead of with a stale one.
            pdf_dict_dels(ctx, descriptor, "CIDSet");
            pdf_obj* file = embeddedFile(ctx, descriptor);
            if (!file)
                continue;
            const std::string set = presentCIDs(ctx, cidFont, file);
            if (set.empty())
                continue;
            pdf_obj* stream = VTQAddStream(ctx, document, reinterpret_cast<const unsigned char*>(set.data()), set.size(), nullptr);
            pdf_dict_puts_drop(ctx, descriptor, "CIDSet", stream);
        }
    });
}

void SetCharSet(pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_dict(ctx, font))
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* descriptor = descriptorOf(ctx, font);
        pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile));
        pdf_obj* compact = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
        // /FontFile3 can hold several formats; it counts here only when its subtype is Type1C and
        // /FontFile has no stream.
        if (!pdf_is_stream(ctx, file) && pdf_name_eq(ctx, pdf_dict_get(ctx, compact, PDF_NAME(Subtype)), PDF_NAME(Type1C)))
            file = compact;
        if (!pdf_is_stream(ctx, file))
            return;  // only a Type 1 program has a character set
        Program program;
        program.load(ctx, file);
        FT_Face face = program.face();
        if (!face || !FT_HAS_GLYPH_NAMES(face))
            return;
        std::string text;
        std::set<std::string> listed;
        for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
            char name[64] = {};
            // Leaves out .notdef, unnamed glyphs and names already listed; the rest are joined in
            // glyph order, as in "/space/A/B".
            if (FT_Get_Glyph_Name(face, FT_UInt(glyph), name, sizeof name) != 0 || !name[0] ||
                std::strcmp(name, ".notdef") == 0 || !listed.insert(name).second)
                continue;
            text += '/';
            text += name;
        }
        pdf_dict_puts_drop(ctx, descriptor, "CharSet", pdf_new_string(ctx, text.data(), text.size()));
    });
}

// Brings an embedded CMap, its stream dictionary and the descendants into agreement. Differences
// it can repair still give true; false means that neither the CMap nor the first descendant has a
// /CIDSystemInfo to go by.
bool VerifyCmap(pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !isSubtype(ctx, font, PDF_NAME(Type0)))
        return true;
    volatile bool ok = true;
    vtq::guarded(ctx, [&] {
        pdf_obj* cmap = pdf_dict_get(ctx, font, PDF_NAME(Encoding));
        if (!pdf_is_stream(ctx, cmap))
            return;  // a predefined CMap or Identity: nothing embedded to agree with
        fz_buffer* data = pdf_load_stream(ctx, cmap);
        const std::string text(reinterpret_cast<const char*>(data->data), data->len);
        fz_drop_buffer(ctx, data);
        const int mode = cmapWritingMode(text);
        // The CMap's own text decides and the dictionary follows. A missing /WMode reads as 0, so
        // it is added only when the text says 1.
        if (pdf_dict_get_int(ctx, cmap, PDF_NAME(WMode)) != mode) {
            std::puts("Cmap WMode错误");
            pdf_dict_put_int(ctx, cmap, PDF_NAME(WMode), mode);
        }
        // Every descendant names the character collection of the CMap it is used with.
        pdf_obj* info = pdf_dict_get(ctx, cmap, PDF_NAME(CIDSystemInfo));
        pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
        if (!pdf_is_dict(ctx, info)) {
            // Said by the descendant instead: the CMap says it too.
            pdf_obj* first = pdf_dict_get(ctx, pdf_array_get(ctx, descendants, 0), PDF_NAME(CIDSystemInfo));
            // A copy, so that the CMap and the descendant do not share one dictionary and a later
            // change to one leaves the other alone.
            if (pdf_is_dict(ctx, first))
                pdf_dict_put_drop(ctx, cmap, PDF_NAME(CIDSystemInfo), pdf_copy_dict(ctx, first));
            else
                ok = false;
            return;
        }
        pdf_obj* registry = pdf_dict_get(ctx, info, PDF_NAME(Registry));
        pdf_obj* ordering = pdf_dict_get(ctx, info, PDF_NAME(Ordering));
        for (int i = pdf_array_len(ctx, descendants) - 1; i >= 0; --i) {
            pdf_obj* own = pdf_dict_get(ctx, pdf_array_get(ctx, descendants, i), PDF_NAME(CIDSystemInfo));
            if (!pdf_is_dict(ctx, own))
                continue;
            // Both entries are replaced together when either differs. /Supplement is not compared
            // or changed.
            if (pdf_objcmp(ctx, pdf_dict_get(ctx, own, PDF_NAME(Registry)), registry) ||
                pdf_objcmp(ctx, pdf_dict_get(ctx, own, PDF_NAME(Ordering)), ordering)) {
                pdf_dict_put(ctx, own, PDF_NAME(Registry), registry);
                pdf_dict_put(ctx, own, PDF_NAME(Ordering), ordering);
            }
        }
    });
    return ok;
}

// Fonts that share a descendant also share its /W, so the codes of one must not be missing when
// the widths are written for another. Later records in the list take in the codes of the earlier
// ones.
void UpdateCIDFromRanges(std::vector<ToPDFA1::FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    // Parallel to `codes`: entry k is a descendant's object number, and codes[k] gathers the codes
    // met for it so far.
    std::vector<int> shared;
    std::vector<std::vector<int32_t>> codes;
    vtq::guarded(ctx, [&] {
        for (ToPDFA1::FontRange& record : fonts) {
            pdf_obj* font = record.font.get();
            if (!isSubtype(ctx, font, PDF_NAME(Type0)))
                continue;
            pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
            for (int i = 0, n = pdf_array_len(ctx, descendants); i < n; ++i) {
                pdf_obj* cidFont = pdf_array_get(ctx, descendants, i);
                if (!pdf_is_dict(ctx, cidFont))
                    continue;
                const int num = pdf_to_num(ctx, cidFont);
                const auto known = std::find(shared.begin(), shared.end(), num);
                if (known == shared.end()) {
                    shared.push_back(num);
                    codes.push_back(record.charCodes);
                    continue;
                }
                // Codes {1, 2} followed by {2, 3} for the same descendant give the second record
                // {1, 2, 3}; the first record keeps {1, 2}.
                std::vector<int32_t>& all = codes[size_t(known - shared.begin())];
                for (int32_t code : record.charCodes) {
                    if (std::find(all.begin(), all.end(), code) == all.end())
                        all.push_back(code);
                }
                record.charCodes = all;
            }
        }
    });
}
