/*
 * Compares pairs of small PDFs and checks the kind, place and count of the differences reported. A
 * case builds an old and a new document, hands both to a VTQPDFCompare and calls doCompare with
 * two page indexes, a mode and a flag. Mode 0 is used for text, 1 for images, and 2 where text and
 * drawings count as well. Result types are plain integers: 1 deleted, 2 inserted, 3 replaced, 4
 * modified. When the flag is true the differences are also marked in the open documents, so the
 * tests save a copy afterwards and look for the marks there.
 */
#include "../marks/MarkFixture.h"
#include "ComparePair.h"

#include "core/compare/VTQPDFCompare.h"
#include "core/document/VTQEngineContext.h"
#include "support/PdfFromObjects.h"

#include <mupdf/pdf.h>

using namespace orlo::test;
using vtqpdfcompareresult::compare_result;

namespace {

// The text goes into PDF string literals unescaped, so a line must not hold backslashes or
// unbalanced parentheses. Operators in `extra` stand before the first BT and so hold for the text
// that follows.
std::string textPage(const std::vector<std::string>& lines, const std::string& extra = "")
{
    std::string page = "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n" + extra;
    int y = 700;
    for (const auto& line : lines) {
        page += "BT /Helv 12 Tf 50 " + std::to_string(y) + " Td (" + line + ") Tj ET\n";
        // Lines are 20 points apart going down the page: three lines have their baselines at 700,
        // 680 and 660.
        y -= 20;
    }
    return page;
}

using Documents = ComparePair;

// Keeps the order of the results, so one comparison with an expected list checks the number of
// differences, their types and their order.
std::vector<int> kinds(const std::vector<compare_result>& results)
{
    std::vector<int> out;
    for (const auto& r : results)
        out.push_back(r.type);
    return out;
}

// The picture is one flat colour. Its 4 x 4 size has no effect on the page, where the matrix in
// the content sets the drawn size. The returned path goes into the page description.
std::string writePng(const FixtureFolder& folder, const std::string& name, unsigned char r, unsigned char g,
                     unsigned char b)
{
    fz_context* ctx = vtq::ctx();
    // Without alpha or separations a pixel is three bytes and a row is 12, with no padding, so the
    // loop can walk the 16 pixels as one run of 48 bytes.
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 4, 4, nullptr, 0);
    for (int i = 0; i < 16; ++i) {
        pix->samples[i * 3] = r;
        pix->samples[i * 3 + 1] = g;
        pix->samples[i * 3 + 2] = b;
    }
    const auto path = folder.file(name);
    fz_save_pixmap_as_png(ctx, pix, path.c_str());
    fz_drop_pixmap(ctx, pix);
    return path.string();
}

}  // namespace

TEST(ContentCompare, WordDifferences)
{
    const std::vector<std::string> base = {"The quick brown fox", "jumps over the dog", "and runs away"};
    // The size cases replace the first "12 Tf" alone, so one line grows and one replacement is
    // expected: 13 points is reported, 12.5 is let pass. The colour cases cut the page at its
    // first BT and put a colour operator before it. Colour outlasts ET, so red reaches three lines
    // and gives three results, while a grey of 0.02 passes as black.
    const struct {
        const char* name;
        std::string newPage;
        // Expected result types in order; an empty list means the pages must compare as equal.
        std::vector<int> kinds;
    } cases[] = {
        {"identical", textPage(base), {}},
        {"replaced", textPage({"The quick green fox", "jumps over the dog", "and runs away"}), {3}},
        {"inserted", textPage({"The quick brown fox", "jumps over the lazy dog", "and runs away"}), {2}},
        {"line deleted", textPage({"The quick brown fox", "and runs away"}), {1}},
        {"half a point larger", textPage(base).replace(textPage(base).find("12 Tf"), 5, "12.5 Tf"), {}},
        {"one point larger", textPage(base).replace(textPage(base).find("12 Tf"), 5, "13 Tf"), {3}},
        {"nearly the same colour", "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n0.02 0.02 0.02 rg\n" +
                                       textPage(base).substr(textPage(base).find("BT")),
         {}},
        {"coloured", "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n1 0 0 rg\n" + textPage(base).substr(textPage(base).find("BT")),
         {3, 3, 3}},  // one change of format per line
    };
    for (const auto& c : cases) {
        Documents d({textPage(base)}, {c.newPage});
        VTQPDFCompare compare(d.oldDoc.get(), d.newDoc.get());
        // Mode 0 with the flag off: text is compared and no marks are asked for.
        const VTQPDFCompareResults r = compare.doCompare(0, 0, 0, false);
        EXPECT_EQ(kinds(r.textResults), c.kinds) << c.name;
        EXPECT_TRUE(r.imageResults.empty()) << c.name;
        if (std::string(c.name) == "inserted") {
            // The ASSERT guards the index below: with no result, textResults[0] would be out of
            // bounds.
            ASSERT_EQ(r.insertCount, 1u);
            const compare_result& ins = r.textResults[0];
            // In 12-point Helvetica "lazy" is about 21 points wide, so 15 is passed by the whole
            // word but not by a letter or two. The old page has no such word; there the result
            // holds a 10 x 10 marker instead.
            EXPECT_GT(ins.newRect.right - ins.newRect.left, 15);  // "lazy"
            EXPECT_NEAR(ins.oldRect.right - ins.oldRect.left, 10, 1e-3);
            EXPECT_NEAR(ins.oldRect.top - ins.oldRect.bottom, 10, 1e-3);
        }
        if (std::string(c.name) == "line deleted") {
            ASSERT_EQ(r.deleteCount, 1u);
            EXPECT_NEAR(r.textResults[0].oldRect.left, 50, 1);
            // The deleted line is about 102 points wide and starts at 50, so it ends near 152.
            // Without its last word it would end near 129, which is why 140 proves that the whole
            // line is covered.
            EXPECT_GT(r.textResults[0].oldRect.right, 140);  // the whole line
        }
        if (std::string(c.name) == "replaced") {
            EXPECT_EQ(r.replaceCount, 1u);
        }
    }
}

TEST(ContentCompare, MissingPagesAndHighlights)
{
    // Three old pages against two new ones, so that the third pair has no new page.
    Documents d({textPage({"one two three"}), textPage({"old only"}), textPage({"third"})},
                {textPage({"one six three"}), textPage({"new page two"})});
    VTQPDFCompare compare(d.oldDoc.get(), d.newDoc.get());
    // The span is the larger of the two page counts, 3 and 2.
    EXPECT_EQ(compare.pageSpan, 3u);
    compare.setReplaceResColor(300, 10, 20);
    // A colour component above 255 is cut to 255.
    EXPECT_EQ(compare.replaceColor.red, 255u);

    // The old document has no page 7, so new page 1 comes back as a single insertion that covers
    // its full 612 x 792 area, with -1 as the old page index. Top is the larger y value.
    VTQPDFCompareResults beyond = compare.doCompare(7, 1, 0, false);
    ASSERT_EQ(beyond.textResults.size(), 1u);
    EXPECT_EQ(beyond.textResults[0].type, 2);
    EXPECT_EQ(beyond.textResults[0].oldPageIndex, -1);
    EXPECT_FLOAT_EQ(beyond.textResults[0].newRect.right, 612);
    EXPECT_FLOAT_EQ(beyond.textResults[0].newRect.top, 792);
    EXPECT_EQ(beyond.insertCount, 1u);
    // With neither page present there is nothing to report, even with marking switched on.
    EXPECT_TRUE(compare.doCompare(7, 9, 2, true).textResults.empty());

    // "two" became "six", which is one replacement. The flag is true here, so this call changes
    // the open documents, and the saved copy below depends on it having run first.
    const VTQPDFCompareResults r = compare.doCompare(0, 0, 2, true);
    ASSERT_EQ(kinds(r.textResults), std::vector<int>{3});
    const auto oldFile = d.folder.file("old-marked.pdf");
    ASSERT_TRUE(d.oldDoc->SaveAsCopy(oldFile.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(oldFile));
    // The JSON from qpdf writes names with their slash and puts "u:" before text strings, hence
    // the odd look of the expected values.
    const std::string json = qpdfJson(oldFile);
    EXPECT_NE(json.find("\"/Subtype\": \"/Highlight\""), std::string::npos);
    EXPECT_NE(json.find("\"/Contents\": \"u:replace\""), std::string::npos);
    // The name in /T matters beyond display: the drawing test below puts it on a highlight that
    // must not be counted as a drawing.
    EXPECT_NE(json.find("\"/T\": \"u:Vexoworks\""), std::string::npos);
    EXPECT_NE(json.find("/QuadPoints"), std::string::npos);

    // Clearing the copy must reset the counters as well as the lists, since they are separate
    // fields.
    VTQPDFCompareResults copy = r;
    EXPECT_EQ(copy.replaceCount, 1u);
    copy.Clear();
    EXPECT_EQ(copy.replaceCount, 0u);
    EXPECT_TRUE(copy.textResults.empty());

    // Old 1, new 1, old 2, new 2, old 3 and a blank page the size of new page 1.
    const auto out = d.folder.file("compared.pdf");
    ASSERT_TRUE(compare.generateNewDoc(out.c_str()));
    EXPECT_TRUE(qpdfCheck(out));
    // Two pages for each of the three pairs gives 6. The run of spaces is the column padding of
    // pdfinfo and has to match exactly.
    const ToolResult info = runTool({"pdfinfo", out.string()});
    EXPECT_NE(info.output.find("Pages:           6"), std::string::npos) << info.output;
    // One word or phrase for each output page, old and new in turn; the last entry stands for the
    // blank page.
    const char* expected[] = {"one", "one", "old only", "new page two", "third", ""};
    for (int i = 0; i < 6; ++i) {
        // pdftotext counts pages from 1, and "-" sends the text to standard output, where runTool
        // picks it up.
        const ToolResult text = runTool({"pdftotext", "-f", std::to_string(i + 1), "-l", std::to_string(i + 1), out.string(), "-"});
        if (*expected[i])
            EXPECT_NE(text.output.find(expected[i]), std::string::npos) << i << ": " << text.output;
        else
            EXPECT_EQ(text.output.find_first_not_of("\n\f "), std::string::npos) << text.output;
    }
    // A document that was never loaded has no pages to take, so generateNewDoc must report failure
    // although the new document is usable.
    VTQPDFDocument none;
    EXPECT_FALSE(VTQPDFCompare(&none, d.newDoc.get()).generateNewDoc(out.c_str()));
}

TEST(ContentCompare, ImageDifferences)
{
    FixtureFolder images;
    const std::string red = writePng(images, "red.png", 255, 0, 0);
    const std::string blue = writePng(images, "blue.png", 0, 0, 255);
    // `place` holds the six matrix numbers that map the unit square of an image: "40 0 0 40 105
    // 100" draws it 40 points wide and high with its lower left corner at (105, 100). The trailing
    // newline lets a case append more operators.
    auto page = [&](const std::string& file, const std::string& place) {
        return "%%MediaBox 0 0 300 300\n%%Image Im0 " + file + "\nq " + place + " cm /Im0 Do Q\n";
    };
    // A shift of 5 points with the same pixels counts as modified (4), while other pixels in the
    // same place count as replaced (3).
    const struct {
        const char* name;
        std::string newPage;
        std::vector<int> kinds;
    } cases[] = {
        {"unchanged", page(red, "40 0 0 40 100 100"), {}},
        {"moved", page(red, "40 0 0 40 105 100"), {4}},
        {"replaced", page(blue, "40 0 0 40 100 100"), {3}},
        {"added", page(red, "40 0 0 40 100 100") + "q 20 0 0 20 10 10 cm /Im0 Do Q\n", {2}},
    };
    for (const auto& c : cases) {
        Documents d({page(red, "40 0 0 40 100 100")}, {c.newPage});
        VTQPDFCompare compare(d.oldDoc.get(), d.newDoc.get());
        const VTQPDFCompareResults r = compare.doCompare(0, 0, 1, true);
        EXPECT_EQ(kinds(r.imageResults), c.kinds) << c.name;
        EXPECT_TRUE(r.textResults.empty()) << c.name;
        // Type 4 is labelled "modified" in the mark, and the mark must be in the new document.
        if (std::string(c.name) == "moved") {
            const auto file = d.folder.file("moved.pdf");
            ASSERT_TRUE(d.newDoc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveFull, 0));
            EXPECT_NE(qpdfJson(file).find("\"/Contents\": \"u:modified\""), std::string::npos);
        }
        if (std::string(c.name) == "added") {
            const compare_result& a = r.imageResults[0];
            EXPECT_NEAR(a.newRect.left, 10, 0.5);
            EXPECT_NEAR(a.oldRect.left, 10, 0.5);  // the marker at its top left, on the old page
            EXPECT_NEAR(a.oldRect.top - a.oldRect.bottom, 10, 1e-3);
            EXPECT_EQ(r.insertCount, 1u);
        }
    }
}

namespace {

// A 612 x 792 page with the content and the annotation dictionaries.
std::unique_ptr<VTQPDFDocument> drawnPage(const FixtureFolder& folder, const std::string& name,
                                          const std::string& content, const std::vector<std::string>& annots)
{
    // The position in the list gives the object number: catalog 1, page tree 2, page 3, content 4.
    // The page stays empty for now because its /Annots array needs numbers that are not known
    // until the annotations are added.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "", "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                                "\nendstream"};
    std::string refs;
    for (const auto& annot : annots) {
        objects.push_back(annot);
        // Taken after the push, the size is the number of the object just added, so the first
        // annotation is object 5.
        refs += std::to_string(objects.size()) + " 0 R ";
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [" + refs + "] >>";
    folder.writeFile(name, pdfFromObjects(objects));
    return openDocument(folder.file(name));
}

}  // namespace

TEST(ContentCompare, DrawingDifferences)
{
    // Stays empty. It lets the table join string literals with +, and on its own it gives a page
    // without content.
    const std::string page;
    // Blue, from (100, 100) to (300, 150).
    const std::string box = "0 0 1 rg 100 100 200 50 re f\n";
    const std::string square = "<< /Type /Annot /Subtype /Square /Rect [100 400 300 450] /C [1 0 0] /BS << /W 2 >> >>";
    const struct {
        const char* name;
        std::string oldPage, newPage;
        std::vector<std::string> oldAnnots, newAnnots;
        std::vector<int> kinds;
        FS_RECTF newRect;  // of the first result
    } cases[] = {
        {"unchanged", page + box, page + box, {square}, {square}, {}, {}},
        {"filled rectangle widened", page + box, page + "0 0 1 rg 100 100 250 50 re f\n", {}, {}, {4}, {100, 150, 350, 100}},
        {"the same rectangle drawn as four lines", page + box,
         page + "0 0 1 rg 100 100 m 300 100 l 300 150 l 100 150 l h f\n", {}, {}, {}, {}},
        {"recoloured in place", page + box, page + "1 0 0 rg 100 100 200 50 re f\n", {}, {}, {3}, {100, 150, 300, 100}},
        {"stroked instead of filled", page + box, page + "0 0 1 RG 100 100 200 50 re S\n", {}, {}, {3}, {99.5, 150.5, 300.5, 99.5}},
        {"a line drawn", page + box, page + box + "0 G 2 w 50 600 m 500 600 l S\n", {}, {}, {2}, {49, 601, 501, 599}},
        {"moved away and another drawn", page + box, page + "0 1 0 rg 400 600 50 50 re f\n", {}, {}, {1, 2}, {}},
        {"rectangle annotation widened", page, page, {square},
         {"<< /Type /Annot /Subtype /Square /Rect [100 400 350 450] /C [1 0 0] /BS << /W 2 >> >>"}, {4},
         {100, 450, 350, 400}},
        {"rectangle annotation added", page, page, {}, {square}, {2}, {100, 450, 300, 400}},
        {"the compare's own marks are not drawings", page, page, {},
         {"<< /Type /Annot /Subtype /Highlight /T (Vexoworks) /Rect [0 0 9 9] /QuadPoints [0 9 9 9 0 0 9 0] >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] >>", "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] >>"},
         {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto oldDoc = drawnPage(folder, "old.pdf", c.oldPage, c.oldAnnots);
        const auto newDoc = drawnPage(folder, "new.pdf", c.newPage, c.newAnnots);
        ASSERT_TRUE(oldDoc && newDoc);
        VTQPDFCompare compare(oldDoc.get(), newDoc.get());
        EXPECT_TRUE(compare.doCompare(0, 0, 0, false).drawingResults.empty()) << "text alone compares no drawings";
        // Mode 2 on the same pair now reports the drawings, and marks them for the check at the
        // end of the loop.
        const VTQPDFCompareResults r = compare.doCompare(0, 0, 2, true);
        EXPECT_EQ(kinds(r.drawingResults), c.kinds);
        EXPECT_TRUE(r.textResults.empty() && r.imageResults.empty());
        // There is no counter of its own for type 4 here, so a modified drawing has to show up in
        // one of these three.
        EXPECT_EQ(r.deleteCount + r.insertCount + r.replaceCount, c.kinds.size());
        // Cases without results, or with no rectangle given (right is 0), end here, before the
        // first result is read.
        if (c.kinds.empty() || c.newRect.right == 0)
            continue;
        const compare_result& first = r.drawingResults[0];
        EXPECT_NEAR(first.newRect.left, c.newRect.left, 0.01);
        EXPECT_NEAR(first.newRect.top, c.newRect.top, 0.01);
        EXPECT_NEAR(first.newRect.right, c.newRect.right, 0.01);
        EXPECT_NEAR(first.newRect.bottom, c.newRect.bottom, 0.01);
        if (first.type == 2) {
            EXPECT_NEAR(first.oldRect.top - first.oldRect.bottom, 10, 1e-3) << "a marker where it is missing";
        }
        // Marked in the new document as the other differences are.
        const auto file = folder.file("marked.pdf");
        ASSERT_TRUE(newDoc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(file));
        // Type 1 needs no label: the one case that yields it gives no rectangle and has already
        // left the loop.
        const char* mark = first.type == 2 ? "u:insert" : first.type == 3 ? "u:replace" : "u:modified";
        EXPECT_NE(qpdfJson(file).find(std::string("\"/Contents\": \"") + mark + "\""), std::string::npos);
    }
}

TEST(ContentCompare, DensePagesStayWithinTheTableBudget)
{
    // 2,600 words on each page, differing in the first and the last word, so nothing trims.
    auto dense = [](const std::string& first, const std::string& last) {
        std::string page = "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n";
        // 104 lines of 25 words make 2,600. At 7 points a line, the last baseline is 780 - 103 * 7
        // = 59, still on the page.
        for (int line = 0; line < 104; ++line) {
            std::string text;
            for (int w = 0; w < 25; ++w) {
                std::string word = "w" + std::to_string(line * 25 + w);
                if (line == 0 && w == 0)
                    word = first;
                if (line == 103 && w == 24)
                    word = last;
                text += word + " ";
            }
            page += "BT /Helv 3 Tf 10 " + std::to_string(780 - line * 7) + " Td (" + text + ") Tj ET\n";
        }
        return page;
    };
    Documents d({dense("alpha", "omega")}, {dense("beta", "psi")});
    VTQPDFCompare compare(d.oldDoc.get(), d.newDoc.get());
    const VTQPDFCompareResults r = compare.doCompare(0, 0, 0, false);
    // A table of each old word against each new one would have 2,600 x 2,600 = 6,760,000 cells.
    // Whatever is done to avoid that, the 2,598 equal words must still be matched, so that two
    // separate replacements come out and not one large one.
    EXPECT_EQ(kinds(r.textResults), (std::vector<int>{3, 3}));
}
