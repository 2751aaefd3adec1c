// Converts one generated document of real-shaped pages (a paragraph of text in an embedded face,
// vector drawings, a photo and a translucent panel on each) to PDF/A-1b, PDF/A-2b, PDF/X-4 and
// PDF/UA-1 with the engine and saves each, then has Ghostscript write the same file for the same
// part, and prints both sizes and times and their ratios.
//   standard_outputs_bench [pages=200] [work folder] [parts, e.g. UA or A-2b,X-4: all when absent]
// The source is packed by qpdf (compressed streams, object streams) as such files usually are.
#include "bench/common/PdfObjects.h"
#include "bench/common/RunTool.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFToStandardPDF.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPhotos = 8;
constexpr int kPhotoWidth = 480, kPhotoHeight = 320;

std::string stream(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A photo-like RGB picture (smooth shading with fine texture), JPEG at quality 85.
std::string photo(int seed)
{
    std::vector<unsigned char> pixels(size_t(kPhotoWidth) * kPhotoHeight * 3);
    unsigned noise = 12345u + unsigned(seed) * 7919u;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int((noise >> 16) & 15) - 8;
            const double u = double(x) / kPhotoWidth, v = double(y) / kPhotoHeight;
            unsigned char* p = &pixels[(size_t(y) * kPhotoWidth + x) * 3];
            const double sky = 0.5 + 0.5 * std::sin(6.0 * u + seed);
            p[0] = static_cast<unsigned char>(std::clamp(60.0 + 150.0 * v * sky + grain, 0.0, 255.0));
            p[1] = static_cast<unsigned char>(std::clamp(90.0 + 100.0 * (1 - v) + grain, 0.0, 255.0));
            p[2] = static_cast<unsigned char>(std::clamp(140.0 + 90.0 * sky * (1 - v) + grain, 0.0, 255.0));
        }
    }
    jpeg_compress_struct info {};
    jpeg_error_mgr error {};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kPhotoWidth;
    info.image_height = kPhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[size_t(info.next_scanline) * kPhotoWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Objects: 1 catalogue, 2 pages, 3 font, 4 descriptor, 5 font program, 6 translucent state,
// 7.. the photos, then a page and its content for every page.
std::string makeDocument(int pages)
{
    const std::string program = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const int firstPhoto = 7, firstPage = firstPhoto + kPhotos;
    std::vector<std::string> objects;
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    // The program's own advances, as a file made from it carries them.
    std::string widths;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) == 0 &&
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()), FT_Long(program.size()), 0, &face) == 0) {
        for (FT_ULong c = 32; c <= 126; ++c) {
            const bool loaded = FT_Load_Char(face, c, FT_LOAD_NO_SCALE) == 0;
            widths += std::to_string(loaded ? (face->glyph->advance.x * 1000 + face->units_per_EM / 2) / face->units_per_EM : 0) + " ";
        }
        FT_Done_Face(face);
    }
    if (library)
        FT_Done_FreeType(library);
    objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 /Widths [" +
                      widths + "] /Encoding /WinAnsiEncoding /FontDescriptor 4 0 R >>");
    objects.push_back("<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
                      "/ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 5 0 R >>");
    objects.push_back(stream("/Length1 " + std::to_string(program.size()), program));
    objects.push_back("<< /Type /ExtGState /ca 0.5 /CA 0.5 >>");
    for (int i = 0; i < kPhotos; ++i)
        objects.push_back(stream("/Type /XObject /Subtype /Image /Width " + std::to_string(kPhotoWidth) + " /Height " +
                                     std::to_string(kPhotoHeight) +
                                     " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                                 photo(i)));
    static const char* const kWords[] = {"archive", "report", "figure", "quarter", "survey", "growth", "region",
                                         "market", "measure", "result", "sample", "value", "table", "review"};
    for (int i = 0; i < pages; ++i) {
        std::string content = "BT /F1 10 Tf 56 760 Td 13 TL\n";
        for (int line = 0; line < 36; ++line) {
            std::string text = "Page " + std::to_string(i + 1) + ":";
            for (int w = 0; w < 9; ++w)
                text += std::string(" ") + kWords[(i * 7 + line * 3 + w * 5) % 14];
            content += "(" + text + ") '\n";
        }
        content += "ET\n";
        // A chart: axes, bars in colour and a curve.
        content += "q 0.6 w 0 0 0 RG 320 90 m 320 290 l 560 290 m 320 290 m 320 90 l 560 90 l S\n";
        for (int b = 0; b < 8; ++b) {
            const int h = 20 + ((i * 13 + b * 29) % 170);
            content += std::to_string(0.1 * b) + " 0.4 " + std::to_string(1.0 - 0.1 * b) + " rg " +
                       std::to_string(330 + 28 * b) + " 90 18 " + std::to_string(h) + " re f\n";
        }
        content += "0.8 0.1 0.1 RG 1.5 w 320 120 m 400 260 460 100 560 240 c S Q\n";
        content += "q 200 0 0 133 56 90 cm /Im" + std::to_string(i % kPhotos) + " Do Q\n";
        content += "q /GS1 gs 1 0.8 0 rg 40 70 240 170 re f Q\n";
        std::string xobjects;
        for (int p = 0; p < kPhotos; ++p)
            xobjects += "/Im" + std::to_string(p) + " " + std::to_string(firstPhoto + p) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> "
                          "/ExtGState << /GS1 6 0 R >> /XObject << " + xobjects + ">> >> >>");
        objects.push_back(stream("", content));
    }
    std::string pdf = orlo::bench::pdfFromObjects(objects);
    const std::string root = "/Root 1 0 R";
    pdf.replace(pdf.find(root), root.size(), root + " /Info << /Title (Field Survey) /Author (Survey Team) "
                                                    "/CreationDate (D:20230102030405Z) >>");
    return pdf;
}

struct Output {
    const char* name;
    PDFStandardType type;
    const char* profile;
    std::vector<std::string> ghostscript;  // the options Ghostscript is given for the same part
};

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const fs::path work =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("standard_outputs_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string plain = (work / "plain.pdf").string(), source = (work / "source.pdf").string();
    std::ofstream(plain, std::ios::binary) << makeDocument(pages);
    if (orlo::bench::timeTool({"qpdf", "--compress-streams=y", "--object-streams=generate", plain, source}, true) < 0) {
        std::fprintf(stderr, "qpdf could not pack the source\n");
        return 1;
    }
    std::printf("source: %d pages, %ld bytes\n", pages, long(fs::file_size(source)));

    const std::string profiles = ORLO_ICC_PROFILE_DIR;
    const std::vector<Output> outputs = {
        {"PDF/A-1b", {1, 1, 2}, "sRGB2014.icc", {"-dPDFA=1", "-dPDFACompatibilityPolicy=1", "-sColorConversionStrategy=RGB"}},
        {"PDF/A-2b", {1, 2, 2}, "sRGB2014.icc", {"-dPDFA=2", "-dPDFACompatibilityPolicy=1", "-sColorConversionStrategy=RGB"}},
        {"PDF/X-4", {2, 4, 0}, "CoatedFOGRA39.icc", {"-dPDFX", "-sColorConversionStrategy=CMYK"}},
        // Ghostscript writes no PDF/UA: its plain rewrite is the peer.
        {"PDF/UA-1", {4, 1, 0}, "sRGB2014.icc", {}},
    };
    const std::string parts = argc > 3 ? std::string(",") + argv[3] + "," : std::string();
    int failed = 0;
    for (size_t n = 0; n < outputs.size(); ++n) {
        const Output& output = outputs[n];
        if (!parts.empty() && parts.find("," + std::string(output.name + 4) + ",") == std::string::npos)
            continue;
        // Each pair is kept while the folder is, to be looked at.
        const std::string ours = (work / ("ours-" + std::to_string(n) + ".pdf")).string(),
                          theirs = (work / ("gs-" + std::to_string(n) + ".pdf")).string();
        const std::string profile = profiles + "/" + output.profile;
        std::fflush(stdout);
        const auto start = Clock::now();
        // Ours in a child of its own, so that each conversion starts from a fresh engine.
        const pid_t pid = fork();
        if (pid == 0) {
            VTQLibrary::VTQInitialize();
            bool ok = false;
            {
                VTQPDFDocument document;
                if (document.LoadDocument(source.c_str(), nullptr) == 0) {
                    VTQPDFToStandardPDF front(&document);
                    const std::u16string title = u"Field Survey";
                    front.SetConfig({reinterpret_cast<const unsigned short*>(title.data()), int32_t(title.size()), 4});
                    ok = front.GenerateDocToStandardPDF(output.type, profile) &&
                         document.SaveAsCopy(ours.c_str(), VTQPDFDocumentSaveWithoutSecurity, 1);
                }
            }
            VTQLibrary::VTQTerminate();
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const double ourSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%-9s engine: the conversion failed\n", output.name);
            ++failed;
            continue;
        }
        const long ourSize = long(fs::file_size(ours));
        std::vector<std::string> gs = {"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite"};
        gs.insert(gs.end(), output.ghostscript.begin(), output.ghostscript.end());
        gs.insert(gs.end(), {"-o", theirs, source});
        const double gsSeconds = orlo::bench::timeTool(gs, true);
        if (gsSeconds < 0) {
            std::printf("%-9s engine %.2f s %ld bytes; ghostscript not run or failed\n", output.name, ourSeconds, ourSize);
            continue;
        }
        const long gsSize = long(fs::file_size(theirs));
        std::printf("%-9s engine %.2f s %ld bytes | ghostscript %.2f s %ld bytes | size ratio %.2f, time ratio %.2f\n",
                    output.name, ourSeconds, ourSize, gsSeconds, gsSize, double(ourSize) / double(gsSize),
                    ourSeconds / gsSeconds);
    }
    if (argc <= 2)
        fs::remove_all(work);
    return failed ? 1 : 0;
}
