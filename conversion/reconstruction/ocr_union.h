#pragma once

// The page analysis joined with the page's text: every layout object but a figure becomes a page
// object holding the text lines whose centres lie in it. Lines no object takes stay with the caller.

#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::reconstruction {

class OCRUnion {
public:
    OCRUnion() = delete;

    // Appends page objects, headers and footers; removes the lines it used from `text_lines`.
    static void union_process(const std::vector<base::Object>& objects, std::vector<base::PageObject>* page_objects,
                              base::Page* page, std::vector<base::TextLine>& text_lines);
    // Cuts lines that run across the left or right edge of a paragraph object; the cut-off
    // pieces go to the end of `text_lines`.
    static void split_textlines_by_objects(const std::vector<base::Object>& objects,
                                           std::vector<base::TextLine>& text_lines);
};

}  // namespace nimbra::reconstruction
