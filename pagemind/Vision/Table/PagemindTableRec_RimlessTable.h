#pragma once

// The recogniser of tables without ruling lines: the grid comes from the text boxes, the gaps
// between them and the few horizontal lines the image shows.

#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <vector>

#include "Vision/Table/TRecs.h"
#include "Vision/Table/TableRecResult.h"

namespace Pagemind::Vision::TableRec {

class PagemindTableRec_RimlessTable {
public:
    using Boxes = std::vector<std::array<int, 8>>;

    PagemindTableRec_RimlessTable();
    explicit PagemindTableRec_RimlessTable(const Boxes& boxes);
    ~PagemindTableRec_RimlessTable();
    PagemindTableRec_RimlessTable(const PagemindTableRec_RimlessTable&) = delete;
    PagemindTableRec_RimlessTable& operator=(const PagemindTableRec_RimlessTable&) = delete;

    // A new builder from the boxes, not yet initialised.
    void Init(const Boxes& boxes);
    // False, with the result untouched, when no grid is found.
    bool infer(cv::Mat& image, const Boxes& boxes, TableRecResult* result);

    static std::vector<_block> StrongSegmentationByHorizon(_block& block, const std::vector<base::line>& lines);
    static int SetHorizonCells(std::vector<_block>& blocks, std::vector<base::line>& rowLines);
    static int SetVerticalCells(std::vector<_block>& blocks, const std::vector<base::line>& rowLines,
                                std::vector<base::line>& columnLines);
    // Straightens boxes whose minimum-area rectangle is turned.
    static void correction_rects(Boxes& boxes);

private:
    std::unique_ptr<TRecs> recs;
};

}  // namespace Pagemind::Vision::TableRec
