// Times BeginEdit loading the blocks of a page of 2,000 objects (paths, images, a form), and one
// cycle of moving the image on top and drawing the page with the cache of everything below it
// (target: 16 ms), beside the same draw without the cache. Prints every figure.
//   engine_objedit_bench [work folder] [cycles=50]
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// 1,960 paths (filled squares and stroked lines), 39 placements of one picture and, on top, a
// picture of its own.
fs::path writePage(const fs::path& folder)
{
    std::ofstream(folder / "picture.txt") << "%%MediaBox 0 0 64 48\n1 0 0 rg 0 0 32 48 re f 0 0 1 rg 32 0 32 48 re f\n";
    run("mutool create -o '" + (folder / "picture.pdf").string() + "' '" + (folder / "picture.txt").string() + "'");
    run("pdftoppm -png -r 144 -singlefile '" + (folder / "picture.pdf").string() + "' '" + (folder / "picture").string() + "'");
    std::ostringstream s;
    s << "%%MediaBox 0 0 612 792\n%%Image Im1 " << (folder / "picture.png").string() << "\n";
    for (int i = 0; i < 1960; ++i) {
        const int x = (i % 49) * 12, y = (i / 49) * 19;
        if (i % 2)
            s << (i % 9) / 10.0 << " g " << x << ' ' << y << " 10 14 re f\n";
        else
            s << "q " << (i % 5) / 5.0 << " G 0.5 w " << x << ' ' << y << " m " << x + 10 << ' ' << y + 14 << " l S Q\n";
    }
    for (int i = 0; i < 39; ++i)
        s << "q 24 0 0 18 " << (i % 13) * 45 + 10 << ' ' << 600 + (i / 13) * 40 << " cm /Im1 Do Q\n";
    s << "q 128 0 0 96 240 360 cm /Im1 Do Q\n";
    const fs::path description = folder / "objects.txt", pdf = folder / "objects.pdf";
    std::ofstream(description) << s.str();
    run("mutool create -o '" + pdf.string() + "' '" + description.string() + "'");
    return pdf;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orlo-objedit-bench";
    const int cycles = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();
    const fs::path pdf = writePage(folder);

    VTQPDFDocument doc;
    if (doc.LoadDocument(pdf.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "cannot open %s\n", pdf.c_str());
        return 1;
    }
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    VTQPDFEditPage edit(&page);
    auto begin = Clock::now();
    edit.BeginEdit(-1);
    const double loadMs = ms(Clock::now() - begin);

    VTQPDFEditImageArea* image = nullptr;
    for (int i = 0; i < edit.EditAreaCount(); ++i)
        if (VTQPDFEditImageArea* candidate = edit.GetEditArea(i)->AsImageArea())
            if (!image || candidate->GetLevel() > image->GetLevel())
                image = candidate;
    if (!image) {
        std::fprintf(stderr, "no image area\n");
        return 1;
    }

    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(612, 792, VTQPDFBitmap_Argb);
    std::vector<double> cached, uncached, moves;
    edit.RenderEditPage(bitmap, 0, 0, 612, 792, 0, 0, 0, {image});  // fills the cache once
    for (int i = 0; i < cycles; ++i) {
        VTQPDFBitmap_FillRect(bitmap, 0, 0, 612, 792, 0xFFFFFFFF);
        auto start = Clock::now();
        image->Transform(i % 2 ? -3.f : 3.f, 1.f, 1);
        auto moved = Clock::now();
        edit.RenderEditPage(bitmap, 0, 0, 612, 792, 0, 0, 0, {image});
        auto drawn = Clock::now();
        moves.push_back(ms(moved - start));
        cached.push_back(ms(drawn - start));
        VTQPDFBitmap_FillRect(bitmap, 0, 0, 612, 792, 0xFFFFFFFF);
        start = Clock::now();
        page.RenderBitmap(bitmap, 0, 0, 612, 792, 0, 0, 0, -1);
        uncached.push_back(ms(Clock::now() - start));
    }
    VTQPDFBitmap_Destroy(bitmap);
    std::printf("page objects: %d, edit areas: %d\n", page.CountObjects(), edit.EditAreaCount());
    std::printf("BeginEdit loading every block: %.2f ms\n", loadMs);
    std::printf("move of the top image alone (median): %.3f ms\n", median(moves));
    std::printf("move and draw with the edit cache (median of %d): %.2f ms (target 16 ms)\n", cycles, median(cached));
    std::printf("full page draw without the cache (median): %.2f ms\n", median(uncached));
    return 0;
}
