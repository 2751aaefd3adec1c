/*
 * Brings images to the sizes and value range that the text networks take. DetResizeForTest fixes
 * one of four sizing rules in its constructor, and Apply sends each image through Resize to the
 * method for that rule. OCRReisizeNormImg scales a line to a fixed height, maps its values and
 * either pads it on the right or, with a static shape, stretches it. In both classes one failed
 * image empties the whole result, so output i belongs to input i whenever there is output.
 */
#include "Common/SDKInterfaces/OcrSteps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Pagemind::Common {

namespace {

// The output shares the input's pixels when the size does not change.
cv::Mat resized(const cv::Mat& image, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (image.cols == width && image.rows == height)
        return image;
    cv::Mat out;
    cv::resize(image, out, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    return out;
}

// Halves go away from zero, so 2.5 gives 3, where OpenCV's cvRound would give the even 2.
int roundHalfAway(double v)
{
    return int(std::round(v));
}

// Values mapped to -1 ... 1 and laid out channel after channel, C x H x W.
cv::Mat channelFirst(const cv::Mat& image, int channels, int height, int width)
{
    cv::Mat floats;
    image.convertTo(floats, CV_32F);
    std::vector<cv::Mat> planes;
    cv::split(floats, planes);
    for (auto& plane : planes) {
        // 0 becomes -1 and 255 becomes 1.
        plane = (plane * (1.0 / 255.0) - 0.5) * 2.0;
        // As a single row each, the planes can be joined end to end, which is already the C x H x
        // W order.
        plane = plane.reshape(1, 1);
    }
    cv::Mat joined;
    cv::hconcat(planes, joined);
    const int sizes[3] = {channels, height, width};
    // The reshape only succeeds when the image has exactly `channels` channels; OpenCV throws on a
    // differing element count.
    return joined.reshape(1, 3, sizes).clone();
}

}  // namespace

// The first setting present wins, in the order input_shape, image_size, limit_side, long_side; the
// later ones are ignored. With none given, the short side is brought up to at least 736.
DetResizeForTest::DetResizeForTest(const DetResizeForTestParam& p)
{
    if (!p.input_shape.empty()) {
        input_shape = p.input_shape;
        resize_type = 3;
    } else if (!p.image_size.empty()) {
        image_size = p.image_size;
        resize_type = 1;
        keep_aspect = p.keep_aspect;
    } else if (p.limit_side != 0) {
        limit_side = p.limit_side;
        limit_mode = p.limit_mode;
        resize_type = 0;
    } else if (p.long_side != 0) {
        long_side = p.long_side;
        resize_type = 2;
    } else {
        resize_type = 0;
        limit_side = 736;
        limit_mode = "min";
    }
    if (p.max_side != 0)
        max_side = p.max_side;
}

std::vector<cv::Mat> DetResizeForTest::Apply(std::vector<cv::Mat>& images, const void* params) const
{
    std::vector<cv::Mat> out;
    // A non-null `params` must point to a DetResizeForTestParam. Only its limit_side, limit_mode
    // and max_side count, taken as they stand without the constructor's defaults; the sizing rule
    // stays the constructor's.
    const auto* given = static_cast<const DetResizeForTestParam*>(params);
    for (const auto& image : images) {
        cv::Mat result = given ? Resize(image, given->limit_side, given->limit_mode, given->max_side)
                               : Resize(image, limit_side, limit_mode, max_side);
        if (result.empty())
            return {};
        out.push_back(result);
    }
    return out;
}

cv::Mat DetResizeForTest::Resize(const cv::Mat& image, int32_t side, const std::string& mode, int32_t maximum) const
{
    // Tiny images are first padded to at least 32 a side: 20 x 43 sums to 63 and becomes 32 x 43.
    // An image without rows and columns becomes a 32 x 32 canvas, so the ratios below do not
    // divide by zero.
    const cv::Mat source = image.rows + image.cols <= 63 ? ImagePadding(image, 0) : image;
    switch (resize_type) {
    case 0: return ResizeImageType0(source, side, mode, maximum);
    case 1: return ResizeImageType1(source);
    case 2: return ResizeImageType2(source);
    case 3: return ResizeImageType3(source);
    default: return {};
    }
}

// The image keeps its scale and sits in the top left corner; `value` fills the rest.
cv::Mat DetResizeForTest::ImagePadding(const cv::Mat& image, int value)
{
    const int type = image.empty() ? CV_8UC1 : image.type();
    cv::Mat canvas(std::max(image.rows, 32), std::max(image.cols, 32), type, cv::Scalar::all(value));
    if (!image.empty())
        image.copyTo(canvas(cv::Rect(0, 0, image.cols, image.rows)));
    return canvas;
}

// Scales by the limit, caps the long side, then rounds both sides to multiples of 32. With "min"
// and 736, 1000 rows by 600 columns get the ratio 1.227 and end as 1216 x 736. An unknown mode
// gives an empty image.
cv::Mat DetResizeForTest::ResizeImageType0(const cv::Mat& image, int32_t side, const std::string& mode,
                                           int32_t maximum) const
{
    const int h = image.rows, w = image.cols;
    float ratio;
    if (mode == "max")
        ratio = std::max(h, w) > side ? float(side) / float(std::max(h, w)) : 1.0f;
    else if (mode == "min")
        ratio = std::min(h, w) < side ? float(side) / float(std::min(h, w)) : 1.0f;
    else if (mode == "resize_long")
        ratio = float(side) / float(std::max(h, w));
    else
        return {};
    int h1 = int(float(h) * ratio), w1 = int(float(w) * ratio);
    // The cap comes before the rounding, so a cap that is no multiple of 32 can be exceeded by up
    // to 16: 1010 ends as 1024.
    if (std::max(h1, w1) > maximum) {
        const float r = float(maximum) / float(std::max(h1, w1));
        h1 = int(float(h1) * r);
        w1 = int(float(w1) * r);
    }
    h1 = std::max(roundHalfAway(double(h1) / 32.0) * 32, 32);
    w1 = std::max(roundHalfAway(double(w1) / 32.0) * 32, 32);
    return resized(image, w1, h1);
}

cv::Mat DetResizeForTest::ResizeImageType1(const cv::Mat& image) const
{
    if (image_size.empty() || (!keep_aspect && image_size.size() < 2))
        return {};
    const int height = image_size[0];
    int width;
    // The height is taken as given and the width follows the image, rounded up to a multiple of
    // 32: 100 x 330 at height 48 gives 158, then 160. Here image_size needs only one entry.
    if (keep_aspect)
        width = 32 * int(std::ceil(float(int(float(height) / float(image.rows) * float(image.cols))) / 32.0f));
    else
        width = image_size[1];
    return resized(image, width, height);
}

cv::Mat DetResizeForTest::ResizeImageType2(const cv::Mat& image) const
{
    const int h = image.rows, w = image.cols;
    const float ratio = float(long_side) / float(h > w ? h : w);
    // Adding 127 before the integer division rounds up to a multiple of 128: with long_side 960,
    // an image of 1000 x 500 ends as 1024 x 512.
    const int h1 = (int(float(h) * ratio) + 127) / 128 * 128;
    const int w1 = (int(float(w) * ratio) + 127) / 128 * 128;
    return resized(image, w1, h1);
}

cv::Mat DetResizeForTest::ResizeImageType3(const cv::Mat& image) const
{
    if (input_shape.size() != 3)
        return {};
    // input_shape holds channels, height, width, while `resized` takes the width first.
    return resized(image, input_shape[2], input_shape[1]);
}

std::vector<cv::Mat> OCRReisizeNormImg::Apply(std::vector<cv::Mat>& images, const void*) const
{
    std::vector<cv::Mat> out;
    for (const auto& image : images) {
        cv::Mat result = static_shape.empty() ? Resize(image) : StaticResize(image);
        if (result.empty())
            return {};
        out.push_back(result);
    }
    return out;
}

cv::Mat OCRReisizeNormImg::Resize(const cv::Mat& image) const
{
    if (image.empty() || base_shape.size() < 3)
        return {};
    const float ratio = std::max(float(image.cols) / float(image.rows), float(base_shape[2]) / float(base_shape[1]));
    return ResizeNormImg(image, ratio);
}

// Relies on Resize having checked that the image is not empty and base_shape has three entries.
cv::Mat OCRReisizeNormImg::ResizeNormImg(const cv::Mat& image, float ratio) const
{
    const int channels = base_shape[0], height = base_shape[1];
    int tensor_width = int(float(height) * ratio);
    int width;
    cv::Mat scaled;
    if (tensor_width > 3200) {
        // Past 3200 the line is squeezed to exactly that width, whatever its proportions, and no
        // padding remains.
        tensor_width = width = 3200;
        scaled = resized(image, 3200, height);
    } else {
        width = int(std::ceil(float(image.cols) / float(image.rows) * float(height)));
        // Rounding up can pass the truncated tensor width: 1001 x 100 at height 48 is 480.48, so
        // 481 here against a tensor of 480. Without the minimum the copy below would run over the
        // row's end.
        width = std::min(width, tensor_width);
        scaled = resized(image, width, height);
    }
    if (scaled.empty())
        return {};
    const cv::Mat normalised = channelFirst(scaled, channels, height, width);
    const int sizes[3] = {channels, height, tensor_width};
    // Columns right of the line stay 0, the middle of the -1 ... 1 range.
    cv::Mat tensor(3, sizes, CV_32F, cv::Scalar(0));
    // The rows of the two buffers differ in length, so each row of each channel is copied on its
    // own.
    for (int row = 0; row < channels * height; ++row) {
        const float* source = normalised.ptr<float>() + size_t(row) * width;
        std::copy(source, source + width, tensor.ptr<float>() + size_t(row) * tensor_width);
    }
    return tensor;
}

// Stretches to the static size without keeping proportions or padding.
cv::Mat OCRReisizeNormImg::StaticResize(const cv::Mat& image) const
{
    if (image.empty() || static_shape.size() < 3)
        return {};
    const cv::Mat scaled = resized(image, static_shape[2], static_shape[1]);
    if (scaled.empty())
        return {};
    return channelFirst(scaled, static_shape[0], static_shape[1], static_shape[2]);
}

}  // namespace Pagemind::Common
