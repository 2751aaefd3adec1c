// Sections and columns cut from the rectangles of a page's objects.

#include <gtest/gtest.h>

#include <cmath>

#include "LayoutFixtures.h"
#include "conversion/reconstruction/page_layout.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::PageLayout;
using nimbra::utils::ConvertSettings;

ConvertSettings settings_for(ConvertType type)
{
    ConvertSettings s;
    s.convert_type = type;
    return s;
}

// Column counts of the sections and the left/right of their columns.
struct Cut {
    std::vector<std::vector<std::pair<float, float>>> columns;
    std::vector<std::pair<float, float>> bands;  // top, bottom of each section
};

Cut cut(std::vector<PageObject>& objects, ConvertType type = kConvertHtml, Page* into = nullptr)
{
    Page page = blank_page();
    page.margins[0] = 40;
    Page& p = into ? *into : page;
    if (into)
        p.margins[0] = 40;
    PageLayout::get_sections_from_rects(settings_for(type), objects, &p, true);
    Cut c;
    for (const Section& s : p.sections) {
        std::vector<std::pair<float, float>> cols;
        for (const Column& col : s.columns) {
            cols.emplace_back(col.rect.x0, col.rect.x1);
            EXPECT_TRUE(col.objects.empty());
        }
        c.columns.push_back(cols);
        c.bands.emplace_back(s.rect.y0, s.rect.y1);
    }
    return c;
}

TEST(SectionsTest, PagesAreCutWhereTheirArrangementChanges)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::vector<std::pair<float, float>>> columns;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"flat items", {{kParagraph, {60, 100.2f, 200, 100.7f}, "x"}}, {}},
        {"one paragraph", {{kParagraph, {60, 100, 540, 200}, "x"}}, {{{40, 540}}}},
        // The first group's left is moved to the left margin (40).
        {"heading over two columns",
         {{kParagraph, {60, 50, 540, 70}, "h"}, {kParagraph, {60, 100, 280, 300}, "l"}, {kParagraph, {320, 100, 540, 300}, "r"}},
         {{{40, 540}}, {{40, 280}, {320, 540}}}},
        {"wide figure between two-column text",
         {{kParagraph, {60, 50, 280, 200}, "a"}, {kParagraph, {320, 50, 540, 200}, "b"}, {kFigure, {60, 220, 540, 400}},
          {kParagraph, {60, 420, 280, 600}, "c"}, {kParagraph, {320, 420, 540, 600}, "d"}},
         {{{40, 280}, {320, 540}}, {{40, 540}}, {{40, 280}, {320, 540}}}},
        {"narrow column widened into its neighbour",
         {{kParagraph, {60, 100, 280, 300}, "l"}, {kParagraph, {285, 100, 290, 300}, "n"}, {kParagraph, {295, 100, 540, 300}, "r"}},
         {{{40, 280}, {285, 540}}}},
        // Narrow columns side by side: the boxes of a chart, two rows of them, read as one
        // column; a table's columns of figures, a block each, stay columns.
        {"chart of boxes in rows",
         {{kParagraph, {60, 100, 110, 150}, "a"}, {kParagraph, {150, 100, 200, 150}, "b"}, {kParagraph, {240, 100, 290, 150}, "c"},
          {kParagraph, {330, 100, 380, 150}, "d"}, {kParagraph, {60, 170, 110, 220}, "e"}, {kParagraph, {150, 170, 200, 220}, "f"},
          {kParagraph, {240, 170, 290, 220}, "g"}, {kParagraph, {330, 170, 380, 220}, "h"}},
         {{{40, 380}}}},
        {"columns of figures",
         {{kParagraph, {60, 100, 110, 160}, "1"}, {kParagraph, {150, 100, 200, 160}, "2"}, {kParagraph, {240, 100, 290, 160}, "3"},
          {kParagraph, {330, 100, 380, 160}, "4"}},
         {{{40, 110}, {150, 200}, {240, 290}, {330, 380}}}},
        // A line of a listing that runs on past the page's right edge (612) is still the
        // page's text, as is what follows it.
        {"paragraph past the right edge",
         {{kParagraph, {60, 100, 700, 200}, "long"}, {kParagraph, {60, 220, 540, 300}, "after"}},
         {{{40, 700}}}},
    };
    for (const Case& c : cases) {
        std::vector<PageObject> objects = page_objects(c.rows);
        for (PageObject& o : objects)
            if (o.get_image())
                o.get_image()->placement = 3;
        EXPECT_EQ(cut(objects).columns, c.columns) << c.name;
    }
}

// Three columns of a list of labelled entries, as a package's manual lists its pictures: each
// label on a line of its own, each entry under it an icon at its place and a name a few points
// after it. The icons tie each column's labels to its names: the band is three columns, not the
// six narrow ones of a chart read row by row. Without the icons, or with each far before its
// name, the labels and names stand as narrow columns apart, as a chart's do.
TEST(SectionsTest, IconsBindAListsLabelsToItsNames)
{
    struct Case {
        const char* what;
        float icon_gap;  // from an icon to its name; 0 for no icons
        std::vector<std::vector<std::pair<float, float>>> columns;
    } cases[] = {
        {"icons just before the names", 5, {{{40, 126}, {220, 286}, {380, 446}}}},
        {"no icons", 0, {{{40, 446}}}},
        {"icons an em and more before the names", 12, {{{40, 446}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> rows;
        for (const float x : {60.0f, 220.0f, 380.0f})
            for (int k = 0; k < 4; ++k) {
                const float top = 100 + 30.0f * float(k);
                rows.push_back({kParagraph, {x, top, x + 25, top + 10}, "label"});
                rows.push_back({kParagraph, {x + 36, top + 12, x + 66, top + 22}, "name"});
                if (c.icon_gap > 0)
                    rows.push_back({kFigure, {x + 36 - c.icon_gap - 16, top + 13, x + 36 - c.icon_gap, top + 20}});
            }
        std::vector<PageObject> objects = page_objects(rows);
        for (PageObject& o : objects)
            if (o.get_image())
                o.get_image()->placement = 0;  // on its name's line, at its place
        EXPECT_EQ(cut(objects).columns, c.columns);
    }
}

TEST(SectionsTest, SectionsSpanTheirBandsAndCountTheirGroups)
{
    std::vector<PageObject> objects = page_objects(
        {{kParagraph, {60, 50, 540, 70}, "h"}, {kParagraph, {60, 100, 280, 300}, "l"}, {kParagraph, {320, 100, 540, 300}, "r"}});
    Page page = blank_page();
    cut(objects, kConvertHtml, &page);
    ASSERT_EQ(page.sections.size(), 2u);
    EXPECT_EQ(page.sections[0].column_count, 1);
    EXPECT_EQ(page.sections[1].column_count, 2);
    EXPECT_FLOAT_EQ(page.sections[0].rect.y0, 50);
    EXPECT_FLOAT_EQ(page.sections[1].rect.y1, 300);
    EXPECT_FLOAT_EQ(page.sections[0].top_offset, 50 - 300);
    EXPECT_TRUE(page.sections[1].first_pass);
}

TEST(SectionsTest, HeadersFootersRotatedTextAndFreeFiguresShapeNothing)
{
    std::vector<PageObject> objects = page_objects({{kParagraph, {60, 100, 540, 300}, "body"},
                                                    {kHeader, {60, 10, 280, 30}},
                                                    {kFooter, {320, 760, 540, 780}},
                                                    {kFigure, {10, 400, 50, 700}},
                                                    {kParagraph, {560, 100, 590, 700}, "turned"}});
    objects.back().get_text()->rotation = 1.57f;
    const Cut c = cut(objects);
    EXPECT_EQ(c.columns, (std::vector<std::vector<std::pair<float, float>>>{{{40, 540}}}));
    EXPECT_EQ(c.bands, (std::vector<std::pair<float, float>>{{100, 300}}));
}

// An object whose right truncates below its left made the x-area union throw, which lost the
// whole page's sections; it is left out and the rest of the page is cut as usual.
TEST(SectionsTest, InvertedRectangleIsLeftOutInsteadOfFailingThePage)
{
    std::vector<PageObject> objects = page_objects({{kParagraph, {60, 100, 540, 300}, "body"}, {kStandardTable, {60, 400, 540, 500}}});
    objects[1].position = {300, 400, 200, 500};
    std::vector<PageObject> again = page_objects({{kParagraph, {60, 100, 540, 300}, "body"}, {kParagraph, {60, 400, 540, 500}, "x"}});
    again[1].position.x0 = std::nanf("");
    EXPECT_NO_THROW(EXPECT_EQ(cut(objects).columns.size(), 1u));
    EXPECT_NO_THROW(EXPECT_EQ(cut(again).columns.size(), 1u));
}

TEST(SectionsTest, OnlyWordChangesTheObjectsAcrossBandBottoms)
{
    // The table starts beside the heading and runs down the left column: it crosses the bottom
    // of the heading's band.
    const std::vector<Row> rows = {{kParagraph, {60, 50, 540, 70}, "h"},
                                   {kStandardTable, {60, 60, 280, 300}},
                                   {kParagraph, {320, 100, 540, 300}, "r"}};
    for (ConvertType type : {kConvertHtml, kConvertWord}) {
        std::vector<PageObject> objects = page_objects(rows);
        Page page = blank_page();
        cut(objects, type, &page);
        const bool word = type == kConvertWord;
        EXPECT_EQ(objects.size(), word ? 2u : 3u);
        EXPECT_EQ(page.fat_objects.size(), word ? 1u : 0u);
    }
}

}  // namespace
