#pragma once

// The batch Convert tool's record, which the conversion settings views fill for a batch.

#include "tools/ZQBatchSettingItemViewModel.h"

#include <QList>

#include <cstdint>

// The Convert tool's targets and options (the fields its run reads).
enum class ZQBatchConvertPDFType : int {
    wordAdvanced, word, excel, csv, ppt, rtf, html, text, image, jpeg, jpg, png, gif, tiff, tga, bmp, jpeg2000, json,
    markdown,
};
enum class ZQBatchLayoutSettingType : int { flowingText, pageLayout };
enum class ZQBatchJsonSettingType : int { extractText, extractTables };

class ZQBatchConvertPDFViewModel : public ZQBatchSettingItemViewModel {
public:
    int64_t languageType = 3;
    ZQBatchConvertPDFType convertPDFType = ZQBatchConvertPDFType::word;
    bool needRecognizeText = false;
    ZQBatchLayoutSettingType layoutSettingType = ZQBatchLayoutSettingType::flowingText;
    bool excelContent = true;
    int64_t excelWorksheet = 1;
    bool isAllInOneSheet = false;
    int64_t imageType = 7;  // the conversion type: 7 jpeg
    int64_t imageDpiIndex = -1;
    ZQBatchJsonSettingType jsonType = ZQBatchJsonSettingType::extractText;
    int64_t pageIndex = 0;
    bool allowOCR = false;
    bool autoLanguage = true;
    QList<int64_t> languages;
    bool onlyScanPage = true;
};
