#pragma once

// Measures one paragraph against the rectangle it is laid out in and the running vertical
// position of its column: space before, alignment, indents, tab stops, line breaks and line
// spacing, as the writers turn them into paragraph formatting.

#include "conversion/base/result_type.h"
#include "conversion/utils/convert_settings.h"
#include "conversion/utils/nim_align_utils.h"

namespace nimbra::reconstruction {

class PDFTextParser {
public:
    explicit PDFTextParser(const utils::ConvertSettings& settings) : settings_(settings) {}

    // The entry point: runs the other steps in order. `y` is the column's running position; with
    // `keep_tabs_for_aligned` set no tab stops are derived for a paragraph whose alignment was
    // decided (cell text).
    void parse_spacing(const base::Rect& rect, base::PageObject* page_object, float& y, base::TextObject* text,
                       base::PageObject* previous, bool keep_tabs_for_aligned) const;
    void parse_horizontal_spacing(const base::Rect& rect, base::TextObject* text, bool keep_tabs_for_aligned) const;
    void parse_line_spacing(base::TextObject* text, base::TextObject* unused) const;
    void parse_tab_stop(const base::Rect& rect, base::TextObject* text) const;
    void parse_line_break(const base::Rect& rect, base::TextObject* text) const;

    // The alignment thresholds the text parser classifies with, for the given output type.
    static utils::AlignSettings align_settings(base::ConvertType type);

private:
    utils::ConvertSettings settings_;
};

}  // namespace nimbra::reconstruction
