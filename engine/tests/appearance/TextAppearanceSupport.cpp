/*
 * Runs pdftotext and mutool on a saved PDF and turns their output into values that tests can
 * compare in page space, where y grows upwards. Each tool writes into the fixture folder under a
 * name made from the PDF's stem, so a second run on the same stem replaces the first result. A
 * failing tool is reported through EXPECT_EQ, which does not stop the function, so reading goes on
 * afterwards.
 */
#include "TextAppearanceSupport.h"

#include "core/document/VTQEngineContext.h"
#include "support/NumberText.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace orlo::test {

namespace {

// Finds name=" in the line and reads the number after the quote. A missing attribute gives 0,
// which can't be told from a real 0.
float attribute(const std::string& line, const char* name)
{
    const std::string key = std::string(name) + "=\"";
    const size_t at = line.find(key);
    return at == std::string::npos ? 0.0f : (float)orlo::test::readDecimal(line.c_str() + at + key.size());
}

}  // namespace

std::vector<FoundWord> popplerWords(const FixtureFolder& folder, const std::filesystem::path& pdf, float pageHeight)
{
    const auto out = folder.file(pdf.stem().string() + "-words.html");
    const ToolResult run = runTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), out.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<FoundWord> words;
    std::stringstream in(folder.readFile(out.filename().string()));
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find("<word ");
        if (open == std::string::npos)
            continue;
        // A word counts only if its opening and closing tags are on the same line; other lines are
        // skipped without an error.
        const size_t start = line.find('>', open), end = line.find("</word>", open);
        if (start == std::string::npos || end == std::string::npos)
            continue;
        FoundWord word;
        word.text = line.substr(start + 1, end - start - 1);
        // Flipping y swaps the edges, so yMax gives the bottom. With a height of 300, yMin 20 and
        // yMax 32 become y0 268 and y1 280.
        word.box = {attribute(line, "xMin"), pageHeight - attribute(line, "yMax"), attribute(line, "xMax"),
                    pageHeight - attribute(line, "yMin")};
        words.push_back(word);
    }
    return words;
}

std::string joinedWords(const std::vector<FoundWord>& words)
{
    std::string text;
    for (const FoundWord& w : words)
        text += (text.empty() ? "" : " ") + w.text;
    return text;
}

// An empty list counts as inside, so callers should also check that words were found.
bool allInside(const std::vector<FoundWord>& words, const fz_rect& box)
{
    return std::all_of(words.begin(), words.end(), [&](const FoundWord& w) {
        return w.box.x0 >= box.x0 - 1 && w.box.y0 >= box.y0 - 1 && w.box.x1 <= box.x1 + 1 && w.box.y1 <= box.y1 + 1;
    });
}

PpmImage mutoolRender(const FixtureFolder& folder, const std::filesystem::path& pdf, int dpi)
{
    const auto out = folder.file(pdf.stem().string() + "-mutool.ppm");
    const ToolResult run =
        runTool({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-c", "rgb", "-o", out.string(), pdf.string(), "1"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return readPpm(out);
}

int countColor(const PpmImage& image, uint32_t rgb, const fz_rect& box, int tolerance, int height)
{
    int count = 0;
    for (int y = int(box.y0); y < int(box.y1); ++y)
        for (int x = int(box.x0); x < int(box.x1); ++x) {
            if (x < 0 || x >= image.width || height - y - 1 < 0 || height - y - 1 >= image.height)
                continue;
            const uint32_t c = image.at(x, height - y - 1);
            bool near = true;
            for (int shift : {16, 8, 0})
                near = near && std::abs(int((c >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= tolerance;
            count += near;
        }
    return count;
}

}  // namespace orlo::test
