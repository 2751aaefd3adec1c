// Every page of one file inserted into another one at a time, as the insert sheet and the
// organiser's file insertion place them, and the result written; against
// `qpdf --object-streams=generate A --pages A B -- OUT`, which keeps A's document and packs as
// the kit does. Target: at most 1.1 times qpdf's size (pages that share fonts bring them once).
//   kit_page_insert_bench [a.pdf b.pdf [folder to keep the outputs in]]
// Without files, two R manuals.

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include "support/FixtureFolder.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    const std::string target = argc > 2 ? argv[1] : "/usr/share/R/doc/manual/R-intro.pdf";
    const std::string inserted = argc > 2 ? argv[2] : "/usr/share/R/doc/manual/R-data.pdf";
    const std::filesystem::path out = argc > 3 ? std::filesystem::path(argv[3]) : folder.path();
    const std::string ours = (out / "inserted.pdf").string(), theirs = (out / "qpdf.pdf").string();

    QElapsedTimer clock;
    clock.start();
    auto document = TPDFDocument::createWithURL(QString::fromStdString(target));
    auto source = TPDFDocument::createWithURL(QString::fromStdString(inserted));
    if (!document || !source || document->pageCount() == 0 || source->pageCount() == 0) {
        std::fprintf(stderr, "%s or %s could not be opened\n", target.c_str(), inserted.c_str());
        return 1;
    }
    for (uint64_t i = 0; i < source->pageCount(); ++i)
        if (!document->insertPageObject(source->pageAtIndex(i), document->pageCount())) {
            std::fprintf(stderr, "page %llu was not inserted\n", (unsigned long long)i + 1);
            return 1;
        }
    if (!document->writeToFile(QString::fromStdString(ours))) {
        std::fprintf(stderr, "the result was not written\n");
        return 1;
    }
    const qint64 ourMs = clock.elapsed();

    clock.restart();
    if (orlo::test::runTool({"qpdf", "--object-streams=generate", target, "--pages", target, inserted, "--", theirs})
            .exitCode != 0) {
        std::fprintf(stderr, "qpdf failed\n");
        return 1;
    }
    const qint64 qpdfMs = clock.elapsed();
    const double ourBytes = double(std::filesystem::file_size(ours)),
                 qpdfBytes = double(std::filesystem::file_size(theirs));
    std::printf("%llu pages inserted one at a time: ours %.2f MB %lld ms | qpdf %.2f MB %lld ms | size %.2f (target 1.10)\n",
                (unsigned long long)source->pageCount(), ourBytes / 1e6, (long long)ourMs, qpdfBytes / 1e6,
                (long long)qpdfMs, ourBytes / qpdfBytes);
    return ourBytes <= 1.1 * qpdfBytes ? 0 : 1;
}
