/*
 * Tests recompressing the images of a PDF and the codecs used for it. The document tests build a
 * file from generated samples, give Optimize its settings before the run, save the result, and
 * read it back through pdfimages listings, qpdf and renderings compared with the source. What
 * happens to an image depends on its pixels over its drawn size, so the matrix in each page's
 * content is part of the test: 600 pixels over 144 points are 300 ppi. The codec tests hand
 * bitmaps straight to the encoders; the JBIG2 output is wrapped in a PDF and compared pixel by
 * pixel with what MuPDF and Poppler decode.
 */
#include "OptimizeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/optimize/Optimize.h"
#include "core/optimize/VTQImageCodecs.h"
#include "core/optimize/VTQJbig2Encoder.h"
#include "support/FixtureFolder.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <sstream>

using namespace orlo::test;

namespace {

// The first number is the resolution in ppi above which an image is resampled, the second the
// resolution it is brought down to, the third the coding: 1 JPEG 2000, 2 JPEG, 3 JBIG2, 4 and 5
// the two CCITT variants.
const IMAGE_OPT kJpx{225, 150, 1, 40, 256};
const IMAGE_OPT kJpeg{225, 150, 2, 40, 256};
const IMAGE_OPT kG4{450, 300, 4, 40, 256};

// One row of the table test: an image, the size it is drawn at, the settings, and what pdfimages
// must report afterwards. The rows are filled by position, so a new field in the middle shifts the
// values of each row.
struct ImageCase {
    const char* name;
    std::string dict;  // entries of the image dictionary beside /Type, /Subtype and /Length
    std::string samples;
    double drawWidth, drawHeight;  // points on the page
    // Settings for colour, grey and 1-bit images. All three are always passed on; the kind of the
    // image decides which one counts.
    IMAGE_OPT col = kJpx, gra = kJpx, mon{450, 300, 3, 40, 256};
    // expected
    bool replaced;
    // "image" stands for samples without an image codec of their own, which is what an untouched
    // fixture shows.
    std::string enc;  // pdfimages' encoding column
    int width = 0, height = 0;
    std::string color;  // pdfimages' colour column
    std::string type = "image";
};

std::string dims(int w, int h) { return "/Width " + std::to_string(w) + " /Height " + std::to_string(h); }

std::vector<ImageCase> cases()
{
    const std::string rgb = photoSamples(600, 400, 3);
    const std::string grey = photoSamples(600, 400, 1);
    const std::string mono = monoSamples(600, 400);
    std::string palette;
    // Entry i is (i, 255 - i, 7i modulo 256), so entry 100 is (100, 155, 188). Neighbouring
    // entries differ in all three components, and a mix-up of index and colour would change the
    // picture clearly.
    for (int i = 0; i < 256; ++i)
        palette += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>((i * 7) & 255)};
    std::string hexPalette;
    // Taken as unsigned char so that values from 128 up keep two digits: where char is signed,
    // 0x80 would be widened to FFFFFF80 and cut to "FF" by the small buffer.
    for (unsigned char c : palette) {
        char h[3];
        std::snprintf(h, sizeof h, "%02X", c);
        hexPalette += h;
    }
    const std::string rgbDict = dims(600, 400) + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const std::string greyDict = dims(600, 400) + " /ColorSpace /DeviceGray /BitsPerComponent 8";
    const std::string monoDict = dims(600, 400) + " /ColorSpace /DeviceGray /BitsPerComponent 1";
    // Settings that should not apply are mostly kJpx, so taking the wrong one shows up as "jpx" in
    // the listing. Width and height are judged separately: in rgb_width_only 600 px over 2 inches
    // are 300 ppi and shrink to 300 px, while 400 px over 4 inches are 100 ppi and stay. The
    // threshold row draws 192 points, 600 / (192 / 72) = 225 ppi, which is not above 225. The
    // indexed row uses the grey samples as palette indices.
    return {
        // 600 px over 2 inches is 300 ppi, above 225: down to 150 ppi.
        {"rgb_jpx", rgbDict, rgb, 144, 96, kJpx, kJpx, kJpx, true, "jpx", 300, 200, "rgb"},
        {"rgb_jpeg", rgbDict, rgb, 144, 96, kJpeg, kJpx, kJpx, true, "jpeg", 300, 200, "rgb"},
        // Drawn large enough to stay below the threshold: recoded at full size.
        {"rgb_no_resample", rgbDict, rgb, 432, 288, kJpeg, kJpx, kJpx, true, "jpeg", 600, 400, "rgb"},
        // Exactly at the threshold (225 x 600/225 inches) is not resampled.
        {"rgb_at_threshold", rgbDict, rgb, 600.0 * 72 / 225, 400.0 * 72 / 225, kJpeg, kJpx, kJpx, true, "jpeg",
         600, 400, "rgb"},
        // Only the width is above the threshold.
        {"rgb_width_only", rgbDict, rgb, 144, 288, kJpeg, kJpx, kJpx, true, "jpeg", 300, 400, "rgb"},
        // Grey images keep one component and take the grey settings.
        {"grey_jpeg", greyDict, grey, 144, 96, kJpx, kJpeg, kJpx, true, "jpeg", 300, 200, "gray"},
        {"grey_decode_inverted", greyDict + " /Decode [1 0]", grey, 144, 96, kJpx, kJpeg, kJpx, true, "jpeg", 300,
         200, "gray"},
        {"indexed_to_rgb",
         dims(600, 400) + " /ColorSpace [/Indexed /DeviceRGB 255 <" + hexPalette + ">] /BitsPerComponent 8", grey,
         144, 96, kJpeg, kJpx, kJpx, true, "jpeg", 300, 200, "rgb"},
        {"icc_kept",
         dims(600, 400) + " /ColorSpace [/ICCBased @ICC@] /BitsPerComponent 8",
         rgb, 144, 96, kJpeg, kJpx, kJpx, true, "jpeg", 300, 200, "icc"},
        // 1-bit: 600 px over 1 inch is 600 ppi, above 450: down to 300.
        {"mono_g4", monoDict, mono, 72, 48, kJpx, kJpx, kG4, true, "ccitt", 300, 200, "gray"},
        {"mono_g3", monoDict, mono, 72, 48, kJpx, kJpx, IMAGE_OPT{450, 300, 5, 40, 256}, true, "ccitt", 300, 200,
         "gray"},
        {"mono_jbig2", monoDict, mono, 72, 48, kJpx, kJpx, IMAGE_OPT{450, 300, 3, 40, 256}, true, "jbig2", 300,
         200, "gray"},
        {"stencil_mask_jbig2", dims(600, 400) + " /ImageMask true /BitsPerComponent 1", mono, 72, 48, kJpx, kJpx,
         IMAGE_OPT{450, 300, 3, 40, 256}, true, "jbig2", 300, 200, "-", "stencil"},
        {"mono_decode_inverted", monoDict + " /Decode [1 0]", mono, 72, 48, kJpx, kJpx, kG4, true, "ccitt", 300,
         200, "gray"},
        {"stencil_mask", dims(600, 400) + " /ImageMask true /BitsPerComponent 1", mono, 72, 48, kJpx, kJpx, kG4,
         true, "ccitt", 300, 200, "-", "stencil"},
        {"stencil_mask_decode", dims(600, 400) + " /ImageMask true /BitsPerComponent 1 /Decode [1 0]", mono, 72, 48,
         kJpx, kJpx, kG4, true, "ccitt", 300, 200, "-", "stencil"},
        // Left alone: a JPEG 2000 setting for 1-bit images, codes 0 and 6, colour-key masks,
        // CMYK, and a rectangle too small for one pixel.
        {"mono_jpx_setting", monoDict, mono, 72, 48, kJpx, kJpx, kJpx, false, "image", 600, 400, "gray"},
        {"type_zero", rgbDict, rgb, 144, 96, IMAGE_OPT{225, 150, 0, 40, 256}, kJpx, kJpx, false, "image", 600, 400,
         "rgb"},
        {"type_six", rgbDict, rgb, 144, 96, IMAGE_OPT{225, 150, 6, 40, 256}, kJpx, kJpx, false, "image", 600, 400,
         "rgb"},
        {"colour_key_mask", rgbDict + " /Mask [0 10 0 10 0 10]", rgb, 144, 96, kJpeg, kJpx, kJpx, false, "image",
         600, 400, "rgb"},
        {"cmyk", dims(300, 400) + " /ColorSpace /DeviceCMYK /BitsPerComponent 8", photoSamples(300, 400, 4), 144,
         96, kJpeg, kJpx, kJpx, false, "image", 300, 400, "cmyk"},
        {"too_small", rgbDict, rgb, 0.2, 0.2, kJpeg, kJpx, kJpx, false, "image", 600, 400, "rgb"},
    };
}

// GoogleTest finds this through the namespace of ImageCase and prints the name in failures instead
// of a dump of the object's bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ImageRecompress : public ::testing::TestWithParam<ImageCase> {};

}  // namespace

TEST_P(ImageRecompress, RewritesTheImageConsistently)
{
    const ImageCase& c = GetParam();
    FixtureFolder folder;
    MiniPdf pdf;
    // A copy, because the parameter is shared and constant while the placeholder below has to be
    // replaced.
    std::string dict = c.dict;
    // The profile's object number is known only after the stream has been added to this PDF, so
    // the table holds a five-character placeholder for it.
    if (const auto at = dict.find("@ICC@"); at != std::string::npos) {
        // Not a usable profile: readers fall back to the alternate space, the same before and after.
        const int icc = pdf.addStream("/N 3 /Alternate /DeviceRGB", "none");
        dict.replace(at, 5, std::to_string(icc) + " 0 R");
    }
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dict, c.samples);
    char content[160];
    // The blue fill set before the image is the colour that stencil masks are painted with; other
    // images ignore it. The unit square of the image is scaled to the drawn size in points, 36
    // points from the page corner.
    orlo::test::cSnprintf(content, sizeof content, "0 0 0.8 rg q %.4f 0 0 %.4f 36 36 cm /Im0 Do Q", c.drawWidth, c.drawHeight);
    pdf.addPage(content, "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    // The source is checked first, so that an error reported for the output later comes from the
    // rewriting and not from the fixture.
    ASSERT_TRUE(qpdfCheck(source));

    pdf_document* doc = openDocument(source);
    ASSERT_NE(doc, nullptr);
    Optimize optimize(doc);
    optimize.SetColImageOpt(c.col);
    optimize.SetGraImageOpt(c.gra);
    optimize.SetMonImageOpt(c.mon);
    // The result counts replaced images; a case that must be left alone expects 0, and its other
    // values then describe the source image.
    EXPECT_EQ(optimize.RecompressImages(), c.replaced ? 1 : 0);
    const auto output = folder.file("out.pdf");
    ASSERT_TRUE(saveWithMuPDF(doc, output));
    closeDocument(doc);

    EXPECT_TRUE(qpdfCheck(output));
    const auto images = listImages(output);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].enc, c.enc);
    EXPECT_EQ(images[0].width, c.width);
    EXPECT_EQ(images[0].height, c.height);
    EXPECT_EQ(images[0].color, c.color);
    EXPECT_EQ(images[0].type, c.type);
    if (c.replaced) {
        // The CCITT and JBIG2 filters produce 1-bit data and the other two codings 8-bit
        // components, so a /BitsPerComponent left over from the source would show here.
        EXPECT_EQ(images[0].bpc, c.enc == "ccitt" || c.enc == "jbig2" ? 1 : 8);
    }

    // Looks as before: no inverted, shifted or garbled picture.
    const Raster before = renderPage(source, 1, 72);
    const Raster after = renderPage(output, 1, 72);
    // At 72 dpi a 144-point image covers 144 pixels, fewer than the 300 it keeps, so resampling
    // hardly shows. The tolerance takes in the loss of the codecs, whereas an inverted or shifted
    // picture lies far above it.
    ASSERT_FALSE(before.data.empty());
    EXPECT_LT(meanDifference(before, after), 4.0) << c.name;
}

// The case name becomes part of the test name, so the names must be unique and free of spaces and
// punctuation other than the underscore.
INSTANTIATE_TEST_SUITE_P(Cases, ImageRecompress, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// When the document does not open, the count is 0 and the path empty; a failed save keeps the
// count but clears the path.
struct Recompressed {
    int replaced = 0;
    std::filesystem::path output;
};

// Uses the same setting for colour and grey images and leaves the 1-bit setting alone. The output
// name is fixed, so a second call in the same folder overwrites the first result.
Recompressed recompress(const FixtureFolder& folder, const std::filesystem::path& source, const IMAGE_OPT& colour)
{
    Recompressed r;
    pdf_document* doc = openDocument(source);
    if (!doc)
        return r;
    Optimize optimize(doc);
    optimize.SetColImageOpt(colour);
    optimize.SetGraImageOpt(colour);
    r.replaced = optimize.RecompressImages();
    r.output = folder.file("out.pdf");
    if (!saveWithMuPDF(doc, r.output))
        r.output.clear();
    closeDocument(doc);
    return r;
}

}  // namespace

TEST(ImageRecompressShared, OneImageOnTwoPagesIsCodedOnceForItsLargestUse)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(600, 400) +
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                    photoSamples(600, 400, 3));
    const std::string res = "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>";
    // One inch wide on the first page (600 ppi), four inches on the second (150 ppi).
    pdf.addPage("q 72 0 0 48 36 36 cm /Im0 Do Q", res);
    pdf.addPage("q 288 0 0 192 36 36 cm /Im0 Do Q", res);
    const auto source = pdf.write(folder.file("in.pdf"));

    // The second page decides: at 150 ppi the image is below the threshold and keeps its size. Had
    // the first page decided, one inch at 150 ppi would leave 150 pixels, stretched to under 40
    // ppi on the second.
    const Recompressed r = recompress(folder, source, kJpeg);
    EXPECT_EQ(r.replaced, 1);
    ASSERT_TRUE(qpdfCheck(r.output));
    const auto images = listImages(r.output);
    // pdfimages lists an image once per page that uses it, hence two rows for one object.
    ASSERT_EQ(images.size(), 2u);
    for (const auto& listed : images) {
        // The image is rewritten under its old object number, so both pages' references stay
        // valid.
        EXPECT_EQ(listed.object, image);
        EXPECT_EQ(listed.enc, "jpeg");
        EXPECT_EQ(listed.width, 600);
        EXPECT_EQ(listed.height, 400);
    }
    // Compares the page with the large use, where missing detail would be visible.
    EXPECT_LT(meanDifference(renderPage(source, 2, 72), renderPage(r.output, 2, 72)), 4.0);
}

TEST(ImageRecompressShared, AnImageInsideAFormDrawnTwiceTakesTheLargerMatrix)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(600, 400) +
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                    photoSamples(600, 400, 3));
    // The form draws itself again through its own resources: the walk must end.
    const int form = pdf.reserve();
    // The number is reserved before the body is written, since the body has to name itself as
    // /Self. Without protection against such cycles, collecting the uses would recurse for ever.
    pdf.set(form, MiniPdf::streamBody("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im0 " +
                                          std::to_string(image) + " 0 R /Self " + std::to_string(form) + " 0 R >> >>",
                                      "/Im0 Do /Self Do"));
    // Inside the form the image fills the unit square, so its size on the page comes entirely from
    // the matrix around each /Fm0: 72 points wide the first time and 144 the second.
    pdf.addPage("q 72 0 0 48 36 36 cm /Fm0 Do Q q 144 0 0 96 36 300 cm /Fm0 Do Q",
                "<< /XObject << /Fm0 " + std::to_string(form) + " 0 R >> >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    const Recompressed r = recompress(folder, source, kJpeg);
    EXPECT_EQ(r.replaced, 1);
    const auto images = listImages(r.output);
    // The number of rows is left open because the form is drawn twice; the file has a single
    // image, so the first row is enough.
    ASSERT_FALSE(images.empty());
    // Two inches wide at most: 300 px (one inch would give 150).
    EXPECT_EQ(images[0].width, 300);
    EXPECT_EQ(images[0].height, 200);
}

TEST(ImageRecompressMasks, SoftMaskAndPredictorParametersStayConsistent)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int smask = pdf.addStream("/Type /XObject /Subtype /Image " + dims(600, 400) +
                                        " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                    deflated(photoSamples(600, 400, 1)));
    // PNG-predicted rows (predictor None on each row) behind Flate: the parameters must go with
    // the old coding.
    const std::string rgb = photoSamples(600, 400, 3);
    std::string predicted;
    // Each row gets its own leading predictor byte: 1 + 600 * 3 = 1801 bytes, 720400 in all. The
    // bytes after a 0 are the plain samples.
    for (int y = 0; y < 400; ++y)
        predicted += '\0' + rgb.substr(static_cast<size_t>(y) * 1800, 1800);
    // The predictor entries describe the Flate data. Left beside a JPEG filter they would no
    // longer belong to the stream they stand on.
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(600, 400) +
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"
                                        " /DecodeParms << /Predictor 15 /Colors 3 /Columns 600 >> /SMask " +
                                        std::to_string(smask) + " 0 R",
                                    deflated(predicted));
    // The red background shows through where the soft mask is transparent, so a lost or changed
    // mask would alter the rendering.
    pdf.addPage("1 0 0 rg 0 0 612 792 re f q 144 0 0 96 36 36 cm /Im0 Do Q",
                "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    const Recompressed r = recompress(folder, source, kJpeg);
    // The soft mask is not counted as a replaced image.
    EXPECT_EQ(r.replaced, 1);
    ASSERT_TRUE(qpdfCheck(r.output));
    const auto images = listImages(r.output);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].enc, "jpeg");
    EXPECT_EQ(images[1].type, "smask");
    // The mask keeps its 600 pixels although the picture itself is drawn at 300 ppi. The two need
    // not agree in size, as both are stretched over the same unit square.
    EXPECT_EQ(images[1].width, 600);
    EXPECT_LT(meanDifference(renderPage(source, 1, 72), renderPage(r.output, 1, 72)), 4.0);
}

TEST(ImageRecompressUnchanged, DataThatWouldGrowLeavesTheStreamAsItWas)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(8, 8) +
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true",
                                    photoSamples(8, 8, 3));
    pdf.addPage("q 8 0 0 8 36 36 cm /Im0 Do Q", "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    pdf_document* doc = openDocument(source);
    ASSERT_NE(doc, nullptr);
    fz_context* ctx = vtq::ctx();
    // The indirect reference is owned here and dropped at the end, before the document closes.
    pdf_obj* ref = pdf_new_indirect(ctx, doc, image, 0);
    // Raw means without decoding, so the later comparison covers the stored bytes and not just the
    // picture they stand for.
    fz_buffer* before = pdf_load_raw_stream(ctx, ref);
    Optimize optimize(doc);
    optimize.SetColImageOpt(kJpeg);
    // Calls the step for one image directly, with its use in inches. Eight pixels over 8/72 inch
    // are 72 ppi, so no resampling helps, and a JPEG's tables and headers outweigh 192 bytes of
    // samples.
    EXPECT_FALSE(optimize.OptimizImage(ref, Optimize::ImageUse{8 / 72.0f, 8 / 72.0f}));
    fz_buffer* after = pdf_load_raw_stream(ctx, ref);
    unsigned char *a = nullptr, *b = nullptr;
    // The pointers belong to the buffers, so the comparison has to come before they are dropped.
    const size_t na = fz_buffer_storage(ctx, before, &a), nb = fz_buffer_storage(ctx, after, &b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), na), std::string(reinterpret_cast<char*>(b), nb));
    // The dictionary must not be changed before the result is known to be smaller; a /Filter
    // already set would make the plain samples unreadable. The length is still 8 * 8 * 3 = 192.
    EXPECT_EQ(pdf_dict_get(ctx, ref, PDF_NAME(Filter)), nullptr);
    EXPECT_EQ(pdf_dict_get_int(ctx, ref, PDF_NAME(Length)), 192);
    fz_drop_buffer(ctx, before);
    fz_drop_buffer(ctx, after);
    pdf_drop_obj(ctx, ref);
    closeDocument(doc);
}

TEST(ImageRecompressUnchanged, SwitchedOffOrFullQualityRecompressesNothing)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(600, 400) +
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                    photoSamples(600, 400, 3));
    pdf.addPage("q 144 0 0 96 36 36 cm /Im0 Do Q", "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    pdf_document* doc = openDocument(source);
    ASSERT_NE(doc, nullptr);
    Optimize optimize(doc);
    // With this setting and size the rgb_jpeg case above does replace its image, so the zeros
    // below come from the switches.
    optimize.SetColImageOpt(kJpeg);
    optimize.SetOption(0x0A7A00FF & ~OPT_COMPRESS_IMAGE);
    EXPECT_EQ(optimize.RecompressImages(), 0);
    // The option is turned on again first, so that the second zero is owed to the quality of 100
    // alone. The document can be used again because the first run changed nothing.
    optimize.SetOption(0x0A7A00FF);
    optimize.SetImageQuality(100);
    EXPECT_EQ(optimize.RecompressImages(), 0);
    closeDocument(doc);
}

TEST(ImageCodecs, JpegTwoThousandReadsBack)
{
    VTQRasterImage rgb;
    rgb.width = 64;
    rgb.height = 48;
    rgb.components = 3;
    // Pixels are added row by row with their components interleaved, the order the index in at()
    // relies on. Red jumps at x = 32 and blue rises by 5 per row to 235, so swapped axes or
    // components would be noticed.
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
            rgb.pixels.insert(rgb.pixels.end(), {uint8_t(x < 32 ? 220 : 20), uint8_t(40), uint8_t(y * 5)});
    std::string encoded;
    ASSERT_TRUE(JpxEncode(rgb, kJpx, encoded));
    VTQRasterImage decoded;
    ASSERT_TRUE(JpxDecode(encoded, decoded));
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 48);
    EXPECT_EQ(decoded.components, 3);
    ASSERT_EQ(decoded.pixels.size(), size_t(64 * 48 * 3));
    // Pixel (x, y) starts at (y * 64 + x) * 3. The coding is lossy, so the points lie away from
    // the edge at x = 32 and the values get a tolerance: row 40 should have blue near 40 * 5 =
    // 200.
    const auto at = [&](int x, int y, int c) { return int(decoded.pixels[size_t((y * 64 + x) * 3 + c)]); };
    EXPECT_NEAR(at(10, 10, 0), 220, 16);  // the left half red
    EXPECT_NEAR(at(50, 10, 0), 20, 16);   // the right half dark
    EXPECT_NEAR(at(10, 40, 2), 200, 16);  // blue grows downward

    // The first two get a generous limit, so the data itself has to be refused. The third is a
    // valid picture that exceeds 100 whether its 3072 pixels or its 9216 decoded bytes are
    // counted.
    const struct {
        const char* name;
        std::string data;
        uint64_t limit;
    } refused[] = {
        {"nothing", "", uint64_t(1) << 20},
        {"not a picture", "just some bytes", uint64_t(1) << 20},
        {"larger than allowed", encoded, 100},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        VTQRasterImage none;
        EXPECT_FALSE(JpxDecode(c.data, none, c.limit));
    }
}

TEST(ImageCodecs, RefuseBitmapsTheyCannotCarry)
{
    // One row of eight pixels in one byte: 0x0F is four black pixels followed by four white ones,
    // as a set bit is white.
    VTQRasterImage mono;
    mono.width = 8;
    mono.height = 1;
    mono.bitsPerComponent = 1;
    mono.pixels = {0x0F};
    // Would need 10 * 10 * 3 = 300 bytes. An encoder that trusted the dimensions would read past
    // the end of the vector.
    VTQRasterImage broken;
    broken.width = 10;
    broken.height = 10;
    broken.components = 3;
    broken.pixels.resize(5);  // far fewer bytes than the size says
    std::string out;
    EXPECT_FALSE(JpegEncode(mono, out));
    EXPECT_FALSE(JpxEncode(mono, kJpx, out));
    EXPECT_FALSE(JpegEncode(broken, out));
    EXPECT_FALSE(CCITTEncode(broken, true, out));
    // The same 1-bit bitmap that the JPEG and JPEG 2000 encoders refuse is what CCITT coding is
    // made for.
    EXPECT_TRUE(CCITTEncode(mono, true, out));
    EXPECT_TRUE(out.size() > 0);
}

TEST(ImageRecompressUnchanged, SizesFromTheFileAreCheckedBeforeDecoding)
{
    FixtureFolder folder;
    MiniPdf pdf;
    // Claims 100000 x 100000 pixels (30 GB decoded) with a few bytes of data.
    const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(100000, 100000) +
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                                    deflated(std::string(3000, '\x7f')));
    // Drawn over 8.5 inches the image claims more than 11000 ppi, far above the threshold, so the
    // resolution gives no reason to leave it alone; the claimed size does.
    pdf.addPage("q 612 0 0 792 0 0 cm /Im0 Do Q", "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    pdf_document* doc = openDocument(source);
    ASSERT_NE(doc, nullptr);
    Optimize optimize(doc);
    optimize.SetColImageOpt(kJpeg);
    EXPECT_EQ(optimize.RecompressImages(), 0);
    closeDocument(doc);
}

namespace {

// A 1-bit bitmap (1 white) from a pattern function giving true for black.
template <typename F>
VTQRasterImage monoBitmap(int w, int h, F black)
{
    // The width and the bit depth have to be set before stride() is used for the buffer size.
    VTQRasterImage b;
    b.width = w;
    b.height = h;
    b.bitsPerComponent = 1;
    b.pixels.assign(b.stride() * h, 0xFF);
    // Starts from white and clears one bit per black pixel, the leftmost pixel being the highest
    // bit: x = 10 clears 0x20 in byte 1. Unused bits at the end of a row stay set. The pattern is
    // asked once per pixel, row by row, which keeps a pattern with state repeatable.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (black(x, y))
                b.pixels[y * b.stride() + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    return b;
}

// Reads the bit that monoBitmap writes: x = 10 is byte 1 shifted right by 5.
bool whiteAt(const VTQRasterImage& b, int x, int y) { return (b.pixels[y * b.stride() + x / 8] >> (7 - x % 8)) & 1; }

}  // namespace

TEST(Jbig2Generic, DecodesLosslesslyWithMuPDFAndPoppler)
{
    uint32_t seed = 99;
    // A small generator with a fixed start, so each run tests the same bitmap. Unsigned arithmetic
    // wraps without trouble, and about one pixel in five comes out black.
    auto noise = [&](int, int) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 5 == 0;
    };
    const std::string stripes = monoSamples(600, 400);
    VTQRasterImage drawing;
    drawing.width = 600;
    drawing.height = 400;
    drawing.bitsPerComponent = 1;
    drawing.pixels.assign(stripes.begin(), stripes.end());
    // The widths 97, 33 and 1 leave unused bits at the end of each row, where errors at the right
    // edge would show: 97 pixels take 13 bytes with 7 bits to spare. The single-colour bitmaps are
    // the extremes for an adaptive coder.
    const struct {
        const char* name;
        VTQRasterImage bitmap;
    } cases[] = {
        {"drawing", drawing},
        {"noise_odd_width", monoBitmap(97, 31, noise)},
        {"white", monoBitmap(64, 64, [](int, int) { return false; })},
        {"black", monoBitmap(33, 17, [](int, int) { return true; })},
        {"one_pixel", monoBitmap(1, 1, [](int, int) { return true; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string coded;
        ASSERT_TRUE(Jbig2EncodeGeneric(c.bitmap, coded));
        FixtureFolder folder;
        MiniPdf pdf;
        const int w = c.bitmap.width, h = c.bitmap.height;
        // The coded data becomes the stream as it is, with no /JBIG2Globals beside it, so it has
        // to contain all that a decoder needs.
        const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(w, h) +
                                            " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode",
                                        coded);
        pdf.addPage("q " + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0 cm /Im0 Do Q",
                    "<< /XObject << /Im0 " + std::to_string(image) + " 0 R >> >>", w, h);
        const auto file = pdf.write(folder.file("jbig2.pdf"));
        EXPECT_TRUE(qpdfCheck(file));

        // MuPDF (jbig2dec).
        pdf_document* doc = openDocument(file);
        ASSERT_NE(doc, nullptr);
        fz_context* ctx = vtq::ctx();
        pdf_obj* ref = pdf_new_indirect(ctx, doc, image, 0);
        fz_image* img = pdf_load_image(ctx, doc, ref);
        // With null for the remaining arguments the whole image is decoded at its own size, so
        // pixels can be compared one to one. The index below counts on one byte per grey pixel;
        // stride can be larger than the width.
        fz_pixmap* pix = fz_get_pixmap_from_image(ctx, img, nullptr, nullptr, nullptr, nullptr);
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mismatches += (pix->samples[y * pix->stride + x] >= 128) != whiteAt(c.bitmap, x, y);
        EXPECT_EQ(mismatches, 0) << "MuPDF";
        // What was loaded from the document is released before the document closes.
        fz_drop_pixmap(ctx, pix);
        fz_drop_image(ctx, img);
        pdf_drop_obj(ctx, ref);
        closeDocument(doc);

        // Poppler: the image as it decodes it, as a PBM (1 is black).
        const ToolResult extract = runTool({"pdfimages", file.string(), folder.file("x").string()});
        ASSERT_EQ(extract.exitCode, 0) << extract.output;
        const std::string pbm = folder.readFile("x-000.pbm");
        std::istringstream in(pbm);
        std::string magic;
        int pw = 0, ph = 0;
        in >> magic >> pw >> ph;
        // Exactly one whitespace byte separates the PBM header from the data. It is taken with
        // get() because formatted reading would also skip data bytes that look like whitespace;
        // tellg() then gives the offset of the first data byte.
        in.get();
        ASSERT_EQ(magic, "P4");
        ASSERT_EQ(pw, w);
        ASSERT_EQ(ph, h);
        const std::string bits = pbm.substr(static_cast<size_t>(in.tellg()));
        // PBM rows are padded to whole bytes, so 97 pixels take (97 + 7) / 8 = 13. The exact size
        // check keeps the loop below inside the string.
        const size_t rowBytes = (static_cast<size_t>(w) + 7) / 8;
        ASSERT_EQ(bits.size(), rowBytes * h);
        mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool black = (static_cast<unsigned char>(bits[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
                // The two sides have opposite polarity, so equal values mean a mismatch here,
                // where the MuPDF loop counts unequal ones.
                mismatches += black == whiteAt(c.bitmap, x, y);
            }
        EXPECT_EQ(mismatches, 0) << "poppler";
    }
}

TEST(ImageUses, FormNestingIsBounded)
{
    // One depth well within the limit and one well beyond it.
    for (const int depth : {5, 40}) {
        SCOPED_TRACE(depth);
        FixtureFolder folder;
        MiniPdf pdf;
        const int image = pdf.addStream("/Type /XObject /Subtype /Image " + dims(4, 4) +
                                            " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                        std::string(16, '\x40'));
        std::string inner = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
        std::string draw = "/Im0 Do";
        int form = 0;
        // Builds from the inside out: the first form draws the image and each later one draws the
        // form before it. When the loop ends, inner and draw refer to the outermost form, which
        // the page then uses.
        for (int i = 0; i < depth; ++i) {
            form = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << " + inner + " >>", draw);
            inner = "/XObject << /Fm0 " + std::to_string(form) + " 0 R >>";
            draw = "/Fm0 Do";
        }
        // The forms have no matrix of their own, so the 72 points set here reach the image
        // unchanged at whatever depth: one inch each way.
        pdf.addPage("q 72 0 0 72 0 0 cm /Fm0 Do Q", "<< " + inner + " >>");
        const auto source = pdf.write(folder.file("in.pdf"));
        pdf_document* doc = openDocument(source);
        ASSERT_NE(doc, nullptr);
        Optimize optimize(doc);
        const auto uses = optimize.CollectImageUses();
        // Found through a few forms; deeper than the walk goes, not found, and no crash.
        EXPECT_EQ(uses.count(image), depth < 32 ? 1u : 0u);
        // The size is read only where an entry is expected, since at() throws for a missing key.
        if (depth < 32) {
            EXPECT_NEAR(uses.at(image).widthInches, 1.0f, 1e-4);
            EXPECT_NEAR(uses.at(image).heightInches, 1.0f, 1e-4);
        }
        closeDocument(doc);
    }
}
