// Saving a tab's document as a standard PDF: the save panel's accessory sets the standard, and
// the copy written claims it.

#include "SavingTestSupport.h"

#include "convert/ZQConversionAccessoryViewController.h"
#include "convert/ZQConversionSettingWindowController.h"
#include "document/ZQMainViewController.h"
#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"
#include "annotations/TPDFAnnotation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace savingtest;

namespace {

// Save panels that let the accessory choose a format before they answer.
class StandardPanelPrompts : public PanelPrompts {
public:
    // Item of the format pop-up to select, counted from 0. A negative value leaves the accessory's
    // selection and mode as they opened. The value stays set between saves, so a test sets it
    // before each one.
    int chooseFormat = -1;
    // Text of the first pop-up item, read before the choice is made, so it shows the PDF/A level
    // the panel opened with, whatever format is picked next.
    QString accessoryLabel;
    void runFileSavePanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QString>)> answer) override
    {
        // The panel lives on the stack until after the base call, so an accessory parented to it
        // still exists while the answer runs.
        QWidget panel;
        if (request.accessoryView) {
            // The cast is unchecked: it holds only as long as the save request hands out this
            // controller type.
            auto* accessory = static_cast<ZQConversionAccessoryViewController*>(request.accessoryView(&panel));
            accessoryLabel = accessory->formatPopButton->itemText(0);
            if (chooseFormat >= 0) {
                accessory->formatPopButton->setCurrentIndex(chooseFormat);
                // QComboBox does not emit activated for a change made in code, so the handler is
                // called by hand. It writes the index plus one as the format: item 2 (PDF/E-1)
                // becomes format 3.
                accessory->buttonItemClick_Format();
            }
        }
        // The base answers last, because the answer goes on to use the mode and the choice must
        // already be in it.
        PanelPrompts::runFileSavePanel(request, std::move(answer));
    }
};

class StandardSaveTest : public SavingTest {
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        standardPanels = std::make_shared<StandardPanelPrompts>();
        // One object plays every role: the test sets chooseFormat on standardPanels, queues paths
        // through panels, reads alerts through prompts, and the controller asks the same object.
        panels = standardPanels;
        prompts = standardPanels;
        controller().setPrompts(standardPanels);
    }
    std::shared_ptr<StandardPanelPrompts> standardPanels;
};

TEST_F(StandardSaveTest, TheCopyMeetsTheStandardChosenInThePanel)
{
    const QString source = makePdf("plain.pdf", 2);
    const auto tab = openShown(source);
    ASSERT_TRUE(tab);
    const QByteArray before = checksum(source);

    struct Case {
        // The pop-up index, not the format number: index 1 puts format 2 (PDF/X) into the mode.
        int format;
        // The format read back from the written file. Index -1 keeps the PDF/A the panel opens
        // with and gives 1; index 2 is PDF/E and gives 0.
        int64_t expectedFormat;
    };
    // PDF/X takes the kit's output intent; a build without one cannot write it.
    const bool outputIntent = !TPDFDocument::standardProfilePath(QStringLiteral("CoatedFOGRA39")).isEmpty();
    // The kit reads a PDF/E claim back as format 0.
    for (const Case& c : {Case{-1, 1}, Case{2, 0}, Case{1, 2}}) {
        SCOPED_TRACE(c.format);
        // The index goes into the name (standard-1.pdf, standard2.pdf, standard1.pdf), so the
        // check that no file was written cannot be upset by the copy of an earlier round.
        const QString target = QDir(QString::fromStdString(fixtures.path().string())).filePath(QStringLiteral("standard%1.pdf").arg(c.format));
        standardPanels->chooseFormat = c.format;
        panels->filePanels.push_back(target);
        // Alerts pile up over the rounds, so each round compares with the count taken just before
        // its save.
        const qsizetype told = prompts->alerts.size();
        tab->saveAsOtherPDF();
        ASSERT_FALSE(panels->fileRequests.isEmpty());
        // The panel starts at the source's own name and folder. The queued answer replaces both,
        // which keeps the source out of the way of the copy.
        EXPECT_EQ(panels->fileRequests.last().nameFieldValue, QStringLiteral("plain.pdf"));
        EXPECT_EQ(panels->fileRequests.last().directory, QFileInfo(source).absolutePath());
        EXPECT_EQ(standardPanels->accessoryLabel, QStringLiteral("PDF/A-1b"));
        // Without the profile the save ends in exactly one alert and no file, so there is nothing
        // to open and the round stops here.
        if (c.expectedFormat == 2 && !outputIntent) {
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(prompts->alerts.size(), told + 1);
            continue;
        }
        EXPECT_EQ(prompts->alerts.size(), told);
        const auto written = TPDFDocument::createWithURL(target);
        ASSERT_TRUE(written && QFileInfo(target).isFile());
        EXPECT_EQ(written->pageCount(), 2u);
        EXPECT_EQ(written->standardType().format(), c.expectedFormat);
    }
    // PDF/UA needs a title: without one the settings ask for it over the tab, with the panel's
    // choices kept. Cancel writes nothing and tells nothing; Confirm writes the copy named so.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        const qsizetype alerts = prompts->alerts.size();
        // Both rounds use the same path. Cancel comes first and leaves no file, so the check
        // before Confirm in the second round still proves that nothing is written early.
        const QString untitled = QDir(QString::fromStdString(fixtures.path().string())).filePath(QStringLiteral("ua.pdf"));
        standardPanels->chooseFormat = 3;
        panels->filePanels.push_back(untitled);
        tab->saveAsOtherPDF();
        ZQConversionSettingWindowController* sheet = nullptr;
        // The sheet does not have to be there when saveAsOtherPDF returns, so the loop looks up to
        // 200 times with a short wait between. It takes the last sheet found, since the cancelled
        // one of the first round may still be a child of the view.
        for (int i = 0; i < 200 && !sheet; ++i) {
            const auto sheets = tab->view()->findChildren<ZQConversionSettingWindowController*>();
            sheet = sheets.isEmpty() ? nullptr : sheets.last();
            if (!sheet)
                waitFor(10);
        }
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(sheet->titleTextField);
        EXPECT_TRUE(sheet->titleTextField->text().isEmpty());
        EXPECT_FALSE(sheet->sureButton->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(untitled));
        if (!confirm) {
            sheet->buttonItemClick_Cancel();
            EXPECT_FALSE(QFileInfo::exists(untitled));
            EXPECT_EQ(prompts->alerts.size(), alerts);
            continue;
        }
        sheet->titleTextField->setText(QStringLiteral("Field Notes"));
        EXPECT_TRUE(sheet->sureButton->isEnabled());
        sheet->buttonItemClick_Sure();
        // The result is checked right after the handler, without waiting: Confirm has to write the
        // copy before it returns.
        EXPECT_EQ(prompts->alerts.size(), alerts);
        const auto written = TPDFDocument::createWithURL(untitled);
        ASSERT_TRUE(written && QFileInfo(untitled).isFile());
        EXPECT_EQ(written->standardType().format(), 4);
        EXPECT_EQ(orlo::test::pdfinfoValue(std::filesystem::path(untitled.toStdString()), "Title"), "Field Notes");
    }
    // The document's own file is left alone.
    EXPECT_EQ(checksum(source), before);
}

}  // namespace

// A PDF/X copy keeps the links and leaves out what would print where PDF/X-4 forbids it; the
// copy is written and the user is told what it lacks, kind by kind.
TEST_F(StandardSaveTest, APDFXCopySaysWhichAnnotationsItLeftOut)
{
    if (TPDFDocument::standardProfilePath(QStringLiteral("CoatedFOGRA39")).isEmpty())
        GTEST_SKIP() << "no CMYK output intent in this build";
    // Objects are numbered by their place in the list, so the references depend on its order: the
    // page is object 3, the link 4, the note 5 and the square 6. /F 4 sets the Print flag on the
    // last two; the link has no flags.
    fixtures.writeFile("commented.pdf",
                       orlo::test::pdfFromObjects(
                           {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R] >>",
                            "<< /Type /Annot /Subtype /Link /Rect [50 50 90 60] /A << /S /URI /URI (https://example.org) >> >>",
                            "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /F 4 /Contents (note) >>",
                            "<< /Type /Annot /Subtype /Square /Rect [200 200 250 250] /F 4 >>"}));
    const auto tab = openShown(QString::fromStdString(fixtures.file("commented.pdf").string()));
    ASSERT_TRUE(tab);
    const QString target = QString::fromStdString(fixtures.file("printed.pdf").string());
    standardPanels->chooseFormat = 1;
    panels->filePanels.push_back(target);
    const qsizetype told = prompts->alerts.size();
    tab->saveAsOtherPDF();
    // One alert sums up both annotations. It is an ASSERT because last() below needs an entry.
    ASSERT_EQ(prompts->alerts.size(), told + 1);
    const orlo::AlertRequest& alert = prompts->alerts.last();
    EXPECT_EQ(alert.style, orlo::AlertRequest::Style::Informational);
    // The message gives the total left out, 2 for the note and the square; the link is kept and
    // not counted.
    EXPECT_TRUE(alert.message.contains(QStringLiteral("2"))) << alert.message.toStdString();
    EXPECT_TRUE(alert.informativeText.contains(QStringLiteral("Square: 1"))) << alert.informativeText.toStdString();
    EXPECT_TRUE(alert.informativeText.contains(QStringLiteral("Text: 1"))) << alert.informativeText.toStdString();
    const auto written = TPDFDocument::createWithURL(target);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->standardType().format(), 2);
    // annotations() may hold no value; the empty list then makes the size check fail instead of
    // reading a missing value.
    const auto kept = written->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->type(), QStringLiteral("Link"));
}
