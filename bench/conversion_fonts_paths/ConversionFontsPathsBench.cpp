// Times the conversion library's font catalogue and path layer, each beside what it is
// measured against, in one run:
//   conversion_fonts_paths_bench fonts <file>        load + spans + orientation of every page, and
//                                                     the font catalogue's share of it (the file:
//                                                     conversion_input_bench make <file>)
//   conversion_fonts_paths_bench make <file> [100]   a vector-heavy document by mutool: ruled
//                                                     grids, dotted rules, frames and curves
//   conversion_fonts_paths_bench paths <file>        the path groups of every page, then
//                                                     mutool draw -F trace of the same file

#include "conversion/fonts/pdf_font.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_logger.h"

#include "bench/common/ResidentMemory.h"
#include "bench/common/RunTool.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>


using nimbra::base::PDFManager;
using orlo::bench::rssKiB;
using orlo::bench::timeTool;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

int fonts(const std::string& file)
{
    if (PDFManager::load_document(file, "") != nimbra::base::kSuccess)
        return 1;
    int pages = PDFManager::get_page_count();
    nimbra::base::font::PDFFontManager again;
    double total = 0, catalogue = 0;
    long start = rssKiB(), half = 0;
    size_t characters = 0;
    for (int i = 0; i < pages; ++i) {
        auto begin = Clock::now();
        VTQPDFPage* page = PDFManager::load_page(i);
        if (!page)
            return 1;
        std::vector<nimbra::base::TextSpan> list;
        PDFManager::get_text_spans_chars(list, {});
        PDFManager::cal_orietation(list, {});
        total += seconds(begin);
        for (const auto& span : list)
            characters += span.chars.size();
        // The same page catalogued once more by a manager of its own: what load_page spent on it.
        begin = Clock::now();
        again.load_page_font(page, PDFManager::get_text_page());
        catalogue += seconds(begin);
        PDFManager::close_page(page);
        if (i == pages / 2)
            half = rssKiB();
    }
    double without = total - catalogue;
    std::fprintf(stderr,
                 "fonts: %d pages, %zu characters; extraction %.3f s of which fonts %.3f s: fonts add %.1f %% "
                 "(target <= 25 %%); resident KiB start %ld, half %ld, end %ld\n",
                 pages, characters, total, catalogue, without > 0 ? 100 * catalogue / without : 0.0, start, half,
                 rssKiB());
    PDFManager::close_document();
    return 0;
}

int make(const std::string& file, int pages)
{
    std::string folder = file + ".pages";
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0)
        return 1;
    std::vector<std::string> argv = {"mutool", "create", "-o", file};
    for (int p = 0; p < pages; ++p) {
        std::string name = folder + "/v" + std::to_string(p) + ".txt";
        std::ofstream out(name);
        out << "%%MediaBox 0 0 612 792\n0.5 w\n";
        // A ruled grid of 20 rows and 6 columns, each cell side its own stroke.
        for (int r = 0; r <= 20; ++r)
            for (int c = 0; c < 6; ++c)
                out << 60 + 80 * c << " " << 740 - 18 * r << " m " << 140 + 80 * c << " " << 740 - 18 * r << " l S\n";
        for (int c = 0; c <= 6; ++c)
            for (int r = 0; r < 20; ++r)
                out << 60 + 80 * c << " " << 740 - 18 * r << " m " << 60 + 80 * c << " " << 722 - 18 * r << " l S\n";
        // Five dotted rules of 120 dots, filled cell backgrounds, a frame of curves.
        for (int d = 0; d < 5; ++d)
            for (int i = 0; i < 120; ++i)
                out << 60 + 2 * i << " " << 340 - 20 * d << " m " << 61 + 2 * i << " " << 340 - 20 * d << " l S\n";
        out << "0.9 g\n";
        for (int r = 0; r < 20; r += 2)
            out << "61 " << 723 - 18 * r << " 78 16 re f\n";
        out << "0 g 1 w 60 60 m 60 200 300 200 300 60 c 300 20 60 20 60 60 c h S\n";
        out << "q 50 50 500 200 re W n 0 0 1 rg 100 100 400 100 re f Q\n";
        argv.push_back(name);
    }
    return timeTool(argv) >= 0 ? 0 : 1;
}

int paths(const std::string& file)
{
    if (PDFManager::load_document(file, "") != nimbra::base::kSuccess)
        return 1;
    int pages = PDFManager::get_page_count();
    long start = rssKiB(), half = 0;
    size_t groups = 0, members = 0;
    auto begin = Clock::now();
    for (int i = 0; i < pages; ++i) {
        VTQPDFPage* page = PDFManager::load_page(i);
        if (!page)
            return 1;
        for (const auto& group : PDFManager::get_path_groups_from_page()) {
            ++groups;
            members += group.paths.size();
        }
        PDFManager::close_page(page);
        if (i == pages / 2)
            half = rssKiB();
    }
    double ours = seconds(begin);
    PDFManager::close_document();
    double peer = timeTool({"mutool", "draw", "-q", "-F", "trace", "-o", "/dev/null", file});
    std::fprintf(stderr,
                 "paths: %d pages, %zu groups of %zu paths in %.3f s (load included); mutool draw -F trace %.3f s: "
                 "%.2f x (target <= 2); resident KiB start %ld, half %ld, end %ld\n",
                 pages, groups, members, ours, peer, peer > 0 ? ours / peer : 0.0, start, half, rssKiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc >= 3 ? argv[1] : "";
    if (mode == "make")
        return make(argv[2], argc > 3 ? std::atoi(argv[3]) : 100);
    int (*run)(const std::string&) = mode == "fonts" ? fonts : mode == "paths" ? paths : nullptr;
    if (!run) {
        std::fprintf(stderr, "usage: %s fonts|make|paths <file> [pages]\n", argv[0]);
        return 2;
    }
    nimbra::SetLogger(false, false);
    PDFManager::init();
    int rc = run(argv[2]);
    PDFManager::release();
    return rc;
}
