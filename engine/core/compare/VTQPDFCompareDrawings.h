#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VTQPDFDocument;
class VTQPDFPage;

struct _VTQ_COLOR {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// Overlays the pages of two versions of a drawing in a third document: every object of the old
// page in one colour, every object of the new page over it in another, with a common blend mode,
// so that where they agree the colours mix.
class VTQPDFCompareDrawings {
public:
    VTQPDFCompareDrawings(VTQPDFDocument* compare, VTQPDFDocument* compared);
    // Page-number strings (1-based numbers and ranges); used only when both are given.
    VTQPDFCompareDrawings(VTQPDFDocument* compare, VTQPDFDocument* compared, const char* pagesOld,
                          const char* pagesNew);
    ~VTQPDFCompareDrawings();
    VTQPDFCompareDrawings(const VTQPDFCompareDrawings&) = delete;
    VTQPDFCompareDrawings& operator=(const VTQPDFCompareDrawings&) = delete;

    bool setColorCompare(const _VTQ_COLOR* color);
    bool setColorCompared(const _VTQ_COLOR* color);
    // Builds the overlay pages at the start of docGenerate.
    bool VTQCompareContent();
    void processPageCompare(VTQPDFPage* overlay, VTQPDFPage* source, VTQPDFDocument* overlayDocument,
                            VTQPDFDocument* sourceDocument, const _VTQ_COLOR& color, float fillOpacity,
                            float strokeOpacity);
    // The 1-based page numbers a page string names; all pages for an empty string, none for a
    // string with any invalid item.
    static std::vector<int> GetPageNumbers(VTQPDFDocument* document, const char* pages);

    VTQPDFDocument* docCompare = nullptr;
    VTQPDFDocument* docCompared = nullptr;
    std::unique_ptr<VTQPDFDocument> docGenerate;
    _VTQ_COLOR colorCompare = {245, 40, 27};
    _VTQ_COLOR colorCompared = {49, 193, 255};
    std::string pagesCompare;
    std::string pagesCompared;
    uint8_t noFill = 0;
    uint8_t recolorFill = 0;
    uint32_t blendMode = 4;
    float fillOpacityCompare = 1.0f;
    float strokeOpacityCompare = 1.0f;
    float fillOpacityCompared = 1.0f;
    float strokeOpacityCompared = 1.0f;
};
