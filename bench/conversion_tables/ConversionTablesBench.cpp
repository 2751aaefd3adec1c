// Times what the conversion spends on the tables of a page, per page:
//   conversion_tables_bench [folder] [rounds]
// makes tables.pdf in the folder (default or "": a fresh one under TMPDIR, removed after) with mutool: page 1 a
// ruled 20 x 8 table, page 2 a 20 x 6 table without rules. For each page, after the page images
// are made (the analysis step's work, not counted): table prediction (path picture, grid,
// coverage test, cell colours) and the move of the page's spans into the table's cells, the
// mean of `rounds` runs; then the share the k-means of the cell colours takes of it.

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"

#include "bench/common/RunTool.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;
using nimbra::utils::NimCVUtils;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kPageHeight = 792;

double ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Page 1: 20 rows of 8 ruled cells, 60 by 24 points, from (66, 100) in page space.
std::string ruled_page(Rect& table)
{
    std::ostringstream page;
    page << "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n0 g 0.8 w\n";
    const float left = 66, top = 100, w = 60, h = 24;
    for (int r = 0; r <= 20; ++r)
        page << left << ' ' << kPageHeight - (top + h * r) << " m " << left + 8 * w << ' ' << kPageHeight - (top + h * r)
             << " l S\n";
    for (int c = 0; c <= 8; ++c)
        page << left + w * c << ' ' << kPageHeight - top << " m " << left + w * c << ' ' << kPageHeight - (top + 20 * h)
             << " l S\n";
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 8; ++c)
            page << "BT /F1 9 Tf " << left + w * c + 4 << ' ' << kPageHeight - (top + h * r + 16) << " Td (r" << r + 1
                 << "c" << c + 1 << ") Tj ET\n";
    table = {left - 1, top - 1, left + 8 * w + 1, top + 20 * h + 1};
    return page.str();
}

// Page 2: 20 rows of 6 words, columns 80 apart, rows 22 apart, no rules.
std::string unruled_page(Rect& table)
{
    std::ostringstream page;
    page << "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
    const float left = 66, top = 100;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 6; ++c)
            page << "BT /F1 9 Tf " << left + 80 * c << ' ' << kPageHeight - (top + 22 * r + 9) << " Td (item"
                 << r * 6 + c << ") Tj ET\n";
    table = {left - 2, top - 3, left + 80 * 5 + 40, top + 22 * 19 + 14};
    return page.str();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool own_folder = argc <= 1 || !*argv[1];
    std::filesystem::path folder = own_folder ? std::filesystem::temp_directory_path() /
                                                    ("tables-bench-" + std::to_string(getpid()))
                                              : std::filesystem::path(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::filesystem::create_directories(folder);
    Rect tables_at[2];
    const std::string pages[2] = {ruled_page(tables_at[0]), unruled_page(tables_at[1])};
    std::vector<std::string> create{"mutool", "create", "-o", (folder / "tables.pdf").string()};
    for (int k = 0; k < 2; ++k) {
        std::ofstream(folder / ("page" + std::to_string(k) + ".txt")) << pages[k];
        create.push_back((folder / ("page" + std::to_string(k) + ".txt")).string());
    }
    if (orlo::bench::timeTool(create) < 0) {
        std::fprintf(stderr, "mutool create failed\n");
        return 1;
    }

    PDFManager::init();
    if (PDFManager::load_document((folder / "tables.pdf").string(), "") != kSuccess)
        return 1;
    const char* names[2] = {"ruled 20 x 8", "without rules 20 x 6"};
    const ObjectType kinds[2] = {kStandardTable, kUnstandardTable};
    int status = 0;
    for (int k = 0; k < 2; ++k) {
        if (!PDFManager::load_page(k))
            return 1;
        PDFManager::get_image_path("", k);
        // One span a word: the words stand far apart.
        std::vector<TextSpan> page_spans;
        PDFManager::get_text_spans_chars(page_spans, {});
        const std::vector<Object> boxes{Object(kinds[k], tables_at[k], 1, 0)};
        double predict = 0, move = 0;
        std::vector<TableObject> tables;
        for (int round = 0; round < rounds; ++round) {
            tables.clear();
            auto start = Clock::now();
            NIMAlgorithm::table_predict(boxes, page_spans, tables);
            predict += ms(start);
            std::vector<TextSpan> spans = page_spans;
            std::vector<ImageSpan> images;
            std::vector<Fill> fills;
            std::vector<Stroke> strokes;
            std::vector<Hyperlink> links;
            start = Clock::now();
            NIMAlgorithm::move_data_to_table_object(kConvertWord, spans, images, fills, strokes, links, tables, {});
            move += ms(start);
        }
        if (tables.size() != 1) {
            std::printf("%s: no table found\n", names[k]);
            status = 1;
            continue;
        }
        // The cell colours' k-means alone, on the same crops: side by side as the finders run
        // it, and on one thread.
        const cv::Mat picture = k == 0 ? PDFManager::render_path_image() : PDFManager::get_page_image().clone();
        const auto& cells = tables[0].table_cells;
        double kmeans = 0, serial = 0, render = 0;
        for (int round = 0; round < rounds; ++round) {
            auto start = Clock::now();
            cv::parallel_for_(cv::Range(0, int(cells.size())), [&](const cv::Range& range) {
                for (int c = range.start; c < range.end; ++c)
                    NimCVUtils::get_main_color(NimCVUtils::image_crop(picture, cells[size_t(c)].second));
            });
            kmeans += ms(start);
            start = Clock::now();
            size_t differ = 0;
            for (size_t c = 0; c < cells.size(); ++c)
                differ += !(NimCVUtils::get_main_color(NimCVUtils::image_crop(picture, cells[c].second))
                            == tables[0].cell_colors[c]);
            serial += ms(start);
            if (differ) {
                std::printf("%s: %zu cell colours differ from one thread's\n", names[k], differ);
                status = 1;
            }
            start = Clock::now();
            PDFManager::render_path_image();
            render += ms(start);
        }
        const double total = (predict + move) / rounds;
        std::printf("%-22s %d x %d, %zu cells: %.1f ms per page (prediction %.1f, moving content in %.1f); "
                    "k-means of the cell colours %.1f ms, %.0f %% (%.1f ms on one thread); one path picture %.1f ms\n",
                    names[k], tables[0].rows, tables[0].cols, cells.size(), total, predict / rounds, move / rounds,
                    kmeans / rounds, 100 * kmeans / rounds / total, serial / rounds, render / rounds);
        if (total > 60)
            status = 1;
        PDFManager::close_page(PDFManager::get_page());
    }
    PDFManager::close_document();
    PDFManager::release();
    if (own_folder)
        std::filesystem::remove_all(folder);
    return status;
}
