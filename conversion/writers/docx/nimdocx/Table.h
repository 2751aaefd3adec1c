/*
 * Declares handles over records of pugixml nodes: the table record holds the grid, and the cell
 * handles returned by lookups point into that grid as well as into the XML. Make inserts the
 * element, fills it through Create_ and applies default borders and width; cells are then fetched
 * with GetCell and joined with MergeCells. Handles without a record test false, and their setters
 * do nothing.
 */
#pragma once

// WordprocessingML tables: the row and cell skeleton with a grid of merged regions, widths,
// heights, margins, borders and the paragraphs of cells.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "conversion/writers/docx/nimdocx/Handle.h"
#include "conversion/writers/docx/nimdocx/Units.h"

namespace nimdocx {

// A forward declaration is enough, since Paragraph is only named as a return type here; code that
// uses the result needs the full header.
class Paragraph;

// One grid position: the origin and size of the merged region that holds it.
struct Cell {
    // For a covered position these name the top-left cell of the region, not the position itself.
    // After (0,0) and (0,1) are merged, both entries read row 0, column 0, rowSpan 1, colSpan 2.
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
};

struct TableCellRecord {
    // Entry in the table's grid, not owned here. It is null for the temporary handles of Create_,
    // and MergeCells refuses a cell without it.
    Cell* cell = nullptr;
    pugi::xml_node row;
    pugi::xml_node cellNode;
    pugi::xml_node cellProperties;
};

class TableCell : public RecordHandle<TableCellRecord> {
public:
    // The values index the name list in SetVerticalAlignment, so their order has to match it.
    enum Alignment : int { Top = 0, Center = 1, Bottom = 2 };
    using RecordHandle::RecordHandle;
    // A record alone is not enough: without a w:tc the handle counts as empty.
    explicit operator bool() const { return m_impl && m_impl->cellNode; }
    bool empty() const { return !static_cast<bool>(*this); }

    void SetWidth(int width, const std::string& type);
    void SetHeight(int height, const std::string& type);
    void SetVerticalAlignment(Alignment alignment);
    void SetCellSpanning_(int span);
    Paragraph AppendParagraph();
    Paragraph FirstParagraph() const;
    void SetFillColor(const std::string& color);
};

struct TableRecord {
    pugi::xml_node parent;
    pugi::xml_node table;
    pugi::xml_node tableProperties;
    // Make leaves this without columns; SetTableColumnWidths adds them.
    pugi::xml_node tableGrid;
    // Size as passed to Create_. It stays 0 for a simple table, so GetCell then returns an empty
    // handle.
    int rowCount = 0;
    int columnCount = 0;
    // Indexed by row, then by column. Cell handles keep pointers to its entries, so the inner
    // vectors must not be resized while such handles are in use.
    std::vector<std::vector<Cell>> grid;
};

class Table : public RecordHandle<TableRecord> {
public:
    enum Alignment : int { Start = 0, Center = 1, End = 2 };
    using RecordHandle::RecordHandle;
    explicit operator bool() const { return m_impl && m_impl->table; }

    void Create_(int rows, int columns);
    TableCell GetCell(int row, int column);
    TableCell GetCell_(int row, int column);
    bool MergeCells(TableCell first, TableCell second);
    void RemoveCell_(TableCell cell);

    void SetWidth(int width, const std::string& type);
    void SetWidthAuto();
    void SetWidthPercent(double percent);
    void SetTableColumnWidths(const std::vector<int>& widths);
    void SetTableRowHeights(const std::vector<int>& heights);
    void SetCellMargin(const char* name, int width, const std::string& type);
    void SetCellMarginTop(int width, const std::string& type);
    void SetCellMarginBottom(int width, const std::string& type);
    void SetCellMarginLeft(int width, const std::string& type);
    void SetCellMarginRight(int width, const std::string& type);
    void SetAlignment(Alignment alignment);
    void SetTableLeftIndent(int width, const std::string& type);

    void SetBorders_(const char* name, Box::BorderStyle style, double width, const std::string& color);
    void SetTopBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetBottomBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetLeftBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetRightBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetInsideHBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetInsideVBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetInsideBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetOutsideBorders(Box::BorderStyle style, double width, const std::string& color);
    void SetAllBorders(Box::BorderStyle style, double width, const std::string& color);

    // Borders of one cell, on its w:tcPr.
    static void SetBorders_(pugi::xml_node& cellProperties, const char* name, Box::BorderStyle style, double width,
                            const std::string& color);
    static void SetTopBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetBottomBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetLeftBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetRightBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetTl2brBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetTr2blBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetInsideBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetOutsideBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);
    static void SetAllBorders(pugi::xml_node& cellProperties, Box::BorderStyle style, double width, const std::string& color);

    pugi::xml_node GetTableNode() const { return m_impl ? m_impl->table : pugi::xml_node(); }

    // A new w:tbl with w:tblPr and w:tblGrid, inserted by `insert` into `parent`; then, unless
    // simple, Create_; then single 0.5 pt borders and an automatic width.
    template <typename Insert>
    static Table Make(pugi::xml_node parent, Insert insert, int rows, int columns, bool simple)
    {
        // The callback creates the w:tbl and thereby decides its place in the parent; a null node
        // from it ends in an empty handle.
        pugi::xml_node table = insert();
        if (!table)
            return Table();
        // A braced list is evaluated from left to right, so w:tblPr is appended before w:tblGrid,
        // as the schema requires.
        auto* impl = new Impl{parent, table, table.append_child("w:tblPr"), table.append_child("w:tblGrid"), 0, 0, {}};
        Table result(impl);
        // A simple table ignores rows and columns and starts with no w:tr and an empty grid.
        if (!simple)
            result.Create_(rows, columns);
        result.SetAllBorders(Box::Single, 0.5, "auto");
        result.SetWidthAuto();
        return result;
    }
};

}  // namespace nimdocx
