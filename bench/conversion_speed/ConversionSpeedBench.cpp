// Times the real conversion (the library's own page parser, its default options, no OCR and
// no page analysis) of a TeX-made manual to text and to JSON without images, against pdftotext
// on the same file, each the median of a few rounds in one run, the rounds of the three taken in
// turn so that a change in the machine's load falls on all of them alike. The load average before
// and after is printed beside the times: figures taken under load are not comparable.
//   conversion_speed_bench [pages=100] [rounds=5]
// Target: text and JSON each at most 1.5 times pdftotext's time.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "conversion/input/pdf_manager.h"
#include "conversion/nimbra_conversion.h"
#include "support/FixtureFolder.h"
#include "../common/Median.h"

using nimbra::base::ConvertOptions;
using nimbra::conversion::TPDFConversion;

namespace {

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
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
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

    const ConvertOptions text;
    ConvertOptions json;
    json.contain_image = false;
    const std::string txt = folder.file("manual.txt").string(), out = folder.file("manual.json").string();
    const std::string load_before = orlo::bench::loadAverage();
    const std::vector<double> medians = orlo::bench::medianSeconds(
        rounds, {[&] { return orlo::test::runTool({"pdftotext", pdf, folder.file("p.txt").string()}).exitCode == 0; },
                 [&] {
                     return TPDFConversion::StartPDFToTxt(pdf.c_str(), "", txt.c_str(), text, nullptr) ==
                            nimbra::base::kSuccess;
                 },
                 [&] {
                     return TPDFConversion::StartPDFToJson(pdf.c_str(), "", out.c_str(), json, nullptr) ==
                            nimbra::base::kSuccess;
                 }});
    const double pdftotext = medians[0], ours_text = medians[1], ours_json = medians[2];
    std::printf("manual of %d pages, median of %d rounds, load average %s before and %s after\n", pages, rounds,
                load_before.c_str(), orlo::bench::loadAverage().c_str());
    std::printf("pdftotext      %.3f s\n", pdftotext);
    std::printf("text           %.3f s  %.2fx pdftotext\n", ours_text, ours_text / pdftotext);
    std::printf("json, no image %.3f s  %.2fx pdftotext\n", ours_json, ours_json / pdftotext);
    std::printf("target: text and json at most 1.50x\n");
    nimbra::base::PDFManager::release();
    return ours_text < 0 || ours_json < 0 ? 1 : 0;
}
