// The PDF engine's processing step on pages built in the test: page objects distributed into the
// columns of the page's sections, the running position carried through bands of one and of
// several columns, objects left over, and text boxes measured as one flow or object by object.
// The running position is read back as each paragraph's space before.

#include <gtest/gtest.h>

#include "conversion/reconstruction/pdf_engine.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "parse/ParseShapes.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using parse_shapes::glyph_span;
using parse_shapes::line_of;

// Builds pages from bare rectangles and checks which column the engine puts an object in and how
// much room it records above it. The helpers make paragraphs, figures and bands; a test passes the
// objects and the page to process, which moves the objects into the columns, so results are read
// back from the page and not from the vector. Many expected values are written as an object's top
// minus an earlier bottom, which shows what the running position held at that point. Changing a
// rectangle therefore means changing the sums that quote its edges.
PageObject paragraph(const Rect& r, ObjectType type = kParagraph)
{
    PageObject object(type, r, 1, -1);
    TextObject* text = paragraph_of(object);
    text->position = r;
    // The 0.01 keeps a line whose bottom meets the box bottom from being lost to float rounding. A
    // box from 100 to 298 gets lines at 100, 112 and so on to 280; the last one ends at 290, so
    // the box reaches 8 below its text. A box less than 10 high gets no line.
    for (float y = r.y0; y + 10 <= r.y1 + 0.01f; y += 12) {
        text->lines.push_back(line_of({glyph_span(std::string("word"), r.x0, y, (r.x1 - r.x0) / 4, 10)}));
    }
    return object;
}

// The placement decides whether the picture moves the running position: the tests use 3 for one
// that does and 0 for one that does not.
PageObject figure(const Rect& r, int placement)
{
    PageObject object(kFigure, r, 1, -1);
    object.get_image()->placement = placement;
    object.get_image()->position = r;
    return object;
}

// The column count is taken from the rectangles so that the two cannot disagree. A band with
// first_pass set is passed over when process gets false as its last argument.
Section band(std::vector<Rect> columns, bool first_pass = true)
{
    Section s;
    s.column_count = static_cast<int>(columns.size());
    s.first_pass = first_pass;
    for (const Rect& r : columns) {
        s.columns.emplace_back();
        s.columns.back().rect = r;
    }
    return s;
}

// The fold pushes the sections from left to right, so the order of the arguments is the order of
// the bands. Without arguments the page has no section at all, which the early return and the text
// box tests need.
template <typename... Sections>
Page page_of(Sections... sections)
{
    Page page;
    (page.sections.push_back(std::move(sections)), ...);
    page.width = 600;
    page.height = 800;
    page.content_rect = {50, 10, 550, 790};
    return page;
}

// The space before of the text held by the `index`-th object of a column.
float space_before(const Page& page, size_t section, size_t column, size_t index)
{
    const auto& objects = page.sections.at(section).columns.at(column).objects;
    const TextObject* text = paragraph_of(objects.at(index));
    // An object that holds no text gives -1, which no test expects as a space. A missing section,
    // column or object throws from at() and fails the test instead of reading out of range.
    return text != nullptr ? text->space_before : -1;
}

struct EngineProcess : ::testing::Test {
    // The test framework builds a new fixture for each test, so no engine state passes from one
    // test to the next.
    PDFEngine engine{nimbra::utils::ConvertSettings{}};
};

TEST_F(EngineProcess, APageWithNothingReturnsBeforeTheHeaderStep)
{
    Page page = page_of();
    page.headers.emplace_back(kParagraph, Rect{50, 20, 100, 30}, 1, 0);  // empty: the header step drops it
    std::vector<PageObject> none;
    EXPECT_EQ(engine.process(&none, &page, true), 0);
    // The return value is 0 here as on a full run, so it is the surviving header that proves the
    // early return.
    EXPECT_EQ(page.headers.size(), 1u);
}

// The first band leaves the position at 50, and both columns start from there: the right one does
// not go on from the left one's 250. After the band the larger end counts, so the last paragraph
// gets 320 - 250 = 70; carrying the right column's 130 would give 190.
TEST_F(EngineProcess, BandsOfSeveralColumnsStartTogetherAndEndAtTheLongerColumn)
{
    Page page = page_of(band({{50, 10, 550, 100}}), band({{50, 100, 290, 300}, {310, 100, 550, 300}}),
                         band({{50, 300, 550, 500}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 40, 500, 50}));
    objects.push_back(paragraph({60, 120, 280, 130}));   // left column, ends at 250
    objects.push_back(paragraph({60, 240, 280, 250}));
    objects.push_back(paragraph({320, 120, 540, 130}));  // right column, ends at 130
    objects.push_back(paragraph({60, 320, 500, 330}));
    ASSERT_EQ(engine.process(&objects, &page, true), 0);
    EXPECT_TRUE(objects.empty());
    EXPECT_FLOAT_EQ(space_before(page, 1, 0, 0), 120 - 50);
    EXPECT_FLOAT_EQ(space_before(page, 1, 1, 0), 120 - 50);
    EXPECT_FLOAT_EQ(space_before(page, 2, 0, 0), 320 - 250);
}

// The paragraph covers 90 points of each column, 200 to 290 and 310 to 400, and its centre at 300
// lies in the gap between them. Neither column has the better claim, and the object must still not
// be placed twice.
TEST_F(EngineProcess, AnObjectOverTwoColumnsGoesToTheFirstOnly)
{
    Page page = page_of(band({{50, 10, 290, 300}, {310, 10, 550, 300}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({200, 50, 400, 60}));
    engine.process(&objects, &page, true);
    EXPECT_EQ(page.sections[0].columns[0].objects.size(), 1u);
    EXPECT_TRUE(page.sections[0].columns[1].objects.empty());
}

// The lower paragraph is handed over first. Without sorting, the second object in the column would
// be the one at 100, measured from a bottom of 210.
TEST_F(EngineProcess, ColumnObjectsAreMeasuredTopToBottom)
{
    Page page = page_of(band({{50, 10, 550, 300}}), band({{50, 300, 550, 500}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 200, 500, 210}));
    objects.push_back(paragraph({60, 100, 500, 110}));
    engine.process(&objects, &page, true);
    const auto& column = page.sections[0].columns[0].objects;
    ASSERT_EQ(column.size(), 2u);
    EXPECT_FLOAT_EQ(column[0].position.y0, 100);
    EXPECT_FLOAT_EQ(space_before(page, 0, 0, 1), 200 - 110);
}

TEST_F(EngineProcess, ATextAfterOneInsideAParagraphIsMeasuredFromTheParagraphsBottom)
{
    // A paragraph run on round a framed line of code, which its box takes in, then the next
    // paragraph: the room above that one is from the first paragraph's bottom, not the code's.
    Page page = page_of(band({{50, 10, 550, 500}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 100, 500, 298}));
    objects.push_back(paragraph({80, 150, 300, 160}));
    objects.push_back(paragraph({60, 320, 500, 330}));
    engine.process(&objects, &page, true);
    ASSERT_EQ(page.sections[0].columns[0].objects.size(), 3u);
    // The inner text starts at 150, above the running position of 298, so the difference of -148
    // becomes 0 and not a negative space.
    EXPECT_FLOAT_EQ(space_before(page, 0, 0, 1), 0);
    // The inner text's bottom of 160 must not pull the position back up; if it did, the space here
    // would be 160 instead of 22.
    EXPECT_FLOAT_EQ(space_before(page, 0, 0, 2), 320 - 298);
}

// The picture spans 60 to 200 across, which lies over the left column of the next band only. That
// column starts from the picture's bottom at 250 and gets 70, while the right one starts from the
// last text at 30 and gets 290. One shared position for the whole band would make one of the two
// wrong.
TEST_F(EngineProcess, APlacedPictureLastInItsColumnHoldsTheColumnUnderIt)
{
    Page page = page_of(band({{50, 10, 550, 300}}), band({{50, 300, 290, 500}, {310, 300, 550, 500}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 20, 500, 30}));
    objects.push_back(figure({60, 100, 200, 250}, 3));
    objects.push_back(paragraph({60, 320, 280, 330}));   // under the picture
    objects.push_back(paragraph({320, 320, 540, 330}));  // beside it
    engine.process(&objects, &page, true);
    const auto& first = page.sections[0].columns[0].objects;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[1].get_image()->space_before, 100 - 30);
    EXPECT_FLOAT_EQ(space_before(page, 1, 0, 0), 320 - 250);
    EXPECT_FLOAT_EQ(space_before(page, 1, 1, 0), 320 - 30);
}

// All four objects stay in the column, so the last paragraph has index 3. Neither the turned
// text's bottom at 110 nor the picture's at 300 counts, which leaves 30 as the position and 370 as
// the space.
TEST_F(EngineProcess, RotatedTextAndUnplacedPicturesLeaveThePositionAlone)
{
    Page page = page_of(band({{50, 10, 550, 700}}), band({{50, 700, 550, 790}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 20, 500, 30}));
    PageObject turned = paragraph({60, 100, 500, 110});
    turned.get_text()->rotation = 0.5f;
    objects.push_back(std::move(turned));
    objects.push_back(figure({60, 200, 200, 300}, 0));
    objects.push_back(paragraph({60, 400, 500, 410}));
    engine.process(&objects, &page, true);
    EXPECT_FLOAT_EQ(space_before(page, 0, 0, 3), 400 - 30);
}

TEST_F(EngineProcess, ATurnedPageSkipsTheBandsOfTheFirstRebuild)
{
    Page page = page_of(band({{50, 10, 550, 300}}, true), band({{50, 300, 550, 600}}, false));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 20, 500, 30}));
    objects.push_back(paragraph({60, 320, 500, 330}));
    // With false, only the second band takes objects in the normal way. The paragraph at 20 fits
    // the first band, yet it gets there by the route for leftovers.
    engine.process(&objects, &page, false);
    ASSERT_EQ(page.sections[1].columns[0].objects.size(), 1u);
    EXPECT_FLOAT_EQ(page.sections[1].columns[0].objects[0].position.y0, 320);
    // What the skipped band would have taken is left over and joins the page's first column.
    ASSERT_EQ(page.sections[0].columns[0].objects.size(), 1u);
    EXPECT_FLOAT_EQ(page.sections[0].columns[0].objects[0].position.y0, 20);
}

// The paragraph at 400 lies below the column's bottom of 300 and is left over. Its space is 400 -
// 10 = 390, less the 110 by which its own bottom passes the column, so 280. The other paragraph's
// bottom at 110 plays no part in that sum.
TEST_F(EngineProcess, ObjectsInNoColumnJoinTheFirstColumnMeasuredFromTheContentTop)
{
    Page page = page_of(band({{50, 10, 550, 300}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 400, 500, 410}));
    objects.push_back(paragraph({60, 100, 500, 110}));
    engine.process(&objects, &page, true);
    const auto& column = page.sections[0].columns[0].objects;
    ASSERT_EQ(column.size(), 2u);
    EXPECT_FLOAT_EQ(column[0].position.y0, 100);
    // Measured from the content top; the part below the column's bottom does not count.
    EXPECT_FLOAT_EQ(space_before(page, 0, 0, 1), 400 - 10 - (410 - 300));
}

TEST_F(EngineProcess, TitlesAndPicturesWithoutTextAreWalkedSafely)
{
    Page page = page_of(band({{50, 10, 550, 700}}));
    std::vector<PageObject> objects;
    objects.push_back(paragraph({60, 20, 500, 30}, kTitle));
    objects.emplace_back(kFigure, Rect{60, 50, 200, 90}, 1, -1);
    // Having no lines does not take an object out of the walk: its box still moves the position to
    // 120, and the next paragraph is measured from there.
    objects.emplace_back(kParagraph, Rect{60, 100, 200, 120}, 1, -1);  // a paragraph without lines
    objects.push_back(paragraph({60, 200, 500, 210}));
    engine.process(&objects, &page, true);
    ASSERT_EQ(page.sections[0].columns[0].objects.size(), 4u);
    EXPECT_FLOAT_EQ(space_before(page, 0, 0, 3), 200 - 120);
}

// The stacked pair has no height in common, so the box becomes one flow: its objects are sorted,
// the first is measured from the box top and the second from the first one's bottom. The other
// pair shares the heights 312 to 320, so it cannot be read as one column and its objects are
// measured singly.
TEST_F(EngineProcess, TextBoxesAreOneFlowUnlessTwoObjectsShareALine)
{
    Page page = page_of();
    FatObject stacked;
    stacked.rect = {50, 100, 300, 200};
    stacked.objects.push_back(paragraph({60, 150, 290, 160}));
    stacked.objects.push_back(paragraph({60, 110, 290, 120}));
    FatObject side_by_side;
    side_by_side.rect = {50, 300, 550, 400};
    side_by_side.objects.push_back(paragraph({60, 310, 200, 320}));
    side_by_side.objects.push_back(paragraph({300, 312, 500, 322}));
    page.fat_objects.push_back(std::move(stacked));
    page.fat_objects.push_back(std::move(side_by_side));
    std::vector<PageObject> none;
    engine.process(&none, &page, true);

    const FatObject& flow = page.fat_objects[0];
    EXPECT_TRUE(flow.single_column);
    EXPECT_FLOAT_EQ(flow.objects[0].position.y0, 110);  // put in reading order
    EXPECT_FLOAT_EQ(flow.objects[0].get_text()->space_before, 110 - 100);
    EXPECT_FLOAT_EQ(flow.objects[1].get_text()->space_before, 150 - 120);
    const FatObject& apart = page.fat_objects[1];
    EXPECT_FALSE(apart.single_column);
    EXPECT_FLOAT_EQ(apart.objects[1].get_text()->space_before, 0);  // measured in its own box
}

}  // namespace
