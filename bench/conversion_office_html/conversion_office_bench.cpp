// Prints the rate of the Excel and the HTML conversion of a generated 100-page PDF (text and a
// ruled table on every page, no OCR, no layout analysis) and exits 1 when either falls short of
// 20 pages/s.
//   conversion_office_html_bench [folder=/tmp]   the PDF and the outputs are made there

#include <chrono>
#include <cstdio>

#include "OfficeBenchPdf.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/nimbra_conversion.h"

namespace {

using Clock = std::chrono::steady_clock;
using nimbra::conversion::TPDFConversion;

using Start = nimbra::base::ErrorCode (*)(const char*, const char*, const char*, const nimbra::base::ConvertOptions&,
                                          nimbra::common::OCRCallback);

// Pages per second of one conversion, or a negative number when it failed.
double rate_of(Start start, const std::filesystem::path& pdf, const std::filesystem::path& output,
               const nimbra::base::ConvertOptions& options, int pages)
{
    std::filesystem::remove_all(output);
    const auto begin = Clock::now();
    const int result = start(pdf.c_str(), "", output.c_str(), options, nullptr);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (result != 0) {
        std::fprintf(stderr, "%s: conversion failed: %d\n", output.c_str(), result);
        return -1;
    }
    return pages / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const int pages = 100;
    const std::filesystem::path pdf = office_bench::make_pdf(folder, "conversion_office_html_bench", pages);
    if (pdf.empty()) {
        std::fprintf(stderr, "mutool create failed\n");
        return 2;
    }
    nimbra::base::PDFManager::init();
    nimbra::base::ConvertOptions options;
    options.enable_ai_layout = false;
    options.enable_ocr = false;
    options.excel_all_content = true;
    double xlsx = 0, html = 0;
    {
        const word_fixtures::AnalysedPages parser(office_bench::table_regions(pages));
        xlsx = rate_of(&TPDFConversion::StartPDFToExcel, pdf, folder / "conversion_office_bench.xlsx", options, pages);
        html = rate_of(&TPDFConversion::StartPDFToHtml, pdf, folder / "conversion_office_bench.html", options, pages);
    }
    nimbra::base::PDFManager::release();
    std::filesystem::remove_all(folder / "conversion_office_bench");
    if (xlsx < 0 || html < 0)
        return 2;
    std::printf("OrloPDF Excel writer: %d pages, %.1f pages/s (target 20)\n", pages, xlsx);
    std::printf("OrloPDF HTML writer: %d pages, %.1f pages/s (target 20)\n", pages, html);
    return xlsx >= 20 && html >= 20 ? 0 : 1;
}
