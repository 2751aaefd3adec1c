/*
 * Works out which two pages share each side of a folded sheet, then picks the sides to print.
 * Pages are padded with blanks to a multiple of four and paired from both ends inwards. The pairs
 * are then filtered by side, swapped for the binding, reversed and cut to the sheet range, in that
 * order.
 */
#include "print/ZQBookletManager.h"

#include <algorithm>

namespace ZQBookletManager {

BookletSizes calculatePagesPerBooklet(int64_t booklets, int64_t total)
{
    BookletSizes sizes;
    booklets = std::max<int64_t>(1, booklets);
    total = std::max<int64_t>(0, total);
    // Rounds up to whole sheets: 10 pages need 3 sheets and 2 blanks, and two booklets get 2 and 1
    // sheets.
    const int64_t sheets = (total + 3) / 4;
    for (int64_t index = 0; index < booklets; ++index)
        sizes.bookletInfo.insert(index, sheets / booklets + (index < sheets % booklets ? 1 : 0));
    sizes.blankPageNum = 4 * sheets - total;
    return sizes;
}

std::vector<SheetSide> regroupBothSidesPrintArray(const std::vector<int>& pages)
{
    const BookletSizes sizes = calculatePagesPerBooklet(1, int64_t(pages.size()));
    std::vector<int> all = pages;
    all.insert(all.end(), size_t(sizes.blankPageNum), kBlankPage);
    const size_t count = all.size();
    const size_t sheets = size_t(sizes.bookletInfo.value(0));
    std::vector<SheetSide> sides;
    sides.reserve(2 * sheets);
    // Pages 0 to 5 get two blanks, giving (0, blank), (blank, 1), (2, 5), (4, 3).
    for (size_t sheet = 0; sheet < sheets; ++sheet) {
        sides.emplace_back(all[2 * sheet], all[count - 1 - 2 * sheet]);
        sides.emplace_back(all[count - 2 - 2 * sheet], all[2 * sheet + 1]);
    }
    return sides;
}

std::vector<SheetSide> fetchDrawPageArrays(const ZQBookletParameterModel& model)
{
    const std::vector<SheetSide> imposed = regroupBothSidesPrintArray(model.pageArray);
    std::vector<SheetSide> sides;
    // Fronts have even indexes and backs odd ones, which holds only before the list is filtered or
    // reversed.
    for (size_t index = 0; index < imposed.size(); ++index)
        if (model.printStyle > 1 || index % 2 == model.printStyle)
            sides.push_back(imposed[index]);
    // With the binding on the left the lower page of a front side is in the right half.
    if (model.layoutStyle == 0 || model.layoutStyle == 2)
        for (SheetSide& side : sides)
            std::swap(side.first, side.second);
    if (model.reversePages)
        std::reverse(sides.begin(), sides.end());
    // The range counts sheets, but a sheet has two entries when both sides are printed: sheets 1
    // to 2 become entries 2 and 3. Because the reversal came first, the range counts from the
    // reversed start.
    const int64_t perSheet = model.printStyle == 2 ? 2 : 1;
    // The range is held inside the list: a range past its end keeps what there is.
    const int64_t from = std::clamp<int64_t>(perSheet * model.sheetFromIndex, 0, int64_t(sides.size()));
    const int64_t end = std::clamp<int64_t>(perSheet * model.sheetEndindex, 0, int64_t(sides.size()));
    // An empty or inverted range prints nothing, as does the default end of 0.
    if (from >= end)
        return {};
    return {sides.begin() + from, sides.begin() + end};
}

}  // namespace ZQBookletManager
