// Table recognition results made into table objects, the acceptance of recognised grids, and
// the table task's failures on the real document-AI library.

#include <gtest/gtest.h>

#include <array>

#include "ModelFixtures.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/utils/nim_algorithm.h"

using nimbra::base::CellPosition;
using nimbra::base::Color;
using nimbra::base::Object;
using nimbra::base::PDFManager;
using nimbra::base::Rect;
using nimbra::base::TableObject;
using nimbra::model::PagemindModel;
using orlo::test::parsed;

namespace {

// A recogniser result owned by the test.
struct Recognised {
    // Holds bare pointers and counts, which get() fills in from the vectors and the string below;
    // those own the data.
    pm_table table{};
    std::vector<int32_t> row_heights, col_widths;
    std::vector<pm_table_line> row_lines, col_lines;
    std::vector<pm_table_cell> cells;
    std::string html = "<table></table>";

    // snprintf cuts a long kind to the fixed array and ends it with a null. The angle of 0.5 has
    // an exact float value, so it can be compared for equality and is written as 0.5 in the JSON.
    Recognised(const char* kind, int rows, int cols)
    {
        std::snprintf(table.type, sizeof table.type, "%s", kind);
        table.rows = rows;
        table.cols = cols;
        table.angle = 0.5f;
    }
    // The same number is used for start and end, so a cell covers one row and one column, both
    // counted from 1.
    void addCell(int row, int col, pm_rect box) { cells.push_back(pm_table_cell{row, row, col, col, 0, 0, 0, 0, 0, nullptr, nullptr, box}); }
    // Sets the pointers as late as possible: adding to a vector may move its storage, and
    // returning the object by value may move the string's. Call it after the last change, and keep
    // the object alive while the result is in use.
    const pm_table& get()
    {
        table.row_heights = row_heights.data();
        table.col_widths = col_widths.data();
        table.row_lines = row_lines.data();
        table.row_line_count = int32_t(row_lines.size());
        table.col_lines = col_lines.data();
        table.col_line_count = int32_t(col_lines.size());
        table.cells = cells.data();
        table.cell_count = int32_t(cells.size());
        table.html = html.data();
        return table;
    }
};

// A grid 80 wide and 40 high. The boxes are measured from the table's own top left corner, not
// from the page's.
Recognised twoByTwo(const char* kind)
{
    Recognised r(kind, 2, 2);
    r.row_heights = {20, 20};
    r.col_widths = {40, 40};
    r.addCell(1, 1, {0, 0, 40, 20});
    r.addCell(1, 2, {40, 0, 80, 20});
    r.addCell(2, 1, {0, 20, 40, 40});
    r.addCell(2, 2, {40, 20, 80, 40});
    return r;
}

// The score of 0.9 belongs to the region; a table made from a recognition result does not take it
// over and has a score of 0.
Object tableRegion(Rect r, nimbra::base::ObjectType type = nimbra::base::kStandardTable)
{
    return Object(type, r, 0.9f, -1);
}

}  // namespace

// The region is given as a ruled table in each case, so an unruled answer can come only from the
// recogniser's kind name. An empty name counts as unruled.
TEST(TableRecognitionResult, TheRecognisersKindNamesDecideRuledOrNot)
{
    struct Case {
        const char* kind;
        nimbra::base::ObjectType type;
        const char* json_type;
    };
    const std::vector<Case> cases = {
        {"std", nimbra::base::kStandardTable, "table_with_line"},
        {"Table_std", nimbra::base::kStandardTable, "table_with_line"},
        {"rimless", nimbra::base::kUnstandardTable, "table_without_line"},
        {"", nimbra::base::kUnstandardTable, "table_without_line"},
    };
    for (const Case& c : cases) {
        Recognised r = twoByTwo(c.kind);
        const TableObject t = PagemindModel::TableFromRecognition(r.get(), tableRegion({0, 0, 80, 40}));
        EXPECT_EQ(t.type, c.type) << c.kind;
        EXPECT_EQ(t.kind_text, c.kind);
        EXPECT_STREQ(parsed(t.json)["type"].GetString(), c.json_type) << c.kind;
    }
}

TEST(TableRecognitionResult, TheTableDocumentAndFieldsFollowTheResult)
{
    Recognised r = twoByTwo("std");
    // Rules win over the sizes given by twoByTwo. Rows at 10, 10, 40 and 90 leave gaps of 0, 30
    // and 50; the doubled rule's gap is dropped, giving [30,50] instead of [20,20]. Columns at 5
    // and 45 give [40], although the table still says two columns.
    r.row_lines = {{0, 10, 80, 10}, {0, 10, 80, 10}, {0, 40, 80, 40}, {0, 90, 80, 90}};
    r.col_lines = {{5, 0, 5, 40}, {45, 0, 45, 40}};
    const TableObject t = PagemindModel::TableFromRecognition(r.get(), tableRegion({-3.5f, 10.9f, 500.2f, 80}));
    // Coordinates are cut towards zero: -3.5 becomes -3, where rounding down would give -4, and
    // 10.9 becomes 10. The document's width and height follow from the cut values: 500 - (-3) =
    // 503 and 80 - 10 = 70.
    EXPECT_EQ(t.position.x0, -3);
    EXPECT_EQ(t.position.y0, 10);
    EXPECT_EQ(t.position.x1, 500);
    EXPECT_EQ(t.position.y1, 80);
    EXPECT_EQ(t.score, 0);
    EXPECT_EQ(t.rows, 2);
    EXPECT_EQ(t.cols, 2);
    EXPECT_EQ(t.angle, 0.5f);
    EXPECT_EQ(t.html, "<table></table>");
    // Positions are four corners, clockwise from the top left. The table's are on the page, while
    // those of its cells stay relative to the table.
    EXPECT_EQ(t.json, R"({"type":"table_with_line","angle":0.5,"width":503,"height":70,"rows":2,"cols":2,)"
                      R"("position":[-3,10,500,10,500,80,-3,80],"height_of_rows":[30,50],"width_of_cols":[40],)"
                      R"("table_cells":[{"start_row":1,"end_row":1,"start_col":1,"end_col":1,"text":"",)"
                      R"("position":[0,0,40,0,40,20,0,20],"lines":[]},)"
                      R"({"start_row":1,"end_row":1,"start_col":2,"end_col":2,"text":"",)"
                      R"("position":[40,0,80,0,80,20,40,20],"lines":[]},)"
                      R"({"start_row":2,"end_row":2,"start_col":1,"end_col":1,"text":"",)"
                      R"("position":[0,20,40,20,40,40,0,40],"lines":[]},)"
                      R"({"start_row":2,"end_row":2,"start_col":2,"end_col":2,"text":"",)"
                      R"("position":[40,20,80,20,80,40,40,40],"lines":[]}]})");
    // The colours and rectangles run parallel to the cells, one entry for each, even when the
    // rectangles are all zero.
    ASSERT_EQ(t.table_cells.size(), 4u);
    EXPECT_EQ(t.cell_colors.size(), 4u);
    EXPECT_EQ(t.cell_rects.size(), 4u);
    for (const Rect& rect : t.cell_rects)
        EXPECT_TRUE(rect.is_zero());
    EXPECT_EQ(t.table_cells[3].first.start_row, 2);
    // Unlike the document, the stored cell is moved to the page: 40 + (-3) = 37 across and 40 + 10
    // = 50 down.
    EXPECT_EQ(t.table_cells[3].second.x0, 37);
    EXPECT_EQ(t.table_cells[3].second.y1, 50);
}

// No rules are given here, so the recogniser's own sizes are used.
TEST(TableRecognitionResult, RowHeightsAndColumnWidthsStopAtTheFirstImplausibleValue)
{
    struct Case {
        std::vector<int32_t> given;
        std::vector<int32_t> kept;
    };
    // 1 and 9999 are kept, 0, negative numbers and 12000 are not. The list ends at the first bad
    // value, so the 35 after it is lost although it is plausible itself, and a bad first value
    // leaves the list empty.
    const std::vector<Case> cases = {
        {{20, 0, 35}, {20}},
        {{20, 12000, 35}, {20}},
        {{1, 9999, 35}, {1, 9999, 35}},
        {{-4, 20, 20}, {}},
    };
    for (const Case& c : cases) {
        Recognised r("std", 3, 3);
        r.row_heights = c.given;
        r.col_widths = c.given;
        const TableObject t = PagemindModel::TableFromRecognition(r.get(), tableRegion({0, 0, 10, 10}));
        EXPECT_EQ(t.height_of_rows, c.kept);
        EXPECT_EQ(t.width_of_cols, c.kept);
        // No cells: the table is built, without a table document.
        EXPECT_TRUE(t.json.empty());
    }
}

using TableCellColours = orlo::test::PageAnalysisTest;

// Ratio 2: the cell (5, 6, 45, 26) of a table at (100, 200) covers points 52.5 to 72.5 across
// and 103 to 113 down, painted red; its neighbour is painted blue.
TEST_F(TableCellColours, EachCellIsMeasuredOnTheHighResolutionPageAndComesBackInItsTrueColour)
{
    // PDF heights count from the bottom: the squares reach from 900 to 925, which is 99 to 124
    // from the top of a page 1024 high, so both cells lie wholly inside their colour.
    loadPage(512, 1024, "1 0 0 rg 50 900 25 25 re f\n0 0 1 rg 100 900 25 25 re f\n");
    Recognised r("std", 1, 2);
    r.row_heights = {20};
    r.col_widths = {40, 40};
    r.addCell(1, 1, {5, 6, 45, 26});
    r.addCell(1, 2, {105, 6, 145, 26});
    const TableObject t = PagemindModel::TableFromRecognition(r.get(), tableRegion({100, 200, 300, 240}));
    ASSERT_EQ(t.table_cells.size(), 2u);
    // The cell's box plus the table's corner: 5 + 100 = 105 and 6 + 200 = 206, still in pixels of
    // the enlarged page.
    EXPECT_EQ(t.table_cells[0].second.x0, 105);
    EXPECT_EQ(t.table_cells[0].second.y0, 206);
    EXPECT_EQ(t.table_cells[0].second.x1, 145);
    EXPECT_EQ(t.table_cells[0].second.y1, 226);
    // Stored with red and blue exchanged.
    EXPECT_EQ(t.cell_colors[0], (Color{0, 0, 255, 0}));
    EXPECT_EQ(t.cell_colors[1], (Color{255, 0, 0, 0}));

    std::vector<TableObject> tables;
    std::vector<nimbra::base::TextLine> lines;
    // Goes through the JSON and back. Reading it exchanges red and blue once more, which restores
    // the true colours, and sets the last component to 255.
    nimbra::utils::NIMAlgorithm::parse_ocr_json_str(PagemindModel::AllObjectToJson({}, {}, {t}), &tables, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].cell_colors[0], (Color{255, 0, 0, 255}));
    EXPECT_EQ(tables[0].cell_colors[1], (Color{0, 0, 255, 255}));
    // Reading also divides by the ratio: (100 + 105) / 2 = 102.5 points.
    EXPECT_EQ(tables[0].table_cells[1].second.x0, 102.5f);
}

TEST(TableAcceptance, OnlyPlausibleGridsAreAccepted)
{
    struct Case {
        const char* name;
        std::vector<int32_t> heights, widths;
        std::vector<CellPosition> cells;
        bool accepted;
    };
    // The order is start row, end row, start column, end column. Nothing covers row 3, column 2,
    // and the grid still counts as full: it is enough that some cell reaches the last row and some
    // cell the last column.
    const std::vector<CellPosition> full = {{1, 1, 1, 1}, {1, 2, 2, 2}, {2, 3, 1, 1}};
    // Sizes must be above 10, so 11 passes and 10 does not, and there must be as many of them as
    // the 3 rows and 2 columns set below.
    const std::vector<Case> cases = {
        {"a full grid", {11, 30, 40}, {20, 20}, full, true},
        {"a row height of exactly 10", {11, 10, 40}, {20, 20}, full, false},
        {"a column width of 10", {11, 30, 40}, {20, 10}, full, false},
        {"one row height short", {11, 30}, {20, 20}, full, false},
        {"one column width too many", {11, 30, 40}, {20, 20, 20}, full, false},
        {"no cell in the last row", {11, 30, 40}, {20, 20}, {{1, 1, 1, 1}, {1, 2, 2, 2}}, false},
        {"no cell in the last column", {11, 30, 40}, {20, 20}, {{1, 3, 1, 1}}, false},
        {"last row and column in different cells", {11, 30, 40}, {20, 20}, {{3, 3, 1, 1}, {1, 1, 2, 2}}, true},
    };
    for (const Case& c : cases) {
        TableObject t(nimbra::base::kStandardTable, {}, 0, -1);
        t.rows = 3;
        t.cols = 2;
        t.height_of_rows = c.heights;
        t.width_of_cols = c.widths;
        for (const CellPosition& cell : c.cells)
            t.table_cells.emplace_back(cell, Rect{});
        EXPECT_EQ(PagemindModel::IsAcceptedTable(t), c.accepted) << c.name;
    }
}

TEST(TableAcceptance, RejectedTablesLeaveTheLayoutAndTheWalkReexaminesTheirPlace)
{
    // Each region's score tells the stand-in recogniser what to answer.
    const auto recognise = [](const Object& region, TableObject& table) {
        if (region.score < 0.5f)
            return -3;
        table.rows = 1;
        table.cols = 1;
        // A score of 0.9 gives a height of 20, which is accepted; 0.6 gives 10, which
        // IsAcceptedTable refuses.
        table.height_of_rows = {region.score > 0.8f ? 20 : 10};
        table.width_of_cols = {20};
        table.table_cells.emplace_back(CellPosition{1, 1, 1, 1}, Rect{});
        table.position = region.position;
        return 0;
    };
    // The two rejected tables stand side by side on purpose: once the first is erased the second
    // moves into its place, and a walk that stepped on would miss it.
    std::vector<Object> objects = {
        Object(nimbra::base::kTitle, {0, 0, 1, 1}, 0.9f, -1),
        Object(nimbra::base::kStandardTable, {1, 1, 2, 2}, 0.4f, -1),     // recognition fails
        Object(nimbra::base::kUnstandardTable, {2, 2, 3, 3}, 0.6f, -1),   // row height 10
        Object(nimbra::base::kStandardTable, {3, 3, 4, 4}, 0.9f, -1),     // accepted
        Object(nimbra::base::kParagraph, {4, 4, 5, 5}, 0.9f, -1),
    };
    std::vector<TableObject> tables;
    PagemindModel::AcceptTables(objects, tables, recognise);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].type, nimbra::base::kTitle);
    // The accepted table has moved from place 3 to place 1, and the order of the remaining objects
    // is unchanged.
    EXPECT_EQ(objects[1].position.x0, 3);
    EXPECT_EQ(objects[2].type, nimbra::base::kParagraph);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].position.x0, 3);
}

TEST(TableTask, FailuresLeaveTheTableAsItWas)
{
    // 400 x 300 pixels of three bytes each; the pm_image borrows this array, which outlives the
    // calls.
    std::array<uint8_t, 400 * 300 * 3> pixels{};
    const pm_image image{pixels.data(), 3, 400, 300};
    void* none = nullptr;
    struct Case {
        const char* name;
        Rect region;
        nimbra::base::ObjectType type;
        int code;
    };
    // The first region sticks out of the picture on the left and right and still gets as far as
    // the handle. The last one has no part inside the picture and is refused as an argument,
    // before the null handle matters.
    const std::vector<Case> cases = {
        {"no table handle, ruled", {-3.5f, 10.9f, 500.2f, 80}, nimbra::base::kStandardTable, PM_INVALID_HANDLE},
        {"no table handle, unruled, tried twice", {0, 0, 50, 50}, nimbra::base::kUnstandardTable, PM_INVALID_HANDLE},
        {"a region wholly outside the image", {500, 400, 600, 500}, nimbra::base::kStandardTable,
         PM_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        // Filled with unusual values, so that a task which wrote to the table before failing would
        // show.
        TableObject table(nimbra::base::kStandardTable, {1, 2, 3, 4}, 0.25f, 7);
        table.json = "kept";
        EXPECT_EQ(PagemindModel::ProcessTableRecTask(&none, image, tableRegion(c.region, c.type), table), c.code)
            << c.name;
        EXPECT_EQ(table.json, "kept") << c.name;
        EXPECT_EQ(table.index, 7) << c.name;
    }
}
