/*
 * Checks Code 39 barcodes at three levels: the pattern table, the drawing operators of the
 * appearance, and the printed bars as an outside reader sees them. Each drawing test builds text
 * fields in a fixture, runs UpdateCode39AP on them by index, and then looks at the resulting
 * content stream or saved page. The exact numbers all follow from the narrow bar width, so a
 * change to that width moves nearly every expected coordinate.
 */
#include "AppearanceFixture.h"
#include "TextAppearanceSupport.h"

#include "core/appearance/VTQCode39.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace orlo::test;

namespace {

// The value is pasted in as raw dictionary text, so callers pass the key too, as in "/V (AB)". An
// empty string leaves the field without any /V.
std::string field(const std::string& rect, const std::string& value)
{
    return "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [" + rect + "] " + value + " /DA (/Helvetica 10 Tf 0 g) >>";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// The published symbology, element by element: b and w narrow bar and space, B and W wide ones.
TEST(Code39, PatternsFollowTheSymbology)
{
    const char* published[44] = {
        "bwbWBwBwb", "BwbWbwbwB", "bwBWbwbwB", "BwBWbwbwb", "bwbWBwbwB", "BwbWBwbwb", "bwBWBwbwb", "bwbWbwBwB",
        "BwbWbwBwb", "bwBWbwBwb", "BwbwbWbwB", "bwBwbWbwB", "BwBwbWbwb", "bwbwBWbwB", "BwbwBWbwb", "bwBwBWbwb",
        "bwbwbWBwB", "BwbwbWBwb", "bwBwbWBwb", "bwbwBWBwb", "BwbwbwbWB", "bwBwbwbWB", "BwBwbwbWb", "bwbwBwbWB",
        "BwbwBwbWb", "bwBwBwbWb", "bwbwbwBWB", "BwbwbwBWb", "bwBwbwBWb", "bwbwBwBWb", "BWbwbwbwB", "bWBwbwbwB",
        "BWBwbwbwb", "bWbwBwbwB", "BWbwBwbwb", "bWBwBwbwb", "bWbwbwBwB", "BWbwbwBwb", "bWBwbwBwb", "bWbwBwBwb",
        "bWbWbWbwb", "bWbWbwbWb", "bWbwbWbWb", "bwbWbWbWb",
    };
    ASSERT_EQ(std::strlen(ALPHABET), 44u);
    for (int i = 0; i < 44; ++i) {
        int bits = 0, wide = 0;
        for (int e = 0; e < 9; ++e) {
            const bool isWide = published[i][e] == 'B' || published[i][e] == 'W';
            // The first element ends up as the highest of nine bits. For '*', bWbwBwBwb becomes
            // 010010100, which is 0x094.
            bits = bits << 1 | isWide;
            wide += isWide;
        }
        EXPECT_EQ(wide, 3) << ALPHABET[i];
        EXPECT_EQ(getEncoding(ALPHABET[i]), bits) << "'" << ALPHABET[i] << "'";
    }
    EXPECT_EQ(getEncoding('*'), 0x094);
    EXPECT_EQ(getEncoding('a'), -1);
    // The terminator needs its own check, because a strchr over the alphabet would find it and
    // report a match.
    EXPECT_EQ(getEncoding('\0'), -1);
    // A character takes 16 narrow units: six narrow elements, three wide ones of three units and a
    // gap. Three characters with start and stop make 80 units, and 200 / 80 + 0.03 = 2.53.
    EXPECT_FLOAT_EQ(calcNarrowWidth(200, 3), 2.53f);
}

TEST(Code39, BarsOfAValue)
{
    AppearanceFixture f({
        field("0 0 200 50", "/V (AB)"),
        field("10 20 210 70", "/V (AB)"),
        field("0 100 96 150", ""),
        field("0 200 200 250", "/V (ab)"),
        field("0 0 100 300", "/V (AB)"),
    });
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(f.engine(i).UpdateCode39AP(0), 1) << i;
    ASSERT_EQ(f.engine(4).UpdateCode39AP(1), 1);
    const std::vector<std::string> lines = linesOf(f.content(0));
    ASSERT_GT(lines.size(), 27u);
    EXPECT_EQ(lines[3], "1.265 w ");
    // Start takes 16 * 2.53 = 40.48, so the sixth bar is the first of 'A'. Bars of the value begin
    // at 30.36, which is 12 * 2.53, leaving room below them for the text, while start and stop
    // reach down to 0.
    const std::vector<std::string> first(lines.begin() + 5, lines.begin() + 12);
    EXPECT_EQ(first, (std::vector<std::string>{"0 0 2.53 75.9 re", "10.12 0 2.53 75.9 re", "15.18 0 7.59 75.9 re",
                                               "25.3 0 7.59 75.9 re", "35.42 0 2.53 75.9 re", "40.48 30.36 7.59 45 re",
                                               "50.6 30.36 2.53 45 re"}));
    EXPECT_EQ(lines[24], "156.86 0 2.53 75.9 re");
    EXPECT_EQ(lines[25], "B");
    EXPECT_TRUE(contains(f.content(0), " 37 Tf\n")) << f.content(0);
    fz_rect band;
    // The band returned through the second argument is the space under the value's bars, from the
    // end of start to the beginning of stop.
    EXPECT_EQ(encodeCode39ToRects("AB", band, 75.9f, 2.53f, 7.59f, 2.53f).size(), 20u);
    EXPECT_NEAR(band.x0, 40.48, 1e-3);
    EXPECT_NEAR(band.x1, 121.44, 1e-3);
    EXPECT_NEAR(band.y1, 30.36, 1e-3);
    // Moved with the rectangle.
    EXPECT_TRUE(contains(f.content(1), "\n10 20 2.53 75.9 re\n")) << f.content(1);
    EXPECT_TRUE(contains(f.content(1), "\n50.48 50.36 7.59 45 re\n")) << f.content(1);
    // No value: start and stop only, no text.
    const std::string empty = f.content(2);
    EXPECT_EQ(empty.substr(empty.size() - 8), "B\nQ\nq\nQ\n") << empty;
    EXPECT_TRUE(contains(empty, "\n0 100 2.03 20.3 re\n")) << empty;  // n = 96 / 48 + 0.03
    // Lower case has no bars but is shown.
    EXPECT_EQ(linesOf(f.content(3))[5 + 10], "B");
    EXPECT_TRUE(contains(f.content(3), "(a b)")) << f.content(3);
    EXPECT_EQ(AppearanceFixture::number(f.annot(3), "VTQKEY_FREETEXT_STYLE"), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(4), "BBox"), (std::vector<float>{0, 0, 300, 100}));
    // The matrix sends (x, y) to (-y, x), so the 300 by 100 box stands upright and fits the 100 by
    // 300 rectangle.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(4), "Matrix"), (std::vector<float>{0, 1, -1, 0, 0, 0}));
    f.save("barcodes.pdf");
}

// Every character of the alphabet, drawn by poppler, reads back through zbarimg.
TEST(Code39, RenderedBarcodeDecodes)
{
    // Together the two values use 43 characters. The remaining one, '*', is drawn as start and
    // stop of both.
    const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", signs = "CODE-39 $/+%.";
    AppearanceFixture f({field("10 20 790 220", "/V (" + letters + ")"), field("10 300 310 360", "/V (" + signs + ")")},
                        {}, "0 0 800 400");
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateCode39AP(0), 1);
    ASSERT_EQ(f.engine(1).UpdateCode39AP(0), 1);
    const auto file = f.save("barcode-read.pdf");
    const auto png = f.folder.file("barcode");
    ASSERT_EQ(runTool({"pdftoppm", "-r", "300", "-png", "-singlefile", file.string(), png.string()}).exitCode, 0);
    // Every symbology is switched off before Code 39 is enabled, so bars cannot be accepted as
    // some other code.
    const ToolResult read = runTool({"zbarimg", "--raw", "-q", "-Sdisable", "-Scode39.enable", png.string() + ".png"});
    ASSERT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> found;
    for (const std::string& line : linesOf(read.output))
        if (line.rfind("Connection ", 0) != 0)  // zbarimg's complaints about a missing system bus
            found.push_back(line);
    // Sorting makes the result independent of the order in which zbarimg finds the codes; the
    // digits sort before "CODE".
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{letters, signs}));
}
