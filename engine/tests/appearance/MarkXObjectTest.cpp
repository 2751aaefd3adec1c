/*
 * Builds form XObjects from text, images and rectangles with the content engine and checks the
 * operators, boxes and resources written for them. The second test then carries the forms through
 * to a finished page: they are placed with GenerateNewContent, the fixture saves the document, and
 * the saved file is rendered and its words read back. Forms and states come back as references
 * held by the test, which drops them itself, while objects looked up inside them are borrowed. The
 * MuPDF calls here share the one context from vtq::ctx().
 */
#include "AppearanceFixture.h"
#include "TextAppearanceSupport.h"

#include "core/appearance/VTQPDFCTGstate.h"
#include "core/appearance/VTQPDFCTImageData.h"
#include "core/appearance/VTQPDFCTTextData.h"
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes an 8 by 8 picture of one colour. The pixmap has no alpha, so a pixel is three bytes and
// rows have no padding; the flat index i * 3 reaches all 64 pixels. For 0x00FF00 the bytes are 0,
// 255, 0.
std::filesystem::path writePng(const FixtureFolder& folder, const std::string& name, uint32_t rgb)
{
    fz_context* ctx = vtq::ctx();
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 8, 8, nullptr, 0);
    for (int i = 0; i < 64; ++i) {
        pix->samples[i * 3] = (rgb >> 16) & 0xFF;
        pix->samples[i * 3 + 1] = (rgb >> 8) & 0xFF;
        pix->samples[i * 3 + 2] = rgb & 0xFF;
    }
    const auto path = folder.file(name);
    fz_save_pixmap_as_png(ctx, pix, path.string().c_str());
    fz_drop_pixmap(ctx, pix);
    return path;
}

}  // namespace

TEST(MarkXObjects, TextFormsTakeTheSizeOfTheirText)
{
    AppearanceFixture f({});
    ASSERT_TRUE(f.doc);
    VTQPDFContentEngineFX engine(f.doc->GetDocument());
    fz_context* ctx = vtq::ctx();
    VTQPDFCTTextData text;
    text.SetText("CONFIDENTIAL\nsecond line");
    pdf_obj* form = engine.CreateTextXobject(text);
    ASSERT_TRUE(form);
    const std::vector<float> box = AppearanceFixture::numbers(form, "BBox");
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[0], 0);
    EXPECT_GT(box[2], 60);
    EXPECT_GT(box[3], 20);  // two lines at 12 points
    // rfind with position 0 can match only at the start, so this is a prefix test: black stroke
    // and fill colours must come before the text object begins.
    EXPECT_EQ(streamText(form).rfind("/Tx BMC\nq\n0.000000 0.000000 0.000000 RG\n0.000000 0.000000 0.000000 rg\nBT\n", 0), 0u)
        << streamText(form);
    EXPECT_STREQ(pdf_to_name(ctx, pdf_array_get(ctx, pdf_dict_getp(ctx, form, "Resources/ProcSet"), 1)), "Text");
    _VTQ_RECT rect;
    ASSERT_TRUE(engine.GetTextStreamRect(form, text, rect));
    // The box starts at x 0, so its third number is also its width and must agree with the width
    // measured from the stream.
    EXPECT_NEAR(rect.right - rect.left, box[2], 1e-3);
    EXPECT_FALSE(engine.GetTextStreamRect(nullptr, text, rect));

    // Sizes of about zero are automatic; 0.0001 is taken as it is.
    const struct {
        float size;
        bool automatic;
    } sizes[] = {{0, true}, {0.00005f, true}, {0.0001f, false}, {30, false}};
    for (const auto& s : sizes) {
        VTQPDFCTTextData sized;
        sized.SetText("AB");
        sized.SetFontSize(s.size);
        pdf_obj* made = engine.CreateTextXobject(sized);
        const std::string content = streamText(made);
        if (s.automatic)
            EXPECT_TRUE(contains(content, " 4 Tf\n")) << s.size << ": " << content;
        else if (s.size > 1)
            EXPECT_TRUE(contains(content, " 30 Tf\n")) << content;
        else
            EXPECT_FALSE(contains(content, " 4 Tf\n")) << content;
        pdf_drop_obj(ctx, made);
    }
    pdf_drop_obj(ctx, form);
}

TEST(MarkXObjects, ImageRectangleAndStateForms)
{
    AppearanceFixture f({});
    ASSERT_TRUE(f.doc);
    fz_context* ctx = vtq::ctx();
    VTQPDFContentEngineFX engine(f.doc->GetDocument());
    FixtureFolder pictures;
    const auto png = writePng(pictures, "mark.png", 0x00FF00);
    const auto jpeg = pictures.file("mark.jpg");
    ASSERT_EQ(runTool({"convert", png.string(), jpeg.string()}).exitCode, 0);
    // The length is passed explicitly. The file has a JPEG start marker and one more byte, too
    // little to give a picture size.
    pictures.writeFile("short.jpg", std::string("\xFF\xD8\xFF", 3));

    VTQPDFCTImageData record;
    record.SetImagePath(png.string().c_str());
    record.SetWidth(200);
    record.SetHeight(100);
    pdf_obj* image = engine.CreateImageXobject(record);
    ASSERT_TRUE(image);
    // PDF draws an image in a unit square, so the matrix itself carries the requested 200 by 100
    // size.
    EXPECT_EQ(streamText(image), "q\n200.000000 0.000000 0.000000 100.000000 0.000000 0.000000 cm\n/VTQ_IMG1 Do\nQ\n");
    EXPECT_EQ(AppearanceFixture::numbers(image, "BBox"), (std::vector<float>{0, 0, 200, 100}));
    record.SetImagePath(jpeg.string().c_str());
    pdf_obj* photo = engine.CreateImageXobject(record);
    ASSERT_TRUE(photo);
    // Borrowed from the form, so it is not among the objects dropped at the end.
    pdf_obj* photoImage = pdf_dict_getp(ctx, photo, "Resources/XObject/VTQ_IMG1");
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, photoImage, PDF_NAME(Filter)), PDF_NAME(DCTDecode)));
    record.SetImagePath(pictures.file("short.jpg").string().c_str());
    EXPECT_FALSE(engine.CreateImageXobject(record));
    VTQPDFCTImageData none;
    EXPECT_FALSE(engine.CreateImageXobject(none));

    const float red[3] = {1, 0, 0};
    // The rectangle is given by its corners, but the re operator takes a width and height: 110 -
    // 10 = 100 and 70 - 20 = 50.
    pdf_obj* rect = engine.CreateRectXobject({10, 20, 110, 70}, red, 0);
    ASSERT_TRUE(rect);
    EXPECT_EQ(AppearanceFixture::numbers(rect, "BBox"), (std::vector<float>{10, 20, 110, 70}));
    EXPECT_EQ(streamText(rect), "q\n/DeviceRGB CS\n/DeviceRGB cs\n1.000000 0.000000 0.000000 scn\n1 0 0 1 0 0 cm\n"
                            "10.000000 20.000000 100.000000 50.000000 re\nf\nQ\n");

    VTQPDFCTGstate state;
    state.opacity = 0.3f;
    pdf_obj* gs = engine.CreateExtGState(state);
    ASSERT_TRUE(pdf_is_indirect(ctx, gs));
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, gs, PDF_NAME(Type)), PDF_NAME(ExtGState)));
    // CA is the opacity for strokes and ca the one for fills; the single opacity of the record
    // must reach both.
    EXPECT_FLOAT_EQ(pdf_dict_get_real(ctx, gs, PDF_NAME(CA)), 0.3f);
    EXPECT_FLOAT_EQ(pdf_dict_get_real(ctx, gs, PDF_NAME(ca)), 0.3f);

    pdf_obj* resources = pdf_new_dict(ctx, f.doc->GetDocument(), 4);
    pdf_dict_puts(ctx, resources, "VTQ_FM1", rect);
    pdf_dict_puts(ctx, resources, "VTQ_FM2", rect);
    // VTQ_FM1 and VTQ_FM2 are taken, so the next free number is 3. The dictionary holds its own
    // references, and dropping it leaves rect usable below.
    EXPECT_EQ(engine.RealizeResource(image, resources, "FM"), "VTQ_FM3");
    pdf_drop_obj(ctx, resources);

    // Placed on the page: the text over the green image, the red rectangle at its own place.
    VTQPDFCTTextData text;
    text.SetText("DRAFT");
    text.SetFontSize(40);
    text.SetTextRGBColor(0, 0, 1);
    pdf_obj* mark = engine.CreateTextXobject(text);
    pdf_obj* page = f.page->GetPageDict();
    // Later content paints over earlier content, so the image has to go first. Its box of 200 by
    // 100, moved by (50, 150), covers 50 to 250 across and 150 to 250 up, the area counted below.
    VTQPDFContentEngineFX::GenerateNewContent(image, fz_translate(50, 150), gs, page, false);
    VTQPDFContentEngineFX::GenerateNewContent(mark, fz_translate(60, 200), nullptr, page, false);
    VTQPDFContentEngineFX::GenerateNewContent(rect, fz_identity, nullptr, page, false);
    const auto file = f.save("marks.pdf");
    const PpmImage shown = f.render(file, 72);
    // At 72 dpi a point is one pixel, so the rectangle covers about 100 * 50 = 5000 pixels.
    EXPECT_GT(countColor(shown, 0xFF0000, {10, 20, 110, 70}), 4500);
    // The image at 30 per cent over white: a pale green.
    EXPECT_GT(countColor(shown, 0xB2FFB2, {50, 150, 250, 250}, 12), 15000);
    const auto words = popplerWords(f.folder, file);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "DRAFT");
    EXPECT_TRUE(allInside(words, {60, 195, 200, 260}));
    for (pdf_obj* o : {image, photo, rect, gs, mark})
        pdf_drop_obj(ctx, o);
}
