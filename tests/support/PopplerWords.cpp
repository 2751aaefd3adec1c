#include "support/PopplerWords.h"

#include "support/FixtureFolder.h"

#include <cstdlib>
#include <cstring>

namespace orlo::test {

std::vector<PopplerWord> popplerWords(const std::filesystem::path& pdf, int page)
{
    ToolResult r = runTool({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<PopplerWord> words;
    const std::string& out = r.output;
    // Read by hand: the output is small, regular XML.
    auto number = [&](size_t from, const char* key) {
        size_t at = out.find(key, from);
        return at == std::string::npos ? 0.0f : std::strtof(out.c_str() + at + std::strlen(key), nullptr);
    };
    for (size_t at = out.find("<word "); at != std::string::npos; at = out.find("<word ", at + 1)) {
        size_t open = out.find('>', at), close = out.find("</word>", at);
        if (open == std::string::npos || close == std::string::npos)
            break;
        words.push_back({out.substr(open + 1, close - open - 1), number(at, "xMin=\""), number(at, "yMin=\""),
                         number(at, "xMax=\""), number(at, "yMax=\"")});
    }
    return words;
}

}  // namespace orlo::test
