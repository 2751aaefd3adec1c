#pragma once

// The options of one conversion as the application describes it: one property for every field
// of the conversion library's option record. The per-format classes (FormatOptions.h) carry
// only what their format uses; a start method copies one of them into a fresh ConvertOptions.

#include <QString>

#include <cstdint>

// Values of `ocrOption` (with `enableOCR`).
enum OCROption : int64_t {
    OCROptionNone = 0,         // no recognition; the layout analysis still runs
    OCROptionScannedPages = 1, // 1 and 2: only pages that are images
    OCROptionImagePages = 2,
    OCROptionAllPages = 3,
};

// Values of `pageLayoutMode`: 1 flows the text; any other value keeps positioned boxes.
enum PageLayoutMode : int64_t {
    PageLayoutModeBox = 0,
    PageLayoutModeFlow = 1,
};

// Values of `imageType` and ImageOptions' `Type`.
enum ImageType : int64_t {
    ImageTypeJpg = 0,
    ImageTypeJpeg = 1,
    ImageTypeJp2 = 2,
    ImageTypePng = 3,
    ImageTypeBmp = 4,
    ImageTypeTiff = 5,
    ImageTypeTga = 6,
    ImageTypeGif = 7,
    ImageTypeWebp = 8,
};

// Values of `htmlPageOption`: bit 1 adds a navigation page, bit 2 splits the pages.
enum htmlPageOption : int64_t {
    htmlPageOptionNone = 0,
    htmlPageOptionNavigation = 1,
    htmlPageOptionSplit = 2,
    htmlPageOptionNavigationAndSplit = 3,
};

// Values of `excelWorksheetOption`.
enum ExcelWorksheetOption : int64_t {
    ExcelWorksheetOptionNone = 0,
    ExcelWorksheetOptionSheetPerPage = 1,
    ExcelWorksheetOptionOneCSV = 2,  // with CSV output: the whole document as one text
};

class ConvertOptions {
public:
    bool enableAILayout() const { return m_enableAILayout; }
    void setEnableAILayout(bool value) { m_enableAILayout = value; }
    bool containImage() const { return m_containImage; }
    void setContainImage(bool value) { m_containImage = value; }
    bool contain_page_background_image() const { return m_containPageBackgroundImage; }
    void setContain_page_background_image(bool value) { m_containPageBackgroundImage = value; }
    bool jsonContainTable() const { return m_jsonContainTable; }
    void setJsonContainTable(bool value) { m_jsonContainTable = value; }
    bool containAnnotation() const { return m_containAnnotation; }
    void setContainAnnotation(bool value) { m_containAnnotation = value; }
    bool excelAllContent() const { return m_excelAllContent; }
    void setExcelAllContent(bool value) { m_excelAllContent = value; }
    int64_t excelWorksheetOption() const { return m_excelWorksheetOption; }
    void setExcelWorksheetOption(int64_t value) { m_excelWorksheetOption = value; }
    bool excelCSVFormat() const { return m_excelCSVFormat; }
    void setExcelCSVFormat(bool value) { m_excelCSVFormat = value; }
    bool enableOCR() const { return m_enableOCR; }
    void setEnableOCR(bool value) { m_enableOCR = value; }
    bool txtTableFormat() const { return m_txtTableFormat; }
    void setTxtTableFormat(bool value) { m_txtTableFormat = value; }
    bool imagePathEnhance() const { return m_imagePathEnhance; }
    void setImagePathEnhance(bool value) { m_imagePathEnhance = value; }
    float imageScaling() const { return m_imageScaling; }
    void setImageScaling(float value) { m_imageScaling = value; }
    bool formulaToImage() const { return m_formulaToImage; }
    void setFormulaToImage(bool value) { m_formulaToImage = value; }
    bool auto_create_folder() const { return m_autoCreateFolder; }
    void setAuto_create_folder(bool value) { m_autoCreateFolder = value; }
    bool output_document_per_page() const { return m_outputDocumentPerPage; }
    void setOutput_document_per_page(bool value) { m_outputDocumentPerPage = value; }
    int64_t ocrOption() const { return m_ocrOption; }
    void setOcrOption(int64_t value) { m_ocrOption = value; }
    int64_t htmlPageOption() const { return m_htmlPageOption; }
    void setHtmlPageOption(int64_t value) { m_htmlPageOption = value; }
    int64_t pageLayoutMode() const { return m_pageLayoutMode; }
    void setPageLayoutMode(int64_t value) { m_pageLayoutMode = value; }
    int64_t imageColorMode() const { return m_imageColorMode; }
    void setImageColorMode(int64_t value) { m_imageColorMode = value; }
    int64_t imageType() const { return m_imageType; }
    void setImageType(int64_t value) { m_imageType = value; }
    // One-based pages and ranges such as "1,3,5-8"; empty selects every page.
    QString pageRanges() const { return m_pageRanges; }
    void setPageRanges(const QString& value) { m_pageRanges = value; }

private:
    bool m_enableAILayout = true;
    bool m_containImage = true;
    bool m_containPageBackgroundImage = true;
    bool m_jsonContainTable = true;
    bool m_containAnnotation = true;
    bool m_excelAllContent = false;
    int64_t m_excelWorksheetOption = 0;
    bool m_excelCSVFormat = false;
    bool m_enableOCR = false;
    bool m_txtTableFormat = true;
    bool m_imagePathEnhance = false;
    float m_imageScaling = 1.0f;
    bool m_formulaToImage = false;
    bool m_autoCreateFolder = true;
    bool m_outputDocumentPerPage = false;
    // The framework recognises no text unless asked; the library's own record default is 3.
    int64_t m_ocrOption = OCROptionNone;
    int64_t m_htmlPageOption = 0;
    int64_t m_pageLayoutMode = PageLayoutModeFlow;
    int64_t m_imageColorMode = 0;
    int64_t m_imageType = ImageTypeJpg;
    QString m_pageRanges;
};
