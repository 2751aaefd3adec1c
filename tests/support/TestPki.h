#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// The certificate authority of make-test-pki.sh, built once per test run in a private temporary
// folder that is removed when the program ends. Files: root, inter, good, revoked, expired, ec,
// ocsp, bigserial, stranger, plain, tsa (each .pem, .der and .key), inter.crl(.der), index.txt, chain.pem,
// tsa.cnf.
const std::filesystem::path& testPki();
std::filesystem::path pkiFile(const std::string& name);

// A private NSS database in `folder`/nss holding the "good" identity with its chain under the
// nickname "signer", for pdfsig's own signing; the PKCS#12 it was imported from stays as
// `folder`/nss-id.p12 (password "pw"). The answer is the database argument ("sql:..."), empty on failure.
std::string nssDatabaseWithSigner(const std::filesystem::path& folder);

// A free TCP port on 127.0.0.1 at the moment of asking.
int freeLoopbackPort();

// An `openssl ocsp` responder on 127.0.0.1 that answers `requests` requests; stopped with the object.
class OcspResponder {
public:
    // extra: more options of `openssl ocsp` (-index, -CA, -rsigner, -rkey ...).
    OcspResponder(const std::vector<std::string>& options, int requests);
    ~OcspResponder();
    OcspResponder(const OcspResponder&) = delete;
    OcspResponder& operator=(const OcspResponder&) = delete;

    bool running() const { return m_ready; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_port = 0;
    int m_pid = -1;
    int m_output = -1;  // what the responder prints, read until it listens
    bool m_ready = false;
};

// A small blocking HTTP/1.0 client that reaches 127.0.0.1 only, in the form of the signature
// engine's HTTP hook (method 0 posts the body, 1 gets the URL; the answer comes from malloc).
unsigned char* loopbackHttpSend(const unsigned char* body, const char* contentType, int method, long bodyLength,
                                long* responseLength, const char* url);
// How many exchanges loopbackHttpSend has made.
int loopbackHttpExchanges();

}  // namespace orlo::test
