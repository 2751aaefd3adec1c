// The booklet, several-pages-per-sheet and poster windows on generated documents: their
// previews, the limits they hold, the waiting mask, and printing to a PDF file.
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "print/ZQBookletMaskView.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPDFMultiplePrintWindowController.h"
#include "print/ZQPDFPosterPrintWindowController.h"

#include "support/FixtureFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::pdfinfoValue;


// The first page of a PDF as an 8-bit grey picture at 40 dpi, by pdftoppm.
QImage firstPageGrey(const FixtureFolder& folder, const std::filesystem::path& pdf, const std::string& name)
{
    const auto stem = folder.file(name);
    orlo::test::runTool({"pdftoppm", "-r", "40", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf.string(), stem.string()});
    return QImage(QString::fromStdString(stem.string() + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

class PrintLayoutWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("seven.pdf", 7).string()));
        ASSERT_TRUE(document && document->pageCount() == 7);
    }
    // Prints the window's layout to a PDF file and checks it has the sheets, at their size.
    void printsItsSheets(ZQPrintLayoutWindow& window, const std::string& size)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const auto out = folder.file("printed.pdf");
        printer.setOutputFileName(QString::fromStdString(out.string()));
        const auto temporaryFiles = [] { return QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files); };
        const QStringList before = temporaryFiles();
        QString reason;
        ASSERT_TRUE(window.printLayout(printer, &reason)) << reason.toStdString();

        EXPECT_FALSE(window.isWaiting());
        EXPECT_EQ(pdfinfoValue(out, "Pages"), std::to_string(window.sheetCount()));
        EXPECT_EQ(pdfinfoValue(out, "Page size").substr(0, size.size()), size);
        const auto kept = std::filesystem::path(window.printedFilePath().toStdString());
        EXPECT_TRUE(orlo::test::qpdfCheck(kept));
        // The print operation's copy is gone (other test programs share the folder, so only
        // what is new there is looked at).
        QFile keptFile(window.printedFilePath());
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        const QByteArray keptBytes = keptFile.readAll();
        for (const QString& name : temporaryFiles()) {
            if (before.contains(name))
                continue;
            QFile file(QDir(TPDFTemporaryFolder::path()).filePath(name));
            if (file.open(QIODevice::ReadOnly))
                EXPECT_NE(file.readAll(), keptBytes) << name.toStdString();
        }
        EXPECT_EQ(pdfinfoValue(kept, "Pages"), std::to_string(window.sheetCount()));
        // The printed sheet looks as the layout file's: the printer gets a picture of each sheet,
        // so edges of text may differ by a shade, never a page out of place.
        const QImage printed = firstPageGrey(folder, out, "printed"), layout = firstPageGrey(folder, kept, "layout");
        ASSERT_FALSE(printed.isNull());
        ASSERT_EQ(printed.size(), layout.size());
        int far = 0;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x)
                far += std::abs(printed.pixelColor(x, y).value() - layout.pixelColor(x, y).value()) > 96;
        EXPECT_LT(far, printed.width() * printed.height() / 200) << far << " pixels differ";
    }
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
};

TEST_F(PrintLayoutWindowsTest, BookletWindowPreviewsAndPrintsItsSheets)
{
    ZQPDFBookletWindowController window(document, QStringLiteral("seven.pdf"));
    window.refreshPreview();
    // Seven pages fold into two sheets, both sides each; "Left (Tall)" keeps the A4 upright.
    EXPECT_EQ(window.sheetCount(), 4);
    EXPECT_EQ(window.sheetToInput->value(), 2);
    EXPECT_FALSE(window.previewImage().isNull());
    EXPECT_LT(window.previewImage().width(), window.previewImage().height());
    window.bookletSubsetSelect->setCurrentIndex(1);
    window.sheetFromInput->setValue(2);
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 1);
    window.sheetFromInput->setValue(1);
    window.bindingSelect->setCurrentIndex(0);
    window.refreshPreview();
    EXPECT_GT(window.previewImage().width(), window.previewImage().height());
    printsItsSheets(window, "842 x 595 pts");
}

TEST_F(PrintLayoutWindowsTest, MultipleWindowHoldsItsGridAndPrints)
{
    ZQPDFMultiplePrintWindowController window(document, QStringLiteral("seven.pdf"));
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 2);
    // Margins of 140 mm leave about 48.7 points of height: with 10-point rows, 5 rows of a point or more.
    const double mm = 595.0 / 210;
    window.topInput->setValue(140);
    window.bottomInput->setValue(140);
    window.rowInput->setValue(99);
    EXPECT_EQ(window.rowInput->value(), 5);
    EXPECT_EQ(window.rowInput->maximum(), 5);
    EXPECT_TRUE(window.gridLimitLabel->text().contains(QLocale().toString(5))) << window.gridLimitLabel->text().toStdString();
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 1);  // 5 x 2 cells take all seven pages
    window.topInput->setValue(20 / mm);
    window.bottomInput->setValue(20 / mm);
    window.rowInput->setValue(3);
    window.columnInput->setValue(3);
    window.refreshPreview();
    EXPECT_EQ(window.sheetCount(), 1);
    printsItsSheets(window, "595 x 842 pts");
}

TEST_F(PrintLayoutWindowsTest, PosterWindowStoresALimitedOverlapInPoints)
{
    ZQPDFPosterPrintWindowController window(document, QStringLiteral("seven.pdf"));
    window.refreshPreview();
    // A 612 x 792 page on A4 at its own size takes two sheets across and one up.
    EXPECT_EQ(window.sheetCount(), 14);
    struct Case {
        int unit;
        double typed, points;
    };
    // With no margins the largest overlap is the A4 width less one point.
    const Case cases[] = {{1, 10, 28.4}, {0, 1, 28.4}, {2, 1, 72}, {1, 1000, 594}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.typed));
        window.findChild<QComboBox*>(QStringLiteral("unitSelect"))->setCurrentIndex(c.unit);
        window.overlapInput->setValue(c.typed);
        emit window.overlapInput->editingFinished();
        EXPECT_NEAR(window.model().overlap, c.points, 1e-6);
        EXPECT_NEAR(window.overlapInput->value(), std::round(c.points / window.overlapPointsPerUnit() * 100) / 100, 1e-9);
    }
    window.overlapInput->setValue(0);
    emit window.overlapInput->editingFinished();
    window.refreshPreview();
    EXPECT_FALSE(window.previewImage().isNull());
    printsItsSheets(window, "595 x 842 pts");
}

TEST(PrintLayoutMaskTest, TheMaskTakesClicksAndSpinsInItsMiddle)
{
    QWidget window;
    window.resize(200, 120);
    auto* button = new QPushButton(QStringLiteral("Under"), &window);
    button->setGeometry(10, 10, 80, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    auto* mask = new ZQBookletMaskView(window.size(), &window);
    mask->show();
    mask->raise();
    EXPECT_TRUE(mask->isSpinning());
    EXPECT_EQ(mask->geometry(), QRect(0, 0, 200, 120));
    QTest::mouseClick(window.childAt(QPoint(50, 25)), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    mask->hide();
    QTest::mouseClick(window.childAt(QPoint(50, 25)), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
