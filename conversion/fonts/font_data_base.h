#pragma once

// The built-in font-metrics database: 73 faces of office documents with their classification
// and advances, held as one JSON text inside the library and parsed once per initialisation.

#include "conversion/fonts/font_info.h"

#include <vector>

namespace nimbra::base::font {

class FontDataBase {
public:
    static FontDataBase& get_instance();

    const std::vector<FontInfo>& get_font_info() const { return faces_; }
    // Loads the built-in text unless faces are loaded already.
    void load_font_info();
    // Appends the faces of a NUL-terminated JSON text; a text that does not parse, or has no
    // "font_info" array, changes nothing.
    void load_font_info(const char* text);
    void clear();

    FontDataBase(const FontDataBase&) = delete;
    FontDataBase& operator=(const FontDataBase&) = delete;

private:
    FontDataBase() = default;
    std::vector<FontInfo> faces_;
};

// The script class the database gives a face by its normalised name.
FontLanguage database_face_language(const std::string& normalize_name);

}  // namespace nimbra::base::font
