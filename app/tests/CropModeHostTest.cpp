#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropController.h"
#include "pages/ZQCropModeHost.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "support/FixtureFolder.h"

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
