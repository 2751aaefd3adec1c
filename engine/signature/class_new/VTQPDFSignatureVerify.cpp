// Verification of a signature: the PKCS#7 over the signed byte ranges, the changes since signing
// against the signature's reference, time stamps, digital IDs and the trusted-certificate folder.

#include "signature/class_new/VTQPDFSignature.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "signature/class_new/VTQPDFX509.h"
#include "signature/yopenssl/bf_segments.h"
#include "signature/yopenssl/openssl_sig.h"
#include "signature/yopenssl/openssl_verfy.h"
#include "signature/yopenssl/pkcs7_sign.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ts.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Bytes pulled per pass when Verify reads the signed data through the digest filters.
constexpr int kVerifyBlock = 2048;
// Upper limit for each ByteRange number, 2^31 - 1. The sum of two such numbers stays below 2^32,
// so r[2] + r[3] cannot overflow a long long.
constexpr long long kLargestRange = 2147483647;

// Accepts both letter cases, so 'b' and 'B' each give 11. Any other character gives -1, which the
// caller must test before it combines two digits into a byte.
int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four numbers of /ByteRange: false unless there are exactly four integers.
bool readByteRange(fz_context* ctx, pdf_obj* sigDict, long long out[4])
{
    // The array and its items may be indirect references, so each one is resolved before its type
    // is tested.
    pdf_obj* array = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, sigDict, PDF_NAME(ByteRange)));
    if (!pdf_is_array(ctx, array) || pdf_array_len(ctx, array) != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        pdf_obj* n = pdf_resolve_indirect(ctx, pdf_array_get(ctx, array, i));
        if (!pdf_is_int(ctx, n))
            return false;
        // When a later item fails, out keeps the numbers read so far, so callers may use it only
        // after a true result.
        out[i] = pdf_to_int64(ctx, n);
    }
    return true;
}

// Whether the ranges cover the whole file up to their end but for exactly the hex string of
// `contents`, "<" to ">": a wider gap could hide objects that no digest covers.
bool rangesHoldOnlyTheValue(FILE* file, long long fileLength, const long long r[4], const std::string& contents)
{
    // The first range must start at byte 0 and the second after the first ends. With r = {0, 100,
    // 110, 50} the gap is bytes 100 to 109 and the signed part ends at 160. A file longer than 160
    // still passes, because later updates are appended behind the signed part.
    if (r[0] != 0 || r[1] <= 0 || r[2] <= r[1] || r[3] < 0 || r[1] > kLargestRange || r[2] > kLargestRange ||
        r[3] > kLargestRange || r[2] + r[3] > fileLength)
        return false;
    const long long gap = r[2] - r[1];
    // Two bytes of the gap are the angle brackets and the rest is two hex digits per byte. A gap
    // of 10 therefore needs contents of exactly (10 - 2) / 2 = 4 bytes. The tests for a short and
    // an odd gap come first, so the division is exact and not negative.
    if (gap < 2 || (gap - 2) % 2 != 0 || static_cast<unsigned long long>(gap - 2) / 2 != contents.size())
        return false;
    std::string bytes(static_cast<size_t>(gap), '\0');
    if (fseeko(file, static_cast<off_t>(r[1]), SEEK_SET) != 0 || fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    if (bytes.front() != '<' || bytes.back() != '>')
        return false;
    // Digit pair i sits at offsets 1 + 2i and 2 + 2i, behind the "<". Comparing decoded bytes ties
    // the gap to the value that the parser returned, so another hex string of the same length does
    // not pass.
    for (size_t i = 0; i < contents.size(); ++i) {
        const int hi = hexValue(static_cast<unsigned char>(bytes[1 + 2 * i]));
        const int lo = hexValue(static_cast<unsigned char>(bytes[2 + 2 * i]));
        if (hi < 0 || lo < 0 || static_cast<unsigned char>(contents[i]) != static_cast<unsigned char>(hi * 16 + lo))
            return false;
    }
    return true;
}

// The ranges against the open file and the dictionary's own /Contents value.
bool signedRangesAreSound(fz_context* ctx, pdf_obj* sig, FILE* file, const long long r[4])
{
    struct stat info {};
    pdf_obj* contents = pdf_dict_get(ctx, sig, PDF_NAME(Contents));
    // The file size comes from the open handle rather than from a path, so it describes the same
    // file whose bytes are compared next.
    if (!pdf_is_string(ctx, contents) || pdf_to_str_len(ctx, contents) == 0 || fstat(fileno(file), &info) != 0)
        return false;
    // The length is passed explicitly because the binary value can hold zero bytes, at which a
    // plain C string would end.
    const std::string value(pdf_to_str_buf(ctx, contents), pdf_to_str_len(ctx, contents));
    return rangesHoldOnlyTheValue(file, static_cast<long long>(info.st_size), r, value);
}

// A segment reader over the two ranges of `file` (the reader takes the file); null on failure.
BIO* rangeReader(FILE* file, const long long r[4])
{
    BIO* source = BIO_new_fp(file, BIO_CLOSE);
    BIO* reader = BIO_new(BIO_f_segments());
    // The reader is given two offset and length pairs. Bytes of the gap between them never reach a
    // digest, which is why the gap is checked before this function is called.
    if (!source || !reader || !BIO_set_segments(reader, r, 2)) {
        BIO_free(reader);
        // The file is closed on each failure path: through its BIO when that exists, directly when
        // it does not. The caller must not close it again after a null result.
        if (source)
            BIO_free(source);
        else
            fclose(file);
        return nullptr;
    }
    // The segment filter goes on top of the file BIO, so one BIO_free_all on the result releases
    // both and closes the file.
    return BIO_push(reader, source);
}

// The returned stack still belongs to p7: the caller must not free it, nor use it after p7 is
// gone. Null means that there is no token, that it is of another type or that it carries no
// certificates.
STACK_OF(X509)* pkcs7Certificates(PKCS7* p7)
{
    if (!p7)
        return nullptr;
    if (PKCS7_type_is_signed(p7))
        return p7->d.sign ? p7->d.sign->cert : nullptr;
    if (PKCS7_type_is_signedAndEnveloped(p7))
        return p7->d.signed_and_enveloped ? p7->d.signed_and_enveloped->cert : nullptr;
    return nullptr;
}

// Compares addresses only and does not read through `signer`. Callers test this before they call a
// method on the pointer, so a signer of another signature is turned away without being touched.
bool ownsSigner(const std::vector<std::unique_ptr<VTQPDFSigner>>& signers, const VTQPDFSigner* signer)
{
    for (const auto& s : signers)
        if (s.get() == signer)
            return true;
    return false;
}

// Tries DER first, then goes back to the start and tries PEM, so the file name extension plays no
// part. The caller owns the result and releases it with X509_free.
X509* loadCertificateFile(const std::string& path)
{
    BIO* in = BIO_new_file(path.c_str(), "rb");
    if (!in)
        return nullptr;
    X509* cert = d2i_X509_bio(in, nullptr);
    if (!cert) {
        (void)BIO_seek(in, 0);
        cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
    }
    BIO_free(in);
    // A PEM file leaves errors of the failed DER attempt in OpenSSL's queue, where later code
    // could take them for its own.
    ERR_clear_error();
    return cert;
}

}  // namespace

// ---- the PKCS#7 over the byte ranges ----

int VTQPDFSignature::Verify(VTQPDFSigner* signer, const char* path)
{
    if (!path)
        return -1;
    FILE* file = fopen(path, "rb");
    if (!file)
        return -1;
    // The duplicate keeps the file open after fclose, so the descriptor overload can do the work.
    // That overload duplicates it once more, which is why this one is closed here.
    const int fd = dup(fileno(file));
    fclose(file);
    if (fd < 0)
        return -1;
    const int result = Verify(signer, fd);
    close(fd);
    return result;
}

// Returns 1 when the signature matches, 0 when the ranges or the signature do not hold, and -1
// when the check could not be made. The ranges are compared with the file first, since a matching
// digest says nothing about bytes that lie outside them.
int VTQPDFSignature::Verify(VTQPDFSigner* signer, int fd)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = ctx ? signatureDict() : nullptr;
    long long r[4];
    if (!sig || !readByteRange(ctx, sig, r) || fd < 0)
        return -1;
    if (m_isTimestamp || !signer || !ownsSigner(m_signers, signer) || !signer->GetCertificate())
        return -1;
    // Duplicated descriptors share one file offset, so the caller's read position may have moved
    // afterwards.
    const int own = dup(fd);  // the caller's descriptor stays open
    FILE* file = own >= 0 ? fdopen(own, "rb") : nullptr;
    if (!file) {
        // fdopen does not take over the descriptor when it fails, so it has to be closed by hand.
        if (own >= 0)
            close(own);
        return -1;
    }
    if (!signedRangesAreSound(ctx, sig, file, r)) {
        fclose(file);
        return 0;
    }
    BIO* reader = rangeReader(file, r);
    if (!reader)
        return -1;
    const int result = Verify(signer, reader);
    BIO_free_all(reader);
    return result;
}

// The final step of the three overloads, for a reader that already delivers just the signed bytes.
// The reader stays with the caller, and time stamp objects are refused because VerifyTimestamp
// handles them.
int VTQPDFSignature::Verify(VTQPDFSigner* signer, BIO* reader)
{
    if (m_isTimestamp || !signer || !reader || !m_p7 || !ownsSigner(m_signers, signer) || !signer->GetCertificate())
        return -1;
    // The digest must cover the data from its first byte, so a reader that was used before is
    // rewound.
    if (BIO_seek(reader, 0) < 0)
        return -1;
    // Puts the digest filters on top of the reader. The data read below is not needed itself:
    // reading it through the chain is what feeds the digests.
    BIO* chain = PKCS7_dataInit(m_p7, reader);
    if (!chain) {
        ERR_clear_error();
        return 0;
    }
    char block[kVerifyBlock];
    bool readFailed = false;
    for (int n; (n = BIO_read(chain, block, sizeof block)) != 0;)
        if (n < 0) {
            // A negative count that asks for a retry lets the loop go on; any other one ends it.
            // The signature is then reported as 0, because the digest covers just part of the
            // data.
            readFailed = !BIO_should_retry(chain);
            if (readFailed)
                break;
        }
    const int answer = readFailed ? 0
                                  : PKCS7_signatureVerify(chain, m_p7, signer->GetSignerInfo(),
                                                          signer->GetCertificate()->GetX509());
    // The digest filters go; the caller's reader stays.
    while (chain && chain != reader) {
        BIO* next = BIO_pop(chain);
        BIO_free(chain);
        chain = next;
    }
    ERR_clear_error();
    // OpenSSL can also answer with a negative error code, which is folded into 0 together with a
    // plain mismatch.
    return answer == 1 ? 1 : 0;
}

// ---- time stamps ----

int verify_cb(int ok, X509_STORE_CTX*)
{
    // Passes on the verdict of OpenSSL unchanged, so no chain error is waived.
    return ok;
}

// Checks a time stamp token against the stamped data or, when `data` is null, against its digest
// as hex text; `data` wins when both are given. Returns 1 for a match, 0 for a refused token and
// -1 when the check could not be set up. The context becomes the owner of the imprint, the store
// and the certificates handed to it, so freeing it releases them too.
int VerifyTimeStamp(PKCS7* token, BIO* data, const char* hexDigest, const char* caFolder, const char* caFile)
{
    if (!token || (!data && !hexDigest))
        return -1;
    TS_VERIFY_CTX* context = TS_VERIFY_CTX_new();
    if (!context) {
        fprintf(stderr, "memory allocation failure\n");
        return -1;
    }
    // These checks apply to both kinds of input. One more flag is added below to say whether
    // OpenSSL must hash the data itself or compare a ready digest.
    int flags = TS_VFY_SIGNATURE | TS_VFY_VERSION | TS_VFY_SIGNER;
    bool ok = true;
    if (data) {
        flags |= TS_VFY_DATA;
        BIO_up_ref(data);  // the context releases its reference only
        TS_VERIFY_CTX_set_data(context, data);
    } else {
        long length = 0;
        unsigned char* imprint = OPENSSL_hexstr2buf(hexDigest, &length);
        if (!imprint) {
            fprintf(stderr, "invalid digest string\n");
            ok = false;
        } else {
            flags |= TS_VFY_IMPRINT;
            TS_VERIFY_CTX_set_imprint(context, imprint, length);
        }
    }
    TS_VERIFY_CTX_set_flags(context, flags);
    X509_STORE* store = ok ? X509_STORE_new() : nullptr;
    if (ok && !store) {
        fprintf(stderr, "memory allocation failure\n");
        ok = false;
    }
    if (store) {
        X509_STORE_set_verify_cb(store, verify_cb);
        // The trust anchors: the PEM certificates of the folder (hashed names or not) and the file.
        if (caFolder) {
            STACK_OF(X509)* anchors = LoadTrustedFolder(caFolder);
            if (!anchors) {
                fprintf(stderr, "Error loading directory %s\n", caFolder);
                ok = false;
            }
            // The store takes its own reference to each certificate, so the stack can be released
            // right after the loop. A null stack counts as -1 items and the loop does not run.
            for (int i = 0; i < sk_X509_num(anchors); ++i)
                X509_STORE_add_cert(store, sk_X509_value(anchors, i));
            FreeCertificates(anchors);
        }
        if (ok && caFile) {
            X509* anchor = loadCertificateFile(caFile);
            if (!anchor) {
                fprintf(stderr, "Error loading file %s\n", caFile);
                ok = false;
            } else {
                X509_STORE_add_cert(store, anchor);
                X509_free(anchor);
            }
        }
        // The store is handed over even after a failed load, so that freeing the context releases
        // it on that path as well.
        TS_VERIFY_CTX_set_store(context, store);
    }
    int result = -1;
    if (ok) {
        // The certificates the token carries help build the chain; they are not trusted for it.
        STACK_OF(X509)* carried = pkcs7Certificates(token);
        // The certificates in the token belong to the token, while the context frees what it is
        // given. A copy of the stack with raised reference counts keeps both owners correct.
        STACK_OF(X509)* untrusted = carried ? X509_chain_up_ref(carried) : sk_X509_new_null();
        TS_VERIFY_CTS_set_certs(context, untrusted);
        result = TS_RESP_verify_token(context, token) == 1 ? 1 : 0;
    }
    TS_VERIFY_CTX_free(context);
    ERR_clear_error();
    return result;
}

// Handles two cases. On an ordinary signature it checks the stamp attached to one signer, the
// first one when `signer` is null, and does not use `path`. On a document time stamp it checks the
// object's own token over the file at `path`. Both want a chain from the stamp's certificate to
// the trusted folder before the token is examined.
int VTQPDFSignature::VerifyTimestamp(VTQPDFSigner* signer, const char* trustPath, const char* path)
{
    if (!m_isTimestamp) {
        VTQPDFSigner* examined = signer;
        if (!examined) {
            if (m_signers.empty())
                return -1;
            examined = m_signers.front().get();
        }
        VTQPDFSignature* stamp = examined->GetTimestamp();
        if (!stamp || !stamp->m_isTimestamp || !stamp->m_p7 || stamp->m_signers.empty())
            return -1;
        VTQPDFX509* tsa = stamp->m_signers.front()->GetCertificate();
        if (!tsa || !trustPath)
            return -1;
        if (tsa->Verify(pkcs7Certificates(stamp->m_p7), trustPath) != 1)
            return 0;  // no chain to a trusted root
        // An attached stamp covers the signer's signature value, not the document, so these bytes
        // are the data that the token must match.
        const ASN1_OCTET_STRING* value = examined->GetSignerInfo() ? examined->GetSignerInfo()->enc_digest : nullptr;
        if (!value || ASN1_STRING_length(value) <= 0)
            return -1;
        // The memory BIO reads the bytes in place without a copy, so the signer information must
        // outlive it.
        BIO* data = BIO_new_mem_buf(ASN1_STRING_get0_data(value), ASN1_STRING_length(value));
        if (!data)
            return -1;
        const int result = VerifyTimeStamp(stamp->m_p7, data, nullptr, trustPath, nullptr);
        BIO_free(data);
        return result;
    }
    // A document time stamp: the token is this object's PKCS#7, over the byte ranges of the file.
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = ctx ? signatureDict() : nullptr;
    long long r[4];
    if (!path || !*path || !trustPath || !sig || !m_p7 || m_signers.empty() || !readByteRange(ctx, sig, r))
        return -1;
    VTQPDFX509* tsa = m_signers.front()->GetCertificate();
    if (!tsa)
        return -1;
    if (tsa->Verify(pkcs7Certificates(m_p7), trustPath) != 1)
        return 0;
    FILE* file = fopen(path, "rb");
    if (!file)
        return -1;
    // As in Verify, the file must match the ranges before its bytes are fed to the check. From
    // here until rangeReader takes the file over, each exit has to close it.
    if (!signedRangesAreSound(ctx, sig, file, r)) {
        fclose(file);
        return 0;
    }
    BIO* reader = rangeReader(file, r);
    if (!reader)
        return -1;
    (void)BIO_seek(reader, 0);
    const int result = VerifyTimeStamp(m_p7, reader, nullptr, trustPath, nullptr);
    BIO_free_all(reader);
    return result;
}

// ---- permissions of the changes since signing ----

namespace {

// Whether the catalog's /Perms /DocMDP of `doc` is the signature dictionary of `field`: the
// same object number as its /V, or, when either is direct, `resolved` (that dictionary, when
// `doc` is the field's own document).
bool catalogCertifies(fz_context* ctx, pdf_document* doc, pdf_obj* field, pdf_obj* resolved)
{
    // MuPDF raises errors with longjmp, and volatile keeps this value readable after one. It stays
    // false unless a comparison was reached.
    volatile bool named = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* docMdp = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Perms/DocMDP");
        pdf_obj* value = pdf_dict_get(ctx, pdf_resolve_indirect(ctx, field), PDF_NAME(V));
        if (!docMdp || !value)
            return;
        // Object numbers can be compared across two revisions of one file, while object pointers
        // belong to a single open document. A caller that passes another revision gives null for
        // `resolved` and so relies on the numbers alone.
        if (pdf_is_indirect(ctx, docMdp) && pdf_is_indirect(ctx, value))
            named = pdf_to_num(ctx, docMdp) == pdf_to_num(ctx, value);
        else
            named = resolved && pdf_resolve_indirect(ctx, docMdp) == resolved;
    });
    return named;
}

}  // namespace

bool VTQPDFSignature::IsCertification() const
{
    // A certification found in the signed revision by VerifyDocument counts even if the current
    // catalog no longer names it.
    if (m_certifiedInRevision)
        return true;
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = ctx ? signatureDict() : nullptr;
    pdf_document* doc = sig ? pdf_get_bound_document(ctx, m_field) : nullptr;
    // The document bound to the field comes first; the stored document is used when the field has
    // none.
    if (!doc && m_document)
        doc = m_document->GetDocument();
    if (!doc)
        return false;
    return catalogCertifies(ctx, doc, m_field, sig);
}

long long VTQPDFSignature::GetSignedLength() const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = ctx ? signatureDict() : nullptr;
    long long r[4];
    if (!sig || !readByteRange(ctx, sig, r))
        return -1;
    // The second range ends where the signed revision ends: offset 110 with length 50 gives 160.
    // The numbers are taken as they stand in the dictionary, without a comparison with the file.
    return r[2] + r[3];
}

// Read callback for loading a document from an open file. A short read gives 0, so a block is
// either complete or refused.
int GetFileAccessBlock(void* file, unsigned long position, unsigned char* buffer, unsigned long size)
{
    FILE* f = static_cast<FILE*>(file);
    return f && fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0 && fread(buffer, 1, size, f) == size ? 1 : 0;
}

// Opens the file for the overload below and closes it afterwards. The dictionary and its ranges
// are tested first, so a signature that cannot be checked costs no file access.
int VTQPDFSignature::VerifyDocument(VTQPDFDocument* current, const char* path)
{
    m_modifications.clear();
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = ctx ? signatureDict() : nullptr;
    long long r[4];
    if (!current || !path || !sig || !readByteRange(ctx, sig, r))
        return -1;
    FILE* file = fopen(path, "rb");
    if (!file)
        return -1;
    const int result = VerifyDocument(current, file);
    fclose(file);
    return result;
}

// Compares the document as it was signed with `current` and judges the differences. Returns 1 when
// they are permitted, 0 when they are not or the ranges do not match the file, and -1 when the
// check could not start. m_modifications keeps the differences for the caller until the next call
// clears them.
int VTQPDFSignature::VerifyDocument(VTQPDFDocument* current, FILE* file)
{
    m_modifications.clear();
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = ctx ? signatureDict() : nullptr;
    long long r[4];
    if (!current || !file || !sig || !readByteRange(ctx, sig, r) || !current->GetDocument())
        return -1;
    // A revision that is not exactly what the ranges sign would hide changes from the comparison.
    if (!signedRangesAreSound(ctx, sig, file, r))
        return 0;
    FPDF_FILEACCESS access;
    // Ending the file at the close of the second range hides later updates from the loader, so it
    // opens the document in its signed state.
    access.m_FileLen = static_cast<unsigned long>(r[2] + r[3]);
    access.m_GetBlock = GetFileAccessBlock;
    access.m_Param = file;
    // Declared after `access`, so it is destroyed first and the callback data stays valid for its
    // whole life. The file must stay open just as long.
    VTQPDFDocument revision;
    const char* password = current->GetPassword();
    // A result from an earlier call must not survive when the revision fails to open this time.
    m_certifiedInRevision = false;
    if (revision.LoadDocument(&access, password ? password : "") == 0 && revision.GetDocument()) {
        // A later update that drops the certification does not lift its restriction.
        m_certifiedInRevision = catalogCertifies(ctx, revision.GetDocument(), m_field, nullptr);
        VTQ_DocDiff channel;
        // The captureless lambda converts to a plain callback, and the object itself travels as
        // `context`. SetDiffInfo then appends each reported record to m_modifications.
        channel.report = [](void* context, const VTQ_DocDiff_Info* record) { return SetDiffInfo(context, record); };
        channel.context = this;
        GetDocsDifferent(revision.GetDocument(), current->GetDocument(), r[2] + r[3], &channel);
    } else {
        // A signed revision that does not open cannot show that nothing changed.
        m_modifications.push_back({DIFF_OTHER, 0, 0, kFieldTypeNone, 0,
                                   L"This Document have occurred Unknown modification"});
    }
    return CheckPermissions();
}

int VTQPDFSignature::SetDiffInfo(void* signature, const VTQ_DocDiff_Info* record)
{
    if (signature && record)
        static_cast<VTQPDFSignature*>(signature)->m_modifications.push_back(*record);
    return 1;
}

// Goes through the recorded changes and returns 0 at the first one that is not permitted. No
// changes at all give 1, whatever the level. The rights come from GetReference, so the answer also
// depends on an earlier VerifyDocument having filled the list.
int VTQPDFSignature::CheckPermissions() const
{
    VTQ_SigRef ref;
    ref.type = VTQ_SigRef::kDocMDP;
    GetReference(&ref);
    // Only a certification permits changes after it, and only those of its DocMDP level (a level
    // outside 1 to 3 reads as 2). After an approval signature, whatever its reference says,
    // every change is one made after signing.
    int32_t level = 0;
    // Level 1 has no branch in the loop below, so like level 0 it permits no change. A stated
    // permission of 7 is read as 2.
    if (ref.type == VTQ_SigRef::kDocMDP && IsCertification())
        level = ref.permission >= 1 && ref.permission <= 3 ? ref.permission : 2;
    const bool usageRights = ref.type == VTQ_SigRef::kUR3;
    constexpr uint32_t kCreate = 1u << 0, kDelete = 1u << 1, kModify = 1u << 2;  // annotation rights
    constexpr uint32_t kAdd = 1u << 0, kFormDelete = 1u << 1, kFillIn = 1u << 2;  // form rights
    for (const VTQ_DocDiff_Info& r : m_modifications) {
        // A field's widget is an annotation too, so a record counts as a pure annotation only when
        // it names no field.
        const bool annotOnly = r.annotType != 0 && r.fieldType == kFieldTypeNone;
        const bool fieldRecord = r.fieldType != kFieldTypeNone;
        const bool valueChange = fieldRecord && r.type == DIFF_FIELD_VALUE_CHANGED;
        const bool addedSignature = r.type == DIFF_ANNOT_ADDED && r.fieldType == kFieldTypeSignature;
        bool allowed = false;
        if (usageRights) {
            // Usage rights grant what they name, each kind of change on its own.
            allowed = annotOnly || valueChange || addedSignature;
            if (allowed && annotOnly) {
                // Worked example: rights of 5 are kCreate and kModify, so an added or changed
                // annotation passes and a deleted one does not.
                if (ref.annotRights == 0)
                    allowed = false;
                else if (r.type == DIFF_ANNOT_CHANGED || r.type == DIFF_FIELD_VALUE_CHANGED)
                    allowed = (ref.annotRights & kModify) != 0;
                else if (r.type == DIFF_ANNOT_ADDED)
                    allowed = (ref.annotRights & kCreate) != 0;
                else if (r.type == DIFF_ANNOT_DELETED)
                    allowed = (ref.annotRights & kDelete) != 0;
            } else if (allowed && fieldRecord && r.annotType != 0) {
                // The same test for records that name both a field and an annotation: a new
                // signature field needs kAdd and a changed value needs kFillIn.
                if (ref.formRights == 0)
                    allowed = false;
                else if (r.type == DIFF_ANNOT_ADDED)
                    allowed = (ref.formRights & kAdd) != 0;
                else if (r.type == DIFF_ANNOT_DELETED)
                    allowed = (ref.formRights & kFormDelete) != 0;
                else if (r.type == DIFF_FIELD_VALUE_CHANGED)
                    allowed = (ref.formRights & kFillIn) != 0;
            }
        } else if (level == 2) {
            // Level 2 permits filling in values and adding signatures; level 3 permits changes to
            // plain annotations as well.
            allowed = valueChange || addedSignature;
        } else if (level == 3) {
            allowed = annotOnly || valueChange || addedSignature;
        }
        if (!allowed)
            return 0;
    }
    return 1;
}

// ---- digital IDs ----

VTQPDFX509* VTQPDFSignature::GetX509ByPKCS12Cert(const char* path, const char* password)
{
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* extra = nullptr;
    if (!path || !password || !OpenPkcs12Identity(path, password, &cert, &key, &extra))
        return nullptr;
    // The wrapper takes its own reference, so the identity's certificate, key and extra
    // certificates can all be released here. The caller deletes the returned object.
    VTQPDFX509* out = cert ? new VTQPDFX509(cert) : nullptr;
    X509_free(cert);
    EVP_PKEY_free(key);
    FreeCertificates(extra);
    return out;
}

// Opens the identity as a test and releases it at once. False covers a null argument as well as a
// file that did not open, so it does not prove that the password is wrong.
bool VTQPDFSignature::CheckPKCS12Password(const char* path, const char* password)
{
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* extra = nullptr;
    if (!path || !password || !OpenPkcs12Identity(path, password, &cert, &key, &extra))
        return false;
    X509_free(cert);
    EVP_PKEY_free(key);
    FreeCertificates(extra);
    return true;
}

bool VTQPDFSignature::GeneratePKCS12Cert(const char* subject, const char* password, const char* outputPath, int usage,
                                         bool keySizeFlag)
{
    return Gernate_SelfSigPkcs12(subject, password, outputPath, usage, keySizeFlag);
}

// ---- the trusted-certificate folder ----

std::string VTQPDFSignature::CertPathInPath(const char* folder, VTQPDFX509* certificate)
{
    std::vector<std::string> files;
    if (!folder || !certificate || !certificate->GetX509() || !GetFileNamesFromDir(folder, files))
        return std::string();
    for (const std::string& file : files) {
        X509* held = loadCertificateFile(file);
        // The certificates themselves are compared, not file names, so a renamed file is still
        // found. The first match in the order of the listing is returned.
        const bool same = held && X509_cmp(held, certificate->GetX509()) == 0;
        X509_free(held);
        if (same)
            return file;
    }
    return std::string();
}

// Deletes the first matching file only; further copies of the certificate in the folder stay.
// Returns 0 on success and -1 when nothing matches or the deletion fails.
int VTQPDFSignature::RemoveCertFromPath(const char* folder, VTQPDFX509* certificate)
{
    const std::string file = CertPathInPath(folder, certificate);
    return file.empty() ? -1 : (unlink(file.c_str()) == 0 ? 0 : -1);
}
