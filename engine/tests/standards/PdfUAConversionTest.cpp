#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "standards/VTQPDFUA.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <regex>

using namespace orlo::test;
using namespace standards_test;

namespace {

// Two untagged pages: text, a picture and a rule on the first with a link and a note, text on the
// second with a note written straight into its /Annots.
std::vector<std::string> untaggedReport(const std::string& info = "<< /Author (Team) >>",
                                        const std::string& secondAnnots = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] >>")
{
    return {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 300] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources 7 0 R /Annots [9 0 R 10 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources 7 0 R /Annots [" + secondAnnots + "] >>",
        streamObject("", "BT /F1 14 Tf 20 250 Td (First page text) Tj ET\n"
                         "q 40 0 0 40 20 150 cm /Im1 Do Q\n0 0 1 RG 20 100 m 200 100 l S\n"),
        streamObject("", "BT /F1 14 Tf 20 250 Td (Second page text) Tj ET\n"),
        "<< /Font << /F1 8 0 R >> /XObject << /Im1 11 0 R >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Annot /Subtype /Link /Rect [20 240 150 265] /A << /S /URI /URI (https://example.org/) >> >>",
        "<< /Type /Annot /Subtype /Text /Rect [250 250 270 270] >>",
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                     std::string(1, '\x80')),
        info,
    };
}

struct LoadedReport : LoadedPdf {
    explicit LoadedReport(const std::vector<std::string>& objects, bool withInfo = true) : LoadedPdf(objects)
    {
        if (withInfo)
            pdf_dict_put_drop(ctx, pdf_trailer(ctx, document.GetDocument()), PDF_NAME(Info), object(12));
    }
};

vtq::ua::Config titled(const std::u32string& title, int32_t language = 4)
{
    vtq::ua::Config config;
    config.title = title;
    config.language = language;
    return config;
}

int annotationTags(fz_context* ctx, pdf_obj* element, int num, int depth = 0)
{
    if (depth > 16)
        return 0;
    int found = 0;
    pdf_obj* kids = pdf_dict_get(ctx, element, PDF_NAME(K));
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (std::string(pdf_dict_get_name(ctx, kid, PDF_NAME(Type))) == "StructElem")
            found += annotationTags(ctx, kid, num, depth + 1);
        else if (pdf_to_num(ctx, pdf_dict_gets(ctx, kid, "Obj")) == num)
            ++found;
    }
    return found;
}

}  // namespace

TEST(PdfUAConversion, UntaggedReportBecomesTaggedAndReadable)
{
    VTQLibrary::GetVTQPDFFont()->InitFont();
    LoadedReport loaded(untaggedReport());
    fz_context* ctx = loaded.ctx;
    testing::internal::CaptureStderr();
    const vtq::ua::Result result = vtq::ua::VTQPDFToPDFUA(loaded.document, titled(U"Quarterly Report"));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.code, vtq::ua::Converted);
    EXPECT_EQ(result.message, "No error");
    // The note written into /Annots is made an object of its own, once.
    EXPECT_EQ(warnings, "[WARNING] [thread-main] -- this annotation dictionary shall be an indirect object, and "
                        "referenced from /Annots of the page. see PDF32000_2008, 7.7.3.3, Table 30, Entry /Annots\n");
    pdf_obj* second = pdf_lookup_page_obj(ctx, loaded.document.GetDocument(), 1);
    pdf_obj* repaired = pdf_array_get(ctx, pdf_dict_get(ctx, second, PDF_NAME(Annots)), 0);
    ASSERT_TRUE(pdf_is_indirect(ctx, repaired));
    pdf_obj* tree = pdf_dict_gets(ctx, loaded.trailerEntry(PDF_NAME(Root)), "StructTreeRoot");
    pdf_obj* document = pdf_dict_get(ctx, tree, PDF_NAME(K));
    for (int num : {9, 10, pdf_to_num(ctx, repaired)})
        EXPECT_EQ(annotationTags(ctx, document, num), 1) << num;
    pdf_obj* link = loaded.object(9);
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, link, PDF_NAME(Contents)), "https://example.org/");
    pdf_drop_obj(ctx, link);

    EXPECT_STREQ(pdf_dict_get_text_string(ctx, loaded.trailerEntry(PDF_NAME(Info)), PDF_NAME(Title)), "Quarterly Report");
    EXPECT_STREQ(pdf_to_text_string(ctx, loaded.catalogEntry(PDF_NAME(Lang))), "en-US");
    vtq::ua::Config retagless;
    retagless.retag = false;
    EXPECT_EQ(vtq::ua::VTQPDFToPDFUA(loaded.document, retagless).code, vtq::ua::AlreadyTagged);
    EXPECT_TRUE(vtq::ua::IsPDFUA(loaded.document));
    // PDF/UA-1 is a claim of PDF 1.x files only.
    const int version = loaded.document.GetDocument()->version;
    loaded.document.GetDocument()->version = 20;
    EXPECT_FALSE(vtq::ua::IsPDFUA(loaded.document));
    loaded.document.GetDocument()->version = version;

    const std::string out = loaded.folder.file("out.pdf").string();
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const ToolResult check = runTool({"/usr/bin/python3", ORLO_PDFUA_CHECK, out});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const std::string fonts = runTool({"pdffonts", out}).output;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;
    // A reader of the structure gets the text of both pages in order.
    const std::string structure = runTool({"pdfinfo", "-struct-text", out}).output;
    const size_t first = structure.find("First page text");
    const size_t next = structure.find("Second page text");
    EXPECT_NE(first, std::string::npos) << structure;
    EXPECT_NE(next, std::string::npos) << structure;
    EXPECT_LT(first, next);
    const std::string packet = loaded.streamBytes(loaded.catalogEntry(PDF_NAME(Metadata)));
    EXPECT_NE(packet.find("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Quarterly Report</rdf:li></rdf:Alt></dc:title>"),
              std::string::npos);
    // Each conversion is its own instance of the document.
    std::smatch id;
    ASSERT_TRUE(std::regex_search(packet, id, std::regex("<xmpMM:DocumentID>uuid:([0-9a-f-]{36})</xmpMM:DocumentID>\n"
                                                         "<xmpMM:InstanceID>uuid:([0-9a-f-]{36})<")))
        << packet;
    EXPECT_NE(id[1], id[2]);
}

TEST(PdfUAConversion, ResultCodesAndWhatEachLeaves)
{
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        bool info;
        vtq::ua::Config config;
        int32_t code;
        bool tree;
        std::string warning;
    };
    const std::string info = "<< /Author (Team) >>";
    const std::vector<std::string> plain = untaggedReport(info, "");
    const std::vector<std::string> numberInAnnots = untaggedReport(info, "5");
    std::vector<std::string> tagged = plain;
    tagged[0] = "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> >>";
    vtq::ua::Config keepTags = titled(U"T", 0);
    keepTags.retag = false;
    const Case cases[] = {
        {"no title anywhere", plain, true, vtq::ua::Config{}, vtq::ua::NoTitle, false, ""},
        {"the Info title serves", untaggedReport("<< /Title () >>", ""), true, vtq::ua::Config{}, vtq::ua::Converted, true, ""},
        {"no Info is repaired", plain, false, titled(U"T"), vtq::ua::Converted, true,
         "[WARNING] [thread-main] This Document has no /Info\n"},
        {"tagged, not to be retagged", tagged, true, keepTags, vtq::ua::AlreadyTagged, false, ""},
        {"tagged and retagged", tagged, true, titled(U"T"), vtq::ua::Converted, true, ""},
        {"a number among the annotations", numberInAnnots, true, titled(U"T"), vtq::ua::Malformed, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedReport loaded(c.objects, c.info);
        testing::internal::CaptureStderr();
        const vtq::ua::Result result = vtq::ua::VTQPDFToPDFUA(loaded.document, c.config);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.code, c.code) << result.message;
        EXPECT_EQ(pdf_dict_gets(loaded.ctx, loaded.trailerEntry(PDF_NAME(Root)), "StructTreeRoot") != nullptr, c.tree);
        EXPECT_EQ(warnings, c.warning);
        if (c.code == vtq::ua::NoTitle) {
            EXPECT_EQ(result.message, "The /Info dictionary of the document doesn't contain the entry /Title, and the "
                                      "field `title` of `Config` is empty");
            pdf_obj* shown = pdf_dict_getp(loaded.ctx, loaded.trailerEntry(PDF_NAME(Root)), "ViewerPreferences/DisplayDocTitle");
            EXPECT_TRUE(pdf_to_bool(loaded.ctx, shown));
            EXPECT_EQ(loaded.catalogEntry(PDF_NAME(Metadata)), nullptr);
        }
    }
}
