// Covering image pixels under a mark: the covered cells of the picture, of its soft mask at the
// mask's own resolution, and of a stencil are overwritten in the file, exactly where the area
// lies however the image is placed; every other sample stays as decoded before.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

namespace orlo::test {
namespace {

using Cell = std::pair<int, int>;  // column, row from the top

// The colour of pixel i of the 4 x 4 fixture images.
std::vector<int> original(int i) { return {10 * i, 255 - 10 * i, 100}; }

std::string imageHex()
{
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%02x%02x%02x", 10 * i, 255 - 10 * i, 100);
        hex += cell;
    }
    return hex;
}

// Applies a red mark over `area` on the first page of `in` and saves it whole as "out.pdf".
std::filesystem::path applyRedMark(const FixtureFolder& folder, const std::filesystem::path& in, fz_rect area)
{
    VTQPDFDocument doc;
    EXPECT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    pdf_obj* mark = addMark(vtq::ctx(), doc.GetDocument(), page.GetPageDict(), area, {1, 0, 0});
    EXPECT_EQ(VTQPDFRedactApplicationOne(&page, mark), 1);
    const auto out = folder.file("out.pdf");
    EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    return out;
}

// The kinds pdfimages lists for the file's images ("image", "smask", "stencil"), with their sizes.
std::vector<std::string> imageKinds(const std::filesystem::path& file)
{
    std::istringstream lines(runTool({"pdfimages", "-list", file.string()}).output);
    std::vector<std::string> kinds;
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height;
        if (fields >> page >> num >> type >> width >> height)
            kinds.push_back(type + " " + width + "x" + height);
    }
    return kinds;
}

// An image drawn upright, upside down or turned by 45 degrees loses the cells under the area
// and only those. Upright and upside down, each pixel is 25 points and the area's edges fall
// inside cells. The turned case's area is a square of 18 points around the middle of cell
// (1, 1), whose 20-point cells it reaches into across their edges but not at their corners.
TEST(RedactImage, PlacedImageLosesExactlyTheCoveredCells)
{
    struct Case {
        const char* name;
        const char* matrix;
        fz_rect area;
        std::set<Cell> covered;
    };
    const double cx = 150 - 14.142136, cy = 50 + 56.568542;  // the middle of cell (1, 1) when turned
    const std::vector<Case> cases = {
        {"upright", "100 0 0 100 50 50", {80, 110, 120, 140}, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {"upside down", "-100 0 0 -100 150 150", {80, 110, 120, 140}, {{1, 2}, {2, 2}, {1, 3}, {2, 3}}},
        {"turned", "56.568542 56.568542 -56.568542 56.568542 150 50",
         {float(cx - 9), float(cy - 9), float(cx + 9), float(cy + 9)},
         {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto in = folder.makePdfFromPages(
            "img.pdf", {std::string("%%MediaBox 0 0 300 300\nq ") + c.matrix +
                        " cm BI /W 4 /H 4 /CS /RGB /BPC 8 /F /AHx ID " + imageHex() + "> EI Q\n"});
        const auto out = applyRedMark(folder, in, c.area);
        runTool({"pdfimages", out.string(), folder.file("im").string()});
        int w = 0, h = 0;
        const auto px = pnmPixels(folder.readFile("im-000.ppm"), w, h);
        ASSERT_EQ(w, 4);
        ASSERT_EQ(h, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const unsigned char* p = &px[(size_t)(y * 4 + x) * 3];
                const auto want = c.covered.count({x, y}) ? std::vector<int>{255, 0, 0} : original(y * 4 + x);
                EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), want) << x << "," << y;
            }
    }
}

// A 4 x 4 picture over (50, 50)-(150, 150) with transparency: under the area the picture takes
// the mark's colour and its mask, cell for cell at the mask's own resolution, turns opaque; the
// rest of the mask keeps its values. A colour key becomes a soft mask of the picture's size, so
// the keyed pixels stay transparent.
TEST(RedactImage, TransparencyIsCoveredToScaleAndKeptOutside)
{
    struct Case {
        const char* name;
        std::string maskEntry;          // in the picture's dictionary
        std::vector<std::string> more;  // objects from 6 on
        int maskSize;
        std::function<int(int x, int y)> alphaAfter;
    };
    std::string mask;
    for (int i = 0; i < 64; ++i)
        mask += char(3 * i);
    const std::vector<Case> cases = {
        {"soft mask of another resolution", "/SMask 6 0 R",
         {stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8", mask)},
         8, [](int x, int y) { return x >= 2 && x <= 5 && y <= 3 ? 255 : 3 * (y * 8 + x); }},
        // Keys pixels 0 and 1 (red up to 20, green from 245), of which 1 is covered.
        {"colour key", "/Mask [0 20 245 255 100 100]", {}, 4, [](int x, int y) { return x == 0 && y == 0 ? 0 : 255; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        std::vector<std::string> objects = {
            "<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
            "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources <</XObject <</Im1 5 0 R>>>> /Contents 4 0 R>>",
            stream("", "q 100 0 0 100 50 50 cm /Im1 Do Q"),
            stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 " +
                       c.maskEntry + " /Filter /ASCIIHexDecode",
                   imageHex() + ">")};
        objects.insert(objects.end(), c.more.begin(), c.more.end());
        folder.writeFile("in.pdf", pdfFromObjects(objects));
        const auto out = applyRedMark(folder, folder.file("in.pdf"), {80, 110, 120, 140});
        const std::string size = std::to_string(c.maskSize) + "x" + std::to_string(c.maskSize);
        EXPECT_EQ(imageKinds(out), (std::vector<std::string>{"image 4x4", "smask " + size}));
        runTool({"pdfimages", out.string(), folder.file("im").string()});
        int w = 0, h = 0;
        const auto alpha = pnmPixels(pdfimagesFile(folder, "im-001"), w, h);
        ASSERT_EQ(w, c.maskSize);
        ASSERT_EQ(h, c.maskSize);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(alpha[3 * (y * w + x)], c.alphaAfter(x, y)) << "mask " << x << "," << y;
        const auto px = pnmPixels(folder.readFile("im-000.ppm"), w, h);
        ASSERT_EQ(w * h, 16);
        for (int i = 0; i < 16; ++i) {
            const bool covered = (i % 4 == 1 || i % 4 == 2) && i / 4 <= 1;
            const std::vector<int> got{px[3 * i], px[3 * i + 1], px[3 * i + 2]};
            // A transparent pixel's colour is never seen.
            if (covered || c.alphaAfter(i % 4 * c.maskSize / 4, i / 4 * c.maskSize / 4) != 0) {
                EXPECT_EQ(got, covered ? std::vector<int>({255, 0, 0}) : original(i)) << i;
            }
        }
    }
}

// A stencil painting blue over (50, 50)-(150, 150) but for its bottom row stays a stencil;
// erased under the area its covered cells paint nothing, the others paint as before, whichever
// way its samples are decoded.
TEST(RedactImage, StencilKeepsPaintingOutsideTheArea)
{
    struct Case {
        const char* name;
        const char* parameters;
    };
    const std::vector<Case> cases = {
        {"sample 0 paints", "/W 4 /H 4 /IM true /F /AHx ID 000000F0> EI"},
        {"sample 1 paints", "/W 4 /H 4 /IM true /D [1 0] /F /AHx ID F0F0F000> EI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        folder.makePdfFromPages("stencil.pdf", {std::string("%%MediaBox 0 0 300 300\n0 0 1 rg q 100 0 0 100 50 50 cm BI ") +
                                                c.parameters + " Q\n"});
        const auto out = eraseFirstPageAndSave(folder, "stencil.pdf", {80, 110, 120, 140});
        EXPECT_EQ(imageKinds(out), std::vector<std::string>{"stencil 4x4"});
        const Rendered drawn = renderFirstPage(folder, out, "r");
        ASSERT_EQ(drawn.w, 300);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // The middle of the cell, in the picture's rows (y down from the page's top).
                const int px0 = 50 + 25 * x + 12, py0 = (300 - 150) + 25 * y + 12;
                const unsigned char* p = &drawn.rgb[((size_t)py0 * drawn.w + px0) * 3];
                const bool blank = ((x == 1 || x == 2) && y <= 1) || y == 3;
                const std::vector<int> got{p[0], p[1], p[2]};
                EXPECT_EQ(got, blank ? std::vector<int>({255, 255, 255}) : std::vector<int>({0, 0, 255})) << x << "," << y;
            }
    }
}

// An image drawn on two pages is covered on the page marked only: the other page still draws
// the picture as it was.
TEST(RedactImage, SharedImageStaysWholeOnTheOtherPage)
{
    FixtureFolder folder;
    const std::string draw = "q 100 0 0 100 50 50 cm /Im1 Do Q";
    folder.writeFile(
        "shared.pdf",
        pdfFromObjects({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R 4 0 R] /Count 2>>",
                        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 6 0 R>>",
                        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 7 0 R>>",
                        "<</XObject <</Im1 8 0 R>>>>", stream("", draw), stream("", draw),
                        stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB "
                               "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                               imageHex() + ">")}));
    const auto out = applyRedMark(folder, folder.file("shared.pdf"), {80, 110, 120, 140});
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        const std::string stem = "p" + std::to_string(page);
        runTool({"pdfimages", "-f", std::to_string(page), "-l", std::to_string(page), out.string(),
                 folder.file(stem).string()});
        int w = 0, h = 0;
        const auto px = pnmPixels(folder.readFile(stem + "-000.ppm"), w, h);
        ASSERT_EQ(w * h, 16);
        for (int i = 0; i < 16; ++i) {
            const bool covered = page == 1 && (i % 4 == 1 || i % 4 == 2) && i / 4 <= 1;
            const std::vector<int> got{px[3 * i], px[3 * i + 1], px[3 * i + 2]};
            EXPECT_EQ(got, covered ? std::vector<int>({255, 0, 0}) : original(i)) << i;
        }
    }
}

// A photograph, stored as a JPEG, stays a JPEG at its quality when part of it is covered: about
// the size it was, the uncovered part close to the source, and the covered part black in the one
// picture the file keeps. The quality and the decoding are read by ImageMagick and poppler.
TEST(RedactImage, PhotographStaysAJpegOfItsQuality)
{
    const struct {
        const char* name;
        const char* space;  // ImageMagick's colour space of the picture
        int quality;
    } cases[] = {
        {"RGB", "sRGB", 80},
        {"grey", "Gray", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto jpeg = folder.file("photo.jpg");
        ASSERT_EQ(runTool({"convert", "-seed", "7", "-size", "240x160", "gradient:#c04020-#2060c0", "-attenuate", "0.6",
                           "+noise", "Gaussian", "-colorspace", c.space, "-quality", std::to_string(c.quality), jpeg.string()})
                      .exitCode,
                  0);
        // One point a pixel; the area covers the left 112 columns, a whole number of blocks, and
        // ends inside the last of them.
        const auto in = folder.makePdfFromPages(
            "photo.pdf", {"%%MediaBox 0 0 300 200\n%%Image Im1 " + jpeg.string() + "\nq 240 0 0 160 30 20 cm /Im1 Do Q\n"});
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        pdf_obj* mark = addMark(vtq::ctx(), doc.GetDocument(), page.GetPageDict(), {30, 10, 141.5f, 190}, {0, 0, 0});
        ASSERT_EQ(VTQPDFRedactApplicationOne(&page, mark), 1);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        ASSERT_TRUE(qpdfCheck(out));

        ASSERT_EQ(imageKinds(out), std::vector<std::string>{"image 240x160"}) << "the source picture is gone";
        runTool({"pdfimages", "-j", out.string(), folder.file("out").string()});
        const auto stored = folder.file("out-000.jpg");
        ASSERT_TRUE(std::filesystem::exists(stored)) << "not stored as a JPEG";
        EXPECT_EQ(runTool({"identify", "-format", "%Q", stored.string()}).output, std::to_string(c.quality));
        EXPECT_LE(std::filesystem::file_size(stored), std::filesystem::file_size(jpeg));

        runTool({"pdfimages", in.string(), folder.file("before").string()});
        runTool({"pdfimages", out.string(), folder.file("after").string()});
        auto decoded = [&](const std::string& name, int& w, int& h) {
            const bool grey = std::filesystem::exists(folder.file(name + "-000.pgm"));
            return pnmPixels(folder.readFile(name + (grey ? "-000.pgm" : "-000.ppm")), w, h);
        };
        int w = 0, h = 0, w2 = 0, h2 = 0;
        const auto before = decoded("before", w, h);
        const auto after = decoded("after", w2, h2);
        ASSERT_EQ(w, 240);
        ASSERT_EQ(h, 160);
        ASSERT_EQ(before.size(), after.size());
        double squares = 0;
        int samples = 0, lit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const size_t i = (size_t(y) * w + x) * 3 + k;
                    if (x < 112) {
                        // A decoder smooths colour across the edge, from the uncovered side.
                        lit += x < 110 && after[i] > 12;
                        continue;
                    }
                    const double d = double(before[i]) - double(after[i]);
                    squares += d * d;
                    ++samples;
                }
        const double psnr = 10 * std::log10(255.0 * 255.0 / std::max(squares / samples, 1e-9));
        char report[200];
        orlo::test::cSnprintf(report, sizeof report, "%s photograph of quality %d: %ju bytes, covered %ju bytes, uncovered part at %.1f dB\n",
                              c.name, c.quality, std::uintmax_t(std::filesystem::file_size(jpeg)),
                              std::uintmax_t(std::filesystem::file_size(stored)), psnr);
        std::fputs(report, stdout);
        EXPECT_GE(psnr, 36.0) << "the uncovered part changed";
        EXPECT_EQ(lit, 0) << "the covered part still shows the picture";
    }
}

}  // namespace
}  // namespace orlo::test
