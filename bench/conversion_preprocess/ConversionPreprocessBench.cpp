// Times the page preprocessor over a document, page after page on one thread.
//   conversion_preprocess_bench pictures <file> [pages=100]  a picture-heavy document, by mutool
//   conversion_preprocess_bench run <file>                   page_preprocess on every page
// The text document is the input bench's: conversion_input_bench make <file>. `run` also times
// pdftotext -layout <file> /dev/null and prints the ratio of the two.

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_preprocessor.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

using nimbra::base::PDFManager;
using nimbra::reconstruction::PDFPreprocessor;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// std::system returns a wait status, not an exit code, hence the macros: a command ended by a
// signal counts as failed too. Callers put paths in single quotes so that spaces survive the
// shell.
bool shell(const std::string& command)
{
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// Letter pages of text beside inline images and drawings near each other.
int pictures(const std::string& file, int pages)
{
    const std::string folder = file + ".pages";
    if (!shell("mkdir -p '" + folder + "'"))
        return 1;
    // One mutool call makes the whole document; each page file is appended to the command in turn,
    // which sets the page order.
    std::string command = "mutool create -o '" + file + "'";
    for (int p = 0; p < pages; ++p) {
        const std::string name = folder + "/p" + std::to_string(p) + ".txt";
        std::ofstream out(name);
        // These two lines are instructions to mutool, for the page size and the font. The name F1
        // must match the one used by Tf below.
        out << "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
        for (int k = 0; k < 12; ++k) {
            // A grid of three columns and four rows, in points from the bottom left. For k = 7, x
            // = 60 + 1 * 180 = 240 and y = 80 + 2 * 170 = 420.
            const int x = 60 + (k % 3) * 180, y = 80 + (k / 3) * 170;
            // cm stretches the unit square of the image to 150 by 100 points; q and Q keep that
            // scale from reaching the drawings and the caption that follow.
            out << "q 150 0 0 100 " << x << " " << y << " cm BI /W 4 /H 2 /BPC 8 /CS /RGB /F /AHx ID "
                << "ff000000ff000000ffffff00ff00ff00ffffff00ff > EI Q\n";
            // The line runs 4 points above the picture's top edge, and the square starts at the
            // line's right end, 2 points higher.
            out << "0 0 1 RG 2 w " << x << " " << y + 104 << " m " << x + 150 << " " << y + 104 << " l S\n";
            out << "0 1 0 rg " << x + 150 << " " << y + 106 << " 10 10 re f\n";
            out << "BT /F1 9 Tf " << x << " " << y + 120 << " Td (Figure " << k + 1 << " of page " << p + 1
                << ") Tj ET\n";
        }
        // `out` closes at the end of each round, so every page file is complete before mutool
        // runs.
        command += " '" + name + "'";
    }
    return shell(command) ? 0 : 1;
}

// Needs PDFManager::init() to have run, which main does. Returns 1 as soon as a page or the
// document fails to load, or pdftotext fails.
int run(const std::string& file)
{
    if (PDFManager::load_document(file, "") != nimbra::base::kSuccess)
        return 1;
    const int pages = PDFManager::get_page_count();
    size_t lines = 0, images = 0;
    // Starts after the document is opened, whereas the pdftotext time below includes starting the
    // process and opening the file.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < pages; ++i) {
        VTQPDFPage* page = PDFManager::load_page(i);
        if (!page)
            return 1;
        std::array<float, 6> matrix;
        // No page is passed here, so keep this after the load_page call it belongs to.
        PDFManager::get_page_matrix(matrix.data());
        PDFPreprocessor preprocessor(page, matrix, {});
        nimbra::base::Page result;
        std::vector<nimbra::base::TableObject> tables;
        std::vector<nimbra::base::TextLine> text_lines, column_lines;
        preprocessor.page_preprocess({}, &tables, &result, text_lines, column_lines);
        // The result containers are new for each page, so their sizes add up without counting a
        // page twice.
        lines += text_lines.size() + column_lines.size();
        images += result.images.size();
        PDFManager::close_page(page);
    }
    const double ours = seconds_since(start);
    PDFManager::close_document();

    const auto peer_start = std::chrono::steady_clock::now();
    if (!shell("pdftotext -layout '" + file + "' /dev/null"))
        return 1;
    const double peer = seconds_since(peer_start);
    // A ratio above 1 means slower than pdftotext: 3 s against 2 s prints 1.50.
    std::printf("page_preprocess: %d pages in %.3f s, %.1f pages/s (%zu lines, %zu pictures)\n", pages, ours,
                pages / ours, lines, images);
    std::printf("pdftotext -layout: %.3f s, %.1f pages/s; ratio ours/pdftotext %.2f\n", peer, pages / peer,
                ours / peer);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s pictures|run <file> [pages]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], file = argv[2];
    // Making the document needs only the shell and mutool, so this mode returns before the PDF
    // library is started.
    if (mode == "pictures")
        return pictures(file, argc > 3 ? std::atoi(argv[3]) : 100);
    PDFManager::init();
    // An unknown mode gives 2, the same code as a usage error.
    const int rc = mode == "run" ? run(file) : 2;
    PDFManager::release();
    return rc;
}
