/*
 * Works out the grid for printing several pages on one sheet: how many rows and columns the
 * margins and gaps leave room for, and each cell's rectangle in filling order. The functions read
 * the model alone and keep no state. The limits and the cells use the same area helpers and the
 * same truncated row gap, so that both judge a grid by the same lengths.
 */
#include "print/ZQPDFMultipleManager.h"

#include <algorithm>
#include <cmath>

namespace ZQPDFMultipleManager {
namespace {

// How many cells of at least one point, with `space` between them, fit in `length`.
int64_t fitting(double length, double space)
{
    // The negated test also catches NaN.
    if (!(length >= 1))
        return 1;
    // Solves n + (n - 1) * space <= length for n: 555 points with gaps of 10 give 565 / 11, so 51.
    const double count = std::floor((length + space) / (1 + space));
    return std::clamp<int64_t>(int64_t(std::min(count, double(kMaxGrid))), 1, kMaxGrid);
}

double areaWidth(const ZQPDFMultipleModel& model)
{
    return sheetSize(model).width() - model.left - model.right;
}

double areaHeight(const ZQPDFMultipleModel& model)
{
    return sheetSize(model).height() - model.top - model.bottom;
}

}  // namespace

QSizeF sheetSize(const ZQPDFMultipleModel& model)
{
    return model.direction == 1 ? model.pageSize.transposed() : model.pageSize;
}

int64_t maxRowCount(const ZQPDFMultipleModel& model)
{
    return fitting(areaHeight(model), std::trunc(model.rowSpace));
}

int64_t maxColumnCount(const ZQPDFMultipleModel& model)
{
    return fitting(areaWidth(model), model.columnSpace);
}

std::vector<QRectF> cells(const ZQPDFMultipleModel& model)
{
    const int64_t rows = model.rowCount, columns = model.columnCout;
    if (rows < 1 || columns < 1 || rows > kMaxGrid || columns > kMaxGrid)
        return {};
    const double rowSpace = std::trunc(model.rowSpace), columnSpace = model.columnSpace;
    const double width = (areaWidth(model) - double(columns - 1) * columnSpace) / double(columns);
    const double height = (areaHeight(model) - double(rows - 1) * rowSpace) / double(rows);
    // A cell of less than a point would draw its page mirrored or not at all.
    if (!(width >= 1) || !(height >= 1))
        return {};
    const double sheetHeight = sheetSize(model).height();
    // Row 0 is the top one, so y falls as the row grows: the default model has cells 396 high,
    // starting at y 426 and 20.
    auto cell = [&](int64_t row, int64_t column) {
        return QRectF(model.left + double(column) * (width + columnSpace),
                      sheetHeight - model.top - height - double(row) * (height + rowSpace), width, height);
    };
    std::vector<QRectF> result;
    result.reserve(size_t(rows * columns));
    // Reversing mirrors the columns alone; rows run from the top in all orders.
    const bool reversed = model.order == 1 || model.order == 3;
    if (model.order >= 2) {
        for (int64_t position = 0; position < columns; ++position)
            for (int64_t row = 0; row < rows; ++row)
                result.push_back(cell(row, reversed ? columns - 1 - position : position));
    } else {
        for (int64_t row = 0; row < rows; ++row)
            for (int64_t position = 0; position < columns; ++position)
                result.push_back(cell(row, reversed ? columns - 1 - position : position));
    }
    return result;
}

}  // namespace ZQPDFMultipleManager
