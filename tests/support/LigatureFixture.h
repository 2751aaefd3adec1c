#pragma once

// A page typeset with ligature glyphs, as TeX's fonts draw them: the glyphs fi, fl, ffi and ff
// of Helvetica under the codes 1 to 4, which the font's ToUnicode map gives the compatibility
// characters U+FB01, U+FB02, U+FB03 and U+FB00. Its text reads, a line each:
//   "The ﬁles are here" / "an inﬂexible rule" / "the oﬃce of Kotthoﬀ"
// so that "files", "inflexible", "office" and "Kotthoff" each appear once, always over a ligature.
// With `toLetters` the ToUnicode map gives each ligature glyph its letters instead ("fi" for fi),
// as pdfTeX writes it.

#include "support/PdfFromObjects.h"

#include <string>

namespace orlo::test {

inline const char* const kLigatureWords[] = {"files", "inflexible", "office", "Kotthoff"};

inline std::string ligaturePdf(bool toLetters = false)
{
    const std::string content = "BT /F1 14 Tf 72 700 Td (The \\001les are here) Tj 0 -24 Td (an in\\002exible rule) Tj"
                                " 0 -24 Td (the o\\003ce of Kottho\\004) Tj ET";
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe)"
        " /Ordering (UCS) /Supplement 0 >> def /CMapName /Ligatures def /CMapType 2 def 1 begincodespacerange"
        " <00> <FF> endcodespacerange 4 beginbfchar " +
        std::string(toLetters ? "<01> <00660069> <02> <0066006C> <03> <006600660069> <04> <00660066>"
                              : "<01> <FB01> <02> <FB02> <03> <FB03> <04> <FB00>") +
        " endbfchar 1 beginbfrange <20> <7E> <0020> endbfrange endcmap CMapName currentdict /CMap defineresource pop end end";
    auto stream = [](const std::string& bytes) {
        return "<< /Length " + std::to_string(bytes.size()) + " >>\nstream\n" + bytes + "\nendstream";
    };
    return pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        stream(content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /BaseEncoding"
        " /WinAnsiEncoding /Differences [1 /fi /fl /ffi /ff] >> /ToUnicode 6 0 R >>",
        stream(cmap),
    });
}

}  // namespace orlo::test
