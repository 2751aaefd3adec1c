/*
 * Checks the ToUnicode map that LoadUnicodes writes from pairs of character code and Unicode
 * value. The first test compares the map's text for an empty table and for codes on either side of
 * a byte boundary. The second puts a map into a small PDF and compares what pdftotext and mutool
 * extract from it with the expected words.
 */
#include "core/fonts/VTQToUnicodeCMap.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace orlo::test;

namespace {

std::string withoutSpace(std::string text)
{
    // The readers may lay out spaces and line ends differently, so only the other characters are
    // compared. Taking the byte as unsigned matters because std::isspace is undefined for negative
    // values, which UTF-8 bytes can be as plain char.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

}  // namespace

TEST(ToUnicodeCMap, EmptyTableAndRunsAcrossAByteBoundary)
{
    // Both sections are still written for an empty table, each with a count of 0.
    const std::string empty = LoadUnicodes({});
    EXPECT_NE(empty.find("0 beginbfchar\nendbfchar\n0 beginbfrange\nendbfrange\nendcmap"), std::string::npos) << empty;

    // 01FF and 0200 follow each other in code and value but differ in the high byte, so they stay
    // singles; 02FE and 02FF share it and form a range. 0300 is cut off from them in the same way.
    const std::string split = LoadUnicodes({{0x1FF, 0x41}, {0x200, 0x42}, {0x2FE, 0x50}, {0x2FF, 0x51}, {0x300, 0x52}});
    EXPECT_NE(split.find("3 beginbfchar\n<01FF> <0041>\n<0200> <0042>\n<0300> <0052>\nendbfchar\n"
                         "1 beginbfrange\n<02FE> <02FF> <0050>\nendbfrange\n"),
              std::string::npos)
        << split;
}

// A composite font whose only way to text is the map: both readers must give back the words.
TEST(ToUnicodeCMap, ReadersTakeTheTextFromTheMap)
{
    const std::string cmap = LoadUnicodes({
        {0x41, 'a'}, {0x42, 'b'}, {0x43, 'c'},  // a rising range
        {0x44, 'Z'}, {0x45, 'q'},               // a list range
        {0x1FF, '!'}, {0x200, '?'},             // singles on both sides of a byte boundary
        {0x300, 0x1F600},                       // a surrogate pair
    });
    // Codes 41 to 45 are consecutive, but the values stop rising after c, so the run splits: the
    // first range needs only its start value, the second lists each one.
    EXPECT_NE(cmap.find("<0041> <0043> <0061>"), std::string::npos);
    EXPECT_NE(cmap.find("<0044> <0045> [<005A> <0071>]"), std::string::npos);
    // 1F600 less 10000 is F600; its upper ten bits, 3D, give D83D and its lower ten, 200, give
    // DE00.
    EXPECT_NE(cmap.find("<0300> <D83DDE00>"), std::string::npos);

    // Identity-H reads two bytes per code, so these are the eight mapped codes in table order.
    const std::string content = "BT /F1 12 Tf 10 50 Td <0041004200430044004501FF02000300> Tj ET";
    FixtureFolder folder;
    folder.writeFile("map.pdf", pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
        "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDToGIDMap /Identity /DW 600 "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R >>",
        "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream",
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>",
    }));
    EXPECT_TRUE(qpdfCheck(folder.file("map.pdf")));
    // The last four bytes are U+1F600 in UTF-8, so the surrogate pair must come back as one
    // character.
    const std::string expected = "abcZq!?\xF0\x9F\x98\x80";
    const ToolResult poppler = runTool({"pdftotext", "-q", folder.file("map.pdf").string(), "-"});
    ASSERT_EQ(poppler.exitCode, 0) << poppler.output;
    EXPECT_EQ(withoutSpace(poppler.output), expected);
    const ToolResult mupdf =
        runTool({"mutool", "draw", "-q", "-F", "txt", "-o", folder.file("map.txt").string(), folder.file("map.pdf").string()});
    ASSERT_EQ(mupdf.exitCode, 0) << mupdf.output;
    EXPECT_EQ(withoutSpace(folder.readFile("map.txt")), expected);
}
