/*
 * Crops a three-page document in each of the three modes and compares the crop boxes in memory, in
 * the written file as qpdf reads it, and after undo and redo. The other tests cover how typed page
 * numbers become page indexes, which selection the preview shows in each mode, and how the mode
 * switches are stored. ZQCropManager::shared() and the standard settings outlive a test, so tests
 * that use them set the mode they need and go back to manual at the end.
 */
#include "CropTestSupport.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// Three pages with black shapes at known places; the third's media box does not start at the origin.
std::shared_ptr<TPDFDocument> threePages(const FixtureFolder& folder)
{
    // Each shape is "x y width height re" filled black, which makes the content boxes easy to
    // derive: 100 100 200 50 with a margin of 10 on each side gives (90, 90, 220, 70).
    const auto file = folder.makePdfFromPages("three.pdf", {
        "%%MediaBox 0 0 612 792\n0 g 100 100 200 50 re f\n",
        "%%MediaBox 0 0 612 792\n0 g 50 300 20 400 re f\n",
        "%%MediaBox 30 40 430 540\n0 g 200 200 100 10 re f\n",
    });
    auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    EXPECT_EQ(document->pageCount(), 3u);
    return document;
}

QRectF cropBox(TPDFDocument& document, uint64_t index)
{
    return document.pageAtIndex(index)->boundsForBox(kTPDFDisplayBoxCropBox);
}

}  // namespace

TEST(CropPagesTest, TheThreeModesOnARangeAgainstQpdf)
{
    FixtureFolder folder;
    // A MediaBox is written as two corners but a QRectF holds a size, so the third page's 30 40
    // 430 540 is 400 by 500 here.
    const QRectF original[] = {{0, 0, 612, 792}, {0, 0, 612, 792}, {30, 40, 400, 500}};
    struct Case {
        const char* name;
        ZQCropMode mode;
        std::vector<int64_t> chosen;
        QRectF selection;
        std::vector<QRectF> expected;  // the three pages' crop boxes afterwards
    };
    // The second case chooses page index 2, whose box ends at (430, 540) and misses the selection,
    // and index 5, which is no page; neither changes a box. Ratio-fixed differs from manual in
    // that the selection is taken over as it is, even where it reaches beyond the media box.
    const Case cases[] = {
        // larger than the third page: cut to each page's media box
        {"manual", ZQCropMode::manual, {0, 2}, {20, 30, 500, 600},
         {{20, 30, 500, 600}, original[1], {30, 40, 400, 500}}},
        {"manual outside the page", ZQCropMode::manual, {2, 5}, {500, 600, 10, 10},
         {original[0], original[1], original[2]}},
        {"content-based", ZQCropMode::contentBased, {0, 1, 2},
         {}, {{90, 90, 220, 70}, {40, 290, 40, 420}, {190, 190, 120, 30}}},
        {"ratio-fixed", ZQCropMode::ratioFixed, {1, 2}, {20, 30, 800, 900},
         {original[0], {20, 30, 800, 900}, {20, 30, 800, 900}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new document and undo stack for each case, so no crop or undo step carries over to the
        // next.
        const auto document = threePages(folder);
        orlo::UndoManager undo;
        switch (c.mode) {
        case ZQCropMode::manual: ZQCropping::cropManual(*document, c.chosen, c.selection, &undo); break;
        case ZQCropMode::contentBased: ZQCropping::cropContentBased(*document, c.chosen, &undo); break;
        case ZQCropMode::ratioFixed: ZQCropping::cropRatioFixed(*document, c.chosen, c.selection, &undo); break;
        }
        for (uint64_t i = 0; i < 3; ++i)
            EXPECT_EQ(cropBox(*document, i), c.expected[i]) << c.name << " page " << i;

        const auto written = folder.file("cropped" + std::to_string(n++) + ".pdf");
        ASSERT_TRUE(document->writeToFile(QString::fromStdString(written.string())));
        // Pages without a crop box come back with their media box, which is why the untouched
        // pages can be compared with the same expected list.
        EXPECT_EQ(croptest::qpdfPageBoxes(written, "/CropBox"), c.expected) << c.name;

        // An undo step is expected in every case, also in the one where no box changed.
        ASSERT_TRUE(undo.undo()) << c.name;
        for (uint64_t i = 0; i < 3; ++i)
            EXPECT_EQ(cropBox(*document, i), original[i]) << c.name << " undone, page " << i;
        ASSERT_TRUE(undo.redo()) << c.name;
        EXPECT_EQ(cropBox(*document, c.chosen.front()), c.expected[size_t(c.chosen.front())]) << c.name;
    }
}

TEST(CropPagesTest, ChosenPagesAndThePreviewSelection)
{
    // Typed page numbers count from 1 and the result from 0, in the typed order; 0 and -2 are
    // dropped. With the flag set the typed pages are ignored and the current index 7 is the whole
    // answer.
    EXPECT_EQ(ZQCropping::chosenPageIndexes({3, 1, 0, -2, 5}, false, 7), (std::vector<int64_t>{2, 0, 4}));
    EXPECT_EQ(ZQCropping::chosenPageIndexes({3, 1}, true, 7), (std::vector<int64_t>{7}));

    FixtureFolder folder;
    const auto document = threePages(folder);
    auto& state = ZQCropManager::shared();
    const auto preview = document->pageAtIndex(0);
    const QRectF currentCrop(0, 0, 612, 792);

    // Forgets a selection recorded earlier; otherwise it would be returned below in place of the
    // current crop box.
    state.leave();
    state.setMode(ZQCropMode::manual);
    EXPECT_EQ(ZQCropping::previewSelection(state, *preview, *document, {0, 1}, currentCrop), currentCrop);
    state.recordManualSelection({5, 6, 70, 80});
    EXPECT_EQ(ZQCropping::previewSelection(state, *preview, *document, {0, 1}, currentCrop), QRectF(5, 6, 70, 80));
    state.setMode(ZQCropMode::contentBased);
    // The recorded selection no longer counts here: the preview page's own content box is shown.
    EXPECT_EQ(ZQCropping::previewSelection(state, *preview, *document, {0, 1}, currentCrop), QRectF(90, 90, 220, 70));
    state.setMode(ZQCropMode::ratioFixed);
    // This is not the union of the two content boxes, (90, 90, 220, 70) and (40, 290, 40, 420). It
    // takes the smallest left and bottom, 40 and 90, with the largest width and height, 220 and
    // 420; the union would be 270 by 620.
    EXPECT_EQ(ZQCropping::previewSelection(state, *preview, *document, {0, 1}, currentCrop), QRectF(40, 90, 220, 420));
    state.leave();
    EXPECT_FALSE(state.cropRect);
    state.setMode(ZQCropMode::manual);
}

TEST(CropPagesTest, TheSwitchesPersistWithAtMostOneOn)
{
    auto& settings = orlo::SettingsStore::standard();
    auto& state = ZQCropManager::shared();
    struct Step {
        const char* what;
        std::function<void()> action;
        bool separate, automatic;
    };
    const Step steps[] = {
        {"content-based on", [&] { state.setMode(ZQCropMode::contentBased); }, true, false},
        {"ratio-fixed on", [&] { state.setMode(ZQCropMode::ratioFixed); }, false, true},
        {"a dragged selection", [&] { state.recordManualSelection({1, 2, 3, 4}); }, false, false},
        {"content-based again", [&] { state.setMode(ZQCropMode::contentBased); }, true, false},
        {"reset", [&] { state.reset({0, 0, 612, 792}); }, false, false},
    };
    // The steps build on each other: the dragged selection has to switch off the ratio-fixed mode
    // that the step before it switched on.
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(state.cropSeparateOn, step.separate) << step.what;
        EXPECT_EQ(state.cropAutoOn, step.automatic) << step.what;
        EXPECT_EQ(settings.boolForKey("CropSeparateOnKey"), step.separate) << step.what;
        EXPECT_EQ(settings.boolForKey("CropAutoOnKey"), step.automatic) << step.what;
    }
    EXPECT_EQ(state.cropRect, QRectF(0, 0, 612, 792));

    // A later launch reads the switches back; a store holding both keeps only one.
    settings.setValue("CropSeparateOnKey", true);
    settings.setValue("CropAutoOnKey", true);
    // Content-based wins when both are stored, and the losing switch is written back as off, so
    // the store agrees with the state again.
    state.loadSettings();
    EXPECT_TRUE(state.cropSeparateOn);
    EXPECT_FALSE(state.cropAutoOn);
    EXPECT_FALSE(settings.boolForKey("CropAutoOnKey"));
    state.setMode(ZQCropMode::manual);

    settings.remove("CropSyncChangeBoundsKey");
    // With no stored value the answer is true, and reading it also writes that default to the
    // store.
    EXPECT_TRUE(ZQCropManager::syncChangeBounds());
    EXPECT_TRUE(settings.contains("CropSyncChangeBoundsKey"));
    ZQCropManager::setSyncChangeBounds(false);
    EXPECT_FALSE(ZQCropManager::syncChangeBounds());
    ZQCropManager::setSyncChangeBounds(true);
}
