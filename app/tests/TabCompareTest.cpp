// The compare from a document tab: the compare window with the shown document as its old file,
// the result in the tab's place until it is closed, and the result's saves.
#include "SavingTestSupport.h"
#include "compare/ZQCompareContentView.h"
#include "compare/ZQCompareFilesConfig.h"
#include "compare/ZQCompareOverlayView.h"
#include "compare/ZQCompareSaveWindow.h"
#include "compare/ZQCompareWindowController.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "preferences/ZQPDFViewManager.h"
#include "support/FixtureFolder.h"
#include "tools/ZQTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

using namespace savingtest;

namespace {

// One page per line, the words at the same place on every page.
std::vector<std::string> textPages(const std::vector<std::string>& lines)
{
    std::vector<std::string> pages;
    for (const std::string& line : lines)
        pages.push_back("%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\nBT /Helv 12 Tf 30 300 Td (" + line + ") Tj ET\n");
    return pages;
}

}  // namespace

class TabCompareTest : public SavingTest {
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        store().remove(ZQCompareSaveWindow::kSavedOutputKey);
        store().remove(ZQCompareFilesConfig::kOldRecentKey);
        store().remove(ZQCompareFilesConfig::kNewRecentKey);
        ZQCompareFilesConfig::shared().fileOldAttribute = std::make_shared<ZQNFileAttribute>();
        ZQCompareFilesConfig::shared().fileNewAttribute = std::make_shared<ZQNFileAttribute>();
        ZQTools::setURLOpener([this](const QUrl& url) { revealed.append(url); });
        oldFile = pdf("report.pdf", {"the buyer pays the price", "delivery within thirty days"});
        newFile = pdf("report-new.pdf", {"the buyer pays the fee", "delivery within days"});
    }
    void TearDown() override
    {
        ZQTools::setURLOpener({});
        store().remove(ZQCompareSaveWindow::kSavedOutputKey);
        store().remove(ZQCompareFilesConfig::kOldRecentKey);
        store().remove(ZQCompareFilesConfig::kNewRecentKey);
        SavingTest::TearDown();
    }

    QString pdf(const std::string& name, const std::vector<std::string>& lines)
    {
        return QString::fromStdString(fixtures.makePdfFromPages(name, textPages(lines)).string());
    }

    // The tab's compare window, of the kind asked for, run against the new file.
    static void compareWith(ZQMainViewController& tab, int type, const QString& file)
    {
        tab.showCompareWindow(type);
        ZQCompareWindowController* window = tab.compareWindowController();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->fileType(), type == 1 ? ZQCompareFilesType::coverting : ZQCompareFilesType::content);
        window->chooseFilePath(file, true);
        window->convertButtonAction();
        ASSERT_TRUE(waitUntil([&] { return tab.isCompareModel(); })) << "the result in the tab";
    }

    QString oldFile, newFile;
    QList<QUrl> revealed;
};

// Either result lies over the whole tab, its toolbar included, in the compare sub-tool; closing
// it gives the page view and the tool chosen before back.
TEST_F(TabCompareTest, TheResultTakesTheTabUntilItIsClosed)
{
    struct Case {
        const char* name;
        int type;
        bool content;
    };
    for (const Case& c : {Case{"content", 0, true}, Case{"overlay", 1, false}}) {
        SCOPED_TRACE(c.name);
        const auto tab = openShown(pdf(std::string(c.name) + ".pdf", {"the buyer pays the price", "delivery within thirty days"}));
        ASSERT_TRUE(tab);
        tab->viewManager()->setToolMode(ZQPDFToolsMode::tools);
        compareWith(*tab, c.type, newFile);
        EXPECT_TRUE(waitUntil([&] { return !tab->compareWindowController(); })) << "the window has gone";
        EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::compare);
        QWidget* result = tab->compareResultView();
        ASSERT_TRUE(result);
        EXPECT_EQ(qobject_cast<ZQCompareContentView*>(result) != nullptr, c.content);
        EXPECT_EQ(qobject_cast<ZQCompareOverlayView*>(result) != nullptr, !c.content);
        QWidget* host = result->parentWidget();
        EXPECT_EQ(host->parentWidget(), tab->view());
        EXPECT_EQ(host->geometry(), tab->view()->rect());
        EXPECT_TRUE(result->isVisible());
        // The tab's toolbar is under it.
        if (QWidget* toolbar = tab->toolbarBox()) {
            QWidget* top = tab->view()->childAt(toolbar->geometry().center());
            EXPECT_TRUE(top == host || host->isAncestorOf(top));
        }
        // It follows the tab's size.
        tab->view()->resize(700, 500);
        EXPECT_EQ(host->geometry(), tab->view()->rect());

        QPushButton* close = nullptr;
        for (QPushButton* button : result->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Close"))
                close = button;
        ASSERT_TRUE(close);
        close->click();
        EXPECT_FALSE(tab->isCompareModel());
        EXPECT_FALSE(tab->compareResultView());
        EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::none);
        EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::tools);
        EXPECT_TRUE(tab->listView()->isVisible());
        tab->view()->resize(800, 600);
    }
}

// The content result's Save: the old or the new document with its marks, or the merged one, in
// the chosen folder under a name nothing there has; the overlay's Save offers "untitled".
TEST_F(TabCompareTest, SavesAreNamedAfterTheirDocumentAndNeverOverwrite)
{
    const auto tab = openShown(oldFile);
    ASSERT_TRUE(tab);
    compareWith(*tab, 0, newFile);
    auto* result = qobject_cast<ZQCompareContentView*>(tab->compareResultView());
    ASSERT_TRUE(result);
    const QString out = path("out");
    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = {{ZQCompareSaveWindow::oldFile, "report_compare.pdf"},
                          {ZQCompareSaveWindow::oldFile, "report_compare(1).pdf"},
                          {ZQCompareSaveWindow::newFile, "report-new_compare.pdf"},
                          {ZQCompareSaveWindow::mergedFile, "MergedCompareFile.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        revealed.clear();
        result->saveHandle(result);
        ASSERT_TRUE(waitUntil([&] { return tab->compareSaveWindow() && tab->compareSaveWindow()->isVisible(); }, 3000));
        ZQCompareSaveWindow* sheet = tab->compareSaveWindow();
        sheet->folderField()->setText(out);
        sheet->setSaveType(c.type);
        sheet->saveAsAction();
        const QString written = QDir(out).filePath(QString::fromLatin1(c.name));
        EXPECT_TRUE(QFileInfo(written).isFile());
        EXPECT_TRUE(TPDFDocument::createWithURL(written)->pageCount() > 0);
        EXPECT_FALSE(revealed.isEmpty()) << "the file is shown";
        EXPECT_TRUE(waitUntil([&] { return !tab->compareSaveWindow(); }, 3000));
    }
    EXPECT_TRUE(QFileInfo(oldFile).isFile());

    // The overlay result.
    result->closeHandle(result);
    compareWith(*tab, 1, newFile);
    auto* overlay = qobject_cast<ZQCompareOverlayView*>(tab->compareResultView());
    ASSERT_TRUE(overlay);
    QString offered;
    const QString chosen = QDir(out).filePath(QStringLiteral("overlay"));
    tab->chooseCompareOverlayFile = [&](QWidget*, const QString& proposed) -> std::optional<QString> {
        offered = proposed;
        return chosen;
    };
    revealed.clear();
    overlay->saveHandle(overlay);
    EXPECT_EQ(QFileInfo(offered).fileName(), "untitled.pdf");
    EXPECT_TRUE(QFileInfo(chosen + ".pdf").isFile());
    EXPECT_FALSE(revealed.isEmpty());
    overlay->closeHandle(overlay);
}

// The compare window reads the document as shown: unsaved changes through a private copy, which
// goes with the result; the password the tab opened the file with comes along.
TEST_F(TabCompareTest, TheOldFileIsTheDocumentAsShownWithItsPassword)
{
    const auto tab = openShown(oldFile);
    ASSERT_TRUE(tab);
    edit(*tab);
    tab->showCompareWindow(0);
    ASSERT_TRUE(tab->compareWindowController());
    const QString copy = ZQCompareFilesConfig::shared().fileOldAttribute->filePath;
    EXPECT_NE(copy, oldFile);
    EXPECT_EQ(QFileInfo(copy).fileName(), "report.pdf");
    EXPECT_EQ(rotationOf(copy), 90) << "the unsaved turn is compared";
    EXPECT_EQ(rotationOf(oldFile), 0);
    tab->compareWindowController()->chooseFilePath(newFile, true);
    tab->compareWindowController()->convertButtonAction();
    ASSERT_TRUE(waitUntil([&] { return tab->isCompareModel(); }));
    EXPECT_TRUE(waitUntil([&] { return !tab->compareWindowController(); }));
    EXPECT_TRUE(QFileInfo(copy).isFile()) << "kept while the result reads from it";
    tab->closeCompareResult();
    // Called from outside the event loop: what waits for deletion is deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(copy); }, 3000)) << "the copy goes with the result";

    // A restricted file, unlocked with its owner password in the tab.
    const QString restricted = QString::fromStdString(
        fixtures.encrypt(oldFile.toStdString(), "restricted.pdf", "", "owner", 256, {"--modify=none"}).string());
    const auto locked = openShown(restricted);
    ASSERT_TRUE(locked);
    ASSERT_TRUE(locked->listView()->document()->unlockWithPassword(QStringLiteral("owner")));
    locked->showCompareWindow(0);
    ASSERT_TRUE(locked->compareWindowController());
    EXPECT_EQ(ZQCompareFilesConfig::shared().fileOldAttribute->filePath, restricted);
    EXPECT_EQ(ZQCompareFilesConfig::shared().fileOldAttribute->password.value_or(QString()), QStringLiteral("owner"));
    static_cast<QDialog*>(locked->compareWindowController())->reject();
    EXPECT_TRUE(waitUntil([&] { return !locked->compareWindowController(); }));

    // The file gone from disk: the alert, no window.
    ASSERT_TRUE(QFile::remove(oldFile));
    prompts->alerts.clear();
    const auto gone = tab;
    gone->showCompareWindow(0);
    EXPECT_FALSE(gone->compareWindowController());
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "report.pdf File Not Exist");
}
