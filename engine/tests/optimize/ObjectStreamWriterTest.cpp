/*
 * Runs CPDF_CreatorCompress over small PDFs and judges the files it writes with outside readers:
 * qpdf for the structure, pdftoppm renders for the look of the pages. The usual path is
 * writePacked, which opens a source, hands the writer a plan of object numbers and returns the
 * bytes a StringSink gathered; the test then saves them in its FixtureFolder and inspects that
 * file. An empty string stands for failure, so tests assert on it before going on. Where a plan
 * should cover a whole document, the numbers come from asking CanPack about each entry of the
 * cross-reference table. The tests for failures and for a document made in memory drive the writer
 * directly.
 */
#include "OptimizeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/optimize/CPDF_CreatorCompress.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <sstream>

using namespace orlo::test;

namespace {

// An FPDF_FILEWRITE that gathers the output in memory. `base` must stay the first member: the
// callback receives only a pointer to it and casts that back to the whole StringSink.
struct StringSink {
    FPDF_FILEWRITE base;
    std::string data;
    size_t failAfter = SIZE_MAX;  // a sink that refuses once this many bytes were taken

    StringSink()
    {
        base.WriteBlock = [](FPDF_FILEWRITE* self, const void* bytes, unsigned long size) -> int {
            auto* sink = reinterpret_cast<StringSink*>(self);
            // The limit is checked before anything is appended, so a refused block leaves `data`
            // as it was. With failAfter 10 and 8 bytes held, a block of 2 is taken and a block of
            // 3 is refused.
            if (sink->data.size() + size > sink->failAfter)
                return 0;
            sink->data.append(static_cast<const char*>(bytes), size);
            return 1;
        };
    }
};

// Writes `source` with the object-stream writer and the given plan; the file's bytes, or empty.
std::string writePacked(const std::filesystem::path& source, const std::vector<std::vector<uint32_t>>& plan,
                        bool removeSecurity = false, const char* password = nullptr, uint32_t* xrefNum = nullptr)
{
    pdf_document* doc = openDocument(source);
    if (!doc)
        return {};
    // The password has to be given before the writer reads any object, since the strings and
    // streams of an encrypted file need the key.
    if (password)
        pdf_authenticate_password(vtq::ctx(), doc, password);
    // Declared outside the block below, so the bytes outlive the writer that fills them.
    StringSink sink;
    bool ok = false;
    {
        // The inner block ends the writer before closeDocument drops the document it was built on.
        CPDF_CreatorCompress writer(doc, &sink.base);
        if (removeSecurity)
            writer.RemoveSecurity();
        // Each inner list is the plan for one object stream: {{5, 6, 7}} asks for a single stream
        // holding three objects. The plan and RemoveSecurity are both set before Create, which
        // does the writing.
        writer.SetObjectStreams(plan);
        ok = writer.Create(2);
        if (xrefNum)
            *xrefNum = writer.XrefStreamNumber();
    }
    closeDocument(doc);
    // Output gathered before a failed write is thrown away, so a caller sees the same empty string
    // whether opening or writing failed.
    return ok ? sink.data : std::string();
}

// Runs qpdf and returns only its text. The exit code is dropped, so a failed run shows up in the
// callers as expected text that is not found; use qpdfCheck or runTool where the status matters.
std::string qpdf(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"qpdf"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runTool(argv).output;
}

// A document with a page and small dictionaries at 5 to 7 that the catalog refers to.
MiniPdf smallDocument()
{
    MiniPdf pdf;
    // Takes two numbers, 3 for the content stream and 4 for the page, because 1 and 2 are
    // reserved. The tests rely on the numbers that follow, so the order of these calls must stay.
    pdf.addPage("BT /F1 24 Tf 72 700 Td (Packed) Tj ET",
                "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");  // 3, 4
    // A value this small tempts a number formatter into exponent form (1e-05), which PDF syntax
    // does not have.
    pdf.add("<< /Kind /Five /Half 0.00001 >>");  // 5
    // The doubled backslash leaves \351 in the file, a PDF octal escape for the single byte 0xE9.
    pdf.add("<< /Kind /Six /Text (caf\\351) >>");  // 6
    pdf.add("<< /Kind /Seven /Next 5 0 R >>");  // 7
    // Replaces the default catalog so that objects 5 to 7 are reachable from the root.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Extra [5 0 R 6 0 R 7 0 R] >>");
    return pdf;
}

}  // namespace

TEST(ObjectStreamWriter, PacksThePlannedObjectsAndListsEveryObject)
{
    FixtureFolder folder;
    const auto source = smallDocument().write(folder.file("in.pdf"));
    uint32_t xrefNum = 0;
    const std::string bytes = writePacked(source, {{5, 6, 7}}, false, nullptr, &xrefNum);
    ASSERT_FALSE(bytes.empty());
    folder.writeFile("out.pdf", bytes);
    const auto out = folder.file("out.pdf");
    EXPECT_TRUE(qpdfCheck(out));

    // Seven source objects: the object stream is 8, the cross-reference stream 9.
    EXPECT_EQ(xrefNum, 9u);
    const std::string xref = qpdf({"--show-xref", out.string()});
    EXPECT_NE(xref.find("5/0: compressed; stream = 8, index = 0"), std::string::npos) << xref;
    EXPECT_NE(xref.find("6/0: compressed; stream = 8, index = 1"), std::string::npos) << xref;
    EXPECT_NE(xref.find("7/0: compressed; stream = 8, index = 2"), std::string::npos) << xref;
    // Object 8 is the object stream itself, and a stream cannot lie inside another one. Object 4
    // could be packed but is not in the plan.
    EXPECT_NE(xref.find("8/0: uncompressed"), std::string::npos) << xref;
    EXPECT_NE(xref.find("4/0: uncompressed"), std::string::npos) << xref;

    // Raw, three-field entries: 7 bytes for each listed number; /Size one past the last.
    const auto dictStart = bytes.rfind("9 0 obj\r\n<<");
    // The search starts at object 9, so it finds the end of that dictionary and not of an earlier
    // stream's. If object 9 is missing, both positions are npos and the assertions stop the test
    // before substr.
    const auto dictEnd = bytes.find(">>stream\r\n", dictStart);
    ASSERT_NE(dictStart, std::string::npos);
    ASSERT_NE(dictEnd, std::string::npos);
    const std::string dict = bytes.substr(dictStart, dictEnd - dictStart);
    // Objects 1 to 9 in one run; entries of three fields, compressed with the PNG predictor.
    EXPECT_NE(dict.find("/Index[1 9]"), std::string::npos) << dict;
    EXPECT_NE(dict.find("/Size 10"), std::string::npos);
    EXPECT_NE(dict.find("/W[1 4 2]"), std::string::npos);
    EXPECT_NE(dict.find("/Root 1 0 R"), std::string::npos);
    // With the filter and predictor undone, each entry takes 1 + 4 + 2 = 7 bytes as /W says, so
    // the nine entries make 63.
    const std::string raw = qpdf({"--show-object=9", "--filtered-stream-data", out.string()});
    EXPECT_EQ(raw.size(), 7u * 9u) << raw;
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "%%EOF\r\n");
    // The startxref keyword follows directly on the last object, with no classic table or trailer
    // dictionary in between.
    EXPECT_NE(bytes.rfind("endstream\r\nendobj\r\nstartxref\r\n"), std::string::npos);

    // The packed objects read back as they were, numbers as plain decimals.
    EXPECT_NE(qpdf({"--show-object=5", out.string()}).find("/Half .00001"), std::string::npos);
    EXPECT_EQ(bytes.find("e-05"), std::string::npos);
    EXPECT_NE(qpdf({"--show-object=7", out.string()}).find("/Next 5 0 R"), std::string::npos);
    EXPECT_LT(meanDifference(renderPage(source, 1, 50), renderPage(out, 1, 50)), 0.5);
}

// The plan deliberately names objects the PDF format bars from object streams: a stream and an
// object of generation 1. The writer has to leave them out by itself and still pack what remains
// of the plan.
TEST(ObjectStreamWriter, KeepsStreamsEncryptionAndOtherGenerationsOutOfObjectStreams)
{
    FixtureFolder folder;
    const auto source = folder.file("in.pdf");
    {
        MiniPdf pdf = smallDocument();
        // The reference says 8 1 R to match the generation patched in below; with 8 0 R it would
        // point to an object that does not exist.
        pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Extra [5 0 R 6 0 R 7 0 R 8 1 R] >>");
        pdf.add("<< /Kind /Eight >>");
        // MiniPdf writes generation 0: object 8, the last, is moved to generation 1 by hand.
        std::string b = pdf.bytes();
        const std::string marker = "8 0 obj\n";
        const auto at = b.find(marker);
        ASSERT_NE(at, std::string::npos);
        // Old and new header are both 8 bytes long, so the offsets already recorded in the
        // cross-reference table stay right.
        b.replace(at, marker.size(), "8 1 obj\n");
        // The last in-use entry belongs to object 8, the highest number. Only its final 10
        // characters are replaced, which leaves the ten-digit offset in front of them alone.
        const auto entry = b.rfind(" 00000 n \n");
        b.replace(entry, 10, " 00001 n \n");
        folder.writeFile("in.pdf", b);
    }
    // Makes sure the patched file is valid before the writer is judged by it.
    ASSERT_TRUE(qpdfCheck(source));
    const std::string out = writePacked(source, {{3, 4, 5, 8}});  // 3 is the content stream
    ASSERT_FALSE(out.empty());
    folder.writeFile("out.pdf", out);
    const auto file = folder.file("out.pdf");
    EXPECT_TRUE(qpdfCheck(file));
    const std::string xref = qpdf({"--show-xref", file.string()});
    EXPECT_NE(xref.find("3/0: uncompressed"), std::string::npos) << xref;
    EXPECT_NE(xref.find("8/1: uncompressed"), std::string::npos) << xref;
    EXPECT_NE(xref.find("4/0: compressed"), std::string::npos) << xref;
    EXPECT_NE(qpdf({"--show-object=8,1", file.string()}).find("/Kind /Eight"), std::string::npos);
}

TEST(ObjectStreamWriter, BodiesThatAreNotDictionariesStaySeparate)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.addPage("", "<< >>");  // 3, 4
    pdf.add("true");           // 5
    pdf.add("false");          // 6
    pdf.add("42");             // 7
    pdf.add("/Name");          // 8
    pdf.add("null");           // 9
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Extra [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R] >>");
    const auto source = pdf.write(folder.file("in.pdf"));
    // The plan holds nothing but scalars. Each must come back with its value, in a file that qpdf
    // accepts.
    const std::string out = writePacked(source, {{5, 6, 7, 8, 9}});
    ASSERT_FALSE(out.empty());
    folder.writeFile("out.pdf", out);
    const auto file = folder.file("out.pdf");
    EXPECT_TRUE(qpdfCheck(file));
    // Object 9, the null, is not in this table; it is covered by the qpdfCheck above.
    const struct {
        const char* num;
        const char* value;
    } expected[] = {{"5", "true"}, {"6", "false"}, {"7", "42"}, {"8", "/Name"}};
    for (const auto& e : expected)
        EXPECT_NE(qpdf({std::string("--show-object=") + e.num, file.string()}).find(e.value), std::string::npos)
            << e.num;
}

TEST(ObjectStreamWriter, RewritesFilesWithObjectStreamsAndDropsTheOldStructure)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 3);
    const auto packed = folder.withObjectStreams(plain, "packed.pdf");
    pdf_document* doc = openDocument(packed);
    ASSERT_NE(doc, nullptr);
    std::vector<uint32_t> all;
    const int count = pdf_xref_len(vtq::ctx(), doc);
    // Starts at 1 because entry 0 is the head of the free list and never a real object.
    for (int num = 1; num < count; ++num)
        if (CPDF_CreatorCompress::CanPack(doc, static_cast<uint32_t>(num)))
            all.push_back(static_cast<uint32_t>(num));
    // Only the numbers are carried over: writePacked opens the file again as a document of its
    // own.
    closeDocument(doc);
    ASSERT_FALSE(all.empty());

    const std::string out = writePacked(packed, {all});
    ASSERT_FALSE(out.empty());
    folder.writeFile("out.pdf", out);
    const auto file = folder.file("out.pdf");
    EXPECT_TRUE(qpdfCheck(file));
    // The source's object stream and cross-reference stream are gone; one of each is new.
    size_t objStms = 0;
    for (size_t at = out.find("/Type/ObjStm"); at != std::string::npos; at = out.find("/Type/ObjStm", at + 1))
        ++objStms;
    EXPECT_EQ(objStms, 1u);
    EXPECT_EQ(out.find("/Type /XRef"), std::string::npos);
    // Compared with the plain file, the one from before any packing, so damage from either step
    // would show.
    for (int page = 1; page <= 3; ++page)
        EXPECT_LT(meanDifference(renderPage(plain, page, 40), renderPage(file, page, 40)), 0.5) << page;
}

TEST(ObjectStreamWriter, EncryptedSourcesKeepTheirKeyOrLoseTheirSecurity)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    // 128-bit encryption appears twice because qpdf's --use-aes chooses between RC4 and AES there.
    // The 256-bit and 40-bit forms have one cipher each and need no extra argument.
    const struct {
        const char* name;
        int bits;
        std::vector<std::string> extra;
    } cases[] = {{"rc4-128", 128, {"--use-aes=n"}}, {"aes-128", 128, {"--use-aes=y"}}, {"aes-256", 256, {}},
                 {"rc4-40", 40, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto locked = folder.encrypt(plain, std::string(c.name) + ".pdf", "user", "owner", c.bits, c.extra);
        pdf_document* doc = openDocument(locked);
        ASSERT_NE(doc, nullptr);
        // Comes before the CanPack scan, since objects of an encrypted file are readable only once
        // the key is known.
        pdf_authenticate_password(vtq::ctx(), doc, "owner");
        std::vector<uint32_t> all;
        const int count = pdf_xref_len(vtq::ctx(), doc);
        for (int num = 1; num < count; ++num)
            if (CPDF_CreatorCompress::CanPack(doc, static_cast<uint32_t>(num)))
                all.push_back(static_cast<uint32_t>(num));
        closeDocument(doc);

        const std::string kept = writePacked(locked, {all}, false, "owner");
        ASSERT_FALSE(kept.empty());
        folder.writeFile("kept.pdf", kept);
        const auto keptFile = folder.file("kept.pdf");
        // Written after authenticating as owner, yet checked with the user password: both
        // passwords of the source must go on working.
        const ToolResult check = runTool({"qpdf", "--password=user", "--check", keptFile.string()});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_NE(qpdf({"--password=user", "--show-encryption", keptFile.string()}).find("R ="), std::string::npos);
        // Rendered from the unencrypted original, and used as the reference for both the kept and
        // the opened file.
        const Raster expected = renderPage(plain, 2, 40);
        EXPECT_LT(meanDifference(expected, renderPage(keptFile, 2, 40, "user")), 0.5);

        const std::string open = writePacked(locked, {all}, true, "owner");
        ASSERT_FALSE(open.empty());
        folder.writeFile("open.pdf", open);
        const auto openFile = folder.file("open.pdf");
        EXPECT_TRUE(qpdfCheck(openFile));
        // No /Encrypt entry may remain, and the render below is made without a password.
        EXPECT_EQ(open.find("/Encrypt"), std::string::npos);
        EXPECT_LT(meanDifference(expected, renderPage(openFile, 2, 40)), 0.5);
    }
}

TEST(ObjectStreamWriter, FailuresAreReported)
{
    FixtureFolder folder;
    const auto source = smallDocument().write(folder.file("in.pdf"));
    pdf_document* doc = openDocument(source);
    ASSERT_NE(doc, nullptr);
    {
        StringSink sink;
        // No PDF of this document fits in 10 bytes, so the sink is certain to refuse a block, and
        // that refusal must come back through Create.
        sink.failAfter = 10;
        CPDF_CreatorCompress writer(doc, &sink.base);
        EXPECT_FALSE(writer.Create(2));
        // Continue repeats the outcome of Create: false after this failure, true after the success
        // below.
        EXPECT_FALSE(writer.Continue());
    }
    {
        StringSink sink;
        CPDF_CreatorCompress writer(doc, &sink.base);
        EXPECT_FALSE(writer.Create(1));  // no update mode
        // Versions are given as major and minor digits, so 14 is 1.4. A refused version or mode
        // does not spoil the writer: the same object goes on to write the file.
        EXPECT_FALSE(writer.SetFileVersion(18));
        EXPECT_TRUE(writer.SetFileVersion(14));
        EXPECT_TRUE(writer.Create(0));
        EXPECT_TRUE(writer.Continue());
        // Cross-reference streams need 1.5 at least.
        EXPECT_EQ(sink.data.substr(0, 8), "%PDF-1.5");
    }
    closeDocument(doc);
}

TEST(ObjectStreamWriter, WritesADocumentMadeInMemory)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = pdf_create_document(ctx);
    // 27 is the length of the operators without the terminating zero, which must not end up in the
    // content stream.
    fz_buffer* contents = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>("0 0 1 rg 72 72 200 200 re f"), 27);
    pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
    pdf_obj* page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, 400, 400), 0, resources, contents);
    // pdf_add_page only creates the page object; this call puts it in the page tree, with -1
    // meaning at the end.
    pdf_insert_page(ctx, doc, -1, page);
    // These drops give up the test's own references; the document holds its own to whatever it
    // still uses.
    pdf_drop_obj(ctx, page);
    pdf_drop_obj(ctx, resources);
    fz_drop_buffer(ctx, contents);

    std::vector<uint32_t> all;
    for (int num = 1; num < pdf_xref_len(ctx, doc); ++num)
        if (CPDF_CreatorCompress::CanPack(doc, static_cast<uint32_t>(num)))
            all.push_back(static_cast<uint32_t>(num));
    EXPECT_FALSE(all.empty());
    StringSink sink;
    {
        CPDF_CreatorCompress writer(doc, &sink.base);
        writer.SetObjectStreams({all});
        EXPECT_TRUE(writer.Create(2));
    }
    // Safe only after the writer's block has ended. The sink holds its own copy of the bytes, so
    // they can still be saved below.
    pdf_drop_document(ctx, doc);

    FixtureFolder folder;
    folder.writeFile("new.pdf", sink.data);
    const auto file = folder.file("new.pdf");
    EXPECT_TRUE(qpdfCheck(file));
    // A new identifier, the same in both places, since there was none to keep.
    const std::string trailer = qpdf({"--show-object=trailer", file.string()});
    const auto id = trailer.find("/ID [");
    ASSERT_NE(id, std::string::npos) << trailer;
    // Each search starts where the one before ended. A miss gives npos and every later search then
    // misses too, so the single assertion on b1 covers all four.
    const auto a0 = trailer.find('<', id), a1 = trailer.find('>', a0);
    const auto b0 = trailer.find('<', a1), b1 = trailer.find('>', b0);
    ASSERT_NE(b1, std::string::npos) << trailer;
    EXPECT_EQ(trailer.substr(a0, a1 - a0), trailer.substr(b0, b1 - b0));
    // The distance includes the opening bracket: 1 + 32 digits = 33.
    EXPECT_EQ(a1 - a0, 33u);  // 16 bytes in hexadecimal
    const Raster r = renderPage(file, 1, 72);
    // At 72 dpi one pixel is one point, so the 400-point page is 400 pixels wide and page
    // coordinates can be used as pixel positions.
    ASSERT_EQ(r.width, 400);
    // The blue square is there.
    const size_t at = (static_cast<size_t>(400 - 150) * 400 + 150) * 3;
    // PDF counts y upwards and the raster counts rows downwards, so point (150, 150) lies in row
    // 250, column 150, at byte (250 * 400 + 150) * 3 = 300450. It is inside the square, which
    // spans 72 to 272 both ways. Low red and high blue confirm the fill.
    EXPECT_LT(r.data[at], 40);
    EXPECT_GT(r.data[at + 2], 200);
}
