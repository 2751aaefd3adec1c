// Converts one generated document of real-shaped pages (a paragraph of text in an embedded face,
// vector drawings, a photo and a translucent panel on each) to PDF/A-1b, PDF/A-2b, PDF/X-4 and
// PDF/UA-1 with the engine and saves each, then has Ghostscript write the same file for the same
// part, and prints both sizes and times and their ratios. Each output is also drawn by Ghostscript
// for its output condition beside the source drawn the same way, and the difference is printed as
// the render RMSE, over the page and over each kind of object on it.
//   standard_outputs_bench [pages=200] [work folder] [parts, e.g. UA or A-2b,X-4: all when absent]
// The source is packed by qpdf (compressed streams, object streams) as such files usually are.
#include "bench/common/PdfObjects.h"
#include "bench/common/RunTool.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFToStandardPDF.h"

#include <algorithm>
#include <cctype>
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
#include <lcms2.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using orlo::bench::streamObject;

namespace {

constexpr int kPhotos = 8;
constexpr int kPhotoWidth = 480, kPhotoHeight = 320;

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
    objects.push_back(streamObject("/Length1 " + std::to_string(program.size()), program));
    objects.push_back("<< /Type /ExtGState /ca 0.5 /CA 0.5 >>");
    for (int i = 0; i < kPhotos; ++i)
        objects.push_back(streamObject("/Type /XObject /Subtype /Image /Width " + std::to_string(kPhotoWidth) +
                                           " /Height " + std::to_string(kPhotoHeight) +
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
        objects.push_back(streamObject("", content));
    }
    std::string pdf = orlo::bench::pdfFromObjects(objects);
    const std::string root = "/Root 1 0 R";
    pdf.replace(pdf.find(root), root.size(), root + " /Info << /Title (Field Survey) /Author (Survey Team) "
                                                    "/CreationDate (D:20230102030405Z) >>");
    return pdf;
}


// A page as Ghostscript draws it for an output condition, in sRGB.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// The first `pages` pages of `pdf` drawn at 72 dpi for the output profile. For a CMYK profile
// Ghostscript draws into that profile's CMYK (device CMYK taken as already in it, as the output
// intent says) and the raster is brought to sRGB through the same profile, relative colorimetric;
// RGB content of the source thus goes through Ghostscript's own conversion, and the comparison
// sees what a press would print. For an RGB profile the page is drawn in it directly.
std::vector<Raster> drawForCondition(const std::string& pdf, const std::string& profile, int pages, const fs::path& stem)
{
    cmsHPROFILE output = cmsOpenProfileFromFile(profile.c_str(), "r");
    if (!output)
        return {};
    const bool cmyk = cmsGetColorSpace(output) == cmsSigCmykData;
    std::vector<std::string> gs = {"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-r72", "-dFirstPage=1",
                                   "-dLastPage=" + std::to_string(pages), cmyk ? "-sDEVICE=pamcmyk32" : "-sDEVICE=ppmraw",
                                   "-sOutputICCProfile=" + profile};
    if (cmyk)
        gs.push_back("-sDefaultCMYKProfile=" + profile);
    gs.insert(gs.end(), {"-o", stem.string() + "-%d.pnm", pdf});
    std::vector<Raster> rasters;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM toRGB =
        cmyk ? cmsCreateTransform(output, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0) : nullptr;
    if (orlo::bench::timeTool(gs, true) >= 0 && (toRGB || !cmyk)) {
        for (int page = 1; page <= pages; ++page) {
            const std::string file = stem.string() + "-" + std::to_string(page) + ".pnm";
            const std::string bytes = fileBytes(file);
            fs::remove(file);
            // P6 (ppmraw) or P7 (pamcmyk32): a header of words, then the samples.
            Raster raster;
            size_t at = 0;
            auto word = [&] {
                while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#'))
                    if (bytes[at] == '#')
                        at = std::min(bytes.find('\n', at), bytes.size());
                    else
                        ++at;
                const size_t from = at;
                while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])))
                    ++at;
                return bytes.substr(from, at - from);
            };
            const std::string magic = word();
            if (magic == "P6") {
                raster.width = std::atoi(word().c_str());
                raster.height = std::atoi(word().c_str());
                word();
            } else {
                for (std::string key = word(); !key.empty() && key != "ENDHDR"; key = word())
                    if (key == "WIDTH")
                        raster.width = std::atoi(word().c_str());
                    else if (key == "HEIGHT")
                        raster.height = std::atoi(word().c_str());
            }
            ++at;
            const size_t pixels = size_t(std::max(raster.width, 0)) * size_t(std::max(raster.height, 0));
            const size_t channels = magic == "P6" ? 3 : 4;
            if (pixels == 0 || bytes.size() < at + pixels * channels)
                break;
            raster.rgb.resize(pixels * 3);
            if (channels == 3)
                std::copy_n(bytes.begin() + std::ptrdiff_t(at), pixels * 3, raster.rgb.begin());
            else
                cmsDoTransform(toRGB, bytes.data() + at, raster.rgb.data(), cmsUInt32Number(pixels));
            rasters.push_back(std::move(raster));
        }
    }
    if (toRGB)
        cmsDeleteTransform(toRGB);
    cmsCloseProfile(srgb);
    cmsCloseProfile(output);
    return rasters;
}

// A part of the generated page, in points: the box, less an inner box that belongs to another part.
struct Region {
    const char* name;
    double x0, y0, x1, y1;
    double outX0 = 0, outY0 = 0, outX1 = 0, outY1 = 0;
};

const Region kRegions[] = {
    {"page", 0, 0, 612, 792},
    {"text", 50, 295, 560, 772},
    {"chart", 318, 88, 562, 292},
    {"photo under the panel", 56, 90, 256, 223},
    {"panel", 40, 70, 280, 240, 56, 90, 256, 223},
};

// The root mean square of the difference of the samples within the region, 0 to 1 of full scale;
// negative when the pages cannot be compared.
double renderRMSE(const std::vector<Raster>& a, const std::vector<Raster>& b, const Region& region)
{
    if (a.empty() || a.size() != b.size())
        return -1;
    double sum = 0;
    size_t count = 0;
    for (size_t page = 0; page < a.size(); ++page) {
        const Raster &p = a[page], &q = b[page];
        if (p.width != q.width || p.height != q.height)
            return -1;
        const double scale = p.width / 612.0;
        for (int y = 0; y < p.height; ++y) {
            const double py = (p.height - 0.5 - y) / scale;  // points, y up
            if (py < region.y0 || py >= region.y1)
                continue;
            for (int x = 0; x < p.width; ++x) {
                const double px = (x + 0.5) / scale;
                if (px < region.x0 || px >= region.x1 ||
                    (px >= region.outX0 && px < region.outX1 && py >= region.outY0 && py < region.outY1))
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (size_t(y) * size_t(p.width) + size_t(x)) * 3 + size_t(c);
                    const double d = (double(p.rgb[i]) - double(q.rgb[i])) / 255.0;
                    sum += d * d;
                    ++count;
                }
            }
        }
    }
    return count ? std::sqrt(sum / double(count)) : -1;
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
        // Ours in a child of its own, so that each conversion starts from a fresh engine.
        const double ourSeconds = orlo::bench::timeInChildWithPeak([&] {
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
            return ok;
        }).first;
        if (ourSeconds < 0) {
            std::printf("%-9s engine: the conversion failed\n", output.name);
            ++failed;
            continue;
        }
        const long ourSize = long(fs::file_size(ours));
        constexpr int kComparedPages = 4;
        const std::vector<Raster> drawnSource =
            drawForCondition(source, profile, std::min(pages, kComparedPages), work / ("source-" + std::to_string(n)));
        const std::vector<Raster> drawnOurs =
            drawForCondition(ours, profile, std::min(pages, kComparedPages), work / ("ours-" + std::to_string(n)));
        std::printf("%-9s render RMSE against the source drawn for %s, %zu pages:", output.name, output.profile,
                    drawnSource.size());
        for (const Region& region : kRegions) {
            const double rmse = renderRMSE(drawnSource, drawnOurs, region);
            if (rmse < 0)
                std::printf(" %s not compared", region.name);
            else
                std::printf(" %s %.2f %%", region.name, 100 * rmse);
            std::printf(&region == &kRegions[std::size(kRegions) - 1] ? "\n" : ",");
        }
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
