/*
 * Checks how a signature widget is drawn for each signature state, by counting pixels in the
 * colours of the marks. signatureFixture writes a PDF with the layered appearance, drawWith
 * renders its widget through DrawSignAppearance onto a 200 by 100 pixmap, and the tests compare
 * the counts with what the state should show. The document is opened once and drawn in several
 * states, so the first test also checks that its layers stay as they were.
 */
#include "RenderTestSupport.h"
#include "../page/PageFixtures.h"

#include "core/appearance/VTQSignatureStateAP.h"
#include "core/document/VTQEngineContext.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

std::string form(const std::string& resources, const std::string& content, const char* bbox = "[0 0 100 100]")
{
    return streamObject(std::string("/Type /XObject /Subtype /Form /BBox ") + bbox + " " + resources, content);
}

// A signature widget with the layered appearance: /N draws FRM, FRM draws n0 to n4, n1 and n3
// scaled; n2 is a grey background, n4 the text layer (a blue bar).
std::filesystem::path signatureFixture(const FixtureFolder& folder, const std::string& flags = "4",
                                       const std::string& normal = "q /FRM Do Q")
{
    // Objects are numbered by their place in this list, starting at 1: the widget is 4, its /N
    // form 5, FRM 6 and n0 to n4 are 7 to 11. Inserting an entry shifts every reference after it,
    // including the 8 the first test uses to read n1. The scaled layers end at x = 24.5 + 81 =
    // 105.5, left of the grey background that starts at 110.
    return makeRawPdf(folder, "signed.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [0 0 200 100] /F " + flags + " /AP << /N 5 0 R >> >>",
        form("/Resources << /XObject << /FRM 6 0 R >> >>", normal, "[0 0 200 100]"),
        form("/Resources << /XObject << /n0 7 0 R /n1 8 0 R /n2 9 0 R /n3 10 0 R /n4 11 0 R >> >>",
             "/n0 Do q 0.81 0 0 0.81 24.5 4.5 cm /n1 Do Q /n2 Do q 0.81 0 0 0.81 24.5 4.5 cm /n3 Do Q /n4 Do",
             "[0 0 200 100]"),
        form("", "% DSBlank"),
        form("", "% DSBlank"),
        form("", "0.9 g 110 0 90 100 re f", "[0 0 200 100]"),
        form("", "% DSBlank"),
        form("", "0 0 1 rg 120 40 70 20 re f", "[0 0 200 100]"),
    });
}

struct Counts {
    int green = 0, yellow = 0, red = 0, blue = 0;
};

bool near(const uint8_t* p, int r, int g, int b)
{
    // Alpha must be full, so pixels the drawing never touched are not counted in any colour.
    return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8 && p[3] == 255;
}

// Draws the widget with `state` and counts the pixels of each mark's colour.
Counts drawWith(VTQPDFDocument& doc, int state, bool* drawn)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annot = pdf_array_get(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc.GetDocument(), 0), PDF_NAME(Annots)), 0);
    // Four bytes per pixel with alpha; the counting loop below relies on rows of 200 * 4 bytes
    // without padding. The matrix passed to the drawing turns PDF's upward y into the pixmap's
    // downward y: y = 0 lands at row 100.
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 200, 100, nullptr, 1);
    fz_clear_pixmap(ctx, pix);
    fz_device* dev = fz_new_draw_device(ctx, fz_identity, pix);
    *drawn = DrawSignAppearance(doc.GetDocument(), annot, dev, fz_make_matrix(1, 0, 0, -1, 0, 100), state);
    // Closing finishes the drawing and has to come before the drop; the samples are read only
    // afterwards.
    fz_close_device(ctx, dev);
    fz_drop_device(ctx, dev);
    Counts c;
    for (int i = 0; i < 200 * 100; ++i) {
        const uint8_t* p = pix->samples + i * 4;
        c.green += near(p, 83, 176, 76);
        c.yellow += near(p, 255, 255, 128);
        c.red += near(p, 234, 51, 35);
        c.blue += near(p, 0, 0, 255);
    }
    fz_drop_pixmap(ctx, pix);
    return c;
}

}  // namespace

TEST(SignatureState, EachStateShowsItsMarkAndKeepsTheTextOnlyWhenUnknown)
{
    struct Case {
        int state;
        bool green, yellow, red, text;
    };
    // State 2 stands for a value with no mark of its own: the widget still counts as drawn, but
    // neither a mark nor the text layer appears.
    const Case cases[] = {
        {kSignatureValid, true, false, false, false},
        {kSignatureUnknown, false, true, false, true},
        {kSignatureFailed, false, false, true, false},
        {2, false, false, false, false},
    };
    FixtureFolder folder;
    auto doc = openDocument(signatureFixture(folder));
    for (const Case& c : cases) {
        bool drawn = false;
        Counts n = drawWith(*doc, c.state, &drawn);
        EXPECT_TRUE(drawn);
        // The limit of 100 pixels ignores stray edge pixels; the full text bar, for comparison,
        // covers 70 * 20 = 1400.
        EXPECT_EQ(n.green > 100, c.green) << c.state;
        EXPECT_EQ(n.yellow > 100, c.yellow) << c.state;
        EXPECT_EQ(n.red > 100, c.red) << c.state;
        EXPECT_EQ(n.blue > 100, c.text) << c.state;
    }
    // The document itself is not changed: its layers are still blank.
    fz_context* ctx = vtq::ctx();
    // Object 8 is n1, one of the blank layers. The new reference and the loaded buffer belong to
    // the test and are dropped below.
    pdf_obj* n1 = pdf_new_indirect(ctx, doc->GetDocument(), 8, 0);
    fz_buffer* content = pdf_load_stream(ctx, n1);
    EXPECT_EQ(std::string((const char*)content->data, content->len), "% DSBlank");
    fz_drop_buffer(ctx, content);
    pdf_drop_obj(ctx, n1);
}

TEST(SignatureState, OtherAppearancesAndHiddenWidgets)
{
    FixtureFolder folder;
    // Starts as true so that the false checked below must come from the call.
    bool drawn = true;
    // Flags 6 are print (4) plus hidden (2).
    auto hidden = openDocument(signatureFixture(folder, "6"));
    drawWith(*hidden, kSignatureValid, &drawn);
    EXPECT_FALSE(drawn);

    // Both fixtures are named signed.pdf, so the second needs its own folder to leave the first
    // document's file alone.
    FixtureFolder other;
    // The first object is no form: the appearance is drawn as it is.
    auto plain = openDocument(signatureFixture(other, "4", "0 0 1 rg 0 0 50 50 re f q /FRM Do Q"));
    Counts n = drawWith(*plain, kSignatureValid, &drawn);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(n.green, 0);
    // The square alone is 50 * 50 = 2500 pixels, so only more than that proves the 1400 of the
    // text bar were drawn too, although the state is valid.
    EXPECT_GT(n.blue, 2500);  // the square and the text layer

    VTQPageObjectList marks;
    GetSigSuccessAP(&marks);
    GetSigFailAP(&marks);
    // Both calls fill the same list. ASSERT stops the test before marks[1] is read from a list
    // that is too short.
    ASSERT_EQ(marks.size(), 4u);
    auto* tick = static_cast<VTQPathObject*>(marks[1].get());
    EXPECT_FLOAT_EQ(tick->path.segments[0].p[0].x, 6.8f);  // moved 20 to the left
    EXPECT_FLOAT_EQ(tick->graphState.lineWidth, 2);
    // A null list must be accepted without a crash; there is no result to check.
    GetSigUnknowAP(nullptr);
}
