// Small commands of the document tab: go to page, page rotation with undo, the web search of the
// selection, the progress sheet and the message toast.
#include "SavingTestSupport.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "tools/ZQTools.h"
#include "widgets/SKProgressController.h"
#include "widgets/base/ZQSheet.h"
#include "support/FixtureFolder.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

using namespace savingtest;
using orlo::test::runTool;

namespace {

// The /Rotate of each page as qpdf reads the file (0 where none is set).
std::vector<int> qpdfRotations(const QString& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", file.toStdString()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    const QJsonObject objects = root.value("qpdf").toArray().at(1).toObject();
    std::vector<int> rotations;
    for (const QJsonValue page : root.value("pages").toArray()) {
        const QString ref = page.toObject().value("object").toString();
        rotations.push_back(objects.value("obj:" + ref).toObject().value("value").toObject().value("/Rotate").toInt());
    }
    return rotations;
}

}  // namespace

class TabSmallCommandsTest : public SavingTest {
protected:
    void TearDown() override
    {
        ZQTools::setURLOpener({});
        store().remove(ZQMainViewController::kWebSearchAddressKey);
        SavingTest::TearDown();
    }
};

// The sheet offers every page number and starts at the current one; a number outside the
// document, or no number, leaves the page where it is.
TEST_F(TabSmallCommandsTest, GoToPageTakesOnlyPagesOfTheDocument)
{
    const auto tab = openShown(makePdf("five.pdf", 5));
    ASSERT_TRUE(tab);
    TPDFListView* pages = tab->listView();
    struct Case {
        const char* text;
        int64_t expected;  // zero-based page afterwards
    };
    const Case cases[] = {{"3", 2}, {"5", 4}, {"1", 0}, {"0", 0}, {"6", 0}, {"-2", 0}, {"two", 0}, {"", 0}, {"+4", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pages->goToPageIndex(0, false);
        waitFor(30);
        tab->gotoPage();
        QWidget* sheet = ZQSheet::attachedSheet(tab->view()->window());
        ASSERT_TRUE(sheet);
        auto* box = sheet->findChild<QComboBox*>();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->count(), 5);
        EXPECT_EQ(box->currentText(), "1");
        box->setEditText(QString::fromLatin1(c.text));
        QPushButton* ok = nullptr;
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->isDefault())
                ok = button;
        ASSERT_TRUE(ok);
        ok->click();
        EXPECT_TRUE(waitUntil([&] { return ZQSheet::attachedSheet(tab->view()->window()) == nullptr; }, 3000));
        waitUntil([&] { return pages->currentPageIndex() == c.expected; }, 1000);
        EXPECT_EQ(pages->currentPageIndex(), c.expected);
    }
}

// Left and right turn a page a quarter each way as steps of the page view's undo; the file
// saved carries the turn.
TEST_F(TabSmallCommandsTest, RotationUndoesAndRedoesAndIsSaved)
{
    const QString file = makePdf("turn.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    TPDFListView* pages = tab->listView();
    orlo::UndoManager& undo = pages->undoManager();
    const auto rotation = [&](int index) { return tab->document()->pageAtIndex(index)->rotation(); };
    // Each command is a step of its own, as two clicks are.
    tab->rotateRightWithPageIndex(1, pages);
    waitFor(20);
    EXPECT_EQ(rotation(1), 90);
    tab->rotateLeftWithPageIndex(0, pages);
    waitFor(20);
    EXPECT_EQ(rotation(0), 270);
    undo.undo();
    EXPECT_EQ(rotation(0), 0);
    EXPECT_EQ(rotation(1), 90);
    undo.redo();
    EXPECT_EQ(rotation(0), 270);
    undo.undo();
    undo.undo();
    EXPECT_EQ(rotation(1), 0);
    undo.redo();
    EXPECT_EQ(rotation(1), 90);
    bool saved = false;
    tab->myDocument()->saveDocumentWithCompletion([&saved](std::optional<orlo::DocumentError> error) { saved = !error; });
    ASSERT_TRUE(waitUntil([&] { return saved; }, 5000));
    EXPECT_EQ(qpdfRotations(file), (std::vector<int>{0, 90}));
    EXPECT_EQ(runTool({"qpdf", "--check", file.toStdString()}).exitCode, 0);
}

// The selected text is the value of "wd", percent-encoded whole: an "&" in it stays part of the
// text searched for.
TEST_F(TabSmallCommandsTest, WebSearchEncodesTheSelection)
{
    fixtures.writeFile("words.pdf", orlo::test::pdfFromObjects({
                                        "<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
                                        ">> /Contents 5 0 R >>",
                                        "<< /Length 40 >>\nstream\nBT /F1 24 Tf 72 700 Td (a b&c) Tj ET    \nendstream",
                                    }));
    const auto tab = openShown(path("words.pdf"));
    ASSERT_TRUE(tab);
    QList<QUrl> opened;
    ZQTools::setURLOpener([&opened](const QUrl& url) { opened << url; });
    store().setValue(ZQMainViewController::kWebSearchAddressKey, QStringLiteral("https://search.example/s"));
    const auto page = tab->document()->pageAtIndex(0);
    tab->listView()->setCurrentSelection(page->selectionForRect(QRectF(60, 680, 300, 60)));
    tab->searchBaiduAction();
    tab->listView()->setCurrentSelection(nullptr);
    tab->searchBaiduAction();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(), "https://search.example/s?wd=a%20b%26c");
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded).toStdString(), "https://search.example/s?wd=");
}

// Each begin is closed by its dismiss, a second dismiss does nothing; the toast goes after two
// seconds.
TEST_F(TabSmallCommandsTest, ProgressSheetPairsAndTheToastGoesAfterTwoSeconds)
{
    const auto tab = openShown(makePdf("one.pdf"));
    ASSERT_TRUE(tab);
    for (const double maximum : {0.0, 10.0}) {
        tab->beginProgressSheetWithMessage(QStringLiteral("Working"), maximum);
        ASSERT_TRUE(tab->progressSheet());
        EXPECT_TRUE(waitUntil([&] { return tab->progressSheet()->window()->isVisible(); }, 2000));
        tab->dismissProgressSheet();
        EXPECT_TRUE(waitUntil([&] { return !tab->progressSheet()->window()->isVisible(); }, 2000));
        tab->dismissProgressSheet();
        EXPECT_FALSE(tab->progressSheet()->window()->isVisible());
    }
    tab->showMessage(QStringLiteral("Save Successfully"));
    QWidget* toast = reinterpret_cast<QWidget*>(tab->componentMessageView());
    ASSERT_TRUE(toast);
    waitFor(1000);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !tab->componentMessageView() || !toast->isVisible(); }, 3000));
}
