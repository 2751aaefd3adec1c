// Prints the rate of a PDF-to-Word conversion of a generated 100-page PDF (text and a ruled
// table on every page) and the time LibreOffice's PDF import takes for the same file; exits 1
// when the conversion falls short of 20 pages/s.
//   conversion_word_bench [folder=/tmp]   the PDF and both outputs are made there

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "conversion/input/pdf_manager.h"
#include "conversion/nimbra_conversion.h"
#include "word/AnalysedPages.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes y as measured down from the top of the 792-point page and flips it, as PDF coordinates
// grow upwards: y = 60 is written as 732. The value goes between the parentheses unescaped, so it
// must hold no parenthesis or backslash of its own.
std::string text_at(float x, float y, const std::string& value)
{
    return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(792 - y) + " Td (" + value + ") Tj ET\n";
}

// Twenty lines of text and a ruled table of four rows and three columns.
std::string page_content(int n)
{
    std::string out = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n";
    out += text_at(72, 60, "Page " + std::to_string(n) + " of the generated report");
    for (int k = 0; k < 20; ++k)
        out += text_at(72, 90 + 14 * float(k), "Line " + std::to_string(k) + " of running text that fills the column");
    // Edges of the table measured from the top, flipped when written. The last text line sits at
    // 90 + 14 * 19 = 356, so the text stays clear of the first rule at 400. The region given for
    // the table in main() is made from these same edges, so the two change together.
    const float xs[] = {72, 222, 372, 522}, ys[] = {400, 425, 450, 475, 500};
    out += "0.8 w\n";
    for (float y : ys)
        out += "72 " + std::to_string(792 - y) + " m 522 " + std::to_string(792 - y) + " l S\n";
    for (float x : xs)
        out += std::to_string(x) + " " + std::to_string(792 - 400) + " m " + std::to_string(x) + " " +
            std::to_string(792 - 500) + " l S\n";
    // Rows are 25 points high and the baseline lies 17 below the upper rule, so the words stay
    // inside their cell.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            out += text_at(xs[c] + 6, ys[r] + 17, "cell " + std::to_string(r) + "." + std::to_string(c));
    return out;
}

// Gives the command's exit code, or -1 when it did not end by exiting, for instance when a signal
// killed it.
int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const int pages = 100;
    const std::filesystem::path pdf = folder / "conversion_word_bench.pdf";
    std::string command = "mutool create -o " + pdf.string();
    for (int n = 1; n <= pages; ++n) {
        const std::filesystem::path page = folder / ("conversion_word_bench_" + std::to_string(n) + ".txt");
        std::ofstream(page) << page_content(n);
        command += " " + page.string();
    }
    // Status 2 means that nothing could be measured; 1 is kept for a conversion that ran but was
    // too slow.
    if (run(command) != 0) {
        std::fprintf(stderr, "mutool create failed\n");
        return 2;
    }
    // The page descriptions can go only now, after mutool has read them into the PDF.
    for (int n = 1; n <= pages; ++n)
        std::filesystem::remove(folder / ("conversion_word_bench_" + std::to_string(n) + ".txt"));

    nimbra::base::PDFManager::init();
    nimbra::base::ConvertOptions options;
    options.enable_ai_layout = false;
    options.enable_ocr = false;
    const std::filesystem::path docx = folder / "conversion_word_bench.docx";
    std::filesystem::remove(docx);
    double seconds = 0;
    {
        // The table regions of every page, as the page parser's ruled-table finder gives them.
        word_fixtures::Regions regions;
        // Keys count pages from 0, while the printed page numbers start at 1. The box is the ruled
        // grid grown by 2 points on each side: 72 to 522 becomes 70 to 524, and 400 to 500 becomes
        // 398 to 502.
        for (int n = 0; n < pages; ++n)
            regions[n] = {nimbra::base::Object(nimbra::base::kStandardTable, {70, 398, 524, 502}, 0.9f, 0)};
        // Built before the clock starts, so that its set-up is not counted, and gone at the end of
        // this block, before the manager is released.
        const word_fixtures::AnalysedPages parser(regions);
        const auto start = Clock::now();
        const int result = nimbra::conversion::TPDFConversion::StartPDFToWord(pdf.c_str(), "", docx.c_str(), options, nullptr);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (result != 0) {
            std::fprintf(stderr, "conversion failed: %d\n", result);
            return 2;
        }
    }
    nimbra::base::PDFManager::release();
    const double rate = pages / seconds;
    std::printf("OrloPDF Word writer: %d pages in %.2f s, %.1f pages/s (target 20)\n", pages, seconds, rate);

    const std::filesystem::path office = folder / "conversion_word_bench_office";
    std::filesystem::create_directories(office);
    const auto start = Clock::now();
    // A profile of its own keeps this run apart from a LibreOffice the user already has open,
    // which would otherwise be handed the job. The time includes the program's start.
    const int office_result = run("soffice --headless -env:UserInstallation=file://" + (office / "profile").string() +
                                  " --infilter=writer_pdf_import --convert-to docx --outdir " + office.string() + " " +
                                  pdf.string() + " > /dev/null 2>&1");
    const double office_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (office_result == 0)
        std::printf("LibreOffice PDF import: %d pages in %.2f s, %.1f pages/s\n", pages, office_seconds,
                    pages / office_seconds);
    else
        std::printf("LibreOffice PDF import failed (%d)\n", office_result);
    // Only our own rate decides: 100 pages must take 5 seconds or less. A failed LibreOffice run
    // is printed but leaves the status alone.
    return rate >= 20 ? 0 : 1;
}
