/*
 * Assembles two one-page PDFs as text for the text reading tests, one with a composite font and
 * one with a Type 3 font. Both functions list object bodies for makeRawPdf in number order, so 5 0
 * R means the fifth body, and inserting a body shifts the references to those after it. The
 * caller's content must select the font as F1 or T3.
 */
#include "TextFixtures.h"

#include <cstdio>

namespace orlo::test {

// The font is named for nothing installed, so that MuPDF draws it with its own stand-in.
std::filesystem::path makeCidPdf(const FixtureFolder& folder, const std::string& name, const std::string& encoding,
                                 const std::string& content, const std::vector<std::pair<int, int>>& toUnicode)
{
    // The code space <0000> to <FFFF> makes codes two bytes long. The entry count stands before
    // the entries and must equal their number.
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe)"
                       " /Ordering (UCS) /Supplement 0 >> def /CMapName /X def /CMapType 2 def 1 begincodespacerange"
                       " <0000> <FFFF> endcodespacerange " + std::to_string(toUnicode.size()) + " beginbfchar\n";
    for (auto [code, u] : toUnicode) {
        // The pair (1, 'A') becomes "<0001> <0041>" and a newline, 14 characters and the closing
        // zero.
        char line[32];
        std::snprintf(line, sizeof line, "<%04X> <%04X>\n", code, u);
        cmap += line;
    }
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    // /W gives the widths from CID 1 on, 600 for 1 and 700 for 2, so code 1 advances 12 points at
    // size 20.
    return makeRawPdf(folder, name, {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        streamObject("", content),
        "<< /Type /Font /Subtype /Type0 /BaseFont /FixtureCIDFont /Encoding /" + encoding +
            " /DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /FixtureCIDFont /CIDSystemInfo << /Registry (Adobe)"
        " /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R /DW 1000 /W [1 [600 700 500 550 650 600 600]] >>",
        streamObject("", cmap),
        "<< /Type /FontDescriptor /FontName /FixtureCIDFont /Flags 32 /FontBBox [-1000 -300 2000 1000] /ItalicAngle 0"
        " /Ascent 900 /Descent -250 /CapHeight 700 /StemV 80 >>",
    });
}

std::filesystem::path makeType3Pdf(const FixtureFolder& folder, const std::string& name, const std::string& content)
{
    // One width per code from 32 to 98: 500 for the blank, 64 zeros for 33 to 96, then 800 and 700
    // for a and b, 67 in total.
    std::string widths = "500";
    for (int c = 33; c < 97; ++c)
        widths += " 0";
    widths += " 800 700";
    return makeRawPdf(folder, name, {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << /T3 5 0 R >> >> >>",
        streamObject("", content),
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 800 700] /FontMatrix [0.001 0 0 0.001 0 0]"
        " /CharProcs << /a 6 0 R /b 7 0 R /space 8 0 R >> /Encoding << /Type /Encoding /Differences [32 /space 97 /a /b] >>"
        " /FirstChar 32 /LastChar 98 /Widths [" + widths + "] >>",
        streamObject("", "800 0 0 0 700 700 d1 50 0 600 700 re f"),
        streamObject("", "700 0 0 0 600 700 d1 50 0 500 600 re f"),
        streamObject("", "500 0 d0"),
    });
}

}  // namespace orlo::test
