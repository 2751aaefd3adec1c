#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <vector>

// The settings of a layout of several pages per sheet. Lengths are in points.
struct ZQPDFMultipleModel {
    int64_t rowCount = 2;
    int64_t columnCout = 2;
    uint64_t order = 0;  // 0 horizontal, 1 horizontal reversed, 2 vertical, 3 vertical reversed
    uint64_t commentsForms = 1;
    bool isAutoRotate = false;
    bool isHasBorder = false;
    bool isReversePage = false;
    uint64_t direction = 0;  // 0 portrait, 1 landscape
    QSizeF pageSize{595, 842};
    double top = 20, left = 20, bottom = 20, right = 20;
    double rowSpace = 10;     // used in whole points
    double columnSpace = 10;
};

namespace ZQPDFMultipleManager {
// The largest number of rows and columns for which every cell is at least one point wide and
// high, from 1 to 99.
constexpr int64_t kMaxGrid = 99;
int64_t maxRowCount(const ZQPDFMultipleModel& model);
int64_t maxColumnCount(const ZQPDFMultipleModel& model);
// The sheet as laid out: the paper, turned for landscape.
QSizeF sheetSize(const ZQPDFMultipleModel& model);
// The cells of one sheet in the order the pages fill them, in sheet coordinates (origin at the
// lower-left corner, y upward). None when a cell would be smaller than one point.
std::vector<QRectF> cells(const ZQPDFMultipleModel& model);
}  // namespace ZQPDFMultipleManager
