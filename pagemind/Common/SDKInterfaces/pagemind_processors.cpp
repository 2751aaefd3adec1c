/*
 * Implements the image steps that processors chain before a network: resizing, cropping, colour
 * order, normalising, channel-first layout and stacking into a batch. Each step takes a list of
 * images and returns a new one. Most go through eachOrNothing, so a rejected image shows as an
 * empty result for the whole list rather than as a gap. The batch steps come last, since they need
 * images of matching dimensions, and ToBatchUniform pads the images before it hands them to
 * ToBatch.
 */
#include "Common/SDKInterfaces/pagemind_processors.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Common {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Each image through `one`; any empty output empties the whole result.
template <typename One>
std::vector<cv::Mat> eachOrNothing(const std::vector<cv::Mat>& images, One one)
{
    std::vector<cv::Mat> out;
    out.reserve(images.size());
    for (const auto& image : images) {
        cv::Mat result = one(image);
        if (result.empty())
            return {};
        out.push_back(std::move(result));
    }
    return out;
}

// Folds (x * scale - mean) / std into one multiplication and one addition per channel. With scale
// 1/255, mean 0.485 and std 0.229, the value 255 gives about 2.25. Lists shorter than three make
// `at` throw.
void setNormalization(float scale, const std::vector<float>& mean, const std::vector<float>& std, float* alpha,
                      float* beta)
{
    for (size_t c = 0; c < 3; ++c) {
        alpha[c] = scale / std.at(c);
        beta[c] = -mean.at(c) / std.at(c);
    }
}

// The three channels of an image of 8-bit or float values, as float planes; none for another image.
std::vector<cv::Mat> floatPlanes(const cv::Mat& image)
{
    if (image.empty() || image.channels() != 3 || (image.depth() != CV_8U && image.depth() != CV_32F))
        return {};
    cv::Mat floats;
    // Shares the caller's pixels, which is harmless because split writes the planes into memory of
    // their own.
    if (image.depth() == CV_32F)
        floats = image;
    else
        image.convertTo(floats, CV_32F, 1, 0);
    std::vector<cv::Mat> channels;
    cv::split(floats, channels);
    return channels;
}

cv::Mat normalizeThree(const cv::Mat& image, const float* alpha, const float* beta)
{
    std::vector<cv::Mat> channels = floatPlanes(image);
    if (channels.empty())
        return {};
    for (int c = 0; c < 3; ++c)
        channels[c] = channels[c] * alpha[c] + beta[c];
    cv::Mat merged;
    cv::merge(channels, merged);
    return merged;
}

}  // namespace

// A single number stands for a square. An unknown interpolation name leaves the member's default,
// and the name is not looked at when the size is invalid.
Resize::Resize(const std::vector<int>& size, bool keep, int multiple, const std::string& name)
    : target_size(size.size() == 1 ? std::vector<int>{size[0], size[0]} : size), keep_ratio(keep), size_multiple(multiple)
{
    if (CheckImageSize()) {
        const int code = GetInterp(upper(name));
        if (code >= 0)
            interpolation = code;
    }
}

int Resize::GetInterp(const std::string& name)
{
    static const std::map<std::string, int> table = {
        {"NEAREST", cv::INTER_NEAREST}, {"LINEAR", cv::INTER_LINEAR}, {"BICUBIC", cv::INTER_CUBIC},
        {"AREA", cv::INTER_AREA},       {"LANCZOS4", cv::INTER_LANCZOS4},
    };
    const auto found = table.find(name);
    return found == table.end() ? -1 : found->second;
}

bool Resize::CheckImageSize() const
{
    return target_size.size() == 2 && target_size[0] > 0 && target_size[1] > 0;
}

// Finds the largest scale that fits the target whichever way round it is given, as only its
// smaller and larger numbers count. For target 1333, 800 and an image of 1920 x 1080 the scales
// are 0.741 and 0.694; the lesser gives 1333 x 750. Neither image side may be zero.
std::pair<std::vector<int>, double> Resize::RescaleSize(int width, int height) const
{
    const double a = target_size.at(0), b = target_size.at(1);
    const double scale = std::min(std::min(a, b) / std::min(width, height), std::max(a, b) / std::max(width, height));
    return {{int(std::round(width * scale)), int(std::round(height * scale))}, scale};
}

cv::Mat Resize::ResizeOne(const cv::Mat& image) const
{
    if (image.empty() || target_size.size() < 2)
        return {};
    // The order is width, height, as in cv::Size.
    std::vector<int> size = target_size;
    if (keep_ratio)
        size = RescaleSize(image.cols, image.rows).first;
    // Rounds each side up on its own, so the proportions can shift a little: with 32, 1333 x 750
    // becomes 1344 x 768.
    if (size_multiple > 0)
        for (int& v : size)
            v = int(size_multiple * std::ceil(double(v) / size_multiple));
    if (size[0] <= 0 || size[1] <= 0)
        return {};
    cv::Mat out;
    cv::resize(image, out, cv::Size(size[0], size[1]), 0, 0, interpolation);
    return out;
}

std::vector<cv::Mat> Resize::Apply(std::vector<cv::Mat>& images, const void*) const
{
    return eachOrNothing(images, [this](const cv::Mat& image) { return ResizeOne(image); });
}

ResizeByShort::ResizeByShort(int target, int multiple, const std::string& name) : target_short(target), size_multiple(multiple)
{
    const int code = Resize::GetInterp(upper(name));
    if (code >= 0)
        interpolation = code;
}

// Brings the shorter side to target_short and lets the other follow. With target 640 and multiple
// 32, an image of 480 rows and 700 columns becomes 640 x 933, then 640 x 960.
cv::Mat ResizeByShort::ResizeOne(const cv::Mat& image) const
{
    if (image.empty())
        return {};
    const float scale = float(double(target_short) / std::min(image.rows, image.cols));
    int rows = int(std::round(float(image.rows) * scale));
    int cols = int(std::round(float(image.cols) * scale));
    if (size_multiple > 0) {
        rows = int(float(size_multiple) * std::ceil(float(rows) / float(size_multiple)));
        cols = int(float(size_multiple) * std::ceil(float(cols) / float(size_multiple)));
    }
    if (rows <= 0 || cols <= 0)
        return {};
    cv::Mat out;
    cv::resize(image, out, cv::Size(cols, rows), 0, 0, interpolation);
    return out;
}

std::vector<cv::Mat> ResizeByShort::Apply(std::vector<cv::Mat>& images, const void*) const
{
    return eachOrNothing(images, [this](const cv::Mat& image) { return ResizeOne(image); });
}

std::vector<cv::Mat> CenterCrop::Apply(std::vector<cv::Mat>& images, const void*) const
{
    std::vector<cv::Mat> out;
    for (const auto& image : images) {
        // A too small image ends the loop, but the crops made before it are still returned. The
        // result can therefore be shorter than the input, unlike with the steps built on
        // eachOrNothing.
        if (image.rows < crop_height || image.cols < crop_width) {
            PMLogger(false, "[ERROR]") << "Pagemind/Common/SDKInterfaces/pagemind_processors" << "(" << __LINE__
                                       << ")::" << "Apply" << "\t" << "[CenterCrop] Image size less than crop size"
                                       << std::endl;
            break;
        }
        // An odd remainder leaves the extra column or row on the right or at the bottom: 225
        // columns cropped to 224 start at 0.
        const int x = (image.cols - crop_width) / 2, y = (image.rows - crop_height) / 2;
        // The clone gives the crop its own pixels instead of a view into the source image.
        out.push_back(image(cv::Rect(x, y, crop_width, crop_height)).clone());
    }
    return out;
}

std::vector<cv::Mat> BGR2RGB::Apply(std::vector<cv::Mat>& images, const void*) const
{
    std::vector<cv::Mat> out;
    for (const auto& image : images) {
        cv::Mat converted;
        // OpenCV throws on an empty image, so here it does not lead to an empty result.
        cv::cvtColor(image, converted, cv::COLOR_BGR2RGB);
        out.push_back(converted);
    }
    return out;
}

// The codes select the branch in Apply: 0 for BGR, 1 for RGB, 2 for gray. The match is
// case-sensitive, and any other name means BGR.
int ReadImage::StringToFormat(const std::string& name)
{
    if (name == "RGB")
        return 1;
    if (name == "GRAY")
        return 2;
    return 0;
}

std::vector<cv::Mat> ReadImage::Apply(std::vector<cv::Mat>& images, const void*) const
{
    // Three-channel input is taken to be BGR. An image with another channel count than 1 or 3
    // leaves `out` empty and so empties the whole result.
    return eachOrNothing(images, [this](const cv::Mat& image) {
        cv::Mat out;
        if (image.empty())
            return out;
        const int channels = image.channels();
        if (channels != 1 && channels != 3)
            return out;
        switch (format) {
        case 0:
            if (channels == 1)
                cv::cvtColor(image, out, cv::COLOR_GRAY2BGR);
            else
                out = image.clone();
            break;
        case 1:
            cv::cvtColor(image, out, channels == 1 ? cv::COLOR_GRAY2RGB : cv::COLOR_BGR2RGB);
            break;
        case 2:
            if (channels == 1)
                out = image.clone();
            else
                cv::cvtColor(image, out, cv::COLOR_BGR2GRAY);
            break;
        default:
            break;
        }
        return out;
    });
}

Normalize::Normalize(float scale, const std::vector<float>& mean, const std::vector<float>& std)
{
    setNormalization(scale, mean, std, alpha, beta);
}

// Uses one mean and one deviation for all three channels.
Normalize::Normalize(const float& scale, const float& mean, const float& std)
{
    setNormalization(scale, {mean, mean, mean}, {std, std, std}, alpha, beta);
}

cv::Mat Normalize::NormalizeOne(const cv::Mat& image) const
{
    return normalizeThree(image, alpha, beta);
}

std::vector<cv::Mat> Normalize::Apply(std::vector<cv::Mat>& images, const void*) const
{
    return eachOrNothing(images, [this](const cv::Mat& image) { return NormalizeOne(image); });
}

NormalizeImage::NormalizeImage(float scale, const std::vector<float>& mean, const std::vector<float>& std)
{
    setNormalization(scale, mean, std, alpha, beta);
}

cv::Mat NormalizeImage::Normalize(const cv::Mat& image) const
{
    return normalizeThree(image, alpha, beta);
}

// Produces a 1 x 3 x rows x columns tensor in one pass, the layout that normalising,
// ToCHWImage::Apply and ToBatch::Apply give for a single image, without their intermediate copies.
cv::Mat NormalizeImage::PlanarBatch(const cv::Mat& image) const
{
    if (image.empty() || image.channels() != 3 || (image.depth() != CV_8U && image.depth() != CV_32F))
        return {};
    const int sizes[4] = {1, 3, image.rows, image.cols};
    cv::Mat batch(4, sizes, CV_32F);
    // The three planes side by side, each written straight into the batch with the scaling
    // Normalize makes (the channel and its float values are exact copies).
    cv::parallel_for_(cv::Range(0, 3), [&](const cv::Range& range) {
        // Each channel writes only its own plane of the batch, so the threads need no lock.
        for (int c = range.start; c < range.end; ++c) {
            cv::Mat channel, floats;
            cv::extractChannel(image, channel, c);
            if (channel.depth() == CV_32F)
                floats = channel;
            else
                channel.convertTo(floats, CV_32F, 1, 0);
            // This is a header over the batch's memory. Its size and type already match what
            // convertTo needs, so the values land in the batch; a mismatch would make OpenCV
            // allocate a separate buffer.
            cv::Mat plane(image.rows, image.cols, CV_32F, batch.ptr<float>(0, c));
            floats.convertTo(plane, CV_32F, alpha[c], beta[c]);
        }
    });
    return batch;
}

std::vector<cv::Mat> NormalizeImage::Apply(std::vector<cv::Mat>& images, const void*) const
{
    return eachOrNothing(images, [this](const cv::Mat& image) { return Normalize(image); });
}

// Turns interleaved pixels into a 3 x rows x columns array and keeps the element type. For a 2 x 2
// image, the four values of channel 0 come first, then those of channels 1 and 2.
std::vector<cv::Mat> ToCHWImage::Apply(std::vector<cv::Mat>& images, const void*) const
{
    return eachOrNothing(images, [](const cv::Mat& image) {
        if (image.empty() || image.channels() != 3)
            return cv::Mat();
        std::vector<cv::Mat> channels;
        cv::split(image, channels);
        for (auto& channel : channels)
            channel = channel.reshape(1, 1);
        cv::Mat joined;
        cv::hconcat(channels, joined);
        const int sizes[3] = {3, image.rows, image.cols};
        return joined.reshape(1, 3, sizes).clone();
    });
}

// Unlike Apply, this returns a two-dimensional float array with one row per channel and rows *
// columns values in each. The pixels are read as bytes, so the images must be 8-bit.
std::vector<cv::Mat> ToCHWImage::operator()(const std::vector<cv::Mat>& images) const
{
    return eachOrNothing(images, [](const cv::Mat& image) {
        if (image.empty() || image.channels() != 3)
            return cv::Mat();
        cv::Mat out(3, image.rows * image.cols, CV_32F);
        for (int y = 0; y < image.rows; ++y)
            for (int x = 0; x < image.cols; ++x)
                for (int c = 0; c < 3; ++c)
                    out.at<float>(c, y * image.cols + x) = float(image.ptr<uint8_t>(y)[x * 3 + c]);
        return out;
    });
}

// Stacks equally sized images along a new first dimension. The caller's list is changed: its
// entries end up as single-row arrays.
std::vector<cv::Mat> ToBatch::Apply(std::vector<cv::Mat>& images, const void*) const
{
    if (images.empty())
        return {};
    const cv::Mat& first = images.front();
    // The shape must be recorded before the loop that flattens the images, because `first` refers
    // to an entry of that same list.
    std::vector<int> shape = {int(images.size())};
    for (int d = 0; d < first.dims; ++d)
        shape.push_back(first.size[d]);
    // All sizes are compared before any entry is altered, so a size mismatch leaves the list as it
    // was.
    for (const auto& image : images) {
        if (image.dims != first.dims)
            return {};
        for (int d = 0; d < first.dims; ++d)
            if (image.size[d] != first.size[d])
                return {};
    }
    for (auto& image : images) {
        // Only continuous data can be reshaped to one row.
        if (!image.isContinuous())
            image = image.clone();
        image = image.reshape(1, 1);
    }
    cv::Mat stacked;
    cv::vconcat(images, stacked);
    // Flattening turns channels into extra columns, which `shape` does not count. Two 2 x 2 images
    // of three channels hold 24 values against 8 in the shape, so interleaved images give an empty
    // result.
    if (stacked.total() != [&] {
            size_t n = 1;
            for (int s : shape)
                n *= size_t(s);
            return n;
        }())
        return {};
    return {stacked.reshape(1, int(shape.size()), shape.data()).clone()};
}

// Keeps the channels interleaved: the result is count x rows x columns x channels in float, and
// the input list stays unchanged.
std::vector<cv::Mat> ToBatch::operator()(const std::vector<cv::Mat>& images) const
{
    if (images.empty())
        return {};
    const cv::Mat& first = images.front();
    for (const auto& image : images)
        if (image.rows != first.rows || image.cols != first.cols || image.channels() != first.channels())
            return {};
    const int sizes[4] = {int(images.size()), first.rows, first.cols, first.channels()};
    cv::Mat out(4, sizes, CV_32F);
    const size_t per_image = size_t(first.rows) * first.cols * first.channels();
    for (size_t i = 0; i < images.size(); ++i) {
        cv::Mat floats;
        // The copy below reads one unbroken block, so float images with gaps between rows are
        // cloned; convertTo already allocates continuous memory.
        if (images[i].depth() == CV_32F)
            floats = images[i].isContinuous() ? images[i] : images[i].clone();
        else
            images[i].convertTo(floats, CV_32F, 1);
        std::copy(floats.ptr<float>(), floats.ptr<float>() + per_image, out.ptr<float>() + i * per_image);
    }
    return {out};
}

// Pads the last dimension with zeros at its end up to the longest image, so widths 320 and 480
// both become 480. All other dimensions and the type must agree, otherwise the result is empty.
std::vector<cv::Mat> ToBatchUniform::Apply(std::vector<cv::Mat>& images, const void* params) const
{
    if (images.empty())
        return {};
    const cv::Mat& first = images.front();
    int longest = 0;
    for (const auto& image : images) {
        if (image.dims != first.dims || image.type() != first.type())
            return {};
        for (int d = 0; d + 1 < first.dims; ++d)
            if (image.size[d] != first.size[d])
                return {};
        longest = std::max(longest, image.size[image.dims - 1]);
    }
    std::vector<cv::Mat> padded;
    for (const auto& image : images) {
        if (image.size[image.dims - 1] == longest) {
            padded.push_back(image.clone());
            continue;
        }
        std::vector<int> sizes(image.size.p, image.size.p + image.dims);
        sizes.back() = longest;
        cv::Mat wide(image.dims, sizes.data(), image.type(), cv::Scalar::all(0));
        std::vector<cv::Range> ranges(size_t(image.dims), cv::Range::all());
        ranges.back() = cv::Range(0, image.size[image.dims - 1]);
        // The selected region is a view of matching size and type, so copyTo fills `wide` in
        // place.
        image.copyTo(wide(ranges.data()));
        padded.push_back(wide);
    }
    // ToBatch flattens the entries of the list it receives; passing `padded` keeps the caller's
    // images intact.
    return ToBatch::Apply(padded, nullptr);
}

}  // namespace Pagemind::Common
