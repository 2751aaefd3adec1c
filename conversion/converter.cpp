#include "conversion/converter.h"

namespace nimbra::common {

namespace {
std::string& ocr_json_str()
{
    static std::string text;
    return text;
}

std::string& font_file_path()
{
    static std::string path;
    return path;
}
}  // namespace

void Converter::set_ocr_json_str(const std::string& json)
{
    ocr_json_str() = json;
}

std::string Converter::get_ocr_json_str()
{
    return ocr_json_str();
}

void Converter::set_font_file_path(const std::string& path)
{
    font_file_path() = path;
}

std::string Converter::get_font_file_path()
{
    return font_file_path();
}

}  // namespace nimbra::common
