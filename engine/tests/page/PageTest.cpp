/*
 * Checks a page's answers about its boxes, rotation, coordinates, images and annotations against
 * small PDFs whose objects are written out by hand. Each test writes a file into its own folder,
 * opens it and puts a VTQPDFPage on one page index. Boxes, rotation and matrices are available at
 * once, whereas the object list, and with it the content box and image extraction, stays empty
 * until ParseContent has run. The page depends on its document, so the document is normally
 * declared first and released last; one test reverses that order on purpose.
 */
#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace orlo::test;

namespace {

// The page is object 3 and its content object 4. There is no MediaBox unless the caller passes
// one, in pageEntries for the page itself or in parentEntries to have it inherited. The name is
// fixed, so callers open one such file of a folder at a time.
std::filesystem::path pageWith(const FixtureFolder& folder, const std::string& pageEntries,
                               const std::string& parentEntries = "", const std::string& content = "")
{
    return makeRawPdf(folder, "p.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 " + parentEntries + " >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + pageEntries + " >>",
        streamObject("", content),
    });
}

// Compares with a tolerance because the edges are floating point. Comparing with {} asks for the
// all-zero rectangle that stands for no box.
bool same(_VTQ_RECT a, _VTQ_RECT b)
{
    return std::fabs(a.left - b.left) < 1e-3 && std::fabs(a.bottom - b.bottom) < 1e-3 &&
           std::fabs(a.right - b.right) < 1e-3 && std::fabs(a.top - b.top) < 1e-3;
}

TEST(EnginePage, IndexesOutsideThePageTreeGiveNeutralAnswers)
{
    FixtureFolder folder;
    auto doc = openDocument(folder.makePdf("two.pdf", 2));
    // The document has pages 0 and 1, so these are the nearest indexes on either side of the valid
    // range.
    for (int index : {-1, 2}) {
        VTQPDFPage page(doc.get(), index);
        EXPECT_FALSE(page.IsValid());
        EXPECT_EQ(page.ParseContent(), 0);
        EXPECT_TRUE(same(page.GetBounds(), {}));
        // -1 keeps an invalid page apart from an unrotated one, which answers 0.
        EXPECT_EQ(page.GetRotation(), -1);
        EXPECT_EQ(page.GetSize().width, 0);
        fz_matrix m = page.GetDisplayMatrix({0, 0}, {100, 100}, 0);
        // The neutral matrix is the identity, so a caller can still use it without a check.
        EXPECT_EQ(m.a, 1);
        EXPECT_EQ(page.ExtractImage(folder.path().c_str()), 0);
        // 0 means the page couldn't be flattened, 1 that something was flattened and 2 that there
        // was nothing to do; later tests show the other two.
        EXPECT_EQ(page.Flatten(0), 0);
    }
    VTQPDFPage none(nullptr, 0);
    EXPECT_FALSE(none.IsValid());
}

TEST(EnginePage, BoxesAreReadFromThePageAndItsParentOnly)
{
    FixtureFolder folder;
    {
        // The media box is stored with its corners swapped and must come back as left, bottom,
        // right, top. The crop box sits on the parent to show that one level of inheritance
        // counts.
        auto doc = openDocument(pageWith(folder, "/MediaBox [612 792 0 0]", "/CropBox [10 20 300 400]"));
        VTQPDFPage page(doc.get(), 0);
        EXPECT_TRUE(same(page.GetBoundsForBox(VTQPDFDisplayBoxMedia), {0, 0, 612, 792}));
        EXPECT_TRUE(same(page.GetBoundsForBox(VTQPDFDisplayBoxCrop), {10, 20, 300, 400}));
        EXPECT_TRUE(same(page.GetBoundsForBox(VTQPDFDisplayBoxTrim), {}));
        // A value that names no box gives the empty rectangle, just like the absent trim box
        // above.
        EXPECT_TRUE(same(page.GetBoundsForBox((VTQPDFDisplayBox)7), {}));
        // The crop box wins over the larger media box.
        EXPECT_TRUE(same(page.GetBounds(), {10, 20, 300, 400}));
        // The new box takes the place of the inherited one at once, and the size follows it
        // without the page being opened again.
        page.SetBoundsForBox(VTQPDFDisplayBoxCrop, {0, 0, 100, 50});
        EXPECT_TRUE(same(page.GetBounds(), {0, 0, 100, 50}));
        EXPECT_NEAR(page.GetSize().width, 100, 1e-4);
    }
    {
        // Two levels up is too far for a box, but not for the page's effective box.
        auto path = makeRawPdf(folder, "deep.pdf", {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [5 0 R] /Count 1 /MediaBox [0 0 400 500] >>",
            "<< /Type /Page /Parent 5 0 R /Contents 4 0 R >>",
            streamObject("", ""),
            "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>",
        });
        // The page's parent is object 5, which has no box; only its own parent, object 2, has one.
        auto doc = openDocument(path);
        VTQPDFPage page(doc.get(), 0);
        EXPECT_TRUE(same(page.GetBoundsForBox(VTQPDFDisplayBoxMedia), {}));
        EXPECT_TRUE(same(page.GetBounds(), {0, 0, 400, 500}));
    }
}

TEST(EnginePage, RotationIsReadInQuarterTurnsAndWrittenInDegrees)
{
    struct Case { int stored; int quarters; };
    // Stored degrees are reduced to 0 to 3 quarter turns: 450 is a full turn plus 90 and gives 1,
    // -90 gives 3, and 135, which isn't a multiple of 90, is rounded down to 1.
    for (Case c : {Case{0, 0}, Case{90, 1}, Case{-90, 3}, Case{450, 1}, Case{180, 2}, Case{135, 1}}) {
        FixtureFolder folder;
        auto doc = openDocument(pageWith(folder, "/MediaBox [0 0 200 100] /Rotate " + std::to_string(c.stored)));
        VTQPDFPage page(doc.get(), 0);
        EXPECT_EQ(page.GetRotation(), c.quarters) << c.stored;
        _VTQ_SIZE size = page.GetSize();
        // An odd number of quarter turns swaps the sides, so the 200 by 100 page is 100 wide.
        EXPECT_EQ(size.width, c.quarters % 2 ? 100 : 200) << c.stored;
    }
    struct Write { int quarters; int degrees; };
    // Whole turns are dropped and the sign is kept: 5 quarters leave 1 and store 90, while -1
    // stores -90, which the reading cases above show to mean 3 quarters.
    for (Write w : {Write{5, 90}, Write{-1, -90}, Write{3, 270}}) {
        FixtureFolder folder;
        auto doc = openDocument(pageWith(folder, "/MediaBox [0 0 200 100]"));
        VTQPDFPage page(doc.get(), 0);
        page.SetRotation(w.quarters);
        // Looks into the dictionary itself, since GetRotation would hide whether -90 or 270 was
        // stored.
        EXPECT_EQ(pdf_dict_get_int(vtq::ctx(), page.GetPageDict(), PDF_NAME(Rotate)), w.degrees);
    }
}

TEST(EnginePage, VisibleContentBoxSkipsWhitePaths)
{
    FixtureFolder folder;
    // The white rectangle fills the page. If it counted as visible, the box would be the whole
    // page and not the one word drawn at 100, 200.
    auto path = makeContentPdf(folder, "crop.pdf", "%%MediaBox 0 0 400 400\n%%Font F1 Helvetica",
                               "1 g 0 0 400 400 re f 0 g BT /F1 20 Tf 100 200 Td (Box) Tj ET");
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    EXPECT_TRUE(same(page.GetCropBounds(), page.GetBounds()));  // not parsed: no objects
    page.ParseContent();
    _VTQ_RECT box = page.GetCropBounds();
    EXPECT_NEAR(box.left, 100, 2);
    // These limits are loose because the exact extent depends on the font's metrics.
    EXPECT_LT(box.right, 150);
    EXPECT_GT(box.bottom, 190);
    EXPECT_LT(box.top, 220);

    // An annotation rectangle widens the box.
    VTQPDFAnnotation square(doc.get(), VTQ_ANNOTATION_SQUARE);
    // Its top at 360 lies well above the text, which ends below 220, so the new top can only come
    // from the annotation.
    square.SetRect({300, 300, 350, 360});
    ASSERT_EQ(square.AddToPage(&page), 1);
    EXPECT_NEAR(page.GetCropBounds().top, 360, 1e-3);
}

TEST(EnginePage, DisplayMatrixForAnyPageRectangle)
{
    FixtureFolder folder;
    for (int pageRotation : {0, 90, 180, 270}) {
        // The page's corner is at 50, 100 and not at the origin, so a matrix that forgot to
        // subtract it would miss the device rectangle.
        auto doc = openDocument(pageWith(folder, "/MediaBox [50 100 250 400] /Rotate " + std::to_string(pageRotation)));
        VTQPDFPage page(doc.get(), 0);
        for (int rotation = 0; rotation < 4; ++rotation) {
            fz_matrix a = page.GetDisplayMatrix({10, 20}, {300, 200}, rotation);
            // The shorter overload must equal this one when it is given the page's own bounds.
            fz_matrix b = page.GetDisplayMatrix(page.GetBounds(), {10, 20}, {300, 200}, rotation);
            EXPECT_TRUE(std::fabs(a.a - b.a) < 1e-5 && std::fabs(a.e - b.e) < 1e-3 && std::fabs(a.f - b.f) < 1e-3);
            // The page's corners land on the device rectangle's corners.
            _VTQ_POINT p = page.ConvertPointFromPage({10, 20}, {300, 200}, rotation, {50, 100});
            auto near = [](float v, float w) { return std::fabs(v - w) < 1e-3; };
            // The device rectangle runs from 10 to 310 and from 20 to 220. Which of its corners
            // the page's lower left one meets depends on both rotations, so any of the four is
            // accepted.
            EXPECT_TRUE((near(p.x, 10) || near(p.x, 310)) && (near(p.y, 20) || near(p.y, 220)))
                << pageRotation << " " << rotation << ": " << p.x << "," << p.y;
            // Converting back must undo the mapping for every pair of rotations.
            _VTQ_POINT back = page.ConvertPointToPage({10, 20}, {300, 200}, rotation, p);
            EXPECT_NEAR(back.x, 50, 1e-2);
            EXPECT_NEAR(back.y, 100, 1e-2);
        }
        // A rectangle without height can't be scaled to the device, so the identity is returned
        // instead of dividing by zero.
        fz_matrix identity = page.GetDisplayMatrix({0, 0, 100, 0}, {0, 0}, {100, 100}, 0);
        EXPECT_EQ(identity.a, 1);
        EXPECT_EQ(identity.e, 0);
    }
    // Unrotated: the bottom-left corner is the device's bottom-left.
    auto doc = openDocument(pageWith(folder, "/MediaBox [0 0 200 100]"));
    VTQPDFPage page(doc.get(), 0);
    // Device y grows downwards, so the page's y of 0 lands at the full height of 200.
    _VTQ_POINT p = page.ConvertPointFromPage({0, 0}, {400, 200}, 0, {0, 0});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 200);
}

TEST(EnginePage, ExtractImageNamesNeverCollideAcrossPages)
{
    FixtureFolder folder;
    // Two CMYK pixels of four bytes each. The length 8 is passed because the data contains NUL
    // bytes, at which a plain C string would end. PNG has no CMYK form, so the samples have to be
    // converted on the way out.
    std::string image = streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceCMYK"
                                     " /BitsPerComponent 8", std::string("\xff\x00\x00\x00\x00\x00\x00\xff", 8));
    auto path = makeRawPdf(folder, "images.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 /MediaBox [0 0 100 100] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
        streamObject("", "q 10 0 0 10 0 0 cm /I Do Q q 10 0 0 10 20 0 cm /I Do Q q 10 0 0 10 40 0 cm /I Do Q"),
        image,
        "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
        streamObject("", "q 10 0 0 10 0 0 cm /I Do Q"),
    });
    auto doc = openDocument(path);
    std::filesystem::create_directory(folder.file("out"));
    std::string out = folder.file("out").string();
    {
        VTQPDFPage page(doc.get(), 0);
        EXPECT_EQ(page.ExtractImage(out.c_str()), 1);  // not parsed: no objects, nothing written
        EXPECT_TRUE(std::filesystem::is_empty(out));
        page.ParseContent();
        // The content draws the same image object three times, and each drawing yields a file of
        // its own.
        EXPECT_EQ(page.ExtractImage(out.c_str()), 1);
        EXPECT_EQ(page.ExtractImage(nullptr), 0);
    }
    VTQPDFPage second(doc.get(), 1);
    second.ParseContent();
    // Writes into the folder that already holds three files, so its single image must take the
    // next free number.
    EXPECT_EQ(second.ExtractImage(out.c_str()), 1);
    for (const char* name : {"img-0001.png", "img-0002.png", "img-0003.png", "img-0004.png"}) {
        std::ifstream in(folder.file("out") / name, std::ios::binary);
        // Zeroed first, so a file that is missing or too short fails the comparison below. The
        // signature's first byte isn't a letter, hence the + 1.
        char magic[8] = {};
        in.read(magic, 8);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;  // PNG data under a PNG name
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("out") / "img-0005.png"));
}

TEST(EnginePage, ReleasingAfterTheDocumentOnlyWarns)
{
    FixtureFolder folder;
    auto doc = openDocument(folder.makePdf("one.pdf", 1));
    // Held by pointer so that the test can choose when the page is destroyed, after its document.
    auto page = std::make_unique<VTQPDFPage>(doc.get(), 0);
    page->ParseContent();
    ASSERT_GT(page->CountObjects(), 0);
    doc.reset();
    // The page notices that its document is gone and answers without touching it.
    EXPECT_EQ(page->GetPDFDocument(), nullptr);
    EXPECT_EQ(page->GetAnnotCount(), 0);
    testing::internal::CaptureStdout();
    page.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Releasing the document object before releasing the page can lead to a crash.\n");

    // A page that never had a document is treated on release like one that has lost it.
    testing::internal::CaptureStdout();
    { VTQPDFPage orphan(nullptr, 0); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Releasing the document object before releasing the page can lead to a crash.\n");
}

TEST(EnginePage, FlattenMovesAppearancesIntoTheContent)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "flat.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R 7 0 R] >>",
        streamObject("", "q 0 g 0 0 10 10 re f"),  // unbalanced q: the flattened content still lands on the page
        "<< /Type /Annot /Subtype /Square /Rect [50 50 100 80] /F 4 /AP << /N 6 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 30]", "1 0 0 rg 0 0 50 30 re f"),
        "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /F 2 >>",
    });
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    EXPECT_EQ(page.Flatten(0), 1);
    EXPECT_EQ(page.GetAnnotCount(), 1);  // the hidden one stays
    // Parsed only now, because flattening changes the content that the object list is built from.
    page.ParseContent();
    ASSERT_GE(page.CountObjects(), 1);
    // Flattened appearances are drawn after the existing content, so the form is the last object.
    const VTQPageObject* last = page.GetObject(page.CountObjects() - 1);
    ASSERT_EQ(last->type(), VTQPageObjectForm);
    // The appearance box of 50 by 30 fits the annotation rectangle without scaling, so it is only
    // shifted by 50, 50 and its top ends at 50 + 30 = 80.
    EXPECT_NEAR(last->bounds.x0, 50, 1e-3);
    EXPECT_NEAR(last->bounds.y1, 80, 1e-3);
    EXPECT_NEAR(last->matrix.e, 50, 1e-3);  // not moved by the page's own cm state
    // Only the hidden annotation is left, so the second call finds nothing to do.
    EXPECT_EQ(page.Flatten(0), 2);
}

// A page with nothing to flatten (no annotation, or only hidden ones) keeps its dictionary as
// it was: it gains no resources of its own, and its content stays.
TEST(EnginePage, FlattenLeavesAPageWithNothingToFlattenAsItWas)
{
    FixtureFolder folder;
    // The resources sit on the parent. An own /Resources entry on the page, even an empty one,
    // would take their place.
    auto path = makeRawPdf(folder, "inherited.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << /Font << >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R /Annots [6 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>",
        streamObject("", "0 g 0 0 10 10 re f"),
        "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /F 2 >>",
    });
    auto doc = openDocument(path);
    fz_context* ctx = vtq::ctx();
    // Page 0 has only a hidden annotation, page 1 has none.
    for (int i = 0; i < 2; ++i) {
        VTQPDFPage page(doc.get(), i);
        auto text = [&] {
            size_t length = 0;
            // With no buffer given MuPDF allocates the string, which must be freed after the copy.
            // The reference is resolved first, as otherwise only its number would be printed and a
            // change inside the dictionary would go unseen.
            char* s = pdf_sprint_obj(ctx, nullptr, 0, &length, pdf_resolve_indirect(ctx, page.GetPageDict()), 1, 0);
            std::string copy(s, length);
            fz_free(ctx, s);
            return copy;
        };
        const std::string before = text();
        EXPECT_EQ(page.Flatten(0), 2);
        EXPECT_EQ(text(), before);
    }
}

}  // namespace
