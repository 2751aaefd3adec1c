// Prints timings of the engine document's open and save paths on generated files, with the
// rewrite times of mutool clean (the same core library) and qpdf on the same file.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared by hand because posix_spawnp needs the environment to pass on to the child process.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A file of `pages` pages, each with its own content stream of some text and lines, one font.
std::string makeFile(int pages)
{
    // The comment line with four bytes above 127 tells other programs that the file is binary, as
    // the PDF format recommends.
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    // Indexed by object number: three shared objects, two for each page, and the unused slot 0.
    // For 200 pages that is 404 slots.
    std::vector<size_t> offsets(3 + 2 * pages + 1, 0);
    // The offset is taken before the object is appended, so it points at the object's number, as
    // the cross-reference table needs. Objects must go through this function to get their offset.
    auto object = [&](int num, const std::string& body) {
        offsets[num] = out.size();
        out += std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<</Type/Catalog/Pages 2 0 R>>");
    // Pages take the even numbers from 4 and their content streams the odd number after each, so
    // the list of kids can be written before the pages exist.
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    object(2, "<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids + "]>>");
    object(3, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + 2 * i;
        object(page, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>/Contents " +
                         std::to_string(page + 1) + " 0 R>>");
        std::string content;
        for (int line = 0; line < 40; ++line)
            content += "BT /F1 11 Tf 72 " + std::to_string(740 - line * 16) + " Td (Page " + std::to_string(i + 1) +
                       ", line " + std::to_string(line + 1) + " of the generated benchmark text.) Tj ET\n";
        content += "0.5 w 72 60 m 540 60 l S\n";
        // The length counts the newline that ends the content, so endstream can follow directly.
        object(page + 1, "<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "endstream");
    }
    // Must be read before the table is appended, since startxref has to give the position of the
    // word xref.
    const size_t xref = out.size();
    // One more than the highest object number, as the trailer's Size entry requires: 200 pages use
    // objects 1 to 403, so the size is 404.
    const int size = 4 + 2 * pages;
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    char entry[32];
    for (int num = 1; num < size; ++num) {
        // Each entry has to be exactly 20 bytes, because readers find entries by multiplication:
        // 10 digits, a space, 5 digits, a space, the letter n, a space and the newline.
        snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[num]);
        out += entry;
    }
    out += "trailer\n<</Size " + std::to_string(size) + "/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened right after the call.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Starts a program found through PATH and waits for it to end, with its output discarded. Returns
// its exit code, or -1 when it could not be started or did not exit normally.
int runQuietly(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    // The pointers refer to the strings of the caller's vector, which stay alive until this
    // function returns. The list must end with a null pointer.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Reports failure through its return value and not through errno.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // Waiting makes the measured time cover the whole life of the process and leaves no zombie
    // behind.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The median of `runs` runs of `work`, in milliseconds.
double median(int runs, const std::function<void()>& work)
{
    // Needs runs to be at least 1. For an even number it takes the upper of the two middle values:
    // with 20 runs, index 10 of the sorted times.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Collects a saved document in memory, so the incremental figures contain no disk writes. `base`
// must stay the first member, because toMemory turns a pointer to it back into a pointer to the
// whole sink.
struct MemorySink {
    FPDF_FILEWRITE base;
    std::string bytes;
};

// The writer may deliver the file in several blocks, so each is appended. A nonzero result tells
// it to go on.
int toMemory(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    reinterpret_cast<MemorySink*>(self)->bytes.append(static_cast<const char*>(data), size);
    return 1;
}

// Sets /Rotate on the first `count` pages: `count` changed objects.
void changePages(VTQPDFDocument& doc, int count)
{
    // Count must not exceed the number of pages; main asks for at most 100 on files of at least
    // 200.
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        for (int i = 0; i < count; ++i)
            pdf_dict_put_int(ctx, pdf_lookup_page_obj(ctx, doc.GetDocument(), i), PDF_NAME(Rotate), 90);
    }
    fz_catch(ctx) {
        fprintf(stderr, "edit failed: %s\n", fz_caught_message(ctx));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    VTQLibrary::VTQInitialize();
    char pattern[] = "/tmp/orlo-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::filesystem::path folder = pattern;

    // The tenfold step between the two sizes shows how the times grow with the number of pages.
    for (int pages : {200, 2000}) {
        const auto source = folder / ("pages" + std::to_string(pages) + ".pdf");
        writeFile(source, makeFile(pages));
        const auto size = std::filesystem::file_size(source);
        printf("== %d pages, %.1f MiB ==\n", pages, static_cast<double>(size) / (1 << 20));

        // Loads a new document in each run, so nothing is carried over from the run before.
        // Counting the pages makes the figure include reading the page tree.
        const double open = median(runs, [&] {
            VTQPDFDocument doc;
            doc.LoadDocument(source.c_str(), nullptr);
            pdf_count_pages(vtq::ctx(), doc.GetDocument());
        });
        printf("open (load + page count)          %9.2f ms\n", open);

        const auto ours = folder / "ours.pdf";
        // Opening is timed together with saving because the two command-line tools also read the
        // file before they write it.
        const double full = median(runs, [&] {
            VTQPDFDocument doc;
            doc.LoadDocument(source.c_str(), nullptr);
            if (!doc.SaveAsCopy(ours.c_str(), VTQPDFDocumentSaveFull, 0))
                fprintf(stderr, "full rewrite failed\n");
        });
        // This figure and the one for qpdf include starting a process, which our own rewrite does
        // not have.
        const double mutool = median(runs, [&] {
            runQuietly({"mutool", "clean", source.string(), (folder / "mutool.pdf").string()});
        });
        const double qpdf = median(runs, [&] {
            runQuietly({"qpdf", source.string(), (folder / "qpdf.pdf").string()});
        });
        // A ratio above 1 means slower than mutool: 300 ms against 200 ms prints 1.50x.
        printf("full rewrite (open + save)        %9.2f ms   (%.2fx mutool clean)\n", full, full / mutool);
        printf("mutool clean                      %9.2f ms\n", mutool);
        printf("qpdf rewrite                      %9.2f ms\n", qpdf);
        // Checks the file left by the last timed run, since each run writes to the same path.
        printf("qpdf --check of our rewrite       %s\n",
               runQuietly({"qpdf", "--check", ours.string()}) == 0 ? "passes" : "FAILS");

        // Each count gets a freshly loaded document; otherwise the pages changed for 1 and 10
        // would still be pending in the next update.
        for (int changed : {1, 10, 100}) {
            VTQPDFDocument doc;
            doc.LoadDocument(source.c_str(), nullptr);
            pdf_count_pages(vtq::ctx(), doc.GetDocument());
            changePages(doc, changed);
            size_t bytes = 0;
            // The loading and the edit lie outside the timing, and the same changed document is
            // saved again in each run. These saves are short, so four times as many runs are
            // taken.
            const double update = median(runs * 4, [&] {
                // A new sink for each save, so that its size is that of one output and not the sum
                // of several.
                MemorySink sink;
                sink.base.version = 1;
                sink.base.WriteBlock = toMemory;
                if (!doc.SaveAsCopy(&sink.base, VTQPDFDocumentSaveIncremental, 0))
                    fprintf(stderr, "update failed\n");
                bytes = sink.bytes.size();
            });
            printf("incremental, %3d changed objects  %9.3f ms   %7zu bytes\n", changed, update, bytes);
        }
    }
    std::filesystem::remove_all(folder);
    VTQLibrary::VTQTerminate();
    return 0;
}
