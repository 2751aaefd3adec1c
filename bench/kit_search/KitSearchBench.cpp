// A word searched in a generated many-page file through TPDFDocument, beside the engine's own
// search of the same file in the same run; then 200 thumbnails drawn in batches, with the rate
// and the process's resident memory after each batch.

#include "../common/GeneratedPdf.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each page has its own content: ten lines of words, with "needle" on every seventh page.
std::string writePdf(const std::string& path, int pages)
{
    // The index starts at 0, so the word falls on pages 0, 7, 14 and so on. A file of 1,000 pages
    // has it 143 times, the last on index 994, which is the number to expect from both searches.
    return orlo::bench::writeGeneratedPdf(path, pages, [](int i) {
        std::ostringstream content;
        content << "BT /F1 11 Tf 72 720 Td 14 TL ";
        for (int line = 0; line < 10; ++line) {
            content << "(Line " << line << " of page " << (i + 1) << ": the quick brown fox jumps over the lazy dog";
            if (i % 7 == 0 && line == 4)
                content << " next to a needle";
            // The quote operator moves down by the leading of 14 and then shows the string, so no
            // separate line move is needed.
            content << ") ' ";
        }
        content << "ET";
        return content.str();
    });
}

double milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The second field of statm counts resident memory pages, so it is multiplied by the page size in
// KiB: 4 for pages of 4,096 bytes. A file that cannot be read gives 0.
long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The engine's own search: every page parsed, its text page built and searched.
double engineSearch(VTQPDFDocument& document, const std::u16string& word, size_t* matches)
{
    // The clock also covers handing the work to the task queue and waiting for it to end, not just
    // the searching.
    const auto start = std::chrono::steady_clock::now();
    size_t found = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        const int count = document.GetPageCount();
        for (int i = 0; i < count; ++i) {
            // Page, text page and finder are built each on the one before, and leaving the loop
            // body destroys them in reverse order. Keep the declarations in this order.
            VTQPDFPage page(&document, i);
            page.ParseContent();
            VTQPDFTextPage text(&page);
            VTQPDFTextPageFind find;
            find.FindStart(&text, reinterpret_cast<const unsigned short*>(word.c_str()), 0, 0);
            _VTQ_RANGE range;
            while (find.FindNext(&range))
                ++found;
        }
    });
    *matches = found;
    return milliseconds(std::chrono::steady_clock::now() - start);
}

double kitSearch(TPDFDocument& document, const QString& word, size_t* matches)
{
    const auto start = std::chrono::steady_clock::now();
    // The result holds one list of hits per entry, so the total is the sum of the inner sizes. A
    // null result counts as no matches.
    const auto result = document.findString(word, 0);
    size_t found = 0;
    if (result)
        for (const auto& page : *result)
            found += page.size();
    *matches = found;
    return milliseconds(std::chrono::steady_clock::now() - start);
}

double median(std::vector<double> values)
{
    // Works on its own copy, so the caller's order stays as it was. At least one value is needed,
    // and an even count gives the upper of the two middle ones.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TPDFKit::sharedInstance();
    const int pages = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;

    char folder[] = "/tmp/orlo-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string path = writePdf(std::string(folder) + "/search.pdf", pages);

    auto document = TPDFDocument::createWithURL(QString::fromStdString(path));
    VTQPDFDocument* engine = nullptr;
    // The engine document is created, searched and deleted on the task queue. The pointer is set
    // before the call returns, so the loop below can use it.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        engine = new VTQPDFDocument;
        engine->LoadDocument(path.c_str(), nullptr);
    });
    std::vector<double> engineTimes, kitTimes;
    size_t engineMatches = 0, kitMatches = 0;
    // The two searches take turns, so a change in the machine's load during the run touches both
    // sets of times and distorts the ratio less.
    for (int run = 0; run < 5; ++run) {
        engineTimes.push_back(engineSearch(*engine, u"needle", &engineMatches));
        kitTimes.push_back(kitSearch(*document, QStringLiteral("needle"), &kitMatches));
    }
    const double e = median(engineTimes), k = median(kitTimes);
    std::printf("search \"needle\" in %d pages: engine %.1f ms (%zu matches), kit %.1f ms (%zu matches), ratio %.2f\n",
                pages, e, engineMatches, k, kitMatches, k / e);
    // Must come after the last engine search, which still reads this document.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { delete engine; });

    // 200 thumbnails, one per page, in batches of 20.
    const int thumbnails = std::min(200, pages);
    std::printf("thumbnails of 120 x 160 points, batches of 20:\n");
    // The division drops a partial batch: 50 pages give two batches and leave the last ten
    // undrawn, and fewer than 20 pages give none.
    for (int batch = 0; batch < thumbnails / 20; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = batch * 20; i < (batch + 1) * 20; ++i) {
            auto page = document->pageAtIndex(static_cast<uint64_t>(i));
            const QImage image = page->nimbrakitThumbnailOfSize(QSizeF(120, 160));
            if (image.isNull())
                std::fprintf(stderr, "no thumbnail for page %d\n", i);
        }
        // Twenty thumbnails in this many milliseconds make 20000 / ms a second, so a batch of 100
        // ms prints 200.
        const double ms = milliseconds(std::chrono::steady_clock::now() - start);
        std::printf("  pages %3d-%3d: %.1f thumbnails/s, resident %ld KiB\n", batch * 20, batch * 20 + 19,
                    20000.0 / ms, residentKiB());
    }

    // The document is released before its file is deleted, and the file goes before the folder
    // because rmdir refuses a folder that is not empty.
    document.reset();
    std::remove(path.c_str());
    rmdir(folder);
    return 0;
}
