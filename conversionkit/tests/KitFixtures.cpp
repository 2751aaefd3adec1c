/*
 * Gives the tests two helpers: a readable comparison of two option records, and an object that
 * catches conversion starts before they reach the library. While a RecordingEntry lives, a start
 * method ends in its lambda, which stores the arguments in `calls` and returns the fixed answer.
 * Tests then pass the stored record to recordDifference and expect "none". The entry is one
 * process-wide setting, so two recorders must not overlap.
 */
#include "KitFixtures.h"

#include <sstream>

namespace orlo::test {

// The function-local static is created on first use, which avoids any dependence on initialisation
// order. The reference is writable, and the string is empty until a caller assigns it.
std::string& resourceFolder()
{
    static std::string folder;
    return folder;
}

// Compares only the fields listed here, so a field added to the record needs its own line or a
// difference in it goes unreported.
std::string recordDifference(const nimbra::base::ConvertOptions& e, const nimbra::base::ConvertOptions& a)
{
    std::ostringstream out;
    auto field = [&](const char* name, auto expected, auto actual) {
        if (!(expected == actual))
            out << name << " expected " << expected << " got " << actual << "; ";
    };
    field("enable_ai_layout", e.enable_ai_layout, a.enable_ai_layout);
    field("contain_image", e.contain_image, a.contain_image);
    field("contain_page_background_image", e.contain_page_background_image, a.contain_page_background_image);
    field("json_contain_table", e.json_contain_table, a.json_contain_table);
    field("contain_annotation", e.contain_annotation, a.contain_annotation);
    field("excel_all_content", e.excel_all_content, a.excel_all_content);
    field("excel_csv_format", e.excel_csv_format, a.excel_csv_format);
    field("enable_ocr", e.enable_ocr, a.enable_ocr);
    field("txt_table_format", e.txt_table_format, a.txt_table_format);
    field("image_path_enhance", e.image_path_enhance, a.image_path_enhance);
    field("formula_to_image", e.formula_to_image, a.formula_to_image);
    field("auto_create_folder", e.auto_create_folder, a.auto_create_folder);
    field("output_document_per_page", e.output_document_per_page, a.output_document_per_page);
    field("image_scaling", e.image_scaling, a.image_scaling);
    field("page_layout_mode", e.page_layout_mode, a.page_layout_mode);
    field("excel_worksheet_option", e.excel_worksheet_option, a.excel_worksheet_option);
    field("html_page_option", e.html_page_option, a.html_page_option);
    field("ocr_option", e.ocr_option, a.ocr_option);
    field("image_color_mode", e.image_color_mode, a.image_color_mode);
    // Cast to int so that the enum prints as a number.
    field("image_type", int(e.image_type), int(a.image_type));
    field("page_ranges", e.page_ranges, a.page_ranges);
    const std::string difference = out.str();
    return difference.empty() ? "none" : difference;
}

RecordingEntry::RecordingEntry(nimbra::base::ErrorCode answer)
{
    // The lambda keeps `this`, so the recorder must stay at its address while installed; its copy
    // operations are deleted.
    conversionkit::setStartEntry([this, answer](nimbra::base::ConvertType type, const char* input,
                                                const char* password, const char* output,
                                                const nimbra::base::ConvertOptions& record) {
        // The texts become std::string copies, so they can be read after the start method has
        // returned. The pointers must not be null.
        calls.push_back({type, input, password, output, record});
        return answer;
    });
}

RecordingEntry::~RecordingEntry()
{
    // Uninstalls the lambda, so no later start can reach the destroyed `calls`.
    conversionkit::setStartEntry(nullptr);
}

}  // namespace orlo::test
