#pragma once

// A many-page PDF written by hand for benchmarks: one Helvetica font, each page's content stream
// given by the caller, and a correct cross-reference table.

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orlo::bench {

inline std::string writeGeneratedPdf(const std::string& path, int pages,
                                     const std::function<std::string(int page)>& content)
{
    std::ostringstream out;
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(static_cast<size_t>(out.tellp()));
        out << offsets.size() << " 0 obj\n" << body << "\nendobj\n";
    };
    out << "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    object("<</Type/Catalog/Pages 2 0 R>>");
    std::ostringstream kids;
    for (int i = 0; i < pages; ++i)
        kids << (4 + 2 * i) << " 0 R ";
    object("<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids.str() + "]>>");
    object("<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>");
    for (int i = 0; i < pages; ++i) {
        const std::string c = content(i);
        object("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>/Contents " +
               std::to_string(5 + 2 * i) + " 0 R>>");
        object("<</Length " + std::to_string(c.size()) + ">>\nstream\n" + c + "\nendstream");
    }
    const size_t xref = static_cast<size_t>(out.tellp());
    out << "xref\n0 " << offsets.size() + 1 << "\n0000000000 65535 f \n";
    char line[32];
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out << line;
    }
    out << "trailer\n<</Size " << offsets.size() + 1 << "/Root 1 0 R>>\nstartxref\n" << xref << "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << out.str();
    return path;
}

}  // namespace orlo::bench
