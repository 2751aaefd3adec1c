#pragma once

// The bridge to the document-AI library: the model package path, the OCR languages and six
// handle slots, kept process-wide, and one flat function per document-AI operation. Results are
// the library's codes passed on unchanged (0 success, negative failure), plus 41 when a needed
// handle is missing or cannot be made. No lock: one caller at a time, on its own thread.
//
// Functions ending in 0 take an encoded image (PNG, JPEG ...) held in memory; the others read
// an image file.

#include <cstdint>
#include <string>
#include <vector>

#include "pagemind/Client/include/pagemind_sdk.h"

namespace cv {
class Mat;
}

namespace nimbra::model {

// A needed document-AI handle is missing or cannot be created.
constexpr int kNoHandle = 41;

// What the bridge holds, as a copy: for tests and diagnostics only.
struct BridgeState {
    std::string model_path;
    std::vector<pm_ocr_language> languages;
    void* det = nullptr;
    void* table = nullptr;
    void* ocr = nullptr;
    void* magic_color = nullptr;
    void* dewarp = nullptr;
    void* stamp = nullptr;
};
BridgeState bridge_state();

// The slots the page analysis runs on.
void** det_handle_slot();
void** table_handle_slot();
void** ocr_handle_slot();

}  // namespace nimbra::model

// Stores the path and languages, chooses the OCR font files and makes the layout and table
// handles that are missing. −2 for no languages, with nothing stored.
int NIMSDK_PagemindModelInit(const char* path, const pm_ocr_language* languages, int count);
// A new text-recognition handle from the stored path and languages; a handle the slot held is
// released first.
int NIMSDK_PagemindOcrInit();
void NIMSDK_PagemindOcrRelease();
// Replaces the languages (ignored for none); the handles keep the languages they were made with.
void NIMSDK_PagemindSetOCRLanguage(const pm_ocr_language* languages, int count);
// The first stored language, or 3 (English) when none is stored.
pm_ocr_language GetOcrLanguage();

// Text recognition with a handle made for the call and released after it.
int NIMSDK_Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
int NIMSDK_Ocr0(const void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
// Layout analysis and whole-image table recognition on the handles the model init made.
int NIMSDK_LayoutAnalysis(const char* path, pm_detection** results, int* count);
int NIMSDK_LayoutAnalysis0(const void* bytes, int length, pm_detection** results, int* count);
int NIMSDK_TableRec(const char* path, pm_table** tables, int* count);
int NIMSDK_TableRec0(const void* bytes, int length, pm_table** tables, int* count);
// Colour enhancement, page straightening and seal detection; each handle is made on first use
// and kept.
int NIMSDK_MagicColor(const char* path, pm_image* out);
int NIMSDK_MagicColor0(const void* bytes, int length, pm_image* out);
int NIMSDK_Dewarp(const char* path, pm_dewarp* dewarp);
int NIMSDK_Dewarp0(const void* bytes, int length, pm_dewarp* dewarp);
int NIMSDK_StampDetection(const char* path, pm_detection** results, int* count);
// Whether the package at `path` holds the magic-colour network, from its index alone; false
// when there is no path or the package cannot be read.
bool NIMSDK_HasMagicColor(const char* path);
int NIMSDK_StampDetection0(const void* bytes, int length, pm_detection** results, int* count);

// The text recognised in the picture with a score above 0.5, joined without separators; empty
// without a text-recognition handle or on any failure.
std::string NIMSDK_NeedOcr(const cv::Mat& image);

// Releases the six handles; the path and languages stay.
void NIMSDK_PagemindModelRelease();
// The same, then everything the document-AI library still holds.
void NIMSDK_PagemindRelease();

// Page analysis of an image: layout, tables and (with `ocr`) text as page-analysis JSON.
// The memory form stores the JSON as the page's OCR result and answers 1, or 0 when it cannot.
int NIMSDK_PagemindModelPredict0(const pm_image* image, bool ocr);
// The file form hands back a new buffer (freed with free) and answers the JSON's length plus 1;
// −1 for missing handles, else the document-AI code of what failed.
int NIMSDK_PagemindModelPredict(const char* path, bool ocr, char** json);
// The file form, with the JSON stored as the page's OCR result.
bool NIMSDK_OCRCallback(const char* path, bool ocr);
