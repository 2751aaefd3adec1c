#include "FontFixtures.h"
#include "core/appearance/VTQCompositeFont.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQPDFFont.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

fontfixture::Bytes readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return fontfixture::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char kStart[] =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <<\n  /Registry (Adobe)\n"
    "  /Ordering (UCS)\n  /Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
const char kEnd[] = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// A document of one empty page whose resources the maps write into.
struct MapDoc {
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = nullptr;
    MapDoc() { doc = pdf_create_document(ctx); }
    ~MapDoc()
    {
        VTQRS_FontMap::ForgetDocument(doc);
        pdf_drop_document(ctx, doc);
    }
    MapDoc(const MapDoc&) = delete;
    MapDoc& operator=(const MapDoc&) = delete;
    // A new resource dictionary; the caller drops it.
    pdf_obj* resources(const char* fonts = nullptr)
    {
        pdf_obj* r = pdf_new_dict(ctx, doc, 2);
        if (fonts)
            pdf_dict_put_drop(ctx, r, PDF_NAME(Font), pdf_new_dict(ctx, doc, 4));
        return r;
    }
    pdf_obj* add(const char* text)
    {
        pdf_obj* obj = pdf_parse_ind_obj_from_string(text);
        return obj;
    }
    pdf_obj* pdf_parse_ind_obj_from_string(const char* text)
    {
        fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)text, std::strlen(text));
        fz_stream* stm = fz_open_buffer(ctx, buf);
        pdf_lexbuf lex;
        pdf_lexbuf_init(ctx, &lex, PDF_LEXBUF_SMALL);
        pdf_obj* obj = pdf_parse_stm_obj(ctx, doc, stm, &lex);
        pdf_lexbuf_fin(ctx, &lex);
        fz_drop_stream(ctx, stm);
        fz_drop_buffer(ctx, buf);
        pdf_obj* ref = pdf_add_object(ctx, doc, obj);
        pdf_drop_obj(ctx, obj);
        return ref;
    }
};

std::string streamText(fz_context* ctx, pdf_obj* stream)
{
    fz_buffer* buf = pdf_load_stream(ctx, stream);
    std::string out(reinterpret_cast<const char*>(buf->data), buf->len);
    fz_drop_buffer(ctx, buf);
    return out;
}

}  // namespace

TEST(CompositeFontToUnicode, RangesSinglesAndValues)
{
    struct Case {
        const char* what;
        std::map<uint32_t, uint32_t> map;
        std::string body;
    };
    const Case cases[] = {
        {"rising run", {{10, 0x41}, {11, 0x42}, {12, 0x43}},
         "0 beginbfchar\nendbfchar\n1 beginbfrange\n<000A> <000C> <0041>\nendbfrange\n"},
        {"list run", {{10, 0x41}, {11, 0x50}, {12, 0x51}},
         "0 beginbfchar\nendbfchar\n1 beginbfrange\n<000A> <000C> [<0041> <0050> <0051>]\nendbfrange\n"},
        {"apart", {{10, 0x41}, {20, 0x42}},
         "2 beginbfchar\n<000A> <0041>\n<0014> <0042>\nendbfchar\n0 beginbfrange\nendbfrange\n"},
        {"never across a multiple of 256", {{0xFF, 0x41}, {0x100, 0x42}},
         "2 beginbfchar\n<00FF> <0041>\n<0100> <0042>\nendbfchar\n0 beginbfrange\nendbfrange\n"},
        {"run stops at the multiple", {{0xFE, 0x41}, {0xFF, 0x42}, {0x100, 0x43}},
         "1 beginbfchar\n<0100> <0043>\nendbfchar\n1 beginbfrange\n<00FE> <00FF> <0041>\nendbfrange\n"},
        {"beyond the basic plane and surrogates", {{5, 0x1F600}, {9, 0xD800}},
         "2 beginbfchar\n<0005> <D83DDE00>\n<0009> <0000>\nendbfchar\n0 beginbfrange\nendbfrange\n"},
        {"lists before values", {{1, 0x41}, {2, 0x42}, {4, 0x30}, {5, 0x39}},
         "0 beginbfchar\nendbfchar\n2 beginbfrange\n<0004> <0005> [<0030> <0039>]\n<0001> <0002> <0041>\nendbfrange\n"},
    };
    EXPECT_EQ(std::strlen(kStart), 243u);
    EXPECT_EQ(std::strlen(kEnd), 62u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VTQCompositeToUnicode(c.map), kStart + c.body + kEnd);
    }
    // A long run is cut at each multiple of 256.
    std::map<uint32_t, uint32_t> run;
    for (uint32_t g = 0x1F0; g < 0x310; ++g)
        run[g] = 0x4E00 + g;
    const std::string text = VTQCompositeToUnicode(run);
    EXPECT_NE(text.find("<01F0> <01FF> <4FF0>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<0200> <02FF> <5000>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<0300> <030F> <5100>\n"), std::string::npos) << text;
}

TEST(CompositeFontGlyphs, PreferredCharacterAndFontsWithoutCharacterMap)
{
    fz_context* ctx = vtq::ctx();
    // Droid's fallback face gives some compatibility characters the glyph of their originals.
    const fontfixture::Bytes sans = readBytes("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
    ASSERT_FALSE(sans.empty());
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, sans.data(), sans.size());
    fz_font* font = fz_new_font_from_buffer(ctx, nullptr, buf, 0, 0);
    auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    // Two characters of one glyph: the first met wins unless the other is the one wanted.
    FT_UInt gid = 0, shared = 0;
    FT_ULong first = 0, second = 0;
    std::map<FT_UInt, FT_ULong> seen;
    for (FT_ULong c = FT_Get_First_Char(face, &gid); gid && !shared; c = FT_Get_Next_Char(face, c, &gid)) {
        auto [it, added] = seen.emplace(gid, c);
        if (!added && c <= 0xFFFF) {
            shared = gid;
            first = it->second;
            second = c;
        }
    }
    ASSERT_NE(shared, 0u);
    EXPECT_EQ(VTQCollectCompositeGlyphs(ctx, font, 0xFFFF).unicodes[shared], first);
    VTQCompositeGlyphs preferred = VTQCollectCompositeGlyphs(ctx, font, (uint16_t)second);
    EXPECT_EQ(preferred.unicodes[shared], second);
    EXPECT_EQ(preferred.widths.count(0), 0u);  // only mapped glyphs
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buf);

    // The same program with its character map hidden: every glyph maps to its own index.
    fontfixture::Bytes hidden = sans;
    const uint16_t tables = uint16_t(hidden[4] << 8 | hidden[5]);
    for (size_t t = 0; t < tables; ++t)
        if (std::memcmp(&hidden[12 + 16 * t], "cmap", 4) == 0)
            std::memcpy(&hidden[12 + 16 * t], "xmap", 4);
    buf = fz_new_buffer_from_copied_data(ctx, hidden.data(), hidden.size());
    font = fz_new_font_from_buffer(ctx, nullptr, buf, 0, 0);
    face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    VTQCompositeGlyphs identity = VTQCollectCompositeGlyphs(ctx, font, 0xFFFF);
    EXPECT_EQ(identity.widths.size(), (size_t)face->num_glyphs);
    EXPECT_EQ(identity.unicodes[0], 0u);
    EXPECT_EQ(identity.unicodes[37], 37u);
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buf);
}

TEST(CompositeFont, FontFromAProgramAndFromAFaceOfACollection)
{
    MapDoc d;
    fz_context* ctx = d.ctx;
    const fontfixture::Bytes sans = readBytes(fontfixture::dejaVu("DejaVuSans.ttf"));
    const fontfixture::Bytes mono = readBytes(fontfixture::dejaVu("DejaVuSansMono.ttf"));
    const fontfixture::Bytes both = fontfixture::collection({sans, mono});
    struct Case {
        const char* what;
        const fontfixture::Bytes* data;
        int face;
        bool fixedWidth;
    };
    for (const Case& c : {Case {"single", &sans, 0, false}, Case {"collection face 1", &both, 1, true}}) {
        SCOPED_TRACE(c.what);
        pdf_obj* type0 = LoadCompositeFont(d.doc, c.data->data(), c.data->size(), 0xFFFF, "", c.face);
        ASSERT_TRUE(type0);
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, type0, PDF_NAME(Subtype)), PDF_NAME(Type0)));
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, type0, PDF_NAME(Encoding)), PDF_NAME(Identity_H)));
        pdf_obj* cid = pdf_array_get(ctx, pdf_dict_get(ctx, type0, PDF_NAME(DescendantFonts)), 0);
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, cid, PDF_NAME(Subtype)), PDF_NAME(CIDFontType2)));
        EXPECT_STREQ(pdf_to_text_string(ctx, pdf_dict_getp(ctx, cid, "CIDSystemInfo/Ordering")), "Identity");
        EXPECT_TRUE(pdf_is_array(ctx, pdf_dict_get(ctx, cid, PDF_NAME(W))));
        pdf_obj* descriptor = pdf_dict_get(ctx, cid, PDF_NAME(FontDescriptor));
        EXPECT_EQ(pdf_dict_get_int(ctx, descriptor, PDF_NAME(Flags)) & 0x21, c.fixedWidth ? 0x21 : 0x20);
        // The program stays embedded, one sfnt of that face alone.
        pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
        ASSERT_TRUE(pdf_is_stream(ctx, file));
        const std::string program = streamText(ctx, file);
        EXPECT_EQ(program.compare(0, 4, std::string("\0\1\0\0", 4)), 0);
        EXPECT_EQ(pdf_dict_get_int(ctx, file, PDF_NAME(Length1)), (int)program.size());
        EXPECT_EQ(pdf_dict_gets(ctx, descriptor, "FontIndex") ? pdf_to_int(ctx, pdf_dict_gets(ctx, descriptor, "FontIndex")) : -1, 0);
        // The PostScript name once the font service knows fonts, else the family name.
        VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
        const bool known = service && (!service->GetFontName().empty() || !service->GetOutFontName().empty());
        const char* base = pdf_to_name(ctx, pdf_dict_get(ctx, type0, PDF_NAME(BaseFont)));
        EXPECT_STREQ(base, c.fixedWidth ? (known ? "DejaVuSansMono" : "DejaVu Sans Mono")
                                        : (known ? "DejaVuSans" : "DejaVu Sans"));
        EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontName))), base);
        const std::string cmap = streamText(ctx, pdf_dict_get(ctx, type0, PDF_NAME(ToUnicode)));
        EXPECT_EQ(cmap.rfind(kStart, 0), 0u);
        pdf_font_desc* loaded = pdf_load_font(ctx, d.doc, nullptr, type0);
        EXPECT_GT(fz_encode_character(ctx, loaded->font, 'A'), 0);
        pdf_drop_font(ctx, loaded);
        pdf_drop_obj(ctx, type0);
    }
    // CFF outlines, a face that is not there and no data make no font.
    const fontfixture::Bytes cff = readBytes(fontfixture::inter("Inter-Regular.otf"));
    EXPECT_EQ(LoadCompositeFont(d.doc, cff.data(), cff.size(), 0xFFFF, "", 0), nullptr);
    EXPECT_EQ(LoadCompositeFont(d.doc, both.data(), both.size(), 0xFFFF, "", 5), nullptr);
    EXPECT_EQ(LoadCompositeFont(d.doc, nullptr, 0, 0xFFFF, "", 0), nullptr);
}

TEST(CompositeFont, NameOfAProgramWithoutNames)
{
    fz_context* ctx = vtq::ctx();
    const fontfixture::Bytes nameless = fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSans.ttf")), "", "", "");
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, nameless.data(), nameless.size());
    fz_font* font = fz_new_font_from_buffer(ctx, nullptr, buf, 0, 0);
    auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    const char* ps = FT_Get_Postscript_Name(face);
    if (!ps || !*ps)
        EXPECT_EQ(VTQCompositeFontName(ctx, font, ""), "Untitled");
    EXPECT_EQ(VTQCompositeFontName(ctx, font, "Given"), ps && *ps ? std::string(ps) : "Given");
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buf);
}
