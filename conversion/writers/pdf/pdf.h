#pragma once

// The searchable-PDF writer (conversion type 9): when it goes, a valid conversion writes its
// pages, in the order collected, as a new PDF whose text can be searched and copied.

#include <string>

#include "conversion/converter.h"

namespace nimbra::conversion::pdf {

class Pdf : public nimbra::common::Converter {
public:
    Pdf(const std::string& input_path, const std::string& password, const std::string& output_path,
        const nimbra::base::ConvertOptions& options);
    ~Pdf() override;

    bool saved() const { return saved_; }
    bool write_output();

private:
    std::string font_path_;  // taken when the writer is made
    bool saved_ = false;
};

}  // namespace nimbra::conversion::pdf
