#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropController.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQCropModeHost.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "support/FixtureFolder.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Crop mode in a tab: the preview stands in the page view's layout, once, and the crops it is
// asked for reach the document's pages as one undo step; leaving takes the preview away.
TEST(CropModeHostTest, ThePreviewStandsBesideThePageViewAndItsCropsReachThePages)
{
    orlo::test::FixtureFolder folder;
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* pages = new TPDFListView(&host);
    layout->addWidget(pages);
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(
        folder.makePdfFromPages("p.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n"}).string()));
    ASSERT_TRUE(document);
    pages->setDocument(document);
    host.resize(600, 800);
    host.show();

    ZQCropModeHost::enter(*pages);
    ZQCropModeHost::enter(*pages);
    EXPECT_EQ(host.findChildren<ZQCropController*>().size(), 1) << "one preview however often crop mode is entered";
    ZQCropController* controller = ZQCropModeHost::controllerBeside(*pages);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->pdfDocument, document);
    ASSERT_TRUE(controller->delegate);

    const auto first = document->pageAtIndex(0), second = document->pageAtIndex(1);
    const QRectF whole(0, 0, 300, 400);
    // Without a page range the current page is cropped, to the selection within its media box.
    controller->delegate->zqCropControllerDidCrop(controller, QRectF(50, -10, 200, 300), nullptr);
    EXPECT_EQ(first->boundsForBox(kTPDFDisplayBoxCropBox), QRectF(50, 0, 200, 290));
    EXPECT_EQ(second->boundsForBox(kTPDFDisplayBoxCropBox), whole);
    EXPECT_TRUE(pages->undoManager().undo());
    EXPECT_EQ(first->boundsForBox(kTPDFDisplayBoxCropBox), whole);

    ZQCropModeHost::leave(*pages);
    EXPECT_EQ(ZQCropModeHost::controllerBeside(*pages), nullptr);
}

// Exit from the preview's menu and Escape in the preview both leave crop mode: the preview goes,
// the page view is back, the selection not applied is forgotten and the crop applied stays,
// still undoable. Given a way out, the host leaves the leaving to it.
TEST(CropModeHostTest, ExitAndEscapeLeaveCropModeKeepingWhatWasApplied)
{
    struct Way {
        const char* name;
        void (*leave)(ZQCropController&);
    };
    const Way ways[] = {
        {"the menu's Exit", [](ZQCropController& c) { c.menuItemChosen(QStringLiteral("PDFViewMenuIdentifier_Edit_Exit")); }},
        {"Escape", [](ZQCropController& c) { QTest::keyClick(c.previewView(), Qt::Key_Escape); }},
    };
    orlo::test::FixtureFolder folder;
    const QString path = QString::fromStdString(folder.makePdfFromPages("e.pdf", {"%%MediaBox 0 0 300 400\n"}).string());
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* pages = new TPDFListView(&host);
        layout->addWidget(pages);
        const auto document = TPDFDocument::createWithURL(path);
        ASSERT_TRUE(document);
        pages->setDocument(document);
        host.resize(600, 800);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

        pages->hide();
        ZQCropModeHost::enter(*pages);
        ZQCropController* controller = ZQCropModeHost::controllerBeside(*pages);
        ASSERT_TRUE(controller);
        const QRectF applied(20, 20, 200, 300);
        controller->delegate->zqCropControllerDidCrop(controller, applied, nullptr);
        const auto page = document->pageAtIndex(0);
        ASSERT_EQ(page->boundsForBox(kTPDFDisplayBoxCropBox), applied);
        // A selection drawn afterwards and not applied.
        ZQCropManager::shared().recordManualSelection(QRectF(50, 50, 60, 60));
        controller->previewView()->setFocus();

        way.leave(*controller);
        EXPECT_EQ(ZQCropModeHost::controllerBeside(*pages), nullptr) << "the preview is still there";
        EXPECT_FALSE(pages->isHidden()) << "the page view is not back";
        EXPECT_FALSE(ZQCropManager::shared().cropRect) << "the unapplied selection outlives crop mode";
        EXPECT_EQ(page->boundsForBox(kTPDFDisplayBoxCropBox), applied);
        EXPECT_TRUE(pages->undoManager().undo());
        EXPECT_EQ(page->boundsForBox(kTPDFDisplayBoxCropBox), QRectF(0, 0, 300, 400));
    }

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* pages = new TPDFListView(&host);
    layout->addWidget(pages);
    pages->setDocument(TPDFDocument::createWithURL(path));
    int exits = 0;
    ZQCropModeHost::enter(*pages, [&exits] { ++exits; });
    ZQCropController* controller = ZQCropModeHost::controllerBeside(*pages);
    ASSERT_TRUE(controller);
    controller->menuItemChosen(QStringLiteral("PDFViewMenuIdentifier_Edit_Exit"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(ZQCropModeHost::controllerBeside(*pages), controller) << "the tab's way out decides when the preview goes";
}
