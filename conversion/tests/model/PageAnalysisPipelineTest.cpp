// Page analysis end to end on the real libPagemind: a rendered page with a ruled table and a
// line of text, a stand-in layout network that marks the regions (the library's own table
// recogniser and text recognition do the rest), the page-analysis JSON stored for the page, and
// what the page parser reads back from it in page points.

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <sstream>

#include "ModelFixtures.h"
#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/tpdf_pagemind.h"
#include "conversion/utils/nim_algorithm.h"

using nimbra::base::Object;
using nimbra::base::PDFManager;
using nimbra::base::TableObject;
using nimbra::base::TextLine;
using nimbra::common::Converter;
using nimbra::model::PagemindModel;
using nimbra::utils::NIMAlgorithm;

namespace {

const pm_ocr_language kEnglish = 3;

// A page of 512 x 1024 points (pictures at ratio 2): a grid of 3 x 3 cells from (100, 100)
// to (400, 250) points from the top, and a line of text below it.
const char* const kPage =
    "%%Font Helv Helvetica\n"
    "0 0 0 RG 2 w\n"
    "100 924 m 400 924 l S 100 874 m 400 874 l S 100 824 m 400 824 l S 100 774 m 400 774 l S\n"
    "100 924 m 100 774 l S 200 924 m 200 774 l S 300 924 m 300 774 l S 400 924 m 400 774 l S\n"
    "BT /Helv 28 Tf 100 600 Td (Totals 2024) Tj ET\n";

struct Region {
    int label;  // the layout network's class
    float score;
    int left, top, right, bottom;  // pixels of the 1024 x 2048 page picture
};

class PageAnalysisPipeline : public orlo::test::PageAnalysisTest {
protected:
    void SetUp() override
    {
        NIMSDK_PagemindModelRelease();
        Converter::set_ocr_json_str("");
    }
    void TearDown() override
    {
        NIMSDK_PagemindModelRelease();
        Converter::set_ocr_json_str("");
        PageAnalysisTest::TearDown();
    }

    // The shipped text networks and a layout network answering `regions` on every picture of
    // the page's size, as one package.
    std::string package(const std::vector<Region>& regions)
    {
        std::ostringstream plan;
        plan << R"([{"name":"layout","inputs":3,"height":640,"width":640,"rows":[)";
        for (size_t i = 0; i < regions.size(); ++i) {
            const Region& r = regions[i];
            plan << (i ? "," : "") << "[" << r.label << "," << r.score << "," << r.left * 640.0 / 1024 << ","
                 << r.top * 640.0 / 2048 << "," << r.right * 640.0 / 1024 << "," << r.bottom * 640.0 / 2048 << "]";
        }
        plan << "]}]";
        folder.writeFile("plan.json", plan.str());
        const auto made = orlo::test::runTool(
            {"/usr/bin/python3", PAGEMIND_NETWORKS_SCRIPT, folder.path().string(), "detectors", folder.file("plan.json").string()});
        EXPECT_EQ(made.exitCode, 0) << made.output;
        const std::string models = OCR_MODELS_DIR;
        const std::string path = folder.file("page-analysis.pkg").string();
        const auto built = orlo::test::runTool({PAGEMIND_MAKE_PACKAGE, path,
            "ocr", "det", "chinese-ort-5", "ocr_det_ort", models + "/ch_PP-OCRv4_det_infer.onnx", "-",
            "ocr", "rec", "english-ort", "ocr_rec_ort", models + "/ch_PP-OCRv4_rec_infer.onnx", models + "/ppocr_keys_v1.txt",
            "detection", "layout_analysis", "-", "rt_dert_r18_ort", folder.file("layout.onnx").string(), "-"});
        EXPECT_EQ(built.exitCode, 0) << built.output;
        return path;
    }

    // The table region around the grid, a text region, a seat the library names
    // "author_and_department", and a region just under the acceptance score.
    std::string pagePackage()
    {
        return package({{22, 0.9f, 190, 190, 810, 510},
                        {18, 0.45f, 190, 780, 700, 880},
                        {1, 0.6f, 190, 1200, 600, 1300},
                        {6, 0.4499f, 190, 1500, 600, 1700}});
    }

    struct ReadBack {
        std::vector<Object> objects;
        std::vector<TableObject> tables;
        std::vector<TextLine> lines;
    };
    static ReadBack readBack(const std::string& json)
    {
        ReadBack r;
        r.objects = NIMAlgorithm::parse_ocr_json_str(json, &r.tables, r.lines);
        return r;
    }
};

}  // namespace

TEST_F(PageAnalysisPipeline, ARuledTableAndItsTextComeBackInPagePoints)
{
    loadPage(512, 1024, kPage);
    ASSERT_EQ(NIMSDK_PagemindModelInit(pagePackage().c_str(), &kEnglish, 1), 0);
    ASSERT_EQ(NIMSDK_PagemindOcrInit(), 0);
    ASSERT_EQ(PagemindModel::ProcessAllTask(PDFManager::get_page_hd_image(), true), 1);
    const ReadBack r = readBack(Converter::get_ocr_json_str());

    // 0.45 as a float enters the layout list and is written; the reader needs more than 0.45.
    // Under 0.45 a region is not written at all.
    const auto doc = orlo::test::parsed(Converter::get_ocr_json_str());
    ASSERT_EQ(doc["detection"].Size(), 3u);
    EXPECT_EQ(doc["detection"][2]["score"].GetDouble(), double(0.45f));
    ASSERT_EQ(r.objects.size(), 2u) << Converter::get_ocr_json_str();
    EXPECT_EQ(r.objects[0].type, nimbra::base::kStandardTable);
    EXPECT_NEAR(r.objects[0].position.x0, 95, 0.5);
    EXPECT_NEAR(r.objects[0].position.y1, 255, 0.5);
    // The library's "author_and_department" is no kind of ours: a paragraph.
    EXPECT_EQ(r.objects[1].type, nimbra::base::kParagraph);
    EXPECT_FLOAT_EQ(r.objects[1].score, 0.6f);

    ASSERT_EQ(r.tables.size(), 1u);
    const TableObject& t = r.tables[0];
    EXPECT_EQ(t.type, nimbra::base::kStandardTable);
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.cols, 3);
    ASSERT_EQ(t.table_cells.size(), 9u);
    // The recogniser takes the outer cells to the edge of the cut-out, 5 points outside the grid.
    for (const auto& [cell, rect] : t.table_cells) {
        EXPECT_NEAR(rect.x0, 100 + 100 * (cell.start_col - 1), 6) << cell.start_row << "," << cell.start_col;
        EXPECT_NEAR(rect.y0, 100 + 50 * (cell.start_row - 1), 6) << cell.start_row << "," << cell.start_col;
        EXPECT_NEAR(rect.x1, 100 + 100 * cell.end_col, 6);
        EXPECT_NEAR(rect.y1, 100 + 50 * cell.end_row, 6);
    }
    // White cells (the rules at their edges may shade one a little).
    for (const auto& colour : t.cell_colors) {
        EXPECT_GE(std::min({colour.r, colour.g, colour.b}), 250u);
        EXPECT_EQ(colour.a, 255u);
    }

    std::string text;
    for (const TextLine& line : r.lines)
        text += line.spans[0].text;
    EXPECT_NE(text.find("Totals"), std::string::npos) << text;
}

TEST_F(PageAnalysisPipeline, TheFileFormRecognisesTablesOnlyWithText)
{
    loadPage(512, 1024, kPage);
    const std::string picture = folder.file("page.png").string();
    ASSERT_TRUE(cv::imwrite(picture, PDFManager::get_page_hd_image()));
    ASSERT_EQ(NIMSDK_PagemindModelInit(pagePackage().c_str(), &kEnglish, 1), 0);

    // Without text: the table region stays a plain region and no table is recognised.
    char* json = nullptr;
    const int size = NIMSDK_PagemindModelPredict(picture.c_str(), false, &json);
    ASSERT_GT(size, 0);
    const std::string plain(json);
    std::free(json);
    EXPECT_EQ(size_t(size), plain.size() + 1);
    const auto doc = orlo::test::parsed(plain);
    EXPECT_EQ(doc["detection"].Size(), 3u);
    EXPECT_FALSE(doc.HasMember("table"));
    EXPECT_FALSE(doc.HasMember("ocr"));
    EXPECT_STREQ(doc["detection"][0]["type"].GetString(), "standard_table");

    // The memory form recognises tables either way.
    const cv::Mat& hd = PDFManager::get_page_hd_image();
    ASSERT_EQ(PagemindModel::ProcessAllTask(hd, false), 1);
    const auto stored = orlo::test::parsed(Converter::get_ocr_json_str());
    EXPECT_EQ(stored["table"].Size(), 1u);
    EXPECT_FALSE(stored.HasMember("ocr"));

    // With text asked for but no text handle, both forms refuse.
    EXPECT_EQ(NIMSDK_PagemindModelPredict(picture.c_str(), true, &json), -1);
    EXPECT_EQ(PagemindModel::ProcessAllTask(hd, true), 0);
    EXPECT_FALSE(NIMSDK_OCRCallback(picture.c_str(), true));

    // The callback stores what the file form answers; an unreadable file stores nothing.
    Converter::set_ocr_json_str("");
    EXPECT_TRUE(NIMSDK_OCRCallback(picture.c_str(), false));
    EXPECT_EQ(Converter::get_ocr_json_str(), plain);
    EXPECT_EQ(NIMSDK_PagemindModelPredict(folder.file("none.png").c_str(), false, &json), PM_IMAGE_UNREADABLE);
    EXPECT_FALSE(NIMSDK_OCRCallback(folder.file("none.png").c_str(), false));
    EXPECT_EQ(Converter::get_ocr_json_str(), plain);

    // An image of another depth than 8 bits is described without channels and refused.
    cv::Mat deep;
    hd.convertTo(deep, CV_16U);
    EXPECT_EQ(PagemindModel::ProcessAllTask(deep, false), 0);
}

TEST_F(PageAnalysisPipeline, TheModelsHandlesStayAcrossASecondInitAndServeSingleOperations)
{
    loadPage(512, 1024, kPage);
    const std::string picture = folder.file("page.png").string();
    ASSERT_TRUE(cv::imwrite(picture, PDFManager::get_page_hd_image()));
    ASSERT_EQ(NIMSDK_PagemindModelInit(pagePackage().c_str(), &kEnglish, 1), 0);
    const auto first = nimbra::model::bridge_state();
    ASSERT_NE(first.det, nullptr);
    ASSERT_NE(first.table, nullptr);

    pm_detection* regions = nullptr;
    int count = 0;
    ASSERT_EQ(nimbra::pagemind::TPDFPagemind::LayoutAnalysis(picture.c_str(), &regions, &count), nimbra::base::kSuccess);
    // The library's own answer, its threshold and names unchanged.
    ASSERT_EQ(count, 4);
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i)
        labels.push_back(regions[i].label);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "author_and_department"), labels.end());
    nimbra::pagemind::TPDFPagemind::LayoutAnalysisRelease(regions);

    pm_table* tables = nullptr;
    ASSERT_EQ(nimbra::pagemind::TPDFPagemind::TableRec(picture.c_str(), &tables, &count), nimbra::base::kSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(tables[0].rows, 3);
    nimbra::pagemind::TPDFPagemind::TableRecRelease(&tables, count);
    EXPECT_EQ(tables, nullptr);

    // A second init with another package keeps both handles; a text handle made afterwards
    // comes from the new path, which holds nothing.
    const pm_ocr_language chinese = 1;
    EXPECT_EQ(NIMSDK_PagemindModelInit(folder.file("missing.pkg").c_str(), &chinese, 1), 0);
    const auto second = nimbra::model::bridge_state();
    EXPECT_EQ(second.det, first.det);
    EXPECT_EQ(second.table, first.table);
    EXPECT_EQ(second.model_path, folder.file("missing.pkg").string());
    EXPECT_EQ(GetOcrLanguage(), 1);
    EXPECT_NE(NIMSDK_PagemindOcrInit(), 0);
    EXPECT_EQ(nimbra::model::bridge_state().ocr, nullptr);

    NIMSDK_PagemindModelRelease();
    const auto released = nimbra::model::bridge_state();
    EXPECT_EQ(released.det, nullptr);
    EXPECT_EQ(released.table, nullptr);
    EXPECT_EQ(NIMSDK_LayoutAnalysis(picture.c_str(), &regions, &count), nimbra::model::kNoHandle);
    void* old_layout = first.det;
    EXPECT_EQ(sdk_handle_release(&old_layout), PM_INVALID_HANDLE);
}
