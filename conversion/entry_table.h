/*
 * Declares the table of function pointers through which a program reaches a library it loads at
 * run time. The loader looks up the one exported function by the name in the macro, calls it, and
 * then makes its calls through the members. Entries that hand out results are matched by release
 * entries, which take those results back.
 */
#pragma once

// The library's exported entry points gathered in one table, for a program that loads the
// library when it first converts rather than at its start: the one symbol it looks up answers
// every entry, typed as the classes declare them (the UTF-8 forms).

#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/error_code.h"
#include "conversion/base/ocr_language.h"
#include "pagemind/Client/include/pagemind_sdk.h"

namespace nimbra {

// The table carries no size or version, so program and library must be built from the same
// declaration: a member inserted in the middle shifts all that follow. Vectors and option structs
// cross this border too, so both sides also need matching C++ library types.
struct EntryTable {
    // common::OCRCallback
    using Recognise = bool (*)(const char* image_path, bool enable_ocr);
    using Start = base::ErrorCode (*)(const char* input_path, const char* password, const char* output_path,
                                      const base::ConvertOptions& options, Recognise callback);
    using FromPath = base::ErrorCode (*)(const char* path, pm_detection** results, int* count);
    using FromBytes = base::ErrorCode (*)(const void* bytes, int length, pm_detection** results, int* count);

    // nimbra::conversion::TPDFConversion
    Start startWord, startExcel, startPpt, startHtml, startMarkdown, startImage, startRtf, startTxt, startJson,
        startSearchablePdf;
    void (*cancel)();
    std::vector<int> (*skippedPages)();

    // nimbra::common::LibraryManager
    void (*initialize)(const char* resource_folder);
    void (*getVersion)(char* buffer);
    // The callback is a plain function pointer with no context argument, so a capturing lambda
    // does not fit.
    void (*setProgress)(void (*callback)(int current, int total));
    int (*getPageCount)(const char* path, const char* password);
    void (*setOCRLanguage)(const std::vector<base::OCRLanguage>& languages);
    base::ErrorCode (*setPagemindModel)(const char* path, const std::vector<base::OCRLanguage>& languages);
    void (*releasePagemindModel)();
    void (*release)();

    // nimbra::pagemind::TPDFPagemind
    FromPath layoutAnalysis, stampDetection;
    FromBytes layoutAnalysisBytes, stampDetectionBytes;
    base::ErrorCode (*ocr)(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
    base::ErrorCode (*ocrBytes)(const void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
    base::ErrorCode (*tableRec)(const char* path, pm_table** tables, int* count);
    base::ErrorCode (*tableRecBytes)(const void* bytes, int length, pm_table** tables, int* count);
    bool (*hasMagicColor)(const char* package_path);
    base::ErrorCode (*magicColor)(const char* path, pm_image* result);
    base::ErrorCode (*magicColorBytes)(const void* bytes, int length, pm_image* result);
    base::ErrorCode (*dewarp)(const char* path, pm_dewarp* dewarp, const char* output_path);
    base::ErrorCode (*dewarpBytes)(const void* bytes, int length, pm_dewarp* dewarp, const char* output_path);
    // Takes back both arrays that one ocr or ocrBytes call gave.
    void (*ocrRelease)(pm_ocr_det* quads, pm_ocr_rec* texts);
    void (*layoutAnalysisRelease)(pm_detection* results);
    void (*stampDetectionRelease)(pm_detection* results);
    // Wants the count as well, so the caller must keep it together with the tables.
    void (*tableRecRelease)(pm_table** tables, int count);
    void (*magicColorRelease)(pm_image* image);
    void (*dewarpRelease)(pm_dewarp* dewarp);
};

}  // namespace nimbra

// The name a loader looks up.
#define NIMBRA_ENTRY_TABLE_SYMBOL "nimbra_entry_table"

// C linkage keeps the symbol unmangled, so it equals the text in the macro; rename both together.
// Default visibility keeps it exported even when the library is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const nimbra::EntryTable* nimbra_entry_table();
