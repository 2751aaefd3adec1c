/*
 * Embeds font programs in a PDF document as font resources, and finds installed fonts through
 * fontconfig to embed. The public loaders go through loadComposite or loadSimple: a zero cid gives
 * a simple font, any other a Type 0 font whose dictionaries, widths and ToUnicode map
 * writeCompositeFont builds from a private FreeType face. MuPDF errors stop at these two loaders
 * and become null, while the smaller helpers let them pass to their caller. GetEmbeddedFont joins
 * both halves: it reads a font's BaseFont, gets a face from the mutex-guarded stock cache, cuts
 * that face out of its file and embeds it as a simple font.
 */
#include "core/fonts/VTQFontLoading.h"

#include "core/appearance/VTQCompositeFont.h"
#include "core/document/VTQEngineContext.h"
#include "core/fonts/VTQStandardFontMatch.h"
#include "core/fonts/VTQToUnicodeCMap.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace {

// The family fontconfig is asked for; its own aliases map these to installed faces.
const char* familyOf(const std::string& standard)
{
    // A search with rfind from position 0 is a prefix test, so every style of a family is caught:
    // "Courier-BoldOblique" gives "Courier". Symbol and ZapfDingbats must match exactly, and
    // whatever is left counts as Helvetica.
    if (standard.rfind("Courier", 0) == 0)
        return "Courier";
    if (standard.rfind("Times", 0) == 0)
        return "Times";
    if (standard == "Symbol")
        return "Symbol";
    if (standard == "ZapfDingbats")
        return "ZapfDingbats";
    return "Helvetica";
}

// Takes the PostScript name, else the family name without its spaces ("My Font" becomes "MyFont"),
// else "Untitled", so the result is not empty and can go into the required name entries.
std::string fontName(FT_Face face)
{
    const char* ps = FT_Get_Postscript_Name(face);
    std::string name = ps ? ps : "";
    if (name.empty() && face->family_name) {
        for (const char* c = face->family_name; *c; ++c)
            if (*c != ' ')
                name.push_back(*c);
    }
    return name.empty() ? "Untitled" : name;
}

// Converts font units to the thousandths of an em that PDF uses: with 2048 units per em, 1024
// becomes 500. A face with no em size, such as a bitmap one, keeps its value instead of dividing
// by zero.
float scaled(FT_Face face, long v)
{
    return face->units_per_EM ? (float)v * 1000.0f / (float)face->units_per_EM : (float)v;
}

}  // namespace

int VTQGlyphWidth(FT_FaceRec_* face, unsigned gid)
{
    // With no scaling FreeType reports the advance in font units, so the face needs no size set.
    // Adding 0.5 before the cast rounds it: 1139 of 2048 units is 556.15 and gives 556. A glyph
    // whose advance cannot be read gets width 0.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_TRANSFORM, &advance))
        return 0;
    return (int)(scaled(face, advance) + 0.5f);
}

pdf_obj* VTQAddStream(fz_context* ctx, pdf_document* doc, const unsigned char* data, size_t size, pdf_obj* dict)
{
    // Made before fz_try: if the copy itself fails there is nothing to release yet.
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, data, size);
    pdf_obj* volatile ref = nullptr;
    fz_try(ctx) {
        // The last argument, 0, says the bytes are not already compressed by a filter that dict
        // names. The document holds its own reference to the buffer, so ours is dropped below
        // whether or not this succeeds.
        ref = pdf_add_stream(ctx, doc, buf, dict, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return ref;
}

pdf_obj* VTQAddIdentityCIDSystemInfo(fz_context* ctx, pdf_document* doc)
{
    pdf_obj* info = pdf_add_new_dict(ctx, doc, 3);
    fz_try(ctx) {
        pdf_dict_put_string(ctx, info, PDF_NAME(Registry), "Adobe", 5);
        pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), "Identity", 8);
        pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), 0);
    }
    // On success the reference goes to the caller, so it is dropped here on failure and not in an
    // fz_always block.
    fz_catch(ctx) {
        pdf_drop_obj(ctx, info);
        fz_rethrow(ctx);
    }
    return info;
}

pdf_obj* VTQNewWidthsArray(fz_context* ctx, pdf_document* doc, const std::vector<std::pair<int, int>>& glyphWidths)
{
    pdf_obj* widths = pdf_new_array(ctx, doc, 16);
    fz_try(ctx) {
        // VTQBuildWidths decides how the glyphs are grouped; this loop only turns its entries into
        // PDF objects, a number as an integer and a list as a nested array.
        for (const VTQWidthEntry& e : VTQBuildWidths(glyphWidths)) {
            if (!e.isList) {
                pdf_array_push_int(ctx, widths, e.value);
                continue;
            }
            // The inner array belongs to the outer one and is a borrowed pointer here, so it must
            // not be dropped.
            pdf_obj* inner = pdf_array_push_array(ctx, widths, e.widths.size());
            for (int w : e.widths)
                pdf_array_push_int(ctx, inner, w);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, widths);
        fz_rethrow(ctx);
    }
    return widths;
}

pdf_obj* VTQAddWidthsArray(fz_context* ctx, pdf_document* doc, const std::vector<std::pair<int, int>>& glyphWidths)
{
    // pdf_add_object_drop takes over the reference to the direct array, also when it raises an
    // error, so nothing is left to release here.
    return pdf_add_object_drop(ctx, doc, VTQNewWidthsArray(ctx, doc, glyphWidths));
}

namespace {

// Writes the composite font; throws on failure, returns null (objects written so far stay) when
// the character map is unusable.
pdf_obj* writeCompositeFont(fz_context* ctx, pdf_document* doc, FT_Face face, const uint8_t* data, uint32_t size,
                            int fontType, bool vertical)
{
    std::string name = fontName(face);
    const char* encoding = vertical ? "Identity-V" : "Identity-H";
    // For a CFF descendant the Type 0 font's name is the CIDFont's name joined to the encoding's,
    // such as "Foo-Identity-H"; for a TrueType one it is the plain name.
    std::string baseFont = fontType == FPDF_FONT_TYPE1 ? name + "-" + encoding : name;

    pdf_obj* type0 = pdf_add_new_dict(ctx, doc, 6);
    // These are volatile because they change inside fz_try, which is built on setjmp: after an
    // error a plain local could hold a stale value, and the cleanup would drop the wrong thing.
    // They start as null, which pdf_drop_obj accepts, so the cleanup works from whatever point was
    // reached. type0 is set before the try and does not change.
    pdf_obj* volatile cidFont = nullptr;
    pdf_obj* volatile info = nullptr;
    pdf_obj* volatile descriptor = nullptr;
    pdf_obj* volatile file = nullptr;
    pdf_obj* volatile widths = nullptr;
    pdf_obj* volatile toUnicode = nullptr;
    pdf_obj* volatile result = nullptr;
    fz_try(ctx) {
        pdf_dict_put(ctx, type0, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, type0, PDF_NAME(Subtype), PDF_NAME(Type0));
        pdf_dict_put_name(ctx, type0, PDF_NAME(Encoding), encoding);
        pdf_dict_put_name(ctx, type0, PDF_NAME(BaseFont), baseFont.c_str());

        cidFont = pdf_add_new_dict(ctx, doc, 6);
        pdf_dict_put(ctx, cidFont, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, cidFont, PDF_NAME(Subtype),
                     fontType == FPDF_FONT_TYPE1 ? PDF_NAME(CIDFontType0) : PDF_NAME(CIDFontType2));
        pdf_dict_put_name(ctx, cidFont, PDF_NAME(BaseFont), name.c_str());
        info = VTQAddIdentityCIDSystemInfo(ctx, doc);
        pdf_dict_put(ctx, cidFont, PDF_NAME(CIDSystemInfo), info);

        descriptor = pdf_add_new_dict(ctx, doc, 10);
        pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
        pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), name.c_str());
        int flags = 4;  // symbolic: glyphs are chosen by index, not by a standard encoding
        // The bits add up: a fixed-width italic face gets 4 + 1 + 64 = 69.
        if (FT_IS_FIXED_WIDTH(face))
            flags |= 1;
        if (face->style_flags & FT_STYLE_FLAG_ITALIC)
            flags |= 64;
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), flags);
        pdf_dict_put_rect(ctx, descriptor, PDF_NAME(FontBBox),
                          fz_make_rect(scaled(face, face->bbox.xMin), scaled(face, face->bbox.yMin),
                                       scaled(face, face->bbox.xMax), scaled(face, face->bbox.yMax)));
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(ItalicAngle), 0);
        pdf_dict_put_real(ctx, descriptor, PDF_NAME(Ascent), scaled(face, face->ascender));
        pdf_dict_put_real(ctx, descriptor, PDF_NAME(Descent), scaled(face, face->descender));
        // The table is null for a face without OS/2, such as a bare CFF program, and its cap
        // height field exists only from version 2 on. In the other cases the ascender stands in.
        auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
        pdf_dict_put_real(ctx, descriptor, PDF_NAME(CapHeight),
                          scaled(face, os2 && os2->version >= 2 ? os2->sCapHeight : face->ascender));
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(StemV), (face->style_flags & FT_STYLE_FLAG_BOLD) ? 120 : 80);
        // A direct dictionary that only carries the extra entries of the font file stream. It has
        // its own try block, so it is released here and not in the outer cleanup; the rethrow then
        // hands the error to the outer block.
        pdf_obj* fileDict = pdf_new_dict(ctx, doc, 2);
        fz_try(ctx) {
            pdf_obj* key = PDF_NAME(FontFile2);
            if (fontType == FPDF_FONT_TYPE1) {
                // A composite font takes a CFF program only through FontFile3.
                key = PDF_NAME(FontFile3);
                // "OTTO" opens an OpenType file with CFF outlines; other Type 1 input is declared
                // as bare CFF. The size test keeps the comparison within the data.
                bool openType = size >= 4 && std::memcmp(data, "OTTO", 4) == 0;
                pdf_dict_put(ctx, fileDict, PDF_NAME(Subtype), openType ? PDF_NAME(OpenType) : PDF_NAME(CIDFontType0C));
            } else {
                // Length1 is the length of the TrueType program before any filter, which is the
                // size given, as the stream is added unfiltered.
                pdf_dict_put_int(ctx, fileDict, PDF_NAME(Length1), size);
            }
            file = VTQAddStream(ctx, doc, data, size, fileDict);
            pdf_dict_put(ctx, descriptor, key, file);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, fileDict);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        pdf_dict_put(ctx, cidFont, PDF_NAME(FontDescriptor), descriptor);

        // Both maps are keyed by glyph index. Their sorted order matters: VTQBuildWidths needs
        // ascending glyphs to find its runs.
        std::map<int, int> glyphWidths;
        std::map<uint32_t, uint32_t> unicodeOf;
        bool usable = true;
        FT_UInt gid = 0;
        FT_ULong code = FT_Get_First_Char(face, &gid);
        // FreeType gives glyph 0 when the face has no character map selected or the map is empty.
        // In that case, or with a code past the end of Unicode, result stays null.
        if (gid == 0 || code >= 0x110000) {
            usable = false;
        } else {
            while (gid != 0 && code < 0x110000) {
                if (!glyphWidths.count((int)gid))
                    glyphWidths[(int)gid] = VTQGlyphWidth(face, gid);
                // Codes arrive in ascending order and emplace keeps the first entry, so a glyph
                // shared by several characters maps back to the lowest: one used for both U+0020
                // and U+00A0 reads as U+0020. The zero entries added later do not replace these
                // either, for the same reason.
                unicodeOf.emplace(uint32_t(gid), uint32_t(code));
                code = FT_Get_Next_Char(face, code, &gid);
            }
        }
        long glyphCount = face->num_glyphs;
        if (usable) {
            // Every glyph of the font is mapped, those outside the character map to U+0000.
            for (long g = 0; g < glyphCount && g < 65536; ++g)
                unicodeOf.emplace(uint32_t(g), 0u);
            std::vector<std::pair<int, int>> list(glyphWidths.begin(), glyphWidths.end());
            widths = VTQAddWidthsArray(ctx, doc, list);
            pdf_dict_put(ctx, cidFont, PDF_NAME(W), widths);
            pdf_obj* descendants = pdf_dict_put_array(ctx, type0, PDF_NAME(DescendantFonts), 1);
            pdf_array_push(ctx, descendants, cidFont);
            const std::string cmap = LoadUnicodes(unicodeOf);
            toUnicode = VTQAddStream(ctx, doc, (const unsigned char*)cmap.data(), cmap.size(), nullptr);
            pdf_dict_put(ctx, type0, PDF_NAME(ToUnicode), toUnicode);
            // The extra reference is the one the caller gets; the cleanup drops the local one on
            // every path.
            result = pdf_keep_obj(ctx, type0);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, toUnicode);
        pdf_drop_obj(ctx, widths);
        pdf_drop_obj(ctx, file);
        pdf_drop_obj(ctx, descriptor);
        pdf_drop_obj(ctx, info);
        pdf_drop_obj(ctx, cidFont);
        pdf_drop_obj(ctx, type0);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return result;
}

pdf_obj* loadSimple(pdf_document* document, const uint8_t* data, uint32_t size)
{
    fz_context* ctx = vtq::ctx();
    // The upper bound keeps the size valid where it is later cast or passed on as a signed length.
    if (!ctx || !document || !data || size == 0 || size > (uint32_t)INT32_MAX)
        return nullptr;
    fz_font* volatile font = nullptr;
    fz_buffer* volatile program = nullptr;
    pdf_obj* volatile result = nullptr;
    fz_try(ctx) {
        // The embedded font stream keeps the font's buffer until the document is written, long
        // after the caller's bytes are gone: the font owns a copy.
        program = fz_new_buffer_from_copied_data(ctx, data, size);
        font = fz_new_font_from_buffer(ctx, nullptr, program, 0, 0);
        result = pdf_add_simple_font(ctx, document, font, PDF_SIMPLE_ENCODING_LATIN);
    }
    fz_always(ctx) {
        fz_drop_font(ctx, font);
        fz_drop_buffer(ctx, program);
    }
    // An error ends here as a null result, so callers outside an fz_try block can use this
    // function.
    fz_catch(ctx) {
        result = nullptr;
    }
    return result;
}

}  // namespace

// Turns ascending (glyph, width) pairs into the entries of a W array by cutting them into runs of
// consecutive glyphs. For (3,500) (4,500) (5,500) (7,250) (8,300) it gives 3 5 500 7 [250 300]:
// glyphs 3 to 5 share a width, the gap at 6 ends that run, and 7 and 8 differ and become a list.
std::vector<VTQWidthEntry> VTQBuildWidths(const std::vector<std::pair<int, int>>& glyphWidths)
{
    std::vector<VTQWidthEntry> out;
    auto number = [&](int v) { out.push_back({false, v, {}}); };
    size_t i = 0, n = glyphWidths.size();
    while (i < n) {
        int c = glyphWidths[i].first, w = glyphWidths[i].second;
        // A glyph with no direct successor is written as a list of one, such as 9 [600]. The test
        // for the last element comes first, so the lookups of i + 1 in the later branches stay in
        // range.
        if (i + 1 == n || glyphWidths[i + 1].first != c + 1) {
            number(c);
            out.push_back({true, 0, {w}});
            ++i;
        } else if (glyphWidths[i + 1].second == w) {
            // Pair i + 1 is already known to belong, so the scan starts there; j ends on the last
            // glyph of the run, which is written as the inclusive end.
            size_t j = i + 1;
            while (j + 1 < n && glyphWidths[j + 1].first == glyphWidths[j].first + 1 && glyphWidths[j + 1].second == w)
                ++j;
            number(c);
            number(glyphWidths[j].first);
            number(w);
            i = j + 1;
        } else {
            // The first two widths choose the form and the list then runs to the next gap, taking
            // in equal widths on the way: (1,10) (2,20) (3,20) gives 1 [10 20 20].
            VTQWidthEntry list {true, 0, {w}};
            size_t j = i + 1;
            while (j < n && glyphWidths[j].first == glyphWidths[j - 1].first + 1)
                list.widths.push_back(glyphWidths[j++].second);
            number(c);
            out.push_back(list);
            i = j;
        }
    }
    return out;
}

namespace {

pdf_obj* loadComposite(pdf_document* document, const uint8_t* data, uint32_t size, int fontType, int cid, bool vertical)
{
    fz_context* ctx = vtq::ctx();
    // The type is checked before cid is looked at, so an unknown type gives null for a simple font
    // as well.
    if (!ctx || !document || !data || size == 0 || size > (uint32_t)INT32_MAX ||
        (fontType != FPDF_FONT_TYPE1 && fontType != FPDF_FONT_TRUETYPE))
        return nullptr;
    if (cid == 0)
        return loadSimple(document, data, size);
    // A FreeType instance of our own: MuPDF's is shared with other contexts behind its locks.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library))
        return nullptr;
    // FreeType reads straight from the caller's bytes without copying them. They must outlive the
    // face, which holds because the face is released before this function returns.
    if (FT_New_Memory_Face(library, data, (FT_Long)size, 0, &face)) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    pdf_obj* volatile result = nullptr;
    // Errors are caught here so that the FreeType objects are released on failure too, the face
    // before the library that owns it.
    fz_try(ctx) {
        result = writeCompositeFont(ctx, document, face, data, size, fontType, vertical);
    }
    fz_catch(ctx) {
        result = nullptr;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return result;
}

}  // namespace

pdf_obj* FPDFText_LoadVerticalFont(pdf_document* document, const uint8_t* data, uint32_t size, int fontType, int cid)
{
    // The flag changes only the encoding name and, for a CFF program, the name built from it; with
    // cid 0 it has no effect, as loadSimple does not take it.
    return loadComposite(document, data, size, fontType, cid, true);
}

pdf_obj* FPDFText_LoadFont(pdf_document* document, const uint8_t* data, uint32_t size, int fontType, int cid)
{
    return loadComposite(document, data, size, fontType, cid, false);
}

pdf_obj* VTQFontDescriptor(fz_context* ctx, pdf_obj* font)
{
    // The result is borrowed from the font dictionary, so the caller must not drop it; it is null
    // when the font has no descriptor.
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
        font = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
    return pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
}

pdf_obj* FPDFText_LoadFont(pdf_document* document, const uint8_t* data, uint32_t size)
{
    return loadSimple(document, data, size);
}

// Drops the face index, so for a collection the caller cannot tell which face was matched.
std::string MatchInstalledFont(const VTQInstalledFontQuery& query) { return MatchInstalledFace(query).path; }

// Builds a pattern from the fields that are set, asks fontconfig for the nearest face and then
// checks the answer. The check is needed because FcFontMatch returns the closest font there is,
// even one that misses what was asked. Weight, slant and language remain preferences and are not
// checked.
VTQFontFace MatchInstalledFace(const VTQInstalledFontQuery& query)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    VTQFontFace face;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = nullptr;
    if (!query.family.empty())
        FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)query.family.c_str());
    if (!query.postScriptName.empty())
        FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, (const FcChar8*)query.postScriptName.c_str());
    if (!query.language.empty())
        FcPatternAddString(pattern, FC_LANG, (const FcChar8*)query.language.c_str());
    if (query.character) {
        wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, query.character);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    }
    if (query.regularUpright) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    }
    if (query.weight >= 0)
        FcPatternAddInteger(pattern, FC_WEIGHT, query.weight);
    if (query.slant >= 0)
        FcPatternAddInteger(pattern, FC_SLANT, query.slant);
    if (query.trueTypeOnly)
        FcPatternAddString(pattern, FC_FONTFORMAT, (const FcChar8*)"TrueType");
    // FcFontMatch expects both steps first: the configuration's rules, aliases included, and then
    // defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        FcCharSet* covered = nullptr;
        bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
        // Only a TrueType program can be embedded as the simple TrueType font asked for.
        if (ok && query.trueTypeOnly)
            ok = FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                 std::strcmp((const char*)format, "TrueType") == 0;
        FcChar8* psName = nullptr;
        // The comparison is exact, since fontconfig would otherwise answer an unknown PostScript
        // name with some other font.
        if (ok && !query.postScriptName.empty())
            ok = FcPatternGetString(match, FC_POSTSCRIPT_NAME, 0, &psName) == FcResultMatch &&
                 query.postScriptName == (const char*)psName;
        FcChar8* family = nullptr;
        // Only the first family name of the match is compared, and exactly.
        if (ok && query.familyOnly)
            ok = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && query.family == (const char*)family;
        if (ok && query.character)
            ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch && FcCharSetHasChar(covered, query.character);
        if (ok) {
            // The string belongs to the match pattern, so it is copied before that pattern is
            // destroyed.
            face.path = (const char*)file;
            // The upper bits name an instance of a variable face: the face is embedded as it is.
            if (FcPatternGetInteger(match, FC_INDEX, 0, &face.index) == FcResultMatch)
                face.index &= 0xFFFF;
            else
                face.index = 0;
        }
        FcPatternDestroy(match);
    }
    if (wanted)
        FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return face;
}

// Picks faces greedily: each round takes the TrueType face that covers the most of the characters
// still missing, then removes those characters. At most 8 faces come back, and what they leave
// uncovered is not reported.
std::vector<VTQFontFace> VTQFacesForCharacters(const std::u32string& characters, const std::string& family)
{
    std::vector<VTQFontFace> faces;
    if (characters.empty())
        return faces;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return faces;
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : characters)
        FcCharSetAddChar(wanted, FcChar32(c));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)(family.empty() ? "sans-serif" : family.c_str()));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FONTFORMAT, (const FcChar8*)"TrueType");
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimming is off because it would leave out faces that add nothing to those ranked before
    // them, and a face ranked before may be one the loop skips for not being TrueType.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcCharSet* missing = FcCharSetCopy(wanted);
    // The face covering the most of what is still missing, again and again: a face that has
    // everything is the only one.
    for (int round = 0; sorted && round < 8 && FcCharSetCount(missing) > 0; ++round) {
        int best = -1;
        FcChar32 bestCount = 0;
        for (int i = 0; i < sorted->nfont; ++i) {
            FcChar8* format = nullptr;
            FcCharSet* has = nullptr;
            if (FcPatternGetString(sorted->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                std::strcmp((const char*)format, "TrueType") != 0 ||
                FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch)
                continue;
            const FcChar32 count = FcCharSetIntersectCount(missing, has);
            // A strict comparison leaves ties to the face fontconfig ranks higher. With A to E
            // missing and faces covering AB, CDE and ABC in that order, CDE wins the first round
            // with 3, as ABC only equals it; AB then wins the second with 2.
            if (count > bestCount) {
                best = i;
                bestCount = count;
            }
        }
        // No face has any of the remaining characters, so further rounds would find nothing
        // either.
        if (best < 0)
            break;
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* has = nullptr;
        FcPatternGetString(sorted->fonts[best], FC_FILE, 0, &file);
        FcPatternGetInteger(sorted->fonts[best], FC_INDEX, 0, &index);
        FcPatternGetCharSet(sorted->fonts[best], FC_CHARSET, 0, &has);
        if (!file)
            break;
        faces.push_back({(const char*)file, index});
        // Subtracting makes a new set, so wanted stays whole and the old missing set must be
        // released.
        FcCharSet* rest = FcCharSetSubtract(missing, has);
        FcCharSetDestroy(missing);
        missing = rest;
    }
    FcCharSetDestroy(missing);
    if (sorted)
        FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    FcConfigDestroy(config);
    return faces;
}

std::vector<VTQInstalledFontName> ListInstalledFontNames()
{
    std::vector<VTQInstalledFontName> names;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return names;
    // An empty pattern matches every installed font; the object set limits the properties that
    // come back, and its null argument ends the variable argument list.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FAMILY, (char*)nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    // Takes the first value of a property, or an empty string when the font lacks it.
    auto text = [](FcPattern* p, const char* object) {
        FcChar8* value = nullptr;
        return FcPatternGetString(p, object, 0, &value) == FcResultMatch && value ? std::string((const char*)value) : std::string();
    };
    for (int i = 0; set && i < set->nfont; ++i) {
        VTQInstalledFontName name{text(set->fonts[i], FC_FULLNAME), text(set->fonts[i], FC_POSTSCRIPT_NAME), text(set->fonts[i], FC_FAMILY)};
        // A face without a full or a PostScript name is left out; one without a family name stays,
        // with that field empty.
        if (!name.fullName.empty() && !name.postScriptName.empty())
            names.push_back(std::move(name));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return names;
}

namespace {

// Guards g_stockFaces, whose keys are the resolved standard names, so different names for the same
// standard font share an entry.
std::mutex g_stockLock;
std::map<std::string, VTQFontFace> g_stockFaces;

}  // namespace

VTQFontFace GetStockFontFace(const std::string& name)
{
    std::string standard;
    // A negative result means the name stands for no standard font. It is answered before the lock
    // and is not cached.
    if (GetStandardFontName(name, &standard) < 0)
        return {};
    // Held during the fontconfig search as well, so a second thread asking for the same font waits
    // and then finds the entry instead of searching again.
    std::lock_guard<std::mutex> hold(g_stockLock);
    if (auto known = g_stockFaces.find(standard); known != g_stockFaces.end())
        return known->second;
    const bool bold = standard.find("Bold") != std::string::npos;
    const bool slanted = standard.find("Oblique") != std::string::npos || standard.find("Italic") != std::string::npos;
    // Liberation's faces have the standard fonts' widths, so text set in one reads as the other.
    const char* metric = standard.rfind("Helvetica", 0) == 0 ? "Liberation Sans"
                         : standard.rfind("Times", 0) == 0   ? "Liberation Serif"
                         : standard.rfind("Courier", 0) == 0 ? "Liberation Mono"
                                                             : nullptr;
    VTQFontFace face;
    // Tries the metric-compatible family first, then the standard family itself.
    // "Times-BoldItalic" asks for Liberation Serif in bold italic and, if that is not installed,
    // for Times in the same style. Symbol and ZapfDingbats have no metric family, so that pass is
    // skipped for them.
    for (const char* family : {metric, familyOf(standard)}) {
        if (!family || !face.path.empty())
            continue;
        VTQInstalledFontQuery query;
        query.family = family;
        query.familyOnly = family == metric;
        query.weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        query.slant = slanted ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
        query.trueTypeOnly = true;
        face = MatchInstalledFace(query);
    }
    // An empty face is stored too, so a failed search is not repeated until VTQForgetStockFonts
    // clears the cache.
    g_stockFaces[standard] = face;
    return face;
}

void VTQForgetStockFonts()
{
    // A search already running holds this lock, so it finishes first and its entry is cleared with
    // the rest.
    std::lock_guard<std::mutex> hold(g_stockLock);
    g_stockFaces.clear();
}

pdf_obj* GetEmbeddedFont(pdf_document* document, pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return nullptr;
    // Stays empty when the font has no BaseFont name or reading it raises an error; a name that
    // yields no face falls back to Helvetica below.
    std::string base;
    fz_try(ctx) {
        pdf_obj* name = pdf_dict_get(ctx, font, PDF_NAME(BaseFont));
        if (pdf_is_name(ctx, name))
            base = pdf_to_name(ctx, name);
    }
    fz_catch(ctx) {
    }
    VTQFontFace face = GetStockFontFace(base);
    if (face.path.empty())
        face = GetStockFontFace("Helvetica");
    if (face.path.empty())
        return nullptr;
    std::ifstream in(face.path, std::ios::binary);
    if (!in)
        return nullptr;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The face alone: a whole collection embedded is read from its first face.
    const std::vector<unsigned char> program = VTQStandaloneTrueType(bytes.data(), bytes.size(), face.index);
    // The size limit matches the one in loadSimple and keeps the cast below from cutting the
    // value.
    if (program.empty() || program.size() > (size_t)INT32_MAX)
        return nullptr;
    // This is the three-argument overload, which makes a simple font. It copies the bytes, so the
    // local vectors may go out of scope afterwards.
    return FPDFText_LoadFont(document, program.data(), (uint32_t)program.size());
}
