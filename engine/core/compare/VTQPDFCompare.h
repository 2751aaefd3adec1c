#pragma once

#include "core/page/VTQPDFTypes.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;
class VTQPDFDocument;
struct FPDF_FILEWRITE;

namespace vtqpdfcompare {
struct _res_color {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 50;
};
}  // namespace vtqpdfcompare

namespace vtqpdfcompareresult {
// One difference: 1 delete, 2 insert, 3 replace, 4 the same image moved or resized.
struct compare_result {
    int32_t type = 0;
    int32_t oldPageIndex = -1;
    int32_t newPageIndex = -1;
    FS_RECTF oldRect;
    FS_RECTF newRect;
};
}  // namespace vtqpdfcompareresult

struct VTQPDFCompareResults {
    uint32_t deleteCount = 0;
    uint32_t insertCount = 0;
    uint32_t replaceCount = 0;
    std::vector<vtqpdfcompareresult::compare_result> textResults;
    std::vector<vtqpdfcompareresult::compare_result> imageResults;
    // Differences in what is drawn: the filled and stroked paths of the content and the
    // annotations shown over it.
    std::vector<vtqpdfcompareresult::compare_result> drawingResults;
    void Clear();
};

// Compares a page of an old document with a page of a new one by words (with their font, size,
// colour and rotation), by images and by drawings, optionally marking the differences with
// highlights.
class VTQPDFCompare {
public:
    VTQPDFCompare(VTQPDFDocument* oldDocument, VTQPDFDocument* newDocument);
    unsigned initWithFilePath(VTQPDFDocument* oldDocument, VTQPDFDocument* newDocument);
    void setReplaceResColor(unsigned red, unsigned green, unsigned blue);
    void setInsertResColor(unsigned red, unsigned green, unsigned blue);
    void setDeleteResColor(unsigned red, unsigned green, unsigned blue);
    void setChangeResColor(unsigned red, unsigned green, unsigned blue);
    // type 0 text, 1 images and drawings, 2 all three.
    VTQPDFCompareResults doCompare(int oldPageIndex, int newPageIndex, unsigned type, bool drawHighlight);
    // Old and new pages alternating, the shorter document padded with blank pages; false when
    // the document could not be built or written.
    bool generateNewDoc(const char* path);
    bool generateNewDoc(FPDF_FILEWRITE* sink);

    // Word tables above this many cells are not built: the words are then aligned line by line.
    static constexpr size_t kMaxTableCells = size_t(4) << 20;

    VTQPDFDocument* oldDocument = nullptr;
    VTQPDFDocument* newDocument = nullptr;
    vtqpdfcompare::_res_color replaceColor{0, 0, 255, 50};
    vtqpdfcompare::_res_color insertColor{0, 255, 0, 50};
    vtqpdfcompare::_res_color deleteColor{255, 0, 0, 50};
    vtqpdfcompare::_res_color changeColor{255, 255, 0, 50};
    uint32_t pageSpan = 0;

private:
    bool buildNewDoc(VTQPDFDocument& out);
};

// A new highlight annotation on the page dictionary (null for none); borrowed from the page.
pdf_obj* VTQPDFCreateHighlight(pdf_obj* page);
bool VTQPDFSetRectAndQuadpoints(pdf_obj* annot, const FS_RECTF* rect);
bool VTQPDFSetHighlightContent(pdf_obj* annot, const char* text);
bool VTQPDFSetHighlightWriter(pdf_obj* annot, const char* text);
