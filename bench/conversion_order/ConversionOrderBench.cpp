// Prints how near the reading order of our Text, Word and HTML outputs comes to the order a
// reader expects, beside pdftotext and pdftohtml -xml on the same files:
//  1. a page of labelled boxes as a periodic table draws them (10 x 4 boxes, each a number at its
//     top left, a symbol in a larger type and a name under it), ruled and unruled, against the
//     order box by box, row by row;
//  2. each PDF named on the command line, against pdftotext's (non-layout) order of its words.
// Two figures each: Kendall's tau over the words found, and the share of neighbouring words that
// are neighbours in the expected order too (within three words on real files, which forgives a
// dropped page number or a hyphenated word).
//   conversion_order_bench [--models PACKAGE] [PDF...]
// Target: on the grids ours at least pdftohtml's, box by box (both figures 1.00).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "conversion/input/pdf_manager.h"
#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "support/FixtureFolder.h"
#include "support/ReadingOrder.h"

using nimbra::base::ConvertOptions;
using nimbra::conversion::TPDFConversion;
using orlo::test::runTool;

namespace {

constexpr int kRows = 4, kColumns = 10;

std::string decoded(std::string text)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += std::strlen(to))
            text.replace(at, std::strlen(from), to);
    return text;
}

// Markup with its tags turned into spaces, except the inline ones that may cut a word in two.
std::string untagged(const std::string& markup)
{
    static const std::regex inline_tags("</?(b|i|u|span|a|font|sup|sub)( [^>]*)?>", std::regex::icase);
    static const std::regex tags("<[^>]*>");
    static const std::regex style("<(style|script)[^>]*>[\\s\\S]*?</(style|script)>", std::regex::icase);
    std::string text = std::regex_replace(markup, style, " ");
    text = std::regex_replace(text, inline_tags, "");
    return decoded(std::regex_replace(text, tags, " "));
}

// The text of a Word document in the order its XML holds it: runs joined, paragraphs, tabs and
// breaks apart.
std::string docx_text(const std::string& docx)
{
    const std::string xml = runTool({"unzip", "-p", docx, "word/document.xml"}).output;
    std::string text;
    for (size_t at = 0; at < xml.size();) {
        const size_t open = xml.find('<', at);
        if (open == std::string::npos)
            break;
        const size_t close = xml.find('>', open);
        if (close == std::string::npos)
            break;
        const std::string tag = xml.substr(open + 1, close - open - 1);
        if (tag.rfind("w:t", 0) == 0 && (tag.size() == 3 || tag[3] == ' ')) {
            const size_t end = xml.find("</w:t>", close);
            text += decoded(xml.substr(close + 1, end - close - 1));
            at = end == std::string::npos ? xml.size() : end + 6;
            continue;
        }
        if (tag == "/w:p" || tag == "w:tab/" || tag.rfind("w:br", 0) == 0 || tag == "/w:tc")
            text += ' ';
        at = close + 1;
    }
    return text;
}

struct Outputs {
    std::string text, word, html, pdftotext, pdftohtml;
};

Outputs convert(const orlo::test::FixtureFolder& folder, const std::string& pdf, const std::string& stem)
{
    Outputs out;
    const ConvertOptions defaults;
    const std::string txt = folder.file(stem + ".txt").string(), docx = folder.file(stem + ".docx").string(),
                      html = folder.file(stem + ".html").string();
    if (TPDFConversion::StartPDFToTxt(pdf.c_str(), "", txt.c_str(), defaults, nullptr) == nimbra::base::kSuccess)
        out.text = folder.readFile(stem + ".txt");
    if (TPDFConversion::StartPDFToWord(pdf.c_str(), "", docx.c_str(), defaults, nullptr) == nimbra::base::kSuccess)
        out.word = docx_text(docx);
    if (TPDFConversion::StartPDFToHtml(pdf.c_str(), "", html.c_str(), defaults, nullptr) == nimbra::base::kSuccess)
        out.html = untagged(folder.readFile(stem + ".html"));
    if (const char* keep = std::getenv("ORLO_ORDER_KEEP"))
        for (const std::string& from : {txt, docx, html})
            std::filesystem::copy_file(from, std::string(keep) + "/" + std::filesystem::path(from).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    out.pdftotext = runTool({"pdftotext", pdf, "-"}).output;
    out.pdftohtml = untagged(runTool({"pdftohtml", "-xml", "-i", "-stdout", "-q", pdf}).output);
    return out;
}

void print_row(const char* what, const std::vector<int>& positions, int reach, size_t expected)
{
    std::printf("  %-10s tau %5.2f  adjacent %4.2f  (%zu of %zu words)\n", what, orlo::test::kendallTau(positions),
                orlo::test::adjacentShare(positions, reach), positions.size(), expected);
}

void grid(bool ruled)
{
    const orlo::test::FixtureFolder folder;
    const std::string name = ruled ? "ruled" : "unruled";
    folder.writeFile(name + ".tex", orlo::test::labelledBoxesTex(kRows, kColumns, ruled));
    if (runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                 folder.file(name + ".tex").string()})
            .exitCode != 0) {
        std::printf("pdflatex could not make the %s grid\n", name.c_str());
        return;
    }
    const Outputs out = convert(folder, folder.file(name + ".pdf").string(), name);
    const size_t labels = 3 * kRows * kColumns;
    std::printf("%s grid of %d x %d labelled boxes, against box by box:\n", name.c_str(), kColumns, kRows);
    const std::pair<const char*, const std::string*> rows[] = {{"Text", &out.text},
                                                               {"Word", &out.word},
                                                               {"HTML", &out.html},
                                                               {"pdftotext", &out.pdftotext},
                                                               {"pdftohtml", &out.pdftohtml}};
    for (const auto& [what, text] : rows)
        print_row(what, orlo::test::labelNumbers(*text), 1, labels);
}

void real_file(const std::string& pdf)
{
    const orlo::test::FixtureFolder folder;
    const Outputs out = convert(folder, pdf, "file");
    const std::vector<std::string> reference = orlo::test::plainWords(out.pdftotext);
    std::printf("%s (%zu words), against pdftotext:\n", pdf.c_str(), reference.size());
    const std::pair<const char*, const std::string*> rows[] = {
        {"Text", &out.text}, {"Word", &out.word}, {"HTML", &out.html}, {"pdftohtml", &out.pdftohtml}};
    for (const auto& [what, text] : rows)
        print_row(what, orlo::test::referencePositions(reference, orlo::test::plainWords(*text)), 3, reference.size());
}

}  // namespace

int main(int argc, char** argv)
{
    nimbra::base::PDFManager::init();
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--models") == 0) {
        if (nimbra::common::LibraryManager::SetPagemindModel(argv[2], {nimbra::base::kOcrEnglish}) != nimbra::base::kSuccess)
            std::printf("the page analysis models in %s could not be read; going on without them\n", argv[2]);
        first = 3;
    }
    grid(true);
    grid(false);
    for (int k = first; k < argc; ++k)
        real_file(argv[k]);
    nimbra::common::LibraryManager::ReleasePagemindModel();
    nimbra::base::PDFManager::release();
    return 0;
}
