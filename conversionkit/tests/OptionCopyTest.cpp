// The option classes and their copy: each format's defaults and, row by row of the
// format-by-property matrix, the record its start method hands the library; the record made
// from a ConvertOptions or from none.

#include "KitFixtures.h"

#include "conversionkit/OptionRecord.h"
#include "conversionkit/TPDFConversion.h"

#include <limits>

namespace orlo::test {
namespace {

using Record = nimbra::base::ConvertOptions;
using Mutation = void (*)(Record&);

// One row of the matrix: a ConvertOptions property, its record field moved off its default,
// and the same change made through a per-format class's property (which bears the row's name or
// its own).
template <class Set>
struct Row {
    // Printed when the row's comparison fails, since the record difference alone names only the
    // fields.
    const char* name;
    // A plain function pointer: the lambdas capture nothing and so convert to it. That lets rows
    // of different types share one list of mutations.
    Mutation mutate;
    // A generic lambda, whose closure type differs from row to row; this is why Row is a template.
    // It compiles for an options class only if that class has the setter called.
    Set set;
};

// The mutation and the setter must make the same change, because one builds the expected record
// and the other the actual one.
const Row enableAILayout{"enableAILayout", [](Record& r) { r.enable_ai_layout = false; },
                         [](auto& o) { o.setEnableAILayout(false); }};
const Row containImage{"containImage", [](Record& r) { r.contain_image = false; },
                       [](auto& o) { o.setContainImage(false); }};
const Row containPageBackgroundImage{"contain_page_background_image",
                                     [](Record& r) { r.contain_page_background_image = false; },
                                     [](auto& o) { o.setContain_page_background_image(false); }};
// The per-format setter is setContainTable, while ConvertOptions has setJsonContainTable for the
// same record field. The row's name follows the latter.
const Row jsonContainTable{"jsonContainTable", [](Record& r) { r.json_contain_table = false; },
                           [](auto& o) { o.setContainTable(false); }};
const Row containAnnotation{"containAnnotation", [](Record& r) { r.contain_annotation = false; },
                            [](auto& o) { o.setContainAnnotation(false); }};
const Row excelAllContent{"excelAllContent", [](Record& r) { r.excel_all_content = true; },
                          [](auto& o) { o.setAllContent(true); }};
const Row excelWorksheetOption{"excelWorksheetOption", [](Record& r) { r.excel_worksheet_option = 2; },
                               [](auto& o) { o.setExcelWorksheetOption(2); }};
const Row excelCSVFormat{"excelCSVFormat", [](Record& r) { r.excel_csv_format = true; },
                         [](auto& o) { o.setCSVFormat(true); }};
const Row enableOCR{"enableOCR", [](Record& r) { r.enable_ocr = true; }, [](auto& o) { o.setEnableOCR(true); }};
const Row txtTableFormat{"txtTableFormat", [](Record& r) { r.txt_table_format = false; },
                         [](auto& o) { o.setTableFormat(false); }};
const Row imagePathEnhance{"imagePathEnhance", [](Record& r) { r.image_path_enhance = true; },
                           [](auto& o) { o.setPathEnhance(true); }};
// 2.5 is exactly representable as a float, so the equality test in recordDifference needs no
// tolerance.
const Row imageScaling{"imageScaling", [](Record& r) { r.image_scaling = 2.5f; },
                       [](auto& o) { o.setScaling(2.5f); }};
const Row formulaToImage{"formulaToImage", [](Record& r) { r.formula_to_image = true; },
                         [](auto& o) { o.setFormulaToImage(true); }};
const Row autoCreateFolder{"auto_create_folder", [](Record& r) { r.auto_create_folder = false; },
                           [](auto& o) { o.setAuto_create_folder(false); }};
const Row outputDocumentPerPage{"output_document_per_page", [](Record& r) { r.output_document_per_page = true; },
                                [](auto& o) { o.setOutput_document_per_page(true); }};
// 2 differs from both starting values in play, the framework's 0 and the library's 3, so neither
// default can pass for the value that was set.
const Row ocrOption{"ocrOption", [](Record& r) { r.ocr_option = 2; }, [](auto& o) { o.setOcrOption(2); }};
const Row htmlPageOption{"htmlPageOption", [](Record& r) { r.html_page_option = 3; },
                         [](auto& o) { o.setHtmlPageOption(3); }};
// The library's default is 1, so 0 is a real change here.
const Row pageLayoutMode{"pageLayoutMode", [](Record& r) { r.page_layout_mode = 0; },
                         [](auto& o) { o.setPageLayoutMode(0); }};
const Row imageColorMode{"imageColorMode", [](Record& r) { r.image_color_mode = 1; },
                         [](auto& o) { o.setColorMode(1); }};
// The two sides use different enums: the setter takes the framework's ImageTypePng, the record
// holds the library's kImagePng. The row therefore checks the mapping between them as well.
const Row imageType{"imageType", [](Record& r) { r.image_type = nimbra::base::kImagePng; },
                    [](auto& o) { o.setType(ImageTypePng); }};
const Row pageRanges{"pageRanges", [](Record& r) { r.page_ranges = "2-3"; },
                     [](auto& o) { o.setPageRanges("2-3"); }};

// What every conversion runs with unless its format's options say otherwise: the library's
// defaults but for recognition, which the framework leaves off.
Record frameworkDefaults()
{
    Record record;
    // A fresh library record has 3 here, as NoOptionsGiveTheLibraryDefaults checks. Without this
    // line the default comparison of a format would report ocr_option.
    record.ocr_option = 0;
    return record;
}

// The shape shared by the start methods: input, password, output and the format's options, with
// the code as the result. F is named explicitly in the calls to checkColumn.
template <class F>
using StartMethod = int64_t (*)(const QString&, const QString&, const QString&, const F&);

// One column, the format's rows in the order of its interface: the format's defaults, each of
// its rows alone, then all of them together (so a row that filled another row's field shows).
template <class F, class... Sets>
void checkColumn(StartMethod<F> start, nimbra::base::ConvertType type, const Row<Sets>&... rows)
{
    // Answers kCancelled rather than the recorder's default kSuccess, so the next check shows that
    // the start method passes on the entry's own code.
    RecordingEntry entry(nimbra::base::kCancelled);
    EXPECT_EQ(start("in.pdf", "secret", "out", F()), nimbra::base::kCancelled);
    // Guards the index below. In this function a failed ASSERT ends the whole column, whereas
    // inside checkRow it ends only that row.
    ASSERT_EQ(entry.calls.size(), 1u);
    EXPECT_EQ(entry.calls[0].type, type);
    EXPECT_EQ(recordDifference(frameworkDefaults(), entry.calls[0].record), "none") << "defaults";

    // Collects the changes of the rows as checkRow visits them, with allExpected kept in step, for
    // the comparison after the loop over the rows.
    F all;
    Record allExpected = frameworkDefaults();
    // Generic because the rows have different types. Fresh options for each row pin a setter to
    // its field: if containImage and containAnnotation were swapped, setting both to false would
    // give the same record, but setting one alone shows the wrong field.
    auto checkRow = [&](const auto& row) {
        F options;
        row.set(options);
        row.set(all);
        Record expected = frameworkDefaults();
        row.mutate(expected);
        row.mutate(allExpected);
        // Drops the previous row's call, so a count of 1 proves that this start reached the entry
        // once and that index 0 is its record.
        entry.calls.clear();
        start("in.pdf", "secret", "out", options);
        ASSERT_EQ(entry.calls.size(), 1u);
        EXPECT_EQ(recordDifference(expected, entry.calls[0].record), "none") << row.name;
    };
    (checkRow(rows), ...);
    // The combined run catches a setter that also resets another field. For example, if
    // setOcrOption put enable_ocr back to false, the row alone would pass, since false is that
    // field's starting value, but here the expected true would be missed.
    entry.calls.clear();
    start("in.pdf", "secret", "out", all);
    ASSERT_EQ(entry.calls.size(), 1u);
    EXPECT_EQ(recordDifference(allExpected, entry.calls[0].record), "none") << "all rows";
}

// A column is the list of rows its options class supports. A new property needs a Row above and an
// entry in the columns of the formats that have it; a row left out of a column is simply not
// checked there.
TEST(FormatOptionsTest, TheMatrixColumnByColumn)
{
    checkColumn<WordOptions>(TPDFConversion::startPDFToWord, nimbra::base::kConvertWord, enableAILayout, containImage,
                             formulaToImage, containAnnotation, enableOCR, containPageBackgroundImage,
                             outputDocumentPerPage, ocrOption, pageLayoutMode, pageRanges);
    // Excel is the only column with autoCreateFolder and the three worksheet and CSV rows, and it
    // has no page background row.
    checkColumn<ExcelOptions>(TPDFConversion::startPDFToExcel, nimbra::base::kConvertExcel, enableAILayout,
                              containImage, formulaToImage, containAnnotation, enableOCR, autoCreateFolder,
                              outputDocumentPerPage, ocrOption, pageLayoutMode, pageRanges, excelCSVFormat,
                              excelAllContent, excelWorksheetOption);
    checkColumn<PptOptions>(TPDFConversion::startPDFToPpt, nimbra::base::kConvertPpt, enableAILayout, containImage,
                            formulaToImage, containAnnotation, enableOCR, containPageBackgroundImage,
                            outputDocumentPerPage, ocrOption, pageRanges);
    checkColumn<HtmlOptions>(TPDFConversion::startPDFToHtml, nimbra::base::kConvertHtml, enableAILayout, containImage,
                             formulaToImage, containAnnotation, enableOCR, containPageBackgroundImage,
                             outputDocumentPerPage, ocrOption, pageLayoutMode, htmlPageOption, pageRanges);
    checkColumn<RtfOptions>(TPDFConversion::startPDFToRtf, nimbra::base::kConvertRtf, enableAILayout, containImage,
                            formulaToImage, containAnnotation, enableOCR, containPageBackgroundImage,
                            outputDocumentPerPage, ocrOption, pageRanges);
    // The image column has neither layout nor recognition rows, so those fields must stay at the
    // framework's defaults in the records compared.
    checkColumn<ImageOptions>(TPDFConversion::startPDFToImage, nimbra::base::kConvertImage, imageColorMode, imageType,
                              imagePathEnhance, imageScaling, pageRanges);
    checkColumn<TxtOptions>(TPDFConversion::startPDFToTxt, nimbra::base::kConvertTxt, enableAILayout, enableOCR,
                            outputDocumentPerPage, ocrOption, pageRanges, txtTableFormat);
    checkColumn<JsonOptions>(TPDFConversion::startPDFToJson, nimbra::base::kConvertJson, enableAILayout, containImage,
                             containAnnotation, enableOCR, outputDocumentPerPage, ocrOption, pageRanges,
                             jsonContainTable);
    // This column takes formulaToImage but neither enableAILayout nor containAnnotation.
    checkColumn<SearchablePdfOptions>(TPDFConversion::startPDFToSearchablePDF, nimbra::base::kConvertSearchablePdf,
                                      enableOCR, containImage, formulaToImage, containPageBackgroundImage,
                                      outputDocumentPerPage, ocrOption, pageRanges);
    checkColumn<MarkdownOptions>(TPDFConversion::startPDFToMarkdown, nimbra::base::kConvertMarkdown, enableOCR,
                                 containImage, containAnnotation, outputDocumentPerPage, ocrOption, pageRanges,
                                 enableAILayout);
}

// Two calls swap which texts are null, so input, password, output and page ranges are each seen
// once as null and once with content.
TEST(FormatOptionsTest, TextsReachTheLibraryAsUtf8AndNullTextsAsEmptyOnes)
{
    RecordingEntry entry;
    WordOptions options;
    options.setPageRanges(QString());
    TPDFConversion::startPDFToWord(QStringLiteral("/tmp/ünïcode.pdf"), QString(), QString(), options);
    // Reusing the options object is fine: the recorder stored a copy of the first record, so
    // calls[0] still holds the empty ranges.
    options.setPageRanges(QStringLiteral("1,3,5-8"));
    TPDFConversion::startPDFToWord(QString(), QStringLiteral("pässwort"), QStringLiteral("/out/wörd"), options);
    ASSERT_EQ(entry.calls.size(), 2u);
    // The literal is split after \xaf because the following "c" is a hexadecimal digit and would
    // be read as part of the escape. The other escapes here are followed by letters outside a to f
    // or by a new escape.
    EXPECT_EQ(entry.calls[0].input, "/tmp/\xc3\xbcn\xc3\xaf" "code.pdf");
    EXPECT_EQ(entry.calls[0].password, "");
    EXPECT_EQ(entry.calls[0].output, "");
    EXPECT_EQ(entry.calls[0].record.page_ranges, "");
    EXPECT_EQ(entry.calls[1].input, "");
    EXPECT_EQ(entry.calls[1].password, "p\xc3\xa4sswort");
    EXPECT_EQ(entry.calls[1].output, "/out/w\xc3\xb6rd");
    EXPECT_EQ(entry.calls[1].record.page_ranges, "1,3,5-8");
}

// A null pointer is valid input and means the library's own record, recognition value 3 included.
// That differs from passing a fresh ConvertOptions, which gives 0.
TEST(OptionRecordTest, NoOptionsGiveTheLibraryDefaults)
{
    const Record record = ConvertFromFrameworkOptions(nullptr);
    EXPECT_EQ(recordDifference(Record(), record), "none");
    EXPECT_EQ(record.ocr_option, 3);
    EXPECT_EQ(record.page_layout_mode, 1);
}

// Compares with frameworkDefaults, so ocr_option is the one field in which a fresh object may
// depart from Record().
TEST(OptionRecordTest, FreshOptionsDifferFromTheLibraryDefaultsOnlyInRecognition)
{
    const ConvertOptions options;
    EXPECT_EQ(recordDifference(frameworkDefaults(), ConvertFromFrameworkOptions(&options)), "none");
}

TEST(OptionRecordTest, RecognitionOutsideZeroToTwoMeansEveryPage)
{
    // The last two rows have a low half of zero. Cutting the value to 32 bits before the range
    // check would turn them into 0; the expected 3 requires the check to be made on the full 64
    // bits.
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
        // Streams the input value, since the failing row could not be told from the expected value
        // alone: five rows expect 3.
        EXPECT_EQ(ConvertFromFrameworkOptions(&options).ocr_option, c.expected) << c.ocrOption;
    }
}

// Apart from recognition, the integer properties are narrowed without a range check: bits above
// the lower 32 are dropped and the rest is read as signed.
TEST(OptionRecordTest, IntegersKeepTheirLowHalf)
{
    const int64_t high = int64_t(1) << 32;
    ConvertOptions options;
    // 2^32 + 5 has the low half 5.
    options.setPageLayoutMode(high + 5);
    options.setExcelWorksheetOption(-1);
    // 2^32 alone has a low half of zero, so the field becomes 0 although the property is not 0.
    options.setHtmlPageOption(high);
    // This is 0x1FFFFFFFF; its low half is all ones, which reads as -1 in a signed 32-bit field.
    options.setImageColorMode(high | 0xFFFFFFFFLL);
    // The image type is narrowed in the same way before it is matched with the library's enum.
    options.setImageType(high + ImageTypeWebp);
    const Record record = ConvertFromFrameworkOptions(&options);
    EXPECT_EQ(record.page_layout_mode, 5);
    EXPECT_EQ(record.excel_worksheet_option, -1);
    EXPECT_EQ(record.html_page_option, 0);
    EXPECT_EQ(record.image_color_mode, -1);
    EXPECT_EQ(record.image_type, nimbra::base::kImageWebp);
}

// Sets the properties through ConvertOptions itself, whose setters partly have other names than
// the per-format ones, so the rows' own setters cannot be used here.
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
    // Starts from the framework's defaults because the object began as a fresh ConvertOptions.
    Record expected = frameworkDefaults();
    // Reuses the rows' mutations as the expectation. This list and the setters above must cover
    // the same properties with the same values; one missing on either side shows as a difference
    // in that field.
    for (Mutation row : {enableAILayout.mutate, containImage.mutate, containPageBackgroundImage.mutate,
                         jsonContainTable.mutate, containAnnotation.mutate, excelAllContent.mutate,
                         excelWorksheetOption.mutate, excelCSVFormat.mutate, enableOCR.mutate, txtTableFormat.mutate,
                         imagePathEnhance.mutate, imageScaling.mutate, formulaToImage.mutate, autoCreateFolder.mutate,
                         outputDocumentPerPage.mutate, ocrOption.mutate, htmlPageOption.mutate, pageLayoutMode.mutate,
                         imageColorMode.mutate, imageType.mutate, pageRanges.mutate})
        row(expected);
    EXPECT_EQ(recordDifference(expected, ConvertFromFrameworkOptions(&options)), "none");
}

}  // namespace
}  // namespace orlo::test
