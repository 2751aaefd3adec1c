#pragma once

// The writer of page images (conversion type 5). Each chosen page is rendered at the options'
// scale and colour mode and encoded at once into the conversion's temporary folder, so memory
// does not grow with the page count. When the writer goes, a valid conversion moves the files
// into place: one page to the output file itself, several as image_1, image_2 ... in the output
// folder, never over a file that is there. A failed or cancelled conversion moves nothing and
// removes the output folder it made.

#include <string>
#include <vector>

#include "conversion/converter.h"

namespace nimbra::conversion::image {

class Image : public nimbra::common::Converter {
public:
    Image(const std::string& input_path, const std::string& password, const std::string& output_path,
          const nimbra::base::ConvertOptions& options);
    ~Image() override;

    // Renders and encodes one page; 1 when cancelled, 4 when the page does not load.
    nimbra::base::ErrorCode process_page(int page_index, nimbra::common::OCRCallback callback) override;

private:
    void write_images();
    void remove_prepared_output();

    // One entry per processed page, in order: the encoded file in the temporary folder, or
    // empty when the page rendered to nothing (its number is still used).
    std::vector<std::string> rendered_pages_;
    std::string extension_;
};

}  // namespace nimbra::conversion::image
