// Twenty generated files of 100 pages each merged by the merge run (all pages, list order) and
// written; the same files merged by `qpdf --empty --pages f1.pdf ... f20.pdf -- out.pdf`. Each is
// timed as the best of three runs; the target is the merge within twice qpdf's time.

#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergeRun.h"

#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    std::vector<std::string> files;
    for (int n = 1; n <= 20; ++n)
        files.push_back(folder.makePdf("f" + std::to_string(n) + ".pdf", 100).string());

    qint64 mergeMs = std::numeric_limits<qint64>::max();
    qint64 qpdfMs = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        std::vector<std::shared_ptr<ZQNFileAttribute>> entries;
        for (const std::string& file : files) {
            auto entry = std::make_shared<ZQNFileAttribute>();
            entry->setFilePath(QString::fromStdString(file));
            entries.push_back(entry);
        }
        ZQMergeRun merge;
        const QString out = QString::fromStdString(folder.file("merged.pdf").string());
        if (merge.run(entries) || merge.finish(std::nullopt) || merge.save(out, entries.front()->filePath)) {
            std::fprintf(stderr, "merge failed\n");
            return 1;
        }
        mergeMs = std::min(mergeMs, clock.elapsed());

        std::vector<std::string> qpdf = {"qpdf", "--empty", "--pages"};
        qpdf.insert(qpdf.end(), files.begin(), files.end());
        qpdf.insert(qpdf.end(), {"--", folder.file("qpdf.pdf").string()});
        clock.restart();
        if (orlo::test::runTool(qpdf).exitCode != 0) {
            std::fprintf(stderr, "qpdf failed\n");
            return 1;
        }
        qpdfMs = std::min(qpdfMs, clock.elapsed());
    }
    const auto pages = orlo::test::runTool({"pdfinfo", folder.file("merged.pdf").string()}).output;
    std::printf("merge run, 20 x 100 pages, written: %lld ms\n", static_cast<long long>(mergeMs));
    std::printf("qpdf --empty --pages:              %lld ms\n", static_cast<long long>(qpdfMs));
    std::printf("ratio %.2f (target <= 2.00); result %s\n", double(mergeMs) / double(std::max<qint64>(qpdfMs, 1)),
                pages.find("Pages:           2000") != std::string::npos ? "has 2000 pages" : "WRONG page count");
    return 0;
}
