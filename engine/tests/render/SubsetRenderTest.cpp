#include "RenderTestSupport.h"
#include "../page/PageFixtures.h"

#include "core/page/VTQPDFPage.h"
#include "core/render/VTQSubsetRender.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// Six top-level objects: red square, blue square over it, text "AB", text "CD" in the same text
// object, a form with a green square, and a black square clipped to a small box.
const char* kContent =
    "1 0 0 rg 20 20 80 80 re f\n"
    "q 0 0 1 rg 60 60 80 80 re f Q\n"
    "0 g BT /F1 24 Tf 20 250 Td (AB) Tj (CD) Tj ET\n"
    "q 1 0 0 1 200 20 cm /Fm1 Do Q\n"
    "q 200 200 30 30 re W n 0 g 150 150 140 140 re f Q\n";

std::string square(const char* color)
{
    return streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", std::string(color) + " rg 0 0 10 10 re f");
}

std::filesystem::path subsetFixture(const FixtureFolder& folder)
{
    return makeRawPdf(folder, "subset.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> /XObject << /Fm1 6 0 R >> >>"
        " /Annots [7 0 R 8 0 R 9 0 R] >>",
        streamObject("", kContent),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 1 0 rg 0 0 50 50 re f"),
        "<< /Type /Annot /Subtype /Square /Rect [150 100 190 140] /F 4 /AP << /N 10 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [100 200 140 240] /F 4 /AP << /N 11 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [20 150 60 190] /F 6 /AP << /N 10 0 R >> >>",
        square("1 0 1"),
        square("0 1 1"),
    });
}

struct SubsetPage {
    FixtureFolder folder;
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    SubsetPage()
    {
        doc = openDocument(subsetFixture(folder));
        page = std::make_unique<VTQPDFPage>(doc.get(), 0);
        page->ParseContent();
    }
    ~SubsetPage() { page.reset(); }
    VTQPageObject* object(int i) const { return page->GetObject(i); }
};

void fullRender(TestBitmap& out, VTQPDFPage& page, int flags = 0)
{
    page.RenderBitmap(out.bitmap, 0, 0, 300, 300, 0, flags, 0, -1);
}

}  // namespace

TEST(SubsetRender, NoFilterEqualsTheFullRender)
{
    SubsetPage p;
    ASSERT_EQ(p.page->CountObjects(), 6);
    TestBitmap full(300, 300), empty(300, 300), notExcluding(300, 300), emptyRange(300, 300);
    fullRender(full, *p.page);
    FPDF_RenderPage_GetBitmap(empty.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, std::vector<VTQPageObject*>{}, true);
    FPDF_RenderPage_GetBitmap(notExcluding.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0,
                              std::vector<VTQPageObject*>{p.object(0), p.object(3)}, false);
    FPDF_RenderPage_GetBitmap(emptyRange.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, (VTQPageObject*)nullptr, true);
    EXPECT_LE(maxDifference(full, empty), 1);
    EXPECT_LE(maxDifference(full, notExcluding), 1);
    EXPECT_LE(maxDifference(full, emptyRange), 1);
}

// Drawing the objects before an object and then those from it on, over the same bitmap, gives
// the full page: nothing is lost, nothing drawn twice, the state between them carries over.
TEST(SubsetRender, UpToAndFromAnObjectMakeTheFullPage)
{
    SubsetPage p;
    TestBitmap full(300, 300);
    fullRender(full, *p.page);
    for (int at = 0; at < p.page->CountObjects(); ++at) {
        TestBitmap split(300, 300);
        FPDF_RenderPage_GetBitmap(split.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, p.object(at), false);
        FPDF_RenderPage_GetBitmap(split.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, p.object(at), true);
        EXPECT_LE(maxDifference(full, split), 3) << "split at object " << at;
    }
}

// An object left out and then drawn alone lands where it was: left-out text still moves the text
// position, a left-out clipped path still clips.
TEST(SubsetRender, ExcludedObjectsAndTheirComplementMakeTheFullPage)
{
    SubsetPage p;
    TestBitmap full(300, 300);
    fullRender(full, *p.page);
    std::vector<std::vector<int>> cases = {{2}, {3}, {2, 3}, {4}, {5}};
    for (const auto& left : cases) {
        std::vector<VTQPageObject*> out, others;
        for (int i = 0; i < p.page->CountObjects(); ++i)
            (std::find(left.begin(), left.end(), i) != left.end() ? out : others).push_back(p.object(i));
        TestBitmap composed(300, 300), without(300, 300);
        FPDF_RenderPage_GetBitmap(composed.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, out, true);
        FPDF_RenderPage_GetBitmap(composed.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, others, true);
        EXPECT_LE(maxDifference(full, composed), 3) << "left out " << left.front();
        FPDF_RenderPage_GetBitmap(without.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, out, true);
        EXPECT_GT(maxDifference(full, without), 100) << "left out " << left.front();
    }
}

TEST(SubsetRender, WhatEachFilterLeavesOut)
{
    SubsetPage p;
    // Pixel probes (x, y down): red-only area, blue area, form, clipped black.
    auto red = [](const TestBitmap& b) { return b.rgb(30, 270); };
    auto blue = [](const TestBitmap& b) { return b.rgb(130, 170); };
    auto green = [](const TestBitmap& b) { return b.rgb(225, 255); };
    auto black = [](const TestBitmap& b) { return b.rgb(215, 85); };

    TestBitmap noForm(300, 300);
    FPDF_RenderPage_GetBitmap(noForm.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0,
                              std::vector<VTQPageObject*>{p.object(4)}, true);
    EXPECT_EQ(green(noForm), 0xFFFFFFu);
    EXPECT_EQ(red(noForm), 0xFF0000u);
    EXPECT_EQ(black(noForm), 0x000000u);
    // The clip of the left-out path still holds for what follows: only its box is black.
    EXPECT_EQ(noForm.rgb(160, 140), 0xFFFFFFu);

    // An object inside the form is not a page object of its own: naming it changes nothing.
    auto* form = static_cast<VTQFormObject*>(p.object(4));
    ASSERT_EQ(form->type(), VTQPageObjectForm);
    ASSERT_FALSE(form->objects.empty());
    TestBitmap inner(300, 300), full(300, 300);
    fullRender(full, *p.page);
    FPDF_RenderPage_GetBitmap(inner.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0,
                              std::vector<VTQPageObject*>{form->objects[0].get()}, true);
    EXPECT_LE(maxDifference(full, inner), 1);

    // Up to the first object: no page content; from it: the whole page.
    TestBitmap none(300, 300, 0xFF123456), all(300, 300);
    FPDF_RenderPage_GetBitmap(none.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, p.object(0), false);
    EXPECT_EQ(red(none), 0x123456u);
    EXPECT_EQ(blue(none), 0x123456u);
    FPDF_RenderPage_GetBitmap(all.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, p.object(0), true);
    EXPECT_LE(maxDifference(full, all), 1);

    // An object of another page draws the whole page.
    SubsetPage other;
    TestBitmap foreign(300, 300);
    FPDF_RenderPage_GetBitmap(foreign.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, other.object(2), false);
    EXPECT_LE(maxDifference(full, foreign), 1);
    EXPECT_EQ(blue(foreign), 0x0000FFu);
}

TEST(SubsetRender, AnnotationsAreDrawnOverTheFilteredContentButNeverWidgets)
{
    SubsetPage p;
    TestBitmap b(300, 300);
    FPDF_RenderPage_GetBitmap(b.bitmap, p.page.get(), 0, 0, 300, 300, 0, FPDF_ANNOT, p.object(0), false);
    EXPECT_EQ(b.rgb(170, 180), 0xFF00FFu);  // the square annotation
    EXPECT_EQ(b.rgb(120, 80), 0xFFFFFFu);   // the widget is not drawn
    EXPECT_EQ(b.rgb(40, 130), 0xFFFFFFu);   // hidden
    EXPECT_EQ(b.rgb(30, 270), 0xFFFFFFu);   // no page content
    TestBitmap plain(300, 300);
    FPDF_RenderPage_GetBitmap(plain.bitmap, p.page.get(), 0, 0, 300, 300, 0, 0, p.object(0), false);
    EXPECT_EQ(plain.rgb(170, 180), 0xFFFFFFu);
}

TEST(SubsetRender, MatrixVariants)
{
    SubsetPage p;
    FS_MATRIX scale {2, 0, 0, 2, 0, 0};
    FS_RECTF clip {0, 0, 600, 600};
    std::vector<VTQPageObject*> none;

    TestBitmap untouched(600, 600, 0xFF123456);
    FPDF_RenderPage_GetBitmapWithMatrix(untouched.bitmap, p.page.get(), &scale, nullptr, 0, none, true);
    EXPECT_EQ(untouched.rgb(60, 540), 0x123456u);

    TestBitmap scaled(600, 600);
    FPDF_RenderPage_GetBitmapWithMatrix(scaled.bitmap, p.page.get(), &scale, &clip, 0, none, true);
    EXPECT_EQ(scaled.rgb(60, 540), 0xFF0000u);

    // The byte order flag is honoured only by the list variant without "WithMatrix".
    TestBitmap reversed(600, 600), ignored(600, 600);
    FPDF_RenderPage_GetBitmap(reversed.bitmap, p.page.get(), &scale, &clip, FPDF_REVERSE_BYTE_ORDER, none, true);
    FPDF_RenderPage_GetBitmapWithMatrix(ignored.bitmap, p.page.get(), &scale, &clip, FPDF_REVERSE_BYTE_ORDER, none,
                                        true);
    EXPECT_EQ(reversed.rgb(60, 540), 0x0000FFu);
    EXPECT_EQ(ignored.rgb(60, 540), 0xFF0000u);
}

TEST(SubsetRender, ConvenienceFunctionsMakeTheBitmapWhenGivenNone)
{
    SubsetPage p;
    struct Case {
        const char* name;
        std::function<void(FPDF_BITMAP&)> call;
        int width, height;
    };
    FS_RECTF clip {10, 20, 110, 70};
    FS_MATRIX identity;
    std::vector<Case> cases = {
        {"placed", [&](FPDF_BITMAP& b) { RenderWithPageObjects(p.page.get(), {}, b, 0, 0, 120, 80, 0, 0, true); }, 120, 80},
        {"matrix", [&](FPDF_BITMAP& b) { RenderWithPageObjectsMatrix(p.page.get(), {}, b, &identity, &clip, 0, true); }, 100, 50},
        {"page", [&](FPDF_BITMAP& b) { RenderWithPageObjects(p.page.get(), {}, b, true); }, 300, 300},
        {"object", [&](FPDF_BITMAP& b) { RenderWithobj(p.page.get(), p.object(1), b, true); }, 300, 300},
    };
    for (const auto& c : cases) {
        FPDF_BITMAP b = nullptr;
        c.call(b);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->width, c.width) << c.name;
        EXPECT_EQ(b->height, c.height) << c.name;
        VTQPDFBitmap_Destroy(b);
    }
    FPDF_BITMAP b = nullptr;
    RenderWithPageObjectsMatrix(p.page.get(), {}, b, &identity, nullptr, 0, true);
    EXPECT_EQ(b, nullptr);
    RenderWithPageObjects(p.page.get(), {}, b, 0, 0, 0, 80, 0, 0, true);
    EXPECT_EQ(b, nullptr);
}
