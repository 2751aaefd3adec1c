// The overlay a mark leaves is painted into the pixels of the images it partly covers: its fill
// and its text land in the stored picture as the page shows them, the uncovered part keeps its
// stored samples, a soft mask turns opaque under the mark and keeps its "Matte".
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

namespace orlo::test {
namespace {

constexpr int kSide = 200;  // the images' pixels; each is drawn one point wide at (50, 50)

std::string overlayHex(const std::vector<unsigned char>& bytes)
{
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex + ">";
}

// The photo's colour at a pixel.
std::array<int, 3> photo(int x, int y) { return {x, y, (x * y) % 256}; }
int photoAlpha(int x, int y) { return std::min(255, 60 + (x + y) / 2); }

std::vector<unsigned char> photoBytes(bool matteBlended)
{
    std::vector<unsigned char> bytes;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c : photo(x, y)) {
                // Blended with a white matte: c' = m + a (c - m).
                const int a = photoAlpha(x, y);
                bytes.push_back(matteBlended ? (unsigned char)(255 + (a * (c - 255) + (c < 255 ? -127 : 0)) / 255)
                                             : (unsigned char)c);
            }
    return bytes;
}

std::vector<unsigned char> scanBits()
{
    std::vector<unsigned char> bits((kSide + 7) / 8 * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if ((x / 8 + y / 8) % 2)
                bits[y * ((kSide + 7) / 8) + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    return bits;
}

std::string pdfImage(const std::string& entries, const std::vector<unsigned char>& bytes)
{
    return stream("/Type /XObject /Subtype /Image /Width 200 /Height 200 " + entries + " /Filter /ASCIIHexDecode",
                  overlayHex(bytes));
}

// A mark of that fill with white "REDACTED", repeated, over the left half of the image, applied
// and saved whole.
std::filesystem::path applyTextMark(const FixtureFolder& folder, const std::filesystem::path& in,
                                    const std::vector<float>& fill)
{
    VTQPDFDocument doc;
    EXPECT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    fz_context* ctx = vtq::ctx();
    pdf_obj* mark = addMark(ctx, doc.GetDocument(), page.GetPageDict(), {50, 50, 150, 250}, fill);
    pdf_dict_puts_drop(ctx, mark, "OverlayText", pdf_new_text_string(ctx, "REDACTED"));
    pdf_dict_puts(ctx, mark, "Repeat", PDF_TRUE);
    pdf_dict_put_text_string(ctx, mark, PDF_NAME(DA), "/Helv 16 Tf 1 1 1 rg");
    EXPECT_EQ(VTQPDFRedactApplicationOne(&page, mark), 1);
    const auto out = folder.file("out.pdf");
    EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    return out;
}

Rendered drawnByMutool(const FixtureFolder& folder, const std::filesystem::path& pdf, const std::string& name)
{
    runTool({"mutool", "draw", "-r", "72", "-c", "rgb", "-o", folder.file(name + ".ppm").string(), pdf.string(), "1"});
    Rendered r;
    r.rgb = pnmPixels(folder.readFile(name + ".ppm"), r.w, r.h);
    return r;
}

TEST(RedactImageOverlay, OverlayIsPaintedIntoThePixelsAndTheRestStays)
{
    struct Case {
        const char* name;
        std::vector<std::string> objects;  // from 4 on: the content, then the rest
        std::function<std::array<int, 3>(int x, int y)> stored;  // as pdfimages gives it after
        const char* colour;  // pdfimages' name of the rewritten image's colour space
        bool softMask;
        int rounding = 0;  // of straight colours taken back from blended ones
        std::vector<float> fill = {0, 0, 0};
    };
    const std::string page = "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources <</XObject <</Im1 5 0 R>>>> "
                             "/Contents 4 0 R>>";
    const auto straight = [](int x, int y) { return photo(x, y); };
    const std::vector<unsigned char> blended = photoBytes(true);
    const auto scan = [](int x, int y) {
        const int v = (x / 8 + y / 8) % 2 ? 255 : 0;
        return std::array<int, 3>{v, v, v};
    };
    std::vector<unsigned char> alpha;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            alpha.push_back((unsigned char)photoAlpha(x, y));
    const auto grey = [](int x, int y) {
        const int v = (x + y) / 2;
        return std::array<int, 3>{v, v, v};
    };
    std::vector<unsigned char> greyBytes;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            greyBytes.push_back((unsigned char)grey(x, y)[0]);
    const std::string draw = "q 200 0 0 200 50 50 cm /Im1 Do Q";
    const std::vector<Case> cases = {
        {"RGB photo", {page, stream("", draw), pdfImage("/ColorSpace /DeviceRGB /BitsPerComponent 8", photoBytes(false))},
         straight, "rgb", false},
        {"1-bit scan", {page, stream("", draw), pdfImage("/ColorSpace /DeviceGray /BitsPerComponent 1", scanBits())}, scan,
         "gray", false},
        {"grey picture under a red mark",
         {page, stream("", draw), pdfImage("/ColorSpace /DeviceGray /BitsPerComponent 8", greyBytes)}, grey, "rgb", false,
         0, {1, 0, 0}},
        {"soft mask with a matte",
         {page, stream("", draw),
          pdfImage("/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R", blended),
          pdfImage("/ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [1 1 1]", alpha)},
         straight, "rgb", true, 2},
        {"inside a form XObject",
         {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources <</XObject <</Fm1 5 0 R>>>> /Contents 4 0 R>>",
          stream("", "q /Fm1 Do Q"),
          stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Matrix [1 0 0 1 10 0] "
                 "/Resources <</XObject <</Im1 6 0 R>>>>",
                 "q 200 0 0 200 40 50 cm /Im1 Do Q"),
          pdfImage("/ColorSpace /DeviceRGB /BitsPerComponent 8", photoBytes(false))},
         straight, "rgb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        std::vector<std::string> objects = {"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>"};
        objects.insert(objects.end(), c.objects.begin(), c.objects.end());
        folder.writeFile("in.pdf", pdfFromObjects(objects));
        const Rendered popplerBefore = renderFirstPage(folder, folder.file("in.pdf"), "before");
        const Rendered mupdfBefore = drawnByMutool(folder, folder.file("in.pdf"), "mbefore");
        const auto out = applyTextMark(folder, folder.file("in.pdf"), c.fill);

        // The picture keeps its size and colour space, with 8 bits a sample (a scan is widened).
        std::istringstream listed(runTool({"pdfimages", "-list", out.string()}).output);
        std::string line, pageNo, num, type, width, height, colour, comp, bpc;
        std::getline(listed, line);
        std::getline(listed, line);
        listed >> pageNo >> num >> type >> width >> height >> colour >> comp >> bpc;
        EXPECT_EQ(type + " " + width + "x" + height + " " + colour + " " + bpc,
                  std::string("image 200x200 ") + c.colour + " 8");
        runTool({"pdfimages", out.string(), folder.file("im").string()});
        int w = 0, h = 0;
        const auto px = pnmPixels(pdfimagesFile(folder, "im-000"), w, h);
        ASSERT_EQ(w, kSide);
        ASSERT_EQ(h, kSide);
        const Rendered after = renderFirstPage(folder, out, "after");
        ASSERT_EQ(after.w, 300);
        // The uncovered half keeps its samples bit for bit; blended with a matte they are now
        // straight, which the file no longer claims otherwise.
        int changed = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = kSide / 2; x < kSide; ++x)
                for (int k = 0; k < 3; ++k)
                    changed += std::abs(px[3 * (y * kSide + x) + k] - c.stored(x, y)[k]) > c.rounding;
        EXPECT_EQ(changed, 0);
        // The covered half is what the page shows there: black with white letters. Letter edges
        // may be smoothed and placed a pixel apart by the two drawings, so a pixel is unlike the
        // page only when no page pixel next to it matches; a few may still differ.
        int light = 0, unlike = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide / 2; ++x) {
                const size_t i = 3 * ((size_t)y * kSide + x);
                light += std::min({px[i], px[i + 1], px[i + 2]}) > 128;  // white letters
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx) {
                        const int py = 50 + y + dy, pxl = 50 + x + dx;
                        if (py < 0 || py >= after.h || pxl < 0 || pxl >= after.w)
                            continue;
                        const size_t p = 3 * ((size_t)py * after.w + pxl);
                        int diff = 0;
                        for (int k = 0; k < 3; ++k)
                            diff = std::max(diff, std::abs(px[i + k] - after.rgb[p + k]));
                        matched = diff <= 64;
                    }
                unlike += !matched;
            }
        EXPECT_GT(light, 100) << "the overlay text is not in the image";
        EXPECT_LT(light, kSide * kSide / 4);
        EXPECT_LT(unlike, kSide * kSide / 2 / 25) << light;
        if (c.softMask) {
            const auto mask = pnmPixels(pdfimagesFile(folder, "im-001"), w, h);
            ASSERT_EQ(w * h, kSide * kSide);
            int wrong = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    wrong += mask[3 * (y * kSide + x)] != (x < kSide / 2 ? 255 : photoAlpha(x, y));
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(runTool({"qpdf", "--qdf", "--object-streams=disable", out.string(), "-"}).output.find("/Matte"), std::string::npos);
        }
        // Neither peer draws anything new beside the mark: no halo at its edge. Poppler smooths
        // the mark's own edge into the next column of pixels.
        const std::vector<fz_rect> mark{{49, 49, 151, 251}};
        EXPECT_EQ(pixelsChangedOutside(popplerBefore, after, mark), 0);
        EXPECT_EQ(pixelsChangedOutside(mupdfBefore, drawnByMutool(folder, out, "mafter"), mark), 0);
    }
}

}  // namespace
}  // namespace orlo::test
