#include "signature/class_new/VTQPDFX509.h"
#include "signature/yopenssl/openssl_sig.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <openssl/err.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using orlo::test::runTool;

// The certificate of a digital ID, read back by openssl.
std::unique_ptr<VTQPDFX509> idCertificate(const orlo::test::FixtureFolder& dir, const std::string& id,
                                          const std::string& password)
{
    const std::string out = dir.file(id + ".cert.pem").string();
    const auto result = runTool({"openssl", "pkcs12", "-in", dir.file(id).string(), "-passin",
                                 "pass:" + password, "-nokeys", "-clcerts", "-out", out});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return std::make_unique<VTQPDFX509>(out.c_str(), VTQPDFX509::FORMAT_PEM);
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SelfSignedId, OpensWithItsPasswordInOpenssl)
{
    orlo::test::FixtureFolder dir;
    const std::string path = dir.file("me.p12").string();
    ASSERT_TRUE(Gernate_SelfSigPkcs12("/C=DE/O=Orlo/CN=Signer\\/Two/emailAddress=me@example.test", "pässword",
                                      path.c_str(), kCertUsageSign, false));
    // Opened by OpenSSL 3 as it is, without its legacy provider.
    const auto info = runTool({"openssl", "pkcs12", "-info", "-in", path, "-passin", "pass:pässword", "-noenc"});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(countOf(info.output, "-----BEGIN CERTIFICATE-----"), 1u);
    EXPECT_EQ(countOf(info.output, "-----BEGIN PRIVATE KEY-----"), 1u);
    EXPECT_NE(info.output.find("Shrouded Keybag: PBES2, PBKDF2, AES-256-CBC, Iteration 2048, PRF hmacWithSHA256"),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("PKCS7 Encrypted data: PBES2, PBKDF2, AES-256-CBC, Iteration 2048, PRF hmacWithSHA256"),
              std::string::npos);
    EXPECT_NE(info.output.find("MAC: sha256, Iteration 2048"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("salt length: 8"), std::string::npos);
    EXPECT_EQ(info.output.find("friendlyName"), std::string::npos);
    // The legacy ciphers stay inside the engine's own library context.
    EVP_CIPHER* rc2 = EVP_CIPHER_fetch(nullptr, "RC2-40-CBC", nullptr);
    EXPECT_EQ(rc2, nullptr);
    EVP_CIPHER_free(rc2);
    ERR_clear_error();

    const auto wrong = runTool({"openssl", "pkcs12", "-info", "-in", path, "-passin", "pass:other", "-noenc"});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.output.find("Mac verify error"), std::string::npos) << wrong.output;

    const auto cert = idCertificate(dir, "me.p12", "pässword");
    ASSERT_NE(cert->GetX509(), nullptr);
    EXPECT_EQ(cert->GetVersion(), 2);
    EXPECT_EQ(cert->GetKeyType(), 0);
    EXPECT_EQ(EVP_PKEY_get_bits(X509_get0_pubkey(cert->GetX509())), 2048);
    EXPECT_EQ(cert->GetIssuersOrSubjects(5, 1), (std::vector<std::string> {"Signer/Two"}));
    EXPECT_EQ(cert->GetSubject(6), "me@example.test");
    EXPECT_EQ(cert->GetIssuer(5), "Signer/Two");
    EXPECT_EQ(cert->GetAuthorityKeyIdentifier(), cert->GetSubjectKeyIdentifier());
    EXPECT_FALSE(cert->GetSubjectKeyIdentifier().empty());
    EXPECT_FALSE(cert->GetBasicConstraints(nullptr, nullptr));
    EXPECT_EQ(cert->GetExtKeyUsage(), 0);
    EXPECT_EQ(cert->GetSignAlgOid(), "1.2.840.113549.1.1.11");
    int days = 0;
    int seconds = 0;
    ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(cert->GetX509()), X509_get0_notAfter(cert->GetX509())), 1);
    EXPECT_EQ(days, 365);
    EXPECT_EQ(seconds, 0);
    int fromNow = 0;
    ASN1_TIME_diff(&fromNow, &seconds, nullptr, X509_get0_notBefore(cert->GetX509()));
    EXPECT_EQ(fromNow, 0);
    EXPECT_LE(std::abs(seconds), 60);
}

TEST(SelfSignedId, KeyUsageFollowsTheCertificateUsage)
{
    struct Case {
        int usage;
        int keyUsage;
    };
    const Case cases[] = {{1, 0x80}, {2, 0x18}, {3, 0x98}, {7, 0x80}};
    orlo::test::FixtureFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        const std::string name = "usage" + std::to_string(c.usage) + ".p12";
        ASSERT_TRUE(Gernate_SelfSigPkcs12("/CN=Usage", "pw", dir.file(name).c_str(), c.usage, false));
        EXPECT_EQ(idCertificate(dir, name, "pw")->GetKeyUsage(), c.keyUsage);
    }
}

TEST(SelfSignedId, TwoIdsDiffer)
{
    orlo::test::FixtureFolder dir;
    ASSERT_TRUE(Gernate_SelfSigPkcs12("/CN=Same", "pw", dir.file("a.p12").c_str(), 1, false));
    ASSERT_TRUE(Gernate_SelfSigPkcs12("/CN=Same", "pw", dir.file("b.p12").c_str(), 1, false));
    const auto a = idCertificate(dir, "a.p12", "pw");
    const auto b = idCertificate(dir, "b.p12", "pw");
    EXPECT_NE(a->GetSerialNumber(), b->GetSerialNumber());
    EXPECT_NE(a->GetSubjectKeyIdentifier(), b->GetSubjectKeyIdentifier());
    BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(a->GetX509()), nullptr);
    EXPECT_LE(BN_num_bits(serial), 159);
    EXPECT_FALSE(BN_is_negative(serial));
    BN_free(serial);
}

TEST(SelfSignedId, ImportsIntoAPrivateNssDatabase)
{
    orlo::test::FixtureFolder dir;
    ASSERT_TRUE(Gernate_SelfSigPkcs12("/O=Orlo/CN=Nss User", "secret", dir.file("id.p12").c_str(), 3, false));
    const std::string db = "sql:" + dir.file("nssdb").string();
    std::filesystem::create_directory(dir.file("nssdb"));
    ASSERT_EQ(runTool({"certutil", "-N", "-d", db, "--empty-password"}).exitCode, 0);
    const auto wrong = runTool({"pk12util", "-i", dir.file("id.p12").string(), "-d", db, "-W", "nope", "-K", ""});
    EXPECT_NE(wrong.exitCode, 0);
    const auto imported = runTool({"pk12util", "-i", dir.file("id.p12").string(), "-d", db, "-W", "secret", "-K", ""});
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    const auto keys = runTool({"certutil", "-K", "-d", db});
    EXPECT_EQ(countOf(keys.output, "rsa"), 1u) << keys.output;
    const auto certs = runTool({"certutil", "-L", "-d", db});
    EXPECT_NE(certs.output.find("Nss User"), std::string::npos) << certs.output;
}

TEST(SelfSignedId, FailedRunLeavesNoFile)
{
    orlo::test::FixtureFolder dir;
    dir.writeFile("kept.p12", "an earlier ID");
    struct Case {
        const char* name;
        const char* subject;
        const char* password;
        std::string path;
    };
    const Case cases[] = {
        {"no leading slash", "CN=Name", "pw", dir.file("a.p12").string()},
        {"type without =", "/CN=Name/O", "pw", dir.file("b.p12").string()},
        {"backslash at the end", "/CN=Name\\", "pw", dir.file("c.p12").string()},
        {"no subject", nullptr, "pw", dir.file("d.p12").string()},
        {"no password", "/CN=Name", nullptr, dir.file("e.p12").string()},
        {"missing folder", "/CN=Name", "pw", dir.file("missing/f.p12").string()},
        {"existing file kept", "CN=Name", "pw", dir.file("kept.p12").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Gernate_SelfSigPkcs12(c.subject, c.password, c.path.c_str(), 1, false));
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string> {"kept.p12"}));
    EXPECT_EQ(dir.readFile("kept.p12"), "an earlier ID");
}

TEST(SelfSignedId, SubjectTextParsing)
{
    struct Case {
        const char* text;
        int multi;
        const char* printed;  // RFC 2253 form, or null when the parse fails
    };
    const Case cases[] = {
        {"/C=DE/CN=A\\/B/O=Org", 0, "O=Org,CN=A/B,C=DE"},
        {"/CN=back\\\\slash", 0, "CN=back\\\\slash"},
        {"/unknownType=x/CN=kept/O=", 0, "CN=kept"},
        {"/CN=a+O=b", 1, "O=b+CN=a"},
        {"/CN=a+O=b", 0, "CN=a\\+O=b"},
        {"CN=x", 0, nullptr},
        {"/CN=x/O", 0, nullptr},
        {"/CN=x\\", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        X509_NAME* name = parse_name(c.text, MBSTRING_UTF8, c.multi);
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        if (c.printed == nullptr) {
            EXPECT_EQ(name, nullptr);
            if (c.text[0] != '/') {
                EXPECT_NE(out.find("This name is not in that format: 'CN=x'"), std::string::npos);
            }
            continue;
        }
        ASSERT_NE(name, nullptr);
        BIO* mem = BIO_new(BIO_s_mem());
        X509_NAME_print_ex(mem, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
        char* data = nullptr;
        const long length = BIO_get_mem_data(mem, &data);
        EXPECT_EQ(std::string(data, static_cast<size_t>(length)), c.printed);
        BIO_free(mem);
        X509_NAME_free(name);
    }
}

}  // namespace
