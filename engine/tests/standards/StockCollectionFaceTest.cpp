// A standard font a document only names is embedded from the installed face that stands for
// it. When fontconfig finds that face inside a collection past its first face, what goes into
// the file is that face alone: not the collection, which readers read from its first face, and
// not the first face.
#include "FontFixtures.h"
#include "StandardFixtures.h"

#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQPDFFont.h"
#include "standards/VTQPDFAFont.h"
#include "standards/VTQPDFPdfX4Font.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orlo::test;
using namespace standards_test;

namespace {

int outlinedInDejaVuSans()
{
    std::ifstream in(fontfixture::dejaVu("DejaVuSans.ttf"), std::ios::binary);
    return fontfixture::programFacts(fontfixture::Bytes(std::istreambuf_iterator<char>(in), {})).outlined;
}

// One page showing "Hello" in Helvetica, which the file only names.
std::vector<std::string> namedHelvetica()
{
    return {kCatalog,
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
            streamObject("", "BT /F1 12 Tf 20 100 Td (Hello) Tj ET"),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
}

}  // namespace

TEST(StockCollectionFace, StandardFontIsEmbeddedFromTheFaceOfTheCollectionThatStandsForIt)
{
    fontfixture::InstalledStockCollection installed;
    const VTQFontFace stock = GetStockFontFace("Helvetica");
    EXPECT_EQ(stock.path, installed.file().string());
    EXPECT_EQ(stock.index, 1);

    // Each way a PDF/A conversion embeds a program for a named font: its descriptor afterwards.
    const struct {
        const char* what;
        std::function<pdf_obj*(pdf_document*, pdf_obj*)> embed;  // a new reference
    } ways[] = {
        {"a simple font in its place",
         [](pdf_document* doc, pdf_obj* font) {
             pdf_obj* made = GetEmbeddedFont(doc, font);
             pdf_obj* descriptor = pdf_keep_obj(vtq::ctx(), VTQFontDescriptor(vtq::ctx(), made));
             pdf_drop_obj(vtq::ctx(), made);
             return descriptor;
         }},
        {"the font rebuilt as a composite font",
         [](pdf_document* doc, pdf_obj* font) {
             EXPECT_TRUE(VTQPDFAFont::SetStandardFont(doc, font));
             return pdf_keep_obj(vtq::ctx(), VTQFontDescriptor(vtq::ctx(), font));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        LoadedPdf loaded(namedHelvetica());
        pdf_obj* font = loaded.object(5);
        pdf_obj* descriptor = way.embed(loaded.document.GetDocument(), font);
        pdf_obj* file = pdf_dict_get(loaded.ctx, descriptor, PDF_NAME(FontFile2));
        ASSERT_TRUE(pdf_is_stream(loaded.ctx, file));
        const std::string program = loaded.streamBytes(file);
        const fontfixture::ProgramFacts facts = fontfixture::programFacts({program.begin(), program.end()});
        EXPECT_FALSE(facts.collection);
        EXPECT_FALSE(facts.fixedWidth);
        EXPECT_EQ(facts.family, "Liberation Sans");
        EXPECT_EQ(facts.outlined, outlinedInDejaVuSans());
        pdf_drop_obj(loaded.ctx, descriptor);
        pdf_drop_obj(loaded.ctx, font);
    }
}

TEST(StockCollectionFace, PrintCopyEmbedsThatFaceCutToTheTextShown)
{
    fontfixture::InstalledStockCollection installed;
    VTQLibrary::GetVTQPDFFont()->InitFont();
    LoadedPdf loaded(namedHelvetica());
    const std::string textBefore = runTool({"pdftotext", loaded.folder.file("in.pdf").string(), "-"}).output;
    VTQEmbedAllFonts(&loaded.document);
    const std::string out = saved(loaded);

    const std::string fonts = runTool({"pdffonts", out}).output;
    EXPECT_NE(fonts.find("+LiberationSans "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;
    EXPECT_EQ(runTool({"pdftotext", out, "-"}).output, textBefore);

    fontfixture::expectOneProportionalFaceCut(out, 20);
}
