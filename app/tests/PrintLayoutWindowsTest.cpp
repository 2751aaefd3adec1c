// The booklet, several-pages-per-sheet and poster windows on generated documents: their
// previews, the limits they hold, the waiting mask, and printing to a PDF file.
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "print/ZQBookletMaskView.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPDFMultiplePrintWindowController.h"
#include "print/ZQPDFPosterPrintWindowController.h"
#include "platform/DocumentController.h"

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
#include <QStandardPaths>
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

// Answers the save panel with a path and whether "Open the document after saving" is ticked.
class SavePanelPrompts : public orlo::DocumentPrompts {
public:
    std::optional<QString> answer;
    bool openAfterSaving = false;
    QList<orlo::FilePanelRequest> asked;
    QList<orlo::AlertRequest> alerts;

    void askToSave(const orlo::Document&, std::function<void(orlo::SaveChoice)> done) override
    {
        done(orlo::SaveChoice::Cancel);
    }
    void runSavePanel(const orlo::Document&, const orlo::SavePanelRequest&,
                      std::function<void(std::optional<orlo::SavePanelResult>)> done) override
    {
        done(std::nullopt);
    }
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> done) override
    {
        alerts.append(alert);
        done(0);
    }
    void presentError(const orlo::Document*, const orlo::DocumentError&) override {}
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> done) override
    {
        asked.append(request);
        if (request.accessoryAnswer)
            request.accessoryAnswer(openAfterSaving);
        done(answer);
    }
    void beep() override {}
};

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

// Each window lays out a copy of its own in the app's data folder, gone with the window; the
// several-pages window saves its layout where the user says and shows it in its folder.
TEST_F(PrintLayoutWindowsTest, WindowsWorkOnTheirOwnCopiesAndTheSeveralPagesLayoutSaves)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    auto prompts = std::make_shared<SavePanelPrompts>();
    orlo::DocumentController::shared().setPrompts(prompts);
    QString booklet, multiple, poster;
    {
        ZQPDFBookletWindowController first(document, QStringLiteral("seven.pdf"));
        ZQPDFMultiplePrintWindowController second(document, QStringLiteral("seven.pdf"));
        ZQPDFPosterPrintWindowController third(document, QStringLiteral("seven.pdf"));
        booklet = first.workingCopyPath(), multiple = second.workingCopyPath(), poster = third.workingCopyPath();
        EXPECT_EQ(QFileInfo(booklet).fileName(), QStringLiteral("SaveBooklet.pdf"));
        EXPECT_EQ(QFileInfo(multiple).fileName(), QStringLiteral("Multiple.pdf"));
        EXPECT_EQ(QFileInfo(poster).fileName(), QStringLiteral("PosterPrint.pdf"));
        for (const QString& copy : {booklet, multiple, poster}) {
            EXPECT_TRUE(copy.startsWith(data + QLatin1Char('/'))) << copy.toStdString();
            EXPECT_EQ(pdfinfoValue(copy.toStdString(), "Pages"), "7");
        }
        EXPECT_NE(QFileInfo(booklet).path(), QFileInfo(multiple).path()) << "two windows never share a copy";
        EXPECT_FALSE(first.saveButton()) << "only the several-pages window saves";

        second.refreshPreview();
        QString revealed;
        second.revealFile = [&revealed](const QString& path) { revealed = path; };
        const QString chosen = QString::fromStdString(folder.file("handout").string());
        prompts->answer = chosen;
        ASSERT_TRUE(second.saveButton());
        second.saveButton()->click();
        ASSERT_EQ(prompts->asked.size(), 1);
        EXPECT_EQ(prompts->asked[0].nameFieldValue, QStringLiteral("Multiple_Multipe.pdf"));
        EXPECT_EQ(prompts->asked[0].accessoryCheckBoxTitle, QStringLiteral("Open the document after saving"));
        const QString saved = chosen + QStringLiteral(".pdf");
        EXPECT_EQ(revealed, saved);
        EXPECT_TRUE(orlo::test::qpdfCheck(saved.toStdString()));
        EXPECT_EQ(pdfinfoValue(saved.toStdString(), "Pages"), std::to_string(second.sheetCount()));
        EXPECT_FALSE(second.isWaiting());

        // A file that cannot be written is reported, and nothing is shown.
        revealed.clear();
        prompts->answer = QString::fromStdString(folder.file("missing/folder/out.pdf").string());
        second.saveButton()->click();
        EXPECT_TRUE(revealed.isEmpty());
        EXPECT_EQ(prompts->alerts.size(), 1);
        // Cancelling the panel does nothing.
        prompts->answer = std::nullopt;
        second.saveButton()->click();
        EXPECT_EQ(prompts->alerts.size(), 1);
    }
    for (const QString& copy : {booklet, multiple, poster}) {
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path())) << copy.toStdString();
    }
    orlo::DocumentController::shared().setPrompts(nullptr);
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
