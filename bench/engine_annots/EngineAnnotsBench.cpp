// Loads every annotation of a generated 100-page file (100 annotations a page, of several
// kinds and producers' encodings) through VTQPDFAnnotation::LoadAnnotation, reads every entry
// the dictionary engine has, releases the objects and prints the time of each round and the
// resident memory after each release.
//   engine_annots_bench [pages=100] [annotations per page=100] [rounds=5] [work folder]
#include "bench/common/PdfObjects.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The second field of statm is the resident size in memory pages, so it is scaled by the page
// size: with 4096-byte pages, each counts as 4 KiB.
long rssKiB()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Processor time of this process: on a shared machine it changes far less with the load than
// the time on the clock.
double cpuMs()
{
    // Adds user and system time over all threads of the process, so the result can exceed the time
    // on the clock when work runs in parallel.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A UTF-16BE text string of a short non-ASCII text, as other producers write them.
const char kUtf16Text[] = "<FEFF004E006F0074006500204E2D6587D83DDE00>";

// Writes the dictionary of annotation i of a page, as plain PDF source. The entries shared by all
// kinds come first, then i modulo 6 picks the subtype and the entries peculiar to it, so that the
// getters in readEverything() find a mixture of present and absent entries.
std::string annotation(int page, int i)
{
    // Lays the annotations out in rows of ten, 20 points apart: i = 37 lands at x = 140, y = 60.
    const int x = (i % 10) * 20, y = (i / 10) * 20;
    std::string rect = "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 15) + " " +
                       std::to_string(y + 15) + "]";
    // The name stays unique in the file as long as a page has at most 1000 annotations, since i is
    // added to the page index times 1000.
    std::string common = "/Type /Annot " + rect + " /F 4 /C [1 0 0] /CA 0.5 /T (Reviewer " + std::to_string(page) +
                         ") /M (D:20261219120000+01'00') /CreationDate (D:20261219120000+01'00') /NM (n" +
                         std::to_string(page * 1000 + i) + ") /Contents " + kUtf16Text;
    // With 100 annotations a page the first four kinds come 17 times each and the last two 16
    // times.
    switch (i % 6) {
    case 0: return "<< /Subtype /Square " + common + " /IC [0 0 1] /BS << /W 2 /S /D /D [3 2] >> /RD [1 1 1 1] >>";
    case 1: return "<< /Subtype /Highlight " + common + " /QuadPoints [0 10 10 10 0 0 10 0 20 30 40 30 20 20 40 20] >>";
    case 2: return "<< /Subtype /Ink " + common + " /InkList [[1 2 3 4 5 6 7 8] [9 10 11 12]] /Border [0 0 1] >>";
    case 3: return "<< /Subtype /Line " + common + " /L [1 2 30 40] /LE [/OpenArrow /Circle] /IT /LineDimension >>";
    case 4: return "<< /Subtype /FreeText " + common + " /DA (1 0 0 rg /Helv 12 Tf) /Q 1 /IT /FreeTextCallout /CL [1 1 5 5 9 9] "
                   "/RC (<body><p><span style=\"font-size:12pt;color:#FF0000\">Hi there</span></p></body>) /DS (font-size:12pt) >>";
    default: return "<< /Subtype /Polygon " + common + " /Vertices [0 0 10 0 10 10 0 10] /Rotate 90 /SRect [0 0 10 10] /BE << /S /C /I 1 >> >>";
    }
}

// Builds the file as a flat list of objects in which an object's number is its place in the list,
// counted from 1. References are written before their targets exist, so the order is fixed:
// catalog, page tree, then each page followed directly by its annotations. Adding an object in
// between shifts every number after it and breaks the references.
fs::path makeFile(const fs::path& folder, int pages, int perPage)
{
    std::vector<std::string> objects;
    auto add = [&](const std::string& body) {
        objects.push_back(body);
        return static_cast<int>(objects.size());
    };
    add("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // The first page is object 3 and each page takes perPage + 1 numbers. With 100 annotations,
    // page 0 is object 3, its annotations are 4 to 103, and page 1 is object 104.
    for (int p = 0; p < pages; ++p)
        kids += std::to_string(3 + p * (perPage + 1)) + " 0 R ";
    add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int p = 0; p < pages; ++p) {
        // Must stay the same formula as the one that filled Kids above.
        const int pageNum = 3 + p * (perPage + 1);
        std::string annots;
        for (int i = 0; i < perPage; ++i)
            annots += std::to_string(pageNum + 1 + i) + " 0 R ";
        add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
        for (int i = 0; i < perPage; ++i)
            add(annotation(p, i));
    }
    const std::string pdf = orlo::bench::pdfFromObjects(objects);
    const fs::path path = folder / "annotations.pdf";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << pdf;
    return path;
}

// Reads every entry; the sum keeps the compiler from dropping the reads.
double readEverything(VTQPDFAnnotation& a)
{
    double sum = 0;
    _VTQ_RECT r;
    a.GetRect(&r);
    sum += r.right;
    int flags = 0;
    a.GetFlag(&flags);
    sum += flags;
    sum += std::strlen(a.GetSubtype()) + std::strlen(a.GetContents()) + std::strlen(a.GetTitle()) + std::strlen(a.GetName()) +
           std::strlen(a.GetCreationDate()) + std::strlen(a.GetRecentlyModifyDate()) + std::strlen(a.GetIconName());
    // The text is asked for without a buffer here and with one of 256 units below, so both ways of
    // calling are part of the time.
    sum += a.GetContentsUTF16LE(nullptr, 0) + a.GetTitleUTF16LE(nullptr, 0);
    unsigned short buffer[256];
    sum += a.GetContentsUTF16LE(buffer, 256) + a.GetContentsUTF8().size() + std::strlen(a.GetTitleUTF8());
    // The colour calls overwrite the same three floats, and the opacity and width calls the same
    // v; only their return values enter the sum, so the checksum does not show a changed colour
    // component.
    float c[3], v = 1;
    sum += a.GetRGBColor(&c[0], &c[1], &c[2]) + a.GetFilledRGBColor(&c[0], &c[1], &c[2]) + a.GetBordorRGBColor(&c[0], &c[1], &c[2]) +
           a.GetBgRGBColor(&c[0], &c[1], &c[2]) + a.GetAFCColor(&c[0], &c[1], &c[2]) + a.GetOCColor(&c[0], &c[1], &c[2]);
    sum += a.GetTransparency(&v) + a.GetFilledTransparency(&v) + a.GetPolygonTextTransparency(&v) + a.GetBorderWidth(&v);
    VTQBorderStyle border;
    VTQBorderEffect effect;
    sum += a.GetBorderStyle(border) + a.GetBorderEffect(effect);
    _VTQ_POINT p1, p2;
    sum += a.GetLinePoint(&p1, &p2) + a.GetLineHeadType() + a.GetLineTailType() + a.GetFreetextLineEnding();
    sum += a.GetFreetextCallout().size() + a.GetFreetextRectDiff(r) + a.GetQuadPoints(nullptr) + a.GetQuadPoints().size();
    std::vector<std::vector<_VTQ_POINT>> ink;
    sum += a.GetInkPath(&ink) + a.GetInkPathCount() + a.GetInkType();
    VTQ_FREETEXT_DA da;
    sum += a.GetFreetextDa(&da) + a.GetFreetextIntention() + a.GetFreetextAlignment();
    VTQRichText rich;
    sum += a.GetFreetextRichText(&rich) + rich.GetContent().size();
    sum += a.GetStampType() + std::strlen(a.GetStandardStamp()) + a.IsStampSignature() + a.GetOverLayText().size();
    sum += std::strlen(a.GetMarkedText()) + std::strlen(a.GetExtensionInfo()) + a.GetMarkupTranslation();
    sum += a.GetLinkAction().IsValid() + a.GetLinkDest().IsValid() + a.HasSoundSource() + a.GetMediaSrcType();
    std::vector<_VTQ_POINT> vertices;
    sum += a.GetVertices(vertices) + a.GetSourceRect(r) + a.GetRotation() + a.GetPopupOpen() + a.GetWidgetType();
    sum += a.IsReplyAnnot() + a.IsMarkedStateAnnot() + a.IsReviewStateAnnot() + a.GetState() + a.IsLocked();
    sum += a.GetAnnotDictName(std::string("IT")).size() + a.GetAnnotDictArray("RD").size();
    return sum;
}

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perPage = argc > 2 ? std::atoi(argv[2]) : 100;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    // Without a folder argument the process id keeps simultaneous runs from sharing a folder.
    fs::path folder = argc > 4 ? fs::path(argv[4]) : fs::temp_directory_path() / ("orlo-annots-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = makeFile(folder, pages, perPage);

    // The library is started before the first document is made, and each document lives in a block
    // of its own so that it is destroyed before VTQTerminate() below.
    VTQLibrary::VTQInitialize();
    {
        // How much of a first round is MuPDF parsing the objects: the annotations of a second
        // copy of the file loaded without reading their entries.
        VTQPDFDocument parsed;
        // A failure to open is passed over here, because the next block opens the same file and
        // reports it. This document is separate from the one used for the rounds, so what it has
        // parsed does not make round 1 faster.
        if (parsed.LoadDocument(file.c_str(), nullptr) == 0) {
            const auto start = Clock::now();
            const double cpuStart = cpuMs();
            for (int p = 0; p < pages; ++p) {
                VTQPDFPage page(&parsed, p);
                // Deleting the result straight away leaves the getters out of this figure;
                // deleting a null pointer does nothing.
                for (int i = 0, n = page.GetAnnotCount(); i < n; ++i)
                    delete VTQPDFAnnotation::LoadAnnotation(&page, i);
            }
            std::printf("loading the annotations alone, parsed from the file: %.1f ms (processor %.1f ms)\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count(), cpuMs() - cpuStart);
        }
    }
    {
        VTQPDFDocument doc;
        if (doc.LoadDocument(file.c_str(), nullptr) != 0) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            return 1;
        }
        std::printf("%d pages x %d annotations, %d rounds\n", pages, perPage, rounds);
        double check = 0;
        // The document stays open across the rounds while the pages are opened again in each.
        // Round 1 therefore carries the parsing of the objects, and the later rounds show the
        // reading by itself.
        for (int round = 0; round < rounds; ++round) {
            const auto start = Clock::now();
            const double cpuStart = cpuMs();
            int count = 0;
            for (int p = 0; p < pages; ++p) {
                VTQPDFPage page(&doc, p);
                const int n = page.GetAnnotCount();
                for (int i = 0; i < n; ++i) {
                    // Owned inside the loop body, so each annotation is released before the page
                    // it came from, and the cost of releasing it counts towards the round.
                    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(&page, i));
                    // An annotation that could not be loaded is left out of the count, so a
                    // printed number below pages times perPage reveals it.
                    if (!a)
                        continue;
                    check += readEverything(*a);
                    ++count;
                }
            }
            // Both times are taken before the memory is read and the line printed. By then the
            // round's pages and annotations are out of scope, so a resident size that keeps
            // climbing from round to round points to memory not given back.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const double cpu = cpuMs() - cpuStart;
            std::printf("round %d%s: %d annotations read in %.1f ms (processor %.1f ms; target 250 ms); resident after release %ld KiB\n",
                        round + 1, round == 0 ? " (objects parsed from the file)" : "", count, ms, cpu, rssKiB());
        }
        // Printing the total is what makes the reads count as used. It adds up over all rounds, so
        // compare it only between runs with the same arguments.
        std::printf("checksum %.0f\n", check);
    }
    VTQLibrary::VTQTerminate();
    std::error_code ec;
    // With an error code passed in, a removal that fails does not throw, and the benchmark still
    // ends with status 0.
    fs::remove_all(folder, ec);
    return 0;
}
