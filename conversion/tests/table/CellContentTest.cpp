// Spans cut at cell borders, a cell's spans into its lines, and the move of a page's spans,
// images and marks into its tables, on content made in the test.

#include "TableShapes.h"

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_table_utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orlo::test {
namespace {

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

// Two cells side by side: (100, 100)-(150, 120) and (150, 100)-(200, 120).
TableObject twoCells()
{
    return tableOf({100, 100, 200, 120}, {cell(1, 1, 1, 1, {100, 100, 150, 120}), cell(1, 1, 2, 2, {150, 100, 200, 120})});
}

TEST(CellContentTest, SpansAcrossCellsAreCut)
{
    const std::vector<TableObject> tables{twoCells()};
    TextSpan across = textSpan("1234", 140, 105);  // characters at 140, 145 | 150, 155
    across.style.bold = true;
    across.style.font_size = 9;
    across.angle = 0.25f;
    across.source_index = 7;
    across.orientation = kVertical;
    EXPECT_TRUE(nimbra::utils::need_split(across, &tables));
    std::vector<TextSpan> pieces = nimbra::utils::split(across, &tables);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "12");
    EXPECT_EQ(pieces[1].text, "34");
    EXPECT_FLOAT_EQ(pieces[0].rect.x1, 150);
    EXPECT_FLOAT_EQ(pieces[1].rect.x0, 150);
    for (const TextSpan& piece : pieces) {
        EXPECT_TRUE(piece.style.bold);
        EXPECT_EQ(piece.style.font_size, 9);
        EXPECT_EQ(piece.angle, 0.25f);
        EXPECT_EQ(piece.source_index, 7);
        EXPECT_EQ(piece.orientation, kHorizontal);
    }

    // The second cell one row lower: a span 104 to 114 reaches 4 of its 10 units into it.
    const std::vector<TableObject> lower{tableOf({100, 100, 200, 130}, {cell(1, 1, 1, 1, {100, 100, 150, 120}),
                                                                       cell(2, 2, 2, 2, {150, 110, 200, 130})})};
    TextSpan wide = textSpan("12", 120, 105);
    wide.rect.x1 = 170;
    struct Case {
        const char* what;
        const std::vector<TableObject>* tables;
        TextSpan span;
        bool needs;
        size_t pieces;
    } cases[] = {
        {"40 % of the second cell's height", &lower, textSpan("1234", 140, 104), false, 2},
        {"touching the next cell's border only", &tables, textSpan("12", 140, 105), false, 0},
        {"all characters in one cell, rectangle over two", &tables, wide, true, 0},
        {"into the gap outside every cell", &tables, textSpan("1234", 190, 105), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nimbra::utils::need_split(c.span, c.tables), c.needs);
        EXPECT_EQ(nimbra::utils::split(c.span, c.tables).size(), c.pieces);
    }
    EXPECT_FALSE(nimbra::utils::need_split(across, nullptr));
    EXPECT_TRUE(nimbra::utils::split(across, nullptr).empty());

    // The cells of two tables count together.
    const std::vector<TableObject> two{tableOf({0, 100, 150, 120}, {cell(1, 1, 1, 1, {100, 100, 150, 120})}),
                                       tableOf({150, 100, 200, 120}, {cell(1, 1, 1, 1, {150, 100, 200, 120})})};
    EXPECT_TRUE(nimbra::utils::need_split(across, &two));
    EXPECT_EQ(nimbra::utils::split(across, &two).size(), 2u);
}

std::vector<TextLine> cellLines(ConvertType type, std::vector<TextSpan>& spans, const Rect& cell = {0, 0, 300, 100})
{
    return NIMAlgorithm::merge_pdf_spans_to_text_lines_by_table(type, cell, spans);
}

TEST(CellContentTest, CellSpansBecomeLinesWithTabsForWord)
{
    struct Case {
        const char* what;
        ConvertType type;
        float gap;
        std::vector<std::string> lines;
        std::vector<float> tabs;
    } cases[] = {
        {"Word, a gap of 20", kConvertWord, 20, {"ab|\\t|cd"}, {40}},
        {"Word, a gap of 15", kConvertWord, 15, {"ab|cd"}, {}},
        {"Excel, a gap of 20", kConvertExcel, 20, {"ab|cd"}, {}},
        {"text, 6 apart", kConvertTxt, 6, {"ab", "cd"}, {}},
        {"JSON, 6 apart", kConvertJson, 6, {"ab", "cd"}, {}},
        {"Word, 6 apart", kConvertWord, 6, {"ab|cd"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cell left edge 10; the second span starts gap units after the first one's end.
        std::vector<TextSpan> spans{textSpan("cd", 30 + c.gap, 20), textSpan("ab", 20, 20)};
        spans[1].style.font_name = "Times New Roman";
        spans[1].style.font_size = 9;
        spans[1].style.italic = true;
        spans[1].style.underline = true;
        std::vector<TextLine> lines = cellLines(c.type, spans, {10, 0, 300, 100});
        EXPECT_TRUE(spans.empty());
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t k = 0; k < lines.size(); ++k)
            EXPECT_EQ(spansText(lines[k]), c.lines[k]);
        EXPECT_EQ(lines[0].tab_stops, c.tabs);
        if (!c.tabs.empty()) {
            const TextSpan& tab = lines[0].spans[1];
            EXPECT_FLOAT_EQ(tab.rect.x0, 47);
            EXPECT_FLOAT_EQ(tab.rect.y0, 27);
            EXPECT_FLOAT_EQ(tab.rect.x1, 50);
            EXPECT_FLOAT_EQ(tab.rect.y1, 30);
            // Set as the words before it, without their underline.
            EXPECT_EQ(tab.style.font_name, "Times New Roman");
            EXPECT_EQ(tab.style.font_size, 9);
            EXPECT_TRUE(tab.style.italic);
            EXPECT_FALSE(tab.style.underline);
        }
    }
}

TEST(CellContentTest, CellsTakeTheSpansCentredInThem)
{
    TextSpan thin = textSpan("x", 400, 400);
    thin.rect.y1 = thin.rect.y0 + 0.1f;
    std::vector<TextSpan> spans{thin, textSpan("ab", 90, 10), textSpan("zz", 400, 10)};  // "ab" centred on x 95
    std::vector<TextLine> left = cellLines(kConvertWord, spans, {0, 0, 95, 50});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(spansText(left[0]), "ab");
    ASSERT_EQ(spans.size(), 1u);  // the thin span is gone, "zz" stays
    EXPECT_EQ(spans[0].text, "zz");
    EXPECT_TRUE(cellLines(kConvertWord, spans, {95, 0, 200, 50}).empty());

    // Overlap trimmed, a leading lone space dropped, a space between words kept, a subscript
    // on a line of its own after the line.
    std::vector<TextSpan> mixed{textSpan(" ", 0, 0), textSpan("ab", 10, 0), textSpan("cd", 15, 0),
                                textSpan(" ", 30, 0), textSpan("ef", 35, 0), textSpan("2", 45, 9, 5, 6)};
    std::vector<TextLine> lines = cellLines(kConvertExcel, mixed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(spansText(lines[0]), "ab|cd| |ef");
    EXPECT_FLOAT_EQ(lines[0].spans[1].rect.x0, 20);
    EXPECT_EQ(spansText(lines[1]), "2");
}

struct PageContent {
    std::vector<TextSpan> spans;
    std::vector<ImageSpan> images;
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    std::vector<Hyperlink> links;
    std::vector<TableObject> tables;

    void move(ConvertType type = kConvertWord)
    {
        NIMAlgorithm::move_data_to_table_object(type, spans, images, fills, strokes, links, tables, {});
    }
};

// The texts of the lines of a cell's paragraphs.
std::vector<std::string> cellText(const TableObject& table, size_t k)
{
    std::vector<std::string> out;
    for (const TextObject& text : table.cell_texts[k])
        for (const TextLine& line : text.lines)
            out.push_back(line.get_text());
    return out;
}

ImageSpan image(const Rect& r)
{
    ImageSpan i;
    i.rect = r;
    i.width = 2;
    i.height = 2;
    i.channels = 1;
    i.pixels = {1, 2, 3, 4};
    return i;
}

TEST(CellContentTest, SpansMoveIntoTheTablesThatHoldThem)
{
    PageContent page;
    page.tables = {twoCells()};
    page.spans = {textSpan("1234", 140, 105),        // across both cells: cut
                  textSpan("long", 180, 105, 20),    // runs 50 out to the right: test B
                  textSpan("near", 94, 105),         // g = 5: starts 6 before the left edge
                  textSpan("in", 95, 105),           // starts 5 before it
                  textSpan("up", 120, 105),          // rotated
                  textSpan("away", 300, 300)};
    page.spans[4].angle = 1.5708f;
    page.move(kConvertExcel);
    ASSERT_EQ(page.tables[0].cell_texts.size(), 2u);
    EXPECT_EQ(cellText(page.tables[0], 0), (std::vector<std::string>{"in12"}));
    // "long" has its centre beyond the table: it joins the cell it overlaps as a line of its own.
    EXPECT_EQ(cellText(page.tables[0], 1), (std::vector<std::string>{"34", "long"}));
    std::vector<std::string> left;
    for (const TextSpan& s : page.spans)
        left.push_back(s.text);
    EXPECT_EQ(left, (std::vector<std::string>{"near", "up", "away"}));
}

TEST(CellContentTest, TextTheCellsDoNotHoldStaysOnThePage)
{
    // A table without cells keeps no text; the marks inside it still move in.
    PageContent empty;
    empty.tables = {tableOf({100, 100, 200, 120}, {})};
    empty.spans = {textSpan("word", 110, 105)};
    Fill fill;
    fill.rect = {110, 105, 120, 110};
    empty.fills = {fill};
    empty.images = {image({110, 102, 115, 108})};
    empty.move();
    ASSERT_EQ(empty.spans.size(), 1u);
    EXPECT_EQ(empty.spans[0].text, "word");
    EXPECT_EQ(empty.tables[0].fills.size(), 1u);
    EXPECT_EQ(empty.tables[0].images.size(), 1u);

    // A span inside the table over no cell stays; one across the gap between two cells joins
    // the first cell it overlaps, on the line of that cell's text.
    PageContent gaps;
    gaps.tables = {tableOf({0, 0, 200, 100}, {cell(1, 1, 1, 1, {0, 0, 90, 40}), cell(1, 1, 2, 2, {110, 0, 200, 40})})};
    gaps.spans = {textSpan("ab", 10, 10), textSpan("gap", 85, 10), textSpan("below", 50, 70)};
    gaps.move();
    EXPECT_EQ(cellText(gaps.tables[0], 0), (std::vector<std::string>{"ab", "gap"}));
    ASSERT_EQ(gaps.spans.size(), 1u);
    EXPECT_EQ(gaps.spans[0].text, "below");
}

TEST(CellContentTest, MarksMoveUnlessTheyCoverTheTable)
{
    PageContent page;
    page.tables = {twoCells(), tableOf({100, 100, 200, 120}, {cell(1, 1, 1, 1, {100, 100, 200, 120})})};
    Hyperlink small, large;
    small.rect = {110, 104, 130, 116};
    small.uri = "https://example.org/";
    large.rect = {90, 90, 210, 130};
    page.links = {small, large};
    Stroke crossing, inside;
    crossing.start = {50, 110};
    crossing.end = {250, 110};
    inside.start = {110, 115};
    inside.end = {130, 115};
    page.strokes = {crossing, inside};
    page.images = {image({90, 90, 210, 130}), image({112, 106, 118, 112})};
    page.spans = {textSpan("ab", 110, 105)};
    page.move();
    // The first table takes what both could hold.
    ASSERT_EQ(page.tables[0].hyperlinks.size(), 1u);
    EXPECT_EQ(page.tables[0].hyperlinks[0].uri, small.uri);
    EXPECT_TRUE(page.tables[1].hyperlinks.empty());
    EXPECT_EQ(page.links.size(), 1u);
    ASSERT_EQ(page.strokes.size(), 1u);
    EXPECT_FLOAT_EQ(page.strokes[0].start.x, 50);
    EXPECT_EQ(page.tables[0].strokes.size(), 1u);
    ASSERT_EQ(page.images.size(), 1u);  // the background under the whole table
    EXPECT_FLOAT_EQ(page.images[0].rect.x0, 90);
    EXPECT_TRUE(page.tables[1].cell_texts[0].empty());
    // The link styles the span it covers.
    ASSERT_EQ(page.tables[0].cell_texts[0].size(), 1u);
    EXPECT_TRUE(page.tables[0].cell_texts[0][0].lines[0].spans[0].style.is_link);
    // The image lies under the text: it stays only in the table's list, pixels and all.
    EXPECT_TRUE(page.tables[0].cell_texts[0][0].images.empty());
    EXPECT_EQ(page.tables[0].images[0].pixels.size(), 4u);
}

TEST(CellContentTest, AnIconOnACellsBaselineGoesInline)
{
    PageContent page;
    page.tables = {twoCells()};
    page.spans = {textSpan("ab", 105, 105), textSpan("cd", 130, 105)};  // bottom 115
    page.images = {image({118, 108, 125, 115})};
    page.move(kConvertExcel);
    ASSERT_EQ(page.tables[0].cell_texts[0].size(), 1u);
    const TextObject& text = page.tables[0].cell_texts[0][0];
    ASSERT_EQ(text.images.size(), 1u);
    EXPECT_EQ(text.images[0].placement, 2);
    EXPECT_EQ(text.images[0].pixels.size(), 4u);
    EXPECT_TRUE(page.tables[0].images[0].pixels.empty());
    EXPECT_EQ(page.tables[0].images[0].placement, 2);
    ASSERT_EQ(text.lines[0].spans.size(), 3u);
    const TextSpan& placeholder = text.lines[0].spans[1];
    EXPECT_EQ(placeholder.source_index, 0);
    ASSERT_EQ(placeholder.chars.size(), 1u);
    EXPECT_EQ(placeholder.chars[0].unicode, 0u);
    EXPECT_FLOAT_EQ(placeholder.rect.x0, 118);
    EXPECT_FLOAT_EQ(placeholder.rect.y0, 105);
    EXPECT_FLOAT_EQ(text.position.x1, 140);
}

TEST(CellContentTest, TheTablesMarksStyleTheCellText)
{
    PageContent page;
    page.tables = {twoCells()};
    page.spans = {textSpan("aa bb", 152, 105)};
    const Color green{0, 200, 0, 255};
    page.fills = {Fill{{166, 103, 178, 117}, kHighlight, green}};
    Hyperlink jump;
    jump.rect = {150, 100, 166, 120};
    jump.dest_page = 4;
    jump.dest_x = 10;
    jump.dest_y = 20;
    page.links = {jump};
    page.move();
    ASSERT_EQ(page.tables[0].cell_texts[1].size(), 1u);
    const TextLine& line = page.tables[0].cell_texts[1][0].lines[0];
    ASSERT_EQ(line.spans.size(), 2u);
    EXPECT_EQ(line.spans[0].text, "aa ");
    EXPECT_TRUE(line.spans[0].style.is_internal_link);
    EXPECT_EQ(line.spans[0].style.link_target, "_bookmark_4_10_20");
    EXPECT_FALSE(line.spans[0].style.highlight);
    EXPECT_EQ(line.spans[1].text, "bb");
    EXPECT_TRUE(line.spans[1].style.highlight);
    EXPECT_EQ(line.spans[1].style.highlight_color, green);
    EXPECT_FALSE(line.spans[1].style.is_internal_link);
}

}  // namespace
}  // namespace orlo::test
