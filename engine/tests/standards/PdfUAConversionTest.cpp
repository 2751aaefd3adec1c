/*
 * Converts small PDF reports to PDF/UA in memory and checks the tags, metadata and result codes
 * that come out. Each test builds a list of object strings, loads it as a document, runs
 * VTQPDFToPDFUA on it and then reads the changed objects through MuPDF. Two of the tests also save
 * a copy and hand it to command-line tools, so the result is judged by other readers as well. The
 * conversion edits the loaded document in place, so each table case loads its own. The helpers
 * turn structure trees and content streams into short strings or counts that a table can hold.
 */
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
#include <sstream>

using namespace orlo::test;
using namespace standards_test;

namespace {

// Two untagged pages: text, a picture and a rule on the first with a link and a note, text on the
// second with a note written straight into its /Annots.
std::vector<std::string> untaggedReport(const std::string& info = "<< /Author (Team) >>",
                                        const std::string& secondAnnots = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] >>")
{
    // Position in this list gives the object number, counted from 1: the pages are 3 and 4, their
    // contents 5 and 6, the link 9, the note 10, the picture 11 and the Info dictionary 12.
    // References inside the strings and in the tests rely on this, so new objects belong at the
    // end.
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
        // Nothing in the object list points at object 12, so the trailer entry is set by hand.
        // With withInfo false the dictionary stays in the file but the document has no /Info. The
        // put takes over the reference that object() returned.
        if (withInfo)
            pdf_dict_put_drop(ctx, pdf_trailer(ctx, document.GetDocument()), PDF_NAME(Info), object(12));
    }
};

// The first test expects the default language, 4, to end up as "en-US" in the catalog's /Lang.
vtq::ua::Config titled(const std::u32string& title, int32_t language = 4)
{
    vtq::ua::Config config;
    config.title = title;
    config.language = language;
    return config;
}

// Counts how often the tree below element refers to the annotation with object number num,
// descending through StructElem kids and comparing the /Obj of the others. The depth limit ends
// the walk if the tree loops. A /K that is not an array has length 0 and adds nothing.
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

// The top-level marked-content sequences of a content the generator wrote (an operator a line),
// each as its tag, its MCID and how many objects (each a q ... Q) it holds: "Span0x2 Artifactx1".
std::string markedSequences(const std::string& content)
{
    std::istringstream lines(content);
    std::string line, out;
    int depth = 0, objects = 0;
    std::smatch mark;
    const std::regex opening("/(\\w+) (?:<<\\s*/MCID (\\d+)\\s*>> BDC|BMC)");
    while (std::getline(lines, line)) {
        if (std::regex_match(line, mark, opening)) {
            // Depth is raised for nested sequences too, so their EMC does not close the outer one.
            // An outer sequence writes its tag when it opens and its count when it closes: BDC
            // with MCID 0, two q lines and EMC give "Span0" and then "x2". BMC has no MCID, so the
            // second group is empty.
            if (depth++ == 0) {
                out += (out.empty() ? "" : " ") + mark[1].str() + mark[2].str();
                objects = 0;
            }
        } else if (line == "EMC" && depth > 0 && --depth == 0) {
            out += "x" + std::to_string(objects);
        } else if (line == "q" && depth == 1) {
            ++objects;
        }
    }
    return out;
}

// The elements of a page's NonStruct element: type, alternate text and the MCID they reach.
std::string pageElements(fz_context* ctx, pdf_obj* pageElement)
{
    std::string out;
    pdf_obj* kids = pdf_dict_get(ctx, pageElement, PDF_NAME(K));
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        out += (out.empty() ? "" : " ") + std::string(pdf_dict_get_name(ctx, kid, PDF_NAME(S)));
        if (const char* alt = pdf_dict_get_text_string(ctx, kid, PDF_NAME(Alt)); *alt)
            out += std::string("(") + alt + ")";
        pdf_obj* reached = pdf_dict_get(ctx, kid, PDF_NAME(K));
        // A missing MCID also reads as 0, so the length of /K is written after it. "Span:0/1" is
        // one kid with MCID 0, while an element without a /K array would show as ":0/0".
        out += ":" + std::to_string(pdf_dict_get_int(ctx, pdf_array_get(ctx, reached, 0), PDF_NAME(MCID))) + "/" +
               std::to_string(pdf_array_len(ctx, reached));
    }
    return out;
}

}  // namespace

TEST(PdfUAConversion, UntaggedReportBecomesTaggedAndReadable)
{
    VTQLibrary::GetVTQPDFFont()->InitFont();
    LoadedReport loaded(untaggedReport());
    fz_context* ctx = loaded.ctx;
    // The captured text is compared whole, so nothing but the conversion may run between starting
    // and ending the capture.
    testing::internal::CaptureStderr();
    const vtq::ua::Result result = vtq::ua::VTQPDFToPDFUA(loaded.document, titled(U"Quarterly Report"));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.code, vtq::ua::Converted);
    EXPECT_EQ(result.message, "No error");
    // The note written into /Annots is made an object of its own, once.
    EXPECT_EQ(warnings, "[WARNING] [thread-main] -- this annotation dictionary shall be an indirect object, and "
                        "referenced from /Annots of the page. see PDF32000_2008, 7.7.3.3, Table 30, Entry /Annots\n");
    // Page indexes start at 0, so this is the second page. The lookup returns a borrowed
    // reference, which must not be dropped, unlike the one from object().
    pdf_obj* second = pdf_lookup_page_obj(ctx, loaded.document.GetDocument(), 1);
    pdf_obj* repaired = pdf_array_get(ctx, pdf_dict_get(ctx, second, PDF_NAME(Annots)), 0);
    ASSERT_TRUE(pdf_is_indirect(ctx, repaired));
    pdf_obj* tree = pdf_dict_gets(ctx, loaded.trailerEntry(PDF_NAME(Root)), "StructTreeRoot");
    pdf_obj* document = pdf_dict_get(ctx, tree, PDF_NAME(K));
    // Exactly one reference each: 0 would mean an annotation left out of the structure, 2 one that
    // is tagged twice.
    for (int num : {9, 10, pdf_to_num(ctx, repaired)})
        EXPECT_EQ(annotationTags(ctx, document, num), 1) << num;
    pdf_obj* link = loaded.object(9);
    // The link had no /Contents, so its URI becomes the description.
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
    // MuPDF keeps the version as ten times its number, so 20 means PDF 2.0. The old value must be
    // back before the copy is saved from the same document below.
    loaded.document.GetDocument()->version = 20;
    EXPECT_FALSE(vtq::ua::IsPDFUA(loaded.document));
    loaded.document.GetDocument()->version = version;

    const std::string out = loaded.folder.file("out.pdf").string();
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const ToolResult check = runTool({"/usr/bin/python3", ORLO_PDFUA_CHECK, out});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const std::string fonts = runTool({"pdffonts", out}).output;
    // pdffonts pads its yes/no columns to three characters, so a "no" in one of them is followed
    // by two spaces. The pattern with its spaces does not match the letters inside a font name.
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
    // The match keeps iterators into packet, so packet has to be a named string that outlives id.
    // The assertion stops the test before groups of a failed match are read.
    ASSERT_TRUE(std::regex_search(packet, id, std::regex("<xmpMM:DocumentID>uuid:([0-9a-f-]{36})</xmpMM:DocumentID>\n"
                                                         "<xmpMM:InstanceID>uuid:([0-9a-f-]{36})<")))
        << packet;
    EXPECT_NE(id[1], id[2]);
}

TEST(PdfUAConversion, ResultCodesAndWhatEachLeaves)
{
    // The field tree says whether the catalog has a StructTreeRoot afterwards, and warning is the
    // full stderr text, so an empty string demands silence. The field info decides whether the
    // trailer points at the Info dictionary.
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
    // The mark alone makes the document count as tagged, as there is no structure tree. That is
    // why the AlreadyTagged case expects no tree afterwards, while retagging the same source
    // builds one.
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
            // A conversion refused for want of a title has already touched the document: the
            // viewer preference is set, but the metadata packet is not yet written. Callers cannot
            // take NoTitle to mean an unchanged document.
            pdf_obj* shown = pdf_dict_getp(loaded.ctx, loaded.trailerEntry(PDF_NAME(Root)), "ViewerPreferences/DisplayDocTitle");
            EXPECT_TRUE(pdf_to_bool(loaded.ctx, shown));
            EXPECT_EQ(loaded.catalogEntry(PDF_NAME(Metadata)), nullptr);
        }
    }
}

TEST(PdfUAConversion, ObjectsDrawnTogetherAreOneElement)
{
    struct Case {
        const char* what;
        std::string content;
        std::string sequences;  // as markedSequences gives them
        std::string elements;   // as pageElements gives them
    };
    const std::string rule = "0 0 1 RG 20 100 m 200 100 l S\n", box = "1 0 0 rg 20 20 50 50 re f\n";
    const std::string picture = "q 40 0 0 40 20 150 cm /Im1 Do Q\n";
    // Neighbouring paths share one Figure, while each picture gets its own: stroke, fill, stroke
    // and two pictures give counts of 3, 1 and 1. A shading becomes an artifact without an MCID
    // and parts the figures around it, yet the MCIDs run on from 0 to 1. Alternate texts have
    // their own counter, so the drawing between two texts has MCID 1 but is "Figure-0".
    const Case cases[] = {
        {"the lines of a text", "BT /F1 14 Tf 20 250 Td (First line) Tj 0 -16 Td (Second line) Tj ET\n", "Span0x2",
         "Span:0/1"},
        {"a chart's strokes and fills, then two pictures", rule + box + rule + picture + picture,
         "Figure0x3 Figure1x1 Figure2x1", "Figure(Figure-0):0/1 Figure(Figure-1):1/1 Figure(Figure-2):2/1"},
        {"an artifact between two rules", rule + "/Sh1 sh\n" + rule, "Figure0x1 Artifactx1 Figure1x1",
         "Figure(Figure-0):0/1 Figure(Figure-1):1/1"},
        {"text, a drawing, text again", "BT /F1 14 Tf 20 250 Td (Above) Tj ET\n" + box + "BT /F1 14 Tf 20 10 Td (Below) Tj ET\n",
         "Span0x1 Figure1x1 Span2x1", "Span:0/1 Figure(Figure-0):1/1 Span:2/1"},
    };
    VTQLibrary::GetVTQPDFFont()->InitFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> objects = untaggedReport();
        // Both pages lose their /Annots, so that no annotation can add elements to the list
        // compared below.
        objects[2] = "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources 7 0 R >>";
        objects[3] = "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources 7 0 R >>";
        objects[4] = streamObject("", c.content);
        objects[6] = "<< /Font << /F1 8 0 R >> /XObject << /Im1 11 0 R >> /Shading << /Sh1 13 0 R >> >>";
        // The base report has twelve objects, so this one becomes number 13, the one /Sh1 refers
        // to.
        objects.push_back("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 "
                          "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>");
        LoadedReport loaded(objects);
        fz_context* ctx = loaded.ctx;
        ASSERT_EQ(vtq::ua::VTQPDFToPDFUA(loaded.document, titled(U"Report")).code, vtq::ua::Converted);
        pdf_obj* page = pdf_lookup_page_obj(ctx, loaded.document.GetDocument(), 0);
        EXPECT_EQ(markedSequences(loaded.streamBytes(pdf_dict_get(ctx, page, PDF_NAME(Contents)))), c.sequences);
        pdf_obj* tree = pdf_dict_gets(ctx, loaded.trailerEntry(PDF_NAME(Root)), "StructTreeRoot");
        // The path runs from the tree root to the document element and from there to its first
        // kid, which stands for the first page.
        pdf_obj* first = pdf_array_get(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, tree, PDF_NAME(K)), PDF_NAME(K)), 0);
        EXPECT_EQ(pageElements(ctx, first), c.elements);
        const std::string out = loaded.folder.file("out.pdf").string();
        ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        const ToolResult check = runTool({"/usr/bin/python3", ORLO_PDFUA_CHECK, out});
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
}
