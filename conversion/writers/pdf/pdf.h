#pragma once

// The searchable-PDF writer (conversion type 9): when it finishes, a valid conversion writes its
// pages, in the order collected, as a new PDF whose text can be searched and copied.

#include <string>

#include "conversion/writers/common/output_writer.h"

namespace nimbra::conversion::pdf {

class Pdf : public nimbra::writers::OutputWriter {
public:
    Pdf(const std::string& input_path, const std::string& password, const std::string& output_path,
        const nimbra::base::ConvertOptions& options);
    ~Pdf() override;

    bool write_output() override;

private:
    std::string font_path_;  // taken when the writer is made
};

}  // namespace nimbra::conversion::pdf
