// A scanned page converted with the model package the project ships (text detection,
// recognition and direction networks, no layout network): made by rendering a born-digital
// two-column TeX page to an image-only PDF, recognised as one region, its lines read column by
// column, and made searchable over its own image; the words checked against the source's own
// text by pdftotext.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "input/InputFixtures.h"
#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/utils/number_text.h"

using nimbra::base::ConvertOptions;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        word.erase(std::remove_if(word.begin(), word.end(), [](unsigned char c) { return !std::isalnum(c); }),
                   word.end());
        if (word.size() >= 2)
            list.push_back(word);
    }
    return list;
}

// Two columns of distinct words, so that their order shows how the columns were read.
fs::path twoColumnSource(const FixtureFolder& folder)
{
    const std::string left = "Alpha begins the left column with plain words about rivers and valleys. "
                             "Every sentence here stays in the first column until its end. ";
    const std::string right = "Zulu opens the right column describing mountains and glaciers. "
                              "These words belong to the second column only. ";
    std::string tex = "\\documentclass[12pt,twocolumn]{article}\\usepackage[margin=2.5cm]{geometry}"
                      "\\pagestyle{empty}\\begin{document}\n";
    for (int i = 0; i < 4; ++i)
        tex += left;
    tex += "\n\n\\newpage\n";  // the column break in twocolumn mode
    for (int i = 0; i < 4; ++i)
        tex += right;
    tex += "\n\\end{document}\n";
    return texPdf(folder, "source", tex);
}

// The page rendered at 300 dpi and wrapped as an image-only PDF, as a scanner's software does.
fs::path scanned(const FixtureFolder& folder, const fs::path& source)
{
    const ToolResult render = runTool({"pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", source.string(),
                                       folder.file("scan").string()});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    const ToolResult wrap =
        runTool({"img2pdf", "-o", folder.file("scan.pdf").string(), folder.file("scan.png").string()});
    EXPECT_EQ(wrap.exitCode, 0) << wrap.output;
    return folder.file("scan.pdf");
}

// How many of `expected` are in `got`, each word of `got` counted once.
size_t wordsFound(const std::vector<std::string>& expected, const std::vector<std::string>& got)
{
    std::multiset<std::string> pool(got.begin(), got.end());
    size_t found = 0;
    for (const std::string& word : expected) {
        const auto at = pool.find(word);
        if (at != pool.end()) {
            pool.erase(at);
            ++found;
        }
    }
    return found;
}

// The raw (still encoded) bytes of the first image of page 1, as qpdf reads them.
std::string firstImageBytes(const fs::path& pdf)
{
    const std::string pages = runTool({"qpdf", "--show-pages", "--with-images", pdf.string()}).output;
    const size_t images = pages.find("images:");
    if (images == std::string::npos)
        return {};
    const size_t colon = pages.find(": ", images + 7);
    if (colon == std::string::npos)
        return {};
    const int object = std::atoi(pages.c_str() + colon + 2);
    return runTool({"qpdf", "--show-object=" + std::to_string(object), "--raw-stream-data", pdf.string()}).output;
}

// The size in pixels of each image of the file, as pdfimages lists them ("2481x3508" ...).
std::vector<std::string> imageSizes(const fs::path& pdf)
{
    std::vector<std::string> sizes;
    std::istringstream in(runTool({"pdfimages", "-list", pdf.string()}).output);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);  // the header and its rule
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height;
        if (fields >> page >> num >> type >> width >> height)
            sizes.push_back(width + "x" + height);
    }
    return sizes;
}

// Each test loads the shipped package and scans the two-column page; `expected` holds the
// source's words as pdftotext reads them.
class ScannedConversionTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The package holds no layout network: it loads all the same.
        ASSERT_EQ(nimbra::common::LibraryManager::SetPagemindModel(PAGEMIND_TEST_PACKAGE, {nimbra::base::kOcrEnglish}),
                  nimbra::base::kSuccess);
        source = twoColumnSource(folder);
        scan = scanned(folder, source);
        expected = words(runTool({"pdftotext", source.string(), "-"}).output);
        ASSERT_GT(expected.size(), 80u);
        ocr.enable_ocr = true;
    }
    void TearDown() override
    {
        nimbra::common::LibraryManager::ReleasePagemindModel();
        InputTest::TearDown();
    }
    fs::path source, scan;
    std::vector<std::string> expected;
    ConvertOptions ocr;
};

TEST_F(ScannedConversionTest, TheShippedPackageRecognisesAScanAsOneRegionReadColumnByColumn)
{
    ASSERT_TRUE(words(runTool({"pdftotext", scan.string(), "-"}).output).empty());  // pictures only
    const fs::path txt = folder.file("scan.txt");
    ASSERT_EQ(TPDFConversion::StartPDFToTxt(scan.c_str(), "", txt.c_str(), ocr, nullptr), nimbra::base::kSuccess);
    const std::vector<std::string> got = words(folder.readFile("scan.txt"));

    const size_t found = wordsFound(expected, got);
    EXPECT_GE(double(found), 0.95 * double(expected.size())) << found << " of " << expected.size() << "\n"
                                                             << folder.readFile("scan.txt");
    // The left column is read to its end before the right one starts.
    const auto last_left = std::find(got.rbegin(), got.rend(), "end");
    const auto first_right = std::find(got.begin(), got.end(), "Zulu");
    ASSERT_NE(last_left, got.rend());
    ASSERT_NE(first_right, got.end());
    EXPECT_LT(got.rend() - last_left - 1, first_right - got.begin()) << folder.readFile("scan.txt");
}

// The searchable PDF of a scan keeps the scan's own image stream, byte for byte, under the
// recognised text drawn invisibly (render mode 3), so pdftotext finds the words and the file
// grows little.
TEST_F(ScannedConversionTest, TheSearchablePdfKeepsTheScanAndAddsInvisibleText)
{
    const std::string scan_image = firstImageBytes(scan);
    ASSERT_GT(scan_image.size(), 1000u);
    const fs::path out = folder.file("searchable.pdf");
    ASSERT_EQ(TPDFConversion::StartPDFToSearchablePdf(scan.c_str(), "", out.c_str(), ocr, nullptr),
              nimbra::base::kSuccess);
    EXPECT_EQ(runTool({"qpdf", "--check", out.string()}).exitCode, 0);
    EXPECT_TRUE(firstImageBytes(out) == scan_image) << "the scan's image stream is stored again";

    const std::vector<std::string> got = words(runTool({"pdftotext", out.string(), "-"}).output);
    const size_t found = wordsFound(expected, got);
    EXPECT_GE(double(found), 0.95 * double(expected.size())) << found << " of " << expected.size();

    const std::string content = runTool({"mutool", "show", out.string(), "pages/1/Contents"}).output;
    EXPECT_NE(content.find("3 Tr"), std::string::npos);
    EXPECT_EQ(content.find("0 Tr"), std::string::npos) << "no visible text over the scan";

    EXPECT_EQ(imageSizes(out), imageSizes(scan));

    const double ratio = double(fs::file_size(out)) / double(fs::file_size(scan));
    EXPECT_LE(ratio, 1.3);
    std::printf("searchable PDF of a 300 dpi scan: %zu of %zu words found, %s times the scan's size\n", found,
                expected.size(), nimbra::utils::fixed_text(ratio, 2).c_str());
}

// Without recognition nothing is added to a scan: its page comes back as it was, the image's
// stream and resolution (300 dpi, not the page's 72 ppi) untouched.
TEST_F(ScannedConversionTest, TheSearchablePdfWithoutRecognitionKeepsTheScanAsItIs)
{
    const std::string scan_image = firstImageBytes(scan);
    ASSERT_GT(scan_image.size(), 1000u);
    ASSERT_EQ(imageSizes(scan), std::vector<std::string>{"2550x3300"});
    const fs::path out = folder.file("kept.pdf");
    ConvertOptions plain;
    ASSERT_EQ(TPDFConversion::StartPDFToSearchablePdf(scan.c_str(), "", out.c_str(), plain, nullptr),
              nimbra::base::kSuccess);
    EXPECT_EQ(runTool({"qpdf", "--check", out.string()}).exitCode, 0);
    EXPECT_TRUE(firstImageBytes(out) == scan_image) << "the scan's image stream is stored again";
    EXPECT_EQ(imageSizes(out), imageSizes(scan));
    const double ratio = double(fs::file_size(out)) / double(fs::file_size(scan));
    EXPECT_LE(ratio, 1.05);
    std::printf("searchable PDF of a 300 dpi scan without recognition: %s times the scan's size\n",
                nimbra::utils::fixed_text(ratio, 3).c_str());
}

}  // namespace
}  // namespace orlo::test
