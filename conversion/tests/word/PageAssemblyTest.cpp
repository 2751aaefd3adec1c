// Page assembly: one continuous section per page (and per change of page geometry), the page's
// size, margins and text direction, paragraph formatting from text objects, rotated text in
// frames, bookmarks at link targets, and the table and list dispatch.

#include "WordFixtures.h"

#include <cmath>

namespace word_fixtures {
namespace {

TEST(PageAssemblyTest, OnePageIsOneFlowClosedByTheBodySection)
{
    Page p = page({});
    p.sections[0].columns[0].objects.push_back(text_object(text({"Hello world"})));
    p.width = 595.3f;
    p.height = 841.9f;
    // The four margins run left, top, right, bottom, as the values read back below show.
    p.margins[0] = 56.7f;
    p.margins[1] = 72;
    p.margins[2] = 70.9f;
    p.margins[3] = 10;
    std::vector<Page> list;
    list.push_back(std::move(p));
    const Written w(std::move(list));
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
    const pugi::xml_node body = w.body();
    // The carrier's break and the body's own section properties, nothing else.
    EXPECT_EQ(Count(body, "w:p/w:pPr/w:sectPr"), 1u);
    EXPECT_EQ(Value(body, "string(w:p[1]/w:pPr/w:sectPr/w:type/@w:val)"), "continuous");
    EXPECT_EQ(Count(body, ".//w:br[@w:type='page']"), 0u);
    // Section properties inside a paragraph close the section that ends there, while those
    // directly under the body govern the last section. Both have to carry the same geometry, or
    // the single page would change its size partway.
    for (const char* sect : {"w:p[1]/w:pPr/w:sectPr", "w:sectPr"}) {
        const std::string s = sect;
        EXPECT_EQ(Value(body, "string(" + s + "/w:pgSz/@w:w)"), "11920") << s;
        EXPECT_EQ(Value(body, "string(" + s + "/w:pgSz/@w:h)"), "16840") << s;
        EXPECT_EQ(Value(body, "string(" + s + "/w:pgMar/@w:left)"), "1120") << s;
        EXPECT_EQ(Value(body, "string(" + s + "/w:pgMar/@w:right)"), "1400") << s;
        EXPECT_EQ(Value(body, "string(" + s + "/w:pgMar/@w:header)"), "1200") << s;  // 72 - 11.34 -> 60
        // Taking the same 11.34 from a bottom margin of 10 would go below zero, so the expected
        // distance is 0.
        EXPECT_EQ(Value(body, "string(" + s + "/w:pgMar/@w:footer)"), "0") << s;
    }
    EXPECT_EQ(texts(body), "Hello world");
    const auto view = orlo::test::docx::ReadWithPythonDocx(w.file());
    EXPECT_EQ(view.error, "");
    // python-docx counts both property blocks, so one page reads as two sections.
    EXPECT_EQ(view.sections, 2);
}

TEST(PageAssemblyTest, PagesOfOtherGeometryGetTheirOwnSection)
{
    struct Case {
        float second_width;
        size_t breaks;  // section breaks in paragraphs
    } cases[] = {{612, 2}, {613, 2}, {613.5f, 3}};
    for (const Case& c : cases) {
        std::vector<Page> list;
        list.push_back(page({}));
        list.back().sections[0].columns[0].objects.push_back(text_object(text({"first"})));
        list.push_back(page({}, 2));
        list.back().width = c.second_width;
        const Written w(std::move(list));
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, "w:p/w:pPr/w:sectPr"), c.breaks) << c.second_width;
        EXPECT_EQ(Count(body, ".//w:br[@w:type='page']"), 1u);
        EXPECT_EQ(Count(body, ".//w:lastRenderedPageBreak"), 1u);
        if (c.breaks == 3) {
            // The first page's page-break paragraph carries the first page's geometry.
            const pugi::xml_node breaker = body.select_node("w:p[.//w:br[@w:type='page']]").node();
            // Word applies section properties to the content before them, so the break paragraph
            // must describe the page it ends: 612 points are 12240 twips.
            EXPECT_EQ(Value(breaker, "string(w:pPr/w:sectPr/w:pgSz/@w:w)"), "12240");
            // The second page's width of 613.5 is rounded up to 614 points, which gives 12280
            // twips.
            EXPECT_EQ(Value(body, "string(w:sectPr/w:pgSz/@w:w)"), "12280");
        }
    }
}

TEST(PageAssemblyTest, VerticalPageWritesItsTextDirection)
{
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().horizontal = false;
    const Written w(std::move(list));
    EXPECT_EQ(Value(w.body(), "string(w:sectPr/w:textDirection/@w:val)"), "tbRl");
}

// Alignment decides which indents are written. A single centred line gets neither, a right line
// only the right one, a left line only the left one, and a paragraph of two lines gets both.
// Alignment values outside the known ones fall back to justified text and are indented like a left
// line.
TEST(PageAssemblyTest, ParagraphFormatFollowsTheTextObject)
{
    struct Case {
        const char* name;
        int lines;
        AlignmentType alignment;
        const char* jc;
        const char* left;
        const char* right;
    } cases[] = {
        {"one centred line", 1, kAlignCenter, "center", "", ""},
        {"one right line", 1, kAlignRight, "end", "", "200"},
        {"one left line", 1, kAlignLeft, "start", "600", ""},
        {"two lines", 2, kAlignLeft, "start", "600", "200"},
        {"unknown alignment", 1, AlignmentType(7), "both", "600", ""},
        {"negative alignment", 1, AlignmentType(-1), "both", "600", ""},
    };
    for (const Case& c : cases) {
        TextObject t = text(c.lines == 1 ? std::vector<std::string>{"a"} : std::vector<std::string>{"a", "b"});
        t.alignment = c.alignment;
        // Both indents are set in every case, so an empty expected value means that the writer
        // left the attribute out, not that there was nothing to write. In twips, 30 points are 600
        // and 10 points are 200.
        t.left_indent = 30;
        t.right_indent = 10;
        t.space_before = 4.5f;
        t.tab_stops = {100.7f};
        std::vector<Page> list;
        list.push_back(page({}));
        list.back().sections[0].columns[0].objects.push_back(text_object(t));
        const Written w(std::move(list));
        // Choosing the paragraph by its text run passes over paragraphs that only carry a section
        // break.
        const pugi::xml_node p = w.body().select_node("w:p[w:r/w:t]").node();
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(Value(p, "string(w:pPr/w:jc/@w:val)"), c.jc) << c.name;
        EXPECT_EQ(Value(p, "string(w:pPr/w:ind/@w:left)"), c.left) << c.name;
        EXPECT_EQ(Value(p, "string(w:pPr/w:ind/@w:right)"), c.right) << c.name;
        EXPECT_EQ(Value(p, "string(w:pPr/w:spacing/@w:before)"), "100") << c.name;  // 4.5 -> 5 points
        // Tab stops are cut down to whole points, unlike the space before, which is rounded up:
        // 100.7 becomes 100 and so 2000 twips.
        EXPECT_EQ(Value(p, "string(w:pPr/w:tabs/w:tab/@w:pos)"), "2000") << c.name;
    }
}

// A line spacing of 0 means no usable measurement. Written as an exact height it would hide the
// text, so the paragraph falls back to automatic spacing, where 240 stands for a single line.
TEST(PageAssemblyTest, UnmeasuredLineSpacingKeepsLinesVisible)
{
    TextObject t = text({"a", "b"});
    t.line_spacing = 0;
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().sections[0].columns[0].objects.push_back(text_object(t));
    const Written w(std::move(list));
    const pugi::xml_node p = w.body().select_node("w:p[w:r/w:t]").node();
    EXPECT_EQ(Value(p, "string(w:pPr/w:spacing/@w:lineRule)"), "auto");
    EXPECT_EQ(Value(p, "string(w:pPr/w:spacing/@w:line)"), "240");
}

TEST(PageAssemblyTest, RotatedTextGoesIntoARotatedFrame)
{
    TextObject t = text({"turned"}, {100, 100, 112, 200}, 5);
    // DrawingML counts angles in 60000ths of a degree, so this quarter turn has to appear as 90 *
    // 60000 = 5400000.
    t.rotation = float(M_PI / 2);
    TextObject unsized = text({}, {100, 300, 112, 400});
    unsized.lines.emplace_back();  // a line without spans: written unrotated
    unsized.rotation = 1;
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().sections[0].columns[0].objects.push_back(text_object(t));
    list.back().sections[0].columns[0].objects.push_back(text_object(unsized));
    const Written w(std::move(list));
    EXPECT_EQ(Count(w.body(), ".//a:xfrm[@rot='5400000']"), 1u);
    // Word stores font sizes in half points, so 14 here means 7 points.
    EXPECT_EQ(Count(w.body(), ".//wps:txbx//w:sz[@w:val='14']"), 1u);  // 5 points raised to 7
    // The frame takes the text's own top and bottom at 270 degrees.
    const pugi::xml_node anchor = w.body().select_node(".//wp:anchor").node();
    // Offsets are in EMU, 12700 to a point, and 100 is the top of the first text's box.
    EXPECT_EQ(Value(anchor, "string(wp:positionV/wp:posOffset)"), std::to_string(100 * 12700));
}

// The name is built from the zero-based page index and the point, so the third page gives 2, and
// 540.5 keeps its fraction while 72 gets none. Links find their target by this exact string, so
// both sides must format it alike.
TEST(PageAssemblyTest, BookmarkOfALinkTargetIsNamedAfterItsPoint)
{
    TextObject t = text({"target"});
    t.is_bookmark_target = true;
    t.bookmark_point = {72, 540.5f};
    std::vector<Page> list;
    for (int n = 1; n <= 3; ++n)
        list.push_back(page({}, n));
    list.back().sections[0].columns[0].objects.push_back(text_object(t));
    const Written w(std::move(list));
    EXPECT_EQ(Value(w.body(), "string(.//w:bookmarkStart/@w:name)"), "_bookmark_2_72_540.5");
    // Word pairs the start and end of a bookmark by id. Two absent ids would also compare equal as
    // empty strings, so the name check above is what shows that the bookmark exists.
    EXPECT_EQ(Value(w.body(), "string(.//w:bookmarkStart/@w:id)"), Value(w.body(), "string(.//w:bookmarkEnd/@w:id)"));
}

// Word tables have no spacing before them, so the 6 points go into the preceding paragraph as 120
// twips after it. The table on the first page follows text and uses that paragraph; the one on the
// second page opens its column and needs a paragraph made for it.
TEST(PageAssemblyTest, TableSpacingGoesIntoTheParagraphBefore)
{
    const auto table = [] {
        PageObject object(kStandardTable, {72, 200, 300, 240}, 1, -1);
        TableObject* t = object.get_table();
        t->rows = 1;
        t->cols = 1;
        t->space_before = 6;
        t->width_of_cols = {228};
        t->height_of_rows = {40};
        // Cells, colours, borders and texts are parallel lists, so the single cell needs one entry
        // in each. Its box agrees with the column width (300 - 72 = 228) and the row height (240 -
        // 200 = 40).
        t->table_cells.push_back({{1, 1, 1, 1}, {72, 200, 300, 240}});
        t->cell_colors.push_back({255, 255, 255, 255});
        t->cell_borders.emplace_back();
        t->cell_texts.push_back({text({"cell"})});
        return object;
    };
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().sections[0].columns[0].objects.push_back(text_object(text({"before"})));
    list.back().sections[0].columns[0].objects.push_back(table());
    list.push_back(page({}, 2));
    list.back().sections[0].columns[0].objects.push_back(table());
    const Written w(std::move(list));
    const pugi::xml_node body = w.body();
    // After the text: that paragraph's spacing after; first in its column: a fresh paragraph.
    EXPECT_EQ(Value(body, "string(w:p[w:r/w:t='before']/w:pPr/w:spacing/@w:after)"), "120");
    const pugi::xml_node second = body.select_nodes("w:tbl")[1].node();
    EXPECT_EQ(Value(second.previous_sibling("w:p"), "string(w:pPr/w:spacing/@w:after)"), "120");
    // The paragraph made for the spacing must hold no run, or it would add content that the page
    // does not have.
    EXPECT_FALSE(second.previous_sibling("w:p").child("w:r"));
    EXPECT_EQ(texts(body.select_nodes("w:tbl")[0].node()), "cell");
}

// Items without numbering data must still reach the document as ordinary paragraphs, with no
// reference to a numbering definition.
TEST(PageAssemblyTest, ListWithoutNumberingIsWrittenAsParagraphs)
{
    PageObject object(kOrderedList, {72, 100, 300, 140}, 1, -1);
    ListObject* list = object.get_list();
    list->items = {text({"one"}), text({"two"})};
    // The target is marked on the list object itself, not on its items.
    list->is_bookmark_target = true;
    list->bookmark_point = {72, 100};
    std::vector<Page> pages_;
    pages_.push_back(page({}));
    pages_.back().sections[0].columns[0].objects.push_back(std::move(object));
    const Written w(std::move(pages_));
    EXPECT_EQ(Count(w.body(), "w:p[w:r/w:t]"), 2u);
    EXPECT_EQ(Count(w.body(), ".//w:numPr"), 0u);
    EXPECT_EQ(Count(w.body(), ".//w:bookmarkStart[@w:name='_bookmark_0_72_100']"), 2u);
}

// A contents or reference object with a heading but no entries must not lose that heading. The
// expected string has no separators because the paragraph texts are joined directly, which also
// checks their order.
TEST(PageAssemblyTest, TitlesAndUncutContentsKeepTheirText)
{
    PageObject title(kTitle, {72, 100, 300, 112}, 1, -1);
    // A title keeps its text in the same object type as a list, which is why it is filled through
    // get_list().
    title.get_list()->text = text({"A title"});
    PageObject contents(kCatalogue, {72, 120, 300, 132}, 1, -1);
    contents.get_catalogue()->heading = text({"Contents heading"});
    PageObject references(kReference, {72, 140, 300, 152}, 1, -1);
    references.get_reference()->heading = text({"References heading"});
    std::vector<Page> list;
    list.push_back(page({}));
    auto& objects = list.back().sections[0].columns[0].objects;
    objects.push_back(std::move(title));
    objects.push_back(std::move(contents));
    objects.push_back(std::move(references));
    const Written w(std::move(list));
    EXPECT_EQ(texts(w.body()), "A titleContents headingReferences heading");
}

// Scripts 0 and 1 share one tag, and 7 is expected to give the same tag as 2.
TEST(PageAssemblyTest, LanguageTagOfTheFontScript)
{
    const std::pair<int, const char*> cases[] = {{0, "zh-CN"}, {1, "zh-CN"}, {2, "en-US"}, {3, "ko-KR"},
                                                 {4, "ja-JP"}, {5, "es-ES"}, {6, "is-IS"}, {7, "en-US"}};
    for (const auto& [script, tag] : cases)
        EXPECT_EQ(DocxMaker::language_tag(script), tag) << script;
}

// Saving without any pages set must report failure and leave no file behind, so a caller never
// finds an empty document.
TEST(PageAssemblyTest, NoPagesWritesNothing)
{
    orlo::test::FixtureFolder folder;
    DocxMaker maker;
    EXPECT_FALSE(maker.save(folder.file("none.docx").string()));
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.docx")));
}

}  // namespace
}  // namespace word_fixtures
