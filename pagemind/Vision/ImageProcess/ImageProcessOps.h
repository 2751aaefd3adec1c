#pragma once

// Stateless helpers of the image processor: cutting images into overlapping patches and putting
// them back, resizing, normalising, and moving samples between the interleaved layout of
// matrices (height, width, channels) and the planar layout of network tensors (channels,
// height, width).

#include <opencv2/core.hpp>

#include <vector>

namespace Pagemind::ImageProcess {

namespace im_preprocess_op {

// Appends a × b patches of an 8-bit 3-channel image, row band by row band, left to right.
// Neighbours overlap by a / d rows and b / d columns; patches reaching past the image are
// zero-padded at the bottom and right.
void _image_to_patches(std::vector<cv::Mat>& patches, const cv::Mat& image, int32_t patch_height, int32_t patch_width,
                       int32_t divisor);
// Writes float patches back into `output` (float, 3 channels, rows × cols, made by the caller)
// in the order _image_to_patches cut them; a pixel written again becomes the mean of what it
// held and the new value. The output ends as 8-bit samples (× 255, rounded, saturated).
void _patches_to_image(const std::vector<cv::Mat>& patches, cv::Mat& output, int32_t rows, int32_t cols,
                       int32_t channels, int32_t divisor);
// Resizes so that the long side (the width when `width_is_long`) becomes `target`.
void _resize_image(cv::Mat& image, int32_t target, bool width_is_long);
void _resize_image(cv::Mat& image, int32_t width, int32_t height);
// (value − mean[c]) / divisor[c] on a 3-channel float matrix; with `scale`, the 8-bit matrix is
// first made float and scaled by 1/255.
void _normalize(cv::Mat& image, std::vector<float> divisors, std::vector<float> means, bool scale);
// Rewrites the matrix's own data as three planes of `plane` samples; the matrix still describes
// itself as interleaved. Nothing happens for other than 3 channels or a plane larger than the image.
void _hwc_to_chw(cv::Mat& image, std::vector<cv::Mat>& channels, int32_t plane);
// Copies a float matrix plane by plane into `buffer` (channels × rows × cols floats).
void _permute(const cv::Mat& image, float* buffer);
// The float samples in memory order.
std::vector<float> _mat_to_vector(const cv::Mat& image);

}  // namespace im_preprocess_op

namespace im_postprocess_op {

// A rows × cols float 3-channel matrix from planar values; empty when fewer than 3 × rows × cols.
cv::Mat _vector_to_chw_mat(const std::vector<float>& values, int32_t rows, int32_t cols);
// Reads planar data of 3 × 256 × 256 floats into a 256 × 256 3-channel matrix; the matrix is left
// as it is unless `plane` is 65,536 and it holds that many floats.
void _chw_to_hwc(cv::Mat& image, std::vector<cv::Mat>& channels, int32_t plane);

}  // namespace im_postprocess_op

}  // namespace Pagemind::ImageProcess
