// Converts a generated image-heavy document (an RGB picture of its own, an indexed one, RGB text
// and a shading on every page) to PDF/X-4 with the engine's converter in the kit's CMYK profile
// and saves it, then runs Ghostscript with -dPDFX on the same file, and prints the time and the
// peak resident memory of both, and their ratio.
//   standards_pdfx_bench [pages=200] [work folder]
#include "bench/common/PdfObjects.h"
#include "bench/common/RunTool.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "standards/VTQPDFPdfX4.h"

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

constexpr int kSide = 256;

// Objects 3 to 5 are the shared font, indexed picture and shading; page i is object 6 + 3i, its
// content 7 + 3i and its own RGB picture 8 + 3i.
std::string makeDocument(int pages)
{
    std::vector<std::string> objects(size_t(5 + 3 * pages));
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(6 + 3 * i) + " 0 R ";
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects[2] = "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>";
    std::string palette, indexes;
    for (int c = 0; c < 256; ++c)
        palette += {char(c), char(255 - c), char(c / 2)};
    for (int p = 0; p < 64 * 64; ++p)
        indexes += char(p % 256);
    objects[3] = streamObject("/Type /XObject /Subtype /Image /Width 64 /Height 64 /BitsPerComponent 8 "
                              "/ColorSpace [/Indexed /DeviceRGB 255 <" + [&] {
                                  static const char* hex = "0123456789abcdef";
                                  std::string h;
                                  for (unsigned char c : palette)
                                      h += {hex[c >> 4], hex[c & 15]};
                                  return h;
                              }() + ">]",
                              indexes);
    objects[4] = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << /FunctionType 3 "
                 "/Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >> "
                 "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] /Bounds [0.5] /Encode [0 1 0 1] >> >>";
    for (int i = 0; i < pages; ++i) {
        std::string text = "0.2 0.3 0.8 rg BT /F1 11 Tf 50 780 Td 14 TL ";
        for (int line = 0; line < 10; ++line)
            text += "(Page " + std::to_string(i + 1) + " line " + std::to_string(line + 1) + ": a picture below) '\n";
        text += "ET q 400 0 0 400 100 200 cm /Im1 Do Q q 100 0 0 100 50 60 cm /Im2 Do Q "
                "q 200 60 200 100 re W n /Sh1 sh Q";
        objects[size_t(5 + 3 * i)] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                     std::to_string(7 + 3 * i) + " 0 R /Resources << /Font << /F1 3 0 R >> "
                                     "/XObject << /Im1 " + std::to_string(8 + 3 * i) + " 0 R /Im2 4 0 R >> "
                                     "/Shading << /Sh1 5 0 R >> >> >>";
        objects[size_t(6 + 3 * i)] = streamObject("", text);
        std::string pixels;
        pixels.reserve(size_t(kSide * kSide * 3));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels += {char(x + i), char(y * 3 + i), char((x ^ y) + i * 7)};
        objects[size_t(7 + 3 * i)] = streamObject("/Type /XObject /Subtype /Image /Width " + std::to_string(kSide) +
                                                      " /Height " + std::to_string(kSide) +
                                                      " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                                  pixels);
    }
    return orlo::bench::pdfFromObjects(objects);
}

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("standards_pdfx_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string source = (work / "source.pdf").string(), ours = (work / "ours.pdf").string(),
                      theirs = (work / "gs.pdf").string();
    std::ofstream(source, std::ios::binary) << makeDocument(pages);
    std::ifstream in(std::string(ORLO_ICC_PROFILE_DIR) + "/CoatedFOGRA39.icc", std::ios::binary);
    const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (profile.empty()) {
        std::fprintf(stderr, "no CMYK profile in %s\n", ORLO_ICC_PROFILE_DIR);
        return 1;
    }

    // Ours in a child of its own, so that its peak memory is its own.
    const auto [ourSeconds, ourPeak] = orlo::bench::timeInChildWithPeak([&] {
        VTQLibrary::VTQInitialize();
        VTQLibrary::GetVTQPDFFont()->InitFont();
        bool ok = false;
        {
            VTQPDFDocument document;
            if (document.LoadDocument(source.c_str(), nullptr) == 0) {
                VTQPDFPdfX4 pdfx(&document);
                pdfx.SetOutputIntent({reinterpret_cast<const unsigned char*>(profile.data()), profile.size()});
                // The conversion apart from the save, whose packing of the new streams is the
                // writer's and the same for every output.
                const auto converting = Clock::now();
                ok = pdfx.GeneratePDFX4() == VTQPDFPdfX4::Converted;
                const auto saving = Clock::now();
                ok = ok && document.SaveAsCopy(ours.c_str(), VTQPDFDocumentSaveFull, 0);
                std::printf("engine PDF/X-4 conversion %.2f s, save %.2f s\n",
                            std::chrono::duration<double>(saving - converting).count(),
                            std::chrono::duration<double>(Clock::now() - saving).count());
                std::fflush(stdout);
            }
        }
        VTQLibrary::VTQTerminate();
        return ok;
    });
    if (ourSeconds < 0) {
        std::fprintf(stderr, "the conversion failed\n");
        return 1;
    }
    std::printf("engine PDF/X-4: %d pages, %.2f s, peak %ld KiB, %ld bytes\n", pages, ourSeconds, ourPeak,
                long(fs::file_size(ours)));

    std::fflush(stdout);
    // Ghostscript converts to its own default CMYK profile: pdfwrite takes no output profile.
    const auto [gsSeconds, gsPeak] = orlo::bench::timeToolWithPeak({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-dPDFX",
                                               "-sColorConversionStrategy=CMYK", "-sDEVICE=pdfwrite", "-o", theirs,
                                               source});
    if (gsSeconds < 0) {
        std::printf("ghostscript: not run or failed\n");
    } else {
        std::printf("ghostscript -dPDFX: %.2f s, peak %ld KiB, %ld bytes\n", gsSeconds, gsPeak, long(fs::file_size(theirs)));
        std::printf("ratio engine/ghostscript: time %.2f, peak memory %.2f\n", ourSeconds / gsSeconds,
                    double(ourPeak) / double(gsPeak));
    }
    if (argc <= 2)
        fs::remove_all(work);
    return 0;
}
