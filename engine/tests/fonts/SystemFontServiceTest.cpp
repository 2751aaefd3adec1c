/*
 * Checks how the font service lists, names and reads fonts from three sources: installed files,
 * programs a host supplies through a callback record, and the standard fonts. It ends with MuPDF
 * loading fonts by name, to see which source wins. The suite writes one folder of fonts and each
 * test installs it anew. A test calls InitFont before it uses the installed lists and InitOutFont,
 * with the callback already set, before it uses the host's. Those that set a callback take it off
 * again at their end, because the record lives in a local object.
 */
#include "FontChecks.h"
#include "FontFixtures.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/fonts/VTQStandardFontMatch.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

using namespace fontfixture;

namespace {

// Order and duplicates are kept, so comparing the result also checks the order of the list.
std::vector<std::string> familiesOf(const std::vector<VTQFontName>& list)
{
    std::vector<std::string> names;
    for (const auto& family : list)
        names.push_back(family.familyName);
    return names;
}

// The first family of that name wins. The pointer refers into the list passed in and is good only
// while that list lives unchanged; null means no such family.
const VTQFontName* family(const std::vector<VTQFontName>& list, const std::string& name)
{
    for (const auto& f : list)
        if (f.familyName == name)
            return &f;
    return nullptr;
}

// The installed fonts every case here sees: DejaVu, a collection of three DejaVu faces in two
// families, Inter (CFF outlines), faces renamed "Arial", "Arial Black" and "Times New Roman", and,
// sorted first, a face without a family name.
class SystemFontServiceTest : public ::testing::Test {
protected:
    // Runs once for the suite, since the tests only read these files. The file names matter: the
    // listing follows their sorted order, so renaming a file shifts the expected lists.
    static void SetUpTestSuite()
    {
        s_fonts = new orlo::test::FixtureFolder;
        const auto& dir = s_fonts->path();
        const Bytes sans = fontcheck::readFont(dejaVu("DejaVuSans.ttf"));
        writeBytes(dir / "a-nameless.ttf", renamed(sans, "", "Regular", "Nameless"));
        // The renamed faces all hold the DejaVu Sans program and differ only in their names, so
        // what tells them apart in a lookup is the name alone.
        writeBytes(dir / "arial.ttf", renamed(sans, "Arial", "Regular", "ArialFixture"));
        writeBytes(dir / "arialblack.ttf", renamed(sans, "Arial Black", "Regular", "ArialBlackFixture"));
        writeBytes(dir / "collection.ttc", threeFaces());
        // A hyphen sorts before a dot, so "dejavu-bold.ttf" comes ahead of "dejavu.ttf" and Bold
        // becomes the first style of DejaVu Sans. The lookup with an empty style relies on this.
        std::filesystem::copy_file(dejaVu("DejaVuSans-Bold.ttf"), dir / "dejavu-bold.ttf");
        std::filesystem::copy_file(dejaVu("DejaVuSans.ttf"), dir / "dejavu.ttf");
        std::filesystem::copy_file(inter("Inter-Regular.otf"), dir / "inter.otf");
        writeBytes(dir / "times.ttf", renamed(sans, "Times New Roman", "Regular", "TimesNewRomanPSMT"));
    }
    static void TearDownTestSuite()
    {
        delete s_fonts;
        s_fonts = nullptr;
    }
    // The order here sets the face indexes the tests expect: 0 and 1 for the two serif faces, 2
    // for the mono one. The same bytes serve as an installed file and as a host program.
    static Bytes threeFaces()
    {
        return collection({fontcheck::readFont(dejaVu("DejaVuSerif.ttf")),
                           fontcheck::readFont(dejaVu("DejaVuSerif-Bold.ttf")),
                           fontcheck::readFont(dejaVu("DejaVuSansMono.ttf"))});
    }

    void SetUp() override { m_installed = std::make_unique<InstalledFonts>(s_fonts->path()); }
    void TearDown() override { m_installed.reset(); }

    // The service is reached through a static call, so a setting made by one test can outlast it;
    // this is why callbacks are reset.
    VTQPDFFont& service()
    {
        VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
        EXPECT_NE(fonts, nullptr);
        return *fonts;
    }

    static orlo::test::FixtureFolder* s_fonts;
    std::unique_ptr<InstalledFonts> m_installed;
};

// Null outside the suite's run: the folder is made in SetUpTestSuite and deleted in
// TearDownTestSuite.
orlo::test::FixtureFolder* SystemFontServiceTest::s_fonts = nullptr;

}  // namespace

TEST(StandardFontMatchTest, AliasNamesAndTheStandardFamilies)
{
    struct Case {
        const char* name;
        int font;
        const char* standard;
    };
    // Names are matched whole, not by their beginning: "Arial,Bold" is an alias, but "Arial Black"
    // and the bare "Times" are not. A style behind the comma does not matter for Symbol, which has
    // a single face.
    const Case cases[] = {
        {"Arial,Bold", VTQStandardHelveticaBold, "Helvetica-Bold"},
        {"arial,bold", VTQStandardHelveticaBold, "Helvetica-Bold"},
        {"ArialMT", VTQStandardHelvetica, "Helvetica"},
        {"CourierNewPSMT", VTQStandardCourier, "Courier"},
        {"CourierNewPS-BoldItalicMT", VTQStandardCourierBoldOblique, "Courier-BoldOblique"},
        {"Times-Roman", VTQStandardTimesRoman, "Times-Roman"},
        {"TimesNewRomanPSMT", VTQStandardTimesRoman, "Times-Roman"},
        {"TimesNewRomanPS-ItalicMT", VTQStandardTimesItalic, "Times-Italic"},
        {"Helvetica-Oblique", VTQStandardHelveticaOblique, "Helvetica-Oblique"},
        {"SymbolMT,Bold", VTQStandardSymbol, "Symbol"},
        {"ZapfDingbats", VTQStandardZapfDingbats, "ZapfDingbats"},
        {"Times", -1, nullptr},
        {"Times New Roman", -1, nullptr},
        {"Arial Black", -1, nullptr},
        {"", -1, nullptr},
    };
    for (const auto& c : cases) {
        // The marker text shows that a failed match leaves the caller's string as it was instead
        // of clearing it.
        std::string standard = "unchanged";
        EXPECT_EQ(GetStandardFontName(c.name, &standard), c.font) << c.name;
        EXPECT_EQ(standard, c.standard ? c.standard : "unchanged") << c.name;
        EXPECT_EQ(IsStandardFont(c.name), c.font >= 0) << c.name;
    }

    std::vector<VTQFontName> list;
    GetStandardFont(list);
    // Symbol and ZapfDingbats are recognised by name above but are not offered as families.
    EXPECT_EQ(familiesOf(list), (std::vector<std::string>{"Helvetica", "Times", "Courier"}));
    // Styles and PostScript names run in parallel: index 2 is "BoldOblique" in one and
    // "Courier-BoldOblique" in the other.
    EXPECT_EQ(list[2].styleNames, (std::vector<std::string>{"Regular", "Bold", "BoldOblique", "Oblique"}));
    EXPECT_EQ(list[2].postScriptNames,
              (std::vector<std::string>{"Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique"}));
    // Face names and both kinds of index stay empty for a standard family, so code that walks a
    // family must not assume these lists are as long as its styles.
    EXPECT_TRUE(list[0].faceNames.empty() && list[0].faceIndexes.empty() && list[0].externalIndexes.empty());
    // Appended as they are: an earlier family of the same name stays and answers first.
    VTQFontName mine;
    mine.familyName = "Courier";
    mine.styleNames = {"Regular"};
    mine.postScriptNames = {"MyCourier"};
    std::vector<VTQFontName> withCourier{mine};
    GetStandardFont(withCourier);
    EXPECT_EQ(familiesOf(withCourier), (std::vector<std::string>{"Courier", "Helvetica", "Times", "Courier"}));
    std::string ps;
    // The empty style accepts the first style of the first "Courier", which is the caller's own
    // entry.
    EXPECT_TRUE(VTQFindPostScriptName(withCourier, {}, "Courier", "", ps));
    EXPECT_EQ(ps, "MyCourier");
}

TEST_F(SystemFontServiceTest, ListsInstalledFamiliesInFileOrderWithStandardFamiliesLast)
{
    VTQPDFFont& fonts = service();
    fonts.InitFont();
    const auto list = fonts.GetFontName();
    // "Arial" goes by its family name, "Times New Roman" by its PostScript name; the nameless
    // face is passed over and does not hide the faces after it.
    EXPECT_EQ(familiesOf(list), (std::vector<std::string>{"Arial Black", "DejaVu Serif", "DejaVu Sans Mono",
                                                          "DejaVu Sans", "Inter", "Helvetica", "Times", "Courier"}));
    const VTQFontName* serif = family(list, "DejaVu Serif");
    ASSERT_NE(serif, nullptr);
    EXPECT_EQ(serif->styleNames, (std::vector<std::string>{"Book", "Bold"}));
    EXPECT_EQ(serif->postScriptNames, (std::vector<std::string>{"DejaVuSerif", "DejaVuSerif-Bold"}));
    // Face indexes count within the file, not within the family, so DejaVu Sans Mono below has the
    // single index 2, while the two DejaVu Sans faces from separate files both have 0.
    EXPECT_EQ(serif->faceIndexes, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(serif->faceNames, (std::vector<std::string>{"DejaVu Serif Book", "DejaVu Serif Bold"}));
    EXPECT_TRUE(serif->externalIndexes.empty());
    const VTQFontName* mono = family(list, "DejaVu Sans Mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->faceIndexes, (std::vector<int32_t>{2}));
    const VTQFontName* sans = family(list, "DejaVu Sans");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->postScriptNames, (std::vector<std::string>{"DejaVuSans-Bold", "DejaVuSans"}));
    EXPECT_EQ(sans->faceIndexes, (std::vector<int32_t>{0, 0}));

    // A second InitFont changes nothing.
    fonts.InitFont();
    EXPECT_EQ(familiesOf(fonts.GetFontName()), familiesOf(list));
    // Ten equals the number of installed faces: three in the collection and seven in files of
    // their own. Faces left out of the family list, such as the nameless one, have to be counted
    // to reach it.
    EXPECT_EQ(fonts.GetAllSystemFontNames().size(), 10u);
}

TEST_F(SystemFontServiceTest, NameLookups)
{
    VTQPDFFont& fonts = service();
    HostFonts host;
    // The host supplies Inter Bold while only Inter Regular is installed, so the same family
    // exists on both sides and the lookups show which side answers.
    host.programs = {fontcheck::readFont(inter("Inter-Bold.otf"))};
    // The record has to be in place before InitOutFont, which takes the host's programs from it.
    fonts.SetCallBack(&host.record);
    fonts.InitFont();
    fonts.InitOutFont();

    struct PostScriptCase {
        const char* family;
        const char* style;
        const char* expected;  // null: not found
    };
    // Family names are compared with their case, so "helvetica" finds nothing here. An empty style
    // takes the first one listed, which gives "DejaVuSans-Bold". "Arial" is absent because the
    // family list leaves that installed face out.
    const PostScriptCase postScript[] = {
        {"Helvetica", "", "Helvetica"},
        {"Helvetica", "Bold", "Helvetica-Bold"},
        {"Times", "Regular", nullptr},
        {"Times", "BoldItalic", "Times-BoldItalic"},
        {"helvetica", "Bold", nullptr},
        {"DejaVu Sans", "Bold", "DejaVuSans-Bold"},
        {"DejaVu Sans", "", "DejaVuSans-Bold"},
        {"DejaVu Serif", "Bold", "DejaVuSerif-Bold"},
        // The system family answers alone, even where the outside one has the style.
        {"Inter", "Bold", nullptr},
        {"Inter", "Regular", "Inter-Regular"},
        {"Arial", "Regular", nullptr},
        {"", "", nullptr},
    };
    for (const auto& c : postScript) {
        std::string out = "unchanged";
        EXPECT_EQ(fonts.GetPostScriptName(c.family, c.style, out), c.expected != nullptr) << c.family << "/" << c.style;
        EXPECT_EQ(out, c.expected ? c.expected : "unchanged") << c.family << "/" << c.style;
    }

    struct FamilyCase {
        const char* postScript;
        const char* family;
        const char* style;
    };
    // A search by PostScript name goes on to the host's fonts: "Inter-Bold" is found although the
    // search by family and style above stops at the installed Inter.
    const FamilyCase families[] = {
        {"Courier-Oblique", "Courier", "Oblique"},
        {"DejaVuSansMono", "DejaVu Sans Mono", "Book"},
        {"Inter-Bold", "Inter", "Bold"},
        {"ArialFixture", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : families) {
        std::string family = "unchanged", style = "unchanged";
        EXPECT_EQ(fonts.GetFamilyStyleName(c.postScript, family, style), c.family != nullptr) << c.postScript;
        EXPECT_EQ(family, c.family ? c.family : "unchanged") << c.postScript;
        EXPECT_EQ(style, c.style ? c.style : "unchanged") << c.postScript;
    }

    // What a document names is matched to installed faces through the PostScript names.
    EXPECT_EQ(VTQFontMapper::MatchInstalledFonts("DejaVuSans-Bold"), "DejaVu Sans Bold");
    // The name as listed and its all-lower-case form both match, but the all-capitals form does
    // not, so this is not a general comparison without case.
    EXPECT_EQ(VTQFontMapper::MatchInstalledFonts("dejavusans-bold"), "DejaVu Sans Bold");
    EXPECT_EQ(VTQFontMapper::MatchInstalledFonts("DEJAVUSANS-BOLD"), "");
    EXPECT_EQ(VTQFontMapper::MatchInstalledFonts("Inter"), "Inter");
    EXPECT_EQ(VTQFontMapper::MatchInstalledFonts("NoSuchFont"), "");
    Bytes program;
    int index = -1;
    // The index is the face within the returned program, 0 for a single font. An installed font is
    // not found this way, as the DejaVuSans line shows.
    ASSERT_TRUE(VTQFontMapper::GetExternalFont("Inter-Bold", program, index));
    EXPECT_EQ(program, host.programs[0]);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(VTQFontMapper::GetExternalFont("DejaVuSans", program, index));
    // The record belongs to the local host object, so leaving it set would give the service a
    // dangling pointer after the test.
    fonts.SetCallBack(nullptr);
}

TEST_F(SystemFontServiceTest, ProgramsByPostScriptName)
{
    VTQPDFFont& fonts = service();
    fonts.InitFont();
    // A standard name gives the built-in program.
    const uint32_t helvetica = fonts.GetFontDataFromPostName(nullptr, 0, "Arial,Bold");
    ASSERT_GT(helvetica, 1000u);
    Bytes buffer(helvetica);
    EXPECT_EQ(fonts.GetFontDataFromPostName(buffer.data(), helvetica, "Arial,Bold"), helvetica);
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    // FreeType reads from the buffer without copying it, so the buffer must outlive the face.
    ASSERT_EQ(FT_New_Memory_Face(library, buffer.data(), FT_Long(buffer.size()), 0, &face), 0);
    // The bold flag shows that the style in "Arial,Bold" reached the choice of program; a size
    // alone would not.
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // An installed PostScript name gives its file, the collection for a collection face.
    const Bytes sansBold = fontcheck::readFont(dejaVu("DejaVuSans-Bold.ttf"));
    EXPECT_EQ(fonts.GetFontDataFromPostName(nullptr, 0, "DejaVuSans-Bold"), sansBold.size());
    const Bytes threeFaces = SystemFontServiceTest::threeFaces();
    // The size is that of the whole collection, so a caller needs the face index from the family
    // list to find the mono face in it.
    EXPECT_EQ(fonts.GetFontDataFromPostName(nullptr, 0, "DejaVuSansMono"), threeFaces.size());
    // An installed face name is matched as it stands.
    const uint32_t interSize = uint32_t(fontcheck::readFont(inter("Inter-Regular.otf")).size());
    EXPECT_EQ(fonts.GetFontDataFromPostName(nullptr, 0, "Inter"), interSize);
    const Bytes arialBlack = fontcheck::readFont(s_fonts->file("arialblack.ttf"));
    Bytes read(arialBlack.size());
    EXPECT_EQ(fonts.GetFontDataFromPostName(read.data(), uint32_t(read.size()), "Arial Black"), arialBlack.size());
    EXPECT_EQ(read, arialBlack);
    EXPECT_EQ(fonts.GetFontDataFromPostName(nullptr, 0, "NoSuchFont"), 0u);
    // An unknown name and an empty one both give 0, the value that stands for no program.
    EXPECT_EQ(fonts.GetFontDataFromPostName(nullptr, 0, ""), 0u);

    // Bold is part of the face name but Inter's Regular is not, and a missing file gives an empty
    // name.
    EXPECT_EQ(fonts.GetFaceName(dejaVu("DejaVuSans-Bold.ttf")), "DejaVu Sans Bold");
    EXPECT_EQ(fonts.GetFaceName(inter("Inter-Regular.otf")), "Inter");
    EXPECT_EQ(fonts.GetFaceName(s_fonts->file("missing.ttf")), "");
}

TEST_F(SystemFontServiceTest, HostProgramsAndProgressTexts)
{
    VTQPDFFont& fonts = service();
    // With no callback set, the host side reports nothing to count, to size or to reload.
    EXPECT_EQ(fonts.GetCountExternalFont(), 0);
    EXPECT_EQ(fonts.GetExternalFontSize(0), 0u);
    EXPECT_FALSE(fonts.ReLoadOutFonts());

    HostFonts host;
    // A program's place in this list is its external index: 0 for the collection, 1 for Inter
    // Bold.
    host.programs = {threeFaces(), fontcheck::readFont(inter("Inter-Bold.otf"))};
    fonts.SetCallBack(&host.record);
    // The full sequence of texts appears only on the first initialisation, so the service must not
    // have been initialised when this test starts.
    fonts.InitFont();
    // Guards the fixed positions and the iterator ranges below: six opening texts, then a heading
    // and a name, and two closing texts make ten.
    ASSERT_GE(host.texts.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(host.texts.begin(), host.texts.begin() + 6),
              (std::vector<std::string>{"Create Font Manager\n", "Create Font Library\n", "Create Font Mapper\n",
                                        "Init Fonts Success\n", "Create System Iface\n", "Start parsing fonts\n"}));
    EXPECT_EQ(host.texts[6], "Get font name\n");
    EXPECT_EQ(host.texts[7], "a-nameless");  // the face name as it stands (fontconfig's, from the file)
    EXPECT_EQ(std::vector<std::string>(host.texts.end() - 2, host.texts.end()),
              (std::vector<std::string>{"Merge font data\n", "Add standard font\n"}));
    host.texts.clear();
    fonts.InitFont();
    // A repeated call says so in one text and does not parse the fonts again.
    EXPECT_EQ(host.texts, std::vector<std::string>{"Repeat initialization\n"});

    fonts.InitOutFont();
    const auto outside = fonts.GetOutFontName();
    EXPECT_EQ(familiesOf(outside), (std::vector<std::string>{"DejaVu Serif", "DejaVu Sans Mono", "Inter"}));
    // External index and face index together locate a face: both serif faces are in program 0, as
    // faces 0 and 1, while Inter below is in program 1.
    EXPECT_EQ(outside[0].externalIndexes, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(outside[0].faceIndexes, (std::vector<int32_t>{0, 1}));
    // Host faces join family and style with a hyphen, "DejaVu Serif-Book", where the installed
    // list has "DejaVu Serif Book".
    EXPECT_EQ(outside[0].faceNames, (std::vector<std::string>{"DejaVu Serif-Book", "DejaVu Serif-Bold"}));
    EXPECT_EQ(outside[1].faceIndexes, (std::vector<int32_t>{2}));
    EXPECT_EQ(outside[2].externalIndexes, (std::vector<uint32_t>{1}));
    EXPECT_EQ(fonts.GetExternalPSName(0, 2), "DejaVuSansMono");
    EXPECT_EQ(fonts.GetExternalPSName(1, 0), "Inter-Bold");
    // Program 1 holds one face, so face 1 is out of range and gives an empty name; likewise size 0
    // comes back for program 2, past the end.
    EXPECT_EQ(fonts.GetExternalPSName(1, 1), "");
    EXPECT_EQ(fonts.GetCountExternalFont(), 2);
    EXPECT_EQ(fonts.GetExternalFontSize(1), host.programs[1].size());
    EXPECT_EQ(fonts.GetExternalFontSize(2), 0u);

    // InitOutFont fills once; ReLoadOutFonts reads the host's programs again.
    host.programs.pop_back();
    fonts.InitOutFont();
    EXPECT_EQ(fonts.GetOutFontName().size(), 3u);
    EXPECT_TRUE(fonts.ReLoadOutFonts());
    EXPECT_EQ(familiesOf(fonts.GetOutFontName()), (std::vector<std::string>{"DejaVu Serif", "DejaVu Sans Mono"}));
    // A copy of the service has the same lists and record.
    const VTQPDFFont copy(fonts);
    // The copy holds the same pointer to the host's record, not a record of its own.
    EXPECT_EQ(copy.GetCallBack(), &host.record);
    EXPECT_EQ(familiesOf(copy.GetOutFontName()), familiesOf(fonts.GetOutFontName()));
    EXPECT_EQ(copy.platformSetting(), 3);
    fonts.SetCallBack(nullptr);
}

TEST(FontCoverageTest, CoverageTexts)
{
    std::vector<uint32_t> latin;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        latin.push_back(c);
    // The no-break space lies apart from the printable ASCII run and must therefore start a range
    // of its own.
    latin.push_back(0xA0);
    struct Case {
        std::vector<uint32_t> codes;
        const char* text;
    };
    // Neighbouring codes join into one range, written in hexadecimal with its end and a trailing
    // comma and blank. The codes 41, 42, 44 give "U+41-42, U+44-44, ": 43 is missing, so 44 starts
    // anew and is its own end.
    const Case cases[] = {
        {{}, ""},
        {{0x41}, "U+41-41, "},
        {latin, "U+20-7E, U+A0-A0, "},
        {{0x41, 0x42, 0x44, 0x10FFFF}, "U+41-42, U+44-44, U+10FFFF-10FFFF, "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCoverageFromUnicodes(c.codes), c.text);
    // A negative number is written as its 32-bit two's complement, and there are no leading zeros.
    EXPECT_EQ(intToHex(-1), "FFFFFFFF");
    EXPECT_EQ(intToHex(0), "0");
    EXPECT_EQ(intToHex(0xABC), "ABC");

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, dejaVu("DejaVuSans.ttf").c_str(), 0, &face), 0);
    std::vector<uint32_t> map;
    GetFontUnicodeMap(map, face);
    EXPECT_EQ(map.front(), 0x20u);
    EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
    EXPECT_TRUE(std::find(map.begin(), map.end(), 0x20ACu) != map.end());
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the text. The rest depends on what the font covers and is left open.
    EXPECT_EQ(GetCoverageFromUnicodes(map).rfind("U+20-7E, ", 0), 0u);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(SystemFontServiceTest, FontsADocumentNamesAreDrawnWithTheInstalledOrHostFaceOfThatName)
{
    VTQPDFFont& fonts = service();
    HostFonts host;
    // The face carries a family name that is not among the installed fonts, so seeing "Host Face"
    // proves that the program came from the host.
    host.programs = {renamed(fontcheck::readFont(dejaVu("DejaVuSerif.ttf")), "Host Face", "Regular", "HostOnlyFace")};
    fonts.SetCallBack(&host.record);
    fonts.InitFont();
    fonts.InitOutFont();

    fz_context* ctx = vtq::ctx();
    ASSERT_NE(ctx, nullptr);
    struct Case {
        const char* baseFont;
        const char* family;  // of the face drawn; null: MuPDF's own stand-in
    };
    // The subset tag in "ABCDEF+DejaVuSans-Bold" must be ignored for the installed face to be
    // found. "Arial,Bold" keeps MuPDF's program although a face named Arial is installed.
    const Case cases[] = {
        {"ArialBlackFixture", "Arial Black"},
        {"ABCDEF+DejaVuSans-Bold", "DejaVu Sans"},
        {"DejaVuSansMono", "DejaVu Sans Mono"},  // a face inside the collection
        {"HostOnlyFace", "Host Face"},
        {"Arial,Bold", nullptr},  // a standard font: MuPDF's own program
        {"NoSuchFontAnywhere", nullptr},
    };
    pdf_document* doc = nullptr;
    // MuPDF reports errors by a long jump to the nearest fz_try, so calls that may fail run inside
    // guarded, which turns an error into a false result.
    ASSERT_TRUE(vtq::guarded(ctx, [&] { doc = pdf_create_document(ctx); }));
    for (const auto& c : cases) {
        pdf_obj* dict = nullptr;
        pdf_font_desc* desc = nullptr;
        // The dictionary has no font descriptor and so no embedded program; the name in BaseFont
        // is all that the loader has to go by.
        ASSERT_TRUE(vtq::guarded(ctx, [&] {
            dict = pdf_new_dict(ctx, doc, 4);
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(TrueType));
            pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), c.baseFont);
            desc = pdf_load_font(ctx, doc, nullptr, dict);
        })) << c.baseFont;
        auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, desc->font));
        // A font without a FreeType face, or a face without a family name, is read as the empty
        // string, which fails the rows that name a family.
        const std::string family = face && face->family_name ? face->family_name : "";
        if (c.family)
            EXPECT_EQ(family, c.family) << c.baseFont;
        else
            EXPECT_TRUE(family.find("DejaVu") == std::string::npos && family != "Arial Black" && family != "Host Face")
                << c.baseFont << ": " << family;
        // Each round drops what it loaded, and the document goes last because the dictionaries
        // were made for it.
        pdf_drop_font(ctx, desc);
        pdf_drop_obj(ctx, dict);
    }
    pdf_drop_document(ctx, doc);
    fonts.SetCallBack(nullptr);
}
