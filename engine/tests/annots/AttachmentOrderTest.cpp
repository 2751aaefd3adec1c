/*
 * Covers files attached to annotations and the order of annotations on a page. Attachments are
 * embedded, read back, saved to disk and removed; removal has to find out who else refers to the
 * embedded file before deleting it. The order tests move entries in /Annots and compare the whole
 * list after each move. Outside tools, the saved file and the state of single objects serve as
 * witnesses beside the return values.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace orlo::test;
namespace fs = std::filesystem;

namespace {

// MuPDF loads a deleted object as null, so null here means the object is gone. The load hands over
// a reference of its own, which is dropped before returning.
bool objectIsFree(VTQPDFDocument& doc, int num)
{
    pdf_obj* obj = pdf_load_object(vtq::ctx(), doc.GetDocument(), num);
    const bool free = pdf_is_null(vtq::ctx(), obj);
    pdf_drop_obj(vtq::ctx(), obj);
    return free;
}

}  // namespace

// Checks the two-step read, first the size and then the bytes, and compares a saved attachment
// with what Poppler extracts.
TEST(Attachments, EmbeddedFilesReadBackDecodedAndSaveLikePdfdetach)
{
    FixtureFolder folder;
    std::string data;
    // A thousand bytes of repeating alphabet: long enough, and regular enough, for compression to
    // make the stored stream differ from the contents.
    for (int i = 0; i < 1000; ++i)
        data.push_back(static_cast<char>('a' + i % 26));
    folder.writeFile("data.txt", data);
    // qpdf embeds the file (compressed) and lists it in /EmbeddedFiles; the annotation is ours.
    const auto base = blankPage(folder, "blank.pdf");
    const auto withFile = folder.file("with.pdf");
    ToolResult added = runTool({"qpdf", base.string(), "--add-attachment", folder.file("data.txt").string(), "--key=data.txt",
                                "--", withFile.string()});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    auto open = openPage(withFile);
    VTQPDFAnnotation a(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    ASSERT_EQ(a.AddToPage(open.page.get()), 1);
    ASSERT_EQ(a.SetRect({10, 10, 30, 30}), 1);
    ASSERT_EQ(a.SetEFile(folder.file("data.txt").string(), "data.txt"), 1);

    unsigned long size = 0;
    // A null buffer asks for the size only, and counts as success.
    ASSERT_EQ(a.GetEFile(nullptr, 0, &size), 1);
    EXPECT_EQ(size, 1000u);
    std::string small(999, '\0');
    // One byte short of the 1000 needed. The call still answers 1, so a caller learns that nothing
    // was copied only by comparing the reported size with its buffer.
    ASSERT_EQ(a.GetEFile(small.data(), 999, &size), 1);
    EXPECT_EQ(small, std::string(999, '\0')) << "too small: nothing copied";
    // The size is the one output that can't be left out, even when only asking.
    EXPECT_EQ(a.GetEFile(nullptr, 0, nullptr), 0);
    VTQPDFAnnotation loose(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    // An annotation without a file fails here, which is how it differs from one with an empty
    // file.
    EXPECT_EQ(loose.GetEFile(nullptr, 0, &size), 0);

    // The file qpdf compressed saves decompressed, as pdfdetach does.
    ToolResult detached = runTool({"pdfdetach", "-savefile", "data.txt", "-o", folder.file("by-poppler").string(), withFile.string()});
    ASSERT_EQ(detached.exitCode, 0) << detached.output;
    ASSERT_EQ(a.SaveEFile(folder.file("by-us").string()), 1);
    // qpdf and SetEFile both embedded data.txt, so the two extracted files must agree byte for
    // byte.
    EXPECT_EQ(folder.readFile("by-us"), folder.readFile("by-poppler"));
    saveAndJson(*open.doc, folder, "out.pdf");
}

// A failed save must report 0 and leave what was at the target as it was.
TEST(Attachments, SavingFailsWithoutHarmingAnEarlierFile)
{
    FixtureFolder folder;
    folder.writeFile("data.txt", "new contents");
    auto open = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation a(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    ASSERT_EQ(a.AddToPage(open.page.get()), 1);
    ASSERT_EQ(a.SetEFile(folder.file("data.txt").string(), "data.txt"), 1);
    // The directory is made read-only after the earlier file is in it. Mode 0500 forbids creating
    // or renaming entries but not writing into an existing file, so the failure expected below
    // means that saving needs a new entry in the directory and does not overwrite the target in
    // place.
    fs::create_directory(folder.file("locked"));
    folder.writeFile("locked/target", "earlier contents");
    ::chmod(folder.file("locked").c_str(), 0500);
    // Root is not bound by the permission bits, and the save would succeed there.
    if (::geteuid() != 0) {
        EXPECT_EQ(a.SaveEFile(folder.file("locked/target").string()), 0) << "the failure is reported";
        EXPECT_EQ(folder.readFile("locked/target"), "earlier contents") << "and the earlier file is whole";
    }
    ::chmod(folder.file("locked").c_str(), 0700);
    // A missing directory is an error; saving does not create it.
    EXPECT_EQ(a.SaveEFile(folder.file("missing/target").string()), 0);
    // The same target as before, now with the directory writable, is replaced by the new contents.
    ASSERT_EQ(a.SaveEFile(folder.file("locked/target").string()), 1);
    EXPECT_EQ(folder.readFile("locked/target"), "new contents");
}

// Removing an attachment takes the annotation off the page, and deletes the embedded file only
// once no other annotation and no document list refers to it.
TEST(Attachments, RemovingDeletesOnlyAFileNothingElseShares)
{
    FixtureFolder folder;
    const std::string file = streamObject("/Type /EmbeddedFile", "shared bytes");
    // Annotations 5 and 6 share file specification 8 and its file 9. Annotation 7 has a
    // specification written inline, with file 12 to itself. Annotation 13 uses specification 10
    // with file 11, which the catalog's /EmbeddedFiles names too.
    auto open = openPage(annotPdf(folder, "shared.pdf",
                                  {"<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 9 9] /FS 8 0 R >>",
                                   "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 9 9] /FS 8 0 R >>",
                                   "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 9 9] /FS << /F (own) /EF << /F 12 0 R >> >> >>",
                                   "<< /Type /Filespec /F (shared) /EF << /F 9 0 R >> >>", file,
                                   "<< /Type /Filespec /F (listed) /EF << /F 11 0 R >> >>", streamObject("/Type /EmbeddedFile", "listed bytes"),
                                   streamObject("/Type /EmbeddedFile", "own bytes"),
                                   "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 9 9] /FS 10 0 R >>"},
                                  "5 0 R 6 0 R 7 0 R 13 0 R", "/Names << /EmbeddedFiles << /Names [(listed) 10 0 R] >> >>"));
    // All four are loaded before anything is removed, since each removal shifts the indexes. a[3]
    // is therefore object 13, not 8.
    std::vector<std::unique_ptr<VTQPDFAnnotation>> a;
    for (int i = 0; i < 4; ++i)
        a.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
    ASSERT_EQ(a[0]->RemoveAttachment(), 1);
    EXPECT_FALSE(objectIsFree(*open.doc, 9)) << "the other annotation still shows the file";
    ASSERT_EQ(a[3]->RemoveAttachment(), 1);
    EXPECT_FALSE(objectIsFree(*open.doc, 11)) << "the document's attachment list still holds it";
    ASSERT_EQ(a[2]->RemoveAttachment(), 1);
    EXPECT_TRUE(objectIsFree(*open.doc, 12)) << "nothing else shares this one";
    // 5, 13 and 7 have left the page along with their attachments; only 6 is still listed.
    EXPECT_EQ(annotNumbers(*open.page), std::vector<int>{6});
    ASSERT_EQ(a[1]->RemoveAttachment(), 1);
    // File 9 survived the first removal because of annotation 6. With that gone too, nothing holds
    // it.
    EXPECT_TRUE(objectIsFree(*open.doc, 9)) << "the last one to show it";
    saveAndJson(*open.doc, folder, "out.pdf");
    const std::string written = folder.readFile("out.pdf");
    EXPECT_EQ(written.find("shared bytes"), std::string::npos) << "deleted files are not written";
    EXPECT_EQ(written.find("own bytes"), std::string::npos);
    VTQPDFAnnotation loose(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    EXPECT_EQ(loose.RemoveAttachment(), 0);
}

// Index 0 is the bottom and the last index the top, as later annotations are drawn over earlier
// ones.
TEST(AnnotationOrder, PositionsInAnnotsMoveAsTheTableSays)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "o.pdf",
                                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] >>", "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] >>",
                                   "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] >>"},
                                  "5 0 R 6 0 R 7 0 R"));
    std::unique_ptr<VTQPDFAnnotation> A(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> B(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    VTQPDFPage& page = *open.page;
    EXPECT_EQ(page.GetAnnotIndex(B.get()), 1);
    // Each step starts from the order the one before left, so the rows can't be rearranged without
    // working out the expected lists again.
    struct Step {
        const char* what;
        std::function<int()> run;
        int result;
        // From 5 6 7, A (5) goes to the top: 6 7 5, and back to 0: 5 6 7. B (6) to 2 is taken out
        // first, leaving 5 7, and put in at the end: 5 7 6. An index of 40 is held to the end,
        // whereas -1 is refused and changes nothing.
        std::vector<int> order;
    } steps[] = {
        {"A to the top", [&] { return page.SetAnnotTop(A.get()); }, 1, {6, 7, 5}},
        {"A to 0", [&] { return page.MoveAnnotIndex(A.get(), 0); }, 1, {5, 6, 7}},
        {"B to 2", [&] { return page.MoveAnnotIndex(B.get(), 2); }, 1, {5, 7, 6}},
        {"B past the end", [&] { return page.MoveAnnotIndex(B.get(), 40); }, 1, {5, 7, 6}},
        {"B to -1", [&] { return page.MoveAnnotIndex(B.get(), -1); }, 0, {5, 7, 6}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.run(), s.result);
        EXPECT_EQ(annotNumbers(page), s.order);
    }
    // An annotation that is not on the page has no index, and moving it to the top does not add
    // it.
    VTQPDFAnnotation loose(open.doc.get(), VTQ_ANNOTATION_SQUARE);
    EXPECT_EQ(page.GetAnnotIndex(&loose), -1);
    EXPECT_EQ(page.SetAnnotTop(&loose), 0);
    EXPECT_EQ(annotNumbers(page), (std::vector<int>{5, 7, 6}));
    saveAndJson(*open.doc, folder, "out.pdf");
}
