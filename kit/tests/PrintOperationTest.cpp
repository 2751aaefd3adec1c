#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using kittest::qpath;

namespace {

// The darkness of the printed sheet `page` at a point given in points from its top left.
int greyAt(const FixtureFolder& folder, const std::filesystem::path& pdf, int page, QPointF point)
{
    const auto prefix = folder.file("sheet" + std::to_string(page));
    const auto r = runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", "-f", std::to_string(page), "-l",
                            std::to_string(page), pdf.string(), prefix.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const QImage sheet(qpath(prefix) + QStringLiteral(".png"));
    EXPECT_FALSE(sheet.isNull());
    return qGray(sheet.pixel(point.toPoint()));
}

void printTo(TPDFPrintOperation& operation, const std::filesystem::path& out, const QPageSize& paper)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qpath(out));
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    ASSERT_TRUE(operation.runOperation(printer));
}

int pagesOf(const std::filesystem::path& pdf)
{
    const std::string info = runTool({"pdfinfo", pdf.string()}).output;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

}  // namespace

TEST(DocumentText, PagesJoinedByLineFeedsAndNoneWithoutPages)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages(
        "text.pdf", {"%%MediaBox 0 0 300 300\nBT /Helv 20 Tf 20 200 Td (First) Tj ET",
                     "%%MediaBox 0 0 300 300\n0 0 0 rg 10 10 50 50 re f",
                     "%%MediaBox 0 0 300 300\nBT /Helv 20 Tf 20 200 Td (Third) Tj ET"})));
    ASSERT_EQ(document->pageCount(), 3u);
    const auto text = document->string();
    ASSERT_TRUE(text);
    const QStringList pages = text->split(u'\n');
    ASSERT_EQ(pages.size(), 3) << text->toStdString();
    EXPECT_EQ(pages[0].trimmed(), QStringLiteral("First"));
    EXPECT_EQ(pages[1], QString()) << "a page without text adds only its line feed";
    EXPECT_EQ(pages[2].trimmed(), QStringLiteral("Third"));

    EXPECT_FALSE(TPDFDocument::create()->string());
}

TEST(PrintOperation, PrintsACopyPagePerSheetPlacedByTheScalingMode)
{
    FixtureFolder folder;
    // Portrait 300 x 400 with a black square at its top left; landscape 400 x 300 with one at
    // its top left.
    const auto source = folder.makePdfFromPages(
        "print.pdf", {"%%MediaBox 0 0 300 400\n0 0 0 rg 0 300 100 100 re f", "%%MediaBox 0 0 400 300\n0 0 0 rg 0 200 100 100 re f"});
    auto document = TPDFDocument::createWithURL(qpath(source));
    document->setIsNewModified(true);

    struct Case {
        const char* name;
        int64_t mode;
        bool autoRotate;
        QSizeF paper;        // points
        QPointF dark[2];     // a point inside the square on each sheet, from the sheet's top left
        QPointF light[2];
    };
    const Case cases[] = {
        // Own size on a sheet as large: the square where it is.
        {"as is", TPDFPrintScaleNone, false, {300, 400}, {{50, 50}, {25, 100}}, {{150, 150}, {100, 100}}},
        // On larger paper: scaled to fit, the page grows to fill it; scaled down to fit, it keeps
        // its size, centred. The landscape page sits centred on the portrait sheet.
        {"to fit", TPDFPrintScaleToFit, false, {600, 800}, {{100, 100}, {75, 250}}, {{300, 300}, {300, 250}}},
        {"down to fit", TPDFPrintScaleDownToFit, false, {600, 800}, {{200, 250}, {150, 300}}, {{100, 100}, {300, 400}}},
        // The landscape page turns a quarter clockwise: its top left lands at the top right.
        {"turned", TPDFPrintScaleNone, true, {300, 400}, {{50, 50}, {250, 50}}, {{250, 350}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto operation = document->printOperationForPrintInfo(c.mode, c.autoRotate);
        ASSERT_TRUE(operation);
        const QString copy = operation->documentPath();
        EXPECT_TRUE(copy.startsWith(TPDFTemporaryFolder::path())) << copy.toStdString();
        EXPECT_TRUE(QFileInfo::exists(copy));
        EXPECT_TRUE(document->isNewModified()) << "a print copy is no save";

        const auto out = folder.file(std::string(c.name) + ".pdf");
        printTo(*operation, out, QPageSize(c.paper, QPageSize::Point));
        ASSERT_EQ(pagesOf(out), 2);
        for (int sheet = 0; sheet < 2; ++sheet) {
            SCOPED_TRACE(sheet);
            EXPECT_LT(greyAt(folder, out, sheet + 1, c.dark[sheet]), 60);
            EXPECT_GT(greyAt(folder, out, sheet + 1, c.light[sheet]), 200);
        }
        operation.reset();
        EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy goes with its operation";
    }
}

// What a printer is sent for a poster of 30,000 by 20,000 points: printed at its own size, the
// page's middle that the sheet shows; on any sheet, within 300 dpi and 40 million pixels.
TEST(PrintOperation, APrintersPictureIsThePartOnTheSheetWithinThePixelBudget)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages(
        "poster.pdf", {"%%MediaBox 0 0 30000 20000\n0 0 0 rg 14900 9900 200 200 re f\n0 0 1 rg 0 0 100 100 re f"})));
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    const QSizeF poster(30000, 20000);
    struct Case {
        const char* name;
        QSizeF onSheet;  // page points the sheet shows
        double dotsPerPoint;
        QSize pixels;
    };
    const Case cases[] = {
        // A4 at 600 dpi: the page's middle at 300 dpi.
        {"A4 at its own size", {595, 842}, 600 / 72.0, {2480, 3509}},
        // A sheet 5,000 points square: 300 dpi would be 434 million pixels.
        {"a sheet 5000 points square", {5000, 5000}, 300 / 72.0, {6324, 6324}},
        // The whole poster scaled to fit a sheet (at a 70th): all of it, within the budget.
        {"scaled to fit", poster, 600 / 72.0 / 70, {3572, 2381}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = TPDFPrintOperation::sheetPicture(*page, poster, c.onSheet, c.dotsPerPoint);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), c.pixels);
        EXPECT_LE(int64_t(picture.width()) * picture.height(), 40'000'000);
        // The black square at the poster's middle is in the picture's middle.
        const QPoint middle(picture.width() / 2, picture.height() / 2);
        EXPECT_LT(qGray(picture.pixel(middle)), 60);
        const bool whole = c.onSheet == poster;
        EXPECT_EQ(qBlue(picture.pixel(1, picture.height() - 2)) > 200 && qRed(picture.pixel(1, picture.height() - 2)) < 60,
                  whole)
            << "the blue corner shows only on the whole page";
    }
}

TEST(PrintOperation, PrintsThePrintersPageRangeOfAnEncryptedDocument)
{
    FixtureFolder folder;
    const auto locked = folder.encrypt(folder.makePdf("plain.pdf", 3, 300, 300), "locked.pdf", "user", "owner", 256);
    auto document = TPDFDocument::createWithURL(qpath(locked));
    ASSERT_TRUE(document->unlockWithPassword(QStringLiteral("user")));
    auto operation = document->printOperationForPrintInfo(TPDFPrintScaleNone, false);
    ASSERT_TRUE(operation);

    const auto out = folder.file("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qpath(out));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(operation->runOperation(printer));
    EXPECT_EQ(pagesOf(out), 2);

    auto unread = TPDFDocument::createWithURL(qpath(folder.file("absent.pdf")));
    EXPECT_FALSE(unread->printOperationForPrintInfo(TPDFPrintScaleNone, false));
}
