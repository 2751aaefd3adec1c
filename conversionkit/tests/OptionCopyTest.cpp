// The option classes and their copy: each format's defaults and, row by row of the
// format-by-property matrix, the record its start method hands the library; the record made
// from a ConvertOptions or from none.

#include "KitFixtures.h"

#include "conversionkit/OptionRecord.h"
#include "conversionkit/TPDFConversion.h"

#include <functional>
#include <limits>

namespace orlo::test {
namespace {

using Record = nimbra::base::ConvertOptions;
using Mutation = void (*)(Record&);

// The rows of the matrix: a ConvertOptions property's record field moved off its default, to
// the value the cells below set.
const Mutation enableAILayout = [](Record& r) { r.enable_ai_layout = false; };
const Mutation containImage = [](Record& r) { r.contain_image = false; };
const Mutation containPageBackgroundImage = [](Record& r) { r.contain_page_background_image = false; };
const Mutation jsonContainTable = [](Record& r) { r.json_contain_table = false; };
const Mutation containAnnotation = [](Record& r) { r.contain_annotation = false; };
const Mutation excelAllContent = [](Record& r) { r.excel_all_content = true; };
const Mutation excelWorksheetOption = [](Record& r) { r.excel_worksheet_option = 2; };
const Mutation excelCSVFormat = [](Record& r) { r.excel_csv_format = true; };
const Mutation enableOCR = [](Record& r) { r.enable_ocr = true; };
const Mutation txtTableFormat = [](Record& r) { r.txt_table_format = false; };
const Mutation imagePathEnhance = [](Record& r) { r.image_path_enhance = true; };
const Mutation imageScaling = [](Record& r) { r.image_scaling = 2.5f; };
const Mutation formulaToImage = [](Record& r) { r.formula_to_image = true; };
const Mutation autoCreateFolder = [](Record& r) { r.auto_create_folder = false; };
const Mutation outputDocumentPerPage = [](Record& r) { r.output_document_per_page = true; };
const Mutation ocrOption = [](Record& r) { r.ocr_option = 2; };
const Mutation htmlPageOption = [](Record& r) { r.html_page_option = 3; };
const Mutation pageLayoutMode = [](Record& r) { r.page_layout_mode = 0; };
const Mutation imageColorMode = [](Record& r) { r.image_color_mode = 1; };
const Mutation imageType = [](Record& r) { r.image_type = nimbra::base::kImagePng; };
const Mutation pageRanges = [](Record& r) { r.page_ranges = "2-3"; };

// What every conversion runs with unless its format's options say otherwise: the library's
// defaults but for recognition, which the framework leaves off.
Record frameworkDefaults()
{
    Record record;
    record.ocr_option = 0;
    return record;
}

template <class F>
struct Cell {
    Mutation row;
    std::function<void(F&)> set;
};

template <class F>
using StartMethod = int64_t (*)(const QString&, const QString&, const QString&, const F&);

// One column: the format's defaults, each of its cells alone, then all of them together (so a
// cell that filled another row's field shows).
template <class F>
void checkColumn(StartMethod<F> start, nimbra::base::ConvertType type, const std::vector<Cell<F>>& column)
{
    RecordingEntry entry(nimbra::base::kCancelled);
    EXPECT_EQ(start("in.pdf", "secret", "out", F()), nimbra::base::kCancelled);
    ASSERT_EQ(entry.calls.size(), 1u);
    EXPECT_EQ(entry.calls[0].type, type);
    EXPECT_EQ(recordDifference(frameworkDefaults(), entry.calls[0].record), "none") << "defaults";

    F all;
    Record allExpected = frameworkDefaults();
    for (size_t k = 0; k < column.size(); ++k) {
        F options;
        column[k].set(options);
        column[k].set(all);
        Record expected = frameworkDefaults();
        column[k].row(expected);
        column[k].row(allExpected);
        entry.calls.clear();
        start("in.pdf", "secret", "out", options);
        ASSERT_EQ(entry.calls.size(), 1u);
        EXPECT_EQ(recordDifference(expected, entry.calls[0].record), "none") << "cell " << k;
    }
    entry.calls.clear();
    start("in.pdf", "secret", "out", all);
    ASSERT_EQ(entry.calls.size(), 1u);
    EXPECT_EQ(recordDifference(allExpected, entry.calls[0].record), "none") << "all cells";
}

TEST(FormatOptionsTest, WordColumn)
{
    checkColumn<WordOptions>(TPDFConversion::startPDFToWord, nimbra::base::kConvertWord,
                             {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                              {containImage, [](auto& o) { o.setContainImage(false); }},
                              {formulaToImage, [](auto& o) { o.setFormulaToImage(true); }},
                              {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                              {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                              {containPageBackgroundImage, [](auto& o) { o.setContain_page_background_image(false); }},
                              {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                              {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                              {pageLayoutMode, [](auto& o) { o.setPageLayoutMode(0); }},
                              {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }}});
}

TEST(FormatOptionsTest, ExcelColumn)
{
    checkColumn<ExcelOptions>(TPDFConversion::startPDFToExcel, nimbra::base::kConvertExcel,
                              {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                               {containImage, [](auto& o) { o.setContainImage(false); }},
                               {formulaToImage, [](auto& o) { o.setFormulaToImage(true); }},
                               {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                               {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                               {autoCreateFolder, [](auto& o) { o.setAuto_create_folder(false); }},
                               {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                               {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                               {pageLayoutMode, [](auto& o) { o.setPageLayoutMode(0); }},
                               {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }},
                               {excelCSVFormat, [](auto& o) { o.setCSVFormat(true); }},
                               {excelAllContent, [](auto& o) { o.setAllContent(true); }},
                               {excelWorksheetOption, [](auto& o) { o.setExcelWorksheetOption(2); }}});
}

TEST(FormatOptionsTest, PptColumn)
{
    checkColumn<PptOptions>(TPDFConversion::startPDFToPpt, nimbra::base::kConvertPpt,
                            {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                             {containImage, [](auto& o) { o.setContainImage(false); }},
                             {formulaToImage, [](auto& o) { o.setFormulaToImage(true); }},
                             {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                             {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                             {containPageBackgroundImage, [](auto& o) { o.setContain_page_background_image(false); }},
                             {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                             {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                             {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }}});
}

TEST(FormatOptionsTest, HtmlColumn)
{
    checkColumn<HtmlOptions>(TPDFConversion::startPDFToHtml, nimbra::base::kConvertHtml,
                             {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                              {containImage, [](auto& o) { o.setContainImage(false); }},
                              {formulaToImage, [](auto& o) { o.setFormulaToImage(true); }},
                              {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                              {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                              {containPageBackgroundImage, [](auto& o) { o.setContain_page_background_image(false); }},
                              {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                              {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                              {pageLayoutMode, [](auto& o) { o.setPageLayoutMode(0); }},
                              {htmlPageOption, [](auto& o) { o.setHtmlPageOption(3); }},
                              {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }}});
}

TEST(FormatOptionsTest, RtfColumn)
{
    checkColumn<RtfOptions>(TPDFConversion::startPDFToRtf, nimbra::base::kConvertRtf,
                            {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                             {containImage, [](auto& o) { o.setContainImage(false); }},
                             {formulaToImage, [](auto& o) { o.setFormulaToImage(true); }},
                             {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                             {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                             {containPageBackgroundImage, [](auto& o) { o.setContain_page_background_image(false); }},
                             {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                             {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                             {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }}});
}

TEST(FormatOptionsTest, ImageColumn)
{
    checkColumn<ImageOptions>(TPDFConversion::startPDFToImage, nimbra::base::kConvertImage,
                              {{imageColorMode, [](auto& o) { o.setColorMode(1); }},
                               {imageType, [](auto& o) { o.setType(ImageTypePng); }},
                               {imagePathEnhance, [](auto& o) { o.setPathEnhance(true); }},
                               {imageScaling, [](auto& o) { o.setScaling(2.5f); }},
                               {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }}});
}

TEST(FormatOptionsTest, TxtColumn)
{
    checkColumn<TxtOptions>(TPDFConversion::startPDFToTxt, nimbra::base::kConvertTxt,
                            {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                             {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                             {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                             {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                             {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }},
                             {txtTableFormat, [](auto& o) { o.setTableFormat(false); }}});
}

TEST(FormatOptionsTest, JsonColumn)
{
    checkColumn<JsonOptions>(TPDFConversion::startPDFToJson, nimbra::base::kConvertJson,
                             {{enableAILayout, [](auto& o) { o.setEnableAILayout(false); }},
                              {containImage, [](auto& o) { o.setContainImage(false); }},
                              {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                              {enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                              {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                              {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                              {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }},
                              {jsonContainTable, [](auto& o) { o.setContainTable(false); }}});
}

TEST(FormatOptionsTest, SearchablePdfColumn)
{
    checkColumn<SearchablePdfOptions>(
        TPDFConversion::startPDFToSearchablePDF, nimbra::base::kConvertSearchablePdf,
        {{enableOCR, [](auto& o) { o.setEnableOCR(true); }},
         {containImage, [](auto& o) { o.setContainImage(false); }},
         {formulaToImage, [](auto& o) { o.setFormulaToImage(true); }},
         {containPageBackgroundImage, [](auto& o) { o.setContain_page_background_image(false); }},
         {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
         {ocrOption, [](auto& o) { o.setOcrOption(2); }},
         {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }}});
}

TEST(FormatOptionsTest, MarkdownColumn)
{
    checkColumn<MarkdownOptions>(TPDFConversion::startPDFToMarkdown, nimbra::base::kConvertMarkdown,
                                 {{enableOCR, [](auto& o) { o.setEnableOCR(true); }},
                                  {containImage, [](auto& o) { o.setContainImage(false); }},
                                  {containAnnotation, [](auto& o) { o.setContainAnnotation(false); }},
                                  {outputDocumentPerPage, [](auto& o) { o.setOutput_document_per_page(true); }},
                                  {ocrOption, [](auto& o) { o.setOcrOption(2); }},
                                  {pageRanges, [](auto& o) { o.setPageRanges("2-3"); }},
                                  {enableAILayout, [](auto& o) { o.setEnableAILayout(false); }}});
}

TEST(FormatOptionsTest, TextsReachTheLibraryAsUtf8AndNullTextsAsEmptyOnes)
{
    RecordingEntry entry;
    WordOptions options;
    options.setPageRanges(QString());
    TPDFConversion::startPDFToWord(QStringLiteral("/tmp/ünïcode.pdf"), QString(), QString(), options);
    options.setPageRanges(QStringLiteral("1,3,5-8"));
    TPDFConversion::startPDFToWord(QString(), QStringLiteral("pässwort"), QStringLiteral("/out/wörd"), options);
    ASSERT_EQ(entry.calls.size(), 2u);
    EXPECT_EQ(entry.calls[0].input, "/tmp/\xc3\xbcn\xc3\xaf" "code.pdf");
    EXPECT_EQ(entry.calls[0].password, "");
    EXPECT_EQ(entry.calls[0].output, "");
    EXPECT_EQ(entry.calls[0].record.page_ranges, "");
    EXPECT_EQ(entry.calls[1].input, "");
    EXPECT_EQ(entry.calls[1].password, "p\xc3\xa4sswort");
    EXPECT_EQ(entry.calls[1].output, "/out/w\xc3\xb6rd");
    EXPECT_EQ(entry.calls[1].record.page_ranges, "1,3,5-8");
}

TEST(OptionRecordTest, NoOptionsGiveTheLibraryDefaults)
{
    const Record record = ConvertFromFrameworkOptions(nullptr);
    EXPECT_EQ(recordDifference(Record(), record), "none");
    EXPECT_EQ(record.ocr_option, 3);
    EXPECT_EQ(record.page_layout_mode, 1);
}

TEST(OptionRecordTest, FreshOptionsDifferFromTheLibraryDefaultsOnlyInRecognition)
{
    const ConvertOptions options;
    EXPECT_EQ(recordDifference(frameworkDefaults(), ConvertFromFrameworkOptions(&options)), "none");
}

TEST(OptionRecordTest, RecognitionOutsideZeroToTwoMeansEveryPage)
{
    const struct {
        int64_t ocrOption;
        int32_t expected;
    } cases[] = {{0, 0},
                 {1, 1},
                 {2, 2},
                 {3, 3},
                 {7, 3},
                 {-1, 3},
                 {int64_t(1) << 32, 3},
                 {std::numeric_limits<int64_t>::min(), 3}};
    for (const auto& c : cases) {
        ConvertOptions options;
        options.setOcrOption(c.ocrOption);
        EXPECT_EQ(ConvertFromFrameworkOptions(&options).ocr_option, c.expected) << c.ocrOption;
    }
}

TEST(OptionRecordTest, IntegersKeepTheirLowHalf)
{
    const int64_t high = int64_t(1) << 32;
    ConvertOptions options;
    options.setPageLayoutMode(high + 5);
    options.setExcelWorksheetOption(-1);
    options.setHtmlPageOption(high);
    options.setImageColorMode(high | 0xFFFFFFFFLL);
    options.setImageType(high + ImageTypeWebp);
    const Record record = ConvertFromFrameworkOptions(&options);
    EXPECT_EQ(record.page_layout_mode, 5);
    EXPECT_EQ(record.excel_worksheet_option, -1);
    EXPECT_EQ(record.html_page_option, 0);
    EXPECT_EQ(record.image_color_mode, -1);
    EXPECT_EQ(record.image_type, nimbra::base::kImageWebp);
}

TEST(OptionRecordTest, EveryPropertyFillsItsOwnField)
{
    ConvertOptions options;
    options.setEnableAILayout(false);
    options.setContainImage(false);
    options.setContain_page_background_image(false);
    options.setJsonContainTable(false);
    options.setContainAnnotation(false);
    options.setExcelAllContent(true);
    options.setExcelWorksheetOption(2);
    options.setExcelCSVFormat(true);
    options.setEnableOCR(true);
    options.setTxtTableFormat(false);
    options.setImagePathEnhance(true);
    options.setImageScaling(2.5f);
    options.setFormulaToImage(true);
    options.setAuto_create_folder(false);
    options.setOutput_document_per_page(true);
    options.setOcrOption(2);
    options.setHtmlPageOption(3);
    options.setPageLayoutMode(0);
    options.setImageColorMode(1);
    options.setImageType(ImageTypePng);
    options.setPageRanges("2-3");
    Record expected = frameworkDefaults();
    for (Mutation row : {enableAILayout, containImage, containPageBackgroundImage, jsonContainTable, containAnnotation,
                         excelAllContent, excelWorksheetOption, excelCSVFormat, enableOCR, txtTableFormat,
                         imagePathEnhance, imageScaling, formulaToImage, autoCreateFolder, outputDocumentPerPage,
                         ocrOption, htmlPageOption, pageLayoutMode, imageColorMode, imageType, pageRanges})
        row(expected);
    EXPECT_EQ(recordDifference(expected, ConvertFromFrameworkOptions(&options)), "none");
}

}  // namespace
}  // namespace orlo::test
