#pragma once

// The PowerPoint writer (conversion type 2): one slide per page, every slide the size of the
// first page. Pages are only collected while the conversion runs; the package is built and
// written once, by `finish` (which the page loop calls and whose result it returns) or, for a
// converter nobody finished, by the destructor. Writing holds the converter's mutex, so a
// cancel that comes first suppresses the file; the package is written beside the output and
// renamed over it when complete.

#include <string>

#include "conversion/converter.h"
#include "conversion/writers/ppt/pptx_marker.h"

namespace nimbra::conversion::ppt {

class Pptx : public nimbra::common::Converter {
public:
    Pptx(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options);
    ~Pptx() override;

    // Writes the package once: 0 when it was written, 1 when the conversion was cancelled (or
    // is not valid) and nothing was written, kOutputWriteFailed when the package could not be
    // written. Later calls answer the first result.
    nimbra::base::ErrorCode finish();

private:
    nimbra::base::ErrorCode write_locked();

    pptx_marker marker_;
    bool finished_ = false;
    nimbra::base::ErrorCode result_ = nimbra::base::kSuccess;
};

}  // namespace nimbra::conversion::ppt
