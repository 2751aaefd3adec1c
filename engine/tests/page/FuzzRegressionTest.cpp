#include "TextFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// Inputs the fuzzer once found to fail, run through the same road: open, pages, objects, text,
// render. Each must finish without a sanitizer report or an outsized allocation.
TEST(FuzzRegression, FoundInputsRunThrough)
{
    for (const char* name : {"type3-huge-glyph-box-1.pdf", "type3-huge-glyph-box-2.pdf", "type3-glyph-flood-1.pdf",
                             "type3-glyph-flood-2.pdf"}) {
        SCOPED_TRACE(name);
        auto path = sourceDir() / "regressions" / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        VTQPDFDocument doc;
        if (doc.LoadDocument(path.c_str(), "") != 0)
            continue;
        for (int i = 0; i < std::min(doc.GetPageCount(), 4); ++i) {
            VTQPDFPage page(&doc, i);
            page.ParseContent();
            VTQPDFTextPage text(&page);
            VTQPDFTextPage characters(&page, VTQPDFTextPage::TextOnly {});
            FPDF_BITMAP bitmap = VTQPDFBitmap_Create(200, 200, VTQPDFBitmap_Argb);
            ASSERT_NE(bitmap, nullptr);
            page.RenderBitmap(bitmap, 0, 0, 200, 200, 0, FPDF_ANNOT | VTQ_RENDER_DARK, 1, -1);
            VTQPDFBitmap_Destroy(bitmap);
        }
    }
}

// The guard against oversized Type 3 glyphs leaves ordinary ones alone.
TEST(FuzzRegression, OrdinaryType3GlyphsAreStillDrawn)
{
    FixtureFolder folder;
    auto pdf = makeType3Pdf(folder, "t3.pdf", "BT /T3 20 Tf 40 150 Td (abba ab) Tj ET");
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(pdf.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(300, 300, VTQPDFBitmap_Argb);
    VTQPDFBitmap_FillRect(bitmap, 0, 0, 300, 300, 0xFFFFFFFF);
    page.RenderBitmap(bitmap, 0, 0, 300, 300, 0, 0, 0, -1);
    // The first glyph, a filled box from (41, 150) to (52, 164) in page space.
    const uint8_t* inside = bitmap->buffer + (int64_t)(300 - 157) * bitmap->stride + 46 * 4;
    EXPECT_LT(inside[0], 40);
    const uint8_t* outside = bitmap->buffer + (int64_t)(300 - 200) * bitmap->stride + 46 * 4;
    EXPECT_EQ(outside[0], 255);
    VTQPDFBitmap_Destroy(bitmap);
}

}  // namespace
