#pragma once

// The searchable-PDF writer (conversion type 9): when it finishes, a valid conversion writes its
// pages, in the order collected, as a new PDF whose text can be searched and copied.

#include <set>
#include <string>

#include "conversion/writers/common/output_writer.h"

namespace nimbra::conversion::pdf {

class Pdf : public nimbra::writers::OutputWriter {
public:
    Pdf(const std::string& input_path, const std::string& password, const std::string& output_path,
        const nimbra::base::ConvertOptions& options);
    ~Pdf() override;

    // A page whose text the source already holds, or that is not recognised, is kept as the
    // source has it (content, fonts, images and their encoding); only a page without text that
    // is recognised is built anew, its page image under its invisible text.
    nimbra::base::ErrorCode process_page(int page_index, nimbra::common::OCRCallback callback) override;
    // A page kept as it is whose objects cannot be copied is built anew; one that cannot be
    // built either is left out (get_skipped_pages). Fails with kPageFailed when no page is left,
    // kOutputWriteFailed when the file cannot be put in place.
    bool write_output() override;
    nimbra::base::ErrorCode write_failure() const override;

private:
    nimbra::base::ErrorCode failure_ = nimbra::base::kOutputWriteFailed;
    std::string font_path_;  // taken when the writer is made
    std::set<int> kept_pages_;  // page numbers of the pages kept as they are
};

}  // namespace nimbra::conversion::pdf
