#pragma once

#include <QMap>
#include <QSizeF>

#include <cstdint>
#include <utility>
#include <vector>

// The settings of a booklet. Pages are the source pages' indexes in reading order.
struct ZQBookletParameterModel {
    std::vector<int> pageArray;
    QSizeF pageSize{595, 842};  // the sheet, in points
    double gap = 0;            // between the two halves of the sheet, in points
    uint64_t layoutStyle = 0;  // binding: 0 left, 1 right, 2 left (tall), 3 right (tall)
    uint64_t printStyle = 0;   // 0 front sides only, 1 back sides only, 2 both sides
    bool autoRotatePage = false;  // turn pages wider than tall a quarter before placing them
    bool reversePages = false;
    int64_t sheetFromIndex = 0;  // first sheet, 0-based
    int64_t sheetEndindex = 0;   // end of the sheet range, exclusive
    uint64_t commentForms = 0;   // 0 no annotations, 1 all, 2 stamps only
};

// Orders a document's pages into the sides of folded sheets: each side is a pair of pages, the
// first drawn in the left half and the second in the right half.
namespace ZQBookletManager {
// Stands for a blank page on a sheet side.
constexpr int kBlankPage = -1;
using SheetSide = std::pair<int, int>;

struct BookletSizes {
    int64_t blankPageNum = 0;
    QMap<int64_t, int64_t> bookletInfo;  // sheets of each booklet, by booklet index
};
// How `total` pages split into `booklets` booklets of whole sheets of four pages; the first
// booklets take the sheets that do not divide evenly.
BookletSizes calculatePagesPerBooklet(int64_t booklets, int64_t total);
// Front and back of every sheet of one booklet, outermost sheet first.
std::vector<SheetSide> regroupBothSidesPrintArray(const std::vector<int>& pages);
// The sheet sides to print, in order, after the side, binding, order and range choices.
std::vector<SheetSide> fetchDrawPageArrays(const ZQBookletParameterModel& model);
}  // namespace ZQBookletManager
