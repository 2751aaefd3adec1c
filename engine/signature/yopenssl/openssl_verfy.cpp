/*
 * Loads certificates and CRLs from files or through the host's HTTP hook, and judges whether a
 * certificate is revoked. For CRLs, Verify_CertbyCRL gathers anchors and lists from two folders
 * and hands them to check, which runs one OpenSSL verification. During that run cb notes failures
 * in a VerifyRecord attached to the context and lets many of them pass, so check takes its verdict
 * from the record and not from OpenSSL's return value alone. OcspStatusOf separately judges an
 * OCSP response that has already been decoded. The folder listing and HTTP hooks are plain
 * process-wide variables without a lock, so they should be installed before other threads use the
 * loaders.
 */
#include "signature/yopenssl/openssl_verfy.h"

#include "signature/yopenssl/openssl_sig.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Starts with the built-in directory reader. A host may replace it, even with null, so users test
// it before the call.
getfiles_forpath g_listing = GetFileNamesFromDir;
// Null until the host installs a transport; until then the HTTP loaders answer null.
callback_httpsend g_httpSend = nullptr;

// The first error a verification recorded, and whether a CRL was missing, kept beside the
// context so that a later step cannot overwrite an earlier failure.
struct VerifyRecord {
    int firstError = X509_V_OK;
    // Held apart from firstError because a missing CRL alone means "no answer", not a failure.
    bool crlMissing = false;
};

// The slot number under which check stores the record and cb finds it. It is reserved once per
// process, as each reservation would use up another slot.
int recordIndex()
{
    static int index = -1;
    static std::once_flag once;
    std::call_once(once, [] { index = X509_STORE_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr); });
    return index;
}

// The body the hook answered, released with free as the hook's contract says.
struct HookAnswer {
    unsigned char* data = nullptr;
    // Stays zero if the hook does not set it, and the callers then reject the answer.
    long length = 0;
    ~HookAnswer() { std::free(data); }
};

// The body must be one DER certificate. The caller owns the result.
X509* certificateOverHttp(const char* url)
{
    if (std::strncmp(url, "https:", 6) == 0) {
        std::fprintf(stderr, "https not supported\n");
        return nullptr;
    }
    if (g_httpSend == nullptr)
        return nullptr;
    HookAnswer answer;
    answer.data = g_httpSend(nullptr, nullptr, 1, 0, &answer.length, url);
    if (answer.data == nullptr || answer.length <= 0)
        return nullptr;
    // d2i_X509 advances the pointer it is given. Working on a copy leaves answer.data at the start
    // of the buffer, where free needs it.
    const unsigned char* p = answer.data;
    return d2i_X509(nullptr, &p, answer.length);
}

X509* certificateFromPkcs12(BIO* in, const char* description)
{
    // In force before the file is decoded, so that the MAC check and the decryption below find the
    // legacy algorithms too.
    Pkcs12ContextScope legacyProtections;
    PKCS12* p12 = d2i_PKCS12_bio(in, nullptr);
    if (p12 == nullptr) {
        std::fprintf(stderr, "Error loading PKCS12 file for %s\n", description);
        return nullptr;
    }
    X509* cert = nullptr;
    const char* pass = nullptr;
    // PKCS#12 treats an empty password and no password as different: the first is encoded as two
    // zero bytes, the second as none. Both are tried, and pass keeps the one that matched for the
    // parsing.
    if (PKCS12_verify_mac(p12, "", 0))
        pass = "";
    else if (!PKCS12_verify_mac(p12, nullptr, 0)) {
        // No console to ask on: a file that needs a password it was not given fails.
        std::fprintf(stderr, "Mac verify error (wrong password?) in PKCS12 file for %s\n", description);
        PKCS12_free(p12);
        return nullptr;
    }
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* extra = nullptr;
    // Only the certificate is wanted; the key and the extra certificates are released at once. If
    // parsing fails, cert is still null and becomes the answer.
    PKCS12_parse(p12, pass, &key, &cert, &extra);
    EVP_PKEY_free(key);
    FreeCertificates(extra);
    PKCS12_free(p12);
    return cert;
}

}  // namespace

// FORMAT_PEM is 0x8005, so the mask leaves 0x8000 and it counts as text. FORMAT_ASN1 (4),
// FORMAT_PKCS12 (6) and FORMAT_HTTP (13) leave zero.
bool FMT_istext(int format) { return (format & 0x8000) != 0; }

BIO* dup_bio_in(int format)
{
    return BIO_new_fp(stdin, BIO_NOCLOSE | (FMT_istext(format) ? BIO_FP_TEXT : 0));
}

// With a prefix the result is the head of a chain of two BIOs, so it is released with
// BIO_free_all. If the filter cannot be set up, the plain stream is returned and lines carry no
// prefix.
BIO* dup_bio_out(int format, const char* prefix)
{
    BIO* b = BIO_new_fp(stdout, BIO_NOCLOSE | (FMT_istext(format) ? BIO_FP_TEXT : 0));
    if (b != nullptr && FMT_istext(format) && prefix != nullptr) {
        BIO* filter = BIO_new(BIO_f_prefix());
        if (filter != nullptr && BIO_set_prefix(filter, prefix) == 1)
            b = BIO_push(filter, b);
        else
            BIO_free(filter);
    }
    return b;
}

void destroy_prefix_method() {}

// Any other mode is a programming error and aborts the process. A stream that cannot be opened is
// reported and answered with null.
BIO* bio_open_default(const char* path, char mode, int format)
{
    if (mode != 'a' && mode != 'r' && mode != 'w') {
        std::fprintf(stderr, "assertion failed: mode == 'a' || mode == 'r' || mode == 'w'\n");
        std::abort();
    }
    const bool text = FMT_istext(format);
    if (path == nullptr || std::strcmp(path, "-") == 0) {
        BIO* b = BIO_new_fp(mode == 'r' ? stdin : stdout, BIO_NOCLOSE | (text ? BIO_FP_TEXT : 0));
        if (b == nullptr) {
            std::fprintf(stderr, "Can't open %s, %s\n", mode == 'r' ? "stdin" : "stdout", std::strerror(errno));
            ERR_print_errors_fp(stderr);
        }
        return b;
    }
    // Builds the fopen mode: 'r' with FORMAT_ASN1 becomes "rb", while with FORMAT_PEM the string
    // ends after "r".
    char cmode[3] = {mode, text ? '\0' : 'b', '\0'};
    BIO* b = BIO_new_file(path, cmode);
    if (b == nullptr) {
        const char* what = mode == 'a' ? "appending" : mode == 'w' ? "writing" : "reading";
        std::fprintf(stderr, "Can't open %s for %s, %s\n", path, what, std::strerror(errno));
        ERR_print_errors_fp(stderr);
    }
    return b;
}

int password_callback(char* buf, int bufsiz, int, void* cbData)
{
    // A pass phrase handed over by the caller is used; there is no console prompt.
    const char* given = static_cast<const char*>(cbData);
    if (given == nullptr || buf == nullptr || bufsiz <= 0) {
        std::fprintf(stderr, "no pass phrase given for an encrypted item\n");
        return -1;
    }
    // One byte is kept for the terminator. With bufsiz 5, a phrase of eight characters is cut to
    // four and 4 is returned; the length never counts the terminator.
    const int len = static_cast<int>(std::min<size_t>(std::strlen(given), static_cast<size_t>(bufsiz - 1)));
    std::memcpy(buf, given, static_cast<size_t>(len));
    buf[len] = '\0';
    return len;
}

// Null means nothing was loaded, after a message on standard error; otherwise the caller owns the
// certificate. Except for FORMAT_HTTP, a null file reads standard input.
X509* load_cert(const char* file, int format, const char* description)
{
    if (description == nullptr)
        description = "certificate";
    X509* cert = nullptr;
    // Handled before any stream is opened, because here file is a URL and not a path.
    if (format == FORMAT_HTTP) {
        if (file != nullptr)
            cert = certificateOverHttp(file);
        if (cert == nullptr) {
            std::fprintf(stderr, "Error loading %s from %s\n", "certificate", file != nullptr ? file : "");
            ERR_print_errors_fp(stderr);
        }
        return cert;
    }
    BIO* in = bio_open_default(file, 'r', format);
    if (in == nullptr)
        return nullptr;
    // This reader also takes the "TRUSTED CERTIFICATE" form of PEM. The null argument means no
    // pass phrase is available, so password_callback refuses encrypted items.
    if (format == FORMAT_PEM)
        cert = PEM_read_bio_X509_AUX(in, nullptr, password_callback, nullptr);
    else if (format == FORMAT_PKCS12)
        cert = certificateFromPkcs12(in, description);
    else if (format == FORMAT_ASN1)
        cert = d2i_X509_bio(in, nullptr);
    else
        std::fprintf(stderr, "bad input format specified for %s\n", description);
    if (cert == nullptr) {
        std::fprintf(stderr, "unable to load certificate\n");
        ERR_print_errors_fp(stderr);
    }
    BIO_free(in);
    return cert;
}

X509* LoadCert(const char* file, int format, const char* description)
{
    return load_cert(file, format, description);
}

// Succeeds when at least one object of a requested kind was found. Stacks made here belong to the
// caller even when the answer is false.
bool load_certs_crls(const char* file, int format, const char*, const char* description,
                     STACK_OF(X509)** certs, STACK_OF(X509_CRL)** crls)
{
    if (description == nullptr)
        description = "";
    if (format != FORMAT_PEM) {
        std::fprintf(stderr, "bad input format specified for %s\n", description);
        return false;
    }
    BIO* in = bio_open_default(file, 'r', format);
    if (in == nullptr)
        return false;
    STACK_OF(X509_INFO)* items = PEM_X509_INFO_read_bio(in, nullptr, password_callback, nullptr);
    BIO_free(in);
    if (certs != nullptr && *certs == nullptr)
        *certs = sk_X509_new_null();
    if (crls != nullptr && *crls == nullptr)
        *crls = sk_X509_CRL_new_null();
    int gotCerts = 0;
    int gotCrls = 0;
    for (int i = 0; items != nullptr && i < sk_X509_INFO_num(items); ++i) {
        X509_INFO* item = sk_X509_INFO_value(items, i);
        // The object moves to the caller's stack. Clearing the item's pointer is what keeps
        // X509_INFO_free below from releasing it a second time.
        if (certs != nullptr && *certs != nullptr && item->x509 != nullptr) {
            sk_X509_push(*certs, item->x509);
            item->x509 = nullptr;
            ++gotCerts;
        }
        if (crls != nullptr && *crls != nullptr && item->crl != nullptr) {
            sk_X509_CRL_push(*crls, item->crl);
            item->crl = nullptr;
            ++gotCrls;
        }
    }
    // Frees what was not taken. When only certificates were asked for, a file with two
    // certificates and one CRL adds two entries, and the CRL goes here.
    sk_X509_INFO_pop_free(items, X509_INFO_free);
    const bool ok = (certs != nullptr && gotCerts > 0) || (crls != nullptr && gotCrls > 0);
    if (!ok) {
        std::fprintf(stderr, "unable to load %s\n", certs != nullptr ? "certificates" : "CRLs");
        ERR_print_errors_fp(stderr);
    }
    return ok;
}

// With no CRL stack, a file that holds only CRLs counts as a failure.
bool load_certs(const char* file, STACK_OF(X509)** certs, int format, const char* pass, const char* description)
{
    return load_certs_crls(file, format, pass, description, certs, nullptr);
}

bool load_crls(const char* file, STACK_OF(X509_CRL)** crls, int format, const char* pass, const char* description)
{
    return load_certs_crls(file, format, pass, description, nullptr, crls);
}

// Appends to paths and keeps what is there. Only the new names are sorted, and a folder that
// cannot be opened adds nothing.
bool GetFileNamesFromDir(const char* folder, std::vector<std::string>& paths)
{
    DIR* dir = folder == nullptr ? nullptr : opendir(folder);
    if (dir == nullptr) {
        std::fprintf(stderr, "Open dir error...\n");
        return false;
    }
    std::string prefix = folder;
    // Gives one separator either way: "certs" and "certs/" both lead to "certs/a.pem".
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    std::vector<std::string> found;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        bool wanted = entry->d_type == DT_REG || entry->d_type == DT_LNK;
        // Some file systems do not report the entry type. lstat then looks at the entry itself, so
        // a link still counts as a link, as it does with DT_LNK.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            const std::string path = prefix + entry->d_name;
            wanted = lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
        }
        if (wanted)
            found.push_back(prefix + entry->d_name);
    }
    closedir(dir);
    // Sorted, so that "the first file that matches" does not depend on the file system.
    std::sort(found.begin(), found.end());
    paths.insert(paths.end(), found.begin(), found.end());
    return true;
}

void SetCallBack_GetFiels(getfiles_forpath listing) { g_listing = listing; }
getfiles_forpath GetCallBack_GetFiels() { return g_listing; }

// The returned address is that of the live hook, so writing through it changes the transport for
// everyone.
callback_httpsend* SetCallBack_HTTPsend(callback_httpsend transport)
{
    g_httpSend = transport;
    return &g_httpSend;
}

callback_httpsend GetCallBack_HTTPsend() { return g_httpSend; }

// A named file or folder is used whatever its flag says. With both names null and both flags set,
// the store comes back empty. The caller frees the store, which owns its lookups.
X509_STORE* setup_verify(const char* CAfile, const char* CApath, int noCAfile, int noCApath)
{
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr)
        return nullptr;
    if (CAfile != nullptr || noCAfile == 0) {
        X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_file());
        const int loaded = lookup == nullptr ? 0
                           : CAfile != nullptr ? X509_LOOKUP_load_file(lookup, CAfile, X509_FILETYPE_PEM)
                                               : X509_LOOKUP_load_file(lookup, nullptr, X509_FILETYPE_DEFAULT);
        // The default file is held to the same test as a named one: if it cannot be loaded, the
        // whole call fails.
        if (loaded <= 0) {
            std::fprintf(stdout, "Error loading file %s\n", CAfile != nullptr ? CAfile : "(default)");
            std::fflush(stdout);
            X509_STORE_free(store);
            return nullptr;
        }
    }
    if (CApath == nullptr && noCApath != 0)
        return store;
    // The folder is only registered here. Its certificates are looked up later, by the hash of the
    // subject name, when a verification needs them.
    X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir());
    const int added = lookup == nullptr ? 0
                      : CApath != nullptr ? X509_LOOKUP_add_dir(lookup, CApath, X509_FILETYPE_PEM)
                                          : X509_LOOKUP_add_dir(lookup, nullptr, X509_FILETYPE_DEFAULT);
    if (added <= 0) {
        std::fprintf(stdout, "Error loading directory %s\n", CApath != nullptr ? CApath : "(default)");
        std::fflush(stdout);
        X509_STORE_free(store);
        return nullptr;
    }
    ERR_clear_error();
    return store;
}

// The two options read the same text differently: "distid:1234" gives the four characters as
// bytes, "hexdistid:1234" the two bytes 12 and 34.
int x509_ctrl_string(X509*, const char* value)
{
    if (value == nullptr)
        return -1;
    const std::string option(value);
    // Only the first colon separates, so the value may hold more, as in "hexdistid:12:34". Without
    // a colon the whole text is the name and the value is empty.
    const size_t colon = option.find(':');
    const std::string name = option.substr(0, colon);
    const std::string text = colon == std::string::npos ? std::string() : option.substr(colon + 1);
    if (name != "distid" && name != "hexdistid")
        return -2;
    ASN1_OCTET_STRING* id = ASN1_OCTET_STRING_new();
    if (id == nullptr) {
        std::fprintf(stderr, "error: allocation failed\n");
        return 0;
    }
    bool ok = false;
    if (name == "distid") {
        ok = ASN1_OCTET_STRING_set(id, reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<int>(text.size())) == 1;
    } else {
        long length = 0;
        unsigned char* bytes = OPENSSL_hexstr2buf(text.c_str(), &length);
        ok = bytes != nullptr && ASN1_OCTET_STRING_set(id, bytes, static_cast<int>(length)) == 1;
        OPENSSL_free(bytes);
    }
    // The ID is checked only; it is not attached to the certificate.
    ASN1_OCTET_STRING_free(id);
    ERR_clear_error();
    if (!ok) {
        std::fprintf(stderr, "error: setting distinguishing ID in certificate failed\n");
        return 0;
    }
    return 1;
}

// Called by OpenSSL for each step of a verification. Returning 1 for a failure lets the run go on
// to later checks, yet the failure still counts: an expired certificate passes here, but
// firstError makes check answer kCrlFailed.
int cb(int ok, X509_STORE_CTX* ctx)
{
    const int error = X509_STORE_CTX_get_error(ctx);
    auto* record = static_cast<VerifyRecord*>(X509_STORE_CTX_get_ex_data(ctx, recordIndex()));
    if (ok != 0)
        return ok;
    std::fprintf(stderr, "%serror %d at %d depth lookup: %s\n",
                 X509_STORE_CTX_get0_parent_ctx(ctx) != nullptr ? "[CRL path] " : "", error,
                 X509_STORE_CTX_get_error_depth(ctx), X509_verify_cert_error_string(error));
    // Null for a context that check did not prepare; the error is then only printed.
    if (record != nullptr) {
        if (error == X509_V_ERR_UNABLE_TO_GET_CRL)
            record->crlMissing = true;
        else if (record->firstError == X509_V_OK)
            record->firstError = error;
    }
    // The errors listed are tolerated so the run can continue. Any other ends it at once.
    switch (error) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CRL_NOT_YET_VALID:
    case X509_V_ERR_CRL_HAS_EXPIRED:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
    case X509_V_ERR_INVALID_PURPOSE:
    case X509_V_ERR_UNHANDLED_CRITICAL_EXTENSION:
    case X509_V_ERR_INVALID_NON_CA:
    case X509_V_ERR_NO_EXPLICIT_POLICY:
    // A missing CRL lets the chain complete; the error stays recorded and the check answers
    // "no answer" for it.
    case X509_V_ERR_UNABLE_TO_GET_CRL:
        return 1;
    default:
        return 0;
    }
}

// Expects cb to be installed on the store already, because X509_STORE_CTX_init copies the callback
// from there. Without it no missing CRL would be recorded.
int check(X509_STORE* store, X509* cert, STACK_OF(X509)* untrusted, STACK_OF(X509)* trusted,
          STACK_OF(X509_CRL)* crls)
{
    if (store == nullptr || cert == nullptr)
        return kCrlNoAnswer;
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    if (ctx == nullptr)
        return kCrlNoAnswer;
    int result = kCrlNoAnswer;
    VerifyRecord record;
    X509_STORE_set_flags(store, 0);
    if (X509_STORE_CTX_init(ctx, store, cert, untrusted) == 1) {
        // Has to come after the initialisation, which resets the context's extra data. The record
        // lives on this stack frame, so the context must be freed before returning.
        X509_STORE_CTX_set_ex_data(ctx, recordIndex(), &record);
        // The trusted stack takes the place of the store as the source of anchors. Neither it nor
        // the CRL stack is copied, so both must outlive the context and remain the caller's.
        if (trusted != nullptr)
            X509_STORE_CTX_set0_trusted_stack(ctx, trusted);
        if (crls != nullptr)
            X509_STORE_CTX_set0_crls(ctx, crls);
        // CRL_CHECK looks for a CRL for the certificate itself, not for its issuers. PARTIAL_CHAIN
        // lets the chain end at a trusted intermediate instead of requiring a self-signed root.
        X509_STORE_CTX_set_flags(ctx, X509_V_FLAG_CRL_CHECK | X509_V_FLAG_PARTIAL_CHAIN);
        const int verified = X509_verify_cert(ctx);
        const int last = X509_STORE_CTX_get_error(ctx);
        // Catches an error that ended the run without being recorded by the callback. A missing
        // CRL is left out, as it has its own flag.
        if (record.firstError == X509_V_OK && last != X509_V_OK && last != X509_V_ERR_UNABLE_TO_GET_CRL)
            record.firstError = last;
        // Failure outranks a missing CRL: an expired certificate without a CRL gives kCrlFailed
        // (1), while a missing CRL alone gives kCrlNoAnswer (-1).
        if (record.firstError != X509_V_OK || verified < 0)
            result = kCrlFailed;
        else if (record.crlMissing)
            result = kCrlNoAnswer;
        else
            result = kCrlPassed;
    }
    X509_STORE_CTX_free(ctx);
    return result;
}

// The caller releases the result with FreeCertificates. A null folder or hook gives an empty
// stack, which check takes as having no anchors at all rather than as a request for default ones.
STACK_OF(X509)* LoadTrustedFolder(const char* folder)
{
    STACK_OF(X509)* trusted = sk_X509_new_null();
    std::vector<std::string> files;
    if (folder != nullptr && g_listing != nullptr)
        g_listing(folder, files);
    for (const std::string& file : files) {
        // DER files and files without certificates add nothing.
        BIO* in = BIO_new_file(file.c_str(), "r");
        if (in == nullptr)
            continue;
        STACK_OF(X509_INFO)* items = PEM_X509_INFO_read_bio(in, nullptr, password_callback, nullptr);
        BIO_free(in);
        for (int i = 0; items != nullptr && i < sk_X509_INFO_num(items); ++i) {
            X509_INFO* item = sk_X509_INFO_value(items, i);
            if (item->x509 != nullptr) {
                // Ownership passes to the result, so the item must let go of the certificate
                // before the items are freed.
                sk_X509_push(trusted, item->x509);
                item->x509 = nullptr;
            }
        }
        sk_X509_INFO_pop_free(items, X509_INFO_free);
        // Keeps a file that could not be parsed from leaving errors behind for the next one.
        ERR_clear_error();
    }
    return trusted;
}

// Expects one DER-encoded CRL as the body. The result is independent of the hook's buffer, which
// is freed on return, and belongs to the caller.
X509_CRL* LoadCRLFromHTTP(const char* url)
{
    if (url == nullptr || g_httpSend == nullptr)
        return nullptr;
    HookAnswer answer;
    answer.data = g_httpSend(nullptr, nullptr, 1, 0, &answer.length, url);
    if (answer.data == nullptr || answer.length <= 0)
        return nullptr;
    const unsigned char* p = answer.data;
    return d2i_X509_CRL(nullptr, &p, answer.length);
}

// Everything gathered here is released at the end, after check has freed the context that borrowed
// it. The caller's stacks are left unchanged.
int Verify_CertbyCRL(X509* cert, STACK_OF(X509)* untrusted, STACK_OF(X509_CRL)* crls, const char* crlFolder,
                     const char* trustedFolder)
{
    if (cert == nullptr)
        return kCrlNoAnswer;
    STACK_OF(X509_CRL)* gathered = sk_X509_CRL_new_null();
    X509_STORE* store = X509_STORE_new();
    STACK_OF(X509)* trusted = LoadTrustedFolder(trustedFolder);
    int result = kCrlNoAnswer;
    if (gathered != nullptr && store != nullptr && trusted != nullptr) {
        std::vector<std::string> files;
        if (crlFolder != nullptr && g_listing != nullptr)
            g_listing(crlFolder, files);
        // A file without a usable CRL is reported and passed over; the other files still count.
        for (const std::string& file : files)
            if (!load_crls(file.c_str(), &gathered, FORMAT_PEM, nullptr, "other CRLs"))
                std::fprintf(stderr, "bad input format specified for %s\n", "other CRLs");
        for (int i = 0; crls != nullptr && i < sk_X509_CRL_num(crls); ++i) {
            X509_CRL* crl = sk_X509_CRL_value(crls, i);
            // The gathered stack is freed together with its CRLs, so each borrowed one needs a
            // reference of its own or the caller's would be freed with it.
            X509_CRL_up_ref(crl);
            sk_X509_CRL_push(gathered, crl);
        }
        // Must precede check, whose context takes over the callback when it is initialised.
        X509_STORE_set_verify_cb(store, cb);
        result = check(store, cert, untrusted, trusted, gathered);
    }
    sk_X509_CRL_pop_free(gathered, X509_CRL_free);
    FreeCertificates(trusted);
    X509_STORE_free(store);
    return result;
}

// The signature is checked first, then the entry for id is looked up, then its time window. A
// listed status uses OpenSSL's numbers, where good is 0 and revoked is 1, so it must not be
// compared with kOcspGood, which is 1.
int OcspStatusOf(OCSP_BASICRESP* basic, OCSP_CERTID* id, X509* issuer)
{
    if (basic == nullptr || id == nullptr || issuer == nullptr)
        return -1;
    X509_STORE* store = X509_STORE_new();
    STACK_OF(X509)* issuers = sk_X509_new_null();
    int status = -1;
    if (store != nullptr && issuers != nullptr && X509_STORE_add_cert(store, issuer) == 1 &&
        sk_X509_push(issuers, issuer) > 0) {
        // The issuer is the anchor even when it is an intermediate; a delegated responder must
        // be issued by it for OCSP signing (checked by OCSP_basic_verify).
        X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
        // The issuer is passed as a possible signer as well as the anchor, so a response that does
        // not include its signer's certificate can still be matched to it.
        if (OCSP_basic_verify(basic, issuers, store, 0) > 0) {
            int reason = 0;
            ASN1_GENERALIZEDTIME* revoked = nullptr;
            ASN1_GENERALIZEDTIME* thisUpdate = nullptr;
            ASN1_GENERALIZEDTIME* nextUpdate = nullptr;
            // Kept apart from status so that nothing found in the response is returned before the
            // time check has passed.
            int found = -1;
            // The three times point into basic and are not freed here. The leeway is 300 seconds
            // on both sides: with nextUpdate at 12:00 the answer holds until 12:05. The -1 sets no
            // limit on its age.
            if (OCSP_resp_find_status(basic, id, &found, &reason, &revoked, &thisUpdate, &nextUpdate) == 1) {
                // An old answer replayed after its nextUpdate is no answer at all.
                if (OCSP_check_validity(thisUpdate, nextUpdate, 5 * 60, -1) == 1)
                    status = found;
                else {
                    // A value of its own lets the caller tell an outdated answer from one that is
                    // unsigned or does not list the certificate.
                    status = kOcspStale;
                    std::fprintf(stderr, "OCSP response is outside its validity period\n");
                }
            }
        }
    }
    ERR_clear_error();
    // Frees only the stack: the push took no reference, so the issuer still belongs to the caller.
    // The store took its own reference and drops it below.
    sk_X509_free(issuers);
    X509_STORE_free(store);
    return status;
}
