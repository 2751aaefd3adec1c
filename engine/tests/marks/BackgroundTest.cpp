/*
 * Puts colour and image backgrounds on generated pages and checks them in three ways: in the saved
 * and rendered pages, in the settings stored with the mark, and in the matrix and box that place
 * the drawing. A background is first given its pages and its colour or bitmap, and Create then
 * writes it into the document; Load, Update and Clear work on what is stored there. Page numbers
 * count from 0. Each test has its own MarkFixture, which holds the document its backgrounds point
 * to.
 */
#include "MarkFixture.h"

#include "core/document/VTQEngineContext.h"
#include "core/marks/VTQPDFBackground.h"
#include "core/marks/VTQPDFDocumentMarks.h"
#include "support/NumberText.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

const std::string kPage = "%%MediaBox 0 0 300 400\n";
const std::string kTextPage = kPage + "%%Font Helv Helvetica\n0 0 0 rg BT /Helv 40 Tf 20 200 Td (Text) Tj ET\n";

// A bitmap of one colour, owned by the test.
struct SolidBitmap {
    // The tests declare this before the background that uses it, so the bitmap is destroyed after
    // that background.
    FPDF_BITMAP bitmap;
    SolidBitmap(int w, int h, uint32_t argb) : bitmap(VTQPDFBitmap_Create(w, h, VTQPDFBitmap_Argb))
    {
        VTQPDFBitmap_FillRect(bitmap, 0, 0, w, h, argb);
    }
    ~SolidBitmap() { VTQPDFBitmap_Destroy(bitmap); }
};

// Where the piece of the page's first background lands: the form's box under the drawing matrix.
fz_rect drawnBox(MarkFixture& f, int page)
{
    fz_context* ctx = vtq::ctx();
    const auto marks = vtq::marks::FindMarks(f.page(page), "Background");
    if (marks.empty())
        return fz_empty_rect;
    // /Contents may be one stream or an array. The background lies behind the page's content, so
    // its drawing is looked for in the first stream.
    pdf_obj* contents = pdf_dict_get(ctx, f.page(page), PDF_NAME(Contents));
    pdf_obj* first = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, 0) : contents;
    fz_buffer* buf = pdf_load_stream(ctx, first);
    unsigned char* data = nullptr;
    const std::string text(reinterpret_cast<char*>(data), fz_buffer_storage(ctx, buf, &data));
    fz_drop_buffer(ctx, buf);
    fz_matrix m;
    // The stream has to open with q and the six numbers of a matrix; otherwise the box comes back
    // empty, and the size checks of the callers fail.
    if (orlo::test::cSscanf(text.c_str(), "q\n%f %f %f %f %f %f cm", &m.a, &m.b, &m.c, &m.d, &m.e, &m.f) != 6)
        return fz_empty_rect;
    return fz_transform_rect(pdf_dict_get_rect(ctx, marks[0].piece, PDF_NAME(BBox)), m);
}

}  // namespace

TEST(Background, ColourFillsThePageBehindTheText)
{
    MarkFixture f({kTextPage, kTextPage});
    VTQPDFBackground none(f.doc.get());
    EXPECT_EQ(none.Clear(true), 0);
    EXPECT_EQ(none.Load(), 0);
    EXPECT_EQ(none.Create(), 0);  // no pages

    VTQPDFBackground b(f.doc.get());
    b.SetPages("0-1");
    EXPECT_EQ(b.SetImage("x.png", nullptr, static_cast<VTQScaleType>(4)), 0);  // a colour background
    ASSERT_EQ(b.Create(), 1);
    EXPECT_TRUE(b.exists);
    const auto file = f.save("colour.pdf");
    for (int page = 0; page < 2; ++page) {
        const PpmImage image = renderPage(f.folder, file, page);
        EXPECT_EQ(image.at(5, 5), 0xFF0000u) << page;  // red until set
        // The corner opposite (5, 5) on a 300 by 400 page, so the fill reaches across the whole of
        // it.
        EXPECT_EQ(image.at(295, 395), 0xFF0000u) << page;
        EXPECT_FALSE(darkBox(image, 60).empty()) << page;  // the text stays on top
    }
    EXPECT_NE(f.settingsText(0, "Background").find("<Color r=\"1\" g=\"0\" b=\"0\"/>"), std::string::npos);

    EXPECT_EQ(b.Clear(true), 1);
    EXPECT_TRUE(vtq::marks::FindMarks(f.page(0), "Background").empty());
    EXPECT_TRUE(vtq::marks::FindMarks(f.page(1), "Background").empty());
    const PpmImage cleared = renderPage(f.folder, f.save("cleared.pdf"), 0);
    EXPECT_EQ(cleared.at(5, 5), 0xFFFFFFu);
    // Clear returns 1 when it took something away and 0 when there was nothing left.
    EXPECT_EQ(b.Clear(true), 0);
}

TEST(Background, SettingsAsStoredAndReadBack)
{
    MarkFixture f({kPage, kPage, kPage});
    {
        VTQPDFBackground b(f.doc.get());
        b.SetPages("1-2");
        b.SetColor(0, 0.5f, 1);
        b.opacity = 0.5f;
        b.scale = 0.75f;
        b.rotation = -0.785398f;
        b.horizalign = 0;
        b.vertalign = 2;
        b.horizvalue = 3;
        b.vertvalue = -2.5f;
        b.onscreen = 0;
        b.onprint = 1;
        ASSERT_EQ(b.Create(), 1);
    }
    // Compared whole, so order, spacing and number format count too, even the blank after 0.5 in
    // Opacity. Page 1 is the first page of the range 1-2.
    EXPECT_EQ(f.settingsText(1, "Background"),
              "<?xml version = \"1.0\" encoding = \"UTF-8\" ?><BackgroundSettings version=\"1.0\">"
              "<PageRange>1-2</PageRange><Opacity value=\"0.5 \"/><Scale value=\"0.75\"/>"
              "<Rotation value=\"-0.785398\"/>"
              "<Alignment unit=\"6\" horizvalue=\"3\" vertvalue=\"-2.5\" horizalign=\"0\" vertalign=\"2\"/>"
              "<Appearance fixedprint=\"0\" onscreen=\"0\" onprint=\"1\"/><Color r=\"0\" g=\"0.5\" b=\"1\"/>"
              "</BackgroundSettings>");
    f.reopen("settings.pdf");
    const std::string json = qpdfJson(f.folder.file("settings.pdf"));
    // onscreen 0 and onprint 1 have to reach the file as view and print states too, not only as
    // settings.
    for (const char* part : {"\"/ViewState\": \"/OFF\"", "\"/PrintState\": \"/ON\"", "/OCMD", "\"/Private\": \"/Background\""})
        EXPECT_NE(json.find(part), std::string::npos) << part;

    // A new object, so the values below can only come from the saved file.
    VTQPDFBackground b(f.doc.get());
    EXPECT_EQ(b.Load(), 1);
    EXPECT_TRUE(b.exists);
    EXPECT_STREQ(b.GetPages(), "1-2");
    float r, g, bl;
    b.GetColor(&r, &g, &bl);
    EXPECT_FLOAT_EQ(r, 0);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(bl, 1);
    EXPECT_FLOAT_EQ(b.opacity, 0.5f);
    EXPECT_FLOAT_EQ(b.scale, 0.75f);
    EXPECT_NEAR(b.rotation, -0.785398f, 1e-6);
    EXPECT_EQ(b.horizalign, 0);
    EXPECT_EQ(b.vertalign, 2);
    EXPECT_FLOAT_EQ(b.horizvalue, 3);
    EXPECT_FLOAT_EQ(b.vertvalue, -2.5f);
    EXPECT_EQ(b.onscreen, 0);
    EXPECT_EQ(b.onprint, 1);

    // Unreadable settings change nothing; a hostile page string cannot end its element.
    EXPECT_EQ(b.LoadAttr(std::string(100000, '<').c_str()), 0);
    EXPECT_EQ(b.LoadAttr(nullptr), 0);
    EXPECT_STREQ(b.GetPages(), "1-2");
    // Written as it stands, this string would end PageRange early and add an Opacity of 0. Reading
    // it back whole, with opacity still 1, shows that it was escaped.
    b.SetPages("0</PageRange><Opacity value=\"0\"/>");
    b.opacity = 1;
    VTQPDFBackgroundMaker maker(f.doc->GetDocument(), &b);
    pdf_obj* stream = maker.GenerateDocSetting();
    VTQPDFBackground again(f.doc.get());
    fz_context* ctx = vtq::ctx();
    fz_buffer* buf = pdf_load_stream(ctx, stream);
    unsigned char* data = nullptr;
    const size_t length = fz_buffer_storage(ctx, buf, &data);
    EXPECT_EQ(again.LoadAttr(std::string(reinterpret_cast<char*>(data), length).c_str()), 1);
    EXPECT_STREQ(again.GetPages(), "0</PageRange><Opacity value=\"0\"/>");
    EXPECT_FLOAT_EQ(again.opacity, 1);
    fz_drop_buffer(ctx, buf);
    pdf_drop_obj(ctx, stream);
}

TEST(Background, ScaleTypesPlaceTheImage)
{
    const struct {
        int type;
        float w, h, x, y;  // size and lower-left offset
    } cases[] = {
        {0, 612, 792, 0, 0},         {1, 612, 306, 0, 243},        {2, 612, 306, 0, 486},
        {3, 612, 306, 0, 0},         {4, 200, 100, 206, 346},      {5, 1584, 792, -486, 0},
        {6, 200, 100, 206, 346},     {7, 200, 100, 0, 692},        {9, 1, 1, 0, 0},
    };
    // For a 200 by 100 image on a 612 by 792 page: type 1 fits the width, so it is 306 high and
    // centred at (792 - 306) / 2 = 243; type 2 puts it at the top, 792 - 306 = 486; type 5 fills
    // the height, so it is 1584 wide and starts at (612 - 1584) / 2 = -486. Type 9 gives 1 by 1 at
    // the origin.
    for (const auto& c : cases) {
        fz_point size, offset;
        VTQPDFBackgroundMaker::ScaleTypeSize(c.type, 612, 792, 200, 100, size, offset);
        EXPECT_FLOAT_EQ(size.x, c.w) << c.type;
        EXPECT_FLOAT_EQ(size.y, c.h) << c.type;
        EXPECT_FLOAT_EQ(offset.x, c.x) << c.type;
        EXPECT_FLOAT_EQ(offset.y, c.y) << c.type;
    }
    fz_point size, offset;
    // Only the width is too large, yet both sides shrink by 100 / 200, which keeps the image's
    // shape.
    VTQPDFBackgroundMaker::ScaleTypeSize(6, 100, 100, 200, 100, size, offset);  // larger than the page: fit
    EXPECT_FLOAT_EQ(size.x, 100);
    EXPECT_FLOAT_EQ(size.y, 50);

    // Drawn: the image lands at its scale type's size, centred on the page.
    const struct {
        int type;
        float w, h;
    } drawn[] = {{4, 200, 100}, {1, 612, 306}, {5, 1584, 792}, {0, 612, 792}};
    for (const auto& d : drawn) {
        MarkFixture f({"%%MediaBox 0 0 612 792\n"});
        SolidBitmap image(200, 100, 0xFF0000FF);
        VTQPDFBackground b(f.doc.get());
        b.type = 1;
        ASSERT_EQ(b.SetBitmap(image.bitmap, nullptr, static_cast<VTQScaleType>(d.type)), 1);
        b.SetPages("0");
        ASSERT_EQ(b.Create(), 1);
        const fz_rect box = drawnBox(f, 0);
        EXPECT_NEAR(box.x1 - box.x0, d.w, 0.01) << d.type;
        EXPECT_NEAR(box.y1 - box.y0, d.h, 0.01) << d.type;
        EXPECT_NEAR((box.x0 + box.x1) / 2, 306, 0.01) << d.type;
        EXPECT_NEAR((box.y0 + box.y1) / 2, 396, 0.01) << d.type;
    }
}

TEST(Background, ImageFillsARotatedPageAndIsSaved)
{
    // The front cut off is kPage's own MediaBox line, so the page states its box once, with the
    // rotation after it.
    MarkFixture f({"%%MediaBox 0 0 300 400\n%%Rotate 90\n" + kTextPage.substr(kPage.size())});
    SolidBitmap image(30, 40, 0xFF00C000);
    VTQPDFBackground b(f.doc.get());
    b.type = 1;
    ASSERT_EQ(b.SetBitmap(image.bitmap, nullptr, static_cast<VTQScaleType>(0)), 1);
    b.SetPages("0");
    ASSERT_EQ(b.Create(), 1);
    EXPECT_NE(f.settingsText(0, "Background").find("<Color r=\"0\" g=\"0\" b=\"0\"/>"), std::string::npos);
    // The box is measured in the page's own space before rotation, so it stays 300 by 400.
    const fz_rect box = drawnBox(f, 0);
    EXPECT_NEAR(box.x0, 0, 0.01);
    EXPECT_NEAR(box.y0, 0, 0.01);
    EXPECT_NEAR(box.x1, 300, 0.01);
    EXPECT_NEAR(box.y1, 400, 0.01);
    const auto file = f.save("rotated.pdf");
    const PpmImage render = renderPage(f.folder, file, 0);
    EXPECT_EQ(render.at(3, 3), 0x00C000u);
    // Taken from the render's own size, because the rotation swaps width and height.
    EXPECT_EQ(render.at(render.width - 3, render.height - 3), 0x00C000u);
    EXPECT_FALSE(darkBox(render, 60).empty());

    const auto png = f.folder.file("background.png");
    b.SaveImage(png.c_str());
    fz_context* ctx = vtq::ctx();
    fz_image* read = fz_new_image_from_file(ctx, png.c_str());
    // The file has the bitmap's own 30 by 40 pixels, not the 300 by 400 it is drawn at.
    EXPECT_EQ(read->w, 30);
    EXPECT_EQ(read->h, 40);
    fz_drop_image(ctx, read);
    FPDF_BITMAP mask = nullptr;
    EXPECT_FALSE(b.RenderImage(image.bitmap, mask));

    // Update clears the pages first, so one background remains.
    b.SetColor(0, 0, 1);
    ASSERT_EQ(b.Update(), 1);
    EXPECT_EQ(vtq::marks::FindMarks(f.page(0), "Background").size(), 1u);
}
