/*
 * Checks how a sheet is divided into a grid of page cells, and how large that grid may get. Each
 * test fills a model and compares the computed rectangles or limits with numbers worked out for an
 * A4 sheet of 595 x 842 points. The limits and the cells have to agree: a grid at the limit still
 * gives cells, and one row more gives none.
 */
#include "print/ZQPDFMultipleManager.h"

#include <gtest/gtest.h>

namespace {

TEST(MultiplePagesLayoutTest, CellsFollowTheGridMarginsSpacingAndOrder)
{
    struct Case {
        const char* name;
        int64_t rows, columns;
        uint64_t order, direction;
        double rowSpace;
        std::vector<QRectF> cells;
    };
    // Margins and column spacing stay at the model's defaults, 20 and 10 by these numbers. Two
    // columns are (595 - 40 - 10) / 2 = 272.5 wide and two rows (842 - 40 - 10) / 2 = 396 high.
    // The origin is at the bottom left, so the top row starts at 20 + 396 + 10 = 426.
    const Case cases[] = {
        {"2 x 2 across", 2, 2, 0, 0, 10,
         {{20, 426, 272.5, 396}, {302.5, 426, 272.5, 396}, {20, 20, 272.5, 396}, {302.5, 20, 272.5, 396}}},
        {"2 x 2 across from the right", 2, 2, 1, 0, 10,
         {{302.5, 426, 272.5, 396}, {20, 426, 272.5, 396}, {302.5, 20, 272.5, 396}, {20, 20, 272.5, 396}}},
        {"2 x 2 down", 2, 2, 2, 0, 10,
         {{20, 426, 272.5, 396}, {20, 20, 272.5, 396}, {302.5, 426, 272.5, 396}, {302.5, 20, 272.5, 396}}},
        {"2 x 2 down from the right", 2, 2, 3, 0, 10,
         {{302.5, 426, 272.5, 396}, {302.5, 20, 272.5, 396}, {20, 426, 272.5, 396}, {20, 20, 272.5, 396}}},
        {"landscape", 1, 2, 0, 1, 10, {{20, 20, 396, 555}, {426, 20, 396, 555}}},
        {"the row spacing counts in whole points", 2, 1, 0, 0, 10.7,
         {{20, 426, 555, 396}, {20, 20, 555, 396}}},
        {"a grid whose cells are under a point", 99, 99, 0, 0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQPDFMultipleModel model;
        model.rowCount = c.rows;
        model.columnCout = c.columns;
        model.order = c.order;
        model.direction = c.direction;
        model.rowSpace = c.rowSpace;
        const std::vector<QRectF> cells = ZQPDFMultipleManager::cells(model);
        ASSERT_EQ(cells.size(), c.cells.size());
        for (size_t index = 0; index < cells.size(); ++index)
            EXPECT_EQ(cells[index], c.cells[index]) << "cell " << index;
    }
}

TEST(MultiplePagesLayoutTest, TheGridIsHeldToCellsOfAtLeastOnePoint)
{
    struct Case {
        const char* name;
        double space, margin;
        int64_t rows, columns;
    };
    // With no spacing 802 rows of one point would fit, hence the cap. Where nothing fits across,
    // the column limit is still 1, not 0.
    const Case cases[] = {
        {"spacing 10 on A4", 10, 20, 73, 51},  // (802 + 10) / 11, (555 + 10) / 11
        {"no spacing: capped at 99", 0, 20, 99, 99},
        {"margins wider than the sheet", 0, 400, 42, 1},  // 842 - 800 points high, none wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQPDFMultipleModel model;
        model.rowSpace = model.columnSpace = c.space;
        model.top = model.left = model.bottom = model.right = c.margin;
        EXPECT_EQ(ZQPDFMultipleManager::maxRowCount(model), c.rows);
        EXPECT_EQ(ZQPDFMultipleManager::maxColumnCount(model), c.columns);
        model.rowCount = c.rows;
        model.columnCout = c.columns;
        const std::vector<QRectF> cells = ZQPDFMultipleManager::cells(model);
        // Tells the first two cases from the one whose margins leave no width.
        if (c.margin < 300) {
            ASSERT_EQ(cells.size(), size_t(c.rows * c.columns));
            for (const QRectF& cell : cells)
                EXPECT_TRUE(cell.width() >= 1 && cell.height() >= 1);
            // For spacing 10, 73 rows are (802 - 720) / 73 = 1.12 points high, but 74 would be
            // (802 - 730) / 74 = 0.97. At the cap of 99 there is no larger grid to try, so that
            // case skips the check.
            model.rowCount = std::min<int64_t>(c.rows + 1, 99);
            model.columnCout = std::min<int64_t>(c.columns + 1, 99);
            if (model.rowCount > c.rows) {
                EXPECT_TRUE(ZQPDFMultipleManager::cells(model).empty()) << "one row more is too many";
            }
        } else {
            EXPECT_TRUE(cells.empty()) << "no room across";
        }
    }
}

}  // namespace
