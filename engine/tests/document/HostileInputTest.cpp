/*
 * Loads damaged, odd and unreadable input and checks the result codes, then tries to save what did
 * open. The first test writes its inputs to disk and loads them by path. The second serves bytes
 * from memory through an FPDF_FILEACCESS record, and rebuilds an updated file from the source
 * bytes plus the saved increment. qpdf judges the saved files, so the engine isn't checked only
 * against itself.
 */
#include "DocumentTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

TEST(HostileInputTest, BadFilesGetTheirCodes)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    const std::string bytes = readBytes(plain);
    // 5000 nested arrays inside the catalog test whether the parser copes with depth; the brackets
    // balance, so depth is the only oddity.
    std::string deep = "<</Type/Catalog/Pages 2 0 R/Deep ";
    for (int i = 0; i < 5000; ++i)
        deep += "[";
    for (int i = 0; i < 5000; ++i)
        deep += "]";
    deep += ">>";
    struct Case {
        const char* name;
        std::string content;
        std::vector<int> codes;  // acceptable results
    };
    // Cases with several codes leave open whether the engine repairs the file or rejects it; what
    // matters is that loading ends with one of them. The handmade files have a correct
    // cross-reference table, so a failure comes from the named defect and not from bad offsets.
    // "truncated tail" must open although the end of the file, where startxref belongs, is cut
    // off.
    const std::vector<Case> cases = {
        {"empty", "", {3}},
        {"garbage", std::string(4096, '\x9c'), {3}},
        {"text", "hello, this is not a PDF at all\n", {3}},
        {"header only", "%PDF-1.7\n", {3}},
        {"truncated half", bytes.substr(0, bytes.size() / 2), {0, 3, 6}},
        {"truncated tail", bytes.substr(0, bytes.size() - 30), {0}},
        {"certificate security",
         handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R>>"}, {2, "<</Type/Pages/Kids[]/Count 0>>"},
                      {3, "<</Filter/Adobe.PubSec/SubFilter/adbe.pkcs7.s5/V 4/R 4>>"}},
                     "/Encrypt 3 0 R/ID[<00112233445566778899AABBCCDDEEFF><00112233445566778899AABBCCDDEEFF>]"),
         {5}},
        {"root is not a catalog",
         handMadePdf({{1, "(just a string)"}}), {0, 3, 6}},
        {"page tree cycle",
         handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R>>"}, {2, "<</Type/Pages/Kids[2 0 R 3 0 R]/Count 2>>"},
                      {3, "<</Type/Pages/Kids[2 0 R]/Parent 2 0 R/Count 1>>"}}),
         {0, 3, 6}},
        {"deep nesting", handMadePdf({{1, deep}, {2, "<</Type/Pages/Kids[]/Count 0>>"}}), {0, 3, 6}},
        {"broken encryption dictionary",
         handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R>>"}, {2, "<</Type/Pages/Kids[]/Count 0>>"},
                      {3, "<</Filter/Standard/V 2/R 3/O (short)/U (short)/P -4/Length 128>>"}},
                     "/Encrypt 3 0 R/ID[<0011><0011>]"),
         {3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path serves all cases; the document is local to the loop body, so it is gone
        // before the next case overwrites the file.
        const auto file = folder.file("bad.pdf");
        writeBytes(file, c.content);
        VTQPDFDocument doc;
        const int code = doc.LoadDocument(file.c_str(), "password");
        EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), code), c.codes.end()) << "code " << code;
        // A document must exist exactly when the code is 0, so a failed load may not leave a
        // half-opened one behind.
        EXPECT_EQ(doc.GetDocument() != nullptr, code == 0);
        if (code != 0)
            continue;
        // Whatever opened can be written without crashing; what was sound stays sound.
        const auto out = folder.file("bad-out.pdf");
        // A refused save is accepted here. The output is only held to qpdf's check when the input
        // passes it too, since a damaged source may stay damaged.
        if (doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0) && qpdfCheck(file)) {
            EXPECT_TRUE(qpdfCheck(out));
        }
        CollectingSink sink;
        // The results of this save and of isDirty are not examined; the calls only have to return.
        doc.SaveAsCopy(sink.sink(), VTQPDFDocumentSaveIncremental, 0);
        doc.isDirty();
    }
}

TEST(HostileInputTest, FileAccessRecordsAreReadWhole)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    const auto encrypted = folder.encrypt(plain, "aes.pdf", "u", "o", 256);
    struct Source {
        std::string bytes;
        bool failing = false;
    };
    auto getBlock = [](void* param, unsigned long position, unsigned char* buffer, unsigned long size) -> int {
        auto* source = static_cast<Source*>(param);
        // A request reaching past the end fails whole instead of being cut short: with 100 bytes,
        // position 90 and size 20 return 0.
        if (source->failing || position + size > source->bytes.size())
            return 0;
        memcpy(buffer, source->bytes.data() + position, size);
        return 1;
    };
    // Declared before the documents that load through it, so it is destroyed after them.
    Source source{readBytes(encrypted)};
    FPDF_FILEACCESS access;
    access.m_FileLen = source.bytes.size();
    access.m_GetBlock = getBlock;
    access.m_Param = &source;

    VTQPDFDocument locked;
    EXPECT_EQ(locked.LoadDocument(&access, "wrong"), 4);
    EXPECT_TRUE(locked.IsLocked());
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(&access, "u"), 0);
    EXPECT_EQ(pdf_count_pages(vtq::ctx(), doc.GetDocument()), 2);
    // A document loaded through a record has no path, yet it can still be saved incrementally.
    EXPECT_EQ(VTQPDFDocument::SourcePath(&doc), nullptr);
    EXPECT_TRUE(doc.CanSaveIncrementally());
    // An update is based on the bytes read.
    fz_context* ctx = vtq::ctx();
    // Turns the first page, so the incremental save has a change to write.
    fz_try(ctx) {
        pdf_dict_put_int(ctx, pdf_lookup_page_obj(ctx, doc.GetDocument(), 0), PDF_NAME(Rotate), 90);
    }
    fz_catch(ctx) {
        FAIL();
    }
    CollectingSink sink;
    ASSERT_TRUE(doc.SaveAsCopy(sink.sink(), VTQPDFDocumentSaveIncremental, 0));
    const auto updated = folder.file("updated.pdf");
    // The sink receives only the appended part, whose offsets count from the start of the
    // original; the two make a valid file only when joined in this order.
    writeBytes(updated, source.bytes + sink.bytes);
    EXPECT_TRUE(qpdfCheck(updated, "u"));
    EXPECT_EQ(qpdfPageCount(updated, "u"), 2);

    // Same bytes and the same length in the record, but every read is refused, so code 2 can only
    // come from the failed reads.
    Source broken{source.bytes, true};
    access.m_Param = &broken;
    VTQPDFDocument failing;
    EXPECT_EQ(failing.LoadDocument(&access, "u"), 2);
    EXPECT_EQ(failing.LoadDocument(static_cast<FPDF_FILEACCESS*>(nullptr), "u"), 2);
    // The record still points at the refusing source, so 3 instead of 2 shows that a zero length
    // is reported like an empty file, not as a read failure.
    access.m_FileLen = 0;
    EXPECT_EQ(failing.LoadDocument(&access, "u"), 3);
}

}  // namespace
