// The preprocessing of recognised pages on lines and objects built in the test, over a loaded
// 600 x 800 page.

#include <gtest/gtest.h>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/ocr_preprocessor.h"
#include "parse/ParsePages.h"
#include "parse/ParseShapes.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;

// Builds a line of one span and one character that share the same box. The character matters: the
// clean-up drops spans without characters and takes the boxes from the characters.
TextLine line_at(const Rect& r)
{
    TextSpan span;
    Char c;
    c.unicode = 'x';
    c.box = r;
    span.chars.push_back(c);
    span.text = "x";
    span.rect = r;
    TextLine line;
    line.spans.push_back(span);
    line.rect = r;
    return line;
}

class OcrPreprocess : public parse_pages::ParsedPageTest {
protected:
    // clean_up_textline is handed nothing but the lines, so the page bounds it checks against come
    // from the page loaded here.
    void SetUp() override { load(folder.makePdf("page.pdf", 1, 600, 800)); }
};

TEST_F(OcrPreprocess, LinesOutsideThePageOrTooThinAreDropped)
{
    struct Case {
        const char* name;
        Rect rect;
        bool kept;
    };
    // The bounds are inclusive: a box from (0, 0) to (600, 800) stays, while a right edge at 601
    // or a top at -2 drops the line. 100.1f is stored as about 100.0999985, so the thin line is
    // slightly less than 0.1 high.
    const std::vector<Case> cases = {
        {"ordinary", {100, 100, 200, 110}, true},
        {"on the page edges", {0, 0, 600, 800}, true},
        {"0.1 high", {100, 100, 200, 100.1f}, false},
        {"past the right edge", {500, 100, 601, 110}, false},
        {"above the top", {100, -2, 200, 10}, false},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines{line_at(c.rect)};
        OCRPreprocessor::clean_up_textline(lines);
        EXPECT_EQ(lines.size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST_F(OcrPreprocess, SpansWithoutCharactersGoAndBoxesFollowTheCharacters)
{
    TextLine line = line_at({100, 100, 110, 110});
    TextSpan empty;
    // This box reaches to 400. The expected right edge of 110 shows that a dropped span no longer
    // widens its line.
    empty.rect = {300, 100, 400, 110};
    line.spans.push_back(empty);
    // With the stored box zeroed, the expected left edge of 100 can come from nowhere but the
    // character.
    line.spans[0].rect = {0, 0, 0, 0};
    std::vector<TextLine> lines{line, line_at({100, 200, 110, 210})};
    // The second line loses its one character, so its span goes and then the line itself, although
    // its box is valid.
    lines[1].spans[0].chars.clear();
    OCRPreprocessor::clean_up_textline(lines);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].spans.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].rect.x1, 110);
    EXPECT_FLOAT_EQ(lines[0].spans[0].rect.x0, 100);
}

TEST_F(OcrPreprocess, TextInsideAFigureGrownByThreePointsIsRemoved)
{
    std::vector<Object> objects{Object(kFigure, {2, 100, 200, 200}, 1, -1),
                                Object(kStandardTable, {300, 100, 500, 200}, 1, -1)};
    struct Case {
        const char* name;
        Rect rect;
        bool kept;
    };
    // The figure {2, 100, 200, 200} grows to {-1, 97, 203, 203}. Text touching 203 still counts as
    // inside, while a bottom at 203.5 keeps the text.
    const std::vector<Case> cases = {
        {"inside the grown box", {0, 97.5f, 203, 203}, false},
        {"more than 3 beyond the bottom", {10, 150, 100, 203.5f}, true},
        {"in a table, in no figure", {310, 110, 400, 120}, true},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines{line_at(c.rect)};
        // Spans and lines are separate lists holding copies of the same text, so both have to lose
        // it together.
        std::vector<TextSpan> spans{lines[0].spans[0]};
        remove_ocrtext_from_image(objects, spans, lines);
        EXPECT_EQ(lines.size(), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(spans.size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST_F(OcrPreprocess, RecognisedTablesTakeTheirLinesAndGetThinBorders)
{
    OCRPreprocessor preprocessor(PDFManager::get_page(), Matrix{}, nimbra::utils::ConvertSettings{}, true, true, false);
    std::vector<TableObject> tables;
    tables.emplace_back(kStandardTable, Rect{100, 100, 300, 200}, 1, -1);
    tables[0].rows = 2;
    tables[0].cols = 3;
    for (int i = 0; i < 6; ++i) tables[0].table_cells.push_back({CellPosition{}, Rect{}});
    // Two borders for six cells: the preprocessor has to bring the list to 2 x 3 entries, one per
    // cell, which is why the last one, index 5, is examined below.
    tables[0].cell_borders.resize(2);
    tables.emplace_back(kStandardTable, Rect{100, 400, 300, 500}, 1, -1);  // no rows
    // A line belongs to a table by its centre, and the table's edge counts as inside. The second
    // line's centre (200, 455) lies in the other table, yet that table has no rows and takes
    // nothing.
    std::vector<TextLine> lines{line_at({50, 145, 150, 155}),   // centre (100, 150): on the edge
                                line_at({150, 450, 250, 460}),  // over the table without rows
                                line_at({400, 600, 500, 610})};
    std::vector<Object> objects{Object(kFigure, {450, 700, 550, 750}, 1, -1)};
    Page page;
    ASSERT_EQ(preprocessor.ocr_preprocess(objects, &tables, &page, lines), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].rect.y0, 450);
    ASSERT_EQ(tables[0].cell_borders.size(), 6u);
    const CellBorderInfo& border = tables[0].cell_borders[5];
    EXPECT_FLOAT_EQ(border.left.width, 0.1f);
    EXPECT_EQ(border.bottom.style, kBorderSolid);
    EXPECT_EQ(border.diagonal_down.style, kBorderNone);
    EXPECT_FLOAT_EQ(border.diagonal_up.width, 0);
    EXPECT_TRUE(tables[1].cell_borders.empty());
    // The content box holds the lines left and the objects; the background is not asked for.
    EXPECT_FLOAT_EQ(page.content_rect.x0, 150);
    EXPECT_FLOAT_EQ(page.content_rect.y1, 750);
    EXPECT_TRUE(page.background.pixels.empty());
    EXPECT_FLOAT_EQ(page.width, 600);
}

TEST_F(OcrPreprocess, ThePageBackgroundIsPaintedOnlyForWritersThatLayItUnderTheText)
{
    // Must come before the loop. The backgrounds are made from the page picture, and without one
    // the cases expecting none would pass for the wrong reason.
    PDFManager::get_image_path("", 0, true);
    ASSERT_FALSE(PDFManager::get_page_hd_image().empty());
    struct Case {
        ConvertType type;
        bool painted;
    };
    const std::vector<Case> cases = {
        {kConvertWord, true},  {kConvertPpt, true},       {kConvertSearchablePdf, true}, {kConvertTxt, false},
        {kConvertHtml, false}, {kConvertMarkdown, false}, {kConvertExcel, false},        {kConvertJson, false},
        {kConvertRtf, false},
    };
    ConvertOptions options;
    options.enable_ocr = true;
    for (const Case& c : cases) {
        // The settings are fixed when the preprocessor is built, so each output type needs a new
        // one. The last argument asks for the background; the type then decides whether it is
        // painted.
        OCRPreprocessor preprocessor(PDFManager::get_page(), Matrix{}, nimbra::utils::ConvertSettings(options, c.type),
                                     true, true, true);
        std::vector<TextLine> lines{line_at({100, 100, 200, 112})};
        Page page;
        // No objects and null tables are accepted here, and the recognised line has to survive in
        // either case.
        preprocessor.ocr_preprocess({}, nullptr, &page, lines);
        EXPECT_EQ(!page.background.pixels.empty(), c.painted) << c.type;
        ASSERT_EQ(lines.size(), 1u) << c.type;
    }
}

TEST_F(OcrPreprocess, AContentBoxWithoutLinesOrObjectsIsEmpty)
{
    OCRPreprocessor preprocessor(PDFManager::get_page(), Matrix{}, nimbra::utils::ConvertSettings{}, true, true, true);
    std::vector<TextLine> lines;
    Page page;
    // Filled beforehand, so that a zero box at the end proves it was reset and not merely left at
    // its default.
    page.content_rect = {1, 2, 3, 4};
    preprocessor.ocr_preprocess({}, nullptr, &page, lines);
    EXPECT_TRUE(page.content_rect.is_zero());
}

}  // namespace
