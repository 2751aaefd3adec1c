/*
 * Turns the stored security settings into the two things a save writes: the permission word and
 * the encryption dictionary. GenerateEncryptDict takes its P entry from EffectivePermissions and
 * picks filter method, key length, R and V from the algorithm.
 */
#include "core/document/VTQPDFCrypt.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

VTQPDFCrypt::~VTQPDFCrypt() = default;

int32_t VTQPDFCrypt::EffectivePermissions() const
{
    // The word 0 means "never set: deny everything". Whatever the word, the bits the format
    // reserves are written as it wants them: bits 1-2 clear, bits 7-8 and 13-32 set.
    constexpr uint32_t kReservedClear = 0x00000003u;
    constexpr uint32_t kReservedSet = 0xFFFFF0C0u;
    const uint32_t word = permissions == 0 ? 0u : static_cast<uint32_t>(permissions);
    // A word of 0 comes out as 0xFFFFF0C0, which is -3904 when signed; a word of all ones comes
    // out as 0xFFFFFFFC, which is -4.
    return static_cast<int32_t>((word & ~kReservedClear) | kReservedSet);
}

pdf_obj* VTQPDFCrypt::GenerateEncryptDict(fz_context* ctx, pdf_document* doc) const
{
    if (!ctx)
        return nullptr;
    // Volatile because it is assigned inside fz_try and read in fz_catch after a longjmp.
    pdf_obj* volatile dict = nullptr;
    fz_try(ctx) {
        dict = pdf_new_dict(ctx, doc, 10);
        const bool aes256 = algorithm == VTQPDFDocumentEncryptAlgoAES256;
        // RC4 and unknown values both end at V2.
        pdf_obj* cfm = algorithm == VTQPDFDocumentEncryptAlgoAES128 ? PDF_NAME(AESV2)
                       : aes256                                   ? PDF_NAME(AESV3)
                                                                  : PDF_NAME(V2);
        if (!encryptMetadata)
            pdf_dict_put_bool(ctx, dict, PDF_NAME(EncryptMetadata), 0);
        pdf_obj* cf = pdf_dict_put_dict(ctx, dict, PDF_NAME(CF), 1);
        pdf_obj* stdcf = pdf_dict_put_dict(ctx, cf, PDF_NAME(StdCF), 3);
        pdf_dict_put_drop(ctx, stdcf, PDF_NAME(AuthEvent), pdf_new_name(ctx, attachmentsOnly ? "EFOpen" : "DocOpen"));
        pdf_dict_put(ctx, stdcf, PDF_NAME(CFM), cfm);
        // This length counts bytes, the one in the outer dictionary bits: 32 here goes with 256
        // there.
        pdf_dict_put_int(ctx, stdcf, PDF_NAME(Length), aes256 ? 32 : 16);
        if (attachmentsOnly)
            pdf_dict_puts(ctx, dict, "EFF", PDF_NAME(StdCF));
        // Identity leaves ordinary streams and strings unencrypted when just the attachments are
        // protected.
        pdf_dict_put(ctx, dict, PDF_NAME(StmF), attachmentsOnly ? PDF_NAME(Identity) : PDF_NAME(StdCF));
        pdf_dict_put(ctx, dict, PDF_NAME(StrF), attachmentsOnly ? PDF_NAME(Identity) : PDF_NAME(StdCF));
        pdf_dict_put_int(ctx, dict, PDF_NAME(P), EffectivePermissions());
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(Standard));
        pdf_dict_put_int(ctx, dict, PDF_NAME(R), aes256 ? 6 : 4);
        pdf_dict_put_int(ctx, dict, PDF_NAME(V), aes256 ? 5 : 4);
        pdf_dict_put_int(ctx, dict, PDF_NAME(Length), aes256 ? 256 : 128);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, dict);
        return nullptr;
    }
    return dict;
}
