/*
 * Flattens the application's option object into the record that the conversion library reads, one
 * assignment per field. It keeps no state, and the OCR option is the one value checked for range;
 * the other integers are only narrowed.
 */
#include "conversionkit/OptionRecord.h"

#include "conversionkit/ConvertOptions.h"

namespace {

// NSInteger to the record's int: the high half is dropped.
int32_t narrowed(int64_t value)
{
    // Going through unsigned types makes the cut a plain modulo 2^32: 4294967297 becomes 1, and -1
    // stays -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

nimbra::base::ConvertOptions ConvertFromFrameworkOptions(const ConvertOptions* options)
{
    nimbra::base::ConvertOptions record;
    if (!options)
        return record;
    record.enable_ai_layout = options->enableAILayout();
    record.contain_image = options->containImage();
    record.contain_page_background_image = options->contain_page_background_image();
    record.json_contain_table = options->jsonContainTable();
    record.contain_annotation = options->containAnnotation();
    record.excel_all_content = options->excelAllContent();
    record.excel_csv_format = options->excelCSVFormat();
    record.enable_ocr = options->enableOCR();
    record.txt_table_format = options->txtTableFormat();
    record.image_path_enhance = options->imagePathEnhance();
    record.formula_to_image = options->formulaToImage();
    record.auto_create_folder = options->auto_create_folder();
    record.output_document_per_page = options->output_document_per_page();
    record.image_scaling = options->imageScaling();
    record.page_layout_mode = narrowed(options->pageLayoutMode());
    record.excel_worksheet_option = narrowed(options->excelWorksheetOption());
    record.html_page_option = narrowed(options->htmlPageOption());
    // Read as unsigned, a negative value turns into a huge one, so the single upper bound below
    // catches both ends: 2 stays 2, while 5 and -1 both become 3.
    const uint64_t ocr = static_cast<uint64_t>(options->ocrOption());
    record.ocr_option = ocr <= OCROptionImagePages ? static_cast<int32_t>(ocr) : static_cast<int32_t>(OCROptionAllPages);
    record.image_color_mode = narrowed(options->imageColorMode());
    // The cast does not check that the number names a known image type.
    record.image_type = static_cast<nimbra::base::ImageType>(narrowed(options->imageType()));
    record.page_ranges = options->pageRanges().toStdString();
    return record;
}
