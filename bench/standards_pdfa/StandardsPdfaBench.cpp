// Converts a generated document (text and an image on every page) to PDF/A-2b with the engine's
// converter and saves it, then runs Ghostscript with -dPDFA=2 on the same file, and prints the
// time and the peak resident memory of both, and their ratio.
//   standards_pdfa_bench [pages=200 | file.pdf] [work folder]
#include "bench/common/PdfObjects.h"
#include "bench/common/RunTool.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFPDFA.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using orlo::bench::streamObject;

namespace {

// Page i is object 5 + 2i, its content 6 + 2i; objects 3 and 4 are the shared font and image.
std::string makeDocument(int pages)
{
    std::vector<std::string> objects(size_t(4 + 2 * pages));
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(5 + 2 * i) + " 0 R ";
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects[2] = "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
                 "/Encoding /WinAnsiEncoding >>";
    std::string pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels += {char(x * 4), char(y * 4), char(128)};
    objects[3] = streamObject("/Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8",
                              pixels);
    for (int i = 0; i < pages; ++i) {
        std::string text = "BT /F1 11 Tf 50 780 Td 14 TL ";
        for (int line = 0; line < 40; ++line)
            text += "(Page " + std::to_string(i + 1) + " line " + std::to_string(line + 1) +
                    ": the quick brown fox jumps over the lazy dog) '\n";
        text += "ET q 120 0 0 120 400 60 cm /Im1 Do Q";
        objects[size_t(4 + 2 * i)] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                     std::to_string(6 + 2 * i) +
                                     " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << /Im1 4 0 R >> >> >>";
        objects[size_t(5 + 2 * i)] = streamObject("", text);
    }
    return orlo::bench::pdfFromObjects(objects);
}

}  // namespace

int main(int argc, char** argv)
{
    // A PDF given in place of the page count is converted itself (a TeX manual, say): the
    // pixels of its pages can then be compared with the source's.
    const bool given = argc > 1 && fs::path(argv[1]).extension() == ".pdf";
    const int pages = argc > 1 && !given ? std::atoi(argv[1]) : 200;
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("standards_pdfa_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string source = (work / "source.pdf").string(), ours = (work / "ours.pdf").string(),
                      theirs = (work / "gs.pdf").string();
    if (given)
        fs::copy_file(argv[1], source, fs::copy_options::overwrite_existing);
    else
        std::ofstream(source, std::ios::binary) << makeDocument(pages);
    std::ifstream in(std::string(ORLO_ICC_PROFILE_DIR) + "/sRGB2014.icc", std::ios::binary);
    const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (profile.empty()) {
        std::fprintf(stderr, "no sRGB profile in %s\n", ORLO_ICC_PROFILE_DIR);
        return 1;
    }

    // Ours in a child of its own, so that its peak memory is its own.
    const auto [ourSeconds, ourPeak] = orlo::bench::timeInChildWithPeak([&] {
        VTQLibrary::VTQInitialize();
        bool ok = false;
        {
            VTQPDFDocument document;
            if (document.LoadDocument(source.c_str(), nullptr) == 0) {
                VTQPDFPDFA pdfa(document.GetDocument());
                ok = pdfa.GenerateDoc(PDFATypeA2b, reinterpret_cast<const unsigned char*>(profile.data()), profile.size()) &&
                     document.SaveAsCopy(ours.c_str(), VTQPDFDocumentSaveFull, 0);
            }
        }
        VTQLibrary::VTQTerminate();
        return ok;
    });
    if (ourSeconds < 0) {
        std::fprintf(stderr, "the conversion failed\n");
        return 1;
    }
    std::printf("engine PDF/A-2b: %d pages, %.2f s, peak %ld KiB, %ld bytes\n", pages, ourSeconds, ourPeak,
                long(fs::file_size(ours)));

    std::fflush(stdout);
    const auto [gsSeconds, gsPeak] = orlo::bench::timeToolWithPeak({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-dPDFA=2",
                                               "-dPDFACompatibilityPolicy=1", "-sColorConversionStrategy=RGB",
                                               "-sDEVICE=pdfwrite", "-o", theirs, source});
    if (gsSeconds < 0) {
        std::printf("ghostscript: not run or failed\n");
    } else {
        std::printf("ghostscript -dPDFA=2: %.2f s, peak %ld KiB, %ld bytes\n", gsSeconds, gsPeak, long(fs::file_size(theirs)));
        std::printf("ratio engine/ghostscript: time %.2f, peak memory %.2f\n", ourSeconds / gsSeconds,
                    double(ourPeak) / double(gsPeak));
    }
    if (argc <= 2)
        fs::remove_all(work);
    return 0;
}
