#pragma once

// The 100-page PDF the Excel and HTML writers are timed on: on every page a heading, running
// text and a ruled table of five rows and four columns, made by mutool; and the table region
// each page's parser is told of (the document-AI layout stays off).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "word/AnalysedPages.h"

namespace office_bench {

inline int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string page_content(int n)
{
    auto text = [](float x, float y, const std::string& value) {
        return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(792 - y) + " Td (" + value + ") Tj ET\n";
    };
    std::string out = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + text(72, 60, "Sheet " + std::to_string(n));
    for (int k = 0; k < 16; ++k)
        out += text(72, 90 + 14 * float(k), "Row " + std::to_string(k) + " of the running text above the figures");
    const float xs[] = {72, 184, 296, 408, 520};
    out += "0.8 w\n";
    for (int r = 0; r <= 5; ++r) {
        const float y = 360 + 24 * float(r);
        out += "72 " + std::to_string(792 - y) + " m 520 " + std::to_string(792 - y) + " l S\n";
    }
    for (float x : xs)
        out += std::to_string(x) + " 432 m " + std::to_string(x) + " 312 l S\n";
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            out += text(xs[c] + 6, 360 + 24 * float(r) + 16, std::to_string(n * 100 + r * 4 + c));
    return out;
}

// Makes the PDF in `folder`; empty when mutool failed.
inline std::filesystem::path make_pdf(const std::filesystem::path& folder, const std::string& name, int pages)
{
    const std::filesystem::path pdf = folder / (name + ".pdf");
    std::string command = "mutool create -o " + pdf.string();
    for (int n = 1; n <= pages; ++n) {
        const std::filesystem::path page = folder / (name + "_" + std::to_string(n) + ".txt");
        std::ofstream(page) << page_content(n);
        command += " " + page.string();
    }
    const bool made = run(command) == 0;
    for (int n = 1; n <= pages; ++n)
        std::filesystem::remove(folder / (name + "_" + std::to_string(n) + ".txt"));
    return made ? pdf : std::filesystem::path();
}

inline word_fixtures::Regions table_regions(int pages)
{
    word_fixtures::Regions regions;
    for (int n = 0; n < pages; ++n)
        regions[n] = {nimbra::base::Object(nimbra::base::kStandardTable, {70, 358, 522, 482}, 0.9f, 0)};
    return regions;
}

}  // namespace office_bench
