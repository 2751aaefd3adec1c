// Prints the page-parsing rate of a 300-page pdflatex book, the 95th percentile of the time per
// page, the resident memory after the first and the last hundred pages, and the ratio to
// pdftotext -layout on the same file; exits 1 when a target is missed.
//   conversion_parse_bench [folder=/tmp/conversion_parse_bench]   the book is made there once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/ResidentMemory.h"
#include "bench/common/RunTool.h"
#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_parser.h"

namespace {

using namespace nimbra::base;
using Clock = std::chrono::steady_clock;

// An upper limit on the pages parsed, not a length the book is made to: a longer book is read only
// up to here, and a shorter one is parsed whole with a note printed.
constexpr int kPages = 300;

const char* kWords[] = {"conversion", "paragraph", "reader", "column", "margin", "indent", "alignment",
                        "spacing", "document", "layout", "justified", "heading", "number", "list",
                        "section", "the", "of", "and", "a", "to", "in", "is", "that", "page"};

// Builds a sentence of `words` words picked by a linear congruential generator. The seed is taken
// by reference and carries on from call to call, so the same starting seed gives the same book on
// every machine.
std::string sentence(unsigned& seed, int words)
{
    std::string out;
    for (int i = 0; i < words; ++i) {
        // Unsigned arithmetic wraps by definition, which gives the modulus for free.
        seed = seed * 1103515245u + 12345u;
        // The shift drops the low bits, which repeat after short periods in such a generator. From
        // seed 7 the next seed is 3429651764, its upper half is 52332, and 52332 % 24 = 12 picks
        // "number".
        out += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
        out += i + 1 == words ? ". " : " ";
    }
    out[0] = static_cast<char>(std::toupper(out[0]));
    return out;
}

// A book of chapters and sections, paragraphs, lists and displayed lines, cut to kPages pages.
bool make_book(const std::filesystem::path& folder, std::filesystem::path& pdf)
{
    pdf = folder / "book.pdf";
    // An existing book.pdf is taken as it is, so after a change to the text below it must be
    // deleted before the change shows.
    if (std::filesystem::exists(pdf)) return true;
    std::filesystem::create_directories(folder);
    std::ofstream tex(folder / "book.tex");
    tex << "\\documentclass{book}\\usepackage[letterpaper,margin=1in]{geometry}\\pagestyle{headings}\n"
           "\\begin{document}\\tableofcontents\n";
    unsigned seed = 7;
    for (int chapter = 1; chapter <= 75; ++chapter) {
        tex << "\\chapter{Chapter " << chapter << "}\n";
        for (int section = 1; section <= 5; ++section) {
            tex << "\\section{Section " << chapter << "." << section << "}\n";
            for (int p = 0; p < 4; ++p) tex << sentence(seed, 40) << sentence(seed, 30) << sentence(seed, 25) << "\n\n";
            tex << "\\begin{enumerate}\\item " << sentence(seed, 10) << "\\item " << sentence(seed, 12)
                << "\\end{enumerate}\n\\begin{center}" << sentence(seed, 8) << "\\end{center}\n";
        }
    }
    tex << "\\end{document}\n";
    // Flushes the source to disk before pdflatex opens it.
    tex.close();
    // The first pass writes the table of contents to a side file and the second one typesets it,
    // which also settles the page numbers.
    for (int pass = 0; pass < 2; ++pass) {
        if (orlo::bench::timeTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.string(),
                                   (folder / "book.tex").string()}) < 0)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp/conversion_parse_bench";
    std::filesystem::path pdf;
    // Exit code 2 means the measurement could not be made, while 1 is kept for a missed target.
    if (!make_book(folder, pdf)) return 2;
    PDFManager::init();
    if (PDFManager::load_document(pdf.string(), "") != kSuccess) return 2;
    const int pages = std::min(kPages, PDFManager::get_page_count());
    if (pages < kPages) std::printf("the book has %d pages\n", PDFManager::get_page_count());

    ConvertOptions options;
    options.enable_ai_layout = false;
    nimbra::common::Converter::set_ocr_json_str("");
    std::vector<double> times;
    long rss_first = 0, rss_last = 0;
    // This clock also covers loading and closing the pages, so the rate is lower than the per-page
    // times alone would give.
    const auto start = Clock::now();
    for (int index = 0; index < pages; ++index) {
        VTQPDFPage* page = PDFManager::load_page(index);
        if (page == nullptr) return 2;
        // Starts after load_page, so a page's time holds only the setup of the parser and the
        // parse itself.
        const auto t0 = Clock::now();
        Page result;
        result.page_number = index + 1;
        nimbra::reconstruction::PDFParser parser(kConvertWord);
        const int code = parser.page_parse(page, options, Matrix{}, &result);
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        // A page that fails is reported but its time still counts, and the run goes on.
        if (code != 0) std::printf("page %d answered %d\n", index + 1, code);
        PDFManager::close_page(page);
        // Index 99 is page 100. With fewer pages this stays 0 and the flatness test below cannot
        // pass.
        if (index == 99) rss_first = orlo::bench::rssKiB();
    }
    // Read before close_document, so that both readings are taken with the document open.
    rss_last = orlo::bench::rssKiB();
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    PDFManager::close_document();
    PDFManager::release();

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // With 300 times the index is 0.95 * 299 = 284.05, cut to 284: the 285th smallest, with 15
    // pages at or above it. The factor 1000 turns seconds into milliseconds.
    const double p95 = sorted[static_cast<size_t>(0.95 * (sorted.size() - 1))] * 1000;
    const double rate = pages / total;
    const double peer = orlo::bench::timeTool({"pdftotext", "-layout", pdf.string(), (folder / "book.txt").string()});
    std::printf("page_parse, %d pages, one thread: %6.1f pages/s (target >= 15)\n", pages, rate);
    std::printf("time per page, 95th percentile:   %6.1f ms     (target <= 100)\n", p95);
    std::printf("resident memory after page 100:   %6ld KiB, after page %d: %ld KiB (target: flat)\n", rss_first,
                pages, rss_last);
    if (peer > 0) std::printf("pdftotext -layout: %.2f s; page_parse takes %.1f times as long\n", peer, total / peer);
    // Flat: the last two hundred pages add less than a tenth to what the first hundred left.
    const bool flat = rss_last <= rss_first + rss_first / 10;
    // The pdftotext ratio and the pages that answered an error are only printed; they do not
    // affect the exit code.
    return rate >= 15 && p95 <= 100 && flat ? 0 : 1;
}
