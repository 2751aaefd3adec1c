/*
 * Tests how a page, an image or a layer becomes content of a document, and how the text and image
 * run records copy. Sources are small PDFs written into a FixtureFolder, and results are read back
 * as MuPDF objects through the one context of vtq::ctx(). An XObject is created in the target,
 * wrapped in a form object and closed by the test itself; saved targets are judged by qpdf rather
 * than by the engine.
 */
#include "ContentFixtures.h"
#include "PageFixtures.h"

#include "core/appearance/VTQPDFCTImageData.h"
#include "core/appearance/VTQPDFCTTextData.h"
#include "core/appearance/VTQPDFCopyDictOrganizer.h"
#include "core/appearance/XObjectContext.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

using namespace orlo::test;

namespace orlo::test {
std::string makeJpeg(int width, int height);
}

namespace {

// A failed load is recorded but does not stop the test, and the document is returned either way,
// so the pointer is never null and says nothing about success.
std::unique_ptr<VTQPDFDocument> open(const std::filesystem::path& path)
{
    auto doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    return doc;
}

std::string streamText(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    fz_buffer* buf = pdf_load_stream(ctx, stream);
    unsigned char* data = nullptr;
    // The buffer only lends its storage, so the bytes are copied out before it is dropped.
    size_t n = fz_buffer_storage(ctx, buf, &data);
    std::string s((const char*)data, n);
    fz_drop_buffer(ctx, buf);
    return s;
}

TEST(RunRecords, CopiesOwnTheirStrings)
{
    VTQPDFCTTextData text;
    EXPECT_EQ(text.Text(), nullptr);
    EXPECT_STREQ(text.FontName(), "Helvetica");
    EXPECT_FLOAT_EQ(text.FontSize(), 12);
    text.SetText("run");
    // Null is kept as a value: it clears the Helvetica default, and the copy must show null too
    // rather than fall back to the default.
    text.SetFontName(nullptr);
    VTQPDFCTTextData copy(text);
    EXPECT_EQ(copy.FontName(), nullptr);
    EXPECT_STREQ(copy.Text(), "run");
    EXPECT_NE(copy.Text(), text.Text());
    // Self-assignment would lose the text if the old string were freed before the new one was
    // copied.
    copy = copy;
    EXPECT_STREQ(copy.Text(), "run");

    VTQPDFCTImageData image;
    VTQBitmap pixels;
    image.SetImage(&pixels);
    image.SetImagePath("/a.jpg");
    // The scale type stays behind when the rest is copied: with 3 in the source the new copy reads
    // 1, and a later assignment leaves the 5 set on it just before. The bitmap is shared by
    // pointer.
    image.SetScaleType(static_cast<VTQScaleType>(3));
    VTQPDFCTImageData imageCopy(image);
    EXPECT_EQ(imageCopy.GetScaleType(), static_cast<VTQScaleType>(1));
    EXPECT_EQ(imageCopy.GetImage(), &pixels);
    EXPECT_STREQ(imageCopy.ImagePath(), "/a.jpg");
    EXPECT_NE(imageCopy.ImagePath(), image.ImagePath());
    imageCopy.SetScaleType(static_cast<VTQScaleType>(5));
    imageCopy = image;
    EXPECT_EQ(imageCopy.GetScaleType(), static_cast<VTQScaleType>(5));
}

TEST(FormXObjects, APageBecomesAFormOfAnotherDocument)
{
    FixtureFolder folder;
    // Objects are numbered by position, so the last one is 7 0 R. /G is found only through the
    // resources inherited from the page tree, and its /Back entry would drag the source page into
    // the target if the copy followed every reference.
    auto source = open(makeRawPdf(folder, "source.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /ExtGState << /G 7 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents [4 0 R 5 0 R 6 0 R] >>",
        streamObject("", "/G gs"),
        streamObject("", "1 0 0 rg"),
        streamObject("", "0 0 50 50 re f"),
        "<< /ca 0.5 /Back 3 0 R >>",
    }));
    auto target = open(folder.makePdf("target.pdf", 1));
    fz_context* ctx = vtq::ctx();
    pdf_document* dst = target->GetDocument();
    FPDF_XOBJECT xobject = VTQFPDF_NewXObjectFromPage(dst, source->GetDocument(), 0, 0);
    ASSERT_TRUE(xobject && xobject->stream);
    // Each of the three content streams ends in a newline once joined; without a separator "gs"
    // and "1" would run into one token.
    EXPECT_EQ(streamText(xobject->stream), "/G gs\n1 0 0 rg\n0 0 50 50 re f\n");
    pdf_obj* gs = pdf_dict_getp(ctx, xobject->stream, "Resources/ExtGState/G");
    EXPECT_EQ(pdf_get_bound_document(ctx, gs), dst);
    EXPECT_FLOAT_EQ(pdf_dict_get_real(ctx, gs, PDF_NAME(ca)), 0.5f);
    EXPECT_FALSE(pdf_dict_gets(ctx, gs, "Back"));  // the source page is not followed
    EXPECT_EQ(pdf_dict_get_rect(ctx, xobject->stream, PDF_NAME(BBox)).x1, 200);
    EXPECT_EQ(VTQFPDF_NewXObjectFromPage(dst, source->GetDocument(), 1, 0), nullptr);

    // Drawn on the target's page through the generator, it passes the checker.
    {
        // The form is moved into the page's object list, which owns it from then on. The braces
        // end page and generator before the XObject is closed and the target saved.
        VTQPDFPage page(target.get(), 0);
        page.ParseContent();
        auto form = VTQFPDF_NewFormObjectFromXObject(xobject, 0, fz_make_matrix(1, 0, 0, 1, 100, 100));
        ASSERT_TRUE(form);
        const_cast<VTQPageObjectList&>(page.GetObjects()).push_back(std::move(form));
        VTQPDFPageContentGenerator generator(&page);
        EXPECT_TRUE(generator.GenerateContent());
    }
    VTQFPDF_CloseXObject(xobject);
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(target->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(FormXObjects, AnImageFormIsSizedForItsPage)
{
    struct Case {
        int w, h;
        float width, height;
    };
    // Width and height shrink by one factor, so the proportions stay: 1000 by 500 is divided by 2,
    // 600 by 400 by 1.66.
    const Case cases[] = {{1000, 500, 500, 250}, {600, 400, 361.4458f, 240.9639f}};
    FixtureFolder folder;
    for (const Case& c : cases) {
        auto doc = open(folder.makePdf("page.pdf", 1));
        folder.writeFile("image.jpg", makeJpeg(c.w, c.h));
        fz_context* ctx = vtq::ctx();
        // The group is passed on by object number, and the form must come back with one mark whose
        // properties lead to that same number. The reference made here is dropped at the end of
        // the round.
        pdf_obj* group = pdf_add_new_dict(ctx, doc->GetDocument(), 2);
        pdf_dict_put(ctx, group, PDF_NAME(Type), PDF_NAME(OCG));
        FPDF_XOBJECT xobject = VTQFPDF_NewXObjectFromImage(doc->GetDocument(), folder.file("image.jpg").c_str(), nullptr,
                                                           pdf_to_num(ctx, group), {612, 792});
        ASSERT_TRUE(xobject && xobject->stream);
        fz_rect bbox = pdf_dict_get_rect(ctx, xobject->stream, PDF_NAME(BBox));
        EXPECT_NEAR(bbox.x1, c.width, 0.01);
        EXPECT_NEAR(bbox.y1, c.height, 0.01);
        EXPECT_NE(streamText(xobject->stream).find("/VTQ_IMG1 Do"), std::string::npos);
        auto form = VTQFPDF_NewFormObjectFromXObject(xobject, 0, fz_identity);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->marks.size(), 1u);
        EXPECT_EQ(VTQPDFCopyDictOrganizer::ObjectNumber(ctx, form->marks[0].properties), pdf_to_num(ctx, group));
        VTQFPDF_CloseXObject(xobject);
        pdf_drop_obj(ctx, group);
    }
    FixtureFolder other;
    auto doc = open(other.makePdf("page.pdf", 1));
    // An unreadable image still yields an XObject, only without a stream, so callers have to test
    // the stream as well as the pointer, and close it all the same.
    FPDF_XOBJECT missing = VTQFPDF_NewXObjectFromImage(doc->GetDocument(), "/no/such.jpg", nullptr, 0, {612, 792});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->stream, nullptr);
    EXPECT_EQ(VTQFPDF_NewFormObjectFromXObject(missing, 0, fz_identity), nullptr);
    VTQFPDF_CloseXObject(missing);
}

TEST(FormXObjects, ALayerMovesToAPageOfAnotherDocument)
{
    FixtureFolder folder;
    auto source = open(makeRawPdf(folder, "layers.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /Properties << /L 5 0 R >> /Font << /F 6 0 R >> >> >>",
        streamObject("", "/OC /L BDC BT /F 30 Tf 10 100 Td (Layer) Tj ET EMC 0 0 1 rg 0 0 20 20 re f"),
        "<< /Type /OCG /Name (Layer) >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
    }));
    auto target = open(folder.makePdf("target.pdf", 1, 200, 200));
    fz_context* ctx = vtq::ctx();
    {
        VTQPDFPage from(source.get(), 0);
        VTQPDFPage to(target.get(), 0);
        // Layers are named by the object number of their group: 5 is the OCG in the source, 999
        // exists nowhere in it and makes the call fail.
        EXPECT_FALSE(layer2Page({999}, &from, &to));
        EXPECT_TRUE(layer2Page({5}, &from, &to));
        // Every resource of the page now belongs to the target document.
        pdf_obj* fonts = pdf_dict_getp(ctx, to.GetPageDict(), "Resources/Font");
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i)
            EXPECT_EQ(pdf_get_bound_document(ctx, pdf_dict_get_val(ctx, fonts, i)), target->GetDocument());
        // The copied text stays in its group, which is named in the target page's resources.
        pdf_obj* properties = pdf_dict_getp(ctx, to.GetPageDict(), "Resources/Properties");
        ASSERT_EQ(pdf_dict_len(ctx, properties), 1);
        pdf_obj* group = pdf_dict_get_val(ctx, properties, 0);
        EXPECT_EQ(pdf_get_bound_document(ctx, group), target->GetDocument());
        EXPECT_STREQ(pdf_dict_get_text_string(ctx, group, PDF_NAME(Name)), "Layer");
    }
    auto out = folder.file("out.pdf");
    ASSERT_TRUE(target->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    ToolResult text = runTool({"pdftotext", out.string(), "-"});
    EXPECT_NE(text.output.find("Layer"), std::string::npos);
}

}  // namespace
