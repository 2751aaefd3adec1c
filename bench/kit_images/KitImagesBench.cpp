// Times TPDFDocument::exportImageWithPages over twenty generated pages at scale 2 against
// mutool draw -r 144 of the same pages, and prints both figures and their ratio.
//   kit_images_bench [rounds=5] [work folder]
#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The generator, the set of exported pages and the range given to mutool all use this count, so
// both sides draw the same pages.
constexpr int kPages = 20;

// Processor time of this process (all its threads) or of its finished children: on a shared
// machine it changes far less with the load than the time on the clock.
double cpuSeconds(int who)
{
    // RUSAGE_CHILDREN covers children that have ended and been waited for. std::system waits for
    // its command, so the time is complete when run() returns.
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Gives the command's exit code, or -1 when it was ended by a signal or could not be started, so
// comparing with 0 covers each kind of failure.
int run(const std::string& command)
{
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

const char* kWords[] = {"merged", "picture", "page", "render", "scale", "budget", "engine", "bitmap",
                        "stacked", "centred", "export", "image", "kit", "document", "pixel"};

// Letter pages of 50 lines of Helvetica text over a few filled and stroked shapes.
fs::path makePages(const fs::path& dir)
{
    fs::create_directories(dir / "pages");
    std::string args;
    // The fixed seed gives the same pages on each run of a build, so figures from separate runs
    // can be compared.
    unsigned seed = 5;
    // A linear congruential generator that relies on unsigned wraparound. The low bits of such a
    // generator repeat quickly, so the result comes from the bits above 16 and lies in 0 to n - 1.
    const auto next = [&](int n) {
        seed = seed * 1103515245 + 12345;
        return int((seed >> 16) % unsigned(n));
    };
    for (int p = 0; p < kPages; ++p) {
        std::string content = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
        for (int i = 0; i < 40; ++i) {
            char shape[160];
            std::snprintf(shape, sizeof shape, "%.2f %.2f %.2f rg %d %d %d %d re %s\n", next(100) / 100.0,
                          next(100) / 100.0, next(100) / 100.0, next(500), next(700), 20 + next(80), 20 + next(80),
                          i % 2 ? "f" : "S");
            content += shape;
        }
        // Sets the fill back to black after the coloured shapes. With a leading of 12, each T*
        // moves down 12 points, so fifty lines run from 750 down to 162.
        content += "0 g BT /F1 10 Tf 12 TL 40 750 Td\n";
        for (int line = 0; line < 50; ++line) {
            content += "(";
            for (int w = 0; w < 11; ++w)
                content += std::string(kWords[next(15)]) + " ";
            content += ") Tj T*\n";
        }
        content += "ET\n";
        const fs::path file = dir / "pages" / ("p" + std::to_string(p) + ".txt");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before mutool reads it.
        std::ofstream(file) << content;
        args += " " + file.string();
    }
    const fs::path out = dir / "pages.pdf";
    if (run("mutool create -O compress -o " + out.string() + args) != 0)
        std::fprintf(stderr, "mutool create failed\n");
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TPDFKit::sharedInstance();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/kit-images-bench-XXXXXX";
    const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::path(mkdtemp(pattern));
    const fs::path file = makePages(dir);

    auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    if (document->pageCount() != kPages) {
        std::fprintf(stderr, "the generated file has %llu pages\n", (unsigned long long)document->pageCount());
        return 1;
    }
    std::set<uint64_t> pages;
    for (int i = 0; i < kPages; ++i)
        pages.insert(uint64_t(i));
    TPDFPageDrawRectOptions options;
    // PDF units are 72 to the inch, so scale 2 equals the 144 dots per inch asked of mutool.
    options.scale = 2;

    std::vector<double> kit, mutool;
    QSize size;
    for (int r = 0; r < rounds; ++r) {
        const double start = cpuSeconds(RUSAGE_SELF);
        // The cast comes before the shift because shifting a 32-bit int by 32 is undefined.
        const QImage image = document->exportImageWithPages(pages, uint64_t(1) << 32, options);
        kit.push_back(cpuSeconds(RUSAGE_SELF) - start);
        size = image.size();

        // The counter adds up over all finished children, so only the difference belongs to this
        // round. It includes the shell, mutool's start and its opening of the file, whereas the
        // kit's document was opened once before the loop.
        const double before = cpuSeconds(RUSAGE_CHILDREN);
        // Without an output mutool draws nothing: the pages go out as PAM into nowhere.
        if (run("mutool draw -q -r 144 -F pam -o /dev/null " + file.string() + " 1-" + std::to_string(kPages)) != 0)
            std::fprintf(stderr, "mutool draw failed\n");
        mutool.push_back(cpuSeconds(RUSAGE_CHILDREN) - before);
    }
    std::sort(kit.begin(), kit.end());
    std::sort(mutool.begin(), mutool.end());
    const double kitMedian = kit[kit.size() / 2], mutoolMedian = mutool[mutool.size() / 2];
    std::printf("%d pages at scale 2 as one %d x %d picture, %d rounds (processor seconds, median)\n", kPages,
                size.width(), size.height(), rounds);
    std::printf("  exportImageWithPages     %.3f s\n", kitMedian);
    std::printf("  mutool draw -r 144       %.3f s\n", mutoolMedian);
    std::printf("  ratio                    %.2f (target at most 1.25)\n", kitMedian / mutoolMedian);
    // Only a folder made here is removed. One named on the command line stays, with the generated
    // pages in it.
    if (argc <= 2)
        fs::remove_all(dir);
    // The ratio is printed beside its target but does not change the exit code.
    return 0;
}
