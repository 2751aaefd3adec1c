// The converter base: picture input, when the page analysis runs and what the callback gets,
// failed analyses and parses, link targets bound to page objects, the table count, the option
// copy and the temporary folder's life.

#include "FrontFixtures.h"
#include "TestWriter.h"

#include <opencv2/imgcodecs.hpp>

#include <fstream>

#include "conversion/nimbra_conversion.h"

using nimbra::base::ConvertOptions;
using nimbra::base::Page;
using nimbra::base::PageObject;
using nimbra::base::Rect;
using nimbra::common::Converter;
using nimbra::conversion::Convert;

namespace orlo::test {
namespace {

// Runs whole conversions through Convert with a test writer, then checks what the writer left
// behind in static state: the pages it received and a record of how its object ended. A callback
// stands in for the page analysis, and an installed parser stands in for the page parser. Both
// keep their results outside the converter, because the handle is not used after a run. Tests of
// link binding, table counts, options and the temporary folder build the writer directly and ask
// it. The static state outlives a test, so it is reset around each one, and a test that resets
// midway installs its parser again.
struct CallbackCall {
    std::string path;
    bool enable_ocr;
};
std::vector<CallbackCall> g_calls;
// What the callback returns. False stands for a failed analysis, which the converter turns into
// kOcrFailed.
bool g_callback_answer = true;
// The callback receives nothing but a path and a flag, so its results go out through globals. The
// path is copied into a string, which keeps the entry readable after the caller's buffer and the
// rendered picture are gone.
bool recordingCallback(const char* path, bool enable_ocr)
{
    g_calls.push_back({path, enable_ocr});
    return g_callback_answer;
}

class ConverterTest : public FrontTest {
protected:
    // Globals and the writer's static records survive from test to test, so they are cleared
    // before anything runs. The input has two pages, which lets tests tell a run that stops early
    // from one that goes on.
    void SetUp() override
    {
        TestWriter::reset();
        g_calls.clear();
        g_callback_answer = true;
        pdf = folder.makePdf("doc.pdf", 2).string();
        out = folder.path().string();
    }
    void TearDown() override
    {
        TestWriter::reset();
        FrontTest::TearDown();
    }

    // The handle is local and dropped here. Callers learn the outcome from the returned code and
    // from the writer's static records.
    nimbra::base::ErrorCode convert(const std::string& input, const ConvertOptions& options,
                                    nimbra::common::OCRCallback callback = nullptr)
    {
        Converter* handle = nullptr;
        return Convert<TestWriter>(input.c_str(), "", out.c_str(), options, callback, &handle);
    }

    std::string pdf;
    std::string out;
    RecordingParser parser;
};

TEST_F(ConverterTest, APictureInputIsOnePageHoldingOneFigure)
{
    // OpenCV takes rows before columns, so this picture is 200 wide and 120 high. The page is
    // expected to have the same numbers, one unit per pixel. The upper-case extension below checks
    // that the input kind is recognised whatever its case.
    cv::Mat picture(120, 200, CV_8UC3, cv::Scalar(30, 60, 90));
    const std::string png = folder.file("scan.PNG").string();
    ASSERT_TRUE(cv::imwrite(png, picture));
    parser.install();
    ConvertOptions options;
    // With the layout analysis off and OCR left at its default, nothing needs a callback or a
    // model.
    options.enable_ai_layout = false;
    ASSERT_EQ(convert(png, options), nimbra::base::kSuccess);
    EXPECT_TRUE(parser.parsed.empty());  // without OCR no parser runs

    // The sizes are asserted, not merely expected, because the lines after them index into these
    // vectors.
    ASSERT_EQ(TestWriter::last_pages().size(), 1u);
    const Page& page = TestWriter::last_pages()[0];
    EXPECT_EQ(page.page_number, 1);
    EXPECT_EQ(page.width, 200);
    EXPECT_EQ(page.height, 120);
    ASSERT_EQ(page.sections.size(), 1u);
    ASSERT_EQ(page.sections[0].columns.size(), 1u);
    ASSERT_EQ(page.sections[0].columns[0].objects.size(), 1u);
    const PageObject& figure = page.sections[0].columns[0].objects[0];
    EXPECT_EQ(figure.type, nimbra::base::kFigure);
    EXPECT_EQ(figure.score, 1.0f);
    EXPECT_EQ(figure.index, -1);
    ASSERT_NE(figure.get_image(), nullptr);
    EXPECT_EQ(figure.get_image()->width, 200);
    EXPECT_EQ(figure.get_image()->height, 120);
    EXPECT_EQ(figure.get_image()->position.x1, 200);

    // The extension promises a picture but the bytes cannot be decoded, so the run has to end with
    // a load error rather than an empty page.
    folder.writeFile("broken.jpg", "no picture");
    EXPECT_EQ(convert(folder.file("broken.jpg").string(), options), nimbra::base::kLoadFailed);
}

TEST_F(ConverterTest, TheAnalysisRunsAsTheOptionsSayAndTheCallbackGetsTheOcrOption)
{
    struct Case {
        bool enable_ocr;
        int ocr_option;
        bool ai_layout;
        bool runs;
    };
    // The analysis runs when OCR or the layout is on; ocr_option alone decides nothing. Option 3
    // with both off gives no call, while option -1 with OCR on still gives one.
    const std::vector<Case> cases = {
        {false, 3, false, false}, {false, 0, true, true}, {true, 0, false, true},
        {true, 1, false, true},   {true, 3, false, true}, {true, -1, false, true},
    };
    parser.install();
    for (const Case& c : cases) {
        g_calls.clear();
        ConvertOptions options;
        options.enable_ocr = c.enable_ocr;
        options.ocr_option = c.ocr_option;
        options.enable_ai_layout = c.ai_layout;
        // Only the second of the two pages is converted, so a run that analyses makes exactly one
        // call. The picture's name comes from the zero-based page index, hence 1.png for page 2.
        options.page_ranges = "2";
        EXPECT_EQ(convert(pdf, options, recordingCallback), nimbra::base::kSuccess);
        ASSERT_EQ(g_calls.size(), c.runs ? 1u : 0u) << c.enable_ocr << c.ocr_option << c.ai_layout;
        if (c.runs) {
            // In the layout-only case the callback is still called but gets false, so it can tell
            // that no text recognition is wanted.
            EXPECT_EQ(g_calls[0].enable_ocr, c.enable_ocr);
            // The page was rendered into the image folder for the callback.
            EXPECT_EQ(std::filesystem::path(g_calls[0].path).filename(), "1.png");
            EXPECT_EQ(std::filesystem::path(g_calls[0].path).parent_path().filename(), "image");
        }
    }
}

TEST_F(ConverterTest, AFailedAnalysisEndsWithFortyOneAndWritesNothing)
{
    parser.install();
    g_callback_answer = false;
    // The defaults are enough to reach the callback, as the expected failure shows; neither flag
    // needs setting.
    ConvertOptions options;
    EXPECT_EQ(convert(pdf, options, recordingCallback), nimbra::base::kOcrFailed);
    EXPECT_TRUE(parser.parsed.empty());
    // One record means the writer was destroyed once, even on failure. It ends invalid and without
    // pages, unlike after a failed parse, where the writer stays valid and keeps its page.
    ASSERT_EQ(TestWriter::destroyed().size(), 1u);
    EXPECT_FALSE(TestWriter::destroyed()[0].valid);
    EXPECT_TRUE(TestWriter::destroyed()[0].page_numbers.empty());

    // Without a callback and without a model package, recognition fails too; the layout
    // analysis alone, with no network to run, leaves the pages to the plain parse.
    TestWriter::reset();
    parser.install();
    ConvertOptions ocr;
    ocr.enable_ocr = true;
    EXPECT_EQ(convert(pdf, ocr), nimbra::base::kOcrFailed);
    TestWriter::reset();
    parser.install();
    // These are the same options that failed above with a refusing callback. Without a callback
    // the layout analysis is skipped over and both pages reach the parser.
    EXPECT_EQ(convert(pdf, options), nimbra::base::kSuccess);
    EXPECT_EQ(parser.parsed.size(), 2u);
}

TEST_F(ConverterTest, AFailedParseKeepsItsPageAndTheWriterValid)
{
    parser.answer = nimbra::base::kPageFailed;
    parser.install();
    ConvertOptions options;
    options.enable_ai_layout = false;
    EXPECT_EQ(convert(pdf, options), nimbra::base::kPageFailed);
    ASSERT_EQ(TestWriter::destroyed().size(), 1u);
    EXPECT_TRUE(TestWriter::destroyed()[0].valid);
    // The run stops at the first error: page 1 was handed over although its parse failed, and page
    // 2 was not reached.
    EXPECT_EQ(TestWriter::destroyed()[0].page_numbers, std::vector<int>{1});

}

// Without a parser of its own the converter parses pages with the page parser: each page of the
// fixture arrives as a paragraph holding its text.
TEST_F(ConverterTest, TheDefaultParserParsesEveryPage)
{
    // No parser is installed here, and SetUp has reset the writer, so the converter falls back to
    // its own.
    ConvertOptions options;
    options.enable_ai_layout = false;
    ASSERT_EQ(convert(pdf, options), nimbra::base::kSuccess);
    const std::vector<Page>& pages = TestWriter::last_pages();
    ASSERT_EQ(pages.size(), 2u);
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string text;
        for (const nimbra::base::Section& section : pages[i].sections)
            for (const nimbra::base::Column& column : section.columns)
                for (const nimbra::base::PageObject& object : column.objects)
                    if (const nimbra::base::TextObject* paragraph = object.get_text())
                        text += paragraph->get_text(false);
        // A search rather than an exact match, since the paragraph may hold more than the page
        // label. Index 0 must contain "Page 1", which also checks the page order.
        EXPECT_NE(text.find("Page " + std::to_string(i + 1)), std::string::npos) << text;
        EXPECT_GT(pages[i].width, 0);
    }
}

// A page of height 800 with objects whose rectangles count y down from the top.
Page bookmarkPage(const std::vector<std::pair<nimbra::base::ObjectType, Rect>>& objects)
{
    // One section with one column is enough, because the order of the list is what the binding
    // tests vary. The height is needed to turn link points, which count y up, into distances from
    // the top.
    Page page;
    page.height = 800;
    page.sections.emplace_back();
    page.sections[0].columns.emplace_back();
    for (const auto& [kind, rect] : objects)
        page.sections[0].columns[0].objects.emplace_back(kind, rect, 1.0f, 0);
    return page;
}

TEST_F(ConverterTest, LinkTargetsBindToTheFirstObjectReachingBelowThem)
{
    // The input does not exist, so this writer is invalid, but binding works on the page alone.
    TestWriter writer(folder.file("none.pdf").string(), "", out, {});
    // Listed out of reading order on purpose. A point at top 50 lies above the bottoms of all
    // three; taking the list's first would pick the paragraph at 300, while the figure at 100 is
    // the right target.
    Page page = bookmarkPage({{nimbra::base::kParagraph, {0, 300, 100, 400}},
                              {nimbra::base::kFigure, {0, 100, 100, 200}},
                              {nimbra::base::kTitle, {0, 500, 100, 550}}});
    page.fat_objects.emplace_back();
    // Headers live outside the columns but compete for the same points. Top 570 is past the
    // title's bottom at 550 and before the header's at 650, so the header gets it.
    page.fat_objects[0].objects.emplace_back(nimbra::base::kHeader, Rect{0, 600, 100, 650}, 1.0f, 0);
    // y up from the bottom: 750 and 780 lie above everything (top 50 and 20), 230 at top 570,
    // 120 at top 680 below every bottom edge.
    page.bookmark_points = {{5, 750}, {6, 780}, {7, 230}, {8, 120}};
    writer.bind_bookmarks_for_objects(page);

    const auto& objects = page.sections[0].columns[0].objects;
    const PageObject& figure = objects[1];
    EXPECT_TRUE(figure.is_bookmark_target);
    EXPECT_EQ(figure.bookmark_point.x, 6);  // the last of the two that bound to it
    EXPECT_TRUE(figure.get_image()->is_bookmark_target);
    EXPECT_FALSE(objects[0].is_bookmark_target);
    EXPECT_FALSE(objects[0].get_text()->is_bookmark_target);
    EXPECT_FALSE(objects[2].is_bookmark_target);
    const PageObject& header = page.fat_objects[0].objects[0];
    EXPECT_TRUE(header.is_bookmark_target);
    EXPECT_EQ(header.bookmark_point.y, 230);
    ASSERT_NE(header.get_content(), nullptr);
    EXPECT_FALSE(header.get_content()->is_bookmark_target);  // a header marks only itself
}

TEST_F(ConverterTest, BindingMarksWhatEachKindHolds)
{
    TestWriter writer(folder.file("none.pdf").string(), "", out, {});
    struct Case {
        nimbra::base::ObjectType kind;
        // The getters return different classes; going through their common base lets one loop
        // check the flag and point of each.
        std::function<nimbra::base::Object*(const PageObject&)> held;
    };
    const std::vector<Case> cases = {
        {nimbra::base::kParagraph, [](const PageObject& o) { return o.get_text(); }},
        {nimbra::base::kCode, [](const PageObject& o) { return o.get_text(); }},
        {nimbra::base::kTitle, [](const PageObject& o) { return o.get_list(); }},  // a title holds a list
        {nimbra::base::kOrderedList, [](const PageObject& o) { return o.get_list(); }},
        {nimbra::base::kStandardTable, [](const PageObject& o) { return o.get_table(); }},
        {nimbra::base::kCatalogue, [](const PageObject& o) { return o.get_catalogue(); }},
    };
    for (const Case& c : cases) {
        Page page = bookmarkPage({{c.kind, {0, 100, 100, 200}}});
        // Height 800 less 750 is 50 from the top, above the object at 100 to 200, so the point
        // binds to it for whichever kind is tried.
        page.bookmark_points = {{40, 750}};
        writer.bind_bookmarks_for_objects(page);
        const PageObject& object = page.sections[0].columns[0].objects[0];
        EXPECT_TRUE(object.is_bookmark_target) << c.kind;
        ASSERT_NE(c.held(object), nullptr) << c.kind;
        EXPECT_TRUE(c.held(object)->is_bookmark_target) << c.kind;
        EXPECT_EQ(c.held(object)->bookmark_point.x, 40) << c.kind;
    }
}

TEST_F(ConverterTest, TablesCountInColumnsOnly)
{
    // The parser adds a table to the pages it parses, so two pages should count two. The count
    // builds up in the writer across process_page calls, whose page indexes start at 0.
    parser.add_kind = nimbra::base::kStandardTable;
    parser.install();
    TestWriter writer(pdf, "", out, [] {
        ConvertOptions o;
        o.enable_ai_layout = false;
        return o;
    }());
    EXPECT_FALSE(writer.have_table());
    ASSERT_EQ(writer.process_page(0, nullptr), nimbra::base::kSuccess);
    ASSERT_EQ(writer.process_page(1, nullptr), nimbra::base::kSuccess);
    EXPECT_TRUE(writer.have_table());
    EXPECT_EQ(writer.get_table_count(), 2);
}

TEST_F(ConverterTest, TextFormatsTurnFormulaImagesOffInTheirCopy)
{
    ConvertOptions options;
    options.formula_to_image = true;
    for (int type = 0; type <= 9; ++type) {
        // The same options object serves the whole loop. If a text format such as type 4 changed
        // the caller's options instead of the writer's copy, type 5 would wrongly see the setting
        // turned off.
        TestWriter writer(pdf, "", out, options, (nimbra::base::ConvertType)type);
        const bool text = type == 4 || type == 7 || type == 8;
        EXPECT_EQ(writer.get_options().formula_to_image, !text) << type;
    }
}

TEST_F(ConverterTest, WithoutOcrTheConstructorPrintsNoErrorLine)
{
    // Capture starts before the writer exists and ends after its block closes, so output from both
    // constructor and destructor is checked.
    testing::internal::CaptureStdout();
    { TestWriter writer(pdf, "", out, {}); }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("[ERROR]"), std::string::npos) << printed;
}

TEST_F(ConverterTest, TheTemporaryFolderGoesWithTheConverterAndThePageAnalysisText)
{
    std::string temp;
    {
        TestWriter writer(pdf, "", out, {});
        EXPECT_TRUE(writer.is_valid());
        // Copied out while the writer lives, since the path is needed after its destruction to
        // check that the folder is gone.
        temp = writer.get_temp_directory();
        ASSERT_TRUE(std::filesystem::is_directory(writer.get_temporary_image_path()));
        // A file inside the image folder makes the clean-up remove a tree that is not empty. The
        // unnamed stream closes at the end of the statement.
        std::ofstream(writer.get_temporary_image_path() + "/0.png") << "x";
        // The analysis text is static, so without clearing by the destructor it would leak into
        // the next conversion.
        Converter::set_ocr_json_str("{\"layout\":[]}");
    }
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(Converter::get_ocr_json_str(), "");

    // With an input that cannot be opened the writer reports itself invalid and gives empty paths,
    // so callers must check is_valid before using them.
    TestWriter invalid(folder.file("none.pdf").string(), "", out, {});
    EXPECT_FALSE(invalid.is_valid());
    EXPECT_EQ(invalid.get_temp_directory(), "");
    EXPECT_EQ(invalid.get_output_path(), "");
}

}  // namespace
}  // namespace orlo::test
