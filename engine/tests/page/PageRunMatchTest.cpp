// The engine draws a page (annotations hidden) as MuPDF's own page run draws it: transparency
// groups, blend modes, soft masks, knockout groups and shadings, and whatever the page holds after
// them.
#include "PageFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// At 72 dpi one point is one pixel, so a 300-point fixture page becomes 300 by 300 pixels and page
// coordinates can be compared with pixel positions once y is flipped.
constexpr int kDpi = 72;

// The text every fixture shows after its figure, and where it starts.
const std::string kAfter = "BT /F1 14 Tf 20 40 Td (Body text after the figure) Tj ET "
                           "BT /F1 10 Tf 140 12 Td (Page 17) Tj ET";

// One page to draw, given as raw PDF text that writeFixture pastes into its objects. References in
// resources and content start at 7 0 R because writeFixture uses numbers 1 to 6 itself.
struct Fixture {
    const char* name;
    std::string pageEntries;  // more entries of the page dictionary
    std::string resources;    // entries of the page's resource dictionary besides /Font
    std::string content;      // drawn before kAfter
    std::vector<std::string> objects;  // objects 7, 8, ...
};

// GoogleTest finds this overload through the argument's namespace and prints the parameter with
// it; without it a failure would show the struct as raw bytes.
void PrintTo(const Fixture& f, std::ostream* os)
{
    *os << f.name;
}

// Each content string ends with a space because writeFixture appends its own operators directly
// after it. The figures stay above y 60, where kAfter begins to matter, so the words below them
// can be checked on plain paper. The expected picture is whatever MuPDF draws, so even the broken
// objects need no hand-made reference.
std::vector<Fixture> fixtures()
{
    // The BBox is as large as the page, so no form clips its own figure.
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 300 300] ";
    return {
        {"blend-over-text", "",
         "/ExtGState << /GM << /BM /Multiply >> >> /XObject << /Fx 7 0 R >>",
         "BT /F1 36 Tf 20 220 Td (Heading) Tj ET q /GM gs /Fx Do Q ",
         {streamObject(form + "/Group << /S /Transparency >> /Resources << /ExtGState << /GS << /ca 0.6 /BM /Screen >> >> >>",
                       "1 0 0 rg 10 180 150 100 re f /GS gs 0 0 1 rg 80 200 150 80 re f")}},
        {"blend-group-with-space", "",
         "/ExtGState << /GD << /BM /Difference >> >> /XObject << /Fx 7 0 R >>",
         "BT /F1 36 Tf 20 220 Td (Heading) Tj ET q /GD gs /Fx Do Q ",
         {streamObject(form + "/Group << /S /Transparency /CS /DeviceRGB /I true >>",
                       "0 0.8 0 rg 10 200 200 60 re f")}},
        {"soft-mask", "",
         "/ExtGState << /SM << /SMask << /Type /Mask /S /Luminosity /G 7 0 R >> >> >>",
         "BT /F1 36 Tf 20 220 Td (Masked) Tj ET q /SM gs 0 0 1 rg 0 100 300 200 re f Q ",
         {streamObject(form + "/Group << /S /Transparency /CS /DeviceGray >> /Resources << /Shading << /S 8 0 R >> >>",
                       "/S sh"),
          "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 300 0] /Extend [true true] "
          "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>"}},
        {"knockout-group", "",
         "/XObject << /Fk 7 0 R >>",
         "BT /F1 36 Tf 20 220 Td (Knockout) Tj ET /Fk Do ",
         {streamObject(form + "/Group << /S /Transparency /K true >> /Resources << /ExtGState << /H << /ca 0.5 >> >> >>",
                       "/H gs 1 0 0 rg 20 150 120 120 re f 0 0 1 rg 80 120 120 120 re f")}},
        {"shadings", "",
         "/Shading << /Ax 7 0 R /Ra 8 0 R >> /Pattern << /P 9 0 R >>",
         "q 20 160 120 120 re W n /Ax sh Q q 160 160 120 120 re W n /Ra sh Q "
         "/Pattern cs /P scn 20 80 260 60 re f ",
         {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 140 0] /Function << /FunctionType 2 "
          "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
          "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [220 220 0 220 220 60] /Function << "
          "/FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.5 0] /N 1 >> >>",
          "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [20 0 280 0] "
          "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >> >> >>"}},
        {"broken-objects", "",
         "/XObject << /Fb 7 0 R /Ib 8 0 R >> /Shading << /Sb 9 0 R >>",
         "BT /F1 36 Tf 20 220 Td (Broken) Tj ET /Fb Do q 100 0 0 100 20 100 cm /Ib Do Q /Sb sh ",
         {"<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Filter /FlateDecode /Length 12 >>\nstream\n"
          "not deflated\nendstream",
          "<< /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
          "/Filter /DCTDecode /Length 8 >>\nstream\nnot jpeg\nendstream",
          "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 0] /Function 99 0 R >>"}},
        {"page-group", "/Group << /S /Transparency /CS /DeviceRGB >>",
         "/ExtGState << /GX << /BM /Exclusion /ca 0.8 >> >>",
         // The state named last is missing: that operator is passed over, the rest is drawn.
         "BT /F1 36 Tf 20 220 Td (Grouped) Tj ET /GX gs 0.9 0.5 0.1 rg 10 180 280 80 re f "
         "/Missing gs ",
         {}},
    };
}

// Builds a one-page file from six fixed objects plus those of the fixture. The "0 g" put before
// kAfter makes the closing words black whatever fill the figure left behind: page-group, for one,
// sets an orange fill without q and Q around it. Other state the figure leaves, such as its blend
// mode, stays in force for the words.
std::filesystem::path writeFixture(const FixtureFolder& folder, const Fixture& f)
{
    // The position in this list is the object number: the catalog is 1, the page 3, its resources
    // 4, its content 5 and the font 6. Inserting an entry here would shift the 7 0 R, 8 0 R and 9
    // 0 R the fixtures refer to.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R " +
            f.pageEntries + " >>",
        "<< /Font << /F1 6 0 R >> " + f.resources + " >>",
        streamObject("", f.content + "0 g " + kAfter),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    // Appended last, so the first fixture object becomes number 7.
    objects.insert(objects.end(), f.objects.begin(), f.objects.end());
    return makeRawPdf(folder, std::string(f.name) + ".pdf", objects);
}

// A tightly packed picture without row padding, the common form into which both renderers' output
// is brought before comparing.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> px;  // RGB, top row first
    // Does no range check, so callers keep x and y inside the picture. In a 300 pixel wide image
    // at(2, 1) starts at byte (300 + 2) * 3 = 906.
    const uint8_t* at(int x, int y) const { return &px[((size_t)y * width + x) * 3]; }
};

// MuPDF's own run of the page's contents onto white.
Rgb mupdfRun(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    Rgb out;
    // Both pointers are volatile because fz_try is built on setjmp: a plain local changed inside
    // the block could have lost its value when fz_always runs after an error.
    fz_page* volatile page = nullptr;
    fz_pixmap* volatile pix = nullptr;
    fz_try(ctx) {
        page = fz_load_page(ctx, &doc->super, 0);
        float s = kDpi / 72.0f;
        // The last argument asks for no alpha channel, which makes MuPDF clear the pixmap to white
        // and store three bytes per pixel, the layout the copy below counts on.
        pix = fz_new_pixmap_from_page_contents(ctx, page, fz_scale(s, s), fz_device_rgb(ctx), 0);
        out.width = pix->w;
        out.height = pix->h;
        out.px.resize((size_t)pix->w * pix->h * 3);
        // Copied row by row because a pixmap's stride may be larger than its width times three.
        for (int y = 0; y < pix->h; ++y)
            memcpy(&out.px[(size_t)y * pix->w * 3], pix->samples + (size_t)y * pix->stride, (size_t)pix->w * 3);
    }
    // Runs on success and on error alike; MuPDF's drop functions accept the null pointers left
    // when loading fails.
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pix);
        fz_drop_page(ctx, page);
    }
    // After an error the result is still empty with width 0, which differing reports as a complete
    // mismatch.
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
    return out;
}

// Draws the page through the engine at the same scale as mupdfRun. The flags choose the path
// taken: 0 for viewing, FPDF_PRINTING, or VTQ_RENDER_NO_TEXT.
Rgb engineRender(VTQPDFPage& page, int flags)
{
    _VTQ_SIZE size = page.GetSize();
    Rgb out;
    out.width = (int)std::lround(size.width * kDpi / 72.0);
    out.height = (int)std::lround(size.height * kDpi / 72.0);
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(out.width, out.height, VTQPDFBitmap_Argb);
    // The page is painted over what the bitmap holds, so it must start as opaque white to match
    // the paper MuPDF's pixmap starts with.
    VTQPDFBitmap_FillRect(bitmap, 0, 0, out.width, out.height, 0xFFFFFFFF);
    page.RenderBitmap(bitmap, 0, 0, out.width, out.height, 0, flags, 0, -1);
    out.px.resize((size_t)out.width * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Rows are stride bytes apart and pixels four. The bytes lie as blue, green, red,
            // alpha, hence the reversed order in the copy to RGB.
            const uint8_t* p = bitmap->buffer + (int64_t)y * bitmap->stride + x * 4;
            uint8_t* d = &out.px[((size_t)y * out.width + x) * 3];
            d[0] = p[2];
            d[1] = p[1];
            d[2] = p[0];
        }
    VTQPDFBitmap_Destroy(bitmap);
    return out;
}

// A word and its box as wordBoxes reads them, used both to look for ink and to leave words out of
// a comparison.
struct WordBox {
    std::string word;
    double x0, y0, x1, y1;  // points, y down from the top
    // The margin takes in antialiased edges that reach just outside the box. With x0 = 20.4 and x1
    // = 50.7 the columns 19 to 51 are covered.
    bool covers(int x, int y) const  // a pixel, with a pixel of margin
    {
        return x >= box(x0) - 1 && x <= box(x1) + 1 && y >= box(y0) - 1 && y <= box(y1) + 1;
    }
    static int box(double v) { return (int)std::floor(v * kDpi / 72.0); }
};

// The share of pixels where some channel differs by more than 10%; pixels under `skip` are not
// compared.
double differing(const Rgb& a, const Rgb& b, const std::vector<WordBox>& skip = {})
{
    // Pictures that can't be compared count as wholly different, which fails the callers' limit
    // and keeps at() from reading past the smaller one.
    if (a.width != b.width || a.height != b.height || a.px.empty())
        return 1;
    int64_t bad = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool skipped = false;
            for (const WordBox& w : skip)
                skipped = skipped || w.covers(x, y);
            if (skipped)
                continue;
            // A pixel counts once however many channels differ. The limit of 25 out of 255 lets
            // small rounding differences between the two renderings pass.
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > 25) {
                    ++bad;
                    break;
                }
        }
    // Skipped pixels stay in the divisor, so the share is always of the whole page. On 300 by 300
    // pixels the tests' limit of 0.005 allows 450 differing pixels.
    return (double)bad / ((double)a.width * a.height);
}

// The words pdftotext finds on page 1, with their boxes.
std::vector<WordBox> wordBoxes(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    auto html = folder.file(pdf.stem().string() + ".html");
    // With -bbox pdftotext writes markup holding one word element per word, its corners given as
    // attributes in points from the top left.
    ToolResult r = runTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), html.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string text = folder.readFile(html.filename().string());
    std::vector<WordBox> words;
    // Finds name=" from the given position on and reads the number behind it; the 2 steps over the
    // equals sign and the quote. An attribute that isn't found reads as 0.
    auto attr = [&](size_t from, const char* name) {
        size_t at = text.find(std::string(name) + "=\"", from);
        return at == std::string::npos ? 0.0 : orlo::test::readDecimal(text.c_str() + at + std::strlen(name) + 2);
    };
    for (size_t at = text.find("<word "); at != std::string::npos; at = text.find("<word ", at + 1)) {
        size_t open = text.find('>', at), close = text.find("</word>", at);
        // A word element that is cut short ends the scan, keeping the words found so far.
        if (open == std::string::npos || close == std::string::npos)
            break;
        words.push_back({text.substr(open + 1, close - open - 1), attr(at, "xMin"), attr(at, "yMin"),
                         attr(at, "xMax"), attr(at, "yMax")});
    }
    return words;
}

// How many pixels in the box are dark: the glyphs of black text drawn there.
int darkPixels(const Rgb& image, const WordBox& box)
{
    double s = kDpi / 72.0;
    int dark = 0;
    // The box is widened to whole pixels and clamped to the picture, so a word reaching over the
    // page edge can't lead at() outside the buffer.
    for (int y = std::max(0, (int)(box.y0 * s)); y < std::min(image.height, (int)std::ceil(box.y1 * s)); ++y)
        for (int x = std::max(0, (int)(box.x0 * s)); x < std::min(image.width, (int)std::ceil(box.x1 * s)); ++x) {
            const uint8_t* p = image.at(x, y);
            // The comparison adds 0 or 1. The limit of 96 also accepts ink that isn't fully
            // opaque: black at 0.8 opacity on white gives 51.
            dark += p[0] < 96 && p[1] < 96 && p[2] < 96;
        }
    return dark;
}

// Carries only the parameter, so that each fixture runs and fails as a test of its own.
class PageRunMatchTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(PageRunMatchTest, DrawsAsMuPDFsPageRunAndKeepsTheTextAfterTheFigure)
{
    FixtureFolder folder;
    const Fixture& f = GetParam();
    auto pdf = writeFixture(folder, f);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(pdf.c_str(), nullptr), 0);
    // MuPDF draws from the same open document as the engine, so both see the same objects.
    Rgb reference = mupdfRun(doc.GetDocument());
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    // Twice: the first draw records the page, the second replays the recording.
    for (int pass = 0; pass < 2; ++pass) {
        Rgb ours = engineRender(page, 0);
        // A small share is allowed rather than none, as edges may be rasterised slightly
        // differently.
        EXPECT_LE(differing(ours, reference), 0.005) << f.name << " pass " << pass;
        auto words = wordBoxes(folder, pdf);
        int after = 0;
        for (const WordBox& w : words) {
            // Boxes count y down from the top of the 300-point page, so this keeps words lying in
            // the lowest 60 points. The body text with its baseline at 40 qualifies, a heading at
            // 220 doesn't.
            if (w.y0 < 300 - 60)
                continue;  // above the text that follows the figure
            ++after;
            EXPECT_GT(darkPixels(ours, w), 3) << f.name << ": \"" << w.word << "\" is not drawn";
        }
        // "Body text after the figure" has five words and "Page 17" two. Without this count the
        // loop would pass unnoticed if pdftotext found no words at all.
        EXPECT_EQ(after, 7) << f.name;
    }
    // Printing runs the content without the recording.
    Rgb printed = engineRender(page, FPDF_PRINTING);
    EXPECT_LE(differing(printed, reference), 0.005) << f.name << " printed";
    // Without text, everything but the words is still drawn, and the words are not.
    auto words = wordBoxes(folder, pdf);
    Rgb textless = engineRender(page, VTQ_RENDER_NO_TEXT);
    // All word boxes are left out, headings included, since the reference has text there and this
    // drawing must not.
    EXPECT_LE(differing(textless, reference, words), 0.005) << f.name << " without text";
    for (const WordBox& w : words)
        if (w.y0 >= 300 - 60) {
            EXPECT_LE(darkPixels(textless, w), 0) << f.name << ": \"" << w.word << "\" drawn without text";
        }
}

INSTANTIATE_TEST_SUITE_P(Figures, PageRunMatchTest, ::testing::ValuesIn(fixtures()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so soft-mask becomes soft_mask.
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

}  // namespace
