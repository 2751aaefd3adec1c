/*
 * Takes watermarks from their setters through to what is stored and drawn. A mark is configured on
 * a fixture document, written into it with Create or Update, and then judged by reading it back by
 * index, by looking at the stored PDF objects, or by saving the document and examining its pixels
 * or text. Values are set before Create or Update, since those calls carry them into the document.
 * Page numbers count from 0 both in page strings and in calls, so "0-2" names three pages.
 */
#include "MarkFixture.h"

#include "core/document/VTQEngineContext.h"
#include "core/marks/VTQPDFDocumentMarks.h"
#include "core/marks/VTQPDFWatermark.h"

#include <mupdf/pdf.h>

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace orlo::test;

namespace {

// One blank page of 300 by 400 points. Tests append content or a rotation to it, and leave it
// blank where the mark must be the sole dark thing on the page.
const std::string kPage = "%%MediaBox 0 0 300 400\n";

// Gives a text mark the values most tests share. Alignment, scale, opacity and offsets are not
// touched and stay at their defaults; tests that need another size or layer call the setter again
// afterwards, and the later call wins.
void configureText(VTQPDFWatermark& w, const char* text, const char* pages)
{
    w.SetText(text);
    w.SetFontName("Helvetica");
    w.SetFontSize(40);
    w.SetPages(pages);
    w.SetIsFront(1);
}

// The share of pixels that differ by more than a few levels.
double changedShare(const PpmImage& a, const PpmImage& b)
{
    // Images of different size count as wholly changed. Leaving here also keeps the loop below
    // from indexing past the end of the smaller image.
    if (a.width != b.width || a.height != b.height)
        return 1;
    size_t changed = 0;
    // A sum of true comparisons. A difference of exactly 8 does not count and 9 does, so slight
    // rendering noise still gives a share of 0.
    for (size_t i = 0; i < a.rgb.size(); ++i)
        changed += std::abs(int(a.rgb[i]) - int(b.rgb[i])) > 8;
    return double(changed) / a.rgb.size();
}

}  // namespace

TEST(Watermark, SettingsSurviveSaveAndReopen)
{
    MarkFixture f({kPage + "%%Font Helv Helvetica\nBT /Helv 12 Tf 20 20 Td (Body) Tj ET\n", kPage, kPage});
    {
        // The inner block destroys w, which was built on f.doc, before the document is reopened,
        // so the checks further down can rest on nothing but the file.
        VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
        configureText(w, "DRAFT   copy\n\nnow", "0-2");
        // Replaces the 40 from configureText. The fraction is there on purpose: 10.6 is expected
        // back as 10, and the spacing of 12.9 below as 12, while scale, opacity and offsets keep
        // their fractions.
        w.SetFontSize(10.6f);
        w.SetScale(1.5f);
        w.SetRotation(0.5f);
        w.SetOpacity(0.25f);
        w.SetTextRGBColor(1, 0, 0.5f);
        w.SetVertalign(vtq_watermark_vertalign_top);
        w.SetHorizalign(vtq_watermark_horizalign_right);
        w.SetVertOffset(-3.5f);
        w.SetHorizOffset(4);
        w.SetHorizontalSpacing(12.9f);
        w.SetVerticalSpacing(7);
        w.SetExtensionInfo("kept <as> it is");
        EXPECT_EQ(w.Create(), 1);
        // A key of 0 is what a mark without settings has, so a created one must have another
        // value.
        EXPECT_NE(w.settingsKey, 0u);
        ASSERT_TRUE(w.createTime);
        EXPECT_EQ(std::strncmp(w.createTime, "D:", 2), 0);
    }
    // One watermark on three pages is one form with one settings stream.
    EXPECT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    f.reopen("marked.pdf");
    const auto file = f.folder.file("marked.pdf");

    // Searching the JSON form of the file checks the stored structure independently of the class
    // that wrote it: the optional content entries, the piece info and the compound type.
    const std::string json = qpdfJson(file);
    for (const char* part : {"\"/OC\"", "/OCMD", "/OCG", "\"/PieceInfo\"", "\"/DocSettings\"", "/ADBE_CompoundType",
                             "\"/Private\": \"/Watermark\"", "\"/ViewState\": \"/ON\""})
        EXPECT_NE(json.find(part), std::string::npos) << part;

    // Fatal on failure, because the block below opens the mark at index 0.
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    // The count is per watermark and not per page, so the marks are also looked up page by page to
    // show that all three pages carry one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vtq::marks::FindMarks(f.page(i), "Watermark").size(), 1u) << i;
    {
        const int i = 0;
        VTQPDFWatermark w(f.doc.get(), i);
        EXPECT_EQ(w.GetType(), vtq_watermark_type_text) << i;
        // Runs of blanks are condensed; line breaks are written as character references and stay.
        EXPECT_STREQ(w.GetTextData().Text(), "DRAFT copy\n\nnow");
        EXPECT_STREQ(w.GetTextData().FontName(), "Helvetica");
        EXPECT_EQ(w.GetTextData().FontSize(), 10);
        EXPECT_EQ(w.GetAutoSize(), 0);
        EXPECT_FLOAT_EQ(w.GetScale(), 1.5f);
        EXPECT_FLOAT_EQ(w.GetRotation(), 0.5f);
        EXPECT_FLOAT_EQ(w.GetOpacity(), 0.25f);
        EXPECT_EQ(w.GetIsFront(), 1);
        float r = 0, g = 0, b = 0;
        w.GetTextData().TextRGBColor(&r, &g, &b);
        EXPECT_FLOAT_EQ(r, 1);
        EXPECT_FLOAT_EQ(g, 0);
        EXPECT_FLOAT_EQ(b, 0.5f);
        EXPECT_EQ(w.GetVertalign(), vtq_watermark_vertalign_top);
        EXPECT_EQ(w.GetHorizalign(), vtq_watermark_horizalign_right);
        EXPECT_FLOAT_EQ(w.GetVertOffset(), -3.5f);
        EXPECT_FLOAT_EQ(w.GetHorizOffset(), 4);
        EXPECT_STREQ(w.GetPages(), "0-2");
        EXPECT_STREQ(w.GetExtensionInfo(), "kept <as> it is");
        EXPECT_EQ(w.IsFullScreen(), 0);
        EXPECT_FLOAT_EQ(w.GetHorizontalSpacing(), 12);
        EXPECT_FLOAT_EQ(w.GetVerticalSpacing(), 7);
        EXPECT_NE(w.settingsKey, 0u);
        EXPECT_TRUE(w.xobject);
    }
    // With a count of 1 the valid index is just 0. Index 1 is the first one past the end, and both
    // it and -1 must give an object that reports type -1.
    VTQPDFWatermark outside(f.doc.get(), 1);
    EXPECT_EQ(outside.GetType(), -1);
    VTQPDFWatermark negative(f.doc.get(), -1);
    EXPECT_EQ(negative.GetType(), -1);
}

TEST(Watermark, SettingsDocumentAsStored)
{
    MarkFixture f({kPage});
    VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
    configureText(w, "A&B", "0");
    w.SetFontSize(10.6f);
    w.SetIsFullScreen(1);
    w.SetHorizontalSpacing(12.9f);
    ASSERT_EQ(w.Create(), 1);
    // Compares the whole text, so element order, indentation and number format are fixed too. Size
    // 10.6 is stored as 10 and x_step 12.9 as 12, the ampersand is escaped, and values never set
    // appear with their defaults. The page string follows PageRange as plain text, because the
    // range alone cannot express a list with gaps.
    EXPECT_EQ(f.settingsText(0, "Watermark"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<WatermarkSettings version=\"8.0\">\n"
              "    <Font type=\"Type0\" size=\"10\" name=\"Helvetica\" />\n"
              "    A&amp;B\n"
              "    <Scale value=\"1\" />\n"
              "    <Rotation value=\"0\" />\n"
              "    <Opacity value=\"1\" />\n"
              "    <Location ontop=\"1\" />\n"
              "    <Color r=\"0\" g=\"0\" b=\"0\" />\n"
              "    <Alignment vertalign=\"1\" horizalign=\"1\" vertvalue=\"0\" horizvalue=\"0\" unit=\"3\" />\n"
              "    <Appearance onscreen=\"1.0\" onprint=\"1.0\" fixedprint=\"0.0\" />\n"
              "    <PageRange start=\"0\" end=\"0\" even=\"1\" odd=\"1\" />\n"
              "    0\n"
              "    <Tiles value=\"1\" x_step=\"12\" y_step=\"0\" />\n"
              "</WatermarkSettings>\n");

    // The ends of the page range.
    const struct {
        // The range spans the smallest to the largest page number named, whatever their order:
        // "3,1" gives 1 to 3. An open end adds no number, so "0,2-4,7-" ends at 4, while "5-" has
        // no other end to offer and gives -1. An empty string gives 0 to 0.
        const char* pages;
        const char* range;
    } ranges[] = {
        {"0,2-4,7-", "start=\"0\" end=\"4\""},
        {"5-", "start=\"5\" end=\"-1\""},
        {"", "start=\"0\" end=\"0\""},
        {"3,1", "start=\"1\" end=\"3\""},
    };
    for (const auto& r : ranges) {
        w.SetPages(r.pages);
        // Using the maker directly produces the settings stream alone, so the loop can try several
        // page strings without calling Create for each of them.
        VTQPDFWatermark::VTQPDFWatermarkMaker maker(f.doc->GetDocument(), &w);
        pdf_obj* stream = maker.GenerateDocSetting();
        fz_context* ctx = vtq::ctx();
        fz_buffer* buf = pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        // The data pointer leads into the buffer and is not a copy. The string has to be built
        // before the buffer is dropped below.
        const size_t length = fz_buffer_storage(ctx, buf, &data);
        const std::string xml(reinterpret_cast<char*>(data), length);
        EXPECT_NE(xml.find(std::string("<PageRange ") + r.range), std::string::npos) << r.pages << "\n" << xml;
        fz_drop_buffer(ctx, buf);
        pdf_drop_obj(ctx, stream);
    }
}

TEST(Watermark, ImageMarkReadsBackAndSavesItsImage)
{
    MarkFixture f({kPage, kPage});
    fz_context* ctx = vtq::ctx();
    // No alpha channel, so a pixel takes three bytes and the 8 by 4 image has 32 pixels, which is
    // the loop's limit. With alpha the step of 3 would no longer match.
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 8, 4, nullptr, 0);
    for (int i = 0; i < 32; ++i) {
        pix->samples[i * 3] = 0x20;
        pix->samples[i * 3 + 1] = 0x40;
        pix->samples[i * 3 + 2] = 0xC0;
    }
    const auto png = f.folder.file("mark.png");
    fz_save_pixmap_as_png(ctx, pix, png.c_str());
    fz_drop_pixmap(ctx, pix);

    VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_image);
    EXPECT_EQ(w.SetText("no"), 0);  // text setters leave an image mark alone
    EXPECT_EQ(w.SetFontSize(3), 0);
    EXPECT_EQ(w.SetTextRGBColor(1, 1, 1), 0);
    // 80 by 40 is the size on the page, separate from the 8 by 4 pixels of the file.
    EXPECT_EQ(w.SetImage(png.c_str(), nullptr, 80, 40), 1);
    w.SetPages("1");
    w.SetIsFront(0);
    w.SetVertalign(vtq_watermark_vertalign_bottom);
    w.SetHorizalign(vtq_watermark_horizalign_left);
    ASSERT_EQ(w.Create(), 1);
    f.reopen("image.pdf");
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    VTQPDFWatermark loaded(f.doc.get(), 0);
    EXPECT_EQ(loaded.GetType(), vtq_watermark_type_image);
    EXPECT_EQ(loaded.GetIsFront(), 0);
    EXPECT_STREQ(loaded.GetPages(), "1");
    // The size of 1 by 1 given here does not resample anything: the image saved next is still
    // expected to have 8 by 4 pixels.
    EXPECT_EQ(loaded.SetImage(png.c_str(), nullptr, 1, 1), 1);
    const auto saved = f.folder.file("saved.png");
    ASSERT_TRUE(loaded.SaveImage(saved.c_str()));
    fz_image* image = fz_new_image_from_file(ctx, saved.c_str());
    // With no area and no matrix given, the image is decoded whole and at its own size, so the
    // pixel counts can be compared directly. The pixmap and the image are separate references and
    // both are dropped.
    fz_pixmap* read = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(read->w, 8);
    EXPECT_EQ(read->h, 4);
    EXPECT_EQ(read->samples[0], 0x20);
    EXPECT_EQ(read->samples[2], 0xC0);
    fz_drop_pixmap(ctx, read);
    fz_drop_image(ctx, image);

    // Bottom left of page 2, behind: blue pixels there and nowhere on page 1.
    const PpmImage page2 = renderPage(f.folder, f.folder.file("image.pdf"), 1);
    // Rows count from the top, so y 395 of 400 is near the bottom edge. The mark covers about x 0
    // to 80 and y 360 to 400, which holds this point and leaves the page centre, checked next,
    // white.
    EXPECT_EQ(page2.at(5, 395), 0x2040C0u);
    EXPECT_EQ(page2.at(150, 200), 0xFFFFFFu);
    EXPECT_TRUE(darkBox(renderPage(f.folder, f.folder.file("image.pdf"), 0), 250).empty());

    // A text mark has no image, so saving reports false and rendering returns null.
    VTQPDFWatermark text(f.doc.get(), vtq_watermark_type_text);
    EXPECT_FALSE(text.SaveImage(saved.c_str()));
    EXPECT_EQ(text.RenderImage(), nullptr);
}

TEST(Watermark, ClearAndUpdate)
{
    MarkFixture f({kPage + "%%Font Helv Helvetica\nBT /Helv 12 Tf 20 20 Td (Body) Tj ET\n", kPage, kPage});
    // Saved before any mark exists, as the reference for the comparison after the last Clear.
    const auto original = f.save("original.pdf");
    VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
    configureText(w, "OLD", "0-2");
    ASSERT_EQ(w.Create(), 1);
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);

    // Without the all-pages switch only the watermark's own pages lose their marks; the form
    // stays for the pages that still show it.
    VTQPDFWatermark one(f.doc.get(), vtq_watermark_type_text);
    one.SetPages("1");
    one.Clear(false);
    EXPECT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    EXPECT_TRUE(vtq::marks::FindMarks(f.page(1), "Watermark").empty());
    EXPECT_EQ(vtq::marks::FindMarks(f.page(2), "Watermark").size(), 1u);
    EXPECT_NE(popplerText(f.save("partly.pdf")).find("OLD"), std::string::npos);

    // The count of 1 after the update shows that the new mark replaces the old one and is not
    // added beside it. The text search then shows that no page still draws the old word.
    w.SetText("NEW");
    EXPECT_EQ(w.Update(), 1);
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    EXPECT_STREQ(VTQPDFWatermark(f.doc.get(), 0).GetTextData().Text(), "NEW");
    const auto updated = f.save("updated.pdf");
    const std::string text = popplerText(updated);
    EXPECT_EQ(text.find("OLD"), std::string::npos) << text;
    EXPECT_NE(text.find("NEW"), std::string::npos) << text;

    // The flag makes the page string irrelevant. Each page must afterwards render like the
    // reference, including the first with its own body text, so removing a mark may not disturb
    // other content.
    w.Clear(true);
    EXPECT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 0);
    const auto cleared = f.save("cleared.pdf");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(changedShare(renderPage(f.folder, original, i), renderPage(f.folder, cleared, i)), 0) << i;

    // With nothing set but the type there is nothing to draw, and both calls report 0 without
    // making a mark.
    VTQPDFWatermark none(f.doc.get(), vtq_watermark_type_text);
    EXPECT_EQ(none.Create(), 0);
    EXPECT_EQ(none.Update(), 0);
}

TEST(Watermark, KeyListBelongsToEachDocument)
{
    // Both documents are open together, and the first is queried only after the second has its
    // mark. A key list shared between them would give a wrong count or the other document's text
    // here.
    MarkFixture a({kPage, kPage});
    MarkFixture b({kPage});
    VTQPDFWatermark wa(a.doc.get(), vtq_watermark_type_text);
    configureText(wa, "FIRST", "0-1");
    wa.Create();
    VTQPDFWatermark wb(b.doc.get(), vtq_watermark_type_text);
    configureText(wb, "SECOND", "0");
    wb.Create();
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(a.doc.get()), 1);
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(b.doc.get()), 1);
    EXPECT_STREQ(VTQPDFWatermark(a.doc.get(), 0).GetTextData().Text(), "FIRST");
    EXPECT_STREQ(VTQPDFWatermark(b.doc.get(), 0).GetTextData().Text(), "SECOND");
}

TEST(Watermark, LandsWhereTheReaderSeesItOnRotatedPages)
{
    // Top left of what the reader sees, upright (wider than high), for every page rotation.
    const int rotations[] = {0, 90, 180, 270};
    for (int rotate : rotations) {
        MarkFixture f({kPage + "%%Rotate " + std::to_string(rotate) + "\n"});
        VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
        // Four letters M of Helvetica at size 40 are about 133 points wide. That stays below 150,
        // half of the narrower upright page, so the check against the middle can hold.
        configureText(w, "MMMM", "0");
        w.SetVertalign(vtq_watermark_vertalign_top);
        w.SetHorizalign(vtq_watermark_horizalign_left);
        ASSERT_EQ(w.Create(), 1);
        // The limits below use the size of the rendered image and not 300 by 400, because
        // rotations of 90 and 270 swap width and height.
        const PpmImage image = renderPage(f.folder, f.save("rotated.pdf"), 0);
        const PixelBox box = darkBox(image);
        ASSERT_FALSE(box.empty()) << rotate;
        EXPECT_LT(box.x1, image.width / 2) << rotate;
        EXPECT_LT(box.y1, image.height / 2) << rotate;
        EXPECT_LT(box.x0, 8) << rotate;
        EXPECT_LT(box.y0, 16) << rotate;
        // Text lying on its side would be higher than wide, which the position checks alone could
        // miss.
        EXPECT_GT(box.width(), box.height()) << rotate;
    }
}

TEST(Watermark, FrontMarkIgnoresATransformLeftByTheContent)
{
    // Page 2 ends with an unbalanced translation by 100 to the right. A mark in front is drawn
    // after it and undoes it; one behind is drawn before it and never sees it.
    MarkFixture f({kPage, kPage + "1 0 0 1 100 0 cm\n"});
    const struct {
        int front;
        int shift;  // of the mark on page 2 against page 1, in pixels
    } cases[] = {{1, 0}, {0, 0}};
    for (const auto& c : cases) {
        VTQPDFWatermark clear(f.doc.get(), vtq_watermark_type_text);
        // Both cases share one document. Without this the front mark of the first case would still
        // be there in the second, and the dark box would enclose both marks. In the first case
        // there is nothing to clear.
        clear.Clear(true);
        VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
        configureText(w, "MM", "0-1");
        w.SetIsFront(c.front);
        w.SetHorizalign(vtq_watermark_horizalign_left);
        ASSERT_EQ(w.Create(), 1);
        const auto file = f.save("cm.pdf");
        // The page without the translation is the reference. Both pages are otherwise blank, so
        // each dark box is exactly the extent of the mark.
        const PixelBox plain = darkBox(renderPage(f.folder, file, 0));
        const PixelBox moved = darkBox(renderPage(f.folder, file, 1));
        ASSERT_FALSE(plain.empty());
        ASSERT_FALSE(moved.empty()) << c.front;
        EXPECT_NEAR(moved.x0 - plain.x0, c.shift, 1) << c.front;
        EXPECT_NEAR(moved.y0, plain.y0, 1) << c.front;
    }
}

TEST(Watermark, TilesCoverThePageAndStayBounded)
{
    MarkFixture f({kPage + "%%Rotate 90\n", kPage});
    VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
    configureText(w, "T", "0-1");
    w.SetIsFullScreen(1);
    // A negative spacing is raised to 0, both in the object after Create and in the stored
    // settings, where x_step must read 0.
    w.SetHorizontalSpacing(-5);
    w.SetVerticalSpacing(0);
    ASSERT_EQ(w.Create(), 1);
    EXPECT_EQ(w.GetHorizontalSpacing(), 0);  // corrected on the first page
    EXPECT_NE(f.settingsText(1, "Watermark").find("<Tiles value=\"1\" x_step=\"0\" y_step=\"0\" />"), std::string::npos);
    const auto file = f.save("tiles.pdf");
    for (int page = 0; page < 2; ++page) {
        const PpmImage image = renderPage(f.folder, file, page);
        const PixelBox box = darkBox(image);
        ASSERT_FALSE(box.empty());
        // Within one tile of every edge (a tile is about 25 by 55).
        EXPECT_LT(box.x0, 60) << page;
        EXPECT_LT(box.y0, 60) << page;
        EXPECT_GT(box.x1, image.width - 60) << page;
        EXPECT_GT(box.y1, image.height - 60) << page;
    }

    // Tiles or pages of no size would tile for ever.
    const struct {
        fz_rect bounds, rect;
    } degenerate[] = {
        {fz_make_rect(0, 0, 0, 0), fz_make_rect(0, 0, 10, 10)},
        {fz_make_rect(0, 0, 300, 400), fz_make_rect(0, 0, 0, 0)},
        {fz_make_rect(0, 0, 300, 400), fz_make_rect(0, 0, 0.001f, 0.001f)},
    };
    for (const auto& d : degenerate) {
        // The transform is called directly with made-up sizes, so no image is needed. A step of 0
        // would never advance, and tiles of 0.001 on a 300 by 400 page would come to about 120
        // billion, so the upper limit has to end the loop. At least one tile must still come out.
        VTQPDFWatermark tiny(f.doc.get(), vtq_watermark_type_image);
        std::vector<fz_matrix> tiles;
        tiny.GenerateFullScreenObjectTransform(d.bounds, d.rect, tiles);
        EXPECT_GE(tiles.size(), 1u);
        EXPECT_LE(tiles.size(), VTQPDFWatermark::kMaxTiles);
    }
}

TEST(Watermark, SettingsThatCannotBeReadLeaveItUnloaded)
{
    MarkFixture f({kPage});
    VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
    configureText(w, "X", "0");
    ASSERT_EQ(w.Create(), 1);
    fz_context* ctx = vtq::ctx();
    const auto marks = vtq::marks::FindMarks(f.page(0), "Watermark");
    ASSERT_EQ(marks.size(), 1u);
    // Overwrites the settings stream of the mark in the open document, so the next object opened
    // by index reads the new text without a save. The last argument 0 says the data is not
    // compressed. The stream holds its own reference to the buffer, so the local one is dropped.
    auto store = [&](const std::string& text) {
        fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)text.data(), text.size());
        pdf_update_stream(ctx, f.doc->GetDocument(), marks[0].settings, buf, 0);
        fz_drop_buffer(ctx, buf);
    };
    // Numbers beyond every range are held at the limits.
    store("<WatermarkSettings><Font size=\"1e300\"/><Scale value=\"-1e300\"/>"
          "<Alignment vertalign=\"1e300\" horizalign=\"nan\" vertvalue=\"1e999\"/></WatermarkSettings>");
    {
        VTQPDFWatermark huge(f.doc.get(), 0);
        EXPECT_EQ(huge.GetType(), vtq_watermark_type_text);
        EXPECT_EQ(huge.GetTextData().FontSize(), FLT_MAX);
        EXPECT_EQ(huge.GetScale(), -FLT_MAX);
        EXPECT_EQ(huge.GetVertalign(), vtq_watermark_vertalign_center);
        EXPECT_TRUE(std::isinf(huge.GetVertOffset()) || huge.GetVertOffset() == FLT_MAX);
    }
    // Not well-formed XML, and long enough to strain a parser that nests. The mark is still
    // counted, because it is present on the page, but opening it gives type -1.
    store(std::string(100000, '<'));
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    EXPECT_EQ(VTQPDFWatermark(f.doc.get(), 0).GetType(), -1);

    // A piece without settings counts (key 0) and stays unloaded.
    pdf_dict_dels(ctx, pdf_dict_getp(ctx, marks[0].piece, "PieceInfo/ADBE_CompoundType"), "DocSettings");
    ASSERT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
    EXPECT_EQ(VTQPDFWatermark(f.doc.get(), 0).GetType(), -1);
}
