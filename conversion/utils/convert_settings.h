#pragma once

// The switches and layout thresholds every stage of page parsing reads. Built once per page
// from the conversion options; each holder keeps its own copy.

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"

namespace nimbra::utils {

struct ConvertSettings {
    ConvertSettings() = default;
    ConvertSettings(const base::ConvertOptions& options, base::ConvertType type)
        : fixed_layout(options.page_layout_mode == 0),
          crop_figure_images(options.contain_image && !options.contain_page_background_image),
          ocr_unmapped_spans(options.enable_ocr && (options.ocr_option == 0 || options.ocr_option == 2)),
          convert_type(type)
    {
    }

    // Word-broken page: spans are joined by their own word breaks only.
    void apply_word_break()
    {
        span_join_gap = 0;
        line_join_gap = 0;
    }

    bool fixed_layout = false;
    bool crop_figure_images = false;
    bool ocr_unmapped_spans = false;
    float code_tab_gap = 10.5f;
    float tab_gap = 10.5f;
    float narrow_paragraph_ratio = 0.5f;
    float short_line_ratio = 0.135f;
    float min_line_spacing = 1.02f;
    float span_join_gap = 5.0f;
    float line_join_gap = 15.0f;
    base::ConvertType convert_type = base::kConvertWord;
};

}  // namespace nimbra::utils
