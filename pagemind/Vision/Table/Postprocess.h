#pragma once

// Reshaping the blocks and cells of one table between the structure steps of the recognisers.

#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec {

class Postprocess {
public:
    // Chains of boxes stacked one above the other, then a remainder of boxes no chain took.
    static std::vector<_block> SplitIsolateBlock(_block& block);
    // Which multi-line blocks stay whole (type 2) and which are split (type 1).
    static void SetType2Block(std::vector<_block>& blocks, _table& table);
    // Every multi-line type-1 block becomes one block per box; the source is left empty.
    static void SplitType1Block(std::vector<_block>& blocks);
    // Empty cells for the holes of the grid, appended at the end.
    static void FillUpEmptyCell(std::vector<_block>& cells, const std::vector<base::line>& columnLines, int columnCount);
    // Drops cells outside the grid and repeats; snaps an unruled table's boxes onto its grid.
    static void CorrectTable(_table& table);
};

}  // namespace Pagemind::Vision::TableRec
