#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropController.h"
#include "pages/ZQCropManager.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

namespace {

struct Recorder : ZQCropControllerDelegate {
    QStringList calls;
    void zqCropControllerDidChangedSelectionOrMagnification(ZQCropController*) override { calls << "selection"; }
    void zqCropControllerDidApplyController(ZQCropController*) override { calls << "apply"; }
    void zqCropControllerDidExitController(ZQCropController*) override { calls << "exit"; }
    void zqCropControllerDidResetController(ZQCropController*) override { calls << "reset"; }
};

}  // namespace

TEST(CropControllerTest, TheDisplayedTopRightCorner)
{
    const QRectF b(10, 20, 300, 400);
    struct Case {
        int64_t rotation;
        QPointF corner;
    };
    const Case cases[] = {{0, {310, 420}}, {90, {10, 420}}, {180, {10, 20}}, {270, {310, 20}}, {450, {10, 420}},
                          {45, {310, 420}}};
    for (const Case& c : cases)
        EXPECT_EQ(ZQCropController::displayedTopRight(b, c.rotation), c.corner) << c.rotation;
}

TEST(CropControllerTest, SelectionModeAndMenu)
{
    orlo::test::FixtureFolder folder;
    ZQCropController controller;
    Recorder recorder;
    controller.delegate = &recorder;
    controller.pdfDocument = TPDFDocument::createWithURL(
        QString::fromStdString(folder.makePdfFromPages("p.pdf", {"%%MediaBox 0 0 300 400\n"}).string()));
    controller.reloadData();
    EXPECT_EQ(controller.previewView()->toolMode(), ZQCropController::kCropToolMode);
    EXPECT_EQ(controller.previewView()->selectionRect(), QRectF(0, 0, 300, 400));

    ZQCropManager::shared().setMode(ZQCropMode::ratioFixed);
    controller.previewView()->setAreaSelection({10, 10, 100, 100}, 0);
    controller.selectionDidChange();
    EXPECT_EQ(controller.selectionRect, QRectF(10, 10, 100, 100));
    EXPECT_EQ(ZQCropManager::shared().cropRect, QRectF(10, 10, 100, 100));
    EXPECT_FALSE(ZQCropManager::shared().cropAutoOn);

    for (const char* identifier : {"PDFViewMenuIdentifier_Edit_Apply", "PDFViewMenuIdentifier_Edit_Reset",
                                   "PDFViewMenuIdentifier_Edit_Exit", "Other"})
        controller.menuItemChosen(QString::fromLatin1(identifier));
    EXPECT_EQ(recorder.calls, (QStringList{"selection", "apply", "reset", "exit"}));
    ZQCropManager::shared().leave();
}
