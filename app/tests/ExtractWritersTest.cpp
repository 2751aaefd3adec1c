/*
 * Tests the functions that write extracted pages to disk, without a window around them. The
 * fixture builds a five-page PDF, and a test passes page indexes and a target, then looks at the
 * returned list of paths to reveal. The files themselves are read back with command line PDF tools
 * and QImage, so the checks do not lean on the code that wrote them. An empty list means that
 * nothing was written.
 */
#include "pages/ZQNExtractWriters.h"

#include "document/TPDFDocument.h"

#include "support/FixtureFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;
using namespace ZQNExtractWriters;

// Returns -1 if the tool printed no page count, for example for a missing file. The 6 skips
// "Pages:" itself, and stoi passes over the blanks behind it.
int pdfinfoPages(const QString& path)
{
    const auto info = runTool({"pdfinfo", path.toStdString()});
    const auto at = info.output.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.output.substr(at + 6));
}

// The image rows of `pdfimages -list`, one per image: the page each sits on.
std::vector<int> imagePages(const QString& path)
{
    const auto list = runTool({"pdfimages", "-list", path.toStdString()});
    std::vector<int> pages;
    std::istringstream lines(list.output);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        // The first two rows are the column titles and the dashes under them.
        if (row++ < 2 || line.empty())
            continue;
        // The page is the first column, and stoi stops at the blank after it.
        pages.push_back(std::stoi(line));
    }
    return pages;
}

class ExtractWritersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Page 2 is turned a quarter; all are Letter-sized.
        std::vector<std::string> pages;
        // Each page carries its own number as text, so the order of extracted pages can be read
        // back.
        for (int n = 1; n <= 5; ++n) {
            pages.push_back(std::string("%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n") + (n == 2 ? "%%Rotate 90\n" : "")
                            + "BT /Helv 24 Tf 72 700 Td (Page " + std::to_string(n) + ") Tj ET");
        }
        const auto path = fixtures.makePdfFromPages("Report.pdf", pages);
        document = TPDFDocument::createWithURL(QString::fromStdString(path.string()));
        out = QString::fromStdString((fixtures.path() / "out").string());
        QDir().mkpath(out);
    }

    FixtureFolder fixtures;
    std::shared_ptr<TPDFDocument> document;
    QString out;
};

TEST_F(ExtractWritersTest, PDFInOneFileAndPerPage)
{
    const QString file = out + "/one.pdf";
    // The target's folder must exist; the last check of this test shows that a missing one is not
    // created.
    EXPECT_EQ(extractPDF(*document, {0, 2, 4}, file).reveal, QStringList{file});
    EXPECT_TRUE(qpdfCheck(file.toStdString()));
    EXPECT_EQ(pdfinfoPages(file), 3);
    const auto text = runTool({"pdftotext", file.toStdString(), "-"}).output;
    EXPECT_LT(text.find("Page 1"), text.find("Page 3"));
    EXPECT_LT(text.find("Page 3"), text.find("Page 5"));

    // The folder is shown, and a second run gets a folder of its own.
    EXPECT_EQ(extractPDFPages(*document, {1, 4}, out).reveal, QStringList{out + "/Report_extract"});
    // File names count pages from one: indexes 1 and 4 give Report_2 and Report_5.
    EXPECT_EQ(QDir(out + "/Report_extract").entryList(QDir::Files), (QStringList{"Report_2.pdf", "Report_5.pdf"}));
    EXPECT_EQ(extractPDFPages(*document, {1}, out).reveal, QStringList{out + "/Report_extract1"});

    EXPECT_TRUE(extractPDF(*document, {0}, out + "/missing/one.pdf").reveal.isEmpty());
}

TEST_F(ExtractWritersTest, PNGPerPageAtFourPixelsAPoint)
{
    // The plain name is taken beforehand, so the images have to go to Report_extract1.
    QDir().mkpath(out + "/Report_extract");
    const Outcome outcome = extractImages(*document, {0, 1}, out, QColor(246, 237, 207));
    ASSERT_EQ(outcome.reveal,
              (QStringList{out + "/Report_extract1/Report_1.png", out + "/Report_extract1/Report_2.png"}));
    const QImage upright(outcome.reveal[0]);
    const QImage turned(outcome.reveal[1]);
    // 612 x 4 = 2448 and 792 x 4 = 3168; the turned page has them swapped.
    EXPECT_EQ(upright.size(), QSize(2448, 3168));
    EXPECT_EQ(turned.size(), QSize(3168, 2448));
    // A pixel near the corner, clear of the text, shows the background colour handed in.
    EXPECT_EQ(QColor(upright.pixel(5, 5)), QColor(246, 237, 207));
}

TEST_F(ExtractWritersTest, OneStackedImageUpToThirtyMegabytes)
{
    // Four Letter pages at 2 pixels a point are 1224 x 6336 pixels, 31,021,056 bytes; five are too many.
    const QString file = out + "/stack.png";
    // The limit is 30 x 1,048,576 = 31,457,280 bytes, so 31,021,056 still fits. Index 1 is left
    // out because its quarter turn would change the width of the stack.
    const Outcome four = extractImage(*document, {0, 2, 3, 4}, file);
    ASSERT_EQ(four.reveal, QStringList{file});
    EXPECT_EQ(QImage(file).size(), QSize(1224, 6336));
    const Outcome five = extractImage(*document, {0, 1, 2, 3, 4}, out + "/big.png");
    EXPECT_TRUE(five.tooLarge);
    EXPECT_TRUE(five.reveal.isEmpty());
    // The refusal must not leave a partial file behind.
    EXPECT_FALSE(QFileInfo::exists(out + "/big.png"));
}

TEST_F(ExtractWritersTest, ImageBasedPDFHoldsOneImageAPage)
{
    const QString file = out + "/images.pdf";
    ASSERT_EQ(extractImagePDF(*document, {0, 1, 2}, file).reveal, QStringList{file});
    EXPECT_TRUE(qpdfCheck(file.toStdString()));
    EXPECT_EQ(pdfinfoPages(file), 3);
    EXPECT_EQ(imagePages(file), (std::vector<int>{1, 2, 3}));
    // No text is left: the pages are pictures.
    EXPECT_EQ(runTool({"pdftotext", file.toStdString(), "-"}).output.find("Page"), std::string::npos);

    // Reveals the files one by one, unlike extractPDFPages(), which reveals their folder.
    const Outcome each = extractImagePDFPages(*document, {3, 4}, out);
    ASSERT_EQ(each.reveal.size(), 2);
    EXPECT_EQ(QFileInfo(each.reveal[1]).fileName(), "Report_5.pdf");
    for (const QString& page : each.reveal)
        EXPECT_EQ(imagePages(page), std::vector<int>{1});
    // The page images went through private temporary files that are gone again.
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/extract_Temp.png"));
}

}  // namespace
