#pragma once

// Blocks from the drawn ruling of a table, and the list operations on blocks that the
// recognisers, the structure builder and the post-processing share.

#include <opencv2/core.hpp>

#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec::util {

// One block per closed cell of the black-on-white line image, largest area first.
std::vector<_block> GetBlocksFromTable(cv::Mat& image);
// Scales block boxes found on the 960 x 960 working image back to width x height.
void RevertOriginalBlockPosition(int width, int height, std::vector<_block>& blocks);

void DeleteEmptyBlock(std::vector<_block>& blocks);
// Removes blocks that start more than 3 px left of left or above top.
void DeleteInvalidBlock(std::vector<_block>& blocks, int left, int top, int right, int bottom);
// Sorts, drops repeated cells and makes the column spans within one row disjoint.
void MergeCells(std::vector<_block>& cells);
// Moves the unmarked units above `line` (bottom less than 10 px below it) into `upper` and
// answers the index of the first unit that is not above it, or 0 when none is.
int SpliteBlockByHorizonLine(_block& block, const base::line& line, _block& upper);

bool IsOverlapRect(base::_rectangle a, base::_rectangle b);
bool IsOverlapBlockRect(base::_rectangle a, base::_rectangle b);
bool IsOverlapRectHorizon(base::_rectangle a, base::_rectangle b);

int GetUnmarkedIndexBack(std::vector<_unit> units);
int GetUnmarkedIndexFront(const std::vector<_unit>& units);
int GetUnmarkedBlockIndexFront(const std::vector<_block>& blocks);

}  // namespace Pagemind::Vision::TableRec::util
