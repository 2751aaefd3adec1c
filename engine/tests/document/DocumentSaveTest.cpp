/*
 * Checks what saving a VTQPDFDocument writes: full rewrites, incremental updates, added, replaced
 * or removed encryption, and the dates and information put into XMP packets. Most tests build a
 * source PDF, change the document in memory, save it to a path or a sink, and have qpdf, mutool or
 * pdfinfo judge the result beside the engine's own reading. Order matters for updates: they fit
 * only the bytes the document was loaded from plus what was appended since, and a sink's output
 * counts only once the test has appended it to the file. Two XMP tests work on bare strings
 * without a document.
 */
#include "DocumentTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQXMPDates.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <sys/stat.h>

#include <map>
#include <set>
#include <sstream>

using namespace orlo::test;

namespace {

// Edits made the way engine code makes them, straight on the MuPDF objects.
void setPageInt(VTQPDFDocument& doc, int page, const char* key, int value)
{
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        // The page is counted from 0. The _drop form of the call hands the new integer over to the
        // dictionary, so there is nothing left to release.
        pdf_dict_puts_drop(ctx, pdf_lookup_page_obj(ctx, doc.GetDocument(), page), key, pdf_new_int(ctx, value));
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
}

// Opens the file afresh, so the answer is what was written to disk and not the state of a document
// still in memory. -1 stands for a failed load or a MuPDF error; a missing key reads as 0, which
// is what pdf_to_int gives for null.
int pageInt(const std::filesystem::path& file, const char* password, int page, const char* key)
{
    VTQPDFDocument doc;
    if (doc.LoadDocument(file.c_str(), password) != 0)
        return -1;
    fz_context* ctx = vtq::ctx();
    // volatile because fz_try is built on setjmp: a plain local changed inside the block may have
    // lost its value when the code after a long jump reads it.
    volatile int value = -1;
    fz_try(ctx) {
        value = pdf_to_int(ctx, pdf_dict_gets(ctx, pdf_lookup_page_obj(ctx, doc.GetDocument(), page), key));
    }
    fz_catch(ctx) {
        value = -1;
    }
    return value;
}

// mutool counts pages from 1, whereas setPageInt and pageInt count from 0: the page edited as 3 is
// read here as 4. The password option is passed only when there is a password.
std::string pageText(const std::filesystem::path& file, const std::string& password, int page)
{
    std::vector<std::string> argv = {"mutool", "draw", "-F", "txt"};
    if (!password.empty())
        argv.insert(argv.end(), {"-p", password});
    argv.insert(argv.end(), {file.string(), std::to_string(page)});
    return runTool(argv).output;
}

// googletest builds a new fixture for each test, so each has its own folder: names such as
// plain.pdf can be used again, and a test may count the folder's entries exactly.
class DocumentSaveTest : public ::testing::Test {
protected:
    FixtureFolder folder;
};

TEST_F(DocumentSaveTest, FullRewritesOfEveryKindOfSourceAreSoundFiles)
{
    const auto plain = folder.makePdf("plain.pdf", 3);
    struct Case {
        std::string name;
        std::filesystem::path file;
        const char* password;
        std::string method;  // qpdf's stream method of the rewrite, empty when not encrypted
    };
    // The password column is the user's except for aes-256, which opens with the owner's, so both
    // ways into an encrypted source are taken.
    const std::vector<Case> cases = {
        {"plain", plain, "", ""},
        {"object streams", folder.withObjectStreams(plain, "objstm.pdf"), "", ""},
        {"rc4-40", folder.encrypt(plain, "rc40.pdf", "u", "o", 40), "u", "R2"},
        {"aes-128", folder.encrypt(plain, "aes128.pdf", "u", "o", 128, {"--use-aes=y"}), "u", "AESv2"},
        {"aes-256", folder.encrypt(plain, "aes256.pdf", "u", "o", 256), "o", "AESv3"},
        {"aes-256 object streams",
         folder.encrypt(folder.withObjectStreams(plain, "objstm2.pdf"), "aes256os.pdf", "u", "o", 256), "u", "AESv3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(c.file.c_str(), c.password), 0);
        const auto full = folder.file(c.name + "-full.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(full.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(full, c.password));
        const QpdfEncryption q = qpdfEncryption(full, c.password);
        EXPECT_EQ(q.encrypted, !c.method.empty());
        if (!c.method.empty()) {
            // R2 only marks the 40-bit case as encrypted; that revision has no crypt filters, so
            // qpdf names no stream method and an empty one is expected.
            EXPECT_EQ(q.streamMethod, c.method == "R2" ? "" : c.method);
            EXPECT_EQ(q.p, qpdfEncryption(c.file, c.password).p);
        }
        EXPECT_EQ(qpdfPageCount(full, c.password), 3);
        // The same objects (the security dictionary aside), under their own numbers.
        std::set<std::string> objects = qpdfObjects(c.file, c.password);
        // Two listings that both failed would compare equal, so the one of the source must hold
        // something first.
        EXPECT_FALSE(objects.empty());
        std::set<std::string> written = qpdfObjects(full, c.password);
        EXPECT_EQ(written, objects);
        EXPECT_NE(pageText(full, c.password, 3).find("Page 3"), std::string::npos);

        const auto bare = folder.file(c.name + "-bare.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(bare.c_str(), VTQPDFDocumentSaveWithoutSecurity, 0));
        EXPECT_TRUE(qpdfCheck(bare));
        EXPECT_FALSE(qpdfEncryption(bare).encrypted);
        EXPECT_NE(pageText(bare, "", 2).find("Page 2"), std::string::npos);
    }
}

TEST_F(DocumentSaveTest, FullRewriteOntoTheSourceKeepsTheDocumentReadable)
{
    const auto file = folder.makePdf("self.pdf", 4);
    const auto before = readBytes(file);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
    // An uncommon mode is set after loading, so that a replacement created with default rights
    // would be noticed.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(file));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 5);  // the pdf and its four page texts

    // The engine still reads what it opened (objects not yet loaded come from the old bytes), and
    // an update against the replaced file is refused.
    EXPECT_FALSE(doc.CanSaveIncrementally());
    setPageInt(doc, 3, "Rotate", 90);
    // An update would point by offset into bytes that the rewrite has replaced, so it is refused
    // even onto the document's own path.
    EXPECT_FALSE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
    ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(file));
    EXPECT_EQ(pageInt(file, nullptr, 3, "Rotate"), 90);
    EXPECT_NE(pageText(file, "", 4).find("Page 4"), std::string::npos);
    EXPECT_NE(before, readBytes(file));
}

// Two updates go onto each file from one loaded document: after the first, the document has to
// take the longer file as the base of the second, without being loaded again.
TEST_F(DocumentSaveTest, IncrementalUpdatesAppendedTwiceAreValid)
{
    const auto plain = folder.makePdf("plain.pdf", 3);
    const std::vector<std::pair<std::string, std::filesystem::path>> sources = {
        {"table", plain},
        {"xref stream", folder.withObjectStreams(plain, "objstm.pdf")},
        {"encrypted", folder.encrypt(plain, "aes.pdf", "u", "o", 128, {"--use-aes=y"})},
        {"encrypted R6 xref stream", folder.encrypt(folder.withObjectStreams(plain, "os2.pdf"), "aes6.pdf", "u", "o", 256)},
    };
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        const auto file = folder.file(name + "-inc.pdf");
        std::filesystem::copy_file(source, file);
        const std::string original = readBytes(file);
        // The case names steer the test: a name starting with "encrypted" is opened with the
        // password u, and one containing "xref stream" expects a stream as the update's table.
        // "encrypted R6 xref stream" is both, so renaming a case can change what is checked.
        const char* password = name.rfind("encrypted", 0) == 0 ? "u" : nullptr;
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), password), 0);
        ASSERT_TRUE(doc.CanSaveIncrementally());
        EXPECT_FALSE(doc.isDirty());

        // Nothing changed: nothing appended.
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        EXPECT_EQ(readBytes(file), original);

        setPageInt(doc, 1, "Rotate", 90);
        EXPECT_TRUE(doc.isDirty());
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        const std::string once = readBytes(file);
        ASSERT_GT(once.size(), original.size());
        // A source whose last table is a stream gets a stream again.
        const std::string appended = once.substr(original.size());
        // Both sides are truth values. For "table" a trailer is found and the name lacks "xref
        // stream", false and false; for "xref stream" no trailer is found, true and true. A
        // mismatch prints the last 300 bytes of the update.
        EXPECT_EQ(appended.find("trailer\r\n") == std::string::npos, name.find("xref stream") != std::string::npos)
            << appended.substr(appended.size() > 300 ? appended.size() - 300 : 0);
        EXPECT_EQ(once.compare(0, original.size(), original), 0);  // appended, the old bytes untouched
        EXPECT_TRUE(qpdfCheck(file, password ? password : ""));
        EXPECT_EQ(qpdfPageCount(file, password ? password : ""), 3);
        EXPECT_TRUE(doc.isDirty());  // sticky
        ASSERT_TRUE(doc.CanSaveIncrementally());

        // A full copy elsewhere in between changes nothing for the next update.
        const auto copy = folder.file(name + "-copy.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(copy.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(copy, password ? password : ""));
        ASSERT_TRUE(doc.CanSaveIncrementally());

        setPageInt(doc, 2, "Rotate", 180);
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        EXPECT_TRUE(qpdfCheck(file, password ? password : ""));
        const std::string twice = readBytes(file);
        EXPECT_EQ(twice.compare(0, once.size(), once), 0);
        EXPECT_EQ(pageInt(file, password, 1, "Rotate"), 90);
        EXPECT_EQ(pageInt(file, password, 2, "Rotate"), 180);
        EXPECT_NE(pageText(file, password ? password : "", 3).find("Page 3"), std::string::npos);
        if (password) {
            EXPECT_EQ(qpdfEncryption(file, password).streamMethod, qpdfEncryption(source, password).streamMethod);
        }
        // The tool that shares our core reads every revision too.
        EXPECT_EQ(runTool({"mutool", "info", "-p", password ? password : "", file.string()}).exitCode, 0);
    }
}

TEST_F(DocumentSaveTest, StreamDictionaryEditsAndGenerationsReachTheUpdate)
{
    // Object 4 has generation 3, the content stream 5 is referred to with it kept.
    const auto file = folder.file("gen.pdf");
    // The last argument gives object 4 its generation 3. The page refers to it as 4 3 R, so an
    // update that wrote it as 4 0 would leave that reference with no object.
    writeBytes(file, handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R>>"},
                                  {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                                  {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 5 0 R"
                                       "/Resources<</XObject<</X 4 3 R>>>>>>"},
                                  {4, "<</Type/XObject/Subtype/Form/BBox[0 0 10 10]/Length 0>>\nstream\n\nendstream"},
                                  {5, "<</Length 5>>\nstream\n/X Do\nendstream"}},
                                 "", {{4, 3}}));
    ASSERT_TRUE(qpdfCheck(file));

    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        pdf_obj* xobject = pdf_load_object(ctx, doc.GetDocument(), 4);
        // The rectangle is handed over to the dictionary, while the reference from pdf_load_object
        // belongs to the caller and is dropped after the change. Only the dictionary is touched,
        // not the stream data.
        pdf_dict_put_drop(ctx, xobject, PDF_NAME(BBox), pdf_new_rect(ctx, doc.GetDocument(), fz_make_rect(0, 0, 20, 30.5f)));
        pdf_drop_obj(ctx, xobject);
    }
    fz_catch(ctx) {
        FAIL() << fz_caught_message(ctx);
    }
    CollectingSink sink;
    ASSERT_TRUE(doc.SaveAsCopy(sink.sink(), VTQPDFDocumentSaveIncremental, 0));
    EXPECT_NE(sink.bytes.find("4 3 obj"), std::string::npos) << sink.bytes;
    EXPECT_NE(sink.bytes.find("/BBox [0 0 20 30.5]"), std::string::npos) << sink.bytes;
    EXPECT_NE(sink.bytes.find(" 00003 n"), std::string::npos);
    // PDF has no exponent notation, so a number printed like 1e-05 would be unreadable.
    EXPECT_EQ(sink.bytes.find("e-"), std::string::npos);
    writeBytes(file, readBytes(file) + sink.bytes);
    EXPECT_TRUE(qpdfCheck(file));
    const ToolResult shown = runTool({"qpdf", "--show-object=4,3", file.string()});
    EXPECT_NE(shown.output.find("30.5"), std::string::npos) << shown.output;
}

// The engine is not told whether the caller kept a sink's bytes, so each save has to start from
// the file as it stands: what was appended is the base, and what was dropped must be written
// again.
TEST_F(DocumentSaveTest, SinkUpdatesAreBasedOnWhatTheCallerAppended)
{
    const auto file = folder.makePdf("sink.pdf", 2);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
    const auto size0 = std::filesystem::file_size(file);
    // An update the caller drops is simply not the base of the next one.
    {
        setPageInt(doc, 1, "UserUnit", 2);
        CollectingSink dropped;
        // The UserUnit edit goes into this discarded update. Later rounds still expect it in the
        // file, so a finished save to a sink must not count the object as written.
        ASSERT_TRUE(doc.SaveAsCopy(dropped.sink(), VTQPDFDocumentSaveIncremental, 0));
        ASSERT_FALSE(dropped.bytes.empty());
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Round 0 turns page 0 to 90, round 1 page 1 to 180, round 2 page 0 to 270.
        setPageInt(doc, round % 2, "Rotate", 90 * (round + 1));
        CollectingSink sink;
        // Values outside 1 to 3 behave as an update.
        ASSERT_TRUE(doc.SaveAsCopy(sink.sink(), round == 0 ? static_cast<_VTQPDFDocumentSaveType>(0)
                                                          : static_cast<_VTQPDFDocumentSaveType>(9), 0));
        EXPECT_EQ(sink.bytes.find("%PDF"), std::string::npos);
        // Round 2 therefore builds on the file as round 0 left it.
        if (round == 1)
            continue;  // not appended
        writeBytes(file, readBytes(file) + sink.bytes);
        EXPECT_TRUE(qpdfCheck(file));
        EXPECT_EQ(pageInt(file, nullptr, round % 2, "Rotate"), 90 * (round + 1));
        EXPECT_EQ(pageInt(file, nullptr, 1, "UserUnit"), 2);
    }
    EXPECT_GT(std::filesystem::file_size(file), size0);

    // One changed object: that object alone, a table of one subsection, /Prev to the last table.
    const auto small = folder.makePdf("one.pdf", 1);
    const std::string before = readBytes(small);
    VTQPDFDocument one;
    ASSERT_EQ(one.LoadDocument(small.c_str(), nullptr), 0);
    volatile int pageNum = 0;
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        pageNum = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, one.GetDocument(), 0));
    }
    fz_catch(ctx) {
        FAIL();
    }
    setPageInt(one, 0, "Rotate", 90);
    CollectingSink update;
    ASSERT_TRUE(one.SaveAsCopy(update.sink(), VTQPDFDocumentSaveIncremental, 0));
    const std::string& u = update.bytes;
    // First and last match being the same place means exactly one object; endobj does not match,
    // having no space before its last three letters.
    EXPECT_EQ(u.find(" obj"), u.rfind(" obj"));
    EXPECT_NE(u.find("\r\n" + std::to_string(pageNum) + " 0 obj"), std::string::npos);
    const size_t table = u.find("xref\r\n");
    ASSERT_NE(table, std::string::npos);
    // The compared length is 6 for "xref" and its line end, the digits of the number, and 4 for "
    // 1" and its line end: 12 in all if the page were object 12.
    EXPECT_EQ(u.compare(table, 6 + std::to_string(pageNum).size() + 4, "xref\r\n" + std::to_string(pageNum) + " 1\r\n"), 0);
    // Ten skips the nine letters of startxref and one line-end character. The last occurrence is
    // taken, as it belongs to the newest table, and the number runs up to the next line end.
    const size_t oldStart = before.rfind("startxref") + 10;
    const std::string oldXref = before.substr(oldStart, before.find_first_of("\r\n", oldStart) - oldStart);
    EXPECT_NE(u.find("/Prev " + oldXref), std::string::npos) << u;
    // Offsets count from the start of the whole file, though the sink sees only the update: with
    // 1000 old bytes and the table at 200 in the update, startxref has to say 1200.
    EXPECT_NE(u.find("startxref\r\n" + std::to_string(before.size() + table) + "\r\n%%EOF"), std::string::npos) << u;
    // A file changed behind the engine's back is no base for an update.
    writeBytes(file, readBytes(file) + "\n% someone else\n");
    EXPECT_FALSE(doc.CanSaveIncrementally());
    EXPECT_FALSE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
}

TEST_F(DocumentSaveTest, NewEncryptionOfEveryAlgorithm)
{
    const auto plain = folder.makePdf("plain.pdf", 2);
    struct Case {
        const char* name;
        _VTQPDFDocumentEncryptAlgo algorithm;
        const char* user;
        const char* owner;
        bool metadata;
        int revision;
        const char* method;
    };
    // An owner password may be empty, the user's then serving for both, and so may the user's,
    // which gives a file that opens without asking. The last row passes 7, no known algorithm, and
    // a user password with a non-ASCII letter in UTF-8.
    const std::vector<Case> cases = {
        {"rc4", VTQPDFDocumentEncryptAlgoRC4, "user", "owner", true, 4, "RC4"},
        {"aes128 owner only", VTQPDFDocumentEncryptAlgoAES128, "", "owner", true, 4, "AESv2"},
        {"aes256", VTQPDFDocumentEncryptAlgoAES256, "user", "owner", true, 6, "AESv3"},
        {"aes256 clear metadata", VTQPDFDocumentEncryptAlgoAES256, "user", "", false, 6, "AESv3"},
        {"unknown value is rc4", static_cast<_VTQPDFDocumentEncryptAlgo>(7), "u\xC3\xA9", "o", true, 4, "RC4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(plain.c_str(), nullptr), 0);
        doc.SetUserPassword(c.user);
        doc.SetOwnerPassword(c.owner);
        doc.SetEncryptAlgorithm(c.algorithm);
        doc.SetEncryptMetadata(c.metadata);
        _VTQPDFDocumentPermissionsInfo perms;
        // A new permissions record grants everything, so clearing one field denies copying alone.
        perms.allowsCopying = 0;
        doc.SetPermissionsInfo(perms);
        // Old bytes in clear cannot be encrypted by appending to them, so new security leaves only
        // a full save.
        EXPECT_FALSE(doc.CanSaveIncrementally());
        const auto out = folder.file(std::string(c.name) + ".pdf");
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        // *c.owner looks at the first character, so an empty owner string selects the user
        // password.
        EXPECT_TRUE(qpdfCheck(out, *c.owner ? c.owner : c.user));
        const std::string user = c.user;
        const std::string owner = *c.owner ? c.owner : c.user;
        for (const std::string& password : {user, owner}) {
            const QpdfEncryption q = qpdfEncryption(out, password);
            ASSERT_TRUE(q.encrypted) << password;
            EXPECT_EQ(q.revision, c.revision);
            EXPECT_EQ(q.streamMethod, c.method);
            EXPECT_EQ(q.stringMethod, c.method);
            // 0xFFFFFDEC is the word with every right, 0xFFFFFFFC, less 0x10 for copying and less
            // 0x200 for extraction for accessibility, which goes with it; the two lowest bits are
            // reserved as 0.
            EXPECT_EQ(static_cast<uint32_t>(q.p), 0xFFFFFDECu);
            EXPECT_EQ(q.ownerSupplied, password == owner);
            const auto decrypted = folder.file(std::string(c.name) + "-dec.pdf");
            const ToolResult r = runTool({"qpdf", "--decrypt", "--password=" + password, out.string(), decrypted.string()});
            EXPECT_EQ(r.exitCode, 0) << r.output;
            EXPECT_NE(pageText(decrypted, "", 2).find("Page 2"), std::string::npos);
        }
        // Our own reading of it agrees.
        VTQPDFDocument back;
        ASSERT_EQ(back.LoadDocument(out.c_str(), *c.owner ? c.owner : c.user), 0);
        EXPECT_EQ(back.GetEncryptAlgorithm(), c.algorithm == 7 ? VTQPDFDocumentEncryptAlgoRC4 : c.algorithm);
        EXPECT_EQ(back.GetPermissions(), 2);  // an empty owner password is the user password
        EXPECT_EQ(back.GetPermissionsInfo().allowsCopying, 0u);
        // The passwords stay for later saves; without security means without, and clearing works.
        const auto bare = folder.file(std::string(c.name) + "-bare.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(bare.c_str(), VTQPDFDocumentSaveWithoutSecurity, 0));
        EXPECT_FALSE(qpdfEncryption(bare).encrypted);
        // Setting an empty user password does not take the security off: it still counts as a
        // password, even in the case whose owner password is empty too. ClearPasswords is what
        // brings back the plain state, and with it the possibility of an update.
        doc.SetUserPassword("");
        EXPECT_TRUE(doc.GetCrypt().HasPassword());
        doc.ClearPasswords();
        EXPECT_TRUE(doc.CanSaveIncrementally());
        ASSERT_TRUE(doc.SaveAsCopy(bare.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_FALSE(qpdfEncryption(bare).encrypted);
        EXPECT_TRUE(qpdfCheck(bare));
    }
}

// Whatever rights are granted, the permission word written keeps the bits the format reserves
// (bits 1-2 clear, 7-8 and 13-32 set), and reading the file back gives the rights and the
// permission state of a password-secured file, as for one qpdf secured: restricted, and
// unlocked with the owner password, even when every right is granted.
TEST_F(DocumentSaveTest, PermissionWordsKeepTheReservedBits)
{
    const auto plain = folder.makePdf("plain.pdf", 1);
    using Field = uint32_t _VTQPDFDocumentPermissionsInfo::*;
    const Field fields[] = {&_VTQPDFDocumentPermissionsInfo::allowsPrinting,
                            &_VTQPDFDocumentPermissionsInfo::allowsHighQualityPrinting,
                            &_VTQPDFDocumentPermissionsInfo::allowsCopying,
                            &_VTQPDFDocumentPermissionsInfo::allowsDocumentChanges,
                            &_VTQPDFDocumentPermissionsInfo::allowsDocumentAssembly,
                            &_VTQPDFDocumentPermissionsInfo::allowsCommenting,
                            &_VTQPDFDocumentPermissionsInfo::allowsFormFieldEntry};
    // Everything allowed, nothing allowed, each right alone denied, each right alone allowed.
    std::vector<_VTQPDFDocumentPermissionsInfo> combinations(2);
    // Entry 0 keeps the defaults, everything allowed, and entry 1 allows nothing. The seven pairs
    // added below make 16 combinations, the single denials at even positions, saved with AES-128,
    // and the single grants at odd ones, saved with AES-256.
    combinations[1] = {0, 0, 0, 0, 0, 0, 0};
    for (Field f : fields) {
        _VTQPDFDocumentPermissionsInfo denied, allowed = {0, 0, 0, 0, 0, 0, 0};
        denied.*f = 0;
        allowed.*f = 1;
        combinations.push_back(denied);
        combinations.push_back(allowed);
    }
    for (size_t i = 0; i < combinations.size(); ++i) {
        const _VTQPDFDocumentPermissionsInfo& rights = combinations[i];
        SCOPED_TRACE(i);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(plain.c_str(), nullptr), 0);
        doc.SetUserPassword("user");
        doc.SetOwnerPassword("owner");
        doc.SetEncryptAlgorithm(i % 2 ? VTQPDFDocumentEncryptAlgoAES256 : VTQPDFDocumentEncryptAlgoAES128);
        doc.SetPermissionsInfo(rights);
        const auto out = folder.file("rights-" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out, "owner"));
        const QpdfEncryption q = qpdfEncryption(out, "user");
        ASSERT_TRUE(q.encrypted);
        const uint32_t p = static_cast<uint32_t>(q.p);
        EXPECT_EQ(p & 0x3u, 0u) << std::hex << p;
        // 0xFFFFF0C0 is bits 7 and 8 (0xC0) together with bits 13 to 32 (0xFFFFF000); the bits
        // left out above the lowest two, 3 to 6 and 9 to 12, are the ones rights may change.
        EXPECT_EQ(p & 0xFFFFF0C0u, 0xFFFFF0C0u) << std::hex << p;

        for (const char* password : {"user", "owner"}) {
            VTQPDFDocument back;
            ASSERT_EQ(back.LoadDocument(out.c_str(), password), 0);
            EXPECT_EQ(back.GetPermissions(), std::string(password) == "owner" ? 2 : 1) << password;
            // The rights read back are those stored in the file, whichever password opened it; the
            // owner's freedom shows in GetPermissions, 2 against 1 for the user.
            for (Field f : fields)
                EXPECT_EQ(back.GetPermissionsInfo().*f != 0, rights.*f != 0) << password;
        }
    }
}

TEST_F(DocumentSaveTest, MetadataInClearAndAttachmentsOnly)
{
    const std::string xml = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    const auto file = folder.file("meta.pdf");
    // The attached text is 17 bytes long and its /Length is written by hand, so the two have to
    // change together; the packet's length is computed. The catalogue reaches the attachment
    // through the name tree, object 5 and then 4.
    writeBytes(file, handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R/Metadata 3 0 R/Names<</EmbeddedFiles<</Names[(a.txt) 5 0 R]>>>>>>"},
                                  {2, "<</Type/Pages/Kids[]/Count 0>>"},
                                  {3, "<</Type/Metadata/Subtype/XML/Length " + std::to_string(xml.size()) + ">>\nstream\n" + xml + "\nendstream"},
                                  {4, "<</Type/EmbeddedFile/Length 17>>\nstream\nattached secret!!\nendstream"},
                                  {5, "<</Type/Filespec/F(a.txt)/UF(a.txt)/EF<</F 4 0 R>>>>"}},
                                 "/Info 6 0 R"));
    ASSERT_TRUE(qpdfCheck(file));
    struct Case {
        const char* name;
        bool metadata;
        bool attachments;
        bool xmlInClear;
        bool attachmentInClear;
    };
    // In the attachments-only case the packet is expected in clear although metadata encryption is
    // switched on: the type outweighs that switch.
    for (const Case& c : {Case{"all", true, false, false, false}, Case{"clear metadata", false, false, true, false},
                          Case{"attachments only", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
        doc.SetUserPassword("u");
        doc.SetOwnerPassword("o");
        doc.SetEncryptAlgorithm(VTQPDFDocumentEncryptAlgoAES256);
        doc.SetEncryptMetadata(c.metadata);
        doc.SetEncryptType(c.attachments ? VTQPDFDocumentEncryptAttachments : VTQPDFDocumentEncryptAll);
        const auto out = folder.file(std::string(c.name) + ".pdf");
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out, "u"));
        const std::string bytes = readBytes(out);
        EXPECT_EQ(bytes.find("xmpmeta") != std::string::npos, c.xmlInClear);
        EXPECT_EQ(bytes.find("attached secret") != std::string::npos, c.attachmentInClear);
        // qpdf decrypts the attachment of a fully encrypted file; for an attachments-only file it
        // shows the stream as stored, so there the check is only that it is not in clear.
        if (!c.attachments) {
            const auto shown = runTool({"qpdf", "--password=u", "--show-object=4", "--raw-stream-data", out.string()});
            EXPECT_NE(shown.output.find("attached secret!!"), std::string::npos) << shown.output;
        }
    }
}

TEST_F(DocumentSaveTest, NewPasswordsOnAnEncryptedSourceReplaceItsSecurity)
{
    const auto plain = folder.makePdf("plain.pdf", 1);
    const auto source = folder.encrypt(plain, "rc4.pdf", "old", "oldowner", 40);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(source.c_str(), "old"), 0);
    doc.SetUserPassword("new");
    doc.SetEncryptAlgorithm(VTQPDFDocumentEncryptAlgoAES256);
    // An update would leave the old part under the old key while the trailer names the new
    // security, so replacing passwords needs a full save.
    EXPECT_FALSE(doc.SaveAsCopy(source.c_str(), VTQPDFDocumentSaveIncremental, 0));
    const auto out = folder.file("new.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out, "new"));
    EXPECT_EQ(qpdfEncryption(out, "new").streamMethod, "AESv3");
    VTQPDFDocument back;
    // 4 is how LoadDocument answers a wrong password here, where 0 is success.
    EXPECT_EQ(back.LoadDocument(out.c_str(), "old"), 4);
    VTQPDFDocument again;
    EXPECT_EQ(again.LoadDocument(out.c_str(), "new"), 0);
    // The permission word never set denies everything.
    EXPECT_EQ(static_cast<uint32_t>(qpdfEncryption(out, "new").p) & 0xF3C, 0u);
}

TEST_F(DocumentSaveTest, FailedWritesLeaveTheFilesAsTheyWere)
{
    const auto file = folder.makePdf("keep.pdf", 2);
    const std::string original = readBytes(file);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
    // Without a pending change an update writes nothing, and the incremental saves below would
    // have no write that could fail.
    setPageInt(doc, 0, "Rotate", 90);

    // A sink that fails like a full disk, at the first block and half-way.
    CollectingSink whole;
    ASSERT_TRUE(doc.SaveAsCopy(whole.sink(), VTQPDFDocumentSaveFull, 0));
    for (long long failAt : {0LL, 10LL, static_cast<long long>(whole.bytes.size() / 2)}) {
        for (auto type : {VTQPDFDocumentSaveIncremental, VTQPDFDocumentSaveFull, VTQPDFDocumentSaveWithoutSecurity}) {
            if (type == VTQPDFDocumentSaveIncremental && failAt > 10)
                continue;  // the update is shorter than that
            CollectingSink failing;
            failing.failAfter = failAt;
            EXPECT_FALSE(doc.SaveAsCopy(failing.sink(), type, 0)) << type << " " << failAt;
        }
    }
    // Unwritable targets: below a file, and a folder in the way.
    const auto below = folder.file("keep.pdf") / "x.pdf";
    // keep.pdf is a file, so nothing can be created under its name; the save must report that and
    // leave keep.pdf alone.
    EXPECT_FALSE(doc.SaveAsCopy(below.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_FALSE(doc.SaveAsCopy(below.c_str(), VTQPDFDocumentSaveIncremental, 0));
    std::filesystem::create_directory(folder.file("dir.pdf"));
    EXPECT_FALSE(doc.SaveAsCopy(folder.file("dir.pdf").c_str(), VTQPDFDocumentSaveFull, 0));
    // The casts choose the overload, path or sink; a bare nullptr would fit both and not compile.
    EXPECT_FALSE(doc.SaveAsCopy(static_cast<const char*>(nullptr), VTQPDFDocumentSaveFull, 0));
    EXPECT_FALSE(doc.SaveAsCopy(static_cast<FPDF_FILEWRITE*>(nullptr), VTQPDFDocumentSaveFull, 0));
    EXPECT_EQ(readBytes(file), original);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("dir.pdf")));
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(e.path().filename().string().find(".keep.pdf."), std::string::npos) << e.path();
    // An update is refused onto a file that is not the document's source.
    const auto other = folder.makePdf("other.pdf", 1);
    const std::string otherBytes = readBytes(other);
    EXPECT_FALSE(doc.SaveAsCopy(other.c_str(), VTQPDFDocumentSaveIncremental, 0));
    EXPECT_EQ(readBytes(other), otherBytes);
    // After all that, the real save still works.
    ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
    EXPECT_TRUE(qpdfCheck(file));
}

TEST_F(DocumentSaveTest, NewDocumentsAndUnreferencedObjects)
{
    VTQPDFDocument created;
    ASSERT_TRUE(created.CreateNewDocument());
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        pdf_document* pdf = created.GetDocument();
        pdf_obj* page = pdf_add_page(ctx, pdf, fz_make_rect(0, 0, 300, 400), 0, nullptr, nullptr);
        // -1 puts the page at the end. The page tree then holds its own reference, so the one from
        // pdf_add_page is dropped.
        pdf_insert_page(ctx, pdf, -1, page);
        pdf_drop_obj(ctx, page);
    }
    fz_catch(ctx) {
        FAIL() << fz_caught_message(ctx);
    }
    CollectingSink sink;
    ASSERT_TRUE(created.SaveAsCopy(sink.sink(), VTQPDFDocumentSaveFull, 0));
    // Fifteen bytes: eight for %PDF-1.7, two for the line end, the percent sign, and four bytes
    // above 127, by which tools recognise the file as binary.
    EXPECT_EQ(sink.bytes.compare(0, 15, "%PDF-1.7\r\n%\xA1\xB3\xC5\xD7"), 0);
    EXPECT_NE(sink.bytes.find("xref\r\n0 "), std::string::npos);
    EXPECT_NE(sink.bytes.find("/Info "), std::string::npos);
    EXPECT_NE(sink.bytes.find("/ID["), std::string::npos);
    const auto file = folder.file("new.pdf");
    writeBytes(file, sink.bytes);
    EXPECT_TRUE(qpdfCheck(file));
    EXPECT_EQ(qpdfPageCount(file), 1);
    // An update of a new document has nothing to be appended to.
    CollectingSink update;
    EXPECT_FALSE(created.SaveAsCopy(update.sink(), VTQPDFDocumentSaveIncremental, 0));

    // Numbers are printed as plain decimals; an object no one refers to is not carried over.
    const auto loose = folder.file("loose.pdf");
    // Object 7 is reached through /Extra alone, 8 by nothing. The numbers in 7 are edge cases of
    // printing: common formatting would turn 0.00001 into an exponent, and 2147483647 is the
    // largest signed 32-bit integer.
    writeBytes(loose, handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R/Extra 7 0 R>>"}, {2, "<</Type/Pages/Kids[]/Count 0>>"},
                                   {7, "<</Loose (kept) /Real 0.00001 /Big 2147483647 /Small -0.5>>"},
                                   {8, "<</Orphan (gone)>>"}}));
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(loose.c_str(), nullptr), 0);
    CollectingSink full;
    ASSERT_TRUE(doc.SaveAsCopy(full.sink(), VTQPDFDocumentSaveFull, 0));
    EXPECT_NE(full.bytes.find("7 0 obj\r\n<</Loose (kept)/Real 0.00001/Big 2147483647/Small -0.5>>"), std::string::npos) << full.bytes;
    EXPECT_EQ(full.bytes.find("Orphan"), std::string::npos);
    EXPECT_NE(full.bytes.find("%PDF-1.4"), std::string::npos);
}

// The free entries of the last cross-reference table of a file, walked from entry 0 along
// their links: true when every free entry is met once and the walk ends back at 0.
bool freeListIsWhole(const std::string& bytes)
{
    // The newline in front keeps startxref from matching, and searching from the end finds the
    // newest table. Without a table written as text the answer is false.
    const size_t at = bytes.rfind("\nxref");
    if (at == std::string::npos)
        return false;
    // Skips the five matched characters and one more of the line end; the extraction passes over
    // what whitespace remains.
    std::istringstream in(bytes.substr(at + 6));
    std::map<long long, long long> next;  // free number -> the next free number
    long long first = 0, count = 0;
    // Each pass reads one subsection heading, first number and count. The loop ends at the word
    // trailer, where reading a number fails.
    while (in >> first >> count) {
        for (long long i = 0; i < count; ++i) {
            long long field = 0;
            int gen = 0;
            char type = 0;
            in >> field >> gen >> type;
            // Only in a free entry is the first field the next free number; in one of type n it is
            // a byte offset.
            if (type == 'f')
                next[first + i] = field;
        }
    }
    // With links 0 to 7, 7 to 8 and 8 to 0 the walk meets three numbers, all there are, and the
    // list is whole. Were 7 linked to 0, entry 8 would not be met and the sizes would differ, 2
    // against 3. A link to an unlisted number, or back to one already met other than 0, gives
    // false at once.
    std::set<long long> met;
    long long num = 0;
    do {
        if (!next.count(num) || !met.insert(num).second)
            return false;
        num = next[num];
    } while (num != 0);
    return met.size() == next.size();
}

// What the file held without referring to it (an old revision's content stream, dictionaries
// only such objects reach, a cycle of them) stays out of a complete rewrite, from a table or from
// object streams, written plain or packed; what the trailer reaches is all there.
TEST_F(DocumentSaveTest, AFullRewriteCarriesOnlyWhatTheTrailerReaches)
{
    const std::string shown = "BT /F1 12 Tf 20 50 Td (Shown) Tj ET";
    const std::string old = "BT /F1 12 Tf 20 50 Td (SECRET) Tj ET";
    // Objects 1 to 5 hang on the catalogue and 6 on /Info. Nothing refers to 7 or 8, 8 leads to 9,
    // and 10 and 11 refer to each other, so asking merely whether an object is referred to would
    // keep three of them. 11 has no SECRET in it, so only the final count shows whether it was
    // left out.
    const std::string source = handMadePdf(
        {{1, "<</Type/Catalog/Pages 2 0 R>>"},
         {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
         {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]/Resources<</Font<</F1 5 0 R>>>>/Contents 4 0 R>>"},
         {4, "<</Length " + std::to_string(shown.size()) + ">>stream\n" + shown + "\nendstream"},
         {5, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"},
         {6, "<</Title (Report)>>"},
         {7, "<</Length " + std::to_string(old.size()) + ">>stream\n" + old + "\nendstream"},
         {8, "<</Old (SECRET)/Leaf 9 0 R>>"},
         {9, "<</Leaf (SECRET)>>"},
         {10, "<</Next 11 0 R/Text (SECRET)>>"},
         {11, "<</Next 10 0 R>>"}},
        "/Info 6 0 R");
    struct Case {
        const char* name;
        bool objectStreams;  // the source packs its dictionaries into object streams
        bool pack;           // the rewrite is asked to pack
    };
    const Case cases[] = {{"table", false, false}, {"object streams", true, false}, {"packed", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plain = folder.file("plain.pdf"), in = folder.file("in.pdf"), out = folder.file("out.pdf");
        writeBytes(plain, source);
        if (c.objectStreams) {
            // qpdf drops unreachable objects by default, so it is told to keep them, and the count
            // of 11 proves they are in the source; otherwise the case could pass without testing
            // anything. Object streams need version 1.5.
            const ToolResult made = runTool({"qpdf", "--object-streams=generate", "--preserve-unreferenced", "--min-version=1.5",
                                             plain.string(), in.string()});
            ASSERT_EQ(made.exitCode, 0) << made.output;
            ASSERT_EQ(qpdfObjects(in).size(), 11u);
        } else {
            std::filesystem::copy_file(plain, in, std::filesystem::copy_options::overwrite_existing);
        }
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        if (c.pack)
            doc.PackObjects();
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
        // The --qdf form is uncompressed and unpacked, so a plain text search also sees what was
        // inside streams.
        const ToolResult qdf = runTool({"qpdf", "--qdf", "--object-streams=disable", out.string(), "-"});
        EXPECT_EQ(qdf.output.find("SECRET"), std::string::npos) << qdf.output;
        EXPECT_NE(qdf.output.find("(Report)"), std::string::npos);
        // The catalogue, the page tree, the page, its content and font, the information dictionary
        // (qpdf renumbers what it packs).
        EXPECT_EQ(qpdfObjects(out).size(), 6u);
        EXPECT_NE(pageText(out, "", 1).find("Shown"), std::string::npos);
        // The helper reads a table written as text, so the check is confined to the round where
        // neither source nor rewrite is packed.
        if (!c.objectStreams && !c.pack) {
            EXPECT_TRUE(freeListIsWhole(readBytes(out)));
        }
    }
}

}  // namespace

// The XMP dates a save stamps: the element's and the attribute's value take the new date, a
// packet without xmp:ModifyDate gets it, and two packets that differ only in those dates read
// the same once both are given one date (as the signature's change check compares them).
TEST(XMPDatesTest, TheDatesTakeTheNewValueWhereverThePacketKeepsThem)
{
    const std::string rdf = "<x:xmpmeta><rdf:RDF>";
    const std::string end = "</rdf:RDF></x:xmpmeta>";
    struct Case {
        std::string packet, stamped;
    };
    // The second row keeps its attribute form and its CreateDate. The third has no date, so a
    // description with its own xmp namespace goes in just before the closing rdf:RDF tag. The last
    // has no packet to stamp and comes back as it was.
    const Case cases[] = {
        {rdf + "<d><xmp:ModifyDate>2023</xmp:ModifyDate><xmp:MetadataDate>2023</xmp:MetadataDate></d>" + end,
         rdf + "<d><xmp:ModifyDate>NOW</xmp:ModifyDate><xmp:MetadataDate>NOW</xmp:MetadataDate></d>" + end},
        {rdf + "<d xmp:ModifyDate=\"2023\" xmp:CreateDate='2020'/>" + end,
         rdf + "<d xmp:ModifyDate=\"NOW\" xmp:CreateDate='2020'/>" + end},
        {rdf + "<d/>" + end,
         rdf + "<d/><rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><xmp:ModifyDate>NOW"
               "</xmp:ModifyDate></rdf:Description>\n" + end},
        {"no packet at all", "no packet at all"},
    };
    for (const Case& c : cases) {
        const std::string stamped = VTQXMPWithModifyDate(c.packet, "NOW");
        EXPECT_EQ(stamped, c.stamped) << c.packet;
        // Stamping twice must equal stamping once with the last date. In the third row the first
        // call adds the element, and the second has to find it and empty it, not add another.
        EXPECT_EQ(VTQXMPWithModifyDate(stamped, ""), VTQXMPWithModifyDate(c.packet, "")) << c.packet;
    }
}

// A title, author or subject set anew goes into the metadata stream as well, where readers that
// take it first look: replaced where the packet holds it (an element, an attribute, an empty
// element), added where it does not, escaped as XML; other keys leave the packet alone.
TEST(XMPInfoTest, TheInformationSetIsTheMetadatasToo)
{
    const std::string rdf = "<x:xmpmeta><rdf:RDF>";
    const std::string end = "</rdf:RDF></x:xmpmeta>";
    // A value the packet lacks is added in a description of its own, which declares the dc prefix
    // because the packet may not.
    const std::string dc = "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">";
    struct Case {
        std::string key, value, packet, expected;
    };
    // In the first row two language entries shrink to one x-default. In the second dc:creatorX
    // must survive, so a name is matched whole and not by its beginning. The Keywords row keeps
    // the attribute's single quotes and still escapes the double ones. Title and Subject go into
    // an rdf:Alt, Author into an rdf:Seq, and Producer stays plain text.
    const Case cases[] = {
        {"Title", "New & <better>",
         rdf + "<d><dc:title><rdf:Alt><rdf:li xml:lang=\"en\">Old</rdf:li><rdf:li xml:lang=\"x-default\">Old</rdf:li>"
               "</rdf:Alt></dc:title><dc:format>application/pdf</dc:format></d>" + end,
         rdf + "<d><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">New &amp; &lt;better&gt;</rdf:li></rdf:Alt>"
               "</dc:title><dc:format>application/pdf</dc:format></d>" + end},
        {"Author", "Zo\u00eb M\u00fcller", rdf + "<d><dc:creator/><dc:creatorX>x</dc:creatorX></d>" + end,
         rdf + "<d><dc:creator><rdf:Seq><rdf:li>Zo\u00eb M\u00fcller</rdf:li></rdf:Seq></dc:creator>"
               "<dc:creatorX>x</dc:creatorX></d>" + end},
        {"Subject", "About", rdf + "<d/>" + end,
         rdf + "<d/>" + dc + "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">About</rdf:li></rdf:Alt>"
               "</dc:description></rdf:Description>\n" + end},
        {"Keywords", "a, \"b\"", rdf + "<d pdf:Keywords='old' pdf:Producer=\"p\"/>" + end,
         rdf + "<d pdf:Keywords='a, &quot;b&quot;' pdf:Producer=\"p\"/>" + end},
        {"Producer", "me", rdf + "<d><pdf:Producer>old</pdf:Producer></d>" + end,
         rdf + "<d><pdf:Producer>me</pdf:Producer></d>" + end},
        {"ModDate", "D:2024", rdf + "<d/>" + end, rdf + "<d/>" + end},
        {"Title", "T", "no packet at all", "no packet at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTQXMPWithInfo(c.packet, c.key, c.value), c.expected) << c.key << " in " << c.packet;
}

// Set through the document and saved, the title and author read the same in the information
// dictionary and in the metadata (pdfinfo -meta), and a title whose letters all have a place in
// PDFDocEncoding is written in it, not as UTF-16.
TEST_F(DocumentSaveTest, InformationSetReachesTheMetadataAndKeepsItsEncoding)
{
    const std::string packet = "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf="
                               "\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li "
                               "xml:lang=\"x-default\">Old title</rdf:li></rdf:Alt></dc:title></rdf:Description>"
                               "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    const auto source = folder.file("info.pdf");
    // The title stands in both places at the start and neither has an author, so one value has to
    // be replaced and the other added.
    writeBytes(source, handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R/Metadata 4 0 R>>"},
                                    {2, "<</Type/Pages/Kids[5 0 R]/Count 1>>"},
                                    {3, "<</Title(Old title)>>"},
                                    {5, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>"},
                                    {4, "<</Type/Metadata/Subtype/XML/Length " + std::to_string(packet.size()) +
                                            ">>stream\n" + packet + "\nendstream"}},
                               "/Info 3 0 R"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(source.c_str(), nullptr), 0);
    const std::u16string title = u"Handbuch f\u00fcr Dvipdfmx", author = u"Zo\u00eb";
    ASSERT_TRUE(document.SetInfo("Title", reinterpret_cast<const unsigned short*>(title.data()), int(title.size())));
    ASSERT_TRUE(document.SetInfo("Author", reinterpret_cast<const unsigned short*>(author.data()), int(author.size())));
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    const std::string meta = runTool({"pdfinfo", "-meta", out.string()}).output;
    EXPECT_NE(meta.find("Handbuch f\u00fcr Dvipdfmx"), std::string::npos) << meta;
    EXPECT_EQ(meta.find("Old title"), std::string::npos) << meta;
    EXPECT_NE(meta.find("<dc:creator><rdf:Seq><rdf:li>Zo\u00eb</rdf:li></rdf:Seq></dc:creator>"), std::string::npos);
    const std::string info = runTool({"pdfinfo", out.string()}).output;
    EXPECT_NE(info.find("Title:           Handbuch f\u00fcr Dvipdfmx"), std::string::npos) << info;
    const std::string infoObject = runTool({"qpdf", "--qdf", "--object-streams=disable", out.string(), "-"}).output;
    // \xfc is the one byte for the u with umlaut in PDFDocEncoding; UTF-16 would start with FE FF
    // and put a zero byte before each of these letters. The escape ends at r, which is no hex
    // digit; a letter from a to f there would be taken into it.
    EXPECT_NE(infoObject.find("/Title (Handbuch f\xfcr Dvipdfmx)"), std::string::npos);
}

// A change taken back leaves nothing for an update to carry, whether the file kept the object on
// its own or in an object stream: the document is not dirty and the file keeps its bytes.
TEST_F(DocumentSaveTest, AnObjectPutBackAsItWasReadIsNoChange)
{
    const auto plain = folder.makePdf("plain.pdf", 2);
    const std::vector<std::pair<std::string, std::filesystem::path>> sources = {
        {"table", plain},
        {"object streams", folder.withObjectStreams(plain, "objstm.pdf")},
    };
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        const auto file = folder.file(name + "-back.pdf");
        std::filesystem::copy_file(source, file);
        const std::string original = readBytes(file);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
        // Confirms that 0 is what the page reads as, since writing 0 below is meant as the way
        // back. pageInt opens the file on its own and does not disturb doc.
        ASSERT_EQ(pageInt(file, nullptr, 1, "Rotate"), 0);
        setPageInt(doc, 1, "Rotate", 90);
        EXPECT_TRUE(doc.isDirty());
        setPageInt(doc, 1, "Rotate", 0);
        // Dirty means different from what was read, not merely touched: the value 90 makes it true
        // and putting 0 back makes it false.
        EXPECT_FALSE(doc.isDirty());
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        EXPECT_EQ(readBytes(file), original);
    }
}
