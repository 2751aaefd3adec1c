/*
 * Signs a byte stream with a detached PKCS#7 signature and, when a time-stamp URL is set, adds an
 * RFC 3161 token. Openssl_Sign loads the identity from a PKCS#12 file, copies the stored URL and
 * passes both to SignByPkcs7, which streams the data through OpenSSL's digest and signs it. The
 * signature has to exist before the token is requested, because the token covers the signature
 * value. Gernate_timestamp hashes its input and sends the query through the host's HTTP callback;
 * a failure there costs the token, not the signature. A mutex guards the stored URL.
 */
#include "signature/yopenssl/pkcs7_sign.h"

#include "signature/yopenssl/openssl_sig.h"
#include "signature/yopenssl/openssl_verfy.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int kSignBlock = 10240;
constexpr int kDigestBlock = 4096;
constexpr int kNonceBytes = 8;

std::mutex g_urlLock;
std::string g_timestampUrl;

// Hashes from the reader's current position, without rewinding, so the caller decides where the
// data start. The digest is meaningful only when this returns true.
bool sha256Of(BIO* data, unsigned char digest[32])
{
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool ok = md != nullptr && EVP_DigestInit_ex(md, EVP_sha256(), nullptr) == 1;
    unsigned char buffer[kDigestBlock];
    for (int n; ok && (n = BIO_read(data, buffer, sizeof buffer)) > 0;)
        ok = EVP_DigestUpdate(md, buffer, static_cast<size_t>(n)) == 1;
    unsigned int size = 0;
    ok = ok && EVP_DigestFinal_ex(md, digest, &size) == 1 && size == 32;
    EVP_MD_CTX_free(md);
    return ok;
}

bool hexToBytes(const char* hex, unsigned char out[32])
{
    // Two digits make one byte, so 32 bytes need exactly 64 characters; checking this first keeps
    // the loop inside the string.
    const size_t n = std::strlen(hex);
    if (n != 64) {
        std::fprintf(stderr, "bad digest, %d bytes must be specified\n", 32);
        return false;
    }
    for (size_t i = 0; i < 32; ++i) {
        auto nibble = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        const int hi = nibble(hex[2 * i]);
        const int lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            std::fprintf(stderr, "bad digest, %d bytes must be specified\n", 32);
            return false;
        }
        // The high digit comes first: "4f" gives 4 * 16 + 15 = 79. The -1 that marks a bad digit
        // has been turned away above, so it cannot enter the sum.
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

// Eight random bytes as a positive integer (leading zero bytes dropped).
ASN1_INTEGER* create_nonce()
{
    unsigned char bytes[kNonceBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::printf("could not create nonce\n");
        return nullptr;
    }
    // Bytes are read big-endian, so the high bit of the first one counts as magnitude and not as a
    // sign.
    BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    ASN1_INTEGER* nonce = bn != nullptr ? BN_to_ASN1_INTEGER(bn, nullptr) : nullptr;
    BN_free(bn);
    if (nonce == nullptr)
        std::printf("could not create nonce\n");
    return nonce;
}

// Builds a version 1 query for a SHA-256 digest with a fresh nonce. The caller owns the result.
TS_REQ* makeQuery(const unsigned char digest[32])
{
    TS_REQ* query = TS_REQ_new();
    TS_MSG_IMPRINT* imprint = TS_MSG_IMPRINT_new();
    X509_ALGOR* algorithm = X509_ALGOR_new();
    ASN1_INTEGER* nonce = create_nonce();
    // The chain stops at the first failure, so a null from the allocations above never reaches a
    // setter.
    bool ok = query != nullptr && imprint != nullptr && algorithm != nullptr && nonce != nullptr &&
              TS_REQ_set_version(query, 1) == 1 &&
              X509_ALGOR_set0(algorithm, OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr) == 1 &&
              TS_MSG_IMPRINT_set_algo(imprint, algorithm) == 1 && TS_MSG_IMPRINT_set_msg(imprint, const_cast<unsigned char*>(digest), 32) == 1 &&
              TS_REQ_set_msg_imprint(query, imprint) == 1 && TS_REQ_set_nonce(query, nonce) == 1 &&
              TS_REQ_set_cert_req(query, 1) == 1;
    // The query's setters store copies, so the local parts are freed on success and failure alike;
    // the free functions accept null.
    TS_MSG_IMPRINT_free(imprint);
    X509_ALGOR_free(algorithm);
    ASN1_INTEGER_free(nonce);
    if (!ok) {
        TS_REQ_free(query);
        std::fprintf(stderr, "could not create query\n");
        ERR_print_errors_fp(stderr);
        return nullptr;
    }
    return query;
}

}  // namespace

void SetTimestampServerUrl(const std::string& url)
{
    std::lock_guard<std::mutex> hold(g_urlLock);
    g_timestampUrl = url;
}

std::string GetTimestampServerUrl()
{
    // The returned copy is made before the lock is released, so a later SetTimestampServerUrl
    // cannot change the string a caller is using.
    std::lock_guard<std::mutex> hold(g_urlLock);
    return g_timestampUrl;
}

// A reader takes precedence: hexDigest is looked at only when data is null.
TS_RESP* Gernate_timestamp(const char* url, BIO* data, const char* hexDigest)
{
    unsigned char digest[32];
    if (data != nullptr) {
        if (!sha256Of(data, digest))
            return nullptr;
    } else if (hexDigest == nullptr || !hexToBytes(hexDigest, digest)) {
        return nullptr;
    }
    TS_REQ* query = makeQuery(digest);
    if (query == nullptr)
        return nullptr;
    callback_httpsend send = GetCallBack_HTTPsend();
    TS_RESP* response = nullptr;
    unsigned char* der = nullptr;
    const int length = i2d_TS_REQ(query, &der);
    TS_REQ_free(query);
    if (send != nullptr && url != nullptr && length > 0) {
        long answered = 0;
        unsigned char* body = send(der, "application/timestamp-query", 0, length, &answered, url);
        if (body != nullptr && answered > 0) {
            // d2i_TS_RESP advances the pointer it is given, so it gets a copy and body keeps the
            // address that has to be freed.
            const unsigned char* p = body;
            response = d2i_TS_RESP(nullptr, &p, answered);
        }
        // The callback's buffer is released with free, so a callback must allocate it with malloc;
        // the query's DER belongs to OpenSSL and needs OPENSSL_free.
        std::free(body);
    }
    OPENSSL_free(der);
    ERR_clear_error();
    return response;
}

int vtq_add_timestamp_attritube(PKCS7_SIGNER_INFO* signer, TS_RESP* response)
{
    PKCS7* token = response != nullptr ? TS_RESP_get_token(response) : nullptr;
    if (signer == nullptr || token == nullptr) {
        std::printf("invalied argument\n");
        return -1;
    }
    unsigned char* der = nullptr;
    const int length = i2d_PKCS7(token, &der);
    ASN1_STRING* value = length > 0 ? ASN1_STRING_new() : nullptr;
    bool ok = value != nullptr && ASN1_STRING_set(value, der, length) == 1;
    OPENSSL_free(der);
    if (ok) {
        // The old list is dropped only once the new value is ready, so a failed encoding leaves
        // the signer as it was. Clearing the pointer makes PKCS7_add_attribute start a new list
        // instead of using the freed one.
        sk_X509_ATTRIBUTE_pop_free(signer->unauth_attr, X509_ATTRIBUTE_free);
        signer->unauth_attr = nullptr;
        // The value already holds the token's complete DER, and V_ASN1_SEQUENCE has it stored as
        // that sequence instead of wrapped in a string type. On success the attribute owns the
        // value.
        ok = PKCS7_add_attribute(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE, value) == 1;
    }
    if (!ok) {
        ASN1_STRING_free(value);
        return -1;
    }
    return 0;
}

unsigned char* SignByPkcs7(X509* cert, EVP_PKEY* key, STACK_OF(X509)* extra, BIO* data, int* length,
                           const char* timestampUrl)
{
    if (length != nullptr)
        *length = 0;
    if (cert == nullptr || key == nullptr || data == nullptr)
        return nullptr;
    // Signing covers the stream from its start. The test is for a negative result because file
    // BIOs return 0 for a successful reset while other kinds return 1.
    if (BIO_reset(data) < 0)
        return nullptr;
    // PKCS7_PARTIAL leaves the structure open so that the signer, the further certificates and the
    // data can be added before PKCS7_dataFinal. PKCS7_NOATTR makes the signature cover the data's
    // digest directly.
    const int flags = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_NOATTR | PKCS7_PARTIAL;
    PKCS7* p7 = PKCS7_sign(nullptr, nullptr, nullptr, nullptr, flags);
    PKCS7_SIGNER_INFO* signer = p7 != nullptr ? PKCS7_sign_add_signer(p7, cert, key, EVP_sha256(), flags) : nullptr;
    bool ok = signer != nullptr;
    for (int i = 0; ok && i < sk_X509_num(extra); ++i)
        ok = PKCS7_add_certificate(p7, sk_X509_value(extra, i)) == 1;
    // With detached content the chain only digests what is written to it, so the data are not held
    // in memory.
    BIO* sink = ok ? PKCS7_dataInit(p7, nullptr) : nullptr;
    ok = sink != nullptr;
    unsigned char* buffer = ok ? static_cast<unsigned char*>(OPENSSL_malloc(kSignBlock)) : nullptr;
    ok = ok && buffer != nullptr;
    for (int n; ok && (n = BIO_read(data, buffer, kSignBlock)) > 0;)
        ok = BIO_write(sink, buffer, n) == n;
    OPENSSL_free(buffer);
    // Fills in the signer's enc_digest, which the time-stamp step below reads.
    ok = ok && PKCS7_dataFinal(p7, sink) == 1;
    BIO_free_all(sink);

    if (ok && timestampUrl != nullptr && *timestampUrl != '\0') {
        // The token stamps the signature value itself (the imprint of a signer time stamp).
        const ASN1_OCTET_STRING* value = signer->enc_digest;
        BIO* mem = BIO_new_mem_buf(ASN1_STRING_get0_data(value), ASN1_STRING_length(value));
        TS_RESP* response = mem != nullptr ? Gernate_timestamp(timestampUrl, mem, nullptr) : nullptr;
        BIO_free(mem);
        // Unsigned attributes lie outside what the signature covers, so adding one now leaves the
        // signature valid.
        if (response != nullptr && TS_RESP_get_token(response) != nullptr)
            vtq_add_timestamp_attritube(signer, response);  // without a token the signature goes on
        TS_RESP_free(response);
    }

    unsigned char* der = nullptr;
    const int size = ok ? i2d_PKCS7(p7, &der) : -1;
    PKCS7_free(p7);
    ERR_clear_error();
    if (size <= 0) {
        OPENSSL_free(der);
        return nullptr;
    }
    if (length != nullptr)
        *length = size;
    return der;
}

bool OpenPkcs12Identity(const char* path, const char* password, X509** cert, EVP_PKEY** key,
                        STACK_OF(X509)** extra)
{
    *cert = nullptr;
    *key = nullptr;
    *extra = nullptr;
    if (path == nullptr || password == nullptr)
        return false;
    BIO* in = BIO_new_file(path, "rb");
    if (in == nullptr) {
        ERR_clear_error();
        return false;
    }
    // Stays in scope until the function returns, so decoding, the MAC check and the parsing all
    // happen within it.
    Pkcs12ContextScope legacyProtections;
    PKCS12* p12 = d2i_PKCS12_bio(in, nullptr);
    BIO_free(in);
    const bool macOk = p12 != nullptr && (PKCS12_verify_mac(p12, nullptr, 0) == 1 ||
                                          PKCS12_verify_mac(p12, password, -1) == 1);
    // PKCS12_parse can succeed on a file that lacks a key or a certificate, hence the two pointer
    // tests; whatever it did return is released below.
    bool ok = macOk && PKCS12_parse(p12, password, key, cert, extra) == 1 && *cert != nullptr && *key != nullptr;
    PKCS12_free(p12);
    if (!ok) {
        X509_free(*cert);
        EVP_PKEY_free(*key);
        FreeCertificates(*extra);
        *cert = nullptr;
        *key = nullptr;
        *extra = nullptr;
    }
    ERR_clear_error();
    return ok;
}

unsigned char* Openssl_Sign(const char* pkcs12Path, const char* password, BIO* data, int* length)
{
    if (length != nullptr)
        *length = 0;
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* extra = nullptr;
    if (!OpenPkcs12Identity(pkcs12Path, password, &cert, &key, &extra))
        return nullptr;
    // A local copy keeps the pointer from c_str valid for the whole signing, even if the host sets
    // another URL meanwhile.
    const std::string url = GetTimestampServerUrl();
    unsigned char* der = SignByPkcs7(cert, key, extra, data, length, url.empty() ? nullptr : url.c_str());
    X509_free(cert);
    EVP_PKEY_free(key);
    FreeCertificates(extra);
    return der;
}
