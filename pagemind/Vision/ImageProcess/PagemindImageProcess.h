#pragma once

// The processor of the page corrections: magic colour (a document photo enhanced patch by
// patch), background generation (the page's background estimated on a 32 × 320 strip) and
// dewarping (the page's corners found, or the page straightened from given corners).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Client/src/ModelClasses.h"
#include "Common/SDKInterfaces/PagemindInternal.h"

namespace Pagemind::ImageProcess {

class PagemindImageProcess : public Common::SDKInterfaces::ImageProcess::ImageProcessInterface {
public:
    PagemindImageProcess();
    ~PagemindImageProcess() override;

    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;

    // 0, -3 without a magic colour model, -40 for an empty image, -1 when the network's
    // answer is smaller than a patch (the output is then untouched).
    int32_t magic_color(int64_t image, cv::Mat* output) override;
    int32_t magic_color(cv::Mat& image, cv::Mat* output);
    // 0; -1 corners not found (or a network answer too small); -2 no record; -3 models
    // missing; -4 empty straightened image; -40 empty page.
    int32_t dewarp(int64_t image, pm_dewarp* record) override;
    int32_t dewarp(cv::Mat& image, pm_dewarp* record);
    // 0; -3 without a background model (handle form); -40 empty image; -1 when the network's
    // fourth output is missing or smaller than the strip.
    int32_t background_generate(int64_t image, cv::Mat* output) override;
    int32_t background_generate(const cv::Mat& image, cv::Mat* output);

    bool infer_magic_color_ort(const cv::Mat& image, cv::Mat* output);
    bool infer_background_generate_ort(const cv::Mat& image, cv::Mat* output);
    void infer_dewarp_contour_ort(const cv::Mat& image, std::vector<float>& corners);
    bool infer_dewarp_corner_ort(const cv::Mat& window, int32_t& x, int32_t& y);

    float corner_window_ratio = 0.99f;
    int32_t runtime_mode = 1;
    std::vector<int32_t> magic_color_input_shape = {1, 3, 256, 256};
    std::vector<float> magic_color_divisors = {0.1576f, 0.1539f, 0.1514f};
    std::vector<float> magic_color_means = {0.6064f, 0.6046f, 0.5926f};

private:
    int32_t findCorners(const cv::Mat& page, pm_dewarp* record);
    int32_t straighten(const cv::Mat& page, pm_dewarp* record);

    std::unordered_map<std::string, std::shared_ptr<Vision::ImageEnhance::MagicColor>> magic_color_models;
    std::shared_ptr<Vision::ImageProcess::ContourPos> contour_model;
    std::shared_ptr<Vision::ImageProcess::CornerPos> corner_model;
    std::shared_ptr<Vision::ImageEnhance::MagicColorOrtModel> magic_color_ort;
    std::shared_ptr<Vision::ImageProcess::ContourPosOrtModel> contour_ort;
    std::shared_ptr<Vision::ImageProcess::CornerPosOrtModel> corner_ort;
    std::shared_ptr<Vision::ImageEnhance::BackgroundGenerateOrtModel> background_ort;
};

// The strip a background image becomes: resized to target_width × 32, then padded by `left`
// and `right` columns to 320.
struct BackgroundStrip {
    int32_t target_width;
    int32_t target_height;
    int32_t left;
    int32_t right;
};
BackgroundStrip backgroundStrip(int32_t rows, int32_t cols);

// The quadrilateral of `points` (top-left, top-right, bottom-right, bottom-left) mapped onto an
// upright rectangle as wide as its shorter horizontal edge and as high as its shorter vertical
// one; empty for fewer than four points or a side under one pixel.
cv::Mat perspective_transformation(const cv::Mat& image, const std::vector<cv::Point>& points);

double calculateMean(const std::vector<double>& values);
double calculateStandardDeviation(const std::vector<double>& values);

}  // namespace Pagemind::ImageProcess
