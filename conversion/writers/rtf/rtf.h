#pragma once

// The RTF writer (conversion type 6): when it finishes, a valid conversion writes its pages as one
// RTF file, one section per page, through the RTF document.

#include <string>

#include "conversion/writers/common/output_writer.h"

namespace nimbra::conversion::rtf {

class Rtf : public nimbra::writers::OutputWriter {
public:
    Rtf(const std::string& input_path, const std::string& password, const std::string& output_path,
        const nimbra::base::ConvertOptions& options);
    ~Rtf() override;

    bool write_output() override;

};

}  // namespace nimbra::conversion::rtf
