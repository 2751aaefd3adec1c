#pragma once

// The option classes of the ten output formats. Each is a list of properties, in the order of
// its public interface; a property starts at the ConvertOptions default and, when a conversion
// starts, fills the ConvertOptions property it stands for (a few bear a name of their own:
// ContainTable fills jsonContainTable, CSVFormat excelCSVFormat, and so on). The list of each
// class is therefore its column of the format-by-property matrix: what a class does not list
// keeps the ConvertOptions default in its conversions.

#include "conversionkit/ConvertOptions.h"

#include <QString>

#include <cstdint>

namespace convopt {

// The properties, one class each, in the order of ConvertOptions.
class EnableAILayoutProperty {
public:
    bool enableAILayout() const { return m_value; }
    void setEnableAILayout(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setEnableAILayout(m_value); }

private:
    bool m_value = true;
};

class ContainImageProperty {
public:
    bool containImage() const { return m_value; }
    void setContainImage(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setContainImage(m_value); }

private:
    bool m_value = true;
};

class ContainPageBackgroundImageProperty {
public:
    bool contain_page_background_image() const { return m_value; }
    void setContain_page_background_image(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setContain_page_background_image(m_value); }

private:
    bool m_value = true;
};

class ContainTableProperty {
public:
    bool ContainTable() const { return m_value; }
    void setContainTable(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setJsonContainTable(m_value); }

private:
    bool m_value = true;
};

class ContainAnnotationProperty {
public:
    bool containAnnotation() const { return m_value; }
    void setContainAnnotation(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setContainAnnotation(m_value); }

private:
    bool m_value = true;
};

class AllContentProperty {
public:
    bool AllContent() const { return m_value; }
    void setAllContent(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setExcelAllContent(m_value); }

private:
    bool m_value = false;
};

class ExcelWorksheetOptionProperty {
public:
    int64_t excelWorksheetOption() const { return m_value; }
    void setExcelWorksheetOption(int64_t value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setExcelWorksheetOption(m_value); }

private:
    int64_t m_value = 0;
};

class CSVFormatProperty {
public:
    bool CSVFormat() const { return m_value; }
    void setCSVFormat(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setExcelCSVFormat(m_value); }

private:
    bool m_value = false;
};

class EnableOCRProperty {
public:
    bool enableOCR() const { return m_value; }
    void setEnableOCR(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setEnableOCR(m_value); }

private:
    bool m_value = false;
};

class TableFormatProperty {
public:
    bool TableFormat() const { return m_value; }
    void setTableFormat(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setTxtTableFormat(m_value); }

private:
    bool m_value = true;
};

class PathEnhanceProperty {
public:
    bool PathEnhance() const { return m_value; }
    void setPathEnhance(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setImagePathEnhance(m_value); }

private:
    bool m_value = false;
};

class ScalingProperty {
public:
    float Scaling() const { return m_value; }
    void setScaling(float value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setImageScaling(m_value); }

private:
    float m_value = 1.0f;
};

class FormulaToImageProperty {
public:
    bool formulaToImage() const { return m_value; }
    void setFormulaToImage(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setFormulaToImage(m_value); }

private:
    bool m_value = false;
};

class AutoCreateFolderProperty {
public:
    bool auto_create_folder() const { return m_value; }
    void setAuto_create_folder(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setAuto_create_folder(m_value); }

private:
    bool m_value = true;
};

class OutputDocumentPerPageProperty {
public:
    bool output_document_per_page() const { return m_value; }
    void setOutput_document_per_page(bool value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setOutput_document_per_page(m_value); }

private:
    bool m_value = false;
};

class OcrOptionProperty {
public:
    int64_t ocrOption() const { return m_value; }
    void setOcrOption(int64_t value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setOcrOption(m_value); }

private:
    int64_t m_value = OCROptionNone;
};

class HtmlPageOptionProperty {
public:
    int64_t htmlPageOption() const { return m_value; }
    void setHtmlPageOption(int64_t value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setHtmlPageOption(m_value); }

private:
    int64_t m_value = 0;
};

class PageLayoutModeProperty {
public:
    int64_t pageLayoutMode() const { return m_value; }
    void setPageLayoutMode(int64_t value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setPageLayoutMode(m_value); }

private:
    int64_t m_value = PageLayoutModeFlow;
};

// 0 colour, 1 black and white, any other value grey.
class ColorModeProperty {
public:
    int64_t ColorMode() const { return m_value; }
    void setColorMode(int64_t value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setImageColorMode(m_value); }

private:
    int64_t m_value = 0;
};

class TypeProperty {
public:
    int64_t Type() const { return m_value; }
    void setType(int64_t value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setImageType(m_value); }

private:
    int64_t m_value = ImageTypeJpg;
};

class PageRangesProperty {
public:
    QString pageRanges() const { return m_value; }
    void setPageRanges(const QString& value) { m_value = value; }

protected:
    void copyTo(ConvertOptions& options) const { options.setPageRanges(m_value); }

private:
    QString m_value;
};

// The options of one format: the listed properties, and the copy a start method makes.
template <class... Properties> class FormatOptions : public Properties... {
public:
    // A fresh ConvertOptions with every property of this format copied in.
    ConvertOptions convertOptions() const
    {
        ConvertOptions options;
        (this->Properties::copyTo(options), ...);
        return options;
    }
};

}  // namespace convopt

class WordOptions
    : public convopt::FormatOptions<convopt::EnableAILayoutProperty, convopt::ContainImageProperty,
                                    convopt::FormulaToImageProperty, convopt::ContainAnnotationProperty,
                                    convopt::EnableOCRProperty, convopt::ContainPageBackgroundImageProperty,
                                    convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty,
                                    convopt::PageLayoutModeProperty, convopt::PageRangesProperty> {};

class ExcelOptions
    : public convopt::FormatOptions<
          convopt::EnableAILayoutProperty, convopt::ContainImageProperty, convopt::FormulaToImageProperty,
          convopt::ContainAnnotationProperty, convopt::EnableOCRProperty, convopt::AutoCreateFolderProperty,
          convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty, convopt::PageLayoutModeProperty,
          convopt::PageRangesProperty, convopt::CSVFormatProperty, convopt::AllContentProperty,
          convopt::ExcelWorksheetOptionProperty> {};

class PptOptions
    : public convopt::FormatOptions<
          convopt::EnableAILayoutProperty, convopt::ContainImageProperty, convopt::FormulaToImageProperty,
          convopt::ContainAnnotationProperty, convopt::EnableOCRProperty, convopt::ContainPageBackgroundImageProperty,
          convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty, convopt::PageRangesProperty> {};

class HtmlOptions
    : public convopt::FormatOptions<
          convopt::EnableAILayoutProperty, convopt::ContainImageProperty, convopt::FormulaToImageProperty,
          convopt::ContainAnnotationProperty, convopt::EnableOCRProperty, convopt::ContainPageBackgroundImageProperty,
          convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty, convopt::PageLayoutModeProperty,
          convopt::HtmlPageOptionProperty, convopt::PageRangesProperty> {};

class RtfOptions
    : public convopt::FormatOptions<
          convopt::EnableAILayoutProperty, convopt::ContainImageProperty, convopt::FormulaToImageProperty,
          convopt::ContainAnnotationProperty, convopt::EnableOCRProperty, convopt::ContainPageBackgroundImageProperty,
          convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty, convopt::PageRangesProperty> {};

class ImageOptions
    : public convopt::FormatOptions<convopt::ColorModeProperty, convopt::TypeProperty, convopt::PathEnhanceProperty,
                                    convopt::ScalingProperty, convopt::PageRangesProperty> {};

class TxtOptions : public convopt::FormatOptions<convopt::EnableAILayoutProperty, convopt::EnableOCRProperty,
                                                 convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty,
                                                 convopt::PageRangesProperty, convopt::TableFormatProperty> {};

class JsonOptions : public convopt::FormatOptions<convopt::EnableAILayoutProperty, convopt::ContainImageProperty,
                                                  convopt::ContainAnnotationProperty, convopt::EnableOCRProperty,
                                                  convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty,
                                                  convopt::PageRangesProperty, convopt::ContainTableProperty> {};

class SearchablePdfOptions
    : public convopt::FormatOptions<convopt::EnableOCRProperty, convopt::ContainImageProperty,
                                    convopt::FormulaToImageProperty, convopt::ContainPageBackgroundImageProperty,
                                    convopt::OutputDocumentPerPageProperty, convopt::OcrOptionProperty,
                                    convopt::PageRangesProperty> {};

class MarkdownOptions
    : public convopt::FormatOptions<convopt::EnableOCRProperty, convopt::ContainImageProperty,
                                    convopt::ContainAnnotationProperty, convopt::OutputDocumentPerPageProperty,
                                    convopt::OcrOptionProperty, convopt::PageRangesProperty,
                                    convopt::EnableAILayoutProperty> {};
