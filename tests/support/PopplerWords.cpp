#include "support/PopplerWords.h"

#include "support/FixtureFolder.h"
#include "support/NumberText.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace orlo::test {

namespace {

// Read by hand: pdftotext's output is small, regular XML.
struct BoxReader {
    const std::string& out;
    float number(size_t from, const char* key) const
    {
        const size_t at = out.find(key, from);
        return at == std::string::npos ? 0.0f : (float)readDecimal(out.c_str() + at + std::strlen(key));
    }
    // The words whose opening tags lie in [from, to).
    std::vector<PopplerWord> words(size_t from, size_t to) const
    {
        std::vector<PopplerWord> found;
        for (size_t at = out.find("<word ", from); at != std::string::npos && at < to; at = out.find("<word ", at + 1)) {
            const size_t open = out.find('>', at), close = out.find("</word>", at);
            if (open == std::string::npos || close == std::string::npos)
                break;
            found.push_back({unescaped(out.substr(open + 1, close - open - 1)), number(at, "xMin=\""),
                             number(at, "yMin=\""), number(at, "xMax=\""), number(at, "yMax=\"")});
        }
        return found;
    }
    static std::string unescaped(std::string text)
    {
        for (const auto& [entity, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                            {"&amp;", "&"}})
            for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, std::strlen(entity), plain);
        return text;
    }
};

std::string pdftotext(const char* mode, const std::filesystem::path& pdf, int page)
{
    ToolResult r = runTool({"pdftotext", mode, "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

}  // namespace

std::vector<PopplerWord> popplerWords(const std::filesystem::path& pdf, int page)
{
    const std::string out = pdftotext("-bbox", pdf, page);
    return BoxReader{out}.words(0, out.size());
}

std::string PopplerLine::joined() const
{
    std::string text;
    for (const PopplerWord& word : words)
        text += word.text;
    return text;
}

std::vector<PopplerLine> popplerLines(const std::filesystem::path& pdf, int page)
{
    const std::string out = pdftotext("-bbox-layout", pdf, page);
    const BoxReader reader{out};
    std::vector<PopplerLine> lines;
    for (size_t at = out.find("<line "); at != std::string::npos; at = out.find("<line ", at + 1)) {
        const size_t end = out.find("</line>", at);
        if (end == std::string::npos)
            break;
        lines.push_back({reader.words(at, end), reader.number(at, "xMin=\""), reader.number(at, "yMin=\""),
                         reader.number(at, "xMax=\""), reader.number(at, "yMax=\"")});
    }
    return lines;
}

}  // namespace orlo::test
