#pragma once

#include <cstdint>
#include <string>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

enum _VTQPDFDocumentEncryptAlgo : int32_t {
    VTQPDFDocumentEncryptAlgoRC4 = 0,     // RC4 128-bit, crypt filter V2
    VTQPDFDocumentEncryptAlgoAES128 = 1,  // crypt filter AESV2
    VTQPDFDocumentEncryptAlgoAES256 = 2,  // crypt filter AESV3
    VTQPDFDocumentEncryptAlgoNone = 3,    // none or unknown; reported only
};

// 0 encrypts the whole document; any other value only its embedded files.
enum _VTQPDFDocumentEncryptType : int32_t {
    VTQPDFDocumentEncryptAll = 0,
    VTQPDFDocumentEncryptAttachments = 1,
};

// Each field 0 (denied) or non-zero (allowed).
struct _VTQPDFDocumentPermissionsInfo {
    uint32_t allowsPrinting = 1;
    uint32_t allowsHighQualityPrinting = 1;
    uint32_t allowsCopying = 1;
    uint32_t allowsDocumentChanges = 1;
    uint32_t allowsDocumentAssembly = 1;
    uint32_t allowsCommenting = 1;
    uint32_t allowsFormFieldEntry = 1;
};

// The password security that the next save of a document applies.
class VTQPDFCrypt {
public:
    VTQPDFCrypt() = default;
    ~VTQPDFCrypt();

    bool HasPassword() const { return !userPassword.empty() || !ownerPassword.empty(); }

    // A new direct standard-security dictionary without the password entries, which the writer
    // computes from the passwords and the file identifier. The caller drops it. Null on failure.
    pdf_obj* GenerateEncryptDict(fz_context* ctx, pdf_document* doc) const;

    // The permission word as written: a word never set (0) denies everything; bits 1-2 are
    // always clear and bits 7-8 and 13-32 always set, as the format reserves them.
    int32_t EffectivePermissions() const;

    std::string userPassword;
    std::string ownerPassword;
    int32_t permissions = 0;
    bool encryptMetadata = true;
    int32_t algorithm = VTQPDFDocumentEncryptAlgoRC4;
    int32_t attachmentsOnly = 0;
};
