#pragma once

// Cleaning lists of table lines into a grid, and the small questions the recognisers ask
// about lines.

#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec::util {

// Merges and snaps row and column lines so that every row ends on column lines and every
// column on row lines; needs at least two lines of each kind.
void NormalizeTableLines(std::vector<base::line>& horizontal, std::vector<base::line>& vertical);
// Among the non-empty lines whose x-range holds p, the one nearest to p in y.
base::line GetClostestHorizonLineByPoint(base::point p, const std::vector<base::line>& lines);
// Among the non-empty lines, the one nearest to p in x.
base::line GetClostestVerticalLineByPoint(base::point p, const std::vector<base::line>& lines);
// Trims column lines that run into a block back to the block's edge.
void NormalizeVerticalLines(std::vector<_block> blocks, std::vector<base::line>& vertical);
// The top and bottom of a column line from the row lines and the blocks it crosses.
void GrowthLine(const std::vector<_block>& blocks, const std::vector<base::line>& rows, base::line& line);
// Removes one line of every neighbouring pair of column lines with no block between them.
void DeleteInvalidVerticalLine(const std::vector<_block>& blocks, std::vector<base::line>& vertical);
void DeleteEmptyLine(std::vector<base::line>& lines);
// The n-th non-empty line counting from 1, or the empty line.
base::line GetVerticalLine(const std::vector<base::line>& lines, int n);
bool IsLineFullcoverUnitHorizon(const base::line& line, const base::_rectangle& rect);

}  // namespace Pagemind::Vision::TableRec::util
