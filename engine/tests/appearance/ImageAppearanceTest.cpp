/*
 * Tests how a picture file, a bitmap or a file reader becomes the appearance of a stamp, widget or
 * square annotation. The placement matrix is first checked as bare numbers; the other tests build
 * a small PDF, let the appearance engine or the annotation write into it, and read back the
 * content and dictionaries. Several then save a copy and have poppler render it, so the colour a
 * reader really paints is checked too. The PNG pictures have a colour per quadrant, which makes a
 * wrong turn, flip or shift show up as a wrong colour at a known point.
 */
#include "AppearanceFixture.h"
#include "TextAppearanceSupport.h"
#include "../page/PageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQImagePlacement.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/page/VTQPDFBitmap.h"
#include "support/NumberText.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

namespace {

// A vector lets EXPECT_EQ compare all six numbers at once and print both sides on a mismatch. The
// comparison is exact, with no tolerance.
std::vector<float> values(const fz_matrix& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }

// A picture with a colour of its own in each quadrant (upper left red, upper right green, lower
// left blue, lower right yellow); with `hole` its right half is fully transparent.
const uint32_t kQuadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

// The halves come from integer division, so w and h must be at least 2 for all four colours to
// appear.
std::filesystem::path writePng(const FixtureFolder& folder, const std::string& name, int w, int h, bool hole)
{
    fz_context* ctx = vtq::ctx();
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), w, h, nullptr, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row half times two plus column half is the index into kQuadrants. In a 40 by 30
            // picture the pixel at x 25, y 20 gives 1 * 2 + 1 = 3, yellow; y counts down from the
            // top here.
            const uint32_t c = kQuadrants[(y >= h / 2) * 2 + (x >= w / 2)];
            // Four bytes a pixel: three colours and the alpha asked for by the last argument of
            // fz_new_pixmap.
            unsigned char* p = pix->samples + y * pix->stride + x * 4;
            const bool clear = hole && x >= w / 2;
            // MuPDF pixmaps hold colour premultiplied by alpha, so a clear pixel needs zero colour
            // as well as zero alpha.
            p[0] = clear ? 0 : (c >> 16) & 0xFF;
            p[1] = clear ? 0 : (c >> 8) & 0xFF;
            p[2] = clear ? 0 : c & 0xFF;
            p[3] = clear ? 0 : 255;
        }
    const auto path = folder.file(name);
    fz_save_pixmap_as_png(ctx, pix, path.string().c_str());
    fz_drop_pixmap(ctx, pix);
    return path;
}

// The private dictionary already marks this stamp as an image stamp. `extra` is raw PDF text, so a
// test can add keys such as /Rotate or /CA.
std::string stamp(const std::string& rect, const std::string& extra = "")
{
    return "<< /Type /Annot /Subtype /Stamp /Rect [" + rect +
           "] /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_IMAGE >> " + extra + " >>";
}

// A signature widget: its appearance is not re-boxed by the stamp's rotation step.
std::string widget(const std::string& rect, const std::string& extra = "")
{
    return "<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [" + rect + "] " + extra + " >>";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int colorDistance(uint32_t a, uint32_t b)
{
    // Keeps the largest gap of the three channels, not their sum: 0xFF0000 against 0xE61400 gives
    // 25, 20 and 0, so 25.
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

}  // namespace

TEST(ImagePlacement, ScaleTypesAndRotations)
{
    // The box is left, bottom, right, top, and the matrix maps the unit square onto the page. In
    // the first row the height limits a 200 by 200 picture to 50 by 50, which starts at (100 - 50)
    // / 2 = 25. Types 2 and 3 move that square to the right and left edge; type 5 fills the width
    // and hangs 25 over the box above and below.
    const struct {
        // Type 6 acts like type 1 on a picture too big for the box but leaves a 40 by 30 one at
        // its own size, centred at (30, 10). Type 7 puts it in the upper left corner, 50 - 30 = 20
        // up. Type 0 stretches it over the box, and 9 gives a unit matrix moved to the box's
        // corner.
        int scale;
        _VTQ_RECT box;
        int w, h, rotation;
        // Rotation counts quarter turns counterclockwise. For rotation 1 in a 50 by 100 box the
        // picture's x axis becomes (0, 50), pointing up, and its origin (50, 25), so it covers x 0
        // to 50 and y 25 to 75.
        std::vector<float> matrix;
    } cases[] = {
        {1, {0, 0, 100, 50}, 200, 200, 0, {50, 0, 0, 50, 25, 0}},
        {2, {0, 0, 100, 50}, 200, 200, 0, {50, 0, 0, 50, 50, 0}},
        {3, {0, 0, 100, 50}, 200, 200, 0, {50, 0, 0, 50, 0, 0}},
        {5, {0, 0, 100, 50}, 200, 200, 0, {100, 0, 0, 100, 0, -25}},
        {6, {0, 0, 100, 50}, 200, 200, 0, {50, 0, 0, 50, 25, 0}},
        {4, {0, 0, 100, 50}, 40, 30, 0, {40, 0, 0, 30, 30, 10}},
        {6, {0, 0, 100, 50}, 40, 30, 0, {40, 0, 0, 30, 30, 10}},
        {7, {0, 0, 100, 50}, 40, 30, 0, {40, 0, 0, 30, 0, 20}},
        {0, {10, 20, 110, 70}, 40, 30, 0, {100, 0, 0, 50, 10, 20}},
        {9, {10, 20, 110, 70}, 40, 30, 0, {1, 0, 0, 1, 10, 20}},
        {1, {0, 0, 50, 100}, 200, 200, 1, {0, 50, -50, 0, 50, 25}},
        {1, {0, 0, 50, 100}, 200, 200, 3, {0, -50, 50, 0, 0, 75}},
        {1, {0, 0, 100, 50}, 200, 200, 2, {-50, 0, 0, -50, 75, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(values(GenerateImageTransform(VTQScaleType(c.scale), &c.box, c.w, c.h, c.rotation)), c.matrix)
            << "scale " << c.scale << " rotation " << c.rotation;
}

// Each scale type at each rotation, drawn by poppler: the picture's corners land where its
// matrix puts them, turned as the rotation says.
TEST(ImageAppearance, EveryScaleAndRotationLandsWhereItsMatrixSays)
{
    FixtureFolder pictures;
    const auto png = writePng(pictures, "quadrants.png", 40, 30, false);
    std::vector<std::string> annots;
    std::vector<_VTQ_RECT> boxes;
    // The nesting order matters: the loops below take scale as i / 4 and rotation as i % 4, so
    // widget 22 is scale 5, rotation 2.
    for (int scale = 0; scale < 8; ++scale)
        for (int rotation = 0; rotation < 4; ++rotation) {
            // Steps of 72 keep the 60 by 45 boxes apart. The last ones end at x 286 and y 559,
            // inside the 300 by 600 page.
            const float x = 10 + 72 * float(rotation), y = 10 + 72 * float(scale);
            boxes.push_back({x, y, x + 60, y + 45});
            char rect[64];
            orlo::test::cSnprintf(rect, sizeof rect, "%g %g %g %g", x, y, x + 60, y + 45);
            annots.push_back(widget(rect));
        }
    AppearanceFixture f(annots, {}, "0 0 300 600");
    ASSERT_TRUE(f.doc);
    for (size_t i = 0; i < annots.size(); ++i)
        ASSERT_EQ(f.engine(int(i)).UpdateImageAP(png.string().c_str(), nullptr, VTQScaleType(i / 4), int(i % 4)), 1);
    const auto file = f.save("placements.pdf");
    const PpmImage image = f.render(file, 72);
    for (size_t i = 0; i < annots.size(); ++i) {
        // The expected position comes from the function that ScaleTypesAndRotations checks by
        // number, given the picture's size in pixels.
        const fz_matrix m = GenerateImageTransform(VTQScaleType(i / 4), &boxes[i], 40, 30, int(i % 4));
        // A point well into each quadrant of the picture, from its corners; only those inside
        // the annotation's box are drawn.
        const fz_point at[4] = {{0.3f, 0.7f}, {0.7f, 0.7f}, {0.3f, 0.3f}, {0.7f, 0.3f}};
        int probed = 0;
        for (int q = 0; q < 4; ++q) {
            // The unit square has y up, so (0.3, 0.7) lies in the upper left quadrant and pairs
            // with kQuadrants[0], red. The points must stay in the order of that array.
            const fz_point p = fz_transform_point(at[q], m);
            const _VTQ_RECT& b = boxes[i];
            // The margin of 1 keeps probes off the box's edge, where antialiasing could mix in the
            // page colour.
            if (p.x < b.left + 1 || p.x > b.right - 1 || p.y < b.bottom + 1 || p.y > b.top - 1)
                continue;
            ++probed;
            const uint32_t got = pageColor(image, int(p.x), int(p.y), 600);
            EXPECT_LE(colorDistance(got, kQuadrants[q]), 40)
                << "scale " << i / 4 << " rotation " << i % 4 << " quadrant " << q << ": " << std::hex << got;
        }
        // Without this, a placement with every probe outside the box would pass with nothing
        // compared.
        EXPECT_GT(probed, 0) << "scale " << i / 4 << " rotation " << i % 4;
    }
}

TEST(ImageAppearance, JpegStaysDctAndPngKeepsItsTransparency)
{
    FixtureFolder pictures;
    const auto png = writePng(pictures, "hole.png", 40, 30, true);
    const auto opaque = writePng(pictures, "opaque.png", 40, 30, false);
    const auto jpeg = pictures.file("photo.jpg");
    // The photo is made from the opaque picture because JPEG has no alpha channel.
    const ToolResult made = runTool({"convert", opaque.string(), jpeg.string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // The page is grey under the stamps.
    AppearanceFixture f({stamp("20 20 100 80"), stamp("150 20 230 80")},
                        {streamObject("", "0.5 g 0 0 300 300 re f\n")});
    ASSERT_TRUE(f.doc);
    // Object 6 is the grey stream: extra objects are numbered after the annotations, from 4 plus
    // their count, here 4 + 2. Another annotation in this fixture would shift it. The put takes
    // over the new reference.
    pdf_dict_put_drop(vtq::ctx(), f.page->GetPageDict(), PDF_NAME(Contents),
                      pdf_new_indirect(vtq::ctx(), f.doc->GetDocument(), 6, 0));
    // A mask path that cannot be opened does not fail the call; the picture is placed with its own
    // alpha.
    ASSERT_EQ(f.engine(0).UpdateImageAP(png.string().c_str(), "/no/such/mask.png", VTQScaleType(0), 0), 1);
    ASSERT_EQ(f.engine(1).UpdateImageAP(jpeg.string().c_str(), nullptr, VTQScaleType(0), 0), 1);
    EXPECT_EQ(f.content(0).substr(f.content(0).size() - 5), "q\n Q\n");
    const auto file = f.save("images.pdf");
    // In the tool's table smask is the type listed for the PNG's alpha, and jpeg is the photo's
    // encoding, which would read otherwise had it been stored as decoded pixels.
    const ToolResult list = runTool({"pdfimages", "-list", file.string()});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_TRUE(contains(list.output, " smask ")) << list.output;
    EXPECT_TRUE(contains(list.output, " jpeg ")) << list.output;
    const PpmImage image = f.render(file, 72);
    // Type 0 stretches each picture over its 80 by 60 box. At y 70 all three points are in the
    // upper half; x 40 is a quarter across the first box and x 80 three quarters. The photo gets
    // more tolerance because JPEG compression shifts colours.
    EXPECT_LE(colorDistance(pageColor(image, 40, 70), 0xFF0000), 40);  // the opaque half
    EXPECT_LE(colorDistance(pageColor(image, 80, 70), 0x808080), 10);  // the page through the hole
    EXPECT_LE(colorDistance(pageColor(image, 170, 70), 0xFF0000), 60);  // the photo's red corner
}

TEST(ImageAppearance, BadDataAndEntries)
{
    FixtureFolder pictures;
    // These are just the opening bytes of a JPEG, so the file starts like the format but holds no
    // picture.
    pictures.writeFile("short.jpg", std::string("\xFF\xD8\xFF", 3));
    pictures.writeFile("text.png", "not a picture");
    const auto png = writePng(pictures, "small.png", 20, 10, false);
    AppearanceFixture f({
        stamp("0 0 100 50"),
        widget("0 0 100 50", "/VTQKEY_SRECT [5 5 50 30] /ca 0.5"),
        "<< /Type /Annot /Subtype /Widget /FT /Sig >>",
    });
    ASSERT_TRUE(f.doc);
    // One engine takes all the refused calls, so none of them may leave anything behind that a
    // later one writes out.
    VTQPDFAPEngineFX engine = f.engine(0);
    EXPECT_EQ(engine.UpdateImageAP(pictures.file("short.jpg").string().c_str(), nullptr, VTQScaleType(1), 0), 0);
    EXPECT_EQ(engine.UpdateImageAP(pictures.file("text.png").string().c_str(), nullptr, VTQScaleType(1), 0), 0);
    EXPECT_EQ(engine.UpdateImageAP("/no/such/file.png", nullptr, VTQScaleType(1), 0), 0);
    EXPECT_EQ(engine.UpdateImageAP(nullptr, nullptr, VTQScaleType(1), 0), 0);
    EXPECT_EQ(engine.UpdateImageAP("", nullptr, VTQScaleType(1), 0), 0);
    EXPECT_TRUE(f.content(0).empty());
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(4, 4, VTQPDFBitmap_Argb);
    // A bitmap without a mask is refused, even in a format with alpha.
    EXPECT_EQ(engine.UpdateImageAPWithBitmap(bitmap, nullptr, VTQScaleType(1), 0), 0);
    EXPECT_TRUE(f.content(0).empty());
    VTQPDFBitmap_Destroy(bitmap);

    ASSERT_EQ(f.engine(1).UpdateImageAP(png.string().c_str(), nullptr, VTQScaleType(1), 0), 1);
    // The box comes from VTQKEY_SRECT and not from the Rect, which is 0 0 100 50.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "BBox"), (std::vector<float>{5, 5, 50, 30}));
    pdf_obj* states = pdf_dict_getp(vtq::ctx(), f.appearance(1), "Resources/ExtGState");
    ASSERT_EQ(pdf_dict_len(vtq::ctx(), states), 1);
    pdf_obj* state = pdf_dict_get_val(vtq::ctx(), states, 0);
    EXPECT_FLOAT_EQ(pdf_dict_get_real(vtq::ctx(), state, PDF_NAME(ca)), 0.5f);
    // The stroke opacity sits 0.00001 under the fill opacity. The tolerance is ten times finer
    // than that gap, so an equal 0.5 would fail.
    EXPECT_NEAR(pdf_dict_get_real(vtq::ctx(), state, PDF_NAME(CA)), 0.49999f, 1e-6);

    // Without a Rect the box is all zeros and nothing is drawn in it.
    ASSERT_EQ(f.engine(2).UpdateImageAP(png.string().c_str(), nullptr, VTQScaleType(1), 0), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(2), "BBox"), (std::vector<float>{0, 0, 0, 0}));

    // The reader form: the same data through a file reader, placed without opacity.
    std::string bytes = pictures.readFile("small.png");
    FPDF_FILEACCESS access;
    access.m_FileLen = bytes.size();
    // The reader gets a bare pointer to `bytes`, so the string must stay alive and unchanged until
    // the update returns.
    access.m_Param = &bytes;
    access.m_GetBlock = [](void* param, unsigned long position, unsigned char* buffer, unsigned long size) {
        const std::string& data = *static_cast<std::string*>(param);
        // A block is served whole or refused: of 100 bytes, 20 from position 90 gives 0, while 10
        // gives 1.
        if (position + size > data.size())
            return 0;
        std::copy(data.begin() + long(position), data.begin() + long(position + size), buffer);
        return 1;
    };
    ASSERT_EQ(f.engine(0).UpdateImageAPAccess(&access, VTQScaleType(1), 0), 1);
    EXPECT_TRUE(contains(f.content(0), " Do\n")) << f.content(0);
    EXPECT_EQ(f.engine(0).UpdateImageAPAccess(nullptr, VTQScaleType(1), 0), 0);
    f.save("image-entries.pdf");
}

TEST(ImageAppearance, ImageStampThroughTheStampOperation)
{
    FixtureFolder pictures;
    const auto png = writePng(pictures, "logo.png", 20, 10, false);
    AppearanceFixture f({stamp("10 10 110 60", "/Rotate 90 /CA 0.5")});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateStampAP(png.string().c_str(), VTQScaleType(1), 0, 0), 1);
    EXPECT_TRUE(contains(f.content(0), " Do\n"));
    // Without a path it only turns and fades what it has.
    ASSERT_EQ(f.engine(0).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
    // The stamp has been updated twice by now, yet its first state must still read the
    // annotation's 0.5 and not a compounded 0.25.
    pdf_obj* states = pdf_dict_getp(vtq::ctx(), f.appearance(0), "Resources/ExtGState");
    ASSERT_GE(pdf_dict_len(vtq::ctx(), states), 1);
    EXPECT_FLOAT_EQ(pdf_dict_get_real(vtq::ctx(), pdf_dict_get_val(vtq::ctx(), states, 0), PDF_NAME(ca)), 0.5f);
    f.save("image-stamp.pdf");
}

TEST(ImageAppearance, AnnotationForwardsMarkStampsAndPlaceTheImage)
{
    FixtureFolder pictures;
    const auto png = writePng(pictures, "forward.png", 40, 30, false);
    // A stamp not yet marked as an image stamp, and a square that is no stamp at all.
    AppearanceFixture f({"<< /Type /Annot /Subtype /Stamp /Rect [20 20 100 80] >>",
                         "<< /Type /Annot /Subtype /Square /Rect [150 20 230 80] >>",
                         "<< /Type /Annot /Subtype /Stamp /Rect [20 150 100 210] >>"});
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation stampAnnot(f.page.get(), 0), square(f.page.get(), 1), fromFile(f.page.get(), 2);

    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(40, 30, VTQPDFBitmap_Argb);
    ASSERT_NE(bitmap, nullptr);
    // Left half opaque red, right half clear.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            // The bytes are blue, green, red, alpha, unlike the pixmap in writePng. Columns 20 to
            // 39 are not written, so the clear half relies on a new bitmap starting at zero.
            uint8_t* p = bitmap->buffer + y * bitmap->stride + x * 4;
            p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
        }
    FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
    EXPECT_EQ(stampAnnot.UpdateAPWithBitmap(bitmap, mask, 0), 1);
    EXPECT_EQ(square.UpdateAPWithBitmap(bitmap, mask, 1), 1);
    // This refusal must leave the square's earlier look in place; the search for Do in its content
    // below depends on that.
    EXPECT_EQ(square.UpdateAPWithBitmap(bitmap, nullptr, 0), 0);
    // Both bitmaps are gone before the document is saved, so the appearance must hold its own copy
    // of the pixels by now.
    VTQPDFBitmap_Destroy(mask);
    VTQPDFBitmap_Destroy(bitmap);
    EXPECT_EQ(fromFile.UpdateAPWithImage(png.string().c_str(), nullptr, 0), 1);
    // A file that cannot be read must not disturb the picture placed just before, which the probe
    // at (40, 195) still expects.
    EXPECT_EQ(fromFile.UpdateAPWithImage("/no/such/picture.png", nullptr, 0), 0);

    fz_context* ctx = vtq::ctx();
    // pdf_to_name gives an empty string for a missing entry, so an unmarked stamp fails the
    // comparison without a crash.
    auto stampType = [&](int i) {
        return std::string(pdf_to_name(ctx, pdf_dict_getp(ctx, f.annot(i), "VTQKEY_VTQSTAMP/VTQKEY_STAMPTYPE")));
    };
    EXPECT_EQ(stampType(0), "VTQVAL_STAMPTYPE_IMAGE");
    EXPECT_EQ(stampType(2), "VTQVAL_STAMPTYPE_IMAGE");
    EXPECT_EQ(pdf_dict_gets(ctx, f.annot(1), "VTQKEY_VTQSTAMP"), nullptr);
    EXPECT_TRUE(contains(f.content(1), " Do\n")) << f.content(1);

    const auto file = f.save("forwards.pdf");
    const ToolResult list = runTool({"pdfimages", "-list", file.string()});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_TRUE(contains(list.output, " smask ")) << list.output;
    const PpmImage image = f.render(file, 72);
    // Sources of 40 by 30 have the proportions of the 80 by 60 boxes, so each half is 40 wide on
    // the page: x 40 falls in the left half, x 85 in the right.
    EXPECT_LE(colorDistance(pageColor(image, 40, 50), 0xFF0000), 40);
    EXPECT_LE(colorDistance(pageColor(image, 85, 50), 0xFFFFFF), 10);  // the page through the clear half
    EXPECT_LE(colorDistance(pageColor(image, 40, 195), 0xFF0000), 40);
}
