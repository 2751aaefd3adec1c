/*
 * Builds text spans, cells and tables from plain numbers, and writes a line's spans back as one
 * string that a test can compare.
 */
#include "TableShapes.h"

#include <algorithm>

namespace orlo::test {

TextSpan textSpan(const std::string& text, float x, float top, float advance, float height)
{
    TextSpan span;
    for (size_t k = 0; k < text.size(); ++k) {
        nimbra::base::Char c;
        // Without the cast, a byte above 127 would turn negative where char is signed.
        c.unicode = (unsigned char)text[k];
        c.box = Rect{x + advance * float(k), top, x + advance * float(k + 1), top + height};
        // With y growing downwards, the origin is the box's bottom left corner.
        c.origin = {c.box.x0, c.box.y1};
        span.chars.push_back(c);
    }
    span.rect = Rect{x, top, x + advance * float(text.size()), top + height};
    span.text = text;
    return span;
}

Cell cell(int startRow, int endRow, int startCol, int endCol, Rect r)
{
    return {CellPosition{startRow, endRow, startCol, endCol}, r};
}

TableObject tableOf(const Rect& position, std::vector<Cell> cells)
{
    TableObject table(nimbra::base::kStandardTable, position, 1, -1);
    for (const Cell& c : cells) {
        table.rows = std::max(table.rows, c.first.end_row);
        table.cols = std::max(table.cols, c.first.end_col);
    }
    // Moved only now, since the loop above still reads the cells for their largest end_row and
    // end_col.
    table.table_cells = std::move(cells);
    return table;
}

std::string spansText(const TextLine& line)
{
    std::string out;
    for (const TextSpan& span : line.spans) {
        if (!out.empty())
            out += "|";
        // A tab comes out as a visible backslash and t.
        for (const auto& c : span.chars)
            out += c.unicode == 9 ? std::string("\\t") : std::string(1, (char)c.unicode);
    }
    return out;
}

}  // namespace orlo::test
