/*
 * Drives the crop panel through its handlers, without showing it, and follows each change to the
 * preview's selection, the shared crop state, the stored settings and the delegate. The delegate,
 * the preview and the page's crop bounds are set before reloadData(), which fills the fields from
 * them. The crop state and settings are shared by the whole process, so they are set at the start
 * and put back at the end.
 */
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentSwitch.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQCropPropertyController.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

namespace {

// Keeps the delegate calls in order and the last rectangle handed over. A content-based crop
// passes no rectangle, so rect then still holds the one from before.
struct Recorder : ZQCropPropertyControllerDelegate {
    QStringList calls;
    QRectF rect;
    void zqCropControllerDidCropInfoUpdated(ZQCropPropertyController*) override { calls << "updated"; }
    void zqCropControllerDidCrop(ZQCropPropertyController*, const QRectF& r, ZQPageRangeSelectView*) override
    {
        calls << "crop";
        rect = r;
    }
    void zqCropControllerDidCropSeparate(ZQCropPropertyController*, ZQPageRangeSelectView*) override { calls << "separate"; }
    void zqCropControllerDidCropAuto(ZQCropPropertyController*, ZQPageRangeSelectView*, const QRectF& r) override
    {
        calls << "auto";
        rect = r;
    }
};

}  // namespace

TEST(CropPanelTest, NumbersSwitchesAndApplyThroughTheDelegate)
{
    orlo::test::FixtureFolder folder;
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(
        folder.makePdfFromPages("p.pdf", {"%%MediaBox 0 0 612 792\n0 g 100 100 200 50 re f\n"}).string()));
    TPDFListView preview;
    preview.setDocument(document);
    // The selection equals the page's crop bounds set below, so there is nothing to apply and the
    // crop button starts disabled.
    preview.setAreaSelection({0, 0, 612, 792}, 0);
    ZQCropManager::shared().setMode(ZQCropMode::manual);
    orlo::SettingsStore::standard().setValue("CropSyncChangeBoundsKey", true);

    ZQCropPropertyController panel;
    Recorder recorder;
    panel.delegate = &recorder;
    panel.pdfView = &preview;
    panel.pageCropBounds = QRectF(0, 0, 612, 792);
    panel.reloadData();
    EXPECT_TRUE(panel.syncChangeBounds());
    EXPECT_EQ(panel.syncButtonToolTip(), "Click to Unclock");
    EXPECT_EQ(panel.sizeWidthInput->properties()->text, "612");
    EXPECT_EQ(panel.sizeWidthInput->properties()->maxSize, 612);
    EXPECT_EQ(panel.pageRightInput->properties()->text, "0");
    EXPECT_TRUE(panel.cropButton->properties()->isDisabled);

    // A typed width under the lock keeps the ratio and returns to a manual crop.
    ZQCropManager::shared().setMode(ZQCropMode::contentBased);
    // 306 is half of 612, so the lock halves the height from 792 to 396 as well, and the distance
    // to the top edge becomes 792 - 396 = 396.
    panel.sizeWidthInput->properties()->text = "306";
    panel.componentInputNumberDidValueChanged(panel.sizeWidthInput);
    EXPECT_EQ(preview.selectionRect(), QRectF(0, 0, 306, 396));
    EXPECT_FALSE(ZQCropManager::shared().cropSeparateOn);
    EXPECT_FALSE(orlo::SettingsStore::standard().boolForKey("CropSeparateOnKey"));
    EXPECT_EQ(panel.pageTopInput->properties()->text, "396");
    EXPECT_FALSE(panel.cropButton->properties()->isDisabled);

    panel.sizeSyncButtonClicked();
    EXPECT_FALSE(orlo::SettingsStore::standard().boolForKey("CropSyncChangeBoundsKey"));
    EXPECT_EQ(panel.syncButtonToolTip(), "Click to Lock");
    // The mode is manual again after the typed width, so Apply hands over the preview's selection.
    panel.cropAction();
    EXPECT_EQ(recorder.rect, QRectF(0, 0, 306, 396));

    // Content-based on: the preview's content box; then ratio-fixed turns it off.
    panel.separateSwitch->properties()->open = true;
    // The handler gets only the switch, so the new state has to be in its open property
    // beforehand.
    panel.switchAction(panel.separateSwitch);
    // The black shape at 100 100, 200 by 50, with 10 points added on each side.
    EXPECT_EQ(preview.selectionRect(), QRectF(90, 90, 220, 70));
    panel.cropAction();
    panel.autoSwitch->properties()->open = true;
    panel.switchAction(panel.autoSwitch);
    EXPECT_FALSE(ZQCropManager::shared().cropSeparateOn);
    EXPECT_TRUE(ZQCropManager::shared().cropAutoOn);
    EXPECT_FALSE(panel.separateSwitch->properties()->open);
    panel.cropAction();
    // The typed width and the two switches give one "updated" each, even where one switch turns
    // the other off; the lock button gives none. Each Apply makes the call of the mode that is on
    // at that moment.
    EXPECT_EQ(recorder.calls, (QStringList{"updated", "crop", "updated", "separate", "updated", "auto"}));
    ZQCropManager::shared().setMode(ZQCropMode::manual);
    ZQCropManager::setSyncChangeBounds(true);
}
