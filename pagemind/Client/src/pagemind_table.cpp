// The table-recognition functions of the interface.

#include "Client/include/pagemind_sdk.h"
#include "Client/src/InterfaceImages.h"
#include "Client/src/PagemindHandles.h"
#include "Vision/Table/Pagemind_TableRec.h"

namespace Pagemind {

using Vision::TableRec::Pagemind_TableRec;

// The records are part of the interface.
static_assert(sizeof(pm_table) == 136);
// Callers step through these arrays using the sizes they were built with, so a field change that
// alters a size stops the build here.
static_assert(sizeof(pm_table_cell) == 72);
static_assert(sizeof(pm_table_text_line) == 32);
static_assert(sizeof(pm_table_line) == 16);

namespace {

// Gives null for an invalid handle or one whose name lacks table_rec, so callers need a single
// test.
Pagemind_TableRec* tableProcessor(void** handle)
{
    return checkHandleIsValid(handle, "table_rec") ? static_cast<Pagemind_TableRec*>(*handle) : nullptr;
}

}  // namespace

}  // namespace Pagemind

using namespace Pagemind;

extern "C" {

int32_t sdk_table_rec_create(const char* path, void** handle, int32_t layout, int32_t text, pm_ocr_language language)
{
    if (!handle)
        return PM_INVALID_ARGUMENT;
    *handle = nullptr;
    // The language matters only when text is requested; without text, 0 is accepted.
    if (!path || (text && language == 0))
        return PM_INVALID_ARGUMENT;
    // The layout model is optional, while the text detector is requested for every table handle.
    std::vector<std::string> keys;
    if (layout)
        keys.push_back("detection-layout_analysis");
    keys.push_back("ocr-det-chinese-ort-5");
    return guardedCall([&] { return makeHandle<Pagemind_TableRec>(path, handle, "table_rec", keys, -1); });
}

int32_t sdk_table_rec_create_with_gpu(const char*, void**, int32_t, int32_t, pm_ocr_language, int32_t)
{
    // Refuses every call and leaves the handle as it was.
    return PM_NO_MODEL;
}

int32_t sdk_table_rec_create_by_handle(void** handle, void** ocr, void** layout)
{
    if (!handle)
        return PM_INVALID_ARGUMENT;
    *handle = nullptr;
    // Both parts are optional: a null pointer skips the part, but a pointer that is given must
    // hold a live handle of the right kind.
    if (ocr && !checkHandleIsValid(ocr, "ocr"))
        return PM_INVALID_ARGUMENT;
    if (layout && !checkHandleIsValid(layout, "detection"))
        return PM_INVALID_ARGUMENT;
    return guardedCall([&]() -> int32_t {
        auto* processor = new Pagemind_TableRec();
        if (ocr)
            processor->SetOCR(static_cast<Vision::OCR::Pagemind_OCR*>(*ocr));
        // The void pointer is first taken as the detection interface and then narrowed; a detector
        // of another class becomes null in the dynamic cast.
        if (layout)
            processor->SetStructure(dynamic_cast<Vision::StructureV2::Pagemind_StructureV2*>(
                static_cast<Common::SDKInterfaces::Detection::DetectionInterface*>(*layout)));
        // Name and data manager are set before the handle is published and registered, so a
        // registered processor is ready for use.
        processor->setName("table_rec");
        processor->setDataManager(sharedDataManager());
        *handle = processor;
        handleRegistry().push_back(reinterpret_cast<uint64_t>(*handle));
        return PM_OK;
    });
}

int32_t sdk_table_rec_infer(void** handle, const pm_image* image, pm_table** tables, int32_t* count, int32_t detect,
                            int32_t flag, pm_table_type type)
{
    return guardedCall([&]() -> int32_t {
        Pagemind_TableRec* processor = tableProcessor(handle);
        if (!processor)
            return PM_INVALID_HANDLE;
        if (const int32_t check = checkInputImage(image))
            return check;
        if (!tables || !count)
            return PM_INVALID_ARGUMENT;
        // Only the low byte of each switch counts: 1 and 257 turn it on, 256 leaves it off.
        return processor->infer(handOver(image), tables, count, (detect & 0xFF) != 0, (flag & 0xFF) != 0, type, "");
    });
}

// Frees the array and every block its records point to; null and counts of 0 or less are safe.
int32_t sdk_table_rec_release_result(pm_table* tables, int32_t count)
{
    // The count should be the one returned with this array, since it tells how many records have
    // blocks to free.
    Vision::TableRec::ReleaseTables(tables, count);
    return PM_OK;
}

}  // extern "C"
