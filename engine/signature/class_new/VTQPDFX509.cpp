/*
 * Reads X.509 certificates through OpenSSL, turns their fields into text, builds and checks their
 * chains, and makes and reads OCSP messages. File-local helpers work on a bare X509 and serve both
 * the class methods and Get_CertInfo, which fills a display record. VerifyGetChain must have
 * stored an issuer before the OCSP methods can work, because they take the first link of the chain
 * as the issuer. GetOCSPRequest keeps its request so that VerifyOCSPResponse can later compare the
 * nonces.
 */
#include "signature/class_new/VTQPDFX509.h"

#include "signature/yopenssl/openssl_verfy.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>

namespace {

// This table and kNameKeys run in parallel, and kNameCount is the length of both. The `index`
// argument of the name getters is a position here, so index 5 is the common name, and reordering
// would change what callers get.
constexpr int kNameNids[] = {NID_countryName,      NID_stateOrProvinceName,    NID_localityName,
                             NID_organizationName, NID_organizationalUnitName, NID_commonName,
                             NID_pkcs9_emailAddress};
constexpr const char* kNameKeys[] = {"C", "ST", "L", "O", "OU", "CN", "emailaddress"};
constexpr int kNameCount = 7;

// Gives upper-case byte pairs with colons, so the bytes 0A FF become "0A:FF". Missing or empty
// input gives an empty string.
std::string colonHex(const unsigned char* bytes, long length)
{
    if (bytes == nullptr || length <= 0)
        return {};
    char* text = OPENSSL_buf2hexstr(bytes, length);
    std::string out = text != nullptr ? text : "";
    OPENSSL_free(text);
    return out;
}

std::string derOf(X509* cert)
{
    unsigned char* der = nullptr;
    // With a null output pointer OpenSSL allocates the buffer itself, so it has to be released
    // with OPENSSL_free once the bytes are copied.
    const int length = cert != nullptr ? i2d_X509(cert, &der) : -1;
    std::string out;
    if (length > 0)
        out.assign(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    return out;
}

// Hashes the DER form of the whole certificate, so the result is its fingerprint and does not
// depend on the file format it was loaded from.
std::string digestOf(X509* cert, const EVP_MD* md)
{
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (cert == nullptr || X509_digest(cert, md, value, &length) != 1)
        return {};
    return colonHex(value, length);
}

std::string oidText(const ASN1_OBJECT* object, int size = 512)
{
    std::string buf(static_cast<size_t>(size), '\0');
    // The last argument asks for the dotted number even when OpenSSL knows a name for the object.
    const int length = OBJ_obj2txt(buf.data(), size, object, 1);
    if (length <= 0)
        return {};
    // OBJ_obj2txt returns the length the full text needs, which can exceed the buffer. With size
    // 32 and a text of 40 characters, 31 are kept.
    buf.resize(static_cast<size_t>(std::min(length, size - 1)));
    return buf;
}

bool calendarOf(const ASN1_TIME* time, std::tm& out)
{
    // The null test matters because ASN1_TIME_to_tm would fill in the current time for a null
    // pointer.
    return time != nullptr && ASN1_TIME_to_tm(time, &out) == 1;
}

std::string formatTime(const ASN1_TIME* time, const char* format)
{
    std::tm tm {};
    if (!calendarOf(time, tm))
        return {};
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    // strftime returns 0 when the text does not fit, which gives an empty string instead of
    // undefined buffer content.
    return std::string(buf, n);
}

// Packs the first two bytes of a bit string, the first one in the low half. The bytes 06 80 become
// 0x8006. Callers therefore find the first eight named bits in the low byte, with the first of
// them at 0x80.
int bitsOf(const ASN1_BIT_STRING* bits)
{
    if (bits == nullptr || bits->length <= 0)
        return 0;
    int value = bits->data[0];
    if (bits->length > 1)
        value |= bits->data[1] << 8;
    return value;
}

// Scope guard for a decoded extension: the destructor hands the value to its matching free
// function. It must not be copied, since two copies would release the same value twice.
template <typename T, typename Free>
struct Ext {
    T* value;
    Free release;
    ~Ext() { if (value != nullptr) release(value); }
};

template <typename T, typename Free>
Ext<T, Free> extension(X509* cert, int nid, Free release)
{
    // X509_get_ext_d2i returns a newly allocated structure, so the guard owns it. The result is
    // null when the extension is absent, cannot be decoded or occurs more than once, and callers
    // treat these cases alike.
    return {cert != nullptr ? static_cast<T*>(X509_get_ext_d2i(cert, nid, nullptr, nullptr)) : nullptr, release};
}

void freeAia(AUTHORITY_INFO_ACCESS* a) { AUTHORITY_INFO_ACCESS_free(a); }
void freeCrlDp(CRL_DIST_POINTS* d) { CRL_DIST_POINTS_free(d); }
void freePolicies(CERTIFICATEPOLICIES* p) { CERTIFICATEPOLICIES_free(p); }
void freeBits(ASN1_BIT_STRING* b) { ASN1_BIT_STRING_free(b); }
void freeOctets(ASN1_OCTET_STRING* o) { ASN1_OCTET_STRING_free(o); }
void freeAkid(AUTHORITY_KEYID* a) { AUTHORITY_KEYID_free(a); }
void freeBasic(BASIC_CONSTRAINTS* b) { BASIC_CONSTRAINTS_free(b); }
void freeEku(EXTENDED_KEY_USAGE* e) { EXTENDED_KEY_USAGE_free(e); }

// Returns just the first entry of the chosen kind; GetIssuersOrSubjects returns all of them. The
// value is converted to UTF-8 whatever its ASN.1 string type is.
std::string firstEntryUtf8(const X509_NAME* name, int index)
{
    if (name == nullptr || index < 0 || index >= kNameCount)
        return {};
    const int at = X509_NAME_get_index_by_NID(name, kNameNids[index], -1);
    if (at < 0)
        return {};
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
    std::string out;
    if (length > 0)
        out.assign(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
    OPENSSL_free(utf8);
    return out;
}

std::string publicKeyHex(X509* cert)
{
    const X509_PUBKEY* key = cert != nullptr ? X509_get_X509_PUBKEY(cert) : nullptr;
    const unsigned char* bytes = nullptr;
    int length = 0;
    // The key bytes still belong to the certificate, so they are not freed here. They are the
    // content of the public key field, without the algorithm identifier in front of it.
    if (key == nullptr || X509_PUBKEY_get0_param(nullptr, &bytes, &length, nullptr, key) != 1)
        return {};
    return colonHex(bytes, length);
}

// The codes 0 to 3 are also positions in the keyTypes table of Get_CertInfo, so both must change
// together. A missing or other key gives -1.
int keyTypeOf(X509* cert)
{
    EVP_PKEY* key = cert != nullptr ? X509_get0_pubkey(cert) : nullptr;
    if (key == nullptr)
        return -1;
    switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA: return 0;
    case EVP_PKEY_EC: return 1;
    case EVP_PKEY_DSA: return 2;
    case EVP_PKEY_DH: return 3;
    default: return -1;
    }
}

std::string spacedLowerHex(const ASN1_OCTET_STRING* octets)
{
    std::string out;
    for (int i = 0; octets != nullptr && i < octets->length; ++i) {
        char buf[8];
        // No zero padding, and a space after each byte: 0A FF becomes "a ff ". The key identifier
        // getters of the class use the colon form instead.
        std::snprintf(buf, sizeof buf, "%x ", octets->data[i]);
        out += buf;
    }
    return out;
}

void fillName(const X509_NAME* name, std::string& text, std::map<std::string, std::string>& fields)
{
    text.clear();
    fields.clear();
    // Walks the kinds in table order, not in the order of the certificate, and takes the first
    // entry of each. A name with O before C still gives "C=US,O=Org".
    for (int i = 0; i < kNameCount; ++i) {
        char buf[256];
        const int length = X509_NAME_get_text_by_NID(name, kNameNids[i], buf, sizeof buf);
        if (length < 0)
            continue;
        // The buffer holds 255 bytes and a terminator, so a longer value is cut to 255.
        const std::string value(buf, static_cast<size_t>(std::min<int>(length, 255)));
        if (!text.empty())
            text += ",";
        text += kNameKeys[i];
        text += "=";
        text += value;
        fields.emplace(kNameKeys[i], value);
    }
}

std::string sigAlgName(const std::string& oid)
{
    static const std::map<std::string, std::string> names = {
        {"1.2.840.113549.1.1.1", "RSA_RSA"}, {"1.2.840.113549.1.1.2", "MD2RSA"},
        {"1.2.840.113549.1.1.3", "MD4RSA"},  {"1.2.840.113549.1.1.4", "MD5RSA"},
        {"1.2.840.113549.1.1.5", "SHA1RSA"}, {"1.2.156.10197.1.501", "SM3SM2"},
        {"1.2.840.113549.1.1.11", "SHA256RSA"},
    };
    const auto it = names.find(oid);
    // An OID that is not in the table gives an empty name, while the OID itself stays available to
    // the caller.
    return it != names.end() ? it->second : std::string();
}

std::string tbsSigOid(X509* cert)
{
    // Takes the algorithm from the signed part of the certificate rather than from the copy beside
    // the signature.
    const X509_ALGOR* alg = cert != nullptr ? X509_get0_tbs_sigalg(cert) : nullptr;
    if (alg == nullptr)
        return {};
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, alg);
    return oidText(object);
}

}  // namespace

// Takes its own reference, so the caller keeps its reference and still has to release it.
VTQPDFX509::VTQPDFX509(X509* certificate) : m_cert(certificate)
{
    if (m_cert != nullptr)
        X509_up_ref(m_cert);
}

VTQPDFX509::VTQPDFX509(const char* path, int format)
{
    if (path == nullptr || (format != FORMAT_DER && format != FORMAT_PEM))
        return;
    // The class has its own format constants, and the leading :: picks the global ones that the
    // loader expects. A file that gives no certificate leaves an object whose getters return empty
    // or failure values.
    m_cert = LoadCert(path, format == FORMAT_DER ? ::FORMAT_ASN1 : ::FORMAT_PEM, "certificate");
}

VTQPDFX509::~VTQPDFX509()
{
    X509_free(m_cert);
    // Only the object that built the chain deletes the links. The links hold pointers to one
    // another in their own m_chain, and deleting through those as well would free them twice.
    if (m_ownsChain)
        for (VTQPDFX509* link : m_chain)
            delete link;
    OCSP_REQUEST_free(m_lastRequest);
}

// The number is the encoded one, which starts at 0: a v3 certificate gives 2. Get_CertInfo adds 1
// for display.
int VTQPDFX509::GetVersion() const { return m_cert != nullptr ? static_cast<int>(X509_get_version(m_cert)) : -1; }

std::string VTQPDFX509::GetSerialNumber() const
{
    const ASN1_INTEGER* serial = m_cert != nullptr ? X509_get0_serialNumber(m_cert) : nullptr;
    // Serial numbers can be longer than any built-in integer, so the value goes through a BIGNUM
    // to hex text.
    BIGNUM* bn = serial != nullptr ? ASN1_INTEGER_to_BN(serial, nullptr) : nullptr;
    char* hex = bn != nullptr ? BN_bn2hex(bn) : nullptr;
    std::string out = hex != nullptr ? hex : "";
    OPENSSL_free(hex);
    BN_free(bn);
    return out;
}

std::string VTQPDFX509::GetIssuer(int index) const
{
    return m_cert != nullptr ? firstEntryUtf8(X509_get_issuer_name(m_cert), index) : std::string();
}

std::string VTQPDFX509::GetSubject(int index) const
{
    return m_cert != nullptr ? firstEntryUtf8(X509_get_subject_name(m_cert), index) : std::string();
}

std::vector<std::string> VTQPDFX509::GetIssuersOrSubjects(int index, int whichName) const
{
    std::vector<std::string> out;
    if (m_cert == nullptr || index < 0 || index >= kNameCount || (whichName != 0 && whichName != 1))
        return out;
    const X509_NAME* name = whichName == 0 ? X509_get_issuer_name(m_cert) : X509_get_subject_name(m_cert);
    // Each search starts after the entry found last, and -1 starts at the beginning. This collects
    // repeated entries, such as several organizational units, in certificate order.
    for (int at = X509_NAME_get_index_by_NID(name, kNameNids[index], -1); at >= 0;
         at = X509_NAME_get_index_by_NID(name, kNameNids[index], at)) {
        const ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at));
        // The bytes are taken as stored, without the UTF-8 conversion that firstEntryUtf8 applies.
        out.push_back(convertASN1StringToString(data));
    }
    return out;
}

std::string VTQPDFX509::GetValidDate(int which) const
{
    if (m_cert == nullptr)
        return {};
    // 0 selects the start of validity, any other value the end.
    return formatTime(which == 0 ? X509_get0_notBefore(m_cert) : X509_get0_notAfter(m_cert), "%Y%m%d%H%M%SZ");
}

std::string VTQPDFX509::GetSignAlgOid() const { return tbsSigOid(m_cert); }

// False means that the extension is absent or unreadable, and then neither output is written.
// Either pointer may be null when the caller does not need that value.
bool VTQPDFX509::GetBasicConstraints(bool* isCA, long* pathLength) const
{
    auto basic = extension<BASIC_CONSTRAINTS>(m_cert, NID_basic_constraints, freeBasic);
    if (basic.value == nullptr)
        return false;
    if (isCA != nullptr)
        *isCA = basic.value->ca != 0;
    // -1 stands for no limit, which differs from 0, where no further CA may follow below this one.
    if (pathLength != nullptr)
        *pathLength = basic.value->pathlen != nullptr ? ASN1_INTEGER_get(basic.value->pathlen) : -1;
    return true;
}

std::string VTQPDFX509::GetBasicConstraints(bool isCA, long pathLength)
{
    if (!isCA)
        return "Subject Type=End Entity; Path Length Constraint=None";
    return "Subject Type=CA; Path Length Constraint=" + (pathLength < 0 ? std::string("None") : std::to_string(pathLength));
}

std::string VTQPDFX509::GetAuthorityKeyIdentifier() const
{
    auto akid = extension<AUTHORITY_KEYID>(m_cert, NID_authority_key_identifier, freeAkid);
    if (akid.value == nullptr || akid.value->keyid == nullptr)
        return {};
    return colonHex(akid.value->keyid->data, akid.value->keyid->length);
}

std::string VTQPDFX509::GetSubjectKeyIdentifier() const
{
    auto skid = extension<ASN1_OCTET_STRING>(m_cert, NID_subject_key_identifier, freeOctets);
    return skid.value == nullptr ? std::string() : colonHex(skid.value->data, skid.value->length);
}

namespace {
// Collects the URIs longer than `longerThan` characters. With 0 just empty ones are dropped; with
// 6, as Get_CertInfo asks, seven characters are the least that is kept.
std::vector<std::string> crlUris(X509* cert, size_t longerThan)
{
    std::vector<std::string> out;
    auto points = extension<CRL_DIST_POINTS>(cert, NID_crl_distribution_points, freeCrlDp);
    for (int i = 0; points.value != nullptr && i < sk_DIST_POINT_num(points.value); ++i) {
        const DIST_POINT* point = sk_DIST_POINT_value(points.value, i);
        // Type 0 is the full name form. The other form is relative to the issuer's name and holds
        // no URI, so the union member read below would be the wrong one.
        if (point->distpoint == nullptr || point->distpoint->type != 0)
            continue;
        const GENERAL_NAMES* names = point->distpoint->name.fullname;
        for (int j = 0; j < sk_GENERAL_NAME_num(names); ++j) {
            const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, j);
            // The name is a union as well, so its kind has to be tested before the URI member is
            // read.
            if (name->type != GEN_URI)
                continue;
            std::string uri = convertASN1StringToString(name->d.uniformResourceIdentifier);
            if (uri.size() > longerThan)
                out.push_back(std::move(uri));
        }
    }
    return out;
}

std::vector<VTQPDFSignatureTypes::auinfoac_st> accessDescriptions(X509* cert)
{
    std::vector<VTQPDFSignatureTypes::auinfoac_st> out;
    auto aia = extension<AUTHORITY_INFO_ACCESS>(cert, NID_info_access, freeAia);
    if (aia.value == nullptr)
        return out;
    // One record is made per description, and those without a URI stay blank, so positions match
    // the certificate. The class methods skip the blank ones, while Get_CertInfo keeps them.
    out.resize(static_cast<size_t>(sk_ACCESS_DESCRIPTION_num(aia.value)));
    for (size_t i = 0; i < out.size(); ++i) {
        const ACCESS_DESCRIPTION* ad = sk_ACCESS_DESCRIPTION_value(aia.value, static_cast<int>(i));
        if (ad->location == nullptr || ad->location->type != GEN_URI)
            continue;
        out[i].oid = oidText(ad->method, 32);
        const char* longName = OBJ_nid2ln(OBJ_obj2nid(ad->method));
        out[i].method = longName != nullptr ? longName : "";
        out[i].uri = convertASN1StringToString(ad->location->d.uniformResourceIdentifier);
    }
    return out;
}

std::vector<std::string> policyOids(X509* cert)
{
    std::vector<std::string> out;
    auto policies = extension<CERTIFICATEPOLICIES>(cert, NID_certificate_policies, freePolicies);
    for (int i = 0; policies.value != nullptr && i < sk_POLICYINFO_num(policies.value); ++i)
        out.push_back(oidText(sk_POLICYINFO_value(policies.value, i)->policyid));
    return out;
}
}  // namespace

std::vector<std::string> VTQPDFX509::GetCRLDistributionPoints() const { return crlUris(m_cert, 0); }

std::vector<std::string> VTQPDFX509::GetCertificatePolicies() const { return policyOids(m_cert); }

std::vector<std::map<std::string, std::string>> VTQPDFX509::GetAuthorityInfoAccess() const
{
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& ad : accessDescriptions(m_cert))
        if (!ad.uri.empty())
            out.push_back({{"URI", ad.uri}, {"Method", ad.method}, {"Nid", ad.oid}});
    return out;
}

int VTQPDFX509::GetNetscapeCertType() const
{
    auto bits = extension<ASN1_BIT_STRING>(m_cert, NID_netscape_cert_type, freeBits);
    return bitsOf(bits.value);
}

int VTQPDFX509::GetKeyUsage() const
{
    auto bits = extension<ASN1_BIT_STRING>(m_cert, NID_key_usage, freeBits);
    return bitsOf(bits.value);
}

// Combines the known purposes into flags: server and client authentication together give 0x03.
// Other purposes are ignored, so 0 can mean no extension or none that is known here.
int VTQPDFX509::GetExtKeyUsage() const
{
    auto eku = extension<EXTENDED_KEY_USAGE>(m_cert, NID_ext_key_usage, freeEku);
    int flags = 0;
    for (int i = 0; eku.value != nullptr && i < sk_ASN1_OBJECT_num(eku.value); ++i) {
        switch (OBJ_obj2nid(sk_ASN1_OBJECT_value(eku.value, i))) {
        case NID_server_auth: flags |= 0x01; break;
        case NID_client_auth: flags |= 0x02; break;
        case NID_code_sign: flags |= 0x04; break;
        case NID_email_protect: flags |= 0x08; break;
        case NID_time_stamp: flags |= 0x10; break;
        case NID_OCSP_sign: flags |= 0x20; break;
        default: break;
        }
    }
    return flags;
}

int VTQPDFX509::GetKeyType() const { return keyTypeOf(m_cert); }

std::string VTQPDFX509::GetPublicKey() const { return publicKeyHex(m_cert); }

std::string VTQPDFX509::GetX509Data() const
{
    const std::string der = derOf(m_cert);
    return colonHex(reinterpret_cast<const unsigned char*>(der.data()), static_cast<long>(der.size()));
}

std::string VTQPDFX509::GetMD5Digest() const { return digestOf(m_cert, EVP_md5()); }

std::string VTQPDFX509::GetSHA1Digest() const { return digestOf(m_cert, EVP_sha1()); }

// Builds a chain from `cert` to a certificate of the folder and reports through `trusted` whether
// it holds. The chain is returned even when the check fails, as far as it could be built, so a
// non-null result proves no trust. The caller releases it with FreeCertificates.
STACK_OF(X509)* IsCertInChainAndTrust(X509* cert, STACK_OF(X509)* untrusted, int* trusted,
                                      const char* trustedFolder, const char*)
{
    if (trusted != nullptr)
        *trusted = 0;
    X509_STORE* store = X509_STORE_new();
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_VERIFY_PARAM* param = X509_VERIFY_PARAM_new();
    STACK_OF(X509)* anchors = nullptr;
    STACK_OF(X509)* chain = nullptr;
    if (store != nullptr && ctx != nullptr && param != nullptr) {
        // Any certificate of the trusted folder may end the chain, an intermediate as well.
        X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
        // The parameters and the callback must be on the store before X509_STORE_CTX_init, which
        // takes them over from there.
        X509_STORE_set1_param(store, param);
        anchors = LoadTrustedFolder(trustedFolder);
        X509_STORE_set_verify_cb(store, cb);
        if (X509_STORE_CTX_init(ctx, store, cert, untrusted) == 1) {
            // Issuers in this stack count as trusted; those in `untrusted` may only help to link
            // the chain. The context does not take over the stack, so it is freed separately,
            // after the context.
            X509_STORE_CTX_set0_trusted_stack(ctx, anchors);
            X509_verify_cert(ctx);
            // Returns a stack with its own references, which stays valid after the context is
            // freed.
            chain = X509_STORE_CTX_get1_chain(ctx);
            if (trusted != nullptr)
                *trusted = X509_STORE_CTX_get_error(ctx) == X509_V_OK ? 1 : 0;
        }
        if (chain == nullptr)
            chain = sk_X509_new_null();
    }
    ERR_clear_error();
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    FreeCertificates(anchors);
    X509_VERIFY_PARAM_free(param);
    return chain;
}

// Like Verify, but keeps the links for later use. Returns -1 without a certificate or when a chain
// is already stored, so a second call neither rebuilds nor leaks the links.
int VTQPDFX509::VerifyGetChain(STACK_OF(X509)* untrusted, const char* trustedFolder)
{
    if (m_cert == nullptr || !m_chain.empty())
        return -1;
    int trusted = 0;
    STACK_OF(X509)* chain = IsCertInChainAndTrust(m_cert, untrusted, &trusted, trustedFolder, nullptr);
    // Position 0 is the certificate itself, so the links start at 1 and the first one stored is
    // the issuer.
    for (int i = 1; chain != nullptr && i < sk_X509_num(chain); ++i)
        m_chain.push_back(new VTQPDFX509(sk_X509_value(chain, i)));
    // Each link gets the part of the chain above it. For the links A, B, C, A holds B and C, B
    // holds C, and C holds none, so issuerObject works on a link too.
    for (size_t i = 0; i < m_chain.size(); ++i)
        m_chain[i]->m_chain.assign(m_chain.begin() + static_cast<long>(i) + 1, m_chain.end());
    m_ownsChain = true;
    FreeCertificates(chain);
    return trusted;
}

// Returns 1 for a trusted chain, 0 for an untrusted one and -1 without a certificate. The chain is
// dropped at once, so the object does not change and the call can be repeated with another folder.
int VTQPDFX509::Verify(STACK_OF(X509)* untrusted, const char* trustedFolder) const
{
    if (m_cert == nullptr)
        return -1;
    int trusted = 0;
    FreeCertificates(IsCertInChainAndTrust(m_cert, untrusted, &trusted, trustedFolder, nullptr));
    return trusted;
}

// Takes the global format constants, not those of the class; ExportToFilePath translates between
// them.
bool SaveX509ToFile(X509* cert, const char* path, int format)
{
    if (cert == nullptr || path == nullptr)
        return false;
    if (format != FORMAT_PEM && format != FORMAT_ASN1) {
        std::fprintf(stderr, "bad output format specified for outfile\n");
        return false;
    }
    BIO* out = bio_open_default(path, 'w', format);
    if (out == nullptr)
        return false;
    const int written = format == FORMAT_PEM ? PEM_write_bio_X509(out, cert) : i2d_X509_bio(out, cert);
    // Output may still be buffered after the write call, so the flush decides whether the data
    // really went out.
    const bool ok = written == 1 && BIO_flush(out) == 1;
    if (!ok) {
        std::fprintf(stderr, "unable to write certificate\n");
        ERR_print_errors_fp(stderr);
    }
    BIO_free(out);
    return ok;
}

bool VTQPDFX509::ExportToFilePath(const char* path, int format) const
{
    if (m_cert == nullptr || (format != FORMAT_DER && format != FORMAT_PEM))
        return false;
    return SaveX509ToFile(m_cert, path, format == FORMAT_DER ? ::FORMAT_ASN1 : ::FORMAT_PEM);
}

std::string VTQPDFX509::IsExistsAtPath(const char* folder) const
{
    if (m_cert == nullptr || folder == nullptr)
        return {};
    std::vector<std::string> files;
    GetFileNamesFromDir(folder, files);
    for (const std::string& file : files) {
        // DER is tried before PEM, and the certificates are compared rather than the file names.
        // The first matching path is returned, an empty string when there is none.
        X509* other = load_cert(file.c_str(), ::FORMAT_ASN1, "certificate");
        if (other == nullptr)
            other = load_cert(file.c_str(), ::FORMAT_PEM, "certificate");
        const bool same = other != nullptr && X509_cmp(other, m_cert) == 0;
        X509_free(other);
        if (same)
            return file;
    }
    ERR_clear_error();
    return {};
}

std::vector<std::string> VTQPDFX509::GetOcspUrl() const
{
    std::vector<std::string> out;
    // Compares with OpenSSL's long name for the access method, which accessDescriptions stored as
    // text. Entries for issuer certificates are passed over.
    for (const auto& ad : accessDescriptions(m_cert))
        if (!ad.uri.empty() && ad.method == "OCSP")
            out.push_back(ad.uri);
    return out;
}

// The issuer is known only after VerifyGetChain has stored at least one link. The pointer stays
// owned by the chain.
VTQPDFX509* VTQPDFX509::issuerObject() const
{
    if (m_chain.empty() || m_chain.front()->m_cert == nullptr)
        return nullptr;
    return m_chain.front();
}

// Returns the length of the DER request and puts it in *buffer, which the caller releases with
// OPENSSL_free. 0 means failure, and *buffer is then left untouched.
int VTQPDFX509::GetOCSPRequest(unsigned char** buffer)
{
    VTQPDFX509* issuer = issuerObject();
    if (buffer == nullptr || m_cert == nullptr || issuer == nullptr)
        return 0;
    // An OCSP identifier is made from the issuer's name and key together with the serial number,
    // so the issuer's certificate is needed as well.
    OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha1(), m_cert, issuer->m_cert);
    OCSP_REQUEST* request = OCSP_REQUEST_new();
    // The identifier is added last: once that succeeds the request owns it, and until then both
    // have to be freed separately.
    if (id == nullptr || request == nullptr || OCSP_request_add1_nonce(request, nullptr, 16) != 1 ||
        OCSP_request_add0_id(request, id) == nullptr) {
        OCSP_CERTID_free(id);
        OCSP_REQUEST_free(request);
        return 0;
    }
    unsigned char* der = nullptr;
    const int length = i2d_OCSP_REQUEST(request, &der);
    if (length <= 0) {
        OCSP_REQUEST_free(request);
        return 0;
    }
    // The older request is replaced only now, when the new one is complete, so a failed call
    // leaves the earlier nonce in place.
    OCSP_REQUEST_free(m_lastRequest);
    m_lastRequest = request;
    *buffer = der;
    return length;
}

// Returns 0 for good, 1 for revoked and -1 when there is no usable answer, which includes the
// status unknown. A caller must not read -1 as either of the others.
int VTQPDFX509::VerifyOCSPResponse(const unsigned char* bytes, long length, bool* nonceMissing) const
{
    if (nonceMissing != nullptr)
        *nonceMissing = false;
    VTQPDFX509* issuer = issuerObject();
    if (issuer == nullptr || bytes == nullptr || length <= 0)
        return -1;
    // The decoder moves the pointer it is given, so it works on a copy.
    const unsigned char* p = bytes;
    OCSP_RESPONSE* response = d2i_OCSP_RESPONSE(nullptr, &p, length);
    if (response == nullptr)
        return -1;
    int result = -1;
    const int status = OCSP_response_status(response);
    // This status concerns the responder's handling of the request, not the certificate. An error
    // response has no body that could be examined.
    if (status != OCSP_RESPONSE_STATUS_SUCCESSFUL) {
        {
            std::fprintf(stdout, "Responder Error: %s (%d)\n", OCSP_response_status_str(status), status);
            std::fflush(stdout);
        }
    } else {
        OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha1(), m_cert, issuer->m_cert);
        OCSP_BASICRESP* basic = OCSP_response_get1_basic(response);
        // OpenSSL gives 0 for different nonces, -1 when only the request has one and 2 when
        // neither has. The 2 is also used when there is no request or no body to compare.
        const int nonce = m_lastRequest != nullptr && basic != nullptr ? OCSP_check_nonce(m_lastRequest, basic) : 2;
        if (nonce == 0)
            std::fprintf(stderr, "OCSP response nonce does not match the request\n");
        else if (id != nullptr && basic != nullptr) {
            // A responder may leave the nonce out, so the answer is still evaluated and the caller
            // learns of it through the flag.
            if (nonce == -1 && nonceMissing != nullptr)
                *nonceMissing = true;
            const int certStatus = OcspStatusOf(basic, id, issuer->m_cert);
            if (certStatus == V_OCSP_CERTSTATUS_GOOD)
                result = 0;
            else if (certStatus == V_OCSP_CERTSTATUS_REVOKED)
                result = 1;
        }
        OCSP_BASICRESP_free(basic);
        OCSP_CERTID_free(id);
    }
    OCSP_RESPONSE_free(response);
    ERR_clear_error();
    return result;
}

// Copies the bytes by length, without converting the character set, so a zero byte inside the
// value is kept.
std::string convertASN1StringToString(const ASN1_STRING* str)
{
    if (str == nullptr || ASN1_STRING_length(str) <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(str)),
                       static_cast<size_t>(ASN1_STRING_length(str)));
}

// Empties everything but the two name maps, which are moved out and back around the reset.
// Get_CertInfo relies on fillName to clear those.
void Clear_CertInfo(VTQPDFSignatureTypes::certinfo_st* info)
{
    if (info == nullptr)
        return;
    auto issuerFields = std::move(info->issuerFields);
    auto subjectFields = std::move(info->subjectFields);
    *info = VTQPDFSignatureTypes::certinfo_st();
    info->issuerFields = std::move(issuerFields);
    info->subjectFields = std::move(subjectFields);
}

// Fills the whole record and returns false only for a null argument. Fields that the certificate
// does not have are left empty instead of making the call fail. The certificate still belongs to
// the caller.
bool Get_CertInfo(X509* cert, VTQPDFSignatureTypes::certinfo_st* info)
{
    if (cert == nullptr || info == nullptr)
        return false;
    Clear_CertInfo(info);
    // The wrapper holds its own reference for the length of this call and gives access to the
    // getters that have no file-local helper.
    VTQPDFX509 x509(cert);
    info->version = "V" + std::to_string(X509_get_version(cert) + 1);
    info->serialNumber = x509.GetSerialNumber();
    fillName(X509_get_issuer_name(cert), info->issuer, info->issuerFields);
    fillName(X509_get_subject_name(cert), info->subject, info->subjectFields);
    info->validFrom = formatTime(X509_get0_notBefore(cert), "%Y/%m/%d %H:%M:%S") + " +00'00'";
    info->validTo = formatTime(X509_get0_notAfter(cert), "%Y/%m/%d %H:%M:%S") + " +00'00'";
    static const char* const keyTypes[] = {"RSA", "EC", "DSA", "DH"};
    const int keyType = keyTypeOf(cert);
    // A type of -1 must not reach the table as an index, so it is shown as "undefined".
    info->keyType = keyType >= 0 ? keyTypes[keyType] : "undefined";
    info->publicKey = publicKeyHex(cert);
    info->sigAlgOid = tbsSigOid(cert);
    info->sigAlgName = sigAlgName(info->sigAlgOid);

    VTQPDFSignatureTypes::extinfo_st& ext = info->ext;
    bool isCA = false;
    long pathLength = -1;
    if (x509.GetBasicConstraints(&isCA, &pathLength))
        ext.basicConstraints = isCA ? "Subject Type=CA;Path Length Constraint=" +
                                          (pathLength < 0 ? std::string("None") : std::to_string(pathLength))
                                    : "Subject Type=End Entity;Path Length Constraint=None";
    static const std::pair<int, const char*> usageNames[] = {
        {0x80, "Digital Signature"}, {0x40, "Non-Repudiation"},       {0x10, "Data  Encipherment"},
        {0x08, "Key  Agreement"},    {0x04, "Certificate Signature"}, {0x02, "CRL Signature"}};
    // Tests the bits in table order and joins the names with commas: 0x86 gives "Digital
    // Signature, Certificate Signature, CRL Signature".
    const int usage = x509.GetKeyUsage();
    for (const auto& [bit, name] : usageNames)
        if ((usage & bit) != 0)
            ext.keyUsage += (ext.keyUsage.empty() ? "" : ", ") + std::string(name);
    {
        auto skid = extension<ASN1_OCTET_STRING>(cert, NID_subject_key_identifier, freeOctets);
        ext.subjectKeyId = spacedLowerHex(skid.value);
        auto akid = extension<AUTHORITY_KEYID>(cert, NID_authority_key_identifier, freeAkid);
        ext.authorityKeyId = akid.value != nullptr ? spacedLowerHex(akid.value->keyid) : std::string();
    }
    // Only URIs of at least seven characters are listed here, unlike in GetCRLDistributionPoints,
    // which drops just empty ones.
    ext.crlDistributionPoints = crlUris(cert, 6);
    ext.authorityInfoAccess = accessDescriptions(cert);
    for (const std::string& oid : policyOids(cert))
        ext.policies += "POLICIE OID:" + oid + "\r\n";
    {
        auto ns = extension<ASN1_BIT_STRING>(cert, NID_netscape_cert_type, freeBits);
        if (ns.value != nullptr) {
            static const std::pair<int, const char*> nsNames[] = {
                {0x80, "SSL client"}, {0x40, "SSL SERVER"}, {0x20, "SMIME"},     {0x10, "OBJSIGN"},
                {0x02, "SMIME_CA"},   {0x04, "SSL_CA"},     {0x01, "OBJSIGN_CA"}};
            const int first = ns.value->length > 0 ? ns.value->data[0] : 0;
            unsigned long value = 0;
            // Puts the first byte lowest and stops after eight, the most a 64-bit value can hold.
            for (int i = 0; i < ns.value->length && i < 8; ++i)
                value |= static_cast<unsigned long>(ns.value->data[i]) << (8 * i);
            std::string names;
            for (const auto& [bit, name] : nsNames)
                if ((first & bit) != 0)
                    names += (names.empty() ? "" : ",") + std::string(name);
            char hex[32];
            std::snprintf(hex, sizeof hex, "(%lx)", value);
            // The names come first and the raw value follows in hex. A single byte 06 gives
            // "SMIME_CA,SSL_CA(6)", and a byte without a known bit still shows its number.
            ext.netscapeCertType = names + hex;
        }
    }
    const std::string der = derOf(cert);
    info->x509Data = colonHex(reinterpret_cast<const unsigned char*>(der.data()), static_cast<long>(der.size()));
    info->md5Digest = digestOf(cert, EVP_md5());
    info->sha1Digest = digestOf(cert, EVP_sha1());
    return true;
}
