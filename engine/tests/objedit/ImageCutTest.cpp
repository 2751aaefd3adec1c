// Cutting images into new objects, finding images by point, and the colour operators.
#include "ObjectFixtures.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "edit/VTQPDFEditColorOps.h"
#include "edit/VTQPDFEditImageCut.h"
#include "edit/VTQPDFEditObjectFunctions.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

// Opens a document and parses its first page without an edit layer, so the free functions work
// straight on page objects. The document is declared before the page, and since members are
// destroyed in reverse order, the page goes while its document still exists. A failed load is
// reported by EXPECT but does not stop the constructor.
struct PlainPage {
    VTQPDFDocument doc;
    std::unique_ptr<VTQPDFPage> page;
    explicit PlainPage(const std::filesystem::path& path)
    {
        EXPECT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
        page = std::make_unique<VTQPDFPage>(&doc, 0);
        page->ParseContent();
    }
    // Indexes follow the page's object list, which a cut, clone or deletion changes. Take the
    // pointer before such a call if the same object is needed after it.
    VTQPageObject* object(int index) const { return page->GetObject(index); }
    bool save(const std::filesystem::path& path)
    {
        // The edits live in the page objects; the content has to be generated from them before the
        // document is written, or the saved file would not show them.
        VTQPDFPageContentGenerator(page.get()).GenerateContent();
        return doc.SaveAsCopy(path.c_str(), VTQPDFDocumentSaveFull, 0);
    }
};

// Takes the edges in the order left, bottom, right, top and assigns them by name, so callers need
// not know the member order of FS_RECTF. Page units grow upwards, so top is the larger of the two
// heights.
FS_RECTF pageRect(float left, float bottom, float right, float top)
{
    FS_RECTF r;
    r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    return r;
}

TEST(ImageCutTest, APixelCutKeepsThePixelsUnderTheRectangle)
{
    FixtureFolder folder;
    // Emptying the inline and indexed snippets leaves the picture under test as the first image
    // that pdfimages extracts below.
    PlainPage plain(makeObjectPage(folder, "source.pdf", {{kInline, ""}, {kIndexed, ""}}));
    const int count = plain.page->CountObjects();
    // The picture is 40 by 20 units at (10, 150). The rectangle covers its full height and x from
    // 10 to 30, which is 20 of 40 units, so half of its four pixel columns remain.
    VTQPageObject* cut = ZPDFImageCutImage(plain.page.get(), plain.object(0), pageRect(10, 150, 30, 170));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(plain.page->CountObjects(), count);
    // With the count unchanged and the cut object at the last index, one object has left the page
    // as the new one was added at the end, where it is painted last.
    EXPECT_EQ(plain.page->GetObject(count - 1), cut);
    // An image fills the unit square, so a and d are its size in page units, not in pixels: two
    // pixels across 20 units here.
    const fz_matrix m = cut->matrix;
    EXPECT_EQ(static_cast<VTQImageObject*>(cut)->image->w, 2);
    EXPECT_FLOAT_EQ(m.a, 20);
    EXPECT_FLOAT_EQ(m.d, 20);
    EXPECT_FLOAT_EQ(m.e, 10);
    const auto saved = folder.file("cut.pdf");
    ASSERT_TRUE(plain.save(saved));
    EXPECT_TRUE(qpdfCheck(saved));
    // pdfimages takes a file name prefix and does not create its folder.
    std::filesystem::create_directories(folder.file("out"));
    runTool({"pdfimages", "-f", "1", "-l", "1", saved.string(), folder.file("out/img").string()});
    const Raster left = readNetpbm(folder.file("out/img-000.ppm"));
    ASSERT_EQ(left.width, 2);
    ASSERT_EQ(left.height, 2);
    // Red, green over black, yellow: the left half of the picture.
    const std::vector<uint8_t> wanted = {255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0};
    EXPECT_EQ(left.data, wanted);
    EXPECT_EQ(ZPDFImageCutImage(plain.page.get(), nullptr, pageRect(0, 0, 1, 1)), nullptr);
}

TEST(ImageCutTest, AFormCutShowsPartOfTheWholeImage)
{
    FixtureFolder folder;
    const auto source = makeObjectPage(folder, "source.pdf");
    PlainPage plain(source);
    // The picture is 4 by 2 pixels on 40 by 20 units, so one pixel spans 10 units and the form's
    // matrix scales by 10. The window in form space is therefore (20 - 10) / 10 = 1 to (40 - 10) /
    // 10 = 3 across, and (155 - 150) / 10 = 0.5 to (165 - 150) / 10 = 1.5 upwards.
    VTQFormObject* form = ZPDFImageCutImageWithForm(plain.page.get(), plain.object(0), pageRect(20, 155, 40, 165));
    ASSERT_NE(form, nullptr);
    EXPECT_FLOAT_EQ(form->matrix.a, 10);
    EXPECT_FLOAT_EQ(form->matrix.d, 10);
    fz_context* ctx = vtq::ctx();
    const fz_rect bbox = pdf_dict_get_rect(ctx, form->xobject, PDF_NAME(BBox));
    EXPECT_FLOAT_EQ(bbox.x0, 1);
    EXPECT_FLOAT_EQ(bbox.y0, 0.5f);
    EXPECT_FLOAT_EQ(bbox.x1, 3);
    EXPECT_FLOAT_EQ(bbox.y1, 1.5f);

    // The matrix is both input and output: a hit inside a form leaves the form's scale of 10 in
    // it, while a miss leaves it as it was. It is reset before the second search because the first
    // one changed it.
    fz_matrix running = fz_identity;
    EXPECT_EQ(ZPDFGetImageFromPoint(plain.page.get(), running, 30, 160), form->objects.front().get());
    EXPECT_FLOAT_EQ(running.a, 10);
    running = fz_identity;
    EXPECT_EQ(ZPDFGetImageFromPoint(plain.page.get(), running, 5, 5), nullptr);
    EXPECT_FLOAT_EQ(running.a, 1);

    const auto saved = folder.file("form.pdf");
    ASSERT_TRUE(plain.save(saved));
    EXPECT_TRUE(qpdfCheck(saved));
    // The form shows a window of the whole picture, so no image stream may be added or lost,
    // unlike the pixel cut, which makes a smaller image.
    EXPECT_EQ(imageStreams(saved).size(), imageStreams(source).size());
    const std::string shown = "q 20 155 20 10 re W n 40 0 0 20 10 150 cm /Im1 Do Q\n";
    // The image's own snippet is emptied and its clipped drawing follows the nested form's,
    // because the new form is painted after the objects that were already there.
    const auto wanted = makeObjectPage(folder, "wanted.pdf", {{kImage, ""}, {kNested, defaultSnippet(kNested) + shown}});
    EXPECT_LE(differingShare(renderPage(folder, wanted, 1, 72), renderPage(folder, saved, 1, 72)), 0.001);

    // A second cut gives the same form the whole image back.
    ZPDFImageCutImageWithForm(plain.page.get(), form, static_cast<VTQImageObject*>(form->objects.front().get()),
                              pageRect(10, 150, 50, 170));
    const auto whole = folder.file("whole.pdf");
    ASSERT_TRUE(plain.save(whole));
    // The full picture comes back, but not its old place in the painting order: it is still drawn
    // after the nested form.
    const auto back = makeObjectPage(folder, "back.pdf", {{kImage, ""}, {kNested, defaultSnippet(kNested) + defaultSnippet(kImage)}});
    // The window's edges fall on the image's: a few edge pixels are smoothed otherwise.
    EXPECT_LE(differingShare(renderPage(folder, back, 1, 72), renderPage(folder, whole, 1, 72)), 0.003);
}

TEST(ImageCutTest, ImageMatricesAreCollectedInPageSpaceAtAnyDepth)
{
    FixtureFolder folder;
    PlainPage plain(makeObjectPage(folder, "source.pdf"));
    // Cutting first puts one image inside a form, so the walk has to combine the form's matrix
    // with the image's own.
    ZPDFImageCutImageWithForm(plain.page.get(), plain.object(0), pageRect(20, 155, 40, 165));
    std::vector<fz_matrix> matrices;
    Image_GetMatrixvec(plain.page.get(), matrices);
    ASSERT_EQ(matrices.size(), 3u);
    // The page is walked from the top: the image now inside the new form comes first.
    EXPECT_FLOAT_EQ(matrices[0].a, 40);
    // These are the values of the whole picture, 40 wide from y = 150, and not of the window 20
    // wide from y = 155.
    EXPECT_FLOAT_EQ(matrices[0].f, 150);
    // The picture ends at x = 50 and y = 170, and its corner counts as inside. The point lies
    // outside the form's window, which ends at x = 40, so the test is against the picture's matrix
    // alone.
    EXPECT_TRUE(IsPointInMatrix(50, 170, matrices[0]));
    EXPECT_FALSE(IsPointInMatrix(50.1f, 170, matrices[0]));
}

TEST(ObjectFunctionTest, EachFunctionTakesItsKindOnly)
{
    FixtureFolder folder;
    PlainPage plain(makeObjectPage(folder, "source.pdf"));
    VTQPDFPage* page = plain.page.get();
    VTQPageObject* image = plain.object(0);
    VTQPageObject* line = plain.object(3);
    // The indexes depend on the fixture's page, so the kinds are checked before anything is
    // concluded from a refusal.
    ASSERT_EQ(image->type(), VTQPageObjectImage);
    ASSERT_EQ(line->type(), VTQPageObjectPath);
    EXPECT_FALSE(ZPDFImageTrans(page, line, 1, 1));
    EXPECT_FALSE(ZPDFPathTrans(page, image, 1, 1));
    EXPECT_FALSE(ZPDFShadingRotate(page, image, 10));
    const FS_RECTF none = ZPDFGetImageRect(page, line);
    // A rectangle has no failure value of its own, so NaN stands for a wrong kind. NaN differs
    // from itself, which is why the same member is on both sides.
    EXPECT_NE(none.left, none.left) << "NaN";
    const FS_MATRIX noMatrix = ZPDFGetImageMatrix(page, line);
    EXPECT_NE(noMatrix.a, noMatrix.a);
    // A wrong kind gives 0 here, the same as an object that is not turned.
    EXPECT_EQ(ZPDFGetImageAngle(page, line), 0);

    // The image functions turn clockwise and read clockwise; the path ones turn the other way.
    EXPECT_TRUE(ZPDFImageRotate(page, image, 90));
    EXPECT_EQ(ZPDFGetImageAngle(page, image), 90);
    // Turns the image upright again, so that the crop below works on the original placement.
    EXPECT_TRUE(ZPDFImageRotate(page, image, -90));
    EXPECT_TRUE(ZPDFPathRotate(page, line, 30));
    EXPECT_EQ(ZPDFGetPathAngle(page, line), -30);
    EXPECT_TRUE(ZPDFPathRotate(page, line, 150));
    // The turns add up, 30 + 150 = 180, and the half turn reads as 180 although the smaller turn
    // read as negative.
    EXPECT_EQ(ZPDFGetPathAngle(page, line), 180);

    EXPECT_TRUE(ZPDFCutImageWithRect(page, image, pageRect(15, 152, 35, 165)));
    const fz_rect clip = image->clip->box;
    EXPECT_FLOAT_EQ(clip.x0, 15);
    EXPECT_FLOAT_EQ(clip.y1, 165);
    // The four corners come first and the tested point last; a point on a corner is inside, and
    // one 0.01 beyond the right edge is not.
    EXPECT_TRUE(PointInBox({0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, 1}));
    EXPECT_FALSE(PointInBox({0, 0}, {0, 1}, {1, 1}, {1, 0}, {1.01f, 0.5f}));
    // Indexes start at 0, so the count itself is the first one past the end.
    EXPECT_EQ(ZPDFGetImageFromIndex(page, page->CountObjects()), nullptr);
    const int count = page->CountObjects();
    EXPECT_TRUE(ZPDFPathDelete(page, line));
    EXPECT_EQ(page->CountObjects(), count - 1);
}

TEST(ObjectFunctionTest, APageTurnedAQuarterGivesItsTurnAndTurnsImageMirrors)
{
    FixtureFolder folder;
    const auto source = folder.makePdfFromPages("turned.pdf", {"%%MediaBox 0 0 200 200\n%%Rotate 90\n0 0 1 rg 10 10 40 20 re f\n"});
    PlainPage plain(source);
    const FS_MATRIX turn = Get_PageRotation(plain.page.get());
    // The turn is compared with a tolerance because the cosine of a quarter turn need not come out
    // as exactly 0.
    EXPECT_NEAR(turn.a, 0, 1e-6);
    EXPECT_NEAR(turn.b, 1, 1e-6);
    EXPECT_NEAR(turn.c, -1, 1e-6);

    // On that page left-right on screen is bottom-top on the page.
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(2, 1, VTQPDFBitmap_Argb);
    auto page = openObjectPage(source);
    VTQPDFEditImageArea* area = page->edit->CreateNewImageArea(bitmap, nullptr, {20, 100, 60, 120}, 1);
    VTQPDFBitmap_Destroy(bitmap);
    ASSERT_NE(area, nullptr);
    area->HorizontalMirror(1);
    // On an unturned page the same call would negate a; here d changes sign and a stays positive.
    EXPECT_LT(area->GetImageBlock()->GetObject()->matrix.d, 0);
    EXPECT_GT(area->GetImageBlock()->GetObject()->matrix.a, 0);
}

TEST(ObjectFunctionTest, ImagesGetNewPixelsAreClonedAndMirroredThroughADisplay)
{
    FixtureFolder folder;
    PlainPage plain(makeObjectPage(folder, "source.pdf", {{kInline, ""}, {kIndexed, ""}}));
    VTQPDFPage* page = plain.page.get();
    VTQPageObject* image = plain.object(0);
    // Kept from before the update: new pixels must not move or resize the picture, even when the
    // bitmap has another width.
    const fz_matrix placed = image->matrix;
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_Rgb32);
    ZPDFUpdateImageFromBitmap(page, image, bitmap, nullptr);
    VTQPDFBitmap_Destroy(bitmap);
    EXPECT_EQ(static_cast<VTQImageObject*>(image)->image->w, 3);
    EXPECT_FLOAT_EQ(image->matrix.a, placed.a);

    const int count = page->CountObjects();
    VTQPageObject* clone = ZPDFCloneImageObj(page, image);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(page->CountObjects(), count + 1);
    EXPECT_FLOAT_EQ(clone->matrix.e, placed.e);
    EXPECT_EQ(ZPDFCloneImageObj(page, plain.object(3)), nullptr);

    // Seen through a quarter turn, left-right is the page's bottom-top.
    FS_MATRIX quarter;
    // This matrix sends the page's upward direction (0, 1) to (-1, 0), which is horizontal on the
    // display, so a left-right mirror has to negate d.
    quarter.a = 0, quarter.b = 1, quarter.c = -1, quarter.d = 0;
    ASSERT_TRUE(ZPDFImageMirrorLRWithPage(page, clone, quarter));
    EXPECT_LT(clone->matrix.d, 0);
    EXPECT_GT(clone->matrix.a, 0);
    const FS_RECTF seen = ZPDFGetImageRect(page, clone, quarter);
    // The page box is 40 by 20, and the quarter turn swaps the sides, so the width seen is 20.
    EXPECT_NEAR(seen.right - seen.left, 20, 1e-3);

    const auto saved = folder.file("updated.pdf");
    ASSERT_TRUE(plain.save(saved));
    EXPECT_TRUE(qpdfCheck(saved));
    const auto images = imageStreams(saved);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NE(images[0].find(" 3 2"), std::string::npos) << images[0];
}

TEST(ObjectFunctionTest, TheSoftMaskIsWrittenAsAGreyPicture)
{
    FixtureFolder folder;
    PlainPage plain(makeObjectPage(folder, "source.pdf"));
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(2, 1, VTQPDFBitmap_Rgb32);
    FPDF_BITMAP mask = VTQPDFBitmap_Create(2, 1, VTQPDFBitmap_8bpp);
    // Two clearly different levels, one byte for each pixel, so swapped or inverted pixels would
    // show.
    mask->buffer[0] = 30, mask->buffer[1] = 220;
    ZPDFUpdateImageFromBitmap(plain.page.get(), plain.object(0), bitmap, mask);
    VTQPDFBitmap_Destroy(bitmap);
    VTQPDFBitmap_Destroy(mask);
    const auto png = folder.file("mask.png");
    ASSERT_TRUE(ZPDFGetSMaskImage(plain.page.get(), plain.object(0), png.c_str()));
    const Raster grey = readPng(folder, png);
    ASSERT_EQ(grey.width, 2);
    EXPECT_EQ(grey.data[0], 30);
    // Index 4 lies in the second pixel, since the picture read back has several bytes for each
    // pixel.
    EXPECT_EQ(grey.data[4], 220);
    EXPECT_FALSE(ZPDFGetSMaskImage(plain.page.get(), plain.object(2), folder.file("none.png").c_str()));
}

TEST(ColorOperatorTest, TheComponentCountChoosesTheOperator)
{
    // One component selects grey, three RGB and four CMYK, with lower case operators for filling
    // and upper case for stroking. Two components match no operator, so nothing is written. The
    // long value shows that numbers are written with six digits: 0.123456789 becomes 0.123457.
    struct Case {
        std::vector<float> components;
        bool fill;
        const char* written;
    } cases[] = {
        {{0, 0.5f, 1}, true, "0 0.5 1 rg\n"},
        {{0.5f}, false, "0.5 G\n"},
        {{0, 0, 0, 1}, false, "0 0 0 1 K\n"},
        {{0.123456789f}, true, "0.123457 g\n"},
        {{0, 1}, true, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        bool fill = c.fill;
        GenerateColorApStream(out, c.components.data(), (int)c.components.size(), fill);
        EXPECT_EQ(out.str(), c.written);
    }
    EXPECT_FLOAT_EQ(GetRoundFloatSix(1.0000004f), 1.0f);
    // EXPECT_FLOAT_EQ allows about 4.8e-7 near 1 and would accept the unrounded 1.0000006 as well,
    // hence the tighter tolerance.
    EXPECT_NEAR(GetRoundFloatSix(1.0000006f), 1.000001f, 1e-7);
    EXPECT_FLOAT_EQ(GetRoundFloatSix(2.5e-7f), 0.f);
}

}  // namespace
}  // namespace orlo::test
