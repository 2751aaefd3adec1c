/*
 * Runs the PDF/A metadata step on small PDFs built from object strings and checks that the Info
 * dictionary and the XMP packet in the catalog tell the same story. Each document test calls
 * SetMetaData once, then reads the results back from the open document through MuPDF and passes
 * the packet to xmllint. The first test also saves the file and has qpdf and pikepdf read it. The
 * last test feeds the date and escaping helpers directly, with no document.
 */
#include "core/analysis/VTQPDFDescern.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFAMetaData.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

using namespace orlo::test;
using namespace standards_test;

namespace {

// A missing key reads as empty text here, the same as an empty string, so a test that an entry is
// gone has to look at the dictionary itself.
std::string info(const LoadedPdf& f, const char* key)
{
    return pdf_to_text_string(f.ctx, pdf_dict_gets(f.ctx, f.trailerEntry(PDF_NAME(Info)), key));
}

// xmllint's verdict on the catalog's packet as an XML document.
ToolResult xmllintPacket(const LoadedPdf& f)
{
    f.folder.writeFile("packet.xml", f.streamBytes(f.catalogEntry(PDF_NAME(Metadata))));
    // With --noout xmllint prints only its complaints, so the output is worth showing when the
    // exit code is not 0.
    return runTool({"xmllint", "--noout", f.folder.file("packet.xml").string()});
}

}  // namespace

TEST(PDFAMetadata, DocumentWithoutInfoGetsOneAndAPacketThatDeclaresTheLevel)
{
    LoadedPdf f({kCatalog, kPages});
    VTQPDFAMetaData(f.document.GetDocument()).SetMetaData("2", "B");
    // With no date in the source, CreationDate takes a fixed value that can be compared whole;
    // ModDate is held only to its "D:" prefix.
    EXPECT_EQ(info(f, "CreationDate"), "D:20220101000000Z00'00'");
    EXPECT_EQ(info(f, "ModDate").rfind("D:", 0), 0u);
    EXPECT_TRUE(pdf_is_indirect(f.ctx, f.trailerEntry(PDF_NAME(Info))));

    ASSERT_TRUE(pdf_is_stream(f.ctx, f.catalogEntry(PDF_NAME(Metadata))));
    EXPECT_TRUE(pdf_name_eq(f.ctx, pdf_dict_get(f.ctx, f.catalogEntry(PDF_NAME(Metadata)), PDF_NAME(Subtype)), PDF_NAME(XML)));
    EXPECT_TRUE(pdf_name_eq(f.ctx, pdf_dict_get(f.ctx, f.catalogEntry(PDF_NAME(Metadata)), PDF_NAME(Type)), PDF_NAME(Metadata)));
    EXPECT_EQ(pdf_dict_get(f.ctx, f.catalogEntry(PDF_NAME(Metadata)), PDF_NAME(Filter)), nullptr);
    const std::string packet = f.streamBytes(f.catalogEntry(PDF_NAME(Metadata)));
    EXPECT_NE(packet.find("<xmp:CreateDate>2022-01-01T00:00:00Z</xmp:CreateDate>"), std::string::npos);
    EXPECT_NE(packet.find("<dc:format>application/pdf</dc:format>"), std::string::npos);
    // A property with no Info entry behind it must be left out altogether, not written as an empty
    // element.
    for (const char* absent : {"dc:title", "dc:creator", "dc:description"})
        EXPECT_EQ(packet.find(absent), std::string::npos) << absent;
    // The search text stops after the space, so a new version number does not break the test.
    EXPECT_NE(packet.find("<pdf:Producer>OrloPDF "), std::string::npos) << packet;
    EXPECT_NE(packet.find("<xmp:CreatorTool>OrloPDF "), std::string::npos) << packet;
    const ToolResult checked = xmllintPacket(f);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;

    // The detector reads back what the packet declares.
    const PDFStandardType declared = f.document.GetDocStandardType();
    // Part "2" with conformance "B" comes back as 1, 2, 2: the PDF/A family, its part, and 2 for
    // level B.
    EXPECT_EQ(declared.format, 1);
    EXPECT_EQ(declared.part, 2);
    EXPECT_EQ(declared.level, 2);

    // A full save keeps what PDF/A-1 asks of the file: the packet unfiltered, a classic
    // cross-reference table without object streams, a trailer /ID and no encryption; pikepdf
    // finds Info and packet in agreement.
    const auto out = f.folder.file("out.pdf");
    ASSERT_TRUE(f.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const std::string bytes = f.folder.readFile("out.pdf");
    // The leading line break keeps the "xref" inside "startxref" from matching.
    EXPECT_NE(bytes.find("\nxref\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("/ObjStm"), std::string::npos);
    // The script prints ok only after its last assert, so comparing the output covers them all.
    const ToolResult read = runTool({"/usr/bin/python3", "-c", R"(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
meta = pdf.Root.Metadata
assert '/Filter' not in meta and '/ID' in pdf.trailer and '/Encrypt' not in pdf.trailer
xmp = pdf.open_metadata()
assert xmp['pdfaid:part'] == '2' and xmp['pdfaid:conformance'] == 'B', dict(xmp)
assert xmp['xmp:CreateDate'] == '2022-01-01T00:00:00Z'
assert str(pdf.trailer.Info.CreationDate) == "D:20220101000000Z00'00'"
print('ok')
)",
                                     out.string()});
    EXPECT_EQ(read.output, "ok\n") << read.output;
}

TEST(PDFAMetadata, InfoTextsAreEscapedEmptiesRemovedAndDatesNormalised)
{
    // Object 3 becomes the Info and object 4 is an old packet stored with a filter, which the new
    // packet has to replace.
    LoadedPdf f({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>",
        kPages,
        "<< /Title (A & B \"quoted\") /Creator (x<y) /Subject () /CreationDate (D:20240315143005+05'30') >>",
        streamObject("/Type /Metadata /Filter /ASCIIHexDecode", "3C783E2F>"),
    });
    // pdfFromObjects makes the first object the catalogue; the Info has to be named by the trailer.
    pdf_dict_put_drop(f.ctx, pdf_trailer(f.ctx, f.document.GetDocument()), PDF_NAME(Info),
                 pdf_new_indirect(f.ctx, f.document.GetDocument(), 3, 0));
    VTQPDFAMetaData(f.document.GetDocument()).SetMetaData("1", "A");
    EXPECT_EQ(info(f, "Title"), "A & B \"quoted\"");
    // The empty Subject is deleted from the dictionary, and so the packet has no dc:description
    // either.
    EXPECT_EQ(pdf_dict_gets(f.ctx, f.trailerEntry(PDF_NAME(Info)), "Subject"), nullptr);
    EXPECT_EQ(info(f, "CreationDate"), "D:20240315143005+05'00'");
    EXPECT_EQ(pdf_to_num(f.ctx, f.catalogEntry(PDF_NAME(Metadata))), 4) << "the existing stream is reused";
    // The new bytes are stored plain, so a leftover ASCIIHexDecode entry would make readers decode
    // them wrongly.
    EXPECT_EQ(pdf_dict_get(f.ctx, f.catalogEntry(PDF_NAME(Metadata)), PDF_NAME(Filter)), nullptr);
    const std::string packet = f.streamBytes(f.catalogEntry(PDF_NAME(Metadata)));
    // In element text the ampersand must be escaped, while the double quotes may stand as they
    // are.
    EXPECT_NE(packet.find("<rdf:li xml:lang=\"x-default\">A &amp; B \"quoted\"</rdf:li>"), std::string::npos) << packet;
    EXPECT_NE(packet.find("<xmp:CreatorTool>x&lt;y</xmp:CreatorTool>"), std::string::npos);
    EXPECT_NE(packet.find("<xmp:CreateDate>2024-03-15T14:30:05+05:00</xmp:CreateDate>"), std::string::npos);
    EXPECT_EQ(packet.find("dc:description"), std::string::npos);
    const ToolResult checked = xmllintPacket(f);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(VTQPDFDescernPdfa(f.document.GetDocument()).GetType(), 1);
}

TEST(PDFAMetadata, DateForms)
{
    // An offset keeps its sign and swaps apostrophes for a colon, +08'00' giving +08:00, while
    // Z00'00' shrinks to a bare Z.
    const std::pair<std::string, std::string> xmp[] = {
        {"D:20240315143005+08'00'", "2024-03-15T14:30:05+08:00"},
        {"D:20220101000000Z00'00'", "2022-01-01T00:00:00Z"},
        {"D:20240315143005-11'00'", "2024-03-15T14:30:05-11:00"},
    };
    for (const auto& [pdf, iso] : xmp)
        EXPECT_EQ(GetXMPDate(pdf), iso) << pdf;

    // Fields that are missing or out of range fall back one by one: month 13, day 00 and hour 24
    // become 01, 01 and 00 while the year 2024 stays. Text without the "D:" prefix is not read at
    // all and gives the fixed 2022 date.
    const std::pair<std::wstring, std::string> created[] = {
        {L"D:2024", "D:20240101000000Z00'00'"},
        {L"20240315", "D:20220101000000Z00'00'"},
        {L"D:20241300240000", "D:20240101000000Z00'00'"},
        {L"D:20240100", "D:20240101000000Z00'00'"},
    };
    for (const auto& [text, written] : created)
        EXPECT_EQ(vtq::marks::DateToByteString(vtq::marks::GetDate(text)), written);

    const std::string now = GetDate();
    // "D:" and 14 digits make 16 characters, the offset's sign and hours bring that to 19, and the
    // closing '00' with its apostrophes makes 23.
    EXPECT_EQ(now.size(), 23u) << now;
    EXPECT_EQ(now.rfind("D:", 0), 0u);
    EXPECT_EQ(now.substr(19), "'00'");

    // Both kinds of quote are escaped here too, unlike in the title text of the packet above.
    EXPECT_EQ(Getlabellanguage("a\"b'c&<>"), "a&quot;b&apos;c&amp;&lt;&gt;");
}
