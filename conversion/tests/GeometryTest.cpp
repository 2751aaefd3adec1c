/*
 * Checks the geometric predicates, the disjoint set and the duplicate removal of NIMAlgorithm, and
 * the merge sort template, on small hand-made inputs. Most cases sit right at a limit, such as
 * boxes that only touch or a gap equal to the tolerance, so a changed comparison shows up at once.
 * The duplicate removal and the sort both work in place, and their tests read the result from the
 * container they passed in.
 */
#include <gtest/gtest.h>

#include <random>

#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

namespace {

TEST(GeometryTest, SameLine)
{
    EXPECT_TRUE(NIMAlgorithm::is_same_line(Rect{0, 0, 10, 10}, Rect{20, 1, 30, 11}, true));
    EXPECT_FALSE(NIMAlgorithm::is_same_line(Rect{0, 0, 10, 10}, Rect{20, 10, 30, 20}, true));  // touching
    // Only 1 of the second box's 5 units of height is shared here, which is too little; in the
    // next case 2 of 4 are shared, which is enough.
    EXPECT_FALSE(NIMAlgorithm::is_same_line(Rect{0, 0, 10, 10}, Rect{20, 9, 25, 14}, true));    // raised too far
    EXPECT_TRUE(NIMAlgorithm::is_same_line(Rect{0, 0, 10, 10}, Rect{20, 8, 25, 12}, true));
    // With the flag false the boxes are compared across x instead: 0 to 10 and 1 to 11 share 9
    // units, and the distance in y does not matter.
    EXPECT_TRUE(NIMAlgorithm::is_same_line(Rect{0, 0, 10, 10}, Rect{1, 20, 11, 30}, false));
}

TEST(GeometryTest, SegmentOverlap)
{
    const Point a{0, 5}, b{10, 5};
    // The gap from 10 to 12 equals the tolerance and still counts as overlap, while 12.01 does
    // not.
    EXPECT_TRUE(NIMAlgorithm::isHorizontalOverlap(a, b, Point{12, 5}, Point{20, 5}, 2));
    EXPECT_FALSE(NIMAlgorithm::isHorizontalOverlap(a, b, Point{12.01f, 5}, Point{20, 5}, 2));
    // The tolerance of 2 does not excuse a slanted segment: the ends differ by 1 in y, so it is
    // not taken as horizontal.
    EXPECT_FALSE(NIMAlgorithm::isHorizontalOverlap(a, Point{10, 6}, Point{0, 5}, Point{10, 5}, 2));
    EXPECT_FALSE(NIMAlgorithm::isHorizontalOverlap(a, b, Point{0, 8}, Point{10, 8}, 2));
    EXPECT_TRUE(NIMAlgorithm::isVerticalOverlap(Point{5, 0}, Point{5, 10}, Point{5, 12}, Point{5, 20}, 2));
    EXPECT_TRUE(NIMAlgorithm::isEqual(1.0, 1.05, 0.1));
}

TEST(GeometryTest, NearlyContained)
{
    // A box less than one unit wide and high is refused even though it lies wholly inside the
    // other.
    EXPECT_FALSE(NIMAlgorithm::isNearlyContainedOrOverlapped(Rect{0.2f, 0.2f, 0.9f, 0.9f}, Rect{0, 0, 10, 10}, 0.5));
    EXPECT_TRUE(NIMAlgorithm::isNearlyContainedOrOverlapped(Rect{2, 2, 8, 8}, Rect{0, 0, 10, 10}, 0.9));
    // The shared area is 5 * 10 = 50 of the first box's 100, exactly half, and that does not
    // satisfy a ratio of 0.5.
    EXPECT_FALSE(NIMAlgorithm::isNearlyContainedOrOverlapped(Rect{5, 0, 15, 10}, Rect{0, 0, 10, 10}, 0.5));
    // Coordinates beyond any page still give an answer (the sanitizer stage checks it is defined).
    NIMAlgorithm::isNearlyContainedOrOverlapped(Rect{0, 0, 1e30f, 1e30f}, Rect{-3e30f, 0, 3e30f, 3e30f}, 0.5);
}

TEST(GeometryTest, CoveredRate)
{
    const Point a{0, 0}, b{10, 0};
    // All 6 units of the second segment lie on the first, so the rate is 1 and not 6 / 10. A
    // perpendicular, distant or zero-length segment gives 0.
    EXPECT_EQ(NIMAlgorithm::coveredRate(a, b, Point{2, 0}, Point{8, 0}, 0.001), 1);
    EXPECT_DOUBLE_EQ(NIMAlgorithm::coveredRate(a, b, Point{5, 0}, Point{15, 0}, 0.001), 0.5);
    EXPECT_EQ(NIMAlgorithm::coveredRate(a, b, Point{5, 0}, Point{5, 10}, 0.001), 0);
    EXPECT_EQ(NIMAlgorithm::coveredRate(a, a, Point{5, 0}, Point{8, 0}, 0.001), 0);
    EXPECT_EQ(NIMAlgorithm::coveredRate(a, b, Point{20, 0}, Point{30, 0}, 0.001), 0);
    // Opposite directions still count as parallel, but a segment without length has no direction
    // and never does.
    EXPECT_TRUE(NIMAlgorithm::isAlmostParallel(a, b, Point{0, 3}, Point{-10, 3}, 0.001));
    EXPECT_FALSE(NIMAlgorithm::isAlmostParallel(a, b, Point{0, 0}, Point{0, 0}, 0.001));
}

TEST(GeometryTest, SpanOrientation)
{
    TextSpan span;
    span.rect = Rect{0, 0, 100, 10};
    Char c;
    c.box = Rect{0, 0, 5, 10};
    span.chars = {c};
    // A single character says nothing about direction, so the orientation passed in is returned.
    // From two characters on, the longer side of the box decides, and a square box falls back to
    // the argument again.
    EXPECT_EQ(NIMAlgorithm::cal_text_span_orientation(span, kVertical), kVertical);
    span.chars.push_back(c);
    EXPECT_EQ(NIMAlgorithm::cal_text_span_orientation(span, kVertical), kHorizontal);
    span.rect = Rect{0, 0, 10, 100};
    EXPECT_EQ(NIMAlgorithm::cal_text_span_orientation(span, kHorizontal), kVertical);
    span.rect = Rect{0, 0, 10, 10};
    EXPECT_EQ(NIMAlgorithm::cal_text_span_orientation(span, kVertical), kVertical);
}

TEST(GeometryTest, DisjointSet)
{
    NIMAlgorithm::DisjointSet set(4);
    set.join(0, 1);
    set.join(2, 1);
    EXPECT_EQ(set.find(0), set.find(1));
    EXPECT_EQ(set.find(2), set.find(1));
    EXPECT_EQ(set.find(3), 3u);
    // Reads the raw parent entry, which points straight at the root after the find(0) call above.
    EXPECT_EQ(set.parents[0], set.find(1));  // compressed
}

TEST(GeometryTest, ObjectUnique)
{
    // The two boxes share a 50 by 50 corner, and their union is 0, 0, 150, 150. That union is what
    // the merging cases expect.
    const Rect a{0, 0, 100, 100}, b{50, 50, 150, 150};
    struct Case {
        const char* name;
        std::vector<Object> boxes;
        std::vector<std::pair<ObjectType, Rect>> expected;
    } cases[] = {
        {"tables keep the better score",
         {Object(kStandardTable, a, 0.8f, 0), Object(kStandardTable, b, 0.9f, 1)},
         {{kStandardTable, b}}},
        {"tables, better first",
         {Object(kStandardTable, b, 0.9f, 1), Object(kStandardTable, a, 0.8f, 0)},
         {{kStandardTable, b}}},
        {"paragraphs merge at the better one",
         {Object(kParagraph, a, 0.7f, 0), Object(kParagraph, b, 0.9f, 1)},
         {{kParagraph, Rect{0, 0, 150, 150}}}},
        {"equal paragraphs: the earlier survives",
         {Object(kTitle, a, 0.9f, 0), Object(kParagraph, b, 0.9f, 1)},
         {{kTitle, Rect{0, 0, 150, 150}}}},
        {"paragraph over a table goes",
         {Object(kParagraph, a, 0.99f, 0), Object(kStandardTable, b, 0.1f, 1)},
         {{kStandardTable, b}}},
        {"paragraph and figure both stay",
         {Object(kParagraph, a, 0.9f, 0), Object(kFigure, b, 0.5f, 1)},
         {{kParagraph, a}, {kFigure, b}}},
        {"formula is never touched",
         {Object(kFormula, a, 0.1f, 0), Object(kStandardTable, b, 0.9f, 1)},
         {{kFormula, a}, {kStandardTable, b}}},
        {"an invalid box goes alone", {Object(kFigure, Rect{10, 10, 5, 5}, 1, 0)}, {}},
    };
    for (auto& c : cases) {
        NIMAlgorithm::object_unique(c.boxes);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // position. Only the type and the horizontal edges are compared.
        ASSERT_EQ(c.boxes.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(c.boxes[i].type, c.expected[i].first) << c.name;
            EXPECT_EQ(c.boxes[i].position.x0, c.expected[i].second.x0) << c.name;
            EXPECT_EQ(c.boxes[i].position.x1, c.expected[i].second.x1) << c.name;
        }
    }
}

// The comparator answers at random and so breaks the strict weak ordering that std::sort demands.
// The items are the distinct values 0 to n - 1, so after sorting a copy any lost or doubled
// element shows as a value that differs from its index.
TEST(MergeSortTest, StaysInRangeWhateverTheComparatorSays)
{
    // The fixed seed makes the sizes, 1 to 300, and the comparator's answers repeat on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> items(1 + random() % 300);
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = int(i);
        nimbra::utils::merge_sort(items, [&](int, int) { return random() % 2 == 0; });
        std::vector<int> sorted = items;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i)
            ASSERT_EQ(sorted[i], int(i));  // a permutation: nothing lost or read twice
    }
    // The second number records the starting position, so the expected order proves that equal
    // keys keep their order: 1 before 3 for key 1, and 0 before 2 for key 2.
    std::vector<std::pair<int, int>> pairs = {{2, 0}, {1, 1}, {2, 2}, {1, 3}};
    nimbra::utils::merge_sort(pairs, [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 0}, {2, 2}}));
}

}  // namespace
