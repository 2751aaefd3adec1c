/*
 * Checks where ZQPosterManager cuts a page into sheets and how far those sheets may overlap. Each
 * result lists the far edges of the tiles in points of the unscaled page, so its length is the
 * number of tiles and its last entry is the page's own length. An empty list means that no tiling
 * is possible.
 */
#include "print/ZQPosterManager.h"

#include <gtest/gtest.h>

namespace {

TEST(PosterTilingTest, CutEdgesInTileAndSplitModes)
{
    struct Case {
        const char* name;
        uint64_t splitType;
        double scale, overlap, margin;
        int64_t pieces;
        double page;
        bool across;
        std::vector<double> edges;
    };
    // Split type 0 works out the count from the sizes, while type 1 takes it from pieces. With n
    // tiles and an overlap v at scale 1, a tile is (page + (n - 1) * v) / n long: 600 in three
    // with 15 gives 210, and steps of 195 then lead to 405 and 600.
    const Case cases[] = {
        {"A4 on A4 with margins: two columns", 0, 1, 0, 60, 1, 595, true, {297.5, 595}},
        {"the page fits one sheet", 0, 0.5, 0, 0, 1, 595, true, {595}},
        {"twice the size: two columns of half a page", 0, 2, 0, 0, 1, 595, true, {297.5, 595}},
        {"three times the size: three columns", 0, 3, 0, 0, 1, 595, true, {198 + 1.0 / 3, 396 + 2.0 / 3, 595}},
        {"an overlap moves the inner edges by the step", 0, 1, 10, 60, 1, 595, true, {302.5, 595}},
        {"split in three with an overlap", 1, 1, 15, 0, 3, 600, true, {210, 405, 600}},
        {"split in one piece", 1, 1, 15, 0, 1, 600, true, {600}},
        {"no pieces", 1, 1, 0, 0, 0, 600, true, {}},
        {"an overlap as wide as the printable area", 0, 1, 475, 60, 1, 595, true, {}},
        {"an overlap wider than the printable area", 0, 1, 900, 60, 1, 595, true, {}},
        {"a split overlap as long as the page", 1, 1, 600, 0, 3, 600, true, {}},
        {"no scale", 0, 0, 0, 0, 1, 595, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQPosterModel model;
        model.splitType = c.splitType;
        model.scale = c.scale;
        model.overlap = c.overlap;
        model.left = model.right = c.margin;
        model.top = model.bottom = 50;
        model.lineCount = model.columnCount = c.pieces;
        const std::vector<double> edges = ZQPosterManager::cutEdges(model, c.page, c.across);
        // Must end the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(edges.size(), c.edges.size());
        for (size_t index = 0; index < edges.size(); ++index)
            EXPECT_DOUBLE_EQ(edges[index], c.edges[index]) << "edge " << index;
    }
}

TEST(PosterTilingTest, TheLargestOverlapStillMovesEachTileOn)
{
    ZQPosterModel model;
    model.left = model.right = 60;
    model.top = model.bottom = 50;
    EXPECT_DOUBLE_EQ(ZQPosterManager::largestOverlap(model), 474);  // 475 printable across
    model.overlap = ZQPosterManager::largestOverlap(model);
    // One point's step: 525 more columns for 1000 points across, and up 742 - 474 points a step.
    EXPECT_EQ(ZQPosterManager::cutEdges(model, 1000, true).size(), 526u);
    EXPECT_EQ(ZQPosterManager::cutEdges(model, 1000, false).size(), 2u);
    // One-point steps would take 1526 columns here, and the answer is an empty list, not a
    // shortened one.
    EXPECT_TRUE(ZQPosterManager::cutEdges(model, 2000, true).empty()) << "more tiles than are ever printed";
    // Margins of 800 exceed the 595 across, yet the result stops at 0 and does not turn negative.
    model.left = model.right = 400;
    EXPECT_DOUBLE_EQ(ZQPosterManager::largestOverlap(model), 0) << "no printable area";
}

}  // namespace
