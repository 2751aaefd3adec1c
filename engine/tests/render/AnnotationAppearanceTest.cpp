#include "RenderTestSupport.h"
#include "../page/PageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orlo::test;

namespace {

// A form of the rectangle's size whose upper half is red and lower half blue.
std::string halves()
{
    return streamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 60]",
                        "1 0 0 rg 0 30 50 30 re f 0 0 1 rg 0 0 50 30 re f");
}

std::string solid(const char* color)
{
    return streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", std::string(color) + " rg 0 0 10 10 re f");
}

// Annotations: a square with halves, the same hidden, the same not viewed, a button whose
// normal, down and rollover appearances differ (down missing for it), and one without a page.
std::filesystem::path fixture(const FixtureFolder& folder)
{
    return makeRawPdf(folder, "appearance.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 6 0 R 7 0 R] >>",
        "<< /Type /Annot /Subtype /Square /Rect [150 260 100 200] /F 4 /AP << /N 8 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 200 150 260] /F 6 /AP << /N 8 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 200 150 260] /F 36 /AP << /N 8 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /F 4 /AS /On"
        " /AP << /N << /On 9 0 R >> /R << /On 10 0 R >> >> >>",
        halves(),
        solid("0 1 0"),
        solid("1 1 0"),
    });
}

std::unique_ptr<VTQPDFAnnotation> at(VTQPDFPage& page, int index)
{
    return std::unique_ptr<VTQPDFAnnotation>(VTQPDFAnnotation::LoadAnnotation(&page, index));
}

TEST(EngineAnnotationAppearance, RectangleTopLeftOnTheFirstPixelAtTheScale)
{
    FixtureFolder folder;
    auto doc = openDocument(fixture(folder));
    VTQPDFPage page(doc.get(), 0);
    auto square = at(page, 0);  // its rectangle is stored the wrong way round
    ASSERT_TRUE(square);
    TestBitmap bitmap(100, 120);
    EXPECT_EQ(square->GetAppearance(bitmap.bitmap, 2.0f, 0x04, false), 1);
    EXPECT_EQ(bitmap.rgb(1, 1), 0xFF0000u);       // upper half red, rows running downward
    EXPECT_EQ(bitmap.rgb(98, 58), 0xFF0000u);
    EXPECT_EQ(bitmap.rgb(1, 62), 0x0000FFu);
    EXPECT_EQ(bitmap.rgb(98, 118), 0x0000FFu);
    // With the reverse byte order the bytes come out as R, G, B: red reads back as blue here.
    TestBitmap reversed(100, 120);
    EXPECT_EQ(square->GetAppearance(reversed.bitmap, 2.0f, 0x14, false), 1);
    EXPECT_EQ(reversed.rgb(1, 1), 0x0000FFu);
}

TEST(EngineAnnotationAppearance, HiddenAndNotViewedDrawOnlyWhenAsked)
{
    FixtureFolder folder;
    auto doc = openDocument(fixture(folder));
    VTQPDFPage page(doc.get(), 0);
    for (int index : {1, 2}) {
        auto annotation = at(page, index);
        ASSERT_TRUE(annotation);
        TestBitmap skipped(50, 60);
        EXPECT_EQ(annotation->GetAppearance(skipped.bitmap, 1.0f, 0x04, false), 1) << index;
        EXPECT_EQ(skipped.rgb(25, 10), 0xFFFFFFu) << index;
        TestBitmap drawn(50, 60);
        EXPECT_EQ(annotation->GetAppearance(drawn.bitmap, 1.0f, 0x04, true), 1) << index;
        EXPECT_EQ(drawn.rgb(25, 10), 0xFF0000u) << index;
    }
}

TEST(EngineAnnotationAppearance, AppearanceTypesAndTheirFallback)
{
    FixtureFolder folder;
    auto doc = openDocument(fixture(folder));
    VTQPDFPage page(doc.get(), 0);
    auto button = at(page, 3);
    ASSERT_TRUE(button);
    const struct { int type; uint32_t color; } cases[] = {
        {VTQPDFAnnotation::VTQ_APPEARANCE_NORMAL, 0x00FF00u},
        {VTQPDFAnnotation::VTQ_APPEARANCE_ROLLOVER, 0xFFFF00u},
        {VTQPDFAnnotation::VTQ_APPEARANCE_DOWN, 0x00FF00u},  // none: the normal one
        {5, 0x00FF00u},
    };
    for (const auto& c : cases) {
        TestBitmap bitmap(10, 10);
        EXPECT_EQ(button->GetAppearance(bitmap.bitmap, VTQPDFAnnotation::AppearanceType(c.type), 1.0f, 0x04, false), 1);
        EXPECT_EQ(bitmap.rgb(5, 5), c.color) << c.type;
    }
}

TEST(EngineAnnotationAppearance, NothingWithoutBitmapOrPage)
{
    FixtureFolder folder;
    auto doc = openDocument(fixture(folder));
    VTQPDFPage page(doc.get(), 0);
    auto square = at(page, 0);
    EXPECT_EQ(square->GetAppearance(nullptr, 1.0f, 0x04, false), 0);
    VTQPDFAnnotation loose(doc.get(), VTQ_ANNOTATION_SQUARE);
    TestBitmap bitmap(10, 10);
    EXPECT_EQ(loose.GetAppearance(bitmap.bitmap, 1.0f, 0x04, false), 0);
    EXPECT_EQ(bitmap.rgb(5, 5), 0xFFFFFFu);
}

}  // namespace
