// The page font manager over real pages (mutool- and TeX-made, checked against pdffonts and
// fontTools), its name tables, script classes, family unification and the OCR size fit.

#include "../input/InputFixtures.h"

#include "conversion/fonts/font_data_base.h"
#include "conversion/fonts/font_parser.h"
#include "conversion/fonts/pdf_font.h"
#include "conversion/input/pdf_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using nimbra::base::FontInfo;
using nimbra::base::PDFManager;
using nimbra::base::TextSpan;
using nimbra::base::font::FontDataBase;
using nimbra::base::font::FontParser;
using nimbra::base::font::PDFFontManager;

namespace orlo::test {
namespace {

// These are fixed system paths, so the tests need the fonts installed exactly there. The two
// directory constants end in a slash because file names are appended to them directly, while the
// third constant is already a whole file.
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kCrosextra = "/usr/share/fonts/truetype/crosextra/";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Binary mode keeps the font bytes unchanged. A path that cannot be opened gives an empty string
// and no error, so a missing font shows up later, when the parser's initialize() fails on zero
// bytes.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names pdffonts lists for page 1, in its order.
std::vector<std::string> pdffontsNames(const std::filesystem::path& pdf)
{
    ToolResult r = runTool({"pdffonts", "-f", "1", "-l", "1", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> names;
    std::istringstream lines(r.output);
    std::string line;
    // The first two lines that pdffonts prints are the column titles and the rule under them, so
    // names start at line three. A name ends at the first blank.
    int n = 0;
    while (std::getline(lines, line))
        if (++n > 2 && !line.empty())
            names.push_back(line.substr(0, line.find(' ')));
    return names;
}

// The mapping must run before the normalising, because it recognises names with their capitals and
// hyphens, which the second step drops. "ABCDEF+Times-Bold" first becomes "Times New Roman Bold"
// and then "timesnewromanbold". A name without a mapping keeps its subset tag, so "ABCDEF+Calibri"
// ends as "abcdefcalibri".
std::string keyOf(const std::string& name)
{
    return PDFFontManager::normalized_font_name(PDFFontManager::get_base14_font_name(name));
}

// fontTools' reading of a font's OS/2 table: fsSelection, the ten PANOSE digits, the four
// Unicode-range and the two code-page-range words.
struct Os2 {
    unsigned selection = 0;
    std::vector<unsigned> panose, unicodeRange, codePageRange;
};

Os2 fontToolsOs2(const std::string& path)
{
    // The script prints one value, then ten, four and two. The reader below takes them purely by
    // position, so the order and the number of values printed here must change together with the
    // read calls.
    static const char* kScript = R"(
import sys
from fontTools.ttLib import TTFont
o = TTFont(sys.argv[1])['OS/2']
p = o.panose
print(o.fsSelection)
print(' '.join(str(v) for v in [p.bFamilyType, p.bSerifStyle, p.bWeight, p.bProportion, p.bContrast,
      p.bStrokeVariation, p.bArmStyle, p.bLetterForm, p.bMidline, p.bXHeight]))
print(o.ulUnicodeRange1, o.ulUnicodeRange2, o.ulUnicodeRange3, o.ulUnicodeRange4)
print(o.ulCodePageRange1, o.ulCodePageRange2)
)";
    ToolResult r = runTool({"/usr/bin/python3", "-c", kScript, path});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::istringstream in(r.output);
    Os2 os2;
    in >> os2.selection;
    // It appends exactly n values whatever the tool printed, with 0 for those that are missing.
    // The check on the exit code above does not stop the function, so this fixed length is what
    // keeps the indexing in expectParsedAs within the vectors after a failed run.
    auto read = [&in](std::vector<unsigned>& into, int n) {
        for (int i = 0; i < n; ++i) {
            unsigned v = 0;
            in >> v;
            into.push_back(v);
        }
    };
    read(os2.panose, 10);
    read(os2.unicodeRange, 4);
    read(os2.codePageRange, 2);
    return os2;
}

// The pointers must lead to at least ten, four and two elements. In fsSelection, bit 0 (0x01)
// marks an italic face and bit 5 (0x20) a bold one, and the two flags are compared with these
// bits.
void expectParsedAs(const uint8_t* panose, const uint32_t* unicodeRange, const uint32_t* codePageRange, bool bold,
                    bool italic, const Os2& os2)
{
    EXPECT_EQ(bold, (os2.selection & 0x20) != 0);
    EXPECT_EQ(italic, (os2.selection & 0x01) != 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(panose[i], os2.panose[i]) << "PANOSE digit " << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(unicodeRange[i], os2.unicodeRange[i]) << "Unicode range word " << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(codePageRange[i], os2.codePageRange[i]) << "code-page word " << i;
}

// The tests share process-wide state: the document and font manager behind PDFManager, the face
// database, and the OCR language source. A test may change any of them, so TearDown has to put
// them back for the next one.
class PageFontTest : public InputTest {
protected:
    // The page index counts from 0, while pdffonts counts from 1. A failing ASSERT here returns
    // from this helper alone, so the calling test still runs on and then finds a catalogue without
    // the fonts it expects.
    void load(const std::filesystem::path& pdf, int page = 0)
    {
        ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        ASSERT_NE(PDFManager::load_page(page), nullptr);
    }
    static const PDFFontManager::Catalogue& catalogue() { return PDFManager::get_font_manager().fonts(); }
    // The OCR source has to be cleared because a test installs a lambda that refers to its own
    // local variables, which are gone by now. The database is loaded again because some tests
    // empty it and later ones compare against its faces.
    void TearDown() override
    {
        InputTest::TearDown();
        PDFFontManager::set_ocr_language_source({});
        FontDataBase::get_instance().load_font_info();
    }
};

TEST_F(PageFontTest, StandardAndLookAlikeNamesMapToSystemNames)
{
    // The name is a std::string and not a plain pointer because one case holds a NUL inside it:
    // nine letters, the NUL and three more letters make the length of 13 passed to the
    // constructor.
    struct Case {
        std::string name;
        const char* mapped;
    } cases[] = {
        {"ABCDEF+Times-Bold", "Times New Roman Bold"},
        {"Times-Bold", "Times New Roman Bold"},
        {"ABCDEF+Calibri", "ABCDEF+Calibri"},
        {"ABCDEF+", ""},
        {"", ""},
        {"TeXGyreCursor-BoldItalic", "Courier New Bold Italic"},
        {"OpenSans-Italic", "Arial Italic"},
        {"StandardSymL", "Symbol"},
        {"ZapfDingbats", "Zapf Dingbats"},
        {"NimbusMonL-BoldObli", "Courier New Bold Italic"},
        {std::string("Helvetica\0XYZ", 13), "Arial"},  // read with its terminator
        {"Helvetica-Narrow", "Helvetica-Narrow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PDFFontManager::get_base14_font_name(c.name), c.mapped);
    }
    // Normalising keeps ASCII letters in lower case and drops the rest: hyphens, commas, blanks,
    // digits, and both bytes of the accented letter. That is how "Caf\xc3\xa9-9" shrinks to "caf".
    struct Normalized {
        const char* name;
        const char* key;
    } normalized[] = {{"Arial-BoldMT", "arialboldmt"},
                      {"Times New Roman,Bold", "timesnewromanbold"},
                      {"Caf\xc3\xa9-9", "caf"},
                      {"", ""}};
    for (const Normalized& n : normalized)
        EXPECT_EQ(PDFFontManager::normalized_font_name(n.name), n.key);
    // The test for a standard font wants the exact standard name. "Arial" fails although Helvetica
    // is mapped to it, and a subset tag is not stripped first, unlike in get_base14_font_name.
    EXPECT_TRUE(PDFFontManager::is_base14_font("Courier-BoldOblique"));
    EXPECT_TRUE(PDFFontManager::is_base14_font("ZapfDingbats"));
    EXPECT_FALSE(PDFFontManager::is_base14_font("Arial"));
    EXPECT_FALSE(PDFFontManager::is_base14_font("ABCDEF+Times-Roman"));
    // A record without a name gets no family. Its size comes back as 72, the size at which the
    // database's advances are measured; an advance at 12 points is therefore the stored one times
    // 12 / 72.
    FontInfo replaced = PDFFontManager::replace_font(FontInfo());
    EXPECT_TRUE(replaced.family_name.empty());
    EXPECT_FLOAT_EQ(replaced.font_size, 72);
}

TEST_F(PageFontTest, CatalogueKeysAndStylesFollowThePagesFonts)
{
    // The page has eight lines of text in seven fonts, since F1 is used at 12 and at 10 points. F1
    // to F4 are embedded from files, F5 to F7 are standard fonts given by name, and "2 Tr" makes
    // the last line filled and stroked.
    std::string lib = kLiberation, cros = kCrosextra;
    auto pdf = folder.makePdfFromPages(
        "fonts.pdf", {"%%MediaBox 0 0 612 792\n"
                      "%%Font F1 " + lib + "LiberationSans-Regular.ttf\n"
                      "%%Font F2 " + lib + "LiberationSerif-BoldItalic.ttf\n"
                      "%%Font F3 " + cros + "Carlito-Bold.ttf\n"
                      "%%Font F4 " + std::string(kDejaVuSans) + "\n"
                      "%%Font F5 Helvetica-Bold\n%%Font F6 Times-Italic\n%%Font F7 Courier\n"
                      "BT /F1 12 Tf 72 700 Td (Sans regular) Tj ET\n"
                      "BT /F1 10 Tf 72 680 Td (Sans smaller) Tj ET\n"
                      "BT /F2 12 Tf 72 660 Td (Serif bold italic) Tj ET\n"
                      "BT /F3 12 Tf 72 640 Td (Carlito bold) Tj ET\n"
                      "BT /F4 12 Tf 72 620 Td (DejaVu) Tj ET\n"
                      "BT /F5 12 Tf 72 600 Td (Standard bold) Tj ET\n"
                      "BT /F6 12 Tf 72 580 Td (Standard italic) Tj ET\n"
                      "BT /F7 12 Tf 2 Tr 72 560 Td (Stroked courier) Tj ET\n"});
    load(pdf);
    std::vector<std::string> names = pdffontsNames(pdf);
    ASSERT_EQ(names.size(), 7u);
    std::set<std::string> expectedKeys;
    for (const std::string& name : names)
        expectedKeys.insert(keyOf(name));
    std::set<std::string> keys;
    for (const auto& [key, records] : catalogue())
        keys.insert(key);
    // The expected keys went through the manager's own name functions, so a mistake in those would
    // appear on both sides and pass. The literal set that follows pins down the names themselves.
    EXPECT_EQ(keys, expectedKeys);
    // Liberation Sans is embedded under its PostScript name, which is no look-alike name.
    EXPECT_EQ(keys, (std::set<std::string>{"liberationsans", "timesnewromanbolditalic", "carlitobold", "dejavusans",
                                           "arialbold", "timesnewromanitalic", "couriernew"}));

    // The two sizes of one font are two records of one entry.
    ASSERT_EQ(catalogue().at("liberationsans").size(), 2u);
    // Records stand in the order in which their sizes first appear on the page, 12 before 10. The
    // index checks further down depend on this order.
    EXPECT_FLOAT_EQ(catalogue().at("liberationsans")[0].font_size, 12);
    EXPECT_FLOAT_EQ(catalogue().at("liberationsans")[1].font_size, 10);
    struct Face {
        const char* key;
        const char* family;
        bool bold;
        bool italic;
    } faces[] = {
        {"liberationsans", "Arial", false, false},  // by its classification, the clone's own
        {"timesnewromanbolditalic", "Times New Roman", true, true},
        {"carlitobold", "Calibri", true, false},
        {"dejavusans", "Arial Unicode MS", false, false},
        {"arialbold", "Arial", true, false},
        {"timesnewromanitalic", "Times New Roman", false, true},
        {"couriernew", "Courier New", true, false},  // fill-and-stroke text
    };
    // The family is that of the replacing face, while pdf_font_name stays equal to the key. Only
    // the first record of each entry is checked, which for Liberation Sans is the 12-point one.
    for (const Face& f : faces) {
        SCOPED_TRACE(f.key);
        const FontInfo& record = catalogue().at(f.key).front();
        EXPECT_EQ(record.pdf_font_name, f.key);
        EXPECT_EQ(record.family_name, f.family);
        EXPECT_EQ(record.bold, f.bold);
        EXPECT_EQ(record.italic, f.italic);
        EXPECT_EQ(record.language, nimbra::base::kFontUnclassified);
        EXPECT_EQ(record.horz_scale, 100);
        EXPECT_FALSE(record.metrics.empty());
        EXPECT_FALSE(record.char_widths.empty());
    }
    // The lookups tell the records of one entry apart by size. Size 11 matches neither record, so
    // get_font_info falls back to the first, the 12-point one. get_font_index also answers 0 for
    // an unknown key, so 0 alone does not mean that the font was found; exist_font tells that.
    FontInfo probe;
    probe.font_size = 12;
    EXPECT_EQ(PDFManager::get_font_manager().get_font_index(probe, "liberationsans"), 0);
    probe.font_size = 10;
    EXPECT_EQ(PDFManager::get_font_manager().get_font_index(probe, "liberationsans"), 1);
    EXPECT_TRUE(PDFManager::get_font_manager().exist_font(probe, "liberationsans"));
    probe.font_size = 11;
    EXPECT_FALSE(PDFManager::get_font_manager().exist_font(probe, "liberationsans"));
    EXPECT_FLOAT_EQ(PDFManager::get_font_manager().get_font_info(probe, "liberationsans").font_size, 12);
    EXPECT_TRUE(PDFManager::get_font_manager().get_font_info(probe, "nosuchfont").family_name.empty());
    EXPECT_EQ(PDFManager::get_font_manager().get_font_index(probe, "nosuchfont"), 0);
    // The width of a character is its box on the page: "S" of Liberation Sans at 12 points.
    float s = catalogue().at("liberationsans")[0].char_widths.at('S');
    // The advance of "S" in this face is about two thirds of the size, so about 8 at 12 points.
    // The bounds leave room for the box to differ a little from the advance, but would catch a
    // width left at another scale, such as 72 points.
    EXPECT_GT(s, 6);
    EXPECT_LT(s, 9);

    // Closing the document empties the catalogue.
    PDFManager::close_document();
    EXPECT_TRUE(catalogue().empty());
}

TEST_F(PageFontTest, RenderModeTwoMakesARegularFontBold)
{
    FontDataBase::get_instance().clear();  // keep the page's own style, no face taken over
    auto pdf = folder.makePdfFromPages("stroked.pdf", {"%%MediaBox 0 0 300 300\n%%Font F1 Courier\n"
                                                       "BT /F1 12 Tf 2 Tr 20 200 Td (Stroked) Tj ET\n"});
    // Faces are replaced while the page loads, so the database must be empty before this call. The
    // key is still "couriernew", because the name mapping does not need the database, and bold can
    // then come from the render mode alone.
    load(pdf);
    ASSERT_EQ(catalogue().count("couriernew"), 1u);
    EXPECT_TRUE(catalogue().at("couriernew").front().bold);
    EXPECT_TRUE(catalogue().at("couriernew").front().family_name.empty());
}

TEST_F(PageFontTest, EmbeddedProgramsGiveTheirOs2Classification)
{
    // Without faces to replace them with, the records keep what the parser read from the
    // embedded programs; fontTools reads the same files.
    FontDataBase::get_instance().clear();
    std::string lib = kLiberation, cros = kCrosextra;
    struct Source {
        std::string file;
        const char* key;
    } sources[] = {{lib + "LiberationSans-Bold.ttf", "arialbold"},
                   {lib + "LiberationSerif-Italic.ttf", "timesnewromanitalic"},
                   {cros + "Carlito-BoldItalic.ttf", "carlitobolditalic"},
                   {kDejaVuSans, "dejavusans"}};
    std::string page = "%%MediaBox 0 0 612 792\n";
    // The first loop leaves n at the number of fonts, and the second runs to it, so the resource
    // names F1 to F4 agree between the declarations and the text. The baselines go down from 680
    // to 620 in steps of 20.
    int n = 0;
    for (const Source& s : sources)
        page += "%%Font F" + std::to_string(++n) + " " + s.file + "\n";
    for (int i = 1; i <= n; ++i)
        page += "BT /F" + std::to_string(i) + " 12 Tf 72 " + std::to_string(700 - 20 * i) + " Td (Text) Tj ET\n";
    auto pdf = folder.makePdfFromPages("embedded.pdf", {page});
    load(pdf);
    for (const Source& s : sources) {
        SCOPED_TRACE(s.file);
        ASSERT_EQ(catalogue().count(s.key), 1u);
        const FontInfo& record = catalogue().at(s.key).front();
        Os2 os2 = fontToolsOs2(s.file);
        // Bold and italic may only be added by the font's own flags and name.
        EXPECT_TRUE(record.bold || (os2.selection & 0x20) == 0);
        EXPECT_TRUE(record.italic || (os2.selection & 0x01) == 0);
        // The style flags passed here are taken from os2 itself, so that part of the comparison
        // cannot fail. The style is checked by the two lines above, which allow the record to be
        // bold or italic where the table is not, but not the reverse. This call is for the PANOSE
        // digits and range words.
        expectParsedAs(record.panose, record.unicode_range, record.code_page_range, (os2.selection & 0x20) != 0,
                       (os2.selection & 0x01) != 0, os2);
        EXPECT_TRUE(record.true_type);
    }
}

TEST_F(PageFontTest, TexSubsetType1FontsKeepTheirTagInTheKey)
{
    folder.writeFile("styles.tex", "\\documentclass{article}\\begin{document}\n"
                                   "Plain text \\textbf{bold words} and \\textit{italic words}.\n"
                                   "\\end{document}\n");
    ToolResult tex = runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                              folder.file("styles.tex").string()});
    ASSERT_EQ(tex.exitCode, 0) << tex.output;
    auto pdf = folder.file("styles.pdf");
    load(pdf);
    std::vector<std::string> names = pdffontsNames(pdf);
    // One font each for the plain, bold and italic words. The page number that the article class
    // prints uses the plain one and adds no fourth.
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string key = keyOf(name);
        ASSERT_EQ(catalogue().count(key), 1u);
        // The six-letter subset tag stays at the front of the key in lower case, because these
        // names have no standard name to map to. A name such as "ABCDEF+CMR10" gives "abcdefcmr",
        // its digits dropped as well.
        EXPECT_EQ(key.substr(0, 6), PDFFontManager::normalized_font_name(name.substr(0, 6)));
        const FontInfo& record = catalogue().at(key).front();
        EXPECT_FALSE(record.family_name.empty());
        // Ten TeX points are 10 * 72 / 72.27, or about 9.96 PDF points, so the test expects the
        // size in the record to be rounded.
        EXPECT_FLOAT_EQ(record.font_size, 10);
    }
    // The Computer Modern faces take one family of the database each: a serif text face.
    for (const auto& [key, records] : catalogue())
        EXPECT_FALSE(records.front().metrics.empty()) << key;
}

TEST_F(PageFontTest, ProgramsWithoutClassificationTakeAFaceOfTheirKind)
{
    // Type 1 programs carry no PANOSE: their kind comes from their fixed pitch, italic angle and
    // name. Each embedded program must be replaced by a face of the same kind, its slant kept.
    // Nor do the TrueType programs of old Macs, which have no OS/2 table: Optima and Lucida
    // Grande, which a slide program embeds, are sans-serif faces whose names do not say so.
    static const char* kWithoutOs2 = R"(
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
del f['OS/2']
for record in f['name'].names:
    if record.nameID in (1, 4):
        record.string = sys.argv[3]
    elif record.nameID == 6:
        record.string = sys.argv[3].replace(' ', '')
f.save(sys.argv[2])
)";
    // Made from a serif face, so that only the name tells their kind.
    std::vector<std::string> mac_faces;
    // The script writes the family into the family and full names, and the same without blanks
    // into the PostScript name: "Lucida Grande" becomes "LucidaGrande". The file stems are spelled
    // like that too, which lets the search by stem below find the catalogue key.
    for (auto [family, file] : {std::pair{"Optima", "Optima.ttf"}, {"Lucida Grande", "LucidaGrande.ttf"}}) {
        mac_faces.push_back(folder.file(file).string());
        const ToolResult made = runTool({"/usr/bin/python3", "-c", kWithoutOs2,
                                         std::string(kLiberation) + "LiberationSerif-Regular.ttf", mac_faces.back(), family});
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    enum Kind { kSerif, kSans, kMono };
    // This maps the family of the replacing face to its kind. A family that is not listed stops
    // the test at the ASSERT_NE below, so a new Western face in the database may need an entry
    // here.
    const std::map<std::string, Kind> kinds = {
        {"Times New Roman", kSerif}, {"Cambria", kSerif},          {"Arial", kSans},
        {"Arial Unicode MS", kSans}, {"Calibri", kSans},           {"Courier New", kMono},
        {"Consolas", kMono},         {"Lucida Sans Typewriter", kMono}, {"Lucida Console", kMono}};
    const std::string cm = "/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts/cm/";
    const std::string urw = "/usr/share/fonts/type1/urw-base35/";
    struct Case {
        std::string file;
        Kind kind;
        bool bold;
        bool italic;
    } cases[] = {
        {cm + "cmr10.pfb", kSerif, false, false},         {cm + "cmbx10.pfb", kSerif, true, false},
        {cm + "cmti10.pfb", kSerif, false, true},         {cm + "cmsl10.pfb", kSerif, false, true},
        {cm + "cmtt10.pfb", kMono, false, false},         {cm + "cmss10.pfb", kSans, false, false},
        {urw + "NimbusRoman-Regular.t1", kSerif, false, false}, {urw + "NimbusSans-Regular.t1", kSans, false, false},
        {"Courier", kMono, false, false},
        {kDejaVuSans, kSans, false, false},
        {mac_faces[0], kSans, false, false},                {mac_faces[1], kSans, false, false},
    };
    // As in the embedded-program test, n is the count that links the font declarations to the text
    // lines. Twelve cases put the baselines from 720 down to 500, still inside the page height of
    // 792.
    std::string page = "%%MediaBox 0 0 612 792\n";
    int n = 0;
    for (const Case& c : cases)
        page += "%%Font F" + std::to_string(++n) + " " + c.file + "\n";
    for (int i = 1; i <= n; ++i)
        page += "BT /F" + std::to_string(i) + " 10 Tf 72 " + std::to_string(740 - 20 * i) +
                " Td (The quick brown fox jumps over the lazy dog) Tj ET\n";
    load(folder.makePdfFromPages("kinds.pdf", {page}));
    // Each case must yield a key of its own. Keys lose their digits, so adding a second design
    // size such as cmr12 beside cmr10 would merge the two into one entry and break this count.
    ASSERT_EQ(catalogue().size(), std::size(cases));
    std::vector<std::string> keys;
    for (const auto& [key, records] : catalogue())
        keys.push_back(key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The key is the normalised base name: find it from the file's stem.
        std::string stem = PDFFontManager::normalized_font_name(std::filesystem::path(c.file).stem().string());
        // The search looks for part of the key, because the key may carry more than the stem:
        // "courier" is found in "couriernew". At most eight letters are compared, which still
        // separates "nimbusro" from "nimbussa". New cases need a start that no other key contains.
        auto key = std::find_if(keys.begin(), keys.end(), [&](const std::string& k) {
            return k.find(stem.substr(0, std::min<size_t>(stem.size(), 8))) != std::string::npos;
        });
        ASSERT_NE(key, keys.end()) << stem;
        const FontInfo& record = catalogue().at(*key).front();
        auto kind = kinds.find(record.family_name);
        ASSERT_NE(kind, kinds.end()) << record.family_name;
        EXPECT_EQ(kind->second, c.kind) << record.family_name;
        EXPECT_EQ(record.bold, c.bold);
        EXPECT_EQ(record.italic, c.italic);
    }
}

TEST_F(PageFontTest, FontParserReadsTheOs2TableAsFontToolsDoes)
{
    std::string lib = kLiberation, cros = kCrosextra;
    for (const std::string& file : {lib + "LiberationSans-Regular.ttf", lib + "LiberationSans-BoldItalic.ttf",
                                    lib + "LiberationMono-Bold.ttf", cros + "Caladea-Italic.ttf",
                                    std::string(kDejaVuSans)}) {
        SCOPED_TRACE(file);
        std::string bytes = fileBytes(file);
        // The parser is given a bare pointer into the string, so the string is declared first and
        // thus outlives it.
        FontParser parser(reinterpret_cast<const uint8_t*>(bytes.data()), (uint32_t)bytes.size());
        ASSERT_TRUE(parser.initialize());
        expectParsedAs(parser.panose, parser.unicode_range, parser.code_page_range, parser.bold, parser.italic,
                       fontToolsOs2(file));
        EXPECT_FALSE(parser.postscript_name.empty());
        FontInfo record;
        // The record starts with the opposite weight, so the check below passes only if
        // apply_to_fontinfo really overwrites the flag. The family must stay empty, as it is given
        // by the replacement and not by the parser.
        record.bold = !parser.bold;
        parser.apply_to_fontinfo(record);
        EXPECT_EQ(record.bold, parser.bold);
        EXPECT_EQ(record.panose[0], parser.panose[0]);
        EXPECT_TRUE(record.family_name.empty());
    }
}

TEST_F(PageFontTest, FontParserEdgeCases)
{
    // Fonts made from Liberation fonts with fontTools: a serif style of 0 in a sans-serif class
    // (0x0A05) and in another class (0x0805), and a monospaced font whose proportion digit is 0.
    static const char* kScript = R"(
import sys
from fontTools.ttLib import TTFont
src, out, family_class, serif, proportion = sys.argv[1], sys.argv[2], int(sys.argv[3], 16), int(sys.argv[4]), int(sys.argv[5])
f = TTFont(src)
o = f['OS/2']
o.sFamilyClass = family_class
o.panose.bSerifStyle = serif
o.panose.bProportion = proportion
f.save(out)
)";
    // The class is passed as hexadecimal text, which the script converts. In these cases a serif
    // digit of 0 is read as 11 under class 0A05 and stays 0 under 0805, while a digit that is
    // already set, here 5, is kept even under 0A05.
    struct Case {
        const char* source;
        const char* familyClass;
        int serif;
        int proportion;
        uint8_t expectedSerif;
        uint8_t expectedProportion;
    } cases[] = {
        {"LiberationSans-Regular.ttf", "0A05", 0, 3, 11, 3},
        {"LiberationSans-Regular.ttf", "0805", 0, 3, 0, 3},
        {"LiberationSans-Regular.ttf", "0A05", 5, 3, 5, 3},
        {"LiberationMono-Regular.ttf", "0805", 0, 0, 0, 0},  // the table's 0 wins over the fixed width
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // The counter goes up after the name is built, so the number in the trace is also that of
        // the file, made0.ttf to made3.ttf.
        std::string out = folder.file("made" + std::to_string(n++) + ".ttf").string();
        ToolResult made = runTool({"/usr/bin/python3", "-c", kScript, std::string(kLiberation) + c.source, out,
                                   c.familyClass, std::to_string(c.serif), std::to_string(c.proportion)});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        std::string bytes = fileBytes(out);
        FontParser parser(reinterpret_cast<const uint8_t*>(bytes.data()), (uint32_t)bytes.size());
        ASSERT_TRUE(parser.initialize());
        EXPECT_EQ(parser.panose[1], c.expectedSerif);
        EXPECT_EQ(parser.panose[3], c.expectedProportion);
    }
    // A monospaced Type 1 program has no OS/2 table: a Latin text face, monospaced, with no
    // code pages.
    std::string type1 = fileBytes("/usr/share/fonts/type1/urw-base35/NimbusMonoPS-Regular.t1");
    FontParser mono(reinterpret_cast<const uint8_t*>(type1.data()), (uint32_t)type1.size());
    ASSERT_TRUE(mono.initialize());
    // Without the table the proportion digit follows the program's fixed pitch and becomes 9, the
    // PANOSE value for monospaced. This is the counterpart of the last case above, where a table
    // is present and its 0 is kept.
    EXPECT_EQ(mono.panose[3], 9);
    EXPECT_EQ(mono.panose[0], 2);
    EXPECT_FALSE(mono.bold);
    EXPECT_EQ(mono.code_page_range[0], 0u);
    // No bytes, or bytes that are no font program.
    std::string junk(1000, 'x');
    // The three inputs are a null pointer with no bytes, a valid pointer with no bytes, and 1000
    // bytes without a font header. Construction has to accept each of them, and the failure is
    // reported by initialize().
    for (auto [data, size] : {std::pair<const uint8_t*, uint32_t>{nullptr, 0u},
                              {reinterpret_cast<const uint8_t*>(junk.data()), 0u},
                              {reinterpret_cast<const uint8_t*>(junk.data()), (uint32_t)junk.size()}}) {
        FontParser none(data, size);
        EXPECT_FALSE(none.initialize());
    }
}

std::vector<uint32_t> run(uint32_t first, int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(first + (uint32_t)i);
    return out;
}

// It feeds a manager by hand, without a document. The records are equal in key and size, so all
// characters gather in one record of the entry. A width of 2 stays under the limit of 12 / 5 =
// 2.4, so the face is chosen without comparing advances.
void addAll(PDFFontManager& manager, const std::string& key, const std::vector<uint32_t>& code_points, bool bold = false)
{
    FontInfo record;
    record.pdf_font_name = key;
    record.bold = bold;
    record.font_size = 12;
    for (uint32_t u : code_points)
        manager.add_char(record, u, 2);  // below a fifth of the size: no width test
}

TEST_F(PageFontTest, ScriptClassesComeFromTheCodePointsShown)
{
    auto join = [](std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The numbers of characters decide the class. Ten Hangul outweigh three ideographs, but a
    // single kana among ten ideographs is enough for Japanese. Ideographs win a five to five tie
    // with Latin-1 and lose five to six. Thai wins with 8 against 30 ASCII letters, so plain ASCII
    // does not outvote a script.
    struct Case {
        const char* what;
        std::vector<uint32_t> code_points;
        int language;
        const char* face;
    } cases[] = {
        {"ASCII only", run('a', 20), 2, "Arial"},
        {"Hangul over ideographs", join(run(0xAC00, 10), run(0x4E00, 3)), 3, "Batang"},
        {"ideographs with kana", join(run(0x4E00, 10), run(0x3042, 1)), 4, "Meiryo"},
        {"ideographs tie Latin-1", join(run(0x4E00, 5), run(0xE0, 5)), 0, "DengXian"},
        {"Latin-1 over ideographs", join(run(0x4E00, 5), run(0xE0, 6)), 5, "Arial"},
        {"Thai", join(run(0x0E01, 8), run('a', 30)), 6, "Arial"},
        {"extension A", run(0x3400, 4), 0, "DengXian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case keeps the character counts of one case out of the next.
        // Adding characters merely collects them; the class and the face are there once
        // update_pdf_fonts has run.
        PDFFontManager manager;
        addAll(manager, "somefont", c.code_points);
        manager.update_pdf_fonts();
        const FontInfo& record = manager.fonts().at("somefont").front();
        EXPECT_EQ(record.language, c.language);
        EXPECT_EQ(record.family_name, c.face);
    }
}

TEST_F(PageFontTest, AFaceIsChosenAgainOnlyWhenTheLanguageChanges)
{
    PDFFontManager manager;
    addAll(manager, "somefont", run('a', 5));
    manager.update_pdf_fonts();
    ASSERT_EQ(manager.fonts().at("somefont").front().family_name, "Arial");
    // A later page in the same font, still ASCII: the face is kept as it is, even one set by hand.
    const_cast<FontInfo&>(manager.fonts().at("somefont").front()).family_name = "Kept";
    // The same key and size lead back to the first record, now with the letters f to j added. The
    // marker "Kept" is no database family, so it would be lost if a face were chosen again.
    addAll(manager, "somefont", run('f', 5));
    manager.update_pdf_fonts();
    EXPECT_EQ(manager.fonts().at("somefont").front().family_name, "Kept");
    // Hangul now outnumbers: Korean, and a Korean face.
    addAll(manager, "somefont", run(0xAC00, 20));
    manager.update_pdf_fonts();
    EXPECT_EQ(manager.fonts().at("somefont").front().language, nimbra::base::kFontKorean);
    // The record still carries the classification of its Western face, which the Korean faces
    // are compared with.
    std::string korean = manager.fonts().at("somefont").front().family_name;
    EXPECT_TRUE(korean == "Batang" || korean == "Gulim" || korean == "Malgun Gothic") << korean;
}

TEST_F(PageFontTest, DocumentLanguage)
{
    // A manager without any fonts answers Western, not unclassified.
    PDFFontManager empty;
    EXPECT_EQ(empty.get_language(), nimbra::base::kFontWestern);

    PDFFontManager mixed;
    addAll(mixed, "body", run('a', 26));
    addAll(mixed, "accent", {0xE9});
    mixed.update_pdf_fonts();
    EXPECT_EQ(mixed.get_language(), nimbra::base::kFontWestern);  // unclassified but one Western font

    // Thirty Hangul against twenty ASCII letters make the document Korean. The next manager turns
    // the proportion round, ten against twenty, and the document is then unclassified although it
    // has a Korean font.
    PDFFontManager korean;
    addAll(korean, "hangul", run(0xAC00, 30));
    addAll(korean, "latin", run('a', 20));
    korean.update_pdf_fonts();
    EXPECT_EQ(korean.get_language(), nimbra::base::kFontKorean);
    PDFFontManager latin;
    addAll(latin, "hangul", run(0xAC00, 10));
    addAll(latin, "latin", run('a', 20));
    latin.update_pdf_fonts();
    EXPECT_EQ(latin.get_language(), nimbra::base::kFontUnclassified);
}

TEST_F(PageFontTest, FamiliesTakeTheFaceOfTheirBusiestMember)
{
    // One style word is removed from the end, not all of them: "timesnewromanbolditalic" loses
    // "italic" and keeps "bold". A key that is nothing but a style word leaves an empty family.
    struct Key {
        const char* key;
        const char* family;
    } keys[] = {{"arialbold", "arial"},
                {"arial", "arial"},
                {"timesnewromanbolditalic", "timesnewromanbold"},
                {"fooextrabold", "fooextra"},
                {"bold", ""},
                {"helvetica", "helvetica"},
                {"sourcesanssemibold", "sourcesans"},  // "semibold" is tried before "bold"
                {"thin", ""}};
    for (const Key& k : keys)
        EXPECT_EQ(nimbra::base::font::family_key(k.key), k.family) << k.key;

    // Both keys belong to the family "foo", and with 800 characters against 200 the regular entry
    // is the busier one, whose face the family must take.
    PDFFontManager manager;
    addAll(manager, "foo", run(0x100, 800));
    addAll(manager, "foobold", run(0x100, 200), true);
    manager.update_pdf_fonts();
    ASSERT_NE(manager.fonts().at("foo").front().family_name, "");
    // This has to be a copy, because the later call to pdf_fonts_postprocess changes records
    // inside the manager and the checks need the face as it was before.
    FontInfo winner = manager.fonts().at("foo").front();
    // Give the bold entry a face of another family before unifying.
    auto& bold = const_cast<std::vector<FontInfo>&>(manager.fonts().at("foobold"));
    bold.front().family_name = "Other";
    bold.front().bold = true;
    // The entry now has two records: the first with a foreign family, which must be replaced, and
    // a 9-point one that gets the winner's family but stays bold, to show that a matching family
    // is left untouched.
    bold.push_back(bold.front());
    bold.back().font_size = 9;
    bold.back().family_name = winner.family_name;  // already the winner's: left alone
    bold.back().bold = true;
    manager.pdf_fonts_postprocess();
    const auto& after = manager.fonts().at("foobold");
    EXPECT_EQ(after[0].family_name, winner.family_name);
    // The first record takes the regular weight and the metrics along with the winner's family.
    // Its own 200 measured widths stay, since they describe the text on the page and not the face.
    EXPECT_FALSE(after[0].bold);
    EXPECT_EQ(after[0].metrics.size(), winner.metrics.size());
    EXPECT_EQ(after[0].char_widths.size(), 200u);
    EXPECT_TRUE(after[1].bold);

    // One entry whose records differ: the others take the best record's face.
    PDFFontManager single;
    addAll(single, "solo", run('a', 3));
    FontInfo small;
    small.pdf_font_name = "solo";
    small.font_size = 8;
    // add_char returns the stored record, so the family can be set directly on it. The size of 8
    // makes it a second record beside the 12-point one, which leads with three characters to one.
    // No face was chosen before, so the leading family is empty, and that is what the small record
    // takes over.
    single.add_char(small, 'z', 4).family_name = "Elsewhere";
    single.pdf_fonts_postprocess();
    EXPECT_EQ(single.fonts().at("solo")[1].family_name, "");
}

TEST_F(PageFontTest, OcrSpansTakeTheOcrLanguagesFaceAndAFittedSize)
{
    TextSpan span;
    span.text = "Hello";
    // The box is 110 - 10 = 100 wide and 22 - 10 = 12 high. The width is what the text is fitted
    // to.
    span.rect = {10, 10, 110, 22};
    for (char c : std::string("Hello")) {
        nimbra::base::Char ch;
        ch.unicode = (uint32_t)c;
        span.chars.push_back(ch);
    }
    // The first face of the database is Arial, and its advances are for 72 points. Their sum for
    // the word is therefore its width at 72, and 100 / w * 72 is the size at which it would fill
    // the box.
    const FontInfo& arial = FontDataBase::get_instance().get_font_info()[0];
    float w = 0;
    for (char c : std::string("Hello"))
        w += arial.metrics.at((uint32_t)c).horz;
    TextSpan english = span;
    PDFFontManager::update_ocr_fontsize(english);
    EXPECT_EQ(english.text, "Hello ");
    EXPECT_EQ(english.chars.size(), 5u);
    EXPECT_EQ(english.style.font_name, "arial");
    // The fitted size is rounded down to half a point, limited to 18, and then reduced by another
    // half. In Arial the word is about 164 wide at 72 points, which would allow about 43.5, so the
    // limit decides and the result is 17.5.
    EXPECT_FLOAT_EQ(english.style.font_size, std::min(18.0f, std::floor(100 / w * 72 * 2) * 0.5f) - 0.5f);

    // These are the OCR source's own language numbers, not the FontLanguage values used in the
    // script class test: here 4 leads to Malgun Gothic and 5 to Meiryo, while there 4 is the class
    // that gets Meiryo.
    struct Case {
        int language;
        const char* face;
    } cases[] = {{1, "simsun"}, {2, "simsun"}, {4, "malgungothic"}, {5, "meiryo"}, {0, "arial"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The lambda holds a reference to the current case, so it may be called only while the
        // array exists. It is replaced on each round and removed after the loop.
        PDFFontManager::set_ocr_language_source([&c] { return c.language; });
        TextSpan s = span;
        PDFFontManager::update_ocr_fontsize(s);
        EXPECT_EQ(s.style.font_name, c.face);
        EXPECT_EQ(s.text, c.language == 0 ? "Hello " : "Hello");
        EXPECT_LT(s.style.font_size, 18.0f);
    }
    // No characters: nothing to fit, the size stays.
    PDFFontManager::set_ocr_language_source({});
    TextSpan empty;
    // The box has no width and the span no characters, so a fit would have nothing to divide by.
    // The span keeps its initial size of 12, but the face name is still set.
    empty.rect = {0, 0, 0, 10};
    PDFFontManager::update_ocr_fontsize(empty);
    EXPECT_FLOAT_EQ(empty.style.font_size, 12);
    EXPECT_EQ(empty.style.font_name, "arial");
}

}  // namespace
}  // namespace orlo::test
