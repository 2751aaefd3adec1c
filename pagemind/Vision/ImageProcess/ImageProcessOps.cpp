/*
 * Cuts pages into network input and joins network answers back into pages, with free functions
 * that share no state. A caller cuts an image with _image_to_patches, normalises a patch, makes it
 * planar in place and copies it out as a vector; on the way back _vector_to_chw_mat rebuilds an
 * interleaved matrix and _patches_to_image joins the results. Cutting and joining work out the
 * patch positions separately, so both need the same divisor, and the joining needs the patches in
 * the order they were cut.
 */
#include "Vision/ImageProcess/ImageProcessOps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace Pagemind::ImageProcess {

namespace im_preprocess_op {

void _image_to_patches(std::vector<cv::Mat>& patches, const cv::Mat& image, int32_t patch_height, int32_t patch_width,
                       int32_t divisor)
{
    const int32_t rows = image.rows, cols = image.cols;
    if (rows <= 0 || cols <= 0 || patch_height <= 0 || patch_width <= 0 || divisor <= 0)
        return;
    for (int32_t r = 0;;) {
        for (int32_t c = 0;;) {
            // The intersection drops the part of the patch past the right or bottom edge; a
            // smaller result takes the padded branch.
            const cv::Rect inside = cv::Rect(c, r, patch_width, patch_height) & cv::Rect(0, 0, cols, rows);
            if (inside.width == patch_width && inside.height == patch_height) {
                patches.push_back(image(inside).clone());
            } else {
                cv::Mat patch(patch_height, patch_width, CV_8UC3, cv::Scalar::all(0));
                image(inside).copyTo(patch(cv::Rect(0, 0, inside.width, inside.height)));
                patches.push_back(patch);
            }
            if (c + patch_width >= cols)
                break;
            // With 256 columns and a divisor of 8 the step is 256 - 32 = 224, so an image 500 wide
            // is cut at 0, 224 and 448, the last patch holding 52 real columns. The loop ends
            // because the step is positive, which takes a divisor of 2 or more.
            c = c + patch_width - patch_width / divisor;
        }
        if (r + patch_height >= rows)
            break;
        r = r + patch_height - patch_height / divisor;
    }
}

void _patches_to_image(const std::vector<cv::Mat>& patches, cv::Mat& output, int32_t rows, int32_t cols, int32_t,
                       int32_t divisor)
{
    cv::Mat mask(rows, cols, CV_8U, cv::Scalar(0));
    int32_t r = 0, c = 0;
    for (const cv::Mat& patch : patches) {
        const int32_t pr = patch.rows, pc = patch.cols;
        // Clipping to the image leaves out the zero padding of the edge patches.
        const int32_t last_row = std::min(r + pr, rows), last_col = std::min(c + pc, cols);
        for (int32_t y = r; y < last_row; ++y) {
            const auto* source = patch.ptr<cv::Vec3f>(y - r);
            auto* target = output.ptr<cv::Vec3f>(y);
            const uint8_t* written = mask.ptr<uint8_t>(y);
            for (int32_t x = c; x < last_col; ++x) {
                // Later values weigh more where several patches meet: 0.2, 0.4 and 0.8 give 0.3
                // and then 0.55.
                if (written[x] == 1) {
                    for (int k = 0; k < 3; ++k)
                        target[x][k] = (target[x][k] + source[x - c][k]) * 0.5f;
                } else {
                    target[x] = source[x - c];
                }
            }
        }
        if (last_row > r && last_col > c)
            mask(cv::Range(r, last_row), cv::Range(c, last_col)).setTo(1);
        // The same test and step as in the cutting, taken here from the patch's own size; a patch
        // that reaches the right edge starts the next band.
        if (c + pc < cols) {
            c = std::min(c + pc - pc / divisor, cols - 1);
        } else {
            r = std::min(r + pr - pr / divisor, rows - 1);
            c = 0;
        }
    }
    output.convertTo(output, CV_8UC3, 255.0);
}

void _resize_image(cv::Mat& image, int32_t target, bool width_is_long)
{
    // The short side is truncated to whole pixels: 3000 × 2000 with a target of 1500 has the ratio
    // 1.5 and becomes 1500 × 1000.
    const float ratio = float(image.cols) / float(image.rows);
    const cv::Size size = width_is_long ? cv::Size(target, int32_t(float(target) / ratio))
                                        : cv::Size(int32_t(ratio * float(target)), target);
    cv::resize(image, image, size, 0, 0, cv::INTER_LINEAR);
}

void _resize_image(cv::Mat& image, int32_t width, int32_t height)
{
    cv::resize(image, image, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
}

void _normalize(cv::Mat& image, std::vector<float> divisors, std::vector<float> means, bool scale)
{
    if (scale)
        image.convertTo(image, CV_32FC3, 1.0 / 255.0);
    // forEach may use several threads, which works because a call writes its own pixel and just
    // reads the two vectors. Both vectors need three entries.
    image.forEach<cv::Vec3f>([&](cv::Vec3f& pixel, const int*) {
        for (int k = 0; k < 3; ++k)
            pixel[k] = (pixel[k] - means[size_t(k)]) / divisors[size_t(k)];
    });
}

void _hwc_to_chw(cv::Mat& image, std::vector<cv::Mat>& channels, int32_t plane)
{
    if (image.channels() != 3 || image.depth() != CV_32F || plane < 0 || int64_t(plane) > int64_t(image.total()))
        return;
    // The split has to come first, since the copy below overwrites the samples it reads.
    cv::split(image, channels);
    // The planes are written through one pointer, which needs rows without gaps between them.
    if (!image.isContinuous())
        image = image.clone();
    auto* data = image.ptr<float>();
    for (size_t k = 0; k < 3; ++k)
        std::memcpy(data + k * size_t(plane), channels[k].ptr<float>(), size_t(plane) * sizeof(float));
}

void _permute(const cv::Mat& image, float* buffer)
{
    const size_t plane = size_t(image.rows) * size_t(image.cols);
    // The header wraps a part of `buffer`, so extractChannel writes straight into it; this needs a
    // CV_32F image, the header's own type.
    for (int k = 0; k < image.channels(); ++k)
        cv::extractChannel(image, cv::Mat(image.rows, image.cols, CV_32F, buffer + size_t(k) * plane), k);
}

std::vector<float> _mat_to_vector(const cv::Mat& image)
{
    const cv::Mat continuous = image.isContinuous() ? image : image.clone();
    const auto* data = continuous.ptr<float>();
    return std::vector<float>(data, data + continuous.total() * size_t(continuous.channels()));
}

}  // namespace im_preprocess_op

namespace im_postprocess_op {

cv::Mat _vector_to_chw_mat(const std::vector<float>& values, int32_t rows, int32_t cols)
{
    const size_t plane = size_t(rows) * size_t(cols);
    if (rows <= 0 || cols <= 0 || values.size() < 3 * plane)
        return {};
    std::vector<cv::Mat> planes;
    // These are headers over the caller's values; merge reads them and allocates its own memory,
    // so the result outlives the vector.
    for (size_t k = 0; k < 3; ++k)
        planes.emplace_back(rows, cols, CV_32F, const_cast<float*>(values.data()) + k * plane);
    cv::Mat merged;
    cv::merge(planes, merged);
    return merged;
}

void _chw_to_hwc(cv::Mat& image, std::vector<cv::Mat>&, int32_t plane)
{
    constexpr int32_t side = 256;
    if (plane != side * side || image.depth() != CV_32F || !image.isContinuous()
        || image.total() * size_t(image.channels()) < size_t(3 * plane))
        return;
    // The samples are copied out before `image` is pointed at the new matrix; other headers on the
    // old data still see it planar.
    image = _vector_to_chw_mat(im_preprocess_op::_mat_to_vector(image), side, side);
}

}  // namespace im_postprocess_op

}  // namespace Pagemind::ImageProcess
