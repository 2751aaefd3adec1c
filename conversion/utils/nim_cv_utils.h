#pragma once

// Static image functions of the conversion over OpenCV pictures (8-bit, grey or B, G, R (, A)).

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/base/path_object.h"
#include "conversion/base/result_type.h"

class VTQPDFPage;

namespace nimbra::utils {

class NimCVUtils {
public:
    // The most pixels one picture of a page (or of a part of one) is drawn with: 40 million, 160 MB
    // in BGRA. The pages of ordinary paper at the resolutions people print at fit (A4 and Letter
    // at 600 dpi are under 35 million); a poster or a map of tens of thousands of points, drawn
    // at one pixel a point, would take gigabytes, and is drawn smaller instead.
    static constexpr int64_t kPagePicturePixels = 40'000'000;
    // The largest scale up to `scale` at which the whole pixels covering `width` x `height` units
    // stay within kPagePicturePixels; `scale` itself when they fit, 0 for an empty size.
    static double picture_budget_scale(double width, double height, double scale);
    // Page pictures, BGRA, white where the page is blank; each an independent copy.
    // The page for image output: scaled, longer side at most 20000 pixels and within the picture
    // budget (the page's proportions kept, the scale taken down quietly); with `path_enhance`
    // vector strokes are thickened; colour mode 0 colour, 1 grey, other black and white.
    static cv::Mat export_pages_as_image(VTQPDFPage* page, float image_scaling, bool image_path_enhance,
                                         int image_color_mode);
    // One pixel per point (less for a page past the picture budget), annotations drawn; without a
    // page, a copy of the current page image.
    static cv::Mat render_page(VTQPDFPage* page);
    // The size render_page(page) draws at, found without drawing; 0 x 0 for no page.
    static cv::Size page_picture_size(VTQPDFPage* page);
    static cv::Mat render_page();
    // Only the current page's paths (inside forms too), at the given size, annotations drawn
    // unsmoothed; the page itself is not changed.
    static cv::Mat render_path_page(float width, float height);
    // Only the current page's paths, no annotations, at one pixel per point (drawn at twice that
    // once the page images were made at another ratio, for even thin rules, where the doubled
    // picture stays within the picture budget). Empty where the picture at one pixel a point would
    // pass the budget: the rules of such a page are not read from a picture.
    static cv::Mat render_table_path();
    // The pixels a point that table pictures of a page of `page` points are first drawn at: 2
    // once the page images were made at another ratio than 1, unless the doubled page would
    // count its pixels past 32 bits.
    static int table_picture_scale(cv::Size page, float image_ratio);
    // The part `area` (pixels of render_table_path's picture) of that picture, pixel for pixel,
    // with only the part drawn; empty where the part holds no pixel.
    static cv::Mat render_table_path(const cv::Rect& area);
    // The same part drawn from the page's paths as read (display space, one point a pixel)
    // instead of by the engine: outlines filled in their colour, strokes at their width, marks
    // thinner than a pixel widened to one. Empty where the part holds no pixel, or where a path
    // in it has a curve, a colour that is not opaque, or several filled outlines (whose holes
    // depend on the fill rule): such a part is left to render_table_path.
    static cv::Mat draw_table_paths(const std::vector<nimbra::base::PathObject>& paths, const cv::Rect& area);
    // The same with only the paths that may be table rules (small marks, paths with a horizontal
    // or vertical side and few distinct coordinates) and the forms, whole.
    static cv::Mat render_table_path_no_delete_path();

    // Horizontal and vertical ruling lines of a table picture, in its pixels.
    static void get_lines_from_image(const cv::Mat& picture, std::vector<nimbra::base::Line>& horizontal,
                                     std::vector<nimbra::base::Line>& vertical);

    // Debug drawing of analysed content over page pictures. No window is opened: once a folder
    // is set (none at first), each picture that would have been shown is written there as a PNG;
    // otherwise only the drawing is done. An empty folder stops the writing.
    static void set_debug_draw_folder(const std::string& folder);
    static void show_result(cv::Mat& picture, const std::vector<nimbra::base::Object>& objects,
                            const std::vector<nimbra::base::TextLine>& lines);
    static void show_result(cv::Mat& picture, const std::vector<nimbra::base::Object>& objects,
                            const std::vector<nimbra::base::TextLine>& lines,
                            const std::vector<nimbra::base::TextLine>& more_lines);
    static void show_result(cv::Mat& picture, const std::vector<nimbra::base::PageObject>& objects,
                            const std::vector<nimbra::base::TextLine>& lines);
    static void show_page(cv::Mat& picture, const nimbra::base::Page& page);
    static void show_sections(const std::vector<nimbra::base::Section>& sections, cv::Mat& picture);

    static cv::Mat image_crop(const cv::Mat& picture, const nimbra::base::Rect& rect);
    static nimbra::base::Color get_main_color(const cv::Mat& picture);
    static cv::Mat extract_background(const cv::Mat& picture, const std::vector<nimbra::base::Rect>& rects);

    static cv::Mat load_image(const std::string& path);
    static bool save_image_by_mat(const cv::Mat& picture, const std::string& path);
    // Writes `dpi` as the resolution of a JPEG file's JFIF header, where the encoder put its
    // default; false when the file holds no JFIF header.
    static bool set_jpeg_resolution(const std::string& path, int dpi);
    static bool save_image_by_span(const nimbra::base::ImageSpan& span, const std::string& path);
    static bool save_image_by_object(const nimbra::base::ImageObject& object, const std::string& path);
    static void mat_to_image_span(const cv::Mat& picture, nimbra::base::ImageSpan& span);
    static void mat_to_image_object(const cv::Mat& picture, nimbra::base::ImageObject& object);
};

}  // namespace nimbra::utils
