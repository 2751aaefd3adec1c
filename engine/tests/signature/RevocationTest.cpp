#include "signature/class_new/VTQPDFX509.h"
#include "signature/yopenssl/openssl_verfy.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using orlo::test::OcspResponder;
using orlo::test::pkiFile;

struct HookInstalled {
    HookInstalled() { SetCallBack_HTTPsend(orlo::test::loopbackHttpSend); }
    ~HookInstalled() { SetCallBack_HTTPsend(nullptr); }
};

struct Certs {
    STACK_OF(X509)* certs = sk_X509_new_null();
    explicit Certs(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            sk_X509_push(certs, LoadCert(pkiFile(name + ".pem").c_str(), FORMAT_PEM, "certificate"));
    }
    ~Certs() { FreeCertificates(certs); }
    X509* at(int i) const { return sk_X509_value(certs, i); }
};

// A leaf whose chain was built against a folder that trusts the root.
struct ChainedLeaf {
    orlo::test::FixtureFolder dir;
    Certs untrusted {{"inter"}};
    VTQPDFX509 cert;
    explicit ChainedLeaf(const std::string& name) : cert(pkiFile(name + ".pem").c_str(), VTQPDFX509::FORMAT_PEM)
    {
        std::filesystem::copy_file(pkiFile("root.pem"), dir.file("root.pem"));
        cert.VerifyGetChain(untrusted.certs, dir.path().c_str());
    }
};

std::string ask(VTQPDFX509& cert, const OcspResponder& responder)
{
    unsigned char* request = nullptr;
    const int length = cert.GetOCSPRequest(&request);
    EXPECT_GT(length, 0);
    long answerLength = 0;
    unsigned char* answer = orlo::test::loopbackHttpSend(request, "application/ocsp-request", 0, length, &answerLength,
                                                         responder.url().c_str());
    OPENSSL_free(request);
    std::string out = answer != nullptr ? std::string(reinterpret_cast<char*>(answer), static_cast<size_t>(answerLength)) : "";
    std::free(answer);
    return out;
}

int verifyAnswer(const VTQPDFX509& cert, const std::string& answer, bool* nonceMissing = nullptr)
{
    return cert.VerifyOCSPResponse(reinterpret_cast<const unsigned char*>(answer.data()),
                                   static_cast<long>(answer.size()), nonceMissing);
}

EVP_PKEY* pkiKey(const std::string& name)
{
    BIO* in = BIO_new_file(pkiFile(name + ".key").c_str(), "r");
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    return key;
}

// A "good" answer for the certificate signed by the intermediate, with the update window given in
// seconds from now, built here because `openssl ocsp` only answers for the present.
std::string madeAnswer(X509* cert, X509* issuer, long thisUpdate, long nextUpdate, const EVP_MD* idHash)
{
    OCSP_BASICRESP* basic = OCSP_BASICRESP_new();
    OCSP_CERTID* id = OCSP_cert_to_id(idHash, cert, issuer);
    ASN1_TIME* from = X509_gmtime_adj(nullptr, thisUpdate);
    ASN1_TIME* to = X509_gmtime_adj(nullptr, nextUpdate);
    OCSP_basic_add1_status(basic, id, V_OCSP_CERTSTATUS_GOOD, 0, nullptr, from, to);
    EVP_PKEY* key = pkiKey("inter");
    OCSP_basic_sign(basic, issuer, key, EVP_sha256(), nullptr, 0);
    OCSP_RESPONSE* response = OCSP_response_create(OCSP_RESPONSE_STATUS_SUCCESSFUL, basic);
    unsigned char* der = nullptr;
    const int length = i2d_OCSP_RESPONSE(response, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    OCSP_RESPONSE_free(response);
    EVP_PKEY_free(key);
    ASN1_TIME_free(from);
    ASN1_TIME_free(to);
    OCSP_CERTID_free(id);
    OCSP_BASICRESP_free(basic);
    return out;
}

std::vector<std::string> responderOptions(const std::string& index, const std::string& ca, const std::string& signer)
{
    return {"-index", index, "-CA", pkiFile(ca + ".pem").string(), "-rsigner", pkiFile(signer + ".pem").string(),
            "-rkey", pkiFile(signer + ".key").string()};
}

TEST(OcspResponse, RequestCarriesOneCertificateAndANonce)
{
    VTQPDFX509 lone(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    unsigned char* request = nullptr;
    EXPECT_EQ(lone.GetOCSPRequest(&request), 0) << "no chain, no issuer";
    EXPECT_EQ(verifyAnswer(lone, "x"), -1);

    ChainedLeaf leaf("good");
    const int length = leaf.cert.GetOCSPRequest(&request);
    ASSERT_GT(length, 0);
    const unsigned char* p = request;
    OCSP_REQUEST* parsed = d2i_OCSP_REQUEST(nullptr, &p, length);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(OCSP_request_onereq_count(parsed), 1);
    const int at = OCSP_REQUEST_get_ext_by_NID(parsed, NID_id_pkix_OCSP_Nonce, -1);
    ASSERT_GE(at, 0);
    // The extension value is an OCTET STRING around the 16 nonce bytes.
    EXPECT_EQ(ASN1_STRING_length(X509_EXTENSION_get_data(OCSP_REQUEST_get_ext(parsed, at))), 18);
    OCSP_REQUEST_free(parsed);
    OPENSSL_free(request);
}

TEST(OcspResponse, StatusFromALiveResponder)
{
    const std::string index = pkiFile("index.txt").string();
    orlo::test::FixtureFolder dir;
    {
        // An index that does not know the EC leaf: its status is "unknown".
        std::ifstream in(index);
        std::ofstream out(dir.file("partial-index.txt"));
        for (std::string line; std::getline(in, line);)
            if (line.find("EC Leaf") == std::string::npos)
                out << line << "\n";
    }
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* leaf;
        int expected;
    };
    const Case cases[] = {
        {"good, delegated responder", responderOptions(index, "inter", "ocsp"), "good", 0},
        {"good, signed by the issuer", responderOptions(index, "inter", "inter"), "good", 0},
        {"revoked", responderOptions(index, "inter", "ocsp"), "revoked", 1},
        {"unknown", responderOptions(dir.file("partial-index.txt").string(), "inter", "ocsp"), "ec", -1},
        {"issuer the responder does not serve", responderOptions(index, "root", "ocsp"), "good", -1},
        {"signed by a stranger", responderOptions(index, "inter", "stranger"), "good", -1},
        {"responder not for OCSP signing", responderOptions(index, "inter", "ec"), "good", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OcspResponder responder(c.options, 1);
        ASSERT_TRUE(responder.running());
        ChainedLeaf leaf(c.leaf);
        const std::string answer = ask(leaf.cert, responder);
        ASSERT_FALSE(answer.empty());
        bool nonceMissing = true;
        EXPECT_EQ(verifyAnswer(leaf.cert, answer, &nonceMissing), c.expected);
        EXPECT_FALSE(nonceMissing) << "openssl ocsp echoes the nonce";
    }
}

TEST(OcspResponse, UnsuccessfulResponsePrintsTheResponderError)
{
    // `openssl ocsp` answers no request "unauthorized", so the answer is made here.
    ChainedLeaf leaf("good");
    OCSP_RESPONSE* refused = OCSP_response_create(OCSP_RESPONSE_STATUS_UNAUTHORIZED, nullptr);
    unsigned char* der = nullptr;
    const int derLength = i2d_OCSP_RESPONSE(refused, &der);
    const std::string unauthorized(reinterpret_cast<char*>(der), static_cast<size_t>(derLength));
    OPENSSL_free(der);
    OCSP_RESPONSE_free(refused);

    testing::internal::CaptureStdout();
    EXPECT_EQ(verifyAnswer(leaf.cert, unauthorized), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Responder Error: unauthorized (6)"), std::string::npos);
    // The whole check counts it as not good.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(unauthorized.data());
    OCSP_RESPONSE* supplied = d2i_OCSP_RESPONSE(nullptr, &p, derLength);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Verify_CertbyOCSP(leaf.cert.GetX509(), leaf.untrusted.at(0), &supplied, nullptr), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Responder Error: unauthorized (6)"), std::string::npos);
    OCSP_RESPONSE_free(supplied);
}

TEST(OcspResponse, StaleOrReplayedAnswersAreNoAnswer)
{
    ChainedLeaf leaf("good");
    OcspResponder responder(responderOptions(pkiFile("index.txt").string(), "inter", "ocsp"), 1);
    ASSERT_TRUE(responder.running());
    const std::string first = ask(leaf.cert, responder);
    ASSERT_EQ(verifyAnswer(leaf.cert, first), 0);
    unsigned char* second = nullptr;
    ASSERT_GT(leaf.cert.GetOCSPRequest(&second), 0);
    OPENSSL_free(second);
    EXPECT_EQ(verifyAnswer(leaf.cert, first), -1) << "the answer to an earlier request";

    X509* cert = leaf.cert.GetX509();
    X509* issuer = leaf.cert.GetChain().front()->GetX509();
    const long day = 24 * 3600;
    bool nonceMissing = false;
    EXPECT_EQ(verifyAnswer(leaf.cert, madeAnswer(cert, issuer, -60, day, EVP_sha1()), &nonceMissing), 0);
    EXPECT_TRUE(nonceMissing) << "the request carried a nonce, the answer none";
    EXPECT_EQ(verifyAnswer(leaf.cert, madeAnswer(cert, issuer, -2 * day, -day, EVP_sha1())), -1) << "after nextUpdate";
    EXPECT_EQ(verifyAnswer(leaf.cert, madeAnswer(cert, issuer, day, 2 * day, EVP_sha1())), -1) << "not yet valid";
    EXPECT_EQ(verifyAnswer(leaf.cert, madeAnswer(cert, issuer, -2 * day, -200, EVP_sha1())), 0)
        << "within five minutes of leeway";
    EXPECT_EQ(verifyAnswer(leaf.cert, "not DER"), -1);
}

TEST(OcspCheck, ThroughTheHttpHook)
{
    Certs certs({"good", "revoked", "inter"});
    X509* issuer = certs.at(2);
    EXPECT_EQ(Verify_CertbyOCSP(certs.at(0), issuer, nullptr, "http://127.0.0.1:9/"), -1) << "no hook";
    EXPECT_EQ(Verify_CertbyOCSP(nullptr, issuer, nullptr, "http://127.0.0.1:9/"), 0);

    HookInstalled hook;
    OcspResponder responder(responderOptions(pkiFile("index.txt").string(), "inter", "ocsp"), 2);
    ASSERT_TRUE(responder.running());
    EXPECT_EQ(Verify_CertbyOCSP(certs.at(0), issuer, nullptr, nullptr), -1) << "no URL";
    OCSP_RESPONSE* kept = nullptr;
    bool nonceMissing = true;
    EXPECT_EQ(Verify_CertbyOCSP(certs.at(0), issuer, &kept, responder.url().c_str(), &nonceMissing), 1);
    EXPECT_FALSE(nonceMissing);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Verify_CertbyOCSP(certs.at(1), issuer, nullptr, responder.url().c_str()), 0);

    // The kept answer is checked again without any exchange.
    const int exchanges = orlo::test::loopbackHttpExchanges();
    EXPECT_EQ(Verify_CertbyOCSP(certs.at(0), issuer, &kept, responder.url().c_str()), 1);
    EXPECT_EQ(orlo::test::loopbackHttpExchanges(), exchanges);
    OCSP_RESPONSE_free(kept);

    const long day = 24 * 3600;
    for (const auto& [window, expected] : {std::pair {std::pair {-60L, day}, 1}, {{-2 * day, -day}, -1}}) {
        const std::string der = madeAnswer(certs.at(0), issuer, window.first, window.second, EVP_sha256());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
        OCSP_RESPONSE* supplied = d2i_OCSP_RESPONSE(nullptr, &p, static_cast<long>(der.size()));
        EXPECT_EQ(Verify_CertbyOCSP(certs.at(0), issuer, &supplied, nullptr), expected);
        OCSP_RESPONSE_free(supplied);
    }
    EXPECT_EQ(orlo::test::loopbackHttpExchanges(), exchanges);
}

std::string g_crlUrlAsked;
int g_crlMethod = -1;
unsigned char* serveInterCrl(const unsigned char*, const char* contentType, int method, long, long* length, const char* url)
{
    g_crlUrlAsked = url;
    g_crlMethod = contentType == nullptr ? method : -1;
    std::ifstream in(pkiFile("inter.crl.der"), std::ios::binary);
    const std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* out = static_cast<unsigned char*>(std::malloc(der.size()));
    std::memcpy(out, der.data(), der.size());
    *length = static_cast<long>(der.size());
    return out;
}

TEST(CrlCheck, DownloadsThroughTheHttpHook)
{
    EXPECT_EQ(LoadCRLFromHTTP("http://127.0.0.1:9/inter.crl"), nullptr) << "no hook";
    SetCallBack_HTTPsend(serveInterCrl);
    X509_CRL* crl = LoadCRLFromHTTP("http://127.0.0.1:9/inter.crl");
    SetCallBack_HTTPsend(nullptr);
    ASSERT_NE(crl, nullptr);
    EXPECT_EQ(g_crlUrlAsked, "http://127.0.0.1:9/inter.crl");
    EXPECT_EQ(g_crlMethod, 1) << "a GET without content type";
    EXPECT_EQ(sk_X509_REVOKED_num(X509_CRL_get_REVOKED(crl)), 1);
    X509_CRL_free(crl);
}

TEST(CrlCheck, AgainstTheTrustedFolder)
{
    orlo::test::FixtureFolder dir;
    std::filesystem::create_directory(dir.file("trusted"));
    std::filesystem::copy_file(pkiFile("root.pem"), dir.file("trusted/root.pem"));
    std::filesystem::create_directory(dir.file("crls"));
    std::filesystem::copy_file(pkiFile("inter.crl"), dir.file("crls/inter.crl"));
    std::filesystem::create_directory(dir.file("nocrls"));
    const std::string trusted = dir.file("trusted").string();
    Certs untrusted({"inter"});
    X509_CRL* crl = nullptr;
    {
        BIO* in = BIO_new_file(pkiFile("inter.crl").c_str(), "r");
        crl = PEM_read_bio_X509_CRL(in, nullptr, nullptr, nullptr);
        BIO_free(in);
    }
    ASSERT_NE(crl, nullptr);
    STACK_OF(X509_CRL)* given = sk_X509_CRL_new_null();
    sk_X509_CRL_push(given, crl);

    struct Case {
        const char* name;
        const char* leaf;
        bool passCrl;
        std::string crlFolder;
        std::string trustedFolder;
        int expected;
    };
    const Case cases[] = {
        {"not revoked", "good", true, "", trusted, 0},
        {"revoked", "revoked", true, "", trusted, 1},
        {"revoked, CRL from the folder", "revoked", false, dir.file("crls").string(), trusted, 1},
        {"no CRL", "good", false, dir.file("nocrls").string(), trusted, -1},
        {"expired leaf without CRL", "expired", false, "", trusted, 1},
        {"expired leaf with CRL", "expired", true, "", trusted, 1},
        {"no trust anchor", "good", true, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Certs leaf({c.leaf});
        EXPECT_EQ(Verify_CertbyCRL(leaf.at(0), untrusted.certs, c.passCrl ? given : nullptr,
                                   c.crlFolder.empty() ? nullptr : c.crlFolder.c_str(),
                                   c.trustedFolder.empty() ? nullptr : c.trustedFolder.c_str()),
                  c.expected);
    }
    EXPECT_EQ(Verify_CertbyCRL(nullptr, untrusted.certs, given, nullptr, trusted.c_str()), -1);
    sk_X509_CRL_pop_free(given, X509_CRL_free);
}

}  // namespace
