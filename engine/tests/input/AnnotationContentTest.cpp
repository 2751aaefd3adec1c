#include "page/PageFixtures.h"

#include "core/annots/VTQAnnotationContent.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQSubsetRender.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

// A page whose annotations are a field kid (its /DA on the parent), a square with a red normal
// appearance over its /Rect, and a check box whose appearance is a dictionary of states.
std::filesystem::path annotationPdf(const FixtureFolder& folder)
{
    return makeRawPdf(folder, "annots.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 6 0 R 8 0 R] >>",
                       "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /Parent 5 0 R /Contents <FEFF00E9> >>",
                       "<< /FT /Tx /DA (/Helv 9 Tf 1 0 0 rg) >>",
                       "<< /Type /Annot /Subtype /Square /Rect [100 100 150 120] /AP << /N 7 0 R >> >>",
                       streamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 20]", "1 0 0 rg 0 0 50 20 re f"),
                       "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /AS /On /AP << /N << /On 7 0 R >> >> >>"});
}

TEST(AnnotationContentTest, EntriesAreReadAsStoredAndThroughParents)
{
    FixtureFolder folder;
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(annotationPdf(folder).string().c_str(), ""), 0);
    VTQPDFPage page(&document, 0);
    EXPECT_EQ(VTQAnnotationSubtype(&page, 1), "Square");
    EXPECT_EQ(VTQAnnotationSubtype(&page, 7), "");
    EXPECT_EQ(VTQAnnotationEntryText(&page, 0, "DA", true), "/Helv 9 Tf 1 0 0 rg");
    EXPECT_EQ(VTQAnnotationEntryText(&page, 0, "DA", false), "");
    EXPECT_EQ(VTQAnnotationEntryText(&page, 0, "Contents", false), "\xC3\xA9");
    _VTQ_RECT r;
    ASSERT_TRUE(VTQAnnotationRect(&page, 1, &r));
    EXPECT_FLOAT_EQ(r.right, 150);

    VTQPageObjectList objects;
    EXPECT_TRUE(VTQAnnotationAppearanceObjects(&page, 1, objects));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->type(), VTQPageObjectPath);
    VTQPageObjectList states;
    EXPECT_FALSE(VTQAnnotationAppearanceObjects(&page, 2, states));  // a dictionary of states
}

TEST(AnnotationContentTest, AnAppearanceIsDrawnThroughTheCallersMatrix)
{
    FixtureFolder folder;
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(annotationPdf(folder).string().c_str(), ""), 0);
    VTQPDFPage page(&document, 0);
    // The square's /Rect top-left at the origin, y down, twice the size: 100 x 40 pixels of red.
    FS_MATRIX m;
    m.a = 2;
    m.d = -2;
    m.e = -200;
    m.f = 240;
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(120, 60, VTQPDFBitmap_Argb);
    VTQPDFBitmap_FillRect(bitmap, 0, 0, 120, 60, 0xFFFFFFFF);
    EXPECT_TRUE(VTQRenderAnnotationAppearance(bitmap, &page, 1, 7, m, 0));
    auto at = [&](int x, int y) { return bitmap->buffer + y * bitmap->stride + x * 4; };
    EXPECT_EQ(at(50, 20)[2], 255);
    EXPECT_EQ(at(50, 20)[1], 0);
    EXPECT_EQ(at(110, 50)[1], 255);  // outside the appearance: still white
    EXPECT_TRUE(VTQRenderAnnotationAppearance(bitmap, &page, 1, VTQAppearanceDown, m, 0));  // none: nothing drawn
    EXPECT_FALSE(VTQRenderAnnotationAppearance(bitmap, &page, 9, VTQAppearanceNormal, m, 0));
    VTQPDFBitmap_Destroy(bitmap);
}

}  // namespace
}  // namespace orlo::test
