/*
 * Turns a C conversion request into a call of the matching static TPDFConversion entry point.
 * Paths, password and callback pass through untouched, while the option record is rebuilt as
 * ConvertOptions by to_convert_options. The Word and image functions carry their own try block;
 * the other formats share forward, which takes the entry point as a function pointer. Either way
 * an exception becomes kUnknownError, because a C caller has no means to catch one. This layer
 * keeps no state between calls.
 */
#include "conversion/nimbrakit_conversion_c.h"

#include <cstring>

#include "conversion/nimbra_conversion.h"

namespace nimbra::conversion {

// Copies field by field because the two types differ: the image type becomes an enum and the page
// ranges a string. The ranges "1,3" followed by a NUL give three characters, an array filled to
// its end gives 256, and a NUL in first place gives the empty string.
nimbra::base::ConvertOptions to_convert_options(const TPDF_ConvertOptions& options)
{
    // A field added to the C record must be copied below as well, or the caller's value is dropped
    // without any error.
    nimbra::base::ConvertOptions result;
    result.enable_ai_layout = options.enable_ai_layout;
    result.contain_image = options.contain_image;
    result.contain_page_background_image = options.contain_page_background_image;
    result.json_contain_table = options.json_contain_table;
    result.contain_annotation = options.contain_annotation;
    result.excel_all_content = options.excel_all_content;
    result.excel_csv_format = options.excel_csv_format;
    result.enable_ocr = options.enable_ocr;
    result.txt_table_format = options.txt_table_format;
    result.image_path_enhance = options.image_path_enhance;
    result.formula_to_image = options.formula_to_image;
    result.auto_create_folder = options.auto_create_folder;
    result.output_document_per_page = options.output_document_per_page;
    result.image_scaling = options.image_scaling;
    result.page_layout_mode = options.page_layout_mode;
    result.excel_worksheet_option = options.excel_worksheet_option;
    result.html_page_option = options.html_page_option;
    result.ocr_option = options.ocr_option;
    result.image_color_mode = options.image_color_mode;
    // The cast does no range check, so a number outside the enum travels on as it is.
    result.image_type = static_cast<nimbra::base::ImageType>(options.image_type);
    // A caller may fill the array to its end without a NUL.
    result.page_ranges.assign(options.page_ranges, strnlen(options.page_ranges, sizeof options.page_ranges));
    return result;
}

}  // namespace nimbra::conversion

// The record arrives by value, so the conversion works on a copy and the caller's own record is
// left as it was.
int TPDF_StartPDFToWord(const char* input_path, const char* password, const char* output_path,
                        TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    // The option conversion must stay inside the try block: building the page range string can
    // allocate and therefore throw.
    try {
        return nimbra::conversion::TPDFConversion::StartPDFToWord(
            input_path, password, output_path, nimbra::conversion::to_convert_options(options), callback);
    } catch (...) {
        return nimbra::base::kUnknownError;
    }
}

int TPDF_StartPDFToImage(const char* input_path, const char* password, const char* output_path,
                         TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    try {
        return nimbra::conversion::TPDFConversion::StartPDFToImage(
            input_path, password, output_path, nimbra::conversion::to_convert_options(options), callback);
    } catch (...) {
        return nimbra::base::kUnknownError;
    }
}

/* Markdown, plain text, JSON, RTF and searchable PDF. */

namespace {

using StartFunction = nimbra::base::ErrorCode (*)(const char*, const char*, const char*,
                                                  const nimbra::base::ConvertOptions&, nimbra::common::OCRCallback);

// The converted options are a temporary that lives until the call to start returns, so an entry
// point may read them through its reference but must not keep that reference for later.
int forward(StartFunction start, const char* input_path, const char* password, const char* output_path,
            const TPDF_ConvertOptions& options, TPDF_OCRCallback callback)
{
    try {
        return start(input_path, password, output_path, nimbra::conversion::to_convert_options(options), callback);
    } catch (...) {
        return nimbra::base::kUnknownError;
    }
}

}  // namespace

int TPDF_StartPDFToMarkdown(const char* input_path, const char* password, const char* output_path,
                            TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    // The address of a static member function is an ordinary function pointer, which is why it
    // fits StartFunction without an object.
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToMarkdown, input_path, password, output_path,
                   options, callback);
}

int TPDF_StartPDFToTxt(const char* input_path, const char* password, const char* output_path,
                       TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToTxt, input_path, password, output_path,
                   options, callback);
}

int TPDF_StartPDFToJson(const char* input_path, const char* password, const char* output_path,
                        TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToJson, input_path, password, output_path,
                   options, callback);
}

int TPDF_StartPDFToRtf(const char* input_path, const char* password, const char* output_path,
                       TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    // Input path, password and output path share one type, so the compiler would not notice two of
    // them swapped; their order must match StartFunction.
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToRtf, input_path, password, output_path,
                   options, callback);
}

int TPDF_StartPDFToSearchablePdf(const char* input_path, const char* password, const char* output_path,
                                 TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToSearchablePdf, input_path, password, output_path,
                   options, callback);
}

/* PowerPoint. */

int TPDF_StartPDFToPpt(const char* input_path, const char* password, const char* output_path,
                       TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToPpt, input_path, password, output_path,
                   options, callback);
}

/* Excel and HTML. */

int TPDF_StartPDFToExcel(const char* input_path, const char* password, const char* output_path,
                         TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToExcel, input_path, password, output_path,
                   options, callback);
}

int TPDF_StartPDFToHtml(const char* input_path, const char* password, const char* output_path,
                        TPDF_ConvertOptions options, TPDF_OCRCallback callback)
{
    return forward(&nimbra::conversion::TPDFConversion::StartPDFToHtml, input_path, password, output_path,
                   options, callback);
}

// Takes no handle and reports nothing back, so a caller can't name a particular conversion to
// stop.
void TPDF_Cancel(void)
{
    nimbra::conversion::TPDFConversion::Cancel();
}
