/*
 * Draws signature fields in two ways and checks the stored streams, then the words and colours
 * that poppler and MuPDF make of the saved file. UpdateDigitalSignAp writes name, details and
 * pictures into the field's appearance, while SetSignAP writes a form that holds five numbered
 * layers. Both take their texts and flags from the call, so a field has to be drawn before its
 * appearance is read, and the word checks see the texts of the last call before the save.
 */
#include "AppearanceFixture.h"
#include "TextAppearanceSupport.h"

#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFBitmap.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

namespace {

// A signed field: MuPDF draws a placeholder of its own over unsigned ones.
std::string signature(const std::string& rect, const std::string& extra = "")
{
    return "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Sig) /F 4 /V << /Type /Sig /Filter /Adobe.PPKLite >> /Rect [" +
           rect + "] " + extra + " >>";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A picture holder filled with one opaque colour (0xRRGGBB).
std::unique_ptr<VTQPDFAPImageFX> picture(pdf_document* doc, uint32_t rgb, int w = 40, int h = 20)
{
    // The bitmap is destroyed once SetImage has returned, so the holder handed to the caller must
    // not depend on it.
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(w, h, VTQPDFBitmap_Argb);
    VTQPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFF000000u | rgb);
    auto holder = std::make_unique<VTQPDFAPImageFX>(doc);
    holder->SetImage(bitmap);
    VTQPDFBitmap_Destroy(bitmap);
    return holder;
}

// The words that lie in a page-space box.
std::string wordsIn(const std::vector<FoundWord>& words, const fz_rect& box)
{
    // A word counts when it lies wholly in the box, with one unit of slack on each side for glyph
    // boxes that stand out a little.
    std::vector<FoundWord> inside;
    for (const FoundWord& w : words)
        if (w.box.x0 >= box.x0 - 1 && w.box.x1 <= box.x1 + 1 && w.box.y0 >= box.y0 - 1 && w.box.y1 <= box.y1 + 1)
            inside.push_back(w);
    return joinedWords(inside);
}

}  // namespace

TEST(SignatureFace, LayoutsOfNameDetailsAndPictures)
{
    AppearanceFixture f({
        signature("10 200 210 280"),                    // name left, details right, logo under both
        signature("10 110 210 190", "/CA 0.4 /ca 0.5"),  // content left: details left, name right
        signature("10 20 210 100"),                      // details only over the whole box
    });
    ASSERT_TRUE(f.doc);
    pdf_document* doc = f.doc->GetDocument();
    float blue[3] = {0, 0, 1}, red[3] = {1, 0, 0};
    // The first colour is that of the details and the second that of the name. The three flags
    // before them are details on the left, details alone, and logo.
    ASSERT_EQ(f.engine(0).UpdateDigitalSignAp("Date: 2026-12-19\nReason: approval", "Jane Doe",
                                              picture(doc, 0xFFFF00, 20, 20), picture(doc, 0x00FF00), 0, 0, 1, blue,
                                              red),
              1);
    ASSERT_EQ(f.engine(1).UpdateDigitalSignAp("Details here", "Jane Doe", picture(doc, 0xFFFF00), nullptr, 1, 0, 0,
                                              nullptr, nullptr),
              1);
    ASSERT_EQ(f.engine(2).UpdateDigitalSignAp("Only the details", "Not drawn", nullptr, picture(doc, 0x00FF00), 0, 1, 0,
                                              nullptr, nullptr),
              1);
    // The box starts at the origin and keeps the field's size: 210 - 10 = 200 and 280 - 200 = 80.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{0, 0, 200, 80}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "Matrix"), (std::vector<float>{1, 0, 0, 1, 0, 0}));
    const std::string first = f.content(0);
    EXPECT_EQ(first.substr(first.size() - 5), "q\n Q\n");
    EXPECT_TRUE(contains(first, "1 0 0 rg\nBT\n")) << first;
    EXPECT_TRUE(contains(first, "0 0 1 rg\nBT\n")) << first;
    // The name block carries the opacity state, the details block never; pictures take /ca.
    const std::string second = f.content(1);
    EXPECT_TRUE(contains(second, "0 0 0 rg\n/FXE1 gs\nBT\n")) << second;
    // First and last match at the same place mean that the state is set just once, in the name
    // block.
    EXPECT_EQ(second.find("/FXE1 gs"), second.rfind("/FXE1 gs"));
    EXPECT_FLOAT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/FXE1/CA"), 0.4f);
    EXPECT_FALSE(contains(second, " Do\n")) << "no logo without its flag";
    const std::string third = f.content(2);
    EXPECT_FALSE(contains(third, " Do\n")) << "no name picture with the content-only flag";

    const auto file = f.save("signatures.pdf");
    const auto words = popplerWords(f.folder, file);
    // The halves meet at x = 110, and both boxes end 2 units short of it.
    EXPECT_EQ(wordsIn(words, {10, 200, 108, 280}), "Jane Doe");
    EXPECT_EQ(wordsIn(words, {112, 200, 210, 280}), "Date: 2026-12-19 Reason: approval");
    EXPECT_EQ(wordsIn(words, {10, 110, 108, 190}), "Details here");
    EXPECT_EQ(wordsIn(words, {112, 110, 210, 190}), "Jane Doe");
    EXPECT_EQ(wordsIn(words, {10, 20, 210, 100}), "Only the details");
    // MuPDF and poppler both draw the pictures: the green name picture on the left half, the
    // yellow logo across the middle.
    for (const PpmImage& image : {f.render(file, 72), mutoolRender(f.folder, file, 72)}) {
        EXPECT_GT(countColor(image, 0x00FF00, {10, 200, 108, 280}), 500);
        EXPECT_GT(countColor(image, 0xFFFF00, {60, 200, 160, 280}), 500);
        EXPECT_GT(countColor(image, 0xFF0000, {10, 200, 108, 280}, 90), 20);  // the red name
    }
}

TEST(SignatureFace, TurnsAndBoxes)
{
    // Annotation objects count from 4, so the three fields are 4 to 6 and the extra streams 7 and
    // 8. Adding a field shifts the numbers that /AP has to name.
    AppearanceFixture f({
        signature("0 0 200 100", "/Rotate 90 /AP << /N 7 0 R >>"),
        signature("0 0 100 50", "/AP << /N 8 0 R >>"),
        signature("0 0 100 50"),
    }, {"<< /BBox [0 0 200 100] /Length 0 >>\nstream\n\nendstream", "<< /BBox [10 20 110 70] /Length 0 >>\nstream\n\nendstream"});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateDigitalSignAp("", "", nullptr, nullptr, 0, 0, 0, nullptr, nullptr), 1);
    // The quarter turn keeps the middle of the 200 by 100 box in place: a point x y goes to 150 -
    // y, x - 50, so 100 50 stays 100 50.
    const std::vector<float> m = AppearanceFixture::numbers(f.appearance(0), "Matrix");
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(std::vector<float>({std::fabs(m[0]), m[1], m[2], std::fabs(m[3]), m[4], m[5]}),
              (std::vector<float>{0, 1, -1, 0, 150, -50}));
    EXPECT_EQ(f.content(0), "q\n Q\n");
    ASSERT_EQ(f.engine(1).UpdateDigitalSignAp("", "", nullptr, nullptr, 0, 0, 0, nullptr, nullptr), 1);
    // The old stream's box 10 20 110 70 is replaced by one of the same size at the origin.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "BBox"), (std::vector<float>{0, 0, 100, 50}));
    // A text already taller than the box at half a point is set at size 0.
    ASSERT_EQ(f.engine(2).UpdateDigitalSignAp(std::string(100, '\n') + "x", "", nullptr, nullptr, 0, 1, 0, nullptr,
                                              nullptr),
              1);
    // The text block is still written, but without a font operator.
    EXPECT_TRUE(contains(f.content(2), "BT\n")) << f.content(2);
    EXPECT_FALSE(contains(f.content(2), " Tf\n")) << f.content(2);
}

TEST(SignatureLayers, LayeredAppearance)
{
    AppearanceFixture f({
        signature("20 150 220 200"),
        signature("20 20 70 220"),
        signature("100 20 200 120"),
    });
    ASSERT_TRUE(f.doc);
    float red[3] = {1, 0, 0};
    ASSERT_EQ(f.engine(0).SetSignAP("Signed by Jane", "Jane Doe", 0, 0, 1, nullptr, red), 1);
    ASSERT_EQ(f.engine(1).SetSignAP("Tall", "", 0, 0, 0, nullptr, nullptr), 1);
    ASSERT_EQ(f.engine(2).SetSignAP("Only details", "Hidden name", 1, 1, 0, nullptr, nullptr), 1);
    // The form is 100 units square, scaled by the shorter side and centred along the longer: 50 /
    // 100 = 0.5 and (200 - 50) / 2 = 75. The third field is 100 by 100 and needs neither.
    EXPECT_EQ(f.content(0), "q 0.5 0 0 0.5 75 0 cm /FRM Do Q\n");
    EXPECT_EQ(f.content(1), "q 0.5 0 0 0.5 0 75 cm /FRM Do Q\n");
    EXPECT_EQ(f.content(2), "q 1 0 0 1 0 0 cm /FRM Do Q\n");
    // The appearance has the rectangle's size as its box, so that readers draw it.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{0, 0, 200, 50}));
    fz_context* ctx = vtq::ctx();
    pdf_obj* frm = pdf_dict_getp(ctx, f.appearance(0), "Resources/XObject/FRM");
    ASSERT_TRUE(pdf_is_stream(ctx, frm));
    EXPECT_EQ(streamText(frm), "q 1 0 0 1 0 0 cm /n0 Do Q\nq 0.81 0 0 0.81 24.5 4.5 cm /n1 Do Q\n"
                           "q 1 0 0 1 0 0 cm /n2 Do Q\nq 0.81 0 0 0.81 24.5 4.5 cm /n3 Do Q\n"
                           "q 1 0 0 1 0 0 cm /n4 Do Q\n");
    // A blank layer is still a stream, holding one PDF comment, so its name in the form resolves.
    EXPECT_EQ(streamText(pdf_dict_getp(ctx, frm, "Resources/XObject/n0")), "% DSBlank");
    EXPECT_EQ(streamText(pdf_dict_getp(ctx, frm, "Resources/XObject/n3")), "% DSBlank");
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(streamText(pdf_dict_getp(ctx, frm, "Resources/XObject/n1")).rfind("% DSUnknown\nq\n1 G\n", 0), 0u);
    pdf_obj* n4 = pdf_dict_getp(ctx, frm, "Resources/XObject/n4");
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_getp(ctx, n4, "Resources/Font/F1/BaseFont")), "Helvetica");
    const std::string n2 = streamText(pdf_dict_getp(ctx, frm, "Resources/XObject/n2"));
    EXPECT_TRUE(contains(n2, "1 0 0 rg\nBT\n")) << n2;
    EXPECT_FALSE(contains(n2, "gs")) << n2;
    // A second call reuses N and points it at six new streams.
    const int before = pdf_to_num(ctx, pdf_dict_getp(ctx, f.annot(0), "AP/N"));
    // From here on the first field shows "Again" and "Jane"; the saved file and the words below
    // come from this call.
    ASSERT_EQ(f.engine(0).SetSignAP("Again", "Jane", 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(pdf_to_num(ctx, pdf_dict_getp(ctx, f.annot(0), "AP/N")), before);
    EXPECT_NE(pdf_to_num(ctx, pdf_dict_getp(ctx, f.appearance(0), "Resources/XObject/FRM")), pdf_to_num(ctx, frm));

    const auto file = f.save("layers.pdf");
    const auto words = popplerWords(f.folder, file);
    // The form's 100 units are 50 on the page for the first field, drawn from x = 95.
    // The search fills the text's height, so short words break where they must.
    auto letters = [&](const fz_rect& box) {
        std::string all;
        for (char c : wordsIn(words, box))
            if (c != ' ')
                all += c;
        return all;
    };
    // The form covers x = 95 to 145 on the page (20 + 75, then 50 wide). Its top 15 units hold the
    // status words, the lower part the name on the left and the details on the right.
    EXPECT_EQ(letters({95, 185, 145, 200}), "SignatureNotVerified");
    EXPECT_EQ(letters({95, 150, 112, 185}), "Jane");
    EXPECT_EQ(letters({113, 150, 131, 185}), "Again");
    // The details-only flag leaves the name out of the form; status and details remain.
    EXPECT_EQ(wordsIn(words, {100, 20, 200, 120}), "Signature Not Verified Only details");
    for (const PpmImage& image : {f.render(file, 72), mutoolRender(f.folder, file, 72)})
        EXPECT_GT(countColor(image, 0xFFFF66, {95, 150, 145, 200}, 30), 20);  // the pale question mark
}
