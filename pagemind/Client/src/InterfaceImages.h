#pragma once

// How interface functions take images in and hand results out.

#include <opencv2/core.hpp>

#include "Client/include/pagemind_sdk.h"

namespace Pagemind {

// -43, -41 or -42 for an input image that cannot be used, else 0.
int32_t checkInputImage(const pm_image* image);

// The caller's pixels as a matrix, without a copy.
cv::Mat viewInputImage(const pm_image& image);

// Registers the caller's pixels (not copied) in the library's image store; the image handle.
int64_t handOver(const pm_image* image);

// Copies a result matrix into a newly allocated buffer of the record; an empty matrix gives
// data null and width and height 0 (channels as they were).
void copyOutImage(const cv::Mat& result, pm_image* out);

// Runs one interface function; an exception of OpenCV or the allocator that escapes it becomes
// -1, with the outputs as the function left them.
template <typename Body>
int32_t guardedCall(Body body)
{
    try {
        return body();
    } catch (...) {
        return PM_FAILED;
    }
}

}  // namespace Pagemind
