// Times the text writer over a generated PDF of text pages (40 lines each) against pdftotext on
// the same file, and the searchable-PDF writer over page models that carry a page image and 40
// lines of spans, as a scan with its recognised text does.
//   conversion_text_bench [pages=100]
// Targets: text at least 50 pages/s without OCR and page analysis; searchable PDF at least 10.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/nimbrakit_conversion_c.h"
#include "conversion/writers/pdf/nimpdf.h"
#include "support/FixtureFolder.h"
#include "writers/PlainParser.h"

using namespace nimbra::base;

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string LineText(int page, int k)
{
    return "page " + std::to_string(page) + " line " + std::to_string(k) + " the quick brown fox jumps over";
}

}  // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
    orlo::test::FixtureFolder folder;
    std::vector<std::string> contents;
    for (int p = 0; p < pages; ++p) {
        std::string content = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
        for (int k = 0; k < 40; ++k)
            content += "BT /F1 10 Tf 72 " + std::to_string(740 - 17 * k) + " Td (" + LineText(p + 1, k) + ") Tj ET\n";
        contents.push_back(content);
    }
    const auto pdf = folder.makePdfFromPages("bench.pdf", contents);

    PDFManager::init();
    nimbra::common::Converter::set_page_parser(orlo::test::plainPageParse);
    TPDF_ConvertOptions options{};
    options.image_scaling = 1;
    const auto txt = folder.file("bench.txt");
    auto start = std::chrono::steady_clock::now();
    const int code = TPDF_StartPDFToTxt(pdf.string().c_str(), "", txt.string().c_str(), options, nullptr);
    const double ours = Seconds(start);
    start = std::chrono::steady_clock::now();
    const orlo::test::ToolResult theirs_run = orlo::test::runTool({"pdftotext", pdf.string(), folder.file("p.txt").string()});
    const double theirs = Seconds(start);
    std::printf("text: %d pages in %.3f s = %.1f pages/s (code %d); pdftotext %.3f s = %.1f pages/s; ratio %.2f\n",
                pages, ours, pages / ours, code, theirs, pages / theirs, ours / theirs);
    if (theirs_run.exitCode != 0)
        std::printf("pdftotext failed: %s\n", theirs_run.output.c_str());

    // Searchable PDF: page models as OCR leaves them, a 150-dpi grey page image under the text.
    Page page;
    page.width = 612;
    page.height = 792;
    page.background.rect = {0, 0, 612, 792};
    page.background.width = 1275;
    page.background.height = 1650;
    page.background.channels = 1;
    page.background.pixels.assign(size_t(1275) * 1650, 235);
    Section section;
    section.columns.emplace_back();
    PageObject paragraph(kParagraph, {72, 40, 540, 760}, 1, 0);
    for (int k = 0; k < 40; ++k) {
        TextLine line;
        TextSpan span;
        span.rect = {72, 40.0f + 17 * k, 540, 52.0f + 17 * k};
        span.text = LineText(1, k);
        span.style.font_size = 10;
        line.spans.push_back(span);
        paragraph.get_text()->lines.push_back(line);
    }
    section.columns.front().objects.push_back(std::move(paragraph));
    page.sections.push_back(std::move(section));
    start = std::chrono::steady_clock::now();
    bool saved = false;
    {
        nimbra::NIMPdf document(folder.file("searchable.pdf").string(),
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ConvertOptions{});
        for (int p = 0; p < pages; ++p)
            document.process_page_layout_mode(page, p);
        saved = document.save();
    }
    const double searchable = Seconds(start);
    std::printf("searchable PDF: %d pages in %.3f s = %.1f pages/s (saved %d)\n", pages, searchable,
                pages / searchable, saved ? 1 : 0);
    nimbra::common::Converter::set_page_parser({});
    PDFManager::release();
    return code == 0 && saved ? 0 : 1;
}
