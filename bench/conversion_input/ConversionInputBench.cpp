// Times the conversion library's PDF input; every mode prints its memory at the start, halfway
// and at the end, so that a page loop that keeps what it read shows.
//   conversion_input_bench make <file> [pages=500]   a text document of letter pages, by mutool
//   conversion_input_bench spans <file>              load + spans + orientation of every page
//   conversion_input_bench images <file> [pages]     the 2048-pixel page images of every page
// The peers, run in the same call:
//   mutool draw -F stext -o /dev/null <file>
//   mutool draw -h 2048 -F pam -o /dev/null <file>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_logger.h"

#include "bench/common/ResidentMemory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using nimbra::base::PDFManager;
using orlo::bench::rssKiB;

namespace {

const char* kWords[] = {"conversion", "page", "span", "character", "outline", "paragraph", "column", "table",
                        "glyph", "font", "layout", "reader", "document", "image", "orientation"};

int make(const std::string& file, int pages)
{
    std::string folder = file + ".pages";
    std::string command = "mutool create -o '" + file + "'";
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0)
        return 1;
    unsigned seed = 7;
    for (int p = 0; p < pages; ++p) {
        std::string name = folder + "/p" + std::to_string(p) + ".txt";
        std::ofstream out(name);
        out << "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n%%Font F2 Times-Bold\n";
        out << "BT /F2 16 Tf 72 740 Td (Section " << p + 1 << ") Tj ET\n";
        // Two columns of 45 lines of ten words.
        for (int column = 0; column < 2; ++column)
            for (int line = 0; line < 45; ++line) {
                out << "BT /F1 9 Tf " << 72 + column * 250 << " " << 710 - line * 14 << " Td (";
                for (int w = 0; w < 6; ++w) {
                    seed = seed * 1103515245u + 12345u;
                    out << kWords[(seed >> 16) % 15] << (w < 5 ? " " : "");
                }
                out << ") Tj ET\n";
            }
        command += " '" + name + "'";
    }
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0 ? 0 : 1;
}

int spans(const std::string& file)
{
    if (PDFManager::load_document(file, "") != nimbra::base::kSuccess)
        return 1;
    int pages = PDFManager::get_page_count();
    long start = rssKiB(), half = 0;
    size_t total = 0;
    for (int i = 0; i < pages; ++i) {
        VTQPDFPage* page = PDFManager::load_page(i);
        if (!page)
            return 1;
        std::vector<nimbra::base::TextSpan> list;
        PDFManager::get_text_spans_chars(list, {});
        PDFManager::cal_orietation(list, {});
        for (const auto& span : list)
            total += span.chars.size();
        PDFManager::close_page(page);
        if (i == pages / 2)
            half = rssKiB();
    }
    std::fprintf(stderr, "spans: %d pages, %zu characters; resident KiB start %ld, half %ld, end %ld\n", pages, total,
                 start, half, rssKiB());
    PDFManager::close_document();
    return 0;
}

int images(const std::string& file, int limit)
{
    if (PDFManager::load_document(file, "") != nimbra::base::kSuccess)
        return 1;
    int pages = std::min(PDFManager::get_page_count(), limit);
    long start = rssKiB(), half = 0;
    for (int i = 0; i < pages; ++i) {
        VTQPDFPage* page = PDFManager::load_page(i);
        if (!page || PDFManager::get_image_path("", i).empty())
            return 1;
        PDFManager::close_page(page);
        if (i == pages / 2)
            half = rssKiB();
    }
    std::fprintf(stderr, "images: %d pages at %dx%d; resident KiB start %ld, half %ld, end %ld\n", pages,
                 PDFManager::get_page_hd_image().cols, PDFManager::get_page_hd_image().rows, start, half, rssKiB());
    PDFManager::close_document();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s make|spans|images <file> [pages]\n", argv[0]);
        return 2;
    }
    std::string mode = argv[1], file = argv[2];
    int pages = argc > 3 ? std::atoi(argv[3]) : (mode == "make" ? 500 : 1 << 30);
    if (mode == "make")
        return make(file, pages);
    nimbra::SetLogger(false, false);
    PDFManager::init();
    int rc = mode == "spans" ? spans(file) : mode == "images" ? images(file, pages) : 2;
    PDFManager::release();
    return rc;
}
