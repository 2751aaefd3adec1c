// Whole PDFs made by mutool converted to Word through the entry point, the landed preprocessor
// and layout stage building the page models; the files are read back by unzip, xmllint,
// python-docx and LibreOffice (words in reading order), and the two-column and table pages are
// rendered by LibreOffice and pdftoppm beside the source page.

#include "AnalysedPages.h"
#include "WordFixtures.h"

#include <set>

#include <opencv2/imgcodecs.hpp>

#include "conversion/nimbra_conversion.h"
#include "input/InputFixtures.h"
#include "support/NumberText.h"

namespace word_fixtures {
namespace {

using nimbra::conversion::TPDFConversion;

std::string picture_at(float x, float y, float w, float h)
{
    return "q " + orlo::test::decimalText(w) + " 0 0 " + orlo::test::decimalText(h) + " " + orlo::test::decimalText(x) + " " +
        orlo::test::decimalText(792 - y - h) + " cm BI /W 2 /H 2 /BPC 8 /CS /G /F /AHx ID 40806080 > EI Q\n";
}

// A ruled grid: horizontal rules at `ys`, vertical rules at `xs` (the merged cell's inner rule
// left out between `skip_from` and `skip_to` on the second vertical).
std::string rules(const std::vector<float>& xs, const std::vector<float>& ys, float skip_from, float skip_to)
{
    std::string out = "0.8 w\n";
    for (float y : ys)
        out += orlo::test::decimalText(xs.front()) + " " + orlo::test::decimalText(792 - y) + " m " + orlo::test::decimalText(xs.back()) + " " +
            orlo::test::decimalText(792 - y) + " l S\n";
    for (size_t k = 0; k < xs.size(); ++k) {
        const float x = xs[k];
        if (k == 1) {
            out += orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - ys.front()) + " m " + orlo::test::decimalText(x) + " " +
                orlo::test::decimalText(792 - skip_from) + " l S\n";
            out += orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - skip_to) + " m " + orlo::test::decimalText(x) + " " +
                orlo::test::decimalText(792 - ys.back()) + " l S\n";
        } else {
            out += orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - ys.front()) + " m " + orlo::test::decimalText(x) + " " +
                orlo::test::decimalText(792 - ys.back()) + " l S\n";
        }
    }
    return out;
}

class EndToEndTest : public orlo::test::InputTest {
protected:
    std::filesystem::path convert(const std::vector<std::string>& contents, const Regions& regions = {})
    {
        std::vector<std::string> pages;
        for (const std::string& c : contents)
            pages.push_back("%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + c);
        const auto input = folder.makePdfFromPages("in.pdf", pages);
        source = input;
        const AnalysedPages parser(regions);
        const auto output = folder.file("out.docx");
        nimbra::base::ConvertOptions options;
        options.enable_ai_layout = false;
        EXPECT_EQ(TPDFConversion::StartPDFToWord(input.c_str(), "", output.c_str(), options, nullptr), 0);
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(output));
        return output;
    }
    // LibreOffice's PDF of the document and the source page rendered side by side, kept under
    // ORLO_WORD_LOOK (when set) for a person to look at.
    void render_beside(const std::filesystem::path& docx, const std::string& name)
    {
        const std::string pdf = office_convert(folder, docx, "pdf", ".pdf");
        const char* look = std::getenv("ORLO_WORD_LOOK");
        const std::filesystem::path into = look ? std::filesystem::path(look) : folder.path();
        for (const auto& [file, tag] : {std::pair{pdf, "word"}, std::pair{source.string(), "source"}}) {
            const auto r = orlo::test::runTool({"pdftoppm", "-r", "50", "-png", "-f", "1", "-l", "1", file,
                                                (into / (name + "-" + tag)).string()});
            EXPECT_EQ(r.exitCode, 0) << r.output;
        }
    }
    std::filesystem::path source;
};

std::string two_columns(float top)
{
    std::string content;
    for (int k = 0; k < 4; ++k) {
        content += text_at(60, top + 14 * float(k), "Left column line " + std::to_string(k));
        content += text_at(320, top + 14 * float(k), "Right column line " + std::to_string(k));
    }
    return content;
}

TEST_F(EndToEndTest, HeadingOverTwoColumns)
{
    const std::string heading = "A heading that runs right across both of the two columns below it";
    const auto docx = convert({text_at(60, 60, heading) + two_columns(100)});
    const pugi::xml_document document = part_of(docx, "word/document.xml");
    const pugi::xml_node cols = document.select_node("//w:sectPr/w:cols[count(w:col)=2]").node();
    ASSERT_TRUE(cols);
    EXPECT_EQ(Count(document, "//w:br[@w:type='column']"), 1u);
    const auto view = orlo::test::docx::ReadWithPythonDocx(docx);
    EXPECT_EQ(view.error, "");
    std::string all;
    for (const std::string& p : view.paragraphs)  // the right column's first starts with the column break
        all += (p.rfind("\\n", 0) == 0 ? p.substr(2) : p) + " ";
    std::string expected = heading + " ";
    for (int k = 0; k < 4; ++k)
        expected += "Left column line " + std::to_string(k) + " ";
    for (int k = 0; k < 4; ++k)
        expected += "Right column line " + std::to_string(k) + " ";
    EXPECT_EQ(words_of(all), words_of(expected));
    EXPECT_EQ(office_words(folder, docx), words_of(expected));
    render_beside(docx, "two-columns");
}

// A column of code and text filling the page, with three notes in the margin beside it.
std::string margin_notes_page()
{
    std::string content;
    for (int k = 0; k < 48; ++k)
        content += text_at(160, 60 + 14 * float(k), "Body line " + std::to_string(k) +
                           " of a page of code and text that runs on across the whole column");
    return content + text_at(80, 130, "alpha") + text_at(80, 480, "beta") + text_at(80, 700, "gamma");
}

// Margin notes beside a column that fills the page, as in TeX manuals: laid out as a narrow column
// of their own they push the wide column's text over the page's end in LibreOffice.
TEST_F(EndToEndTest, MarginNotesKeepAFullPageOnOnePage)
{
    const auto docx = convert({margin_notes_page()});
    const pugi::xml_document document = part_of(docx, "word/document.xml");
    const std::string pdf = office_convert(folder, docx, "pdf", ".pdf");
    EXPECT_EQ(orlo::test::pdfinfoValue(pdf, "Pages"), "1");
    // The notes are still there, each in a frame of its own.
    for (const char* note : {"alpha", "beta", "gamma"})
        EXPECT_EQ(Count(document, ("//w:txbxContent[contains(., '" + std::string(note) + "')]").c_str()), 1u) << note;
    render_beside(docx, "margin-notes");
}

// A document converted again in the same process comes out byte for byte the same: its drawing
// ids and its frames' fallback shapes are numbered afresh, each once.
TEST_F(EndToEndTest, ConvertingAgainGivesTheSameBytes)
{
    const std::string content = margin_notes_page();
    const auto first = folder.file("first.docx");
    std::filesystem::rename(convert({content}), first);
    const auto again = convert({content});
    EXPECT_TRUE(orlo::test::docx::SameEntries(first, again));
    const pugi::xml_document document = part_of(again, "word/document.xml");
    for (const char* ids : {"//wp:docPr/@id", "//v:shape/@id"}) {
        std::set<std::string> seen;
        size_t found = 0;
        for (const pugi::xpath_node& id : document.select_nodes(ids)) {
            seen.insert(id.attribute().value());
            ++found;
        }
        EXPECT_GE(found, 3u) << ids;  // one frame for each note
        EXPECT_EQ(seen.size(), found) << ids;
    }
    EXPECT_EQ(Value(document, "string((//v:shape)[1]/@id)"), "_x0000_s1026");
}

// The names a TeX manual sets in the margin beside two columns, a third as wide as they are: each
// stays beside its line in a frame of its own, instead of a column that text flows into.
TEST_F(EndToEndTest, MarginNamesBesideTwoColumnsKeepThePageOnOnePage)
{
    std::string content;
    for (int k = 0; k < 48; ++k) {
        content += text_at(100, 60 + 14 * float(k), "Left line " + std::to_string(k) + " of the first column of the page");
        content += text_at(345, 60 + 14 * float(k), "Right line " + std::to_string(k) + " of the second column of it");
    }
    content += text_at(16, 250, "\\\\mult@box") + text_at(16, 600, "\\\\col@room");
    const auto docx = convert({content});
    const pugi::xml_document document = part_of(docx, "word/document.xml");
    EXPECT_TRUE(document.select_node("//w:sectPr/w:cols[count(w:col)>=2]").node());
    const std::string pdf = office_convert(folder, docx, "pdf", ".pdf");
    EXPECT_EQ(orlo::test::pdfinfoValue(pdf, "Pages"), "1");
    for (const char* note : {"mult@box", "col@room"})
        EXPECT_EQ(Count(document, ("//w:txbxContent[contains(., '" + std::string(note) + "')]").c_str()), 1u) << note;
    render_beside(docx, "margin-names");
}

TEST_F(EndToEndTest, HeaderAndFooterLandInTheirParts)
{
    using nimbra::base::Object;
    const Regions regions{{0,
                           {Object(kHeader, {55, 25, 300, 40}, 0.9f, 0), Object(kParagraph, {55, 95, 400, 115}, 0.9f, 1),
                            Object(kFooter, {55, 755, 300, 770}, 0.9f, 2)}}};
    const auto docx = convert({text_at(60, 36, "Running header") + text_at(60, 110, "Body text of the page") +
                                   text_at(60, 766, "Running footer")},
                              regions);
    std::string header, footer;
    for (const std::string& e : orlo::test::docx::EntryNames(docx)) {
        if (e.rfind("word/header", 0) == 0)
            header += orlo::test::docx::Entry(docx, e);
        if (e.rfind("word/footer", 0) == 0)
            footer += orlo::test::docx::Entry(docx, e);
    }
    EXPECT_NE(header.find("Running header"), std::string::npos);
    EXPECT_NE(footer.find("Running footer"), std::string::npos);
    EXPECT_EQ(orlo::test::docx::Entry(docx, "word/document.xml").find("Running header"), std::string::npos);
}

TEST_F(EndToEndTest, RuledTableWithAMergedCell)
{
    // Three columns, three rows; the first two cells of row 1 merged.
    const std::vector<float> xs{60, 200, 340, 480}, ys{100, 130, 160, 190};
    std::string content = rules(xs, ys, 100, 130);
    content += text_at(70, 120, "Merged heading") + text_at(350, 120, "Third");
    content += text_at(70, 150, "a1") + text_at(210, 150, "b1") + text_at(350, 150, "c1");
    content += text_at(70, 180, "a2") + text_at(210, 180, "b2") + text_at(350, 180, "c2");
    using nimbra::base::Object;
    const auto docx = convert({content}, {{0, {Object(kStandardTable, {58, 98, 482, 192}, 0.9f, 0)}}});
    const auto view = orlo::test::docx::ReadWithPythonDocx(docx);
    EXPECT_EQ(view.error, "");
    ASSERT_EQ(view.tableRows.size(), 3u);
    EXPECT_EQ(view.tableRows[1], "a1\tb1\tc1");
    EXPECT_EQ(view.tableRows[2], "a2\tb2\tc2");
    EXPECT_NE(orlo::test::docx::Entry(docx, "word/document.xml").find("w:gridSpan w:val=\"2\""), std::string::npos);
    render_beside(docx, "table");
}

TEST_F(EndToEndTest, IconInsideALineAndAFullPageScan)
{
    const auto docx = convert({text_at(60, 100, "Press") + picture_at(92, 91, 9, 9) + text_at(104, 100, "to save the file"),
                               picture_at(0, 0, 612, 792)});
    const std::string xml = orlo::test::docx::Entry(docx, "word/document.xml");
    pugi::xml_document d;
    d.load_buffer(xml.data(), xml.size());
    EXPECT_EQ(Count(d, "//w:p[.//w:t[contains(., 'Press')]]//wp:inline"), 1u);
    EXPECT_EQ(Count(d, "//wp:anchor[.//pic:pic]"), 1u);
    size_t media = 0;
    for (const std::string& e : orlo::test::docx::EntryNames(docx))
        media += e.rfind("word/media/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(media, 2u);
    EXPECT_EQ(office_words(folder, docx), words_of("Press to save the file"));
}

// The picture the recognition callback gets of a poster page: its longer side, as for any page.
cv::Size g_poster_picture;
bool posterCallback(const char* path, bool)
{
    const cv::Mat picture = cv::imread(path, cv::IMREAD_UNCHANGED);
    g_poster_picture = picture.size();
    return !picture.empty();
}

// A poster of 30,000 points square through the page analysis (the recognition callback): its
// page pictures stay within the budget, and the document is the one the text alone gives.
TEST_F(EndToEndTest, APosterConvertsThroughThePageAnalysis)
{
    const auto input = folder.makePdfFromPages(
        "poster.pdf", {"%%MediaBox 0 0 30000 30000\n%%Font F1 Helvetica\n"
                       "BT /F1 400 Tf 2000 27000 Td (Poster title for the map) Tj ET\n"
                       "BT /F1 200 Tf 2000 20000 Td (A little text on a very large page.) Tj ET\n"
                       "0 0 1 rg 2000 2000 10000 8000 re f\n"});
    std::string sections[2];
    for (bool analysed : {false, true}) {
        SCOPED_TRACE(analysed);
        g_poster_picture = {};
        const auto output = folder.file(analysed ? "analysed.docx" : "plain.docx");
        nimbra::base::ConvertOptions options;
        options.enable_ai_layout = analysed;
        ASSERT_EQ(TPDFConversion::StartPDFToWord(input.c_str(), "", output.c_str(), options,
                                                 analysed ? posterCallback : nullptr),
                  nimbra::base::kSuccess);
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(output));
        EXPECT_EQ(g_poster_picture, analysed ? cv::Size(2048, 2048) : cv::Size());
        const pugi::xml_document d = part_of(output, "word/document.xml");
        const std::string text = texts(d.document_element());
        EXPECT_NE(text.find("Poster title for the map"), std::string::npos) << text;
        EXPECT_NE(text.find("A little text on a very large page."), std::string::npos) << text;
        const pugi::xml_node size = d.select_node("//w:sectPr/w:pgSz").node();
        sections[analysed] = std::string(size.attribute("w:w").value()) + "x" + size.attribute("w:h").value();
    }
    EXPECT_EQ(sections[1], sections[0]);
}

}  // namespace
}  // namespace word_fixtures
