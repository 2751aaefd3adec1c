/*
 * Checks that page content survives being read into objects and written out again. Most tests
 * follow one path: build a PDF, open it, parse page 1, mark objects as dirty, let a
 * VTQPDFPageContentGenerator write the streams, save a copy, then compare renderings or the
 * decoded text. Two signs of correctness recur: the page looks the same as before except where it
 * was edited, and a further pass changes nothing more. Parsing must come before the marking, since
 * there are no objects to mark until then.
 */
#include "ContentFixtures.h"
#include "PageFixtures.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// A load failure is recorded, but the document is returned all the same, so a test goes on and may
// report further failures.
std::unique_ptr<VTQPDFDocument> open(const std::filesystem::path& path)
{
    auto doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    return doc;
}

// Loads page 1, marks every object dirty, regenerates and saves a full copy.
std::filesystem::path regenerate(const FixtureFolder& folder, const std::filesystem::path& in, const std::string& out,
                                 const std::function<void(VTQPDFPage&)>& edit = {})
{
    auto doc = open(in);
    std::filesystem::path result = folder.file(out);
    {
        // The block ends the life of the page and the generator, which work on `doc`, before the
        // document is saved.
        VTQPDFPage page(doc.get(), 0);
        EXPECT_TRUE(page.IsValid());
        page.ParseContent();
        VTQPDFPageContentGenerator generator(&page);
        // Everything is dirty before the edit runs, so an edit can change an object without
        // setting its mark.
        generator.DirtyAllObject();
        if (edit)
            edit(page);
        EXPECT_TRUE(generator.GenerateContent());
    }
    EXPECT_TRUE(doc->SaveAsCopy(result.c_str(), VTQPDFDocumentSaveFull, 0));
    return result;
}

// The decoded content of page 1 and its resources as text, through MuPDF.
std::string pageText(const std::filesystem::path& path)
{
    auto doc = open(path);
    fz_context* ctx = vtq::ctx();
    std::string text;
    pdf_document* pdf = doc->GetDocument();
    // Volatile because both are set inside fz_try and read in fz_always: after a longjmp a plain
    // local could hold a stale value.
    fz_buffer* volatile buf = nullptr;
    fz_output* volatile out = nullptr;
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, pdf, 0);
        buf = fz_new_buffer(ctx, 1024);
        out = fz_new_output_with_buffer(ctx, buf);
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        // /Contents may be one stream or an array of them; a single stream is handled as a list of
        // one.
        int n = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
        for (int i = 0; i < n; ++i) {
            pdf_obj* s = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
            if (!pdf_is_stream(ctx, s))
                continue;
            fz_buffer* data = pdf_load_stream(ctx, s);
            fz_write_buffer(ctx, out, data);
            fz_drop_buffer(ctx, data);
            // Closes each stream with a marker, so content that moved from one stream to another
            // shows up as a difference in the text.
            fz_write_string(ctx, out, "\n%%stream\n");
        }
        // References inside the resources are printed as numbers and not followed, so two equal
        // texts also mean equal object numbers.
        pdf_print_obj(ctx, out, pdf_dict_get(ctx, page, PDF_NAME(Resources)), 1, 1);
        // The output is closed before the buffer is read, so that everything written is in it.
        fz_close_output(ctx, out);
        unsigned char* data = nullptr;
        size_t len = fz_buffer_storage(ctx, buf, &data);
        text.assign((const char*)data, len);
    }
    fz_always(ctx) {
        // Runs on success and on failure. Dropping null is allowed, which covers an error before
        // either was created.
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
    return text;
}

// One page to be rewritten; each string in `contents` becomes a content stream of its own.
struct RenderCase {
    const char* name;
    std::vector<std::string> contents;
};

// Runs the check below once for each entry of kRenderCases.
class RegeneratedPageLooksTheSame : public ::testing::TestWithParam<RenderCase> {};

// Rewrites the page without an edit. Both files must pass qpdf first, so that a difference in the
// pictures comes from the content and not from a broken file.
TEST_P(RegeneratedPageLooksTheSame, PassesTheCheckerAndRendersAsBefore)
{
    const RenderCase& c = GetParam();
    FixtureFolder folder;
    auto original = makeResourcePage(folder, "in.pdf", c.contents);
    ASSERT_TRUE(qpdfCheck(original));
    auto written = regenerate(folder, original, "out.pdf");
    ASSERT_TRUE(qpdfCheck(written));
    Rendering before = renderPage(folder, original);
    Rendering after = renderPage(folder, written);
    ASSERT_TRUE(before.valid());
    // A failed second rendering needs no check of its own: its size differs, so the share is 1. At
    // 36 dpi the page has 10,000 pixels, of which fewer than 100 may differ.
    EXPECT_LT(differingShare(before, after), 0.01) << pageText(written);

    // Once written, the page is stable: a second regeneration gives the same content and resources.
    auto again = regenerate(folder, written, "again.pdf");
    EXPECT_EQ(pageText(again), pageText(written));
}

// The last cases spread state over several streams, which the page treats as one. A matrix set in
// the first stream moves what later streams draw, a q may be closed two streams further on, and in
// ClipAcrossStreams just 60 x 60 points of a full-page red rectangle show. Writing each stream as
// if it began with a fresh state would change these pictures. In TextClip the red fill likewise
// shows only inside the letters.
const RenderCase kRenderCases[] = {
    {"DeviceColours", {"1 0 0 rg 0 0 1 RG 3 w 10 10 80 60 re B 0.5 g 100 10 m 150 60 l 190 10 l h f "
                       "0.2 0.3 0.4 0.1 k 10 100 50 50 re f 1 J 2 j [6 3] 1 d 0 0.5 0 RG 8 w 70 120 m 190 190 l S"}},
    {"SeparationAndDeviceN", {"/CSsep cs 0.7 scn 10 10 80 80 re f /CSdn cs 0.3 0.8 scn 100 10 80 80 re f "
                              "/CSsep CS 0.5 SCN 8 w 20 120 m 180 120 l S"}},
    {"IndexedIccAndLab", {"/CSidx cs 1 scn 10 10 50 50 re f /CSicc cs 0.1 0.6 0.9 scn 70 10 50 50 re f "
                          "/CSlab cs 50 40 -30 scn 130 10 50 50 re f /CSidx cs 2 scn 10 100 50 50 re f"}},
    {"Patterns", {"/Pattern cs /P1 scn 10 10 80 80 re f /Pattern cs /P2 scn 100 10 80 80 re f "
                  "/CSpat cs 0 0.5 0 /P3 scn 10 100 80 80 re f"}},
    {"Shading", {"q 10 10 100 100 re W n /Sh1 sh Q q 1 0 0 1 120 120 cm 0 0 60 60 re W* n /Sh1 sh Q"}},
    {"Transparency", {"/GS1 gs 1 0 0 rg 10 10 100 100 re f 0 0 1 rg 60 60 100 100 re f"}},
    {"SoftMask", {"q /GS2 gs 0 0.8 0 rg 0 0 200 200 re f Q"}},
    {"Images", {"q 80 0 0 80 10 10 cm /Im1 Do Q q 40 0 0 40 120 120 cm "
                "BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID 00FF00FF000000FFFF0000FF> EI Q"}},
    {"InlineMaskAndIndexedImages", {"1 0 0 rg q 160 0 0 40 20 20 cm BI /W 8 /H 2 /IM true /F /AHx ID A55A> EI Q "
                                    "q 100 0 0 50 50 120 cm BI /W 3 /H 1 /CS /CSidx /BPC 8 /F /AHx ID 000102> EI Q"}},
    // Data that holds " EI " cannot be told from its end by reading the text: the image is
    // written as an XObject, as the interpreter read it.
    {"InlineImageWithEIInItsData", {"q 80 0 0 40 10 10 cm BI /W 4 /H 1 /CS /G /BPC 8 ID  EI  EI Q"}},
    {"Text", {"BT /F1 24 Tf 20 150 Td (ABC) Tj ET BT /F2 18 Tf 2 Tr 0.5 w 1 0 0 rg 0 0 1 RG 20 100 Td "
              "150 Tz 2 Tc 3 Ts [(Hel) -300 (lo W) 200 (orld)] TJ ET q 2 0 0 2 10 10 cm BT /F2 10 Tf 0 0 Td 5 Tw (a b c) Tj ET Q"}},
    {"TextClip", {"BT /F2 60 Tf 7 Tr 10 70 Td (CLIP) Tj ET 1 0 0 rg 0 0 200 200 re f"}},
    {"NestedForms", {"q 1 0 0 1 20 20 cm /Fm1 Do Q q 0.8 0 0 0.8 100 100 cm /Fm1 Do Q"}},
    {"MarkedContentOff", {"/OC /L1 BDC 1 0 0 rg 0 0 100 100 re f EMC /Span << /ActualText (x) >> BDC 0 0 1 rg 100 100 50 50 re f EMC"}},
    {"StreamThatOnlySetsAMatrix", {"1 0 0 1 50 50 cm", "q 0 0 50 50 re W n 1 0 0 rg 0 0 100 100 re f Q",
                                   "0 0 1 rg 0 0 20 20 re f"}},
    {"UnbalancedStreams", {"q 0.5 0 0 0.5 0 0 cm 0 1 0 rg", "1 0 0 rg 0 0 100 100 re f", "Q 0 0 20 20 re f"}},
    {"ClipAcrossStreams", {"0 0 60 60 re W n", "1 0 0 rg 0 0 200 200 re f"}},
};

// Uses the case name as the test name, so names must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RegeneratedPageLooksTheSame, ::testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentGenerator, AnEditShowsWhereItWasMadeAndNowhereElse)
{
    FixtureFolder folder;
    auto original = makeResourcePage(folder, "in.pdf",
                                     {"1 0 0 rg 0 0 100 100 re f", "/CSsep cs 0.7 scn 100 100 100 100 re f"});
    // Object 0 is the rectangle of the first stream, which makes the cast valid. Its fill goes
    // from red (1, 0, 0) to blue (0, 0, 1).
    auto written = regenerate(folder, original, "out.pdf", [](VTQPDFPage& page) {
        auto* rect = static_cast<VTQPathObject*>(page.GetObject(0));
        rect->graphState.fill.value[0] = 0;
        rect->graphState.fill.value[1] = 0;
        rect->graphState.fill.value[2] = 1;
    });
    ASSERT_TRUE(qpdfCheck(written));
    Rendering before = renderPage(folder, original);
    Rendering after = renderPage(folder, written);
    ASSERT_TRUE(before.valid());
    int w = before.width, h = before.height;  // 200 points at 36 dpi: 100 pixels
    // Rows count from the top, so the square at the page's lower left lies in the lower half:
    // columns 2 to 48 and rows 52 to 98 of 100. The margin of 2 pixels keeps blended edges out.
    EXPECT_GT(differingShare(before, after, 48, 2, h / 2 + 2, w / 2 - 2, h - 2), 0.95);  // the edited square
    // The upper right quarter, columns 52 to 100 and rows 0 to 48, where the edit must have left
    // no trace.
    EXPECT_LT(differingShare(before, after, 48, w / 2 + 2, 0, w, h / 2 - 2), 0.01);      // the spot colour square
}

TEST(ContentGenerator, OnlyStreamsWithChangesAreRewritten)
{
    FixtureFolder folder;
    auto original = makeResourcePage(folder, "in.pdf",
                                     {"q 1 0 0 rg 0 0 10 10 re f Q", "q 0 1 0 rg 20 20 10 10 re f Q", "q 0 0 1 rg 40 40 10 10 re f Q"});
    auto doc = open(original);
    {
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        ASSERT_EQ(page.CountObjects(), 3);
        // Just the middle object is marked, so its stream, index 1, has to be the one key in the
        // result.
        page.GetObject(1)->dirty = true;
        VTQPDFPageContentGenerator generator(&page);
        auto streams = generator.GenerateModifiedStreams();
        ASSERT_EQ(streams.size(), 1u);
        EXPECT_EQ(streams.begin()->first, 1);
        const std::string& text = streams.begin()->second;
        // rfind with position 0 tests for a prefix. Opening with q and closing with Q means the
        // new stream leaves the graphics state as it found it, so the untouched streams after it
        // still draw correctly.
        EXPECT_EQ(text.rfind("q\n", 0), 0u);
        EXPECT_NE(text.find("0 1 0 rg\n"), std::string::npos);
        EXPECT_NE(text.find("20 20 10 10 re\nf\n"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 2), "Q\n");
    }
    {
        // Nothing changed: nothing is written, and nothing is added to the resources.
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        VTQPDFPageContentGenerator generator(&page);
        EXPECT_TRUE(generator.GenerateModifiedStreams().empty());
    }
}

TEST(ContentGenerator, DeletedAndNewObjectsChangeTheStreamList)
{
    FixtureFolder folder;
    auto original = makeResourcePage(folder, "in.pdf", {"1 0 0 rg 0 0 100 100 re f", "0 0 1 rg 100 100 100 100 re f"});
    auto doc = open(original);
    auto out = folder.file("out.pdf");
    {
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        // The page hands out its list as const. The test edits it directly to stand for an object
        // deleted and another one added.
        auto& objects = const_cast<VTQPageObjectList&>(page.GetObjects());
        ASSERT_EQ(objects.size(), 2u);
        // The first stream loses its only object; a copy of the second's object is added anew.
        objects.erase(objects.begin());
        auto added = std::make_unique<VTQPathObject>();
        added->path.segments.push_back({VTQPathRect, {{0, 0}, {50, 50}}});
        added->fillMode = 1;
        // -1 says that the object belongs to no stream yet, so the generator has to make one for
        // it.
        added->contentStream = -1;
        objects.push_back(std::move(added));
        VTQPDFPageContentGenerator generator(&page);
        EXPECT_TRUE(generator.GenerateContent());
        // The emptied first stream leaves the list, so the surviving object moves from index 1 to
        // 0 and the new one gets the stream after it.
        EXPECT_EQ(objects[0]->contentStream, 0);
        EXPECT_EQ(objects[1]->contentStream, 1);
    }
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    Rendering after = renderPage(folder, out);
    ASSERT_TRUE(after.valid());
    // Top right stays blue, bottom left is now black, the rest of the old red square is gone.
    size_t topRight = ((size_t)10 * after.width + after.width - 10) * 3;
    // Row 95, column 5: inside the new 50-point square, which takes up 25 pixels from the bottom.
    size_t bottomLeft = ((size_t)(after.height - 5) * after.width + 5) * 3;
    // Row 55, column 5 is about 90 points up: above the new square, but inside the old red one.
    size_t middleLeft = ((size_t)(after.height / 2 + 5) * after.width + 5) * 3;
    EXPECT_LT(after.rgb[topRight], 60);
    EXPECT_GT(after.rgb[topRight + 2], 200);
    EXPECT_LT(after.rgb[bottomLeft], 60);
    EXPECT_GT(after.rgb[middleLeft], 200);
    // Red would also pass the check before this one, so it is the green channel that shows the
    // spot is now white.
    EXPECT_GT(after.rgb[middleLeft + 1], 200);
}

// The first rewrite may rename resources and change how the page is laid out, so the comparison is
// between the second and the third, where nothing should be left to change.
TEST(ContentGenerator, RepeatedEditsDoNotGrowThePage)
{
    FixtureFolder folder;
    auto path = makeResourcePage(folder, "in.pdf", {"/GS1 gs /CSsep cs 0.4 scn 0 0 100 100 re f q 80 0 0 80 10 10 cm /Im1 Do Q"});
    auto first = regenerate(folder, path, "1.pdf");
    auto second = regenerate(folder, first, "2.pdf");
    auto third = regenerate(folder, second, "3.pdf");
    std::string text = pageText(third);
    EXPECT_EQ(text, pageText(second));
    // The names nothing draws with any more (other colour spaces, fonts, forms) are gone.
    EXPECT_EQ(text.find("CSdn"), std::string::npos);
    EXPECT_EQ(text.find("Fm1"), std::string::npos);
    EXPECT_NE(text.find("CSsep"), std::string::npos);
    // Allows 16 bytes of variation in the file itself, far less than another copy of a stream or a
    // resource would add.
    EXPECT_LE(std::filesystem::file_size(third), std::filesystem::file_size(second) + 16);
}

TEST(ContentGenerator, DirectFontKeepsItsWidthsAndDescriptor)
{
    FixtureFolder folder;
    auto path = makeResourcePage(folder, "in.pdf", {"BT /F1 20 Tf 10 100 Td (ABAB) Tj ET"});
    auto written = regenerate(folder, path, "out.pdf");
    auto doc = open(written);
    fz_context* ctx = vtq::ctx();
    pdf_obj* page = pdf_lookup_page_obj(ctx, doc->GetDocument(), 0);
    pdf_obj* fonts = pdf_dict_getp(ctx, page, "Resources/Font");
    // The page draws with one of its two fonts, and the unused one is dropped from the resources.
    ASSERT_EQ(pdf_dict_len(ctx, fonts), 1);
    pdf_obj* font = pdf_dict_get_val(ctx, fonts, 0);
    // Codes 32 to 126 make 95 widths. If the font were written again from its name alone, this
    // array and the descriptor would be missing.
    EXPECT_EQ(pdf_array_len(ctx, pdf_dict_get(ctx, font, PDF_NAME(Widths))), 95);
    EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor))));
}

TEST(ContentGenerator, HostileContentFailsCleanly)
{
    FixtureFolder folder;
    // 30,000 saved states that are never restored, to reach the limits of any stack or recursion.
    std::string deepQ;
    for (int i = 0; i < 30000; ++i)
        deepQ += "q ";
    // Besides the deep nesting: a number too large to represent with strings left open, names that
    // are not in the resources, and a matrix that flattens everything together with an image of no
    // size. No picture is compared. What counts is that generation reports success and that qpdf
    // accepts the result.
    const std::vector<std::vector<std::string>> cases = {
        {deepQ + "1 0 0 rg 0 0 10 10 re f"},
        {"1e99999 0 0 1 0 0 cm 0 0 10 10 re f (((((((( Tj"},
        {"BT /Missing 12 Tf (x) Tj ET /NoSuch Do /NoSuch sh /NoSuch gs 0 0 10 10 re f"},
        {"0 0 0 0 0 0 cm 0 0 10 10 re f BI /W 0 /H 0 ID EI"},
    };
    int index = 0;
    for (const auto& contents : cases) {
        auto in = makeResourcePage(folder, "hostile" + std::to_string(index) + ".pdf", contents);
        // The index goes up here and not in the line before, so the input and output of a case
        // share a number.
        auto out = regenerate(folder, in, "hostile-out" + std::to_string(index++) + ".pdf");
        EXPECT_TRUE(qpdfCheck(out));
    }
}

TEST(ContentGenerator, FormsThatReferToThemselvesEnd)
{
    // Object 7, the resources of form 6, also refers to itself under /Self, so a plain walk
    // through dictionaries would not end there either.
    FixtureFolder folder;
    // Form 5 draws itself and form 6; form 6 draws form 5: the model stops at the cycle, and the
    // forms are written back without following it.
    auto path = makeRawPdf(folder, "cycle.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /XObject << /A 5 0 R >> >> >>",
        streamObject("", "/A Do"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /A 5 0 R /B 6 0 R >> >>",
                     "1 0 0 rg 0 0 10 10 re f /A Do /B Do"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources 7 0 R", "/A Do 0 0 1 rg 20 20 10 10 re f"),
        "<< /XObject << /A 5 0 R >> /Self 7 0 R >>",
    });
    auto out = regenerate(folder, path, "out.pdf");
    EXPECT_TRUE(qpdfCheck(out));
    // Ending is not enough: the squares drawn before the cycle closes must still be there.
    Rendering before = renderPage(folder, path);
    Rendering after = renderPage(folder, out);
    EXPECT_LT(differingShare(before, after), 0.01);
}

}  // namespace

namespace {

TEST(ContentGenerator, NewNamesTakeTheFirstFreeNumber)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "names.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /ProcSet [/PDF /Text] /Font << /FXF1 5 0 R /FXF3 5 0 R /X 6 0 R >> >> >>",
        streamObject("", "BT /FXF1 10 Tf (a) Tj /FXF3 10 Tf (b) Tj ET BT /X 12 Tf 10 10 Td (c) Tj ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
    });
    auto doc = open(path);
    fz_context* ctx = vtq::ctx();
    {
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        // One text object for each Tj: "a", "b" and "c" in that order, so index 2 below is the
        // Courier text.
        ASSERT_EQ(page.CountObjects(), 3);
        // A font the page does not hold under any name yet: a copy of Courier.
        auto* text = static_cast<VTQTextObject*>(page.GetObject(2));
        // Copying the dictionary and adding it as a new object gives it a number of its own. An
        // equal font under another number is a different font to the page, which is what forces a
        // new name.
        pdf_obj* courier = pdf_copy_dict(ctx, pdf_resolve_indirect(ctx, text->textState.fontObj));
        pdf_obj* ref = pdf_add_object_drop(ctx, doc->GetDocument(), courier);
        text->textState.fontObj = ref;
        pdf_drop_obj(ctx, ref);
        VTQPDFPageContentGenerator generator(&page);
        generator.DirtyAllObject();
        ASSERT_TRUE(generator.GenerateContent());
    }
    pdf_obj* page = pdf_lookup_page_obj(ctx, doc->GetDocument(), 0);
    pdf_obj* fonts = pdf_dict_getp(ctx, page, "Resources/Font");
    // FXF1 and FXF3 both name object 5, so both texts are written with the first of them and FXF3
    // is no longer used. X loses its last user when "c" moves to the copy. The copy takes FXF2,
    // the lowest number free while FXF1 and FXF3 are still present.
    EXPECT_TRUE(pdf_dict_gets(ctx, fonts, "FXF1"));  // the first name of a font stays its name
    EXPECT_TRUE(pdf_dict_gets(ctx, fonts, "FXF2"));  // the new font
    EXPECT_FALSE(pdf_dict_gets(ctx, fonts, "FXF3"));
    EXPECT_FALSE(pdf_dict_gets(ctx, fonts, "X"));
    pdf_obj* procSet = pdf_dict_getp(ctx, page, "Resources/ProcSet");
    EXPECT_EQ(pdf_array_len(ctx, procSet), 2);  // PDF and Text: nothing to add for fonts
}

}  // namespace

namespace {

TEST(ContentGenerator, DeviceColoursGoThroughTheCmykTransform)
{
    FixtureFolder folder;
    auto doc = open(makeResourcePage(folder, "in.pdf", {"0 0 0 rg 1 0 0 RG 0 0 10 10 re B /CSsep cs 0.5 scn 0 0 5 5 re f"}));
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    VTQPDFPageContentGenerator generator(&page);
    generator.SetCmykTransform([](const float rgb[3], float cmyk[4]) {
        if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) {
            cmyk[0] = cmyk[1] = cmyk[2] = 0;
            cmyk[3] = 1;
        } else {
            for (int i = 0; i < 3; ++i)
                cmyk[i] = 1 - rgb[i];
            cmyk[3] = 0;
        }
        return true;
    });
    // The transform has to be set before the streams are generated, since colours are turned into
    // operators at that point.
    generator.DirtyAllObject();
    auto streams = generator.GenerateModifiedStreams();
    ASSERT_EQ(streams.size(), 1u);
    const std::string& text = streams.begin()->second;
    // Lower-case k sets the fill, here black, and upper-case K the stroke, here red.
    EXPECT_NE(text.find("0 0 0 1 k\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0 1 1 0 K\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0.5 scn\n"), std::string::npos) << text;  // a spot colour stays a spot colour
}

}  // namespace

namespace {

TEST(ContentGenerator, DeeplyNestedFormsAreWrittenBackAsFarAsTheyWereRead)
{
    FixtureFolder folder;
    constexpr int kDepth = 60;
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /XObject << /N 5 0 R >> >> >>",
        streamObject("", "/N Do"),
    };
    // Form k paints a square a little smaller than form k - 1 and then draws form k + 1.
    for (int k = 0; k < kDepth; ++k) {
        // Form k is object 5 + k, so the next one is 6 + k. The last, k = 59, is object 64; it
        // gets empty resources and draws no further form.
        int next = 5 + k + 1;
        std::string res = k + 1 < kDepth ? "<< /XObject << /N " + std::to_string(next) + " 0 R >> >>" : "<< >>";
        // Neighbouring forms alternate between 0.8 and 0.2, so each one leaves a frame one point
        // wide that stands out from the next.
        std::string gray = orlo::test::decimalText((k % 2) ? 0.2 : 0.8);
        objects.push_back(streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources " + res,
                                       gray + " g " + std::to_string(k) + " " + std::to_string(k) + " " +
                                           std::to_string(200 - 2 * k) + " " + std::to_string(200 - 2 * k) +
                                           " re f" + (k + 1 < kDepth ? " /N Do" : "")));
    }
    auto path = makeRawPdf(folder, "deep.pdf", objects);
    auto out = regenerate(folder, path, "out.pdf");
    ASSERT_TRUE(qpdfCheck(out));
    // At 72 dpi a point is a pixel, so the frames stay visible. The limit is 400 of 40,000 pixels;
    // losing just the innermost form, 82 x 82 points, would change 6,724.
    EXPECT_LT(differingShare(renderPage(folder, path, 1, 72), renderPage(folder, out, 1, 72)), 0.01);
}

TEST(ContentGenerator, ProcessPageObjectsWritesChangedPageObjectsOnly)
{
    FixtureFolder folder;
    auto doc = open(makeResourcePage(folder, "in.pdf", {"1 0 0 rg 0 0 10 10 re f 0 0 1 rg 20 20 10 10 re f"}));
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    VTQPDFPageContentGenerator generator(&page);
    std::string text;
    // Parsing alone marks nothing as changed, so the call returns false and leaves the text empty.
    EXPECT_FALSE(generator.ProcessPageObjects(text));
    EXPECT_TRUE(text.empty());
    // Sets `changed` and not `dirty`: this call picks its objects by the first of the two.
    page.GetObject(1)->changed = true;
    EXPECT_TRUE(generator.ProcessPageObjects(text));
    // The first rectangle must not appear, although both come from the same stream.
    EXPECT_EQ(text.find("1 0 0 rg"), std::string::npos);
    EXPECT_NE(text.find("0 0 1 rg"), std::string::npos);
    EXPECT_TRUE(page.GetObject(1)->changed);  // the changed mark stays; only the dirty mark is cleared
}

}  // namespace

namespace {

TEST(ContentGenerator, AFormKeepsInheritingWhatItDidNotSetItself)
{
    FixtureFolder folder;
    // One form on two pages, drawn in red on the first and in blue on the second; inside, the
    // first square takes the colour it is drawn with, the second is always green.
    auto path = makeRawPdf(folder, "shared.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] /Resources << /XObject << /F 7 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>",
        streamObject("", "1 0 0 rg 4 w /F Do"),
        streamObject("", "0 0 1 rg 12 w /F Do"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                     "10 10 80 80 re f 20 150 m 180 150 l S 0 1 0 rg 110 110 80 80 re f"),
    });
    auto doc = open(path);
    {
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        VTQPDFPageContentGenerator generator(&page);
        generator.DirtyAllObject();
        ASSERT_TRUE(generator.GenerateContent());
    }
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    // Page 2 is the more telling one, as nothing on it was edited.
    for (int p = 1; p <= 2; ++p)
        EXPECT_LT(differingShare(renderPage(folder, path, p), renderPage(folder, out, p)), 0.01) << "page " << p;
}

}  // namespace

namespace {

TEST(ContentGenerator, AnUnparsedPageKeepsItsContent)
{
    FixtureFolder folder;
    auto path = makeResourcePage(folder, "in.pdf", {"1 0 0 rg 0 0 100 100 re f", "0 0 1 rg 100 100 100 100 re f"});
    auto doc = open(path);
    {
        VTQPDFPage page(doc.get(), 0);
        // ParseContent is left out on purpose. The object list is then empty because nothing was
        // read, and the generator must not take that for a page whose objects were all deleted.
        VTQPDFPageContentGenerator generator(&page);
        EXPECT_TRUE(generator.GenerateContent());
    }
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    // A limit of 0.001 leaves room for fewer than 10 of the 10,000 pixels.
    EXPECT_LT(differingShare(renderPage(folder, path), renderPage(folder, out)), 0.001);
}

}  // namespace

namespace {

TEST(ContentGenerator, AStreamTwoPagesShareIsNotChangedForBoth)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "shared.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>",
        streamObject("", "1 0 0 rg 0 0 100 100 re f"),
    });
    // Both pages name object 5 as their content, so the rewritten text has to go into a new stream
    // that page 1 alone refers to.
    auto out = regenerate(folder, path, "out.pdf", [](VTQPDFPage& page) {
        page.GetObject(0)->graphState.fill.value[1] = 1;  // yellow on the first page only
    });
    ASSERT_TRUE(qpdfCheck(out));
    // The square covers a quarter of the page, so a share of about 0.25 changes, well above the
    // limit.
    EXPECT_GT(differingShare(renderPage(folder, path, 1), renderPage(folder, out, 1)), 0.1);
    EXPECT_LT(differingShare(renderPage(folder, path, 2), renderPage(folder, out, 2)), 0.001);
}

}  // namespace

namespace {

// The file as `qpdf --qdf` writes it: every stream uncompressed, read by a tool of its own.
std::string qdfText(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    // Named after the input, so "out.pdf" becomes "out.qdf" in the same folder.
    auto out = folder.file(pdf.stem().string() + ".qdf");
    // Object streams are switched off so that dictionaries appear as plain text too and can be
    // searched.
    ToolResult r = runTool({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), out.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return folder.readFile(out.filename().string());
}

}  // namespace

// Inline images keep their parameters and their encoded bytes, and marked-content points their
// property lists and their place among the objects and the marked content, through a rewrite of
// every object.
TEST(ContentGenerator, InlineImagesAndMarkPointsAreWrittenBackAsRead)
{
    // The length of 12 (2 x 2 pixels, 3 bytes each) has to be given: the data holds zero bytes,
    // and a string made from the literal alone would end at the first of them.
    const std::string raw("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12);  // 2 x 2 RGB, unfiltered
    const std::string unfiltered = "BI /W 2 /H 2 /CS /RGB /BPC 8 ID " + raw + " EI";
    // The blank inside the hex data is deliberate. Decoding and encoding again would lose it, so
    // finding it afterwards shows that the original bytes were kept.
    const std::string hex = "BI /W 2 /H 2 /CS /G /BPC 8 /F /AHx ID 00FF FF00> EI";
    FixtureFolder folder;
    auto original = makeResourcePage(folder, "in.pdf", {
        "/Start MP 0 g 10 10 20 20 re f /Span << /MCID 0 >> BDC /Inside << /Note (a) >> DP 0 0 1 rg "
        "40 10 20 20 re f EMC /Named /L1 DP q 40 0 0 40 100 10 cm " + unfiltered + " Q q 30 0 0 30 100 100 cm " +
            hex + " Q /End MP",
        "/Second MP 1 0 0 rg 150 150 20 20 re f",
    });
    {
        auto doc = open(original);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        // Two rectangles and two images from the first stream, one rectangle from the second. Mark
        // points are not objects; they hang on the object next to them.
        ASSERT_EQ(page.CountObjects(), 5);
        // /Start belongs to the object before this one, so /Inside is the sole point here, and it
        // records that it stood within the Span.
        const auto& inside = page.GetObject(1)->pointsBefore;
        ASSERT_EQ(inside.size(), 1u);
        EXPECT_TRUE(inside[0].withProperties);
        ASSERT_EQ(inside[0].enclosing.size(), 1u);
        EXPECT_EQ(inside[0].enclosing[0].tag, "Span");
        auto* image = static_cast<VTQImageObject*>(page.GetObject(2));
        EXPECT_EQ(image->inlineParameters, "/W 2 /H 2 /CS /RGB /BPC 8");
        // Compares the first 12 bytes only, since the stored data may run on past the pixels.
        EXPECT_EQ(image->inlineData.substr(0, raw.size()), raw);
        EXPECT_EQ(page.GetObject(3)->pointsAfter.size(), 1u);   // /End, still in the first stream
        EXPECT_EQ(page.GetObject(4)->pointsBefore.size(), 1u);  // /Second
    }
    auto written = regenerate(folder, original, "out.pdf");
    ASSERT_TRUE(qpdfCheck(written));
    Rendering before = renderPage(folder, original, 1, 72);
    Rendering after = renderPage(folder, written, 1, 72);
    ASSERT_TRUE(before.valid());
    // Stricter than the other rendering checks: a tolerance of 8, and fewer than 80 of 40,000
    // pixels.
    EXPECT_LT(differingShare(before, after, 8), 0.002);

    const std::string qdf = qdfText(folder, written);
    for (const std::string& op : {unfiltered, hex, std::string("/Start MP"), std::string("/End MP"),
                                  std::string("/Second MP"), std::string("/Named /L1 DP")})
        EXPECT_NE(qdf.find(op), std::string::npos) << op;
    EXPECT_EQ(qdf.find("/Subtype /Image /Width 2"), std::string::npos) << "an inline image became an XObject";

    // In order: each point where it was, the one inside the marked content still inside it.
    const std::string text = pageText(written);
    // Each search starts where the last match ended, so the steps must be found in this order and
    // not merely somewhere in the text. The "%%stream" steps also fix which stream a point belongs
    // to: /End stays in the first and /Second in the next.
    size_t at = 0;
    for (const char* step : {"/Start MP", "/Span", "/Inside <<", "DP", "EMC", "/Named /L1 DP", "BI /W 2 /H 2 /CS /RGB",
                             "BI /W 2 /H 2 /CS /G", "/End MP", "%%stream", "/Second MP", "re", "%%stream"}) {
        size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " after " << at << " in\n" << text;
        at = found + std::strlen(step);
    }
    // One more rewrite must give the same text, so images and points are neither repeated nor
    // moved with each save.
    EXPECT_EQ(pageText(regenerate(folder, written, "again.pdf")), text);
}
