#pragma once

// The searchable PDF of a conversion: each page model becomes a page of its size holding, at
// the bottom, the page's background image (or its image spans), and above it the text of every
// span as real text where it was found, the figures and the tables (filled cells, stroked
// edges, their text and pictures). The text is set in the OCR language's font, embedded as a
// CID font with a ToUnicode map, so it can be searched and copied; characters that font lacks
// take an installed font that has them. Text lying on a drawn picture (a scan carries its own
// text pixels) is invisible, any other text is drawn, and invisible text is scaled across so
// that each span covers its box. A scanned page whose source page draws one image keeps that
// image's stream as it is (its own encoding) instead of the decoded background stored again.
// Saved as a full copy when the writer goes.

#include <memory>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/result_type.h"

class VTQPDFDocument;

namespace nimbra {

// The whole file, or empty (with a message on standard error) when it cannot be read.
std::vector<uint8_t> GetFileContents(const std::string& path);

class NIMPdf {
public:
    NIMPdf(const std::string& output_path, const std::string& font_path, nimbra::base::ConvertOptions options);
    ~NIMPdf();  // saves, if save was not called
    NIMPdf(const NIMPdf&) = delete;
    NIMPdf& operator=(const NIMPdf&) = delete;

    // The converted document, whose scanned pages' own images are copied; borrowed, may be null.
    void set_source(const VTQPDFDocument* source);
    void process_page_layout_mode(const nimbra::base::Page& page, int index);
    // Page `index` of the source, added after the pages so far as the source has it: its content,
    // resources and boxes copied unchanged, what pages share stored once.
    bool keep_source_page(int index);
    // Writes the document to the output path through a temporary file; true when it is there.
    bool save();
    // Writes nothing, now or when the document goes: for a conversion that failed.
    void discard();
    // The pages added so far.
    int page_count() const;
    // Whether the font of the font path could be loaded (otherwise a shipped or installed one serves).
    bool font_loaded() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace nimbra
