#pragma once

// Turns page models into slides of one PowerPoint package: each page one slide, its objects
// handed to the slide writer in a fixed order (footers and headers, the page's pictures, the
// column figures, then the column text, tables and lists, then the composite objects), so that
// text lies above the pictures it was printed over.

#include <memory>
#include <string>

#include "conversion/base/convert_options.h"
#include "conversion/base/result_type.h"
#include "conversion/writers/ppt/ppt_document.h"

namespace nimbra::conversion::ppt {

class pptx_marker : public nimppt::PptDocument {
public:
    pptx_marker(const std::string& output_path, const nimbra::base::ConvertOptions& options);

    void set_image_temp_path(const std::string& path) { image_temp_path_ = path; }
    void SetPageSize(int width, int height) { PptDocument::SetPageSize(width, height); }
    bool Save() { return PptDocument::Save(); }
    void AppendPage(nimbra::base::Page* page);

private:
    std::string image_temp_path_;
    nimbra::base::ConvertOptions options_;
};

}  // namespace nimbra::conversion::ppt
