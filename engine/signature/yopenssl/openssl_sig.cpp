/*
 * Builds a self-signed RSA certificate and stores it with its key in a password-protected PKCS#12
 * file. Gernate_SelfSigPkcs12 drives the work: it parses the subject, generates the key, fills in
 * the certificate, signs it, packs both and swaps the result into place. The other helpers each do
 * one of those steps and report failure by false or null, so the driver can stop at the first
 * failure and still release everything at one exit. The PKCS#12 packing runs in a library context
 * that is created once per process and shared. Pkcs12ContextScope lends that same context to a
 * thread for calls that cannot be given one.
 */
#include "signature/yopenssl/openssl_sig.h"

#include <openssl/conf.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// With a free top bit the number is at most 159 bits long. Adding the sign bit of a DER INTEGER
// gives 160 bits, which is 20 bytes, the most that RFC 5280 allows for a serial number.
constexpr int kSerialBits = 159;
// Used twice on the password: for the encryption of the key and the certificate, and for the MAC.
constexpr int kIterations = 2048;
constexpr int kValidDays = 365;
constexpr int kMacSaltLength = 8;

// Kept for the life of the process: released at exit it could outlive OpenSSL's own clean-up.
struct LibContext {
    // Can be set while a provider below is null, so it must be reached through
    // SignatureLibContext, which tests the providers.
    OSSL_LIB_CTX* ctx = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* base = nullptr;
};

const char* usageList(int usage)
{
    switch (usage) {
    case kCertUsageEncrypt: return "keyAgreement,dataEncipherment";
    case kCertUsageSignAndEncrypt: return "digitalSignature,keyAgreement,dataEncipherment";
    default: return "digitalSignature";
    }
}

// Needs the public key to be in the certificate already, because "hash" derives the subject key
// identifier from it. That identifier comes first in the text since the authority identifier is
// read back from it: the certificate is its own issuer.
bool addExtensions(X509* cert, int usage)
{
    const std::string text = std::string("[ v3_ca ]\nsubjectKeyIdentifier=hash\n"
                                         "authorityKeyIdentifier=keyid:always,issuer\nkeyUsage = ") +
                             usageList(usage) + "\n";
    CONF* conf = NCONF_new(nullptr);
    // The BIO reads the string's own memory without copying it, so text has to outlive the BIO.
    BIO* in = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    long errorLine = -1;
    bool ok = conf != nullptr && in != nullptr && NCONF_load_bio(conf, in, &errorLine) > 0;
    if (ok) {
        X509V3_CTX ctx;
        // The certificate is passed as both issuer and subject, which is what makes it self-issued
        // for the extension code.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509V3_set_nconf(&ctx, conf);
        ok = X509V3_EXT_add_nconf(conf, &ctx, "v3_ca", cert) == 1;
    }
    BIO_free(in);
    NCONF_free(conf);
    return ok;
}

// The DER bytes go to a private temporary file beside the target, which replaces the target only
// once it is complete.
bool writeAtomically(const char* path, const unsigned char* der, int length)
{
    // Staying in the target's folder keeps both names on one file system, which rename needs in
    // order to replace the target in a single step.
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    // write may accept less than it was offered: of 2500 bytes it could take 1000, and the next
    // round then offers the other 1500. A result of zero or below ends the loop as a failure.
    for (int done = 0; ok && done < length;) {
        const ssize_t n = write(fd, der + done, static_cast<size_t>(length - done));
        ok = n > 0;
        done += ok ? static_cast<int>(n) : 0;
    }
    // The data is forced to disk before the rename, so that a crash cannot leave the target's name
    // on a half-written file.
    ok = ok && fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

}  // namespace

// The first call does the loading and concurrent callers wait for it. A failure is remembered too:
// later calls answer null without trying again.
OSSL_LIB_CTX* SignatureLibContext()
{
    static LibContext* context = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        context = new LibContext;
        context->ctx = OSSL_LIB_CTX_new();
        if (context->ctx == nullptr)
            return;
        context->legacy = OSSL_PROVIDER_load(context->ctx, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic fallback to the default one,
        // so it has to be loaded by name beside "legacy".
        context->base = OSSL_PROVIDER_load(context->ctx, "default");
        if (context->legacy == nullptr || context->base == nullptr) {
            std::fprintf(stderr, "unable to load the OpenSSL legacy and default providers\n");
            ERR_print_errors_fp(stderr);
        }
    });
    return context->legacy != nullptr && context->base != nullptr ? context->ctx : nullptr;
}

// The default is kept per thread, so the object must be destroyed on the thread that made it, and
// nested scopes must end in reverse order.
Pkcs12ContextScope::Pkcs12ContextScope()
{
    if (OSSL_LIB_CTX* ctx = SignatureLibContext()) {
        m_previous = OSSL_LIB_CTX_set0_default(ctx);
        // Stays false when there was no context to install, and the destructor then leaves the
        // thread's default alone.
        m_active = m_previous != nullptr;
    }
}

Pkcs12ContextScope::~Pkcs12ContextScope()
{
    if (m_active)
        OSSL_LIB_CTX_set0_default(m_previous);
}

// Splits at '/' and, with multirdn, at '+'. "/O=A\/B/CN=x" gives O "A/B" and CN "x". An unknown
// type or an empty value is skipped without failing, so "/" alone yields an empty name. The caller
// frees the result.
X509_NAME* parse_name(const char* text, int chtype, int multirdn)
{
    if (text == nullptr || *text != '/') {
        const char* shown = text != nullptr ? text : "";
        static const char* format = "name is expected to be in the format /type0=value0/type1=value1/type2=... "
                                    "where characters may be escaped by \\. This name is not in that format: '%s'\n";
        std::fprintf(stderr, format, shown);
        std::fprintf(stdout, format, shown);
        return nullptr;
    }
    X509_NAME* name = X509_NAME_new();
    if (name == nullptr)
        return nullptr;
    const std::string work(text + 1);
    size_t at = 0;
    // The set argument for the next entry: 0 starts a new RDN, -1 joins the previous one. With
    // multirdn, "/CN=x+OU=y" puts OU in the same RDN as CN.
    int nextSet = 0;
    while (at < work.size()) {
        const size_t eq = work.find('=', at);
        if (eq == std::string::npos) {
            std::fprintf(stderr, "Hit end of string before finding the '='\n");
            X509_NAME_free(name);
            return nullptr;
        }
        const std::string type = work.substr(at, eq - at);
        std::string value;
        size_t i = eq + 1;
        bool endedAtPlus = false;
        for (; i < work.size(); ++i) {
            const char c = work[i];
            if (c == '\\') {
                // Stepping onto the escaped character here keeps it from being tested as a
                // separator.
                if (++i == work.size()) {
                    std::fprintf(stderr, "escape character at end of string\n");
                    X509_NAME_free(name);
                    return nullptr;
                }
                value += work[i];
            } else if (c == '/' || (multirdn != 0 && c == '+')) {
                endedAtPlus = c == '+';
                break;
            } else {
                value += c;
            }
        }
        at = i < work.size() ? i + 1 : i;
        const int nid = OBJ_txt2nid(type.c_str());
        if (nid != NID_undef && !value.empty()) {
            if (X509_NAME_add_entry_by_NID(name, nid, chtype, reinterpret_cast<const unsigned char*>(value.data()),
                                           static_cast<int>(value.size()), -1, nextSet) != 1) {
                X509_NAME_free(name);
                return nullptr;
            }
        }
        nextSet = endedAtPlus ? -1 : 0;
    }
    return name;
}

// Call it last, since the signature covers every field. Without a digest it asks the key for its
// default, which for an RSA key is SHA-256.
bool do_X509_sign(X509* cert, EVP_PKEY* key, const EVP_MD* md, void*)
{
    if (cert == nullptr || key == nullptr)
        return false;
    if (md == nullptr) {
        char name[80] = "";
        const int answer = EVP_PKEY_get_default_digest_name(key, name, sizeof name);
        if (answer == 2 && std::strcmp(name, "UNDEF") == 0)
            md = nullptr;  // the key signs without a digest
        else if (answer > 0)
            md = EVP_get_digestbyname(name);
    }
    return X509_sign(cert, key, md) > 0;
}

// Either argument may be null. The number goes to b when given, otherwise to a temporary that is
// freed here.
bool rand_serial(BIGNUM* b, ASN1_INTEGER* ai)
{
    BIGNUM* bn = b != nullptr ? b : BN_new();
    bool ok = bn != nullptr && BN_rand(bn, kSerialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1;
    if (ok && ai != nullptr)
        ok = BN_to_ASN1_INTEGER(bn, ai) != nullptr;
    if (bn != b)
        BN_free(bn);
    return ok;
}

// An end date wins over days. Days count from the current time, not from startdate, because the
// null time argument means now.
bool set_cert_times(X509* cert, const char* startdate, const char* enddate, int days)
{
    if (cert == nullptr)
        return false;
    if (startdate == nullptr || std::strcmp(startdate, "today") == 0) {
        if (X509_gmtime_adj(X509_getm_notBefore(cert), 0) == nullptr)
            return false;
    } else if (ASN1_TIME_set_string_X509(X509_getm_notBefore(cert), startdate) != 1) {
        return false;
    }
    if (enddate == nullptr)
        return X509_time_adj_ex(X509_getm_notAfter(cert), days, 0, nullptr) != nullptr;
    return ASN1_TIME_set_string_X509(X509_getm_notAfter(cert), enddate) == 1;
}

bool Gernate_SelfSigPkcs12(const char* subject, const char* password, const char* outputPath, int usage, bool)
{
    if (subject == nullptr || password == nullptr || outputPath == nullptr)
        return false;
    OSSL_LIB_CTX* libctx = SignatureLibContext();
    if (libctx == nullptr)
        return false;
    X509_NAME* name = parse_name(subject, MBSTRING_UTF8, 0);
    if (name == nullptr)
        return false;
    // The size travels through a variable argument list and is read back as size_t, so a plain int
    // would have the wrong width.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
    X509* cert = X509_new();
    // The chain stops at the first failure. Extensions come after the public key because they are
    // computed from it.
    bool ok = key != nullptr && cert != nullptr && X509_set_version(cert, X509_VERSION_3) == 1 &&
              rand_serial(nullptr, X509_get_serialNumber(cert)) && X509_set_issuer_name(cert, name) == 1 &&
              X509_set_subject_name(cert, name) == 1 && set_cert_times(cert, nullptr, nullptr, kValidDays) &&
              X509_set_pubkey(cert, key) == 1 && addExtensions(cert, usage);
    if (ok && !do_X509_sign(cert, key, nullptr, nullptr)) {
        ERR_print_errors_fp(stderr);
        ok = false;
    }
    PKCS12* p12 = nullptr;
    if (ok)
        // What OpenSSL 3 writes by default, and opens without its legacy provider: the key and
        // the certificate under AES-256-CBC with a PBKDF2 (HMAC-SHA-256) key, and an HMAC-SHA-256 MAC.
        p12 = PKCS12_create_ex(password, nullptr, key, cert, nullptr, NID_aes_256_cbc, NID_aes_256_cbc, kIterations,
                               -1, 0, libctx, nullptr);
    // The -1 iteration count above made PKCS12_create_ex leave the MAC out, and it is added here.
    // The null salt asks for a random one of the given length.
    ok = ok && p12 != nullptr && PKCS12_set_mac(p12, password, -1, nullptr, kMacSaltLength, kIterations, EVP_sha256()) == 1;
    unsigned char* der = nullptr;
    // With der null, i2d_PKCS12 allocates the buffer itself, hence the OPENSSL_free below.
    const int length = p12 != nullptr ? i2d_PKCS12(p12, &der) : -1;
    ok = ok && length > 0 && writeAtomically(outputPath, der, length);
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    X509_NAME_free(name);
    // Leftover entries in the thread's error queue would otherwise be blamed on the next OpenSSL
    // call.
    ERR_clear_error();
    return ok;
}
