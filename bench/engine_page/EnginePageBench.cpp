// Times the engine's page work against mutool on generated files and prints every figure.
//   engine_page_bench [pages=1000] [work folder] [text|graphics: only that file] [render: only the renders]
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since)
{
    // The steady clock never steps back, so a change of the system time during a run cannot spoil
    // a figure.
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time (user and system) of this process or of its finished children: on a shared
// machine it changes far less with the load than the time on the clock.
double cpuSeconds(int who)
{
    rusage usage {};
    // With RUSAGE_CHILDREN only children that have ended and been waited for are counted.
    // std::system waits for its shell, so a mutool run is in the figure as soon as run() returns.
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int run(const std::string& command)
{
    // std::system gives a wait status, not an exit code: a command that exits with 1 comes back as
    // 256, which WEXITSTATUS turns into 1. A shell that was killed or never started gives -1, so
    // callers need only compare with 0.
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

long rssKiB()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    // The second number of statm is the resident set in memory pages. With 4096-byte pages the
    // factor is 4, so 1000 resident pages give 4000 KiB. If the file cannot be read, the result is
    // 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const char* kWords[] = {"engine", "page", "render", "text", "search", "object", "matrix", "glyph",
                        "stream", "content", "annotation", "selection", "document", "layout", "font"};

// Pages of text: 60 lines of 12 words each in Helvetica; "needle" once on every page.
fs::path makeTextHeavy(const fs::path& dir, int pages)
{
    fs::create_directories(dir / "text");
    std::string args;
    // The fixed seed gives the same words on every run, so figures from different runs are taken
    // on the same content.
    unsigned seed = 7;
    for (int p = 0; p < pages; ++p) {
        std::string content = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\nBT /F1 10 Tf 12 TL 40 750 Td\n";
        for (int line = 0; line < 60; ++line) {
            content += "(";
            for (int w = 0; w < 12; ++w) {
                seed = seed * 1103515245 + 12345;
                // The seed moves on for the needle too, so the words after it do not depend on it.
                // The shift drops the low bits, which repeat quickly in a generator of this kind.
                // The 15 is the length of kWords and must change with it; "needle" must stay out
                // of that list, or the match count no longer equals the page count.
                content += (line == 30 && w == 5) ? "needle" : kWords[(seed >> 16) % 15];
                content += ' ';
            }
            content += ") Tj T*\n";
        }
        content += "ET\n";
        fs::path file = dir / "text" / ("p" + std::to_string(p) + ".txt");
        // The temporary stream is closed at the end of this statement, so the page is fully on
        // disk before mutool reads it.
        std::ofstream(file) << content;
        args += " " + file.string();
    }
    fs::path out = dir / "text-heavy.pdf";
    if (run("mutool create -O compress -o " + out.string() + args) != 0)
        std::fprintf(stderr, "mutool create failed\n");
    return out;
}

// Pages of vector graphics: 300 stroked and filled curves of up to 120 points across, and an image.
fs::path makeGraphicsHeavy(const fs::path& dir, int pages)
{
    fs::create_directories(dir / "gfx");
    // A small image for every page, written as PPM for mutool create.
    fs::path image = dir / "gfx" / "tile.ppm";
    {
        // The inner block closes the stream before mutool create opens the image. The largest
        // sample is 63 * 4 = 252, so each fits in a byte.
        std::ofstream ppm(image, std::ios::binary);
        ppm << "P6\n64 64\n255\n";
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ppm.put((char)(x * 4)).put((char)(y * 4)).put((char)((x ^ y) * 4));
    }
    std::string args;
    unsigned seed = 11;
    // Gives a number from 0 to n - 1 and moves the shared seed on, so each call affects all later
    // ones; n must be above zero.
    auto rnd = [&](int n) {
        seed = seed * 1103515245 + 12345;
        return (int)((seed >> 16) % (unsigned)n);
    };
    for (int p = 0; p < pages; ++p) {
        std::string c = "%%MediaBox 0 0 612 792\n%%Image Im1 " + image.string() + "\n";
        // The matrix scales the unit square of the image to 200 x 200 points and centres it: 206 +
        // 100 = 306 and 296 + 100 = 396, half of 612 and of 792.
        c += "q 200 0 0 200 206 296 cm /Im1 Do Q\n";
        for (int i = 0; i < 300; ++i) {
            int x = rnd(500), y = rnd(680);
            char buf[256];
            // Sets the fill and stroke colours and a line width of 1 to 4, then draws one Bezier
            // curve and a line and closes the path. The last operator cycles with i: 0 fills and
            // strokes, 1 fills, 2 strokes, so each kind gets 100 of the 300 paths. Points lie up
            // to 119 from x and y, so a path may reach 618 across, just past the page edge.
            std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f rg %.2f %.2f %.2f RG %d w %d %d m %d %d %d %d %d %d c %d %d l h %s\n",
                          rnd(100) / 100.0, rnd(100) / 100.0, rnd(100) / 100.0, rnd(100) / 100.0, rnd(100) / 100.0,
                          rnd(100) / 100.0, 1 + rnd(4), x + rnd(120), y + rnd(120), x + rnd(120), y + rnd(120),
                          x + rnd(120), y + rnd(120), x + rnd(120), y + rnd(120), x + rnd(120), y + rnd(120),
                          (i % 3) == 0 ? "B" : (i % 3) == 1 ? "f" : "S");
            c += buf;
        }
        fs::path file = dir / "gfx" / ("p" + std::to_string(p) + ".txt");
        std::ofstream(file) << c;
        args += " " + file.string();
    }
    fs::path out = dir / "graphics-heavy.pdf";
    if (run("mutool create -O compress -o " + out.string() + args) != 0)
        std::fprintf(stderr, "mutool create failed\n");
    return out;
}

struct RenderPass {
    double total = 0;
    double parse = 0;  // building the page objects, part of the total
};

// `reuse` keeps one bitmap for pages of the same size, as a view's tile renderer does.
// `objects` builds the page objects before drawing, as a page whose text was read first.
// `format` is the bitmap's: the views draw into 32-bit bitmaps with alpha, mutool into 24-bit RGB.
RenderPass renderAll(const fs::path& pdf, int dpi, bool reuse, bool objects = false,
                     VTQPDFBitmap_Format format = VTQPDFBitmap_Argb)
{
    RenderPass pass;
    // Holds the bitmap that is carried from page to page. It stays null unless `reuse` is set;
    // then it owns the bitmap until the size changes or the loop ends.
    FPDF_BITMAP kept = nullptr;
    VTQPDFDocument doc;
    doc.LoadDocument(pdf.c_str(), nullptr);
    // The clock starts after the document is loaded, so the total leaves loading out, while the
    // time taken for mutool covers its whole process.
    auto start = Clock::now();
    int n = doc.GetPageCount();
    for (int i = 0; i < n; ++i) {
        VTQPDFPage page(&doc, i);
        auto parseStart = Clock::now();
        page.ParseContent();
        if (objects)
            page.CountObjects();
        pass.parse += seconds(parseStart);
        _VTQ_SIZE size = page.GetSize();
        // Page sizes are in points, 72 to the inch: 612 x 792 at 150 dpi becomes 1275 x 1650
        // pixels.
        int w = (int)std::lround(size.width * dpi / 72.0), h = (int)std::lround(size.height * dpi / 72.0);
        FPDF_BITMAP bitmap = kept && kept->width == w && kept->height == h ? kept : nullptr;
        if (!bitmap) {
            VTQPDFBitmap_Destroy(kept);
            kept = nullptr;
            bitmap = VTQPDFBitmap_Create(w, h, format);
        }
        // A kept bitmap still shows the previous page, so it is painted opaque white before each
        // drawing. The fill counts towards the total.
        VTQPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
        page.RenderBitmap(bitmap, 0, 0, w, h, 0, FPDF_ANNOT, 1, -1);
        if (reuse)
            kept = bitmap;
        else
            VTQPDFBitmap_Destroy(bitmap);
    }
    VTQPDFBitmap_Destroy(kept);
    pass.total = seconds(start);
    return pass;
}

struct TextPass {
    double seconds = 0;
    size_t units = 0;
    long rssAtTenth = 0;
    long rssAtEnd = 0;
};

TextPass extractAll(const fs::path& pdf)
{
    TextPass pass;
    VTQPDFDocument doc;
    doc.LoadDocument(pdf.c_str(), nullptr);
    auto start = Clock::now();
    int n = doc.GetPageCount();
    std::vector<unsigned short> buffer;
    for (int i = 0; i < n; ++i) {
        VTQPDFPage page(&doc, i);
        page.ParseContent();
        VTQPDFTextPage text(&page);
        int count = text.GetCountChars();
        // One unit more than the count leaves room for a terminator, and a negative count is
        // treated as zero. The vector keeps its capacity, so it allocates again only for a page
        // longer than all before it.
        buffer.resize((size_t)std::max(count, 0) + 1);
        pass.units += (size_t)text.GetText({0, count}, buffer.data());
        // With 1000 pages this samples after page index 100, with fewer than 10 after the first
        // page. A figure at the end far above this one means that memory grows with the number of
        // pages.
        if (i == n / 10)
            pass.rssAtTenth = rssKiB();
    }
    pass.seconds = seconds(start);
    pass.rssAtEnd = rssKiB();
    return pass;
}

// Every page searched for one word, the pages shared among worker threads, each with its own
// document and MuPDF context as the kit's search queues do.
double findEverywhere(const fs::path& pdf, int threads, std::atomic<int>& found)
{
    int pages = 0;
    {
        // This document serves only to count the pages and is closed before the clock starts; the
        // workers' own loads are timed.
        VTQPDFDocument doc;
        doc.LoadDocument(pdf.c_str(), nullptr);
        pages = doc.GetPageCount();
    }
    auto start = Clock::now();
    std::vector<std::thread> workers;
    std::atomic<int> next {0};
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Declared before the document so that it is destroyed after it.
            vtq::ScopedContext scoped;
            VTQPDFDocument doc;
            if (doc.LoadDocument(pdf.c_str(), nullptr) != 0)
                return;
            const unsigned short needle[] = {'n', 'e', 'e', 'd', 'l', 'e', 0};
            // The atomic counter hands each index to exactly one worker, so slow pages do not hold
            // up the others. A worker whose load failed takes no index, and the rest do its share.
            for (int i = next++; i < pages; i = next++) {
                VTQPDFPage page(&doc, i);
                page.ParseContent();
                VTQPDFTextPage text(&page);
                VTQPDFTextPageFind find;
                find.FindStart(&text, needle, VTQPDFSearchMatchWholeWord, -1);
                _VTQ_RANGE r;
                while (find.FindNext(&r))
                    ++found;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    return seconds(start);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
    fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("orlo-page-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // This also narrows the permissions of a folder given on the command line.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    VTQLibrary::VTQInitialize();

    std::printf("generating %d-page files in %s\n", pages, dir.c_str());
    const std::string only = argc > 3 ? argv[3] : "";
    const bool renderOnly = argc > 4 && std::string(argv[4]) == "render";
    std::vector<fs::path> files;
    // Any third argument other than "text" or "graphics" selects both files, which is how "render"
    // can be given as the fourth without choosing one.
    if (only != "graphics")
        files.push_back(makeTextHeavy(dir, pages));
    if (only != "text")
        files.push_back(makeGraphicsHeavy(dir, pages));

    for (const fs::path& pdf : files) {
        std::printf("\n== %s (%.1f MB)\n", pdf.filename().c_str(), fs::file_size(pdf) / 1e6);
        auto t0 = Clock::now();
        // The children's figure adds up over the whole process and already holds the mutool create
        // runs, so the value before the draw has to be subtracted.
        double childCpu = cpuSeconds(RUSAGE_CHILDREN);
        run("mutool draw -q -r 150 " + pdf.string() + " >/dev/null 2>&1");
        double peer = seconds(t0);
        double peerCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpu;
        std::printf("mutool draw at 150 dpi: %.2f s, processor %.2f s\n", peer, peerCpu);
        // Reads `peer` by reference, so it must be called before that variable is reused for the
        // text timing below. A ratio above 1 means the engine took longer: 6 s against 4 s prints
        // 1.50.
        auto renderPass = [&](const char* label, bool reuse, bool objects,
                              VTQPDFBitmap_Format format = VTQPDFBitmap_Argb) {
            double cpu = cpuSeconds(RUSAGE_SELF);
            RenderPass ours = renderAll(pdf, 150, reuse, objects, format);
            cpu = cpuSeconds(RUSAGE_SELF) - cpu;
            std::printf("render at 150 dpi %s: engine %.2f s (of which page objects %.2f s), ratio %.2f; "
                        "processor %.2f s, ratio %.2f\n",
                        label, ours.total, ours.parse, ours.total / peer, cpu, cpu / peerCpu);
        };
        renderPass("(new bitmaps)   ", false, false);
        renderPass("(one bitmap)    ", true, false);
        renderPass("(objects first) ", true, true);
        renderPass("(24-bit, as mutool)", true, false, VTQPDFBitmap_Rgb);
        if (renderOnly)
            continue;

        TextPass pass = extractAll(pdf);
        t0 = Clock::now();
        run("mutool draw -q -F txt -o /dev/null " + pdf.string() + " >/dev/null 2>&1");
        peer = seconds(t0);
        std::printf("extract text:       engine %.2f s (%zu units), mutool draw -F txt %.2f s, ratio %.2f\n",
                    pass.seconds, pass.units, peer, pass.seconds / peer);
        std::printf("resident memory during extraction: %ld KiB after a tenth of the pages, %ld KiB at the end\n",
                    pass.rssAtTenth, pass.rssAtEnd);

        // hardware_concurrency may return 0 when the number is unknown; at least one worker is
        // needed to do the search.
        int cores = (int)std::max(1u, std::thread::hardware_concurrency());
        for (int threads : {1, cores}) {
            std::atomic<int> found {0};
            double s = findEverywhere(pdf, threads, found);
            std::printf("find a word on every page: %.2f s with %d thread%s (%d matches)\n", s, threads,
                        threads == 1 ? "" : "s", found.load());
        }
    }
    VTQLibrary::VTQTerminate();
    // Only the folder this program named itself is deleted; one given as an argument keeps the
    // generated files.
    if (argc <= 2)
        fs::remove_all(dir);
    return 0;
}
