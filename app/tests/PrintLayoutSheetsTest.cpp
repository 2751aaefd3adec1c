// The layout files of the booklet, several-pages-per-sheet and poster layouts, written through
// the sheet writer from generated documents and read back with poppler and qpdf.
#include "document/TPDFDocument.h"
#include "document/TPDFSheetWriter.h"
#include "print/ZQPrintLayoutSheets.h"

#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::popplerWords;
using orlo::test::pdfinfoValue;
using orlo::test::runTool;

// A failed open is recorded with its path but does not stop the test, and the pointer is returned
// as it is.
std::shared_ptr<TPDFDocument> openPdf(const std::filesystem::path& path)
{
    auto document = TPDFDocument::createWithURL(QString::fromStdString(path.string()));
    EXPECT_TRUE(document && document->document()) << path;
    return document;
}

// An absent page count becomes -1, which matches no expected number of pages and so fails the
// comparison. Passing the empty string to std::stoi would throw instead.
int pdfinfoPages(const std::filesystem::path& file)
{
    const std::string pages = pdfinfoValue(file, "Pages");
    return pages.empty() ? -1 : std::stoi(pages);
}


// Where the "Page N" labels of the fixture pages are on one page of the layout: the grid of
// `columns` x `rows` cells, rows from the top, as "1 2 / 3 -" ('-' for an empty cell).
std::string cellsOf(const std::filesystem::path& file, int page, int columns, int rows, double width, double height)
{
    // Keyed by row * columns + column, so in a grid of 3 columns the second cell of the second row
    // is 1 * 3 + 1 = 4. Cells without a label have no entry.
    std::map<int, std::string> cells;
    const auto words = popplerWords(file, page);
    // Written as index + 1 < size because the size is unsigned: size - 1 would wrap round for a
    // page without words. It also guarantees that the word after "Page" exists.
    for (size_t index = 0; index + 1 < words.size(); ++index) {
        if (words[index].text != "Page")
            continue;
        const auto& number = words[index + 1];
        // The centre of the number decides its cell, as a share of the sheet. On a sheet 842 wide
        // with 2 columns, a number centred at 500 gives 500 / 842 * 2 = 1.19, which is column 1,
        // the right half.
        const int column = int(std::floor((number.xMin + number.xMax) / 2 / width * columns));
        const int row = int(std::floor((number.yMin + number.yMax) / 2 / height * rows));
        std::string& cell = cells[row * columns + column];
        // Two labels in one cell are joined, as in "1+2", so pages laid over each other fail the
        // comparison and do not hide one another.
        cell += (cell.empty() ? "" : "+") + number.text;
    }
    std::string text;
    for (int row = 0; row < rows; ++row) {
        if (row)
            text += " / ";
        for (int column = 0; column < columns; ++column) {
            const auto found = cells.find(row * columns + column);
            text += (column ? " " : "") + (found == cells.end() ? std::string("-") : found->second);
        }
    }
    return text;
}

// Page indexes count from 0 while the fixture labels count from 1, so index 0 is the page that
// reads "Page 1".
std::vector<int> allPages(int count)
{
    std::vector<int> pages;
    for (int page = 0; page < count; ++page)
        pages.push_back(page);
    return pages;
}

// Goes through the same writer for all three layouts. The comments choice is translated into the
// annotations to keep only here, so one list of sheets can be written with different choices. An
// empty result means success, which is why the callers use ASSERT_FALSE.
std::optional<Error> writeSheets(const std::shared_ptr<TPDFDocument>& document, const std::vector<TPDFSheet>& sheets,
                                 uint64_t comments, const std::filesystem::path& out)
{
    return TPDFSheetWriter::write(document, sheets, ZQPrintLayoutSheets::annotationsFor(comments),
                                  QStringLiteral("Paxilo"), QString::fromStdString(out.string()));
}

// Googletest makes a new fixture object for each test, so each one works with a folder member of
// its own.
class PrintLayoutSheetsTest : public ::testing::Test {
protected:
    FixtureFolder folder;
};

// In a folded booklet the two pages on one side add up to the page count, rounded up to a multiple
// of four, plus one. Seven pages count as eight, so the sides pair up to nine: blank with 1, 2
// with 7, 6 with 3, 4 with 5. Sixteen pages pair up to seventeen in the same way.
TEST_F(PrintLayoutSheetsTest, BookletSidesPutEachPageInItsHalf)
{
    struct Case {
        int pages;
        uint64_t printStyle, layoutStyle;
        std::vector<std::string> sides;  // left half | right half of each output page
    };
    // printStyle 2 gives both sides of each sheet, 0 only the fronts and 1 only the backs: of the
    // four sides of seven pages, 0 keeps the first and third, 1 the second and fourth. layoutStyle
    // 1 swaps the halves on each side, so "2 7" becomes "7 2".
    const Case cases[] = {
        {1, 2, 0, {"- 1", "- -"}},
        {7, 2, 0, {"- 1", "2 7", "6 3", "4 5"}},
        {7, 2, 1, {"1 -", "7 2", "3 6", "5 4"}},
        {7, 0, 0, {"- 1", "6 3"}},
        {7, 1, 0, {"2 7", "4 5"}},
        {16, 2, 0, {"16 1", "2 15", "14 3", "4 13", "12 5", "6 11", "10 7", "8 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, sides " + std::to_string(c.printStyle) + ", binding " +
                     std::to_string(c.layoutStyle));
        const auto source = folder.makePdf("booklet" + std::to_string(c.pages) + ".pdf", c.pages);
        auto document = openPdf(source);
        ZQBookletParameterModel model;
        model.pageArray = allPages(c.pages);
        model.pageSize = {842, 595};
        model.gap = 20;
        model.printStyle = c.printStyle;
        model.layoutStyle = c.layoutStyle;
        // Four pages go on one sheet, rounded up: 1 page gives 4 / 4 = 1, 7 pages give 10 / 4 = 2
        // and 16 pages give 19 / 4 = 4.
        model.sheetEndindex = (c.pages + 3) / 4;
        const auto out = folder.file("booklet-out.pdf");
        ASSERT_FALSE(writeSheets(document, ZQPrintLayoutSheets::bookletSheets(model, TPDFSheetWriter::shownPageSizes(document)),
                                 1, out));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        ASSERT_EQ(pdfinfoPages(out), int(c.sides.size()));
        // Only the first 13 characters, exactly "842 x 595 pts", are compared, because pdfinfo may
        // add a paper name after the size.
        EXPECT_EQ(pdfinfoValue(out, "Page size").substr(0, 13), "842 x 595 pts");
        for (size_t page = 0; page < c.sides.size(); ++page)
            EXPECT_EQ(cellsOf(out, int(page) + 1, 2, 1, 842, 595), c.sides[page]) << "page " << page + 1;
    }
}

TEST_F(PrintLayoutSheetsTest, BookletTurnsWidePagesAndHoldsTheGap)
{
    const auto source = folder.makePdfFromPages("wide.pdf", {"%%MediaBox 0 0 800 400\n%%Font F1 Helvetica\n"
                                                             "BT /F1 24 Tf 40 340 Td (Page 1) Tj ET\n"});
    auto document = openPdf(source);
    ZQBookletParameterModel model;
    model.pageArray = {0};
    model.pageSize = {842, 595};
    // A gap this wide makes the halves clearly narrower than half the sheet: (842 - 100) / 2 =
    // 371.
    model.gap = 100;
    // Puts page 1 in the left half, as the table above shows for this binding. With the fronts
    // only, a single page then gives one sheet with one placement.
    model.layoutStyle = 1;
    model.printStyle = 0;
    model.sheetEndindex = 1;
    const auto shown = TPDFSheetWriter::shownPageSizes(document);
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "auto-rotated" : "as it is");
        model.autoRotatePage = rotate;
        const auto sheets = ZQPrintLayoutSheets::bookletSheets(model, shown);
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_EQ(sheets[0].placements.size(), 1u);
        const TPDFSheetPlacement& placed = sheets[0].placements[0];
        // The turn is kept in quarterTurns and not in the matrix, so m11 below is the plain scale
        // in both cases.
        EXPECT_EQ(placed.quarterTurns, rotate ? 1 : 0);
        // The half is 371 wide: 800 x 400 shrinks to 371 wide, 400 x 800 to 595 high.
        const double scale = rotate ? 595.0 / 800 : 371.0 / 800;
        EXPECT_NEAR(placed.transform.m11(), scale, 1e-9);
        const auto out = folder.file("wide-out.pdf");
        ASSERT_FALSE(writeSheets(document, sheets, 1, out));
        const auto words = popplerWords(out);
        ASSERT_EQ(words.size(), 2u);
        // Upright the text runs across the left half; turned it runs up, so poppler's box is tall.
        EXPECT_LT(words[1].xMax, 371.5);
        EXPECT_EQ(words[0].text, "Page");
        EXPECT_EQ(words[0].yMax - words[0].yMin > words[0].xMax - words[0].xMin, rotate);
    }
}

// The order values 0 and 1 fill row by row, 2 and 3 column by column, and the odd ones start from
// the right. Five pages in 2 rows of 3 with order 1 read "3 2 1 / - 5 4", so the empty cell ends
// up at the left. Reversing changes only the order of the sheets: the contents of each sheet stay
// as they were, with the partly filled sheet now first.
TEST_F(PrintLayoutSheetsTest, MultiplePagesFillTheGridInTheChosenOrder)
{
    struct Case {
        const char* name;
        int pages;
        int64_t rows, columns;
        uint64_t order;
        bool reverse;
        std::vector<std::string> sheets;
    };
    const Case cases[] = {
        {"2x2 of 7", 7, 2, 2, 0, false, {"1 2 / 3 4", "5 6 / 7 -"}},
        {"2x2 of 7, sheets reversed", 7, 2, 2, 0, true, {"5 6 / 7 -", "1 2 / 3 4"}},
        {"3x3 of 16, vertical", 16, 3, 3, 2, false, {"1 4 7 / 2 5 8 / 3 6 9", "10 13 16 / 11 14 - / 12 15 -"}},
        {"2x3 of 5, horizontal reversed", 5, 2, 3, 1, false, {"3 2 1 / - 5 4"}},
        {"2x3 of 5, vertical reversed", 5, 2, 3, 3, false, {"5 3 1 / - 4 2"}},
        {"1x4 of 1", 1, 1, 4, 0, false, {"1 - - -"}},
    };
    // One document of sixteen pages serves all cases; a case with fewer pages lays out only the
    // first ones.
    const auto sixteen = folder.makePdf("sixteen.pdf", 16);
    auto document = openPdf(sixteen);
    const auto shown = TPDFSheetWriter::shownPageSizes(document);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQPDFMultipleModel model;
        model.rowCount = c.rows;
        model.columnCout = c.columns;
        model.order = c.order;
        model.isReversePage = c.reverse;
        const auto out = folder.file("multiple-out.pdf");
        ASSERT_FALSE(writeSheets(document, ZQPrintLayoutSheets::multipleSheets(model, allPages(c.pages), shown), 1, out));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        ASSERT_EQ(pdfinfoPages(out), int(c.sheets.size()));
        EXPECT_EQ(pdfinfoValue(out, "Creator"), "Paxilo");
        // cellsOf() takes columns before rows, the other way round from the names of the cases.
        // The sheet size is the model's default, 595 x 842.
        for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet)
            EXPECT_EQ(cellsOf(out, int(sheet) + 1, int(c.columns), int(c.rows), 595, 842), c.sheets[sheet]);
    }
}

TEST_F(PrintLayoutSheetsTest, MultiplePagesSitCentredInTheirCellsWithBorders)
{
    auto document = openPdf(folder.makePdf("one.pdf", 1));
    ZQPDFMultipleModel model;
    model.isHasBorder = true;
    const auto sheets = ZQPrintLayoutSheets::multipleSheets(model, {0}, TPDFSheetWriter::shownPageSizes(document));
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].placements.size(), 1u);
    // A 612 x 792 page in the default 272.5 x 396 cell: scale 272.5 / 612, offsets 0 and 21.68.
    const QTransform& t = sheets[0].placements[0].transform;
    EXPECT_NEAR(t.m11(), 272.5 / 612, 1e-9);
    EXPECT_NEAR(t.dx(), 20, 1e-9);
    // The y axis points up, so the first page sits in the upper row. That row starts at 426, which
    // is the 20 at the edge plus the lower cell of 396 plus 10 between the rows. The scaled page
    // is about 352.65 high, and half of the remaining 43.35 centres it.
    EXPECT_NEAR(t.dy(), 426 + (396 - 792 * 272.5 / 612) / 2, 1e-9);
    // One line for each side of the page. The width shrinks by the same factor as the page, so a
    // line of 1 point becomes about 0.445, and the first line is as long as the scaled page is
    // wide.
    ASSERT_EQ(sheets[0].lines.size(), 4u);
    EXPECT_NEAR(sheets[0].lines[0].width, 272.5 / 612, 1e-9);
    EXPECT_NEAR(sheets[0].lines[0].line.length(), 272.5, 1e-9);

    // A grid whose cells would be under a point draws nothing rather than mirrored pages.
    model.rowCount = model.columnCout = 99;
    // The 98 gaps alone take 98 * 9 = 882 points, more than either the width or the height of the
    // sheet, so the computed cell size is negative.
    model.rowSpace = model.columnSpace = 9;
    EXPECT_TRUE(ZQPrintLayoutSheets::multipleSheets(model, {0}, TPDFSheetWriter::shownPageSizes(document)).empty());
}

// Tiling cuts the scaled page by the printable area of the paper, while splitting cuts it into a
// given number of pieces. The corner words tell which part of the page has landed on each sheet,
// and the number of rows in a case is also the number of sheets expected.
TEST_F(PrintLayoutSheetsTest, PosterTilesAndPiecesCarryTheirPartOfThePage)
{
    // Words in the four corners of an A4 page.
    const auto source = folder.makePdfFromPages(
        "corners.pdf", {"%%MediaBox 0 0 595 842\n%%Font F1 Helvetica\n"
                        "BT /F1 20 Tf 30 800 Td (NW) Tj ET BT /F1 20 Tf 520 800 Td (NE) Tj ET\n"
                        "BT /F1 20 Tf 30 30 Td (SW) Tj ET BT /F1 20 Tf 520 30 Td (SE) Tj ET\n"});
    auto document = openPdf(source);
    const auto shown = TPDFSheetWriter::shownPageSizes(document);
    struct Case {
        const char* name;
        uint64_t splitType;
        double scale, overlap;
        // Used only by the split cases that set them to something other than 1. They go into
        // lineCount and columnCount, in that order.
        int64_t across, up;
        std::vector<std::string> sheets;  // the corner words on each sheet
    };
    // With the margins set below, the printable area is 495 x 722. At scale 1 the page needs two
    // tiles each way, hence four sheets, and an overlap of 30 still leaves two each way. At 0.5
    // the page is 297.5 x 421 and fits on one sheet. The sheets run from left to right, the upper
    // row first.
    const Case cases[] = {
        {"tile at 1 with margins", 0, 1, 0, 1, 1, {"NW", "NE", "SW", "SE"}},
        {"tile at 1 with overlap", 0, 1, 30, 1, 1, {"NW", "NE", "SW", "SE"}},
        {"tile at 0.5: one sheet", 0, 0.5, 0, 1, 1, {"NW NE SW SE"}},
        {"split 2 across, 1 up", 1, 1, 0, 2, 1, {"NW SW", "NE SE"}},
        {"split 1 across, 2 up", 1, 1, 10, 1, 2, {"NW NE", "SW SE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQPosterModel model;
        model.splitType = c.splitType;
        model.scale = c.scale;
        model.overlap = c.overlap;
        model.lineCount = c.across;
        model.columnCount = c.up;
        // The margins are unequal on purpose of the check: 60 at top and bottom, 50 at the sides,
        // so mixing up the two directions changes the printable area.
        model.top = model.bottom = 60;
        model.left = model.right = 50;
        model.isCut = true;
        model.isLabel = true;
        // The time is passed in rather than read from the clock, so the label text can be
        // compared. Of the path only the file name is expected in the label.
        const auto sheets = ZQPrintLayoutSheets::posterSheets(model, {0}, shown, QStringLiteral("/x/Poster.pdf"),
                                                              QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7)));
        const auto out = folder.file("poster-out.pdf");
        ASSERT_FALSE(writeSheets(document, sheets, 1, out));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        ASSERT_EQ(pdfinfoPages(out), int(c.sheets.size()));
        for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet) {
            std::string found, label;
            for (const auto& word : popplerWords(out, int(sheet) + 1)) {
                // Two letters starting with N or S mark a corner word; the other words belong to
                // the label. A label part of that form would be taken for a corner.
                if (word.text.size() == 2 && (word.text[0] == 'N' || word.text[0] == 'S'))
                    found += (found.empty() ? "" : " ") + word.text;
                else
                    label += word.text + " ";
            }
            EXPECT_EQ(found, c.sheets[sheet]) << "sheet " << sheet + 1;
            // The label is searched, not compared as a whole, so it may carry further text around
            // the name and time.
            EXPECT_NE(label.find("Poster.pdf 2026-03-04 15:06:07"), std::string::npos) << label;
        }
    }
}

TEST_F(PrintLayoutSheetsTest, PosterCutMarksLeaveThePostersOuterCornersFree)
{
    // Labels stay off here, so an empty path and a null time are enough, and since nothing is
    // written, the page size is given directly without a document.
    ZQPosterModel model;
    model.top = model.bottom = model.left = model.right = 50;
    model.isCut = true;
    // A 2 x 2 poster: each sheet has marks at three corners, six segments.
    const auto sheets = ZQPrintLayoutSheets::posterSheets(model, {0}, {QSizeF(595, 842)}, {}, {});
    ASSERT_EQ(sheets.size(), 4u);
    // These are the outer ends of the horizontal segments. They lie on the trim lines, 50 from the
    // bottom and 842 - 50 = 792 from it, and stop 10 short of the paper's edge at x = 10 and 595 -
    // 10 = 585.
    const QPointF outer[4] = {{10, 792}, {585, 792}, {10, 50}, {585, 50}};  // tl, tr, bl, br segment ends
    // Indexes into outer. The sheets run row by row from the top left, so the free corner of each
    // sheet has the same index as the sheet itself.
    const int skipped[4] = {0, 1, 2, 3};  // first sheet top-left, second top-right, ...
    for (size_t sheet = 0; sheet < 4; ++sheet) {
        SCOPED_TRACE("sheet " + std::to_string(sheet + 1));
        ASSERT_EQ(sheets[sheet].lines.size(), 6u);
        for (int corner = 0; corner < 4; ++corner) {
            bool marked = false;
            // Either end may be the outer one, so the check does not depend on the direction in
            // which a segment was built.
            for (const TPDFSheetLine& line : sheets[sheet].lines)
                marked = marked || line.line.p1() == outer[corner] || line.line.p2() == outer[corner];
            EXPECT_EQ(marked, corner != skipped[sheet]) << "corner " << corner;
        }
    }
}

TEST_F(PrintLayoutSheetsTest, APosterWhoseOverlapLeavesNoStepHasNoSheets)
{
    // Each further tile advances by the printable width less the overlap, here 495 - 495 = 0, so
    // no number of tiles would ever cover a page 1190 wide. The layout must answer with an empty
    // list and not divide by zero or loop.
    ZQPosterModel model;
    model.top = model.bottom = model.left = model.right = 50;
    model.overlap = 495;  // the printable width itself
    EXPECT_TRUE(ZQPrintLayoutSheets::posterSheets(model, {0}, {QSizeF(1190, 1684)}, {}, {}).empty());
}

TEST_F(PrintLayoutSheetsTest, AnnotationChoiceKeepsNoneAllOrStamps)
{
    // Wraps a body as a PDF stream object. The length counts only the body, not the line breaks
    // beside the stream keywords.
    const auto stream = [](const std::string& dict, const std::string& body) {
        return "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
    };
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 120 40] /Resources << /Font << /F1 4 0 R >> >>";
    // The entries refer to each other by position, counted from 1: the page is object 3, the stamp
    // is 6 with its appearance in 7, and the highlight is 8 with its appearance in 9. Inserting an
    // entry shifts the numbers after it, so the references must be adjusted too.
    folder.writeFile("annots.pdf",
                     orlo::test::pdfFromObjects({
                         "<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> >>"
                         " /Contents 5 0 R /Annots [6 0 R 8 0 R] >>",
                         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                         stream("", "BT /F1 12 Tf 20 250 Td (Body) Tj ET"),
                         "<< /Type /Annot /Subtype /Stamp /Rect [20 100 140 140] /AP << /N 7 0 R >> >>",
                         stream(form, "BT /F1 12 Tf 5 15 Td (Stamped) Tj ET"),
                         "<< /Type /Annot /Subtype /Highlight /Rect [20 180 140 220] /AP << /N 9 0 R >> >>",
                         stream(form, "BT /F1 12 Tf 5 15 Td (Marked) Tj ET"),
                     }));
    auto document = openPdf(folder.file("annots.pdf"));
    ZQPDFMultipleModel model;
    model.rowCount = model.columnCout = 1;
    const auto sheets = ZQPrintLayoutSheets::multipleSheets(model, {0}, TPDFSheetWriter::shownPageSizes(document));
    // Choice 0 leaves only the page's own text, 1 keeps both annotations, and 2 keeps the stamp
    // but drops the highlight. The expected words are in alphabetical order, to match the sorting
    // below.
    const std::pair<uint64_t, std::string> cases[] = {{0, "Body"}, {1, "Body Marked Stamped"}, {2, "Body Stamped"}};
    for (const auto& [comments, expected] : cases) {
        SCOPED_TRACE("choice " + std::to_string(comments));
        const auto out = folder.file("annots-out.pdf");
        ASSERT_FALSE(writeSheets(document, sheets, comments, out));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        std::vector<std::string> words;
        for (const auto& word : popplerWords(out))
            words.push_back(word.text);
        // The order in which the words are found depends on where they sit on the page, which is
        // not the point here.
        std::sort(words.begin(), words.end());
        std::string text;
        for (const auto& word : words)
            text += (text.empty() ? "" : " ") + word;
        EXPECT_EQ(text, expected);
    }
}

// Sheets that show the same pages again (a booklet's proof, poster tiles) and pages that share a
// font and a picture: each is written once for the whole file, and a page shown twice is one form.
TEST_F(PrintLayoutSheetsTest, WhatPagesShareIsWrittenOnceForAllSheets)
{
    // One byte for each pixel of a 64 x 64 grey picture with 8 bits per component, so the data
    // needs no compression filter.
    const std::string pixels(64 * 64, '\x80');
    const auto stream = [](const std::string& dict, const std::string& body) {
        return "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
    };
    // Both pages name the same font object and the same picture object, so any second copy in the
    // result comes from the writing.
    const std::string resources = "/Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >>";
    folder.writeFile("shared.pdf",
                     orlo::test::pdfFromObjects({
                         "<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] " + resources + " /Contents 7 0 R >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] " + resources + " /Contents 8 0 R >>",
                         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                         stream("/Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray "
                                "/BitsPerComponent 8",
                                pixels),
                         stream("", "BT /F1 12 Tf 20 250 Td (Page 1) Tj ET q 50 0 0 50 20 20 cm /Im1 Do Q"),
                         stream("", "BT /F1 12 Tf 20 250 Td (Page 2) Tj ET q 50 0 0 50 20 20 cm /Im1 Do Q"),
                     }));
    auto document = openPdf(folder.file("shared.pdf"));
    // Sets the given pages side by side, each 300 wide, on a sheet with room for two. The order of
    // the indexes is the order from the left, so {1, 0} shows the second page first.
    auto sheet = [](std::vector<uint64_t> pages) {
        TPDFSheet made;
        made.size = QSizeF(600, 300);
        for (size_t i = 0; i < pages.size(); ++i) {
            TPDFSheetPlacement placement;
            placement.pageIndex = pages[i];
            placement.transform = QTransform::fromTranslate(300.0 * double(i), 0);
            made.placements.push_back(placement);
        }
        return made;
    };
    const auto out = folder.file("shared-out.pdf");
    // Five placements in all, made from only two pages: the first page appears three times and the
    // second twice. The counts below must follow the pages, not the placements.
    ASSERT_FALSE(writeSheets(document, {sheet({0, 1}), sheet({1, 0}), sheet({0})}, 0, out));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    EXPECT_EQ(pdfinfoPages(out), 3);
    // In this form qpdf writes streams uncompressed and each object on its own, so a plain text
    // search finds every dictionary.
    const std::string qdf = runTool({"qpdf", "--qdf", "--object-streams=disable", out.string(), "-"}).output;
    auto occurrences = [&](const std::string& what) {
        int count = 0;
        for (size_t at = qdf.find(what); at != std::string::npos; at = qdf.find(what, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(occurrences("/BaseFont /Helvetica"), 2);  // the page's, and the one the labels use
    EXPECT_EQ(occurrences("/Subtype /Image"), 1);
    // One form for each source page, although there are five placements.
    EXPECT_EQ(occurrences("/Subtype /Form"), 2);
    // The reused forms must still land in the right place: the second sheet shows the pages in
    // swapped order.
    EXPECT_EQ(cellsOf(out, 2, 2, 1, 600, 300), "2 1");
}

TEST_F(PrintLayoutSheetsTest, Type3TextStaysTextOnTheSheets)
{
    // The glyph procedure. The d1 operator declares an advance of 1000 and a bounding box, and the
    // rest fills a square of 750, so nothing in the drawing resembles a letter.
    const std::string glyph = "1000 0 0 0 750 750 d1 0 0 750 750 re f";
    const auto stream = [](const std::string& dict, const std::string& body) {
        return "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
    };
    // Code 65, the letter A, draws the square, and the text map turns code 41 hex, the same code,
    // into 51 hex, the letter Q. The page therefore shows "AAA" as squares that read back as
    // "QQQ". If the map were lost or the glyphs turned into plain shapes, the Qs could not come
    // back.
    folder.writeFile("type3.pdf",
                     orlo::test::pdfFromObjects({
                         "<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /T3 4 0 R >> >>"
                         " /Contents 5 0 R >>",
                         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0]"
                         " /CharProcs << /square 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /square] >>"
                         " /FirstChar 65 /LastChar 65 /Widths [1000] /ToUnicode 7 0 R >>",
                         stream("", "BT /T3 24 Tf 20 200 Td (AAA) Tj ET"),
                         stream("", glyph),
                         stream("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange "
                                    "<00> <FF> endcodespacerange 1 beginbfchar <41> <0051> endbfchar endcmap "
                                    "CMapName currentdict /CMap defineresource pop end end"),
                     }));
    auto document = openPdf(folder.file("type3.pdf"));
    ZQPDFMultipleModel model;
    model.rowCount = 1;
    model.columnCout = 2;
    const auto out = folder.file("type3-out.pdf");
    // The same page goes into both cells, which gives the two words expected below.
    ASSERT_FALSE(writeSheets(document, ZQPrintLayoutSheets::multipleSheets(model, {0, 0}, TPDFSheetWriter::shownPageSizes(document)),
                             1, out));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    // The font goes along as it is, Type 3 still, with its glyph procedures and its text map.
    const auto fonts = runTool({"pdffonts", out.string()});
    EXPECT_NE(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
    const auto words = popplerWords(out);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "QQQ");
    EXPECT_EQ(words[1].text, "QQQ");
}

TEST_F(PrintLayoutSheetsTest, WritingFailsCleanlyAndKeepsTheOldFile)
{
    auto document = openPdf(folder.makePdf("two.pdf", 2));
    // The old content need not be a PDF; it only has to be recognisable afterwards.
    folder.writeFile("kept.pdf", "old bytes");
    TPDFSheet sheet;
    sheet.size = {100, 100};
    sheet.placements.push_back({});
    // The document has two pages, so the valid indexes are 0 and 1.
    sheet.placements.back().pageIndex = 5;  // past the last page
    const auto error = writeSheets(document, {sheet}, 1, folder.file("kept.pdf"));
    // A fatal check, because the next line reads through the optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, TPDFSheetWriterErrorLayout);
    // The failed write must leave the file at the target path as it was, so a user who prints over
    // an earlier file keeps it.
    EXPECT_EQ(folder.readFile("kept.pdf"), "old bytes");
    // An empty list of sheets is an error as well and does not give a file without pages. This is
    // also the result a caller gets when a layout has no room and returns nothing.
    EXPECT_TRUE(writeSheets(document, {}, 1, folder.file("kept.pdf")));
}

// Only a PDF extension is rewritten, here from upper to lower case. Another extension is treated
// as part of the name, so report.txt becomes report.txt.pdf, and a name without one simply gets
// the ending.
TEST(PrintLayoutSavePathTest, TheExtensionBecomesLowercasePdf)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/d/report.PDF", "/d/report.pdf"}, {"/d/report.txt", "/d/report.txt.pdf"},
        {"/d/Booklet", "/d/Booklet.pdf"},   {"/d/a.pdf", "/d/a.pdf"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ZQPrintLayoutSheets::bookletSavePath(QString::fromLatin1(path)), QString::fromLatin1(expected));
}

}  // namespace
