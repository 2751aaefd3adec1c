// Pages of a document extracted into one file, and the document split into three, against
// `qpdf SOURCE --pages SOURCE A-B -- OUT` for the same pages. Targets: each output at most 1.1
// times qpdf's size, in at most qpdf's time. Without arguments a generated 600-page file is used;
// given a PDF (a long manual whose pages share fonts and forms), that file:
//   app_extract_split_bench [file.pdf [first last [folder to keep the outputs in]]]

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQPageExtraction.h"

#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// One side of a comparison. Over the rounds ms keeps the shortest time, while bytes is simply
// overwritten by the latest round.
struct Measure {
    qint64 ms = 0;
    uintmax_t bytes = 0;
};

// Adds up the files at the paths, so that a split is weighed as a whole against a single total.
// The file_size overload used here throws when a file is missing.
uintmax_t sizeOf(const QStringList& paths)
{
    uintmax_t total = 0;
    for (const QString& path : paths)
        total += std::filesystem::file_size(path.toStdString());
    return total;
}

bool report(const char* what, const Measure& ours, const Measure& qpdf)
{
    // Both divisors are raised to at least 1, so a qpdf run that rounds down to 0 ms, or an output
    // of 0 bytes, doesn't divide by zero.
    const double size = double(ours.bytes) / double(std::max<uintmax_t>(qpdf.bytes, 1));
    const double time = double(ours.ms) / double(std::max<qint64>(qpdf.ms, 1));
    std::printf("%-8s ours %8.2f MB %6lld ms | qpdf %8.2f MB %6lld ms | size %.2f (target 1.10), time %.2f (target 1.00)\n",
                what, double(ours.bytes) / 1e6, (long long)ours.ms, double(qpdf.bytes) / 1e6, (long long)qpdf.ms,
                size, time);
    return size <= 1.1 && time <= 1.0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    const std::string source = argc > 1 ? argv[1] : folder.makePdf("source.pdf", 600).string();
    auto document = TPDFDocument::createWithURL(QString::fromStdString(source));
    // Three pages are the least that can be split in three: with two, count / 3 below would be 0
    // and the first qpdf range would read 1-0.
    if (!document || document->pageCount() < 3) {
        std::fprintf(stderr, "%s could not be opened\n", source.c_str());
        return 1;
    }
    const uint64_t count = document->pageCount();
    // Without a range on the command line a stretch from about 1/13 to 6/13 of the file is taken:
    // for 600 pages, 600 / 13 = 46 to 3600 / 13 = 276, which is 231 pages. A last page given
    // beyond the end is cut back to the page count.
    const uint64_t first = argc > 3 ? std::stoull(argv[2]) : std::max<uint64_t>(1, count / 13);
    const uint64_t last = argc > 3 ? std::min<uint64_t>(count, std::stoull(argv[3])) : count * 6 / 13;
    const QString out = QString::fromStdString(argc > 4 ? argv[4] : folder.path().string());

    Measure extract, extractQpdf, split, splitQpdf;
    // The times start at the largest value so that the first round's std::min always replaces
    // them.
    extract.ms = splitQpdf.ms = extractQpdf.ms = split.ms = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        std::vector<std::shared_ptr<TPDFPage>> pages;
        // Page numbers count from 1, as qpdf's ranges do, while pageAtIndex counts from 0.
        // Gathering the pages is part of the measured time.
        for (uint64_t n = first; n <= last; ++n)
            pages.push_back(document->pageAtIndex(n - 1));
        const QString picked = out + "/picked.pdf";
        if (!ZQPageExtraction::zq_appendPages(*TPDFDocument::create(), pages, picked)) {
            std::fprintf(stderr, "extraction failed\n");
            return 1;
        }
        // The time is read before the file size is looked up, so that lookup isn't charged to the
        // extraction. The same order holds for the other three measurements.
        extract.ms = std::min(extract.ms, clock.elapsed());
        extract.bytes = sizeOf({picked});

        clock.restart();
        const auto parts = ZQPageExtraction::zq_splitPagesIntoFiles(*document, 3, out, "Part");
        if (!parts) {
            std::fprintf(stderr, "split failed\n");
            return 1;
        }
        split.ms = std::min(split.ms, clock.elapsed());
        split.bytes = sizeOf(*parts);

        clock.restart();
        const std::string range = std::to_string(first) + "-" + std::to_string(last);
        // qpdf runs as a separate program, so its time includes starting up and opening the
        // source, whereas the document above was opened once, before any clock started.
        if (orlo::test::runTool({"qpdf", source, "--pages", source, range, "--", out.toStdString() + "/qpdf.pdf"}).exitCode != 0) {
            std::fprintf(stderr, "qpdf failed\n");
            return 1;
        }
        extractQpdf.ms = std::min(extractQpdf.ms, clock.elapsed());
        extractQpdf.bytes = sizeOf({out + "/qpdf.pdf"});

        clock.restart();
        const uint64_t per = count / 3;
        QStringList qpdfParts;
        for (uint64_t part = 0; part < 3; ++part) {
            // The last part takes the remainder: 602 pages give per = 200 and the ranges 1-200,
            // 201-400 and 401-602.
            const uint64_t from = part * per + 1, to = part == 2 ? count : (part + 1) * per;
            const QString target = out + QStringLiteral("/qpdf-part%1.pdf").arg(part + 1);
            orlo::test::runTool({"qpdf", source, "--pages", source, std::to_string(from) + "-" + std::to_string(to), "--",
                                 target.toStdString()});
            qpdfParts << target;
        }
        splitQpdf.ms = std::min(splitQpdf.ms, clock.elapsed());
        splitQpdf.bytes = sizeOf(qpdfParts);
    }
    std::printf("%llu pages; extracted %llu-%llu; split into 3\n", (unsigned long long)count,
                (unsigned long long)first, (unsigned long long)last);
    // Both reports are stored before they are combined; calling them inside the && would leave out
    // the split's line whenever the extraction missed its target.
    const bool extracted = report("extract", extract, extractQpdf);
    const bool splitOk = report("split", split, splitQpdf);
    return extracted && splitOk ? 0 : 1;
}
