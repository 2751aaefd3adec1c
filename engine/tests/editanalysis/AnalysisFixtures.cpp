/*
 * Writes small one-page PDFs from hand-made content streams, opens them through the engine and
 * turns the outcome into strings and boxes a test can compare. makeAnalysisFixture writes the page
 * for a name listed by analysisFixtures; analysePage loads it, parses it and fills the editing
 * data. The resulting AnalysedPage owns document, page and data, each built on the one before.
 * wordBoxes and layoutText read a file back through pdftotext instead, independently of the
 * engine.
 */
#include "AnalysisFixtures.h"

#include "TextFixtures.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "edit/Filter_TextPage.h"
#include "edit/VTQPDFEditAnalyser.h"
#include "edit/VTQPDFEditFontMap.h"
#include "support/NumberText.h"

#include <cstring>
#include <sstream>

namespace orlo::test {

// Lets go in the opposite order of building: the page was made from the document's pointer, so the
// document has to outlive it.
AnalysedPage::~AnalysedPage()
{
    data.reset();
    page.reset();
    doc.reset();
}

// An upright block with one section of three lines and one of a single line gives "r0:3,1". Blocks
// keep the order the data holds them in, null ones are skipped, and no blocks give an empty
// string.
std::string AnalysedPage::layout() const
{
    std::string out;
    for (int b = 0; b < data->CountBlocks(); ++b) {
        const VTQPDFEditTextBlock* tb = data->GetTextBlock((size_t)b);
        if (!tb)
            continue;
        if (!out.empty())
            out += ' ';
        out += "r" + std::to_string(tb->GetRotation()) + ":";
        for (int s = 0; s < tb->CountSections(); ++s)
            out += (s ? "," : "") + std::to_string(tb->GetSeciont(s)->lines.size());
    }
    return out;
}

std::string AnalysedPage::text(int b) const
{
    const VTQPDFEditTextBlock* tb = data->GetTextBlock((size_t)b);
    std::string out;
    for (int s = 0; tb && s < tb->CountSections(); ++s)
        out += (s ? "|" : "") + utf8(tb->GetSeciont(s)->GetAllText());
    return out;
}

bool AnalysedPage::save(const std::filesystem::path& path)
{
    // The inner scope ends the generator before the document is saved. If generating fails, the
    // save is skipped and the result is false.
    bool generated = false;
    {
        VTQPDFPageContentGenerator generator(page.get());
        generator.DirtyAllObject();
        generated = generator.GenerateContent();
    }
    return generated && doc->SaveAsCopy(path.c_str(), VTQPDFDocumentSaveFull, 0);
}

std::unique_ptr<AnalysedPage> analysePage(const std::filesystem::path& path, bool analyse)
{
    auto result = std::make_unique<AnalysedPage>();
    result->doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(result->doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    result->page = std::make_unique<VTQPDFPage>(result->doc.get(), 0);
    result->page->ParseContent();
    fz_context* ctx = vtq::ctx();
    // Resources may be inherited from a parent in the page tree, so the page's own dictionary
    // alone could lack the fonts.
    pdf_obj* resources = pdf_dict_get_inheritable(ctx, result->page->GetPageDict(), PDF_NAME(Resources));
    result->data = std::make_unique<VTQPDFEditTextData>(
        std::make_unique<VTQPDFEditFontMap>(result->doc->GetDocument(), resources));
    // Without the analysis the data has its font map but no blocks, for tests that build lines and
    // sections themselves.
    if (analyse) {
        VTQPDFEditAnalyser analyser(result->page.get(), result->data.get());
        analyser.SetTextPage(std::make_unique<TextPage_FilterTextPage>(new Filter_TextPage(result->page.get(), false)));
        analyser.AnalayzePage();
    }
    return result;
}

std::filesystem::path makeTextPdf(const FixtureFolder& folder, const std::string& name, const std::string& content)
{
    return makeContentPdf(folder, name,
                          "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n%%Font F2 Helvetica-Bold\n%%Font F3 Courier",
                          content);
}

namespace {

// Lines of Courier text, one showing each, from (x, y) down by `leading`.
std::string courierLines(float x, float y, float size, float leading, const std::vector<std::string>& lines)
{
    // Each line is a text object of its own with an absolute matrix: from y 700 with a leading of
    // 12 the baselines are 700, 688, 676 and 664. Strings go in unescaped, so they must hold no
    // backslash or unbalanced parenthesis.
    std::ostringstream s;
    for (size_t i = 0; i < lines.size(); ++i)
        s << "BT /F3 " << size << " Tf 1 0 0 1 " << x << ' ' << y - leading * (float)i << " Tm (" << lines[i]
          << ") Tj ET\n";
    return s.str();
}

// The first three lines have 35 characters each. Courier advances 6 points a glyph at size 10, so
// from x 50 they end at 260, and the fourth stops short like a paragraph's last line.
const std::vector<std::string> kLeft = {"Aardvarks wander over the dry plain", "looking for termites and ants while",
                                        "the evening light slowly fades away", "from the quiet savanna."};
const std::vector<std::string> kRight = {"Beavers build their lodges of wood", "and mud along the rivers of the north",
                                         "where the winters are long and cold", "for many months."};

}  // namespace

const std::vector<AnalysisFixture>& analysisFixtures()
{
    // Built on the first call and kept, so the returned reference stays good. Each name needs its
    // branch in makeAnalysisFixture.
    static const std::vector<AnalysisFixture> fixtures = {
        {"two-columns", "r0:4 r0:4", "termites", "beetles"},
        {"heading", "r0:1 r0:4", "evening", "morning"},
        {"table", "r0:1 r0:1 r0:1 r0:1 r0:1 r0:1", "", ""},
        {"rotated", "r30:3 r90:1", "river", "creek"},
        {"form", "r0:4 r0:1", "Inside", "Within"},
        {"negative-size", "r0:4", "termites", "beetles"},
        {"kerned-words", "r0:4", "termites", "beetles"},
        {"arabic", "r0:1", "", ""},
        {"type3", "r0:1", "", ""},
        {"indented-paragraphs", "r0:3,3", "termites", "beetles"},
    };
    return fixtures;
}

std::filesystem::path makeAnalysisFixture(const FixtureFolder& folder, const std::string& name)
{
    const std::string file = name + ".pdf";
    // The columns share their baselines, so the gap has to tell them apart: the left one ends at
    // 260, the right one starts at 330.
    if (name == "two-columns")
        return makeTextPdf(folder, file, courierLines(50, 700, 10, 12, kLeft) + courierLines(330, 700, 10, 12, kRight));
    if (name == "heading")
        return makeTextPdf(folder, file, "BT /F2 18 Tf 1 0 0 1 50 730 Tm (Animals of the Plain) Tj ET\n" +
                                             courierLines(50, 700, 10, 12, kLeft));
    if (name == "table") {
        std::string content;
        const char* cells[2][3] = {{"12.5", "-3", "40%"}, {"7.25", "+18", "0.5"}};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                content += "BT /F1 10 Tf 1 0 0 1 " + std::to_string(100 + 100 * col) + " " + std::to_string(600 - 24 * row) +
                           " Tm (" + cells[row][col] + ") Tj ET\n";
        return makeTextPdf(folder, file, content);
    }
    if (name == "rotated") {
        // Three lines at 30 degrees, 14 points apart across the baseline, and one at 90.
        std::string content;
        for (int i = 0; i < 3; ++i) {
            const char* texts[3] = {"Along the river bank", "grow tall green reeds", "and yellow flowers"};
            // A step of 14 points at right angles to a 30 degree baseline is 14 * sin 30 = 7 to
            // the right and 14 * cos 30 = 12.124 down.
            float x = 100 + 7.0f * (float)i, y = 300 - 12.124f * (float)i;
            content += "BT /F1 12 Tf 0.866025 0.5 -0.5 0.866025 " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(y) + " Tm (" +
                       texts[i] + ") Tj ET\n";
        }
        content += "BT /F1 12 Tf 0 1 -1 0 500 200 Tm (Up the side) Tj ET\n";
        return makeTextPdf(folder, file, content);
    }
    if (name == "form") {
        std::string form = "BT /F1 10 Tf 1 0 0 1 20 20 Tm (Inside the form) Tj ET";
        // The form's own matrix applies before the cm, so its text at (20, 20) lands at (2 * 20 +
        // 100, 2 * 20 + 400) = (140, 440).
        std::string page = courierLines(50, 700, 10, 12, kLeft) + "q 1 0 0 1 100 400 cm /X1 Do Q\n";
        // The references number these objects from 1 in list order, so adding or moving an entry
        // means renumbering them. F1 is in the form's resources alone, F3 in the page's.
        return makeRawPdf(folder, file, {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F3 6 0 R >>"
            " /XObject << /X1 5 0 R >> >> >>",
            streamObject("", page),
            streamObject("/Type /XObject /Subtype /Form /BBox [0 0 300 100] /Matrix [2 0 0 2 0 0]"
                         " /Resources << /Font << /F1 7 0 R >> >>", form),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        });
    }
    if (name == "negative-size") {
        // Drawn with a negative size under a half-turned matrix: upright on the page.
        std::ostringstream s;
        // The signs cancel: -10 under a scale of -1 gives glyphs 10 points tall that advance to
        // the right from x 50.
        for (size_t i = 0; i < kLeft.size(); ++i)
            s << "BT /F3 -10 Tf -1 0 0 -1 50 " << 700 - 12 * (int)i << " Tm (" << kLeft[i] << ") Tj ET\n";
        return makeTextPdf(folder, file, s.str());
    }
    if (name == "kerned-words") {
        // Words set apart by kerning instead of spaces, as TeX writes them.
        std::ostringstream s;
        for (size_t i = 0; i < kLeft.size(); ++i) {
            s << "BT /F3 10 Tf 1 0 0 1 50 " << 700 - 12 * (int)i << " Tm [";
            std::istringstream words(kLeft[i]);
            std::string word;
            // TJ subtracts its numbers in thousandths of the size, so -600 at size 10 moves 6
            // points right, the advance of a Courier space.
            for (bool first = true; words >> word; first = false)
                s << (first ? "" : " -600 ") << '(' << word << ')';
            s << "] TJ ET\n";
        }
        return makeTextPdf(folder, file, s.str());
    }
    if (name == "arabic")
        return makeCidPdf(folder, file, "Identity-H", "BT /F1 12 Tf 100 200 Td <0001000200030004> Tj ET",
                          {{1, 0x0627}, {2, 0x0644}, {3, 0x0639}, {4, 0x0631}});
    if (name == "indented-paragraphs") {
        // Two paragraphs set flush on both sides as TeX sets them, each with its first line
        // indented, one leading apart.
        std::string content;
        const char* lines[6] = {"Aardvarks wander over a dry plain", "looking for termites and ants while",
                                "the evening light slowly fades.", "Beavers build their lodges of mud",
                                "and wood along the rivers and lakes", "for many months."};
        // The indented lines have 33 characters and the ones after them 35, so these four end
        // together: 62 + 33 * 6 = 50 + 35 * 6 = 260.
        for (int i = 0; i < 6; ++i)
            content += "BT /F3 10 Tf 1 0 0 1 " + std::string(i % 3 == 0 ? "62" : "50") + " " + std::to_string(700 - 12 * i) +
                       " Tm (" + lines[i] + ") Tj ET\n";
        return makeTextPdf(folder, file, content);
    }
    if (name == "type3")
        return makeType3Pdf(folder, file, "BT /T3 12 Tf 50 100 Td (ab ba) Tj ET");
    ADD_FAILURE() << "no fixture " << name;
    return {};
}

// Finds the words by plain string search in the HTML that pdftotext writes. Its y counts down from
// the top of the page, unlike PDF space.
std::vector<PlacedWord> wordBoxes(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    auto out = folder.file(pdf.stem().string() + "-bbox.html");
    ToolResult r = runTool({"pdftotext", "-bbox", pdf.string(), out.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string html = folder.readFile(out.filename().string());
    std::vector<PlacedWord> words;
    size_t at = 0;
    while ((at = html.find("<word ", at)) != std::string::npos) {
        PlacedWord w;
        size_t close = html.find('>', at);
        size_t end = html.find("</word>", close);
        // Cut to this word's opening tag, so that a missing attribute gives 0 and is not picked up
        // from a later word.
        std::string head = html.substr(at, close - at);
        auto number = [&](const char* key) {
            size_t k = head.find(key);
            return k == std::string::npos ? 0.0 : orlo::test::readDecimal(head.c_str() + k + std::strlen(key));
        };
        w.xMin = number("xMin=\"");
        w.yMin = number("yMin=\"");
        w.xMax = number("xMax=\"");
        w.yMax = number("yMax=\"");
        w.text = html.substr(close + 1, end - close - 1);
        words.push_back(w);
        at = end;
    }
    return words;
}

// A space is held back until the next visible character, so none starts or ends the result. Column
// padding, line ends and the form feed after a page make no difference to a comparison.
std::string layoutText(const std::filesystem::path& pdf)
{
    ToolResult r = runTool({"pdftotext", "-layout", pdf.string(), "-"});
    std::string out;
    bool space = false;
    for (char c : r.output) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
            space = true;
            continue;
        }
        if (space && !out.empty())
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace orlo::test
