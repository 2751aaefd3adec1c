// The image functions of the interface, and the version queries.

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Client/src/InterfaceImages.h"
#include "Client/src/PagemindDataManager.h"
#include "Common/ImageCodec/ImageCodec.h"

namespace Pagemind {

// Checks, wraps, converts and copies the images that cross the C interface. Input goes through the
// argument checks, is wrapped as a matrix over the caller's pixels or handed to the shared data
// manager, and is then processed. Results leave through one copy routine that allocates with
// malloc, and the release function here frees them. The check has to come before wrapping or
// handing over, as those two dereference the image without testing it.
int32_t checkInputImage(const pm_image* image)
{
    if (!image || !image->data)
        return PM_IMAGE_MISSING;
    if (image->width <= 0 || image->height <= 0)
        return PM_IMAGE_SIZE;
    if (image->channels == 0)
        return PM_IMAGE_CHANNELS;
    return PM_OK;
}

// The matrix borrows the caller's pixels without copying, so it must not outlive them. Rows are
// taken as tightly packed, with no padding between them.
cv::Mat viewInputImage(const pm_image& image)
{
    return cv::Mat(image.height, image.width, interfaceImageType(image.channels), image.data);
}

// Returns the data manager's handle for the image, which the processors take in place of pixels.
// The data manager expects height before width.
int64_t handOver(const pm_image* image)
{
    return sharedDataManager()->prepareData(image->data, image->height, image->width, interfaceImageType(image->channels));
}

void copyOutImage(const cv::Mat& result, pm_image* out)
{
    // An empty result still gives the caller a defined state: null data and zero sizes, while
    // channels keeps its earlier value.
    if (result.empty()) {
        out->data = nullptr;
        out->width = out->height = 0;
        return;
    }
    // A matrix that views part of a larger one has gaps between its rows; cloning packs them so
    // that one memcpy can take the whole image.
    const cv::Mat continuous = result.isContinuous() ? result : result.clone();
    // Counts one byte per channel: 50 rows of 100 columns with 3 channels make 15000 bytes.
    const size_t bytes = size_t(continuous.rows) * size_t(continuous.cols) * size_t(continuous.channels());
    // The block must come from malloc, because sdk_image_release gives it back with free.
    auto* data = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!data)
        throw std::bad_alloc();
    std::memcpy(data, continuous.data, bytes);
    out->data = data;
    out->width = continuous.cols;
    out->height = continuous.rows;
    // Only 8-bit images of up to 4 channels report their channel count. Others report 0, which
    // checkInputImage refuses, so such a result cannot be passed back in as input.
    out->channels = continuous.depth() == CV_8U && continuous.channels() <= 4 ? continuous.channels() : 0;
}

}  // namespace Pagemind

using namespace Pagemind;

extern "C" {

int32_t sdk_version(char* buffer)
{
    // Copies 5 characters and the terminator, so the buffer must hold at least 6 bytes.
    std::memcpy(buffer, "4.0.0", 6);
    return PM_OK;
}

int32_t sdk_build_tag(char* buffer)
{
    // The tag has 8 characters and a terminator, so the buffer must hold at least 9 bytes.
    std::memcpy(buffer, "4c7e601e", 9);
    return PM_OK;
}

int32_t sdk_image_create(const char* path, pm_image* out)
{
    return guardedCall([&] {
        // Opening the file is only a probe: an unreadable path returns here with the output
        // untouched, whereas a file that fails to decode sets it to the empty state.
        FILE* file = std::fopen(path, "rb");
        if (!file)
            return int32_t(PM_IMAGE_UNREADABLE);
        std::fclose(file);
        const cv::Mat image = ImageCodec::read(path);
        copyOutImage(image, out);
        return image.empty() ? int32_t(PM_IMAGE_UNREADABLE) : int32_t(PM_OK);
    });
}

int32_t sdk_image_decode(const uint8_t* bytes, int32_t length, pm_image* out)
{
    return guardedCall([&] {
        // A negative length must stop here, since the conversion to size_t below would turn -1
        // into a huge count.
        if (!bytes || length < 0)
            return int32_t(PM_INVALID_ARGUMENT);
        const cv::Mat image = ImageCodec::decode(bytes, size_t(length));
        copyOutImage(image, out);
        return image.empty() ? int32_t(PM_IMAGE_UNREADABLE) : int32_t(PM_OK);
    });
}

int32_t sdk_image_create_by_buffer(int32_t width, int32_t height, const uint8_t* pixels, int32_t channels,
                                   pm_image* out)
{
    return guardedCall([&] {
        if (!pixels || height <= 0 || width <= 0)
            return int32_t(PM_INVALID_ARGUMENT);
        // The matrix constructor takes a non-const pointer, hence the cast; the pixels are only
        // read. The output gets its own copy, so the caller may free the buffer afterwards.
        const cv::Mat view(height, width, interfaceImageType(channels), const_cast<uint8_t*>(pixels));
        copyOutImage(view, out);
        return view.empty() ? int32_t(PM_IMAGE_UNREADABLE) : int32_t(PM_OK);
    });
}

}  // extern "C"

namespace Pagemind {

// A copy of the axis-aligned bounding box of a quadrilateral (x and y alternating).
cv::Mat GetCropImage(const cv::Mat& image, const int32_t corners[8])
{
    int32_t lo_x = corners[0], hi_x = corners[0], lo_y = corners[1], hi_y = corners[1];
    for (int i = 2; i < 8; i += 2) {
        lo_x = std::min(lo_x, corners[i]);
        hi_x = std::max(hi_x, corners[i]);
        lo_y = std::min(lo_y, corners[i + 1]);
        hi_y = std::max(hi_y, corners[i + 1]);
    }
    // The high edges are exclusive: x from 10 to 50 and y from 20 to 80 give a crop of 40 by 60.
    return image(cv::Rect(lo_x, lo_y, hi_x - lo_x, hi_y - lo_y)).clone();
}

}  // namespace Pagemind

extern "C" {

int32_t sdk_image_crop(const pm_image* in, pm_rect r, pm_image* out)
{
    return guardedCall([&] {
        if (const int32_t check = checkInputImage(in))
            return check;
        // The differences are taken in 64 bits so that extreme coordinates cannot overflow. A
        // right edge equal to the width is allowed, as it is exclusive. Equal left and right edges
        // pass too, but give an empty crop and so PM_IMAGE_UNREADABLE.
        if (r.right < r.left || in->width < int64_t(r.right) - r.left || r.bottom < r.top || r.left < 0 || r.top < 0
            || r.right < 0 || r.bottom < 0 || in->height < int64_t(r.bottom) - r.top || r.right > in->width
            || r.bottom > in->height)
            return int32_t(PM_INVALID_ARGUMENT);
        const int32_t corners[8] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom};
        const cv::Mat crop = GetCropImage(viewInputImage(*in), corners);
        copyOutImage(crop, out);
        return crop.empty() ? int32_t(PM_IMAGE_UNREADABLE) : int32_t(PM_OK);
    });
}

int32_t sdk_image_resize(const pm_image* in, pm_image* out, int32_t width, int32_t height)
{
    return guardedCall([&] {
        if (const int32_t check = checkInputImage(in))
            return check;
        // After this test neither side is negative and at least one is positive; a single zero
        // asks for that side to be derived from the aspect ratio. The product is 64-bit to avoid
        // overflow.
        if ((width <= 0 && height <= 0) || int64_t(width) * height < 0)
            return int32_t(PM_INVALID_ARGUMENT);
        const cv::Mat image = viewInputImage(*in);
        // For an image 200 wide and 100 high, width 0 and height 50 give 50 * 2.0 = 100. Fractions
        // are cut off.
        if (width == 0)
            width = int32_t(float(height) * (float(image.cols) / float(image.rows)));
        else if (height == 0)
            height = int32_t(float(width) * (float(image.rows) / float(image.cols)));
        // A side that rounds away to nothing cannot be drawn.
        if (width <= 0 || height <= 0)
            return int32_t(PM_INVALID_ARGUMENT);
        cv::Mat resized;
        cv::resize(image, resized, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
        copyOutImage(resized, out);
        return resized.empty() ? int32_t(PM_IMAGE_UNREADABLE) : int32_t(PM_OK);
    });
}

int32_t sdk_image_grayscale(const pm_image* in, pm_image* out)
{
    return guardedCall([&] {
        if (const int32_t check = checkInputImage(in))
            return check;
        const auto store = sharedDataManager();
        const int64_t handle = store->prepareData(in->data, in->height, in->width, interfaceImageType(in->channels));
        // The clone separates the working image from the one in the store. Images with neither 3
        // nor 4 channels skip the conversion and are copied out as they are.
        cv::Mat grey = store->getData(handle).clone();
        if (grey.channels() == 4)
            cv::cvtColor(grey, grey, cv::COLOR_BGRA2GRAY);
        else if (grey.channels() == 3)
            cv::cvtColor(grey, grey, cv::COLOR_BGR2GRAY);
        copyOutImage(grey, out);
        return int32_t(PM_OK);
    });
}

int32_t sdk_image_save(const pm_image* in, const char* path)
{
    return guardedCall([&] {
        if (const int32_t check = checkInputImage(in))
            return check;
        ImageCodec::EncodeOptions options;
        options.pngCompression = 4;
        return ImageCodec::write(path, viewInputImage(*in), options) ? int32_t(PM_OK) : int32_t(PM_INVALID_ARGUMENT);
    });
}

int32_t sdk_image_release(pm_image* image)
{
    // Clearing the pointer makes a repeated call harmless. Only data allocated by copyOutImage
    // belongs here, not a buffer the caller obtained in another way.
    if (image && image->data) {
        std::free(image->data);
        image->data = nullptr;
    }
    return PM_OK;
}

}  // extern "C"
