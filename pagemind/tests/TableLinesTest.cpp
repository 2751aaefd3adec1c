/*
 * Pins how ruled lines are found in a table picture and then tidied. GetLinesFromTable turns a
 * picture and its text boxes into rows and columns in input pixels, and fills a line image of the
 * same size. The other helpers work on plain vectors of lines, several of them editing these in
 * place, so the tests pass named copies and compare afterwards. Lines drawn into a picture are
 * checked to within 3 px, computed ones exactly. A blank line stands for "none found" in the
 * queries.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "TableTestSupport.h"
#include "Vision/Table/TableLineExtraction.h"
#include "Vision/Table/TableLineUtils.h"

using namespace Pagemind::Vision::TableRec;
using namespace pagemind_test;
using base::line;

namespace {

// Passing the braces through a call keeps their commas inside parentheses, so they do not split
// the arguments of EXPECT_EQ.
std::vector<line> Lines(std::initializer_list<line> lines)
{
    return std::vector<line>(lines);
}

// Width comes first here, as in the tests' coordinates, while cv::Mat takes rows before columns.
cv::Mat White(int width, int height)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
}

// LINE_8 draws without smoothing, so the rule's pixels are pure black and the tests do not depend
// on grey edges.
void Rule(cv::Mat& image, int x1, int y1, int x2, int y2, int thickness = 1)
{
    cv::line(image, {x1, y1}, {x2, y2}, cv::Scalar(0, 0, 0), thickness, cv::LINE_8);
}

TEST(TableLineExtractionTest, KernelDivisorFollowsTheSides)
{
    // For short sides of 450, 500 and 700 against 1000 the divisor equals 30 * short / long,
    // truncated: 13, 15 and 21. The rest depart from that: a ratio of 0.3 gives 10 either way
    // round, 0.74 and 0.8 give 30, and 600 x 400 gives 5.
    const struct {
        int cols, rows, divisor;
    } cases[] = {{600, 400, 5},   {1000, 300, 10}, {1000, 800, 30}, {1350, 1000, 30},
                 {1000, 500, 15}, {1000, 700, 21}, {1000, 450, 13}, {300, 1000, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(util::LineKernelDivisor(c.cols, c.rows), c.divisor) << c.cols << "x" << c.rows;
}

TEST(TableLineExtractionTest, NothingToFindLeavesTheLineImage)
{
    // The odd size and colour reveal any write: when nothing is found the caller's line image
    // keeps its old content.
    cv::Mat lineImage(3, 3, CV_8UC3, cv::Scalar(7, 7, 7));
    cv::Mat empty;
    auto lines = util::GetLinesFromTable(empty, lineImage, {}, true);
    EXPECT_TRUE(lines.first.empty() && lines.second.empty());
    cv::Mat tiny = White(4, 4);
    lines = util::GetLinesFromTable(tiny, lineImage, {}, true);
    EXPECT_TRUE(lines.first.empty() && lines.second.empty());
    EXPECT_EQ(lineImage.at<cv::Vec3b>(1, 1), cv::Vec3b(7, 7, 7));
}

TEST(TableLineExtractionTest, SegmentsJoinIntoLines)
{
    // Joined rows take the truncated mean height: 100 and 112 give 106, 100 and 107 give 103. In
    // the third case the segment at 105 is nearer in height but starts 250 px further right, so
    // the search goes past it and still joins the one at 107.
    const struct {
        const char* name;
        std::vector<cv::Vec4f> segments;
        std::vector<line> horizontal;
    } cases[] = {
        {"gap 15 and 12 px apart", {{0, 100, 50, 100}, {65, 112, 120, 112}}, {{0, 106, 120, 106}}},
        {"16 px apart", {{0, 100, 50, 100}, {65, 116, 120, 116}}, {{0, 100, 50, 100}, {65, 116, 120, 116}}},
        {"scan passes a line it does not meet",
         {{0, 100, 50, 100}, {300, 105, 400, 105}, {40, 107, 90, 107}},
         {{300, 105, 400, 105}, {0, 103, 90, 103}}},
        {"short and slanted segments go", {{0, 100, 4, 100}, {0, 200, 100, 203}}, {}},
    };
    // Copying the case gives the function a segment vector it may modify, which the const table
    // does not.
    for (auto c : cases)
        EXPECT_EQ(util::SortAndCombinaHorizonLines(c.segments), c.horizontal) << c.name;

    // Columns 3 px apart merge over their joint height and keep the first x, 50, rather than a
    // mean; 20 px apart they stay separate.
    std::vector<cv::Vec4f> near = {{50, 0, 50, 100}, {53, 50, 53, 200}};
    EXPECT_EQ(util::SortAndCombinaVerticalLines(near), Lines({{50, 0, 50, 200}}));
    std::vector<cv::Vec4f> far = {{50, 0, 50, 100}, {70, 50, 70, 200}};
    EXPECT_EQ(util::SortAndCombinaVerticalLines(far), Lines({{50, 0, 50, 100}, {70, 50, 70, 200}}));
}

TEST(TableLineExtractionTest, RulesThroughTextAndLoneColumnsAreDropped)
{
    cv::Mat image = White(600, 400);
    Rule(image, 50, 200, 550, 200);
    Rule(image, 300, 250, 300, 390);  // meets no row
    cv::Mat lineImage;
    // The rule at y 200 runs through the middle of a box from 190 to 210 and is dropped as part of
    // the text; in a box starting at 198 it lies 2 px from the top edge and is kept.
    for (const auto& [top, kept] : {std::pair{190, false}, std::pair{198, true}}) {
        const std::vector<util::TextBox> boxes = {{40, top, 560, top, 560, 210, 40, 210}};
        const auto lines = util::GetLinesFromTable(image, lineImage, boxes, false);
        EXPECT_EQ(!lines.first.empty(), kept) << top;
        EXPECT_TRUE(lines.second.empty());
    }
    EXPECT_EQ(lineImage.size(), image.size());
    EXPECT_EQ(lineImage.type(), CV_8UC3);
}

TEST(TableLineExtractionTest, GridComesBackInInputPixels)
{
    // A grid of 2 x 2 cells whose rules run a little past the outer columns; the large picture is
    // worked on at 960 x 960 and its lines scaled back.
    for (const int side : {600, 1440, 1500}) {
        SCOPED_TRACE(side);
        cv::Mat image = White(side, side);
        const int step = side / 4;
        for (int k = 1; k <= 3; ++k) {
            // The rows overrun the outer columns by 8 px, more than the tolerance of 3 below, so
            // the checks on x1 and x2 pass only if the ends are cut back to the columns.
            Rule(image, step - 8, k * step, 3 * step + 8, k * step, 2);
            Rule(image, k * step, step, k * step, 3 * step, 2);
        }
        cv::Mat lineImage;
        const auto [rows, cols] = util::GetLinesFromTable(image, lineImage, {}, true);
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_EQ(cols.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(rows[k].y1, (k + 1) * step, 3);
            EXPECT_NEAR(rows[k].x1, step, 3);
            EXPECT_NEAR(rows[k].x2, 3 * step, 3);
            EXPECT_NEAR(cols[k].x1, (k + 1) * step, 3);
            EXPECT_NEAR(cols[k].y2, 3 * step, 3);
        }
        EXPECT_EQ(lineImage.size(), image.size());
        // The middle row crosses the middle column here, so black shows that the line image is
        // drawn in input coordinates, not in those of the reduced picture.
        EXPECT_EQ(lineImage.at<cv::Vec3b>(rows[1].y1, side / 2), cv::Vec3b(0, 0, 0));
    }
}

TEST(TableLineExtractionTest, ReducedPictureDropsRulesThroughTextInInputPixels)
{
    cv::Mat image = White(1500, 1500);
    Rule(image, 100, 1000, 1400, 1000, 3);
    const std::vector<util::TextBox> boxes = {{90, 980, 1410, 980, 1410, 1020, 90, 1020}};
    cv::Mat lineImage;
    // Finding the rule without boxes first proves that the text box removes it in the second call.
    // In the reduced picture the rule lies at 1000 * 960 / 1500 = 640, outside an unscaled box of
    // 980 to 1020, so the boxes must be scaled along with the picture.
    EXPECT_FALSE(util::GetLinesFromTable(image, lineImage, {}, false).first.empty());
    EXPECT_TRUE(util::GetLinesFromTable(image, lineImage, boxes, false).first.empty());
}

TEST(TableLineExtractionTest, ImageHelpers)
{
    cv::Mat image = White(20, 10);
    util::DrawTableBorder(image, 1, 0, 0, 0);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(image.at<cv::Vec3b>(0, x), cv::Vec3b(0, 0, 0));
        EXPECT_EQ(image.at<cv::Vec3b>(9, x), cv::Vec3b(0, 0, 0));
    }
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(image.at<cv::Vec3b>(y, 0), cv::Vec3b(0, 0, 0));
        EXPECT_EQ(image.at<cv::Vec3b>(y, 19), cv::Vec3b(0, 0, 0));
    }
    EXPECT_EQ(image.at<cv::Vec3b>(1, 1), cv::Vec3b(255, 255, 255));
    cv::Mat red = White(4, 4);
    // The colour is passed as red, green, blue, while pixels are stored blue first.
    util::DrawTableBorder(red, 1, 255, 0, 0);
    EXPECT_EQ(red.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));

    EXPECT_TRUE(util::ImageResize(cv::Mat(), 5, 5).empty());
    EXPECT_EQ(util::ImageResize(image, 7, 3).size(), cv::Size(7, 3));

    // Lines from the 960 x 960 working size are scaled on each axis by itself: x by 1920 / 960 =
    // 2, y by 1080 / 960 = 1.125, so 480 becomes 960 and 540.
    std::vector<line> lines = {{480, 480, 960, 480}};
    util::RevertOriginalLinePosition(1920, 1080, lines);
    EXPECT_EQ(lines, Lines({{960, 540, 1920, 540}}));
}

TEST(TableLineNormalisationTest, PiecesMergeAndAlign)
{
    // A gap of 5 px and a height difference of 3 px are bridged; the merged row takes the first
    // piece's height.
    std::vector<line> rows = {{10, 100, 200, 100}, {205, 103, 400, 103}, {10, 300, 400, 300}};
    std::vector<line> cols = {{10, 100, 10, 300}, {400, 100, 400, 300}};
    util::NormalizeTableLines(rows, cols);
    EXPECT_EQ(rows, Lines({{10, 100, 400, 100}, {10, 300, 400, 300}}));

    // A gap of 50 px keeps the pieces apart, yet the second is still aligned from 103 to 100. The
    // columns at 200 and 250 stand where the pieces end.
    rows = {{10, 100, 200, 100}, {250, 103, 400, 103}, {10, 300, 400, 300}};
    cols = {{10, 100, 10, 300}, {200, 100, 200, 300}, {250, 100, 250, 300}, {400, 100, 400, 300}};
    util::NormalizeTableLines(rows, cols);
    EXPECT_EQ(rows, Lines({{10, 100, 200, 100}, {250, 100, 400, 100}, {10, 300, 400, 300}}));

    // One line of a kind: nothing changes, not even the order.
    rows = {{10, 300, 400, 300}, {10, 100, 400, 100}};
    cols = {{10, 100, 10, 300}};
    const auto before = rows;
    util::NormalizeTableLines(rows, cols);
    EXPECT_EQ(rows, before);
}

TEST(TableLineNormalisationTest, EndsSnapWithinThirtyPixels)
{
    const std::vector<line> frame = {{0, 100, 0, 300}, {400, 100, 400, 300}};
    for (const auto& [left, survives] : {std::pair{30, true}, std::pair{31, false}}) {
        std::vector<line> rows = {{0, 100, 400, 100}, {left, 200, 400, 200}, {0, 300, 400, 300}};
        // The columns are copied afresh for each round because normalising edits both vectors in
        // place.
        std::vector<line> cols = frame;
        util::NormalizeTableLines(rows, cols);
        ASSERT_EQ(rows.size(), survives ? 3u : 2u) << left;
        if (survives) {
            EXPECT_EQ(rows[1], (line{0, 200, 400, 200}));
        }
    }

    // A column starting 25 px below the first row is extended up to it, while one starting 40 px
    // below is dropped. One that overshoots the row by 40 px is cut back to it, so the limit does
    // not apply to overhang.
    const struct {
        int top;
        bool survives;
        int expectedTop;
    } columns[] = {{125, true, 100}, {140, false, 0}, {60, true, 100}};
    for (const auto& c : columns) {
        std::vector<line> rows = {{0, 100, 400, 100}, {0, 300, 400, 300}};
        std::vector<line> cols = {{0, 100, 0, 300}, {200, c.top, 200, 300}, {400, 100, 400, 300}};
        util::NormalizeTableLines(rows, cols);
        ASSERT_EQ(cols.size(), c.survives ? 3u : 2u) << c.top;
        if (c.survives) {
            EXPECT_EQ(cols[1].y1, c.expectedTop) << c.top;
        }
    }

    // The outer frame closes onto the first and last rows.
    std::vector<line> rows = {{5, 100, 395, 100}, {5, 300, 395, 300}};
    std::vector<line> cols = {{0, 120, 0, 290}, {400, 110, 400, 280}};
    util::NormalizeTableLines(rows, cols);
    EXPECT_EQ(cols.front(), (line{0, 100, 0, 300}));
    EXPECT_EQ(cols.back(), (line{400, 100, 400, 300}));
}

TEST(TableLineQueriesTest, NearestLines)
{
    const auto columns = Lines({{100, 0, 100, 50}, {110, 0, 110, 50}});
    // Both columns are 5 px away, and on a tie the earlier one in the vector wins.
    EXPECT_EQ(util::GetClostestVerticalLineByPoint({105, 0}, columns).x1, 100);
    EXPECT_TRUE(util::GetClostestVerticalLineByPoint({105, 0}, Lines({{}, {}})).isEmpty());

    // The row at 10 is nearer but ends at x 99, so it cannot serve a point at x 100; the one
    // ending exactly at 100 can.
    const auto rows = Lines({{0, 10, 99, 10}, {0, 40, 100, 40}});
    EXPECT_EQ(util::GetClostestHorizonLineByPoint({100, 12}, rows).y1, 40);
    EXPECT_TRUE(util::GetClostestHorizonLineByPoint({101, 12}, rows).isEmpty());

    // Positions count from 1 and skip blank lines: the second real line is the one at 3, and 0 and
    // 3 are out of range.
    const auto mixed = Lines({{1, 1, 1, 1}, {}, {3, 3, 3, 3}});
    EXPECT_EQ(util::GetVerticalLine(mixed, 2).x1, 3);
    EXPECT_TRUE(util::GetVerticalLine(mixed, 0).isEmpty());
    EXPECT_TRUE(util::GetVerticalLine(mixed, 3).isEmpty());

    // A line of zero length away from the origin is not blank and survives the deletion.
    auto withBlanks = Lines({{0, 0, 0, 5}, {}, {1, 0, 1, 0}});
    util::DeleteEmptyLine(withBlanks);
    EXPECT_EQ(withBlanks, Lines({{0, 0, 0, 5}, {1, 0, 1, 0}}));

    base::_rectangle r;
    r.init(0, 0, 10, 20);
    // Both lines span the full width; at y 11 the line passes half the height of 20, at y 10 it
    // merely reaches it.
    EXPECT_TRUE(util::IsLineFullcoverUnitHorizon({0, 11, 10, 11}, r));
    EXPECT_FALSE(util::IsLineFullcoverUnitHorizon({0, 10, 10, 10}, r));
}


TEST(TableLineQueriesTest, ColumnLinesAgainstBlocks)
{
    // The block covers x 100 to 200 and y 200 to 250. A line starting inside it is moved to its
    // bottom edge, one ending inside is cut at its top, and one 4 px from its left edge is left as
    // it is.
    const std::vector<_block> one = {Block(100, 200, 100, 50)};
    const struct {
        line in, out;
    } trims[] = {
        {{150, 210, 150, 500}, {150, 250, 150, 500}},
        {{150, 0, 150, 230}, {150, 0, 150, 200}},
        {{104, 210, 104, 500}, {104, 210, 104, 500}},
    };
    for (const auto& t : trims) {
        std::vector<line> v = {t.in};
        util::NormalizeVerticalLines(one, v);
        EXPECT_EQ(v[0], t.out) << t.in.x1 << " " << t.in.y1;
    }

    const std::vector<_block> spread = {Block(0, 30, 50, 20), Block(100, 10, 50, 100)};
    // No block lies at x 70, so the line grows from the highest top, 10, to the lowest bottom, 10
    // + 100 = 110.
    line free{70, 40, 70, 60};
    util::GrowthLine(spread, {}, free);
    EXPECT_EQ(free, (line{70, 10, 70, 110}));

    // The result comes back sorted by x. The block spans 100 to 300, so nothing lies between the
    // lines at 0 and 100, and the one at 100 goes.
    std::vector<line> v = {{300, 0, 300, 10}, {0, 0, 0, 10}, {100, 0, 100, 10}};
    util::DeleteInvalidVerticalLine({Block(100, 0, 200, 10)}, v);
    EXPECT_EQ(v, Lines({{0, 0, 0, 10}, {300, 0, 300, 10}}));
}

}  // namespace
