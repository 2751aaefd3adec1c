#pragma once

// The recogniser of tables drawn with ruling lines: the cells are the regions the rules
// enclose, cut along every rule that crosses them.

#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <vector>

#include "Client/include/pagemind_sdk.h"
#include "Vision/Table/TRecs.h"
#include "Vision/Table/TableRecResult.h"

namespace Pagemind::Vision::TableRec {

class PagemindTableRec_STDTable {
public:
    PagemindTableRec_STDTable();
    explicit PagemindTableRec_STDTable(const std::vector<pm_rect>& ignored);
    ~PagemindTableRec_STDTable();
    PagemindTableRec_STDTable(const PagemindTableRec_STDTable&) = delete;
    PagemindTableRec_STDTable& operator=(const PagemindTableRec_STDTable&) = delete;

    // Paints a black frame on `image`. False, with the result untouched, when no grid is found.
    bool infer(cv::Mat& image, const std::vector<std::array<int, 8>>& boxes, TableRecResult* result);

    static std::vector<_block> StrongSegmentationByHorizon(_block& block, const std::vector<base::line>& rowLines);
    static std::vector<_block> StrongSegmentationByVertical(_block& block, const std::vector<base::line>& columnLines);
    static int SetHorizonCells(std::vector<_block>& cells, std::vector<base::line>& rowLines);
    static int SetVerticalCells(std::vector<_block>& cells, std::vector<base::line>& columnLines);

private:
    std::unique_ptr<TRecs> recs;
};

}  // namespace Pagemind::Vision::TableRec
