#pragma once

// The RTF writer (conversion type 6): when it goes, a valid conversion writes its pages as one
// RTF file, one section per page, through the RTF document.

#include <string>

#include "conversion/converter.h"

namespace nimbra::conversion::rtf {

class Rtf : public nimbra::common::Converter {
public:
    Rtf(const std::string& input_path, const std::string& password, const std::string& output_path,
        const nimbra::base::ConvertOptions& options);
    ~Rtf() override;

    bool saved() const { return saved_; }
    bool write_output();

private:
    bool saved_ = false;
};

}  // namespace nimbra::conversion::rtf
