/*
 * Checks how VTQPDFInventory lists the spot colours and fonts of a document and how it gathers
 * font programs. Most tests write raw PDF objects into a MiniPdf, save it in a FixtureFolder, load
 * it with a VTQPDFDocument, run the inventory on it and compare the public results with values
 * that follow from the PDF source. The inventory takes a pointer to the document, so the document
 * is declared first and outlives it. Repeated runs and null documents are covered along the way.
 */
#include "OptimizeFixtures.h"

#include "core/analysis/VTQPDFInventory.h"
#include "core/document/VTQPDFDocument.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace orlo::test;

namespace {

using SepColor = VTQPDFInventory::SepColor;

// A Separation whose full tint maps to the given RGB through the alternate space.
std::string separation(const std::string& name, const std::string& rgb)
{
    // With exponent N of 1 the function blends linearly from C0 to C1, so tint 0 is white and tint
    // 1 is exactly rgb. The name goes in as PDF source, so a space in it has to be written as #20.
    return "[/Separation /" + name + " /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [" + rgb +
           "] /N 1 >>]";
}

// Keeps order and duplicates, so comparing the result with a list also checks the sorting and any
// repeated name.
std::vector<std::string> names(const std::vector<SepColor>& colours)
{
    std::vector<std::string> out;
    for (const auto& c : colours)
        out.push_back(c.name);
    return out;
}

// The order matters: the tests compare it element by element, and index 0 is read as Cyan.
const std::vector<std::string> kProcess = {"Cyan", "Magenta", "Yellow", "Black"};

// A file that cannot be opened gives an empty string, which the embedding test uses as its sign to
// skip.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ColourInventory, ProcessColoursAloneWithoutSeparations)
{
    FixtureFolder folder;
    const auto file = folder.makePdf("plain.pdf", 2);
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFInventory inventory(&document);
    inventory.InitColorList();
    EXPECT_EQ(names(inventory.sepColors), kProcess);
    // Full cyan absorbs red only, hence 0, 255, 255.
    EXPECT_EQ(inventory.sepColors[0].red, 0);
    EXPECT_EQ(inventory.sepColors[0].green, 255);
    EXPECT_EQ(inventory.sepColors[0].blue, 255);

    // Without a document the four process colours are still listed, whereas InitFontInfo reports
    // false in that case.
    VTQPDFInventory empty(nullptr);
    empty.InitColorList();
    EXPECT_EQ(names(empty.sepColors), kProcess);
}

TEST(ColourInventory, SeparationsOfPagesFormsAndShadingsByName)
{
    // Colours are placed in page resources, in a form reached through XObject, and in a shading,
    // so each route has to be followed for the expected list to come out.
    FixtureFolder folder;
    MiniPdf pdf;
    // A form that lists a Separation and draws itself through its own resources.
    const int form = pdf.reserve();
    // The number was reserved beforehand because the form's own resources refer back to it as Me.
    // That makes a cycle, and InitColorList has to end in spite of it.
    pdf.set(form, MiniPdf::streamBody("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /ColorSpace << "
                                      "/CS0 " + separation("Gold", "1 0.8 0") + " >> /XObject << /Me " +
                                          std::to_string(form) + " 0 R >> >>",
                                      "/Me Do"));
    // In a PDF name #20 stands for a space, so this colour is expected back as "PANTONE 185 C".
    // Page one gives it red and the next page gives the same name blue.
    pdf.addPage("", "<< /ColorSpace << /CS0 " + separation("PANTONE#20185#20C", "1 0 0") +
                        " /CS1 [/DeviceN [/Spot] /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0]"
                        " /N 1 >>] >> /XObject << /Fm0 " + std::to_string(form) + " 0 R >> >>");
    pdf.addPage("", "<< /ColorSpace << /CS0 " + separation("PANTONE#20185#20C", "0 0 1") + " /CS1 " +
                        separation("Cyan", "0 1 1") + " >> /Shading << /Sh0 << /ShadingType 2 /ColorSpace " +
                        separation("Apricot", "1 0.5 0.25") +
                        " /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >> >>");
    const auto file = pdf.write(folder.file("sep.pdf"));
    // ASSERT rather than EXPECT, since the colour results would mean nothing if the hand-written
    // file did not pass.
    ASSERT_TRUE(qpdfCheck(file));

    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFInventory inventory(&document);
    inventory.InitColorList();
    // Process colours first, then by name in byte order; the DeviceN is not listed, one PANTONE
    // entry with the later page's value, and a spot named Cyan a second time.
    EXPECT_EQ(names(inventory.sepColors),
              (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black", "Apricot", "Cyan", "Gold",
                                        "PANTONE 185 C"}));
    // Byte order puts the P entry last, so back() is the PANTONE colour, and blue shows that page
    // two's definition replaced the red of page one.
    const SepColor& pantone = inventory.sepColors.back();
    EXPECT_EQ(pantone.red, 0);
    EXPECT_EQ(pantone.green, 0);
    EXPECT_EQ(pantone.blue, 255);
    // Index 6 follows the four process colours, Apricot and the second Cyan. Its green is 0.8 *
    // 255 = 204.
    const SepColor& gold = inventory.sepColors[6];
    EXPECT_EQ(gold.red, 255);
    EXPECT_EQ(gold.green, 204);
    EXPECT_EQ(gold.blue, 0);
    // Rebuilt, not appended to.
    inventory.InitColorList();
    EXPECT_EQ(inventory.sepColors.size(), 8u);
}

TEST(FontInventory, TrimFontPrefix)
{
    // The cut is made at the first plus sign, whatever the length before it: "A+B+C" keeps "B+C"
    // and "+Arial" loses only the sign. A plus at the very end leaves the name whole, so the
    // result does not become empty.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"ABCDEF+Arial", "Arial"}, {"A+B+C", "B+C"}, {"+Arial", "Arial"}, {"Arial+", "Arial+"},
                 {"Arial", "Arial"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TrimFontPrefix(c.in), c.out) << c.in;
}

TEST(FontInventory, ListsEachFontOnceWithTypeEncodingAndEmbedding)
{
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string program = fileBytes(dejavu);
    // GTEST_SKIP returns from the test body, so nothing below runs without a font program.
    if (program.empty())
        GTEST_SKIP() << "no DejaVu font to embed";
    FixtureFolder folder;
    MiniPdf pdf;
    // Length1 is the unpacked size of the font program. The stream has no filter here, so it
    // equals the stream's own length.
    const int fontFile = pdf.addStream("/Length1 " + std::to_string(program.size()), program);
    // One descriptor serves three fonts: both prefixed TrueType fonts and the CIDFont. All of them
    // therefore count as embedded.
    const int descriptor = pdf.add("<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSansMono /Flags 32 "
                                   "/FontBBox [0 0 600 800] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 "
                                   "/StemV 80 /FontFile2 " + std::to_string(fontFile) + " 0 R >>");
    const int embedded = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSansMono /Encoding "
                                 "/WinAnsiEncoding /FirstChar 32 /LastChar 32 /Widths [600] /FontDescriptor " +
                                 std::to_string(descriptor) + " 0 R >>");
    // Differs from the font before it only in its prefix. Once that is trimmed, name and type are
    // equal and the two share one record.
    const int second = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /GHIJKL+DejaVuSansMono /Encoding "
                               "/WinAnsiEncoding /FirstChar 32 /LastChar 32 /Widths [600] /FontDescriptor " +
                               std::to_string(descriptor) + " 0 R >>");
    const int helvetica = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Neither this font nor Helvetica has a descriptor, so both count as not embedded and get a
    // substitute face in m_truefont.
    const int arial = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold >>");
    const int cid = pdf.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSansMono /CIDSystemInfo << "
                            "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                            std::to_string(descriptor) + " 0 R >>");
    const int type0 = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSansMono /Encoding /Identity-H "
                              "/DescendantFonts [" + std::to_string(cid) + " 0 R] >>");
    // Text is shown in all five page fonts because GetDocumentFontData goes by use. The Type 3
    // font added next is in no page's resources, so InitFontInfo can list it only by looking
    // beyond the pages.
    pdf.addPage("BT /F1 12 Tf 72 700 Td ( ) Tj /F2 12 Tf ( ) Tj /F3 12 Tf (x) Tj /F4 12 Tf (x) Tj /F5 12 Tf <0001> Tj ET",
                "<< /Font << /F1 " + std::to_string(embedded) + " 0 R /F2 " + std::to_string(second) + " 0 R /F3 " +
                    std::to_string(helvetica) + " 0 R /F4 " + std::to_string(arial) + " 0 R /F5 " +
                    std::to_string(type0) + " 0 R >> >>");
    // The highest object number: a Type 3 font.
    const int type3 = pdf.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                              "/CharProcs << >> /Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>");
    const auto file = pdf.write(folder.file("fonts.pdf"));

    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFInventory inventory(&document);
    EXPECT_TRUE(inventory.InitFontInfo());
    // The key joins name and type because DejaVuSansMono occurs both as TrueType and as
    // TrueType(CID). A map hides duplicates, so it takes the size check on fontInfos further down
    // to catch a font listed twice.
    std::map<std::string, VTQPDFInventory::VTQFontInfo> byName;
    for (const auto& f : inventory.fontInfos)
        byName[f.m_fontname + "|" + f.m_fonttype] = f;

    // A Type 3 font has no BaseFont here, so its expected name is built from its object number. It
    // counts as embedded because its glyphs are part of the PDF itself.
    const struct {
        std::string key;
        bool embedded;
        std::string encoding;
        bool hasTrueFont;
    } expected[] = {
        {"DejaVuSansMono|TrueType", true, "WinAnsiEncoding", false},  // both subsets, once
        {"Helvetica|Type1", false, "", true},
        {"Arial,Bold|TrueType", false, "", true},
        {"DejaVuSansMono|TrueType(CID)", true, "Identity-H", false},
        {"T3Font_" + std::to_string(type3) + "|Type3", true, "", false},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        // Has to come before the lookup, since operator[] would insert a blank record for a
        // missing key and the later checks would compare against that.
        ASSERT_EQ(byName.count(e.key), 1u);
        const auto& f = byName[e.key];
        EXPECT_EQ(f.m_isemmbeded, e.embedded);
        EXPECT_EQ(f.m_encoding, e.encoding);
        EXPECT_EQ(!f.m_truefont.empty(), e.hasTrueFont) << f.m_truefont;
    }
    // The font drawn in place of a missing one is named by its own face.
    EXPECT_NE(byName["Arial,Bold|TrueType"].m_truefont.find("Bold"), std::string::npos);
    // The descendant CIDFont is not a listed kind of its own.
    EXPECT_EQ(inventory.fontInfos.size(), 5u);
    // A second run adds nothing.
    EXPECT_TRUE(inventory.InitFontInfo());
    EXPECT_EQ(inventory.fontInfos.size(), 5u);

    // Only embedded and Type 3 fonts that text is shown with have data; the name is as written.
    VTQPDFInventory::FontDataMap data;
    // Unlike fontInfos, this map is keyed by the untrimmed name, so the two subsets get separate
    // entries although they share one font program.
    EXPECT_EQ(inventory.GetDocumentFontData(data), 1);
    ASSERT_EQ(data.count("ABCDEF+DejaVuSansMono"), 1u);
    EXPECT_EQ(data["ABCDEF+DejaVuSansMono"].size(), program.size());
    EXPECT_EQ(data.count("GHIJKL+DejaVuSansMono"), 1u);
    EXPECT_EQ(data.count("DejaVuSansMono"), 1u);
    EXPECT_EQ(data.count("Helvetica"), 0u);
    EXPECT_EQ(data.count("Arial,Bold"), 0u);

    // With no document the call reports failure instead of giving an empty list as success.
    VTQPDFInventory none(nullptr);
    EXPECT_FALSE(none.InitFontInfo());
}

TEST(FontInventory, AnnotationNormalAppearancesButNotTheirStates)
{
    FixtureFolder folder;
    MiniPdf pdf;
    // Serves as a printf format with a single %s for the font name. The filled text is under 200
    // characters, so it fits the 300-byte buffers without being cut.
    const std::string type3 = "<< /Type /Font /Subtype /Type3 /BaseFont /%s /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                              "/CharProcs << >> /Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>";
    char shown[300], stated[300];
    std::snprintf(shown, sizeof shown, type3.c_str(), "Shown");
    std::snprintf(stated, sizeof stated, type3.c_str(), "Stated");
    const int shownFont = pdf.add(shown);
    const int statedFont = pdf.add(stated);
    // Each appearance carries its own font and shows text with it, so the two cases differ only in
    // how the annotation refers to the stream.
    const int normal = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F1 " +
                                         std::to_string(shownFont) + " 0 R >> >>",
                                     "BT /F1 1 Tf (a) Tj ET");
    const int state = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F1 " +
                                        std::to_string(statedFont) + " 0 R >> >>",
                                    "BT /F1 1 Tf (a) Tj ET");
    // N points straight at a stream here. In the widget below, N is a dictionary that maps the
    // state On to a stream, and that font is expected to be left out.
    const int a1 = pdf.add("<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /AP << /N " + std::to_string(normal) +
                           " 0 R >> >>");
    const int a2 = pdf.add("<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /AP << /N << /On " +
                           std::to_string(state) + " 0 R >> >> >>");
    // The page has empty content and no fonts, so whatever is found must have come through the
    // annotations.
    pdf.addPage("", "<< >>", 612, 792, "/Annots [" + std::to_string(a1) + " 0 R " + std::to_string(a2) + " 0 R]");
    const auto fixed = pdf.write(folder.file("annots.pdf"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(fixed.c_str(), nullptr), 0);
    VTQPDFInventory inventory(&document);
    VTQPDFInventory::FontDataMap data;
    EXPECT_EQ(inventory.GetDocumentFontData(data), 1);
    EXPECT_EQ(data.count("Shown"), 1u);
    EXPECT_EQ(data.count("Stated"), 0u);
    EXPECT_TRUE(data["Shown"].empty());  // a Type 3 font has no program
}

TEST(FontInventory, PrintWritesTheRecord)
{
    // Aggregate initialisation goes by position: name, embedded flag, type, encoding and
    // substitute face. Reordering the fields would break this line.
    VTQPDFInventory::VTQFontInfo info{"Helvetica", false, "Type1", "WinAnsiEncoding", "NimbusSans-Regular"};
    ::testing::internal::CaptureStdout();
    // Capture has to be started before this call, and GetCapturedStdout both ends it and returns
    // the text. The flag is expected as the word false, not 0.
    info.print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "VTQFontInfo {\n  m_fontname   : Helvetica\n  m_isemmbeded : false\n  m_fonttype   : Type1\n"
              "  m_encoding   : WinAnsiEncoding\n  m_truefont   : NimbusSans-Regular\n}\n");
}

TEST(FontInventory, FontsThatCannotBeLoadedGiveOneEmptyRecord)
{
    FixtureFolder folder;
    MiniPdf pdf;
    // One composite font lacks DescendantFonts and the next has an empty array. Both end up as the
    // same blank record, so three fonts give two entries. No page uses any of them, yet they are
    // still considered.
    pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Broken1 /Encoding /Identity-H >>");
    pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Broken2 /Encoding /Identity-H /DescendantFonts [] >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.addPage("", "<< >>");
    const auto file = pdf.write(folder.file("broken.pdf"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFInventory inventory(&document);
    EXPECT_TRUE(inventory.InitFontInfo());
    // Stops the test on a wrong size, because the lines below index into the vector.
    ASSERT_EQ(inventory.fontInfos.size(), 2u);
    EXPECT_EQ(inventory.fontInfos[0].m_fontname, "");
    EXPECT_EQ(inventory.fontInfos[0].m_fonttype, "");
    EXPECT_EQ(inventory.fontInfos[1].m_fontname, "Helvetica");
}
