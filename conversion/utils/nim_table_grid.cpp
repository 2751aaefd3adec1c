/*
 * Checks the sizes first, then walks the cells once, marking each covered position in a flat
 * row-by-row bitmap and returning false at the first violation. A table with positive dimensions
 * and no cells passes.
 */
#include "conversion/utils/nim_table_grid.h"

#include <vector>

namespace nimbra::utils {

using nimbra::base::CellPosition;
using nimbra::base::TableObject;

bool is_valid_table_grid(const TableObject& table)
{
    const auto& cells = table.table_cells;
    if (table.rows <= 0 || table.cols <= 0)
        return false;
    if (table.cell_colors.size() < cells.size() || table.cell_borders.size() < cells.size() ||
        table.cell_texts.size() < cells.size())
        return false;
    std::vector<bool> taken(size_t(table.rows) * size_t(table.cols), false);
    const CellPosition* previous = nullptr;
    for (const auto& [p, rect] : cells) {
        // Rows and columns count from 1, and this range test must come before the bitmap is
        // indexed.
        if (p.start_row < 1 || p.start_row > p.end_row || p.end_row > table.rows || p.start_col < 1 ||
            p.start_col > p.end_col || p.end_col > table.cols)
            return false;
        if (previous && (p.start_row < previous->start_row ||
                         (p.start_row == previous->start_row && p.start_col <= previous->start_col)))
            return false;
        for (int32_t r = p.start_row; r <= p.end_row; ++r)
            for (int32_t c = p.start_col; c <= p.end_col; ++c) {
                // The slot is a std::vector<bool> proxy, so assigning to it sets the bit in taken.
                // With 3 columns, row 2 column 1 is index 3.
                auto slot = taken[size_t(r - 1) * size_t(table.cols) + size_t(c - 1)];
                if (slot)
                    return false;
                slot = true;
            }
        previous = &p;
    }
    return true;
}

}  // namespace nimbra::utils
