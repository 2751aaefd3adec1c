// Generates a text-heavy file of 1,000 pages and an image-heavy file, then compares in one run
// the engine document's optimised save:
//  - with the lossless settings against `qpdf --object-streams=generate --compress-streams=y
//    --recompress-flate` (target: no larger, at most twice the time), and
//  - with the image settings (colour JPEG down to 150 ppi) against the same qpdf run and against
//    `gs -sDEVICE=pdfwrite -dPDFSETTINGS=/ebook` (target: no larger at the same resolution).
// and on manual-shaped files (2,000+ pages, a link on every contents and index line, 30,000+
// links, fonts embedded, written with object streams by qpdf) with the lossless settings against
// the same qpdf run (target: at most 1.05 times qpdf's size and never above the source, at most
// 1.5 times qpdf's time).
// Prints sizes, median times (our time includes starting the engine in a process of its own)
// and the peak memory of our run. Usage: optimize_bench [work folder]
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/optimize/CPDF_CreatorCompress.h"
#include "core/optimize/Optimize.h"
#include "optimize/ManualFixture.h"
#include "optimize/OptimizeFixtures.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
                                   orlo::test::deflated(samples));
        const int contents = w.stream("", "q 612 0 0 792 0 0 cm /Im0 Do Q");
        w.pages.push_back(w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im0 " +
                                std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) + " 0 R >>"));
    }
    w.save(path);
}

// The lossless settings: clean-up of empty and unreachable objects, Flate for streams without
// a filter and for LZW, object streams. The image settings add colour and grey JPEG at 150 ppi
// above 225 ppi, as the /ebook setting of Ghostscript does.
constexpr uint32_t kLossless = OPT_RM_EMPTY_OBJECTS | OPT_FLATE_UNCOMPRESSED | OPT_LZW_TO_FLATE;

// The document's optimised save with the given settings; false on any failure.
bool ourWrite(const fs::path& in, const fs::path& out, bool images)
{
    VTQPDFDocument document;
    if (document.LoadDocument(in.c_str(), nullptr) != 0)
        return false;
    OPT_OPTIMIZE options;
    options.flag = kLossless | (images ? OPT_COMPRESS_IMAGE : 0u);
    options.col_image_opt = IMAGE_OPT(225, 150, 2, 40, 256);
    options.gra_image_opt = IMAGE_OPT(225, 150, 2, 40, 256);
    document.SetOptimizeOptions(options);
    return document.OptimizeSaveAsCopy(out.c_str(), 0);
}

int run(const std::vector<std::string>& argv)
{
    std::string command;
    for (const auto& a : argv)
        command += "'" + a + "' ";
    return std::system(command.c_str());
}

std::string g_self;

// The median time of `runs` runs of a command.
double timed(const std::vector<std::string>& argv, bool* ok = nullptr, int runs = 1)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int code = run(argv);
        times.push_back(seconds(start));
        if (ok)
            *ok = code == 0 && (i == 0 || *ok);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

uintmax_t sizeOf(const fs::path& file)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

// The images of a file as `pdfimages -list` sees them: count of each size, encoding and ppi.
std::string imageSummary(const fs::path& file)
{
    std::map<std::string, int> kinds;
    FILE* pipe = popen(("pdfimages -list '" + file.string() + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return {};
    char line[512];
    int row = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        if (++row <= 2)
            continue;
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string w; in >> w;)
            f.push_back(w);
        if (f.size() >= 14)
            ++kinds[f[3] + "x" + f[4] + " " + f[8] + " " + f[12] + "ppi"];
    }
    pclose(pipe);
    std::string out;
    for (const auto& [kind, count] : kinds)
        out += std::to_string(count) + " x " + kind + "; ";
    return out;
}

// Where the bytes of a written file go: each object's span (from its offset to the next
// object's) by kind. Shows how much the page and annotation dictionaries that stay out of object
// streams weigh against the rest.
std::string breakdown(const fs::path& file)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* volatile doc = nullptr;
    std::map<std::string, std::pair<int, int64_t>> kinds;
    fz_try(ctx) {
        doc = pdf_open_document(ctx, file.c_str());
        const int count = pdf_xref_len(ctx, doc);
        std::vector<std::pair<int64_t, int>> spans;
        for (int num = 1; num < count; ++num) {
            pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, num);
            if (entry->type == 'n')
                spans.emplace_back(entry->ofs, num);
        }
        std::sort(spans.begin(), spans.end());
        const int64_t end = static_cast<int64_t>(sizeOf(file));
        for (size_t i = 0; i < spans.size(); ++i) {
            const int64_t size = (i + 1 < spans.size() ? spans[i + 1].first : end) - spans[i].first;
            pdf_obj* obj = pdf_load_object(ctx, doc, spans[i].second);
            pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
            std::string kind = "other dictionaries";
            if (pdf_name_eq(ctx, type, PDF_NAME(ObjStm)))
                kind = "object streams";
            else if (pdf_name_eq(ctx, type, PDF_NAME(XRef)))
                kind = "cross-reference stream and trailer";
            else if (pdf_obj_num_is_stream(ctx, doc, spans[i].second))
                kind = "other streams";
            else if (pdf_name_eq(ctx, type, PDF_NAME(Page)))
                kind = "page dictionaries";
            else if (pdf_name_eq(ctx, type, PDF_NAME(Annot)))
                kind = "annotation dictionaries";
            pdf_drop_obj(ctx, obj);
            kinds[kind].first += 1;
            kinds[kind].second += size;
        }
    }
    fz_always(ctx) {
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) {
        return "(unreadable)";
    }
    std::string out;
    for (const auto& [kind, figures] : kinds)
        out += "    " + kind + ": " + std::to_string(figures.first) + " objects, " + std::to_string(figures.second) +
               " bytes\n";
    return out;
}

// Our run (in a process of its own, so that its peak memory is its own) against the peers.
void compare(const char* title, const fs::path& in, const fs::path& folder, bool images, int runs = 1)
{
    const std::string stem = in.stem().string();
    const fs::path ours = folder / (stem + "-ours.pdf"), qpdf = folder / (stem + "-qpdf.pdf"),
                   gs = folder / (stem + "-gs.pdf");
    std::printf("%s: input %ju bytes\n", title, sizeOf(in));
    std::fflush(stdout);
    bool ok = false;
    const double ourTime = timed({g_self, "--one", in.string(), ours.string(), images ? "1" : "0"}, &ok, runs);
    const double qpdfTime = timed({"qpdf", "--object-streams=generate", "--compress-streams=y", "--recompress-flate",
                                   in.string(), qpdf.string()},
                                  nullptr, runs);
    if (runs > 1)
        std::printf("  (median of %d runs each)\n", runs);
    const bool checked = std::system(("qpdf --check '" + ours.string() + "' >/dev/null 2>&1").c_str()) == 0;
    std::printf("  ours  %ju bytes, %.3f s%s, qpdf --check %s\n  qpdf  %ju bytes, %.3f s (size %.1f%%, time %.2fx)\n",
                ok ? sizeOf(ours) : 0, ourTime, ok ? "" : " (FAILED)", checked ? "ok" : "FAILED", sizeOf(qpdf), qpdfTime,
                100.0 * static_cast<double>(sizeOf(ours)) / static_cast<double>(std::max<uintmax_t>(1, sizeOf(qpdf))),
                ourTime / std::max(1e-9, qpdfTime));
    std::printf("  ours against the source: %.1f%%\n",
                100.0 * static_cast<double>(sizeOf(ours)) / static_cast<double>(std::max<uintmax_t>(1, sizeOf(in))));
    std::printf("  ours, by kind of top-level object:\n%s", breakdown(ours).c_str());
    if (images) {
        const double gsTime = timed({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                     "-dPDFSETTINGS=/ebook", "-sOutputFile=" + gs.string(), in.string()});
        std::printf("  gs /ebook %ju bytes, %.3f s (size %.1f%%)\n", sizeOf(gs), gsTime,
                    100.0 * static_cast<double>(sizeOf(ours)) / static_cast<double>(std::max<uintmax_t>(1, sizeOf(gs))));
        std::printf("  images ours: %s\n  images gs:   %s\n", imageSummary(ours).c_str(), imageSummary(gs).c_str());
    }
    std::fflush(stdout);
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
    if (!std::getenv("ORLO_BENCH_MANUALS_ONLY")) {
        makeTextFile(text);
        makeImageFile(image);
        compare("text, 1000 pages, lossless settings", text, folder, false);
        compare("images, 12 pages at 200 ppi, lossless settings", image, folder, false);
        compare("images, 12 pages at 200 ppi, image settings (JPEG to 150 ppi)", image, folder, true);
    }
    // Manuals as their producers and qpdf leave them.
    struct Manual {
        const char* title;
        const char* name;
        orlo::test::ManualShape shape;
    };
    const Manual manuals[] = {
        {"manual, 2,415 pages", "manual-a", {40, 2115, 260, 2}},
        {"manual, 2,000 pages", "manual-b", {30, 1740, 230, 4}},
    };
    for (const Manual& m : manuals) {
        const fs::path loose = folder / (std::string(m.name) + "-loose.pdf"), packed = folder / (std::string(m.name) + ".pdf");
        if (!orlo::test::writeManual(loose, m.shape) ||
            run({"qpdf", "--object-streams=generate", loose.string(), packed.string()}) != 0) {
            std::printf("%s: could not be made\n", m.title);
            continue;
        }
        std::printf("%s, %d links, written by qpdf with object streams\n", m.title, orlo::test::manualLinkCount(m.shape));
        compare(m.title, packed, folder, false, 5);
    }
    VTQLibrary::VTQTerminate();
    if (argc <= 1)
        fs::remove_all(folder);
    return 0;
}
