/*
 * Checks the quarter turn between upright and turned page coordinates, first on single rectangles,
 * margins and points, then on a page with its objects. The forward turn maps (x, y) to (y, W - x),
 * where W is the width before the turn, and the backward turn undoes it. The page test runs h2v
 * forward and then backward on the same variables, so the second half depends on the state the
 * first half leaves.
 */
#include <gtest/gtest.h>

#include "conversion/utils/nim_algorithm.h"

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

namespace {

// The tolerance of 1e-3 absorbs float rounding from the subtractions; the label tells apart
// failures that would otherwise point at this helper.
void expect_rect(const Rect& r, const Rect& expected, const char* what)
{
    EXPECT_NEAR(r.x0, expected.x0, 1e-3) << what;
    EXPECT_NEAR(r.y0, expected.y0, 1e-3) << what;
    EXPECT_NEAR(r.x1, expected.x1, 1e-3) << what;
    EXPECT_NEAR(r.y1, expected.y1, 1e-3) << what;
}

TEST(QuarterTurnTest, BasicMaps)
{
    Rect r{100, 50, 200, 80};
    nimbra::utils::trans_rect(r, 600, true);
    // With W = 600 the new y range is 600 - 200 = 400 to 600 - 100 = 500. The ends swap, which
    // keeps y0 below y1.
    expect_rect(r, Rect{50, 400, 80, 500}, "forward");
    nimbra::utils::trans_rect(r, 600, false);
    expect_rect(r, Rect{100, 50, 200, 80}, "back");

    Rect margins{10, 20, 30, 40};
    nimbra::utils::trans_margin(margins, true);
    // Margins need no page size: forward shifts the four values one place round, and backward
    // shifts them the other way.
    expect_rect(margins, Rect{20, 30, 40, 10}, "margins forward");
    Rect back{10, 20, 30, 40};
    nimbra::utils::trans_margin(back, false);
    expect_rect(back, Rect{40, 10, 20, 30}, "margins backward");

    Point p{10, 20};
    nimbra::utils::trans_point(p, 600, true);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 590);
}

TEST(QuarterTurnTest, RoundTripRestoresThePage)
{
    Page page;
    page.width = 600;
    page.height = 800;
    page.content_rect = Rect{10, 20, 590, 780};
    page.margins[0] = 10, page.margins[1] = 20, page.margins[2] = 30, page.margins[3] = 40;
    Section section;
    section.rect = Rect{0, 0, 600, 400};
    Column column;
    column.rect = Rect{0, 0, 300, 400};
    column.objects.emplace_back(kParagraph, Rect{5, 6, 7, 8}, 1, 0);
    section.columns.push_back(std::move(column));
    page.sections.push_back(std::move(section));

    std::vector<Object> boxes{Object(kStandardTable, Rect{100, 50, 200, 80}, 1, 0)};
    std::vector<PageObject> objects;
    objects.emplace_back(kParagraph, Rect{100, 50, 200, 80}, 1, 0);
    // The text content holds its own position beside the object's, so both have to be turned.
    objects.back().get_text()->position = Rect{100, 50, 200, 80};
    TextLine line;
    line.rect = Rect{100, 50, 200, 80};
    TextSpan span;
    span.rect = line.rect;
    Char c;
    c.box = Rect{100, 50, 110, 80};
    c.origin = Point{100, 80};
    span.chars.push_back(c);
    line.spans.push_back(span);
    objects.back().get_text()->lines.push_back(line);
    objects.emplace_back(kStandardTable, Rect{100, 50, 200, 80}, 1, 1);
    objects.emplace_back(kFormula, Rect{100, 50, 200, 80}, 1, 2);
    // This is a copy of the line, separate from the one inside the paragraph, and is turned on its
    // own.
    std::vector<TextLine> lines{line};

    NIMAlgorithm::h2v(boxes, objects, page, lines, true);
    EXPECT_EQ(page.width, 800);
    EXPECT_EQ(page.height, 600);
    expect_rect(boxes[0].position, Rect{50, 400, 80, 500}, "box");
    expect_rect(objects[0].position, Rect{50, 400, 80, 500}, "paragraph");
    expect_rect(objects[0].get_text()->lines[0].spans[0].chars[0].box, Rect{50, 490, 80, 500}, "char");
    // A table in the object list keeps its rectangle, while the table box in the first argument
    // turns.
    expect_rect(objects[1].position, Rect{100, 50, 200, 80}, "table stays");
    expect_rect(objects[2].position, Rect{50, 400, 80, 500}, "formula turns");
    EXPECT_EQ(page.margins[0], 20);

    NIMAlgorithm::h2v(boxes, objects, page, lines, false);
    EXPECT_EQ(page.width, 600);
    EXPECT_EQ(page.height, 800);
    expect_rect(boxes[0].position, Rect{100, 50, 200, 80}, "box back");
    expect_rect(objects[0].get_text()->position, Rect{100, 50, 200, 80}, "content back");
    expect_rect(lines[0].spans[0].chars[0].box, Rect{100, 50, 110, 80}, "line char back");
    EXPECT_EQ(lines[0].spans[0].chars[0].origin.y, 80);
    expect_rect(page.content_rect, Rect{10, 20, 590, 780}, "content rect back");
    expect_rect(page.sections[0].columns[0].objects[0].position, Rect{5, 6, 7, 8}, "column object back");
    EXPECT_EQ(page.margins[3], 40);
}

}  // namespace
