#pragma once

// Paragraph alignment: decides whether the lines of one text block standing in one column are set
// left, centred, right or justified, from robust statistics of the lines' edges, centres, widths
// and word gaps. The block's left and right indents inside the column are written on the way.
// All statistics are single-precision floats; medians are found by selection on copies.

#include <cstdint>
#include <optional>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::utils {

// Thresholds and switches of the classifier. Ratios are fractions of the column width unless
// said otherwise; lengths are points. Build it from these defaults and set fields by name.
struct AlignSettings {
    float internal_gap_min = 8.0f;
    float left_range_tol = 10.0f;
    float right_range_tol = 8.0f;
    float center_range_tol = 6.0f;
    float left_mad_tol = 3.0f;
    float right_mad_tol = 2.5f;
    float center_mad_tol = 3.0f;
    float symmetry_tol = 0.015f;
    float full_line_ratio = 0.9f;
    float body_gap_ratio = 1.25f;
    float trim_fraction = 0.1f;
    float indent_min = 4.0f;
    float center_diff_tol = 4.0f;
    float indent_min_ratio = 0.01f;
    float indent_max_ratio = 0.12f;
    float narrow_block_ratio = 0.35f;
    float edge_tol_ratio = 0.01f;
    float single_asym_ratio = 0.12f;
    float center_offset_ratio = 0.02f;
    float single_wide_ratio = 0.8f;
    float justify_width_ratio = 0.95f;
    bool single_line_enabled = false;
    int32_t indent_baseline_method = 0;
    float indent_trim_fraction = 0.1f;
    float indent_bin_width = 2.0f;
    float side_score_margin = 0.15f;
    float sym_max_left_range_ratio = 0.18f;
    int32_t justify_min_lines = 3;
    float justify_max_range_ratio = 0.08f;
    float justify_min_full_ratio = 0.7f;
    float range_asym_tol = 0.05f;
    float sym_max_right_range_ratio = 0.18f;
    float justify_min_last_ratio = 0.3f;
    float short_last_ratio = 0.75f;
    float max_left_spread_ratio = 0.12f;
    float max_right_spread_ratio = 0.12f;
    float spread_to_trim_ratio = 1.6f;
    float outlier_mad_factor = 3.0f;
    float max_outlier_share = 0.1f;
    float body_width_justify_ratio = 0.85f;
    int32_t max_tail_lines = 3;
    float tail_width_ratio = 0.85f;
    int32_t center_subset_min_lines = 3;
    float center_subset_min_coverage = 0.6f;
    float center_window_span = 0.03f;
    float center_mad_ref = 0.008f;
    float center_max_offset = 0.02f;
    float center_weight_mad = 0.45f;
    float center_weight_coverage = 0.35f;
    float center_weight_symmetry = 0.15f;
    float center_cluster_min_score = 0.65f;
    float center_subset_margin = 0.2f;
    float multi_center_min_coverage = 0.75f;
    float multi_center_min_score = 0.7f;
    float multi_center_margin = 0.1f;
    float side_block_dev_factor = 0.5f;
    float side_block_max_share = 0.22f;
    int32_t side_block_max_run = 3;
    float side_block_min_gain = 0.25f;
    float margin_symmetry_tol = 0.015f;
    float single_left_snap = 12.5f;
    bool allow_undetermined = true;
    bool indent_skip_short_last = true;
    float indent_short_last_ratio = 0.85f;
    int32_t indent_short_last_min_lines = 3;
    bool indent_auto_method = true;
    int32_t indent_trimmed_min_lines = 8;
    float indent_outlier_mad_factor = 4.0f;
    float indent_max_outlier_share = 0.3f;
    float indent_trim_outlier_share = 0.1f;
    float indent_flat_range = 2.0f;
    float indent_mode_major_share = 0.45f;
    float indent_mode_minor_share = 0.25f;
    float indent_min_cluster_share = 0.6f;
    float indent_min_cluster_tol = 0.5f;
    float zone_tol_override = -1.0f;
    float center_zone_width = 0.0f;
    float zone_margin = 0.01f;
    float zone_edge_tol_ratio = 0.03f;
    float zone_edge_tol_abs = 12.0f;
    bool simple_single_line = false;
    float single_center_lo = 0.45f;
    float single_center_hi = 0.65f;
    int32_t stable_or_min_lines = 4;
    float range_cap_factor = 2.0f;
    bool clamp_to_column = true;
    bool one_sided_center_rescue = false;
    float rescue_range_factor = 2.0f;
    float rescue_symmetry_tol = 0.03f;
};

class NimAlignUtils {
public:
    // The working record of one classify run.
    struct RunContext {
        const base::Rect* column = nullptr;
        base::TextObject* text = nullptr;
        uint64_t line_count = 0;
        float column_width = 1;
        float block_width = 1;
        bool is_narrow = false;
        bool has_internal_gap = false;
        std::vector<float> lefts, rights, centers, widths;
        float median_left = 0, median_right = 0, median_center = 0;
        float mad_left = 0, mad_right = 0, mad_center = 0;
        float range_left = 0, range_right = 0, range_center = 0;
        bool has_first_line_indent = false;
        bool left_stable = false, right_stable = false, center_stable = false;
        float max_width = 0;
        int32_t full_line_count = 0;
        bool mostly_full = false;
        bool wide_body_gaps = false;
    };

    // Dispersion of both edges.
    struct SideDispersion {
        float mad_left = 0, range_left = 0, mad_right = 0, range_right = 0;
    };

    // What the centre-cluster search works on; the samples are the run's own.
    struct CenterSubsetContext {
        const std::vector<float>* centers = nullptr;
        const std::vector<float>* lefts = nullptr;
        const std::vector<float>* rights = nullptr;
        const base::Rect* column = nullptr;
        float column_width = 1;
        int32_t line_count = 0;
        const AlignSettings* settings = nullptr;
    };

    // One window of lines in centre-offset order, [begin, end); a rejected one scores -1.
    struct CenterSubsetCluster {
        int32_t begin = 0;
        int32_t end = 0;
        float score = -1;
        float coverage = 0;
        float median_offset = 0;
        float mad = 0;
    };

    explicit NimAlignUtils(const AlignSettings& settings) : settings_(settings) {}

    // Decides the block's alignment in the column and writes its left and right indents. A null
    // block or one without lines is undetermined and left untouched.
    base::AlignmentType classify(const base::Rect& column, base::TextObject* text) const;
    bool scan_internal_gaps(const base::TextObject& text) const;

    // Pipeline steps.
    void prepare_vectors(RunContext& ctx) const;
    void compute_trim_stats(RunContext& ctx) const;
    void detect_first_line_indent(RunContext& ctx) const;
    void compute_space_features(RunContext& ctx) const;
    base::AlignmentType single_line(const RunContext& ctx) const;
    bool try_double_line(const RunContext& ctx, base::AlignmentType& out) const;
    bool try_strict_justify(const RunContext& ctx, base::AlignmentType& out) const;
    bool try_traditional_tail_justify(const RunContext& ctx, base::AlignmentType& out) const;
    bool try_tail_narrow_center(const RunContext& ctx, base::AlignmentType& out) const;
    bool try_short_last_line_center(const RunContext& ctx, base::AlignmentType& out) const;
    bool try_symmetric_center(const RunContext& ctx, base::AlignmentType& out) const;
    bool try_weak_justify(const RunContext& ctx, base::AlignmentType& out, float left_range_ratio,
                          float right_range_ratio, float full_share) const;
    bool try_center_subset(const RunContext& ctx, base::AlignmentType& out) const;
    // Clears the flag, sets it when a few side-block lines should not stop the weak-justify test,
    // and returns it.
    bool apply_side_block_suppression(const RunContext& ctx, bool& weak_justify) const;

    static void compute_side_scores_local(const SideDispersion& dispersion, const AlignSettings& settings,
                                          float& left_score, float& right_score);
    static CenterSubsetCluster evaluate_center_window_local(int32_t begin, int32_t end,
                                                            const std::vector<int32_t>& order,
                                                            const std::vector<float>& offsets,
                                                            const CenterSubsetContext& context);
    static std::vector<CenterSubsetCluster> find_center_clusters_local(const CenterSubsetContext& context);
    static bool aggregate_multi_center_clusters_local(const std::vector<CenterSubsetCluster>& clusters,
                                                      const CenterSubsetContext& context, float left_score,
                                                      float right_score);
    base::AlignmentType final_side_decision(const RunContext& ctx) const;

    // Writes the block's first-line or hanging indent against the baseline of its other lines.
    static void compute_indents(base::TextObject* text, const AlignSettings& settings);
    static int32_t select_indent_baseline_method_local(const std::vector<float>& lefts, const AlignSettings& settings);
    static float compute_indent_baseline_local(const std::vector<float>& lefts, const AlignSettings& settings);

private:
    // A sample cut by trim_fraction at both ends (sorted), or the sample itself.
    std::vector<float> trimmed(std::vector<float> sample) const;
    float last_line_ratio(const RunContext& ctx) const;

    AlignSettings settings_;
};

// The classifier entry the text parser uses.
base::AlignmentType parse_alignment_optimized(const base::Rect& column, base::TextObject* text,
                                              const AlignSettings& settings);

// The entry for Excel output: the classifier for two and more lines, position rules for one line.
base::AlignmentType parse_alignment_three_zone(const base::Rect& column, base::TextObject* text,
                                               const AlignSettings& settings);

// Statistics shared by the alignment steps.
std::optional<float> median_local(std::vector<float> sample);
float mad_local(const std::vector<float>& sample, float center);
float clamp01_local(float x);
float average_gap_local(const base::TextLine& line);
float median_gap_local(const std::vector<base::TextLine>& lines);

}  // namespace nimbra::utils
