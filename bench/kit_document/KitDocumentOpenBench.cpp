// Opens a generated many-page file as a TPDFDocument and reaches its last page, against the
// engine's own open of the same file in the same run; and how much memory a document holds
// before any page is drawn, for two page counts.

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"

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

// Pages that share one font and one content stream, so the file grows with its page tree.
std::string writePdf(const std::string& path, int pages)
{
    std::ostringstream out;
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(static_cast<size_t>(out.tellp()));
        out << offsets.size() << " 0 obj\n" << body << "\nendobj\n";
    };
    out << "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    object("<</Type/Catalog/Pages 2 0 R>>");
    std::ostringstream kids;
    for (int i = 0; i < pages; ++i)
        kids << (5 + i) << " 0 R ";
    object("<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids.str() + "]>>");
    object("<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    const std::string content = "BT /F1 24 Tf 72 700 Td (A page) Tj ET";
    object("<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "\nendstream");
    for (int i = 0; i < pages; ++i)
        object("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>/Contents 4 0 R>>");
    const size_t xref = static_cast<size_t>(out.tellp());
    out << "xref\n0 " << offsets.size() + 1 << "\n0000000000 65535 f \n";
    char line[32];
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out << line;
    }
    out << "trailer\n<</Size " << offsets.size() + 1 << "/Root 1 0 R>>\nstartxref\n" << xref << "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << out.str();
    return path;
}

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double engineOpen(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFDocument document;
        document.LoadDocument(path.c_str(), nullptr);
    });
    return milliseconds(std::chrono::steady_clock::now() - start);
}

double kitOpen(const std::string& path, uint64_t expectedPages)
{
    const auto start = std::chrono::steady_clock::now();
    {
        auto document = TPDFDocument::createWithURL(QString::fromStdString(path));
        if (document->pageCount() != expectedPages || !document->pageAtIndex(expectedPages - 1))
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

    std::vector<double> engineTimes, kitTimes;
    for (int run = 0; run < 7; ++run) {
        engineTimes.push_back(engineOpen(large));
        kitTimes.push_back(kitOpen(large, static_cast<uint64_t>(pages)));
    }
    const double engine = median(engineTimes), kit = median(kitTimes);
    std::printf("pages %d: engine open %.2f ms, kit open and last page %.2f ms, ratio %.2f\n", pages, engine, kit,
                kit / engine);

    // Memory a document holds before drawing: keep each open while measuring.
    auto held = [&](const std::string& path) {
        const long before = residentKiB();
        auto document = TPDFDocument::createWithURL(QString::fromStdString(path));
        document->pageAtIndex(document->pageCount() - 1);
        return residentKiB() - before;
    };
    held(small);  // warm the allocator
    const long smallKiB = held(small), largeKiB = held(large);
    std::printf("resident growth: %d pages %ld KiB, %d pages %ld KiB\n", pages / 10, smallKiB, pages, largeKiB);

    std::remove(large.c_str());
    std::remove(small.c_str());
    rmdir(folder);
    return 0;
}
