// Times the real conversion (the library's own page parser, its default options, no OCR and
// no page analysis) of a TeX-made manual to text and to JSON without images, against pdftotext
// on the same file, each the median of a few rounds in one run.
//   conversion_speed_bench [pages=100] [rounds=3]
// Target: text and JSON each at most 1.5 times pdftotext's time.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "conversion/input/pdf_manager.h"
#include "conversion/nimbra_conversion.h"
#include "support/FixtureFolder.h"

using nimbra::base::ConvertOptions;
using nimbra::conversion::TPDFConversion;

namespace {

double median_seconds(int rounds, const std::function<bool()>& run)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        if (!run())
            return -1;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A manual of about `pages` pages: per section a heading, three paragraphs, a ruled table and
// a code listing, as the manuals people convert are made.
std::string manual(int pages)
{
    std::string tex = "\\documentclass[11pt]{article}\\usepackage[margin=2.5cm]{geometry}"
                      "\\begin{document}\n";
    const std::string paragraph =
        "The converter reads each page of the document, finds its paragraphs, lists and tables, and writes "
        "them in the order a reader follows. Options decide which pages are read and whether pictures are "
        "kept; the defaults suit most manuals. A page that cannot be read is reported, and nothing is lost. ";
    for (int s = 0; s < pages; ++s) {
        tex += "\\section{Section " + std::to_string(s + 1) + "}\n";
        for (int p = 0; p < 3; ++p)
            tex += paragraph + paragraph + "\n\n";
        tex += "\\begin{tabular}{|l|l|r|}\\hline Option & Meaning & Default \\\\\\hline\n";
        for (int r = 0; r < 5; ++r)
            tex += "option" + std::to_string(r) + " & what it changes & " + std::to_string(r * 10) + " \\\\\\hline\n";
        tex += "\\end{tabular}\n\n\\begin{verbatim}\nconvert --pages 1-" + std::to_string(s + 2) +
               " input.pdf output.txt\n\\end{verbatim}\n\\newpage\n";
    }
    return tex + "\\end{document}\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    orlo::test::FixtureFolder folder;
    folder.writeFile("manual.tex", manual(pages));
    const orlo::test::ToolResult tex = orlo::test::runTool(
        {"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
         folder.file("manual.tex").string()});
    const std::string pdf = folder.file("manual.pdf").string();
    if (tex.exitCode != 0) {
        std::fprintf(stderr, "pdflatex failed:\n%s\n", tex.output.c_str());
        return 1;
    }
    nimbra::base::PDFManager::init();

    const double pdftotext = median_seconds(rounds, [&] {
        return orlo::test::runTool({"pdftotext", pdf, folder.file("p.txt").string()}).exitCode == 0;
    });
    ConvertOptions text;
    const std::string txt = folder.file("manual.txt").string();
    const double ours_text = median_seconds(rounds, [&] {
        return TPDFConversion::StartPDFToTxt(pdf.c_str(), "", txt.c_str(), text, nullptr) == nimbra::base::kSuccess;
    });
    ConvertOptions json;
    json.contain_image = false;
    const std::string out = folder.file("manual.json").string();
    const double ours_json = median_seconds(rounds, [&] {
        return TPDFConversion::StartPDFToJson(pdf.c_str(), "", out.c_str(), json, nullptr) == nimbra::base::kSuccess;
    });
    std::printf("manual of %d pages, median of %d rounds\n", pages, rounds);
    std::printf("pdftotext      %.3f s\n", pdftotext);
    std::printf("text           %.3f s  %.2fx pdftotext\n", ours_text, ours_text / pdftotext);
    std::printf("json, no image %.3f s  %.2fx pdftotext\n", ours_json, ours_json / pdftotext);
    std::printf("target: text and json at most 1.50x\n");
    nimbra::base::PDFManager::release();
    return ours_text < 0 || ours_json < 0 ? 1 : 0;
}
