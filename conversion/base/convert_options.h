#pragma once

#include <cstdint>
#include <string>

#include "conversion/base/image_type.h"

namespace nimbra::base {

// The options of one conversion, passed by const reference to every entry point.
struct ConvertOptions {
    bool enable_ai_layout = true;
    bool contain_image = true;
    bool contain_page_background_image = true;
    bool json_contain_table = true;
    bool contain_annotation = true;
    bool excel_all_content = false;
    bool excel_csv_format = false;
    bool enable_ocr = false;
    bool txt_table_format = true;
    bool image_path_enhance = false;
    bool formula_to_image = false;
    bool auto_create_folder = true;
    bool output_document_per_page = false;
    float image_scaling = 1.0f;
    int32_t page_layout_mode = 1;
    int32_t excel_worksheet_option = 0;
    int32_t html_page_option = 0;
    int32_t ocr_option = 3;  // 0 no recognition, 1 and 2 image pages only, 3 every page
    int32_t image_color_mode = 0;
    ImageType image_type = kImageJpg;
    std::string page_ranges;  // empty: every page
};

}  // namespace nimbra::base
