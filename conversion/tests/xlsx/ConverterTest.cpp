// The Excel converter over page models built in the test: worksheets per table, per page or
// one for all, tables only or all content, rows and columns from sections and page columns,
// merged wide paragraphs, CSV text per table, per page or whole, and how failed writes are
// reported; then the front door's entry point on mutool-made PDFs. Workbooks are read back by
// openpyxl and LibreOffice Calc, CSV files by python's csv module.

#include "writers/WriterFixtures.h"
#include "xlsx/WorkbookReader.h"

#include "conversion/nimbra_conversion.h"
#include "conversion/nimbrakit_conversion_c.h"
#include "conversion/writers/xlsx/xlsx.h"
#include "word/AnalysedPages.h"

#include <cmath>

using namespace nimbra::base;
using nimbra::conversion::xlsx::Xlsx;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

// A section of page columns, each given by its objects.
Section sectionOf(std::vector<std::vector<PageObject>>&& columns, float top)
{
    Section section;
    float left = 0;
    // Columns are laid from left to right, each 300 points wide and 200 high, so the second spans
    // x 300 to 600. Objects keep the rects they came with, and the section's own rect is not set.
    for (auto& objects : columns) {
        Column column;
        column.rect = {left, top, left + 300, top + 200};
        column.objects = std::move(objects);
        section.columns.push_back(std::move(column));
        left += 300;
    }
    return section;
}

std::string value(const ReadSheet* sheet, const std::string& at)
{
    // A missing worksheet and a missing cell give different marks instead of a crash, so a failed
    // comparison tells which of the two was absent.
    if (!sheet)
        return "<no sheet>";
    const auto cell = sheet->cells.find(at);
    return cell == sheet->cells.end() ? "<none>" : cell->second.value;
}

std::vector<std::string> sheetNames(const ReadWorkbook& book)
{
    std::vector<std::string> names;
    for (const ReadSheet& s : book.sheets)
        names.push_back(s.name);
    return names;
}

class XlsxConverterTest : public WriterTest {
protected:
    // `worksheets` is 0 for one per table, 1 for one per page and 2 for a single one; with `csv`
    // the same numbers divide the content into files.
    ConvertOptions options(bool all_content, int worksheets, bool csv = false)
    {
        ConvertOptions o;
        o.excel_all_content = all_content;
        o.excel_worksheet_option = worksheets;
        o.excel_csv_format = csv;
        return o;
    }
    // Writes the pages to an XLSX file and reads it back.
    ReadWorkbook convert(std::vector<Page>&& pages, const ConvertOptions& o)
    {
        const fs::path output = folder.file("doc.xlsx");
        // A test may convert more than once under this name, so the workbook of the run before
        // must be gone before the next is written and read.
        fs::remove(output);
        {
            // The block destroys the writer before the workbook is opened for reading.
            Fed<Xlsx> writer(input, output, o);
            for (Page& page : pages)
                writer.add(std::move(page));
            // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
            // method has to return a workbook.
            EXPECT_EQ(writer.finish(), kSuccess);
        }
        ReadWorkbook book = readWorkbook(output);
        EXPECT_TRUE(book.ok) << book.error;
        return book;
    }
};

Page mixedPage()
{
    // The order matters to the tests: text and a figure before the first table, text between the
    // tables, and a second table of a single cell to close the page.
    return pageOf(1, objectList(textItem(kParagraph, "Hello"), figureItem({72, 120, 120, 160}, 4, 4, 3),
                             gridTable({{"a", "b"}, {"c", "d"}}), textItem(kParagraph, "After"),
                             gridTable({{"x"}}, {72, 400, 372, 420})));
}

TEST_F(XlsxConverterTest, TablesOnlyPutsEachTableOnItsOwnWorksheet)
{
    std::vector<Page> pages;
    pages.push_back(mixedPage());
    const ReadWorkbook book = convert(std::move(pages), options(false, 0));
    // The names count the tables, which both stand on the same page here.
    EXPECT_EQ(sheetNames(book), (std::vector<std::string>{"Table1", "Table2"}));
    EXPECT_EQ(value(book.sheet("Table1"), "A1"), "a");
    EXPECT_EQ(value(book.sheet("Table1"), "B2"), "d");
    EXPECT_EQ(value(book.sheet("Table2"), "A1"), "x");
    // The text and the figure of the page must not reach a worksheet in any cell.
    for (const ReadSheet& sheet : book.sheets) {
        EXPECT_EQ(sheet.images, 0);
        for (const auto& [at, cell] : sheet.cells)
            EXPECT_TRUE(cell.value != "Hello" && cell.value != "After") << at;
    }
}

TEST_F(XlsxConverterTest, AllContentCarriesTextAfterATableOntoTheNextWorksheet)
{
    std::vector<Page> pages;
    pages.push_back(mixedPage());
    const ReadWorkbook book = convert(std::move(pages), options(true, 0));
    // A worksheet ends with its table: what precedes the table shares its sheet, and "After",
    // which follows the first table, opens the second sheet above the second table.
    ASSERT_EQ(sheetNames(book), (std::vector<std::string>{"Table1", "Table2"}));
    const ReadSheet* first = book.sheet("Table1");
    EXPECT_EQ(value(first, "A1"), "Hello");
    EXPECT_EQ(first->images, 1);
    // "Hello" fills row 1 and the figure takes row 2 without a cell value, so the table starts in
    // row 3 and its last cell is B4.
    EXPECT_EQ(value(first, "A3"), "a");
    EXPECT_EQ(value(first, "B4"), "d");
    EXPECT_EQ(value(book.sheet("Table2"), "A1"), "After");
    EXPECT_EQ(value(book.sheet("Table2"), "A2"), "x");
    // Calc opens the workbook and agrees on the first worksheet's grid.
    EXPECT_EQ(calcCsv(folder.path(), folder.file("doc.xlsx")),
              (std::vector<std::vector<std::string>>{{"Hello", ""}, {"", ""}, {"a", "b"}, {"c", "d"}}));
}

TEST_F(XlsxConverterTest, WorksheetsPerPageCountConvertedPages)
{
    std::vector<Page> pages;
    // The page numbers have gaps on purpose: the worksheets are named Page1 to Page3 by their
    // order among the pages fed, so page 9 ends up on Page3.
    for (int number : {4, 7, 9})
        pages.push_back(pageOf(number, objectList(gridTable({{"p" + std::to_string(number)}}))));
    const ReadWorkbook book = convert(std::move(pages), options(false, 1));
    EXPECT_EQ(sheetNames(book), (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    EXPECT_EQ(value(book.sheet("Page3"), "A1"), "p9");

    std::vector<Page> one;
    one.push_back(mixedPage());
    const ReadWorkbook whole = convert(std::move(one), options(false, 2));
    EXPECT_EQ(sheetNames(whole), (std::vector<std::string>{"Sheet1"}));
    // On a single worksheet the tables follow each other without an empty row: the first takes
    // rows 1 and 2, the second starts in row 3.
    EXPECT_EQ(value(whole.sheet("Sheet1"), "A3"), "x");
    std::vector<Page> other;
    other.push_back(mixedPage());
    // 7 is none of the three choices; a single worksheet named Table1 is expected for it, although
    // the page has two tables.
    EXPECT_EQ(sheetNames(convert(std::move(other), options(false, 7))), (std::vector<std::string>{"Table1"}));
}

TEST_F(XlsxConverterTest, PageColumnsSitSideBySideAndTheNextSectionStartsBelowTheLongest)
{
    // The page has no table, so the three choices must give the same grid; they differ in the
    // worksheet's name, which is why the first sheet is taken whatever it is called.
    for (int option : {0, 1, 2}) {
        Page page = pageOf(1, {});
        // pageOf always makes one section, which is removed to make room for the two built here.
        page.sections.clear();
        std::vector<std::vector<PageObject>> columns;
        columns.push_back(objectList(textItem(kParagraph, "L1"), textItem(kParagraph, "L2"), textItem(kParagraph, "L3")));
        columns.push_back(objectList(textItem(kParagraph, "R1"), textItem(kParagraph, "R2")));
        page.sections.push_back(sectionOf(std::move(columns), 0));
        std::vector<std::vector<PageObject>> below;
        below.push_back(objectList(textItem(kParagraph, "Next")));
        page.sections.push_back(sectionOf(std::move(below), 300));
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        const ReadWorkbook book = convert(std::move(pages), options(true, option));
        ASSERT_FALSE(book.sheets.empty());
        const ReadSheet* sheet = &book.sheets.front();
        EXPECT_EQ(value(sheet, "A3"), "L3") << option;
        EXPECT_EQ(value(sheet, "B2"), "R2") << option;
        // The left column fills three rows and the right one two. The next section starts below
        // the longer, in row 4; counting on from the right column would put it in row 3, over
        // "L3".
        EXPECT_EQ(value(sheet, "A4"), "Next") << option;
    }
}

TEST_F(XlsxConverterTest, AParagraphWiderThanItsTableColumnIsMergedAcrossColumns)
{
    Page page = pageOf(1, {});
    page.sections.clear();
    std::vector<std::vector<PageObject>> top;
    // The heading is as wide as the whole table below it, x 0 to 300, while the table has a column
    // edge at 150. So it covers two sheet columns, and "Right", from the second page column, moves
    // on to C.
    top.push_back(objectList(textItem(kParagraph, "Wide heading", {0, 10, 300, 28})));
    top.push_back(objectList(textItem(kParagraph, "Right", {300, 10, 360, 28})));
    page.sections.push_back(sectionOf(std::move(top), 0));
    std::vector<std::vector<PageObject>> body;
    body.push_back(objectList(gridTable({{"a", "b"}, {"c", "d"}}, {0, 100, 300, 160})));
    page.sections.push_back(sectionOf(std::move(body), 100));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const ReadWorkbook book = convert(std::move(pages), options(true, 2));
    ASSERT_EQ(book.sheets.size(), 1u);
    const ReadSheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.merged, (std::vector<std::string>{"A1:B1"}));
    EXPECT_EQ(value(&sheet, "A1"), "Wide heading");
    EXPECT_EQ(value(&sheet, "C1"), "Right");
    EXPECT_EQ(value(&sheet, "A2"), "a");
    // Widths come from the table only: 150 points + the 6 point line gap, as pixels.
    const double expected = std::floor(int(156 * 1.5) / 7.0 * 256) / 256;
    // 156 points times 1.5 are 234 pixels; 234 / 7 x 256 is 8557.7, cut to 8557, and divided by
    // 256 that gives 33.42578125. The heading, though 300 points wide, does not widen column A.
    EXPECT_DOUBLE_EQ(sheet.column_widths.at("A"), expected);
    EXPECT_DOUBLE_EQ(sheet.column_widths.at("B"), expected);
}

TEST_F(XlsxConverterTest, RowsTakeTheHeightOfTheirLinesAndGaps)
{
    PageObject list(kUnorderedList, {72, 300, 400, 360}, 1, 0);
    list.get_list()->items.push_back(textObject({"one", "wraps"}, {90, 300, 400, 312}));
    list.get_list()->items.push_back(textObject({"two", "wraps"}, {90, 330, 400, 342}));
    // textObject does not set the character counts of its spans, so this test fills them in from
    // the texts.
    for (TextObject& item : list.get_list()->items)
        for (TextLine& line : item.lines)
            for (TextSpan& span : line.spans)
                span.char_count = (int)span.text.size();
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(list), textItem(kParagraph, "end"))));
    const ReadWorkbook book = convert(std::move(pages), options(true, 2));
    ASSERT_EQ(book.sheets.size(), 1u);
    const ReadSheet& sheet = book.sheets[0];
    // The lines of one list item stay in one cell. The expected text holds a backslash and an n,
    // the form in which the reader hands back a line break within a cell.
    EXPECT_EQ(value(&sheet, "A1"), "one\\nwraps");
    EXPECT_EQ(value(&sheet, "A2"), "two\\nwraps");
    EXPECT_EQ(value(&sheet, "A3"), "end");
    // Two lines of 12 points, each followed by 0.45 x 12: 34.8 points, 52 pixels.
    EXPECT_DOUBLE_EQ(sheet.row_heights.at(1), 52 * 0.75);
    // The line and its gap make 17.4 points, two of them 34.8; times 1.5 that is 52.2, cut to 52
    // pixels, and at 0.75 points a pixel the file holds 39.
    EXPECT_DOUBLE_EQ(sheet.row_heights.at(2), 52 * 0.75);
}

TEST_F(XlsxConverterTest, CsvFieldsAreQuotedOneTableRowALine)
{
    const fs::path output = folder.file("doc.csv");
    {
        // With choice 2 the tables of both pages go into one file, so here `output` names a file
        // and not a folder.
        Fed<Xlsx> writer(input, output, options(false, 2, true));
        writer.add(pageOf(1, objectList(gridTable({{"a,b", "say \"hi\""}, {"one|two", ""}}), textItem(kParagraph, "skip"))));
        writer.add(pageOf(2, objectList(gridTable({{"z"}}))));
        EXPECT_EQ(writer.finish(), kSuccess);
    }
    // Each field is quoted, an empty one too, and a quote inside a field is doubled. The two
    // paragraphs of "one|two" are parted by a line break within the quotes, so the cell still
    // belongs to one CSV row. Nothing marks the change of table or page, and the mark stands once,
    // at the start.
    EXPECT_EQ(folder.readFile("doc.csv"), "\xEF\xBB\xBF\"a,b\",\"say \"\"hi\"\"\"\n\"one\ntwo\",\"\"\n\"z\"\n");
    EXPECT_EQ(readCsv(output), (std::vector<std::vector<std::string>>{
                                   {"a,b", "say \"hi\""}, {"one\\ntwo", ""}, {"z"}}));
}

TEST_F(XlsxConverterTest, CsvFilesPerTableAndPerPage)
{
    const fs::path output = folder.file("out");
    {
        // For files per page or per table `output` is a folder, and the files in it are named
        // after the input with a number added.
        Fed<Xlsx> writer(input, output, options(false, 1, true));
        writer.add(pageOf(4, objectList(gridTable({{"p4"}}))));
        writer.add(pageOf(7, objectList(textItem(kParagraph, "no table"))));
        writer.add(pageOf(9, objectList(gridTable({{"p9"}}), gridTable({{"q9"}}, {72, 400, 372, 420}))));
        EXPECT_EQ(writer.finish(), kSuccess);
    }
    // The number is the page's own, 4, 7 or 9, unlike the worksheet names of a workbook, which
    // count the pages from 1.
    EXPECT_EQ(folder.readFile("out/input_4.csv"), "\xEF\xBB\xBF\"p4\"\n");
    // A page without a table still gets its file, which holds just the mark; its paragraph is left
    // out, as all content is not asked for.
    EXPECT_EQ(folder.readFile("out/input_7.csv"), "\xEF\xBB\xBF");
    EXPECT_EQ(folder.readFile("out/input_9.csv"), "\xEF\xBB\xBF\"p9\"\n\"q9\"\n");

    const fs::path tables = folder.file("tables");
    {
        Fed<Xlsx> writer(input, tables, options(false, 0, true));
        writer.add(pageOf(1, objectList(gridTable({{"t1"}}), gridTable({{"t2"}}, {72, 400, 372, 420}))));
        EXPECT_EQ(writer.finish(), kSuccess);
    }
    // Here the number counts the tables, so one page gives two files.
    EXPECT_EQ(folder.readFile("tables/input_1.csv"), "\xEF\xBB\xBF\"t1\"\n");
    EXPECT_EQ(folder.readFile("tables/input_2.csv"), "\xEF\xBB\xBF\"t2\"\n");
}

TEST_F(XlsxConverterTest, ACsvFileThatCannotBeSavedLeavesNothingForTheNextAndIsReported)
{
    const fs::path output = folder.file("out");
    Fed<Xlsx> writer(input, output, options(false, 1, true));
    writer.add(pageOf(4, objectList(gridTable({{"page four"}}))));
    writer.add(pageOf(7, objectList(gridTable({{"page seven"}}))));
    // A folder with something in it takes the name of the first file, so that file cannot be
    // written over it. It has to stand there before finish() writes.
    fs::create_directories(output / "input_4.csv" / "taken");
    // The failure of one file is the answer for the whole conversion, even though the file after
    // it is written.
    EXPECT_EQ(writer.finish(), kOutputWriteFailed);
    // The text of page four, which could not be saved, must not appear in the file of page seven.
    EXPECT_EQ(folder.readFile("out/input_7.csv"), "\xEF\xBB\xBF\"page seven\"\n");
}

TEST_F(XlsxConverterTest, AWorkbookThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    const fs::path sub = folder.file("sub");
    fs::create_directories(sub);
    {
        Fed<Xlsx> writer(input, sub / "doc.xlsx", options(true, 2));
        writer.add(mixedPage());
        // The folder goes after the writer is built and fed, so the failure comes at the write
        // itself.
        fs::remove_all(sub);
        EXPECT_EQ(writer.finish(), kOutputWriteFailed);
    }
    // Neither the failed write nor the destructor has brought the folder back.
    EXPECT_FALSE(fs::exists(sub));

    // A good write leaves the workbook alone in its folder, no temporary file beside it.
    fs::create_directories(sub);
    {
        Fed<Xlsx> writer(input, sub / "doc.xlsx", options(true, 2));
        writer.add(mixedPage());
        EXPECT_EQ(writer.finish(), kSuccess);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sub))
        names.push_back(entry.path().filename().string());
    // The whole listing is compared, so a leftover file of any name would fail the test.
    EXPECT_EQ(names, (std::vector<std::string>{"doc.xlsx"}));
}

TEST_F(XlsxConverterTest, ACancelledCsvConversionTakesAwayItsFolder)
{
    const fs::path output = folder.file("made");
    {
        Fed<Xlsx> writer(input, output, options(false, 0, true));
        writer.add(pageOf(1, objectList(gridTable({{"t"}}))));
        // The folder must exist before the cancelling; otherwise its absence at the end would
        // prove nothing.
        ASSERT_TRUE(fs::is_directory(output));
        writer.cancel();
        EXPECT_EQ(writer.finish(), kCancelled);
    }
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(XlsxConverterTest, InconsistentTablesKeepTheirTextAsRows)
{
    PageObject broken = gridTable({{"a", "b"}});
    // Two cells are left with no border records, so the lists of the table no longer agree in
    // length and its grid cannot be relied on.
    broken.get_table()->cell_borders.clear();
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(broken), textItem(kParagraph, "after"))));
    const ReadWorkbook book = convert(std::move(pages), options(true, 2));
    ASSERT_EQ(book.sheets.size(), 1u);
    // The text is kept but the grid is not: "b", which was in the second column, goes below "a" in
    // column A, and the paragraph after the table follows in row 3.
    EXPECT_EQ(value(&book.sheets[0], "A1"), "a");
    EXPECT_EQ(value(&book.sheets[0], "A2"), "b");
    EXPECT_EQ(value(&book.sheets[0], "A3"), "after");
}

TEST_F(XlsxConverterTest, FrontDoorNeedsATableUnlessAllContentIsAsked)
{
    ConvertOptions o;
    o.enable_ai_layout = false;
    const fs::path output = folder.file("front.xlsx");
    // The input's pages hold no table and all content is not asked for, so the conversion ends
    // with its own result code and leaves no file.
    EXPECT_EQ(nimbra::conversion::TPDFConversion::StartPDFToExcel(input.c_str(), "", output.c_str(), o, nullptr),
              kNoTableFound);
    EXPECT_FALSE(fs::exists(output));

    // The C struct starts with every setting at zero or false, so what the conversion needs is set
    // one by one.
    TPDF_ConvertOptions flat{};
    flat.contain_image = true;
    flat.auto_create_folder = true;
    flat.txt_table_format = true;
    flat.image_scaling = 1;
    flat.page_layout_mode = 1;
    flat.excel_all_content = true;
    // The same PDF and output now succeed, since all content takes the text of the pages; the C
    // entry answers 0 for success.
    EXPECT_EQ(TPDF_StartPDFToExcel(input.c_str(), "", output.c_str(), flat, nullptr), 0);
    const ReadWorkbook book = readWorkbook(output);
    ASSERT_TRUE(book.ok) << book.error;
    std::string text;
    for (const ReadSheet& sheet : book.sheets)
        for (const auto& [at, cell] : sheet.cells)
            text += cell.value + " ";
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
}

TEST_F(XlsxConverterTest, ARuledTableOfAPdfKeepsEveryCellInItsGridPlace)
{
    Rect region;
    const std::vector<std::vector<std::string>> cells = {
        {"Item", "Count"}, {"apples", "12"}, {"pears", "3.50"}, {"plums", "8.00"}};
    const fs::path pdf = folder.makePdfFromPages("table.pdf", {ruledTablePage(cells, &region)});
    // The object is not named again but lives to the end of the test, through both conversions
    // below. It holds one table for page 0, at the region ruledTablePage gave.
    const word_fixtures::AnalysedPages parser({{0, {Object(kStandardTable, region, 0.9f, 0)}}});
    ConvertOptions o;
    o.enable_ai_layout = false;
    const fs::path output = folder.file("table.xlsx");
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToExcel(pdf.c_str(), "", output.c_str(), o, nullptr), 0);
    const ReadWorkbook book = readWorkbook(output);
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 1u);
    const ReadSheet& sheet = book.sheets[0];
    EXPECT_EQ(value(&sheet, "A1"), "Item");
    EXPECT_EQ(value(&sheet, "B1"), "Count");
    EXPECT_EQ(value(&sheet, "A3"), "pears");
    // The text "12" of the PDF becomes a numeric cell and not a string.
    EXPECT_EQ(sheet.cells.at("B2").type, 'n');
    EXPECT_EQ(value(&sheet, "B2"), "12");
    // Numbers, shown with the decimals the PDF shows (Calc's CSV below prints them as shown).
    EXPECT_EQ(value(&sheet, "B3"), "3.5");
    // As a number 3.50 loses its last zero and is stored as 3.5; the format with two decimals
    // brings it back on display, so the output of Calc can equal the original texts.
    EXPECT_EQ(sheet.cells.at("B3").number_format, "0.00");
    EXPECT_EQ(sheet.cells.at("B4").type, 'n');
    EXPECT_EQ(sheet.cells.at("B4").number_format, "0.00");
    // The heading lies outside the table, and without all content it must not reach any cell.
    for (const auto& [at, cell] : sheet.cells)
        EXPECT_NE(cell.value, "Heading above the table") << at;
    EXPECT_EQ(calcCsv(folder.path(), output), cells);

    o.excel_csv_format = true;
    // The other options stay as they were; choice 2 makes `csv` a single file instead of a folder.
    o.excel_worksheet_option = 2;
    const fs::path csv = folder.file("table.csv");
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToExcel(pdf.c_str(), "", csv.c_str(), o, nullptr), 0);
    // The fields keep the texts as the PDF shows them, "3.50" with its zero.
    EXPECT_EQ(readCsv(csv), cells);
}

// Converted onto a relative name that exists, the workbook takes the free name beside it, as a
// Word document does, rather than failing to be moved to an empty path.
TEST_F(XlsxConverterTest, AWorkbookOntoAnExistingRelativeNameTakesTheNextFreeName)
{
    Rect region;
    const fs::path pdf = folder.makePdfFromPages("sales.pdf", {ruledTablePage({{"Item", "Count"}, {"pears", "3"}}, &region)});
    const word_fixtures::AnalysedPages parser({{0, {Object(kStandardTable, region, 0.9f, 0)}}});
    // The name is taken by a file of four bytes, so its size can show later that it was not
    // overwritten.
    folder.writeFile("sales.xlsx", "kept");
    ConvertOptions o;
    o.enable_ai_layout = false;
    const fs::path before = fs::current_path();
    // A relative output name is resolved against the working directory, which belongs to the whole
    // process. It is restored before the result is asserted, so a failure cannot leave later tests
    // in this folder.
    fs::current_path(folder.path());
    const ErrorCode result = nimbra::conversion::TPDFConversion::StartPDFToExcel(pdf.c_str(), "", "sales.xlsx", o, nullptr);
    fs::current_path(before);
    ASSERT_EQ(result, kSuccess);
    EXPECT_EQ(fs::file_size(folder.file("sales.xlsx")), 4u);  // the existing file is left as it was
    const ReadWorkbook book = readWorkbook(folder.file("sales(1).xlsx"));
    ASSERT_TRUE(book.ok) << book.error;
    // The heading row takes row 1, so the first data cell is A2. With no worksheet the null
    // pointer makes value() return its mark instead of reading past the list.
    EXPECT_EQ(value(book.sheets.empty() ? nullptr : &book.sheets[0], "A2"), "pears");
}

}  // namespace
}  // namespace orlo::test
