// The table, contents and reference parsers on objects built here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/reconstruction/pdf_object_parsers.h"
#include "parse/ParseShapes.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using nimbra::utils::ConvertSettings;

// Puts a run of glyphs at x0 with its top at y. The starts the tests use fit glyphs 5 points wide:
// "1 " from 100 reaches 110, and the 12 letters of "Introduction" from there reach 170.
TextSpan span_of(const std::wstring& text, float x0, float y, float size = 12)
{
    return parse_shapes::glyph_span(text, x0, y, 5, size);
}

using parse_shapes::line_of;

CatalogueBody split(const TextLine& line)
{
    CatalogueBody entry;
    entry.leader = 4;
    PDFCatalogueParser::split_catalogue_line(line, entry);
    return entry;
}

TEST(CatalogueLine, TitleLeaderAndPage)
{
    struct Case {
        std::wstring text;
        std::wstring title;
        int32_t leader;
        int32_t page;
    };
    // A match needs a title, a leader run and closing digits. "Ends in digits 12" has no run, so
    // its 12 is not taken for a page and the title stays empty. Blanks after the number are
    // tolerated, and a run may mix characters, as in "-.-.-.".
    const Case cases[] = {
        {L"Introduction.........5", L"Introduction", 2, 5},
        {L"Methods \u00B7\u00B7\u00B7\u00B7 12  ", L"Methods", 4, 12},
        {L"Results -.-.-. 31", L"Results", 1, 31},
        {L"Notes ____ 7", L"Notes", 3, 7},
        {L"Odd ??? 8", L"Odd", 0, 8},
        {L"2.1 Set-up . . . . 14", L"2.1 Set-up . . .", 2, 14},  // a leader is one unbroken run
        {L"Heading alone", L"", 4, -1},
        {L"Ends in digits 12", L"", 4, -1},
        {L"Huge .... 99999999999", L"Huge", 2, -1},  // the page number does not fit: kept at -1
    };
    for (const auto& c : cases) {
        const CatalogueBody entry = split(line_of({span_of(c.text, 100, 100)}));
        EXPECT_EQ(entry.title, c.title);
        EXPECT_EQ(entry.leader, c.leader);
        EXPECT_EQ(entry.page, c.page);
    }
}

TEST(CatalogueLine, TitlePartsAndLinks)
{
    // The third span holds just the leader and the page number, so it adds nothing to title_parts,
    // while the two spans before it stay separate parts of one title.
    TextLine line = line_of({span_of(L"1 ", 100, 100, 14), span_of(L"Introduction", 110, 100),
                             span_of(L" ..... 3", 170, 100)});
    // Two spans carry a link and the entry has room for one anchor. The link on the title must win
    // over the later one on the page number.
    line.spans[1].style.is_link = true;
    line.spans[1].style.link = "#intro";
    line.spans[2].style.is_link = true;
    line.spans[2].style.link = "#later";
    const CatalogueBody entry = split(line);
    EXPECT_EQ(entry.title, L"1 Introduction");
    EXPECT_EQ(entry.title_parts, (std::vector<std::wstring>{L"1 ", L"Introduction"}));
    EXPECT_EQ(entry.anchor, "#intro");

    // No page number: still linked.
    TextLine heading = line_of({span_of(L"Contents", 100, 100)});
    heading.spans[0].style.is_link = true;
    heading.spans[0].style.link = "#toc";
    const CatalogueBody bare = split(heading);
    EXPECT_EQ(bare.page, -1);
    EXPECT_EQ(bare.anchor, "#toc");

    // A link to a page of the document: its bookmark's name.
    TextLine inside = line_of({span_of(L"Scope ..... 2", 100, 100)});
    inside.spans[0].style.is_internal_link = true;
    // An internal link carries its destination in link_target, not in link, and the anchor takes
    // that name without a leading "#".
    inside.spans[0].style.link_target = "_bookmark_1_72_644";
    EXPECT_EQ(split(inside).anchor, "_bookmark_1_72_644");
}

TEST(CatalogueLine, VeryLongLine)
{
    // At this length a matcher that recursed once per character could run out of stack, and one
    // that rescanned from each position would become very slow.
    const std::wstring text = std::wstring(200000, L'a') + L" " + std::wstring(50, L'.') + L" 42";
    const auto parts = PDFCatalogueParser::match_catalogue_text(text);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->title.size(), 200000u);
    EXPECT_EQ(parts->digits, L"42");
    // Dots alone leave neither a title nor digits, so the long run must be rejected, again without
    // trouble from its length.
    EXPECT_FALSE(PDFCatalogueParser::match_catalogue_text(std::wstring(200000, L'.')).has_value());
    EXPECT_FALSE(PDFCatalogueParser::match_catalogue_text(L"Two\nlines .... 3").has_value());
}

TEST(ObjectParsers, CatalogueEntriesPerLine)
{
    Page page;
    page.content_rect = {50, 50, 550, 800};
    const Rect region{100, 0, 500, 1000};
    CatalogueObject toc(kCatalogue, {100, 100, 500, 140}, 1, 0);
    toc.heading.lines = {line_of({span_of(L"Introduction ....... 1", 100, 100)}),
                         line_of({span_of(L"Methods ....... 4", 100, 120)})};
    toc.heading.position = {100, 100, 500, 132};
    const PDFCatalogueParser parser{ConvertSettings{}};
    PDFTextParser text_parser{ConvertSettings{}};
    float previous = 90;
    parser.parse(page, region, text_parser, previous, &toc, false);
    ASSERT_EQ(toc.entries.size(), 2u);
    EXPECT_EQ(toc.entries[0].title, L"Introduction");
    EXPECT_EQ(toc.entries[1].page, 4);
    EXPECT_TRUE(toc.heading.lines[0].spans.empty());  // moved into the entry
    // The contents start at 100 and the content box at 50. Measured from the region, which also
    // starts at 100, the indent would be 0.
    EXPECT_FLOAT_EQ(toc.left_indent, 50);
    // The caller's running bottom edge is left as it was passed in.
    EXPECT_FLOAT_EQ(previous, 90);
}

TEST(ObjectParsers, ReferenceLinesBecomeItems)
{
    Page page;
    page.content_rect = {50, 50, 550, 800};
    const Rect region{100, 0, 500, 1000};
    ReferenceObject refs(kReference, {120, 100, 480, 140}, 1, 0);
    refs.heading.lines = {line_of({span_of(L"[1] A. Author. A title.", 120, 100)}),
                          line_of({span_of(L"[2] centred", 270, 120)})};
    // The three-zone rule finds the short second line centred; a reference is never centred.
    ConvertSettings excel;
    excel.convert_type = kConvertExcel;
    PDFTextParser text_parser{excel};
    float previous = 90;
    PDFReferenceParser{}.parse(page, region, text_parser, previous, &refs);
    ASSERT_EQ(refs.entries.size(), 2u);
    // 120, the left of the references, less 50, the left of the content box. The entries below are
    // measured from the region instead.
    EXPECT_FLOAT_EQ(refs.left_indent, 70);
    EXPECT_EQ(refs.entries[1].alignment, kAlignLeft);
    // 120 less the region's 100. The line's own start at 270 plays no part, otherwise the indent
    // would be 170.
    EXPECT_FLOAT_EQ(refs.entries[1].left_indent, 20);
    EXPECT_FLOAT_EQ(refs.entries[1].position.y0, 120);
}

TEST(ObjectParsers, TableCells)
{
    Page page;
    const Rect region{100, 0, 500, 1000};
    PDFTextParser text_parser{ConvertSettings{}};
    float previous = 80;

    TableObject empty(kStandardTable, {120, 100, 480, 200}, 1, 0);
    PDFTableParser{}.parse(page, region, text_parser, previous, &empty);
    // The table's top at 100 less the previous bottom at 80. The left indent is 120 less the
    // region's 100, and a table without cells gets both values too.
    EXPECT_FLOAT_EQ(empty.space_before, 20);
    EXPECT_FLOAT_EQ(empty.left_indent, 20);

    TableObject table(kStandardTable, {120, 100, 480, 200}, 1, 0);
    table.table_cells.push_back({CellPosition{}, Rect{120, 100, 300, 200}});
    table.cell_borders.resize(1);
    TextObject first, second;
    first.lines = {line_of({span_of(L"first", 125, 105)})};
    second.lines = {line_of({span_of(L"second", 125, 130)})};
    // One list of paragraphs per cell, parallel to table_cells. The empty paragraph in front must
    // be dropped, which leaves two and makes "first" the one measured from the cell's top.
    table.cell_texts = {{TextObject{}, first, second}};
    PDFTableParser{}.parse(page, region, text_parser, previous, &table);
    ASSERT_EQ(table.cell_texts[0].size(), 2u);
    // Measured from the cell's top (5) and from the first paragraph's bottom (15), each less the
    // 2 points by which the 12-point text outgrows its 10-point line.
    EXPECT_FLOAT_EQ(table.cell_texts[0][0].space_before, 3);
    EXPECT_FLOAT_EQ(table.cell_texts[0][1].space_before, 13);
    EXPECT_EQ(table.cell_texts[0][1].lines[0].get_wtext(), L"second");
}

}  // namespace
