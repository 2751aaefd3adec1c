// Classification, line segments, merging, crossings, grouping, recomposition and decomposition
// of hand-made path objects.

#include "PathFixtures.h"

#include "conversion/paths/pdf_path.h"

#include <gtest/gtest.h>

#include <cmath>

using nimbra::base::Color;
using nimbra::base::PathGroup;
using nimbra::base::PDFPath;
using nimbra::base::Rect;

namespace orlo::test {
namespace {

using namespace nimbra::base;

// Each case is a command list and the kind it must get. Sizes sit on both sides of the limits: 50
// x 2 is a segment while 50 x 50 is a rectangle, and a 2 x 2 square is a dot while 3.25 x 3.25 is
// not.
TEST(PathClassificationTest, KindsFromTheCommands)
{
    PathObject vertical_then_away = polyline({10, 10, 10, 50, 30, 50});
    PathObject diagonal = polyline({0, 0, 10, 10});
    PathObject heptagon = polyline({0, 0, 10, 0, 20, 5, 20, 15, 10, 20, 0, 15, -5, 5}, true);
    // These three stop at the fourth corner, with neither a closing line nor a close, so the last
    // side is only implied.
    PathObject box4 = polyline({0, 0, 50, 0, 50, 50, 0, 50});
    PathObject thin4 = polyline({0, 0, 50, 0, 50, 2, 0, 2});
    PathObject slanted4 = polyline({0, 0, 50, 10, 60, 60, 0, 50});
    PathObject curve;
    curve.commands = {{kMoveTo, {0, 0}}, {kCurveTo, {1, 1, 2, 2, 3, 3}}};
    struct Case {
        const char* what;
        PathObject path;
        int kind;
    } cases[] = {
        {"50 x 50 rectangle", rectangle(0, 0, 50, 50), kRectangle},
        {"50 x 2 bar", rectangle(0, 0, 50, 2), kSegment},
        {"2 x 2 dot", rectangle(0, 0, 2, 2), kDot},
        {"3.25 square", rectangle(0, 0, 3.25f, 3.25f), kRectangle},
        {"box of four commands", box4, kRectangle},
        {"thin box of four commands", thin4, kSegment},
        {"slanted box", slanted4, kOtherPath},
        {"vertical then away: the last command is not looked at", vertical_then_away, kSegment},
        {"a diagonal piece", diagonal, kSegment},
        {"seven sides", heptagon, kOtherPath},
        {"a curve", curve, kOtherPath},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.path.kind = kOtherPath;
        PDFPath::differentiate_path_object(c.path);
        EXPECT_EQ(c.path.kind, c.kind);
    }
}

// Each path goes through the five line queries together, because their answers must agree: a path
// that is no line gives no end points, a width and length of -1, opaque black and no direction.
TEST(LineSegmentTest, EndPointsWidthLengthColourAndDirection)
{
    PathObject single = polyline({5, 5});
    single.kind = kSegment;
    // With no commands at all, the end points can only come from the bounds. With equal sides of
    // 10 the line is taken as horizontal, at width 10.
    PathObject dotted_square;
    dotted_square.kind = kDottedSegment;
    dotted_square.rect = {0, 0, 10, 10};
    dotted_square.stroke_color = {1, 2, 3, 255};
    // Not stroked, so the width is the short side of the bounds, 0.8, and the colour is the
    // fill's.
    PathObject thin_bar = polyline({0, 0, 100, 0, 100, 0.8f, 0, 0.8f}, true);
    thin_bar.kind = kSegment;
    thin_bar.rect = {0, 0, 100, 0.8f};
    thin_bar.fill_color = {9, 8, 7, 255};
    // These two pieces straddle the tolerance for a level line: a rise of 0.0005 over 50 is still
    // horizontal, 0.002 is slanted.
    PathObject nearly_flat = piece(0, 0, 50, 0.0005f);
    PathObject slanted = piece(0, 0, 50, 0.002f);
    // Two equal points still give two ends and a width, but length 0 and no direction.
    PathObject same = piece(3, 3, 3, 3);
    PathObject rule = piece(10, 20, 10, 80, 1.5f);
    rule.stroke_color = {0, 128, 0, 255};
    PathObject box = rectangle(0, 0, 20, 20);
    box.kind = kRectangle;

    struct Case {
        const char* what;
        PathObject path;
        size_t ends;
        float width;
        float length;
        Color color;
        int direction;
    } cases[] = {
        {"one command", single, 0, -1, -1, {0, 0, 0, 255}, kSegmentNone},
        {"square dotted line", dotted_square, 2, 10, 10, {1, 2, 3, 255}, kSegmentHorizontal},
        {"thin filled bar", thin_bar, 2, 0.8f, 100, {9, 8, 7, 255}, kSegmentHorizontal},
        {"0.0005 off level", nearly_flat, 2, 1, 50, {0, 0, 0, 255}, kSegmentHorizontal},
        {"0.002 off level", slanted, 2, 1, 50, {0, 0, 0, 255}, kSegmentSlanted},
        {"two equal points", same, 2, 1, 0, {0, 0, 0, 255}, kSegmentNone},
        {"a vertical rule", rule, 2, 1.5f, 60, {0, 128, 0, 255}, kSegmentVertical},
        {"no line", box, 0, -1, -1, {0, 0, 0, 255}, kSegmentNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> ends = PDFPath::get_endpoints_for_line_segment(c.path);
        EXPECT_EQ(ends.size(), c.ends);
        EXPECT_NEAR(PDFPath::get_line_width_for_line_segment(c.path), c.width, 1e-4);
        EXPECT_NEAR(PDFPath::get_line_length_for_line_segment(c.path), c.length, 1e-3);
        EXPECT_EQ(PDFPath::get_line_color_for_line_segment(c.path), c.color);
        EXPECT_EQ(PDFPath::get_line_segment_type(c.path), c.direction);
    }
    // Through the middle of the dotted square and of the thin bar.
    std::vector<Point> ends = PDFPath::get_endpoints_for_line_segment(dotted_square);
    EXPECT_FLOAT_EQ(ends[0].y, 5);
    ends = PDFPath::get_endpoints_for_line_segment(thin_bar);
    EXPECT_FLOAT_EQ(ends[0].y, 0.4f);
    EXPECT_FLOAT_EQ(ends[1].x, 100);
    // 1 * 4 - 2 * 3 = -2, so swapping the arguments would flip the sign.
    EXPECT_FLOAT_EQ(cross({1, 2}, {3, 4}), -2);
}

TEST(LineSegmentTest, SelectionSortingAndMerging)
{
    // In the row at y = 10 lie 0-40, 40.99-60 and 61-80; the piece at 10.0001 is a row of its own.
    // The diagonal and the rectangle are neither horizontal nor vertical, so the counts below are
    // four and one.
    std::vector<PathObject> paths = {piece(0, 10, 40, 10), piece(20, 0, 20, 30), piece(40.99f, 10, 60, 10),
                                     piece(61, 10, 80, 10), piece(0, 10.0001f, 5, 10.0001f), piece(0, 0, 9, 9),
                                     rectangle(0, 0, 50, 50)};
    EXPECT_EQ(PDFPath::get_horizontal_line_segments(paths).size(), 4u);
    EXPECT_EQ(PDFPath::get_vertical_line_segments(paths).size(), 1u);
    // Gap 0.99 merges under 1, gap 1 does not; another row never merges.
    std::vector<PathObject> merged = PDFPath::merge_line_segments(paths, 1);
    // Three horizontals, 0-60, 61-80 and the row at 10.0001, come before the one vertical; the
    // diagonal and the rectangle drop out.
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_FLOAT_EQ(merged[0].rect.x1, 60);  // 0-40 and 40.99-60
    // Merging puts the second piece's move and line after the first's, so the gap stays in the
    // commands while the end points span it.
    EXPECT_EQ(merged[0].commands.size(), 4u);
    std::vector<Point> ends = PDFPath::get_endpoints_for_line_segment(merged[0]);
    EXPECT_FLOAT_EQ(ends[1].x, 60);
    EXPECT_FLOAT_EQ(merged[1].rect.x0, 61);
    EXPECT_FLOAT_EQ(merged[2].rect.y0, 10.0001f - 0.5f);
    EXPECT_EQ(PDFPath::get_line_segment_type(merged[3]), kSegmentVertical);

    // The running end is that of the piece just merged, also when it lies inside the last one.
    std::vector<PathObject> inner = {piece(0, 5, 100, 5), piece(10, 5, 20, 5), piece(20.5f, 5, 30, 5),
                                     piece(50, 5, 60, 5)};
    // The running end goes from 100 back to 20, then on to 30, so 50 is 20 away and starts a
    // second line although 0-100 covers it.
    merged = PDFPath::merge_line_segments(inner, 1);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_FLOAT_EQ(merged[1].rect.x0, 50);
    merged = PDFPath::merge_line_segments({piece(0, 5, 100, 5), piece(10, 5, 20, 5), piece(21.5f, 5, 30, 5)}, 1);
    EXPECT_EQ(merged.size(), 2u);

    std::vector<PathObject> sorted = {rectangle(5, 3, 1, 1), rectangle(1, 3, 1, 1), rectangle(9, 1, 1, 1)};
    // Rows first, then left to right: y = 1 leads, and the tie at y = 3 is settled by x. The
    // vertical sort below goes by x first.
    PDFPath::sort_path_objects_for_h_default(sorted);
    EXPECT_FLOAT_EQ(sorted[0].rect.x0, 9);
    EXPECT_FLOAT_EQ(sorted[1].rect.x0, 1);
    PDFPath::sort_path_objects_for_v_default(sorted);
    EXPECT_FLOAT_EQ(sorted[0].rect.x0, 1);
    EXPECT_FLOAT_EQ(sorted[2].rect.x0, 9);
}

// The rule runs along y = 100 from x = 0 to 200, and lines may fall short of each other by less
// than 3: ending at 97.1 leaves 2.9 and meets, ending at 97 leaves 3 and does not.
TEST(LineSegmentTest, Crossings)
{
    PathObject horizontal = piece(0, 100, 200, 100);
    PathObject dotted = horizontal;
    dotted.kind = kDottedSegment;
    struct Case {
        const char* what;
        PathObject a;
        PathObject b;
        bool meet;
    } cases[] = {
        {"crossing", piece(50, 0, 50, 200), horizontal, true},
        {"ending 2.9 above", piece(50, 0, 50, 97.1f), horizontal, true},
        {"ending 3 above", piece(50, 0, 50, 97), horizontal, false},
        {"horizontal first", horizontal, piece(50, 0, 50, 97.1f), true},
        {"past the end", horizontal, piece(203.5f, 0, 203.5f, 200), false},
        {"two horizontals", horizontal, piece(0, 150, 200, 150), false},
        {"two dotted lines", dotted, [&] { PathObject v = piece(50, 0, 50, 200); v.kind = kDottedSegment; return v; }(),
         false},
        {"a dotted line and a rule", dotted, piece(50, 0, 50, 200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point p = PDFPath::get_intersection_point(c.a, c.b, 3);
        // A miss comes back as a point with a negative coordinate, which works as a signal because
        // the lines here lie at zero or above.
        EXPECT_EQ(p.x >= 0 && p.y >= 0, c.meet);
        if (c.meet) {
            EXPECT_FLOAT_EQ(p.y, 100);
        }
    }
}

TEST(PathGroupTest, OverlapsWithinTwoUnitsJoin)
{
    auto box = [](float x, float y, float w, float h) { return rectangle(x, y, w, h); };
    // The gap is 11.9 - 10 = 1.9 here and 12 - 10 = 2 below; only the gap under 2 joins.
    std::vector<PathGroup> near = PDFPath::merge_path_groups({box(0, 0, 10, 10), box(11.9f, 0, 10, 10)}, 1e6f);
    EXPECT_EQ(near.size(), 1u);
    std::vector<PathGroup> apart = PDFPath::merge_path_groups({box(0, 0, 10, 10), box(12, 0, 10, 10)}, 1e6f);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_FLOAT_EQ(apart[1].rect.x0, 12);

    // A background drawn first starts no joins; drawn last, it joins what it touches.
    std::vector<PathObject> page = {box(0, 0, 600, 800), box(10, 10, 5, 5), box(100, 100, 5, 5)};
    // The second argument equals the background's own area, 480000. The first box covers the other
    // two, yet three groups remain.
    std::vector<PathGroup> first = PDFPath::merge_path_groups(page, 600 * 800);
    EXPECT_EQ(first.size(), 3u);
    std::vector<PathObject> last = {page[1], page[2], page[0]};
    // The small boxes lie 85 apart in x and y and end up in one group only through the big one.
    std::vector<PathGroup> joined = PDFPath::merge_path_groups(last, 600 * 800);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].paths.size(), 3u);
    EXPECT_FLOAT_EQ(joined[0].rect.x1, 600);
    EXPECT_TRUE(PDFPath::merge_path_groups({}, 100).empty());
}

// Each piece is 1 long, so a step of 2 leaves a gap of 1 between neighbours, and ten dots from 0
// end at 19.
std::vector<PathObject> dots(float x0, float y, int count, float step, Color color = {0, 0, 0, 255})
{
    std::vector<PathObject> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(piece(x0 + step * (float)i, y, x0 + step * (float)i + 1, y));
        out.back().stroke_color = color;
    }
    return out;
}

TEST(RecomposeTest, ShortPiecesRegroupedByRowAndColumn)
{
    // A run with a gap of 10 in it, then a colour change: three dotted lines.
    std::vector<PathObject> run = dots(0, 50, 10, 2);
    // The first run ends at x = 19, so this one starts 11 further on. It ends at 49, and the red
    // dots follow at 50 with the usual gap of 1: only their colour splits them off.
    std::vector<PathObject> after_gap = dots(30, 50, 10, 2);
    std::vector<PathObject> red = dots(50, 50, 5, 2, {255, 0, 0, 255});
    run.insert(run.end(), after_gap.begin(), after_gap.end());
    run.insert(run.end(), red.begin(), red.end());
    std::vector<PathObject> composed = PDFPath::compose_dotted_line_segments(run);
    ASSERT_EQ(composed.size(), 3u);
    EXPECT_EQ(composed[0].commands.size(), 20u);
    EXPECT_EQ(composed[2].stroke_color, (Color{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(composed[2].rect.x0, 50);
    for (const PathObject& d : composed) {
        EXPECT_EQ(d.kind, kDottedSegment);
        EXPECT_TRUE(d.clip_paths.empty());
    }

    // Vertical pieces by the floor of their left edge: 100.2 and 100.9 together, 101.1 apart.
    auto column = [](float x, int count) {
        // piece() widens an upright by half its stroke, so x = 100.7 has its left edge at 100.2.
        std::vector<PathObject> out;
        for (int i = 0; i < count; ++i)
            out.push_back(piece(x, 10 + 2.0f * (float)i, x, 11 + 2.0f * (float)i));
        return out;
    };
    // Strokes 1 wide: left edges 100.2 (two pieces) and 100.9 share key 100, 101.1 (two) is 101.
    std::vector<PathObject> paths = column(100.7f, 2);
    for (const auto& list : {column(101.4f, 1), column(101.6f, 2)})
        paths.insert(paths.end(), list.begin(), list.end());
    paths.push_back(rectangle(0, 0, 50, 50));
    // Set by hand because rectangle() does not classify its path, unlike piece().
    paths.back().kind = kRectangle;
    paths.push_back(piece(0, 300, 100, 300));
    paths.push_back(piece(5, 5, 7, 7));      // a short diagonal: dropped
    paths.push_back(piece(5, 400, 6, 400));  // alone in its row: dropped
    PDFPath::recompose_paths_for_secondary_path(paths);
    // The rectangle and the 100 long rule, three pieces under key 100 and two under key 101 make
    // seven.
    ASSERT_EQ(paths.size(), 7u);
    EXPECT_TRUE(paths[0].kind == kRectangle || paths[1].kind == kRectangle);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_FLOAT_EQ(std::floor(paths[i].rect.x0), 100) << i;
    // Tops within a column may tie, as the pieces at x = 100.7 and 101.4 both begin at y = 10.
    EXPECT_LE(paths[2].rect.y0, paths[3].rect.y0);
    EXPECT_LE(paths[3].rect.y0, paths[4].rect.y0);
    EXPECT_FLOAT_EQ(std::floor(paths[5].rect.x0), 101);
    EXPECT_FLOAT_EQ(std::floor(paths[6].rect.x0), 101);

    // Twenty pieces in a row become one dotted line; nineteen stay apart.
    std::vector<PathObject> twenty = dots(0, 10, 20, 2), nineteen = dots(0, 10, 19, 2);
    PDFPath::recompose_paths_for_secondary_path(twenty);
    PDFPath::recompose_paths_for_secondary_path(nineteen);
    EXPECT_EQ(twenty.size(), 1u);
    EXPECT_EQ(nineteen.size(), 19u);
}

TEST(DecomposeTest, SubpathsAndRectangleSides)
{
    PathObject frame = rectangle(0, 0, 100, 50);
    frame.kind = kRectangle;
    frame.stroke_enabled = true;
    frame.stroke_width = 2;
    frame.stroke_color = {0, 0, 255, 255};
    // The flag asks for paths to be split into lines; with false, as at the end of this test, a
    // path that is no line is left out instead.
    std::vector<PathObject> sides = PDFPath::get_line_segments({frame}, true);
    ASSERT_EQ(sides.size(), 4u);
    for (const PathObject& side : sides) {
        EXPECT_EQ(side.kind, kSegment);
        // Sides keep the stroke colour but not the width of 2, so their bounds are flat.
        EXPECT_FLOAT_EQ(side.stroke_width, 0);
        EXPECT_EQ(side.stroke_color, (Color{0, 0, 255, 255}));
        EXPECT_EQ(side.commands.size(), 2u);
    }
    // Zero thickness for a stroked rectangle's sides.
    EXPECT_FLOAT_EQ(sides[0].rect.y1 - sides[0].rect.y0, 0);

    PathObject filled = frame;
    // The fill alone changes the outcome: the same frame is now handed back whole.
    filled.fill_enabled = true;
    std::vector<PathObject> kept = PDFPath::get_line_segments({filled}, true);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].kind, kRectangle);

    PathObject two = rectangle(0, 0, 40, 40);
    PathObject second = rectangle(100, 0, 40, 40);
    // The second move starts a new subpath, and each of the two squares gives four sides.
    two.commands.insert(two.commands.end(), second.commands.begin(), second.commands.end());
    EXPECT_EQ(PDFPath::get_line_segments({two}, true).size(), 8u);

    PathObject strokes = polyline({0, 0, 50, 0});
    PathObject more = polyline({0, 10, 50, 10});
    strokes.commands.insert(strokes.commands.end(), more.commands.begin(), more.commands.end());
    std::vector<PathObject> pieces = PDFPath::get_line_segments({strokes}, true);
    ASSERT_EQ(pieces.size(), 2u);
    // Splitting closes a subpath when the next move is met; the last one has no move after it and
    // keeps its own ending.
    EXPECT_EQ(pieces[0].commands.back().kind, kClosePath);
    EXPECT_EQ(pieces[1].commands.back().kind, kLineTo);
    // Unstroked: 0.5 above and below; stroked 2 wide: 1 each side.
    EXPECT_FLOAT_EQ(pieces[1].rect.y1 - pieces[1].rect.y0, 1);
    strokes.stroke_enabled = true;
    strokes.stroke_width = 2;
    EXPECT_FLOAT_EQ(PDFPath::get_line_segments({strokes}, true)[1].rect.y1 - 10, 1);

    EXPECT_TRUE(PDFPath::get_line_segments({rectangle(0, 0, 5, 5)}, false).empty());
    EXPECT_EQ(PDFPath::get_line_segments({piece(0, 0, 5, 0), rectangle(0, 0, 5, 5)}, false).size(), 1u);
    EXPECT_TRUE(PDFPath::decompose_simple_rectangle_to_lines(filled).empty());
}

TEST(DecomposeTest, RegroupingForTables)
{
    auto group = [](std::vector<PathObject> paths) {
        PathGroup g;
        g.paths = std::move(paths);
        g.rect = {0, 0, 200, 200};
        return g;
    };
    std::vector<PathObject> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(rectangle(50.0f * (float)i, 0, 40, 40));
        boxes.back().kind = kRectangle;
    }
    EXPECT_FALSE(PDFPath::need_reorganize_for_table(group({})));
    EXPECT_TRUE(PDFPath::need_reorganize_for_table(group({boxes[0], boxes[1], boxes[2]})));
    EXPECT_TRUE(PDFPath::need_reorganize_for_table(group(boxes)));
    std::vector<PathObject> with_line = boxes;
    with_line.push_back(piece(0, 100, 100, 100));
    // One plain line among the boxes is enough to turn regrouping off; so is having no paths at
    // all.
    EXPECT_FALSE(PDFPath::need_reorganize_for_table(group(with_line)));

    // Four unstroked boxes 10 apart become four groups of four sides each.
    std::vector<PathGroup> regrouped = PDFPath::reorganize_line_segment_group_for_table(group(boxes));
    ASSERT_EQ(regrouped.size(), 4u);
    for (const PathGroup& g : regrouped)
        EXPECT_EQ(g.paths.size(), 4u);
}

TEST(ClipTest, OnlyTheFirstClipCounts)
{
    PathObject square = rectangle(0, 0, 100, 100);
    square.fill_enabled = true;
    ClipPath left;
    left.commands = rectangle(0, 0, 50, 100).commands;
    ClipPath top;
    top.commands = rectangle(0, 0, 100, 10).commands;
    // The left clip alone leaves 50 x 100 = 5000, the top one alone 100 x 10 = 1000. If both
    // counted, only 50 x 10 = 500 would remain.
    square.clip_paths = {left, top};
    PathObject clipped = PDFPath::get_clipped_path_object(square);
    EXPECT_NEAR(enclosedArea(clipped), 5000, 0.1);
    EXPECT_FLOAT_EQ(clipped.rect.x1, 50);
    EXPECT_FLOAT_EQ(clipped.rect.y1, 100);
    EXPECT_EQ(clipped.kind, kRectangle);
    // A clip that misses the outline leaves nothing.
    square.clip_paths = {ClipPath{rectangle(200, 200, 10, 10).commands, 2}};
    // The clip starts at 200 and the square ends at 100. The result is an empty command list, not
    // the unclipped square.
    EXPECT_TRUE(PDFPath::get_clipped_path_object(square).commands.empty());
}

}  // namespace
}  // namespace orlo::test
