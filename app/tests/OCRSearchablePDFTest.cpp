#include "OCRTestSupport.h"

#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include "ocr/engine/ZQGOCRManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace orlo::test {
namespace {

// How far two pictures of the same size differ: the largest difference of any channel.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 256;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

class SearchablePDFTest : public ::testing::Test {
protected:
    QString picture(const QImage& image, const std::string& name)
    {
        const QString path = qpath(folder.file(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    FixtureFolder folder;
};

// A page drawn at 144 dpi and recognised by Tesseract: the file passes qpdf, poppler finds each
// recognised word inside its line's box, and drawn again the page is the picture.
TEST_F(SearchablePDFTest, ThePageIsThePictureWithItsTextOverTheWords)
{
    const QImage image = wordsPicture({"QUICK BROWN FOX", "jumps over dogs"}, 144, 40, QSize(900, 300));
    const QString png = picture(image, "page.png");
    const auto outcome = ZQGOCRManager::recognizeWithTesseract(image, {"en-US"});
    ASSERT_EQ(outcome.runs.size(), 3);
    const auto pdf = folder.file("searchable.pdf");
    ASSERT_TRUE(ZQGOCRManager::defaultManager()->createPDFFile(qpath(pdf), {{png, outcome.runs}}, 1.0, 1));

    EXPECT_TRUE(qpdfCheck(pdf));
    EXPECT_EQ(pdfinfoValue(pdf, "Page size"), "450 x 150 pts");
    const auto words = popplerWords(pdf);
    QStringList found;
    for (const PopplerWord& word : words) {
        found << QString::fromStdString(word.text);
        const double cx = (word.xMin + word.xMax) / 2, cy = (word.yMin + word.yMax) / 2;
        bool inside = false;
        for (qsizetype i = 1; i < outcome.runs.size(); ++i)
            inside = inside || outcome.runs[i].textBounds.adjusted(-2, -2, 2, 2).contains(QPointF(cx, cy));
        EXPECT_TRUE(inside) << word.text << " at " << cx << "," << cy;
    }
    EXPECT_EQ(found, QStringList({"QUICK", "BROWN", "FOX", "jumps", "over", "dogs"}));
    // The font is embedded, with a map back to Unicode.
    const ToolResult fonts = runTool({"pdffonts", pdf.string()});
    EXPECT_TRUE(QString::fromStdString(fonts.output).contains(QRegularExpression(R"(Identity-H\s+yes\s+\w+\s+yes)")))
        << fonts.output;

    const auto drawn = folder.file("drawn.png");
    const ToolResult draw = runTool({"mutool", "draw", "-q", "-r", "144", "-o", drawn.string(), pdf.string(), "1"});
    ASSERT_EQ(draw.exitCode, 0) << draw.output;
    EXPECT_LE(largestDifference(QImage(qpath(drawn)), image), 8);
}

TEST_F(SearchablePDFTest, ThePageSizeFollowsTheImagesDensity)
{
    struct Case {
        double dpi;
        const char* size;
    };
    // 300 × 200 pixels: at 144 dpi the picture is 150 points wide (double density, divisor 2); at
    // exactly 1.5 pixels a point it stays single density; at 72 dpi pixels are points.
    const Case cases[] = {{144, "150 x 100 pts"}, {108, "300 x 200 pts"}, {72, "300 x 200 pts"}};
    for (const Case& c : cases) {
        const QString png = picture(wordsPicture({}, c.dpi, 20, QSize(300, 200)), "plain.png");
        const auto pdf = folder.file("plain.pdf");
        ASSERT_TRUE(ZQGOCRManager::defaultManager()->createPDFFile(qpath(pdf), {{png, std::nullopt}}, 1.0, 0));
        EXPECT_EQ(pdfinfoValue(pdf, "Page size"), c.size) << c.dpi;
    }
}

// Cloud and document-AI boxes are in pixels: on a double-density picture they are halved;
// on-device boxes are points already. A list of one run places it; of more, all but the first.
TEST_F(SearchablePDFTest, RunsArePlacedByTheirRecognisersUnits)
{
    const QString png = picture(wordsPicture({}, 144, 20, QSize(800, 400)), "blank.png");
    // Boxes as tight as a recogniser gives them: the word's width in the text face at about
    // the box's height, so that the words keep their letters together.
    auto tight = [](const QString& word, double x, double y, double scale) {
        QFont font(ZQGOCRManager::searchableFontFamily(word));
        font.setPixelSize(24);
        return QRectF(x * scale, y * scale, (QFontMetricsF(font).horizontalAdvance(word) + 1) * scale, 30 * scale);
    };
    struct Case {
        uint64_t type;
        ZQGOCRResultList runs;
        QRectF expected;  // in points, top down
        QStringList words;
    };
    const Case cases[] = {
        {0, {{"Whole text", "", {}}, {"Cloudword", "en", tight("Cloudword", 50, 50, 2)}}, tight("Cloudword", 50, 50, 1),
         {"Cloudword"}},
        {2, {{"Whole", "", {}}, {"Neural", "", tight("Neural", 50, 50, 2)}, {"Second", "", tight("Second", 50, 150, 2)}},
         tight("Neural", 50, 50, 1), {"Neural", "Second"}},
        {1, {{"Single", "", tight("Single", 100, 100, 1)}}, tight("Single", 100, 100, 1), {"Single"}},
    };
    for (const Case& c : cases) {
        const auto pdf = folder.file("runs.pdf");
        ASSERT_TRUE(ZQGOCRManager::defaultManager()->createPDFFile(qpath(pdf), {{png, c.runs}}, 1.0, c.type));
        const auto words = popplerWords(pdf);
        QStringList found;
        for (const PopplerWord& word : words)
            found << QString::fromStdString(word.text);
        EXPECT_EQ(found, c.words) << c.type;
        ASSERT_FALSE(words.empty());
        const QPointF centre((words[0].xMin + words[0].xMax) / 2, (words[0].yMin + words[0].yMax) / 2);
        EXPECT_TRUE(c.expected.contains(centre)) << c.type << ": " << centre.x() << "," << centre.y();
    }
}

TEST_F(SearchablePDFTest, AFileWithAnUnreadableOrMissingPictureIsNotWritten)
{
    const QString png = picture(wordsPicture({}, 72, 20, QSize(100, 100)), "ok.png");
    folder.writeFile("broken.png", "no picture");
    const auto pdf = folder.file("none.pdf");
    EXPECT_FALSE(ZQGOCRManager::defaultManager()->createPDFFile(qpath(pdf), {{png, {}}, {qpath(folder.file("broken.png")), {}}},
                                                                1.0, 1));
    EXPECT_FALSE(ZQGOCRManager::defaultManager()->createPDFFile(qpath(pdf), {}, 1.0, 1));
    EXPECT_FALSE(QFile::exists(qpath(pdf)));
}

TEST(SearchablePDFFontSize, TheLargestFittingSizeStaysBetweenOneAnd127)
{
    const QString family = ZQGOCRManager::searchableFontFamily("Text");
    EXPECT_EQ(ZQGOCRManager::fittingFontSize("Text", QSizeF(5000, 5000), family), 127);
    EXPECT_EQ(ZQGOCRManager::fittingFontSize("A long line of text", QSizeF(2, 1), family), 1);
    const int size = ZQGOCRManager::fittingFontSize("Text", QSizeF(200, 30), family);
    QFont font(family);
    font.setPixelSize(size);
    EXPECT_LE(QFontMetricsF(font).height(), 30);
    font.setPixelSize(size + 1);
    EXPECT_TRUE(QFontMetricsF(font).height() > 30 || QFontMetricsF(font).horizontalAdvance("Text") > 200);
}

}  // namespace
}  // namespace orlo::test
