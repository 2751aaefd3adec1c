#pragma once

// Document AI on one image outside any conversion: text recognition, layout analysis, seal
// detection, table recognition, colour enhancement and page straightening. Each analysis takes
// an image file path or an encoded image in memory, runs on the caller's thread over the
// bridge's handles, and answers an ErrorCode. Results are the document-AI library's records;
// the caller frees each once with the matching release function here.

#include "conversion/base/error_code.h"
#include "pagemind/Client/include/pagemind_sdk.h"

namespace nimbra::pagemind {

using nimbra::base::ErrorCode;

// A document-AI result code as an ErrorCode; every code it does not know is 100.
ErrorCode ConvertPMErrorCode(int code);

// Exported from the library: the conversion framework calls it by import.
class __attribute__((visibility("default"))) TPDFPagemind {
public:
    static ErrorCode Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
    static ErrorCode Ocr(const void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
    static ErrorCode LayoutAnalysis(const char* path, pm_detection** results, int* count);
    static ErrorCode LayoutAnalysis(const void* bytes, int length, pm_detection** results, int* count);
    static ErrorCode StampDetection(const char* path, pm_detection** results, int* count);
    static ErrorCode StampDetection(const void* bytes, int length, pm_detection** results, int* count);
    // The tables found in the whole image; kNoTableFound when none reads as a grid.
    static ErrorCode TableRec(const char* path, pm_table** tables, int* count);
    static ErrorCode TableRec(const void* bytes, int length, pm_table** tables, int* count);
    // Whether the model package at the path holds the colour-enhancement network.
    static bool HasMagicColor(const char* packagePath);
    static ErrorCode MagicColor(const char* path, pm_image* result);
    static ErrorCode MagicColor(const void* bytes, int length, pm_image* result);
    // The enhanced image written to `output_path` (format by its extension); the write's own
    // outcome does not change the result.
    static ErrorCode MagicColor(const char* path, const char* output_path);
    static ErrorCode MagicColor(const void* bytes, int length, const char* output_path);
    // Fills the caller's record; with an output path the straightened image is also written
    // there, whatever the result.
    static ErrorCode Dewarp(const char* path, pm_dewarp* dewarp, const char* output_path);
    static ErrorCode Dewarp(const void* bytes, int length, pm_dewarp* dewarp, const char* output_path);

    static void OcrRelease(pm_ocr_det* quads, pm_ocr_rec* texts);
    static void LayoutAnalysisRelease(pm_detection* results);
    static void StampDetectionRelease(pm_detection* results);
    // Takes the address of the array pointer, which is null afterwards.
    static void TableRecRelease(pm_table** tables, int count);
    static void MagicColorRelease(pm_image* image);
    static void DewarpRelease(pm_dewarp* dewarp);
};

}  // namespace nimbra::pagemind
