/*
 * Checks how page ranges are read and how a form is added to a page's content and taken out again.
 * The second test builds a raw PDF whose objects are referred to by number, adds a mark after the
 * page's own content and a row of tiles before it, and reads the resulting streams back. It then
 * removes the mark by its resource name and saves, so its steps depend on their order.
 */
#include "PageFixtures.h"

#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// Returns the decoded bytes. They are copied into the string first because the data pointer
// belongs to the buffer and dies with it.
std::string streamText(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    fz_buffer* buf = pdf_load_stream(ctx, stream);
    unsigned char* data = nullptr;
    size_t n = fz_buffer_storage(ctx, buf, &data);
    std::string s((const char*)data, n);
    fz_drop_buffer(ctx, buf);
    return s;
}

TEST(ContentEngine, PageRangesAreReadAsTheMakersWriteThem)
{
    struct Case {
        const char* range;
        std::vector<int> pages;
    };
    // Indexes count from 0 in a document of 10 pages. "-5" reads like "5-", from index 5 to the
    // end; "8-20" is cut at index 9; "12" selects nothing; a lone "-" means the last page.
    const Case cases[] = {
        {"0,2,4", {0, 2, 4}}, {"3-5", {3, 4, 5}}, {"5-", {5, 6, 7, 8, 9}}, {"-5", {5, 6, 7, 8, 9}},
        {"8-20", {8, 9}}, {"12", {}}, {"-", {9}}, {"", {0}},
    };
    for (const Case& c : cases) {
        std::vector<int> found;
        for (int i = 0; i < 10; ++i)
            if (VTQPDFContentEngineFX::NumberInString(i, 10, c.range))
                found.push_back(i);
        EXPECT_EQ(found, c.pages) << c.range;
    }
    EXPECT_EQ(VTQPDFContentEngineFX::NumberInString(0, 10, nullptr), 0);
}

TEST(ContentEngine, MarksArePlacedAndTakenOffAgain)
{
    FixtureFolder folder;
    // Objects are numbered by position: 3 is the first page, 5 the form, 6 the graphics state, and
    // 8 a page that names itself as its Parent.
    auto path = makeRawPdf(folder, "marks.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 /MediaBox [0 0 595 842] /Resources << /Font << /F 7 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /CropBox [10 10 600 800] /Contents 4 0 R >>",
        streamObject("", "0 0 1 rg 0 0 50 50 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "1 0 0 rg 0 0 10 10 re f"),
        "<< /Type /ExtGState /ca 0.5 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 8 0 R /CropBox [0 0 0 0] >>",
    });
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = doc.GetDocument();
    pdf_obj* page = pdf_lookup_page_obj(ctx, pdf, 0);
    // The crop box reaches to x 600 but the inherited media box ends at 595, so the result is
    // their overlap: 10 to 595 across, with the top at 800.
    fz_rect bounds = VTQPDFContentEngineFX::GetPageBounds(page);
    EXPECT_EQ(bounds.x0, 10);
    EXPECT_EQ(bounds.x1, 595);
    EXPECT_EQ(bounds.y1, 800);
    // A page whose Parent chain loops has no box of its own: the default letter size.
    fz_rect fallback = VTQPDFContentEngineFX::GetPageBounds(pdf_lookup_page_obj(ctx, pdf, 1));
    EXPECT_EQ(fallback.x1, 612);
    EXPECT_EQ(fallback.y1, 792);

    // References made here by number are owned by the test and dropped once both calls are done.
    pdf_obj* form = pdf_new_indirect(ctx, pdf, 5, 0);
    pdf_obj* state = pdf_new_indirect(ctx, pdf, 6, 0);
    VTQPDFContentEngineFX::GenerateNewContent(form, fz_make_matrix(1, 0, 0, 1, 100, 50), state, page, false);
    VTQPDFContentEngineFX::GenerateNewContentForFullScreen(form, {fz_translate(0, 0), fz_translate(20, 0), fz_translate(40, 0)},
                                                          nullptr, page, true);
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    // The single content stream became an array: the tiles placed with `true` at index 0, the
    // original at 1, the mark placed with `false` at 2.
    ASSERT_EQ(pdf_array_len(ctx, contents), 3);
    EXPECT_EQ(streamText(pdf_array_get(ctx, contents, 2)),
              "q\n1.000000 0.000000 0.000000 1.000000 100.000000 50.000000 cm\n/VTQ_GS1 gs\n/VTQ_FM1 Do\nQ\n");
    std::string tiles = streamText(pdf_array_get(ctx, contents, 0));
    // One q for each of the three matrices, so a tile's shift does not carry over to the next.
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 'q'), 3);
    EXPECT_NE(tiles.find("/VTQ_FM2 Do"), std::string::npos);
    EXPECT_TRUE(pdf_dict_getp(ctx, page, "Resources/Font/F"));  // the inherited font stays reachable

    VTQPDFContentEngineFX::RemoveFromPageContent(page, "VTQ_FM1");
    // Removal cuts out just the Do operator and its name. The surrounding q, cm, gs and Q remain
    // balanced and draw nothing.
    EXPECT_EQ(streamText(pdf_array_get(ctx, contents, 2)),
              "q\n1.000000 0.000000 0.000000 1.000000 100.000000 50.000000 cm\n/VTQ_GS1 gs\n\nQ\n");
    EXPECT_NE(streamText(pdf_array_get(ctx, contents, 0)).find("/VTQ_FM2 Do"), std::string::npos);
    pdf_drop_obj(ctx, form);
    pdf_drop_obj(ctx, state);

    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

}  // namespace
