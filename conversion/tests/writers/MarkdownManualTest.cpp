// The Markdown of a whole manual through the front door, read back by pandoc: a 60-page TeX
// manual of code listings, nested lists and drawings, beside one of plain prose of that size.
// pandoc's reader must take each within a memory bound (its time against the plain manual's is
// measured in bench/), and the code must stand in fences with its lines and indents.

#include "writers/WriterFixtures.h"

#include "support/ManualTex.h"

#include "conversion/nimbra_conversion.h"

using namespace nimbra::base;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

const char* const kCode[] = {
    "void draw(Canvas* c, int n) {",
    "    for (int i = 0; i < n; ++i) {   // *each* [shape] <here> _x_",
    "        c->rect(i * 10, 20, 5, 5);  /* #fill | ~edge~ */",
    "        c->text(\"a|b\", `x`, $y$);",
    "    }",
    "}",
};

// A graphics manual: every section a paragraph, a three-level list, a listing, a picture of
// labelled boxes and arrows, and more prose; or, for `prose`, the same number of pages of prose.
std::string manualTex(bool prose)
{
    std::string tex = "\\documentclass{article}\\begin{document}\n";
    for (int s = 0; s < (prose ? 70 : 100); ++s) {
        tex += "\\section{Part " + std::to_string(s) + "}\n";
        if (prose) {
            for (int p = 0; p < 5; ++p)
                tex += manual::prose(6) + "\n\n";
            continue;
        }
        tex += manual::prose(3) + "\n\n\\begin{itemize}\\item first level " + std::to_string(s) +
               "\\begin{itemize}\\item second level, *stars* and \\_under\\_ \\begin{itemize}\\item third level, "
               "[link] and $<$tag$>$\\end{itemize}\\end{itemize}\\item the first level again\\end{itemize}\n";
        tex += "\\begin{verbatim}\n";
        for (const char* line : kCode)
            tex += std::string(line) + "\n";
        tex += "\\end{verbatim}\n" + manual::drawing() + manual::prose(3) + "\n\n";
    }
    return tex + "\\end{document}\n";
}

// pandoc's own Markdown reader on the file, with its address space held to 1 GiB and its time to
// two minutes.
ToolResult pandocNative(const fs::path& md)
{
    return runTool({"timeout", "120", "prlimit", "--as=1073741824", "pandoc", "-f", "markdown", "-t", "native",
                    md.string()});
}

class MarkdownManualTest : public InputTest {};

TEST_F(MarkdownManualTest, PandocReadsAManualOfCodeListsAndDrawingsWithTheCodeInFences)
{
    ConvertOptions o;
    o.enable_ai_layout = false;
    for (const bool prose : {true, false}) {
        const std::string name = prose ? "prose" : "graphics";
        SCOPED_TRACE(name);
        const fs::path pdf = texPdf(folder, name, manualTex(prose));
        const std::string pages = runTool({"pdfinfo", pdf.string()}).output;
        ASSERT_NE(pages.find("Pages:"), std::string::npos);
        EXPECT_GE(std::stoi(pages.substr(pages.find("Pages:") + 6)), 55) << pages;
        const fs::path out = folder.file(name + ".md");
        ASSERT_EQ(TPDFConversion::StartPDFToMarkdown(pdf.c_str(), "", out.c_str(), o, nullptr), kSuccess);
        folder.writeFile(name + "-read.md", zipEntry(folder.file(name + ".zip"), name + ".md"));
        const ToolResult native = pandocNative(folder.file(name + "-read.md"));
        ASSERT_EQ(native.exitCode, 0) << native.output.substr(0, 2000);
        if (prose)
            continue;
        // Each listing is one code block, its lines as the PDF shows them.
        size_t blocks = 0;
        for (size_t at = native.output.find("CodeBlock"); at != std::string::npos;
             at = native.output.find("CodeBlock", at + 1))
            ++blocks;
        EXPECT_GE(blocks, 70u);
        EXPECT_NE(native.output.find("\\n        c->rect(i * 10, 20, 5, 5);"), std::string::npos)
            << native.output.substr(0, 3000);
    }
}

}  // namespace
}  // namespace orlo::test
