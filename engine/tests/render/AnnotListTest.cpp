#include "RenderTestSupport.h"
#include "../page/PageFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/AnnotList.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

std::string appearance(const char* color)
{
    return streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", std::string(color) + " rg 0 0 10 10 re f");
}

// /Annots: a commented Text note near the lower right corner, a stored pop-up, a Redact with
// contents, a Square with empty contents, a direct Highlight with contents, a widget, and a
// square hidden from view but printable.
std::filesystem::path annotFixture(const FixtureFolder& folder, const std::string& acroForm = "")
{
    return makeRawPdf(folder, "annots.pdf", {
        "<< /Type /Catalog /Pages 2 0 R " + acroForm + ">>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 6 0 R 7 0 R"
        " << /Type /Annot /Subtype /Highlight /Rect [10 250 50 270] /Contents (direct) /F 4 >> 8 0 R 9 0 R] >>",
        "<< /Type /Annot /Subtype /Text /Rect [250 20 270 40] /Contents (note) /T (me) /F 4 /AP << /N 10 0 R >> >>",
        "<< /Type /Annot /Subtype /Popup /Rect [0 0 100 100] /F 4 >>",
        "<< /Type /Annot /Subtype /Redact /Rect [10 10 40 40] /Contents (gone) /F 4 >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 100 140 140] /Contents () /F 4 /AP << /N 10 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /Rect [150 150 190 190] /F 4 /AP << /N 11 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [200 200 240 240] /F 36 /AP << /N 12 0 R >> >>",
        appearance("1 0 0"),
        appearance("0 1 0"),
        appearance("0 0 1"),
    });
}

struct Drawn {
    fz_pixmap* pix = nullptr;
    explicit Drawn(AnnotList& list, bool printing, uint32_t passes)
    {
        fz_context* ctx = vtq::ctx();
        pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 300, 300, nullptr, 1);
        fz_clear_pixmap(ctx, pix);
        fz_device* dev = fz_new_draw_device(ctx, fz_identity, pix);
        // Page space to pixels, y down.
        list.DisplayAnnots(dev, printing, fz_make_matrix(1, 0, 0, -1, 0, 300), passes, nullptr, nullptr);
        fz_close_device(ctx, dev);
        fz_drop_device(ctx, dev);
    }
    ~Drawn() { fz_drop_pixmap(vtq::ctx(), pix); }
    bool inked(int x, int y) const { return pix->samples[((300 - y) * pix->w + x) * 4 + 3] != 0; }
};

}  // namespace

TEST(AnnotList, ListsReadAnnotationsThenGeneratedPopups)
{
    FixtureFolder folder;
    auto doc = openDocument(annotFixture(folder));
    VTQPDFPage page(doc.get(), 0);
    fz_context* ctx = vtq::ctx();
    AnnotList list(doc->GetDocument(), page.GetPageDict());
    ASSERT_EQ(list.ReadCount(), 6u);  // the stored pop-up is not listed
    ASSERT_EQ(list.Count(), 8u);      // the note and the highlight get pop-ups
    EXPECT_EQ(list.GetPopup(1), nullptr);  // Redact
    EXPECT_EQ(list.GetPopup(2), nullptr);  // empty contents

    pdf_obj* notePopup = list.GetPopup(0);
    ASSERT_EQ(notePopup, list.GetAnnot(6));
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, notePopup, PDF_NAME(Contents)), "note");
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, notePopup, PDF_NAME(T)), "me");
    // Near the lower right corner: above the note, aligned to its right edge.
    fz_rect r = pdf_dict_get_rect(ctx, notePopup, PDF_NAME(Rect));
    EXPECT_EQ(r.x0, 70);
    EXPECT_EQ(r.y0, 40);
    // Elsewhere: below, kept inside the page and above y = 0.
    fz_rect h = pdf_dict_get_rect(ctx, list.GetPopup(3), PDF_NAME(Rect));
    EXPECT_EQ(h.x0, 10);
    EXPECT_EQ(h.y0, 50);

    // The direct annotation is now an indirect object of the document.
    pdf_obj* annots = pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Annots));
    ASSERT_TRUE(pdf_is_indirect(ctx, pdf_array_get(ctx, annots, 4)));
    EXPECT_EQ(pdf_resolve_indirect(ctx, pdf_array_get(ctx, annots, 4)), list.GetAnnot(3));
    EXPECT_EQ(pdf_array_len(ctx, annots), 7);
}

TEST(AnnotList, PassesChooseByKindAndFlags)
{
    FixtureFolder folder;
    auto doc = openDocument(annotFixture(folder));
    VTQPDFPage page(doc.get(), 0);
    AnnotList list(doc->GetDocument(), page.GetPageDict());
    Drawn view(list, false, 1);
    EXPECT_TRUE(view.inked(260, 30));    // the note
    EXPECT_FALSE(view.inked(170, 170));  // widget: other pass
    EXPECT_FALSE(view.inked(220, 220));  // no view
    Drawn widgets(list, false, 2);
    EXPECT_TRUE(widgets.inked(170, 170));
    EXPECT_FALSE(widgets.inked(260, 30));
    Drawn print(list, true, 3);
    EXPECT_TRUE(print.inked(220, 220));  // printable, only hidden from view
    EXPECT_TRUE(print.inked(170, 170));
}

TEST(AnnotList, NeedAppearancesGivesCheckBoxesTheirParentsState)
{
    FixtureFolder folder;
    auto doc = openDocument(makeRawPdf(folder, "form.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /NeedAppearances true >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R 6 0 R] >>",
        "<< /FT /Btn /T (box) /AS /Yes /Kids [5 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /Rect [0 0 10 10] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /Ff 65536 /Rect [20 0 30 10] >>",
    }));
    VTQPDFPage page(doc.get(), 0);
    AnnotList list(doc->GetDocument(), page.GetPageDict());
    fz_context* ctx = vtq::ctx();
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, list.GetAnnot(0), PDF_NAME(AS))), "Yes");
    EXPECT_EQ(pdf_dict_get(ctx, list.GetAnnot(1), PDF_NAME(AS)), nullptr);  // a push button
}
