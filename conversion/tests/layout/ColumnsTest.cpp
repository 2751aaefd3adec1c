// The building blocks of the section cut: x-areas, column groups, rows, band columns and their
// merging; and, for Word, the objects that straddle a band's bottom.

#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "conversion/reconstruction/page_layout.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using namespace nimbra::reconstruction::x_areas;
using nimbra::reconstruction::PageLayout;
using nimbra::reconstruction::XAreas;

// The object is constructed as kFat and relabelled afterwards, so the constructor sees the same
// type whatever kind a test asks for. The score is 0 and the index defaults to -1, as grouping is
// checked by rectangle, type and index alone.
PageObject shape(const Rect& r, ObjectType kind = kUnknown, int index = -1)
{
    PageObject o(kFat, r, 0, index);
    o.type = kind;
    return o;
}

std::vector<PageObject> shapes(const std::vector<Rect>& rects)
{
    std::vector<PageObject> out;
    for (const Rect& r : rects)
        out.push_back(shape(r));
    return out;
}

// A band column of the given column groups (x extents) over one band.
Column band(const std::vector<std::pair<float, float>>& groups, float top, float bottom)
{
    // Each pair of left and right edges becomes one object as tall as the whole band, so the
    // objects of a band differ only in x.
    std::vector<PageObject> objects;
    for (const auto& [l, r] : groups)
        objects.push_back(shape({l, top, r, bottom}));
    // The column is made by PageLayout's own preparation step rather than by hand, so the merge
    // tests start from what that step yields.
    return PageLayout::get_prepare_column_object(objects);
}

// Reduces a column to the left and right edges of its objects, in their stored order. Heights are
// left out, so a comparison with these pairs says nothing about vertical extent.
std::vector<std::pair<float, float>> extents(const Column& c)
{
    std::vector<std::pair<float, float>> out;
    for (const PageObject& o : c.objects)
        out.emplace_back(o.position.x0, o.position.x1);
    return out;
}

TEST(XAreaTest, UnionKeepsDisjointSortedAreas)
{
    struct Case {
        const char* name;
        XAreas start;
        Rect add;
        XAreas expected;
    };
    // Edges lose their fraction instead of being rounded: 10.9 to 20.7 is stored as 10 to 20. By
    // the same rule 10.2 to 10.8 shrinks to 10 to 10, and that zero-width area is kept. Areas that
    // share only an edge, 0 to 10 and 10 to 20, become one.
    const std::vector<Case> cases = {
        {"into empty", {}, {10.9f, 0, 20.7f, 1}, {{10, 20}}},
        {"touching unites", {{0, 10}}, {10, 0, 20, 1}, {{0, 20}}},
        {"bridges two", {{0, 10}, {30, 40}}, {5, 0, 35, 1}, {{0, 40}}},
        {"apart, sorted", {{30, 40}}, {0, 0, 10, 1}, {{0, 10}, {30, 40}}},
        {"one point", {}, {10.2f, 0, 10.8f, 1}, {{10, 10}}},
    };
    for (const Case& c : cases) {
        // The union changes its first argument in place, so each case works on a copy of its
        // constant start.
        XAreas areas = c.start;
        x_area_union(areas, c.add);
        EXPECT_EQ(areas, c.expected) << c.name;
    }
    // A right edge of 18.5 left of the left edge 20 must throw before anything is stored: the
    // areas are compared afterwards and still hold just 0 to 10.
    XAreas areas{{0, 10}};
    EXPECT_THROW(x_area_union(areas, Rect{20, 0, 18.5f, 1}), std::invalid_argument);
    EXPECT_EQ(areas, (XAreas{{0, 10}}));
}

TEST(XAreaTest, ArrangementsMergeUnlessAGutterMeetsContent)
{
    struct Case {
        XAreas a, b;
        bool mergeable;
    };
    // A gap blocks merging when it lies within the other side's content: 290 to 310 inside 50 to
    // 550 does, in either argument order. A mere overlap does not: the second arrangement's gap
    // 285 to 315 reaches 5 into the content ending at 290, and the pair still merges. An empty
    // arrangement or two single areas have no gap that could object.
    const std::vector<Case> cases = {
        {{{50, 290}, {310, 550}}, {{55, 285}, {315, 545}}, true},
        {{{50, 290}, {310, 550}}, {{50, 550}}, false},
        {{{50, 550}}, {{50, 290}, {310, 550}}, false},
        {{}, {{50, 290}, {310, 550}}, true},
        {{{50, 290}}, {{400, 500}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_mergeable(c.a, c.b), c.mergeable);
    // Gaps are only those between neighbouring areas, so three areas give two gaps and the space
    // outside the first and last is not reported.
    EXPECT_EQ(get_gaps_from_columns({{0, 10}, {20, 30}, {40, 50}}), (XAreas{{10, 20}, {30, 40}}));
    EXPECT_EQ(merge_x_areas({{0, 10}}, {{5, 20}, {40, 50}}), (XAreas{{0, 20}, {40, 50}}));
}

TEST(ColumnGroupTest, GroupsByHorizontalOverlap)
{
    // A single object comes back as it is.
    const auto one = PageLayout::group_by_columns({});
    EXPECT_TRUE(one.empty());
    std::vector<PageObject> single;
    // The type and index differ from shape's defaults, so a group rebuilt from the rectangle alone
    // would fail the checks below.
    single.push_back(shape({0, 0, 10, 10}, kParagraph, 3));
    const auto kept = PageLayout::group_by_columns(single);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].type, kParagraph);
    EXPECT_EQ(kept[0].index, 3);

    // Two columns through a bridge on the left, a touching neighbour that stays apart, and an
    // invalid rectangle that shapes nothing.
    const auto groups = PageLayout::group_by_columns(shapes(
        {{0, 0, 100, 10}, {200, 0, 300, 10}, {50, 20, 150, 30}, {300, 40, 350, 50}, {60, 60, 60, 70}}));
    // 0 to 100 and 50 to 150 overlap and form 0 to 150. The object starting at 300 only touches
    // the one ending there and stays a group of its own, unlike in x_area_union, where touching
    // areas unite.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].type, kUnknown);
    EXPECT_FLOAT_EQ(groups[0].position.x0, 0);
    EXPECT_FLOAT_EQ(groups[0].position.x1, 150);
    EXPECT_FLOAT_EQ(groups[1].position.x0, 200);
    EXPECT_FLOAT_EQ(groups[2].position.x0, 300);
}

TEST(ColumnGroupTest, RowsByVerticalOverlap)
{
    // The first two rectangles, 0 to 10 and 30 to 40, share no height. The third, 5 to 35,
    // overlaps both and comes after them in the input, so a row must be able to take in objects
    // that looked separate at first.
    const auto rows = PageLayout::group_by_rows(shapes({{0, 0, 10, 10}, {0, 30, 10, 40}, {20, 5, 30, 35}, {0, 50, 10, 60}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 3u);  // the tall one joins both
    EXPECT_EQ(rows[1].size(), 1u);
}

TEST(MergeColumnsTest, BandColumnsMergeWhenTheirGuttersAgree)
{
    struct Case {
        const char* name;
        // Outer list: bands from top to bottom; inner list: the left and right edges of the groups
        // in that band. The expected value has the same form, with one entry for each column left
        // after merging.
        std::vector<std::vector<std::pair<float, float>>> bands;
        std::vector<std::vector<std::pair<float, float>>> expected;
        std::vector<float> heights = {};  // of each band; 50 when not given
    };
    // In a merged run the extents are united, so 50 to 290 with 55 to 285 stays 50 to 290. The
    // last two cases differ in one point: an 11-high line's own gaps do not block a merge, but its
    // content still does when it covers the bands' gutter at 290 to 310.
    const std::vector<Case> cases = {
        {"two bands of two columns", {{{50, 290}, {310, 550}}, {{55, 285}, {315, 545}}}, {{{50, 290}, {310, 550}}}},
        {"full width between", {{{50, 290}, {310, 550}}, {{50, 550}}, {{55, 285}, {315, 545}}},
         {{{50, 290}, {310, 550}}, {{50, 550}}, {{55, 285}, {315, 545}}}},
        // The second's wide gutter holds the first's; the third's gutter lies in the run's content.
        {"gutter inside the run's content", {{{50, 290}, {310, 550}}, {{50, 100}, {400, 550}}, {{50, 350}, {420, 550}}},
         {{{50, 290}, {310, 550}}, {{50, 350}, {420, 550}}}},
        // Headings of both columns on one line, each number apart from its title: their gaps lie
        // in the columns' content, yet a line's gaps are no gutters.
        {"heading lines between two-column bands",
         {{{50, 290}, {310, 550}}, {{52, 60}, {80, 150}, {312, 320}, {340, 420}}, {{55, 285}, {315, 545}}},
         {{{50, 290}, {310, 550}}},
         {50, 11, 50}},
        {"a full-width line between two-column bands", {{{50, 290}, {310, 550}}, {{50, 550}}, {{55, 285}, {315, 545}}},
         {{{50, 290}, {310, 550}}, {{50, 550}}, {{55, 285}, {315, 545}}},
         {50, 11, 50}},
    };
    for (const Case& c : cases) {
        std::vector<Column> columns;
        float top = 0;
        for (size_t k = 0; k < c.bands.size(); ++k) {
            const float height = c.heights.empty() ? 50 : c.heights[k];
            columns.push_back(band(c.bands[k], top, top + height));
            // Bands are stacked with 10 between them: heights 50, 11 and 50 put the tops at 0, 60
            // and 81.
            top += height + 10;
        }
        // The vector is merged in place and may come back shorter, so the comparison below checks
        // the number of runs as well as their extents.
        PageLayout::merge_columns(columns);
        std::vector<std::vector<std::pair<float, float>>> got;
        for (const Column& col : columns)
            got.push_back(extents(col));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(MergeColumnsTest, OneStackedColumnBecomesOneGroupOfItsFirst)
{
    // Even a lone column is regrouped. Its two objects overlap in x, so they become one group that
    // keeps the first's type and index and grows to the second's right edge 350 and bottom 30.
    std::vector<Column> columns(1);
    columns[0].objects.push_back(shape({50, 0, 300, 10}, kParagraph, 7));
    columns[0].objects.push_back(shape({60, 20, 350, 30}, kUnknown, 8));
    PageLayout::merge_columns(columns);
    ASSERT_EQ(columns[0].objects.size(), 1u);
    EXPECT_EQ(columns[0].objects[0].type, kParagraph);
    EXPECT_EQ(columns[0].objects[0].index, 7);
    EXPECT_FLOAT_EQ(columns[0].objects[0].position.x1, 350);
    EXPECT_FLOAT_EQ(columns[0].objects[0].position.y1, 30);
}

TEST(MergeColumnsTest, AnEmptyBandColumnIsNotCarried)
{
    std::vector<Column> columns;
    // The empty column stands first, where it could otherwise begin a run. It has to vanish while
    // the two bands after it still merge, leaving one column out of three.
    columns.emplace_back();
    columns.push_back(band({{50, 290}, {310, 550}}, 0, 50));
    columns.push_back(band({{50, 290}, {310, 550}}, 60, 100));
    PageLayout::merge_columns(columns);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(extents(columns[0]).size(), 2u);
}

// Straddling objects against a band column from 0 to 300.
class StraddleTest : public ::testing::Test {
protected:
    Column column()
    {
        Column c;
        // The bottom, 300, is the line objects are tested against. The sides matter too: an object
        // starting at the right edge, 550, lies outside the column.
        c.rect = {50, 0, 550, 300};
        return c;
    }
    // GoogleTest builds a new fixture for each test, so fat_objects collected on this page do not
    // carry over into another test.
    Page page = blank_page();
};

TEST_F(StraddleTest, ParagraphsAreSplitByTheirLines)
{
    struct Case {
        const char* name;
        Rect rect;
        std::vector<std::pair<std::string, Rect>> lines;
        std::vector<std::string> parts;  // texts of the parts appended, in order
        float first_bottom;
    };
    // With the band's bottom at 300 the upper part ends at 299. A part that receives no line is
    // not appended, as with "a|b". The line from 294 to 305 has its centre at 299.5, just past the
    // upper part, and is dropped. When no line falls in either part, the paragraph is kept whole
    // with its bottom at 340.
    const std::vector<Case> cases = {
        {"lines above only", {60, 250, 500, 320}, {{"a", {60, 250, 500, 260}}, {"b", {60, 270, 500, 280}}}, {"a|b"}, 299},
        {"lines both sides", {60, 250, 500, 340}, {{"a", {60, 250, 500, 260}}, {"c", {60, 320, 500, 330}}}, {"a", "c"}, 299},
        {"centre in the seam", {60, 250, 500, 340}, {{"a", {60, 250, 500, 260}}, {"gone", {60, 294, 500, 305}}}, {"a"}, 299},
        {"no line reaches a part", {60, 250, 500, 340}, {{"x", {600, 250, 700, 260}}}, {"x"}, 340},
    };
    for (const Case& c : cases) {
        std::vector<PageObject> objects;
        // The figure ends at 50, well above the band's bottom, and must keep its place at the
        // front while the paragraph's parts follow it.
        objects.push_back(page_object({kFigure, {60, 10, 100, 50}}));
        PageObject p(kParagraph, c.rect, 0.8f, 4);
        // The paragraph's angle differs from the 0.125 of its lines, so the check at the end can
        // tell which of them a result took.
        p.get_text()->rotation = 0.25f;
        for (const auto& [text, r] : c.lines)
            p.get_text()->lines.push_back(line(text, r, 10, 0.125f));
        objects.push_back(std::move(p));
        Column col = column();
        PageLayout::split_straddling_objects(col, objects, &page);
        // The original paragraph is replaced, not kept beside its parts: the count is the figure
        // plus the parts. Parts lose the index 4 for -1 but keep the score.
        ASSERT_EQ(objects.size(), 1 + c.parts.size()) << c.name;
        EXPECT_EQ(objects[0].type, kFigure);
        for (size_t k = 0; k < c.parts.size(); ++k) {
            EXPECT_EQ(text_of(objects[1 + k]), c.parts[k]) << c.name;
            EXPECT_EQ(objects[1 + k].index, -1);
            EXPECT_FLOAT_EQ(objects[1 + k].score, 0.8f);
        }
        EXPECT_FLOAT_EQ(objects[1].position.y1, c.first_bottom) << c.name;
        // A part takes its lines' angle; the whole copy keeps the paragraph's.
        EXPECT_FLOAT_EQ(objects[1].get_text()->rotation, c.first_bottom == 299 ? 0.125f : 0.25f) << c.name;
    }
}

TEST_F(StraddleTest, OnlyObjectsReachingPastTheFlooredBottomStraddle)
{
    // The bottom 300.5 floors to 300 and so does not pass the band's. The second paragraph only
    // touches the column's right edge at 550, and the third starts at 300, already below the band.
    // The figure does cross the bottom, yet figures are neither split nor moved out.
    std::vector<PageObject> objects = page_objects({
        {kParagraph, {60, 250, 500, 300.5f}, "floored"},
        {kParagraph, {550, 250, 600, 320}, "beside"},
        {kParagraph, {60, 300, 500, 320}, "below"},
        {kFigure, {60, 250, 100, 350}},
    });
    Column col = column();
    PageLayout::split_straddling_objects(col, objects, &page);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(text_of(objects[0]), "floored");
    EXPECT_FLOAT_EQ(objects[3].position.y1, 350);
    EXPECT_TRUE(page.fat_objects.empty());
}

// For the RTF writer, which sets no table of a fat object, a table reaching down past the band
// stays in the flow whole, and a paragraph's line in the seam between the parts goes on in the one
// its middle stands in: neither is lost.
TEST_F(StraddleTest, TextsOnlyKeepEveryLineAndLeaveOtherKindsInTheFlow)
{
    std::vector<PageObject> objects = page_objects({{kStandardTable, {60, 250, 500, 350}}});
    // The row count marks the table's content, so the check below shows that the table itself
    // stayed and not just its rectangle.
    objects[0].get_table()->rows = 4;
    PageObject p(kParagraph, {60, 250, 500, 340}, 0.8f, 4);
    // The middle of "seam" is 299.5, above the band's bottom at 300, so it joins "a"; that of
    // "under" is 303, so it goes with "c". Without the last argument set to true, a line like
    // "seam" would be dropped.
    for (const auto& [text, r] : {std::pair{"a", Rect{60, 250, 500, 260}}, {"seam", Rect{60, 294, 500, 305}},
                                  {"under", Rect{60, 296, 500, 310}}, {"c", Rect{60, 320, 500, 330}}})
        p.get_text()->lines.push_back(line(text, r, 10, 0));
    objects.push_back(std::move(p));
    PageLayout::split_straddling_objects(column(), objects, &page, true);
    EXPECT_TRUE(page.fat_objects.empty());
    // The table stays one object and the paragraph becomes two, with the table still first.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].type, kStandardTable);
    EXPECT_EQ(objects[0].get_table()->rows, 4);
    EXPECT_FLOAT_EQ(objects[0].position.y1, 350);
    EXPECT_EQ(text_of(objects[1]), "a|seam");
    EXPECT_EQ(text_of(objects[2]), "under|c");
}

TEST_F(StraddleTest, OtherKindsLeaveTheFlowIntoFatObjects)
{
    std::vector<PageObject> objects = page_objects({{kStandardTable, {60, 250, 500, 350}}, {kOrderedList, {60, 280, 500, 320}, "1. one"}});
    objects[0].get_table()->rows = 4;
    Column col = column();
    PageLayout::split_straddling_objects(col, objects, &page);
    // Both objects cross the bottom at 300 and neither is a paragraph or a figure, so both are
    // moved to the page and nothing stays in the flow.
    EXPECT_TRUE(objects.empty());
    ASSERT_EQ(page.fat_objects.size(), 2u);
    // Each object gets a fat object of its own, in input order. The table's is not marked
    // single_column, the list's is.
    EXPECT_FALSE(page.fat_objects[0].single_column);
    EXPECT_EQ(page.fat_objects[0].objects[0].get_table()->rows, 4);
    // The fat object keeps the table's full height down to 350; it is not cut at the band's
    // bottom.
    EXPECT_FLOAT_EQ(page.fat_objects[0].rect.y1, 350);
    EXPECT_TRUE(page.fat_objects[1].single_column);
    EXPECT_EQ(text_of(page.fat_objects[1].objects[0]), "1. one");
}

}  // namespace
