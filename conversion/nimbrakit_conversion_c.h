#ifndef NIMBRAKIT_CONVERSION_C_H
#define NIMBRAKIT_CONVERSION_C_H

/* The conversion entry points as plain C functions, with the options as a plain record. Each
 * answers the entry point's ErrorCode; none lets an exception out (100). */

#include <stdbool.h>

#include "conversion/nimbrakit_common_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The fields of the conversion options in their order; the page ranges (such as 1,3,5-8, empty
 * for every page) are read up to a NUL and never beyond the array. */
typedef struct TPDF_ConvertOptions {
    bool enable_ai_layout;
    bool contain_image;
    bool contain_page_background_image;
    bool json_contain_table;
    bool contain_annotation;
    bool excel_all_content;
    bool excel_csv_format;
    bool enable_ocr;
    bool txt_table_format;
    bool image_path_enhance;
    bool formula_to_image;
    bool auto_create_folder;
    bool output_document_per_page;
    float image_scaling;
    int page_layout_mode;
    int excel_worksheet_option;
    int html_page_option;
    int ocr_option;
    int image_color_mode;
    int image_type;
    char page_ranges[256];
} TPDF_ConvertOptions;

typedef bool (*TPDF_OCRCallback)(const char* image_path, bool enable_ocr);

TPDF_EXPORT int TPDF_StartPDFToWord(const char* input_path, const char* password, const char* output_path,
                                    TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT int TPDF_StartPDFToImage(const char* input_path, const char* password, const char* output_path,
                                     TPDF_ConvertOptions options, TPDF_OCRCallback callback);
/* Markdown (a ZIP with its images), plain text, JSON, RTF and searchable PDF. */
TPDF_EXPORT int TPDF_StartPDFToMarkdown(const char* input_path, const char* password, const char* output_path,
                                        TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT int TPDF_StartPDFToTxt(const char* input_path, const char* password, const char* output_path,
                                   TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT int TPDF_StartPDFToJson(const char* input_path, const char* password, const char* output_path,
                                    TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT int TPDF_StartPDFToRtf(const char* input_path, const char* password, const char* output_path,
                                   TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT int TPDF_StartPDFToSearchablePdf(const char* input_path, const char* password, const char* output_path,
                                             TPDF_ConvertOptions options, TPDF_OCRCallback callback);
/* PowerPoint: one slide per page. */
TPDF_EXPORT int TPDF_StartPDFToPpt(const char* input_path, const char* password, const char* output_path,
                                   TPDF_ConvertOptions options, TPDF_OCRCallback callback);
/* Excel workbook or CSV text, and HTML pages. */
TPDF_EXPORT int TPDF_StartPDFToExcel(const char* input_path, const char* password, const char* output_path,
                                     TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT int TPDF_StartPDFToHtml(const char* input_path, const char* password, const char* output_path,
                                    TPDF_ConvertOptions options, TPDF_OCRCallback callback);
TPDF_EXPORT void TPDF_Cancel(void);

#ifdef __cplusplus
}

#include "conversion/base/convert_options.h"

namespace nimbra::conversion {
// The class interface's options from the plain record.
nimbra::base::ConvertOptions to_convert_options(const TPDF_ConvertOptions& options);
}  // namespace nimbra::conversion
#endif

#endif
