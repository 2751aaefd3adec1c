// Prints the rate of the PowerPoint, Excel and HTML conversions of a generated 100-page PDF (a
// heading, running text and a ruled table of five rows and four columns on every page; no OCR,
// no layout analysis) and the time LibreOffice's PDF import to PPTX takes for the same file;
// exits 1 when any conversion falls short of 20 pages/s.
//   conversion_office_bench [folder=/tmp]   the PDF and the outputs are made there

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

using Clock = std::chrono::steady_clock;
using nimbra::conversion::TPDFConversion;
using Start = nimbra::base::ErrorCode (*)(const char*, const char*, const char*, const nimbra::base::ConvertOptions&,
                                          nimbra::common::OCRCallback);

constexpr int kPages = 100;

std::string page_content(int n)
{
    auto text = [](float x, float y, const std::string& value) {
        return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(792 - y) + " Td (" + value + ") Tj ET\n";
    };
    std::string out = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + text(72, 60, "Sheet " + std::to_string(n));
    for (int k = 0; k < 16; ++k)
        out += text(72, 90 + 14 * float(k), "Row " + std::to_string(k) + " of the running text above the figures");
    const float xs[] = {72, 184, 296, 408, 520};
    out += "0.8 w\n";
    for (int r = 0; r <= 5; ++r) {
        const float y = 360 + 24 * float(r);
        out += "72 " + std::to_string(792 - y) + " m 520 " + std::to_string(792 - y) + " l S\n";
    }
    for (float x : xs)
        out += std::to_string(x) + " 432 m " + std::to_string(x) + " 312 l S\n";
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            out += text(xs[c] + 6, 360 + 24 * float(r) + 16, std::to_string(n * 100 + r * 4 + c));
    return out;
}

// Makes the PDF in `folder`; empty when mutool failed.
std::filesystem::path make_pdf(const std::filesystem::path& folder)
{
    const std::filesystem::path pdf = folder / "conversion_office_bench.pdf";
    std::vector<std::string> create = {"mutool", "create", "-o", pdf.string()};
    for (int n = 1; n <= kPages; ++n) {
        const std::filesystem::path page = folder / ("conversion_office_bench_" + std::to_string(n) + ".txt");
        std::ofstream(page) << page_content(n);
        create.push_back(page.string());
    }
    const bool made = orlo::bench::timeTool(create) >= 0;
    for (int n = 1; n <= kPages; ++n)
        std::filesystem::remove(folder / ("conversion_office_bench_" + std::to_string(n) + ".txt"));
    return made ? pdf : std::filesystem::path();
}

// Pages per second of one conversion, or a negative number when it failed.
double rate_of(Start start, const std::filesystem::path& pdf, const std::filesystem::path& output,
               const nimbra::base::ConvertOptions& options)
{
    std::filesystem::remove_all(output);
    const auto begin = Clock::now();
    const int result = start(pdf.c_str(), "", output.c_str(), options, nullptr);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (result != 0) {
        std::fprintf(stderr, "%s: conversion failed: %d\n", output.c_str(), result);
        return -1;
    }
    return kPages / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const std::filesystem::path pdf = make_pdf(folder);
    if (pdf.empty()) {
        std::fprintf(stderr, "mutool create failed\n");
        return 2;
    }
    nimbra::base::PDFManager::init();
    nimbra::base::ConvertOptions options;
    options.enable_ai_layout = false;
    options.enable_ocr = false;
    options.excel_all_content = true;
    const struct {
        const char* name;
        Start start;
        const char* output;
    } writers[] = {{"PowerPoint", &TPDFConversion::StartPDFToPpt, "conversion_office_bench.pptx"},
                   {"Excel", &TPDFConversion::StartPDFToExcel, "conversion_office_bench.xlsx"},
                   {"HTML", &TPDFConversion::StartPDFToHtml, "conversion_office_bench.html"}};
    bool fast = true;
    {
        word_fixtures::Regions regions;
        for (int n = 0; n < kPages; ++n)
            regions[n] = {nimbra::base::Object(nimbra::base::kStandardTable, {70, 358, 522, 482}, 0.9f, 0)};
        const word_fixtures::AnalysedPages parser(regions);
        for (const auto& writer : writers) {
            const double rate = rate_of(writer.start, pdf, folder / writer.output, options);
            if (rate < 0)
                return 2;
            std::printf("OrloPDF %s writer: %d pages, %.1f pages/s (target 20)\n", writer.name, kPages, rate);
            fast = fast && rate >= 20;
        }
    }
    nimbra::base::PDFManager::release();
    std::filesystem::remove_all(folder / "conversion_office_bench");

    const std::filesystem::path office = folder / "conversion_office_bench_office";
    std::filesystem::create_directories(office);
    const double office_seconds = orlo::bench::timeTool(
        {"soffice", "--headless", "-env:UserInstallation=file://" + (office / "profile").string(),
         "--infilter=impress_pdf_import", "--convert-to", "pptx", "--outdir", office.string(), pdf.string()});
    if (office_seconds >= 0)
        std::printf("LibreOffice PDF import to PPTX: %d pages in %.2f s, %.1f pages/s\n", kPages, office_seconds,
                    kPages / office_seconds);
    else
        std::printf("LibreOffice PDF import failed\n");
    return fast ? 0 : 1;
}
