/*
 * Turns a font program from outside a PDF into the objects of an embedded composite font.
 * LoadCompositeFont runs the whole path: it takes one face as a standalone program, loads it,
 * collects its glyphs from the character map, chooses a name, then fills and links the PDF
 * objects. The glyph, name, descriptor and entry helpers keep no state, so the per-document faces
 * build their own fonts with them. Helpers that take a context let MuPDF's errors pass, while
 * LoadCompositeFont runs its MuPDF work guarded and reports failure as null.
 */
#include "core/appearance/VTQCompositeFont.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "fonttables/FontTTC.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstring>
#include <vector>

namespace {

// Scales font units to thousandths of the em: with 2048 units per em, 1024 becomes 500. A face
// that states no em size gets the value back unscaled, which avoids a division by zero.
float thousandths(FT_Face face, long v)
{
    return face->units_per_EM ? (float)v * 1000.0f / (float)face->units_per_EM : (float)v;
}

}  // namespace

// Returns a copy the caller owns, so the source data may go afterwards. An empty vector stands for
// each kind of failure, and callers test only for that.
std::vector<unsigned char> VTQStandaloneFace(const unsigned char* data, size_t size, int faceIndex)
{
    // The size is narrowed to unsigned for FontTTC below, so anything over 32 bits is refused
    // first.
    if (!data || size <= 31 || size > 0xFFFFFFFFu || faceIndex < 0)
        return {};
    const auto type = FontTTC::GetFontType(data, (unsigned)size);
    // A single font has just face 0; another index gives an empty result rather than the wrong
    // face.
    if (type == FontTTC::kTrueType || type == FontTTC::kOpenTypeCFF)
        return faceIndex == 0 ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
    if (type != FontTTC::kCollection)
        return {};
    FontTTC ttc(data, (unsigned)size);
    const unsigned i = (unsigned)faceIndex;
    const auto member = ttc.GetSubFontType(i);
    if (i >= ttc.GetFontCount() || !ttc.GetSubFontData(i) || (member != FontTTC::kTrueType && member != FontTTC::kOpenTypeCFF))
        return {};
    return std::vector<unsigned char>(ttc.GetSubFontData(i), ttc.GetSubFontData(i) + ttc.GetSubFontSize(i));
}

bool VTQHasPostScriptOutlines(const std::vector<unsigned char>& program)
{
    // The length test comes first so that memcmp never reads past a program shorter than four
    // bytes.
    return program.size() >= 4 && std::memcmp(program.data(), "OTTO", 4) == 0;
}

// The caller owns the returned font. A file that is not a collection goes to MuPDF as read, with
// its own face index.
fz_font* VTQLoadFaceAlone(fz_context* ctx, const char* path, int faceIndex)
{
    fz_buffer* file = fz_read_file(ctx, path);
    // Volatile because the value is set before fz_try and read in fz_always, which an error
    // reaches by longjmp.
    fz_buffer* volatile alone = nullptr;
    bool collection = false;
    {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, file, &data);
        collection = size <= 0xFFFFFFFFu && FontTTC::GetFontType(data, unsigned(size)) == FontTTC::kCollection;
        if (collection) {
            const std::vector<unsigned char> face = VTQStandaloneFace(data, size, faceIndex);
            // Guarded because `face` is alive here and an error jumping out would skip its
            // destructor. A failed copy leaves `alone` null, which is raised as an error once the
            // vector is gone.
            if (!face.empty())
                vtq::guarded(ctx, [&] { alone = fz_new_buffer_from_copied_data(ctx, face.data(), face.size()); });
        }
    }
    // Nothing that needs a destructor lives past here: MuPDF's errors may go up.
    fz_font* volatile font = nullptr;
    fz_try(ctx) {
        if (collection && !alone)
            fz_throw(ctx, FZ_ERROR_GENERIC, "no face %d in %s", faceIndex, path);
        // The cut program holds one face, so its index is 0 whatever index was asked for. The font
        // keeps its own reference to the buffer, so both can be dropped below.
        font = fz_new_font_from_buffer(ctx, nullptr, alone ? alone : file, alone ? 0 : faceIndex, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, alone);
        fz_drop_buffer(ctx, file);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return font;
}

std::vector<unsigned char> VTQStandaloneTrueType(const unsigned char* data, size_t size, int faceIndex)
{
    std::vector<unsigned char> program = VTQStandaloneFace(data, size, faceIndex);
    return VTQHasPostScriptOutlines(program) ? std::vector<unsigned char>() : program;
}

void VTQPutCompositeDescriptor(fz_context* ctx, pdf_obj* descriptor, FT_FaceRec_* face, const std::string& name)
{
    pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
    pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), name.c_str());
    const bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    // Flag bits of the PDF font descriptor: 0x20 is nonsymbolic and always set, 1 fixed pitch, 2
    // serif, 0x40 italic, 0x40000 force bold. A bold italic face with neither of the first two
    // gets 0x40060.
    int flags = 0x20;
    if (FT_IS_FIXED_WIDTH(face))
        flags |= 1;
    if (name.find("Serif") != std::string::npos)
        flags |= 2;
    if (italic)
        flags |= 0x40;
    if (bold)
        flags |= 0x40000;
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), flags);
    pdf_obj* bbox = pdf_dict_put_array(ctx, descriptor, PDF_NAME(FontBBox), 4);
    // The order is that of a PDF rectangle: left, bottom, right, top. The cast drops the fraction
    // toward zero, so -250.6 is written as -250.
    for (long v : {face->bbox.xMin, face->bbox.yMin, face->bbox.xMax, face->bbox.yMax})
        pdf_array_push_int(ctx, bbox, (int64_t)thousandths(face, v));
    // The angle and the stem below are fixed values chosen by the style flags, not measured from
    // the face.
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(ItalicAngle), italic ? -12 : 0);
    const int ascent = (int)thousandths(face, face->ascender);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(Ascent), ascent);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(Descent), (int)thousandths(face, face->descender));
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(CapHeight), ascent);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(StemV), bold ? 120 : 70);
}

void VTQPutCompositeEntries(fz_context* ctx, pdf_document* doc, pdf_obj* type0, pdf_obj* cidFont, const std::string& name)
{
    pdf_dict_put(ctx, type0, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, type0, PDF_NAME(Subtype), PDF_NAME(Type0));
    pdf_dict_put_name(ctx, type0, PDF_NAME(Encoding), "Identity-H");
    pdf_dict_put_name(ctx, type0, PDF_NAME(BaseFont), name.c_str());
    pdf_dict_put(ctx, cidFont, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, cidFont, PDF_NAME(Subtype), PDF_NAME(CIDFontType2));
    pdf_dict_put_name(ctx, cidFont, PDF_NAME(BaseFont), name.c_str());
    // The put takes over the reference of the new object, so nothing is left to drop here.
    pdf_dict_put_drop(ctx, cidFont, PDF_NAME(CIDSystemInfo), VTQAddIdentityCIDSystemInfo(ctx, doc));
}

VTQCompositeGlyphs VTQCollectCompositeGlyphs(fz_context* ctx, fz_font* font, uint16_t preferred)
{
    VTQCompositeGlyphs out;
    auto face = static_cast<FT_Face>(font ? fz_font_ft_face(ctx, font) : nullptr);
    if (!face || face->num_glyphs <= 0)
        return out;
    FT_UInt gid = 0;
    FT_ULong c = FT_Get_First_Char(face, &gid);
    // Glyph 0 from FreeType means the map has no character, or no further one, which also ends the
    // loop.
    if (gid != 0 && c <= 0x10FFFF) {
        while (gid != 0 && c < 0x110000) {
            if (!out.widths.count(gid))
                out.widths[gid] = VTQGlyphWidth(face, gid);
            // emplace keeps the first character of a glyph. If U+0020 and U+00A0 both reach glyph
            // 3, it maps to U+0020, or to U+00A0 when that is `preferred`.
            auto [it, added] = out.unicodes.emplace(gid, (uint32_t)c);
            if (!added && c == preferred)
                it->second = (uint32_t)c;
            c = FT_Get_Next_Char(face, c, &gid);
        }
        return out;
    }
    // Stops at 65536 glyphs because Identity-H codes have two bytes and can't select a higher
    // glyph.
    for (long g = 0; g < face->num_glyphs && g < 0x10000; ++g) {
        out.widths[(uint32_t)g] = VTQGlyphWidth(face, (FT_UInt)g);
        out.unicodes[(uint32_t)g] = (uint32_t)g;
    }
    return out;
}

std::string VTQCompositeFontName(fz_context* ctx, fz_font* font, const std::string& name)
{
    auto face = static_cast<FT_Face>(font ? fz_font_ft_face(ctx, font) : nullptr);
    std::string result = name;
    if (result.empty() && face && face->family_name)
        result = face->family_name;
    if (result.empty())
        result = "Untitled";
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    // The PostScript name overrides even a name the caller gave, but only when the service reports
    // a font name and the face is loaded.
    if (service && (!service->GetFontName().empty() || !service->GetOutFontName().empty()) && face) {
        const char* ps = FT_Get_Postscript_Name(face);
        if (ps && *ps && std::strcmp(ps, "Untitled") != 0)
            result = ps;
    }
    return result;
}

pdf_obj* LoadCompositeFont(pdf_document* document, const unsigned char* data, size_t size, uint16_t preferred,
                           const std::string& name, int faceIndex)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return nullptr;
    // The program is embedded so that every reader, ours after reopening too, draws the text
    // with it; PDF embeds one sfnt, so a face of a collection travels alone.
    const std::vector<unsigned char> program = VTQStandaloneTrueType(data, size, faceIndex);
    if (program.empty())
        return nullptr;
    // These live outside the guarded block so that the drops at the end see whatever was made
    // before an error. Those not reached stay null, which the drops accept.
    fz_font* volatile font = nullptr;
    pdf_obj* volatile type0 = nullptr;
    pdf_obj* volatile cidFont = nullptr;
    pdf_obj* volatile descriptor = nullptr;
    pdf_obj* volatile fileDict = nullptr;
    pdf_obj* volatile file = nullptr;
    pdf_obj* volatile widths = nullptr;
    pdf_obj* volatile toUnicode = nullptr;
    pdf_obj* volatile result = nullptr;
    vtq::guarded(ctx, [&] {
        // The program outlives the font.
        font = fz_new_font_from_memory(ctx, nullptr, program.data(), (int)program.size(), 0, 0);
        auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
        VTQCompositeGlyphs glyphs = VTQCollectCompositeGlyphs(ctx, font, preferred);
        if (face && !glyphs.widths.empty()) {
            const std::string fontName = VTQCompositeFontName(ctx, font, name);
            type0 = pdf_add_new_dict(ctx, document, 6);
            cidFont = pdf_add_new_dict(ctx, document, 6);
            VTQPutCompositeEntries(ctx, document, type0, cidFont, fontName);

            descriptor = pdf_add_new_dict(ctx, document, 12);
            VTQPutCompositeDescriptor(ctx, descriptor, face, fontName);
            fileDict = pdf_new_dict(ctx, document, 1);
            // Length1 is the byte length of the uncompressed TrueType program.
            pdf_dict_put_int(ctx, fileDict, PDF_NAME(Length1), (int64_t)program.size());
            file = VTQAddStream(ctx, document, program.data(), program.size(), fileDict);
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile2), file);
            // The embedded program holds this face alone.
            pdf_dict_puts_drop(ctx, descriptor, "FontIndex", pdf_new_int(ctx, 0));
            pdf_dict_put(ctx, cidFont, PDF_NAME(FontDescriptor), descriptor);

            // The map iterates by glyph index, so the widths are listed in ascending CID order.
            std::vector<std::pair<int, int>> list;
            list.reserve(glyphs.widths.size());
            for (const auto& [g, w] : glyphs.widths)
                list.emplace_back((int)g, w);
            widths = VTQAddWidthsArray(ctx, document, list);
            pdf_dict_put(ctx, cidFont, PDF_NAME(W), widths);
            pdf_obj* descendants = pdf_dict_put_array(ctx, type0, PDF_NAME(DescendantFonts), 1);
            pdf_array_push(ctx, descendants, cidFont);
            const std::string cmap = LoadUnicodes(glyphs.unicodes);
            toUnicode = VTQAddStream(ctx, document, (const unsigned char*)cmap.data(), cmap.size(), nullptr);
            pdf_dict_put(ctx, type0, PDF_NAME(ToUnicode), toUnicode);
            // Set last, so an error in any earlier step leaves the result null. The extra
            // reference is the caller's and survives the drop of `type0` below.
            result = pdf_keep_obj(ctx, type0);
        }
    });
    pdf_drop_obj(ctx, toUnicode);
    pdf_drop_obj(ctx, widths);
    pdf_drop_obj(ctx, file);
    pdf_drop_obj(ctx, fileDict);
    pdf_drop_obj(ctx, descriptor);
    pdf_drop_obj(ctx, cidFont);
    pdf_drop_obj(ctx, type0);
    fz_drop_font(ctx, font);
    return result;
}
