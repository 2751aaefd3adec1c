// Generates a text-heavy file of 1,000 pages and an image-heavy file, then compares in one run:
//  - the object-stream writer (every object that may be packed, 200 to a stream) against
//    `qpdf --object-streams=generate --compress-streams=y --recompress-flate`, and
//  - image recompression (colour JPEG down to 150 ppi) plus the writer against the same qpdf run.
// Prints sizes, times (our time includes starting the engine in a process of its own) and the
// peak memory of our run. Usage: optimize_bench [work folder]
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQLibrary.h"
#include "core/optimize/CPDF_CreatorCompress.h"
#include "core/optimize/Optimize.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string deflate(const std::string& data)
{
    fz_context* ctx = vtq::ctx();
    size_t length = 0;
    unsigned char* out = fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(data.data()),
                                              data.size(), FZ_DEFLATE_DEFAULT);
    std::string s(reinterpret_cast<char*>(out), length);
    fz_free(ctx, out);
    return s;
}

// Objects as text; object 1 the catalog, 2 the page tree.
struct Writer {
    std::vector<std::string> objects{"", "", ""};
    std::vector<int> pages;
    int add(const std::string& body)
    {
        objects.push_back(body);
        return static_cast<int>(objects.size()) - 1;
    }
    int stream(const std::string& dict, const std::string& data)
    {
        return add("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    }
    void save(const fs::path& path)
    {
        objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
        std::string kids;
        for (int p : pages)
            kids += std::to_string(p) + " 0 R ";
        objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
        std::ofstream f(path, std::ios::binary);
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets(objects.size());
        for (size_t i = 1; i < objects.size(); ++i) {
            offsets[i] = out.size();
            out += std::to_string(i) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = out.size();
        out += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
        char line[32];
        for (size_t i = 1; i < objects.size(); ++i) {
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[i]);
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(objects.size()) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
    }
};

void makeTextFile(const fs::path& path)
{
    Writer w;
    const int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int p = 0; p < 1000; ++p) {
        std::string content = "BT /F1 10 Tf 12 TL 56 760 Td\n";
        for (int line = 0; line < 55; ++line)
            content += "(Line " + std::to_string(line) + " of page " + std::to_string(p + 1) +
                       ": the quick brown fox jumps over the lazy dog.) '\n";
        content += "ET\n";
        const int contents = w.stream("", content);  // unfiltered, as many producers leave it
        const int link = w.add("<< /Type /Annot /Subtype /Link /Rect [56 40 200 60] /Border [0 0 0] /A << /S /URI "
                               "/URI (https://example.org/" + std::to_string(p) + ") >> >>");
        const int page = w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                               std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(contents) +
                               " 0 R /Annots [" + std::to_string(link) + " 0 R] >>");
        w.pages.push_back(page);
    }
    w.save(path);
}

void makeImageFile(const fs::path& path)
{
    Writer w;
    const int width = 1700, height = 2200;  // a letter page at 200 ppi
    for (int p = 0; p < 12; ++p) {
        std::string samples(static_cast<size_t>(width) * height * 3, '\0');
        uint32_t seed = 7u + static_cast<uint32_t>(p);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    const double v = 127 + 100 * std::sin((x + 40 * c + p * 13) / 97.0) * std::cos((y - 30 * c) / 131.0);
                    samples[(static_cast<size_t>(y) * width + x) * 3 + c] =
                        static_cast<char>(std::min(255, std::max(0, static_cast<int>(v) + static_cast<int>((seed >> 16) % 7) - 3)));
                }
        const int image = w.stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                       std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                                   deflate(samples));
        const int contents = w.stream("", "q 612 0 0 792 0 0 cm /Im0 Do Q");
        w.pages.push_back(w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im0 " +
                                std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) + " 0 R >>"));
    }
    w.save(path);
}

struct FileSink {
    FPDF_FILEWRITE base;
    FILE* file = nullptr;
};

int writeBlock(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    return std::fwrite(data, 1, size, reinterpret_cast<FileSink*>(self)->file) == size ? 1 : 0;
}

// Opens, optionally recompresses images, packs and writes; false on any failure.
bool ourWrite(const fs::path& in, const fs::path& out, bool images)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = pdf_open_document(ctx, in.c_str());
    if (images) {
        Optimize optimize(doc);
        optimize.SetColImageOpt(IMAGE_OPT(225, 150, 2, 40, 256));
        optimize.RecompressImages();
    }
    const int count = pdf_xref_len(ctx, doc);
    // What the optimiser's stream re-encoding does before the writer runs: Flate for streams
    // without a filter.
    for (int num = 1; num < count; ++num) {
        if (!pdf_obj_num_is_stream(ctx, doc, num))
            continue;
        pdf_obj* ref = pdf_new_indirect(ctx, doc, num, 0);
        if (!pdf_dict_get(ctx, ref, PDF_NAME(Filter))) {
            fz_buffer* data = pdf_load_stream(ctx, ref);
            size_t length = 0;
            unsigned char* deflated = fz_new_deflated_data_from_buffer(ctx, &length, data, FZ_DEFLATE_DEFAULT);
            fz_buffer* packed = fz_new_buffer_from_data(ctx, deflated, length);
            pdf_dict_put(ctx, ref, PDF_NAME(Filter), PDF_NAME(FlateDecode));
            pdf_update_stream(ctx, doc, ref, packed, 1);
            fz_drop_buffer(ctx, packed);
            fz_drop_buffer(ctx, data);
        }
        pdf_drop_obj(ctx, ref);
    }
    std::vector<std::vector<uint32_t>> plan(1);
    for (int num = 1; num < count; ++num) {
        if (!CPDF_CreatorCompress::CanPack(doc, static_cast<uint32_t>(num)))
            continue;
        if (plan.back().size() == 200)
            plan.emplace_back();
        plan.back().push_back(static_cast<uint32_t>(num));
    }
    FileSink sink;
    sink.base.WriteBlock = writeBlock;
    sink.file = std::fopen(out.c_str(), "wb");
    bool ok = false;
    {
        CPDF_CreatorCompress writer(doc, &sink.base);
        writer.SetObjectStreams(plan);
        ok = writer.Create(2);
    }
    ok = std::fclose(sink.file) == 0 && ok;
    pdf_drop_document(ctx, doc);
    return ok;
}

int run(const std::vector<std::string>& argv)
{
    std::string command;
    for (const auto& a : argv)
        command += "'" + a + "' ";
    return std::system(command.c_str());
}

std::string g_self;

void compare(const char* title, const fs::path& in, const fs::path& folder, bool images)
{
    const std::string stem = in.stem().string();
    const fs::path ours = folder / (stem + "-ours.pdf"), theirs = folder / (stem + "-qpdf.pdf");
    std::printf("%s: input %ju bytes\n", title, static_cast<uintmax_t>(fs::file_size(in)));
    std::fflush(stdout);
    // Our run in a process of its own, so that its peak memory is its own.
    auto start = std::chrono::steady_clock::now();
    const bool ok = run({g_self, "--one", in.string(), ours.string(), images ? "1" : "0"}) == 0;
    const double ourTime = seconds(start);
    start = std::chrono::steady_clock::now();
    run({"qpdf", "--object-streams=generate", "--compress-streams=y", "--recompress-flate", in.string(), theirs.string()});
    const double theirTime = seconds(start);
    const int check = run({"qpdf", "--check", ours.string()}) ;
    std::printf("  ours  %ju bytes, %.3f s%s, qpdf --check %s\n  qpdf  %ju bytes, %.3f s\n",
                static_cast<uintmax_t>(ok ? fs::file_size(ours) : 0), ourTime,
                ok ? "" : " (FAILED)", check == 0 ? "ok" : "FAILED", static_cast<uintmax_t>(fs::file_size(theirs)),
                theirTime);
}

}  // namespace

int main(int argc, char** argv)
{
    g_self = argv[0];
    if (argc == 5 && std::string(argv[1]) == "--one") {
        VTQLibrary::VTQInitialize();
        const bool ok = ourWrite(argv[2], argv[3], std::string(argv[4]) == "1");
        VTQLibrary::VTQTerminate();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("  (our run: peak memory %ld KiB)\n", usage.ru_maxrss);
        return ok ? 0 : 1;
    }
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("orlo-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();
    const fs::path text = folder / "text.pdf", image = folder / "images.pdf";
    makeTextFile(text);
    makeImageFile(image);
    compare("text, 1000 pages, lossless (unfiltered streams Flate-coded first)", text, folder, false);
    compare("images, 12 pages at 200 ppi, JPEG to 150 ppi", image, folder, true);
    VTQLibrary::VTQTerminate();
    if (argc <= 1)
        fs::remove_all(folder);
    return 0;
}
