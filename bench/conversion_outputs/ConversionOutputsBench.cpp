// Times, in one run on the same pages, what a reader of the conversion's outputs waits for:
//  1. text conversion of a drawing-heavy manual (labelled boxes and arrows beside listings on
//     every page) against pdftotext on the same file;
//  2. pandoc's reading of the Markdown of that manual against its reading of the Markdown of a
//     plain manual of as many pages;
//  3. OCR conversion of a 10-page 300 dpi scan to text against tesseract on the same page
//     images (and ocrmypdf, when it is installed), with each one's share of the source's words.
// Each time is the median of a few rounds taken in turn; the load average before and after is
// printed, since figures taken under load are not comparable.
//   conversion_outputs_bench PACKAGE [rounds=3] [text-only|ocr-only]
// Targets: text at most 1.5x pdftotext; pandoc at most 5x on the drawing manual; OCR at most
// 1.5x tesseract's time at a lower error rate.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/input/pdf_manager.h"
#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "support/FixtureFolder.h"
#include "support/ManualTex.h"
#include "../common/Median.h"

using nimbra::base::ConvertOptions;
using nimbra::conversion::TPDFConversion;
using orlo::test::runTool;

namespace {

// A manual of `sections` sections, each a paragraph, a listing, a drawing of labelled boxes
// joined by arrows, and more prose; or only prose when `drawings` is false.
std::string manual(int sections, bool drawings)
{
    using namespace orlo::test::manual;
    std::string tex = "\\documentclass{article}\\begin{document}\n";
    for (int s = 0; s < sections; ++s) {
        tex += "\\section{Part " + std::to_string(s) + "}\n" + prose(drawings ? 3 : 18) + "\n\n";
        if (drawings)
            tex += listing() + drawing() + prose(3) + "\n\n";
    }
    return tex + "\\end{document}\n";
}

bool make_pdf(const orlo::test::FixtureFolder& folder, const std::string& name, const std::string& tex)
{
    folder.writeFile(name + ".tex", tex);
    return runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                    folder.file(name + ".tex").string()})
               .exitCode == 0;
}

std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        word.erase(std::remove_if(word.begin(), word.end(), [](unsigned char c) { return !std::isalnum(c); }),
                   word.end());
        if (word.size() >= 2)
            list.push_back(word);
    }
    return list;
}

// The share of `expected` found in `got`, each word of `got` used once.
double found_share(const std::vector<std::string>& expected, const std::string& got)
{
    const std::vector<std::string> words = words_of(got);
    std::multiset<std::string> pool(words.begin(), words.end());
    size_t found = 0;
    for (const std::string& word : expected)
        if (const auto at = pool.find(word); at != pool.end()) {
            pool.erase(at);
            ++found;
        }
    return expected.empty() ? 0 : double(found) / double(expected.size());
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PACKAGE [rounds=3] [text-only|ocr-only]\n", argv[0]);
        return 2;
    }
    const std::string package = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string only = argc > 3 ? argv[3] : "";
    const bool text_only = only == "text-only", ocr_only = only == "ocr-only";
    orlo::test::FixtureFolder folder;
    if (!make_pdf(folder, "drawings", manual(100, true)) || !make_pdf(folder, "prose", manual(60, false))) {
        std::fprintf(stderr, "pdflatex failed\n");
        return 1;
    }
    nimbra::base::PDFManager::init();
    const std::string drawings = folder.file("drawings.pdf").string(), prose = folder.file("prose.pdf").string();
    const std::string load_before = orlo::bench::loadAverage();

    // 1. Text of the drawing manual.
    ConvertOptions plain;
    plain.enable_ai_layout = false;
    const std::string txt = folder.file("drawings.txt").string();
    const std::vector<double> text = orlo::bench::medianSeconds(
        ocr_only ? 0 : rounds,
        {[&] { return runTool({"pdftotext", drawings, folder.file("p.txt").string()}).exitCode == 0; },
         [&] {
             return TPDFConversion::StartPDFToTxt(drawings.c_str(), "", txt.c_str(), plain, nullptr) ==
                    nimbra::base::kSuccess;
         }});

    if (text_only) {
        std::printf("text of a 100-section drawing manual: pdftotext %.3f s, ours %.3f s, %.2fx (target 1.50x)\n",
                    text[0], text[1], text[1] / text[0]);
        nimbra::base::PDFManager::release();
        return text[1] < 0 ? 1 : 0;
    }

    // 2. pandoc on the Markdown of both manuals.
    for (const std::string* pdf : {&drawings, &prose}) {
        if (ocr_only)
            break;
        const std::string stem = pdf == &drawings ? "drawings" : "prose";
        TPDFConversion::StartPDFToMarkdown(pdf->c_str(), "", folder.file(stem + ".md").c_str(), plain, nullptr);
        folder.writeFile(stem + "-read.md",
                         runTool({"unzip", "-p", folder.file(stem + ".zip").string(), stem + ".md"}).output);
    }
    const auto pandoc = [&](const std::string& stem) {
        return runTool({"timeout", "300", "prlimit", "--as=1073741824", "pandoc", "-f", "markdown", "-t", "native",
                        "-o", folder.file(stem + ".native").string(), folder.file(stem + "-read.md").string()})
                   .exitCode == 0;
    };
    const std::vector<double> markdown = orlo::bench::medianSeconds(
        ocr_only ? 0 : rounds, {[&] { return pandoc("prose"); }, [&] { return pandoc("drawings"); }});

    // 3. A 10-page scan: the prose manual's first pages at 300 dpi, wrapped as an image-only PDF.
    std::vector<std::string> pictures;
    runTool({"pdftoppm", "-r", "300", "-gray", "-png", "-f", "1", "-l", "10", prose, folder.file("scan").string()});
    for (int p = 1; p <= 10; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "scan-%02d.png", p);
        pictures.push_back(folder.file(name).string());
    }
    std::vector<std::string> wrap = {"img2pdf", "-o", folder.file("scan.pdf").string()};
    wrap.insert(wrap.end(), pictures.begin(), pictures.end());
    runTool(wrap);
    const std::string scan = folder.file("scan.pdf").string();
    const std::vector<std::string> expected =
        words_of(runTool({"pdftotext", "-f", "1", "-l", "10", prose, "-"}).output);
    if (nimbra::common::LibraryManager::SetPagemindModel(package.c_str(), {nimbra::base::kOcrEnglish}) !=
        nimbra::base::kSuccess) {
        std::fprintf(stderr, "the model package %s does not load\n", package.c_str());
        return 1;
    }
    ConvertOptions ocr;
    ocr.enable_ocr = true;
    const std::string ocr_txt = folder.file("scan.txt").string();
    const bool have_ocrmypdf = runTool({"sh", "-c", "command -v ocrmypdf"}).exitCode == 0;
    std::string theirs;
    std::vector<std::function<bool()>> ocr_runs = {
        [&] {
            theirs.clear();
            for (const std::string& picture : pictures) {
                const orlo::test::ToolResult r = runTool({"tesseract", picture, "-", "-l", "eng"});
                if (r.exitCode != 0)
                    return false;
                theirs += r.output;
            }
            return true;
        },
        [&] {
            return TPDFConversion::StartPDFToTxt(scan.c_str(), "", ocr_txt.c_str(), ocr, nullptr) ==
                   nimbra::base::kSuccess;
        }};
    if (have_ocrmypdf)
        ocr_runs.push_back([&] {
            return runTool({"ocrmypdf", "-q", "--force-ocr", "--sidecar", folder.file("my.txt").string(), scan,
                            folder.file("my.pdf").string()})
                       .exitCode == 0;
        });
    const std::vector<double> recognition = orlo::bench::medianSeconds(rounds, ocr_runs);

    std::printf("median of %d rounds, load average %s before and %s after\n", rounds, load_before.c_str(),
                orlo::bench::loadAverage().c_str());
    if (!ocr_only) {
        std::printf("text of a 100-section drawing manual: pdftotext %.3f s, ours %.3f s, %.2fx (target 1.50x)\n",
                    text[0], text[1], text[1] / text[0]);
        std::printf("pandoc on the Markdown: prose manual %.3f s, drawing manual %.3f s, %.2fx (target 5x, 1 GiB)\n",
                    markdown[0], markdown[1], markdown[1] / markdown[0]);
    }
    std::printf("OCR of a 10-page scan: tesseract %.2f s (%.3f of the words), ours %.2f s (%.3f), %.2fx (target "
                "1.50x at a lower error rate)\n",
                recognition[0], found_share(expected, theirs), recognition[1],
                found_share(expected, read_file(ocr_txt)), recognition[1] / recognition[0]);
    if (have_ocrmypdf)
        std::printf("ocrmypdf %.2f s (%.3f of the words)\n", recognition[2],
                    found_share(expected, read_file(folder.file("my.txt").string())));
    else
        std::printf("ocrmypdf is not installed\n");
    nimbra::common::LibraryManager::ReleasePagemindModel();
    nimbra::base::PDFManager::release();
    return text[1] < 0 || markdown[1] < 0 || recognition[1] < 0 ? 1 : 0;
}
