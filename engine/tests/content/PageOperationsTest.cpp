/*
 * Exercises page editing through VTQPDFDocument and VTQPDFPage: moving, inserting, removing,
 * copying, importing and joining pages, and what hangs on them, such as bookmarks, named
 * destinations, links, actions, labels and images. A test typically writes a small PDF into a
 * fixture folder, opens it, runs an operation, reads the result back from the MuPDF objects and
 * checks a fully saved copy with qpdf. Helpers turn page order, outlines and action chains into
 * numbers or short strings, so that expectations fit in tables. In the raw fixtures the first
 * string is object 1, the second object 2, and so on.
 */
#include "ContentFixtures.h"
#include "PageFixtures.h"

#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/appearance/VTQPDFCopyDictExporter.h"
#include "core/content/VTQPDFDocumentPageOperations.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/navigation/VTQPDFBookmark.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace orlo::test;

namespace orlo::test {
// Defined in JpegFixture.cpp and declared here by hand. The two signatures must be changed
// together, or the test program no longer links.
std::string makeJpeg(int width, int height);
}

namespace {

std::unique_ptr<VTQPDFDocument> open(const std::filesystem::path& path)
{
    // LoadDocument reports success as 0. A failure is recorded without ending the test, because a
    // function that returns a value cannot use ASSERT; the caller gets the document object either
    // way.
    auto doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    return doc;
}

int num(pdf_obj* obj)
{
    // Objects are compared by number throughout, since two different pdf_obj pointers can be
    // references to the same object in the file.
    return VTQPDFCopyDictOrganizer::ObjectNumber(vtq::ctx(), obj);
}

// The object numbers of the pages in order, and whether each page's Parent lists it.
std::vector<int> pageOrder(VTQPDFDocument& doc, bool* parentsAgree = nullptr)
{
    fz_context* ctx = vtq::ctx();
    std::vector<int> order;
    bool agree = true;
    for (int i = 0; i < doc.GetPageCount(); ++i) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc.GetDocument(), i);
        order.push_back(num(page));
        // A page can be reachable from the root while its /Parent still names the node it used to
        // sit in. Looking for the page in its own parent's /Kids catches a move that updated one
        // side of the link and not the other.
        pdf_obj* kids = pdf_dict_getp(ctx, page, "Parent/Kids");
        bool listed = false;
        for (int k = 0; k < pdf_array_len(ctx, kids); ++k)
            listed = listed || num(pdf_array_get(ctx, kids, k)) == num(page);
        agree = agree && listed;
    }
    if (parentsAgree)
        *parentsAgree = agree;
    return order;
}

TEST(PageOperations, MoveExchangeInsertAndRemove)
{
    struct Case {
        const char* name;
        std::function<int(VTQPDFDocument&)> op;
        int result;
        std::vector<int> order;  // positions of the original pages afterwards; -1 a new page
    };
    // MovePage takes the target as a gap in the old order: with four pages, 4 means behind the
    // last one and is accepted, while 5 is refused. ExchangePage takes two existing pages, so
    // there 4 is already out of range. InsertPage accepts the page count itself as an index, and
    // RemovePage does not. The & in "exchange twice" runs both calls whatever the first one
    // returns.
    const std::vector<Case> cases = {
        {"move first to end", [](VTQPDFDocument& d) { return d.MovePage(0, 4); }, 1, {1, 2, 3, 0}},
        {"move third to front", [](VTQPDFDocument& d) { return d.MovePage(2, 0); }, 1, {2, 0, 1, 3}},
        {"move onto itself", [](VTQPDFDocument& d) { return d.MovePage(1, 1); }, 1, {0, 1, 2, 3}},
        {"move past the end", [](VTQPDFDocument& d) { return d.MovePage(0, 5); }, 0, {0, 1, 2, 3}},
        {"exchange", [](VTQPDFDocument& d) { return d.ExchangePage(0, 3); }, 1, {3, 1, 2, 0}},
        {"exchange twice", [](VTQPDFDocument& d) { return d.ExchangePage(0, 1) & d.ExchangePage(0, 1); }, 1, {0, 1, 2, 3}},
        {"exchange out of range", [](VTQPDFDocument& d) { return d.ExchangePage(0, 4); }, 0, {0, 1, 2, 3}},
        {"insert at the end", [](VTQPDFDocument& d) { return d.InsertPage(4, {300, 300}); }, 1, {0, 1, 2, 3, -1}},
        {"insert past the end", [](VTQPDFDocument& d) { return d.InsertPage(5, {300, 300}); }, 0, {0, 1, 2, 3}},
        {"remove", [](VTQPDFDocument& d) { return d.RemovePage(1); }, 1, {0, 2, 3}},
        {"remove past the end", [](VTQPDFDocument& d) { return d.RemovePage(4); }, 0, {0, 1, 2, 3}},
    };
    FixtureFolder folder;
    auto path = folder.makePdf("four.pdf", 4);
    for (const Case& c : cases) {
        // Each row opens the file anew, because the operation before it has changed its document.
        // A refused operation must leave the old order in place, which the same comparison checks.
        auto doc = open(path);
        std::vector<int> before = pageOrder(*doc);
        EXPECT_EQ(c.op(*doc), c.result) << c.name;
        bool parentsAgree = false;
        std::vector<int> after = pageOrder(*doc, &parentsAgree);
        ASSERT_EQ(after.size(), c.order.size()) << c.name;
        for (size_t i = 0; i < after.size(); ++i) {
            // The entry -1 stands for a page that did not exist before, so there is no old number
            // to compare; the size check above still counts it.
            if (c.order[i] >= 0) {
                EXPECT_EQ(after[i], before[c.order[i]]) << c.name << " at " << i;
            }
        }
        EXPECT_TRUE(parentsAgree) << c.name;
        // Saving in full and checking the file shows damage to the tree that a lookup in memory
        // might pass over, such as a wrong /Count.
        auto out = folder.file("out.pdf");
        ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0)) << c.name;
        EXPECT_TRUE(qpdfCheck(out)) << c.name;
    }
}

TEST(PageOperations, ExchangeInABrokenTreeChangesNothing)
{
    FixtureFolder folder;
    // The root claims three pages; the inner node holds one page but claims two.
    auto path = makeRawPdf(folder, "broken.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 100 100] >>",
    });
    auto doc = open(path);
    fz_context* ctx = vtq::ctx();
    // Writes the kids and the count of both tree nodes as text, here "3 4 3; 5 2; ", so that a
    // half-finished change to either node shows up in one comparison.
    auto tree = [&] {
        std::string out;
        for (int n : {2, 4}) {
            pdf_obj* node = pdf_load_object(ctx, doc->GetDocument(), n);
            pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
            for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
                out += std::to_string(num(pdf_array_get(ctx, kids, i))) + " ";
            out += std::to_string(pdf_dict_get_int(ctx, node, PDF_NAME(Count))) + "; ";
            pdf_drop_obj(ctx, node);
        }
        return out;
    };
    std::string before = tree();
    // Index 2 lies within the claimed count of three, so a range check alone lets it through.
    // Walking down, object 3 is page 0 and the inner node stands for pages 1 and 2, yet it holds
    // just one kid. The second page is therefore not found, and the exchange must fail before it
    // has written the first.
    EXPECT_EQ(doc->ExchangePage(0, 2), 0);
    pdf_obj* first = pdf_new_indirect(ctx, doc->GetDocument(), 3, 0);
    // The step that puts a page into a slot is tried directly too, with the same unreachable
    // index, and must report failure without touching the tree.
    EXPECT_FALSE(SetNewPage(doc->GetDocument(), 2, first));
    pdf_drop_obj(ctx, first);
    EXPECT_EQ(tree(), before);
}

TEST(PageOperations, RemovingAPageTakesItsBookmarksAlong)
{
    FixtureFolder folder;
    auto doc = open(folder.makePdf("three.pdf", 3));
    // Two bookmarks lead to page 1 and one to page 0. Removing page 1 must take both of its
    // bookmarks, not just the first one found, and leave a single one.
    doc->AddBookmark(1);
    doc->AddBookmark(0);
    doc->AddBookmark(1);
    ASSERT_EQ(doc->GetBookmarks().size(), 3u);
    EXPECT_EQ(doc->RemovePage(1), 1);
    EXPECT_EQ(doc->GetBookmarks().size(), 1u);
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

// The bookmarks a removal dropped go back in their places once their page is back; one whose
// page stays out, or one not among the lost, is not linked again.
TEST(PageOperations, PuttingBackBookmarksLinksTheLostOnesWhereTheyWere)
{
    struct Case {
        const char* name;
        bool pageBack;
        bool bothLost;  // else only the page's first bookmark is given as lost
        std::vector<int> pages;  // of the bookmarks after putting back, in list order
        bool putBack;
    };
    // Page numbers in the expected lists are those after the step. With page 1 gone, the old page
    // 2 has become page 1, hence 0 and 1 in the second row; once the page is back, the same
    // bookmark reads 2 again.
    const std::vector<Case> cases = {
        {"page back", true, true, {0, 1, 2, 1}, true},
        {"page still out", false, true, {0, 1}, false},
        {"one of the two given, page back", true, false, {0, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto doc = open(folder.makePdf("three.pdf", 3));
        fz_context* ctx = vtq::ctx();
        // Newest first: pages 0, 1, 2, 1 in the list.
        for (int page : {1, 2, 1, 0})
            ASSERT_TRUE(doc->AddBookmark(page).IsValid());
        // Taken while the list is complete: this order is what later tells PutBackBookmarks
        // between which neighbours a lost bookmark belongs.
        const std::vector<VTQPDFBookmark> order = doc->GetBookmarks();
        // The extra reference keeps the page dictionary alive while it is outside the tree. It is
        // dropped only after the page may have been put back, as the tree then holds its own.
        pdf_obj* page = pdf_keep_obj(ctx, pdf_lookup_page_obj(ctx, doc->GetDocument(), 1));
        ASSERT_EQ(doc->RemovePage(1), 1);
        ASSERT_EQ(doc->GetBookmarks().size(), 2u);
        if (c.pageBack)
            pdf_insert_page(ctx, doc->GetDocument(), 1, page);
        pdf_drop_obj(ctx, page);
        // Entries 1 and 3 of the list 0, 1, 2, 1 are the two bookmarks of the removed page.
        // Handing over just entry 1 must bring back that one and leave the other out, although its
        // page is there again.
        const std::vector<VTQPDFBookmark> lost =
            c.bothLost ? std::vector<VTQPDFBookmark>{order[1], order[3]} : std::vector<VTQPDFBookmark>{order[1]};
        EXPECT_EQ(doc->PutBackBookmarks(order, lost), c.putBack);
        std::vector<int> pages;
        for (const VTQPDFBookmark& bookmark : doc->GetBookmarks())
            pages.push_back(bookmark.GetPageIndex(doc.get()));
        EXPECT_EQ(pages, c.pages);
        // The item of bookmarks counts its children again.
        pdf_obj* container = pdf_dict_getp(ctx, pdf_trailer(ctx, doc->GetDocument()), "Root/Outlines/First");
        // The sign of an outline item's /Count tells whether it is shown open or closed, and its
        // size gives the number of items below. Taking the absolute value checks the number in
        // either state.
        EXPECT_EQ(std::abs(pdf_dict_get_int(ctx, container, PDF_NAME(Count))), (int)c.pages.size());
        auto out = folder.file("out.pdf");
        ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
    }
}

TEST(PageOperations, ImagePagesArePlacedByMode)
{
    struct Case {
        _VTQPDFDocumentImageMode mode;
        fz_matrix expected;
    };
    // The image is 100 by 50 on a page of 200 by 200. Fit scales by 2 to 200 by 100 and centres
    // it, leaving 50 below. Fill scales by 4 to 400 by 200, so 100 hang over on either side and e
    // is -100. Center and BottomRight keep one point per pixel, with offsets (200 - 100) / 2 = 50
    // and (200 - 50) / 2 = 75 for the former. A mode outside the enumeration is placed like
    // Stretch.
    const Case cases[] = {
        {VTQImageModeFit, {200, 0, 0, 100, 0, 50}},
        {VTQImageModeFill, {400, 0, 0, 200, -100, 0}},
        {VTQImageModeCenter, {100, 0, 0, 50, 50, 75}},
        {VTQImageModeBottomRight, {100, 0, 0, 50, 100, 0}},
        {VTQImageModeStretch, {200, 0, 0, 200, 0, 0}},
        {(_VTQPDFDocumentImageMode)99, {200, 0, 0, 200, 0, 0}},
    };
    FixtureFolder folder;
    folder.writeFile("wide.jpg", makeJpeg(100, 50));
    auto jpeg = folder.file("wide.jpg");
    for (const Case& c : cases) {
        auto doc = open(folder.makePdf("one.pdf", 1));
        ASSERT_EQ(doc->InsertPageWithImage(0, {200, 200}, jpeg.c_str(), c.mode), 1) << c.mode;
        ASSERT_EQ(doc->GetPageCount(), 2);
        // The image page went in at index 0, ahead of the fixture's own page, and its content is
        // expected to hold the image and nothing else.
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        ASSERT_EQ(page.CountObjects(), 1);
        // An image is drawn in the unit square, so a and d of its matrix are the drawn width and
        // height, and e and f the lower left corner.
        fz_matrix m = page.GetObject(0)->matrix;
        EXPECT_NEAR(m.a, c.expected.a, 1e-3) << c.mode;
        EXPECT_NEAR(m.d, c.expected.d, 1e-3) << c.mode;
        EXPECT_NEAR(m.e, c.expected.e, 1e-3) << c.mode;
        EXPECT_NEAR(m.f, c.expected.f, 1e-3) << c.mode;
        auto out = folder.file("out.pdf");
        ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
    }
}

TEST(PageOperations, AFailedImageInsertAddsNoPage)
{
    FixtureFolder folder;
    auto doc = open(folder.makePdf("one.pdf", 1));
    // The file exists and has the right extension, but its content is no JPEG. Together with the
    // missing file and the null path below, this covers three ways to fail, and none may leave an
    // empty page behind.
    folder.writeFile("not.jpg", "\x89PNG\r\n\x1a\n not really");
    EXPECT_EQ(doc->InsertPageWithImage(0, {200, 200}, folder.file("not.jpg").c_str(), VTQImageModeFit), 0);
    EXPECT_EQ(doc->InsertPageWithImage(0, {200, 200}, folder.file("missing.jpg").c_str(), VTQImageModeFit), 0);
    EXPECT_EQ(doc->InsertPageWithImage(0, {200, 200}, (const char*)nullptr, VTQImageModeFit), 0);
    EXPECT_EQ(doc->GetPageCount(), 1);
}

TEST(PageOperations, ImageOnAPageTurnsAboutItsCentre)
{
    FixtureFolder folder;
    folder.writeFile("wide.jpg", makeJpeg(100, 50));
    auto doc = open(folder.makePdf("one.pdf", 1, 300, 300));
    // The target is a square of 200 around the point 150, 150. Fit makes the 100 by 50 image 200
    // by 100 inside it; the quarter turn, given in radians, then swaps the two sides.
    _VTQ_RECT rect{50, 50, 250, 250};
    ASSERT_EQ(doc->AddImageToPage(0, folder.file("wide.jpg").c_str(), nullptr, rect, 1.5707963f, VTQImageModeFit), 1);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    ASSERT_GE(page.CountObjects(), 2);
    // The new image is drawn after the page's earlier content and is therefore the last object. At
    // least two objects are required above so that the old content is known to be still there.
    const VTQPageObject* image = page.GetObject(page.CountObjects() - 1);
    ASSERT_EQ(image->type(), VTQPageObjectImage);
    // The middle of the unit square maps to the middle of the drawn image. It has to stay at the
    // centre of the rectangle, which fails if the turn is made about the image's corner instead.
    fz_point centre = fz_transform_point_xy(0.5f, 0.5f, image->matrix);
    EXPECT_NEAR(centre.x, 150, 1e-2);
    EXPECT_NEAR(centre.y, 150, 1e-2);
    EXPECT_NEAR(image->bounds.x1 - image->bounds.x0, 100, 1e-2);  // turned: 200 x 100 stands upright
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(PageOperations, CopiedPagesAreNewObjectsAndAddedOnce)
{
    FixtureFolder folder;
    // The media box sits on the /Pages node and is inherited. The annotation and its pop-up point
    // at each other, and the annotation points back at its page, so copying has to cope with
    // cycles.
    auto path = makeRawPdf(folder, "annotated.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [5 0 R] >>",
        streamObject("", "1 0 0 rg 20 20 100 100 re f"),
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R /Popup 6 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Rect [30 30 90 90] /Parent 5 0 R >>",
    });
    auto doc = open(path);
    fz_context* ctx = vtq::ctx();
    std::unique_ptr<VTQPDFPage> copy(doc->CopyPage(0));
    ASSERT_TRUE(copy && copy->IsValid());
    // A copy belongs to the document but not yet to its page tree, so it has no index until
    // AddPage puts it there.
    EXPECT_EQ(doc->GetPageIndex(copy.get()), -1);
    pdf_obj* dict = copy->GetPageDict();
    pdf_obj* annot = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Annots)), 0);
    // The annotation and the content stream must be new objects, or an edit of the copy would
    // change the original as well. The copied annotation's /P has to name the copied page.
    EXPECT_NE(num(annot), 5);
    EXPECT_EQ(num(pdf_dict_get(ctx, annot, PDF_NAME(P))), num(dict));
    EXPECT_NE(num(pdf_dict_get(ctx, dict, PDF_NAME(Contents))), 4);
    ASSERT_EQ(doc->AddPage(1, copy.get()), 1);
    EXPECT_EQ(doc->GetPageIndex(copy.get()), 1);
    // A page that is already in the tree goes in again as a copy.
    VTQPDFPage first(doc.get(), 0);
    // The tree may not list one page object twice, because a page has a single /Parent. The three
    // different numbers in the set below show that a second object was made. Index 9 is past the
    // end and is refused.
    ASSERT_EQ(doc->AddPage(2, &first), 1);
    EXPECT_EQ(doc->AddPage(9, &first), 0);
    std::vector<int> order = pageOrder(*doc);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 3u);
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    // The pages must also look the same. This would show a copy that lost its content or the media
    // box it had inherited from the node above.
    Rendering one = renderPage(folder, out, 1);
    EXPECT_LT(differingShare(one, renderPage(folder, out, 2)), 0.001);
    EXPECT_LT(differingShare(one, renderPage(folder, out, 3)), 0.001);
}

TEST(PageOperations, ImportedPagesKeepTheirOrder)
{
    FixtureFolder folder;
    auto doc = open(folder.makePdf("two.pdf", 2));
    auto other = open(folder.makePdf("three.pdf", 3, 300, 300));
    // The range names pages counted from 1 while the position counts from 0. Two pages go in at
    // position 1, so the result is the target's first page, the two imported ones 300 wide, and
    // the target's second page at index 3 with its width of 612.
    EXPECT_EQ(doc->ImportPages(other.get(), "3,1", 1), 1);
    // The source has three pages, so "4" names none. Both this call and the one without a source
    // must return 0 and add nothing, as the count of four confirms.
    EXPECT_EQ(doc->ImportPages(other.get(), "4", 0), 0);
    EXPECT_EQ(doc->ImportPages(nullptr, nullptr, 0), 0);
    ASSERT_EQ(doc->GetPageCount(), 4);
    EXPECT_FLOAT_EQ(doc->GetPageSize(1).width, 300);
    EXPECT_FLOAT_EQ(doc->GetPageSize(3).width, 612);
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(CrossDocumentCopy, AnAnnotationComesWithoutTheOtherPageTree)
{
    FixtureFolder folder;
    // The widget refers to other objects in different ways: to its page by /P, to its field by
    // /Parent, to the page tree directly, to a page inside an array, to a pop-up that points back,
    // and twice to one shared dictionary. Following them blindly would pull in the whole source
    // document.
    auto source = open(makeRawPdf(folder, "source.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R /Parent 6 0 R /Popup 5 0 R /Tree 2 0 R /Pages [3 0 R] /Shared 7 0 R /Again 7 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Parent 4 0 R /Rect [0 0 1 1] >>",
        "<< /FT /Tx /T (name) /Kids [4 0 R] >>",
        "<< /Made (once) >>",
    }));
    auto target = open(folder.makePdf("target.pdf", 1));
    fz_context* ctx = vtq::ctx();
    pdf_document* dst = target->GetDocument();
    // The length of the object table is noted first, so that the number of objects the copy adds
    // can be counted at the end.
    const int before = pdf_xref_len(ctx, dst);
    pdf_obj* annot = pdf_lookup_page_obj(ctx, source->GetDocument(), 0);
    annot = pdf_array_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Annots)), 0);
    pdf_obj* copy = pdf_add_new_dict(ctx, dst, 8);
    VTQPDFCopyDictExporter exporter(dst, source->GetDocument());
    ASSERT_TRUE(exporter.CopyPageDict(annot, copy));
    EXPECT_FALSE(pdf_dict_get(ctx, copy, PDF_NAME(P)));       // the other document's page is not followed
    EXPECT_FALSE(pdf_dict_get(ctx, copy, PDF_NAME(Parent)));  // nor its field tree
    EXPECT_FALSE(pdf_dict_gets(ctx, copy, "Pages"));          // an array holding a page goes whole
    // A reference to the source's page tree root is not dropped but led to the target's own root,
    // so no second page tree comes into being.
    EXPECT_EQ(num(pdf_dict_gets(ctx, copy, "Tree")), num(pdf_dict_getp(ctx, pdf_trailer(ctx, dst), "Root/Pages")));
    // Both entries held the same object in the source and must do so in the copy, which requires
    // remembering what has been copied already.
    EXPECT_EQ(num(pdf_dict_gets(ctx, copy, "Shared")), num(pdf_dict_gets(ctx, copy, "Again")));
    pdf_obj* popup = pdf_dict_get(ctx, copy, PDF_NAME(Popup));
    // The pop-up's /Parent closes a cycle back to the annotation. It has to find the dictionary
    // already being filled and not start a second copy of it.
    EXPECT_EQ(num(pdf_dict_get(ctx, popup, PDF_NAME(Parent))), num(copy));
    // Only the annotation, its pop-up and the shared dictionary were added.
    EXPECT_EQ(pdf_xref_len(ctx, dst), before + 3);
    pdf_drop_obj(ctx, copy);
}

TEST(PageJoining, TheOtherPageGoesToTheRightWithItsFields)
{
    FixtureFolder folder;
    // The right page's media box begins at 100 100 and not at the origin, so joining must move its
    // content and its annotations, not just append them.
    auto path = makeRawPdf(folder, "join.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [100 100 300 300] /Contents 6 0 R /Annots [7 0 R] >>",
        streamObject("", "1 0 0 rg 0 0 100 100 re f"),
        streamObject("", "0 0 1 rg 200 200 100 100 re f"),
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /Rect [110 110 150 130] /P 4 0 R >>",
    });
    auto doc = open(path);
    fz_context* ctx = vtq::ctx();
    {
        VTQPDFPage left(doc.get(), 0);
        VTQPDFPage right(doc.get(), 1);
        ASSERT_EQ(left.CombinePage(&right), 1);
        fz_rect media = pdf_dict_get_rect(ctx, left.GetPageDict(), PDF_NAME(MediaBox));
        // The two widths of 200 add up to 400, while the height stays at 200 because both pages
        // are equally high.
        EXPECT_EQ(media.x1, 400);
        EXPECT_EQ(media.y1, 200);
        EXPECT_EQ(pdf_dict_get_rect(ctx, left.GetPageDict(), PDF_NAME(ArtBox)).x1, 400);
        pdf_obj* annot = pdf_array_get(ctx, pdf_dict_get(ctx, left.GetPageDict(), PDF_NAME(Annots)), 0);
        // The right page moves by 200 - 100 = 100 across and by 0 - 100 = -100 up. The widget's
        // corner at 110 110 therefore lands on 210 10.
        EXPECT_EQ(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)).x0, 210);
        EXPECT_EQ(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)).y0, 10);
        // The original page keeps its field called "field". Fields with the same full name would
        // be one field sharing one value, so the copy gets a name of its own, and the form then
        // lists two fields.
        EXPECT_STREQ(pdf_dict_get_text_string(ctx, annot, PDF_NAME(T)), "field_1");
        EXPECT_EQ(num(pdf_dict_get(ctx, annot, PDF_NAME(P))), num(left.GetPageDict()));
        EXPECT_EQ(pdf_array_len(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc->GetDocument()), "Root/AcroForm/Fields")), 2);
    }
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    Rendering joined = renderPage(folder, out, 1);
    ASSERT_TRUE(joined.valid());
    // 400 x 200 points at 36 dpi: red in the lower left quarter, blue in the upper right one.
    auto pixel = [&](int x, int y) { return &joined.rgb[((size_t)y * joined.width + x) * 3]; };
    EXPECT_GT(pixel(10, joined.height - 10)[0], 200);
    EXPECT_LT(pixel(10, joined.height - 10)[2], 60);
    EXPECT_GT(pixel(joined.width - 10, 10)[2], 200);
    EXPECT_LT(pixel(joined.width - 10, 10)[0], 60);
    // Green tells white from both squares, since pure red and pure blue have none of it.
    EXPECT_GT(pixel(joined.width / 2 + 10, joined.height - 10)[1], 200);  // white where the right page was empty
}

TEST(PageJoining, SignatureAppearancesLeaveTheContent)
{
    FixtureFolder folder;
    // This /PieceInfo entry is what marks a form as the appearance of a signature. The form named
    // /Sig11 lacks it and has to survive, although its name begins with the other one's.
    const std::string sig = "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /PieceInfo << /ADBE_CompoundType << /Private /Signature >> >>";
    // Builds the same objects around a chosen /Contents value, so the array and the single stream
    // can be compared with nothing else differing.
    auto make = [&](const std::string& name, const std::string& contents) {
        return makeRawPdf(folder, name, {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + contents +
                " /Resources << /XObject << /Sig1 4 0 R /Sig11 5 0 R >> >> >>",
            streamObject(sig, "0 0 10 10 re f"),
            streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f"),
            streamObject("", "q /Sig1 Do Q (/Sig1 Do) pop"),
            streamObject("", "/Sig11 Do /Sig1 Do"),
        });
    };
    fz_context* ctx = vtq::ctx();
    auto text = [&](VTQPDFDocument& doc, int object) {
        pdf_obj* ref = pdf_new_indirect(ctx, doc.GetDocument(), object, 0);
        fz_buffer* buf = pdf_load_stream(ctx, ref);
        unsigned char* data = nullptr;
        std::string s((const char*)data, fz_buffer_storage(ctx, buf, &data));
        s.assign((const char*)data, fz_buffer_storage(ctx, buf, &data));
        fz_drop_buffer(ctx, buf);
        pdf_drop_obj(ctx, ref);
        return s;
    };
    auto doc = open(make("array.pdf", "[6 0 R 7 0 R]"));
    {
        VTQPDFPage page(doc.get(), 0);
        EXPECT_EQ(page.RemoveAllSign(), 1);
    }
    // The drawing operator is gone while the q and Q around it and the same words inside a string
    // remain. In the second stream /Sig11 is kept along with the space that followed it.
    EXPECT_EQ(text(*doc, 6), "q  Q (/Sig1 Do) pop");
    EXPECT_EQ(text(*doc, 7), "/Sig11 Do ");
    auto single = open(make("single.pdf", "6 0 R"));
    {
        VTQPDFPage page(single.get(), 0);
        EXPECT_EQ(page.RemoveAllSign(), 1);
    }
    // Here /Contents is one stream and not an array. The call returns 1 as before, and the content
    // is expected to be unchanged.
    EXPECT_EQ(text(*single, 6), "q /Sig1 Do Q (/Sig1 Do) pop");
}

}  // namespace

namespace {

TEST(PageOperations, PageLabelsFollowTheNumberTree)
{
    FixtureFolder folder;
    // Each entry of the number tree starts a range at a page counted from 0. Pages 0 and 1 are
    // lower-case roman numerals. From page 2 the prefix A- is followed by numbers starting at 5,
    // so page 3 becomes 5 + (3 - 2) = 6, that is A-6. The last range has no style, so its label is
    // the prefix alone.
    auto path = makeRawPdf(folder, "labels.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r >> 2 << /P (A-) /S /D /St 5 >> 4 << /P (End) >>] >> >>",
        "<< /Type /Pages /Kids [3 0 R 3 0 R 3 0 R 3 0 R 3 0 R] /Count 5 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
    });
    auto doc = open(path);
    const char* expected[] = {"i", "ii", "A-5", "A-6", "End"};
    for (int i = 0; i < 5; ++i) {
        unsigned short buffer[32] = {};
        // The size is passed in bytes, although the buffer holds 16-bit units. The result is also
        // in bytes and includes the closing zero: "ii" needs (2 + 1) * 2 = 6.
        unsigned long needed = doc->GetPageLabel(i, buffer, sizeof buffer);
        std::string label;
        for (int k = 0; buffer[k]; ++k)
            label += (char)buffer[k];
        EXPECT_EQ(label, expected[i]);
        EXPECT_EQ(needed, (label.size() + 1) * 2);
    }
    // Room for one unit is too little for "A-5", which needs 4 units or 8 bytes. The value 7 is
    // there to reveal a partial write.
    unsigned short small[1] = {7};
    EXPECT_EQ(doc->GetPageLabel(2, small, sizeof small), 8u);
    EXPECT_EQ(small[0], 7);  // nothing copied into a buffer that is too small
    auto plain = open(folder.makePdf("plain.pdf", 1));
    // A document without page labels answers 0, which differs from an empty label, whose closing
    // zero would still need room.
    EXPECT_EQ(plain->GetPageLabel(0, small, sizeof small), 0u);
}

}  // namespace

namespace {

TEST(PageOperations, ImportedPagesBringTheirLinksAndNoOtherPages)
{
    FixtureFolder folder;
    auto source = open(makeRawPdf(folder, "links.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [6 0 R 7 0 R] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 3 0 R /Dest [4 0 R /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Rect [20 0 30 10] /A << /S /URI /URI (https://example.invalid/) >> >>",
    }));
    fz_context* ctx = vtq::ctx();
    // Goes through the whole object table and not the page tree. A page dragged in by a link's
    // /Dest or /P would be missing from the tree but would still be counted here.
    auto countPageObjects = [&](VTQPDFDocument& doc) {
        int n = 0;
        for (int i = 1; i < pdf_xref_len(ctx, doc.GetDocument()); ++i) {
            pdf_obj* obj = pdf_load_object(ctx, doc.GetDocument(), i);
            n += pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
            pdf_drop_obj(ctx, obj);
        }
        return n;
    };
    struct Case {
        const char* range;
        bool linkKeepsItsDestination;
    };
    // With "1,2" the link's target comes along and the link stays. With "1" the target is left
    // behind, so the link goes and the web link is the sole annotation.
    for (const Case& c : {Case{"1,2", true}, Case{"1", false}}) {
        auto doc = open(folder.makePdf("target.pdf", 1));
        ASSERT_EQ(doc->ImportPages(source.get(), c.range, 1), 1) << c.range;
        pdf_obj* first = pdf_lookup_page_obj(ctx, doc->GetDocument(), 1);
        pdf_obj* annots = pdf_dict_get(ctx, first, PDF_NAME(Annots));
        // A link to a page left behind leaves the page.
        ASSERT_EQ(pdf_array_len(ctx, annots), c.linkKeepsItsDestination ? 2 : 1) << c.range;
        if (c.linkKeepsItsDestination) {
            pdf_obj* link = pdf_array_get(ctx, annots, 0);
            EXPECT_EQ(num(pdf_dict_get(ctx, link, PDF_NAME(P))), num(first));
            pdf_obj* dest = pdf_dict_get(ctx, link, PDF_NAME(Dest));
            // The two pages went in at position 1, so the copy of the link's target has index 2.
            // The destination must name that very object and not one more copy of it.
            EXPECT_EQ(num(pdf_array_get(ctx, dest, 0)), num(pdf_lookup_page_obj(ctx, doc->GetDocument(), 2)));
        }
        // The web link is the last annotation in both rows, hence the index counted from the end.
        EXPECT_STREQ(pdf_to_text_string(ctx, pdf_dict_getp(ctx, pdf_array_get(ctx, annots, pdf_array_len(ctx, annots) - 1), "A/URI")),
                     "https://example.invalid/");
        EXPECT_EQ(countPageObjects(*doc), doc->GetPageCount()) << c.range;
        auto out = folder.file("out.pdf");
        ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
    }
}

}  // namespace

TEST(PageOperations, AnImagePageKeepsItsAlphaAsTheImagesSoftMask)
{
    FixtureFolder folder;
    auto doc = open(folder.makePdf("one.pdf", 1));
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(4, 2, VTQPDFBitmap_Argb);
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Rows are stride bytes apart, which may exceed the width times 4. The bytes of a
            // pixel run blue, green, red, alpha, so p[2] makes it red and p[3] is the opacity.
            uint8_t* p = bitmap->buffer + y * bitmap->stride + x * 4;
            p[0] = 0, p[1] = 0, p[2] = 255, p[3] = x < 2 ? 0 : 255;  // see-through left, red right
        }
    FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
    FPDF_BITMAP wrongSize = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_8bppMask);
    // A mask has to be as large as its image; 3 by 2 against 4 by 2 is refused. The page count of
    // two, checked after the good insert, also shows that the refused one left nothing behind.
    EXPECT_EQ(doc->InsertPageWithImage(1, {40, 20}, bitmap, wrongSize, VTQImageModeStretch), 0);
    ASSERT_EQ(doc->InsertPageWithImage(1, {40, 20}, bitmap, mask, VTQImageModeStretch), 1);
    EXPECT_EQ(doc->GetPageCount(), 2);
    // The bitmaps are destroyed before the document is saved, so the inserted page must not depend
    // on their memory.
    VTQPDFBitmap_Destroy(wrongSize);
    VTQPDFBitmap_Destroy(mask);
    VTQPDFBitmap_Destroy(bitmap);

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    // The pdfimages tool lists a soft mask as a separate entry of type smask. That proves the
    // alpha reached the file as a mask and was not flattened into the colours.
    const auto images = runTool({"pdfimages", "-list", out.string()}).output;
    EXPECT_NE(images.find("smask"), std::string::npos) << images;
}

namespace {

TEST(PageOperations, AllPageSizesInOneWalkMatchEachPageAndLeaveTheTreeEditable)
{
    FixtureFolder folder;
    // A nested tree: an inherited media box, a turned page and one of its own size.
    auto doc = open(makeRawPdf(folder, "tree.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 /MediaBox [0 0 200 100] >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>",
        "<< /Type /Page /Parent 3 0 R >>",
        "<< /Type /Page /Parent 3 0 R /Rotate 90 >>",
    }));
    // The page dictionaries are read for their sizes only: the walk lets go of them after.
    const int parsed = parsedObjects(doc->GetDocument());
    const std::vector<_VTQ_SIZE> sizes = doc->GetPageSizes();
    EXPECT_EQ(parsedObjects(doc->GetDocument()), parsed);
    ASSERT_EQ(sizes.size(), 3u);
    // The pages in order are objects 5, 6 and 4. The first inherits 200 by 100 from the root, two
    // levels up. The second inherits the same box, but its quarter turn swaps the sides to 100 by
    // 200. The third has its own box.
    const float expected[3][2] = {{200, 100}, {100, 200}, {300, 400}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(sizes[size_t(i)].width, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(sizes[size_t(i)].height, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(doc->GetPageSize(i).width, expected[i][0]) << i;
    }
    // The lookup map made for the walk is gone: later edits of the tree are seen.
    EXPECT_EQ(doc->RemovePage(0), 1);
    ASSERT_EQ(doc->GetPageCount(), 2);
    // With the first page gone, the turned page has moved to index 0, and its width is 100. A
    // stale map from the earlier walk would still answer 200.
    EXPECT_FLOAT_EQ(doc->GetPageSize(0).width, 100);
    EXPECT_EQ(doc->GetPageSizes().size(), 2u);
}

TEST(PageOperations, AllPageSizesOfAnUntrustworthyTreeAgreeWithEachPage)
{
    // What the right pages of such a tree are is open to argument, so no sizes are written down.
    // The test asks only that the one walk and the lookups page by page give the same answers, and
    // that both come to an end.
    const std::vector<std::string> trees[] = {
        // A node whose /Count lies about what is below it.
        {"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] >>",
         "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>",
         "<< /Type /Page /Parent 3 0 R >>",
         "<< /Type /Page /Parent 3 0 R /Rotate 90 >>"},
        // A node that lists itself.
        {"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] >>",
         "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>"},
    };
    for (const auto& tree : trees) {
        FixtureFolder folder;
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
        objects.insert(objects.end(), tree.begin(), tree.end());
        auto doc = open(makeRawPdf(folder, "odd.pdf", objects));
        const std::vector<_VTQ_SIZE> sizes = doc->GetPageSizes();
        ASSERT_EQ(int(sizes.size()), doc->GetPageCount());
        for (int i = 0; i < int(sizes.size()); ++i) {
            EXPECT_FLOAT_EQ(sizes[size_t(i)].width, doc->GetPageSize(i).width) << i;
            EXPECT_FLOAT_EQ(sizes[size_t(i)].height, doc->GetPageSize(i).height) << i;
        }
    }
}

}  // namespace

namespace {

// The document's outline, one "title:page" an item in its order (pages counted from 1, 0 for an
// item leading nowhere; a go-to action's destination for an item without one of its own), indented two spaces a level.
std::vector<std::string> outlineLines(VTQPDFDocument& doc)
{
    fz_context* ctx = vtq::ctx();
    std::vector<std::string> lines;
    // The walk calls itself for children, which a lambda can do only through a named std::function
    // captured by reference.
    const std::function<void(pdf_obj*, int)> walk = [&](pdf_obj* item, int depth) {
        // Items are chained by /Next, and a damaged outline could loop. Each visited item adds a
        // line, so the limit of 100 lines also bounds the descent into children.
        for (; pdf_is_dict(ctx, item) && lines.size() < 100; item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
            pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
            if (!dest && pdf_name_eq(ctx, pdf_dict_getp(ctx, item, "A/S"), PDF_NAME(GoTo)))
                dest = pdf_dict_getp(ctx, item, "A/D");
            // A destination that is still a name is not an array, so no page is found and the item
            // shows 0. A page number here therefore means that the item carries an explicit
            // destination.
            pdf_obj* page = pdf_array_get(ctx, dest, 0);
            lines.push_back(std::string(size_t(2 * depth), ' ') + pdf_dict_get_text_string(ctx, item, PDF_NAME(Title)) +
                            ":" + std::to_string(page ? pdf_lookup_page_number(ctx, doc.GetDocument(), page) + 1 : 0));
            walk(pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1);
        }
    };
    walk(pdf_dict_getp(ctx, pdf_trailer(ctx, doc.GetDocument()), "Root/Outlines/First"), 0);
    return lines;
}

// "name:page" of the document's own named destinations, pages counted from 1.
std::vector<std::string> namedDestinations(VTQPDFDocument& doc)
{
    fz_context* ctx = vtq::ctx();
    // Reads the catalogue's /Dests dictionary and not the name tree under /Names. Without that
    // dictionary the length is 0 and the list comes back empty. The names keep the dictionary's
    // own order, so a test that does not care about it has to sort.
    pdf_obj* dests = pdf_dict_getp(ctx, pdf_trailer(ctx, doc.GetDocument()), "Root/Dests");
    std::vector<std::string> names;
    for (int i = 0; i < pdf_dict_len(ctx, dests); ++i) {
        pdf_obj* page = pdf_array_get(ctx, pdf_dict_get_val(ctx, dests, i), 0);
        names.push_back(std::string(pdf_to_name(ctx, pdf_dict_get_key(ctx, dests, i))) + ":" +
                        std::to_string(pdf_lookup_page_number(ctx, doc.GetDocument(), page) + 1));
    }
    return names;
}

// Pages imported one at a time within an import run read the source's names once, and give the
// names separate imports give. The outline items come in once each, in the source's tree and
// order, as one import of those pages brings them, however the pages came; separate imports
// would bring a parent again with each page of its children.
TEST(PageOperations, AnImportRunGivesWhatSeparateImportsGive)
{
    FixtureFolder folder;
    // Names in the catalogue (one of them also in the tree, where it leads elsewhere), in the
    // name tree, through a dictionary's /D, and through another name; outline items leading to
    // pages by name, through a go-to action and directly, one below another.
    auto source = open(makeRawPdf(folder, "named.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R /Dests << /a [4 0 R /Fit] /dup [3 0 R /Fit] >> "
        "/Names << /Dests << /Names [(alias) /a (b) [5 0 R /XYZ 0 100 null] (c) 6 0 R (dup) [5 0 R /Fit]] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /D [3 0 R /FitH 50] >>",
        "<< /Type /Outlines /First 8 0 R /Last 9 0 R /Count 2 >>",
        "<< /Title (One) /Parent 7 0 R /Next 9 0 R /Dest /a /First 10 0 R /Last 10 0 R /Count 1 >>",
        "<< /Title (Two) /Parent 7 0 R /Prev 8 0 R /A << /S /GoTo /D (b) >> >>",
        "<< /Title (Inner) /Parent 8 0 R /Dest [3 0 R /Fit] >>",
    }));
    auto other = open(makeRawPdf(folder, "other.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Dests << /elsewhere [3 0 R /Fit] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 100] >>",
        "<< /Type /Page /Parent 2 0 R >>",
    }));
    struct Import {
        VTQPDFDocument* from;
        const char* range;
    };
    struct Case {
        const char* name;
        VTQPDFDocument* runSource;
        std::vector<Import> imports;
        // In the result, the target's own page first: a name given already keeps its page.
        std::vector<std::string> names;
        std::vector<std::string> outline;  // of the run's result
    };
    // In the first row page 1 brings dup, which the catalogue leads there, and c through its /D;
    // page 2 brings a and its alias, page 3 brings b. In the second row source page 3 comes first,
    // so dup takes its target from the name tree and keeps it when page 1 arrives. "One:0" in the
    // last row is a parent whose own page was not imported but which is needed to hold its child.
    const Case cases[] = {
        {"one at a time", source.get(), {{source.get(), "1"}, {source.get(), "2"}, {source.get(), "3"}},
         {"dup:2", "c:2", "a:3", "alias:3", "b:4"}, {"One:3", "  Inner:2", "Two:4"}},
        {"out of order and several at once", source.get(), {{source.get(), "3"}, {source.get(), "2,1"}},
         {"b:2", "dup:2", "a:3", "alias:3", "c:4"}, {"One:3", "  Inner:4", "Two:2"}},
        {"another source between", source.get(), {{source.get(), "2"}, {other.get(), "1"}, {source.get(), "1"}},
         {"a:2", "alias:2", "elsewhere:3", "dup:4", "c:4"}, {"One:2", "  Inner:4"}},
        {"a run of another source", other.get(), {{source.get(), "1"}, {other.get(), "1"}},
         {"dup:2", "c:2", "elsewhere:3"}, {"One:0", "  Inner:2"}},
    };
    for (const Case& c : cases) {
        auto separate = open(folder.makePdf("separate.pdf", 1));
        auto inRun = open(folder.makePdf("run.pdf", 1));
        // The run is opened for one source, yet imports from another may fall within it, as two of
        // the rows do. Those must give the same names as without a run.
        inRun->BeginImportRun(c.runSource);
        for (const Import& import : c.imports) {
            // Pages are always appended, so the positions in the expected strings follow directly
            // from the order of the imports.
            ASSERT_EQ(separate->ImportPages(import.from, import.range, separate->GetPageCount()), 1) << c.name;
            ASSERT_EQ(inRun->ImportPages(import.from, import.range, inRun->GetPageCount()), 1) << c.name;
        }
        // The run is closed before anything is compared, since the expected outline is that of the
        // finished run.
        inRun->EndImportRun();
        EXPECT_EQ(namedDestinations(*separate), c.names) << c.name;
        EXPECT_EQ(namedDestinations(*inRun), c.names) << c.name;
        EXPECT_EQ(outlineLines(*inRun), c.outline) << c.name;
    }
}

// The names an import entered leave on its undo only where they still lead where it pointed
// them, and come back only where no other destination took their name meanwhile; a /Dests the
// undo empties goes, and comes back with them.
TEST(PageOperations, TheNamesAnImportEnteredLeaveAndComeBackWhereTheyAreItsOwn)
{
    FixtureFolder folder;
    auto source = open(makeRawPdf(folder, "source.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Dests << /a [3 0 R /Fit] /b [4 0 R /Fit] /mine [4 0 R /Fit] >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
    }));
    fz_context* ctx = vtq::ctx();
    const auto sorted = [](VTQPDFDocument& doc) {
        std::vector<std::string> names = namedDestinations(doc);
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto hasDests = [ctx](VTQPDFDocument& doc) {
        return pdf_dict_getp(ctx, pdf_trailer(ctx, doc.GetDocument()), "Root/Dests") != nullptr;
    };

    // A target with a name of its own, which the import leaves as it is.
    auto named = open(makeRawPdf(folder, "named.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Dests << /mine [3 0 R /Fit] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 100] >>",
        "<< /Type /Page /Parent 2 0 R >>",
    }));
    std::vector<VTQNamedDestination> entered;
    ASSERT_EQ(named->ImportPages(source.get(), nullptr, 1, &entered), 1);
    // The source has three names, but the target already uses "mine", so the import entered and
    // recorded just two.
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(sorted(*named), (std::vector<std::string>{"a:2", "b:3", "mine:1"}));
    // "b" is pointed elsewhere after the import: it is no longer the import's.
    pdf_obj* dests = pdf_dict_getp(ctx, pdf_trailer(ctx, named->GetDocument()), "Root/Dests");
    pdf_obj* elsewhere = pdf_new_array(ctx, named->GetDocument(), 2);
    pdf_array_push(ctx, elsewhere, pdf_lookup_page_obj(ctx, named->GetDocument(), 0));
    pdf_array_push(ctx, elsewhere, PDF_NAME(Fit));
    // The dictionary takes over the reference to the new array, so there is no drop afterwards.
    pdf_dict_puts_drop(ctx, dests, "b", elsewhere);
    // This call takes out "a" and leaves "b", which now leads elsewhere. The second call finds
    // nothing of the import's left and says so by returning false.
    EXPECT_TRUE(named->RemoveNamedDestinations(entered));
    EXPECT_EQ(sorted(*named), (std::vector<std::string>{"b:1", "mine:1"}));
    EXPECT_FALSE(named->RemoveNamedDestinations(entered));
    EXPECT_TRUE(named->PutBackNamedDestinations(entered));
    // "a" is free again and returns to page 2. "b" is occupied by the later destination and keeps
    // page 1, because putting back must not overwrite it.
    EXPECT_EQ(sorted(*named), (std::vector<std::string>{"a:2", "b:1", "mine:1"}));

    // A target without names: what the import made leaves whole and comes back whole.
    auto plain = open(folder.makePdf("plain.pdf", 1));
    entered.clear();
    // A null range imports the whole source. This target has no names yet, so "mine" is entered
    // here as well and leads to page 3.
    ASSERT_EQ(plain->ImportPages(source.get(), nullptr, 1, &entered), 1);
    const std::vector<std::string> imported = sorted(*plain);
    EXPECT_EQ(imported, (std::vector<std::string>{"a:2", "b:3", "mine:3"}));
    EXPECT_TRUE(plain->RemoveNamedDestinations(entered));
    EXPECT_FALSE(hasDests(*plain));
    EXPECT_TRUE(plain->PutBackNamedDestinations(entered));
    EXPECT_EQ(sorted(*plain), imported);
}

}  // namespace

namespace {

// "contents>page view" of each annotation on the page at `index` that goes somewhere in the
// document, the page counted from 1 ("-" for a go-to leading nowhere); named destinations are
// looked up in the document, as a click does. Other annotations give their contents only.
std::vector<std::string> annotationTargets(VTQPDFDocument& doc, int index)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = doc.GetDocument();
    pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, pdf, index), PDF_NAME(Annots));
    std::vector<std::string> found;
    for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
        pdf_obj* annot = pdf_array_get(ctx, annots, i);
        std::string text = pdf_dict_get_text_string(ctx, annot, PDF_NAME(Contents));
        pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
        const bool goTo = pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo));
        pdf_obj* dest = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
        // A link's own /Dest comes first; the go-to action's /D is looked at only when there is
        // none.
        if (!dest && goTo)
            dest = pdf_dict_get(ctx, action, PDF_NAME(D));
        if (dest || goTo || pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link))) {
            // An annotation with a different action, such as a web link, leads nowhere in the
            // document, and its contents alone are listed.
            if (pdf_dict_get(ctx, annot, PDF_NAME(A)) && !goTo) {
                found.push_back(text);
                continue;
            }
            pdf_obj* array = vtq::nav::resolveDestination(pdf, dest);
            const int page = vtq::nav::destinationPageIndex(pdf, array);
            text += ">" + (page < 0 ? std::string("-") : std::to_string(page + 1));
            // Element 0 is the page, already written above, so the view starts at 1. It is left
            // out when the page was not found.
            for (int k = 1; page >= 0 && k < pdf_array_len(ctx, array); ++k) {
                pdf_obj* v = pdf_array_get(ctx, array, k);
                text += " " + (pdf_is_name(ctx, v)  ? std::string(pdf_to_name(ctx, v))
                               : pdf_is_int(ctx, v) ? std::to_string(pdf_to_int(ctx, v))
                                                    : std::string("null"));
            }
        }
        found.push_back(text);
    }
    return found;
}

// Both documents name their destinations (1), (2) and (host only): the imported links must lead
// where the source's names led, or nowhere, and never where the host's names lead.
TEST(PageOperations, ImportedLinksLeadWhereTheyLedInTheirSource)
{
    FixtureFolder folder;
    // The links cover the ways to name a target: a string in the name tree, an old-style name in
    // the catalogue, an explicit array, and a bare page number. The number counts from 0, so [2
    // /Fit] is the third page. The name "host only" is unknown to the source but known to the
    // host, which makes it a trap.
    auto source = open(makeRawPdf(folder, "source.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Dests << /old << /D [4 0 R /XYZ 10 20 null] >> >> "
        "/Names << /Dests << /Names [(1) [4 0 R /XYZ 10 20 null] (2) [5 0 R /Fit]] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (named) /Dest (1) >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 10 9 19] /Contents (named action) /A << /S /GoTo /D (2) >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 20 9 29] /Contents (old name) /Dest /old >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 30 9 39] /Contents (explicit) /Dest [4 0 R /FitH 30] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 40 9 49] /Contents (explicit action) /A << /S /GoTo /D [5 0 R /Fit] >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 50 9 59] /Contents (by number) /Dest [2 /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 60 9 69] /Contents (unknown name) /Dest (host only) >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 70 9 79] /Contents (web) /A << /S /URI /URI (https://example.invalid/) >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [20 0 29 9] /Contents (button) "
        "/A << /S /GoTo /D (2) >> >>",
    }));
    const std::vector<std::string> hostObjects = {
        "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(1) [4 0 R /Fit] (2) [4 0 R /Fit] "
        "(host only) [4 0 R /Fit]] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (host) /Dest (1) >>",
    };
    struct Import {
        const char* range;
        int at;
    };
    struct Case {
        const char* name;
        std::vector<Import> imports;
        bool inRun;
        // The first imported page's annotations; the copies go in after the host's first page.
        std::vector<std::string> targets;
        std::vector<int> pagesLosingLinksAtTheEnd;  // counted from 0
    };
    // Copies go in behind the host's first page, so with "1,3" the source's page 3 becomes page 3
    // of the result. A link whose target is missing disappears, while a button stays and loses
    // only its action. The unknown name appears in no row, though the host could resolve it. In
    // the last row page 1 is inserted ahead of page 2, which moves that page on to position 3.
    const Case cases[] = {
        {"every target copied", {{"1,2,3", 1}}, false,
         {"named>3 XYZ 10 20 null", "named action>4 Fit", "old name>3 XYZ 10 20 null", "explicit>3 FitH 30",
          "explicit action>4 Fit", "by number>4 Fit", "web", "button>4 Fit"},
         {}},
        {"no target copied", {{"1", 1}}, false, {"web", "button"}, {}},
        {"one target copied", {{"1,3", 1}}, false,
         {"named action>3 Fit", "explicit action>3 Fit", "by number>3 Fit", "web", "button>3 Fit"}, {}},
        {"the target comes later in the run", {{"1", 1}, {"3", 2}}, true,
         {"named action>3 Fit", "explicit action>3 Fit", "by number>3 Fit", "web", "button>3 Fit"}, {1}},
        {"the target came earlier in the run", {{"2", 1}, {"1", 1}}, true,
         {"named>3 XYZ 10 20 null", "old name>3 XYZ 10 20 null", "explicit>3 FitH 30", "web", "button"}, {1}},
    };
    fz_context* ctx = vtq::ctx();
    for (const Case& c : cases) {
        auto host = open(makeRawPdf(folder, "host.pdf", hostObjects));
        if (c.inRun) {
            host->BeginImportRun(source.get());
        }
        for (const Import& import : c.imports) {
            ASSERT_EQ(host->ImportPages(source.get(), import.range, import.at), 1) << c.name;
        }
        // Within a run a target may still arrive with a later import, so links without one are
        // settled when the run ends. The result names the pages that changed then. Outside a run
        // there is nothing to settle and the list is empty.
        EXPECT_EQ(host->EndImportRun(), c.pagesLosingLinksAtTheEnd) << c.name;
        EXPECT_EQ(annotationTargets(*host, 1), c.targets) << c.name;
        // The host's own link leads to its second page, which the inserted copies have pushed to
        // the end. It uses the name (1) as the source does, so this shows that the source's name
        // did not replace the host's.
        const int last = host->GetPageCount();
        EXPECT_EQ(annotationTargets(*host, 0), std::vector<std::string>{"host>" + std::to_string(last) + " Fit"})
            << c.name;
        // A /Dests dictionary beside the host's name tree would hide the tree from MuPDF.
        EXPECT_FALSE(pdf_dict_getp(ctx, pdf_trailer(ctx, host->GetDocument()), "Root/Dests")) << c.name;
        auto out = folder.file("out.pdf");
        ASSERT_TRUE(host->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out)) << c.name;
    }
}

}  // namespace

namespace {

// An action and the actions after it, depth first: "S>page" for a go-to (its page counted from 1
// as the document resolves it, "-" for none), the type alone for another action.
void describeChain(VTQPDFDocument& doc, pdf_obj* action, std::vector<std::string>& out, int depth = 0)
{
    fz_context* ctx = vtq::ctx();
    // Actions may refer back to each other through /Next, so the depth limit is what ends a loop.
    if (!pdf_is_dict(ctx, action) || depth > 16)
        return;
    std::string text = pdf_to_name(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)));
    if (text == "GoTo") {
        const int page = vtq::nav::destinationPageIndex(
            doc.GetDocument(), vtq::nav::resolveDestination(doc.GetDocument(), pdf_dict_get(ctx, action, PDF_NAME(D))));
        text += ">" + (page < 0 ? std::string("-") : std::to_string(page + 1));
    }
    out.push_back(text);
    // /Next holds either one action or an array of them. A dictionary has array length 0, so only
    // one of the two branches below does anything.
    pdf_obj* next = pdf_dict_get(ctx, action, PDF_NAME(Next));
    if (pdf_is_dict(ctx, next))
        describeChain(doc, next, out, depth + 1);
    for (int i = 0; i < pdf_array_len(ctx, next); ++i)
        describeChain(doc, pdf_array_get(ctx, next, i), out, depth + 1);
}

// "who key: chain" for the /A of each annotation of the page at `index` and each entry of its
// and the page's /AA, the entries in key order.
std::vector<std::string> actionChains(VTQPDFDocument& doc, int index)
{
    fz_context* ctx = vtq::ctx();
    std::vector<std::string> lines;
    const auto chain = [&](const std::string& who, pdf_obj* action) {
        std::vector<std::string> steps;
        describeChain(doc, action, steps);
        std::string line = who + ":";
        for (const std::string& step : steps)
            line += " " + step;
        lines.push_back(line);
    };
    const auto additional = [&](const std::string& who, pdf_obj* holder) {
        pdf_obj* aa = pdf_dict_get(ctx, holder, PDF_NAME(AA));
        std::vector<std::string> keys;
        for (int i = 0; i < pdf_dict_len(ctx, aa); ++i)
            keys.push_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, aa, i)));
        // The order of keys in a dictionary carries no meaning and may change on copying; sorting
        // keeps the expected lines stable.
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys)
            chain(who + " " + key, pdf_dict_gets(ctx, aa, key.c_str()));
    };
    pdf_obj* page = pdf_lookup_page_obj(ctx, doc.GetDocument(), index);
    additional("page", page);
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
        pdf_obj* annot = pdf_array_get(ctx, annots, i);
        const std::string who = pdf_dict_get_text_string(ctx, annot, PDF_NAME(Contents));
        if (pdf_dict_get(ctx, annot, PDF_NAME(A)))
            chain(who + " A", pdf_dict_get(ctx, annot, PDF_NAME(A)));
        additional(who, annot);
    }
    return lines;
}

// Every action of a copied page's chains, not only a link's first one, leads to the copy of its
// page or leaves its chain, the actions after it taking its place; none keeps a destination in
// the source, which would bring a source page along or lead nowhere.
TEST(PageOperations, EveryActionOfAnImportedChainLeadsToACopiedPageOrLeaves)
{
    FixtureFolder folder;
    // The link's chain leads to pages 1, 2 and 3 in turn. The web link is followed by an array
    // whose first action finds its destination through a separate object, number 9. The button and
    // the page keep their actions under /AA, so a copy that looks at /A alone would miss them.
    auto source = open(makeRawPdf(folder, "chains.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Dests << /one [3 0 R /Fit] /three [5 0 R /Fit] >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [6 0 R 7 0 R 8 0 R] /AA << /O << /S /GoTo /D [5 0 R /Fit] >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 10 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (link) /A << /S /GoTo /D [3 0 R /Fit] "
        "/Next << /S /GoTo /D [4 0 R /Fit] /Next << /S /GoTo /D (three) >> >> >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 10 9 19] /Contents (web) /A << /S /URI /URI (https://example.invalid/) "
        "/Next [<< /S /GoTo /D 9 0 R >> << /S /GoTo /D (three) >> << /S /Named /N /NextPage >>] >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [20 0 29 9] /Contents (button) "
        "/AA << /U << /S /GoTo /D [4 0 R /Fit] /Next << /S /GoTo /D [5 0 R /Fit] >> >> /D << /S /GoTo /D /one >> >> >>",
        "[4 0 R /XYZ 0 0 null]",
        "<< /Length 9 >>\nstream\n0 0 m 1 1\nendstream",
    }));
    struct Import {
        const char* range;
        int at;
    };
    struct Case {
        const char* name;
        std::vector<Import> imports;
        bool inRun;
        std::vector<std::string> chains;  // of the copy of the source's first page
        std::vector<int> pagesChangedAtTheEnd;
    };
    // Expected whenever pages 1 and 3 are copied and page 2 is not. The link's middle step falls
    // out and the step to page 3 moves up. The button's U began with the missing page, so its
    // follow-up becomes the first action.
    const std::vector<std::string> withoutPageTwo = {
        "page O: GoTo>3", "link A: GoTo>2 GoTo>3", "web A: URI GoTo>3 Named", "button D: GoTo>2", "button U: GoTo>3"};
    // With the first page alone, chains that led only to missing pages vanish with their keys,
    // such as the page's O and the button's U. "URI" and "Named" have no page destination and stay
    // in their places.
    const Case cases[] = {
        {"every page", {{"1,2,3", 1}}, false,
         {"page O: GoTo>4", "link A: GoTo>2 GoTo>3 GoTo>4", "web A: URI GoTo>3 GoTo>4 Named", "button D: GoTo>2",
          "button U: GoTo>3 GoTo>4"},
         {}},
        {"the first page alone", {{"1", 1}}, false, {"link A: GoTo>2", "web A: URI Named", "button D: GoTo>2"}, {}},
        {"without the page between", {{"1,3", 1}}, false, withoutPageTwo, {}},
        {"the page comes later in the run", {{"1", 1}, {"3", 2}}, true, withoutPageTwo, {1}},
        {"the page came earlier in the run", {{"3", 1}, {"1", 1}}, true, withoutPageTwo, {1}},
    };
    fz_context* ctx = vtq::ctx();
    for (const Case& c : cases) {
        auto doc = open(folder.makePdf("target.pdf", 1));
        // Opened only for the rows that test a run, whereas EndImportRun below is called for each
        // row and must return an empty list when no run was begun.
        if (c.inRun)
            doc->BeginImportRun(source.get());
        for (const Import& import : c.imports)
            ASSERT_EQ(doc->ImportPages(source.get(), import.range, import.at), 1) << c.name;
        EXPECT_EQ(doc->EndImportRun(), c.pagesChangedAtTheEnd) << c.name;
        EXPECT_EQ(actionChains(*doc, 1), c.chains) << c.name;
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out)) << c.name;
        // No page of the source came along with a destination.
        auto saved = open(out);
        // Counted in the saved file, over the whole object table: a full save would write a source
        // page that some action still referred to, and the count would then exceed the pages of
        // the tree.
        int pages = 0;
        for (int i = 1; i < pdf_xref_len(ctx, saved->GetDocument()); ++i) {
            pdf_obj* obj = pdf_load_object(ctx, saved->GetDocument(), i);
            pages += pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
            pdf_drop_obj(ctx, obj);
        }
        EXPECT_EQ(pages, saved->GetPageCount()) << c.name;
    }
}

}  // namespace

namespace {

// A page put in another's place takes over what led to it: outline items, names in the catalogue
// and in the name tree, and links, each with its view; what led elsewhere stays.
TEST(PageOperations, APageInAnothersPlaceTakesOverWhatLedToIt)
{
    FixtureFolder folder;
    auto doc = open(makeRawPdf(folder, "led.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R /Dests << /two [4 0 R /Fit] /three [5 0 R /Fit] >> "
        "/Names << /Dests << /Names [(tree) [4 0 R /XYZ 0 50 null]] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [9 0 R] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Annots [10 0 R] >>",
        "<< /Type /Outlines /First 7 0 R /Last 8 0 R /Count 2 >>",
        "<< /Title (Two) /Parent 6 0 R /Next 8 0 R /A << /S /GoTo /D [4 0 R /XYZ 0 100 null] >> >>",
        "<< /Title (Three) /Parent 6 0 R /Prev 7 0 R /Dest [5 0 R /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (to two) /Dest [4 0 R /FitH 30] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (by name) /A << /S /GoTo /D (tree) >> >>",
    }));
    // There are three pages, so index 3 does not exist and the call is refused.
    EXPECT_EQ(doc->RedirectPageDestinations(1, 3), 0);
    // The new page takes index 1 and pushes the old one to 2. What led to the old page is
    // redirected next, and only then is it removed, because removing a page takes the bookmarks
    // that lead to it along.
    ASSERT_EQ(doc->InsertPage(1, {200, 200}), 1);
    ASSERT_EQ(doc->RedirectPageDestinations(2, 1), 1);
    ASSERT_EQ(doc->RemovePage(2), 1);
    EXPECT_EQ(outlineLines(*doc), (std::vector<std::string>{"Two:2", "Three:3"}));
    // This lists the catalogue's names only. The one in the name tree is checked through the link
    // "by name" two lines further down, which resolves to page 2 with its own view.
    EXPECT_EQ(namedDestinations(*doc), (std::vector<std::string>{"two:2", "three:3"}));
    EXPECT_EQ(annotationTargets(*doc, 0), std::vector<std::string>{"to two>2 FitH 30"});
    EXPECT_EQ(annotationTargets(*doc, 2), std::vector<std::string>{"by name>2 XYZ 0 50 null"});
    // The page it replaced is reached from nowhere: a full save leaves it out.
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    // One page was added and one removed, so three page objects may remain in the file. A fourth
    // would mean that something still refers to the replaced page.
    EXPECT_EQ(orlo::test::pageObjectsInFile(out), 3u);
}

}  // namespace
