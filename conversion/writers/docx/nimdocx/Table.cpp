/*
 * Writes table markup straight into a pugixml tree, while a parallel grid of Cell entries
 * remembers which merged region holds each position. Create_ builds both together, GetCell
 * resolves a position through the grid to the origin of its region, and GetCell_ turns that origin
 * into the matching w:tc by adding up column spans. MergeCells changes both structures, and later
 * lookups depend on the two staying in step. The setters write widths, heights, margins and
 * borders into property nodes and do nothing on an empty handle or node.
 */
#include "conversion/writers/docx/nimdocx/Table.h"

#include <string_view>

#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Child;
using detail::Set;

namespace {

// A row's properties, made as the row's first child: readers skip a w:trPr that follows the cells.
pugi::xml_node RowProperties(pugi::xml_node row)
{
    pugi::xml_node properties = row.child("w:trPr");
    return properties ? properties : row.prepend_child("w:trPr");
}

}  // namespace

void TableCell::SetWidth(int width, const std::string& type)
{
    if (!m_impl)
        return;
    pugi::xml_node w = Child(m_impl->cellProperties, "w:tcW");
    Set(w, "w:w", width);
    Set(w, "w:type", type);
}

// The height belongs to the row, so the cells of one row share a single value and setting it
// through one of them applies to the whole row.
void TableCell::SetHeight(int height, const std::string& type)
{
    if (!m_impl || !m_impl->row)
        return;
    pugi::xml_node h = Child(RowProperties(m_impl->row), "w:trHeight");
    Set(h, "w:val", height);
    Set(h, "w:type", type);
}

// An alignment outside 0 to 2 falls back to top, which keeps the index inside names.
void TableCell::SetVerticalAlignment(Alignment alignment)
{
    static const char* const names[] = {"top", "center", "bottom"};
    if (m_impl)
        Set(Child(m_impl->cellProperties, "w:vAlign"), "w:val", names[alignment >= 0 && alignment <= 2 ? alignment : 0]);
}

// A cell without w:gridSpan spans one column, so a span of 1 removes the element instead of
// writing it. Only the XML changes here; MergeCells updates the grid.
void TableCell::SetCellSpanning_(int span)
{
    if (!m_impl)
        return;
    if (span != 1)
        Set(Child(m_impl->cellProperties, "w:gridSpan"), "w:val", span);
    else if (pugi::xml_node g = m_impl->cellProperties.child("w:gridSpan"))
        m_impl->cellProperties.remove_child(g);
}

// The paragraph gets its w:pPr at once, because the properties have to come before the runs.
Paragraph TableCell::AppendParagraph()
{
    if (!m_impl || !m_impl->cellNode)
        return Paragraph();
    pugi::xml_node p = m_impl->cellNode.append_child("w:p");
    return Paragraph(m_impl->cellNode, p, p.append_child("w:pPr"));
}

// A cell filled by Create_ has a paragraph to return. Without a w:p the result wraps null nodes.
Paragraph TableCell::FirstParagraph() const
{
    if (!m_impl)
        return Paragraph();
    pugi::xml_node p = m_impl->cellNode.child("w:p");
    return Paragraph(m_impl->cellNode, p, p.child("w:pPr"));
}

void TableCell::SetFillColor(const std::string& color)
{
    if (m_impl)
        Set(Child(m_impl->cellProperties, "w:shd"), "w:fill", color);
}

// Fills the grid first, with each position as its own 1 by 1 region, then appends the matching
// w:tr and w:tc nodes. Rows are added to what the grid and the table already hold, so call it once
// on a new table, as Make does.
void Table::Create_(int rows, int columns)
{
    if (!m_impl)
        return;
    m_impl->rowCount = rows;
    m_impl->columnCount = columns;
    if (rows <= 0)
        return;
    for (int r = 0; r < rows; ++r) {
        std::vector<Cell> row;
        for (int c = 0; c < columns; ++c)
            row.push_back({r, c, 1, 1});
        m_impl->grid.push_back(std::move(row));
    }
    for (int r = 0; r < rows; ++r) {
        pugi::xml_node tr = m_impl->table.append_child("w:tr");
        for (int c = 0; c < columns; ++c) {
            pugi::xml_node tc = tr.append_child("w:tc");
            pugi::xml_node tcPr = tc.append_child("w:tcPr");
            // This handle serves only to append the paragraph, so it carries no grid entry. The
            // paragraph is needed because a w:tc may not be left without block content.
            TableCell cell(new TableCell::Impl{nullptr, tr, tc, tcPr});
            cell.AppendParagraph();
        }
    }
}

// Returns the cell of the region that covers a position. After (0,0) and (0,1) are merged, the
// entry at (0,1) holds row 0 and column 0, so both positions lead to the same w:tc. Positions out
// of range give an empty handle.
TableCell Table::GetCell(int row, int column)
{
    if (!m_impl || row < 0 || row >= m_impl->rowCount || column < 0 || column >= m_impl->columnCount ||
        static_cast<size_t>(row) >= m_impl->grid.size() || static_cast<size_t>(column) >= m_impl->grid[static_cast<size_t>(row)].size())
        return TableCell();
    const Cell& cell = m_impl->grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return GetCell_(cell.row, cell.col);
}

// Expects the column where a cell begins in that row and does not follow the grid to a merged
// origin. MergeCells relies on this to reach the continuation cells in the lower rows of a region.
TableCell Table::GetCell_(int row, int column)
{
    if (!m_impl || row < 0 || column < 0 || static_cast<size_t>(row) >= m_impl->grid.size() ||
        static_cast<size_t>(column) >= m_impl->grid[static_cast<size_t>(row)].size())
        return TableCell();
    pugi::xml_node tr = m_impl->table.child("w:tr");
    for (int i = 0; i < row && tr; ++i)
        tr = tr.next_sibling("w:tr");
    if (!tr)
        return TableCell();
    pugi::xml_node tc = tr.child("w:tc");
    if (column > 0) {
        int running = 0;
        const auto& cells = m_impl->grid[static_cast<size_t>(row)];
        // The variable running is the grid column at which tc starts. With columns 0 and 1 merged,
        // a search for column 2 adds a span of 2, moves to the second w:tc and stops, since that
        // node begins at column 2.
        while (tc) {
            running += static_cast<size_t>(running) < cells.size() ? cells[static_cast<size_t>(running)].colSpan : 1;
            tc = tc.next_sibling("w:tc");
            if (running >= column)
                break;
        }
    }
    if (!tc)
        return TableCell();
    // Points into the grid itself, so MergeCells reads the current spans through it. The pointer
    // is good only while the grid keeps its storage.
    Cell* cell = &m_impl->grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return TableCell(new TableCell::Impl{cell, tr, tc, tc.child("w:tcPr")});
}

// Drops the w:tc with its content but leaves the grid alone; MergeCells rewrites the affected
// entries afterwards. Handles to the removed node must not be used again.
void Table::RemoveCell_(TableCell cell)
{
    if (!cell)
        return;
    pugi::xml_node row = cell.impl()->row;
    row.remove_child(cell.impl()->cellNode);
}

// Joins two touching regions if together they form a rectangle: same row and row span side by
// side, or same column and column span one above the other. The order of the arguments does not
// matter, and false is returned before anything has changed. Both cells must belong to this table,
// because their rows and columns index its grid unchecked.
bool Table::MergeCells(TableCell first, TableCell second)
{
    if (!m_impl || !first || !second || !first.impl()->cell || !second.impl()->cell)
        return false;
    // Copies are needed because the handles point into the grid, whose entries are rewritten below
    // while these values still serve as loop bounds.
    const Cell a = *first.impl()->cell;
    const Cell b = *second.impl()->cell;
    auto& grid = m_impl->grid;
    auto region = [&](const Cell& c, auto&& visit) {
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            for (int k = c.col; k < c.col + c.colSpan; ++k)
                visit(grid[static_cast<size_t>(r)][static_cast<size_t>(k)]);
    };
    if (a.row == b.row) {
        if (a.col == b.col || a.rowSpan != b.rowSpan)
            return false;
        const Cell& left = a.col < b.col ? a : b;
        const Cell& right = a.col < b.col ? b : a;
        // The right region must start where the left one ends: with the left at column 0 spanning
        // 2, that is column 2. If the right one spans 1, the merged span is 2 - 0 + 1 = 3.
        if (right.col - left.col != left.colSpan)
            return false;
        const int span = right.col - left.col + right.colSpan;
        // A horizontal merge keeps one w:tc per row with a wider w:gridSpan, so the right cells go
        // in each row of the region. This happens while the grid still has the old spans that
        // GetCell_ counts with.
        for (int r = right.row; r < right.row + right.rowSpan; ++r)
            RemoveCell_(GetCell_(r, right.col));
        for (int r = left.row; r < left.row + left.rowSpan; ++r)
            GetCell_(r, left.col).SetCellSpanning_(span);
        const Cell leftCopy = left;
        const Cell rightCopy = right;
        auto widen = [&](Cell& c) {
            c.col = leftCopy.col;
            c.colSpan = span;
        };
        region(leftCopy, widen);
        region(rightCopy, widen);
        return true;
    }
    if (a.col != b.col || a.colSpan != b.colSpan)
        return false;
    const Cell& upper = a.row < b.row ? a : b;
    const Cell& lower = a.row < b.row ? b : a;
    if (lower.row - upper.row != upper.rowSpan)
        return false;
    // An upper region at row 0 spanning 1 and a lower one at row 1 spanning 2 give 1 - 0 + 2 = 3
    // rows.
    const int span = lower.row - upper.row + lower.rowSpan;
    TableCell upperCell = GetCell_(upper.row, upper.col);
    TableCell lowerCell = GetCell_(lower.row, lower.col);
    pugi::xml_node upperProperties = upperCell.impl() ? upperCell.impl()->cellProperties : pugi::xml_node();
    pugi::xml_node lowerProperties = lowerCell.impl() ? lowerCell.impl()->cellProperties : pugi::xml_node();
    // A vertical merge removes no w:tc: the top cell is marked restart and those beneath it
    // continue. An upper region that was merged before already has its mark and keeps it.
    if (!upperProperties.child("w:vMerge"))
        upperProperties.append_child("w:vMerge").append_attribute("w:val").set_value("restart");
    if (pugi::xml_node merge = lowerProperties.child("w:vMerge")) {
        // The top cell of a lower region merged earlier says restart, which would begin a separate
        // region. Changing it to continue joins the two; its further rows already say continue.
        if (std::string_view(merge.attribute("w:val").value()) == "restart")
            merge.attribute("w:val").set_value("continue");
    } else {
        lowerProperties.append_child("w:vMerge").append_attribute("w:val").set_value("continue");
    }
    const Cell upperCopy = upper;
    const Cell lowerCopy = lower;
    region(upperCopy, [&](Cell& c) { c.rowSpan = span; });
    region(lowerCopy, [&](Cell& c) {
        c.row = upperCopy.row;
        c.rowSpan = span;
    });
    return true;
}

void Table::SetWidth(int width, const std::string& type)
{
    if (!m_impl)
        return;
    pugi::xml_node w = Child(m_impl->tableProperties, "w:tblW");
    Set(w, "w:w", width);
    Set(w, "w:type", type);
}

void Table::SetWidthAuto() { SetWidth(0, "auto"); }
// The type pct counts in fiftieths of a percent, hence the division by 0.02: 50 percent becomes
// 2500. A remaining fraction is cut off.
void Table::SetWidthPercent(double percent) { SetWidth(static_cast<int>(percent / 0.02), "pct"); }

// Appends one w:gridCol per width, converted from points to twips, so 36 becomes 720. A second
// call adds columns after the existing ones instead of replacing them.
void Table::SetTableColumnWidths(const std::vector<int>& widths)
{
    if (!m_impl || !m_impl->tableGrid)
        return;
    for (int width : widths)
        m_impl->tableGrid.append_child("w:gridCol").append_attribute("w:w").set_value(Pt2Twip(width));
}

// Heights are matched to rows from the top, and the shorter of the two sequences ends the loop;
// rows beyond it are left as they are.
void Table::SetTableRowHeights(const std::vector<int>& heights)
{
    if (!m_impl || heights.empty())
        return;
    size_t i = 0;
    for (pugi::xml_node tr = m_impl->table.child("w:tr"); tr && i < heights.size(); tr = tr.next_sibling("w:tr"), ++i)
        Set(Child(RowProperties(tr), "w:trHeight"), "w:val", Pt2Twip(heights[i]));
}

void Table::SetCellMargin(const char* name, int width, const std::string& type)
{
    if (!m_impl)
        return;
    pugi::xml_node side = Child(Child(m_impl->tableProperties, "w:tblCellMar"), name);
    Set(side, "w:w", width);
    Set(side, "w:type", type);
}
void Table::SetCellMarginTop(int width, const std::string& type) { SetCellMargin("w:top", width, type); }
void Table::SetCellMarginBottom(int width, const std::string& type) { SetCellMargin("w:bottom", width, type); }
// Left and right are written as the logical sides w:start and w:end, which follow the reading
// direction of the table.
void Table::SetCellMarginLeft(int width, const std::string& type) { SetCellMargin("w:start", width, type); }
void Table::SetCellMarginRight(int width, const std::string& type) { SetCellMargin("w:end", width, type); }

void Table::SetAlignment(Alignment alignment)
{
    static const char* const names[] = {"start", "center", "end"};
    if (m_impl)
        Set(Child(m_impl->tableProperties, "w:jc"), "w:val", names[alignment >= 0 && alignment <= 2 ? alignment : 0]);
}

void Table::SetTableLeftIndent(int width, const std::string& type)
{
    if (!m_impl)
        return;
    pugi::xml_node indent = Child(m_impl->tableProperties, "w:tblInd");
    Set(indent, "w:w", width);
    Set(indent, "w:type", type);
}

void Table::SetBorders_(const char* name, Box::BorderStyle style, double width, const std::string& color)
{
    if (!m_impl || !m_impl->tableProperties)
        return;
    pugi::xml_node borders = Child(m_impl->tableProperties, "w:tblBorders");
    nimdocx::SetBorders(borders, name, style, width, color.c_str());
}
void Table::SetTopBorders(Box::BorderStyle s, double w, const std::string& c) { SetBorders_("w:top", s, w, c); }
void Table::SetBottomBorders(Box::BorderStyle s, double w, const std::string& c) { SetBorders_("w:bottom", s, w, c); }
void Table::SetLeftBorders(Box::BorderStyle s, double w, const std::string& c) { SetBorders_("w:left", s, w, c); }
void Table::SetRightBorders(Box::BorderStyle s, double w, const std::string& c) { SetBorders_("w:right", s, w, c); }
void Table::SetInsideHBorders(Box::BorderStyle s, double w, const std::string& c) { SetBorders_("w:insideH", s, w, c); }
void Table::SetInsideVBorders(Box::BorderStyle s, double w, const std::string& c) { SetBorders_("w:insideV", s, w, c); }
void Table::SetInsideBorders(Box::BorderStyle s, double w, const std::string& c)
{
    SetInsideHBorders(s, w, c);
    SetInsideVBorders(s, w, c);
}
void Table::SetOutsideBorders(Box::BorderStyle s, double w, const std::string& c)
{
    SetTopBorders(s, w, c);
    SetBottomBorders(s, w, c);
    SetLeftBorders(s, w, c);
    SetRightBorders(s, w, c);
}
void Table::SetAllBorders(Box::BorderStyle s, double w, const std::string& c)
{
    SetOutsideBorders(s, w, c);
    SetInsideBorders(s, w, c);
}

void Table::SetBorders_(pugi::xml_node& cellProperties, const char* name, Box::BorderStyle style, double width,
                        const std::string& color)
{
    if (!cellProperties)
        return;
    pugi::xml_node borders = Child(cellProperties, "w:tcBorders");
    nimdocx::SetBorders(borders, name, style, width, color.c_str());
}
void Table::SetTopBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c) { SetBorders_(n, "w:top", s, w, c); }
void Table::SetBottomBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c) { SetBorders_(n, "w:bottom", s, w, c); }
void Table::SetLeftBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c) { SetBorders_(n, "w:left", s, w, c); }
void Table::SetRightBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c) { SetBorders_(n, "w:right", s, w, c); }
void Table::SetTl2brBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c) { SetBorders_(n, "w:tl2br", s, w, c); }
void Table::SetTr2blBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c) { SetBorders_(n, "w:tr2bl", s, w, c); }
// For a single cell, inside means the two diagonals, unlike the table version, which sets the
// lines between cells. SetAllBorders on a cell therefore includes the diagonals.
void Table::SetInsideBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c)
{
    SetTl2brBorders(n, s, w, c);
    SetTr2blBorders(n, s, w, c);
}
void Table::SetOutsideBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c)
{
    SetTopBorders(n, s, w, c);
    SetBottomBorders(n, s, w, c);
    SetLeftBorders(n, s, w, c);
    SetRightBorders(n, s, w, c);
}
void Table::SetAllBorders(pugi::xml_node& n, Box::BorderStyle s, double w, const std::string& c)
{
    SetOutsideBorders(n, s, w, c);
    SetInsideBorders(n, s, w, c);
}

}  // namespace nimdocx
