#pragma once

#include <string>

namespace nimbra::common {

// The converter base of every writer. These two process-wide texts are shared by the library
// manager, the document-AI bridge, the page parser and the writers; no lock guards them, as
// one conversion runs at a time.
class Converter {
public:
    // The page-analysis JSON of the page being converted.
    static void set_ocr_json_str(const std::string& json);
    static std::string get_ocr_json_str();
    // The fonts used for recognised text and the searchable PDF.
    static void set_font_file_path(const std::string& path);
    static std::string get_font_file_path();
};

}  // namespace nimbra::common
