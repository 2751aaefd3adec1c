#pragma once

// One digital signature of an open document: the signature field's dictionary and the PKCS#7
// held in its signature dictionary (/V), with its signers; and the signing of such a field into
// an incremental update of a copy of the document's file.

#include "core/document/VTQFileAccess.h"
#include "signature/class_new/VTQPDFDocDiff.h"

#include <openssl/bio.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;
class VTQPDFAnnotation;
class VTQPDFDocument;
class VTQPDFX509;
class VTQPDFSignature;

// The transform data of a signature reference.
struct VTQ_SigRef {
    enum Type : int32_t { kNone = 0, kDocMDP = 1, kUR3 = 2, kFieldMDP = 3 };
    enum Action : int32_t { kNoAction = 0, kAll = 1, kInclude = 2, kExclude = 3 };
    int32_t type = kNone;
    int32_t permission = 0;
    uint32_t annotRights = 0;
    uint32_t formRights = 0;
    uint32_t efRights = 0;
    int32_t action = kNoAction;
    std::vector<std::wstring> fields;
};

struct _VTQ_SIG_RECT {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// One signer info of a PKCS#7 with its certificate and its time-stamp token, if any.
class VTQPDFSigner {
public:
    // A signer of a time-stamp token reads no token of its own: nesting ends after one level.
    VTQPDFSigner(PKCS7* parent, PKCS7_SIGNER_INFO* info, bool readTimestamp = true);
    ~VTQPDFSigner();
    VTQPDFSigner(const VTQPDFSigner&) = delete;
    VTQPDFSigner& operator=(const VTQPDFSigner&) = delete;

    PKCS7_SIGNER_INFO* GetSignerInfo() const { return m_info; }
    VTQPDFSignature* GetTimestamp() const { return m_timestamp.get(); }
    VTQPDFX509* GetCertificate() const { return m_cert.get(); }

private:
    PKCS7_SIGNER_INFO* m_info;  // lives in the parent's PKCS#7
    std::unique_ptr<VTQPDFSignature> m_timestamp;
    std::unique_ptr<VTQPDFX509> m_cert;
};

// What makes the signature value of a field: mode 0 a PKCS#7 of the signer, 1 a document time
// stamp. The strings given stay the caller's and must live until signing ends.
class VTQPDFSign {
public:
    explicit VTQPDFSign(int mode) : m_mode(mode) {}
    virtual ~VTQPDFSign() = default;
    // The DER of the value over the data (the two byte ranges), from OPENSSL_malloc; null on failure.
    virtual unsigned char* Sign(BIO* data, int* length) = 0;
    // The most bytes of DER the value can take; 0 when no value can be made (the digital ID does
    // not open), so that nothing is written.
    virtual int64_t ReserveSize() = 0;
    int m_mode;
};

class VTQPDFSignPKCS12 : public VTQPDFSign {
public:
    VTQPDFSignPKCS12(const char* path, const char* password, const char* timestampUrl)
        : VTQPDFSign(0), m_path(path), m_password(password), m_url(timestampUrl)
    {
    }
    unsigned char* Sign(BIO* data, int* length) override;
    int64_t ReserveSize() override;

private:
    const char* m_path;
    const char* m_password;
    const char* m_url;
};

class VTQPDFSignTimestamp : public VTQPDFSign {
public:
    explicit VTQPDFSignTimestamp(const char* url) : VTQPDFSign(1), m_url(url) {}
    unsigned char* Sign(BIO* data, int* length) override;
    int64_t ReserveSize() override;

private:
    const char* m_url;
};

class VTQPDFSignature {
public:
    // Results of AddToAcroForm.
    static constexpr int kFormRefused = 0;
    static constexpr int kFormAdded = 1;
    static constexpr int kFormAlreadyListed = 2;

    // A field dictionary of the document's signature list.
    VTQPDFSignature(VTQPDFDocument* document, pdf_obj* field);
    // The widget annotation whose dictionary is also the field dictionary.
    explicit VTQPDFSignature(VTQPDFAnnotation* annotation);
    // A signer's time-stamp token (the object takes the PKCS#7).
    VTQPDFSignature(PKCS7* token, PKCS7_SIGNER_INFO* signer);
    ~VTQPDFSignature();
    VTQPDFSignature(const VTQPDFSignature&) = delete;
    VTQPDFSignature& operator=(const VTQPDFSignature&) = delete;

    // The fields with /FT /Sig (inherited through /Parent) whose /V is a dictionary, in field-tree order,
    // then such widgets that only the pages' /Annots list, in page order; each object once.
    static std::vector<pdf_obj*> GetDocumentSignatures(VTQPDFDocument* document);
    // How many of them are signed: their value holds a /ByteRange array, so that bytes of the
    // file are bound to them and a complete rewrite of the file invalidates them.
    static int CountSignedFields(VTQPDFDocument* document);
    // Takes out of the document what a complete rewrite can no longer carry, as that rewrite
    // leaves it out of the file (VTQSignatureValueEdits): each signed field's value, the
    // catalogue's signature permissions and the form's append-only flag. The fields stay,
    // unsigned; their appearances are still the signed ones. False when MuPDF failed part way.
    static bool DropSignatureValues(VTQPDFDocument* document);
    // The widgets of the signed fields as object numbers, each once, in field order: the field
    // itself where it is its own widget, else its kids.
    static std::vector<int> SignedWidgets(VTQPDFDocument* document);
    // The indexes of the pages that hold a signed field's widget, each once, in order.
    static std::vector<int> PagesOfSignedFields(VTQPDFDocument* document);
    // Draws these widgets (SignedWidgets of the document `copy` was written from) as fields that
    // hold no signature, in a private complete copy about to be written as a new file: the
    // complete file left their values out and kept the object numbers. False when a signed face
    // could not be taken out.
    static bool DrawUnsigned(VTQPDFDocument* copy, const std::vector<int>& widgets);

    // 1 when a PKCS#7 is held afterwards. Takes `p7` when given, else parses /Contents of /V.
    int LoadPKCS7(PKCS7* p7);

    // Text entries of /V as UTF-16LE with a terminating zero, copied when `length` is enough;
    // the answer is the size needed (0 when absent).
    unsigned long GetName(void* buffer, unsigned long length) const;
    unsigned long GetLocation(void* buffer, unsigned long length) const;
    unsigned long GetReason(void* buffer, unsigned long length) const;
    std::string GetLocation() const;  // UTF-8
    std::string GetReason() const;
    // /M, /Filter and /SubFilter as bytes with a terminating zero, copied when `length` is enough.
    unsigned long GetTime(void* buffer, unsigned long length) const;
    unsigned long GetFilter(void* buffer, unsigned long length) const;
    unsigned long GetSubFilter(void* buffer, unsigned long length) const;
    // Raw bytes of /T, else of the parent's /T.
    std::string GetFieldName() const;
    int GetPageIndex(VTQPDFDocument* document) const;
    int GetRect(_VTQ_SIG_RECT* rect) const;
    // Borrowed from the PKCS#7; null when it carries none.
    STACK_OF(X509)* GetPKCS7Cert() const;
    bool GetReference(VTQ_SigRef* ref) const;
    // Whether the document's catalog names this signature as its certification (/Perms /DocMDP),
    // or the signed revision did (as VerifyDocument found): only then does the DocMDP level of the
    // signature's reference bind the changes made after it.
    bool IsCertification() const;
    // The number of bytes the signature covers (the end of its second byte range), -1 when the
    // byte ranges cannot be read.
    long long GetSignedLength() const;
    // 3 a time-stamp token, 2 a signer has a time stamp, 1 /M present, 0 none.
    int GetTimestampSource() const;
    int IsSameAnnotDict(VTQPDFAnnotation* annotation) const;
    const std::vector<std::unique_ptr<VTQPDFSigner>>& GetSigners() const { return m_signers; }
    bool IsTimestampToken() const { return m_isTimestamp != 0; }
    const std::string& GetTimestampTime() const { return m_timestampTime; }

    bool SetLocation(const char* utf8);
    bool SetReason(const char* utf8);
    // The moment the signing writes as the signature's time (/M), in seconds since the epoch,
    // so that it is the one the signature's appearance shows; unset, the signing takes its own.
    void SetSigningTime(int64_t secondsSinceEpoch) { m_signingTime = secondsSinceEpoch; }
    // Makes the field's /V a signature dictionary of its own (an indirect /Type /Sig) when it has
    // none, so that the reason and location have a place before the signing; SetReference does
    // this too.
    bool CreateSignatureValue(VTQPDFDocument* document);
    bool SetReference(const VTQ_SigRef* ref, VTQPDFDocument* document);
    // Makes this signature the document's certification: the catalog's /Perms /DocMDP names its
    // signature dictionary, which SetReference has given its DocMDP reference. A certification is
    // the first signature of a document and its only one: refused when another field is signed,
    // another certification is named or the reference is not DocMDP.
    bool SetCertification(VTQPDFDocument* document);
    int AddToAcroForm(VTQPDFDocument* document);
    int RemoveFromAcroForm(VTQPDFDocument* document);
    int RemoveSignature(bool removeAppearance);
    // What a removal takes away: the field's /V with the signature value's /Contents, the
    // field's /AP (or that it had none) and the field's place in the form's /Fields, with the
    // field it was taken from. Made and dropped on the engine's thread.
    class Removed {
    public:
        ~Removed();
        Removed(const Removed&) = delete;
        Removed& operator=(const Removed&) = delete;

    private:
        friend class VTQPDFSignature;
        Removed() = default;
        pdf_obj* field = nullptr;
        pdf_obj* value = nullptr;
        pdf_obj* contents = nullptr;
        pdf_obj* appearance = nullptr;
        int fieldsIndex = -1;  // -1: not listed
    };
    // Before the removal; none without a field.
    std::unique_ptr<Removed> CaptureRemoved(VTQPDFDocument* document) const;
    // Takes the signature value out of the field (/V), which then reads as never signed.
    int RemoveValue();
    // Puts back what was captured; 1 on success.
    int RestoreRemoved(const Removed& removed, VTQPDFDocument* document);
    // The field it was captured from, for a caller that no longer holds the field's annotation
    // (its page was taken out and put back); it borrows the field from `removed`, which must
    // outlive it. None for a capture without a field.
    static std::unique_ptr<VTQPDFSignature> FieldOfRemoved(const Removed& removed, VTQPDFDocument* document);

    // Copies `source` (the file the document was read from) to `destination` (another file) and
    // signs the field into an update appended to the copy: 1 signed, 0 failed. The source is never
    // written; after a failure the copy is removed and the open document's field and form are as
    // they were before this object first changed them.
    int AddSign(VTQPDFSign* sign, VTQPDFDocument* document, const char* source, const char* destination);
    // The same from an open stream of the document's file, copied from its current position (a
    // copy that is not the whole file is refused); the stream stays open.
    int AddSign(VTQPDFSign* sign, VTQPDFDocument* document, FILE* source, const char* destination);
    // Signs into `destination`, which already holds a copy of the document's file (another file
    // than that one): 1 signed, 0 failed. After a failure the destination is cut back to the copy.
    int AddSignProcess(VTQPDFSign* sign, VTQPDFDocument* document, const char* destination);
    // Puts the open document's field and form back as they were before this object first
    // changed them: after signing into another file, the open document stays unsigned.
    void RestoreDocument() { restoreState(); }

    bool AddSignValue(VTQPDFDocument* document, int mode);
    static bool UpdateSigFlags(VTQPDFDocument* document, int flags);

    // ---- verification: 1 verified (permitted), 0 not, -1 no answer ----

    // The signer's signature over the byte ranges of the file. The ranges must start at 0, be in
    // order, lie inside the file and leave out exactly this dictionary's /Contents hex string;
    // anything else is 0 (a /ByteRange of other than four numbers is -1).
    int Verify(VTQPDFSigner* signer, const char* path);
    int Verify(VTQPDFSigner* signer, int fd);
    // Over a reader of the signed bytes (no range check: the reader is the caller's).
    int Verify(VTQPDFSigner* signer, BIO* reader);
    // Whether the changes since signing are ones the signature's reference allows; a record of
    // every change found is kept (GetModifications). The ranges are checked as by Verify (0).
    int VerifyDocument(VTQPDFDocument* current, const char* path);
    int VerifyDocument(VTQPDFDocument* current, FILE* file);
    // 1 when every kept record is allowed: by the DocMDP level of a certification (1 nothing, 2
    // form filling and signing, added signature fields included, 3 also annotations) or by UR3
    // rights. Any change after an approval signature (a DocMDP reference the catalog does not
    // name, a FieldMDP lock, no reference) is not allowed: 0.
    int CheckPermissions() const;
    const std::vector<VTQ_DocDiff_Info>& GetModifications() const { return m_modifications; }
    // The report function of the change comparison: keeps a copy of the record; 1.
    static int SetDiffInfo(void* signature, const VTQ_DocDiff_Info* record);

    // The signer's time stamp against the trusted folder `trustPath`; a document time stamp
    // (this object a token of its own) over the byte ranges of the file at `path`.
    int VerifyTimestamp(VTQPDFSigner* signer, const char* trustPath, const char* path);

    // ---- digital IDs and trusted certificates ----

    // The certificate of a PKCS#12 file opened with the password (the caller owns it), or null.
    static VTQPDFX509* GetX509ByPKCS12Cert(const char* path, const char* password);
    static bool CheckPKCS12Password(const char* path, const char* password);
    // A self-signed digital ID for `subject`, as Gernate_SelfSigPkcs12 makes it.
    static bool GeneratePKCS12Cert(const char* subject, const char* password, const char* outputPath, int usage,
                                   bool keySizeFlag);
    // The first file of the folder (in name order) that holds the certificate, DER or PEM; "" none.
    static std::string CertPathInPath(const char* folder, VTQPDFX509* certificate);
    // 0 when that one file was removed, -1 otherwise.
    static int RemoveCertFromPath(const char* folder, VTQPDFX509* certificate);

    // ---- trust lists (process-wide, guarded by a lock) ----

    // Writes the certificates of the AATL and EUTL trust-list files as trustPath + number + ".pem"
    // (the folder is made 0700 when missing) and keeps their SHA-1 digests: 1 when any was loaded.
    static int LoadAATLandEUTL(const char* aatlPath, const char* eutlPath, const char* trustPath);
    // 0 the signer's chain ends in a certificate of the AATL, 1 of the EUTL, 2 neither (or no answer).
    int IsSignatureInAATLorEUTL() const;

    // The placeholder of an unsigned signature dictionary as the engine writes it.
    static const char* PlaceholderText() { return "/ByteRange[ 2147483647"; }

private:
    struct Saved;

    pdf_obj* signatureDict() const;
    void rememberState();
    void restoreState();
    // `makeCopy` puts the document's file at `destination`; true when it did.
    int signProcess(VTQPDFSign* sign, VTQPDFDocument* document, const char* destination,
                    const std::function<bool(const std::string& source)>& makeCopy);
    int signGuarded(VTQPDFSign* sign, VTQPDFDocument* document, const char* destination,
                    const std::function<bool(const std::string& source)>& makeCopy, bool removeCopy);

    pdf_obj* m_field = nullptr;  // the document's, not owned
    VTQPDFDocument* m_document = nullptr;
    VTQPDFAnnotation* m_annotation = nullptr;
    PKCS7* m_p7 = nullptr;
    PKCS7_SIGNER_INFO* m_signerInfo = nullptr;
    int32_t m_isTimestamp = 0;
    std::string m_timestampTime;
    std::vector<std::unique_ptr<VTQPDFSigner>> m_signers;
    std::unique_ptr<Saved> m_saved;
    std::vector<VTQ_DocDiff_Info> m_modifications;
    bool m_certifiedInRevision = false;
    std::optional<int64_t> m_signingTime;
};

// The certificates of one trust-list file, written from number *next on; *next grows by each.
void GetCerts(const char* listPath, const char* trustPath, int* next);
// The SHA-1 digests of trustPath + n + ".pem" for n in [first, end).
void GetCertsSHA1(int first, int end, std::vector<std::string>& out, const char* trustPath);

// RFC 3161 check of a time-stamp token over the data of the reader (or, without one, the hex
// digest), with a CA folder of hashed PEM files and/or a CA file. A chain that cannot be built to a
// trusted root does not verify. 1 verified, 0 not, -1 no answer.
int VerifyTimeStamp(PKCS7* token, BIO* data, const char* hexDigest, const char* caFolder, const char* caFile);
// The store callback of the time-stamp check: the verification's own verdict.
int verify_cb(int ok, X509_STORE_CTX* ctx);
// 1 when `size` bytes at `position` of the open file were read, else 0.
int GetFileAccessBlock(void* file, unsigned long position, unsigned char* buffer, unsigned long size);

// Quick search over a buffer: offset of the first occurrence, -1 none (or an empty text or buffer).
long long sunday(const unsigned char* buffer, long long length, const unsigned char* pattern, long long patternLength);
long long SearchFlag(const char* text, const unsigned char* buffer, long long length);
// Reads the open file from its position in blocks of 16384 bytes; the offset (counted from that
// position) of the first occurrence, -1 none.
long long SearchFlagByFile(const char* text, FILE* file);
bool YCopyFile(const char* source, const char* destination, bool overwrite);
bool YCopyFile(FILE* source, const char* destination, bool overwrite);

// The sink that appends a signature's update to the open destination; `total` starts as the
// file's length and counts every byte taken. Byte ranges are 32-bit numbers, so a block that
// would take the total past 2147483647 is refused and nothing of it is written.
struct VTQSignFileWrite {
    FPDF_FILEWRITE base;  // its WriteBlock is SignWriteBlock
    FILE* file = nullptr;
    int32_t total = 0;
};
// 1 when the whole block was appended, 0 without a file, past the 32-bit total or when a write
// makes no progress.
int SignWriteBlock(FPDF_FILEWRITE* sink, const void* data, unsigned long size);

// Each byte as "%02X " with a final NUL. Into `*out` when it is given (it must hold `capacity`
// >= 3 * count + 1 bytes), else into a new zeroed buffer the caller frees with free().
// The characters written (without the NUL), -1 when nothing could be written.
long long HexToStr(const unsigned char* bytes, size_t count, char** out, size_t capacity = 0);
// `length` letters "a" to "x" and a NUL (the buffer holds length + 1 bytes); false without a buffer.
bool RandStr(char* buffer, size_t length);
// A directory path ending in "/": "." for an empty path, "" for none.
std::string OperatePath(const char* path);
// The file offset of the last "startxref" of the document's file, searched backwards from 9 bytes
// before its end over at most 4096 bytes; 0 without a document, a file or the keyword.
long long GetDocLastXrefOffset(const VTQPDFDocument* document);
