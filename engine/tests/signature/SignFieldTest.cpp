/*
 * Signs signature fields in generated PDF files and judges the results mostly with external tools:
 * qpdf for the structure, pdfsig for the signatures and openssl for the signed bytes. A typical
 * test builds a fixture PDF in a FixtureFolder, makes a digital id, gives a VTQPDFSign to
 * signWidget or directly to VTQPDFSignature, and then compares files byte for byte. A successful
 * signature must be a pure append to its source, and a failed one must leave no trace in the
 * files. The HTTP callback and the TZ variable belong to the whole process, so the tests that set
 * them put them back at their end.
 */
#include "signature/class_new/VTQPDFSignature.h"
#include "signature/yopenssl/openssl_verfy.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"
#include "support/TsaResponder.h"

#include "support/SignTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::pkiFile;
using orlo::test::runTool;
using signtest::digitalId;
using signtest::fileBytes;

// Signed with the reason "Approved" and the location "Berlin".
int signWidget(const std::filesystem::path& source, const std::filesystem::path& destination, int widget,
               VTQPDFSign& sign, const char* password = nullptr)
{
    // The first test reads these two strings back through GetReason and GetLocation, so a change
    // here has to be made there too.
    return signtest::signWidget(source, destination, widget, sign, password, "Approved", "Berlin");
}

// The callers address the two widgets of this file by index, 0 and 1. The options go through to
// the helper and decide whether the file is plain, uses object streams or is encrypted.
std::filesystem::path signFixturePdf(const FixtureFolder& dir, const std::string& name,
                                     const std::vector<std::string>& qpdfOptions)
{
    return signtest::twoWidgetPdf(dir, name, "Second", qpdfOptions);
}


// Here source is the file as it was just before the latest signature, not necessarily the unsigned
// original, while count is the number of signatures in the whole signed file. For a second
// signature the call is therefore (target, twice, 2).
void expectValidlySigned(const std::filesystem::path& source, const std::filesystem::path& signedFile, int count)
{
    const auto check = runTool({"qpdf", "--check", signedFile.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // With -nocert and -no-ocsp pdfsig checks the signature values but not the certificates. The
    // chain up to the test root is covered by expectOpensslVerifies instead.
    const auto verdict = runTool({"pdfsig", "-no-ocsp", "-nocert", signedFile.string()});
    size_t valid = 0;
    // One line of verdict appears per signature, so the hits are counted rather than tested for
    // presence. Restarting at at + 1 steps past the hit just found; without it the loop would
    // never end.
    for (size_t at = verdict.output.find("Signature is Valid"); at != std::string::npos;
         at = verdict.output.find("Signature is Valid", at + 1))
        ++valid;
    EXPECT_EQ(valid, static_cast<size_t>(count)) << verdict.output;
    const std::string before = fileBytes(source);
    const std::string after = fileBytes(signedFile);
    // This has to stop the function when it fails, because the prefix comparison below only makes
    // sense when the new file is longer than the old one.
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the earlier bytes changed";
}

// The last signature's value and its two signed ranges, as pdfsig -dump extracts the value.
void expectOpensslVerifies(const FixtureFolder& dir, const std::filesystem::path& signedFile, int index)
{
    // pdfsig -dump writes its output into the current directory, hence the cd into the fixture
    // folder. The quotes around the paths matter because some fixture names contain spaces, such
    // as "signed-object streams.pdf".
    const auto dumped =
        runTool({"sh", "-c", "cd '" + dir.path().string() + "' && pdfsig -nocert -no-ocsp -dump '" + signedFile.string() + "'"});
    const std::filesystem::path der = dir.path() / (signedFile.filename().string() + ".sig" + std::to_string(index));
    ASSERT_TRUE(std::filesystem::exists(der)) << dumped.output;
    // The ranges: the file without the last /Contents value and its brackets.
    const std::string bytes = fileBytes(signedFile);
    // Each signature is appended, so the last match belongs to the newest one. The search depends
    // on the exact spacing with which the byte range is written.
    const size_t range = bytes.rfind("/ByteRange[ 0 ");
    ASSERT_NE(range, std::string::npos);
    long long a = 0, b = 0, c = 0, d = 0;
    // The four numbers are offset and length of the first range, then offset and length of the
    // second. With 0 1000 9000 500 the file must have 9500 bytes, '<' must stand at 1000 and '>'
    // at 8999, so the gap is exactly the /Contents value with its brackets.
    ASSERT_EQ(std::sscanf(bytes.c_str() + range, "/ByteRange[ %lld %lld %lld %lld]", &a, &b, &c, &d), 4);
    // Only the newest signature reaches the end of the file, which is why this helper can be used
    // for the last one but not for an earlier one.
    EXPECT_EQ(static_cast<size_t>(c + d), bytes.size());
    EXPECT_EQ(bytes[static_cast<size_t>(b)], '<');
    EXPECT_EQ(bytes[static_cast<size_t>(c - 1)], '>');
    // Everything from c to the end is taken, which equals d bytes when the sum above holds. The
    // file is overwritten by each call, so it must be used before the helper runs again.
    dir.writeFile("ranges.bin", bytes.substr(0, static_cast<size_t>(b)) + bytes.substr(static_cast<size_t>(c)));
    // The value is detached, so the signed bytes come in through -content, and -binary keeps
    // openssl from converting line ends, which would change the digest. Only the root is handed
    // over, so the value itself has to bring the certificates below it. The purpose "any" lifts
    // the S/MIME usage check on the signer.
    const auto verified = runTool({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in", der.string(),
                                   "-content", dir.file("ranges.bin").string(), "-CAfile",
                                   pkiFile("root.pem").string(), "-purpose", "any", "-out", "/dev/null"});
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
}

// One way of writing the source file. The name labels failures and also becomes part of the file
// names, so it must be unique and usable in a path.
struct SourceKind {
    const char* name;
    std::vector<std::string> qpdf;
    const char* password;
};

// The password is null in every row, so the encrypted files too are opened without one. The "--"
// ends qpdf's group of encryption options, and --allow-weak-crypto lets qpdf write RC4, which it
// counts as weak.
const SourceKind kSources[] = {
    {"plain", {"--object-streams=disable"}, nullptr},
    {"object streams", {"--object-streams=generate"}, nullptr},
    {"RC4", {"--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n", "--"}, nullptr},
    {"AES", {"--encrypt", "", "owner", "128", "--use-aes=y", "--"}, nullptr},
    {"AES-256", {"--encrypt", "", "owner", "256", "--"}, nullptr},
};

// For each kind two signatures are chained: source to target with widget 0, then target to twice
// with widget 1. Each step is checked against the file it started from.
TEST(SignField, SignsEveryKindOfSourceAsAnUpdateThatReadersAccept)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    for (const SourceKind& kind : kSources) {
        SCOPED_TRACE(kind.name);
        const auto source = signFixturePdf(dir, std::string("src-") + kind.name + ".pdf", kind.qpdf);
        const auto target = dir.file(std::string("signed-") + kind.name + ".pdf");
        const std::string sourceBefore = fileBytes(source);
        VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
        ASSERT_EQ(signWidget(source, target, 0, sign, kind.password), 1);
        EXPECT_EQ(fileBytes(source), sourceBefore);
        expectValidlySigned(source, target, 1);
        expectOpensslVerifies(dir, target, 0);
        {
            // Our reading finds the value in the clear, also in an encrypted file.
            VTQPDFDocument reread;
            ASSERT_EQ(reread.LoadDocument(target.c_str(), kind.password), 0);
            const auto list = VTQPDFSignature::GetDocumentSignatures(&reread);
            ASSERT_EQ(list.size(), 1u);
            VTQPDFSignature read(&reread, list[0]);
            EXPECT_EQ(read.GetSigners().size(), 1u);
            EXPECT_EQ(read.GetReason(), "Approved");
            EXPECT_EQ(read.GetLocation(), "Berlin");
        }

        // A second field of the signed file: one more update, both signatures stay valid.
        const auto twice = dir.file(std::string("twice-") + kind.name + ".pdf");
        // The signed file is now the source, so the prefix check inside expectValidlySigned also
        // proves that the bytes covered by the first signature did not move. A full rewrite here
        // would break that signature.
        ASSERT_EQ(signWidget(target, twice, 1, sign, kind.password), 1);
        expectValidlySigned(target, twice, 2);
        expectOpensslVerifies(dir, twice, 1);
    }
}

TEST(SignField, SignerAndDocumentTimestampsFromALocalServer)
{
    FixtureFolder dir;
    orlo::test::TsaResponder tsa;
    ASSERT_TRUE(tsa.running());
    // Installed only after the responder is known to run, so a failed start leaves no callback
    // behind for later tests.
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    const std::string url = tsa.url();
    const std::string id = digitalId(dir);
    const auto source = signFixturePdf(dir, "src.pdf", {"--object-streams=disable"});

    VTQPDFSignPKCS12 stamped(id.c_str(), "pw", url.c_str());
    const auto target = dir.file("stamped.pdf");
    EXPECT_EQ(signWidget(source, target, 0, stamped), 1);
    expectValidlySigned(source, target, 1);
    expectOpensslVerifies(dir, target, 0);
    // The file stamped.pdf.sig0 was written by pdfsig during expectOpensslVerifies above, so that
    // call has to come first.
    const auto shown = runTool({"openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in",
                                dir.file("stamped.pdf.sig0").string()});
    EXPECT_NE(shown.output.find("id-smime-aa-timeStampToken"), std::string::npos);
    // Three certificates and a token: more than the 5000 bytes a fixed placeholder would hold.
    EXPECT_GT(std::filesystem::file_size(dir.file("stamped.pdf.sig0")), 5000u);

    // A server that does not answer: the signature goes on without a token.
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(orlo::test::freeLoopbackPort()) + "/";
    // For this signer the time stamp is an extra, so the result is still 1. VTQPDFSignTimestamp
    // has nothing but the token to store, and the next test expects 0 from it for the same kind of
    // address.
    VTQPDFSignPKCS12 unstamped(id.c_str(), "pw", unreachable.c_str());
    const auto plain = dir.file("unstamped.pdf");
    EXPECT_EQ(signWidget(source, plain, 0, unstamped), 1);
    expectValidlySigned(source, plain, 1);

    VTQPDFSignTimestamp document(url.c_str());
    const auto timestamped = dir.file("doc-timestamp.pdf");
    // The document time stamp goes onto the file that already carries a signature in widget 0.
    // That is why its dumped token is the one with index 1.
    EXPECT_EQ(signWidget(target, timestamped, 1, document), 1);
    const auto check = runTool({"qpdf", "--check", timestamped.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The exit code is not looked at; the call is made for the .sig1 file it leaves behind, which
    // the openssl ts command below reads.
    runTool({"sh", "-c", "cd '" + dir.path().string() + "' && pdfsig -nocert -no-ocsp -dump '" + timestamped.string() + "'"});
    // The token's imprint is the digest of the two ranges.
    const std::string bytes = fileBytes(timestamped);
    const size_t range = bytes.rfind("/ByteRange[ 0 ");
    long long a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(std::sscanf(bytes.c_str() + range, "/ByteRange[ %lld %lld %lld %lld]", &a, &b, &c, &d), 4);
    dir.writeFile("ts-ranges.bin", bytes.substr(0, static_cast<size_t>(b)) + bytes.substr(static_cast<size_t>(c)));
    // The option -token_in says that the input is a bare token and not a whole time-stamp
    // response. With -data openssl hashes the two joined ranges itself and compares the result
    // with the imprint in the token.
    const auto tsVerified = runTool({"openssl", "ts", "-verify", "-data", dir.file("ts-ranges.bin").string(),
                                     "-token_in", "-in", dir.file("doc-timestamp.pdf.sig1").string(), "-CAfile",
                                     pkiFile("root.pem").string(), "-untrusted", pkiFile("inter.pem").string()});
    EXPECT_NE(tsVerified.output.find("Verification: OK"), std::string::npos) << tsVerified.output;
    EXPECT_NE(bytes.find("/Type /DocTimeStamp"), std::string::npos);

    SetCallBack_HTTPsend(nullptr);
}

// A signer whose value turns out larger than it announced.
class OversizedSign : public VTQPDFSign {
public:
    // Keeps only a reference, so the wrapped signer must outlive this object. The tests declare
    // the real signer first for that reason.
    explicit OversizedSign(VTQPDFSign& real) : VTQPDFSign(0), m_real(real) {}
    unsigned char* Sign(BIO* data, int* length) override { return m_real.Sign(data, length); }
    // Sign still returns the complete value of the real signer, and a CMS value with its
    // certificates is far longer than 64 bytes. The failure therefore shows up only when the value
    // is to be put into the reserved space.
    int64_t ReserveSize() override { return 64; }

private:
    VTQPDFSign& m_real;
};

// The open document is changed by AddToAcroForm and SetReference before AddSign fails, so more
// than the files has to be checked. Each round loads the source afresh, which keeps one case from
// hiding what another left behind.
TEST(SignField, FailuresLeaveTheSourceAndTheOpenDocumentAsTheyWere)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    const auto source = signFixturePdf(dir, "src.pdf", {"--object-streams=disable"});
    // The character '0' is byte 0x30, the DER tag of a SEQUENCE, and 0x82 announces a length of
    // two bytes. The file thus starts like a real PKCS#12 file and then breaks off, which leads
    // further into the parser than plain text would.
    dir.writeFile("damaged.p12", "0\x82\x01\x00garbage");
    const std::string damaged = dir.file("damaged.p12").string();
    const std::string missing = dir.file("missing.p12").string();
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(orlo::test::freeLoopbackPort()) + "/";
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    VTQPDFSignPKCS12 good(id.c_str(), "pw", nullptr);
    VTQPDFSignPKCS12 wrongPassword(id.c_str(), "nope", nullptr);
    VTQPDFSignPKCS12 damagedId(damaged.c_str(), "pw", nullptr);
    VTQPDFSignPKCS12 missingId(missing.c_str(), "pw", nullptr);
    VTQPDFSignTimestamp noServer(unreachable.c_str());
    OversizedSign oversized(good);
    struct Case {
        const char* name;
        VTQPDFSign* sign;
    } cases[] = {{"wrong password", &wrongPassword}, {"damaged id", &damagedId}, {"missing id", &missingId},
                 {"unreachable time-stamp server", &noServer}, {"value larger than reserved", &oversized}};
    const std::string sourceBefore = fileBytes(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 1 - 1);
        VTQPDFAnnotation annot(&page, 1);  // the field not yet in /Fields
        VTQPDFSignature signature(&annot);
        // The result kFormAdded confirms that the call really put a new entry into /Fields.
        // Without it the later check that /Fields is as before would prove nothing.
        EXPECT_EQ(signature.AddToAcroForm(&doc), VTQPDFSignature::kFormAdded);
        VTQ_SigRef ref;
        ref.type = VTQ_SigRef::kDocMDP;
        ASSERT_TRUE(signature.SetReference(&ref, &doc));
        const auto target = dir.file("failed.pdf");
        EXPECT_EQ(signature.AddSign(c.sign, &doc, source.c_str(), target.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_EQ(fileBytes(source), sourceBefore);
        // The open document saves as it would have before: no /V, no /SigFlags, /Fields as read.
        EXPECT_TRUE(VTQPDFSignature::GetDocumentSignatures(&doc).empty());
        const auto saved = dir.file("saved.pdf");
        // The full save writes the state held in memory to disk, so qpdf can show leftovers that
        // the reading functions of the library might not report.
        ASSERT_TRUE(doc.SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
        const auto json = runTool({"qpdf", "--json", "--json-key=acroform", saved.string()});
        // An opening brace right after the bracket means that the list of fields is not empty, so
        // undoing the addition did not also drop the field that was there before. The match
        // depends on the indentation of qpdf's JSON.
        EXPECT_NE(json.output.find("\"fields\": [\n      {"), std::string::npos) << json.output;
        const auto shown = runTool({"qpdf", "--show-object=1", saved.string()});
        EXPECT_EQ(shown.output.find("SigFlags"), std::string::npos) << shown.output;
        // Both searches rely on the object numbers of the fixture, which the full save has to
        // keep. If the fixture is laid out differently, the numbers 1 and 6 have to follow.
        EXPECT_EQ(shown.output.find("6 0 R"), std::string::npos) << shown.output;
    }
    SetCallBack_HTTPsend(nullptr);
}

TEST(SignField, SigningTimeCarriesTheZoneOffsetWithItsMinutes)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    const auto source = signFixturePdf(dir, "src.pdf", {"--object-streams=disable"});
    const char* previous = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer returned by getenv. After
    // this, previous only tells whether TZ was set at all, so that an unset variable is removed
    // again rather than left empty.
    const std::string kept = previous ? previous : "";
    struct Case {
        const char* zone;
        const char* suffix;
    } cases[] = {{"Asia/Kolkata", "+05'30'"}, {"America/St_Johns", "-03'30'"}, {"UTC", "+00'00'"},
                 {"Asia/Kathmandu", "+05'45'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        // Changing the environment alone does not reach the C library's time functions reliably;
        // tzset makes them read the new zone.
        tzset();
        VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
        const auto target = dir.file("zone.pdf");
        ASSERT_EQ(signWidget(source, target, 0, sign), 1);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(target.c_str(), nullptr), 0);
        const auto list = VTQPDFSignature::GetDocumentSignatures(&doc);
        ASSERT_EQ(list.size(), 1u);
        VTQPDFSignature read(&doc, list[0]);
        // The first call passes no buffer and returns the size needed, the second fills a buffer
        // of that size.
        std::string time(read.GetTime(nullptr, 0), '\0');
        read.GetTime(time.data(), static_cast<unsigned long>(time.size()));
        // The text is "D:" plus 14 digits, 16 characters, followed by 7 for the zone, such as
        // +05'30'. That makes 23, and one more byte for the terminator gives 24. The zone
        // therefore starts at offset 16.
        ASSERT_EQ(time.size(), 24u) << time;
        EXPECT_EQ(time.substr(16, 7), c.suffix) << time;
    }
    if (previous)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(SignField, NeverSignsOntoTheSourceNorFromAnotherFile)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    const auto source = signFixturePdf(dir, "src.pdf", {"--object-streams=disable"});
    const std::string before = fileBytes(source);
    // The copy has the very same bytes as the source, so a comparison of contents could not tell
    // them apart; the refusal has to come from the file itself.
    dir.writeFile("other.pdf", before);
    dir.writeFile("existing.pdf", "kept");
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    VTQPDFSignPKCS12 wrong(id.c_str(), "nope", nullptr);
    // The first two cases break a rule about the paths and use a working signer. The third has
    // valid paths but a wrong password, and shows that an existing target is not emptied before
    // the signer is known to work.
    struct Case {
        const char* name;
        std::filesystem::path from;
        std::filesystem::path to;
        VTQPDFSign* sign;
    } cases[] = {{"onto the source", source, source, &sign},
                 {"from a copy of the source", dir.file("other.pdf"), dir.file("out.pdf"), &sign},
                 {"refused before the copy", source, dir.file("existing.pdf"), &wrong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        VTQPDFAnnotation annot(&page, 0);
        VTQPDFSignature signature(&annot);
        EXPECT_EQ(signature.AddSign(c.sign, &doc, c.from.c_str(), c.to.c_str()), 0);
        EXPECT_EQ(fileBytes(source), before);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdf")));
    EXPECT_EQ(fileBytes(dir.file("existing.pdf")), "kept");
}

// Prepares the signature of widget 0 of the open `doc` as the kit does before it signs.
void prepareSignature(VTQPDFDocument& doc, VTQPDFSignature& signature)
{
    // Any result but a refusal will do, because the field may already be listed in /Fields, in
    // which case nothing needs to be added.
    EXPECT_NE(signature.AddToAcroForm(&doc), VTQPDFSignature::kFormRefused);
    VTQ_SigRef ref;
    ref.type = VTQ_SigRef::kDocMDP;
    ref.permission = 2;
    ref.action = VTQ_SigRef::kAll;
    EXPECT_TRUE(signature.SetReference(&ref, &doc));
}

TEST(SignField, SignsFromAnOpenStreamOfTheWholeDocumentFile)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    const auto source = signFixturePdf(dir, "src.pdf", {"--object-streams=disable"});
    dir.writeFile("other.pdf", fileBytes(source));
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    // The stream must belong to the file the document was loaded from and stand at its start.
    // Offset 10 breaks the second condition, and the byte-identical other.pdf breaks the first.
    struct Case {
        const char* name;
        std::filesystem::path stream;
        long position;
        int result;
    } cases[] = {{"whole file", source, 0, 1},
                 {"stream past the start", source, 10, 0},
                 {"another file with the same bytes", dir.file("other.pdf"), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        VTQPDFAnnotation annot(&page, 0);
        VTQPDFSignature signature(&annot);
        prepareSignature(doc, signature);
        FILE* stream = fopen(c.stream.c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(fseek(stream, c.position, SEEK_SET), 0);
        const auto target = dir.file("signed.pdf");
        // The first case succeeds and leaves this file behind. Without the removal the later cases
        // would find it and fail their check that no target exists.
        std::filesystem::remove(target);
        EXPECT_EQ(signature.AddSign(&sign, &doc, stream, target.c_str()), c.result);
        // The caller keeps ownership of the stream whether signing worked or not, so it can still
        // be used here and is closed exactly once, below.
        EXPECT_EQ(fseek(stream, 0, SEEK_SET), 0) << "the stream stays open";
        fclose(stream);
        if (c.result)
            expectValidlySigned(source, target, 1);
        else
            EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST(SignField, SignProcessSignsAPreparedCopyAndCutsItBackOnFailure)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    const auto source = signFixturePdf(dir, "src.pdf", {"--object-streams=disable"});
    const std::string before = fileBytes(source);
    VTQPDFSignPKCS12 good(id.c_str(), "pw", nullptr);
    VTQPDFSignPKCS12 wrong(id.c_str(), "nope", nullptr);
    OversizedSign oversized(good);  // fails after the update is appended
    // AddSignProcess writes into a file that the caller has already filled with a copy of the
    // document. The copy field is the content put there beforehand and, for the failing cases,
    // also the content expected afterwards; one extra newline is enough to make the lengths
    // differ.
    struct Case {
        const char* name;
        VTQPDFSign* sign;
        bool ontoSource;
        std::string copy;
        int result;
    } cases[] = {{"prepared copy", &good, false, before, 1},
                 {"wrong password", &wrong, false, before, 0},
                 {"value larger than reserved", &oversized, false, before, 0},
                 {"copy of another length", &good, false, before + "\n", 0},
                 {"the document's own file", &good, true, before, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        VTQPDFAnnotation annot(&page, 0);
        VTQPDFSignature signature(&annot);
        prepareSignature(doc, signature);
        // The copy is written anew for each case, since the successful one leaves a signed file in
        // its place. For the document's own file nothing is written, as the source already holds
        // the expected bytes.
        const auto target = c.ontoSource ? source : dir.file("copy.pdf");
        if (!c.ontoSource)
            dir.writeFile("copy.pdf", c.copy);
        EXPECT_EQ(signature.AddSignProcess(c.sign, &doc, target.c_str()), c.result);
        if (c.result)
            expectValidlySigned(source, target, 1);
        else
            EXPECT_EQ(fileBytes(target), c.copy);
    }
    EXPECT_EQ(fileBytes(source), before);
}

TEST(SignField, SourceOfTwoGibibytesFailsBeforeAnythingIsWritten)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    // Object 6 is a sparse stream of 2 GiB: the byte ranges of a signature could not hold the file.
    const long long huge = 2147483648LL;
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R] >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
    };
    std::string head = "%PDF-1.7\n";
    std::vector<long long> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the offset of the object's first digit,
        // which is what the cross-reference table must contain.
        offsets.push_back(static_cast<long long>(head.size()));
        head += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    offsets.push_back(static_cast<long long>(head.size()));
    head += "6 0 obj\n<< /Length " + std::to_string(huge) + " >>\nstream\n";
    // The stream data is counted but never built in memory: the tail starts 2147483648 bytes after
    // the head ends, and the offsets that follow include this gap.
    const long long tailAt = static_cast<long long>(head.size()) + huge;
    std::string tail = "\nendstream\nendobj\n";
    const long long xref = tailAt + static_cast<long long>(tail.size());
    // The section covers objects 0 to 6: the free entry written here and the six offsets collected
    // above.
    tail += "xref\n0 7\n0000000000 65535 f \n";
    for (long long offset : offsets) {
        char line[32];
        // An entry must be exactly 20 bytes: 10 digits, a space, 5 digits, a space, the letter n,
        // and a space with a newline. Readers compute the position of an entry from that width.
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", offset);
        tail += line;
    }
    tail += "trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const auto source = dir.file("huge.pdf");
    {
        std::ofstream out(source, std::ios::binary);
        out << head;
        // Seeking past the end and then writing leaves a hole that reads as zeros, so file systems
        // with sparse files need little real space. The surrounding block closes the stream, so
        // that all bytes are written out before signing starts.
        out.seekp(tailAt);
        out << tail;
        ASSERT_TRUE(out.good());
    }
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto target = dir.file("signed.pdf");
    EXPECT_EQ(signWidget(source, target, 0, sign), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    // Only the size is compared, since reading the contents would pull more than 2 GiB into
    // memory.
    EXPECT_EQ(std::filesystem::file_size(source), static_cast<uintmax_t>(tailAt) + tail.size());
}

TEST(SignField, RepairedDocumentIsNotSigned)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    std::string bytes = fileBytes(signFixturePdf(dir, "src.pdf", {"--object-streams=disable"}));
    const size_t xref = bytes.rfind("startxref");
    ASSERT_NE(xref, std::string::npos);
    // The replacement has the same 9 letters' length, so no offset in the file shifts and the
    // keyword is the only damage. An appended update has to refer back to the earlier
    // cross-reference table, which a rebuilt one cannot offer.
    bytes.replace(xref, 9, "startxerf");  // readers must rebuild the cross-reference table
    dir.writeFile("damaged.pdf", bytes);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto target = dir.file("signed.pdf");
    EXPECT_EQ(signWidget(dir.file("damaged.pdf"), target, 0, sign), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(fileBytes(dir.file("damaged.pdf")), bytes);
}

TEST(SignField, PlaceholderTextInAnEarlierRevisionIsLeftAlone)
{
    FixtureFolder dir;
    const std::string id = digitalId(dir);
    // An abandoned placeholder of another tool sits in a stream of the source.
    const std::string planted = "/ByteRange[ 2147483647 2147483647 2147483647 2147483647]/Contents<0000>";
    // The stream length is the planted text plus 3: two bytes for the leading "% ", which makes it
    // a comment in the page content, and one for the newline after it.
    const std::string raw = orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R] >>",
        "<< /Length " + std::to_string(planted.size() + 3) + " >>\nstream\n% " + planted + "\nendstream",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
    });
    dir.writeFile("planted.pdf", raw);
    const auto source = dir.file("planted.pdf");
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto target = dir.file("signed.pdf");
    ASSERT_EQ(signWidget(source, target, 0, sign), 1);
    // If the signer filled in the planted text instead of its own, the bytes of the earlier
    // revision would change and the prefix check in here would fail.
    expectValidlySigned(source, target, 1);
}

TEST(SignField, PlaceholderSearchFindsTheTextAtAndAcrossBlockEnds)
{
    FixtureFolder dir;
    const std::string text = VTQPDFSignature::PlaceholderText();
    // The cases are laid out for a file search that reads 16384 bytes at a time. With another
    // block size they could still pass, but would no longer test the seams, so the two have to be
    // kept equal.
    const long long block = 16384;
    // In the case block - 5 the first five characters lie at 16379 to 16383 and the rest in the
    // next block, so neither block alone contains the text. The sizes that are not a multiple of
    // the block, 100, 500 and 32775, end in a short read.
    struct Case {
        const char* name;
        long long at;  // -1: absent
        long long size;
    } cases[] = {{"ends a block", block - static_cast<long long>(text.size()), 3 * block},
                 {"crosses a boundary", block - 5, 3 * block},
                 {"in the third block", 2 * block + 100, 3 * block},
                 {"at the start", 0, 100},
                 {"at the very end", 500 - static_cast<long long>(text.size()), 500},
                 {"absent", -1, 2 * block + 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes(static_cast<size_t>(c.size), 'x');
        // The value -1 serves twice: here it means that nothing is planted, and below it is the
        // result expected from both searches. Replacing as many bytes as are inserted keeps the
        // size unchanged.
        if (c.at >= 0)
            bytes.replace(static_cast<size_t>(c.at), text.size(), text);
        dir.writeFile("search.bin", bytes);
        FILE* file = fopen(dir.file("search.bin").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(SearchFlagByFile(text.c_str(), file), c.at);
        fclose(file);
        // The search in memory has no block ends to cross and must give the same offsets as the
        // one that reads the file.
        EXPECT_EQ(SearchFlag(text.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), c.size), c.at);
    }
}

}  // namespace
