/*
 * Exercises the path by which text in a PDF gets its fonts: ToUnicode text is generated, font
 * programs become Type0 objects, and a font map chooses, names and shares fonts between resource
 * dictionaries. Most map tests build a small document with MapDoc, run one or more VTQRS_FontMap
 * objects over its resources, then read the dictionaries back through MuPDF. Fonts belong to the
 * document rather than to one map, so object numbers are compared across maps and Type0 objects
 * are counted. Two tests go further, saving a file and inspecting it with command line tools. Host
 * callback records and the font service hold pointers into the tests, so their lifetimes and the
 * order of calls matter.
 */
#include "FontFixtures.h"
#include "core/appearance/VTQCompositeFont.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "edit/VTQPDFEditCallback.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

fontfixture::Bytes readBytes(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty vector instead of an error, because the
    // iterators reach their end at once. A caller that needs the bytes has to check for emptiness
    // itself.
    std::ifstream in(file, std::ios::binary);
    return fontfixture::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixed text around each generated mapping. The codespace <0000><FFFF> declares two-byte
// codes, which is why the glyph numbers in the expected bodies below have four hex digits.
const char kStart[] =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <<\n  /Registry (Adobe)\n"
    "  /Ordering (UCS)\n  /Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
const char kEnd[] = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// A document of one empty page whose resources the maps write into.
struct MapDoc {
    // Borrowed from the engine and shared with it, so the destructor drops the document but leaves
    // the context alone.
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = nullptr;
    MapDoc() { doc = pdf_create_document(ctx); }
    ~MapDoc()
    {
        // The map's state for this document goes first, while the pointer is still valid. In the
        // opposite order the call would be handed a document that has already been dropped.
        VTQRS_FontMap::ForgetDocument(doc);
        pdf_drop_document(ctx, doc);
    }
    // A copy would hold the same document pointer and drop it a second time.
    MapDoc(const MapDoc&) = delete;
    MapDoc& operator=(const MapDoc&) = delete;
    // A new resource dictionary; the caller drops it.
    pdf_obj* resources(const char* fonts = nullptr)
    {
        pdf_obj* r = pdf_new_dict(ctx, doc, 2);
        // Just the presence of the argument counts, its text is not read. With null the dictionary
        // has no Font entry, which lets a test watch the map create one.
        if (fonts)
            pdf_dict_put_drop(ctx, r, PDF_NAME(Font), pdf_new_dict(ctx, doc, 4));
        return r;
    }
    // Parses PDF syntax, stores the result as a new object of the document and returns an indirect
    // reference. The caller owns that reference; the tests pass it to pdf_dict_puts_drop, which
    // takes it over.
    pdf_obj* add(const char* text)
    {
        pdf_obj* obj = pdf_parse_ind_obj_from_string(text);
        return obj;
    }
    pdf_obj* pdf_parse_ind_obj_from_string(const char* text)
    {
        // The MuPDF parser reads from a stream, so the text is wrapped in a buffer and then a
        // stream. The length comes from strlen, so the text must not contain a zero byte.
        fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)text, std::strlen(text));
        fz_stream* stm = fz_open_buffer(ctx, buf);
        pdf_lexbuf lex;
        pdf_lexbuf_init(ctx, &lex, PDF_LEXBUF_SMALL);
        pdf_obj* obj = pdf_parse_stm_obj(ctx, doc, stm, &lex);
        pdf_lexbuf_fin(ctx, &lex);
        fz_drop_stream(ctx, stm);
        fz_drop_buffer(ctx, buf);
        // The document keeps its own hold on the object, so the local one is dropped next and the
        // returned reference is all that the caller has to release.
        pdf_obj* ref = pdf_add_object(ctx, doc, obj);
        pdf_drop_obj(ctx, obj);
        return ref;
    }
};

std::string streamText(fz_context* ctx, pdf_obj* stream)
{
    fz_buffer* buf = pdf_load_stream(ctx, stream);
    // pdf_load_stream returns the bytes after the stream's filters are undone. The explicit length
    // keeps zero bytes, which matters when the stream is a font program and not text.
    std::string out(reinterpret_cast<const char*>(buf->data), buf->len);
    fz_drop_buffer(ctx, buf);
    return out;
}

}  // namespace

// The map goes from glyph number to Unicode value. Neighbouring glyphs are joined into a range,
// glyphs without a neighbour become single entries, and both blocks are written even when their
// count is 0. The whole output is compared, so order and spacing are part of what is fixed here.
TEST(ToUnicodeCMap, RangesSinglesAndValues)
{
    struct Case {
        const char* what;
        std::map<uint32_t, uint32_t> map;
        std::string body;
    };
    // In "list run" the glyphs 10 to 12 are consecutive but 0x41, 0x50, 0x51 are not, so the range
    // gets a bracketed list instead of one starting value. 0x1F600 is written as a UTF-16 pair:
    // less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten bits
    // 0x200 give DE00. A lone surrogate such as 0xD800 is no character and becomes 0000.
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
        EXPECT_EQ(LoadUnicodes(c.map), kStart + c.body + kEnd);
    }
    // A long run is cut at each multiple of 256.
    std::map<uint32_t, uint32_t> run;
    // Covers glyphs 0x1F0 to 0x30F, 288 in a row with rising values. The cuts at 0x200 and 0x300
    // give pieces of 16, 256 and 16 glyphs, and each piece starts at its own value: 0x4E00 + 0x200
    // is 0x5000, and 0x4E00 + 0x300 is 0x5100.
    for (uint32_t g = 0x1F0; g < 0x310; ++g)
        run[g] = 0x4E00 + g;
    const std::string text = LoadUnicodes(run);
    EXPECT_NE(text.find("<01F0> <01FF> <4FF0>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<0200> <02FF> <5000>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<0300> <030F> <5100>\n"), std::string::npos) << text;
}

// Checks how one Unicode value is picked per glyph when several characters lead to the same glyph,
// and what is collected when the font offers no character map at all.
TEST(CompositeFontGlyphs, PreferredCharacterAndFontsWithoutCharacterMap)
{
    fz_context* ctx = vtq::ctx();
    // Droid's fallback face gives some compatibility characters the glyph of their originals.
    const fontfixture::Bytes sans = readBytes("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
    ASSERT_FALSE(sans.empty());
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, sans.data(), sans.size());
    fz_font* font = fz_new_font_from_buffer(ctx, nullptr, buf, 0, 0);
    // The FreeType face belongs to the MuPDF font, so it must not be used after fz_drop_font. That
    // is why it is fetched again for the second font below.
    auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    // Two characters of one glyph: the first met wins unless the other is the one wanted.
    FT_UInt gid = 0, shared = 0;
    FT_ULong first = 0, second = 0;
    std::map<FT_UInt, FT_ULong> seen;
    // FreeType walks the characters in ascending order and reports glyph 0 at the end. emplace
    // keeps the first character of a glyph, so a failed insertion means a second one was met. It
    // is accepted up to 0xFFFF because the preferred character is passed as a uint16_t; a larger
    // value would be cut by the cast.
    for (FT_ULong c = FT_Get_First_Char(face, &gid); gid && !shared; c = FT_Get_Next_Char(face, c, &gid)) {
        auto [it, added] = seen.emplace(gid, c);
        if (!added && c <= 0xFFFF) {
            shared = gid;
            first = it->second;
            second = c;
        }
    }
    ASSERT_NE(shared, 0u);
    // U+FFFF is not a character, so passing it expresses no preference and the first character met
    // stays.
    EXPECT_EQ(VTQCollectCompositeGlyphs(ctx, font, 0xFFFF).unicodes[shared], first);
    VTQCompositeGlyphs preferred = VTQCollectCompositeGlyphs(ctx, font, (uint16_t)second);
    EXPECT_EQ(preferred.unicodes[shared], second);
    EXPECT_EQ(preferred.widths.count(0), 0u);  // only mapped glyphs
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buf);

    // The same program with its character map hidden: every glyph maps to its own index.
    fontfixture::Bytes hidden = sans;
    // An sfnt file stores its table count as a big-endian number in bytes 4 and 5. The directory
    // starts at byte 12 with 16 bytes per table, the tag first, so the tag of table 2 is at 12 +
    // 32 = 44. Overwriting four letters with four others moves no table, so the stored offsets
    // still hold.
    const uint16_t tables = uint16_t(hidden[4] << 8 | hidden[5]);
    for (size_t t = 0; t < tables; ++t)
        if (std::memcmp(&hidden[12 + 16 * t], "cmap", 4) == 0)
            std::memcpy(&hidden[12 + 16 * t], "xmap", 4);
    buf = fz_new_buffer_from_copied_data(ctx, hidden.data(), hidden.size());
    font = fz_new_font_from_buffer(ctx, nullptr, buf, 0, 0);
    face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    VTQCompositeGlyphs identity = VTQCollectCompositeGlyphs(ctx, font, 0xFFFF);
    // Without a character map all glyphs are collected, glyph 0 included, whereas the mapped font
    // above leaves glyph 0 out.
    EXPECT_EQ(identity.widths.size(), (size_t)face->num_glyphs);
    EXPECT_EQ(identity.unicodes[0], 0u);
    EXPECT_EQ(identity.unicodes[37], 37u);
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buf);
}

// Builds a Type0 font from a plain TrueType program and from the second face of a collection, then
// walks down the structure: Type0 dictionary, descendant CID font, descriptor, embedded program
// and ToUnicode stream. Finally it loads the font back through MuPDF.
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
    // Face 1 is the monospaced one because collection() was given it second. The data pointers
    // refer to the vectors above, which outlive the loop.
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
        // The mask keeps two descriptor flags: 0x01 for fixed pitch and 0x20 for nonsymbolic. Both
        // fonts must be nonsymbolic, and the monospaced one must have the fixed pitch flag as
        // well.
        EXPECT_EQ(pdf_dict_get_int(ctx, descriptor, PDF_NAME(Flags)) & 0x21, c.fixedWidth ? 0x21 : 0x20);
        // The program stays embedded, one sfnt of that face alone.
        pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
        ASSERT_TRUE(pdf_is_stream(ctx, file));
        const std::string program = streamText(ctx, file);
        // The length 4 is given because the literal starts with a zero byte and would otherwise
        // make an empty string. These bytes are the version that opens a TrueType sfnt; a
        // collection would open with "ttcf", so copying the whole collection into the file fails
        // here.
        EXPECT_EQ(program.compare(0, 4, std::string("\0\1\0\0", 4)), 0);
        EXPECT_EQ(pdf_dict_get_int(ctx, file, PDF_NAME(Length1)), (int)program.size());
        // The -1 separates a missing FontIndex from one that is 0. It must be 0 even for face 1 of
        // the collection, since the embedded program holds a single face.
        EXPECT_EQ(pdf_dict_gets(ctx, descriptor, "FontIndex") ? pdf_to_int(ctx, pdf_dict_gets(ctx, descriptor, "FontIndex")) : -1, 0);
        // The PostScript name once the font service knows fonts, else the family name.
        VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
        // The name written depends on what the font service holds at this moment, so the expected
        // text is worked out at run time and not fixed. fixedWidth also tells which of the two
        // families was loaded.
        const bool known = service && (!service->GetFontName().empty() || !service->GetOutFontName().empty());
        const char* base = pdf_to_name(ctx, pdf_dict_get(ctx, type0, PDF_NAME(BaseFont)));
        EXPECT_STREQ(base, c.fixedWidth ? (known ? "DejaVuSansMono" : "DejaVu Sans Mono")
                                        : (known ? "DejaVuSans" : "DejaVu Sans"));
        EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontName))), base);
        const std::string cmap = streamText(ctx, pdf_dict_get(ctx, type0, PDF_NAME(ToUnicode)));
        EXPECT_EQ(cmap.rfind(kStart, 0), 0u);
        pdf_font_desc* loaded = pdf_load_font(ctx, d.doc, nullptr, type0);
        // Glyph 0 is the missing glyph, so a greater number shows that the reloaded font still
        // finds 'A' in its embedded program.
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

// Pins the order in which a name is chosen: the PostScript name FreeType reports, then the name
// passed in, then "Untitled". FreeType may still report a name for a program whose names were
// blanked, so the expectations follow what it answers.
TEST(CompositeFont, NameOfAProgramWithoutNames)
{
    fz_context* ctx = vtq::ctx();
    const fontfixture::Bytes nameless = fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSans.ttf")), "", "", "");
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, nameless.data(), nameless.size());
    fz_font* font = fz_new_font_from_buffer(ctx, nullptr, buf, 0, 0);
    auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    const char* ps = FT_Get_Postscript_Name(face);
    if (!ps || !*ps) {
        EXPECT_EQ(VTQCompositeFontName(ctx, font, ""), "Untitled");
    }
    EXPECT_EQ(VTQCompositeFontName(ctx, font, "Given"), ps && *ps ? std::string(ps) : "Given");
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buf);
}

// The lookup ignores a six-letter subset tag and reads the style from the rest of the name.
// "XYZABC+Arial-ItalicMT" loses its tag, Arial becomes Helvetica, and the italic style gives
// Helvetica-Oblique. Symbol has no styled variants here, so "SymbolMT,Italic" ends as plain
// Symbol. Names without a standard counterpart come back unchanged.
TEST(AppearanceFontMap, StandardNamesOfBaseFonts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ABCDEF+ArialMT", "Helvetica"},
        {"Courier New", "Courier"},
        {"Times New Roman,Bold", "Times-Bold"},
        {"TimesNewRomanPS-BoldItalicMT", "Times-BoldItalic"},
        {"SymbolMT,Italic", "Symbol"},
        {"XYZABC+Arial-ItalicMT", "Helvetica-Oblique"},
        {"Arial", "Arial"},  // too short to be looked up
        {"Verdana", "Verdana"},
        {"", ""},
    };
    for (const auto& [name, standard] : cases)
        EXPECT_EQ(VTQRS_FontMap::CleanBaseFontName(name), standard) << name;
    EXPECT_EQ(stripString("ABCDEF+Arial-Bold"), "Arial");
    // Both names start with "WenQua", and what follows is ignored. In the next check the names are
    // equal but have five characters, and fewer than six never count as a match.
    EXPECT_TRUE(areFirstSixCharactersEqual("WenQuanYi", "WenQuaX"));
    EXPECT_FALSE(areFirstSixCharactersEqual("WenQu", "WenQu"));
}

// A map should reuse a font that the resources already hold before it adds one. The dictionary
// gets a symbol font, a Latin one, a simplified Chinese one and an entry that is not a font, which
// must not be picked for a charset.
TEST(AppearanceFontMap, ResourceFontsAreMatchedByCharset)
{
    MapDoc d;
    fz_context* ctx = d.ctx;
    pdf_obj* res = d.resources("Font");
    pdf_obj* fonts = pdf_dict_get(ctx, res, PDF_NAME(Font));
    pdf_dict_puts_drop(ctx, fonts, "FSym", d.add("<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"));
    pdf_dict_puts_drop(ctx, fonts, "FHel", d.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    pdf_dict_puts_drop(ctx, fonts, "FGB",
                       d.add("<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H"
                             " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light"
                             " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> >>] >>"));
    pdf_dict_puts_drop(ctx, fonts, "NotAFont", d.add("<< /Type /XObject >>"));
    VTQRS_FontMap map(d.doc, res);
    const std::pair<FX_Charset, const char*> cases[] = {
        {kCharsetSymbol, "FSym"}, {kCharsetANSI, "FHel"}, {kCharsetGB2312, "FGB"}, {kCharsetHangul, nullptr}};
    for (const auto& [charset, key] : cases) {
        std::string alias = "unchanged";
        // On success the alias receives the resource key and the caller owns the returned
        // reference. On a miss the result is null and the alias keeps its old text, as the Hangul
        // case shows; pdf_drop_obj accepts that null.
        pdf_obj* found = map.FindResFontSameCharset(res, alias, charset);
        EXPECT_EQ(found != nullptr, key != nullptr) << int(charset);
        EXPECT_EQ(alias, key ? key : "unchanged") << int(charset);
        pdf_drop_obj(ctx, found);
    }
    // Found by charset, the font keeps its key: nothing new enters the resources.
    const int32_t index = map.GetFontIndex("Anything", kCharsetSymbol, true);
    ASSERT_GE(index, 0);
    EXPECT_EQ(map.GetPDFFontAlias(index), "FSym");
    EXPECT_EQ(pdf_dict_len(ctx, fonts), 4);
    std::string none;
    EXPECT_EQ(map.FindResFontSameCharset(nullptr, none, kCharsetANSI), nullptr);
    // The default font of a resource font's name is that font under its key.
    VTQRS_FontMap other(d.doc, res);
    // Here the match is by base font name. Had the map not recognised FHel, it would have entered
    // a font of its own under a generated key, as it does with empty resources in the next test.
    const int32_t helvetica = other.SetDefaultFont("Helvetica");
    ASSERT_GE(helvetica, 0);
    EXPECT_EQ(other.GetPDFFontAlias(helvetica), "FHel");
    EXPECT_EQ(pdf_dict_len(ctx, fonts), 4);
    pdf_drop_obj(ctx, res);
}

// Two maps with separate resource dictionaries run one after the other on the same document. The
// first is destroyed before the second starts, so whatever the second finds again must be kept for
// the document and not in a map.
TEST(AppearanceFontMap, MapsOfOneDocumentShareTheirFonts)
{
    MapDoc d;
    fz_context* ctx = d.ctx;
    pdf_obj* first = d.resources();
    pdf_obj* second = d.resources();
    int helvetica = 0;
    {
        VTQRS_FontMap map(d.doc, first);
        ASSERT_EQ(map.SetDefaultFont("Helvetica"), 0);
        // The number is saved because the map is gone when it is needed. An equal object number is
        // what shows that both dictionaries refer to one font object.
        helvetica = pdf_to_num(ctx, pdf_dict_getp(ctx, first, "Font/Helvetica_01"));
        // A resource dictionary without fonts gets an indirect font dictionary.
        EXPECT_TRUE(pdf_is_indirect(ctx, pdf_dict_get(ctx, first, PDF_NAME(Font))));
        EXPECT_TRUE(pdf_dict_getp(ctx, first, "Font/Helvetica_01"));
        const int32_t times = map.GetFontIndex("Times New Roman", kCharsetANSI, false);
        EXPECT_EQ(times, -1);  // not a standard name and not installed under that name
        // The default font has index 0, so the first font added after it gets 1. The spelling with
        // spaces failed just before and took up no index.
        EXPECT_EQ(map.GetFontIndex("TimesNewRoman", kCharsetANSI, false, true), 1);
        EXPECT_TRUE(pdf_dict_getp(ctx, first, "Font/TimesNewRoman_00"));
        EXPECT_TRUE(map.KnowWord(0, 0xE9));
        // Helvetica covers the accented Latin letter U+00E9 but not the Chinese character U+4E2D.
        // This answer is what makes a map look for another font.
        EXPECT_FALSE(map.KnowWord(0, 0x4E2D));
        EXPECT_GT(map.GlyphFromCharcode(0, map.CharCodeFromUnicode(0, 'A')), 0);
        EXPECT_TRUE(map.CheckUnicode(0, 'A', map.CharCodeFromUnicode(0, 'A')));
        EXPECT_FALSE(map.CheckUnicode(0, 'B', map.CharCodeFromUnicode(0, 'A')));
        // Indexes outside the map's list are answered, not treated as errors: 7 is past the two
        // fonts present, and -1 is the value that a failed search returns.
        EXPECT_EQ(map.GlyphFromCharcode(7, 65), -1);
        EXPECT_FALSE(map.CheckUnicode(-1, 'A', 65));
    }
    {
        VTQRS_FontMap map(d.doc, second);
        ASSERT_EQ(map.SetDefaultFont("Helvetica"), 0);
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_getp(ctx, second, "Font/Helvetica_01")), helvetica);  // the same object
        // The other map's shared font is found by its base font name and entered here.
        const int32_t times = map.FindFont("TimesNewRoman", kCharsetDefault);
        ASSERT_GE(times, 0);
        EXPECT_TRUE(pdf_dict_getp(ctx, second, "Font/TimesNewRoman_00"));
    }
    pdf_drop_obj(ctx, first);
    pdf_drop_obj(ctx, second);
}

namespace {

// Writes the text as a PDF hex string with four digits per UTF-16 unit, matching the two-byte
// codes of Identity-H. It goes unit by unit, so it suits characters of the basic plane, which is
// what the texts below consist of. The buffer has room for codes up to FFFF.
std::string hexCodes(VTQRS_FontMap& map, int32_t font, const std::u16string& text)
{
    std::string out = "<";
    char buf[8];
    for (char16_t c : text) {
        std::snprintf(buf, sizeof buf, "%04X", (unsigned)map.CharCodeFromUnicode(font, (uint16_t)c));
        out += buf;
    }
    return out + ">";
}

int countType0(fz_context* ctx, pdf_document* doc)
{
    int n = 0;
    // Object 0 heads the list of free objects, so counting starts at 1. The whole table is
    // scanned, referenced or not, so a duplicate font shows up even if no page uses it. Descendant
    // fonts have another Subtype and are not counted.
    for (int i = 1; i < pdf_xref_len(ctx, doc); ++i) {
        pdf_obj* obj = pdf_load_object(ctx, doc, i);
        if (pdf_is_dict(ctx, obj) && pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Type0)))
            ++n;
        pdf_drop_obj(ctx, obj);
    }
    return n;
}

// While it lives, the installed fonts are WenQuanYi Zen Hei (a TrueType collection with
// Chinese) and DejaVu Sans, when the first is on the machine.
class ChineseAndLatinFonts {
public:
    // If the Chinese font is missing the constructor returns early, ready() answers false and the
    // tests skip themselves. Otherwise both files are put in the folder before InstalledFonts is
    // created over it.
    ChineseAndLatinFonts()
    {
        const std::filesystem::path zenhei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
        if (!std::filesystem::exists(zenhei))
            return;
        std::filesystem::create_symlink(zenhei, m_fonts.file("wqy-zenhei.ttc"));
        std::filesystem::copy_file(fontfixture::dejaVu("DejaVuSans.ttf"), m_fonts.file("DejaVuSans.ttf"));
        m_installed = std::make_unique<fontfixture::InstalledFonts>(m_fonts.path());
    }
    bool ready() const { return m_installed != nullptr; }

private:
    // Declared before m_installed, so it is destroyed after it: the folder still exists while the
    // installed fonts are being undone.
    FixtureFolder m_fonts;
    std::unique_ptr<fontfixture::InstalledFonts> m_installed;
};

}  // namespace

// Follows text from a character to a saved file. Each line gets its own map, the chosen font is
// entered in the page's resources, the page is saved, and outside tools then list the fonts,
// extract the text and draw it.
TEST(AppearanceFontMap, CharactersOfAnyScriptFindAnInstalledFaceThatTravelsWithTheFile)
{
    ChineseAndLatinFonts installed;
    if (!installed.ready())
        GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
    MapDoc d;
    fz_context* ctx = d.ctx;
    FixtureFolder out;
    struct Line {
        const char* what;
        std::u16string text;
        FX_Charset charset;
        const char* extracted;
    };
    const Line lines[] = {
        {"Chinese free text", u"中文字", kCharsetGB2312, "中文字"},
        {"Russian free text", u"Жук", kCharsetCyrillic, "Жук"},
        {"Chinese text field", u"北京", kCharsetGB2312, "北京"},
        {"Greek signature name", u"Αλέξης", kCharsetGreek, "Αλέξης"},
    };
    std::string content;
    pdf_obj* pageResources = d.resources();
    std::vector<std::string> bases;
    float y = 700;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.what);
        // Each text is one appearance: its own map and resources; the page gathers them.
        pdf_obj* res = d.resources();
        VTQRS_FontMap map(d.doc, res);
        map.SetDefaultFont("Helvetica");
        const int32_t font = map.GetWordFontIndex((uint16_t)line.text[0], line.charset, 0);
        // Index 0 is the default Helvetica, so a greater index means that another font was found.
        // It was chosen by the first character alone, and the loop below makes sure that it covers
        // the rest of the text.
        ASSERT_GT(font, 0) << map.GetLookupLog();
        for (char16_t c : line.text)
            EXPECT_TRUE(map.KnowWord(font, (uint16_t)c)) << int(c);
        pdf_obj* dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, res, PDF_NAME(Font)), map.GetPDFFontAlias(font).c_str());
        ASSERT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Type0)));
        bases.push_back(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(BaseFont))));
        const std::string alias = map.GetPDFFontAlias(font);
        pdf_obj* pageFonts = pdf_dict_get(ctx, pageResources, PDF_NAME(Font));
        if (!pageFonts)
            pageFonts = pdf_dict_put_dict(ctx, pageResources, PDF_NAME(Font), 4);
        // The page dictionary takes its own reference, so the font stays available after this
        // line's resources are dropped.
        pdf_dict_puts(ctx, pageFonts, alias.c_str(), dict);
        // The codes come from the map that chose the font, so they must be written while that map
        // is alive. The baselines run down from 700 in steps of 60: 700, 640, 580 and 520.
        content += "BT /" + alias + " 24 Tf 72 " + std::to_string((int)y) + " Td " + hexCodes(map, font, line.text) + " Tj ET\n";
        y -= 60;
        pdf_drop_obj(ctx, res);
    }
    // The two Chinese texts share one font object; the Russian and Greek ones another.
    EXPECT_EQ(bases[0], bases[2]);
    EXPECT_EQ(bases[1], bases[3]);
    EXPECT_NE(bases[0], bases[1]);
    EXPECT_EQ(countType0(ctx, d.doc), 2);

    fz_buffer* contents = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
    pdf_obj* page = pdf_add_page(ctx, d.doc, fz_make_rect(0, 0, 612, 792), 0, pageResources, contents);
    // Position -1 appends the page at the end. pdf_add_page has merely created the object; without
    // this step it would not be in the page tree and the file would show no page.
    pdf_insert_page(ctx, d.doc, -1, page);
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, pageResources);
    const std::string file = out.file("scripts.pdf").string();
    pdf_save_document(ctx, d.doc, file.c_str(), nullptr);
    EXPECT_TRUE(orlo::test::qpdfCheck(file));

    const auto listed = runTool({"pdffonts", file});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    size_t rows = 0;
    // Each match is cut from the font type to the end of its row, so the encoding and the yes or
    // no columns are searched while the font name, which stands before them, is left out.
    for (size_t at = listed.output.find("CID TrueType"); at != std::string::npos;
         at = listed.output.find("CID TrueType", at + 1)) {
        ++rows;
        const std::string row = listed.output.substr(at, listed.output.find('\n', at) - at);
        EXPECT_NE(row.find("Identity-H"), std::string::npos) << row;
        EXPECT_NE(row.find("yes"), std::string::npos) << row;  // embedded
    }
    EXPECT_EQ(rows, 2u) << listed.output;
    // With Identity-H the codes in the page say nothing about characters. Finding the original
    // words therefore shows that the ToUnicode streams are right.
    const auto text = runTool({"pdftotext", file, "-"});
    for (const Line& line : lines)
        EXPECT_NE(text.output.find(line.extracted), std::string::npos) << line.what << "\n" << text.output;
    // With no fonts installed at all, a reader still draws the text from the embedded programs.
    FixtureFolder empty;
    // This configuration names a cache folder but no font folder, so the renderer has no system
    // face to substitute. Anything dark on the page must come from the embedded programs.
    empty.writeFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + empty.file("cache").string() +
                                      "</cachedir></fontconfig>\n");
    const auto drawn = runTool({"env", "FONTCONFIG_FILE=" + empty.file("fonts.conf").string(), "pdftoppm", "-gray",
                                "-r", "36", "-singlefile", file, out.file("drawn").string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const std::string pixels = out.readFile("drawn.pgm");
    size_t dark = 0;
    // At 36 dpi the page is 306 by 396 pixels of one byte each. The header takes 15 bytes, so
    // stopping at index 20 skips it. The first half of the data is the upper half of the page,
    // where all four baselines lie. The cast matters: as a signed char, white would be -1 and
    // count as dark.
    for (size_t i = pixels.size() / 2; i-- > 20;)
        dark += (unsigned char)pixels[i] < 128;
    EXPECT_GT(dark, 50u);
}

// The installed face cannot be used, so a font found for a Cyrillic letter must come from the
// host. The program is renamed to make it recognisable by its PostScript name. A second map on the
// same document must then end at the same font object.
TEST(AppearanceFontMap, HostFontsComeBeforeInstalledOnesAndAreShared)
{
    // Installed: only a face with CFF outlines, which cannot be embedded here.
    FixtureFolder fonts;
    std::filesystem::copy_file(fontfixture::inter("Inter-Regular.otf"), fonts.file("Inter-Regular.otf"));
    fontfixture::InstalledFonts installed(fonts.path());
    fontfixture::HostFonts host;
    host.programs = {fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSans.ttf")), "Host Sans", "Book",
                                          "HostSans-Book")};
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    ASSERT_NE(service, nullptr);
    // The record is registered before InitOutFont is called, and this order has to stay for the
    // host's font to be found below.
    service->SetCallBack(&host.record);
    service->InitOutFont();
    MapDoc d;
    fz_context* ctx = d.ctx;
    pdf_obj* first = d.resources();
    pdf_obj* second = d.resources();
    int num = 0;
    {
        VTQRS_FontMap map(d.doc, first);
        map.SetDefaultFont("Helvetica");
        const int32_t font = map.GetWordFontIndex(0x0416, kCharsetCyrillic, 0);
        ASSERT_GT(font, 0) << map.GetLookupLog();
        EXPECT_EQ(map.GetPDFFontBaseName(font), "HostSans-Book");
        num = pdf_to_num(ctx, pdf_dict_gets(ctx, pdf_dict_get(ctx, first, PDF_NAME(Font)), map.GetPDFFontAlias(font).c_str()));
        // By name: the host's face, a subset tag aside; unknown names give nothing.
        pdf_obj* named = map.GetOutFontByName("ABCDEF+HostSans-Book");
        EXPECT_EQ(pdf_to_num(ctx, named), num);
        pdf_drop_obj(ctx, named);
        EXPECT_EQ(map.GetOutFontByName("Nowhere"), nullptr);
        EXPECT_EQ(map.AddSystemFont("Nowhere", kCharsetANSI), nullptr);
        // A character no font has.
        EXPECT_EQ(map.GetSysFontFromUnicode(0xE123, kCharsetDefault), -1);
        // The host's programs through the map: its records, a program's size and bytes.
        std::vector<VTQFontName> records = map.Get_ExternalTrueTypeFont();
        ASSERT_EQ(records.size(), 1u);
        const uint32_t size = map.Get_ExternalFontSize(0);
        ASSERT_EQ(size, host.programs[0].size());
        // The caller asks for the size first and provides the memory. The call then fills it with
        // the program at that index, which must equal the host's bytes exactly.
        std::vector<unsigned char> bytes(size);
        map.Get_ExternalFontData(bytes.data(), size, 0);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), host.programs[0].begin()));
    }
    {
        VTQRS_FontMap map(d.doc, second);
        map.SetDefaultFont("Helvetica");
        const int32_t font = map.GetWordFontIndex(0x0416, kCharsetCyrillic, 0);
        ASSERT_GT(font, 0);
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_gets(ctx, pdf_dict_get(ctx, second, PDF_NAME(Font)), map.GetPDFFontAlias(font).c_str())), num);
    }
    EXPECT_EQ(countType0(ctx, d.doc), 1);
    // The host record is a local object while the service lives on, so it is detached here;
    // otherwise the service would keep a pointer to a destroyed record.
    service->SetCallBack(nullptr);
    pdf_drop_obj(ctx, first);
    pdf_drop_obj(ctx, second);
}

namespace {

// A text editor's record over two made-up programs, "A" of 3 bytes and "B" of 5; it counts the
// calls of each member and offers the members a case asks for.
struct EditorRecord : _VTQ_EDITPAGE_CALLBACK {
    std::vector<fontfixture::Bytes> programs;
    std::vector<std::string> names;
    std::map<std::string, int> calls;
    bool emptyFiles = false;  // the size member answers 0

    // One bit per callback, combined with |. A callback whose bit is missing is left unassigned,
    // which is how a case presents a host that does not offer it.
    enum Member { Names = 1, FileSize = 2, FileCopy = 4, ByIndex = 8, ByName = 16 };
    explicit EditorRecord(int members, std::vector<fontfixture::Bytes> bytes = {{'a', 'a', 'a'}, {'b', 'b', 'b', 'b', 'b'}},
                          std::vector<std::string> list = {"A", "B"})
        : programs(std::move(bytes)), names(std::move(list))
    {
        // The lambdas capture nothing and reach the counters and programs through the record
        // passed as their first argument. A program and its name share an index in the two lists.
        if (members & Names)
            PEC_GetSysFontName = [](_VTQ_EDITPAGE_CALLBACK* r, std::vector<std::string>* out) {
                ++self(r).calls["names"];
                *out = self(r).names;
            };
        if (members & FileSize)
            PEC_GetSysFontFileDataSize = [](_VTQ_EDITPAGE_CALLBACK* r, int index) -> unsigned long {
                ++self(r).calls["size"];
                // at() throws for an index outside the list. An index of -1 becomes a huge size_t,
                // so a caller that passes it on instead of turning to the name is caught.
                return self(r).emptyFiles ? 0 : self(r).programs.at((size_t)index).size();
            };
        if (members & FileCopy)
            PEC_GetSysFontFileData = [](_VTQ_EDITPAGE_CALLBACK* r, uint8_t* buffer, int index) {
                ++self(r).calls["copy"];
                const auto& p = self(r).programs.at((size_t)index);
                // Copies the whole program without knowing the buffer's size, so the buffer must
                // have been sized by the size member for the same index.
                std::copy(p.begin(), p.end(), buffer);
            };
        if (members & ByIndex)
            PEC_GetSysFontData = [](_VTQ_EDITPAGE_CALLBACK* r, int index, unsigned long* size) -> const uint8_t* {
                ++self(r).calls["index"];
                *size = self(r).programs.at((size_t)index).size();
                // Hands out a pointer into the record's own vector. It stays valid while the
                // record lives and its programs are not changed, so a reader that needs the bytes
                // longer has to copy them.
                return self(r).programs.at((size_t)index).data();
            };
        if (members & ByName)
            PEC_FontNameGetSysFontData = [](_VTQ_EDITPAGE_CALLBACK* r, const char* name, unsigned long* size) -> const uint8_t* {
                // Counted before the search, so a failed lookup is recorded too. The case of a
                // name the host lacks relies on this.
                ++self(r).calls["name"];
                for (size_t i = 0; i < self(r).names.size(); ++i)
                    if (self(r).names[i] == name) {
                        *size = self(r).programs[i].size();
                        return self(r).programs[i].data();
                    }
                *size = 0;
                return nullptr;
            };
    }
    // The cast is valid because the callbacks are set in EditorRecord's own constructor, so the
    // record they receive is one of these.
    static EditorRecord& self(_VTQ_EDITPAGE_CALLBACK* r) { return *static_cast<EditorRecord*>(r); }
};

}  // namespace

TEST(EditorHostFonts, ProgramsComeFromTheFirstMembersTheRecordHas)
{
    using R = EditorRecord;
    // Index and name point at different programs in each case where both could answer, so the
    // bytes reveal which was used. The order is size with copy, then index, then name. In "a file
    // of no size" the size is 0, so index 1 answers with "bbbbb" and not name "A" with "aaa". In
    // "copy without size" the copy member cannot be used alone, and index 0 gives "aaa".
    const struct Case {
        const char* what;
        int members;
        bool emptyFiles;
        int index;
        const char* name;
        const char* expected;  // the bytes, null for none
        const char* member;    // the member that gave them
    } cases[] = {
        {"size and copy", R::FileSize | R::FileCopy | R::ByIndex | R::ByName, false, 1, "A", "bbbbb", "copy"},
        {"a file of no size", R::FileSize | R::FileCopy | R::ByIndex, true, 1, "A", "bbbbb", "index"},
        {"copy without size", R::FileCopy | R::ByIndex, false, 0, "B", "aaa", "index"},
        {"by name only", R::FileSize | R::ByName, false, 0, "B", "bbbbb", "name"},
        {"no index: by name", R::FileSize | R::FileCopy | R::ByIndex | R::ByName, false, -1, "A", "aaa", "name"},
        {"a name the host lacks", R::ByName, false, 0, "C", nullptr, "name"},
        {"no program members", R::Names, false, 0, "A", nullptr, ""},
    };
    for (const Case& c : cases) {
        EditorRecord record(c.members);
        record.emptyFiles = c.emptyFiles;
        // Starts at a value that no program has, so a failed call that forgets to set the size to
        // 0 is noticed.
        unsigned long size = 99;
        unsigned char* data = Get_ExternalTrueTypeFontDatas(&record, c.index, c.name, &size);
        if (!c.expected) {
            EXPECT_EQ(data, nullptr) << c.what;
            EXPECT_EQ(size, 0u) << c.what;
        } else {
            ASSERT_NE(data, nullptr) << c.what;
            EXPECT_EQ(std::string((const char*)data, size), c.expected) << c.what;
            // Always the caller's own copy, never the host's bytes.
            for (const auto& program : record.programs)
                EXPECT_NE((const void*)data, (const void*)program.data()) << c.what;
        }
        if (*c.member) {
            EXPECT_EQ(record.calls[c.member], 1) << c.what;
        }
        // The result belongs to the caller and is released with free. For the cases without data
        // this is a free of null, which does nothing.
        std::free(data);
    }
    unsigned long size = 99;
    EXPECT_EQ(Get_ExternalTrueTypeFontDatas(nullptr, 0, "A", &size), nullptr);
    EXPECT_EQ(size, 0u);

    EXPECT_TRUE(Get_ExternalTrueTypeFonts(nullptr).empty());
    EditorRecord withoutList(R::ByIndex);
    EXPECT_TRUE(Get_ExternalTrueTypeFonts(&withoutList).empty());
    EditorRecord listed(R::Names);
    EXPECT_EQ(Get_ExternalTrueTypeFonts(&listed), (std::vector<std::string> {"A", "B"}));
}

// Fonts come from an editor's record given to each map, not from the shared service. The first map
// reads programs and builds fonts; the second asks for the same ones and must neither read a
// program nor create an object again.
TEST(EditorHostFonts, FontsByNameAndByCharacterAreBuiltOncePerDocument)
{
    // Installed: only a face with CFF outlines, which cannot be embedded here.
    FixtureFolder fonts;
    std::filesystem::copy_file(fontfixture::inter("Inter-Regular.otf"), fonts.file("Inter-Regular.otf"));
    fontfixture::InstalledFonts installed(fonts.path());
    // The monospaced program comes first, so a search by character has to pass over a font without
    // Hebrew before it reaches the right one. The record is declared before the document and the
    // maps, so it outlives them.
    EditorRecord record(EditorRecord::Names | EditorRecord::ByIndex | EditorRecord::ByName,
                        {fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSansMono.ttf")), "Editor Mono", "Book",
                                              "EditorMono-Book"),
                         fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSans.ttf")), "Editor Sans", "Book",
                                              "EditorSans-Book")},
                        {"EditorMono-Book", "EditorSans-Book"});
    MapDoc d;
    fz_context* ctx = d.ctx;
    pdf_obj* first = d.resources();
    pdf_obj* second = d.resources();
    // Turns a map's font index into the object number of the font in the given resources, so that
    // fonts of different maps can be compared.
    auto numOf = [&](VTQRS_FontMap& map, pdf_obj* resources, int32_t font) {
        return pdf_to_num(ctx, pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(Font)), map.GetPDFFontAlias(font).c_str()));
    };
    int hebrew = 0;
    {
        VTQRS_FontMap map(d.doc, first);
        map.SetDefaultFont("Helvetica");
        // Without the record nothing of the host's is found.
        EXPECT_EQ(map.AddCallbackFont("EditorSans-Book"), nullptr);
        EXPECT_EQ(map.GetCallbackFontFromUnicode(0x05D0, kCharsetDefault), -1);
        map.SetCallBack(&record);
        // Hebrew: the mono face lacks it, the sans face has it.
        const int32_t font = map.GetWordFontIndex(0x05D0, kCharsetDefault, 0);
        ASSERT_GT(font, 0) << map.GetLookupLog();
        EXPECT_EQ(map.GetPDFFontBaseName(font), "EditorSans-Book");
        hebrew = numOf(map, first, font);
        // By name, a subset tag aside: the same font object.
        pdf_obj* named = map.AddCallbackFont("ABCDEF+EditorSans-Book");
        EXPECT_EQ(pdf_to_num(ctx, named), hebrew);
        pdf_drop_obj(ctx, named);
        pdf_obj* mono = map.AddCallbackFont("EditorMono-Book");
        ASSERT_NE(mono, nullptr);
        EXPECT_NE(pdf_to_num(ctx, mono), hebrew);
        pdf_drop_obj(ctx, mono);
        EXPECT_EQ(map.AddCallbackFont("Nowhere"), nullptr);
        EXPECT_EQ(map.GetCallbackFontFromUnicode(0xE123, kCharsetDefault), -1);
    }
    // Taken once the first map is finished. From here on the count must stay the same, although
    // the second map asks both by character and by name.
    const int reads = record.calls["index"];
    {
        VTQRS_FontMap map(d.doc, second);
        map.SetDefaultFont("Helvetica");
        map.SetCallBack(&record);
        const int32_t font = map.GetWordFontIndex(0x05D0, kCharsetDefault, 0);
        ASSERT_GT(font, 0);
        EXPECT_EQ(numOf(map, second, font), hebrew);
        pdf_obj* mono = map.AddCallbackFont("EditorMono-Book");
        pdf_drop_obj(ctx, mono);
    }
    // The second map read no program again: coverage and fonts are the document's.
    EXPECT_EQ(record.calls["index"], reads);
    EXPECT_EQ(countType0(ctx, d.doc), 2);
    pdf_drop_obj(ctx, first);
    pdf_drop_obj(ctx, second);
}

// Each font offers two names, and an entry is kept once per family. "Noto Sans Bold" gives the
// family "Noto Sans", so "Noto Sans Light" is dropped as a repeat. A first name that starts with a
// dot is left out. The family comes from the second name without its style words: "Roboto-Medium"
// gives "Roboto", and "Bold Italic" leaves an empty family that is still listed.
TEST(AppearanceFontMap, FontNameLists)
{
    std::vector<std::string> firstNames, secondNames, families;
    const struct {
        const char* first;
        const char* second;
    } fonts[] = {{"Noto Sans Bold", "Noto Sans Bold"}, {"Noto Sans Light", "Noto Sans Light"},
                 {".Hidden", "Hidden Face"}, {"Roboto", "Roboto-Medium"}, {"Serif", "Bold Italic"}};
    for (const auto& f : fonts)
        CotainFontMap(firstNames, secondNames, families, f.first, f.second);
    EXPECT_EQ(firstNames, (std::vector<std::string> {"Noto Sans Bold", "Roboto", "Serif"}));
    EXPECT_EQ(families, (std::vector<std::string> {"Noto Sans", "Roboto", ""}));
    std::vector<std::string> names {"Helvetica"};
    // Adds the standard names that are missing and keeps those present: Helvetica is there
    // already, so it is not listed twice.
    VTQRS_FontMap::GetStandardName(names);
    EXPECT_EQ(names, (std::vector<std::string> {"Helvetica", "Times Roman", "Courier"}));
    EXPECT_TRUE(ContainFont(names, "Courier"));
    EXPECT_FALSE(ContainFont(names, "Symbol"));
    EXPECT_EQ(cropStringAfterDash("Arial-BoldMT"), "Arial");
    EXPECT_EQ(GetSourcesName("Arial"), "Arial");
}

// Checks the same sharing through the annotation engine: three notes in two scripts are given
// appearances, the document is saved, and the file must hold one embedded font per script.
TEST(AppearanceFontMap, FreeTextsInChineseAndRussianEmbedTheirFontsOnce)
{
    ChineseAndLatinFonts installed;
    if (!installed.ready())
        GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
    FixtureFolder out;
    const std::string file = out.file("notes.pdf").string();
    {
        VTQPDFDocument doc;
        ASSERT_TRUE(doc.CreateNewDocument());
        fz_context* ctx = vtq::ctx();
        pdf_document* pdf = doc.GetDocument();
        pdf_obj* page = pdf_add_page(ctx, pdf, fz_make_rect(0, 0, 600, 800), 0, nullptr, nullptr);
        pdf_insert_page(ctx, pdf, -1, page);
        pdf_obj* annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), 4);
        // 中文注释 twice, Жук; each note its own appearance.
        const char* contents[] = {"<FEFF4E2D65876CE891CA>", "<FEFF04160443043A>", "<FEFF4E2D65876CE891CA>"};
        int y = 700;
        for (const char* text : contents) {
            const std::string body = "<< /Type /Annot /Subtype /FreeText /Rect [50 " + std::to_string(y) + " 300 " +
                                     std::to_string(y + 40) + "] /DA (/Helvetica 14 Tf 0 g) /Contents " + text + " >>";
            // fz_open_memory reads from the string in place without copying it, so body has to
            // live until the stream is dropped.
            fz_stream* stream = fz_open_memory(ctx, (const unsigned char*)body.data(), body.size());
            pdf_lexbuf lex;
            pdf_lexbuf_init(ctx, &lex, PDF_LEXBUF_SMALL);
            pdf_obj* dict = pdf_parse_stm_obj(ctx, pdf, stream, &lex);
            pdf_lexbuf_fin(ctx, &lex);
            fz_drop_stream(ctx, stream);
            pdf_obj* ref = pdf_add_object_drop(ctx, pdf, dict);
            pdf_array_push(ctx, annots, ref);
            // A new engine is made for each note, so the repeated Chinese text tests sharing
            // between separate runs. The notes name Helvetica in /DA, which has neither script, so
            // another font has to be found each time.
            VTQPDFAPEngineFX engine(pdf, ref);
            EXPECT_EQ(engine.UpdateFreetextAPWithRichText(0), 1);
            pdf_drop_obj(ctx, ref);
            y -= 60;
        }
        // annots is borrowed from the page, so the page reference is kept until the last note has
        // been pushed.
        pdf_drop_obj(ctx, page);
        // Saved before the block ends and the document is destroyed. The tools below work on the
        // finished file alone.
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveFull, 0));
    }
    EXPECT_TRUE(orlo::test::qpdfCheck(file));
    const std::string listed = runTool({"pdffonts", file}).output;
    size_t rows = 0;
    for (size_t at = listed.find("CID TrueType"); at != std::string::npos; at = listed.find("CID TrueType", at + 1))
        ++rows;
    EXPECT_EQ(rows, 2u) << listed;  // one Chinese and one Cyrillic face, each once
    const std::string text = runTool({"pdftotext", file, "-"}).output;
    EXPECT_NE(text.find("中文注释"), std::string::npos) << text;
    EXPECT_NE(text.find("Жук"), std::string::npos) << text;
}
