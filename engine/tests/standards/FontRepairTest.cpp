/*
 * Checks that fonts without an embedded program are given one, with widths that match it and, at
 * the levels that call for it, a ToUnicode map. Repairs change the font dictionaries of the loaded
 * document; several tests then save a copy and have it read by outside tools: qpdf, pdffonts,
 * pdftotext, and Python scripts with pikepdf and fontTools. Repairs stay in the document, so their
 * order matters where one test runs several on the same object.
 */
#include "StandardFixtures.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "standards/VTQPDFAFont.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orlo::test;
using namespace standards_test;

namespace {

// Plain ASCII, so a character's code in WinAnsiEncoding and its Unicode value are the same number,
// and one list of codes serves all three fonts.
const std::string kText = "Hello World";

// Page fonts: F1 a Type 1 Helvetica, F2 a TrueType DejaVu Sans and F3 a composite DejaVu Sans
// on Identity-H with a ToUnicode map; none embedded.
std::vector<std::string> unembeddedFonts()
{
    std::map<uint32_t, uint32_t> unicodes;
    std::string hex;
    for (char c : kText) {
        unicodes[uint32_t(c)] = uint32_t(c);
        char buf[8];
        // Identity-H reads two bytes per code, so 'H', which is 72, has to be written as the four
        // digits 0048.
        std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
        hex += buf;
    }
    const std::string content = "BT /F1 12 Tf 10 80 Td (" + kText + ") Tj ET BT /F2 12 Tf 10 50 Td (" + kText +
        ") Tj ET BT /F3 12 Tf 10 20 Td <" + hex + "> Tj ET";
    // A string's place in the list is its object number, so inserting one would break the
    // references to those after it. The descriptors hold zero metrics, and /CharSet and /CIDSet
    // are there so that the first test can check that they are removed.
    return {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 8 0 R >> >> >>",
        streamObject("", content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",  // 5
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding "
        "/FontDescriptor 7 0 R >>",  // 6
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 0 0] /ItalicAngle 0 /Ascent 0 "
        "/Descent 0 /CapHeight 0 /StemV 0 /CharSet (/H/e/l/o) >>",  // 7
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [9 0 R] "
        "/ToUnicode 11 0 R >>",  // 8
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /FontDescriptor 10 0 R "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>",  // 9
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 0 0] /ItalicAngle 0 /Ascent 0 "
        "/Descent 0 /CapHeight 0 /StemV 0 /CIDSet 12 0 R >>",  // 10
        streamObject("", LoadUnicodes(unicodes)),  // 11
        streamObject("", "\xFF"),  // 12
    };
}

std::vector<uint32_t> codesOf(const std::string& text)
{
    // One code per char, for ASCII input only: where char is signed, a byte above 0x7F would
    // become a huge number.
    return std::vector<uint32_t>(text.begin(), text.end());
}

std::string words(const std::filesystem::path& file)
{
    // The final "-" sends the text to standard output. Rejoining it word by word drops line breaks
    // and spacing, so a layout shifted by new widths still compares equal while the words are the
    // same.
    const ToolResult r = runTool({"pdftotext", "-q", file.string(), "-"});
    std::istringstream in(r.output);
    std::string word, out;
    while (in >> word)
        out += word + " ";
    return out;
}

}  // namespace

TEST(FontRepair, EveryFontEndsEmbeddedWithWidthsFromItsProgramAndTheSameText)
{
    LoadedPdf loaded(unembeddedFonts());
    const std::string before = words(loaded.folder.file("in.pdf"));
    // An empty text here would let the comparison at the end pass with nothing read on either
    // side.
    ASSERT_FALSE(before.empty());
    for (int num : {5, 6, 8}) {
        SCOPED_TRACE(num);
        pdf_obj* font = loaded.object(num);
        EXPECT_TRUE(VTQPDFAFont(loaded.document.GetDocument(), font).SetPDFA2Font(codesOf(kText), PDFATypeA2a));
        pdf_drop_obj(loaded.ctx, font);
    }
    const auto out = loaded.folder.file("out.pdf");
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));

    const ToolResult fonts = runTool({"pdffonts", out.string()});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
    std::istringstream lines(fonts.output);
    std::string line;
    int listed = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0)
            continue;
        ++listed;
        EXPECT_NE(line.find(" yes "), std::string::npos) << "embedded: " << line;
    }
    // With no fonts listed the loop above would check nothing, so the count is pinned as well.
    EXPECT_EQ(listed, 3) << fonts.output;
    EXPECT_EQ(words(out), before);

    // The widths are those of the embedded programs, read by fontTools; the simple fonts are
    // TrueType fonts over /FontFile2, and the composite one has its CID tables.
    const ToolResult check = runTool({"/usr/bin/python3", "-c", R"(
import io, sys, pikepdf
from fontTools.ttLib import TTFont
pdf = pikepdf.open(sys.argv[1])
fonts = pdf.pages[0].Resources.Font
for key in ('/F1', '/F2'):
    f = fonts[key]
    assert f.Subtype == '/TrueType', (key, f.Subtype)
    d = f.FontDescriptor
    assert '/FontFile2' in d and '/FontFile' not in d and '/CharSet' not in d, key
    tt = TTFont(io.BytesIO(d.FontFile2.read_bytes()))
    cmap, hmtx, upem = tt.getBestCmap(), tt['hmtx'], tt['head'].unitsPerEm
    first = int(f.FirstChar)
    for ch in 'HeloWrd':
        want = round(hmtx[cmap[ord(ch)]][0] * 1000 / upem)
        got = int(f.Widths[ord(ch) - first])
        assert abs(got - want) <= 1, (key, ch, got, want)
    assert '/ToUnicode' in f, key
t0 = fonts['/F3']
cid = t0.DescendantFonts[0]
assert cid.Subtype == '/CIDFontType2' and '/CIDToGIDMap' in cid and len(cid.W) > 0, cid
assert '/CIDSet' not in cid.FontDescriptor and '/FontFile2' in cid.FontDescriptor
print('ok')
)",
                                      out.string()});
    // The script prints ok only after its last assertion, so a failed one shows as different
    // output. It scales advances to 1000 units per em: 1024 in a 2048-unit em gives 500. A
    // difference of 1 is let through for rounding.
    EXPECT_EQ(check.output, "ok\n") << check.output;
}

TEST(FontRepair, NamesAndEncodingLevels)
{
    // True is expected only for the name that is well-formed UTF-8 outside ASCII. Bytes that do
    // not form UTF-8 and a three-byte character cut off after two bytes are false, like plain
    // ASCII and the empty name.
    const std::pair<std::string, bool> names[] = {
        {"Helvetica", false}, {"", false}, {"\xE5\xAE\x8B\xE4\xBD\x93", true}, {"\xCB\xCE\xCC\xE5", false},
        {"\xE5\xAE", false},
    };
    for (const auto& [name, converted] : names)
        EXPECT_EQ(VTQIsConvertedFontName(name), converted) << name;

    LoadedPdf loaded({kCatalog, kPages,
                      "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /StandardEncoding >>",
                      "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /UniGB-UTF16-H >>"});
    // Of the four fonts only object 4, a Type 1 font with WinAnsiEncoding, reports true; the
    // TrueType, StandardEncoding and Type 0 ones do not.
    const std::pair<int, bool> disable[] = {{3, false}, {4, true}, {5, false}, {6, false}};
    for (const auto& [num, wanted] : disable) {
        pdf_obj* font = loaded.object(num);
        EXPECT_EQ(VTQPDFAFont(loaded.document.GetDocument(), font).SetFontDisable(), wanted) << num;
        pdf_drop_obj(loaded.ctx, font);
    }
    // At PDF/A-2u a WinAnsi TrueType font gets no map; at 2a it does.
    for (PDFAType level : {PDFATypeA2u, PDFATypeA2a}) {
        // Both rounds work on the same dictionary, so 2u has to come first: a map added at 2a
        // would still be there and fail the check that 2u adds none.
        pdf_obj* font = loaded.object(3);
        VTQPDFAFont(loaded.document.GetDocument(), font).SetPDFA2Font(codesOf("Ab"), level);
        EXPECT_EQ(pdf_dict_get(loaded.ctx, font, PDF_NAME(ToUnicode)) != nullptr, level == PDFATypeA2a);
        pdf_drop_obj(loaded.ctx, font);
    }
}

TEST(FontRepair, StandardFontBecomesAnEmbeddedCompositeFontInTheSameObject)
{
    LoadedPdf loaded(unembeddedFonts());
    pdf_obj* font = loaded.object(5);
    // Object 5 starts as a Type 1 font without a descriptor and is rewritten in place, so the
    // page's /F1 reference needs no change.
    ASSERT_TRUE(VTQPDFAFont::SetStandardFont(loaded.document.GetDocument(), font));
    EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)));
    EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, font, PDF_NAME(Encoding)), PDF_NAME(Identity_H)));
    pdf_obj* cid = pdf_array_get(loaded.ctx, pdf_dict_get(loaded.ctx, font, PDF_NAME(DescendantFonts)), 0);
    EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, cid, PDF_NAME(CIDToGIDMap)), PDF_NAME(Identity)));
    EXPECT_TRUE(pdf_is_stream(loaded.ctx, pdf_dict_getp(loaded.ctx, cid, "FontDescriptor/FontFile2")));
    EXPECT_TRUE(pdf_is_stream(loaded.ctx, pdf_dict_get(loaded.ctx, font, PDF_NAME(ToUnicode))));
    pdf_drop_obj(loaded.ctx, font);
    const auto out = loaded.folder.file("out.pdf");
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(FontRepair, PDFA1AndPDFA3EntriesRunTheirShareOfTheFixes)
{
    LoadedPdf loaded(unembeddedFonts());
    pdf_document* doc = loaded.document.GetDocument();
    // Looks only in the font's own descriptor. A Type 0 font has its descriptor on the descendant,
    // so for object 8 the check for a missing /W below is what shows that the font was left alone.
    auto embeddedProgram = [&](pdf_obj* font) {
        return pdf_dict_get(loaded.ctx, pdf_dict_get(loaded.ctx, font, PDF_NAME(FontDescriptor)),
                            PDF_NAME(FontFile2)) != nullptr;
    };

    // PDF/A-1: the simple fonts get their programs but no ToUnicode; the composite font is left alone.
    for (int num : {5, 6, 8}) {
        SCOPED_TRACE(num);
        pdf_obj* font = loaded.object(num);
        const bool simple = num != 8;
        VTQPDFAFont(doc, font).SetPDFA1Font();
        EXPECT_EQ(embeddedProgram(font), simple);
        if (simple)
            EXPECT_EQ(pdf_dict_get(loaded.ctx, font, PDF_NAME(ToUnicode)), nullptr);
        else
            EXPECT_EQ(pdf_dict_get(loaded.ctx, pdf_array_get(loaded.ctx, pdf_dict_get(loaded.ctx, font,
                                                                                      PDF_NAME(DescendantFonts)), 0),
                                   PDF_NAME(W)),
                      nullptr);
        pdf_drop_obj(loaded.ctx, font);
    }

    // PDF/A-3 names the font dictionary's object, then runs the composite fix as PDF/A-2b does.
    pdf_obj* composite = loaded.object(8);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(VTQPDFAFont(doc, composite).SetPDFA3Font(codesOf(kText)));
    std::fflush(stdout);
    // rfind with position 0 is a starts-with test, so further output after the object number is
    // allowed.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("num : 8\n", 0), 0u);
    pdf_obj* descendant = pdf_array_get(loaded.ctx, pdf_dict_get(loaded.ctx, composite, PDF_NAME(DescendantFonts)), 0);
    EXPECT_NE(pdf_dict_get(loaded.ctx, descendant, PDF_NAME(W)), nullptr);
    EXPECT_NE(pdf_dict_get(loaded.ctx, descendant, PDF_NAME(CIDToGIDMap)), nullptr);
    pdf_drop_obj(loaded.ctx, composite);

    const auto out = loaded.folder.file("out.pdf");
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));

    // Without a font both only say so.
    for (bool pdfa3 : {false, true}) {
        // Both entries have to accept a null font and print the same line; the exact comparison
        // rules out further output. SetPDFA3Font must also return false.
        testing::internal::CaptureStdout();
        VTQPDFAFont missing(doc, nullptr);
        if (pdfa3)
            EXPECT_FALSE(missing.SetPDFA3Font({}));
        else
            missing.SetPDFA1Font();
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "空字体\n") << pdfa3;
    }
}

TEST(FontRepair, EmbeddedReplacementsAreSharedPerFontAndWidthsCoverEveryCode)
{
    LoadedPdf loaded({kCatalog, kPages,
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>",
                      "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>"});
    pdf_document* doc = loaded.document.GetDocument();

    // One replacement per font dictionary, however often the font is met.
    std::vector<ToPDFA1::FontRange> list;
    // Fetches the font anew on each call. VTQAdoptObj takes over the reference from object(), so
    // nothing is dropped here.
    auto record = [&](int num) {
        ToPDFA1::FontRange r;
        r.font = VTQAdoptObj(loaded.object(num));
        r.objNum = num;
        return r;
    };
    pdf_obj* helvetica = GetEmbeddedFont(doc, record(3), list);
    ASSERT_NE(helvetica, nullptr);
    // A second record with the same object number must find the entry made by the first and return
    // the same pointer, not embed Helvetica again. With Times added, the list has two entries
    // after three calls.
    EXPECT_EQ(GetEmbeddedFont(doc, record(3), list), helvetica);
    pdf_obj* times = GetEmbeddedFont(doc, record(4), list);
    ASSERT_NE(times, nullptr);
    EXPECT_NE(times, helvetica);
    EXPECT_EQ(list.size(), 2u);

    pdf_obj* arial = loaded.object(5);
    // Arial is changed in its own dictionary, so the script looks it up as object 5, while the
    // other two are found by the numbers of their replacements. The script opens the saved copy,
    // so these numbers have to survive the full save.
    SetEmbededFile(doc, arial);
    const std::string objects = std::to_string(pdf_to_num(loaded.ctx, helvetica)) + "," +
        std::to_string(pdf_to_num(loaded.ctx, times)) + ",5";
    // The run puts its replacements where the pages find them; a font nothing uses is not written.
    pdf_obj* pages = loaded.object(2);
    pdf_obj* fonts = pdf_dict_put_dict(loaded.ctx, pdf_dict_put_dict(loaded.ctx, pages, PDF_NAME(Resources), 1),
                                       PDF_NAME(Font), 3);
    // pdf_dict_puts takes references of its own, so arial and pages, which came from object(), can
    // be dropped right after.
    pdf_dict_puts(loaded.ctx, fonts, "H", helvetica);
    pdf_dict_puts(loaded.ctx, fonts, "T", times);
    pdf_dict_puts(loaded.ctx, fonts, "A", arial);
    pdf_drop_obj(loaded.ctx, arial);
    pdf_drop_obj(loaded.ctx, pages);

    const auto out = loaded.folder.file("out.pdf");
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    // Every code from FirstChar to LastChar has the width fontTools reads from the program,
    // accented letters past the codes without glyphs included.
    const ToolResult check = runTool({"/usr/bin/python3", "-c", R"(
import io, sys, pikepdf
from fontTools.ttLib import TTFont
pdf = pikepdf.open(sys.argv[1])
for num in sys.argv[2].split(','):
    f = pdf.get_object((int(num), 0))
    assert f.Subtype == '/TrueType', (num, f.Subtype)
    tt = TTFont(io.BytesIO(f.FontDescriptor.FontFile2.read_bytes()))
    cmap, hmtx, upem = tt.getBestCmap(), tt['hmtx'], tt['head'].unitsPerEm
    first, last = int(f.FirstChar), int(f.LastChar)
    assert len(f.Widths) == last - first + 1 and last == 255, (num, first, last, len(f.Widths))
    for ch in 'Hd\u00e9\u00ff':
        want = round(hmtx[cmap[ord(ch)]][0] * 1000 / upem)
        got = int(f.Widths[ord(ch) - first])
        assert abs(got - want) <= 1, (num, ch, got, want)
print('ok')
)",
                                      out.string(), objects});
    // The script also wants one width per code: with FirstChar 32 and LastChar 255 that is 224
    // entries, where é sits at 233 - 32 = 201 and ÿ at 223. A code left out of the array would
    // shift the later letters onto wrong widths.
    EXPECT_EQ(check.output, "ok\n") << check.output;
}

// The widths a font gives are its own: one within the unit the standards allow of the program's
// stays as it is, a real kept real; one the program contradicts takes the program's.
TEST(FontRepair, GivenWidthsThatAgreeWithTheProgramAreKept)
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string program((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A font file that is not installed reads as an empty string, so the test stops here.
    ASSERT_FALSE(program.empty());
    // Codes 72 and 73 are 'H' and 'I'. Their zero widths cannot agree with the program, so the
    // first update has to replace both.
    LoadedPdf loaded({kCatalog, kPages,
                      "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 72 /LastChar 73 "
                      "/Widths [0 0] /Encoding /WinAnsiEncoding /FontDescriptor 4 0 R >>",
                      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 1000 1000] "
                      "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 5 0 R >>",
                      streamObject("", program)});
    pdf_obj* font = loaded.object(3);
    // /Widths is indexed from FirstChar, so 'H' is entry 72 - 72 = 0 and 'I' entry 1. The array is
    // looked up on each call, so a replaced one is followed too.
    auto widthOf = [&](int code) {
        return pdf_array_get(loaded.ctx, pdf_dict_get(loaded.ctx, font, PDF_NAME(Widths)),
                             code - pdf_dict_get_int(loaded.ctx, font, PDF_NAME(FirstChar)));
    };
    UpdateEmbeddedWidth(font);  // both contradicted: the program's widths
    const int h = pdf_to_int(loaded.ctx, widthOf('H')), i = pdf_to_int(loaded.ctx, widthOf('I'));
    ASSERT_GT(h, 100);
    ASSERT_GT(i, 100);

    // Fetched after the first update, which may have put a new array in the dictionary.
    pdf_obj* widths = pdf_dict_get(loaded.ctx, font, PDF_NAME(Widths));
    const int first = pdf_dict_get_int(loaded.ctx, font, PDF_NAME(FirstChar));
    // Say the program's widths are 752 and 295: 752.4 is within one unit and must survive, while
    // 335 is 40 off and must go back to 295. pdf_array_put_drop hands the new number over to the
    // array.
    pdf_array_put_drop(loaded.ctx, widths, 'H' - first, pdf_new_real(loaded.ctx, float(h) + 0.4f));
    pdf_array_put_drop(loaded.ctx, widths, 'I' - first, pdf_new_int(loaded.ctx, i + 40));
    UpdateEmbeddedWidth(font);
    EXPECT_TRUE(pdf_is_real(loaded.ctx, widthOf('H')));
    EXPECT_FLOAT_EQ(pdf_to_real(loaded.ctx, widthOf('H')), float(h) + 0.4f);
    EXPECT_EQ(pdf_to_int(loaded.ctx, widthOf('I')), i);
    pdf_drop_obj(loaded.ctx, font);
}
