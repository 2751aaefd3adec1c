#include "RenderTestSupport.h"

#include <gtest/gtest.h>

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
    ToolResult r = runTool({"pdftoppm", "-r", std::to_string(dpi), "-singlefile", pdf.string(),
                            folder.file("ref").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readPpm(folder.file("ref.ppm"));
}

PpmImage readPpm(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    PpmImage image;
    in >> magic >> image.width >> image.height >> maxval;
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
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = close(x, y, x + dx, y + dy);
            bad += !matched;
        }
    return (double)bad / ((double)ref.width * ref.height);
}

}  // namespace orlo::test
