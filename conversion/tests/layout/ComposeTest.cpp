// Layout objects made without page analysis: paragraphs from the white space between lines and
// ruled tables from the page's vector paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LayoutFixtures.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "support/FixtureFolder.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::PDFLayout;

std::vector<Rect> blocks(const std::vector<TextLine>& lines)
{
    std::vector<Object> objects;
    PDFLayout::compose_paragraph_without_ai(objects, lines);
    std::vector<Rect> out;
    for (const Object& o : objects) {
        EXPECT_EQ(o.type, kParagraph);
        EXPECT_EQ(o.index, -1);
        EXPECT_FLOAT_EQ(o.score, 1);
        out.push_back(o.position);
    }
    return out;
}

TEST(ComposeParagraphTest, LinesAreGroupedByTheGapsBetweenThem)
{
    // One band of two columns, lines 4 apart: a block per column, the left one first; lines
    // side by side with only their boxes' margin between them stay one block.
    const auto two = blocks({line("a", {60, 100, 280, 110}), line("b", {320, 100, 540, 110}), line("c", {60, 114, 280, 124}),
                             line("d", {320, 114, 540, 124})});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(same_rect(two[0], {60, 100, 280, 124}));
    EXPECT_TRUE(same_rect(two[1], {320, 100, 540, 124}));
    const auto one = blocks({line("a", {60, 100, 281, 110}), line("b", {282, 100, 540, 110})});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(same_rect(one[0], {60, 100, 540, 110}));

    // A heading 20 above two columns 40 apart: the heading, then left, then right.
    const auto three = blocks({line("r", {320, 150, 540, 160}), line("h", {60, 100, 540, 120}), line("l", {60, 150, 280, 160}),
                               line("l2", {60, 164, 280, 174})});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_TRUE(same_rect(three[0], {60, 100, 540, 120}));
    EXPECT_TRUE(same_rect(three[1], {60, 150, 280, 174}));
    EXPECT_TRUE(same_rect(three[2], {320, 150, 540, 160}));

    EXPECT_TRUE(blocks({}).empty());
}

// Lines of a slide stand 20 high. The pieces of one line (words in colours of their own, a word
// space apart) are one block, where body lines 10 high keep apart at a column gap of 6; a wrapped
// line 11 under its item's first line joins it, where the next item, 15 under, and lines of 10
// at 11 stay apart, and so does a line whose first line has a piece of its own beside it.
TEST(ComposeParagraphTest, TallLinesKeepTheirPiecesAndWrappedLines)
{
    struct Case {
        const char* what;
        std::vector<TextLine> lines;
        size_t blocks;
    } cases[] = {
        {"pieces of a slide's line", {line("Support", {92, 250, 285, 270}), line("without", {291, 250, 363, 270})}, 1},
        {"columns of body lines", {line("left", {60, 100, 285, 110}), line("right", {291, 100, 540, 110})}, 2},
        {"a slide item's wrapped line", {line("Used in", {120, 260, 745, 280}), line("information", {120, 291, 270, 311})}, 1},
        {"the next slide item", {line("Used in", {120, 260, 745, 280}), line("Must be", {120, 295, 530, 315})}, 2},
        {"body lines 11 apart", {line("one", {60, 100, 500, 110}), line("two", {60, 121, 300, 131})}, 2},
        {"a piece beside the first line",
         {line("Key bits", {120, 260, 600, 280}), line("with", {612, 260, 680, 280}), line("option", {120, 291, 200, 311})},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(blocks(c.lines).size(), c.blocks);
    }
}

// A contents list beside a column of text: each row its entry, the leader's dots a little lower
// and its page number flush right, 11 points short of the next column. The numbers go with their
// entries, one block, however much closer they stand to the next column; numbers standing far
// from their entries (no leader) keep apart, and so does a number off its column's right edge.
TEST(ComposeParagraphTest, PageReferencesGoWithTheirEntries)
{
    struct Case {
        const char* what;
        bool dots;
        float skewed_number;  // the right edge of the second row's number
        bool joined;
    } cases[] = {
        {"a contents list", true, 300, true},
        {"numbers far from their entries", false, 300, false},
        {"numbers out of line", true, 296, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextLine> lines;
        const char* pages[] = {"1", "1", "2", "4"};
        for (int k = 0; k < 4; ++k) {
            const float top = 251 + 15.6f * float(k);
            lines.push_back(line("1." + std::to_string(k + 1) + " Entry", {66, top, 151, top + 8}));
            if (c.dots)
                lines.push_back(line(". . . . . . .", {153, top + 7, 275, top + 8}));
            const float right = k == 1 ? c.skewed_number : 300;
            lines.push_back(line(pages[k], {right - 4, top, right, top + 8}));
            lines.push_back(line("the next column's text", {311, top - 2, 563, top + 9}));
        }
        const std::vector<Rect> found = blocks(lines);
        const bool joined = std::any_of(found.begin(), found.end(), [](const Rect& r) { return r.x0 == 66 && r.x1 == 300; });
        EXPECT_EQ(joined, c.joined);
        EXPECT_TRUE(std::none_of(found.begin(), found.end(), [](const Rect& r) { return r.x0 < 300 && r.x1 > 311; }));
    }
}

// `rows` lines 12 apart from `top`, 10 high, between `left` and `right`.
std::vector<TextLine> stack(float left, float right, float top, int rows)
{
    std::vector<TextLine> lines;
    for (int k = 0; k < rows; ++k)
        lines.push_back(line("w", {left, top + 12 * float(k), right, top + 12 * float(k) + 10}));
    return lines;
}

std::vector<TextLine> joined(std::vector<std::vector<TextLine>> parts)
{
    std::vector<TextLine> all;
    for (std::vector<TextLine>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ComposeParagraphTest, LinesAcrossTheGutterCloseToColumnsStandApart)
{
    // Two columns of six lines (100 to 170); a footnote or a heading across both, set closer
    // than a band's gap, keeps the columns from being cut unless it is taken off first.
    const std::vector<TextLine> left = stack(60, 280, 100, 6), right = stack(320, 540, 100, 6);
    struct Case {
        std::string name;
        std::vector<TextLine> lines;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"footnote under the columns",
         joined({left, right, {line("f", {70, 174, 500, 182})}}),
         {{60, 100, 280, 170}, {320, 100, 540, 170}, {70, 174, 500, 182}}},
        {"two footnote lines",
         joined({left, right, {line("f", {70, 174, 540, 182}), line("g", {60, 184, 300, 192})}}),
         {{60, 100, 280, 170}, {320, 100, 540, 170}, {60, 174, 540, 192}}},
        {"heading over the columns",
         joined({{line("h", {60, 86, 540, 96})}, left, right}),
         {{60, 86, 540, 96}, {60, 100, 280, 170}, {320, 100, 540, 170}}},
        // Three rows of two cells under the paragraph that introduces them are no columns of
        // text: the block stays whole, as without the paragraph's lines across.
        {"small table under its paragraph",
         joined({{line("p", {60, 86, 540, 96})}, stack(60, 200, 100, 3), stack(320, 540, 100, 3)}),
         {{60, 86, 540, 134}}},
    };
    for (const Case& c : cases) {
        const auto out = blocks(c.lines);
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_TRUE(same_rect(out[k], c.expected[k])) << c.name << " block " << k;
    }
}

std::vector<Object> composed(const std::vector<TextLine>& lines, std::vector<Object> objects = {})
{
    PDFLayout::compose_paragraph_without_ai(objects, lines);
    return objects;
}

// Numbers alone at `x`, one a row 12 apart from 100, for the rows given.
std::vector<TextLine> numbers_at(float x, const std::vector<std::pair<int, int>>& rows_and_numbers)
{
    std::vector<TextLine> lines;
    for (const auto& [row, number] : rows_and_numbers) {
        const float top = 100 + 12 * float(row);
        lines.push_back(line(std::to_string(number), {x, top, x + 6, top + 10}));
    }
    return lines;
}

TEST(ComposeParagraphTest, LineNumbersStayAtTheStartOfTheirLines)
{
    const std::vector<TextLine> code = stack(80, 300, 100, 5);
    struct Case {
        std::string name;
        std::vector<TextLine> numbers;
        bool listing;
    };
    const std::vector<Case> cases = {
        {"a listing numbered 7 to 11", numbers_at(60, {{0, 7}, {1, 8}, {2, 9}, {3, 10}, {4, 11}}), true},
        {"an unnumbered line skipped", numbers_at(60, {{0, 7}, {1, 8}, {3, 10}, {4, 11}}), true},
        // Figures of a table's first column, and page references closing entries: apart.
        {"figures not counting up", numbers_at(60, {{0, 5}, {1, 8}, {2, 12}, {3, 14}, {4, 20}}), false},
        {"references on uneven rows", numbers_at(60, {{0, 1}, {3, 2}, {4, 3}}), false},
        {"only two numbers", numbers_at(60, {{0, 1}, {1, 2}}), false},
    };
    for (const Case& c : cases) {
        const auto out = composed(joined({c.numbers, code}));
        if (c.listing) {
            ASSERT_EQ(out.size(), 1u) << c.name;
            EXPECT_EQ(out[0].type, kCode) << c.name;
            EXPECT_TRUE(same_rect(out[0].position, {60, 100, 300, 158})) << c.name;
        } else {
            // The numbers stand apart from the lines beside them.
            for (const Object& o : out) {
                EXPECT_EQ(o.type, kParagraph) << c.name;
                EXPECT_FALSE(o.position.x0 < 70 && o.position.x1 > 80) << c.name;
            }
        }
    }
}

TEST(ComposeParagraphTest, LineNumbersBesideABoxStandOneALine)
{
    // The listing's lines lie inside its frame, left out of the lines composed: each number
    // stays a line of its own, to be joined to its row later.
    const std::vector<TextLine> numbers = numbers_at(60, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    const auto beside = composed(numbers, {Object(kUnstandardTable, {72, 96, 300, 150}, 1, -1)});
    ASSERT_EQ(beside.size(), 5u);
    for (size_t k = 1; k < beside.size(); ++k)
        EXPECT_TRUE(same_rect(beside[k].position, numbers[k - 1].rect)) << k;
    // Far from the box, or alone, they stay one block.
    EXPECT_EQ(composed(numbers, {Object(kUnstandardTable, {200, 96, 300, 150}, 1, -1)}).size(), 2u);
    EXPECT_EQ(composed(numbers).size(), 1u);
}

// A line of `size` in `face`.
TextLine set_in(const std::string& text, const Rect& r, float size, const std::string& face, float angle = 0)
{
    TextLine l = line(text, r, size, angle);
    for (TextSpan& s : l.spans)
        s.style.font_name = face;
    return l;
}

// A slide's listing in a box, 26 apart, its label in the box's corner 4 under the last row: the
// label, larger and in another face, is a block of its own under the code. Only a last line under
// every other, larger than each by a tenth, in a face none of them has, stands apart; a line
// turned beside it does not keep it in.
TEST(ComposeParagraphTest, ABoxLabelUnderItsTextStandsApart)
{
    const TextLine code1 = set_in("\\vbox to 150bp", {46, 603, 193, 621}, 20.5f, "Courier New");
    const TextLine code2 = set_in("bbox 50 50 150 150}}", {98, 629, 416, 647}, 20.5f, "Courier New");
    const Rect label_box{50, 651, 166, 667};
    struct Case {
        const char* what;
        TextLine label;
        std::vector<TextLine> more;
        size_t blocks;
    } cases[] = {
        {"the label", set_in("DVIPDFMx", label_box, 24, "Arial"), {}, 2},
        {"beside a turned line", set_in("DVIPDFMx", label_box, 24, "Arial"),
         {set_in("of these", {250, 600, 330, 690}, 10, "Times New Roman", 5.5f)}, 2},
        {"in the code's face", set_in("DVIPDFMx", label_box, 24, "Courier New"), {}, 1},
        {"as large as the code", set_in("DVIPDFMx", label_box, 21.5f, "Arial"), {}, 1},
        {"reaching up into the code", set_in("DVIPDFMx", {50, 636, 166, 667}, 24, "Arial"), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextLine> lines{code1, code2, c.label};
        lines.insert(lines.end(), c.more.begin(), c.more.end());
        const auto out = blocks(lines);
        EXPECT_EQ(out.size(), c.blocks);
        if (c.blocks == 2 && out.size() == 2) {
            EXPECT_TRUE(same_rect(out[0], {46, 603, 416, 647}));
            EXPECT_TRUE(same_rect(out[1], label_box));
        }
    }
}

TEST(ComposeParagraphTest, AnInvalidLineDoesNotWidenItsBlock)
{
    TextLine bad = line("z", {100, 105, 90, 108});  // right of its left: invalid
    const auto out = blocks({line("a", {60, 100, 80, 110}), bad});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(same_rect(out[0], {60, 100, 80, 110}));
}

// The tables and frames compose_table_without_ai finds on a page drawn by `content`.
std::vector<Object> composed_tables(const std::string& content, std::vector<Rect>* frames = nullptr)
{
    orlo::test::FixtureFolder folder;
    const auto pdf = folder.makePdfFromPages("rules.pdf", {content});
    PDFManager::close_page(PDFManager::get_page());
    std::vector<Object> objects;
    EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
    if (PDFManager::load_page(0) != nullptr)
        PDFLayout::compose_table_without_ai(objects, frames);
    else
        ADD_FAILURE() << "the fixture's page does not load";
    PDFManager::close_page(PDFManager::get_page());
    load_blank_page();
    return objects;
}

TEST(ComposeTableTest, AFrameIsABoxWithItsSidesDrawn)
{
    // Rules across at 200 and 300 from the top, from 100 to 300; sides (if drawn) a corner's
    // width outside their ends, as a framed listing draws them.
    const std::string across = "%%MediaBox 0 0 600 800\n0.4 w\n100 600 m 300 600 l S\n100 500 m 300 500 l S\n";
    const std::string sides = "94 594 m 94 506 l S\n306 594 m 306 506 l S\n";
    struct Case {
        std::string name;
        std::string content;
        size_t frames;
    };
    const std::vector<Case> cases = {
        {"both sides", across + sides, 1},
        {"no sides", across, 0},
        {"one side", across + "94 594 m 94 506 l S\n", 0},
        {"short sides", across + "94 594 m 94 580 l S\n306 594 m 306 580 l S\n", 0},
    };
    for (const Case& c : cases) {
        std::vector<Rect> frames;
        const std::vector<Object> objects = composed_tables(c.content, &frames);
        // A box that is no frame is tried as a table.
        const auto tried = std::count_if(objects.begin(), objects.end(), [](const Object& o) { return o.type == kUnstandardTable; });
        EXPECT_EQ(size_t(tried), 1 - c.frames) << c.name;
        ASSERT_EQ(frames.size(), c.frames) << c.name;
        if (c.frames) {
            EXPECT_NEAR(frames[0].x0, 100, 1) << c.name;
            EXPECT_NEAR(frames[0].y0, 200, 1) << c.name;
            EXPECT_NEAR(frames[0].x1, 300, 1) << c.name;
            EXPECT_NEAR(frames[0].y1, 300, 1) << c.name;
        }
    }
}

TEST(ComposeTableTest, RuledTablesComeFromThePagesLines)
{
    std::vector<Object> objects;
    PDFLayout::compose_table_without_ai(objects);
    EXPECT_TRUE(objects.empty()) << "the blank page has no vector paths";

    // A 3 x 3 grid of rules from (100, 200) to (300, 400) in page space (y from the top).
    std::string grid = "%%MediaBox 0 0 600 800\n1 w\n";
    for (int k = 0; k < 3; ++k) {
        const int x = 100 + 100 * k, y = 400 + 100 * k;
        grid += std::to_string(x) + " 400 m " + std::to_string(x) + " 600 l S\n";
        grid += "100 " + std::to_string(y) + " m 300 " + std::to_string(y) + " l S\n";
    }
    objects = composed_tables(grid);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].type, kStandardTable);
    EXPECT_NEAR(objects[0].position.x0, 100, 1);
    EXPECT_NEAR(objects[0].position.y0, 200, 1);
    EXPECT_NEAR(objects[0].position.x1, 300, 1);
    EXPECT_NEAR(objects[0].position.y1, 400, 1);
}

TEST(ComposeTableTest, RulesAcrossOfOneWidthCloseUnderEachOtherAreATableToTry)
{
    // Two rules across from 100 to 300, the first 60 from the top (y up in the content); a table
    // ruled only above and below may stand most of a page tall between them, a page's head and
    // foot rules stand farther apart.
    const auto rules = [](int below, int right) {
        return "%%MediaBox 0 0 600 800\n0.4 w\n100 740 m 300 740 l S\n100 " + std::to_string(740 - below) + " m " +
               std::to_string(right) + " " + std::to_string(740 - below) + " l S\n";
    };
    struct Case {
        std::string name;
        std::string content;
        float bottom;  // of the table tried, 0 for none
    };
    const std::vector<Case> cases = {
        {"a short table", rules(150, 300), 210},
        {"a table most of a page tall", rules(320, 300), 380},
        {"head and foot rules", rules(680, 300), 0},
        {"rules of two widths", rules(150, 400), 0},
    };
    for (const Case& c : cases) {
        const std::vector<Object> objects = composed_tables(c.content);
        if (c.bottom == 0) {
            EXPECT_TRUE(objects.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(objects.size(), 1u) << c.name;
        EXPECT_EQ(objects[0].type, kUnstandardTable) << c.name;
        EXPECT_NEAR(objects[0].position.y0, 60, 1) << c.name;
        EXPECT_NEAR(objects[0].position.y1, c.bottom, 1) << c.name;
    }
}

}  // namespace
