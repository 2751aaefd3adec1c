// The word groups of the finder for tables without rules, and the finder itself on word
// rectangles made in the test; the page's search for such tables on spans made in the test.

#include "TableShapes.h"

#include "conversion/reconstruction/unruled_tables.h"
#include "conversion/table/nimtable.h"
#include "conversion/table/nimtable_detail.h"
#include "conversion/utils/nim_algorithm.h"

#include <opencv2/imgproc.hpp>

#include <cctype>
#include <optional>

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

using nimtable::NIMTable;
using nimtable::detail::Block;
using nimtable::detail::get_blocks_from_word_rect;
using nimtable::detail::split_sub_columns;
using nimtable::detail::Unit;

Block blockOf(const std::vector<Rect>& words)
{
    int32_t lines = 0;
    std::vector<Block> columns = get_blocks_from_word_rect(words, lines);
    EXPECT_EQ(columns.size(), 1u);
    return columns.empty() ? Block{} : columns.front();
}

// The left edges of a block's units, in their order.
std::vector<float> lefts(const Block& b)
{
    std::vector<float> out;
    for (const Unit& u : b.units)
        out.push_back(u.rect.x0);
    return out;
}

TEST(WordBlocksTest, ColumnsFromWordsThatOverlapAboveOneAnother)
{
    struct Case {
        const char* what;
        std::vector<Rect> words;
        size_t columns;
        int lines;
    } cases[] = {
        {"two words apart on one line", {{0, 0, 20, 10}, {40, 0, 60, 10}}, 2, 1},
        {"a heading over two columns joins them", {{0, 0, 60, 10}, {0, 20, 20, 30}, {40, 20, 60, 30}}, 1, 2},
        {"three rows of one column", {{0, 0, 20, 10}, {5, 14, 25, 24}, {0, 30, 20, 40}}, 1, 3},
        // The third word shares a line with the first but not with the second: still line 1.
        {"a line counts from its first word", {{0, 0, 20, 10}, {30, 5, 50, 15}, {60, -0.5f, 80, 9.5f}}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t lines = 0;
        std::vector<Block> columns = get_blocks_from_word_rect(c.words, lines);
        EXPECT_EQ(columns.size(), c.columns);
        EXPECT_EQ(lines, c.lines);
        for (size_t k = 1; k < columns.size(); ++k)
            EXPECT_LT(columns[k - 1].rect.x0, columns[k].rect.x0);
    }

    int32_t lines = 0;
    std::vector<Block> apart = get_blocks_from_word_rect({{0, 0, 20, 10}, {40, 0, 60, 10}}, lines);
    for (const Block& b : apart) {
        EXPECT_EQ(b.line_count, 1);
        EXPECT_EQ(b.kind, 1);
    }
    // Gaps of 4 and 6.5: summed with truncation after each step (4, then 10), over two gaps.
    Block column = blockOf({{0, 0, 20, 10}, {5, 14, 25, 24}, {0, 30.5f, 20, 40}});
    EXPECT_EQ(lefts(column), (std::vector<float>{0, 5, 0}));
    EXPECT_EQ(column.line_count, 3);
    EXPECT_EQ(column.line_gap, 5);
    EXPECT_EQ(column.kind, 1);
}

TEST(WordBlocksTest, SubColumnsOfAHeadedPiece)
{
    // A heading over a left and a right word on each of two lines: one column of kind 2.
    Block column = blockOf({{0, 0, 100, 10}, {0, 20, 30, 30}, {70, 20, 100, 30}, {0, 40, 30, 50}, {70, 40, 100, 50}});
    EXPECT_EQ(column.kind, 2);
    std::vector<Block> parts = split_sub_columns(column);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[0].closed);
    EXPECT_EQ(lefts(parts[0]), (std::vector<float>{0, 0}));
    // The right chain reaches the last word, climbs back and holds that word twice.
    EXPECT_TRUE(parts[1].closed);
    EXPECT_EQ(lefts(parts[1]), (std::vector<float>{70, 70, 70}));
    EXPECT_FLOAT_EQ(parts[1].rect.y1, 50);
    // The heading's next search is ambiguous: it is left over.
    EXPECT_EQ(lefts(parts[2]), (std::vector<float>{0}));
    EXPECT_FLOAT_EQ(parts[2].rect.x1, 100);

    Block single = blockOf({{0, 0, 20, 10}});
    std::vector<Block> alone = split_sub_columns(single);
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_TRUE(alone[0].closed);
    EXPECT_EQ(alone[0].units.size(), 1u);
    EXPECT_EQ(alone[1].line_count, 0);
    EXPECT_TRUE(alone[1].rect.is_zero());
}

TEST(WordBlocksTest, AWordUnderTwoWordsStartsAChainOfItsOwn)
{
    // Line 1: two words; line 2: one word under both; line 3: one word under that.
    Block column = blockOf({{0, 0, 20, 10}, {30, 0, 50, 10}, {10, 20, 40, 30}, {10, 40, 40, 50}});
    std::vector<Block> parts = split_sub_columns(column);
    // Each upper word's next search finds the lower word, whose upper search is ambiguous;
    // the lower word then chains down to the last word and climbs back.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(lefts(parts[0]), (std::vector<float>{10, 10, 10}));
    EXPECT_EQ(lefts(parts[1]), (std::vector<float>{0, 30}));
}

TEST(WordBlocksTest, WordRectanglesJoinSpansThatLieClose)
{
    const Rect area{0, 0, 200, 100};
    struct Case {
        const char* what;
        std::vector<TextSpan> spans;
        size_t words;
    } cases[] = {
        {"6.5 apart on a row", {textSpan("ab", 10, 10), textSpan("cd", 26.5f, 10)}, 1},
        {"7 apart on a row", {textSpan("ab", 10, 10), textSpan("cd", 27, 10)}, 2},
        // Lines set close (a table's rows) stay apart however near they are.
        {"2 apart above each other", {textSpan("ab", 10, 10), textSpan("cd", 10, 22)}, 2},
        {"touching above each other", {textSpan("ab", 10, 10), textSpan("cd", 10, 20)}, 2},
        {"on one line, a little lower", {textSpan("ab", 10, 10), textSpan("cd", 24, 13)}, 1},
        {"touching the area's edge only", {textSpan("ab", 200, 10), textSpan("cd", 10, -10)}, 0},
        {"a chain of close spans", {textSpan("a", 10, 10), textSpan("b", 20, 10), textSpan("c", 30, 10),
                                    textSpan("d", 40, 10), textSpan("e", 50, 10)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nimbra::utils::NIMAlgorithm::get_stream_table_word_rects(area, c.spans).size(), c.words);
    }
    // Out of order: sorted into rows first, then joined.
    std::vector<Rect> words = nimbra::utils::NIMAlgorithm::get_stream_table_word_rects(
        area, {textSpan("low", 10, 50), textSpan("cd", 25, 10), textSpan("ab", 10, 10)});
    ASSERT_EQ(words.size(), 2u);
    EXPECT_FLOAT_EQ(words[0].x0, 10);
    EXPECT_FLOAT_EQ(words[0].x1, 35);
    EXPECT_FLOAT_EQ(words[1].y0, 50);
}

// Three columns of one word per cell on three lines, no rules, in a table whose rectangle's
// bottom lies at `bottom`; the middle column's words are `middle_width` wide.
TableObject threeByThree(float bottom, float middle_width = 20)
{
    const float top = bottom - 50;
    std::vector<Rect> words;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            words.push_back({float(col * 50), top + float(row * 20),
                             float(col * 50) + (col == 1 ? middle_width : 20), top + float(row * 20 + 10)});
    TableObject table = tableOf({0, top, 150, bottom}, {});
    cv::Mat picture(50, 150, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    EXPECT_TRUE(NIMTable::predict_stream_table(picture, words, table));
    return table;
}

TEST(WordBlocksTest, ColumnsOfEveryLineAreSplitWhereverTheTableLies)
{
    // Near the page's foot (bottom 750) each column scores about 0.797, as a header block
    // would; but a block down every line of the table is a column and gives a cell per word.
    // A middle column of colons, one glyph wide, is a column of cells too.
    struct Case {
        const char* what;
        float bottom, middle_width;
    } cases[] = {
        {"high on the page", 150, 20},
        {"near the page's foot", 750, 20},
        {"a column of colons", 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TableObject table = threeByThree(c.bottom, c.middle_width);
        EXPECT_EQ(table.type, nimbra::base::kUnstandardTable);
        EXPECT_EQ(table.rows, 3);
        EXPECT_EQ(table.cols, 3);
        EXPECT_EQ(table.table_cells.size(), 9u);
        EXPECT_EQ(table.cell_colors.size(), 9u);
        // In page coordinates: the last row's cells end at the table's bottom.
        ASSERT_FALSE(table.table_cells.empty());
        EXPECT_FLOAT_EQ(table.table_cells.back().second.y1, c.bottom);
        EXPECT_FLOAT_EQ(table.table_cells.back().second.x1, 150);
    }
}

TEST(WordBlocksTest, TheFinderRefusesTooFewWords)
{
    cv::Mat picture(50, 150, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    TableObject table = tableOf({0, 0, 150, 50}, {});
    EXPECT_FALSE(NIMTable::predict_stream_table(picture, {}, table));
    EXPECT_FALSE(NIMTable::predict_stream_table(picture, {{0, 0, 10, 10}}, table));
    EXPECT_FALSE(NIMTable::predict_stream_table(cv::Mat(), {{0, 0, 10, 10}, {20, 0, 30, 10}}, table));
    EXPECT_TRUE(table.table_cells.empty());
    EXPECT_EQ(table.type, nimbra::base::kStandardTable);

    // All words on one line: every word is a cell.
    EXPECT_TRUE(NIMTable::predict_stream_table(picture, {{0, 0, 20, 10}, {50, 0, 70, 10}, {100, 0, 120, 10}}, table));
    EXPECT_EQ(table.rows, 1);
    EXPECT_EQ(table.cols, 3);
}

TEST(WordBlocksTest, RulesCutColumnsOnlyUnderWordsTheySpan)
{
    // Two header lines, then four body lines 6 units further down; two columns of words.
    std::vector<Rect> words;
    for (int line = 0; line < 6; ++line) {
        const float y = float(500 + line * 15 + (line >= 2 ? 6 : 0));
        words.push_back({0, y, 30, y + 10});
        words.push_back({60, y, 90, y + 10});
    }
    struct Case {
        const char* what;
        int x0, x1, y;  // the rule, in table coordinates; y < 0: none
        int rows;  // 0: no grid
        size_t cells;
    } cases[] = {
        // Each column scores about 0.73 whole (bottom 91 of a table ending at 600), but holds
        // every line of the table: a column, split into its words.
        {"no rule", 0, 0, -1, 6, 12},
        // The pieces above score about 0.88 and stay whole; the pieces below are split.
        {"a rule across the table under the header", 0, 99, 27, 5, 10},
        {"a rule below every word", 0, 99, 95, 6, 12},
        // Only the right column is cut: its two lines above stay whole beside the left column's
        // words.
        {"a rule 12 short of the left column's words", 12, 99, 27, 6, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat picture(100, 100, CV_8UC4, cv::Scalar(255, 255, 255, 255));
        if (c.y >= 0)
            cv::line(picture, {c.x0, c.y}, {c.x1, c.y}, cv::Scalar(0, 0, 0, 255), 1);
        TableObject table = tableOf({0, 500, 100, 600}, {});
        ASSERT_EQ(NIMTable::predict_stream_table(picture, words, table), c.rows > 0);
        if (c.rows == 0) {
            EXPECT_TRUE(table.table_cells.empty());
            EXPECT_TRUE(table.cell_colors.empty());
            continue;
        }
        EXPECT_EQ(table.cols, 2);
        EXPECT_EQ(table.rows, c.rows);
        EXPECT_EQ(table.table_cells.size(), c.cells);
        EXPECT_FLOAT_EQ(table.table_cells[0].second.y0, 500);
    }
}

TEST(WordBlocksTest, AKeysValueOfSeveralLinesStaysInItsRow)
{
    // Keys at the left, values from x 80; lines 12 apart. The second key's value runs on over
    // the lines below it.
    struct Case {
        const char* what;
        std::vector<Rect> words;
        int rows;
        float second_value_bottom;
    } cases[] = {
        {"a value of three lines",
         {{0, 0, 40, 10}, {80, 0, 200, 10}, {0, 12, 50, 22}, {80, 12, 220, 22}, {80, 24, 210, 34}, {80, 36, 150, 46},
          {0, 48, 45, 58}, {80, 48, 190, 58}},
         3, 46},
        // A word starting at the keys' place starts a row, though its line holds no value.
        {"a line at the keys' place", {{0, 0, 40, 10}, {80, 0, 200, 10}, {0, 12, 50, 22}, {80, 12, 220, 22}, {0, 24, 45, 34}},
         3, 22},
        // Set a paragraph's gap below, a line at the values' place is a row of its own.
        {"a line set well apart", {{0, 0, 40, 10}, {80, 0, 200, 10}, {0, 12, 50, 22}, {80, 12, 220, 22}, {80, 40, 150, 50}},
         3, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat picture(60, 240, CV_8UC4, cv::Scalar(255, 255, 255, 255));
        TableObject table = tableOf({0, 0, 240, 60}, {});
        ASSERT_TRUE(NIMTable::predict_stream_table(picture, c.words, table));
        EXPECT_EQ(table.rows, c.rows);
        EXPECT_EQ(table.cols, 2);
        // The second row's value cell.
        const auto value = std::find_if(table.table_cells.begin(), table.table_cells.end(), [](const auto& cell) {
            return cell.first.start_row == 2 && cell.first.start_col == 2;
        });
        ASSERT_NE(value, table.table_cells.end());
        EXPECT_EQ(value->first.end_row, 2);
        EXPECT_GE(value->second.y1, c.second_value_bottom);
        EXPECT_LT(value->second.y1, c.second_value_bottom + 12);
    }
}

// A span of `text` set in a proportional face from x, 10 high: narrow marks 2.8 wide, capitals
// 7.3, other letters 5.5 (a typewriter line would be taken for code).
TextSpan proportionalSpan(const std::string& text, float x, float top)
{
    TextSpan span = textSpan(text, x, top);
    for (nimbra::base::Char& c : span.chars) {
        const float width = std::string(" il:.-").find(char(c.unicode)) != std::string::npos ? 2.8f
                            : std::isupper(c.unicode)                                        ? 7.3f
                                                                                             : 5.5f;
        c.box = Rect{x, top, x + width, top + 10};
        c.origin = {x, top + 10};
        x += width;
    }
    span.rect.x1 = x;
    return span;
}

// A key/value list as a manual of encodings sets it: keys at 36, values at 150, lines 12 apart.
// A key whose value is empty is a row of the list, not the end of it; a line at the keys' place
// after the last row is the text after the list.
TEST(WordBlocksTest, AKeyWithoutItsValueStaysInTheList)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> lines;  // key, value ("" for none)
        float bottom;                                            // of the one table found
    } cases[] = {
        {"an empty value inside the list",
         {{"Name:", "T7"}, {"Public name:", "Greek"}, {"Author:", "-"}, {"Font example:", ""}, {"Reference:", "-"}},
         118},
        {"a line of text after the list",
         {{"Name:", "T7"}, {"Public name:", "Greek"}, {"Author:", "-"}, {"Reserved for a future encoding.", ""}},
         94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextSpan> spans;
        float top = 60;
        for (const auto& [key, value] : c.lines) {
            spans.push_back(proportionalSpan(key, 36, top));
            if (!value.empty())
                spans.push_back(proportionalSpan(value, 150, top));
            top += 12;
        }
        const std::vector<Rect> tables = nimbra::reconstruction::find_unruled_tables(spans, {});
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_NEAR(tables[0].y0, 59, 1);
        EXPECT_NEAR(tables[0].y1, c.bottom + 1, 1);
    }
}

// Tables without rules as manuals set them, each with a justified line of text after it. A
// system named once over the rows of its versions, with providers named by two words filling the
// column of names, is a table; so is a key/value list under a heading that stands further apart
// than its rows, without the heading. Contents entries, two numbered and one not, are none, and
// so are the columns of a list whose labels stand on lines of their own over their entries.
TEST(WordBlocksTest, TablesOfLabelsOverTheirRowsAreFound)
{
    using Row = std::vector<std::pair<std::string, float>>;
    struct Case {
        const char* what;
        std::vector<std::pair<Row, float>> rows;  // each with its top
        std::optional<std::pair<float, float>> found;  // the table's top and bottom
    } cases[] = {
        {"labels over their rows",
         {{{{"CPU", 110}, {"Versions", 180}, {"Provider", 300}}, 60},
          {{{"Debian", 50}, {"i386/amd64", 110}, {"squeeze/wheezy", 180}, {"Johannes Ranke", 300}}, 73},
          {{{"armel", 110}, {"wheezy", 180}, {"Johannes Ranke", 300}}, 86},
          {{{"Ubuntu", 50}, {"i386/amd64", 110}, {"lucid/precise/trusty", 180}, {"Michael Rutter", 300}}, 99}},
         std::pair{60.0f, 109.0f}},
        {"a heading over a key/value list",
         {{{{"2.6", 50}, {"Glyph encodings", 150}}, 60},
          {{{"Public name:", 50}, {"Math italic", 150}}, 85},
          {{{"Author name:", 50}, {"A Writer", 150}}, 97},
          {{{"Glyph slots:", 50}, {"0x00", 150}}, 109}},
         std::pair{85.0f, 119.0f}},
        {"contents entries",
         {{{{"4", 50}, {"Encoding specific commands", 65}, {"14", 400}}, 60},
          {{{"5", 50}, {"Encodings for Unicode systems", 65}, {"16", 400}}, 84},
          {{{"References", 65}, {"17", 400}}, 108}},
         std::nullopt},
        // Three columns of a list, each label on a line of its own over its entries (set in at
        // 86 in the first column), their lines a little higher or lower in each column: the
        // labels and the entries under them never share a line.
        {"columns of a labelled list",
         {{{{"VWIN-b", 86}, {"Yequal", 330}}, 60},
          {{{"vrnr", 50}, {"Sx2-b", 230}, {"Ygeq-b", 330}}, 72},
          {{{"X2", 230}, {"Ygt-b", 330}}, 84},
          {{{"VNRR-b", 86}}, 96},
          {{{"x2", 230}, {"yhat-b", 330}}, 108},
          {{{"vwin", 50}, {"x2-b", 230}, {"Yleq-b", 330}}, 120},
          {{{"WAKE-b", 86}, {"xbar2-b", 230}, {"Ylt-b", 330}}, 132}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextSpan> spans;
        for (const auto& [row, top] : c.rows)
            for (const auto& [text, x] : row)
                spans.push_back(proportionalSpan(text, x, top));
        spans.push_back(proportionalSpan("Debian packages, maintained by their maintainer, have long been part of it", 40,
                                         c.rows.back().second + 13));
        const std::vector<Rect> tables = nimbra::reconstruction::find_unruled_tables(spans, {});
        if (!c.found) {
            EXPECT_TRUE(tables.empty());
            continue;
        }
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_NEAR(tables[0].y0, c.found->first - 1, 1);
        EXPECT_NEAR(tables[0].y1, c.found->second + 1, 1);
        EXPECT_NEAR(tables[0].x0, 49, 1);
    }
}

}  // namespace
}  // namespace orlo::test
