/*
 * Loads fonts into PDF documents through the engine and judges the result mostly from the outside,
 * by reading the saved file back with pdffonts, pdftotext and qpdf. The embedding tests read the
 * bytes of an installed font, turn them into a font dictionary, draw a line of text with it on a
 * new page, save, and look for expected words in the tools' output. A loaded font is a reference
 * the test owns and drops itself, after the page has been saved. The packing of glyph widths and
 * the refusal of bad input are checked without saving anything.
 */
#include "RenderTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/fonts/VTQFontLoading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace orlo::test;

namespace {

// An absolute system path, so the tests that load this program need the DejaVu fonts installed
// there.
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty string and no error, so a caller has to check for
// emptiness itself, as the vertical font test does.
std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A one-page document showing `content` with the font as /F1, saved to `out`.
void savePageWithFont(VTQPDFDocument& doc, pdf_obj* font, const std::string& content, const std::filesystem::path& out)
{
    // The font dictionary takes its own reference to `font`, so the caller still owns the one it
    // passed in and drops it afterwards.
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = doc.GetDocument();
    pdf_obj* resources = pdf_new_dict(ctx, pdf, 1);
    pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
    pdf_dict_puts(ctx, fonts, "F1", font);
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
    pdf_obj* page = pdf_add_page(ctx, pdf, fz_make_rect(0, 0, 300, 300), 0, resources, buf);
    // pdf_add_page only creates the page object; this call links it into the page tree, and -1
    // means after the last page. Without it the saved file would have no page to check.
    pdf_insert_page(ctx, pdf, -1, page);
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, buf);
    pdf_drop_obj(ctx, resources);
    // The ASSERT macros need a function returning void, which this one is. A failure here leaves
    // only the helper, and the calling test carries on with its own checks.
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

// Lets extracted text be compared whatever line breaks pdftotext puts between the glyphs of a
// vertical run, and without the form feed it writes after a page.
std::string withoutSpace(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace((unsigned char)c) && c != '\f')
            out.push_back(c);
    return out;
}

// Glyph indices of `text` in the font program, as a hex string for Identity encodings.
std::string glyphHex(const std::string& program, const std::string& text)
{
    fz_context* ctx = vtq::ctx();
    fz_font* font = fz_new_font_from_memory(ctx, nullptr, (const unsigned char*)program.data(), (int)program.size(), 0, 0);
    std::string hex = "<";
    for (char c : text) {
        char buf[8];
        // Four hex digits make one two-byte code, the size Identity encodings read, so glyph 43
        // becomes 002B. The buffer has room for the four digits and the terminator.
        std::snprintf(buf, sizeof buf, "%04X", fz_encode_character(ctx, font, (unsigned char)c));
        hex += buf;
    }
    fz_drop_font(ctx, font);
    return hex + ">";
}

// Writes the entries the way they stand in a PDF widths array: a plain number as itself, a list in
// brackets. A number 7 followed by a list holding 600 gives "7 [600]".
std::string describe(const std::vector<VTQWidthEntry>& entries)
{
    std::string s;
    for (const auto& e : entries) {
        if (!s.empty())
            s += " ";
        if (!e.isList) {
            s += std::to_string(e.value);
            continue;
        }
        s += "[";
        for (size_t i = 0; i < e.widths.size(); ++i)
            s += (i ? " " : "") + std::to_string(e.widths[i]);
        s += "]";
    }
    return s;
}

}  // namespace

TEST(FontLoading, WidthsArrayForms)
{
    struct Case {
        // Pairs of glyph code and width, in ascending order of code.
        std::vector<std::pair<int, int>> widths;
        const char* expected;
    };
    // A run of equal widths becomes "first last width", so codes 1 to 3 at 500 give "1 3 500".
    // Neighbouring codes with differing widths share one list after the first code, even when part
    // of them is equal, as in "1 [500 600 600]". A gap in the codes ends the entry, so 1 and 5 get
    // a list each, and no widths give no entries.
    const Case cases[] = {
        {{{1, 500}, {2, 500}, {3, 500}, {7, 600}}, "1 3 500 7 [600]"},
        {{{1, 500}, {2, 600}, {3, 600}}, "1 [500 600 600]"},
        {{{1, 500}, {5, 600}}, "1 [500] 5 [600]"},
        {{{4, 300}}, "4 [300]"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(VTQBuildWidths(c.widths)), c.expected);
}

// Looks at the font in three stages: the dictionaries in memory, the ToUnicode map, then the saved
// file as pdffonts and pdftotext see it. The last argument of the load call, 1 here, selects the
// composite form; the next test passes 0 and gets a simple font.
TEST(FontLoading, VerticalCompositeFontIsEmbeddedAndItsTextExtracts)
{
    FixtureFolder folder;
    VTQPDFDocument doc;
    ASSERT_TRUE(doc.CreateNewDocument());
    std::string program = readFile(kSans);
    ASSERT_FALSE(program.empty());
    pdf_obj* font = FPDFText_LoadVerticalFont(doc.GetDocument(), (const uint8_t*)program.data(),
                                              (uint32_t)program.size(), FPDF_FONT_TRUETYPE, 1);
    ASSERT_NE(font, nullptr);
    fz_context* ctx = vtq::ctx();
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(Encoding))), "Identity-V");
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(BaseFont))), "DejaVuSans");
    pdf_obj* cid = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, cid, PDF_NAME(Subtype))), "CIDFontType2");

    // Every glyph is mapped back, those outside the character map to U+0000.
    fz_buffer* cmap = pdf_load_stream(ctx, pdf_dict_get(ctx, font, PDF_NAME(ToUnicode)));
    // The buffer carries a length and no promise of a terminator, so the string is built from
    // both, and the buffer can be dropped straight after.
    std::string text((const char*)cmap->data, cmap->len);
    fz_drop_buffer(ctx, cmap);
    // Codes the map covers: one a bfchar line, last − first + 1 a bfrange line.
    size_t mappings = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned first = 0, last = 0;
        char next = 0;
        // The trailing %c matches only when something follows the second code, which tells a range
        // from a single mapping. "<0003> <0005> <0020>" yields three fields and adds 5 - 3 + 1 =
        // 3, while "<0003> <0020>" yields two and adds 1. The longer pattern has to be tried
        // first, since the shorter one matches range lines too.
        if (std::sscanf(line.c_str(), "<%x> <%x> %c", &first, &last, &next) == 3 && last >= first)
            mappings += last - first + 1;
        else if (std::sscanf(line.c_str(), "<%x> <%x>", &first, &last) == 2)
            ++mappings;
    }
    EXPECT_GT(mappings, 5000u);
    EXPECT_NE(text.find("<0000> <0000>"), std::string::npos);

    auto out = folder.file("vertical.pdf");
    // Vertical writing advances down the page, so the text starts at y 280 of 300 to leave room
    // for all five glyphs.
    savePageWithFont(doc, font, "BT /F1 20 Tf 150 280 Td " + glyphHex(program, "Hello") + " Tj ET", out);
    pdf_drop_obj(ctx, font);
    ToolResult fonts = runTool({"pdffonts", out.string()});
    EXPECT_NE(fonts.output.find("CID TrueType"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("Identity-V"), std::string::npos) << fonts.output;
    // These are neighbouring columns of the pdffonts table, and the second space after "no" is
    // column padding, so the match depends on that layout.
    EXPECT_NE(fonts.output.find("yes no  yes"), std::string::npos) << fonts.output;  // embedded, whole, ToUnicode
    ToolResult extracted = runTool({"pdftotext", out.string(), "-"});
    EXPECT_EQ(withoutSpace(extracted.output), "Hello") << extracted.output;
}

// Four ways of getting a font must all end in an embedded TrueType font with WinAnsi encoding. Two
// start from the bytes of a font program, the other two from a dictionary that holds only a font
// name.
TEST(FontLoading, SimpleTrueTypeFontsAreEmbeddedAndTheirTextExtracts)
{
    std::string program = readFile(kSans);
    struct Case {
        const char* name;
        std::function<pdf_obj*(pdf_document*)> load;
    };
    const Case cases[] = {
        {"vertical with cid 0", [&](pdf_document* d) {
             return FPDFText_LoadVerticalFont(d, (const uint8_t*)program.data(), (uint32_t)program.size(), FPDF_FONT_TRUETYPE, 0);
         }},
        {"TrueType", [&](pdf_document* d) { return FPDFText_LoadFont(d, (const uint8_t*)program.data(), (uint32_t)program.size()); }},
        {"standard font", [&](pdf_document* d) {
             // Despite the variable's name, the font asked for is Times-Roman, and the face has to
             // be found from that name alone.
             pdf_obj* helvetica = pdf_new_dict(vtq::ctx(), d, 2);
             pdf_dict_put_name(vtq::ctx(), helvetica, PDF_NAME(BaseFont), "Times-Roman");
             pdf_obj* font = GetEmbeddedFont(d, helvetica);
             pdf_drop_obj(vtq::ctx(), helvetica);
             return font;
         }},
        {"unknown name", [&](pdf_document* d) {
             // A name that matches no stock font must still give a usable embedded font, not null.
             pdf_obj* other = pdf_new_dict(vtq::ctx(), d, 2);
             pdf_dict_put_name(vtq::ctx(), other, PDF_NAME(BaseFont), "NoSuchFont");
             pdf_obj* font = GetEmbeddedFont(d, other);
             pdf_drop_obj(vtq::ctx(), other);
             return font;
         }},
    };
    for (const Case& c : cases) {
        FixtureFolder folder;
        // Each case gets its own document, so pdffonts lists just the font under test.
        VTQPDFDocument doc;
        ASSERT_TRUE(doc.CreateNewDocument());
        pdf_obj* font = c.load(doc.GetDocument());
        ASSERT_NE(font, nullptr) << c.name;
        auto out = folder.file("simple.pdf");
        // Byte E9 is the WinAnsi code for é and takes a single byte in the content stream. The
        // extraction below asks for UTF-8, where the same letter is the two bytes C3 A9.
        savePageWithFont(doc, font, "BT /F1 20 Tf 20 150 Td (Caf\xe9 text) Tj ET", out);
        pdf_drop_obj(vtq::ctx(), font);
        ToolResult fonts = runTool({"pdffonts", out.string()});
        EXPECT_NE(fonts.output.find("TrueType"), std::string::npos) << c.name << fonts.output;
        EXPECT_NE(fonts.output.find("WinAnsi"), std::string::npos) << c.name << fonts.output;
        EXPECT_NE(fonts.output.find(" yes "), std::string::npos) << c.name << fonts.output;
        ToolResult extracted = runTool({"pdftotext", "-enc", "UTF-8", out.string(), "-"});
        EXPECT_NE(extracted.output.find("Caf\xc3\xa9 text"), std::string::npos) << c.name << extracted.output;
    }
}

TEST(FontLoading, RefusedInputLeavesTheDocumentUnchanged)
{
    VTQPDFDocument doc;
    ASSERT_TRUE(doc.CreateNewDocument());
    fz_context* ctx = vtq::ctx();
    // The length of the cross-reference table grows with each object added, so an equal length at
    // the end shows that the refused calls left no partial font behind.
    int before = pdf_xref_len(ctx, doc.GetDocument());
    std::string program = readFile(kSans);
    const uint8_t* data = (const uint8_t*)program.data();
    EXPECT_EQ(FPDFText_LoadVerticalFont(doc.GetDocument(), data, (uint32_t)program.size(), 3, 1), nullptr);
    EXPECT_EQ(FPDFText_LoadVerticalFont(doc.GetDocument(), nullptr, 100, FPDF_FONT_TRUETYPE, 1), nullptr);
    EXPECT_EQ(FPDFText_LoadVerticalFont(doc.GetDocument(), data, 0, FPDF_FONT_TRUETYPE, 1), nullptr);
    EXPECT_EQ(FPDFText_LoadVerticalFont(nullptr, data, (uint32_t)program.size(), FPDF_FONT_TRUETYPE, 1), nullptr);
    EXPECT_EQ(FPDFText_LoadFont(doc.GetDocument(), data, 0), nullptr);
    const char junk[] = "not a font program";
    // The data is neither null nor empty, 19 bytes with the terminator, so it has to be turned
    // down for its content and not for its size.
    EXPECT_EQ(FPDFText_LoadFont(doc.GetDocument(), (const uint8_t*)junk, sizeof junk), nullptr);
    EXPECT_EQ(pdf_xref_len(ctx, doc.GetDocument()), before);

    EXPECT_FALSE(GetStockFontFace("Courier").path.empty());
    // The lookup itself reports an unknown name with an empty path, although GetEmbeddedFont still
    // returns a font for the same name.
    EXPECT_TRUE(GetStockFontFace("NoSuchFont").path.empty());
}
