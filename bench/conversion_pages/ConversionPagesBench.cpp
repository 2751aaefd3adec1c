// Converts each PDF to RTF and to DOCX on the default path, has LibreOffice lay both out as PDF and
// prints their page counts (pdfinfo) beside the source's, with the mean ratio of each kind and the
// files off by more than a tenth. Exits 1 when any file is.
//   conversion_pages_bench [--model PACKAGE] [--only rtf|docx] FOLDER PDF...
// FOLDER keeps the outputs and LibreOffice's PDFs (named after the source's parent folder and
// file), so that the worst ones can be looked at afterwards. With --model the page parser's model
// package is loaded, as the app does; without it the layout falls back to the rules.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/input/pdf_manager.h"
#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "support/FixtureFolder.h"

using nimbra::conversion::TPDFConversion;
using orlo::test::runTool;

namespace {

int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = runTool({"pdfinfo", pdf.string()}).output;
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// LibreOffice's page count of `document`, or -1 when it did not lay it out.
int laidOutPages(const std::filesystem::path& document, const std::filesystem::path& folder)
{
    const std::filesystem::path out = folder / "lo";
    const auto result = runTool({"timeout", "300", "soffice", "-env:UserInstallation=file://" + (folder / "lo-profile").string(),
                                 "--headless", "--convert-to", "pdf", "--outdir", out.string(), document.string()});
    if (result.exitCode != 0)
        return -1;
    const std::filesystem::path laid_out = out / (document.stem().string() + ".pdf");
    std::filesystem::rename(laid_out, folder / (document.filename().string() + ".pdf"));
    return pdfPages(folder / (document.filename().string() + ".pdf"));
}

}  // namespace

int main(int argc, char** argv)
{
    std::string model, only;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2)
        (std::string(argv[first]) == "--model" ? model : only) = argv[first + 1];
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [--model PACKAGE] [--only rtf|docx] FOLDER PDF...\n", argv[0]);
        return 2;
    }
    // LibreOffice takes its profile as a file:// address, which a relative path does not make: it
    // would wait out its time-out on every file.
    const std::filesystem::path folder = std::filesystem::absolute(argv[first]);
    std::filesystem::create_directories(folder);
    nimbra::base::PDFManager::init();
    if (!model.empty() &&
        nimbra::common::LibraryManager::SetPagemindModel(model.c_str(), {nimbra::base::kOcrEnglish}) != nimbra::base::kSuccess) {
        std::fprintf(stderr, "the model package %s does not load\n", model.c_str());
        return 2;
    }
    const nimbra::base::ConvertOptions defaults;
    const char* kinds[] = {"rtf", "docx"};
    double ratio_sum[2] = {0, 0};
    int counted[2] = {0, 0}, off = 0;
    std::printf("%-44s %6s %6s %6s\n", "file", "source", "rtf", "docx");
    for (int k = first + 1; k < argc; ++k) {
        const std::filesystem::path pdf = argv[k];
        const std::string name = pdf.parent_path().filename().string() + "-" + pdf.stem().string();
        const int source = pdfPages(pdf);
        int pages[2] = {-1, -1};
        for (int kind = 0; kind < 2; ++kind) {
            if (!only.empty() && only != kinds[kind])
                continue;
            const std::filesystem::path out = folder / (name + "." + kinds[kind]);
            std::filesystem::remove(out);  // beside an existing file the conversion picks a new name
            const int result = kind == 0 ? TPDFConversion::StartPDFToRtf(pdf.c_str(), "", out.c_str(), defaults, nullptr)
                                         : TPDFConversion::StartPDFToWord(pdf.c_str(), "", out.c_str(), defaults, nullptr);
            if (result != nimbra::base::kSuccess)
                continue;
            pages[kind] = laidOutPages(out, folder);
            if (pages[kind] > 0 && source > 0) {
                const double ratio = double(pages[kind]) / source;
                ratio_sum[kind] += ratio;
                ++counted[kind];
                off += ratio > 1.1 || ratio < 0.9;
            }
        }
        std::printf("%-44s %6d %6d %6d\n", name.c_str(), source, pages[0], pages[1]);
        std::fflush(stdout);
    }
    for (int kind = 0; kind < 2; ++kind)
        if (counted[kind])
            std::printf("%s: mean %.2f x the source over %d files\n", kinds[kind], ratio_sum[kind] / counted[kind],
                        counted[kind]);
    std::printf("%d outputs off by more than a tenth\n", off);
    if (!model.empty())
        nimbra::common::LibraryManager::ReleasePagemindModel();
    nimbra::base::PDFManager::release();
    return off ? 1 : 0;
}
