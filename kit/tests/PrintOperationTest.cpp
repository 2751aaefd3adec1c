#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "document/TPDFTemporaryFolder.h"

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
