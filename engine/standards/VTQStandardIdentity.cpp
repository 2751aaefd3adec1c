/*
 * Formats 16 bytes as a "uuid:" string, from fresh random bytes for an instance or from the first
 * /ID string of the trailer for a document. Asking for the document identifier can modify the
 * document: a missing or empty first /ID string is replaced by a new pair, so the call belongs
 * before saving.
 */
#include "standards/VTQStandardIdentity.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQStandardSecurity.h"

#include <mupdf/pdf.h>

#ifndef ORLO_PRODUCT_VERSION
#define ORLO_PRODUCT_VERSION "0"
#endif

namespace {

// Sixteen bytes in the 8-4-4-4-12 form of a UUID; other lengths are first reduced by MD5.
std::string uuidOf(std::string bytes)
{
    if (bytes.size() != 16) {
        unsigned char digest[16];
        fz_md5 md5;
        fz_md5_init(&md5);
        fz_md5_update(&md5, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_md5_final(&md5, digest);
        bytes.assign(reinterpret_cast<const char*>(digest), 16);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out = "uuid:";
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        // Where char is signed, a byte such as 0xE9 is negative and would index before kHex;
        // unsigned, it gives 14 and 9, hence "e9".
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

}  // namespace

const char* VTQStandardProducer()
{
    return "OrloPDF " ORLO_PRODUCT_VERSION;
}

std::string VTQNewInstanceID()
{
    std::string bytes = vtq::security::randomBytes(16);
    // Version 4 (random), variant 10.
    bytes[6] = static_cast<char>((static_cast<unsigned char>(bytes[6]) & 0x0F) | 0x40);
    // Keeps the low six bits, so 0xFF becomes 0xBF and the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<char>((static_cast<unsigned char>(bytes[8]) & 0x3F) | 0x80);
    return uuidOf(bytes);
}

std::string VTQStandardDocumentID(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    std::string first;
    if (ctx && document) {
        vtq::guarded(ctx, [&] {
            pdf_obj* trailer = pdf_trailer(ctx, document);
            pdf_obj* id = pdf_dict_get(ctx, trailer, PDF_NAME(ID));
            pdf_obj* item = pdf_array_get(ctx, id, 0);
            if (pdf_is_string(ctx, item) && pdf_to_str_len(ctx, item) > 0) {
                first.assign(pdf_to_str_buf(ctx, item), pdf_to_str_len(ctx, item));
                return;
            }
            first = vtq::security::randomBytes(16);
            pdf_obj* fresh = pdf_new_array(ctx, document, 2);
            // The trailer takes over the reference here, so fresh is only borrowed in the pushes
            // below and needs no drop.
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(ID), fresh);
            pdf_array_push_drop(ctx, fresh, pdf_new_string(ctx, first.data(), first.size()));
            pdf_array_push_drop(ctx, fresh, pdf_new_string(ctx, first.data(), first.size()));
        });
    }
    // Without a context or document, first is still empty: the answer is then random, recorded
    // nowhere and different at each call.
    return uuidOf(first.empty() ? vtq::security::randomBytes(16) : first);
}
