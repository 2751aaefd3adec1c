/*
 * Checks colour conversion between the DeviceGray, DeviceRGB and DeviceCMYK spaces on four levels:
 * bare numbers, colours in a page object's graphics state, colour space names met in a resource
 * walk, and image samples. The small PDFs are given as lists of object strings, where the place in
 * the list, counted from 1, is the object number used by the checks. Conversions work in place, so
 * a test reads the result from the colour, image or PDF object it passed in.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/pageobjects/VTQPageObject.h"
#include "standards/VTQColorConversion.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

using namespace orlo::test;
using namespace standards_test;

namespace {

// A name other than DeviceRGB or DeviceCMYK gets the grey space, while colorSpaceName keeps the
// text as given. The number of values becomes n unchecked, so callers must pass one value per
// component of the space.
VTQColor deviceColor(const char* name, std::initializer_list<float> values)
{
    fz_context* ctx = vtq::ctx();
    VTQColor c;
    const std::string n = name;
    // fz_device_* hands out borrowed spaces, so the colour takes a reference of its own.
    c.colorSpace = fz_keep_colorspace(ctx, n == "DeviceRGB" ? fz_device_rgb(ctx)
                                         : n == "DeviceCMYK" ? fz_device_cmyk(ctx)
                                                             : fz_device_gray(ctx));
    c.colorSpaceName = name;
    c.n = int(values.size());
    std::copy(values.begin(), values.end(), c.value);
    return c;
}

std::string imageStream(const std::string& dict, const std::string& data)
{
    return streamObject("/Type /XObject /Subtype /Image " + dict, data);
}

// An image object over XObject `num`, as the page-object model holds it.
std::unique_ptr<VTQImageObject> imageObject(const LoadedPdf& loaded, int num)
{
    auto out = std::make_unique<VTQImageObject>();
    pdf_obj* obj = loaded.object(num);
    // xobject has to hold its own reference, since the one from object() is dropped below, once
    // pdf_load_image has read the dictionary.
    out->xobject = obj;
    out->image = pdf_load_image(loaded.ctx, loaded.document.GetDocument(), obj);
    pdf_drop_obj(loaded.ctx, obj);
    return out;
}

}  // namespace

TEST(ColorConversion, CMYKFormulas)
{
    struct Case {
        float r, g, b;
        float c, m, y, k;
    };
    // The expected values fit K = 1 - max(r, g, b) and (1 - component - K) / (1 - K) for the other
    // three. For (0.5, 0.25, 0), K is 0.5, M is 0.25 / 0.5 = 0.5 and Y is 0.5 / 0.5 = 1. Black
    // would divide by zero, and is expected as 0, 0, 0, 1.
    const Case cases[] = {
        {1, 0, 0, 0, 1, 1, 0}, {1, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1},
        {0.5f, 0.5f, 0.5f, 0, 0, 0, 0.5f}, {0.5f, 0.25f, 0, 0, 0.5f, 1, 0.5f},
    };
    for (const Case& c : cases) {
        float out[4];
        VTQRGBToCMYK(c.r, c.g, c.b, out);
        EXPECT_FLOAT_EQ(out[0], c.c);
        EXPECT_FLOAT_EQ(out[1], c.m);
        EXPECT_FLOAT_EQ(out[2], c.y);
        EXPECT_FLOAT_EQ(out[3], c.k);
    }
    struct Pixel {
        unsigned char bgr[3];
        unsigned char cmyk[4];
    };
    // Input bytes run blue, green, red, so {0, 0, 255} is red and gives full M and Y. The grey row
    // pins K at 126, one less than 255 - 128.
    const Pixel pixels[] = {
        {{0, 0, 255}, {0, 255, 255, 0}}, {{255, 255, 255}, {0, 0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0, 255}},     {{128, 128, 128}, {0, 0, 0, 126}},
    };
    for (const Pixel& p : pixels) {
        unsigned char out[4];
        GetCMYK(p.bgr, out);
        EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(p.cmyk, p.cmyk + 4));
    }
}

TEST(ColorConversion, DeviceColoursOfPageObjects)
{
    struct Case {
        const char* what;
        VTQColor from;
        const char* space;
        std::vector<float> to;
    };
    const Case toCMYK[] = {
        {"red", deviceColor("DeviceRGB", {1, 0, 0}), "DeviceCMYK", {0, 1, 1, 0}},
        {"black grey", deviceColor("DeviceGray", {0}), "DeviceCMYK", {0, 0, 0, 1}},
        {"white grey", deviceColor("DeviceGray", {1}), "DeviceCMYK", {0, 0, 0, 0}},
        {"CMYK stays", deviceColor("DeviceCMYK", {0.1f, 0.2f, 0.3f, 0.4f}), "DeviceCMYK", {0.1f, 0.2f, 0.3f, 0.4f}},
    };
    for (Case c : toCMYK) {
        SCOPED_TRACE(c.what);
        UpdateCMYKColor(c.from);
        EXPECT_EQ(c.from.colorSpaceName, c.space);
        ASSERT_EQ(c.from.n, int(c.to.size()));
        for (size_t i = 0; i < c.to.size(); ++i)
            EXPECT_NEAR(c.from.value[i], c.to[i], 1e-5);
    }

    VTQPathObject path;
    path.graphState.fill = deviceColor("DeviceCMYK", {0, 0, 0, 1});
    path.graphState.stroke = deviceColor("DeviceCMYK", {0, 1, 1, 0});
    path.graphState.fill.colorSpaceObj = nullptr;
    UpdateRGB(path, nullptr, 8);
    for (const VTQColor* c : {&path.graphState.fill, &path.graphState.stroke}) {
        EXPECT_EQ(c->colorSpaceName, "DeviceRGB");
        EXPECT_EQ(c->n, 3);
    }
    // Bounds instead of exact numbers: the RGB for a CMYK colour depends on the conversion used,
    // so black need only be dark, and red need only be high in red and low in green.
    EXPECT_LT(path.graphState.fill.value[0], 0.3f);
    EXPECT_GT(path.graphState.stroke.value[0], 0.7f);
    EXPECT_LT(path.graphState.stroke.value[1], 0.3f);

    // A colour that is already RGB must keep its values, and a default one without components must
    // come through still empty.
    VTQColor rgb = deviceColor("DeviceRGB", {0.2f, 0.4f, 0.6f});
    UpdateRGBColor(rgb, nullptr, 8);
    EXPECT_FLOAT_EQ(rgb.value[1], 0.4f);
    VTQColor none;
    UpdateCMYKColor(none);
    EXPECT_EQ(none.n, 0);
}

TEST(ColorConversion, ResourceWalkRenamesIndirectCMYKSpacesOnce)
{
    LoadedPdf loaded({
        kCatalog,
        kPages,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 5 0 R >>",  // 3
        imageStream("/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8", std::string(4, '\x40')),  // 4
        "<< /XObject 6 0 R >>",                                                              // 5
        "<< /Back 5 0 R /Im 4 0 R /Loop 6 0 R >>",                                           // 6
        "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im 8 0 R >> >> >>",         // 7
        imageStream("/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8", std::string(4, '\x40')),  // 8
    });
    // Starts with indexes 0 to 3, although the walk meets objects 4, 5 and 6. The vector has to
    // grow on the way, as marking object 6 needs at least 7 entries. The walk also has to end,
    // although /Back leads from 6 to 5 and /Loop from 6 to itself.
    std::vector<bool> visited(4, false);
    pdf_obj* page = loaded.object(3);
    GetCMYKVaule(page, visited);
    pdf_drop_obj(loaded.ctx, page);
    EXPECT_TRUE(loaded.hasName(4, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB)));
    EXPECT_EQ(loaded.streamBytes(4), std::string(4, '\x40')) << "only the name changes";
    EXPECT_GE(visited.size(), 7u);

    // Resources written directly in the page are not walked into.
    std::vector<bool> again(8, false);
    // The fresh vector makes sure that marks from the first walk are not the reason why object 8
    // stays DeviceCMYK.
    pdf_obj* direct = loaded.object(7);
    GetCMYKVaule(direct, again);
    pdf_drop_obj(loaded.ctx, direct);
    EXPECT_TRUE(loaded.hasName(8, PDF_NAME(ColorSpace), PDF_NAME(DeviceCMYK)));
}

TEST(ColorConversion, ImagesOfEveryDepthGetDeviceSamples)
{
    LoadedPdf loaded({
        kCatalog,
        kPages,
        // Two one-bit palette pixels: index 1 (blue), then index 0 (red).
        imageStream("/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF00000000FF>] /BitsPerComponent 1 "
                    "/SMask 6 0 R",
                    "\x80"),  // 3
        imageStream("/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                    "00FFFF00>"),  // 4
        imageStream("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                    "not a JPEG at all"),  // 5
        imageStream("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\xFF\x80"),  // 6
    });
    auto palette = imageObject(loaded, 3);
    EXPECT_TRUE(IsRGBImage(palette.get()));
    EXPECT_FALSE(IsCMYKImage(palette.get()));
    ASSERT_TRUE(UpdateCMYK(palette.get(), loaded.document.GetDocument()));
    // Index 1 is blue, 0000FF, and becomes FF FF 00 00; index 0 is red, FF0000, and becomes 00 FF
    // FF 00. The length 8 is given because the zero bytes in the literal would otherwise end the
    // string.
    EXPECT_EQ(loaded.streamBytes(3), std::string("\xFF\xFF\x00\x00\x00\xFF\xFF\x00", 8));
    EXPECT_TRUE(loaded.hasName(3, PDF_NAME(ColorSpace), PDF_NAME(DeviceCMYK)));
    pdf_obj* converted = loaded.object(3);
    EXPECT_EQ(pdf_dict_get_int(loaded.ctx, converted, PDF_NAME(BitsPerComponent)), 8);
    EXPECT_NE(pdf_dict_get(loaded.ctx, converted, PDF_NAME(SMask)), nullptr) << "the soft mask stays";
    pdf_drop_obj(loaded.ctx, converted);

    auto cmyk = imageObject(loaded, 4);
    EXPECT_TRUE(IsCMYKImage(cmyk.get()));
    ASSERT_TRUE(UpdateImage(cmyk.get(), loaded.document.GetDocument()));
    const std::string rgb = loaded.streamBytes(4);
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_GT(static_cast<unsigned char>(rgb[0]), 200) << "red stays red";
    EXPECT_LT(static_cast<unsigned char>(rgb[1]), 80);
    EXPECT_TRUE(loaded.hasName(4, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB)));
    pdf_obj* unfiltered = loaded.object(4);
    // The new stream holds raw RGB bytes; with ASCIIHexDecode left in the dictionary, a reader
    // would try to parse them as hex digits.
    EXPECT_EQ(pdf_dict_get(loaded.ctx, unfiltered, PDF_NAME(Filter)), nullptr);
    pdf_drop_obj(loaded.ctx, unfiltered);

    // An image the engine could not decode keeps its data and its filter.
    VTQImageObject broken;
    pdf_obj* brokenStream = loaded.object(5);
    broken.xobject = brokenStream;
    pdf_drop_obj(loaded.ctx, brokenStream);
    // broken.image was never set, which stands for a failed decode. Both directions must return
    // false and leave the dictionary entries as they were.
    EXPECT_FALSE(UpdateCMYK(&broken, loaded.document.GetDocument()));
    EXPECT_FALSE(UpdateImage(&broken, loaded.document.GetDocument()));
    EXPECT_TRUE(loaded.hasName(5, PDF_NAME(Filter), PDF_NAME(DCTDecode)));
    EXPECT_TRUE(loaded.hasName(5, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB)));

    VTQPathObject path;
    EXPECT_FALSE(IsRGBImage(&path));
    EXPECT_FALSE(IsCMYKImage(nullptr));
}
