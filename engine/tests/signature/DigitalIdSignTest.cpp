/*
 * Signs small files with a PKCS#12 digital ID and lets the openssl command line tool judge the
 * result, so the signing code is not measured by itself. The tool writes the ID, the signer reads
 * the content through a BIO and returns DER, and that DER is saved beside the content for the tool
 * to verify and print. The timestamp test also sets a server address and an HTTP hook, both
 * process-wide, and clears them straight after each signing.
 */
#include "signature/yopenssl/openssl_sig.h"
#include "signature/yopenssl/pkcs7_sign.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"
#include "support/TsaResponder.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/crypto.h>

#include <fstream>
#include <string>

namespace {

using orlo::test::pkiFile;
using orlo::test::runTool;

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before another process opens it.
std::string writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A PKCS#12 of the test authority's RSA leaf with the chain, as openssl writes it.
std::string idFile(const orlo::test::FixtureFolder& dir, const std::string& password)
{
    const std::string path = dir.file("good.p12").string();
    // The `-certfile` option puts the issuers into the ID. The signer has no other source for the
    // intermediate and root names looked up in the printout later.
    const auto made = runTool({"openssl", "pkcs12", "-export", "-inkey", pkiFile("good.key").string(), "-in",
                               pkiFile("good.pem").string(), "-certfile", pkiFile("chain.pem").string(),
                               "-passout", "pass:" + password, "-out", path});
    // ASSERT cannot be used in a function that returns a value, so a failed export is recorded
    // here and the path is returned all the same.
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return path;
}

// openssl's verdict on a detached signature over `content`.
orlo::test::ToolResult cmsVerify(const orlo::test::FixtureFolder& dir, const unsigned char* der, int length,
                                 const std::string& content)
{
    // DER can contain zero bytes, hence the explicit length. The file stays in the folder, where
    // the print commands read it, and a later call overwrites it.
    const std::string sig = writeFile(dir.file("sig.der"), std::string(reinterpret_cast<const char*>(der), length));
    // Only the root is given as trusted, so verification succeeds only if the signature carries
    // the intermediate. `-binary` keeps the content from being converted as text, and `-purpose
    // any` lifts the check for a mail signing certificate.
    return runTool({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in", sig, "-content", content,
                    "-CAfile", pkiFile("root.pem").string(), "-purpose", "any", "-out", "/dev/null"});
}

TEST(DigitalIdSign, DetachedSignatureVerifiesInOpensslWithTheChainAndNoSignedAttributes)
{
    orlo::test::FixtureFolder dir;
    const std::string id = idFile(dir, "s3cret");
    // 30004 bytes whose end differs from the rest, so a signature over a leading part alone would
    // not verify.
    const std::string content = writeFile(dir.file("data.bin"), std::string(30000, 'x') + "tail");
    BIO* data = BIO_new_file(content.c_str(), "rb");
    ASSERT_NE(data, nullptr);
    int length = 0;
    unsigned char* der = Openssl_Sign(id.c_str(), "s3cret", data, &length);
    // The signer leaves the BIO open; the caller frees it.
    BIO_free(data);
    ASSERT_NE(der, nullptr);
    ASSERT_GT(length, 0);
    const auto verdict = cmsVerify(dir, der, length, content);
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
    const auto shown = runTool({"openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in", dir.file("sig.der").string()});
    // The match includes the line break and indentation of openssl's printout, so it depends on
    // that layout. Without signed attributes the signature covers the content directly.
    EXPECT_NE(shown.output.find("\n        signedAttrs:\n          <ABSENT>"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("sha256"), std::string::npos);
    EXPECT_NE(shown.output.find("Orlo Test Intermediate"), std::string::npos);
    EXPECT_NE(shown.output.find("Orlo Test Root"), std::string::npos);
    OPENSSL_free(der);
}

TEST(DigitalIdSign, RefusesAnIdThatCannotBeOpened)
{
    orlo::test::FixtureFolder dir;
    const std::string id = idFile(dir, "s3cret");
    // The last escape ends before the g, which is no hex digit. A word starting with a to f would
    // be swallowed by it.
    const std::string damaged = writeFile(dir.file("damaged.p12"), "0\x82\x01garbage");
    const std::string content = writeFile(dir.file("data.bin"), "data");
    struct Case {
        std::string path;
        const char* password;
    } cases[] = {{id, "wrong"}, {damaged, "s3cret"}, {dir.file("missing.p12").string(), "s3cret"}};
    for (const Case& c : cases) {
        BIO* data = BIO_new_file(content.c_str(), "rb");
        // Starts at 7, so the 0 expected below proves that a failed signing resets it.
        int length = 7;
        unsigned char* der = Openssl_Sign(c.path.c_str(), c.password, data, &length);
        BIO_free(data);
        EXPECT_EQ(der, nullptr) << c.path;
        EXPECT_EQ(length, 0);
        // Does nothing on null, and avoids a leak should a case unexpectedly return a signature.
        OPENSSL_free(der);
    }
}

TEST(DigitalIdSign, SignerTimestampFromTheServerSettingVerifies)
{
    orlo::test::FixtureFolder dir;
    // Has to live until the signing is over, as the request goes to it during that call.
    orlo::test::TsaResponder tsa;
    ASSERT_TRUE(tsa.running());
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    SetTimestampServerUrl(tsa.url());
    const std::string id = idFile(dir, "s3cret");
    const std::string content = writeFile(dir.file("data.bin"), "stamped data");
    BIO* data = BIO_new_file(content.c_str(), "rb");
    int length = 0;
    unsigned char* der = Openssl_Sign(id.c_str(), "s3cret", data, &length);
    BIO_free(data);
    // Cleared before the ASSERT below, which could leave the test and hand these settings on to
    // later ones.
    SetTimestampServerUrl("");
    SetCallBack_HTTPsend(nullptr);
    ASSERT_NE(der, nullptr);
    EXPECT_EQ(cmsVerify(dir, der, length, content).exitCode, 0);
    const auto shown = runTool({"openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in", dir.file("sig.der").string()});
    // The token is looked up by its attribute name in the printout.
    EXPECT_NE(shown.output.find("id-smime-aa-timeStampToken"), std::string::npos) << shown.output;
    OPENSSL_free(der);

    // An unreachable server: the signature goes on without a token.
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    SetTimestampServerUrl("http://127.0.0.1:" + std::to_string(orlo::test::freeLoopbackPort()) + "/");
    data = BIO_new_file(content.c_str(), "rb");
    // `der` was freed above, so the pointer can be reused, and `length` is written again by this
    // call.
    der = Openssl_Sign(id.c_str(), "s3cret", data, &length);
    BIO_free(data);
    SetTimestampServerUrl("");
    SetCallBack_HTTPsend(nullptr);
    ASSERT_NE(der, nullptr);
    EXPECT_EQ(cmsVerify(dir, der, length, content).exitCode, 0);
    OPENSSL_free(der);
}

}  // namespace
