// Image files and the page model's image records.

#include <opencv2/imgproc.hpp>

#include <leptonica/allheaders.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_directory.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"

namespace nimbra::utils {

using namespace nimbra::base;

namespace {

// The picture holds OpenCV's blue-first bytes and the encoder expects red first, so each accepted
// layout becomes three-channel RGB: alpha is dropped and a grey value is repeated three times. Two
// channels, or more than four, give false before a file is created.
bool write_tga(const cv::Mat& picture, const std::string& path)
{
    cv::Mat rgb;
    switch (picture.channels()) {
    case 4: cv::cvtColor(picture, rgb, cv::COLOR_BGRA2RGB); break;
    case 3: cv::cvtColor(picture, rgb, cv::COLOR_BGR2RGB); break;
    case 1: cv::cvtColor(picture, rgb, cv::COLOR_GRAY2RGB); break;
    default: return false;
    }
    // The pointer closes the file on each way out; when fopen fails it holds null and fclose is
    // not called.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(NimDirectory::u8str_to_path(path).c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    const auto write = [](void* context, void* data, int size) {
        std::fwrite(data, 1, size_t(size), static_cast<FILE*>(context));
    };
    // The encoder takes no row stride and reads rows of cols * 3 bytes back to back, so padding
    // between rows would shear the image.
    if (!rgb.isContinuous())
        rgb = rgb.clone();
    return stbi_write_tga_to_func(write, file.get(), rgb.cols, rgb.rows, 3, rgb.data) != 0;
}

// One palette frame: Leptonica's octree quantiser without dithering, written as GIF.
bool write_gif(const cv::Mat& picture, const std::string& path)
{
    // cvtColor throws on an empty picture, so this must come before the conversion.
    if (picture.empty())
        return false;
    cv::Mat rgba;
    switch (picture.channels()) {
    case 4: cv::cvtColor(picture, rgba, cv::COLOR_BGRA2RGBA); break;
    case 3: cv::cvtColor(picture, rgba, cv::COLOR_BGR2RGBA); break;
    case 1: cv::cvtColor(picture, rgba, cv::COLOR_GRAY2RGBA); break;
    default: return false;
    }
    PIX* full = pixCreate(rgba.cols, rgba.rows, 32);
    if (!full)
        return false;
    for (int y = 0; y < rgba.rows; ++y) {
        // Leptonica counts its row stride in 32-bit words, which matches the step of an l_uint32
        // pointer; a byte stride here would land on the wrong row.
        l_uint32* line = pixGetData(full) + size_t(y) * pixGetWpl(full);
        const cv::Vec4b* source = rgba.ptr<cv::Vec4b>(y);
        for (int x = 0; x < rgba.cols; ++x) {
            const cv::Vec4b& p = source[x];
            composeRGBAPixel(p[0], p[1], p[2], p[3], line + x);
        }
    }
    setMsgSeverity(L_SEVERITY_ERROR);  // the quantiser's notes are not the caller's business
    // The 240 colours fit the 256 entries a GIF palette can hold.
    PIX* palette = pixOctreeColorQuant(full, 240, 0);
    // The full picture is released before the null check, so a failed quantisation does not leak
    // it.
    pixDestroy(&full);
    if (!palette)
        return false;
    // pixWrite returns 0 on success, hence the comparison.
    const bool written = pixWrite(NimDirectory::u8str_to_path(path).c_str(), palette, IFF_GIF) == 0;
    pixDestroy(&palette);
    return written;
}

// The record's bytes as a picture, without a copy; empty when they cannot be one.
cv::Mat record_picture(const Rect& rect, const std::vector<uint8_t>& pixels, int width, int height, int channels)
{
    // A width or height of 0 passes this test but yields an empty Mat, which both callers turn
    // into false.
    if (!is_valid_rect(rect) || pixels.empty() || width < 0 || height < 0 || channels <= 0)
        return {};
    int type;
    switch (channels) {
    case 1: type = CV_8UC1; break;
    case 3: type = CV_8UC3; break;
    case 4: type = CV_8UC4; break;
    default: return {};
    }
    // The product is taken in 64 bits so that large sizes do not wrap in int. A 4 x 3 record of 3
    // channels needs 36 bytes; a longer buffer is accepted and its tail ignored.
    if (uint64_t(pixels.size()) < uint64_t(width) * uint64_t(height) * uint64_t(channels))
        return {};
    // The Mat borrows the vector's memory: it must not outlive the record, and nobody may write
    // through it, since the const is cast away only to suit the constructor.
    return cv::Mat(height, width, type, const_cast<uint8_t*>(pixels.data()));
}

// The size fields are overwritten but the pixels are appended, so the record must arrive with an
// empty pixel vector for the two to agree.
template <typename Record>
void fill_record(const cv::Mat& picture, Record& record)
{
    record.channels = picture.channels();
    record.width = picture.cols;
    record.height = picture.rows;
    const size_t row_bytes = size_t(picture.cols) * picture.elemSize();
    record.pixels.reserve(record.pixels.size() + row_bytes * size_t(picture.rows));
    // Rows are copied one at a time because a Mat that views part of a larger one has a step wider
    // than row_bytes; the record's rows end up tightly packed, 30 bytes each for 10 BGR pixels of
    // 8 bits.
    for (int y = 0; y < picture.rows; ++y) {
        const uint8_t* row = picture.ptr<uint8_t>(y);
        record.pixels.insert(record.pixels.end(), row, row + row_bytes);
    }
}

}  // namespace

cv::Mat NimCVUtils::load_image(const std::string& path)
{
    const auto file_path = NimDirectory::u8str_to_path(path);
    // The stream is opened only as a probe, so a path that cannot be opened gives an empty picture
    // without reaching the codec.
    if (!std::ifstream(file_path, std::ios::binary).is_open())
        return {};
    return Pagemind::ImageCodec::read(file_path.string());
}

bool NimCVUtils::save_image_by_mat(const cv::Mat& picture, const std::string& path)
{
    // The match is exact and in lower case; any other extension goes to the codec.
    const std::string extension = NimDirectory::u8str_to_path(path).extension().string();
    if (extension == ".tga")
        return write_tga(picture, path);
    if (extension == ".gif")
        return write_gif(picture, path);
    if (picture.empty())
        return false;
    return Pagemind::ImageCodec::write(NimDirectory::u8str_to_path(path).string(), picture);
}

bool NimCVUtils::set_jpeg_resolution(const std::string& path, int dpi)
{
    // JFIF stores each density in 16 bits, which sets the upper limit of 65535.
    if (dpi <= 0 || dpi > 0xFFFF)
        return false;
    // Opening for both input and output keeps the existing bytes and does not create a missing
    // file; output alone would truncate the image.
    std::fstream file(NimDirectory::u8str_to_path(path), std::ios::binary | std::ios::in | std::ios::out);
    // SOI, then the APP0 segment "JFIF\0" whose units and densities stand at bytes 13 to 17.
    unsigned char head[18] = {};
    if (!file.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    static const unsigned char kJFIF[] = {0xFF, 0xD8, 0xFF, 0xE0};
    // Bytes 4 and 5, the segment length, are left out of the comparison; the count of 5 takes in
    // the zero that ends "JFIF".
    if (std::memcmp(head, kJFIF, sizeof kJFIF) != 0 || std::memcmp(head + 6, "JFIF", 5) != 0)
        return false;
    // Unit 1 means dots per inch, followed by the horizontal and vertical densities, high byte
    // first: 300 becomes 0x01, 0x2C, twice.
    const unsigned char density[] = {1, (unsigned char)(dpi >> 8), (unsigned char)(dpi & 0xFF), (unsigned char)(dpi >> 8),
                                     (unsigned char)(dpi & 0xFF)};
    // The read left the position at 18, and a file stream also needs a seek between reading and
    // writing.
    file.seekp(13);
    file.write(reinterpret_cast<const char*>(density), sizeof density);
    return bool(file);
}

bool NimCVUtils::save_image_by_span(const ImageSpan& span, const std::string& path)
{
    const cv::Mat picture = record_picture(span.rect, span.pixels, span.width, span.height, span.channels);
    return !picture.empty() && save_image_by_mat(picture, path);
}

bool NimCVUtils::save_image_by_object(const ImageObject& object, const std::string& path)
{
    const cv::Mat picture = record_picture(object.position, object.pixels, object.width, object.height, object.channels);
    return !picture.empty() && save_image_by_mat(picture, path);
}

void NimCVUtils::mat_to_image_span(const cv::Mat& picture, ImageSpan& span)
{
    fill_record(picture, span);
}

void NimCVUtils::mat_to_image_object(const cv::Mat& picture, ImageObject& object)
{
    fill_record(picture, object);
}

}  // namespace nimbra::utils
