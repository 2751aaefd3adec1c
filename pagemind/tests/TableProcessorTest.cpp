#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <opencv2/imgproc.hpp>
#include <rapidjson/document.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Client/include/pagemind_sdk.h"
#include "PagemindTestSupport.h"
#include "TableFixtures.h"
#include "tools/ModelPackageBuilder.h"

#include <sstream>

using pagemind_test::GridCell;
using pagemind_test::RuledTable;

namespace {

struct Tables {
    pm_table* array = nullptr;
    int32_t count = 0;
    ~Tables() { sdk_table_rec_release_result(array, count); }
};

// The table of `picture`'s construction cut out of the rendered page by the library.
struct TableImage {
    pagemind_test::Image page, table;
};

bool CutTable(const orlo::test::FixtureFolder& folder, const pagemind_test::TablePicture& picture, TableImage& out)
{
    if (sdk_image_create(folder.file("table.png").c_str(), &out.page) != 0)
        return false;
    const pm_rect box{picture.origin.x, picture.origin.y, picture.origin.x + picture.image.cols,
                      picture.origin.y + picture.image.rows};
    return sdk_image_crop(&out.page, box, &out.table) == 0;
}

RuledTable SpannedTable()
{
    RuledTable table;
    table.columns = {20, 100, 180, 260};
    table.rows = {20, 50, 80, 110};
    table.cells = {{1, 1, 1, 1}, {1, 1, 2, 3}, {2, 2, 1, 1}, {2, 3, 2, 2}, {2, 2, 3, 3}, {3, 3, 1, 1}, {3, 3, 3, 3}};
    table.headerFill = {0.8, 0.1, 0.1};
    return table;
}

// Four rows of three columns with no rules but the one under the header.
RuledTable UnruledTable()
{
    RuledTable table;
    table.columns = {20, 120, 220, 320};
    table.rows = {20, 45, 70, 95, 120};
    table.cells = pagemind_test::PlainCells(4, 3);
    table.ruled = false;
    table.extraRules = {45};
    return table;
}

TEST(TableProcessorTest, CutOutTablesAreRecognisedWithTheShippedDetector)
{
    pagemind_test::Handle handle;
    ASSERT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &handle.value, 1, 0, 1), 0);
    const RuledTable table = SpannedTable();
    std::set<std::tuple<int, int, int, int>> expected;
    for (const auto& c : table.cells)
        expected.insert({c.startRow, c.endRow, c.startCol, c.endCol});

    std::vector<std::array<int, 3>> headerColours;
    for (const std::string colour : {"rgb", "gray", "rgba"}) {
        SCOPED_TRACE(colour);
        orlo::test::FixtureFolder folder;
        // mutool's alpha renders leave the page transparent: four channels are made from the
        // colour render with an opaque alpha, blue, green, red, alpha as the records hold them.
        const auto picture = pagemind_test::RenderTable(folder, table, 216, colour == "rgba" ? "rgb" : colour);
        TableImage image;
        ASSERT_TRUE(CutTable(folder, picture, image));
        cv::Mat withAlpha;
        pm_image input = image.table;
        if (colour == "rgba") {
            cv::cvtColor(image.table.view(), withAlpha, cv::COLOR_BGR2BGRA);
            input = {withAlpha.data, 4, withAlpha.cols, withAlpha.rows};
        }
        EXPECT_EQ(input.channels, colour == "rgba" ? 4 : colour == "gray" ? 1 : 3);
        Tables tables;
        ASSERT_EQ(sdk_table_rec_infer(&handle.value, &input, &tables.array, &tables.count, 0, 0, 1), 0);
        ASSERT_EQ(tables.count, 1);
        const pm_table& t = tables.array[0];
        EXPECT_EQ(t.rows, 3);
        EXPECT_EQ(t.cols, 3);
        EXPECT_STREQ(t.type, "std");
        EXPECT_EQ(std::tuple(t.box.left, t.box.top, t.box.right, t.box.bottom), std::tuple(0, 0, 0, 0));
        std::set<std::tuple<int, int, int, int>> spans;
        for (int i = 0; i < t.cell_count; ++i) {
            const auto& c = t.cells[i];
            spans.insert({c.start_row, c.end_row, c.start_col, c.end_col});
            EXPECT_EQ(c.text, nullptr);
            EXPECT_EQ(c.lines, nullptr);
            EXPECT_EQ(c.text_len, 0);
            EXPECT_NEAR(c.box.left, pagemind_test::RulePixel(picture, table.columns[c.start_col - 1], picture.origin.x), 3);
            EXPECT_NEAR(c.box.bottom, pagemind_test::RulePixel(picture, table.rows[c.end_row], picture.origin.y), 3);
            if (c.start_row == 1 && c.start_col == 2)
                headerColours.push_back({c.bg_r, c.bg_g, c.bg_b});
        }
        EXPECT_EQ(spans, expected);
        for (int r = 0; r < t.rows; ++r)
            EXPECT_GT(t.row_heights[r], 0) << r;

        rapidjson::Document json;
        json.Parse(t.json);
        ASSERT_TRUE(json.IsObject());
        const char* keys[] = {"type", "angle", "width", "height", "rows", "cols", "position", "height_of_rows",
                              "width_of_cols", "table_cells"};
        size_t k = 0;
        for (auto member = json.MemberBegin(); member != json.MemberEnd() && k < std::size(keys); ++member, ++k)
            EXPECT_STREQ(member->name.GetString(), keys[k]);
        EXPECT_EQ(k, std::size(keys));
        EXPECT_STREQ(json["type"].GetString(), "table_with_line");
        EXPECT_EQ(json["table_cells"].Size(), static_cast<rapidjson::SizeType>(t.cell_count));
        EXPECT_EQ(std::string(t.html).rfind("<table border='1' width='0px' height='0px'>", 0), 0u);
    }
    // Grey keeps the grid; four channels give the colours of three.
    ASSERT_EQ(headerColours.size(), 3u);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(headerColours[2][c], headerColours[0][c], 2) << c;
    EXPECT_NEAR(headerColours[0][0], 204, 2);
    EXPECT_NEAR(headerColours[0][1], 26, 2);
    EXPECT_NEAR(headerColours[0][2], 26, 2);
}

TEST(TableProcessorTest, TablesWithoutAGridAreNotReturned)
{
    pagemind_test::Handle handle;
    ASSERT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &handle.value, 1, 0, 1), 0);
    RuledTable oneRow;
    oneRow.columns = {20, 100, 180};
    oneRow.rows = {20, 50};
    oneRow.cells = pagemind_test::PlainCells(1, 2);
    orlo::test::FixtureFolder folder;
    const auto picture = pagemind_test::RenderTable(folder, oneRow, 216, "rgb");
    TableImage image;
    ASSERT_TRUE(CutTable(folder, picture, image));
    pm_table* untouched = reinterpret_cast<pm_table*>(0x10);
    int32_t count = 7;
    EXPECT_EQ(sdk_table_rec_infer(&handle.value, &image.table, &untouched, &count, 0, 0, 1), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, reinterpret_cast<pm_table*>(0x10));

    // A blank picture has no text: no unruled table.
    std::vector<uint8_t> white(200 * 100 * 3, 255);
    const pm_image blank{white.data(), 3, 200, 100};
    EXPECT_EQ(sdk_table_rec_infer(&handle.value, &blank, &untouched, &count, 0, 0, 2), 0);
    EXPECT_EQ(count, 0);
}

TEST(TableProcessorTest, ResultCodes)
{
    void* handle = nullptr;
    EXPECT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &handle, 0, 1, 0), -2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(sdk_table_rec_create(nullptr, &handle, 1, 0, 1), -2);
    EXPECT_EQ(sdk_table_rec_create_with_gpu(PAGEMIND_TEST_PACKAGE, &handle, 1, 0, 1, 0), -22);
    pagemind_test::Handle detectorOnly;
    ASSERT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &detectorOnly.value, 0, 0, 0), 0);

    std::vector<uint8_t> pixels(60 * 40 * 3, 255);
    const pm_image image{pixels.data(), 3, 60, 40};
    Tables tables;
    // The shipped package has no table detector: finding tables in a page is the missing
    // network's answer, with nothing handed out.
    EXPECT_EQ(sdk_table_rec_infer(&detectorOnly.value, &image, &tables.array, &tables.count, 1, 0, 0), -22);
    EXPECT_EQ(tables.array, nullptr);
    EXPECT_EQ(tables.count, 0);
    EXPECT_EQ(sdk_table_rec_infer(&detectorOnly.value, &image, &tables.array, &tables.count, 0, 0, 3), -2);
    EXPECT_EQ(sdk_table_rec_infer(&detectorOnly.value, &image, nullptr, &tables.count, 0, 0, 1), -2);
    EXPECT_EQ(sdk_table_rec_infer(&detectorOnly.value, &image, &tables.array, nullptr, 0, 0, 1), -2);
    const pm_image empty{nullptr, 3, 60, 40};
    EXPECT_EQ(sdk_table_rec_infer(&detectorOnly.value, &empty, &tables.array, &tables.count, 0, 0, 1), -43);

    pagemind_test::Handle ocr;
    const pm_ocr_language english = 3;
    ASSERT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &ocr.value, &english, 1), 0);
    EXPECT_EQ(sdk_table_rec_infer(&ocr.value, &image, &tables.array, &tables.count, 0, 0, 1), -3);
    EXPECT_EQ(sdk_table_rec_create_by_handle(&handle, nullptr, &ocr.value), -2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(sdk_table_rec_create_by_handle(&handle, &detectorOnly.value, nullptr), -2);
    pagemind_test::Handle bare;
    ASSERT_EQ(sdk_table_rec_create_by_handle(&bare.value, &ocr.value, nullptr), 0);
    // A recogniser made over handles has no text detector of its own: it can neither find nor
    // read a table, and never answers success for it.
    EXPECT_EQ(sdk_table_rec_infer(&bare.value, &image, &tables.array, &tables.count, 1, 0, 0), -22);
    EXPECT_EQ(sdk_table_rec_infer(&bare.value, &image, &tables.array, &tables.count, 0, 0, 1), -22);
    EXPECT_EQ(sdk_table_rec_release_result(nullptr, 0), 0);
}

TEST(TableProcessorTest, ReleasedResultsKeepNothing)
{
    pagemind_test::Handle handle;
    ASSERT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &handle.value, 1, 0, 1), 0);
    orlo::test::FixtureFolder folder;
    const auto picture = pagemind_test::RenderTable(folder, SpannedTable(), 144, "rgb");
    TableImage image;
    ASSERT_TRUE(CutTable(folder, picture, image));
    // Leak detection under the sanitizers reports what a release leaves behind.
    for (int i = 0; i < 20; ++i) {
        pm_table* array = nullptr;
        int32_t count = 0;
        ASSERT_EQ(sdk_table_rec_infer(&handle.value, &image.table, &array, &count, 0, 0, 1), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(sdk_table_rec_release_result(array, count), 0);
    }
}

}  // namespace

namespace {

// A package of a stand-in table detector answering `rows` (label, score and box in its 640 x 640
// input) under the layout key, bound as `layoutClass`, and the shipped text detector under the
// text key, bound as `textClass`.
std::string DetectorPackage(const orlo::test::FixtureFolder& folder, const std::string& rows,
                            const std::string& layoutClass = "rt_dert_r18_ort",
                            const std::string& textClass = "ocr_det_ort")
{
    folder.writeFile("plan.json",
                     "[{\"name\":\"tables\",\"inputs\":3,\"height\":640,\"width\":640,\"rows\":[" + rows + "]}]");
    EXPECT_TRUE(pagemind_test::makeNetworks(folder.path(), {"detectors", folder.file("plan.json").string()}));
    Pagemind::Tools::PackageEntry detector;
    detector.type = "detection";
    detector.sub_type = "layout_analysis";
    detector.model_class = layoutClass;
    detector.model = pagemind_test::readAll(folder.file("tables.onnx"));
    Pagemind::Tools::PackageEntry text;
    text.type = "ocr";
    text.sub_type = "det";
    text.language = "chinese-ort-5";
    text.model_class = textClass;
    text.model = pagemind_test::readAll(std::string(OCR_MODELS_DIR) + "/ch_PP-OCRv4_det_infer.onnx");
    std::string error;
    const std::string package = folder.file("tables.pkg").string();
    EXPECT_TRUE(Pagemind::Tools::BuildModelPackage({detector, text}, 3, package, error)) << error;
    return package;
}

// A detector row for region `r` of a page of `page`'s size.
std::string Row(float label, float score, const cv::Rect& r, const pm_image& page)
{
    const double sx = 640.0 / page.width, sy = 640.0 / page.height;
    std::ostringstream text;
    text << "[" << label << "," << score << "," << r.x * sx << "," << r.y * sy << "," << r.br().x * sx << ","
         << r.br().y * sy << "]";
    return text.str();
}

// Detection on: each table the detector finds is cut out of the page and read by the shipped
// text detector.
TEST(TableProcessorTest, DetectedTablesAreCutFromThePage)
{
    orlo::test::FixtureFolder folder;
    const RuledTable table = SpannedTable();
    const auto picture = pagemind_test::RenderTable(folder, table, 144, "rgb");
    pagemind_test::Image page;
    ASSERT_EQ(sdk_image_create(folder.file("table.png").c_str(), &page), 0);
    const cv::Rect grid(picture.origin, picture.image.size());
    // Beside the table, a ruled table at 0.49 and a region of another class over the whole
    // page: both are left out.
    const cv::Rect whole(0, 0, page.width, page.height);
    const std::string package = DetectorPackage(
        folder, Row(22, 0.9f, grid, page) + "," + Row(22, 0.49f, whole, page) + "," + Row(3, 0.9f, whole, page));

    pagemind_test::Handle handle;
    ASSERT_EQ(sdk_table_rec_create(package.c_str(), &handle.value, 1, 0, 1), 0);
    Tables tables;
    ASSERT_EQ(sdk_table_rec_infer(&handle.value, &page, &tables.array, &tables.count, 1, 0, 0), 0);
    ASSERT_EQ(tables.count, 1);
    const pm_table& t = tables.array[0];
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.cols, 3);
    EXPECT_STREQ(t.type, "std");
    EXPECT_NEAR(t.box.left, grid.x, 2);
    EXPECT_NEAR(t.box.top, grid.y, 2);
    EXPECT_NEAR(t.box.right, grid.br().x, 2);
    EXPECT_NEAR(t.box.bottom, grid.br().y, 2);
    // Cells are in pixels of the cut-out.
    for (int i = 0; i < t.cell_count; ++i) {
        if (t.cells[i].start_col == 1) {
            EXPECT_LE(std::abs(t.cells[i].box.left), 3);
        }
    }

    // A processor made from a layout handle takes a fresh layout processor and binds no
    // detector: it cannot detect, and says that a network is missing. A layout handle is no OCR
    // handle.
    pagemind_test::Handle layout;
    ASSERT_EQ(sdk_detection_layout_analysis_create(package.c_str(), &layout.value), 0);
    void* made = reinterpret_cast<void*>(0x10);
    EXPECT_EQ(sdk_table_rec_create_by_handle(&made, &layout.value, nullptr), -2);
    EXPECT_EQ(made, nullptr);
    pagemind_test::Handle byHandle;
    ASSERT_EQ(sdk_table_rec_create_by_handle(&byHandle.value, nullptr, &layout.value), 0);
    Tables none;
    EXPECT_EQ(sdk_table_rec_infer(&byHandle.value, &page, &none.array, &none.count, 1, 0, 0), -22);
}

// A table at least 1.5 times as tall as wide is read after a quarter turn counter-clockwise:
// its columns become rows.
TEST(TableProcessorTest, TallTablesAreTurned)
{
    orlo::test::FixtureFolder folder;
    RuledTable tall;
    tall.columns = {20, 50, 80, 110, 140};
    tall.rows = {20, 65, 110, 155, 200, 245, 290};
    tall.cells = pagemind_test::PlainCells(6, 4);
    const auto picture = pagemind_test::RenderTable(folder, tall, 144, "rgb");
    pagemind_test::Image page;
    ASSERT_EQ(sdk_image_create(folder.file("table.png").c_str(), &page), 0);
    const cv::Rect grid(picture.origin, picture.image.size());
    ASSERT_GE(grid.height, 1.5 * grid.width);
    const std::string package = DetectorPackage(folder, Row(22, 0.9f, grid, page));
    pagemind_test::Handle handle;
    ASSERT_EQ(sdk_table_rec_create(package.c_str(), &handle.value, 1, 0, 1), 0);
    Tables tables;
    ASSERT_EQ(sdk_table_rec_infer(&handle.value, &page, &tables.array, &tables.count, 1, 0, 0), 0);
    ASSERT_EQ(tables.count, 1);
    EXPECT_EQ(tables.array[0].rows, 4);
    EXPECT_EQ(tables.array[0].cols, 6);
    EXPECT_EQ(tables.array[0].cell_count, 24);
}

}  // namespace

namespace {

// Models that are not ONNX Runtime models are bound but run nothing: for whole images and
// detection alike the recogniser has no network to work with, says so, and hands out nothing.
TEST(TableProcessorTest, ProcessorsWithoutRuntimeModelsAnswerNoModel)
{
    orlo::test::FixtureFolder folder;
    const RuledTable table = SpannedTable();
    const auto picture = pagemind_test::RenderTable(folder, table, 144, "rgb");
    TableImage image;
    ASSERT_TRUE(CutTable(folder, picture, image));
    const std::string row = Row(22, 0.9f, cv::Rect(picture.origin, picture.image.size()), image.page);
    struct Case {
        const char* layout;
        const char* text;
    };
    for (const Case& test : {Case{"ppyoloe", "ocr_rec"}, Case{"ppyoloe", "ocr_cls"}}) {
        SCOPED_TRACE(std::string(test.layout) + " " + test.text);
        const std::string package = DetectorPackage(folder, row, test.layout, test.text);
        pagemind_test::Handle handle;
        ASSERT_EQ(sdk_table_rec_create(package.c_str(), &handle.value, 1, 0, 1), 0);
        for (const int detect : {0, 1}) {
            SCOPED_TRACE(detect);
            pm_table* untouched = reinterpret_cast<pm_table*>(0x10);
            int32_t count = 7;
            const pm_image& input = detect ? static_cast<const pm_image&>(image.page) : image.table;
            EXPECT_EQ(sdk_table_rec_infer(&handle.value, &input, &untouched, &count, detect, 0, 1), -22);
            EXPECT_EQ(count, 7);
            EXPECT_EQ(untouched, reinterpret_cast<pm_table*>(0x10));
        }
    }
}

// Detections are taken from a score of 0.5, for the ruled class 22 and the unruled class 28,
// and boxes reaching past the page are held to it. A page where none is taken, or where the one
// taken is not read as a grid, answers that it has no table.
TEST(TableProcessorTest, DetectionsAreTakenFromScoreOneHalf)
{
    orlo::test::FixtureFolder folder;
    const RuledTable ruled = SpannedTable();
    const RuledTable unruled = UnruledTable();
    // Six rows of four columns 30 points wide, without rules: too close for a grid.
    RuledTable cramped;
    cramped.columns = {20, 50, 80, 110, 140};
    cramped.rows = {20, 40, 60, 80, 100, 120, 140};
    cramped.cells = pagemind_test::PlainCells(6, 4);
    cramped.ruled = false;
    struct Case {
        const char* name;
        const RuledTable* table;
        float label, score;
        bool pastThePage;  // the box reaches 20 detector pixels past every side of the page
        int count;  // 0: no table, answered as such
        const char* type;
        int rows, cols;
    };
    const Case cases[] = {
        {"ruled at 0.5", &ruled, 22, 0.5f, false, 1, "std", 3, 3},
        {"ruled at 0.49", &ruled, 22, 0.49f, false, 0, "", 0, 0},
        {"unruled at 0.5", &unruled, 28, 0.5f, false, 1, "rimless", 4, 3},
        {"unruled at 0.49", &unruled, 28, 0.49f, false, 0, "", 0, 0},
        {"unruled past the page", &unruled, 28, 0.9f, true, 1, "rimless", 4, 3},
        {"other class", &ruled, 3, 0.9f, false, 0, "", 0, 0},
        {"taken but no grid", &cramped, 28, 0.9f, false, 0, "", 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto picture = pagemind_test::RenderTable(folder, *test.table, 144, "rgb", 4);
        pagemind_test::Image page;
        ASSERT_EQ(sdk_image_create(folder.file("table.png").c_str(), &page), 0);
        const cv::Rect grid(picture.origin, picture.image.size());
        std::string row = Row(test.label, test.score, grid, page);
        if (test.pastThePage) {
            std::ostringstream text;
            text << "[" << test.label << "," << test.score << ",-20,-20,660,660]";
            row = text.str();
        }
        const std::string package = DetectorPackage(folder, row);
        pagemind_test::Handle handle;
        ASSERT_EQ(sdk_table_rec_create(package.c_str(), &handle.value, 1, 0, 1), 0);
        Tables tables;
        ASSERT_EQ(sdk_table_rec_infer(&handle.value, &page, &tables.array, &tables.count, 1, 0, 0),
                  test.count ? PM_OK : PM_NO_TABLE);
        ASSERT_EQ(tables.count, test.count);
        if (!test.count) {
            EXPECT_EQ(tables.array, nullptr);
            continue;
        }
        const pm_table& t = tables.array[0];
        EXPECT_STREQ(t.type, test.type);
        EXPECT_EQ(t.rows, test.rows);
        EXPECT_EQ(t.cols, test.cols);
        const cv::Rect expected = test.pastThePage ? cv::Rect(0, 0, page.width, page.height) : grid;
        EXPECT_NEAR(t.box.left, expected.x, 2);
        EXPECT_NEAR(t.box.top, expected.y, 2);
        EXPECT_NEAR(t.box.right, expected.br().x, 2);
        EXPECT_NEAR(t.box.bottom, expected.br().y, 2);
        // Cells are in pixels of the cut-out, within the outer rules' width.
        for (int i = 0; i < t.cell_count; ++i) {
            EXPECT_GE(t.cells[i].box.left, -3);
            EXPECT_LE(t.cells[i].box.right, t.box.right - t.box.left + 3);
            EXPECT_LE(t.cells[i].box.bottom, t.box.bottom - t.box.top + 3);
        }
    }
}

// A borderless table cut from its page, as the conversion library hands it over: kind 2.
TEST(TableProcessorTest, CutOutUnruledTablesAreRecognised)
{
    const RuledTable table = UnruledTable();
    pagemind_test::Handle handle;
    ASSERT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &handle.value, 1, 0, 1), 0);
    for (const std::string colour : {"rgb", "gray"}) {
        SCOPED_TRACE(colour);
        orlo::test::FixtureFolder folder;
        const auto picture = pagemind_test::RenderTable(folder, table, 216, colour, 2);
        TableImage image;
        ASSERT_TRUE(CutTable(folder, picture, image));
        Tables tables;
        ASSERT_EQ(sdk_table_rec_infer(&handle.value, &image.table, &tables.array, &tables.count, 0, 0, 2), 0);
        ASSERT_EQ(tables.count, 1);
        const pm_table& t = tables.array[0];
        EXPECT_STREQ(t.type, "rimless");
        EXPECT_EQ(t.rows, 4);
        EXPECT_EQ(t.cols, 3);
        EXPECT_EQ(t.cell_count, 12);
        std::set<std::tuple<int, int, int, int>> spans, expected;
        for (const auto& c : table.cells)
            expected.insert({c.startRow, c.endRow, c.startCol, c.endCol});
        for (int i = 0; i < t.cell_count; ++i) {
            const auto& c = t.cells[i];
            spans.insert({c.start_row, c.end_row, c.start_col, c.end_col});
            EXPECT_EQ(c.text, nullptr);
            EXPECT_EQ(c.lines, nullptr);
        }
        EXPECT_EQ(spans, expected);
        // Each word lies in one cell.
        for (const auto& box : picture.boxes) {
            const int x = (box[0] + box[2]) / 2, y = (box[1] + box[5]) / 2;
            int holders = 0;
            for (int i = 0; i < t.cell_count; ++i) {
                const auto& b = t.cells[i].box;
                holders += b.left <= x && x < b.right && b.top <= y && y < b.bottom;
            }
            EXPECT_EQ(holders, 1) << x << "," << y;
        }
        rapidjson::Document json;
        json.Parse(t.json);
        ASSERT_TRUE(json.IsObject());
        EXPECT_STREQ(json["type"].GetString(), "table_without_line");
        EXPECT_EQ(json["rows"].GetInt(), 4);
        EXPECT_EQ(json["table_cells"].Size(), 12u);
        EXPECT_EQ(std::string(t.html).rfind("<table border='1'", 0), 0u);
    }
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Processors made and released again and again, each recognising and releasing its tables,
// keep giving the same table; the sanitizers' leak detection reports what a cycle leaves.
// PAGEMIND_TABLE_CYCLES runs more cycles than the five of a normal run (a thousand by hand
// under the sanitizers) and records the resident memory after each tenth.
TEST(TableProcessorTest, CreateInferReleaseCyclesRepeat)
{
    orlo::test::FixtureFolder folder;
    const auto picture = pagemind_test::RenderTable(folder, SpannedTable(), 144, "rgb");
    TableImage image;
    ASSERT_TRUE(CutTable(folder, picture, image));
    const char* asked = std::getenv("PAGEMIND_TABLE_CYCLES");
    const int cycles = asked ? std::max(1, std::atoi(asked)) : 5;
    std::string first;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycles >= 10 && cycle % (cycles / 10) == 0 && cycle > 0)
            RecordProperty("resident_kb_after_cycle_" + std::to_string(cycle), std::to_string(ResidentKilobytes()));
        SCOPED_TRACE(cycle);
        void* handle = nullptr;
        ASSERT_EQ(sdk_table_rec_create(PAGEMIND_TEST_PACKAGE, &handle, 1, 0, 1), 0);
        pm_table* array = nullptr;
        int32_t count = 0;
        EXPECT_EQ(sdk_table_rec_infer(&handle, &image.table, &array, &count, 0, 0, 1), 0);
        EXPECT_EQ(count, 1);
        if (count == 1) {
            if (cycle == 0)
                first = array[0].json;
            EXPECT_EQ(first, array[0].json);
        }
        EXPECT_EQ(sdk_table_rec_release_result(array, count), 0);
        EXPECT_EQ(sdk_handle_release(&handle), 0);
    }
    RecordProperty("resident_kb_at_end", std::to_string(ResidentKilobytes()));
}

}  // namespace
