// Every page of one file inserted into another one at a time, as the insert sheet and the
// organiser's file insertion place them, and the result written; against
// `qpdf --object-streams=generate A --pages A B -- OUT`, which keeps A's document and packs as
// the kit does. Then the two merged into a new file as the merge window does (every page, the
// outlines joined), against `qpdf --empty --pages A B -- OUT`. Targets: at most qpdf's time, and
// at most 1.1 times its size (pages that share fonts bring them once).
//   kit_page_insert_bench [a.pdf b.pdf [folder to keep the outputs in]]
// Without files, two R manuals.

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFOutline.h"

#include "support/FixtureFolder.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

bool insertOneAtATime(const std::string& target, const std::string& inserted, const std::string& out)
{
    auto document = TPDFDocument::createWithURL(QString::fromStdString(target));
    auto source = TPDFDocument::createWithURL(QString::fromStdString(inserted));
    if (!document || !source || document->pageCount() == 0 || source->pageCount() == 0) {
        std::fprintf(stderr, "%s or %s could not be opened\n", target.c_str(), inserted.c_str());
        return false;
    }
    {
        const TPDFDocument::ImportRun run(document, source);
        for (uint64_t i = 0; i < source->pageCount(); ++i)
            if (!document->insertPageObject(source->pageAtIndex(i), document->pageCount())) {
                std::fprintf(stderr, "page %llu was not inserted\n", (unsigned long long)i + 1);
                return false;
            }
    }
    if (!document->writeToFile(QString::fromStdString(out))) {
        std::fprintf(stderr, "the result was not written\n");
        return false;
    }
    return true;
}

bool merge(const std::vector<std::string>& inputs, const std::string& out)
{
    auto merged = orlo::PDFDocument::create();
    std::vector<std::shared_ptr<orlo::PDFDocument>> sources;
    for (const std::string& path : inputs) {
        auto source = orlo::PDFDocument::open(QString::fromStdString(path));
        if (!source || source->pageCount() == 0) {
            std::fprintf(stderr, "%s could not be opened\n", path.c_str());
            return false;
        }
        for (int64_t i = 0; i < source->pageCount(); ++i)
            merged->insertPage(source->pageAtIndex(i), merged->pageCount());
        sources.push_back(std::move(source));
    }
    merged->setOutlineRoot(orlo::PDFOutline::create());
    int64_t at = 0;
    for (const auto& source : sources)
        if (const auto root = source->outlineRoot()) {
            std::vector<std::shared_ptr<orlo::PDFOutline>> items;
            for (int64_t i = 0; i < root->numberOfChildren(); ++i)
                items.push_back(root->childAtIndex(i));
            for (const auto& item : items)
                merged->outlineRoot()->insertChild(item, at++);
        }
    if (!merged->writeToFile(QString::fromStdString(out))) {
        std::fprintf(stderr, "the merge was not written\n");
        return false;
    }
    return true;
}

// Our run and qpdf's; true when ours is at most 1.1 times qpdf's size.
bool compare(const char* what, const std::function<bool()>& ours, const std::string& ourPath,
             const std::vector<std::string>& qpdf, const std::string& qpdfPath)
{
    QElapsedTimer clock;
    clock.start();
    if (!ours())
        return false;
    const qint64 ourMs = clock.elapsed();
    clock.restart();
    if (orlo::test::runTool(qpdf).exitCode != 0) {
        std::fprintf(stderr, "qpdf failed\n");
        return false;
    }
    const qint64 qpdfMs = clock.elapsed();
    const double ourBytes = double(std::filesystem::file_size(ourPath)),
                 qpdfBytes = double(std::filesystem::file_size(qpdfPath));
    std::printf("%s: ours %.2f MB %lld ms | qpdf %.2f MB %lld ms | time %.2f size %.2f (targets 1.00, 1.10)\n",
                what, ourBytes / 1e6, (long long)ourMs, qpdfBytes / 1e6, (long long)qpdfMs,
                double(ourMs) / double(std::max<qint64>(qpdfMs, 1)), ourBytes / qpdfBytes);
    return ourBytes <= 1.1 * qpdfBytes;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    const std::string a = argc > 2 ? argv[1] : "/usr/share/R/doc/manual/R-intro.pdf";
    const std::string b = argc > 2 ? argv[2] : "/usr/share/R/doc/manual/R-data.pdf";
    const std::filesystem::path out = argc > 3 ? std::filesystem::path(argv[3]) : folder.path();
    const std::string inserted = (out / "inserted.pdf").string(), qpdfInserted = (out / "qpdf.pdf").string();
    const std::string merged = (out / "merged.pdf").string(), qpdfMerged = (out / "qpdf-merged.pdf").string();

    const bool insertFits = compare(
        "pages inserted one at a time", [&] { return insertOneAtATime(a, b, inserted); }, inserted,
        {"qpdf", "--object-streams=generate", a, "--pages", a, b, "--", qpdfInserted}, qpdfInserted);
    const bool mergeFits = compare(
        "merged", [&] { return merge({a, b}, merged); }, merged, {"qpdf", "--empty", "--pages", a, b, "--", qpdfMerged},
        qpdfMerged);
    return insertFits && mergeFits ? 0 : 1;
}
