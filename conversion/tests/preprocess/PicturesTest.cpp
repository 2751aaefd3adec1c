// Picture cutting on pixmaps made in the test (pixel rectangles, groups of neighbours, cell
// pictures), the clean-up of a page's picture list, and cell borders from hand-made segments.

#include "../paths/PathFixtures.h"
#include "../table/TableShapes.h"

#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_preprocessor_impl.h"

#include <gtest/gtest.h>

#include <limits>

namespace orlo::test {
namespace {

using nimbra::base::CellBorderInfo;
using nimbra::base::ImageSpan;
using nimbra::base::PathGroup;
using nimbra::reconstruction::ImageLike;
using nimbra::reconstruction::PDFPreprocessor;
using nimbra::reconstruction::PreprocessSettings;
using nimbra::reconstruction::cut_picture;
using nimbra::reconstruction::group_by_nearness;
using nimbra::reconstruction::make_roi_pixmap;
using nimbra::reconstruction::pixel_rect;
using nimbra::reconstruction::render_path;

ImageSpan picture(Rect r, bool drawing = false)
{
    ImageSpan span;
    span.rect = r;
    span.is_drawing = drawing;
    span.pixels = {uint8_t(r.x0)};
    return span;
}

std::vector<Rect> rectsOf(const std::vector<ImageSpan>& images)
{
    std::vector<Rect> out;
    for (const ImageSpan& i : images)
        out.push_back(i.rect);
    return out;
}

// Compares the floats exactly, with no tolerance. The expected rectangles are input rectangles or
// unions of them, so their edges come back unchanged.
bool sameRect(const Rect& a, const Rect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

// Maps a page rectangle to pixels: scale it, move left and top edges down to whole pixels and
// right and bottom edges up, and keep the result within the pixmap.
TEST(PixelRectTest, EdgesGoOutwardAndStayInThePixmap)
{
    const cv::Size page(612, 792);
    // The two rectangle types differ: Rect holds two corners, cv::Rect a corner and a size. In the
    // second case 10.5 goes down to 10 and 110.2 up to 111, so the width is 101. Cut short, 600 to
    // 700 ends at 612 and leaves 12. An edge of 10^10 does not fit an int, so it has to be limited
    // before it is converted. Beyond the pixmap both corners end at 612, 792 and the size is 0.
    struct Case {
        const char* what;
        Rect r;
        float scale;
        cv::Rect expected;
    } cases[] = {
        {"whole units", {10, 20, 110, 70}, 1, {10, 20, 100, 50}},
        {"fractions widen", {10.5f, 20.5f, 110.2f, 70.2f}, 1, {10, 20, 101, 51}},
        {"doubled", {10, 20, 110, 70}, 2, {20, 40, 200, 100}},
        {"past the right and bottom edges: cut short", {600, 780, 700, 900}, 1, {600, 780, 12, 12}},
        {"a file rectangle 10^10 units wide", {-1e10f, 0, 1e10f, 10}, 1, {0, 0, 612, 10}},
        {"beyond the pixmap", {2000, 2000, 2100, 2100}, 1, {612, 792, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel_rect(c.r, c.scale, page), c.expected) << c.what;
}

// The pixmap holds floats from 0 to 1, while pictures hold bytes. The test starts from bytes,
// turns them into floats and expects the crop to give the same bytes again.
TEST(PixelRectTest, CropsComeBackAsRenderedBytes)
{
    cv::Mat bytes(50, 80, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    // The patch in the bottom right corner has its own colour, so a crop taken at a wrong offset
    // would not match.
    bytes(cv::Rect(70, 40, 10, 10)).setTo(cv::Scalar(200, 100, 50, 255));
    cv::Mat values;
    bytes.convertTo(values, CV_32FC4, 1.0 / 255);
    const cv::Mat crop = make_roi_pixmap(values, cv::Rect(70, 40, 10, 10));
    ASSERT_EQ(crop.type(), CV_8UC4);
    // NORM_INF is the largest difference over all channels, so 0 means that no byte changed on the
    // way through floats.
    EXPECT_EQ(cv::norm(crop, bytes(cv::Rect(70, 40, 10, 10)), cv::NORM_INF), 0);
    EXPECT_TRUE(make_roi_pixmap(values, cv::Rect(90, 0, 10, 10)).empty()) << "outside the pixmap";
    EXPECT_TRUE(make_roi_pixmap(cv::Mat(), cv::Rect(0, 0, 10, 10)).empty()) << "no pixmap";

    ImageLike object;
    // Reaches past the pixmap of 80 x 50 pixels: 70 to 95 is cut at 80 and 40 to 60 at 50. That
    // leaves 10 x 10 pixels of 4 channels, the 400 bytes expected below.
    object.rect = Rect{70, 40, 95, 60};
    const ImageSpan span = cut_picture(values, 1, {&object}, false);
    EXPECT_EQ(span.width, 10);
    EXPECT_EQ(span.height, 10);
    EXPECT_EQ(span.channels, 4);
    EXPECT_EQ(span.pixels.size(), 400u);
    EXPECT_TRUE(sameRect(span.rect, object.rect)) << "the page rectangle is kept whole";
    EXPECT_TRUE(cut_picture(cv::Mat(), 1, {&object}, false).pixels.empty());
}

TEST(NearnessTest, NeighboursUnderThreeUnitsApartShareAGroup)
{
    // The gaps are 2 and 2.9, both under 3. The third rectangle is 12.9 away from the first and
    // joins only through the second, so nearness carries along a chain.
    const std::vector<Rect> chain{{0, 0, 10, 10}, {12, 0, 20, 10}, {22.9f, 0, 30, 10}, {200, 200, 210, 210}};
    EXPECT_EQ(group_by_nearness(chain), (std::vector<std::vector<size_t>>{{0, 1, 2}, {3}}));
    const std::vector<Rect> apart{{0, 0, 10, 10}, {13, 0, 20, 10}};
    EXPECT_EQ(group_by_nearness(apart).size(), 2u) << "exactly 3 apart";
    EXPECT_TRUE(group_by_nearness({}).empty());
}

// Drawings inside a table are gathered by the cell they lie in, rules are dropped, and drawings
// outside the tables are grouped by nearness.
TEST(CellPicturesTest, VectorObjectsGoPerCellOrAreDroppedInsideTables)
{
    cv::Mat pixmap(400, 400, CV_32FC4, cv::Scalar(1, 1, 1, 1));
    // The first two numbers of a cell are its rows and the next two its columns, so the two cells
    // here stand side by side in row 1.
    TableObject first = tableOf({100, 100, 300, 200}, {cell(1, 1, 1, 1, {100, 100, 200, 150}),
                                                        cell(1, 1, 2, 2, {200, 100, 300, 150})});
    TableObject second = tableOf({100, 250, 300, 350}, {cell(1, 1, 1, 1, {100, 250, 200, 300})});
    const auto entry = [](Rect r) {
        ImageLike e;
        e.rect = r;
        return e;
    };
    const std::vector<ImageLike> entries{
        entry({110, 110, 120, 120}),      // in cell (1,1) of the first table
        entry({110, 260, 120, 270}),      // in cell (1,1) of the second: same key, same picture
        entry({110, 130, 190, 130.5f}),   // a flat rule in a cell: dropped inside the table
        entry({100, 149.5f, 300, 150.5f}),  // a rule along cell borders: dropped
        entry({10, 10, 20, 20}),  entry({22, 10, 30, 20}),  // outside: one group
    };
    std::vector<ImageSpan> overTables;
    // Returns the pictures of cells and of the page outside, and fills the last argument with
    // those that lie over a table.
    const std::vector<ImageSpan> pictures = render_path(pixmap, 1, entries, {first, second}, overTables);
    EXPECT_TRUE(overTables.empty()) << "without glyphs nothing lies over a table";
    ASSERT_EQ(pictures.size(), 2u);
    // The union of the drawings in the two cells (1,1), running from one table into the other. The
    // flat rule would have stretched it to 190 on the right, so this also shows that the rule was
    // dropped.
    EXPECT_TRUE(sameRect(pictures[0].rect, Rect{110, 110, 120, 270}));
    // The two outside drawings are 2 apart, so they join into one picture from 10 to 30.
    EXPECT_TRUE(sameRect(pictures[1].rect, Rect{10, 10, 30, 20}));
    EXPECT_TRUE(pictures[0].is_drawing && pictures[1].is_drawing);
    EXPECT_TRUE(render_path(cv::Mat(), 1, entries, {first}, overTables).empty()) << "an empty pixmap gives no pictures";
}

// TeX's picture environment draws an arrow as a line and glyphs of a picture font for its head;
// across a row's side it belongs to neither cell and is a picture over the table.
TEST(CellPicturesTest, GlyphDrawingsLieOverTheTable)
{
    cv::Mat pixmap(400, 400, CV_32FC4, cv::Scalar(1, 1, 1, 1));
    // Paints the arrow's line in black, 2 pixels wide from row 130 to 170, so the checks below
    // find both dark and white pixels in the crop.
    pixmap(cv::Rect(149, 130, 2, 40)).setTo(cv::Scalar(0, 0, 0, 1));
    const TableObject table = tableOf({100, 100, 300, 200}, {cell(1, 1, 1, 1, {100, 100, 300, 150}),
                                                             cell(2, 2, 1, 1, {100, 150, 300, 200})});
    const auto entry = [](Rect r, bool glyphs) {
        ImageLike e;
        e.rect = r;
        e.is_glyphs = glyphs;
        return e;
    };
    // Only entries with glyphs, or lines near them, may end up over the table. The row's side
    // crosses the arrow's line as well, yet it must not join the group, or the picture would be as
    // wide as the table.
    const std::vector<ImageLike> entries{
        entry({149.5f, 130, 150.5f, 170}, false),  // the arrow's line, across the row's side
        entry({146, 162, 154, 172}, true),         // its head, inside the lower cell
        entry({100, 149.5f, 300, 150.5f}, false),  // the row's side: a rule, left to the borders
        entry({250, 160, 260, 170}, true),         // a glyph drawing inside the lower cell
        entry({200, 120, 204, 180}, false),        // lines across the side without glyphs go
        entry({110, 110, 120, 120}, false),        // a drawing of lines in the upper cell
    };
    std::vector<ImageSpan> overTables;
    const std::vector<ImageSpan> pictures = render_path(pixmap, 1, entries, {table}, overTables);
    // The arrow and the lone glyph drawing. The second lies wholly inside one cell, so having
    // glyphs is enough to put a drawing over the table.
    ASSERT_EQ(overTables.size(), 2u);
    const ImageSpan& arrow = overTables[0];
    EXPECT_TRUE(sameRect(arrow.rect, Rect{146, 130, 154, 172})) << "the line and its head, not the rule";
    EXPECT_TRUE(sameRect(overTables[1].rect, Rect{250, 160, 260, 170}));
    ASSERT_EQ(arrow.channels, 4);
    EXPECT_TRUE(arrow.is_drawing && arrow.over_table);
    // Wraps the bytes of the picture without copying them, so it is valid only while overTables is
    // unchanged. The cast is needed because cv::Mat takes a pointer to non-const data; the test
    // only reads through it.
    const cv::Mat pixels(arrow.height, arrow.width, CV_8UC4, const_cast<uint8_t*>(arrow.pixels.data()));
    // Indices are row, then column, counted from the picture's corner at 146, 130. Row 20, column
    // 3 is the page pixel 149, 150 on the black line, and column 0 is 146, 150 on white ground.
    EXPECT_EQ(pixels.at<cv::Vec4b>(20, 3)[3], 255) << "the line is opaque";
    EXPECT_EQ(pixels.at<cv::Vec4b>(20, 0)[3], 0) << "white lets the table show";
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(sameRect(pictures[0].rect, Rect{110, 110, 120, 120})) << "a drawing without glyphs stays the cell's";
}

// The list is put into reading order, then near copies and pictures lying inside others are
// removed. The expected rectangles are therefore in reading order, not in the order given.
TEST(OccludedImagesTest, ReadingOrderDuplicatesAndPicturesInsideOthers)
{
    struct Case {
        const char* what;
        std::vector<ImageSpan> images;
        std::vector<Rect> kept;
    } cases[] = {
        {"empty", {}, {}},
        {"one", {picture({10, 10, 50, 50})}, {{10, 10, 50, 50}}},
        {"edges 2.5 apart, same kind: the first in reading order",
         {picture({12.5f, 10, 52.5f, 50}), picture({10, 10, 50, 50})},
         {{10, 10, 50, 50}}},
        {"edges 2.5 apart, different kinds: the later is inside the earlier",
         {picture({12.5f, 10, 52.5f, 50}, true), picture({10, 10, 50, 50})},
         {{10, 10, 50, 50}}},
        {"a small picture inside a large one, drawn later or earlier",
         {picture({100, 100, 120, 120}), picture({50, 50, 350, 250})},
         {{50, 50, 350, 250}}},
        {"2 units beyond the left edge is still inside",
         {picture({50, 50, 350, 250}), picture({48, 100, 100, 150})},
         {{50, 50, 350, 250}}},
        {"4 units beyond is not",
         {picture({50, 50, 350, 250}), picture({46, 100, 100, 150})},
         {{46, 100, 100, 150}, {50, 50, 350, 250}}},
        {"a negative edge is never inside",
         {picture({0, 0, 300, 300}), picture({-2, 10, 20, 20})},
         {{-2, 10, 20, 20}, {0, 0, 300, 300}}},
        {"side by side: left first; one above the other: upper first",
         {picture({200, 10, 250, 60}), picture({10, 20, 60, 70}), picture({10, 100, 60, 150})},
         {{10, 20, 60, 70}, {200, 10, 250, 60}, {10, 100, 60, 150}}},
    };
    // Not const, because the call changes the picture list of the case in place.
    for (Case& c : cases) {
        PDFPreprocessor::remove_occluded_images(c.images);
        const std::vector<Rect> kept = rectsOf(c.images);
        // Stops the test when the counts differ, since the loop below indexes both lists by the
        // same k.
        ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
        for (size_t k = 0; k < kept.size(); ++k)
            EXPECT_TRUE(sameRect(kept[k], c.kept[k])) << c.what << " #" << k;
    }
}

// A group holding the given segments, its box the union of theirs.
PathGroup groupOf(std::vector<PathObject> paths)
{
    PathGroup g;
    g.paths = std::move(paths);
    // Reads the paths from g, because the argument was moved from on the line above.
    g.rect = nimbra::base::box_union(g.paths, [](const PathObject& p) -> const Rect& { return p.rect; });
    return g;
}

PathObject dotted(float x0, float y, float x1, float width)
{
    PathObject p = piece(x0, y, x1, y, width);
    p.kind = nimbra::base::kDottedSegment;
    p.rect = Rect{x0, y - width / 2, x1, y + width / 2};
    p.stroke_color = {0, 0, 255, 255};
    return p;
}

// Each side of a cell takes the nearest straight segment that covers enough of it. The test checks
// both cells of a row against segments that compete, are too short or are slanted.
TEST(CellBordersTest, SidesTakeTheNearestCoveringSegment)
{
    // The identity matrix leaves coordinates as they are, so the segments below are given directly
    // in page units.
    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, PreprocessSettings{});
    std::vector<TableObject> tables{tableOf({100, 100, 300, 140}, {cell(1, 1, 1, 1, {100, 100, 200, 140}),
                                                                   cell(1, 1, 2, 2, {200, 100, 300, 140})})};
    tables[0].height_of_rows = {20};
    const std::vector<PathGroup> groups{groupOf({
        piece(100, 102, 300, 102, 0.75f),  // 2 below the top
        piece(100, 99, 300, 99, 0.75f),    // 1 above it: nearer, wins whatever the order
        piece(200, 100, 200, 140, 0),      // the shared side: width 0 is recorded as 0.5
        piece(100, 100, 100, 102, 1),      // 5% of the left side: ignored
        dotted(100, 140, 300, 1.5f),       // a dotted bottom
        piece(90, 90, 95, 130, 1),         // slanted: never a border
    })};
    preprocessor.match_table_cell_style(&tables, groups);
    ASSERT_EQ(tables[0].cell_borders.size(), 2u);
    // The borders follow the order of the table's cells: the left cell first, then the right one.
    const CellBorderInfo& left = tables[0].cell_borders[0];
    const CellBorderInfo& right = tables[0].cell_borders[1];
    EXPECT_EQ(left.top.style, nimbra::base::kBorderSolid);
    // The line at 99 is 1 away from the top at 100 and beats the one at 102, though that one comes
    // earlier in the group.
    EXPECT_FLOAT_EQ(left.top.distance, 1);
    EXPECT_FLOAT_EQ(left.right.width, 0.5f);
    EXPECT_FLOAT_EQ(left.right.distance, 0);
    // One segment at x 200 serves as the right side of the left cell and as the left side of the
    // right cell.
    EXPECT_FLOAT_EQ(right.left.width, 0.5f);
    // The only upright segment at x 100 covers 2 of the 40 units of this side, too little to
    // count.
    EXPECT_EQ(left.left.style, nimbra::base::kBorderNone);
    EXPECT_EQ(left.bottom.style, nimbra::base::kBorderDotted);
    EXPECT_EQ(left.bottom.color, (nimbra::base::Color{0, 0, 255, 255}));
    EXPECT_FLOAT_EQ(left.bottom.width, 1.5f);
    // The slanted segment is not taken for a diagonal border either.
    EXPECT_EQ(left.diagonal_down.style, nimbra::base::kBorderNone);
    EXPECT_EQ(tables[0].height_of_rows, (std::vector<int32_t>{19})) << "row 1 trimmed by the top border";
}

// A top border takes room from the first row in a Word conversion, while a presentation keeps the
// row height as it is.
TEST(CellBordersTest, RowTrimsFollowTheTopBorderWidth)
{
    struct Case {
        float width;
        // Starting from a height of 20, widths of 0.75, 1 and 1.5 each take 1 unit, and widths of
        // 6 and 10 both take 5, so the trim stops growing with the border.
        int32_t height;
    } cases[] = {{0.75f, 19}, {1, 19}, {1.5f, 19}, {6, 15}, {10, 15}};
    for (const Case& c : cases) {
        for (auto type : {nimbra::base::kConvertWord, nimbra::base::kConvertPpt}) {
            PreprocessSettings settings;
            settings.convert_type = type;
            PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, settings);
            // Two tables with the same cell and border, to show that the trim is done for each
            // table and not just for the first.
            std::vector<TableObject> tables{tableOf({100, 100, 200, 120}, {cell(1, 1, 1, 1, {100, 100, 200, 120})}),
                                            tableOf({100, 300, 200, 320}, {cell(1, 1, 1, 1, {100, 300, 200, 320})})};
            tables[0].height_of_rows = {20};
            tables[1].height_of_rows = {20};
            preprocessor.match_table_cell_style(
                &tables, {groupOf({piece(100, 100, 200, 100, c.width), piece(100, 300, 200, 300, c.width)})});
            const int32_t expected = type == nimbra::base::kConvertPpt ? 20 : c.height;
            EXPECT_EQ(tables[0].height_of_rows[0], expected) << c.width;
            EXPECT_EQ(tables[1].height_of_rows[0], expected) << "second table, " << c.width;
        }
    }

    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, PreprocessSettings{});
    std::vector<TableObject> tables{tableOf({100, 100, 200, 120}, {cell(1, 1, 1, 1, {100, 100, 200, 120})})};
    tables[0].height_of_rows = {20};
    // Three entries for a table of one cell: the list must be rebuilt to one entry even when there
    // are no segments. With no top border found, the row height stays 20.
    tables[0].cell_borders.resize(3);
    preprocessor.match_table_cell_style(&tables, {});
    EXPECT_EQ(tables[0].cell_borders.size(), 1u);
    EXPECT_EQ(tables[0].cell_borders[0].top.style, nimbra::base::kBorderNone);
    EXPECT_EQ(tables[0].height_of_rows[0], 20);
}

}  // namespace
}  // namespace orlo::test
