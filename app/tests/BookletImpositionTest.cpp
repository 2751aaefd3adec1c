#include "print/ZQBookletManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZQBookletManager::SheetSide;
constexpr int B = ZQBookletManager::kBlankPage;

// Page numbers from 1, as they are printed on the pages.
std::vector<int> bookletPages(int count)
{
    std::vector<int> pages;
    for (int page = 1; page <= count; ++page)
        pages.push_back(page);
    return pages;
}

TEST(BookletImpositionTest, PagesSplitIntoWholeSheetsOfFour)
{
    struct Case {
        int64_t booklets, pages, blank;
        std::vector<int64_t> sheets;
    };
    const Case cases[] = {
        {1, 0, 0, {0}}, {1, 1, 3, {1}}, {1, 7, 1, {2}}, {1, 16, 0, {4}}, {3, 16, 0, {2, 1, 1}}, {2, 10, 2, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.booklets) + " booklets of " + std::to_string(c.pages) + " pages");
        const ZQBookletManager::BookletSizes sizes = ZQBookletManager::calculatePagesPerBooklet(c.booklets, c.pages);
        EXPECT_EQ(sizes.blankPageNum, c.blank);
        ASSERT_EQ(sizes.bookletInfo.size(), qsizetype(c.sheets.size()));
        for (size_t index = 0; index < c.sheets.size(); ++index)
            EXPECT_EQ(sizes.bookletInfo.value(int64_t(index)), c.sheets[index]);
    }
}

TEST(BookletImpositionTest, SheetSidesFollowTheSidesBindingOrderAndRange)
{
    struct Case {
        const char* name;
        int pages;
        uint64_t layout, print;
        bool reverse;
        int64_t from, end;
        std::vector<SheetSide> sides;
    };
    const Case cases[] = {
        {"10 pages, both sides, left binding", 10, 0, 2, false, 0, 3,
         {{B, 1}, {2, B}, {10, 3}, {4, 9}, {8, 5}, {6, 7}}},
        {"10 pages, both sides, right binding", 10, 1, 2, false, 0, 3,
         {{1, B}, {B, 2}, {3, 10}, {9, 4}, {5, 8}, {7, 6}}},
        {"tall left binding orders as left", 10, 2, 2, false, 0, 3,
         {{B, 1}, {2, B}, {10, 3}, {4, 9}, {8, 5}, {6, 7}}},
        {"front sides only", 10, 0, 0, false, 0, 3, {{B, 1}, {10, 3}, {8, 5}}},
        {"back sides only", 10, 0, 1, false, 0, 3, {{2, B}, {4, 9}, {6, 7}}},
        {"reversed, both sides", 10, 0, 2, true, 0, 3, {{6, 7}, {8, 5}, {4, 9}, {10, 3}, {2, B}, {B, 1}}},
        {"the second sheet only", 10, 0, 2, false, 1, 2, {{10, 3}, {4, 9}}},
        {"an empty range", 10, 0, 2, false, 2, 2, {}},
        {"a range past the last sheet keeps what there is", 10, 0, 0, false, 2, 9, {{8, 5}}},
        {"one page", 1, 0, 2, false, 0, 1, {{B, 1}, {B, B}}},
        {"four pages", 4, 0, 2, false, 0, 1, {{4, 1}, {2, 3}}},
        {"seven pages", 7, 1, 2, false, 0, 2, {{1, B}, {7, 2}, {3, 6}, {5, 4}}},
        {"sixteen pages, fronts", 16, 1, 0, false, 0, 4, {{1, 16}, {3, 14}, {5, 12}, {7, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQBookletParameterModel model;
        model.pageArray = bookletPages(c.pages);
        model.layoutStyle = c.layout;
        model.printStyle = c.print;
        model.reversePages = c.reverse;
        model.sheetFromIndex = c.from;
        model.sheetEndindex = c.end;
        EXPECT_EQ(ZQBookletManager::fetchDrawPageArrays(model), c.sides);
    }
}

}  // namespace
