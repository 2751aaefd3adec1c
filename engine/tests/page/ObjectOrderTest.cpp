/*
 * Checks the helpers that split a page's object list at an index, find a page's place in its
 * document, compare rectangles and add a square annotation, and then how annotations are loaded,
 * added and removed. Each document is made in a temporary folder and opened for one test. Objects
 * can be listed only after the page's content is parsed, while annotations are reachable without
 * that step.
 */
#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// The five rectangles become objects 0 to 4 in painting order, so an index names both an object
// and its depth.
TEST(PageObjectOrder, SplitsTheObjectListAtAnIndex)
{
    FixtureFolder folder;
    auto doc = openDocument(makeContentPdf(folder, "five.pdf", "%%MediaBox 0 0 100 100",
                                   "0 0 1 1 re f 1 1 1 1 re f 2 2 1 1 re f 3 3 1 1 re f 4 4 1 1 re f"));
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    ASSERT_EQ(page.CountObjects(), 5);
    struct Case { int index; bool under; bool ok; std::vector<int> expected; };
    // The object at the index itself belongs to the upper part: 2 splits five objects into 0, 1
    // and 2, 3, 4. An index past the end is cut to the list's length for the lower part, and an
    // empty result still counts as success. A negative index is refused.
    for (const Case& c : {Case{2, true, true, {0, 1}}, Case{2, false, true, {2, 3, 4}}, Case{10, true, true, {0, 1, 2, 3, 4}},
                          Case{-1, true, false, {}}, Case{5, false, true, {}}, Case{0, true, true, {}}}) {
        std::vector<VTQPageObject*> list;
        bool ok = c.under ? GetObjectsUnderIndex(list, &page, c.index) : GetObjectsOverIndex(list, &page, c.index);
        EXPECT_EQ(ok, c.ok) << c.index;
        // Turns the pointers back into indexes, so that the comparison covers the order as well as
        // the choice of objects.
        std::vector<int> got;
        for (VTQPageObject* o : list)
            for (int i = 0; i < page.CountObjects(); ++i)
                if (page.GetObject(i) == o)
                    got.push_back(i);
        EXPECT_EQ(got, c.expected) << c.index << (c.under ? " under" : " over");
    }
    // Earlier contents of the list stay in front.
    std::vector<VTQPageObject*> list = {nullptr};
    // Index 4 is the last object, so exactly one entry joins the null already in the list.
    GetObjectsOverIndex(list, &page, 4);
    EXPECT_EQ(list.size(), 2u);
    // The document has one page, so page 9 doesn't exist and both functions must report failure.
    VTQPDFPage missing(doc.get(), 9);
    EXPECT_FALSE(GetObjectsUnderIndex(list, &missing, 1));
    EXPECT_FALSE(GetObjectsOverIndex(list, &missing, 1));
}

TEST(PageObjectOrder, PageIndexInItsDocument)
{
    FixtureFolder folder;
    auto doc = openDocument(folder.makePdf("three.pdf", 3));
    VTQPDFPage third(doc.get(), 2);
    EXPECT_EQ(GetPageIndex(&third), 2);
    // Indexes run from 0 to 2 here, so 3 is the first one past the end.
    VTQPDFPage none(doc.get(), 3);
    EXPECT_EQ(GetPageIndex(&none), -1);
    EXPECT_EQ(GetPageIndex(nullptr), -1);
}

TEST(PageObjectOrder, RectangleTests)
{
    _VTQ_RECT a {0, 0, 10, 10};
    _VTQ_RECT edge {10, 0, 20, 10};
    // Rectangles that share just an edge count as meeting, while a gap of half a unit is enough to
    // part them.
    EXPECT_TRUE(IsInlineRect(a, edge));
    EXPECT_TRUE(XRect(a, edge));
    EXPECT_FALSE(IsInlineRect(a, {10.5f, 0, 20, 10}));
    EXPECT_FALSE(XRect(a, {10.5f, 0, 20, 10}));
    // The distance runs between the nearest points. Here the gaps are 3 across and 4 up, which
    // gives 5. When the rectangles overlap in one direction only the other gap counts, and when
    // they overlap in both the result is 0.
    EXPECT_FLOAT_EQ(GetDistances(a, {13, 14, 20, 20}), 5);
    EXPECT_FLOAT_EQ(GetDistances(a, {12, 0, 20, 10}), 2);
    EXPECT_FLOAT_EQ(GetDistances(a, {0, 13, 10, 20}), 3);
    EXPECT_FLOAT_EQ(GetDistances(a, {5, 5, 15, 15}), 0);
}

TEST(PageObjectOrder, SquareAnnotationOverTheIntersection)
{
    FixtureFolder folder;
    auto path = folder.makePdf("one.pdf", 1);
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    ASSERT_EQ(page.GetAnnotCount(), 0);
    // The overlap takes the larger of the lower limits and the smaller of the upper ones: left is
    // 50 and right is 100, with 20 to 80 in height.
    PageSetAnnot({0, 0, 100, 100}, {50, 20, 200, 80}, &page, 1);
    // By the same rule left becomes 20 and right 10. The annotation is added all the same, and the
    // inverted rectangle is kept as it is.
    PageSetAnnot({0, 0, 10, 10}, {20, 20, 30, 30}, &page, 9);  // disjoint: an inverted rectangle
    ASSERT_EQ(page.GetAnnotCount(), 2);
    VTQPDFAnnotation first(&page, 0);
    EXPECT_EQ(first.GetType(), VTQ_ANNOTATION_SQUARE);
    _VTQ_RECT r;
    ASSERT_EQ(first.GetRect(&r), 1);
    EXPECT_FLOAT_EQ(r.left, 50);
    EXPECT_FLOAT_EQ(r.bottom, 20);
    EXPECT_FLOAT_EQ(r.right, 100);
    EXPECT_FLOAT_EQ(r.top, 80);
    fz_context* ctx = vtq::ctx();
    pdf_obj* dict = first.GetDict();
    EXPECT_EQ(pdf_array_get_real(ctx, pdf_dict_get(ctx, dict, PDF_NAME(C)), 0), 1);
    EXPECT_EQ(pdf_dict_get_real(ctx, pdf_dict_get(ctx, dict, PDF_NAME(BS)), PDF_NAME(W)), 1);
    // The appearance stream has to be there for the rendering check further down.
    EXPECT_TRUE(pdf_is_stream(ctx, pdf_dict_getp(ctx, dict, "AP/N")));
    VTQPDFAnnotation second(&page, 1);
    second.GetRect(&r);
    EXPECT_GT(r.left, r.right);
    EXPECT_EQ(pdf_dict_get(ctx, second.GetDict(), PDF_NAME(C)), nullptr);

    // The square is drawn with the page.
    page.ParseContent();
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(612, 792, VTQPDFBitmap_Argb);
    // The background is painted white first, so that the pixel test below compares against a known
    // colour.
    VTQPDFBitmap_FillRect(bitmap, 0, 0, 612, 792, 0xFFFFFFFF);
    page.RenderBitmap(bitmap, 0, 0, 612, 792, 0, FPDF_ANNOT, 0, -1);
    // The appearance box reaches a line width beyond the rectangle, so the border drawn in it
    // lands a little inside the rectangle's left edge.
    const uint8_t* edge = bitmap->buffer + (int64_t)(792 - 50) * bitmap->stride + 51 * 4;  // left border
    // The pixel is taken at y 50, halfway up the square, with rows counted from the top. Its bytes
    // are blue, green, red and alpha. White would pass the red check as well, so the low green
    // value is what proves the border was drawn.
    EXPECT_GT(edge[2], 200);
    EXPECT_LT(edge[1], 100);
    VTQPDFBitmap_Destroy(bitmap);
}

// The /Annots array holds a link, a popup, a widget, the plain number 42 and the link a second
// time, at indexes 0 to 4.
TEST(Annotation, LoadedByIndexFromThePageArrayAddedAndRemoved)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "a.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R 7 0 R 6 0 R 8 0 R 5 0 R] >>",
        streamObject("", ""),
        "<< /Type /Annot /Subtype /Link /Rect [1 2 3 4] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [10 10 50 30] >>",
        "<< /Type /Annot /Subtype /Popup /Rect [0 0 0 0] >>",
        "42",
    });
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    // The count is the array's length, so the number and the repeated link are included.
    EXPECT_EQ(page.GetAnnotCount(), 5);
    struct Case { int index; bool valid; VTQ_ANNOTATION_TYPE type; };
    for (Case c : {Case{0, true, VTQ_ANNOTATION_LINK}, Case{1, true, VTQ_ANNOTATION_POPUP}, Case{2, true, VTQ_ANNOTATION_WIDGET},
                   Case{3, false, VTQ_ANNOTATION_UNKNOWN}, Case{-1, false, VTQ_ANNOTATION_UNKNOWN}, Case{5, false, VTQ_ANNOTATION_UNKNOWN}}) {
        VTQPDFAnnotation annot(&page, c.index);
        EXPECT_EQ(annot.IsValid(), c.valid) << c.index;
        EXPECT_EQ(annot.GetType(), c.type) << c.index;
    }
    // For the same indexes the constructor gives an invalid object, whereas this function gives
    // null.
    for (int index : {-1, 3, 5})
        EXPECT_EQ(VTQPDFAnnotation::LoadAnnotation(&page, index), nullptr) << index;
    std::unique_ptr<VTQPDFAnnotation> loaded(VTQPDFAnnotation::LoadAnnotation(&page, 2));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsWidget());

    VTQPDFAnnotation link(&page, 0);
    _VTQ_RECT r;
    link.GetRect(&r);
    EXPECT_FLOAT_EQ(r.top, 4);

    // Removing takes every reference off the page and the widget off the form.
    VTQPDFAnnotation widget(&page, 2);
    EXPECT_TRUE(widget.IsWidget());
    ASSERT_EQ(widget.RemoveFromPage(), 1);
    ASSERT_EQ(link.RemoveFromPage(), 1);
    // Removing the widget leaves link, popup, number and link. Removing the link drops both of its
    // entries, so two remain.
    EXPECT_EQ(page.GetAnnotCount(), 2);
    fz_context* ctx = vtq::ctx();
    EXPECT_EQ(pdf_array_len(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc->GetDocument()), "Root/AcroForm/Fields")), 0);

    // Made from the document alone, the annotation exists but is listed on no page until AddToPage
    // is called.
    VTQPDFAnnotation square(doc.get(), VTQ_ANNOTATION_SQUARE);
    EXPECT_EQ(square.RemoveFromPage(), 0);  // on no page yet
    // 4 is the Print flag, so a new annotation shows up on paper too.
    EXPECT_EQ(pdf_dict_get_int(ctx, square.GetDict(), PDF_NAME(F)), 4);
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, square.GetDict(), PDF_NAME(Subtype)), PDF_NAME(Square)));
    ASSERT_EQ(square.AddToPage(&page), 1);
    ASSERT_EQ(square.AddToPage(&page), 1);  // listed twice, as asked
    EXPECT_EQ(page.GetAnnotCount(), 4);
    // /P is an indirect reference, so the object numbers are compared rather than the pointers.
    EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, square.GetDict(), PDF_NAME(P))), pdf_to_num(ctx, page.GetPageDict()));
    EXPECT_EQ(square.AddToPage(nullptr), 0);
    VTQPDFAnnotation invalid(&page, 99);
    EXPECT_EQ(invalid.AddToPage(&page), 0);
    EXPECT_EQ(invalid.GetRect(&r), 0);
}

}  // namespace
