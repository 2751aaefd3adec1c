#pragma once

// A many-page PDF written by hand for benchmarks: one Helvetica font, each page's content stream
// given by the caller (or, shared, page 0's for every page, so that the file grows with its page
// tree only), and a correct cross-reference table.

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orlo::bench {

inline std::string writeGeneratedPdf(const std::string& path, int pages,
                                     const std::function<std::string(int page)>& content, bool shared = false)
{
    std::ostringstream out;
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(static_cast<size_t>(out.tellp()));
        out << offsets.size() << " 0 obj\n" << body << "\nendobj\n";
    };
    out << "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    object("<</Type/Catalog/Pages 2 0 R>>");
    // Objects 1 to 3, then either (page, content) pairs from 4 on, or the one content at 4 and
    // the pages from 5 on.
    auto pageObject = [&](int i) { return shared ? 5 + i : 4 + 2 * i; };
    auto contentObject = [&](int i) { return shared ? 4 : 5 + 2 * i; };
    auto stream = [&](const std::string& c) {
        object("<</Length " + std::to_string(c.size()) + ">>\nstream\n" + c + "\nendstream");
    };
    std::ostringstream kids;
    for (int i = 0; i < pages; ++i)
        kids << pageObject(i) << " 0 R ";
    object("<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids.str() + "]>>");
    object("<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>");
    if (shared)
        stream(content(0));
    for (int i = 0; i < pages; ++i) {
        object("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>/Contents " +
               std::to_string(contentObject(i)) + " 0 R>>");
        if (!shared)
            stream(content(i));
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
