// The layout-analysis and seal-detection functions of the interface.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/InterfaceImages.h"
#include "Client/src/PagemindHandles.h"
#include "Common/SDKInterfaces/PMLogger.h"
#include "Vision/Detection/DetectionResult.h"
#include "Vision/Pico/Pagemind_Pico.h"
#include "Vision/RT-DERT-R18/Pagemind_RTDERTR18.h"
#include "Vision/StructureV2/Pagemind_StructureV2.h"

namespace Pagemind {

using Common::SDKInterfaces::Detection::DETECTION_MODEL_KEY_LA;
using Common::SDKInterfaces::Detection::DETECTION_MODEL_KEY_SEAL;
using Common::SDKInterfaces::Detection::DetectionInterface;

namespace {

// The names of the layout classes; a class without an entry is a paragraph.
const std::map<std::string, std::string> object_map = {
    {"0", "algorithm"},        {"1", "author_and_department"}, {"2", "catalogue"},     {"3", "code"},
    {"6", "figure"},           {"7", "figure_caption"},        {"8", "figure_title"},  {"10", "footer"},
    {"12", "formula"},         {"14", "header"},               {"16", "ordered_list"}, {"17", "page_number"},
    {"18", "paragraph"},       {"19", "reference"},            {"22", "standard_table"}, {"23", "table_caption"},
    {"24", "table_title"},     {"26", "title"},                {"27", "unordered_list"}, {"28", "unstandard_table"},
};

// Labels arrive as class numbers in text: "6" becomes "figure", while "4" has no entry and becomes
// "paragraph".
std::string layoutLabel(const std::string& label)
{
    const auto found = object_map.find(label);
    return found == object_map.end() ? "paragraph" : found->second;
}

#define DETECTION_LOG(function) \
    PMLogger(false, "[INFO]") << "Pagemind/Client/src/pagemind_detection" << "(" << __LINE__ << ")::" << function << "\t"

// Runs the processor of a detection handle and hands its regions out as records. With
// `check_key` (the first interface version) the key must be the layout or the seal key, and
// the seal key labels every region "stamp"; otherwise labels come from the layout table.
int32_t detectInfer(void** handle, const std::string& key, const pm_image* image, pm_detection** results,
                    int32_t* count, bool check_key, const char* function)
{
    // The count is written first, so it is required like the array address.
    if (!count)
        return PM_INVALID_ARGUMENT;
    *count = 0;
    // From here on a failing check leaves the count at 0 and *results untouched, so the caller
    // should look at the array only after PM_OK.
    if (!results)
        return PM_INVALID_ARGUMENT;
    // Must come before *handle is used below. It matches the name given at creation, and the four
    // working create functions here all use "detection", so it does not tell a layout handle from
    // a seal handle.
    if (!checkHandleIsValid(handle, "detection"))
        return PM_INVALID_HANDLE;
    if (const int32_t check = checkInputImage(image))
        return check;
    // Both callers that set check_key pass one of these two constants; a new caller with another
    // key gets the code for a bad handle.
    if (check_key && key != DETECTION_MODEL_KEY_LA && key != DETECTION_MODEL_KEY_SEAL)
        return PM_INVALID_HANDLE;
    // The store only refers to the caller's pixels, so they must stay valid and unchanged until
    // detect has returned.
    const int64_t data = handOver(image);
    std::vector<pm_rect> rects;
    std::vector<std::string> labels;
    std::vector<float> scores;
    // Starts as a failure, so a processor that returns without writing a status is not taken for a
    // success.
    int32_t status = -1;
    // The handle is a bare address, so it is first read as PagemindInternal, which must therefore
    // sit at the start of every processor. The dynamic_cast then crosses to the detection
    // interface, which every processor named "detection" has to implement.
    auto* processor = dynamic_cast<DetectionInterface*>(static_cast<Common::SDKInterfaces::PagemindInternal*>(*handle));
    processor->detect(data, key, rects, labels, scores, &status);
    // Negative codes pass through unchanged, so -21 stays -21, while a positive one such as 5
    // becomes PM_FAILED.
    if (status != 0)
        return status < 0 ? status : PM_FAILED;  // the processor's failure, never a success without work
    *count = int32_t(rects.size());
    {
        DETECTION_LOG(function) << "detect count:" << *count << std::endl;
        // With no regions this is still a non-null array of length zero, which the caller has to
        // release like any other.
        auto* array = new pm_detection[rects.size()];
        for (size_t i = 0; i < rects.size(); ++i) {
            // The three vectors run in parallel: region i needs an entry i in rects, labels and
            // scores alike.
            const std::string label = check_key && key == DETECTION_MODEL_KEY_SEAL ? "stamp" : layoutLabel(labels[i]);
            std::memset(array[i].label, 0, sizeof array[i].label);
            // At most one byte less than the field is copied over the zeros, so a long label is
            // cut and the text always ends in a zero byte.
            std::memcpy(array[i].label, label.data(), std::min(label.size(), sizeof array[i].label - 1));
            array[i].box = rects[i];
            array[i].score = scores[i];
        }
        *results = array;
    }
    return PM_OK;
}

}  // namespace

}  // namespace Pagemind

using namespace Pagemind;

extern "C" {

// The three layout create functions differ only in the processor class they build. Name and model
// key are the same, so detectInfer treats their handles alike. makeHandle sets *handle to null
// first and fills it only on success.
int32_t sdk_detection_layout_analysis_create(const char* path, void** handle)
{
    return makeHandle<Vision::RtDert::Pagemind_RTDERTR18>(path, handle, "detection", {DETECTION_MODEL_KEY_LA});
}

int32_t sdk_detection_seal_create(const char* path, void** handle)
{
    return makeHandle<Vision::Pico::Pagemind_Pico>(path, handle, "detection", {DETECTION_MODEL_KEY_SEAL});
}

int32_t sdk_detection_layout_analysis_v2_create(const char* path, void** handle)
{
    return makeHandle<Vision::Structure::Pagemind_Structure>(path, handle, "detection", {DETECTION_MODEL_KEY_LA});
}

int32_t sdk_detection_layout_analysis_v3_create(const char* path, void** handle)
{
    return makeHandle<Vision::StructureV2::Pagemind_StructureV2>(path, handle, "detection", {DETECTION_MODEL_KEY_LA});
}

// Builds nothing and ignores its arguments: *handle keeps its old value, so the caller must go by
// the returned code.
int32_t sdk_detection_layout_analysis_create_with_gpu(const char*, void**, int32_t)
{
    return PM_NO_MODEL;
}

int32_t sdk_detection_seal_create_with_gpu(const char*, void**, int32_t)
{
    return PM_NO_MODEL;
}

int32_t sdk_detection_layout_analysis_v2_create_with_gpu(const char*, void**, int32_t)
{
    return PM_NO_MODEL;
}

// The lambda captures by reference, which holds because guardedCall runs it before returning. An
// exception from the processor or from allocating the records ends there and does not cross the C
// interface.
int32_t sdk_detection_layout_analysis_infer(void** handle, const pm_image* image, pm_detection** results, int32_t* count)
{
    return guardedCall([&] {
        return detectInfer(handle, DETECTION_MODEL_KEY_LA, image, results, count, true, "internal_detect_infer");
    });
}

int32_t sdk_detection_seal_infer(void** handle, const pm_image* image, pm_detection** results, int32_t* count)
{
    return guardedCall([&] {
        return detectInfer(handle, DETECTION_MODEL_KEY_SEAL, image, results, count, true, "internal_detect_infer");
    });
}

// Without the key check, labels come from the layout table, as they also do in the first version
// for the layout key; the two calls otherwise differ only in the name they log.
int32_t sdk_detection_layout_analysis_v2_infer(void** handle, const pm_image* image, pm_detection** results,
                                               int32_t* count)
{
    return guardedCall([&] {
        return detectInfer(handle, DETECTION_MODEL_KEY_LA, image, results, count, false, "internal_detect_v2_infer");
    });
}

int32_t sdk_detection_layout_analysis_v3_infer(void** handle, const pm_image* image, pm_detection** results,
                                               int32_t* count)
{
    return guardedCall([&] {
        return detectInfer(handle, DETECTION_MODEL_KEY_LA, image, results, count, false,
                           "sdk_detection_layout_analysis_v3_infer");
    });
}

// Matches the new[] in detectInfer, so the array must be freed here and not with the caller's own
// free or delete. Null is accepted; each array may be released once.
int32_t sdk_detection_release_result(pm_detection* results)
{
    delete[] results;
    return PM_OK;
}

// Does the same as the function above, since all the infer functions allocate their records in one
// place.
int32_t sdk_detection_layout_analysis_v2_release_result(pm_detection* results)
{
    delete[] results;
    return PM_OK;
}

}  // extern "C"
