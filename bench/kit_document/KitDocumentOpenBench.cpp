// Opens a generated many-page file as a TPDFDocument and reaches its last page, against the
// engine's own open of the same file in the same run; and how much memory a document holds
// before any page is drawn, for two page counts.

#include "../common/GeneratedPdf.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

// Pages that share one font and one content stream, so the file grows with its page tree.
std::string writePdf(const std::string& path, int pages)
{
    return orlo::bench::writeGeneratedPdf(
        path, pages, [](int) { return std::string("BT /F1 24 Tf 72 700 Td (A page) Tj ET"); }, true);
}

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Bytes in use on the heap, from the allocator itself.
long heapKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

// The engine alone: load, count, and (when asked) make the last page.
double engineOpen(const std::string& path, bool lastPage)
{
    const auto start = std::chrono::steady_clock::now();
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFDocument document;
        document.LoadDocument(path.c_str(), nullptr);
        const int count = document.GetPageCount();
        if (lastPage) {
            VTQPDFPage page(&document, count - 1);
            if (!page.IsValid())
                std::fprintf(stderr, "no last page\n");
        }
    });
    return milliseconds(std::chrono::steady_clock::now() - start);
}

double kitOpen(const std::string& path, uint64_t expectedPages, bool lastPage)
{
    const auto start = std::chrono::steady_clock::now();
    {
        auto document = TPDFDocument::createWithURL(QString::fromStdString(path));
        if (document->pageCount() != expectedPages || (lastPage && !document->pageAtIndex(expectedPages - 1)))
            std::fprintf(stderr, "unexpected page count %llu\n", static_cast<unsigned long long>(document->pageCount()));
    }
    return milliseconds(std::chrono::steady_clock::now() - start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TPDFKit::sharedInstance();
    const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5000;

    char folder[] = "/tmp/orlo-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string large = writePdf(std::string(folder) + "/large.pdf", pages);
    const std::string small = writePdf(std::string(folder) + "/small.pdf", pages / 10);

    for (bool lastPage : {false, true}) {
        std::vector<double> engineTimes, kitTimes;
        for (int run = 0; run < 9; ++run) {
            engineTimes.push_back(engineOpen(large, lastPage));
            kitTimes.push_back(kitOpen(large, static_cast<uint64_t>(pages), lastPage));
        }
        const double engine = median(engineTimes), kit = median(kitTimes);
        std::printf("pages %d, %s: engine %.2f ms, kit %.2f ms, ratio %.2f\n", pages,
                    lastPage ? "open and reach the last page" : "open and count", engine, kit, kit / engine);
    }

    // Heap a document holds before drawing, kept open while measured (the engine's share included).
    auto held = [&](const std::string& path, bool lastPage) {
        const long before = heapKiB();
        auto document = TPDFDocument::createWithURL(QString::fromStdString(path));
        if (lastPage)
            document->pageAtIndex(document->pageCount() - 1);
        return heapKiB() - before;
    };
    auto engineHeld = [&](const std::string& path) {
        long grown = 0;
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            const long before = heapKiB();
            VTQPDFDocument document;
            document.LoadDocument(path.c_str(), nullptr);
            VTQPDFPage page(&document, document.GetPageCount() - 1);
            grown = heapKiB() - before;
        });
        return grown;
    };
    held(small, true);  // warm the allocator
    for (bool lastPage : {false, true})
        std::printf("heap held by an open kit document%s: %d pages %ld KiB, %d pages %ld KiB\n",
                    lastPage ? " at its last page" : "", pages / 10, held(small, lastPage), pages, held(large, lastPage));
    std::printf("heap held by the engine alone at the last page: %d pages %ld KiB, %d pages %ld KiB\n", pages / 10,
                engineHeld(small), pages, engineHeld(large));

    std::remove(large.c_str());
    std::remove(small.c_str());
    rmdir(folder);
    return 0;
}
