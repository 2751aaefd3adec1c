#pragma once

// Static image functions of the conversion over OpenCV pictures (8-bit, grey or B, G, R (, A)).

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::utils {

class NimCVUtils {
public:
    // Horizontal and vertical ruling lines of a table picture, in its pixels.
    static void get_lines_from_image(const cv::Mat& picture, std::vector<nimbra::base::Line>& horizontal,
                                     std::vector<nimbra::base::Line>& vertical);

    // Debug drawing of analysed content over page pictures. No window is opened: when the
    // environment variable NIMBRA_DEBUG_DRAW_DIR names a folder, each picture that would have
    // been shown is written there as a PNG; otherwise only the drawing is done.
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
    static bool save_image_by_span(const nimbra::base::ImageSpan& span, const std::string& path);
    static bool save_image_by_object(const nimbra::base::ImageObject& object, const std::string& path);
    static void mat_to_image_span(const cv::Mat& picture, nimbra::base::ImageSpan& span);
    static void mat_to_image_object(const cv::Mat& picture, nimbra::base::ImageObject& object);
};

}  // namespace nimbra::utils
