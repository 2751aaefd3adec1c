/*
 * Signs small PDFs with test certificates and checks what verification says about them, whether
 * untouched, forged or changed. Usually a source PDF is built, signtest::signWidget signs one
 * widget into a new file, and OpenSignature reopens that file and picks the signature to judge.
 * The tests of later changes append an update to a signed file and look at the comparison of both
 * revisions, first as a whole through VerifyDocument, then step by step through GetModifyInfo and
 * GetmodifyDict. The others cover time stamps, PKCS#12 files, folders of trusted certificates and
 * trust lists.
 */
#include "signature/class_new/VTQPDFSignature.h"
#include "signature/class_new/VTQPDFX509.h"
#include "signature/yopenssl/openssl_verfy.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"
#include "support/TsaResponder.h"

#include "support/SignTestSupport.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::pkiFile;
using orlo::test::runTool;
using signtest::fileBytes;

// One page with the signature widget "Approval" (listed in the form) and a second widget "Stamp".
std::filesystem::path verifySource(const FixtureFolder& dir)
{
    // Without object streams the field names stay readable in the file's bytes, which lets a test
    // find "(Approval)" and change one letter. The tests sign "Approval" as widget 0 and "Stamp"
    // as widget 1.
    return signtest::twoWidgetPdf(dir, "verify.pdf", "Stamp", {"--object-streams=disable"});
}


// The last signature of a signed file, read from a document that stays open with it.
struct OpenSignature {
    // An index past the end leaves the signature null instead of failing, so a test has to check
    // it, or the signer, before use.
    explicit OpenSignature(const std::filesystem::path& path, size_t index = 0)
    {
        EXPECT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
        const auto list = VTQPDFSignature::GetDocumentSignatures(&doc);
        if (index < list.size())
            signature = std::make_unique<VTQPDFSignature>(&doc, list[index]);
    }
    // The pointer is borrowed from the signature and is null when there is no signature or no
    // signer.
    VTQPDFSigner* signer() const
    {
        return signature && !signature->GetSigners().empty() ? signature->GetSigners().front().get() : nullptr;
    }
    // The document is declared first so that it is destroyed last, after the signature that reads
    // from it.
    VTQPDFDocument doc;
    std::unique_ptr<VTQPDFSignature> signature;
};

// The signed file with the last /ByteRange array replaced by `array`, padded with spaces to the
// same length so that no offset moves.
std::string withByteRange(const std::string& bytes, const std::string& array)
{
    const size_t at = bytes.rfind("/ByteRange[");
    const size_t end = bytes.find(']', at) + 1;
    std::string replaced = "/ByteRange" + array;
    // The new array must not be longer than the old one: resize would cut its end off, and a
    // shorter one is filled up with spaces.
    EXPECT_LE(replaced.size(), end - at);
    replaced.resize(end - at, ' ');
    return bytes.substr(0, at) + replaced + bytes.substr(end);
}

TEST(SignatureVerify, ValidSignatureVerifiesThroughPathDescriptorAndReader)
{
    FixtureFolder dir;
    const auto source = verifySource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto target = dir.file("signed.pdf");
    ASSERT_EQ(signtest::signWidget(source, target, 0, sign), 1);

    OpenSignature open(target);
    ASSERT_NE(open.signer(), nullptr);
    // Three answers are told apart here: 1 when the signature matches the bytes, 0 when it does
    // not, and -1 when nothing could be judged, as with a null signer or a missing file.
    EXPECT_EQ(open.signature->Verify(open.signer(), target.c_str()), 1);
    const int fd = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(open.signature->Verify(open.signer(), fd), 1);
    // lseek fails on a closed descriptor, so this shows that Verify left it open; closing it is up
    // to the test.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR) >= 0, true) << "the descriptor stays the caller's";
    close(fd);
    EXPECT_EQ(open.signature->Verify(nullptr, target.c_str()), -1);
    EXPECT_EQ(open.signature->Verify(open.signer(), dir.file("missing.pdf").c_str()), -1);

    // One signed byte changed (the field name in the first revision): the digest no longer matches.
    std::string bytes = fileBytes(target);
    const size_t at = bytes.find("(Approval)");
    ASSERT_NE(at, std::string::npos);
    // One letter is replaced by another, so no offset moves and the byte range still fits. The
    // signature comes from the open original while the bytes come from the path given, and the
    // digest of that file is what fails.
    bytes[at + 1] = 'B';
    dir.writeFile("altered.pdf", bytes);
    EXPECT_EQ(open.signature->Verify(open.signer(), dir.file("altered.pdf").c_str()), 0);
}

TEST(SignatureVerify, ByteRangeForgeriesAnswerZero)
{
    FixtureFolder dir;
    const auto source = verifySource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto target = dir.file("signed.pdf");
    ASSERT_EQ(signtest::signWidget(source, target, 0, sign), 1);
    const std::string bytes = fileBytes(target);
    // The four numbers are two pairs of offset and length. The first pair ends at b and the second
    // starts at c, and the gap between them holds the hex text of /Contents.
    const size_t rangeAt = bytes.rfind("/ByteRange[ 0 ");
    long long a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(std::sscanf(bytes.c_str() + rangeAt, "/ByteRange[ %lld %lld %lld %lld]", &a, &b, &c, &d), 4);

    // The hex value ends early and a new object fills the rest of the gap: the digest still
    // matches, but the gap now holds more than the value.
    std::string widened = bytes;
    // The byte at c - 1 is the closing ">", so c - 2 is the last hex digit. Searching back from
    // there over the padding stops at the last digit that is not 0, and one further is the first
    // padding zero.
    const size_t zeros = widened.find_last_not_of('0', static_cast<size_t>(c - 2)) + 1;
    // The value and its dictionary end; a new object follows; a comment runs to the old end.
    const std::string object = ">>>\r\nendobj\r\n99 0 obj\r\n(forged)\r\nendobj\r\n%";
    // The forged object has to fit into the padding, after 64 zeros that are kept and before the
    // closing ">". Otherwise it would overwrite signed bytes and the digest would fail for the
    // wrong reason.
    ASSERT_LT(zeros + 64 + object.size(), static_cast<size_t>(c - 1));
    // As many characters are replaced as are inserted, so the byte range still describes the file.
    widened.replace(zeros + 64, object.size(), object);
    const std::string n = std::to_string(b), m = std::to_string(c), l = std::to_string(d);
    // Four numbers that do not cover the file from its start to its end around the value answer 0.
    // An array that does not have four numbers cannot be judged and answers -1. The row that
    // starts at 1 takes one off the first length, so that just the first byte of the file is left
    // out.
    struct Case {
        const char* name;
        std::string file;
        int result;
    } cases[] = {
        {"widened gap holding a new object", widened, 0},
        {"all zero", withByteRange(bytes, "[ 0 0 0 0]"), 0},
        {"out of order", withByteRange(bytes, "[ " + m + " " + l + " 0 " + n + "]"), 0},
        {"past the end", withByteRange(bytes, "[ 0 " + n + " " + m + " " + std::to_string(d + 100) + "]"), 0},
        {"not from the start", withByteRange(bytes, "[ 1 " + std::to_string(b - 1) + " " + m + " " + l + "]"), 0},
        {"two numbers", withByteRange(bytes, "[ 0 " + n + "]"), -1},
        {"six numbers", withByteRange(bytes, "[ 0 " + n + " " + m + " " + l + " 0 0]"), -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto path = dir.file("forged.pdf");
        dir.writeFile("forged.pdf", k.file);
        // The forged file is opened itself, since the byte range is read from the document and not
        // from the path given to Verify.
        OpenSignature open(path);
        ASSERT_NE(open.signer(), nullptr);
        EXPECT_EQ(open.signature->Verify(open.signer(), path.c_str()), k.result);
        // Poppler, where it judges the same thing, does not call it a valid whole-document signature.
        const auto poppler = runTool({"pdfsig", "-no-ocsp", "-nocert", path.string()});
        const bool valid = poppler.output.find("Signature is Valid") != std::string::npos;
        const bool whole = poppler.output.find("Total document signed") != std::string::npos;
        // Poppler reports the digest and the coverage separately. A forgery may pass one of the
        // two, as the widened gap can pass the digest, but not both.
        EXPECT_FALSE(valid && whole) << poppler.output;
    }
}

TEST(SignatureVerify, TimestampsNeedAChainToATrustedRoot)
{
    FixtureFolder dir;
    orlo::test::TsaResponder tsa;
    ASSERT_TRUE(tsa.running());
    // The callback is needed just while signing, to fetch the time stamps. It is reset before the
    // checks, so these run without asking the responder.
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    const std::string url = tsa.url();
    const auto source = verifySource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 stamped(id.c_str(), "pw", url.c_str());
    const auto target = dir.file("stamped.pdf");
    ASSERT_EQ(signtest::signWidget(source, target, 0, stamped), 1);
    VTQPDFSignTimestamp document(url.c_str());
    const auto docStamped = dir.file("doc-stamped.pdf");
    // The document time stamp is added to the file that is already signed, so one file carries
    // both kinds: index 0 with a time stamp on its signer, index 1 being a time stamp itself.
    ASSERT_EQ(signtest::signWidget(target, docStamped, 1, document), 1);
    SetCallBack_HTTPsend(nullptr);

    std::filesystem::create_directories(dir.path() / "trusted");
    std::filesystem::create_directories(dir.path() / "untrusted");
    // The two folders differ in one certificate: the root that the responder's chain leads to, and
    // one that has nothing to do with that chain.
    std::filesystem::copy_file(pkiFile("root.pem"), dir.path() / "trusted" / "root.pem");
    std::filesystem::copy_file(pkiFile("stranger.pem"), dir.path() / "untrusted" / "stranger.pem");
    const std::string trusted = (dir.path() / "trusted").string();
    const std::string untrusted = (dir.path() / "untrusted").string();

    OpenSignature signer(docStamped, 0);
    ASSERT_NE(signer.signer(), nullptr);
    // A signer's time stamp covers the signature value and not the file, so an empty path is
    // enough. A null signer gives the same answer as naming the signer.
    EXPECT_EQ(signer.signature->VerifyTimestamp(nullptr, trusted.c_str(), ""), 1);
    EXPECT_EQ(signer.signature->VerifyTimestamp(signer.signer(), trusted.c_str(), ""), 1);
    EXPECT_EQ(signer.signature->VerifyTimestamp(nullptr, untrusted.c_str(), ""), 0);

    OpenSignature stamp(docStamped, 1);
    ASSERT_NE(stamp.signature, nullptr);
    ASSERT_TRUE(stamp.signature->IsTimestampToken());
    // Verify does not judge a time stamp token and answers -1 even with the right file;
    // VerifyTimestamp is the call for it.
    EXPECT_EQ(stamp.signature->Verify(stamp.signer(), docStamped.c_str()), -1);
    EXPECT_EQ(stamp.signature->VerifyTimestamp(nullptr, trusted.c_str(), docStamped.c_str()), 1);
    // A document time stamp covers the file's bytes. Without a path there is nothing to digest, so
    // the answer is -1, while a missing trusted root answers 0.
    EXPECT_EQ(stamp.signature->VerifyTimestamp(nullptr, trusted.c_str(), ""), -1);
    EXPECT_EQ(stamp.signature->VerifyTimestamp(nullptr, untrusted.c_str(), docStamped.c_str()), 0);

    // Without a signer time stamp there is nothing to check.
    VTQPDFSignPKCS12 plain(id.c_str(), "pw", nullptr);
    ASSERT_EQ(signtest::signWidget(source, dir.file("plain.pdf"), 0, plain), 1);
    OpenSignature unstamped(dir.file("plain.pdf"));
    EXPECT_EQ(unstamped.signature->VerifyTimestamp(nullptr, trusted.c_str(), ""), -1);
}

TEST(SignatureVerify, TimeStampTokenChecksDataOrDigest)
{
    FixtureFolder dir;
    dir.writeFile("data.bin", "stamped data");
    // The -cert option asks the responder to put its certificate into the token, so that the check
    // needs no more than the root.
    const auto query = runTool({"openssl", "ts", "-query", "-data", dir.file("data.bin").string(), "-sha256",
                                "-cert", "-out", dir.file("q.tsq").string()});
    ASSERT_EQ(query.exitCode, 0) << query.output;
    // With -token_out the file holds the bare PKCS#7 token. A full time stamp reply has a status
    // wrapped around it, which d2i_PKCS7 would not parse.
    const auto reply = runTool({"openssl", "ts", "-reply", "-config", pkiFile("tsa.cnf").string(), "-queryfile",
                                dir.file("q.tsq").string(), "-token_out", "-out", dir.file("t.tst").string()});
    ASSERT_EQ(reply.exitCode, 0) << reply.output;
    const std::string der = fileBytes(dir.file("t.tst"));
    // d2i_PKCS7 moves the pointer past what it has read, so it gets a separate variable.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    PKCS7* token = d2i_PKCS7(nullptr, &p, static_cast<long>(der.size()));
    ASSERT_NE(token, nullptr);
    std::filesystem::create_directories(dir.path() / "ca");
    std::filesystem::copy_file(pkiFile("root.pem"), dir.path() / "ca" / "root.pem");
    const std::string ca = (dir.path() / "ca").string();
    const std::string rootFile = pkiFile("root.pem").string();
    const auto digest = runTool({"sh", "-c", "sha256sum '" + dir.file("data.bin").string() + "' | cut -c1-64"});
    // A SHA-256 digest has 32 bytes and so 64 hex digits; cutting there also drops the line break
    // of the tool's output.
    const std::string hex = digest.output.substr(0, 64);
    // Data and digest are two ways to name what was stamped, folder and file two ways to name the
    // root. Wrong data or no root at all answers 0, since the token was judged and failed. Input
    // that cannot be used, such as "zz" as a digest or a CA file that does not exist, answers -1.
    struct Case {
        const char* name;
        std::string data;
        const char* digest;
        const char* folder;
        const char* file;
        int result;
    } cases[] = {
        {"data, root in the folder", "stamped data", nullptr, ca.c_str(), nullptr, 1},
        {"data, root as file", "stamped data", nullptr, nullptr, rootFile.c_str(), 1},
        {"digest, root in the folder", "", hex.c_str(), ca.c_str(), nullptr, 1},
        {"other data", "other data", nullptr, ca.c_str(), nullptr, 0},
        {"no root at all", "stamped data", nullptr, nullptr, nullptr, 0},
        {"bad digest text", "", "zz", ca.c_str(), nullptr, -1},
        {"neither data nor digest", "", nullptr, ca.c_str(), nullptr, -1},
        {"missing CA file", "stamped data", nullptr, nullptr, "/nonexistent/root.pem", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new BIO is made for each row because reading uses it up. It reads straight from the
        // row's string, which has to outlive it. An empty string stands for no data and gives a
        // null BIO, which BIO_free accepts.
        BIO* data = c.data.empty() ? nullptr : BIO_new_mem_buf(c.data.data(), static_cast<int>(c.data.size()));
        EXPECT_EQ(VerifyTimeStamp(token, data, c.digest, c.folder, c.file), c.result);
        BIO_free(data);
    }
    PKCS7_free(token);
}

TEST(SignatureVerify, PermissionsOfTheChangesFollowTheReference)
{
    FixtureFolder dir;
    const auto source = verifySource(dir);
    const VTQ_DocDiff_Info noChange {};
    // The records are made by hand, so the judgement is tested apart from the comparison that
    // normally reports them.
    const VTQ_DocDiff_Info pageAdded {DIFF_PAGE_ADDED, 0, 0, kFieldTypeNone, 0, L"Already add 1 page"};
    const VTQ_DocDiff_Info squareAdded {DIFF_ANNOT_ADDED, 2, 5, kFieldTypeNone, 9, L""};
    const VTQ_DocDiff_Info squareDeleted {DIFF_ANNOT_DELETED, 1, 5, kFieldTypeNone, 0, L""};
    const VTQ_DocDiff_Info squareMoved {DIFF_ANNOT_CHANGED, 1, 5, kFieldTypeNone, 9, L""};
    const VTQ_DocDiff_Info fieldA {DIFF_FIELD_VALUE_CHANGED, 1, kAnnotTypeWidget, 6, 7, L"A"};
    const VTQ_DocDiff_Info fieldB {DIFF_FIELD_VALUE_CHANGED, 1, kAnnotTypeWidget, 6, 8, L"B"};
    const VTQ_DocDiff_Info sigAdded {DIFF_ANNOT_ADDED, 1, kAnnotTypeWidget, kFieldTypeSignature, 6, L"Stamp"};
    const VTQ_DocDiff_Info catalog {DIFF_CATALOG_CHANGED, -1, 0, kFieldTypeNone, 0, L"rootobj in IncreaseXRefTable"};
    struct Case {
        const char* name;
        int type;  // 0: no reference at all
        // For a certification, level 1 allows none of these changes, level 2 filled fields and new
        // signatures, level 3 also a new annotation. Level 0 still allows a filled field, and the
        // unknown level 4 refuses the new square. Without the certification entry, levels 2 and 3
        // allow nothing: one record is enough for 0, as it is without a reference.
        int permission;
        // With FieldMDP the rows here answer 0 whichever field changed: with Exclude A a new value
        // in A fails just as one in B does.
        int action;
        // For UR3 the one bit used here allows annotations to be added. Deleting or moving one is
        // not covered by it, and with no bit set adding fails too.
        uint32_t annotRights;
        std::vector<VTQ_DocDiff_Info> records;
        int result;
        // The catalog's /Perms /DocMDP names the signature; a DocMDP level binds only then.
        bool certification = true;
    } cases[] = {
        {"no change, P 1", VTQ_SigRef::kDocMDP, 1, VTQ_SigRef::kAll, 0, {}, 1},
        {"P 1, field filled", VTQ_SigRef::kDocMDP, 1, VTQ_SigRef::kAll, 0, {fieldA}, 0},
        {"P 2, field filled", VTQ_SigRef::kDocMDP, 2, VTQ_SigRef::kAll, 0, {fieldA}, 1},
        {"P 2, square added", VTQ_SigRef::kDocMDP, 2, VTQ_SigRef::kAll, 0, {squareAdded}, 0},
        {"P 3, square added", VTQ_SigRef::kDocMDP, 3, VTQ_SigRef::kAll, 0, {squareAdded, fieldA}, 1},
        {"P 3, signature added", VTQ_SigRef::kDocMDP, 3, VTQ_SigRef::kAll, 0, {sigAdded}, 1},
        {"P 4, square added", VTQ_SigRef::kDocMDP, 4, VTQ_SigRef::kAll, 0, {squareAdded}, 0},
        {"P 0, field filled", VTQ_SigRef::kDocMDP, 0, VTQ_SigRef::kAll, 0, {fieldA}, 1},
        {"P 2, signature added", VTQ_SigRef::kDocMDP, 2, VTQ_SigRef::kAll, 0, {sigAdded, fieldA}, 1},
        {"P 1, signature added", VTQ_SigRef::kDocMDP, 1, VTQ_SigRef::kAll, 0, {sigAdded}, 0},
        {"P 3 on an approval, square added", VTQ_SigRef::kDocMDP, 3, VTQ_SigRef::kAll, 0, {squareAdded}, 0, false},
        {"P 2 on an approval, signature added", VTQ_SigRef::kDocMDP, 2, VTQ_SigRef::kAll, 0, {sigAdded}, 0, false},
        {"P 2 on an approval, no change", VTQ_SigRef::kDocMDP, 2, VTQ_SigRef::kAll, 0, {}, 1, false},
        {"P 2 on an approval, page added", VTQ_SigRef::kDocMDP, 2, VTQ_SigRef::kAll, 0, {pageAdded}, 0, false},
        {"no reference, signature added", 0, 0, 0, 0, {sigAdded}, 0},
        {"no reference, square moved", 0, 0, 0, 0, {squareMoved}, 0},
        {"no reference, page added", 0, 0, 0, 0, {pageAdded}, 0},
        {"no reference, catalog changed", 0, 0, 0, 0, {catalog}, 0},
        {"FieldMDP Include A, A", VTQ_SigRef::kFieldMDP, 0, VTQ_SigRef::kInclude, 0, {fieldA}, 0},
        {"FieldMDP Include A, B", VTQ_SigRef::kFieldMDP, 0, VTQ_SigRef::kInclude, 0, {fieldB}, 0},
        {"FieldMDP Exclude A, A", VTQ_SigRef::kFieldMDP, 0, VTQ_SigRef::kExclude, 0, {fieldA}, 0},
        {"FieldMDP Exclude A, B", VTQ_SigRef::kFieldMDP, 0, VTQ_SigRef::kExclude, 0, {fieldB}, 0},
        {"FieldMDP All, B", VTQ_SigRef::kFieldMDP, 0, VTQ_SigRef::kAll, 0, {fieldB}, 0},
        {"FieldMDP All, signature added", VTQ_SigRef::kFieldMDP, 0, VTQ_SigRef::kAll, 0, {sigAdded}, 0},
        {"UR3 Create, square added", VTQ_SigRef::kUR3, 0, 0, 1u << 0, {squareAdded}, 1},
        {"UR3 Create, square deleted", VTQ_SigRef::kUR3, 0, 0, 1u << 0, {squareDeleted}, 0},
        {"UR3 Create, square moved", VTQ_SigRef::kUR3, 0, 0, 1u << 0, {squareMoved}, 0},
        {"UR3 no rights, square added", VTQ_SigRef::kUR3, 0, 0, 0, {squareAdded}, 0},
    };
    (void)noChange;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is loaded again for each row, since setting the reference and certifying
        // change it and the signature collects the records.
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        VTQPDFAnnotation annot(&page, 0);
        VTQPDFSignature signature(&annot);
        if (c.type != 0) {
            VTQ_SigRef ref;
            ref.type = c.type;
            ref.permission = c.permission;
            ref.action = c.action;
            ref.annotRights = c.annotRights;
            // Field A is the one named in the lock, so a change to B tests the other side of
            // Include and Exclude.
            if (c.type == VTQ_SigRef::kFieldMDP)
                ref.fields = {L"A"};
            ASSERT_TRUE(signature.SetReference(&ref, &doc));
            if (c.type == VTQ_SigRef::kDocMDP && c.certification)
                signtest::certify(doc);
            EXPECT_EQ(signature.IsCertification(), c.type == VTQ_SigRef::kDocMDP && c.certification);
        }
        // SetDiffInfo takes its target as the first argument, in the form of the comparison's
        // report callback, and here it is called directly. It stores the record on the signature,
        // and CheckPermissions then judges what has been stored.
        for (const VTQ_DocDiff_Info& r : c.records)
            EXPECT_EQ(VTQPDFSignature::SetDiffInfo(&signature, &r), 1);
        EXPECT_EQ(signature.GetModifications().size(), c.records.size());
        EXPECT_EQ(signature.CheckPermissions(), c.result);
    }
}

TEST(SignatureVerify, DigitalIdsOpenOnlyWithTheirPassword)
{
    FixtureFolder dir;
    const std::string modern = signtest::digitalId(dir);
    const std::string legacy = signtest::digitalId(dir, {"-legacy"}, "legacy.p12");
    const auto shown = runTool({"openssl", "pkcs12", "-info", "-noout", "-legacy", "-passin", "pass:pw", "-in", legacy});
    // Makes sure that the fixture really uses the old cipher; otherwise the legacy rows would
    // repeat the modern ones and prove nothing.
    EXPECT_NE(shown.output.find("RC2"), std::string::npos) << shown.output;
    struct Case {
        const char* name;
        const char* path;
        const char* password;
        bool opens;
    } cases[] = {
        {"right password", modern.c_str(), "pw", true},  {"wrong password", modern.c_str(), "nope", false},
        {"empty password", modern.c_str(), "", false},   {"no password", modern.c_str(), nullptr, false},
        {"legacy RC2 file", legacy.c_str(), "pw", true}, {"legacy, wrong password", legacy.c_str(), "x", false},
        {"missing file", "/nonexistent.p12", "pw", false},
    };
    // Both files hold this certificate, so it is the expected answer wherever one opens. X509_cmp
    // returns 0 for equal certificates.
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VTQPDFSignature::CheckPKCS12Password(c.path, c.password), c.opens);
        // The returned certificate belongs to the caller, and a null one means that the file did
        // not open. Both calls must agree on that for each row.
        std::unique_ptr<VTQPDFX509> cert(VTQPDFSignature::GetX509ByPKCS12Cert(c.path, c.password));
        EXPECT_EQ(cert != nullptr, c.opens);
        if (cert) {
            EXPECT_EQ(X509_cmp(cert->GetX509(), good.GetX509()), 0);
        }
    }
    // A self-signed ID made through the signature object opens with its own password only.
    const std::string made = dir.file("made.p12").string();
    ASSERT_TRUE(VTQPDFSignature::GeneratePKCS12Cert("/CN=Made Here", "pw", made.c_str(), 1, false));
    EXPECT_TRUE(VTQPDFSignature::CheckPKCS12Password(made.c_str(), "pw"));
    EXPECT_FALSE(VTQPDFSignature::CheckPKCS12Password(made.c_str(), "x"));
    std::unique_ptr<VTQPDFX509> own(VTQPDFSignature::GetX509ByPKCS12Cert(made.c_str(), "pw"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetSubject(5), "Made Here");
    // It opens in OpenSSL 3 without its legacy provider, and signs.
    const auto info = runTool({"openssl", "pkcs12", "-info", "-noout", "-passin", "pass:pw", "-in", made});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    VTQPDFSignPKCS12 sign(made.c_str(), "pw", nullptr);
    ASSERT_EQ(signtest::signWidget(verifySource(dir), dir.file("made.pdf"), 0, sign), 1);
    const auto checked = runTool({"pdfsig", dir.file("made.pdf").string()});
    // pdfsig reports the signature and the trust in its certificate separately. This line speaks
    // for the signature, so a self-signed certificate does not get in the way.
    EXPECT_NE(checked.output.find("Signature is Valid."), std::string::npos) << checked.output;
    EXPECT_FALSE(VTQPDFSignature::GeneratePKCS12Cert("/CN=Nowhere", "pw", "/nonexistent/dir/id.p12", 1, false));
}

TEST(SignatureVerify, TrustedFolderFindsAndRemovesTheFirstCopyOnly)
{
    FixtureFolder dir;
    const auto folder = dir.path() / "trusted";
    std::filesystem::create_directories(folder);
    // The same certificate is stored twice, once as DER and once as PEM, and the name prefixes
    // make clear which copy comes first. The text file sorts before both and must be passed over
    // rather than end the search.
    std::filesystem::copy_file(pkiFile("good.der"), folder / "a-good.der");
    std::filesystem::copy_file(pkiFile("good.pem"), folder / "b-good.pem");
    std::filesystem::copy_file(pkiFile("root.pem"), folder / "c-root.pem");
    std::ofstream(folder / "0-notes.txt") << "not a certificate";
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    VTQPDFX509 stranger(pkiFile("stranger.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    const std::string path = folder.string();
    EXPECT_EQ(VTQPDFSignature::CertPathInPath(path.c_str(), &good), (folder / "a-good.der").string());
    EXPECT_EQ(VTQPDFSignature::CertPathInPath(path.c_str(), &stranger), "");
    EXPECT_EQ(VTQPDFSignature::CertPathInPath((dir.path() / "none").c_str(), &good), "");
    // Removing answers 0 when a copy was deleted and -1 when the folder holds none. One call takes
    // one copy, so the second file is still found afterwards.
    EXPECT_EQ(VTQPDFSignature::RemoveCertFromPath(path.c_str(), &good), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "a-good.der"));
    EXPECT_TRUE(std::filesystem::exists(folder / "b-good.pem"));
    EXPECT_EQ(VTQPDFSignature::CertPathInPath(path.c_str(), &good), (folder / "b-good.pem").string());
    EXPECT_EQ(VTQPDFSignature::RemoveCertFromPath(path.c_str(), &stranger), -1);
    EXPECT_TRUE(std::filesystem::exists(folder / "c-root.pem"));
}

}  // namespace

namespace {

// Two pages: the signature widget "Approval", the text field "Name", the check box "Agree" and a
// square on page 1; page 2 has no annotations. The catalog has an outline root.
std::filesystem::path changeSource(const FixtureFolder& dir)
{
    // The page lists Approval, Name, Agree and the square in this order, as indexes 0 to 3. The
    // signing helpers and the tests pick widget 0 and annotation 3 by position, so new entries
    // belong at the end.
    dir.writeFile("change.raw",
                  orlo::test::pdfFromObjects({
                      "<< /Type /Catalog /Pages 2 0 R /Outlines 12 0 R /AcroForm << /Fields [5 0 R 7 0 R 8 0 R] >> >>",
                      "<< /Type /Pages /Kids [3 0 R 10 0 R] /Count 2 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                      "/Annots [5 0 R 7 0 R 8 0 R 9 0 R] >>",
                      "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
                      "<< /Type /Outlines /Count 0 >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (old) /Rect [20 150 220 170] /P 3 0 R >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Btn /T (Agree) /V /Off /AS /Off /Rect [20 120 40 140] "
                      "/AP << /N << /Yes 11 0 R /Off 11 0 R >> >> /P 3 0 R >>",
                      "<< /Type /Annot /Subtype /Square /Rect [100 20 150 70] /C [1 0 0] /CA 1 /P 3 0 R >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                      "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream",
                      "<< /Type /Outlines /Count 0 >>",
                  }));
    // qpdf writes a regular file with a cross-reference table and gives the objects its own
    // numbers. Later code therefore has to look objects up and cannot use the numbers written
    // above.
    const auto made = runTool({"qpdf", "--object-streams=disable", dir.file("change.raw").string(),
                               dir.file("change.pdf").string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return dir.file("change.pdf");
}

// A certification signature with the DocMDP level `permission`.
int signWithPermission(const std::filesystem::path& source, const std::filesystem::path& target, VTQPDFSign& sign,
                       int permission)
{
    // The level binds only because signtest::certify is passed along with it. The same level on an
    // approval signature would refuse any change.
    return signtest::signWidget(source, target, 0, sign, nullptr, nullptr, nullptr, permission, signtest::certify);
}

using signtest::changedAfterSigning;

TEST(SignatureVerify, ChangesAfterSigningAreListedAndJudged)
{
    FixtureFolder dir;
    const auto source = changeSource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    // Each level gets its own signed file, since the level is part of what is signed.
    for (int p : {2, 3})
        ASSERT_EQ(signWithPermission(source, dir.file("signed-p" + std::to_string(p) + ".pdf"), sign, p), 1);
    // The same file signed by Poppler, without a reference. pdfsig lists its new widget on the page
    // only, not in the form's /Fields.
    const std::string db = orlo::test::nssDatabaseWithSigner(dir.path());
    ASSERT_FALSE(db.empty());
    const auto theirs = runTool({"pdfsig", "-nssdir", db, "-add-signature", "-nick", "signer",
                                 "-new-signature-field-name", "Theirs", source.string(),
                                 dir.file("signed-pdfsig.pdf").string()});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.output;
    struct Case {
        const char* name;
        const char* script;  // mutool run, saved as an incremental update
        // The record types are listed in the order they are reported. A renamed field gives 5 and
        // then 4, the same pair as a replaced annotation, because under its new name it counts as
        // one field removed and another added. The check box whose /AS alone changes gives no
        // record and so passes for all three signatures.
        std::vector<int> kinds;
        int p2;
        int p3;
        int unreferenced;  // the pdfsig signature, an approval: any change is one after signing
    } cases[] = {
        {"no change", "", {}, 1, 1, 1},
        {"page added", "doc.insertPage(-1, doc.addPage([0,0,300,300], 0, null, ''));", {1, 9}, 0, 0, 0},
        {"page deleted", "doc.deletePage(1);", {2, 9}, 0, 0, 0},
        {"square added on page 2",
         "var a = doc.addObject(doc.newDictionary()); a.put('Type', doc.newName('Annot'));"
         "a.put('Subtype', doc.newName('Square')); a.put('Rect', [10, 10, 60, 60]);"
         "var p = doc.findPage(1); var l = doc.newArray(); l.push(a); p.put('Annots', l);",
         {4}, 0, 1, 0},
        {"text field filled", "field('Name').put('V', doc.newString('new'));", {7}, 1, 1, 0},
        {"text field filled, its date stamped",
         "field('Name').put('V', doc.newString('new')); field('Name').put('M', doc.newString('D:20270102144005Z'));",
         {7}, 1, 1, 0},
        {"text field's date stamped alone", "field('Name').put('M', doc.newString('D:20270102144005Z'));", {6}, 0, 0, 0},
        {"check box checked", "field('Agree').put('V', doc.newName('Yes')); field('Agree').put('AS', doc.newName('Yes'));", {7}, 1, 1, 0},
        {"check box state only", "field('Agree').put('AS', doc.newName('Yes'));", {}, 1, 1, 1},
        {"field renamed", "field('Name').put('T', doc.newString('Renamed'));", {5, 4}, 0, 0, 0},
        {"annotation moved, page untouched", "square().put('Rect', [100.5, 20, 150.5, 70]);", {6}, 0, 1, 0},
        {"annotation hidden", "square().put('F', 2);", {6}, 0, 1, 0},
        {"annotation replaced",
         "var a = doc.addObject(doc.newDictionary()); a.put('Type', doc.newName('Annot'));"
         "a.put('Subtype', doc.newName('Square')); a.put('Rect', [0, 0, 300, 300]);"
         "doc.findPage(0).get('Annots').put(3, a);",
         {5, 4}, 0, 1, 0},
        {"open action added",
         "var s = doc.newDictionary(); s.put('S', doc.newName('JavaScript')); s.put('JS', doc.newString('1'));"
         "doc.getTrailer().get('Root').put('OpenAction', s);",
         {8}, 0, 0, 0},
        {"outlines replaced",
         "var o = doc.addObject(doc.newDictionary()); o.put('Type', doc.newName('Outlines')); o.put('Count', 0);"
         "doc.getTrailer().get('Root').put('Outlines', o);",
         {8}, 0, 0, 0},
        {"opacity 1 to 0.01", "square().put('CA', 0.01);", {6}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One script is applied to three signed files, and each has its own expected answer. The
        // list of records must be the same for all three, since the level affects the judgement
        // and not the comparison.
        for (auto [name, result] : {std::pair{"signed-p2.pdf", c.p2}, std::pair{"signed-p3.pdf", c.p3},
                                    std::pair{"signed-pdfsig.pdf", c.unreferenced}}) {
            SCOPED_TRACE(name);
            const auto signedFile = dir.file(name);
            const auto changed = changedAfterSigning(dir, signedFile, c.script);
            ASSERT_FALSE(changed.empty());
            OpenSignature open(changed);
            ASSERT_NE(open.signer(), nullptr);
            // The change is appended behind the signed bytes, so the signature itself still
            // verifies. VerifyDocument goes further and compares the signed revision with the
            // current one.
            EXPECT_EQ(open.signature->Verify(open.signer(), changed.c_str()), 1);
            EXPECT_EQ(open.signature->VerifyDocument(&open.doc, changed.c_str()), result);
            std::vector<int> kinds;
            for (const VTQ_DocDiff_Info& r : open.signature->GetModifications())
                kinds.push_back(r.type);
            // The changed file starts with the signed one, so cutting at the signed size leaves
            // just the appended update to print on a failure.
            EXPECT_EQ(kinds, c.kinds) << fileBytes(changed).substr(fileBytes(signedFile).size());
        }
    }
}

TEST(SignatureVerify, UnsavedChangesCountAsModified)
{
    FixtureFolder dir;
    const auto source = changeSource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto signedFile = dir.file("signed.pdf");
    // Level 1 allows no change, so a single record is enough to fail the document.
    ASSERT_EQ(signWithPermission(source, signedFile, sign, 1), 1);
    OpenSignature open(signedFile);
    ASSERT_NE(open.signature, nullptr);
    EXPECT_EQ(open.signature->VerifyDocument(&open.doc, signedFile.c_str()), 1);
    EXPECT_TRUE(open.signature->GetModifications().empty());
    VTQPDFPage page(&open.doc, 0);
    VTQPDFAnnotation square(&page, 3);
    _VTQ_RECT moved;
    moved.left = 100;
    moved.bottom = 20;
    moved.right = 160;
    moved.top = 70;
    // The right edge moves from 150 to 160 in the open document alone; nothing is saved.
    ASSERT_NE(square.SetRect(moved), 0);
    // The path still names the unchanged file. The answer turns to 0 because the open document is
    // compared, with the edits it holds in memory.
    EXPECT_EQ(open.signature->VerifyDocument(&open.doc, signedFile.c_str()), 0);
    ASSERT_EQ(open.signature->GetModifications().size(), 1u);
    EXPECT_EQ(open.signature->GetModifications()[0].type, DIFF_ANNOT_CHANGED);
}

// What the walk of the comparison reported: kind and page of each record.
struct WalkRecords {
    // The two lists grow together, so one index describes the same record in both.
    std::vector<std::pair<int, int>> list;
    std::vector<int> objects;
    VTQ_DocDiff channel()
    {
        VTQ_DocDiff c;
        // The channel keeps a plain pointer to this object, which has to stay in place for as long
        // as the channel is used.
        c.context = this;
        c.report = [](void* context, const VTQ_DocDiff_Info* r) {
            static_cast<WalkRecords*>(context)->list.emplace_back(r->type, r->page);
            static_cast<WalkRecords*>(context)->objects.push_back(r->objectNumber);
            return 1;
        };
        return c;
    }
};

// The signed revision and a changed copy of it, with the objects the change modified.
struct WalkDocs {
    WalkDocs(const std::filesystem::path& signedFile, const std::filesystem::path& changed)
    {
        EXPECT_EQ(signedDoc.LoadDocument(signedFile.c_str(), nullptr), 0);
        EXPECT_EQ(current.LoadDocument(changed.c_str(), nullptr), 0);
        // Collects the numbers of the objects that really differ between the revisions. The walks
        // take this set as an argument and are not meant to run without it being filled.
        EXPECT_TRUE(VTQ_GetRealModifyObjNum(signedDoc.GetDocument(), current.GetDocument(), &modified));
        // The walk state holds raw pointers to both documents, and copies of it share them, so it
        // is valid only while this struct lives.
        walk.docSigned = signedDoc.GetDocument();
        walk.docCurrent = current.GetDocument();
    }
    // The catalog's entry `key` of either document.
    static pdf_obj* root(VTQPDFDocument& doc, const char* key)
    {
        // MuPDF returns borrowed objects from these lookups, so callers must not drop them.
        pdf_obj* catalog = pdf_dict_get(vtq::ctx(), pdf_trailer(vtq::ctx(), doc.GetDocument()), PDF_NAME(Root));
        return key ? pdf_dict_gets(vtq::ctx(), catalog, key) : catalog;
    }
    VTQPDFDocument signedDoc, current;
    VTQ_ObjNumSet modified;
    VTQ_CheckInfo walk;
};

// The change source signed into "signed.pdf" (DocMDP, P 2); empty when signing failed.
std::filesystem::path signedChangeSource(const FixtureFolder& dir)
{
    const auto source = changeSource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto signedFile = dir.file("signed.pdf");
    return signtest::signWidget(source, signedFile, 0, sign) == 1 ? signedFile : std::filesystem::path();
}

TEST(SignatureVerify, WalkFromThePageTreeReportsPagesAndLeavesTheRestUnexplained)
{
    FixtureFolder dir;
    const auto signedFile = signedChangeSource(dir);
    ASSERT_FALSE(signedFile.empty());
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::pair<int, int>> records;  // kind, page
        // 0 means that the walk has no difference left over: there was none, or it was reported as
        // a record. 1 means that something changed which no record explains, and the caller has to
        // deal with it.
        int answer;
        // When the second page was deleted there is nothing to compare it with, so the walk enters
        // just one of the two signed pages.
        int pages;  // pages of the signed revision the walk entered
    } cases[] = {
        {"no change", "", {}, 0, 2},
        {"square added on page 2",
         "var a = doc.addObject(doc.newDictionary()); a.put('Type', doc.newName('Annot'));"
         "a.put('Subtype', doc.newName('Square')); a.put('Rect', [10, 10, 60, 60]);"
         "var l = doc.newArray(); l.push(a); doc.findPage(1).put('Annots', l);",
         {{DIFF_ANNOT_ADDED, 2}}, 0, 2},
        {"text field filled", "field('Name').put('V', doc.newString('new'));", {{DIFF_FIELD_VALUE_CHANGED, 1}}, 0, 2},
        {"content changed", "doc.findPage(0).get('Contents').writeStream('1 0 0 rg 0 0 300 300 re f');",
         {{DIFF_PAGE_CHANGED, 1}}, 0, 2},
        // The page tree's new count is what no report explains.
        {"page added", "doc.insertPage(-1, doc.addPage([0,0,300,300], 0, null, ''));", {}, 1, 2},
        {"page deleted", "doc.deletePage(1);", {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto changed = changedAfterSigning(dir, signedFile, c.script);
        ASSERT_FALSE(changed.empty());
        WalkDocs docs(signedFile, changed);
        WalkRecords fromInfo, fromDict;
        const VTQ_DocDiff toInfo = fromInfo.channel(), toDict = fromDict.channel();
        EXPECT_EQ(GetModifyInfo(WalkDocs::root(docs.signedDoc, "Pages"), WalkDocs::root(docs.current, "Pages"),
                                &docs.modified, &toInfo, &docs.walk),
                  c.answer);
        EXPECT_EQ(fromInfo.list, c.records);
        EXPECT_EQ(docs.walk.pageCounter, c.pages);
        // The depth counts the current nesting and must be back at 0, or a later walk with the
        // same state would start too deep.
        EXPECT_EQ(docs.walk.depth, 0);
        // Added annotations and filled fields carry the number of the object concerned. The
        // changed page, the one other kind in this table, reports 0.
        for (size_t i = 0; i < fromInfo.list.size(); ++i)
            EXPECT_EQ(fromInfo.objects[i] != 0, fromInfo.list[i].first == DIFF_ANNOT_ADDED ||
                                                    fromInfo.list[i].first == DIFF_FIELD_VALUE_CHANGED);
        // The page tree is a dictionary of no special type: the same walk.
        VTQ_CheckInfo again = docs.walk;
        // The copied state still holds the first walk's page count. The records take their page
        // number from this counter, so without the reset the second walk would number its pages
        // from 3.
        again.pageCounter = 0;
        EXPECT_EQ(GetmodifyDict(WalkDocs::root(docs.signedDoc, "Pages"), WalkDocs::root(docs.current, "Pages"),
                                &docs.modified, &toDict, &again),
                  c.answer);
        EXPECT_EQ(fromDict.list, c.records);
        // A visited set of the caller's keeps every object it entered, so a second walk enters none.
        VTQ_ObjNumSet visited;
        // Without this pointer the two walks above each started afresh and found the same records.
        // With it, what one call has entered stays marked for the next.
        again.visited = &visited;
        again.pageCounter = 0;
        WalkRecords first, second;
        const VTQ_DocDiff toFirst = first.channel(), toSecond = second.channel();
        GetModifyInfo(WalkDocs::root(docs.signedDoc, "Pages"), WalkDocs::root(docs.current, "Pages"), &docs.modified,
                      &toFirst, &again);
        EXPECT_EQ(first.list, c.records);
        // Even the page tree itself is already marked, so the answer is 0, also in the rows where
        // the first walk answered 1. A shared set therefore suits parts of one comparison, not a
        // repeat of it.
        EXPECT_EQ(GetModifyInfo(WalkDocs::root(docs.signedDoc, "Pages"), WalkDocs::root(docs.current, "Pages"),
                                &docs.modified, &toSecond, &again),
                  0);
        EXPECT_TRUE(second.list.empty());
    }
}

TEST(SignatureVerify, DictionaryStepIsDecidedByTheSignedType)
{
    FixtureFolder dir;
    const auto signedFile = signedChangeSource(dir);
    ASSERT_FALSE(signedFile.empty());
    // One file carries three changes: a field value and an annotation on page 1, and a new catalog
    // key. The rows below then show which of them come to light from each starting object.
    const auto changed = changedAfterSigning(
        dir, signedFile,
        "field('Name').put('V', doc.newString('new')); square().put('Rect', [100.5, 20, 150.5, 70]);"
        "var s = doc.newDictionary(); s.put('S', doc.newName('JavaScript')); s.put('JS', doc.newString('1'));"
        "doc.getTrailer().get('Root').put('OpenAction', s);");
    ASSERT_FALSE(changed.empty());
    WalkDocs docs(signedFile, changed);
    // Objects picked by what they are: qpdf numbers them its own way.
    fz_context* ctx = vtq::ctx();
    // Returns a function that takes the document, so that one rule picks the matching object in
    // both revisions. The page index counts from 0.
    const auto page = [ctx](int index) {
        return [ctx, index](VTQPDFDocument& doc) { return pdf_lookup_page_obj(ctx, doc.GetDocument(), index); };
    };
    const auto square = [ctx](VTQPDFDocument& doc) {
        // The square is the fourth entry of the first page's /Annots.
        return pdf_array_get(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc.GetDocument(), 0), PDF_NAME(Annots)), 3);
    };
    const auto catalog = [](VTQPDFDocument& doc) { return WalkDocs::root(doc, nullptr); };
    const auto outlines = [](VTQPDFDocument& doc) { return WalkDocs::root(doc, "Outlines"); };
    struct Case {
        const char* name;
        std::function<pdf_obj*(VTQPDFDocument&)> object;
        // The moved square gives no record when the step starts at the annotation itself: the
        // answer is 0, and the move is reported just when its page is entered. From the catalog
        // the walk reaches both pages and reports the same two records as page 1.
        std::vector<std::pair<int, int>> records;
        int answer;
        int pages;
    } cases[] = {
        // A page reached on its own is the next page of the walk.
        {"page 1", page(0), {{DIFF_FIELD_VALUE_CHANGED, 1}, {DIFF_ANNOT_CHANGED, 1}}, 0, 1},
        {"page 2", page(1), {}, 0, 1},
        {"annotation, judged from its page", square, {}, 0, 0},
        // The catalog's added /OpenAction is a key only the current side has.
        {"catalog", catalog, {{DIFF_FIELD_VALUE_CHANGED, 1}, {DIFF_ANNOT_CHANGED, 1}}, 1, 2},
        {"outline root, unchanged", outlines, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdf_obj* a = c.object(docs.signedDoc);
        pdf_obj* b = c.object(docs.current);
        // Changed objects are recognised by their number, so a direct object on either side would
        // make the row meaningless.
        ASSERT_TRUE(pdf_is_indirect(ctx, a) && pdf_is_indirect(ctx, b));
        // Each row works on its own copy, so the page counter starts at 0 and the numbers in the
        // records do not depend on the row order.
        VTQ_CheckInfo walk = docs.walk;
        WalkRecords records;
        const VTQ_DocDiff channel = records.channel();
        EXPECT_EQ(GetmodifyDict(a, b, &docs.modified, &channel, &walk), c.answer);
        EXPECT_EQ(records.list, c.records);
        EXPECT_EQ(walk.pageCounter, c.pages);
    }
}

TEST(SignatureVerify, WalkOverMissingOrDamagedInputAnswersADifference)
{
    FixtureFolder dir;
    const auto signedFile = signedChangeSource(dir);
    ASSERT_FALSE(signedFile.empty());
    // An update that turns the page tree into a string.
    const std::string bytes = fileBytes(signedFile);
    // The 9 skips the keyword "startxref", and stoul passes over the line break before the number.
    // This is the offset of the newest table, to which the update has to point back.
    const size_t prev = std::stoul(bytes.substr(bytes.rfind("startxref") + 9));
    int size = 0, pages = 0, root = 0;
    {
        // The document is opened just to read three numbers for the update: the size for /Size and
        // the object numbers of the page tree and the catalog. The block closes it again before
        // the damaged file is written.
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(signedFile.c_str(), nullptr), 0);
        size = pdf_xref_len(vtq::ctx(), doc.GetDocument());
        pages = pdf_to_num(vtq::ctx(), WalkDocs::root(doc, "Pages"));
        root = pdf_to_num(vtq::ctx(), pdf_dict_get(vtq::ctx(), pdf_trailer(vtq::ctx(), doc.GetDocument()), PDF_NAME(Root)));
    }
    char entry[32];
    // A cross-reference entry has exactly 20 bytes: ten digits of offset, five of generation, the
    // letter and a two-character line end. The new object starts where the old file ends, so its
    // offset is the old size.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", bytes.size());
    const std::string object = std::to_string(pages) + " 0 obj\n(no page tree)\nendobj\n";
    // The update replaces one object under its old number, and /Prev leads to the older table for
    // all others. The new table starts behind that object, hence the sum written after startxref.
    dir.writeFile("damaged.pdf", bytes + object + "xref\n" + std::to_string(pages) + " 1\n" + entry +
                                     "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(root) +
                                     " 0 R /Prev " + std::to_string(prev) +
                                     " >>\nstartxref\n" + std::to_string(bytes.size() + object.size()) + "\n%%EOF\n");
    WalkDocs docs(signedFile, dir.file("damaged.pdf"));
    WalkRecords records;
    const VTQ_DocDiff channel = records.channel();
    pdf_obj* pagesA = WalkDocs::root(docs.signedDoc, "Pages");
    pdf_obj* pagesB = WalkDocs::root(docs.current, "Pages");
    // A dictionary on one side and a string on the other is a plain difference: the answer is 1
    // and no record is made. One missing side counts the same way.
    EXPECT_EQ(GetModifyInfo(pagesA, pagesB, &docs.modified, &channel, &docs.walk), 1);
    EXPECT_EQ(GetmodifyDict(pagesA, pagesB, &docs.modified, &channel, &docs.walk), 1);
    EXPECT_EQ(GetModifyInfo(pagesA, nullptr, &docs.modified, &channel, &docs.walk), 1);
    EXPECT_EQ(GetmodifyDict(nullptr, pagesB, &docs.modified, &channel, &docs.walk), 1);
    EXPECT_TRUE(records.list.empty());
    // Missing pieces: nothing is reported; only two missing objects are the same.
    VTQ_CheckInfo noDocs;
    // Three incomplete calls: no walk state, a state without documents, and no channel for the
    // reports. The same object is passed on both sides, so the 1 comes from the missing piece and
    // not from a real difference.
    for (auto [walk, to] : {std::pair{static_cast<VTQ_CheckInfo*>(nullptr), &channel},
                            std::pair{&noDocs, &channel}, std::pair{&docs.walk, static_cast<const VTQ_DocDiff*>(nullptr)}}) {
        EXPECT_EQ(GetModifyInfo(pagesA, pagesA, &docs.modified, to, walk), 1);
        EXPECT_EQ(GetmodifyDict(pagesA, pagesA, &docs.modified, to, walk), 1);
        EXPECT_EQ(GetModifyInfo(nullptr, nullptr, &docs.modified, to, walk), 0);
    }
    EXPECT_TRUE(records.list.empty());
    // Verified as a whole, the damaged file keeps no page: its pages count as deleted, and the
    // signature does not pass.
    OpenSignature open(dir.file("damaged.pdf"));
    ASSERT_NE(open.signature, nullptr);
    EXPECT_EQ(open.signature->VerifyDocument(&open.doc, dir.file("damaged.pdf").c_str()), 0);
    ASSERT_FALSE(open.signature->GetModifications().empty());
    // The records for the pages come first, and the general record for what is left unexplained
    // closes the list.
    EXPECT_EQ(open.signature->GetModifications().back().type, DIFF_OTHER);
}

}  // namespace

namespace {

// The base64 body of a PEM certificate of the test authority.
std::string pemBody(const std::string& name)
{
    std::string body;
    std::istringstream lines(fileBytes(pkiFile(name + ".pem")));
    // Lines that start with five dashes are the markers around the body and are dropped. The
    // others are joined by line breaks, with none at the end.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("-----", 0) != 0)
            body += (body.empty() ? "" : "\n") + line;
    return body;
}

// A trust-list PDF whose embedded XML lists the given certificates; `extra` attaches a second file.
std::filesystem::path trustListPdf(const FixtureFolder& dir, const std::string& name,
                                   const std::vector<std::string>& certs, bool extra = false)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<SecuritySettings><TrustedIdentities>";
    for (const std::string& c : certs)
        xml += "<Identity><Name>" + c + "</Name><Certificate>" + pemBody(c) + "</Certificate></Identity>";
    xml += "</TrustedIdentities></SecuritySettings>";
    dir.writeFile(name + ".xml", xml);
    // The second attachment has the same content as the first, so a file with both differs only in
    // the number of its attachments.
    dir.writeFile(name + "-other.xml", xml);
    dir.writeFile(name + ".raw", orlo::test::pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                                             "<< /Type /Pages /Kids [] /Count 0 >>"}));
    // The "--" ends the options of one attachment, so a second group can follow. Each attachment
    // adds a name and a file entry to the name array: one gives two elements, two give four.
    std::vector<std::string> argv = {"qpdf", dir.file(name + ".raw").string(), dir.file(name).string(),
                                     "--add-attachment", dir.file(name + ".xml").string(), "--"};
    if (extra)
        argv.insert(argv.end(), {"--add-attachment", dir.file(name + "-other.xml").string(), "--"});
    const auto made = runTool(argv);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return dir.file(name);
}

TEST(SignatureVerify, TrustListsAreNumberedAndAnswerAatlFirst)
{
    FixtureFolder dir;
    const auto source = verifySource(dir);
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    ASSERT_EQ(signtest::signWidget(source, dir.file("signed.pdf"), 0, sign), 1);
    OpenSignature open(dir.file("signed.pdf"));
    ASSERT_NE(open.signature, nullptr);
    // The slash at the end matters, since the file names are formed by putting the number straight
    // after this text.
    const std::string trust = (dir.path() / "trust").string() + "/";
    const auto four = trustListPdf(dir, "four.pdf", {"root"}, true);
    struct Case {
        const char* name;
        std::vector<std::string> aatl;
        std::vector<std::string> eutl;
        int loaded;
        // Numbering starts at 0 with the AATL certificates and goes on with the EUTL ones, so two
        // and one give 0, 1 and 2. A certificate found in both lists is written twice, as in the
        // second row.
        std::vector<std::string> files;  // the certificate of trust + n + ".pem"
        // 0 stands for a signer found in AATL, 1 for EUTL and 2 for neither; AATL wins when both
        // fit. What decides is which list holds "root", to which the signer's certificate leads.
        int answer;
    } cases[] = {
        {"two in AATL, one in EUTL", {"stranger", "plain"}, {"root"}, 1, {"stranger", "plain", "root"}, 1},
        {"in both lists", {"root", "stranger"}, {"root"}, 1, {"root", "stranger", "root"}, 0},
        {"in neither", {"stranger"}, {"plain"}, 1, {"stranger", "plain"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is removed so that no file of the row before can pass for one of this row.
        // Loading then has to create it.
        std::filesystem::remove_all(dir.path() / "trust");
        const auto aatl = trustListPdf(dir, "aatl.pdf", c.aatl);
        const auto eutl = trustListPdf(dir, "eutl.pdf", c.eutl);
        EXPECT_EQ(VTQPDFSignature::LoadAATLandEUTL(aatl.c_str(), eutl.c_str(), trust.c_str()), c.loaded);
        // The folder must be open to its owner and to nobody else. The mask leaves out special
        // bits such as set-group-ID, which may come from the parent folder.
        EXPECT_EQ(std::filesystem::status(dir.path() / "trust").permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        for (size_t n = 0; n < c.files.size(); ++n) {
            VTQPDFX509 written((trust + std::to_string(n) + ".pem").c_str(), VTQPDFX509::FORMAT_PEM);
            VTQPDFX509 expected(pkiFile(c.files[n] + ".pem").c_str(), VTQPDFX509::FORMAT_PEM);
            ASSERT_NE(written.GetX509(), nullptr) << n;
            EXPECT_EQ(X509_cmp(written.GetX509(), expected.GetX509()), 0) << n;
        }
        // Checks that the numbering stops where expected, so no certificate was written beyond the
        // listed ones.
        EXPECT_FALSE(std::filesystem::exists(trust + std::to_string(c.files.size()) + ".pem"));
        EXPECT_EQ(open.signature->IsSignatureInAATLorEUTL(), c.answer);
    }
    // A name array of four elements loads nothing.
    std::filesystem::remove_all(dir.path() / "trust");
    // Each file has two attachments, whose name array is not accepted, so the answer is 0 and not
    // even the first certificate is written.
    EXPECT_EQ(VTQPDFSignature::LoadAATLandEUTL(four.c_str(), four.c_str(), trust.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(trust + "0.pem"));
    EXPECT_EQ(open.signature->IsSignatureInAATLorEUTL(), 2);
    // A null path for one list answers 0 as well, without touching the other list's result.
    EXPECT_EQ(VTQPDFSignature::LoadAATLandEUTL(nullptr, four.c_str(), trust.c_str()), 0);
}

}  // namespace
