#pragma once

#include "support/PdfFromObjects.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// Three pages, the second showing "GONE", and what leads to each: an outline item, a named
// destination in the name tree and one in the Dests dictionary, links of the first page (direct,
// by GoTo, by either name), the opening action, and form fields with widgets on them (one field
// with a widget on the second page and one on the third, one with its only widget on the second).
inline std::string navigationFixture()
{
    auto content = [](const std::string& text) {
        const std::string ops = "BT /F1 12 Tf 20 50 Td (" + text + ") Tj ET";
        return "<</Length " + std::to_string(ops.size()) + ">>stream\n" + ops + "\nendstream";
    };
    auto page = [](int contents, const std::string& annots) {
        return "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]/Resources<</Font<</F1 22 0 R>>>>/Contents " +
               std::to_string(contents) + " 0 R/Annots[" + annots + "]>>";
    };
    return pdfFromObjects({
        "<</Type/Catalog/Pages 2 0 R/Outlines 9 0 R/Names<</Dests 12 0 R>>/Dests 13 0 R/OpenAction[4 0 R/Fit]"
        "/AcroForm<</Fields[14 0 R 17 0 R]>>>>",
        "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>>",
        page(6, "18 0 R 19 0 R 20 0 R 21 0 R"),
        page(7, "15 0 R 17 0 R"),
        page(8, "16 0 R"),
        content("One"),
        content("GONE"),
        content("Three"),
        "<</Type/Outlines/First 10 0 R/Last 11 0 R/Count 2>>",
        "<</Title(To two)/Parent 9 0 R/Next 11 0 R/Dest[4 0 R/Fit]>>",
        "<</Title(To three)/Parent 9 0 R/Prev 10 0 R/A<</S/GoTo/D[5 0 R/Fit]>>>>",
        "<</Names[(three)[5 0 R/Fit](two)[4 0 R/Fit]]>>",
        "<</keep[5 0 R/Fit]/old<</D[4 0 R/Fit]>>>>",
        "<</FT/Tx/T(shared)/Kids[15 0 R 16 0 R]>>",
        "<</Type/Annot/Subtype/Widget/Parent 14 0 R/P 4 0 R/Rect[10 10 90 30]>>",
        "<</Type/Annot/Subtype/Widget/Parent 14 0 R/P 5 0 R/Rect[10 10 90 30]>>",
        "<</FT/Tx/T(only)/Type/Annot/Subtype/Widget/P 4 0 R/Rect[10 40 90 60]>>",
        "<</Type/Annot/Subtype/Link/Rect[0 0 10 10]/Dest[4 0 R/Fit]>>",
        "<</Type/Annot/Subtype/Link/Rect[10 0 20 10]/A<</S/GoTo/D[5 0 R/Fit]>>>>",
        "<</Type/Annot/Subtype/Link/Rect[20 0 30 10]/Dest(two)>>",
        "<</Type/Annot/Subtype/Link/Rect[30 0 40 10]/Dest/old>>",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
    });
}

// What leads where in a file, as pikepdf reads it, one line each, the pages named by their index
// in the page tree ("gone" for a page object the tree does not hold, "none" for no target):
// "outline TITLE -> P" for each outline item, "name NAME -> P" for the name tree's and the Dests
// dictionary's destinations, "link ON -> P" for each GoTo link of page ON, "open -> P" for the
// opening action, "field NAME P,P" for each form field with the pages of its widgets. None when
// pikepdf cannot read the file.
std::vector<std::string> pdfNavigation(const std::filesystem::path& file);

// The file's outline as pikepdf reads it, one line an item in the outline's order: its title
// indented two spaces a level, then "-> P" with P as in pdfNavigation.
std::vector<std::string> pdfOutline(const std::filesystem::path& file);

}  // namespace orlo::test
