// The searchable-PDF writer over page models built here: pages in the order handed in, span
// text found by pdftotext (Latin and Chinese), pictures, table cells and edges in a mutool
// render, text over a scan kept invisible, and every file passing qpdf --check.

#include "writers/WriterFixtures.h"

#include <opencv2/imgcodecs.hpp>

#include "conversion/converter.h"
#include "conversion/nimbra_conversion.h"

#include <sstream>
#include "conversion/writers/pdf/nimpdf.h"
#include "conversion/writers/pdf/pdf.h"

using namespace nimbra::base;

namespace orlo::test {
namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SearchablePdfTest : public WriterTest {
protected:
    std::filesystem::path convert(std::vector<Page>&& pages, const std::string& font)
    {
        nimbra::common::Converter::set_font_file_path(font);
        const auto output = folder.file("out.pdf");
        {
            Fed<nimbra::conversion::pdf::Pdf> writer(input, output);
            for (Page& page : pages)
                writer.add(std::move(page));
            EXPECT_EQ(writer.finish(), kSuccess);
        }
        EXPECT_TRUE(qpdfCheck(output));
        return output;
    }
    std::string text(const std::filesystem::path& pdf, int page)
    {
        return runTool({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"}).output;
    }
    cv::Mat render(const std::filesystem::path& pdf, int page)
    {
        const auto png = folder.file("render-" + std::to_string(page) + ".png");
        ToolResult r = runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), pdf.string(), std::to_string(page)});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (const char* keep = std::getenv("ORLO_KEEP_RENDER"))
            std::filesystem::copy_file(png, std::string(keep) + std::to_string(page) + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        return cv::imread(png.string(), cv::IMREAD_COLOR);
    }
};

// A span of the text at (x, y) bottom-left, in points.
TextObject spans(const std::vector<std::pair<std::string, Rect>>& parts)
{
    TextObject text(kParagraph, parts.front().second, 1, 0);
    TextLine line;
    for (const auto& [value, rect] : parts) {
        TextSpan span;
        span.rect = rect;
        span.text = value;
        span.style.font_size = 14;
        line.spans.push_back(span);
    }
    text.lines.push_back(line);
    return text;
}

TEST_F(SearchablePdfTest, PagesSpansPicturesAndCells)
{
    std::vector<Page> pages;
    {
        std::vector<PageObject> objects;
        PageObject paragraph(kParagraph, {72, 60, 400, 80}, 1, 0);
        *paragraph.get_text() = spans({{"Searchable", {72, 60, 160, 76}}, {"words", {200, 60, 260, 76}},
                                       {"", {270, 60, 280, 76}}, {"\xE4\xB8\xAD\xE6\x96\x87", {300, 60, 340, 76}}});
        objects.push_back(std::move(paragraph));
        objects.push_back(textItem(kTitle, "TitleOnce"));
        objects.push_back(figureItem({72, 120, 172, 220}, 20, 20, 3, 40));
        objects.push_back(tableItem({{"CellA", "CellB"}, {"CellC", "CellD"}}, {72, 300, 372, 360}));
        Page page = pageOf(3, std::move(objects));
        page.headers.push_back(textItem(kParagraph, "HeaderLine", {72, 20, 300, 34}));
        pages.push_back(std::move(page));
    }
    pages.push_back(pageOf(4, {}, 300, 200));
    const auto pdf = convert(std::move(pages), kDejaVu);

    ToolResult info = runTool({"pdfinfo", pdf.string()});
    EXPECT_NE(info.output.find("Pages:           2\n"), std::string::npos) << info.output;
    ToolResult sizes = runTool({"pdfinfo", "-f", "2", "-l", "2", pdf.string()});
    EXPECT_NE(sizes.output.find("300 x 200 pts"), std::string::npos) << sizes.output;
    const std::string words = text(pdf, 1);
    for (const char* word : {"Searchable", "words", "\xE4\xB8\xAD\xE6\x96\x87", "HeaderLine", "CellA", "CellB", "CellC",
                             "CellD"})
        EXPECT_NE(words.find(word), std::string::npos) << word << "\n" << words;
    EXPECT_EQ(words.find("TitleOnce"), words.rfind("TitleOnce"));

    const cv::Mat picture = render(pdf, 1);
    ASSERT_FALSE(picture.empty());
    // The figure's grey, a white cell with a black edge, and visible (dark) text.
    const cv::Vec3b figure = picture.at<cv::Vec3b>(170, 122);
    EXPECT_NEAR(figure[0], 40, 3);
    EXPECT_LT(cv::mean(picture(cv::Rect(72, 58, 88, 18)))[0], 245);
    int dark_edge = 0;
    for (int y = 305; y < 325; ++y)
        dark_edge += std::min(picture.at<cv::Vec3b>(y, 221)[0], picture.at<cv::Vec3b>(y, 222)[0]) < 200;
    EXPECT_GT(dark_edge, 10);
}

TEST_F(SearchablePdfTest, TextOverAScanIsInvisibleButFound)
{
    Page page = pageOf(1, {}, 200, 100);
    page.background.rect = {0, 0, 200, 100};
    page.background.width = 200;
    page.background.height = 100;
    page.background.channels = 3;
    page.background.pixels.assign(200 * 100 * 3, 255);
    PageObject paragraph(kParagraph, {10, 40, 190, 60}, 1, 0);
    *paragraph.get_text() = spans({{"ScannedWord", {10, 40, 190, 60}}});
    page.sections[0].columns[0].objects.push_back(std::move(paragraph));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const auto pdf = convert(std::move(pages), kDejaVu);
    EXPECT_NE(text(pdf, 1).find("ScannedWord"), std::string::npos);
    const cv::Mat picture = render(pdf, 1);
    double lowest = 255;
    cv::minMaxLoc(picture.reshape(1), &lowest);
    EXPECT_GT(lowest, 250);  // only the white scan shows
    // The invisible text's font is embedded, as pdffonts sees it, and its program is a TrueType
    // font that fontTools reads, every code drawing a glyph the program has.
    const ToolResult fonts = runTool({"pdffonts", pdf.string()});
    EXPECT_NE(fonts.output.find("GlyphLessFont"), std::string::npos) << fonts.output;
    for (std::istringstream lines(fonts.output); lines;) {
        std::string name, word, emb;
        lines >> name;
        if (name != "GlyphLessFont")
            continue;
        lines >> word >> word >> word >> emb;
        EXPECT_EQ(emb, "yes") << fonts.output;
    }
    const auto program = folder.file("glyphless.ttf");
    const ToolResult shown = runTool({"sh", "-c", "mutool show -b '" + pdf.string() +
                                                      "' pages/1/Resources/Font/FI/DescendantFonts/1/FontDescriptor/"
                                                      "FontFile2 > '" + program.string() + "'"});
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    const ToolResult read = runTool({"/usr/bin/python3", "-c",
                                     "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
                                     "print(f['maxp'].numGlyphs, f['head'].unitsPerEm, f['hmtx'][f.getGlyphOrder()[1]][0])",
                                     program.string()});
    EXPECT_EQ(read.output, "2 1000 500\n");
}

TEST_F(SearchablePdfTest, PicturesAreStoredCompressedJpegForPhotographsFlateOtherwise)
{
    // A flat picture and one of noise, as a drawing and a photograph are.
    PageObject flat = figureItem({72, 72, 272, 272}, 400, 400, 3, 90);
    PageObject photo = figureItem({300, 72, 500, 272}, 400, 400, 3);
    cv::Mat noise(400, 400, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(255));
    photo.get_image()->pixels.assign(noise.data, noise.data + noise.total() * 3);
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(flat), std::move(photo))));
    const auto pdf = convert(std::move(pages), kDejaVu);
    const ToolResult shown = runTool({"mutool", "show", pdf.string(), "grep"});
    size_t flate = 0, dct = 0, raw = 0, stored = 0;
    std::istringstream in(shown.output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("/Subtype/Image") == std::string::npos)
            continue;
        if (const size_t at = line.find("/Length "); at != std::string::npos)
            stored += std::stoul(line.substr(at + 8));
        if (line.find("/FlateDecode") != std::string::npos)
            ++flate;
        else if (line.find("/DCTDecode") != std::string::npos)
            ++dct;
        else
            ++raw;
    }
    EXPECT_EQ(flate, 1u) << shown.output;
    EXPECT_EQ(dct, 1u) << shown.output;
    EXPECT_EQ(raw, 0u) << shown.output;
    // Both raw pictures take 960000 bytes; stored, far less (the noise is JPEG's worst case).
    EXPECT_LT(stored, 480000u);
}

TEST_F(SearchablePdfTest, AFontPathThatIsAFolderFallsBackToAFontThatWorks)
{
    nimbra::NIMPdf missing(folder.file("unused.pdf").string(), folder.path().string(), ConvertOptions{});
    EXPECT_FALSE(missing.font_loaded());
    std::vector<Page> pages;
    PageObject paragraph(kParagraph, {10, 40, 190, 60}, 1, 0);
    *paragraph.get_text() = spans({{"Fallback", {10, 40, 90, 56}}, {"\xD0\x9C\xD0\xB8\xD1\x80", {100, 40, 150, 56}}});
    std::vector<PageObject> objects;
    objects.push_back(std::move(paragraph));
    pages.push_back(pageOf(1, std::move(objects), 200, 100));
    const auto pdf = convert(std::move(pages), folder.path().string());
    const std::string words = text(pdf, 1);
    EXPECT_NE(words.find("Fallback"), std::string::npos) << words;
    EXPECT_NE(words.find("\xD0\x9C\xD0\xB8\xD1\x80"), std::string::npos) << words;
}

// A born-digital file: TeX's Type 1 faces, italics, ligatures, three pages that share their fonts.
std::string bornDigitalTex()
{
    std::string body;
    for (int page = 1; page <= 3; ++page) {
        body += "\\section*{Part " + std::to_string(page) + "}\n";
        for (int k = 0; k < 12; ++k)
            body += "Different \\emph{efficient} offices fly " + std::to_string(page * 100 + k) +
                    " waffles over the fjord, and the quick fox jumps. ";
        body += "\\newpage\n";
    }
    return "\\documentclass{article}\\begin{document}\n" + body + "\\end{document}\n";
}

// mutool's lines for the fonts of a page: name, type, encoding, without object numbers.
std::string fontsOf(const std::filesystem::path& pdf, int page)
{
    return runTool({"pdffonts", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string()}).output;
}

// A page that has its text already keeps its content as it is, recognition asked for or not:
// the same content stream and fonts, a file barely larger, a render alike to the source's.
TEST_F(SearchablePdfTest, ABornDigitalFileKeepsItsPagesAsTheyAre)
{
    const std::filesystem::path source = texPdf(folder, "book", bornDigitalTex());
    ConvertOptions plain;
    plain.enable_ai_layout = false;
    ConvertOptions recognised = plain;
    recognised.enable_ocr = true;
    recognised.ocr_option = 3;
    const struct Case {
        const char* name;
        ConvertOptions options;
    } cases[] = {{"plain.pdf", plain}, {"recognised.pdf", recognised}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = folder.file(c.name);
        ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToSearchablePdf(source.c_str(), "", out.c_str(), c.options,
                                                                              nullptr),
                  kSuccess);
        EXPECT_TRUE(qpdfCheck(out));
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            const std::string path = "pages/" + std::to_string(page) + "/Contents";
            const std::string theirs = runTool({"mutool", "show", "-b", source.string(), path}).output;
            ASSERT_GT(theirs.size(), 500u);
            EXPECT_EQ(runTool({"mutool", "show", "-b", out.string(), path}).output, theirs);
            std::string fonts = fontsOf(out, page), sourceFonts = fontsOf(source, page);
            auto names = [](const std::string& table) {
                std::string kept;
                for (size_t at = 0; at < table.size();) {
                    const size_t end = table.find('\n', at);
                    const std::string line = table.substr(at, end - at);
                    kept += line.substr(0, std::min<size_t>(line.size(), 60)) + "\n";  // up to the object numbers
                    at = end == std::string::npos ? table.size() : end + 1;
                }
                return kept;
            };
            EXPECT_EQ(names(fonts), names(sourceFonts));
            EXPECT_LT(meanDifference(mutoolPicture(folder, out, 612, 792), mutoolPicture(folder, source, 612, 792)), 0.01);
        }
        const double ratio = double(std::filesystem::file_size(out)) / double(std::filesystem::file_size(source));
        EXPECT_LE(ratio, 1.05);
        std::printf("searchable PDF of a born-digital file (%s): %.3f times its size\n", c.name, ratio);
    }
}

// A damaged file's page that loads but names an object its file does not hold (as a cut file's
// pages do) cannot be copied as it is: it is built anew from its content, its neighbours are
// kept, and the output is whole. What other readers read of the source is there.
TEST_F(SearchablePdfTest, APageThatCannotBeCopiedIsBuiltAnew)
{
    const std::string first = "BT /F1 24 Tf 40 300 Td (First page) Tj ET";
    const std::string second = "BT /F1 24 Tf 40 300 Td (Second page) Tj ET";
    const auto stream = [](const std::string& content) {
        return "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream";
    };
    // Object 99 lies beyond the file's table: readers draw the page without it, a copy of the
    // page fails on it.
    folder.writeFile("damaged.pdf",
                     pdfFromObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>",
                                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 400]/Contents 5 0 R"
                                     "/Resources<</Font<</F1 7 0 R/F2 99 0 R>>>>>>",
                                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 400]/Contents 6 0 R"
                                     "/Resources<</Font<</F1 7 0 R>>>>>>",
                                     stream(first), stream(second), "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}));
    const std::string merged = runTool({"mutool", "merge", "-o", folder.file("merged.pdf").string(),
                                        folder.file("damaged.pdf").string(), "1"})
                                   .output;
    ASSERT_NE(merged.find("Cannot merge"), std::string::npos) << "the fixture's first page copies: " << merged;
    const auto out = folder.file("damaged-out.pdf");
    ConvertOptions o;
    o.enable_ai_layout = false;
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToSearchablePdf(folder.file("damaged.pdf").c_str(), "",
                                                                          out.c_str(), o, nullptr),
              kSuccess);
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(pdfinfoValue(out, "Pages"), "2");
    const std::string words = runTool({"pdftotext", out.string(), "-"}).output;
    EXPECT_NE(words.find("First page"), std::string::npos) << words;
    EXPECT_NE(words.find("Second page"), std::string::npos) << words;
    // The second page went as it is, its content unchanged.
    EXPECT_EQ(runTool({"mutool", "show", "-b", out.string(), "pages/2/Contents"}).output, second);
    EXPECT_TRUE(nimbra::conversion::TPDFConversion::GetSkippedPages().empty());
}

// The annotations of a page kept as it is stay on it, tied to it: a link to the web and one to
// another page still go where they went.
TEST_F(SearchablePdfTest, AKeptPageKeepsItsLinksAndNotes)
{
    const std::string content = "BT /F1 12 Tf 20 100 Td (Read the manual online) Tj ET";
    folder.writeFile("linked.pdf",
                     pdfFromObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R 8 0 R]/Count 2>>",
                                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Resources<</Font<</F1 4 0 R>>>>"
                                     "/Contents 5 0 R/Annots[6 0 R 7 0 R 9 0 R]>>",
                                     "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
                                     "<</Length " + std::to_string(content.size()) + ">>stream\n" + content +
                                         "\nendstream",
                                     "<</Type/Annot/Subtype/Link/Rect[20 95 200 115]/Border[0 0 0]"
                                     "/A<</S/URI/URI(https://example.org/manual)>>/P 3 0 R>>",
                                     "<</Type/Annot/Subtype/Text/Rect[250 150 270 170]/Contents(a note)/P 3 0 R>>",
                                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Resources<</Font<</F1 4 0 R>>>>"
                                     "/Contents 5 0 R>>",
                                     "<</Type/Annot/Subtype/Link/Rect[20 20 100 40]/Dest[8 0 R/Fit]/P 3 0 R>>"}));
    const auto out = folder.file("linked-out.pdf");
    ConvertOptions o;
    o.enable_ai_layout = false;
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToSearchablePdf(folder.file("linked.pdf").c_str(), "",
                                                                          out.c_str(), o, nullptr),
              kSuccess);
    EXPECT_TRUE(qpdfCheck(out));
    const std::string annots = runTool({"mutool", "show", out.string(), "pages/1/Annots/*"}).output;
    EXPECT_NE(annots.find("https://example.org/manual"), std::string::npos) << annots;
    EXPECT_NE(annots.find("a note"), std::string::npos) << annots;
    const std::string parent = runTool({"mutool", "show", out.string(), "pages/1/Annots/1/P"}).output;
    EXPECT_EQ(parent, runTool({"mutool", "show", out.string(), "pages/1"}).output);
    // The link to the second page goes to the second page of the output.
    EXPECT_EQ(runTool({"mutool", "show", out.string(), "pages/1/Annots/3/Dest/1"}).output,
              runTool({"mutool", "show", out.string(), "pages/2"}).output);
    EXPECT_EQ(runTool({"qpdf", "--show-npages", out.string()}).output, "2\n");
}

TEST_F(SearchablePdfTest, CancelledConversionWritesNoFile)
{
    {
        Fed<nimbra::conversion::pdf::Pdf> writer(input, folder.file("out.pdf"));
        writer.add(pageOf(1, {}));
        writer.cancel();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
}

}  // namespace
}  // namespace orlo::test
