// Times the font service's InitFont over the installed fonts and a 200-page save with font
// subsetting against the plain save of the same edited document, and prints the figures.
//   fonts_bench [pages=200] [rounds=3]
// With FONTS_BENCH_KEEP set, the input and the saved files stay in their folder for checking
// (qpdf --check, pdftotext, pdftoppm).
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/page/VTQPDFPage.h"
#include "support/FixtureFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A file of `pages` pages, each with a few lines of text in DejaVu Sans, not embedded.
std::string makeDocument(int pages)
{
    std::vector<std::string> objects;
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(5 + 2 * i) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        std::string content;
        for (int line = 0; line < 20; ++line)
            content += "BT /F1 11 Tf 50 " + std::to_string(740 - 30 * line) + " Td (Page " + std::to_string(i + 1) +
                       ", line " + std::to_string(line + 1) + ": The quick brown fox jumps over the lazy dog.) Tj ET\n";
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    return orlo::test::pdfFromObjects(objects);
}

// Loads the file, edits every page (its content written again) and saves it; returns the save's
// time, and in `withEdit` the time of the edits and the save together.
double editAndSave(const std::string& in, const std::string& out, bool subset, size_t* bytes, double* withEdit)
{
    VTQPDFDocument doc;
    if (doc.LoadDocument(in.c_str(), nullptr) != 0)
        return -1;
    const auto edit = Clock::now();
    for (int i = 0; i < doc.GetPageCount(); ++i) {
        VTQPDFPage page(&doc, i);
        page.ParseContent();
        VTQPDFPageContentGenerator generator(&page);
        generator.DirtyAllObject();
        generator.GenerateContent();
    }
    const auto start = Clock::now();
    if (!doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, subset ? 1 : 0))
        return -1;
    const double ms = msSince(start);
    *withEdit = msSince(edit);
    *bytes = std::filesystem::file_size(out);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    VTQLibrary::VTQInitialize();
    VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
    const auto start = Clock::now();
    fonts->InitFont();
    const double initMs = msSince(start);
    size_t faces = 0, families = 0;
    for (const auto& family : fonts->GetFontName()) {
        ++families;
        faces += family.postScriptNames.size();
    }
    std::printf("InitFont: %.1f ms, %zu families, %zu faces (12 of them the standard families), %zu installed names\n",
                initMs, families, faces, fonts->GetAllSystemFontNames().size());

    char folder[] = "/tmp/fonts-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string in = std::string(folder) + "/in.pdf";
    {
        std::ofstream(in, std::ios::binary) << makeDocument(pages);
    }
    std::vector<double> plain, subset, plainEdited, subsetEdited;
    size_t plainBytes = 0, subsetBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        double edited = 0;
        plain.push_back(editAndSave(in, std::string(folder) + "/plain.pdf", false, &plainBytes, &edited));
        plainEdited.push_back(edited);
        subset.push_back(editAndSave(in, std::string(folder) + "/subset.pdf", true, &subsetBytes, &edited));
        subsetEdited.push_back(edited);
    }
    const double p = median(plain), s = median(subset);
    const double pe = median(plainEdited), se = median(subsetEdited);
    std::printf("%d pages, every page edited: plain save %.1f ms (%zu bytes), subset save %.1f ms (%zu bytes), "
                "ratio %.2f (target <= 3)\n",
                pages, p, plainBytes, s, subsetBytes, p > 0 ? s / p : 0.0);
    std::printf("the edits and the save together: plain %.1f ms, subset %.1f ms, ratio %.2f\n", pe, se,
                pe > 0 ? se / pe : 0.0);
    if (!std::getenv("FONTS_BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    else
        std::printf("kept %s\n", folder);
    VTQLibrary::VTQTerminate();
    return 0;
}
