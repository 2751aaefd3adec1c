#pragma once

// The preprocessing of a page read from recognised text: the page-analysis lines are tidied,
// text recognised inside figures is dropped, the text may be painted out of the page picture to
// make the page background, recognised text lying in tables goes to those tables, tables get
// thin default cell borders, and the page gets its size and content box.

#include <memory>
#include <vector>

#include "conversion/base/matrix.h"
#include "conversion/base/result_type.h"
#include "conversion/utils/convert_settings.h"

class VTQPDFPage;

namespace nimbra::reconstruction {

class OCRPreprocessor {
public:
    OCRPreprocessor(VTQPDFPage* page, const base::Matrix& matrix, utils::ConvertSettings settings, bool contain_image,
                    bool contain_annotation, bool contain_page_background_image);
    ~OCRPreprocessor();
    OCRPreprocessor(const OCRPreprocessor&) = delete;
    OCRPreprocessor& operator=(const OCRPreprocessor&) = delete;

    // `objects` are the layout objects handed to preprocessing; always 0.
    int ocr_preprocess(const std::vector<base::Object>& objects, std::vector<base::TableObject>* tables,
                       base::Page* page, std::vector<base::TextLine>& lines);
    // Spans without characters and lines without spans go, boxes are recomputed, and lines
    // outside the page or thinner than 0.15 go.
    static void clean_up_textline(std::vector<base::TextLine>& lines);

    // The recognised spans not taken by a table.
    const std::vector<base::TextSpan>& ocr_spans() const;

    class impl;

private:
    bool contain_image_;
    bool contain_page_background_image_;
    [[maybe_unused]] bool contain_annotation_;  // kept with the options; recognised pages have no annotation pass
    std::unique_ptr<impl> impl_;
};

// The recognised text in figures: spans and lines lying in a figure's box grown by 3 points
// (never past the page's top or left edge) are removed, the rest keep their order.
void remove_ocrtext_from_image(const std::vector<base::Object>& objects, std::vector<base::TextSpan>& spans,
                               std::vector<base::TextLine>& lines);
// The border every cell of a recognised table gets: thin solid sides, no diagonals.
base::CellBorderInfo default_ocr_cell_border();

}  // namespace nimbra::reconstruction
