// Times the font service's InitFont over the installed fonts and a 200-page save with font
// subsetting against the plain save of the same edited document, and prints the figures.
//   fonts_bench [pages=200] [rounds=15]
// The ratio is taken round by round (the two saves of a round run one after the other) and its
// median is printed with its spread; the saves' CPU time is printed beside their wall time, since
// the plain save spends most of its wall time waiting for the disk.
// With FONTS_BENCH_KEEP set, the input and the saved files stay in their folder for checking
// (qpdf --check, pdftotext, pdftoppm).
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/page/VTQPDFPage.h"
#include "support/FixtureFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing {
    double wall = -1;
    double cpu = -1;
    double withEdit = -1;  // the edits and the save together, wall
};

// A file of `pages` pages, each with a few lines of text in DejaVu Sans, not embedded.
std::string makeDocument(int pages)
{
    std::vector<std::string> objects;
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(5 + 2 * i) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        std::string content;
        for (int line = 0; line < 20; ++line)
            content += "BT /F1 11 Tf 50 " + std::to_string(740 - 30 * line) + " Td (Page " + std::to_string(i + 1) +
                       ", line " + std::to_string(line + 1) + ": The quick brown fox jumps over the lazy dog.) Tj ET\n";
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    return orlo::test::pdfFromObjects(objects);
}

// Loads the file, edits every page (its content written again) and saves it; returns the save's
// times, and those of the edits and the save together.
Timing editAndSave(const std::string& in, const std::string& out, bool subset, size_t* bytes)
{
    Timing timing;
    VTQPDFDocument doc;
    if (doc.LoadDocument(in.c_str(), nullptr) != 0)
        return timing;
    const auto edit = Clock::now();
    for (int i = 0; i < doc.GetPageCount(); ++i) {
        VTQPDFPage page(&doc, i);
        page.ParseContent();
        VTQPDFPageContentGenerator generator(&page);
        generator.DirtyAllObject();
        generator.GenerateContent();
    }
    const auto start = Clock::now();
    const double cpu = cpuMs();
    if (!doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, subset ? 1 : 0))
        return timing;
    timing.cpu = cpuMs() - cpu;
    timing.wall = msSince(start);
    timing.withEdit = msSince(edit);
    *bytes = std::filesystem::file_size(out);
    return timing;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of a series with its lowest and highest value.
struct Spread {
    double median, low, high;
};
Spread spreadOf(const std::vector<double>& values)
{
    return {median(values), *std::min_element(values.begin(), values.end()),
            *std::max_element(values.begin(), values.end())};
}

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 15);
    VTQLibrary::VTQInitialize();
    VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
    const auto start = Clock::now();
    fonts->InitFont();
    const double initMs = msSince(start);
    size_t faces = 0, families = 0;
    for (const auto& family : fonts->GetFontName()) {
        ++families;
        faces += family.postScriptNames.size();
    }
    std::printf("InitFont: %.1f ms, %zu families, %zu faces (12 of them the standard families), %zu installed names\n",
                initMs, families, faces, fonts->GetAllSystemFontNames().size());

    char folder[] = "/tmp/fonts-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string in = std::string(folder) + "/in.pdf";
    {
        std::ofstream(in, std::ios::binary) << makeDocument(pages);
    }
    std::vector<double> plain, subset, plainCpu, subsetCpu, plainEdited, subsetEdited, ratios, cpuRatios;
    size_t plainBytes = 0, subsetBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        const Timing p = editAndSave(in, std::string(folder) + "/plain.pdf", false, &plainBytes);
        const Timing s = editAndSave(in, std::string(folder) + "/subset.pdf", true, &subsetBytes);
        if (p.wall <= 0 || s.wall <= 0) {
            std::fprintf(stderr, "a save failed\n");
            return 1;
        }
        plain.push_back(p.wall);
        subset.push_back(s.wall);
        plainCpu.push_back(p.cpu);
        subsetCpu.push_back(s.cpu);
        plainEdited.push_back(p.withEdit);
        subsetEdited.push_back(s.withEdit);
        ratios.push_back(s.wall / p.wall);
        if (p.cpu > 0)
            cpuRatios.push_back(s.cpu / p.cpu);
    }
    const double pe = median(plainEdited), se = median(subsetEdited);
    const Spread ratio = spreadOf(ratios);
    std::printf("%d pages, every page edited, %d rounds: plain save %.1f ms (%zu bytes), subset save %.1f ms (%zu bytes)\n",
                pages, rounds, median(plain), plainBytes, median(subset), subsetBytes);
    std::printf("ratio median %.2f (rounds %.2f-%.2f, target <= 3)\n", ratio.median, ratio.low, ratio.high);
    std::printf("CPU time: plain save %.1f ms, subset save %.1f ms", median(plainCpu), median(subsetCpu));
    if (!cpuRatios.empty()) {
        const Spread cpuRatio = spreadOf(cpuRatios);
        std::printf(", ratio median %.2f (rounds %.2f-%.2f)", cpuRatio.median, cpuRatio.low, cpuRatio.high);
    }
    std::printf("\nthe edits and the save together: plain %.1f ms, subset %.1f ms, ratio %.2f\n", pe, se,
                pe > 0 ? se / pe : 0.0);
    if (!std::getenv("FONTS_BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    else
        std::printf("kept %s\n", folder);
    VTQLibrary::VTQTerminate();
    return 0;
}
