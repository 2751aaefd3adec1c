/*
 * Decides how a text block is aligned in its column, and how far its first line is indented, from
 * line and span rectangles. The classifier gathers edges, centres and widths into one context,
 * derives trimmed statistics, and then runs a chain of tests in which the first answer wins; what
 * is left is settled by comparing the two edges. The statistics must come before the tests, and
 * the first-line indent before the count of full lines. One-line blocks take separate paths.
 * Indent measuring stands apart: it picks a baseline from the later lines and writes to the text
 * object.
 */
#include "conversion/utils/nim_align_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace nimbra::utils {

using base::AlignmentType;
using base::kAlignCenter;
using base::kAlignJustify;
using base::kAlignLeft;
using base::kAlignNone;
using base::kAlignRight;

namespace {

float range_of(const std::vector<float>& sample)
{
    if (sample.empty()) return 0;
    const auto [lo, hi] = std::minmax_element(sample.begin(), sample.end());
    return *hi - *lo;
}

float median_or_first(const std::vector<float>& sample)
{
    return median_local(sample).value_or(sample.empty() ? 0.0f : sample.front());
}

// Copies the half-open range from `from` up to, but not including, `to`, which must both lie
// within the sample.
std::vector<float> slice(const std::vector<float>& sample, size_t from, size_t to)
{
    return std::vector<float>(sample.begin() + static_cast<std::ptrdiff_t>(from),
                              sample.begin() + static_cast<std::ptrdiff_t>(to));
}

// Untrimmed statistics of the body lines the tail tests compare a block's last lines with.
struct BodyStats {
    float median_left = 0, median_right = 0, median_center = 0;
    bool left_stable = false, right_stable = false, center_stable = false;
    bool symmetric = false;
};

}  // namespace

// Takes the sample by value because nth_element reorders it. An even count gives the mean of the
// two middle values: 4, 1, 3, 2 gives 2.5. An empty sample gives no value, which callers turn into
// a fallback of their own.
std::optional<float> median_local(std::vector<float> sample)
{
    if (sample.empty()) return std::nullopt;
    const size_t n = sample.size();
    const auto mid = sample.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(sample.begin(), mid, sample.end());
    const float upper = *mid;
    if (n % 2 == 1) return upper;
    // After nth_element nothing before `mid` is greater than it, so the largest value there is the
    // lower of the two middle ones.
    const float lower = *std::max_element(sample.begin(), mid);
    return (lower + upper) * 0.5f;
}

// The median distance from `center`. A single stray line hardly moves it: 10, 10, 10, 40 around 10
// has distances 0, 0, 0, 30 and gives 0, where the range would give 30. The stability tests use
// both measures for that reason.
float mad_local(const std::vector<float>& sample, float center)
{
    std::vector<float> deviations;
    deviations.reserve(sample.size());
    for (float v : sample) deviations.push_back(std::fabs(v - center));
    return median_local(std::move(deviations)).value_or(0.0f);
}

float clamp01_local(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// Averages only the real gaps: spans that touch or overlap add neither to the sum nor to the
// count. A line with fewer than two spans gives 0.
float average_gap_local(const base::TextLine& line)
{
    if (line.spans.size() < 2) return 0;
    std::vector<const base::Rect*> rects;
    rects.reserve(line.spans.size());
    for (const auto& span : line.spans) rects.push_back(&span.rect);
    // Pointers are sorted, so the line keeps its own span order.
    std::sort(rects.begin(), rects.end(), [](const base::Rect* a, const base::Rect* b) { return a->x0 < b->x0; });
    float sum = 0;
    int count = 0;
    for (size_t i = 1; i < rects.size(); ++i) {
        const float gap = rects[i]->x0 - rects[i - 1]->x1;
        if (gap > 0) {
            sum += gap;
            ++count;
        }
    }
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

// A line of one span enters as a gap of 0, so a block made mainly of such lines has a median of 0.
float median_gap_local(const std::vector<base::TextLine>& lines)
{
    std::vector<float> gaps;
    gaps.reserve(lines.size());
    for (const auto& line : lines) gaps.push_back(average_gap_local(line));
    return median_local(std::move(gaps)).value_or(0.0f);
}

AlignmentType parse_alignment_optimized(const base::Rect& column, base::TextObject* text,
                                        const AlignSettings& settings)
{
    return NimAlignUtils(settings).classify(column, text);
}

// Cuts the same share off both ends: with a fraction of 0.25, eight values lose two at each end.
// Four or fewer are returned as they came. Beyond that the result is sorted, so its positions no
// longer match line numbers.
std::vector<float> NimAlignUtils::trimmed(std::vector<float> sample) const
{
    if (settings_.trim_fraction <= 0 || sample.size() <= 4) return sample;
    std::sort(sample.begin(), sample.end());
    const size_t count = sample.size();
    const auto k = static_cast<size_t>(settings_.trim_fraction * static_cast<float>(count));
    // The cut would leave nothing, so the sample is kept whole, though now sorted.
    if (2 * k >= count) return sample;
    return slice(sample, k, count - k);
}

// 1 means that the last line is as wide as the widest. A block without width gives 0, so the last
// line then counts as short.
float NimAlignUtils::last_line_ratio(const RunContext& ctx) const
{
    if (ctx.max_width <= 0 || ctx.widths.empty()) return 0;
    return ctx.widths.back() / ctx.max_width;
}

// Looks for one wide hole between neighbouring spans, as in rows of columns. It matters only at
// the end of final_side_decision, where neither an edge nor the centre is steady.
bool NimAlignUtils::scan_internal_gaps(const base::TextObject& text) const
{
    for (const auto& line : text.lines) {
        for (size_t i = 1; i < line.spans.size(); ++i) {
            if (line.spans[i].rect.x0 - line.spans[i - 1].rect.x1 >= settings_.internal_gap_min) return true;
        }
    }
    return false;
}

AlignmentType NimAlignUtils::classify(const base::Rect& column, base::TextObject* text) const
{
    if (text == nullptr || text->lines.empty()) return kAlignNone;

    RunContext ctx;
    ctx.column = &column;
    ctx.text = text;
    ctx.line_count = text->lines.size();
    // At least 1, because nearly every measure below is divided by it.
    ctx.column_width = std::max(1.0f, column.x1 - column.x0);
    ctx.block_width = std::max(1.0f, text->position.x1 - text->position.x0);
    ctx.is_narrow = ctx.block_width / ctx.column_width < settings_.narrow_block_ratio;
    ctx.has_internal_gap = scan_internal_gaps(*text);

    // Written before the first answer can return, so one-line blocks get their indents too.
    // try_double_line reads them back to find the block's edges. A block that sticks out of the
    // column gets 0 on that side.
    text->left_indent = std::max(0.0f, text->position.x0 - column.x0);
    text->right_indent = std::max(0.0f, column.x1 - text->position.x1);

    if (ctx.line_count == 1) return settings_.single_line_enabled ? single_line(ctx) : kAlignLeft;

    // The order counts: the indent step overwrites the left-edge statistics of the step before it,
    // and the count of full lines asks whether an indent was found.
    prepare_vectors(ctx);
    compute_trim_stats(ctx);
    detect_first_line_indent(ctx);
    compute_space_features(ctx);

    AlignmentType result = kAlignNone;
    // A two-line block is always answered here, so the tests further down deal with three lines or
    // more.
    if (try_double_line(ctx, result)) return result;

    // The last line is left out of both numbers, since a paragraph's last line may be short
    // without saying anything about its alignment.
    const float full_share = static_cast<float>(ctx.full_line_count) / static_cast<float>(ctx.line_count - 1);
    const float left_ratio = ctx.range_left / ctx.column_width;
    const float right_ratio = ctx.range_right / ctx.column_width;
    // The chain stops at the first test that returns true, so moving a test changes which of two
    // plausible answers a block gets. The strict justify test stands before the centre tests
    // because a justified block has a steady centre as well.
    if (try_strict_justify(ctx, result) || try_traditional_tail_justify(ctx, result) ||
        try_tail_narrow_center(ctx, result) || try_short_last_line_center(ctx, result) ||
        try_symmetric_center(ctx, result) || try_center_subset(ctx, result)) {
        return result;
    }

    bool weak_justify = false;
    apply_side_block_suppression(ctx, weak_justify);
    if (weak_justify && try_weak_justify(ctx, result, left_ratio, right_ratio, full_share)) return kAlignJustify;
    return final_side_decision(ctx);
}

// Fills four lists in which index i means line i. Later steps read them side by side, so they must
// stay in line order; trimming and sorting are done on copies.
void NimAlignUtils::prepare_vectors(RunContext& ctx) const
{
    for (auto* sample : {&ctx.lefts, &ctx.rights, &ctx.centers, &ctx.widths}) sample->reserve(ctx.line_count);
    for (const auto& line : ctx.text->lines) {
        ctx.lefts.push_back(line.rect.x0);
        ctx.rights.push_back(line.rect.x1);
        ctx.centers.push_back((line.rect.x0 + line.rect.x1) * 0.5f);
        ctx.widths.push_back(line.rect.x1 - line.rect.x0);
    }
}

// Computes median, deviation and range of the edges and centres, and from them whether each is
// steady. The lists in the context keep the raw values, which the spread and outlier tests need.
void NimAlignUtils::compute_trim_stats(RunContext& ctx) const
{
    std::vector<float> lefts = ctx.lefts;
    std::vector<float> rights = ctx.rights;
    // A line that runs out of the column counts as ending at its border, so overhanging
    // punctuation does not make an edge ragged. The centres are taken unclamped.
    if (settings_.clamp_to_column) {
        for (float& v : lefts) v = std::max(v, ctx.column->x0);
        for (float& v : rights) v = std::min(v, ctx.column->x1);
    }
    const std::vector<float> tl = trimmed(std::move(lefts));
    const std::vector<float> tr = trimmed(std::move(rights));
    const std::vector<float> tc = trimmed(ctx.centers);

    ctx.median_left = median_local(tl).value_or(0.0f);
    ctx.median_right = median_local(tr).value_or(0.0f);
    ctx.median_center = median_local(tc).value_or(0.0f);
    ctx.mad_left = mad_local(tl, ctx.median_left);
    ctx.mad_right = mad_local(tr, ctx.median_right);
    ctx.mad_center = mad_local(tc, ctx.median_center);
    ctx.range_left = range_of(tl);
    ctx.range_right = range_of(tr);
    ctx.range_center = range_of(tc);

    const bool left_mad = ctx.mad_left <= settings_.left_mad_tol;
    const bool left_range = ctx.range_left <= settings_.left_range_tol;
    const bool right_mad = ctx.mad_right <= settings_.right_mad_tol;
    const bool right_range = ctx.range_right <= settings_.right_range_tol;
    // In a longer block one good measure is enough, because a few stray lines can spoil the range.
    // In a short block both must agree, since a small deviation proves little there.
    if (ctx.line_count > static_cast<uint64_t>(std::max(0, settings_.stable_or_min_lines))) {
        ctx.left_stable = left_mad || left_range;
        ctx.right_stable = right_mad || right_range;
    } else {
        ctx.left_stable = left_mad && left_range;
        ctx.right_stable = right_mad && right_range;
    }
    // A far too wide range overrules a good deviation: with a tolerance of 3 and a factor of 2, a
    // range of 7 makes the edge unsteady even when the deviation is 0.
    if (settings_.range_cap_factor > 0) {
        if (ctx.range_left > settings_.left_range_tol * settings_.range_cap_factor) ctx.left_stable = false;
        if (ctx.range_right > settings_.right_range_tol * settings_.range_cap_factor) ctx.right_stable = false;
    }
    ctx.center_stable = ctx.mad_center <= settings_.center_mad_tol || ctx.range_center <= settings_.center_range_tol;
}

// Finds a first line that starts to the right of the rest. In a column 400 wide, a first line at
// 70 over others at 50 gives 20 / 400 = 0.05, which must lie between the two limits. A first line
// to the left gives 0.
void NimAlignUtils::detect_first_line_indent(RunContext& ctx) const
{
    if (ctx.lefts.size() < 2) return;
    const float first = ctx.lefts[0];
    const std::vector<float> others = trimmed(slice(ctx.lefts, 1, ctx.lefts.size()));
    const float others_median = ctx.lefts.size() == 2 ? ctx.lefts[1] : median_or_first(others);
    const float ratio = std::max(0.0f, first - others_median) / ctx.column_width;
    if (ratio < settings_.indent_min_ratio || ratio > settings_.indent_max_ratio) return;

    if (ctx.lefts.size() == 2) {
        ctx.has_first_line_indent = true;
        return;
    }
    // The other lines must share a steady left edge, or the distance may be mere raggedness and
    // not an indent.
    if (!(mad_local(others, others_median) <= settings_.left_mad_tol || range_of(others) <= settings_.left_range_tol)) {
        return;
    }
    std::vector<float> lefts = ctx.lefts;
    // The first edge is replaced by the median of the others, so that the indent no longer counts
    // as spread in the left-edge statistics. ctx.lefts keeps the real value.
    lefts[0] = others_median;
    const std::vector<float> tl = trimmed(std::move(lefts));
    ctx.median_left = median_or_first(tl);
    ctx.mad_left = mad_local(tl, ctx.median_left);
    ctx.range_left = range_of(tl);
    ctx.has_first_line_indent = true;
}

// Measures how full the lines are and how wide their word gaps are, the two signs of justified
// text.
void NimAlignUtils::compute_space_features(RunContext& ctx) const
{
    ctx.max_width = ctx.widths.empty() ? 0.0f : *std::max_element(ctx.widths.begin(), ctx.widths.end());

    const auto& lines = ctx.text->lines;
    // Needs at least one line, which holds because classify has dealt with empty and one-line
    // blocks before this.
    const float body_gap = median_gap_local(std::vector<base::TextLine>(lines.begin(), lines.end() - 1));
    const float overall_gap = median_gap_local(lines);
    const float base = overall_gap > 0 ? overall_gap : body_gap;
    // With no gaps at all the divisor is 1 and the ratio 0 / 1 = 0, instead of a division by zero.
    const float divisor = base > 0 ? base : 1.0f;
    ctx.wide_body_gaps = body_gap / divisor >= settings_.body_gap_ratio;

    const float threshold = settings_.full_line_ratio * ctx.max_width;
    ctx.full_line_count = 0;
    for (size_t i = 0; i + 1 < ctx.widths.size(); ++i) {
        // An indented first line is shorter by its indent, so 5 percent less is asked of it. With
        // a widest line of 400 and a ratio of 0.9 a line needs 360, an indented first one 342.
        const float t = (i == 0 && ctx.has_first_line_indent) ? 0.95f * threshold : threshold;
        if (ctx.widths[i] >= t) ++ctx.full_line_count;
    }
    ctx.mostly_full = static_cast<float>(ctx.full_line_count) / static_cast<float>(ctx.line_count - 1) >= 0.6f;
}

// Weighs the block's left and right margins, each at least 0, as shares of the column. In a column
// from 0 to 400, a block from 150 to 250 has equal margins of 150, no offset from the centre and a
// width share of 0.25. Narrow and wide lines then take different paths, because a wide line has
// small margins whatever its alignment.
AlignmentType NimAlignUtils::single_line(const RunContext& ctx) const
{
    if (ctx.text == nullptr) return kAlignNone;
    const float bl = ctx.text->position.x0, br = ctx.text->position.x1;
    const float cl = ctx.column->x0, cr = ctx.column->x1;
    const float w = ctx.column_width;
    const float lm = std::max(0.0f, bl - cl), rm = std::max(0.0f, cr - br);
    const float lmr = lm / w, rmr = rm / w;
    const float a = std::fabs(lm - rm) / w;
    const float co = std::fabs((bl + br) * 0.5f - (cl + cr) * 0.5f) / w;
    const float wr = (br - bl) / w;
    const float sym = settings_.symmetry_tol, off = settings_.center_offset_ratio;

    // Either measure will do: the share of the column suits wide columns, the absolute difference
    // narrow ones.
    const bool balanced = a <= sym || std::fabs(lm - rm) <= settings_.center_diff_tol;
    const bool centred_in_place = balanced && co <= off;
    const bool touches_left = lmr <= settings_.edge_tol_ratio;
    const bool touches_right = rmr <= settings_.edge_tol_ratio;
    const AlignmentType margin_choice = rm < lm ? kAlignRight : kAlignLeft;

    // The answer when centring is ruled out: a touched edge decides, the left one first, and
    // otherwise the side with the smaller margin.
    auto side_path = [&] {
        if (touches_left) return kAlignLeft;
        if (touches_right) return kAlignRight;
        if (a >= settings_.single_asym_ratio) return rm <= lm ? kAlignRight : kAlignLeft;
        return margin_choice;
    };

    if (wr < settings_.single_wide_ratio) {
        if (!centred_in_place) return side_path();
        // A narrow block can look centred by chance, so it must meet half of both tolerances.
        if (!ctx.is_narrow || (a <= 0.5f * sym && co <= 0.5f * off)) return kAlignCenter;
        return side_path();
    }

    // The wide path.
    if (touches_left && touches_right && wr >= settings_.justify_width_ratio) return kAlignJustify;
    if (touches_left && !touches_right) return kAlignLeft;
    if (touches_right && !touches_left) return kAlignRight;
    if (a >= settings_.single_asym_ratio) return rm <= lm ? kAlignRight : kAlignLeft;
    // A wide line is called centred only if it touches neither edge and stays within half of the
    // tolerances, for its margins are small and nearly equal anyway.
    if (a > 0.5f * sym || !centred_in_place || touches_left || touches_right || co > 0.5f * off) return margin_choice;
    if (!ctx.is_narrow || (a <= 0.4f * sym && co <= 0.4f * off)) return kAlignCenter;
    return margin_choice;
}

// Returns false only when the block does not have two lines; with two it always settles on an
// answer. Two lines are too few for the statistics, so the edges are compared directly.
bool NimAlignUtils::try_double_line(const RunContext& ctx, AlignmentType& out) const
{
    if (ctx.line_count != 2) return false;
    const float w = ctx.column_width;
    const float cl = ctx.column->x0, cr = ctx.column->x1;
    const float l0 = ctx.lefts[0], l1 = ctx.lefts[1];
    const float r0 = ctx.rights[0], r1 = ctx.rights[1];
    const float c0 = ctx.centers[0], c1 = ctx.centers[1];
    const float w0 = ctx.widths[0];

    const float b = w0 / w;
    const float d = ctx.has_first_line_indent ? std::max(0.0f, l0 - l1) : 0.0f;
    const float f = (w0 + d) / w;
    // The block's own left edge rather than the column's: with the column at 50 and an indent of
    // 10 it lies at 60. A block that sticks out is measured from the column's border.
    const float edge_left = cl + ctx.text->left_indent;
    const float edge_right = cr - ctx.text->right_indent;
    // Two points or a small share of the column count as touching. A line beyond the edge has a
    // negative offset and touches too.
    auto touches = [&](float offset) { return offset <= 2.0f || offset / w <= settings_.edge_tol_ratio; };
    const bool touch_l0 = touches(l0 - edge_left), touch_l1 = touches(l1 - edge_left);
    const bool touch_r0 = touches(edge_right - r0), touch_r1 = touches(edge_right - r1);
    const bool same_centre = std::fabs(c0 - c1) <= settings_.center_diff_tol;

    // With an indent, the first line's left edge is out of place by intent, so the second line
    // decides whether the block stands at the left.
    if (ctx.has_first_line_indent) {
        if (touch_l1 && (d > 0 || touch_l0)) {
            out = f >= settings_.justify_width_ratio ? kAlignJustify : kAlignLeft;
        } else if (touch_r0 && touch_r1) {
            out = kAlignRight;
        } else if (same_centre) {
            out = kAlignCenter;
        } else if (touch_l1 && !touch_r1) {
            out = kAlignLeft;
        } else if (touch_r1 && !touch_l1) {
            out = kAlignRight;
        } else {
            // Nothing fits, so the second line's two margins decide alone, the first being shifted
            // by the indent.
            out = (cr - r1) < (l1 - cl) ? kAlignRight : kAlignLeft;
        }
        return true;
    }
    // The left edge is tested before the right. Whether the block is justified depends on the
    // first line's width only, since the second may be short as the end of a paragraph.
    if (touch_l0 && touch_l1) {
        out = b >= settings_.justify_width_ratio ? kAlignJustify : kAlignLeft;
    } else if (touch_r0 && touch_r1) {
        out = kAlignRight;
    } else if (same_centre) {
        out = kAlignCenter;
    } else {
        const float mean_left = ((l0 - cl) + (l1 - cl)) * 0.5f;
        const float mean_right = ((cr - r0) + (cr - r1)) * 0.5f;
        out = mean_right < mean_left ? kAlignRight : kAlignLeft;
    }
    return true;
}

namespace {

// Compares the two margins at the median edges. In a column from 0 to 400, edges at 10 and 380
// leave 10 and 20, an imbalance of 0.025. A block that fills 90 percent of the column is given a
// fifth more tolerance.
bool body_symmetric(const NimAlignUtils::RunContext& ctx, const AlignSettings& s, float median_left,
                    float median_right)
{
    const float imbalance =
        std::fabs((median_left - ctx.column->x0) - (ctx.column->x1 - median_right)) / ctx.column_width;
    return imbalance <= s.symmetry_tol ||
           (ctx.block_width / ctx.column_width >= 0.9f && imbalance <= 1.2f * s.symmetry_tol);
}

// Statistics of the first `count` lines, untrimmed.
BodyStats body_stats(const NimAlignUtils::RunContext& ctx, const AlignSettings& s, size_t count)
{
    const auto lefts = slice(ctx.lefts, 0, count);
    const auto rights = slice(ctx.rights, 0, count);
    const auto centers = slice(ctx.centers, 0, count);
    BodyStats b;
    b.median_left = median_or_first(lefts);
    b.median_right = median_or_first(rights);
    b.median_center = median_or_first(centers);
    b.left_stable = mad_local(lefts, b.median_left) <= s.left_mad_tol || range_of(lefts) <= s.left_range_tol;
    b.right_stable = mad_local(rights, b.median_right) <= s.right_mad_tol || range_of(rights) <= s.right_range_tol;
    b.center_stable =
        mad_local(centers, b.median_center) <= s.center_mad_tol || range_of(centers) <= s.center_range_tol;
    b.symmetric = body_symmetric(ctx, s, b.median_left, b.median_right);
    return b;
}

}  // namespace

// Asks for justified text in the full sense: steady edges, mostly full lines, a last line that is
// not too short and few outliers. One failed check is enough to leave the block to the tests after
// it.
bool NimAlignUtils::try_strict_justify(const RunContext& ctx, AlignmentType& out) const
{
    const auto n = ctx.line_count;
    if (n < static_cast<uint64_t>(std::max(0, settings_.justify_min_lines)) || !ctx.left_stable || !ctx.right_stable) {
        return false;
    }
    const float w = ctx.column_width;
    // The raw spread takes in the lines that trimming set aside, so a block cannot pass by having
    // its worst lines trimmed away.
    const float spread_left = range_of(ctx.lefts);
    const float spread_right = range_of(ctx.rights);
    const bool spread_fails =
        spread_left / w > settings_.max_left_spread_ratio || spread_right / w > settings_.max_right_spread_ratio;
    bool trim_fails = false;
    // The ratio says something only if both trimmed ranges are above nearly 0; otherwise a tiny
    // raw spread would look enormous beside them.
    if (ctx.range_left > 0.01f && ctx.range_right > 0.01f) {
        trim_fails = spread_left / std::max(0.001f, ctx.range_left) > settings_.spread_to_trim_ratio ||
                     spread_right / std::max(0.001f, ctx.range_right) > settings_.spread_to_trim_ratio;
    }

    // With a deviation of 0 the factor would make an outlier of each line that is off the median
    // by a hair, so a fixed tolerance takes its place.
    const float left_tol = ctx.mad_left > 0 ? ctx.mad_left * settings_.outlier_mad_factor : settings_.left_range_tol;
    const float right_tol = ctx.mad_right > 0 ? ctx.mad_right * settings_.outlier_mad_factor : settings_.left_range_tol;
    int left_outliers = 0, right_outliers = 0;
    // An indented first line is no left outlier, so the count starts after it.
    for (size_t i = ctx.has_first_line_indent ? 1 : 0; i < n; ++i) {
        if (std::fabs(ctx.lefts[i] - ctx.median_left) > left_tol) ++left_outliers;
    }
    for (size_t i = 0; i < n; ++i) {
        if (std::fabs(ctx.rights[i] - ctx.median_right) > right_tol) ++right_outliers;
    }

    // Short lines leave uneven edges more easily and fill a narrow block by chance, so a narrow
    // block needs more full lines, a smaller range and a longer last line.
    const float min_full = settings_.justify_min_full_ratio + (ctx.is_narrow ? 0.1f : 0.0f);
    const float max_range = settings_.justify_max_range_ratio * (ctx.is_narrow ? 0.75f : 1.0f);
    const float min_last = settings_.justify_min_last_ratio + (ctx.is_narrow ? 0.05f : 0.0f);
    const float full_share = static_cast<float>(ctx.full_line_count) / static_cast<float>(n - 1);
    const float rl = ctx.range_left / w, rr = ctx.range_right / w;
    const float count = static_cast<float>(n);
    if (full_share < min_full || rl > max_range || rr > max_range || std::fabs(rl - rr) > settings_.range_asym_tol ||
        last_line_ratio(ctx) < min_last || spread_fails || trim_fails ||
        static_cast<float>(left_outliers) / count > settings_.max_outlier_share ||
        static_cast<float>(right_outliers) / count > settings_.max_outlier_share) {
        return false;
    }
    // Beyond steady edges there must be a sign of stretching: at least 60 percent full lines, or
    // word gaps that are wide in the body.
    if (!ctx.mostly_full && !ctx.wide_body_gaps) return false;
    out = kAlignJustify;
    return true;
}

// Takes the body without the last line, and without an indented first one, and then asks how the
// last line sits against the body's edges. That line shows what the body hides: where a full
// block's text really starts.
bool NimAlignUtils::try_traditional_tail_justify(const RunContext& ctx, AlignmentType& out) const
{
    const size_t n = ctx.line_count;
    const size_t first = ctx.has_first_line_indent ? 1 : 0;
    if (n < 3 || n - 1 <= first) return false;
    // The number of body lines: five lines with an indented first one leave three.
    const size_t m = n - 1 - first;
    const float w = ctx.column_width;
    const float cl = ctx.column->x0, cr = ctx.column->x1;

    const auto body_left = trimmed(slice(ctx.lefts, first, n - 1));
    const auto body_right = trimmed(slice(ctx.rights, first, n - 1));
    const float ml = median_or_first(body_left), mr = median_or_first(body_right);
    float mad_left = 0, mad_right = 0, range_left = 0, range_right = 0;
    // A single body line has no spread to judge, so the ranges stay 0 and no steady edge is asked
    // for.
    if (m > 1) {
        mad_left = mad_local(body_left, ml);
        mad_right = mad_local(body_right, mr);
        range_left = range_of(body_left);
        range_right = range_of(body_right);
        const bool left_stable = mad_left <= settings_.left_mad_tol || range_left <= settings_.left_range_tol;
        const bool right_stable = mad_right <= settings_.right_mad_tol || range_right <= settings_.right_range_tol;
        if (!left_stable || !right_stable) return false;
    }
    const float wr = median_or_first(slice(ctx.widths, first, n - 1)) / w;

    const base::Rect& last = ctx.text->lines.back().rect;
    const float last_lm = (last.x0 - cl) / w, last_rm = (cr - last.x1) / w;
    const float body_lm = (ml - cl) / w, body_rm = (cr - mr) / w;
    // How much farther in the last line starts and ends than the body, as shares of the column.
    // Negative values mean that it reaches farther out.
    const float dl = last_lm - body_lm, dr = last_rm - body_rm;
    const float rl = range_left / w, rr = range_right / w;

    const float last_offset = std::fabs((last.x0 + last.x1) * 0.5f - (cl + cr) * 0.5f) / w;
    if (std::fabs(body_lm - body_rm) <= 1.2f * settings_.symmetry_tol && last_offset <= settings_.center_offset_ratio &&
        std::fabs(last_lm - last_rm) <= 1.5f * settings_.symmetry_tol) {
        const float thr = std::max(settings_.symmetry_tol * (ctx.is_narrow ? 0.6f : 0.8f), 0.015f);
        // Centred if the last line is drawn in on both sides: body margins of 0.05 and last-line
        // margins of 0.3 give 0.25 on either side. Drawn in on the right only, it is the end of an
        // ordinary paragraph and goes on to the test below.
        if (std::max(dl, 0.0f) >= thr && std::max(dr, 0.0f) >= thr) {
            out = kAlignCenter;
            return true;
        }
    }

    // An edge matches when the last line is off by no more than the body's own range plus this
    // tolerance, which is at least half a percent of the column.
    const float t = std::max(settings_.range_asym_tol, 0.005f);
    const bool left_matches = std::fabs(dl) <= rl + t;
    const bool right_matches = std::fabs(dr) <= rr + t;
    const bool justified_body = wr >= settings_.body_width_justify_ratio;
    // The usual paragraph: the last line starts with the body and ends early. The width of the
    // body then tells justified text from left-aligned text.
    if (left_matches && !right_matches) {
        out = justified_body ? kAlignJustify : kAlignLeft;
    } else if (right_matches && !left_matches) {
        out = kAlignRight;
    } else if (!left_matches) {
        return false;
    } else if (justified_body) {
        out = kAlignJustify;
    } else if (std::fabs(dl) > std::fabs(dr) + 0.000001f) {
        // Both edges match, so the one the last line strays from less is the edge the text hangs
        // on.
        out = kAlignRight;
    } else if (std::fabs(dr) > std::fabs(dl) + 0.000001f) {
        out = kAlignLeft;
    } else {
        // Edges as steady as each other by their deviation stand to the right, unless the right
        // one spreads farther than a steady edge may and the left does not: a listing's lines all
        // start at one place, and most of them, not all, end at one place too.
        const bool ragged_right = range_right - range_left > settings_.right_range_tol;
        const bool right = mad_left != mad_right ? mad_left > mad_right : !ragged_right;
        out = right ? kAlignRight : kAlignLeft;
    }
    return true;
}

// Finds a block that ends in a few narrowing lines around a common centre, as headings and
// captions do.
bool NimAlignUtils::try_tail_narrow_center(const RunContext& ctx, AlignmentType& out) const
{
    const size_t n = ctx.line_count;
    if (n < 4 || ctx.max_width <= 0) return false;
    // At least two lines must remain as the body the tail is compared with.
    const size_t limit = std::min<size_t>(n - 2, static_cast<size_t>(std::max(0, settings_.max_tail_lines)));
    size_t k = 0;
    while (k < limit && ctx.widths[n - 1 - k] / ctx.max_width < settings_.tail_width_ratio) ++k;
    if (k == 0) return false;

    const BodyStats body = body_stats(ctx, settings_, n - k);
    if (!body.center_stable) return false;
    // The body's edges must be both steady with equal margins, or both unsteady. If only one is
    // steady, the text hangs on that side and is not centred.
    if (body.left_stable ? !(body.right_stable && body.symmetric) : body.right_stable) return false;

    const float w = ctx.column_width;
    const float limit_k = settings_.symmetry_tol * (ctx.is_narrow ? 1.0f : 1.3f);
    bool some_short = false;
    // Each tail line must be centred both in the column and on the body's own centre. At least one
    // has to be clearly short, because lines close to full width look centred under every
    // alignment.
    for (size_t j = n - k; j < n; ++j) {
        const float imbalance = std::fabs((ctx.lefts[j] - ctx.column->x0) - (ctx.column->x1 - ctx.rights[j])) / w;
        if (imbalance > limit_k || std::fabs(ctx.centers[j] - body.median_center) / w > limit_k) return false;
        if (ctx.widths[j] < 0.8f * ctx.max_width) some_short = true;
    }
    if (!some_short) return false;
    out = kAlignCenter;
    return true;
}

// Works like the tail test, but with the last line alone as the tail and limits of its own. Three
// lines are enough here, since two then remain as the body.
bool NimAlignUtils::try_short_last_line_center(const RunContext& ctx, AlignmentType& out) const
{
    const size_t n = ctx.line_count;
    if (n < 3 || last_line_ratio(ctx) >= settings_.short_last_ratio) return false;
    const BodyStats body = body_stats(ctx, settings_, n - 1);
    if (!body.center_stable) return false;
    if ((body.left_stable || body.right_stable) && !(body.left_stable && body.right_stable && body.symmetric)) {
        return false;
    }
    const base::Rect& last = ctx.text->lines.back().rect;
    const float w = ctx.column_width;
    const float s = ctx.is_narrow ? 0.8f : 1.0f;
    const float imbalance = std::fabs((last.x0 - ctx.column->x0) - (ctx.column->x1 - last.x1)) / w;
    const float offset = std::fabs((last.x0 + last.x1) * 0.5f - body.median_center) / w;
    // Two limits at once: with a symmetry tolerance of 0.05, the margins may differ by 0.075 and
    // the centre be off by 0.06. A narrow block gets 0.8 of that, 0.06 and 0.048.
    if (imbalance > 1.5f * settings_.symmetry_tol * s || offset > 1.2f * settings_.symmetry_tol * s) return false;
    out = kAlignCenter;
    return true;
}

// Steady edges, a steady centre and equal margins fit centred and justified text alike. This test
// says centred only when the lines do not look justified or are too few to tell.
bool NimAlignUtils::try_symmetric_center(const RunContext& ctx, AlignmentType& out) const
{
    if (!ctx.center_stable || !ctx.left_stable || !ctx.right_stable) return false;
    const float w = ctx.column_width;
    const float rl = ctx.range_left / w, rr = ctx.range_right / w;
    const float full_share = ctx.line_count < 2 ? 0.0f
                                                : static_cast<float>(ctx.full_line_count) /
                                                      static_cast<float>(ctx.line_count - 1);
    const bool symmetric = body_symmetric(ctx, settings_, ctx.median_left, ctx.median_right);
    const bool spread = rl > settings_.sym_max_left_range_ratio || rr > settings_.sym_max_right_range_ratio;
    const bool unbalanced = std::fabs(rl - rr) > 2.0f * settings_.range_asym_tol;
    const bool clean = symmetric && !spread && !unbalanced;

    // The ranges are small and enough lines are full. Such a block is refused here even if its
    // margins are equal, and stays open for the tests that follow.
    const bool looks_justified = !(rl > settings_.justify_max_range_ratio || rr > settings_.justify_max_range_ratio ||
                                   full_share < settings_.justify_min_full_ratio);
    if (!looks_justified || ctx.line_count < static_cast<uint64_t>(std::max(0, settings_.justify_min_lines))) {
        if (!clean) return false;
        out = kAlignCenter;
        return true;
    }
    return false;
}

// A second chance for justified text, with limits eased by a tenth and without the outlier and
// spread tests. It is asked only after apply_side_block_suppression has set weak_justify.
bool NimAlignUtils::try_weak_justify(const RunContext& ctx, AlignmentType& out, float left_range_ratio,
                                     float right_range_ratio, float full_share) const
{
    const float max_range = 1.1f * settings_.justify_max_range_ratio;
    if (left_range_ratio > max_range || right_range_ratio > max_range) return false;
    if (full_share < 0.9f * settings_.justify_min_full_ratio ||
        ctx.line_count < static_cast<uint64_t>(std::max(0, settings_.justify_min_lines))) {
        return false;
    }
    if (last_line_ratio(ctx) < 0.9f * settings_.justify_min_last_ratio) return false;
    out = kAlignJustify;
    return true;
}

namespace {

// Normalised centre offsets of all lines and the line indices in ascending offset order.
void centre_offsets(const NimAlignUtils::CenterSubsetContext& context, std::vector<float>& offsets,
                    std::vector<int32_t>& order)
{
    const auto& centers = *context.centers;
    // Offsets count from the middle of the column in column widths: 0 is centred, and 0.1 is a
    // tenth of the column to the right.
    const float mid = (context.column->x0 + context.column->x1) * 0.5f;
    offsets.clear();
    offsets.reserve(centers.size());
    for (float c : centers) offsets.push_back((c - mid) / context.column_width);
    order.resize(centers.size());
    // Line numbers are sorted instead of the offsets themselves, so that a window can still find
    // the left and right edges of its lines.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return offsets[a] < offsets[b]; });
}

// A tolerance of 0 gives a huge ratio, which clamping turns into the worst value, and not a
// division by zero.
float deviation_ratio(float d, float t)
{
    return t > 0 ? d / t : 1000000.0f;
}

}  // namespace

// Scores how steady each edge is: 1 is perfectly even, 0 is at or beyond the tolerance in both
// measures. The better measure counts: a deviation of 1 against 4 and a range of 6 against 8 give
// 0.25 and 0.75, so the score is 0.75.
void NimAlignUtils::compute_side_scores_local(const SideDispersion& d, const AlignSettings& s, float& left_score,
                                              float& right_score)
{
    const float left = std::min(deviation_ratio(d.mad_left, s.left_mad_tol), deviation_ratio(d.range_left, s.left_range_tol));
    const float right =
        std::min(deviation_ratio(d.mad_right, s.right_mad_tol), deviation_ratio(d.range_right, s.right_range_tol));
    left_score = 1 - clamp01_local(left);
    right_score = 1 - clamp01_local(right);
}

// Scores the lines at positions begin up to, but not including, end in the offset order, which are
// not line numbers. A window that is too small or off centre returns early with no score computed.
NimAlignUtils::CenterSubsetCluster NimAlignUtils::evaluate_center_window_local(int32_t begin, int32_t end,
                                                                               const std::vector<int32_t>& order,
                                                                               const std::vector<float>& offsets,
                                                                               const CenterSubsetContext& context)
{
    const AlignSettings& s = *context.settings;
    CenterSubsetCluster result;
    result.begin = begin;
    result.end = end;
    const int32_t size = end - begin;
    const float share = context.line_count > 0 ? static_cast<float>(size) / static_cast<float>(context.line_count) : 0;
    if (size < s.center_subset_min_lines || share < s.center_subset_min_coverage) return result;

    std::vector<float> window_offsets, left_margins, right_margins;
    for (int32_t p = begin; p < end; ++p) {
        const auto i = static_cast<size_t>(order[static_cast<size_t>(p)]);
        window_offsets.push_back(offsets[i]);
        left_margins.push_back((*context.lefts)[i] - context.column->x0);
        right_margins.push_back(context.column->x1 - (*context.rights)[i]);
    }
    const float g = median_local(window_offsets).value_or(0.0f);
    const float m = mad_local(window_offsets, g);
    // The median line must lie near the column's middle and the rest close around it. Up to three
    // times the reference deviation gets through, though the score gives nothing for closeness
    // from the reference itself on.
    if (std::fabs(g) > s.center_max_offset || m > s.center_mad_ref * 3) return result;

    const float lm = median_local(std::move(left_margins)).value_or(0.0f);
    const float rm = median_local(std::move(right_margins)).value_or(0.0f);
    const float c = deviation_ratio(m, s.center_mad_ref);
    const float v = (std::fabs(lm - rm) / context.column_width) / (s.symmetry_tol * 1.5f);
    // Three weighted parts: equal margins, closeness of the centres and the share of lines. With v
    // = 0.2, c = 0.5 and a share of 0.6, the weights are multiplied by 0.8, 0.5 and 0.6.
    result.score = (1 - clamp01_local(v)) * s.center_weight_symmetry + (1 - clamp01_local(c)) * s.center_weight_mad +
                   clamp01_local(share) * s.center_weight_coverage;
    result.coverage = share;
    result.median_offset = g;
    result.mad = m;
    return result;
}

std::vector<NimAlignUtils::CenterSubsetCluster> NimAlignUtils::find_center_clusters_local(
    const CenterSubsetContext& context)
{
    std::vector<CenterSubsetCluster> clusters;
    const auto n = static_cast<int32_t>(context.centers->size());
    if (n < context.settings->center_subset_min_lines) return clusters;
    std::vector<float> offsets;
    std::vector<int32_t> order;
    centre_offsets(context, offsets, order);
    auto offset_at = [&](int32_t p) { return offsets[static_cast<size_t>(order[static_cast<size_t>(p)])]; };

    int32_t j = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (j < n) {
            while (j < n && offset_at(j) - offset_at(i) <= context.settings->center_window_span) ++j;
        }
        const CenterSubsetCluster window = evaluate_center_window_local(i, j, order, offsets, context);
        if (window.score >= context.settings->center_cluster_min_score) clusters.push_back(window);
        // Keeps the end from falling behind the start. It acts only when the window did not even
        // take in its own first line, which a span of 0 or more rules out.
        if (j == i) ++j;
    }
    return clusters;
}

// Lets several centred groups count together when no single one is strong enough. They must cover
// enough lines, score well on average and beat the steadier side by a margin.
bool NimAlignUtils::aggregate_multi_center_clusters_local(const std::vector<CenterSubsetCluster>& clusters,
                                                          const CenterSubsetContext& context, float left_score,
                                                          float right_score)
{
    if (clusters.size() < 2) return false;
    const AlignSettings& s = *context.settings;
    std::vector<float> offsets;
    std::vector<int32_t> order;
    centre_offsets(context, offsets, order);
    // Lines are marked because windows overlap: a line found by three clusters must count once in
    // the covered share.
    std::vector<bool> marked(order.size(), false);
    for (const auto& cluster : clusters) {
        for (int32_t p = cluster.begin; p < cluster.end; ++p) marked[static_cast<size_t>(order[static_cast<size_t>(p)])] = true;
    }
    const auto covered = static_cast<float>(std::count(marked.begin(), marked.end(), true));
    const float share = marked.empty() ? 0.0f : covered / static_cast<float>(marked.size());
    if (share < s.multi_center_min_coverage) return false;

    float weighted = 0, coverage = 0;
    for (const auto& cluster : clusters) {
        // Larger clusters weigh more: scores 0.8 and 0.5 with coverages 0.6 and 0.3 give (0.48 +
        // 0.15) / 0.9 = 0.7.
        weighted += cluster.score * cluster.coverage;
        coverage += cluster.coverage;
    }
    if (coverage <= 0) return false;
    weighted /= coverage;
    if (weighted < s.multi_center_min_score) return false;
    return weighted >= std::max(left_score, right_score) + s.multi_center_margin;
}

// Last of the centre tests: a part of the lines may be centred even if the block as a whole is
// not. The evidence must exceed that for a steady side, since lines of equal length are centred
// and side-aligned at once.
bool NimAlignUtils::try_center_subset(const RunContext& ctx, AlignmentType& out) const
{
    if (ctx.line_count < static_cast<uint64_t>(std::max(0, settings_.center_subset_min_lines))) return false;
    CenterSubsetContext context;
    context.centers = &ctx.centers;
    context.lefts = &ctx.lefts;
    context.rights = &ctx.rights;
    context.column = ctx.column;
    context.column_width = ctx.column_width;
    context.line_count = static_cast<int32_t>(std::min<uint64_t>(ctx.line_count, INT32_MAX));
    context.settings = &settings_;
    const auto clusters = find_center_clusters_local(context);
    if (clusters.empty()) return false;

    float left_score = 0, right_score = 0;
    compute_side_scores_local({ctx.mad_left, ctx.range_left, ctx.mad_right, ctx.range_right}, settings_, left_score,
                              right_score);
    const auto best = std::max_element(clusters.begin(), clusters.end(),
                                       [](const auto& a, const auto& b) { return a.score < b.score; });
    if (best->score >= std::max(left_score, right_score) + settings_.center_subset_margin ||
        aggregate_multi_center_clusters_local(clusters, context, left_score, right_score)) {
        out = kAlignCenter;
        return true;
    }
    return false;
}

// Looks for a few lines with one edge out of place and the other still in line, and judges whether
// the block may be justified without them. The result is passed through weak_justify, and the
// return value repeats it.
bool NimAlignUtils::apply_side_block_suppression(const RunContext& ctx, bool& weak_justify) const
{
    weak_justify = false;
    if (!ctx.left_stable || !ctx.right_stable || ctx.lefts.empty()) return false;
    // With a factor of 1.5, a range ratio of 0.02 and a column of 400, an edge is out of place
    // beyond 12 points and in line under 7.2. Between the two a line counts as neither.
    const float limit = settings_.side_block_dev_factor * settings_.justify_max_range_ratio * ctx.column_width;
    const float inner = 0.6f * limit;

    std::vector<size_t> side;
    for (size_t i = ctx.has_first_line_indent ? 1 : 0; i < ctx.lefts.size(); ++i) {
        const float dl = std::fabs(ctx.lefts[i] - ctx.median_left);
        const float dr = std::fabs(ctx.rights[i] - ctx.median_right);
        if ((dl > limit && dr < inner) || (dl < inner && dr > limit)) side.push_back(i);
    }
    if (side.empty()) return false;
    const float n = static_cast<float>(ctx.lefts.size());
    // Too large a share, or too long a run below, is no exception but part of the block's shape.
    if (static_cast<float>(side.size()) / n > settings_.side_block_max_share) return false;
    int32_t run = 1, longest = 1;
    for (size_t k = 1; k < side.size(); ++k) {
        // `side` is in ascending order, so numbers that follow each other are neighbouring lines:
        // 2, 3, 7 has a longest run of 2.
        run = side[k] == side[k - 1] + 1 ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    if (longest > settings_.side_block_max_run) return false;

    std::vector<float> lefts, rights;
    for (size_t i = 0, k = 0; i < ctx.lefts.size(); ++i) {
        if (k < side.size() && side[k] == i) {
            ++k;
            continue;
        }
        lefts.push_back(ctx.lefts[i]);
        rights.push_back(ctx.rights[i]);
    }
    // Every line a side block: nothing is left to measure the edges by.
    if (lefts.empty()) return false;
    lefts = trimmed(std::move(lefts));
    rights = trimmed(std::move(rights));

    // The share by which an edge improves without the side lines, by the better of the two
    // measures: a range that falls from 10 to 4 gives 0.6. An edge that was already even cannot
    // gain and gives 0.
    auto gain = [](float old_range, float new_range, float old_mad, float new_mad) {
        const float by_range = old_range > 0.000001f ? (old_range - new_range) / old_range : 0.0f;
        const float by_mad = old_mad > 0.000001f ? (old_mad - new_mad) / old_mad : 0.0f;
        return std::max(by_range, by_mad);
    };
    const float new_left_median = median_local(lefts).value_or(0.0f);
    const float new_right_median = median_local(rights).value_or(0.0f);
    const float left_gain =
        gain(ctx.range_left, range_of(lefts), ctx.mad_left, mad_local(lefts, new_left_median));
    const float right_gain =
        gain(ctx.range_right, range_of(rights), ctx.mad_right, mad_local(rights, new_right_median));
    // Leaving the lines out changes little, so they do not disturb the edges and the block may
    // still be justified.
    if (left_gain < settings_.side_block_min_gain && right_gain < settings_.side_block_min_gain) {
        weak_justify = true;
        return true;
    }
    const float imbalance = std::fabs((ctx.column->x1 - ctx.median_right) - (ctx.median_left - ctx.column->x0)) /
                            ctx.column_width;
    // The lines did distort an edge, so equal margins are asked for as further support.
    weak_justify = imbalance < settings_.margin_symmetry_tol;
    return weak_justify;
}

// The last word when no test has answered. It tries a centre rescue first, then the single steady
// edge, then compares two steady edges by evenness and at last by margin.
AlignmentType NimAlignUtils::final_side_decision(const RunContext& ctx) const
{
    const float cl = ctx.column->x0, cr = ctx.column->x1;
    const float w = ctx.column_width;
    // Centred lines can leave one edge steady by chance. If the centre is steady, the margins are
    // equal and the other edge ranges widely, the block is taken as centred and not as aligned to
    // the steady side.
    if (settings_.one_sided_center_rescue && ctx.center_stable && w > 0) {
        const float imbalance = std::fabs((ctx.median_left - cl) - (cr - ctx.median_right)) / w;
        const float tol = std::max(settings_.symmetry_tol, settings_.rescue_symmetry_tol);
        if (imbalance <= tol) {
            if (ctx.left_stable && !ctx.right_stable &&
                ctx.range_right >= settings_.rescue_range_factor * settings_.right_range_tol) {
                return kAlignCenter;
            }
            if (ctx.right_stable && !ctx.left_stable &&
                ctx.range_left >= settings_.left_range_tol * settings_.rescue_range_factor) {
                return kAlignCenter;
            }
        }
    }
    if (!ctx.left_stable) {
        if (ctx.right_stable) return kAlignRight;
        if (ctx.center_stable) return kAlignCenter;
        // Nothing is steady. Wide holes between spans suggest a row of items, which is read from
        // the left; without them the alignment stays open.
        return ctx.has_internal_gap ? kAlignLeft : kAlignNone;
    }
    if (!ctx.right_stable) return kAlignLeft;

    auto dispersion = [](float range, float range_tol, float mad, float mad_tol) {
        const float by_range = range_tol > 0 ? range / range_tol : 1000000.0f;
        const float by_mad = mad_tol > 0 ? mad / mad_tol : 1000000.0f;
        return std::min(by_range, by_mad);
    };
    // Both edges are steady, so the looser one loses: 0.8 for the left minus 0.3 for the right
    // gives 0.5, and the text goes to the right. A difference below the margin leaves the choice
    // to the side margins.
    const float score =
        clamp01_local(dispersion(ctx.range_left, settings_.left_range_tol, ctx.mad_left, settings_.left_mad_tol)) -
        clamp01_local(dispersion(ctx.range_right, settings_.right_range_tol, ctx.mad_right, settings_.right_mad_tol));
    if (std::fabs(score) >= settings_.side_score_margin) return score > 0 ? kAlignRight : kAlignLeft;

    const float left_margin = (ctx.median_left - cl) / w;
    const float right_margin = (cr - ctx.median_right) / w;
    // With margins this close there is no ground for a choice, and a caller that allows it is told
    // so.
    if (settings_.allow_undetermined && std::fabs(right_margin - left_margin) < 0.8f * settings_.margin_symmetry_tol) {
        return kAlignNone;
    }
    return left_margin > right_margin ? kAlignRight : kAlignLeft;
}

namespace {

// Covers the values from `lower` up to, but not including, `lower` plus the width. The sum is kept
// so that the mean of the bin's members can be had without going over the values again.
struct Bin {
    float lower = 0;
    int32_t count = 0;
    float sum = 0;
};

// Bins of `width` points in the order they are opened by `values`.
std::vector<Bin> bins_of(const std::vector<float>& values, float width)
{
    std::vector<Bin> bins;
    for (float v : values) {
        auto it = std::find_if(bins.begin(), bins.end(), [&](const Bin& b) { return b.lower <= v && v < b.lower + width; });
        if (it != bins.end()) {
            ++it->count;
            it->sum += v;
        } else {
            // Bins start at multiples of the width, not at the value that opens them: with a width
            // of 2, the value 7.5 opens the bin from 6 to 8.
            bins.push_back({std::floor(v / width) * width, 1, v});
        }
    }
    return bins;
}

float mean_of(const std::vector<float>& values, size_t from, size_t to)
{
    float sum = 0;
    for (size_t i = from; i < to; ++i) sum += values[i];
    return to > from ? sum / static_cast<float>(to - from) : 0.0f;
}

// Places one line by where its centre falls across the column, from 0 at the left to 1 at the
// right, unless it starts close enough to the left edge to snap to it.
AlignmentType single_line_simple(const base::Rect& column, const base::Rect& line, float w, const AlignSettings& s)
{
    if (s.single_left_snap > 0 && line.x0 - column.x0 <= s.single_left_snap) return kAlignLeft;
    const float c = ((line.x0 + line.x1) * 0.5f - column.x0) / w;
    // The lower limit is kept within 0 to 0.5 and the upper within 0.5 to 1, so the zone contains
    // the middle. They meet only if both are 0.5, and then the middle third is used.
    float lo = s.single_center_lo < 0 ? 0.0f : std::min(0.5f, s.single_center_lo);
    float hi = s.single_center_hi < 0.5f ? 0.5f : std::min(1.0f, s.single_center_hi);
    if (lo >= hi) {
        lo = 0.33f;
        hi = 0.67f;
    }
    if (c < lo) return kAlignLeft;
    if (c > hi) return kAlignRight;
    return kAlignCenter;
}

// Like the simple rule, but with a band around each zone limit in which the block's margins
// decide, so that a tiny shift does not flip the answer by itself.
AlignmentType single_line_zones(const base::Rect& column, const base::Rect& line, const base::Rect& block, float w,
                                const AlignSettings& s)
{
    const float h = ((line.x0 + line.x1) * 0.5f - column.x0) / w;
    float tol = (s.zone_tol_override > 0 && s.zone_tol_override < 0.5f)
                    ? s.zone_tol_override
                    : std::max(s.center_offset_ratio, 1.5f * s.symmetry_tol);
    // A given zone width can only widen the zone: 0.3 raises the tolerance to at least 0.15. The
    // cap after it leaves at least 0.05 of the column to either side.
    if (s.center_zone_width > 0 && s.center_zone_width < 1 && tol < s.center_zone_width * 0.5f) {
        tol = s.center_zone_width * 0.5f;
    }
    tol = std::min(0.45f, tol);
    // With a tolerance of 0.1 and a margin of 0.01, the zone runs from 0.4 to 0.6. A centre below
    // 0.39 is left, one above 0.61 is right, and within 0.01 of a limit the gaps are consulted.
    const float g = 0.5f - tol, k = 0.5f + tol;
    const float m = s.zone_margin > 0 ? s.zone_margin : 0.01f;
    const float left_gap = (block.x0 - column.x0) / w;
    const float right_gap = (column.x1 - block.x1) / w;

    // The centre of a wide block is always near the middle, so a touched edge decides before the
    // zones are asked, the left one first.
    if ((block.x1 - block.x0) / w >= s.single_wide_ratio) {
        const float e = std::max(s.zone_edge_tol_ratio, s.edge_tol_ratio);
        const float a = std::max(s.zone_edge_tol_abs, 2.0f);
        const bool touches_left = left_gap <= e || block.x0 - column.x0 <= a;
        const bool touches_right = right_gap <= e || column.x1 - block.x1 <= a;
        if (touches_left) return kAlignLeft;
        if (touches_right) return kAlignRight;
    }
    if (h < g - m) return kAlignLeft;
    if (h > k + m) return kAlignRight;
    const float d = std::fabs(left_gap - right_gap);
    const float half = tol * 0.5f;
    // Just around the left limit, clearly unequal gaps send the line to the side with the smaller
    // gap; nearly equal ones let it count as centred.
    if (h < g + m && d > half) return right_gap <= left_gap ? kAlignRight : kAlignLeft;
    if (h <= k - m || d <= half) return kAlignCenter;
    return left_gap > right_gap ? kAlignRight : kAlignLeft;
}

}  // namespace

// Blocks of two lines or more go to classify, which also writes the left and right indents. The
// one-line paths only return an alignment and leave the text object unchanged.
AlignmentType parse_alignment_three_zone(const base::Rect& column, base::TextObject* text,
                                         const AlignSettings& settings)
{
    if (text == nullptr || text->lines.empty()) return kAlignNone;
    if (text->lines.size() >= 2) return NimAlignUtils(settings).classify(column, text);
    const float w = std::max(1.0f, column.x1 - column.x0);
    const base::Rect& line = text->lines.front().rect;
    return settings.simple_single_line ? single_line_simple(column, line, w, settings)
                                       : single_line_zones(column, line, text->position, w, settings);
}

// Measures how far the first line starts from a baseline taken over the other lines. A first line
// at 70 over a baseline of 50 gives a first-line indent of 20; at 50 over 70 it gives a hanging
// indent of 20. Below the minimum neither field is written.
void NimAlignUtils::compute_indents(base::TextObject* text, const AlignSettings& settings)
{
    if (text == nullptr || text->lines.size() < 2) return;
    const auto& lines = text->lines;
    const size_t n = lines.size();
    auto width = [](const base::TextLine& l) { return l.rect.x1 - l.rect.x0; };

    bool keep_last = true;
    if (settings.indent_skip_short_last && n >= static_cast<size_t>(std::max(0, settings.indent_short_last_min_lines)) &&
        n >= 3) {
        std::vector<float> middle;
        // The first and the last line are left out, so the usual width is not distorted by the
        // indent or by the short line being tested.
        for (size_t i = 1; i + 1 < n; ++i) middle.push_back(width(lines[i]));
        const float median_width = median_local(std::move(middle)).value_or(0.0f);
        if (median_width > 0 && width(lines.back()) / median_width < settings.indent_short_last_ratio) keep_last = false;
    }

    std::vector<float> sample;
    for (size_t i = 1; i < (keep_last ? n : n - 1); ++i) {
        // Lines whose right edge lies before the left one carry no usable position.
        if (lines[i].rect.x1 >= lines[i].rect.x0) sample.push_back(lines[i].rect.x0);
    }
    if (sample.empty()) return;

    // A copy, so that the chosen method reaches the baseline function without changing the
    // caller's settings.
    AlignSettings chosen = settings;
    chosen.indent_baseline_method =
        settings.indent_auto_method ? select_indent_baseline_method_local(sample, settings) : settings.indent_baseline_method;
    const float d = lines.front().rect.x0 - compute_indent_baseline_local(sample, chosen);
    if (std::fabs(d) < settings.indent_min) return;
    if (d > 0) {
        text->first_line_indent = d;
    } else {
        text->hanging_indent = -d;
    }
}

// Returns the number of a case in compute_indent_baseline_local: 0 median, 1 mean, 2 trimmed mean,
// 3 mean of the fullest bin, 4 smallest value. The checks run in order, so a flat sample takes the
// mean before groups or outliers are looked for.
int32_t NimAlignUtils::select_indent_baseline_method_local(const std::vector<float>& lefts, const AlignSettings& s)
{
    if (lefts.empty()) return 0;
    if (!s.indent_auto_method) return s.indent_baseline_method;
    const size_t n = lefts.size();
    if (n < 3) return 1;
    std::vector<float> sorted = lefts;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.back() - sorted.front() <= s.indent_flat_range) return 1;

    const float m = median_local(sorted).value_or(0.0f);
    const float dev = mad_local(sorted, m);
    float outlier_share = 0;
    // A deviation of 0 gives no scale to call a line an outlier by, so the share stays 0.
    if (dev > 0) {
        const auto outliers = std::count_if(sorted.begin(), sorted.end(), [&](float v) {
            return std::fabs(v - m) > s.indent_outlier_mad_factor * dev;
        });
        outlier_share = static_cast<float>(outliers) / static_cast<float>(n);
    }

    const std::vector<Bin> bins = bins_of(sorted, std::max(0.5f, s.indent_bin_width));
    if (bins.size() >= 2) {
        std::vector<int32_t> counts;
        for (const auto& b : bins) counts.push_back(b.count);
        std::sort(counts.begin(), counts.end(), std::greater<>());
        const float count = static_cast<float>(n);
        // Two groups of left edges, both large: of ten lines, six at 50 and three at 70 give
        // shares of 0.6 and 0.3. A mean or median could fall between them, so the fullest bin is
        // used.
        if (static_cast<float>(counts[0]) / count >= s.indent_mode_major_share &&
            static_cast<float>(counts[1]) / count >= s.indent_mode_minor_share) {
            return 3;
        }
    }

    // Counts the lines that start close to the leftmost one, which the sorting has put first.
    size_t k = 1;
    while (k < n && std::fabs(sorted[k] - sorted[0]) <= s.indent_min_cluster_tol) ++k;
    // With many outliers only the median holds its place. With fewer, trimming is enough, provided
    // there are enough lines to trim.
    if (outlier_share > s.indent_max_outlier_share) return 0;
    if (outlier_share >= s.indent_trim_outlier_share && n >= static_cast<size_t>(std::max(0, s.indent_trimmed_min_lines))) {
        return 2;
    }
    // A large group at the leftmost edge is the margin itself, and the rest are indented lines. It
    // must leave three lines or fewer outside, or lie well to the left of the median.
    if (static_cast<float>(k) / static_cast<float>(n) >= s.indent_min_cluster_share &&
        (n - k <= 3 || m - sorted[0] > 0.8f * s.indent_min)) {
        return 4;
    }
    return (dev > 0 && dev < 0.5f) ? 1 : 0;
}

// Switches on the method number. A number outside 0 to 4 takes the first value, and an empty
// sample gives 0.
float NimAlignUtils::compute_indent_baseline_local(const std::vector<float>& lefts, const AlignSettings& s)
{
    if (lefts.empty()) return 0;
    const size_t n = lefts.size();
    switch (s.indent_baseline_method) {
    case 0:
        return median_local(lefts).value_or(0.0f);
    case 1:
        return mean_of(lefts, 0, n);
    case 2: {
        if (n <= 4) return mean_of(lefts, 0, n);
        std::vector<float> sorted = lefts;
        std::sort(sorted.begin(), sorted.end());
        auto k = static_cast<size_t>(s.indent_trim_fraction * static_cast<float>(n));
        // A trim that would use up the sample is dropped, and the mean of the whole is taken.
        if (2 * k >= n) k = 0;
        return mean_of(sorted, k, n - k);
    }
    case 3: {
        const std::vector<Bin> bins = bins_of(lefts, std::max(0.5f, s.indent_bin_width));
        // Of bins with equal counts, the one opened first wins. The sample is not empty here, so
        // there is a bin to point to.
        const auto best = std::max_element(bins.begin(), bins.end(),
                                           [](const Bin& a, const Bin& b) { return a.count < b.count; });
        // The mean of the members and not the bin's lower edge: left edges 50 and 51 in one bin
        // give 50.5.
        return best->sum / static_cast<float>(best->count);
    }
    case 4:
        return *std::min_element(lefts.begin(), lefts.end());
    default:
        return lefts.front();
    }
}

}  // namespace nimbra::utils
