/*
 * Compares small generated PDFs with VTQPDFCompareDrawings and checks the overlay document it
 * produces. A test builds a Pair from page descriptions, sets options on the compare object, runs
 * VTQCompareContent, and only then saves docGenerate and opens the file again. Results are judged
 * either by the colour of single rendered pixels or by the page objects parsed from the saved
 * file. The last test covers documents that can't be compared.
 */
#include "../marks/MarkFixture.h"
#include "ComparePair.h"

#include "core/compare/VTQPDFCompareDrawings.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/pdf.h>

#include <cstdlib>

using namespace orlo::test;

namespace {

// A page of 300 by 300 with black horizontal lines at the given heights.
std::string linesPage(std::initializer_list<int> heights, const std::string& extra = "")
{
    // The stroke is 6 wide so that a sampled pixel lies well inside it: a line at 50 covers 47 to
    // 53, and lineColour reads image row 250, which is the strip from 49 to 50. An empty list
    // gives a page that draws nothing.
    std::string page = "%%MediaBox 0 0 300 300\n" + extra + "0 0 0 RG 6 w\n";
    for (int y : heights)
        page += "50 " + std::to_string(y) + " m 250 " + std::to_string(y) + " l S\n";
    return page;
}

// Each channel is compared on its own, so one channel that is off by more than the tolerance is
// enough to fail.
bool near(uint32_t color, uint32_t want, int tolerance = 24)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((color >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The colour on a line at height y (page space, 300 high) of a rendered overlay page.
uint32_t lineColour(const PpmImage& image, int y) { return image.at(150, 300 - y); }

// No test sets a colour before comparing, so kOld and kNew must equal the defaults of
// VTQPDFCompareDrawings. If those defaults change, change these and kMixed with them.
constexpr uint32_t kOld = 0xF5281B;   // (245, 40, 27)
constexpr uint32_t kNew = 0x31C1FF;   // (49, 193, 255)
// Worked out per channel: min(245, 49) = 49, min(40, 193) = 40, min(27, 255) = 27.
constexpr uint32_t kMixed = 0x31281B;  // darker of the two in each channel

struct Pair : ComparePair {
    using ComparePair::ComparePair;
    // Call this only after VTQCompareContent has succeeded, since docGenerate is used without a
    // check. Loops pass the same name each round and so write over the previous file.
    std::filesystem::path save(VTQPDFCompareDrawings& compare, const std::string& name)
    {
        const auto path = folder.file(name);
        EXPECT_TRUE(compare.docGenerate->SaveAsCopy(path.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(path));
        return path;
    }
};

int pages(const std::filesystem::path& pdf)
{
    auto doc = openDocument(pdf);
    return pdf_count_pages(vtq::ctx(), doc->GetDocument());
}

}  // namespace

TEST(CompareDrawings, PageNumberStrings)
{
    // The old document has five pages, which makes 6 the first number out of range.
    Pair p({linesPage({}), linesPage({}), linesPage({}), linesPage({}), linesPage({})}, {linesPage({})});
    // Order and repeats are kept, so "4,2" stays 4, 2 and "1-2,2" gives page 2 twice. One bad item
    // empties the whole list: "1,,2" does not fall back to pages 1 and 2. The eleven-digit numbers
    // don't fit a 32-bit int and must be rejected, not wrapped round to some page.
    const struct {
        const char* text;
        std::vector<int> list;
    } cases[] = {
        {"1, 3-4", {1, 3, 4}}, {"4,2", {4, 2}}, {"2-2", {2}}, {"1-2,2", {1, 2, 2}}, {"", {1, 2, 3, 4, 5}},
        {"0", {}},             {"3-", {}},      {"4-2", {}},  {"6", {}},           {"1,,2", {}},
        {"a", {}},             {" ", {}},       {",1", {}},   {"-2", {}},          {"1-2-3", {}},
        {"99999999999", {}},   {"1-99999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VTQPDFCompareDrawings::GetPageNumbers(p.oldDoc.get(), c.text), c.list) << c.text;
}

TEST(CompareDrawings, ColoursMixWhereTheDrawingsAgree)
{
    // Old: lines at 50 and 150; new: lines at 50 and 250. Old has 3 pages, new 5.
    std::vector<std::string> oldPages(3, linesPage({50, 150}));
    std::vector<std::string> newPages(5, linesPage({50, 250}));
    Pair p(oldPages, newPages);
    VTQPDFCompareDrawings compare(p.oldDoc.get(), p.newDoc.get());
    compare.recolorFill = 1;
    ASSERT_TRUE(compare.VTQCompareContent());
    const auto file = p.save(compare, "overlay.pdf");
    EXPECT_EQ(pages(file), 5);
    {
        auto doc = openDocument(file);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        // Two old lines and two new ones make four. The shared line at 50 is not merged into one
        // object; it is there once from each document, and the mixed colour appears only when the
        // page is drawn.
        EXPECT_EQ(page.CountObjects(), 4);  // each line once
    }
    const PpmImage first = renderPage(p.folder, file, 0);
    EXPECT_TRUE(near(lineColour(first, 50), kMixed)) << std::hex << lineColour(first, 50);
    EXPECT_TRUE(near(lineColour(first, 150), kOld)) << std::hex << lineColour(first, 150);
    EXPECT_TRUE(near(lineColour(first, 250), kNew)) << std::hex << lineColour(first, 250);
    // Nothing is drawn at 100, so the background must be exactly white, with no tolerance.
    EXPECT_EQ(lineColour(first, 100), 0xFFFFFFu);
    // Pages 4 and 5 have only the new drawing.
    const PpmImage fifth = renderPage(p.folder, file, 4);
    EXPECT_TRUE(near(lineColour(fifth, 50), kNew)) << std::hex << lineColour(fifth, 50);
    EXPECT_EQ(lineColour(fifth, 150), 0xFFFFFFu);
}

TEST(CompareDrawings, ChosenPagesArePairedInOrder)
{
    // Page k of each document has its line at 40·k.
    Pair p({linesPage({40}), linesPage({80}), linesPage({120})}, {linesPage({40}), linesPage({80}), linesPage({120})});
    const struct {
        const char* oldPages;
        const char* newPages;
        std::vector<std::pair<int, int>> overlay;  // per overlay page: old line, new line (0: none)
    } cases[] = {
        {"1,3", "2-3", {{40, 80}, {120, 120}}},
        {"1-3", "2", {{40, 80}, {80, 0}, {120, 0}}},
        {"1-9", "1", {{40, 40}, {80, 80}, {120, 120}}},  // invalid: all pages, page by page
    };
    for (const auto& c : cases) {
        VTQPDFCompareDrawings compare(p.oldDoc.get(), p.newDoc.get(), c.oldPages, c.newPages);
        ASSERT_TRUE(compare.VTQCompareContent());
        const auto file = p.save(compare, "chosen.pdf");
        ASSERT_EQ(pages(file), int(c.overlay.size())) << c.oldPages;
        for (size_t i = 0; i < c.overlay.size(); ++i) {
            const PpmImage image = renderPage(p.folder, file, int(i));
            const auto [oldLine, newLine] = c.overlay[i];
            // Lines at the same height cover each other, so neither pure colour can be found
            // there.
            if (oldLine == newLine) {
                EXPECT_TRUE(near(lineColour(image, oldLine), kMixed)) << c.oldPages << " " << i;
                continue;
            }
            EXPECT_TRUE(near(lineColour(image, oldLine), kOld)) << c.oldPages << " " << i;
            if (newLine) {
                EXPECT_TRUE(near(lineColour(image, newLine), kNew)) << c.oldPages << " " << i;
            }
        }
    }
}

TEST(CompareDrawings, FillsTextBlendAndRotation)
{
    // Three things to recolour: a white rectangle with a black outline, a blue square without an
    // outline, and black text.
    const std::string fills = "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n"
                              "0 0 0 RG 1 1 1 rg 10 10 100 100 re B\n0 0 1 rg 200 10 50 50 re f\n"
                              "0 0 0 rg BT /Helv 20 Tf 300 300 Td (Words) Tj ET\n";
    // The new page draws nothing and alone has a rotation, so the 90 found in the result must come
    // from it. MediaBox keeps its unrotated size of 612 by 792.
    Pair p({fills}, {"%%MediaBox 0 0 612 792\n%%Rotate 90\n"});
    // White fills are treated apart: recolorFill turns the blue fill into the old colour but
    // leaves the white one white, while noFill leaves no white fill at all. The outline and the
    // text take the old colour in all three cases.
    const struct {
        int noFill, recolorFill;
        int whiteFills;      // paths still filled white
        bool blueRecolored;  // the blue fill took the old colour
    } cases[] = {{1, 0, 0, false}, {0, 0, 1, false}, {0, 1, 1, true}};
    for (const auto& c : cases) {
        VTQPDFCompareDrawings compare(p.oldDoc.get(), p.newDoc.get());
        compare.noFill = uint8_t(c.noFill);
        compare.recolorFill = uint8_t(c.recolorFill);
        compare.blendMode = 20;
        ASSERT_TRUE(compare.VTQCompareContent());
        const auto file = p.save(compare, "fills.pdf");
        auto doc = openDocument(file);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        fz_context* ctx = vtq::ctx();
        EXPECT_EQ(pdf_to_int(ctx, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Rotate))), 90);
        const fz_rect box = pdf_to_rect(ctx, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(MediaBox)));
        EXPECT_EQ(box.x1, 612);
        EXPECT_EQ(box.y1, 792);
        int white = 0, outlines = 0;
        bool blue = false, text = false;
        VTQForEachPageObject(page.GetObjects(), [&](const VTQPageObject& o, int) {
            // The blendMode of 20 set above must come back under this name on each object. Darken
            // keeps the lower value of each channel, the same rule by which kMixed is worked out.
            EXPECT_EQ(o.graphState.blendMode, "Darken");
            if (o.type() == VTQPageObjectPath) {
                const auto& path = static_cast<const VTQPathObject&>(o);
                if (path.fillMode && o.graphState.fill.rgb() == 0xFFFFFFu)
                    ++white;
                if (path.stroke && o.graphState.stroke.rgb() == kOld)
                    ++outlines;
                if (path.fillMode && o.graphState.fill.rgb() == kOld)
                    blue = true;
            }
            if (o.type() == VTQPageObjectText)
                text = o.graphState.fill.rgb() == kOld;
        });
        EXPECT_EQ(white, c.whiteFills) << c.noFill << c.recolorFill;
        EXPECT_EQ(outlines, 1) << c.noFill << c.recolorFill;
        EXPECT_EQ(blue, c.blueRecolored) << c.noFill << c.recolorFill;
        EXPECT_TRUE(text) << c.noFill << c.recolorFill;
    }
}

TEST(CompareDrawings, MissingDocumentsFail)
{
    Pair p({linesPage({})}, {linesPage({})});
    // The constructor accepts a null document; the failure shows up only as a false result from
    // VTQCompareContent. A document object that was never loaded gives the same result.
    VTQPDFCompareDrawings none(nullptr, p.newDoc.get());
    EXPECT_FALSE(none.VTQCompareContent());
    VTQPDFDocument empty;
    VTQPDFCompareDrawings unloaded(p.oldDoc.get(), &empty);
    EXPECT_FALSE(unloaded.VTQCompareContent());
    // A null colour is refused, while a valid one is stored even though this object has no old
    // document to compare.
    EXPECT_FALSE(none.setColorCompare(nullptr));
    const _VTQ_COLOR green{0, 255, 0};
    EXPECT_TRUE(none.setColorCompared(&green));
    EXPECT_EQ(none.colorCompared.green, 255u);
}
