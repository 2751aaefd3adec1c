/*
 * Exposes LibraryManager's static calls as C functions that keep no state of their own. Most pass
 * their arguments straight on. The two that take language codes first check the array and copy it
 * into a vector, and since that copy can run out of memory, only they need a try block.
 */
#include "conversion/nimbrakit_common_c.h"

#include <vector>

#include "conversion/library_manager.h"

using nimbra::common::LibraryManager;

namespace {

// Has no null check of its own: both callers turn away a null array or a count below 1 first.
// Codes are cast without a range check.
std::vector<nimbra::base::OCRLanguage> language_list(const int* languages, int count)
{
    std::vector<nimbra::base::OCRLanguage> list;
    for (int i = 0; i < count; ++i)
        list.push_back(static_cast<nimbra::base::OCRLanguage>(languages[i]));
    return list;
}

}  // namespace

// LibraryManager's calls let no exception out themselves; the conversions of the C arrays
// below are the only work of this layer.

void TPDF_Initialize(const char* resource_folder)
{
    LibraryManager::Initialize(resource_folder);
}

void TPDF_SetLogger(bool enable_info, bool enable_warning)
{
    LibraryManager::SetLogger(enable_info, enable_warning);
}

void TPDF_SetProgress(TPDF_ProgressCallback callback)
{
    LibraryManager::SetProgress(callback);
}

int TPDF_SetPagemindModel(const char* path, const int* languages, int count)
{
    if (!languages || count <= 0)
        return nimbra::base::kInvalidArgument;
    try {
        return LibraryManager::SetPagemindModel(path, language_list(languages, count));
    } catch (...) {
        return nimbra::base::kUnknownError;
    }
}

void TPDF_SetOCRLanguage(const int* languages, int count)
{
    if (!languages || count <= 0)
        return;
    // With no return value to carry an error, a failed copy ends here and SetOCRLanguage is not
    // reached.
    try {
        LibraryManager::SetOCRLanguage(language_list(languages, count));
    } catch (...) {
    }
}

void TPDF_SetOCRResult(const char* json)
{
    LibraryManager::SetOCRResult(json);
}

int TPDF_GetPageCount(const char* path, const char* password)
{
    return LibraryManager::GetPageCount(path, password);
}

void TPDF_GetVersion(char* buffer)
{
    LibraryManager::GetVersion(buffer);
}

void TPDF_Release(void)
{
    LibraryManager::Release();
}

void TPDF_ReleasePagemindModel(void)
{
    LibraryManager::ReleasePagemindModel();
}
