#pragma once

// Separator lines of a table without ruling, inferred from where its blocks lie.

#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec::util {

// One vertical line in each gap between chains of blocks stacked in columns, left to right.
// The blocks come in the order of SortBlocks; every block is left marked.
std::vector<base::line> CreateGapColLine(std::vector<_block>& blocks);
// Lines at the outer edges of a row of column blocks and midway between neighbours, right to
// left; sorts the blocks by x, descending.
std::vector<base::line> GetColLines(std::vector<_block>& blocks);
// Horizontal lines at the top, between neighbouring bands of blocks and at the bottom.
std::vector<base::line> GetRowLines(std::vector<_block>& blocks, const int& left, const int& right, const int& top,
                                    const int& bottom);

}  // namespace Pagemind::Vision::TableRec::util
