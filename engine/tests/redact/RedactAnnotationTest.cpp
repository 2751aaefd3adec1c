// The redaction annotation object: what it reads from and writes into the annotation dictionary,
// its two appearances, and the overlay that an applied mark leaves on the page.
#include "core/annots/VTQPDFAnnotation.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"
#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

#include <memory>

namespace orlo::test {
namespace {

using Sign = std::unique_ptr<VTQPDFCipherSign>;
using Color = VTQPDFCipherSign::Color;

// A one-page document in its own folder, with helpers that read PDF objects back as plain C++
// values. The members are destroyed from the last up, so the page goes before the document and the
// document before its folder. A test declares its signs after the Page, which releases them first.
struct Page {
    FixtureFolder folder;
    VTQPDFDocument doc;
    std::unique_ptr<VTQPDFPage> page;
    fz_context* ctx = vtq::ctx();

    // A fatal assertion cannot be used in a constructor, so a failed load is recorded and
    // construction goes on.
    explicit Page(const std::string& description = "%%MediaBox 0 0 300 300\n")
    {
        const auto in = folder.makePdfFromPages("in.pdf", {description});
        EXPECT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        page = std::make_unique<VTQPDFPage>(&doc, 0);
    }
    pdf_obj* dict() const { return page->GetPageDict(); }
    // A page without "Annots" counts as 0, because MuPDF gives length 0 for anything that is not
    // an array.
    int annotCount() const { return pdf_array_len(ctx, pdf_dict_get(ctx, dict(), PDF_NAME(Annots))); }
    // Without an annotation a new mark is put on the page; with one, the sign works on that
    // dictionary. The caller owns the sign, not the dictionary.
    Sign sign(pdf_obj* annot = nullptr) { return Sign(VTQPDFCipherGetSign(page.get(), annot)); }
    std::string string(pdf_obj* annot, const char* key) const
    {
        // A missing key reads as an empty string. Taking the length from MuPDF keeps any zero
        // bytes within the string.
        pdf_obj* s = pdf_dict_gets(ctx, annot, key);
        return std::string(pdf_to_str_buf(ctx, s), pdf_to_str_len(ctx, s));
    }
    std::string content(pdf_obj* stream) const
    {
        fz_buffer* buf = pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        // The data pointer leads into the buffer, so the bytes are copied into the string before
        // the buffer is dropped.
        const size_t len = fz_buffer_storage(ctx, buf, &data);
        std::string s((const char*)data, len);
        fz_drop_buffer(ctx, buf);
        return s;
    }
    std::vector<float> numbers(pdf_obj* array) const
    {
        std::vector<float> out;
        // A missing array gives an empty vector, which the tests compare against like any other
        // value.
        for (int i = 0; i < pdf_array_len(ctx, array); ++i)
            out.push_back(pdf_array_get_real(ctx, array, i));
        return out;
    }
    std::filesystem::path save()
    {
        // The name is fixed, so a second save in the same test writes to the same path.
        const auto out = folder.file("out.pdf");
        EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        return out;
    }
};

TEST(RedactAnnotation, NewMarkDrawnWithDefaults)
{
    Page p;
    Sign s = p.sign();
    ASSERT_NE(s->GetAnnot(), nullptr);
    EXPECT_EQ(p.annotCount(), 1);  // on the page before anything is drawn
    // The popup rectangle checked below follows from these numbers: with 0.75 taken off each side,
    // 10 becomes 10.75 and 110 becomes 109.25, so the default border width is 1.5.
    s->SetRect({10, 20, 110, 70});
    s->Drawredact(0);
    pdf_obj* a = s->GetAnnot();
    EXPECT_EQ(p.string(a, "DA"), "0 g /Helvetica 0 Tf ");
    // No colour was set, so none is recorded, although the overlay is painted with the default
    // white checked further down.
    EXPECT_FALSE(pdf_dict_gets(p.ctx, a, "IC"));
    EXPECT_FALSE(pdf_dict_gets(p.ctx, a, "AFC"));
    EXPECT_FALSE(pdf_dict_gets(p.ctx, a, "OC"));
    EXPECT_EQ(pdf_dict_get_int(p.ctx, a, PDF_NAME(F)), 4);
    EXPECT_TRUE(pdf_name_eq(p.ctx, pdf_dict_get(p.ctx, a, PDF_NAME(Subtype)), PDF_NAME(Redact)));
    pdf_obj* ro = pdf_dict_gets(p.ctx, a, "RO");
    ASSERT_TRUE(pdf_is_stream(p.ctx, ro));
    // "RO", "AP/R" and "AP/D" must be references to one stream. Comparing object numbers proves
    // that; comparing contents would also accept copies.
    EXPECT_EQ(pdf_to_num(p.ctx, ro), (int)s->GetOverlayObjNum());
    EXPECT_EQ(pdf_to_num(p.ctx, pdf_dict_getp(p.ctx, a, "AP/R")), pdf_to_num(p.ctx, ro));
    EXPECT_EQ(pdf_to_num(p.ctx, pdf_dict_getp(p.ctx, a, "AP/D")), pdf_to_num(p.ctx, ro));
    EXPECT_TRUE(pdf_is_stream(p.ctx, pdf_dict_getp(p.ctx, a, "AP/N")));
    EXPECT_NE(p.content(ro).find("1 g\n"), std::string::npos);  // filled white
    pdf_obj* popup = pdf_dict_get(p.ctx, a, PDF_NAME(Popup));
    ASSERT_TRUE(pdf_is_dict(p.ctx, popup));
    EXPECT_EQ(pdf_dict_get_int(p.ctx, popup, PDF_NAME(F)), 28);
    EXPECT_EQ(pdf_to_num(p.ctx, pdf_dict_get(p.ctx, popup, PDF_NAME(Parent))), pdf_to_num(p.ctx, a));
    // The popup lies over the areas inset by half the default border width.
    EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, popup, PDF_NAME(Rect))), (std::vector<float>{10.75f, 20.75f, 109.25f, 69.25f}));
    EXPECT_TRUE(runTool({"qpdf", "--check", p.save().string()}).exitCode == 0);
}

TEST(RedactAnnotation, AreasWithoutWidthOrHeightAreDropped)
{
    // Areas add up over the calls, and "Rect" is the box around those kept. In the first case the
    // area from (20, 20) to (20, 40) has no width, so the box stays at 0 0 10 10; in the second it
    // grows to 0 0 60 80.
    struct Case {
        std::vector<fz_rect> areas;
        std::vector<float> rect;
        size_t kept;
    } cases[] = {
        {{{0, 0, 10, 10}, {20, 20, 20, 40}}, {0, 0, 10, 10}, 1},
        {{{0, 0, 10, 10}, {50, 5, 60, 80}}, {0, 0, 60, 80}, 2},
        {{{5, 5, 5, 9}}, {0, 0, 0, 0}, 0},
        {{{5, 5, 9, 5}}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Page p;
        Sign s = p.sign();
        for (fz_rect r : c.areas)
            s->SetRect(r);
        EXPECT_EQ(s->GetRect().size(), c.kept);
        EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, s->GetAnnot(), PDF_NAME(Rect))), c.rect);
        // Each kept area takes eight numbers. With none kept, a missing array and an empty one
        // both pass.
        EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, s->GetAnnot(), PDF_NAME(QuadPoints))).size(), 8 * c.kept);
    }
}

TEST(RedactAnnotation, QuadPointsGiveOneAreaPerCompleteGroup)
{
    Page p;
    pdf_obj* annot = pdf_add_new_dict(p.ctx, p.doc.GetDocument(), 4);
    pdf_obj* quads = pdf_dict_put_array(p.ctx, annot, PDF_NAME(QuadPoints), 12);
    // Twelve numbers make one group of eight and a rest of four, which must not become an area.
    // The corners of the full group span x from 10 to 90 and y from 20 to 50.
    for (float v : {10.f, 50.f, 90.f, 50.f, 10.f, 20.f, 90.f, 20.f, 1.f, 2.f, 3.f, 4.f})
        pdf_array_push_real(p.ctx, quads, v);
    // Covers the whole page on purpose: if the area came from "Rect" instead of "QuadPoints", the
    // comparison below would fail.
    pdf_dict_put_rect(p.ctx, annot, PDF_NAME(Rect), {0, 0, 300, 300});
    Sign s = p.sign(annot);
    ASSERT_EQ(s->GetRect().size(), 1u);
    const fz_rect r = s->GetRect()[0];
    EXPECT_EQ((std::vector<float>{r.x0, r.y0, r.x1, r.y1}), (std::vector<float>{10, 20, 90, 50}));
    // pdf_add_new_dict hands its reference to the caller. Dropping it gives up the test's hold,
    // while the document keeps the object.
    pdf_drop_obj(p.ctx, annot);
}

TEST(RedactAnnotation, DefaultAppearanceReadAndWritten)
{
    // Colours are read into whole numbers from 0 to 255 with the fraction cut off: 0.5 * 255 =
    // 127.5 becomes 127 and is written back as 127 / 255 = 0.498039, while 0.2 gives 51 and
    // returns as 0.2. In the first case 0.05 is still reported as the size, but it switches
    // automatic sizing on, and that is written as size 0.
    struct Case {
        const char* da;
        Color fill;
        float size, charSpace, wordSpace;
        bool autoSize;
        const char* written;
    } cases[] = {
        {"0.5 G /F1 0.05 Tf", {127}, 0.05f, 0, 0, true, "0.498039 g /F1 0 Tf "},
        {"1 0 0 RG /Helvetica 12 Tf ", {255, 0, 0}, 12, 0, 0, false, "1 0 0 rg /Helvetica 12 Tf "},
        // The non-stroking colour is the text's, wherever a stroking one stands.
        {"0 G 0 0 1 rg /Helv 9 Tf", {0, 0, 255}, 9, 0, 0, false, "0 0 1 rg /Helv 9 Tf "},
        {"0 0 1 rg 1 G /Helv 9 Tf", {0, 0, 255}, 9, 0, 0, false, "0 0 1 rg /Helv 9 Tf "},
        {"0.2 g 2 Tc 3.5 Tw /Cour 8 Tf", {51}, 8, 2, 3.5f, false, "0.2 g 2 Tc 3.5 Tw /Cour 8 Tf "},
        // An operator without its operands is passed over; the first of two occurrences decides.
        {"rg /F2 7 Tf /F3 9 Tf", {}, 7, 0, 0, false, "0 g /F2 7 Tf "},
    };
    for (const Case& c : cases) {
        Page p;
        Sign s = p.sign();
        s->ReadDA(c.da);
        EXPECT_EQ(s->GetTextFillColor(), c.fill) << c.da;
        EXPECT_FLOAT_EQ(s->GetTextFontSize(), c.size) << c.da;
        EXPECT_FLOAT_EQ(s->GetTextCharSpace(), c.charSpace) << c.da;
        EXPECT_FLOAT_EQ(s->GetTextWordSpace(), c.wordSpace) << c.da;
        EXPECT_EQ(s->GetAutoFontSizeWithRect(), c.autoSize) << c.da;
        // Writes back what ReadDA left in the sign, so the string compared next shows the whole
        // round trip.
        s->SetDA();
        EXPECT_EQ(p.string(s->GetAnnot(), "DA"), c.written) << c.da;
    }
}

TEST(RedactAnnotation, NumbersAreWrittenWithoutExponents)
{
    Page p;
    Sign s = p.sign();
    // In the shortest general format these two values would come out as 1e-05 and 1.23457e+06, and
    // PDF has no exponents in its numbers. The setters update "DA" themselves; nothing is drawn in
    // this test.
    s->SetCharSpace(0.00001f);
    s->SetWordSpace(1234567.f);
    const std::string da = p.string(s->GetAnnot(), "DA");
    // Only the part before the font name is searched, because Helvetica has an e of its own.
    EXPECT_EQ(da.substr(0, da.find('/')).find('e'), std::string::npos) << da;
    EXPECT_NE(da.find("1234567 Tw"), std::string::npos) << da;
}

TEST(RedactAnnotation, AppearancesOfAMarkedArea)
{
    Page p;
    Sign s = p.sign();
    // The border width is put into the dictionary behind the sign's back, so LoadRedact must run
    // again before the sign knows of it.
    pdf_obj* bs = pdf_dict_put_dict(p.ctx, s->GetAnnot(), PDF_NAME(BS), 1);
    pdf_dict_put_real(p.ctx, bs, PDF_NAME(W), 2);
    s->LoadRedact(s->GetAnnot());
    s->SetRect({0, 0, 100, 50});
    // Two pairs of colours are easily confused. The sign colours paint the mark as it looks before
    // it is applied, here a red area with a blue border; SetFillColor paints the overlay that is
    // left afterwards, here black.
    s->SetSignFillColor(255, 0, 0);
    s->SetSignStrokeColor(0, 0, 255);
    s->SetFillColor(0, 0, 0);
    s->Drawredact(0);
    pdf_obj* a = s->GetAnnot();
    const std::string normal = p.content(pdf_dict_getp(p.ctx, a, "AP/N"));
    // With a border 2 wide the outline runs 1 inside the area, so the stroke covers 0 to 2 and
    // stays within it. The fill starts at 2, where the stroke ends: 2 to 98 across and 2 to 48 up.
    EXPECT_EQ(normal, "0 0 1 RG\n1 0 0 rg\n2 w\n1 0 0 1 0 0 cm\n"
                      "1 1 m\n99 1 l\n99 49 l\n1 49 l\n1 1 l\ns\n"
                      "2 2 m\n98 2 l\n98 48 l\n2 48 l\n2 2 l\nf\n");
    pdf_obj* ro = pdf_dict_gets(p.ctx, a, "RO");
    // The overlay fill reaches the edges of the area without an inset. The empty q and Q at the
    // end is where overlay text would stand; none is set here.
    EXPECT_EQ(p.content(ro), "q\n0 0 0 rg\n1 0 0 1 0 0 cm\n0 0 m\n100 0 l\n100 50 l\n0 50 l\n0 0 l\nf\nQ\nq\nQ\n");
    // The overlay's box is the area as marked, so that no edge of the fill is clipped away.
    EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, ro, PDF_NAME(BBox))), (std::vector<float>{0, 0, 100, 50}));
    EXPECT_EQ(p.numbers(pdf_dict_gets(p.ctx, a, "AFC")), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, a, PDF_NAME(IC))), (std::vector<float>{0, 0, 0}));
    // One area: "QuadPoints" stays as SetRect wrote it, before the inset.
    EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, a, PDF_NAME(QuadPoints))), (std::vector<float>{0, 50, 100, 50, 0, 0, 100, 0}));
    // Both appearances draw as mutool sees them.
    const auto out = p.save();
    EXPECT_EQ(runTool({"qpdf", "--check", out.string()}).exitCode, 0);
    const ToolResult trace = runTool({"mutool", "draw", "-F", "trace", out.string(), "1"});
    EXPECT_NE(trace.output.find("fill_path"), std::string::npos) << trace.output;
}

TEST(RedactAnnotation, ColoursReadBackFromTheDictionaryAndTheOverlay)
{
    Page p;
    Sign s = p.sign();
    s->SetRect({10, 10, 60, 40});
    // 254 and 128 are not at the ends of the range, so the comparison below also shows that the
    // way through fractions of 1 and back loses nothing.
    s->SetFillColor(254, 0, 128);
    s->SetTextFillColor(255, 0, 0);
    s->SetOverLayText("NAME");
    s->SetFontSize(10);
    s->Drawredact(0);
    // A second sign on the same dictionary: whatever it reports has been read back from what the
    // first one wrote.
    Sign again = p.sign(s->GetAnnot());
    EXPECT_EQ(again->GetFillColor(), (Color{254, 0, 128}));
    EXPECT_EQ(again->GetTextFillColor(), (Color{255, 0, 0}));
    EXPECT_EQ(again->GetOverlayText(), "NAME");
    EXPECT_EQ(again->GetROTextColor(), (Color{255, 0, 0}));
    EXPECT_FLOAT_EQ(again->GetTextFontSize(), 10);

    VTQPDFAnnotation annot(p.page.get(), 0);
    // Starting from -1 shows that the call sets all three values. It reports them from 0 to 1,
    // while the sign uses 0 to 255.
    float r = -1, g = -1, b = -1;
    EXPECT_EQ(annot.GetROTextColor(&r, &g, &b), 1);
    EXPECT_EQ((std::vector<float>{r, g, b}), (std::vector<float>{1, 0, 0}));
}

TEST(RedactAnnotation, OverlayWithoutTextHasNoTextColour)
{
    Page p;
    Sign s = p.sign();
    s->SetRect({10, 10, 60, 40});
    EXPECT_EQ(s->GetROTextColor(), Color{0});  // no overlay yet
    s->Drawredact(0);
    // The overlay now holds a fill colour but no text, and the fill must not be taken for the
    // colour of the text.
    EXPECT_EQ(s->GetROTextColor(), Color{0});
    VTQPDFAnnotation annot(p.page.get(), 0);
    float r = -1, g = -1, b = -1;
    EXPECT_EQ(annot.GetROTextColor(&r, &g, &b), 0);
    // When there is no text colour the call returns 0 and leaves the caller's variable as it was.
    EXPECT_EQ(r, -1);
}

TEST(RedactAnnotation, GrayColourDrawnButNotWrittenBack)
{
    Page p;
    pdf_obj* annot = pdf_add_new_dict(p.ctx, p.doc.GetDocument(), 4);
    pdf_dict_put_rect(p.ctx, annot, PDF_NAME(Rect), {0, 0, 40, 40});
    // One number means gray. It is read as 127, so drawing gives 0.498039 and not 0.5; the check
    // on "IC" at the end shows that this rounded value does not replace the 0.5 in the dictionary.
    pdf_array_push_real(p.ctx, pdf_dict_put_array(p.ctx, annot, PDF_NAME(IC), 1), 0.5);
    pdf_obj* other = pdf_dict_put_array(p.ctx, annot, PDF_NAME(OC), 4);
    for (float v : {0.f, 0.f, 0.f, 1.f})
        pdf_array_push_real(p.ctx, other, v);
    Sign s = p.sign(annot);
    EXPECT_EQ(s->GetFillColor(), Color{127});
    EXPECT_EQ(VTQPDFCipherGetSignStrokeColor(s.get()).size(), 4u);  // as many components as read
    s->Drawredact(0);
    EXPECT_NE(p.content(pdf_dict_gets(p.ctx, annot, "RO")).find("0.498039 g\n"), std::string::npos);
    EXPECT_EQ(p.numbers(pdf_dict_get(p.ctx, annot, PDF_NAME(IC))), std::vector<float>{0.5f});
    pdf_drop_obj(p.ctx, annot);
}

TEST(RedactAnnotation, SecondDrawLeavesTheFirstStreamsBehind)
{
    Page p;
    Sign first = p.sign();
    first->SetRect({0, 0, 50, 50});
    first->Drawredact(0);
    // Taken before the second draw, which points "RO" at another object.
    const int firstRO = (int)first->GetOverlayObjNum();
    Sign second = p.sign(first->GetAnnot());
    second->Drawredact(0);
    pdf_obj* a = second->GetAnnot();
    EXPECT_NE(pdf_to_num(p.ctx, pdf_dict_gets(p.ctx, a, "RO")), firstRO);
    EXPECT_EQ(pdf_to_num(p.ctx, pdf_dict_gets(p.ctx, a, "RO")), (int)second->GetOverlayObjNum());
    EXPECT_EQ(pdf_to_num(p.ctx, pdf_dict_getp(p.ctx, a, "AP/R")), (int)second->GetOverlayObjNum());
    // The popup of the first draw is used again.
    EXPECT_EQ(p.annotCount(), 1);
}

TEST(RedactAnnotation, RotatedOverlayTextTurnsByWholeQuarterTurns)
{
    Page p;
    Sign s = p.sign();
    s->SetRect({100, 100, 200, 140});
    s->SetOverLayText("SEALED");
    s->SetFontSize(12);
    // The argument counts quarter turns. One turn gives the text matrix 0 1 -1 0, with the text
    // running up the page.
    s->Drawredact(1);
    const std::string turned = p.content(pdf_dict_gets(p.ctx, s->GetAnnot(), "RO"));
    EXPECT_NE(turned.find("0 1 -1 0 "), std::string::npos) << turned;
    // The function interface draws as for an unrotated page.
    Sign flat = p.sign(s->GetAnnot());
    VTQPDFCipherUpdateAP(flat.get());
    const std::string upright = p.content(pdf_dict_gets(p.ctx, flat->GetAnnot(), "RO"));
    EXPECT_NE(upright.find("1 0 0 1 0 0 Tm"), std::string::npos) << upright;
}

TEST(RedactAnnotation, RefreshingTheAnnotationDrawsTheMark)
{
    Page p;
    pdf_obj* annot = pdf_add_new_dict(p.ctx, p.doc.GetDocument(), 4);
    pdf_dict_put(p.ctx, annot, PDF_NAME(Subtype), PDF_NAME(Redact));
    pdf_dict_put_rect(p.ctx, annot, PDF_NAME(Rect), {20, 20, 80, 40});
    pdf_array_push(p.ctx, pdf_dict_put_array(p.ctx, p.dict(), PDF_NAME(Annots), 1), annot);
    // The page's "Annots" array holds a reference of its own, so the pointer stays usable below
    // after the test's reference is dropped.
    pdf_drop_obj(p.ctx, annot);
    // The index is the position in "Annots", where the dictionary pushed above is the sole entry.
    VTQPDFAnnotation handle(p.page.get(), 0);
    ASSERT_EQ(handle.GetType(), VTQ_ANNOTATION_REDACT);
    EXPECT_EQ(handle.UpdateAp(1), 1);
    EXPECT_TRUE(pdf_is_stream(p.ctx, pdf_dict_getp(p.ctx, annot, "AP/N")));
    EXPECT_NE(p.content(pdf_dict_gets(p.ctx, annot, "RO")).find("1 g\n"), std::string::npos);
    // Off a page there is no mark to draw.
    VTQPDFAnnotation loose(&p.doc, VTQ_ANNOTATION_REDACT);
    // This annotation was made from the document alone and has no page, so refreshing it reports
    // 0.
    EXPECT_EQ(loose.UpdateAp(0), 0);
}

TEST(RedactAnnotation, RemovingTakesTheMarkAndItsPopupOffThePage)
{
    Page p;
    Sign s = p.sign();
    s->SetRect({0, 0, 50, 50});
    s->Drawredact(0);
    pdf_obj* annots = pdf_dict_get(p.ctx, p.dict(), PDF_NAME(Annots));
    // Drawing leaves the popup out of "Annots", so it is listed by hand here; otherwise its
    // removal could not be seen.
    pdf_array_push(p.ctx, annots, pdf_dict_get(p.ctx, s->GetAnnot(), PDF_NAME(Popup)));
    // An unrelated entry that must survive, so that clearing the whole array would not pass.
    pdf_obj* other = pdf_add_new_dict(p.ctx, p.doc.GetDocument(), 2);
    pdf_array_push(p.ctx, annots, other);
    pdf_drop_obj(p.ctx, other);
    ASSERT_EQ(p.annotCount(), 3);
    VTQPDFCipherRemoveDict(s.get(), s->GetAnnot());
    ASSERT_EQ(p.annotCount(), 1);
    EXPECT_EQ(pdf_to_num(p.ctx, pdf_array_get(p.ctx, annots, 0)), pdf_to_num(p.ctx, other));
}

TEST(RedactAnnotation, AutoSizedOverlayTextFitsTheAreaWidth)
{
    Page p;
    Sign s = p.sign();
    s->SetRect({50, 100, 250, 160});
    s->SetOverLayText("CONFIDENTIAL");
    VTQPDFCipherSetAutoFontSizeWithRect(s.get(), true);
    // The expected size is 200 / (7.334 * 1.03), about 26.5. The tolerance below applies to the
    // resulting width in points, not to the font size.
    const float size = s->GetFontAutoSize(200);
    // Helvetica "CONFIDENTIAL" is 7.334 em wide; the text fills 1/1.03 of the width.
    EXPECT_NEAR(size * 7.334f * 1.03f, 200, 0.5);
}

TEST(RedactAnnotation, UpdatePageMarksObjectsInsideFormsToo)
{
    FixtureFolder folder;
    // /Length is taken from the content, so the operators can be edited without counting bytes.
    auto stream = [](const std::string& dict, const std::string& content) {
        return "<<" + dict + " /Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "\nendstream";
    };
    folder.writeFile("form.pdf",
                     pdfFromObjects({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                                     "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R>>",
                                     "<</XObject <</Fm1 6 0 R /Fm2 7 0 R>>>>", stream("", "0 0 1 rg 1 1 5 5 re f /Fm1 Do"),
                                     stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources 4 0 R",
                                            "10 10 20 20 re f /Fm2 Do"),
                                     stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300]", "50 50 20 20 re f")}));
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(folder.file("form.pdf").c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    // ParseContent is not called beforehand, and the page's objects can still be walked
    // afterwards.
    UpdatePage(&page);
    // The count proves that the walk went into both forms; the check on dirty alone would also
    // pass if they were skipped.
    int objects = 0;
    VTQForEachPageObject(page.GetObjects(), [&](const VTQPageObject& object, int) {
        ++objects;
        EXPECT_TRUE(object.dirty);
    });
    EXPECT_EQ(objects, 5);  // a path and a form on the page and in the outer form, a path in the inner one
}

// An applied mark leaves its overlay form on the page: the fill over the area and the overlay
// text in the text colour, where the covered word stood.
TEST(RedactAnnotation, AppliedMarkLeavesItsOverlay)
{
    Page p("%%MediaBox 0 0 300 300\n%%Font F1 Helvetica\nBT /F1 12 Tf 40 200 Td (Keep SECRET words) Tj ET\n");
    Sign s = p.sign();
    // In Helvetica at 12 points SECRET runs from about 71.4 to 120.0, Keep ends near 68.0 and
    // words begins near 123.4. The span from 70 to 122 therefore covers the one word and touches
    // neither neighbour.
    s->SetRect({70, 195, 122, 215});
    s->SetFillColor(0, 0, 0);
    s->SetTextFillColor(255, 255, 255);
    s->SetOverLayText("XXX");
    s->SetFontSize(8);
    s->Drawredact(0);
    pdf_obj* annot = s->GetAnnot();
    // Applying takes the mark off the page, so the test holds a reference of its own until the
    // call is over. The sign is released first, as it works on the same dictionary.
    pdf_keep_obj(p.ctx, annot);
    s.reset();
    ASSERT_EQ(VTQPDFRedactApplicationOne(p.page.get(), annot), 1);
    pdf_drop_obj(p.ctx, annot);
    EXPECT_EQ(p.annotCount(), 0);
    const auto out = p.save();
    EXPECT_EQ(runTool({"qpdf", "--check", out.string()}).exitCode, 0);
    const auto words = popplerWords(out);
    std::string text;
    for (const PopplerWord& w : words)
        text += w.text + " ";
    // The order matters too: the overlay text must be read between the neighbours, at the place of
    // the word it covers.
    EXPECT_EQ(text, "Keep XXX words ");
    for (const PopplerWord& w : words)
        if (w.text == "XXX") {
            EXPECT_GE(w.xMin, 70);
            EXPECT_LE(w.xMax, 122);
        }
    // The area renders black where the word stood, the overlay text aside.
    const ToolResult trace = runTool({"mutool", "draw", "-F", "trace", out.string(), "1"});
    EXPECT_NE(trace.output.find("<fill_path"), std::string::npos);
    EXPECT_NE(trace.output.find("color=\"0 0 0\""), std::string::npos) << trace.output;
}

TEST(RedactAnnotation, RepeatedOverlayTextFillsTheAreaAndStaysInside)
{
    // The third case has no font size and repeats the text. It must still give many copies, not a
    // single one stretched over the width of the area.
    struct Case {
        const char* name;
        bool repeat;
        float size;  // 0: sized to the area
    } cases[] = {{"once", false, 10}, {"repeated", true, 10}, {"repeated at no size of its own", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        Sign s = p.sign();
        s->SetRect({40, 100, 260, 200});
        s->SetFillColor(0, 0, 0);
        s->SetTextFillColor(255, 255, 255);
        s->SetOverLayText("REDACTED");
        s->SetFontSize(c.size);
        s->SetRepeat(c.repeat);
        s->Drawredact(0);
        pdf_obj* annot = s->GetAnnot();
        EXPECT_EQ(pdf_to_bool(p.ctx, pdf_dict_gets(p.ctx, annot, "Repeat")), c.repeat);
        // Read back from the dictionary as another program wrote it.
        EXPECT_EQ(p.sign(annot)->GetRepeat(), c.repeat);
        // Read before the mark is applied and its dictionary let go; it serves only to explain a
        // failure further down.
        const std::string overlay = p.content(pdf_dict_gets(p.ctx, annot, "RO"));
        pdf_keep_obj(p.ctx, annot);
        s.reset();
        ASSERT_EQ(VTQPDFRedactApplicationOne(p.page.get(), annot), 1);
        pdf_drop_obj(p.ctx, annot);
        const auto out = p.save();
        EXPECT_EQ(runTool({"qpdf", "--check", out.string()}).exitCode, 0);
        int copies = 0;
        for (const PopplerWord& w : popplerWords(out)) {
            if (w.text != "REDACTED")
                continue;
            // Copies are counted in the saved file as poppler reads it, so text that is in the
            // overlay but not readable on the page would not count.
            ++copies;
            // Inside the area: poppler's y runs down from the top of the 300-point page.
            EXPECT_GE(w.xMin, 40 - 0.5);
            EXPECT_LE(w.xMax, 260 + 0.5);
            EXPECT_GE(w.yMin, 300 - 200 - 0.5);
            EXPECT_LE(w.yMax, 300 - 100 + 0.5);
        }
        // REDACTED is 5.5 em wide in Helvetica, 55 points at size 10, so at most four copies fit
        // side by side in 220 points. Eight copies therefore need more than one row.
        if (c.repeat)
            EXPECT_GE(copies, 8) << "rows and columns of copies in a 220 x 100 area\n" << overlay;
        else
            EXPECT_EQ(copies, 1);
    }
}

}  // namespace
}  // namespace orlo::test
