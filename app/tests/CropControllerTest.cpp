/*
 * Tests the crop controller and the document preview inside it, partly by calling methods directly
 * and partly with pages loaded into shown widgets. A Recorder set as the delegate notes each call
 * as a short word, and the tests compare that list with the expected calls. The preview receives
 * its document later, through the main queue, so tests that need the loaded page wait on the event
 * loop. Crop mode and crop area live in a shared manager that outlives a single test.
 */
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropController.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQEditDocumentController.h"

#include <QLineEdit>
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// `rect` and `from` keep the value of the last call that set them. The selection, apply, exit and
// reset calls leave both untouched.
struct Recorder : ZQCropControllerDelegate {
    QStringList calls;
    QRectF rect;
    ZQCropController* from = nullptr;
    void zqCropControllerDidCrop(ZQCropController* c, const QRectF& r, ZQPageRangeSelectView* v) override
    {
        // Three actions in one statement: << binds tighter than the comma, so the word is appended
        // before the sender and the rectangle are stored.
        calls << "crop", from = c, rect = r;
    }
    void zqCropControllerDidCropSeparate(ZQCropController* c, ZQPageRangeSelectView* v) override
    {
        calls << "separate", from = c;
    }
    void zqCropControllerDidCropAuto(ZQCropController* c, ZQPageRangeSelectView* v, const QRectF& r) override
    {
        calls << "auto", from = c, rect = r;
    }
    void zqCropControllerDidChangedSelectionOrMagnification(ZQCropController*) override { calls << "selection"; }
    void zqCropControllerDidApplyController(ZQCropController*) override { calls << "apply"; }
    void zqCropControllerDidExitController(ZQCropController*) override { calls << "exit"; }
    void zqCropControllerDidResetController(ZQCropController*) override { calls << "reset"; }
};

// One string for each page. The file name is fixed, so a test needs a folder of its own for each
// document.
std::shared_ptr<TPDFDocument> openPages(orlo::test::FixtureFolder& folder, const std::vector<std::string>& pages)
{
    return TPDFDocument::createWithURL(QString::fromStdString(folder.makePdfFromPages("p.pdf", pages).string()));
}

}  // namespace

TEST(CropControllerTest, TheDisplayedTopRightCorner)
{
    // In page coordinates y grows upwards, so the box spans x 10 to 310 and y 20 to 420, and its
    // unrotated top-right corner is (310, 420). A clockwise turn by 90 brings the top-left corner
    // (10, 420) there. 450 counts as 90, and 45, not a quarter turn, as 0.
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
    // With no selection given beforehand, the whole page is selected.
    EXPECT_EQ(controller.previewView()->selectionRect(), QRectF(0, 0, 300, 400));

    ZQCropManager::shared().setMode(ZQCropMode::ratioFixed);
    controller.previewView()->setAreaSelection({10, 10, 100, 100}, 0);
    // Called directly, in place of a drag in the view. It copies the view's rectangle to the
    // controller and the shared manager and tells the delegate.
    controller.selectionDidChange();
    EXPECT_EQ(controller.selectionRect, QRectF(10, 10, 100, 100));
    EXPECT_EQ(ZQCropManager::shared().cropRect, QRectF(10, 10, 100, 100));
    EXPECT_FALSE(ZQCropManager::shared().cropAutoOn);

    for (const char* identifier : {"PDFViewMenuIdentifier_Edit_Apply", "PDFViewMenuIdentifier_Edit_Reset",
                                   "PDFViewMenuIdentifier_Edit_Exit", "Other"})
        controller.menuItemChosen(QString::fromLatin1(identifier));
    // The selection change is reported once, and the unknown identifier adds nothing.
    EXPECT_EQ(recorder.calls, (QStringList{"selection", "apply", "reset", "exit"}));
    // The manager is shared with the tests that follow, so this one leaves crop mode before it
    // ends.
    ZQCropManager::shared().leave();
}

TEST(CropControllerTest, ThePreviewGetsItsDocumentOnTheMainQueue)
{
    orlo::test::FixtureFolder folder;
    ZQEditDocumentController preview;
    preview.refreshPreview();
    // Lets queued work run, so the null document below means that none was set and not that it was
    // checked too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.pdfView()->document(), nullptr);

    preview.pdfDocument = openPages(folder, {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n",
                                             "%%MediaBox 0 0 300 400\n"});
    // Counted from zero: index 2 is the third page, shown as "3" in the page field.
    preview.pdfViewCurrentIndex = 2;
    preview.resize(400, 500);
    preview.refreshPreview();
    EXPECT_EQ(preview.pdfView()->document(), nullptr) << "the document waits for the main queue";
    // Runs the event loop until the document arrives, for 5 seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.pdfView()->document() == preview.pdfDocument; }, 5000));
    auto* total = preview.paginationBGView()->findChild<QLabel*>();
    ASSERT_NE(total, nullptr);
    // Polled on its own, as the label may be filled in later than the document is set.
    EXPECT_TRUE(QTest::qWaitFor([&] { return total->text() == QLatin1String("/ 3"); }, 5000)) << total->text().toStdString();
    EXPECT_EQ(preview.pageField()->text(), QLatin1String("3"));
}

TEST(CropControllerTest, TheLoadedPreviewTakesTheSelectionAndTellsTheDelegate)
{
    orlo::test::FixtureFolder folder;
    QWidget window;
    // On the heap because the parent window deletes its children; the reference only keeps the dot
    // syntax.
    auto& controller = *new ZQCropController(&window);
    Recorder recorder;
    controller.delegate = &recorder;
    controller.reloadData();
    EXPECT_EQ(controller.previewView()->document(), nullptr) << "nothing without a document";

    window.resize(500, 600);
    controller.setGeometry(0, 0, 500, 600);
    // Sized and shown before loading, because the corner checked at the end depends on the real
    // layout.
    window.show();
    controller.pdfDocument = openPages(folder, {"%%MediaBox 0 0 300 400\n"});
    // Set before the reload, so the loaded page must take this rectangle instead of selecting the
    // whole page.
    controller.selectionRect = QRectF(20, 30, 100, 120);
    controller.reloadData();
    // The window is on screen, so false means the bar itself is hidden and not just its parent.
    EXPECT_FALSE(controller.documentPreview()->paginationBGView()->isVisible());
    // The delegate call marks the end of the load; the checks below rely on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls.contains("selection"); }, 5000));
    EXPECT_EQ(controller.previewView()->document(), controller.pdfDocument);
    EXPECT_EQ(controller.previewView()->toolMode(), ZQCropController::kCropToolMode);
    EXPECT_EQ(controller.previewView()->selectionRect(), QRectF(20, 30, 100, 120));
    EXPECT_EQ(controller.previewView()->selectionPageIndex(), 0u);

    // The page's top-right corner lies in the upper right part of the window.
    const QPointF corner = controller.pageCornerPoint;
    // Widget coordinates start at the top left with y downwards. At 500 × 600 the corner must lie
    // between x 250 and 500 and between y 0 and 300.
    EXPECT_GT(corner.x(), controller.width() / 2.0);
    EXPECT_LT(corner.x(), controller.width());
    EXPECT_GT(corner.y(), 0);
    EXPECT_LT(corner.y(), controller.height() / 2.0);
}

TEST(CropControllerTest, TheContextMenuHangsFromTheClickWithApplyResetAndExit)
{
    orlo::test::FixtureFolder folder;
    ZQCropController controller;
    Recorder recorder;
    controller.delegate = &recorder;
    controller.resize(500, 600);
    controller.show();
    controller.pdfDocument = openPages(folder, {"%%MediaBox 0 0 300 400\n"});
    controller.reloadData();

    // A right click in the preview.
    TPDFListView* view = controller.previewView();
    // The event needs the click both in the view's coordinates and on the screen. sendEvent()
    // delivers it before returning, so the menu can be checked without waiting.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 80), view->mapToGlobal(QPoint(100, 80)));
    QCoreApplication::sendEvent(view, &click);
    // The group keeps its point in window coordinates, so the click is converted before the
    // comparison.
    const QPointF inWindow = view->mapTo(view->window(), QPointF(100, 80));
    ComponentGroup* group = controller.groupListMenuGroup();
    ASSERT_TRUE(group->isShown());
    EXPECT_EQ(group->width(), 180);
    EXPECT_EQ(group->height(), 116);
    EXPECT_EQ(group->pagePoint, inWindow);
    QStringList identifiers;
    for (const auto& item : group->menuItemArr)
        identifiers << item->identifier;
    EXPECT_EQ(identifiers, (QStringList{"PDFViewMenuIdentifier_Edit_Apply", "PDFViewMenuIdentifier_Edit_Reset",
                                        "PDFViewMenuIdentifier_Edit_Exit"}));
    EXPECT_EQ(group->menuItemArr.last()->keyEquivalent, std::optional<QString>("ESC"));
    // The list hangs down from the click: its top edge at the click's height.
    const QPointF clickOnScreen = view->mapToGlobal(QPointF(100, 80));
    EXPECT_NEAR(group->globalFrame().top(), clickOnScreen.y(), 1);

    controller.componentGroupDidSelect(group, group->menuItemArr.last());
    // A null item is ignored: the count below stays at one exit.
    controller.componentGroupDidSelect(group, nullptr);
    EXPECT_EQ(recorder.calls.last(), "exit");
    EXPECT_EQ(recorder.calls.count("exit"), 1);
    // Takes the menu down before the controller goes out of scope.
    group->removeGroupView();
}

TEST(CropControllerTest, ThePanelsRequestsArePassedOnUnderTheControllersName)
{
    ZQCropController controller;
    Recorder recorder;
    controller.delegate = &recorder;
    // The sender is null on purpose: the controller must put itself in its place, which the last
    // line checks.
    controller.zqCropControllerDidCrop(nullptr, QRectF(1, 2, 3, 4), nullptr);
    EXPECT_EQ(recorder.rect, QRectF(1, 2, 3, 4));
    controller.zqCropControllerDidCropAuto(nullptr, nullptr, QRectF(5, 6, 7, 8));
    EXPECT_EQ(recorder.rect, QRectF(5, 6, 7, 8));
    controller.zqCropControllerDidCropSeparate(nullptr, nullptr);
    // An update of the crop info reaches the delegate as a selection change.
    controller.zqCropControllerDidCropInfoUpdated(nullptr);
    EXPECT_EQ(recorder.calls, (QStringList{"crop", "auto", "separate", "selection"}));
    // The last value was set by the separate request, since the selection call does not record its
    // sender.
    EXPECT_EQ(recorder.from, &controller);
}
