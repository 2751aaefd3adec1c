#pragma once

// Static operations of the conversion that keep no state: geometry tests, layout-box clean-up,
// colours and SVG text, page ranges and margins, image records, and the quarter turn of
// vertical pages. Everything runs on the caller's thread and touches only its arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/base/convert_type.h"
#include "conversion/base/image_type.h"
#include "conversion/base/path_object.h"
#include "conversion/base/result_type.h"

namespace cv {
class Mat;
}

namespace nimbra::utils {

// A text-recognition language code, as the document-AI library numbers them.
using OCRLanguage = int32_t;

class NIMAlgorithm {
public:
    using Rect = nimbra::base::Rect;
    using Point = nimbra::base::Point;

    // Geometry.
    static bool is_same_line(const Rect& a, const Rect& b, bool horizontal);
    static bool isEqual(double a, double b, double tolerance);
    static bool isHorizontalOverlap(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double tolerance);
    static bool isVerticalOverlap(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double tolerance);
    static bool isNearlyContainedOrOverlapped(const Rect& a, const Rect& b, double ratio);
    static bool isAlmostParallel(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double tolerance);
    static double coveredRate(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double tolerance);
    static nimbra::base::Orientation cal_text_span_orientation(const nimbra::base::TextSpan& span,
                                                               nimbra::base::Orientation fallback);
    static void object_unique(std::vector<nimbra::base::Object>& boxes);

    class DisjointSet {
    public:
        explicit DisjointSet(uint64_t count);
        uint64_t find(uint64_t element);
        void join(uint64_t a, uint64_t b);

        std::vector<uint64_t> parents;
    };

    // Text-line clean-up and text predicates.
    static void clean_up_textline(std::vector<nimbra::base::TextLine>& lines, bool keep_repeated_chars,
                                  bool merge_equal_styles);
    static bool have_hanging_space(std::vector<nimbra::base::TextLine> lines);
    static bool string_is_number(const std::string& text);
    static bool isBoldFont(const std::string& name);
    static bool is_space_delimited_character(uint32_t c);
    static bool need_add_space_char(uint32_t c);
    static bool is_line_need_last_space(const nimbra::base::TextLine& line);
    static void set_span_char_spacing(nimbra::base::TextSpan& span);

    // Colours and SVG.
    static std::string color_to_hex_string(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, bool no_hash);
    static std::string color_to_hex_string(const nimbra::base::Color& color, bool no_hash);
    static std::string color_to_hex_string(const nimbra::base::Color& foreground, const nimbra::base::Color& background);
    static std::string blend_rgba_to_hex(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                         uint32_t background_red, uint32_t background_green, uint32_t background_blue);
    static uint32_t clamp8(uint32_t value);
    static uint32_t color_to_uint(const nimbra::base::Color& color);
    static uint32_t color_to_uint(uint32_t red, uint32_t green, uint32_t blue);
    static std::string pathobject_to_svg_path(const nimbra::base::PathObject& path, bool absolute, float dx, float dy);
    static std::string wrap_path_objects_to_svg(const std::vector<nimbra::base::PathObject>& paths, bool debug,
                                                int width, int height);
    static std::string wrap_path_group_to_svg(const nimbra::base::PathGroup& group, bool debug, int width, int height);
    // Answers true even when the file cannot be written.
    static bool save_pathobject_to_svg(const nimbra::base::PathGroup& group, const std::string& path);

    // Pages, images and fonts.
    static std::vector<int> parse_page_ranges(const std::string& ranges, int page_count);
    static void process_page_margin(nimbra::base::Page& page);
    static bool is_same_page_attribute(const nimbra::base::Page& a, const nimbra::base::Page& b);
    static float get_docx_scale(float width, float height);
    static bool image_span_to_object(nimbra::base::ImageSpan& span, nimbra::base::ImageObject& object);
    static bool image_object_to_span(nimbra::base::ImageObject* object, nimbra::base::ImageSpan& span);
    static bool is_image_file(const std::string& path);
    static void update_font_file_path_by_ocr_language(const std::vector<OCRLanguage>& languages);
    static cv::Mat enhanceImageForOCR(const cv::Mat& image);

    // Tables: grids for the layout's table boxes, kept only when every span centre inside a
    // table lies in one of its cells; the cell repair both grid finders end with.
    static void table_predict(const std::vector<nimbra::base::Object>& boxes,
                              const std::vector<nimbra::base::TextSpan>& spans,
                              std::vector<nimbra::base::TableObject>& tables);
    static std::vector<Rect> get_stream_table_word_rects(const Rect& area,
                                                         const std::vector<nimbra::base::TextSpan>& spans);
    static bool check_table_cell(nimbra::base::TableObject& table);

    // Text styles from the shapes drawn over or under text: highlights, underlines,
    // strike-throughs, squiggles and links.
    static void parse_shapes_to_text_style(std::vector<nimbra::base::TextLine>& lines,
                                           const std::vector<nimbra::base::Fill>& fills,
                                           const std::vector<nimbra::base::Stroke>& strokes,
                                           const std::vector<nimbra::base::Hyperlink>& links);
    // Appends an underline or strike-through stroke for each horizontal rule under or through a
    // line; always answers an empty list.
    static std::vector<nimbra::base::PathGroup> match_path_stroke(const std::vector<nimbra::base::TextLine>& lines,
                                                                  std::vector<nimbra::base::Stroke>& strokes,
                                                                  const std::vector<nimbra::base::PathGroup>& groups,
                                                                  float tolerance);

    // Page content into tables: the cell's lines taken out of a table's span list, and the
    // whole move of a page's spans, images and marks into the tables that hold them.
    static std::vector<nimbra::base::TextLine> merge_pdf_spans_to_text_lines_by_table(
        nimbra::base::ConvertType type, const Rect& cell, std::vector<nimbra::base::TextSpan>& spans);
    static void move_data_to_table_object(nimbra::base::ConvertType type, std::vector<nimbra::base::TextSpan>& spans,
                                          std::vector<nimbra::base::ImageSpan>& images,
                                          std::vector<nimbra::base::Fill>& fills,
                                          std::vector<nimbra::base::Stroke>& strokes,
                                          std::vector<nimbra::base::Hyperlink>& links,
                                          std::vector<nimbra::base::TableObject>& tables,
                                          const std::vector<nimbra::base::PathGroup>& groups);

    // The quarter turn of a vertical page and its inverse.
    static void h2v(std::vector<nimbra::base::Object>& boxes, std::vector<nimbra::base::PageObject>& objects,
                    nimbra::base::Page& page, std::vector<nimbra::base::TextLine>& lines, bool forward);

    // The page-analysis JSON read back in page points: layout regions are returned, tables and
    // recognised lines appended (tables only when `tables` is given). Entries that do not hold
    // what the format says are skipped.
    static std::vector<nimbra::base::Object> parse_ocr_json_str(const std::string& json,
                                                                std::vector<nimbra::base::TableObject>* tables,
                                                                std::vector<nimbra::base::TextLine>& lines);
    // One table document; a text that does not parse gives an empty standard table.
    static nimbra::base::TableObject json_to_table_object(const std::string& json);
    // From page-image pixels to page points by the current page's image ratio; nothing changes
    // without a current page or at ratio 1.
    static void object_scale(std::vector<nimbra::base::Object>& objects, std::vector<nimbra::base::TextLine>& lines,
                             std::vector<nimbra::base::TableObject>& tables);
    static bool object_need_scale();
    // One character per code unit, each with the whole rectangle.
    static void wstring2chars(const std::wstring& text, const Rect& rect, std::vector<nimbra::base::Char>& chars);
    // Gives the characters the text's code units, dropping characters beyond the text.
    static void update_chars(const std::wstring& text, std::vector<nimbra::base::Char>& chars);
    // The monotonic clock in nanoseconds, as decimal text.
    static std::string get_time_stamp();
    static std::string get_image_suffix_str(nimbra::base::ImageType type);
};

void trans_rect(nimbra::base::Rect& rect, float width, bool forward);
void trans_point(nimbra::base::Point& point, float width, bool forward);
void trans_margin(nimbra::base::Rect& margins, bool forward);
void h2v_line(std::vector<nimbra::base::TextLine>& lines, float width, bool forward);
void h2v_(std::vector<nimbra::base::PageObject>& objects, float width, bool forward);

}  // namespace nimbra::utils
