#pragma once

// Reading and writing the picture files the libraries meet: PNG, JPEG, TIFF, BMP and WebP in,
// those and JPEG 2000 out. Pictures are OpenCV matrices in OpenCV's channel order (grey, B G R,
// B G R A) and come out as the file stores them: 8 bits a sample, 16 for 16-bit PNG and TIFF, no
// orientation applied. The codec libraries are the ones the OCR stack loads anyway, so reading a
// picture costs no library of its own.

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Pagemind::ImageCodec {

enum class Format { Png, Jpeg, Jpeg2000, Tiff, Bmp, Webp };

// The largest picture read or written, in bytes of samples.
constexpr uint64_t kMaxPictureBytes = uint64_t(1) << 31;

struct EncodeOptions {
    int pngCompression = -1;  // 0-9; below 0 the fastest setting
    int jpegQuality = 95;     // 0-100
};

// The picture in the bytes, or an empty matrix when they hold none this codec reads, are damaged
// or cut short, or the picture would be larger than kMaxPictureBytes.
cv::Mat decode(const uint8_t* bytes, size_t length);
cv::Mat read(const std::string& path);

// The format a file name's extension asks for (.png, .jpg/.jpeg, .jp2, .tif/.tiff, .bmp, .webp).
std::optional<Format> formatOfPath(const std::string& path);

// The file bytes of an 8-bit picture of 1, 3 or 4 channels (16-bit too for PNG and TIFF); false,
// with `out` empty, when the format cannot hold it. JPEG drops alpha, WebP is lossless.
bool encode(const cv::Mat& picture, Format format, std::vector<uint8_t>& out, const EncodeOptions& options = {});
// Encodes in the format of the path's extension and writes the file; false when the extension is
// unknown, the picture cannot be encoded or the file cannot be written.
bool write(const std::string& path, const cv::Mat& picture, const EncodeOptions& options = {});

}  // namespace Pagemind::ImageCodec
