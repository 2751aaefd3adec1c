#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Client/include/pagemind_sdk.h"

namespace {

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// An A4 page of forty lines of text in Helvetica, drawn by mutool at 2,048 px on its long side.
std::string makePage(const std::filesystem::path& folder)
{
    std::ofstream page(folder / "page.txt");
    page << "%%MediaBox 0 0 595 842\n%%Font Helv Helvetica\n";
    const char* words[] = {"invoice", "total", "report", "quarter", "delivery", "account", "number", "balance",
                           "payment", "customer", "order", "service"};
    for (int line = 0; line < 40; ++line) {
        page << "BT /Helv 11 Tf 60 " << 800 - line * 19 << " Td (";
        for (int w = 0; w < 8; ++w)
            page << words[(line * 7 + w * 5) % 12] << (w == 3 ? " " + std::to_string(1000 + line * 37) : "") << " ";
        page << ") Tj ET\n";
    }
    page.close();
    const std::string pdf = (folder / "page.pdf").string(), png = (folder / "page.png").string();
    // 842 pt at 175 dpi is 2,046 px.
    const std::string make = "mutool create -o '" + pdf + "' '" + (folder / "page.txt").string() + "' && mutool draw -q -r 175 -o '" +
                             png + "' '" + pdf + "'";
    if (std::system(make.c_str()) != 0)
        return {};
    return png;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PACKAGE [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto folder = std::filesystem::temp_directory_path() / ("pagemind-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = makePage(folder);
    if (png.empty())
        return 1;

    auto start = std::chrono::steady_clock::now();
    void* handle = nullptr;
    const pm_ocr_language english = 3;
    if (sdk_ocr_ocr_create(argv[1], &handle, &english, 1) != 0)
        return 1;
    std::printf("models loaded in %.2f s\n", seconds(start));
    pm_image image{};
    sdk_image_create(png.c_str(), &image);
    std::printf("page %d x %d\n", image.width, image.height);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        pm_ocr_det* quads = nullptr;
        pm_ocr_rec* texts = nullptr;
        int32_t count = 0;
        start = std::chrono::steady_clock::now();
        sdk_ocr_ocr_infer(&handle, &image, &quads, &texts, &count);
        times.push_back(seconds(start));
        std::printf("run %d: %d lines in %.2f s\n", run + 1, count, times.back());
        sdk_ocr_det_release_result(quads);
        sdk_ocr_rec_release_result(texts);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.2f s per page\n", times[times.size() / 2]);

    // Detection alone, to tell the two networks' shares apart.
    std::vector<double> detection;
    for (int run = 0; run < runs; ++run) {
        pm_ocr_det* quads = nullptr;
        int32_t count = 0;
        start = std::chrono::steady_clock::now();
        sdk_ocr_det_infer(&handle, &image, &quads, &count);
        detection.push_back(seconds(start));
        sdk_ocr_det_release_result(quads);
    }
    std::sort(detection.begin(), detection.end());
    std::printf("detection alone: median %.2f s per page\n", detection[detection.size() / 2]);

    start = std::chrono::steady_clock::now();
    const std::string peer = "tesseract '" + png + "' '" + (folder / "tesseract").string() + "' > /dev/null 2>&1";
    if (std::system(peer.c_str()) == 0)
        std::printf("tesseract: %.2f s\n", seconds(start));
    sdk_image_release(&image);
    sdk_handle_release(&handle);
    sdk_release();
    std::filesystem::remove_all(folder);
    return 0;
}
