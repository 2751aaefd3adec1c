/*
 * Passes requests on single images to the document-AI bridge and turns its integer results into
 * ErrorCode values. The methods hold the recursive library lock while they use the bridge, nearly
 * all through one wrapper that also stops exceptions. Overloads for a path and for memory differ
 * only in the bridge function they call. Analyses fill the caller's pointers or records, which go
 * back through the release methods; the MagicColor overloads that write a file own their image and
 * release it before they return.
 */
#include "conversion/tpdf_pagemind.h"

#include "conversion/model/pagemind_model_c.h"
#include "conversion/nimbra_conversion.h"

namespace nimbra::pagemind {

using namespace nimbra::base;

// A plain lookup that needs no lock. A code added to the bridge needs its own case here, or
// callers can no longer tell it from an unknown failure.
ErrorCode ConvertPMErrorCode(int code)
{
    switch (code) {
    case PM_OK: return kSuccess;
    case PM_INVALID_ARGUMENT: return kInvalidArgument;
    case PM_INVALID_HANDLE: return kInvalidHandle;
    case PM_IMAGE_UNREADABLE: return kLoadFailed;
    case PM_NO_TABLE: return kNoTableFound;
    case PM_PACKAGE_MALFORMED: return kPackageEntryUnreadable;
    case PM_NO_MODEL: return kNoModel;
    case PM_PACKAGE_MISSING: return kModelPackageMissing;
    case PM_MODEL_FORMAT: return kUnsupportedModelFormat;
    case PM_IMAGE_PROCESSING: return kImageProcessingFailed;
    case PM_IMAGE_SIZE: return kImageSizeInvalid;
    case PM_IMAGE_CHANNELS: return kImageNoChannels;
    case PM_IMAGE_MISSING: return kImageMissing;
    default: return kUnknownError;
    }
}

namespace {

// Each call runs under the library lock, so it never overlaps a conversion's use of the
// bridge's handles; an exception ends it with 100.
template <class F>
auto serialised(F&& call) -> decltype(call())
{
    try {
        // Taken inside the try, so a failure to lock is also reported as an error code. The mutex
        // is recursive, so a thread that already holds it can call in again without blocking
        // itself.
        std::lock_guard<std::recursive_mutex> lock(nimbra::conversion::library_mutex());
        return call();
    } catch (...) {
        // The release methods pass a callable without a result, for which returning a value would
        // not compile; an exception there ends the call silently.
        if constexpr (std::is_same_v<decltype(call()), void>)
            return;
        else
            return kUnknownError;
    }
}

void save_dewarped(const pm_dewarp* dewarp, const char* output_path)
{
    // Looks at the record and not at the result code: anything with pixels and positive sides is
    // written. The image remains the caller's to release.
    if (dewarp && output_path && dewarp->image.data && dewarp->image.height > 0 && dewarp->image.width > 0)
        sdk_image_save(&dewarp->image, output_path);
}

// Writes the enhanced image and releases it; the write's outcome is not reported.
ErrorCode save_enhanced(int code, pm_image& image, const char* output_path)
{
    const ErrorCode result = ConvertPMErrorCode(code);
    // Only a successful call is taken to have filled the image, so on failure nothing is written
    // or released.
    if (result != kSuccess)
        return result;
    // Without an output path the image is still released and the call still succeeds.
    if (output_path)
        sdk_image_save(&image, output_path);
    sdk_image_release(&image);
    return kSuccess;
}

}  // namespace

// One count comes back for both arrays, and OcrRelease takes the two together.
ErrorCode TPDFPagemind::Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_Ocr(path, quads, texts, count));
    });
}

ErrorCode TPDFPagemind::Ocr(const void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_Ocr0(bytes, length, quads, texts, count));
    });
}

ErrorCode TPDFPagemind::LayoutAnalysis(const char* path, pm_detection** results, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_LayoutAnalysis(path, results, count));
    });
}

ErrorCode TPDFPagemind::LayoutAnalysis(const void* bytes, int length, pm_detection** results, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_LayoutAnalysis0(bytes, length, results, count));
    });
}

ErrorCode TPDFPagemind::StampDetection(const char* path, pm_detection** results, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_StampDetection(path, results, count));
    });
}

ErrorCode TPDFPagemind::StampDetection(const void* bytes, int length, pm_detection** results, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_StampDetection0(bytes, length, results, count));
    });
}

ErrorCode TPDFPagemind::TableRec(const char* path, pm_table** tables, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_TableRec(path, tables, count));
    });
}

ErrorCode TPDFPagemind::TableRec(const void* bytes, int length, pm_table** tables, int* count)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_TableRec0(bytes, length, tables, count));
    });
}

// Takes the lock itself because the wrapper answers an exception with an ErrorCode, which has no
// meaning as yes or no. An exception here therefore reaches the caller.
bool TPDFPagemind::HasMagicColor(const char* packagePath)
{
    // Under the library lock like the calls, as a conversion may be replacing the package.
    std::lock_guard<std::recursive_mutex> lock(nimbra::conversion::library_mutex());
    return NIMSDK_HasMagicColor(packagePath);
}

ErrorCode TPDFPagemind::MagicColor(const char* path, pm_image* result)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_MagicColor(path, result));
    });
}

ErrorCode TPDFPagemind::MagicColor(const void* bytes, int length, pm_image* result)
{
    return serialised([&] {
        return ConvertPMErrorCode(NIMSDK_MagicColor0(bytes, length, result));
    });
}

ErrorCode TPDFPagemind::MagicColor(const char* path, const char* output_path)
{
    return serialised([&] {
        // Starts empty and never leaves this call; saving and releasing happen inside the
        // callable, so they are still under the lock.
        pm_image image{nullptr, 0, 0, 0};
        const int code = NIMSDK_MagicColor(path, &image);
        return save_enhanced(code, image, output_path);
    });
}

ErrorCode TPDFPagemind::MagicColor(const void* bytes, int length, const char* output_path)
{
    return serialised([&] {
        pm_image image{nullptr, 0, 0, 0};
        const int code = NIMSDK_MagicColor0(bytes, length, &image);
        return save_enhanced(code, image, output_path);
    });
}

ErrorCode TPDFPagemind::Dewarp(const char* path, pm_dewarp* dewarp, const char* output_path)
{
    return serialised([&] {
        const int code = NIMSDK_Dewarp(path, dewarp);
        // Saved before the code is converted, so the file does not depend on the result. The
        // record keeps its image, and the caller still has to pass it to DewarpRelease.
        save_dewarped(dewarp, output_path);
        return ConvertPMErrorCode(code);
    });
}

ErrorCode TPDFPagemind::Dewarp(const void* bytes, int length, pm_dewarp* dewarp, const char* output_path)
{
    return serialised([&] {
        const int code = NIMSDK_Dewarp0(bytes, length, dewarp);
        save_dewarped(dewarp, output_path);
        return ConvertPMErrorCode(code);
    });
}

void TPDFPagemind::OcrRelease(pm_ocr_det* quads, pm_ocr_rec* texts)
{
    return serialised([&] {
        sdk_ocr_det_release_result(quads);
        sdk_ocr_rec_release_result(texts);
    });
}

void TPDFPagemind::LayoutAnalysisRelease(pm_detection* results)
{
    return serialised([&] {
        sdk_detection_release_result(results);
    });
}

void TPDFPagemind::StampDetectionRelease(pm_detection* results)
{
    return serialised([&] {
        // The same bridge function as for layout results, since both analyses return pm_detection
        // arrays.
        sdk_detection_release_result(results);
    });
}

// `count` is handed on to the bridge, so it must be the number TableRec returned with this array.
// A null address is ignored.
void TPDFPagemind::TableRecRelease(pm_table** tables, int count)
{
    return serialised([&] {
        if (!tables)
            return;
        sdk_table_rec_release_result(*tables, count);
        *tables = nullptr;
    });
}

// Gives back what the image holds, not the pm_image itself, which stays the caller's; a null
// pointer is ignored.
void TPDFPagemind::MagicColorRelease(pm_image* image)
{
    return serialised([&] {
        if (image)
            sdk_image_release(image);
    });
}

void TPDFPagemind::DewarpRelease(pm_dewarp* dewarp)
{
    return serialised([&] {
        // Only the image inside the record is released; the record itself belongs to the caller.
        if (dewarp)
            sdk_image_release(&dewarp->image);
    });
}

}  // namespace nimbra::pagemind
