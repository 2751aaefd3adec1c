// Times the analysis of a page's text into editable blocks (the filtered text page, runs, lines,
// reading order, paragraphs, blocks, styles and filling) on two generated pages, and prints
// every figure. Target: under 100 ms for each page.
//   engine_editanalysis_bench [work folder] [runs=7] [more.pdf ...: page 1 of each timed as well]
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "edit/Filter_TextPage.h"
#include "edit/VTQPDFEditAnalyser.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Sixteen entries, matching the % 16 of the generators below.
const char* kWords[] = {"council", "river", "market", "weather", "school", "bridge", "harvest", "festival",
                        "station", "library", "museum", "garden", "report", "season", "village", "street"};

// A one-page PDF with Times (F1), Helvetica-Bold (F2) and the given content, made by mutool create.
void writePdf(const fs::path& path, const std::string& content)
{
    fs::path description = path;
    // The page description lies beside the PDF under the same name with another extension.
    description.replace_extension(".txt");
    // The temporary stream closes at the end of this statement, so mutool finds the complete file.
    std::ofstream(description) << "%%MediaBox 0 0 612 792\n%%Font F1 Times-Roman\n%%Font F2 Helvetica-Bold\n" << content;
    // The quotes keep a path with spaces together as one argument for the shell.
    std::string command = "mutool create -o '" + path.string() + "' '" + description.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mutool create failed\n");
        std::exit(1);
    }
}

// Six columns of 7-point text under headlines, each line one kerned showing, as newspapers are
// typeset; a few columns hold tables of figures.
std::string newspaper(int& words)
{
    std::ostringstream s;
    words = 0;
    // A fixed seed gives the same page on every run, which keeps the figures of different runs
    // comparable.
    unsigned seed = 7;
    // A linear congruential generator on unsigned arithmetic, where overflow wraps by definition.
    // The index comes from the upper bits because the low bits of such a generator repeat quickly.
    // Seed 7 gives index 12 first, the word "report".
    auto word = [&] { seed = seed * 1103515245u + 12345u; return kWords[(seed >> 16) % 16]; };
    s << "BT /F2 28 Tf 1 0 0 1 40 750 Tm (THE MORNING CHRONICLE) Tj ET\n";
    for (int col = 0; col < 6; ++col) {
        float x = 36 + col * 92.0f;
        float y = 720;
        // A story takes 14 + 26 * 8.2 + 10 = 237.2 points, so three of them fit below y = 720; the
        // last line of the third sits near y = 26.6.
        for (int story = 0; story < 3; ++story) {
            s << "BT /F2 11 Tf 1 0 0 1 " << x << ' ' << y << " Tm (" << word() << ' ' << word() << ") Tj ET\n";
            y -= 14;
            for (int line = 0; line < 26; ++line, y -= 8.2f) {
                s << "BT /F1 7 Tf 1 0 0 1 " << x << ' ' << y << " Tm [";
                // Counts body words only: 6 columns * 3 stories * 26 lines * 4 words = 1872,
                // without the headlines. The -12 between the strings widens the gap by 12
                // thousandths of the font size, 0.084 points here.
                for (int w = 0; w < 4; ++w, ++words)
                    s << '(' << word() << (w < 3 ? " " : "") << ")" << (w < 3 ? " -12 " : "");
                s << "] TJ ET\n";
            }
            y -= 10;
        }
    }
    return s.str();
}

// 5,000 words, each its own showing, 24 a line, with room for a space between them: every gap
// gets a space object of its own.
std::string manyWords()
{
    std::ostringstream s;
    unsigned seed = 11;
    float x = 36, y = 770;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char* w = kWords[(seed >> 16) % 16];
        s << "BT /F1 5 Tf 1 0 0 1 " << x << ' ' << y << " Tm (" << w << ") Tj ET\n";
        // Estimates the width at half the font size for each letter and adds a gap: "council"
        // moves x by 7 * 2.5 + 1.5 = 19 points.
        x += (float)std::string(w).size() * 2.5f + 1.5f;
        // 5,000 words make 208 full lines and a part of one. After 208 steps of 3.6 from 770, y is
        // about 21.2, so the text stays on the page without overlapping its first lines.
        if ((i + 1) % 24 == 0) {
            x = 36;
            y -= 3.6f;
            if (y < 20)
                y = 770;
        }
    }
    return s.str();
}

// The result of one run. The counts come along with the times, so the report can show how much the
// analysis found.
struct Figures {
    double parseMs = 0, analysisMs = 0;
    int blocks = 0, sections = 0, lines = 0, objects = 0;
};

// Opens the file afresh on each call, so no run profits from a page parsed by an earlier one. A
// file that can't be opened ends the whole program.
Figures analyse(const fs::path& path)
{
    VTQPDFDocument doc;
    if (doc.LoadDocument(path.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    Figures f;
    // The first span covers creating the page, parsing it and counting its objects; the second
    // starts where it ends, at t1.
    auto t0 = Clock::now();
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    f.objects = page.CountObjects();
    auto t1 = Clock::now();
    fz_context* ctx = vtq::ctx();
    // Looks up the page tree as well, since a page may inherit its Resources from a parent node.
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, page.GetPageDict(), PDF_NAME(Resources));
    // Declared outside the scope below because the analyser fills it through a pointer and the
    // counts are read after the analyser is gone.
    VTQPDFEditTextData data(std::make_unique<VTQPDFEditFontMap>(doc.GetDocument(), resources));
    {
        VTQPDFEditAnalyser analyser(&page, &data);
        // The filtered text page has to be in place before the analysis starts. Building it lies
        // inside the timed span and belongs to the figure.
        analyser.SetTextPage(std::make_unique<TextPage_FilterTextPage>(new Filter_TextPage(&page, false)));
        analyser.AnalayzePage();
    }
    // Read after the scope closes, so destroying the analyser counts as part of the analysis.
    auto t2 = Clock::now();
    f.parseMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    f.analysisMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    // Entries without a text block are passed over, so `blocks` can be lower than CountBlocks.
    for (int b = 0; b < data.CountBlocks(); ++b)
        if (VTQPDFEditTextBlock* block = data.GetTextBlock((size_t)b)) {
            ++f.blocks;
            f.sections += block->CountSections();
            f.lines += block->CountLines();
        }
    return f;
}

void report(const char* name, const fs::path& path, int runs, int words)
{
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(analyse(path));
    // Sorts whole records by analysis time. The parse time and counts printed later therefore
    // belong to the run with the median analysis time; the parse time is not a median of its own.
    std::sort(all.begin(), all.end(), [](const Figures& a, const Figures& b) { return a.analysisMs < b.analysisMs; });
    const Figures& median = all[all.size() / 2];
    std::printf("%-10s %5d words %5d objects: analysis %7.2f ms median (best %.2f, worst %.2f), parse %.2f ms;"
                " %d blocks, %d sections, %d lines  [target < 100 ms: %s]\n",
                name, words, median.objects, median.analysisMs, all.front().analysisMs, all.back().analysisMs,
                median.parseMs, median.blocks, median.sections, median.lines, median.analysisMs < 100 ? "met" : "MISSED");
}

}  // namespace

// The arguments go by position: a folder must be given before a number of runs, and both before
// further files.
int main(int argc, char** argv)
{
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orlo-editanalysis-bench";
    // Zero, a negative number or plain text becomes 1, so report has a record to take as its
    // median.
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();
    int words = 0;
    // Fills `words` while it builds the page, so it has to run before the report that prints the
    // count.
    writePdf(folder / "newspaper.pdf", newspaper(words));
    writePdf(folder / "words.pdf", manyWords());
    report("newspaper", folder / "newspaper.pdf", runs, words);
    report("5000words", folder / "words.pdf", runs, 5000);
    // The name is cut to 10 characters to fit its column, and the word count is given as 0 because
    // it isn't known for these files. The temporary string lives until report returns, so its
    // pointer stays valid.
    for (int i = 3; i < argc; ++i)
        report(fs::path(argv[i]).stem().string().substr(0, 10).c_str(), argv[i], runs, 0);
    VTQLibrary::VTQTerminate();
    return 0;
}
