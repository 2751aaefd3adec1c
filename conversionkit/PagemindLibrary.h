#pragma once

// Inside the framework: the conversion library's document-AI calls as TPDFPagemind makes them,
// behind an interface so that the result mapping can be checked on records made by a test.
// Every call answers the library's ErrorCode.

#include "pagemind/Client/include/pagemind_sdk.h"

namespace conversionkit {

// The image of one call: a file path (UTF-8), or encoded image bytes when `path` is null.
struct PagemindImage {
    const char* path = nullptr;
    const void* bytes = nullptr;
    int length = 0;
};

class PagemindLibrary {
public:
    virtual ~PagemindLibrary() = default;

    virtual int layoutAnalysis(const PagemindImage& image, pm_detection** results, int* count) = 0;
    virtual int stampDetection(const PagemindImage& image, pm_detection** results, int* count) = 0;
    virtual int ocr(const PagemindImage& image, pm_ocr_det** quads, pm_ocr_rec** texts, int* count) = 0;
    virtual int tableRec(const PagemindImage& image, pm_table** tables, int* count) = 0;
    virtual bool hasMagicColor(const char* packagePath) = 0;
    virtual int magicColor(const PagemindImage& image, pm_image* result) = 0;
    // No save path: the image only comes back in `dewarp`.
    virtual int dewarp(const PagemindImage& image, pm_dewarp* dewarp) = 0;

    virtual void layoutAnalysisRelease(pm_detection* results) = 0;
    virtual void stampDetectionRelease(pm_detection* results) = 0;
    virtual void ocrRelease(pm_ocr_det* quads, pm_ocr_rec* texts) = 0;
    virtual void tableRecRelease(pm_table** tables, int count) = 0;
    virtual void magicColorRelease(pm_image* image) = 0;
    virtual void dewarpRelease(pm_dewarp* dewarp) = 0;
};

// The library in use: the conversion library's, unless a test put another in its place.
PagemindLibrary& pagemindLibrary();
// Puts `library` in place of the conversion library's (not owned); null puts that back.
void setPagemindLibrary(PagemindLibrary* library);

}  // namespace conversionkit
