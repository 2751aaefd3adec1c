// OCR text union: lines into the layout objects holding their centres, the page object made for
// each kind, and lines cut at the edges of paragraph objects.

#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "conversion/reconstruction/ocr_union.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::OCRUnion;

// What one union leaves behind: the objects it made, the page that received headers and footers,
// and the lines that no object took.
struct Union {
    std::vector<PageObject> objects;
    Page page = blank_page();
    std::vector<TextLine> lines;
};

// Takes the lines by value, so a test can still compare its own list with the result after the
// union has removed the collected ones from r.lines.
Union run(const std::vector<Object>& layout, std::vector<TextLine> lines)
{
    Union r;
    r.lines = std::move(lines);
    OCRUnion::union_process(layout, &r.objects, &r.page, r.lines);
    return r;
}

TEST(OcrUnionTest, LineCentresWithinThreePointsAreCollected)
{
    struct Case {
        float shift;  // how far the line's centre lies right of the object's right edge
        bool collected;
    };
    // The object's right edge is 200, so a shift of 3 puts the line at 193 to 213 with its centre
    // at 203, which is still taken; a centre at 204 is not. The limit itself counts as inside.
    for (const Case& c : std::vector<Case>{{-10, true}, {2, true}, {3, true}, {4, false}}) {
        // The line is 20 wide: its centre lies 10 right of its left.
        const float left = 200 + c.shift - 10;
        Union r = run({Object(kParagraph, {100, 100, 200, 130}, 1, 0)}, {line("w", {left, 110, left + 20, 120})});
        ASSERT_EQ(r.objects.size(), 1u);
        // The paragraph is made even when it collects nothing, so get_text() can be read in the 4
        // point case too.
        EXPECT_EQ(r.objects[0].get_text()->lines.size(), c.collected ? 1u : 0u) << c.shift;
        EXPECT_EQ(r.lines.size(), c.collected ? 0u : 1u) << c.shift;
    }
}

TEST(OcrUnionTest, FirstObjectTakesTheLineAndRotatedLinesStay)
{
    // Both centres lie inside both objects, which share one rectangle. Only the order of the
    // layout list can decide who gets "both", and only the angle, as small as 0.01, can keep
    // "turned" out.
    std::vector<TextLine> lines{line("both", {110, 110, 150, 120}), line("turned", {110, 122, 150, 128}, 10, 0.01f)};
    Union r = run({Object(kParagraph, {100, 100, 200, 130}, 1, 0), Object(kCode, {100, 100, 200, 130}, 1, 1)}, lines);
    ASSERT_EQ(r.objects.size(), 2u);
    EXPECT_EQ(text_of(r.objects[0]), "both");
    EXPECT_EQ(text_of(r.objects[1]), "");
    EXPECT_EQ(r.objects[1].type, kCode);
    EXPECT_EQ(r.objects[1].get_text()->type, kCode);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].get_text(), "turned");
}

TEST(OcrUnionTest, AListingsRowSetInColumnsIsOneLine)
{
    // Pieces of one row, apart by a column's gap, are one line of the listing, left to right; a
    // paragraph keeps them as they came.
    const std::vector<TextLine> lines{line("52.00", {160, 110, 190, 120}), line("01", {110, 110, 125, 120}),
                                      line("830", {240, 110, 260, 120}), line("02", {110, 124, 125, 134})};
    Union code = run({Object(kCode, {100, 100, 300, 140}, 1, 0)}, lines);
    ASSERT_EQ(code.objects.size(), 1u);
    // The three pieces at y 110 are ordered by their left edges 110, 160 and 240, though "52.00"
    // came first, and join without a space. The piece at y 124 starts the next line, hence the
    // single '|'.
    EXPECT_EQ(text_of(code.objects[0]), "0152.00830|02");
    Union paragraph = run({Object(kParagraph, {100, 100, 300, 140}, 1, 0)}, lines);
    ASSERT_EQ(paragraph.objects.size(), 1u);
    EXPECT_EQ(paragraph.objects[0].get_text()->lines.size(), 4u);
}

TEST(OcrUnionTest, IdenticalLinesAreAllCollectedAndTheirRotatedTwinRemoved)
{
    TextLine a = line("same", {110, 110, 150, 120});
    TextLine rotated = a;
    rotated.angle = 0.5f;
    // The turned copy shares its text and rectangle with collected lines, and so it goes with
    // them. The turned line of the test above has no such twin and stays behind.
    Union r = run({Object(kParagraph, {100, 100, 200, 130}, 1, 0)}, {a, a, rotated});
    EXPECT_EQ(r.objects[0].get_text()->lines.size(), 2u);
    EXPECT_TRUE(r.lines.empty());
}

TEST(OcrUnionTest, EachKindBecomesItsPageObject)
{
    struct Case {
        ObjectType layout;
        int lines;
        ObjectType made;
        const char* where;  // "objects", "headers" or "footers"
        bool layout_rect;   // the page object keeps the layout object's rectangle
    };
    // Three kinds change on the way: a title becomes an ordered list marked as a heading, while a
    // header or footer of one line becomes a paragraph in the page's own lists. A header of two
    // lines is treated as body text and lands among the objects.
    const std::vector<Case> cases = {
        {kStandardTable, 1, kStandardTable, "objects", true},
        {kUnstandardTable, 0, kUnstandardTable, "objects", true},
        {kOrderedList, 1, kOrderedList, "objects", false},
        {kUnorderedList, 1, kUnorderedList, "objects", true},
        {kTitle, 1, kOrderedList, "objects", false},
        {kCatalogue, 1, kCatalogue, "objects", false},
        {kReference, 1, kReference, "objects", false},
        {kHeader, 1, kParagraph, "headers", false},
        {kFooter, 1, kParagraph, "footers", false},
        {kHeader, 2, kParagraph, "objects", false},
        {kFormula, 1, kFormula, "objects", true},
        {kFigureCaption, 1, kFigureCaption, "objects", false},
    };
    const Rect region{100, 100, 400, 200};
    for (const Case& c : cases) {
        std::vector<TextLine> lines;
        // The lines start at x 120, 20 inside the region's left edge of 100, so the left of the
        // made object tells whether it took the layout rectangle or the union of its lines.
        for (int k = 0; k < c.lines; ++k)
            lines.push_back(line("l" + std::to_string(k), {120, 120 + 20.f * float(k), 300, 130 + 20.f * float(k)}));
        Union r = run({Object(c.layout, region, 0.7f, 5)}, lines);
        // Binds to the list where the object is expected; the size check below fails if the union
        // put it elsewhere.
        const std::vector<PageObject>& list = std::string(c.where) == "headers" ? r.page.headers
            : std::string(c.where) == "footers"                                ? r.page.footers
                                                                                : r.objects;
        ASSERT_EQ(list.size(), 1u) << c.layout;
        const PageObject& o = list[0];
        EXPECT_EQ(o.type, c.made) << c.layout;
        EXPECT_EQ(o.index, 5);
        EXPECT_FLOAT_EQ(o.score, 0.7f);
        // 100 is the layout rectangle and 120 the lines. The 0 stands for an object with neither,
        // which no case here has, as the one without lines keeps its layout rectangle.
        EXPECT_FLOAT_EQ(o.position.x0, c.layout_rect ? 100 : c.lines ? 120 : 0) << c.layout;
        if (o.get_list()) {
            EXPECT_EQ(o.get_list()->is_heading, c.layout == kTitle);
        }
        if (o.get_table()) {
            EXPECT_FLOAT_EQ(o.get_table()->position.x0, 100);
            EXPECT_EQ(o.get_table()->text.lines.size(), size_t(c.lines));
        } else {
            // A blank page adds no characters, so this compares the chosen list alone with the
            // lines handed in.
            EXPECT_EQ(characters(list, blank_page()), characters(lines)) << c.layout;
        }
    }
}

TEST(OcrUnionTest, FiguresGetNoPageObject)
{
    // The line lies well inside the figure and still stays in the list for later steps.
    Union r = run({Object(kFigure, {100, 100, 400, 200}, 1, 0)}, {line("caption", {120, 120, 300, 130})});
    EXPECT_TRUE(r.objects.empty());
    EXPECT_EQ(r.lines.size(), 1u);
}

TEST(OcrUnionTest, NoLayoutObjectsChangeNothing)
{
    Union r = run({}, {line("a b", {0, 0, 600, 10})});
    EXPECT_TRUE(r.objects.empty());
    EXPECT_EQ(r.lines.size(), 1u);
}

// Builds one line of `count` words, "w0", "w1" and so on, each 40 wide. With the default pitch of
// 50 that leaves gaps of 10, so words(50, 100, 7) covers x 50 to 390.
TextLine words(float left, float y, int count, float pitch = 50)
{
    std::vector<TextSpan> spans;
    for (int k = 0; k < count; ++k)
        spans.push_back(span("w" + std::to_string(k), {left + pitch * float(k), y, left + pitch * float(k) + 40, y + 10}));
    return line_of(spans);
}

TEST(SplitTextlinesTest, LinesAreCutAtTheEdgesOfParagraphObjects)
{
    struct Case {
        const char* name;
        ObjectType kind;
        Rect object;
        TextLine line;
        size_t lines_after;
    };
    // In the first case the cuts fall before 100 and near 260, which gives three pieces. In the
    // second the line starts at 50 against the object's 65, so it sticks out by exactly 15 and
    // stays whole. In the third it sticks out by 5.
    const std::vector<Case> cases = {
        // Words at 50, 100, ..., 350: the object runs from 100 to 260.
        {"crosses both edges", kParagraph, {100, 90, 260, 130}, words(50, 100, 7), 3},
        {"sticks out 15 or less", kParagraph, {65, 90, 340, 130}, words(50, 100, 6), 1},
        {"starts at the page edge", kParagraph, {5, 90, 340, 130}, words(0, 100, 6), 1},
        {"only a table", kStandardTable, {100, 90, 260, 130}, words(50, 100, 7), 1},
        {"only a figure", kFigure, {100, 90, 260, 130}, words(50, 100, 7), 1},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines{c.line};
        OCRUnion::split_textlines_by_objects({Object(c.kind, c.object, 1, 0)}, lines);
        EXPECT_EQ(lines.size(), c.lines_after) << c.name;
        // Compared by code point counts, so a cut may move characters to another line but may not
        // drop or repeat one.
        EXPECT_EQ(characters(lines), characters(std::vector<TextLine>{c.line})) << c.name;
    }
}

TEST(SplitTextlinesTest, CutPiecesGoToTheirObjectsThroughTheUnion)
{
    // Uncut, the line runs from 0 to 390 and its centre at 195 would hand all eight words to the
    // paragraph. Cutting first leaves it the words at 100, 150 and 200. The word at 250 to 290
    // crosses the right edge with its centre outside, and goes with the right piece.
    Union r = run({Object(kParagraph, {100, 90, 260, 130}, 1, 0)}, {words(0, 100, 8)});
    ASSERT_EQ(r.objects.size(), 1u);
    EXPECT_EQ(text_of(r.objects[0]), "w2w3w4");
    EXPECT_EQ(r.lines.size(), 2u);
}

}  // namespace
