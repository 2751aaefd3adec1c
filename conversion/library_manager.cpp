/*
 * Puts the library's public calls in front of the converter, the PDF manager and the Pagemind
 * engine, which hold the state; nothing is stored here. Except for GetVersion, each call runs
 * inside guarded, which takes the library lock and turns an exception into a failure value or,
 * where there is no result, into silence. Wide-string overloads convert their text and call the
 * narrow ones, so the lock is taken twice on one thread and has to stay recursive. Initialize sets
 * up the font folder and the PDF manager, and Release takes the PDF manager and the engine down.
 */
#include "conversion/library_manager.h"

#include <cstring>
#include <mutex>
#include <string>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::common {

using nimbra::base::OCRLanguage;
using nimbra::base::PDFManager;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// No table maps the languages: each value is converted directly, so both sides must number them
// alike. The same goes for to_codes.
std::vector<pm_ocr_language> to_pagemind(const std::vector<OCRLanguage>& languages)
{
    return std::vector<pm_ocr_language>(languages.begin(), languages.end());
}

std::vector<nimbra::utils::OCRLanguage> to_codes(const std::vector<OCRLanguage>& languages)
{
    return std::vector<nimbra::utils::OCRLanguage>(languages.begin(), languages.end());
}

// Runs a library call under the library lock; an exception ends it with `failure`.
template <class F, class R>
R guarded(F&& call, R failure)
{
    // The lock is taken inside the try, so a failure to lock also ends in `failure`. When the call
    // throws, the lock is released before the handler runs.
    try {
        Lock lock(nimbra::conversion::library_mutex());
        return call();
    } catch (...) {
        return failure;
    }
}

// For calls without a result; the caller gets no sign that an exception ended the work early.
template <class F>
void guarded(F&& call)
{
    try {
        Lock lock(nimbra::conversion::library_mutex());
        call();
    } catch (...) {
    }
}

}  // namespace

void LibraryManager::Initialize(const char* resource_folder)
{
    guarded([&] {
        NIMLogger::info() << "Initialize\t" << "nimbrakit initialize.";
        std::string folder = resource_folder ? resource_folder : "";
        // "/res" and "/res/" both lead to "/res/fonts". A null or empty folder stays empty and
        // gives the relative path "fonts".
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        Converter::set_font_file_path(folder + "fonts");
        PDFManager::init();
    });
}

void LibraryManager::Initialize(const wchar_t* resource_folder)
{
    // The converted string is a temporary that lives until the inner call returns, so its c_str()
    // stays valid throughout. Converting inside the guard also catches a throw from the
    // conversion.
    guarded([&] { Initialize(nimbra::utils::StringUtils::wstr_to_str(resource_folder).c_str()); });
}

// The buffer must have room for sizeof kVersion bytes; null is ignored. No lock is needed, as no
// converter or manager state is touched.
void LibraryManager::GetVersion(char* buffer)
{
    if (buffer)
        std::memcpy(buffer, kVersion, sizeof kVersion);
}

void LibraryManager::SetProgress(ProgressCallback callback)
{
    guarded([&] {
        // An empty callback is handed on as nullptr, not as an empty callback object.
        if (callback)
            PDFManager::set_progress(callback);
        else
            PDFManager::set_progress(nullptr);
    });
}

void LibraryManager::SetLogger(bool enable_info, bool enable_warning)
{
    guarded([&] { nimbra::SetLogger(enable_info, enable_warning); });
}

int LibraryManager::GetPageCount(const char* path, const char* password)
{
    // Zero is also the answer when an exception ends the call, so a caller cannot tell that from a
    // document without pages.
    return guarded(
        [&] {
            // The document stays loaded in PDFManager after the count is returned.
            PDFManager::load_document(path ? path : "", password ? password : "");
            return (int)PDFManager::get_page_count();
        },
        0);
}

int LibraryManager::GetPageCount(const wchar_t* path, const wchar_t* password)
{
    return guarded(
        [&] {
            return GetPageCount(nimbra::utils::StringUtils::wstr_to_str(path).c_str(),
                                nimbra::utils::StringUtils::wstr_to_str(password).c_str());
        },
        0);
}

void LibraryManager::SetOCRResult(const char* json)
{
    // Null is stored as an empty string, which replaces any result set before.
    guarded([&] { Converter::set_ocr_json_str(json ? json : ""); });
}

void LibraryManager::SetOCRLanguage(const std::vector<OCRLanguage>& languages)
{
    guarded([&] {
        // The languages go to two places, the engine and the choice of font file, and both have to
        // be updated together. The list is local, so its pointer is good only for the duration of
        // the call.
        const std::vector<pm_ocr_language> list = to_pagemind(languages);
        NIMSDK_PagemindSetOCRLanguage(list.data(), (int)list.size());
        nimbra::utils::NIMAlgorithm::update_font_file_path_by_ocr_language(to_codes(languages));
    });
}

ErrorCode LibraryManager::SetPagemindModel(const char* path, const std::vector<OCRLanguage>& languages)
{
    return guarded(
        [&] {
            const std::vector<pm_ocr_language> list = to_pagemind(languages);
            const int code = NIMSDK_PagemindModelInit(path ? path : "", list.data(), (int)list.size());
            // A missing package gets its own code so that the caller can tell it from other
            // failures; any other nonzero code, like an exception, becomes kSetModelFailed.
            if (code == PM_PACKAGE_MISSING)
                return nimbra::base::kModelPackageMissing;
            return code == 0 ? nimbra::base::kSuccess : nimbra::base::kSetModelFailed;
        },
        nimbra::base::kSetModelFailed);
}

ErrorCode LibraryManager::SetPagemindModel(const wchar_t* path, const std::vector<OCRLanguage>& languages)
{
    // The inner call has already turned its own exceptions into a code, so the outer failure value
    // covers the string conversion and the lock.
    return guarded([&] { return SetPagemindModel(nimbra::utils::StringUtils::wstr_to_str(path).c_str(), languages); },
                   nimbra::base::kSetModelFailed);
}

void LibraryManager::ReleasePagemindModel()
{
    guarded([] { NIMSDK_PagemindModelRelease(); });
}

void LibraryManager::Release()
{
    // All steps share one guard, so an exception in one skips those after it.
    guarded([] {
        NIMLogger::info() << "Release\t" << "nimbrakit release.";
        // The document a page count left open belongs to the PDF library that goes now.
        PDFManager::close_document();
        PDFManager::release();
        NIMSDK_PagemindRelease();
    });
}

}  // namespace nimbra::common
