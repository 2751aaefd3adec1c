// Font choice for typed characters over real fonts: a subset page font, the installed fonts
// fontconfig knows, and the standard fonts.
#include "EditFixtures.h"
#include "FontChecks.h"
#include "FontFixtures.h"

#include "support/FixtureFolder.h"
#include "core/appearance/VTQCompositeFont.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQFontLoading.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditFontMap.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

namespace {

// fontconfig's own answer, through its command-line tool.
std::string fcMatch(const std::string& pattern)
{
    orlo::test::ToolResult r = orlo::test::runTool({"fc-match", "-f", "%{postscriptname}", pattern});
    return r.exitCode == 0 ? r.output : std::string();
}

// A document whose page resources hold the subset of DejaVu Sans beside the tests: Latin
// letters and the space only, so no "é".
class FontMapTest : public ::testing::Test {
protected:
    void SetUp() override { load(readBytes(orlo::test::sourceDir() / "LatinSubset.ttf")); }

    static fontfixture::Bytes readBytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return fontfixture::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The page's resources hold this font program, the page's only font.
    void load(const fontfixture::Bytes& bytes)
    {
        ctx = vtq::ctx();
        ASSERT_NE(ctx, nullptr);
        doc = pdf_create_document(ctx);
        resources = pdf_new_dict(ctx, doc, 2);
        ASSERT_FALSE(bytes.empty());
        pdf_obj* font = FPDFText_LoadFont(doc, bytes.data(), (uint32_t)bytes.size());
        ASSERT_NE(font, nullptr);
        auto owned = std::make_unique<VTQPDFEditFontMap>(doc, resources);
        map = owned.get();
        ASSERT_EQ(map->SetDefaultFont(font, kCharsetANSI), 0);
        pdf_drop_obj(ctx, font);
        map->setFirstSearchFont(map->CountFonts());
        data = std::make_unique<VTQPDFEditTextData>(std::move(owned));
    }
    void TearDown() override
    {
        data.reset();
        pdf_drop_obj(ctx, resources);
        // The fonts built for the document are remembered by its address, which a later
        // document may be given.
        VTQRS_FontMap::ForgetDocument(doc);
        pdf_drop_document(ctx, doc);
    }

    int32_t choose(uint16_t word)
    {
        FX_Charset charset = map->CharSetFromUnicode(word, kCharsetDefault);
        map->ResetTrace(" ");
        return map->GetWordFontIndex(word, charset, 0);
    }

    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    pdf_obj* resources = nullptr;
    VTQPDFEditFontMap* map = nullptr;  // owned by the data
    std::unique_ptr<VTQPDFEditTextData> data;
};

TEST_F(FontMapTest, ChoosesFontsInOrder)
{
    const std::string pageFont = map->GetFontName(0);
    ASSERT_FALSE(pageFont.empty());
    EXPECT_TRUE(map->KownWordForEmbedderFont(0, u'a'));
    EXPECT_TRUE(map->KownWordForEmbedderFont(0, u' '));
    EXPECT_FALSE(map->KownWordForEmbedderFont(0, 0xE9));

    struct Case {
        uint16_t word;
        std::string expectedFont;   // PostScript name; empty: the page font
        const char* lastStep;       // the trace label of the step that chose it
    } cases[] = {
        {u'a', "", "current;"},
        {0xE9, fcMatch(pageFont + ":fontformat=TrueType"), "installed same name;"},
        {0x4E2D, fcMatch(":lang=zh-cn:charset=4e2d"), "charset font;"},
    };
    for (const Case& c : cases) {
        int32_t index = choose(c.word);
        ASSERT_GE(index, 0) << c.word;
        if (c.expectedFont.empty()) {
            EXPECT_EQ(index, 0);
        } else {
            EXPECT_GE(index, map->firstSearchFont()) << c.word;
            EXPECT_EQ(map->GetFontName(index), c.expectedFont) << c.word;
        }
        const std::string& trace = map->GetTrace();
        EXPECT_EQ(trace.substr(trace.size() - std::string(c.lastStep).size()), c.lastStep) << trace;
        EXPECT_GE(map->CharCodeFromUnicode(index, c.word), 0);
    }
    // A second CJK character finds the font already added by the general search.
    int32_t before = map->CountFonts();
    int32_t again = choose(0x6587);
    EXPECT_EQ(map->CountFonts(), before);
    EXPECT_EQ(map->GetTrace().substr(map->GetTrace().size() - 8), "general;");
    EXPECT_EQ(map->GetFontName(again), fcMatch(":lang=zh-cn:charset=4e2d"));

    EXPECT_EQ(choose(0xFFFE), -1);
}

TEST_F(FontMapTest, UpdateFontPutsTheInstalledProgramIntoTheEntry)
{
    const std::string pageFont = map->GetFontName(0);
    const std::string pageAlias = map->GetPDFFontAlias(0);
    pdf_obj* pageDict = map->GetFontDict(0);
    ASSERT_NE(pageDict, nullptr);
    // A standard font no installed program is named after keeps its font.
    const int32_t helvetica = map->GetFontIndex("Helvetica", kCharsetANSI, false);
    ASSERT_GT(helvetica, 0);
    pdf_font_desc* helveticaFont = map->GetFontByIndex(helvetica);
    const int32_t count = map->CountFonts();
    ASSERT_FALSE(map->KownWordForEmbedderFont(0, 0xE9));

    map->UpdateFont();
    EXPECT_EQ(map->CountFonts(), count);
    EXPECT_EQ(map->GetFontName(0), fcMatch(pageFont + ":fontformat=TrueType"));
    EXPECT_TRUE(map->KownWordForEmbedderFont(0, 0xE9));
    EXPECT_EQ(map->GetFontByIndex(helvetica), helveticaFont);
    // The text drawn with the page's entry keeps it; the full program has an alias of its own.
    EXPECT_NE(map->GetPDFFontAlias(0), pageAlias);
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    EXPECT_EQ(pdf_dict_gets(ctx, fonts, pageAlias.c_str()), pageDict);
    EXPECT_EQ(pdf_dict_gets(ctx, fonts, map->GetPDFFontAlias(0).c_str()), map->GetFontDict(0));
    EXPECT_NE(map->GetFontDict(0), pageDict);
    // The character now goes into the entry it was typed in.
    EXPECT_EQ(choose(0xE9), 0);

    // Once replaced, an entry stays as it is.
    const std::string alias = map->GetPDFFontAlias(0);
    pdf_font_desc* font = map->GetFontByIndex(0);
    map->UpdateFont();
    EXPECT_EQ(map->GetPDFFontAlias(0), alias);
    EXPECT_EQ(map->GetFontByIndex(0), font);
    EXPECT_EQ(map->CountFonts(), count);
}

TEST_F(FontMapTest, TypingThroughTheBlock)
{
    VTQPDFEditTextSheet* sheet = data->GetSheet();
    VTQPDFEditTextStyle style;
    style.font_size = 12;
    int32_t plain = sheet->AddTextStyle(style);
    VTQPDFEditTextBlock block(sheet);
    block.SetFrame({0, 0, 300, 300}, false);
    block.AppendSection(VTQPDFEditTextSection(sheet, 0, plain));
    int calls = 0;
    auto callback = [&](const char*, const char*) { ++calls; };

    VTQPDFEditCharPlace p = block.InsertText(block.GetBeginCharPlace(), u"ab", kCharsetANSI, callback);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(block.GetSeciont(0)->chars[0].width, 0);
    p = block.InsertChar(p, 0xE9, kCharsetANSI, callback);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(sheet->GetTextStyle(block.GetSeciont(0)->chars[2].style_index).font_index, 0);

    // A character no font can show leaves the text and the place as they were.
    VTQPDFEditCharPlace same = block.InsertChar(p, 0xFFFE, kCharsetANSI, callback);
    EXPECT_EQ(same, p);
    EXPECT_EQ(block.GetSeciont(0)->chars.size(), 3u);
    EXPECT_EQ(calls, 1);
}

TEST_F(FontMapTest, NamesBoldAndTheFontBook)
{
    const std::string pageFont = map->GetFontName(0);
    EXPECT_EQ(map->FindFontInData(u'a', "ABCDEF+" + pageFont, kCharsetANSI), 0);
    std::string folded = pageFont;
    for (char& c : folded)
        c = (char)std::tolower((unsigned char)c);
    EXPECT_EQ(map->FindFontInData(u'a', folded, kCharsetANSI), 0);
    EXPECT_EQ(map->FindFontByName(pageFont), 0);
    EXPECT_EQ(map->FindFontByName("Nothing"), -1);

    // The font book answers with fontconfig's full name for a PostScript name.
    orlo::test::ToolResult full = orlo::test::runTool({"fc-match", "-f", "%{fullname}", pageFont});
    ASSERT_EQ(full.exitCode, 0);
    EXPECT_EQ(VTQPDFEditFontMap::FontNameExistInFontBook("XYZABC+" + pageFont), full.output);
    EXPECT_GE(VTQPDFEditFontMap::SerchPSName(pageFont), 0);
    EXPECT_GE(VTQPDFEditFontMap::SerchFullName(full.output), 0);
    EXPECT_EQ(VTQPDFEditFontMap::FontNameExistInFontBook("NoSuchFont-Anywhere"), "NoSuchFont-Anywhere");

    int32_t bold = map->AddFont("Helvetica-Bold");
    ASSERT_GE(bold, 0);
    EXPECT_TRUE(map->IsBoldFont(bold));
    EXPECT_FALSE(map->IsBoldFont(0));
    EXPECT_FALSE(map->IsItalicFont(0));
    EXPECT_EQ(map->AddFont("Helvetica-Bold"), bold);
    EXPECT_EQ(map->AddFont("NoSuchFont-Anywhere"), -1);
    // The universal default font name stands for fontconfig's match of it.
    const int32_t universal = map->AddFont("Arial Unicode MS");
    ASSERT_GE(universal, 0);
    EXPECT_EQ(map->GetFontName(universal), fcMatch("Arial Unicode MS"));
    EXPECT_EQ(map->AddFont("Arial Unicode MS"), universal);
    EXPECT_FALSE(map->IsBoldFont(999));
    EXPECT_EQ(map->FindFont(map->GetFontByIndex(bold)), bold);
    EXPECT_EQ(map->GetFontByIndex(999), nullptr);
    EXPECT_EQ(map->FindFont(nullptr), -1);
    EXPECT_EQ(map->GetFontName(999), "");
    EXPECT_GT(map->FontAscent(0), 0);
    EXPECT_LT(map->FontDescent(0), 0);
    EXPECT_GT(map->FontObjectNumber(0), 0);
}

// Composite page fonts are often embedded without a character map of their own: the codes of
// their characters come from their ToUnicode map, here the glyph indexes of DejaVu Sans.
TEST_F(FontMapTest, CompositePageFontsAreReadBackwardsThroughTheirUnicodeMap)
{
    const fontfixture::Bytes program = readBytes(fontfixture::dejaVu("DejaVuSans.ttf"));
    pdf_obj* type0 = LoadCompositeFont(doc, program.data(), program.size(), 0xFFFF, "", 0);
    ASSERT_NE(type0, nullptr);
    std::map<std::string, fontcheck::Bytes> tables = fontcheck::tablesOf(program);
    ASSERT_EQ(tables.erase("cmap"), 1u);
    tables.erase("post");  // FreeType would make a character map of its glyph names
    const fontcheck::Bytes bare = fontcheck::sfnt(tables);
    pdf_obj* file = pdf_dict_getp(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, type0, PDF_NAME(DescendantFonts)), 0),
                                  "FontDescriptor/FontFile2");
    ASSERT_TRUE(pdf_is_stream(ctx, file));
    fz_buffer* bytes = fz_new_buffer_from_copied_data(ctx, bare.data(), bare.size());
    pdf_update_stream(ctx, doc, file, bytes, 0);
    fz_drop_buffer(ctx, bytes);
    const int32_t page = map->SetDefaultFont(type0, kCharsetANSI);
    pdf_drop_obj(ctx, type0);
    ASSERT_GT(page, 0);

    FT_Face face = nullptr;
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Memory_Face(library, program.data(), (FT_Long)program.size(), 0, &face), 0);
    for (uint16_t word : {(uint16_t)u'a', (uint16_t)0xE9, (uint16_t)0x05D0, (uint16_t)u' '}) {
        EXPECT_EQ(map->CharCodeFromUnicode(page, word), (int32_t)FT_Get_Char_Index(face, word)) << word;
        EXPECT_TRUE(map->KownWordForEmbedderFont(page, word)) << word;
        map->ResetTrace(" ");
        EXPECT_EQ(map->GetWordFontIndex(word, kCharsetANSI, page), page) << word;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // DejaVu Sans has no CJK: the page font is left for another.
    EXPECT_EQ(map->CharCodeFromUnicode(page, 0x4E2D), -1);
    EXPECT_FALSE(map->KownWordForEmbedderFont(page, 0x4E2D));

    // Without a Unicode map, text written in the font could not be read back: even a program
    // with a character map of its own does not keep it.
    pdf_obj* unread = LoadCompositeFont(doc, program.data(), program.size(), 0xFFFF, "", 0);
    ASSERT_NE(unread, nullptr);
    pdf_dict_del(ctx, unread, PDF_NAME(ToUnicode));
    const int32_t without = map->SetDefaultFont(unread, kCharsetANSI);
    pdf_drop_obj(ctx, unread);
    ASSERT_GT(without, page);
    EXPECT_GT(map->CharCodeFromUnicode(without, u'a'), 0);
    EXPECT_FALSE(map->KownWordForEmbedderFont(without, u'a'));
}

// Fonts the host supplies, on a machine whose installed fonts are hidden: the page font is a
// Latin subset named like the host's serif face, which lacks Hebrew; the host's sans face has it.
// The host offers them through the system-font service or through the edit page's record.
enum class HostWay { Service, EditRecord };

class HostFontMapTest : public FontMapTest, public ::testing::WithParamInterface<HostWay> {
protected:
    void SetUp() override
    {
        const HostWay way = GetParam();
        host.programs = {fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSerif.ttf")), "Host Serif", "Book", "HostSerif-Book"),
                         fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSans.ttf")), "Host Sans", "Book", "HostSans-Book"),
                         fontfixture::renamed(readBytes(fontfixture::dejaVu("DejaVuSansMono.ttf")), "Host Mono", "Book", "HostMono-Book")};
        service = VTQLibrary::GetVTQPDFFont();
        ASSERT_NE(service, nullptr);
        if (way == HostWay::Service)
            service->SetCallBack(&host.record);
        service->InitOutFont();
        load(fontfixture::renamed(readBytes(orlo::test::sourceDir() / "LatinSubset.ttf"), "Host Serif", "Book", "HostSerif-Book"));
        if (way == HostWay::EditRecord) {
            editRecord.host = &host;
            editRecord.PEC_GetSysFontName = [](_VTQ_EDITPAGE_CALLBACK*, std::vector<std::string>* names) {
                *names = {"HostSerif-Book", "HostSans-Book", "HostMono-Book"};
            };
            editRecord.PEC_GetSysFontData = [](_VTQ_EDITPAGE_CALLBACK* r, int index, unsigned long* size) -> const uint8_t* {
                const auto& programs = static_cast<EditRecord*>(r)->host->programs;
                *size = index >= 0 && index < (int)programs.size() ? programs[(size_t)index].size() : 0;
                return *size ? programs[(size_t)index].data() : nullptr;
            };
            map->SetCallBack(&editRecord);
        }
    }
    void TearDown() override
    {
        FontMapTest::TearDown();
        service->SetCallBack(nullptr);
        service->InitOutFont();
    }

    struct EditRecord : _VTQ_EDITPAGE_CALLBACK {
        fontfixture::HostFonts* host = nullptr;
    };
    // The font book is read once, from the machine's fonts, before they are hidden here.
    bool bookRead = VTQPDFEditFontMap::SerchFullName("") < 0;
    orlo::test::FixtureFolder noFonts;
    fontfixture::InstalledFonts installed{noFonts.path()};
    fontfixture::HostFonts host;
    EditRecord editRecord;
    VTQPDFFont* service = nullptr;
};

INSTANTIATE_TEST_SUITE_P(EitherWay, HostFontMapTest, ::testing::Values(HostWay::Service, HostWay::EditRecord),
                         [](const ::testing::TestParamInfo<HostWay>& info) {
                             return std::string(info.param == HostWay::Service ? "Service" : "EditRecord");
                         });

TEST_P(HostFontMapTest, HostFontsOfTheSameNameAndForTheCharacter)
{
    ASSERT_EQ(map->GetFontName(0), "HostSerif-Book");
    struct Case {
        uint16_t word;
        const char* expectedFont;
        const char* lastStep;
    } cases[] = {
        {u'a', "HostSerif-Book", "current;"},
        {0xE9, "HostSerif-Book", "host same name;"},  // the host's full program of the page font
        {0x05D0, "HostSans-Book", "host;"},            // Hebrew: only the host's sans face has it
    };
    for (const Case& c : cases) {
        int32_t index = choose(c.word);
        ASSERT_GE(index, 0) << c.word << map->GetTrace();
        EXPECT_EQ(index == 0, c.word == u'a') << c.word;
        EXPECT_EQ(map->GetFontName(index), c.expectedFont) << c.word;
        const std::string& trace = map->GetTrace();
        EXPECT_EQ(trace.substr(trace.size() - std::string(c.lastStep).size()), c.lastStep) << trace;
        EXPECT_TRUE(map->KownWordForEmbedderFont(index, c.word)) << c.word;
    }
    EXPECT_EQ(choose(0xFFFE), -1);

    // By name: a host's face is added when the map lacks it, and found once it is there.
    const int32_t count = map->CountFonts();
    const int32_t mono = map->AddFont("HostMono-Book");
    ASSERT_EQ(mono, count);
    EXPECT_EQ(map->GetFontName(mono), "HostMono-Book");
    EXPECT_EQ(map->AddFont("HostMono-Book"), mono);
    EXPECT_EQ(map->GetFontName(map->AddFont("HostSans-Book")), "HostSans-Book");
    EXPECT_EQ(map->CountFonts(), count + 1);
    EXPECT_EQ(map->AddFont("Nowhere-Regular"), -1);
}

TEST_P(HostFontMapTest, UpdateFontTakesTheHostsProgramOfTheName)
{
    const std::string pageAlias = map->GetPDFFontAlias(0);
    ASSERT_FALSE(map->KownWordForEmbedderFont(0, 0xE9));
    const int32_t count = map->CountFonts();
    map->UpdateFont();
    EXPECT_EQ(map->CountFonts(), count);
    EXPECT_EQ(map->GetFontName(0), "HostSerif-Book");
    EXPECT_TRUE(map->KownWordForEmbedderFont(0, 0xE9));
    EXPECT_NE(map->GetPDFFontAlias(0), pageAlias);
    // Once replaced, the entry stays as it is.
    pdf_font_desc* font = map->GetFontByIndex(0);
    map->UpdateFont();
    EXPECT_EQ(map->GetFontByIndex(0), font);
}

}  // namespace
