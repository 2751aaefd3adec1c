#pragma once

// Preprocessing steps: each turns a list of images into another, an empty list meaning failure.

#include <opencv2/core.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Pagemind::Common {

class BaseProcessor {
public:
    virtual ~BaseProcessor() = default;
    virtual std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const = 0;
};

class Resize : public BaseProcessor {
public:
    Resize(const std::vector<int>& target_size, bool keep_ratio, int size_multiple, const std::string& interpolation);
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    cv::Mat ResizeOne(const cv::Mat& image) const;
    std::pair<std::vector<int>, double> RescaleSize(int width, int height) const;
    bool CheckImageSize() const;
    static int GetInterp(const std::string& name);

    std::vector<int> target_size;
    bool keep_ratio;
    int size_multiple;
    int interpolation = 1;
};

class ResizeByShort : public BaseProcessor {
public:
    ResizeByShort(int target_short, int size_multiple, const std::string& interpolation);
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    cv::Mat ResizeOne(const cv::Mat& image) const;

    int target_short;
    int size_multiple;
    int interpolation = 1;
};

class CenterCrop : public BaseProcessor {
public:
    CenterCrop(int height, int width) : crop_height(height), crop_width(width) {}
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;

    int crop_height;
    int crop_width;
};

class BGR2RGB : public BaseProcessor {
public:
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
};

class ReadImage : public BaseProcessor {
public:
    explicit ReadImage(const std::string& format) : format(StringToFormat(format)) {}
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    static int StringToFormat(const std::string& name);

    int format;  // 0 BGR, 1 RGB, 2 GRAY
};

class Normalize : public BaseProcessor {
public:
    Normalize(float scale, const std::vector<float>& mean, const std::vector<float>& std);
    Normalize(const float& scale, const float& mean, const float& std);
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    cv::Mat NormalizeOne(const cv::Mat& image) const;

    float alpha[3];
    float beta[3];
};

class NormalizeImage : public BaseProcessor {
public:
    NormalizeImage(float scale, const std::vector<float>& mean, const std::vector<float>& std);
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    cv::Mat Normalize(const cv::Mat& image) const;
    // The image normalised and laid out as a batch of one, channel after channel (1 x 3 x H x W):
    // the values Normalize, ToCHWImage and ToBatch give in turn, without the copies between them.
    cv::Mat PlanarBatch(const cv::Mat& image) const;

    float alpha[3];
    float beta[3];
};

class ToCHWImage : public BaseProcessor {
public:
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    std::vector<cv::Mat> operator()(const std::vector<cv::Mat>& images) const;
};

class ToBatch : public BaseProcessor {
public:
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
    std::vector<cv::Mat> operator()(const std::vector<cv::Mat>& images) const;
};

class ToBatchUniform : public ToBatch {
public:
    std::vector<cv::Mat> Apply(std::vector<cv::Mat>& images, const void* params) const override;
};

}  // namespace Pagemind::Common
