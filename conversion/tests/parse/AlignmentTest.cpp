// The alignment classifier on blocks whose lines are built here, in a 400-point column from
// x = 100 to x = 500: statistics, one- and two-line blocks, the justify and centre tests and the
// final side decision, through the entry point and step by step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/utils/nim_align_utils.h"

namespace {

using namespace nimbra::utils;
using nimbra::base::AlignmentType;
using nimbra::base::kAlignCenter;
using nimbra::base::kAlignJustify;
using nimbra::base::kAlignLeft;
using nimbra::base::kAlignNone;
using nimbra::base::kAlignRight;
using nimbra::base::Rect;
using nimbra::base::TextLine;
using nimbra::base::TextObject;
using nimbra::base::TextSpan;

// The width of 400 keeps ratios easy to follow: 4 points are 0.01 of the column, and its centre is
// x = 300. Tests that need another width declare their own column and pass it along.
const Rect kColumn{100, 0, 500, 1000};
// Default settings with static lifetime, because the cluster contexts below store its address. A
// const object without an initializer compiles only while the type sets up its own defaults.
const AlignSettings kSettings;

// Absolute x positions, not offsets from the column. Nothing orders the two values, and the indent
// test relies on that to build a reversed line.
struct Edges {
    float x0;
    float x1;
};

// The text is the same whatever the width, so the width of a span comes from its edges alone and
// not from a character count.
TextSpan span(float x0, float x1, float y)
{
    TextSpan s;
    s.rect = {x0, y, x1, y + 10};
    s.text = "word";
    return s;
}

// One line per pair of edges, each a single span, 14 points apart; the block covers them all.
TextObject block(const std::vector<Edges>& lines)
{
    TextObject t;
    float y = 0;
    for (const auto& e : lines) {
        TextLine line;
        line.rect = {e.x0, y, e.x1, y + 10};
        line.spans.push_back(span(e.x0, e.x1, y));
        t.lines.push_back(line);
        // Lines are 10 high, so a step of 14 leaves 4 points between neighbours and stores them in
        // order of increasing y.
        y += 14;
    }
    // Measured takes the block width and both indents from this box, so it has to reach the
    // outermost edges: lines {120, 400} and {100, 380} give a box from 100 to 400.
    t.position = nimbra::base::box_union(t.lines, [](const TextLine& l) -> const Rect& { return l.rect; });
    return t;
}

// The count must not be negative: the cast would turn -1 into a huge size. Callers that pass a
// line count minus one therefore need at least one line.
std::vector<Edges> repeat(Edges e, int count)
{
    return std::vector<Edges>(static_cast<size_t>(count), e);
}

// Joins body and odd lines into one block. A bare braced list cannot be an operand, which is why
// the callers spell out std::vector<Edges>{...} around single lines.
std::vector<Edges> operator+(std::vector<Edges> a, const std::vector<Edges>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The context classify builds, with the four measuring steps run.
struct Measured {
    // ctx keeps the address of this object's own text and of the caller's column. A copy would
    // still point into the object it was copied from, and a temporary column would be gone before
    // the test uses ctx.
    explicit Measured(std::vector<Edges> lines, AlignSettings settings = {}, const Rect& column = kColumn)
        : utils(settings), text(block(lines))
    {
        ctx.column = &column;
        ctx.text = &text;
        ctx.line_count = text.lines.size();
        ctx.column_width = column.x1 - column.x0;
        // The lower bound of 1 keeps a block of zero width from giving a zero width to anything
        // that divides by it.
        ctx.block_width = std::max(1.0f, text.position.x1 - text.position.x0);
        ctx.is_narrow = ctx.block_width / ctx.column_width < settings.narrow_block_ratio;
        ctx.has_internal_gap = utils.scan_internal_gaps(text);
        // Clamped at zero, so a line that starts left of the column or ends right of it gives no
        // negative indent.
        text.left_indent = std::max(0.0f, text.position.x0 - column.x0);
        text.right_indent = std::max(0.0f, column.x1 - text.position.x1);
        // The four steps receive nothing but ctx, so whatever one needs from another travels
        // through it. StrictJustifyStopsAtAStraySpread runs them by hand in the same order; keep
        // the two in step.
        utils.prepare_vectors(ctx);
        utils.compute_trim_stats(ctx);
        utils.detect_first_line_indent(ctx);
        utils.compute_space_features(ctx);
    }

    NimAlignUtils utils;
    TextObject text;
    NimAlignUtils::RunContext ctx;
};

TEST(AlignmentStatistics, MedianMadAndGaps)
{
    // An empty input gives no value instead of zero, so the dereferences below are valid only
    // because their lists have elements.
    EXPECT_FALSE(median_local({}).has_value());
    EXPECT_FLOAT_EQ(*median_local({5, 1, 3}), 3);
    // The input need not be sorted. With an even count the two middle values are averaged: 1, 2,
    // 3, 4 gives (2 + 3) / 2 = 2.5.
    EXPECT_FLOAT_EQ(*median_local({4, 1, 3, 2}), 2.5f);
    // The distances from 2.5 are 1.5, 0.5, 0.5 and 7.5; their median is (0.5 + 1.5) / 2 = 1, so
    // the outlying 10 has little pull.
    EXPECT_FLOAT_EQ(mad_local({1, 2, 3, 10}, 2.5f), 1.0f);
    EXPECT_FLOAT_EQ(mad_local({}, 3), 0);
    EXPECT_FLOAT_EQ(clamp01_local(-0.5f), 0);
    EXPECT_FLOAT_EQ(clamp01_local(1.5f), 1);

    // Stored right to left: the average still finds the 10-point gap, the internal-gap scan
    // (stored order) does not.
    TextObject t = block({{100, 250}});
    t.lines[0].spans = {span(200, 250, 0), span(100, 190, 0)};
    EXPECT_FLOAT_EQ(average_gap_local(t.lines[0]), 10);
    const NimAlignUtils utils(AlignSettings{});
    EXPECT_FALSE(utils.scan_internal_gaps(t));
    // Before the swap the step from the first stored span to the second is 100 - 250 = -150; after
    // it the step is 200 - 190 = 10.
    std::swap(t.lines[0].spans[0], t.lines[0].spans[1]);
    EXPECT_TRUE(utils.scan_internal_gaps(t));
    // Unlike median_local, this helper answers an empty list with zero.
    EXPECT_FLOAT_EQ(median_gap_local({}), 0);
}

TEST(AlignmentStatistics, UniformLinesAreStableEverywhere)
{
    // Five identical lines as wide as the column have no spread at either edge or at the centre,
    // which isolates the zero case of the statistics.
    const Measured run(repeat({100, 500}, 5));
    EXPECT_TRUE(run.ctx.left_stable);
    EXPECT_TRUE(run.ctx.right_stable);
    EXPECT_TRUE(run.ctx.center_stable);
    EXPECT_FLOAT_EQ(run.ctx.range_left, 0);
    EXPECT_FLOAT_EQ(run.ctx.range_right, 0);
    EXPECT_FLOAT_EQ(run.ctx.range_center, 0);
    EXPECT_FALSE(run.ctx.wide_body_gaps);  // no line has a word gap
    EXPECT_TRUE(run.ctx.mostly_full);
}

TEST(AlignmentStatistics, LeftEdgeStabilityByLineCount)
{
    struct Case {
        int lines;
        float offset;  // one line's left edge stands this far right of the others
        bool stable;
    };
    // Since the other lines all start at 100, the median stays 100 and the untrimmed MAD is 0 in
    // each row. For 115, 100, 100, 100 the distances are 15, 0, 0, 0. The outcome therefore turns
    // on the range and on how the line count changes trimming and the rule applied.
    const Case cases[] = {
        {10, 30, true},     // trimmed away
        {6, 15, true},      // nothing trimmed; the MAD alone passes
        {6, 19.5f, true},   // below the range cap of 20
        {6, 20.5f, false},  // the cap wins over the MAD
        {4, 15, false},     // few lines: MAD and range must both pass
        {4, 2, true},
    };
    for (const auto& c : cases) {
        // The odd line comes first and keeps its right edge at 500, so only the left statistics
        // and the centre react to the offset.
        const Measured run(std::vector<Edges>{{100 + c.offset, 500}} + repeat({100, 500}, c.lines - 1));
        EXPECT_EQ(run.ctx.left_stable, c.stable) << c.lines << " lines, offset " << c.offset;
    }
}

TEST(AlignmentStatistics, FirstLineIndent)
{
    struct Case {
        int lines;
        float indent;
        bool indented;
    };
    // As shares of the column the indents are 0.05, 0.05, 0.13 and 0.005: the first two count, 52
    // points is too far in and 2 points too little. The upper limit is probed with two lines and
    // the lower one with three.
    const Case cases[] = {{2, 20, true}, {3, 20, true}, {2, 52, false}, {3, 2, false}};
    for (const auto& c : cases) {
        const Measured run(std::vector<Edges>{{100 + c.indent, 500}} + repeat({100, 500}, c.lines - 1));
        EXPECT_EQ(run.ctx.has_first_line_indent, c.indented) << c.lines << " lines, indent " << c.indent;
    }
    // Three lines: the left statistics are taken as if the first line started with the others.
    const Measured three(std::vector<Edges>{{120, 500}} + repeat({100, 500}, 2));
    EXPECT_FLOAT_EQ(three.ctx.median_left, 100);
    EXPECT_FLOAT_EQ(three.ctx.range_left, 0);
    // The raw vector keeps the real edge; only the derived statistics leave the indent out.
    // Counting 120 among them would make the plain range 20 instead of 0.
    EXPECT_FLOAT_EQ(three.ctx.lefts[0], 120);
}

TEST(AlignmentClassify, BlocksThroughTheEntryPoint)
{
    struct Case {
        std::string name;
        std::vector<Edges> lines;
        AlignmentType expected;
    };
    // Some rows differ in one respect only. The two indented pairs share their left edges of 120
    // and 100, but one ends within 20 points of the column edge and the other at least 100 short
    // of it. In the pair ending together the left edges differ by 40 and the right ones by 1; in
    // the centred pair the centres are 300 and 303.
    const std::vector<Case> cases = {
        {"justified, short last line", repeat({100, 500}, 6) + std::vector<Edges>{{100, 300}}, kAlignJustify},
        {"ragged right", {{100, 420}, {100, 400}, {100, 430}, {100, 410}, {100, 425}, {100, 415}, {100, 250}},
         kAlignLeft},
        {"centred, short tail", {{150, 450}, {170, 430}, {140, 460}, {160, 440}, {200, 400}}, kAlignCenter},
        {"centred last line under a full body", repeat({100, 500}, 5) + std::vector<Edges>{{200, 400}},
         kAlignCenter},
        {"flush right", {{200, 500}, {150, 500}, {250, 500}, {180, 500}, {300, 500}}, kAlignRight},
        {"two lines, indented, filling", {{120, 500}, {100, 480}}, kAlignJustify},
        {"two lines, indented, short", {{120, 400}, {100, 380}}, kAlignLeft},
        {"two lines ending together", {{200, 500}, {240, 499}}, kAlignRight},
        {"two centred lines", {{150, 450}, {163, 443}}, kAlignCenter},
        {"one line, default settings", {{150, 450}}, kAlignLeft},
    };
    for (const auto& c : cases) {
        // The classifier writes indents into the block it is given, so each case builds a fresh
        // one.
        TextObject t = block(c.lines);
        EXPECT_EQ(parse_alignment_optimized(kColumn, &t, AlignSettings{}), c.expected) << c.name;
    }
}

TEST(AlignmentClassify, IndentsAndEmptyBlocks)
{
    // The indents are the distances to the column: 150 - 100 = 50 on the left and 500 - 430 = 70
    // on the right. They are written even though a single line gets the plain left result here.
    TextObject one = block({{150, 430}});
    EXPECT_EQ(parse_alignment_optimized(kColumn, &one, AlignSettings{}), kAlignLeft);
    EXPECT_FLOAT_EQ(one.left_indent, 50);
    EXPECT_FLOAT_EQ(one.right_indent, 70);

    EXPECT_EQ(parse_alignment_optimized(kColumn, nullptr, AlignSettings{}), kAlignNone);
    TextObject empty;
    // A marker value: finding 7 again afterwards shows that a block without lines is turned away
    // before its indents are written.
    empty.left_indent = 7;
    EXPECT_EQ(parse_alignment_optimized(kColumn, &empty, AlignSettings{}), kAlignNone);
    EXPECT_FLOAT_EQ(empty.left_indent, 7);
}

TEST(AlignmentSingleLine, DecidedByMargins)
{
    AlignSettings settings;
    // Without this switch a lone centred line is reported as left, as the last row of
    // BlocksThroughTheEntryPoint shows.
    settings.single_line_enabled = true;
    struct Case {
        std::string name;
        Edges line;
        AlignmentType expected;
    };
    // Width changes how equal the margins must be. {178, 418} and {238, 358} both have a right
    // margin 4 points larger than the left one, 82 against 78 and 142 against 138. The first line
    // is 0.6 of the column wide and counts as centred; the second is 0.3 wide and goes to the side
    // with the smaller margin.
    const Case cases[] = {
        {"both margins touch", {102, 498}, kAlignJustify},
        {"0.9 wide, equal margins", {120, 480}, kAlignCenter},
        {"0.6 wide, margins 78 and 82", {178, 418}, kAlignCenter},
        {"narrow, right margin larger", {238, 358}, kAlignLeft},
        {"narrow, right margin smaller", {242, 362}, kAlignRight},
        {"at the left edge", {100, 300}, kAlignLeft},
        {"at the right edge", {300, 500}, kAlignRight},
        {"wide, far off centre", {100, 440}, kAlignLeft},
    };
    for (const auto& c : cases) {
        TextObject t = block({c.line});
        EXPECT_EQ(parse_alignment_optimized(kColumn, &t, settings), c.expected) << c.name;
    }
}

TEST(AlignmentDoubleLine, TouchesTheEdgeWithinTolerance)
{
    // 3 points off in a 400-point column is within 0.01 of the width.
    Measured run({{100, 300}, {103, 300}});
    AlignmentType out = kAlignNone;
    ASSERT_TRUE(run.utils.try_double_line(run.ctx, out));
    EXPECT_EQ(out, kAlignLeft);

    // Three lines make the step decline, even though they fill the column and have equal edges.
    Measured three(repeat({100, 500}, 3));
    EXPECT_FALSE(three.utils.try_double_line(three.ctx, out));
}

TEST(AlignmentJustifyTests, StrictJustifyStopsAtAStraySpread)
{
    // A 200-point column; nine lines from 130 and one from 100: trimming keeps the left edge
    // stable, the untrimmed spread of 0.15 of the column stops the strict test.
    const Rect column{100, 0, 300, 1000};
    // Runs the whole classifier in the narrow column, as a counterpart to the single step called
    // by hand below.
    auto run_in = [&](std::vector<Edges> lines) {
        TextObject t = block(lines);
        return parse_alignment_optimized(column, &t, AlignSettings{});
    };
    TextObject stray = block(repeat({130, 300}, 9) + std::vector<Edges>{{100, 300}});
    const NimAlignUtils utils{AlignSettings{}};
    // Filled by hand instead of through Measured, so the narrow and internal-gap flags keep their
    // defaults and no indents are written to the block.
    NimAlignUtils::RunContext ctx;
    ctx.column = &column;
    ctx.text = &stray;
    ctx.line_count = stray.lines.size();
    ctx.column_width = 200;
    // The stray line widens the block box to 100..300, which is why the block is as wide as the
    // column although nine lines are only 170 wide.
    ctx.block_width = 200;
    utils.prepare_vectors(ctx);
    utils.compute_trim_stats(ctx);
    utils.detect_first_line_indent(ctx);
    utils.compute_space_features(ctx);
    // Checked first, so that the refusal below cannot be put down to an unstable left edge.
    EXPECT_TRUE(ctx.left_stable);
    AlignmentType out = kAlignNone;
    EXPECT_FALSE(utils.try_strict_justify(ctx, out));
    // Without the stray line the same body is justified, although all its lines start 30 points
    // inside the column.
    EXPECT_EQ(run_in(repeat({130, 300}, 10)), kAlignJustify);
}

TEST(AlignmentJustifyTests, TailAgainstTheBody)
{
    struct Case {
        std::string name;
        std::vector<Edges> lines;
        bool decides;
        AlignmentType expected;
    };
    // The body matters as much as the tail. A last line that ends early gives justify under a full
    // body, but left under a body 320 wide, 0.8 of the column. The centred tail has margins of 50
    // on both sides, while {150, 300} is 50 in on the left and 200 short on the right, which fits
    // no side. In the listing the left edges do not move at all and the right ones spread by 14.
    const std::vector<Case> cases = {
        {"last line ends 40 short", repeat({100, 500}, 5) + std::vector<Edges>{{100, 460}}, true, kAlignJustify},
        {"narrow body, last line ends short", repeat({100, 420}, 5) + std::vector<Edges>{{100, 300}}, true,
         kAlignLeft},
        {"last line starts 40 in", repeat({100, 500}, 5) + std::vector<Edges>{{140, 500}}, true, kAlignRight},
        {"last line centred and inset", repeat({100, 500}, 5) + std::vector<Edges>{{150, 450}}, true, kAlignCenter},
        {"indented first line, one body line", {{120, 500}, {100, 500}, {100, 300}}, true, kAlignJustify},
        {"last line off both edges", repeat({100, 500}, 5) + std::vector<Edges>{{150, 300}}, false, kAlignNone},
        // A listing's lines, all from one place, two of them longer: the left edge is the steadier.
        {"listing, two lines longer", repeat({100, 410}, 2) + repeat({100, 424}, 2) + repeat({100, 410}, 3), true,
         kAlignLeft},
        {"lines all to one place, two starting farther in", repeat({190, 500}, 2) + repeat({176, 500}, 2) +
                                                               repeat({190, 500}, 3), true, kAlignRight},
        {"a column of numbers of one width", repeat({300, 320}, 5), true, kAlignRight},
    };
    for (const auto& c : cases) {
        Measured run(c.lines);
        AlignmentType out = kAlignNone;
        EXPECT_EQ(run.utils.try_traditional_tail_justify(run.ctx, out), c.decides) << c.name;
        // For the undecided row this also checks that a step which declines leaves out as it found
        // it.
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(AlignmentCentreTests, ShortTrailingLines)
{
    AlignmentType out = kAlignNone;
    // The widest line is 320 points. The two trailing lines are 220 and 180 wide, about 0.69 and
    // 0.56 of it, so both count as short.
    Measured two_short({{150, 450}, {170, 430}, {140, 460}, {160, 440}, {190, 410}, {210, 390}});
    EXPECT_TRUE(two_short.utils.try_tail_narrow_center(two_short.ctx, out));
    EXPECT_EQ(out, kAlignCenter);

    // The trailing line is below 0.85 of the widest line but not below 0.8 of it.
    out = kAlignNone;
    // The trailing line is 431.2 - 168.8 = 262.4 wide, and 262.4 / 320 = 0.82, which falls between
    // the two limits.
    Measured not_short({{150, 450}, {170, 430}, {140, 460}, {160, 440}, {168.8f, 431.2f}});
    EXPECT_FALSE(not_short.utils.try_tail_narrow_center(not_short.ctx, out));
    EXPECT_EQ(out, kAlignNone);

    // A centred body of nearly equal lines and a short centred last line.
    Measured last({{110, 490}, {112, 488}, {108, 492}, {250, 350}});
    EXPECT_TRUE(last.utils.try_short_last_line_center(last.ctx, out));
    EXPECT_EQ(out, kAlignCenter);
    Measured off_centre({{110, 490}, {112, 488}, {108, 492}, {110, 210}});
    out = kAlignNone;
    EXPECT_FALSE(off_centre.utils.try_short_last_line_center(off_centre.ctx, out));
}

TEST(AlignmentCentreTests, SymmetricCentreLeavesJustifiedLookingBlocks)
{
    AlignmentType out = kAlignNone;
    Measured full(repeat({110, 490}, 4));
    EXPECT_FALSE(full.utils.try_symmetric_center(full.ctx, out));
    // Stable and symmetric, but too few full lines to look justified.
    Measured ragged(std::vector<Edges>{{150, 450}} + repeat({166, 434}, 9));
    ASSERT_TRUE(ragged.ctx.left_stable && ragged.ctx.right_stable && ragged.ctx.center_stable);
    EXPECT_TRUE(ragged.utils.try_symmetric_center(ragged.ctx, out));
    EXPECT_EQ(out, kAlignCenter);
}

TEST(AlignmentJustifyTests, WeakJustifyRangeLimit)
{
    Measured run(repeat({100, 500}, 5));
    AlignmentType out = kAlignNone;
    // The spreads and the last ratio are passed in by the test, so the same run serves all three
    // calls. The limit holds for each side by itself and not for the sum: 0.085 on both sides
    // passes, while 0.09 on the left with 0 on the right does not.
    EXPECT_TRUE(run.utils.try_weak_justify(run.ctx, out, 0.085f, 0.085f, 1.0f));
    EXPECT_EQ(out, kAlignJustify);
    out = kAlignNone;
    EXPECT_FALSE(run.utils.try_weak_justify(run.ctx, out, 0.09f, 0.0f, 1.0f));
    // No spread at all, yet lowering the last argument from 1.0 to 0.6 is enough for a refusal.
    EXPECT_FALSE(run.utils.try_weak_justify(run.ctx, out, 0.0f, 0.0f, 0.6f));
    EXPECT_EQ(out, kAlignNone);
}

TEST(AlignmentCentreClusters, RaggedCentredBlockIsCentred)
{
    // All five centres are at 300 while the left edges range from 140 to 200, so only the centre
    // ties the lines together.
    Measured run({{150, 450}, {180, 420}, {140, 460}, {200, 400}, {160, 440}});
    // The context borrows the vectors inside run.ctx, so run has to outlive it. The 400 and the 5
    // repeat the column width and the line count and must change together with the lines above.
    NimAlignUtils::CenterSubsetContext context{&run.ctx.centers, &run.ctx.lefts, &run.ctx.rights, &kColumn, 400, 5,
                                               &kSettings};
    const auto clusters = NimAlignUtils::find_center_clusters_local(context);
    // Windows start at every position; the two-line window is never a cluster.
    ASSERT_EQ(clusters.size(), 3u);
    EXPECT_EQ(clusters[0].begin, 0);
    // The end is exclusive: 0 to 5 takes in all five lines. The later windows start at 1 and 2,
    // and the last holds three of five lines, hence the coverage of 0.6.
    EXPECT_EQ(clusters[0].end, 5);
    EXPECT_NEAR(clusters[0].score, 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(clusters[2].coverage, 0.6f);
    AlignmentType out = kAlignNone;
    EXPECT_TRUE(run.utils.try_center_subset(run.ctx, out));
    EXPECT_EQ(out, kAlignCenter);
}

TEST(AlignmentCentreClusters, WindowsAndSeveralClusters)
{
    // Three equal lines standing 0.025 of the column right of its centre.
    const std::vector<float> centers(3, 310), lefts(3, 170), rights(3, 450);
    const NimAlignUtils::CenterSubsetContext off{&centers, &lefts, &rights, &kColumn, 400, 3, &kSettings};
    const std::vector<int32_t> order{0, 1, 2};
    // The offset from the column centre as a share of its width: (310 - 300) / 400 = 0.025. It is
    // handed over separately, so it has to agree with the centres above.
    const std::vector<float> offsets(3, 0.025f);
    // A score of -1 marks a window that is rejected, here although its lines agree perfectly with
    // one another.
    EXPECT_FLOAT_EQ(NimAlignUtils::evaluate_center_window_local(0, 3, order, offsets, off).score, -1);

    const std::vector<float> mid(10, 300), sides(10, 200), ends(10, 400);
    const NimAlignUtils::CenterSubsetContext ten{&mid, &sides, &ends, &kColumn, 400, 10, &kSettings};
    const std::vector<NimAlignUtils::CenterSubsetCluster> clusters{{0, 6, 0.8f, 0.6f, 0, 0}, {2, 8, 0.7f, 0.6f, 0, 0}};
    EXPECT_TRUE(NimAlignUtils::aggregate_multi_center_clusters_local(clusters, ten, 0.62f, 0.62f));
    EXPECT_FALSE(NimAlignUtils::aggregate_multi_center_clusters_local(clusters, ten, 0.7f, 0.62f));
    // One cluster is refused even with both limits at zero, because this step is about several
    // clusters supporting each other.
    EXPECT_FALSE(NimAlignUtils::aggregate_multi_center_clusters_local({clusters[0]}, ten, 0, 0));

    float left = 0, right = 0;
    NimAlignUtils::compute_side_scores_local({1.5f, 40, 0, 0}, kSettings, left, right);
    EXPECT_FLOAT_EQ(left, 0.5f);
    EXPECT_FLOAT_EQ(right, 1);
}

TEST(AlignmentSideBlocks, SuppressionFlag)
{
    // At 500 points wide, 5 points are 1% of the column, which gives the margin rows below round
    // numbers.
    const Rect column{0, 0, 500, 1000};
    struct Case {
        std::string name;
        std::vector<Edges> lines;
        bool indent_flag;
        bool expected;
    };
    // Ends the chosen lines at 470, 30 points before the others. The indices count from zero and
    // must be below total, since they are used unchecked.
    auto with_short = [](int total, std::vector<size_t> short_lines, Edges body = {0, 500}) {
        std::vector<Edges> lines = repeat(body, total);
        for (size_t i : short_lines) lines[i].x1 = 470;
        return lines;
    };
    std::vector<Edges> inset_first = repeat({0, 500}, 20);
    inset_first[0].x0 = 30;
    // Three short lines are 0.15 of twenty but 0.3 of ten. Bodies starting at 5 and 10 give left
    // margins of 1% and 2% against a right margin of zero. The last two rows use the same lines
    // and differ only in the indent flag.
    const std::vector<Case> cases = {
        {"three short lines in twenty, margins equal", with_short(20, {5, 6, 7}), false, true},
        {"four in a row", with_short(20, {5, 6, 7, 8}), false, false},
        {"three in ten", with_short(10, {2, 5, 8}), false, false},
        {"gain, margins 1% apart", with_short(20, {5, 6, 7}, {5, 500}), false, true},
        {"gain, margins 2% apart", with_short(20, {5, 6, 7}, {10, 500}), false, false},
        {"no gain", inset_first, false, true},
        {"indented first line", inset_first, true, false},
    };
    for (const auto& c : cases) {
        Measured run(c.lines, kSettings, column);
        // Stability is forced and the measured indent flag overwritten, so that the outcome
        // depends on the line pattern, the margins and the flag named in the row.
        run.ctx.left_stable = run.ctx.right_stable = true;
        run.ctx.has_first_line_indent = c.indent_flag;
        // Starts as the opposite of the expected value, so a call that forgets to write the flag
        // is caught.
        bool flag = !c.expected;
        EXPECT_EQ(run.utils.apply_side_block_suppression(run.ctx, flag), c.expected) << c.name;
        EXPECT_EQ(flag, c.expected) << c.name;
    }
}

TEST(AlignmentFinalDecision, SidesAndUndetermined)
{
    struct Case {
        std::string name;
        bool left_stable, right_stable, center_stable, internal_gap;
        float left_margin, right_margin;
        AlignmentType expected;
    };
    // The first margins differ by 4 / 400 = 0.01, inside the tolerance, and the next two pairs by
    // 8 / 400 = 0.02, outside it. From the fourth row on the margins are equal, which leaves
    // stability and the internal gap to decide.
    const Case cases[] = {
        {"margins within 0.012", true, true, true, false, 10, 14, kAlignNone},
        {"left margin smaller", true, true, true, false, 10, 18, kAlignLeft},
        {"right margin smaller", true, true, true, false, 18, 10, kAlignRight},
        {"only the left edge stable", true, false, false, false, 10, 10, kAlignLeft},
        {"only the right edge stable", false, true, false, false, 10, 10, kAlignRight},
        {"only the centre stable", false, false, true, false, 10, 10, kAlignCenter},
        {"nothing stable", false, false, false, false, 10, 10, kAlignNone},
        {"nothing stable, internal gap", false, false, false, true, 10, 10, kAlignLeft},
    };
    const NimAlignUtils utils{AlignSettings{}};
    for (const auto& c : cases) {
        TextObject t = block({{100, 500}});
        NimAlignUtils::RunContext ctx;
        ctx.column = &kColumn;
        ctx.text = &t;
        ctx.column_width = 400;
        ctx.left_stable = c.left_stable;
        ctx.right_stable = c.right_stable;
        ctx.center_stable = c.center_stable;
        ctx.has_internal_gap = c.internal_gap;
        // Turns margins back into edges: 10 and 14 become a left median of 110 and a right one of
        // 486.
        ctx.median_left = kColumn.x0 + c.left_margin;
        ctx.median_right = kColumn.x1 - c.right_margin;
        EXPECT_EQ(utils.final_side_decision(ctx), c.expected) << c.name;
    }

    // A ragged left edge against a tight right one decides by dispersion.
    NimAlignUtils::RunContext ctx;
    TextObject t = block({{100, 500}});
    ctx.column = &kColumn;
    ctx.text = &t;
    ctx.column_width = 400;
    ctx.left_stable = ctx.right_stable = true;
    // The medians 110 and 486 are the margins 10 and 14 of the first row above, which alone decide
    // nothing. The spread given to the left side is what tips the result to the right.
    ctx.range_left = 9;
    ctx.mad_left = 2.8f;
    ctx.median_left = 110;
    ctx.median_right = 486;
    EXPECT_EQ(utils.final_side_decision(ctx), kAlignRight);
}

}  // namespace

namespace {

AlignSettings excel_settings(bool simple)
{
    AlignSettings s;
    // A sixth of the column around its middle is the centre zone, from about 0.417 to 0.583. The
    // zone rows below probe it with 0.40, 0.57 and 0.59.
    s.center_zone_width = 1.0f / 6.0f;
    s.simple_single_line = simple;
    return s;
}

// A single line of `width` points centred at `relative` of the 400-point column.
Edges centred_at(float relative, float width)
{
    const float c = kColumn.x0 + relative * 400;
    return {c - width * 0.5f, c + width * 0.5f};
}

TEST(AlignmentThreeZone, OneLineRules)
{
    AlignSettings odd_band = excel_settings(true);
    // The lower bound is above the upper one. The bounds are not simply exchanged: 0.68 lies
    // between 0.4 and 0.7 and still comes out as right.
    odd_band.single_center_lo = 0.7f;
    odd_band.single_center_hi = 0.4f;
    struct Case {
        std::string name;
        Edges line;
        AlignSettings settings;
        AlignmentType expected;
    };
    // Touching an edge goes before the centre position. {110, 500} has its centre at 0.5125,
    // inside the band, but starts only 0.025 from the left edge and is left. At 13 points, 0.0325,
    // the centre decides. Likewise {140, 495} has its centre at about 0.54, yet the near right
    // edge wins.
    const std::vector<Case> cases = {
        {"simple: 10 points in, wide", {110, 500}, excel_settings(true), kAlignLeft},
        {"simple: 13 points in, centre decides", {113, 487}, excel_settings(true), kAlignCenter},
        {"simple: centre 0.44", centred_at(0.44f, 40), excel_settings(true), kAlignLeft},
        {"simple: centre 0.45", centred_at(0.45f, 40), excel_settings(true), kAlignCenter},
        {"simple: centre 0.65", centred_at(0.65f, 40), excel_settings(true), kAlignCenter},
        {"simple: centre 0.66", centred_at(0.66f, 40), excel_settings(true), kAlignRight},
        {"simple, crossed band: centre 0.6", centred_at(0.6f, 40), odd_band, kAlignCenter},
        {"simple, crossed band: centre 0.3", centred_at(0.3f, 40), odd_band, kAlignLeft},
        {"simple, crossed band: centre 0.68", centred_at(0.68f, 40), odd_band, kAlignRight},
        {"zones: centre 0.40", centred_at(0.40f, 40), excel_settings(false), kAlignLeft},
        {"zones: centre 0.57", centred_at(0.57f, 40), excel_settings(false), kAlignCenter},
        {"zones: centre 0.59, gaps 0.30 and 0.12", {220, 452}, excel_settings(false), kAlignRight},
        {"zones: wide, 2 points from the left edge", {102, 500}, excel_settings(false), kAlignLeft},
        {"zones: wide, touching the right edge only", {140, 495}, excel_settings(false), kAlignRight},
    };
    for (const auto& c : cases) {
        TextObject t = block({c.line});
        t.left_indent = 7;
        EXPECT_EQ(parse_alignment_three_zone(kColumn, &t, c.settings), c.expected) << c.name;
        EXPECT_FLOAT_EQ(t.left_indent, 7) << c.name;  // one-line rules write no indents
    }
    EXPECT_EQ(parse_alignment_three_zone(kColumn, nullptr, kSettings), kAlignNone);
}

TEST(AlignmentThreeZone, SeveralLinesGoToTheClassifier)
{
    const std::vector<std::vector<Edges>> blocks = {
        {{150, 450}, {163, 443}}, {{200, 500}, {240, 499}}, repeat({100, 500}, 4) + std::vector<Edges>{{100, 300}}};
    for (const auto& lines : blocks) {
        // Two separate copies, because each call writes indents into its own block and the
        // comparison below needs both results.
        TextObject a = block(lines), b = block(lines);
        EXPECT_EQ(parse_alignment_three_zone(kColumn, &a, excel_settings(false)),
                  parse_alignment_optimized(kColumn, &b, kSettings));
        EXPECT_FLOAT_EQ(a.right_indent, b.right_indent);
    }
}

TEST(IndentAnalysis, FirstLineAndHangingIndents)
{
    struct Case {
        std::string name;
        std::vector<Edges> lines;
        AlignSettings settings;
        float first_line;
        float hanging;
    };
    // keep_last and skip_last differ in one switch only, so their two rows show the effect of the
    // short last line and nothing else.
    AlignSettings keep_last;
    keep_last.indent_skip_short_last = false;
    keep_last.indent_auto_method = false;
    keep_last.indent_baseline_method = 1;
    AlignSettings skip_last = keep_last;
    skip_last.indent_skip_short_last = true;
    AlignSettings first_value;
    first_value.indent_auto_method = false;
    first_value.indent_baseline_method = 7;
    // With the last line kept the baseline is the mean of 100, 100, 100 and 110, which is 102.5,
    // and the indent 120 - 102.5 = 17.5. Without it the baseline is 100 and the indent 20.
    const std::vector<Edges> short_last = std::vector<Edges>{{120, 500}} + repeat({100, 500}, 3) +
                                          std::vector<Edges>{{110, 300}};
    // The first line is measured against a baseline taken from the lines after it. A positive
    // difference is a first-line indent and a negative one a hanging indent, so at most one of the
    // two is non-zero in these rows. For the unknown method the first sampled value is 105, and
    // 120 - 105 = 15.
    const std::vector<Case> cases = {
        {"one line", {{120, 500}}, kSettings, 0, 0},
        {"20 points in", {{120, 500}, {100, 500}}, kSettings, 20, 0},
        {"3 points in", {{103, 500}, {100, 500}}, kSettings, 0, 0},
        {"10 points out", {{90, 500}, {100, 500}}, kSettings, 0, 10},
        {"short last line left out", short_last, skip_last, 20, 0},
        {"short last line kept", short_last, keep_last, 17.5f, 0},
        {"unknown method: first sampled value", {{120, 500}, {105, 500}, {100, 500}, {100, 500}}, first_value, 15, 0},
        {"reversed line not sampled", {{120, 500}, {50, 40}, {100, 500}}, kSettings, 20, 0},
    };
    for (const auto& c : cases) {
        TextObject t = block(c.lines);
        NimAlignUtils::compute_indents(&t, c.settings);
        EXPECT_FLOAT_EQ(t.first_line_indent, c.first_line) << c.name;
        EXPECT_FLOAT_EQ(t.hanging_indent, c.hanging) << c.name;
    }
    // Nothing is asserted: the call only has to return without touching the null block.
    NimAlignUtils::compute_indents(nullptr, kSettings);
}

TEST(IndentAnalysis, BaselineEstimators)
{
    struct Case {
        std::vector<float> lefts;
        int32_t method;
        float baseline;
    };
    // Each row checks the method chosen for the values and then the baseline that method gives.
    // The mean of 100, 100, 100, 130 would be 107.5, but the chosen method answers 100, so the
    // outlier does not pull it.
    const Case cases[] = {
        {{100, 100, 100, 130}, 3, 100},
        {{100, 100, 100, 100, 130}, 4, 100},
        {{100, 100.5f, 101, 101.5f}, 1, 100.75f},
        {{100, 130}, 1, 115},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NimAlignUtils::select_indent_baseline_method_local(c.lefts, kSettings), c.method);
        AlignSettings s;
        s.indent_baseline_method = c.method;
        EXPECT_FLOAT_EQ(NimAlignUtils::compute_indent_baseline_local(c.lefts, s), c.baseline);
    }
    // Tied bins: the one opened first, in line order.
    AlignSettings fullest;
    fullest.indent_baseline_method = 3;
    // Both bins hold two values. The answer is 110 because it comes first in the list, although
    // 100 is smaller.
    EXPECT_FLOAT_EQ(NimAlignUtils::compute_indent_baseline_local({110, 110, 100, 100}, fullest), 110);
    AlignSettings trimmed;
    trimmed.indent_baseline_method = 2;
    // The plain mean of these ten values is 1100 / 10 = 110; trimming drops the 200 and leaves
    // 100.
    EXPECT_FLOAT_EQ(NimAlignUtils::compute_indent_baseline_local({100, 100, 100, 100, 100, 100, 100, 100, 100, 200},
                                                                 trimmed),
                    100);
}

}  // namespace
