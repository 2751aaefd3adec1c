/*
 * Times text recognition on one generated page and compares it with the tesseract command. The
 * page is written as mutool source, rendered to PNG and loaded once, and the timed calls then
 * share that image and one handle. Full readings are timed first, then detection alone, and the
 * medians are printed. Wall time and CPU time are kept apart because work on several threads can
 * use more CPU seconds than wall seconds. The tesseract run is a child process, so its CPU time
 * comes from the children's usage and not from this process's clock.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Client/include/pagemind_sdk.h"

namespace {

// Wall and CPU (user + system) seconds since a start.
struct Clock {
    // Both members are read when the object is made, so declaring a Clock starts it. There is no
    // stop: each query measures up to the moment it is called.
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = processSeconds();

    static double processSeconds()
    {
        timespec now{};
        // This clock adds up all threads of the process but leaves out child processes, which is
        // why childSeconds exists.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    double wallSeconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(); }
    double cpuSeconds() const { return processSeconds() - cpu; }
};

// Takes a copy, so sorting leaves the caller's run order alone. For an even count it returns the
// upper of the two middle values: of four values, index 2, the third smallest. The list must not
// be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// User + system seconds of the finished children.
double childSeconds()
{
    rusage usage{};
    // Counts children that have ended and been waited for, which std::system does before it
    // returns. The figure is a running total, so one command's share is the difference of two
    // readings.
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// An A4 page of forty lines of text in Helvetica, drawn by mutool at 2,048 px on its long side.
std::string makePage(const std::filesystem::path& folder)
{
    std::ofstream page(folder / "page.txt");
    page << "%%MediaBox 0 0 595 842\n%%Font Helv Helvetica\n";
    const char* words[] = {"invoice", "total", "report", "quarter", "delivery", "account", "number", "balance",
                           "payment", "customer", "order", "service"};
    for (int line = 0; line < 40; ++line) {
        // Baselines run from 800 down to 800 - 39 * 19 = 59 points, so all forty lines stay on the
        // 842 point page.
        page << "BT /Helv 11 Tf 60 " << 800 - line * 19 << " Td (";
        for (int w = 0; w < 8; ++w)
            page << words[(line * 7 + w * 5) % 12] << (w == 3 ? " " + std::to_string(1000 + line * 37) : "") << " ";
        page << ") Tj ET\n";
    }
    // Closing flushes the text to disk before mutool, a separate process, opens it.
    page.close();
    const std::string pdf = (folder / "page.pdf").string(), png = (folder / "page.png").string();
    // 842 pt at 175 dpi is 2,046 px.
    const std::string make = "mutool create -o '" + pdf + "' '" + (folder / "page.txt").string() + "' && mutool draw -q -r 175 -o '" +
                             png + "' '" + pdf + "'";
    // The shell's && passes on a failure of either step; the caller sees it as an empty path.
    if (std::system(make.c_str()) != 0)
        return {};
    return png;
}

// The lines of one reading, one a line: the quad's corners, the score and the text.
void dumpLines(const char* path, const pm_ocr_det* quads, const pm_ocr_rec* texts, int32_t count)
{
    FILE* out = std::fopen(path, "w");
    if (!out)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const pm_ocr_det& q = quads[i];
        std::fprintf(out, "%d,%d %d,%d %d,%d %d,%d\t%.6f\t%s\n", q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4,
                     double(texts[i].score), texts[i].text);
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PACKAGE [runs] [lines-file]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number; raising it to 1 keeps the lists given to median
    // from being empty.
    const int runs = std::max(argc > 2 ? std::atoi(argv[2]) : 5, 1);
    const char* lines_file = argc > 3 ? argv[3] : nullptr;
    // The process id in the name keeps benches that run at the same time out of each other's
    // files.
    const auto folder = std::filesystem::temp_directory_path() / ("pagemind-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = makePage(folder);
    if (png.empty())
        return 1;

    // Started after the page is made, so the load time covers creating the handle and not the
    // mutool runs.
    Clock start;
    void* handle = nullptr;
    const pm_ocr_language english = 3;
    if (sdk_ocr_ocr_create(argv[1], &handle, &english, 1) != 0)
        return 1;
    std::printf("models loaded in %.2f s\n", start.wallSeconds());
    pm_image image{};
    sdk_image_create(png.c_str(), &image);
    std::printf("page %d x %d\n", image.width, image.height);
    std::vector<double> walls, cpus;
    for (int run = 0; run < runs; ++run) {
        pm_ocr_det* quads = nullptr;
        pm_ocr_rec* texts = nullptr;
        int32_t count = 0;
        const Clock page;
        sdk_ocr_ocr_infer(&handle, &image, &quads, &texts, &count);
        // The clocks are read right after the call, so printing, dumping and releasing the results
        // stay out of the figures.
        walls.push_back(page.wallSeconds());
        cpus.push_back(page.cpuSeconds());
        std::printf("run %d: %d lines in %.2f s (cpu %.2f s)\n", run + 1, count, walls.back(), cpus.back());
        if (lines_file && run == 0)
            dumpLines(lines_file, quads, texts, count);
        sdk_ocr_det_release_result(quads);
        sdk_ocr_rec_release_result(texts);
    }
    std::printf("median %.2f s per page (cpu %.2f s)\n", median(walls), median(cpus));

    // Detection alone, to tell the two networks' shares apart.
    walls.clear();
    // Emptied so that the second pair of medians holds no times from the full readings.
    cpus.clear();
    for (int run = 0; run < runs; ++run) {
        pm_ocr_det* quads = nullptr;
        int32_t count = 0;
        const Clock page;
        sdk_ocr_det_infer(&handle, &image, &quads, &count);
        walls.push_back(page.wallSeconds());
        cpus.push_back(page.cpuSeconds());
        sdk_ocr_det_release_result(quads);
    }
    std::printf("detection alone: median %.2f s per page (cpu %.2f s)\n", median(walls), median(cpus));

    // Setting the variable to any value, even an empty one, skips the comparison.
    if (!std::getenv("PAGEMIND_BENCH_NO_TESSERACT")) {
        // The mutool commands are already in this total, so it is read before tesseract starts and
        // subtracted afterwards.
        const double children = childSeconds();
        const Clock peer;
        const std::string command = "tesseract '" + png + "' '" + (folder / "tesseract").string() + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            std::printf("tesseract: %.2f s (cpu %.2f s)\n", peer.wallSeconds(), childSeconds() - children);
    }
    sdk_image_release(&image);
    sdk_handle_release(&handle);
    sdk_release();
    std::filesystem::remove_all(folder);
    return 0;
}
