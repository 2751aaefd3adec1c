// Glyphs that stand for several letters (the ff, fi, fl, ffi and ffl of TeX's Type 1 fonts):
// every letter reaches every writer, whether the glyph's name gives its text, a ToUnicode map
// gives several characters, or the map gives one of the compatibility ligatures U+FB00-U+FB06.

#include "docx/DocxChecks.h"
#include "writers/WriterFixtures.h"
#include "xlsx/WorkbookReader.h"

#include "conversion/nimbra_conversion.h"

using namespace nimbra::base;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

// Each word holds one ligature of the Computer Modern fonts at least once.
const std::vector<std::string> kWords = {"different", "office", "efficient", "fluffy", "affluent",
                                          "fish",      "flow",   "waffle",    "baffled", "suffix"};

std::string ligatureTex(const std::string& preamble)
{
    std::string body;
    for (const std::string& word : kWords)
        body += word + " ";
    return "\\documentclass{article}\n" + preamble + "\n\\pagestyle{empty}\\begin{document}\n" + body +
           "\n\n\\end{document}\n";
}

// How many of the words `text` holds.
size_t wordsFound(const std::string& text)
{
    size_t found = 0;
    for (const std::string& word : kWords)
        if (text.find(word) != std::string::npos)
            ++found;
    return found;
}

// UTF-8 text with U+FB00-U+FB04 written as their letters.
std::string withLetters(std::string text)
{
    const char* letters[] = {"ff", "fi", "fl", "ffi", "ffl"};
    for (int k = 0; k < 5; ++k) {
        const std::string ligature = {'\xEF', '\xAC', char(0x80 + k)};
        for (size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
            text.replace(at, ligature.size(), letters[k]);
    }
    return text;
}

std::string withoutTags(const std::string& markup)
{
    std::string out;
    bool inTag = false;
    for (char c : markup) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

class LigaturesTest : public InputTest {};

TEST_F(LigaturesTest, EveryLetterOfALigatureGlyphReachesEveryWriter)
{
    const struct Source {
        const char* name;
        std::string preamble;
    } sources[] = {
        {"names", ""},  // no ToUnicode: the glyph names (ff, ffi ...) give the text
        {"multi", "\\input glyphtounicode \\pdfgentounicode=1"},  // ToUnicode ff -> 0066 0066
        {"compat",
         "\\pdfgentounicode=1 \\pdfglyphtounicode{ff}{FB00} \\pdfglyphtounicode{fi}{FB01} "
         "\\pdfglyphtounicode{fl}{FB02} \\pdfglyphtounicode{ffi}{FB03} \\pdfglyphtounicode{ffl}{FB04}"},
    };
    ConvertOptions o;
    o.enable_ai_layout = false;
    o.excel_all_content = true;
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        const fs::path pdf = texPdf(folder, source.name, ligatureTex(source.preamble));
        // The fixture is what it claims: pdftotext reads every word of it, ligatures as its map gives them.
        ASSERT_EQ(wordsFound(withLetters(runTool({"pdftotext", pdf.string(), "-"}).output)), kWords.size());
        const std::string stem = folder.file(source.name).string();
        auto out = [&](const char* extension) { return stem + extension; };

        ASSERT_EQ(TPDFConversion::StartPDFToTxt(pdf.c_str(), "", out(".txt").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsFound(folder.readFile(std::string(source.name) + ".txt")), kWords.size()) << "txt";

        // The JSON and its pictures go into a package named after the PDF, as the Markdown's do.
        ASSERT_EQ(TPDFConversion::StartPDFToJson(pdf.c_str(), "", out(".json").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsFound(zipEntry(out(".zip"), std::string(source.name) + ".json")), kWords.size()) << "json";
        fs::remove(out(".zip"));

        ASSERT_EQ(TPDFConversion::StartPDFToMarkdown(pdf.c_str(), "", out(".md").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsFound(zipEntry(out(".zip"), std::string(source.name) + ".md")), kWords.size()) << "md";

        ASSERT_EQ(TPDFConversion::StartPDFToHtml(pdf.c_str(), "", out(".html").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsFound(withoutTags(folder.readFile(std::string(source.name) + ".html"))), kWords.size())
            << "html";


        ASSERT_EQ(TPDFConversion::StartPDFToRtf(pdf.c_str(), "", out(".rtf").c_str(), o, nullptr), kSuccess);
        const ToolResult rtf = runTool({"unrtf", "--text", out(".rtf")});
        EXPECT_EQ(wordsFound(rtf.output), kWords.size()) << "rtf";

        ASSERT_EQ(TPDFConversion::StartPDFToWord(pdf.c_str(), "", out(".docx").c_str(), o, nullptr), kSuccess);
        const docx::WordView word = docx::ReadWithPythonDocx(out(".docx"));
        std::string wordText;
        for (const std::string& paragraph : word.paragraphs)
            wordText += paragraph + "\n";
        EXPECT_EQ(wordsFound(wordText), kWords.size()) << "docx";

        ASSERT_EQ(TPDFConversion::StartPDFToPpt(pdf.c_str(), "", out(".pptx").c_str(), o, nullptr), kSuccess);
        EXPECT_EQ(wordsFound(withoutTags(zipEntry(out(".pptx"), "ppt/slides/slide1.xml"))), kWords.size()) << "pptx";

        ASSERT_EQ(TPDFConversion::StartPDFToExcel(pdf.c_str(), "", out(".xlsx").c_str(), o, nullptr), kSuccess);
        const ReadWorkbook book = readWorkbook(out(".xlsx"));
        ASSERT_TRUE(book.ok) << book.error;
        std::string cells;
        for (const ReadSheet& sheet : book.sheets)
            for (const auto& [at, cell] : sheet.cells)
                cells += cell.value + "\n";
        EXPECT_EQ(wordsFound(cells), kWords.size()) << "xlsx";
    }
}

}  // namespace
}  // namespace orlo::test
