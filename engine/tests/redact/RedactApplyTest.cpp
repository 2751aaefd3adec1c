// Applying redaction marks to a page and saving: the covered words, paths, annotations and
// fields are gone from the file, and everything outside keeps its place.
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orlo::test {
namespace {

// Line 1 plain, line 2 kerned with Tz 80 and Tw 3, a filled square half under the mark, a small
// square wholly inside, a curve crossing it, and a line of text in a form drawn on both pages.
const char* kContent = R"(BT /F1 12 Tf 40 250 Td (Alpha SECRET Omega) Tj ET
BT /F1 12 Tf 80 Tz 3 Tw 40 220 Td [(Keep) -200 (SECRET) 120 ( tail end)] TJ ET
0 0 1 rg 40 100 80 40 re f
1 0 0 rg 150 110 10 10 re f
0 1 0 RG 6 w 20 100 m 90 60 160 180 250 120 c S
)";

// The word areas of both "SECRET"s, and the squares' area.
const fz_rect kMarks[] = {{73, 245, 124.5f, 262}, {63.5f, 215, 104, 232}, {100, 90, 170, 150}};

struct Redacted {
    FixtureFolder folder;
    std::filesystem::path original, saved;
    std::vector<PopplerWord> before, after;
    int result = -1;
};

// Marks (the word areas of both "SECRET"s, and the squares' area) are applied or, with an
// empty colour, erased; then the document is saved whole.
void redact(Redacted& r, bool erase, const std::string& extraContent = "")
{
    r.original = r.folder.makePdfFromPages(
        "in.pdf", {std::string("%%MediaBox 0 0 300 300\n%%Font F1 Helvetica\n") + kContent + extraContent});
    r.before = popplerWords(r.original);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(r.original.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    fz_context* ctx = vtq::ctx();
    pdf_document* pdoc = doc.GetDocument();
    pdf_obj* pageDict = page.GetPageDict();

    addAnnot(ctx, pdoc, pageDict, "Link", {160, 100, 200, 130});
    addAnnot(ctx, pdoc, pageDict, "Highlight", {200, 200, 290, 290});  // outside: stays
    // A text field whose widget is its kid, holding a secret value.
    pdf_obj* widget = addAnnot(ctx, pdoc, pageDict, "Widget", {105, 95, 140, 110});
    pdf_obj* field = pdf_add_new_dict(ctx, pdoc, 4);
    pdf_dict_put(ctx, field, PDF_NAME(FT), PDF_NAME(Tx));
    pdf_dict_put_text_string(ctx, field, PDF_NAME(T), "account");
    pdf_dict_put_text_string(ctx, field, PDF_NAME(V), "SECRETFIELD");
    pdf_obj* kids = pdf_dict_put_array(ctx, field, PDF_NAME(Kids), 1);
    pdf_array_push(ctx, kids, widget);
    pdf_dict_put(ctx, widget, PDF_NAME(Parent), field);
    pdf_obj* form = pdf_dict_put_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pdoc), PDF_NAME(Root)), PDF_NAME(AcroForm), 2);
    pdf_array_push(ctx, pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 1), field);
    pdf_drop_obj(ctx, field);

    if (erase) {
        for (fz_rect m : kMarks) {
            r.result = VTQPDFRedactErasureFromRect(&page, m);
            ASSERT_EQ(r.result, 1);
        }
    } else {
        pdf_obj* mark = addAnnot(ctx, pdoc, pageDict, "Redact", {0, 0, 1, 1});
        pdf_obj* quads = pdf_dict_put_array(ctx, mark, PDF_NAME(QuadPoints), 24);
        for (fz_rect m : kMarks)
            for (float v : {m.x0, m.y1, m.x1, m.y1, m.x0, m.y0, m.x1, m.y0})
                pdf_array_push_real(ctx, quads, v);
        pdf_obj* ic = pdf_dict_put_array(ctx, mark, PDF_NAME(IC), 3);
        for (float v : {0.f, 0.f, 0.f})
            pdf_array_push_real(ctx, ic, v);
        r.result = VTQPDFRedactApplicationOne(&page, mark);
    }
    r.saved = r.folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(r.saved.c_str(), VTQPDFDocumentSaveFull, 0));
    r.after = popplerWords(r.saved);
}

std::string qdf(const Redacted& r)
{
    const auto out = r.folder.file("qdf.pdf");
    runTool({"qpdf", "--qdf", "--object-streams=disable", "--preserve-unreferenced", r.saved.string(), out.string()});
    if (getenv("REDACT_KEEP"))
        std::filesystem::copy_file(out, getenv("REDACT_KEEP"), std::filesystem::copy_options::overwrite_existing);
    return r.folder.readFile("qdf.pdf");
}

void expectKeptWordsInPlace(const Redacted& r)
{
    for (const PopplerWord& w : r.before) {
        if (w.text.find("SECRET") != std::string::npos)
            continue;
        const auto it = std::find_if(r.after.begin(), r.after.end(), [&](const PopplerWord& a) {
            return a.text == w.text && std::fabs(a.yMin - w.yMin) < 1;
        });
        ASSERT_NE(it, r.after.end()) << w.text;
        EXPECT_NEAR(it->xMin, w.xMin, 0.05) << w.text;
        EXPECT_NEAR(it->xMax, w.xMax, 0.05) << w.text;
        EXPECT_NEAR(it->yMin, w.yMin, 0.05) << w.text;
    }
}

// The pixels that changed outside the marks and the removed words' boxes, each grown by one
// point. The pieces of cut paths are drawn from rebuilt segments, whose anti-aliased edges may
// move by a fraction of a pixel: a change of up to 40 in a channel is such an edge.
int changedOutsideMarks(const Redacted& r)
{
    const float margin = 1;
    std::vector<fz_rect> changed;
    for (fz_rect m : kMarks)
        changed.push_back(fz_expand_rect({m.x0, 300 - m.y1, m.x1, 300 - m.y0}, margin));
    for (const PopplerWord& w : r.before)
        if (w.text.find("SECRET") != std::string::npos)
            changed.push_back(fz_expand_rect({w.xMin, w.yMin, w.xMax, w.yMax}, margin));
    return pixelsChangedOutside(renderFirstPage(r.folder, r.original, "before"), renderFirstPage(r.folder, r.saved, "after"),
                                changed, 40);
}

// No secret word in the text or anywhere in the file, the other words in place, a sound file;
// gives the file's uncompressed bytes.
std::string expectSecretsGone(const Redacted& r)
{
    for (const PopplerWord& w : r.after)
        EXPECT_EQ(w.text.find("SECRET"), std::string::npos) << w.text;
    expectKeptWordsInPlace(r);
    EXPECT_TRUE(qpdfCheck(r.saved));
    const std::string bytes = qdf(r);
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    return bytes;
}

TEST(RedactApply, CoveredContentLeavesTheFile)
{
    Redacted r;
    redact(r, false);
    ASSERT_EQ(r.result, 1);
    const std::string bytes = expectSecretsGone(r);
    EXPECT_EQ(bytes.find("/Link"), std::string::npos);
    EXPECT_EQ(bytes.find("/Widget"), std::string::npos);
    EXPECT_EQ(bytes.find("/Redact"), std::string::npos);
    EXPECT_NE(bytes.find("/Highlight"), std::string::npos);
    // The small square wholly inside is gone; the curve is cut into two stroked pieces.
    EXPECT_EQ(bytes.find("150 110"), std::string::npos);
    EXPECT_EQ(bytes.find("20 100 m"), bytes.rfind("20 100 m"));
    EXPECT_NE(bytes.find("20 100 m"), std::string::npos);
    EXPECT_EQ(changedOutsideMarks(r), 0);
}

TEST(RedactApply, ErasingKeepsPartlyCoveredPathsWhole)
{
    Redacted r;
    redact(r, true);
    const std::string bytes = expectSecretsGone(r);
    // The blue square is still drawn whole.
    EXPECT_NE(bytes.find("40 100 80 40 re"), std::string::npos);
    EXPECT_EQ(changedOutsideMarks(r), 0);
}

// An image under the area whose pixels cannot be read fails the erasure, leaving the document
// as it was, byte for byte once saved.
TEST(RedactApply, ImageThatCannotBeCoveredFailsAndChangesNothing)
{
    struct Case {
        const char* name;
        const char* image;
    };
    const std::vector<Case> cases = {
        {"not a JPEG", "/W 8 /H 8 /CS /RGB /BPC 8 /F [/AHx /DCT] ID 0011223344556677> EI"},
        {"past the decoding cap", "/W 20000 /H 20000 /CS /RGB /BPC 8 /F /AHx ID 00> EI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto in = folder.makePdfFromPages(
            "bad.pdf", {std::string("%%MediaBox 0 0 300 300\n%%Font F1 Helvetica\n"
                                    "BT /F1 12 Tf 40 250 Td (Alpha SECRET) Tj ET\n"
                                    "0 0 1 rg 40 100 80 40 re f\n"
                                    "q 100 0 0 100 50 50 cm BI ") + c.image + " Q\n"});
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        const auto before = folder.file("before.pdf"), after = folder.file("after.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(before.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_EQ(VTQPDFRedactErasureFromRect(&page, {30, 60, 80, 260}), 0);
        EXPECT_TRUE(doc.CanSaveIncrementally());
        ASSERT_TRUE(doc.SaveAsCopy(after.c_str(), VTQPDFDocumentSaveFull, 0));
        // Byte for byte, but for the file identifier each save makes anew.
        auto withoutId = [](std::string bytes) {
            const size_t at = bytes.find("/ID[");
            return at == std::string::npos ? bytes : bytes.erase(at, bytes.find(']', at) - at);
        };
        EXPECT_EQ(withoutId(folder.readFile("before.pdf")), withoutId(folder.readFile("after.pdf")));
    }
}

TEST(RedactApply, PageAppliesEveryMarkAndAnnotationOnlyItsOwn)
{
    FixtureFolder folder;
    const auto in = folder.makePdfFromPages(
        "two.pdf", {"%%MediaBox 0 0 300 300\n%%Font F1 Helvetica\n"
                    "BT /F1 12 Tf 40 250 Td (Alpha SECRET Omega) Tj ET\n"
                    "BT /F1 12 Tf 40 150 Td (Beta HIDDEN Gamma) Tj ET\n"});
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    fz_context* ctx = vtq::ctx();
    addAnnot(ctx, doc.GetDocument(), page.GetPageDict(), "Square", {73, 245, 124.5f, 262});
    {
        VTQPDFAnnotation square(&page, 0);
        EXPECT_EQ(square.ApplyRedaction(), 0);
    }
    addAnnot(ctx, doc.GetDocument(), page.GetPageDict(), "Redact", {73, 245, 124.5f, 262});
    addAnnot(ctx, doc.GetDocument(), page.GetPageDict(), "Redact", {69, 145, 116, 162});
    EXPECT_TRUE(doc.CanSaveIncrementally());
    EXPECT_EQ(page.ApplyRedaction(), 1);
    // An update appended to the old bytes would keep the removed words in the file.
    EXPECT_FALSE(doc.CanSaveIncrementally());
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    std::string text;
    for (const PopplerWord& w : popplerWords(out))
        text += w.text + " ";
    EXPECT_EQ(text, "Alpha Omega Beta Gamma ");
    EXPECT_EQ(pdf_array_len(ctx, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Annots))), 0);
}

TEST(RedactApply, FormDrawnOnTwoPagesChangesOnlyHere)
{
    FixtureFolder folder;
    const std::string draw = "q /Fm1 Do Q";
    folder.writeFile("form.pdf",
                     pdfFromObjects({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R 4 0 R] /Count 2>>",
                                     "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 6 0 R>>",
                                     "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 7 0 R>>",
                                     "<</XObject <</Fm1 8 0 R>>>>", stream("", draw), stream("", draw),
                                     stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources <</Font <</F1 9 0 R>>>>",
                                            "BT /F1 12 Tf 40 250 Td (Alpha SECRET Omega) Tj ET"),
                                     "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>"}));
    const auto out = eraseFirstPageAndSave(folder, "form.pdf", {73, 245, 124.5f, 262});
    auto words = [&](int pageNo) {
        std::string text;
        for (const PopplerWord& w : popplerWords(out, pageNo))
            text += w.text + " ";
        return text;
    };
    EXPECT_EQ(words(1), "Alpha Omega ");
    EXPECT_EQ(words(2), "Alpha SECRET Omega ");
}

// What two pages share: a form whose resources are its own dictionary (not an object of their
// own), holding an image and a nested form with an image of its own; an image; one content
// stream. Erasing part of each image on page 1 leaves page 2 drawing exactly what it drew.
TEST(RedactApply, WhatPagesShareChangesOnlyOnThePageRedacted)
{
    auto image = [](unsigned char r, unsigned char g, unsigned char b) {
        std::string samples;
        for (int i = 0; i < 64; ++i)
            samples += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
        return stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                      samples);
    };
    auto twoPages = [](const std::string& secondContents, const std::string& resources) {
        return std::vector<std::string>{
            "<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R 4 0 R] /Count 2>>",
            "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents 6 0 R>>",
            "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 5 0 R /Contents " + secondContents + ">>",
            resources};
    };
    const std::string drawForm = "q /Fm1 Do Q";
    const std::string drawImages = "q 100 0 0 100 50 150 cm /Im1 Do Q q 100 0 0 100 150 20 cm /Im2 Do Q";
    struct Case {
        const char* name;
        std::vector<std::string> objects;
    };
    std::vector<Case> cases;
    cases.push_back({"form with resources of its own", twoPages("7 0 R", "<</XObject <</Fm1 8 0 R>>>>")});
    for (const std::string& object :
         {stream("", drawForm), stream("", drawForm),
          stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources <</XObject <</Im1 9 0 R /Fm2 10 0 R>>>>",
                 "q 100 0 0 100 50 150 cm /Im1 Do Q /Fm2 Do"),
          image(255, 0, 0),
          stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources <</XObject <</Im2 11 0 R>>>>",
                 "q 100 0 0 100 150 20 cm /Im2 Do Q"),
          image(0, 0, 255)})
        cases.back().objects.push_back(object);
    cases.push_back({"images", twoPages("7 0 R", "<</XObject <</Im1 8 0 R /Im2 9 0 R>>>>")});
    for (const std::string& object : {stream("", drawImages), stream("", drawImages), image(255, 0, 0), image(0, 0, 255)})
        cases.back().objects.push_back(object);
    cases.push_back({"one content stream", twoPages("6 0 R", "<</XObject <</Im1 7 0 R /Im2 8 0 R>>>>")});
    for (const std::string& object : {stream("", drawImages), image(255, 0, 0), image(0, 0, 255)})
        cases.back().objects.push_back(object);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        folder.writeFile("shared.pdf", pdfFromObjects(c.objects));
        const auto in = folder.file("shared.pdf");
        const auto out = eraseFirstPageAndSave(folder, "shared.pdf", {100, 100, 200, 200});
        EXPECT_GT(pixelsChangedOutside(renderFirstPage(folder, in, "before1"), renderFirstPage(folder, out, "after1"), {}, 0),
                  0);
        EXPECT_EQ(pixelsChangedOutside(renderFirstPage(folder, in, "before2", 2), renderFirstPage(folder, out, "after2", 2),
                                       {}, 0),
                  0);
    }
}

TEST(RedactApply, ClipTextLosesItsCoveredCharacters)
{
    FixtureFolder folder;
    const auto in = folder.makePdfFromPages(
        "clip.pdf", {"%%MediaBox 0 0 300 300\n%%Font F1 Helvetica\n"
                     "q BT 7 Tr /F1 40 Tf 20 200 Td (KEEP CLIPSECRET) Tj ET 0 0 1 rg 0 0 300 300 re f Q\n"});
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    EXPECT_EQ(page.ErasureFromRect({130, 190, 300, 250}), 1);
    const auto out = folder.file("out.pdf"), plain = folder.file("plain.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    runTool({"qpdf", "--qdf", "--object-streams=disable", "--preserve-unreferenced", out.string(), plain.string()});
    const std::string bytes = folder.readFile("plain.pdf");
    EXPECT_NE(bytes.find("KEEP"), std::string::npos);
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    EXPECT_EQ(bytes.find("CLIP"), std::string::npos);
}

TEST(RedactApply, PartlyCoveredShadingIsClippedOffTheArea)
{
    FixtureFolder folder;
    folder.writeFile(
        "sh.pdf",
        pdfFromObjects({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R>>",
                        "<</Shading <</Sh1 <</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 0] /Function "
                        "<</FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1>>>>>>>>",
                        stream("", "q 50 50 200 200 re W n /Sh1 sh Q")}));
    const auto out = eraseFirstPageAndSave(folder, "sh.pdf", {100, 100, 150, 150});
    runTool({"pdftoppm", "-r", "72", out.string(), folder.file("r").string()});
    int w = 0, h = 0;
    const auto px = pnmPixels(folder.readFile("r-1.ppm"), w, h);
    ASSERT_EQ(w, 300);
    auto at = [&](int x, int y) {  // page coordinates, y up
        const unsigned char* p = &px[((size_t)(h - 1 - y) * w + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(125, 125), (std::vector<int>{255, 255, 255}));
    EXPECT_NE(at(75, 125), (std::vector<int>{255, 255, 255}));
    EXPECT_NE(at(200, 200), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(at(20, 20), (std::vector<int>{255, 255, 255}));
}

}  // namespace
}  // namespace orlo::test
