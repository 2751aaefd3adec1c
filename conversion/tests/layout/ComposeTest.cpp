// Layout objects made without page analysis: paragraphs from the white space between lines and
// ruled tables from the page's vector paths.

#include <gtest/gtest.h>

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

TEST(ComposeParagraphTest, AnInvalidLineDoesNotWidenItsBlock)
{
    TextLine bad = line("z", {100, 105, 90, 108});  // right of its left: invalid
    const auto out = blocks({line("a", {60, 100, 80, 110}), bad});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(same_rect(out[0], {60, 100, 80, 110}));
}

TEST(ComposeTableTest, RuledTablesComeFromThePagesLines)
{
    std::vector<Object> objects;
    PDFLayout::compose_table_without_ai(objects);
    EXPECT_TRUE(objects.empty()) << "the blank page has no vector paths";

    // A 3 x 3 grid of rules from (100, 200) to (300, 400) in page space (y from the top).
    orlo::test::FixtureFolder folder;
    std::string grid = "%%MediaBox 0 0 600 800\n1 w\n";
    for (int k = 0; k < 3; ++k) {
        const int x = 100 + 100 * k, y = 400 + 100 * k;
        grid += std::to_string(x) + " 400 m " + std::to_string(x) + " 600 l S\n";
        grid += "100 " + std::to_string(y) + " m 300 " + std::to_string(y) + " l S\n";
    }
    const auto pdf = folder.makePdfFromPages("grid.pdf", {grid});
    PDFManager::close_page(PDFManager::get_page());
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    PDFLayout::compose_table_without_ai(objects);
    PDFManager::close_page(PDFManager::get_page());
    load_blank_page();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].type, kStandardTable);
    EXPECT_NEAR(objects[0].position.x0, 100, 1);
    EXPECT_NEAR(objects[0].position.y0, 200, 1);
    EXPECT_NEAR(objects[0].position.x1, 300, 1);
    EXPECT_NEAR(objects[0].position.y1, 400, 1);
}

}  // namespace
