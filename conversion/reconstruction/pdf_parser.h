#pragma once

// The page parser: one loaded PDF page turned into the page model every writer reads. Per call
// it builds the page settings, chooses the PDF or the OCR engine, and runs the stages in a fixed
// order: page-analysis objects in, clean-up, composition without document AI, preprocessing,
// page rebuild (after a quarter turn for vertically written pages), processing, postprocessing.
// Nothing outlives the call but what lands in the page.
//
// Runs on the conversion's thread and relies on PDFManager's current page and the converter's
// page-analysis text.

#include <memory>

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"
#include "conversion/base/matrix.h"
#include "conversion/base/result_type.h"

class VTQPDFPage;

namespace nimbra::reconstruction {

class PDFParser {
public:
    // Result code when no engine could be built.
    static constexpr int kNoEngine = 100;

    PDFParser() : PDFParser(base::kConvertNone) {}
    explicit PDFParser(base::ConvertType type);
    ~PDFParser();
    PDFParser(const PDFParser&) = delete;
    PDFParser& operator=(const PDFParser&) = delete;

    // 0, or the code of the stage that failed; the page keeps what the stages had filled.
    int page_parse(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix,
                   base::Page* result);

    // Whether the page gets the OCR engine: never with OCR off or option 0; with options 1 and 2
    // only when PDFManager's current page is scanned; with any other option always.
    static bool uses_ocr_engine(const base::ConvertOptions& options);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
    base::ConvertType convert_type_;
};

}  // namespace nimbra::reconstruction
