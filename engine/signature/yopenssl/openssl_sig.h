#pragma once

// Self-signed digital IDs: an RSA key with a self-signed certificate for a name, stored together
// as one password-protected PKCS#12 file; and the command-line tools' helpers they are made with.

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/x509.h>

// Certificate usage of a self-signed ID (any other value signs).
inline constexpr int kCertUsageSign = 1;
inline constexpr int kCertUsageEncrypt = 2;
inline constexpr int kCertUsageSignAndEncrypt = 3;

// The library context the PKCS#12 calls run in: the "legacy" provider (the 40-bit RC2 and
// triple-DES protections of many .p12/.pfx files and of our own IDs) and "default", loaded once.
// Null when a provider cannot be loaded.
OSSL_LIB_CTX* SignatureLibContext();

// Makes the signature library context the thread's default for the lifetime of the object, for
// the PKCS#12 reading calls that take no context of their own.
class Pkcs12ContextScope {
public:
    Pkcs12ContextScope();
    ~Pkcs12ContextScope();
    Pkcs12ContextScope(const Pkcs12ContextScope&) = delete;
    Pkcs12ContextScope& operator=(const Pkcs12ContextScope&) = delete;

private:
    OSSL_LIB_CTX* m_previous = nullptr;
    bool m_active = false;
};

// "/type0=value0/type1=value1..." where a backslash takes the next character literally.
X509_NAME* parse_name(const char* text, int chtype, int multirdn);
bool do_X509_sign(X509* cert, EVP_PKEY* key, const EVP_MD* md, void* options);
bool rand_serial(BIGNUM* b, ASN1_INTEGER* ai);
bool set_cert_times(X509* cert, const char* startdate, const char* enddate, int days);

// Writes the ID to outputPath (replacing a file there only once the new one is complete); on any
// failure nothing is left at the path and a file already there stays as it was.
bool Gernate_SelfSigPkcs12(const char* subject, const char* password, const char* outputPath, int usage,
                           bool keySizeFlag);

// Signs the data stream with the digital ID of the PKCS#12 file (its MAC checked with no password,
// then with the password) as SignByPkcs7 does, with the time-stamp server setting. The DER comes
// from OPENSSL_malloc; null when the file cannot be read or opened with the password.
unsigned char* Openssl_Sign(const char* pkcs12Path, const char* password, BIO* data, int* length);
