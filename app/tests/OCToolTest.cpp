// Texts laid out as A4 PDF pages, texts trimmed, and a window's place on its screen.

#include "ocr/engine/ZQOCTool.h"

#include "document/TPDFDocument.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Waits at most 20 seconds and returns standard output alone. A tool that can't be started gives
// an empty string, so the callers' comparisons fail instead of the test crashing.
QString run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(OCToolTest, EachTextStartsOnAFreshA4PageAndFlowsOver)
{
    // Lines enough for three pages of 555 × 802 points.
    QString long_;
    // The text grows line by line until the probe lays it out on three pages, which spares the
    // test from knowing the font's line height. The probe's size is the A4 page less 20 points on
    // each side: 595 - 40 = 555 and 842 - 40 = 802.
    for (int line = 1;; ++line) {
        long_ += QStringLiteral("Line %1 of the long text\n").arg(line);
        QTextDocument probe;
        probe.setDocumentMargin(0);
        probe.setPlainText(long_);
        probe.setPageSize(QSizeF(555, 802));
        if (probe.pageCount() == 3 && line % 10 == 0)
            break;
        // Ends the loop if the probe never reports exactly three pages at a multiple of ten.
        ASSERT_LT(line, 1000);
    }
    // Three pages for the long text and a fresh one for the short text make four, so the short
    // text must be alone on page 4.
    const QByteArray pdf = ZQOCTool::convertStringsToPDFWithString(
        {QTextDocumentFragment::fromPlainText(long_), QTextDocumentFragment::fromHtml(QStringLiteral("<b>Short</b> line"))});
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("text.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+OrloPDF\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();
    // Trimming takes off the form feed that pdftotext writes after a page.
    EXPECT_EQ(run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("4"), file, QStringLiteral("-")}).trimmed(),
              QStringLiteral("Short line"));
    // With -bbox the tool prints a box for every word, measured from the top left corner; cutting
    // at the first "<word" skips what comes before the words.
    const QString first = run(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The first word stands 20 points in from the page's corner.
    const auto word = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"")).match(first.mid(first.indexOf(QStringLiteral("<word"))));
    ASSERT_TRUE(word.hasMatch());
    EXPECT_NEAR(word.captured(1).toDouble(), 20, 1.5);
    EXPECT_NEAR(word.captured(2).toDouble(), 20, 4);

    // No texts still give data that opens as a document, with zero pages.
    const auto empty = TPDFDocument::createWithData(ZQOCTool::convertStringsToPDFWithString({}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pageCount(), 0u);
}

TEST(OCToolTest, TextsLoseTheWhiteSpaceAroundThem)
{
    const struct {
        const char* text;
        const char* kept;  // empty: none
    } cases[] = {{"  word", "word"}, {"word \n", "word"}, {" \n \t", ""}, {"word", "word"}, {"\ntwo\nlines \n", "two\nlines"}};
    for (const auto& c : cases) {
        const auto kept = ZQOCTool::transformAttr(QTextDocumentFragment::fromPlainText(QString::fromUtf8(c.text)));
        // Text made of white space alone gives no value at all rather than an empty fragment,
        // while a line break between words stays, as in "two\nlines".
        if (!*c.kept)
            EXPECT_FALSE(kept) << c.text;
        else
            EXPECT_EQ(kept.value_or(QTextDocumentFragment()).toPlainText(), QString::fromUtf8(c.kept)) << c.text;
    }
}

TEST(OCToolTest, AWindowThatIsNotFoundGivesTheFallback)
{
    const QRectF fallback(1, 2, 3, 4);
    EXPECT_EQ(ZQOCTool::localCropRectForWindow(0, fallback), fallback);
}

}  // namespace
