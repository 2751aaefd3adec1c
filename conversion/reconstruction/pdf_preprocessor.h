#pragma once

// The page preprocessor: one PDF page made ready for layout. Its text spans are cleaned, put in
// reading order and joined into text lines (rows, and columns for vertical text); its pictures are
// cut out of one rendering of the page; its tables get their cell borders. Page coordinates are
// points with the origin at the top left and y downward.
//
// Built once per page on the conversion's thread; the engine page and PDFManager's current page
// must be the same page while it runs.

#include <array>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "conversion/base/convert_type.h"
#include "conversion/base/path_object.h"
#include "conversion/base/result_type.h"

class VTQPDFPage;

namespace nimbra::reconstruction {

// What the preprocessor reads of the page's conversion settings; its own copy, which the text-line
// assembly changes for the rest of the page.
struct PreprocessSettings {
    bool ocr_unmapped_spans = false;
    base::ConvertType convert_type = base::kConvertWord;
    bool fixed_layout = true;
    float span_join_gap = 5.0f;
    float line_join_gap = 15.0f;
};

// The page matrix a, b, c, d, e, f.
using PageMatrix = std::array<float, 6>;

class PDFPreprocessor {
public:
    PDFPreprocessor(VTQPDFPage* page, const PageMatrix& matrix, const PreprocessSettings& settings);
    ~PDFPreprocessor();
    PDFPreprocessor(const PDFPreprocessor&) = delete;
    PDFPreprocessor& operator=(const PDFPreprocessor&) = delete;

    void set_contain_image(bool value) { contain_image = value; }
    void set_contain_annot(bool value) { contain_annot = value; }
    // Whether page_preprocess also looks for tables drawn without rules in the page's text (for
    // a page whose layout no page analysis gave); the boxes of those it built a grid for are
    // then in unruled_tables().
    void set_find_unruled_tables(bool value) { find_unruled = value; }
    const std::vector<base::Object>& unruled_tables() const;
    const PreprocessSettings& settings() const;

    // 0, or 4 when there is no page.
    int page_preprocess(const std::vector<base::Object>& objects, std::vector<base::TableObject>* tables,
                        base::Page* page, std::vector<base::TextLine>& text_lines,
                        std::vector<base::TextLine>& column_text_lines) const;

    // Span passes, in the order the page runs them.
    static void clean_up_textspan(std::vector<base::TextSpan>& spans);
    // Rows (spans of a line left to right, lines top to bottom) or columns (top to bottom, columns
    // left to right).
    static void sort_spans(std::vector<base::TextSpan>& spans, bool rows);
    void update_span(std::vector<base::TextSpan>& spans) const;
    void move_elements(std::vector<base::TextSpan>& spans, std::vector<base::TextSpan>& vertical_spans,
                       const std::vector<base::Object>& objects) const;
    void process_symbol_span() const;

    // Text lines from the held spans (rows) and from the vertical spans (columns).
    std::vector<base::TextLine> merge_pdf_spans_to_text_lines() const;
    std::vector<base::TextLine> merge_pdf_spans_to_text_lines_column(std::vector<base::TextSpan>& spans) const;
    static void clean_up_textline(std::vector<base::TextLine>& lines);

    // Cell borders from the page's straight and dotted segments; row heights trimmed by them.
    void match_table_cell_style(std::vector<base::TableObject>* tables) const;
    void match_table_cell_style(std::vector<base::TableObject>* tables,
                                const std::vector<base::PathGroup>& groups) const;

    // Reading order, near-duplicates and pictures lying inside other pictures.
    static void remove_occluded_images(std::vector<base::ImageSpan>& images);

    // The spans the page passes work on (filled by page_preprocess).
    std::vector<base::TextSpan>& spans() const;

    class impl;

private:
    void parse_page_object(base::Page* page, std::vector<base::Fill>& fills, std::vector<base::Stroke>& strokes,
                           std::vector<base::Hyperlink>& links, bool has_table) const;
    void parse_page_object2(base::Page* page, std::vector<base::Fill>& fills, std::vector<base::Stroke>& strokes,
                            std::vector<base::Hyperlink>& links, std::vector<base::TableObject>* tables) const;

    bool contain_image = true;
    bool contain_annot = true;
    bool find_unruled = false;
    std::unique_ptr<impl> impl_;
};

// Picture cutting, shared by the picture passes: pixels per page unit, the pixel rectangle of a page
// rectangle (clamped to the pixmap) and the image span of a crop.
float picture_scale(float page_width, float page_height);
cv::Rect pixel_rect(const base::Rect& r, float scale, const cv::Size& pixmap);
base::ImageSpan make_image_span_from_cv_mat(const cv::Mat& image);
// The crop of a float or 8-bit page pixmap as 8-bit, four channels; empty when the rectangle holds
// no pixel of it.
cv::Mat make_roi_pixmap(const cv::Mat& pixmap, const cv::Rect& rect);
// Groups of rectangles that touch or lie under 3 units apart, each in list order; groups in the
// order of their first member.
std::vector<std::vector<size_t>> group_by_nearness(const std::vector<base::Rect>& rects);

}  // namespace nimbra::reconstruction
