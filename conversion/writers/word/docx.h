#pragma once

// The Word writer (conversion type 0). Pages are only collected while the conversion runs; the
// document is written once, after the last page, by `finish` (which the page loop calls and
// whose result it returns) or, for a converter nobody finished, by the destructor. Writing
// holds the converter's mutex: a cancel that comes first suppresses the file. The package is
// written beside the output and renamed over it when complete, so a failed or cancelled
// conversion never leaves a partial file nor touches one that is there.

#include <string>

#include "conversion/converter.h"
#include "conversion/writers/word/docx_maker.h"

namespace nimbra::conversion::docx {

class Docx : public nimbra::common::Converter {
public:
    Docx(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options);
    ~Docx() override;

    // Writes the document once: 0 when the file was written, 1 when the conversion was
    // cancelled (or is not valid) and nothing was written, kOutputWriteFailed when the package
    // could not be written. Later calls answer the first result.
    nimbra::base::ErrorCode finish();

private:
    nimbra::base::ErrorCode write_locked();

    DocxMaker maker_;
    bool finished_ = false;
    nimbra::base::ErrorCode result_ = nimbra::base::kSuccess;
};

}  // namespace nimbra::conversion::docx
