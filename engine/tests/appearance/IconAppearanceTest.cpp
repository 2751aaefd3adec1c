#include "AppearanceFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQIconAppearance.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

using namespace orlo::test;

namespace {

// Stamps, attachments and notes that only name their look, as TeX and other producers write
// them, and the annotations around them that must stay as they are. The page is 300 by 300.
struct Case {
    const char* body;
    float rect[4];
    bool drawn;       // ink inside the rectangle on our render
    uint32_t color;   // a colour some of that ink has; 0 for any
    bool own = false;  // with an appearance of its own
};

const Case kCases[] = {
    {"/Subtype /Stamp /Name /Approved", {10, 240, 160, 290}, true, 0x406B21},
    {"/Subtype /Stamp /Name /Experimental", {170, 240, 290, 290}, true, 0x172663},
    {"/Subtype /Stamp /Name /SeenByBob", {10, 180, 160, 230}, true, 0x172663},
    {"/Subtype /Stamp", {170, 180, 290, 230}, true, 0x172663},  // "Draft"
    {"/Subtype /FileAttachment /FS (a.txt) /Name /PushPin /C [0.8 0.2 0.2]", {20, 120, 30, 140}, true, 0xCC3333},
    {"/Subtype /FileAttachment /FS (a.txt) /Name /Graph", {50, 120, 70, 140}, true, 0xFFD100},
    {"/Subtype /FileAttachment /FS (a.txt) /Name /Paperclip /C [0 0 1]", {90, 120, 110, 140}, true, 0x0000FF},
    {"/Subtype /FileAttachment /FS (a.txt) /Name /Tag /C [0 0.6 0]", {130, 120, 150, 140}, true, 0x009900},
    {"/Subtype /Text /Name /Comment /C [0 0.5 1]", {20, 60, 40, 80}, true, 0x0080FF},
    {"/Subtype /Text /Name /Key", {60, 60, 80, 80}, true, 0xFFD100},
    {"/Subtype /Text /C [1 0 0]", {100, 60, 120, 80}, true, 0xFF0000},
    {"/Subtype /Text /Name /Help /C [0.5]", {140, 60, 160, 80}, true, 0x808080},
    {"/Subtype /Text /Name /Insert /C [1 0 0 0]", {180, 60, 200, 80}, true, 0},
    // Hidden and not viewed: given their look, which the flags keep off the page.
    {"/Subtype /Stamp /Name /Approved /F 2", {200, 120, 290, 170}, false, 0},
    {"/Subtype /Text /F 32", {260, 10, 280, 30}, false, 0},
    // A reply is shown by the note it answers; a square is no icon; an own appearance stays.
    {"/Subtype /Text /IRT 12 0 R", {220, 10, 240, 30}, false, 0},
    {"/Subtype /Square /C [1 0 0]", {80, 10, 120, 40}, false, 0},
    {"/Subtype /Stamp /Name /Approved", {10, 10, 60, 40}, true, 0xFF0000, true},
    // A note as pdfTeX makes one, its rectangle far larger than its icon.
    {"/Subtype /Text /C [1 0 0]", {210, 45, 290, 110}, true, 0xFF0000},
};
constexpr int kCount = int(sizeof(kCases) / sizeof(kCases[0]));
constexpr int kOwnAppearance = kCount - 2;
constexpr int kLargeNote = kCount - 1;

std::string numbersText(const float r[4])
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += std::to_string(int(r[i])) + " ";
    return s;
}

AppearanceFixture fixture()
{
    std::vector<std::string> annots;
    for (const Case& c : kCases)
        annots.push_back(std::string("<< /Type /Annot ") + c.body + " /Rect [" + numbersText(c.rect) + "]" +
                         (c.own ? " /AP << /N " + std::to_string(4 + kCount) + " 0 R >>" : "") + " >>");
    return AppearanceFixture(annots, {"<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 23 >>\nstream\n"
                                      "1 0 0 rg 0 0 10 10 re f\nendstream"});
}

int colorDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Whether a pixel of the image inside the page-space rectangle (y up, 72 dpi, 300 high) is of
// the colour; with colour 0, whether any pixel there is not white.
template <typename Image>
bool inkIn(const Image& pixel, const float r[4], uint32_t color)
{
    for (int y = int(r[1]); y < int(r[3]); ++y)
        for (int x = int(r[0]); x < int(r[2]); ++x) {
            const uint32_t p = pixel(x, 299 - y);
            if (color ? colorDistance(p, color) <= 40 : p != 0xFFFFFF)
                return true;
        }
    return false;
}

}  // namespace

TEST(IconAppearance, NamedLooksAreDrawnInsideTheirRectangleInTheirColour)
{
    AppearanceFixture f = fixture();
    ASSERT_TRUE(f.page);
    const std::string own = f.content(kOwnAppearance);
    pdf_obj* ownStream = f.appearance(kOwnAppearance);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kCases[i].body);
        std::unique_ptr<VTQPDFAnnotation> annotation(VTQPDFAnnotation::LoadAnnotation(f.page.get(), i));
        ASSERT_TRUE(annotation);
        const bool made = kCases[i].drawn || std::strstr(kCases[i].body, "/F ");
        EXPECT_EQ(VTQMakeIconAppearance(*annotation), made && i != kOwnAppearance ? 1 : 0);
        EXPECT_EQ(VTQMakeIconAppearance(*annotation), 0) << "made once";
        if (!made) {
            EXPECT_EQ(f.appearance(i), nullptr);
        }
    }
    EXPECT_EQ(f.appearance(kOwnAppearance), ownStream);
    EXPECT_EQ(f.content(kOwnAppearance), own);

    // Every look is fitted to its rectangle without distortion: the box has its proportions.
    for (int i = 0; i < kCount; ++i) {
        pdf_obj* ap = f.appearance(i);
        if (!ap || i == kOwnAppearance)
            continue;
        SCOPED_TRACE(kCases[i].body);
        const std::vector<float> box = AppearanceFixture::numbers(ap, "BBox");
        ASSERT_EQ(box.size(), 4u);
        const float* r = kCases[i].rect;
        EXPECT_NEAR((box[2] - box[0]) / (box[3] - box[1]), (r[2] - r[0]) / (r[3] - r[1]), 1e-3);
        EXPECT_EQ(AppearanceFixture::numbers(ap, "Matrix"), (std::vector<float>{1, 0, 0, 1, 0, 0}));
    }

    TestBitmap bitmap(300, 300);
    f.page->ParseContent();
    f.page->RenderBitmap(bitmap.bitmap, 0, 0, 300, 300, 0, FPDF_ANNOT, 0, -1);
    const auto ours = [&](int x, int y) { return bitmap.rgb(x, y); };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(inkIn(ours, c.rect, 0), c.drawn);
        if (c.color) {
            EXPECT_TRUE(inkIn(ours, c.rect, c.color));
        }
    }
    // An icon keeps its size in the corner of a large rectangle.
    const float* large = kCases[kLargeNote].rect;
    const float corner[4] = {large[0], large[3] - 20, large[0] + 20, large[3]};
    EXPECT_TRUE(inkIn(ours, corner, kCases[kLargeNote].color));
    const std::array<std::array<float, 4>, 2> rest = {{{large[0] + 21, large[1], large[2], large[3]},
                                                       {large[0], large[1], large[2], large[3] - 21}}};
    for (const auto& part : rest)
        EXPECT_FALSE(inkIn(ours, part.data(), 0));
    // Nothing is drawn outside the rectangles.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            bool inside = false;
            for (const Case& c : kCases)
                inside = inside || (x >= c.rect[0] - 1 && x <= c.rect[2] + 1 && 299 - y >= c.rect[1] - 1 &&
                                    299 - y <= c.rect[3] + 1);
            if (!inside) {
                ASSERT_EQ(bitmap.rgb(x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
}

TEST(IconAppearance, OtherReadersDrawTheMadeLooksOfASavedCopy)
{
    AppearanceFixture f = fixture();
    ASSERT_TRUE(f.page);
    for (int i = 0; i < kCount; ++i) {
        std::unique_ptr<VTQPDFAnnotation> annotation(VTQPDFAnnotation::LoadAnnotation(f.page.get(), i));
        ASSERT_TRUE(annotation);
        VTQMakeIconAppearance(*annotation);
    }
    const auto saved = f.save("made.pdf");

    // Their own drawings differ: mutool's Approved is black, poppler's unknown name a grey Draft.
    ToolResult drawn = runTool({"mutool", "draw", "-r", "72", "-o", f.folder.file("mutool.ppm").string(), saved.string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const PpmImage mutool = readPpm(f.folder.file("mutool.ppm"));
    const PpmImage poppler = f.render(saved, 72);
    const auto at = [](const PpmImage& image) { return [&image](int x, int y) { return image.at(x, y); }; };
    EXPECT_TRUE(inkIn(at(mutool), kCases[0].rect, kCases[0].color));
    EXPECT_TRUE(inkIn(at(poppler), kCases[2].rect, kCases[2].color));
    for (const PpmImage* image : {&mutool, &poppler}) {
        EXPECT_FALSE(inkIn(at(*image), kCases[13].rect, 0)) << "hidden";
        EXPECT_TRUE(inkIn(at(*image), kCases[6].rect, kCases[6].color));
    }

    // The words of the framed stamps are text.
    ToolResult text = runTool({"pdftotext", saved.string(), "-"});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_NE(text.output.find("EXPERIMENTAL"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("SeenByBob"), std::string::npos) << text.output;
}
