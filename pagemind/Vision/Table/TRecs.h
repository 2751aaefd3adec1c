#pragma once

// The table-structure builder both recognisers own: text lines and column blocks from the
// text boxes, and the holder of the table a recogniser stores.

#include <opencv2/core.hpp>

#include <array>
#include <string>
#include <vector>

#include "Vision/Table/TableGeometry.h"

namespace Pagemind::Vision::TableRec {

class TRecs {
public:
    TRecs() = default;
    // One unit per box of eight ints (four corners); the box is taken from the first corner's
    // x and y, the second's x and the third's y.
    explicit TRecs(const std::vector<std::array<int, 8>>& boxes);
    // One unit per cell of points, from its first point and the x of the second and y of the
    // third.
    explicit TRecs(const std::vector<std::vector<std::vector<int>>>& cells);

    bool Empty() const { return units.empty(); }
    // Numbers the text lines, forms the column blocks and the first column lines.
    void Init();
    void PartitionBlock();
    void MergeIntersectBlock();

    std::vector<_block> GetBlocks() const { return blocks; }
    // Drops the empty blocks, stores the rest as blocks and cells and empties the argument.
    void SetBlocks(std::vector<_block>& newBlocks);
    _table& GetTable() { return table; }

    void SetTableRect(int left, int top, int right, int bottom);
    void SetTableRowCount(int n) { table.attr.rows = n; }
    void SetTableColCount(int n) { table.attr.cols = n; }
    void SetRecRowLines(const std::vector<base::line>& lines);
    void SetRecColLines(const std::vector<base::line>& lines);
    void SetRealRowLines(std::vector<base::line>& lines);
    void SetRealColLines(std::vector<base::line>& lines);
    void AddRecRowLines(const std::vector<base::line>& lines);
    void AddRecColLines(const std::vector<base::line>& lines);
    void AddRealRowLines(const std::vector<base::line>& lines);
    void AddRealColLines(const std::vector<base::line>& lines);

    // Diagnostic drawing of the cells and lines into `image`.
    void print(cv::Mat& image, const std::string& name, bool drawCells, bool drawRealLines, bool drawRecLines);

private:
    std::vector<_unit> units;
    std::vector<_block> blocks;
    _table table;
};

}  // namespace Pagemind::Vision::TableRec
