#pragma once

// The library-wide settings of the conversion library: start and release, the version, the
// progress callback, the log switches, page counts, the page-analysis result handed in by the
// caller's OCR callback, the OCR languages and the document-AI model package. Every call runs
// on the caller's thread under the library lock and lets no exception out.

#include <vector>

#include "conversion/base/error_code.h"
#include "conversion/base/ocr_language.h"

namespace nimbra::common {

using nimbra::base::ErrorCode;

// Exported from the library: the conversion framework calls it by import.
class __attribute__((visibility("default"))) LibraryManager {
public:
    using ProgressCallback = void (*)(int current, int total);

    // The fonts lie in the resource folder's "fonts" folder.
    static void Initialize(const char* resource_folder);
    static void Initialize(const wchar_t* resource_folder);
    // Writes "3.2.2" and its NUL: six bytes.
    static void GetVersion(char* buffer);
    // Called before each page with its place among the chosen pages; null removes it.
    static void SetProgress(ProgressCallback callback);
    // Information and warning lines; error lines are always written.
    static void SetLogger(bool enable_info, bool enable_warning);
    // 0 when the file does not open (missing, damaged, wrong password, not a PDF).
    static int GetPageCount(const char* path, const char* password);
    static int GetPageCount(const wchar_t* path, const wchar_t* password);
    static void SetOCRResult(const char* json);
    // An empty list changes nothing.
    static void SetOCRLanguage(const std::vector<nimbra::base::OCRLanguage>& languages);
    // 0, or 29 for every failure: no languages, an unreadable package, a handle not made.
    static ErrorCode SetPagemindModel(const char* path, const std::vector<nimbra::base::OCRLanguage>& languages);
    static ErrorCode SetPagemindModel(const wchar_t* path, const std::vector<nimbra::base::OCRLanguage>& languages);
    static void ReleasePagemindModel();
    static void Release();

    static constexpr char kVersion[] = "3.2.2";
};

}  // namespace nimbra::common
