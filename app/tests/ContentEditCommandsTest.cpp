// The page view's commands over a content-editing selection, read back through the kit.
#include "ContentEditTestSupport.h"

#include "pdfview/ZQEditAreaAlignment.h"
#include "contentedit/ZQNEditContentPopMode.h"
#include "editing/model/TPDFEditingConfig.h"
#include "preferences/TPDFListViewConfig.h"

#include <functional>

using namespace contentedittest;

namespace {

class ContentEditCommandsTest : public ContentEditFixture {};

// The frames take the colour of the annotations' selection frame, which every tab sets for the
// appearance it shows in: the test sets it as a tab would and puts the shared value back.
TEST_F(ContentEditCommandsTest, EditingLookReplacesTheKitsOwnValues)
{
    QColor& shared = TPDFListViewConfig::defaultManager().annotationBorderColor;
    const QColor before = shared;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        shared = TPDFListViewConfig::borderColorForAppearance(dark);
        view.setupEditingConfig();
        const auto& config = *view.editingConfig();
        EXPECT_EQ(config.editingCenterRadius(), 4);
        EXPECT_EQ(config.editAreaMargin(), 1);
        EXPECT_FALSE(config.isShowEditingAreaItemHover());
        EXPECT_TRUE(config.isSupportMultipleSelectEditingArea());
        EXPECT_TRUE(config.isDrawRectWithDot());
        EXPECT_EQ(config.zoomPointType(), 2);
        EXPECT_EQ(config.mouseHoverBorderColor(), shared);
        EXPECT_EQ(config.editingSelectionBorderColor(), shared);
        EXPECT_EQ(config.mouseHoverBorderDashPattern(), (TPDFDashPattern{3, 3, 3}));
    }
    shared = before;
}

// Each command reaches only the areas of its kind in a selection of text, a picture and a path.
TEST_F(ContentEditCommandsTest, CommandsActOnlyOnAreasOfTheirKind)
{
    struct Case {
        const char* name;
        std::function<void(TPDFListView&)> command;
        std::function<void(ContentEditCommandsTest&)> check;
    };
    const std::vector<Case> cases{
        {"bold", [](TPDFListView& v) { v.setSelectionBold(true); },
         [](ContentEditCommandsTest& t) { EXPECT_TRUE(t.view.isBoldCurrentSelectionByRangeEditArea(t.paragraph())); }},
        {"italic", [](TPDFListView& v) { v.setSelectionItalic(true); },
         [](ContentEditCommandsTest& t) { EXPECT_TRUE(t.view.isItalicCurrentSelectionByRangeEditArea(t.paragraph())); }},
        {"alignment", [](TPDFListView& v) { v.setSelectionAlignment(2); },
         [](ContentEditCommandsTest& t) { EXPECT_EQ(t.view.currentSelectionAlignmentByRangeEditArea(t.paragraph()), 2); }},
        {"colour", [](TPDFListView& v) { v.setSelectionFontColor(QColor(255, 0, 0)); },
         [](ContentEditCommandsTest& t) {
             EXPECT_EQ(t.view.editingSelectionFontColorWithTextArea(t.paragraph()).value_or(QColor()).red(), 255);
         }},
        {"rotate", [](TPDFListView& v) { v.rotateSelectedImagesBy90(); },
         [](ContentEditCommandsTest& t) { EXPECT_NEAR(std::abs(t.view.getRotateWithEditImageArea(t.picture())), 90, 0.01); }},
        {"absolute angle", [](TPDFListView& v) { v.setSelectedImagesRotation(45); },
         [](ContentEditCommandsTest& t) { EXPECT_NEAR(t.view.getRotateWithEditImageArea(t.picture()), 45, 0.01); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(std::string("mixed-") + c.name + ".pdf");
        const QRectF pathBefore = rectangle()->bounds();
        select({paragraph(), picture(), rectangle()});
        c.command(view);
        drain();
        c.check(*this);
        EXPECT_TRUE(near(rectangle()->bounds(), pathBefore));
    }
}

TEST_F(ContentEditCommandsTest, TextCommandsLeavePicturesAlone)
{
    const QRectF before = picture()->bounds();
    select({picture()});
    view.setSelectionBold(true);
    view.increaseSelectionFontSize();
    view.setSelectionFontColor(std::nullopt);
    EXPECT_TRUE(near(picture()->bounds(), before));
    EXPECT_FALSE(document->isNewModified());
}

TEST_F(ContentEditCommandsTest, BoldToggleFlipsEachAreaByItself)
{
    select({paragraph(0)});
    view.setSelectionBold(true);
    select({paragraph(0), paragraph(1)});
    view.toggleSelectionBold();
    EXPECT_FALSE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(0)));
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(1)));
}

TEST_F(ContentEditCommandsTest, SizeStepsAreOnePointAndStopAtOne)
{
    select({paragraph(0), paragraph(1)});
    view.increaseSelectionFontSize();
    EXPECT_NEAR(view.editingSelectionFontSizeByRangeEditArea(paragraph(0)), 17, 0.01);
    EXPECT_NEAR(view.editingSelectionFontSizeByRangeEditArea(paragraph(1)), 13, 0.01);
    view.decreaseSelectionFontSize();
    view.decreaseSelectionFontSize();
    EXPECT_NEAR(view.editingSelectionFontSizeByRangeEditArea(paragraph(0)), 15, 0.01);

    view.setEditingSelectionFontSize(1, paragraph(0), false);
    select({paragraph(0)});
    view.decreaseSelectionFontSize();
    EXPECT_NEAR(view.editingSelectionFontSizeByRangeEditArea(paragraph(0)), 1, 0.01);
}

TEST_F(ContentEditCommandsTest, CropWorkflow)
{
    // Nothing selected: nothing starts, the recorded area stays.
    view.setCropAreas(picture());
    view.enterCropMode();
    EXPECT_FALSE(view.isEditImage());
    view.exitCropMode();
    EXPECT_TRUE(view.cropAreas());

    select({paragraph(), picture()});
    const QRectF before = picture()->bounds();
    view.setCropAreas(nullptr);
    view.enterCropMode();
    EXPECT_TRUE(view.isEditImage());
    // Applying with no recorded crop only leaves crop mode.
    view.applyCrop();
    EXPECT_FALSE(view.isEditImage());
    EXPECT_TRUE(near(picture()->bounds(), before));

    select({picture()});
    view.enterCropMode();
    auto cropped = std::dynamic_pointer_cast<TPDFEditCropArea>(view.editingAreas().front());
    ASSERT_TRUE(cropped);
    cropped->setCropRect(QRectF(before.x(), before.y(), before.width() / 2, before.height()));
    view.setCropAreas(cropped);
    view.applyCrop();
    drain();
    EXPECT_FALSE(view.isEditImage());
    EXPECT_FALSE(view.cropAreas());
    EXPECT_TRUE(near(picture()->bounds(), QRectF(before.x(), before.y(), before.width() / 2, before.height()), 1));

    // Resetting drops the rectangle being drawn and leaves crop mode: the picture is as it was,
    // and the toolbar offers the picture's commands again.
    select({picture()});
    const QRectF uncut = picture()->bounds();
    view.enterCropMode();
    auto drawing = std::dynamic_pointer_cast<TPDFEditCropArea>(view.editingAreas().front());
    drawing->setCropRect(QRectF(60, 160, 10, 10));
    view.setCropAreas(drawing);
    ASSERT_EQ(ZQNEditContentPopMode(view.editingAreas()).popType, EditContentPopType::imageCrop);
    view.resetCrop();
    drain();
    EXPECT_FALSE(view.isEditImage());
    EXPECT_FALSE(view.cropAreas());
    EXPECT_FALSE(drawing->isCropMode());
    EXPECT_EQ(ZQNEditContentPopMode(view.editingAreas()).popType, EditContentPopType::image);
    EXPECT_TRUE(near(picture()->bounds(), uncut));
}

TEST_F(ContentEditCommandsTest, FlipsTurnEveryPictureOnly)
{
    select({picture(0), picture(1), paragraph()});
    view.flipSelectedImagesHorizontally();
    view.flipSelectedImagesVertically();
    drain();
    // Both flips together are a half turn of the picture: its red half now on the right.
    const QImage shown = *std::dynamic_pointer_cast<TPDFEditImageArea>(picture(0))->thumbnailImage();
    EXPECT_GT(shown.pixelColor(shown.width() - 5, shown.height() / 2).red(), 200);
    EXPECT_GT(shown.pixelColor(5, shown.height() / 2).blue(), 200);
}

TEST_F(ContentEditCommandsTest, AlignLeftAndDistributeThroughTheKit)
{
    select({picture(0), picture(1), picture(2)});
    view.alignEditAreas(int64_t(ZQEditAreaAlignmentCode::left));
    drain();
    for (size_t n = 0; n < 3; ++n)
        EXPECT_NEAR(picture(n)->bounds().x(), 50, 0.6) << n;

    open("distribute.pdf");
    select({picture(0), picture(1), picture(2)});
    // Widths 100, 60, 40 over x 50 ... 340: the gap is (290 - 200) / 2 = 45.
    view.alignEditAreas(int64_t(ZQEditAreaAlignmentCode::distributeHorizontally));
    drain();
    EXPECT_NEAR(picture(1)->bounds().x(), 195, 0.6);
    EXPECT_NEAR(picture(0)->bounds().x(), 50, 0.6);
    EXPECT_NEAR(picture(2)->bounds().x(), 300, 0.6);

    select({picture(0)});
    view.alignEditAreas(0);
    view.alignEditAreas(9);
}

// --- the alignment table, apart from the view ---

std::vector<QRectF> columns(std::initializer_list<double> xs, double width)
{
    std::vector<QRectF> rects;
    for (double x : xs)
        rects.emplace_back(x, 0, width, 10);
    return rects;
}

TEST(EditAreaAlignmentTest, AlignmentCellsByRotation)
{
    // Two areas: (0, 0, 20, 10) and (50, 30, 40, 20); union (0, 0) to (90, 50).
    const std::vector<QRectF> two{{0, 0, 20, 10}, {50, 30, 40, 20}};
    struct Case {
        int64_t code, rotation;
        QPointF second;  // the second area's new origin
    };
    const Case cases[] = {
        {0, 0, {0, 30}},   {1, 0, {50, 15}},  {2, 0, {50, 30}},  {3, 0, {50, 30}},  {4, 0, {25, 30}},
        {5, 0, {50, 0}},   {0, 90, {50, 0}},  {1, 90, {25, 30}}, {2, 90, {50, 30}}, {3, 90, {0, 30}},
        {5, 90, {50, 30}}, {0, 180, {50, 30}}, {2, 180, {0, 30}}, {0, 270, {50, 30}}, {2, 270, {50, 0}},
        {0, 45, {0, 30}},  {0, 450, {50, 0}},
    };
    for (const Case& c : cases) {
        const auto moves = alignedEditAreaBounds(two, c.code, c.rotation);
        ASSERT_EQ(moves.size(), 2u) << c.code << " at " << c.rotation;
        EXPECT_EQ(moves[1].bounds.topLeft(), c.second) << c.code << " at " << c.rotation;
        EXPECT_EQ(moves[1].bounds.size(), QSizeF(40, 20));
    }
    // On a page turned by 90, "left" gives every area the union's least y.
    for (const ZQEditAreaMove& move : alignedEditAreaBounds(two, 0, 90))
        EXPECT_EQ(move.bounds.y(), 0);
}

TEST(EditAreaAlignmentTest, DistributeKeepsTheEndsAndSpacesTheRest)
{
    // x = 0, 50, 200, widths 20: gap (220 - 60) / 2 = 80, from 20 on.
    EXPECT_EQ(alignedEditAreaBounds(columns({0, 50, 200}, 20), 6, 0),
              (std::vector<ZQEditAreaMove>{{1, QRectF(100, 0, 20, 10)}}));
    // Selection order does not decide the order along the axis; equal starts keep theirs.
    EXPECT_EQ(alignedEditAreaBounds(columns({200, 120, 0, 60, 60}, 20), 6, 0),
              (std::vector<ZQEditAreaMove>{{3, QRectF(50, 0, 20, 10)}, {4, QRectF(100, 0, 20, 10)},
                                           {1, QRectF(150, 0, 20, 10)}}));
    // On a page turned by 90 the same code distributes along y.
    std::vector<QRectF> stack{{0, 300, 10, 20}, {0, 200, 10, 20}, {0, 150, 10, 20}, {0, 0, 10, 20}};
    const auto moves = alignedEditAreaBounds(stack, 6, 90);
    // Selected from the top down: the two middle ones are laid out from the bottom up.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].index, 2u);
    EXPECT_EQ(moves[0].bounds.y(), 100);
    EXPECT_EQ(moves[1].index, 1u);
    EXPECT_EQ(moves[1].bounds.y(), 200);
    EXPECT_EQ(alignedEditAreaBounds(stack, 7, 0), moves);
    // A gap that comes out negative is kept.
    EXPECT_EQ(alignedEditAreaBounds(columns({0, 5, 10}, 20), 6, 0),
              (std::vector<ZQEditAreaMove>{{1, QRectF(5, 0, 20, 10)}}));
}

TEST(EditAreaAlignmentTest, DegenerateSelections)
{
    EXPECT_TRUE(alignedEditAreaBounds({}, 0, 0).empty());
    EXPECT_TRUE(alignedEditAreaBounds(columns({0}, 20), 0, 0).empty());
    EXPECT_TRUE(alignedEditAreaBounds(columns({0, 50}, 20), 8, 0).empty());
    EXPECT_TRUE(alignedEditAreaBounds(columns({0, 50}, 20), -1, 0).empty());
    // Two areas, one at each end: nothing between them moves.
    EXPECT_TRUE(alignedEditAreaBounds(columns({0, 50}, 20), 6, 0).empty());
    // One wide area is both ends: the others are laid out after it (here with a gap of -20).
    const std::vector<QRectF> wide{{10, 0, 20, 10}, {0, 0, 100, 10}, {40, 0, 20, 10}};
    EXPECT_EQ(alignedEditAreaBounds(wide, 6, 0),
              (std::vector<ZQEditAreaMove>{{0, QRectF(80, 0, 20, 10)}, {2, QRectF(80, 0, 20, 10)}}));
}

}  // namespace
