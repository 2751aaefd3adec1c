// Reading order by white space: span merging, the gap tree, XY cuts, and the page-level order,
// including inputs whose orders are inconsistent, not finite, or nest as deep as they are long.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "LayoutFixtures.h"
#include "conversion/reconstruction/layout_sorter.h"
#include "conversion/reconstruction/pdf_layout.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using namespace layout_fixtures;

// The index is a tag for telling rectangles apart after sorting, read back through indices();
// cases that look only at geometry leave it at -1.
Object box(float x0, float y0, float x1, float y1, int index = -1)
{
    return Object(kParagraph, {x0, y0, x1, y1}, 1, index);
}

std::vector<int> indices(const std::vector<Object>& objects)
{
    std::vector<int> out;
    for (const Object& o : objects)
        out.push_back(o.index);
    return out;
}

TEST(FindGapTest, SpansMergeAcrossGapsUpToTheMinimum)
{
    struct Case {
        const char* name;
        std::vector<Span> spans;
        int gap;
        std::vector<Span> merged;
    };
    // With a minimum of 5, spans 14 - 10 = 4 apart merge and spans 16 - 10 = 6 apart stay
    // separate; a distance of exactly 5 is not covered. The "inside" case guards the end of a
    // merged span: it must stay the larger end, 30, and not become that of the last span, 20.
    const std::vector<Case> cases = {
        {"gap of 4", {{0, 10}, {14, 20}}, 5, {{0, 20}}},
        {"gap of 6", {{0, 10}, {16, 20}}, 5, {{0, 10}, {16, 20}}},
        {"touching", {{0, 10}, {10, 20}}, 0, {{0, 20}}},
        {"inside", {{0, 30}, {10, 20}}, 0, {{0, 30}}},
        {"unsorted", {{40, 50}, {0, 10}, {12, 20}}, 5, {{0, 20}, {40, 50}}},
        {"none", {}, 5, {}},
        {"one", {{3, 4}}, 5, {{3, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<Span> spans = c.spans;
        EXPECT_EQ(FindGap(spans, c.gap), c.merged) << c.name;
        EXPECT_EQ(spans, c.merged) << c.name << ": the argument is left sorted and merged";
    }
}

TEST(GapTreeTest, BandsThenColumns)
{
    const SortNode empty = LayoutSorter::FindYGap({}, 5);
    EXPECT_TRUE(empty.children.empty());
    EXPECT_TRUE(empty.objects.empty());
    // The rectangle of an empty node is inside out, so taking minima and maxima with a first real
    // rectangle yields exactly that rectangle.
    EXPECT_FLOAT_EQ(empty.rect.x0, 99999);
    EXPECT_FLOAT_EQ(empty.rect.x1, -99999);

    // The y spans 0-10, 5-20 and 15-30 chain into one band although the first and last do not
    // meet. Without a cut along y the node stays a leaf, even though the x gaps of 40 are wide
    // enough for columns.
    const SortNode one = LayoutSorter::FindYGap({box(0, 0, 10, 10, 0), box(50, 5, 60, 20, 1), box(100, 15, 110, 30, 2)}, 5);
    EXPECT_TRUE(one.children.empty());
    EXPECT_EQ(indices(one.objects), (std::vector<int>{0, 1, 2}));

    // Two rows; the second has two columns.
    SortNode tree = LayoutSorter::FindYGap({box(0, 50, 10, 60, 2), box(0, 0, 100, 10, 0), box(50, 50, 60, 60, 3)}, 5);
    // The y spans 0-10 and 50-60 give two bands. Within the second, the x spans 0-10 and 50-60 are
    // cut again, so the axis alternates from one depth to the next.
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_EQ(indices(tree.children[0].objects), (std::vector<int>{0}));
    ASSERT_EQ(tree.children[1].children.size(), 2u);
    EXPECT_EQ(indices(tree.children[1].children[1].objects), (std::vector<int>{3}));
    EXPECT_EQ(indices(tree.ConvertToSortedObjects()), (std::vector<int>{0, 2, 3}));
    LayoutSorter::SetSortNodeLevelNumber(tree);
    // The level is not plain depth: root, band and column get 0, 1 and 0.
    EXPECT_EQ(tree.level, 0);
    EXPECT_EQ(tree.children[1].level, 1);
    EXPECT_EQ(tree.children[1].children[0].level, 0);
}

TEST(GapTreeTest, UpdateRectCoversLeavesAndParents)
{
    SortNode root;
    // The root has no objects of its own, so its rectangle can only come from the child, which has
    // to be computed first. The union takes x0 and y1 from one box and y0 and x1 from the other.
    root.children.resize(1);
    root.children[0].objects = {box(10, 10, 20, 20), box(30, 5, 40, 15)};
    root.UpdateRect();
    for (const Rect& r : {root.rect, root.children[0].rect}) {
        EXPECT_FLOAT_EQ(r.x0, 10);
        EXPECT_FLOAT_EQ(r.y0, 5);
        EXPECT_FLOAT_EQ(r.x1, 40);
        EXPECT_FLOAT_EQ(r.y1, 20);
    }
}

TEST(CompareTest, TolerancesOfTenPoints)
{
    // The first box lies 9 lower than the second yet still sorts before it, being further left; at
    // 10 lower it no longer does. The compare_x pair checks the same limit with the axes swapped.
    EXPECT_TRUE(compare_y(box(0, 9, 10, 20), box(50, 0, 60, 10)));
    EXPECT_FALSE(compare_y(box(0, 10, 10, 20), box(50, 0, 60, 10)));
    EXPECT_TRUE(compare_x(box(9, 0, 20, 10), box(0, 50, 10, 60)));
    EXPECT_FALSE(compare_x(box(10, 0, 20, 10), box(0, 50, 10, 60)));
    // The first member decides: 1 comes before 2 although 9 is greater than 3.
    EXPECT_TRUE(compare_pair({1, 9}, {2, 3}));
    // Ranges are closed, so sharing only the end point 10 counts as intersecting.
    EXPECT_TRUE(IsPairIntersect({0, 10}, {10, 20}));
    EXPECT_FALSE(IsPairIntersect({0, 10}, {10.5f, 20}));
    EXPECT_TRUE(IsObjectIntersectInX(box(0, 0, 10, 10), box(10, 50, 20, 60)));
    EXPECT_FALSE(IsObjectIntersectInY(box(0, 0, 10, 10), box(10, 50, 20, 60)));
    EXPECT_TRUE(IsObjectIntersectInY(box(0, 0, 10, 10), Span{10, 20}));
    EXPECT_FALSE(IsObjectIntersectInX(box(0, 0, 10, 10), Span{11, 20}));
}

TEST(XYCutTest, GroupsAreCutWhereNeighboursDoNotTouch)
{
    // XYCut returns positions in its input, not the index field, so these boxes carry no index. By
    // y, r (45-70) bridges the space between l1 (40-50) and l2 (55-65).
    const Object l1 = box(0, 40, 10, 50), l2 = box(0, 55, 10, 65), r = box(20, 45, 30, 70), d = box(0, 100, 10, 110);
    // No cut along y is possible, so the group is not tried along x and comes out by top edge: 40,
    // 45, 55.
    EXPECT_EQ(LayoutSorter::XYCut({l1, l2, r}, false), (std::vector<int>{0, 2, 1}));
    // Adding d at 100 makes a cut along y. The upper group is then cut along x into 0-10 and
    // 20-30, which puts both left boxes before r.
    EXPECT_EQ(LayoutSorter::XYCut({l1, l2, r, d}, false), (std::vector<int>{0, 1, 2, 3}));
    // Along x only neighbours are compared: B and C are cut apart although A covers C.
    EXPECT_EQ(LayoutSorter::XYCut({box(0, 50, 100, 60), box(10, 0, 20, 10), box(50, 20, 60, 30)}, true),
              (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(LayoutSorter::XYCut({}, true).empty());
}

TEST(XYCutTest, AugmentedCutReturnsCopiesInOrder)
{
    std::vector<Object> objects{box(0, 55, 10, 65, 1), box(0, 40, 10, 50, 0)};
    const std::vector<Object> ordered = LayoutSorter::AugmentXYCut(objects, false, 0.5, 0.5, 10, false);
    EXPECT_EQ(indices(ordered), (std::vector<int>{0, 1}));
    // The input keeps its order and coordinates; only the returned vector is sorted.
    EXPECT_FLOAT_EQ(objects[0].position.y0, 55);
    // Shaken, the order may change but the copies keep their own rectangles.
    std::vector<Object> shaken{box(100, 100, 110, 110, 0), box(200, 200, 210, 210, 1), box(300, 300, 310, 310, 2)};
    const std::vector<Object> out = LayoutSorter::AugmentXYCut(shaken, false, 0.5, 0.5, 10, true);
    ASSERT_EQ(out.size(), 3u);
    std::set<int> seen;
    for (const Object& o : out) {
        seen.insert(o.index);
        // Indices 0, 1 and 2 started at x0 100, 200 and 300, which ties each copy to its source
        // whatever order they come in.
        EXPECT_FLOAT_EQ(o.position.x0, 100.f * float(o.index + 1));
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Mutually overlapping rectangles make every reading order here inconsistent; each sort must
// stay in its range (this is the check the sanitizer build watches) and keep every element once.
TEST(XYCutTest, InconsistentOrdersStayInRangeAndKeepEveryObject)
{
    // The seed is fixed so that a failure can be repeated. The checks below do not depend on
    // particular coordinates, since the standard distributions may give other values on another
    // library.
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> at(0, 60), size(5, 40);
    std::vector<Object> objects;
    std::vector<TextLine> lines;
    for (int k = 0; k < 500; ++k) {
        const float x = at(engine), y = at(engine);
        objects.push_back(box(x, y, x + size(engine), y + size(engine), k));
        lines.push_back(line("x", objects.back().position));
    }
    for (bool along_x : {true, false}) {
        std::vector<int> order = LayoutSorter::XYCut(objects, along_x);
        ASSERT_EQ(order.size(), objects.size());
        // The length is already known to be right, so 500 distinct values mean no position came
        // back twice.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), objects.size());
    }
    Rebuild r;
    r.lines = lines;
    ASSERT_EQ(r.run(), 0);
    r.expect_invariants("overlapping lines");
}

TEST(XYCutTest, RectanglesThatAreNotFiniteStillEnd)
{
    const float nan = std::nanf("");
    std::vector<Object> objects{box(0, 0, 10, 10, 0), box(nan, 0, 10, 10, 1), box(0, 20, 10, 30, 2)};
    // The box with the NaN edge goes last, although its y span, 0-10, would put it ahead of the
    // box at 20.
    EXPECT_EQ(LayoutSorter::XYCut(objects, false), (std::vector<int>{0, 2, 1}));
    SortNode tree = LayoutSorter::FindYGap(objects, 5);
    // Unlike XYCut, which returns all three positions, the gap tree ends up with only two objects.
    EXPECT_EQ(tree.ConvertToSortedObjects().size(), 2u);
}

// Each object is cut off its successors on alternating axes: the gap tree is as deep as the
// input is long, and building, flattening and releasing it must not recurse that deep.
TEST(GapTreeTest, StaircaseAsDeepAsItIsLong)
{
    const int n = 2000;
    // It must exceed the last step, 1999 * 20 = 39980, so that each long side reaches past all
    // later objects.
    const float big = 1e6f;
    std::vector<Object> objects;
    for (int k = 0; k < n; ++k) {
        const float at = float(k) * 20;
        // Even objects are wide and 5 high, odd ones tall and 5 wide. Object 0 ends at y 5 and the
        // rest start at 20, so a cut along y removes it; object 1 spans the remaining y range but
        // ends at x 25 while the rest start at 40, so only a cut along x removes it.
        objects.push_back(k % 2 == 0 ? box(at, at, big, at + 5, k) : box(at, at, at + 5, big, k));
    }
    SortNode tree = LayoutSorter::FindYGap(objects, 5);
    int depth = 0;
    // The remainder after each cut is the last child, so following back() walks the deepest path,
    // and a loop keeps the test itself from recursing.
    for (const SortNode* node = &tree; !node->children.empty(); node = &node->children.back())
        ++depth;
    EXPECT_GT(depth, n - 10);
    tree.UpdateRect();
    const std::vector<Object> flat = tree.ConvertToSortedObjects();
    EXPECT_EQ(indices(flat).front(), 0);
    EXPECT_EQ(flat.size(), size_t(n));
}

TEST(LayoutSortTest, PageObjectsAreNumberedInReadingOrder)
{
    std::vector<PageObject> objects = page_objects({{kParagraph, {320, 100, 540, 300}, "right"},
                                                    {kParagraph, {60, 50, 540, 70}, "heading"},
                                                    {kHeader, {60, 10, 540, 20}},
                                                    {kParagraph, {60, 100, 280, 300}, "left"}});
    LayoutSorter::layout_sort(objects);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].type, kHeader);
    EXPECT_EQ(text_of(objects[1]), "heading");
    EXPECT_EQ(text_of(objects[2]), "left");
    EXPECT_EQ(text_of(objects[3]), "right");
    EXPECT_EQ(objects[3].index, 3);
    // The number is stored twice, on the page object and on its text, and the two must agree.
    EXPECT_EQ(objects[3].get_text()->index, 3);

    // Two objects of one rectangle: the first takes both numbers, the other is dropped.
    std::vector<PageObject> twins = page_objects({{kParagraph, {60, 100, 280, 300}, "a"}, {kParagraph, {60, 100, 280, 300}, "b"}});
    LayoutSorter::layout_sort(twins);
    ASSERT_EQ(twins.size(), 1u);
    EXPECT_EQ(text_of(twins[0]), "a");
    // Numbers can therefore skip: the survivor stands at position 0 but carries 1.
    EXPECT_EQ(twins[0].index, 1);
}

}  // namespace
