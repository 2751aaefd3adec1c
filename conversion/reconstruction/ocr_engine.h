#pragma once

// The engine of a page read from recognised text: the PDF engine with the OCR preprocessing in
// place of the PDF page preprocessor.

#include "conversion/reconstruction/ocr_preprocessor.h"
#include "conversion/reconstruction/pdf_engine.h"

namespace nimbra::reconstruction {

class OCREngine : public PDFEngine {
public:
    OCREngine(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix,
              utils::ConvertSettings settings)
        : PDFEngine(page, options, matrix, settings),
          ocr_preprocessor_(page, matrix, settings, options.contain_image, options.contain_annotation,
                            options.contain_page_background_image)
    {
    }

    // The engine takes over the recognised lines; the PDF page preprocessor never runs.
    int preprocess(std::vector<base::Object>& objects, std::vector<base::TextLine>& lines,
                   std::vector<base::TableObject>* tables, base::Page* page) override
    {
        text_lines_.swap(lines);
        return ocr_preprocessor_.ocr_preprocess(objects, tables, page, text_lines_);
    }

private:
    OCRPreprocessor ocr_preprocessor_;
};

}  // namespace nimbra::reconstruction
