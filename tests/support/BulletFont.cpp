/*
 * Builds a small bullet font by running a Python script, and wraps a font's bytes in the PDF
 * objects that embed it. The two halves share their codes: the PDF's one-byte codes are the low
 * bytes of the font's private-use characters, such as 0xA7 for U+F0A7.
 */
#include "support/BulletFont.h"

namespace orlo::test {

namespace {

// Run with python3 -c, so sys.argv[1] is the output path. In disc, the curve points lie every 45
// degrees on a circle of radius 200, and the control points halfway between them at 200 /
// cos(22.5°), about 216.5, where neighbouring tangents meet; the arcs therefore join smoothly.
const char* const kScript = R"(
import sys, math
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
def square(pen):
    pen.moveTo((100, 100)); pen.lineTo((500, 100)); pen.lineTo((500, 500)); pen.lineTo((100, 500)); pen.closePath()
def diamond(pen):
    pen.moveTo((300, 100)); pen.lineTo((500, 300)); pen.lineTo((300, 500)); pen.lineTo((100, 300)); pen.closePath()
def disc(pen):
    r, c = 200.0, 300.0
    on = [(c + r * math.cos(math.pi * k / 4), c + r * math.sin(math.pi * k / 4)) for k in range(8)]
    far = r / math.cos(math.pi / 8)
    off = [(c + far * math.cos(math.pi * (k + 0.5) / 4), c + far * math.sin(math.pi * (k + 0.5) / 4)) for k in range(8)]
    pen.moveTo(on[0])
    for k in range(8):
        pen.qCurveTo(off[k], on[(k + 1) % 8])
    pen.closePath()
def letter(pen):
    pen.moveTo((0, 0)); pen.lineTo((200, 700)); pen.lineTo((400, 0)); pen.lineTo((300, 0)); pen.lineTo((200, 400)); pen.closePath()
draw = {"square": square, "diamond": diamond, "disc": disc, "letter": letter}
names = [".notdef", "space", "blank", "square", "diamond", "disc", "letter"]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap({0x20: "space", 0xF024: "blank", 0xF0A7: "square", 0xF075: "diamond", 0xF06C: "disc", 0x41: "letter"})
glyphs = {}
for name in names:
    pen = TTGlyphPen(None)
    if name in draw:
        draw[name](pen)
    glyphs[name] = pen.glyph()
fb.setupGlyf(glyphs)
fb.setupHorizontalMetrics({n: (600, 0) for n in names})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Bullets", "styleName": "Bold"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, fsSelection=0x20)
fb.font["head"].macStyle = 1
fb.setupPost()
fb.save(sys.argv[1])
)";

}  // namespace

std::filesystem::path makeBulletFont(const FixtureFolder& folder, const std::string& name)
{
    auto out = folder.file(name);
    // Debian's interpreter, which has python3-fonttools, whatever python3 comes first on the path.
    ToolResult r = runTool({"/usr/bin/python3", "-c", kScript, out.string()});
    // A failure is recorded but does not stop the function, so the returned path may name no file.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return out;
}

std::vector<std::string> bulletFontObjects(const std::string& ttf, int first)
{
    // Offsets from `first` follow the order of the returned list: with first = 10 the descriptor
    // is 11, the font file 12 and the ToUnicode map 13. Reordering the list without changing these
    // would break the links.
    auto ref = [&](int k) { return std::to_string(first + k) + " 0 R"; };
    auto stream = [](const std::string& dict, const std::string& data) {
        return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    std::string widths;
    // One width for each code from FirstChar to LastChar, 136 in all, equal to the script's
    // advance of 600.
    for (int c = 32; c <= 167; ++c)
        widths += "600 ";
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Bullets def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "5 beginbfchar <24> <F024> <41> <0041> <6C> <F06C> <75> <F075> <A7> <F0A7> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    return {
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Bullets-Bold /FirstChar 32 /LastChar 167 /Widths [" +
            widths + "] /FontDescriptor " + ref(1) + " /ToUnicode " + ref(3) + " >>",
        "<< /Type /FontDescriptor /FontName /ABCDEF+Bullets-Bold /Flags 262148 /FontBBox [0 -200 600 800] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 " + ref(2) + " >>",
        stream("/Length1 " + std::to_string(ttf.size()), ttf),
        stream("", cmap),
    };
}

}  // namespace orlo::test
