// The page-correction functions of the interface: magic colour, background generation and
// dewarping on the image processor.

#include "Client/include/pagemind_sdk.h"
#include "Client/src/InterfaceImages.h"
#include "Client/src/PagemindHandles.h"
#include "Vision/ImageProcess/PagemindImageProcess.h"

#include <algorithm>

namespace Pagemind {

using ImageProcess::PagemindImageProcess;

namespace {

// Runs the page corrections behind image-process handles. Each create function asks for a handle
// with the model keys its correction needs, and the matching infer function checks the handle and
// image, hands the pixels to the shared data manager and calls the processor with the resulting
// data handle. Magic colour and background generation share one template that copies an image out,
// while dewarping fills a record of its own. The key below serves both creation and the
// availability query, so the two cannot drift apart.
constexpr char kMagicColorKey[] = "image_enhance-magic_color";

// The processor of an image-correction handle given a usable input image; else the code why not.
int32_t checkedProcessor(void** handle, const pm_image* image, PagemindImageProcess*& processor)
{
    // Cleared first so that one null test below covers both a refused handle and a processor of
    // another class under a matching name.
    processor = nullptr;
    if (checkHandleIsValid(handle, "image_process"))
        processor = dynamic_cast<PagemindImageProcess*>(static_cast<Common::SDKInterfaces::PagemindInternal*>(*handle));
    if (!processor)
        return PM_INVALID_HANDLE;
    return checkInputImage(image);
}

// Magic colour and background generation: the result image copied out on success.
template <typename Operation>
int32_t correct(void** handle, const pm_image* image, pm_image* out, Operation operation)
{
    // The operation takes the processor, the data handle and a matrix to fill, and returns 0 on
    // success.
    return guardedCall([&]() -> int32_t {
        PagemindImageProcess* processor;
        if (const int32_t check = checkedProcessor(handle, image, processor))
            return check;
        if (!out)
            return PM_INVALID_ARGUMENT;
        cv::Mat result;
        const int32_t code = operation(*processor, handOver(image), &result);
        // On a failure code the caller's image is left as it was.
        if (code == 0)
            copyOutImage(result, out);
        return code;
    });
}

}  // namespace

}  // namespace Pagemind

using namespace Pagemind;

extern "C" {

int32_t sdk_image_magic_color_create(const char* path, void** handle)
{
    return makeHandle<PagemindImageProcess>(path, handle, "image_process", {kMagicColorKey});
}

int32_t sdk_image_magic_color_available(const char* path)
{
    if (!path)
        return PM_INVALID_ARGUMENT;
    return guardedCall([&]() -> int32_t {
        Component::ModelCodec::ModelDecoder decoder;
        if (const int32_t code = decoder.decodeModel(path))
            return code;
        std::vector<std::string> keys;
        decoder.getModelKeys(keys);
        // Answers 1 when the package holds the key and 0 when it does not; a package that cannot
        // be decoded returns the decoder's code instead. No processor is created for the query.
        return std::find(keys.begin(), keys.end(), kMagicColorKey) != keys.end() ? 1 : 0;
    });
}

int32_t sdk_image_magic_color_create_with_gpu(const char*, void**, int32_t)
{
    // Refuses every call without reading the path or writing to the handle.
    return PM_NO_MODEL;
}

int32_t sdk_image_background_generate_create(const char* path, void** handle)
{
    return makeHandle<PagemindImageProcess>(path, handle, "image_process", {"image_enhance-background_generate"});
}

int32_t sdk_image_dewarp_create(const char* path, void** handle)
{
    // Dewarping requests two models, contour and corner, under one handle.
    return makeHandle<PagemindImageProcess>(path, handle, "image_process", {"dewarp-contour", "dewarp-corner"});
}

int32_t sdk_image_magic_color_infer(void** handle, const pm_image* image, pm_image* out)
{
    return correct(handle, image, out, [](PagemindImageProcess& processor, int64_t data, cv::Mat* result) {
        return processor.magic_color(data, result);
    });
}

int32_t sdk_image_background_generate_infer(void** handle, const pm_image* image, pm_image* out)
{
    return correct(handle, image, out, [](PagemindImageProcess& processor, int64_t data, cv::Mat* result) {
        return processor.background_generate(data, result);
    });
}

int32_t sdk_image_dewarp_infer(void** handle, const pm_image* image, pm_dewarp* dewarp)
{
    return guardedCall([&]() -> int32_t {
        PagemindImageProcess* processor;
        if (const int32_t check = checkedProcessor(handle, image, processor))
            return check;
        // The result is a record and not an image, so this bypasses the shared template but keeps
        // the same checks in the same order.
        return processor->dewarp(handOver(image), dewarp);
    });
}

}  // extern "C"
