// Tables: the skeleton, merged regions, widths, heights, margins and borders.

#include <gtest/gtest.h>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;
using nimdocx::Table;
using nimdocx::TableCell;

// Each test starts from a new document holding one table of two rows and three columns. A test
// changes the table through the writer's own calls and then reads the XML tree in memory, so
// element names, order and attribute values are checked without saving a file.
class DocxTable : public ::testing::Test {
protected:
    nimdocx::Document doc;
    // Declared after doc because its initializer calls doc, and members are constructed in
    // declaration order.
    Table table = doc.AppendTable(2, 3);
    pugi::xml_node tbl() const { return table.GetTableNode(); }
    // Two pugi nodes compare equal when they refer to the same element, so this shows whether two
    // grid positions share one w:tc.
    pugi::xml_node tc(const TableCell& cell) const { return cell.impl()->cellNode; }
};

TEST_F(DocxTable, ANewTableHasBordersAutomaticWidthAndOneParagraphPerCell)
{
    EXPECT_EQ(ChildNames(tbl()), (std::vector<std::string>{"w:tblPr", "w:tblGrid", "w:tr", "w:tr"}));
    EXPECT_EQ(ChildNames(tbl().child("w:tblPr")), (std::vector<std::string>{"w:tblBorders", "w:tblW"}));
    EXPECT_EQ(ChildNames(tbl().child("w:tblPr").child("w:tblBorders")),
              (std::vector<std::string>{"w:top", "w:bottom", "w:left", "w:right", "w:insideH", "w:insideV"}));
    // Border sizes count eighths of a point, so 4 is a half-point line.
    EXPECT_EQ(Count(tbl(), "w:tblPr/w:tblBorders/*[@w:val='single'][@w:sz='4'][@w:color='auto']"), 6u);
    EXPECT_EQ(Value(tbl(), "w:tblPr/w:tblW/@w:type"), "auto");
    EXPECT_EQ(Count(tbl(), "w:tr/w:tc"), 6u);
    EXPECT_EQ(Count(tbl(), "w:tr/w:tc/w:tcPr"), 6u);
    EXPECT_EQ(Count(tbl(), "w:tr/w:tc/w:p/w:pPr"), 6u);

    // The simple form takes a size but creates neither rows nor grid columns, so even position 0,
    // 0 finds no cell.
    Table simple = doc.AppendSimpleTable(3, 4);
    EXPECT_EQ(Count(simple.GetTableNode(), "w:tr"), 0u);
    EXPECT_EQ(Count(simple.GetTableNode(), "w:tblGrid/*"), 0u);
    EXPECT_FALSE(simple.GetCell(0, 0));
}

TEST_F(DocxTable, LookupsOutsideTheGridGiveEmptyCells)
{
    // One step past each side of the grid: rows run 0 to 1 and columns 0 to 2, which makes 1, 2
    // the last position with a cell.
    const std::pair<int, int> outside[] = {{-1, 0}, {2, 0}, {0, 3}, {0, -1}};
    for (const auto& [row, column] : outside)
        EXPECT_FALSE(table.GetCell(row, column)) << row << "," << column;
    EXPECT_TRUE(table.GetCell(1, 2));
}

TEST_F(DocxTable, MergingAcrossColumnsKeepsTheLeftCell)
{
    table.GetCell(0, 0).FirstParagraph().AppendRun("kept");
    table.GetCell(0, 1).FirstParagraph().AppendRun("dropped");
    ASSERT_TRUE(table.MergeCells(table.GetCell(0, 0), table.GetCell(0, 1)));
    EXPECT_EQ(Count(tbl(), "w:tr[1]/w:tc"), 2u);
    EXPECT_EQ(Value(tbl(), "w:tr[1]/w:tc[1]/w:tcPr/w:gridSpan/@w:val"), "2");
    EXPECT_EQ(Value(tbl(), "w:tr[1]/w:tc[1]"), "kept");
    // Both grid columns now lead to the surviving w:tc. Column 2 keeps its grid number although it
    // is the second element of the row, so a grid column must not be used as an element index.
    EXPECT_EQ(tc(table.GetCell(0, 1)), tc(table.GetCell(0, 0)));
    EXPECT_EQ(tc(table.GetCell(0, 2)), tbl().select_node("w:tr[1]/w:tc[2]").node());
    // Not adjacent, different rows and columns, or the same cell: refused.
    EXPECT_FALSE(table.MergeCells(table.GetCell(1, 0), table.GetCell(1, 2)));
    EXPECT_FALSE(table.MergeCells(table.GetCell(1, 0), table.GetCell(0, 2)));
    EXPECT_FALSE(table.MergeCells(table.GetCell(1, 1), table.GetCell(1, 1)));
    EXPECT_FALSE(table.MergeCells(TableCell(), table.GetCell(1, 1)));
}

TEST_F(DocxTable, MergingAcrossRowsMarksRestartAndContinue)
{
    // The lower cell is passed first, yet the upper one gets restart: the result follows the
    // position in the grid, not the argument order.
    ASSERT_TRUE(table.MergeCells(table.GetCell(1, 0), table.GetCell(0, 0)));
    EXPECT_EQ(Value(tbl(), "w:tr[1]/w:tc[1]/w:tcPr/w:vMerge/@w:val"), "restart");
    EXPECT_EQ(Value(tbl(), "w:tr[2]/w:tc[1]/w:tcPr/w:vMerge/@w:val"), "continue");
    EXPECT_EQ(tc(table.GetCell(1, 0)), tc(table.GetCell(0, 0)));
    // A two-row region and a one-row cell beside it do not merge.
    EXPECT_FALSE(table.MergeCells(table.GetCell(0, 0), table.GetCell(0, 1)));
    // Column 1 has to become a two-row region first; then both regions cover the same rows and can
    // join. Each row drops from three w:tc to two, and both rows carry the span of 2.
    ASSERT_TRUE(table.MergeCells(table.GetCell(0, 1), table.GetCell(1, 1)));
    ASSERT_TRUE(table.MergeCells(table.GetCell(0, 0), table.GetCell(0, 1)));
    EXPECT_EQ(Count(tbl(), "w:tr[1]/w:tc"), 2u);
    EXPECT_EQ(Count(tbl(), "w:tr[2]/w:tc"), 2u);
    EXPECT_EQ(Value(tbl(), "w:tr[1]/w:tc[1]/w:tcPr/w:gridSpan/@w:val"), "2");
    EXPECT_EQ(Value(tbl(), "w:tr[2]/w:tc[1]/w:tcPr/w:gridSpan/@w:val"), "2");
    EXPECT_EQ(tc(table.GetCell(1, 1)), tc(table.GetCell(0, 0)));
    EXPECT_EQ(tc(table.GetCell(1, 2)), tbl().select_node("w:tr[2]/w:tc[2]").node());
}

TEST_F(DocxTable, WidthsHeightsMarginsAndAlignment)
{
    // Percent widths are stored in fiftieths of a percent: 50 * 50 = 2500. The double nearest 33.3
    // is slightly smaller, so its product falls just under 1665 and is cut to 1664.
    const std::pair<double, const char*> percents[] = {{50, "2500"}, {33.3, "1664"}, {100, "5000"}};
    for (const auto& [percent, value] : percents) {
        table.SetWidthPercent(percent);
        EXPECT_EQ(Value(tbl(), "w:tblPr/w:tblW/@w:w"), value);
        EXPECT_EQ(Value(tbl(), "w:tblPr/w:tblW/@w:type"), "pct");
    }
    table.SetTableColumnWidths({100, 150, 200});
    // A second call adds three more w:gridCol after the first three, so the second one still holds
    // 150 * 20 = 3000.
    table.SetTableColumnWidths({1, 2, 3});
    EXPECT_EQ(Count(tbl(), "w:tblGrid/w:gridCol"), 6u);
    EXPECT_EQ(Value(tbl(), "w:tblGrid/w:gridCol[2]/@w:w"), "3000");
    // Three heights for two rows: the surplus one is ignored. 14 points are 14 * 20 = 280 twips.
    table.SetTableRowHeights({14, 20, 30});
    EXPECT_EQ(Value(tbl(), "w:tr[1]/w:trPr/w:trHeight/@w:val"), "280");
    EXPECT_EQ(std::string(tbl().child("w:tr").first_child().name()), "w:trPr");  // before the cells
    EXPECT_EQ(Count(tbl(), "w:tr/w:trPr"), 2u);
    table.SetTableRowHeights({});
    TableCell cell = table.GetCell(1, 1);
    // Height belongs to the row, so the cell writes it into its w:tr, and the second call replaces
    // the first.
    cell.SetHeight(500, "exact");
    cell.SetHeight(600, "atLeast");
    EXPECT_EQ(Value(tbl(), "w:tr[2]/w:trPr/w:trHeight/@w:val"), "600");
    EXPECT_EQ(Value(tbl(), "w:tr[2]/w:trPr/w:trHeight/@w:type"), "atLeast");
    cell.SetWidth(1200, "dxa");
    cell.SetVerticalAlignment(TableCell::Bottom);
    cell.SetFillColor("FFFF00");
    // Going back to a span of 1 removes w:gridSpan, which is why it is missing from the names
    // below.
    cell.SetCellSpanning_(2);
    cell.SetCellSpanning_(1);
    EXPECT_EQ(ChildNames(cell.impl()->cellProperties), (std::vector<std::string>{"w:tcW", "w:vAlign", "w:shd"}));
    EXPECT_EQ(AttributeNames(cell.impl()->cellProperties.child("w:shd")), (std::vector<std::string>{"w:fill"}));
    cell.AppendParagraph().AppendRun("second");
    EXPECT_EQ(Count(tc(cell), "w:p"), 2u);

    table.SetCellMarginLeft(100, "dxa");
    table.SetCellMarginRight(110, "dxa");
    // A zero margin is still written; it is not the same as leaving the margin unset.
    table.SetCellMarginTop(0, "dxa");
    table.SetAlignment(Table::Center);
    table.SetTableLeftIndent(-50, "dxa");
    EXPECT_EQ(ChildNames(tbl().child("w:tblPr").child("w:tblCellMar")), (std::vector<std::string>{"w:start", "w:end", "w:top"}));
    EXPECT_EQ(Value(tbl(), "w:tblPr/w:jc/@w:val"), "center");
    EXPECT_EQ(Value(tbl(), "w:tblPr/w:tblInd/@w:w"), "-50");
}

TEST_F(DocxTable, CellBordersIncludeTheDiagonals)
{
    pugi::xml_node tcPr = table.GetCell(0, 0).impl()->cellProperties;
    Table::SetAllBorders(tcPr, nimdocx::Box::Dotted, 1, "FF0000");
    EXPECT_EQ(ChildNames(tcPr.child("w:tcBorders")),
              (std::vector<std::string>{"w:top", "w:bottom", "w:left", "w:right", "w:tl2br", "w:tr2bl"}));
    EXPECT_EQ(Count(tcPr, "w:tcBorders/*[@w:sz='8'][@w:val='dotted']"), 6u);
    // A default-constructed pugi node is null, and the call has to return without creating
    // anything.
    pugi::xml_node none;
    Table::SetAllBorders(none, nimdocx::Box::Single, 1, "auto");  // nothing to write into
    // Only the outer edges change; the inside lines keep the single style the table was created
    // with.
    table.SetOutsideBorders(nimdocx::Box::Double, 1.5, "000000");
    EXPECT_EQ(Value(tbl(), "w:tblPr/w:tblBorders/w:top/@w:val"), "double");
    EXPECT_EQ(Value(tbl(), "w:tblPr/w:tblBorders/w:insideH/@w:val"), "single");
}

}  // namespace
