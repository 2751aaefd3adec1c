// Prints the rate of a PDF-to-PowerPoint conversion of a generated 100-page PDF (a heading,
// running text and a ruled table on every page) and the time LibreOffice's PDF import to PPTX
// takes for the same file; exits 1 when the conversion falls short of 20 pages/s.
//   conversion_office_pptx_bench [folder=/tmp]   the PDF and both outputs are made there

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/RunTool.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/nimbra_conversion.h"
#include "word/AnalysedPages.h"

namespace {

std::string show(float x, float y, int size, const std::string& value)
{
    return "BT /F1 " + std::to_string(size) + " Tf " + std::to_string(x) + " " + std::to_string(792 - y) + " Td (" +
           value + ") Tj ET\n";
}

std::string page_content(int n)
{
    std::string out = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
    out += show(72, 70, 18, "Slide heading " + std::to_string(n));
    for (int k = 0; k < 16; ++k)
        out += show(72, 110 + 14 * float(k), 10, "Point " + std::to_string(k) + " of the running text on this page");
    out += "0.8 w\n";
    for (int r = 0; r <= 3; ++r)
        out += "72 " + std::to_string(792 - (420 + 25 * r)) + " m 522 " + std::to_string(792 - (420 + 25 * r)) + " l S\n";
    for (int c = 0; c <= 3; ++c)
        out += std::to_string(72 + 150 * c) + " 372 m " + std::to_string(72 + 150 * c) + " 297 l S\n";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out += show(78 + 150 * float(c), 437 + 25 * float(r), 10, "value " + std::to_string(r * 3 + c));
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const int pages = 100;
    const std::filesystem::path pdf = folder / "conversion_office_pptx_bench.pdf";
    std::vector<std::string> create = {"mutool", "create", "-o", pdf.string()};
    for (int n = 1; n <= pages; ++n) {
        const std::filesystem::path page = folder / ("conversion_office_pptx_bench_" + std::to_string(n) + ".txt");
        std::ofstream(page) << page_content(n);
        create.push_back(page.string());
    }
    const bool made = orlo::bench::timeTool(create) >= 0;
    for (int n = 1; n <= pages; ++n)
        std::filesystem::remove(folder / ("conversion_office_pptx_bench_" + std::to_string(n) + ".txt"));
    if (!made) {
        std::fprintf(stderr, "mutool create failed\n");
        return 2;
    }

    nimbra::base::PDFManager::init();
    nimbra::base::ConvertOptions options;
    options.enable_ai_layout = false;
    options.enable_ocr = false;
    const std::filesystem::path pptx = folder / "conversion_office_pptx_bench.pptx";
    std::filesystem::remove(pptx);
    double seconds = 0;
    {
        word_fixtures::Regions regions;
        for (int n = 0; n < pages; ++n)
            regions[n] = {nimbra::base::Object(nimbra::base::kStandardTable, {70, 418, 524, 497}, 0.9f, 0)};
        const word_fixtures::AnalysedPages parser(regions);
        const auto start = std::chrono::steady_clock::now();
        const int result =
            nimbra::conversion::TPDFConversion::StartPDFToPpt(pdf.c_str(), "", pptx.c_str(), options, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 0) {
            std::fprintf(stderr, "conversion failed: %d\n", result);
            return 2;
        }
    }
    nimbra::base::PDFManager::release();
    const double rate = pages / seconds;
    std::printf("OrloPDF PowerPoint writer: %d pages in %.2f s, %.1f pages/s (target 20)\n", pages, seconds, rate);

    const std::filesystem::path office = folder / "conversion_office_pptx_bench_office";
    std::filesystem::create_directories(office);
    const double office_seconds = orlo::bench::timeTool(
        {"soffice", "--headless", "-env:UserInstallation=file://" + (office / "profile").string(),
         "--infilter=impress_pdf_import", "--convert-to", "pptx", "--outdir", office.string(), pdf.string()});
    if (office_seconds >= 0)
        std::printf("LibreOffice PDF import: %d pages in %.2f s, %.1f pages/s\n", pages, office_seconds,
                    pages / office_seconds);
    else
        std::printf("LibreOffice PDF import failed\n");
    return rate >= 20 ? 0 : 1;
}
