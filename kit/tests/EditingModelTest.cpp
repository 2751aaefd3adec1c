/*
 * Checks the editing configuration's defaults and derived values, the wrappers around engine edit
 * areas, and the pixel conversion behind thumbnails. Many tests walk a table of named cases and
 * stream the name into the failure message. The tests on a real page share a fixture that opens a
 * document and begins editing on its first page. Bounds set on a wrapper stay there until
 * updateEditingAreasBounds() pushes them, so the tests read the result through a new wrapper or
 * from an engine area that records its calls.
 */
#include "EditingTestSupport.h"

#include "editing/model/CEditAttributes.h"
#include "editing/model/TPDFEditingConfig.h"

#include "core/page/VTQPDFBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace editingtest;
using orlo::test::FixtureFolder;

namespace {

const QColor kFrameBlue = QColor::fromRgbF(0, 136 / 255.0, 1, 0.5);
const QColor kPaleBlue = QColor::fromRgbF(23 / 255.0, 112 / 255.0, 244 / 255.0, 0.1);

}  // namespace

TEST(EditingConfig, DefaultsAnswerUntilSetAndComeBackWhenSetToNone)
{
    using C = TPDFEditingConfig;
    // Pointers to the getter and setter let one loop run the same three steps on each property:
    // read the default, set a value, clear it.
    struct Colour {
        const char* name;
        QColor (C::*get)() const;
        void (C::*set)(const std::optional<QColor>&);
        QColor fallback;
    };
    const std::vector<Colour> colours = {
        {"editingBorderColor", &C::editingBorderColor, &C::setEditingBorderColor, kFrameBlue},
        {"editingHoverBorderColor", &C::editingHoverBorderColor, &C::setEditingHoverBorderColor, kFrameBlue},
        {"addEditAreaColor", &C::addEditAreaColor, &C::setAddEditAreaColor, kPaleBlue},
        {"addEditAreaTextColor", &C::addEditAreaTextColor, &C::setAddEditAreaTextColor, kPaleBlue},
        {"editAreaMoveFillColor", &C::editAreaMoveFillColor, &C::setEditAreaMoveFillColor, kPaleBlue},
        {"mouseHoverBorderColor", &C::mouseHoverBorderColor, &C::setMouseHoverBorderColor, kPaleBlue},
    };
    for (const auto& c : colours) {
        // A new configuration for each row, so a value set for one property cannot hide a wrong
        // default in the next.
        C config;
        EXPECT_EQ((config.*c.get)(), c.fallback) << c.name;
        (config.*c.set)(QColor(Qt::red));
        EXPECT_EQ((config.*c.get)(), QColor(Qt::red)) << c.name;
        (config.*c.set)(std::nullopt);
        // Setting none brings the default back; it does not leave an invalid or transparent
        // colour.
        EXPECT_EQ((config.*c.get)(), c.fallback) << c.name;
    }
    // A second table type is needed because these setters take the optional by value and the
    // colour setters take it by reference.
    struct Number {
        const char* name;
        double (C::*get)() const;
        void (C::*set)(std::optional<double>);
        double fallback;
    };
    const std::vector<Number> numbers = {
        {"editingCenterRadius", &C::editingCenterRadius, &C::setEditingCenterRadius, 10},
        {"editAreaMargin", &C::editAreaMargin, &C::setEditAreaMargin, 5},
        {"editingBorderWidth", &C::editingBorderWidth, &C::setEditingBorderWidth, 1},
        {"editingCenterBorderWidth", &C::editingCenterBorderWidth, &C::setEditingCenterBorderWidth, 2},
        {"editingCenterBorderCornerRadius", &C::editingCenterBorderCornerRadius, &C::setEditingCenterBorderCornerRadius, 1},
        {"mouseHoverBorderWidth", &C::mouseHoverBorderWidth, &C::setMouseHoverBorderWidth, 1},
    };
    for (const auto& n : numbers) {
        C config;
        EXPECT_EQ((config.*n.get)(), n.fallback) << n.name;
        (config.*n.set)(7.5);
        // 7.5 differs from each default in the table, so a setter that did nothing would show, and
        // it is exact in binary, so plain equality holds.
        EXPECT_EQ((config.*n.get)(), 7.5) << n.name;
        (config.*n.set)(std::nullopt);
        EXPECT_EQ((config.*n.get)(), n.fallback) << n.name;
    }

    C config;
    EXPECT_TRUE(config.mouseHoverBorderDashPattern().empty());
    config.setMouseHoverBorderDashPattern(TPDFDashPattern{3, 2});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(config.mouseHoverBorderDashPattern(), (TPDFDashPattern{3, 2}));
    config.setMouseHoverBorderDashPattern(std::nullopt);
    EXPECT_TRUE(config.mouseHoverBorderDashPattern().empty());
    // Plain properties start unset, except the two that init sets.
    EXPECT_FALSE(config.editingSelectionBorderColor());
    EXPECT_FALSE(config.editingBorderDashPattern());
    EXPECT_FALSE(config.isSupportMultipleSelectEditingArea());
    EXPECT_TRUE(config.isShowEditingAreaItemHover());
    EXPECT_EQ(config.zoomPointType(), 2);
    EXPECT_EQ(config.cropMinSize(), 0);
}

// Each row changes a fresh configuration and then reads three getters. The mouse selection colour
// follows editingSelectionBorderColor, its width follows editingBorderWidth, and the capture
// colour follows editingBorderColor. The setters named after the mouse selection's own colour and
// width have no effect on what those getters return.
TEST(EditingConfig, DerivedGettersReadTheOtherProperties)
{
    struct Case {
        const char* name;
        std::function<void(TPDFEditingConfig&)> change;
        QColor selectionColour;
        double selectionWidth;
        QColor captureColour;
    };
    // The default frame blue at full opacity: with no selection colour set, the getter does not
    // return the half-transparent one.
    const QColor opaqueBlue = QColor::fromRgbF(0, 136 / 255.0, 1, 1);
    const std::vector<Case> cases = {
        {"fresh", [](TPDFEditingConfig&) {}, opaqueBlue, 1, kFrameBlue},
        {"own colour ignored", [](TPDFEditingConfig& c) { c.setEditingMouseSelectionBorderColor(QColor(Qt::green)); },
         opaqueBlue, 1, kFrameBlue},
        {"selection colour", [](TPDFEditingConfig& c) { c.setEditingSelectionBorderColor(QColor(Qt::red)); },
         QColor(Qt::red), 1, kFrameBlue},
        {"own width ignored", [](TPDFEditingConfig& c) { c.setEditingMouseSelectionBorderWidth(9); }, opaqueBlue, 1,
         kFrameBlue},
        {"border width",
         [](TPDFEditingConfig& c) {
             // Both widths are set, to 9 and 3, and the expected answer is 3, so the border width
             // wins even over an explicit own width.
             c.setEditingMouseSelectionBorderWidth(9);
             c.setEditingBorderWidth(3);
         },
         opaqueBlue, 3, kFrameBlue},
        {"border colour", [](TPDFEditingConfig& c) { c.setEditingBorderColor(QColor(Qt::yellow)); }, opaqueBlue, 1,
         QColor(Qt::yellow)},
    };
    for (const auto& c : cases) {
        TPDFEditingConfig config;
        c.change(config);
        EXPECT_EQ(config.editingMouseSelectionBorderColor(), c.selectionColour) << c.name;
        EXPECT_EQ(config.editingMouseSelectionBorderWidth(), c.selectionWidth) << c.name;
        EXPECT_EQ(config.editingMouseCaptureColor(), c.captureColour) << c.name;
    }
}

TEST(EditAreas, KindsAnswerForTheirOwnClassOnly)
{
    struct Case {
        const char* name;
        std::shared_ptr<TPDFEditArea> area;
        bool text, image, path;
    };
    // None of these has a page or an engine area, so the answers must come from the wrapper's
    // class alone.
    const std::vector<Case> cases = {
        {"plain", std::make_shared<TPDFEditArea>(), false, false, false},
        {"text", std::make_shared<TPDFEditTextArea>(), true, false, false},
        {"image", std::make_shared<TPDFEditImageArea>(), false, true, false},
        {"path", std::make_shared<TPDFEditPathArea>(), false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.area->IsTextArea(), c.text) << c.name;
        EXPECT_EQ(c.area->IsImageArea(), c.image) << c.name;
        EXPECT_EQ(c.area->IsPathArea(), c.path) << c.name;
    }
    // New text attributes start empty.
    CEditAttributes attributes;
    EXPECT_FALSE(attributes.font());
    EXPECT_FALSE(attributes.fontColor());
    EXPECT_EQ(attributes.fontSize(), 0);
    EXPECT_EQ(attributes.alignment(), 0);
}

// The number of pixels in a row comes from the stride, not from the first integer, which is 1 in
// each call. A stride of 7 at three bytes a pixel gives 7 / 3 = 2 whole pixels: 1 2 3 4 5 6
// becomes 3 2 1 6 5 4 and the spare 99 stays. A stride of 2 gives no whole pixel, so nothing
// changes. With four bytes a pixel the fourth byte keeps its place.
TEST(EditAreas, PixelRowsSwapTheirFirstAndThirdBytes)
{
    struct Case {
        const char* name;
        void (*convert)(uint8_t*, int, int, int);
        int stride, rows;
        std::vector<uint8_t> before, after;
    };
    const std::vector<Case> cases = {
        {"BGR, a spare byte per row", BGRToRGB, 7, 2,
         {1, 2, 3, 4, 5, 6, 99, 7, 8, 9, 10, 11, 12, 98}, {3, 2, 1, 6, 5, 4, 99, 9, 8, 7, 12, 11, 10, 98}},
        {"BGRA", BGRAToRGBA, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
        {"BGRX", BGRXToRGBX, 4, 1, {10, 20, 30, 40}, {30, 20, 10, 40}},
        {"no rows", BGRAToRGBA, 4, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"stride below a pixel", BGRToRGB, 2, 1, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // The conversion works in place, so it gets a copy and the table row stays as written.
        auto bytes = c.before;
        c.convert(bytes.data(), 1, c.stride, c.rows);
        EXPECT_EQ(bytes, c.after) << c.name;
    }
}

TEST(EditAreas, ThumbnailBitmapsBecomeImagesInTheThreeFormats)
{
    struct Case {
        const char* name;
        VTQPDFBitmap_Format format;
        QImage::Format imageFormat;
    };
    // The bitmap with alpha maps to an image format that ignores the fourth byte, the same one as
    // for the bitmap without alpha.
    const std::vector<Case> cases = {
        {"BGRA", VTQPDFBitmap_Argb, QImage::Format_RGBX8888},
        {"BGRx", VTQPDFBitmap_Rgb32, QImage::Format_RGBX8888},
        {"BGR", VTQPDFBitmap_Rgb, QImage::Format_RGB888},
    };
    for (const auto& c : cases) {
        FPDF_BITMAP bitmap = VTQPDFBitmap_Create(3, 2, c.format);
        ASSERT_TRUE(bitmap) << c.name;
        // A half-transparent orange; the alpha is not shown.
        VTQPDFBitmap_FillRect(bitmap, 0, 0, 3, 2, 0x80ff8000);
        const auto image = TPDFEditImageArea::imageFromThumbnailBitmap(bitmap);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), QSize(3, 2)) << c.name;
        EXPECT_EQ(image->format(), c.imageFormat) << c.name;
        // The last pixel of the last row, so a wrong row length or a missed row would show. The
        // expected colour is opaque although the fill's alpha was 0x80, and swapped red and blue
        // would read 0, 128, 255.
        EXPECT_EQ(image->pixelColor(2, 1), QColor(255, 128, 0)) << c.name;
    }
    // Grey bitmaps are handed on as they are.
    FPDF_BITMAP grey = VTQPDFBitmap_Create(2, 2, VTQPDFBitmap_8bpp);
    ASSERT_TRUE(grey);
    // Fills whole rows, two strides in all, so any padding after the pixels is set as well.
    std::memset(grey->buffer, 200, size_t(grey->stride) * 2);
    const auto greyImage = TPDFEditImageArea::imageFromThumbnailBitmap(grey);
    ASSERT_TRUE(greyImage);
    EXPECT_EQ(greyImage->pixelColor(1, 1), QColor(200, 200, 200));
}

TEST(EditAreas, ThumbnailsAreRefusedWithoutPixelsOrImageArea)
{
    EXPECT_FALSE(TPDFEditImageArea::imageFromThumbnailBitmap(nullptr));
    // The unary plus turns each lambda into a plain function pointer; without it the four would
    // have different types and could not share one braced list.
    for (auto change : {+[](VTQBitmap& b) { b.width = 0; }, +[](VTQBitmap& b) { b.height = 0; },
                        +[](VTQBitmap& b) { b.stride = 0; }, +[](VTQBitmap& b) { b.stride = 4; }}) {
        // Two pixels of four bytes need 8 bytes a row, so the last change, a stride of 4,
        // describes rows too short for the width and is refused like the zeros.
        FPDF_BITMAP bitmap = VTQPDFBitmap_Create(2, 2, VTQPDFBitmap_Argb);
        ASSERT_TRUE(bitmap);
        change(*bitmap);
        EXPECT_FALSE(TPDFEditImageArea::imageFromThumbnailBitmap(bitmap));
    }
    // An image area made without a page or an engine area has nothing to render, and answers with
    // no image instead of failing.
    EXPECT_FALSE(TPDFEditImageArea().thumbnailImage());
    EXPECT_FALSE(TPDFEditImageArea().thumbnailImageWithSize(QSizeF(10, 10)));
}

// Opens the two-page document and begins editing before the areas are counted. The last ASSERT
// guarantees that area 0, which the tests go on to use, exists.
class EditAreasOnAPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(kittest::qpath(twoPageFile(folder)));
        ASSERT_TRUE(document);
        page = document->pageAtIndex(0);
        ASSERT_TRUE(page);
        page->beginEditing();
        ASSERT_GE(areaCount(page), 1);
    }
    // First member, so it outlives the fixture's own references to the document and the page.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
};

TEST_F(EditAreasOnAPage, WrappersOfOneAreaAreEqualByTheirEngineArea)
{
    const auto first = areaAt(page, 0), second = areaAt(page, 0);
    ASSERT_TRUE(first && second);
    // Two calls give two wrapper objects, so comparing pointers cannot tell whether they stand for
    // the same area; sameEditArea() has to be used for that.
    EXPECT_NE(first, second);
    EXPECT_TRUE(sameEditArea(first, second));
    EXPECT_FALSE(sameEditArea(first, std::make_shared<TPDFEditTextArea>()));
    // Two wrappers without an engine area do not match each other: a missing area is not treated
    // as a shared one.
    EXPECT_FALSE(sameEditArea(std::make_shared<TPDFEditTextArea>(), std::make_shared<TPDFEditTextArea>()));
    EXPECT_FALSE(sameEditArea(first, nullptr));
    EXPECT_TRUE(first->IsTextArea());
    EXPECT_EQ(first->page(), page);
    // The bounds come from the engine frame: the text line near the top of the page.
    const QRectF bounds = first->bounds();
    EXPECT_GT(bounds.width(), 50);
    // top() of these bounds holds the lower edge in page space, because the rectangle's origin is
    // the engine's (left, bottom). A value between 280 and 320 is therefore a height above the
    // page's foot.
    EXPECT_GT(bounds.top(), 280);
    EXPECT_LT(bounds.top(), 320);
}

TEST_F(EditAreasOnAPage, TheWholeTextOfATextArea)
{
    const auto area = std::dynamic_pointer_cast<TPDFEditTextArea>(areaAt(page, 0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->editTextAreaString(), QStringLiteral("Original words 1"));
    // Without an engine area the answer is an empty string, so callers need no check of their own
    // first.
    EXPECT_EQ(TPDFEditTextArea().editTextAreaString(), QString());

    // An empty block has no text.
    VTQPDFEditTextArea* fresh = nullptr;
    // The lambda fills a local by reference and the test reads it straight afterwards, so this
    // relies on onEngine() returning only once the lambda has run.
    onEngine([&] {
        // The order is left, bottom, right, top: a frame 100 wide and 20 high.
        _VTQ_RECT frame {20, 20, 120, 40};
        fresh = page->editPage()->CreateNewTextArea(frame, "Helvetica", 12, 0, 0, 0, 1, 0, 0,
                                                    VTQPDFEditTextSection::AlignLeft, 1);
    });
    ASSERT_TRUE(fresh);
    EXPECT_EQ(std::dynamic_pointer_cast<TPDFEditTextArea>(TPDFEditArea::wrap(page, fresh))->editTextAreaString(), QString());
    // A text wrapper over an area of another kind answers nothing either: a plain engine area.
    VTQPDFEditArea plain(page->editPage());
    // Being a text wrapper is not enough; the engine area behind it must be a text area too. The
    // same holds for the image wrapper below.
    EXPECT_EQ(TPDFEditTextArea(page, &plain).editTextAreaString(), QString());
    EXPECT_FALSE(TPDFEditImageArea(page, &plain).thumbnailImage());
}

TEST_F(EditAreasOnAPage, NewBoundsReachTheEngineOnlyWhenPushedAsOneUndoStep)
{
    const auto area = areaAt(page, 0);
    ASSERT_TRUE(area);
    const QRectF wanted(30, 200, 200, 60);
    VTQPDFEditPage* edit = page->editPage();
    // Starts as the opposite of what is expected, so the check cannot pass on the initial value.
    bool canUndo = true;
    area->setBounds(wanted);
    onEngine([&] { canUndo = edit->CanUndo(); });
    EXPECT_FALSE(canUndo);
    // A new wrapper reads the engine's frame, which still has its old place: setBounds() changed
    // only the first wrapper.
    EXPECT_NE(areaAt(page, 0)->bounds().top(), wanted.top());

    area->updateEditingAreasBounds();
    const QRectF now = areaAt(page, 0)->bounds();
    // The block is laid out in the frame from its top down: it starts at the frame's left and top.
    EXPECT_NEAR(now.left(), wanted.left(), 0.5);
    // top() + height() is the upper edge in page space, here 200 + 60 = 260. The edge is compared,
    // not the height, since the laid-out text may not fill the wanted frame.
    EXPECT_NEAR(now.top() + now.height(), wanted.top() + wanted.height(), 0.5);
    // The state is read before the undo and again after it. Possible once and then no longer means
    // the push made exactly one step.
    onEngine([&] {
        canUndo = edit->CanUndo();
        edit->Undo();
    });
    EXPECT_TRUE(canUndo);
    onEngine([&] { canUndo = edit->CanUndo(); });
    EXPECT_FALSE(canUndo);

    // A rectangle of negative size reaches the engine in its standard form.
    area->setBounds(QRectF(230, 260, -200, -60));
    area->updateEditingAreasBounds();
    EXPECT_NEAR(areaAt(page, 0)->bounds().left(), 30, 0.5);
}

namespace {

// An engine area of a kind the edit page does not make yet: it records what it is told.
class RecordingEngineArea : public VTQPDFEditArea {
public:
    // The base gets no edit page; the frame calls below are answered from the members instead.
    RecordingEngineArea(bool path, _VTQ_RECT frame) : VTQPDFEditArea(nullptr), m_path(path), m_frame(frame) {}
    bool IsPathArea() const override { return m_path; }
    _VTQ_RECT GetFrame() override { return m_frame; }
    // Keeps the record argument of each call as well as the frame, so a test can check both the
    // geometry and how often the engine was told.
    void SetFrame(_VTQ_RECT rect, int record) override
    {
        m_frame = rect;
        records.push_back(record);
    }
    std::vector<int> records;

private:
    bool m_path;
    _VTQ_RECT m_frame;
};

}  // namespace

TEST(EditAreas, RectanglesCrossToTheEngineAsMinimumAndMaximumCorners)
{
    // Lives on the stack, and the wrapper points at it, so it is declared first and outlives the
    // wrapper.
    RecordingEngineArea path(true, _VTQ_RECT{10, 20, 110, 70});
    const auto area = TPDFEditArea::wrap(nullptr, &path);
    ASSERT_TRUE(area && area->IsPathArea());
    // Back from the engine: origin (left, bottom), size (right - left, top - bottom).
    EXPECT_EQ(area->bounds(), QRectF(10, 20, 100, 50));

    struct Case {
        QRectF bounds;
        _VTQ_RECT engine;
    };
    // The second row is the first one from its opposite corner: 50 - 20 = 30 and 50 - 10 = 40, so
    // both give 30, 40, 50, 50. The third adds up to 0.25 + 2 = 2.25 and 1.5 + 3 = 4.5. These
    // values are exact in binary, which lets the corners be compared without a tolerance.
    for (const Case c : {Case{{30, 40, 20, 10}, {30, 40, 50, 50}}, Case{{50, 50, -20, -10}, {30, 40, 50, 50}},
                         Case{{0.25, 1.5, 2, 3}, {0.25, 1.5, 2.25, 4.5}}}) {
        area->setBounds(c.bounds);
        area->updateEditingAreasBounds();
        const _VTQ_RECT frame = path.GetFrame();
        EXPECT_EQ(frame.left, c.engine.left);
        EXPECT_EQ(frame.bottom, c.engine.bottom);
        EXPECT_EQ(frame.right, c.engine.right);
        EXPECT_EQ(frame.top, c.engine.top);
    }
    // One undo step each.
    EXPECT_EQ(path.records, (std::vector<int>{1, 1, 1}));

    // An area of none of the three kinds is left alone.
    RecordingEngineArea other(false, _VTQ_RECT{0, 0, 5, 5});
    const auto plain = TPDFEditArea::wrap(nullptr, &other);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->IsTextArea() || plain->IsImageArea() || plain->IsPathArea());
    plain->setBounds(QRectF(1, 1, 1, 1));
    plain->updateEditingAreasBounds();
    // The push ends before SetFrame() is called, so a kind the wrapper does not know keeps its
    // frame and gains no undo step.
    EXPECT_TRUE(other.records.empty());
}
