/*
 * Runs the certificate helpers on files of the test PKI and on temporary folders, covering loading
 * by format, by URL and from PKCS#12, gathering into stacks, folder listing, prefixed output and
 * building a store. Where a load must fail, several tests capture the output and match its text,
 * so the wording of those messages and the stream they go to are fixed here too. What a load
 * returns belongs to the test, which frees it. The HTTP hook and the request counter outlive a
 * test, so they are reset around their use.
 */
#include "signature/yopenssl/openssl_verfy.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using orlo::test::pkiFile;

// Binary mode keeps DER bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string pkiBytes(const std::string& name)
{
    std::ifstream in(pkiFile(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int g_certRequests = 0;
// Counts a call before looking at the method, so a refused request shows up in the counter as
// well. The reply is a malloc'ed copy, to which this side keeps no pointer.
unsigned char* serveGoodDer(const unsigned char*, const char*, int method, long, long* length, const char*)
{
    ++g_certRequests;
    // A refusal leaves `*length` as the caller set it.
    if (method != 1)
        return nullptr;
    const std::string der = pkiBytes("good.der");
    auto* out = static_cast<unsigned char*>(std::malloc(der.size()));
    std::memcpy(out, der.data(), der.size());
    *length = static_cast<long>(der.size());
    return out;
}

// The destructor also runs when an ASSERT leaves the test early, so the hook cannot reach into
// later tests.
struct HookReset {
    ~HookReset() { SetCallBack_HTTPsend(nullptr); }
};

TEST(CertificateLoading, LoadsOneCertificateByFormat)
{
    struct Case {
        const char* file;
        int format;
        bool loads;
    };
    // The format is taken at its word, with no detection from the content: good.pem loads as PEM
    // but not as ASN1, and good.der the other way round. 99 stands for a format the loader does
    // not know.
    const Case cases[] = {
        {"good.der", FORMAT_ASN1, true}, {"good.pem", FORMAT_PEM, true},  {"good.pem", FORMAT_ASN1, false},
        {"good.der", FORMAT_PEM, false}, {"good.pem", 99, false},         {"missing.pem", FORMAT_PEM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.format));
        X509* cert = load_cert(pkiFile(c.file).c_str(), c.format, "signer certificate");
        EXPECT_EQ(cert != nullptr, c.loads);
        // X509_free accepts null, so the cases that must fail need no branch.
        X509_free(cert);
    }
}

TEST(CertificateLoading, UrlsGoThroughTheHttpHookOnly)
{
    HookReset reset;
    testing::internal::CaptureStderr();
    // No hook is set yet, and that alone would give null. Only the message shows that the scheme
    // was the reason.
    EXPECT_EQ(load_cert("https://127.0.0.1:1/good.der", FORMAT_HTTP, "certificate"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("https not supported"), std::string::npos);

    EXPECT_EQ(load_cert("http://127.0.0.1:1/good.der", FORMAT_HTTP, "certificate"), nullptr) << "no hook";
    SetCallBack_HTTPsend(serveGoodDer);
    // Zeroed right before the load, so that the count of 1 below means one request for one
    // certificate.
    g_certRequests = 0;
    X509* cert = load_cert("http://127.0.0.1:1/good.der", FORMAT_HTTP, "certificate");
    ASSERT_NE(cert, nullptr);
    EXPECT_EQ(g_certRequests, 1);
    X509_free(cert);
}

TEST(CertificateLoading, Pkcs12NeedingAPasswordFailsWithoutAPrompt)
{
    orlo::test::FixtureFolder dir;
    // ASSERT_EQ returns from the lambda only, so after a failed export the test goes on to the
    // loads.
    const auto make = [&](const std::string& name, const std::string& pass, bool legacy = false) {
        std::vector<std::string> argv = {"openssl", "pkcs12", "-export", "-in", pkiFile("good.pem").string(),
                                         "-inkey", pkiFile("good.key").string(), "-passout", "pass:" + pass,
                                         "-out", dir.file(name).string()};
        // OpenSSL 3 keeps RC2 in its legacy provider, which the tool uses only when given this
        // flag.
        if (legacy)
            argv.push_back("-legacy");
        const auto result = orlo::test::runTool(argv);
        ASSERT_EQ(result.exitCode, 0) << result.output;
    };
    make("open.p12", "");
    make("locked.p12", "secret");
    // 40-bit RC2 and triple DES, as older .p12/.pfx files have them.
    make("legacy.p12", "", true);
    // An empty password counts as none needed, so both files have to open without asking.
    for (const char* name : {"open.p12", "legacy.p12"}) {
        X509* open = load_cert(dir.file(name).c_str(), FORMAT_PKCS12, "digital ID");
        EXPECT_NE(open, nullptr) << name;
        X509_free(open);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_cert(dir.file("locked.p12").c_str(), FORMAT_PKCS12, "digital ID"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Mac verify error (wrong password?) in PKCS12 file for digital ID"), std::string::npos) << said;
    EXPECT_EQ(said.find("secret"), std::string::npos);
}

TEST(CertificateLoading, GathersCertificatesAndCrlsOfPemFiles)
{
    orlo::test::FixtureFolder dir;
    // Two certificates and one CRL in one file, which gives the counts 2 and 1 below.
    dir.writeFile("mixed.pem", pkiBytes("inter.pem") + pkiBytes("root.pem") + pkiBytes("inter.crl"));
    STACK_OF(X509)* certs = nullptr;
    STACK_OF(X509_CRL)* crls = nullptr;
    // Both stacks start as null and are created through the pointers; the caller frees them at the
    // end.
    EXPECT_TRUE(load_certs_crls(dir.file("mixed.pem").c_str(), FORMAT_PEM, nullptr, "both", &certs, &crls));
    ASSERT_NE(certs, nullptr);
    ASSERT_NE(crls, nullptr);
    EXPECT_EQ(sk_X509_num(certs), 2);
    EXPECT_EQ(sk_X509_CRL_num(crls), 1);
    // The caller's stacks gather further files.
    EXPECT_TRUE(load_certs(pkiFile("good.pem").c_str(), &certs, FORMAT_PEM, nullptr, "more"));
    // The 2 from mixed.pem plus the 1 from good.pem: the existing stack grew and was not replaced.
    EXPECT_EQ(sk_X509_num(certs), 3);

    testing::internal::CaptureStderr();
    // root.pem holds a certificate but no CRL. Finding none is a failure, and the stack keeps its
    // one earlier entry.
    EXPECT_FALSE(load_crls(pkiFile("root.pem").c_str(), &crls, FORMAT_PEM, nullptr, "other CRLs"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unable to load CRLs"), std::string::npos);
    EXPECT_EQ(sk_X509_CRL_num(crls), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_certs_crls(pkiFile("root.der").c_str(), FORMAT_ASN1, nullptr, "trusted certificates", &certs, nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bad input format specified for trusted certificates"),
              std::string::npos);
    FreeCertificates(certs);
    sk_X509_CRL_pop_free(crls, X509_CRL_free);
}

TEST(CertificateLoading, FolderListingIsSortedAndFlat)
{
    orlo::test::FixtureFolder dir;
    // Written in reverse, so creation order cannot pass for sorted order.
    dir.writeFile("b.pem", "b");
    dir.writeFile("a.pem", "a");
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink(dir.file("a.pem"), dir.file("c-link.pem"));
    // An entry already present must stay in front: the listing appends, and sorts only what it
    // adds. Sorting the whole vector would move "kept" behind paths that start with a slash.
    std::vector<std::string> paths = {"kept"};
    ASSERT_TRUE(GetFileNamesFromDir(dir.path().c_str(), paths));
    const std::string base = dir.path().string() + "/";
    EXPECT_EQ(paths, (std::vector<std::string> {"kept", base + "a.pem", base + "b.pem", base + "c-link.pem"}));
    paths.clear();
    ASSERT_TRUE(GetFileNamesFromDir(base.c_str(), paths));
    EXPECT_EQ(paths.front(), base + "a.pem") << "no doubled slash";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GetFileNamesFromDir(dir.file("missing").c_str(), paths));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Open dir error..."), std::string::npos);
}

TEST(CertificateLoading, StandardOutputCarriesThePrefix)
{
    testing::internal::CaptureStdout();
    BIO* text = dup_bio_out(FORMAT_PEM, "# ");
    BIO_puts(text, "one\ntwo\n");
    BIO_free_all(text);
    // Opened after the first BIO was freed, so freeing that one must leave stdout usable. A binary
    // format ignores the prefix.
    BIO* binary = dup_bio_out(FORMAT_ASN1, "# ");
    BIO_puts(binary, "raw\n");
    BIO_free_all(binary);
    // The capture reads what reached the descriptor, so text still in the stdio buffer has to be
    // flushed first.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "# one\n# two\nraw\n");
}

TEST(CertificateLoading, StoreFromACaFileOrFolder)
{
    X509_STORE* store = setup_verify(pkiFile("chain.pem").c_str(), nullptr, 0, 1);
    ASSERT_NE(store, nullptr);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509* good = LoadCert(pkiFile("good.pem").c_str(), FORMAT_PEM, "certificate");
    // No untrusted certificates are passed, so the intermediate has to come from the store along
    // with the root.
    X509_STORE_CTX_init(ctx, store, good, nullptr);
    EXPECT_EQ(X509_verify_cert(ctx), 1) << X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx));
    // The context borrows the store and the certificate, so it is freed before both.
    X509_STORE_CTX_free(ctx);
    X509_free(good);
    X509_STORE_free(store);

    // This message goes to stdout, unlike the loader errors above, which are captured from stderr.
    testing::internal::CaptureStdout();
    EXPECT_EQ(setup_verify(pkiFile("missing.pem").c_str(), nullptr, 0, 1), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error loading file"), std::string::npos);
    X509_STORE* folderOnly = setup_verify(nullptr, orlo::test::testPki().c_str(), 1, 0);
    EXPECT_NE(folderOnly, nullptr);
    X509_STORE_free(folderOnly);
}

TEST(CertificateLoading, DistinguishingIdOption)
{
    // 1 means accepted, 0 a value that cannot be used, such as the non-hex "zz", and -2 an unknown
    // option name. A bare "distid" without a value is accepted too.
    const std::pair<const char*, int> cases[] = {
        {"distid:1234567812345678", 1}, {"hexdistid:0a0B", 1}, {"hexdistid:zz", 0}, {"sm2_id:x", -2}, {"distid", 1},
    };
    for (const auto& [option, expected] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(x509_ctrl_string(nullptr, option), expected) << option;
        // Ends the capture and drops the text. Google Test allows one stderr capture at a time, so
        // the next round could not start its own otherwise.
        testing::internal::GetCapturedStderr();
    }
}

}  // namespace
