// Prints the rate of PDFLayout::page_rebuild on generated page models, for Word and for HTML
// output, against its targets; exits 1 when a run falls short.
//   conversion_layout_bench [folder=/tmp]   the blank page is made there with mutool create
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"

namespace {

using namespace nimbra::base;
using nimbra::reconstruction::PDFLayout;
using Clock = std::chrono::steady_clock;

struct PageInput {
    std::vector<Object> layout;
    std::vector<TextLine> lines;
    std::vector<ImageSpan> images;
};

TextLine text_line(const std::string& text, const Rect& r, float size)
{
    TextSpan s;
    s.style.font_size = size;
    s.text = text;
    const float advance = (r.x1 - r.x0) / float(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        Char c;
        c.unicode = c.code = static_cast<unsigned char>(text[k]);
        c.box = {r.x0 + advance * float(k), r.y0, r.x0 + advance * float(k + 1), r.y1};
        c.origin = {c.box.x0, r.y1};
        s.chars.push_back(c);
    }
    s.char_count = int32_t(text.size());
    s.rect = r;
    TextLine line;
    line.spans.push_back(std::move(s));
    line.rect = r;
    return line;
}

// A heading over two columns of 30 lines, in paragraphs of six lines, with four figures.
PageInput two_columns()
{
    PageInput in;
    in.layout.emplace_back(kTitle, Rect{60, 50, 552, 70}, 0.9f, 0);
    in.lines.push_back(text_line("A heading across both columns", {60, 52, 552, 68}, 16));
    for (int column = 0; column < 2; ++column) {
        const float left = column == 0 ? 60 : 316, right = column == 0 ? 296 : 552;
        for (int k = 0; k < 30; ++k) {
            const float top = 100 + float(k) * 14 + float(k / 6) * 10;
            in.lines.push_back(text_line("The quick brown fox jumps over the dog", {left, top, right, top + 10}, 10));
        }
        for (int p = 0; p < 5; ++p) {
            const float top = 100 + float(p) * (6 * 14 + 10);
            in.layout.emplace_back(kParagraph, Rect{left, top, right, top + 6 * 14}, 0.9f, int(in.layout.size()));
        }
    }
    for (int f = 0; f < 4; ++f) {
        ImageSpan image;
        const float left = f % 2 == 0 ? 60 : 316, top = f < 2 ? 640 : 720;
        image.rect = {left, top, left + 200, top + 60};
        image.width = image.height = 16;
        image.channels = 3;
        image.pixels.assign(16 * 16 * 3, 200);
        in.images.push_back(std::move(image));
    }
    return in;
}

// 5,000 loose lines in ten columns of 500 rows, no layout objects.
PageInput many_lines()
{
    PageInput in;
    for (int column = 0; column < 10; ++column)
        for (int row = 0; row < 500; ++row) {
            const float left = 20 + float(column) * 57, top = 20 + float(row) * 1.5f;
            in.lines.push_back(text_line("word", {left, top, left + 50, top + 1.2f}, 1));
        }
    return in;
}

// Seconds per rebuild over `rounds` rebuilds of fresh copies of `in`.
double time_rebuild(const PageInput& in, ConvertType type, int rounds)
{
    nimbra::utils::ConvertSettings settings;
    settings.convert_type = type;
    std::vector<PageInput> copies(static_cast<size_t>(rounds), in);
    std::vector<Page> pages(static_cast<size_t>(rounds));
    std::vector<std::vector<PageObject>> objects(static_cast<size_t>(rounds));
    for (Page& page : pages) {
        page.width = PDFManager::get_page_width();
        page.height = PDFManager::get_page_height();
    }
    for (int r = 0; r < rounds; ++r)
        pages[size_t(r)].images = std::move(copies[size_t(r)].images);
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        std::vector<TableObject> tables;
        const int code = PDFLayout::page_rebuild(copies[size_t(r)].layout, settings, &tables, &objects[size_t(r)],
                                                 &pages[size_t(r)], copies[size_t(r)].lines, false, true, false);
        if (code != 0)
            std::printf("page_rebuild answered %d\n", code);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string page = folder + "/conversion_layout_bench.txt", pdf = folder + "/conversion_layout_bench.pdf";
    std::ofstream(page) << "%%MediaBox 0 0 612 792\n";
    const int rc = std::system(("mutool create -o '" + pdf + "' '" + page + "'").c_str());
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0)
        return 2;
    PDFManager::init();
    if (PDFManager::load_document(pdf, "") != kSuccess || !PDFManager::load_page(0))
        return 2;

    bool ok = true;
    const PageInput small = two_columns(), large = many_lines();
    for (ConvertType type : {kConvertWord, kConvertHtml}) {
        const char* name = type == kConvertWord ? "Word" : "HTML";
        const double per_page = time_rebuild(small, type, 2000);
        const double rate = 1.0 / per_page;
        std::printf("%-4s 60-line two-column page, 4 figures: %8.0f pages/s (target >= 500)\n", name, rate);
        const double big = time_rebuild(large, type, 5) * 1000;
        std::printf("%-4s 5,000-line page:                    %8.1f ms   (target <= 50)\n", name, big);
        ok = ok && rate >= 500 && big <= 50;
    }
    PDFManager::close_page(PDFManager::get_page());
    PDFManager::close_document();
    PDFManager::release();
    return ok ? 0 : 1;
}
