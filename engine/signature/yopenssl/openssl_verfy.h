#pragma once

// Certificate loading, the host hooks and the revocation checks of the signature engine. These are
// the command-line tools' utility routines made fit for a library: names and formats come from the
// caller, diagnostics go to standard error (never a password or key material), no console prompt,
// and the network is reached only through the host's HTTP hook.

#include <openssl/bio.h>
#include <openssl/ocsp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

// Loader formats; bit 0x8000 marks a text format.
inline constexpr int FORMAT_ASN1 = 4;
inline constexpr int FORMAT_PEM = 0x8005;
inline constexpr int FORMAT_PKCS12 = 6;
inline constexpr int FORMAT_HTTP = 13;

// Results of Verify_CertbyOCSP.
inline constexpr int kOcspGood = 1;
inline constexpr int kOcspNotGood = 0;
inline constexpr int kOcspNoAnswer = -1;
// Results of Verify_CertbyCRL.
inline constexpr int kCrlPassed = 0;
inline constexpr int kCrlFailed = 1;
inline constexpr int kCrlNoAnswer = -1;

// Releases a stack of certificates together with its certificates (null is allowed).
inline void FreeCertificates(STACK_OF(X509)* certs) { sk_X509_pop_free(certs, X509_free); }

using getfiles_forpath = bool (*)(const char* folder, std::vector<std::string>& paths);
// Method flag 0 posts the body with the content type, 1 gets the URL. The answer is a buffer from
// malloc holding the whole response body (released by the engine with free), or null.
using callback_httpsend = unsigned char* (*)(const unsigned char* body, const char* contentType, int method,
                                             long bodyLength, long* responseLength, const char* url);

bool FMT_istext(int format);
// Streams over standard input and output that do not close them. For a text format and a
// prefix, every line written to the output stream starts with the prefix.
BIO* dup_bio_in(int format);
BIO* dup_bio_out(int format, const char* prefix = nullptr);
// The prefix filter is OpenSSL's own; nothing is kept to release.
void destroy_prefix_method();
// A null path or "-" is standard input ('r') or standard output ('w', 'a').
BIO* bio_open_default(const char* path, char mode, int format);

X509* load_cert(const char* file, int format, const char* description);
X509* LoadCert(const char* file, int format, const char* description);
// Every certificate and CRL of a PEM file, appended to the caller's stacks (made when null).
bool load_certs_crls(const char* file, int format, const char* pass, const char* description,
                     STACK_OF(X509)** certs, STACK_OF(X509_CRL)** crls);
bool load_certs(const char* file, STACK_OF(X509)** certs, int format, const char* pass, const char* description);
bool load_crls(const char* file, STACK_OF(X509_CRL)** crls, int format, const char* pass, const char* description);
// The pass phrase callback of the loaders. A library has no console to ask on: an encrypted item
// that was given no pass phrase fails (answers -1) with a message.
int password_callback(char* buf, int bufsiz, int verify, void* cbData);

// Regular files and symbolic links directly inside the folder, sorted by name.
bool GetFileNamesFromDir(const char* folder, std::vector<std::string>& paths);
void SetCallBack_GetFiels(getfiles_forpath listing);
getfiles_forpath GetCallBack_GetFiels();
callback_httpsend* SetCallBack_HTTPsend(callback_httpsend transport);
callback_httpsend GetCallBack_HTTPsend();

// A store with a file lookup (the CA file, or the library's default file unless noCAfile) and a
// hashed-folder lookup (the CA folder, or the default folder unless noCApath); null when a given
// file or folder cannot be loaded.
X509_STORE* setup_verify(const char* CAfile, const char* CApath, int noCAfile, int noCApath);
// "distid:<text>" or "hexdistid:<hex>": 1 when the distinguishing ID parses, 0 when it does not,
// -2 for any other option name, -1 when the text cannot be copied.
int x509_ctrl_string(X509* cert, const char* value);

// The verification callback of the engine's certificate stores.
int cb(int ok, X509_STORE_CTX* ctx);
// One verification with CRL checking of the certificate: 1 failed, 0 passed, -1 not run or no
// answer (no CRL for the certificate).
int check(X509_STORE* store, X509* cert, STACK_OF(X509)* untrusted, STACK_OF(X509)* trusted,
          STACK_OF(X509_CRL)* crls);

// The trusted certificates of the PEM files of a folder, gathered through the listing hook.
STACK_OF(X509)* LoadTrustedFolder(const char* folder);

// The complete OCSP check. The request carries a nonce; the answer must echo it when it has one
// (nonceMissing, when given, tells whether the responder left it out). A response whose
// thisUpdate/nextUpdate window has passed is no answer.
int Verify_CertbyOCSP(X509* cert, X509* issuer, OCSP_RESPONSE** response, const char* url,
                      bool* nonceMissing = nullptr);

X509_CRL* LoadCRLFromHTTP(const char* url);
// 0 passed, 1 failed, -1 no answer (no certificate, no CRL for it). The trust anchors come from
// trustedFolder; the CRLs from the caller and from the PEM files of crlFolder.
int Verify_CertbyCRL(X509* cert, STACK_OF(X509)* untrusted, STACK_OF(X509_CRL)* crls, const char* crlFolder,
                     const char* trustedFolder);

// Shared by the OCSP checks: signature over the basic response by the issuer or its delegated
// responder, and a thisUpdate/nextUpdate window that still holds (five minutes of leeway).
// Answers the status of the id (V_OCSP_CERTSTATUS_*), kOcspStale, or -1 (not listed, not signed
// as required).
inline constexpr int kOcspStale = -2;
int OcspStatusOf(OCSP_BASICRESP* basic, OCSP_CERTID* id, X509* issuer);
