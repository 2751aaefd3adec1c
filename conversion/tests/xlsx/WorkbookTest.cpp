// The workbook writer over libxlsxwriter: cells, numbers, rich text, tables with merges,
// borders, fills, indents and pictures, row heights and column widths, all read back by openpyxl.

#include "writers/WriterFixtures.h"
#include "xlsx/WorkbookReader.h"

#include "conversion/writers/xlsx/nimxlsx.h"

#include <cmath>

using namespace nimbra::base;
using nimxlsx::NIMXlsx;

namespace orlo::test {
namespace {

// A paragraph of the given lines, each line a list of span texts; every span counts its bytes.
TextObject spans(const std::vector<std::vector<std::string>>& lines, Rect rect = {72, 72, 300, 90})
{
    // The given rect is kept as it is, however many lines follow; it only supplies the left and
    // right edges and the first top. With the default rect, line one covers 72 to 84 and line two
    // 86 to 98, past the rect's bottom of 90.
    TextObject text(kParagraph, rect, 1, 0);
    float top = rect.y0;
    for (const auto& parts : lines) {
        TextLine line;
        line.rect = {rect.x0, top, rect.x1, top + 12};
        for (const std::string& part : parts) {
            TextSpan span;
            span.rect = line.rect;
            span.text = part;
            span.char_count = (int)part.size();
            line.spans.push_back(span);
        }
        text.lines.push_back(line);
        top += 14;
    }
    return text;
}

// Writes a workbook into the test's folder and reads it back through openpyxl, so the tests check
// the finished file and not the writer's state.
class WorkbookTest : public InputTest {
protected:
    // Runs fill on a book that already has one worksheet, then returns that worksheet as read
    // back. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    ReadSheet written(const std::function<void(NIMXlsx&)>& fill)
    {
        const auto path = folder.file("book.xlsx");
        {
            // libxlsxwriter puts the file together on closing, so Close has to come before the
            // reading; the inner scope also ends the writer's life by then.
            NIMXlsx book(path.string());
            book.AppendSheet("Sheet");
            fill(book);
            EXPECT_TRUE(book.Close());
        }
        ReadWorkbook read = readWorkbook(path);
        EXPECT_TRUE(read.ok) << read.error;
        // After a failed read there is no front sheet; an empty one lets the test go on to its own
        // checks.
        return read.sheets.empty() ? ReadSheet{} : read.sheets.front();
    }
};

// A number cell shows the digits the page shows: its format has the decimals written, and text a
// number would change (leading zeros, more digits than a number holds) stays text.
TEST_F(WorkbookTest, OneSpanCellsBecomeNumbersOnlyWhenTheyAreDigitsAndShowThemAsWritten)
{
    // Values are as Python prints them, so 8.00 is stored as 8 and only the format keeps the two
    // decimals. A trailing blank is accepted ("12 "), a leading one is not (" 7"). The long
    // decimal has 15 significant digits, which a double can hold; the 24-digit text would lose its
    // last ones.
    struct Case {
        std::string text;
        char type;
        std::string value;
        std::string format;
    } cases[] = {
        {"3.50", 'n', "3.5", "0.00"},
        {"8.00", 'n', "8", "0.00"},
        {"2.70", 'n', "2.7", "0.00"},
        {"0.125", 'n', "0.125", "0.000"},
        {"12 ", 'n', "12", "0"},
        {"0", 'n', "0", "0"},
        {"0042", 's', "0042", "General"},
        {"-5", 's', "-5", "General"},
        {" 7", 's', " 7", "General"},
        {"1,5", 's', "1,5", "General"},
        {"123456789012345678901234", 's', "123456789012345678901234", "General"},
        {"1234567890.12345", 'n', "1234567890.12345", "0.00000"},
    };
    const ReadSheet sheet = written([&](NIMXlsx& book) {
        // Case k goes to zero-based row k of the first column, which reads back as A1, A2 and so
        // on.
        for (int k = 0; k < (int)std::size(cases); ++k)
            book.AppendParagraph(k, 0, textObject({cases[k].text}), nullptr);
    });
    for (int k = 0; k < (int)std::size(cases); ++k) {
        const std::string at = "A" + std::to_string(k + 1);
        ASSERT_TRUE(sheet.cells.count(at)) << cases[k].text;
        const ReadCell& cell = sheet.cells.at(at);
        EXPECT_EQ(cell.type, cases[k].type) << cases[k].text;
        EXPECT_EQ(cell.value, cases[k].value) << cases[k].text;
        EXPECT_EQ(cell.number_format, cases[k].format) << cases[k].text;
    }
}

TEST_F(WorkbookTest, RichTextKeepsLinesAndRefusedRichTextLeavesTheCellEmpty)
{
    TextObject one_counted = spans({{"only", "x"}});
    // Two spans, but only one with a character count. libxlsxwriter refuses a rich string of fewer
    // than two fragments, and the cell is expected to stay empty.
    one_counted.lines[0].spans[1].char_count = 0;
    TextObject centred = spans({{"mid"}});
    centred.alignment = kAlignCenter;
    centred.lines[0].spans[0].style.bold = true;
    const ReadSheet sheet = written([&](NIMXlsx& book) {
        book.AppendParagraph(0, 0, spans({{"first"}, {"second"}}), nullptr);
        book.AppendParagraph(1, 0, spans({{"bo", "ld"}}), nullptr);
        book.AppendParagraph(2, 0, TextObject(), nullptr);
        book.AppendParagraph(3, 0, one_counted, nullptr);
        book.AppendParagraph(4, 0, centred, nullptr);
    });
    ASSERT_TRUE(sheet.cells.count("A1"));
    // The backslash and n are two characters here, as the reader's script escapes a line feed.
    EXPECT_EQ(sheet.cells.at("A1").value, "first\\nsecond");
    EXPECT_TRUE(sheet.cells.at("A1").wrap);
    EXPECT_EQ(sheet.cells.at("A2").value, "bold");
    // The reader also lists styled blank cells, so a count of zero means that not even a format
    // was written for the empty paragraph or the refused one.
    EXPECT_EQ(sheet.cells.count("A3"), 0u);
    EXPECT_EQ(sheet.cells.count("A4"), 0u);
    EXPECT_EQ(sheet.cells.at("A5").align, "center");
    EXPECT_TRUE(sheet.cells.at("A5").bold);
    EXPECT_FALSE(sheet.cells.at("A2").bold);
}

TEST_F(WorkbookTest, WritesOutsideTheGridOrBeforeAWorksheetAreIgnored)
{
    const auto path = folder.file("book.xlsx");
    {
        // Built by hand, since written() adds a worksheet before it runs its callback and the
        // first two calls here must come without one.
        NIMXlsx book(path.string());
        book.AppendParagraph(0, 0, textObject({"early"}), nullptr);
        book.MergeRange(0, 0, 0, 1);
        book.AppendSheet("");
        book.AppendParagraph(-1, 0, textObject({"up"}), nullptr);
        book.AppendParagraph(0, -1, textObject({"left"}), nullptr);
        book.SetRowHeight(-1, 20);
        book.AppendParagraph(0, 0, textObject({"kept"}), nullptr);
        EXPECT_TRUE(book.Close());
        EXPECT_FALSE(book.Close());
    }
    const ReadWorkbook read = readWorkbook(path);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.sheets.size(), 1u);
    EXPECT_EQ(read.sheets[0].name, "Sheet1");
    // Exactly one cell shows that the negative positions were dropped and not moved to the nearest
    // valid cell.
    ASSERT_EQ(read.sheets[0].cells.size(), 1u);
    EXPECT_EQ(read.sheets[0].cells.at("A1").value, "kept");
    EXPECT_TRUE(read.sheets[0].merged.empty());
}

TEST_F(WorkbookTest, SizesArePointsTimesOneAndAHalfInPixels)
{
    const ReadSheet sheet = written([](NIMXlsx& book) {
        book.AppendParagraph(0, 0, textObject({"a"}), nullptr);
        // 15.9 * 1.5 is 23.85, and the fraction is cut, not rounded. Reading back turns pixels
        // into points at 0.75 each, so 23 pixels give 17.25. Rows are zero-based here and
        // one-based in the reader.
        book.SetRowHeight(0, 15.9f);  // 23 pixels
        book.SetRowHeight(1, 40);     // 60 pixels
        book.SetColWidth(1, 100);     // 150 pixels
    });
    EXPECT_DOUBLE_EQ(sheet.row_heights.at(1), 23 * 0.75);
    EXPECT_DOUBLE_EQ(sheet.row_heights.at(2), 60 * 0.75);
    // A width of w pixels is stored as w / 7 characters, cut to 1/256.
    ASSERT_TRUE(sheet.column_widths.count("B"));
    // 150 / 7 is about 21.4286; times 256 that is 5485.71, cut to 5485, which gives 21.42578125.
    EXPECT_DOUBLE_EQ(sheet.column_widths.at("B"), std::floor(150 / 7.0 * 256) / 256);
}

TEST_F(WorkbookTest, OverlappingMergesKeepTheFirst)
{
    const ReadSheet sheet = written([](NIMXlsx& book) {
        // The arguments are first row, last row, first column, last column. The first call is
        // A1:C1; the second would be C1:D2 and is dropped because it shares C1; the third is
        // A2:B2, which touches neither.
        book.MergeRange(0, 0, 0, 2);
        book.MergeRange(0, 1, 2, 3);
        book.MergeRange(1, 1, 0, 1);
    });
    EXPECT_EQ(sheet.merged, (std::vector<std::string>{"A1:C1", "A2:B2"}));
}

// A 2 x 3 grid: a header cell over two columns, a cell over two rows, an empty cell.
PageObject mergedTable()
{
    PageObject object(kStandardTable, {0, 0, 300, 100}, 1, 0);
    TableObject* table = object.get_table();
    table->rows = 2;
    table->cols = 3;
    table->width_of_cols = {100, 100, 100};
    table->height_of_rows = {50, 50};
    // Positions are one-based and inclusive, as first row, last row, first column, last column:
    // {1, 1, 1, 2} is the header over columns 1 and 2. The rects agree with the widths of 100 and
    // heights of 50 set above.
    const std::vector<std::pair<CellPosition, Rect>> cells = {
        {{1, 1, 1, 2}, {0, 0, 200, 50}},
        {{1, 2, 3, 3}, {200, 0, 300, 100}},
        {{2, 2, 1, 1}, {0, 50, 100, 100}},
        {{2, 2, 2, 2}, {100, 50, 200, 100}},
    };
    // Texts, colours and borders are matched to cells by index, so each list needs one entry per
    // cell in the same order. The tests rely on it: index 0 is the header, 2 the "7" and 3 the
    // empty cell.
    for (const auto& cell : cells) {
        table->table_cells.push_back(cell);
        table->cell_colors.push_back({255, 255, 255, 255});
        table->cell_borders.push_back({});
    }
    table->cell_texts.push_back({spans({{"Head"}}, {2, 2, 100, 14})});
    table->cell_texts.push_back({spans({{"Tall"}}, {202, 2, 290, 14})});
    table->cell_texts.push_back({spans({{"7"}}, {2, 52, 50, 64})});
    // The empty cell still takes an entry, or the lists would differ in length and the writer
    // would leave the whole table out.
    table->cell_texts.push_back({});
    for (auto& paragraphs : table->cell_texts)
        for (TextObject& p : paragraphs)
            p.alignment = kAlignLeft;
    return object;
}

TEST_F(WorkbookTest, TablesKeepMergesFillsAndBlankCells)
{
    PageObject object = mergedTable();
    TableObject* table = object.get_table();
    table->cell_colors[3] = {0, 0, 0, 255};
    // Starting at zero-based row 1 and column 1 moves the table to B2, so its empty cell in row 2,
    // column 2 lands on C3.
    const ReadSheet sheet = written([&](NIMXlsx& book) { book.AppendTable(1, 1, *table); });
    EXPECT_EQ(sheet.merged, (std::vector<std::string>{"B2:C2", "D2:D3"}));
    EXPECT_EQ(sheet.cells.at("B2").value, "Head");
    EXPECT_EQ(sheet.cells.at("D2").value, "Tall");
    EXPECT_EQ(sheet.cells.at("B3").type, 'n');
    EXPECT_EQ(sheet.cells.at("B3").value, "7");
    ASSERT_TRUE(sheet.cells.count("C3"));
    EXPECT_EQ(sheet.cells.at("C3").value, "");
    // Black is expected as 010101, not 000000; the writer shifts it slightly.
    EXPECT_EQ(sheet.cells.at("C3").fill, "010101");
    EXPECT_EQ(sheet.cells.at("B2").fill, "FFFFFF");
    EXPECT_TRUE(sheet.cells.at("B2").wrap);
}

TEST_F(WorkbookTest, BorderStylesFollowStyleSideAndWidth)
{
    PageObject object = mergedTable();
    TableObject* table = object.get_table();
    CellBorderInfo& b = table->cell_borders[0];
    // Left and bottom share a width of 1.2 yet come out thick and medium, so the limits depend on
    // the side: on the left 0.8 is medium, at the bottom it takes 1.6 to be thick. A dotted line
    // stays dotted even at 3.0, while the dashed one at 0.4 turns thin.
    b.left = {1.2f, {255, 0, 0, 255}, kBorderSolid};
    b.bottom = {1.2f, {0, 0, 0, 255}, kBorderSolid};
    b.top = {3.0f, {0, 0, 0, 255}, kBorderDotted};
    b.right = {0.4f, {0, 0, 0, 255}, kBorderDashed};
    CellBorderInfo& c = table->cell_borders[2];
    c.bottom = {1.6f, {0, 0, 0, 255}, kBorderSolid};
    c.left = {0.8f, {0, 0, 0, 255}, kBorderSolid};
    const ReadSheet sheet = written([&](NIMXlsx& book) { book.AppendTable(0, 0, *table); });
    EXPECT_EQ(sheet.cells.at("A1").borders, "thick,dotted,thin,medium");
    // The reader gives left, top, right, bottom. The top is None although the header above has a
    // bottom border: an edge is not copied to the neighbouring cell.
    EXPECT_EQ(sheet.cells.at("A2").borders, "medium,None,None,thick");
    EXPECT_EQ(sheet.cells.at("B2").borders, "None,None,None,None");
}

TEST_F(WorkbookTest, LeftAlignedCellTextIndentsByItsDistanceFromTheCellEdge)
{
    struct Case {
        float offset;
        int indent;
    } cases[] = {{33, 5}, {20, 0}, {26, 5}, {24, 4}};
    for (const Case& c : cases) {
        PageObject object = mergedTable();
        TableObject* table = object.get_table();
        // Only the paragraph's position changes; its spans keep their rects starting at 2. The
        // cell's left edge is at 0, so the offset is also the distance from that edge.
        table->cell_texts[2][0].position = {c.offset, 52, 90, 64};
        const ReadSheet sheet = written([&](NIMXlsx& book) { book.AppendTable(0, 0, *table); });
        EXPECT_EQ(sheet.cells.at("A2").indent, std::min(c.indent, 5)) << c.offset;
    }
}

TEST_F(WorkbookTest, CellPicturesNeedSizeRoomAndNoTextUnderThem)
{
    struct Case {
        Rect rect;
        int images;
    } cases[] = {
        {{110, 55, 150, 95}, 1},   // in the empty cell
        {{110, 55, 150, 63}, 0},   // 8 points high
        {{95, 45, 150, 95}, 1},    // reaches 5 points past the cell's edges
        {{0, 0, 300, 100}, 0},     // the whole table
        {{5, 52, 40, 90}, 0},      // on the text of "7"
    };
    for (const Case& c : cases) {
        // A new table for each case, so that pictures of earlier cases are not counted again.
        PageObject object = mergedTable();
        object.get_table()->images.push_back(pictureSpan(c.rect));
        const ReadSheet sheet = written([&](NIMXlsx& book) { book.AppendTable(0, 0, *object.get_table()); });
        EXPECT_EQ(sheet.images, c.images) << c.rect.x0 << "," << c.rect.y0;
    }
}

TEST_F(WorkbookTest, FiguresArePicturesAndInconsistentTablesAreLeftOut)
{
    PageObject figure = figureItem({0, 0, 40, 40}, 6, 5, 4);
    PageObject empty = figureItem({0, 0, 40, 40}, 6, 5, 3);
    // The figure keeps its width and height but has no pixel data, so it must be skipped without
    // spoiling the picture before it.
    empty.get_image()->pixels.clear();
    PageObject broken = mergedTable();
    // Three texts for four cells. The check for no cells at all shows that the table is refused as
    // a whole, not just its last cell.
    broken.get_table()->cell_texts.pop_back();
    const ReadSheet sheet = written([&](NIMXlsx& book) {
        book.AppendImage(0, 0, *figure.get_image(), 3, 2);
        book.AppendImage(1, 0, *empty.get_image(), 0, 0);
        book.AppendTable(3, 0, *broken.get_table());
    });
    EXPECT_EQ(sheet.images, 1);
    EXPECT_TRUE(sheet.cells.empty());
}

TEST_F(WorkbookTest, CloseReportsAFileThatCannotBeWritten)
{
    // The folder "missing" is never created. Opening the book and adding content give no sign of
    // that; the failure shows in Close, which must not create the folder either.
    NIMXlsx book(folder.file("missing/book.xlsx").string());
    book.AppendSheet("S");
    book.AppendParagraph(0, 0, textObject({"x"}), nullptr);
    EXPECT_FALSE(book.Close());
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

}  // namespace
}  // namespace orlo::test
