// Times PDF to page images against mutool draw, and checks that memory stays flat.
//   conversion_images_bench make <file> [pages=200]   letter pages of text, shapes and a picture
//   conversion_images_bench run <file>                 the whole comparison (below)
//   conversion_images_bench convert <file> <folder> <ranges> <report>   one conversion, its peak
// `run` converts pages 1-20 and then every page, each in a process of its own so that each
// peak is its own, then times mutool draw -r 144 of every page to PNG, and prints both times,
// their ratio and both peaks.

#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"

#include "bench/common/RunTool.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int make(const std::string& file, int pages)
{
    const fs::path folder = file + ".pages";
    fs::create_directories(folder);
    std::vector<std::string> argv = {"mutool", "create", "-o", file};
    for (int p = 0; p < pages; ++p) {
        const std::string name = (folder / ("p" + std::to_string(p) + ".txt")).string();
        std::ofstream out(name);
        out << "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
        out << "q 200 0 0 120 340 600 cm BI /W 4 /H 2 /BPC 8 /CS /RGB /F /AHx ID "
            << "ff000000ff000000ffffffff00ffffff00ffffff00000000 > EI Q\n";
        out << "0.9 0.9 1 rg 60 60 492 80 re f 0 0 0.6 RG 1 w 60 150 m 552 150 l S\n";
        for (int line = 0; line < 40; ++line)
            out << "BT /F1 10 Tf 60 " << 580 - line * 11 << " Td (Page " << p + 1 << ", line " << line + 1
                << ": the quick brown fox jumps over the lazy dog again and again.) Tj ET\n";
        argv.push_back(name);
    }
    return orlo::bench::timeTool(argv) >= 0 ? 0 : 1;
}

// One conversion in this process; its result, time and peak go to `report`.
int convert(const std::string& file, const std::string& folder, const std::string& ranges, const std::string& report)
{
    nimbra::common::LibraryManager::Initialize("");
    nimbra::base::ConvertOptions options;
    options.image_scaling = 2;
    options.image_type = nimbra::base::kImagePng;
    options.page_ranges = ranges;
    const auto start = std::chrono::steady_clock::now();
    const int result =
        nimbra::conversion::TPDFConversion::StartPDFToImage(file.c_str(), "", folder.c_str(), options, nullptr);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nimbra::common::LibraryManager::Release();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::ofstream(report) << result << " " << took << " " << usage.ru_maxrss << "\n";
    return result;
}

int run(const std::string& self, const std::string& file)
{
    nimbra::common::LibraryManager::Initialize("");
    const int pages = nimbra::common::LibraryManager::GetPageCount(file.c_str(), "");
    nimbra::common::LibraryManager::Release();
    const std::string out = file + ".out", report = file + ".report";
    struct Run {
        int result = -1;
        double seconds = 0;
        long peak_kb = 0;
    } few, all;
    for (auto [ranges, run] : {std::pair<std::string, Run*>{"1-20", &few}, {"", &all}}) {
        fs::remove_all(out);
        fs::create_directories(out);
        if (orlo::bench::timeTool({self, "convert", file, out, ranges, report}) < 0)
            return 1;
        std::ifstream(report) >> run->result >> run->seconds >> run->peak_kb;
        if (run->result != 0)
            return 1;
    }
    fs::remove_all(out);
    fs::create_directories(out);
    const double peer = orlo::bench::timeTool({"mutool", "draw", "-q", "-r", "144", "-o", out + "/p%d.png", file});
    fs::remove_all(out);
    fs::remove(report);
    if (peer < 0)
        return 1;
    std::printf("StartPDFToImage, PNG at scale 2: %d pages in %.3f s, %.1f pages/s\n", pages, all.seconds,
                pages / all.seconds);
    std::printf("mutool draw -r 144: %.3f s, %.1f pages/s; ratio ours/mutool %.2f (target <= 1.5)\n", peer,
                pages / peer, all.seconds / peer);
    std::printf("peak memory: 20 pages %ld KB, %d pages %ld KB (ratio %.2f)\n", few.peak_kb, pages, all.peak_kb,
                (double)all.peak_kb / few.peak_kb);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s make|run|convert <file> ...\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], file = argv[2];
    if (mode == "make")
        return make(file, argc > 3 ? std::atoi(argv[3]) : 200);
    if (mode == "convert" && argc > 5)
        return convert(file, argv[3], argv[4], argv[5]);
    if (mode == "run") {
        char self[4096] = {};
        if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
            return 1;
        return run(self, file);
    }
    return 2;
}
