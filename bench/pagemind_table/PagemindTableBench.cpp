/*
 * Times table recognition on a ruled table drawn by mutool and checks that repeated use does not
 * make memory grow. The table is cut out of the rendered page; a text detector finds its text
 * boxes, and the ruled and unruled recognisers both work from those boxes. The library's whole
 * call is then timed on the same cut-out, and a small corner of it goes through many cycles of
 * create, infer and release. The exit code is 0 when the time and memory targets are met, 3 when
 * one is missed, 2 for missing arguments and 1 when the set-up fails.
 */
#include <malloc.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/PagemindHandles.h"
#include "Vision/OCR/Pagemind_OCR.h"
#include "Vision/Table/PagemindTableRec_RimlessTable.h"
#include "Vision/Table/PagemindTableRec_STDTable.h"

namespace {

constexpr double kDpi = 175;  // 842 pt at 175 dpi is 2,046 px
// In points, with kTop measured down from the top of the page. The table ends at 40 + 6 * 86 = 556
// across and 100 + 10 * 30 = 400 down, inside the 595 x 842 page.
constexpr double kLeft = 40, kTop = 100, kColumn = 86, kRow = 30;
constexpr int kRows = 10, kColumns = 6;

// Converts points to the nearest pixel at kDpi: 40 points are 97.2, so 97.
int Pixel(double points)
{
    return static_cast<int>(std::lround(points * kDpi / 72));
}

// The page with the table, drawn by mutool; empty when that fails.
std::string MakePage(const std::filesystem::path& folder)
{
    std::ofstream page(folder / "page.txt");
    page << "%%MediaBox 0 0 595 842\n%%Font Helv Helvetica\n0 0 0 RG 0.5 w\n";
    const char* words[] = {"invoice", "total", "report", "quarter", "delivery", "account", "number", "balance"};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const double x = kLeft + c * kColumn, top = kTop + r * kRow;
            // PDF counts y upwards from the bottom of the page, so the distance from the top is
            // turned round: the first row's lower edge is at 842 - 100 - 30 = 712, and its text
            // baseline at 723.
            page << x << " " << 842 - top - kRow << " " << kColumn << " " << kRow << " re S\n";
            page << "BT /Helv 10 Tf " << x + 6 << " " << 842 - top - 19 << " Td (" << words[(r * 3 + c) % 8] << " "
                 << 100 + r * 7 + c << ") Tj ET\n";
        }
    }
    page.close();
    const std::string pdf = (folder / "page.pdf").string(), png = (folder / "page.png").string();
    // The cast makes the option read 175; std::to_string on the double would write 175.000000.
    const std::string make = "mutool create -o '" + pdf + "' '" + (folder / "page.txt").string() + "' && mutool draw -q -r " +
                             std::to_string(static_cast<int>(kDpi)) + " -o '" + png + "' '" + pdf + "'";
    if (std::system(make.c_str()) != 0)
        return {};
    return png;
}

// The resident set of this process in kB, 0 when it cannot be read; free pages the allocator
// keeps are handed back first, so that what is left is memory still in use.
long ResidentKb()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 tests only the start of the line. atol then skips the blanks after
        // the six characters of the label and stops before the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Sorts its own copy and returns the upper middle value for an even count. The list must not be
// empty, which the minimum of one run ensures.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Wall time of one call of the work, including any image copy made inside it.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Pagemind;
    using namespace Pagemind::Vision::TableRec;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PACKAGE [runs] [cycles]\n", argv[0]);
        return 2;
    }
    // At least one run is needed for the medians, while 0 cycles is allowed and skips the memory
    // test.
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    const int cycles = std::max(0, argc > 3 ? std::atoi(argv[3]) : 1000);
    const auto folder = std::filesystem::temp_directory_path() / ("pagemind-table-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = MakePage(folder);
    const cv::Mat page = png.empty() ? cv::Mat() : cv::imread(png, cv::IMREAD_COLOR);
    // The pixels are in memory by now, so the folder can go before the checks that may end the
    // program. A failed drawing and an unreadable PNG both arrive below as an empty page.
    std::filesystem::remove_all(folder);
    if (page.empty())
        return 1;
    // The second corner is exclusive, so one pixel is added to take in the pixel of the far rule.
    // Here x runs from 97 to 1352 and y from 243 to 973, a cut-out of 1255 x 730.
    const cv::Rect cut(cv::Point(Pixel(kLeft), Pixel(kTop)),
                       cv::Point(Pixel(kLeft + kColumns * kColumn) + 1, Pixel(kTop + kRows * kRow) + 1));
    // The clone packs the rows together. A plain cut-out would keep the page's row step, and the
    // pm_image filled further down is given only a width and a height.
    const cv::Mat table = page(cut).clone();
    std::printf("page %d x %d, table %d x %d\n", page.cols, page.rows, table.cols, table.rows);

    void* handle = nullptr;
    if (makeHandle<Vision::OCR::Pagemind_OCR>(argv[1], &handle, "ocr", {"ocr-det-chinese-ort-5"}) != 0) {
        std::fprintf(stderr, "no text detector in %s\n", argv[1]);
        return 1;
    }
    // The cast must name the same type that makeHandle was given, because a void pointer carries
    // no type to check.
    auto* detector = static_cast<Vision::OCR::Pagemind_OCR*>(handle);

    std::vector<double> detecting, ruled, unruled;
    std::vector<std::array<int, 8>> boxes;
    bool ruledFound = false, unruledFound = false;
    TableRecResult ruledResult, unruledResult;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::vector<int32_t>> quads;
        detecting.push_back(Seconds([&] {
            // Every timed step gets a fresh copy, so changes one makes to the pixels cannot reach
            // the next step or run.
            cv::Mat image = table.clone();
            detector->tableDetPredictOrt(image, quads);
        }));
        // Without this the boxes of earlier runs would pile up and give the recognisers more work
        // each time.
        boxes.clear();
        for (const auto& q : quads) {
            // Keeps quads with all eight coordinates, two for each of four corners; the indexing
            // below relies on that.
            if (q.size() == 8)
                boxes.push_back({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]});
        }
        ruled.push_back(Seconds([&] {
            cv::Mat image = table.clone();
            ruledResult = {};
            // The recogniser is built inside the timed work, so its construction counts towards
            // the time.
            ruledFound = PagemindTableRec_STDTable().infer(image, boxes, &ruledResult);
        }));
        unruled.push_back(Seconds([&] {
            cv::Mat image = table.clone();
            unruledResult = {};
            unruledFound = PagemindTableRec_RimlessTable().infer(image, boxes, &unruledResult);
        }));
    }
    sdk_handle_release(&handle);

    // The whole call as the conversion library makes it on a cut-out table: detection off,
    // the text detector included.
    void* tableHandle = nullptr;
    if (sdk_table_rec_create(argv[1], &tableHandle, 1, 0, 1) != 0) {
        std::fprintf(stderr, "no table recogniser in %s\n", argv[1]);
        return 1;
    }
    std::vector<double> whole;
    int32_t found = 0;
    for (int run = 0; run < runs; ++run) {
        // Points at the table's own pixels without copying them, so the table must outlive the
        // call.
        const pm_image input{table.data, table.channels(), table.cols, table.rows};
        pm_table* tables = nullptr;
        found = 0;
        whole.push_back(Seconds([&] { sdk_table_rec_infer(&tableHandle, &input, &tables, &found, 0, 0, 1); }));
        sdk_table_rec_release_result(tables, found);
    }
    sdk_handle_release(&tableHandle);

    // Processors made, used and released again and again, as page after page of a conversion
    // does: the resident set after the warm-up cycles and after the last.
    const cv::Mat small = table(cv::Rect(0, 0, Pixel(3 * kColumn) + 1, Pixel(3 * kRow) + 1)).clone();
    long warmKb = 0;
    int cycleFailures = 0;
    const double cycling = Seconds([&] {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            // With 1000 cycles this reads the memory after 100 have finished, so first-use
            // allocations are not taken for growth. Below ten cycles the reading comes before the
            // first one.
            if (cycle == cycles / 10)
                warmKb = ResidentKb();
            void* cycleHandle = nullptr;
            if (sdk_table_rec_create(argv[1], &cycleHandle, 1, 0, 1) != 0) {
                // A failed creation counts once and skips the rest of the cycle, leaving the
                // inference and releases out.
                ++cycleFailures;
                continue;
            }
            const pm_image input{small.data, small.channels(), small.cols, small.rows};
            pm_table* tables = nullptr;
            int32_t count = 0;
            // The small table must come back as exactly one table; a call that succeeds with any
            // other count is a failure too.
            if (sdk_table_rec_infer(&cycleHandle, &input, &tables, &count, 0, 0, 1) != 0 || count != 1)
                ++cycleFailures;
            sdk_table_rec_release_result(tables, count);
            sdk_handle_release(&cycleHandle);
        }
    });
    const long lastKb = ResidentKb();

    // The variable named std does not break the std:: calls below, since a name before :: is
    // looked up only among namespaces and types.
    const double det = Median(detecting), std = Median(ruled), rimless = Median(unruled);
    std::printf("text boxes: %zu\n", boxes.size());
    std::printf("text detector: %.1f ms (median of %d)\n", det * 1000, runs);
    std::printf("ruled recogniser: %.1f ms, %s, %d x %d: %s\n", std * 1000, ruledFound ? "found" : "not found",
                ruledResult.rows, ruledResult.cols, std <= det ? "within the detector's time" : "SLOWER than the detector");
    std::printf("unruled recogniser: %.1f ms, %s, %d x %d: %s\n", rimless * 1000, unruledFound ? "found" : "not found",
                unruledResult.rows, unruledResult.cols,
                rimless <= det ? "within the detector's time" : "SLOWER than the detector");
    const double call = Median(whole);
    std::printf("sdk_table_rec_infer, ruled, detection off: %.1f ms, %d table(s): %s\n", call * 1000, found,
                call <= 1.0 ? "within 1 s" : "OVER 1 s");
    // Flat: the last cycles add less than 2 MB over the warm-up (allocator slack, no leak).
    const long growthKb = lastKb - warmKb;
    // Shrinking memory passes, as the growth is then negative, but a single failed cycle makes
    // this false whatever the memory did.
    const bool flat = cycleFailures == 0 && growthKb < 2048;
    if (cycles > 0) {
        std::printf("%d create/infer/release cycles on a 3 x 3 table: %.1f ms each, %d failed, resident %ld kB after "
                    "%d, %ld kB after all (%+ld kB): %s\n",
                    cycles, cycling * 1000 / cycles, cycleFailures, warmKb, cycles / 10, lastKb, growthKb,
                    flat ? "flat" : "GROWING");
    }
    // With 0 cycles no warm-up reading is taken and the growth would equal the whole resident set,
    // so the memory test is left out of the verdict.
    return std <= det && rimless <= det && call <= 1.0 && (cycles == 0 || flat) ? 0 : 3;
}
