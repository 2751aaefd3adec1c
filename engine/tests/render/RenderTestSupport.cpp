/*
 * Gives the render tests a bitmap they own, document loading, and pictures to compare against. A
 * test draws into a TestBitmap and compares it either with another of our bitmaps through
 * maxDifference, or with pdftoppm's picture through popplerRender and mismatch. The reference
 * travels through files in the test's folder: the tool writes a PPM there and readPpm loads it.
 * Failures inside the helpers are recorded as test failures, and a value is still returned, so the
 * calling test goes on.
 */
#include "RenderTestSupport.h"

#include "core/document/VTQEngineContext.h"

#include <gtest/gtest.h>
#include <mupdf/pdf.h>

#include <cstdlib>
#include <fstream>

namespace orlo::test {

TestBitmap::TestBitmap(int width, int height, uint32_t fill)
{
    bitmap = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    if (bitmap)
        VTQPDFBitmap_FillRect(bitmap, 0, 0, width, height, fill);
}

TestBitmap::~TestBitmap()
{
    VTQPDFBitmap_Destroy(bitmap);
}

// Pixels are stored blue, green, red, alpha, so 2 - c turns red (0) into byte 2 and blue (2) into
// byte 0. The coordinates are not checked and must lie inside the bitmap.
uint8_t TestBitmap::channel(int x, int y, int c) const
{
    return bitmap->buffer[(int64_t)y * bitmap->stride + x * 4 + (2 - c)];
}

uint32_t TestBitmap::rgb(int x, int y) const
{
    return (uint32_t)channel(x, y, 0) << 16 | (uint32_t)channel(x, y, 1) << 8 | channel(x, y, 2);
}

int maxDifference(const TestBitmap& a, const TestBitmap& b)
{
    // 256 is one more than two bytes can differ, so a size mismatch exceeds any limit a test sets
    // up to 255.
    if (a.bitmap->width != b.bitmap->width || a.bitmap->height != b.bitmap->height)
        return 256;
    int worst = 0;
    for (int y = 0; y < a.bitmap->height; ++y)
        for (int x = 0; x < a.bitmap->width; ++x)
            for (int c = 0; c < 4; ++c) {
                int i = y * a.bitmap->stride + x * 4 + c;
                worst = std::max(worst, std::abs(a.bitmap->buffer[i] - b.bitmap->buffer[i]));
            }
    return worst;
}

std::unique_ptr<VTQPDFDocument> openDocument(const std::filesystem::path& path)
{
    auto doc = std::make_unique<VTQPDFDocument>();
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function; the document
    // is returned even if loading failed.
    EXPECT_EQ(doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    return doc;
}

uint32_t PpmImage::at(int x, int y) const
{
    size_t i = ((size_t)y * width + x) * 3;
    return (uint32_t)rgb[i] << 16 | (uint32_t)rgb[i + 1] << 8 | rgb[i + 2];
}

PpmImage popplerRender(const FixtureFolder& folder, const std::filesystem::path& pdf, int dpi)
{
    // With -singlefile the tool draws one page and adds no page number to the name, so the output
    // is exactly ref.ppm. A second call in the same folder overwrites it.
    ToolResult r = runTool({"pdftoppm", "-r", std::to_string(dpi), "-singlefile", pdf.string(),
                            folder.file("ref").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readPpm(folder.file("ref.ppm"));
}

std::filesystem::path withPostScriptPrograms(const FixtureFolder& folder, const std::filesystem::path& file,
                                             const std::string& program)
{
    fz_context* ctx = vtq::ctx();
    const auto whole = folder.file(file.stem().string() + "-whole.pdf");
    pdf_document* doc = nullptr;
    fz_buffer* bytes = nullptr;
    // Both pointers are set inside fz_try and read in fz_always; without fz_var their values could
    // be lost when an error jumps out.
    fz_var(doc);
    fz_var(bytes);
    fz_try(ctx) {
        doc = pdf_open_document(ctx, file.c_str());
        bytes = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(program.data()), program.size());
        // Object 0 heads the free list, so the walk starts at 1.
        for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
            pdf_obj* obj = pdf_load_object(ctx, doc, num);
            if (pdf_obj* stream = pdf_dict_get(ctx, obj, PDF_NAME(FontFile3))) {
                pdf_update_stream(ctx, doc, stream, bytes, 0);
                // The new bytes are stored plain; a Filter entry left behind would make readers
                // try to decode them.
                pdf_dict_del(ctx, stream, PDF_NAME(Filter));
            }
            pdf_drop_obj(ctx, obj);
        }
        pdf_write_options options = pdf_default_write_options;
        pdf_save_document(ctx, doc, whole.c_str(), &options);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, bytes);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) {
        ADD_FAILURE() << file << ": " << fz_caught_message(ctx);
    }
    return whole;
}

PpmImage readPpm(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    PpmImage image;
    in >> magic >> image.width >> image.height >> maxval;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like whitespace.
    in.get();
    image.rgb.resize((size_t)image.width * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), (std::streamsize)image.rgb.size());
    return image;
}

double mismatch(const TestBitmap& ours, const PpmImage& ref)
{
    if (ours.bitmap->width != ref.width || ours.bitmap->height != ref.height)
        return 1;
    auto close = [&](int x, int y, int rx, int ry) {
        if (rx < 0 || ry < 0 || rx >= ref.width || ry >= ref.height)
            return false;
        for (int c = 0; c < 3; ++c)
            if (std::abs(ours.channel(x, y, c) - ref.rgb[((size_t)ry * ref.width + rx) * 3 + c]) > 40)
                return false;
        return true;
    };
    int64_t bad = 0;
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            bool matched = false;
            // Looking one pixel around tolerates edges that the two renderers place slightly
            // differently. The measure is one-way: a one-pixel line only in ours counts as bad,
            // while one only in the reference can be matched by the background beside it.
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = close(x, y, x + dx, y + dy);
            bad += !matched;
        }
    return (double)bad / ((double)ref.width * ref.height);
}

}  // namespace orlo::test
